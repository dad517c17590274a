// CTurnSRect: the rectangular S-offset (type 20), a rectangular duct piece
// of length L whose second end is displaced sideways (or up) by the offset
// S.  It keeps the transition's stored block, where the float of the end-2
// width carries the offset.  Sizes, offset ranges and lengths come from
// catalogue table 20.  Besides ordinary placement it measures S and L with
// the cursor and serves the duct-run router as its S-offset template.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"
#include "rectrect.h"

// One row of the S-offset table (type 20), 84 bytes.
#define CSHturnS_FIELDS(X)                                                     \
  X(double, s, "s")                /* 0: side compared with the first size */  \
  X(double, h, "h")                /* 8: side compared with the second size */ \
  X(double, dR, "dR")              /* 16: smallest offset S of the row */      \
  X(double, dR2, "dR2")            /* 24: largest offset S of the row */       \
  X(double, dL, "dL")              /* 32: length for offsets in [dR, dR2] */   \
  X(CatalogueText<10>, Isp, "Isp") /* 40: execution, "0" A x B, "1" B x A */   \
  X(CatalogueText<10>, Mk, "Mk")   /* 50: mark */                              \
  X(double, t, "t")                /* 60: sheet thickness */                   \
  X(double, m, "m")                /* 68: mass */                              \
  X(double, p, "p")                /* 76: value "p" */
struct __attribute__((packed)) CSHturnS {
  CATALOGUE_ROW(CSHturnS_FIELDS, "2 3 4 5 6 7 8 9 10 11")
  CSHturnS();
};
static_assert(CatalogueRowIs<CSHturnS>(84));

// Execution of a row: 1 for "1" (B x A), 0 otherwise.
int RowExecution(const CSHturnS& row);
// A row whose numbers a sound table holds (finite, sizes not negative).
bool SoundSOffsetRow(const CSHturnS& row);

// Every sound row of the table in file order; empty when it is missing.
void LoadSOffsetCatalogue(int type, std::vector<CSHturnS>* rows);

// One segment of a duct run routed through picked points (kind 1 straight
// duct, 20 S-offset, whose placement the other fields keep).
struct CParamElem {
  int32_t kind = 0;
  double x = 0, y = 0;
  double angle = 0;
  double A = 0, B = 0;
  double offset = 0;
  double length = 0;
  int16_t side = 0;
  int16_t rotation = 0;
  CParamMat material;
  // The catalogue row the S-offset was measured on: each S-offset of a run
  // keeps its own mark, thickness, mass and "p".
  int16_t mark = 0;
  float catThickness = 0, catMass = 0, p = 0;
  uint8_t massFromCat = 0;
};

// Execution codes of the record's variant word.
constexpr int16_t kSOffsetAB = 1;
constexpr int16_t kSOffsetBA = 181;

class CTurnSRect : public CRectRect {
 public:
  CTurnSRect();
  ~CTurnSRect() override = default;

  int OnCursorCallback(int command, double x, double y, RequestInfo* info,
                       CursorPreview* preview, int dynamic) override;
  int OnCursorMove(double x, double y, double angle, RequestInfo* info,
                   CursorPreview* preview) override;
  int Draw(int view) override;
  int AcceptPoint(RequestInfo* info, CursorPreview* preview) override;
  void TakeDirection(double* x, double* y, RequestInfo* info,
                     CursorPreview* preview) override;
  int FindCatalogueRecord(int mode) override;
  int OnOrientationChanged(int command) override;
  void SetEndDirections() override;
  bool AddInsulationToSizes(int sign) override;
  bool AcceptsEnd(ParamTest end) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  HostRef BuildPreview(ElementParams record) override;
  void InitType() override;

  // End points in the local frame for the rotation state; returns 2.
  int SetLocalEnds(int16_t state);
  // Picks of the rows the bound nearest to the offset; with adjust the
  // offset moves onto it.
  static void NearestOffsetRow(std::vector<CSHturnS> rows, CSHturnS* out,
                               double* offset, bool adjust);

  // Services for the duct-run router.
  bool FitToEnd(ParamTest end);
  void TrackPhantom(double angle, double x, double y, double* cx, double* cy,
                    RequestInfo* info, CursorPreview* preview);
  void TakeFarEnd(CParamElem* entry, RequestInfo* info, CursorPreview* preview);
  void PlaceStored();
  void PlaceAt(CParamElem entry);

  // Outline views.
  void BuildPlanOutline(bool draw, double x1, double y1, double x2, double y2,
                        double length, bool full);
  void DrawRiserView(int16_t state, bool full);
  void DrawInclinedBand();
  void DrawInclinedOutline();
  void OrderEndsByElevation();
  void DrawOffsetDimension(double size);

  int RequestMenu() const { return request_.menu; }

  uint8_t OtherExecution = 0;
  uint8_t NoCursorYet = 1;
  double OutlineX[25] = {};
  double OutlineY[25] = {};
  std::vector<CSHturnS> CatalogueRows;
  std::vector<CSHturnS> MatchingRows;
  int16_t MeasureMode = 0;
  std::string Prompt;
  int32_t HasConnections = 0;
  int32_t PickState = 0;
  uint8_t RowsCollected = 0;
  double OffsetStart[2] = {};
  double FarEnd[2] = {};
  double AxisEnd[2] = {};

 private:
  void PrepareExecutionRequest();
  bool MeasuringInPlan();
  void Seg(int i, int j);
  void MovePt(int to, int from, double angle, double d);
  // Preview-only: letters and sizes of the sketch.
  void DrawBand(double width, bool ends);
};

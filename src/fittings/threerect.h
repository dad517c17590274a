// The rectangular tee (type 3): a straight main run with two ends of one
// section and a branch leaving it at a right angle.  It carries the
// geometry, joining, storage and branch-run machinery of the round tee
// (threecir.h) as well; what is rectangular only tests the type code.
#pragma once

#include <cstdint>

#include "catalogue.h"
#include "element.h"

// Tee catalogue table (type 3), 64 bytes.
#define CSH33_FIELDS(X)                                                      \
  X(double, s, "s")               /* 0: main-run side A */                   \
  X(double, h, "h")               /* 8: main-run side B */                   \
  X(double, s2, "s2")             /* 16: branch size */                      \
  X(double, dR, "dR")             /* 24: fillet radius of the branch root */ \
  X(CatalogueText<4>, Isp, "Isp") /* 32: execution "0", "1" or "2" (both) */ \
  X(CatalogueText<4>, Mk, "Mk")   /* 36: mark */                             \
  X(double, t, "t")               /* 40: sheet thickness */                  \
  X(double, m, "m")               /* 48: mass */                             \
  X(double, p, "p")               /* 56: value "p" */
struct __attribute__((packed)) CSH33 {
  CATALOGUE_ROW(CSH33_FIELDS, "2 3 4 5 6 7 8 9 10")
};
static_assert(CatalogueRowIs<CSH33>(64));

// The execution of a rectangular record: 0 for a round end 1 or code 20,
// 1 for code 21, else the variant code.
int16_t RectVariantCode(const ElementParams* record);
// The rotation index, inverted (0 -> 1, other -> 0) when the execution is
// not 0 and the binding variant is not 1.
int16_t VariantRotation(const ElementParams* record);

class CThreeRect : public CElement {
 public:
  CThreeRect();
  ~CThreeRect() override = default;

  // --- Overrides, in slot order. ----------------------------------------
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  void SetEnd2Size(double a, ElementParams* record) override;
  double GetEnd2Size(ElementParams* record) override;
  bool BreakDuctAt(double x, double y) override;
  int FindCatalogueRecord(int mode) override;
  int OnOrientationChanged(int command) override;
  void SetEndDirections() override;
  bool AddInsulationToSizes(int sign) override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToDuct(double x, double y) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  void RealignOnDuct(double angle, double distance) override;
  double GetPlacementAngle() override;
  void GetSectionSizes(double* a1, double* b1, double* a2, double* b2) override;
  void SetSectionSizes(double a1, double b1, double a2, double b2) override;
  int RegenerateFromObject(HostRef object) override;
  bool CommitPlacement(CursorPreview* preview) override;
  // Turns the branch towards the side of the duct axis where the point is.
  virtual void CalcBranch(double x, double y);
  // The run length W: branch size + 2 R.
  virtual double BranchSpan();

  // --- Non-virtual operations. ------------------------------------------
  // The tee geometry in element coordinates; 3.
  int CalcEnds(double* W, double* H);
  double RunLength();
  double BranchOffset();
  // The dimensioned sketch of the tee dialog, in a temporary group.
  HostRef BuildTeePreview(ElementParams record, double branchSize);
  // Routes a branch from the tee on a duct to a picked connection point.
  void BuildBranchRun();
  // The branch run's cursor callback, exported by name.
  static int CallBackC333(int command, double* x, double* y, RequestInfo* info,
                          void* preview, int dynamic);
  int OnCallBackC333(int command, double x, double y, RequestInfo* info,
                     CursorPreview* preview, int dynamic);

  int16_t RememberedSide() const { return rememberedSide_; }
  const ParamTest& PickedEnd() const { return picked_; }

 protected:
  void CalcTeeEnds(double W, double H);
  void CalcRiserEnds(double W, double H);
  void FaceBranchSquare(double x, double y);
  // Foot F on the cached duct axis, and the directions fourth point -> end
  // 2 (alpha) and F -> (x, y) (beta), ends taken in a frame at (x, y).
  void BranchDirections(double x, double y, double* fx, double* fy,
                        double* alpha, double* beta);
  void DrawPass(bool closed, int view);
  void DrawPlanOutline(double R, bool closed, int view);
  void DrawUpBranchPlan(bool closed, int view);
  void DrawRiserPlan(double a, double b, double H, bool closed, int view);
  void DrawSlopedPlan(int view);
  void DrawAxisBand(double width, bool closed);
  void ToggleRememberedSide();

  struct __attribute__((packed)) Block {
    ElementDataHeader head;
    int16_t execution;  // 84
    float branch;       // 86
    float L;            // 90: round tee only
    float R;            // 94
    float thickness;    // 98
    float density;      // 102
  };
  static_assert(sizeof(Block) == 106);

  int16_t rememberedSide_ = -1;
  ParamTest picked_;
  Block block_;
  int16_t savedBindPoint_ = 0;
  uint8_t firstPick_ = 0;
  uint8_t rescan_ = 0;
};

// Copies the record into the element, runs its catalogue lookup with the
// mode and copies the record back on success; false when no row fits.
bool FillParamsFromCatalogue(CElement* element, int mode,
                             ElementParams* record);

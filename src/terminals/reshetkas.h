// Grilles (element type 21): the row of the grille table, the mode code
// that a grille keeps of its chosen row, and the choice of rows by the air
// flow of one grille with the nearest flow range when nothing fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cameras.h"
#include "catalogue.h"
#include "cutrect.h"
#include "elemdata.h"
#include "element.h"
#include "elemparams.h"
#include "elemtypes.h"

// Grille table (type 21), 467 bytes, all columns in file order.  The
// second "Qmin" column holds the highest flow of one grille.
#define CSHResh_FIELDS(X)                                                      \
  X(CatalogueText<30>, Marka, "Marka") /* 0: model designation */              \
  X(double, s, "s")                    /* 30: duct-connection width A */       \
  X(double, h, "h")                    /* 38: duct-connection height B */      \
  X(double, s1, "s1")                  /* 46: face width L */                  \
  X(double, h1, "h1")                  /* 54: face height H */                 \
  X(double, s2, "s2")                  /* 62: overall width D */               \
  X(double, h2, "h2") /* 70: overall height C (below 0.1: round) */            \
  X(double, dL, "dL") /* 78: body length */                                    \
  X(CatalogueText<10>, Potok,                                                  \
    "Potok")                       /* 86: "0" exhaust, "1" supply, "2" both */ \
  X(CatalogueText<10>, Set, "Set") /* 96: set on a tap: "0"/"1" fixed          \
                                      rotation, "2" either, "-1" none */       \
  X(CatalogueText<10>, WP, "WP")   /* 106: "0" ceiling, "1" wall, "2" both */  \
  X(CatalogueText<30>, Cam,                                                    \
    "Cam") /* 116: plenum chamber model; "", "0", " ", " 0": none */           \
  X(double, Smin, "Smin")            /* 146: carried */                        \
  X(double, Smax, "Smax")            /* 154: carried */                        \
  X(double, dAr, "dAr")              /* 162: live section area, m2 */          \
  X(CatalogueText<10>, IdMt, "IdMt") /* 170: body material code */             \
  X(double, Qmin, "Qmin") /* 180: lowest flow of one grille, m3/h */           \
  X(double, Qmax, "Qmin") /* 188: highest flow of one grille, m3/h */          \
  X(CatalogueText<255>, JPG, "JPG") /* 196: characteristic */                  \
  X(double, m, "m")                 /* 451: mass, kg */                        \
  X(double, p, "p")                 /* 459: value "p" */
struct __attribute__((packed)) CSHResh {
  CATALOGUE_ROW(CSHResh_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHResh>(467));

// The cleared row: all zeros, Set "-1".
CSHResh ClearedGrilleRow();

// The row's codes read as integers (blanks, a sign, digits; 0 otherwise).
int GrilleFlowKind(const CSHResh& row);
int GrilleSet(const CSHResh& row);
int GrillePlacement(const CSHResh& row);
// Whether the row names a plenum chamber ("", "0", " ", " 0" do not).
bool GrilleHasChamber(const CSHResh& row);

// The mode code: flow kind + 10 x set + 100 x placement; a flow kind of 2
// and a placement of 2 are written as 0, a set of -1 as 3.
void PackGrilleModeCode(ElementParams* params, int flowKind, int set,
                        int placement);
void UnpackGrilleModeCode(int code, int16_t* flowKind, int16_t* set,
                          int16_t* placement);

// The rows of table 21 of that flow kind or of kind 2, in table order;
// false when there is no table.
bool LoadGrilleRows(int flowKind, std::vector<CSHResh>* rows);
// Whether the grille table holds a grille for the current layer's system
// kind (a row whose flow kind is that kind or 2, both); *empty tells
// whether the table holds no usable row at all.
bool HasGrilleForSystemFlow(bool* empty = nullptr);
// The element menu offers the grille only when the table holds one for the
// layer's system; a table without rows is named, one without a grille of
// the layer's flow only leaves the entry out.
bool GrilleOffered();

// The flow of one grille q fits the row: q + 0.1 > Qmin and q < Qmax + 0.1.
bool GrilleFitsFlow(const CSHResh& row, double q);
// The row's placement (2 read as the chosen one) is the chosen placement.
bool GrilleFitsPlacement(const CSHResh& row, int placement);
// The total flow a new grille opens with: the middle of the first row's
// range.
double DefaultGrilleFlow(const CSHResh& first);

// The row's values in a grille's record: designation, connection, outline
// and face, body length, the mode code (a row of either placement stored
// with the chosen one), material, mass, p and live area; a row whose
// mounting set fixes the rotation turns a grille on a tap.
void TakeGrilleRow(ElementParams* p, const CSHResh& row, int chosenPlacement);

// One selection over the rows held by the dialog.
struct GrilleSelection {
  std::vector<CSHResh> fitting;           // rows that fit, table order
  std::vector<std::string> designations;  // their Marka, sorted, distinct
  std::vector<CSHResh> named;             // fitting rows of the designation
  bool placementHasRows = false;
  CSHResh nearest{};  // the row of the nearest range
};

// Keeps the rows of the placement that fit the flow q of one grille and
// finds the nearest range over every row of the placement (ties keep the
// earlier row).  An empty designation takes the first fitting Marka; when
// the designation is not among the fitting ones the first of the sorted
// list is taken.  Returns the selection; `designation` is updated.
GrilleSelection SelectGrilleRows(const std::vector<CSHResh>& rows,
                                 int placement, double q,
                                 std::string* designation);

// The message when nothing fits (Windows-1251): no grille of the asked
// kind, and when the placement had rows the nearest flow range of one.
std::string GrilleNotFoundText(const GrilleSelection& selection);

// ---------------------------------------------------------------------------
// The grille element
// ---------------------------------------------------------------------------
// The grille's data block, 182 bytes.
struct __attribute__((packed)) GrilleStoredBlock {
  ElementDataHeader head;  // 0: its mounting byte (49) is always 0
  char designation[25];    // 84: at most 24 characters
  float A2, B2;            // 109, 113: overall width D and height C
  float faceWidth;         // 117: L of the grid
  float faceHeight;        // 121: H of the grid
  float L;                 // 125: body length
  float flowOfOne;         // 129: air flow of one grille, m3/h
  char chamber[25];        // 133: plenum chamber model, at most 24
  float totalFlow;         // 158: m3/h
  int32_t count;           // 162: number of grilles, rounded
  float pressure;          // 166: from the characteristic, Pa
  float relPressure;       // 170
  float area;              // 174: live section, m2
  int16_t mode;            // 178: grille mode code
  int16_t regulator;       // 180: regulator position
};
static_assert(sizeof(GrilleStoredBlock) == 182);
static_assert(offsetof(GrilleStoredBlock, flowOfOne) == 129);
static_assert(offsetof(GrilleStoredBlock, chamber) == 133);
static_assert(offsetof(GrilleStoredBlock, count) == 162);
static_assert(offsetof(GrilleStoredBlock, regulator) == 180);

// Where a grille keeps its values in the record besides the catalogue
// fields: flow of one grille, total flow, number of grilles, regulator
// position, pressure and relative pressure, the on-tap and on-chamber
// flags.
inline double GrilleFlowOfOne(const ElementParams& p) { return p.end[2].A; }
inline double GrilleTotalFlow(const ElementParams& p) { return p.end[2].B; }
inline double GrilleCount(const ElementParams& p) { return p.mat.thickness; }
inline bool GrilleOnTap(const ElementParams& p) { return p.inDuct != 0; }
inline bool GrilleOnChamber(const ElementParams& p) { return p.mounting != 0; }

// A flow arrow of `offset` .. `offset` + 80 along `angle` from the frame's
// origin; direction 1 (supply) puts its head at the outer end, any other
// at the inner end.
void DrawFlowArrow(double offset, double angle, int direction);

// The grille (type 21): free, snapped to a rectangular duct end, on a tap
// of a straight duct (its CCutRect member) or on a plenum chamber (its
// CCamera member).  End 1 is the duct connection, end 2 the face; end 3
// and the fourth point carry half the face's extent.
class CReshetka : public CElement2 {
 public:
  CReshetka();

  int OnCursorMove(double x, double y, double angle, RequestInfo* info,
                   CursorPreview* preview) override;
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool CanInsertIntoDuct() override;
  bool FindOrientation(ElementParams target) override;
  bool BreakDuctAt(double x, double y) override;
  int FindCatalogueRecord(int flag) override;
  int OnOrientationChanged(int command) override;
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToEnd(double x, double y, bool fit) override;
  bool SnapToDuct(double x, double y) override;
  void PrepareRequest() override;
  void AdjustRequest(int phase, RequestInfo* info) override;
  void UpdateSnapState(bool snapped) override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  double GetPlacementAngle() override;
  int RegenerateFromObject(HostRef object) override;
  HostRef BuildPreview(ElementParams record) override;
  bool CommitPlacement(CursorPreview* preview) override;
  void Rotate() override;
  int OnPlacementMenu(int command) override;

  // Face extents from end 1's sizes (the diffuser takes its face's).
  virtual void CalcGeometry();
  virtual void CalcGeometryFor(double a, double b);
  virtual void DrawSymbol();
  virtual void DrawOnElement(double viewAngle);
  virtual void SetPlacementMenu();

  // After an accepted dialog: the tap or the chamber follows the grille.
  // `chamberBefore` is the chamber model the grille had before.
  void TakeDialogResult(const char* chamberBefore);
  void UpdateMounts();
  void UpdateTap();
  void UpdateChamber();

  CCutRect& Tap() { return tap_; }
  CCamera& Chamber() { return chamber_; }
  // The record the ceiling diffuser's dialog edits its chamber in.
  ElementParams& SpareRecord() { return spare2_; }
  double MountHeight() const { return mountHeight_; }

 protected:
  // Mount point and height from the axis p1 -> p2 of the tap or chamber.
  void SetMountFrame(const EndParams& p1, const EndParams& p2, double offset);
  void TurnByBinding();
  // The system kind arrows show: the layer's, else the mode code's.
  int ArrowKind() const;
  void DrawMounted(int view);
  void DrawOwn();
  void UnpackMode();
  void OrderSides();
  // The pressure the row's characteristic gives the flow of one grille.
  void TakeRowPressure(const CSHResh& row);
  // The message for a pick on a neighbour's end that no row fits: the
  // grille and the end's section.
  bool ReportNoRowForEnd(double x, double y);
  // The tap's row data, material, area and mass before it is made.
  void TakeTapMass();
  // The tap has a catalogue row for the kind of duct it is on.
  bool TapFitsItsDuct() const;
  // The grille's name and its catalogue mark, as messages name it.
  std::string NameWithMark() const;

  GrilleStoredBlock block_;
  CCutRect tap_;
  CCamera chamber_;
  double keptElevation_ = 0;
  double mountX_ = 0, mountY_ = 0, mountZ_ = 0;
  double mountHeight_ = 0;
  double axisAngle_ = 0;
  double arrowOffset_ = 0;
  int16_t flowKind_ = -1, set_ = -1, placement_ = -1, tapDuctKind_ = -1;
  uint8_t drawTap_ = 1;
  uint8_t drawChamber_ = 1;
  uint8_t mirrored_ = 0;
  uint8_t snappedOnChamber_ = 0;
  uint8_t chamberDrawing_ = 1;
  uint8_t plainVertical_ = 0;  // set: no special vertical drawing on a chamber
  ElementParams spare1_;
  ElementParams spare2_;
};

// The pressure, relative pressure and regulator position that a row's
// characteristic gives the flow of one grille of the record, read without
// showing the characteristic's window.  The characteristic windows sit
// above the elements: the grille dialog's unit sets the reader.
using GrillePressureReader = void (*)(const CSHResh& row,
                                      ElementParams* grille);
void SetGrillePressureReader(GrillePressureReader reader);

// The direction a grille on a chamber faces: from the chamber's outlet.
double ChamberOutletAngle(const ElementParams& chamber);

// The taps of the tap table that carry a grille with connection a x b: the
// table lists a neck larger side first, whichever way the grille is turned;
// the execution is the grille's mounting set when it fixes one (0 or 1),
// else its rotation.  The dialog's check and the grille's tap ask alike.
// Returns CCutRect::FindTapsForNeck's answer (2 rectangular, + 1 round).
int16_t GrilleTapExecution(int set, int16_t rotation);
// A grille's tap takes the material and sheet of a tap placed by itself.
void TakeTapMaterial(ElementParams* tap);
int16_t FindGrilleTaps(CCutRect* tap, double a, double b, int set,
                       int16_t rotation, bool list);

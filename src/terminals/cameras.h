// Plenum chambers (element type 22): a box with the duct connection (the
// inlet) on its front face and the air-terminal connection (the outlet) on
// its rear, a side, or its top or bottom face.  This unit holds the
// chamber's catalogue (the row of table 22, its split into the three
// executions, the choice of a chamber by model name and the fitting of the
// orientation between a chamber and the grille mounted on it) and the
// element CCamera: its ends, orientations, snapping, placement menus,
// stored block and rebuild, its plan drawing and the dialog's sketch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue.h"
#include "elemdata.h"
#include "element.h"
#include "elemparams.h"
#include "elemtypes.h"

// The chamber table is that of the element type.
constexpr int kChamberType = kPlenumChamber;

// Chamber table (type 22), 462 bytes, all columns in file order.  The
// second "Qmin" column holds the highest flow.
#define CSHCamRow_FIELDS(X)                                                   \
  X(CatalogueText<30>, Marka, "Marka") /* 0: model designation */             \
  X(double, s1, "s1")         /* 30: inlet width (diameter when h1 < 0.1) */  \
  X(double, h1, "h1")         /* 38: inlet height */                          \
  X(double, s2, "s2")         /* 46: outlet width (diameter when h2 < 0.1) */ \
  X(double, h2, "h2")         /* 54: outlet height */                         \
  X(double, dL, "dL")         /* 62: body length L */                         \
  X(double, s3, "s3")         /* 70: body width C */                          \
  X(double, h3, "h3")         /* 78: body height H */                         \
  X(double, dR, "dR")         /* 86: inlet spigot length */                   \
  X(double, dR2min, "dR2min") /* 94: carried, not used */                     \
  X(double, dR2max, "dR2max") /* 102: outlet spigot length */                 \
  X(CatalogueText<5>, Isp1,                                                   \
    "Isp1") /* 110: "1": left-or-right execution exists */                    \
  X(CatalogueText<5>, Isp2,                                                   \
    "Isp2") /* 115: "1": top-or-bottom execution exists */                    \
  X(CatalogueText<5>, Isp3, "Isp3") /* 120: "1": rear execution exists */     \
  X(double, Qmin, "Qmin")           /* 125: lowest flow, m3/h */              \
  X(double, Qmax, "Qmin")           /* 133: highest flow, m3/h */             \
  X(CatalogueText<50>, JPG_P1,                                                \
    "JPG_P1") /* 141: characteristics, supply (P) and exhaust (V) */          \
  X(CatalogueText<50>, JPG_V1, "JPG_V1")  /* 191 */                           \
  X(CatalogueText<50>, JPG_P2, "JPG_P2")  /* 241 */                           \
  X(CatalogueText<50>, JPG_V2, "JPG_V2")  /* 291 */                           \
  X(CatalogueText<50>, JPG_P3, "JPG_P3")  /* 341 */                           \
  X(CatalogueText<50>, JPG_V3, "JPG_V3")  /* 391 */                           \
  X(CatalogueText<5>, idMarka, "idMarka") /* 441: body material code */       \
  X(double, m, "m")                       /* 446: mass, kg */                 \
  X(double, p, "p")                       /* 454: value "p" */
struct __attribute__((packed)) CSHCamRow {
  CATALOGUE_ROW(CSHCamRow_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHCamRow>(462));

// Execution codes, kept in the chamber record's variant word.
enum ChamberExecution : int16_t {
  kChamberNone = -1,
  kChamberRear = 0,
  kChamberSide = 1,  // left or right
  kChamberTopBottom = 2,
};

// One execution of a chamber row.
struct CSHCam {
  char Marka[30] = "";             // "-" when the execution is not available
  double s1 = 0, h1 = 0, dR = 0;   // inlet and its spigot
  double s2 = 0, h2 = 0, dR2 = 0;  // outlet and its spigot
  double s3 = 0, h3 = 0, dL = 0;   // body C x H, length L
  int16_t code = kChamberNone;     // ChamberExecution
  double Qmin = 0, Qmax = 0;       // flow range, m3/h
  char characteristic[255] = "";   // characteristic name
  int32_t material = 0;            // body material code
  double m = 0, p = 0;             // mass, value "p"
};

// Execution k (1 left or right, 2 top or bottom, 3 rear) of a row for a
// system kind (1 supply; 0 exhaust, -1 none take the exhaust pictures).
// When the execution does not fit the body its flag text in the row
// becomes "0".
void MakeChamberExecution(CSHCamRow* row, CSHCam* out, int systemKind, int k);
// The three executions of a row; false when none is available.
bool SplitChamberRow(CSHCamRow* row, CSHCam* out1, CSHCam* out2, CSHCam* out3,
                     int systemKind);

// The three sections of a chamber in catalogue orientation (width x
// height); the record holds them as placed, swapped for the rotation
// indexes other than 0 and 2 (a round section never is).
struct ChamberSections {
  double A1 = 0, B1 = 0;  // inlet
  double A2 = 0, B2 = 0;  // outlet
  double A3 = 0, B3 = 0;  // body C x H
};
ChamberSections GetChamberSections(const ElementParams& record);
void SetChamberSections(ElementParams* record, const ChamberSections& s);

// The sections of an execution in catalogue orientation.
ChamberSections SectionsOf(const CSHCam& execution);

// Writes an execution into a chamber record: designation, sections, body
// length, spigot lengths, mass, "p" and material code.  The execution code
// is not written.
void ApplyChamberExecution(ElementParams* record, const CSHCam& execution);

// Makes the record the first available execution of `model` over the rows
// given, in row order, trying left or right, top or bottom, then rear in
// each row; the execution code is set.  False, the record unchanged, when
// no available execution carries that name.
bool SelectChamberExecution(ElementParams* record, const char* model,
                            std::vector<CSHCamRow> rows, int systemKind);
// The same over table 22: true at once when the record already names the
// model; false, without any host call, when there is no table.
bool SelectChamberByName(ElementParams* record, const char* model,
                         int systemKind);

// Prepares the chamber record a grille keeps for the chamber it sits on:
// the model's execution when the record names no model yet, then the
// grille's designation, the orientation and the flow of one grille.
void ChamberParamsForModel(const char* model, ElementParams* chamber,
                           const char* designation, const ElementParams& grille,
                           int systemKind);
// Binding variant, rotation index and side of a chamber from its grille
// (the grille's rotation index may follow the chamber's).
void FitChamberToGrille(ElementParams* chamber, ElementParams* grille);
// Rotation index, binding variant and side of a grille from its chamber.
void FitGrilleToChamber(ElementParams* grille, const ElementParams& chamber);

// The rotation step of command 6 ("Повернуть") on a chamber record; the
// sections keep their catalogue sizes.
void RotateChamber(ElementParams* record);
// Whether "Повернуть" (rotate) and "Сменить направление" (turn) are offered
// for a chamber record.  `keep`: the ends are taken as they are; `free`: the
// chamber is placed by itself (no connection point, an air terminal on it
// or under a grille).  A side chamber in the turned axis with rotation 0
// (and a top-or-bottom one with rotation 1) is normalised on the way, its
// sections kept.
bool CanRotateChamber(ElementParams* record, bool keep, bool free);
bool CanTurnChamber(ElementParams* record, bool keep, bool free);

// The chamber's data block, 156 bytes.
struct __attribute__((packed)) ChamberStoredBlock {
  ElementDataHeader head;  // 0
  char designation[30];    // 84: model designation, NUL-terminated
  int16_t execution;       // 114: ChamberExecution
  float inletSpigot;       // 116
  float A2, B2;            // 120, 124: outlet as placed
  float outletSpigot;      // 128
  float A3, B3;            // 132, 136: body as placed
  float L;                 // 140: body length
  float flow;              // 144: air flow, m3/h
  float loss;              // 148: pressure loss, Pa
  int16_t material;        // 152: body material code
  int16_t regulator;       // 154: regulator position
};
static_assert(sizeof(ChamberStoredBlock) == 156);
static_assert(offsetof(ChamberStoredBlock, execution) == 114);
static_assert(offsetof(ChamberStoredBlock, flow) == 144);
static_assert(offsetof(ChamberStoredBlock, regulator) == 154);

// The plenum chamber element.  Its record: the variant word holds the
// execution code; end 1 the inlet, end 2 the outlet, end 3 the body centre
// (sizes C x H); L the body length, R and L3 the inlet and outlet spigot
// lengths; the material name the model, its second text the designation
// of the air terminal on it, its thickness the air flow and its density
// the pressure loss; end 3's direction code the regulator position;
// `mounting` 1 when an air terminal is attached.
class CCamera : public CElement2 {
 public:
  CCamera();

  int Draw(int view) override;
  void AdjustAxisElevation() override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool FindOrientation(ElementParams target) override;
  int FindCatalogueRecord(int flag) override;
  int OnOrientationChanged(int kind) override;
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToEnd(double x, double y, bool adapt) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  double GetPlacementAngle() override;
  int GetBranchWidth() override;
  int RegenerateFromObject(HostRef object) override;
  HostRef BuildPreview(ElementParams record) override;
  bool End3Matches(ElementParams* other) override;
  void ToggleAxis() override;
  void Rotate() override;
  int OnPlacementMenu(int command) override;

  // What the chamber keeps of an accepted dialog: the angle switch and the
  // side and rotation of the other axis state.
  void TakeDialogResult();
  // "Повернуть" offered; unless `keep` the ends are recomputed first.
  bool CanRotate(bool keep, bool free);
  // The grille on the chamber: its designation and flow of one grille.
  void SetHostGrille(const char* designation, double flow);
  // The first available execution of the model in table 22 (true at once
  // for the model the chamber has).
  bool SelectByName(const char* model);
  bool ApplyExecutionIfNamed(const char* model, const CSHCam& execution);
  // Writes the execution into the record and recomputes the ends.
  void ApplyExecution(const CSHCam& execution);
  bool UnderGrille() const { return underGrille_ != 0; }
  void SetUnderGrille(bool v) { underGrille_ = v ? 1 : 0; }

 private:
  void LocalEnds();
  void TurnEnds();
  void RecomputeEnds() { Draw(-1); }
  bool BindingEndVertical() const;
  // Plan drawing cases.
  void TakeGeometryFromEnd1();
  void DrawInletAndBody();
  void DrawFlat();
  void DrawOutletUpDown();
  void DrawInletUpDown();
  void DrawVerticalRear();
  void DrawPreviewView(double x, double y, double angle, bool numbers,
                       double textSize);

  uint8_t underGrille_ = 0;
  ChamberStoredBlock block_;
  int16_t savedSide_ = 0;
  int16_t savedRotation_ = 0;
  // Drawing scratch: points P1..P10 and the angles a1..a3.
  double P[11][3] = {};
  double a1_ = 0, a2_ = 0, a3_ = 0;
  bool numbersPending_ = false;
  int16_t previewBindPoint_ = 1;
};

// Elevations of the inlet and outlet of a chamber record relative to its
// axis, an end level with the body less its own height B.
void ChamberEndElevations(CCamera* chamber, ElementParams record, double* z1,
                          double* z2);

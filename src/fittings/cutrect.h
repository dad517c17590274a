// The rectangular tap (type 18): a short rectangular branch mounted on the
// wall of a straight duct, rectangular or round, without breaking it.  One
// side of the neck runs straight into the duct, the other turns into the
// duct wall with a radius.  It is the base of the round tap (type 19).
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue.h"
#include "element.h"

// One round-duct diameter the catalogue offers for a neck, with the neck
// length of that row.
struct Cs3dL {
  double D = 0;
  double L = 0;
};

// Tap table (types 18 and 19), 84 bytes.
#define CSHCut_FIELDS(X)                                                \
  X(double, S, "S") /* 0: neck side A */                                \
  X(double, H, "H") /* 8: neck side B */                                \
  X(double, D,                                                          \
    "D") /* 16: round duct the row fits; below 0.1 rectangular ducts */ \
  X(double, R, "R") /* 24: radius of the turned side */                 \
  X(double, L, "L") /* 32: neck length; rows below 0.1 are not used */  \
  X(CatalogueText<10>, Isp,                                             \
    "Isp") /* 40: execution: 0 "AxB", 1 "BxA", 2 either */              \
  X(CatalogueText<10>, Mk, "Mk") /* 50: mark */                         \
  X(double, t, "t")              /* 60: sheet thickness */              \
  X(double, m, "m")              /* 68: mass */                         \
  X(double, p, "p")              /* 76: value "p" */
struct __attribute__((packed)) CSHCut {
  CATALOGUE_ROW(CSHCut_FIELDS, "2 3 4 5 6 7 8 9 10 11")
};
static_assert(CatalogueRowIs<CSHCut>(84));

// The execution "Isp" of a row as a number (0 when it is no number).
int CutRowExecution(const CSHCut& row);

// The packed execution code: a (1 turned) + 10 b (1 "BxA") + 100 c (1 on a
// rectangular duct).  Parts b and c are 0 or 1.
void PackExecutionCode(ElementParams* record, int16_t a, int16_t b, int16_t c);
void UnpackExecutionCode(int16_t code, int16_t* a, int16_t* b, int16_t* c);

class CCutRect : public CElement {
 public:
  CCutRect();
  ~CCutRect() override;

  // --- Overrides, in slot order. -------------------------------------------
  int OnCursorMove(double x, double y, double angle, RequestInfo* info,
                   CursorPreview* preview) override;
  // The phantom; when it is saved on a duct, the tap takes the duct's
  // element identifier (the duct gets one first when it has none).
  HostRef GetPhantom(int view, double x, double y, double angle, bool place,
                     bool save) override;
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool CanInsertIntoDuct() override;
  bool FindOrientation(ElementParams target) override;
  bool BreakDuctAt(double x, double y) override;
  void ReportNoPlaceOnDuct(double x, double y) override;
  int FindCatalogueRecord(int flag) override;
  int OnOrientationChanged(int command) override;
  void SetEndDirections() override;
  bool AddInsulationToSizes(int sign) override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToDuct(double x, double y) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int RegenerateFromObject(HostRef object) override;
  HostRef BuildPreview(ElementParams record) override;
  // --- Added after the element's slots. ------------------------------------
  // 1 when the neck does not fit the end given (see the body), else 0.
  virtual int CheckNeckFit(ParamTest end);
  virtual int EndCount() { return 2; }

  // --- Non-virtual operations. --------------------------------------------
  // The grille's execution: parts set, the tap may mount on either duct.
  void SetExecution(int16_t a, int16_t b, int16_t c);
  // Scans the table for a neck a x b of execution isp: 0 nothing, +2 a row
  // for rectangular ducts, +1 a row for round ducts (with `list` every
  // round row joins the size list).
  int16_t FindTapsForNeck(double a, double b, int16_t isp, bool list);
  // The catalogue data (mark, sheet, mass, p) of the row of the tap as it
  // is mounted: its neck, execution and duct (a round duct's diameter);
  // false when the table has no such row.
  bool TakeMountedRow();
  void RestoreRectDuctParams();
  void RestoreRoundDuctParams();
  // Ends, fourth point, branch and foot angles in element coordinates.
  void ComputeEndAngles();
  bool LocateOnDuct(double x, double y);
  bool PlaceOnDuct(double x, double y);
  double OutletAngle(double x, double y);
  // The tap's extent along the duct (its neck and radius side) and whether
  // the duct under it is shorter.
  double LengthAlongDuct();
  bool DuctTooShort();
  // Whether the tap table holds this tap for a duct of that type (and, on a
  // round duct, of that diameter).
  bool HasRowForDuct(int ductType) const;
  // Why the tap does not go on the duct at (x, y) ("врезка 300x150 не
  // помещается на воздуховод 200x100", with the duct's length or the
  // missing row when they are why); empty when it goes or no duct is
  // there.
  std::string MisfitText(double x, double y);
  // Tells the user that, as `owner`'s (the tap's or its grille's) name.
  void ReportMisfit(const std::string& owner, double x, double y);
  void BuildEnds(double h, double tilt);
  // How far a level tap on the side of a rectangular duct sits below the
  // duct's axis (its top flush with the duct's top); 0 for other taps.
  double FlushDrop(const ElementParams& record) const;
  void UnpackExecution();
  // Around the parameter dialog: Open takes the parts from the execution
  // code when they are unset and says whether the tap is new (no dialog
  // yet: the dialog picks its own parts); Close, after OK, packs the parts
  // back into the code, and binds the tap into its duct at end 1.
  bool OpenParamsDialog();
  void CloseParamsDialog(bool ok);

  // Accessors.
  int16_t PartA() const { return partA_; }
  int16_t PartB() const { return partB_; }
  int16_t PartC() const { return partC_; }
  void SetParts(int16_t a, int16_t b, int16_t c) {
    partA_ = a;
    partB_ = b;
    partC_ = c;
  }
  int16_t SavedSide() const { return savedSide_; }
  double MountX() const { return mountX_; }
  double MountY() const { return mountY_; }
  double BranchAngle() const { return branchAngle_; }
  double FootAngle() const { return footAngle_; }
  std::vector<Cs3dL>& Sizes() { return sizes_; }
  const ElementParams& RectDuctSet() const { return rectSet_; }
  const ElementParams& RoundDuctSet() const { return roundSet_; }
  bool RectSetValid() const { return rectValid_ != 0; }
  bool RoundSetValid() const { return roundValid_ != 0; }
  bool MountOnAnyDuct() const { return anyDuct_ != 0; }
  uint8_t Flag1() const { return flag1_; }
  uint8_t Flag2() const { return flag2_; }

 protected:
  bool PartsUnset() const {
    return partA_ == -1 || partB_ == -1 || partC_ == -1;
  }
  // Outlines of Draw, one pass each.
  void DrawRiser(bool full);
  void DrawOnTop(bool full);
  void DrawLevel(bool full);
  void DrawTilted(bool full);

  struct __attribute__((packed)) Block {
    ElementDataHeader head;
    float A2;         // 84: neck side A
    float B2;         // 88: neck side B
    float A3;         // 92: duct diameter or side
    float B3;         // 96
    float R;          // 100
    float L;          // 104
    int16_t code;     // 108: execution code
    float thickness;  // 110
    float density;    // 114
  };
  static_assert(sizeof(Block) == 118);
  static_assert(offsetof(Block, code) == 108);
  static_assert(offsetof(Block, density) == 114);

  double mountX_ = 0, mountY_ = 0;
  double branchAngle_ = 0;
  double footAngle_ = 0;
  uint8_t anyDuct_ = 0;
  std::vector<Cs3dL> sizes_;
  Block block_;
  int16_t savedSide_ = -1;
  ElementParams rectSet_;
  ElementParams roundSet_;
  int16_t partA_ = -1, partB_ = -1, partC_ = -1;
  uint8_t rectValid_ = 0;
  uint8_t roundValid_ = 0;
};

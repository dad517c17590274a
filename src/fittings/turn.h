// CTurn: the base of the four elbows (rectangular 90° type 2 and 45° type
// 13, round 90° type 7 and 45° type 14).  It holds what they share: the
// angle codes with the mirrored executions, the ends, corner and bend
// centre of 90° and 45° bends in plan, in the vertical plane and in the
// turned binding variants, the end direction codes, the rectangular
// catalogue lookup, the placement context menus, the fit to a neighbour
// end, area and mass, and the 98-byte stored block.
#pragma once

#include <cstdint>

#include "catalogue.h"
#include "element.h"

// Angle codes kept in the record's variant code: the bend angle, + 180 for
// the mirrored execution of a rectangular elbow with unequal sides.
constexpr int16_t kElbow45 = 45;
constexpr int16_t kElbow90 = 90;
constexpr int16_t kElbow45Mirrored = 225;
constexpr int16_t kElbow90Mirrored = 270;

// Row of the rectangular elbow tables (types 2 and 13), 68 bytes.
#define CSHturnR_FIELDS(X)                                                  \
  X(double, s, "s")                /* 0: side in the bend plane */          \
  X(double, h, "h")                /* 8: other side */                      \
  X(double, l, "l")                /* 16: inner bend radius R */            \
  X(CatalogueText<10>, Isp, "Isp") /* 24: execution, 0 plain, 1 mirrored */ \
  X(CatalogueText<10>, Mk, "Mk")   /* 34: mark */                           \
  X(double, t, "t")                /* 44: sheet thickness */                \
  X(double, m, "m")                /* 52: mass */                           \
  X(double, p, "p")                /* 60: value "p" */
struct __attribute__((packed)) CSHturnR {
  CATALOGUE_ROW(CSHturnR_FIELDS, "2 3 4 5 6 7 8 9")
};
static_assert(CatalogueRowIs<CSHturnR>(68));

// The section rotation that decides whether the bend lies in plan (0) or in
// the vertical plane (non-zero): a mirrored rectangular elbow bends the
// other side, so its rotation index reads the other way round.
int16_t EffectiveRotation(ElementParams record);
// An elbow bending in plan is always bound at end 1: rebinds one bound at
// end 2 (toggles the side and turns the placement so that the elbow stays
// where it was).  Returns the bend angle turned for, 1 when the elbow bends
// in the vertical plane (nothing changes), 0 for an unknown angle code.
int16_t RebindElbowToFirstEnd(ElementParams* record);
// Fills a record's bend radius and catalogue data from the elbow table of
// the angle code (45 and 225: 45° elbow, 90 and 270: 90° elbow; round or
// rectangular by end 1's B).  R = 0 when no row fits; other codes change
// nothing.
void FillElbowFromCatalogue(ElementParams* record, int16_t angleCode);

class CTurn : public CElement {
 public:
  CTurn();
  ~CTurn() override = default;

  // --- CElement operations. ---------------------------------------------
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  int FindCatalogueRecord(int flag) override;
  int OnOrientationChanged(int command) override;
  void SetEndDirections() override;
  bool AddInsulationToSizes(int sign) override;
  bool AcceptsEnd(ParamTest end) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  double GetPlacementAngle() override;
  int RegenerateFromObject(HostRef object) override;
  // The dimensioned sketch of the rectangular elbow dialog; 0 when none.
  HostRef BuildPreview(ElementParams record) override;

  // --- Operations added by the elbows, in slot order. ---------------------
  virtual void DrawView(int view) = 0;
  virtual void CalcGeometry() = 0;
  // Live record := *record, catalogue lookup, *record := live record; R = 0
  // when no row was found.  Returns whether one was.
  virtual bool FillFromCatalogue(ElementParams* record);
  // The routing tool's entry: places the elbow from a prepared record at
  // its insertion point, bending in plan, when the type has a table.
  virtual void SetFromParams(const ElementParams* record);
  // The tee's entry: places the elbow from the record as it is; returns
  // the new macro object.
  virtual HostRef PlaceFromParams(ElementParams record);
  virtual void Slot100() {}

  // --- Geometry in the element frame. ------------------------------------
  void CalcGeometry90(double a, double b);
  void CalcGeometry45(double a, double b);
  int16_t SideFlag() const { return params_.side; }
  bool OtherExecutionAvailable() const { return otherExecution_ != 0; }
  void SetOtherExecutionAvailable(bool v) { otherExecution_ = v ? 1 : 0; }

  // The plan outline of a rectangular bend of width w and inner radius r
  // about (cx, cy), from end 1 at 90° through the angle phi; mirrored
  // bends turn the other way.  With end lines, each end's line across the
  // section, as two halves meeting at its middle.
  void DrawElbowArcs(double cx, double cy, double w, double r, double phi,
                     bool mirrored, int style, bool endLines);

 protected:
  void CalcEnds90(double a, double b, int16_t rotation);
  double CalcEnds90AtBinding(double a, double b);
  void CalcEnds90Tilted(double a, double b);
  void CalcEnds90Symmetric(double a, double b);
  // Runs draw(firstPass) once, and when the element is insulated a second
  // time with the bare sizes in line style 4.
  template <class F>
  void DrawPasses(F draw);
  bool IsMirroredCode() const { return params_.variant > 180; }

  struct __attribute__((packed)) Block {
    ElementDataHeader head;
    int16_t angleCode;  // 84
    float R;            // 86
    float thickness;    // 90
    float density;      // 94
  };
  static_assert(sizeof(Block) == 98);
  Block block_;
  uint8_t otherExecution_ = 0;
};

template <class F>
void CTurn::DrawPasses(F draw) {
  bool insulated = AddInsulationToSizes(+1);
  draw(true);
  if (!insulated) return;
  AddInsulationToSizes(-1);
  uint16_t keep = lineStyle_;
  lineStyle_ = 4;
  draw(false);
  lineStyle_ = keep;
}

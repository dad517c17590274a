// The transitions: rectangular-to-rectangular (type 4, CRectRect), the base
// of the rectangular-to-round (type 5, CCirRect) and round-to-round (type 9,
// CCirCir) transitions and of the S-offset (type 20).
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue.h"
#include "element.h"

// Rectangular transition table (type 4), 74 bytes.
#define CSH6_FIELDS(X)                                     \
  X(double, s1, "s1")            /* 0: end-1 side A */     \
  X(double, h1, "h1")            /* 8: end-1 side B */     \
  X(double, s2, "s2")            /* 16: end-2 side A */    \
  X(double, h2, "h2")            /* 24: end-2 side B */    \
  X(double, dL, "dL")            /* 32: length */          \
  X(CatalogueText<10>, Mk, "Mk") /* 40: mark */            \
  X(double, t, "t")              /* 50: sheet thickness */ \
  X(double, m, "m")              /* 58: mass */            \
  X(double, p, "p")              /* 66: value "p" */
struct __attribute__((packed)) CSH6 {
  CATALOGUE_ROW(CSH6_FIELDS, "2 3 4 5 6 7 8 9 10")
};
static_assert(CatalogueRowIs<CSH6>(74));

class CRectRect : public CElement {
 public:
  CRectRect();
  ~CRectRect() override = default;

  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  int FindCatalogueRecord(int mode) override;
  int OnOrientationChanged(int command) override;
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest end) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  int RegenerateFromObject(HostRef object) override;
  // The dimensioned sketch of the transition dialogs, in a temporary group
  // the caller owns.  The element keeps the scaled record afterwards.
  HostRef BuildPreview(ElementParams record) override;
  // Plan outline between end 1 (width a) and end 2 (width b) along x, with
  // straight parts c after end 1 and d before end 2.
  void DrawBody(double a, double b, double c, double d, bool diagonals,
                bool ends) override;

  // --- Operations added by the transitions, in slot order. ---------------
  // Hands the end sections to CalcGeometryFor in rotation order.
  virtual void CalcGeometry();
  // End points, end angles and the reference point (end 3) of the record
  // in element coordinates; returns 2.
  virtual int CalcGeometryFor(double a1, double b1, double a2, double b2,
                              int16_t base);
  // The transition seen along a vertical axis; returns 1.
  virtual int DrawOutline(bool full);
  virtual void Reserved() {}
  // Type code and defaults.  The constructor runs this class's own; a
  // subclass that overrides it calls its override from its constructor.
  virtual void InitType();

  void ChooseContextMenu();
  void AdoptNeighbourDirection(ElementParams* record, ParamTest end);
  // Rotation index += step, kept within 0..3.
  void StepRotation(int16_t step);

 protected:
  // Lookup tolerance that MatchCatalogueToEnd set.
  double JoinTolerance() const { return joinTolerance_; }

  struct __attribute__((packed)) Block {
    ElementDataHeader head;
    int16_t variant;  // 84: execution
    float A2;         // 86: end-2 A (S-offset: its offset)
    float B2;         // 90
    float L;          // 94
    float thickness;  // 98: material sheet thickness
    float density;    // 102: material density factor
  };
  static_assert(sizeof(Block) == 106);

  int16_t classWord_ = 0;
  Block block_;
};

// The round tap (type 19): a short round branch of diameter d set onto the
// wall of a straight duct, round (diameter D) or rectangular, without
// breaking it.  Everything but its outline, its area and mass and its
// dialog pictogram comes from the rectangular tap.
#pragma once

#include <cstdint>

#include "catalogue.h"
#include "cutrect.h"

// Round-tap table (type 19), 66 bytes.  The column declared "L" holds the
// size R of the tap and the column declared "R" its length L.
#define CSHCut2_FIELDS(X)                                              \
  X(double, d, "d") /* 0: tap diameter */                              \
  X(double, D,                                                         \
    "D") /* 8: round duct the row fits; below 0.1 rectangular ducts */ \
  X(double, L, "L")              /* 16: size R of the tap */           \
  X(double, R, "R")              /* 24: tap length L */                \
  X(CatalogueText<10>, Mk, "Mk") /* 32: material code as text */       \
  X(double, t, "t")              /* 42: sheet thickness */             \
  X(double, m, "m")              /* 50: mass */                        \
  X(double, p, "p")              /* 58: value "p" */
struct __attribute__((packed)) CSHCut2 {
  CATALOGUE_ROW(CSHCut2_FIELDS, "2 3 4 5 7 8 9 10")
};
static_assert(CatalogueRowIs<CSHCut2>(66));

class CCutCir : public CCutRect {
 public:
  CCutCir();
  ~CCutCir() override;

  int Draw(int view) override;
  void CalcAreaMass(ElementParams* record) override;
  HostRef BuildPreview(ElementParams record) override;

  // Depth of the cut into a round duct, set by every Draw.
  double CutDepth = 0;

  // Half the chord of the circle (c, r) through p perpendicular to the
  // direction from c to p; 0 when the line misses the circle.
  static double ChordHalfWidth(double cx, double cy, double r, double px,
                               double py);

 protected:
  void DrawOnRoundDuct(bool outline, int view);
  void DrawOnRoundDuctPlan(bool outline, double incline);
  void DrawOnRoundDuctTop(bool outline);
  void DrawOnRoundDuctAcross(bool outline);
  void DrawOnRectDuct(bool outline, int view);
};

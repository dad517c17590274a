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
struct __attribute__((packed)) CSHCut2 {
  double d;     // 0: tap diameter
  double D;     // 8: round duct the row fits; below 0.1 rectangular ducts
  double L;     // 16: size R of the tap
  double R;     // 24: tap length L
  char Mk[10];  // 32: material code as text
  double t;     // 42: sheet thickness
  double m;     // 50: mass
  double p;     // 58: value "p"
  static constexpr CatalogueField kFields[] = {
      {"d", 'd', 0},   {"D", 'd', 0}, {"L", 'd', 0}, {"R", 'd', 0},
      {"Mk", 'c', 10}, {"t", 'd', 0}, {"m", 'd', 0}, {"p", 'd', 0}};
  static constexpr const char* kColumns = "2 3 4 5 7 8 9 10";
};
static_assert(CatalogueLayoutIs<CSHCut2>(
    66, {CATALOGUE_MEMBER(CSHCut2, d), CATALOGUE_MEMBER(CSHCut2, D),
         CATALOGUE_MEMBER(CSHCut2, L), CATALOGUE_MEMBER(CSHCut2, R),
         CATALOGUE_MEMBER(CSHCut2, Mk), CATALOGUE_MEMBER(CSHCut2, t),
         CATALOGUE_MEMBER(CSHCut2, m), CATALOGUE_MEMBER(CSHCut2, p)}));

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

// The round tee (type 8): a round main run of diameter D with a round
// branch of diameter d.  Geometry, storage, in-duct insertion and
// realignment are those of the rectangular tee.
#pragma once

#include "threerect.h"

// Round tee catalogue table (type 8), 66 bytes.
struct __attribute__((packed)) CSHThreeCir {
  double D;     // 0: main-run diameter
  double d;     // 8: branch diameter
  double L;     // 16: main-run length
  double S;     // 24: branch-end distance from the main axis
  char Mk[10];  // 32: mark
  double t;     // 42: sheet thickness
  double m;     // 50: mass
  double p;     // 58: value "p"
  static constexpr CatalogueField kFields[] = {
      {"D", 'd', 0},   {"d", 'd', 0}, {"L", 'd', 0}, {"S", 'd', 0},
      {"Mk", 'c', 10}, {"t", 'd', 0}, {"m", 'd', 0}, {"p", 'd', 0}};
  static constexpr const char* kColumns = "2 3 4 5 7 8 9 10";
};
static_assert(CatalogueLayoutIs<CSHThreeCir>(
    66, {CATALOGUE_MEMBER(CSHThreeCir, D), CATALOGUE_MEMBER(CSHThreeCir, d),
         CATALOGUE_MEMBER(CSHThreeCir, L), CATALOGUE_MEMBER(CSHThreeCir, S),
         CATALOGUE_MEMBER(CSHThreeCir, Mk), CATALOGUE_MEMBER(CSHThreeCir, t),
         CATALOGUE_MEMBER(CSHThreeCir, m), CATALOGUE_MEMBER(CSHThreeCir, p)}));

class CThreeCir : public CThreeRect {
 public:
  CThreeCir();

  int Draw(int view) override;
  int FindCatalogueRecord(int mode) override;
  int OnOrientationChanged(int command) override;
  bool AcceptsEnd(ParamTest end) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  HostRef BuildPreview(ElementParams record) override;
  void CalcBranch(double x, double y) override;
  double BranchSpan() override;

  bool SketchFlag() const { return sketch_ != 0; }

 protected:
  void DrawCirPass(bool closed, int view);
  void DrawSlopedBranch(bool closed, int view);
  void DrawRiserPlanCir(bool closed, int view);
  void DrawRiserSloped(bool closed, int view);
  bool VerticalSection() const;

  uint8_t sketch_ = 0;
};

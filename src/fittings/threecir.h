// The round tee (type 8): a round main run of diameter D with a round
// branch of diameter d.  Geometry, storage, in-duct insertion and
// realignment are those of the rectangular tee.
#pragma once

#include "threerect.h"

// Round tee catalogue table (type 8), 66 bytes.
#define CSHThreeCir_FIELDS(X)                                        \
  X(double, D, "D") /* 0: main-run diameter */                       \
  X(double, d, "d") /* 8: branch diameter */                         \
  X(double, L, "L") /* 16: main-run length */                        \
  X(double, S, "S") /* 24: branch-end distance from the main axis */ \
  X(CatalogueText<10>, Mk, "Mk") /* 32: mark */                      \
  X(double, t, "t")              /* 42: sheet thickness */           \
  X(double, m, "m")              /* 50: mass */                      \
  X(double, p, "p")              /* 58: value "p" */
struct __attribute__((packed)) CSHThreeCir {
  CATALOGUE_ROW(CSHThreeCir_FIELDS, "2 3 4 5 7 8 9 10")
};
static_assert(CatalogueRowIs<CSHThreeCir>(66));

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

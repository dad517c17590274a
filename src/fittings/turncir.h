// The round elbows: 90° (type 7) and 45° (type 14).  In plan a round elbow
// is drawn mitred, of straight pieces; seen from above while it turns up
// or down, with its end circle and seam arcs.
#pragma once

#include "turn.h"

// Row of the round elbow tables (types 7 and 14), 50 bytes.
#define CSHturnC_FIELDS(X)                                        \
  X(double, s, "s")              /* 0: diameter */                \
  X(double, dR, "dR")            /* 8: centre-line bend radius */ \
  X(CatalogueText<10>, Mk, "Mk") /* 16: mark */                   \
  X(double, t2, "t2")            /* 26: sheet thickness */        \
  X(double, m, "m")              /* 34: mass */                   \
  X(double, p, "p")              /* 42: value "p" */
struct __attribute__((packed)) CSHturnC {
  // File column 4 (the angle) is not read.
  CATALOGUE_ROW(CSHturnC_FIELDS, "2 3 5 6 7 8")
};
static_assert(CatalogueRowIs<CSHturnC>(50));

class CTurn90Cir : public CTurn {
 public:
  CTurn90Cir();
  int Draw(int view) override;
  int DrawAltView(bool firstPass) override;
  int FindCatalogueRecord(int flag) override;
  bool AcceptsEnd(ParamTest end) override;
  void CalcAreaMass(ElementParams* record) override;
  HostRef BuildPreview(ElementParams record) override;
  void DrawView(int view) override;
  void CalcGeometry() override;
  // The elbow in plan as straight pieces about (cx, cy); side 1 mirrors it
  // across the x axis.  The first pass adds end and joint lines and the
  // axis.
  virtual void DrawSegments(double cx, double cy, double D, double R, int side,
                            bool firstPass);
};

class CTurn45Cir : public CTurn90Cir {
 public:
  CTurn45Cir();
  int RegenerateFromObject(HostRef object) override;
  void DrawView(int view) override;
  void CalcGeometry() override;
  void DrawSegments(double cx, double cy, double D, double R, int side,
                    bool firstPass) override;
  // A seam arc across the duct between end 1 and end 2.
  void DrawCrossArc(double theta, double L, double f1, double f2);
};

// The round transitions: rectangular-to-round (type 5) and round-to-round
// (type 9), built on the rectangular transition.
#pragma once

#include <cstddef>

#include "rectrect.h"

// Rectangular-to-round transition table (type 5), 66 bytes.
#define CSH7_FIELDS(X)                                                  \
  X(double, s, "s")              /* 0: side A of the rectangular end */ \
  X(double, h, "h")              /* 8: side B of the rectangular end */ \
  X(double, d, "d")              /* 16: diameter of the round end */    \
  X(double, dL, "dL")            /* 24: length */                       \
  X(CatalogueText<10>, Mk, "Mk") /* 32: mark */                         \
  X(double, t, "t")              /* 42: sheet thickness */              \
  X(double, m, "m")              /* 50: mass */                         \
  X(double, p, "p")              /* 58: value "p" */
struct __attribute__((packed)) CSH7 {
  CATALOGUE_ROW(CSH7_FIELDS, "2 3 4 5 6 7 8 9")
};
static_assert(CatalogueRowIs<CSH7>(66));

// Round-to-round transition table (type 9), 58 bytes; the table's columns
// 5 and 6 are not read.
#define CSH9_FIELDS(X)                                      \
  X(double, D, "D")              /* 0: diameter of end 1 */ \
  X(double, d, "d")              /* 8: diameter of end 2 */ \
  X(double, L, "L")              /* 16: length */           \
  X(CatalogueText<10>, Mk, "Mk") /* 24: mark */             \
  X(double, t2, "t2")            /* 34: sheet thickness */  \
  X(double, m, "m")              /* 42: mass */             \
  X(double, p, "p")              /* 50: value "p" */
struct __attribute__((packed)) CSH9 {
  CATALOGUE_ROW(CSH9_FIELDS, "2 3 4 7 8 9 10")
};
static_assert(CatalogueRowIs<CSH9>(58));

class CCirRect : public CRectRect {
 public:
  CCirRect();
  int FindCatalogueRecord(int mode) override;
  bool AcceptsEnd(ParamTest end) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  int RegenerateFromObject(HostRef object) override;
  void CalcGeometry() override;
  int DrawOutline(bool full) override;
};

class CCirCir : public CRectRect {
 public:
  CCirCir();
  int FindCatalogueRecord(int mode) override;
  bool AcceptsEnd(ParamTest end) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  int RegenerateFromObject(HostRef object) override;
  // Only the one-side-flush (1) and concentric (3) executions exist: any
  // other code becomes 3 first.
  void CalcGeometry() override;
  int DrawOutline(bool full) override;
};

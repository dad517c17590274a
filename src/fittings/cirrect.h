// The round transitions: rectangular-to-round (type 5) and round-to-round
// (type 9), built on the rectangular transition.
#pragma once

#include <cstddef>

#include "rectrect.h"

// Rectangular-to-round transition table (type 5), 66 bytes.
struct __attribute__((packed)) CSH7 {
  double s;     // 0: side A of the rectangular end
  double h;     // 8: side B of the rectangular end
  double d;     // 16: diameter of the round end
  double dL;    // 24: length
  char Mk[10];  // 32: mark
  double t;     // 42: sheet thickness
  double m;     // 50: mass
  double p;     // 58: value "p"
  static constexpr CatalogueField kFields[] = {
      {"s", 'd', 0},   {"h", 'd', 0}, {"d", 'd', 0}, {"dL", 'd', 0},
      {"Mk", 'c', 10}, {"t", 'd', 0}, {"m", 'd', 0}, {"p", 'd', 0}};
  static constexpr const char* kColumns = "2 3 4 5 6 7 8 9";
};

// Round-to-round transition table (type 9), 58 bytes; the table's columns
// 5 and 6 are not read.
struct __attribute__((packed)) CSH9 {
  double D;     // 0: diameter of end 1
  double d;     // 8: diameter of end 2
  double L;     // 16: length
  char Mk[10];  // 24: mark
  double t2;    // 34: sheet thickness
  double m;     // 42: mass
  double p;     // 50: value "p"
  static constexpr CatalogueField kFields[] = {
      {"D", 'd', 0},  {"d", 'd', 0}, {"L", 'd', 0}, {"Mk", 'c', 10},
      {"t2", 'd', 0}, {"m", 'd', 0}, {"p", 'd', 0}};
  static constexpr const char* kColumns = "2 3 4 7 8 9 10";
};
static_assert(CatalogueLayoutIs<CSH7>(
    66, {CATALOGUE_MEMBER(CSH7, s), CATALOGUE_MEMBER(CSH7, h),
         CATALOGUE_MEMBER(CSH7, d), CATALOGUE_MEMBER(CSH7, dL),
         CATALOGUE_MEMBER(CSH7, Mk), CATALOGUE_MEMBER(CSH7, t),
         CATALOGUE_MEMBER(CSH7, m), CATALOGUE_MEMBER(CSH7, p)}));
static_assert(CatalogueLayoutIs<CSH9>(
    58, {CATALOGUE_MEMBER(CSH9, D), CATALOGUE_MEMBER(CSH9, d),
         CATALOGUE_MEMBER(CSH9, L), CATALOGUE_MEMBER(CSH9, Mk),
         CATALOGUE_MEMBER(CSH9, t2), CATALOGUE_MEMBER(CSH9, m),
         CATALOGUE_MEMBER(CSH9, p)}));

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

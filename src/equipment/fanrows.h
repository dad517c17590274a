// Catalogue rows of the fans as the host's text database packs them: the
// radial fan row, and the common row of the axial, roof and duct fan
// dialogs (a head shared by every fan row, then a tail with the sizes, the
// price and the characteristic picture).  Numbers are 32-bit floats, texts
// fixed character fields, all back to back.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "catalogue.h"

// Offsets 0..131 of every fan row.  Cleared: all zero, design and purpose
// codes -1.
struct __attribute__((packed)) FanRowHead {
  char MK_VENT[40];   // 0: fan model
  float kIsp;         // 40: design code
  float kNazn;        // 44: purpose code
  float Mat;          // 48: material code
  float N_Vent;       // 52: fan number
  float N_lop;        // 56: blade setting
  float t0;           // 60: temperature value of the row
  char MK_Motor[40];  // 64: motor model
  float P;            // 104: motor power, kW
  float n;            // 108: speed, rpm
  float Min_Work;     // 112: lowest air flow, m3/h
  float Max_Work;     // 116: highest air flow, m3/h
  float Min_Pres;     // 120: lowest pressure, Pa
  float Max_Pres;     // 124: highest pressure, Pa
  float m;            // 128: mass, kg
  FanRowHead() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    kIsp = -1.0f;
    kNazn = -1.0f;
  }
};

// The last 271 bytes of every fan row: four sizes, the price and the name
// of the characteristic picture.
struct __attribute__((packed)) FanRowTail {
  float L;        // 0: body length (or the row's first size), mm
  float A;        // 4
  float B;        // 8
  float price;    // 12
  char JPG[255];  // 16: characteristic picture name
  FanRowTail() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

// The common row of the axial, roof and duct fan dialogs, and the row of
// the rectangular duct fan table (type 25), 403 bytes.
struct __attribute__((packed)) CDtaComVent : FanRowHead, FanRowTail {
  static constexpr CatalogueField kFields[] = {
      {"MK_VENT", 'c', 40}, {"kNazn", 'f', 0},     {"Orient", 'f', 0},
      {"Mat", 'f', 0},      {"N_Vent", 'f', 0},    {"N_lop", 'f', 0},
      {"t0", 'f', 0},       {"MK_Motor", 'c', 40}, {"P", 'f', 0},
      {"n", 'f', 0},        {"Min_Work", 'f', 0},  {"Max_Work", 'f', 0},
      {"Min_Pres", 'f', 0}, {"Max_Pres", 'f', 0},  {"m", 'f', 0},
      {"L", 'f', 0},        {"A", 'f', 0},         {"B", 'f', 0},
      {"price", 'f', 0},    {"JPG", 'c', 255}};
  static constexpr const char* kColumns = "";
};

// The radial fan table row (type 15), 531 bytes.
#define CRecordVentRad_FIELDS(X)                                               \
  X(CatalogueText<40>, MK_VENT, "MK_VENT")   /* 0: fan size (mark) */          \
  X(float, kIsp, "kIsp")                     /* 40: design code */             \
  X(float, kNazn, "kNazn")                   /* 44: purpose code */            \
  X(float, Mat, "Mat")                       /* 48: material code */           \
  X(float, N_Vent, "N_Vent")                 /* 52: fan number */              \
  X(float, N_lop, "N_lop")                   /* 56 */                          \
  X(float, t0, "t0")                         /* 60 */                          \
  X(CatalogueText<40>, MK_Motor, "MK_Motor") /* 64: motor */                   \
  X(float, P, "P")                           /* 104: motor power, kW */        \
  X(float, n, "n")                           /* 108: impeller speed, rpm */    \
  X(float, Min_Work, "Min_Work")             /* 112: lowest air flow, m3/h */  \
  X(float, Max_Work, "Max_Work")             /* 116: highest air flow, m3/h */ \
  X(float, Min_Pres, "Min_Pres") /* 120: lowest total pressure, Pa */          \
  X(float, Max_Pres, "Max_Pres") /* 124: highest total pressure, Pa */         \
  X(float, m, "m")               /* 128: mass without motor, kg */             \
  X(CatalogueText<40>, tip_vizol,                                              \
    "tip_vizol")                   /* 132: vibration-isolator type */          \
  X(float, kol_vizol, "kol_vizol") /* 172: number of isolators */              \
  X(float, Dir_Rot,                                                            \
    "Dir_Rot") /* 176: rotations offered: 0 left, 1 right, 2 both */           \
  /* 180: casing positions allowed with right rotation (> 0.5 allowed) */      \
  X(float, R_0, "R_0")                                                         \
  X(float, R_45, "R_45")                                                       \
  X(float, R_90, "R_90")                                                       \
  X(float, R_135, "R_135")                                                     \
  X(float, R_180, "R_180")                                                     \
  X(float, R_270, "R_270")                                                     \
  X(float, R_315, "R_315")                                                     \
  /* 208: the same with left rotation */                                       \
  X(float, L_0, "L_0")                                                         \
  X(float, L_45, "L_45")                                                       \
  X(float, L_90, "L_90")                                                       \
  X(float, L_135, "L_135")                                                     \
  X(float, L_180, "L_180")                                                     \
  X(float, L_270, "L_270")                                                     \
  X(float, L_315, "L_315")                                                     \
  /* 236: the fan's dimensions */                                              \
  X(float, d, "d")                                                             \
  X(float, s2, "s2")                                                           \
  X(float, h2, "h2")                                                           \
  X(float, h, "h")                                                             \
  X(float, _H, "_H")                                                           \
  X(float, D, "D")                                                             \
  X(float, a1, "a1")                                                           \
  X(float, b1, "b1")                                                           \
  X(float, L, "L")                                                             \
  X(float, price, "price") /* 272 */                                           \
  X(CatalogueText<255>, JPG,                                                   \
    "JPG") /* 276: characteristic picture of the size */
struct __attribute__((packed)) CRecordVentRad {
  CATALOGUE_ROW(CRecordVentRad_FIELDS, "")
  CRecordVentRad() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

static_assert(sizeof(FanRowHead) == 132);
static_assert(sizeof(FanRowTail) == 271);
static_assert(sizeof(CDtaComVent) == 403);
static_assert(CatalogueRowSize(CDtaComVent::kFields) == sizeof(CDtaComVent));
static_assert(CatalogueFieldsValid(CDtaComVent::kFields));
static_assert(offsetof(FanRowHead, MK_Motor) == 64);
static_assert(offsetof(FanRowHead, P) == 104);
static_assert(offsetof(FanRowHead, m) == 128);
static_assert(offsetof(FanRowTail, JPG) == 16);
static_assert(CatalogueFieldOffset(CDtaComVent::kFields, 7) == 64);
static_assert(CatalogueFieldOffset(CDtaComVent::kFields, 19) == 148);

static_assert(CatalogueRowIs<CRecordVentRad>(531));

// Whether a fan size from a row or a block can be drawn: finite and within
// what a drawing holds.
inline bool FanSizeUsable(double v) {
  return std::isfinite(v) && std::fabs(v) < 1e7;
}

// The variant code of a fan number (x 100, rounded: No 3.55 is 355); 0 for
// a number no code can hold.
int16_t FanVariantCode(double fanNumber);

// Texts of the specification rows of every fan: the drive ("N=0,75 кВт,
// " with the power grouped for the program's own style library, else with
// two decimals), the speed ("n=1420 об/мин") and the vibration isolators
// ("и виброизоляторами ВИ-1 - 4 шт.").
std::string FanPowerText(double power, bool grouped);
std::string FanSpeedText(double speed);
std::string FanIsolatorText(const char* type, size_t width, int count);
// The whole part of a stored or catalogue count, 0 for one out of range.
int FanCount(double value);

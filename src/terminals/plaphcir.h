// Ceiling diffusers (element type 10): the row of the diffuser table, the
// grille row it is chosen as, and the diffuser element, a grille with a
// round duct connection and a round, square or rectangular face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue.h"
#include "elemdata.h"
#include "reshetkas.h"

// Ceiling diffuser table (type 10), 433 bytes, all columns in file order.
// The second "Qmin" column holds the highest flow of one diffuser.
#define CSHPlaph_FIELDS(X)                                                     \
  X(CatalogueText<30>, MK, "MK") /* 0: model designation */                    \
  X(double, D, "D")              /* 30: connection diameter d */               \
  X(double, h2, "h2")            /* 38: face diameter D, or its first side */  \
  X(double, s2, "s2") /* 46: face second side (below 0.1: round face) */       \
  X(double, L, "L")   /* 54: length */                                         \
  X(CatalogueText<10>, Tip, "Tip") /* 62: "0" exhaust, "1" supply, "2" both */ \
  X(CatalogueText<10>, Set, "Set") /* 72: "0" ceiling, "1" wall, "2" both */   \
  X(CatalogueText<30>, Cam,                                                    \
    "Cam") /* 82: plenum chamber model; "", "0", " ", " 0": none */            \
  X(double, Smin, "Smin")            /* 112: carried */                        \
  X(double, Smax, "Smax")            /* 120: carried */                        \
  X(double, dAr, "dAr")              /* 128: live section area, m2 */          \
  X(CatalogueText<10>, IdMt, "IdMt") /* 136: body material code */             \
  X(double, Qmin, "Qmin") /* 146: lowest flow of one diffuser, m3/h */         \
  X(double, Qmax, "Qmin") /* 154: highest flow of one diffuser, m3/h */        \
  X(CatalogueText<255>, JPG, "JPG") /* 162: characteristic */                  \
  X(double, m, "m")                 /* 417: mass, kg */                        \
  X(double, p, "p")                 /* 425: value "p" */
struct __attribute__((packed)) CSHPlaph {
  CATALOGUE_ROW(CSHPlaph_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHPlaph>(433));

// A diffuser row as the grille row the selection runs on: round connection
// d (h 0), the face in s2/s1 and h2/h1, set "2", placement from `Set`.
CSHResh GrilleRowOfDiffuser(const CSHPlaph& row);
// The rows of table 10 of that flow kind or of kind 2, mapped, in table
// order; false when there is no table.  A table without any usable row is
// named to the user (9142).
bool LoadDiffuserRows(int flowKind, std::vector<CSHResh>* rows);

// Face shapes of a mapped row.
enum DiffuserShape : int16_t {
  kRoundFace = 0,
  kSquareFace = 1,
  kRectFace = 2,
};
// Round when h2 is below 0.1; square when h2 and s2 differ by less than
// 0.1; rectangular otherwise.
int16_t DiffuserShapeOf(const CSHResh& row);

// The diffuser's data blocks: the older 138-byte form (the flow of one
// diffuser in the head's thickness) and the current 189-byte form.
struct __attribute__((packed)) DiffuserOldData {
  ElementDataHeader head;  // 0
  char designation[40];    // 84: at most 39 characters
  int16_t mode;            // 124: mode code, as the grille's
  float A2, B2;            // 126, 130: face D or first side; second side
  float L;                 // 134
};
static_assert(sizeof(DiffuserOldData) == 138);

struct __attribute__((packed)) DiffuserData {
  ElementDataHeader head;  // 0
  char designation[40];    // 84
  int16_t mode;            // 124
  float A2, B2;            // 126, 130
  float L;                 // 134
  float flowOfOne;         // 138: m3/h
  char chamber[25];        // 142: plenum chamber model, at most 24
  float totalFlow;         // 167: m3/h
  int32_t count;           // 171: number of diffusers, cut
  float pressure;          // 175
  float relPressure;       // 179
  float area;              // 183: live section, m2
  int16_t regulator;       // 187
};
static_assert(sizeof(DiffuserData) == 189);
static_assert(offsetof(DiffuserData, flowOfOne) == 138);
static_assert(offsetof(DiffuserData, count) == 171);
static_assert(offsetof(DiffuserData, regulator) == 187);

// The ceiling diffuser (type 10): free on a round duct end, or on a plenum
// chamber (its CCamera member).  End 1 is the round connection (A = d),
// end 2 the face (A = D or the first side, B = 0 or the second side).
class CPlaphCir : public CReshetka {
 public:
  CPlaphCir();

  int Draw(int view) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool ReadUserData(HostRef object) override;
  void UnpackClassData() override;
  bool BreakDuctAt(double x, double y) override;
  int FindCatalogueRecord(int flag) override;
  int OnOrientationChanged(int command) override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToEnd(double x, double y, bool fit) override;
  void CalcAreaMass(ElementParams* record) override;
  int RegenerateFromObject(HostRef object) override;
  HostRef BuildPreview(ElementParams record) override;
  void DrawBody(double a, double b, double c, double d, bool diagonals,
                bool ends) override;
  void CalcGeometry() override;
  void DrawSymbol() override;
  void DrawOnElement(double viewAngle) override;
  void SetPlacementMenu() override;

  // 1: the block read was the current 189-byte form; 0: the older one.
  uint8_t StorageForm() const { return form_; }

 protected:
  // The face is rectangular: second side above 0.1 and not the first.
  bool RectangularFace() const;
  int DiffuserArrowKind() const;

  DiffuserOldData old_;
  DiffuserData data_;
  uint8_t arrows_ = 1;
  uint8_t form_ = 1;
};

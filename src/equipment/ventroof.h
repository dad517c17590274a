// CVentRoof: the roof fan (element type 24).  It stands on top of a duct:
// end 1 is the inlet at the bottom, end 2 the casing base above it, the air
// leaves through the hood sideways or upwards.  Drawn from above in a plan
// and in elevation in a vertical section; joins only ends facing up and
// takes the end's point when committed; a round flexible insert at the
// inlet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue.h"
#include "element.h"
#include "fanblock.h"
#include "fanrows.h"

// The roof fan row, 419 bytes.  The table holds kNazn before Vbros; a row
// taken from it has the two exchanged (ExchangeRoofFanCodes), so that the
// discharge stands where the other fan rows hold the design code.
#define CDtaRoofVent_FIELDS(X)                                               \
  X(CatalogueText<40>, MK_VENT, "MK_VENT") /* 0: fan model */                \
  X(float, Vbros, "kNazn")   /* 40: discharge: 0 sideways, 1 upwards */      \
  X(float, kNazn, "Vbros")   /* 44: purpose code */                          \
  X(float, Mat, "Mat")       /* 48 */                                        \
  X(float, N_Vent, "N_Vent") /* 52: fan number */                            \
  X(float, N_lop, "N_lop")   /* 56 */                                        \
  X(float, t0, "t0")         /* 60 */                                        \
  X(CatalogueText<40>, MK_Motor, "MK_Motor") /* 64: motor model */           \
  X(float, P, "P")                           /* 104: motor power, kW */      \
  X(float, n, "n")                           /* 108: speed, rpm */           \
  X(float, Min_Work, "Min_Work")             /* 112 */                       \
  X(float, Max_Work, "Max_Work")             /* 116 */                       \
  X(float, Min_Pres, "Min_Pres")             /* 120 */                       \
  X(float, Max_Pres, "Max_Pres")             /* 124 */                       \
  X(float, m, "m")                           /* 128: mass, kg */             \
  X(float, H, "H")         /* 132: inlet to the top of the hood, mm */       \
  X(float, H2, "H2")       /* 136: height of the hood */                     \
  X(float, H1, "H1")       /* 140: inlet piece, end 1 to the casing base */  \
  X(float, D, "D")         /* 144: casing width at the bottom of the hood */ \
  X(float, D1, "D1")       /* 148: width at the top */                       \
  X(float, D2, "D2")       /* 152: width of the casing base (D below 0.1) */ \
  X(float, d, "d")         /* 156: inlet diameter */                         \
  X(float, price, "price") /* 160 */                                         \
  X(CatalogueText<255>, JPG, "JPG") /* 164: characteristic picture */
struct __attribute__((packed)) CDtaRoofVent {
  CATALOGUE_ROW(CDtaRoofVent_FIELDS, "")
  // All zero, the two codes -1.
  CDtaRoofVent();
};

static_assert(CatalogueRowIs<CDtaRoofVent>(419));

// The stored block: the head, the duty point, the chosen row (Vbros first).
using RoofFanUserData = FanUserData<CDtaRoofVent>;
static_assert(sizeof(RoofFanUserData) == 511);
static_assert(offsetof(RoofFanUserData, row) == 92);

class CVentRoof : public CElement {
 public:
  CVentRoof();

  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  void PlaceAccessories() override;
  int FindCatalogueRecord(int) override { return 1; }
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToEnd(double x, double y, bool fit) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams*) override {}
  void KeepObjectData(HostRef object) override { ReadUserData(object); }
  bool LoadEquipmentParams(ElementParams* record) override;
  void SpecificationText(ElementParams record, std::string* name,
                         std::string* mark, bool oneLine,
                         bool grouped) override;
  int RegenerateFromObject(HostRef) override { return 0; }
  bool RebuildObject(HostRef old, ElementParams* record, bool keep,
                     int number) override;
  bool CommitPlacement(CursorPreview* preview) override;

  // The fan's elevation itself (no floor level subtracted), mm.
  double GetMountingHeight();
  // The dialog's preview of a row with the binding point marked.
  HostRef DrawSketch(int bindPoint, CDtaRoofVent row);
  void CalcGeometry();
  // Binding variant by the layer: 0 in a vertical section (angle 0), else 1.
  void TakeLayerBinding();

  CDtaRoofVent& Row() { return row_; }
  const RoofFanUserData& Stored() const { return stored_; }
  bool ForcesBinding() const { return forceBinding_ != 0; }

 private:
  void DrawPlanView();
  void DrawSectionView();

  CDtaRoofVent row_;
  uint8_t forceBinding_ = 1;
  RoofFanUserData stored_;
};

// Kinds of discharge and purpose of a row as the table holds them turned
// into the chosen row's order, and back.
void ExchangeRoofFanCodes(CDtaRoofVent* row);
// A row's sizes, names, codes and mass in the record; binding point 1
// when it has none, or when `forceBinding` and the row has no inlet piece.
void ApplyRoofFanRow(ElementParams* record, const CDtaRoofVent& row,
                     bool forceBinding);
// The common fan row of the dialogs from a roof row: its bytes 0..131 and
// 148..418 (D1, D2, d, price and the picture as the tail).
CDtaComVent CommonRowOf(const CDtaRoofVent& row);
// The roof fan table; false (no host call) without a table.
bool OpenRoofFanCatalogue(int type, int* source, int* relation);

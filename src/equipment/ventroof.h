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
struct __attribute__((packed)) CDtaRoofVent {
  char MK_VENT[40];   // 0: fan model
  float Vbros;        // 40: discharge: 0 sideways, 1 upwards
  float kNazn;        // 44: purpose code
  float Mat;          // 48
  float N_Vent;       // 52: fan number
  float N_lop;        // 56
  float t0;           // 60
  char MK_Motor[40];  // 64: motor model
  float P;            // 104: motor power, kW
  float n;            // 108: speed, rpm
  float Min_Work;     // 112
  float Max_Work;     // 116
  float Min_Pres;     // 120
  float Max_Pres;     // 124
  float m;            // 128: mass, kg
  float H;            // 132: inlet to the top of the hood, mm
  float H2;           // 136: height of the hood
  float H1;           // 140: inlet piece, end 1 to the casing base
  float D;            // 144: casing width at the bottom of the hood
  float D1;           // 148: width at the top
  float D2;           // 152: width of the casing base (D below 0.1)
  float d;            // 156: inlet diameter
  float price;        // 160
  char JPG[255];      // 164: characteristic picture
  // All zero, the two codes -1.
  CDtaRoofVent();
  // The columns as the table holds them.
  static constexpr CatalogueField kFields[] = {
      {"MK_VENT", 'c', 40}, {"kNazn", 'f', 0},     {"Vbros", 'f', 0},
      {"Mat", 'f', 0},      {"N_Vent", 'f', 0},    {"N_lop", 'f', 0},
      {"t0", 'f', 0},       {"MK_Motor", 'c', 40}, {"P", 'f', 0},
      {"n", 'f', 0},        {"Min_Work", 'f', 0},  {"Max_Work", 'f', 0},
      {"Min_Pres", 'f', 0}, {"Max_Pres", 'f', 0},  {"m", 'f', 0},
      {"H", 'f', 0},        {"H2", 'f', 0},        {"H1", 'f', 0},
      {"D", 'f', 0},        {"D1", 'f', 0},        {"D2", 'f', 0},
      {"d", 'f', 0},        {"price", 'f', 0},     {"JPG", 'c', 255}};
  static constexpr const char* kColumns = "";
};

static_assert(CatalogueLayoutIs<CDtaRoofVent>(
    419, {CATALOGUE_MEMBER(CDtaRoofVent, MK_VENT),
          CATALOGUE_MEMBER(CDtaRoofVent, Vbros),
          CATALOGUE_MEMBER(CDtaRoofVent, kNazn),
          CATALOGUE_MEMBER(CDtaRoofVent, Mat),
          CATALOGUE_MEMBER(CDtaRoofVent, N_Vent),
          CATALOGUE_MEMBER(CDtaRoofVent, N_lop),
          CATALOGUE_MEMBER(CDtaRoofVent, t0),
          CATALOGUE_MEMBER(CDtaRoofVent, MK_Motor),
          CATALOGUE_MEMBER(CDtaRoofVent, P),
          CATALOGUE_MEMBER(CDtaRoofVent, n),
          CATALOGUE_MEMBER(CDtaRoofVent, Min_Work),
          CATALOGUE_MEMBER(CDtaRoofVent, Max_Work),
          CATALOGUE_MEMBER(CDtaRoofVent, Min_Pres),
          CATALOGUE_MEMBER(CDtaRoofVent, Max_Pres),
          CATALOGUE_MEMBER(CDtaRoofVent, m),
          CATALOGUE_MEMBER(CDtaRoofVent, H),
          CATALOGUE_MEMBER(CDtaRoofVent, H2),
          CATALOGUE_MEMBER(CDtaRoofVent, H1),
          CATALOGUE_MEMBER(CDtaRoofVent, D),
          CATALOGUE_MEMBER(CDtaRoofVent, D1),
          CATALOGUE_MEMBER(CDtaRoofVent, D2),
          CATALOGUE_MEMBER(CDtaRoofVent, d),
          CATALOGUE_MEMBER(CDtaRoofVent, price),
          CATALOGUE_MEMBER(CDtaRoofVent, JPG)}));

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

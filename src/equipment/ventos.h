// CVentOs: the axial fan (element type 23).  Chosen from the axial fan
// table by its dialog, placed by one point in a plan or in one of four
// views of a vertical section, drawn as a casing with the fan symbol (and
// its support), stored with the chosen row in its data block, fitted with
// a round flexible insert at each port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue.h"
#include "element.h"
#include "fanblock.h"
#include "fanrows.h"

// The axial fan table row (type 23), 451 bytes: the head every fan row
// shares, the isolators and the length, then the shared tail (D, L, B,
// price and the characteristic picture).
struct __attribute__((packed)) CDtaOsVent {
  char MK_VENT[40];    // 0: fan model
  float kIsp;          // 40: design code (-1: no row chosen)
  float kNazn;         // 44: purpose code (-1: no row chosen)
  float Mat;           // 48
  float N_Vent;        // 52: fan number
  float N_lop;         // 56
  float t0;            // 60
  char MK_Motor[40];   // 64: motor
  float P;             // 104: motor power, kW
  float n;             // 108: speed, rpm
  float Min_Work;      // 112
  float Max_Work;      // 116
  float Min_Pres;      // 120
  float Max_Pres;      // 124
  float m;             // 128: mass without motor, kg
  char tip_vizol[40];  // 132: vibration isolator
  float kol_vizol;     // 172: number of isolators
  float H;             // 176: casing length along the axis
  float D;             // 180: casing and port diameter
  float L;             // 184: base to the top of the casing
  float B;             // 188: width of the support base
  float price;         // 192
  char JPG[255];       // 196
  // All zero, design and purpose -1.
  CDtaOsVent();
  static constexpr CatalogueField kFields[] = {
      {"MK_VENT", 'c', 40},   {"kIsp", 'f', 0},      {"kNazn", 'f', 0},
      {"Mat", 'f', 0},        {"N_Vent", 'f', 0},    {"N_lop", 'f', 0},
      {"t0", 'f', 0},         {"MK_Motor", 'c', 40}, {"P", 'f', 0},
      {"n", 'f', 0},          {"Min_Work", 'f', 0},  {"Max_Work", 'f', 0},
      {"Min_Pres", 'f', 0},   {"Max_Pres", 'f', 0},  {"m", 'f', 0},
      {"tip_vizol", 'c', 40}, {"kol_vizol", 'f', 0}, {"H", 'f', 0},
      {"D", 'f', 0},          {"L", 'f', 0},         {"B", 'f', 0},
      {"price", 'f', 0},      {"JPG", 'c', 255}};
  static constexpr const char* kColumns = "";
};

// The common fan row of a full axial row (its bytes 0..131 and 180..450)
// and back (the isolator part left as the row had it).
CDtaComVent CommonRowOf(const CDtaOsVent& row);
void TakeCommonRow(const CDtaComVent& common, CDtaOsVent* row);

// The stored block: the head, the duty point, the chosen row.
using AxialFanUserData = FanUserData<CDtaOsVent>;

static_assert(
    CatalogueLayoutIs<CDtaOsVent>(451, {CATALOGUE_MEMBER(CDtaOsVent, MK_VENT),
                                        CATALOGUE_MEMBER(CDtaOsVent, kIsp),
                                        CATALOGUE_MEMBER(CDtaOsVent, kNazn),
                                        CATALOGUE_MEMBER(CDtaOsVent, Mat),
                                        CATALOGUE_MEMBER(CDtaOsVent, N_Vent),
                                        CATALOGUE_MEMBER(CDtaOsVent, N_lop),
                                        CATALOGUE_MEMBER(CDtaOsVent, t0),
                                        CATALOGUE_MEMBER(CDtaOsVent, MK_Motor),
                                        CATALOGUE_MEMBER(CDtaOsVent, P),
                                        CATALOGUE_MEMBER(CDtaOsVent, n),
                                        CATALOGUE_MEMBER(CDtaOsVent, Min_Work),
                                        CATALOGUE_MEMBER(CDtaOsVent, Max_Work),
                                        CATALOGUE_MEMBER(CDtaOsVent, Min_Pres),
                                        CATALOGUE_MEMBER(CDtaOsVent, Max_Pres),
                                        CATALOGUE_MEMBER(CDtaOsVent, m),
                                        CATALOGUE_MEMBER(CDtaOsVent, tip_vizol),
                                        CATALOGUE_MEMBER(CDtaOsVent, kol_vizol),
                                        CATALOGUE_MEMBER(CDtaOsVent, H),
                                        CATALOGUE_MEMBER(CDtaOsVent, D),
                                        CATALOGUE_MEMBER(CDtaOsVent, L),
                                        CATALOGUE_MEMBER(CDtaOsVent, B),
                                        CATALOGUE_MEMBER(CDtaOsVent, price),
                                        CATALOGUE_MEMBER(CDtaOsVent, JPG)}));
static_assert(sizeof(AxialFanUserData) == 543);
static_assert(offsetof(AxialFanUserData, flow) == 84);
static_assert(offsetof(AxialFanUserData, pressure) == 88);
static_assert(offsetof(AxialFanUserData, row) == 92);

class CVentOs : public CElement {
 public:
  CVentOs();

  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  void PlaceAccessories() override;
  int FindCatalogueRecord(int) override { return 1; }
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest) override { return true; }
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams*) override {}
  void KeepObjectData(HostRef object) override;
  bool LoadEquipmentParams(ElementParams* record) override;
  void SpecificationText(ElementParams record, std::string* name,
                         std::string* mark, bool oneLine,
                         bool grouped) override;
  int RegenerateFromObject(HostRef) override { return 0; }
  HostRef BuildPreview(ElementParams record) override;
  bool RebuildObject(HostRef old, ElementParams* record, bool keep,
                     int number) override;
  bool CommitPlacement(CursorPreview* preview) override;
  void SetBindingByCommand(int command) override;
  bool SnapToEnd(double x, double y, bool fit) override;

  // Height of the support base above the floor, mm.
  double GetMountingHeight();

  CDtaOsVent& Row() { return row_; }
  const AxialFanUserData& Stored() const { return stored_; }

  // The ends in the element's frame, then the view's turns.
  void CalcEnds();
  void CalcGeometry();

 private:
  void DrawFaceView();
  void DrawSideView(bool legs);
  bool InsertReaches(const ParamTest& end, double* length);
  void LeaveEnd();
  void DrawSymbol(const EndParams& p1, const EndParams& p2, double x3,
                  double y3);

  CDtaOsVent row_;
  int16_t end3Sign_ = 1;
  AxialFanUserData stored_;
  // Where the fan stood before it took an end: it goes back there when the
  // cursor leaves the end.
  bool onEnd_ = false;
  double freeZ_ = 0, freeAngle_ = 0;
};

// The record's fan data from a row: ports of diameter D, lengths H, L, B,
// variant = fan number x 100, model, motor and mass.
void ApplyAxialFanRow(ElementParams* record, const CDtaOsVent& row);

// Opens the axial fan table of a type; false (no host call) without a
// table file.
bool OpenAxialFanCatalogue(int type, int* source, int* relation);

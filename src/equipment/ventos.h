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
#define CDtaOsVent_FIELDS(X)                                                   \
  X(CatalogueText<40>, MK_VENT, "MK_VENT") /* 0: fan model */                  \
  X(float, kIsp, "kIsp")     /* 40: design code (-1: no row chosen) */         \
  X(float, kNazn, "kNazn")   /* 44: purpose code (-1: no row chosen) */        \
  X(float, Mat, "Mat")       /* 48 */                                          \
  X(float, N_Vent, "N_Vent") /* 52: fan number */                              \
  X(float, N_lop, "N_lop")   /* 56 */                                          \
  X(float, t0, "t0")         /* 60 */                                          \
  X(CatalogueText<40>, MK_Motor, "MK_Motor") /* 64: motor */                   \
  X(float, P, "P")                           /* 104: motor power, kW */        \
  X(float, n, "n")                           /* 108: speed, rpm */             \
  X(float, Min_Work, "Min_Work")             /* 112 */                         \
  X(float, Max_Work, "Max_Work")             /* 116 */                         \
  X(float, Min_Pres, "Min_Pres")             /* 120 */                         \
  X(float, Max_Pres, "Max_Pres")             /* 124 */                         \
  X(float, m, "m")                           /* 128: mass without motor, kg */ \
  X(CatalogueText<40>, tip_vizol, "tip_vizol") /* 132: vibration isolator */   \
  X(float, kol_vizol, "kol_vizol")             /* 172: number of isolators */  \
  X(float, H, "H")                  /* 176: casing length along the axis */    \
  X(float, D, "D")                  /* 180: casing and port diameter */        \
  X(float, L, "L")                  /* 184: base to the top of the casing */   \
  X(float, B, "B")                  /* 188: width of the support base */       \
  X(float, price, "price")          /* 192 */                                  \
  X(CatalogueText<255>, JPG, "JPG") /* 196 */
struct __attribute__((packed)) CDtaOsVent {
  CATALOGUE_ROW(CDtaOsVent_FIELDS, "")
  // All zero, design and purpose -1.
  CDtaOsVent();
};

// The common fan row of a full axial row (its bytes 0..131 and 180..450)
// and back (the isolator part left as the row had it).
CDtaComVent CommonRowOf(const CDtaOsVent& row);
void TakeCommonRow(const CDtaComVent& common, CDtaOsVent* row);

// The stored block: the head, the duty point, the chosen row.
using AxialFanUserData = FanUserData<CDtaOsVent>;

static_assert(CatalogueRowIs<CDtaOsVent>(451));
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

// Duct fans: the rectangular duct fan CVentCnl (element type 25) and the
// round duct fan CVentCnl2 (type 26), built into a duct run.  Their common
// base CVentCnlX orients the axis (horizontal, vertical or at 45 degrees),
// joins a free duct end or breaks a straight duct, commits, rebuilds from
// the stored points, draws and sketches; the fire dampers derive CVentCnl2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue.h"
#include "element.h"
#include "fanblock.h"
#include "fanrows.h"

// The round duct fan table row (type 26), 427 bytes.  Cleared: all zero,
// kNazn, Set and Orient -1.
#define CDtaCnlVent_FIELDS(X)                                                \
  X(CatalogueText<40>, MK_VENT, "MK_VENT") /* 0: fan model */                \
  X(float, kNazn, "kNazn")                 /* 40: purpose code */            \
  X(float, Set, "Set") /* 44: mounting surface: below 0.1 duct, else wall */ \
  X(float, Orient, "Orient")                 /* 48: not used */              \
  X(float, Mat, "Mat")                       /* 52 */                        \
  X(float, N_Vent, "N_Vent")                 /* 56: fan number */            \
  X(float, N_lop, "N_lop")                   /* 60 */                        \
  X(float, t0, "t0")                         /* 64 */                        \
  X(CatalogueText<40>, MK_Motor, "MK_Motor") /* 68: motor model */           \
  X(float, P, "P")                           /* 108: motor power, kW */      \
  X(float, n, "n")                           /* 112: speed, rpm */           \
  X(float, Min_Work, "Min_Work")             /* 116 */                       \
  X(float, Max_Work, "Max_Work")             /* 120 */                       \
  X(float, Min_Pres, "Min_Pres")             /* 124 */                       \
  X(float, Max_Pres, "Max_Pres")             /* 128 */                       \
  X(float, m, "m")                           /* 132: mass, kg */             \
  X(float, L, "L")                           /* 136: end 1 to end 2, mm */   \
  X(float, L1, "L1")                         /* 140: nozzle at end 1 */      \
  X(float, L2, "L2") /* 144: cone from that nozzle to the casing */          \
  X(float, L3, "L3") /* 148: cone from the casing to the nozzle at end 2 */  \
  X(float, L4, "L4") /* 152: nozzle at end 2 */                              \
  X(float, d, "d")   /* 156: connection diameter */                          \
  X(float, D, "D")   /* 160: casing diameter */                              \
  X(float, A, "A")   /* 164: outer flange size */                            \
  X(float, price, "price")          /* 168 */                                \
  X(CatalogueText<255>, JPG, "JPG") /* 172: characteristic picture */
struct __attribute__((packed)) CDtaCnlVent {
  CATALOGUE_ROW(CDtaCnlVent_FIELDS, "")
  CDtaCnlVent();
};

static_assert(CatalogueRowIs<CDtaCnlVent>(427));

// The stored blocks: the head, the duty point, the chosen row.
using RectDuctFanUserData = FanUserData<CDtaComVent>;
using RoundDuctFanUserData = FanUserData<CDtaCnlVent>;
static_assert(sizeof(RectDuctFanUserData) == 495);
static_assert(sizeof(RoundDuctFanUserData) == 519);
static_assert(offsetof(RoundDuctFanUserData, row) == 92);

class CVentCnlX : public CElement {
 public:
  CVentCnlX();

  int Draw(int view) override;
  bool BreakDuctAt(double x, double y) override;
  void PlaceAccessories() override {}
  int FindCatalogueRecord(int) override { return 1; }
  int OnOrientationChanged(int command) override;
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToEnd(double x, double y, bool fit) override;
  void CalcAreaMass(ElementParams*) override {}
  int FitToNeighbor(ParamTest end) override;
  void KeepObjectData(HostRef object) override;
  int RegenerateFromObject(HostRef) override { return 0; }
  bool RebuildObject(HostRef old, ElementParams* record, bool keep,
                     int number) override;
  bool CommitPlacement(CursorPreview* preview) override;

  // The three drawings (binding variants 0, 1 and 2), the ends and marker
  // points in the element's frame, and their turn by the orientation.
  virtual void DrawSideView() = 0;
  virtual void DrawAxialView() = 0;
  virtual void DrawObliqueView() = 0;
  virtual void CalcGeometry() = 0;
  virtual void ApplyOrientation();

  // The fan's height above its floor, mm.
  double GetMountingHeight();
  // The dialogs' preview of the fan: side view with its end numbers, or
  // the view along the axis and the side view laid beside it.
  HostRef DrawSketch(double width, double height);
  // A new fan in a vertical section starts at angle 0 (once).
  void InitSectionAngle();
  // After a successful parameters dialog.
  void ClearSavedElevation() { elevationSaved_ = 0; }
  // The flow arrow along the axis from (x, y), at most 0.7 of `length`.
  void DrawFlowTriangle(double x, double y, double length);

  bool Mirrored() const { return mirror_ != 0; }

 protected:
  // The context menu of a duct fan; `canTurn` offers "Повернуть" for a
  // section that is not square.
  void PrepareDuctFanMenu(bool ductsOfKind, bool canTurn);
  // Whether the record's sizes can be drawn.
  bool Drawable() const;

  uint8_t mirror_ = 0;
  uint8_t sectionAngleSet_ = 0;
  uint8_t elevationSaved_ = 0;
  double savedElevation_ = -1.0;
};

class CVentCnl : public CVentCnlX {
 public:
  CVentCnl();

  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  void PrepareRequest() override;
  void SpecificationText(ElementParams record, std::string* name,
                         std::string* mark, bool oneLine,
                         bool grouped) override;

  void DrawSideView() override;
  void DrawAxialView() override;
  void DrawObliqueView() override;
  void CalcGeometry() override;

  CDtaComVent& Row() { return row_; }
  const RectDuctFanUserData& Stored() const { return stored_; }

 private:
  CDtaComVent row_;
  RectDuctFanUserData stored_;
};

class CVentCnl2 : public CVentCnlX {
 public:
  CVentCnl2();

  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool BreakDuctAt(double x, double y) override;
  void PrepareRequest() override;
  void SpecificationText(ElementParams record, std::string* name,
                         std::string* mark, bool oneLine,
                         bool grouped) override;

  void DrawSideView() override;
  void DrawAxialView() override;
  void DrawObliqueView() override;
  void CalcGeometry() override;

  CDtaCnlVent& Row() { return row_; }
  const RoundDuctFanUserData& Stored() const { return stored_; }

 protected:
  CDtaCnlVent row_;
  RoundDuctFanUserData stored_;
};

// A row's sizes, model, motor, mass and variant in the record.
void ApplyRectDuctFanRow(ElementParams* record, const CDtaComVent& row);
void ApplyRoundDuctFanRow(ElementParams* record, const CDtaCnlVent& row);

// The dialogs' preview sketches, scaled to a casing of 600; 0 for a row
// without usable sizes.
HostRef DrawRectDuctFanSketch(CVentCnl* fan, ElementParams record,
                              CDtaComVent row);
HostRef DrawRoundDuctFanSketch(CVentCnl2* fan, ElementParams record,
                               CDtaCnlVent row);

// The specification's name and mark of a duct or roof fan: `kind` 1
// rectangular, 0 round, -1 no section words.
void BuildFanSpecText(std::string* name, std::string* mark, bool oneLine,
                      bool grouped, int title, int kind,
                      const std::string& model, const std::string& motor,
                      float P, float n);

// The duct fan tables of a type; false (no host call) without a table.
bool OpenRectDuctFanCatalogue(int type, int* source, int* relation);
bool OpenRoundDuctFanCatalogue(int type, int* source, int* relation);
// The common row of the dialogs from a round table row: Set as the design
// code, kNazn as the purpose, d, D, A, price and the picture as the tail.
void ConvertRoundDuctFanRow(CDtaComVent* out, const CDtaCnlVent& in);

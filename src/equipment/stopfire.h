// The fire dampers: rectangular (type 27) and round (type 28).  What they
// are chosen from and how they are kept: the catalogue rows, the record of
// the chosen damper, its stored block, the record's place in the element's
// values, and the names of drives and installation kinds.  The element
// classes build on the round duct fan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"
#include "elemdata.h"
#include "elemparams.h"
#include "ventcnl.h"

// One fire damper as chosen from the catalogue, 495 bytes, stored whole in
// the element's data block.
struct __attribute__((packed)) CRecordSFX {
  char MK_STOP[40];   // 0: type-size mark
  float nIsp;         // 40: purpose code, -1 while none is chosen
  float nSet;         // 44: installation: 0 any, 1 horizontal, 2 vertical
  float nFire025;     // 48: > 0.1: the 0.25 h fire limit is offered
  float nFire05;      // 52: 0.5 h
  float nFire1;       // 56: 1 h
  float nFire2;       // 60: 2 h
  char To[40];        // 64: response temperature
  float Mat;          // 104: housing material code
  float nMotor;       // 108: drive index 0..4
  char MK_Motor[80];  // 112: drive mark
  float Min_Work;     // 192: lowest air flow, m3/h
  float Max_Work;     // 196: highest air flow, m3/h
  float Min_Less;     // 200: carried only
  float Max_Less;     // 204: carried only
  float m;            // 208: mass, kg
  float size1;        // 212: round: diameter; rectangular: side A
  float size2;        // 216: round: 0; rectangular: side B
  float A;            // 220: housing width, mm
  float B;            // 224: housing height, mm
  float L;            // 228: length, mm
  float L1;           // 232: embedding depth, mm
  float price;        // 236
  char JPG[255];      // 240: characteristic picture
  // All zero, nIsp -1.
  CRecordSFX();
};
static_assert(sizeof(CRecordSFX) == 495);
static_assert(offsetof(CRecordSFX, size1) == 212);
static_assert(offsetof(CRecordSFX, JPG) == 240);

// The housing material column is declared by its own (Windows-1251) name.
#define FIRE_MATERIAL_FIELD "\xcc\xe0\xf2"

// The head both fire damper rows share, 212 bytes (the record's head).
#define FIRE_ROW_HEAD_FIELDS(X)                        \
  X(CatalogueText<40>, MK_STOP, "MK_STOP")   /* 0 */   \
  X(float, nIsp, "nIsp")                     /* 40 */  \
  X(float, nSet, "nSet")                     /* 44 */  \
  X(float, nFire025, "nFire025")             /* 48 */  \
  X(float, nFire05, "nFire05")               /* 52 */  \
  X(float, nFire1, "nFire1")                 /* 56 */  \
  X(float, nFire2, "nFire2")                 /* 60 */  \
  X(CatalogueText<40>, To, "To")             /* 64 */  \
  X(float, Mat, FIRE_MATERIAL_FIELD)         /* 104 */ \
  X(float, nMotor, "nMotor")                 /* 108 */ \
  X(CatalogueText<80>, MK_Motor, "MK_Motor") /* 112 */ \
  X(float, Min_Work, "Min_Work")             /* 192 */ \
  X(float, Max_Work, "Max_Work")             /* 196 */ \
  X(float, Min_Less, "Min_Less")             /* 200 */ \
  X(float, Max_Less, "Max_Less")             /* 204 */ \
  X(float, m, "m")                           /* 208 */

// The rectangular fire damper row (type 27), 487 bytes.
#define CStopFireRectRow_FIELDS(X)            \
  FIRE_ROW_HEAD_FIELDS(X)                     \
  X(float, A, "A")                  /* 212 */ \
  X(float, B, "B")                  /* 216 */ \
  X(float, L, "L")                  /* 220 */ \
  X(float, L1, "L1")                /* 224 */ \
  X(float, price, "price")          /* 228 */ \
  X(CatalogueText<255>, JPG, "JPG") /* 232 */
struct __attribute__((packed)) CStopFireRectRow {
  CATALOGUE_ROW(CStopFireRectRow_FIELDS, "")
};
static_assert(CatalogueRowIs<CStopFireRectRow>(487));

// The round fire damper row (type 28), 491 bytes.
#define CStopFireCirRow_FIELDS(X)                             \
  FIRE_ROW_HEAD_FIELDS(X)                                     \
  X(float, A, "A")                  /* 212: housing width */  \
  X(float, B, "B")                  /* 216: housing height */ \
  X(float, D, "D")                  /* 220: diameter */       \
  X(float, L, "L")                  /* 224 */                 \
  X(float, L1, "L1")                /* 228 */                 \
  X(float, price, "price")          /* 232 */                 \
  X(CatalogueText<255>, JPG, "JPG") /* 236 */
struct __attribute__((packed)) CStopFireCirRow {
  CATALOGUE_ROW(CStopFireCirRow_FIELDS, "")
};
static_assert(CatalogueRowIs<CStopFireCirRow>(491));

// The stored block of a fire damper, 595 bytes.
struct __attribute__((packed)) FireDamperUserData {
  ElementDataHeader head;  // 0
  int32_t fireLimit;       // 84: fire-limit index 0..3, -1 none
  int32_t flow;            // 88: working air flow, m3/h
  float loss;              // 92: pressure loss at the working point, Pa
  int32_t position;        // 96: working position of the characteristic
  CRecordSFX record;       // 100
  FireDamperUserData();
};
static_assert(sizeof(FireDamperUserData) == 595);
static_assert(offsetof(FireDamperUserData, record) == 100);

// A table row as a record: the head as it is, the sizes by the section
// kind, texts bounded.
CRecordSFX FireDamperRecordOf(const CStopFireRectRow& row);
CRecordSFX FireDamperRecordOf(const CStopFireCirRow& row);

// The table of a fire damper type (27 rectangular, 28 round) as records, in
// table order; false without a table file.
bool ReadFireDamperCatalogue(int type, std::vector<CRecordSFX>* rows);

// The record-dependent values of the element from a chosen damper.
void SetFireDamperParams(ElementParams* record, const CRecordSFX* damper);

// The block's values from the element's record: the fire-limit index and
// the air flow rounded to the nearest integer (halves away from zero, so
// that "none" (-1) stays -1), the loss as it is, the position value from
// its 16 bits.  And back.
void PackFireDamperValues(const ElementParams& record,
                          FireDamperUserData* block);
void UnpackFireDamperValues(const FireDamperUserData& block,
                            ElementParams* record);
// The nearest integer, halves away from zero; 0 for what is no number.
int32_t RoundHalfAway(double v);

// Names of the dialogs' options and their indexes.
std::string GetDriveName(int index);
int GetDriveIndex(const std::string& name);
std::string GetInstallationName(int index);
// "0.25" 0, "0.5" 1, "1" 2, "2" 3, anything else -1.
int GetFireLimitIndex(const std::string& text);
// The text of a fire-limit index; "" for an index out of 0..3.
const char* FireLimitText(int index);
// Whether the record offers the fire limit of an index (its flag > 0.1).
bool OffersFireLimit(const CRecordSFX& record, int index);

// Whether a direction angle (degrees, any turn) suits an installation kind
// (0 any: the four axis directions, 1 horizontal: 0 or 180, 2 vertical: 90
// or 270; 0.1 degree either way); other kinds take any angle.
bool FireDamperAngleFits(int installation, double angle);
// Whether a damper of an installation kind joins a neighbour end of a
// direction code and angle, in a plan (`section` false) or a vertical
// section.
bool FireDamperEndFits(int installation, int dirCode, double angle,
                       bool section);

// The fire damper element: a round duct fan in its placement, joining and
// rebuilding, with the damper's record, block, drawings, installation rules
// and menu.  CStopFire (type 27) and CStopFire2 (type 28) only set their
// type.
class CStopFireX : public CVentCnl2 {
 public:
  CStopFireX();

  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool SnapToDuct(double x, double y) override;
  void PrepareRequest() override;
  int FitToNeighbor(ParamTest end) override;

  void DrawSideView() override;
  void DrawAxialView() override;
  void DrawObliqueView() override;
  void CalcGeometry() override;

  // The dialogs' preview of a damper of `type` with the given values,
  // scaled to a section of 400; 0 when the values have no section or
  // length.
  static HostRef BuildPreviewGroup(ElementParams record, int type);

  CRecordSFX& Record() { return record_; }
  const FireDamperUserData& Block() const { return block_; }
  // After the parameters dialog: the block's fire-limit index from the
  // element's values.
  void RefreshFireLimit();

 protected:
  // The installation kind of the record, rounded.
  int Installation() const;
  bool Round() const { return params_.end[0].B < 0.1; }

  CRecordSFX record_;
  FireDamperUserData block_;
};

class CStopFire : public CStopFireX {
 public:
  CStopFire();
};

class CStopFire2 : public CStopFireX {
 public:
  CStopFire2();
};

// The silencers: rectangular (type 29) and round (type 30).  A silencer is
// a piece of fixed length placed like a straight duct, breaking the duct it
// is inserted into or joined to a free end of its section kind.  Its
// connection section is end 1 and end 2; its wider active part (the
// housing) is kept in end 3, with its own length.  The construction code
// (purpose x 1000 + design x 100 + variant) says whether the active part
// lies on the duct axis (coaxial: variant 0 or 20) or to one side (offset:
// 1 or 21).
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue.h"
#include "constduct.h"

// One silencer as chosen from the catalogue, 355 bytes, stored whole in the
// element's data block.
struct __attribute__((packed)) CSHSoundStopCom {
  char MK[40];     // 0: type-size mark
  int32_t IspNaz;  // 40: purpose code, -1 in a new record
  int32_t IspKon;  // 44: design index 0..3, -1 in a new record
  int32_t Isp;     // 48: variant: round 0 coaxial, 1 offset, 2 either
  int32_t IdMt;    // 52: housing material code of the materials file
  float M;         // 56: mass, kg
  float Qmin;      // 60: lowest air flow, m3/h
  float Qmax;      // 64: highest air flow, m3/h
  float dL;        // 68: length L, mm
  float dL2;       // 72: active part length L1, mm
  float s;         // 76: connection width A (round: diameter d)
  float h;         // 80: connection height B (round: 0)
  float s3;        // 84: active part width A (round: diameter D)
  float h3;        // 88: active part height B (round: 0)
  float dAr;       // 92: free-section area, m2
  float p;         // 96: catalogue value "p"
  char JPG[255];   // 100: characteristic picture
  // All zero, purpose and design -1.
  CSHSoundStopCom();
};
static_assert(sizeof(CSHSoundStopCom) == 355);
static_assert(offsetof(CSHSoundStopCom, dAr) == 92);
static_assert(offsetof(CSHSoundStopCom, JPG) == 100);

// The rectangular silencer table row (type 29), 351 bytes.  The two
// "Qmin" columns are the lowest and the highest flow, in this order.
#define CSHSoundStopRect_FIELDS(X)                                          \
  X(CatalogueText<40>, MK, "MK")        /* 0 */                             \
  X(CatalogueText<4>, IspNaz, "IspNaz") /* 40: purpose, a number as text */ \
  X(CatalogueText<4>, IspKon, "IspKon") /* 44: design */                    \
  X(CatalogueText<4>, IdMt, "IdMt")     /* 48: material code */             \
  X(float, M, "M")                      /* 52 */                            \
  X(float, Qmin, "Qmin")                /* 56 */                            \
  X(float, Qmax, "Qmin")                /* 60 */                            \
  X(float, dL, "dL")                    /* 64 */                            \
  X(float, dL2, "dL2")                  /* 68 */                            \
  X(float, s, "s")                      /* 72 */                            \
  X(float, h, "h")                      /* 76 */                            \
  X(float, s3, "s3")                    /* 80 */                            \
  X(float, h3, "h3")                    /* 84 */                            \
  X(float, dAr, "dAr")                  /* 88 */                            \
  X(float, p, "p")                      /* 92 */                            \
  X(CatalogueText<255>, JPG, "JPG")     /* 96 */
struct __attribute__((packed)) CSHSoundStopRect {
  CATALOGUE_ROW(CSHSoundStopRect_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHSoundStopRect>(351));

// The round silencer table row (type 30), 347 bytes.
#define CSHSoundStopCir_FIELDS(X)                                      \
  X(CatalogueText<40>, MK, "MK")        /* 0 */                        \
  X(CatalogueText<4>, IspNaz, "IspNaz") /* 40 */                       \
  X(CatalogueText<4>, IspKon, "IspKon") /* 44 */                       \
  X(CatalogueText<4>, Isp, "Isp")       /* 48: variant */              \
  X(CatalogueText<4>, IdMt, "IdMt")     /* 52 */                       \
  X(float, M, "M")                      /* 56 */                       \
  X(float, Qmin, "Qmin")                /* 60 */                       \
  X(float, Qmax, "Qmin")                /* 64 */                       \
  X(float, dL, "dL")                    /* 68 */                       \
  X(float, dL2, "dL2")                  /* 72 */                       \
  X(float, s, "s")                      /* 76: connection diameter */  \
  X(float, s3, "s3")                    /* 80: active part diameter */ \
  X(float, dAr, "dAr")                  /* 84 */                       \
  X(float, p, "p")                      /* 88 */                       \
  X(CatalogueText<255>, JPG, "JPG")     /* 92 */
struct __attribute__((packed)) CSHSoundStopCir {
  CATALOGUE_ROW(CSHSoundStopCir_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHSoundStopCir>(347));

// The stored block of a silencer, 460 bytes.
struct __attribute__((packed)) SilencerUserData {
  ElementDataHeader head;  // 0
  CSHSoundStopCom record;  // 84
  double flow;             // 439: working air flow, m3/h (-1: not given)
  int32_t speed;           // 447: air speed in the free section (-1)
  uint8_t zero[9];         // 451
  SilencerUserData();
};
static_assert(sizeof(SilencerUserData) == 460);
static_assert(offsetof(SilencerUserData, record) == 84);
static_assert(offsetof(SilencerUserData, flow) == 439);
static_assert(offsetof(SilencerUserData, speed) == 447);

// A table row as a record (texts bounded, numbers of the text columns
// read as integers).  A round row whose active part is no wider than its
// connection is coaxial whatever its variant column says.
CSHSoundStopCom SilencerRecordOf(const CSHSoundStopRect& row);
CSHSoundStopCom SilencerRecordOf(const CSHSoundStopCir& row);

// Splits a construction code: purpose = code / 1000, design = the
// hundreds, variant = the rest below 100.  Returns the variant.
int SplitCodeDigits(int16_t code, int* purpose, int* design, int* variant);
// The construction code of the three parts into the record's variant code.
void ComposeSilencerCode(ElementParams* record, int16_t purpose, int16_t design,
                         int16_t variant);
// Whether a variant is an offset one (1 or 21).
bool IsOffsetVariant(int variant);
// The record's silencer values from a catalogue record, the working air
// flow and the speed (each only when given, not -1).
void SetSilencerParams(ElementParams* record, const CSHSoundStopCom* silencer,
                       double flow, int speed);
// The reverse: the catalogue record, flow and speed from a record.
void GetSilencerRecord(CSHSoundStopCom* silencer, double* flow, int* speed,
                       const ElementParams* record);
// Which view options apply to a record (each flag false first); clears
// what does not apply (the in-duct view kind, the side, the rotation).
void GetSilencerOptions(ElementParams* record, bool* canRotate,
                        bool* canChangeDirection, bool* canChangeAxis);

class CSoundStop : public CConstRect {
 public:
  CSoundStop();

  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool BreakDuctAt(double x, double y) override;
  int FindCatalogueRecord(int) override { return -1; }
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest end) override;
  bool SnapToEnd(double x, double y, bool fit) override;
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override { record->ratio = 0.1f; }
  int RegenerateFromObject(HostRef) override { return 0; }
  bool End3Matches(ElementParams* target) override;
  bool CommitPlacement(CursorPreview* preview) override;
  void Rotate() override;

  // The dialog's preview sketch on this (temporary) silencer; 0 when the
  // record has no section.
  HostRef DrawPreviewSketch(ElementParams* record, int type);

  // The ends in the element's frame, then the view's turns.
  void CalcEnds();

  CSHSoundStopCom& Record() { return stored_.record; }
  const SilencerUserData& Stored() const { return stored_; }
  int Variant() const { return variant_; }

 protected:
  void DrawSideView();
  void DrawAxialView();
  void DrawObliqueView();
  // The variant part of the construction code, split once.
  int SplitVariant();

  int32_t variant_ = -1;
  SilencerUserData stored_;
};

class CSoundStop2 : public CSoundStop {
 public:
  CSoundStop2();
  bool AcceptsEnd(ParamTest end) override;
  HostRef BuildPreview(ElementParams) override { return 0; }
};

// Opens the silencer table of a type (29 rectangular, 30 round) and reads
// its usable rows as records, in table order; false without a table file.
bool ReadSilencerCatalogue(int type, std::vector<CSHSoundStopCom>* rows);

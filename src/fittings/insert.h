// The flexible inserts: rectangular (type 16) and round (type 17).  Short
// flexible duct pieces chosen by the fan number and the section; they join
// only to fans, which attach one to each of their ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "catalogue.h"
#include "constduct.h"

// Rectangular insert table (type 16), 120 bytes.
#define CSHInsertRect_FIELDS(X)                                       \
  X(CatalogueText<40>, MK, "MK") /* 0: designation */                 \
  X(double, s, "s")              /* 40: side A */                     \
  X(double, h, "h")              /* 48: side B */                     \
  X(double, L, "L")              /* 56: length */                     \
  X(CatalogueText<40>, Nv, "Nv") /* 64: fan number as decimal text */ \
  X(double, m, "m")              /* 104: mass */                      \
  X(double, p, "p")              /* 112: value "p" */
struct __attribute__((packed)) CSHInsertRect {
  CATALOGUE_ROW(CSHInsertRect_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHInsertRect>(120));

// Round insert table (type 17), 77 bytes.
#define CSHInsertCir_FIELDS(X)                                        \
  X(CatalogueText<40>, MK, "MK") /* 0: designation */                 \
  X(double, s, "s")              /* 40: diameter */                   \
  X(double, L, "L")              /* 48: length */                     \
  X(CatalogueText<5>, Nv, "Nv")  /* 56: fan number as decimal text */ \
  X(double, m, "m")              /* 61: mass */                       \
  X(double, p, "p")              /* 69: value "p" */
struct __attribute__((packed)) CSHInsertCir {
  CATALOGUE_ROW(CSHInsertCir_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHInsertCir>(77));

// The insert's stored block: the head, then the insert's own data.
struct __attribute__((packed)) InsertBlock {
  ElementDataHeader head;  // 0
  char designation[40];    // 84: NUL-terminated
  int16_t fanNumber;       // 124: fan number x 100 (the variant code)
  float airFlow;           // 126: m3/h (end-3 A of the record)
  float L;                 // 130: length
};

static_assert(sizeof(InsertBlock) == 134);
static_assert(offsetof(InsertBlock, fanNumber) == 124);
static_assert(offsetof(InsertBlock, airFlow) == 126);
static_assert(offsetof(InsertBlock, L) == 130);

class CInsertRect : public CConstRect {
 public:
  CInsertRect();
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool BreakDuctAt(double x, double y) override;
  int FindCatalogueRecord(int flag) override;
  bool AcceptsEnd(ParamTest end) override;
  void CalcAreaMass(ElementParams* record) override;
  int RegenerateFromObject(HostRef object) override;
  // Attaches the insert to the fan end that the fan's record names by its
  // binding point and commits it there; the caller's type is not read.
  // False, after a warning, when the insert does not fit that end.
  using CElement::AttachTo;
  bool AttachTo(int type, ElementParams record);
  HostRef BuildPreview(ElementParams record) override;

 protected:
  InsertBlock insert_;
};

class CInsertCir : public CConstCir {
 public:
  CInsertCir();
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  int FindCatalogueRecord(int flag) override;
  bool AcceptsEnd(ParamTest end) override;
  void CalcAreaMass(ElementParams* record) override;
  int RegenerateFromObject(HostRef object) override;
  using CElement::AttachTo;
  bool AttachTo(int type, ElementParams record);
  HostRef BuildPreview(ElementParams record) override;

 protected:
  InsertBlock insert_;
};

// The length of the round flexible insert that a fan attaches at its end 1,
// found as the fan's record would place it there; 0 when the record
// declines inserts or no insert fits.  A fan that joins an end through that
// insert stands this far from the end.
double FanInletInsertLength(const ElementParams& fan);

// The fan number x 100 of a catalogue text ("3.15" and "3,15" give 315);
// empty when the text holds no number or its value does not fit 16 bits.
// Reads at most `width` bytes.
std::optional<int16_t> FanNumberOf(const char* text, size_t width);

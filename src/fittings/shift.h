// The control dampers: rectangular (type 11) and round (type 12).  A damper
// is a short straight duct of its catalogue length with a damper mark; it
// is placed like a straight duct, on a free end or into a duct it breaks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue.h"
#include "constduct.h"

// Rectangular damper table (type 11), 90 bytes.
#define CSHShiftRect_FIELDS(X)                                 \
  X(CatalogueText<40>, MK, "MK") /* 0: designation */          \
  X(double, s, "s")              /* 40: side A */              \
  X(double, h, "h")              /* 48: side B */              \
  X(double, L, "L")              /* 56: length */              \
  X(CatalogueText<10>, Pr, "Pr") /* 64: drive index as text */ \
  X(double, m, "m")              /* 74: mass */                \
  X(double, p, "p")              /* 82: value "p" */
struct __attribute__((packed)) CSHShiftRect {
  CATALOGUE_ROW(CSHShiftRect_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHShiftRect>(90));

// Round damper table (type 12), 92 bytes.
#define CSHShiftCir_FIELDS(X)                                         \
  X(CatalogueText<40>, Mk, "Mk")   /* 0: designation */               \
  X(double, s, "s")                /* 40: diameter */                 \
  X(double, L, "L")                /* 48: length */                   \
  X(CatalogueText<10>, Pr, "Pr")   /* 56: drive index as text */      \
  X(CatalogueText<10>, Con, "Con") /* 66: connection index as text */ \
  X(double, m, "m")                /* 76: mass */                     \
  X(double, p, "p")                /* 84: value "p" */
struct __attribute__((packed)) CSHShiftCir {
  CATALOGUE_ROW(CSHShiftCir_FIELDS, "")
};
static_assert(CatalogueRowIs<CSHShiftCir>(92));

// The damper's stored block: the head, then the damper's own data.
struct __attribute__((packed)) DamperBlock {
  ElementDataHeader head;  // 0
  char designation[40];    // 84: NUL-terminated
  int16_t execution;       // 124: the record's variant code
  float L;                 // 126: length
};

static_assert(sizeof(DamperBlock) == 130);
static_assert(offsetof(DamperBlock, designation) == 84);
static_assert(offsetof(DamperBlock, execution) == 124);
static_assert(offsetof(DamperBlock, L) == 126);

class CShiftRect : public CConstRect {
 public:
  CShiftRect();
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool BreakDuctAt(double x, double y) override;
  int FindCatalogueRecord(int flag) override;
  void CalcAreaMass(ElementParams* record) override;
  int RegenerateFromObject(HostRef object) override;
  HostRef BuildPreview(ElementParams record) override;

 protected:
  DamperBlock damper_;
};

class CShiftCir : public CConstCir {
 public:
  CShiftCir();
  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool BreakDuctAt(double x, double y) override;
  int FindCatalogueRecord(int flag) override;
  void CalcAreaMass(ElementParams* record) override;
  int RegenerateFromObject(HostRef object) override;
  HostRef BuildPreview(ElementParams record) override;

 protected:
  DamperBlock damper_;
};

// Services shared by the in-line elements built on the straight ducts.
//
// A designation of a stored block: the material name field cut to 39
// bytes, NUL-terminated and NUL-padded.
void StoreDesignation(const char* name, char (&out)[40]);
// The designation of a stored block into the material name field; reads
// at most 40 bytes whatever the block holds.
void TakeDesignation(const char (&stored)[40], ElementParams* record);
// A catalogue text into the material name field, read to its width.
void TakeCatalogueText(const char* text, size_t width, ElementParams* record);
// An in-line element's catalogue row into the record: its designation (a
// text of `width` bytes), length, mass and value "p".
void TakeInlineRow(ElementParams* record, const char* designation, size_t width,
                   double L, double m, double p);
template <size_t N>
void TakeInlineRow(ElementParams* record, const char (&designation)[N],
                   double L, double m, double p) {
  TakeInlineRow(record, designation, N, L, m, p);
}
// The dimensioned sketches of the rectangular and round in-line elements
// on a record already brought to sketch scale (end 1 section, L): the end
// view at the origin, then the side view laid by the binding variant.
// `vertical` and `horizontal` are the letters of the section dimensions.
// The group is returned.
HostRef BuildRectInlineSketch(CConstRect* element, const char* vertical,
                              const char* horizontal);
HostRef BuildRoundInlineSketch(CConstRect* element, int endView);

/*
 * Fits rectangular and round inserts to the fans they join, and draws and stores them. A catalogue
 * row is chosen by section size and fan number, and its values go into params_, the record the
 * other methods work from. Saving copies part of that record into insert_; loading runs the other
 * way in two steps, ReadUserData into insert_ and then UnpackClassData into params_. The round
 * insert is told from the rectangular one by a section whose B is practically zero.
 */
#include "insert.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "lifetime.h"
#include "mainvent.h"
#include "numeric.h"
#include "servisv.h"
#include "shift.h"

namespace {

// Whether a row's fan number is the record's variant code.
bool SameFan(const char* text, size_t width, int variant) {
  std::optional<int16_t> n = FanNumberOf(text, width);
  // Both codes are whole numbers, so a difference below 0.1 means they are equal. A row whose text
  // holds no number matches no fan.
  return n && std::abs(variant - *n) < 0.1;
}

bool SoundTail(const InsertBlock& b) {
  return StoredValuesSound({b.airFlow, b.L});
}

// The third end's A carries the air flow, both here and in UnpackInsertTail. The values are
// narrowed to float for the stored block.
void FillInsertTail(const ElementParams& p, InsertBlock* b) {
  StoreDesignation(p.mat.name, b->designation);
  b->fanNumber = p.variant;
  b->airFlow = static_cast<float>(p.end[2].A);
  b->L = static_cast<float>(p.L);
}

void UnpackInsertTail(const InsertBlock& b, ElementParams* p) {
  TakeDesignation(b.designation, p);
  p->variant = b.fanNumber;
  p->L = b.L;
  // The tail stores no section, so the second end is copied from the first; end 0 must already
  // hold its sizes.
  p->end[1].A = p->end[0].A;
  p->end[1].B = p->end[0].B;
  p->end[2].A = b.airFlow;
}

// A fan keeps its own values in the material part of its record (a
// radial fan its rotation and casing angle, a roof fan its discharge): the
// insert it attaches is a catalogue product and takes no material from it.
void DropFanMaterial(ElementParams* record) { record->mat = CParamMat(); }

// Only the end of a fan of the same number with a section of the insert's
// kind.
bool FanEndFits(const ParamTest& n, int variant, bool rectangular) {
  switch (n.ownerType) {
    case 15:
    case 23:
    case 24:
    case 25:
    case 26:
      break;
    default:
      return false;
  }
  // Looser than SameFan: a difference of 1 still passes, so an insert for 630 accepts 629 to 631.
  if (std::abs(n.ownerVariant - variant) > 1.1) return false;
  return rectangular ? n.B >= 0.1 : n.B <= 0.1;
}

// The sketch record: the live record with the insert's fixed sizes.
void FixSketchRecord(ElementParams* p, double B) {
  // The drawing sizes are 100 across and 50 long whatever the record held. B tells the shapes
  // apart: 100 for the rectangular sketch, 0 for the round one.
  p->bindPoint = 1;
  if (p->L < 0.1) p->L = 0.1;
  p->end[0].A = p->end[1].A = 100;
  p->end[0].B = p->end[1].B = B;
  p->L = 50;
}

}  // namespace

// Reads the number at the start of the text and returns it times 100, rounded: "4" gives 400,
// "6,3" and "6.3" both give 630. Reading stops at the first other character, so "5-A" gives 500,
// while text without leading digits gives nothing. The width bounds the scan, so a field filled to
// its end needs no terminator.
std::optional<int16_t> FanNumberOf(const char* text, size_t width) {
  if (!text) return std::nullopt;
  size_t n = strnlen(text, width), i = 0;
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  double value = 0, scale = 1;
  bool digits = false, fraction = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (fraction) {
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
      // Stops a long run of digits before the value can grow out of hand.
      if (value > 1e6) return std::nullopt;
    } else if ((c == '.' || c == ',') && !fraction) {
      fraction = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  double code = value * 100 + 0.5;
  // The code must fit 16 bits before the cast: "400" would give 40000 and is refused.
  if (code > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(code);
}

// ---------------------------------------------------------------------------
// CInsertRect
// ---------------------------------------------------------------------------
CInsertRect::CInsertRect() {
  std::memset(static_cast<void*>(&insert_), 0, sizeof insert_);
  type_ = kRectInsert;
  SetTypeName();
}

int CInsertRect::Draw(int view) {
  // The base is called with -1 even for a real view; the insert's own shape comes from
  // DrawFlexInsert.
  CConstRect::Draw(-1);
  if (view < 0) return 2;
  DrawFlexInsert(view);
  for (const EndParams& e : {params_.end[0], params_.end[1]})
    HostDrawCircle(e.x, e.y, 0.01, 1);
  return 2;
}

void CInsertRect::UnpackClassData() { UnpackInsertTail(insert_, &params_); }

bool CInsertRect::ReadUserData(HostRef object) {
  InsertBlock stored;
  // The block is read into a local copy, so insert_ keeps its old contents when reading or the
  // value check fails.
  if (!ReadBlock(object, &stored, sizeof stored) || !SoundTail(stored))
    return false;
  insert_ = stored;
  return true;
}

void CInsertRect::WriteUserData(HostRef object, uint8_t flag) {
  // The tail is refilled from params_ just before writing, so changes made to the record since
  // loading are saved.
  FillInsertTail(params_, &insert_);
  WriteBlock(object, &insert_, sizeof insert_, flag);
}

bool CInsertRect::BreakDuctAt(double x, double y) {
  return InsertIntoDuct(x, y, 2, 0, params_.L, 0, 0);
}

int CInsertRect::FindCatalogueRecord(int) {
  double a1, b1, a2, b2;
  GetSectionSizes(&a1, &b1, &a2, &b2);
  for (const CSHInsertRect& row :
       ReadCatalogue<CSHInsertRect>(static_cast<int>(type_))) {
    // Only the first end is compared, but both ends then take the row's nominal size. With a
    // tolerance of 1, a measured 399.5 would become 400. The first matching row wins; without one
    // params_ stays unchanged and the result is 0.
    if (!Near(a1, row.s, joinTolerance_) || !Near(b1, row.h, joinTolerance_) ||
        !SameFan(row.Nv, sizeof row.Nv, params_.variant))
      continue;
    SetSectionSizes(row.s, row.h, row.s, row.h);
    TakeInlineRow(&params_, row.MK, row.L, row.m, row.p);
    return 1;
  }
  return 0;
}

bool CInsertRect::AcceptsEnd(ParamTest end) {
  return FanEndFits(end, params_.variant, true);
}

// Only the ratio is set here; the record's other values stay as they came.
void CInsertRect::CalcAreaMass(ElementParams* record) { record->ratio = 0.1f; }

int CInsertRect::RegenerateFromObject(HostRef) { return 0; }

bool CInsertRect::AttachTo(int, ElementParams record) {
  // The record is passed by value, so clearing its material leaves the caller's fan record as it
  // was.
  DropFanMaterial(&record);
  return AttachToEnd(static_cast<int>(type_), record, true, true);
}

HostRef CInsertRect::BuildPreview(ElementParams record) {
  params_ = record;
  FixSketchRecord(&params_, 100);
  // A rotated insert swaps the letters A and B on the sketch instead of the sizes, which are equal
  // here.
  const bool turned = params_.rotation != 0;
  return BuildRectInlineSketch(this, turned ? "B" : "A", turned ? "A" : "B");
}

// ---------------------------------------------------------------------------
// CInsertCir
// ---------------------------------------------------------------------------
CInsertCir::CInsertCir() {
  std::memset(static_cast<void*>(&insert_), 0, sizeof insert_);
  type_ = kRoundInsert;
  SetTypeName();
}

int CInsertCir::Draw(int view) {
  CConstCir::Draw(-1);
  if (view < 0) return 2;
  DrawFlexInsert(view);
  return 2;
}

void CInsertCir::UnpackClassData() { UnpackInsertTail(insert_, &params_); }

bool CInsertCir::ReadUserData(HostRef object) {
  InsertBlock stored;
  if (!ReadBlock(object, &stored, sizeof stored) || !SoundTail(stored))
    return false;
  insert_ = stored;
  return true;
}

void CInsertCir::WriteUserData(HostRef object, uint8_t flag) {
  FillInsertTail(params_, &insert_);
  WriteBlock(object, &insert_, sizeof insert_, flag);
}

int CInsertCir::FindCatalogueRecord(int) {
  ElementParams& p = params_;
  for (const CSHInsertCir& row :
       ReadCatalogue<CSHInsertCir>(static_cast<int>(type_))) {
    // A round section has one size, so A alone is compared with the row, next to the fan number.
    if (!Near(p.end[0].A, row.s, joinTolerance_) ||
        !SameFan(row.Nv, sizeof row.Nv, p.variant))
      continue;
    p.end[0].A = p.end[1].A = row.s;
    TakeInlineRow(&p, row.MK, row.L, row.m, row.p);
    return 1;
  }
  return 0;
}

bool CInsertCir::AcceptsEnd(ParamTest end) {
  return FanEndFits(end, params_.variant, false);
}

void CInsertCir::CalcAreaMass(ElementParams* record) { record->ratio = 0.1f; }

int CInsertCir::RegenerateFromObject(HostRef) { return 0; }

bool CInsertCir::AttachTo(int, ElementParams record) {
  DropFanMaterial(&record);
  return AttachToEnd(static_cast<int>(type_), record, true, true);
}

// Finds the length by attaching a temporary insert to a copy of the fan's record, so the fan
// itself is not changed. The result is 0 both for a fan with mounting set and when no insert can
// be attached.
double FanInletInsertLength(const ElementParams& fan) {
  if (fan.mounting) return 0;
  ElementParams copy = fan;
  copy.bindPoint = 1;
  CInsertCir insert;
  if (!insert.AttachToEnd(kRoundInsert, copy, false, false)) return 0;
  return insert.Params().L;
}

HostRef CInsertCir::BuildPreview(ElementParams record) {
  params_ = record;
  // Any nonzero binding is drawn as binding 1.
  if (params_.binding != 0) params_.binding = 1;
  FixSketchRecord(&params_, 0);
  return BuildRoundInlineSketch(this, 3);
}

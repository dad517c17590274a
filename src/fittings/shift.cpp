/*
 * Implements the dampers set into straight rectangular and round ducts, with the text and sketch
 * services for in-line elements. ReadUserData fills damper_, UnpackClassData carries it into
 * params_, and WriteUserData goes the other way before storing, so params_ is the working state
 * and damper_ its stored form. A catalogue match writes the row's length, mass and designation
 * into params_. BuildPreview scales a record to sketch size and gives the element to a shared
 * builder, which moves its ends about, draws it through its own Draw and leaves the scaled record
 * in it.
 */
#include "shift.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "lifetime.h"
#include "mainvent.h"
#include "numeric.h"
#include "servisv.h"

namespace {

// Drive and connection indexes of a row, read as integers.
int IndexOf(const char* text, size_t width) {
  return CatalogueMarkNumber(text, width);
}

bool SoundTail(const DamperBlock& b) { return StoredValuesSound({b.L}); }

void FillDamperTail(const ElementParams& p, DamperBlock* b) {
  StoreDesignation(p.mat.name, b->designation);
  b->execution = p.variant;
  b->L = static_cast<float>(p.L);
}

void UnpackDamperTail(const DamperBlock& b, ElementParams* p) {
  TakeDesignation(b.designation, p);
  p->variant = b.execution;
  p->L = b.L;
  // The section does not change along the element, so end 2 copies end 1, whose sizes must be in
  // the record before this runs.
  p->end[1].A = p->end[0].A;
  p->end[1].B = p->end[0].B;
}

void At(EndParams& e, double x, double y) {
  e.x = x;
  e.y = y;
}

// The side view of an in-line element drawn from the origin of a local
// frame at (x, y) turned by `angle`.
void DrawSideView(CConstRect* element, double x, double y, double angle) {
  // Leaves binding 0 and bindPoint 1 in the record. The sketch builders therefore save the binding
  // and put it back, and they set the ends again in sheet coordinates after this call.
  element->Params().binding = 0;
  element->Params().bindPoint = 1;
  HostBeginLocalFrame(x, y, angle, 1);
  element->Draw(0);
  HostEndLocalFrame();
}

// A dimension carried by end 3 at (x, y) with the size `size`.
void DimensionAt(CConstRect* element, double x, double y, double size, double t,
                 bool vertical, int offset, const char* text, bool diameter) {
  // End 3 is only a carrier here: its position and side A are overwritten and not put back.
  EndParams& c = element->Params().end[2];
  At(c, x, y);
  c.A = size;
  element->DrawSectionDimension(3, t, vertical, offset, text, diameter);
}

}  // namespace

// ---------------------------------------------------------------------------
// Services of the in-line elements
// ---------------------------------------------------------------------------
void StoreDesignation(const char* name, char (&out)[40]) {
  std::memset(out, 0, sizeof out);
  // At most 39 characters go into the zeroed buffer, so the last byte stays NUL; a null name
  // stores an empty text.
  if (name) std::memcpy(out, name, strnlen(name, sizeof out - 1));
}

void TakeDesignation(const char (&stored)[40], ElementParams* record) {
  TakeCatalogueText(stored, sizeof stored, record);
}

void TakeInlineRow(ElementParams* record, const char* designation, size_t width,
                   double L, double m, double p) {
  TakeCatalogueText(designation, width, record);
  record->L = L;
  record->mass = static_cast<float>(m);
  record->p = static_cast<float>(p);
}

void TakeCatalogueText(const char* text, size_t width, ElementParams* record) {
  char* name = record->mat.name;
  // A table text may fill its width without a NUL, so the length is bounded by width as well as by
  // the record's buffer. Zeroing the rest ends the name and removes what a longer one left.
  size_t n = std::min(strnlen(text, width), sizeof record->mat.name - 1);
  std::memcpy(name, text, n);
  std::memset(name + n, 0, sizeof record->mat.name - n);
}

HostRef BuildRectInlineSketch(CConstRect* e, const char* vertical,
                              const char* horizontal) {
  ElementParams& p = e->Params();
  double a1, b1, a2, b2;
  e->GetSectionSizes(&a1, &b1, &a2, &b2);
  const double A = p.end[0].A, B = p.end[0].B, L = p.L;
  const double t = 1.1 * CElement::CalcDiagonal(3.4 * a1, 3.4 * a1) / 2;
  const int16_t binding = p.binding;
  HostRef group = HostOpenGroup(1);
  // The end view at the origin.
  p.bindPoint = 1;
  p.binding = 1;
  At(p.end[0], 0, 0);
  At(p.end[1], 0, 0);
  e->Draw(0);
  DimensionAt(e, 0, A / 2, B, t, false, 1, horizontal, false);
  DimensionAt(e, -B / 2, 0, A, t, true, -1, vertical, false);
  p.binding = binding;
  double extents[8];
  if (binding != 0) {
    // The side view stands above the end view: with a1 = 40 and L = 20 it takes y from 68 to 88.
    // It is drawn from y2 at angle 270, back towards y1, so the ends are set explicitly
    // afterwards.
    const double y1 = 1.7 * a1, y2 = y1 + L;
    At(p.end[0], 0, y1);
    p.binding = 0;
    e->DrawEndNumber(1, 1, t);
    HostBeginLocalFrame(0, y1, 90, 1);
    DimensionAt(e, L / 2, B / 2, L, t, false, 1, "L", false);
    HostEndLocalFrame();
    // The side view shows the other side of the section.
    p.end[0].A = B;
    DrawSideView(e, 0, y2, 270);
    p.end[0].A = A;
    At(p.end[0], 0, y1);
    At(p.end[1], 0, y2);
    // Four x, y pairs: left, right, bottom and top of the sketch. Both spans are 3.4 * a1, the
    // width from which t was derived.
    const double ext[8] = {-1.7 * a1, 0,         1.7 * a1, 0,
                           0,         -0.8 * a1, 0,        2.6 * a1};
    std::copy(ext, ext + 8, extents);
  } else {
    DrawSideView(e, a1, 0, 0);
    At(p.end[0], a1, 0);
    At(p.end[1], a1 + L, 0);
    e->DrawEndNumber(1, 1, t);
    DimensionAt(e, a1 + L / 2, A / 2, L, t, false, 1, "L", false);
    const double ext[8] = {-1.6 * a1, 0, 2 * a1, 0, 0, -1.7 * a1, 0, 1.7 * a1};
    std::copy(ext, ext + 8, extents);
  }
  p.binding = binding;
  e->MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

HostRef BuildRoundInlineSketch(CConstRect* e, int endView) {
  ElementParams& p = e->Params();
  const double D = p.end[0].A, L = p.L;
  const double t = 1.2 * CElement::CalcDiagonal(3.4 * D, 3.4 * D) / 2;
  const int16_t binding = p.binding;
  // The argument does two jobs: it is the view passed to Draw for the end view, and a value other
  // than 0 also puts a number on end 2.
  const bool numberBoth = endView != 0;
  auto numbers = [&](int position) {
    e->DrawEndNumber(1, position, t);
    if (numberBoth) e->DrawEndNumber(2, 1, t);
  };
  HostRef group = HostOpenGroup(1);
  double extents[8];
  if (binding != 0) {
    p.bindPoint = 1;
    p.binding = 1;
    At(p.end[0], 0, 0);
    At(p.end[1], 0, 0);
    e->Draw(endView);
    DimensionAt(e, -D / 2, 0, D, t, true, -1, "D", true);
    // Two lines from the top and bottom of the circle to x = -D / 2 carry its height out to the
    // vertical dimension on the left.
    for (double s : {1.0, -1.0})
      HostDrawLine(0, s * D / 2, -D / 2, s * D / 2, 2);
    At(p.end[0], 0, 0);
    At(p.end[1], 0, 0);
    numbers(3);
    const double y1 = 1.2 * D, y2 = y1 + L;
    DrawSideView(e, 0, y1, 90);
    HostBeginLocalFrame(0, y1, 90, 1);
    DimensionAt(e, L / 2, D / 2, L, t, false, 1, "L", false);
    HostEndLocalFrame();
    At(p.end[0], 0, y1);
    At(p.end[1], 0, y2);
    numbers(1);
    const double ext[8] = {-1.7 * D, 0, 1.7 * D, 0, 0, -1.2 * D, 0, 2.2 * D};
    std::copy(ext, ext + 8, extents);
  } else {
    DrawSideView(e, D, 0, 0);
    At(p.end[0], D, 0);
    At(p.end[1], D + L, 0);
    numbers(1);
    DimensionAt(e, D + L / 2, D / 2, L, t, false, 1, "L", false);
    DimensionAt(e, D, 0, D, t, true, -1, "D", true);
    const double ext[8] = {-1.6 * D, 0, 2 * D, 0, 0, -1.7 * D, 0, 1.7 * D};
    std::copy(ext, ext + 8, extents);
  }
  p.binding = binding;
  e->MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

// ---------------------------------------------------------------------------
// CShiftRect
// ---------------------------------------------------------------------------
CShiftRect::CShiftRect() {
  std::memset(static_cast<void*>(&damper_), 0, sizeof damper_);
  type_ = kRectDamper;
  SetTypeName();
}

int CShiftRect::Draw(int view) {
  CConstRect::Draw(view);
  if (view >= 0) DrawDamperMark();
  return 2;
}

void CShiftRect::UnpackClassData() { UnpackDamperTail(damper_, &params_); }

bool CShiftRect::ReadUserData(HostRef object) {
  DamperBlock stored;
  // Checked in a local copy first, so a failed read or an unsound length leaves damper_ unchanged.
  if (!ReadBlock(object, &stored, sizeof stored) || !SoundTail(stored))
    return false;
  damper_ = stored;
  return true;
}

void CShiftRect::WriteUserData(HostRef object, uint8_t flag) {
  FillDamperTail(params_, &damper_);
  WriteBlock(object, &damper_, sizeof damper_, flag);
}

bool CShiftRect::BreakDuctAt(double x, double y) {
  return InsertIntoDuct(x, y, 2, 0, params_.L, 0, 0);
}

int CShiftRect::FindCatalogueRecord(int) {
  double a1, b1, a2, b2;
  GetSectionSizes(&a1, &b1, &a2, &b2);
  for (const CSHShiftRect& row :
       ReadCatalogue<CSHShiftRect>(static_cast<int>(type_))) {
    // A row must fit both sides within the join tolerance and have a Pr index equal to the
    // variant. The first such row wins; without one the record stays as it was.
    if (!Near(a1, row.s, joinTolerance_) || !Near(b1, row.h, joinTolerance_) ||
        IndexOf(row.Pr, sizeof row.Pr) != params_.variant)
      continue;
    TakeInlineRow(&params_, row.MK, row.L, row.m, row.p);
    SetSectionSizes(row.s, row.h, row.s, row.h);
    return 1;
  }
  return 0;
}

// The mass is left as TakeInlineRow set it from the catalogue; no area is calculated.
void CShiftRect::CalcAreaMass(ElementParams* record) { record->ratio = 0.1f; }

int CShiftRect::RegenerateFromObject(HostRef) { return 0; }

HostRef CShiftRect::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  p.bindPoint = 1;
  if (p.L < 0.1) p.L = 0.1;
  OrderEnd1Sides(&p);
  const double M = std::max(p.end[0].A, p.end[0].B);
  // A record without a section has nothing to dimension.
  if (!(M >= 0.1) || !std::isfinite(M)) return CElement::BuildPreview(record);
  // The larger side becomes sketchScale_ and the other keeps the proportion: at a scale of 25, 500
  // x 250 becomes 25 x 12.5.
  const double k = sketchScale_ / M;
  for (EndParams& e : p.end) {
    e.A *= k;
    e.B *= k;
  }
  // The drawn length is half the larger side whatever the real one, so long and short dampers of
  // one section give the same sketch.
  p.L = std::max(p.end[0].A, p.end[0].B) / 2;
  const bool turned = p.rotation != 0;
  return BuildRectInlineSketch(this, turned ? "B" : "A", turned ? "A" : "B");
}

// ---------------------------------------------------------------------------
// CShiftCir
// ---------------------------------------------------------------------------
CShiftCir::CShiftCir() {
  std::memset(static_cast<void*>(&damper_), 0, sizeof damper_);
  type_ = kRoundDamper;
  SetTypeName();
}

int CShiftCir::Draw(int view) {
  CConstCir::Draw(view);
  if (view >= 0) DrawDamperMark();
  return 2;
}

void CShiftCir::UnpackClassData() { UnpackDamperTail(damper_, &params_); }

bool CShiftCir::ReadUserData(HostRef object) {
  DamperBlock stored;
  if (!ReadBlock(object, &stored, sizeof stored) || !SoundTail(stored))
    return false;
  damper_ = stored;
  return true;
}

void CShiftCir::WriteUserData(HostRef object, uint8_t flag) {
  FillDamperTail(params_, &damper_);
  WriteBlock(object, &damper_, sizeof damper_, flag);
}

bool CShiftCir::BreakDuctAt(double x, double y) {
  return InsertIntoDuct(x, y, 2, 0, params_.L, 0, 0);
}

int CShiftCir::FindCatalogueRecord(int) {
  ElementParams& p = params_;
  const int code = p.variant;
  // The variant packs two indexes: 13 is drive 3 with connection 1, and 3 is drive 3 with
  // connection 0.
  const int drive = code > 9 ? code - 10 : code;
  const int connection = code > 9 ? 1 : 0;
  // The rows are read once for two passes. A single pass would settle for the first row of the
  // diameter even when a later one has the execution asked for.
  const std::vector<CSHShiftCir> rows =
      ReadCatalogue<CSHShiftCir>(static_cast<int>(type_));
  // Pass 1: the diameter with the drive and connection asked for.
  for (const CSHShiftCir& row : rows) {
    if (!Near(p.end[0].A, row.s, joinTolerance_) ||
        IndexOf(row.Pr, sizeof row.Pr) != drive ||
        IndexOf(row.Con, sizeof row.Con) != connection)
      continue;
    p.end[0].A = p.end[1].A = row.s;
    TakeInlineRow(&p, row.Mk, row.L, row.m, row.p);
    return 1;
  }
  // Pass 2: the first row of exactly the diameter, with its own execution.
  for (const CSHShiftCir& row : rows) {
    if (!Near(p.end[0].A, row.s, 0.1)) continue;
    TakeInlineRow(&p, row.Mk, row.L, row.m, row.p);
    // Packs the row's indexes the way they were taken apart above: Pr 3 and Con 1 give 13.
    p.variant = static_cast<int16_t>(IndexOf(row.Pr, sizeof row.Pr) +
                                     10 * IndexOf(row.Con, sizeof row.Con));
    return 1;
  }
  return 0;
}

void CShiftCir::CalcAreaMass(ElementParams* record) { record->ratio = 0.1f; }

int CShiftCir::RegenerateFromObject(HostRef) { return 0; }

HostRef CShiftCir::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  p.bindPoint = 1;
  if (p.L < 0.1) p.L = 0.1;
  const double D = p.end[0].A;
  // The negated comparison also catches a NaN diameter, and the second test an infinite one;
  // neither gives a usable scale factor.
  if (!(D >= 0.1) || !std::isfinite(D)) return CElement::BuildPreview(record);
  const double k = sketchScale_ / D;
  for (EndParams& e : p.end) {
    e.A *= k;
    e.B *= k;
  }
  p.L = p.end[0].A / 2;
  return BuildRoundInlineSketch(this, 0);
}

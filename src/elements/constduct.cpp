/*
 * Computes, draws, matches and weighs straight rectangular and round ducts, and draws the flexible
 * insert outline and the damper mark. Nearly everything works on the shared record params_:
 * CalcEndsForVariant places the ends and middle point from the binding, bound end and length, and
 * Draw runs it first, then draws the plan from the result. The round duct goes through the same
 * end calculation and replaces the steps that depend on the section. BuildPreview uses params_ as
 * scratch space, filling it with scaled sizes and borrowed end points for the dialog sketch. A
 * section with B below 0.1 counts as round.
 */
#include "constduct.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "catalogue.h"
#include "cattr.h"
#include "drawjournal.h"
#include "ductsketch.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "sectiondraw.h"
#include "servisv.h"

namespace {
// Serves as both sine and cosine of 45 degrees: an inclined duct of length 1000 covers 707.1 in
// plan.
constexpr double kSin45 = 0.70710678118654752;
}

// ---------------------------------------------------------------------------
// CConstRect
// ---------------------------------------------------------------------------
CConstRect::CConstRect() {
  std::memset(static_cast<void*>(&block_), 0, sizeof block_);
  type_ = kRectDuct;
  lastBinding_ = 3;
  SetTypeName();
}

// Puts the bound end at the origin and the other one at distance L along `angle` in the x-z plane.
// Returns 1 when end 1 is bound and -1 when end 2 is, which Draw uses as the sign of the drawn
// length. f1 and f2 say whether side 1 reverses the duct's direction and the side point
// respectively.
int CConstRect::CalcEnds(int16_t f1, int16_t f2, double angle) {
  ElementParams& p = params_;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  // End 1 faces backwards along the duct, except in the vertical variant, where its plan angle is
  // 0.
  p.end[0].angle = p.binding == 1 ? 0 : -180;
  p.end[1].angle = 0;
  double s1 = (f1 && p.side == 1) ? -1 : 1;
  double s2 = (f2 && p.side == 1) ? -1 : 1;
  // The repaired value is stored in the record, so later steps that branch on bindPoint see the
  // same end as this calculation.
  if (p.bindPoint < 1 || p.bindPoint > 2) p.bindPoint = 1;
  p.end[0].y = p.end[1].y = p.y4 = 0;
  int result;
  EndParams* far;
  double factor;
  if (p.bindPoint == 1) {
    p.end[0].x = p.end[0].z = 0;
    result = 1;
    far = &p.end[1];
    factor = s1;
  } else {
    p.end[1].x = p.end[1].z = 0;
    result = -1;
    far = &p.end[0];
    factor = -s1;
  }
  far->x = HostCosDeg(angle) * factor * p.L;
  far->z = HostSinDeg(angle) * factor * p.L;
  // The middle point is half of the far end because both carry the same signs: with end 2 bound, L
  // 1000 and angle 0, end 1 gets x -1000 and x4 is -500.
  p.x4 = HostCosDeg(angle) * s1 * result * p.L / 2;
  p.z4 = HostSinDeg(angle) * s1 * result * p.L / 2;
  CalcSidePoint(static_cast<int16_t>(s2), angle);
  return result;
}

// Binding 1 is vertical, 2 rises at 45 degrees, 3 falls at 45 and the rest lie level. f1 is 0 in
// each case, so side 1 does not turn the duct round; it just moves the third point to the opposite
// face, and not even that when vertical.
int CConstRect::CalcEndsForVariant() {
  switch (params_.binding) {
    case 1:
      return CalcEnds(0, 0, 90);
    case 2:
      return CalcEnds(0, 1, 45);
    case 3:
      return CalcEnds(0, 1, -45);
    default:
      return CalcEnds(0, 1, 0);
  }
}

// Places the third point on a face of the duct, half a section away from the middle and square to
// the axis. With rotation it moves in y by A / 2, otherwise in the x-z plane by B / 2: at angle 0,
// B 200 and sign 1 it lies 100 below the middle in z.
void CConstRect::CalcSidePoint(int16_t sign, double angle) {
  ElementParams& p = params_;
  if (p.rotation != 0) {
    p.end[2].x = p.x4;
    p.end[2].y = p.y4 - sign * p.end[0].A / 2;
    p.end[2].z = p.z4;
  } else {
    p.end[2].x = p.x4 + sign * HostSinDeg(angle) * p.end[0].B / 2;
    p.end[2].y = p.y4;
    p.end[2].z = p.z4 - HostCosDeg(angle) * sign * p.end[0].B / 2;
  }
}

int CConstRect::Draw(int view) {
  int r = CalcEndsForVariant();
  // A negative view asks just for the end points, which are up to date by now.
  if (view < 0) return 2;
  ElementParams& p = params_;
  // The outline is drawn with the insulation added, then the bare duct inside it. Each branch must
  // take the insulation off again when this returned true, or the enlarged sizes would stay in
  // params_ and grow with the next drawing.
  bool insulated = AddInsulationToSizes(+1);
  double A = p.end[0].A, B = p.end[0].B;
  switch (p.binding) {
    case 1:
      DrawRect(-B / 2, 0, B, A, -1);
      if (insulated) {
        AddInsulationToSizes(-1);
        DrawRect(-p.end[0].B / 2, 0, p.end[0].B, p.end[0].A, -1);
      }
      HostDrawCircle(p.end[0].x, p.end[0].y, 0.01, 2);
      break;
    case 2:
    case 3: {
      auto drawIt = [&](double a, double b) {
        // Picks the end with the greater z: end 2 when the duct rises, end 1 when it falls. Its
        // tilted section is seen from above as a strip of width c * b.
        const EndParams& low = p.binding == 2 ? p.end[1] : p.end[0];
        double c = kSin45;
        for (double sy : {-1.0, 1.0})
          HostDrawLine(low.x - c * b / 2, low.y + sy * a / 2, low.x + c * b / 2,
                       low.y + sy * a / 2, LineStyle(-1));
        double sign = p.binding == 2 ? -1 : 1;
        // The upper face of a tilted duct is offset from its axis, backwards when rising and
        // forwards when falling. With b 200, L 1000 and binding 2 it starts at x -70.7 and runs
        // for 707.1.
        DrawRect(sign * c * b / 2, 0, kSin45 * r * p.L, a, -1);
      };
      drawIt(A, B);
      if (insulated) {
        AddInsulationToSizes(-1);
        // drawIt asks for the element's own style with -1, so the style field itself is changed
        // for the inner duct and then put back.
        uint16_t keep = lineStyle_;
        lineStyle_ = 4;
        drawIt(p.end[0].A, p.end[0].B);
        lineStyle_ = keep;
      }
      break;
    }
    default:
      // With end 2 bound r is -1, so the width is negative and the duct runs left from the
      // insertion point.
      DrawRect(0, 0, r * p.L, A, -1);
      if (insulated) {
        AddInsulationToSizes(-1);
        double a = p.end[0].A / 2;
        DrawSegment(p.end[0].x, p.end[0].y + a, p.end[1].x, p.end[1].y + a, 4);
        DrawSegment(p.end[0].x, p.end[0].y - a, p.end[1].x, p.end[1].y - a, 4);
      }
      break;
  }
  return 2;
}

// The block holds no section sizes, so end 1 must already have its A and B in params_ when this
// runs; end 2 copies them because a straight duct has one section.
void CConstRect::UnpackClassData() {
  ElementParams& p = params_;
  p.L = block_.L;
  p.end[2].A = block_.A3;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  p.mat.thickness = block_.thickness;
  p.mat.density = block_.density;
}

bool CConstRect::ReadUserData(HostRef object) {
  // Read into a local first, so a block that is unreadable or holds unsound values leaves block_
  // unchanged.
  Block stored;
  if (!ReadBlock(object, &stored, sizeof stored)) return false;
  if (!StoredValuesSound(
          {stored.A3, stored.L, stored.thickness, stored.density}))
    return false;
  block_ = stored;
  return true;
}

// Refreshes the block from params_ before writing, the reverse of UnpackClassData. A value added
// to one must be added to the other and to the soundness check in ReadUserData.
void CConstRect::WriteUserData(HostRef object, uint8_t flag) {
  block_.A3 = static_cast<float>(params_.end[2].A);
  block_.L = static_cast<float>(params_.L);
  block_.thickness = params_.mat.thickness;
  block_.density = params_.mat.density;
  WriteBlock(object, &block_, sizeof block_, flag);
}

int CConstRect::FindCatalogueRecord(int) {
  double a1, b1, a2, b2;
  GetSectionSizes(&a1, &b1, &a2, &b2);
  CSHconR row;
  if (!FindConstRectRow(static_cast<int>(type_), a1, b1, joinTolerance_, &row))
    return 0;
  // Both ends take the row's sizes, so a duct within joinTolerance_ of a row is adjusted to it.
  // Without a match the method has returned 0 and the record keeps its own sizes.
  SetSectionSizes(row.s, row.h, row.s, row.h);
  SetCatalogueData(&params_, row.Mk, row.t, row.m, row.p);
  return 1;
}

bool CConstRect::AcceptsEnd(ParamTest end) {
  const int t = end.ownerType;
  if (t == kRadialFan || t == kAxialFan || t == kRoofFan || t == kRoundDuctFan)
    return false;
  return end.B >= 0.1;
}

// The menu depends on whether the duct has connection points. Without them inDuct is cleared, and
// 850 is used just for a rectangular section with unequal sides: 400 x 200 gets 850, while 300 x
// 300 or a round duct gets 849.
void CConstRect::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  const EndParams& e = params_.end[0];
  if (ConnectionPointCount() != 0) {
    request_.menu = params_.inDuct ? 848 : 847;
  } else {
    params_.inDuct = 0;
    request_.menu = (e.B > 0.1 && std::fabs(e.A - e.B) > 0.1) ? 850 : 849;
  }
}

void CConstRect::MassFromCatalogue(ElementParams* r) {
  CElement::MassFromCatalogue(r);
  // Works back from the mass per metre to the sheet area: 7.85 with thickness 1, density 7850 and
  // L 1000 gives 1.0. Density and thickness near zero give area 0 instead of a division by zero.
  r->area = (r->catDensity > 0.001f && r->catThickness > 0.001f)
                ? static_cast<float>(r->catMass / r->catThickness /
                                     r->catDensity * r->L)
                : 0;
}

void CConstRect::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    // Perimeter times length, brought from square millimetres to square metres: 200 x 300 with L
    // 2000 gives 2.0. The mass below is divided by the length in metres, so it is per metre, and a
    // length up to 0.1 gives 0.
    r->area = static_cast<float>((r->end[0].A + r->end[0].B) * 2 * r->L * 1e-6);
    r->mass = r->L > 0.1 ? static_cast<float>(r->area * r->mat.thickness *
                                              r->mat.density / (r->L * 0.001))
                         : 0;
  }
  r->ratio = 0.1f;
}

// Makes the free end equal to the bound one before fitting, so a size left over from an earlier
// section cannot remain on one end.
int CConstRect::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  if (p.bindPoint == 1) {
    p.end[1].A = p.end[0].A;
    p.end[1].B = p.end[0].B;
  } else {
    p.end[0].A = p.end[1].A;
    p.end[0].B = p.end[1].B;
  }
  if (type_ == kRoundDuct || type_ == kRoundDamper) {
    // A round section is recognised by B near 0, so a leftover B would make it count as
    // rectangular; the snapshot's end 2 is cleared for the same reason.
    p.end[0].B = p.end[1].B = 0;
    snapshot_.end[1].B = 0;
  }
  return FitSizesToNeighbor(end);
}

int CConstRect::RegenerateFromObject(HostRef) { return 0; }

// Shows the dialog until it ends with something other than a request for a duct run. The runner
// reports that request by leaving 3 in m; its false return ends the loop at once.
bool CConstRect::RunDuctDialog(bool (*runner)(int, ElementParams*, int*),
                               DuctRunRouter route, int mode) {
  int m = mode;
  for (;;) {
    if (!runner(0, &params_, &m)) return false;
    if (m != 3) return true;
    // "Измерить": a duct run from this duct, then the dialog again.
    RouteDuctRun(route);
    m = 1;
    // While editing, the dialog does not come back after a run, and the caller gets the same false
    // as when the runner refuses.
    if (editing_) return false;
  }
}

int CConstRect::RouteDuctRun(DuctRunRouter route) {
  flag2_ = route(static_cast<int>(type_), &params_);
  return 1;
}

void CConstRect::DrawSketchPiece(double x, double y, double w, double h,
                                 bool whole, bool horizontal) {
  if (whole)
    DrawRect(x, y, w, h, 1);
  else
    DrawBrokenDuct(x, y, w, h, horizontal);
}

// Moves ends 1 and 2 in params_, since DrawEndNumber has no position argument. Callers must set
// the end points again before a dimension that needs them elsewhere.
void CConstRect::NumberSketchEnds(double x1, double y1, double x2, double y2,
                                  double size) {
  params_.end[0].x = x1;
  params_.end[0].y = y1;
  params_.end[1].x = x2;
  params_.end[1].y = y2;
  DrawEndNumber(1, 1, size);
  DrawEndNumber(2, 1, size);
}

// Draws the dialog sketch into a new group and returns it. A level duct shows its side view with
// the section to the left; other bindings show the section with a length of duct above it. params_
// is overwritten with the record and then scaled.
HostRef CConstRect::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  p.bindPoint = 1;
  if (p.L < 0.1) p.L = 0.1;
  double M = std::max(p.end[0].A, p.end[0].B);
  // A record without a section has nothing to dimension.
  if (M < 0.1) return CElement::BuildPreview(record);
  const char* first = p.rotation != 0 ? "B" : "A";
  const char* second = p.rotation != 0 ? "A" : "B";
  // The larger side becomes sketchScale_ and the rest follows in proportion: 400 x 200 is drawn as
  // sketchScale_ by half of it. The test above keeps M from being zero here.
  double k = sketchScale_ / M;
  for (EndParams& e : p.end) {
    e.A *= k;
    e.B *= k;
  }
  p.L *= k;
  OrderEnd1Sides(&p);
  double a1, b1, a2, b2;
  GetSectionSizes(&a1, &b1, &a2, &b2);
  const double A = p.end[0].A, B = p.end[0].B, L = p.L;
  const double full = 2.3f * a1;
  // A long duct is cut to 2.3 times a1 and drawn broken: with a1 200 and L 1000 in real sizes, the
  // piece shown stands for 460, though its dimension still reads "L".
  const double Ls = std::min(L, full);
  const double t = 1.2f * CalcDiagonal(5 * a1, 5 * a1) / 2;
  EndParams& e1 = p.end[0];
  EndParams& e2 = p.end[1];
  auto at = [](EndParams& e, double x, double y) {
    e.x = x;
    e.y = y;
  };
  HostRef group = HostOpenGroup(1);
  double extents[8];
  if (p.binding == 0) {
    DrawSketchPiece(0, 0, Ls, A, full >= L, true);
    NumberSketchEnds(0, 0, Ls, 0, t);
    // Dimensions are taken from an end's point and its A, so end 2 is moved to the middle of the
    // upper edge and its A borrowed for the drawn length. It must be set again before the next
    // dimension, as happens with B below.
    at(e2, Ls / 2, A / 2);
    e2.A = Ls;
    DrawSectionDimension(2, t, false, 1, "L", false);
    at(e1, -1.33 * a1, 0);
    at(e2, e1.x + B / 2, A / 2);
    DrawRect(-1.33 * a1, 0, B, A, 1);
    DrawSectionDimension(1, t, true, -1, first, false);
    e2.A = B;
    DrawSectionDimension(2, t, false, 1, second, false);
    const double ext[8] = {-2.2 * a1, 0,         2.8 * a1, 0,
                           0,         -2.5 * a1, 0,        2.5 * a1};
    std::copy(ext, ext + 8, extents);
  } else {
    at(e1, 0, 0);
    at(e2, 0, 0);
    DrawEndNumber(1, 3, t);
    DrawEndNumber(2, 1, t);
    at(e1, -B / 2, 0);
    at(e2, 0, A / 2);
    DrawRect(-B / 2, 0, B, A, 1);
    DrawSectionDimension(1, t, true, -1, first, false);
    e2.A = B;
    DrawSectionDimension(2, t, false, 1, second, false);
    // Leaves a gap above the section; the extents set at the end of this branch reach up to 4.4 *
    // a1 to take in the length of duct placed there.
    const double side = 1.6 * a1;
    DrawSketchPiece(-B / 2, side + Ls / 2, B, Ls, full >= L, false);
    NumberSketchEnds(0, side, 0, side + Ls, t);
    at(e1, -B / 2, side + Ls / 2);
    e1.A = Ls;
    DrawSectionDimension(1, t, true, -1, "L", false);
    const double ext[8] = {-2.5 * a1, 0,         2.5 * a1, 0,
                           0,         -0.6 * a1, 0,        4.4 * a1};
    std::copy(ext, ext + 8, extents);
  }
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

// ---------------------------------------------------------------------------
// CConstCir
// ---------------------------------------------------------------------------
CConstCir::CConstCir() {
  type_ = kRoundDuct;
  SetTypeName();
}

// The third point stays on the axis, so unlike on the rectangular duct neither side nor rotation
// moves it.
void CConstCir::CalcSidePoint(int16_t, double) {
  params_.end[2].x = params_.x4;
  params_.end[2].y = params_.y4;
  params_.end[2].z = params_.z4;
}

int CConstCir::Draw(int view) {
  int r = CalcEndsForVariant();
  if (view < 0) return 2;
  ElementParams& p = params_;
  bool insulated = AddInsulationToSizes(+1);
  double D = p.end[0].A;
  switch (p.binding) {
    case 1: {
      HostDrawCircle(0, 0, D / 2, LineStyle(-1));
      // The axes reach past the circle by a tenth of its radius: for D 200 they run from -110 to
      // 110.
      HostDrawLine(-0.55 * D, 0, 0.55 * D, 0, 3);
      HostDrawLine(0, -0.55 * D, 0, 0.55 * D, 3);
      if (insulated) {
        AddInsulationToSizes(-1);
        HostDrawCircle(0, 0, p.end[0].A / 2, 4);
      }
      break;
    }
    case 2:
    case 3: {
      auto drawIt = [&](double d) {
        // Signed plan length, negative when end 2 is bound, so both edges run from the insertion
        // point towards the free end.
        double len = kSin45 * r * p.L;
        DrawSegment(0, d / 2, len, d / 2, -1);
        DrawSegment(0, -d / 2, len, -d / 2, -1);
        double sign = p.binding == 2 ? -1 : 1;
        HostDrawLine(p.end[0].x + sign * kSin45 * d / 2, p.end[0].y,
                     p.end[1].x + sign * kSin45 * d / 2, p.end[1].y, 3);
      };
      drawIt(D);
      if (insulated) {
        AddInsulationToSizes(-1);
        // As for the rectangular duct, the style field is changed for the bare duct's pass and
        // restored, because the edges are drawn with style -1.
        uint16_t keep = lineStyle_;
        lineStyle_ = 4;
        drawIt(p.end[0].A);
        lineStyle_ = keep;
      }
      break;
    }
    default:
      DrawRect(0, 0, r * p.L, D, -1);
      HostDrawLine(0, 0, r * p.L, 0, 3);
      if (insulated) {
        AddInsulationToSizes(-1);
        double a = p.end[0].A / 2;
        DrawSegment(p.end[0].x, p.end[0].y + a, p.end[1].x, p.end[1].y + a, 4);
        DrawSegment(p.end[0].x, p.end[0].y - a, p.end[1].x, p.end[1].y - a, 4);
      }
      break;
  }
  return 2;
}

int CConstCir::FindCatalogueRecord(int) {
  return MatchConstCirCatalogue(&params_, static_cast<int>(type_),
                                joinTolerance_);
}

// Accepts just round ends, the counterpart of the rectangular duct's limit: B below 0.1 passes
// here and is refused there.
bool CConstCir::AcceptsEnd(ParamTest end) {
  const int t = end.ownerType;
  if (t == kRadialFan || t == kAxialFan || t == kRectDuctFan) return false;
  return end.B < 0.1;
}

void CConstCir::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    // Circumference times length in square metres: D 100 with L 1000 gives about 0.314. Mass per
    // metre then follows as for the rectangular duct.
    r->area = static_cast<float>(r->end[0].A * 3.1416 * r->L * 1e-6);
    r->mass = r->L > 0.1 ? static_cast<float>(r->area * r->mat.thickness *
                                              r->mat.density / (r->L * 0.001))
                         : 0;
  }
  r->ratio = 0.1f;
}

HostRef CConstCir::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  if (p.L < 0.1) p.L = 0.1;
  if (p.end[0].A < 0.1) return CElement::BuildPreview(record);
  const double k = sketchScale_ / p.end[0].A;
  // D comes out equal to sketchScale_, and L is scaled by the same factor so that the proportions
  // hold until the piece is cut at 2.5 * D.
  const double D = p.end[0].A * k;
  const double L = p.L * k;
  p.end[0].A = D;
  p.L = L;
  const double full = 2.5f * D;
  const double Ls = std::min(L, full);
  const double t = 1.2f * CalcDiagonal(3.7 * D, 5 * D) / 2;
  const double e = 0.1 * D;
  EndParams& e1 = p.end[0];
  EndParams& e2 = p.end[1];
  auto at = [](EndParams& end, double x, double y) {
    end.x = x;
    end.y = y;
  };
  HostRef group = HostOpenGroup(1);
  double extents[8];
  if (p.binding == 0) {
    DrawSketchPiece(0, 0, Ls, D, full >= L, true);
    NumberSketchEnds(0, 0, Ls, 0, t);
    HostDrawLine(-e, 0, Ls + e, 0, 3);
    // NumberSketchEnds has left end 1 at the origin with its A still D, which is what this
    // dimension needs; moving end 1 in between would displace it.
    DrawSectionDimension(1, t, true, -1, "D", true);
    at(e2, Ls / 2, D / 2);
    e2.A = Ls;
    DrawSectionDimension(2, t, false, 1, "L", false);
    const double ext[8] = {-0.9 * D, 0, 2.8 * D, 0, 0, -2.5 * D, 0, 2.5 * D};
    std::copy(ext, ext + 8, extents);
  } else {
    // The circle is raised by a quarter of its diameter, while the end points for the D dimension
    // stay at the unraised height.
    const double q = 0.25 * D;
    at(e1, 0, q);
    at(e2, 0, q);
    DrawEndNumber(1, 3, t);
    DrawEndNumber(2, 1, t);
    at(e1, -D / 2, 0);
    at(e2, 0, D / 2);
    HostDrawCircle(0, q, D / 2, 1);
    HostDrawLine(0.55 * D, q, -0.55 * D, q, 3);
    HostDrawLine(0, q + 0.55 * D, 0, q - 0.55 * D, 3);
    e2.A = D;
    DrawSectionDimension(2, t, false, 1, "D", true);
    HostDrawLine(-D / 2, q, -D / 2, q + D / 2, 2);
    HostDrawLine(D / 2, q, D / 2, q + D / 2, 2);
    const double side = 1.5 * D;
    DrawSketchPiece(-D / 2, side + Ls / 2, D, Ls, full >= L, false);
    HostDrawLine(0, side - e, 0, side + Ls + e, 3);
    NumberSketchEnds(0, side, 0, side + Ls, t);
    at(e1, -D / 2, side + Ls / 2);
    e1.A = Ls;
    DrawSectionDimension(1, t, true, -1, "L", false);
    const double ext[8] = {-1.85 * D, 0, 1.85 * D, 0, 0, -0.6 * D, 0, 4.4 * D};
    std::copy(ext, ext + 8, extents);
  }
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

// ---------------------------------------------------------------------------
// Services of the straight ducts
// ---------------------------------------------------------------------------
bool CConstRect::AttachToEnd(int type, ElementParams record, bool place,
                             bool warn) {
  params_ = record;
  if (params_.end[0].A < 0.1) return false;
  int k = (params_.bindPoint >= 1 && params_.bindPoint <= 3)
              ? params_.bindPoint - 1
              : 0;
  const EndParams end = params_.end[k];
  params_.x = end.x;
  params_.y = end.y;
  params_.z = end.z;
  params_.end[0].A = end.A;
  params_.end[0].B = end.B;
  params_.angle = end.angle;
  // The sizes were just written to end 1, and FitToNeighbor copies from the bound end to the
  // other; with 2 here it would overwrite them with the old end 2.
  params_.bindPoint = 1;
  ParamTest t;
  t.ownerType = type;
  t.dirCode = end.dirCode;
  t.angle = params_.angle;
  t.A = params_.end[0].A;
  t.B = params_.end[0].B;
  if (FitToNeighbor(t) != 0) {
    if (place) Commit(params_.x, params_.y, params_.angle);
    return true;
  }
  if (warn) ShowLibraryMessage(1008);
  return false;
}

// Builds a level duct as one drawing object with its data. The record is passed by value, so
// forcing binding and side to 0 does not reach the caller's copy.
HostRef CreateDuctObject(CElement* element, ElementParams record,
                         double identifier) {
  record.binding = 0;
  record.side = 0;
  element->SetParams(record);
  element->SetCurrentPoint(record.x, record.y);
  HostRef group = HostOpenGroup(1);
  // Draw must run between the macro's start and end so that its lines form one object. They are
  // drawn around the origin, and PlaceDrawingMacro then puts the object at the record's point and
  // angle.
  HostBeginMacro(0);
  element->Draw(0);
  HostRef object = HostEndCompound();
  HostCloseGroup();
  PlaceDrawingMacro(object, record.x, record.y, record.angle, 0);
  CommitDrawingGroup(group);
  HostReleaseGroup(group);
  // The data is saved once the object exists and has been placed; an identifier of 1.0 or less is
  // not written.
  element->SaveToObject(object);
  if (identifier > 1.0) CAttr().WriteId(object, identifier);
  return object;
}

// ---------------------------------------------------------------------------
// Flexible-insert outline and damper mark
// ---------------------------------------------------------------------------
namespace {
struct Pt {
  double x, y;
};
}  // namespace

// Draws the insert in plan as two wavy long sides with its end edges. Which edges appear depends
// on whether it is level or inclined and round or rectangular; ends with the same x show just the
// section.
void DrawFlexInsertOutline(double x1, double z1, double x2, double z2, double A,
                           double B, int view) {
  bool round = B < 0.1;
  if (round) B = A;
  double dir = 1;
  if (std::fabs(x1 - x2) < 0.1) {
    if (round)
      DrawCentreCircle(x1, 0, A);
    else
      DrawRectAt(-B / 2, 0, B, A);
    return;
  }
  bool horizontal = std::fabs(z1 - z2) < 0.1;
  double a = 0;
  double sx = x1;
  double len = std::fabs(x2 - x1);
  double g = 0.1 * len;
  if (!horizontal) {
    // The outline starts at the end with the smaller z. For ends given from left to right the swap
    // leaves x1 on the right, and dir -1 makes the points step back towards x2.
    if (z1 > z2) {
      std::swap(x1, x2);
      std::swap(z1, z2);
      dir = -1;
    }
    a = HostLineAngle(x1, z1, x2, z2);
    double away = HostLineAngle(x2, 0, x1, 0);
    double sy = 0;
    // An inclined rectangular section starts further out than its axis point, by the plan offset
    // of its tilted end: B 200 at 45 degrees gives 70.7 plus 0.1.
    HostMovePointPolar(x1, 0, away, HostSinDeg(a) * B / 2 + 0.1, &sx, &sy);
    double d = std::fabs(sx - x1);
    len = std::fabs(x2 - (round ? x1 : sx));
    g = d >= 0.1 ? d : 0.1 * len;
  }
  double x0 = round ? x1 : sx;
  len = std::fabs(x2 - x0);
  if (horizontal) g = 0.1 * len;
  // Each side is a straight piece g, three arcs of width h and a last straight piece. A level
  // insert of 300 has g 30 and h 80, so the arcs meet at 110 and 190 and end at 270.
  double h = (len - 2 * g) / 3;
  double p = 0.07 * std::min(A, len);
  Pt P[12];
  P[0] = {x0, 0};
  P[1] = {x0, A / 2};
  P[2] = {P[1].x + dir * g, P[1].y};
  P[3] = {P[2].x + dir * h / 2, P[2].y + p};
  P[4] = {P[2].x + dir * h, P[2].y};
  P[5] = {P[2].x + 1.5 * dir * h, P[2].y - p};
  P[6] = {P[2].x + 2 * dir * h, P[2].y};
  P[7] = {P[2].x + 2.5 * dir * h, P[2].y + p};
  P[8] = {P[2].x + 3 * dir * h, P[2].y};
  bool inclinedRect = !horizontal && !round;
  // On an inclined rectangular insert the last piece is twice as long, so it ends g beyond the
  // plan length where the tilted end face reaches.
  P[9] = {P[8].x + dir * (inclinedRect ? 2 * g : g), P[8].y};
  P[10] = {P[0].x + dir * len, 0};
  P[11] = {P[0].x + dir * len / 2, 0};
  // The second pass mirrors y for the lower side. The changes made to points 3, 5 and 7 at the end
  // of a pass persist, which is harmless because nothing after the loop reads them.
  for (double s : {1.0, -1.0}) {
    auto line = [&](const Pt& u, const Pt& v) {
      HostDrawLine(u.x, s * u.y, v.x, s * v.y, 1);
    };
    auto arc = [&](const Pt& u, const Pt& v, const Pt& w) {
      HostDrawArc3Points(u.x, s * u.y, v.x, s * v.y, w.x, s * w.y, 1);
    };
    if (!round) {
      line(P[0], P[1]);
      line(P[1], P[2]);
    }
    arc(P[2], P[3], P[4]);
    arc(P[4], P[5], P[6]);
    arc(P[6], P[7], P[8]);
    line(P[8], P[9]);
    // The lower side's waves run parallel to the upper side's.
    P[3].y -= 2 * p;
    P[5].y += 2 * p;
    P[7].y -= 2 * p;
  }
  if (inclinedRect) {
    HostDrawLine(P[8].x, P[8].y, P[8].x, -P[8].y, 1);
    if (view == 3) HostDrawLine(P[9].x, P[9].y, P[9].x, -P[9].y, 1);
  } else if (!horizontal && round) {
    // The half ellipses stand for the tilted round ends, and theta turns them by 180 degrees when
    // the ends were swapped. View 3 adds the other half at x2, with its axes.
    double theta = dir == -1 ? 0 : 180;
    DrawHalfEllipse(x2, 0, theta, a, A);
    DrawHalfEllipse(x1, 0, theta, a, A);
    if (view == 3) {
      DrawHalfEllipse(x2, 0, theta + 180, a, A);
      HostDrawLine(x2, P[9].y + 0.025 * A, x2, -P[9].y - 0.025 * A, 2);
      double k = 0.525 * HostSinDeg(45) * A;
      HostDrawLine(x2 + k, 0, x2 - k, 0, 2);
    }
  } else if (horizontal && round) {
    HostDrawLine(P[9].x, P[9].y, P[9].x, -P[9].y, 1);
    HostDrawLine(P[1].x, P[1].y, P[1].x, -P[1].y, 1);
    HostDrawLine(P[0].x, P[0].y, P[10].x, P[10].y, 3);
  } else {
    HostDrawLine(P[9].x, P[9].y, P[9].x, -P[9].y, 1);
  }
}

// Marks a level duct with a diagonal over 70 percent of its length and width and a small circle in
// the middle. For L 300 and A 200 the line runs from -105, -70 to 105, 70 about x4, y4, which must
// already be calculated; with B no larger than L the circle's radius is 10.5.
void DrawDamperSymbol(ElementParams* r) {
  if (r->binding != 0) return;
  double cx = r->x4, cy = r->y4;
  double u = 0.35 * r->L, v = 0.35 * r->end[0].A;
  HostDrawLine(cx - u, cy - v, cx + u, cy + v, 1);
  double m = std::max({r->end[0].A, r->end[0].B, r->L});
  HostDrawCircle(cx, cy, 0.035 * m, 1);
}

// Unlike Draw, this does not calculate the ends, so CalcEnds must have placed them before; a
// negative view returns 0 without drawing.
int CConstRect::DrawFlexInsert(int view) {
  if (view < 0) return 0;
  const ElementParams& p = params_;
  DrawFlexInsertOutline(p.end[0].x, p.end[0].z, p.end[1].x, p.end[1].z,
                        p.end[0].A, p.end[0].B, view);
  return 1;
}

void CConstRect::DrawDamperMark() { DrawDamperSymbol(&params_); }

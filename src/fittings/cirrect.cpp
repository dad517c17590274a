// The rectangular-to-round and round-to-round transitions: their tables,
// the ends they join, their outline along a vertical axis, area and mass.
#include "cirrect.h"

#include <cmath>
#include <cstring>

#include "numeric.h"
#include "servisv.h"

namespace {

// Differences of up to 0.1 count as no change, so rounding in a copied size does not start a new
// catalogue search: 200 against 200.05 is unchanged, 200 against 200.2 is changed.
bool Changed(double a, double b) { return std::fabs(a - b) > 0.1; }

}  // namespace

// ---------------------------------------------------------------------------
// CCirRect
// ---------------------------------------------------------------------------
CCirRect::CCirRect() {
  type_ = kRectRoundTransition;
  lastRotation_ = 3;
  SetTypeName();
}

// The round end goes in as a D by D section. At rotation 1 or 3 the rectangular sides trade
// places, so an end with A = 400 and B = 200 is passed as 200 by 400.
void CCirRect::CalcGeometry() {
  const ElementParams& p = params_;
  const double D = p.end[1].A;
  if (p.rotation == 1 || p.rotation == 3)
    CalcGeometryFor(p.end[0].B, p.end[0].A, D, D, 20);
  else
    CalcGeometryFor(p.end[0].A, p.end[0].B, D, D, 20);
}

// Modes 1 and 2 look for the rectangular sides, mode 3 for the round diameter; with another mode
// no row matches and the result is 0. The table holds the sides unturned, so they are swapped
// before the comparison and swapped back on storing: at rotation 1, A = 200 and B = 400 match the
// row s = 400, h = 200.
int CCirRect::FindCatalogueRecord(int mode) {
  ElementParams& p = params_;
  const bool turned = p.rotation == 1 || p.rotation == 3;
  const double s = turned ? p.end[0].B : p.end[0].A;
  const double h = turned ? p.end[0].A : p.end[0].B;
  const double D = p.end[1].A;
  const double tol = joinTolerance_;
  CSH7 row;
  const bool found =
      FindCatalogueRow(static_cast<int>(type_), &row, [&](const CSH7& r) {
        if (mode == 1 || mode == 2)
          return Near(r.s, s, tol) && Near(r.h, h, tol);
        return mode == 3 && Near(r.d, D, tol);
      });
  // A hit replaces the requested sizes with the row's own, so a value that was merely within
  // tolerance becomes the catalogue size.
  if (found) {
    p.end[1].A = row.d;
    p.L = row.dL;
    SetCatalogueData(&p, row.Mk, row.t, row.m, row.p);
    p.end[0].A = turned ? row.h : row.s;
    p.end[0].B = turned ? row.s : row.h;
  }
  return found ? 1 : 0;
}

// A side B below 0.1 marks a round end. With bindPoint 2 the round end of the fitting is being
// joined and needs such a neighbour; otherwise the neighbour must be rectangular.
bool CCirRect::AcceptsEnd(ParamTest end) {
  if (AbsInt(end.dirCode) > 1) return false;
  return params_.bindPoint == 2 ? end.B < 0.1 : end.B >= 0.1;
}

void CCirRect::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  ChooseContextMenu();
  ElementParams& p = params_;
  // Returning here keeps the menu as ChooseContextMenu left it, and placeMode as FitToNeighbor set
  // it.
  if (ConnectionPointCount() == 0 || p.binding != 1) return;
  const bool turnable = CanRotate(static_cast<int>(type_), p);
  if (p.bindPoint != 2) {
    p.placeMode = 0;
    request_.menu = turnable ? 868 : 848;
  } else if (turnable) {
    p.placeMode = 0;
    request_.menu = 868;
  } else {
    request_.menu = 848;
  }
}

void CCirRect::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    const double D = r->end[1].A;
    r->area = static_cast<float>(
        1.1 * r->L * (r->end[0].A + r->end[0].B + 3.1416 * D * 0.25) * 1e-6);
    // Uses the area stored just above, so the two assignments must keep their order.
    r->mass = r->area * r->mat.thickness * r->mat.density;
  }
  r->ratio = 0.1f;
}

// Returns -1 when the joined end kept its size and no search was made, 1 when a row was found, and
// 0 when none was.
int CCirRect::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  AdoptNeighbourDirection(&p, end);
  int result = -1;
  if (p.bindPoint == 1) {
    if (Changed(p.end[0].A, snapshot_.end[0].A) ||
        Changed(p.end[0].B, snapshot_.end[0].B))
      result = MatchCatalogueToEnd(end, 1, p.end[0].A, p.end[0].B) ? 1 : 0;
  } else if (Changed(p.end[1].A, snapshot_.end[1].A)) {
    result = MatchCatalogueToEnd(end, 3, p.end[1].A, p.end[1].B) ? 1 : 0;
  }
  // The rollback also brings back the snapshot's binding and bindPoint, which the choice of
  // placeMode below then reads.
  if (result == 0) p = snapshot_;
  if (p.binding == 0 || p.bindPoint == 1)
    p.placeMode = 0;
  else
    p.placeMode = CanRotate(static_cast<int>(type_), p) ? 1 : 0;
  if (ConnectionPointCount() == 0) p.placeMode = 1;
  // Must come last: it reads the final binding and bindPoint and may set placeMode back to 0.
  PrepareRequest();
  return result;
}

int CCirRect::RegenerateFromObject(HostRef) { return 0; }

int CCirRect::DrawOutline(bool full) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  const double x2 = e2.x, y2 = e2.y, D = e2.A;
  const int style = LineStyle(-1);
  HostDrawCircle(x2, y2, D / 2, style);
  HostDrawCircle(e1.x, e1.y, 0.1, 1);
  // Side B of the rectangular end lies along x and side A along y.
  const double xl = e1.x - e1.B / 2, xr = e1.x + e1.B / 2;
  const double yb = e1.y - e1.A / 2, yt = e1.y + e1.A / 2;
  HostDrawLine(xl, yb, xl, yt, style);
  HostDrawLine(xl, yt, xr, yt, style);
  HostDrawLine(xr, yt, xr, yb, style);
  HostDrawLine(xr, yb, xl, yb, style);
  if (!full) return 1;
  HostDrawLine(x2 - 0.55 * D, y2, x2 + 0.55 * D, y2, 3);
  HostDrawLine(x2, y2 - 0.55 * D, x2, y2 + 0.55 * D, 3);
  // All four points start at the circle's centre, so an output that the host call does not write
  // still gives a defined line end.
  double h1x = x2, h1y = y2, h2x = x2, h2y = y2;
  double v1x = x2, v1y = y2, v2x = x2, v2y = y2;
  HostIntersectCircleLine(x2, y2, D / 2, x2 - 2 * D, y2, 0, &h1x, &h1y, &h2x,
                          &h2y);
  HostIntersectCircleLine(x2, y2, D / 2, x2, y2 + 2 * D, 90, &v1x, &v1y, &v2x,
                          &v2y);
  // The cast drops the fraction, so a line at 90.7 degrees counts as upright, while one at 89.9
  // becomes 89 and is drawn.
  auto direction = [](double ax, double ay, double bx, double by) {
    return static_cast<int>(HostLineAngle(ax, ay, bx, by));
  };
  // Corner lines to the circle's side points, unless they run upright...
  auto toSide = [&](double ax, double ay, double bx, double by) {
    // An upright line would run along the rectangle's own side. With A = B = D = 200 on one
    // centre, the corner (-100, 100) and the side point (-100, 0) give 270 degrees, and nothing is
    // drawn.
    int d = direction(ax, ay, bx, by);
    if (d != 90 && d != 270) DrawSegment(ax, ay, bx, by, -1);
  };
  toSide(xl, yt, h2x, h2y);
  toSide(xl, yb, h2x, h2y);
  toSide(xr, yt, h1x, h1y);
  toSide(xr, yb, h1x, h1y);
  // ...and to its top and bottom points, unless they run level.
  auto toPole = [&](double ax, double ay, double bx, double by) {
    int d = direction(ax, ay, bx, by);
    if (d != 0 && d != 180) DrawSegment(ax, ay, bx, by, -1);
  };
  toPole(xl, yt, v1x, v1y);
  toPole(xr, yt, v1x, v1y);
  toPole(xl, yb, v2x, v2y);
  toPole(xr, yb, v2x, v2y);
  return 1;
}

// ---------------------------------------------------------------------------
// CCirCir
// ---------------------------------------------------------------------------
CCirCir::CCirCir() {
  type_ = kRoundTransition;
  lastRotation_ = 3;
  SetTypeName();
}

void CCirCir::CalcGeometry() {
  ElementParams& p = params_;
  // Stored in params_ and not in a local, because DrawOutline also chooses by variant.
  if (p.variant != 1 && p.variant != 3) p.variant = 3;
  const double D1 = p.end[0].A, D2 = p.end[1].A;
  CalcGeometryFor(D1, D1, D2, D2, 60);
}

int CCirCir::FindCatalogueRecord(int mode) {
  if (!CatalogueFileExists(static_cast<int>(type_))) return 0;
  ElementParams& p = params_;
  // B = 0 marks both ends as round; it stays so even when no row matches.
  p.end[0].B = 0;
  p.end[1].B = 0;
  const double tol = joinTolerance_;
  CSH9 row;
  const bool found =
      FindCatalogueRow(static_cast<int>(type_), &row, [&](const CSH9& r) {
        // The mode numbers differ from those of CCirRect: here 1 is the diameter of end 1 and 2
        // that of end 2.
        if (mode == 1) return Near(p.end[0].A, r.D, tol);
        return mode == 2 && Near(p.end[1].A, r.d, tol);
      });
  if (found) {
    p.end[0].A = row.D;
    p.end[1].A = row.d;
    p.L = row.L;
    SetCatalogueData(&p, row.Mk, row.t2, row.m, row.p);
  }
  return found ? 1 : 0;
}

bool CCirCir::AcceptsEnd(ParamTest end) {
  if (AbsInt(end.dirCode) > 1) return false;
  // Both ends are round, so bindPoint plays no part here.
  return end.B < 0.1;
}

void CCirCir::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  ChooseContextMenu();
  ElementParams& p = params_;
  if (ConnectionPointCount() == 0 || p.binding != 1) return;
  p.placeMode = 0;
  request_.menu = CanRotate(static_cast<int>(type_), p) ? 868 : 848;
}

void CCirCir::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    // A diameter given only in B is moved to A in the caller's record itself, not just for this
    // sum.
    if (r->end[0].A == 0) r->end[0].A = r->end[0].B;
    if (r->end[1].A == 0) r->end[1].A = r->end[1].B;
    // Mean circumference times length, without the slant of the wall: diameters 200 and 100 with L
    // = 300 give 0.141372.
    r->area = static_cast<float>((r->end[0].A + r->end[1].A) * 3.1416 * r->L *
                                 0.5 * 1e-6);
    r->mass = r->area * r->mat.thickness * r->mat.density;
  }
  r->ratio = 0.1f;
}

int CCirCir::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  // Kept because AdoptNeighbourDirection may change the binding; the comparison is made before a
  // failed search can restore the snapshot.
  const int16_t axis = p.binding;
  AdoptNeighbourDirection(&p, end);
  const bool axisChanged = p.binding != axis;
  int result = -1;
  if (p.bindPoint == 1) {
    if (Changed(p.end[0].A, snapshot_.end[0].A))
      result = MatchCatalogueToEnd(end, 1, p.end[0].A, p.end[0].B) ? 1 : 0;
  } else if (Changed(p.end[1].A, snapshot_.end[1].A)) {
    result = MatchCatalogueToEnd(end, 2, p.end[1].A, p.end[1].B) ? 1 : 0;
  }
  if (result == 0) p = snapshot_;
  // With the axis unchanged, placeMode keeps its value here, unlike in CCirRect, which chooses it
  // on each call.
  if (axisChanged) {
    if (p.binding == 1)
      p.placeMode = CanRotate(static_cast<int>(type_), p) ? 1 : 0;
    else
      p.placeMode = 0;
  }
  if (ConnectionPointCount() == 0) p.placeMode = 1;
  PrepareRequest();
  return result;
}

int CCirCir::RegenerateFromObject(HostRef) { return 0; }

int CCirCir::DrawOutline(bool full) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  const int style = LineStyle(-1);
  HostDrawCircle(e1.x, e1.y, e1.A / 2, style);
  HostDrawCircle(e2.x, e2.y, e2.A / 2, style);
  if (!full) return 1;
  // Centre lines pass the circle by a twentieth of the diameter on each side: for 200 they reach
  // 110 from the centre, the circle 100.
  const double r1 = 0.55 * e1.A, r2 = 0.55 * e2.A;
  HostDrawLine(e1.x - r1, e1.y, e1.x + r1, e1.y, 3);
  HostDrawLine(e1.x, e1.y - r1, e1.x, e1.y + r1, 3);
  // With variant 1 the centres lie apart, and end 2 needs just the centre line that crosses the
  // offset; the one along it would fall on the line of end 1.
  if (p.variant == 1) {
    // The centre line of end 2 across its offset.
    if (std::fabs(e2.y - e1.y) <= 0.1)
      HostDrawLine(e2.x, e2.y - r2, e2.x, e2.y + r2, 3);
    else
      HostDrawLine(e2.x - r2, e2.y, e2.x + r2, e2.y, 3);
  }
  return 1;
}

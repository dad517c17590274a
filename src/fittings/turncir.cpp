/*
 * Turns a diameter and an inner bend radius into the plan drawing, catalogue data, mass and dialog
 * sketch of a round elbow. Draw repairs the record, lets CalcGeometry place the ends and then
 * hands over to DrawView, so the views can rely on finished ends, corner and bend centre. DrawView
 * picks the mitred plan, the view from above or, for the 90° elbow in a turned binding,
 * DrawAltView. The 45° elbow inherits the lookup, mass and sketch and replaces the geometry and
 * the views. Most drawing runs through DrawPasses, where only the first pass adds axes and seams.
 */
#include "turncir.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "arrvent.h"
#include "elemtypes.h"
#include "sectiondraw.h"
#include "servisv.h"

namespace {
constexpr double kSin45 = 0.70710678118654752;

struct Pt {
  double x = 0, y = 0;
};

Pt Polar(Pt p, double angle, double distance) {
  Pt r;
  HostMovePointPolar(p.x, p.y, angle, distance, &r.x, &r.y);
  return r;
}
Pt Mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
Pt At(const EndParams& e) { return {e.x, e.y}; }
double Dist(Pt a, Pt b) { return HostDistance(a.x, a.y, b.x, b.y); }
double Dir(Pt a, Pt b) { return HostLineAngle(a.x, a.y, b.x, b.y); }
void Arc3(Pt a, Pt b, Pt c, int style) {
  HostDrawArc3Points(a.x, a.y, b.x, b.y, c.x, c.y, style);
}
}  // namespace

// ---------------------------------------------------------------------------
// CTurn90Cir
// ---------------------------------------------------------------------------
CTurn90Cir::CTurn90Cir() {
  lastBinding_ = 3;
  params_.variant = kElbow90;
  type_ = kRoundElbow90;
  SetTypeName();
}

int CTurn90Cir::Draw(int view) {
  ElementParams& p = params_;
  // A section given only by B is taken over as a diameter. This has to come before CalcGeometry,
  // which copies A to end 2 and uses it for both sides of the bend.
  if (p.end[0].A == 0) p.end[0].A = p.end[0].B;
  if (p.bindPoint < 1 || p.bindPoint > 2) p.bindPoint = 1;
  CalcGeometry();
  // A negative view updates the geometry without drawing anything.
  if (view >= 0) DrawView(view);
  return 2;
}

void CTurn90Cir::CalcGeometry() {
  params_.end[1].A = params_.end[0].A;
  params_.end[1].B = params_.end[0].B;
  CalcGeometry90(params_.end[0].A, params_.end[0].A);
}

// Takes the first row whose diameter differs from end 1 by less than joinTolerance_. The table
// follows type_, so the 45° elbow uses this same code with its own table.
int CTurn90Cir::FindCatalogueRecord(int) {
  ElementParams& p = params_;
  bool taken = false;
  for (const CSHturnC& row : ReadCatalogue<CSHturnC>(static_cast<int>(type_))) {
    if (!(std::fabs(row.s - p.end[0].A) < joinTolerance_)) continue;
    SetCatalogueData(&p, row.Mk, row.t2, row.m, row.p);
    // The table gives the radius of the centre line while R is the inner radius: a diameter of 200
    // with dR = 300 gives R = 200.
    p.R = row.dR - row.s / 2;
    // The size snaps to the table value; end 2 follows at the next CalcGeometry.
    p.end[0].A = row.s;
    taken = true;
    break;
  }
  // These defaults apply with or without a row: a missing or tiny radius becomes half the
  // diameter. When no row fits, an R of 0.1 or more from before is kept, and only the return value
  // tells that the lookup failed.
  if (p.R < 0.1) p.R = p.end[0].A / 2;
  if (p.L3 < 0.1) p.L3 = p.end[0].A / 2;
  return taken ? 1 : 0;
}

bool CTurn90Cir::AcceptsEnd(ParamTest end) {
  // A B below 0.1 marks a round end. The 90° elbow takes it with any direction code, the 45° elbow
  // only with code 0.
  return (params_.variant == kElbow90 || end.dirCode == 0) && end.B < 0.1;
}

void CTurn90Cir::CalcAreaMass(ElementParams* r) {
  // The bend's share of the whole torus: its angle over the full turn.
  const double f = (r->variant == kElbow45 ? 45.0 : 90.0) / 360.0;
  const double D = r->end[0].A;
  const double Rc = D / 2 + r->R;
  if (!r->massFromCat) {
    // The torus surface is 4π² times centre-line radius times tube radius, and the factor is about
    // 4π². For D = 200, R = 100 and 90° this is 39.4786 * 200 * 100 * 0.25 * 1e-6, about 0.197.
    double area = 39.47860224 * Rc * (D / 2) * f * 1e-6;
    r->area = static_cast<float>(area);
    r->mass = static_cast<float>(area * r->mat.thickness * r->mat.density);
  } else {
    MassFromCatalogue(r);
  }
  r->ratio = 0.1f;
}

void CTurn90Cir::DrawSegments(double cx, double cy, double D, double R,
                              int side, bool first) {
  // The mirroring negates y after the polar step, so it reflects about the x axis and not about
  // the bend centre. End 1's middle lies on that axis and therefore stays where it is for both
  // sides.
  const double s = side == 1 ? -1 : 1;
  const double c = HostCosDeg(22.5);
  // Dividing by the cosine puts the first and last joints on the tangents at the ends, so the end
  // pieces leave their faces square. With R = 100 the joint lies at radius 108.2, whose share
  // along the end's own radius is 100 again.
  const double rIn = R / c, rOut = (R + D) / c, rMid = (rIn + rOut) / 2;
  const double Rc = D / 2 + R;
  auto at = [&](double angle, double r) {
    Pt p = Polar({cx, cy}, angle, r);
    p.y *= s;
    return p;
  };
  auto line = [&](Pt a, Pt b, int style) {
    DrawSegment(a.x, a.y, b.x, b.y, style);
  };
  // Only the two outermost points use r0; the three joints between them use r1.
  auto edge = [&](double r0, double r1, int style) {
    const double angles[5] = {0, 22.5, 45, 67.5, 90};
    for (int i = 0; i < 4; ++i)
      line(at(angles[i], i == 0 ? r0 : r1), at(angles[i + 1], i == 3 ? r0 : r1),
           style);
  };
  edge(R, rIn, -1);
  edge(R + D, rOut, -1);
  if (!first) return;
  for (double a : {0.0, 90.0}) line(at(a, R), at(a, R + D), -1);
  for (double a : {22.5, 45.0, 67.5}) line(at(a, rIn), at(a, rOut), -1);
  edge(Rc, rMid, 3);
}

void CTurn90Cir::DrawView(int view) {
  ElementParams& p = params_;
  // A turned binding has its own pictures, which DrawAltView chooses from the heights of the ends.
  if (p.binding != 0) {
    DrawPasses([&](bool first) { DrawAltView(first); });
    return;
  }
  auto pass = [&](bool first) {
    const EndParams &e1 = p.end[0], &e2 = p.end[1];
    const double D = e1.A, R = p.R, Rc = D / 2 + R;
    if (p.rotation == 0) {
      // With the centre Rc below the origin, end 1 at 90° on the arc falls exactly on the origin.
      DrawSegments(0, -Rc, D, R, p.side, first);
      return;
    }
    // Turning up or down, seen from above.
    if (first) DrawSegment(e1.x, D / 2, e1.x, -D / 2, -1);
    DrawSegment(e1.x, D / 2, e2.x, D / 2, -1);
    DrawSegment(e1.x, -D / 2, e2.x, -D / 2, -1);
    // This half circle closes the outline beyond end 2; the rest of the end circle is added
    // further down, for a side other than 1 only.
    HostDrawArc(e2.x, 0, D / 2, 270, 90, 1, LineStyle(-1));
    if (!first || view == 5) return;
    const double g = 0.05 * Rc;
    HostDrawLine(e1.x, 0, e2.x + D / 2 + g, 0, 3);
    HostDrawLine(e2.x, (g + D) / 2, e2.x, -(g + D) / 2, 3);
    const int style = LineStyle(-1);
    // The seam arcs bow towards end 2 for side 1 and towards end 1 otherwise. In the first case
    // they are placed by fractions of the plan distance between the ends, in the second by
    // multiples of the radius measured back from end 2.
    if (p.side == 1) {
      const double c = GetDistance12();
      for (auto [f1, f2] : {std::pair{0.41, 0.65}, std::pair{0.76, 1.16}})
        Arc3({e1.x + f1 * c, D / 2}, {e1.x + f2 * c, 0},
             {e1.x + f1 * c, -D / 2}, style);
    } else {
      HostDrawArc(e2.x, 0, D / 2, 270, 90, -1, style);
      const double r = D / 2;
      for (auto [f1, f2] : {std::pair{0.5, 1.26}, std::pair{1.2, 1.61}})
        Arc3({e2.x - f1 * r, r}, {e2.x - f2 * r, 0}, {e2.x - f1 * r, -r},
             style);
    }
  };
  // View 5 shows only the outer contour, so there is no second pass with the bare sizes. The
  // insulation still has to be taken off again, or the record would keep the enlarged sizes.
  if (view == 5) {
    bool insulated = AddInsulationToSizes(+1);
    pass(true);
    if (insulated) AddInsulationToSizes(-1);
    return;
  }
  DrawPasses(pass);
}

// Sorts the elbow by the heights of its ends against the corner, end[2]. One end level with it
// means a horizontal leg, ends on opposite sides mean a vertical chord, and ends on the same side
// a horizontal chord. If both ends are level, end 1 counts as the horizontal leg.
int CTurn90Cir::DrawAltView(bool first) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &c3 = p.end[2];
  const double D = e1.A, R = p.R;
  const int style = LineStyle(-1);
  const Pt corner = At(c3);
  auto line = [&](Pt a, Pt b, int s) { DrawSegment(a.x, a.y, b.x, b.y, s); };
  const bool level1 = std::fabs(e1.z - c3.z) < 0.5;
  const bool level2 = std::fabs(e2.z - c3.z) < 0.5;
  if (level1 || level2) {
    // A horizontal leg H and an inclined or vertical leg V.
    const EndParams& h = level1 ? e1 : e2;
    const EndParams& v = level1 ? e2 : e1;
    const Pt H = At(h), V = At(v);
    const double Lc = Dist(corner, V);
    // The slope of leg V, from its plan length and its rise; a leg straight up gives 90°.
    const double alpha = HostLineAngle(0, c3.z, Lc, v.z);
    // The lengths of an end piece along the outer and the inner side, matching the first joint of
    // the mitred plan: R = 100 gives ti = 41.4.
    const double to = (R + D) * HostTanDeg(22.5), ti = R * HostTanDeg(22.5);
    // The bow of the seams in plan: 0 for a leg straight up, 29.3 for D = 200 rising at 45°, and D
    // for one straight down.
    const double e = (D / 2) * (1 - HostSinDeg(alpha));
    const double bV = Dir(V, corner), bH = Dir(H, corner);
    const double u = v.z < c3.z ? 1 : 0;
    const double sa = HostSinDeg(alpha), ca = HostCosDeg(alpha);
    // Moving along bV or bH leads away from the other leg, so the points ending in o lie on the
    // outside of the bend and those ending in i on the inside.
    const Pt Ho = Polar(H, bV, D / 2), Hi = Polar(H, bV + 180, D / 2);
    const Pt ToH = Polar(Ho, bH, to), TiH = Polar(Hi, bH, ti);
    const Pt Vo = Polar(V, bH, D / 2), Vi = Polar(V, bH + 180, D / 2);
    const Pt Va = Polar(V, bV, sa * D / 2), Vb = Polar(V, bV + 180, sa * D / 2);
    // Lengths along the sloping leg shrink in plan by the cosine of its slope; on a vertical leg
    // the joint falls onto the end itself.
    const Pt ToV = Polar(Vo, bV, ca * to), TiV = Polar(Vi, bV, ca * ti);
    Pt Mo = Polar(ToV, Dir(ToV, ToH), (Dist(ToH, ToV) - e) / 2);
    Pt foot = H;
    // The direction from H to its foot on the line between the outer joints points out of the
    // bend, and the middle joint's outer point is pushed that way by e.
    HostPerpendicularFoot(H.x, H.y, ToH.x, ToH.y, ToV.x, ToV.y, &foot.x,
                          &foot.y);
    Mo = Polar(Mo, Dir(H, foot), e);
    const Pt Mi = Polar(Mo, Dir(Mo, Mid(TiV, TiH)), Dist(ToH, TiH));
    const Pt Ca = Mid(ToH, TiH);
    Pt Cb = Mid(Mo, Mi);
    // The bow points towards the seam at H while V lies at or above the corner; u reverses it when
    // V lies lower.
    Cb = Polar(Cb, Dir(Cb, Ca) + 180 * u, e);
    Cb.x += 0.1;
    Cb.y += 0.1;
    Pt Cv = Mid(ToV, TiV);
    Cv = Polar(Cv, Dir(Cv, Cb) + 180 * u, 1.1 * e);
    Cv.x += 0.1;
    Cv.y += 0.1;
    // Runs up the inner side from V to H, across the end at H and back along the outer side. It
    // stays open at V, where the half ellipse closes it.
    const Pt poly[10] = {Vi, TiV, Mi, TiH, Hi, Ho, ToH, Mo, ToV, Vo};
    for (int i = 0; i < 9; ++i) line(poly[i], poly[i + 1], -1);
    line(ToH, TiH, -1);
    Arc3(Mo, Cb, Mi, style);
    Arc3(ToV, Cv, TiV, style);
    if (first) line(H, Ca, 3);
    const double axis = p.rotation != 0 ? 90 : -90;
    DrawHalfEllipseStyle(V.x, V.y, axis, 45, D, static_cast<short>(style));
    // An end above the corner opens upwards, so on a section layer the second half ellipse
    // completes it and the axis runs to its centre. In the other cases the axis stops at Va on the
    // ellipse.
    if (layer_.section && v.z > c3.z) {
      DrawHalfEllipseStyle(V.x, V.y, -axis, 45, D, static_cast<short>(style));
      if (first) {
        line(Va, Vb, 3);
        line(Vo, Vi, 3);
        Arc3(Ca, Cb, V, 3);
      }
    } else if (first) {
      Arc3(Ca, Cb, Va, 3);
    }
    return 1;
  }
  const bool above1 = e1.z > c3.z, above2 = e2.z > c3.z;
  if (above1 != above2) {
    // The symmetric elbow with its chord vertical.
    const Pt P = At(above1 ? e1 : e2);
    const double th = Dir(P, corner);
    const Pt C{p.x4, p.y4};
    const Pt Pp = Polar(P, th - 90, D / 2), Pm = Polar(P, th + 90, D / 2);
    // Q lies on the centre line and O on the outer side, D/2 further out, so the arc through Qm, O
    // and Qp is a true half circle. For D = 200 and R = 100 they lie 200 and 300 from C.
    const Pt Q = Polar(C, th, D / 2 + R);
    const Pt Qp = Polar(Q, th - 90, D / 2), Qm = Polar(Q, th + 90, D / 2);
    const Pt O = Polar(C, th, R + D);
    line(Qp, Pp, -1);
    line(Qm, Pm, -1);
    Arc3(Qm, O, Qp, style);
    Arc3(Polar(Qm, th + 180, 0.09 * D), Polar(Q, th, 0.4 * D),
         Polar(Qp, th + 180, 0.09 * D), style);
    if (first) {
      line(P, Polar(C, th, 1.05 * D + R), 3);
      HostDrawCircle(C.x, C.y, 0.1, 3);
    }
    return 1;
  }
  // The symmetric elbow with its chord horizontal.
  const Pt E1 = At(e1), E2 = At(e2);
  const double th = Dir(E1, corner);
  const double L = Dist(E1, E2);
  const Pt M = Polar(E1, th, L / 2);
  const Pt M1 = Polar(M, th, 0.25 * L), M2 = Polar(M, th, -0.25 * L);
  const double u = c3.z > e1.z ? 1 : 0;
  for (double s : {-90.0, 90.0})
    line(Polar(E1, th + s, D / 2), Polar(E2, th + s, D / 2), -1);
  line(Polar(M, th - 90, D / 2), Polar(M, th + 90, D / 2), -1);
  // With the corner above the ends the seams bow outwards, each to its own end; with the corner
  // below they bow to the middle. D = 200 gives a bow of 46.9.
  const double push = 0.8 * (1 - kSin45) * D;
  Arc3(Polar(M2, th - 90, D / 2), Polar(M2, th + 180 * u, push),
       Polar(M2, th + 90, D / 2), style);
  Arc3(Polar(M1, th - 90, D / 2), Polar(M1, th + 180 + 180 * u, push),
       Polar(M1, th + 90, D / 2), style);
  if (first)
    line(Polar(E1, th + 180 * u, kSin45 * D / 2),
         Polar(E2, th + 180 + 180 * u, kSin45 * D / 2), 3);
  return 1;
}

HostRef CTurn90Cir::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  // The sketch works on the live record, which stays replaced and rescaled afterwards, and is
  // replaced even when the size is too small and 0 is returned.
  p = record;
  if (p.end[0].A < 0.1) return 0;
  p.bindPoint = 1;
  p.binding = 0;
  // Scales the elbow so that its diameter fills sketchScale_; R keeps its proportion unless it
  // falls below 6 % of the diagonal, where it would be too small to dimension.
  const double k = sketchScale_ / p.end[0].A;
  const double D = sketchScale_;
  p.end[0].A = D;
  p.R = k * p.R;
  const double d = 2.8 * D + p.R;
  const double diag = CalcDiagonal(d, d);
  p.R = std::max(p.R, 0.06 * diag);
  HostRef group = HostOpenGroup(1);
  // Draw computes the ends, so everything below that reads e1 and e2 must come after it.
  Draw(1);
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  HostDrawLine(e1.x, e1.y, e1.x - 0.08 * D, e1.y, 3);
  const double s = p.side == 0 ? 1 : -1;
  if (p.rotation == 0) {
    const double phi = p.variant;
    HostDrawLine(e2.x, e2.y, e2.x + 0.08 * D * HostCosDeg(phi),
                 e2.y - s * 0.08 * D * HostSinDeg(phi), 3);
    const double cx = e1.x, cy = e1.y - s * (D / 2 + p.R);
    // The radius is dimensioned along the bisector of the bend: at 45° for the 90° elbow and at
    // 67.5° for the 45° one.
    DrawRadiusDimension(cx, cy, s * (90 - phi / 2), D / 2 + p.R);
    HostDrawPoint(cx, cy, 1);
  } else {
    float u = 0, h = 0;
    CalcSketchSizes(static_cast<float>(diag / 2), &u, &h);
    if (!(type_ == kRoundElbow45 && p.rotation == 1))
      DrawDimension(false, "R", e1.x, e1.y - D / 2, e2.x, e2.y - D / 2, -u, h,
                    false);
    if (p.side == 0) DrawRoundEndMark(e2.x, e2.y, D, 180);
  }
  DrawSectionDimension(1, diag / 2, true, -1, "D", true);
  const double ext[8] = {-1.2 * D, 0, 1.5 * D + p.R, 0, 0, -d / 2, 0, d / 2};
  MarkSketchExtents(ext);
  DrawEndNumber(1, 1, diag / 2);
  DrawEndNumber(2, 1, diag / 2);
  HostCloseGroup();
  return group;
}

// ---------------------------------------------------------------------------
// CTurn45Cir
// ---------------------------------------------------------------------------
CTurn45Cir::CTurn45Cir() {
  // The base constructor has already set the 90° values, so code and type are replaced and the
  // name is set again to match; lastBinding_ stays 3.
  params_.variant = kElbow45;
  type_ = kRoundElbow45;
  SetTypeName();
}

void CTurn45Cir::CalcGeometry() {
  params_.end[1].A = params_.end[0].A;
  params_.end[1].B = params_.end[0].B;
  CalcGeometry45(params_.end[0].A, params_.end[0].A);
}

int CTurn45Cir::RegenerateFromObject(HostRef) { return 0; }

void CTurn45Cir::DrawSegments(double cx, double cy, double D, double R,
                              int side, bool first) {
  const double s = side == 1 ? -1 : 1;
  // The joints lie 11.25° inside the ends, so all three pieces touch the circle of radius R: R =
  // 100 gives joints at 101.96.
  const double c = HostCosDeg(11.25);
  const double rIn = R / c, rOut = (R + D) / c, rMid = (rIn + rOut) / 2;
  const double Rc = D / 2 + R;
  auto at = [&](double angle, double r) {
    Pt p = Polar({cx, cy}, angle, r);
    p.y *= s;
    return p;
  };
  auto line = [&](Pt a, Pt b, int style) {
    DrawSegment(a.x, a.y, b.x, b.y, style);
  };
  auto edge = [&](double r0, double r1) {
    line(at(45, r0), at(56.25, r1), -1);
    line(at(56.25, r1), at(78.75, r1), -1);
    line(at(78.75, r1), at(90, r0), -1);
  };
  edge(R, rIn);
  edge(R + D, rOut);
  if (!first) return;
  for (double a : {45.0, 90.0}) line(at(a, R), at(a, R + D), -1);
  for (double a : {56.25, 78.75}) line(at(a, rIn), at(a, rOut), -1);
  line(at(45, Rc), at(56.25, rMid), 3);
  line(at(90, Rc), at(78.75, rMid), 3);
  // Mirroring turns an angle a into 360 - a, so 56.25 to 78.75 becomes 281.25 to 303.75 about the
  // reflected centre.
  if (side == 1)
    HostDrawArc(cx, -cy, rMid, 281.25, 303.75, 1, 3);
  else
    HostDrawArc(cx, cy, rMid, 56.25, 78.75, 1, 3);
}

// The arc starts and ends on the duct's sides at f1 * L from end 1 and peaks at f2 * L, so it bows
// towards end 2 when f2 is the larger.
void CTurn45Cir::DrawCrossArc(double theta, double L, double f1, double f2) {
  const EndParams& e1 = params_.end[0];
  const double D = e1.A;
  const Pt P1 = Polar(At(e1), theta, f1 * L);
  const Pt P2 = Polar(At(e1), theta, f2 * L);
  Arc3(Polar(P1, theta - 90, D / 2), P2, Polar(P1, theta + 90, D / 2), 1);
}

void CTurn45Cir::DrawView(int view) {
  if (view == 5) return;
  DrawPasses([&](bool first) {
    const ElementParams& p = params_;
    const EndParams &e1 = p.end[0], &e2 = p.end[1];
    const double D = e1.A, R = p.R;
    const short style = static_cast<short>(LineStyle(-1));
    if (p.binding == 1) {
      // End 1 vertical, seen from above.
      if (p.side == 1) {
        DrawHalfEllipseStyle(e1.x, e1.y, 0, 45, -D, style);
      } else {
        HostDrawCircle(e1.x, e1.y, D / 2, style);
        if (first) {
          HostDrawLine(-0.525 * D, 0, 0.525 * D, 0, 3);
          HostDrawLine(0, -0.525 * D, 0, 0.525 * D, 3);
        }
      }
      DrawSegment(e1.x, e1.y + D / 2, e2.x, e2.y + D / 2, -1);
      DrawSegment(e1.x, e1.y - D / 2, e2.x, e2.y - D / 2, -1);
      // The end is tilted by 45°, so its circle appears as an ellipse; the sign of the diameter
      // selects the half that is drawn.
      DrawHalfEllipseStyle(e2.x, e2.y, 0, 45, p.side == 0 ? D : -D, style);
    } else if (p.rotation != 0) {
      // Turning up or down, seen from above.
      if (first) DrawSegment(e1.x, e1.y + D / 2, e1.x, e1.y - D / 2, -1);
      DrawSegment(e1.x, e1.y + D / 2, e2.x, e2.y + D / 2, -1);
      DrawSegment(e1.x, e1.y - D / 2, e2.x, e2.y - D / 2, -1);
      const double v = p.side == 0 ? -1 : 1;
      DrawHalfEllipseStyle(e2.x, e2.y, 0, 45, v * D, style);
      const double th = GetAngle12(), L = GetDistance12();
      // For side 0 the second half completes the ellipse at end 2 and the seams bow back to end 1;
      // otherwise they bow towards end 2.
      if (p.side == 0) {
        DrawHalfEllipseStyle(e2.x, e2.y, 0, 45, -v * D, style);
        if (first) {
          DrawCrossArc(th, L, 0.28, 0.15);
          DrawCrossArc(th, L, 0.78, 0.4);
        }
      } else if (first) {
        DrawCrossArc(th, L, 0.28, 0.43);
        DrawCrossArc(th, L, 0.8, 1.2);
      }
      HostDrawLine(e1.x, e1.y, e2.x + kSin45 * v * D / 2, e2.y, 3);
    } else {
      DrawSegments(0, -(D / 2 + R), D, R, p.side, first);
    }
  });
}

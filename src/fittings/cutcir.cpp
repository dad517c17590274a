// The round tap: its table, its outline on a round and on a rectangular
// duct, its area and mass, and the pictogram of its parameter dialog.
#include "cutcir.h"

#include <algorithm>
#include <cmath>

#include "lifetime.h"
#include "sectiondraw.h"
#include "servisv.h"

namespace {

// Draws the round tap with host lines and arcs and works out its area and mass. Draw first has
// ComputeEndAngles place the ends, then sets CutDepth and goes to the round or rectangular duct's
// outline by partC_, where the binding picks the view. An insulated tap is drawn twice: with
// enlarged sizes in its own style, then with bare sizes in style 4 and outline false, which leaves
// some edges out. The outline methods read CutDepth, branchAngle_ and footAngle_, so they depend
// on Draw's preparation. BuildPreview stands apart: it replaces params_ and draws a fixed sketch.
struct Pt {
  double x = 0, y = 0;
};

Pt EndPt(const EndParams& e) { return {e.x, e.y}; }

// The point comes back by value so that calls can be nested, as the outline methods do to go along
// one direction and then across it.
Pt Polar(Pt p, double angle, double distance) {
  Pt out;
  HostMovePointPolar(p.x, p.y, angle, distance, &out.x, &out.y);
  return out;
}

double Dist(Pt a, Pt b) { return HostDistance(a.x, a.y, b.x, b.y); }
double Dir(Pt a, Pt b) { return HostLineAngle(a.x, a.y, b.x, b.y); }

void AxisLine(Pt a, Pt b) { HostDrawLine(a.x, a.y, b.x, b.y, HOST_STYLE_AXIS); }

}  // namespace

// ---------------------------------------------------------------------------
// Table
// ---------------------------------------------------------------------------
// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
CCutCir::CCutCir() {
  // The rectangular tap's constructor has already run and named the object as its own type, so
  // type and name are both set again here. The third part starts at -1, which CalcAreaMass takes
  // as not yet unpacked.
  type_ = kRoundTap;
  SetTypeName();
  SetParts(0, 0, -1);
  CutDepth = 0;
}

CCutCir::~CCutCir() { sizes_.clear(); }

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
int CCutCir::Draw(int view) {
  // The ends are computed before the view test, so a negative view refreshes the end geometry
  // without drawing; CutDepth keeps its previous value then.
  ComputeEndAngles();
  if (view < 0) return 2;
  const double d = params_.end[0].A, D = params_.end[2].A;
  // A tap nearly as wide as the duct is cut in to the duct's axis, a smaller one to a third of the
  // diameter: D = 315 gives 157.5 with d = 315 and 105 with d = 100. It is taken before insulation
  // enlarges the sizes, so both passes use one depth.
  CutDepth = d + 1 > D ? D / 2 : D / 3;
  const uint16_t keepStyle = lineStyle_;
  const bool insulated = AddInsulationToSizes(+1);
  if (partC_ == 0)
    DrawOnRoundDuct(true, view);
  else
    DrawOnRectDuct(true, view);
  if (insulated) {
    // The enlargement has to be taken back before the bare outline is drawn, and this also leaves
    // the record with its own sizes. When nothing was added, this pass is skipped and nothing is
    // subtracted.
    AddInsulationToSizes(-1);
    lineStyle_ = 4;
    if (partC_ == 0)
      DrawOnRoundDuct(false, view);
    else
      DrawOnRectDuct(false, view);
  }
  lineStyle_ = keepStyle;
  const ElementParams& p = params_;
  HostDrawCircle(p.end[0].x, p.end[0].y, 0.01, HOST_STYLE_MAIN);
  HostDrawCircle(p.end[1].x, p.end[1].y, 0.01, HOST_STYLE_MAIN);
  return 2;
}

void CCutCir::DrawOnRoundDuct(bool outline, int) {
  partB_ = 0;
  const ElementParams& p = params_;
  switch (p.binding) {
    case 0: {
      double incline = 0;
      // Any rotation other than 0 is drawn as a 45 degree incline; side 1 turns its sign.
      if (p.rotation != 0) incline = p.side == 1 ? -45 : 45;
      DrawOnRoundDuctPlan(outline, incline);
      break;
    }
    case 1:
      DrawOnRoundDuctTop(outline);
      break;
    case 2:
    case 3:
      DrawOnRoundDuctAcross(outline);
      break;
    default:
      break;
  }
}

// The tap beside the duct, level (incline 0) or inclined by +-45 degrees.
void CCutCir::DrawOnRoundDuctPlan(bool outline, double a) {
  const ElementParams& p = params_;
  const double d = p.end[0].A, D = p.end[2].A, L = p.L, R = p.R;
  const double f = CutDepth;
  const double alpha = branchAngle_;
  const Pt E1 = EndPt(p.end[0]), E2 = EndPt(p.end[1]), F{p.x4, p.y4};
  // k is the foreshortening of lengths along the tap's axis: about 0.707 at 45 degrees. For a
  // level tap the sine is 0, which would collapse the outline, so k becomes 1.
  double k = HostSinDeg(std::fabs(a));
  if (std::fabs(k) < 0.1) k = 1;
  const double s = a >= 0 ? 0 : 180;
  const double beta = alpha + 90;
  Pt P1 = E2, P2 = E2, P3 = E2;
  if (a != 0) {
    P1 = Polar(E2, alpha + s, k * d / 2);
    P2 = Polar(E2, alpha + s + 180, k * d / 2);
    // Half the chord of the duct's circle at depth f: (D/2)² - (D/2 - f)² reduces to fD - f². With
    // D = 300 and f = 100 it is about 141.4.
    const double h = std::sqrt(std::fabs(f * D - f * f));
    P3 = Polar(E2, alpha + s + 180, k * h);
  }
  const Pt Q1 = Polar(E2, beta, d / 2), Q2 = Polar(E2, beta + 180, d / 2);
  const Pt R0 = Polar(P3, alpha + 180, (L + f) * k);
  // R0's distance is laid off from end 1 towards the duct. For a level tap R0 is L + f back from
  // end 2, so this puts the foot's inner edge f behind end 1.
  const Pt Rp = Polar(E1, alpha + 180, Dist(E1, R0));
  const double w = d / 2 + R;
  const Pt S1 = Polar(E1, beta, w), S2 = Polar(E1, beta + 180, w);
  const Pt S3 = Polar(Rp, beta, w), S4 = Polar(Rp, beta + 180, w);
  const Pt T = Polar(F, alpha, D / 2);
  // T lies on the duct's far wall line as seen from its axis point F, on the outlet's side. T1 and
  // T2 pair its x with the y of the foot's corners, which relies on the outlet running along the
  // local x axis.
  const Pt T1{T.x, S1.y}, T2{T.x, S2.y};
  auto seg = [this](Pt u, Pt v) { DrawSegment(u.x, u.y, v.x, v.y, -1); };
  seg(Q1, S1);
  seg(Q2, S2);
  seg(S1, S3);
  if (outline) seg(S3, S4);
  seg(S4, S2);
  if (outline) AxisLine(P2, F);
  if (a == 0) {
    if (outline) seg(Q1, Q2);
    return;
  }
  if (a > 0) {
    if (outline && layer_.section != 0) {
      AxisLine(P2, P1);
      AxisLine(Q1, Q2);
    }
    DrawSectionEllipse(E2.x, E2.y, 0, 45, d);
  } else {
    // The half ellipse is turned by the sign of its diameter: negative when the outlet lies on the
    // negative x side of the origin.
    DrawHalfEllipse(E2.x, E2.y, 0, 45, E2.x >= 0 ? d : -d);
  }
  if (outline) {
    seg(S2, T2);
    seg(S1, T1);
  }
}

// The tap on top of the duct, seen along its axis.
void CCutCir::DrawOnRoundDuctTop(bool outline) {
  const ElementParams& p = params_;
  const double d = p.end[0].A, D = p.end[2].A, R = p.R, f = CutDepth;
  const double g0 = footAngle_;
  const Pt E1 = EndPt(p.end[0]);
  DrawCentreCircle(0, 0, d);
  SaddleGeometryResult saddle;
  SaddleGeometry(0, d, 0.92 * d, d / 2 + R, &saddle);
  // The saddle's r2 is how far the notches at the foot's corners reach inwards; it is used below
  // at 0.46 d to either side of the axis.
  const double g = saddle.r2;
  double w;
  if (d + 1 >= D) {
    w = D / 2;
  } else {
    w = f;
    // The half width of the foot is the duct's half chord at the depth of the cut: D = 315 and f =
    // 105 give about 148.5. The plain depth stays when the cut comes within 1 of the duct's axis.
    if (D / 2 > f + 1) w = std::sqrt(std::fabs(f * D - f * f + 0.5));
  }
  // A and A2 are the two ends of the foot along the duct, d / 2 + R either side of end 1. B and C
  // points belong to A, D and G points to A2.
  const Pt A = Polar(E1, g0, d / 2 + R);
  const Pt B1 = Polar(A, g0 + 90, w);
  const Pt B2 = Polar(Polar(A, g0 + 90, 0.46 * d), g0 + 180, g);
  const Pt C1 = Polar(A, g0 - 90, w);
  const Pt C2 = Polar(Polar(A, g0 - 90, 0.46 * d), g0 + 180, g);
  const Pt A2 = Polar(E1, g0 + 180, d / 2 + R);
  const Pt D1 = Polar(A2, g0 + 90, w);
  const Pt D2 = Polar(Polar(A2, g0 + 90, 0.46 * d), g0, g);
  const Pt G1 = Polar(A2, g0 - 90, w);
  const Pt G2 = Polar(Polar(A2, g0 - 90, 0.46 * d), g0, g);
  // The bare pass of an insulated tap ends here, with just the centre circle drawn.
  if (!outline) return;
  auto seg = [this](Pt u, Pt v) { DrawSegment(u.x, u.y, v.x, v.y, -1); };
  seg(D1, G1);
  seg(B1, C1);
  // With nearly equal diameters the sides are notched by four short lines, for example d = 314.5
  // on D = 315. Equal diameters and smaller taps get straight sides along the duct.
  if (d + 1 >= D && std::fabs(d - D) >= 0.1) {
    seg(D1, D2);
    seg(G1, G2);
    seg(C1, C2);
    seg(B1, B2);
  } else {
    seg(D1, B1);
    seg(G1, C1);
  }
}

// The duct seen across: its circle, the tap on its wall.
void CCutCir::DrawOnRoundDuctAcross(bool outline) {
  const ElementParams& p = params_;
  const double d = p.end[0].A, D = p.end[2].A, f = CutDepth;
  const Pt E1 = EndPt(p.end[0]), E2 = EndPt(p.end[1]), F{p.x4, p.y4};
  const double th = GetAngle12();
  // G lies on the tap's axis, CutDepth inside the duct from end 1; the chord through it gives the
  // first estimate of where the sides reach the wall.
  const Pt G = Polar(E1, th + 180, f);
  const Pt H1 = Polar(E2, th - 90, d / 2), H2 = Polar(E2, th + 90, d / 2);
  // With a cut down to the centre, f is D / 2 and already equals the half chord, so the
  // intersection is needed just for shallower cuts.
  double w = f;
  if (D / 2 > f + 1) w = ChordHalfWidth(F.x, F.y, D / 2, G.x, G.y);
  Pt J1 = Polar(G, th - 90, w), J2 = Polar(G, th + 90, w);
  Pt X1, X2;
  const double dir2 = Dir(H2, J2), dir1 = Dir(H1, J1);
  if (HostIntersectCircleLine(F.x, F.y, D / 2, H2.x, H2.y, dir2, &X1.x, &X1.y,
                              &X2.x, &X2.y) == 2) {
    // The side line crosses the duct's circle twice, and the crossing nearer the outlet is where
    // the side stops. J1 takes the same distance by symmetry. Without two crossings both points
    // stay on the chord.
    const double m = std::min(Dist(H2, X1), Dist(H2, X2));
    J2 = Polar(H2, dir2, m);
    J1 = Polar(H1, dir1, m);
  }
  auto seg = [this](Pt u, Pt v) { DrawSegment(u.x, u.y, v.x, v.y, -1); };
  seg(J1, H1);
  if (outline) {
    seg(H1, E2);
    seg(E2, H2);
  }
  seg(H2, J2);
  // The arc passes through end 1, so the foot follows the duct's wall between the two sides.
  HostDrawArc3Points(J2.x, J2.y, E1.x, E1.y, J1.x, J1.y, HOST_STYLE_MAIN);
}

double CCutCir::ChordHalfWidth(double cx, double cy, double r, double px,
                               double py) {
  // p is the middle of the chord, so either crossing gives the half width: r = 150 with p 50 from
  // the centre gives about 141.4. One crossing, a tangent, is accepted too and gives 0.
  const double dir = HostLineAngle(cx, cy, px, py) + 90;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (HostIntersectCircleLine(cx, cy, r, px, py, dir, &x1, &y1, &x2, &y2) < 1)
    return 0;
  return HostDistance(px, py, x1, y1);
}

void CCutCir::DrawOnRectDuct(bool outline, int) {
  const ElementParams& p = params_;
  const double d = p.end[0].A;
  const Pt E1 = EndPt(p.end[0]), E2 = EndPt(p.end[1]);
  auto seg = [this](Pt u, Pt v) { DrawSegment(u.x, u.y, v.x, v.y, -1); };
  switch (p.binding) {
    case 1:
      // Seen from above, both passes draw a circle of the current diameter; the bare one has no
      // centre marks and takes the current line style.
      if (outline)
        DrawCentreCircle(0, 0, d);
      else
        HostDrawCircle(0, 0, d / 2, LineStyle(-1));
      break;
    case 2:
    case 3: {
      const double th = Dir(E1, E2);
      const Pt P1 = Polar(E1, th - 90, d / 2), P2 = Polar(E2, th - 90, d / 2);
      const Pt P5 = Polar(E2, th + 90, d / 2), P4 = Polar(E1, th + 90, d / 2);
      seg(P1, P2);
      // The outlet edge is drawn as two halves that meet at end 2.
      seg(P2, E2);
      seg(E2, P5);
      seg(P5, P4);
      seg(P4, P1);
      if (outline) AxisLine(E1, E2);
      break;
    }
    default: {
      // A band d wide along the axis; its ends only on the outline.
      const double th = Dir(E1, E2);
      const Pt a1 = Polar(E1, th + 90, d / 2), b1 = Polar(E1, th - 90, d / 2);
      const Pt a2 = Polar(E2, th + 90, d / 2), b2 = Polar(E2, th - 90, d / 2);
      seg(a1, a2);
      seg(b1, b2);
      if (outline) {
        seg(E1, a1);
        seg(E1, b1);
        seg(E2, a2);
        seg(E2, b2);
        // The axis can start at the origin because BuildEnds puts end 1 there.
        AxisLine(Pt{0, 0}, E2);
      }
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Area and mass
// ---------------------------------------------------------------------------
void CCutCir::CalcAreaMass(ElementParams* r) {
  // The record's code is unpacked just when the tap's own parts are still unset; otherwise the
  // parts already held decide whether the area is doubled.
  if (partC_ == -1) UnpackExecutionCode(r->variant, &partA_, &partB_, &partC_);
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    // The tap's wall in square metres from millimetres: d = 200 and L = 100 give about 0.0628. On
    // a round duct this is doubled, to about 0.1257.
    double area = r->end[0].A * 3.1416 * r->L * 1e-6;
    if (partC_ == 0) area *= 2;
    r->area = static_cast<float>(area);
    // A tap with practically no length gets a mass of 0.
    r->mass = r->L > 0.1 ? r->area * r->mat.thickness * r->mat.density : 0.0f;
  }
  r->ratio = 0.1f;
}

// ---------------------------------------------------------------------------
// Pictogram of the parameter dialog: fixed, not scaled to the sizes.
// ---------------------------------------------------------------------------
HostRef CCutCir::BuildPreview(ElementParams record) {
  // The tap's own record is replaced, and the parts must be unpacked from it before partC_ can
  // choose the sketch.
  params_ = record;
  UnpackExecution();
  const bool onRound = partC_ == 0;
  const double low = params_.side == 1 ? 1 : 0;  // texts 1 mm lower
  const double tick = params_.side == 1 ? -2 : 2;
  // What is drawn from here until HostCloseGroup goes into this group, so that the sketch can be
  // mirrored and returned as one object.
  HostRef group = HostOpenGroup(1);
  // Extent of the sketch.
  for (double x : {20.0, 180.0})
    for (double y : {10.0, 170.0}) HostDrawCircle(x, y, 0.001, 2);
  // The duct: a band on a rectangular duct, the wall of a round one with
  // the collar of the tap.
  if (onRound) {
    HostDrawLine(20, 40, 70, 40, 1);
    HostDrawLine(130, 40, 180, 40, 1);
    HostDrawLine(20, 10, 180, 10, 1);
    HostDrawLine(70, 40, 80, 60, 1);
    HostDrawLine(130, 40, 120, 60, 1);
  } else {
    HostDrawLine(20, 40, 180, 40, 1);
    HostDrawLine(20, 10, 180, 10, 1);
  }
  // The tap.
  const double foot = onRound ? 60 : 40;
  // The tap starts at y = 60 on a round duct, where the collar ends, and at the wall, y = 40, on a
  // rectangular one; its top is at 140 in both.
  HostDrawLine(80, foot, 80, 140, 1);
  HostDrawLine(120, foot, 120, 140, 1);
  HostDrawLine(80, 140, 120, 140, 1);
  HostDrawLine(100, 30, 100, 150, 3);
  HostDrawLine(20, 25, 180, 25, 3);
  // Diameter dimension over the outlet with its two strokes.
  HostDrawLine(80, 140, 80, 152, 2);
  HostDrawLine(120, 140, 120, 152, 2);
  HostDrawLine(76, 150, 124, 150, 2);
  HostDrawLine(80 - tick, 150 - tick, 80 + tick, 150 + tick, 2);
  HostDrawLine(120 - tick, 150 - tick, 120 + tick, 150 + tick, 2);
  // Length dimension beside the tap.
  HostDrawLine(120, 140, 142, 140, 2);
  HostDrawLine(120, foot, 142, foot, 2);
  HostDrawLine(138, foot, 138, 140, 2);
  // The mounting point.
  HostRef mark = HostDrawCircle(100, foot, 2, 1);
  HostHighlight(mark, 1);
  HostBeginParagraph(90, 153 - low, 0, 8.0);
  HostAddParagraphItem(1, "GOST type A", 8.0, "2");
  HostAddParagraphItem(0, "GOST type A", 8.0, "d");
  HostEndParagraph();
  if (onRound) HostDrawText(56, 52 - low, "R", 7.0, 0, 1.0);
  // The letter sits beside the middle of the length dimension: y = 97 on a round duct, 87 on a
  // rectangular one.
  HostDrawText(136, (foot + 140) / 2 - 3, "L", 7.0, 90, 1.0);
  HostCloseGroup();
  // The mirror line is the x axis, so side 1 shows the whole sketch upside down. It runs after the
  // group is closed, when the texts are in it too.
  if (params_.side == 1) HostMirrorObject(group, 0, 0, 10, 0);
  return group;
}

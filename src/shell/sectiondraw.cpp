// Section and outline drawing primitives.
#include "sectiondraw.h"

#include <algorithm>
#include <cmath>

namespace {

struct Pt {
  double x = 0, y = 0;
};

// The result starts as a copy of p, so a host call that leaves its outputs unwritten gives back
// the starting point.
Pt Polar(Pt p, double angle, double distance) {
  Pt out = p;
  HostMovePointPolar(p.x, p.y, angle, distance, &out.x, &out.y);
  return out;
}

HostRef Line(Pt a, Pt b, int style) {
  return HostDrawLine(a.x, a.y, b.x, b.y, style);
}

// Whole millimetres of a signed diameter.
double WholeDiameter(double c) {
  // Cuts, does not round: 99.9 and -99.9 both give 99. NaN and infinity become 0, which shrinks
  // the arc to nothing.
  double d = std::trunc(std::fabs(c));
  return std::isfinite(d) ? d : 0.0;
}

// The end of a piece that is drawn as the near one (the lower end; end 2
// when both lie at one elevation) and the other.
struct Ends {
  Pt a, b;
  double za = 0, zb = 0;
  bool firstIsA = false;
};
Ends OrderEnds(double x1, double y1, double z1, double x2, double y2,
               double z2) {
  Ends e;
  // The comparison is strict, so two ends at one elevation make end 2 the near one. Callers with a
  // section per end must swap the sections by firstIsA too.
  e.firstIsA = z1 < z2;
  if (e.firstIsA) {
    e.a = {x1, y1};
    e.b = {x2, y2};
  } else {
    e.a = {x2, y2};
    e.b = {x1, y1};
  }
  return e;
}

// Half of a section's extent along the oblique axis.
double ObliqueDepth(double width, double height) {
  // A height below 0.1 marks a round section, whose width is its diameter. For a diameter of 200
  // the depth is 200 x 0.5 x 0.7071 = 70.7.
  return (height < 0.1 ? width : height) * 0.5 * HostCosDeg(45);
}

}  // namespace

void ClearSaddleGeometry(SaddleGeometryResult* r) {
  if (r) *r = SaddleGeometryResult{};
}

void PolarPoint(double x, double y, double angle, double distance, double* ox,
                double* oy) {
  // Preset to the start point in case the host writes nothing; either output pointer may be null.
  double px = x, py = y;
  HostMovePointPolar(x, y, angle, distance, &px, &py);
  if (ox) *ox = px;
  if (oy) *oy = py;
}

void DrawCentreCircle(double x, double y, double diameter) {
  HostDrawCircle(x, y, diameter / 2, HOST_STYLE_MAIN);
  // The centre lines pass the circle by a twentieth of the diameter on each side: for 100 the
  // circle ends at 50 and the lines at 55.
  double e = 0.55 * diameter;
  HostDrawLine(x - e, y, x + e, y, HOST_STYLE_AXIS);
  HostDrawLine(x, y - e, x, y + e, HOST_STYLE_AXIS);
}

// The arc is built about the origin with the duct's axis along local x, and the local frame then
// moves and turns it into place. The frame has to be closed before returning, or later drawing
// would land in it. With c = -100 at 45 degrees the semi-axes are 35.4 along the axis and 50
// across it.
HostRef DrawHalfEllipseStyle(double x, double y, double axisAngle,
                             double viewAngle, double c, short style) {
  double d = WholeDiameter(c);
  HostEllipseArc arc{};
  arc.xc = 0;
  arc.yc = 0;
  arc.a = HostSinDeg(viewAngle) * d / 2;
  arc.b = d / 2;
  arc.angle = 0;
  arc.start = 90;
  arc.end = -90;
  // Both halves run from 90 to -90 degrees. The sense alone picks the half: -1 passes through 0,
  // ahead of the point, and 1 passes through 180, behind it.
  arc.direction = c > 0 ? -1 : 1;
  arc.style = style;
  HostBeginLocalFrame(x, y, axisAngle, 1.0);
  HostRef r = HostDrawEllipseArc(&arc);
  HostEndLocalFrame();
  return r;
}

HostRef DrawHalfEllipse(double x, double y, double axisAngle, double viewAngle,
                        double c) {
  return DrawHalfEllipseStyle(x, y, axisAngle, viewAngle, c, HOST_STYLE_MAIN);
}

// Takes the diameter as it is, whereas the half ellipses cut it to whole millimetres: 100.7 gives
// a semi-axis of 50.35 here and 50 there.
HostRef DrawSectionEllipse(double xc, double yc, double rotation,
                           double viewAngle, double diameter) {
  HostEllipse e{};
  e.xc = xc;
  e.yc = yc;
  e.a = HostSinDeg(viewAngle) * diameter / 2;
  e.b = diameter / 2;
  e.angle = rotation;
  e.style = HOST_STYLE_MAIN;
  return HostDrawEllipse(&e);
}

void DrawRectEnd(double x, double y, double axisAngle, double viewAngle,
                 double width, double height, short sign, bool withSides,
                 short style) {
  // The sign moves only the cross line. The side lines span -r to r, so they cover the same
  // stretch for either sign. Width 200, height 100, view angle 30 and sign 1 give r = 25 and t =
  // 100.
  double r = HostSinDeg(viewAngle) * std::fabs(height) * sign / 2;
  double t = std::fabs(width) / 2;
  HostBeginLocalFrame(x, y, axisAngle, 1.0);
  HostDrawLine(r, t, r, -t, style);
  if (withSides) {
    HostDrawLine(-r, t, r, t, style);
    HostDrawLine(-r, -t, r, -t, style);
  }
  HostEndLocalFrame();
}

void DrawDuctPiece(double x1, double y1, double z1, double x2, double y2,
                   double z2, double width, double height, double viewAngle,
                   bool closeFarEnd, bool noAxis, short style) {
  // Without an axis the far end stays open as well, so noAxis overrides closeFarEnd.
  if (noAxis) closeFarEnd = false;
  Ends e = OrderEnds(x1, y1, z1, x2, y2, z2);
  double a = HostLineAngle(e.a.x, e.a.y, e.b.x, e.b.y);
  double d = HostDistance(e.a.x, e.a.y, e.b.x, e.b.y);
  double sv = HostSinDeg(viewAngle);
  // Everything is laid out from the near end along angle a: the two sides lie half a width off the
  // axis, and their far ends are the same points moved on by the length d.
  Pt s1 = Polar(e.a, a + 90, width / 2), s2 = Polar(e.a, a - 90, width / 2);
  Pt s1f = Polar(s1, a, d), s2f = Polar(s2, a, d);
  // c0 and c1 lie behind the two ends by the ellipse's short semi-axis. c2 is a whole short axis
  // beyond c1, so c1 to c2 spans the far ellipse along the duct.
  Pt c0 = Polar(e.a, a - 180, sv * width / 2);
  Pt c1 = Polar(c0, a, d);
  Pt c2 = Polar(c1, a, sv * width);
  Line(s1, s1f, style);
  Line(s2, s2f, style);
  // Both ends get only the contour behind their point here. The part ahead of the far point is
  // added below when closeFarEnd is set.
  if (height >= 0.1) {
    DrawRectEnd(e.a.x, e.a.y, a, viewAngle, width, height, -1, true, style);
    DrawRectEnd(e.b.x, e.b.y, a, viewAngle, width, height, -1, true, style);
  } else {
    DrawHalfEllipse(e.a.x, e.a.y, a, viewAngle, -width);
    DrawHalfEllipseStyle(e.b.x, e.b.y, a, viewAngle, -width, style);
  }
  if (height > 0) {
    if (closeFarEnd)
      DrawRectEnd(e.b.x, e.b.y, a, viewAngle, width, height, 1, false, style);
    return;
  }
  if (closeFarEnd) {
    DrawHalfEllipseStyle(e.b.x, e.b.y, a, viewAngle, width, style);
    Line(s1f, s2f, HOST_STYLE_AXIS);
    Line(c1, c2, HOST_STYLE_AXIS);
  }
  if (!noAxis) Line(c0, c1, HOST_STYLE_AXIS);
}

void DrawRoundSegment(double x1, double y1, double z1, double x2, double y2,
                      double z2, double diameter, double viewAngle,
                      bool closeFarEnd, bool noAxis, short style) {
  // Height 0 is what makes DrawDuctPiece draw a round section of this diameter.
  DrawDuctPiece(x1, y1, z1, x2, y2, z2, diameter, 0, viewAngle, closeFarEnd,
                noAxis, style);
}

void DrawDuctSegment(double x1, double y1, double z1, double x2, double y2,
                     double z2, double width, double height, double viewAngle,
                     bool closeFarEnd, bool noAxis, short style) {
  DrawDuctPiece(x1, y1, z1, x2, y2, z2, width, height, viewAngle, closeFarEnd,
                noAxis, style);
}

HostRef DrawObliqueTransition(double x1, double y1, double z1, double x2,
                              double y2, double z2, double w1, double h1,
                              double w2, double h2, bool oneEnd) {
  // Everything drawn up to HostCloseGroup goes into this group, so a return in between would leave
  // it open.
  HostOpenGroup(1);
  Ends e = OrderEnds(x1, y1, z1, x2, y2, z2);
  // The sections follow the reordered ends. With z1 = 3000 and z2 = 0 the near end is end 2, so wa
  // and ha take w2 and h2.
  double wa = e.firstIsA ? w1 : w2, ha = e.firstIsA ? h1 : h2;
  double wb = e.firstIsA ? w2 : w1, hb = e.firstIsA ? h2 : h1;
  double hA = ObliqueDepth(wa, ha), hB = ObliqueDepth(wb, hb);
  double a = HostLineAngle(e.a.x, e.a.y, e.b.x, e.b.y);
  const int kMain = HOST_STYLE_MAIN, kAxis = HOST_STYLE_AXIS;
  // Each end uses its own half width, so the sides taper when the widths differ.
  Pt s1a = Polar(e.a, a + 90, wa / 2), s2a = Polar(e.a, a - 90, wa / 2);
  Pt s1b = Polar(e.b, a + 90, wb / 2), s2b = Polar(e.b, a - 90, wb / 2);
  Pt c0 = Polar(e.a, a - 180, hA);
  Pt c1 = Polar(e.b, a - 180, hB);
  Pt c2 = Polar(e.b, a, hB);
  // The near end's height alone chooses between the round and the rectangular form, for both ends.
  if (ha < 0.1) {
    Line(s1a, s1b, kMain);
    Line(s2a, s2b, kMain);
    DrawHalfEllipse(e.a.x, e.a.y, a, 45, -wa);
    if (!oneEnd) DrawHalfEllipseStyle(e.b.x, e.b.y, a, 45, -wb, kMain);
    DrawHalfEllipseStyle(e.b.x, e.b.y, a, 45, wb, kMain);
    if (!oneEnd) {
      Line(s1b, s2b, kAxis);
      Line(c1, c2, kAxis);
      Line(c0, c1, kAxis);
    }
  } else {
    // The sides join the rear corners of the two contours. They meet exactly because ObliqueDepth
    // uses cos 45, which equals the sin 45 that DrawRectEnd applies to the height.
    Line(Polar(s1a, a - 180, hA), Polar(s1b, a - 180, hB), kMain);
    Line(Polar(s2a, a - 180, hA), Polar(s2b, a - 180, hB), kMain);
    DrawRectEnd(e.a.x, e.a.y, a, 45, wa, ha, -1, false, kMain);
    if (!oneEnd) DrawRectEnd(e.b.x, e.b.y, a, 45, wb, hb, -1, true, kMain);
    // The far end's side lines are drawn once: by the call above when both contours are wanted,
    // otherwise by this one.
    DrawRectEnd(e.b.x, e.b.y, a, 45, wb, hb, 1, oneEnd, kMain);
  }
  return HostCloseGroup();
}

HostRef DrawObliqueDuct(double x1, double y1, double z1, double x2, double y2,
                        double z2, double width, double height,
                        bool skipFarEnd) {
  // A piece of one section is a transition whose ends are alike.
  return DrawObliqueTransition(x1, y1, z1, x2, y2, z2, width, height, width,
                               height, skipFarEnd);
}

HostRef DrawObliqueTransitionPts(const CPointXYZ* p1, const CPointXYZ* p2,
                                 double w1, double h1, double w2, double h2,
                                 bool oneEnd) {
  // A null pointer is replaced by a default-made point instead of being read.
  CPointXYZ a = p1 ? *p1 : CPointXYZ{}, b = p2 ? *p2 : CPointXYZ{};
  return DrawObliqueTransition(a.x, a.y, a.z, b.x, b.y, b.z, w1, h1, w2, h2,
                               oneEnd);
}

// Three generatrices of the branch, on its axis and at 0.35 and 0.5 of its diameter, are followed
// from the reference line back to the main's circle, and the results are taken from where they
// start and land.
void SaddleGeometry(double angle, double mainDiameter, double branchDiameter,
                    double length, SaddleGeometryResult* out) {
  if (!out) return;
  const double radius = mainDiameter / 2;
  Pt p = Polar({0, 0}, angle, length);
  Pt p1 = Polar(p, angle + 90, 0.35 * branchDiameter);
  Pt p2 = Polar(p, angle + 90, 0.5 * branchDiameter);
  // Where a generatrix running from the reference line towards the main's
  // axis first meets the main's surface; a generatrix that misses it
  // touches it at its foot.
  auto meet = [&](Pt from, double offset) {
    double qx[2] = {0, 0}, qy[2] = {0, 0};
    int n = HostIntersectCircleLine(0, 0, radius, from.x, from.y, angle + 180,
                                    &qx[0], &qy[0], &qx[1], &qy[1]);
    if (n == 0) return Polar({0, 0}, angle + 90, offset);
    // The host intersects a whole line, so it can report both sides of the circle. The one nearer
    // the start is where the branch lands: from x = 400 with radius 100, x = 100 is taken and not
    // -100.
    int near = HostDistance(from.x, from.y, qx[0], qy[0]) <=
                       HostDistance(from.x, from.y, qx[1], qy[1])
                   ? 0
                   : 1;
    return Pt{qx[near], qy[near]};
  };
  Pt q = meet(p, 0);
  Pt q1 = meet(p1, 0.35 * branchDiameter);
  // With equal diameters the edge generatrix only touches the circle, and rounding could turn that
  // into no crossing or two. The touching point is therefore set directly.
  Pt q2 = std::fabs(mainDiameter - branchDiameter) <= 0.1
              ? Polar({0, 0}, angle + 90, 0.5 * branchDiameter)
              : meet(p2, 0.5 * branchDiameter);
  // Measures along x only. At angle 0 with D = 200, d = 100 and L = 400, r0 = 400 - 100 = 300 and
  // r2 = 400 - 86.6 = 313.4.
  auto xdist = [](Pt a, Pt b) { return HostDistance(a.x, 0, b.x, 0); };
  out->r0 = xdist(p, q);
  out->r1 = xdist(p1, q1);
  out->r2 = xdist(p2, q2);
  out->r3 = std::sqrt(2.0) * mainDiameter * 0.5;
  out->r4 = xdist(p, p1);
  out->r5 = xdist(p, p2);
}

double SaddleDepth(double mainDiameter, double branchDiameter) {
  // Angle 0 is needed because the distances are measured along x. The length 2 D keeps the
  // reference line outside the main and cancels in the difference: D = 200 and d = 100 give 313.4
  // - 300 = 13.4.
  SaddleGeometryResult r;
  SaddleGeometry(0, mainDiameter, std::min(branchDiameter, mainDiameter),
                 2 * mainDiameter, &r);
  return r.r2 - r.r0;
}

double RoundToStep(double value, double step) {
  if (step == 0 || !std::isfinite(step) || !std::isfinite(value)) return value;
  double q = value / step;
  // A tiny step can overflow the quotient; the value then comes back unchanged.
  if (!std::isfinite(q)) return value;
  double n = std::trunc(q);
  // With step 5, 7.5 gives q = 1.5 and stays at 5, while 7.6 gives 1.52 and goes up to 10.
  return q - n > 0.5 ? step * (n + 1) : step * n;
}

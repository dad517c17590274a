// The drawing-primitive class.
#include "drawprim.h"

#include <cmath>

namespace {

constexpr double kCoincident = 1e-9;

CPointXY Plan(CPointXYZ p) { return CPointXY{p.x, p.y}; }

}  // namespace

void CDrawPrim::PolarPoint(double x, double y, double angle, double distance,
                           CPointXY* out) const {
  // The coordinates come in by value, so out may point at the very point they were read from. It
  // is preset to the start point and the host call then works on it.
  if (!out) return;
  out->x = x;
  out->y = y;
  HostMovePointPolar(x, y, angle, distance, &out->x, &out->y);
}

void CDrawPrim::PolarPoint3(double x, double y, double /*z*/, double angle,
                            double distance, CPointXY* out) const {
  PolarPoint(x, y, angle, distance, out);
}

void CDrawPrim::PointAlong(CPointXYZ p1, CPointXYZ p2, double distance,
                           CPointXYZ* out) const {
  PointAlongSegmentRec(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, out, distance);
}

void CDrawPrim::ShiftAlong(CPointXYZ p1, CPointXYZ p2, double x, double y,
                           double z, double distance, CPointXYZ* out) const {
  ShiftPointAlong(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, x, y, z, out, distance);
}

double CDrawPrim::Distance(CPointXY a, CPointXY b) const {
  return HostDistance(a.x, a.y, b.x, b.y);
}

double CDrawPrim::PlanDistance(CPointXYZ a, CPointXYZ b) const {
  return HostDistance(a.x, a.y, b.x, b.y);
}

double CDrawPrim::Distance3D(CPointXYZ a, CPointXYZ b) const {
  // The leading :: picks the free function; the member of the same name would otherwise hide it.
  return ::Distance3D(a.x, a.y, a.z, b.x, b.y, b.z);
}

double CDrawPrim::Angle(CPointXY a, CPointXY b) const {
  double t = HostLineAngle(a.x, a.y, b.x, b.y);
  // Folding makes a direction of 359.5 come back as 0, while 0.5 stays 0.5. The callers that build
  // on Angle see the folded value.
  NormalizeAngle(&t);
  return t;
}

double CDrawPrim::PlanAngle(CPointXYZ a, CPointXYZ b) const {
  return Angle(Plan(a), Plan(b));
}

void CDrawPrim::NormalizeAngle(double* degrees) {
  if (!degrees) return;
  double a = *degrees;
  // An infinite or NaN angle would never meet either exit of the loop below, so it becomes 0 here.
  if (!std::isfinite(a)) {
    *degrees = 0;
    return;
  }
  // Whole turns of a large angle come off at once.
  if (std::fabs(a) > 3600) a = std::fmod(a, 360.0);
  // Within 1 degree of a full turn, on either side of it, counts as 0.
  for (;;) {
    // Tested again after every turn added or removed, because that step can bring the angle close
    // to 360: -0.5 becomes 359.5 and then 0, while -1.5 ends as 358.5.
    if (std::fabs(std::fabs(a) - 360) < 1) {
      a = 0;
      break;
    }
    if (a >= 0 && a < 360) break;
    a += a < 0 ? 360 : -360;
  }
  *degrees = a;
}

// An axis reads the same from both ends, so half a turn may be taken off: 270 becomes 90. Exactly
// 180 stays 180 and is not merged with 0.
void CDrawPrim::NormalizeAxisAngle(double* degrees) {
  if (!degrees) return;
  NormalizeAngle(degrees);
  if (*degrees > 180) *degrees -= 180;
}

bool CDrawPrim::IntersectLines(CPointXY a, CPointXY b, CPointXY c, CPointXY d,
                               CPointXY* out) const {
  // A pair of coincident points gives no direction, hence no line.
  if (Distance(a, b) <= kCoincident || Distance(c, d) <= kCoincident)
    return false;
  double x = 0, y = 0;
  // The host gets a point and a direction for each line, so the crossing may lie outside both a-b
  // and c-d. Working in locals keeps out untouched on failure, and a null out just asks whether
  // the lines meet.
  if (!HostIntersectLines(a.x, a.y, HostLineAngle(a.x, a.y, b.x, b.y), c.x, c.y,
                          HostLineAngle(c.x, c.y, d.x, d.y), &x, &y))
    return false;
  if (out) *out = CPointXY{x, y};
  return true;
}

bool CDrawPrim::DropPerpendicular(CPointXY a, CPointXY b, CPointXY c,
                                  CPointXY* out) const {
  double t = Angle(a, b);
  double x = 0, y = 0;
  // Crosses the line through a with one through c turned by 90 degrees. The foot may lie beyond
  // the ends: a = (0,0), b = (10,0), c = (12,5) gives (12,0).
  if (!HostIntersectLines(a.x, a.y, t, c.x, c.y, t + 90, &x, &y)) return false;
  if (out) *out = CPointXY{x, y};
  return true;
}

HostRef CDrawPrim::Line(CPointXY a, CPointXY b, short lineStyle) const {
  if (Skips(Distance(a, b))) return 0;
  return HostDrawLine(a.x, a.y, b.x, b.y, style == -1 ? -1 : lineStyle);
}

HostRef CDrawPrim::Line3(CPointXYZ a, CPointXYZ b, short lineStyle) const {
  return Line(Plan(a), Plan(b), lineStyle);
}

HostRef CDrawPrim::Circle(CPointXY c, double diameter) const {
  // Tests the diameter, whereas CircleR tests the radius: with skipDegenerate set, a size of
  // 0.0015 across is drawn here but skipped there.
  if (Skips(diameter)) return 0;
  return HostDrawCircle(c.x, c.y, diameter / 2, style);
}

HostRef CDrawPrim::Circle3(CPointXYZ c, double diameter) const {
  return Circle(Plan(c), diameter);
}

// Passes lineStyle on as given, as Arc3 does; a style of -1 on the object overrides only what goes
// through Line.
HostRef CDrawPrim::CircleR(CPointXY c, double radius, short lineStyle) const {
  if (Skips(radius)) return 0;
  return HostDrawCircle(c.x, c.y, radius, lineStyle);
}

int CDrawPrim::CentreCircle(CPointXY c, double diameter) const {
  int n = CircleR(c, diameter / 2, HOST_STYLE_MAIN) ? 1 : 0;
  // Each axis line runs 5% of the diameter past the circle: for diameter 100 the radius is 50 and
  // the half axis 55.
  double e = 0.55 * diameter;
  n += Line({c.x - e, c.y}, {c.x + e, c.y}, HOST_STYLE_AXIS) ? 1 : 0;
  n += Line({c.x, c.y - e}, {c.x, c.y + e}, HOST_STYLE_AXIS) ? 1 : 0;
  return n;
}

HostRef CDrawPrim::Arc3(CPointXY a, CPointXY b, CPointXY c,
                        short lineStyle) const {
  return HostDrawArc3Points(a.x, a.y, b.x, b.y, c.x, c.y, lineStyle);
}

int CDrawPrim::Outline(CPointXY s, double length, double w1, double w2,
                       double angle, bool fromStart, bool startSide,
                       bool endSide, bool rightSide, bool leftSide,
                       short lineStyle) const {
  CPointXY p0 = s, p1, a1, b1, b2, a2;
  // With s as the middle, the start lies half the length back: s = (0,0), length 10 and angle 0
  // give p0 = (-5,0).
  if (!fromStart) PolarPoint(s.x, s.y, angle + 180, length / 2, &p0);
  PolarPoint(p0.x, p0.y, angle, length, &p1);
  // Left is angle + 90, right is angle - 90. From p0 = (0,0) with length 10, angle 0, w1 = 4 and
  // w2 = 2 the corners are a1 = (0,2), b1 = (10,1), b2 = (10,-1) and a2 = (0,-2).
  PolarPoint(p0.x, p0.y, angle + 90, w1 / 2, &a1);
  PolarPoint(p1.x, p1.y, angle + 90, w2 / 2, &b1);
  PolarPoint(p1.x, p1.y, angle - 90, w2 / 2, &b2);
  PolarPoint(p0.x, p0.y, angle - 90, w1 / 2, &a2);
  int n = 0;
  auto side = [&](bool on, CPointXY p, CPointXY q) {
    if (on && Line(p, q, lineStyle)) ++n;
  };
  // Walks round the shape from p0 back to p0. The start and end sides are each drawn as two halves
  // meeting on the axis, so a full outline counts 6 primitives, not 4.
  side(startSide, p0, a1);
  side(leftSide, a1, b1);
  side(endSide, b1, p1);
  side(endSide, p1, b2);
  side(rightSide, b2, a2);
  side(startSide, a2, p0);
  return n;
}

int CDrawPrim::Outline3(CPointXYZ s, double length, double w1, double w2,
                        double angle, bool fromStart, bool startSide,
                        bool endSide, bool rightSide, bool leftSide,
                        short lineStyle) const {
  return Outline(Plan(s), length, w1, w2, angle, fromStart, startSide, endSide,
                 rightSide, leftSide, lineStyle);
}

int CDrawPrim::Rect(CPointXY c, double length, double width, double angle,
                    short lineStyle) const {
  return Outline(c, length, width, width, angle, false, true, true, true, true,
                 lineStyle);
}

int CDrawPrim::Rect3(CPointXYZ c, double length, double width, double angle,
                     short lineStyle) const {
  return Rect(Plan(c), length, width, angle, lineStyle);
}

int CDrawPrim::RectAlong(CPointXY a, CPointXY b, double width,
                         short lineStyle) const {
  return Outline(a, Distance(a, b), width, width, Angle(a, b), true, true, true,
                 true, true, lineStyle);
}

int CDrawPrim::RectAlong3(CPointXYZ a, CPointXYZ b, double width,
                          short lineStyle) const {
  return RectAlong(Plan(a), Plan(b), width, lineStyle);
}

// a and b are points on the bend's axis line. For c = (0,0), a = (-150,0), b = (0,-150), width 100
// and radius 100 the centre is (-150,-150), the inner contour starts at (-150,-50) and the outer
// one ends at (-150,50), with a midway between.
int CDrawPrim::BendOutline(CPointXY a, CPointXY b, CPointXY c, double width,
                           double radius, bool polyline,
                           short lineStyle) const {
  double ta = Angle(a, c), tb = Angle(b, c);
  CPointXY an, bn, o;
  // an and bn only give the normals a second point. With radius 0 they coincide with a and b,
  // IntersectLines refuses the pair, and nothing is drawn.
  PolarPoint(a.x, a.y, ta + 90, radius, &an);
  PolarPoint(b.x, b.y, tb + 90, radius, &bn);
  // The normals to the legs at a and b meet at the bend's centre; parallel
  // legs have none.
  if (!IntersectLines(an, a, bn, b, &o)) return 0;
  // Directions from the centre; the one towards the corner c gives each contour its intermediate
  // point.
  double da = Angle(o, a), db = Angle(o, b), dc = Angle(o, c);
  CPointXY ia, ic, ib, oa, oc, ob;
  PolarPoint(o.x, o.y, da, radius, &ia);
  PolarPoint(o.x, o.y, dc, radius, &ic);
  PolarPoint(o.x, o.y, db, radius, &ib);
  PolarPoint(o.x, o.y, da, radius + width, &oa);
  PolarPoint(o.x, o.y, dc, radius + width, &oc);
  PolarPoint(o.x, o.y, db, radius + width, &ob);
  int n = 0;
  auto line = [&](CPointXY p, CPointXY q) {
    if (Line(p, q, lineStyle)) ++n;
  };
  auto contour = [&](CPointXY p, CPointXY mid, CPointXY q) {
    if (polyline) {
      line(p, mid);
      line(mid, q);
    } else if (Arc3(p, mid, q, lineStyle)) {
      ++n;
    }
  };
  // Goes round in one closed path, each end cut in two at a or b. With nothing skipped it counts 6
  // primitives with arcs and 8 with polylines.
  line(oa, a);
  line(a, ia);
  contour(ia, ic, ib);
  line(ib, b);
  line(b, ob);
  contour(ob, oc, oa);
  return n;
}

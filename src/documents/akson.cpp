// Axonometric drawing of the elements by their type.
#include "akson.h"

#include <algorithm>
#include <cmath>

#include "cutrect.h"
#include "doccontext.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "numeric.h"
#include "turn.h"

namespace {

// Lines shorter than this at a tangent point are not drawn.
constexpr double kLegRest = 0.01;
// Below this two drawing points are one.
constexpr double kSamePoint = 1e-9;

// A null context, or a scale that is zero, negative or not finite, counts as 1.0, so a caller may
// divide by the result, as DrawDamper does.
double ViewScaleOf(const DocContext* context) {
  const double s = context ? context->viewScale : 1.0;
  return std::isfinite(s) && s > 0 ? s : 1.0;
}

CPointXYZ EndPoint(const ElementParams& p, int i) {
  CPointXYZ q;
  SetPointXYZ(&q, p.end[i].x, p.end[i].y, p.end[i].z);
  return q;
}

CPointXYZ FourthPoint(const ElementParams& p) {
  CPointXYZ q;
  SetPointXYZ(&q, p.x4, p.y4, p.z4);
  return q;
}

void SetEnd(ElementParams* p, int i, CPointXYZ q) {
  p->end[i].x = q.x;
  p->end[i].y = q.y;
  p->end[i].z = q.z;
}

void SetFourth(ElementParams* p, CPointXYZ q) {
  p->x4 = q.x;
  p->y4 = q.y;
  p->z4 = q.z;
}

// Takes the points by value, so the segment keeps the elevations the record had when the points
// were read; lower the record first, then read them.
HostRef Segment(const DocContext* context, CPointXYZ a, CPointXYZ b,
                short style) {
  return DrawSegment3D(context, a.x, a.y, a.z, b.x, b.y, b.z, style);
}

// The centre and radius of the rounding of a corner, the tangent points
// and their angles seen from the corner; false when the corner has no
// rounding (a leg of no length, legs on one line).
struct Rounding {
  double t1x, t1y, t2x, t2y;  // tangent points
  double ox, oy, r;           // arc centre and radius
  double b1, b2;              // angles of the tangent points from the centre
};

// The rounding takes the shorter leg whole: both tangent points lie r = min(d1, d2) from the
// corner, and the perpendiculars to the legs there meet at the centre. With the corner at (0, 0)
// and legs to (100, 0) and (0, 300), r is 100, the tangent points are (100, 0) and (0, 100), the
// centre is (100, 100), b1 is 270 and b2 is 180. `out` is written only on success.
bool FindRounding(double x1, double y1, double xc, double yc, double x2,
                  double y2, Rounding* out) {
  const double d1 = HostDistance(xc, yc, x1, y1);
  const double d2 = HostDistance(xc, yc, x2, y2);
  const double r = std::min(d1, d2);
  // Written as a negated comparison so that NaN fails as well as a zero leg. Both distances are
  // tested because std::min can hide a NaN in one of them.
  if (!(r > kSamePoint) || !std::isfinite(d1) || !std::isfinite(d2))
    return false;
  const double a1 = HostLineAngle(xc, yc, x1, y1);
  const double a2 = HostLineAngle(xc, yc, x2, y2);
  Rounding g{};
  HostMovePointPolar(xc, yc, a1, r, &g.t1x, &g.t1y);
  HostMovePointPolar(xc, yc, a2, r, &g.t2x, &g.t2y);
  // Legs on one line have parallel perpendiculars, which give no centre.
  if (!HostIntersectLines(g.t1x, g.t1y, a1 + 90.0, g.t2x, g.t2y, a2 + 90.0,
                          &g.ox, &g.oy))
    return false;
  g.r = HostDistance(g.t1x, g.t1y, g.ox, g.oy);
  if (!(g.r > kSamePoint) || !std::isfinite(g.r) || !Finite(g.ox, g.oy))
    return false;
  g.b1 = HostLineAngle(g.ox, g.oy, g.t1x, g.t1y);
  g.b2 = HostLineAngle(g.ox, g.oy, g.t2x, g.t2y);
  *out = g;
  return true;
}

// After a rounding the shorter leg ends at its own tangent point, so its rest has no length and is
// dropped here.
void LegLine(double x1, double y1, double x2, double y2, int style) {
  if (HostDistance(x1, y1, x2, y2) > kLegRest)
    HostDrawLine(x1, y1, x2, y2, style);
}

// The rounding of the corner at (xc, yc) between the legs from (x1, y1)
// and (x2, y2).  False when there is none: then the legs are drawn as they
// stand, or nothing when a point is not finite.
bool RoundingOrLegs(double x1, double y1, double xc, double yc, double x2,
                    double y2, int style, Rounding* out) {
  if (!Finite(x1, y1) || !Finite(xc, yc) || !Finite(x2, y2)) return false;
  if (FindRounding(x1, y1, xc, yc, x2, y2, out)) return true;
  LegLine(x1, y1, xc, yc, style);
  LegLine(xc, yc, x2, y2, style);
  return false;
}

void LowerZ(double* z, double h) { *z = *z - h; }

// Straight ducts, flexible inserts and the S-offset.
void DrawStraight(const DocContext* context, ElementParams* p, short style) {
  if (p->binding == 0) LowerElevationsByHalfHeight(p);
  Segment(context, EndPoint(*p, 0), EndPoint(*p, 1), style);
}

// Either the whole record goes down by half of end 1's B, or only those ends that lie level with
// end 3, so that a leg running up or down keeps its far end.
void DrawElbow(const DocContext* context, int type, ElementParams* p,
               short style) {
  // This one 45-degree case goes to the pairwise lowering below even when its effective rotation
  // is 0.
  const bool mayLower = !(type == kRectElbow45 && p->variant < 180 &&
                          p->binding == 1 && p->rotation == 0 && p->side == 0);
  if (EffectiveRotation(*p) == 0 && mayLower) {
    LowerElevationsByHalfHeight(p);
  } else {
    const double b1 = p->end[0].B;
    double z1 = p->end[0].z, z2 = p->end[1].z, z3 = p->end[2].z;
    // End 3 belongs to both pairs, so the second call compares end 2 with an end 3 that may
    // already be lowered. With B = 400, ends 1 and 3 at 3000 and end 2 at 3500, the first call
    // gives 2800 for ends 1 and 3, and the second finds 700 between its two values and changes
    // nothing.
    LowerLevelPairByHalfHeight(&z1, &z3, b1);
    LowerLevelPairByHalfHeight(&z2, &z3, b1);
    p->end[0].z = z1;
    p->end[1].z = z2;
    p->end[2].z = z3;
  }
  DrawElbowAxonometry(context, p, style);
}

// The main line runs from end 1 to end 3 and the branch from the fourth point to end 2. Each pair
// is lowered by half of its own B, and only if its two elevations are level.
void DrawTee(const DocContext* context, ElementParams* p, short style) {
  double z1 = p->end[0].z, z2 = p->end[1].z, z3 = p->end[2].z, z4 = p->z4;
  LowerLevelPairByHalfHeight(&z1, &z3, p->end[0].B);
  LowerLevelPairByHalfHeight(&z4, &z2, p->end[1].B);
  // Must follow both lowerings: the branch then starts on the lowered main line. With everything
  // at 3000, B 400 on end 1 and 200 on end 2, the main line lies at 2800, the branch ends at 2900
  // and its start moves from 2900 to 2800.
  if (p->binding == 0) z4 = z1;
  p->end[0].z = z1;
  p->end[1].z = z2;
  p->end[2].z = z3;
  p->z4 = z4;
  Segment(context, EndPoint(*p, 0), EndPoint(*p, 2), style);
  Segment(context, FourthPoint(*p), EndPoint(*p, 1), style);
}

void DrawTransition(const DocContext* context, int type, ElementParams* p,
                    short style) {
  // Each rectangular end goes down by half of its own B, so the line may slope: ends at 3000 with
  // B of 400 and 200 are drawn at 2800 and 2900. For the rectangular to round transition only end
  // 1 is lowered.
  if (p->binding == 0 && type == kRectTransition) {
    p->end[1].z = p->end[1].z - p->end[1].B / 2;
    p->end[0].z = p->end[0].z - p->end[0].B / 2;
  } else if (p->binding == 0 && type == kRectRoundTransition) {
    p->end[0].z = p->end[0].z - p->end[0].B / 2;
  }
  Segment(context, EndPoint(*p, 0), EndPoint(*p, 1), style);
}

// Control and fire dampers: a stroke across the line through the centre
// (the fourth point), a small circle on it for the control dampers.
void DrawDamper(const DocContext* context, int type, ElementParams* p) {
  // The centre is read from the fourth point below, so the lowering has to come first or the
  // symbol would sit off the line.
  if (p->binding == 0) LowerElevationsByHalfHeight(p);
  // Dividing by the view scale keeps the symbol the same size on paper. At 0.02, s is 100 model
  // millimetres: the stroke is 200 long and the circle's radius is 8.
  const double s = 2.0 / ViewScaleOf(context);
  const bool fire = type == kRectFireDamper || type == kRoundFireDamper;
  const CPointXYZ c = FourthPoint(*p);
  if (!fire) {
    // The circle is drawn directly in drawing coordinates, so its centre has to be projected here,
    // unlike the stroke, which DrawSegment3D projects itself.
    double u = 0, v = 0;
    ObliquePoint(&u, &v, c.x, c.y, c.z);
    if (Finite(u, v)) HostDrawCircle(u, v, 0.08 * s, 1);
  }
  const short stroke = fire ? 7 : 1;
  // The stroke must cross the duct line: it is vertical on a level duct and runs along x on one
  // that changes height.
  const bool level = std::fabs(p->end[0].z - p->end[1].z) <= 0.1;
  if (level)
    DrawSegment3D(context, c.x, c.y, c.z - s, c.x, c.y, c.z + s, stroke);
  else
    DrawSegment3D(context, c.x - s, c.y, c.z, c.x + s, c.y, c.z, stroke);
  Segment(context, EndPoint(*p, 0), EndPoint(*p, 1), 1);
}

// Only the third part of the execution code, c, matters here. The line goes from end 2 to the
// fourth point, so the branches below differ in which of those two elevations they move.
void DrawTap(const DocContext* context, int type, ElementParams* p,
             short style) {
  int16_t a = 0, b = 0, c = 0;
  UnpackExecutionCode(p->variant, &a, &b, &c);
  const double z4 = p->z4;
  // Level means that the three ends each lie within 0.1 of the fourth point.
  bool level = true;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p->end[i].z - z4) > 0.1) level = false;
  if (c == 1) {
    if (level && type == kRectTap) {
      // The lowering takes its height from end 1's B alone, so end 1 first takes over end 2's B
      // where they differ by more than 0.1. The record keeps that change.
      if (std::fabs(p->end[0].B - p->end[1].B) > 0.1) p->end[0].B = p->end[1].B;
      LowerElevationsByHalfHeight(p);
    } else if (level) {
      p->z4 = z4 - p->end[2].B / 2;
    } else {
      // A tap that changes height gets its fourth point from end 1's elevation, less end 3's A
      // when end 2 lies above it: end 1 at 3000 and A = 200 give 2800.
      p->z4 = p->end[1].z > z4 ? p->end[0].z - p->end[2].A : p->end[0].z;
    }
  } else if (level && type == kRectTap) {
    p->end[1].z = p->end[1].z - p->end[1].B / 2;
  }
  Segment(context, EndPoint(*p, 1), FourthPoint(*p), style);
}

// The three lines of a triangle.
void Triangle(const DocContext* context, CPointXYZ apex, CPointXYZ c1,
              CPointXYZ c2, short style) {
  Segment(context, apex, c1, style);
  Segment(context, apex, c2, style);
  Segment(context, c1, c2, style);
}

// Falls back to 3.5 when the global object does not exist or the configured height is not finite.
double TextHeight() {
  const double h = GlobalVent ? GlobalVent->LibConfig().leaderTextHeight : 3.5;
  return std::isfinite(h) ? h : 3.5;
}

// Ceiling diffuser: the triangle lies in plan for a level diffuser, in the
// x-z plane otherwise.
void DrawDiffuser(const DocContext* context, ElementParams* p, int systemKind,
                  short style) {
  double S = 0, La = 0;
  TerminalTriangleSize(TextHeight(), ViewScaleOf(context), &S, &La);
  const CPointXYZ e1 = EndPoint(*p, 0), e2 = EndPoint(*p, 1);
  const bool level = std::fabs(e1.z - e2.z) < 0.5;
  // E lies La beyond end 2 on the line from end 1. It starts as a copy of end 2 because each
  // branch sets only two coordinates and the third must stay.
  CPointXYZ E = e2;
  if (level) {
    const double a = HostLineAngle(e1.x, e1.y, e2.x, e2.y);
    HostMovePointPolar(e2.x, e2.y, a, La, &E.x, &E.y);
  } else {
    const double a = HostLineAngle(e1.x, e1.z, e2.x, e2.z);
    HostMovePointPolar(e2.x, e2.z, a, La, &E.x, &E.z);
  }
  // For kind 0 the triangle points at end 1 and its base is at E; for the other kind it is turned
  // round.
  const CPointXYZ apex = systemKind == 0 ? e1 : E;
  const CPointXYZ base = systemKind == 0 ? E : e1;
  const double D =
      0.75 * (level ? HostDistance(apex.x, apex.y, base.x, base.y)
                    : HostDistance(apex.x, apex.z, base.x, base.z));
  const double angle = p->angle;
  CPointXYZ c1 = base, c2 = base;
  const double turn = level ? 90.0 : 0.0;
  // Both base corners start as copies of the base and move only in x and y, by D to either side,
  // which makes the base 1.5 times the triangle's height. The direction comes from the record's
  // angle, turned by 90 degrees when the diffuser is level.
  HostMovePointPolar(base.x, base.y, angle + turn, D, &c1.x, &c1.y);
  HostMovePointPolar(base.x, base.y, angle + turn - 180.0, D, &c2.x, &c2.y);
  Triangle(context, apex, c1, c2, style);
  SetFourth(p, e2);
}

void DrawGrille(const DocContext* context, ElementParams* p, int systemKind,
                short style) {
  // Taken before the lowering, which moves both ends equally and so leaves the difference as it
  // is.
  const double rise = std::fabs(p->end[0].z - p->end[1].z);
  if (rise < 0.1) LowerElevationsByHalfHeight(p);
  double S = 0, La = 0;
  TerminalTriangleSize(TextHeight(), ViewScaleOf(context), &S, &La);
  const CPointXYZ e1 = EndPoint(*p, 0), e2 = EndPoint(*p, 1);
  // K gives the direction in which the triangle's base spreads. It has to be read before end 3 and
  // the fourth point are overwritten at the end.
  CPointXYZ K;
  if (rise > 0.1)
    K = p->rotation == 1 ? FourthPoint(*p) : EndPoint(*p, 2);
  else
    K = std::fabs(p->z4 - e2.z) < 0.1 ? FourthPoint(*p) : EndPoint(*p, 2);
  CPointXYZ F;
  PointAlongSegmentRec(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, &F, La);
  const double L = p->L;
  const CPointXYZ apex = systemKind == 0 ? e1 : F;
  const CPointXYZ base = systemKind == 0 ? F : e1;
  const double w = systemKind == 0 ? std::fabs(La - L) : L;
  ShiftPointAlong(apex.x, apex.y, apex.z, base.x, base.y, base.z, K.x, K.y, K.z,
                  &K, w);
  const double D =
      0.75 * Distance3D(apex.x, apex.y, apex.z, base.x, base.y, base.z);
  CPointXYZ c1, c2;
  // The base is D wide in total, laid off from c1, which is D/2 from the base point towards K.
  // With 306.25 between apex and base, D is about 229.7.
  PointAlongSegmentRec(base.x, base.y, base.z, K.x, K.y, K.z, &c1, D / 2);
  PointAlongSegmentRec(c1.x, c1.y, c1.z, base.x, base.y, base.z, &c2, D);
  Triangle(context, apex, c2, c1, style);
  CPointXYZ mid;
  PointAlongSegmentRec(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, &mid, w / 2);
  // End 3 and the fourth point both move to the point w/2 from end 1, and the caller stores the
  // record in that state.
  SetEnd(p, 2, mid);
  SetFourth(p, mid);
}

// Two legs that meet at end 3. Each pair is lowered by its own end's B, and the second call sees
// end 3 as the first one left it. The fourth point ends up on end 3.
void DrawChamber(const DocContext* context, ElementParams* p, short style) {
  double z1 = p->end[0].z, z2 = p->end[1].z, z3 = p->end[2].z;
  LowerLevelPairByHalfHeight(&z1, &z3, p->end[0].B);
  LowerLevelPairByHalfHeight(&z2, &z3, p->end[1].B);
  p->end[0].z = z1;
  p->end[1].z = z2;
  p->end[2].z = z3;
  Segment(context, EndPoint(*p, 0), EndPoint(*p, 2), style);
  Segment(context, EndPoint(*p, 2), EndPoint(*p, 1), style);
  SetFourth(p, EndPoint(*p, 2));
}

void DrawDuctFan(const DocContext* context, int type, ElementParams* p) {
  if (type == kRoundDuctFan) {
    p->end[0].B = p->end[0].A;
    const CPointXYZ e1 = EndPoint(*p, 0), e2 = EndPoint(*p, 1);
    const CPointXYZ e3 = EndPoint(*p, 2);
    // Q lies on the axis, catThickness from end 2 towards end 1. End 3 is then replaced by a point
    // found from Q, the old end 3 and end 1's A.
    CPointXYZ Q;
    PointAlongSegmentRec(e2.x, e2.y, e2.z, e1.x, e1.y, e1.z, &Q,
                         p->catThickness);
    CPointXYZ n;
    ShiftPointAlong(Q.x, Q.y, Q.z, e3.x, e3.y, e3.z, e2.x, e2.y, e2.z, &n,
                    p->end[0].A);
    SetEnd(p, 2, n);
  }
  // End 1's A is raised to at least its B before the symbol is drawn. The drawing routine gets a
  // copy, so only the changes made here stay in the record.
  if (p->end[0].B > p->end[0].A) p->end[0].A = p->end[0].B;
  if (type == kRectDuctFan && p->binding == 0 && p->end[0].B > 0.1)
    LowerElevationsByHalfHeight(p);
  DrawDuctFanAxonometry(context, type, *p);
}

}  // namespace

HostRef DrawSegment3D(const DocContext*, double x1, double y1, double z1,
                      double x2, double y2, double z2, short style) {
  double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  ObliquePoint(&u1, &v1, x1, y1, z1);
  ObliquePoint(&u2, &v2, x2, y2, z2);
  if (!Finite(u1, v1) || !Finite(u2, v2)) return 0;
  // Different points can share one projection when the line runs along the view direction: (0, 0,
  // 0) and (-70.71, 100, -70.71) both fall on (0, 0) to within rounding.
  if (HostDistance(u1, v1, u2, v2) <= kSamePoint) return 0;
  return DrawObliqueLine(x1, y1, z1, x2, y2, z2, style);
}

// The last point comes as y2 before x2, and swapped arguments would compile without a word.
void DrawRoundedCorner(double x1, double y1, double xc, double yc, double y2,
                       double x2, int style) {
  Rounding g;
  if (!RoundingOrLegs(x1, y1, xc, yc, x2, y2, style, &g)) return;
  double ix = 0, iy = 0;
  // The arc wanted is the one facing the corner, which the segment from corner to centre crosses.
  // If that segment misses the arc from b1 to b2, the arc is drawn in the other direction.
  const int direction = HostIntersectSegmentArc(xc, yc, g.ox, g.oy, g.ox, g.oy,
                                                g.r, g.b1, g.b2, &ix, &iy) > 0
                            ? 1
                            : -1;
  HostDrawArc(g.ox, g.oy, g.r, g.b1, g.b2, direction, style);
  LegLine(x1, y1, g.t1x, g.t1y, style);
  LegLine(x2, y2, g.t2x, g.t2y, style);
}

void DrawCornerArc(double x1, double y1, double xc, double yc, double y2,
                   double x2, short style) {
  Rounding g;
  if (!RoundingOrLegs(x1, y1, xc, yc, x2, y2, style, &g)) return;
  double mx = 0, my = 0;
  // Both directions of the arc are tried because only the one facing the corner is crossed. The
  // crossing is the middle of the rounding, and nothing is drawn if neither gives one.
  if (!HostIntersectSegmentArc(xc, yc, g.ox, g.oy, g.ox, g.oy, g.r, g.b1, g.b2,
                               &mx, &my) &&
      !HostIntersectSegmentArc(xc, yc, g.ox, g.oy, g.ox, g.oy, g.r, g.b2, g.b1,
                               &mx, &my))
    return;
  // The arc goes through the full leg ends, not the tangent points, so with unequal legs it is not
  // tangent to them.
  if (Finite(mx, my)) HostDrawArc3Points(x1, y1, mx, my, x2, y2, style);
}

// The rounding is worked out after projection, so its radius belongs to the drawing and not to the
// model. Note v2 before u2 in the call.
void DrawRoundedCorner3D(CPointXYZ p1, CPointXYZ corner, CPointXYZ p2,
                         int style) {
  double u1 = 0, v1 = 0, uc = 0, vc = 0, u2 = 0, v2 = 0;
  ObliquePoint(&u1, &v1, p1.x, p1.y, p1.z);
  ObliquePoint(&uc, &vc, corner.x, corner.y, corner.z);
  ObliquePoint(&u2, &v2, p2.x, p2.y, p2.z);
  DrawRoundedCorner(u1, v1, uc, vc, v2, u2, style);
}

void DrawElbowAxonometry(const DocContext*, ElementParams* record, int style) {
  DrawRoundedCorner3D(EndPoint(*record, 0), EndPoint(*record, 2),
                      EndPoint(*record, 1), style);
}

// A B below 0.1, or NaN, leaves the record alone. The change adds up, so a second call on the same
// record lowers it again.
void LowerElevationsByHalfHeight(ElementParams* p) {
  const double B = p->end[0].B;
  if (!(B >= 0.1)) return;
  const double h = B / 2;
  p->z = p->z - h;
  for (int i = 0; i < 3; ++i) p->end[i].z = p->end[i].z - h;
  p->z4 = p->z4 - h;
}

void LowerLevelPairByHalfHeight(double* pz, double* qz, double h) {
  if (!(h >= 0.1) || !(std::fabs(*pz - *qz) <= 0.5)) return;
  LowerZ(pz, h / 2);
  LowerZ(qz, h / 2);
}

void TerminalTriangleSize(double textHeight, double viewScale, double* S,
                          double* La) {
  // S is held between 175 and 260, and the negated test sends NaN to 175. A text height of 3.5 at
  // scale 1 gives S = 210 and La = 367.5; at scale 0.02 it gives 4.2, raised to 175, and La =
  // 306.25.
  double s = textHeight * 0.6 * viewScale * 100.0;
  if (!(s >= 175.0)) s = 175.0;
  if (s > 260.0) s = 260.0;
  *S = s;
  *La = 1.75 * s;
}

bool DrawElementAxonometry(const DocContext* context, int type,
                           ElementParams* p, int systemKind, short style) {
  // The drawers that take the record by pointer may change it; those that take it by value leave
  // the caller's record as it was. The true returned means that the type has a drawer, not that a
  // line was made.
  switch (ElemTypeFacts(type).axonometry) {
    case AxonDrawer::kStraight:
      DrawStraight(context, p, style);
      return true;
    case AxonDrawer::kElbow:
      DrawElbow(context, type, p, style);
      return true;
    case AxonDrawer::kTee:
      DrawTee(context, p, style);
      return true;
    case AxonDrawer::kTransition:
      DrawTransition(context, type, p, style);
      return true;
    case AxonDrawer::kDiffuser:
      DrawDiffuser(context, p, systemKind, style);
      return true;
    case AxonDrawer::kDamper:
      DrawDamper(context, type, p);
      return true;
    case AxonDrawer::kRadialFan:
      DrawRadialFanAxonometry(*p);
      return true;
    case AxonDrawer::kTap:
      DrawTap(context, type, p, style);
      return true;
    case AxonDrawer::kGrille:
      DrawGrille(context, p, systemKind, style);
      return true;
    case AxonDrawer::kChamber:
      DrawChamber(context, p, style);
      return true;
    case AxonDrawer::kAxialFan:
      DrawFanBodyAxonometry(context, kAxialFan, *p);
      return true;
    case AxonDrawer::kRoofFan:
      // A roof fan with material code 0 has its own sketch; with another code it is drawn as a fan
      // body.
      if (p->mat.code == 0)
        DrawRoofFanAxonometry(context, *p);
      else
        DrawFanBodyAxonometry(context, kRoofFan, *p);
      return true;
    case AxonDrawer::kDuctFan:
      DrawDuctFan(context, type, p);
      return true;
    case AxonDrawer::kSilencer:
      DrawSilencerAxonometry(context, p);
      return true;
    case AxonDrawer::kNone:
      return false;
  }
  return false;
}

// Points in space and the oblique projection.
#include "point3d.h"

#include <cmath>

namespace {

// Below this distance two points give no direction.
constexpr double kCoincident = 1e-9;

}  // namespace

void SetPointXY(CPointXY* out, double x, double y) {
  if (!out) return;
  out->x = x;
  out->y = y;
}

void SetPointXYZ(CPointXYZ* out, double x, double y, double z) {
  if (!out) return;
  out->x = x;
  out->y = y;
  out->z = z;
}

double Distance3D(double x1, double y1, double z1, double x2, double y2,
                  double z2) {
  double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double SpaceDistance(double x1, double y1, double z1, double x2, double y2,
                     double z2) {
  return Distance3D(x1, y1, z1, x2, y2, z2);
}

void PointAlongSegment(double x1, double y1, double z1, double x2, double y2,
                       double z2, double* x, double* y, double* z, double d) {
  double len = Distance3D(x1, y1, z1, x2, y2, z2);
  // t is the share of the segment to walk: d = 5 on a segment 20 long gives 0.25, d = -5 gives
  // -0.25 and lands behind p1. Points closer than kCoincident take t = 0, which avoids the
  // division and returns p1.
  double t = len > kCoincident ? d / len : 0.0;
  if (x) *x = x1 + t * (x2 - x1);
  if (y) *y = y1 + t * (y2 - y1);
  if (z) *z = z1 + t * (z2 - z1);
}

void PointAlongSegmentRec(double x1, double y1, double z1, double x2, double y2,
                          double z2, CPointXYZ* out, double d) {
  if (!out) return;
  // The coordinates come in by value, so out may be the very record they were read from.
  PointAlongSegment(x1, y1, z1, x2, y2, z2, &out->x, &out->y, &out->z, d);
}

void ShiftPointAlong(double x1, double y1, double z1, double x2, double y2,
                     double z2, double x, double y, double z, CPointXYZ* out,
                     double d) {
  if (!out) return;
  CPointXYZ q;
  PointAlongSegmentRec(x1, y1, z1, x2, y2, z2, &q, d);
  // q - p1 is the displacement of length d. With p1 (0,0,0), p2 (10,0,0) and d = 3, the point
  // (5,5,0) goes to (8,5,0). Coincident p1 and p2 give q = p1 and leave the point where it was.
  out->x = x + (q.x - x1);
  out->y = y + (q.y - y1);
  out->z = z + (q.z - z1);
}

void ShiftPointAlongXYZ(double x1, double y1, double z1, double x2, double y2,
                        double z2, double x, double y, double z, double* ox,
                        double* oy, double* oz, double d) {
  CPointXYZ out;
  ShiftPointAlong(x1, y1, z1, x2, y2, z2, x, y, z, &out, d);
  if (ox) *ox = out.x;
  if (oy) *oy = out.y;
  if (oz) *oz = out.z;
}

void StepTowards3D(double x1, double y1, double z1, double x2, double y2,
                   double z2, double* x, double* y, double* z, double d) {
  if (Distance3D(x1, y1, z1, x2, y2, z2) <= kCoincident) {
    if (x) *x = x1;
    if (y) *y = y1;
    if (z) *z = z1;
    return;
  }
  // The step is split into a plan part and a rise. From (0,0,0) to (3,0,4) the plan length is 3
  // and the slope about 53.13 degrees, so d = 10 moves 6 in plan and 8 in height.
  double plan = HostDistance(x1, y1, x2, y2);
  double a = HostLineAngle(x1, y1, x2, y2);
  double slope = HostLineAngle(0, z1, plan, z2);
  double ox = x1, oy = y1;
  HostMovePointPolar(x1, y1, a, d * HostCosDeg(slope), &ox, &oy);
  if (x) *x = ox;
  if (y) *y = oy;
  if (z) *z = z1 + d * HostSinDeg(slope);
}

void ObliquePoint(double* u, double* v, double x, double y, double z) {
  // Depth keeps its full length: y = 10 moves the image about 7.07 both right and up, which is
  // again 10 along the diagonal.
  if (u) *u = x + y * HostCosDeg(45);
  if (v) *v = z + y * HostSinDeg(45);
}

HostRef DrawObliqueLine(double x1, double y1, double z1, double x2, double y2,
                        double z2, short style) {
  double u1, v1, u2, v2;
  ObliquePoint(&u1, &v1, x1, y1, z1);
  ObliquePoint(&u2, &v2, x2, y2, z2);
  return HostDrawLine(u1, v1, u2, v2, style);
}

HostRef DrawObliqueEdge(double x1, double y1, double z1, double x2, double y2,
                        double z2, short style) {
  double u1, v1, u2, v2;
  ObliquePoint(&u1, &v1, x1, y1, z1);
  ObliquePoint(&u2, &v2, x2, y2, z2);
  return HostDrawLine(u1, v1, u2, v2, style);
}

HostRef DrawObliqueArrow(double ax, double ay, double az, double bx, double by,
                         double bz, CPointXYZ* aim, double factor) {
  if (!aim) return 0;
  double e = Distance3D(bx, by, bz, aim->x, aim->y, aim->z) * factor;
  // An aim on the base point gives no direction; a zero or non-finite
  // size gives no head.
  if (Distance3D(bx, by, bz, aim->x, aim->y, aim->z) <= kCoincident ||
      !std::isfinite(e) || std::fabs(e) <= kCoincident)
    return 0;
  CPointXYZ c;
  // c is computed before the aim is overwritten, because the direction comes from the old aim.
  PointAlongSegmentRec(bx, by, bz, aim->x, aim->y, aim->z, &c, e);
  *aim = c;
  CPointXYZ d;
  // Walking 2e from c back through the base point gives the opposite corner. With the base at 0,
  // the aim at 10 and factor 0.2, e is 2, c lies at 2 and d at -2.
  PointAlongSegmentRec(c.x, c.y, c.z, bx, by, bz, &d, 2 * e);
  DrawObliqueEdge(ax, ay, az, c.x, c.y, c.z, 1);
  DrawObliqueEdge(ax, ay, az, d.x, d.y, d.z, 1);
  // The base edge is drawn last, so its reference is the one the caller gets; the two sides from
  // the apex are not returned.
  return DrawObliqueEdge(c.x, c.y, c.z, d.x, d.y, d.z, 1);
}

// geometry.cpp - the host's pure geometry helpers (degrees throughout).
//
// Choices made here:
//  - Sine and cosine are exact at multiples of 90 degrees, so that axis
//    directions give exact 0/±1; tangent is sin/cos except that multiples
//    of 180 give exactly 0 (at 90 + 180k it is the naive large value).
//  - Lines closer to parallel than 1e-12 (sine of the angle between them)
//    do not intersect.
//  - A circle and a line that touch within 1e-10·r² give one point, written
//    to both outputs.  A radius <= 0 gives no point.
//  - An arc whose end angle equals its start angle (mod 360) is a full
//    circle.  A tangent touch counts as one intersection.
//  - A degenerate line (A == B) in HostPerpendicularFoot returns 0 with A as
//    the foot.
//  - Intersection outputs are left untouched when nothing is found.
#include <cmath>
#include <numbers>

#include "gdraft5.h"

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Angle reduced to [0, 360).
double Norm360(double deg) {
  double a = std::fmod(deg, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a == 0 ? 0.0 : a;  // no -0
}

void UnitDir(double deg, double& dx, double& dy) {
  dx = HostCosDeg(deg);
  dy = HostSinDeg(deg);
}

// Whether `deg` lies on the counter-clockwise arc a1 -> a2.
bool OnArc(double deg, double a1, double a2) {
  constexpr double kTol = 1e-9;
  double span = Norm360(a2 - a1);
  if (span == 0) return true;
  double off = Norm360(deg - a1);
  return off <= span + kTol || off >= 360.0 - kTol;
}

}  // namespace

extern "C" {

HOSTAPI double HostAtanDeg(double value) { return std::atan(value) / kRad; }

HOSTAPI double HostCosDeg(double deg) {
  double a = Norm360(deg);
  if (a == 0) return 1;
  if (a == 90 || a == 270) return 0;
  if (a == 180) return -1;
  return std::cos(a * kRad);
}

HOSTAPI double HostSinDeg(double deg) {
  double a = Norm360(deg);
  if (a == 0 || a == 180) return 0;
  if (a == 90) return 1;
  if (a == 270) return -1;
  return std::sin(a * kRad);
}

HOSTAPI double HostTanDeg(double deg) {
  double a = Norm360(deg);
  if (a == 0 || a == 180) return 0;
  return std::tan(a * kRad);
}

HOSTAPI double HostDistance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

HOSTAPI double HostLineAngle(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return 0;
  return Norm360(std::atan2(dy, dx) / kRad);
}

HOSTAPI int HostMovePointPolar(double x, double y, double angle, double dist,
                               double* ox, double* oy) {
  if (!ox || !oy) return 0;
  double dx, dy;
  UnitDir(angle, dx, dy);
  *ox = x + dist * dx;
  *oy = y + dist * dy;
  return 1;
}

HOSTAPI int HostIntersectLines(double x1, double y1, double a1, double x2,
                               double y2, double a2, double* x, double* y) {
  if (!x || !y) return 0;
  double d1x, d1y, d2x, d2y;
  UnitDir(a1, d1x, d1y);
  UnitDir(a2, d2x, d2y);
  double cross = d1x * d2y - d1y * d2x;
  if (std::fabs(cross) < 1e-12) return 0;
  // p1 + t*d1 = p2 + s*d2
  double t = ((x2 - x1) * d2y - (y2 - y1) * d2x) / cross;
  *x = x1 + t * d1x;
  *y = y1 + t * d1y;
  return 1;
}

HOSTAPI int HostIntersectCircleLine(double xc, double yc, double r, double x,
                                    double y, double angle, double* x1,
                                    double* y1, double* x2, double* y2) {
  if (!x1 || !y1 || !x2 || !y2 || !(r > 0)) return 0;
  double dx, dy;
  UnitDir(angle, dx, dy);
  // Start from the foot of the centre on the line: p(t) = f + t*d.
  double t0 = (xc - x) * dx + (yc - y) * dy;
  double fx = x + t0 * dx, fy = y + t0 * dy;
  double h2 = (fx - xc) * (fx - xc) + (fy - yc) * (fy - yc);
  double disc = r * r - h2;
  if (disc < -1e-10 * r * r) return 0;
  if (disc <= 1e-10 * r * r) {
    *x1 = *x2 = fx;
    *y1 = *y2 = fy;
    return 1;
  }
  double h = std::sqrt(disc);
  *x1 = fx - h * dx;
  *y1 = fy - h * dy;
  *x2 = fx + h * dx;
  *y2 = fy + h * dy;
  return 2;
}

HOSTAPI int HostIntersectSegmentArc(double x1, double y1, double x2, double y2,
                                    double xc, double yc, double r, double a1,
                                    double a2, double* x, double* y) {
  if (!x || !y || !(r > 0)) return 0;
  double len = std::hypot(x2 - x1, y2 - y1);
  double tol = 1e-9 * (r > 1 ? r : 1);
  double px[2], py[2];
  int found = 0;
  if (len <= tol) {
    // A zero-length segment meets the arc only when its point lies on it.
    if (std::fabs(std::hypot(x1 - xc, y1 - yc) - r) <= tol) {
      px[0] = x1;
      py[0] = y1;
      found = 1;
    }
  } else {
    double ang = HostLineAngle(x1, y1, x2, y2);
    double ix[2], iy[2];
    int n = HostIntersectCircleLine(xc, yc, r, x1, y1, ang, &ix[0], &iy[0],
                                    &ix[1], &iy[1]);
    double dx = (x2 - x1) / len, dy = (y2 - y1) / len;
    for (int i = 0; i < n; ++i) {
      double t = (ix[i] - x1) * dx + (iy[i] - y1) * dy;
      if (t < -tol || t > len + tol) continue;
      px[found] = ix[i];
      py[found] = iy[i];
      ++found;
    }
  }
  int count = 0;
  for (int i = 0; i < found; ++i) {
    if (!OnArc(HostLineAngle(xc, yc, px[i], py[i]), a1, a2)) continue;
    if (count == 0) {
      *x = px[i];
      *y = py[i];
    }
    ++count;
  }
  return count;
}

HOSTAPI int HostPerpendicularFoot(double px, double py, double ax, double ay,
                                  double bx, double by, double* fx,
                                  double* fy) {
  if (!fx || !fy) return 0;
  double dx = bx - ax, dy = by - ay;
  double len2 = dx * dx + dy * dy;
  if (len2 == 0) {
    *fx = ax;
    *fy = ay;
    return 0;
  }
  double t = ((px - ax) * dx + (py - ay) * dy) / len2;
  *fx = ax + t * dx;
  *fy = ay + t * dy;
  return 1;
}

}  // extern "C"

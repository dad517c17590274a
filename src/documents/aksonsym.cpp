// Symbols of the fans and silencers in the axonometric diagram, built in
// model space from the element's points and sizes and drawn obliquely, all
// in line style 1.
#include <algorithm>
#include <cmath>

#include "akson.h"
#include "soundstop.h"

namespace {

constexpr int kStyle = 1;
// Lengths up to this count as zero. The limit drops degenerate lines and guards the divisions in
// DrawRadialFanAxonometry.
constexpr double kSamePoint = 1e-9;

CPointXYZ P(double x, double y, double z) {
  CPointXYZ q;
  SetPointXYZ(&q, x, y, z);
  return q;
}
CPointXYZ End(const ElementParams& p, int i) {
  return P(p.end[i].x, p.end[i].y, p.end[i].z);
}
CPointXYZ Fourth(const ElementParams& p) { return P(p.x4, p.y4, p.z4); }

// X + d towards Y.
CPointXYZ Towards(CPointXYZ x, double d, CPointXYZ y) {
  CPointXYZ out;
  PointAlongSegmentRec(x.x, x.y, x.z, y.x, y.y, y.z, &out, d);
  return out;
}
// X moved by d in the direction from Y to Z.
CPointXYZ Along(CPointXYZ x, double d, CPointXYZ y, CPointXYZ z) {
  CPointXYZ out;
  ShiftPointAlong(y.x, y.y, y.z, z.x, z.y, z.z, x.x, x.y, x.z, &out, d);
  return out;
}
double Dist(CPointXYZ a, CPointXYZ b) {
  return Distance3D(a.x, a.y, a.z, b.x, b.y, b.z);
}

void Edge(CPointXYZ a, CPointXYZ b) {
  DrawSegment3D(nullptr, a.x, a.y, a.z, b.x, b.y, b.z, kStyle);
}
// The middle argument is the corner being rounded; a and b are the ends of the piece.
void Corner(CPointXYZ a, CPointXYZ c, CPointXYZ b) {
  DrawRoundedCorner3D(a, c, b, kStyle);
}

// A point of the drawing plane and the geometry the radial fan's casing is
// built with.
struct Pt {
  double x = 0, y = 0;
};
Pt Project(CPointXYZ q) {
  Pt p;
  ObliquePoint(&p.x, &p.y, q.x, q.y, q.z);
  return p;
}
Pt Polar(Pt p, double angle, double d) {
  Pt q;
  HostMovePointPolar(p.x, p.y, angle, d, &q.x, &q.y);
  return q;
}
// Each line is given by a point and an angle. On false there is no usable crossing, and callers
// must not read *out.
bool Cross(Pt a, double angleA, Pt b, double angleB, Pt* out) {
  return HostIntersectLines(a.x, a.y, angleA, b.x, b.y, angleB, &out->x,
                            &out->y) != 0;
}
double Dist2(Pt a, Pt b) { return HostDistance(a.x, a.y, b.x, b.y); }
void Line2(Pt a, Pt b) {
  if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) &&
      std::isfinite(b.y) && Dist2(a, b) > kSamePoint)
    HostDrawLine(a.x, a.y, b.x, b.y, kStyle);
}
void Rounded2(Pt a, Pt c, Pt b) {
  // The last point goes in y first, unlike the two before it. The DrawCornerArc call below uses
  // the same order.
  DrawRoundedCorner(a.x, a.y, c.x, c.y, b.y, b.x, kStyle);
}

// Covers the three ends and the fourth point, but not the sizes A, B and L.
bool FinitePoints(const ElementParams& p) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(p.end[i].x) || !std::isfinite(p.end[i].y) ||
        !std::isfinite(p.end[i].z))
      return false;
  return std::isfinite(p.x4) && std::isfinite(p.y4) && std::isfinite(p.z4);
}

}  // namespace

// Works in a plane spanned by two directions from the centre C, u and w, so the same outline
// serves whichever way the fan faces. An axial fan is centred midway between its first two ends;
// other types have C one radius from the first end, towards the second.
void DrawFanBodyAxonometry(const DocContext*, int type, ElementParams p) {
  if (!FinitePoints(p)) return;
  // With A = 600, r is 300 and d is 200; the inner figure and the arrow are sized from d.
  const double r = p.end[0].A / 2, d = 2 * r / 3;
  const CPointXYZ e1 = End(p, 0), e2 = End(p, 1), e3 = End(p, 2);
  CPointXYZ C, uFrom, uTo, wTo;
  if (type == kAxialFan) {
    C = Towards(e1, Dist(e1, e2) / 2, e2);
    uFrom = e2;
    uTo = Fourth(p);
    wTo = e3;
  } else {
    C = Towards(e1, r, e2);
    uFrom = C;
    uTo = e2;
    wTo = e3;
  }
  // Points C + a u + b w.
  auto at = [&](double a, double b) {
    return Along(Along(C, a, uFrom, uTo), b, uFrom, wTo);
  };
  // Four points a radius from C, joined in turn through the corners of the enclosing square, close
  // the round outline. Each piece starts where the one before ended.
  const CPointXYZ N = at(r, 0), S = at(-r, 0), E = at(0, r), W = at(0, -r);
  Corner(N, at(r, -r), W);
  Corner(W, at(-r, -r), S);
  Corner(S, at(-r, r), E);
  Corner(E, at(r, r), N);
  // Two triangles meeting at C. With d = 200 the path in (u, w) runs (200, -100), (-200, 100),
  // (-200, -100), (200, 100) and back to the start.
  Edge(at(d, -d / 2), at(-d, d / 2));
  Edge(at(-d, d / 2), at(-d, -d / 2));
  Edge(at(-d, -d / 2), at(d, d / 2));
  Edge(at(d, d / 2), at(d, -d / 2));
  if (type == kAxialFan) {
    Edge(e1, e2);
    return;
  }
  // The arrow stands just clear of the outline: for r = 300 and d = 200, G is 310 from C, the
  // point apex is 370 from C, and side lies 60 across from G.
  const CPointXYZ G = at(r + 0.05 * d, 0);
  const CPointXYZ apex = Along(G, 0.3 * d, uFrom, uTo);
  CPointXYZ side = Along(G, 0.3 * d, uFrom, wTo);
  DrawObliqueArrow(apex.x, apex.y, apex.z, G.x, G.y, G.z, &side, 1.0);
}

void DrawRoofFanAxonometry(const DocContext*, ElementParams p) {
  if (!FinitePoints(p)) return;
  const double r = p.end[0].A / 2;
  const CPointXYZ e1 = End(p, 0), e2 = End(p, 1), e3 = End(p, 2);
  // Stations along the axis every half radius: with A = 400 they lie 100, 200, 300 and 400 from
  // e1. K2 is the centre of both outlines.
  const CPointXYZ K1 = Towards(e1, 0.5 * r, e2), K2 = Towards(e1, r, e2);
  const CPointXYZ K3 = Towards(e1, 1.5 * r, e2), K4 = Towards(e1, 2 * r, e2);
  // X + f s.
  auto s = [&](CPointXYZ x, double f) { return Along(x, f, K2, e3); };
  // Three quarters are rounded at radius r about K2. The last side steps out to 1.1 r, runs
  // straight to the level of K4 and closes there, so the outline is deliberately not symmetric.
  Corner(K4, s(K4, -r), s(K2, -r));
  Corner(s(K2, -r), s(e1, -r), e1);
  Corner(e1, s(e1, r), s(K2, r));
  Edge(s(K2, r), s(K2, 1.1 * r));
  Edge(s(K2, 1.1 * r), s(K4, 1.1 * r));
  Edge(s(K4, 1.1 * r), K4);
  const double h = r / 2;
  // The inner circle, of radius r / 2, reaches from K1 to K3.
  Corner(K3, s(K3, -h), s(K2, -h));
  Corner(s(K2, -h), s(K1, -h), K1);
  Corner(K1, s(K1, h), s(K2, h));
  Corner(s(K2, h), s(K3, h), K3);
  const CPointXYZ G = Along(K4, 0.05 * r, K2, K4);
  const CPointXYZ apex = Along(G, 0.3 * r, K2, K4);
  CPointXYZ side = s(G, 0.3 * r);
  DrawObliqueArrow(apex.x, apex.y, apex.z, G.x, G.y, G.z, &side, 1.0);
}

void DrawDuctFanAxonometry(const DocContext*, int, ElementParams p) {
  if (!FinitePoints(p)) return;
  const CPointXYZ e1 = End(p, 0), e2 = End(p, 1), e3 = End(p, 2);
  const CPointXYZ P4 = Fourth(p);
  // The segment between the first two ends is the diameter, so the size comes from the points and
  // not from A.
  const double r = Dist(e1, e2) / 2;
  const CPointXYZ C = Towards(e2, r, e1);
  auto v = [&](CPointXYZ x, double f) { return Along(x, f, e3, P4); };
  Corner(v(C, r), v(e1, r), e1);
  Corner(e1, v(e1, -r), v(C, -r));
  Corner(v(C, -r), v(e2, -r), e2);
  Corner(e2, v(e2, r), v(C, r));
  Edge(e1, e2);
  // A triangle pointing at e2. For r = 100 its base lies 40 from C towards e1 and reaches 69.3 to
  // each side; T is then 140 from e2, so the tip Q stops 14 short of e2.
  const CPointXYZ T = Towards(C, 0.8 * r * 0.5, e1);
  const double half = 0.8 * r * std::sqrt(3.0) / 2;
  const CPointXYZ T1 = v(T, half), T2 = v(T, -half);
  const CPointXYZ Q = Towards(e2, 0.1 * Dist(T, e2), e1);
  Edge(Q, T1);
  Edge(Q, T2);
  Edge(T1, T2);
}

// Only the line from e1 to e3 is drawn in model space. The casing is built from projected points
// along two drawn directions, alpha (third end to fourth point) and beta (fourth point to second
// end), so its sides stay parallel to them.
void DrawRadialFanAxonometry(ElementParams p) {
  if (!FinitePoints(p)) return;
  const CPointXYZ e1 = End(p, 0), e2 = End(p, 1), e3 = End(p, 2);
  const CPointXYZ P4 = Fourth(p);
  Edge(e1, e3);
  const Pt p2 = Project(e2), p3 = Project(e3), p4 = Project(P4);
  const double d34 = Dist(P4, e3), d42 = Dist(e2, P4);
  // Without a casing plane there is nothing more to draw.
  if (!(d34 > kSamePoint) || !(d42 > kSamePoint) ||
      !(Dist2(p3, p4) > kSamePoint) || !(Dist2(p4, p2) > kSamePoint))
    return;
  const double alpha = HostLineAngle(p3.x, p3.y, p4.x, p4.y);
  const double beta = HostLineAngle(p4.x, p4.y, p2.x, p2.y);
  // Drawn length over model length in each direction, used to foreshorten the sizes. A model
  // length of 500 drawn as 250 gives 0.5, so a size of 400 is drawn as 200.
  const double k1 = Dist2(p4, p3) / d34, k2 = Dist2(p2, p4) / d42;
  const double B2 = p.end[1].B, A3 = p.end[2].A, A1 = p.end[0].A;
  const Pt M1 = Polar(p2, alpha, k1 * B2 / 2);
  const Pt M2 = Polar(p2, alpha + 180.0, k1 * B2 / 2);
  Pt X3;
  if (!Cross(p3, alpha, M1, beta, &X3)) return;
  const double a = k1 * A3 / 2;
  // The limit keeps M6 short of the outlet line through p2. If the drawn distance from p4 to p2 is
  // 100 and the half size comes to 120, b becomes 91.
  const double b = std::min(k2 * A3 / 2, 0.91 * Dist2(p2, p4));
  const Pt M4 = Polar(X3, alpha + 180.0, a);
  const Pt M5 = Polar(M4, alpha + 180.0, a);
  const Pt M6 = Polar(M4, beta, b);
  const Pt M7 = Polar(M4, beta + 180.0, b);
  Pt X14, X15, X16, X17;
  // All four corners are found before the outline is started, so a failed crossing never leaves it
  // half drawn.
  if (!Cross(M6, alpha, M2, beta, &X14) || !Cross(X3, beta, M7, alpha, &X15) ||
      !Cross(M5, beta, M7, alpha, &X16) || !Cross(M6, alpha, M5, beta, &X17))
    return;
  // The pieces run round the casing in order, from the outlet edge M1 to M2 and back to M1.
  Line2(M1, M2);
  Line2(M2, X14);
  Line2(X14, M6);
  Rounded2(M6, X17, M5);
  Rounded2(M5, X16, M7);
  Rounded2(M7, X15, X3);
  Line2(X3, M1);
  // The inlet ring: four arcs through the points a quarter of A1 from p3
  // along and across the casing.
  const double q = A1 / 4;
  const Pt ring[4] = {Polar(p3, alpha, q), Polar(p3, beta, q),
                      Polar(p3, alpha + 180.0, q), Polar(p3, beta + 180.0, q)};
  for (int i = 0; i < 4; ++i) {
    const Pt from = ring[i], to = ring[(i + 1) % 4];
    // from lies along alpha (even i) or beta (odd i); the corner is where
    // the line through it parallel to the other direction meets the line
    // through `to`.
    const double fromLine = i % 2 == 0 ? beta : alpha;
    const double toLine = i % 2 == 0 ? alpha : beta;
    Pt corner;
    // A failed crossing loses this one arc; the others are still drawn.
    if (!Cross(from, fromLine, to, toLine, &corner)) continue;
    DrawCornerArc(from.x, from.y, corner.x, corner.y, to.y, to.x, kStyle);
  }
}

// Draws the body as a rectangle with three baffle lines and also writes the middle of the element
// into x4, y4, z4 of the caller's record. That result is written even when bad points stop the
// drawing.
void DrawSilencerAxonometry(const DocContext*, ElementParams* p) {
  int purpose = 0, design = 0, rest = 0;
  SplitCodeDigits(p->variant, &purpose, &design, &rest);
  const CPointXYZ e1 = End(*p, 0), e2 = End(*p, 1), e3 = End(*p, 2);
  const double A1 = p->end[0].A, A3 = p->end[2].A, B3 = p->end[2].B;
  const double L = p->L;
  CPointXYZ K1 = e1, K2 = e2;
  if (rest != 0 && rest != 20) {
    // The axis moves away from e3 by half the difference of the sizes: A1 = 400 and A3 = 600 shift
    // it by 100. A smaller A3 makes the distance negative and moves it towards e3.
    K1 = Along(e1, (A3 - A1) / 2, e3, e1);
    K2 = Along(e2, (A3 - A1) / 2, e3, e1);
  }
  const double h = A3 < B3 ? B3 / 2 : A3 / 2;
  auto u = [&](CPointXYZ x, double f) { return Along(x, f, e1, e3); };
  if (FinitePoints(*p)) {
    Edge(u(K1, h), u(K1, -h));
    Edge(u(K1, -h), u(K2, -h));
    Edge(u(K2, -h), u(K2, h));
    Edge(u(K2, h), u(K1, h));
    // The lines stand at a quarter, half and three quarters of L, on alternate sides, each
    // reaching from the wall to h / 3 from the axis. They are spaced by L while the rectangle ends
    // at K2, so the two agree when L equals the distance between the ends.
    const CPointXYZ q1 = Along(K1, L / 4, e1, e2);
    const CPointXYZ q2 = Along(K1, L / 2, e1, e2);
    const CPointXYZ q3 = Along(K1, 3 * L / 4, e1, e2);
    Edge(u(q1, h), u(q1, h / 3));
    Edge(u(q2, -h), u(q2, -h / 3));
    Edge(u(q3, h / 3), u(q3, h));
  }
  // Measured from the original ends, not from the shifted K1 and K2.
  const CPointXYZ mid = Towards(e1, L / 2, e2);
  p->x4 = mid.x;
  p->y4 = mid.y;
  p->z4 = mid.z;
}

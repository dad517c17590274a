// unfold.cpp - flat patterns of duct parts.
#include "unfold.h"

#include <algorithm>
#include <cmath>

namespace flatpat {
namespace {

// Turns the sizes of a duct part into flat cutting outlines, keeping no state between calls. Each
// builder checks its arguments first and leaves through Fail, so the geometry after the checks
// relies on their ranges. Parts whose cut edge is a formula over the unrolled circumference are
// sampled by Band, Cone draws two arcs, and SkewCone and RectToRound feed 3-D points in order to a
// Strip of triangles. Marks and holes are added in the outline's own coordinates, and Normalise
// then moves all of them together.
constexpr double kPi = 3.14159265358979323846;
constexpr int kCircleSteps = 96;       // steps of a full turn in a curve
constexpr double kMaxSize = 100000.0;  // mm; anything larger is damage

double Rad(double deg) { return deg * kPi / 180.0; }

bool Finite(std::initializer_list<double> v) {
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}
// NaN, infinity, zero and negatives all fail, so radii and lengths that pass can be used as
// divisors.
bool Size(double v) { return std::isfinite(v) && v > 0 && v <= kMaxSize; }

// The modulo joins the last point to the first, and the absolute value makes the winding direction
// irrelevant. A 2 x 3 rectangle sums to 12 and gives 6; an empty line gives 0.
double Shoelace(const Polyline& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt& a = p[i];
    const Pt& b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return std::fabs(s) * 0.5;
}

// Moves a piece so that its outline's extent starts at (0, 0).
void Normalise(Piece& piece) {
  // Only the outline sets the extent; holes and marks follow by the same shift, which keeps them
  // in register with it.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Pt& p : piece.outline) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  auto shift = [&](Polyline& l) {
    for (Pt& p : l) p.x -= x0, p.y -= y0;
  };
  shift(piece.outline);
  for (Polyline& h : piece.holes) shift(h);
  for (Polyline& m : piece.marks) shift(m);
  piece.width = x1 - x0;
  piece.height = y1 - y0;
}

Pattern Fail(const std::string& title, const std::string& why) {
  Pattern p;
  p.title = title;
  p.error = why;
  return p;
}

// A band of width w over a base line (y = bottom(u)) and a top line
// (y = top(u)), u from 0 to w.
template <class Bottom, class Top>
Piece Band(const std::string& name, double w, Bottom bottom, Top top) {
  Piece piece;
  piece.name = name;
  // Both ends are included, giving 97 points per line. Computing u from i keeps rounding from
  // building up across the width.
  for (int i = 0; i <= kCircleSteps; ++i) {
    double u = w * i / kCircleSteps;
    piece.outline.push_back({u, bottom(u)});
  }
  // The top runs backwards so that the outline goes round once; the implied closing edge is the
  // left side.
  for (int i = kCircleSteps; i >= 0; --i) {
    double u = w * i / kCircleSteps;
    piece.outline.push_back({u, top(u)});
  }
  return piece;
}

struct P3 {
  double x = 0, y = 0, z = 0;
};
double Dist(const P3& a, const P3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// Lays a strip of triangles flat.  The strip starts with the edge
// bottom[0]-top[0]; each step adds one point to the bottom or the top line,
// making a triangle with the last point of each line.  Points are placed by
// their true distances, every triangle to the right of the edge it grows
// from, so the strip never folds back on itself.
class Strip {
 public:
  // The first edge stands on the y axis with its bottom at the origin, so the strip grows towards
  // positive x.
  Strip(const P3& b, const P3& t) {
    b3_ = b, t3_ = t;
    bottom_.push_back({0, 0});
    top_.push_back({0, Dist(b, t)});
  }
  void AddBottom(const P3& p) {
    // Both distances are measured from the previous 3-D edge, so b3_ may be replaced only after
    // Place has run. AddTop keeps the same order for t3_.
    Pt q = Place(bottom_.back(), top_.back(), Dist(b3_, p), Dist(t3_, p));
    bottom_.push_back(q);
    b3_ = p;
  }
  void AddTop(const P3& p) {
    Pt q = Place(bottom_.back(), top_.back(), Dist(b3_, p), Dist(t3_, p));
    top_.push_back(q);
    t3_ = p;
  }
  const Polyline& bottom() const { return bottom_; }
  const Polyline& top() const { return top_; }
  Pt LastBottom() const { return bottom_.back(); }
  Pt LastTop() const { return top_.back(); }
  // Closed outline: the bottom line, then the top line backwards.
  Polyline Outline() const {
    Polyline o = bottom_;
    o.insert(o.end(), top_.rbegin(), top_.rend());
    return o;
  }

 private:
  // Finds the point at distance db from b and dt from t: a is its distance along the edge from b,
  // h its offset to the right. With b (0, 0), t (0, 4), db 3 and dt 5, a is 0 and h is 3, which
  // gives (3, 0).
  static Pt Place(const Pt& b, const Pt& t, double db, double dt) {
    double ux = t.x - b.x, uy = t.y - b.y;
    double d = std::sqrt(ux * ux + uy * uy);
    // Coinciding points give the edge no direction, so the new point goes along x.
    if (d <= 0) return {b.x + db, b.y};
    ux /= d, uy /= d;
    double a = (db * db - dt * dt + d * d) / (2 * d);
    // For a flat triangle rounding can push the difference just below zero, and the root would
    // then be NaN.
    double h = std::sqrt(std::max(0.0, db * db - a * a));
    return {b.x + a * ux + h * uy, b.y + a * uy - h * ux};
  }
  P3 b3_, t3_;
  Polyline bottom_, top_;
};

}  // namespace

double Piece::Area() const {
  double a = Shoelace(outline);
  // Plain subtraction holds only while the openings lie inside the outline and do not overlap.
  for (const Polyline& h : holes) a -= Shoelace(h);
  return a;
}

double Pattern::Area() const {
  double a = 0;
  for (const Piece& p : pieces) a += p.Area();
  return a;
}

Pattern Cylinder(double d, double cutAngle, double h1, double h2, double seam) {
  const std::string title = "прямой участок";
  if (!Size(d) || !Size(h1) || !Size(h2))
    return Fail(title, "размеры вне допустимых пределов");
  if (!Finite({cutAngle, seam}) || std::fabs(cutAngle) >= 60 ||
      std::fabs(seam) > 720)
    return Fail(title, "угол среза или положение шва вне пределов");
  double r = d / 2;
  double mid = (h1 + h2) / 2;
  // The edge is a cosine around the pipe, highest or lowest at angle 0. With h1 500, h2 300, d 200
  // and a 45 degree cut, mid is 400 and amp 100 + 100, so the lengths run from 600 to 200.
  double amp = (h1 - h2) / 2 + r * std::tan(Rad(cutAngle));
  // The shortest generator must stay above the square end, otherwise top and base line would
  // cross.
  if (mid - std::fabs(amp) <= 0)
    return Fail(title, "срез выходит за торец трубы");
  double w = kPi * d;
  // As u goes from 0 to w, u / r makes one full turn, so both seam edges get the same length.
  auto h = [&](double u) { return mid + amp * std::cos(Rad(seam) + u / r); };
  Pattern p;
  p.title = title;
  p.pieces.push_back(Band(
      "", w, [](double) { return 0.0; }, h));
  Normalise(p.pieces.back());
  return p;
}

Pattern Cone(double d1, double d2, double l) {
  const std::string title = "переход симметричный";
  if (!Size(d1) || !Size(d2) || !Size(l))
    return Fail(title, "размеры вне допустимых пределов");
  double big = std::max(d1, d2) / 2, small = std::min(d1, d2) / 2;
  Pattern p;
  p.title = title;
  // Nearly equal diameters put the apex almost infinitely far away and the division below would
  // blow up, so the part is drawn as a rectangle.
  if (big - small < 1e-6 * big) {
    Piece piece = Band(
        "", kPi * d1, [](double) { return 0.0; }, [&](double) { return l; });
    Normalise(piece);
    p.pieces.push_back(piece);
    return p;
  }
  double slant = std::hypot(l, big - small);
  // Similar triangles give the distance from apex to large rim. Radii 300 and 150 with l 200 give
  // slant 250, outer 500, inner 250 and a sweep of 0.6 turn.
  double outer = big * slant / (big - small);
  double inner = outer - slant;
  double sweep = 2 * kPi * big / outer;  // radians, < 2 pi
  Piece piece;
  for (int i = 0; i <= kCircleSteps; ++i) {
    // The sector is centred on the vertical axis; the inner arc uses the same angles in reverse,
    // so its ends meet the outer arc on straight radial edges.
    double a = kPi / 2 + sweep / 2 - sweep * i / kCircleSteps;
    piece.outline.push_back({outer * std::cos(a), outer * std::sin(a)});
  }
  for (int i = kCircleSteps; i >= 0; --i) {
    double a = kPi / 2 + sweep / 2 - sweep * i / kCircleSteps;
    piece.outline.push_back({inner * std::cos(a), inner * std::sin(a)});
  }
  Normalise(piece);
  p.pieces.push_back(piece);
  return p;
}

Pattern SkewCone(double d1, double d2, double l, double offset, int divisions) {
  const std::string title = "переход несимметричный";
  if (!Size(d1) || !Size(d2) || !Size(l))
    return Fail(title, "размеры вне допустимых пределов");
  if (!std::isfinite(offset) || std::fabs(offset) > std::max(d1, d2))
    return Fail(title, "смещение оси вне пределов");
  // An unusable count falls back to 12 instead of failing the part.
  if (divisions < 3 || divisions > 360) divisions = 12;
  // Rounding up makes n a multiple of divisions and at least kCircleSteps: 12 gives 8 steps each
  // and n 96, 7 gives 14 and n 98.
  int per = std::max(1, (kCircleSteps + divisions - 1) / divisions);
  int n = divisions * per;
  double r1 = d1 / 2, r2 = d2 / 2;
  auto bottom = [&](int i) {
    double a = 2 * kPi * i / n;
    return P3{r1 * std::cos(a), r1 * std::sin(a), 0};
  };
  auto top = [&](int i) {
    double a = 2 * kPi * i / n;
    return P3{offset + r2 * std::cos(a), r2 * std::sin(a), l};
  };
  Strip s(bottom(0), top(0));
  Piece piece;
  for (int i = 1; i <= n; ++i) {
    // Bottom before top splits each quadrilateral along the diagonal from the new bottom point to
    // the old top point. Step n returns to the starting generator and forms the second seam edge.
    s.AddBottom(bottom(i));
    s.AddTop(top(i));
    // Generator n is skipped because it is a cut edge, not a marking.
    if (i % per == 0 && i < n)
      piece.marks.push_back({s.LastBottom(), s.LastTop()});
  }
  piece.outline = s.Outline();
  Normalise(piece);
  Pattern p;
  p.title = title;
  p.pieces.push_back(piece);
  return p;
}

Pattern Elbow(double d, double rc, double angle, double s1, double s2,
              int segments, const double seams[3]) {
  const std::string title = "отвод";
  if (!Size(d) || !Size(rc))
    return Fail(title, "размеры вне допустимых пределов");
  if (!Finite({angle, s1, s2}) || angle <= 0 || angle > 180 || s1 < 0 ||
      s2 < 0 || s1 > kMaxSize || s2 > kMaxSize)
    return Fail(title, "угол или длины концов вне пределов");
  if (segments < 0 || segments > 20)
    return Fail(title, "число звеньев вне пределов");
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(seams[i]) || std::fabs(seams[i]) > 720)
      return Fail(title, "положение шва вне пределов");
  double r = d / 2;
  // With a smaller rc, rho would turn negative on the inside of the bend and the band's lines
  // would cross.
  if (rc < r) return Fail(title, "радиус отвода меньше радиуса трубы");
  // Each end piece takes half a middle piece's share of the bend. For 90 degrees and 2 segments
  // that is 15 + 30 + 30 + 15, so half is tan 15, about 0.268.
  double half = std::tan(Rad(angle / (segments + 1)) / 2);
  double w = kPi * d;
  // Distance of the generator at u from the bend's axis; phase: degrees of
  // the seam from the inside of the bend.
  auto rho = [&](double u, double phase) {
    // Ranges from rc - r on the inside to rc + r on the outside; with rc 150 and d 100, from 100
    // to 200.
    return rc - r * std::cos(Rad(phase) + u / r);
  };
  Pattern p;
  p.title = title;
  int count = segments + 2;
  for (int k = 0; k < count; ++k) {
    std::string name = "звено " + std::to_string(k + 1);
    Piece piece;
    if (k == 0 || k == count - 1) {
      double s = k == 0 ? s1 : s2;
      double phase = k == 0 ? seams[0] : seams[2];
      piece = Band(
          name, w, [](double) { return 0.0; },
          [&](double u) { return s + rho(u, phase) * half; });
      if (s > 0)  // where the spigot ends and the bend begins
        piece.marks.push_back({{0, s}, {w, s}});
    } else {
      // A middle piece is mirrored about y = 0, so its lower line is negative until Normalise
      // lifts it.
      piece = Band(
          name, w, [&](double u) { return -rho(u, seams[1]) * half; },
          [&](double u) { return rho(u, seams[1]) * half; });
    }
    Normalise(piece);
    p.pieces.push_back(piece);
  }
  return p;
}

Pattern RectToRound(double pside, double qside, double d, double l, double ep,
                    double eq, int divisions) {
  const std::string title = "переход с прямоугольного на круглое";
  if (!Size(pside) || !Size(qside) || !Size(d) || !Size(l))
    return Fail(title, "размеры вне допустимых пределов");
  if (!Finite({ep, eq}) || std::fabs(ep) > pside || std::fabs(eq) > qside)
    return Fail(title, "смещение круглого конца вне пределов");
  if (divisions < 1 || divisions > 64) divisions = 4;
  double hp = pside / 2, hq = qside / 2, r = d / 2;
  // The circle is laid out in fine steps; generators are marked at every
  // division.
  int per = std::max(1, (kCircleSteps / 4 + divisions - 1) / divisions);
  // A multiple of four lets each corner's quarter end exactly on a circle point. Divisions 4 gives
  // per 6 and n 96.
  int n = 4 * divisions * per;
  auto circle = [&](int i) {
    double a = 2 * kPi * i / n;
    return P3{ep + r * std::cos(a), eq + r * std::sin(a), l};
  };
  // The corners run counter-clockwise from the +x, +y one, matching the quarters of the circle as
  // c counts up.
  const P3 corners[4] = {
      {hp, hq, 0}, {-hp, hq, 0}, {-hp, -hq, 0}, {hp, -hq, 0}};
  // The clamp keeps the seam's foot on the side when the circle is shifted past it. At the end of
  // the side it coincides with a corner, and Strip then just repeats that point.
  P3 seam{hp, std::clamp(eq, -hq, hq), 0};
  Strip s(seam, circle(0));
  Piece piece;
  for (int c = 0; c < 4; ++c) {
    // Adds the flat triangle standing on a side; the loop below then fans a quarter of the circle
    // around this corner, which stays the last bottom point throughout.
    s.AddBottom(corners[c]);
    Pt corner = s.LastBottom();
    piece.marks.push_back({corner, s.LastTop()});
    for (int j = 1; j <= divisions * per; ++j) {
      s.AddTop(circle(c * divisions * per + j));
      if (j % per == 0) piece.marks.push_back({corner, s.LastTop()});
    }
  }
  // The last flat triangle returns to the seam's foot, with the top already back at the circle's
  // start.
  s.AddBottom(seam);
  piece.outline = s.Outline();
  Normalise(piece);
  Pattern p;
  p.title = title;
  p.pieces.push_back(piece);
  return p;
}

Pattern Tee(double dm, double db, double lm, double at, double branchLength,
            double angle, double seam) {
  const std::string title = "тройник";
  if (!Size(dm) || !Size(db) || !Size(lm) || !Size(branchLength))
    return Fail(title, "размеры вне допустимых пределов");
  if (!Finite({at, angle, seam}) || angle < 30 || angle > 150 ||
      std::fabs(seam) > 720)
    return Fail(title, "угол ответвления или положение шва вне пределов");
  double R = dm / 2, r = db / 2;
  if (r > R) return Fail(title, "ответвление больше магистрали");
  double sa = std::sin(Rad(angle)), ca = std::cos(Rad(angle));
  // A generator of the branch at phi meets the main at parameter t along
  // the branch's axis and at x along the main's axis; y is across.
  struct Meet {
    double t, x, y, z;
  };
  auto meet = [&](double phi) {
    // The clamp below matters when both diameters are equal, where rounding may make y exceed R.
    // At 90 degrees with R 100 and r 60, phi 0 gives t 100 and x 60, while phi 90 gives t 80 and x
    // 0.
    double y = r * std::sin(phi);
    double z = std::sqrt(std::max(0.0, R * R - y * y));
    double t = (z + r * std::cos(phi) * ca) / sa;
    double x = t * ca + r * std::cos(phi) * sa;
    return Meet{t, x, y, z};
  };
  // The first term is an upper bound of t over all generators, so the branch's end lies beyond its
  // whole saddle line.
  double tEnd = (R + r * std::fabs(ca)) / sa + branchLength;
  double circumference = kPi * dm;
  // Where the branch's centre line lies on the main's flat pattern.
  double turn = std::fmod(-seam, 360.0);
  if (turn < 0) turn += 360;
  double vCentre = R * Rad(turn);

  Piece main;
  main.name = "магистраль";
  main.outline = {{0, 0}, {lm, 0}, {lm, circumference}, {0, circumference}};
  Polyline hole;
  // The full turn is left out because the hole closes on its first point.
  for (int i = 0; i < kCircleSteps; ++i) {
    Meet m = meet(2 * kPi * i / kCircleSteps);
    // z is not negative, so atan2 stays within a quarter turn either side of the branch's centre
    // line; times R it is arc length.
    double u = at + m.x, v = vCentre + R * std::atan2(m.y, m.z);
    if (u <= 0 || u >= lm)
      return Fail(title, "ответвление не помещается на магистрали");
    if (v <= 0 || v >= circumference)
      return Fail(title, "шов магистрали проходит через отверстие");
    hole.push_back({u, v});
  }
  main.holes.push_back(hole);
  main.marks.push_back({{at, 0}, {at, circumference}});  // branch axis
  Normalise(main);

  // The lowest t is subtracted from both lines of the branch, which leaves its height unchanged
  // and its saddle near y = 0.
  double tMin = 1e300;
  for (int i = 0; i <= kCircleSteps; ++i)
    tMin = std::min(tMin, meet(2 * kPi * i / kCircleSteps).t);
  double w = kPi * db;
  Piece branch = Band(
      "ответвление", w,
      [&](double u) { return meet(Rad(seam) + u / r).t - tMin; },
      [&](double) { return tEnd - tMin; });
  Normalise(branch);

  Pattern p;
  p.title = title;
  p.pieces.push_back(main);
  p.pieces.push_back(branch);
  return p;
}

}  // namespace flatpat

// Geometry helpers: angles, intersections, degenerate input.
#include <gtest/gtest.h>

#include <cmath>

#include "gdraft5.h"

namespace {

// Checks the geometry functions against figures worked out by hand. Angles go in and come out in
// degrees, points come back through pointers, and the return value tells how many points were
// found or whether there was an answer. Results that must be exact are compared with EXPECT_EQ,
// rounded ones with EXPECT_NEAR. Several tests fill the outputs with -1 or 99 first, so a call
// that finds nothing can be seen to leave them alone.
TEST(Geometry, AxisAnglesAreExactAndLineAnglesFoldIntoOneTurn) {
  const struct {
    double deg, cos, sin;
  } axes[] = {{0, 1, 0},    {90, 0, 1},  {180, -1, 0}, {270, 0, -1},
              {-90, 0, -1}, {450, 0, 1}, {720, 1, 0},  {-180, -1, 0}};
  for (auto a : axes) {
    SCOPED_TRACE(a.deg);
    // Exact on purpose: the cosine of 90 degrees taken through radians comes out near 6e-17, not
    // 0, and would fail here.
    EXPECT_EQ(HostCosDeg(a.deg), a.cos);
    EXPECT_EQ(HostSinDeg(a.deg), a.sin);
  }
  EXPECT_EQ(HostTanDeg(180), 0);
  EXPECT_NEAR(HostTanDeg(45), 1, 1e-15);
  EXPECT_NEAR(HostAtanDeg(1), 45, 1e-12);
  EXPECT_NEAR(HostAtanDeg(-1e300), -90, 1e-12);

  const struct {
    double x2, y2, angle;
  } lines[] = {{1, 0, 0},    {0, 1, 90},    {-1, 0, 180},   {0, -1, 270},
               {1, -1, 315}, {-1, -1, 225}, {1, -1e-20, 0},  // a hair below the
                                                             // axis is not 360
               {0, 0, 0}};                                   // zero length
  for (auto l : lines) {
    SCOPED_TRACE(l.angle);
    double a = HostLineAngle(0, 0, l.x2, l.y2);
    EXPECT_NEAR(a, l.angle, 1e-12);
    EXPECT_GE(a, 0);
    // For the end point (1, -1e-20) the raw angle is a tiny negative number, and adding 360 to it
    // rounds to exactly 360. The range check catches that.
    EXPECT_LT(a, 360);
  }
  EXPECT_EQ(HostDistance(1, 1, 4, 5), 5);

  double x = 0, y = 0;
  ASSERT_EQ(HostMovePointPolar(10, 10, 90, 5, &x, &y), 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 15);
}

TEST(Geometry, IntersectLinesAndParallelLines) {
  double x = -1, y = -1;
  ASSERT_EQ(HostIntersectLines(0, 5, 0, 3, 0, 90, &x, &y), 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 5);
  ASSERT_EQ(HostIntersectLines(0, 0, 45, 10, 0, 135, &x, &y), 1);
  EXPECT_NEAR(x, 5, 1e-12);
  EXPECT_NEAR(y, 5, 1e-12);
  // Parallel and anti-parallel lines, overlapping or not, meet nowhere and
  // leave the outputs alone.
  x = y = -1;
  EXPECT_EQ(HostIntersectLines(0, 0, 30, 0, 1, 30, &x, &y), 0);
  EXPECT_EQ(HostIntersectLines(0, 0, 30, 0, 0, 210, &x, &y), 0);
  // 0 and 360 degrees are one direction, so these two lines coincide although their angles differ
  // as numbers.
  EXPECT_EQ(HostIntersectLines(0, 0, 0, 5, 0, 360, &x, &y), 0);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

TEST(Geometry, CircleLinePointsComeInTheLinesDirection) {
  double x1, y1, x2, y2;
  ASSERT_EQ(HostIntersectCircleLine(0, 0, 2, -10, 0, 0, &x1, &y1, &x2, &y2), 2);
  EXPECT_NEAR(x1, -2, 1e-12);
  EXPECT_NEAR(x2, 2, 1e-12);
  // Walking the other way the order turns round, wherever the start lies.
  ASSERT_EQ(HostIntersectCircleLine(0, 0, 2, -10, 0, 180, &x1, &y1, &x2, &y2),
            2);
  EXPECT_NEAR(x1, 2, 1e-12);
  EXPECT_NEAR(x2, -2, 1e-12);
  // The start is the circle's centre, so the first point (y = 4) lies behind it. The order follows
  // the direction, not the distance from the start.
  ASSERT_EQ(HostIntersectCircleLine(5, 5, 1, 5, 5, 90, &x1, &y1, &x2, &y2), 2);
  EXPECT_NEAR(y1, 4, 1e-12);
  EXPECT_NEAR(y2, 6, 1e-12);

  // Tangent: one point, given as both.
  ASSERT_EQ(HostIntersectCircleLine(0, 0, 2, -10, 2, 0, &x1, &y1, &x2, &y2), 1);
  EXPECT_NEAR(x1, 0, 1e-12);
  EXPECT_NEAR(y1, 2, 1e-12);
  EXPECT_EQ(x2, x1);
  EXPECT_EQ(y2, y1);

  x1 = y1 = x2 = y2 = 99;
  // The line passes 0.001 outside the radius, so a tolerance for tangents has to be smaller than
  // that.
  EXPECT_EQ(HostIntersectCircleLine(0, 0, 2, -10, 2.001, 0, &x1, &y1, &x2, &y2),
            0);
  EXPECT_EQ(HostIntersectCircleLine(0, 0, 0, 0, 0, 0, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(x1, 99);
}

TEST(Geometry, SegmentArcCountsOnlyPointsOnBothAndReturnsTheFirst) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, a1, a2;
    int count;
    double x, y;
  } cases[] = {
      {"crosses both sides of a full-width arc", -5, 0.5, 5, 0.5, 0, 180, 2,
       -std::sqrt(0.75), 0.5},
      {"reversed segment: first point is the other one", 5, 0.5, -5, 0.5, 0,
       180, 2, std::sqrt(0.75), 0.5},
      {"line crosses the circle where the arc is not", -5, -0.5, 5, -0.5, 0,
       180, 0, 0, 0},
      {"arc wrapping through 0", 0.5, -5, 0.5, 5, 350, 10, 0, 0, 0},
      {"arc wrapping through 0, hit", 5, 0, 0, 0, 350, 10, 1, 1, 0},
      {"equal end angles = full circle", 0, -5, 0, 5, 30, 30, 2, 0, -1},
      {"segment ends before the circle", -5, 0.5, -2, 0.5, 0, 180, 0, 0, 0},
      {"segment inside the circle", -0.2, 0, 0.2, 0, 0, 360, 0, 0, 0},
      {"tangent counts once", -5, 1, 5, 1, 0, 180, 1, 0, 1},
      {"zero-length segment on the arc", 0, 1, 0, 1, 0, 180, 1, 0, 1},
      {"zero-length segment off the arc", 0, -1, 0, -1, 0, 180, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double x = 99, y = 99;
    // The arc lies on the unit circle about the origin. In the first wrapping case the line x =
    // 0.5 meets that circle at 60 and 300 degrees, both outside 350 to 10, so the count is 0.
    int n = HostIntersectSegmentArc(c.x1, c.y1, c.x2, c.y2, 0, 0, 1, c.a1, c.a2,
                                    &x, &y);
    EXPECT_EQ(n, c.count);
    if (c.count > 0) {
      EXPECT_NEAR(x, c.x, 1e-9);
      EXPECT_NEAR(y, c.y, 1e-9);
    } else {
      EXPECT_EQ(x, 99);
    }
  }
}

TEST(Geometry, PerpendicularFootOnTheWholeLineAndOnAPoint) {
  double fx, fy;
  ASSERT_EQ(HostPerpendicularFoot(5, 5, 0, 0, 1, 0, &fx, &fy), 1);
  EXPECT_EQ(fx, 5);  // beyond B: the line, not the segment
  EXPECT_EQ(fy, 0);
  // B - A is (2, 2), and the point projects to 4 / 8 = 0.5 of the way along it, which is (1, 1).
  ASSERT_EQ(HostPerpendicularFoot(0, 2, 0, 0, 2, 2, &fx, &fy), 1);
  EXPECT_NEAR(fx, 1, 1e-12);
  EXPECT_NEAR(fy, 1, 1e-12);
  // A == B: no line; the foot is that point.
  EXPECT_EQ(HostPerpendicularFoot(5, 5, 3, 4, 3, 4, &fx, &fy), 0);
  // Unlike the intersections, this call writes its outputs even though it returns 0.
  EXPECT_EQ(fx, 3);
  EXPECT_EQ(fy, 4);
}

}  // namespace

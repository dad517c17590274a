// Points in space and the oblique view.
#include <gtest/gtest.h>

#include "drawcheck.h"
#include "point3d.h"
#include "shellfixture.h"

namespace {

using drawcheck::Count;
using drawcheck::HasLine;

// For the tests that draw: they need an open document to hold the lines. The purely numeric tests
// do without it.
class Oblique : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
  }
};

// The x axis runs to the right, z runs up, and y is laid at 45 degrees in full length. For (10,
// -100, 0) this gives u = 10 - 70.71 = -60.71 and v = -70.71.
TEST(Point3D, ObliqueProjectionOfAxes) {
  struct Case {
    double x, y, z, u, v;
  } cases[] = {{100, 0, 50, 100, 50},
               {0, 100, 0, 70.71, 70.71},
               {10, -100, 0, -60.71, -70.71},
               {0, 0, -30, 0, -30}};
  for (const auto& c : cases) {
    double u = 0, v = 0;
    ObliquePoint(&u, &v, c.x, c.y, c.z);
    // The expected values are rounded to two decimals, hence the wide tolerance.
    EXPECT_NEAR(u, c.u, 0.005) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(v, c.v, 0.005) << c.x << " " << c.y << " " << c.z;
  }
}

// The distance is measured from p1 along the line to p2 and is not limited to the segment. From
// (0, 0, 0) to (300, 400, 0) the length is 500, so 250 gives the midpoint and -500 the mirror
// image of p2.
TEST(Point3D, PointsAlongASegment) {
  struct Case {
    CPointXYZ p1, p2;
    double d;
    CPointXYZ want;
  } cases[] = {
      {{0, 0, 0}, {300, 400, 0}, 250, {150, 200, 0}},
      {{0, 0, 0}, {300, 400, 0}, 1000, {600, 800, 0}},         // beyond p2
      {{0, 0, 0}, {300, 400, 0}, -500, {-300, -400, 0}},       // behind p1
      {{10, 20, 0}, {10, 20, 3000}, 1200, {10, 20, 1200}},     // riser
      {{0, 0, 0}, {100, 0, 100}, 141.4213562, {100, 0, 100}},  // inclined
      {{0, 0, 5000}, {0, 0, 0}, 100, {0, 0, 4900}},  // riser going down
  };
  for (const auto& c : cases) {
    CPointXYZ q;
    PointAlongSegmentRec(c.p1.x, c.p1.y, c.p1.z, c.p2.x, c.p2.y, c.p2.z, &q,
                         c.d);
    // The inclined case uses a rounded root of two, so its result is off by a few 1e-8 and needs
    // this looser tolerance.
    EXPECT_NEAR(q.x, c.want.x, 1e-6);
    EXPECT_NEAR(q.y, c.want.y, 1e-6);
    EXPECT_NEAR(q.z, c.want.z, 1e-6);
    // The host-angle form gives the same point.
    double x, y, z;
    StepTowards3D(c.p1.x, c.p1.y, c.p1.z, c.p2.x, c.p2.y, c.p2.z, &x, &y, &z,
                  c.d);
    EXPECT_NEAR(x, c.want.x, 1e-6);
    EXPECT_NEAR(y, c.want.y, 1e-6);
    EXPECT_NEAR(z, c.want.z, 1e-6);
    // Moving p1 itself along gives the same point too.
    CPointXYZ s;
    ShiftPointAlong(c.p1.x, c.p1.y, c.p1.z, c.p2.x, c.p2.y, c.p2.z, c.p1.x,
                    c.p1.y, c.p1.z, &s, c.d);
    // Compared with the computed q and not the table value, so the rounding in the table drops out
    // and 1e-9 holds.
    EXPECT_NEAR(s.x, q.x, 1e-9);
    EXPECT_NEAR(s.y, q.y, 1e-9);
    EXPECT_NEAR(s.z, q.z, 1e-9);
  }
}

TEST(Point3D, ShiftMovesAnotherPointByTheSameVector) {
  double x, y, z;
  // The direction (0, 400, 300) has length 500, so a distance of 50 gives the vector (0, 40, 30).
  // Added to (1000, 50, 7), it makes (1000, 90, 37).
  ShiftPointAlongXYZ(0, 0, 0, 0, 400, 300, 1000, 50, 7, &x, &y, &z, 50);
  EXPECT_NEAR(x, 1000, 1e-9);
  EXPECT_NEAR(y, 90, 1e-9);
  EXPECT_NEAR(z, 37, 1e-9);
}

TEST(Point3D, CoincidentPointsGiveTheFirstPoint) {
  // Coincident points have no direction and a length of zero to divide by. The outputs start at -1
  // to show that they are still written.
  double x = -1, y = -1, z = -1;
  PointAlongSegment(5, 6, 7, 5, 6, 7, &x, &y, &z, 100);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(z, 7);
  StepTowards3D(5, 6, 7, 5, 6, 7, &x, &y, &z, 100);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(z, 7);
  CPointXYZ s;
  // Without a direction the shift is zero, so the point to be moved comes back as it was, not the
  // first point of the segment.
  ShiftPointAlong(5, 6, 7, 5, 6, 7, 1, 2, 3, &s, 100);
  EXPECT_EQ(s.x, 1);
  EXPECT_EQ(s.y, 2);
  EXPECT_EQ(s.z, 3);
}

TEST_F(Oblique, LineJoinsTheProjections) {
  HostRef line = DrawObliqueLine(0, 0, 0, 0, 100, 100, 3);
  // The far end (0, 100, 100) projects to u = 70.71 and v = 100 + 70.71 = 170.71.
  EXPECT_NE(line, 0);
  EXPECT_TRUE(HasLine(0, 0, 70.710678, 170.710678, 3)) << drawcheck::Lines();
}

TEST_F(Oblique, ArrowHeadAcrossTheBasePoint) {
  // Apex at the origin, base through (100, 0, 0), aimed upwards with half
  // its base a fifth of the distance to the aim.
  CPointXYZ aim{100, 0, 50};
  // The aim is both input and output. It lies 50 above the base point, and 50 * 0.2 = 10, so it
  // comes back as the upper corner (100, 0, 10).
  EXPECT_NE(DrawObliqueArrow(0, 0, 0, 100, 0, 0, &aim, 0.2), 0);
  EXPECT_NEAR(aim.x, 100, 1e-9);
  EXPECT_NEAR(aim.z, 10, 1e-9);
  // Two sides from the apex and the base between the corners. Since y is 0 throughout, the drawn
  // coordinates are simply x and z.
  EXPECT_EQ(Count(HOK_LINE), 3u);
  EXPECT_TRUE(HasLine(0, 0, 100, 10, 1)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(0, 0, 100, -10, 1));
  EXPECT_TRUE(HasLine(100, 10, 100, -10, 1));
}

TEST_F(Oblique, ArrowWithoutDirectionDrawsNothing) {
  struct Case {
    CPointXYZ aim;
    double factor;
  } cases[] = {{{100, 0, 0}, 0.2},  // aim on the base point
               {{100, 0, 50}, 0}};  // empty head
  for (const auto& c : cases) {
    // The call may overwrite the aim, so it works on a copy and the table entry stays as the value
    // to compare with.
    CPointXYZ aim = c.aim;
    EXPECT_EQ(DrawObliqueArrow(0, 0, 0, 100, 0, 0, &aim, c.factor), 0);
    EXPECT_EQ(aim.x, c.aim.x);
    EXPECT_EQ(aim.y, c.aim.y);
    EXPECT_EQ(aim.z, c.aim.z);
  }
  EXPECT_EQ(Count(HOK_LINE), 0u);
}

}  // namespace

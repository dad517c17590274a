// The drawing-primitive class.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawcheck.h"
#include "drawprim.h"
#include "shellfixture.h"

namespace {

using drawcheck::Count;
using drawcheck::Drawn;
using drawcheck::HasLine;

// Drawing tests use this fixture and its new model document; the angle and geometry tests below
// only compute, so they do without it.
class DrawPrim : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  // The test framework builds a new fixture object for each test, so a style or skip flag set in
  // one does not carry over to the next.
  CDrawPrim prim;
};

// Whole turns are removed first, so 1000 becomes 280 and -721 becomes 359. What lands less than a
// degree short of a full turn becomes 0: -0.5 is 359.5 and so gives 0, while 359 itself stays.
TEST(DrawPrimAngles, NormalizeTreatsAngleNearAFullTurnAsZero) {
  struct Case {
    double in, want;
  } cases[] = {{359.5, 0}, {-0.5, 0},   {720, 0},    {1000, 280},
               {180, 180}, {359, 359},  {360.5, 0},  {361, 1},
               {-90, 270}, {-360.5, 0}, {-721, 359}, {0, 0}};
  for (const auto& c : cases) {
    double a = c.in;
    CDrawPrim::NormalizeAngle(&a);
    EXPECT_NEAR(a, c.want, 1e-9) << c.in;
  }
  // An axis has no direction, so 270 and 90 are the same one; 180 is kept and not folded to 0.
  double axis = 270;
  CDrawPrim::NormalizeAxisAngle(&axis);
  EXPECT_EQ(axis, 90);
  axis = 180;
  CDrawPrim::NormalizeAxisAngle(&axis);
  EXPECT_EQ(axis, 180);
}

TEST(DrawPrimAngles, NormalizeEndsOnAnyInput) {
  // Subtracting 360 from 1e300 or infinity changes nothing, so a plain reducing loop would never
  // end on them.
  for (double in : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                    std::numeric_limits<double>::infinity(), 1e9 + 0.25}) {
    double a = in;
    CDrawPrim::NormalizeAngle(&a);
    // Comparisons with NaN are false, so this also requires NaN to be replaced by a real angle.
    EXPECT_TRUE(a >= 0 && a < 360) << in << " -> " << a;
  }
}

TEST(DrawPrimGeometry, IntersectionsAndFeet) {
  CDrawPrim prim;
  CPointXY out{-1, -1};
  // The lines y = x and x + y = 100 meet at (50, 50), beyond both given pairs of points, so the
  // pairs define endless lines and not segments.
  EXPECT_TRUE(prim.IntersectLines({0, 0}, {10, 10}, {0, 100}, {1, 99}, &out));
  EXPECT_NEAR(out.x, 50, 1e-9);
  EXPECT_NEAR(out.y, 50, 1e-9);
  // The marker is put back so that the two refusals can be seen to leave the output untouched.
  out = {-1, -1};
  // Parallel lines, and a "line" given by one point twice: none.
  EXPECT_FALSE(prim.IntersectLines({0, 0}, {10, 0}, {0, 5}, {-10, 5}, &out));
  EXPECT_FALSE(prim.IntersectLines({0, 0}, {0, 0}, {0, 5}, {10, 0}, &out));
  EXPECT_EQ(out.x, -1);
  EXPECT_EQ(out.y, -1);
  EXPECT_TRUE(prim.DropPerpendicular({0, 0}, {100, 0}, {30, 50}, &out));
  EXPECT_NEAR(out.x, 30, 1e-9);
  EXPECT_NEAR(out.y, 0, 1e-9);
  EXPECT_NEAR(prim.Angle({0, 0}, {-10, -10}), 225, 1e-9);
  // The height difference of 100 is ignored, leaving the 3-4-5 triangle; the 3D distance below is
  // the root of 4 + 9 + 36.
  EXPECT_NEAR(prim.PlanDistance({0, 0, 0}, {3, 4, 100}), 5, 1e-12);
  EXPECT_NEAR(prim.Distance3D({0, 0, 0}, {2, 3, 6}), 7, 1e-12);
  CPointXYZ p;
  prim.PointAlong({1, 1, 1}, {1, 1, 1}, 50, &p);  // coincident: the first
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.z, 1);
}

TEST_F(DrawPrim, RectCentredOnItsPoint) {
  // Six lines, not four: the two sides across the axis are each drawn as two halves that meet on
  // it.
  EXPECT_EQ(prim.Rect({0, 0}, 100, 40, 0, 1), 6);
  EXPECT_TRUE(HasLine(-50, 20, 50, 20, 1)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(-50, -20, 50, -20, 1));
  EXPECT_TRUE(HasLine(-50, 0, -50, 20, 1));
  EXPECT_TRUE(HasLine(-50, 0, -50, -20, 1));
  EXPECT_TRUE(HasLine(50, 20, 50, 0, 1));
  EXPECT_TRUE(HasLine(50, 0, 50, -20, 1));
}

TEST_F(DrawPrim, OutlineSidesByFlagsAndWidths) {
  // From its start, 20 wide there and 10 at its end, only the left side
  // and the end side.
  EXPECT_EQ(
      prim.Outline({0, 0}, 100, 20, 10, 90, true, false, true, false, true, 2),
      3);
  // At 90 degrees the left side faces negative x, so it runs from half of 20 at the start to half
  // of 10 at the end. The end side is split on the axis, which makes three lines in all.
  EXPECT_TRUE(HasLine(-10, 0, -5, 100, 2)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(-5, 100, 0, 100, 2));
  EXPECT_TRUE(HasLine(0, 100, 5, 100, 2));
  EXPECT_EQ(prim.RectAlong3({0, 0, 5}, {0, 100, 9}, 20, 1), 6);
}

TEST_F(DrawPrim, SkippingDegeneratePrimitives) {
  // With skipping on, a degenerate primitive returns 0 and adds nothing to the drawing; with it
  // off, the same calls draw real objects.
  prim.skipDegenerate = 1;
  EXPECT_EQ(prim.Line({5, 5}, {5, 5}, 1), 0);
  EXPECT_EQ(prim.Circle({5, 5}, 0.0005), 0);
  EXPECT_EQ(prim.CircleR({5, 5}, 0.0005, 1), 0);
  EXPECT_EQ(Count(HOK_LINE) + Count(HOK_CIRCLE), 0u);
  prim.skipDegenerate = 0;
  EXPECT_NE(prim.Line({5, 5}, {5, 5}, 1), 0);
  EXPECT_NE(prim.Circle({5, 5}, 0.0005), 0);
  EXPECT_EQ(Count(HOK_LINE), 1u);
  EXPECT_EQ(Count(HOK_CIRCLE), 1u);
}

TEST_F(DrawPrim, StyleMinusOneForcesLinesAndCircles) {
  // The forced style wins over the 3 and 2 passed below. Without it a line keeps the style it is
  // given, and a circle, which is given none here, gets 1.
  prim.style = -1;
  prim.Line({0, 0}, {10, 0}, 3);
  prim.Rect3({0, 0, 0}, 10, 10, 0, 2);
  prim.Circle({0, 0}, 10);
  for (const auto& o : Drawn(HOK_LINE)) EXPECT_EQ(o.style, -1);
  EXPECT_EQ(Drawn(HOK_CIRCLE).at(0).style, -1);
  CDrawPrim plain;
  plain.Circle({0, 0}, 10);
  plain.Line({0, 0}, {10, 0}, 3);
  EXPECT_EQ(Drawn(HOK_CIRCLE).at(1).style, 1);
  EXPECT_TRUE(HasLine(0, 0, 10, 0, 3));
}

TEST_F(DrawPrim, CentreCircle) {
  // The size is a diameter, so 200 gives radius 100. The other two objects are the centre lines,
  // reaching 10 past the circle on each side.
  EXPECT_EQ(prim.CentreCircle({100, 0}, 200), 3);
  EXPECT_EQ(Drawn(HOK_CIRCLE).at(0).g, (std::vector<double>{100, 0, 100}));
  EXPECT_TRUE(HasLine(-10, 0, 210, 0, 3));
  EXPECT_TRUE(HasLine(100, -110, 100, 110, 3));
}

// A quarter bend: legs from (0, 0) and (1000, 1000) towards the corner
// (1000, 0); the normals at the leg ends meet at (0, 1000).
TEST_F(DrawPrim, BendOutlineAroundTheLegsCentre) {
  // Four of the eight lines are the leg ends, each in two halves. The inner radius 900 and the
  // outer 900 + 200 = 1100 are each drawn as two chords.
  EXPECT_EQ(
      prim.BendOutline({0, 0}, {1000, 1000}, {1000, 0}, 200, 900, true, 1), 8);
  EXPECT_TRUE(HasLine(0, -100, 0, 0, 1)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(0, 0, 0, 100, 1));
  EXPECT_TRUE(HasLine(1000, 1000, 900, 1000, 1));
  EXPECT_TRUE(HasLine(1000, 1000, 1100, 1000, 1));
  // The chords meet halfway round the quarter turn, at 45 degrees from the centre (0, 1000): for
  // the inner side about (636.4, 363.6).
  double k = std::sqrt(0.5);
  EXPECT_TRUE(HasLine(0, 100, 900 * k, 1000 - 900 * k, 1));
  EXPECT_TRUE(HasLine(1100 * k, 1000 - 1100 * k, 0, -100, 1));
}

TEST_F(DrawPrim, BendOutlineWithArcs) {
  // With arcs, each pair of chords becomes one arc, so the count drops from 8 to 6.
  EXPECT_EQ(
      prim.BendOutline({0, 0}, {1000, 1000}, {1000, 0}, 200, 900, false, 1), 6);
  auto arcs = Drawn(HOK_ARC);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0].g[0], 0, 1e-6);
  EXPECT_NEAR(arcs[0].g[1], 1000, 1e-6);
  EXPECT_NEAR(arcs[0].g[2], 900, 1e-6);
  EXPECT_NEAR(arcs[1].g[2], 1100, 1e-6);
}

TEST_F(DrawPrim, BendWithoutACentreDrawsNothing) {
  struct Case {
    CPointXY a, b, c;
    double radius;
  } cases[] = {
      {{0, 0}, {2000, 0}, {1000, 0}, 500},   // legs in one line
      {{0, 0}, {500, 0}, {1000, 0}, 500},    // both legs on one side
      {{0, 0}, {1000, 1000}, {1000, 0}, 0},  // no radius: no normals
  };
  for (const auto& c : cases)
    EXPECT_EQ(prim.BendOutline(c.a, c.b, c.c, 200, c.radius, false, 1), 0);
  // The leg ends must be missing as well, so a refused bend leaves no partial outline behind.
  EXPECT_EQ(Count(HOK_LINE) + Count(HOK_ARC), 0u);
}

}  // namespace

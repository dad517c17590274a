// Section and outline drawing primitives.
#include <gtest/gtest.h>

#include <cmath>

#include "drawcheck.h"
#include "sectiondraw.h"
#include "shellfixture.h"

namespace {

using drawcheck::Count;
using drawcheck::Drawn;
using drawcheck::HasLine;

const double kC45 = std::sqrt(0.5);

class SectionDraw : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  // Objects of a kind among a group's members.
  size_t InGroup(HostRef group, int kind) {
    size_t n = 0;
    for (HostRef ref : host::TheModel().groups.at(group).members) {
      const host::Object* o = host::FindObject(ref);
      if (o && o->kind == kind) {
        EXPECT_TRUE(o->temporary);
        ++n;
      }
    }
    return n;
  }
};

TEST(SectionMath, RoundToStep) {
  struct Case {
    double value, step, want;
  } cases[] = {{7.5, 5, 5},  {8, 5, 10},    {-8, 5, -5}, {12.49, 5, 10},
               {0, 5, 0},    {100, 0, 100},  // no step: value as it is
               {-7.6, 5, -5}};
  for (const auto& c : cases)
    EXPECT_EQ(RoundToStep(c.value, c.step), c.want) << c.value << "/" << c.step;
}

TEST(SectionMath, SaddleDepth) {
  struct Case {
    double D, d, want;
  } cases[] = {
      {200, 300, 100},  // branch limited to the main: the edge touches
      {300, 300, 150},
      {300, 299.95, 150},  // within 0.1 counts as equal diameters
      {400, 200, 200 - std::sqrt(200.0 * 200 - 100 * 100)},
      {500, 100, 250 - std::sqrt(250.0 * 250 - 50 * 50)},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(SaddleDepth(c.D, c.d), c.want, 1e-6) << c.D << " " << c.d;
}

TEST(SectionMath, SaddleGeometryOffsets) {
  SaddleGeometryResult r;
  SaddleGeometry(0, 400, 200, 800, &r);
  EXPECT_NEAR(r.r0, 600, 1e-9);  // from x = 800 to the main's near side
  EXPECT_NEAR(r.r1, 800 - std::sqrt(200.0 * 200 - 70 * 70), 1e-6);
  EXPECT_NEAR(r.r3, std::sqrt(2.0) * 200, 1e-9);
  EXPECT_NEAR(r.r4, 0, 1e-9);  // a = 0: the offsets are across x
  EXPECT_NEAR(r.r5, 0, 1e-9);
  SaddleGeometry(90, 400, 200, 800, &r);
  EXPECT_NEAR(r.r4, 70, 1e-9);
  EXPECT_NEAR(r.r5, 100, 1e-9);
  ClearSaddleGeometry(&r);
  EXPECT_EQ(r.r5, 0);
}

TEST_F(SectionDraw, CentreCircle) {
  DrawCentreCircle(10, 20, 100);
  auto circles = Drawn(HOK_CIRCLE);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].g, (std::vector<double>{10, 20, 50}));
  EXPECT_EQ(circles[0].style, 1);
  EXPECT_TRUE(HasLine(-45, 20, 65, 20, 3));
  EXPECT_TRUE(HasLine(10, -35, 10, 75, 3));
}

TEST_F(SectionDraw, HalfEllipsesBySignOfTheDiameter) {
  DrawHalfEllipseStyle(10, 20, 30, 45, -100, 5);
  DrawHalfEllipseStyle(10, 20, 30, 45, 100, 5);
  DrawHalfEllipse(10, 20, 30, 45, 100.5);  // whole millimetres
  auto arcs = Drawn(HOK_ELLIPSE_ARC);
  ASSERT_EQ(arcs.size(), 3u);
  for (const auto& a : arcs) {
    EXPECT_NEAR(a.g[0], 10, 1e-9);
    EXPECT_NEAR(a.g[1], 20, 1e-9);
    EXPECT_NEAR(a.g[2], 50 * kC45, 1e-9);  // along the axis
    EXPECT_NEAR(a.g[3], 50, 1e-9);         // across it
    EXPECT_NEAR(a.g[4], 30, 1e-9);
  }
  // c < 0: counter-clockwise from 90 to 270, the half behind the point.
  EXPECT_NEAR(arcs[0].g[5], 90, 1e-9);
  EXPECT_NEAR(arcs[0].g[6], 270, 1e-9);
  EXPECT_EQ(arcs[0].style, 5);
  // c > 0: the other half.
  EXPECT_NEAR(arcs[1].g[5], 270, 1e-9);
  EXPECT_NEAR(arcs[1].g[6], 90, 1e-9);
  EXPECT_EQ(arcs[2].g, arcs[1].g);
  EXPECT_EQ(arcs[2].style, 1);
}

TEST_F(SectionDraw, SectionEllipse) {
  DrawSectionEllipse(5, 6, 15, 30, 200);
  auto e = Drawn(HOK_ELLIPSE);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_NEAR(e[0].g[2], 50, 1e-9);
  EXPECT_NEAR(e[0].g[3], 100, 1e-9);
  EXPECT_NEAR(e[0].g[4], 15, 1e-9);
}

TEST_F(SectionDraw, RectEndInItsFrame) {
  DrawRectEnd(1000, 0, 90, 90, 200, 100, -1, true, 2);
  // In the frame turned by 90: the cross line at x = -50, sides to +50.
  EXPECT_EQ(Count(HOK_LINE), 3u);
  EXPECT_TRUE(HasLine(900, -50, 1100, -50, 2)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(900, 50, 900, -50, 2));
  EXPECT_TRUE(HasLine(1100, 50, 1100, -50, 2));
}

TEST_F(SectionDraw, DuctPieceStartsAtTheLowerEnd) {
  struct Case {
    double z1, z2;
    double axisFrom, axisTo;
  } cases[] = {
      {0, 0, 1100, 100},  // one elevation: end 2 is the near end
      {0, 10, -100, 900},
      {10, 0, 1100, 100},
  };
  for (const auto& c : cases) {
    hostdrv::NewDocument(HOST_DOC_MODEL);
    DrawRoundSegment(0, 0, c.z1, 1000, 0, c.z2, 200, 90, false, false, 1);
    EXPECT_TRUE(HasLine(c.axisFrom, 0, c.axisTo, 0, 3))
        << c.z1 << " " << c.z2 << "\n"
        << drawcheck::Lines();
    EXPECT_TRUE(HasLine(0, 100, 1000, 100, 1));
    EXPECT_TRUE(HasLine(0, -100, 1000, -100, 1));
    EXPECT_EQ(Count(HOK_ELLIPSE_ARC), 2u);
  }
}

TEST_F(SectionDraw, DuctPieceEnds) {
  struct Case {
    double height;
    bool closeFar, noAxis;
    size_t lines, arcs;
  } cases[] = {
      {0, false, false, 3, 2},    // sides and the axis
      {0, true, false, 5, 3},     // far half, its centre lines
      {0, true, true, 2, 2},      // no axis clears closing
      {0.05, true, false, 3, 2},  // round ends, a straight closing line
      {0.05, false, false, 2, 2},
      {100, false, false, 8, 0},  // sides and two rectangular ends
      {100, true, false, 9, 0},
  };
  for (const auto& c : cases) {
    hostdrv::NewDocument(HOST_DOC_MODEL);
    DrawDuctPiece(0, 0, 0, 0, 1000, 100, 200, c.height, 60, c.closeFar,
                  c.noAxis, 1);
    EXPECT_EQ(Count(HOK_LINE), c.lines) << c.height << " " << c.closeFar;
    EXPECT_EQ(Count(HOK_ELLIPSE_ARC), c.arcs) << c.height << " " << c.closeFar;
  }
}

TEST_F(SectionDraw, ObliqueDuctIsATemporaryGroup) {
  struct Case {
    double height;
    bool skip;
    size_t lines, arcs;
  } cases[] = {
      {0, false, 5, 3}, {0, true, 2, 2}, {100, false, 7, 0}, {100, true, 6, 0}};
  for (const auto& c : cases) {
    hostdrv::NewDocument(HOST_DOC_MODEL);
    HostRef g = DrawObliqueDuct(0, 0, 0, 1000, 0, 100, 200, c.height, c.skip);
    ASSERT_NE(g, 0);
    EXPECT_EQ(InGroup(g, HOK_LINE), c.lines) << c.height << " " << c.skip;
    EXPECT_EQ(InGroup(g, HOK_ELLIPSE_ARC), c.arcs) << c.height << " " << c.skip;
  }
}

TEST_F(SectionDraw, ObliqueRectangularDuctSides) {
  // Lower end first; the sides start half the oblique depth behind it.
  DrawObliqueDuct(1000, 0, 100, 0, 0, 0, 200, 100, false);
  double h = 50 * kC45;
  EXPECT_TRUE(HasLine(-h, 100, 1000 - h, 100, 1)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(-h, -100, 1000 - h, -100, 1));
}

TEST_F(SectionDraw, ObliqueTransitionJoinsBothSections) {
  CPointXYZ p1{0, 0, 0}, p2{1000, 0, 50};
  HostRef g = DrawObliqueTransitionPts(&p1, &p2, 200, 0, 100, 0, false);
  ASSERT_NE(g, 0);
  EXPECT_TRUE(HasLine(0, 100, 1000, 50, 1)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(0, -100, 1000, -50, 1));
  // The far section's centre lines span the far ellipse.
  EXPECT_TRUE(HasLine(1000, 50, 1000, -50, 3));
  EXPECT_TRUE(HasLine(1000 - 50 * kC45, 0, 1000 + 50 * kC45, 0, 3));
  auto arcs = Drawn(HOK_ELLIPSE_ARC);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_NEAR(arcs[0].g[3], 100, 1e-9);  // near end: its own diameter
  EXPECT_NEAR(arcs[1].g[3], 50, 1e-9);
  EXPECT_NEAR(arcs[2].g[3], 50, 1e-9);
}

}  // namespace

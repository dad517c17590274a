// Elements in the axonometric diagram: the oblique projection, the
// lowering of rectangular sections, rounded corners, dampers, terminal
// triangles and the symbols of the fans and silencers, each drawn from a
// record made by hand.
#include <cmath>
#include <memory>

#include "akson.h"
#include "docvent.h"
#include "drawcheck.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "shellfixture.h"

namespace {

const double kC = std::sqrt(0.5);  // cos 45 = sin 45

// Fixture that draws elements through one CDocVent context into a fresh model document, then
// checks the lines, arcs and circles left there. With the view scale at 1.0, sizes that depend on
// the scale can be written in the tests as plain numbers.
class Akson : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
    command = std::make_unique<CDocVent>();
    command->Context().viewScale = 1.0;
  }
  void TearDown() override {
    // The command is released while the base fixture is still up. As a member it would otherwise
    // outlive ShellTest::TearDown().
    command.reset();
    ShellTest::TearDown();
  }
  static void SetEnd(ElementParams* p, int i, double x, double y, double z,
                     double A = 0, double B = 0) {
    p->end[i].x = x;
    p->end[i].y = y;
    p->end[i].z = z;
    p->end[i].A = A;
    p->end[i].B = B;
  }
  static void SetFourth(ElementParams* p, double x, double y, double z) {
    p->x4 = x;
    p->y4 = y;
    p->z4 = z;
  }
  // Drawing writes back into the record: elevations are lowered and some points are moved. A test
  // that needs the same input twice must copy the record first or set its ends again. For
  // terminals, kind 0 is exhaust and kind 1 supply.
  bool Draw(int type, ElementParams* p, int kind = 1, short style = 1) {
    return DrawElementAxonometry(&command->Context(), type, p, kind, style);
  }
  // Arcs drawn: centre, radius.
  static std::vector<std::array<double, 3>> Arcs() {
    std::vector<std::array<double, 3>> out;
    // An arc object also keeps its start and end angles, in degrees, in g[3] and g[4]. They are
    // dropped here, so a test on the sweep reads the object itself.
    for (const auto& o : drawcheck::Drawn(HOK_ARC))
      out.push_back({o.g[0], o.g[1], o.g[2]});
    return out;
  }
  std::unique_ptr<CDocVent> command;
};

TEST_F(Akson, ProjectsAtFortyFiveDegrees) {
  // The y axis recedes at 45 degrees without shortening: u = x + y cos 45 and v = z + y sin 45.
  // Here u = 1000 + 707.107 and v = 3000 + 707.107.
  DrawSegment3D(nullptr, 0, 0, 0, 1000, 1000, 3000, 1);
  EXPECT_TRUE(drawcheck::HasLine(0, 0, 1707.107, 3707.107, 1, 1e-3))
      << drawcheck::Lines();
}

TEST_F(Akson, RectangularRunsAreLoweredByHalfTheirHeight) {
  ElementParams duct;
  duct.z = 3000;
  SetEnd(&duct, 0, 0, 0, 3000, 500, 300);
  SetEnd(&duct, 1, 2000, 0, 3000, 500, 300);
  SetEnd(&duct, 2, 1000, 0, 3000);
  SetFourth(&duct, 1000, 0, 3000);
  // Half of B is 150, so the insertion elevation, the three ends and the fourth point all go from
  // 3000 to 2850. They must move together, or the points of one element would no longer line up.
  ASSERT_TRUE(Draw(kRectDuct, &duct));
  const double z = duct.z, z4 = duct.z4;
  EXPECT_DOUBLE_EQ(z, 2850);
  EXPECT_DOUBLE_EQ(z4, 2850);
  for (int i = 0; i < 3; ++i) {
    const double zi = duct.end[i].z;
    EXPECT_DOUBLE_EQ(zi, 2850) << i;
  }
  EXPECT_TRUE(drawcheck::HasLine(0, 2850, 2000, 2850));

  // A round duct and a duct bound otherwise keep their elevations.
  ElementParams round = duct, bound = duct;
  // The copies were taken after the first drawing and carry its lowered elevations, so both ends
  // are set back to 3000 before the next call.
  SetEnd(&round, 0, 0, 0, 3000, 250, 0);
  SetEnd(&round, 1, 2000, 0, 3000, 250, 0);
  ASSERT_TRUE(Draw(kRoundDuct, &round));
  SetEnd(&bound, 0, 0, 0, 3000, 500, 300);
  SetEnd(&bound, 1, 0, 0, 5000, 500, 300);
  bound.binding = 1;
  ASSERT_TRUE(Draw(kRectDuct, &bound));
  const double r1 = round.end[0].z, b1 = bound.end[0].z, b2 = bound.end[1].z;
  EXPECT_DOUBLE_EQ(r1, 3000);
  EXPECT_DOUBLE_EQ(b1, 3000);
  EXPECT_DOUBLE_EQ(b2, 5000);
}

TEST_F(Akson, OtherTypesDrawNothing) {
  // The ends are valid and apart, so the refusal can come from the type code alone.
  for (int type : {0, 31, -1, 1000}) {
    ElementParams p;
    SetEnd(&p, 0, 0, 0, 0, 100, 100);
    SetEnd(&p, 1, 100, 0, 0, 100, 100);
    EXPECT_FALSE(Draw(type, &p)) << type;
  }
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 0u);
}

// The last two arguments of DrawRoundedCorner give the end of the second leg as y and then x: 500,
// 0 means the point (0, 500). The radius is the shorter leg, 300, which puts the centre at (300,
// 300). The longer leg keeps a straight rest from (0, 300) to (0, 500).
TEST_F(Akson, CornerRoundsTheShorterLeg) {
  // Legs 300 (to the right) and 500 (up).
  DrawRoundedCorner(300, 0, 0, 0, 500, 0, 1);
  auto arcs = Arcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0][0], 300, 1e-6);
  EXPECT_NEAR(arcs[0][1], 300, 1e-6);
  EXPECT_NEAR(arcs[0][2], 300, 1e-6);
  ASSERT_EQ(drawcheck::Count(HOK_LINE), 1u);
  EXPECT_TRUE(drawcheck::HasLine(0, 300, 0, 500));
  // The arc runs the quarter that turns from one leg into the other.
  const auto arc = drawcheck::Drawn(HOK_ARC)[0];
  // Seen from the centre (300, 300), 180 degrees is the tangent point (0, 300) on the long leg and
  // 270 degrees is (300, 0), the end of the short one.
  EXPECT_NEAR(arc.g[3], 180, 1e-6);
  EXPECT_NEAR(arc.g[4], 270, 1e-6);
}

TEST_F(Akson, CornerLeavesNoStubAtTheTangent) {
  // The legs differ by 0.005, which would leave a line of that length after the arc. A rest this
  // short is dropped.
  DrawRoundedCorner(300, 0, 0, 0, 300.005, 0, 1);
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 1u);
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 0u);
}

TEST_F(Akson, CornerWithLegsOnOneLineDrawsTwoLines) {
  // With y before x in the last pair, the second leg ends at (500, 0), straight on from the first.
  // No circle is tangent to both legs in that case, so they are drawn as they are.
  DrawRoundedCorner(-300, 0, 0, 0, 0, 500, 1);
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 0u);
  EXPECT_TRUE(drawcheck::HasLine(-300, 0, 0, 0));
  EXPECT_TRUE(drawcheck::HasLine(0, 0, 500, 0));
  // Coincident points draw nothing and divide by nothing.
  DrawRoundedCorner(0, 0, 0, 0, 0, 0, 1);
  DrawCornerArc(0, 0, 0, 0, 0, 0, 1);
  // The count is still the two lines of the first call, so the calls with coincident points added
  // none.
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 2u);
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 0u);
}

TEST_F(Akson, CornerArcPassesThroughTheRoundingMiddle) {
  // The same order of arguments applies: the legs end at (300, 0) and (0, 300). The arc touches
  // both legs there and its middle lies about 87.87 from each leg, which gives the centre (300,
  // 300).
  DrawCornerArc(300, 0, 0, 0, 300, 0, 1);
  auto arcs = Arcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0][0], 300, 1e-6);
  EXPECT_NEAR(arcs[0][1], 300, 1e-6);
  EXPECT_NEAR(arcs[0][2], 300, 1e-6);
}

TEST_F(Akson, ElbowBendsThroughItsCorner) {
  ElementParams elbow;
  elbow.variant = 90;
  SetEnd(&elbow, 0, 0, 0, 3000, 400, 200);
  SetEnd(&elbow, 1, 400, 0, 3400, 400, 200);
  SetEnd(&elbow, 2, 400, 0, 3000);  // the corner
  elbow.rotation = 1;               // bends in the vertical plane
  // Lowering changes the legs before the corner is rounded: the level one stays 400 long, while
  // the riser now runs from 2900 to 3400 and is 500. The elbow must still come out as a single
  // arc.
  ASSERT_TRUE(Draw(kRectElbow90, &elbow));
  // End 1 and the corner are level: both lowered by half of B (100); end 2
  // stays.
  const double z1 = elbow.end[0].z, z2 = elbow.end[1].z, z3 = elbow.end[2].z;
  EXPECT_DOUBLE_EQ(z1, 2900);
  EXPECT_DOUBLE_EQ(z2, 3400);
  EXPECT_DOUBLE_EQ(z3, 2900);
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 1u);
}

TEST_F(Akson, DampersCarryAStrokeAcrossTheLine) {
  ElementParams level;
  SetEnd(&level, 0, 0, 0, 3000, 400, 0);
  SetEnd(&level, 1, 500, 0, 3000, 400, 0);
  SetFourth(&level, 250, 0, 3000);
  ASSERT_TRUE(Draw(kRoundDamper, &level));
  // The stroke is centred on the fourth point and reaches 2 to either side. On a level duct it
  // stands upright, hence 2998 to 3002 at u = 250.
  EXPECT_TRUE(drawcheck::HasLine(250, 2998, 250, 3002, 1));
  const auto circles = drawcheck::Drawn(HOK_CIRCLE);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0].g[0], 250, 1e-9);
  EXPECT_NEAR(circles[0].g[1], 3000, 1e-9);
  EXPECT_NEAR(circles[0].g[2], 0.16, 1e-9);
  EXPECT_TRUE(drawcheck::HasLine(0, 3000, 500, 3000, 1));

  // On a riser the stroke runs along x; a fire damper's stroke is style 7
  // and has no circle.
  hostdrv::NewDocument(HOST_DOC_MODEL);
  ElementParams riser;
  SetEnd(&riser, 0, 0, 0, 3000, 400, 0);
  SetEnd(&riser, 1, 0, 0, 3500, 400, 0);
  SetFourth(&riser, 0, 0, 3250);
  ASSERT_TRUE(Draw(kRoundFireDamper, &riser, 1, 5));
  EXPECT_TRUE(drawcheck::HasLine(-2, 3250, 2, 3250, 7));
  EXPECT_EQ(drawcheck::Count(HOK_CIRCLE), 0u);
  // The call passed style 5, yet the axis is expected in style 1.
  EXPECT_TRUE(drawcheck::HasLine(0, 3000, 0, 3500, 1));
}

TEST_F(Akson, TerminalTriangleSizeFollowsTheTextHeight) {
  // La is 1.75 times S in all three rows, for example 210 x 1.75 = 367.5. S itself doesn't grow in
  // proportion to the text height: from 1 to 10 it goes from 175 to 260.
  struct {
    double h, S, La;
  } cases[] = {{3.5, 210, 367.5}, {10, 260, 455}, {1, 175, 306.25}};
  for (const auto& c : cases) {
    double S = 0, La = 0;
    TerminalTriangleSize(c.h, 1.0, &S, &La);
    EXPECT_NEAR(S, c.S, 1e-9) << c.h;
    EXPECT_NEAR(La, c.La, 1e-9) << c.h;
  }
}

TEST_F(Akson, ExhaustAndSupplyGrillesAreMirrored) {
  // A text height of 3.5 gives the 367.5 used below as the length of the triangle.
  GlobalVent->LibConfig().leaderTextHeight = 3.5;
  ElementParams grille;
  SetEnd(&grille, 0, 0, 0, 3000, 400, 0);
  SetEnd(&grille, 1, 1000, 0, 3000, 400, 0);
  SetEnd(&grille, 2, 0, 0, 3300);
  SetFourth(&grille, 0, 0, 3500);
  grille.L = 0;
  // Both copies are taken before anything is drawn, since the exhaust call moves points in its own
  // record.
  ElementParams supply = grille, exhaust = grille;
  ASSERT_TRUE(Draw(kGrille, &exhaust, 0));
  // The base is 0.75 of the length, 275.625, so its corners lie 137.8125 above and below the axis.
  // Exhaust has its apex at end 1 and its base at 367.5; supply swaps the two.
  const double half = 0.75 * 367.5 / 2;
  EXPECT_TRUE(drawcheck::HasLine(0, 3000, 367.5, 3000 + half, 1, 1e-6))
      << drawcheck::Lines();
  EXPECT_TRUE(drawcheck::HasLine(0, 3000, 367.5, 3000 - half, 1, 1e-6));
  EXPECT_TRUE(drawcheck::HasLine(367.5, 3000 + half, 367.5, 3000 - half));
  hostdrv::NewDocument(HOST_DOC_MODEL);
  ASSERT_TRUE(Draw(kGrille, &supply, 1));
  EXPECT_TRUE(drawcheck::HasLine(367.5, 3000, 0, 3000 + half, 1, 1e-6))
      << drawcheck::Lines();
  EXPECT_TRUE(drawcheck::HasLine(367.5, 3000, 0, 3000 - half, 1, 1e-6));
  // End 3 and the fourth point move to half of w from end 1.
  const double x3 = exhaust.end[2].x, x4 = exhaust.x4;
  EXPECT_NEAR(x3, 367.5 / 2, 1e-9);
  EXPECT_NEAR(x4, 367.5 / 2, 1e-9);
}

TEST_F(Akson, CeilingDiffuserTriangleLiesInPlan) {
  ElementParams d;
  SetEnd(&d, 0, 0, 0, 3000, 400, 0);
  SetEnd(&d, 1, 100, 0, 3000, 400, 0);
  d.angle = 0;
  ASSERT_TRUE(Draw(kCeilingDiffuser, &d, 1));
  // Supply: apex 367.5 beyond end 2, base at end 1, corners 0.75 x 467.5
  // across in plan.
  const double D = 0.75 * 467.5;
  EXPECT_TRUE(drawcheck::HasLine(467.5, 3000, D * kC, 3000 + D * kC, 1, 1e-6))
      << drawcheck::Lines();
  const double x4 = d.x4;
  // The fourth point is moved onto end 2.
  EXPECT_DOUBLE_EQ(x4, 100);
}

TEST_F(Akson, AxialFanRingAndHourglass) {
  // The axis along y, the ring in the x-z plane (drawn without
  // distortion): centre (0, 200, 3000).
  ElementParams fan;
  SetEnd(&fan, 0, 0, 0, 3000, 600, 0);
  SetEnd(&fan, 1, 0, 400, 3000, 600, 0);
  // Seen from end 2, end 3 lies along x and the fourth point along z. These two directions span
  // the plane of the ring.
  SetEnd(&fan, 2, 100, 400, 3000);
  SetFourth(&fan, 0, 400, 3100);
  ASSERT_TRUE(Draw(kAxialFan, &fan));
  // The centre is the middle of the axis, at y = 200, so it projects to about (141.42, 3141.42).
  const double cu = 200 * kC, cv = 3000 + 200 * kC;
  auto arcs = Arcs();
  // The ring is made of four arcs with one centre and a radius of half the 600 diameter.
  ASSERT_EQ(arcs.size(), 4u);
  for (const auto& a : arcs) {
    EXPECT_NEAR(a[0], cu, 1e-6);
    EXPECT_NEAR(a[1], cv, 1e-6);
    EXPECT_NEAR(a[2], 300, 1e-6);
  }
  // Hourglass 400 along u (up), 200 across.
  EXPECT_TRUE(drawcheck::HasLine(cu - 100, cv + 200, cu + 100, cv - 200));
  EXPECT_TRUE(drawcheck::HasLine(cu + 100, cv - 200, cu - 100, cv - 200));
  EXPECT_TRUE(drawcheck::HasLine(cu - 100, cv - 200, cu + 100, cv + 200));
  EXPECT_TRUE(drawcheck::HasLine(cu + 100, cv + 200, cu - 100, cv + 200));
  // The axis.
  EXPECT_TRUE(drawcheck::HasLine(0, 3000, 400 * kC, 3000 + 400 * kC));
}

TEST_F(Akson, RoofFanOutlineByItsDischarge) {
  ElementParams roof;
  SetEnd(&roof, 0, 0, 0, 3000, 600, 0);
  SetEnd(&roof, 1, 0, 0, 3600, 600, 0);
  SetEnd(&roof, 2, 300, 0, 3300);
  SetFourth(&roof, 0, 0, 3600);
  // The material code selects the outline: 0 gives a housing with a wheel, 1 the body of an
  // ordinary fan.
  roof.mat.code = 0;
  ASSERT_TRUE(Draw(kRoofFan, &roof));
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 7u);  // housing 3, wheel 4
  hostdrv::NewDocument(HOST_DOC_MODEL);
  roof.mat.code = 1;
  ASSERT_TRUE(Draw(kRoofFan, &roof));
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 4u);  // the fan body's ring
}

TEST_F(Akson, DuctFanCircleThroughItsEnds) {
  ElementParams fan;
  SetEnd(&fan, 0, 0, 0, 0, 500, 300);
  SetEnd(&fan, 1, 800, 0, 0, 500, 300);
  SetEnd(&fan, 2, 400, 0, 0);
  SetFourth(&fan, 400, 0, 100);
  // Without this binding the fan would go down by half of its height of 300, and the circle's
  // centre with it.
  fan.binding = 1;  // not lowered
  ASSERT_TRUE(Draw(kRectDuctFan, &fan));
  auto arcs = Arcs();
  ASSERT_EQ(arcs.size(), 4u);
  for (const auto& a : arcs) {
    EXPECT_NEAR(a[0], 400, 1e-6);
    EXPECT_NEAR(a[1], 0, 1e-6);
    // The radius is half the 800 between the ends and does not depend on the 500 x 300 section.
    EXPECT_NEAR(a[2], 400, 1e-6);
  }
  EXPECT_TRUE(drawcheck::HasLine(0, 0, 800, 0));
}

TEST_F(Akson, SilencerCasingOnOrBesideTheAxis) {
  struct {
    short code;
    // Offset of the casing from the axis, chosen by the silencer's code: 1120 and 3000 sit on the
    // axis, 1121 and 7 lie 50 below it.
    double shift;
  } cases[] = {{1120, 0}, {3000, 0}, {1121, -50}, {7, -50}};
  for (const auto& c : cases) {
    hostdrv::NewDocument(HOST_DOC_MODEL);
    ElementParams s;
    s.variant = c.code;
    SetEnd(&s, 0, 0, 0, 0, 200, 200);
    SetEnd(&s, 1, 1000, 0, 0, 200, 200);
    SetEnd(&s, 2, 0, 0, 200, 300, 700);  // the active part's sizes
    s.L = 1000;
    ASSERT_TRUE(Draw(kRectSilencer, &s));
    // A3 300 < B3 700: half-size 350.
    const double z = c.shift;
    EXPECT_TRUE(drawcheck::HasLine(0, z + 350, 0, z - 350)) << c.code;
    EXPECT_TRUE(drawcheck::HasLine(0, z - 350, 1000, z - 350)) << c.code;
    // The inner strokes stand at the quarters of the length, 250, 500 and 750, hanging from the
    // top, rising from the bottom and hanging again. They run from 350 off the casing's centre
    // line to a third of that, about 116.67.
    EXPECT_TRUE(drawcheck::HasLine(250, z + 350, 250, z + 350 / 3.0))
        << c.code << drawcheck::Lines();
    EXPECT_TRUE(drawcheck::HasLine(500, z - 350, 500, z - 350 / 3.0));
    EXPECT_TRUE(drawcheck::HasLine(750, z + 350 / 3.0, 750, z + 350));
    const double x4 = s.x4;
    // The fourth point is moved to the middle of the length.
    EXPECT_DOUBLE_EQ(x4, 500);
  }
}

TEST_F(Akson, RadialFanCasingWidthIsCut) {
  // p3 -> p4 along u, p4 -> p2 up: no shortening.
  auto casing = [&](double A3) {
    // Every call draws into a new document, so lines of a previous width can't satisfy a later
    // check.
    hostdrv::NewDocument(HOST_DOC_MODEL);
    ElementParams fan;
    SetEnd(&fan, 0, -200, 0, 0, 400, 0);
    SetEnd(&fan, 1, 1000, 0, 500, 300, 200);
    SetEnd(&fan, 2, 0, 0, 0, A3, 0);
    SetFourth(&fan, 1000, 0, 0);
    EXPECT_TRUE(Draw(kRadialFan, &fan));
  };
  casing(600);  // b = 300
  EXPECT_TRUE(drawcheck::HasLine(900, 300, 800, 300)) << drawcheck::Lines();
  // The limit comes from the distance between the fourth point and end 2, here 500: 0.91 x 500 =
  // 455. The 300 of the first call is under it and stays whole.
  casing(2000);  // b = 1000, cut to 0.91 x 500
  EXPECT_TRUE(drawcheck::HasLine(900, 455, 100, 455)) << drawcheck::Lines();
  EXPECT_TRUE(drawcheck::HasLine(-200, 0, 0, 0));  // inlet line e1 -> e3
  // A fan whose points coincide draws its inlet line only.
  hostdrv::NewDocument(HOST_DOC_MODEL);
  ElementParams flat;
  // End 1 alone is set; the other points keep their initial values and coincide, so the casing has
  // no direction to be built along.
  SetEnd(&flat, 0, -200, 0, 0, 400, 0);
  EXPECT_TRUE(Draw(kRadialFan, &flat));
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 1u);
}

TEST_F(Akson, NonFinitePointsDrawNothing) {
  ElementParams p;
  SetEnd(&p, 0, NAN, 0, 0, 100, 0);
  SetEnd(&p, 1, 100, INFINITY, 0, 100, 0);
  for (int type = kFirstType; type <= kLastTypeCode; ++type) {
    // Codes in the range that are no element type are skipped, because Draw returns false for
    // them.
    if (!IsElementType(type)) continue;
    // A fresh copy for each type, so that what one drawing writes into the record doesn't reach
    // the next.
    ElementParams q = p;
    EXPECT_TRUE(Draw(type, &q)) << type;
  }
  // A true result means the type was accepted, not that something was drawn. The check is
  // therefore on the lines themselves: none may carry a NaN or an infinity.
  for (const auto& o : drawcheck::Drawn(HOK_LINE))
    for (double g : o.g) EXPECT_TRUE(std::isfinite(g));
}

}  // namespace

#include "aksondoc.h"

namespace {

TEST_F(Akson, SectionRecordsComeBackToModelCoordinates) {
  ElementParams p;
  p.x = 100;
  p.y = 200;
  p.z = 300;
  SetEnd(&p, 0, 100, 200, 300);
  SetEnd(&p, 1, 0, 0, 0);
  SetEnd(&p, 2, 100, 200, 300);
  SetFourth(&p, 100, 200, 300);
  p.end[0].A = 500;
  // In a section record x runs along the section, y is the elevation and z the depth. The
  // conversion turns (x, z) by the section's angle into the plan and makes the old y the new z.
  SectionToModel(&p, 120);
  const double c = std::cos(120 * M_PI / 180), s = std::sin(120 * M_PI / 180);
  // At 120 degrees x first changes sign, so -100 and 300 are turned: ex = 50 - 259.81 = -209.81
  // and ey = -86.60 - 150 = -236.60. The elevation is the former y, 200.
  const double ex = -100 * c - 300 * s, ey = -100 * s + 300 * c;
  const double xs[] = {p.x, p.end[0].x, p.end[2].x, p.x4};
  const double ys[] = {p.y, p.end[0].y, p.end[2].y, p.y4};
  const double zs[] = {p.z, p.end[0].z, p.end[2].z, p.z4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(xs[i], ex, 1e-6) << i;
    EXPECT_NEAR(ys[i], ey, 1e-6) << i;
    EXPECT_NEAR(zs[i], 200, 1e-6) << i;
  }
  const double a = p.end[0].A, z2 = p.end[1].z;
  // Sizes are not coordinates and stay as they were, and a point at the origin stays there.
  EXPECT_DOUBLE_EQ(a, 500);
  EXPECT_DOUBLE_EQ(z2, 0);
  // Below 90 degrees x keeps its sign.
  ElementParams q;
  SetEnd(&q, 0, 100, 0, 0);
  SectionToModel(&q, 0);
  const double qx = q.end[0].x, qy = q.end[0].y;
  EXPECT_NEAR(qx, 100, 1e-9);
  EXPECT_NEAR(qy, 0, 1e-9);
}

}  // namespace

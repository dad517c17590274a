// Plenum chamber element: its ends in each execution and orientation, the
// axis elevation, snapping onto duct ends, the placement commands and
// menus, the 156-byte block and the rebuild of a stored chamber, and the
// plan drawing with the dialog's sketch.
#include <cmath>
#include <cstring>
#include <string>

#include "cameras.h"
#include "constduct.h"
#include "drawcheck.h"
#include "hostdriver.h"
#include "servisv.h"
#include "terminalfixture.h"

namespace {

struct Probe : CCamera {
  int Menu() const { return request_.menu; }
  using CCamera::angleMode_;
};

class ChamberElement : public TerminalTest {
 protected:
  // A chamber record in catalogue orientation: inlet A1 x B1, outlet
  // A2 x B2, body C x H, length L, spigots r1 and r2.
  static ElementParams Record(int16_t code, double A1, double B1, double A2,
                              double B2, double C, double H, double L = 450,
                              double r1 = 50, double r2 = 50) {
    ElementParams p;
    p.variant = code;
    p.bindPoint = 1;
    ChamberSections s;
    s.A1 = A1;
    s.B1 = B1;
    s.A2 = A2;
    s.B2 = B2;
    s.A3 = C;
    s.B3 = H;
    SetChamberSections(&p, s);
    p.L = L;
    p.R = r1;
    p.L3 = r2;
    std::strcpy(p.mat.name, "KSP");
    p.mat.thickness = 445;
    return p;
  }
  static ElementParams Rear() { return Record(0, 250, 0, 400, 200, 440, 300); }
  void RegisterADuct() {
    CConstCir duct;
    TerminalTest::RegisterADuct(duct, 250, 0);
  }
};

TEST_F(ChamberElement, EndsOfEachExecutionAndBindingPoint) {
  CCamera c;
  // Rear, L 450, spigots 50: body centre at 275, outlet at 550, the fourth
  // point on top of the body.
  c.SetParams(Rear());
  c.Draw(-1);
  ExpectAt(c.Params().end[0], 0, 0, 0, "rear inlet");
  ExpectAt(c.Params().end[2], 275, 0, 0, "rear body");
  ExpectAt(c.Params().end[1], 550, 0, 0, "rear outlet");
  EXPECT_NEAR(c.Params().z4, 150, 1e-9);
  // Left or right, body width 400: the outlet 250 to the right of the body.
  ElementParams side = Record(1, 250, 0, 300, 150, 400, 300);
  c.SetParams(side);
  c.Draw(-1);
  ExpectAt(c.Params().end[1], 275, -250, 0, "side outlet");
  side.bindPoint = 2;
  c.SetParams(side);
  c.Draw(-1);
  ExpectAt(c.Params().end[1], 0, 0, 0, "side outlet bound");
  ExpectAt(c.Params().end[2], 0, 250, 0, "body at 90 from the outlet");
  ExpectAt(c.Params().end[0], -275, 250, 0, "side inlet");
  // Top or bottom bound at its outlet: inlet and body below it.
  ElementParams top = Record(2, 250, 0, 300, 150, 400, 300);
  top.bindPoint = 2;
  c.SetParams(top);
  c.Draw(-1);
  ExpectAt(c.Params().end[1], 0, 0, 0, "top outlet");
  ExpectAt(c.Params().end[0], -275, 0, -200, "top inlet");
  ExpectAt(c.Params().end[2], 0, 0, -200, "top body");
  // No execution yet: a rear layout, nothing turned.
  ElementParams none = Rear();
  none.variant = kChamberNone;
  none.binding = 1;
  c.SetParams(none);
  c.Draw(-1);
  ExpectAt(c.Params().end[1], 550, 0, 0, "no execution");
}

TEST_F(ChamberElement, SectionsAreKeptInCatalogueOrientation) {
  ElementParams p = Record(0, 250, 0, 400, 200, 440, 300);
  p.rotation = 1;
  ChamberSections s = GetChamberSections(Record(0, 250, 0, 400, 200, 440, 300));
  SetChamberSections(&p, s);
  EXPECT_EQ(p.end[0].A, 250) << "a round inlet is never swapped";
  EXPECT_EQ(p.end[0].B, 0);
  EXPECT_EQ(p.end[1].A, 200);
  EXPECT_EQ(p.end[2].A, 300);
  EXPECT_EQ(p.end[2].B, 440);
}

// The rotation normalisation of a side chamber in the turned axis used to
// change the rotation index alone, so that the catalogue sizes came off
// the body.
TEST_F(ChamberElement, RotatePermissionKeepsTheSectionsOnTheBody) {
  ElementParams p = Record(1, 250, 0, 400, 200, 440, 300);
  p.binding = 1;
  p.rotation = 0;
  CanRotateChamber(&p, true, true);
  EXPECT_EQ(p.rotation, 1);
  ChamberSections s = GetChamberSections(p);
  EXPECT_EQ(s.A2, 400);
  EXPECT_EQ(s.B2, 200);
  EXPECT_EQ(s.A3, 440);
  EXPECT_EQ(s.B3, 300);
  // The same for a top-or-bottom chamber going back to rotation 0.
  ElementParams t = Record(2, 250, 0, 400, 200, 440, 300);
  t.binding = 1;
  t.rotation = 1;
  SetChamberSections(&t,
                     GetChamberSections(Record(2, 250, 0, 400, 200, 440, 300)));
  CanRotateChamber(&t, true, true);
  EXPECT_EQ(t.rotation, 0);
  s = GetChamberSections(t);
  EXPECT_EQ(s.A2, 400);
  EXPECT_EQ(s.A3, 440);
}

TEST_F(ChamberElement, RotateAndTurnPermissions) {
  struct Case {
    const char* what;
    ElementParams p;
    bool rotate;
  };
  Case cases[] = {
      {"square body, round openings", Record(0, 250, 0, 250, 0, 400, 400),
       false},
      {"square body, square outlet", Record(0, 250, 0, 300, 300, 400, 400),
       false},
      {"square body, oblong outlet", Record(0, 250, 0, 300, 150, 400, 400),
       true},
      {"oblong body", Record(0, 250, 0, 250, 0, 400, 300), true},
  };
  for (Case& c : cases)
    EXPECT_EQ(CanRotateChamber(&c.p, true, true), c.rotate) << c.what;
  ElementParams rear = Rear();
  EXPECT_FALSE(CanTurnChamber(&rear, true, true)) << "axis not turned";
  rear.binding = 1;
  EXPECT_TRUE(CanTurnChamber(&rear, false, true));
  EXPECT_FALSE(CanTurnChamber(&rear, false, false));
}

TEST_F(ChamberElement, RotateStepsOfEachExecution) {
  ElementParams p = Rear();
  RotateChamber(&p);
  EXPECT_EQ(p.rotation, 1);
  EXPECT_EQ(p.end[1].A, 200) << "outlet turned with the body";
  RotateChamber(&p);
  EXPECT_EQ(p.rotation, 0);
  EXPECT_EQ(p.end[1].A, 400);
  ElementParams top = Record(2, 250, 0, 300, 150, 400, 300);
  top.bindPoint = 2;
  top.rotation = 1;
  RotateChamber(&top);  // to 0: the axis turns, the angle by 90
  EXPECT_EQ(top.rotation, 0);
  EXPECT_EQ(top.binding, 1);
  EXPECT_DOUBLE_EQ(top.angle, 90);
}

TEST_F(ChamberElement, TakesRoundOrRectangularEndsOfItsOwnKind) {
  CCamera c;
  c.SetParams(Rear());  // round inlet, rectangular outlet
  EXPECT_TRUE(c.AcceptsEnd(End(kRoundDuct, 0, 250, 0)));
  EXPECT_TRUE(c.AcceptsEnd(End(kRoundDuct, 0, 315, 0)))
      << "sizes need not match";
  EXPECT_FALSE(c.AcceptsEnd(End(kRoundDuct, 0, 400, 200)));
  EXPECT_FALSE(c.AcceptsEnd(End(kRoundDuct, 2, 250, 0))) << "inclined";
  ParamTest fan = End(kRoundDuct, 0, 250, 0);
  fan.ownerType = kRadialFan;
  EXPECT_FALSE(c.AcceptsEnd(fan));
  c.Params().bindPoint = 2;
  EXPECT_TRUE(c.AcceptsEnd(End(kRoundDuct, 0, 400, 200)));
}

TEST_F(ChamberElement, FitsItsOrientationToTheNeighbourEnd) {
  CCamera c;
  // A rear chamber on an upward end: the axis turns up, seen from above.
  c.SetParams(Rear());
  c.FitToNeighbor(End(kRoundDuct, 1, 250, 0, 30));
  EXPECT_EQ(c.Params().binding, 1);
  EXPECT_EQ(c.Params().side, 0);
  EXPECT_DOUBLE_EQ(c.Params().angle, 30);
  c.Params().bindPoint = 2;
  c.FitToNeighbor(End(kRoundDuct, -1, 400, 200, 30));
  EXPECT_EQ(c.Params().side, 0);
  EXPECT_DOUBLE_EQ(c.Params().angle, 210);
  c.FitToNeighbor(End(kRoundDuct, 0, 400, 200, 30));
  EXPECT_EQ(c.Params().binding, 0);
  // A side chamber bound at its outlet on a downward end.
  ElementParams side = Record(1, 250, 0, 300, 150, 400, 300);
  side.bindPoint = 2;
  c.SetParams(side);
  c.FitToNeighbor(End(kRoundDuct, -1, 300, 150, 0));
  EXPECT_EQ(c.Params().rotation, 1);
  EXPECT_EQ(c.Params().binding, 0);
  EXPECT_EQ(c.Params().side, 0);
  EXPECT_DOUBLE_EQ(c.Params().angle, 270);
  ChamberSections s = GetChamberSections(c.Params());
  EXPECT_EQ(s.A2, 300) << "sizes stay on the body";
  EXPECT_EQ(s.A3, 400);
}

TEST_F(ChamberElement, ChangeAxisTwiceRestoresTheOrientation) {
  CCamera c;
  ElementParams side = Record(1, 250, 0, 300, 150, 400, 300);
  side.side = 1;
  side.rotation = 1;
  SetChamberSections(&side,
                     GetChamberSections(Record(1, 250, 0, 300, 150, 400, 300)));
  c.SetParams(side);
  c.ToggleAxis();
  EXPECT_EQ(c.Params().binding, 1);
  c.ToggleAxis();
  EXPECT_EQ(c.Params().binding, 0);
  EXPECT_EQ(c.Params().side, 1);
  EXPECT_EQ(c.Params().rotation, 1);
  ChamberSections s = GetChamberSections(c.Params());
  EXPECT_EQ(s.A2, 300);
}

TEST_F(ChamberElement, PlacementAngleAndBindingPointChange) {
  CCamera c;
  ElementParams p = Rear();
  p.angle = 30;
  c.SetParams(p);
  EXPECT_DOUBLE_EQ(c.GetPlacementAngle(), 30);
  c.Params().bindPoint = 2;
  EXPECT_DOUBLE_EQ(c.GetPlacementAngle(), 210);
  ElementParams side = Record(1, 250, 0, 300, 150, 400, 300);
  side.angle = 100;
  c.SetParams(side);
  EXPECT_DOUBLE_EQ(c.GetPlacementAngle(), 100);
  c.Params().bindPoint = 2;
  EXPECT_DOUBLE_EQ(c.GetPlacementAngle(), 10);
  // Binding point changed on a mirrored side chamber: half a turn.
  side.side = 1;
  side.bindPoint = 1;
  c.SetParams(side);
  c.OnPlacementMenu(2);
  EXPECT_EQ(c.Params().bindPoint, 2);
  EXPECT_DOUBLE_EQ(c.Params().angle, 280);
}

TEST_F(ChamberElement, MenusOfThePlacementSituations) {
  struct Case {
    const char* what;
    bool connections;
    ElementParams p;
    bool grille;
    int menu;
  };
  ElementParams rear = Rear();
  ElementParams rearUp = Rear();
  rearUp.binding = 1;
  ElementParams square = Record(0, 250, 0, 250, 0, 400, 400);
  ElementParams mounted = Rear();
  mounted.mounting = 1;
  ElementParams side = Record(1, 250, 0, 300, 150, 400, 300);
  // Free cases first: the joined ones place a duct.
  const Case cases[] = {
      {"free rear", false, rear, false, 850},
      {"free square rear", false, square, false, 849},
      {"free rear, turned axis", false, rearUp, false, 867},
      {"free, under a grille", false, rear, true, 910},
      {"joined rear", true, rear, false, 868},
      {"joined square rear", true, square, false, 848},
      {"joined side", true, side, false, 851},
      // Angle switch on (remembered): the "on" column.
      {"joined, turned axis", true, rearUp, false, 860},
      {"joined, under a grille", true, rear, true, 907},
      {"joined, air terminal on it", true, mounted, false, 850},
  };
  for (const Case& c : cases) {
    if (c.connections && ConnectionPointCount() == 0) RegisterADuct();
    ASSERT_EQ(ConnectionPointCount() != 0, c.connections) << c.what;
    Probe e;
    e.SetParams(c.p);
    e.SetUnderGrille(c.grille);
    e.PrepareRequest();
    EXPECT_EQ(e.Menu(), c.menu) << c.what;
  }
}

TEST_F(ChamberElement, AxisElevationOfAFreeAndAGrilleChamber) {
  // Placed alone on a plan layer: the axis is half the inlet above the
  // point, for a round inlet nothing.
  CCamera c;
  ElementParams rect = Record(0, 300, 200, 400, 200, 440, 300);
  rect.z = 1000;
  c.SetParams(rect);
  c.AdjustAxisElevation();
  EXPECT_DOUBLE_EQ(c.Params().z, 1100);
  // Under a grille, rear, axis not turned: raised by half the outlet B.
  ElementParams rear = Rear();
  rear.z = 1000;
  c.SetParams(rear);
  c.SetUnderGrille(true);
  c.AdjustAxisElevation();
  EXPECT_DOUBLE_EQ(c.Params().z, 1100);
}

TEST_F(ChamberElement, StoresItsBlockAndRebuildsAfterReopening) {
  ElementParams p = Record(1, 250, 0, 300, 150, 400, 300);
  std::strcpy(p.mat.name, "KSP 300x150 with a designation too long");
  p.mat.density = 12.5f;
  p.mat.code = 3;
  p.end[2].dirCode = 4;
  p.side = 1;
  CCamera c;
  c.SetParams(p);
  HostRef m = c.PlaceWithParams(p);
  ASSERT_EQ(HostMacroDataSize(m), 156);
  ChamberStoredBlock b;
  HostReadMacroData(m, &b, sizeof b);
  EXPECT_EQ(std::string(b.designation), std::string(p.mat.name, 29));
  int16_t code = b.execution, regulator = b.regulator, material = b.material;
  float flow = b.flow, loss = b.loss, A3 = b.A3;
  EXPECT_EQ(code, 1);
  EXPECT_EQ(regulator, 4);
  EXPECT_EQ(material, 3);
  EXPECT_EQ(flow, 445.0f);
  EXPECT_EQ(loss, 12.5f);
  EXPECT_EQ(A3, 400.0f);

  auto placed = SaveAndReopen(kPlenumChamber, "c.cdw");
  ASSERT_EQ(placed.size(), 1u);
  ElementParams read = placed[0].p;
  EXPECT_EQ(read.variant, 1);
  EXPECT_EQ(read.side, 1);
  EXPECT_DOUBLE_EQ(read.L3, 50);
  EXPECT_EQ(read.end[2].dirCode, 4);
  // A rebuild finds the orientation again from the end points.
  ElementParams target = read;
  CCamera rebuilt;
  ASSERT_TRUE(rebuilt.RebuildObject(placed[0].object, &target, false, -1));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(target.end[i].x, read.end[i].x, 10) << i;
    EXPECT_NEAR(target.end[i].y, read.end[i].y, 10) << i;
  }
}

TEST_F(ChamberElement, UnreadableBlockIsNotTakenForAChamber) {
  CCamera c;
  ElementParams p = Rear();
  HostRef m = c.PlaceWithParams(p);
  char shortBlock[120] = {};
  HostReadMacroData(m, shortBlock, sizeof shortBlock);
  HostWriteMacroDataEx(m, shortBlock, sizeof shortBlock, kLibraryPath, "",
                       kPlenumChamber, 4);
  CCamera r;
  EXPECT_FALSE(r.LoadFromObject(m));
  ElementParams out;
  EXPECT_EQ(ReadElementFromObject(&out, &r, m, true, false), nullptr);
}

TEST_F(ChamberElement, FindOrientationGivesUpOnEndsOfNoCase) {
  CCamera c;
  ElementParams p = Rear();
  // All three ends at different levels and places.
  p.end[0].x = 0;
  p.end[1].x = 500;
  p.end[1].z = 300;
  p.end[2].x = 250;
  p.end[2].z = 150;
  c.SetParams(p);
  EXPECT_FALSE(c.FindOrientation(p));
}

TEST_F(ChamberElement, SelectByNameTakesTheFirstAvailableExecution) {
  UseSampleDatabase();
  CCamera c;
  c.SetUnderGrille(true);
  const std::string model = hostdrv::To1251("КСП 400х200");
  ASSERT_TRUE(c.SelectByName(model.c_str()));
  EXPECT_FALSE(c.UnderGrille()) << "cleared when the table is read";
  EXPECT_EQ(c.Params().variant, kChamberTopBottom) << "no side execution";
  EXPECT_DOUBLE_EQ(c.Params().L, 250);
  double z2 = c.Params().end[1].z;
  EXPECT_GT(z2, 0) << "ends recomputed";
  // The model it has is kept even when the table no longer holds it.
  Install("", kPlenumChamber);
  EXPECT_TRUE(c.SelectByName(model.c_str()));
  EXPECT_FALSE(c.SelectByName("KSP 1"));
  EXPECT_EQ(c.Params().variant, kChamberTopBottom);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
TEST_F(ChamberElement, FlatRearChamberInPlan) {
  CCamera c;
  c.SetParams(Rear());
  c.Draw(0);
  using drawcheck::HasLine;
  // Inlet spigot 250 wide from 0 to 50, closed at the inlet only.
  EXPECT_TRUE(HasLine(0, 125, 0, -125, 1));
  EXPECT_TRUE(HasLine(0, 125, 50, 125, 1));
  EXPECT_FALSE(HasLine(50, 125, 50, -125, 1));
  // Body 440 wide from 50 to 500, all four lines.
  EXPECT_TRUE(HasLine(50, 220, 50, -220, 1));
  EXPECT_TRUE(HasLine(500, 220, 500, -220, 1));
  // Round inlet: its axis line.
  EXPECT_TRUE(HasLine(0, 0, 50, 0, 3));
  // Outlet spigot 400 wide from 550 back to 500, closed at 550.
  EXPECT_TRUE(HasLine(550, 200, 550, -200, 1));
  EXPECT_TRUE(HasLine(550, 200, 500, 200, 1));
}

TEST_F(ChamberElement, UnderAGrilleTheOutletIsNotClosed) {
  CCamera c;
  c.SetParams(Rear());
  c.SetUnderGrille(true);
  c.Draw(0);
  EXPECT_FALSE(drawcheck::HasLine(550, 200, 550, -200, 1));
  EXPECT_TRUE(drawcheck::HasLine(550, 200, 500, 200, 1));
}

TEST_F(ChamberElement, NoExecutionDrawsNothing) {
  CCamera c;
  ElementParams p = Rear();
  p.variant = kChamberNone;
  c.SetParams(p);
  size_t before = drawcheck::Count(HOK_LINE);
  EXPECT_EQ(c.Draw(0), 2);
  EXPECT_EQ(drawcheck::Count(HOK_LINE), before);
}

TEST_F(ChamberElement, VerticalRearShowsBodyAndUpperOpening) {
  CCamera c;
  ElementParams p = Rear();
  p.binding = 1;
  p.side = 1;  // the inlet on top
  c.SetParams(p);
  c.Draw(0);
  // The body outline C x H about the body centre and the round inlet in
  // it as a circle with centre lines.
  EXPECT_EQ(drawcheck::Count(HOK_CIRCLE), 1u);
  const auto circle = drawcheck::Drawn(HOK_CIRCLE)[0];
  double x3 = c.Params().end[2].x, y3 = c.Params().end[2].y;
  EXPECT_NEAR(circle.g[0], x3, 1e-6);
  EXPECT_NEAR(circle.g[1], y3, 1e-6);
  EXPECT_GE(drawcheck::Count(HOK_LINE), 4u + 2u);
}

TEST_F(ChamberElement, OutletDownDrawsOnlyInletAndBody) {
  CCamera c;
  ElementParams p = Record(2, 250, 0, 300, 150, 400, 300);
  p.side = 1;  // outlet below the body
  c.SetParams(p);
  c.Draw(0);
  double z2 = c.Params().end[1].z, z3 = c.Params().end[2].z;
  ASSERT_LT(z2, z3);
  // Inlet spigot: 3 lines and an axis; body: 4.
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 3u + 1u + 4u);
  EXPECT_EQ(drawcheck::Count(HOK_CIRCLE), 0u);
}

TEST_F(ChamberElement, ElevationsOfTheConnectionsRelativeToTheAxis) {
  CCamera c;
  double z1 = 0, z2 = 0;
  ChamberEndElevations(&c, Record(0, 300, 200, 400, 150, 440, 300), &z1, &z2);
  EXPECT_DOUBLE_EQ(z1, -200);
  EXPECT_DOUBLE_EQ(z2, -150);
}

TEST_F(ChamberElement, SketchInFixedProportions) {
  struct Case {
    double A2, B2;
    double drawnA, drawnB;
  };
  const Case cases[] = {{500, 500, 300, 300}, {500, 300, 300, 150}};
  for (const Case& k : cases) {
    CCamera c;
    HostRef g = c.BuildPreview(Record(0, 250, 0, k.A2, k.B2, 600, 400));
    ASSERT_NE(g, 0);
    // One view at (-(L + r1 + r2) / 2, 0): the outlet's end line, A2 wide,
    // at x = 550 - 275.
    EXPECT_TRUE(
        drawcheck::HasLine(275, k.drawnA / 2, 275, -k.drawnA / 2, 1, 1e-6))
        << k.A2 << "x" << k.B2;
    HostReleaseGroup(g);
  }
  // Rotated a quarter turn, the outlet shows its height.
  CCamera c;
  ElementParams r = Record(0, 250, 0, 500, 300, 600, 400);
  r.rotation = 1;
  SetChamberSections(&r,
                     GetChamberSections(Record(0, 250, 0, 500, 300, 600, 400)));
  HostRef g = c.BuildPreview(r);
  EXPECT_TRUE(drawcheck::HasLine(275, 75, 275, -75, 1, 1e-6));
  HostReleaseGroup(g);
}

TEST_F(ChamberElement, SketchOfAVerticalRearChamberHasTwoViews) {
  CCamera c;
  ElementParams p = Rear();
  p.binding = 1;
  HostRef g = c.BuildPreview(p);
  ASSERT_NE(g, 0);
  const double E = 1425;
  // The vertical view at (0, -0.35 E): its body outline 400 x 300 about
  // the body centre; the numbers 1 and 2 drawn there only.
  auto texts = drawcheck::Drawn(HOK_TEXT);
  ASSERT_EQ(texts.size(), 1u) << "one number: the ends meet in plan";
  EXPECT_LT(texts[0].g[1], -0.2 * E);
  // The turned view at the origin, angle 90: the inlet spigot along y.
  EXPECT_TRUE(drawcheck::HasLine(-100, 0, 100, 0, 1, 1e-6));
  HostReleaseGroup(g);
}

}  // namespace

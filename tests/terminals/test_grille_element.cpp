// Grille element: its ends and mount frame, the ends it snaps to, the
// placement menus, the 182-byte block and the rebuild of a stored grille,
// and its drawings (plan symbol with its flow arrow, the face view and the
// dialog's sketch).
#include <cmath>
#include <cstring>
#include <string>

#include "constduct.h"
#include "drawcheck.h"
#include "hostdriver.h"
#include "hostmodel.h"
#include "reshetkas.h"
#include "servisv.h"
#include "terminalfixture.h"

namespace {

// Opens protected state of the grille to the tests: the chosen menu, the mount frame with its
// height, and the layer's flow kind. TakeSnapshot makes the snapshot equal to the current
// parameters, so that a fit starts with the two in agreement.
struct Probe : CReshetka {
  int Menu() const { return request_.menu; }
  void Mount(const EndParams& a, const EndParams& b, double offset) {
    SetMountFrame(a, b, offset);
  }
  double Height() const { return mountHeight_; }
  void SetLayerKind(int kind) { layer_.kind = kind; }
  void TakeSnapshot() { snapshot_ = params_; }
};

class GrilleElement : public TerminalTest {
 protected:
  // An АРС-like grille: connection 400 x 200, overall 450 x 250, face
  // 425 x 225, body 60.
  static ElementParams Record() {
    ElementParams p;
    p.bindPoint = 1;
    p.end[0].A = 400;
    p.end[0].B = 200;
    p.end[1].A = 450;
    p.end[1].B = 250;
    p.R = 425;
    p.L3 = 225;
    p.L = 60;
    std::strcpy(p.mat.name, "ARS 400x200");
    p.end[2].A = 250;
    p.end[2].B = 500;
    p.mat.thickness = 2;
    // Flow kind 1, set 2 and placement 1 pack into 1 + 10 x 2 + 100 x 1 = 121, the mode the block
    // test expects to find stored.
    PackGrilleModeCode(&p, 1, 2, 1);
    return p;
  }
  void RegisterADuct() {
    CConstRect duct;
    // The base call must be qualified, because this method hides the base one of the same name.
    // The duct has the 400 x 200 section of the record's connection.
    TerminalTest::RegisterADuct(duct, 400, 200);
  }
};

TEST_F(GrilleElement, EndsOnTheAxisWithHalfTheFaceAcross) {
  struct Case {
    int16_t bindPoint, rotation;
    double x1, x2, y3, y4, z4;
  };
  // The halves are those of the 400 x 200 connection: 200 across and 100 up. Binding at point 2
  // puts the second end at the origin and the first at -60. Rotation 1 moves the 200 from the
  // third point's y to y4, with a minus sign, and leaves z4 at 0.
  const Case cases[] = {{1, 0, 0, 60, 200, 0, 100},
                        {2, 0, -60, 0, 200, 0, 100},
                        {1, 1, 0, 60, 0, -200, 0}};
  for (const Case& c : cases) {
    CReshetka g;
    ElementParams p = Record();
    p.bindPoint = c.bindPoint;
    p.rotation = c.rotation;
    g.SetParams(p);
    // The end points are read back only after this call, since the record itself sets none of
    // their coordinates.
    g.Draw(-1);
    const ElementParams& r = g.Params();
    double x1 = r.end[0].x, x2 = r.end[1].x, x3 = r.end[2].x, y3 = r.end[2].y;
    double y4 = r.y4, z4 = r.z4, a1 = r.end[0].angle;
    EXPECT_DOUBLE_EQ(x1, c.x1);
    EXPECT_DOUBLE_EQ(x2, c.x2);
    EXPECT_DOUBLE_EQ(x3, c.x2);
    EXPECT_DOUBLE_EQ(y3, c.y3);
    EXPECT_DOUBLE_EQ(y4, c.y4);
    EXPECT_DOUBLE_EQ(z4, c.z4);
    EXPECT_DOUBLE_EQ(a1, 180);
  }
}

TEST_F(GrilleElement, MountFrameGivesTheBindingVariant) {
  struct Case {
    double x2, z1, z2;
    int16_t binding, side;
  };
  // Same level: plan symbol; same plan point: vertical; else inclined.
  const Case cases[] = {{300, 0, 0, 0, 0},
                        {0, 500, 0, 1, 1},
                        {0, 0, 500, 1, 0},
                        {300, 500, 0, 2, 1}};
  for (const Case& c : cases) {
    Probe g;
    g.SetParams(Record());
    EndParams a{}, b{};
    a.z = c.z1;
    b.x = c.x2;
    b.z = c.z2;
    g.Mount(a, b, 0);
    EXPECT_EQ(g.Params().binding, c.binding) << c.x2 << " " << c.z1;
    // Side is compared only for frames that leave the level, where the ends differ in height.
    if (c.binding) {
      EXPECT_EQ(g.Params().side, c.side);
    }
  }
  // The mount height is the elevation at the offset along the axis.
  Probe g;
  // Both ends share one plan point, so the axis is vertical and 400 long, from 1000 down to 600.
  // An offset of 100 along it gives 1000 - 100 = 900.
  EndParams a{}, b{};
  a.z = 1000;
  b.z = 600;
  g.Mount(a, b, 100);
  EXPECT_DOUBLE_EQ(g.Height(), 900);
}

TEST_F(GrilleElement, APhantomLeavesTheHostOnlyItsOwnGroup) {
  // A placement makes a phantom after every rebuild: each may keep one
  // group (the phantom's), never the emptied group it was drawn into, or
  // the host's groups grow with the drawing.
  for (int round = 0; round < 3; ++round) {
    CReshetka g;
    g.SetParams(Record());
    size_t before = host::TheModel().groups.size();
    HostRef phantom = g.GetPhantom(0, 100.0 * round, 0, 0, true, false);
    ASSERT_TRUE(phantom);
    EXPECT_EQ(host::TheModel().groups.size(), before + 1) << round;
    // The caller owns the returned group. Releasing it must bring the count back to its starting
    // value, which shows that no second group was left behind.
    HostReleaseGroup(phantom);
    EXPECT_EQ(host::TheModel().groups.size(), before) << round;
  }
}

// The refused ends other than the round one have the matching 400 x 200 section, so it is their
// direction code or element type that rules them out, not their size.
TEST_F(GrilleElement, SnapsOnlyToLevelOrVerticalRectangularEnds) {
  CReshetka g;
  g.SetParams(Record());
  EXPECT_TRUE(g.AcceptsEnd(End(kRectDuct, 0, 400, 200)));
  EXPECT_TRUE(g.AcceptsEnd(End(kRectDuct, -1, 400, 200)));
  EXPECT_FALSE(g.AcceptsEnd(End(kRoundDuct, 0, 250, 0))) << "round";
  EXPECT_FALSE(g.AcceptsEnd(End(kRectDuct, 2, 400, 200))) << "inclined";
  EXPECT_FALSE(g.AcceptsEnd(End(kRectDuct, -2, 400, 200))) << "inclined";
  EXPECT_FALSE(g.AcceptsEnd(End(kGrille, 0, 400, 200))) << "a grille";
}

TEST_F(GrilleElement, FitsItsAxisToTheNeighbourEnd) {
  struct Case {
    int dirCode;
    int16_t binding, side;
  };
  // A vertical end gives binding 1 for both signs, and the sign goes into side: 1 gives side 0, -1
  // gives side 1. Inclined ends carry the sign in the binding itself, 2 or 3. AcceptsEnd refuses
  // codes 2 and -2, yet the fit still maps them.
  const Case cases[] = {
      {0, 0, 0}, {1, 1, 0}, {-1, 1, 1}, {2, 2, 0}, {-2, 3, 0}};
  for (const Case& c : cases) {
    Probe g;
    g.SetParams(Record());
    g.TakeSnapshot();
    ParamTest n = End(kRectDuct, c.dirCode, 400, 200);
    // The record leaves its own angle unset here, so the 90 checked below comes from the
    // neighbour.
    n.angle = 90;
    EXPECT_EQ(g.FitToNeighbor(n), -1) << "same size: nothing to choose";
    EXPECT_EQ(g.Params().binding, c.binding) << c.dirCode;
    if (c.dirCode == 1 || c.dirCode == -1) {
      EXPECT_EQ(g.Params().side, c.side) << c.dirCode;
    }
    double a = g.Params().angle;
    EXPECT_DOUBLE_EQ(a, 90);
  }
}

TEST_F(GrilleElement, PlacementMenus) {
  struct Case {
    bool connections;
    uint8_t placeMode;
    int16_t binding;
    int menu;
  };
  // Rows without connections have to stay first: a duct registered for a later row remains for the
  // rest of the loop. With connections present, place mode and binding together select among four
  // menus.
  const Case cases[] = {{false, 0, 0, 915}, {false, 1, 1, 914},
                        {true, 1, 0, 887},  {true, 1, 1, 885},
                        {true, 0, 0, 886},  {true, 0, 1, 884}};
  for (const Case& c : cases) {
    // Registers the duct once, at the first row that needs connection points.
    if (c.connections && ConnectionPointCount() == 0) RegisterADuct();
    Probe g;
    ElementParams p = Record();
    p.placeMode = c.placeMode;
    p.binding = c.binding;
    g.SetParams(p);
    g.PrepareRequest();
    EXPECT_EQ(g.Menu(), c.menu)
        << c.connections << int(c.placeMode) << c.binding;
  }
}

TEST_F(GrilleElement, StoresItsBlockAndReadsBackAFreeGrille) {
  ElementParams p = Record();
  // This text has 39 characters, and the block keeps the first 24: "ARS 400x200 with a desig". The
  // full text2 is expected to come back unchanged.
  std::strcpy(p.mat.name, "ARS 400x200 with a designation too long");
  std::strcpy(p.mat.text2, "KSP 400x200");
  // A grille rounds its count, unlike the ceiling diffuser, which cuts 2.9 to 2.
  p.mat.thickness = 2.6f;  // rounded: 3
  p.mat.density = 12.5f;
  p.catDensity = 0.75f;
  p.catThickness = 0.06f;
  p.end[2].dirCode = 35;
  // Both flags are set so that their loss can be seen: mounting is already 0 in the stored head,
  // and both are 0 after reopening.
  p.inDuct = 1;
  p.mounting = 1;
  CReshetka g;
  g.SetParams(p);
  HostRef m = g.PlaceWithParams(p);
  ASSERT_EQ(HostMacroDataSize(m), 182);
  GrilleStoredBlock b;
  HostReadMacroData(m, &b, sizeof b);
  EXPECT_EQ(std::string(b.designation), std::string(p.mat.name, 24));
  EXPECT_EQ(b.head.mounting, 0);
  // EXPECT_EQ binds its arguments by reference, so multi-byte fields go through locals, which are
  // aligned however the block is packed.
  int32_t count = b.count;
  int16_t mode = b.mode, regulator = b.regulator;
  float flow = b.flowOfOne, total = b.totalFlow, face = b.faceWidth;
  EXPECT_EQ(count, 3);
  EXPECT_EQ(mode, 121);
  EXPECT_EQ(regulator, 35);
  EXPECT_EQ(flow, 250.0f);
  EXPECT_EQ(total, 500.0f);
  EXPECT_EQ(face, 425.0f);

  auto placed = SaveAndReopen(kGrille, "g.cdw");
  ASSERT_EQ(placed.size(), 1u);
  const ElementParams r = placed[0].p;
  EXPECT_EQ(std::string(r.mat.text2), "KSP 400x200");
  EXPECT_EQ(r.variant, 121);
  EXPECT_EQ(r.end[2].dirCode, 35);
  double A2 = r.end[1].A, L3 = r.L3, L = r.L, q = r.end[2].A;
  float n = r.mat.thickness, pressure = r.mat.density, rel = r.catDensity;
  float area = r.catThickness;
  EXPECT_DOUBLE_EQ(A2, 450);
  EXPECT_DOUBLE_EQ(L3, 225);
  EXPECT_DOUBLE_EQ(L, 60);
  EXPECT_DOUBLE_EQ(q, 250);
  EXPECT_EQ(n, 3.0f);
  EXPECT_EQ(pressure, 12.5f);
  EXPECT_EQ(rel, 0.75f);
  EXPECT_EQ(area, 0.06f);
  EXPECT_EQ(r.inDuct, 0) << "read back free";
  EXPECT_EQ(r.mounting, 0);
  // A rebuild finds the orientation again from the end points.
  ElementParams target = r;
  CReshetka rebuilt;
  ASSERT_TRUE(rebuilt.RebuildObject(placed[0].object, &target, false, -1));
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(target.end[i].x, r.end[i].x, 10) << i;
    EXPECT_NEAR(target.end[i].y, r.end[i].y, 10) << i;
  }
}

TEST_F(GrilleElement, UnreadableBlockIsNotTakenForAGrille) {
  CReshetka g;
  HostRef m = g.PlaceWithParams(Record());
  // The object receives the leading 150 bytes of its own valid 182-byte block, so the contents are
  // plausible and the length is what must make the load fail.
  char shortBlock[150] = {};
  HostReadMacroData(m, shortBlock, sizeof shortBlock);
  HostWriteMacroDataEx(m, shortBlock, sizeof shortBlock, kLibraryPath, "",
                       kGrille, 4);
  CReshetka r;
  EXPECT_FALSE(r.LoadFromObject(m));
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
TEST_F(GrilleElement, PlanSymbolWithItsFlowArrow) {
  using drawcheck::HasLine;
  // Exhaust goes first because lines stay in the drawing: after a supply pass the outer head would
  // still be found. The record's mode code says supply throughout, so the layer's kind is what
  // turns the arrow here.
  for (int kind : {0, 1}) {
    Probe g;
    g.SetParams(Record());
    g.SetLayerKind(kind);
    g.Draw(0);
    // The body 60 long, 450 wide, centred on the axis.
    EXPECT_TRUE(HasLine(0, 225, 60, 225)) << drawcheck::Lines();
    EXPECT_TRUE(HasLine(60, -225, 0, -225));
    // The arrow from 1.2 L, 80 long, style 2.
    EXPECT_TRUE(HasLine(72, 0, 152, 0, 2));
    // Supply: the head at the outer end; exhaust: at the inner end.
    EXPECT_EQ(HasLine(152, 0, 127, 25, 2), kind == 1) << drawcheck::Lines();
    EXPECT_TRUE(HasLine(72, 0, 97, -25, 2));
  }
}

TEST_F(GrilleElement, SketchOfAVerticalGrilleHasTwoViews) {
  CReshetka g;
  ElementParams p = Record();
  p.binding = 1;
  // Lines add up over the whole test, so each sketch is measured as the growth of the count. The
  // vertical grille must add more lines than the flat one because its sketch holds a second view.
  size_t before = drawcheck::Count(HOK_LINE);
  HostRef one = CReshetka().BuildPreview(Record());
  size_t flat = drawcheck::Count(HOK_LINE) - before;
  ASSERT_NE(one, 0);
  before = drawcheck::Count(HOK_LINE);
  HostRef two = g.BuildPreview(p);
  ASSERT_NE(two, 0);
  EXPECT_GT(drawcheck::Count(HOK_LINE) - before, flat);
}

}  // namespace

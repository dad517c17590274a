// Ceiling diffuser element: the diffuser table's rows as grille rows and
// their face shapes, the round ends it takes, its menus, the 189-byte block
// with the older 138-byte form read and rewritten, a block of any other
// size left as it stands, and its drawings.
#include <cmath>
#include <cstring>
#include <string>

#include "constduct.h"
#include "drawcheck.h"
#include "hostdriver.h"
#include "plaphcir.h"
#include "servisv.h"
#include "terminalfixture.h"

namespace {

struct Probe : CPlaphCir {
  int Menu() const { return request_.menu; }
  void SetLayerKind(int kind) { layer_.kind = kind; }
};

class DiffuserElement : public TerminalTest {
 protected:
  // A ДПУ-like round diffuser: connection 200, face 300, length 90.
  static ElementParams Record(double faceA = 300, double faceB = 0) {
    ElementParams p;
    p.bindPoint = 1;
    p.end[0].A = 200;
    p.end[0].B = 0;
    p.end[1].A = faceA;
    p.end[1].B = faceB;
    p.L = 90;
    std::strcpy(p.mat.name, "DPU 200");
    p.end[2].A = 250;
    p.end[2].B = 500;
    p.mat.thickness = 2;
    PackGrilleModeCode(&p, 1, 2, 0);
    return p;
  }
  // Reopens the saved drawing and gives back its one diffuser.
  Placed SaveAndReopen() {
    auto placed = TerminalTest::SaveAndReopen(kCeilingDiffuser, "d.cdw");
    EXPECT_EQ(placed.size(), 1u);
    return placed.empty() ? Placed{} : placed[0];
  }
};

TEST_F(DiffuserElement, TableRowsAreGrilleRowsWithTheirFaceShape) {
  CSHPlaph d{};
  std::strcpy(d.MK, "DK 450x450");
  d.D = 250;
  d.h2 = 450;
  d.s2 = 450;
  d.L = 110;
  std::strcpy(d.Tip, "1");
  std::strcpy(d.Set, "2");
  std::strcpy(d.Cam, "KSD 250");
  d.Qmin = 280;
  d.Qmax = 850;
  const CSHResh r = GrilleRowOfDiffuser(d);
  double s = r.s, h = r.h, s1 = r.s1, s2 = r.s2, h2 = r.h2, qmax = r.Qmax;
  EXPECT_EQ(s, 250);
  EXPECT_EQ(h, 0) << "a round connection";
  EXPECT_EQ(s1, 450);
  EXPECT_EQ(s2, 450);
  EXPECT_EQ(h2, 450);
  EXPECT_EQ(qmax, 850);
  EXPECT_EQ(GrilleFlowKind(r), 1);
  EXPECT_EQ(GrilleSet(r), 2);
  EXPECT_EQ(GrillePlacement(r), 2);
  EXPECT_EQ(std::string(r.Cam), "KSD 250");
  EXPECT_EQ(DiffuserShapeOf(r), kSquareFace);
  struct Case {
    double h2, s2;
    int16_t shape;
  };
  for (const Case& c :
       {Case{300, 0, kRoundFace}, Case{300, 300.05, kSquareFace},
        Case{600, 150, kRectFace}}) {
    d.h2 = c.h2;
    d.s2 = c.s2;
    EXPECT_EQ(DiffuserShapeOf(GrilleRowOfDiffuser(d)), c.shape) << c.h2;
  }
}

TEST_F(DiffuserElement, TakesOnlyRoundEndsAtItsFirstPoint) {
  CPlaphCir d;
  d.SetParams(Record());
  EXPECT_TRUE(d.AcceptsEnd(End(kRoundDuct, 0, 200, 0)));
  EXPECT_TRUE(d.AcceptsEnd(End(kRoundDuct, 1, 200, 0)));
  EXPECT_TRUE(d.AcceptsEnd(End(kRoundDuct, -1, 200, 0)));
  EXPECT_FALSE(d.AcceptsEnd(End(kRectDuct, 0, 400, 200))) << "rectangular";
  EXPECT_FALSE(d.AcceptsEnd(End(kRoundDuct, 2, 200, 0))) << "inclined";
  EXPECT_FALSE(d.AcceptsEnd(End(kCeilingDiffuser, 0, 200, 0)))
      << "another diffuser";
  ElementParams p = Record();
  p.bindPoint = 2;
  d.SetParams(p);
  EXPECT_FALSE(d.AcceptsEnd(End(kRoundDuct, 0, 200, 0))) << "bound at 2";
}

TEST_F(DiffuserElement, PlacementMenusByFaceAndAxis) {
  struct Case {
    bool connections;
    uint8_t placeMode;
    int16_t binding;
    double faceB;
    int menu;
  };
  // Round and square faces have no "Повернуть": only a rectangular one.
  const Case cases[] = {{false, 0, 1, 0, 867},   {false, 0, 0, 0, 849},
                        {false, 0, 0, 300, 849}, {false, 0, 0, 150, 850},
                        {true, 1, 1, 0, 870},    {true, 1, 0, 150, 891},
                        {true, 1, 0, 300, 866},  {true, 0, 1, 0, 869},
                        {true, 0, 0, 150, 890},  {true, 0, 0, 0, 865}};
  for (const Case& c : cases) {
    if (c.connections && ConnectionPointCount() == 0) {
      CConstCir duct;
      RegisterADuct(duct, 200, 0);
    }
    Probe d;
    ElementParams p = Record(300, c.faceB);
    p.placeMode = c.placeMode;
    p.binding = c.binding;
    d.SetParams(p);
    d.PrepareRequest();
    EXPECT_EQ(d.Menu(), c.menu)
        << c.connections << int(c.placeMode) << c.binding << " " << c.faceB;
  }
}

// The count is cut (2.9 is 2), the designation kept to 39 characters, and
// everything but the mounting comes back.
TEST_F(DiffuserElement, StoresTheCurrentBlockAndReadsItBack) {
  ElementParams p = Record(600, 150);
  std::strcpy(p.mat.name, "DPU 200 with a designation of more than 39 chars");
  std::strcpy(p.mat.text2, "KSD 200");
  p.mat.thickness = 2.9f;
  p.mat.density = 12.5f;
  p.catDensity = 0.75f;
  p.catThickness = 0.025f;
  p.end[2].dirCode = 35;
  p.mounting = 1;
  CPlaphCir d;
  d.SetParams(p);
  HostRef m = d.PlaceWithParams(p);
  ASSERT_EQ(HostMacroDataSize(m), 189);
  DiffuserData b;
  HostReadMacroData(m, &b, sizeof b);
  EXPECT_EQ(std::string(b.designation), std::string(p.mat.name, 39));
  int32_t count = b.count;
  float flow = b.flowOfOne, total = b.totalFlow, A2 = b.A2, B2 = b.B2;
  float headCount = b.head.thickness;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(headCount, 2.0f);
  EXPECT_EQ(flow, 250.0f);
  EXPECT_EQ(total, 500.0f);
  EXPECT_EQ(A2, 600.0f);
  EXPECT_EQ(B2, 150.0f);

  const ElementParams r = SaveAndReopen().p;
  EXPECT_EQ(std::string(r.mat.text2), "KSD 200");
  EXPECT_EQ(r.variant, 21);
  EXPECT_EQ(r.end[2].dirCode, 35);
  double q = r.end[2].A, t = r.end[2].B, L = r.L, a2 = r.end[1].A;
  float n = r.mat.thickness, pressure = r.mat.density, area = r.catThickness;
  EXPECT_DOUBLE_EQ(q, 250);
  EXPECT_DOUBLE_EQ(t, 500);
  EXPECT_DOUBLE_EQ(L, 90);
  EXPECT_DOUBLE_EQ(a2, 600);
  EXPECT_EQ(n, 2.0f);
  EXPECT_EQ(pressure, 12.5f);
  EXPECT_EQ(area, 0.025f);
  EXPECT_EQ(r.mounting, 0) << "a diffuser read back draws no chamber";
}

// A diffuser of the older form: 138 bytes, the flow of one diffuser in the
// head; read, then written in the current form with that flow.
TEST_F(DiffuserElement, OlderBlockIsReadAndRewrittenInTheCurrentForm) {
  CPlaphCir d;
  HostRef m = d.PlaceWithParams(Record());
  DiffuserData b;
  HostReadMacroData(m, &b, sizeof b);
  DiffuserOldData old;
  std::memcpy(static_cast<void*>(&old), &b, sizeof old);
  old.head.thickness = 320.0f;
  HostWriteMacroDataEx(m, &old, sizeof old, kLibraryPath, "", kCeilingDiffuser,
                       4);

  CPlaphCir r;
  ASSERT_TRUE(r.LoadFromObject(m));
  EXPECT_EQ(r.StorageForm(), 0);
  const ElementParams p = r.Params();
  double q = p.end[2].A, total = p.end[2].B;
  float n = p.mat.thickness;
  EXPECT_DOUBLE_EQ(q, 320);
  EXPECT_DOUBLE_EQ(total, 0);
  EXPECT_EQ(n, 0.0f);
  EXPECT_EQ(std::string(p.mat.name), "DPU 200");
  EXPECT_EQ(std::string(p.mat.text2), "");

  r.WriteUserData(m, 4);
  ASSERT_EQ(HostMacroDataSize(m), 189);
  CPlaphCir again;
  ASSERT_TRUE(again.LoadFromObject(m));
  EXPECT_EQ(again.StorageForm(), 1);
  double q2 = again.Params().end[2].A;
  EXPECT_DOUBLE_EQ(q2, 320);
}

// Only 138 or 189 bytes are a diffuser's block: any other size is not read,
// and the object keeps its block byte for byte.
TEST_F(DiffuserElement, BlockOfAnyOtherSizeIsLeftAsItStands) {
  for (int size : {150, 182, 200}) {
    CPlaphCir d;
    HostRef m = d.PlaceWithParams(Record());
    std::vector<char> block(size, 0);
    HostReadMacroData(m, block.data(), 189 < size ? 189 : size);
    HostWriteMacroDataEx(m, block.data(), size, kLibraryPath, "",
                         kCeilingDiffuser, 4);
    CPlaphCir r;
    EXPECT_FALSE(r.LoadFromObject(m)) << size;
    EXPECT_EQ(HostMacroDataSize(m), size);
    std::vector<char> after(size, 1);
    HostReadMacroData(m, after.data(), size);
    EXPECT_EQ(after, block) << size;
  }
}

TEST_F(DiffuserElement, SideViewAndFaceView) {
  using drawcheck::HasLine;
  Probe d;
  d.SetParams(Record());
  d.Draw(0);
  // Side view: the box 0.3 L deep ending 0.2 of it before the face, D high.
  EXPECT_TRUE(HasLine(84.6, 150, 84.6, -150)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(63, 150, 63, -150));
  const size_t circles = drawcheck::Count(HOK_CIRCLE);
  ElementParams up = Record();
  up.binding = 1;
  d.SetParams(up);
  d.Draw(0);
  EXPECT_GT(drawcheck::Count(HOK_CIRCLE), circles) << "the round face";
  // The sketch of a vertical diffuser adds the view along its axis (the
  // round face) to the side view.
  size_t before = drawcheck::Count(HOK_CIRCLE);
  ASSERT_NE(CPlaphCir().BuildPreview(Record()), 0);
  const size_t flat = drawcheck::Count(HOK_CIRCLE) - before;
  before = drawcheck::Count(HOK_CIRCLE);
  ASSERT_NE(CPlaphCir().BuildPreview(up), 0);
  EXPECT_GT(drawcheck::Count(HOK_CIRCLE) - before, flat);
}

// On a layer without a system the side view's arrow follows the flow kind
// of the diffuser's mode code: an exhaust diffuser (a diffuser row's set is
// always 2, mode 20) points inwards.  Reading "1 from a mode code of 11 or
// more" would turn every diffuser's arrow outwards, exhaust ones too.
TEST_F(DiffuserElement, ArrowWithoutASystemFollowsTheFlowKind) {
  using drawcheck::HasLine;
  // Supply first: the head at the outer end only (the lines stay drawn).
  for (int kind : {1, 0}) {
    Probe d;
    ElementParams p = Record();
    PackGrilleModeCode(&p, kind, 2, 0);
    d.SetParams(p);
    d.SetLayerKind(-1);
    d.Draw(0);
    // The shaft from the face + 1.5 x 0.3 L, 80 long.
    EXPECT_TRUE(HasLine(130.5, 0, 210.5, 0, 2)) << drawcheck::Lines();
    EXPECT_TRUE(
        HasLine(kind == 1 ? 210.5 : 130.5, 0, kind == 1 ? 185.5 : 155.5, 25, 2))
        << kind;
    if (kind == 1) {
      EXPECT_FALSE(HasLine(130.5, 0, 155.5, 25, 2));
    }
  }
}

}  // namespace

// The round tap: cut depth, outlines on round and rectangular ducts, area
// and mass, data block, placement on a duct and its pictogram.
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "buildfixture.h"
#include "constduct.h"
#include "cutcir.h"
#include "dialogdriver.h"
#include "drawcheck.h"
#include "factory.h"
#include "hostmodel.h"

namespace {

CElement* MakeRoundTap(uint32_t type) {
  return type == 19 ? new CCutCir() : nullptr;
}

class RoundTap : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    SetElementMaker(MakeRoundTap);
  }
  void TearDown() override {
    SetElementMaker(nullptr);
    BuildTest::TearDown();
  }
  // Without this between cases, counts would include the primitives of the drawings before. The
  // library folder is set again after the reset and before the new document is made.
  void FreshDocument() {
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  // A tap d x L with size R on a duct of size D; c 0 round duct, 1
  // rectangular.
  static void Tap(CCutCir& t, double d, double D, int16_t c, int16_t binding,
                  double L = 100, double R = 50) {
    ElementParams& p = t.Params();
    // Ends 0 and 1 carry the tap's own diameter and end 2 that of the duct. B = 0 makes the
    // section round.
    p.end[0].A = p.end[1].A = d;
    p.end[0].B = p.end[1].B = 0;
    p.end[2].A = D;
    p.L = L;
    p.R = R;
    p.binding = binding;
    p.inDuct = 1;
    t.SetParts(0, 0, c);
    // The parts live in two places, the element (SetParts) and the record's packed code. Both are
    // set from the same c so that they agree whichever one is read.
    PackExecutionCode(&p, 0, 0, c);
  }
  // Counts straight lines only; arcs and circles of the same style are left out.
  static size_t LinesOfStyle(int style) {
    size_t n = 0;
    for (const auto& o : drawcheck::Drawn(HOK_LINE)) n += o.style == style;
    return n;
  }
};

TEST_F(RoundTap, ConstructedAsTypeNineteenWithPartsUnset) {
  CCutCir t;
  EXPECT_EQ(t.Type(), 19u);
  EXPECT_EQ(t.PartA(), 0);
  EXPECT_EQ(t.PartB(), 0);
  // -1 means not chosen yet, since 0 is already the round duct.
  EXPECT_EQ(t.PartC(), -1);
  EXPECT_EQ(t.CutDepth, 0);
  t.PrepareRequest();
  EXPECT_EQ(t.Params().inDuct, 1);
}

TEST_F(RoundTap, CutDepthIsAThirdOrHalfOfTheDuct) {
  struct Case {
    // A tap of 200 on a duct of 500 cuts 500 / 3 = 166.67 deep, an equal one 500 / 2 = 250. 499.5
    // still counts as equal, so a difference of 0.5 is within the tolerance.
    double d, D, f;
  } cases[] = {{200, 500, 500.0 / 3}, {500, 500, 250}, {499.5, 500, 250}};
  for (const Case& k : cases) {
    CCutCir t;
    Tap(t, k.d, k.D, 0, 2);
    EXPECT_EQ(t.Draw(-1), 2);
    EXPECT_EQ(t.CutDepth, 0) << "computing the ends draws nothing";
    EXPECT_EQ(t.Draw(0), 2);
    EXPECT_NEAR(t.CutDepth, k.f, 1e-9) << k.d;
  }
}

TEST_F(RoundTap, AreaDoublesOnARoundDuctAndNeedsALength) {
  struct Case {
    int16_t c;
    double L;
    // Sizes are in mm and the area in m²: pi * 0.1 * 0.1 = 0.031416, doubled to 0.062832 on a
    // round duct. At L = 0.05 the area is still computed but the mass must be 0; the formula would
    // give about 0.000126, which the 1e-6 tolerance tells apart.
    float area, mass;
  } cases[] = {{0, 100, 0.062832f, 0.062832f * 0.5f * 8},
               {1, 100, 0.031416f, 0.031416f * 0.5f * 8},
               {0, 0.05, 0.0000314f, 0}};
  for (const Case& k : cases) {
    CCutCir t;  // parts unset: read from the record's code
    ElementParams r;
    r.end[0].A = 100;
    r.L = k.L;
    r.mat.thickness = 0.5f;
    r.mat.density = 8;
    PackExecutionCode(&r, 0, 0, k.c);
    t.CalcAreaMass(&r);
    EXPECT_NEAR(r.area, k.area, 1e-6) << k.c << " " << k.L;
    EXPECT_NEAR(r.mass, k.mass, 1e-6) << k.c << " " << k.L;
    EXPECT_FLOAT_EQ(r.ratio, 0.1f);
  }
}

TEST_F(RoundTap, TopViewOnARoundDuctDrawsLongLinesOrStubs) {
  // Style-1 segments besides the centre circle: two cross lines, then two
  // long side lines or four stubs.
  struct Case {
    double d, D;
    // 4 is two cross lines plus two long sides, 6 is two cross lines plus four stubs. The equality
    // test is tighter here than for the cut depth: 500.05 passes as 500, while 499.5 already gets
    // stubs.
    size_t lines;
  } cases[] = {{200, 500, 4},   {500, 500, 4},   {500.05, 500, 4},
               {499.5, 500, 6}, {499.2, 500, 6}, {510, 500, 6}};
  for (const Case& k : cases) {
    FreshDocument();
    CCutCir t;
    Tap(t, k.d, k.D, 0, 1);
    t.Draw(0);
    EXPECT_EQ(LinesOfStyle(1), k.lines) << k.d << drawcheck::Lines();
    EXPECT_EQ(LinesOfStyle(3), 2u) << "centre lines of the circle";
    // The circle of the tap and the two end markers.
    EXPECT_EQ(drawcheck::Count(HOK_CIRCLE), 3u);
  }
}

TEST_F(RoundTap, AcrossTheRoundDuctTheSidesEndOnItsCircle) {
  CCutCir t;
  Tap(t, 200, 500, 0, 2);
  t.Draw(0);
  const ElementParams& p = t.Params();
  // The duct circle's centre lies behind the tap's foot.
  const double fx = p.x4, fy = p.y4;
  // The foot is at x = 0, so the centre of the duct circle lies at -D/2 = -250.
  EXPECT_NEAR(fx, -250, 1e-9);
  ASSERT_EQ(drawcheck::Count(HOK_ARC), 1u);
  auto arc = drawcheck::Drawn(HOK_ARC)[0];
  EXPECT_EQ(arc.style, 1);
  // Side lines from the outlet (x = L) towards the duct, ending on it.
  size_t onCircle = 0;
  for (const auto& o : drawcheck::Drawn(HOK_LINE)) {
    // A line is stored as x1, y1, x2, y2, so offsets 0 and 2 pick its two end points.
    for (int i : {0, 2}) {
      double r = std::hypot(o.g[i] - fx, o.g[i + 1] - fy);
      if (std::fabs(r - 250) < 1e-6) ++onCircle;
    }
  }
  // One end of each side line: at y = 100 it meets the circle at x = -250 + sqrt(250² - 100²),
  // about -20.9. The outlet corners are some 364 from the centre and are not counted.
  EXPECT_EQ(onCircle, 2u) << drawcheck::Lines();
  // The outlet may be one line or two halves meeting on the axis; both look the same.
  EXPECT_TRUE(drawcheck::HasLine(100, 100, 100, -100, 0, 1e-6) ||
              (drawcheck::HasLine(100, 100, 100, 0) &&
               drawcheck::HasLine(100, 0, 100, -100)))
      << "the outlet";
}

TEST_F(RoundTap, InsulatedTapIsDrawnTwiceTheBareOneWithoutOutlineLines) {
  CCutCir t;
  Tap(t, 200, 500, 1, 0);
  // 20 is added on each side, so the outer band is 200 + 2 * 20 = 240 wide and its edges lie at y
  // = 120 and -120.
  t.SetInsulation(20, 1);
  t.Draw(0);
  // Insulated band 240 wide, then the bare 200 band in style 4.
  EXPECT_TRUE(drawcheck::HasLine(0, 120, 100, 120, 1)) << drawcheck::Lines();
  EXPECT_TRUE(drawcheck::HasLine(0, 100, 100, 100, 4)) << drawcheck::Lines();
  EXPECT_TRUE(drawcheck::HasLine(0, -100, 100, -100, 4));
  EXPECT_EQ(LinesOfStyle(4), 2u) << "no ends and no axis on the bare pass";
  EXPECT_EQ(LinesOfStyle(3), 1u) << "one axis line";
  // The record must hold the bare sizes again after drawing; a leftover 240 would be widened once
  // more by the next draw.
  EXPECT_NEAR(t.Params().end[0].A, 200, 1e-9) << "sizes restored";
  EXPECT_NEAR(t.Params().R, 50, 1e-9);
  // The style must be back at 1 too, not left at the 4 of the bare pass.
  EXPECT_EQ(t.LineStyle(-1), 1);
}

TEST_F(RoundTap, RectangularDuctRiserAndTopView) {
  CCutCir t;
  Tap(t, 200, 400, 1, 3);
  t.Draw(0);
  EXPECT_EQ(LinesOfStyle(1), 5u) << drawcheck::Lines();
  EXPECT_EQ(LinesOfStyle(3), 1u);
  // Drops the riser's primitives before the top view is drawn.
  FreshDocument();
  CCutCir top;
  Tap(top, 200, 400, 1, 1);
  top.SetInsulation(20, 1);
  top.Draw(0);
  size_t bare = 0, outer = 0;
  for (const auto& o : drawcheck::Drawn(HOK_CIRCLE)) {
    // The third value of a circle is its radius: 100 + 20 = 120 for the insulation, 100 for the
    // bare tap.
    outer += std::fabs(o.g[2] - 120) < 1e-9 && o.style == 1;
    bare += std::fabs(o.g[2] - 100) < 1e-9 && o.style == 4;
  }
  EXPECT_EQ(outer, 1u);
  EXPECT_EQ(bare, 1u);
}

TEST_F(RoundTap, InclinedTapOnARoundDuctShowsItsSection) {
  // The side decides how much of the section is visible: a whole ellipse on side 0, only an arc of
  // it on side 1.
  for (int16_t side : {0, 1}) {
    FreshDocument();
    CCutCir t;
    Tap(t, 200, 500, 0, 0);
    t.Params().rotation = 1;
    t.Params().side = side;
    t.Draw(0);
    if (side == 0)
      EXPECT_EQ(drawcheck::Count(HOK_ELLIPSE), 1u);
    else
      EXPECT_EQ(drawcheck::Count(HOK_ELLIPSE_ARC), 1u);
  }
}

TEST_F(RoundTap, BlockRoundTripKeepsTheExecutionAndDiameters) {
  CCutCir t;
  Tap(t, 160, 315, 0, 0, 120, 50);
  t.Params().mat.thickness = 0.5f;
  t.Params().mat.density = 7.85f;
  HostRef o = t.CreateObject(0, 100, 50, 0);
  ASSERT_TRUE(o);
  // Pins the size of the stored block, so a change to its layout shows up here.
  EXPECT_EQ(HostMacroDataSize(o), 118);
  EXPECT_EQ(GlobalVent->GetElementType(o), 19);
  // A fresh element has part C at -1, so the 0 checked below can only come from the stored block.
  CCutCir back;
  ElementParams r;
  ASSERT_TRUE(ReadElementFromObject(&r, &back, o, true, false));
  EXPECT_EQ(back.PartC(), 0);
  EXPECT_EQ(r.variant, 0);
  EXPECT_NEAR(r.end[1].A, 160, 1e-3);
  EXPECT_NEAR(r.end[2].A, 315, 1e-3);
  EXPECT_NEAR(r.L, 120, 1e-3);
  EXPECT_NEAR(r.R, 50, 1e-3);
}

TEST_F(RoundTap, SnapsOntoARoundDuctOfItsSize) {
  ElementParams dp;
  dp.end[0].A = 400;
  dp.L = 2000;
  dp.bindPoint = 1;
  CConstCir duct;
  HostRef d = CreateDuctObject(&duct, dp, 0);
  CCutCir t;
  Tap(t, 160, 400, 0, 0, 120, 50);
  ASSERT_TRUE(t.SnapToDuct(1000, 150));
  EXPECT_EQ(t.DuctObject(), d);
  EXPECT_EQ(t.Params().binding, 0);
  // The tap is mounted on the duct's edge, 400 / 2 = 200, not at the picked y of 150.
  EXPECT_NEAR(t.MountY(), 200, 1e-6);
  CCutCir other;
  Tap(other, 160, 250, 0, 0, 120, 50);
  EXPECT_FALSE(other.SnapToDuct(1000, 150)) << "no size list for 400";
}

// A tap picked right on a round duct's axis sits on top of the duct at the
// pick, as one picked near the axis does.
TEST_F(RoundTap, PickedOnTheAxisItSitsOnTopAtThePick) {
  ElementParams dp;
  dp.end[0].A = 400;
  dp.L = 2000;
  dp.bindPoint = 1;
  CConstCir duct;
  CreateDuctObject(&duct, dp, 0);
  command->RescanAllConnections();  // as the build command finds it
  for (double y : {0.0, 10.0}) {
    CCutCir t;
    // The script has to stand ready before PlaceNew, which opens the dialog itself.
    FormScript script(
        {Lines({"click pSpeedButton0100", "select pComboBoxS1 160",
                "select pComboBoxS3 400", "click pButtonOk"})});
    // The pick places one tap; the cancel then ends the placing.
    Pick(1000.0, y);
    Push(K::Cancel);
    EXPECT_EQ(t.PlaceNew(), 1);
    std::vector<HostRef> taps;
    for (const auto& [r, o] : host::TheModel().objects)
      if (o.kind == HOK_MACRO && !o.temporary && o.parent == 0 &&
          OwnMacroObjectType(r) == 19)
        taps.push_back(r);
    ASSERT_EQ(taps.size(), 1u) << y;
    ElementParams back;
    CCutCir reader;
    ReadElementFromObject(&back, &reader, taps[0], true, false);
    const int16_t binding = back.binding;
    const double x1 = back.end[0].x, y1 = back.end[0].y;
    EXPECT_EQ(binding, 1) << y;
    EXPECT_NEAR(x1, 1000, 1e-6) << y;
    // The pick at y = 10 is pulled onto the axis as well, so both rounds expect 0.
    EXPECT_NEAR(y1, 0, 1e-6) << y;
    // The duct stays for the next round but the tap must go, or two would be found.
    HostDeleteObject(taps[0]);
  }
}

TEST_F(RoundTap, PictogramByMountingAndSide) {
  struct Case {
    int16_t c, side;
    // R is labelled on a round duct only; L appears in each case.
    bool hasR;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, true}};
  for (const Case& k : cases) {
    FreshDocument();
    CCutCir t;
    ElementParams r;
    PackExecutionCode(&r, 0, 0, k.c);
    r.side = k.side;
    HostRef g = t.BuildPreview(r);
    ASSERT_TRUE(g);
    bool R = false, L = false;
    for (const auto& o : drawcheck::Drawn(HOK_TEXT)) {
      R |= o.text == "R";
      // True for a text angle of 90 or 270, that is, for an upright label whichever way it reads.
      L |= o.text == "L" && std::fabs(std::fabs(o.g[3] - 180) - 90) < 1e-9;
    }
    EXPECT_EQ(R, k.hasR);
    EXPECT_TRUE(L);
    EXPECT_EQ(drawcheck::Count(HOK_PARAGRAPH), 1u);
    size_t marks = 0;
    for (const auto& o : drawcheck::Drawn(HOK_CIRCLE))
      if (std::fabs(o.g[2] - 2) < 1e-9) {
        // The mark is the circle of radius 2. Its y is 60 on a round duct and 40 on a rectangular
        // one, negated on side 1.
        ++marks;
        EXPECT_NEAR(o.g[1],
                    k.side == 1 ? -(k.c == 0 ? 60 : 40) : (k.c == 0 ? 60 : 40),
                    1e-6)
            << "mirrored about the x axis on side 1";
      }
    EXPECT_EQ(marks, 1u);
    // The preview group belongs to the caller, who has to release it.
    HostReleaseGroup(g);
  }
}

}  // namespace

// The rectangular tap: execution code, data block, snapping onto ducts,
// drawing, pictogram, catalogue scan and its parameter dialog.
#include <cmath>
#include <cstring>
#include <fstream>
#include <tuple>
#include <vector>

#include "buildfixture.h"
#include "cattr.h"
#include "constduct.h"
#include "cutrect.h"
#include "cutrectd.h"
#include "dialogdriver.h"
#include "drawcheck.h"
#include "elemdata.h"
#include "factory.h"
#include "hostmodel.h"

namespace {

// Exercises the rectangular tap, type 18, on its own, on ducts and through its dialog. The fixture
// registers this maker so that the element code can create taps by type, and offers helpers for a
// straight duct and for a tap's neck. Most tests set the neck, let the tap snap to a duct or draw
// itself, and then read its record, the host model or the dialog's controls. The execution is held
// twice, as three parts in the tap and as one packed code in the record, and both have to agree.
CElement* MakeTap(uint32_t type) {
  return type == 18 ? new CCutRect() : nullptr;
}

class Taps : public BuildTest {
 protected:
  // The base prepares the host first and the maker is registered afterwards; TearDown undoes this
  // in reverse, so no maker outlives its test.
  void SetUp() override {
    BuildTest::SetUp();
    SetElementMaker(MakeTap);
  }
  void TearDown() override {
    SetElementMaker(nullptr);
    BuildTest::TearDown();
  }
  // A straight duct along x from (0, 0), length 2000.
  HostRef Duct(double A, double B) {
    ElementParams p;
    p.end[0].A = A;
    p.end[0].B = B;
    p.L = 2000;
    p.bindPoint = 1;
    // A height below 0.1 stands for a round duct with diameter A.
    if (B < 0.1) {
      CConstCir d;
      return CreateDuctObject(&d, p, 0);
    }
    CConstRect d;
    return CreateDuctObject(&d, p, 0);
  }
  // A tap with neck A2 x B2, length and radius, execution parts.
  static void Neck(CCutRect& t, double A2, double B2, int16_t a, int16_t b,
                   int16_t c) {
    ElementParams& p = t.Params();
    // The neck goes into both end records 0 and 1. End record 2 describes the duct the tap sits
    // on, and tests that need it set it themselves.
    p.end[1].A = p.end[0].A = A2;
    p.end[1].B = p.end[0].B = B2;
    p.L = 150;
    p.R = 100;
    p.inDuct = 1;
    // The parts are written to the tap and packed into the record's variant together; setting only
    // one would leave the two forms in disagreement.
    t.SetParts(a, b, c);
    PackExecutionCode(&p, a, b, c);
  }
};

TEST(TapCode, UnpackAndPack) {
  // The code is a + 10 b + 100 c, where b and c can only be 0 or 1 and a takes the rest. So 125
  // gives c 1, b 1 and a 15, while 9 and -5 stay wholly in a.
  struct Case {
    int16_t code, a, b, c;
  } cases[] = {{0, 0, 0, 0}, {111, 1, 1, 1}, {100, 0, 0, 1},  {10, 0, 1, 0},
               {9, 9, 0, 0}, {-5, -5, 0, 0}, {125, 15, 1, 1}, {101, 1, 0, 1}};
  for (const Case& k : cases) {
    int16_t a, b, c;
    UnpackExecutionCode(k.code, &a, &b, &c);
    EXPECT_EQ(a, k.a) << k.code;
    EXPECT_EQ(b, k.b) << k.code;
    EXPECT_EQ(c, k.c) << k.code;
  }
  ElementParams r;
  PackExecutionCode(&r, 1, 0, 1);
  EXPECT_EQ(r.variant, 101);
}

TEST_F(Taps, BlockKeepsExecutionAndSizesAndRejectsDamage) {
  CCutRect t;
  // Parts 0, 1, 1 pack to 0 + 10 + 100 = 110, the code expected at byte 108 of the block.
  Neck(t, 400, 200, 0, 1, 1);
  t.Params().end[2].A = 500;
  t.Params().end[2].B = 300;
  t.Params().mat.thickness = 0.7f;
  t.Params().mat.density = 7.85f;
  HostRef o = t.CreateObject(0, 100, 50, 0);
  ASSERT_TRUE(o);
  EXPECT_EQ(HostMacroDataSize(o), 118);
  unsigned char raw[118];
  ASSERT_EQ(HostReadMacroData(o, raw, 118), 118);
  int16_t code;
  std::memcpy(&code, raw + 108, 2);
  EXPECT_EQ(code, 110);

  // A fresh tap reads the object, so the parts can only come from the stored code.
  CCutRect back;
  ElementParams r;
  ReadElementFromObject(&r, &back, o, true, false);
  EXPECT_EQ(back.PartA(), 0);
  EXPECT_EQ(back.PartB(), 1);
  // The sizes below are compared with a tolerance, since values such as 7.85 lose digits in a
  // float.
  EXPECT_EQ(back.PartC(), 1);
  EXPECT_EQ(r.variant, 110);
  EXPECT_NEAR(r.end[1].A, 400, 1e-3);
  EXPECT_NEAR(r.end[1].B, 200, 1e-3);
  EXPECT_NEAR(r.end[2].B, 300, 1e-3);
  EXPECT_NEAR(r.L, 150, 1e-3);
  EXPECT_NEAR(r.R, 100, 1e-3);
  EXPECT_NEAR(r.mat.density, 7.85, 1e-5);

  // A non-finite size in the tail: the block is not readable.
  float nan = std::nanf("");
  // The four bytes just before the code are overwritten and the rest stays good, so this one value
  // has to be enough to refuse the block.
  std::memcpy(raw + 104, &nan, 4);
  HostWriteMacroDataEx(o, raw, 118, kLibraryPath, "", 18, 4);
  CCutRect damaged;
  EXPECT_FALSE(damaged.LoadFromObject(o));
  // A short block neither.
  HostWriteMacroDataEx(o, raw, 100, kLibraryPath, "", 18, 4);
  // 100 of the 118 bytes: the length has to be checked before the tail is read, or the code would
  // come from beyond the data.
  EXPECT_FALSE(damaged.LoadFromObject(o));
}

TEST_F(Taps, ZonesOnARoundDuctFollowTheCursorDistance) {
  HostRef duct = Duct(400, 0);
  struct Case {
    double d;
    bool found;
    // The wall of the duct lies at y 200. Near the axis the tap stands on top with binding 1,
    // further out it is tilted, then it sits at the side, and the side zone reaches a little past
    // the wall: 203 still counts and 204 does not.
    int binding;
  } cases[] = {{30, true, 1},  {100, true, 0}, {150, true, 0},
               {201, true, 0}, {203, true, 0}, {204, false, 0}};
  for (const Case& k : cases) {
    CCutRect t;
    Neck(t, 200, 100, 0, 0, 0);
    t.Params().end[2].A = 400;
    t.Params().binding = 3;  // a marker: no zone leaves it
    bool found = t.SnapToDuct(1000, k.d);
    EXPECT_EQ(found, k.found) << k.d;
    EXPECT_EQ(t.DuctObject() == duct, k.found) << k.d;
    // After a miss there is no mounting point, so the remaining checks apply to hits only.
    if (!k.found) continue;
    EXPECT_EQ(t.Params().binding, k.binding) << k.d;
    if (k.d >= 150) {
      EXPECT_NEAR(t.MountY(), 200, 1e-6) << "on the duct wall";
      EXPECT_NEAR(t.Params().angle, 90, 1e-6);
      EXPECT_NEAR(t.Params().z, 0, 1e-6);
    }
    if (k.d == 100) {
      EXPECT_EQ(t.Params().rotation, 1) << "45-degree position";
      // The tilted tap touches the wall at 45 degrees, which on a radius of 200 is 141.42 from the
      // axis.
      EXPECT_NEAR(t.MountY(), 200 * std::sqrt(0.5), 1e-6);
    }
  }
}

TEST_F(Taps, RoundDuctOfAnotherDiameterNeedsItInTheSizeList) {
  Duct(315, 0);
  CCutRect t;
  Neck(t, 200, 100, 0, 0, 0);
  // The tap is made for a duct of 400 while the duct in the drawing has 315, so snapping depends
  // on the list of sizes alone.
  t.Params().end[2].A = 400;
  EXPECT_FALSE(t.SnapToDuct(1000, 140)) << "empty size list";
  // A list without the duct's diameter is as good as an empty one: the tap is refused and
  // remembers no duct.
  t.Sizes().push_back({250, 120});
  EXPECT_FALSE(t.SnapToDuct(1000, 140));
  EXPECT_EQ(t.DuctObject(), 0);
  t.Sizes().push_back({315, 133});
  EXPECT_TRUE(t.SnapToDuct(1000, 140));
  // The matching entry gives the tap its length as well, so 133 replaces the 150 set by Neck, and
  // the duct diameter in the record follows.
  EXPECT_NEAR(t.Params().L, 133, 1e-9);
  EXPECT_NEAR(t.Params().end[2].A, 315, 1e-9);
}

TEST_F(Taps, RectangularDuctHasNoTiltedZoneAndLimitsTheNeck) {
  Duct(500, 300);
  CCutRect t;
  Neck(t, 400, 200, 0, 0, 1);
  ASSERT_TRUE(t.SnapToDuct(1000, 80));
  EXPECT_EQ(t.Params().binding, 1) << "top zone below 100";
  // The same tap snaps again, so the binding of 1 from the top zone has to be replaced and must
  // not carry over to the side.
  ASSERT_TRUE(t.SnapToDuct(1000, 180));
  EXPECT_EQ(t.Params().binding, 0);
  EXPECT_NEAR(t.Params().end[2].A, 500, 1e-9);
  EXPECT_NEAR(t.Params().end[2].B, 300, 1e-9);
  // The tap's top flush with the duct's top on a plan.
  EXPECT_NEAR(t.Params().z, -(150 - 100), 1e-6);

  // A vertical tap wider than the duct side (by more than 1) is refused
  // ("BxA" on top keeps the larger side A across the duct).
  for (auto [A2, ok] : {std::pair{600.0, false}, std::pair{501.0, true}}) {
    // On the duct side of 500 a neck of 501 is exactly 1 wider and still accepted, so the limit
    // itself belongs to the allowed range.
    CCutRect v;
    Neck(v, A2, 200, 0, 1, 1);
    EXPECT_EQ(v.SnapToDuct(1000, 80), ok) << A2;
    EXPECT_EQ(v.Params().binding, ok ? 1 : 0) << "refused: back to the side";
  }
}

TEST_F(Taps, PlacedByTheCursorOnADuctSharesItsIdentifier) {
  HostRef duct = Duct(400, 0);
  CCutRect t;
  Neck(t, 200, 100, 0, 0, 0);
  t.Params().end[2].A = 400;
  // The order is that of interactive placing: prepare the request, snap to the duct under the
  // cursor, set the cursor as current point, confirm the insertion, then build the object.
  t.PrepareRequest();
  EXPECT_EQ(t.Params().inDuct, 1);
  ASSERT_TRUE(t.SnapToDuct(1000, 150));
  t.SetCurrentPoint(1000, 150);
  // Confirming moves the current point from the cursor at y 150 onto the duct wall at y 200, and
  // the object is then built from X and Y.
  ASSERT_TRUE(t.CanInsertIntoDuct());
  EXPECT_NEAR(t.X(), 1000, 1e-6);
  EXPECT_NEAR(t.Y(), 200, 1e-6) << "the mounting point is committed";
  HostRef g = t.GetPhantom(0, t.X(), t.Y(), t.Params().angle, true, true);
  ASSERT_TRUE(g);
  double id = CAttr().ReadId(duct);
  // An identifier above 1 makes sure that the comparison below is not met by two objects that
  // merely have none.
  EXPECT_GT(id, 1);
  EXPECT_DOUBLE_EQ(CAttr().ReadId(t.PhantomObject()), id);
}

TEST_F(Taps, AreaTurnAndEndDirections) {
  CCutRect t;
  Neck(t, 400, 200, 0, 0, 1);
  ElementParams r = t.Params();
  t.CalcAreaMass(&r);
  // The neck's perimeter 2 (400 + 200) times the length 150 is 180000 mm², or 0.18 m².
  EXPECT_NEAR(r.area, 0.18, 1e-6);
  EXPECT_FLOAT_EQ(r.ratio, 0.1f);
  int16_t code = t.Params().variant;
  // Command 19 turns part a between 0 and 1, so the code goes from 100 to 101 and back.
  t.OnOrientationChanged(19);
  EXPECT_EQ(t.PartA(), 1);
  EXPECT_EQ(t.Params().variant, code + 1);
  t.OnOrientationChanged(19);
  EXPECT_EQ(t.Params().variant, code);
  EXPECT_FALSE(t.AcceptsEnd(ParamTest{}));
  t.Params().binding = 1;
  t.Params().side = 1;
  t.SetEndDirections();
  // The direction codes are worked out from binding and side, so both have to be set before
  // SetEndDirections is called.
  EXPECT_EQ(t.Params().end[0].dirCode, -2);
  EXPECT_EQ(t.Params().end[1].dirCode, -1);
}

TEST_F(Taps, EndsOfALevelTapAndARiser) {
  CCutRect t;
  Neck(t, 400, 200, 1, 0, 0);
  t.Params().end[2].A = 500;
  t.Params().side = 1;
  // Called with -1, Draw only works out the end points; no line may appear in the model.
  EXPECT_EQ(t.Draw(-1), 2);
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 0u);
  // This refers to the tap's own record, so the checks after the second Draw see its new values
  // without fetching them again.
  const ElementParams& p = t.Params();
  EXPECT_NEAR(p.end[1].x, -150, 1e-9) << "side 1: the branch runs back";
  // Half the neck's 400 plus the radius 100 puts the foot 300 from the axis.
  EXPECT_NEAR(p.end[2].y, -(200 + 100), 1e-9) << "turned: foot on -y";
  // x4 is half the duct's width of 500.
  EXPECT_NEAR(p.x4, 250, 1e-9);
  EXPECT_NEAR(t.BranchAngle(), 180, 1e-9);
  EXPECT_NEAR(p.end[1].angle, 180, 1e-9);
  // The angle is stored as a full turn and not as 0, so code comparing directions has to treat the
  // two as equal.
  EXPECT_NEAR(p.end[0].angle, 360, 1e-9);

  // Riser, variant 3: the foot turns up.
  t.Params().binding = 3;
  t.Params().side = 0;
  t.Draw(-1);
  EXPECT_NEAR(p.end[2].y, 0, 1e-9);
  // The same 300 now lies along z, and y goes back to 0. Values left over from the level tap would
  // show here.
  EXPECT_NEAR(p.end[2].z, -300, 1e-9);
}

TEST_F(Taps, InsulatedTapDrawsTwoOutlinesAndKeepsItsSizes) {
  CCutRect t;
  Neck(t, 400, 200, 0, 0, 1);
  // With 20 on either side the neck is 440 wide in the first pass, hence the edge at y -220 in
  // style 1. The bare edge at -200 follows in style 4.
  t.SetInsulation(20, 1);
  EXPECT_EQ(t.Draw(0), 2);
  // The sizes have to be the bare ones again after drawing, or each redraw would make the tap grow
  // by another layer.
  EXPECT_NEAR(t.Params().end[1].A, 400, 1e-9);
  EXPECT_NEAR(t.Params().R, 100, 1e-9);
  // Straight side y-d at the insulated and the bare size.
  EXPECT_TRUE(drawcheck::HasLine(0, -220, 150, -220, 1)) << drawcheck::Lines();
  EXPECT_TRUE(drawcheck::HasLine(0, -200, 150, -200, 4)) << drawcheck::Lines();
  // The outlet and the duct-wall line only once (the full pass).
  EXPECT_TRUE(drawcheck::HasLine(150, -220, 150, 0, 1));
  EXPECT_FALSE(drawcheck::HasLine(150, -200, 150, 0, 4));
  EXPECT_EQ(drawcheck::Count(HOK_CIRCLE), 2u);
  // Counting by style proves that the bare pass adds one line only, wherever another might have
  // been drawn.
  size_t styled4 = 0;
  for (const auto& o : drawcheck::Drawn(HOK_LINE)) styled4 += o.style == 4;
  EXPECT_EQ(styled4, 1u) << "the second pass: the straight side only";
}

TEST_F(Taps, RiserOnARoundDuctEndsItsSidesAtTheSaddle) {
  // The first neck is nearly as wide as the duct of 200, the second clearly narrower; the two end
  // their side lines by different rules.
  for (double A2 : {199.5, 150.0}) {
    // The reset empties the host, so the library folder and the document have to be set again
    // before each drawing.
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    CCutRect t;
    Neck(t, A2, 100, 0, 0, 0);
    t.Params().end[2].A = 200;
    t.Params().binding = 2;
    t.Draw(0);
    if (A2 > 199) {
      // P4 = (-100, 0): the side lines run to A3/2 either side of it.
      EXPECT_TRUE(drawcheck::HasLine(0, A2 / 2, -100, 100))
          << drawcheck::Lines();
    } else {
      // The saddle depth at 75 from the axis of a duct with radius 100: 100 less the root of 100²
      // - 75², which is 100 - 66.14 = 33.86. The side line ends there and not at the duct's axis.
      double s = 100 - std::sqrt(100.0 * 100 - 75.0 * 75);
      EXPECT_TRUE(drawcheck::HasLine(0, 75, -s, 75, 0, 1e-6))
          << drawcheck::Lines();
    }
  }
}

TEST_F(Taps, TopTapCrossLineOnlyOnSideZero) {
  for (int16_t side : {0, 1}) {
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    CCutRect t;
    Neck(t, 400, 200, 0, 0, 1);
    t.Params().binding = 1;
    t.Params().side = side;
    t.Draw(0);
    // The two views differ by the cross line alone, so five lines become four on side 1.
    EXPECT_EQ(drawcheck::Count(HOK_LINE), side == 0 ? 5u : 4u);
  }
}

TEST_F(Taps, PictogramOfATurnedTapOnSideOneIsMirroredTwice) {
  CCutRect t;
  ElementParams r;
  // Only the record gets the execution, packed as 11; the preview has to take it from there and
  // not from the tap's own parts.
  PackExecutionCode(&r, 1, 1, 0);
  r.side = 1;
  HostRef g = t.BuildPreview(r);
  ASSERT_TRUE(g);
  // The highlighted mark of "BxA" at (212.3, 154.9), mirrored about both
  // axes.
  bool seen = false;
  // The circles are told apart by their radius in the third value; the highlighted mark is the one
  // with 1.5.
  for (const auto& o : drawcheck::Drawn(HOK_CIRCLE))
    if (std::fabs(o.g[2] - 1.5) < 1e-9)
      seen = drawcheck::Near(o.g[0], -212.3, 1e-6) &&
             drawcheck::Near(o.g[1], -154.9, 1e-6);
  EXPECT_TRUE(seen);
  // The test lets go of the preview group itself when it is done with it.
  HostReleaseGroup(g);
}

TEST_F(Taps, CatalogueScanForAGrilleNeck) {
  CCutRect t;
  // The answer adds 2 for a tap on rectangular ducts and 1 for one on round ducts. So 3 means both
  // sets were filled, 2 the rectangular one only and 0 neither.
  EXPECT_EQ(t.FindTapsForNeck(200, 100, 0, true), 3);
  EXPECT_TRUE(t.RectSetValid());
  EXPECT_TRUE(t.RoundSetValid());
  EXPECT_NEAR(t.RectDuctSet().L, 100, 1e-9);
  EXPECT_NEAR(t.RoundDuctSet().L, 120, 1e-9);
  ASSERT_EQ(t.Sizes().size(), 3u);
  // The size list pairs each duct diameter with its own length, and the length for 400 is 150, not
  // the 120 held in the set for round ducts.
  EXPECT_NEAR(t.Sizes()[2].D, 400, 1e-9);
  EXPECT_NEAR(t.Sizes()[2].L, 150, 1e-9);
  EXPECT_EQ(t.FindTapsForNeck(600, 300, 0, false), 2) << "no round tap";
  EXPECT_EQ(t.FindTapsForNeck(123, 45, 0, false), 0);
  t.SetExecution(0, 1, 1);
  EXPECT_TRUE(t.MountOnAnyDuct());
}

TEST_F(Taps, MissingTableGivesNothing) {
  // The project is pointed at a newly made database, so the lookups below meet a missing table and
  // have to answer 0 rather than fail.
  CopyText(GlobalVent->ProjConfig().database, MakeDatabase("Empty").c_str());
  CCutRect t;
  EXPECT_EQ(t.FindTapsForNeck(200, 100, 0, true), 0);
  ParamTest end;
  end.A = 250;
  Neck(t, 200, 100, 0, 0, 0);
  EXPECT_EQ(t.CheckNeckFit(end), 0);
}

TEST_F(Taps, NewTapDialogTakesTheFirstUsableRowAndKeepsItsView) {
  // The view in use is noted before the dialog opens. The dialog works in a view of its own, and
  // the inner block ends its life so that the return to the first view can be checked.
  int before = HostViewNumber(HostGetCurrent(HOST_CURRENT_VIEW));
  ElementParams r;
  {
    TCutRectDlg d(vcl::Application, 1, &r);
    EXPECT_NE(HostViewNumber(HostGetCurrent(HOST_CURRENT_VIEW)), before);
    d.InitControls();
    // The first row: 200 x 100 for rectangular ducts, execution "either"
    // (taken as "AxB").
    EXPECT_EQ(d.PartB(), 0);
    EXPECT_EQ(d.PartC(), 1);
    EXPECT_NEAR(d.Params.end[1].A, 200, 1e-9);
    EXPECT_NEAR(d.Params.end[1].B, 100, 1e-9);
    EXPECT_NEAR(d.Params.end[0].A, 200, 1e-9);
    EXPECT_NEAR(d.Params.L, 100, 1e-9);
    // Parts 0, 0 and 1 pack to 100. With a rectangular duct there is no diameter to choose, so
    // that list is disabled.
    EXPECT_EQ(d.Params.variant, 100);
    EXPECT_FALSE(d.pComboBoxS3->Enabled());
    EXPECT_TRUE(d.pSpeedButton100->Down());

    // On a round duct: the diameters of the neck, L by diameter.
    d.pSpeedButton0100->Click();
    EXPECT_EQ(d.PartC(), 0);
    EXPECT_TRUE(d.pComboBoxS3->Enabled());
    ASSERT_EQ(d.Sizes().size(), 3u);
    // The handler is called by hand after the index is set, so the test does not depend on the
    // control raising the event itself.
    d.pComboBoxS3->SetItemIndex(0);  // 400, sorted descending
    d.pComboBoxS3Change();
    EXPECT_NEAR(d.Params.end[2].A, 400, 1e-9);
    EXPECT_NEAR(d.Params.L, 150, 1e-9);
  }
  EXPECT_EQ(HostViewNumber(HostGetCurrent(HOST_CURRENT_VIEW)), before);
}

// The tap placed after its dialog stores the mass the dialog's grid showed:
// a neck 400 x 200, L 150, on a round duct of 400, from a row without a
// catalogue mass: 2 (400 + 200) 150 = 0.18 m², times the sheet.
TEST_F(Taps, PlacedTapStoresTheMassItsDialogShowed) {
  {
    // The test writes its own table with a single row, so the neck, the diameter 400 and the
    // length 150 are certain.
    std::ofstream t(Typical() + ".l18", std::ios::binary);
    t << "x\t400\t200\t400\t100\t150\t0\t1\t0.5\t0\t1\n";
  }
  fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr", Libs() + "/Brisora.mtr",
                fs::copy_options::skip_existing);
  Duct(400, 0);
  // The duct has to be placed and scanned before the pick, since the tap looks for a duct under
  // the cursor.
  command->RescanAllConnections();
  CCutRect t;
  // The script works the dialog while PlaceNew has it open. The mass expected in the grid is 0.18
  // x 0.5 x 7.85 = 0.7065, shown as 0.71.
  FormScript script(
      {Lines({"click pSpeedButton0100", "select pComboBoxS3 400",
              "select pComboBoxMarka Сталь тонколистовая оцинкованная",
              "select pComboBoxT 0.50", "expect pGrid cell:2:1 0.71",
              "expect pGrid cell:3:1 0.18", "click pButtonOk"})});
  // The input is queued before PlaceNew starts. The point lies 150 from the axis, in the side zone
  // of a duct with radius 200, and the cancel ends the placing after one tap.
  Pick(1000.0, 150.0);
  Push(K::Cancel);
  EXPECT_EQ(t.PlaceNew(), 1);
  // A failed step in the script does not fail the test by itself, so its messages are passed on as
  // failures here.
  for (const auto& e : hostdrv::ScriptErrors()) ADD_FAILURE() << e;
  std::vector<HostRef> taps;
  // Temporary objects and parts inside other objects are left out, and the type keeps the duct
  // away, so exactly one placed tap has to remain.
  for (const auto& [r, o] : host::TheModel().objects)
    if (o.kind == HOK_MACRO && !o.temporary && o.parent == 0 &&
        OwnMacroObjectType(r) == 18)
      taps.push_back(r);
  ASSERT_EQ(taps.size(), 1u);
  ElementDataHeader head;
  HostReadMacroData(taps[0], &head, sizeof head);
  const float mass = head.mass;
  // The stored mass is compared with the full 0.7065 and not with the rounded figure from the
  // grid.
  EXPECT_NEAR(mass, 0.18 * 0.5 * 7.85, 1e-3);
}

// A new tap whose row gives no mass, its dialog confirmed as it opens: the
// tap counts its mass from its area on the neck the dialog took (300 x 150,
// L 100: 2 (300 + 150) 100 = 0.09 m2) times the sheet chosen, of the row's
// material (7.85).
TEST_F(Taps, DialogConfirmedAsItOpensKeepsTheAreaMass) {
  {
    std::ofstream t(Typical() + ".l18", std::ios::binary);
    // This row has a neck of 300 x 150 and a length of 100, sizes the dialog has to take over
    // without any click.
    t << "x\t300\t150\t0\t100\t100\t2\t1\t0.7\t0\t1\n";
  }
  fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr", Libs() + "/Brisora.mtr",
                fs::copy_options::skip_existing);
  ElementParams r;
  TCutRectDlg d(vcl::Application, 1, &r);
  d.InitControls();
  EXPECT_NEAR(d.Params.end[0].A, 300, 1e-9);
  // The sheet is read from the dialog, as the test does not fix which thickness is chosen. It has
  // to be above 0.1, since with a thickness of 0 a mass of 0 would pass the check as well.
  const double sheet = d.Params.mat.thickness;
  EXPECT_GT(sheet, 0.1);
  EXPECT_NEAR(d.Params.mass, 0.09 * sheet * 7.85, 1e-3);
}

TEST_F(Taps, ViewOnlyDialogLeavesOkDisabled) {
  ElementParams r;
  // The second argument is 10 here, where the other dialog tests pass 1; it opens the dialog for
  // viewing only.
  TCutRectDlg d(vcl::Application, 10, &r);
  d.InitControls();
  EXPECT_FALSE(d.pButtonOk->Enabled());
}

}  // namespace

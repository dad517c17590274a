// The branch run from the round tee dialog: a pick on a free end at another
// elevation, a pick on a duct; the tee goes into the duct below the end and
// an elbow with a horizontal and a vertical duct lead up to it.  What lands
// in the drawing is read back from the elements' data blocks.
#include <cmath>
#include <memory>
#include <vector>

#include "constduct.h"
#include "dialogdriver.h"
#include "drawingfixture.h"
#include "threecir.h"
#include "threerect.h"

namespace {

class BranchRun : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // Round ducts, the 90° elbow of d 200 (R 100) and the tee 400/200 of
    // run length 500.
    Table(6, {"D\t400\t1000\tM\t0.5\t0\t1", "D\t200\t1000\tM\t0.5\t0\t1"});
    Table(7, {"E\t200\t200\t90\tM\t0.5\t0\t1"});
    Table(8, {"-\t400\t200\t500\t450\t-\tT1\t0.7\t0\t1"});
    main_ = Duct(400, 0, 0, 4000, 0, 0);
  }
  static HostRef Duct(double D, double x0, double y0, double x1, double y1,
                      double z) {
    ElementParams p;
    p.end[0].A = p.end[1].A = D;
    p.x = x0;
    p.y = y0;
    p.z = z;
    p.angle = HostLineAngle(x0, y0, x1, y1);
    p.L = HostDistance(x0, y0, x1, y1);
    p.bindPoint = 1;
    p.mat.thickness = 0.5f;
    p.mat.density = 7.85f;
    CConstCir d;
    return d.PlaceWithParams(p);
  }
  // The round tee's dialog asks for the branch run once, then is left
  // with OK; the picks answer the run's request.
  static void RunFromTheDialog() {
    FormScript script({ClickHidden("Button1"), Lines({"click pButtonOk"})});
    CThreeCir tee;
    ElementParams p;
    p.end[0].A = 400;
    p.end[1].A = 200;
    p.L = 500;
    p.R = 450;
    p.bindPoint = 1;
    p.side = 1;
    p.mat.thickness = 0.5f;
    p.mat.density = 7.85f;
    tee.SetParams(p);
    EXPECT_TRUE(tee.RunParamsDialog(1));
    EXPECT_EQ(script.shown.size(), 2u);
    hostdrv::ClearInput();
  }
  static size_t Objects() {
    size_t n = 0;
    for (auto& [r, o] : host::TheModel().objects)
      n += (!o.temporary && !o.parent) ? 1 : 0;
    return n;
  }
  HostRef main_ = 0;
};

// Without both picks there is nothing to route: the request cancelled at
// once, a first pick on no free end, or a second pick on no duct.
TEST_F(BranchRun, IncompletePicksDrawAndDeleteNothing) {
  Duct(200, 2000, 3000, 2000, 1500, 2000);
  const size_t before = Objects();
  const std::vector<std::vector<std::pair<double, double>>> cases = {
      {},                             // cancelled
      {{2500, 2500}, {1000, 0}},      // no connection point
      {{2000, 1500}, {2000, -5000}},  // no duct under the second pick
  };
  for (const auto& picks : cases) {
    for (auto [x, y] : picks) Pick(x, y);
    Push(K::Cancel);
    RunFromTheDialog();
    EXPECT_EQ(Objects(), before) << picks.size();
    EXPECT_TRUE(HostObjectExists(main_));
    EXPECT_TRUE(OfType(8).empty());
  }
}

// A full run to a free end 2000 above the duct: the tee cut into the duct
// below the end, the elbow under the end, the horizontal duct between tee
// and elbow, and the vertical duct from the end down to the elbow's height.
TEST_F(BranchRun, FullRunPlacesTeeElbowAndBothDucts) {
  Duct(200, 2000, 3000, 2000, 1500, 2000);
  Pick(2000, 1500);
  Pick(1000, 0);
  RunFromTheDialog();
  EXPECT_FALSE(HostObjectExists(main_)) << "the duct is broken for the tee";
  auto tees = OfType(8);
  ASSERT_EQ(tees.size(), 1u);
  const ElementParams& tee = tees[0].p;
  // The tee's run is centred under the end, its branch points at it.
  EXPECT_TRUE(Near(tee.end[0].x, tee.end[0].y, 1750, 0))
      << tee.end[0].x << "," << tee.end[0].y;
  EXPECT_TRUE(Near(tee.end[2].x, tee.end[2].y, 2250, 0))
      << tee.end[2].x << "," << tee.end[2].y;
  const double bx = tee.end[1].x, by = tee.end[1].y;
  EXPECT_NEAR(bx, 2000, 0.01);
  EXPECT_GT(by, 0);

  auto elbows = OfType(7);
  ASSERT_EQ(elbows.size(), 1u);
  const ElementParams& e = elbows[0].p;
  // A2/2 + R = 100 + 100 before the end, at the tee's elevation.
  EXPECT_TRUE(Near(e.end[0].x, e.end[0].y, 2000, 1300))
      << e.end[0].x << "," << e.end[0].y;
  const double ez = e.end[0].z;
  EXPECT_NEAR(ez, 0, 0.01);

  auto ducts = OfType(6);
  // The two pieces of the broken duct, the upper duct, and the branch's
  // horizontal and vertical ducts.
  ASSERT_EQ(ducts.size(), 5u);
  EXPECT_TRUE(DuctBetween(ducts, 0, 0, 1750, 0));
  EXPECT_TRUE(DuctBetween(ducts, 2250, 0, 4000, 0));
  EXPECT_TRUE(DuctBetween(ducts, bx, by, 2000, 1300));
  int risers = 0;
  for (const auto& d : ducts) {
    const int16_t binding = d.p.binding;
    if (binding != 1) continue;
    ++risers;
    const double L = d.p.L, x = d.p.end[0].x, y = d.p.end[0].y;
    EXPECT_NEAR(L, 2000 - 200, 0.01);
    EXPECT_TRUE(Near(x, y, 2000, 1500)) << x << "," << y;
  }
  EXPECT_EQ(risers, 1);
}

// The vertical duct is placed only when it is longer than 2.1: an end 202
// above the duct leaves 2 for it, and no duct is made.
TEST_F(BranchRun, VerticalDuctOfTwoPointOneOrLessIsNotPlaced) {
  Duct(200, 2000, 3000, 2000, 1500, 202);
  Pick(2000, 1500);
  Pick(1000, 0);
  RunFromTheDialog();
  ASSERT_EQ(OfType(8).size(), 1u);
  ASSERT_EQ(OfType(7).size(), 1u);
  auto ducts = OfType(6);
  EXPECT_EQ(ducts.size(), 4u);
  for (const auto& d : ducts) {
    const int16_t binding = d.p.binding;
    EXPECT_NE(binding, 1) << "no vertical duct";
  }
}

}  // namespace

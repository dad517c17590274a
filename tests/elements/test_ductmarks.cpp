// The flexible-insert outline and the damper mark drawn for the classes
// built on the straight duct.
#include <cmath>

#include "constduct.h"
#include "hostmodel.h"
#include "shellfixture.h"

namespace {

class DuctMarks : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  // The pointers lead into the model's own objects, so read them before anything is deleted or the
  // host is reset. Call again after further drawing, as the list is not updated.
  std::vector<const host::Object*> Drawn(int kind) {
    std::vector<const host::Object*> out;
    for (auto& [r, o] : host::TheModel().objects)
      if (o.kind == kind) out.push_back(&o);
    return out;
  }
};

TEST_F(DuctMarks, HorizontalRectangularInsertHasStraightEndsAndThreeWaves) {
  DrawFlexInsertOutline(0, 0, 400, 0, 300, 200, 0);
  auto arcs = Drawn(HOK_ARC);
  EXPECT_EQ(arcs.size(), 6u) << "three arcs on each side";
  // The straight part after end 1 is g = 40 long at y = +-150.
  int found = 0;
  for (auto* l : Drawn(HOK_LINE)) {
    const auto& g = l->g;
    if (std::fabs(g[0]) < 1e-9 && std::fabs(std::fabs(g[1]) - 150) < 1e-9 &&
        std::fabs(g[2] - 40) < 1e-9)
      ++found;
  }
  EXPECT_EQ(found, 2);
  // The first wave's crest stands p = 21 above the side.
  double top = -1e9;
  for (auto* a : arcs) {
    double a1 = a->g[3], a2 = a->g[4];
    // Adding 360 before fmod keeps the sweep positive when an arc passes zero: from 300 to 60 it
    // is 120, so the middle lies at 360, not at 180.
    double mid = (a1 + std::fmod(a2 - a1 + 360, 360) / 2) * M_PI / 180;
    top = std::max(top, a->g[1] + a->g[2] * std::sin(mid));
  }
  EXPECT_NEAR(top, 171, 0.5);
}

TEST_F(DuctMarks, InsertSeenAlongItsAxisIsItsSection) {
  // The ends are only 0.05 apart in x, against 400 in the test above, and the second size is 0 as
  // for a round duct, hence one circle and no waves.
  DrawFlexInsertOutline(5, 0, 5.05, 1000, 200, 0, 0);
  EXPECT_EQ(Drawn(HOK_CIRCLE).size(), 1u);
  EXPECT_TRUE(Drawn(HOK_ARC).empty());
}

TEST_F(DuctMarks, DamperMarkAboutTheFourthPoint) {
  ElementParams p;
  p.end[0].A = 500;
  p.end[0].B = 300;
  p.L = 200;
  p.x4 = 100;
  DrawDamperSymbol(&p);
  auto lines = Drawn(HOK_LINE);
  ASSERT_EQ(lines.size(), 1u);
  // The line stands 70 before x4 = 100 and spans -175 to 175; the circle's 17.5 is a tenth of that
  // half-length.
  EXPECT_NEAR(lines[0]->g[0], 30, 1e-9);
  EXPECT_NEAR(lines[0]->g[1], -175, 1e-9);
  EXPECT_NEAR(lines[0]->g[3], 175, 1e-9);
  auto circles = Drawn(HOK_CIRCLE);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0]->g[2], 17.5, 1e-9);
  p.binding = 1;
  DrawDamperSymbol(&p);
  // The first mark is still in the model, so a count of 1 means the second call added nothing.
  EXPECT_EQ(Drawn(HOK_LINE).size(), 1u) << "a riser gets no mark";
}

}  // namespace

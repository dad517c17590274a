// Command 106's view-direction arrow: it keeps its length on the screen
// when the window zooms while the side is asked for.
#include <algorithm>
#include <cmath>

#include "docvent.h"
#include "drawingfixture.h"
#include "hostmodel.h"

namespace {

class ViewPlane : public DrawingTest {
 protected:
  void TearDown() override {
    hostdrv::SetZoom(1.0);
    DrawingTest::TearDown();
  }
  // The arrows of the preview's group: the length of each one's shaft (its
  // longest line) and where the arrow is placed.
  struct Arrow {
    double length = 0, x = 0, y = 0;
  };
  static std::vector<Arrow> Arrows(HostRef group) {
    std::vector<Arrow> out;
    for (HostRef m : host::TheModel().groups[group].members) {
      const host::Object* macro = host::FindObject(m);
      if (!macro) continue;
      Arrow a;
      for (HostRef r : macro->parts) {
        const host::Object* line = host::FindObject(r);
        if (!line || line->kind != HOK_LINE) continue;
        const auto& g = line->g;
        const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
        a.length = std::max(a.length, length);
      }
      a.x = macro->px;
      a.y = macro->py;
      out.push_back(a);
    }
    return out;
  }
};

TEST_F(ViewPlane, ArrowKeepsItsScreenLengthWhenTheWindowZooms) {
  // The section line is the x axis; the arrow's head stands on it.
  CPlanVent command;
  CursorPreview preview{};
  preview.kind = 6;
  preview.u.g.group = command.BuildSectionArrow(0, 500);
  std::vector<Arrow> arrows = Arrows(preview.u.g.group);
  ASSERT_EQ(arrows.size(), 1u);
  const double full = arrows[0].length;
  EXPECT_GT(full, 0);
  // A move at the same zoom only places the arrow at the cursor's foot.
  command.TrackSectionDirection(-1, 300, 500, nullptr, &preview, 1);
  arrows = Arrows(preview.u.g.group);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0].length, full, 1e-6);
  EXPECT_NEAR(arrows[0].x, 300, 1e-6);
  EXPECT_NEAR(arrows[0].y, 0, 1e-6);
  // Zoomed in four times: a new arrow, a quarter as long in the drawing.
  hostdrv::SetZoom(4);
  command.TrackSectionDirection(-1, 100, -500, nullptr, &preview, 1);
  arrows = Arrows(preview.u.g.group);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0].length, full / 4, 1e-5);
  EXPECT_NEAR(arrows[0].x, 100, 1e-6);
}

}  // namespace

// Command 106: the view-direction arrow keeps its length on the screen
// when the window zooms while the side is asked for; an element goes into
// a section and back; ducts whose blocks do not read are named.
#include <algorithm>
#include <cmath>
#include <map>

#include "buildfixture.h"
#include "constduct.h"
#include "docvent.h"
#include "drawingfixture.h"
#include "elemtypes.h"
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

// A duct on a section line at 120° through the origin, moved into the
// section and back: y and z exchanged, x negated in the line's frame, and
// every point where it was.
class ViewPlaneRoundTrip : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    MakeFloor(0, "1", 0);
    MakeSystemLayer(1, 1, 1, 0, 2500);
  }
  // The library element placed last in the drawing and its record.
  static HostRef Newest(ElementParams* record) {
    HostRef newest = 0;
    for (const auto& [ref, o] : host::TheModel().objects)
      if (o.kind == HOK_MACRO && !o.parent && o.hasOwner && ref > newest)
        newest = ref;
    bool read = false;
    if (newest)
      GlobalVent->ReadElementParams(kRectDuct, newest, record, true, true,
                                    &read);
    return read ? newest : 0;
  }
};

TEST_F(ViewPlaneRoundTrip, AnElementComesBackWhereItWas) {
  ElementParams p;
  p.end[0].A = 500;
  p.end[0].B = 400;
  p.L = 1000;
  p.x = 100 * HostCosDeg(120);
  p.y = 100 * HostSinDeg(120);
  p.z = 2700;
  p.angle = 120;
  p.bindPoint = 1;
  CConstRect duct;
  ASSERT_NE(CreateDuctObject(&duct, p, 0), 0);
  ElementParams plan;
  const HostRef placed = Newest(&plan);
  ASSERT_NE(placed, 0);

  CPlanVent command;
  ElementParams work;
  ASSERT_TRUE(
      command.MoveElementToSection(placed, 0, 0, 120, &work, false, nullptr));
  command.DeleteMovedObjects();
  ElementParams section;
  const HostRef moved = Newest(&section);
  ASSERT_NE(moved, 0);
  ASSERT_NE(moved, placed);
  // In the section: x along the line (negated), y the elevation, z the
  // distance from the line.
  for (int i = 0; i < 2; ++i) {
    const double along =
        plan.end[i].x * HostCosDeg(120) + plan.end[i].y * HostSinDeg(120);
    EXPECT_NEAR(section.end[i].x, -along, 1e-6) << i;
    EXPECT_NEAR(section.end[i].y, plan.end[i].z, 1e-6) << i;
    EXPECT_NEAR(section.end[i].z, 0, 1e-6) << i;
  }

  ASSERT_TRUE(
      command.MoveElementToPlan(120, moved, kRectDuct, section, true, -1));
  command.DeleteMovedObjects();
  ElementParams back;
  ASSERT_NE(Newest(&back), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(back.end[i].x, plan.end[i].x, 1e-6) << i;
    EXPECT_NEAR(back.end[i].y, plan.end[i].y, 1e-6) << i;
    EXPECT_NEAR(back.end[i].z, plan.end[i].z, 1e-6) << i;
  }
  EXPECT_NEAR(back.x, plan.x, 1e-6);
  EXPECT_NEAR(back.y, plan.y, 1e-6);
  EXPECT_NEAR(back.z, plan.z, 1e-6);
  EXPECT_NEAR(back.x4, plan.x4, 1e-6);
  EXPECT_NEAR(back.y4, plan.y4, 1e-6);
  EXPECT_NEAR(back.angle, 120, 1e-6);
  EXPECT_NEAR(back.L, 1000, 1e-6);
}

}  // namespace

// Command 106 over ducts whose blocks do not read: the ducts are named, no
// section layer is made and nothing is left in the drawing; the blocks are
// not rewritten.  The duct picked gives the line all the same (its place
// is the macro's own).
TEST_F(ViewPlaneRoundTrip, UnreadableDuctsAreNamedAndMakeNoSection) {
  std::vector<HostRef> ducts;
  for (double x : {0.0, 1000.0}) {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 400;
    p.L = 1000;
    p.x = x;
    p.z = 2700;
    p.bindPoint = 1;
    CConstRect duct;
    ASSERT_NE(CreateDuctObject(&duct, p, 0), 0);
    ElementParams placed;
    ducts.push_back(Newest(&placed));
    ASSERT_NE(ducts.back(), 0);
  }
  // The first cut short, the second all 0xFF.
  host::FindObject(ducts[0])->data.resize(50);
  std::vector<uint8_t>& second = host::FindObject(ducts[1])->data;
  std::fill(second.begin(), second.end(), uint8_t{0xFF});
  const HostRef doc = host::TheModel().activeDoc;
  auto snapshot = [&] {
    std::map<HostRef, std::vector<uint8_t>> out;
    for (const auto& [ref, o] : host::TheModel().objects)
      if (o.doc == doc) out[ref] = o.data;
    return out;
  };
  auto layers = [&] {
    size_t n = 0;
    for (const auto& [ref, l] : host::TheModel().layers) n += l.doc == doc;
    return n;
  };
  const auto before = snapshot();
  const size_t layersBefore = layers();
  const int current = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));

  hostdrv::ClearJournal();
  Pick(500, 0);    // the duct: the line y = 0
  Pick(500, 700);  // the side
  CPlanVent command;
  EXPECT_FALSE(command.MakeSectionView());
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  ASSERT_EQ(CountJournal("error", -1), 1);
  std::string told;
  for (const auto& e : hostdrv::Journal())
    if (e.kind == "error") told = e.text;
  EXPECT_EQ(told.rfind("Элементы, данные которых не читаются, пропущены: 2", 0),
            0u)
      << told;
  char name[255] = {};
  CMainVent::GetTypeName(kRectDuct, name);
  for (const char* at : {"(0; 0)", "(1000; 0)"})
    EXPECT_NE(told.find("\n" + hostdrv::ToUtf8(name) + " " + at),
              std::string::npos)
        << told;
  EXPECT_EQ(layers(), layersBefore) << "a section layer was made";
  EXPECT_EQ(snapshot(), before) << "something was drawn or rewritten";
  EXPECT_EQ(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)), current);
}

// Command 106 on a line with nothing on it, picked by two points: no
// section, and the layers it hid while it looked are shown as they were --
// one hidden before stays hidden, one shown beside the working layer stays
// shown.
TEST_F(ViewPlaneRoundTrip, NothingMovedPutsTheLayersStatesBack) {
  MakeSystemLayer(2, 1, 2, 0, 2500);
  HostSetCurrentLayer(1);
  SetLayerState(HostLayerByNumber(0), 1);
  SetLayerState(HostLayerByNumber(2), 2);
  auto states = [] {
    std::map<int, int> out;
    for (int n : {0, 1, 2}) out[n] = LayerRecord(n).state;
    return out;
  };
  const std::map<int, int> before = states();
  ASSERT_EQ(before, (std::map<int, int>{{0, 1}, {1, 0}, {2, 2}}));
  const size_t layers = host::TheModel().layers.size();

  Command(2);        // the line by two points
  Pick(0, 5000);     // through (0; 5000)
  Pick(1000, 5000);  // and (1000; 5000)
  Pick(500, 5700);   // the side
  CPlanVent command;
  EXPECT_FALSE(command.MakeSectionView());
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  EXPECT_EQ(states(), before);
  EXPECT_EQ(CurrentLayer(), 1);
  EXPECT_EQ(host::TheModel().layers.size(), layers) << "a section layer kept";
}

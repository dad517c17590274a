// Designations: which elements take one, their two text lines, the
// diameter sign of round ducts and where the leader's text lands on a floor
// plan and on an axonometric scheme.
#include <cmath>

#include "docmarks.h"
#include "docvent.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "shellfixture.h"
#include "textbuf.h"

namespace {

// Draws a designation for an element record and inspects the leader object it leaves in the host
// document: its texts, text point and attachment. The leader length and text height come from the
// global configuration set before each test, the view scale from the command's context. That
// context also keeps the set of leaders it has drawn, which is what deletion goes by. The last
// test draws nothing: it builds plan file names and titles from the project folder, level and
// system designations.
class Designations : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
    command = std::make_unique<CDocVent>();
    GlobalVent->LibConfig().leaderLength = 6.0;
    GlobalVent->LibConfig().leaderTextHeight = 3.5;
  }
  void TearDown() override {
    command.reset();
    ShellTest::TearDown();
  }
  static ElementParams Duct(double a, double b, double flow, bool flagged) {
    ElementParams p;
    p.end[0].A = a;
    p.end[0].B = b;
    // The third end's A carries the air flow, shown as L on the second line.
    p.end[2].A = flow;
    p.x4 = 1000;
    p.y4 = 2000;
    p.z4 = 3000;
    SetDesignation(&p, flagged);
    return p;
  }
  static ElementParams Marked(const char* mark) {
    // The coordinates stay at their defaults, so a leader for such a record starts at the origin.
    ElementParams p;
    CopyText(p.mat.name, mark);
    return p;
  }
  // The texts of a leader, line by line: first line's item, then the second
  // line's (none when it is empty).
  static const host::Object& Leader(HostRef ref) {
    // The lookup is dereferenced unchecked, so the reference must belong to an object that still
    // exists.
    return *host::FindObject(ref);
  }
  std::unique_ptr<CDocVent> command;
};

struct TextCase {
  int type;
  ElementParams record;
  const char* first;
  const char* second;  // nullptr: no designation at all
};

TEST_F(Designations, TextsAndTypesThatTakeOne) {
  ElementParams chamber = Marked("KB-1");
  // For type 22 the sheet thickness field supplies the L value of the second line.
  chamber.mat.thickness = 850.0f;
  ElementParams grille = Marked("AMN 300x150");
  grille.end[2].A = 120;
  // Ducts need the flag, while types 11, 12, 21, 22 and 23 are marked by their name alone. The
  // types at the end get no leader even though they have a name.
  const TextCase cases[] = {
      {1, Duct(500, 300, 1200, true), "500 x 300", " L 1200 "},
      {1, Duct(500, 300, 1200, false), nullptr, nullptr},
      {6, Duct(250, 0, 400, true), "250", " L 400 "},
      {6, Duct(250, 0, 400, false), nullptr, nullptr},
      {11, Marked("RK 500x400"), "RK 500x400", ""},
      {12, Marked("RKK 250"), "RKK 250", ""},
      {22, chamber, "KB-1", " L 850 "},
      {21, grille, "AMN 300x150", " L 120 "},
      {23, Marked("VO-4"), "VO-4", ""},
      {2, Marked("x"), nullptr, nullptr},
      {3, Marked("x"), nullptr, nullptr},
      {4, Marked("x"), nullptr, nullptr},
      {16, Marked("x"), nullptr, nullptr},
      {18, Marked("x"), nullptr, nullptr},
      {20, Marked("x"), nullptr, nullptr},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.type);
    const HostRef made =
        DrawDesignation(&command->Context(), c.type, c.record, kOnFloorPlan, 0);
    if (!c.first) {
      EXPECT_EQ(made, 0);
      continue;
    }
    ASSERT_NE(made, 0);
    const host::Object& o = Leader(made);
    EXPECT_EQ(o.kind, HOK_LEADER);
    ASSERT_GE(o.items.size(), 1u);
    EXPECT_EQ(o.items[0].text, c.first);
    EXPECT_EQ(o.items[0].height, 3.5);
    if (*c.second) {
      ASSERT_EQ(o.items.size(), 2u);
      EXPECT_EQ(o.items[1].text, c.second);
    } else {
      EXPECT_EQ(o.items.size(), 1u);
    }
    // The diameter sign is a property of the text item, so the text itself stays a bare 250.
    EXPECT_EQ(o.items[0].sign, c.type == 6 ? 17 : 0);
  }
}

TEST_F(Designations, TextPointLiesOneLeaderLengthAwayScaledByTheView) {
  // The leader length is a paper size: 6.0 divided by 0.01 gives 600 in the drawing, so the plan's
  // text lands at 45 degrees, near (1424, 2424).
  command->Context().viewScale = 0.01;  // 1:100
  const HostRef plan =
      DrawDesignation(&command->Context(), 1, Duct(500, 400, 0, true), 0, 0);
  ASSERT_NE(plan, 0);
  const host::Object& o = Leader(plan);
  ASSERT_EQ(o.branches.size(), 1u);
  EXPECT_DOUBLE_EQ(o.branches[0][0], 1000);
  EXPECT_DOUBLE_EQ(o.branches[0][1], 2000);
  EXPECT_NEAR(o.g[0], 1000 + 600 * std::cos(M_PI / 4), 1e-6);
  EXPECT_NEAR(o.g[1], 2000 + 600 * std::sin(M_PI / 4), 1e-6);
  EXPECT_TRUE(command->Context().drawnLeaders.count(plan));

  // On a scheme: the oblique projection of the fourth point, text at 75°.
  const HostRef scheme =
      DrawDesignation(&command->Context(), 11, Marked("RK"), kOnAxonometric, 0);
  ASSERT_NE(scheme, 0);
  const host::Object& s = Leader(scheme);
  EXPECT_NEAR(s.g[0], 600 * std::cos(75 * M_PI / 180), 1e-6);
  EXPECT_NEAR(s.g[1], 600 * std::sin(75 * M_PI / 180), 1e-6);
  ElementParams duct = Duct(500, 400, 0, true);
  const HostRef projected =
      DrawDesignation(&command->Context(), 1, duct, kOnAxonometric, 0);
  const host::Object& p = Leader(projected);
  // The y axis is drawn at 45 degrees in full length, so y = 2000 adds 1414 to both coordinates,
  // giving (2414, 4414) with z as the vertical.
  EXPECT_NEAR(p.branches[0][0], 1000 + 2000 * std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(p.branches[0][1], 3000 + 2000 * std::sqrt(0.5), 1e-6);
}

TEST_F(Designations, OnlyTheLeadersOfTheCommandAreDeleted) {
  const HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  const HostRef ours =
      DrawDesignation(&command->Context(), 1, Duct(500, 400, 0, true), 0, 0);
  // A leader of the user's on the same layer.
  CDocVent other;
  // Both leaders lie on one layer, but this one is recorded in the other command's context, so the
  // layer alone cannot decide what is deleted.
  const HostRef users =
      DrawDesignation(&other.Context(), 11, Marked("RK"), kOnFloorPlan, 0);
  DeleteLayerLeaders(&command->Context(), layer);
  EXPECT_FALSE(HostObjectExists(ours));
  EXPECT_TRUE(HostObjectExists(users));
  EXPECT_TRUE(command->Context().drawnLeaders.empty());
}

}  // namespace

#include "floorplan.h"

namespace {

std::string W(const char* utf8) { return hostdrv::To1251(utf8); }

// An empty title means that it is not checked.
struct PlanNameCase {
  const char* folder;
  std::vector<const char*> systems;
  const char* file;
  const char* title;
};

TEST_F(Designations, FloorPlanFileNamesAndTitles) {
  const PlanNameCase cases[] = {
      {"C:\\Proj",
       {"П1", "В2"},
       "C:\\Proj\\Этаж 1_План_системы_П1_В2.cdw",
       "Этаж 1. План систем вентиляции П1, В2."},
      {"C:\\Proj",
       {"П1"},
       "C:\\Proj\\План_системы_П1_на_отметке_3.000_(Этаж 1).cdw",
       "Этаж 1. План системы вентиляции П1."},
      {"C:", {"П1"}, "C:План_системы_П1_на_отметке_3.000_(Этаж 1).cdw", ""},
      {"C", {"П1"}, "План_системы_П1_на_отметке_3.000_(Этаж 1).cdw", ""},
      {"", {"П1"}, "План_системы_П1_на_отметке_3.000_(Этаж 1).cdw", ""},
  };
  for (const PlanNameCase& c : cases) {
    SCOPED_TRACE(c.file);
    CopyText(GlobalVent->ProjConfig().folder, c.folder);
    std::vector<std::string> designations;
    for (const char* s : c.systems) designations.push_back(W(s));
    const std::string level = W("Этаж 1");
    // One system puts the elevation in the name, 3000 mm as 3.000, with the level in brackets;
    // several put the level first and join the designations by underscores. A backslash is added
    // after the folder C:\Proj but not after C:, and a folder of one character or none is left
    // out.
    const std::string file =
        designations.size() == 1
            ? FloorPlanFileName(designations[0], 3000, level)
            : LevelPlanFileName(level, designations);
    EXPECT_EQ(file, W(c.file));
    if (*c.title) {
      EXPECT_EQ(LevelPlanTitle(level, designations), W(c.title));
    }
  }
  // What a file name cannot hold leaves the level name and label.
  CopyText(GlobalVent->ProjConfig().folder, "");
  EXPECT_EQ(FloorPlanFileName("P1", -1500, "a/b:c"),
            W("План_системы_P1_на_отметке_-1.500_(a_b_c).cdw"));
}

}  // namespace

// Designations and elevation marks picked onto an axonometric diagram
// (commands 111 and 112): which elements take which, where the mark lands
// and what it reads, and what is refused.
#include <cmath>
#include <memory>

#include "akson.h"
#include "aksonmarks.h"
#include "cdic.h"
#include "docvent.h"
#include "drawcheck.h"
#include "drawingfixture.h"
#include "elemtypes.h"
#include "hostmodel.h"

namespace {

class AksonMarks : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // The active document is a diagram, not shifted on its sheet.
    ASSERT_TRUE(GlobalVent->CreateDocKindType(doc));
    DocKindAttr row{};
    row.kind = 2;
    GlobalVent->AccessDocKind(&row, false);
  }
  void TearDown() override {
    hostdrv::SetJournalListener(nullptr);
    DrawingTest::TearDown();
  }
  static ElementParams Run(double x1, double y1, double z1, double x2,
                           double y2, double z2, double A, double B) {
    ElementParams p;
    for (int i = 0; i < 2; ++i) {
      p.end[i].A = A;
      p.end[i].B = B;
    }
    p.end[0].x = x1;
    p.end[0].y = y1;
    p.end[0].z = z1;
    p.end[1].x = x2;
    p.end[1].y = y2;
    p.end[1].z = z2;
    p.x4 = (x1 + x2) / 2;
    p.y4 = (y1 + y2) / 2;
    p.z4 = (z1 + z2) / 2;
    p.z = z1;
    return p;
  }
  // An element of the diagram as 107 stores it.
  HostRef Place(int type, ElementParams p) {
    CDocVent docs;
    HostBeginMacro(1);
    DrawElementAxonometry(&docs.Context(), type, &p, 1, 1);
    const HostRef m = HostEndCompound();
    const std::string title = Dic->GetText(3038).c_str();
    HostWriteMacroData(m, &p, sizeof p, "Brisora\\Brisora.rtw", title.c_str(),
                       type);
    return m;
  }
  // Runs 111 or 112 with picks at the points, then ends the request.
  void Mark(int command, std::initializer_list<std::pair<double, double>> at) {
    for (const auto& [x, y] : at) Pick(x, y);
    Command(0);
    CDocVent docs;
    docs.PlaceMarks(command);
  }
  static std::vector<host::Object> Marks() {
    return drawcheck::Drawn(HOK_LEVEL_MARK);
  }
  static std::vector<host::Object> Leaders() {
    return drawcheck::Drawn(HOK_LEADER);
  }
};

TEST_F(AksonMarks, ElevationTexts) {
  EXPECT_EQ(ElevationMarkText(2850), "+2.850");
  EXPECT_EQ(ElevationMarkText(-400), "-0.400");
  EXPECT_EQ(ElevationMarkText(0.005), "0.000");
  EXPECT_EQ(ElevationMarkText(0), "0.000");
}

TEST_F(AksonMarks, LevelDuctsReadTheirBottomOnce) {
  // A 500 x 400 duct at axis 3000 is stored at 2800; a round one at 3000.
  Place(kRectDuct, Run(0, 0, 3000, 1000, 0, 3000, 500, 400));
  Place(kRoundDuct, Run(0, 2000, 3000, 1000, 2000, 3000, 250, 0));
  Mark(112, {{500, 2800}, {1914.2136, 3000 + 2000 * std::sqrt(0.5)}});
  const auto marks = Marks();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].text, "+2.800");
  EXPECT_NEAR(marks[0].g[0], 500, 1e-6);
  EXPECT_NEAR(marks[0].g[1], 2800, 1e-6);
  // Drawn level: a shelf of a third of 10 / scale.
  EXPECT_NEAR(marks[0].g[2] - marks[0].g[0], 10.0 / 3, 1e-6);
  EXPECT_NEAR(marks[0].g[3], marks[0].g[1], 1e-9);
  EXPECT_EQ(marks[1].text, "+3.000");
  EXPECT_EQ(CountJournal("error", -1), 0);
}

TEST_F(AksonMarks, ReceedingDuctGetsTheWholeShelf) {
  const double k = std::sqrt(0.5);
  Place(kRectDuct, Run(0, 0, 3000, 0, 1000, 3000, 500, 400));
  Mark(112, {{500 * k, 2800 + 500 * k}});
  const auto marks = Marks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0].g[2] - marks[0].g[0], 10.0, 1e-6);
}

TEST_F(AksonMarks, SlopedDuctTakesADesignationButNoMark) {
  ElementParams duct = Run(0, 0, 3000, 1000, 0, 3000.2, 250, 0);
  duct.mounting = 0;  // not flagged: a pick flags it
  duct.end[2].A = 1200;
  Place(kRoundDuct, duct);
  Mark(112, {{500, 3000.1}});
  EXPECT_EQ(Marks().size(), 0u);
  EXPECT_EQ(CountJournal("error", 626), 1);
  Mark(111, {{500, 3000.1}});
  const auto leaders = Leaders();
  ASSERT_EQ(leaders.size(), 1u);
  // Anchored at the cursor's foot on the line, the text 6.0 away at 75°.
  ASSERT_EQ(leaders[0].branches.size(), 1u);
  const auto& branch = leaders[0].branches[0];
  ASSERT_EQ(branch.size(), 2u);
  EXPECT_NEAR(branch[0], 500, 1e-3);
  EXPECT_NEAR(leaders[0].g[0] - branch[0], 6.0 * std::cos(75 * M_PI / 180),
              1e-6);
  EXPECT_NEAR(leaders[0].g[1] - branch[1], 6.0 * std::sin(75 * M_PI / 180),
              1e-6);
}

TEST_F(AksonMarks, ElbowRefusesADesignationWhileHighlighted) {
  ElementParams elbow = Run(1000, 0, 3000, 0, 0, 4000, 250, 0);
  elbow.end[2].x = 0;  // the corner
  elbow.end[2].y = 0;
  elbow.end[2].z = 3000;
  const HostRef m = Place(kRoundElbow90, elbow);
  int highlightedDuringMessage = -1;
  hostdrv::SetJournalListener([&](const hostdrv::JournalEntry& e) {
    if (e.id == 627)
      highlightedDuringMessage = host::FindObject(m)->highlighted ? 1 : 0;
  });
  Mark(111, {{800, 3000}});
  EXPECT_EQ(highlightedDuringMessage, 1);
  EXPECT_FALSE(host::FindObject(m)->highlighted);
  EXPECT_EQ(Leaders().size(), 0u);
  // Its elevation mark: end 1 (the level leg), a quarter of the way to the
  // corner, the shelf pointing left towards it.
  Mark(112, {{800, 3000}});
  const auto marks = Marks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].text, "+3.000");
  EXPECT_NEAR(marks[0].g[0], 750, 1e-6);
  EXPECT_NEAR(marks[0].g[1], 3000, 1e-6);
  EXPECT_NEAR(marks[0].g[2], 740, 1e-6);
}

TEST_F(AksonMarks, PicksOnNothingOrForeignObjectsAreIgnored) {
  HostBeginMacro(0);
  HostDrawLine(0, 0, 1000, 0, 1);
  const HostRef foreign = HostEndCompound();
  std::vector<uint8_t> block(sizeof(ElementParams), 0);
  HostWriteMacroDataEx(foreign, block.data(), static_cast<int>(block.size()),
                       "Other\\Other.rtw", "x", 1, 4);
  // A library element of the model (its own block size) is no diagram
  // object either.
  HostBeginMacro(0);
  HostDrawLine(0, 500, 1000, 500, 1);
  const HostRef model = HostEndCompound();
  std::vector<uint8_t> small(100, 0);
  HostWriteMacroDataEx(model, small.data(), 100, "Brisora\\Brisora.rtw", "x", 1,
                       4);
  Mark(111, {{500, 0}, {500, 500}, {5000, 5000}});
  Mark(112, {{500, 0}, {500, 500}, {5000, 5000}});
  EXPECT_EQ(Leaders().size(), 0u);
  EXPECT_EQ(Marks().size(), 0u);
  EXPECT_EQ(CountJournal("error", -1), 0);
}

TEST_F(AksonMarks, OtherDocumentsAreRefused) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  ASSERT_TRUE(GlobalVent->CreateDocKindType(host::TheModel().activeDoc));
  DocKindAttr row{};
  row.kind = 1;
  GlobalVent->AccessDocKind(&row, false);
  CDocVent docs;
  EXPECT_FALSE(docs.PlaceMarks(111));
  EXPECT_EQ(CountJournal("error", 677), 1);
}

TEST_F(AksonMarks, TypeTable) {
  ElementParams level = Run(0, 0, 0, 1, 0, 0, 100, 0);
  ElementParams sloped = Run(0, 0, 0, 1, 0, 0.2, 100, 0);
  struct {
    int type;
    bool mark, designation;
  } cases[] = {{1, true, true},   {27, true, true},   {30, true, true},
               {2, true, false},  {14, true, false},  {10, true, true},
               {21, true, true},  {15, false, true},  {22, false, true},
               {26, false, true}, {3, false, false},  {20, false, false},
               {0, false, false}, {31, false, false}, {-5, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SchemeTypeTakes(c.type, level, 1), c.mark) << c.type;
    EXPECT_EQ(SchemeTypeTakes(c.type, level, 2), c.designation) << c.type;
  }
  EXPECT_FALSE(SchemeTypeTakes(1, sloped, 1));
  EXPECT_TRUE(SchemeTypeTakes(1, sloped, 2));
}

}  // namespace

// The regulator windows of the plenum chambers, fire dampers, grilles and
// silencers, run as the element dialogs run them: hidden to compute a new
// catalogue row, or shown for the user to move the regulator.
#include <gtest/gtest.h>

#include <cmath>

#include "aeroklapan.h"
#include "aerovraspr.h"
#include "aerovraspr2.h"
#include "chartfixture.h"

namespace {

class RegulatorTest : public ChartTest {
 protected:
  bool RunVR(bool show, double flow, double* pressure, int16_t* offset,
             const char* name = "charta.jpg") {
    return RunFormPaintVR(FormText("Камера"), 22, show, name, 100, 1000, flow,
                          pressure, offset, 2058);
  }
};

// Chart A at 500 m3/h: the regulator lines -50, 0, 50 through points 1-2,
// 3 and 4, and the loss read at each offset of the scroll bar.
TEST_F(RegulatorTest, HiddenRunReadsTheLossAtTheOffset) {
  struct Case {
    int16_t offset;
    double pressure;
  } cases[] = {{0, 77.62},
               {25, 97.72},
               {50, 123.03},
               {-50, 48.98},
               // Past the ends of the bar: read at its end, the offset
               // handed back as given.
               {80, 123.03},
               {-90, 48.98}};
  FormScript script({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    double pressure = -1;
    int16_t offset = c.offset;
    ASSERT_TRUE(RunVR(false, 500, &pressure, &offset));
    EXPECT_NEAR(pressure, c.pressure, 0.01);
    EXPECT_EQ(offset, c.offset);
  }
  EXPECT_TRUE(script.shown.empty());
  EXPECT_EQ(Shown("error", 3010), 0);
}

// One regulator position only: the loss is read on the line through
// points 1 and 2 and the offset comes back as handed in.
TEST_F(RegulatorTest, OnePositionReadsTheFirstLine) {
  WriteAer("charta",
           "100  10  1000  100  0  0  0  0  50  200  200  50  0  0  0  0  0 "
           "50 170 50 140 30 30 30\n");
  double pressure = 0;
  int16_t offset = 17;
  ASSERT_TRUE(RunVR(false, 500, &pressure, &offset));
  EXPECT_NEAR(pressure, 48.98, 0.01);
  EXPECT_EQ(offset, 17);
}

// Points 1 and 2 digitised right to left give the same line: the loss
// still follows the flow.
TEST_F(RegulatorTest, PointsPickedRightToLeftGiveTheSameLine) {
  WriteAer("charta",
           "1000  100  100  10  0  0  0  0  200  50  50  200  0  0  0  0  0 "
           "50 170 50 140 -50 0 50\n");
  for (auto [flow, want] : {std::pair{500.0, 77.62}, {250.0, 38.9}}) {
    double pressure = 0;
    int16_t offset = 0;
    ASSERT_TRUE(RunVR(false, flow, &pressure, &offset));
    EXPECT_NEAR(pressure, want, 0.5) << flow;
  }
}

TEST_F(RegulatorTest, ShownWindowMovesTheRegulator) {
  FormScript script({[&](hostdrv::FormAccess& f) {
    for (const char* line :
         {"expect pEditS text 0", "expect pLabelMin caption -50",
          "expect pLabelMax caption 50", "expect pEditPress text 77.6",
          "expect pEditRashod text 500", "expect pEditRashodMin text 100",
          "expect pScrollBarS position 50", "scroll pScrollBarS 75",
          "expect pEditS text 25", "expect pEditPress text 97.7"})
      EXPECT_EQ(Act(f, line), "") << line;
    // The working point is drawn as a red dot.
    auto* w = Active<TFormPaintVR>();
    ASSERT_NE(w, nullptr);
    auto dots = OpsOf(w->pImage->Canvas, vcl::TCanvasOp::Line, vcl::clRed);
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots.back().pen.Width, 5);
    EXPECT_EQ(dots.back().pts[1].x, w->WorkX);
    EXPECT_EQ(dots.back().pts[1].y, w->WorkY);
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }});
  double pressure = 0;
  int16_t offset = 0;
  ASSERT_TRUE(RunVR(true, 500, &pressure, &offset));
  EXPECT_EQ(script.shown, std::vector<std::string>{"FormPaintVR"});
  EXPECT_NEAR(pressure, 97.72, 0.01);
  EXPECT_EQ(offset, 25);
}

TEST_F(RegulatorTest, CancelLeavesTheCallersValues) {
  FormScript script({Lines({"scroll pScrollBarS 90", "click pButtonCancel"})});
  double pressure = 12.5;
  int16_t offset = 5;
  EXPECT_FALSE(RunVR(true, 500, &pressure, &offset));
  EXPECT_EQ(pressure, 12.5);
  EXPECT_EQ(offset, 5);
}

// No usable characteristic: text 3010 when shown, false, values kept.  A
// damaged file, one that calibrates nothing, a missing file and a flow
// without a pixel on a logarithmic axis all count.
TEST_F(RegulatorTest, NoUsableCharacteristicIsReported) {
  struct Case {
    const char* what;
    std::string line;
    double flow;
  } cases[] = {
      {"damaged", "100 10 abc\n", 500},
      {"one pixel",
       "100  10  1000  100  0  0  0  0  50  200  50  200  0  0  0"
       "  0  0\n",
       500},
      {"missing", "", 500},
      {"no flow", kChartALine, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeChart("chartb", c.line);
    hostdrv::ClearJournal();
    FormScript script({});
    double pressure = 3;
    int16_t offset = 4;
    EXPECT_FALSE(RunVR(true, c.flow, &pressure, &offset, "chartb.jpg"));
    EXPECT_EQ(pressure, 3);
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(Shown("error", 3010), 1);
    EXPECT_TRUE(script.shown.empty());
    hostdrv::ClearJournal();
    EXPECT_FALSE(RunVR(false, c.flow, &pressure, &offset, "chartb.jpg"));
    EXPECT_EQ(Shown("error", 3010), 0);
  }
}

TEST_F(RegulatorTest, GrilleWindowHandsBackTheRelativePressure) {
  FormScript script(
      {Lines({"expect pEditArReal text 0.125",
              "expect pEditPressDelta text 1.0", "click pButtonOk"}),
       [&](hostdrv::FormAccess& f) {
         // Out of range: text 556 and the value before comes back.
         EXPECT_EQ(Act(f, "set pEditPressDelta 12"), "");
         EXPECT_EQ(Act(f, "click pButtonOk"), "");
         EXPECT_EQ(Act(f, "expect pEditPressDelta text -2.5"), "");
         EXPECT_EQ(Act(f, "set pEditPressDelta -7.5"), "");
         EXPECT_EQ(Act(f, "click pButtonOk"), "");
       }});
  double pressure = 0, relative = 0;
  int16_t offset = 0;
  ASSERT_TRUE(RunFormPaintVR2(FormText("Решетка"), 21, true, "charta.jpg", 100,
                              1000, 500, 0.125, &pressure, &relative, &offset,
                              2056));
  EXPECT_EQ(relative, 1.0);
  EXPECT_NEAR(pressure, 77.62, 0.01);
  relative = -2.5;
  ASSERT_TRUE(RunFormPaintVR2(FormText("Решетка"), 21, true, "charta.jpg", 100,
                              1000, 500, 0.125, &pressure, &relative, &offset,
                              2056));
  EXPECT_GE(Shown("error", 556), 1);
  EXPECT_EQ(relative, -7.5);
}

TEST_F(RegulatorTest, SilencerWindowShowsTheAreaAndNoRegulator) {
  FormScript script(
      {Lines({"expect pEditAr text 0.25", "expect pEditAr visible 1",
              "expect pScrollBarS visible 0", "expect pEditS visible 0",
              "click pButtonOk"})});
  double pressure = 0;
  ASSERT_TRUE(RunFormPaintKlap(FormText("Шумоглушитель"), 30, true,
                               "charta.jpg", 100, 1000, 500, &pressure, 0.25f,
                               2072));
  EXPECT_NEAR(pressure, 77.62, 0.01);
}

TEST(LineThroughTest, SlopeFromEitherDirection) {
  float k = 0, b = 0;
  LineThrough(50, 200, 200, 50, &k, &b);
  EXPECT_FLOAT_EQ(k, -1);
  EXPECT_FLOAT_EQ(b, 250);
  k = 0;
  LineThrough(200, 50, 50, 200, &k, &b);
  EXPECT_FLOAT_EQ(k, -1);
  EXPECT_FLOAT_EQ(b, 250);
  // One column: the slope stays as it was.
  k = 2;
  LineThrough(50, 10, 50.05f, 20, &k, &b);
  EXPECT_FLOAT_EQ(k, 2);
  EXPECT_FLOAT_EQ(b, -90);
}

}  // namespace

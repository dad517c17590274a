// The characteristic window as a person uses it: the picture painted with
// the system curve, the crosshair and the markers; zoom and scrolling;
// picking the working point; the band of the system curve; the states and
// the key filter of the value fields.
#include <gtest/gtest.h>

#include <cmath>

#include "chartfixture.h"
#include "editaeropoint4.h"
#include "formaero2.h"

namespace {

class WindowTest : public ChartTest {
 protected:
  // A fan row of chart A.
  static CDtaComVent Row(const char* motor, float power,
                         const char* picture = "charta.jpg") {
    CDtaComVent row;
    std::memset(row.MK_Motor, 0, sizeof row.MK_Motor);
    std::string text = FormText(motor).str();
    std::strncpy(row.MK_Motor, text.c_str(), sizeof row.MK_Motor - 1);
    row.P = power;
    std::strncpy(row.JPG, picture, sizeof row.JPG - 1);
    return row;
  }
  bool RunFan(float* flow, float* pressure, vcl::AnsiString* motor,
              std::vector<CDtaComVent> rows) {
    return RunFanCharacteristic(23, 2060, 0, flow, pressure, FormText("П1"),
                                "ВО 4", motor, std::move(rows));
  }
};

// Chart A, Qw 1000, Pw 100: the red working point, the band lines at
// 800 and 1800 m3/h and the 10-point Bézier of P = k Q^2 between them.
TEST_F(WindowTest, PaintDrawsTheSystemCurve) {
  FormScript script({[&](hostdrv::FormAccess& f) {
    auto* w = Active<TFormPaint1>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->State, TFormPaint::kStateSystemCurve);
    const vcl::TCanvas* c = w->pImage->Canvas;
    int x = 0, y = 0, x800 = 0, x1800 = 0;
    ASSERT_TRUE(w->PixelOfFlow(1000, &x));
    ASSERT_TRUE(w->PixelOfPressure(100, &y));
    ASSERT_TRUE(w->PixelOfFlow(800, &x800));
    ASSERT_TRUE(w->PixelOfFlow(1800, &x1800));
    // The picture first, stretched into the frame.
    const auto& ops = c->Ops();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].kind, vcl::TCanvasOp::Picture);
    EXPECT_EQ(ops[0].rect.Right, 250);
    EXPECT_EQ(ops[0].rect.Bottom, 250);
    auto dots = OpsOf(c, vcl::TCanvasOp::Line, vcl::clRed);
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots[0].pen.Width, 5);
    EXPECT_EQ(dots[0].pts[1].x, x);
    EXPECT_EQ(dots[0].pts[1].y, y);
    auto band = OpsOf(c, vcl::TCanvasOp::Line, vcl::clTeal);
    ASSERT_EQ(band.size(), 2u);
    EXPECT_EQ(band[0].pen.Style, vcl::psDash);
    EXPECT_EQ(band[0].pts[0].x, x800);
    EXPECT_EQ(band[1].pts[0].x, x1800);
    auto curve = OpsOf(c, vcl::TCanvasOp::PolyBezier, vcl::clBlue);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].pen.Width, 2);
    ASSERT_EQ(curve[0].pts.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      int e = static_cast<int>((x800 + i * (x1800 - x800) / 9.0) + 0.5);
      double q = w->FlowAtPixel(e, false);
      int py = 0;
      ASSERT_TRUE(w->PixelOfPressure(100.0 / 1e6 * q * q, &py));
      EXPECT_NEAR(curve[0].pts[i].x, e, 1) << i;
      EXPECT_NEAR(curve[0].pts[i].y, py, 1) << i;
    }
    EXPECT_EQ(Act(f, "expect pEditWorkMin text 800"), "");
    EXPECT_EQ(Act(f, "expect pEditWorkMax text 1800"), "");
    // The crosshair: red, width 1, not-xor, over the mouse and held on
    // the curve; moving it erases the old lines.
    EXPECT_EQ(Act(f, "mousemove pImage 190 10"), "");
    EXPECT_EQ(Act(f, "mousemove pImage 210 10"), "");
    auto cross = OpsOf(c, vcl::TCanvasOp::Line, vcl::clRed);
    int crossLines = 0;
    for (const auto& op : cross)
      if (op.pen.Mode == vcl::pmNotXor) {
        ++crossLines;
        EXPECT_EQ(op.pen.Width, 1);
      }
    EXPECT_EQ(crossLines, 2);
    EXPECT_EQ(w->CrossX, 210);
    int cy = 0;
    double q = w->FlowAtPixel(210, false);
    ASSERT_TRUE(w->PixelOfPressure(static_cast<float>(1e-4) * q * q, &cy));
    EXPECT_EQ(w->CrossY, cy);
    EXPECT_EQ(Act(f, "svg pImage " + (fs::path(aeroDir) / "a.svg").string()),
              "");
    EXPECT_EQ(Act(f, "click pButtonCancel"), "");
  }});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor = "АИР71A2";
  EXPECT_FALSE(RunFan(&flow, &pressure, &motor, {Row("АИР71A2", 0.75f)}));
  EXPECT_EQ(script.shown, std::vector<std::string>{"FormPaint1"});
  std::string svg = ReadFile(aeroDir + "/a.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("path"), std::string::npos);
}

// Clicks in the working-point state: left of the band the pick is the band
// end at 800 m3/h, right of it the end at 1800; inside the band the pick
// keeps the mouse's own x, at any zoom.
TEST_F(WindowTest, ClicksFollowTheSystemCurve) {
  struct Pick {
    double flow, pressure;
  } left{}, right{}, inside{};
  int insideFrameX = 0;
  FormScript script({[&](hostdrv::FormAccess& f) {
    auto* w = Active<TFormPaint1>();
    ASSERT_NE(w, nullptr);
    auto pick = [&](int x, int y) {
      EXPECT_EQ(Act(f, "mousedown pImage " + std::to_string(x) + " " +
                           std::to_string(y)),
                "");
      return Pick{ControlNumber(w->pEditWorkInput),
                  ControlNumber(w->pEditPresInput)};
    };
    int x800 = 0;
    ASSERT_TRUE(w->PixelOfFlow(800, &x800));
    left = pick(5, 5);
    EXPECT_EQ(w->ControlX, w->FramePixel(x800));
    right = pick(249, 240);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Act(f, "click pButtonMoreScale"), "");
    EXPECT_FLOAT_EQ(w->Zoom, 2.0f);
    int x1000 = 0;
    ASSERT_TRUE(w->PixelOfFlow(1000, &x1000));
    int even = x1000 & ~1;
    inside = pick(even, 3);
    insideFrameX = w->ControlX;
    EXPECT_EQ(insideFrameX, even / 2);
    // The picked point is drawn in fuchsia.
    auto dots = OpsOf(w->pImage->Canvas, vcl::TCanvasOp::Line, vcl::clFuchsia);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor = "АИР71A2";
  ASSERT_TRUE(RunFan(&flow, &pressure, &motor, {Row("АИР71A2", 0.75f)}));
  // k = Pw / Qw^2 = 1e-4; the flow is read at the band end's pixel.
  TFormPaint1 probe(nullptr);
  ASSERT_TRUE(FindCharacteristicPicture(&probe, "charta.jpg", 23));
  int x800 = 0, x1800 = 0;
  ASSERT_TRUE(probe.PixelOfFlow(800, &x800));
  ASSERT_TRUE(probe.PixelOfFlow(1800, &x1800));
  int y800 = 0;
  ASSERT_TRUE(probe.PixelOfPressure(1e-4f * 800.0 * 800.0, &y800));
  EXPECT_EQ(left.flow, probe.FlowAtPixel(x800, false));
  EXPECT_NEAR(left.pressure, probe.PressureAtPixel(y800), 0.06);
  EXPECT_EQ(right.flow, probe.FlowAtPixel(x1800, false));
  EXPECT_EQ(inside.flow, probe.FlowAtPixel(insideFrameX, false));
  EXPECT_NEAR(inside.flow, 1000, 20);
  EXPECT_EQ(flow, static_cast<float>(inside.flow));
  EXPECT_NEAR(pressure, inside.pressure, 0.06);
}

// Zoom through the buttons, the zoom list and the wheel; the scroll bars
// show above 1.0 and are put once where the working point is centred.
TEST_F(WindowTest, ZoomStepsAndScrollBars) {
  FormScript script({[&](hostdrv::FormAccess& f) {
    auto* w = Active<TFormPaint1>();
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(w->PixelOfFlow(1000, &x));
    ASSERT_TRUE(w->PixelOfPressure(100, &y));
    struct Step {
      const char* action;
      const char* label;
      bool bars;
    } steps[] = {
        {"click pButtonLessScale", "1.0", false},
        {"click pButtonMoreScale", "1.2", true},
        {"click pButtonMoreScale", "1.4", true},
        {"click pButtonMoreScale", "1.6", true},
        {"click pButtonMoreScale", "1.8", true},
        {"click pButtonMoreScale", "2.0", true},
        {"click pButton1_1Scale", "1.0", false},
        {"wheel pImage 120", "1.2", true},
        {"wheel pImage -120", "1.0", false},
    };
    ASSERT_FALSE(w->pButtonLessScale->Enabled());
    for (const Step& s : steps) {
      SCOPED_TRACE(s.action);
      if (std::string(s.action).rfind("click pButtonLess", 0) == 0 &&
          !w->pButtonLessScale->Enabled()) {
        w->ZoomStep(-1);
      } else {
        EXPECT_EQ(Act(f, s.action), "");
      }
      EXPECT_EQ(w->pLabelScale3->Caption().str(), s.label);
      EXPECT_EQ(w->pScrollBarW->Showing(), s.bars);
      EXPECT_EQ(w->pScrollBarH->Showing(), s.bars);
    }
    for (int i = 0; i < 15; ++i) w->ZoomStep(1);
    EXPECT_EQ(w->pLabelScale3->Caption().str(), "3.0");
    EXPECT_FALSE(w->pButtonMoreScale->Enabled());
    EXPECT_EQ(Act(f, "click pButtonLessScale"), "");
    EXPECT_EQ(w->pLabelScale3->Caption().str(), "2.8");
    EXPECT_EQ(w->ZoomIndex, 1);
    // Restored once, at the first zoom: the working point's place.
    EXPECT_EQ(w->pScrollBarW->Position(), x * 100 / 250);
    EXPECT_EQ(w->pScrollBarH->Position(), y * 100 / 250);
    EXPECT_EQ(Act(f, "scroll pScrollBarW 0"), "");
    EXPECT_EQ(w->pImage->Left(), 0);
    EXPECT_EQ(Act(f, "scroll pScrollBarW 100"), "");
    EXPECT_EQ(w->pImage->Left(), -(w->DrawnWidth - 250));
    EXPECT_EQ(Act(f, "click pButtonCancel"), "");
  }});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor;
  RunFan(&flow, &pressure, &motor, {Row("АИР71A2", 0.75f)});
  EXPECT_EQ(script.shown.size(), 1u);
}

// The plain window: "Ограничить", typing into a calibration value, the
// band's percentages, a drawing fault, and no picture at all.
TEST_F(WindowTest, StatesBandAndFaults) {
  TFormPaint w(nullptr);
  ASSERT_TRUE(FindCharacteristicPicture(&w, "charta.jpg", 22));
  FormScript script({[&](hostdrv::FormAccess& f) {
    w.Qw = 1000;
    w.Pw = 0;
    EXPECT_EQ(Act(f, "click pButtonSetLimit"), "");
    EXPECT_EQ(w.State, TFormPaint::kStateFree);
    w.Pw = 100;
    EXPECT_EQ(Act(f, "click pButtonSetLimit"), "");
    EXPECT_EQ(w.State, TFormPaint::kStateSystemCurve);
    EXPECT_EQ(Act(f, "click pButtonSetLimit"), "");
    EXPECT_EQ(w.State, TFormPaint::kStateFree);
    // Min% out of its range: 556, and the value before comes back.
    w.FocusControl(w.pEditWorkMinPers);
    w.pEditWorkMinPers->SetText("-95");
    w.FocusControl(w.cmbScale);
    EXPECT_EQ(Shown("error", 556), 1);
    EXPECT_EQ(w.pEditWorkMinPers->Text().str(), "-20");
    EXPECT_FLOAT_EQ(w.MinPers, -0.2f);
    EXPECT_EQ(Act(f, "updown UpDown1 100"), "");
    EXPECT_FLOAT_EQ(w.MaxPers, 1.0f);
    // A drawing fault beeps and paints no picture.
    w.PictureWidth = 0;
    w.Repaint();
    EXPECT_EQ(Beeps("0"), 1);
    w.PictureWidth = 250;
    // Typing a calibration value uncalibrates and turns OK off.
    ASSERT_TRUE(w.Calibrated);
    EXPECT_EQ(Act(f, "key pEditZX1 5"), "");
    EXPECT_FALSE(w.Calibrated);
    EXPECT_FALSE(w.pButtonOk->Enabled());
    w.pEditZX1->SetText("100");
    EXPECT_EQ(Act(f, "click pButtonSetBase"), "");
    EXPECT_TRUE(w.Calibrated);
    EXPECT_EQ(w.State, TFormPaint::kStateFree);
    EXPECT_EQ(Act(f, "click pButtonCancel"), "");
  }});
  w.ShowModal();

  TFormPaint none(nullptr);
  EXPECT_FALSE(FindCharacteristicPicture(&none, "nothing.jpg", 22));
  none.MouseX = none.MouseY = 10;
  none.OnPictureClick(10, 10);
  none.Repaint();
  EXPECT_TRUE(none.pImage->Canvas->Ops().empty());
  EXPECT_EQ(none.State, TFormPaint::kStateIdle);
  EXPECT_FALSE(none.pButtonOk->Enabled());
}

// A second characteristic is calibrated from its own file.
TEST_F(WindowTest, SecondLoadCalibratesAfresh) {
  MakeChart("chartb",
            "200  5  2000  500  0  0  0  0  60  180  210  40  0  0  0  0  0\n");
  TFormPaint w(nullptr), fresh(nullptr);
  ASSERT_TRUE(FindCharacteristicPicture(&w, "charta.jpg", 22));
  ASSERT_TRUE(FindCharacteristicPicture(&w, "chartb.jpg", 22));
  ASSERT_TRUE(FindCharacteristicPicture(&fresh, "chartb.jpg", 22));
  EXPECT_EQ(w.BaseX, fresh.BaseX);
  EXPECT_EQ(w.OffsetY, fresh.OffsetY);
  EXPECT_EQ(w.FlowAtPixel(60, false), fresh.FlowAtPixel(60, false));
}

TEST_F(WindowTest, FilterValueKey) {
  TFormPaint w(nullptr);
  struct Case {
    char key;
    bool minus, point;
    const char* text;
    char want;
  } cases[] = {
      {'5', false, true, "", '5'},   {'a', true, true, "", 0},
      {',', false, true, "12", '.'}, {'.', false, true, "1.2", 0},
      {'.', false, false, "12", 0},  {'-', true, false, "", '-'},
      {'-', true, false, "-1", 0},   {'-', false, true, "", 0},
      {8, false, false, "12", 8},    {22, false, false, "", 22},
  };
  for (const Case& c : cases) {
    char key = c.key;
    w.FilterValueKey(key, c.minus, c.point, c.text);
    EXPECT_EQ(key, c.want) << c.key << " " << c.text;
  }
}

}  // namespace

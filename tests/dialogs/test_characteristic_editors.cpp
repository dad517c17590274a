// The digitising editors: points 1 to 4 picked on the picture, the values
// and regulator positions typed, the axes chosen, and the characteristic
// file saved when the editor closes with OK.
#include <gtest/gtest.h>

#include "chartfixture.h"
#include "editaeropoint4.h"

namespace {

class EditorTest : public ChartTest {
 protected:
  // Chart A without its file, in an editor that has loaded it.
  void SetUp() override {
    ChartTest::SetUp();
    fs::remove(Aer("charta"));
    editor = std::make_unique<TFormEditAeroPoint4>(nullptr);
    editor->PicturePath = Jpg("charta");
    ASSERT_TRUE(editor->LoadCharacteristic());
  }
  void TearDown() override {
    editor.reset();
    ChartTest::TearDown();
  }
  std::unique_ptr<TFormEditAeroPoint4> editor;
};

// The regulator positions of every sample (0 50 75) and the spec's own
// (-20 0 20) complete a log chart digitised points first: OK saves it.
TEST_F(EditorTest, LogChartWithPositionsIsSaved) {
  struct Case {
    const char* smin;
    const char* smid;
    const char* smax;
    const char* tail;
  } cases[] = {{"0", "50", "75", " 50 170 50 140 0 50 75"},
               {"-20", "0", "20", " 50 170 50 140 -20 0 20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    fs::remove(Aer("charta"));
    TFormEditAeroPoint4 w(nullptr);
    w.PicturePath = Jpg("charta");
    ASSERT_TRUE(w.LoadCharacteristic());
    std::vector<int> states;
    FormScript script({[&](hostdrv::FormAccess& f) {
      for (const char* line :
           {"click pButtonEnter", "set pEditZX1 100", "set pEditZY1 10",
            "set pEditZX2 1000", "set pEditZY2 100"})
        EXPECT_EQ(Act(f, line), "") << line;
      auto pick = [&](const char* at) {
        EXPECT_EQ(Act(f, std::string("mousedown pImage ") + at), "");
        states.push_back(w.State);
      };
      pick("50 200");
      pick("200 50");
      EXPECT_EQ(Act(f, "expect pEditSmin enabled 0"), "");
      pick("50 170");
      // From point 3 on, the regulator positions are typed.
      EXPECT_EQ(Act(f, std::string("set pEditSmin ") + c.smin), "");
      EXPECT_EQ(Act(f, std::string("set pEditSmid ") + c.smid), "");
      EXPECT_EQ(Act(f, std::string("set pEditSmax ") + c.smax), "");
      pick("50 140");
      EXPECT_EQ(Act(f, std::string("expect pEditSmin text ") + c.smin), "");
      EXPECT_EQ(Act(f, "expect pEditSmid enabled 1"), "");
      EXPECT_TRUE(w.Calibrated);
      EXPECT_TRUE(w.Modified);
      // Points 3 and 4 as red dots.
      auto red = OpsOf(w.pImage->Canvas, vcl::TCanvasOp::Line, vcl::clRed);
      ASSERT_EQ(red.size(), 2u);
      EXPECT_EQ(red[0].pts[1].x, 50);
      EXPECT_EQ(red[0].pts[1].y, 170);
      EXPECT_EQ(red[1].pts[1].y, 140);
      EXPECT_EQ(Act(f, "click pButtonOk"), "");
    }});
    w.ShowModal();
    EXPECT_EQ(states, (std::vector<int>{2, 3, 4, 6}));
    EXPECT_EQ(ReadFile(Aer("charta")),
              std::string("100  10  1000  100  0  0  0  0  50  200  200  50  "
                          "0  0  0  0  0") +
                  c.tail + "\n");
  }
}

// Linear axes: after point 2 the editor is done and never asks for points
// 3 and 4; the values typed afterwards and "Расчет значений" calibrate.
TEST_F(EditorTest, LinearAxesStopAfterPointTwo) {
  FormScript script({[&](hostdrv::FormAccess& f) {
    for (const char* line :
         {"check pRadioBtnLin 1", "click pButtonEnter",
          "mousedown pImage 20 230", "mousedown pImage 230 20"})
      EXPECT_EQ(Act(f, line), "") << line;
    EXPECT_EQ(editor->State, TFormPaint::kStateFree);
    EXPECT_TRUE(editor->Linear);
    for (const char* line :
         {"set pEditZX1 0", "set pEditZY1 0", "set pEditZX2 2000",
          "set pEditZY2 500", "expect pButtonSetBase enabled 1",
          "click pButtonSetBase"})
      EXPECT_EQ(Act(f, line), "") << line;
    EXPECT_TRUE(editor->Calibrated);
    EXPECT_EQ(editor->X3, -1);
    EXPECT_EQ(Act(f, "mousedown pImage 125 125"), "");
    EXPECT_EQ(editor->State, TFormPaint::kStateFree);
    EXPECT_EQ(editor->X3, -1);
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }});
  editor->ShowModal();
  // Saved with the regulator off.
  std::string line = ReadFile(Aer("charta"));
  EXPECT_EQ(line.substr(line.size() - 20), "1 -1 -1 -1 -1 0 0 0\n");
}

// The axis radios uncalibrate the window until "Расчет значений".
TEST_F(EditorTest, AxisRadiosUncalibrate) {
  WriteAer("charta", kChartALine);
  ASSERT_TRUE(editor->LoadCharacteristic());
  ASSERT_TRUE(editor->Calibrated);
  FormScript script({[&](hostdrv::FormAccess& f) {
    EXPECT_EQ(Act(f, "check pRadioBtnLin 1"), "");
    EXPECT_FALSE(editor->Calibrated);
    EXPECT_FALSE(editor->pButtonOk->Enabled());
    EXPECT_EQ(Act(f, "check pRadioBtnLog 1"), "");
    EXPECT_EQ(Act(f, "click pButtonSetBase"), "");
    EXPECT_TRUE(editor->Calibrated);
    EXPECT_TRUE(editor->pButtonOk->Enabled());
    EXPECT_EQ(Act(f, "click pButtonCancel"), "");
  }});
  editor->ShowModal();
}

// Files with positions 0 0 0 (regulator off) and -20 0 20 (on).
TEST_F(EditorTest, RegulatorFieldsFromTheFile) {
  struct Case {
    const char* tail;
    bool on;
    const char* smin;
    const char* smax;
  } cases[] = {{" 50 170 50 140 0 0 0", false, "0", "0"},
               {" 50 170 50 140 -20 0 20", true, "-20", "20"},
               {" -5 170 50 140 -20 0 20", true, "-20", "20"},
               {"", false, "0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    WriteAer("charta",
             std::string("100  10  1000  100  0  0  0  0  50  200  200  50  0"
                         "  0  0  0  0") +
                 c.tail + "\n");
    TFormEditAeroPoint4 w(nullptr);
    w.PicturePath = Jpg("charta");
    ASSERT_TRUE(w.LoadCharacteristic());
    EXPECT_TRUE(w.Calibrated);
    EXPECT_EQ(w.pEditSmin->Text().str(), c.smin);
    EXPECT_EQ(w.pEditSmax->Text().str(), c.smax);
    EXPECT_EQ(w.pEditSmid->Enabled(), c.on);
    EXPECT_EQ(w.pLabelSmid->Caption().str(),
              FormText(c.on ? "в точке 3 ( Среднее )" : "в точке 3").str());
    if (std::string(c.tail).find("-5") != std::string::npos) {
      EXPECT_EQ(w.X3, -1);
      EXPECT_FALSE(w.RegulatorOn);
    }
    if (!c.on) {
      std::string tail = w.ExtraText();
      EXPECT_EQ(tail.substr(tail.size() - 5), "0 0 0");
    }
  }
}

// Saving over an existing file asks first, with the texts of the string
// table.
TEST_F(EditorTest, OverwriteQuestionNamesTheFile) {
  WriteAer("charta", kChartALine);
  ASSERT_TRUE(editor->LoadCharacteristic());
  editor->Modified = true;
  hostdrv::ScriptItem no;
  no.kind = hostdrv::ScriptItem::Answer;
  no.text = "no";
  hostdrv::PushInput(no);
  EXPECT_FALSE(editor->SaveCharacteristic());
  const auto& q = hostdrv::Journal().back();
  EXPECT_EQ(q.kind, "question");
  EXPECT_EQ(q.caption, "Аэродинамические характеристики");
  EXPECT_EQ(q.text, Aer("charta") + " уже существует.\nЗаменить?");
  EXPECT_EQ(ReadFile(Aer("charta")), kChartALine);
}

}  // namespace

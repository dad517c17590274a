// The S-offset dialog driven as a person would: section and execution from
// table 20, the offset S typed or scrolled within the section's ranges, the
// length L that follows it, the measure box, and what comes back to the
// element.
#include <cstring>
#include <fstream>
#include <functional>

#include "dialogfixture.h"
#include "turnsrect.h"
#include "turnsrectd.h"

namespace {

// A change in any field fails the comparison, including fields the test does not name. Padding
// bytes count too, so it suits a record and its copy rather than two records built separately.
bool SameBytes(const ElementParams& a, const ElementParams& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// An S-offset record: section A x B, offset S, execution code.
ElementParams SOffset(double A, double B, double S, int16_t code = 1,
                      int16_t rotation = 0) {
  // The length is passed as 0, so a test that gives none lets the dialog choose it from the table.
  // The offset S travels in R and the execution code in variant.
  ElementParams p = RectRecord(A, B, 0, rotation);
  p.R = S;
  p.variant = code;
  return p;
}

// Width 400 of execution A x B: height 200 with the ranges [100, 200] and
// [300, 400], height 250 with [120, 180]; 400 x 200 in execution B x A too;
// a square 500 x 500; 600 x 300 with one wide range for long scrolls.
const char* kRangesTable =
    "; s h dR dR2 dL Isp Mk t m p\n"
    "a\t400\t200\t100\t200\t500\t0\t11\t0.7\t2.0\t100\n"
    "b\t400\t200\t300\t400\t700\t0\t12\t0.7\t3.0\t100\n"
    "c\t400\t200\t100\t200\t550\t0\t13\t0.7\t2.1\t100\n"
    "d\t400\t250\t120\t180\t600\t0\t14\t0.7\t2.5\t100\n"
    "e\t400\t200\t100\t200\t500\t1\t15\t0.7\t2.2\t100\n"
    "f\t500\t500\t50\t150\t300\t0\t16\t0.7\t1.5\t100\n"
    "g\t600\t300\t100\t20000\t900\t0\t17\t0.7\t9.0\t100\n";

class SOffsetDialog : public DialogTest {
 protected:
  // The base fixture comes first because the sample table is installed into what it sets up. The
  // journal is cleared last, so the error counts start after the installation.
  void SetUp() override {
    DialogTest::SetUp();
    InstallSamples({20});
    hostdrv::ClearJournal();
  }
  // The edited object is state of the host, not of the fixture. It is reset here so that a test
  // which ends early does not leave the next one in editing mode.
  void TearDown() override {
    hostdrv::SetEditedMacro(0);
    DialogTest::TearDown();
  }
  // Replaces the installed sample of table 20; tests that do not call this work on the sample's
  // rows.
  void WriteTable(const std::string& text) {
    cattables::WriteText(base, 20, text);
  }
  // Plays the lines into the dialog and returns whether it was confirmed. A test interested in the
  // flag for the other execution passes its own byte; otherwise a local one receives it.
  bool Run(ElementParams* record, int mode, std::vector<std::string> lines,
           uint8_t* other = nullptr) {
    uint8_t flag = 0xEE;
    return Answered({Lines(std::move(lines))}, [&] {
      return RunTurnSRectDialog(mode, record, other ? other : &flag);
    });
  }
  // Runs the dialog object itself, the step seeing it.
  bool RunWith(ElementParams* record,
               std::function<void(TTurnSRectDlg&, hostdrv::FormAccess&)> step,
               int mode = 1) {
    // The dialog is built here rather than by RunTurnSRectDialog, so the step can call its methods
    // and read its fields while it is open. The record is written back after a confirmed run, and
    // a cancelled one returns before that.
    TTurnSRectDlg dialog(vcl::Application, mode, record);
    // The script must exist before RunUntilValid, which does not return until the step has closed
    // the dialog with a button.
    FormScript script({[&](hostdrv::FormAccess& f) { step(dialog, f); }});
    if (!dialog.RunUntilValid()) return false;
    dialog.GetParams(record);
    return true;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == "error") texts.push_back(e.text);
    return texts;
  }
  // Hides the base method of the same name and fixes the table to 20, the one this dialog stores
  // its last choice under.
  ParamMac Defaults() { return DialogTest::Defaults(20); }
};

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------
TEST_F(SOffsetDialog, NewSOffsetTakesTheFirstRowAndStoresIt) {
  // A record with no section matches no row, so the dialog proposes the first entries itself. The
  // flag starts at 7 so that the 0 written for a missing other execution can be told from an
  // untouched byte.
  ElementParams rec;
  uint8_t other = 7;
  ASSERT_TRUE(
      Run(&rec, 1,
          {"expect pComboBoxS1 count 6", "expect pComboBoxS1 text 200",
           "expect pComboBoxH1 text 100", "expect pEditR text 50",
           "expect pComboBoxL count 1", "expect pComboBoxL text 300",
           "expect pSpeedButton0 down 1", "expect pSpeedButton1 enabled 0",
           "expect pCheckBoxNos visible 1", "expect pCheckBoxCut enabled 1",
           "expect pGrid cell:0:0 Расчетная масса, кг",
           "expect pGrid cell:0:1 0.79", "click pButtonOk"},
          &other));
  EXPECT_EQ(shown, std::vector<std::string>{"TurnSRectDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 100);
  // One section is chosen in the dialog, but it has to reach both ends of the element.
  EXPECT_DOUBLE_EQ(rec.end[1].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 100);
  EXPECT_DOUBLE_EQ(rec.R, 50);
  EXPECT_DOUBLE_EQ(rec.L, 300);
  EXPECT_EQ(rec.variant, kSOffsetAB);
  EXPECT_EQ(rec.inDuct, 0);
  EXPECT_FLOAT_EQ(rec.catMass, 0.79f);
  EXPECT_EQ(rec.massFromCat, 1);
  EXPECT_GT(rec.area, 0);
  EXPECT_EQ(other, 0);
  // The confirmed choice is also stored as the defaults of table 20, apart from the record.
  ParamMac d = Defaults();
  EXPECT_FLOAT_EQ(d.A1, 200);
  EXPECT_FLOAT_EQ(d.R, 50);
  EXPECT_FLOAT_EQ(d.L, 300);
  // The preview draws temporary groups in the model; none may remain once the dialog has closed.
  EXPECT_EQ(TemporaryGroups(), 0);
}

TEST_F(SOffsetDialog, SizesExecutionAndOtherExecutionFlag) {
  // 400 x 200 stands in both executions: the flag says so, and the other
  // button reads the rows of B x A.
  WriteTable(kRangesTable);
  // Offset 150 lies in the ranges of heights 200 and 250, hence two heights. Rows a and c both fit
  // 400 x 200, and the longer length, 550, is offered first.
  ElementParams rec = SOffset(400, 200, 150);
  uint8_t other = 0;
  // After the switch to B x A, row e gives width 400, and the square of row f is offered as well
  // although its row is marked 0, because its sides are equal. That makes two widths, with one
  // height for 400.
  ASSERT_TRUE(Run(&rec, 1,
                  {"expect pComboBoxH1 count 2", "expect pComboBoxL text 550",
                   "expect pSpeedButton1 enabled 1",
                   "expect pUpDown position 150", "click pSpeedButton1",
                   "expect pSpeedButton1 down 1", "expect pComboBoxS1 count 2",
                   "expect pComboBoxH1 count 1", "click pButtonOk"},
                  &other));
  EXPECT_EQ(rec.variant, kSOffsetBA);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 400);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 200);
  EXPECT_FLOAT_EQ(rec.catMass, 2.2f);
  // The flag reports that the section also exists in the execution not chosen, here A x B.
  EXPECT_EQ(other, 1);

  // A smaller side chosen narrows to its own ranges and lengths.
  rec = SOffset(400, 200, 150);
  // Offset 150 also lies within [120, 180], so choosing height 250 keeps it. Length and mass then
  // come from row d.
  ASSERT_TRUE(Run(&rec, 1,
                  {"select pComboBoxH1 250", "expect pEditR text 150",
                   "expect pComboBoxL text 600", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].B, 250);
  EXPECT_DOUBLE_EQ(rec.L, 600);
  EXPECT_FLOAT_EQ(rec.catMass, 2.5f);
}

TEST_F(SOffsetDialog, ExecutionCodeIsNormalisedOnOpening) {
  WriteTable(kRangesTable);
  struct Case {
    int16_t code;
    int16_t result;
    double mass;  // the row's mass tells the execution read
  } cases[] = {{180, kSOffsetAB, 2.1}, {50, kSOffsetAB, 2.1},
               {0, kSOffsetAB, 2.1},   {200, kSOffsetBA, 2.2},
               {181, kSOffsetBA, 2.2}, {1, kSOffsetAB, 2.1}};
  // Among these codes, those up to 180 open as A x B, while 181 and 200 open as B x A. The stored
  // code is then the normalised constant, not the one handed in. Mass 2.1 is row c, the first
  // length of A x B, and 2.2 is row e.
  for (const Case& c : cases) {
    ElementParams rec = SOffset(400, 200, 150, c.code);
    ASSERT_TRUE(Run(&rec, 1, {"click pButtonOk"})) << c.code;
    EXPECT_EQ(rec.variant, c.result) << c.code;
    EXPECT_FLOAT_EQ(rec.catMass, static_cast<float>(c.mass)) << c.code;
  }
}

TEST_F(SOffsetDialog, OffsetInNoRangeFallsBackToTheFirstHeight) {
  WriteTable(kRangesTable);
  // 400 x 250 holds only [120, 180]: an offset of 50 lies outside, so the
  // first height of width 400 (200) and its first row's offset (100) come.
  ElementParams rec = SOffset(400, 250, 50);
  // Offset 100 lies in the range of both rows a and c, so both lengths are offered, longest first,
  // and 550 is taken.
  ASSERT_TRUE(Run(&rec, 1,
                  {"expect pComboBoxH1 text 200", "expect pEditR text 100",
                   "expect pComboBoxL count 2", "expect pComboBoxL item:0 550",
                   "expect pComboBoxL item:1 500", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].B, 200);
  EXPECT_DOUBLE_EQ(rec.R, 100);
  EXPECT_DOUBLE_EQ(rec.L, 550);
  // The fallback on opening is silent; the range message belongs to an offset that the person
  // types.
  EXPECT_EQ(Errors().size(), 0u);
}

TEST_F(SOffsetDialog, TablesWithoutUsableRows) {
  // Missing table: nothing is chosen and the record keeps its values.
  Install("", 20);
  ElementParams rec = SOffset(400, 200, 150);
  rec.L = 777;
  ElementParams before = rec;
  // The record brings a section of its own, so the dialog can be confirmed with empty lists, and
  // the offset and length must come back unchanged.
  ASSERT_TRUE(Run(&rec, 1,
                  {"expect pComboBoxS1 count 0", "expect pComboBoxL count 0",
                   "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 400);
  EXPECT_DOUBLE_EQ(rec.R, before.R);
  EXPECT_DOUBLE_EQ(rec.L, 777);

  // Every length below 0.1: the passes end with empty lists, and an
  // element without a section of its own cannot be confirmed.
  WriteTable("x\t400\t200\t100\t200\t0\t0\t1\t0.7\t1\t1\n");
  // With neither a usable row nor sizes in the record there is no section at all. OK is disabled
  // and Cancel is the way out.
  rec = SOffset(0, 0, 0);
  EXPECT_FALSE(Run(&rec, 1,
                   {"expect pComboBoxS1 count 0", "expect pButtonOk enabled 0",
                    "click pButtonCancel"}));
  // This test does not clear the journal between its two runs, so the count of one is not tied to
  // either of them.
  EXPECT_EQ(CountJournal("error", 9142), 1);
}

// ---------------------------------------------------------------------------
// Offset edit and up-down
// ---------------------------------------------------------------------------
TEST_F(SOffsetDialog, TypedOffsetIsCheckedAgainstTheRanges) {
  WriteTable(kRangesTable);
  ElementParams rec = SOffset(400, 200, 150);
  // Setting the text alone does not check it; pressing the mouse on the length box does. 250 falls
  // in the gap between the ranges, so 150 returns with its length. 350 lies in [300, 400], which
  // leaves row b and its length 700.
  ASSERT_TRUE(Run(&rec, 1,
                  {"set pEditR 250", "mousedown pComboBoxL 0 0",
                   "expect pEditR text 150", "expect pComboBoxL text 550",
                   "set pEditR 350", "mousedown pComboBoxL 0 0",
                   "expect pComboBoxL count 1", "expect pComboBoxL text 700",
                   "expect pUpDown position 350", "click pButtonOk"}));
  // Rows a and c share the range 100 to 200, yet the message names it once. The range of height
  // 250 is absent because the ranges are those of the current section.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "Значение не входит в диапазон:\n100 ... 200\n300 ... 400\n");
  EXPECT_DOUBLE_EQ(rec.R, 350);
  EXPECT_DOUBLE_EQ(rec.L, 700);
  // The mark and mass are those of the 700 mm row, not of the first one.
  EXPECT_EQ(rec.mark, 12);
  EXPECT_FLOAT_EQ(rec.catMass, 3.0f);
}

TEST_F(SOffsetDialog, TypedFractionInsideARangeStays) {
  ElementParams rec = SOffset(200, 100, 50);
  ASSERT_TRUE(Run(&rec, 1,
                  {"set pEditR 230.4", "mousedown pComboBoxL 0 0",
                   "expect pComboBoxL text 450", "click pButtonOk"}));
  // The range check and the up-down work with whole numbers, but the typed fraction must survive
  // them: the record gets 230.4, not 230.
  EXPECT_DOUBLE_EQ(rec.R, 230.4);
  EXPECT_DOUBLE_EQ(rec.L, 450);
  EXPECT_TRUE(Errors().empty());
  EXPECT_FLOAT_EQ(Defaults().R, 230.4f);
}

TEST_F(SOffsetDialog, ScrollingJumpsOverGapsAndStopsAtTheBounds) {
  WriteTable(kRangesTable);
  ElementParams rec = SOffset(400, 200, 200);
  // The direction of the step decides which side of the gap is taken. From 200 up to 201 lands on
  // 300, and from 300 down to 299 lands on 200. The length follows each jump, 700 and then 550.
  ASSERT_TRUE(Run(&rec, 1,
                  {"expect pUpDown position 200", "updown pUpDown 201",
                   "expect pEditR text 300", "expect pComboBoxL text 700",
                   "updown pUpDown 299", "expect pEditR text 200",
                   "expect pComboBoxL text 550", "updown pUpDown 400",
                   "expect pEditR text 400", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.R, 400);
  EXPECT_DOUBLE_EQ(rec.L, 700);
  EXPECT_TRUE(Errors().empty());

  // Beyond the outer bounds a scroll stops on them; no message.
  rec = SOffset(400, 200, 200);
  // The last argument gives the direction, 1 up and -1 down, and a value beyond the bounds is
  // moved onto the nearest one: 405 becomes 400 and 20 becomes 100. With direction 0 the value 250
  // has no side to go to, so it is refused and left as it was.
  ASSERT_TRUE(RunWith(&rec, [](TTurnSRectDlg& d, hostdrv::FormAccess& f) {
    int v = 405;
    EXPECT_TRUE(d.CheckOffsetRange(&v, false, 1));
    EXPECT_EQ(v, 400);
    v = 20;
    EXPECT_TRUE(d.CheckOffsetRange(&v, false, -1));
    EXPECT_EQ(v, 100);
    v = 250;
    EXPECT_FALSE(d.CheckOffsetRange(&v, true, 0));
    EXPECT_EQ(v, 250);
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }));
  // The single message comes from the check of 250, which asks for a report with its second
  // argument; the two scroll checks pass false.
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(SOffsetDialog, HeldArrowSpeedsUpAndReleaseEndsTheScroll) {
  WriteTable(kRangesTable);
  ElementParams rec = SOffset(600, 300, 100);
  ASSERT_TRUE(RunWith(&rec, [](TTurnSRectDlg& d, hostdrv::FormAccess& f) {
    vcl::TUpDown* ud = d.pUpDown;
    EXPECT_EQ(ud->Max(), 20000);
    // The arrow held: the position moves, no mouse-up yet.
    auto stepUntil = [&](int distance) {
      // Distance is counted from 101, where the scroll starts. The loop runs until the distance
      // exceeds its argument, so stepUntil(9) stops at distance 10, still in steps of 1, and
      // stepUntil(10) goes on to 11, where the step becomes 5.
      while (ud->Position() - 101 <= distance) {
        ud->SetPosition(ud->Position() + ud->Increment());
        if (ud->Position() >= 20000) break;
      }
    };
    // The first move away from 100 starts the scroll and records its start, from which the later
    // speed is worked out.
    ud->SetPosition(101);
    EXPECT_EQ(d.ScrollStart, 101);
    EXPECT_EQ(ud->Increment(), 1);
    stepUntil(9);
    EXPECT_EQ(ud->Increment(), 1);
    stepUntil(10);
    EXPECT_EQ(ud->Increment(), 5);
    // From distance 11 in steps of 5 the position reaches distance 101, the first beyond 100, and
    // the step is then 10.
    stepUntil(100);
    EXPECT_EQ(ud->Increment(), 10);
    stepUntil(11000);
    EXPECT_EQ(ud->Increment(), 100);
    // The record's offset changes only at the release.
    EXPECT_DOUBLE_EQ(d.Params.R, 100);
    // The position is kept before the release, because the release is what copies it into the
    // record's offset. It also restores the step of 1 and sets the scroll start back to 0, so the
    // next scroll begins slowly.
    const int at = ud->Position();
    EXPECT_EQ(Act(f, "mouseup pUpDown 0 0"), "");
    EXPECT_EQ(ud->Increment(), 1);
    EXPECT_EQ(d.ScrollStart, 0);
    EXPECT_DOUBLE_EQ(d.Params.R, at);
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }));
  EXPECT_GT(rec.R, 11000);
  // Row g is the one row for 600 x 300, so the length stays 900 however far the offset moves.
  EXPECT_DOUBLE_EQ(rec.L, 900);
}

// ---------------------------------------------------------------------------
// Measure box, view boxes, modes
// ---------------------------------------------------------------------------
TEST_F(SOffsetDialog, MeasureBoxLocksRotationAndAxisAndReturnsInDuct) {
  ElementParams rec = SOffset(200, 100, 50);
  ASSERT_TRUE(Run(&rec, 1,
                  {"check pCheckBoxCut 1", "expect pCheckBoxRotor enabled 0",
                   "expect pCheckBoxNos enabled 0", "click pButtonOk"}));
  EXPECT_EQ(rec.inDuct, 1);
  // Set again so that the second run opens with a measured record whatever the first one returned.
  // The box must show the stored choice, and clearing it must release the rotation and axis boxes.
  rec.inDuct = 1;
  ASSERT_TRUE(Run(&rec, 1,
                  {"expect pCheckBoxCut checked 1", "check pCheckBoxCut 0",
                   "expect pCheckBoxRotor enabled 1",
                   "expect pCheckBoxNos enabled 1", "click pButtonOk"}));
  EXPECT_EQ(rec.inDuct, 0);
}

TEST_F(SOffsetDialog, MeasureBoxIsOffWhereNothingCanBeMeasured) {
  struct Case {
    const char* why;
    ElementParams rec;
    int mode;
    bool edited;
    uint8_t askNew;
    bool enabled;
  } cases[] = {
      {"plan offset", SOffset(200, 100, 50), 1, false, 0, true},
      {"vertical offset", SOffset(100, 200, 50, 1, 1), 1, false, 0, false},
      {"B x A turned back into plan", SOffset(200, 400, 50, 181, 1), 1, false,
       0, true},
      {"vertical axis", SOffset(200, 100, 50), 1, false, 0, false},
      {"placement locked", SOffset(200, 100, 50), 4, false, 0, false},
      {"view only", SOffset(200, 100, 50), 10, false, 0, false},
      {"editing", SOffset(200, 100, 50), 1, true, 0, false},
      {"editing with a new position", SOffset(200, 100, 50), 1, true, 1, true},
  };
  // SOffset has no argument for the binding, so it is set afterwards by index. Index 3 is the
  // vertical axis case; a case inserted above it would shift this.
  cases[3].rec.binding = 1;
  // An object of the drawing handed over for editing.
  const HostRef placed = HostDrawLine(0, 0, 10, 10, 1);
  // Each case starts with the measure choice set, so a disabled box has to be cleared by the
  // dialog as well. The edited object and askNewPosition are set anew on each pass, because they
  // are global and would carry over from the case before.
  for (Case& c : cases) {
    c.rec.inDuct = 1;
    hostdrv::SetEditedMacro(c.edited ? placed : 0);
    GlobalVent->LibConfig().askNewPosition = c.askNew;
    SCOPED_TRACE(c.why);
    ElementParams rec = c.rec;
    std::string want = c.enabled ? "1" : "0";
    // The script ends with Cancel, so the result of the run says nothing and is ignored; the
    // checks are the expect lines.
    Run(&rec, c.mode,
        {"expect pCheckBoxCut enabled " + want,
         "expect pCheckBoxCut checked " + want, "click pButtonCancel"});
  }
  hostdrv::SetEditedMacro(0);
}

TEST_F(SOffsetDialog, AxisBoxClearsTheSideAndTheMeasureBox) {
  ElementParams rec = SOffset(200, 100, 50);
  rec.side = 1;
  // Choosing the axis clears the side at once and locks the side and measure boxes. Clearing the
  // axis box unlocks them again. The last step chooses the axis once more, so the record must come
  // back with binding 1 and side 0.
  ASSERT_TRUE(
      Run(&rec, 1,
          {"expect pCheckBoxTurn checked 1", "check pCheckBoxNos 1",
           "expect pCheckBoxTurn enabled 0", "expect pCheckBoxTurn checked 0",
           "expect pCheckBoxCut enabled 0", "check pCheckBoxNos 0",
           "expect pCheckBoxTurn enabled 1", "expect pCheckBoxCut enabled 1",
           "check pCheckBoxNos 1", "click pButtonOk"}));
  EXPECT_EQ(rec.binding, 1);
  EXPECT_EQ(rec.side, 0);
}

TEST_F(SOffsetDialog, RotationTurnsTheSectionAndKeepsTheChoice) {
  ElementParams rec = SOffset(400, 200, 150);
  // The boxes keep the order of the table, 400 and 200, even when turned; the swap is made in the
  // record, which gets A 200 and B 400 at both ends. Turning also puts the offset in the vertical
  // plane, so the measure box is locked.
  ASSERT_TRUE(Run(&rec, 1,
                  {"check pCheckBoxRotor 1", "expect pCheckBoxCut enabled 0",
                   "select pComboBoxH1 200", "expect pComboBoxS1 text 400",
                   "click pButtonOk"}));
  EXPECT_EQ(rec.rotation, 1);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 400);
}

TEST_F(SOffsetDialog, LockedSizesInMode4AndCancelKeepsTheRecord) {
  ElementParams rec = SOffset(400, 200, 150);
  ElementParams before = rec;
  uint8_t other = 9;
  // Mode 4 locks the sizes, the length and the up-down. After Cancel neither the record nor the
  // flag may be written, which is why the flag starts at 9, a value the dialog does not give.
  EXPECT_FALSE(
      Run(&rec, 4,
          {"expect pComboBoxS1 enabled 0", "expect pComboBoxH1 enabled 0",
           "expect pComboBoxL enabled 0", "expect pUpDown enabled 0",
           "click pButtonCancel"},
          &other));
  EXPECT_TRUE(SameBytes(rec, before));
  EXPECT_EQ(other, 9);
}

// ---------------------------------------------------------------------------
// The element
// ---------------------------------------------------------------------------
TEST_F(SOffsetDialog, ElementTakesTheMeasureChoiceAsItsMode) {
  CTurnSRect element;
  element.Params() = SOffset(400, 200, 150);
  // The step picks 450 of the two lengths offered and ticks the measure box, so the checks below
  // can tell a person's choice from the values proposed on opening.
  FormScript script(
      {Lines({"expect pComboBoxL count 2", "select pComboBoxL 450",
              "check pCheckBoxCut 1", "click pButtonOk"})});
  ASSERT_TRUE(element.RunParamsDialog(1));
  // The dialog hands the measure choice back in inDuct. The element moves it into MeasureMode and
  // keeps 0 in its own record, so the choice steers the placement without staying among the
  // parameters.
  EXPECT_EQ(element.MeasureMode, 1);
  EXPECT_EQ(element.Params().inDuct, 0);
  EXPECT_EQ(element.OtherExecution, 1);
  EXPECT_DOUBLE_EQ(element.Params().L, 450);
  EXPECT_DOUBLE_EQ(element.Params().R, 150);
}

}  // namespace

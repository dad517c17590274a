// The rectangular tee dialog driven as a person would: sizes and execution
// from the tee table, the anchor, the axis, and the record handed back.
#include <cstring>
#include <fstream>

#include "dialogfixture.h"
#include "threerect.h"
#include "threerectd.h"

namespace {

using Step = FormScript::Step;

// Each test starts from the fixture table tees.l03 installed as type 3; tests that need other rows
// replace it. Unlike the round tee, the mode is passed by value, so only the record carries a
// result back.
class RectTeeDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Install(fs::path(DIALOG_FIXTURES) / "tees.l03", 3);
  }
  void TearDown() override {
    // The edited macro is host state that outlives a test body. Clearing it here keeps the mode 10
    // test from changing how a later test's dialog behaves, even when that test stops at a failed
    // assertion.
    hostdrv::SetEditedMacro(0);
    DialogTest::TearDown();
  }
  bool Run(ElementParams* record, int mode, std::vector<Step> steps) {
    return Answered(std::move(steps),
                    [&] { return RunThreeRectDialog(mode, record); });
  }
  // A tee 500 x 300 with branch 250 in execution `code`, end 2 as the tee
  // itself places it.
  static ElementParams Tee(int16_t code, int16_t bindPoint = 1) {
    ElementParams p = RectRecord(500, 300, 0);
    p.variant = code;
    p.bindPoint = bindPoint;
    CThreeRect tee;
    // The execution code and anchor are stored first, so SetEnd2Size is handed a record that is
    // complete except for end 2.
    tee.SetEnd2Size(250, &p);
    return p;
  }
};

// The blank record opens on 500 x 300 with branch 250 and R 100. Choosing branch 400 switches to
// another row of the same main size, so R becomes 110 while 500 x 300 stays.
TEST_F(RectTeeDialog, NewTeeTakesFirstRowAndTheChosenBranchBecomesTheDefault) {
  ElementParams rec;
  ASSERT_TRUE(
      Run(&rec, 1,
          {Lines({"expect pComboBoxS1 text 500",
                  "expect pComboBoxS1 count 2",  // 600 holds for both
                  "expect pComboBoxH1 text 300", "expect pComboBoxS2 text 250",
                  "expect pComboBoxS2 count 2", "expect pSpeedButton0 down 1",
                  "expect pGrid cell:0:1 100", "select pComboBoxS2 400",
                  "expect pGrid cell:0:1 110", "click pButtonOk"})}));
  EXPECT_EQ(shown, std::vector<std::string>{"ThreeRectDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 500);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 300);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 300);
  EXPECT_DOUBLE_EQ(rec.R, 110);
  EXPECT_EQ(rec.variant, 0);
  EXPECT_EQ(rec.bindPoint, 1);
  EXPECT_FLOAT_EQ(rec.catMass, 7.69f);
  ParamMac m{};
  // Both the main side and the branch side are kept as defaults, under number 2 although the table
  // is type 3. The zeroed m makes a call that fills nothing fail.
  GlobalVent->GetTypeDefaults(2, &m);
  EXPECT_FLOAT_EQ(m.A1, 500);
  EXPECT_FLOAT_EQ(m.A2, 400);
  // No temporary group may be left in the drawing once the dialog has closed.
  EXPECT_EQ(TemporaryGroups(), 0);
}

// End 2 leaves with the branch side shown, placed for the axis chosen.
TEST_F(RectTeeDialog, EndTwoCarriesTheBranchSideForTheAxis) {
  // The same 250 branch on a 300 high run is stored as 250 x 300 with the axis box clear and as
  // 300 x 250 with it set. Only end 2 swaps its sides; end 1 keeps 500 in A.
  struct Case {
    const char* axis;
    double a2, b2;
    int16_t binding;
  } cases[] = {{"check pCheckBoxNos 0", 250, 300, 0},
               {"check pCheckBoxNos 1", 300, 250, 1}};
  for (const Case& c : cases) {
    ElementParams rec = Tee(0);
    ASSERT_TRUE(Run(&rec, 1, {Lines({c.axis, "click pButtonOk"})})) << c.axis;
    EXPECT_DOUBLE_EQ(rec.end[1].A, c.a2) << c.axis;
    EXPECT_DOUBLE_EQ(rec.end[1].B, c.b2) << c.axis;
    EXPECT_EQ(rec.binding, c.binding) << c.axis;
    EXPECT_DOUBLE_EQ(rec.end[0].A, 500) << c.axis;
  }
}

// Switching the execution narrows the lists to its own rows: three main sides and a single branch
// remain, and R becomes 120. The second click proves that the button is not a toggle, since the
// pressed state and its row survive it.
TEST_F(RectTeeDialog, ExecutionButtonRereadsTheRowsOfThatExecution) {
  ElementParams rec = Tee(0);
  ASSERT_TRUE(
      Run(&rec, 1,
          {Lines({"click pSpeedButton1", "expect pSpeedButton1 down 1",
                  "expect pComboBoxS1 count 3",  // 600, 500, 400
                  "expect pComboBoxS2 count 1", "expect pGrid cell:0:1 120",
                  // Pressing the button that is down changes nothing.
                  "click pSpeedButton1", "expect pGrid cell:0:1 120",
                  "click pButtonOk"})}));
  EXPECT_EQ(rec.variant, 1);
  EXPECT_DOUBLE_EQ(rec.R, 120);
  EXPECT_FLOAT_EQ(rec.catMass, 6.10f);
  // Execution BxA keeps the branch in side B of end 2.
  EXPECT_DOUBLE_EQ(rec.end[1].A, 500);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 250);
}

// A code from a row for both executions has 2 as its tens digit and the execution as its units
// digit. The plain 2 is read as 20, and the click on BxA changes only the units, giving 21. R
// stays 130 because the same row serves both executions.
TEST_F(RectTeeDialog, CodeFromBothRowsKeepsItsKindWhenTheExecutionChanges) {
  ElementParams rec = RectRecord(600, 400, 0);
  rec.variant = 2;  // stored by a row for both executions: read as 20
  CThreeRect tee;
  tee.SetEnd2Size(300, &rec);
  ASSERT_TRUE(
      Run(&rec, 1,
          {Lines({"expect pSpeedButton0 down 1", "expect pGrid cell:0:1 130",
                  "click pSpeedButton1", "click pButtonOk"})}));
  EXPECT_EQ(rec.variant, 21);
  EXPECT_DOUBLE_EQ(rec.R, 130);
}

TEST_F(RectTeeDialog, TableWithoutBxARowsLocksTheBxAButton) {
  // The fourth number of a row is R and the fifth the execution code. T4 has code 2, for both
  // executions, yet it is not enough to open the BxA button: that takes a row of code 1.
  Table(3, {"T1\t500\t300\t250\t100\t0\t1\t0.7\t6\t1",
            "T4\t600\t400\t300\t130\t2\t1\t0.7\t8\t1"});
  ElementParams rec = Tee(0);
  EXPECT_TRUE(
      Run(&rec, 1,
          {Lines({"expect pSpeedButton1 enabled 0",
                  "expect pSpeedButton0 enabled 1", "click pButtonOk"})}));
}

// No row of the execution fits: the first row of that execution gives the
// sizes, and a row for both executions keeps the execution BxA.
TEST_F(RectTeeDialog, UnfittedSizesRetryWithTheFirstRowOfTheExecution) {
  Table(3, {"T1\t500\t300\t250\t100\t0\t1\t0.7\t6\t1",
            "T4\t600\t400\t300\t130\t2\t1\t0.7\t8\t1"});
  // 800 x 500 with branch 450 is in neither row. Code 21 means execution BxA, so T1 with code 0 is
  // passed over and T4 supplies 600 x 400, branch 300 and R 130. Falling back to the first row of
  // the whole table would show 500 instead.
  ElementParams rec = RectRecord(800, 500, 0);
  rec.variant = 21;
  CThreeRect tee;
  tee.SetEnd2Size(450, &rec);
  ASSERT_TRUE(
      Run(&rec, 1,
          {Lines({"expect pComboBoxS1 text 600", "expect pComboBoxS2 text 300",
                  "expect pSpeedButton1 down 1", "click pButtonOk"})}));
  EXPECT_EQ(rec.variant, 21);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 600);
  EXPECT_DOUBLE_EQ(rec.R, 130);
}

// Anchored at the branch without breaking a duct the branch side is chosen
// first; in execution BxA the S box follows it, then the H box.
TEST_F(RectTeeDialog, AnchoredAtTheBranchTheBranchSideIsChosenFirst) {
  // Branch 250 in execution BxA leaves main sides 600 and 500. Moving from 500 to 600 must refill
  // the H box as well, because 300 gives way to 400 there, and the row then gives R 150.
  ElementParams rec = Tee(1, 2);
  ASSERT_TRUE(
      Run(&rec, 1,
          {Lines({"expect pComboBoxS2 count 3",  // 300, 250, 200
                  "expect pComboBoxS2 text 250",
                  "expect pComboBoxS1 count 2",  // 600, 500
                  "expect pComboBoxS1 text 500", "expect pComboBoxH1 count 1",
                  "select pComboBoxS1 600", "expect pComboBoxH1 text 400",
                  "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 600);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 400);
  EXPECT_DOUBLE_EQ(rec.R, 150);
  EXPECT_EQ(rec.variant, 1);
  EXPECT_EQ(rec.bindPoint, 2);
}

TEST_F(RectTeeDialog, RecordWithoutRectangularBranchTakesTheFirstRow) {
  ElementParams rec = RectRecord(800, 500, 0);
  // B = 0 makes end 2 round, so the record holds no branch side to look up. The dialog then starts
  // as for a new tee: 800 x 500 and execution 1 are both dropped for 500 x 300, branch 250,
  // execution 0.
  rec.end[1].A = 200;
  rec.end[1].B = 0;
  rec.variant = 1;
  ASSERT_TRUE(
      Run(&rec, 1,
          {Lines({"expect pComboBoxS1 text 500", "expect pComboBoxH1 text 300",
                  "expect pComboBoxS2 text 250", "expect pSpeedButton0 down 1",
                  "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 500);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 250);
  EXPECT_DOUBLE_EQ(rec.R, 100);
  EXPECT_EQ(rec.variant, 0);
}

TEST_F(RectTeeDialog, ModesLockWhatTheCallerFixed) {
  ElementParams rec = Tee(0);
  // Mode 4: the main run is fixed, the branch stays open.
  EXPECT_TRUE(Run(
      &rec, 4,
      {Lines({"expect pComboBoxS1 enabled 0", "expect pComboBoxH1 enabled 0",
              "expect pComboBoxS2 enabled 1",
              "expect pRadioButtonPoint3 enabled 0", "click pButtonOk"})}));
  // Mode 10 while the placed tee is edited: nothing but Cancel and Help.
  hostdrv::SetEditedMacro(HostDrawCircle(0, 0, 10, 1));
  // Mode 10 is tested here together with an edited macro, so the handle must be real before the
  // dialog opens; with 0 the test would cover a different situation.
  ASSERT_NE(HostEditedMacro(), 0);
  // The copy is taken after the mode 4 run, which ended with OK and may have written to the
  // record. Only the cancelled run is being compared.
  ElementParams before = rec;
  EXPECT_FALSE(Run(
      &rec, 10,
      {Lines({"expect pComboBoxS2 enabled 0", "expect pSpeedButton1 enabled 0",
              "expect pCheckBoxTurn enabled 0", "expect pCheckBoxNos enabled 0",
              "expect pButtonOk enabled 0", "expect pComboBoxS1 text 500",
              "click pButtonCancel"})}));
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

// With no rows the lists are empty, but OK must still work and hand back the sizes the record came
// with, not zeros read from empty boxes.
TEST_F(RectTeeDialog, MissingTableKeepsTheRecord) {
  Install("", 3);
  ElementParams rec = Tee(0);
  ASSERT_TRUE(Run(&rec, 1,
                  {Lines({"expect pComboBoxS1 count 0",
                          "expect pComboBoxS2 count 0", "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 500);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 300);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 250);
}

// VariantMatches also writes to the record: a stored 2 becomes 20 whether or not the answer is
// true, so asking for kind 1 gives false and still leaves 20. Kind 2, a row for both executions,
// matches code 0 as well.
TEST(RectTeeExecution, CodeWords) {
  struct Case {
    int16_t code, kind;
    bool matches;
    int16_t codeAfter;
  } matches[] = {{0, 0, true, 0},   {0, 1, false, 0},   {0, 2, true, 0},
                 {1, 1, true, 1},   {1, 0, false, 1},   {20, 0, true, 20},
                 {21, 1, true, 21}, {21, 0, false, 21}, {2, 1, false, 20},
                 {2, 0, true, 20}};
  // Each case builds its own record because the call may rewrite the code, which would spoil the
  // next case.
  for (const Case& c : matches) {
    ElementParams r = RectRecord(500, 300, 0);
    r.variant = c.code;
    EXPECT_EQ(VariantMatches(&r, c.kind), c.matches) << c.code << " " << c.kind;
    EXPECT_EQ(r.variant, c.codeAfter) << c.code << " " << c.kind;
  }
  // A code of 20 or 21 keeps its tens digit and takes the new execution as its units, so 20
  // becomes 21. Other codes are replaced by the bare execution: 7 with execution 1 becomes 1.
  struct Set {
    int16_t code, execution, after;
  } sets[] = {{20, 1, 21}, {21, 0, 20}, {20, 0, 20}, {0, 1, 1},
              {1, 0, 0},   {7, 1, 1},   {21, 1, 21}};
  for (const Set& s : sets) {
    ElementParams r = RectRecord(500, 300, 0);
    r.variant = s.code;
    // The new code is both returned and stored, and the two must agree.
    EXPECT_EQ(SetRectVariant(&r, s.execution), s.after) << s.code;
    EXPECT_EQ(r.variant, s.after) << s.code;
  }
}

}  // namespace

// The elbow dialogs answered as a person would: sizes, executions and bend
// radius from the catalogue, and what comes back to the elbow.
#include <fstream>
#include <string>
#include <vector>

#include "dialogdriver.h"
#include "drawingfixture.h"
#include "globalvent.h"
#include "mainvent.h"
#include "textbuf.h"
#include "turncir.h"
#include "turndlg.h"
#include "turnrect.h"

namespace {

// Checks the elbow dialogs by running each one against a small catalogue and a prepared element
// record. A test fills a table, builds a record and hands both the record and a list of script
// lines to a run helper. The script states what the controls must show and which ones are clicked,
// and the helper returns the dialog's own result. Assertions then read the record, the execution
// flag and the names of the dialogs shown. The last test goes through the elbow classes instead,
// so the same path is covered from the element's side.
class ElbowDialogs : public DrawingTest {
 protected:
  // Both ends get the same section, and R is left at its default, so a radius found after OK must
  // have come from the catalogue. Round elbows pass B as 0.
  static ElementParams Record(double A, double B, int code) {
    ElementParams p;
    p.variant = static_cast<int16_t>(code);
    p.end[0].A = p.end[1].A = A;
    p.end[0].B = p.end[1].B = B;
    p.bindPoint = 1;
    return p;
  }
  // The script has to exist before the dialog opens, since the dialog is answered from it. `other`
  // is passed straight through: the tests preset it and read back what the dialog wrote.
  bool RunRect(ElementParams* r, char* other, std::vector<std::string> lines) {
    FormScript script({Lines(std::move(lines))});
    bool ok = RunTurnRectDialog(1, r, other);
    shown = script.shown;
    return ok;
  }
  bool RunCir(ElementParams* r, std::vector<std::string> lines) {
    FormScript script({Lines(std::move(lines))});
    bool ok = RunTurnCirDialog(1, r);
    shown = script.shown;
    return ok;
  }
  // Names of the dialogs from the latest run, copied out because the script object ends with the
  // helper; the next run overwrites them.
  std::vector<std::string> shown;
};

// After the name come A, B, bend radius, execution and mark. Execution 0 ends up as variant 90 and
// 1 as variant 270. Row order matters: the second row is the first with a radius, so a new elbow
// starts on 500 × 300, radius 120, execution 1. The third row repeats that size with execution 0
// and radius 150, which lets tests switch between the two.
const std::vector<std::string> kRect90 = {
    "x\t600\t300\t0\t0\t1\t0.7\t1\t1",  // no bend radius: not used
    "x\t500\t300\t120\t1\t8\t0.8\t4.5\t90",
    "x\t500\t300\t150\t0\t7\t0.7\t5.5\t100",
    "x\t500\t500\t250\t0\t9\t0.7\t6\t80", "x\t400\t200\t100\t1\t5\t0.7\t2\t70"};

// With a 0 × 0 record there is no size to look up, so the row decides everything: the record goes
// in with variant 90 and comes out with 270, because the chosen row has execution 1.
TEST_F(ElbowDialogs, NewElbowTakesTheFirstUsableRowAndItsExecution) {
  Table(2, kRect90);
  ElementParams r = Record(0, 0, 90);
  char other = 0;
  ASSERT_TRUE(
      RunRect(&r, &other,
              {"expect pComboBoxS1 text 500", "expect pComboBoxH1 text 300",
               "expect pSpeedButton1 down 1", "expect pSpeedButton0 enabled 1",
               "expect pGrid cell:0:1 120", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"TurnRectDlg"});
  EXPECT_EQ(r.variant, 270);
  EXPECT_EQ(r.end[0].A, 500);
  EXPECT_EQ(r.end[0].B, 300);
  EXPECT_EQ(r.R, 120);
  EXPECT_EQ(r.mark, 8);
  EXPECT_EQ(other, 1) << "300 also stands in a row of A×B";
}

// Size alone cannot pick the row here, as 500 × 300 is listed twice. Variant 90 selects radius
// 150; button 1 moves to radius 120, and OK then stores 270.
TEST_F(ElbowDialogs, ExecutionButtonsSwitchTheRow) {
  Table(2, kRect90);
  ElementParams r = Record(500, 300, 90);
  char other = 0;
  ASSERT_TRUE(RunRect(
      &r, &other,
      {"expect pSpeedButton0 down 1", "expect pGrid cell:0:1 150",
       "click pSpeedButton1", "expect pGrid cell:0:1 120", "click pButtonOk"}));
  EXPECT_EQ(r.variant, 270);
  EXPECT_EQ(r.R, 120);
}

TEST_F(ElbowDialogs, OnlyTheOtherExecutionListsTheSize) {
  // 400 × 200 is made as B×A only: the record's A×B finds no row, the
  // second pass runs with B×A and keeps the size.
  Table(2, {"x\t400\t200\t100\t1\t5\t0.7\t2\t70",
            "x\t600\t300\t150\t1\t5\t0.7\t2\t70"});
  ElementParams r = Record(400, 200, 90);
  // Preset to 1 so that the final 0 proves the dialog cleared the flag, rather than leaving it
  // untouched.
  char other = 1;
  ASSERT_TRUE(
      RunRect(&r, &other,
              {"expect pSpeedButton1 down 1", "expect pSpeedButton0 enabled 0",
               "expect pComboBoxS1 text 400", "click pButtonOk"}));
  EXPECT_EQ(r.variant, 270);
  EXPECT_EQ(r.end[0].A, 400);
  EXPECT_EQ(r.R, 100);
  EXPECT_EQ(other, 0);
}

// A square section is the same either way round, so the single 500 × 500 row, stored with
// execution 0, must also leave button 1 enabled and report the other execution as available.
TEST_F(ElbowDialogs, SquareRowsServeBothExecutions) {
  Table(2, kRect90);
  ElementParams r = Record(500, 500, 90);
  char other = 0;
  ASSERT_TRUE(RunRect(&r, &other,
                      {"expect pSpeedButton1 enabled 1", "click pButtonOk"}));
  EXPECT_EQ(r.R, 250);
  EXPECT_EQ(other, 1);
}

// A table without a usable row ends the selection with empty boxes and
// leaves nothing to hand back: OK stays disabled, the record unchanged.
TEST_F(ElbowDialogs, TableWithoutUsableRowsDisablesOk) {
  Table(13, {"x\t500\t300\t0\t0\t1\t0.7\t1\t1"});
  ElementParams r = Record(500, 300, 45);
  // A value found in neither table, so any write to the radius would show.
  r.R = 55;
  char other = 0;
  EXPECT_FALSE(RunRect(&r, &other,
                       {"expect pComboBoxS1 count 0",
                        "expect pButtonOk enabled 0", "click pButtonCancel"}));
  EXPECT_EQ(shown, std::vector<std::string>{"TurnRectDlg"});
  const double R = r.R;
  EXPECT_DOUBLE_EQ(R, 55);
  // The round elbow likewise.
  Table(7, {"x\t200\t0\t90\t1\t0.5\t1\t1"});
  ElementParams c = Record(200, 0, 90);
  EXPECT_FALSE(
      RunCir(&c, {"expect pComboBoxS1 count 0", "expect pButtonOk enabled 0",
                  "click pButtonCancel"}));
  // A usable row keeps OK enabled.
  Table(7, {"x\t200\t300\t90\t1\t0.5\t1\t1"});
  c = Record(200, 0, 90);
  ASSERT_TRUE(RunCir(&c, {"expect pButtonOk enabled 1", "click pButtonOk"}));
  const double Rc = c.R;
  EXPECT_DOUBLE_EQ(Rc, 200);
}

// Binding moves from end two to end one, and the angle has to follow the 90° bend: 30 + 90 = 120.
// Changing the bind point without the angle would turn the elbow in plan.
TEST_F(ElbowDialogs, OkRebindsAnElbowInPlanToEndOne) {
  Table(2, kRect90);
  ElementParams r = Record(500, 300, 90);
  r.bindPoint = 2;
  r.angle = 30;
  char other = 0;
  ASSERT_TRUE(RunRect(&r, &other, {"click pButtonOk"}));
  EXPECT_EQ(r.bindPoint, 1);
  EXPECT_EQ(r.side, 1);
  EXPECT_NEAR(r.angle, 120, 1e-9);
}

TEST_F(ElbowDialogs, CancelLeavesRecordAndFlag) {
  Table(2, kRect90);
  ElementParams r = Record(500, 300, 90);
  // 7 is neither of the flag's normal results, 0 and 1, so even a write of the default would be
  // noticed. The click on button 1 makes sure there is a changed selection to discard.
  char other = 7;
  EXPECT_FALSE(
      RunRect(&r, &other, {"click pSpeedButton1", "click pButtonCancel"}));
  EXPECT_EQ(r.variant, 90);
  EXPECT_EQ(r.R, 0);
  EXPECT_EQ(other, 7);
}

// The radius handed back is the table's third field less half the diameter: 300 − 200 / 2 = 200
// for the first choice, and 160 − 160 / 2 = 80 once 160 is selected. The grid shows the reduced
// value too, not the 300 of the row.
TEST_F(ElbowDialogs, RoundElbowTakesTheInnerRadiusOfItsRow) {
  Table(7,
        {"x\t160\t160\t90\t3\t0.5\t1\t10", "x\t200\t300\t90\t4\t0.5\t1.5\t10"});
  ElementParams r = Record(200, 0, 90);
  ASSERT_TRUE(RunCir(
      &r, {"expect pComboBoxS1 text 200", "expect pComboBoxIsp enabled 0",
           "expect pGrid cell:0:1 200", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"TurnCirDlg"});
  EXPECT_EQ(r.R, 200);
  EXPECT_EQ(r.mark, 4);
  // Another diameter chosen in the box.
  ElementParams s = Record(200, 0, 90);
  ASSERT_TRUE(RunCir(&s, {"select pComboBoxS1 160", "click pButtonOk"}));
  EXPECT_EQ(s.end[0].A, 160);
  EXPECT_EQ(s.R, 80);
}

TEST_F(ElbowDialogs, ElbowRunsItsDialogAndKeepsTheExecutionFlag) {
  Table(2, kRect90);
  CTurn90Rect e;
  e.Params() = Record(500, 300, 90);
  FormScript script({Lines({"click pButtonOk"})});
  ASSERT_TRUE(e.RunParamsDialog(1));
  // True because 500 × 300 is listed in both executions; the element must keep the flag after its
  // dialog has closed.
  EXPECT_TRUE(e.OtherExecutionAvailable());
  EXPECT_EQ(e.Params().R, 150);
  // No table: the dialog still opens and changes nothing of the section.
  CTurn45Cir c;
  c.Params() = Record(250, 0, 45);
  FormScript again({Lines({"click pButtonOk"})});
  ASSERT_TRUE(c.RunParamsDialog(1));
  EXPECT_EQ(c.Params().end[0].A, 250);
  EXPECT_EQ(c.Params().R, 0);
}

}  // namespace

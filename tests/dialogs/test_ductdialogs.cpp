// The straight-duct dialogs driven as a person would: sizes from the
// catalogue, material and thickness from the materials file, length and
// air flow, OK / Cancel / "Измерить", and what comes back to the element.
#include <cmath>
#include <cstring>

#include "basedlg.h"
#include "concird.h"
#include "conrectd.h"
#include "constduct.h"
#include "dialogfixture.h"

namespace {

using Step = FormScript::Step;

// Compares every byte of the two objects, padding and text after a terminator included, so a
// change in a field nobody thought to list still shows. It is meant for a record and the copy
// taken of it just before the dialog ran.
bool SameBytes(const ElementParams& a, const ElementParams& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs either duct dialog against a script, one Step for each form expected to open. The script
// does the checks on the open form, and the tests then check the record, the mode and the stored
// defaults.
class DuctDialog : public DialogTest {
 protected:
  // The mode goes in and comes back through the same pointer: it decides which controls can be
  // used, OK leaves it as it was, Cancel makes it 0 and the measuring button makes it 3. The
  // record is likewise both the starting values and the result.
  bool RunRect(ElementParams* record, int* mode, std::vector<Step> steps) {
    return Answered(std::move(steps),
                    [&] { return RunConRectDialog(0, record, mode); });
  }
  bool RunCir(ElementParams* record, int* mode, std::vector<Step> steps) {
    return Answered(std::move(steps),
                    [&] { return RunConCirDialog(0, record, mode); });
  }
};

TEST_F(DuctDialog, NewDuctTakesFirstRowFirstMaterialAndBecomesTheDefault) {
  ElementParams rec;  // no size, binding point 0
  int mode = 1;
  ASSERT_TRUE(RunRect(
      &rec, &mode,
      {Lines({"expect pComboBoxS1 text 100", "expect pComboBoxH1 text 100",
              "expect pEditL text 1250", "expect pComboBoxT text 0.50",
              "expect pButtonDist enabled 1", "click pButtonOk"})}));
  EXPECT_EQ(shown, std::vector<std::string>{"ConRectDlg"});
  EXPECT_EQ(mode, 1);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 100);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 100);
  // A straight duct has one section, so the side chosen once has to reach both ends.
  EXPECT_DOUBLE_EQ(rec.end[1].B, 100);
  EXPECT_DOUBLE_EQ(rec.L, 1250);
  // The record came in with binding point 0, and the dialog settles it on the first one.
  EXPECT_EQ(rec.bindPoint, 1);
  EXPECT_EQ(rec.mark, 1);
  EXPECT_FLOAT_EQ(rec.catMass, 1.57f);
  EXPECT_EQ(rec.massFromCat, 1);
  EXPECT_EQ(rec.mat.code, 1);
  EXPECT_FLOAT_EQ(rec.mat.thickness, 0.5f);
  EXPECT_FLOAT_EQ(rec.mat.density, 7.85f);
  EXPECT_FLOAT_EQ(rec.catDensity, 7.85f);
  // OK also stores the parameters as the defaults of type 1, which the next new duct starts from;
  // a cancelled dialog leaves them alone.
  EXPECT_FLOAT_EQ(Defaults(1).A1, 100);
  EXPECT_EQ(Defaults(1).matCode, 1);
  // The dialog's preview groups went with it.
  EXPECT_EQ(TemporaryGroups(), 0);
}

TEST_F(DuctDialog, PersonSizesTheDuctAndTheNextDuctStartsFromIt) {
  ElementParams rec;
  int mode = 1;
  // The order of the lines matters: choosing S refills the H list and choosing the material
  // refills the thickness list, so each dependent value is selected after the one it depends on.
  // The grid's 20.41 is 14.29 / 0.7 * 1.00.
  ASSERT_TRUE(
      RunRect(&rec, &mode,
              {Lines({"select pComboBoxS1 800", "expect pComboBoxH1 item:0 800",
                      "expect pComboBoxH1 count 4", "select pComboBoxH1 500",
                      "set pEditL 3000", "set pEditRashod 1500",
                      "select pComboBoxMarka Сталь тонколистовая черная",
                      "expect pComboBoxT item:0 0.70", "select pComboBoxT 1.00",
                      "expect pGrid cell:0:1 20.41", "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 800);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 500);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 800);
  EXPECT_DOUBLE_EQ(rec.L, 3000);
  // The third end record is no section of the duct here: its A carries the air flow typed into the
  // dialog.
  EXPECT_DOUBLE_EQ(rec.end[2].A, 1500);
  EXPECT_EQ(rec.mat.code, 2);
  EXPECT_FLOAT_EQ(rec.mat.thickness, 1.0f);
  EXPECT_STREQ(hostdrv::ToUtf8(rec.mat.name).c_str(),
               "Сталь тонколистовая черная");
  // The catalogue's 14.29 kg/m at 0.7 mm, scaled to 1 mm.
  EXPECT_FLOAT_EQ(rec.catMass, 14.29f);
  // Only the mass follows the chosen thickness; catMass above keeps the catalogue's figure
  // unscaled.
  EXPECT_NEAR(rec.mass, 14.29 / 0.7, 0.01);

  // The next new duct opens on these parameters.
  ElementParams next;
  mode = 1;
  ASSERT_TRUE(
      RunRect(&next, &mode,
              {Lines({"expect pComboBoxS1 text 800",
                      "expect pComboBoxH1 text 500", "expect pEditL text 3000",
                      "expect pComboBoxT text 1.00", "click pButtonOk"})}));
  EXPECT_EQ(next.mat.code, 2);
}

TEST_F(DuctDialog, CancelLeavesTheRecordAndGivesModeZero) {
  ElementParams rec = RectRecord(500, 300, 2000);
  rec.mat.code = 1;
  // Taken after the last change to the record, so any later difference comes from the dialog.
  ElementParams before = rec;
  int mode = 1;
  // Both a size and the length are edited before Cancel, so a dialog that wrote to the record
  // while being edited would be caught.
  EXPECT_FALSE(RunRect(&rec, &mode,
                       {Lines({"select pComboBoxS1 800", "set pEditL 5000",
                               "click pButtonCancel"})}));
  EXPECT_EQ(mode, 0);
  EXPECT_TRUE(SameBytes(rec, before));
  EXPECT_EQ(Defaults(1).A1, 0);
}

// The record's S is in no usable row: the duct gets the chosen S and the
// first row of that S gives the second side and the catalogue values.
TEST_F(DuctDialog, SideAbsentFromTheTableStillGivesTwoSides) {
  Install(fs::path(DIALOG_FIXTURES) / "gaps.l01", 1);
  // The length of 0 leaves it open, so the row found supplies it; a length already set, such as
  // 2000, is kept by the dialog.
  ElementParams rec = RectRecord(500, 300, 0);
  int mode = 1;
  ASSERT_TRUE(RunRect(
      &rec, &mode,
      {Lines({"expect pComboBoxS1 count 2", "expect pComboBoxS1 text 800",
              "expect pComboBoxH1 text 400", "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 800);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 400);
  // The first of the two 800x400 rows.
  EXPECT_DOUBLE_EQ(rec.L, 1250);
  EXPECT_EQ(rec.mark, 1);
  EXPECT_FLOAT_EQ(rec.catMass, 13.19f);
  EXPECT_GT(rec.mass, 0);
}

TEST_F(DuctDialog, TurnedSectionShowsSidesAndTurnsBack) {
  // The turned record holds 300x500, while the boxes show the larger side first, 500 and 300, with
  // the rotate box ticked. Clearing the tick leaves the boxes alone and swaps the sides in the
  // record to 500x300.
  ElementParams rec = RectRecord(300, 500, 2000, 1);
  int mode = 1;
  ASSERT_TRUE(RunRect(
      &rec, &mode,
      {Lines({"expect pComboBoxS1 text 500", "expect pComboBoxH1 text 300",
              "expect pCheckBoxRotor checked 1", "check pCheckBoxRotor 0",
              "expect pComboBoxS1 text 500", "click pButtonOk"})}));
  EXPECT_EQ(rec.rotation, 0);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 500);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 300);
}

// Mode 1 leaves everything open, 2 takes away measuring, 4 locks the section and its binding
// point, and 10 only shows the duct, with Cancel and Help still usable.
TEST_F(DuctDialog, ModesDecideWhatCanBeChanged) {
  struct Case {
    int mode;
    std::vector<std::string> lines;
  } cases[] = {
      {1,
       {"expect pButtonDist enabled 1", "expect pRadioButtonPoint1 enabled 1",
        "expect pComboBoxS1 enabled 1"}},
      {2, {"expect pButtonDist enabled 0", "expect pEditL enabled 1"}},
      {4,
       {"expect pComboBoxS1 enabled 0", "expect pComboBoxH1 enabled 0",
        "expect pRadioButtonPoint1 enabled 0",
        "expect pCheckBoxNos enabled 0"}},
      {10,
       {"expect pButtonOk enabled 0", "expect pComboBoxS1 enabled 0",
        "expect pEditL enabled 0", "expect pComboBoxMarka enabled 0",
        "expect pButtonDist enabled 0", "expect pButtonCancel enabled 1",
        "expect pButtonHelp enabled 1", "expect pComboBoxS1 text 500",
        // The catalogue's 8.79 kg/m at 0.7 mm, at the material's first
        // thickness (0.5 mm) chosen before the catalogue row was known.
        "expect pGrid cell:0:1 6.28"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ElementParams rec = RectRecord(500, 300, 2000);
    // A copy, because the dialog writes its result through the pointer and the table is const.
    int mode = c.mode;
    std::vector<std::string> lines = c.lines;
    // Each case ends with Cancel because OK is disabled in mode 10. The checks are the script's
    // lines, so the result of the run is not looked at.
    lines.push_back("click pButtonCancel");
    RunRect(&rec, &mode, {Lines(lines)});
  }
}

TEST_F(DuctDialog, LengthOutOfRangeKeepsTheDialogUntilCorrected) {
  ElementParams rec = RectRecord(500, 300, 2000);
  int mode = 1;
  ASSERT_TRUE(RunRect(
      &rec, &mode,
      {Lines({"set pEditL 0", "click pButtonOk", "expect pEditL text 2000",
              "set pEditL 60000000", "click pButtonOk", "set pEditL 2500",
              "click pButtonOk"})}));
  // One error for each refused OK, for 0 and for 60000000. After the first refusal the box returns
  // to the last good length, 2000.
  EXPECT_EQ(CountJournal("error", -1), 2);
  EXPECT_DOUBLE_EQ(rec.L, 2500);
}

TEST_F(DuctDialog, LeavingABadValueTowardsCancelShowsNoMessage) {
  ElementParams rec = RectRecord(500, 300, 2000);
  ElementParams before = rec;
  int mode = 1;
  // The pointer moves onto Cancel before the click, as with a real mouse, so the bad flow is left
  // on the way to Cancel and not towards another field.
  EXPECT_FALSE(
      RunRect(&rec, &mode,
              {Lines({"set pEditRashod 9999999", "mousemove pButtonCancel 2 2",
                      "click pButtonCancel"})}));
  EXPECT_EQ(CountJournal("error", -1), 0);
  EXPECT_TRUE(SameBytes(rec, before));
}

TEST_F(DuctDialog, AirFlowAndTheSpinStep) {
  ElementParams rec = RectRecord(500, 300, 2000);
  // Three upward clicks from 100, each adding 1, give 103.
  rec.end[2].A = 100;
  int mode = 1;
  ASSERT_TRUE(
      RunRect(&rec, &mode,
              {Lines({"expect pEditRashod text 100", "updown pUpDownRashod 1",
                      "updown pUpDownRashod 1", "updown pUpDownRashod 1",
                      "expect pEditRashod text 103", "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[2].A, 103);
}

TEST_F(DuctDialog, MeasureHandsModeThreeBack) {
  ElementParams rec = RectRecord(500, 300, 2000);
  int mode = 1;
  // Measuring closes the dialog with true, like OK, and only mode 3 tells the caller that a length
  // is still to be measured. The parameters become the defaults here too.
  ASSERT_TRUE(RunRect(&rec, &mode, {Lines({"click pButtonDist"})}));
  EXPECT_EQ(mode, 3);
  EXPECT_FLOAT_EQ(Defaults(1).A1, 500);
}

// The element's dialog loop: after "Измерить" the run is routed and the
// dialog comes back in mode 1.
TEST_F(DuctDialog, ElementShowsTheDialogAgainAfterMeasuring) {
  CConstRect duct;
  duct.SetParams(RectRecord(500, 300, 2000));
  // Two steps for a single call: the first form ends in measuring, the second is the dialog shown
  // again. Its measuring button is enabled, which mode 2 would not allow.
  FormScript script({Lines({"click pButtonDist"}),
                     Lines({"expect pButtonDist enabled 1", "set pEditL 4000",
                            "click pButtonOk"})});
  EXPECT_TRUE(duct.RunParamsDialog(1));
  EXPECT_EQ(script.shown.size(), 2u);
  EXPECT_DOUBLE_EQ(duct.Params().L, 4000);

  CConstCir round;
  FormScript cancel({Lines({"click pButtonCancel"})});
  EXPECT_FALSE(round.RunParamsDialog(1));
}

TEST_F(DuctDialog, MissingTableOpensWithTheRecordsSizes) {
  // Types 1 and 6 are the tables of the rectangular and the round duct, both taken away before
  // either dialog opens.
  Install("", 1);
  Install("", 6);
  ElementParams rec = RectRecord(500, 300, 2000);
  int mode = 1;
  // With an empty size list there is no largest size to fall back on, so the record's 500x300 goes
  // through OK unchanged.
  ASSERT_TRUE(RunRect(
      &rec, &mode, {Lines({"expect pComboBoxS1 count 0", "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 500);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 300);
  ElementParams round;
  round.end[0].A = 315;
  round.L = 1000;
  ASSERT_TRUE(RunCir(&round, &mode, {Lines({"click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(round.end[0].A, 315);
  EXPECT_DOUBLE_EQ(round.L, 1000);
}

TEST_F(DuctDialog, RoundDuctFromTheTable) {
  // A diameter of 0 and one absent from the table fall back differently: 0 takes the first row,
  // 100, while 210 takes the largest, 1250.
  struct Case {
    double D, L;
    double wantD, wantL;
    int16_t wantMark;
    float wantCatMass;
  } cases[] = {
      {0, 0, 100, 2500, 1, 1.23f},       // new: first row
      {200, 1000, 200, 1000, 3, 2.48f},  // two rows of 200: the last counts
      // Not in the table: the largest diameter, the default length and no
      // catalogue values (the mark is the code of the material chosen).
      {210, 0, 1250, 2002, 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.D);
    ElementParams rec;
    rec.end[0].A = c.D;
    rec.L = c.L;
    int mode = 1;
    ASSERT_TRUE(RunCir(&rec, &mode, {Lines({"click pButtonOk"})}));
    EXPECT_DOUBLE_EQ(rec.end[0].A, c.wantD);
    // A round section keeps its diameter in A and leaves B at 0.
    EXPECT_DOUBLE_EQ(rec.end[0].B, 0);
    EXPECT_DOUBLE_EQ(rec.L, c.wantL);
    EXPECT_EQ(rec.mark, c.wantMark);
    EXPECT_FLOAT_EQ(rec.catMass, c.wantCatMass);
    // The flag has to agree with the mass: set when a row gave one, 0 when the diameter was in no
    // row.
    EXPECT_EQ(rec.massFromCat, c.wantCatMass > 0 ? 1 : 0);
  }
}

TEST_F(DuctDialog, RoundDuctPersonChoosesDiameter) {
  ElementParams rec;
  rec.end[0].A = 200;
  rec.L = 1000;
  int mode = 2;
  // The list runs from the largest diameter down. Choosing another diameter must not replace the
  // length of 1000 already in the record.
  ASSERT_TRUE(RunCir(
      &rec, &mode,
      {Lines({"expect pButtonDist enabled 0", "expect pComboBoxS1 item:0 1250",
              "select pComboBoxS1 400", "click pButtonOk"})}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 400);
  EXPECT_DOUBLE_EQ(rec.L, 1000);
  EXPECT_EQ(mode, 2);
}

// While the dialog is up its panel shows the element's sketch.
TEST_F(DuctDialog, PreviewIsShownInThePanel) {
  ElementParams rec = RectRecord(500, 300, 50000);
  int mode = 1;
  HostRef seen = 0;
  size_t members = 0;
  // A callable step instead of script lines, since the preview group exists only while the form is
  // up; its reference and member count are carried out in the captured variables.
  RunRect(&rec, &mode, {[&](hostdrv::FormAccess& f) {
    auto* dlg = dynamic_cast<TBaseDlg*>(vcl::Screen->ActiveForm());
    ASSERT_NE(dlg, nullptr);
    seen = dlg->PreviewGroup;
    if (seen) members = host::TheModel().groups[seen].members.size();
    f.CancelForm();
  }});
  EXPECT_NE(seen, 0);
  EXPECT_GT(members, 10u);
  // Cancel has to remove the preview group as well, not only OK.
  EXPECT_EQ(TemporaryGroups(), 0);
}

}  // namespace

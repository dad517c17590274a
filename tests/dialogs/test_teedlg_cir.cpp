// The round tee dialog driven as a person would: diameters from the tee
// table, the rotate button's four steps, axis and anchor, and the branch
// run asked for by the hidden button.
#include <cstring>

#include "dialogfixture.h"
#include "threecir.h"
#include "threecird.h"

namespace {

using Step = FormScript::Step;

// Each test starts from the sample table of type 8. Run plays a script against a record and mode
// the test owns, so what the dialog wrote can be checked once it has closed.
class CirTeeDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InstallSamples({8});
  }
  bool Run(ElementParams* record, int16_t* mode, std::vector<Step> steps) {
    return Answered(std::move(steps),
                    [&] { return RunThreeCirDialog(mode, record); });
  }
  // Indexes 0 and 2 share the main diameter and index 1 carries the branch: Tee(200, 160) gives A
  // = 200, 160, 200.
  static ElementParams Tee(double D, double d, int16_t bindPoint = 1) {
    ElementParams p;
    p.end[0].A = p.end[2].A = D;
    p.end[1].A = d;
    p.bindPoint = bindPoint;
    return p;
  }
};

// A blank record starts at 160/100 with length 300. Picking 250 leaves four branch diameters, and
// picking 200 among them moves the length to 400, the value later expected in L.
TEST_F(CirTeeDialog, NewTeeTakesFirstRowAndEndThreeFollowsTheMainRun) {
  ElementParams rec;
  int16_t mode = 1;
  ASSERT_TRUE(
      Run(&rec, &mode,
          {Lines({"expect pComboBoxS1 text 160", "expect pComboBoxS2 text 100",
                  "expect pGrid cell:0:1 300", "select pComboBoxS1 250",
                  "expect pComboBoxS2 count 4", "select pComboBoxS2 200",
                  "expect pGrid cell:0:1 400", "click pButtonOk"})}));
  EXPECT_EQ(shown, std::vector<std::string>{"ThreeCirDlg"});
  EXPECT_EQ(mode, 1);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 250);
  EXPECT_DOUBLE_EQ(rec.end[2].A, 250);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 0);
  EXPECT_DOUBLE_EQ(rec.L, 400);
  EXPECT_DOUBLE_EQ(rec.R, 225);
  EXPECT_FLOAT_EQ(rec.catMass, 1.78f);
  ParamMac m{};
  // The accepted diameter must also become the type's default. m starts zeroed, so a call that
  // fills nothing fails against 250. The defaults go by number 7 although the table was installed
  // as 8.
  GlobalVent->GetTypeDefaults(7, &m);
  EXPECT_FLOAT_EQ(m.A1, 250);
}

// On side 1 the button walks the rotation from 0 through 3, 1 and 2 back to 0. The caption shows
// the step and not the stored value: after two clicks it reads (2) while the record holds 1.
TEST_F(CirTeeDialog, RotateButtonStepsThroughTheRotationsOfTheSide) {
  struct Case {
    int clicks;
    int16_t rotation;
    const char* caption;
  } cases[] = {{1, 3, "Повернуть (1)"},
               {2, 1, "Повернуть (2)"},
               {3, 2, "Повернуть (3)"},
               {4, 0, "Повернуть (0)"}};
  for (const Case& c : cases) {
    ElementParams rec = Tee(200, 160);
    rec.side = 1;
    std::vector<std::string> lines = {"expect pButtonRotor visible 1",
                                      "expect pCheckBoxRotor visible 0"};
    for (int i = 0; i < c.clicks; ++i) lines.push_back("click pButtonRotor");
    lines.push_back(std::string("expect pButtonRotor caption ") + c.caption);
    lines.push_back("click pButtonOk");
    int16_t mode = 1;
    ASSERT_TRUE(Run(&rec, &mode, {Lines(lines)})) << c.clicks;
    EXPECT_EQ(rec.rotation, c.rotation) << c.clicks;
    EXPECT_EQ(rec.side, 1) << c.clicks;
  }
}

TEST_F(CirTeeDialog, AxisChangeResetsRotationAndSide) {
  // Side and rotation both start away from 0, so the zeros expected below show a reset and not
  // untouched fields.
  ElementParams rec = Tee(200, 160);
  rec.side = 1;
  rec.rotation = 3;
  int16_t mode = 1;
  ASSERT_TRUE(
      Run(&rec, &mode, {Lines({"check pCheckBoxNos 1", "click pButtonOk"})}));
  EXPECT_EQ(rec.binding, 1);
  EXPECT_EQ(rec.side, 0);
  EXPECT_EQ(rec.rotation, 0);
}

// Anchored at the branch without breaking a duct the branch diameter is
// chosen first; a rotation the branch end cannot take falls back to 0.
TEST_F(CirTeeDialog, AnchoredAtTheBranchTheBranchDiameterIsChosenFirst) {
  ElementParams rec = Tee(200, 160, 2);
  rec.rotation = 3;
  int16_t mode = 1;
  ASSERT_TRUE(
      Run(&rec, &mode,
          {Lines({"expect pComboBoxS2 count 9",
                  "expect pComboBoxS1 count 4",  // 315, 250, 200, 160
                  "expect pButtonRotor visible 0",
                  "expect pCheckBoxRotor visible 1", "click pButtonOk"})}));
  EXPECT_EQ(rec.rotation, 0);
  EXPECT_EQ(rec.bindPoint, 2);
  EXPECT_DOUBLE_EQ(rec.L, 360);
}

// Mode 4 fixes the size at the anchor. Here that is the main run, so S1 is locked while the branch
// can still be chosen and OK accepted.
TEST_F(CirTeeDialog, ModeFourAtPointOneLocksTheMainDiameterOnly) {
  ElementParams rec = Tee(200, 160);
  int16_t mode = 4;
  EXPECT_TRUE(
      Run(&rec, &mode,
          {Lines({"expect pComboBoxS1 enabled 0",
                  "expect pComboBoxS2 enabled 1", "click pButtonOk"})}));
}

TEST_F(CirTeeDialog, BranchRunButtonHandsModeThirtyThreeBack) {
  ElementParams rec = Tee(200, 160);
  int16_t mode = 1;
  // The button is hidden on the form; the caller that shows it gets this.
  FormScript script({ClickHidden("Button1")});
  ASSERT_TRUE(RunThreeCirDialog(&mode, &rec));
  EXPECT_EQ(mode, 33);
  // Cancel leaves record and mode as they were.
  FormScript cancel({Lines({"click pButtonCancel"})});
  // mode still holds 33 from the first run, so it goes back to 1 before the check that Cancel
  // leaves it alone.
  mode = 1;
  ElementParams before = rec;
  EXPECT_FALSE(RunThreeCirDialog(&mode, &rec));
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

}  // namespace

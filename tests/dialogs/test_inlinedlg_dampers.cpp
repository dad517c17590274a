// The control-damper dialogs driven as a person would: size, drive,
// connection and designation from the damper tables, and the record and
// type defaults that come back.
#include <cstring>
#include <fstream>

#include "dialogfixture.h"
#include "shift.h"
#include "shiftcird.h"
#include "shiftrectd.h"

namespace {

using Step = FormScript::Step;

// Rows: designation, D, L, drive, connection, m, p.
const std::vector<std::string> kRoundRows = {
    "KRK-100-RF\t100\t0\t0\t0\t1.0\t10",     // L 0: the dialog gives 200
    "KRK-100-EN\t100\t250\t1\t1\t2.0\t20",   //
    "KRK-100-PN\t100\t260\t2\t1\t3.0\t30",   //
    "KRK-160-RF\t160\t300\t0\t0\t1.5\t15",   //
    "KRK-160-RN\t160\t310\t0\t1\t1.6\t16",   //
    "KRK-160-RN\t160\t310\t0\t1\t1.7\t17",   // same text, length, execution
    "KRK-160-RN\t160\t320\t0\t1\t1.8\t18"};  // same text, other length

// Rows: designation, S, H, L, drive, m, p.
const std::vector<std::string> kRectRows = {
    "KRP-300x150-R\t300\t150\t200\t0\t2.15\t1159",
    "KRP-300x150-E\t300\t150\t210\t1\t3.35\t10671",
    "KRP-300x200-R\t300\t200\t220\t0\t2.42\t1229",
    "KRP-300x200-R\t300\t200\t230\t0\t2.50\t1300",
    "KRP-200x100-R\t200\t100\t200\t0\t1.49\t987",
    "KRP-200x200-R\t200\t200\t240\t0\t1.60\t990"};

class DamperDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Table(12, kRoundRows);
    Table(11, kRectRows);
  }
  bool RunCir(ElementParams* rec, std::vector<std::string> lines,
              int mode = 1) {
    return Answered({Lines(std::move(lines))},
                    [&] { return RunShiftCirDialog(mode, rec); });
  }
  bool RunRect(ElementParams* rec, std::vector<std::string> lines,
               int mode = 1) {
    return Answered({Lines(std::move(lines))},
                    [&] { return RunShiftRectDialog(mode, rec); });
  }
  static ElementParams Round(double D, int16_t variant, const char* name = "") {
    ElementParams p;
    p.end[0].A = p.end[1].A = D;
    p.variant = variant;
    p.bindPoint = 1;
    std::strcpy(p.mat.name, name);
    return p;
  }
};

TEST_F(DamperDialog, NewRoundDamperTakesTheFirstRowAndBecomesTheDefault) {
  ElementParams rec;
  ASSERT_TRUE(RunCir(
      &rec, {"expect pComboBoxS1 text 100", "expect pComboBoxS1 item:0 160",
             "expect pComboBoxPr text ручной", "expect pComboBoxPr count 3",
             "expect pComboBoxCon text фланец",
             "expect pComboBoxMarka text KRK-100-RF",
             "expect pComboBoxT visible 0", "expect pGrid cell:0:1 200",
             "expect pGrid cell:1:1 1.00", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"ShiftCirDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 100);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 100);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 0);
  EXPECT_DOUBLE_EQ(rec.L, 200);  // the row's length 0 is no length
  EXPECT_EQ(rec.variant, 0);
  EXPECT_FLOAT_EQ(rec.mass, 1.0f);
  EXPECT_FLOAT_EQ(rec.p, 10.0f);
  EXPECT_STREQ(rec.mat.name, "KRK-100-RF");
  EXPECT_FLOAT_EQ(Defaults(12).A1, 100);
  EXPECT_STREQ(Defaults(12).matName, "KRK-100-RF");
  EXPECT_EQ(TemporaryGroups(), 0);
}

TEST_F(DamperDialog, RoundExecutionFollowsDriveAndConnection) {
  struct Case {
    const char* what;
    ElementParams rec;
    std::vector<std::string> lines;
    int16_t variant;
    const char* name;
    double L;
  } cases[] = {
      {"code 12 opens pneumatic with nipple",
       Round(100, 12),
       {"expect pComboBoxPr text пневмо", "expect pComboBoxCon text ниппель"},
       12,
       "KRK-100-PN",
       260},
      {"the person picks the electric drive",
       Round(100, 12),
       {"select pComboBoxPr электро", "expect pComboBoxCon text ниппель"},
       11,
       "KRK-100-EN",
       250},
      // No flanged electric damper: the drive falls back to the first
      // listed and the pass runs once more.
      {"a connection the drive lacks",
       Round(100, 11),
       {"select pComboBoxCon фланец", "expect pComboBoxPr text ручной",
        "expect pButtonOk enabled 1"},
       0,
       "KRK-100-RF",
       200},
      // The record's execution is not made for 160: the first designation
      // of the diameter's first drive and connection.
      {"another diameter",
       Round(100, 12),
       {"select pComboBoxS1 160", "expect pComboBoxPr count 1",
        "expect pComboBoxCon text фланец"},
       0,
       "KRK-160-RF",
       300},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lines.push_back("click pButtonOk");
    ASSERT_TRUE(RunCir(&c.rec, c.lines));
    EXPECT_EQ(c.rec.variant, c.variant);
    EXPECT_STREQ(c.rec.mat.name, c.name);
    EXPECT_DOUBLE_EQ(c.rec.L, c.L);
  }
}

TEST_F(DamperDialog, RepeatedDesignationIsListedOncePerLength) {
  ElementParams rec = Round(160, 10);
  ASSERT_TRUE(RunCir(
      &rec,
      {"expect pComboBoxMarka count 2",
       "expect pComboBoxMarka item:0 KRK-160-RN",
       "expect pComboBoxMarka item:1 KRK-160-RN", "expect pGrid cell:0:1 310",
       "select pComboBoxMarka 1", "expect pComboBoxMarka index 1",
       "expect pGrid cell:0:1 320", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.L, 320);
  EXPECT_FLOAT_EQ(rec.mass, 1.8f);
  EXPECT_FLOAT_EQ(rec.p, 18.0f);
  EXPECT_EQ(rec.variant, 10);
}

// A drive no row of the diameter has: the pass of the drive's change
// leaves the drive box without a selection, the pass after it takes the
// first listed drive.
TEST_F(DamperDialog, DriveTheDiameterLacksFallsBackToTheFirstDrive) {
  ElementParams rec = Round(160, 1);  // electric, flange: no such 160 row
  TShiftCirDlg dialog(nullptr, 1, &rec);
  dialog.SelectFromCatalogue(3);
  EXPECT_EQ(dialog.pComboBoxPr->ItemIndex(), 0);
  EXPECT_EQ(dialog.Params.variant, 0);
  EXPECT_STREQ(dialog.Params.mat.name, "KRK-160-RF");
  EXPECT_TRUE(dialog.pButtonOk->Enabled());
}

TEST_F(DamperDialog, CancelOrMissingTableLeavesTheRecord) {
  ElementParams rec = Round(100, 12, "KRK-100-PN");
  rec.L = 260;
  ElementParams before = rec;
  EXPECT_FALSE(
      RunCir(&rec, {"select pComboBoxPr ручной", "select pComboBoxMarka 0",
                    "click pButtonCancel"}));
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  EXPECT_FLOAT_EQ(Defaults(12).A1, 0);

  Install("", 12);
  Install("", 11);
  ASSERT_TRUE(
      RunCir(&rec, {"expect pComboBoxS1 count 0",
                    "expect pComboBoxMarka count 0", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 100);
  EXPECT_DOUBLE_EQ(rec.L, 260);
  EXPECT_STREQ(rec.mat.name, "KRK-100-PN");
  ElementParams box;
  box.end[0].A = 300;
  box.end[0].B = 150;
  box.L = 123;
  ASSERT_TRUE(RunRect(&box, {"expect pComboBoxS1 count 0", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(box.L, 123);
}

TEST_F(DamperDialog, AxisChangeTakesTheDamperOutOfTheDuct) {
  // A round duct in the drawing makes insertion into a duct possible.
  ElementParams duct = Round(100, 0);
  command->Registry().AddElement(6, 0, duct);
  ElementParams rec = Round(100, 0);
  rec.inDuct = 1;
  ASSERT_TRUE(RunCir(
      &rec, {"expect pCheckBoxCut enabled 1", "expect pCheckBoxCut checked 1",
             "check pCheckBoxNos 1", "expect pCheckBoxCut enabled 0",
             "expect pCheckBoxCut checked 0", "click pButtonOk"}));
  EXPECT_EQ(rec.binding, 1);
  EXPECT_EQ(rec.inDuct, 0);

  // Back on its axis the damper may break a duct again, as the person
  // chooses.
  ASSERT_TRUE(
      RunCir(&rec, {"check pCheckBoxNos 0", "expect pCheckBoxCut enabled 1",
                    "check pCheckBoxCut 1", "click pButtonOk"}));
  EXPECT_EQ(rec.binding, 0);
  EXPECT_EQ(rec.inDuct, 1);
}

TEST_F(DamperDialog, ViewOnlyModeLocksTheChoice) {
  ElementParams rec = Round(100, 12);
  RunCir(&rec,
         {"expect pComboBoxMarka enabled 0", "expect pComboBoxPr enabled 0",
          "expect pComboBoxCon enabled 0", "expect pComboBoxS1 enabled 0",
          "expect pCheckBoxCut enabled 0", "expect pButtonCancel enabled 1",
          "click pButtonCancel"},
         10);
}

TEST_F(DamperDialog, NewRectangularDamperTakesTheFirstRow) {
  ElementParams rec;
  ASSERT_TRUE(RunRect(
      &rec,
      {"expect pComboBoxS1 text 300", "expect pComboBoxH1 text 150",
       "expect pComboBoxH1 item:0 200",
       "expect pLabelS1 caption Большая сторона А, мм",
       "expect pComboBoxPr count 2", "expect pComboBoxMarka text KRP-300x150-R",
       "expect pCheckBoxRotor enabled 1", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"ShiftRectDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 300);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 150);
  EXPECT_DOUBLE_EQ(rec.L, 200);
  EXPECT_EQ(rec.variant, 0);
  EXPECT_FLOAT_EQ(rec.mass, 2.15f);
  EXPECT_STREQ(rec.mat.name, "KRP-300x150-R");
  EXPECT_FLOAT_EQ(Defaults(11).B1, 150);
}

TEST_F(DamperDialog, RectangularDriveSizeAndDesignation) {
  struct Case {
    const char* what;
    ElementParams rec;
    std::vector<std::string> lines;
    double A, B, L;
    int16_t variant;
    const char* name;
  } cases[] = {
      {"electric drive",
       RectRecord(300, 150, 200),
       {"select pComboBoxPr электро"},
       300,
       150,
       210,
       1,
       "KRP-300x150-E"},
      // H 150 is not made with S 200: the largest H of that S.
      {"a side the other lacks",
       RectRecord(300, 150, 200),
       {"select pComboBoxS1 200", "expect pComboBoxH1 text 200",
        "expect pCheckBoxRotor enabled 0"},
       200,
       200,
       240,
       0,
       "KRP-200x200-R"},
      // Turned: H lies in A; the second designation of that text keeps it
      // there and brings its own length.
      {"designation of a turned damper",
       RectRecord(200, 300, 200, 1),
       {"expect pComboBoxS1 text 300", "expect pComboBoxH1 text 200",
        "select pComboBoxMarka 1"},
       200,
       300,
       230,
       0,
       "KRP-300x200-R"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lines.push_back("click pButtonOk");
    ASSERT_TRUE(RunRect(&c.rec, c.lines));
    EXPECT_DOUBLE_EQ(c.rec.end[0].A, c.A);
    EXPECT_DOUBLE_EQ(c.rec.end[0].B, c.B);
    EXPECT_DOUBLE_EQ(c.rec.L, c.L);
    EXPECT_EQ(c.rec.variant, c.variant);
    EXPECT_STREQ(c.rec.mat.name, c.name);
  }
}

TEST_F(DamperDialog, RectangularSizeOutsideTheTableCannotBeConfirmed) {
  ElementParams rec = RectRecord(999, 150, 200);
  EXPECT_FALSE(RunRect(
      &rec, {"expect pComboBoxMarka count 0", "expect pComboBoxS1 index -1",
             "expect pButtonOk enabled 0", "click pButtonCancel"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 999);
}

}  // namespace

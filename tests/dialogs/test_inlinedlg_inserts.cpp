// The flexible-insert dialogs driven as a person would: fan number, section
// and designation from the insert tables, the axis and direction boxes,
// the air flow, and the record and type defaults that come back.
#include <cstring>
#include <fstream>

#include "dialogfixture.h"
#include "insert.h"
#include "insertcird.h"
#include "insertrectd.h"

namespace {

// Rows: designation, D, L, fan number, m, p.  3.1 and 3.15 are one fan
// number (5 hundredths apart).
const std::vector<std::string> kRoundRows = {
    "VGK-250\t250\t150\t2.5\t1.3\t12",    //
    "VGK-315a\t315\t150\t3.1\t1.6\t13",   //
    "VGK-315b\t315\t160\t3.15\t1.7\t14",  // same number and D: adds nothing
    "VGK-355\t355\t170\t3,15\t1.8\t15",   //
    "VGK-500\t500\t180\t5\t2.6\t16"};

// Rows: designation, S, H, L, fan number, m, p.
const std::vector<std::string> kRectRows = {
    "VGP-400x200\t400\t200\t150\t4\t2.0\t20",
    "VGP-400x300\t400\t300\t160\t4\t2.1\t21",
    "VGP-300x150\t300\t150\t170\t4\t1.5\t15",
    "VGP-500x250\t500\t250\t180\t5\t2.5\t25"};

class InsertDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Table(17, kRoundRows);
    Table(16, kRectRows);
  }
  bool RunCir(ElementParams* rec, std::vector<std::string> lines,
              short mode = 1) {
    return Answered({Lines(std::move(lines))},
                    [&] { return RunInsertCirDialog(0, rec, &mode); });
  }
  bool RunRect(ElementParams* rec, std::vector<std::string> lines,
               short mode = 1) {
    return Answered({Lines(std::move(lines))},
                    [&] { return RunInsertRectDialog(0, rec, &mode); });
  }
  static ElementParams Round(double D, int16_t fan) {
    ElementParams p;
    p.end[0].A = p.end[1].A = D;
    p.variant = fan;
    p.bindPoint = 1;
    return p;
  }
};

TEST_F(InsertDialog, NewRoundInsertTakesTheFirstRowAndBecomesTheDefault) {
  ElementParams rec;
  ASSERT_TRUE(RunCir(
      &rec, {"expect pComboBoxNV text 2.5",
             // "3.15" and "3,15" are listed as written.
             "expect pComboBoxNV count 5", "expect pComboBoxS1 text 250",
             "expect pEditMarka text VGK-250",
             "expect pComboBoxMarka visible 0", "expect pGrid cell:0:1 150",
             "expect pGrid cell:1:1 1.3", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"InsertCirDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 250);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 250);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 0);
  EXPECT_EQ(rec.variant, 250);
  EXPECT_DOUBLE_EQ(rec.L, 150);
  EXPECT_FLOAT_EQ(rec.mass, 1.3f);
  EXPECT_FLOAT_EQ(rec.p, 12.0f);
  EXPECT_STREQ(rec.mat.name, "VGK-250");
  EXPECT_FLOAT_EQ(Defaults(17).A1, 250);
  EXPECT_EQ(Defaults(17).variant, 250);
  EXPECT_EQ(TemporaryGroups(), 0);
}

// 3.1 and 3.15 are one fan number; the number kept is that of the last of
// its rows.  A diameter the number does not have gives way to its largest;
// the first row of a diameter is taken.
TEST_F(InsertDialog, FanNumberThenDiameter) {
  ElementParams rec = Round(250, 250);
  ASSERT_TRUE(
      RunCir(&rec, {"select pComboBoxNV 3.1", "expect pComboBoxNV text 3,15",
                    "expect pComboBoxS1 count 2", "expect pComboBoxS1 text 355",
                    "expect pEditMarka text VGK-355", "select pComboBoxS1 315",
                    "expect pEditMarka text VGK-315a", "click pButtonOk"}));
  EXPECT_EQ(rec.variant, 315);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 315);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 315);
  EXPECT_DOUBLE_EQ(rec.L, 150);
  EXPECT_STREQ(rec.mat.name, "VGK-315a");
}

// A fan number no row has: the first number is shown without sizes; the
// number the person then picks gives its own sizes.
TEST_F(InsertDialog, UnknownFanNumberShowsNoSizesUntilOneIsPicked) {
  ElementParams rec = Round(250, 1250);
  ASSERT_TRUE(
      RunCir(&rec, {"expect pComboBoxNV text 2.5", "expect pComboBoxS1 count 0",
                    "select pComboBoxNV 5", "expect pComboBoxS1 text 500",
                    "click pButtonOk"}));
  EXPECT_EQ(rec.variant, 500);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 500);
  EXPECT_STREQ(rec.mat.name, "VGK-500");
}

TEST_F(InsertDialog, AxisAndDirectionGiveTheBindingVariant) {
  struct Case {
    std::vector<std::string> lines;
    int16_t binding;
  } cases[] = {
      {{"expect pCheckBoxTurn enabled 0", "check pCheckBoxNos 1"}, 1},
      {{"check pCheckBoxNos 1", "check pCheckBoxTurn 1"}, 2},
      {{"check pCheckBoxNos 1", "check pCheckBoxTurn 1",
        "check pCheckBoxTurn 0"},
       1},
      {{"check pCheckBoxNos 1", "check pCheckBoxTurn 1", "check pCheckBoxNos 0",
        "expect pCheckBoxTurn enabled 0", "expect pCheckBoxTurn checked 0"},
       0},
  };
  for (Case& c : cases) {
    ElementParams rec = Round(250, 250);
    c.lines.push_back("click pButtonOk");
    ASSERT_TRUE(RunCir(&rec, c.lines));
    EXPECT_EQ(rec.binding, c.binding);
  }
  // A placed insert with the direction changed shows both boxes checked.
  ElementParams rec = Round(250, 250);
  rec.binding = 2;
  ASSERT_TRUE(
      RunCir(&rec, {"expect pCheckBoxNos checked 1",
                    "expect pCheckBoxTurn checked 1", "click pButtonOk"}));
  EXPECT_EQ(rec.binding, 2);
}

TEST_F(InsertDialog, AirFlowCancelAndAnOutOfRangeFlow) {
  ElementParams rec = Round(250, 250);
  rec.end[2].A = 800.7;
  ASSERT_TRUE(RunCir(&rec, {"expect pEditRashod text 800",
                            "set pEditRashod 1500", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[2].A, 1500);

  ElementParams before = rec;
  EXPECT_FALSE(RunCir(&rec, {"select pComboBoxNV 5", "click pButtonCancel"}));
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);

  // A flow out of range is refused and the form stays until OK is clicked
  // on the flow as it was; it is shown once.
  EXPECT_TRUE(RunCir(&rec, {"select pComboBoxNV 5", "set pEditRashod 9999999",
                            "click pButtonOk", "expect pEditRashod text 1500",
                            "click pButtonOk"}));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(CountJournal("error", -1), 1);
  EXPECT_DOUBLE_EQ(rec.end[2].A, 1500);
  EXPECT_EQ(rec.variant, 500);
}

TEST_F(InsertDialog, MissingTableKeepsTheRecordsValues) {
  Install("", 17);
  ElementParams rec = Round(315, 315);
  rec.L = 160;
  std::strcpy(rec.mat.name, "VGK-315b");
  ASSERT_TRUE(RunCir(&rec, {"expect pComboBoxNV count 0", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 315);
  EXPECT_EQ(rec.variant, 315);
  EXPECT_STREQ(rec.mat.name, "VGK-315b");
}

TEST_F(InsertDialog, NewRectangularInsertTakesTheFirstRow) {
  ElementParams rec;
  ASSERT_TRUE(RunRect(
      &rec, {"expect pComboBoxNV text 4", "expect pComboBoxS1 text 400",
             "expect pComboBoxH1 text 200", "expect pComboBoxH1 count 2",
             "expect pComboBoxH1 enabled 1",
             "expect pLabelS1 caption Большая сторона А, мм",
             "expect pLabelH1 caption Меньшая сторона В, мм",
             "expect pEditMarka text VGP-400x200", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"InsertRectDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 400);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 200);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 200);
  EXPECT_EQ(rec.variant, 400);
  EXPECT_DOUBLE_EQ(rec.L, 150);
  EXPECT_STREQ(rec.mat.name, "VGP-400x200");
  EXPECT_FLOAT_EQ(Defaults(16).B1, 200);
}

// Each insert type starts from its own remembered parameters, whatever
// the other type remembers.
TEST_F(InsertDialog, NextInsertStartsFromItsOwnTypesParameters) {
  ElementParams rect;
  ASSERT_TRUE(RunRect(&rect, {"select pComboBoxNV 5", "click pButtonOk"}));
  ElementParams round;
  ASSERT_TRUE(RunCir(&round, {"click pButtonOk"}));
  ElementParams next;
  ASSERT_TRUE(
      RunRect(&next, {"expect pComboBoxNV text 5",
                      "expect pComboBoxS1 text 500", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(next.end[0].A, 500);
  EXPECT_DOUBLE_EQ(next.end[0].B, 250);
  EXPECT_EQ(next.variant, 500);
}

TEST_F(InsertDialog, RectangularSectionChoice) {
  struct Case {
    const char* what;
    ElementParams rec;
    std::vector<std::string> lines;
    double A, B, L;
    int16_t rotation;
    const char* name;
  } cases[] = {
      // S 600 is not made for fan 4: its largest S, then the first H of it.
      {"an S the fan number lacks",
       RectRecord(600, 300, 0),
       {"expect pComboBoxS1 text 400", "expect pComboBoxH1 text 200"},
       400,
       200,
       150,
       0,
       "VGP-400x200"},
      {"one H of S leaves no choice of H",
       RectRecord(400, 200, 0),
       {"select pComboBoxS1 300", "expect pComboBoxH1 count 1",
        "expect pComboBoxH1 enabled 0"},
       300,
       150,
       170,
       0,
       "VGP-300x150"},
      // Turned, S lies in B: a new H goes into A and S stays.
      {"turned section",
       RectRecord(400, 200, 0),
       {"check pCheckBoxRotor 1", "select pComboBoxH1 300",
        "expect pComboBoxS1 text 400"},
       300,
       400,
       160,
       1,
       "VGP-400x300"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.rec.variant = 400;
    c.lines.push_back("click pButtonOk");
    ASSERT_TRUE(RunRect(&c.rec, c.lines));
    EXPECT_DOUBLE_EQ(c.rec.end[0].A, c.A);
    EXPECT_DOUBLE_EQ(c.rec.end[0].B, c.B);
    EXPECT_DOUBLE_EQ(c.rec.L, c.L);
    EXPECT_EQ(c.rec.rotation, c.rotation);
    EXPECT_STREQ(c.rec.mat.name, c.name);
  }
}

TEST_F(InsertDialog, FixedSectionModeKeepsTheBoxes) {
  ElementParams rec = RectRecord(400, 200, 0);
  rec.variant = 400;
  RunRect(&rec,
          {"expect pComboBoxNV enabled 0", "expect pComboBoxS1 enabled 0",
           "expect pComboBoxH1 enabled 0", "expect pButtonOk enabled 1",
           "click pButtonCancel"},
          4);
}

}  // namespace

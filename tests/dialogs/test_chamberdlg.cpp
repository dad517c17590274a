// The plenum chamber dialog driven as a person would: the connection kind
// buttons, the execution box, the flow with its range check, "Выбрать",
// the designations, the grid and the sketch, grille and view-only modes,
// and a dialog without a usable table.
#include <cstring>
#include <string>

#include "camerad.h"
#include "dialogfixture.h"
#include "hostdriver.h"

namespace {

// Drives the chamber dialog through text scripts and checks both what its controls show and what
// it leaves in the element record. A test first sets up the catalogue table, from the installed
// samples or from lines built by Row, because the dialog works from that table. Run then opens the
// dialog on a record, plays the script against it and hands back its result, true after OK and
// false after Cancel. Flow travels in the record's mat.thickness, body size in end[2] and the
// chosen execution in variant. Messages are read afterwards from the host journal.
class ChamberDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InstallSamples({kPlenumChamber});
  }
  // One table line: designation, inlet, outlet, body, flags (side,
  // top/bottom, rear) and the flow range.
  static std::string Row(const std::string& marka, double s1, double h1,
                         double s2, double h2, double qmin, double qmax,
                         const char* isp = "1\t1\t1", double s3 = 600,
                         double h3 = 500, double dL = 700) {
    // The buffer takes just the numeric middle of the line; the designation and picture names are
    // joined as strings afterwards, so their length isn't bounded by it.
    char b[256];
    // Column order differs from parameter order: dL comes fifth, before s3 and h3, and isp goes in
    // after the three constants. isp carries its own tabs and so fills three columns, which makes
    // 25 in all: 1 designation, 7 sizes, 3 constants, 3 flags, 2 flow limits, 6 pictures and 3
    // closing values. A flag string with another number of tabs would shift everything after it.
    std::snprintf(b, sizeof b,
                  "\t%g\t%g\t%g\t%g\t%g\t%g\t%g\t50\t7\t30\t%s\t%g\t%g", s1, h1,
                  s2, h2, dL, s3, h3, isp, qmin, qmax);
    std::string r = marka + b;
    for (int k = 1; k <= 6; ++k) r += "\tpic" + std::to_string(k) + ".jpg";
    return r + "\t1\t2.5\t900";
  }
  bool Run(ElementParams* rec, std::vector<std::string> lines, int mode = 1,
           bool grille = false) {
    // The script object has to exist before the dialog opens and stay alive until it closes; the
    // names of the forms it met are copied out before it goes.
    FormScript script({Lines(std::move(lines))});
    bool ok = RunChamberDialog(static_cast<int16_t>(mode), rec, grille);
    shown = script.shown;
    return ok;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& m : hostdrv::Journal()) out.push_back(m.text);
    return out;
  }
  std::vector<std::string> shown;
};

TEST_F(ChamberDialog, NewChamberTakesTheFirstExecutionOfTheTable) {
  ElementParams rec;
  // A blank record gets its flow from the model: 445 is the middle of the 240 - 650 range in the
  // grid, (240 + 650) / 2.
  ASSERT_TRUE(Run(
      &rec,
      {"expect pSpeedButton2 down 1", "expect pSpeedButton1 down 0",
       "expect pComboBoxIsp text сверху или снизу",
       "expect pComboBoxIsp count 3", "expect pComboBoxObozn text КСП 300х150",
       "expect pEditWork text 445",
       "expect pGrid cell:0:0 Диаметр, воздуховод, вх., D, мм",
       "expect pGrid cell:0:1 160", "expect pGrid cell:6:1 240 - 650",
       "expect pGrid cell:8:0 Масса, m, кг", "expect pButtonOk enabled 1",
       "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"CameraDlg"});
  EXPECT_EQ(rec.variant, kChamberTopBottom);
  EXPECT_EQ(hostdrv::ToUtf8(rec.mat.name), "КСП 300х150");
  float flow = rec.mat.thickness;
  EXPECT_EQ(flow, 445.0f);
  double A1 = rec.end[0].A, B2 = rec.end[1].B, L = rec.L, A3 = rec.end[2].A;
  EXPECT_EQ(A1, 160);
  EXPECT_EQ(B2, 150);
  EXPECT_EQ(L, 200);
  EXPECT_EQ(A3, 340);
  // The end points of the chosen execution came with it: the outlet on top.
  double z2 = rec.end[1].z;
  EXPECT_GT(z2, 0);
}

TEST_F(ChamberDialog, KindsWithoutExecutionsAreDisabled) {
  // A zero second size means a round end, so R-R is kind 0 and R-P, with h2 = 200, is kind 1.
  // Buttons are numbered one above the kind, hence 1 and 2 work while 3 and 4 have no row. The
  // flags 0 0 1 leave R-P the rear execution alone.
  Table(kPlenumChamber, {Row("R-R", 250, 0, 315, 0, 300, 900),
                         Row("R-P", 250, 0, 400, 200, 300, 900, "0\t0\t1")});
  ElementParams rec;
  ASSERT_TRUE(Run(
      &rec, {"expect pSpeedButton3 enabled 0", "expect pSpeedButton4 enabled 0",
             "expect pSpeedButton1 down 1", "expect pComboBoxIsp count 3",
             "click pSpeedButton2", "expect pComboBoxIsp count 1",
             "expect pComboBoxIsp text сзади", "expect pComboBoxObozn text R-P",
             "click pButtonOk"}));
  EXPECT_EQ(rec.variant, kChamberRear);
  double B2 = rec.end[1].B;
  EXPECT_EQ(B2, 200);
}

TEST_F(ChamberDialog, GridHasEightToTenColumns) {
  // Each rectangular end adds a height column before the mass. Round to round puts the mass at
  // index 7, eight columns; rectangular to rectangular puts it at index 9, ten columns.
  Table(kPlenumChamber, {Row("R-R", 250, 0, 315, 0, 300, 900),
                         Row("P-P", 300, 150, 400, 200, 300, 900)});
  ElementParams rec;
  ASSERT_TRUE(
      Run(&rec, {"expect pGrid cell:7:0 Масса, m, кг",
                 "expect pGrid cell:6:0 Материал корпуса",
                 "click pSpeedButton4", "expect pGrid cell:9:0 Масса, m, кг",
                 "expect pGrid cell:1:0 Высота, воздуховод, вх., B, мм",
                 "click pButtonOk"}));
  EXPECT_EQ(hostdrv::ToUtf8(rec.mat.name), "P-P");
}

TEST_F(ChamberDialog, NoFittingModelNamesTheNearestRange) {
  // A flow of 1000 falls in the gap between the ranges, 100 above the first and 200 below the
  // second, so the message has to name 500-900.
  Table(kPlenumChamber, {Row("A", 250, 0, 315, 0, 500, 900, "0\t0\t1"),
                         Row("B", 250, 0, 315, 0, 1200, 2000, "0\t0\t1")});
  ElementParams rec;
  ASSERT_FALSE(
      Run(&rec, {"set pEditWork 1000", "expect pButtonOk enabled 0",
                 "click pButtonCho", "expect pComboBoxObozn count 0",
                 "expect pButtonHar enabled 0", "click pButtonCancel"}));
  // The text check inside the loop runs only for a matching error, so without this flag a missing
  // message would pass unnoticed.
  bool named = false;
  for (const auto& m : hostdrv::Journal())
    if (m.kind == "error" &&
        m.text.find("Не найдена расширительная камера") != std::string::npos) {
      EXPECT_NE(m.text.find("для одной расширительной камеры 500-900 м3/ч"),
                std::string::npos)
          << m.text;
      named = true;
    }
  EXPECT_TRUE(named);
}

TEST_F(ChamberDialog, FlowFitsUpToTheRangeEndAndATenthBeyond) {
  // Qmax 1000: a flow less than a tenth above it still fits, one more
  // than a tenth above does not (flows are kept as floats: these are
  // exact).
  Table(kPlenumChamber, {Row("A", 250, 0, 315, 0, 500, 1000, "0\t0\t1")});
  // A placed chamber of the model: its own sizes and flow.
  ElementParams rec;
  // Fills the record from the table row; the flow is set after this call so that the tested value
  // is the one the dialog receives.
  ASSERT_TRUE(SelectChamberByName(&rec, "A", 1));
  rec.mat.thickness = 1000.0625f;
  ASSERT_TRUE(Run(&rec, {"expect pComboBoxObozn text A", "click pButtonOk"}));
  // Copied from the record just accepted, so that the flow alone differs between the two runs:
  // 0.0625 over the limit passes, 0.125 over does not.
  ElementParams beyond = rec;
  beyond.mat.thickness = 1000.125f;
  ASSERT_FALSE(
      Run(&beyond, {"expect pComboBoxObozn count 0",
                    "expect pButtonOk enabled 0", "click pButtonCancel"}));
}

TEST_F(ChamberDialog, LaterRowOfOneModelIsTheChoice) {
  // Both ranges contain 700, so either row would fit. The body sizes 600 and 650 tell which one
  // was taken, and the count of 1 shows that the shared designation is listed once.
  Table(kPlenumChamber, {Row("A", 250, 0, 315, 0, 500, 900, "0\t0\t1", 600),
                         Row("A", 250, 0, 315, 0, 400, 1000, "0\t0\t1", 650)});
  ElementParams rec;
  ASSERT_TRUE(Run(&rec, {"set pEditWork 700", "click pButtonCho",
                         "expect pComboBoxObozn count 1", "click pButtonOk"}));
  double C = rec.end[2].A;
  EXPECT_EQ(C, 650);
  float flow = rec.mat.thickness;
  EXPECT_EQ(flow, 700.0f);
}

TEST_F(ChamberDialog, GrilleModeOffersOneModelAndKeepsTheFlow) {
  // What the grille dialog hands over: its chamber model, designation and
  // flow of one grille.
  ElementParams rec;
  // Record strings are kept in code page 1251, so the UTF-8 literal is converted before the lookup
  // by name.
  ASSERT_TRUE(SelectChamberByName(&rec, hostdrv::To1251("КСД 200").c_str(), 1));
  std::strcpy(rec.mat.text2, "AMN 300x150");
  rec.mat.thickness = 400;
  // Here the execution is the one thing left to change. pButtonCho wakes when another execution is
  // selected and goes back to disabled once the choice has been applied.
  ASSERT_TRUE(Run(
      &rec,
      {"expect pComboBoxObozn text КСД 200", "expect pComboBoxObozn count 1",
       "expect pComboBoxObozn enabled 0", "expect pEditWork enabled 0",
       "expect pEditWork text 400", "expect pButtonCho enabled 0",
       "expect pComboBoxVozdRaspr text AMN 300x150",
       "expect pSpeedButton2 enabled 0", "select pComboBoxIsp сзади",
       "expect pButtonCho enabled 1", "click pButtonCho",
       "expect pButtonCho enabled 0", "click pButtonOk"},
      1, true));
  EXPECT_EQ(rec.variant, kChamberRear);
  float flow = rec.mat.thickness;
  EXPECT_EQ(flow, 400.0f);
}

TEST_F(ChamberDialog, ViewOnlyModeLeavesTheKindButtonOnly) {
  ElementParams rec;
  ASSERT_FALSE(
      Run(&rec,
          {"expect pSpeedButton2 enabled 1", "expect pSpeedButton1 enabled 0",
           "expect pEditWork enabled 0", "expect pComboBoxIsp enabled 0",
           "expect pButtonHar enabled 0", "click pButtonCancel"},
          10));
}

// Without a table (or without an execution in it) the dialog used to find
// no kind and was left without a usable state.
TEST_F(ChamberDialog, WithoutUsableTableTheDialogStaysUsable) {
  // The two cases differ in what is lacking: in the second the table has a row, but its flags 0 0
  // 0 offer no execution.
  for (bool empty : {false, true}) {
    if (empty)
      Table(kPlenumChamber, {Row("X", 250, 0, 315, 0, 500, 900, "0\t0\t0")});
    else
      Install("", kPlenumChamber);
    ElementParams rec;
    // A value unlike the default, so that a cancelled dialog which reset or refilled the record
    // would show up in the byte comparison below.
    rec.L = 123;
    const ElementParams before = rec;
    ASSERT_FALSE(
        Run(&rec, {"expect pSpeedButton1 down 0", "expect pSpeedButton2 down 0",
                   "expect pComboBoxObozn count 0",
                   "expect pButtonOk enabled 0", "click pButtonCancel"}))
        << empty;
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0) << empty;
  }
}

TEST_F(ChamberDialog, MissingCharacteristicIsReportedFromTheButtonOnly) {
  Table(kPlenumChamber, {Row("A", 250, 0, 315, 0, 500, 900, "0\t0\t1")});
  ElementParams rec;
  ASSERT_TRUE(Run(&rec, {"expect pComboBoxObozn text A", "click pButtonOk"}));
  int reported = 0;
  for (const auto& m : hostdrv::Journal()) reported += m.id == 3010;
  EXPECT_EQ(reported, 0) << "choosing a model reads no characteristic";
  ElementParams again = rec;
  ASSERT_TRUE(Run(&again, {"click pButtonHar", "click pButtonOk"}));
  // The journal is read from its start again. The first pass added nothing, so the total of 1
  // belongs to the click on pButtonHar.
  for (const auto& m : hostdrv::Journal()) reported += m.id == 3010;
  EXPECT_EQ(reported, 1);
  // mat.density carries the pressure loss here; with no characteristic to read, it keeps its 0.
  float loss = again.mat.density;
  EXPECT_EQ(loss, 0.0f) << "the pressure loss stays";
}

TEST(ChamberKinds, SecondSizeOfATenthIsRound) {
  struct Case {
    double b1, b2;
    int kind;
  };
  // In these cases a rectangular outlet adds 1 and a rectangular inlet adds 2, so 150 and 200 give
  // 3. A second size of 0.1 counts as none: 0.1 and 150 give 1, the same as 0 and 150.
  const Case cases[] = {{0, 0, 0},   {0, 150, 1}, {150, 0, 2},   {150, 200, 3},
                        {0.1, 0, 0}, {0, 0.1, 0}, {0.1, 150, 1}, {150, 0.1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ConnectionKindOf(c.b1, c.b2), c.kind) << c.b1 << " " << c.b2;
}

}  // namespace

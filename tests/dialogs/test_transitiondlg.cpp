// The transition dialogs driven as a person would: sizes chosen among the
// rows of the type's table from the anchored end on, the execution, the
// section turned, the modes, and what comes back to the element.
#include <cstring>

#include "basedlg.h"
#include "circird.h"
#include "cirrect.h"
#include "dialogfixture.h"
#include "rectrect.h"
#include "rectrectd.h"

namespace {

using Runner = bool (*)(int, ElementParams*);

// The comparison covers every byte, padding included, so it suits a record and a copy made from
// it, not two records filled separately.
bool SameBytes(const ElementParams& a, const ElementParams& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A two-ended record: end 1 A x B, end 2 A2 x B2 (B 0: round).
ElementParams Ends(double A, double B, double A2, double B2,
                   int16_t rotation = 0, int16_t bindPoint = 1) {
  ElementParams p;
  p.end[0].A = A;
  p.end[0].B = B;
  p.end[1].A = A2;
  p.end[1].B = B2;
  // Every record built here has length 300. A test that must see the length replaced by a table
  // row sets another value first or expects a different one.
  p.L = 300;
  p.rotation = rotation;
  p.bindPoint = bindPoint;
  return p;
}

// Types 4, 5 and 9 are the tables of the rectangular, rectangular-to-round and round transitions.
// All three dialogs share one function signature, so Run takes the dialog as a pointer and the
// tests can loop over dialogs.
class TransitionDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InstallSamples({4, 5, 9});
  }
  bool Run(Runner run, ElementParams* record, int mode,
           std::vector<std::string> lines) {
    // All the lines form one step, which answers one dialog. The result is true after OK and false
    // after Cancel.
    return Answered({Lines(std::move(lines))},
                    [&] { return run(mode, record); });
  }
};

// ---------------------------------------------------------------------------
// Rectangular transition
// ---------------------------------------------------------------------------
TEST_F(TransitionDialog, NewRectangularTransitionTakesTheFirstRow) {
  // The blank record opens on 300 x 200 to 200 x 100, and accepting it unchanged must still fill
  // in the length and mass of that row.
  ElementParams rec;
  ASSERT_TRUE(
      Run(RunRectRectDialog, &rec, 1,
          {"expect pComboBoxS1 text 300", "expect pComboBoxH1 text 200",
           "expect pComboBoxS2 text 200", "expect pComboBoxH2 text 100",
           "expect pLabelS2 caption Большая сторона А1, мм",
           "expect pSpeedButton1 down 1", "expect pGrid cell:0:1 300",
           "expect pButtonRotor caption Повернуть (0)", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"RectRectDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 300);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 200);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 100);
  EXPECT_DOUBLE_EQ(rec.L, 300);
  EXPECT_EQ(rec.bindPoint, 1);
  // Button N stands for code N - 1 in this dialog, so pSpeedButton1 pressed comes back as 0.
  EXPECT_EQ(rec.variant, 0);
  EXPECT_FLOAT_EQ(rec.catMass, 1.38f);
  // The mass was taken from the table row, and this flag records that.
  EXPECT_EQ(rec.massFromCat, 1);
  // The test asks only that an area was worked out, so it does not depend on the formula.
  EXPECT_GT(rec.area, 0);
  EXPECT_FLOAT_EQ(Defaults(4).A1, 300);
  // No temporary group may stay in the drawing after the dialog closes.
  EXPECT_EQ(TemporaryGroups(), 0);
}

// Each choice limits the boxes after it, and a box whose list changes takes the largest size when
// its old one is no longer offered. S1 = 800 leaves H1 500 and 400 and shows 500; choosing 400
// then brings H2 to 400.
TEST_F(TransitionDialog, RectangularSidesNarrowFromTheAnchoredEnd) {
  ElementParams rec;
  ASSERT_TRUE(
      Run(RunRectRectDialog, &rec, 1,
          {"expect pComboBoxS1 count 9", "expect pComboBoxS1 item:0 2000",
           "select pComboBoxS1 800", "expect pComboBoxH1 count 2",
           "expect pComboBoxH1 item:0 500", "expect pComboBoxH1 text 500",
           "expect pComboBoxS2 text 600", "select pComboBoxH1 400",
           "expect pComboBoxH2 text 400", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 800);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 600);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 400);
  EXPECT_FLOAT_EQ(rec.catMass, 3.81f);

  // Anchored at end 2, end 2 chooses among every s2 and end 1 follows it;
  // moving the anchor reads the table again at once.
  rec = Ends(600, 400, 500, 300, 0, 2);
  ASSERT_TRUE(
      Run(RunRectRectDialog, &rec, 1,
          {"expect pComboBoxS2 count 11", "expect pComboBoxS2 item:0 1600",
           "expect pComboBoxH2 count 1", "expect pComboBoxS1 count 1",
           "expect pComboBoxH1 count 2", "expect pComboBoxH1 text 400",
           "check pRadioButtonPoint1 1", "expect pComboBoxS1 count 9",
           "expect pComboBoxH1 count 2", "expect pComboBoxS2 count 1",
           "click pButtonOk"}));
  // Moving the anchor must not lose sizes that the newly read lists still contain, so 600 x 400
  // survives the change from end 2 to end 1.
  EXPECT_EQ(rec.bindPoint, 1);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 600);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 400);
}

// A side no row offers gives way to the largest one, and the other boxes
// follow that side rather than keeping sizes no row has.
TEST_F(TransitionDialog, RectangularSideAbsentFromTheTable) {
  // 700 is no S1 in the table, so the largest, 2000, is taken. The remaining boxes are filled from
  // the rows of 2000, ending at 1000 and 1600 x 800, not at the 350 and 650 x 300 of the record.
  ElementParams rec = Ends(700, 350, 650, 300);
  // A length of 999 makes it visible that the row's 400 was written over it.
  rec.L = 999;
  ASSERT_TRUE(Run(RunRectRectDialog, &rec, 1, {"click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 2000);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 1000);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 1600);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 800);
  EXPECT_DOUBLE_EQ(rec.L, 400);
  EXPECT_FLOAT_EQ(rec.catMass, 16.02f);
}

// At rotation 1 the record holds the larger side S in B and H in A, while the boxes go on showing
// S as S1. The turn must therefore be undone when the boxes are read and applied again when the
// record is written.
TEST_F(TransitionDialog, RectangularTurnKeepsSInB) {
  ElementParams rec = Ends(400, 200, 300, 200);
  ASSERT_TRUE(
      Run(RunRectRectDialog, &rec, 1,
          {"click pButtonRotor", "expect pButtonRotor caption Повернуть (1)",
           "expect pComboBoxS1 text 400", "select pComboBoxS1 500",
           "click pButtonOk"}));
  EXPECT_EQ(rec.rotation, 1);
  // 500x400 / 400x300 (H 200 is no side of S 500: the larger H is
  // taken), S in B for both ends.
  EXPECT_DOUBLE_EQ(rec.end[0].B, 500);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].B, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 300);
}

TEST_F(TransitionDialog, RectangularExecutionFromTheStoredCode) {
  ElementParams rec = Ends(400, 200, 300, 200);
  // The older code words count from 81, so 82 is execution 1 and shows the second button pressed.
  // Clicking the fourth button stores the plain code 3, not 84.
  rec.variant = 82;
  ASSERT_TRUE(Run(RunRectRectDialog, &rec, 1,
                  {"expect pSpeedButton2 down 1", "expect pSpeedButton1 down 0",
                   "click pSpeedButton4", "expect pSpeedButton2 down 0",
                   "click pButtonOk"}));
  EXPECT_EQ(rec.variant, 3);
}

// Only the code words of the older storage (81..84, 21..24) are brought
// back to an execution; any other stored code comes back as it was.
TEST_F(TransitionDialog, StoredCodesOutsideTheOlderRangeAreKept) {
  // The cases sit at and just outside the edges of the older ranges: 84 becomes 3 and 21 becomes
  // 0, while 85 and 25 are one past the end and stay. Each dialog has its own range, 81 to 84 for
  // rectangular and 21 to 24 for rectangular-to-round.
  struct Case {
    const char* what;
    Runner run;
    ElementParams rec;
    int16_t stored, back;
    const char* down;  // the execution button shown pressed, or none
  };
  const Case cases[] = {
      {"rect 84", RunRectRectDialog, Ends(400, 200, 300, 200), 84, 3,
       "pSpeedButton4"},
      {"rect 85", RunRectRectDialog, Ends(400, 200, 300, 200), 85, 85, nullptr},
      {"rect 50", RunRectRectDialog, Ends(400, 200, 300, 200), 50, 50, nullptr},
      {"rect-round 21", RunCirRectDialog, Ends(400, 200, 315, 0), 21, 0,
       "pSpeedButton1"},
      {"rect-round 50", RunCirRectDialog, Ends(400, 200, 315, 0), 50, 50,
       nullptr},
      {"rect-round 25", RunCirRectDialog, Ends(400, 200, 315, 0), 25, 25,
       nullptr},
  };
  for (const Case& c : cases) {
    ElementParams rec = c.rec;
    rec.variant = c.stored;
    // All four buttons are checked, so a wrong second button pressed is caught too. When down is
    // null, every one of them is expected to be up.
    std::vector<std::string> lines;
    for (const char* b :
         {"pSpeedButton1", "pSpeedButton2", "pSpeedButton3", "pSpeedButton4"})
      lines.push_back(std::string("expect ") + b + " down " +
                      (c.down && std::string(c.down) == b ? "1" : "0"));
    lines.push_back("click pButtonOk");
    ASSERT_TRUE(Run(c.run, &rec, 1, lines)) << c.what;
    const int16_t back = rec.variant;
    EXPECT_EQ(back, c.back) << c.what;
  }
}

// The size boxes take typing only when it names an item.
TEST_F(TransitionDialog, RectangularTypedSizeCountsOnlyAsAnItem) {
  // 123 is not in the list, so H1 stays at 200 as if nothing had been typed. 1000 is an item and
  // acts like a selection: the H list is read again and 800 is shown.
  ElementParams rec = Ends(400, 200, 300, 200);
  ASSERT_TRUE(Run(RunRectRectDialog, &rec, 1,
                  {"set pComboBoxS1 123", "expect pComboBoxH1 text 200",
                   "set pComboBoxS1 1000", "expect pComboBoxH1 text 800",
                   "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 1000);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 800);
}

// Mode 4 locks the size boxes of the anchored end and leaves the other end open, so moving
// bindPoint from 1 to 2 swaps which boxes are locked. Mode 10 also locks OK, the executions and
// the sizes of both ends.
TEST_F(TransitionDialog, ModesDecideWhichBoxesStayOpen) {
  struct Case {
    Runner run;
    int mode;
    int16_t bindPoint;
    std::vector<std::string> lines;
  } cases[] = {
      {RunRectRectDialog,
       4,
       1,
       {"expect pComboBoxS1 enabled 0", "expect pComboBoxH1 enabled 0",
        "expect pComboBoxS2 enabled 1", "expect pComboBoxH2 enabled 1",
        "expect pRadioButtonPoint2 enabled 0"}},
      {RunRectRectDialog,
       4,
       2,
       {"expect pComboBoxS1 enabled 1", "expect pComboBoxS2 enabled 0",
        "expect pComboBoxH2 enabled 0"}},
      {RunRectRectDialog,
       10,
       1,
       {"expect pButtonOk enabled 0", "expect pComboBoxS2 enabled 0",
        "expect pSpeedButton2 enabled 0", "expect pButtonRotor enabled 0",
        "expect pButtonCancel enabled 1"}},
      {RunCirCirDialog,
       4,
       1,
       {"expect pComboBoxS1 enabled 0", "expect pComboBoxS2 enabled 1",
        "expect pComboBoxIsp enabled 1"}},
      {RunCirCirDialog,
       4,
       2,
       {"expect pComboBoxS1 enabled 1", "expect pComboBoxS2 enabled 0"}},
      {RunCirRectDialog,
       4,
       1,
       {"expect pComboBoxS1 enabled 0", "expect pComboBoxH1 enabled 0",
        "expect pComboBoxD enabled 1"}},
      {RunCirRectDialog,
       10,
       2,
       {"expect pComboBoxD enabled 0", "expect pComboBoxS1 enabled 0",
        "expect pSpeedButton3 enabled 0", "expect pButtonOk enabled 0"}},
  };
  for (const Case& c : cases) {
    // The mode and anchor are added to any failure message, since all the cases share the checks
    // below.
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.bindPoint);
    // Each dialog gets a record of its own shape: two rectangles, two circles, or a rectangle and
    // a circle. The B of 0 marks the round ends.
    ElementParams rec = c.run == RunRectRectDialog ? Ends(400, 200, 300, 200)
                        : c.run == RunCirCirDialog ? Ends(200, 0, 180, 0)
                                                   : Ends(400, 200, 315, 0);
    rec.bindPoint = c.bindPoint;
    // The copy is made after the anchor is set, so it is exactly the record the dialog receives.
    ElementParams before = rec;
    std::vector<std::string> lines = c.lines;
    // Cancel is the one way out that works in every case, because mode 10 disables OK. It also
    // lets each case check that the record comes back unchanged.
    lines.push_back("click pButtonCancel");
    EXPECT_FALSE(Run(c.run, &rec, c.mode, lines));
    EXPECT_TRUE(SameBytes(rec, before));
  }
}

TEST_F(TransitionDialog, MissingTablesLeaveTheRecordsSizes) {
  // The sample tables from SetUp are replaced for all three types, so each dialog below opens with
  // empty lists. OK must then return the sizes and length the record had, not values read from
  // empty boxes.
  for (int type : {4, 5, 9}) Install("", type);
  ElementParams rect = Ends(500, 300, 400, 300);
  ASSERT_TRUE(Run(RunRectRectDialog, &rect, 1,
                  {"expect pComboBoxS1 count 0", "expect pComboBoxH2 count 0",
                   "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rect.end[0].A, 500);
  EXPECT_DOUBLE_EQ(rect.end[1].B, 300);
  EXPECT_DOUBLE_EQ(rect.L, 300);
  ElementParams round = Ends(315, 0, 250, 0);
  ASSERT_TRUE(Run(RunCirCirDialog, &round, 1,
                  {"expect pComboBoxS2 count 0", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(round.end[0].A, 315);
  EXPECT_DOUBLE_EQ(round.end[1].A, 250);
  ElementParams mixed = Ends(400, 200, 315, 0);
  ASSERT_TRUE(Run(RunCirRectDialog, &mixed, 1,
                  {"expect pComboBoxD count 0", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(mixed.end[1].A, 315);
}

// Rows with sizes no size list can show are left out.
TEST_F(TransitionDialog, DamagedRowsAreLeftOut) {
  // Of the rows in this table only those with S1 = 400 can be listed. The record's 600 is
  // therefore absent and gives way to 400, with end 2 following at 300.
  Install(fs::path(DIALOG_FIXTURES) / "damaged.l04", 4);
  ElementParams rec = Ends(600, 300, 500, 300);
  ASSERT_TRUE(Run(RunRectRectDialog, &rec, 1,
                  {"expect pComboBoxS1 count 1", "expect pComboBoxS1 text 400",
                   "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 400);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 300);
  EXPECT_DOUBLE_EQ(rec.L, 300);
  // The mark tells which row was taken, which the sizes alone would not prove.
  EXPECT_EQ(rec.mark, 2);
}

// ---------------------------------------------------------------------------
// Round-to-round transition
// ---------------------------------------------------------------------------
TEST_F(TransitionDialog, NewRoundTransitionTakesTheFirstRow) {
  // The blank record opens on 125/100. The grid shows the length with one decimal, 200.0, while
  // the record gets the number 200.
  ElementParams rec;
  ASSERT_TRUE(Run(
      RunCirCirDialog, &rec, 1,
      {"expect pComboBoxS1 text 125", "expect pComboBoxS2 text 100",
       "expect pComboBoxIsp index 1", "expect pComboBoxIsp text симметричное",
       "expect pGrid cell:0:1 200.0", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"CirCirDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 125);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 100);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 0);
  EXPECT_DOUBLE_EQ(rec.L, 200);
  // The list position is not the code: index 1, the symmetric execution, is stored as 3, and index
  // 0 is stored as 1.
  EXPECT_EQ(rec.variant, 3);
  EXPECT_FLOAT_EQ(rec.catMass, 0.42f);
  EXPECT_FLOAT_EQ(Defaults(9).A1, 125);
  EXPECT_EQ(TemporaryGroups(), 0);
}

TEST_F(TransitionDialog, RoundDiametersFollowTheAnchor) {
  // With end 2 anchored at 125, the S1 list holds just the two diameters that go with it, 200 and
  // 140. After the anchor moves to end 1 all 21 values of S1 are offered and S2 narrows to the two
  // that go with 200.
  ElementParams rec = Ends(200, 0, 125, 0, 0, 2);
  ASSERT_TRUE(
      Run(RunCirCirDialog, &rec, 1,
          {"expect pComboBoxS2 count 21", "expect pComboBoxS2 item:0 1120",
           "expect pComboBoxS1 count 2", "expect pComboBoxS1 item:0 200",
           "expect pComboBoxS1 item:1 140", "check pRadioButtonPoint1 1",
           "expect pComboBoxS1 count 21", "expect pComboBoxS2 count 2",
           "select pComboBoxS2 180", "click pButtonOk"}));
  EXPECT_EQ(rec.bindPoint, 1);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 180);
  EXPECT_FLOAT_EQ(rec.catMass, 0.7f);
}

// The rows of this table are out of order and repeat a size pair. The lists must still be sorted
// from the largest down, with 400 first and 250 last, and show each diameter once.
TEST_F(TransitionDialog, RoundListsAreDescendingWithOneItemPerSize) {
  Install(fs::path(DIALOG_FIXTURES) / "unordered.l09", 9);
  ElementParams rec = Ends(250, 0, 200, 0);
  ASSERT_TRUE(
      Run(RunCirCirDialog, &rec, 1,
          {"expect pComboBoxS1 count 3", "expect pComboBoxS1 item:0 400",
           "expect pComboBoxS1 item:2 250", "expect pComboBoxS2 count 2",
           "expect pComboBoxS2 item:0 200", "click pButtonOk"}));
  // The first of the two 250/200 rows.
  EXPECT_DOUBLE_EQ(rec.L, 280);
  // Two rows share 250/200, so the mark, the length 280 and the mass together show that the
  // earlier row was used.
  EXPECT_EQ(rec.mark, 3);
  EXPECT_FLOAT_EQ(rec.catMass, 1.2f);
}

TEST_F(TransitionDialog, RoundDiameterAbsentFromTheTable) {
  // 130 is not offered, so the largest diameter, 1250, replaces it. That leaves a single S2, 1120,
  // and the record's 110 is dropped with it.
  ElementParams rec = Ends(130, 0, 110, 0);
  ASSERT_TRUE(Run(RunCirCirDialog, &rec, 1,
                  {"expect pComboBoxS2 count 1", "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 1250);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 1120);
  EXPECT_FLOAT_EQ(rec.catMass, 8.77f);
}

TEST_F(TransitionDialog, RoundExecutionAndRotation) {
  ElementParams rec = Ends(200, 0, 180, 0);
  // An unknown code opens the list at index 1 instead of leaving it without a selection. Choosing
  // index 0 then stores 1, and two clicks on the button, starting from rotation 0, store 2.
  rec.variant = 7;  // no execution of this transition
  ASSERT_TRUE(
      Run(RunCirCirDialog, &rec, 1,
          {"expect pComboBoxIsp index 1", "select pComboBoxIsp 0",
           "click pButtonRotor", "click pButtonRotor",
           "expect pButtonRotor caption Повернуть (2)", "click pButtonOk"}));
  EXPECT_EQ(rec.variant, 1);
  EXPECT_EQ(rec.rotation, 2);
}

// ---------------------------------------------------------------------------
// Rectangular-to-round transition
// ---------------------------------------------------------------------------
TEST_F(TransitionDialog, NewRectangularToRoundTakesTheFirstRow) {
  ElementParams rec;
  ASSERT_TRUE(Run(RunCirRectDialog, &rec, 1,
                  {"expect pComboBoxS1 text 200", "expect pComboBoxH1 text 100",
                   "expect pComboBoxD text 160",
                   "expect pLabelS1 caption Большая сторона А, мм",
                   "expect pGrid cell:0:1 200", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"CirRectDlg"});
  EXPECT_DOUBLE_EQ(rec.end[0].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 100);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 160);
  // B must stay 0 at end 2, because that is what marks the end as round.
  EXPECT_DOUBLE_EQ(rec.end[1].B, 0);
  EXPECT_DOUBLE_EQ(rec.L, 200);
  EXPECT_FLOAT_EQ(rec.catMass, 0.45f);
  EXPECT_FLOAT_EQ(Defaults(5).A1, 200);
}

TEST_F(TransitionDialog, RectangularToRoundAnchoredAtTheRoundEnd) {
  // The diameter 400 leads here and the rectangle follows. Typing 123 changes nothing, since it is
  // no item, so S1 stays 500. Typing 630 acts as a choice and moves S1 to 800 and H1 to 500.
  ElementParams rec = Ends(500, 300, 400, 0, 0, 2);
  ASSERT_TRUE(Run(RunCirRectDialog, &rec, 1,
                  {"expect pComboBoxD count 10", "expect pComboBoxS1 count 1",
                   "expect pComboBoxH1 count 2", "set pComboBoxD 123",
                   "expect pComboBoxS1 text 500", "set pComboBoxD 630",
                   "expect pComboBoxS1 text 800", "expect pComboBoxH1 text 500",
                   "click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[0].A, 800);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 500);
  EXPECT_DOUBLE_EQ(rec.end[1].A, 630);
  EXPECT_DOUBLE_EQ(rec.L, 450);
  EXPECT_FLOAT_EQ(rec.catMass, 5.94f);
}

TEST_F(TransitionDialog, RectangularToRoundTurnedAndExecution) {
  // Rotation 1: S (400) in B, H (200) in A; stored code word 23.
  ElementParams rec = Ends(200, 400, 315, 0, 1);
  // The older words of this dialog count from 21, so 23 is execution 2 and the third button is
  // pressed; the plain 2 is stored on OK.
  rec.variant = 23;
  ASSERT_TRUE(Run(RunCirRectDialog, &rec, 1,
                  {"expect pComboBoxS1 text 400", "expect pComboBoxH1 text 200",
                   "expect pSpeedButton3 down 1", "select pComboBoxS1 500",
                   "expect pComboBoxH1 text 300", "click pButtonOk"}));
  EXPECT_EQ(rec.variant, 2);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 500);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 300);
  // The round end follows the rectangle: with 500 x 300 chosen the record's 315 gives way to 400.
  // The round end has no sides to swap, so its diameter stays in A at any rotation.
  EXPECT_DOUBLE_EQ(rec.end[1].A, 400);
  EXPECT_DOUBLE_EQ(rec.L, 350);

  // This half starts unturned and clicks the button once. The sizes are not chosen again, yet 400
  // x 200 must come back as A = 200 and B = 400, with the fourth button stored as 3.
  rec = Ends(400, 200, 315, 0);
  ASSERT_TRUE(
      Run(RunCirRectDialog, &rec, 1,
          {"click pButtonRotor", "click pSpeedButton4", "click pButtonOk"}));
  EXPECT_EQ(rec.rotation, 1);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 200);
  EXPECT_DOUBLE_EQ(rec.end[0].B, 400);
  EXPECT_EQ(rec.variant, 3);
}

TEST_F(TransitionDialog, RectangularToRoundWithoutADiameterGetsOneHundred) {
  Install(fs::path(DIALOG_FIXTURES) / "empty.l05", 5);
  // The table has no rows to supply a diameter and the record holds 0, so 100 is put in to keep
  // end 2 usable. The rectangle has a size of its own and keeps 400.
  ElementParams rec = Ends(400, 200, 0, 0);
  ASSERT_TRUE(Run(RunCirRectDialog, &rec, 1, {"click pButtonOk"}));
  EXPECT_DOUBLE_EQ(rec.end[1].A, 100);
  EXPECT_DOUBLE_EQ(rec.end[0].A, 400);
}

// The elements open their dialogs and take the result.
TEST_F(TransitionDialog, ElementsOpenTheirDialogs) {
  CCirRect mixed;
  mixed.SetParams(Ends(400, 200, 315, 0));
  {
    // The inner block ends this script before the next one is made for the cancelled dialog.
    FormScript script({Lines({"select pComboBoxS1 600", "click pButtonOk"})});
    EXPECT_TRUE(mixed.RunParamsDialog(1));
    EXPECT_EQ(script.shown, std::vector<std::string>{"CirRectDlg"});
  }
  // The new size is read back from the element itself, which shows that it took over the dialog's
  // result.
  EXPECT_DOUBLE_EQ(mixed.Params().end[0].A, 600);
  CCirCir round;
  round.SetParams(Ends(200, 0, 180, 0));
  FormScript cancel({Lines({"click pButtonCancel"})});
  EXPECT_FALSE(round.RunParamsDialog(1));
  // After Cancel the element must still hold the diameter it was given.
  EXPECT_DOUBLE_EQ(round.Params().end[0].A, 200);
}

}  // namespace

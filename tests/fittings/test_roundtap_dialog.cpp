// The round tap's parameter dialog: the tap diameters and duct sizes of
// the round-tap table, L and R from the row, and the run from the element.
#include <cmath>

#include "buildfixture.h"
#include "cutcir.h"
#include "cutcird.h"
#include "dialogdriver.h"
#include "hostmodel.h"

namespace {

// Checks how the round tap's dialog turns table rows into an element record. InitControls fills
// the boxes and picks a row; after that a test changes a control and calls its handler by hand,
// and the handler brings the boxes and Params up to date. The mounting decides whether a duct size
// can be chosen at all. The last test runs the same dialog through CCutCir with scripted clicks,
// to see that OK hands the result to the element and Cancel does not.
class RoundTapDialog : public BuildTest {
 protected:
  // Keeps the order of the box, so comparisons check the sorting as well as the contents.
  static std::vector<std::string> Items(vcl::TComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->Items()->Count(); ++i)
      out.push_back(box->Items()->Strings(i).c_str());
    return out;
  }
};

using Strings = std::vector<std::string>;

TEST_F(RoundTapDialog, NewTapTakesTheFirstRowOnARectangularDuct) {
  ElementParams r;
  TCutCirDlg d(vcl::Application, 1, &r);
  d.InitControls();
  EXPECT_EQ(d.HelpTopic(), 2049);
  EXPECT_EQ(d.ElementType, 19);
  EXPECT_EQ(d.PartC(), 1);
  EXPECT_EQ(Items(d.pComboBoxS1), (Strings{"250", "200", "160", "125", "100"}));
  // The list runs from large to small, yet a new tap starts on 100, the table's first row and the
  // last item here.
  EXPECT_EQ(d.pComboBoxS1->Text(), "100");
  const ElementParams& P = d.Params;
  EXPECT_NEAR(P.end[0].A, 100, 1e-9);
  EXPECT_NEAR(P.end[1].A, 100, 1e-9);
  EXPECT_EQ(P.end[1].B, 0);
  // The row's "R" column is the tap length, its "L" column the size R.
  EXPECT_NEAR(P.L, 100, 1e-9);
  EXPECT_NEAR(P.R, 50, 1e-9);
  EXPECT_NEAR(P.p, 175.8f, 1e-3);
  // Part C is the hundreds digit of the code: parts 0, 0, 1 give 100, and a round duct gives 0.
  EXPECT_EQ(P.variant, 100);
  EXPECT_FALSE(d.pComboBoxS3->Enabled());
  EXPECT_TRUE(d.pSpeedButton100->Down());
  // A rectangular duct has no diameter to choose, so the size list stays empty and its box
  // disabled.
  EXPECT_TRUE(d.Sizes().empty());
  EXPECT_EQ(d.pGrid->Cells(0, 0), vcl::AnsiString("L, ") + Dic->GetText(601));
  EXPECT_EQ(d.pGrid->Cells(1, 0), vcl::AnsiString("R, ") + Dic->GetText(601));
  // The casts give the list one element type, as the controls are of different classes.
  for (vcl::TControl* c : {static_cast<vcl::TControl*>(d.pComboBoxH1),
                           static_cast<vcl::TControl*>(d.pSpeedButton010),
                           static_cast<vcl::TControl*>(d.pSpeedButton10),
                           static_cast<vcl::TControl*>(d.pCheckBoxIsp)}) {
    EXPECT_FALSE(c->Visible());
    EXPECT_FALSE(c->Enabled());
  }
  EXPECT_TRUE(d.pCheckBoxPkr->Visible());
}

TEST_F(RoundTapDialog, OnARoundDuctTheDuctSizesOfTheDiameter) {
  ElementParams r;
  TCutCirDlg d(vcl::Application, 1, &r);
  d.InitControls();
  d.pSpeedButton0100->SetDown(true);
  // The handler is called as a real click would do; it moves the dialog over to the round-duct
  // rows.
  d.pSpeedButtonClick();
  EXPECT_EQ(d.PartC(), 0);
  EXPECT_EQ(d.Params.variant, 0);
  EXPECT_EQ(Items(d.pComboBoxS3), (Strings{"400", "315", "250", "200", "160"}));
  EXPECT_TRUE(d.pComboBoxS3->Enabled());
  EXPECT_NEAR(d.Params.end[2].A, 400, 1e-9);
  // The length changes with the mounting: 120 here, 100 on a rectangular duct.
  EXPECT_NEAR(d.Params.L, 120, 1e-9);
  ASSERT_EQ(d.Sizes().size(), 5u);
  EXPECT_NEAR(d.Sizes()[0].L, 120, 1e-9);

  // Another tap diameter: its duct sizes; the wanted duct size stays.
  d.pComboBoxS1->SetItemIndex(2);  // 160
  d.pComboBoxS1Change();
  EXPECT_NEAR(d.Params.end[1].A, 160, 1e-9);
  EXPECT_EQ(Items(d.pComboBoxS3),
            (Strings{"630", "500", "400", "315", "250", "200"}));
  // 400 is now the third item. Keeping the old index 0 instead of the value would have chosen 630.
  EXPECT_EQ(d.pComboBoxS3->Text(), "400");
  d.pComboBoxS3->SetItemIndex(1);
  d.pComboBoxS3Change();
  EXPECT_NEAR(d.Params.end[2].A, 500, 1e-9);
}

TEST_F(RoundTapDialog, WantedDiameterNotInTheTableTakesTheLargestRow) {
  ElementParams r;
  // 110 lies between the rows 100 and 125. The dialog does not look for the nearest one but takes
  // the top item, 250.
  r.end[0].A = r.end[1].A = 110;
  // 999 occurs in no expected result, so a value carried over from the old record would be
  // noticed.
  r.L = 999;
  r.R = 999;
  PackExecutionCode(&r, 0, 0, 1);
  TCutCirDlg d(vcl::Application, 1, &r);
  d.InitControls();
  EXPECT_EQ(d.pComboBoxS1->Text(), "250");
  EXPECT_NEAR(d.Params.end[0].A, 250, 1e-9);
  // L, R and the catalogue data of the 250 row, not the old values.
  EXPECT_NEAR(d.Params.L, 100, 1e-9);
  EXPECT_NEAR(d.Params.R, 50, 1e-9);
  EXPECT_NEAR(d.Params.p, 290.5f, 1e-3);
}

TEST_F(RoundTapDialog, RectangularTapDefaultsDoNotLeakIntoANewRoundTap) {
  ElementParams rect;
  rect.end[0].A = rect.end[1].A = 200;
  rect.end[0].B = rect.end[1].B = 100;
  rect.L = 150;
  rect.R = 100;
  PackExecutionCode(&rect, 0, 0, 1);
  // Stored under type 18, the rectangular tap. Were they used for type 19, the dialog would open
  // on 200, which the round table also has, with B = 100.
  GlobalVent->StoreTypeDefaults(18, rect);
  ElementParams r;
  TCutCirDlg d(vcl::Application, 1, &r);
  d.InitControls();
  EXPECT_NEAR(d.Params.end[1].A, 100, 1e-9) << "the round table's first row";
  EXPECT_EQ(d.Params.end[1].B, 0);
}

TEST_F(RoundTapDialog, MissingTableLeavesTheBoxesEmpty) {
  // The switch comes before the dialog is built, so InitControls already works without the table.
  CopyText(GlobalVent->ProjConfig().database, MakeDatabase("Empty").c_str());
  ElementParams r;
  TCutCirDlg d(vcl::Application, 1, &r);
  d.InitControls();
  EXPECT_EQ(d.pComboBoxS1->Items()->Count(), 0);
  EXPECT_EQ(d.pComboBoxS3->Items()->Count(), 0);
  EXPECT_TRUE(d.Sizes().empty());
}

TEST_F(RoundTapDialog, ViewOnlyOnARoundDuctDisablesOkAndDuctSize) {
  ElementParams r;
  r.end[0].A = r.end[1].A = 125;
  r.end[2].A = 315;
  PackExecutionCode(&r, 0, 0, 0);
  // Mode 10 is view only; the other dialogs here are opened with 1.
  TCutCirDlg d(vcl::Application, 10, &r);
  d.InitControls();
  EXPECT_FALSE(d.pButtonOk->Enabled());
  // Disabled although the duct is round, where mode 1 enables it; the stored 315 is still shown.
  EXPECT_FALSE(d.pComboBoxS3->Enabled());
  EXPECT_EQ(d.pComboBoxS3->Text(), "315");
  // The record passed in sets no length, so 120 comes from the table row.
  EXPECT_NEAR(d.Params.L, 120, 1e-9);
}

TEST_F(RoundTapDialog, ElementRunsItsOwnDialogAndKeepsTheResult) {
  CCutCir t;
  // Installed before RunParamsDialog, which does not return until the form is closed.
  FormScript script({[](hostdrv::FormAccess& f) {
    EXPECT_EQ(f.ClassName(), "TCutCirDlg");
    for (const char* l : {"click pSpeedButton0100", "select pComboBoxS1 125",
                          "select pComboBoxS3 250", "click pButtonOk"})
      EXPECT_EQ(Act(f, l), "") << l;
  }});
  ASSERT_TRUE(t.RunParamsDialog(1));
  EXPECT_EQ(script.shown, (std::vector<std::string>{"CutCirDlg"}));
  const ElementParams& p = t.Params();
  EXPECT_NEAR(p.end[0].A, 125, 1e-9);
  EXPECT_NEAR(p.end[2].A, 250, 1e-9);
  EXPECT_NEAR(p.L, 120, 1e-9);
  EXPECT_EQ(t.PartC(), 0);
  EXPECT_EQ(p.variant, 0);
  // The element takes over the dialog's size list along with the record.
  EXPECT_EQ(t.Sizes().size(), 6u) << "the duct sizes of d 125";
  EXPECT_EQ(p.inDuct, 1);

  // Cancel leaves the record as it was.
  FormScript cancel({Lines({"select pComboBoxS1 200", "click pButtonCancel"})});
  EXPECT_FALSE(t.RunParamsDialog(1));
  // The script chose 200 before cancelling, so 125 shows that the dialog's edits did not reach the
  // element.
  EXPECT_NEAR(t.Params().end[0].A, 125, 1e-9);
}

}  // namespace

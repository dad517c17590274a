// The equipment dialog bases and the axial fan dialog, answered through the
// form-script driver: the result grid's texts, the duty edits and their
// unit buttons, the purposes, view-only mode, the defaults, the materials
// file, and what comes back to the element.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cmytree.h"
#include "commdlg.h"
#include "elemtypes.h"
#include "fanfixture.h"
#include "hostdriver.h"
#include "ventosd4.h"

namespace {

// GridValueText goes by the text itself: a lone "0" becomes a dash while "0,00" stays. Digits past
// the second decimal are cut, not rounded, so 3,149 gives 3,14.
TEST(ResultGrid, ValueAndRangeTexts) {
  struct Case {
    const char* text;
    const char* value;
  };
  for (const Case& c : std::vector<Case>{{"0", "-"},
                                         {"0,00", "0,00"},
                                         {"3,149", "3,14"},
                                         {"12,345", "12,34"},
                                         {"400", "400"},
                                         {"2,5", "2,5"}})
    EXPECT_EQ(GridValueText(c.text).str(), c.value) << c.text;
  // Two zero bounds leave only the separator; one bound other than zero brings both back, so 0 and
  // 12 give "0 - 12".
  EXPECT_EQ(GridRangeText("0", " - ", "0").str(), " - ");
  EXPECT_EQ(GridRangeText("0", " - ", "12").str(), "0 - 12");
  EXPECT_EQ(GridRangeText("1,2345", " - ", "2").str(), "1,23 - 2");
  // GridNumberText goes by the number instead: a value next to zero, an empty text and a text that
  // is no number all become a dash.
  for (const char* none : {"0", "0,00001", "", "abc"})
    EXPECT_EQ(GridNumberText(none).str(), "-") << none;
  EXPECT_EQ(GridNumberText("12,5").str(), "12,5");
}

TEST(ResultGrid, CaptionGrowsTheGrid) {
  vcl::TStringGrid grid(nullptr);
  grid.SetColCount(6);
  grid.SetRowCount(2);
  grid.SetWidth(400);
  CGrid g;
  g.Attach(&grid);
  // Column 7 lies past the six columns set above, so the grid has to grow to 8 before the caption
  // can go into row 0.
  g.SetCaptionFit(7, "Caption");
  EXPECT_EQ(grid.ColCount(), 8);
  EXPECT_EQ(grid.Cells(7, 0).str(), "Caption");
  // Values and ranges go into row 1, under the captions, and a value next to zero shows as a dash
  // here too.
  g.SetValue(7, "0,00001");
  EXPECT_EQ(grid.Cells(7, 1).str(), "-");
  g.SetRange(2, "0", "0");
  EXPECT_EQ(grid.Cells(2, 1).str(), " - ");
}

class AxialDialog : public FanTest {
 protected:
  // Returns the dialog's own result, which is true after an accepted OK and false after Cancel. On
  // OK the choice comes back through rec and row.
  bool Run(ElementParams* rec, CDtaOsVent* row,
           std::function<void(hostdrv::FormAccess&, TVentOsDlg4*)> step,
           int mode = 1) {
    return Answered(step, [&] { return RunAxialFanDialog(mode, rec, row); });
  }
  // The defaults of a type are kept at its number less one. m starts zeroed, so a field that the
  // call leaves alone reads as 0.
  ParamMac Defaults() {
    ParamMac m{};
    GlobalVent->GetTypeDefaults(kAxialFan - 1, &m);
    return m;
  }
};

TEST_F(AxialDialog, DutyEditsPurposesAndCaptions) {
  ElementParams rec;
  CDtaOsVent row;
  Run(&rec, &row, [&](hostdrv::FormAccess& f, TVentOsDlg4* dlg) {
    // The two flows stand on either side of the limit: rounded to whole numbers they are 4999999
    // and 5000000, and only the first keeps the button enabled.
    Do(f, {
              "set pEditWork 4999999.4",
              "expect pButtonWork enabled 1",
              "set pEditWork 4999999.6",
              "expect pButtonWork enabled 0",
          });
    // An empty flow disables the calculation as well as the unit button.
    dlg->pEditWork->SetText("");
    Do(f, {"expect pButtonWork enabled 0", "expect pButtonCalc enabled 0"});
    EXPECT_EQ(dlg->SelectedPurposeCode(), 0);
    // SelectedPurposeCode also changes the form: with nothing selected it selects the first item
    // and gives that item's code. With an empty list it has nothing to select and gives -1.
    dlg->pComboBoxIspNazn->SetItemIndex(-1);
    EXPECT_EQ(dlg->SelectedPurposeCode(), 0);
    EXPECT_EQ(dlg->pComboBoxIspNazn->ItemIndex(), 0);
    dlg->pComboBoxIspNazn->Items()->Clear();
    EXPECT_EQ(dlg->SelectedPurposeCode(), -1);
    // SetGridCaptions chooses its texts by ElementType, so the type is changed first. The script
    // names a cell by column, then row: cell:1:0 is the caption of column 1.
    dlg->ElementType = kRectDuctFan;
    dlg->SetGridCaptions();
    Do(f,
       {"expect pGrid cell:1:0 АхВ, мм (воздуховод)", "click pButtonCancel"});
  });
}

// A flow out of range after the converter: message 556, the preview empty.
TEST_F(AxialDialog, FlowOutOfRangeEmptiesThePreview) {
  ElementParams rec;
  CDtaOsVent row;
  Run(&rec, &row, [&](hostdrv::FormAccess& f, TVentOsDlg4* dlg) {
    // The check is called directly on the edit, so the result does not hang on which control event
    // would start it.
    dlg->pEditWork->SetText("0");
    dlg->ConvertAndCheckCapacity(dlg->pEditWork);
    Do(f, {"expect pGrid cell:0:1 -", "click pButtonCancel"});
  });
  // The message may be journalled as either kind, so the two counts are added.
  EXPECT_GT(Messages("error", 556) + Messages("messagebox", 556), 0);
}

TEST_F(AxialDialog, ViewOnlyKeepsOkDisabled) {
  ElementParams rec;
  CDtaOsVent row = SampleRow("ВО-4", "АИР90L2");
  ApplyAxialFanRow(&rec, row);
  // The third end carries the duty, not a port: A is the flow and B the pressure.
  rec.end[2].A = 5000;
  rec.end[2].B = 300;
  // Mode 10 opens the form for viewing. The model is still shown, but the flow cannot be edited
  // and OK stays off, so the script leaves by Cancel and the result is false.
  EXPECT_FALSE(Run(
      &rec, &row,
      [&](hostdrv::FormAccess& f, TVentOsDlg4*) {
        Do(f, {"expect pComboBoxMarka text ВО-4", "expect pButtonOk enabled 0",
               "expect pEditWork enabled 0", "expect pButtonHar enabled 1",
               "expect pButtonCancel enabled 1", "click pButtonCancel"});
      },
      10));
}

TEST_F(AxialDialog, OkRemembersTheDefaultsCancelDoesNot) {
  ElementParams rec;
  CDtaOsVent row;
  EXPECT_FALSE(Run(&rec, &row, [&](hostdrv::FormAccess& f, TVentOsDlg4*) {
    Do(f, {"click pButtonCancel"});
  }));
  EXPECT_EQ(Defaults().A3, 0.0f);
  // The steps depend on each other: the calculation needs the duty, and the model is then picked
  // before OK. ASSERT is used because the checks below need an accepted dialog.
  ASSERT_TRUE(Run(&rec, &row, [&](hostdrv::FormAccess& f, TVentOsDlg4*) {
    Do(f, {"set pEditWork 5000", "set pEditPres 300", "click pButtonCalc",
           "select pComboBoxMarka ВО-5", "click pButtonOk"});
  }));
  EXPECT_EQ(std::string(row.MK_VENT), FormText("ВО-5").str());
  EXPECT_EQ(Defaults().A3, 5000.0f);
  const float price = rec.p;
  EXPECT_EQ(price, row.price);
  // A new fan opens with the remembered duty and design.
  ElementParams again;
  CDtaOsVent fresh;
  // Neither the new record nor the new row holds a duty, so 5000 and 300 can only come from what
  // the OK above stored.
  Run(&again, &fresh, [&](hostdrv::FormAccess& f, TVentOsDlg4*) {
    Do(f, {"expect pEditWork text 5000", "expect pEditPres text 300",
           "expect pEditH text 0.000", "click pButtonCancel"});
  });
}

// Design 0 is a design: an edited fan of design 0 keeps its height.
TEST_F(AxialDialog, DesignZeroKeepsTheShownHeight) {
  Table(23, {"ВО-Д0\t0\t0\t1\t4\t25\t40\tАИР90L2\t3\t2850\t4250\t10330\t300\t"
             "940\t25.6\tВИ-1\t4\t300\t400\t480\t320\t41900\tvo4.jpg"});
  ElementParams rec;
  CDtaOsVent row = ReadCatalogue<CDtaOsVent>(23).at(0);
  ApplyAxialFanRow(&rec, row);
  rec.end[2].A = 5000;
  rec.end[2].B = 300;
  rec.z = 3000;
  // The edits show metres: 3.000 is the axis at z = 3000, and 2.720 is the mounting height, 280 mm
  // lower. OK without any edit must bring z back as 3000.
  ASSERT_TRUE(Run(&rec, &row, [&](hostdrv::FormAccess& f, TVentOsDlg4*) {
    Do(f, {"expect pEditH text 2.720", "expect pEditH1 text 3.000",
           "click pButtonOk"});
  }));
  const double z = rec.z;
  EXPECT_DOUBLE_EQ(z, 3000);
}

// A model gone from the table when OK is pressed: neither the record nor
// the row changes, and the user is told.
TEST_F(AxialDialog, ChosenRowNotFoundAgainChangesNothing) {
  ElementParams rec;
  CDtaOsVent row = SampleRow("ВО-4", "АИР90L2");
  ApplyAxialFanRow(&rec, row);
  rec.end[2].A = 5000;
  rec.end[2].B = 300;
  rec.z = 3000;
  // The copy is taken once the record is complete, so that any later difference comes from the
  // dialog.
  const ElementParams before = rec;
  EXPECT_FALSE(Run(&rec, &row, [&](hostdrv::FormAccess& f, TVentOsDlg4*) {
    // The height is edited first, so OK has a change that it would write if it went on. The table
    // is replaced while the form is open: the chosen ВО-4 is then missing when OK looks for it.
    Do(f, {"set pEditH 1"});
    Table(23, {"ВО-9\t1\t0\t1\t9\t25\t40\tАИР90L2\t3\t2850\t4250\t10330\t300\t"
               "940\t25.6\tВИ-1\t4\t300\t400\t480\t320\t41900\tvo4.jpg"});
    Do(f, {"click pButtonOk"});
  }));
  // The whole record is compared byte by byte, so a change in a field this test does not name is
  // caught too.
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  EXPECT_EQ(std::string(row.MK_VENT), FormText("ВО-4").str());
  EXPECT_EQ(Messages("error", 3056), 1);
}

// Without a row of the wanted design and purpose the message offers no
// ranges.
TEST_F(AxialDialog, NoRowOfTheDesignGivesTheShortMessage) {
  ElementParams rec;
  CDtaOsVent row;
  Run(&rec, &row, [&](hostdrv::FormAccess& f, TVentOsDlg4* dlg) {
    // An empty design list leaves the search without a design to match, so no row is left from
    // which ranges could be taken.
    dlg->pComboBoxIspKonstr->Items()->Clear();
    Do(f, {"set pEditWork 100000", "set pEditPres 5000", "click pButtonCalc",
           "click pButtonCancel"});
  });
  // The full text is compared, so a range added to the message would fail here.
  EXPECT_EQ(LastMessage("error"),
            " Не найдены вентиляторы с заданными параметрами!\n Изменить "
            "условия выбора!\n");
}

TEST_F(AxialDialog, MaterialNames) {
  EXPECT_EQ(hostdrv::ToUtf8(ReadMtrEntry(2)), "Сталь тонколистовая черная");
  // A number that the file does not hold gives an empty text, not an error.
  EXPECT_EQ(ReadMtrEntry(987654), "");
  // A line longer than a line of the file holds is cut, not split.
  std::ofstream(fs::path(Libs()) / "Brisora.mtr", std::ios::binary)
      << "//:-----\n7\n"
      << std::string(300, 'x') << "\n//:-----\n8\nB\n";
  // The temporary stream closes at the end of its statement, so the file is complete here. Of the
  // 300 characters 254 are kept; the other 46 must not be taken for a new line, which the correct
  // reading of entry 8 shows.
  EXPECT_EQ(ReadMtrEntry(7), std::string(254, 'x'));
  EXPECT_EQ(ReadMtrEntry(8), "B");
  fs::remove(fs::path(Libs()) / "Brisora.mtr");
  // A missing file reads like an unknown number: an empty text.
  EXPECT_EQ(ReadMtrEntry(2), "");
}

}  // namespace

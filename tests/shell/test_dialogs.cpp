// The dialog base, the input box and the unit converters, the value
// conversions and the accelerating spin edit, driven as a person would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cdic.h"
#include "convert.h"
#include "dialogdriver.h"
#include "dlg.h"
#include "inputdlg.h"
#include "shellfixture.h"
#include "vcl/controls.h"

namespace {

using vcl::AnsiString;

// Control texts are bytes in code page 1251, while this source and the scripts use UTF-8. U8
// converts what is read from a control and Cp what is put into one.
std::string U8(const AnsiString& s) { return hostdrv::ToUtf8(s.str()); }
AnsiString Cp(const std::string& utf8) { return hostdrv::To1251(utf8); }

// A dialog with one number box checked against 10..20 when it is left.
class RangeDlg : public TDlg {
 public:
  // The flag chooses which of the two range checks runs when the box loses focus, so one dialog
  // serves the tests of both.
  explicit RangeDlg(bool integer) : TDlg(vcl::Application) {
    SetName("RangeDlg");
    pEdit = Make<vcl::TEdit>("pEdit", this, 8, 8, 100, 21);
    pEdit->OnExit = [this, integer](vcl::TObject*) {
      if (integer)
        CheckIntRange(pEdit, 10, 20);
      else
        CheckRange(pEdit, 10, 20, ControlNumber(pEdit));
    };
    // The key comes by reference, and the filter drops it by setting it to 0. Here it lets points
    // through but no minus.
    pEdit->OnKeyPress = [this](vcl::TObject*, char& key) {
      FilterNumberKey(5, key, false, true, pEdit->Text());
    };
    SetHelpTopic(4321);
  }
  vcl::TEdit* pEdit;
};

// ShowModal returns only when the dialog closes, so a test sets up a FormScript first and its
// steps act on the open form. Act answers with an empty text when a step succeeds and with
// something else when it fails. Messages, help calls and opened dialogs land in the journal, which
// the tests read afterwards.
class Dialogs : public ShellTest {
 protected:
  // Returns copies, so the result stays valid when the journal is cleared.
  std::vector<hostdrv::JournalEntry> Entries(const std::string& kind) {
    std::vector<hostdrv::JournalEntry> r;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind) r.push_back(e);
    return r;
  }
};

// --- the dialog base -------------------------------------------------------

TEST_F(Dialogs, OutOfRangeValueKeepsTheDialogOpenUntilCorrected) {
  for (bool integer : {false, true}) {
    SCOPED_TRACE(integer ? "CheckIntRange" : "CheckRange");
    // The journal still holds the error of the first pass, and exactly one is expected for each.
    hostdrv::ClearJournal();
    RangeDlg dlg(integer);
    // Starts at -1 to tell a script that never ran from the 0 of a dialog still open.
    int openAfterBadOk = -1;
    FormScript script({[&](hostdrv::FormAccess& f) {
      EXPECT_EQ(Act(f, "set pEdit 25"), "");
      // The click takes the focus from the box, which runs the check on 25. It fails, shows the
      // message, returns the focus to the box and leaves the modal result at 0.
      EXPECT_EQ(Act(f, "click pButtonOk"), "");
      openAfterBadOk = f.ModalResult();
      EXPECT_EQ(Act(f, "expect pEdit focused 1"), "");
      EXPECT_FALSE(dlg.InputValid());
      // Help stays shut while the input is invalid.
      EXPECT_EQ(Act(f, "key pEdit F1"), "");
      // A corrected value makes OK work again.
      EXPECT_EQ(Act(f, "set pEdit 20"), "");
      EXPECT_EQ(Act(f, "click pButtonOk"), "");
    }});
    EXPECT_EQ(dlg.ShowModal(), vcl::mrOk);
    EXPECT_EQ(openAfterBadOk, 0);
    auto errors = Entries("error");
    // One message for the whole script: the single bad click must not report twice, and neither F1
    // nor the corrected value may add another.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text,
              "Значение выходит за границы диапазона: 10 ... 20 ");
    EXPECT_TRUE(Entries("help").empty());
  }
}

TEST_F(Dialogs, IntegerRangeBoundsAreInclusive) {
  RangeDlg dlg(true);
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"20", true}, {"10", true},   {"21", false},
               {"9", false}, {"abc", false}, {"15", true}};
  // A good value follows the bad ones in the list, so the loop also shows that a passed check
  // makes the input valid again.
  for (const auto& c : cases) {
    dlg.pEdit->SetText(c.text);
    EXPECT_EQ(dlg.CheckIntRange(dlg.pEdit, 10, 20), c.ok) << c.text;
    EXPECT_EQ(dlg.InputValid(), c.ok) << c.text;
  }
  // CheckRange judges the number it is given, not the text of the box, which still holds 15 here.
  EXPECT_TRUE(dlg.CheckRange(dlg.pEdit, 10, 20, 10.0));
  EXPECT_TRUE(dlg.CheckRange(dlg.pEdit, 10, 20, 20.0));
  hostdrv::ClearJournal();
  // While checks are suspended both answer false, even CheckIntRange with 15 in the box, and no
  // message is shown. A caller cannot take that false to mean a bad value.
  dlg.SetCheckSuspension(1);
  EXPECT_FALSE(dlg.CheckRange(dlg.pEdit, 10, 20, 25.0));
  EXPECT_FALSE(dlg.CheckIntRange(dlg.pEdit, 10, 20));
  EXPECT_TRUE(hostdrv::Journal().empty());
}

TEST_F(Dialogs, EnterEscAndF1) {
  // What Enter does depends on the last check: it presses OK while the input is valid and Cancel
  // after a check has failed, so 99 followed by Enter leaves the dialog with mrCancel.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int result;
  } cases[] = {
      {"Enter with valid input clicks OK",
       {"set pEdit 12", "key pEdit Enter"},
       vcl::mrOk},
      {"Enter after a failed check clicks Cancel",
       {"set pEdit 99", "click pButtonOk", "key pEdit Enter"},
       vcl::mrCancel},
      {"Esc cancels", {"set pEdit 12", "key pEdit Esc"}, vcl::mrCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each case, so that no failed check or modal result carries over.
    RangeDlg dlg(false);
    FormScript script({Lines(c.lines)});
    EXPECT_EQ(dlg.ShowModal(), c.result);
  }
  hostdrv::ClearJournal();
  RangeDlg dlg(false);
  FormScript script({Lines({"set pEdit 12", "key pEdit F1", "click pButtonHelp",
                            "click pButtonCancel"})});
  dlg.ShowModal();
  auto help = Entries("help");
  // One entry from F1 and one from the help button.
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0].id, 4321);
  EXPECT_EQ(help[0].text, "Brisora.hlp");
  EXPECT_EQ(help[0].answer, "1");  // help command
}

TEST_F(Dialogs, OkWithInvalidInputDoesNotClose) {
  RangeDlg dlg(false);
  int open = -1;
  FormScript script({[&](hostdrv::FormAccess& f) {
    // Marks the input invalid directly, as a dialog's own code can. OK must then leave the form
    // open.
    dlg.SetInputValid(false);
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
    open = f.ModalResult();
    EXPECT_EQ(Act(f, "click pButtonCancel"), "");
  }});
  // Cancel ends the run with false although the input is still invalid; otherwise the loop could
  // not be left without a valid entry.
  EXPECT_FALSE(dlg.RunUntilValid());
  EXPECT_EQ(open, 0);
}

TEST_F(Dialogs, MainWindowStaysDisabledUntilTheLastDialogCloses) {
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 0);
  // A dialog counts from its construction, not from being shown, and until its destruction. The
  // inner one is built on the outer one, so it is released first.
  auto outer = std::make_unique<TDlg>(vcl::Application);
  auto inner = std::make_unique<TDlg>(outer.get());
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 2);
  inner.reset();
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 1);
  outer.reset();
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 0);
}

TEST_F(Dialogs, NumberKeyFilter) {
  TDlg dlg(vcl::Application);
  // The limit is compared with the text before the key goes in: with 5, a sixth character is still
  // accepted and a seventh is not. Control characters pass whatever the length. The filter is
  // given no caret position, so a minus after "12" is accepted as long as the text has none.
  struct Case {
    int max;
    const char* text;
    char key;
    bool minus, point;
    char want;
  } cases[] = {
      {5, "12345", '6', false, false, '6'},  // a sixth digit still goes in
      {5, "123456", '7', false, false, 0},   // a seventh does not
      {5, "12", ',', false, true, '.'},      // a comma becomes a point
      {5, "12.", '.', false, true, 0},       // one point only
      {5, "12.", ',', false, true, 0},
      {5, "12", '.', false, false, 0},  // points not allowed
      {5, "12", '-', false, true, 0},   // minus not allowed
      {5, "12", '-', true, true, '-'},
      {5, "-12", '-', true, true, 0},     // one minus only
      {5, "123456", '-', true, true, 0},  // too long for a minus
      {5, "12", 'a', true, true, 0},      // letters never
      {5, "12", '\xe0', true, true, 0},   // Cyrillic letters neither
      {5, "12", 8, true, true, 8},        // backspace passes
      {5, "12", 22, true, true, 22},      // paste passes
  };
  for (const auto& c : cases) {
    // The filter overwrites the key, so it works on a copy and the case stays as written.
    char k = c.key;
    dlg.FilterNumberKey(c.max, k, c.minus, c.point, c.text);
    EXPECT_EQ(k, c.want) << c.text << " + " << c.key;
  }
}

TEST_F(Dialogs, ComboHelpers) {
  TDlg dlg(vcl::Application);
  auto* box = dlg.Make<vcl::TComboBox>("box", &dlg);
  // The text goes in and out. An empty list gives -1 and clears it, a match gives its index, and
  // an unknown text gives 0 and is replaced by the first item.
  AnsiString text = "x";
  EXPECT_EQ(TDlg::SelectComboText(box, text), -1);
  EXPECT_EQ(text, "");
  for (const char* s : {"300", "100", "200", "100"}) box->Items()->Add(s);
  text = "200";
  EXPECT_EQ(TDlg::SelectComboText(box, text), 2);
  text = "none";
  EXPECT_EQ(TDlg::SelectComboText(box, text), 0);
  EXPECT_EQ(text, "300");
  // A text already in the list gives its present index and adds nothing; a new one is appended,
  // here at index 4. Duplicates that were there before survive the sort.
  EXPECT_EQ(TDlg::AddComboItem(box, "200"), 2);
  EXPECT_EQ(TDlg::AddComboItem(box, "400"), 4);
  TDlg::SortComboNumbers(box);
  std::vector<std::string> items;
  for (int i = 0; i < box->Items()->Count(); ++i)
    items.push_back(box->Items()->Strings(i).str());
  EXPECT_EQ(items,
            (std::vector<std::string>{"100", "100", "200", "300", "400"}));
}

TEST_F(Dialogs, ReadOnlyModeLeavesCancelHelpAndCharacteristicsUsable) {
  TDlg dlg(vcl::Application);
  auto* edit = dlg.Make<vcl::TEdit>("pEditA", &dlg);
  auto* check = dlg.Make<vcl::TCheckBox>("pCheckA", &dlg);
  auto* combo = dlg.Make<vcl::TComboBox>("pComboA", &dlg);
  auto* speed = dlg.Make<vcl::TSpeedButton>("pSpeedA", &dlg);
  auto* har = dlg.Make<vcl::TButton>("pButtonHar", &dlg);
  auto* label = dlg.Make<vcl::TLabel>("pLabelA", &dlg);
  // The second argument says whether the controls may be used: true leaves them enabled, and false
  // turns off those that change data.
  dlg.LockControls(&dlg, true);
  EXPECT_TRUE(edit->Enabled());
  dlg.LockControls(&dlg, false);
  for (vcl::TControl* c :
       std::vector<vcl::TControl*>{edit, check, combo, speed, dlg.pButtonOk})
    EXPECT_FALSE(c->Enabled()) << c->Name().str();
  // These stay enabled in a locked dialog, so that a reader can still leave it, ask for help and
  // open the characteristics.
  for (vcl::TControl* c : std::vector<vcl::TControl*>{
           har, label, dlg.pButtonCancel, dlg.pButtonHelp})
    EXPECT_TRUE(c->Enabled()) << c->Name().str();
}

// --- input box and converters ----------------------------------------------

TEST_F(Dialogs, InputBoxTakesOnlyNumbers) {
  AnsiString out;
  FormScript script({[&](hostdrv::FormAccess& f) {
    EXPECT_EQ(f.FormName(), "FormInput");
    EXPECT_EQ(Act(f, "expect pLabel caption Длина, мм"), "");
    EXPECT_EQ(Act(f, "expect pEdit text 5"), "");
    EXPECT_EQ(Act(f, "set pEdit "), "");
    // The box goes "-", "-1", "-12", "-12.", "-12.5". The letter, the second point and the second
    // minus are dropped. Three of the six sevens then fit, which makes "-12.5777", and the rest
    // are refused.
    for (const char* k :
         {"-", "1", "a", "2", ",", "5", ".", "-", "7", "7", "7", "7", "7", "7"})
      EXPECT_EQ(Act(f, std::string("key pEdit ") + k), "");
    EXPECT_EQ(Act(f, "key pEdit F1"), "");
    EXPECT_EQ(Act(f, "key pEdit Enter"), "");
  }});
  ASSERT_TRUE(InputText(Cp("Ввод"), Cp("Длина, мм"), "5", &out));
  // Eight characters at most: the filter lets the text reach 7 + 1.
  EXPECT_EQ(out, "-12.5777");
  ASSERT_EQ(CountJournal("help", 2007), 1);

  FormScript cancel({Lines({"set pEdit 9", "click pButtonCancel"})});
  // Cancel must leave the caller's text as it was, which only shows if it holds something first.
  out = "keep";
  EXPECT_FALSE(InputText("t", "p", "1", &out));
  EXPECT_EQ(out, "keep");
}

struct ConverterCase {
  bool flow;
  const char* value;
  // The index in the unit box; 0 is the base unit, which is in effect when the dialog opens.
  int unit;
  const char* shown;  // what the value box shows after the unit is chosen
  // The number alone: the unit shown in the box is not handed back.
  const char* result;
};

TEST_F(Dialogs, ConvertersConvertAsTheirTablesGive) {
  // Flows go from 2 to 7200 and from 10 to 36, which is times 3600 and times 3.6. The pressures
  // come out as whole numbers. In the base unit 500 passes through unchanged, while 0.01 and "abc"
  // show an empty box and come back as empty text, even though OK is accepted.
  const ConverterCase cases[] = {
      {true, "2", 1, "7200 м3/ч", "7200"},
      {true, "10", 2, "36 м3/ч", "36"},
      {true, "500", 0, "500", "500"},
      {false, "10", 1, "98 Па", "98"},
      {false, "10", 2, "98 Па", "98"},
      {false, "1", 3, "133 Па", "133"},
      {false, "1", 4, "98032 Па", "98032"},
      {false, "2", 5, "200000 Па", "200000"},
      {false, "0.01", 0, "", ""},
      {true, "abc", 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " unit " + std::to_string(c.unit));
    std::string box = c.flow ? "pEditWork" : "pEditPres";
    std::string units = c.flow ? "pComboBoxWork" : "pComboBoxPres";
    FormScript script({[&](hostdrv::FormAccess& f) {
      if (c.unit != 0) {
        EXPECT_EQ(Act(f, "select " + units + " " + std::to_string(c.unit)), "");
      }
      EXPECT_EQ(Act(f, "expect " + box + " text " + c.shown), "");
      EXPECT_EQ(Act(f, "click pButtonOk"), "");
    }});
    // The converter reads its start value from v and puts the result back into it.
    AnsiString v = c.value;
    ASSERT_TRUE(c.flow ? ConvertAirFlow(v) : ConvertPressure(v));
    EXPECT_EQ(v, c.result);
  }
}

TEST_F(Dialogs, ConverterBaseUnitEditingAndCancel) {
  // A flow of 0 in the base unit leaves nothing to convert: the unit box is
  // off until a number is typed.
  FormScript script({[&](hostdrv::FormAccess& f) {
    EXPECT_EQ(Act(f, "expect pComboBoxWork enabled 0"), "");
    EXPECT_EQ(Act(f, "set pEditWork 3"), "");
    EXPECT_EQ(Act(f, "expect pComboBoxWork enabled 1"), "");
    EXPECT_EQ(Act(f, "select pComboBoxWork 1"), "");
    EXPECT_EQ(Act(f, "expect pEditWork text 10800 м3/ч"), "");
    // A failed step is what is wanted here: once another unit is chosen the box shows a result,
    // and the base number can no longer be typed over.
    EXPECT_NE(Act(f, "set pEditWork 5"), "") << "read-only in other units";
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }});
  AnsiString v = "0";
  ASSERT_TRUE(ConvertCapacity(v));
  EXPECT_EQ(v, "10800");
  EXPECT_EQ(CountJournal("dialog", -1), 1);

  FormScript cancel({Lines({"select pComboBoxPres 1", "key pEditPres Esc"})});
  // Created and deleted by hand, because this converter works on an existing control. It reads the
  // start value from the box and writes the result there only after OK, so 10 survives Esc and
  // becomes 98 on the second run.
  auto* edit = new vcl::TEdit(vcl::Application);
  edit->SetText("10");
  EXPECT_FALSE(ConvertPressureIn(edit));
  EXPECT_EQ(edit->Text(), "10");
  FormScript ok({Lines({"select pComboBoxPres 1", "click pButtonOk"})});
  EXPECT_TRUE(ConvertPressureIn(edit));
  EXPECT_EQ(edit->Text(), "98");
  delete edit;
}

TEST_F(Dialogs, BrowseFileStartsInTheFolderOfItsKey) {
  std::string started;
  std::string answer;
  // Takes the place of the system's file dialog: it records the start folder and answers as a
  // person would, with an empty answer standing for Cancel. It refers to local variables and
  // therefore has to be removed before the test ends.
  vcl::SetOpenDialogDriver([&](vcl::TOpenDialog& d) {
    started = d.InitialDir().str();
    if (answer.empty()) return false;
    d.SetFileName(answer);
    return true;
  });
  // Keys match without regard to case, "temp" leads to the same place as "libs", and an unknown
  // key falls back to the System folder.
  struct Case {
    const char* key;
    std::string folder;
  } cases[] = {
      {"LIBS", (root / "Libs" / "sub").string()},
      {"libs", (root / "Libs" / "sub").string()},
      {"temp", (root / "Libs" / "sub").string()},
      {"SptIni_File", (root / "Bin" / "sub").string()},
      {"sys", (root / "System" / "sub").string()},
      {"elsewhere", (root / "System" / "sub").string()},
  };
  char path[255] = "before";
  for (const auto& c : cases) {
    EXPECT_FALSE(BrowseFile(c.key, "sub", "*.lat", nullptr, path)) << c.key;
    EXPECT_EQ(started, c.folder + "/") << c.key;
    // Cancel leaves the caller's buffer alone.
    EXPECT_STREQ(path, "before");
  }
  answer = "/x/Brisora.lat";
  EXPECT_TRUE(BrowseFile("libs", "", "", "Brisora.lat", path));
  EXPECT_STREQ(path, "/x/Brisora.lat");
  // A path of 301 characters does not fit the buffer of 255. The call fails and the earlier path
  // stays whole.
  answer = "/" + std::string(300, 'a');
  EXPECT_FALSE(BrowseFile("libs", "", "", "", path)) << "never cut a path";
  EXPECT_STREQ(path, "/x/Brisora.lat");
  vcl::SetOpenDialogDriver(nullptr);
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 0);
}

// --- translation of forms ----------------------------------------------------

TEST_F(Dialogs, FormTextsAreTranslatedByTheDictionary) {
  {
    std::ofstream dic(root / "Libs" / "Brisora" / "Brisora.dic",
                      std::ios::binary);
    // The file is in code page 1251. One pair is split by a tab and the other by a blank, and both
    // must be understood.
    dic << hostdrv::To1251(
        "\"Отмена\"\t\"Закрыть\"\n\"подсказка\" \"совет\"\n");
  }
  // Detaching and attaching again puts the dictionary just written into use.
  ProcessDetach();
  ProcessAttach();
  TDlg dlg(vcl::Application);
  auto* edit = dlg.Make<vcl::TEdit>("pEditA", &dlg);
  edit->SetHint(Cp("подсказка"));
  edit->SetText(Cp("ОТМЕНА"));  // keys match without regard to case
  // Walks the form and its controls and replaces captions, hints and texts alike. "ОТМЕНА" in the
  // edit box becomes "Закрыть", while the Help button has no entry and keeps its caption.
  Dic->TranslateComponent(&dlg);
  EXPECT_EQ(U8(dlg.pButtonCancel->Caption()), "Закрыть");
  EXPECT_EQ(U8(edit->Hint()), "совет");
  EXPECT_EQ(U8(edit->Text()), "Закрыть");
  EXPECT_EQ(U8(dlg.pButtonHelp->Caption()), "Справка");
}

TEST_F(Dialogs, EmptyDictionaryLeavesFormsAlone) {
  std::ofstream(root / "Libs" / "Brisora" / "Brisora.dic").close();
  TDlg dlg(vcl::Application);
  Dic->TranslateComponent(&dlg);
  EXPECT_EQ(U8(dlg.pButtonCancel->Caption()), "Отмена");
}

// --- value conversions
// --------------------------------------------------------

TEST(Conversions, TextsAndNumbers) {
  AnsiString s;
  // Plain values are divided by 1000, so 1500 gives 1.500 and 999000 gives 999.000. 2000000 gives
  // 2.000, a further division by 1000, and the sign does not change which rule applies.
  struct MmCase {
    double mm;
    const char* text;
  } mm[] = {{1500, "1.500"}, {2000000, "2.000"},  {-250, "-0.250"},
            {0, "0.000"},    {999000, "999.000"}, {-2000000, "-2.000"}};
  for (const auto& c : mm) {
    MmToMetreText(&s, c.mm);
    EXPECT_EQ(s, c.text) << c.mm;
  }
  // TextToDouble reads the leading number and ignores what follows, so "2,5" ends at the comma and
  // gives 2. MetreTextToMm treats a small number as metres, 3.2 becoming 3200, but leaves 1000 and
  // 1500 as millimetres already. A number too large for a double comes out infinite.
  struct TextCase {
    const char* text;
    double toDouble, toMm;
  } texts[] = {
      {"3.2", 3.2, 3200},
      {"1500", 1500, 1500},
      {"abc", 0, 0},
      {"2,5", 2, 2000},
      {"  1e3x", 1000, 1000},
      {"-.5", -0.5, -500},
      {"", 0, 0},
      {"e5", 0, 0},
      {"5e", 5, 5000},
      {"+7.25mm", 7.25, 7250},
      {"-", 0, 0},
      {"1e400", HUGE_VAL, HUGE_VAL},
  };
  for (const auto& c : texts) {
    EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.toDouble) << c.text;
    EXPECT_DOUBLE_EQ(MetreTextToMm(c.text), c.toMm) << c.text;
  }
  // Unlike TextToDouble, this takes the whole text or nothing: "12a" gives 0, and so does a number
  // too large for an int.
  for (auto [text, v] : std::vector<std::pair<const char*, int>>{
           {"12", 12}, {"-3", -3}, {"12a", 0}, {"", 0}, {"99999999999", 0}})
    EXPECT_EQ(TextToInt(text), v) << text;
  IntToText(&s, -42);
  EXPECT_EQ(s, "-42");
  DoubleToText(&s, 0.5);
  EXPECT_EQ(s, "0.5");
  DoubleToText(&s, 6);
  EXPECT_EQ(s, "6");
}

// The three readers of a box's text side by side: ControlNumber takes the
// whole text (a comma as the point), ControlWhole and ControlFinite its
// leading number as the C library reads it, ControlFinite held finite and
// within its limit.
TEST_F(Dialogs, ControlNumberReaders) {
  TDlg dlg(vcl::Application);
  auto* box = dlg.Make<vcl::TEdit>("box", &dlg, 0, 0, 100, 21);
  // With "12abc" the whole text is no number, so the first reader gives 0 while the others take
  // 12, which the limit of 10 then turns into 0. The limit itself is allowed: "10" stays 10. For
  // "1e999" the integer reader stops at the e and gives 1, while the finite one gives 0.
  struct Case {
    const char* text;
    double number;
    int whole;
    double finite, finiteBelow10;
  } cases[] = {
      {"1,5", 1.5, 1, 1, 1},
      {"12abc", 0, 12, 12, 0},
      {"1e999", HUGE_VAL, 1, 0, 0},
      {"", 0, 0, 0, 0},
      {" 7 ", 7, 7, 7, 7},
      {"-3", -3, -3, -3, -3},
      {"nan", 0, 0, 0, 0},
      {"10", 10, 10, 10, 10},
      {"+4.9", 4.9, 4, 4.9, 4.9},
      {"99999999999", 99999999999.0, 0, 99999999999.0, 0},
  };
  for (const Case& c : cases) {
    box->SetText(c.text);
    EXPECT_DOUBLE_EQ(ControlNumber(box), c.number) << c.text;
    EXPECT_EQ(ControlWhole(box), c.whole) << c.text;
    EXPECT_DOUBLE_EQ(ControlFinite(box), c.finite) << c.text;
    EXPECT_DOUBLE_EQ(ControlFinite(box, 10), c.finiteBelow10) << c.text;
  }
  // A missing control reads as 0.
  EXPECT_EQ(ControlWhole(nullptr), 0);
  EXPECT_EQ(ControlFinite(nullptr), 0);
}

TEST_F(Dialogs, GridColumnsFitTheClientWidth) {
  TDlg dlg(vcl::Application);
  // Of the width of 104, 100 is left inside the border. The pixel the division leaves over goes to
  // the last column: 32 + 32 + 33 and 3 for the lines make 100.
  auto* grid = dlg.Make<vcl::TStringGrid>("grid", &dlg, 0, 0, 104, 100);
  grid->SetColCount(3);
  FitGridColumns(grid);  // (100 - 3) / 3 = 32, the last one 33
  EXPECT_EQ(grid->ColWidths(0), 32);
  EXPECT_EQ(grid->ColWidths(1), 32);
  EXPECT_EQ(grid->ColWidths(2), 33);
  FitGridColumns(nullptr);
  grid->SetCells(0, 0, "Name");
  grid->SetCells(1, 0, "");
  // Each column gets the width of its header text plus 10, so an empty header leaves just the 10.
  FitGridToHeaders(grid);
  EXPECT_EQ(grid->ColWidths(0), grid->Canvas->TextWidth("Name") + 10);
  EXPECT_EQ(grid->ColWidths(1), 10);
}

TEST_F(Dialogs, SpinStepGrowsWhileTheUserKeepsClicking) {
  TDlg dlg(vcl::Application);
  auto* value = dlg.Make<vcl::TEdit>("value", &dlg, 10, 20, 60, 21);
  auto* step = dlg.Make<vcl::TEdit>("step", &dlg);
  auto* ud = dlg.Make<vcl::TUpDown>("ud", &dlg);
  CSpinStep spin;
  // Attach hides the step box, ties the arrows to it and sets them against the right edge of the
  // value box, at 10 + 60 = 70.
  spin.Attach(value, step, ud);
  EXPECT_FALSE(step->Visible());
  EXPECT_EQ(ud->Left(), 70);
  EXPECT_EQ(ud->Associate(), step);
  // The arrows change the hidden box, not the value. Its change event calls Step, which moves the
  // visible value, so without this link a click would do nothing to it.
  step->OnChange = [&](vcl::TObject*) { spin.Step(); };
  value->SetText("0");
  std::vector<int> seen;
  // Eleven clicks go by 1 up to 11, four by 5 up to 31, ten by 10 up to 131, and the last by 100
  // to 231.
  for (int i = 0; i < 26; ++i) {
    ud->PersonStep(vcl::btNext);
    seen.push_back(TextToInt(value->Text()));
  }
  std::vector<int> want = {1,  2,  3,  4,   5,   6,   7,   8,  9,
                           10, 11, 16, 21,  26,  31,  41,  51, 61,
                           71, 81, 91, 101, 111, 121, 131, 231};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(spin.Multiplier(), 100);
  spin.ResetStep();  // the mouse was released
  // After the reset the step is 1 again, so 231 becomes 232.
  ud->PersonStep(vcl::btNext);
  EXPECT_EQ(value->Text(), "232");
  // A step that would leave the limits sets the bound.
  spin.SetLimits(false, 0, 150, 1, 20.0f);
  // The value of 232 is already above the new upper limit of 150, so a click upwards sets it to
  // 150.
  ud->PersonStep(vcl::btNext);
  EXPECT_EQ(value->Text(), "150");
  spin.ResetStep();
  value->SetText("5");
  // One click back from 5 ends at the lower limit of 0 and not at a negative number.
  ud->PersonStep(vcl::btPrev);
  EXPECT_EQ(value->Text(), "0");
}

}  // namespace

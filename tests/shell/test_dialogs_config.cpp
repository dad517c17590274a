// Commands 101 and 102: the library and project configuration dialogs, the
// database chooser and the post/surname menus, driven through the entry
// point as the host drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "brisora.h"
#include "configdlg.h"
#include "configrec.h"
#include "dialogdriver.h"
#include "globalvent.h"
#include "lifetime.h"
#include "listallbd.h"
#include "mainvent.h"
#include "projcfg.h"
#include "shellfixture.h"
#include "textbuf.h"
#include "vcl/controls.h"

namespace {

using vcl::AnsiString;

// Host text is in code page 1251 while the literals in this file are UTF-8, so text is converted
// with U8 before it is compared and with Cp before it is handed over.
std::string U8(const AnsiString& s) { return hostdrv::ToUtf8(s.str()); }
AnsiString Cp(const std::string& utf8) { return hostdrv::To1251(utf8); }
// The scan stops at the first null or after 255 bytes, so a field that is filled to the end
// without a terminator still gives a bounded string. The argument must therefore be a buffer of at
// least 255 bytes or be terminated earlier.
std::string U8Field(const char* field) {
  return hostdrv::ToUtf8(std::string(field, strnlen(field, 255)));
}

class ConfigDialogs : public ShellTest {
 protected:
  // The driver is global and outlives the test body, and one test installs a lambda that refers to
  // its own locals. Clearing it here, before the base class tears down, keeps a later test from
  // calling into a dead frame.
  void TearDown() override {
    vcl::SetOpenDialogDriver(nullptr);
    ShellTest::TearDown();
  }
  // Answers every open dialog with `file` (empty: cancelled).
  void AnswerFiles(const std::string& file) {
    // The name is captured by value because the driver runs long after AnswerFiles has returned.
    vcl::SetOpenDialogDriver([file](vcl::TOpenDialog& d) {
      if (file.empty()) return false;
      d.SetFileName(file);
      return true;
    });
  }
  // Writes a library of three styles, each a number, a tab and a name, under a heading line that
  // is not counted as a style. The numbers are out of order, so a position in the list can't be
  // mistaken for a style number. The stream is a temporary and closes at the end of its statement,
  // so the file is complete when the path is returned.
  std::string StyleLibrary() {
    std::string path = (root / "System" / "styles.lyt").string();
    std::ofstream(path, std::ios::binary)
        << hostdrv::To1251("; styles\n146\tГОСТ\n200\tАльфа\n147\tБета\n");
    return path;
  }
  // The project configuration stored in the active drawing.
  bool StoredConfig(ProjectConfig* out) {
    // A fresh command object reads the attribute back from the drawing, so the result does not
    // depend on the copy held in GlobalVent.
    CMainVent reader;
    return reader.AccessProjectConfig(out, true);
  }
};

// --- command 101 -------------------------------------------------------------

TEST_F(ConfigDialogs,
       LibraryDialogOkStoresIntoTheSettingsAndTheConfigurationFile) {
  LibraryConfig& lib = GlobalVent->LibConfig();
  // The check box fields and the style number start at values other than the ones the script
  // picks, so an OK that stored nothing would fail below.
  lib.leaderTextHeight = 4.0;
  lib.askNewPosition = 0;
  lib.rebuildOnMove = 1;
  std::string styles = StyleLibrary();
  CopyText(lib.styleLibrary, styles.c_str());
  lib.specStyle = 147;
  // Both start at values the dialog can't produce. If the script never ran, the checks for 1 and
  // for a null owner would fail instead of passing by accident.
  int disabled = -1;
  void* owner = &disabled;
  FormScript script({[&](hostdrv::FormAccess& f) {
    // Read while the dialog is open, when the main window has to be disabled exactly once; the
    // count must be back at 0 after the command returns.
    disabled = hostdrv::MainWindowDisableCount();
    owner = vcl::Application->Handle();
    EXPECT_EQ(f.FormName(), "ConfigDlg");
    // Act returns an empty string on success, and the failing script line is printed otherwise.
    // The order matters: the style box is disabled until pCheckBoxUserSpc is checked, so the check
    // comes before the select.
    for (const char* l :
         {"expect pComboBoxHFont index 2", "expect pEditHLeader text 6",
          "expect pCheckBoxNewPlase checked 0",
          "expect pCheckBoxNewState checked 1", "set pEditHLeader 2,5",
          "check pCheckBoxNewPlase 1", "check pCheckBoxNewState 0",
          "page pPageControl 1", "expect pComboBoxStyle text Бета",
          "expect pComboBoxStyle enabled 0", "check pCheckBoxUserSpc 1",
          "select pComboBoxStyle Альфа", "click pButtonOk"})
      EXPECT_EQ(Act(f, l), "") << l;
    // The leader text height stays as it was until the user picks one.
    EXPECT_DOUBLE_EQ(lib.leaderTextHeight, 4.0);
  }});
  LIBRARYENTRY(101);
  EXPECT_EQ(script.shown.size(), 1u);
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(owner, nullptr) << "command 101 runs without an owner window";
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 0);
  EXPECT_EQ(lib.leaderLength, 2.0) << "2,5 reads up to the comma";
  EXPECT_EQ(lib.askNewPosition, 1);
  EXPECT_EQ(lib.rebuildOnMove, 0);
  EXPECT_EQ(lib.userSpecStyle, 1);
  EXPECT_EQ(lib.specStyle, 200) << "the number of the item chosen";
  EXPECT_EQ(CurrentCommand, nullptr);

  // Unloading writes the configuration file; loading reads it back.
  ProcessDetach();
  ProcessAttach();
  // Detaching destroyed the object that lib refers to, so the settings have to be fetched again;
  // lib must not be used from here on.
  LibraryConfig& again = GlobalVent->LibConfig();
  EXPECT_EQ(again.leaderLength, 2.0);
  EXPECT_EQ(again.askNewPosition, 1);
  EXPECT_EQ(again.rebuildOnMove, 0);
  EXPECT_EQ(again.userSpecStyle, 1);
  EXPECT_EQ(again.specStyle, 200);
  EXPECT_EQ(FieldText(again.styleLibrary), styles);
}

TEST_F(ConfigDialogs, LibraryDialogCancelRestoresEverything) {
  LibraryConfig& lib = GlobalVent->LibConfig();
  lib.userSpecStyle = 1;
  CopyText(lib.styleLibrary, "nowhere.lyt");
  // Copied after the two fields above are set, so that Cancel is held to these values and not to
  // the defaults.
  LibraryConfig before = lib;
  std::string styles = StyleLibrary();
  std::string lat = (root / "Libs" / "Brisora" / "Brisora.lat").string();
  std::vector<std::string> files = {lat, styles};
  // Hands out the queued names in order, one for each open dialog: the attribute library first,
  // the style library second. It has no answer for a third dialog, because front() needs a
  // non-empty vector.
  vcl::SetOpenDialogDriver([&](vcl::TOpenDialog& d) {
    d.SetFileName(files.front());
    files.erase(files.begin());
    return true;
  });
  // The Cancel button and Esc in the leader box have to undo the same edits.
  for (const char* close : {"click pButtonCancel", "key pEditHLeader Esc"}) {
    SCOPED_TRACE(close);
    // The previous pass used up both names, so the queue is filled again.
    files = {lat, styles};
    FormScript script({Lines(
        {"expect pComboBoxStyle count 0",  // the style library is not found
         "click pButLibAttr", "select pComboBoxHFont 40.00",
         "set pEditHLeader 99", "check pCheckBoxNewState 0",
         "page pPageControl 1", "click pButLibStyle",
         "expect pComboBoxStyle count 3", "select pComboBoxStyle 0",
         "check pCheckBoxUserSpc 0", "expect pButLibStyle enabled 0",
         "page pPageControl 0", "key pEditHLeader F1", close})});
    LIBRARYENTRY(101);
    // Comparing the whole structure covers the paths chosen through the open dialogs as well as
    // the boxes, and a field added later is covered too.
    EXPECT_EQ(std::memcmp(&lib, &before, sizeof lib), 0);
  }
  // F1 is pressed once in each of the two passes, after page 1 was visited and page 0 brought
  // back. Topic 2009 is therefore logged twice and topic 2010 not at all.
  EXPECT_EQ(CountJournal("help", 2010), 0);
  EXPECT_EQ(CountJournal("help", 2009), 2);
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 0);
}

TEST_F(ConfigDialogs, EnterInTheLeaderBoxStoresWhatItShows) {
  // No button is clicked here: Enter in the box has to both store the value and close the dialog.
  FormScript script({Lines({"set pEditHLeader 7", "key pEditHLeader Enter"})});
  LIBRARYENTRY(101);
  EXPECT_EQ(GlobalVent->LibConfig().leaderLength, 7.0);
  // The arrows change the number shown in the box, and OK then stores 9 over the 7 left by the
  // first dialog.
  FormScript arrows({Lines({"updown UpDown1 9", "click pButtonOk"})});
  LIBRARYENTRY(101);
  EXPECT_EQ(GlobalVent->LibConfig().leaderLength, 9.0);
}

TEST_F(ConfigDialogs, UnreadableStyleLibraryIsReported) {
  LibraryConfig& lib = GlobalVent->LibConfig();
  // A directory that carries the name of a style library exists as a path but can't be read as a
  // file, which is a different case from a path that is not there.
  fs::create_directories(root / "System" / "dir.lyt");
  CopyText(lib.styleLibrary, (root / "System" / "dir.lyt").string().c_str());
  FormScript script({Lines({"click pButtonCancel"})});
  LIBRARYENTRY(101);
  EXPECT_EQ(CountJournal("error", 567), 1);
}

// --- command 102 -------------------------------------------------------------

TEST_F(ConfigDialogs,
       ProjectDialogShowsOnceInANewDrawingAndOkStoresTheAttribute) {
  // The new drawing has no project configuration yet, so this call takes the path that creates the
  // attribute.
  hostdrv::NewDocument(HOST_DOC_MODEL);
  // The menu script has to be in place before the command runs, because the dialog builds its
  // menus from it on construction.
  fs::copy_file(fs::path(DATA_DIR) / "graphic.pmn",
                root / "Libs" / "Brisora" / "graphic.pmn");
  // The folder is deliberately not created: OK has to make it and log message 654.
  std::string folder = (root / "Projects-A").string();
  void* owner = nullptr;
  FormScript script({[&](hostdrv::FormAccess& f) {
    owner = vcl::Application->Handle();
    // A popup line only queues the pick; the double click that follows opens the menu and takes
    // it, so each pair must stay in this order. The 300 characters typed as the code are more than
    // the field can hold.
    for (const std::string& l : std::vector<std::string>{
             "expect pEditRazdel text ОВ", "expect pComboBoxStad index 0",
             std::string("set pEditFolderProj ") + folder,
             std::string("set pEditCodProj ") + std::string(300, 'x'),
             "set pEditObject Школа", "set pEditHome Корпус",
             "select pComboBoxStad 1", "popup pPopupMenuPost Прочие/Утв.",
             "dblclick pEditPost2", "expect pEditPost2 text Утвердил",
             "popup pPopupMenuSName Белов", "dblclick pEditSurName6",
             "expect pEditSurName6 text Белов А.С.", "click pButtonOk"})
      EXPECT_EQ(Act(f, l), "") << l;
  }});
  LIBRARYENTRY(102);
  ASSERT_EQ(script.shown.size(), 1u) << "the dialog shows exactly once";
  EXPECT_EQ(owner, HostMainWindow());
  EXPECT_EQ(vcl::Application->Handle(), nullptr);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(CountJournal("info", 654), 1);
  ProjectConfig stored{};
  ASSERT_TRUE(StoredConfig(&stored));
  EXPECT_EQ(FieldText(stored.folder), folder);
  // Of the 300 characters typed, 254 are kept.
  EXPECT_EQ(FieldText(stored.designation), std::string(254, 'x'));
  // The section box shows "ОВ" for an empty section; the field stays empty
  // until the user leaves the box.
  EXPECT_EQ(U8Field(stored.section), "");
  EXPECT_EQ(U8Field(stored.object), "Школа");
  EXPECT_EQ(U8Field(stored.building), "Корпус");
  EXPECT_EQ(stored.stage, 1);
  // The box names count from 1 and the array from 0, so pEditPost2 fills sign[1] and pEditSurName6
  // fills sign[5].
  EXPECT_EQ(U8Field(stored.sign[1].post), "Утвердил");
  EXPECT_EQ(U8Field(stored.sign[5].surname), "Белов А.С.");

  // With the attribute in place the command runs the dialog itself, once.
  FormScript again({Lines({"expect pEditHome text Корпус",
                           "expect pEditCodProj text " + std::string(254, 'x'),
                           "set pEditHome Другой", "click pButtonCancel"})});
  LIBRARYENTRY(102);
  EXPECT_EQ(again.shown.size(), 1u);
  ASSERT_TRUE(StoredConfig(&stored));
  EXPECT_EQ(U8Field(stored.building), "Корпус") << "Cancel restores";
  // Cancel has to leave both copies alone, the one in the drawing and the one in memory.
  EXPECT_EQ(U8Field(GlobalVent->ProjConfig().building), "Корпус");
}

TEST_F(ConfigDialogs, ProjectDialogOutsideAModelDrawingSaysWhy) {
  hostdrv::NewDocument(HOST_DOC_FRAGMENT);
  // The script could answer a dialog if one came up, so an empty list of shown forms proves that
  // the command stopped before it.
  FormScript script({Lines({"click pButtonOk"})});
  LIBRARYENTRY(102);
  EXPECT_TRUE(script.shown.empty());
  EXPECT_EQ(CountJournal("error", 689), 1);
  EXPECT_EQ(CurrentCommand, nullptr);
}

TEST_F(ConfigDialogs, ProjectDialogInAFloorPlanSaysWhy) {
  // An existing configuration must not let the command past the check on the kind of drawing, so
  // both states are tried.
  for (bool withConfig : {false, true}) {
    SCOPED_TRACE(withConfig ? "with a configuration" : "without one");
    hostdrv::NewDocument(HOST_DOC_MODEL);
    // The attribute type has to exist in the drawing before a row of it can be written.
    ASSERT_TRUE(GlobalVent->CreateDocKindType(HostActiveDocument(1)));
    DocKindAttr row{};
    row.kind = 1;  // a floor plan made by the library
    // Passing false writes the row; StoredConfig passes true to the matching configuration call in
    // order to read.
    GlobalVent->AccessDocKind(&row, false);
    if (withConfig) {
      CMainVent cmd;
      ASSERT_TRUE(cmd.CreateProjectConfigType());
    }
    // Drops what the setup and the previous pass logged, so that exactly one error can be expected
    // below.
    hostdrv::ClearJournal();
    FormScript script({Lines({"click pButtonOk"})});
    LIBRARYENTRY(102);
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(CountJournal("error", 675), 1);
  }
}

TEST_F(ConfigDialogs, TooLongProjectFolderIsRefusedAndTheOldOneKept) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  ProjectConfig& p = GlobalVent->ProjConfig();
  // The old folder really exists, so OK has nothing to create and no info message is due.
  std::string old = (root / "Keep").string();
  fs::create_directories(old);
  CopyText(p.folder, old.c_str());
  // With the slash this makes 261 characters, and the browsed path below makes 257; both are over
  // the limit of 254.
  std::string longFolder = "/" + std::string(260, 'f');
  hostdrv::ScriptItem browsed;
  browsed.kind = hostdrv::ScriptItem::Folder;
  browsed.text = "/" + std::string(256, 'g');
  // Answers the folder browser that pButtonSelectSpcStyleLib opens, so it must be queued before
  // the dialog runs.
  hostdrv::PushInput(browsed);
  FormScript script({Lines(
      {"set pEditFolderProj " + longFolder, "click pButtonSelectSpcStyleLib",
       "expect pEditFolderProj text " + old, "click pButtonOk"})});
  RunProjectConfigDialog(&p);
  EXPECT_EQ(FieldText(p.folder), old);
  // One error for the typed path and one for the browsed path.
  EXPECT_EQ(CountJournal("error", -1), 2);
  for (const auto& e : hostdrv::Journal()) {
    if (e.kind == "error") {
      EXPECT_NE(e.text.find("Путь длиннее 254 символов"), std::string::npos);
    }
  }
  EXPECT_EQ(CountJournal("info", -1), 0) << "the folder exists";
}

TEST_F(ConfigDialogs, FolderThatCannotBeMadeFallsBackToTheFolderAtActivation) {
  ProjectConfig p{};
  std::string start = (root / "Start").string();
  fs::create_directories(start);
  CopyText(p.folder, start.c_str());
  // The parent folders are missing as well, which is what makes the creation fail.
  std::string bad = (root / "no" / "such" / "folder").string();
  FormScript script({Lines({"set pEditFolderProj " + bad, "click pButtonOk"})});
  // The failed folder does not turn OK into a cancel: the dialog still returns true, with the
  // starting folder put back.
  EXPECT_TRUE(RunProjectConfigDialog(&p));
  EXPECT_EQ(FieldText(p.folder), start);
  ASSERT_EQ(hostdrv::Journal().back().kind, "info");
  const std::string& text = hostdrv::Journal().back().text;
  EXPECT_EQ(text, "Не могу создать папку\n " + bad +
                      "\n Папка по умолчанию\n " + start);
}

TEST_F(ConfigDialogs, DatabaseChooserListsChoosesAndDisconnects) {
  std::string a = MakeDatabase("Alpha");
  std::string b = MakeDatabase("Beta");
  ListAllBD->Add(a);
  ListAllBD->Add(b);
  ListAllBD->Add(MakeDatabase("Gone"));
  // The entry stays in the list while its file is gone, so the dialog offers two of the three
  // databases.
  fs::remove(root / "Libs" / "Brisora" / "DBase" / "Gone.pbd");
  ProjectConfig p{};
  // The configuration passed in names no database; the box opens on Alpha because of this global
  // one.
  CopyText(GlobalVent->ProjConfig().database, a.c_str());
  // The same name in another folder replaces the listed path.
  fs::create_directories(root / "Other");
  std::ofstream(root / "Other" / "Beta.pbd") << "moved\n";
  AnswerFiles((root / "Other" / "Beta.pbd").string());
  hostdrv::ScriptItem yes;
  yes.kind = hostdrv::ScriptItem::Answer;
  yes.text = "yes";
  // One answer for each of the two disconnect questions.
  hostdrv::PushInput(yes);
  hostdrv::PushInput(yes);
  // Item 0 is Beta although Alpha was added first. Browsing to the other Beta swaps its path, so
  // the count stays at 2. Disconnecting Beta moves the choice to Alpha, and disconnecting Alpha
  // empties the box and disables the button.
  FormScript script(
      {Lines({"expect pComboBoxBD count 2", "expect pComboBoxBD item:0 Beta",
              "expect pComboBoxBD text Alpha", "select pComboBoxBD Beta",
              "click pButtonBD", "expect pComboBoxBD count 2",
              "expect pComboBoxBD text Beta", "click pButtonDel",
              "expect pComboBoxBD text Alpha", "expect pButtonDel enabled 1",
              "click pButtonDel", "expect pComboBoxBD count 0",
              "expect pButtonDel enabled 0", "click pButtonOk"})});
  ASSERT_TRUE(RunProjectConfigDialog(&p));
  // The entry whose file was removed is gone from the list too, although the box never showed it.
  EXPECT_EQ(ListAllBD->Count(), 0);
  // Disconnecting the last database leaves the project's database as it was
  // (Alpha, taken when Beta was disconnected).
  EXPECT_EQ(FieldText(p.database), a);
  EXPECT_EQ(CountJournal("question", -1), 2);
  for (const auto& e : hostdrv::Journal()) {
    if (e.kind == "question") {
      // A result of 0 from rfind with start 0 means that the text begins with this phrase.
      EXPECT_EQ(e.text.rfind("Отключить Базу Данных ", 0), 0u);
      EXPECT_NE(e.text.find(" от проекта?"), std::string::npos);
    }
  }
}

TEST_F(ConfigDialogs, ChoosingAMovedDatabaseRelistsIt) {
  std::string b = MakeDatabase("Beta");
  ListAllBD->Add(b);
  fs::create_directories(root / "Other");
  std::ofstream(root / "Other" / "Beta.pbd") << "moved\n";
  AnswerFiles((root / "Other" / "Beta.pbd").string());
  ProjectConfig p{};
  FormScript script({Lines({"click pButtonBD", "click pButtonOk"})});
  ASSERT_TRUE(RunProjectConfigDialog(&p));
  ASSERT_EQ(ListAllBD->Count(), 1);
  // Paths are listed without the extension: choosing Beta.pbd in Other gives a path that ends in
  // Other/Beta.
  EXPECT_EQ(ListAllBD->GetPath(0).str(), (root / "Other" / "Beta").string());
  EXPECT_EQ(FieldText(p.database), (root / "Other" / "Beta").string());
}

// --- the menu script ---------------------------------------------------------

std::vector<std::string> Captions(vcl::TMenuItem* parent) {
  // Lists the direct children only, so a sub-menu has to be passed in by itself.
  std::vector<std::string> r;
  for (int i = 0; i < parent->Count(); ++i)
    r.push_back(U8(parent->Items(i)->Caption()));
  return r;
}

TEST_F(ConfigDialogs, MenuScriptBuildsThePostAndSurnameMenus) {
  // Block 33 fills the post menu and block 35 the surname menu; block 34 must show up in neither.
  // The doubled backslashes put a backslash and a t into the file, which the parser has to turn
  // into a real tab. The lower-case keyword of block 35 has to be recognised as well.
  std::ofstream(root / "Libs" / "Brisora" / "graphic.pmn", std::ios::binary)
      << hostdrv::To1251(
             "MENU 33\nBEGIN\n MENUITEM \"ГИП|Главный инженер\"\n"
             " MENUITEM без кавычек\n MENUITEM SEPARATOR\n"
             " POPUP \"Прочие\"\n BEGIN\n  MENUITEM \"Утв.|Утвердил\" GRAYED\n"
             "  MENUITEM \"Таб\\tулированный|Т\\tабуляция\"\n END\nEND\n"
             "MENU 34\nBEGIN\n MENUITEM \"Чужое|Чужое\"\nEND\n"
             "menu 35\n MENUITEM \"Первая|потеряна\"\n"
             " MENUITEM \"Вторая|Вторая С.\"\nEND\n");
  ProjectConfig p{};
  // Constructing the dialog is enough to build the menus; it is never shown.
  TProjektCfgDlg dlg(vcl::Application, &p);
  vcl::TMenuItem* posts = dlg.pPopupMenuPost->Items();
  // Of the four entries at this level the one without quotes is dropped, and the separator becomes
  // a dash.
  EXPECT_EQ(Captions(posts), (std::vector<std::string>{"ГИП", "-", "Прочие"}));
  vcl::TMenuItem* sub = posts->Items(2);
  EXPECT_FALSE(sub->OnClick) << "a sub-menu is not clickable itself";
  EXPECT_EQ(Captions(sub),
            (std::vector<std::string>{"Утв.", "Таб\tулированный"}));
  // GRAYED keeps the item in the menu but disables it.
  EXPECT_FALSE(sub->Items(0)->Enabled());
  EXPECT_TRUE(sub->Items(1)->OnClick);
  // The surname block's first line is passed over: it is no BEGIN here.
  EXPECT_EQ(Captions(dlg.pPopupMenuSName->Items()),
            (std::vector<std::string>{"Вторая"}));
  EXPECT_EQ(dlg.SurnameLines().Count(), 3);

  // A picked item writes its value into the box whose menu is open.
  dlg.pPopupMenuPost->QueuePick(Cp("Прочие/Таб\tулированный"));
  dlg.ShowPopup(dlg.pPopupMenuPost, dlg.pEditPost[2]);
  EXPECT_EQ(U8(dlg.pEditPost[2]->Text()), "Т\tабуляция");
}

TEST_F(ConfigDialogs, MenuLinesParse) {
  // The text in the first pair of quotes is split at the first bar. Later bars are dropped and the
  // pieces joined, so A|B|C gives A and BC, and a second quoted string is ignored. A missing
  // closing quote lets the text run to the end of the line. Lines with another keyword or without
  // quotes are refused.
  struct Case {
    const char* line;
    bool ok;
    const char* caption;
    const char* value;
  } cases[] = {
      {"MENUITEM \"A|B\"", true, "A", "B"},
      {"  menuitem \"Only\" GRAYED", true, "Only", ""},
      {"POPUP \"Sub\"", true, "Sub", ""},
      {"MENUITEM no quotes", false, "", ""},
      {"BEGIN \"A|B\"", false, "", ""},
      {"MENUITEM \"A|B|C\" \"x\"", true, "A", "BC"},
      {"MENUITEM \"Open", true, "Open", ""},
  };
  for (const auto& c : cases) {
    // The strings are new for each case, so a refused line is also checked to leave them empty.
    AnsiString line = c.line, caption, value;
    EXPECT_EQ(TProjektCfgDlg::ParseMenuLine(line, caption, value), c.ok)
        << c.line;
    EXPECT_EQ(caption, c.caption) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

TEST_F(ConfigDialogs, NoMenuScriptLeavesBothMenusEmpty) {
  ProjectConfig p{};
  TProjektCfgDlg dlg(vcl::Application, &p);
  EXPECT_EQ(dlg.pPopupMenuPost->Items()->Count(), 0);
  EXPECT_EQ(dlg.pPopupMenuSName->Items()->Count(), 0);
  // With no items there is nothing to pick, and opening the menu must leave the box as it was.
  dlg.ShowPopup(dlg.pPopupMenuPost, dlg.pEditPost[0]);
  EXPECT_EQ(dlg.pEditPost[0]->Text(), "");
}

// --- the dispatcher around the dialogs
// -----------------------------------------

TEST_F(ConfigDialogs, ACommandArrivingDuringADialogIsRefused) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  CMainVent* running = nullptr;
  // Both nested calls are made while the dialog of command 102 is open. The second script entry is
  // there only to close a dialog that a nested call might wrongly open; shown would then hold two
  // forms.
  FormScript script({[&](hostdrv::FormAccess& f) {
                       running = CurrentCommand;
                       LIBRARYENTRY(103);
                       LIBRARYENTRY(101);
                       EXPECT_EQ(CurrentCommand, running);
                       EXPECT_EQ(Act(f, "click pButtonOk"), "");
                     },
                     Lines({"click pButtonCancel"})});
  LIBRARYENTRY(102);
  // Also proves that the script ran, since running starts out null.
  EXPECT_NE(running, nullptr);
  EXPECT_EQ(script.shown.size(), 1u) << "no dialog of the refused calls";
  EXPECT_EQ(CurrentCommand, nullptr);
  EXPECT_EQ(DialogOwner(), nullptr);
  EXPECT_EQ(hostdrv::MainWindowDisableCount(), 0);
}

}  // namespace

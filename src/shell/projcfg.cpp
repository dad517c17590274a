/*
 * Runs the modal dialog that edits a project configuration: folder, database and title block
 * texts. The form reuses the database controls of TChoiceBD, adds its own, and wires handlers that
 * write straight into the caller's record while the dialog is open. The constructor therefore
 * keeps a copy, which is put back on hide unless OK closed the dialog. The boxes are filled on
 * activation, not on construction. Posts and surnames can also be picked from two popup menus
 * built from a text script: a double click remembers the box, and the picked item writes its value
 * there.
 */
#include "projcfg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cdic.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"
#include "listallbd.h"
#include "nativepath.h"
#include "rtwwin.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kTopic = 2011;
// These are the numbers that follow MENU in the script and mark the block of posts and the block
// of surnames.
constexpr int kPostMenu = 33;
constexpr int kSurnameMenu = 35;
constexpr size_t kMaxScriptLine = 255;
// Buffer size including the terminating zero, so a stored text has at most 254 characters. The
// record fields handed to StoreEditText with this size must be at least that large.
constexpr int kFieldSize = 255;

// The search is case-sensitive; callers looking for script keywords pass an upper-cased line.
bool Has(const AnsiString& text, const char* part) {
  return text.str().find(part) != std::string::npos;
}

// "\t" (backslash, t) -> tab; true when any was found.
bool ExpandTabs(AnsiString& line) {
  const std::string& s = line.str();
  std::string out;
  out.reserve(s.size());
  bool any = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the end of the line or before another character is kept as it is.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 't') {
      out += '\t';
      ++i;
      any = true;
    } else {
      out += s[i];
    }
  }
  if (any) line = out;
  return any;
}

// Lines of a text file, each cut to kMaxScriptLine characters.
bool ReadLines(const char* path, std::vector<AnsiString>& out) {
  // Binary mode leaves line ends untouched, so the carriage return of a CR LF pair is removed by
  // hand below.
  FILE* f = std::fopen(NativeFilePath(path).c_str(), "rb");
  if (!f) return false;
  std::string line;
  for (int c = std::fgetc(f);; c = std::fgetc(f)) {
    if (c == EOF || c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A last line without a newline still counts, but the empty rest after a final newline does
      // not: "A\r\nB" gives A and B, "A\n" gives just A.
      if (c != EOF || !line.empty()) out.emplace_back(line);
      line.clear();
      if (c == EOF) break;
      continue;
    }
    // Characters past the limit are dropped while reading goes on to the newline, so the rest of a
    // long line does not turn up as a line of its own.
    if (line.size() < kMaxScriptLine) line += static_cast<char>(c);
  }
  std::fclose(f);
  return true;
}

// Number after "MENU " of an upper-cased menu line; -1 when none.
int MenuNumber(const AnsiString& upper) {
  size_t p = upper.str().find("MENU ");
  if (p == std::string::npos) return -1;
  // 5 is the length of "MENU ". "MENU 35" gives 35; when no digits follow, strtol leaves end at s
  // and the result is -1.
  const char* s = upper.c_str() + p + 5;
  char* end = nullptr;
  long n = std::strtol(s, &end, 10);
  return end == s ? -1 : static_cast<int>(n);
}

template <size_t N>
AnsiString Field(const char (&field)[N]) {
  return AnsiString(FieldText(field));
}

}  // namespace

// The record is edited in place and must outlive the dialog; saved_ holds its state for a cancel.
// BuildForm has to run before LoadMenuScript, which adds items to the popup menus created there.
TProjektCfgDlg::TProjektCfgDlg(vcl::TComponent* owner, ProjectConfig* record)
    : TChoiceBD(owner), record_(record), saved_(*record) {
  BuildForm();
  SetHelpTopic(kTopic);
  LoadMenuScript();
}

TProjektCfgDlg::~TProjektCfgDlg() {
  // The items belong to the form and go with it; the menus let go of them
  // first.
  pPopupMenuPost->Items()->Clear();
  pPopupMenuSName->Items()->Clear();
}

void TProjektCfgDlg::BuildForm() {
  SetName("ProjektCfgDlg");
  SetCaption(FormText("Конфигурация  проекта"));
  SetPosition(vcl::poMainFormCenter);
  SetBounds(0, 0, 600, 520);

  auto* groupFolder =
      Make<vcl::TGroupBox>("pGroupBoxFolder", this, 8, 8, 576, 52);
  groupFolder->SetCaption(FormText("Папка проекта"));
  pEditFolderProj =
      Make<vcl::TEdit>("pEditFolderProj", groupFolder, 8, 20, 460, 21);
  pButtonSelectSpcStyleLib = Make<vcl::TButton>("pButtonSelectSpcStyleLib",
                                                groupFolder, 476, 18, 90, 25);
  pButtonSelectSpcStyleLib->SetCaption(FormText("Выбрать"));

  // The database group, its list and its button come from TChoiceBD and are just moved into place
  // here, as are the OK, Cancel and Help buttons further down.
  pGroupBD->SetBounds(8, 66, 576, 52);
  pComboBoxBD->SetBounds(8, 20, 360, 21);
  pButtonBD->SetBounds(376, 18, 90, 25);
  pButtonDel = Make<vcl::TButton>("pButtonDel", pGroupBD, 476, 18, 90, 25);
  pButtonDel->SetCaption(FormText("Отключить"));

  pGroupBoxShtamp =
      Make<vcl::TGroupBox>("pGroupBoxShtamp", this, 8, 124, 576, 320);
  pGroupBoxShtamp->SetCaption(FormText("Основная надпись"));
  auto label = [this](const char* name, const char* text, int left, int top) {
    auto* l = Make<vcl::TLabel>(name, pGroupBoxShtamp, left, top, 90, 13);
    l->SetCaption(FormText(text));
  };
  auto edit = [this](const char* name, int left, int top, int width) {
    return Make<vcl::TEdit>(name, pGroupBoxShtamp, left, top, width, 21);
  };
  label("pLabelCodProj", "Обозначение", 8, 22);
  pEditCodProj = edit("pEditCodProj", 100, 18, 300);
  label("pLabelRazdel", "Раздел", 410, 22);
  pEditRazdel = edit("pEditRazdel", 470, 18, 96);
  label("pLabelObject", "Объект", 8, 48);
  pEditObject = edit("pEditObject", 100, 44, 466);
  label("pLabelHome", "Здание", 8, 74);
  pEditHome = edit("pEditHome", 100, 70, 300);
  label("pLabelStad", "Стадия", 410, 74);
  pComboBoxStad =
      Make<vcl::TComboBox>("pComboBoxStad", pGroupBoxShtamp, 470, 70, 96, 21);
  pComboBoxStad->SetStyle(vcl::csDropDownList);
  label("pLabelCorporation", "Организация", 8, 100);
  pEditCorporation = edit("pEditCorporation", 100, 96, 466);
  label("pLabelPost", "Должность", 100, 126);
  label("pLabelSurName", "Фамилия", 330, 126);
  pPopupMenuPost = new vcl::TPopupMenu(this);
  pPopupMenuPost->SetName("pPopupMenuPost");
  // With automatic popup off, a right click does not open the menu; ShowPopup opens it on a double
  // click.
  pPopupMenuPost->SetAutoPopup(false);
  pPopupMenuSName = new vcl::TPopupMenu(this);
  pPopupMenuSName->SetName("pPopupMenuSName");
  pPopupMenuSName->SetAutoPopup(false);
  // Six signature rows, 26 pixels apart: tops run from 146 to 276. Control names count from 1
  // while the arrays count from 0.
  for (int i = 0; i < 6; ++i) {
    int top = 146 + 26 * i;
    AnsiString post = AnsiString::Format("pEditPost%i", i + 1);
    AnsiString surname = AnsiString::Format("pEditSurName%i", i + 1);
    pEditPost[i] = edit(post.c_str(), 100, top, 220);
    pEditSurName[i] = edit(surname.c_str(), 330, top, 236);
  }
  pEditSurName[3]->SetHint(FormText("Только для чертежа"));
  pEditSurName[3]->SetShowHint(true);

  pButtonOk->SetBounds(340, 456, 75, 25);
  pButtonCancel->SetBounds(424, 456, 75, 25);
  pButtonHelp->SetBounds(508, 456, 75, 25);

  OnActivate = [this](vcl::TObject*) { FormActivate(); };
  OnHide = [this](vcl::TObject*) { FormHide(); };
  pButtonOk->OnClick = [this](vcl::TObject*) { pButtonOkClick(); };
  pButtonSelectSpcStyleLib->OnClick = [this](vcl::TObject*) {
    pButtonSelectSpcStyleLibClick();
  };
  pEditFolderProj->OnExit = [this](vcl::TObject*) { StoreFolder(); };
  pButtonBD->OnClick = [this](vcl::TObject*) { pButtonBDClick(); };
  pComboBoxBD->OnChange = [this](vcl::TObject*) { pComboBoxBDChange(); };
  pButtonDel->OnClick = [this](vcl::TObject*) { pButtonDelClick(); };
  pComboBoxStad->OnChange = [this](vcl::TObject*) {
    record_->stage = pComboBoxStad->ItemIndex();
  };
  // The text reaches the record when the focus leaves the box, not while typing. The handler keeps
  // raw pointers to box and field, so both must live as long as the form.
  auto storeOnExit = [](vcl::TEdit* box, char* field) {
    box->OnExit = [box, field](vcl::TObject*) {
      StoreEditText(box, field, kFieldSize);
    };
  };
  storeOnExit(pEditCodProj, record_->designation);
  storeOnExit(pEditRazdel, record_->section);
  storeOnExit(pEditObject, record_->object);
  storeOnExit(pEditCorporation, record_->organisation);
  // Unlike the other title block texts, the building is stored on each change.
  pEditHome->OnChange = [this](vcl::TObject*) {
    StoreEditText(pEditHome, record_->building, kFieldSize);
  };
  // The click position inside the box is remembered here because the double-click handler gets no
  // coordinates; ShowPopup adds it to the position of the box.
  auto mouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState,
                          int x, int y) {
    popupX_ = x;
    popupY_ = y;
  };
  for (int i = 0; i < 6; ++i) {
    storeOnExit(pEditPost[i], record_->sign[i].post);
    storeOnExit(pEditSurName[i], record_->sign[i].surname);
    vcl::TEdit* post = pEditPost[i];
    vcl::TEdit* surname = pEditSurName[i];
    post->OnDblClick = [this, post](vcl::TObject*) {
      ShowPopup(pPopupMenuPost, post);
    };
    surname->OnDblClick = [this, surname](vcl::TObject*) {
      ShowPopup(pPopupMenuSName, surname);
    };
    post->OnMouseDown = mouseDown;
    surname->OnMouseDown = mouseDown;
  }
}

// size counts the terminating zero: with 255, a text of 300 characters is cut to 254. The cut text
// goes back into the box so that the user sees what was stored. Should that fire the change
// handler again, the text then fits and the recursion ends.
void TProjektCfgDlg::StoreEditText(vcl::TEdit* box, char* field, int size) {
  if (!box || !field || size < 1) return;
  AnsiString text = box->Text();
  if (text.Length() > size - 1) {
    text.SetLength(size - 1);
    box->SetText(text);
  }
  CopyText(field, static_cast<size_t>(size), text.c_str());
}

void TProjektCfgDlg::StoreFolder() {
  AnsiString text = pEditFolderProj->Text();
  // A title text may be cut, but a cut path would name a different folder.
  if (text.Length() > kFieldSize - 1) {
    // A folder that does not fit is refused; the old one stays, whole.
    ShowLongPathMessage(text.c_str());
    pEditFolderProj->SetText(Field(record_->folder));
    return;
  }
  CopyText(record_->folder, text.c_str());
}

void TProjektCfgDlg::FormActivate() {
  Dic->TranslateComponent(this);
  AnsiString filter = pOpenDlgBD->Filter();
  Dic->TranslateText(filter);
  pOpenDlgBD->SetFilter(filter);

  pEditFolderProj->SetText(Field(record_->folder));
  // Kept apart from saved_ as the folder to fall back on when OK cannot create the one entered.
  CopyText(folderAtActivation_, record_->folder);
  if (pComboBoxBD->Items()->Count() > 0) {
    AnsiString name = pComboBoxBD->Text();
    // The list shows bare file names while the record needs the full path, so the path is looked
    // up by name. The search runs from the end: of two databases with the same file name in
    // different folders, the later entry wins.
    for (int i = ListAllBD->Count() - 1; i >= 0; --i) {
      AnsiString path = ListAllBD->GetPath(i);
      if (!path.IsEmpty() && vcl::ExtractFileName(path) == name) {
        CopyText(record_->database, path.c_str());
        break;
      }
    }
  }
  pEditCodProj->SetText(Field(record_->designation));
  pEditRazdel->SetText(Field(record_->section));
  pEditObject->SetText(Field(record_->object));
  pEditHome->SetText(Field(record_->building));
  pEditCorporation->SetText(Field(record_->organisation));
  for (int i = 0; i < 6; ++i) {
    pEditPost[i]->SetText(Field(record_->sign[i].post));
    pEditSurName[i]->SetText(Field(record_->sign[i].surname));
  }
  // The list is cleared first because the form may be activated more than once, which would double
  // the entries.
  pComboBoxStad->Items()->Clear();
  pComboBoxStad->Items()->Add(Dic->GetText(ids::kStageDesignText));
  pComboBoxStad->Items()->Add(Dic->GetText(ids::kStageWorkingText));
  int stage = record_->stage;
  // The record stores the stage as the index in this list, so the order of the two entries
  // matters. A value outside 0..1 shows no selection.
  pComboBoxStad->SetItemIndex(stage >= 0 && stage < 2 ? stage : -1);
  pButtonDel->SetEnabled(pComboBoxBD->Items()->Count() > 0);
  if (pEditRazdel->Text().IsEmpty() || pEditRazdel->Text() == " ")
    pEditRazdel->SetText(Dic->GetText(ids::kDefaultSectionText));
}

void TProjektCfgDlg::FormHide() {
  // The handlers have already written into the record, so anything but OK copies the saved record
  // back as a whole.
  if (ModalResult() != vcl::mrOk) *record_ = saved_;
}

void TProjektCfgDlg::pButtonOkClick() {
  // The box left last stores its text on the way.
  pButtonOk->SetFocus();
  AnsiString folder = Field(record_->folder);
  // An existing folder needs no message. The folder is read from the record after the focus change
  // above, so that it includes a path typed last.
  if (vcl::DirectoryExists(folder)) return;
  AnsiString text;
  // CreateDirectoryA makes just the last folder of the path and fails when its parent does not
  // exist.
  if (CreateDirectoryA(folder.c_str(), nullptr)) {
    text = Dic->GetText(ids::kFolderMadeText);
    text += "\n ";
    text += folder;
    HostInfoMessage(text.c_str());
    return;
  }
  text = Dic->GetText(ids::kFolderNotMadeText);
  text += "\n ";
  text += folder;
  text += "\n ";
  text += Dic->GetText(ids::kFolderDefaultText);
  text += "\n ";
  // First choice is the folder shown at activation, if it still exists, otherwise the projects
  // folder below the host's libraries folder. The message then names the folder that was taken, so
  // the record must be set before the text is completed.
  if (vcl::DirectoryExists(Field(folderAtActivation_))) {
    CopyText(record_->folder, folderAtActivation_);
  } else {
    char fallback[255] = {};
    HostFolderFilePath("Brisora\\Projects", fallback, sizeof fallback,
                       HOST_FOLDER_LIBRARIES);
    CopyText(record_->folder, fallback);
  }
  pEditFolderProj->SetText(Field(record_->folder));
  text += Field(record_->folder);
  HostInfoMessage(text.c_str());
}

void TProjektCfgDlg::pButtonSelectSpcStyleLibClick() {
  char display[MAX_PATH] = {};
  AnsiString title = Dic->GetText(ids::kProjectFolderTitle);
  BROWSEINFOA info{};
  info.hwndOwner = reinterpret_cast<HWND>(Handle());
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST picked = SHBrowseForFolderA(&info);
  // The shell returns null when the user cancels; the folder then stays as it was.
  if (!picked) return;
  char path[MAX_PATH] = {};
  BOOL ok = SHGetPathFromIDListA(picked, path);
  // The item list belongs to the caller and is freed before the result is checked, so the error
  // path does not leak it.
  CoTaskMemFree(picked);
  if (!ok) {
    // No path is available after a failure, so the message shows the folder's display name.
    ShowLongPathMessage(display);
    return;
  }
  // MAX_PATH is 260, so the shell can deliver a path longer than the 254 characters the dialog
  // accepts; a path of 256 characters is refused here.
  if (strnlen(path, sizeof path) > kFieldSize - 1) {
    ShowLongPathMessage(path);
    return;
  }
  pEditFolderProj->SetText(path);
  // Setting the text from code does not move the focus, so StoreFolder would not run; the record
  // is written directly.
  CopyText(record_->folder, path);
}

void TProjektCfgDlg::pButtonBDClick() {
  BrowseDatabase();
  // TChoiceBD leaves the chosen database path in dbPath_; this class carries it over into the
  // record.
  CopyText(record_->database, dbPath_);
  pButtonDel->SetEnabled(pComboBoxBD->Items()->Count() > 0);
}

void TProjektCfgDlg::pComboBoxBDChange() {
  TakeDatabaseChoice();
  CopyText(record_->database, dbPath_);
}

void TProjektCfgDlg::pButtonDelClick() {
  if (pComboBoxBD->Items()->Count() == 0) return;
  // The name is read before anything is removed, since both the question and the removal from
  // ListAllBD need it.
  AnsiString name = pComboBoxBD->Text();
  AnsiString question = AnsiString::Format(
      "%s %s ", Dic->GetStr(ids::kDisconnectDatabaseText), name.c_str());
  question += " ";
  question += Dic->GetText(ids::kFromProjectText);
  if (!AskYesNo(question.c_str())) return;
  ListAllBD->Remove(name);
  int i = pComboBoxBD->ItemIndex();
  // Without a selected index the entry is looked up by its name; if that fails too, the list is
  // left as it is.
  if (i < 0) i = pComboBoxBD->Items()->IndexOf(name);
  if (i >= 0) pComboBoxBD->Items()->Delete(i);
  if (pComboBoxBD->Items()->Count() > 0) {
    pComboBoxBD->SetItemIndex(0);
    pButtonDel->SetEnabled(true);
    // The first remaining database becomes the project's. The change handler is called by hand so
    // that its path reaches the record.
    pComboBoxBDChange();
  } else {
    pComboBoxBD->SetItemIndex(-1);
    pButtonDel->SetEnabled(false);
  }
}

// ---------------------------------------------------------------------------
// Menus of posts and surnames
// ---------------------------------------------------------------------------

void TProjektCfgDlg::LoadMenuScript() {
  char path[255];
  CopyText(path, "graphic.pmn");
  // path goes in as a bare file name and is opened below as the located path. Without the script
  // both menus stay empty, ShowPopup opens nothing, and the boxes can still be typed in.
  if (!GlobalVent->LocateFile(path)) return;
  std::vector<AnsiString> lines;
  if (!ReadLines(path, lines)) return;
  // Points to the list that receives the current lines; null while outside the two wanted blocks.
  vcl::TStringList* block = nullptr;
  bool postsDone = false, surnamesDone = false;
  for (const AnsiString& line : lines) {
    AnsiString upper = vcl::AnsiUpperCase(line);
    // The blank after MENUITEM is part of the test: an item line needs it to count as block
    // content and not as the start of a menu.
    bool menuLine = Has(upper, "MENU") && !Has(upper, "MENUITEM ");
    if (!menuLine) {
      if (block) block->Add(line);
      continue;
    }
    // A new menu line closes the block being read. The first block of each number counts, later
    // ones with the same number are ignored, and reading stops once both are closed.
    if (block == &postLines_) postsDone = true;
    if (block == &surnameLines_) surnamesDone = true;
    block = nullptr;
    if (postsDone && surnamesDone) break;
    if (Has(upper, "35") || Has(upper, "33")) {
      // The digit test above is just a quick filter; the parsed number decides. "MENU 135"
      // contains 35 but gives 135 and opens no block.
      int n = MenuNumber(upper);
      if (n == kSurnameMenu && !surnamesDone) block = &surnameLines_;
      if (n == kPostMenu && !postsDone) block = &postLines_;
    }
  }
  int index = 0;
  menuNumber_ = kPostMenu;
  BuildMenu(pPopupMenuPost->Items(), postLines_, index);
  index = 0;
  menuNumber_ = kSurnameMenu;
  BuildMenu(pPopupMenuSName->Items(), surnameLines_, index);
}

void TProjektCfgDlg::BuildMenu(vcl::TMenuItem* parent,
                               const vcl::TStringList& lines, int& index) {
  for (;;) {
    ++index;
    if (index >= lines.Count()) return;
    AnsiString upper = vcl::AnsiUpperCase(lines[index]);
    if (Has(upper, "BEGIN")) {
      ++index;
      if (index >= lines.Count()) return;
      upper = vcl::AnsiUpperCase(lines[index]);
    }
    // Items are tested before END, so a caption that happens to contain those letters does not
    // close the menu.
    if (Has(upper, "MENUITEM")) {
      MakeMenuItem(parent, lines, lines[index], true);
    } else if (Has(upper, "POPUP")) {
      if (vcl::TMenuItem* sub =
              MakeMenuItem(parent, lines, lines[index], false))
        BuildMenu(sub, lines, index);
    } else if (Has(upper, "END")) {
      return;
    }
  }
}

vcl::TMenuItem* TProjektCfgDlg::MakeMenuItem(vcl::TMenuItem* parent,
                                             const vcl::TStringList& lines,
                                             AnsiString line, bool clickable) {
  AnsiString upper = vcl::AnsiUpperCase(line);
  AnsiString caption, value;
  // A separator has no quoted caption and would fail in ParseMenuLine, so it is recognised first;
  // "-" is the VCL caption for a dividing line.
  if (Has(upper, "MENUITEM") && Has(upper, "SEPARATOR"))
    caption = "-";
  else if (!ParseMenuLine(line, caption, value))
    return nullptr;
  auto* item = new vcl::TMenuItem(this);
  item->SetCaption(caption);
  if (clickable) {
    // The pointer stays valid for later clicks because the lists are members of the dialog,
    // postLines_ or surnameLines_. The caption is captured by value, since the local one is gone
    // by then.
    const vcl::TStringList* source = &lines;
    item->OnClick = [this, source, caption](vcl::TObject*) {
      SelectFromList(*source, caption);
    };
  }
  if (Has(upper, "GRAYED")) item->SetEnabled(false);
  parent->Add(item);
  return item;
}

// Splits the first quoted text at the bar: MENUITEM "Chief|Chief engineer" gives the caption Chief
// and the value Chief engineer. Without a bar the value stays empty, and further bars are dropped.
// Characters are appended, so caption and value must come in empty. Tabs are expanded in line
// itself, which is why callers pass a copy.
bool TProjektCfgDlg::ParseMenuLine(AnsiString& line, AnsiString& caption,
                                   AnsiString& value) {
  AnsiString upper = vcl::AnsiUpperCase(line);
  if (!Has(upper, "MENUITEM") && !Has(upper, "POPUP")) return false;
  ExpandTabs(line);
  bool open = false, bar = false;
  for (char c : line.str()) {
    if (!open) {
      if (c == '"') open = true;
      continue;
    }
    if (c == '"') break;
    if (c == '|') {
      bar = true;
      continue;
    }
    if (bar)
      value += c;
    else
      caption += c;
  }
  return open;
}

void TProjektCfgDlg::SelectFromList(const vcl::TStringList& lines,
                                    const AnsiString& caption) {
  // The quote and the bar make the whole caption match: "Chief| is not found in a line with "Chief
  // engineer|. The lists keep their raw text, so tabs must be expanded before comparing with a
  // caption that was expanded too. Of equal captions the first line wins.
  AnsiString key = "\"" + caption + "|";
  for (int i = 0; i < lines.Count(); ++i) {
    AnsiString line = lines[i];
    ExpandTabs(line);
    if (!Has(line, key.c_str())) continue;
    AnsiString c, value;
    if (ParseMenuLine(line, c, value) && target_) target_->SetText(value);
    return;
  }
}

void TProjektCfgDlg::ShowPopup(vcl::TPopupMenu* menu, vcl::TEdit* box) {
  if (!menu || !box) return;
  // Adds up the offsets of form, group, box and click, plus a shift by the box height. For a
  // height of 21 that shift is 4.2 right and 24.15 down, which puts the menu below the click.
  double x = 0.2 * box->Height() + pGroupBoxShtamp->Left() + Left() +
             box->Left() + popupX_;
  double y = 1.15 * box->Height() + pGroupBoxShtamp->Top() + Top() +
             box->Top() + popupY_;
  // The click offset is overwritten with the menu position, so a new mouse-down must set it again
  // before the next call.
  popupX_ = static_cast<int32_t>(std::trunc(x));
  popupY_ = static_cast<int32_t>(std::trunc(y));
  // The item picked from the menu writes into this box.
  target_ = box;
  if (menu->Items()->Count() > 0) menu->Popup(popupX_, popupY_);
}

// Returns true when OK closed the dialog, with the edits already in *config. On cancel FormHide
// has restored the record, so the caller has nothing to undo.
bool RunProjectConfigDialog(ProjectConfig* config) {
  if (!config) return false;
  std::unique_ptr<TProjektCfgDlg> dialog(
      new TProjektCfgDlg(vcl::Application, config));
  return dialog->ShowModal() == vcl::mrOk;
}

/*
 * Builds the controls for picking a catalogue database and turns the pick into a path in dbPath_.
 * The box shows bare file names while ListAllBD holds the full paths, so a choice made in the box
 * becomes a path only when TakeDatabaseChoice looks it up. BrowseDatabase instead enters the
 * picked file in the list, sets dbPath_ itself and selects the name. The controls have to be made
 * before the box is filled.
 */
#include "choicebd.h"

#include "cdic.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"
#include "listallbd.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {}  // namespace

TChoiceBD::TChoiceBD(vcl::TComponent* owner) : TDlg(owner) {
  // Set before the box is filled, since FillDatabaseCombo selects the item by this path's name.
  CopyText(dbPath_, GlobalVent->ProjConfig().database);
  MakeDatabaseControls();
  FillDatabaseCombo();
}

TChoiceBD::TChoiceBD(vcl::TComponent* owner, const char* path) : TDlg(owner) {
  CopyText(dbPath_, path ? path : "");
  MakeDatabaseControls();
}

void TChoiceBD::MakeDatabaseControls() {
  pGroupBD = Make<vcl::TGroupBox>("pGroupBD", this, 8, 8, 400, 56);
  pGroupBD->SetCaption(FormText("База Данных"));
  pLabelBD = Make<vcl::TLabel>("pLabelBD", pGroupBD, 8, 24, 60, 13);
  pComboBoxBD = Make<vcl::TComboBox>("pComboBoxBD", pGroupBD, 72, 20, 220, 21);
  pComboBoxBD->SetStyle(vcl::csDropDownList);
  pButtonBD = Make<vcl::TButton>("pButtonBD", pGroupBD, 300, 18, 90, 25);
  pButtonBD->SetCaption(FormText("Выбрать"));
  pOpenDlgBD = new vcl::TOpenDialog(this);
  pOpenDlgBD->SetName("pOpenDlgBD");
  pOpenDlgBD->SetFilter(FormText("Проект Базы Данных (*.pbd)|*.pbd"));
  pOpenDlgBD->SetTitle(FormText("Открытие файла проекта Базы Данных"));
  pOpenDlgBD->SetOptions(
      vcl::TOpenOptions({vcl::ofHideReadOnly, vcl::ofFileMustExist,
                         vcl::ofCreatePrompt, vcl::ofEnableSizing}));
}

void TChoiceBD::FillDatabaseCombo() {
  vcl::TStringList* items = pComboBoxBD->Items();
  items->Clear();
  // From the last entry down: a stale entry dropped by GetPath moves none
  // of the entries still to come.
  for (int i = ListAllBD->Count() - 1; i >= 0; --i) {
    AnsiString path = ListAllBD->GetPath(i);
    if (path.IsEmpty()) continue;
    AnsiString name = vcl::ExtractFileName(path);
    if (items->IndexOf(name) < 0) items->Add(name);
  }
  SelectComboItemStr(pComboBoxBD, vcl::ExtractFileName(AnsiString(dbPath_)));
}

void TChoiceBD::BrowseDatabase() {
  // The library's own folder is the start only until a file has been picked; later calls open in
  // the folder of the last pick.
  if (pOpenDlgBD->FileName().IsEmpty()) {
    char folder[255] = {};
    HostFolderFilePath("Brisora\\DBase", folder, sizeof folder,
                       HOST_FOLDER_LIBRARIES);
    lastFolder_ = AnsiString(folder) + "/";
  }
  pOpenDlgBD->SetInitialDir(lastFolder_);
  pOpenDlgBD->SetTitle(Dic->GetText(ids::kOpenDatabaseTitle));
  if (!pOpenDlgBD->Execute()) return;
  AnsiString chosen = pOpenDlgBD->FileName();
  lastFolder_ = vcl::ExtractFilePath(chosen);
  // A pick of D:\base\duct.pbd gives the base D:\base\duct, which is stored, and the name duct,
  // which the box shows.
  AnsiString base = vcl::ChangeFileExt(chosen, "");
  AnsiString name = vcl::ExtractFileName(base);
  if (base.IsEmpty() || name.IsEmpty()) return;
  // The database path holds 254 characters: a longer one is not taken (and
  // never cut).
  if (base.Length() >= static_cast<int>(sizeof dbPath_)) {
    ShowLongPathMessage(base.c_str());
    return;
  }
  // A name already listed gets the new path instead of a second entry, because the box can tell
  // databases apart only by name.
  int listed = ListAllBD->IndexOfName(name);
  if (listed >= 0) {
    // Never point a listed name at a file that is not there.
    if (!DatabaseFileExists(base)) return;
    ListAllBD->SetPath(base, listed);
  } else if (ListAllBD->IndexOfPath(base) < 0 && ListAllBD->Add(base) < 0) {
    // When the list doesn't take the new entry, the empty path leaves no database chosen.
    dbPath_[0] = 0;
    return;
  }
  CopyText(dbPath_, base.c_str());
  AddComboItemStr(pComboBoxBD, name);
  SelectComboItemStr(pComboBoxBD, name);
}

void TChoiceBD::TakeDatabaseChoice() {
  AnsiString text = pComboBoxBD->Text();
  if (text.IsEmpty()) return;
  // Runs downward like FillDatabaseCombo, so a name listed twice gives the path of the entry the
  // box took it from. Without a match dbPath_ keeps its value.
  for (int i = ListAllBD->Count() - 1; i >= 0; --i) {
    AnsiString path = ListAllBD->GetPath(i);
    if (!path.IsEmpty() && vcl::ExtractFileName(path) == text) {
      CopyText(dbPath_, path.c_str());
      return;
    }
  }
}

// Dialog base for choosing the project's catalogue database: a combo box of
// the databases the library knows (by file name) and a button that picks
// another ".pbd" file.  The chosen database is kept as a full path without
// ".pbd"; the subclass decides what to do with it.
#pragma once

#include "dlg.h"

class TChoiceBD : public TDlg {
 public:
  // Database path := the project's catalogue database; the box is filled.
  explicit TChoiceBD(vcl::TComponent* owner);
  // The given database path; the box is left empty.
  TChoiceBD(vcl::TComponent* owner, const char* path);
  vcl::AnsiString ClassName() const override { return "TChoiceBD"; }

  // Made here on the form; each subclass places them.
  vcl::TGroupBox* pGroupBD = nullptr;
  vcl::TLabel* pLabelBD = nullptr;
  vcl::TComboBox* pComboBoxBD = nullptr;
  vcl::TButton* pButtonBD = nullptr;
  vcl::TOpenDialog* pOpenDlgBD = nullptr;

  // The databases of the list, newest first, each name once; the database
  // path's name selected (else item 0).
  void FillDatabaseCombo();
  // Picks a ".pbd" file: listed (or relisted) and selected.
  void BrowseDatabase();
  // The database path := the listed path of the name chosen in the box.
  void TakeDatabaseChoice();

  const char* DatabasePath() const { return dbPath_; }
  const vcl::AnsiString& LastFolder() const { return lastFolder_; }

 protected:
  vcl::AnsiString lastFolder_;
  char dbPath_[255] = {};

 private:
  void MakeDatabaseControls();
};

// The project configuration dialog (command 102): the project folder, the
// catalogue database of the project and the texts of the drawings' title
// block.  Posts and surnames can be picked from two pop-up menus read from
// the host's menu-script file "graphic.pmn".
#pragma once

#include "choicebd.h"
#include "configrec.h"

class TProjektCfgDlg : public TChoiceBD {
 public:
  TProjektCfgDlg(vcl::TComponent* owner, ProjectConfig* record);
  ~TProjektCfgDlg() override;
  vcl::AnsiString ClassName() const override { return "TProjektCfgDlg"; }

  // Field holds 254 characters: a longer text is cut to them, in the box as
  // well; the field := the text.
  static void StoreEditText(vcl::TEdit* box, char* field, int size);
  // Reads "graphic.pmn" and builds both menus (empty when it is missing).
  void LoadMenuScript();
  // Line of the form `... "caption|value" ...` of a MENUITEM or POPUP: the
  // quoted text split at the bar; "\t" sequences become tabs (in the line
  // as well).  False when the line is no item line or has no quote.
  static bool ParseMenuLine(vcl::AnsiString& line, vcl::AnsiString& caption,
                            vcl::AnsiString& value);
  // The target box := the value of the line whose item has this caption.
  void SelectFromList(const vcl::TStringList& lines,
                      const vcl::AnsiString& caption);
  void ShowPopup(vcl::TPopupMenu* menu, vcl::TEdit* box);

  const vcl::TStringList& PostLines() const { return postLines_; }
  const vcl::TStringList& SurnameLines() const { return surnameLines_; }

  vcl::TEdit* pEditFolderProj = nullptr;
  vcl::TButton* pButtonSelectSpcStyleLib = nullptr;
  vcl::TButton* pButtonDel = nullptr;
  vcl::TGroupBox* pGroupBoxShtamp = nullptr;
  vcl::TEdit* pEditCodProj = nullptr;
  vcl::TEdit* pEditRazdel = nullptr;
  vcl::TEdit* pEditObject = nullptr;
  vcl::TEdit* pEditHome = nullptr;
  vcl::TComboBox* pComboBoxStad = nullptr;
  vcl::TEdit* pEditCorporation = nullptr;
  vcl::TEdit* pEditPost[6] = {};
  vcl::TEdit* pEditSurName[6] = {};
  vcl::TPopupMenu* pPopupMenuPost = nullptr;
  vcl::TPopupMenu* pPopupMenuSName = nullptr;

 private:
  void BuildForm();
  void FormActivate();
  void FormHide();
  void pButtonOkClick();
  void pButtonSelectSpcStyleLibClick();
  void StoreFolder();
  void pButtonBDClick();
  void pComboBoxBDChange();
  void pButtonDelClick();
  void BuildMenu(vcl::TMenuItem* parent, const vcl::TStringList& lines,
                 int& index);
  vcl::TMenuItem* MakeMenuItem(vcl::TMenuItem* parent,
                               const vcl::TStringList& lines,
                               vcl::AnsiString line, bool clickable);

  ProjectConfig* record_;
  ProjectConfig saved_;
  char folderAtActivation_[255] = {};
  int32_t popupX_ = 0, popupY_ = 0;
  vcl::TStringList surnameLines_;
  vcl::TStringList postLines_;
  int menuNumber_ = 0;
  vcl::TEdit* target_ = nullptr;
};

// Runs the dialog on the record; true on OK.
bool RunProjectConfigDialog(ProjectConfig* config);

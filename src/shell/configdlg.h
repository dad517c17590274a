// The library configuration dialog (command 101): edits the library's
// settings record in place; cancelling puts the record back as it was.
#pragma once

#include <vector>

#include "configrec.h"
#include "dlg.h"

class TConfigDlg : public TDlg {
 public:
  TConfigDlg(vcl::TComponent* owner, LibraryConfig* record);
  vcl::AnsiString ClassName() const override { return "TConfigDlg"; }

  // Fills the style box from the style library; false (box untouched) when
  // the library cannot be found or read.
  bool LoadStyles();
  // The style number of an item of the style box (0 for none).
  int32_t StyleNumberOf(int index) const;

  vcl::TPageControl* pPageControl = nullptr;
  vcl::TTabSheet* pTabSheetMain = nullptr;
  vcl::TTabSheet* pTabSheetSpc = nullptr;
  vcl::TEdit* pEditLibAttr = nullptr;
  vcl::TButton* pButLibAttr = nullptr;
  vcl::TOpenDialog* pOpenDlgLat = nullptr;
  vcl::TComboBox* pComboBoxHFont = nullptr;
  vcl::TEdit* pEditHLeader = nullptr;
  vcl::TUpDown* UpDown1 = nullptr;
  vcl::TCheckBox* pCheckBoxNewPlase = nullptr;
  vcl::TCheckBox* pCheckBoxNewState = nullptr;
  vcl::TCheckBox* pCheckBoxUserSpc = nullptr;
  vcl::TLabel* pLabelSpcStyleLib = nullptr;
  vcl::TEdit* pEditStyleLib = nullptr;
  vcl::TButton* pButLibStyle = nullptr;
  vcl::TOpenDialog* pOpenDlgLyt = nullptr;
  vcl::TLabel* pLabelSpcStyle = nullptr;
  vcl::TComboBox* pComboBoxStyle = nullptr;
  vcl::TGroupBox* pGroupBoxSecNumb = nullptr;
  vcl::TEdit* pEditSecNumb[3] = {};

 private:
  void BuildForm();
  void FormCreate();
  void FormActivate();
  void FormClose();
  void pPageControlChange();
  void pButLibAttrClick();
  void pButLibStyleClick();
  void pComboBoxStyleChange();
  void pCheckBoxUserSpcClick();
  void pComboBoxHFontChange();
  void pEditHLeaderExit();
  void EnableStyleControls(bool on);

  LibraryConfig* record_;
  LibraryConfig saved_;
  std::vector<int32_t> styles_;
};

// Runs the dialog on the record; true on OK (the record changed in place),
// false on cancel (the record as it was).
bool RunLibraryConfigDialog(LibraryConfig* record);

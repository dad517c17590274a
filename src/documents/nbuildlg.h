// The document-selection dialogs: which system (or all systems) a document
// command documents, whether the new documents stay open, and for the
// specifications whether the unfold area is shown.
#pragma once

#include <cstdint>

#include "contdlg.h"

class TNBuilDlg0 : public TContDlg {
 public:
  TNBuilDlg0(vcl::TComponent* owner, const char* path, short command);
  vcl::AnsiString ClassName() const override { return "TNBuilDlg0"; }

  vcl::TCheckBox* pCheckBoxAllDoc = nullptr;
  vcl::TCheckBox* pCheckBoxRegim = nullptr;
  vcl::TCheckBox* pCheckBoxFlatpat = nullptr;

  bool AllSystems() const { return allSystems_ != 0; }
  bool Visible() const { return visible_ != 0; }

 protected:
  // Caption, help topic and controls by command.
  virtual void SetupForCommand();
  void OnAllSystemsClicked();
  void OnVisibleClicked();
  // Translation, then the single-system rule.
  void OnActivateForm();
  // The layer states, then the options into the library settings.
  void StoreChoice();
  // The form and its controls, shared by the subclasses.
  void BuildForm(const char* name);

  int16_t command_ = 0;
  uint8_t allSystems_ = 0;
  uint8_t visible_ = 0;
};

// The dialog of commands 107, 109, 114, 115 and 116.
class TNBuilDlg : public TNBuilDlg0 {
 public:
  TNBuilDlg(vcl::TComponent* owner, const char* path, short command);
  vcl::AnsiString ClassName() const override { return "TNBuilDlg"; }
};

// Runs the dialog of `command` modally; true on OK.
bool RunDocumentDialog(const char* path, int command);

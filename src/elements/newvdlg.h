// The new-system dialog (command 103): kind and number of a new air-duct
// system, its catalogue database and the floors it runs on.  OK gives every
// checked floor a new system layer and makes the chosen floor's the
// working layer.
#pragma once

#include "bildvdc.h"

class TSNewVDlg : public TSBildVDC {
 public:
  TSNewVDlg(vcl::TComponent* owner, const char* path);
  vcl::AnsiString ClassName() const override { return "TSNewVDlg"; }

  void Prepare() override;
  void FillLayerList() override;

  vcl::TLabel* pLabelMarka = nullptr;
  vcl::TEdit* pEditMarka = nullptr;
  vcl::TEdit* pEditNomer = nullptr;
  vcl::TUpDown* pUpDown = nullptr;
  vcl::TGroupBox* pGroupTip = nullptr;
  vcl::TRadioButton* pCheckBoxOutVent = nullptr;
  vcl::TRadioButton* pCheckBoxIntoVent = nullptr;
  vcl::TGroupBox* pGroupVmax = nullptr;
  vcl::TEdit* pEditV1 = nullptr;
  vcl::TEdit* pEditV2 = nullptr;
  vcl::TEdit* pEditV3 = nullptr;
  vcl::TCheckBox* pCheckBoxCurrentOrient = nullptr;
  vcl::TButton* pButtonNewLayer = nullptr;
  vcl::TButton* pButtonColor = nullptr;
  vcl::TPanel* pPanelColor = nullptr;
  vcl::TColorDialog* pColorDialog = nullptr;

 private:
  void BuildForm();
  void KindStep();
  void NumberChanged();
  void OkClick();

  bool settingNumber_ = false;
};

// Shows the dialog on the database path; on OK the path becomes the chosen
// database and the elevation the duct-run elevation (mm) of the chosen
// floor.  Returns the modal result.
int RunNewSystemDialog(char* path, double* elevation);

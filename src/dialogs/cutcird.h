// TCutCirDlg: the parameter dialog of the round tap (type 19).  The tap
// diameter and, on a round duct, the duct diameter come from the round-tap
// table; L, R, the mass data and the material code follow from the row.
// The execution and the turn of the rectangular tap do not apply.
#pragma once

#include "cutrectd.h"

class TCutCirDlg : public TCutRectDlg {
 public:
  TCutCirDlg(vcl::TComponent* owner, int mode, ElementParams* record);
  ~TCutCirDlg() override = default;
  vcl::AnsiString ClassName() const override { return "TCutCirDlg"; }

  void InitControls() override;
  // The argument (which box changed) does not change the choice.
  void SelectFromCatalogue(int reason) override;
  void DrawPreview() override;
  void ShowCalculation() override;

  void pComboBoxS1Change();

 private:
  void HideRectangularControls();
};

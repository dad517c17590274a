// TCirDialog: the base of the dialogs of round-section elements; adds the
// outer-diameter box.
#pragma once

#include "basedlg.h"

class TCirDialog : public TBaseDlg {
 public:
  TCirDialog(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TCirDialog"; }

  vcl::TLabel* pLabelS1 = nullptr;
  vcl::TComboBox* pComboBoxS1 = nullptr;

  bool ApplyMode() override;
  vcl::TComboBox* SizeList() override { return pComboBoxS1; }
  // Size A of end 1 := the chosen diameter, then the catalogue choice.
  virtual void OnDiameterChange();
};

// TRectDialog: the base of the dialogs of rectangular-section elements;
// adds the side boxes S (larger) and H (smaller) and the turning of the
// section.  Rotation 0 or 2 keeps S in A and H in B of end 1; rotation 1
// or 3 (the section turned by 90 degrees) keeps H in A and S in B.
#pragma once

#include "basedlg.h"

class TRectDialog : public TBaseDlg {
 public:
  TRectDialog(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TRectDialog"; }

  vcl::TLabel* pLabelS1 = nullptr;
  vcl::TComboBox* pComboBoxS1 = nullptr;
  vcl::TLabel* pLabelH1 = nullptr;
  vcl::TComboBox* pComboBoxH1 = nullptr;

  // The common controls, then the first catalogue choice.
  void InitControls() override;
  bool ApplyMode() override;
  vcl::TComboBox* SizeList() override { return pComboBoxS1; }
  // Turns the section: the same S and H stay chosen, A and B of end 1
  // change places; the catalogue row is not searched again.
  void OnRotate(bool redraw) override;
  // The length of the catalogue row the choice matched (0: none).
  virtual void SetRowLength(double value) { (void)value; }
  virtual void OnSideSChange();
  virtual void OnSideHChange();

  // S and H of end 1 by the rotation index, and back.
  void GetSidesSH(double* s, double* h) const;
  void SetSidesSH(double s, double h);
};

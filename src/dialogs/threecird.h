// The round tee dialog (type 8): main run of diameter D (ends 1 and 3),
// branch of diameter d (end 2), three anchor points, insertion by breaking
// a straight duct, axis, direction, and the branch turned in four steps by
// the rotate button.  A hidden button closes the dialog asking for the
// branch run (mode 33 back to the tee).
#pragma once

#include <cstdint>

#include "cirdlg.h"
#include "threecir.h"

class TThreeCirDlg : public TCirDialog {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TThreeCirDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TThreeCirDlg"; }

  vcl::TLabel* pLabelS2 = nullptr;
  vcl::TComboBox* pComboBoxS2 = nullptr;
  vcl::TRadioButton* pRadioButtonPoint3 = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;
  vcl::TButton* Button1 = nullptr;

  void InitControls() override;
  void SelectFromCatalogue(int reason) override;
  // The rotate button belongs to UpdateRotateControls.
  void EnableRotateButton() override {}
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  void OnDiameterChange() override;

  // Offers either the rotate box or the four-step rotate button, by the
  // binding variant, anchor point and in-duct insertion.
  void UpdateRotateControls();
  // The step of the rotation index for the side, shown on the button.
  void ShowRotorStep();

  uint8_t BranchRunAsked = 0;
  // Rotation index per step, for side 0 and side 1.
  int16_t RotorSteps[5][2] = {{0, 0}, {2, 3}, {1, 1}, {3, 2}, {0, 0}};
  int16_t RotorStep = 0;
  uint8_t Initialising = 1;

 private:
  void pComboBoxS2Change();
  void pButtonRotorClick();
  int SideIndex() const { return Params.side != 0 ? 1 : 0; }
};

// The round tee's dialog runner: as RunThreeRectDialog; gives mode 33 back
// when the branch run was asked for.
bool RunThreeCirDialog(int16_t* mode, ElementParams* record);

// The parameter dialog of the round tee, as the type table names it (see
// ParamsDialogRunner): the dialog's "branch run" routes a branch from the
// tee and shows the dialog again.
bool RunThreeCirParams(CElement& element, int mode);

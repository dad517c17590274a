// TCutRectDlg: the parameter dialog of the rectangular tap (type 18).  The
// neck A x B, the execution ("AxB" / "BxA"), the mounting (round or
// rectangular duct), the turn and, on a round duct, the duct diameter come
// from the tap table; L and R follow from the row.  While it exists the
// dialog works in a temporary view of the active document.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cutrect.h"
#include "rectdlg.h"

class TCutRectDlg : public TRectDialog {
 public:
  TCutRectDlg(vcl::TComponent* owner, int mode, ElementParams* record);
  ~TCutRectDlg() override;
  vcl::AnsiString ClassName() const override { return "TCutRectDlg"; }

  vcl::TLabel* Label2 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TComboBox* pComboBoxS3 = nullptr;
  vcl::TLabel* pLabelIsp = nullptr;
  vcl::TSpeedButton* pSpeedButton010 = nullptr;
  vcl::TSpeedButton* pSpeedButton10 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TSpeedButton* pSpeedButton0100 = nullptr;
  vcl::TSpeedButton* pSpeedButton100 = nullptr;
  vcl::TCheckBox* pCheckBoxIsp = nullptr;

  void InitControls() override;
  // The argument (which box changed) does not change the choice.
  void SelectFromCatalogue(int reason) override;
  void DrawPreview() override;
  void ShowCalculation() override;
  // L of the first size-list entry within 0.1 of d; none: L unchanged.
  void TakeLengthForDiameter(double d);

  void pComboBoxS1Change();
  void pComboBoxH1Change();
  void pCheckBoxIspMouseUp();
  void pComboBoxS3Change();
  void pSpeedButtonClick();

  int16_t PartA() const { return partA_; }
  int16_t PartB() const { return partB_; }
  int16_t PartC() const { return partC_; }
  void SetParts(int16_t a, int16_t b, int16_t c) {
    partA_ = a;
    partB_ = b;
    partC_ = c;
  }
  const std::vector<Cs3dL>& Sizes() const { return sizes_; }

 protected:
  HostRef tempView_ = 0;
  int32_t previousView_ = 0;
  std::vector<Cs3dL> sizes_;
  int16_t partA_ = 0, partB_ = 0, partC_ = 0;
};

// The parameter dialogs of the taps, as the type table names them (see
// ParamsDialogRunner): the dialog also sets the tap's parts and the sizes
// it found for the neck.
bool RunCutRectParams(CElement& element, int mode);
bool RunCutCirParams(CElement& element, int mode);

// The tap dialog Dlg on the tap's record, the tap's parts and sizes around
// it (see CCutRect::OpenParamsDialog); as RunCutRectParams.
template <class Dlg>
bool RunTapDialog(CElement& element, int mode) {
  auto* tap = dynamic_cast<CCutRect*>(&element);
  if (!tap) return false;
  const bool fresh = tap->OpenParamsDialog();
  auto dialog = std::make_unique<Dlg>(vcl::Application, mode, &tap->Params());
  if (!fresh) dialog->SetParts(tap->PartA(), tap->PartB(), tap->PartC());
  const bool ok = dialog->RunUntilValid();
  if (ok) {
    dialog->GetParams(&tap->Params());
    if (!dialog->Sizes().empty()) tap->Sizes() = dialog->Sizes();
    tap->SetParts(dialog->PartA(), dialog->PartB(), dialog->PartC());
  }
  dialog.reset();
  tap->CloseParamsDialog(ok);
  return ok;
}

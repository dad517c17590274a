// TCommonDlg2: the equipment dialog base of the dialogs that choose a
// catalogue row by a duty point (axial, roof and duct fans, fire dampers,
// silencers): air flow and total pressure with unit converters and
// accelerating spins, the purpose box, "Выбрать" and "Характеристики",
// the mounting height, the binding buttons and the result grid.
#pragma once

#include <memory>

#include "cmytree.h"
#include "commdlg.h"
#include "convert.h"

class TCommonDlg2 : public TCommonDlg {
 public:
  explicit TCommonDlg2(vcl::TComponent* owner);
  ~TCommonDlg2() override;
  vcl::AnsiString ClassName() const override { return "TCommonDlg2"; }

  vcl::TLabel* pLabelH = nullptr;
  vcl::TEdit* pEditH = nullptr;
  vcl::TGroupBox* pGroupPar = nullptr;
  vcl::TLabel* pLabelProductivity = nullptr;
  vcl::TLabel* pLabelPressure = nullptr;
  vcl::TEdit* pEditWork = nullptr;
  vcl::TEdit* pEditPres = nullptr;
  vcl::TButton* pButtonWork = nullptr;
  vcl::TButton* pButtonPres = nullptr;
  vcl::TEdit* pEditWorkBak = nullptr;
  vcl::TEdit* pEditPresBak = nullptr;
  vcl::TUpDown* pUpDownWork = nullptr;
  vcl::TUpDown* pUpDownPres = nullptr;
  vcl::TGroupBox* pGroupPriv2 = nullptr;
  vcl::TButton* pButtonCalc = nullptr;
  vcl::TButton* pButtonHar = nullptr;
  vcl::TGroupBox* GroupBox3 = nullptr;
  vcl::TComboBox* pComboBoxIspNazn = nullptr;

  // --- Overrides of TCommonDlg -----------------------------------------
  // Text 3056 and "-" in every value cell.
  void ShowEmptyPreview() override;
  void DrawPreview() override {}
  void SetGridCaptions() override;

  // --- New slots --------------------------------------------------------
  // The unit buttons follow the entered flow and pressure (off when empty
  // or above 5,000,000), then UpdateSelection.
  virtual void CheckDutyValues();
  virtual void UpdateSelection() {}
  // Sets the element type code; called once right after construction
  // (MakeDutyDialog), before the form is shown.
  virtual void SetElementType() = 0;

  // Unit converters with the range check 1..5,000,000; a failed flow check
  // empties the preview.
  void ConvertAndCheckCapacity(vcl::TWinControl* control);
  void ConvertAndCheckPressure(vcl::TWinControl* control);
  // The binding points of a dialog with a third point and the in-duct
  // option: point 3 from or to its button, points 1 and 2 as the base
  // does, then the in-duct box by the point, the axis and the registered
  // straight ducts of the element's kind.
  void SyncThreePointControls(bool toControls, vcl::TRadioButton* point3,
                              vcl::TCheckBox* inDuctBox, bool point3Blocks,
                              vcl::TControl* inDuctDependent, bool rectangular);
  // Adds the purpose text of a code (0..12) unless the box has it.
  void AddPurposeItem(int code);
  // The purpose code of the box's item (item 0 chosen when none is); -1
  // for an empty box or a text that is no purpose.
  int SelectedPurposeCode();

  vcl::TStringList* Purposes() { return purposes_.get(); }
  CGrid& Grid() { return grid_; }

 protected:
  void FormShow();
  void FormHide();

  std::unique_ptr<vcl::TStringList> purposes_;
  CGrid grid_;
  CSpinStep flowSpin_;
  CSpinStep pressureSpin_;
};

// Makes a duty-point dialog and runs its SetElementType step.
template <class Dlg, class... Args>
std::unique_ptr<Dlg> MakeDutyDialog(Args&&... args) {
  auto dialog = std::make_unique<Dlg>(std::forward<Args>(args)...);
  dialog->SetElementType();
  return dialog;
}

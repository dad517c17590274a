// What the dialogs of the elements that carry an air flow share: the flow
// group (straight ducts, flexible inserts), the length controls of the
// straight ducts and the base of the two straight-duct dialogs.  The flow
// is kept in size A of end 3.
#pragma once

#include <functional>
#include <memory>

#include "basedlg.h"
#include "convert.h"
#include "dlgkit.h"

// The air-flow group: the flow edit with its step up-down and the unit
// converter button.  A dialog holds it as a base and builds it once.
struct FlowControls {
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TEdit* pEditRashod = nullptr;
  vcl::TEdit* pEditRashodBak = nullptr;
  vcl::TUpDown* pUpDownRashod = nullptr;
  vcl::TButton* pButtonWork = nullptr;

  // Builds the group on the dialog at `top`; the edit, up-down and
  // converter write the flow into the dialog's record.
  void BuildFlowGroup(TBaseDlg* dialog, int top);
  // The dialog's record's flow into the edit (read false) or back.
  void EditFlow(TBaseDlg* dialog, bool read);

 private:
  CSpinStep spin_;
};

// The length controls of the straight ducts and their flow group.
struct DuctControls : FlowControls {
  vcl::TLabel* pLabelL = nullptr;
  vcl::TEdit* pEditL = nullptr;
  vcl::TButton* pButtonDist = nullptr;

  // Builds the length row (its label named `lengthLabelName`; the measure
  // button runs `measure`), moves the material boxes below it, and builds
  // the flow group and the view boxes beneath.
  void BuildDuctControls(TBaseDlg* dialog, const char* lengthLabelName,
                         std::function<void()> measure);
  // The common part of InitControls after the catalogue choice: measure
  // button, length, grid captions, air flow.
  void InitDuctControls(TBaseDlg* dialog);
};

// Mode 3, OK: the measure button's effect on a dialog.
void CloseForMeasure(TBaseDlg* dialog);

// A straight-duct dialog (Base: the dialog class it is built on) with the
// element class Element that draws its preview and counts its area and
// mass.
template <class Base, class Element>
class TDuctDlg : public Base, public DuctControls {
 public:
  using Base::Base;

  void DrawPreview() override {
    this->ShowPreviewObject(PreviewOf<Element>(this->Params));
  }
  void ShowCalculation() override {
    CalcAreaMassOf<Element>(&this->Params);
    this->ShowMaterialAndMass(0, 1, 0);
  }
  // Closes the dialog with OK and mode 3.
  void MeasureLength() { CloseForMeasure(this); }

 protected:
  void BuildDuctControls(const char* lengthLabelName) {
    DuctControls::BuildDuctControls(this, lengthLabelName,
                                    [this] { MeasureLength(); });
  }
};

// Runs the straight-duct dialog Dlg on the record.  OK: the result in
// *record, *mode := the dialog's final mode (3: measure a duct run), true.
// Cancel: *mode := 0, the record untouched, false.
template <class Dlg>
bool RunStraightDuctDialog(ElementParams* record, int* mode) {
  if (!record || !mode) return false;
  auto dialog = RunElementDialog<Dlg>(*mode, record);
  *mode = dialog ? dialog->Mode : 0;
  return dialog != nullptr;
}

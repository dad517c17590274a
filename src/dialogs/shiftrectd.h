// TShiftRectDlg: the rectangular control damper's dialog (type 11).  A
// damper is a catalogue product: the user picks the sides, the drive and
// then one designation among the rows that fit; the row gives length, mass
// and "p".  There is no material or sheet thickness: the designation box
// stands where the material box is and the designation is kept in the
// record's material name.  The record's variant code is the drive code
// (0 manual, 1 electric, 2 pneumatic).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dlgkit.h"
#include "rectdlg.h"
#include "shift.h"
#include "strids.h"

class CElement;

// One designation of the rectangular damper's list.
struct CSHsc {
  double h = 0;  // smaller side
  double L = 0;  // length
  int16_t drive = 0;
  double m = 0;  // mass, kg
  double p = 0;  // catalogue value "p"
};

// The drive text of a catalogue drive code (an unknown code reads as
// manual), and the connection text of a connection code ("" for none).
vcl::AnsiString DamperDriveText(int code);
vcl::AnsiString DamperConnectionText(int code);
// The view boxes shared by both damper dialogs: "Сменить ось" runs
// `axisChanged`, the direction box goes; the in-duct box is made and
// returned.
vcl::TCheckBox* BuildDamperViewBoxes(TBaseDlg* dialog,
                                     std::function<void()> axisChanged);
// The axis box's effect: binding variant 1 with the axis changed, else 0;
// a damper on a changed axis cannot break a duct.
void DamperAxisChanged(TBaseDlg* dialog, vcl::TCheckBox* cut);

// A control damper's dialog (Base: the dialog class it is built on) with
// the element class Element that draws its preview and the designation
// entries Entry of its list: the drive box, the designation box where the
// material box stands, the in-duct box.
template <class Base, class Element, class Entry>
class TDamperDlg : public Base {
 public:
  using Base::Base;

  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TComboBox* pComboBoxPr = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;

  // The materials file is not read: dampers have no material.
  void LoadMaterials() override {}
  void DrawPreview() override {
    this->ShowPreviewObject(PreviewOf<Element>(this->Params));
  }
  void ShowCalculation() override { this->ShowLengthAndMass(); }

  // 2 pneumatic, 1 electric, else 0, by the drive box's selected item.
  int16_t DriveCode() const {
    const vcl::AnsiString text = SelectedItem(pComboBoxPr);
    if (text.IsEmpty()) return 0;
    if (text == DicText(ids::kPneumaticText)) return 2;
    if (text == DicText(ids::kElectricText)) return 1;
    return 0;
  }
  void pCheckBoxNosMouseUp2() { DamperAxisChanged(this, pCheckBoxCut); }

  // Entry i belongs to item i of the designation box.
  std::vector<Entry> Designations;
};

class TShiftRectDlg : public TDamperDlg<TRectDialog, CShiftRect, CSHsc> {
 public:
  TShiftRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TShiftRectDlg"; }

  void InitControls() override;
  // Reasons: 0 initial choice, 1 side S changed, 2 side H changed, 4 the
  // drive changed; -i the user chose designation i.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  // The designation box: its entry's smaller side, length and drive.
  void OnMaterialChange() override;

  void pComboBoxPrChange();
};

// Shows the dialog once: true on OK, the record then replaced by the
// dialog's result; false otherwise, the record left as it was.
bool RunShiftRectDialog(int mode, ElementParams* record);

// The parameter dialog of the rectangular damper, as the type table names it
// (see ParamsDialogRunner).
bool RunShiftRectParams(CElement& element, int mode);

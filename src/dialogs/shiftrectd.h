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

#include "rectdlg.h"

class CElement;

// One designation of the rectangular damper's list.
struct CSHsc {
  double h = 0;  // smaller side
  double L = 0;  // length
  int16_t drive = 0;
  double m = 0;  // mass, kg
  double p = 0;  // catalogue value "p"
};

class TShiftRectDlg : public TRectDialog {
 public:
  TShiftRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  ~TShiftRectDlg() override;
  vcl::AnsiString ClassName() const override { return "TShiftRectDlg"; }

  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TComboBox* pComboBoxPr = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;

  void InitControls() override;
  // Reasons: 0 initial choice, 1 side S changed, 2 side H changed, 4 the
  // drive changed; -i the user chose designation i.
  void SelectFromCatalogue(int reason) override;
  // The materials file is not read: dampers have no material.
  void LoadMaterials() override {}
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  // The designation box: its entry's smaller side, length and drive.
  void OnMaterialChange() override;

  // 2 pneumatic, 1 electric, else 0, by the drive box's selected item.
  int16_t DriveCode() const;

  void pComboBoxPrChange();
  void pCheckBoxNosMouseUp2();

  // Entry i belongs to item i of the designation box.
  std::vector<CSHsc> Designations;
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

// Shows the dialog once: true on OK, the record then replaced by the
// dialog's result; false otherwise, the record left as it was.
bool RunShiftRectDialog(int mode, ElementParams* record);

// The parameter dialog of the rectangular damper, as the type table names it
// (see ParamsDialogRunner).
bool RunShiftRectParams(CElement& element, int mode);

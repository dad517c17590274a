// TShiftCirDlg: the round control damper's dialog (type 12); see
// shiftrectd.h.  Besides the diameter and the drive the user picks the
// connection (flange or nipple); the record's variant code is
// 10 x connection + drive.
#pragma once

#include <cstdint>
#include <vector>

#include "cirdlg.h"
#include "shiftrectd.h"

// One designation of the round damper's list.
struct CSHsr {
  double L = 0;  // length
  int16_t drive = 0;
  int16_t connection = 0;
  double m = 0;  // mass, kg
  double p = 0;  // catalogue value "p"
};

class TShiftCirDlg : public TDamperDlg<TCirDialog, CShiftCir, CSHsr> {
 public:
  TShiftCirDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TShiftCirDlg"; }

  vcl::TLabel* Label2 = nullptr;
  vcl::TComboBox* pComboBoxCon = nullptr;

  void InitControls() override;
  // Reasons: 0 initial choice, 1 the diameter changed, 3 the drive
  // changed, 4 the connection changed; -i the user chose designation i.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  // The designation box: its entry's length, drive and connection.
  void OnMaterialChange() override;

  // 1 nipple, else 0 (flange), by the connection box's selected item.
  int16_t ConnectionCode() const;

  void pComboBoxPrChange();
  void pComboBoxConChange();
};

// Shows the dialog once: true on OK, the record then replaced by the
// dialog's result; false otherwise, the record left as it was.
bool RunShiftCirDialog(int mode, ElementParams* record);

// The parameter dialog of the round damper, as the type table names it
// (see ParamsDialogRunner).
bool RunShiftCirParams(CElement& element, int mode);

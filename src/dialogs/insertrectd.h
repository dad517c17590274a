// TInsertRectDlg: the rectangular flexible insert's dialog (type 16); see
// insertcird.h.  The section is the larger side S and the smaller side H,
// turned by the rotation index as in the other rectangular dialogs.
#pragma once

#include <vector>

#include "insertcird.h"

class TInsertRectDlg : public TInsertCirDlg {
 public:
  TInsertRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TInsertRectDlg"; }

  vcl::TLabel* pLabelH1 = nullptr;
  vcl::TComboBox* pComboBoxH1 = nullptr;

  // Reason 0 orders the sides by the rotation first.  An S the fan number
  // does not have gives way to its largest S, an H to the first H of S.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  // Turns the section: the same S and H stay chosen, A and B of end 1
  // change places.
  void OnRotate(bool redraw) override;
  void LoadCatalogueRows() override;

  void pComboBoxH1Change();

  std::vector<CSHInsertRect> RectRows;
};

bool RunInsertRectDialog(int unused, ElementParams* record, short* mode);

// The parameter dialog of the rectangular flexible insert, as the type table
// names it (see ParamsDialogRunner).
bool RunInsertRectParams(CElement& element, int mode);

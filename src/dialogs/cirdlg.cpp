/*
 * Puts a diameter list into the parameter group and ties it to the catalogue: a choice goes into
 * Params, then SelectFromCatalogue fits the rest to it.
 */
#include "cirdlg.h"

TCirDialog::TCirDialog(vcl::TComponent* owner, int mode,
                       const ElementParams* record)
    : TBaseDlg(owner, mode, record) {
  SetName("CirDialog");
  SetClientWidth(473);
  SetClientHeight(340);
  pGroupPar->SetBounds(8, 4, 241, 131);
  pLabelS1 = Make<vcl::TLabel>("pLabelS1", pGroupPar, 8, 20, 160, 13);
  pLabelS1->SetCaption(FormText("Наружный диаметр D, мм"));
  pComboBoxS1 = Make<vcl::TComboBox>("pComboBoxS1", pGroupPar, 8, 36, 120, 21);
  pComboBoxS1->SetStyle(vcl::csDropDownList);
  pComboBoxS1->SetSorted(true);
  // The handler calls a virtual method, so a derived dialog's own OnDiameterChange answers the
  // list built here.
  pComboBoxS1->OnChange = [this](vcl::TObject*) { OnDiameterChange(); };
  pGrid->SetColCount(3);
  pGrid->SetColWidths(0, 198);
  pGrid->SetColWidths(1, 200);
  pGrid->SetColWidths(2, 200);
}

bool TCirDialog::ApplyMode() {
  bool result = TBaseDlg::ApplyMode();
  EnableIfEditable(pComboBoxS1);
  return result;
}

void TCirDialog::OnDiameterChange() {
  Params.end[0].A = ControlNumber(pComboBoxS1);
  SelectFromCatalogue(1);
}

/*
 * Builds the S and H side lists of a rectangular section and keeps the chosen pair in A and B of
 * end 1. A choice in a list goes to the field that the rotation assigns to that side, and
 * SelectFromCatalogue then runs with the number of the changed side. Turning the section swaps A
 * and B, so the chosen pair survives the turn.
 */
#include "rectdlg.h"

#include <utility>

#include "dlgkit.h"

namespace {}  // namespace

TRectDialog::TRectDialog(vcl::TComponent* owner, int mode,
                         const ElementParams* record)
    : TBaseDlg(owner, mode, record) {
  SetName("RectDialog");
  SetClientWidth(431);
  SetClientHeight(363);
  pCheckBoxRotor->SetCaption(FormText("Повернуть"));
  pLabelS1 = Make<vcl::TLabel>("pLabelS1", pGroupPar, 8, 20, 150, 13);
  pLabelS1->SetCaption("S");
  pComboBoxS1 = Make<vcl::TComboBox>("pComboBoxS1", pGroupPar, 160, 16, 92, 21);
  pComboBoxS1->SetStyle(vcl::csDropDownList);
  pComboBoxS1->SetSorted(true);
  pComboBoxS1->OnChange = [this](vcl::TObject*) { OnSideSChange(); };
  pLabelH1 = Make<vcl::TLabel>("pLabelH1", pGroupPar, 8, 46, 150, 13);
  pLabelH1->SetCaption("H");
  pComboBoxH1 = Make<vcl::TComboBox>("pComboBoxH1", pGroupPar, 160, 42, 92, 21);
  pComboBoxH1->SetStyle(vcl::csDropDownList);
  pComboBoxH1->SetSorted(true);
  pComboBoxH1->OnChange = [this](vcl::TObject*) { OnSideHChange(); };
  pGrid->SetColCount(3);
  pGrid->SetScrollBars(vcl::ssNone);
  for (int i = 0; i < 3; ++i) pGrid->SetColWidths(i, 200);
}

void TRectDialog::InitControls() {
  TBaseDlg::InitControls();
  // Reason 0 stands for the opening; the handlers below pass 1 for a change of S and 2 for a
  // change of H.
  SelectFromCatalogue(0);
}

bool TRectDialog::ApplyMode() {
  bool result = TBaseDlg::ApplyMode();
  EnableIfEditable(pComboBoxS1);
  EnableIfEditable(pComboBoxH1);
  return result;
}

void TRectDialog::OnRotate(bool redraw) {
  (void)redraw;
  // Compared before and after the base call: a move from 0 to 2 keeps A and B, while 0 to 1 must
  // swap them. A 500, B 300 then becomes A 300, B 500, and S still reads 500.
  bool before = Turned(Params.rotation);
  TBaseDlg::OnRotate(false);
  if (before != Turned(Params.rotation))
    PACKED_SWAP(Params.end[0].A, Params.end[0].B);
  DrawPreview();
}

void TRectDialog::GetSidesSH(double* s, double* h) const {
  const EndParams& e = Params.end[0];
  *s = Turned(Params.rotation) ? e.B : e.A;
  *h = Turned(Params.rotation) ? e.A : e.B;
}

void TRectDialog::SetSidesSH(double s, double h) {
  EndParams& e = Params.end[0];
  e.A = Turned(Params.rotation) ? h : s;
  e.B = Turned(Params.rotation) ? s : h;
}

void TRectDialog::OnSideSChange() {
  double v = ControlNumber(pComboBoxS1);
  if (Turned(Params.rotation))
    Params.end[0].B = v;
  else
    Params.end[0].A = v;
  SelectFromCatalogue(1);
}

void TRectDialog::OnSideHChange() {
  double v = ControlNumber(pComboBoxH1);
  if (Turned(Params.rotation))
    Params.end[0].A = v;
  else
    Params.end[0].B = v;
  SelectFromCatalogue(2);
}

/*
 * Lets the user size a straight rectangular duct from the catalogue table of its type.
 * SelectFromCatalogue settles the two sides against the rows, fills both size boxes and writes
 * section, length and catalogue values to Params. The runners at the end connect the dialog to the
 * duct element and to the routing of a measured run.
 */
#include "conrectd.h"

#include <memory>
#include <vector>

#include "catalogue.h"
#include "cdic.h"
#include "constduct.h"
#include "crubconst.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRectDuctTopic = 2015;

}  // namespace

// ---------------------------------------------------------------------------
// TConRectDlg
// ---------------------------------------------------------------------------
TConRectDlg::TConRectDlg(vcl::TComponent* owner, int mode,
                         const ElementParams* record)
    : TDuctDlg(owner, mode, record) {
  SetName("ConRectDlg");
  SetClientWidth(427);
  SetClientHeight(320);
  ElementType = kRectDuct;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectDuct, &Params);
  SetHelpTopic(kRectDuctTopic);
  BuildDuctControls("pLabelL");
}

void TConRectDlg::InitControls() {
  TRectDialog::InitControls();
  InitDuctControls(this);
  // Mode 4 fixes the section; this comes after the base initialisation so that the boxes end up
  // disabled.
  if (Mode == 4) {
    pComboBoxS1->SetEnabled(false);
    pComboBoxH1->SetEnabled(false);
  }
}

bool TConRectDlg::ApplyMode() {
  TRectDialog::ApplyMode();
  // Can only turn the button off: one the base has disabled stays so.
  if (pButtonDist->Enabled()) pButtonDist->SetEnabled(Editable != 0);
  pEditL->SetEnabled(Editable != 0);
  return true;
}

// Keeps a length already given: with a row value of 1250, L = 3000 stays and L = 0 becomes 1250.
void TConRectDlg::SetRowLength(double value) {
  if (Params.L < 0.1) Params.L = value;
}

void TConRectDlg::SelectFromCatalogue(int reason) {
  if (reason == 0) OrderSizeSides();
  std::vector<CSHconR> rows;
  if (!ReadCatalogue(kRectDuct, &rows)) return;
  // The negated test also drops a length that is not a number.
  std::erase_if(rows, [](const CSHconR& r) { return !(r.l >= 0.1); });

  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  double S, H;
  GetSidesSH(&S, &H);
  // One missing side replaces both: 400 x 0 with a first row of 200 x 100 becomes 200 x 100.
  for (const CSHconR& r : rows)
    if (S < 0.1 || H < 0.1) {
      S = r.s;
      H = r.h;
    }
  const auto side = [](const CSHconR& r) { return r.s; };
  const auto other = [](const CSHconR& r) { return r.h; };
  const std::vector<CSHconR> ofS = RowsOfChosenSize(rows, side, other, &S, &H);
  FillSizeCombo(pComboBoxS1, DistinctSizes(rows, side), &S);
  // Lists only the second sides that occur with the chosen S.
  FillSizeCombo(pComboBoxH1, DistinctSizes(ofS, other), &H);

  // The search follows the box filling, which takes S and H by pointer and may change them.
  // Without a match the length stays 0 and the catalogue values are left alone.
  double rowLength = 0;
  for (const CSHconR& r : rows)
    if (SameSize(r.s, S) && SameSize(r.h, H)) {
      rowLength = r.l;
      SetCatalogueData(&Params, r.Mk, r.t, r.m, r.p);
      break;
    }
  SetSidesSH(S, H);
  // A straight duct has one section, so the second end copies the first once the sides are stored.
  Params.end[1].A = Params.end[0].A;
  Params.end[1].B = Params.end[0].B;
  SetRowLength(rowLength);
  UpdateRotateBox();
  ShowCalculation();
}

// ---------------------------------------------------------------------------
// Runner
// ---------------------------------------------------------------------------
bool RunConRectDialog(int, ElementParams* record, int* mode) {
  return RunStraightDuctDialog<TConRectDlg>(record, mode);
}

bool RunConRectParams(CElement& element, int mode) {
  // An element of another class gives null, and the function returns false without a dialog.
  auto* duct = dynamic_cast<CConstRect*>(&element);
  return duct && duct->RunDuctDialog(RunConRectDialog, RouteDuctRunFrom, mode);
}

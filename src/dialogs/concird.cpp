#include "concird.h"

#include <memory>
#include <vector>

#include "catalogue.h"
#include "constduct.h"
#include "crubconst.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"

using vcl::AnsiString;

namespace {
constexpr int kRoundDuctTopic = 2020;
constexpr double kDefaultLength = 2002.0;
}  // namespace

TConCirDlg::TConCirDlg(vcl::TComponent* owner, int mode,
                       const ElementParams* record)
    : TDuctDlg(owner, mode, record) {
  SetName("ConCirDlg");
  SetClientWidth(422);
  SetClientHeight(298);
  ElementType = kRoundDuct;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRoundDuct, &Params);
  SetHelpTopic(kRoundDuctTopic);
  BuildDuctControls("LabelDistL");
  pCheckBoxRotor->SetEnabled(false);
  pCheckBoxRotor->SetVisible(false);
  pGrid->SetScrollBars(vcl::ssNone);
}

void TConCirDlg::InitControls() {
  TCirDialog::InitControls();
  SelectFromCatalogue(0);
  InitDuctControls(this);
  ShowCalculation();
  DrawPreview();
  if (Mode == 4) pComboBoxS1->SetEnabled(false);
}

bool TConCirDlg::ApplyMode() {
  TCirDialog::ApplyMode();
  if (pButtonDist->Enabled()) pButtonDist->SetEnabled(Editable != 0);
  pEditL->SetEnabled(Editable != 0);
  pEditRashod->SetEnabled(Editable != 0);
  return true;
}

void TConCirDlg::SelectFromCatalogue(int) {
  std::vector<CSHconC> rows;
  if (!ReadCatalogue(kRoundDuct, &rows)) return;

  double D = Params.end[0].A;
  for (const CSHconC& r : rows)
    if (D < 0.1) D = r.d;
  // The rows of the diameter give the length (to a duct without one) and
  // the catalogue values, the last such row's remaining.
  for (const CSHconC& r : rows)
    if (SameSize(r.d, D)) {
      if (Params.L < 0.1) Params.L = r.l;
      SetCatalogueData(&Params, r.Mk, r.t, r.m, r.p);
    }
  // A diameter the table does not list gives way to the one chosen in the
  // box; no row gives it a length or catalogue values.
  FillSizeCombo(pComboBoxS1,
                DistinctSizes(rows, [](const CSHconC& r) { return r.d; }), &D);
  Params.end[0].A = D;
  Params.end[1].A = D;
  if (Params.L < 0.1) Params.L = kDefaultLength;
  pEditL->SetText(vcl::IntToStr(static_cast<int>(Params.L)));
  ShowCalculation();
}

bool RunConCirDialog(int, ElementParams* record, int* mode) {
  return RunStraightDuctDialog<TConCirDlg>(record, mode);
}

bool RunConCirParams(CElement& element, int mode) {
  auto* duct = dynamic_cast<CConstCir*>(&element);
  return duct && duct->RunDuctDialog(RunConCirDialog, RouteDuctRunFrom, mode);
}

#include "conrectd.h"

#include <memory>
#include <vector>

#include "catalogue.h"
#include "cdic.h"
#include "constduct.h"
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
// Controls shared by the two straight-duct dialogs
// ---------------------------------------------------------------------------
DuctControls BuildDuctControls(TBaseDlg* d, const char* lengthLabelName,
                               CSpinStep* spin, std::function<void()> measure) {
  DuctControls c;
  vcl::TGroupBox* group = d->pGroupPar;
  c.lengthLabel = d->Make<vcl::TLabel>(lengthLabelName, group, 8, 72, 100, 13);
  c.lengthLabel->SetCaption(FormText("Длина L, мм"));
  c.pEditL = d->Make<vcl::TEdit>("pEditL", group, 110, 68, 70, 21);
  c.pEditL->OnEnter = [d](vcl::TObject* s) { d->pEditEnter(s); };
  c.pEditL->OnExit = [d](vcl::TObject* s) { d->pEditLExit(s); };
  c.pEditL->OnKeyPress = [d](vcl::TObject* s, char& k) {
    d->pEditKeyPress(s, k);
  };
  c.pEditL->OnKeyUp = [d](vcl::TObject* s, uint16_t&, vcl::TShiftState) {
    d->pEditLKeyUp(s);
  };
  c.pButtonDist = d->Make<vcl::TButton>("pButtonDist", group, 184, 66, 68, 25);
  c.pButtonDist->SetCaption(FormText("Измерить"));
  c.pButtonDist->SetTabStop(false);
  c.pButtonDist->OnClick = [measure](vcl::TObject*) { measure(); };

  // The material boxes move down below the length.
  d->pLabelMat->SetTop(98);
  d->pComboBoxMarka->SetTop(114);
  d->pLabelS->SetTop(142);
  d->pComboBoxT->SetTop(138);
  group->SetHeight(170);

  c.GroupBox1 = d->Make<vcl::TGroupBox>("GroupBox1", d, 8, 178, 260, 48);
  c.Label1 = d->Make<vcl::TLabel>("Label1", c.GroupBox1, 8, 20, 100, 13);
  c.Label1->SetCaption(FormText("Расход воздуха"));
  c.pEditRashod =
      d->Make<vcl::TEdit>("pEditRashod", c.GroupBox1, 110, 16, 70, 21);
  c.pEditRashod->SetMaxLength(7);
  c.pEditRashod->SetText("0");
  c.pEditRashod->OnEnter = [d](vcl::TObject* s) { d->pEditEnter(s); };
  c.pEditRashod->OnExit = [d](vcl::TObject* s) { d->pEditRashodExit(s); };
  c.pEditRashod->OnKeyPress = [d](vcl::TObject* s, char& k) {
    d->pEditKeyPress(s, k);
  };
  c.pEditRashodBak =
      d->Make<vcl::TEdit>("pEditRashodBak", c.GroupBox1, 110, 16, 70, 21);
  c.pEditRashodBak->SetText("1");
  c.pEditRashodBak->OnChange = [spin](vcl::TObject*) { spin->Step(); };
  c.pUpDownRashod =
      d->Make<vcl::TUpDown>("pUpDownRashod", c.GroupBox1, 180, 16, 16, 21);
  vcl::TEdit* flow = c.pEditRashod;
  c.pUpDownRashod->OnMouseUp = [d, spin, flow](vcl::TObject*, vcl::TMouseButton,
                                               vcl::TShiftState, int, int) {
    spin->ResetStep();
    double v = d->Params.end[2].A;
    d->EditDouble(flow, &v, true);
    d->Params.end[2].A = v;
  };
  c.pButtonWork =
      d->Make<vcl::TButton>("pButtonWork", c.GroupBox1, 200, 14, 52, 25);
  c.pButtonWork->SetCaption(FormText("м3/ч"));
  c.pButtonWork->SetTabStop(false);
  c.pButtonWork->OnClick = [d, flow](vcl::TObject*) {
    d->ConvertFlowEdit(flow);
    // The converted flow counts at once, not only when the box is left.
    if (d->InputValid()) {
      double v = d->Params.end[2].A;
      d->EditDouble(flow, &v, true);
      d->Params.end[2].A = v;
    }
  };
  spin->Attach(c.pEditRashod, c.pEditRashodBak, c.pUpDownRashod);
  spin->SetLimits(false, 0, 500000, 1, 1.0f);

  d->pGroupVid->SetTop(232);
  d->pGroupPriv->SetTop(232);
  d->pGroupPriv->SetLeft(280);
  d->pCheckBoxPkr->SetEnabled(true);
  d->pCheckBoxPkr->SetVisible(true);
  d->pCheckBoxTurn->SetEnabled(false);
  d->pCheckBoxTurn->SetVisible(false);
  d->pGrid->SetColCount(2);
  d->pGrid->SetColWidths(0, 200);
  d->pGrid->SetColWidths(1, 200);
  return c;
}

void InitDuctControls(TBaseDlg* d, const DuctControls& c) {
  c.pButtonDist->SetEnabled(d->Mode > 0 && d->Mode != 2);
  c.pEditL->SetText(IntText(d->Params.L));
  d->SetGridCaption(0, DicText(ids::kMassPerMetreText));
  d->SetGridCaption(1, DicText(ids::kAreaText));
  c.pEditRashod->SetText(AnsiString::Format("%.0f", d->Params.end[2].A));
}

void CloseForMeasure(TBaseDlg* d) {
  int before = d->Mode;
  d->Mode = 3;
  d->SetModalResult(vcl::mrOk);
  d->pButtonOk->Click();
  // An edit whose check failed keeps the dialog open: no measuring then.
  if (!d->InputValid()) {
    d->Mode = before;
    d->SetModalResult(vcl::mrNone);
  }
}

// ---------------------------------------------------------------------------
// TConRectDlg
// ---------------------------------------------------------------------------
TConRectDlg::TConRectDlg(vcl::TComponent* owner, int mode,
                         const ElementParams* record)
    : TRectDialog(owner, mode, record) {
  SetName("ConRectDlg");
  SetClientWidth(427);
  SetClientHeight(320);
  ElementType = kRectDuct;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectDuct, &Params);
  SetHelpTopic(kRectDuctTopic);
  DuctControls c =
      BuildDuctControls(this, "pLabelL", &spin_, [this] { MeasureLength(); });
  pLabelL = c.lengthLabel;
  pEditL = c.pEditL;
  pButtonDist = c.pButtonDist;
  GroupBox1 = c.GroupBox1;
  Label1 = c.Label1;
  pEditRashod = c.pEditRashod;
  pEditRashodBak = c.pEditRashodBak;
  pUpDownRashod = c.pUpDownRashod;
  pButtonWork = c.pButtonWork;
}

void TConRectDlg::InitControls() {
  TRectDialog::InitControls();
  DuctControls c;
  c.pEditL = pEditL;
  c.pButtonDist = pButtonDist;
  c.pEditRashod = pEditRashod;
  InitDuctControls(this, c);
  if (Mode == 4) {
    pComboBoxS1->SetEnabled(false);
    pComboBoxH1->SetEnabled(false);
  }
}

bool TConRectDlg::ApplyMode() {
  TRectDialog::ApplyMode();
  if (pButtonDist->Enabled()) pButtonDist->SetEnabled(Editable != 0);
  pEditL->SetEnabled(Editable != 0);
  return true;
}

void TConRectDlg::SetRowLength(double value) {
  if (Params.L < 0.1) Params.L = value;
}

void TConRectDlg::MeasureLength() { CloseForMeasure(this); }

void TConRectDlg::DrawPreview() {
  ShowPreviewObject(PreviewOf<CConstRect>(Params));
}

void TConRectDlg::ShowCalculation() {
  CalcAreaMassOf<CConstRect>(&Params);
  ShowMaterialAndMass(0, 1, 0);
}

void TConRectDlg::SelectFromCatalogue(int reason) {
  if (reason == 0) OrderSizeSides();
  std::vector<CSHconR> rows;
  if (!ReadCatalogue(kRectDuct, &rows)) return;
  std::erase_if(rows, [](const CSHconR& r) { return !(r.l >= 0.1); });

  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  double S, H;
  GetSidesSH(&S, &H);
  for (const CSHconR& r : rows)
    if (S < 0.1 || H < 0.1) {
      S = r.s;
      H = r.h;
    }
  const auto side = [](const CSHconR& r) { return r.s; };
  const auto other = [](const CSHconR& r) { return r.h; };
  const std::vector<CSHconR> ofS = RowsOfChosenSize(rows, side, other, &S, &H);
  FillSizeCombo(pComboBoxS1, DistinctSizes(rows, side), &S);
  FillSizeCombo(pComboBoxH1, DistinctSizes(ofS, other), &H);

  double rowLength = 0;
  for (const CSHconR& r : rows)
    if (SameSize(r.s, S) && SameSize(r.h, H)) {
      rowLength = r.l;
      SetCatalogueData(&Params, r.Mk, r.t, r.m, r.p);
      break;
    }
  SetSidesSH(S, H);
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
  if (!record || !mode) return false;
  auto dialog = RunElementDialog<TConRectDlg>(*mode, record);
  *mode = dialog ? dialog->Mode : 0;
  return dialog != nullptr;
}

bool RunConRectParams(CElement& element, int mode) {
  auto* duct = dynamic_cast<CConstRect*>(&element);
  return duct && duct->RunDuctDialog(RunConRectDialog, mode);
}

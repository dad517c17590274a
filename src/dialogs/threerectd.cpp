/*
 * Lets the user size, anchor and turn a rectangular tee, and holds the anchor and axis helpers
 * that the round tee dialog uses too. The branch side lives in BranchSide, outside the record:
 * InitControls reads it from end 2, SelectFromCatalogue updates it, and SetEnd2Size puts it back
 * before area and mass are calculated and when the form hides. Changes of the branch size or the
 * execution lead to SelectFromCatalogue, which narrows the table one size at a time and writes the
 * result to Params. ApplyMode locks or opens the controls for the editing mode.
 */
#include "threerectd.h"

#include <cmath>
#include <memory>

#include "catalogue.h"
#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kTeeTopic = 2017;
constexpr double kDefaultBranchSide = 100.0;

int16_t RowKind(const CSH33& row) {
  return CatalogueMarkNumber(row.Isp, sizeof row.Isp);
}

}  // namespace

// ---------------------------------------------------------------------------
// Execution code words
// ---------------------------------------------------------------------------
bool VariantMatches(ElementParams* record, int16_t kind) {
  if (record->variant == 2) record->variant = 20;
  int16_t code = record->variant;
  return kind == 2 || kind == code || (code == 20 && kind == 0) ||
         (code == 21 && kind == 1);
}

// The result stays in the numbering already in use: from 20, execution 1 gives 21, while from 0 it
// gives 1.
int16_t SetRectVariant(ElementParams* record, int16_t execution) {
  int16_t code = record->variant;
  if (code == 20 || code == 21)
    record->variant = execution == 1 ? 21 : 20;
  else
    record->variant = execution;
  return record->variant;
}

// The handlers keep the address of the caller's `box` pointer, so that pointer must live as long
// as the controls, as a dialog member does. The first two radio buttons must already exist;
// `after` may be empty.
void MakeBranchPoints(TBaseDlg* d, vcl::TRadioButton*& point3,
                      vcl::TCheckBox*& box, std::function<void()> after) {
  // The box is read when a point is released: it is made after them.
  vcl::TCheckBox** cut = &box;
  auto point = [d, cut, after](vcl::TObject* s, vcl::TMouseButton,
                               vcl::TShiftState, int, int) {
    d->OnBranchPoint(dynamic_cast<vcl::TRadioButton*>(s), *cut);
    if (after) after();
  };
  d->pRadioButtonPoint1->OnMouseUp = point;
  d->pRadioButtonPoint2->OnMouseUp = point;
  point3 = d->Make<vcl::TRadioButton>("pRadioButtonPoint3", d->pGroupPriv, 180,
                                      18, 70, 17);
  point3->SetCaption(FormText("Точка 3"));
  point3->OnMouseUp = point;
  box = d->Make<vcl::TCheckBox>("pCheckBoxCut", d->pGroupPriv, 8, 86, 240, 17);
  box->SetCaption(FormText("Вставка с разрывом воздуховода"));
  box->OnMouseUp = [d, after](vcl::TObject* s, vcl::TMouseButton,
                              vcl::TShiftState, int, int) {
    d->pCheckBoxCutMouseUp(s);
    if (after) after();
  };
}

// Tells which run's size leads the catalogue choice and is locked in mode 4. Only anchor 2 without
// in-duct insertion puts the branch first; anchor 2 with inDuct 1 still gives true.
bool MainFirst(const ElementParams& r) {
  return r.bindPoint != 2 || r.inDuct != 0;
}

// Changing the axis resets rotation and side, so the sizes are first read under the old rotation
// and then stored again under the new one, on a copy of the record.
void OnBranchAxis(TBaseDlg* d, vcl::TCheckBox* box) {
  ElementParams& p = d->Params;
  ElementParams copy = p;
  bool turned = Turned(copy.rotation);
  // A turned section has its two sides swapped: A 200 and B 400 read here become A 400 and B 200
  // once rotation is 0.
  double larger = turned ? copy.end[0].B : copy.end[0].A;
  double smaller = turned ? copy.end[0].A : copy.end[0].B;
  CThreeRect tee;
  double branch = tee.GetEnd2Size(&copy);

  d->pCheckBoxRotor->SetChecked(false);
  d->pCheckBoxTurn->SetChecked(false);
  p.rotation = 0;
  p.side = 0;
  // Saved only under binding 0. Switching to binding 1 clears inDuct, and saving that zero on the
  // way back would lose the value restored below.
  if (p.binding == 0) d->SavedInDuct = p.inDuct;
  if (d->pCheckBoxNos->Checked()) {
    if (box) box->SetChecked(false);
    p.inDuct = 0;
    p.binding = 1;
  } else {
    p.binding = 0;
  }
  d->pCheckBoxRotor->SetEnabled(p.binding == 0);
  d->pCheckBoxTurn->SetEnabled(p.binding == 0);

  copy.rotation = p.rotation;
  copy.inDuct = p.inDuct;
  copy.binding = p.binding;
  copy.side = p.side;
  copy.end[0].A = larger;
  copy.end[0].B = smaller;
  tee.SetEnd2Size(branch, &copy);
  // Only the rectangular record takes the copy; a round tee also comes through here and must keep
  // its diameters in A and zeros in B.
  if (d->ElementType == kRectTee) p = copy;

  if (box) box->SetEnabled(p.binding == 0 && d->InDuctPossible != 0);
  if (p.binding == 0) p.inDuct = d->SavedInDuct;
  if (box) box->SetChecked(p.inDuct != 0);
  d->SyncTurnBox(true);
  d->DrawPreview();
}

// ---------------------------------------------------------------------------
// TThreeRectDlg
// ---------------------------------------------------------------------------
TThreeRectDlg::TThreeRectDlg(vcl::TComponent* owner, int mode,
                             const ElementParams* record)
    : TRectDialog(owner, mode, record) {
  SetName("ThreeRectDlg");
  SetClientWidth(430);
  SetClientHeight(350);
  CatalogueRows.clear();
  // Zero stands for no size yet and makes SelectFromCatalogue start from the first row.
  BranchSide = 0;
  ElementType = kRectTee;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectTee, &Params);
  SetHelpTopic(kTeeTopic);
  ExecutionPressed = 0;

  pLabelS2 = Make<vcl::TLabel>("pLabelS2", pGroupPar, 8, 72, 150, 13);
  pLabelS2->SetCaption(FormText("Сторона А2, мм"));
  pComboBoxS2 = Make<vcl::TComboBox>("pComboBoxS2", pGroupPar, 160, 68, 92, 21);
  pComboBoxS2->SetStyle(vcl::csDropDown);
  pComboBoxS2->OnChange = [this](vcl::TObject*) { pComboBoxS2Change(); };

  Label1 = Make<vcl::TLabel>("Label1", pGroupPar, 8, 98, 80, 13);
  Label1->SetCaption(FormText("Исполнение"));
  auto speed = [this](const char* name, int left, const char* hint,
                      int16_t execution) {
    auto* b = Make<vcl::TSpeedButton>(name, pGroupPar, left, 92, 44, 25);
    b->SetGroupIndex(1);
    b->SetHint(FormText(hint));
    // A click and a press both raise ExecutionPressed, without which OnExecutionButton returns at
    // once.
    b->OnClick = [this](vcl::TObject*) { ExecutionPressed = 1; };
    b->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState,
                            int, int) { ExecutionPressed = 1; };
    b->OnMouseUp = [this, execution](vcl::TObject*, vcl::TMouseButton,
                                     vcl::TShiftState, int, int) {
      OnExecutionButton(execution);
      ExecutionPressed = 0;
    };
    return b;
  };
  pSpeedButton0 = speed("pSpeedButton0", 160, "Исполнение AxB", 0);
  pSpeedButton1 = speed("pSpeedButton1", 208, "Исполнение BxA", 1);

  // The material boxes move down below the branch and execution rows.
  pLabelMat->SetTop(124);
  pComboBoxMarka->SetTop(140);
  pLabelS->SetTop(168);
  pComboBoxT->SetTop(164);
  pGroupPar->SetHeight(194);
  pGroupVid->SetTop(202);
  pGroupPriv->SetTop(202);
  pGroupPriv->SetLeft(280);
  pGroupPriv->SetHeight(110);

  pCheckBoxNos->SetCaption(FormText("Сменить ось"));
  pCheckBoxNos->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int,
                                   int) { OnBranchAxis(this, pCheckBoxCut); };
  MakeBranchPoints(this, pRadioButtonPoint3, pCheckBoxCut, nullptr);
  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  pButtonRotor->SetVisible(false);
  // The branch side goes into end 2 as the form hides; an invalid result
  // is left to GetParams.
  OnHide = [this](vcl::TObject*) { FormHide(); };
}

TThreeRectDlg::~TThreeRectDlg() { CatalogueRows.clear(); }

void TThreeRectDlg::FormHide() { ApplyBranchSize(); }

void TThreeRectDlg::ApplyBranchSize() {
  CThreeRect tee;
  tee.SetEnd2Size(BranchSide, &Params);
}

void TThreeRectDlg::pComboBoxS2Change() {
  // Only a chosen item counts; a typed text is no size.
  if (pComboBoxS2->ItemIndex() < 0) return;
  BranchSide = ControlNumber(pComboBoxS2);
  SelectFromCatalogue(3);
}

// The variant is set before the catalogue call because the rows are filtered by it. Pressing the
// button of the current execution changes nothing.
void TThreeRectDlg::OnExecutionButton(int16_t execution) {
  if (!FormCreated || !ExecutionPressed) return;
  if (RectVariantCode(&Params) == execution) return;
  SetRectVariant(&Params, execution);
  SelectFromCatalogue(0);
  DrawPreview();
}

void TThreeRectDlg::InitControls() {
  // Read before the base class initialises; an end 2 without both sizes leaves BranchSide as it
  // was.
  if (Params.end[1].A > 0.1 && Params.end[1].B > 0.1) {
    CThreeRect tee;
    BranchSide = tee.GetEnd2Size(&Params);
  }
  TRectDialog::InitControls();
  pRadioButtonPoint3->SetChecked(Params.bindPoint == 3);
  SetGridCaption(0, "R, " + DicText(ids::kMmText));
  SetGridCaption(1, DicText(ids::kCalcMassText));
  SetGridCaption(2, DicText(ids::kAreaText));
  if (Mode == 4) {
    pComboBoxH1->SetEnabled(false);
    (MainFirst(Params) ? pComboBoxS1 : pComboBoxS2)->SetEnabled(false);
  }
  UpdateBranchBoxes(pCheckBoxCut);
  (RectVariantCode(&Params) == 0 ? pSpeedButton0 : pSpeedButton1)
      ->SetDown(true);
}

bool TThreeRectDlg::ApplyMode() {
  bool r = TRectDialog::ApplyMode();
  pRadioButtonPoint3->SetEnabled(r);
  EnableIfEditable(pComboBoxS2);
  if (pCheckBoxCut->Enabled()) pCheckBoxCut->SetEnabled(Editable != 0);
  if (!r) {
    if (pCheckBoxCut->Enabled()) pCheckBoxCut->SetEnabled(false);
    if (pComboBoxS1->Enabled()) {
      pComboBoxS1->SetEnabled(false);
      pComboBoxH1->SetEnabled(false);
    }
  }
  if (!pCheckBoxCut->Enabled() && pCheckBoxCut->Checked() &&
      !pRadioButtonPoint1->Enabled()) {
    pCheckBoxNos->SetEnabled(false);
    // A main section of 300 by 300 keeps its rotate box here, one of 400 by 200 loses it.
    if (std::fabs(Params.end[0].A - Params.end[0].B) > 0.1)
      pCheckBoxRotor->SetEnabled(false);
  }
  if (pCheckBoxTurn->Enabled())
    pCheckBoxTurn->SetEnabled(pComboBoxS2->Enabled());
  // Editing a placed tee leaves some view changes open; a view-only dialog
  // keeps everything locked.
  if (HostEditedMacro() != 0 && Editable) {
    if (MainFirst(Params) && Params.binding == 0 && !pCheckBoxTurn->Enabled())
      pCheckBoxTurn->SetEnabled(true);
    // With the branch end anchored outside a duct, the axis box is reopened only if that end has
    // equal sides, such as 200 by 200.
    if (Params.bindPoint == 2 && !Params.inDuct && !pCheckBoxNos->Enabled() &&
        SameSize(Params.end[1].A, Params.end[1].B))
      pCheckBoxNos->SetEnabled(true);
    // The button that is up follows the state of the rotate box; the one already down is left
    // alone.
    for (vcl::TSpeedButton* b : {pSpeedButton0, pSpeedButton1})
      if (!b->Down()) b->SetEnabled(pCheckBoxRotor->Enabled());
  }
  return r;
}

void TThreeRectDlg::DrawPreview() {
  SyncTurnBox(false);
  CThreeRect tee;
  ShowPreviewObject(tee.BuildTeePreview(Params, BranchSide));
}

void TThreeRectDlg::ShowCalculation() {
  CThreeRect tee;
  tee.SetEnd2Size(BranchSide, &Params);
  tee.CalcAreaMass(&Params);
  SetGridNumber(0, AnsiString::Format("%.0f", Params.R));
  ShowMaterialAndMass(1, 2, 0);
}

// Three sizes are settled in turn, each box listing the sizes found in the rows left by the ones
// before. With the main run first and S 400, H1 lists the h of the 400 rows, and S2 the s2 of
// those that also have the H shown. The work is done on S, H and A2, which are stored near the
// end; an unreadable catalogue returns before any change.
void TThreeRectDlg::SelectFromCatalogue(int reason) {
  (void)reason;
  if (!ReadCatalogue(kRectTee, &CatalogueRows)) return;
  double S, H;
  GetSidesSH(&S, &H);
  double A2 = BranchSide;
  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  if (Params.bindPoint == 0) Params.bindPoint = 1;

  const bool mainFirst = MainFirst(Params);
  // A row gives the record its sizes, radius and execution.
  auto takeRow = [&](const CSH33& r) {
    S = r.s;
    H = r.h;
    A2 = r.s2;
    Params.R = r.dR;
    Params.variant = RowKind(r);
    // Kind 2 fits both executions, so the record takes 20, which SetRectVariant can switch to 21.
    if (Params.variant == 2) Params.variant = 20;
  };
  auto ofExecution = [&] {
    std::vector<CSH33> out;
    for (const CSH33& r : CatalogueRows)
      if (VariantMatches(&Params, RowKind(r))) out.push_back(r);
    return out;
  };
  // A new tee takes the sizes and execution of the first row.
  if ((S < 0.1 || H < 0.1 || A2 < 0.1) && !CatalogueRows.empty())
    takeRow(CatalogueRows.front());
  // The free size (the main S, or the branch side when the branch end is
  // anchored) chooses among the rows of the execution.
  auto freeSize = [mainFirst](const CSH33& r) {
    return mainFirst ? r.s : r.s2;
  };
  double& freeValue = mainFirst ? S : A2;
  std::vector<CSH33> rows = ofExecution();
  std::vector<CSH33> kept = RowsOfSize(rows, freeSize, freeValue);
  if (kept.empty() && !rows.empty()) {
    // No row of the execution fits the sizes: start again from the first
    // row of the execution, which keeps the execution chosen.
    int16_t execution = RectVariantCode(&Params);
    takeRow(rows.front());
    if (Params.variant == 20 && execution == 1) Params.variant = 21;
    // Both lists are rebuilt because the row has replaced the variant and the sizes they were
    // filtered by.
    rows = ofExecution();
    kept = RowsOfSize(rows, freeSize, freeValue);
  }
  // True when the execution filter dropped at least one row; otherwise the button of the other
  // execution is disabled at the end.
  const bool otherMet = rows.size() != CatalogueRows.size();

  // Then the main H (the main S in the branch-first executions that turn
  // the section), then the size left, among the rows of the sizes before.
  pComboBoxS1->Items()->Clear();
  pComboBoxH1->Items()->Clear();
  pComboBoxS2->Items()->Clear();
  // False only when the branch leads and the execution is not 0; then S is settled before H.
  const bool byH = mainFirst || RectVariantCode(&Params) == 0;
  auto second = [byH](const CSH33& r) { return byH ? r.h : r.s; };
  double& secondValue = byH ? H : S;
  auto third = [mainFirst, byH](const CSH33& r) {
    return mainFirst ? r.s2 : byH ? r.s : r.h;
  };
  double& thirdValue = mainFirst ? A2 : byH ? S : H;
  FillSizeCombo(mainFirst ? pComboBoxS1 : pComboBoxS2,
                DistinctSizes(rows, freeSize), &freeValue);
  FillSizeCombo(byH ? pComboBoxH1 : pComboBoxS1, DistinctSizes(kept, second),
                &secondValue);
  // Filtered again by the values as they stand after the two fills, which receive them by pointer.
  const std::vector<CSH33> ofBoth =
      RowsOfSize(RowsOfSize(kept, freeSize, freeValue), second, secondValue);
  FillSizeCombo(mainFirst ? pComboBoxS2
                : byH     ? pComboBoxS1
                          : pComboBoxH1,
                DistinctSizes(ofBoth, third), &thirdValue);
  const std::vector<CSH33> chosen = RowsOfSize(ofBoth, third, thirdValue);
  // With no matching row the radius and catalogue data stay as they are, while the sizes are still
  // stored below.
  if (!chosen.empty()) {
    const CSH33& r = chosen.front();
    Params.R = r.dR;
    SetCatalogueData(&Params, r.Mk, r.t, r.m, r.p);
  }
  SetSidesSH(S, H);
  // A branch side still below 0.1 at this point becomes 100.
  BranchSide = A2 < 0.1 ? kDefaultBranchSide : A2;
  ShowCalculation();
  if (!otherMet) {
    int16_t execution = RectVariantCode(&Params);
    vcl::TSpeedButton* other = execution == 0   ? pSpeedButton1
                               : execution == 1 ? pSpeedButton0
                                                : nullptr;
    if (other && other->Enabled()) other->SetEnabled(false);
  }
}

// ---------------------------------------------------------------------------
// Runner
// ---------------------------------------------------------------------------
bool RunThreeRectDialog(int mode, ElementParams* record) {
  return RunElementDialog<TThreeRectDlg>(mode, record) != nullptr;
}

// The runner gets a pointer to the element's own parameters, so what it writes there lands in the
// element.
bool RunThreeRectParams(CElement& element, int mode) {
  return RunThreeRectDialog(mode, &element.Params());
}

/*
 * Lets the user size, anchor and turn a round tee, keeping the choices in Params and showing them
 * in the grid and preview. A diameter change goes through SelectFromCatalogue, which narrows the
 * table, fills both boxes, copies the matching row and ends in ShowCalculation. Anchor, axis and
 * insertion changes go through helpers shared with the rectangular tee and then
 * UpdateRotateControls, which corrects rotation and side for the binding. The parameter runner
 * shows the dialog again as long as it is closed by the branch-run button.
 */
#include "threecird.h"

#include <memory>

#include "catalogue.h"
#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "strids.h"
#include "threerectd.h"

using vcl::AnsiString;

namespace {
constexpr int kTeeTopic = 2022;
constexpr int kRotorSteps = 4;
constexpr int16_t kBranchRunMode = 33;

double MainDiameter(const CSHThreeCir& r) { return r.D; }
double BranchDiameter(const CSHThreeCir& r) { return r.d; }

}  // namespace

TThreeCirDlg::TThreeCirDlg(vcl::TComponent* owner, int mode,
                           const ElementParams* record)
    : TCirDialog(owner, mode, record) {
  SetName("ThreeCirDlg");
  SetClientWidth(425);
  SetClientHeight(306);
  ElementType = kRoundTee;
  // Stays 1 until the end of InitControls; meanwhile UpdateRotateControls does not disable the
  // rotate button for a checked insertion box.
  Initialising = 1;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRoundTee, &Params);
  SetHelpTopic(kTeeTopic);
  BranchRunAsked = 0;
  RotorStep = 0;

  pLabelS1->SetCaption(FormText("Диаметр D, мм"));
  pLabelS2 = Make<vcl::TLabel>("pLabelS2", pGroupPar, 8, 62, 160, 13);
  pLabelS2->SetCaption(FormText("Диaмeтр d, мм"));
  pComboBoxS2 = Make<vcl::TComboBox>("pComboBoxS2", pGroupPar, 8, 78, 120, 21);
  pComboBoxS2->SetStyle(vcl::csDropDownList);
  pComboBoxS2->OnChange = [this](vcl::TObject*) { pComboBoxS2Change(); };
  pGroupPar->SetHeight(190);
  pLabelMat->SetTop(104);
  pComboBoxMarka->SetTop(120);
  pLabelS->SetTop(152);
  pComboBoxT->SetTop(148);
  pGroupVid->SetTop(198);
  pGroupPriv->SetTop(198);
  pGroupPriv->SetLeft(280);
  pGroupPriv->SetHeight(110);

  pCheckBoxNos->SetCaption(FormText("Сменить ось"));
  pCheckBoxNos->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int, int) {
    OnBranchAxis(this, pCheckBoxCut);
    UpdateRotateControls();
  };
  pCheckBoxTurn->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                    vcl::TShiftState, int, int) {
    OnChangeDirection();
    ShowRotorStep();
  };
  pButtonRotor->SetCaption(FormText("Повернуть "));
  pButtonRotor->SetBounds(pCheckBoxRotor->Left(), pCheckBoxRotor->Top(), 141,
                          22);
  pButtonRotor->SetVisible(false);
  pButtonRotor->SetEnabled(false);
  pButtonRotor->OnClick = [this](vcl::TObject*) { pButtonRotorClick(); };

  MakeBranchPoints(this, pRadioButtonPoint3, pCheckBoxCut,
                   [this] { UpdateRotateControls(); });
  Button1 = Make<vcl::TButton>("Button1", this, 8, 316, 33, 17);
  Button1->SetCaption("");
  Button1->SetEnabled(false);
  Button1->SetVisible(false);
  // The mrOk result closes the form as accepted, so BranchRunAsked is what tells the runner this
  // button from a normal OK.
  Button1->SetModalResult(vcl::mrOk);
  Button1->OnClick = [this](vcl::TObject*) { BranchRunAsked = 1; };

  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  pGrid->SetColCount(4);
  pGrid->SetScrollBars(vcl::ssNone);
  for (int i = 0; i < 4; ++i) pGrid->SetColWidths(i, 200);
}

void TThreeCirDlg::OnDiameterChange() {
  Params.end[0].A = ControlNumber(pComboBoxS1);
  SelectFromCatalogue(1);
}

void TThreeCirDlg::pComboBoxS2Change() {
  Params.end[1].A = ControlNumber(pComboBoxS2);
  SelectFromCatalogue(2);
}

// The step wraps from 3 to 0, and its table row gives the rotation for the current side. On side
// 0, clicks from step 0 set rotation 2, 1, 3, 0; on side 1 they set 3, 1, 2, 0.
void TThreeCirDlg::pButtonRotorClick() {
  RotorStep = static_cast<int16_t>((RotorStep + 1) % kRotorSteps);
  Params.rotation = RotorSteps[RotorStep][SideIndex()];
  UpdateRotateControls();
  DrawPreview();
}

// Finds the step from the rotation, the reverse of a click, for when rotation or side was set
// elsewhere. Rotation 3 is step 3 on side 0 but step 1 on side 1; a rotation not found leaves the
// old step.
void TThreeCirDlg::ShowRotorStep() {
  for (int step = 0; step < kRotorSteps; ++step)
    if (RotorSteps[step][SideIndex()] == Params.rotation) {
      RotorStep = static_cast<int16_t>(step);
      break;
    }
  AnsiString text = DicText(ids::kRotateText);
  AnsiString caption;
  caption.sprintf("%s (%i)", text.c_str(), static_cast<int>(RotorStep));
  pButtonRotor->SetCaption(caption);
}

// Besides choosing the control, this makes rotation and side fit the binding. With the branch end
// anchored, binding 0 turns rotations 2 and 3 into 0; binding 1 does so above 2 and clears side
// when rotation is 0. With binding 1 and the main run first, both become 0.
void TThreeCirDlg::UpdateRotateControls() {
  ElementParams& p = Params;
  // Kept so that the preview is redrawn here only if the corrections below changed something.
  const int16_t rotation = p.rotation;
  const int16_t side = p.side;
  bool buttonOn = false, boxVisible = true, boxEnabled = true;
  const bool mainFirst = MainFirst(p);
  if (p.binding == 0) {
    if (mainFirst) {
      buttonOn = true;
      boxVisible = boxEnabled = false;
    } else if (p.rotation == 2 || p.rotation == 3) {
      p.rotation = 0;
    }
  } else if (p.binding == 1) {
    if (!mainFirst) {
      if (p.rotation > 2) p.rotation = 0;
      if (p.rotation != 0) {
        pCheckBoxTurn->SetEnabled(true);
      } else {
        pCheckBoxTurn->SetChecked(false);
        pCheckBoxTurn->SetEnabled(false);
        p.side = 0;
      }
    } else {
      p.side = 0;
      p.rotation = 0;
      boxEnabled = false;
      pCheckBoxTurn->SetEnabled(false);
      pCheckBoxTurn->SetChecked(false);
      pCheckBoxRotor->SetChecked(false);
    }
  }
  pCheckBoxRotor->SetVisible(boxVisible);
  pCheckBoxRotor->SetEnabled(boxEnabled);
  ShowRotorStep();
  if (p.rotation != rotation || p.side != side) DrawPreview();
  bool buttonEnabled = buttonOn;
  if (pCheckBoxCut->Enabled() && pCheckBoxCut->Checked() && !Initialising)
    buttonEnabled = false;
  pButtonRotor->SetVisible(buttonOn);
  pButtonRotor->SetEnabled(buttonEnabled);
}

void TThreeCirDlg::InitControls() {
  TCirDialog::InitControls();
  pRadioButtonPoint3->SetChecked(Params.bindPoint == 3);
  SetGridCaption(0, "L, " + DicText(ids::kMmText));
  SetGridCaption(1, "S, " + DicText(ids::kMmText));
  SetGridCaption(2, DicText(ids::kCalcMassText));
  SetGridCaption(3, DicText(ids::kAreaText));
  SelectFromCatalogue(0);
  // Mode 4 locks the diameter of the run that MainFirst puts first and leaves the other box as it
  // is.
  if (Mode == 4)
    (MainFirst(Params) ? pComboBoxS1 : pComboBoxS2)->SetEnabled(false);
  UpdateBranchBoxes(pCheckBoxCut);
  UpdateRotateControls();
  Initialising = 0;
}

// The base result r steers the locking of the anchor point, insertion box and main diameter but is
// not passed on: this returns true where the rectangular tee returns r.
bool TThreeCirDlg::ApplyMode() {
  bool r = TCirDialog::ApplyMode();
  pRadioButtonPoint3->SetEnabled(r);
  EnableIfEditable(pComboBoxS2);
  if (pCheckBoxCut->Enabled()) pCheckBoxCut->SetEnabled(Editable != 0);
  if (!r) {
    if (pCheckBoxCut->Enabled()) pCheckBoxCut->SetEnabled(false);
    if (pComboBoxS1->Enabled()) pComboBoxS1->SetEnabled(false);
  }
  if (!pCheckBoxCut->Enabled() && pCheckBoxCut->Checked() &&
      !pRadioButtonPoint1->Enabled())
    pCheckBoxNos->SetEnabled(false);
  // Editing a placed tee leaves the direction open; a view-only dialog
  // keeps everything locked.
  if (!pCheckBoxTurn->Enabled() && HostEditedMacro() != 0 && Editable &&
      MainFirst(Params) && Params.binding == 0)
    pCheckBoxTurn->SetEnabled(true);
  if (pCheckBoxCut->Enabled() && pCheckBoxCut->Checked() &&
      pButtonRotor->Enabled())
    pButtonRotor->SetEnabled(false);
  return true;
}

void TThreeCirDlg::DrawPreview() {
  SyncTurnBox(false);
  ShowPreviewObject(PreviewOf<CThreeCir>(Params));
}

void TThreeCirDlg::ShowCalculation() {
  CalcAreaMassOf<CThreeCir>(&Params);
  SetGridNumber(0, AnsiString::Format("%.0f", Params.L));
  // The S column reads Params.R because SelectFromCatalogue stores the row's S there.
  SetGridNumber(1, AnsiString::Format("%.0f", Params.R));
  ShowMaterialAndMass(2, 3, 0);
  DrawPreview();
}

void TThreeCirDlg::SelectFromCatalogue(int reason) {
  (void)reason;
  std::vector<CSHThreeCir> tableRows;
  // An unreadable catalogue leaves the record, boxes and grid as they were.
  if (!ReadCatalogue(kRoundTee, &tableRows)) return;
  const bool mainFirst = MainFirst(Params);
  double D = Params.end[0].A, d = Params.end[1].A;
  // A new tee opens on the first row with a size.
  for (const CSHThreeCir& r : tableRows) {
    if (D >= 0.1) break;
    D = r.D;
    d = r.d;
    Params.end[0].B = Params.end[1].B = 0;
  }
  // The box of the run chosen first lists every size; the other one the
  // sizes of the rows of the size wanted there.
  const SizeBox<CSHThreeCir> mainBox(pComboBoxS1, MainDiameter);
  const SizeBox<CSHThreeCir> branchBox(pComboBoxS2, BranchDiameter);
  const std::vector<CSHThreeCir> narrowed =
      mainFirst ? mainBox.Narrow(tableRows, D) : branchBox.Narrow(tableRows, d);
  D = mainBox.Show(mainFirst ? tableRows : narrowed, D);
  d = branchBox.Show(mainFirst ? narrowed : tableRows, d);
  // The row is looked up through the dependent box, whose size picks among the rows already
  // narrowed by the leading one. With D 200 leading, the rows of 200 fill the d box, and the d
  // shown there selects the row.
  const CSHThreeCir* r = (mainFirst ? branchBox : mainBox).RowShown(narrowed);
  if (r) {
    Params.L = r->L;
    Params.R = r->S;
    SetCatalogueData(&Params, r->Mk, r->t, r->m, r->p);
  }
  Params.end[0].A = D;
  Params.end[1].A = d;
  Params.end[0].B = Params.end[1].B = 0;
  // End 3 continues the main run, so it takes D again; B is 0 for round ends.
  Params.end[2].A = D;
  Params.end[2].B = 0;
  ShowCalculation();
}

// ---------------------------------------------------------------------------
// Runner
// ---------------------------------------------------------------------------
bool RunThreeCirDialog(int16_t* mode, ElementParams* record) {
  if (!mode || !record) return false;
  auto dialog = RunElementDialog<TThreeCirDlg>(*mode, record);
  if (!dialog) return false;
  if (dialog->BranchRunAsked) *mode = kBranchRunMode;
  return true;
}

bool RunThreeCirParams(CElement& element, int mode) {
  auto* tee = dynamic_cast<CThreeCir*>(&element);
  if (!tee) return false;
  ElementParams& p = tee->Params();
  for (;;) {
    // Taken afresh on each pass, because the runner may overwrite it with the branch-run mode.
    int16_t m = static_cast<int16_t>(mode);
    const bool ok = RunThreeCirDialog(&m, &p);
    if (!ok || m != kBranchRunMode) return ok;
    // The in-duct flag is off while the branch run is built and is put back before the dialog
    // opens again on the same record.
    const uint8_t keep = p.inDuct;
    p.inDuct = 0;
    tee->BuildBranchRun();
    p.inDuct = keep;
  }
}

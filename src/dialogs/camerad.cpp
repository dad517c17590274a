/*
 * Runs the parameter dialog of a plenum chamber: catalogue rows become executions, and the
 * connection kind, the execution code and the air flow narrow these to the candidates whose
 * designations the user picks from. The pick lands in Selected, which feeds the result grid, the
 * edited record and the preview. Before Initialised is set at the end of InitControls, a selection
 * may fill in missing sizes and flow and raises no message; afterwards the user's entries rule. An
 * empty designation list means nothing is chosen: it turns OK off and blanks the sketch. The
 * runners at the end open the dialog and write the accepted record back.
 */
#include "camerad.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "aerovraspr.h"
#include "catalogue.h"
#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "lifetime.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kChamberTopic = 2057;
constexpr int kChamberCharacteristicTopic = 2058;
// A size up to this limit counts as absent, which is how a round end (no second side) is told from
// a rectangular one. It also serves as slack in the flow comparisons.
constexpr double kTol = 0.1;

AnsiString MarkaOf(const CSHCam& e) { return RowText(e.Marka); }

}  // namespace

// Gives 0 for round-round, 1 for round inlet and rectangular outlet, 2 for the reverse and 3 for
// both rectangular. The number indexes ExecutionTexts and KindButton, so its order must match the
// four speed buttons.
int16_t ConnectionKindOf(double inletB, double outletB) {
  const bool rectIn = inletB > kTol, rectOut = outletB > kTol;
  return static_cast<int16_t>((rectIn ? 2 : 0) + (rectOut ? 1 : 0));
}

// Any code other than side or top-bottom reads as rear. ReadExecutionText turns the text back into
// a code by comparing it with these same strings, so the three must stay different.
AnsiString ExecutionText(int code) {
  switch (code) {
    case kChamberSide:
      return DicText(ids::kChamberSideText);
    case kChamberTopBottom:
      return DicText(ids::kChamberTopBottomText);
    default:
      return DicText(ids::kChamberRearText);
  }
}

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------
TCameraDlg::TCameraDlg(vcl::TComponent* owner, int mode,
                       const ElementParams* record)
    : TBaseDlg(owner, mode, record) {
  BuildForm();
  Selected = CSHCam();
  Selected.Marka[0] = 0;
  Nearest = Selected;
  ElementType = kPlenumChamber;
  // Comes before the kind, the names and the anchor point are taken from Params, so they pick up
  // whatever it sets there.
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kPlenumChamber, &Params);
  ElementParams& p = Params;
  // Needs both widths; otherwise ConnectionKind keeps its initial value. With end[0].B = 0 and
  // end[1].B = 200 the kind is 1.
  if (p.end[0].A > kTol && p.end[1].A > kTol)
    ConnectionKind = ConnectionKindOf(p.end[0].B, p.end[1].B);
  ModelName = AnsiString(p.mat.name);
  TerminalName = AnsiString(p.mat.text2);
  // OnPoint1 stores 1 or 2, so an unset anchor point starts as 1.
  if (p.bindPoint == 0) p.bindPoint = 1;
  SavedRotation = p.rotation;
}

// Builds on the base form's controls, such as pGroupPar and pGrid, which must exist by now.
void TCameraDlg::BuildForm() {
  SetName("CameraDlg");
  SetClientWidth(447);
  SetClientHeight(367);
  SetHelpTopic(kChamberTopic);
  HideControls(
      {pLabelH, pEditH, pLabelMat, pLabelS, pComboBoxT, pComboBoxMarka});
  // The box is hidden but still read: DrawPreview adds its number to the heights of both points.
  pEditH->SetText("1");
  pCheckBoxRotor->SetCaption(FormText("Повернуть"));
  // A starting width; ShowCalculation sets the column count again, from 8 to 10, by the shape of
  // the two ends.
  pGrid->SetColCount(9);
  pGrid->SetColWidths(0, 75);

  vcl::TGroupBox* g = pGroupPar;
  // Typing runs pEditWorkChange, which drops a selection the new flow no longer fits; storing the
  // flow in the record is left to ReadFlow.
  BuildFlowRow(
      this, g, "pUpDown", 1, [this] { pEditWorkChange(); },
      [this] { ReadFlow(); });

  pLabelIsp = Make<vcl::TLabel>("pLabelIsp", g, 8, 46, 80, 13);
  pLabelIsp->SetCaption(FormText("Исполнение"));
  const char* hints[4] = {"Круг-Круг", "Круг-Прямоугольник",
                          "Прямоугольник-Круг", "Прямоугольник-Прямоугольник"};
  vcl::TSpeedButton** buttons[4] = {&pSpeedButton1, &pSpeedButton2,
                                    &pSpeedButton3, &pSpeedButton4};
  // The position k is the connection kind itself, so hints and buttons must keep the order of
  // ConnectionKindOf.
  for (int k = 0; k < 4; ++k) {
    const std::string name = "pSpeedButton" + std::to_string(k + 1);
    vcl::TSpeedButton* b =
        Make<vcl::TSpeedButton>(name.c_str(), g, 110 + 30 * k, 42, 25, 25);
    // A shared nonzero group makes the four buttons exclude each other.
    b->SetGroupIndex(1);
    b->SetHint(FormText(hints[k]));
    b->OnMouseUp = [this, b](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState,
                             int, int) { pSpeedButton1MouseUp(b); };
    *buttons[k] = b;
  }
  Label2 = Make<vcl::TLabel>("Label2", g, 8, 76, 100, 13);
  Label2->SetCaption(FormText("Присоеденение"));
  pComboBoxIsp = Make<vcl::TComboBox>("pComboBoxIsp", g, 110, 72, 142, 21);
  pComboBoxIsp->OnChange = [this](vcl::TObject*) { pComboBoxIspChange(); };
  pButtonCho = Make<vcl::TButton>("pButtonCho", g, 8, 100, 118, 23);
  pButtonCho->SetCaption(FormText("Выбрать"));
  pButtonCho->OnClick = [this](vcl::TObject*) { pButtonChoClick(); };
  pButtonHar = Make<vcl::TButton>("pButtonHar", g, 134, 100, 118, 23);
  pButtonHar->SetCaption(FormText("Характеристики"));
  pButtonHar->OnClick = [this](vcl::TObject*) { ShowCharacteristic(true); };

  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", this, 8, 158, 260, 46);
  GroupBox1->SetCaption(FormText("Обозначение"));
  pComboBoxObozn =
      Make<vcl::TComboBox>("pComboBoxObozn", GroupBox1, 8, 16, 244, 21);
  pComboBoxObozn->SetStyle(vcl::csDropDownList);
  // Sorting means an item's index says nothing about its place in Candidates; the choice is
  // therefore looked up by name.
  pComboBoxObozn->SetSorted(true);
  pComboBoxObozn->OnChange = [this](vcl::TObject*) { pComboBoxOboznChange(); };
  GroupBox4 = Make<vcl::TGroupBox>("GroupBox4", this, 8, 206, 260, 46);
  pCheckBoxVozdRaspr =
      Make<vcl::TCheckBox>("pCheckBoxVozdRaspr", GroupBox4, 8, 0, 200, 17);
  pCheckBoxVozdRaspr->SetCaption(FormText("Присоединение воздухораспред."));
  pCheckBoxVozdRaspr->SetEnabled(false);
  pCheckBoxVozdRaspr->SetVisible(false);
  pCheckBoxVozdRaspr->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                         vcl::TShiftState, int,
                                         int) { pCheckBoxVozdRasprMouseUp(); };
  pComboBoxVozdRaspr =
      Make<vcl::TComboBox>("pComboBoxVozdRaspr", GroupBox4, 8, 18, 244, 21);
  pComboBoxVozdRaspr->SetSorted(true);
  pComboBoxVozdRaspr->SetEnabled(false);
  Label4 = Make<vcl::TLabel>("Label4", this, 280, 250, 160, 13);
  Label4->SetCaption(FormText("Высотная отметка в т. 1, м"));
  pEditHPoint1 = Make<vcl::TEdit>("pEditHPoint1", this, 280, 266, 80, 21);
  pEditHPoint1->SetEnabled(false);
  pEditHPoint1->OnExit = [this](vcl::TObject*) { OnHeightExit(); };
  Label3 = Make<vcl::TLabel>("Label3", this, 280, 290, 160, 13);
  Label3->SetCaption(FormText("Высотная отметка в т. 2, м"));
  pEditHPoint2 = Make<vcl::TEdit>("pEditHPoint2", this, 280, 306, 80, 21);
  pEditHPoint2->SetEnabled(false);
  pEditHPoint2->OnExit = [this](vcl::TObject*) { OnHeightExit(); };
}

// Must be called before the dialog runs, because LoadExecutions filters the table by this flag and
// reads it just once when it succeeds.
void TCameraDlg::SetGrilleMode(bool on) {
  GrilleMode = on ? 1 : 0;
  if (on) pButtonCho->SetEnabled(false);
}

// Returns null for any other number, notably the -1 that stands for no kind, so a caller passing
// ConnectionKind has to test the result.
vcl::TSpeedButton* TCameraDlg::KindButton(int kind) const {
  switch (kind) {
    case 0:
      return pSpeedButton1;
    case 1:
      return pSpeedButton2;
    case 2:
      return pSpeedButton3;
    case 3:
      return pSpeedButton4;
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// The executions of the table
// ---------------------------------------------------------------------------
bool TCameraDlg::LoadExecutions() {
  // Splits each table row into up to three executions. On a failed read tableRead_ stays unset, so
  // the next selection tries again.
  std::vector<CSHCamRow> rows;
  if (!ReadCatalogue(kChamberType, &rows)) return false;
  for (auto& list : ExecutionTexts) list.clear();
  Executions.clear();
  bool kinds[4] = {};
  for (CSHCamRow& row : rows) {
    CSHCam e[3];
    if (!SplitChamberRow(&row, &e[0], &e[1], &e[2], LayerView.kind)) continue;
    for (const CSHCam& x : e) {
      // In grille mode the model is fixed, so executions of other designations never reach the
      // lists.
      if (GrilleMode && MarkaOf(x) != ModelName) continue;
      if (x.code == kChamberNone) continue;
      AddExecution(x);
      kinds[ConnectionKindOf(x.h1, x.h2)] = true;
    }
  }
  // A kind without executions loses its button, and TryConnectionKind then refuses it.
  for (int k = 0; k < 4; ++k)
    if (!kinds[k]) KindButton(k)->SetEnabled(false);
  // Set even when no execution was kept; otherwise an empty result would make every selection read
  // the table again.
  tableRead_ = 1;
  return true;
}

// Every execution is kept, but its text is listed once per kind: two rows of kind 1 with the same
// code give two entries in Executions and one line in the execution box.
void TCameraDlg::AddExecution(const CSHCam& e) {
  Executions.push_back(e);
  std::vector<AnsiString>& texts = ExecutionTexts[ConnectionKindOf(e.h1, e.h2)];
  const AnsiString t = ExecutionText(e.code);
  for (const AnsiString& s : texts)
    if (s == t) return;
  texts.push_back(t);
}

// Blanks Selected and the designation list together, since the OK button and the preview judge by
// the list while the grid and the record use Selected.
void TCameraDlg::ClearSelection() {
  Selected = CSHCam();
  Selected.Marka[0] = 0;
  pComboBoxObozn->Items()->Clear();
  pComboBoxObozn->SetItemIndex(-1);
  ShowCalculation();
}

// Refills Candidates with the executions of the current kind and code whose range holds the flow,
// then selects by ModelName. The reason argument plays no part.
void TCameraDlg::SelectFromCatalogue(int) {
  if (Executions.empty() && !tableRead_ && !LoadExecutions()) return;
  ElementParams& P = Params;
  ChamberSections w = GetChamberSections(P);
  ClearSelection();
  Candidates.clear();
  bool matched = false, haveBest = false;
  double best = 0;
  for (const CSHCam& e : Executions) {
    // For this element mat.thickness carries the air flow, not a sheet thickness.
    double flow = P.mat.thickness;
    // Applies while the dialog is being set up and a width or the flow is missing. It fills w and
    // the flow, so later rows normally skip it and are compared with the first row's kind and
    // code.
    if ((w.A1 < kTol || w.A2 < kTol || w.A3 < kTol || flow < 1.5) &&
        !Initialised) {
      // A new chamber takes the first execution of the table.
      w.A1 = e.s1;
      w.B1 = e.h1;
      w.A2 = e.s2;
      w.B2 = e.h2;
      w.A3 = e.s3;
      w.B3 = e.h3;
      P.variant = e.code;
      ConnectionKind = ConnectionKindOf(e.h1, e.h2);
      ShowExecutionText();
      // The flow starts in the middle of the range: 200 to 400 gives 300, which that same
      // execution then accepts below.
      P.mat.thickness = static_cast<float>((e.Qmin + e.Qmax) * 0.5);
      pEditWork->SetText(RoundedFlowText(P.mat.thickness));
      flow = P.mat.thickness;
    }
    if (ConnectionKindOf(e.h1, e.h2) != ConnectionKind || e.code != P.variant)
      continue;
    matched = true;
    // Both limits are inclusive within kTol: a flow of 300 fits 100-300 as well as 300-500, so
    // neighbouring ranges can both offer a candidate.
    if (flow + kTol > e.Qmin && e.Qmax + kTol > flow) Candidates.push_back(e);
    if (!haveBest) {
      // The extra 10 lets the first matching row win the comparison below, so Nearest is set as
      // soon as anything matches. For a flow of 500 and ranges 100-200 and 250-400, best goes 410,
      // 400, 300, 250, 100 and Nearest ends as 250-400.
      best = std::fabs(flow - e.Qmin) + 10;
      haveBest = true;
    }
    if (std::fabs(flow - e.Qmin) < best) {
      best = std::fabs(flow - e.Qmin);
      Nearest = e;
    }
    if (std::fabs(flow - e.Qmax) < best) {
      best = std::fabs(flow - e.Qmax);
      Nearest = e;
    }
  }
  if (!Candidates.empty()) {
    // A new chamber takes the first designation that holds the flow.
    for (const CSHCam& c : Candidates)
      if (ModelName.IsEmpty()) ModelName = MarkaOf(c);
    ModelName =
        ChoiceBox<CSHCam>(pComboBoxObozn, MarkaOf).Show(Candidates, ModelName);
    // The order matters: the lookup needs the name the choice box returned, and the sections
    // written next come from the Selected it finds.
    SelectCandidateByName();
    SetChamberSections(&P, SectionsOf(Selected));
    pButtonHar->SetEnabled(true);
  } else {
    ClearSelection();
    pComboBoxVozdRaspr->Items()->Clear();
    // While a macro is being edited the name survives, so a later successful selection can offer
    // it again.
    if (HostEditedMacro() == 0)
      ModelName = "";
    else
      pComboBoxObozn->SetText(ModelName);
    // No message while the dialog is opening. The nearest range is quoted only if some row matched
    // kind and code, since Nearest could otherwise stem from an earlier search.
    if (Initialised) {
      AnsiString text = DicText(ids::kNoChamberText) + "\n";
      if (matched)
        text += DicText(ids::kChangeChoiceText) + "\n" +
                DicText(ids::kNearestFlowRangeText) + "\n" +
                DicText(ids::kOneChamberText) + " " +
                RoundedFlowText(Nearest.Qmin) + "-" +
                RoundedFlowText(Nearest.Qmax) + " " +
                DicText(ids::kFlowUnitText);
      HostErrorMessage(text.c_str());
      DrawPreview();
    }
    ClearSelection();
    pButtonCho->SetEnabled(false);
    pButtonHar->SetEnabled(false);
    pCheckBoxVozdRaspr->SetEnabled(false);
    pCheckBoxVozdRaspr->SetChecked(false);
    // Cleared along with the tick, so the record does not keep a terminal without a chamber.
    P.mounting = 0;
  }
  UpdateTerminalBox();
  UpdateOkButton();
}

// With duplicate names the last candidate wins; with no match Selected stays as it was. The
// terminal controls are switched off either way, except in grille mode.
void TCameraDlg::SelectCandidateByName() {
  for (const CSHCam& c : Candidates)
    if (MarkaOf(c) == ModelName) {
      Selected = c;
      ShowCalculation();
    }
  DisableTerminalBox();
}

// ---------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------
void TCameraDlg::ApplySelection() {
  // Writes the selection and both names into Params, then lets a temporary chamber work out the
  // geometry. The end points are copied back after Draw, so the record holds coordinates for the
  // new execution.
  ElementParams& P = Params;
  ApplyChamberExecution(&P, Selected);
  CopyText(P.mat.name, ModelName.c_str());
  CopyText(P.mat.text2, TerminalName.c_str());
  CCamera chamber;
  chamber.SetParams(P);
  chamber.Draw(-1);
  const ElementParams& c = chamber.Params();
  for (int i = 0; i < 3; ++i) {
    P.end[i].x = c.end[i].x;
    P.end[i].y = c.end[i].y;
    P.end[i].z = c.end[i].z;
  }
  P.x4 = c.x4;
  P.y4 = c.y4;
  P.z4 = c.z4;
}

// To be called after a change of execution, anchor point or axis binding. The selection is applied
// first so that the rotate and turn checks judge the updated record.
void TCameraDlg::RefreshRecord() {
  ApplySelection();
  pCheckBoxRotor->SetEnabled(CanRotateChamber(&Params, true, true));
  pCheckBoxRotor->SetChecked(Params.rotation != 0);
  pCheckBoxTurn->SetEnabled(CanTurnChamber(&Params, true, true));
  pCheckBoxTurn->SetChecked(Params.side != 0);
}

// A text that matches none of the three leaves the variant unchanged.
void TCameraDlg::ReadExecutionText() {
  const AnsiString t = pComboBoxIsp->Text();
  for (int code : {kChamberRear, kChamberSide, kChamberTopBottom})
    if (t == ExecutionText(code)) Params.variant = static_cast<int16_t>(code);
}

// A variant the list does not offer gives index -1, which ApplyConnectionKind uses to detect that
// it must pick another.
void TCameraDlg::ShowExecutionText() {
  pComboBoxIsp->SetItemIndex(
      pComboBoxIsp->Items()->IndexOf(ExecutionText(Params.variant)));
}

void TCameraDlg::PressKindButton() {
  if (vcl::TSpeedButton* b = KindButton(ConnectionKind)) b->SetDown(true);
}

// Reports success without reading the box until the dialog is initialised. A number outside 1 to
// 500000 returns false and leaves the stored flow alone.
bool TCameraDlg::ReadFlow() {
  if (!Initialised) return true;
  const double v = EnteredNumber(pEditWork);
  if (!CheckRange(pEditWork, 1.0, 500000.0, v)) return false;
  Params.mat.thickness = static_cast<float>(v);
  return true;
}

// ---------------------------------------------------------------------------
// Connection kinds
// ---------------------------------------------------------------------------
bool TCameraDlg::TryConnectionKind(vcl::TSpeedButton* button) {
  // True means the kind was applied, not that a chamber was found; an unreadable table or a
  // disabled button gives false.
  if (Executions.empty() && !tableRead_ && !LoadExecutions()) return false;
  if (!button || !button->Enabled()) return false;
  ClearSelection();
  ApplyConnectionKind(button);
  SelectFromCatalogue(0);
  return true;
}

// A button that is not one of the four changes nothing and just redraws.
void TCameraDlg::ApplyConnectionKind(vcl::TSpeedButton* button) {
  int kind = -1;
  for (int k = 0; k < 4; ++k)
    if (button && button == KindButton(k)) kind = k;
  if (kind >= 0) {
    ConnectionKind = static_cast<int16_t>(kind);
    ChamberSections s;
    s.A1 = 100;
    s.B1 = kind >= 2 ? 100 : 0;
    s.A2 = 100;
    s.B2 = (kind == 1 || kind == 3) ? 100 : 0;
    s.A3 = s.B3 = 100;
    SetChamberSections(&Params, s);
    if (!button->Down()) button->SetDown(true);
    pComboBoxIsp->Items()->Clear();
    for (const AnsiString& t : ExecutionTexts[kind])
      pComboBoxIsp->Items()->Add(t);
    if (!ExecutionTexts[kind].empty()) {
      ShowExecutionText();
      // The new kind lacks the current execution, so its first one is taken. Setting the index in
      // code does not raise OnChange, so the handler is called by hand to store the code in
      // Params.
      if (pComboBoxIsp->ItemIndex() < 0) {
        pComboBoxIsp->SetItemIndex(0);
        pComboBoxIspChange();
      }
    }
    if (ReadFlow()) SelectFromCatalogue(0);
  }
  DrawPreview();
}

void TCameraDlg::pSpeedButton1MouseUp(vcl::TSpeedButton* button) {
  ApplyConnectionKind(button);
  // Comes last because the selection on the way here may have disabled the button.
  pButtonCho->SetEnabled(true);
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------
void TCameraDlg::InitControls() {
  // Initialised must stay unset through the selections below: they may then complete a new record,
  // and ReadFlow does not yet look at the flow box.
  TBaseDlg::InitControls();
  pCheckBoxVozdRaspr->SetChecked(Params.mounting != 0);
  SelectFromCatalogue(0);
  ShowExecutionText();
  PressKindButton();
  // The kind of the record, else the first kind with executions; when
  // none can be applied the dialog stays without a choice.
  for (int pass = 0; pass < 2; ++pass) {
    bool applied = false;
    // Applying a kind sets ConnectionKind, which ends the search: starting from -1 with button 0
    // disabled, kind 1 is applied and 2 and 3 no longer pass the test.
    for (int k = 0; k < 4; ++k)
      if (ConnectionKind == -1 || ConnectionKind == k)
        applied = TryConnectionKind(KindButton(k)) || applied;
    if (applied) break;
    // The record's own kind could not be applied, so the second pass may try all four.
    ConnectionKind = -1;
  }
  if (ConnectionKind == -1)
    for (int k = 0; k < 4; ++k) KindButton(k)->SetDown(false);
  // Written after the selection, which may have supplied the flow, and before Initialised is set,
  // so the change handler ignores it.
  pEditWork->SetText(RoundedFlowText(Params.mat.thickness));
  RefreshRecord();
  Initialised = 1;
  // Under a grille the model, flow and terminal come from the record, so their controls are
  // locked. The terminal list is refilled because a selection without candidates empties it.
  if (GrilleMode) {
    pComboBoxObozn->SetEnabled(false);
    pCheckBoxVozdRaspr->SetEnabled(false);
    pCheckBoxVozdRaspr->SetChecked(true);
    pComboBoxVozdRaspr->SetEnabled(false);
    pComboBoxVozdRaspr->Items()->Clear();
    pComboBoxVozdRaspr->Items()->Add(TerminalName);
    pComboBoxVozdRaspr->SetItemIndex(0);
    pUpDownWork->SetEnabled(false);
    pEditWork->SetEnabled(false);
    pButtonWork->SetEnabled(false);
  }
  UpdateOkButton();
}

// Relies on the base call to settle Editable. The result is true whatever the base returns, even
// in a view-only dialog.
bool TCameraDlg::ApplyMode() {
  TBaseDlg::ApplyMode();
  if (!Editable) {
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(pEditWork),
                             static_cast<vcl::TControl*>(pUpDownWork),
                             static_cast<vcl::TControl*>(pButtonWork),
                             static_cast<vcl::TControl*>(pButtonCho),
                             static_cast<vcl::TControl*>(pButtonHar),
                             static_cast<vcl::TControl*>(pComboBoxObozn),
                             static_cast<vcl::TControl*>(pComboBoxIsp),
                             static_cast<vcl::TControl*>(pCheckBoxVozdRaspr),
                             static_cast<vcl::TControl*>(pComboBoxVozdRaspr),
                             static_cast<vcl::TControl*>(pSpeedButton1),
                             static_cast<vcl::TControl*>(pSpeedButton2),
                             static_cast<vcl::TControl*>(pSpeedButton3),
                             static_cast<vcl::TControl*>(pSpeedButton4)})
      c->SetEnabled(false);
    // Of the four kind buttons the current one stays enabled; with no kind set there is none.
    if (vcl::TSpeedButton* b = KindButton(ConnectionKind)) b->SetEnabled(true);
  } else {
    UpdateOkButton();
    RefreshRecord();
  }
  return true;
}

// OK needs a chosen designation and a box that agrees with the stored flow. With 300 stored and
// 350 typed it stays off until ReadFlow has taken the 350 and this runs again.
void TCameraDlg::UpdateOkButton() {
  pButtonOk->SetEnabled(
      BoxAgrees(WholeNumberOf(pEditWork), Params.mat.thickness) &&
      pComboBoxObozn->Items()->Count() > 0);
}

void TCameraDlg::UpdateTerminalBox() {
  pCheckBoxVozdRaspr->SetEnabled(pComboBoxObozn->Items()->Count() > 0 &&
                                 pComboBoxVozdRaspr->Items()->Count() > 0);
  // Tick and record field are cleared together, so they cannot disagree once the box is out of
  // reach.
  if (!pCheckBoxVozdRaspr->Enabled() && pCheckBoxVozdRaspr->Checked()) {
    Params.mounting = 0;
    pCheckBoxVozdRaspr->SetChecked(false);
  }
}

void TCameraDlg::DisableTerminalBox() {
  // InitControls sets these controls itself in grille mode.
  if (GrilleMode) return;
  pCheckBoxVozdRaspr->SetEnabled(false);
  pComboBoxVozdRaspr->SetEnabled(false);
}

void TCameraDlg::OnChangeAxis() {
  // Both values are taken before RefreshRecord passes Params on by pointer. Switching the binding
  // on remembers the rotation and switching it off brings it back: a rotation of 1 is 1 again
  // after on and off.
  const int16_t before = Params.binding, rotation = Params.rotation;
  Params.binding = pCheckBoxNos->Checked() ? 1 : 0;
  RefreshRecord();
  if (Params.binding != before) {
    if (Params.binding == 1) {
      SavedRotation = rotation;
    } else {
      Params.rotation = SavedRotation;
      pCheckBoxRotor->SetChecked(SavedRotation != 0);
    }
  }
  DrawPreview();
}

void TCameraDlg::OnRotate(bool) {
  RotateChamber(&Params);
  DrawPreview();
}

// Serves both radio buttons by looking at the first one; true means point 1 is the anchor.
bool TCameraDlg::OnPoint1() {
  const bool first = pRadioButtonPoint1->Checked();
  Params.bindPoint = first ? 1 : 2;
  RefreshRecord();
  DrawPreview();
  return first;
}

bool TCameraDlg::OnPoint2() { return OnPoint1(); }

void TCameraDlg::pEditWorkChange() {
  if (!Initialised) return;
  const long n = WholeNumberOf(pEditWork);
  const CSHCam& s = Selected;
  // A blank selection has zero limits and is skipped. For a range of 200 to 400, typing 400 keeps
  // the chamber and 401 clears it, as does the 4 typed on the way to 400.
  if (s.Qmin != 0 && s.Qmax != 0 && !(n > s.Qmin - kTol && n < s.Qmax + kTol)) {
    ClearSelection();
    pComboBoxVozdRaspr->Items()->Clear();
    pCheckBoxVozdRaspr->SetChecked(false);
  }
  pButtonCho->SetEnabled(n != 0 && !GrilleMode);
  pButtonHar->SetEnabled(n != 0);
  UpdateOkButton();
}

// Selects with the flow already stored in Params, not with the text in the box. The button then
// goes off until a new flow, kind or execution enables it.
void TCameraDlg::pButtonChoClick() {
  if (GrilleMode) {
    SelectFromCatalogue(0);
    pButtonCho->SetEnabled(false);
    pComboBoxObozn->SetEnabled(false);
    return;
  }
  SelectFromCatalogue(0);
  UpdateOkButton();
  DrawPreview();
  pButtonCho->SetEnabled(false);
  pButtonHar->SetEnabled(pComboBoxObozn->Items()->Count() > 0);
}

void TCameraDlg::pComboBoxIspChange() {
  // The code must be in Params before the selection, which filters by it. The choose button is
  // enabled again afterwards because pButtonChoClick has just disabled it.
  ReadExecutionText();
  RefreshRecord();
  pButtonChoClick();
  pButtonCho->SetEnabled(true);
  DrawPreview();
}

void TCameraDlg::pComboBoxOboznChange() {
  // The name must be set first, as the lookup compares against ModelName.
  ModelName = pComboBoxObozn->Text();
  SelectCandidateByName();
  RefreshRecord();
}

void TCameraDlg::pCheckBoxVozdRasprMouseUp() {
  Params.mounting = pCheckBoxVozdRaspr->Checked() ? 1 : 0;
  UpdateTerminalBox();
  DisableTerminalBox();
}

// ---------------------------------------------------------------------------
// Grid, sketch and characteristic
// ---------------------------------------------------------------------------
void TCameraDlg::ShowCalculation() {
  const CSHCam& e = Selected;
  // Six fixed columns plus one for a round end or two for a rectangular one. With a round inlet
  // and rectangular outlet there are 9: inlet in 0, outlet in 1 and 2, length in 3 and mass in 8.
  pGrid->SetColCount(6 + (e.h1 > kTol ? 2 : 1) + (e.h2 > kTol ? 2 : 1));
  int c = 0;
  SetGridNumber(0, RoundedFlowText(e.s1));
  if (e.h1 > kTol) {
    SetGridCaption(0, DicText(ids::kChamberInletWidthText));
    SetGridCaption(1, DicText(ids::kChamberInletHeightText));
    SetGridNumber(1, RoundedFlowText(e.h1));
    c = 2;
  } else {
    SetGridCaption(0, DicText(ids::kChamberInletDiameterText));
    c = 1;
  }
  SetGridNumber(c, RoundedFlowText(e.s2));
  if (e.h2 > kTol) {
    SetGridCaption(c, DicText(ids::kChamberOutletWidthText));
    SetGridCaption(c + 1, DicText(ids::kChamberOutletHeightText));
    SetGridNumber(c + 1, RoundedFlowText(e.h2));
    c += 2;
  } else {
    SetGridCaption(c, DicText(ids::kChamberOutletDiameterText));
    c += 1;
  }
  SetGridCaption(c, DicText(ids::kChamberLengthText));
  SetGridNumber(c, RoundedFlowText(e.dL));
  SetGridCaption(c + 1, DicText(ids::kChamberWidthText));
  SetGridNumber(c + 1, RoundedFlowText(e.s3));
  SetGridCaption(c + 2, DicText(ids::kChamberHeightText));
  SetGridNumber(c + 2, RoundedFlowText(e.h3));
  SetGridCaption(c + 3, DicText(ids::kChamberFlowText));
  SetGridRange(c + 3, RoundedFlowText(e.Qmin), RoundedFlowText(e.Qmax));
  SetGridCaption(c + 4, DicText(ids::kChamberMaterialText));
  SetGridText(c + 4, MaterialName(e.material, SizeNumber(e.s3)));
  SetGridCaption(c + 5, DicText(ids::kChamberMassText));
  SetGridText(c + 5, RoundedFlowText(e.m));
}

void TCameraDlg::DrawPreview() {
  if (pComboBoxObozn->Items()->Count() == 0) {
    ShowPreviewOnce();
    return;
  }
  ApplySelection();
  // Without an inlet or body width the picture already on show is left in place.
  if (Params.end[0].A < kTol || Params.end[2].A < kTol) return;
  CCamera chamber;
  ShowPreviewObject(chamber.BuildPreview(Params));
  double z1 = 0, z2 = 0;
  ChamberEndElevations(&chamber, Params, &z1, &z2);
  // While OK is off the input is not settled, so no heights are shown for it.
  if (!pButtonOk->Enabled()) {
    pEditHPoint1->SetText("");
    pEditHPoint2->SetText("");
    return;
  }
  const double h = ControlNumber(pEditH);
  // End elevations are in millimetres and the box in metres: a height of 3 and a z1 of 250 show as
  // 3.250.
  pEditHPoint1->SetText(AnsiString::Format(" %.3f ", h + 0.001 * z1));
  pEditHPoint2->SetText(AnsiString::Format(" %.3f ", h + 0.001 * z2));
}

void TCameraDlg::ShowCharacteristic(bool show) {
  const AnsiString caption = Caption() + " " + pComboBoxObozn->Text();
  // The chamber keeps its loss in mat.density and its regulator setting in end[2].dirCode. Both go
  // through local copies because the characteristic window may change them.
  double loss = Params.mat.density;
  int16_t regulator = Params.end[2].dirCode;
  RunFormPaintVR(caption, kPlenumChamber, show, Selected.characteristic,
                 Selected.Qmin, Selected.Qmax, Params.mat.thickness, &loss,
                 &regulator, kChamberCharacteristicTopic);
  Params.mat.density = static_cast<float>(loss);
  Params.end[2].dirCode = regulator;
}

// ---------------------------------------------------------------------------
// The runner
// ---------------------------------------------------------------------------
bool RunChamberDialog(int16_t mode, ElementParams* record, bool grilleMode) {
  // The caller's record is written only after the dialog was accepted; on false it is untouched.
  if (!record) return false;
  auto dialog = std::make_unique<TCameraDlg>(vcl::Application, mode, record);
  dialog->SetGrilleMode(grilleMode);
  if (!dialog->RunUntilValid()) return false;
  // Brings Params up to date with the final selection before GetParams copies a record out.
  dialog->ApplySelection();
  dialog->GetParams(record);
  return true;
}

bool RunCameraParams(CElement& element, int mode) {
  auto* chamber = dynamic_cast<CCamera*>(&element);
  if (!chamber) return false;
  // The dialog writes straight into the element's own record, so TakeDialogResult follows only on
  // success. An element that is not a chamber gives false.
  const bool ok = RunChamberDialog(static_cast<int16_t>(mode),
                                   &chamber->Params(), chamber->UnderGrille());
  if (ok) chamber->TakeDialogResult();
  return ok;
}

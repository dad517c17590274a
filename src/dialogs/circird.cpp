/*
 * Two dialogs share one pattern here: Params holds the sizes, and SelectFromCatalogue turns them
 * into lists, a length and catalogue values. A change of a size list writes that size into Params
 * and calls SelectFromCatalogue, which reads the table again, narrows its rows size by size,
 * stores the result in Params and ends in ShowCalculation. The anchored end, bindPoint, decides
 * which list is filled first, so a change of the anchor runs the same path. The execution changes
 * the drawing and not the choice of rows. The runners at the end start the dialogs on a record.
 */
#include "circird.h"

#include <memory>
#include <vector>

#include "cdic.h"
#include "cirrect.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "strids.h"
#include "transdlg.h"

using transdlg::SizeText;
using transdlg::SoundSize;
using vcl::AnsiString;

namespace {
constexpr int kCirCirTopic = 2023;
constexpr int kCirRectTopic = 2019;
// Code words of the round-to-round executions.
constexpr int16_t kAsymmetric = 1;
// The record keeps these codes, while the list pComboBoxIsp works with indexes 0 and 1, so
// InitControls and pComboBoxIspChange translate between the two.
constexpr int16_t kSymmetric = 3;
// Stored rectangular-to-round code words 21..24 are executions 0..3.
constexpr int16_t kStoredCirRectBase = 21;
constexpr double kNoDiameter = 100.0;

void SetGridCaptions(TBaseDlg* d) {
  d->SetGridCaption(0, DicText(ids::kLengthText));
  d->SetGridCaption(1, DicText(ids::kCalcMassText));
  d->SetGridCaption(2, DicText(ids::kAreaText));
}

// The rotate button of the transitions: the rotation index steps 0..3.
void ShowRotorButton(vcl::TButton* b, vcl::TCheckBox* box) {
  b->SetBounds(8, 16, 139, 24);
  b->SetVisible(true);
  b->SetEnabled(true);
  // A check box could tell only two of the four positions apart, so it is taken out of use and the
  // button stands in its place.
  box->SetEnabled(false);
  box->SetVisible(false);
}
}  // namespace

// ---------------------------------------------------------------------------
// TCirCirDlg
// ---------------------------------------------------------------------------
TCirCirDlg::TCirCirDlg(vcl::TComponent* owner, int mode,
                       const ElementParams* record)
    : TCirDialog(owner, mode, record) {
  SetName("CirCirDlg");
  SetClientWidth(426);
  SetClientHeight(305);
  ElementType = kRoundTransition;
  RotationPositions = 3;
  // This follows the base constructor, so it works on Params as the base left them, and it is
  // skipped while GlobalVent is null.
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRoundTransition, &Params);
  SetHelpTopic(kCirCirTopic);

  vcl::TGroupBox* g = pGroupPar;
  g->SetBounds(8, 4, 260, 170);
  // TCirDialog has laid these controls out for one diameter; they are moved and renamed to make
  // room for the second diameter and the execution below.
  pLabelS1->SetBounds(8, 20, 150, 13);
  pLabelS1->SetCaption(FormText("Диаметр D, мм"));
  pComboBoxS1->SetBounds(160, 16, 92, 21);
  pLabelS2 = Make<vcl::TLabel>("pLabelS2", g, 8, 46, 150, 13);
  pLabelS2->SetCaption(FormText("Диaмeтр d, мм"));
  pComboBoxS2 = Make<vcl::TComboBox>("pComboBoxS2", g, 160, 42, 92, 21);
  pComboBoxS2->SetStyle(vcl::csDropDownList);
  pComboBoxS2->OnChange = [this](vcl::TObject*) { pComboBoxS2Change(); };
  pLabelIsp = Make<vcl::TLabel>("pLabelIsp", g, 8, 72, 110, 13);
  pLabelIsp->SetCaption(FormText("Тип  исполнения"));
  pComboBoxIsp = Make<vcl::TComboBox>("pComboBoxIsp", g, 120, 68, 132, 21);
  pComboBoxIsp->SetStyle(vcl::csDropDownList);
  pComboBoxIsp->OnChange = [this](vcl::TObject*) { pComboBoxIspChange(); };
  pLabelMat->SetTop(98);
  pComboBoxMarka->SetTop(114);
  pLabelS->SetTop(144);
  pComboBoxT->SetTop(140);

  pGroupVid->SetBounds(8, 178, 260, 48);
  ShowRotorButton(pButtonRotor, pCheckBoxRotor);
  pButtonRotor->OnClick = [this](vcl::TObject*) { pRotor2Click(); };
  pCheckBoxTurn->SetTop(44);
  pCheckBoxNos->SetTop(44);
  pGroupPriv->SetBounds(8, 228, 260, 44);
  pShowPanel->SetBounds(276, 8, 142, 142);
  pCheckBoxPkr->SetBounds(276, 156, 120, 17);
  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  pGrid->SetBounds(8, 276, 410, 36);
  pGrid->SetScrollBars(vcl::ssNone);
  pGrid->SetColWidths(0, 161);
  pGrid->SetColWidths(1, 121);
  pGrid->SetColWidths(2, 200);
  pButtonOk->SetTop(180);
  pButtonCancel->SetTop(210);
  pButtonHelp->SetTop(240);
  for (vcl::TButton* b : {pButtonOk, pButtonCancel, pButtonHelp})
    b->SetLeft(330);
}

void TCirCirDlg::InitControls() {
  TCirDialog::InitControls();
  ShowRotorCaption();
  SetGridCaptions(this);
  // A code other than 1 and 3, such as 0, becomes 3, so that the list and the record agree on an
  // execution the list can show.
  if (Params.variant != kAsymmetric && Params.variant != kSymmetric)
    Params.variant = kSymmetric;
  // The list is emptied first, so that another call does not double its two entries.
  pComboBoxIsp->Items()->Clear();
  pComboBoxIsp->Items()->Add(DicText(ids::kAsymmetricText));
  pComboBoxIsp->Items()->Add(DicText(ids::kSymmetricText));
  pComboBoxIsp->SetItemIndex(Params.variant == kAsymmetric ? 0 : 1);
  SelectFromCatalogue(0);
  // In mode 4 the diameter at the anchored end is locked and the other stays open. This has to
  // follow SelectFromCatalogue, where a bindPoint of 0 becomes 1; tested earlier, 0 would lock the
  // wrong list.
  if (Mode == 4)
    (Params.bindPoint == 1 ? pComboBoxS1 : pComboBoxS2)->SetEnabled(false);
}

void TCirCirDlg::SelectFromCatalogue(int) {
  std::vector<CSH9> rows;
  auto sound = [](const CSH9& r) { return SoundSize(r.D) && SoundSize(r.d); };
  // When the table cannot be read, the lists, Params and the grid all stay as they were.
  if (!transdlg::ReadTableRows(kRoundTransition, &rows, sound)) return;
  ElementParams& P = Params;
  if (P.bindPoint == 0) P.bindPoint = 1;
  // A new transition without sizes starts from the first row.
  if (P.end[0].A < 0.1 && !rows.empty()) {
    P.end[0].A = rows[0].D;
    P.end[1].A = rows[0].d;
    P.end[0].B = P.end[1].B = 0;
  }
  double D = P.end[0].A, d = P.end[1].A;
  // The anchored end chooses among all diameters of the table, the other
  // among the rows of the diameter chosen; each of its diameters keeps the
  // first such row.
  const bool end1Anchored = P.bindPoint != 2;
  // The box, the value and the field of a row are chosen together here, so that one pass of
  // narrowing serves either anchor; mixing them would fill a list with the diameters of the other
  // end.
  vcl::TComboBox* primaryBox = end1Anchored ? pComboBoxS1 : pComboBoxS2;
  vcl::TComboBox* otherBox = end1Anchored ? pComboBoxS2 : pComboBoxS1;
  double* primary = end1Anchored ? &D : &d;
  double* other = end1Anchored ? &d : &D;
  auto primaryOf = [&](const CSH9& r) { return end1Anchored ? r.D : r.d; };
  auto otherOf = [&](const CSH9& r) { return end1Anchored ? r.d : r.D; };

  // With rows D/d of 200/100, 200/160 and 250/160, anchoring at end 1 with D = 200 offers 200 and
  // 250 for D, then 100 and 160 for d. Anchoring at end 2 with d = 160 offers 100 and 160 for d,
  // then 200 and 250 for D. FillSizeCombo gets the address of the size, so the value is used for
  // narrowing only after the call.
  FillSizeCombo(primaryBox, DistinctSizes(rows, primaryOf), primary);
  const std::vector<CSH9> ofPrimary = RowsOfSize(rows, primaryOf, *primary);
  FillSizeCombo(otherBox, DistinctSizes(ofPrimary, otherOf), other);
  const std::vector<CSH9> chosen = RowsOfSize(ofPrimary, otherOf, *other);
  // Without a fitting row the length and the catalogue values keep their former state, while the
  // sizes are still stored below.
  if (!chosen.empty()) {
    const CSH9& r = chosen.front();
    P.L = r.L;
    SetCatalogueData(&P, r.Mk, r.t2, r.m, r.p);
  }
  P.end[0].A = D;
  P.end[1].A = d;
  P.end[0].B = P.end[1].B = 0;
  // The calculation works from Params, so it comes after the sizes and the length have been
  // stored.
  ShowCalculation();
}

// The base handles the first diameter list; the controls added by this class are enabled here by
// the same editing state.
bool TCirCirDlg::ApplyMode() {
  TCirDialog::ApplyMode();
  pComboBoxIsp->SetEnabled(Editable != 0);
  EnableIfEditable(pComboBoxS2);
  EnableIfEditable(pButtonRotor);
  return true;
}

void TCirCirDlg::DrawPreview() {
  EnableRotateButton();
  ShowPreviewObject(PreviewOf<CCirCir>(Params));
}

void TCirCirDlg::ShowCalculation() {
  // The area and mass are worked out into Params before the cells are filled; in the other order
  // the grid would show the previous choice.
  CalcAreaMassOf<CCirCir>(&Params);
  SetGridNumber(0, AnsiString::Format("%.1f", Params.L));
  ShowMaterialAndMass(1, 2, 0);
}

// The anchor decides which list offers all diameters, so both lists are rebuilt once the base has
// dealt with the change of point. OnPoint2 works the same way.
bool TCirCirDlg::OnPoint1() {
  bool r = TCirDialog::OnPoint1();
  SelectFromCatalogue(1);
  return r;
}

bool TCirCirDlg::OnPoint2() {
  bool r = TCirDialog::OnPoint2();
  SelectFromCatalogue(2);
  return r;
}

void TCirCirDlg::OnDiameterChange() {
  // SelectFromCatalogue takes the sizes from Params and not from the boxes, so the choice has to
  // be stored before the call.
  Params.end[0].A = ControlNumber(pComboBoxS1);
  SelectFromCatalogue(1);
}

// When end 1 is the anchor, this picks among the rows of the current D; when end 2 is, the list of
// D is rebuilt around the new d.
void TCirCirDlg::pComboBoxS2Change() {
  Params.end[1].A = ControlNumber(pComboBoxS2);
  SelectFromCatalogue(2);
}

// The table rows are not filtered by execution, so a redraw is enough. An index other than 1,
// including -1 for no choice, gives the asymmetric code.
void TCirCirDlg::pComboBoxIspChange() {
  Params.variant = pComboBoxIsp->ItemIndex() == 1 ? kSymmetric : kAsymmetric;
  DrawPreview();
}

void TCirCirDlg::pRotor2Click() { OnRotate(true); }

// ---------------------------------------------------------------------------
// TCirRectDlg
// ---------------------------------------------------------------------------
TCirRectDlg::TCirRectDlg(vcl::TComponent* owner, int mode,
                         const ElementParams* record)
    : TTransitionDlg(owner, mode, record) {
  SetName("CirRectDlg");
  SetClientWidth(430);
  SetClientHeight(328);
  ElementType = kRectRoundTransition;
  RotationPositions = 3;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectRoundTransition, &Params);
  SetHelpTopic(kCirRectTopic);

  vcl::TGroupBox* g = pGroupPar;
  g->SetBounds(8, 4, 260, 196);
  pLabelD = Make<vcl::TLabel>("pLabelD", g, 8, 72, 150, 13);
  pLabelD->SetCaption(FormText("Диаметр D, мм"));
  pComboBoxD = Make<vcl::TComboBox>("pComboBoxD", g, 160, 68, 92, 21);
  // This style lets the user type into the box, which is why pComboBoxDChange has to check for a
  // chosen item.
  pComboBoxD->SetStyle(vcl::csDropDown);
  pComboBoxD->OnChange = [this](vcl::TObject*) { pComboBoxDChange(); };
  pLabelIsp = Make<vcl::TLabel>("pLabelIsp", g, 8, 100, 100, 13);
  pLabelIsp->SetCaption(FormText("Исполнение"));
  MakeExecutionButtons(g, 94);
  pLabelMat->SetTop(124);
  pComboBoxMarka->SetTop(140);
  pLabelS->SetTop(170);
  pComboBoxT->SetTop(166);

  pGroupVid->SetBounds(8, 204, 260, 48);
  ShowRotorButton(pButtonRotor, pCheckBoxRotor);
  pButtonRotor->OnClick = [this](vcl::TObject*) { pRotor2Click(); };
  pCheckBoxTurn->SetTop(44);
  pCheckBoxNos->SetTop(44);
  pGroupPriv->SetBounds(8, 254, 260, 44);
  pShowPanel->SetBounds(276, 8, 146, 146);
  pGrid->SetBounds(8, 300, 414, 36);
  pButtonOk->SetTop(200);
  pButtonCancel->SetTop(230);
  pButtonHelp->SetTop(260);
  for (vcl::TButton* b : {pButtonOk, pButtonCancel, pButtonHelp})
    b->SetLeft(330);
}

void TCirRectDlg::InitControls() {
  TRectDialog::InitControls();
  ShowRotorCaption();
  SetGridCaptions(this);
  // Only the code words of the older storage are brought back to 0..3;
  // any other stored code is kept as it is.
  if (Params.variant >= kStoredCirRectBase &&
      Params.variant <= kStoredCirRectBase + 3)
    Params.variant = static_cast<int16_t>(Params.variant - kStoredCirRectBase);
  // After the conversion a stored 23 is 2. A code for which ExecutionButton returns null leaves
  // the buttons as they are.
  if (vcl::TSpeedButton* b = ExecutionButton(Params.variant)) b->SetDown(true);
  DrawPreview();
  if (Mode == 4) {
    // The anchored end keeps its size: two lists describe the rectangular end 1, one the round end
    // 2.
    if (Params.bindPoint == 1) {
      pComboBoxS1->SetEnabled(false);
      pComboBoxH1->SetEnabled(false);
    } else {
      pComboBoxD->SetEnabled(false);
    }
  }
}

void TCirRectDlg::SelectFromCatalogue(int) {
  std::vector<CSH7> rows;
  auto sound = [](const CSH7& r) {
    return SoundSize(r.s) && SoundSize(r.h) && SoundSize(r.d);
  };
  if (!transdlg::ReadTableRows(kRectRoundTransition, &rows, sound)) return;
  ElementParams& P = Params;
  double S, H;
  GetSidesSH(&S, &H);
  double D = P.end[1].A;
  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  if (P.bindPoint == 0) P.bindPoint = 1;
  // A new transition without sizes starts from the first row; an edited
  // one keeps what it has.
  if ((S < 0.1 || H < 0.1 || D < 0.1) && HostEditedMacro() == 0 &&
      !rows.empty()) {
    // Even if only one size is missing, all three are taken from the same row, so that the start
    // is a combination the table holds.
    S = rows[0].s;
    H = rows[0].h;
    D = rows[0].d;
    P.L = rows[0].dL;
  }
  // Each list holds the sizes of the rows that fit the sizes chosen before
  // it: S, H, then D when end 1 is anchored; D, S, then H at end 2.
  std::vector<CSH7> fitting = rows;
  // Each call narrows the rows left by the call before, so the order of the calls is the order of
  // priority. With rows S/H/D of 400/200/160, 400/300/200 and 500/300/200, choosing S = 400 leaves
  // 200 and 300 for H, and H = 300 then leaves only 200 for D. Starting from D = 200 leaves 400
  // and 500 for S.
  auto choose = [&](vcl::TComboBox* box, double* value, auto size) {
    FillSizeCombo(box, DistinctSizes(fitting, size), value);
    fitting = RowsOfSize(fitting, size, *value);
  };
  auto ofS = [](const CSH7& r) { return r.s; };
  auto ofH = [](const CSH7& r) { return r.h; };
  auto ofD = [](const CSH7& r) { return r.d; };
  if (P.bindPoint == 2) {
    choose(pComboBoxD, &D, ofD);
    choose(pComboBoxS1, &S, ofS);
    choose(pComboBoxH1, &H, ofH);
  } else {
    choose(pComboBoxS1, &S, ofS);
    choose(pComboBoxH1, &H, ofH);
    choose(pComboBoxD, &D, ofD);
  }
  if (!fitting.empty()) {
    const CSH7& r = fitting.front();
    P.L = r.dL;
    SetCatalogueData(&P, r.Mk, r.t, r.m, r.p);
  }
  SetSidesSH(S, H);
  // A diameter below 0.1 is stored as 100, so that end 2 does not go back into the record without
  // a size.
  P.end[1].A = D < 0.1 ? kNoDiameter : D;
  P.end[1].B = 0;
  ShowCalculation();
}

bool TCirRectDlg::ApplyMode() {
  TRectDialog::ApplyMode();
  EnableIfEditable(pComboBoxD);
  EnableOtherExecutions();
  EnableIfEditable(pButtonRotor);
  return true;
}

bool TCirRectDlg::OnPoint1() {
  bool r = TRectDialog::OnPoint1();
  SelectFromCatalogue(1);
  return r;
}

bool TCirRectDlg::OnPoint2() {
  bool r = TRectDialog::OnPoint2();
  SelectFromCatalogue(2);
  return r;
}

void TCirRectDlg::pComboBoxDChange() {
  // Typing that names no item is not a choice.
  if (pComboBoxD->ItemIndex() < 0) return;
  Params.end[1].A = ControlNumber(pComboBoxD);
  Params.end[1].B = 0;
  SelectFromCatalogue(0);
}

void TCirRectDlg::pRotor2Click() {
  TRectDialog::OnRotate(true);
  // OnRotate was asked to redraw before the sides of end 1 were put in order, so the preview is
  // drawn once more afterwards.
  OrderEnd1Sides(&Params);
  DrawPreview();
}

// ---------------------------------------------------------------------------
// Runners
// ---------------------------------------------------------------------------
bool RunCirCirDialog(int mode, ElementParams* record) {
  if (!record) return false;
  return RunElementDialog<TCirCirDlg>(mode, record) != nullptr;
}

bool RunCirRectDialog(int mode, ElementParams* record) {
  if (!record) return false;
  return RunElementDialog<TCirRectDlg>(mode, record, DialogRun::kOnce) !=
         nullptr;
}

// The dialog is given the address of the element's own parameters, so an accepted choice needs no
// copying back here.
bool RunCirRectParams(CElement& element, int mode) {
  return RunCirRectDialog(mode, &element.Params());
}

bool RunCirCirParams(CElement& element, int mode) {
  return RunCirCirDialog(mode, &element.Params());
}

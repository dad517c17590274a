/*
 * Chooses the four sides of a rectangular transition from a table that the constructor reads
 * whole. The opening and a change of side or anchor go through SelectFromCatalogue, which takes
 * the sides from Params, narrows the rows list by list and writes sides, length and catalogue data
 * back. Handlers therefore store their value in Params first. The rotation decides for both ends
 * at once which of A and B holds the larger side, so reading and writing have to follow the same
 * rule.
 */
#include "rectrectd.h"

#include <memory>

#include "cdic.h"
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
constexpr int kRectRectTopic = 2018;
// Stored code words 81..84 are executions 0..3.
constexpr int16_t kStoredBase = 81;
// Length given to a transition when neither its record nor a matching row supplies one of at least
// 0.1.
constexpr double kNoLength = 100.0;

}  // namespace

TRectRectDlg::TRectRectDlg(vcl::TComponent* owner, int mode,
                           const ElementParams* record)
    : TTransitionDlg(owner, mode, record) {
  SetName("RectRectDlg");
  SetClientWidth(432);
  SetClientHeight(356);
  RotationPositions = 3;

  vcl::TGroupBox* g = pGroupPar;
  g->SetBounds(8, 4, 260, 224);
  // The seventh character of the label's name picks the caption: "pLabelS1" has S there,
  // "pLabelH1" has H. Renaming a label can change its caption. SelectFromCatalogue later puts the
  // dictionary texts in their place.
  auto sizeBox = [&](const char* label, const char* box, int top,
                     vcl::TLabel** l, vcl::TComboBox** b) {
    *l = Make<vcl::TLabel>(label, g, 8, top + 4, 150, 13);
    (*l)->SetCaption(label[6] == 'S' ? "S" : "H");
    *b = Make<vcl::TComboBox>(box, g, 160, top, 92, 21);
    (*b)->SetStyle(vcl::csDropDown);
  };
  sizeBox("pLabelS1", "pComboBoxS1", 16, &pLabelS1, &pComboBoxS1);
  sizeBox("pLabelH1", "pComboBoxH1", 42, &pLabelH1, &pComboBoxH1);
  sizeBox("pLabelS2", "pComboBoxS2", 68, &pLabelS2, &pComboBoxS2);
  sizeBox("pLabelH2", "pComboBoxH2", 94, &pLabelH2, &pComboBoxH2);
  pComboBoxS1->OnChange = [this](vcl::TObject*) { pComboBoxS1Change(); };
  pComboBoxH1->OnChange = [this](vcl::TObject*) { pComboBoxH1Change(); };
  pComboBoxS2->OnChange = [this](vcl::TObject*) { pComboBoxS2Change(); };
  pComboBoxH2->OnChange = [this](vcl::TObject*) { pComboBoxH2Change(); };
  pLabelIsp = Make<vcl::TLabel>("pLabelIsp", g, 8, 128, 70, 13);
  pLabelIsp->SetCaption(FormText("Исполнение"));
  MakeExecutionButtons(g, 122);
  pLabelMat->SetTop(152);
  pComboBoxMarka->SetTop(168);
  pLabelS->SetTop(198);
  pComboBoxT->SetTop(194);

  pGroupVid->SetBounds(8, 232, 260, 48);
  pButtonRotor->SetBounds(8, 16, 139, 21);
  pButtonRotor->SetVisible(true);
  pButtonRotor->SetEnabled(true);
  pButtonRotor->OnClick = [this](vcl::TObject*) { pRotor2Click(); };
  pCheckBoxRotor->SetEnabled(false);
  pCheckBoxRotor->SetVisible(false);
  pCheckBoxTurn->SetTop(44);
  pCheckBoxNos->SetTop(44);
  pGroupPriv->SetBounds(8, 282, 260, 44);
  pShowPanel->SetBounds(276, 8, 148, 148);
  pCheckBoxPkr->SetBounds(276, 162, 120, 17);
  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  pGrid->SetBounds(8, 330, 416, 36);
  pGrid->SetColCount(3);
  pGrid->SetScrollBars(vcl::ssNone);
  for (int i = 0; i < 3; ++i) pGrid->SetColWidths(i, 200);
  pButtonOk->SetTop(232);
  pButtonCancel->SetTop(262);
  pButtonHelp->SetTop(292);
  for (vcl::TButton* b : {pButtonOk, pButtonCancel, pButtonHelp})
    b->SetLeft(340);

  CatalogueRows.clear();
  // A virtual call from a constructor runs this class's version, so a derived dialog with its own
  // override has to load its rows itself.
  LoadCatalogueRows();
}

TRectRectDlg::~TRectRectDlg() { CatalogueRows.clear(); }

void TRectRectDlg::LoadCatalogueRows() {
  ElementType = kRectTransition;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectTransition, &Params);
  SetHelpTopic(kRectRectTopic);
  CatalogueRows.clear();
  auto sound = [](const CSH6& r) {
    return SoundSize(r.s1) && SoundSize(r.h1) && SoundSize(r.s2) &&
           SoundSize(r.h2);
  };
  transdlg::ReadTableRows(kRectTransition, &CatalogueRows, sound);
}

void TRectRectDlg::InitControls() {
  TBaseDlg::InitControls();
  ShowRotorCaption();
  SetGridCaption(0, DicText(ids::kLengthText));
  SetGridCaption(1, DicText(ids::kCalcMassText));
  SetGridCaption(2, DicText(ids::kAreaText));
  // Only the code words of the older storage are brought back to 0..3;
  // any other stored code is kept as it is.
  if (Params.variant >= kStoredBase && Params.variant <= kStoredBase + 3)
    Params.variant = static_cast<int16_t>(Params.variant - kStoredBase);
  // Has to follow the conversion above: a stored 83 is 2 by now and presses the button of
  // execution 2. A code without a button presses none.
  if (vcl::TSpeedButton* b = ExecutionButton(Params.variant)) b->SetDown(true);
  SelectFromCatalogue(0);
  // Tested after the selection, which turns a bindPoint of 0 into 1. With 1 the boxes of the first
  // end are locked, with another value those of the second; the opposite end stays open to choice.
  if (Mode == 4) {
    bool end1 = Params.bindPoint == 1;
    (end1 ? pComboBoxS1 : pComboBoxS2)->SetEnabled(false);
    (end1 ? pComboBoxH1 : pComboBoxH2)->SetEnabled(false);
  }
}

void TRectRectDlg::SelectFromCatalogue(int) {
  const std::vector<CSH6>& rows = CatalogueRows;
  if (rows.empty()) return;
  ElementParams& P = Params;
  const bool turned = Turned(P.rotation);
  // side[end][0] is S, side[end][1] H.
  double side[2][2];
  // Turned, A 300 and B 500 are read as S 500 and H 300. The last loop of the method reverses this
  // with the same flag.
  for (int e = 0; e < 2; ++e) {
    side[e][0] = turned ? P.end[e].B : P.end[e].A;
    side[e][1] = turned ? P.end[e].A : P.end[e].B;
  }
  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  pLabelS2->SetCaption(DicText(ids::kLargerSide2Text));
  pLabelH2->SetCaption(DicText(ids::kSmallerSide2Text));
  if (P.bindPoint == 0) P.bindPoint = 1;
  // A new transition without sizes starts from the first row.
  if (side[0][0] < 0.1 || side[0][1] < 0.1 || side[1][0] < 0.1 ||
      side[1][1] < 0.1) {
    // One missing side replaces all four, so that the starting set comes from a single row and its
    // length belongs to it.
    side[0][0] = rows[0].s1;
    side[0][1] = rows[0].h1;
    side[1][0] = rows[0].s2;
    side[1][1] = rows[0].h2;
    P.L = rows[0].dL;
  }
  auto rowSide = [](const CSH6& r, int e, int k) {
    return e == 0 ? (k == 0 ? r.s1 : r.h1) : (k == 0 ? r.s2 : r.h2);
  };
  vcl::TComboBox* boxes[2][2] = {{pComboBoxS1, pComboBoxH1},
                                 {pComboBoxS2, pComboBoxH2}};
  // The anchored end's S, then its H, then the other end's S and H: each
  // list holds the sides of the rows that fit every side chosen before it.
  const int first = P.bindPoint == 2 ? 1 : 0;
  // With bindPoint 2 the boxes are filled in the order S2, H2, S1, H1, otherwise S1, H1, S2, H2.
  // The anchored end is thus never narrowed by the other one.
  const int order[4][2] = {
      {first, 0}, {first, 1}, {1 - first, 0}, {1 - first, 1}};
  std::vector<CSH6> fitting = rows;
  for (const auto& step : order) {
    const int e = step[0], k = step[1];
    auto size = [&](const CSH6& r) { return rowSide(r, e, k); };
    // The side is passed by address, so the filter on the next line works with whatever value the
    // box left in it.
    FillSizeCombo(boxes[e][k], DistinctSizes(fitting, size), &side[e][k]);
    fitting = RowsOfSize(fitting, size, side[e][k]);
  }
  // When several rows share all four sides, the front one supplies length and catalogue data. With
  // no row left, both keep their former values.
  if (!fitting.empty()) {
    const CSH6& r = fitting.front();
    P.L = r.dL;
    SetCatalogueData(&P, r.Mk, r.t, r.m, r.p);
  }
  for (int e = 0; e < 2; ++e) {
    P.end[e].A = turned ? side[e][1] : side[e][0];
    P.end[e].B = turned ? side[e][0] : side[e][1];
  }
  if (P.L < 0.1) P.L = kNoLength;
  ShowCalculation();
}

bool TRectRectDlg::ApplyMode() {
  TBaseDlg::ApplyMode();
  for (vcl::TComboBox* box :
       {pComboBoxS1, pComboBoxH1, pComboBoxS2, pComboBoxH2})
    EnableIfEditable(box);
  EnableOtherExecutions();
  EnableIfEditable(pButtonRotor);
  return true;
}

bool TRectRectDlg::OnPoint1() {
  bool r = TBaseDlg::OnPoint1();
  // The order of the lists depends on bindPoint, so they are filled again once the base has
  // handled the new anchor.
  SelectFromCatalogue(1);
  return r;
}

bool TRectRectDlg::OnPoint2() {
  bool r = TBaseDlg::OnPoint2();
  SelectFromCatalogue(3);
  return r;
}

void TRectRectDlg::SetSide(int end, bool larger, double value) {
  // True for S of a turned section and for H of an unturned one. At rotation 1, S 500 goes to B
  // and H 300 to A.
  bool inB = Turned(Params.rotation) == larger;
  if (inB)
    Params.end[end].B = value;
  else
    Params.end[end].A = value;
}

void TRectRectDlg::OnSideChange(vcl::TComboBox* box, int end, bool larger,
                                int reason) {
  // Typing that names no item is not a choice.
  if (box->ItemIndex() < 0) return;
  // SelectFromCatalogue reads the sides from Params, so the new value has to be there before the
  // call.
  SetSide(end, larger, ControlNumber(box));
  SelectFromCatalogue(reason);
}

void TRectRectDlg::pComboBoxS1Change() {
  OnSideChange(pComboBoxS1, 0, true, 1);
}
void TRectRectDlg::pComboBoxH1Change() {
  OnSideChange(pComboBoxH1, 0, false, 2);
}
void TRectRectDlg::pComboBoxS2Change() {
  OnSideChange(pComboBoxS2, 1, true, 3);
}
void TRectRectDlg::pComboBoxH2Change() {
  OnSideChange(pComboBoxH2, 1, false, 4);
}

void TRectRectDlg::pRotor2Click() { OnTurnSection(); }

bool RunRectRectDialog(int mode, ElementParams* record) {
  if (!record) return false;
  return RunElementDialog<TRectRectDlg>(mode, record) != nullptr;
}

bool RunRectRectParams(CElement& element, int mode) {
  return RunRectRectDialog(mode, &element.Params());
}

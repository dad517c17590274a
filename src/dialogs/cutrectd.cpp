/*
 * Drives a dialog that picks a rectangular tap from the rows of its catalogue table and shows the
 * choice as a sketch and a grid of figures. The size boxes and the execution and mounting buttons
 * store the user's choice in Params or the parts, then run SelectFromCatalogue, which narrows the
 * rows, corrects choices that no row supports and writes the result back. The turn box only
 * repacks the code and redraws. The constructor opens a temporary view that the destructor
 * removes, and the element takes the result only after OK.
 */
#include "cutrectd.h"

#include <cmath>

#include "catalogue.h"
#include "cdic.h"
#include "convert.h"
#include "dlgkit.h"
#include "drawjournal.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kTapTopic = 2048;
// Bounds the retry loop of SelectFromCatalogue. With no usable rows both mountings count as
// unseen, so partC_ flips and retry is set on every pass; without the limit that loop would not
// end.
constexpr int kMaxPasses = 5;

}  // namespace

TCutRectDlg::TCutRectDlg(vcl::TComponent* owner, int mode,
                         ElementParams* record)
    : TRectDialog(owner, mode, record) {
  SetName("CutRectDlg");
  SetCaption("CutRectDlg");
  SetClientWidth(421);
  SetClientHeight(328);
  ElementType = kRectTap;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectTap, &Params);
  OrderEnd2Sides(&Params);
  SetHelpTopic(kTapTopic);
  // These are starting parts only: RunTapDialog overwrites them through SetParts when
  // OpenParamsDialog does not report a fresh tap.
  UnpackExecutionCode(Params.variant, &partA_, &partB_, &partC_);

  pLabelS1->SetCaption(FormText("Большая сторона А, мм"));
  pLabelH1->SetCaption(FormText("Меньшая сторона B, мм"));
  pComboBoxS1->SetSorted(false);
  pComboBoxH1->SetSorted(false);
  pComboBoxS1->OnChange = [this](vcl::TObject*) { pComboBoxS1Change(); };
  pComboBoxH1->OnChange = [this](vcl::TObject*) { pComboBoxH1Change(); };
  vcl::TGroupBox* g = pGroupPar;
  Label2 = Make<vcl::TLabel>("Label2", g, 8, 68, 150, 13);
  Label2->SetCaption(FormText("Присоединительный"));
  Label3 = Make<vcl::TLabel>("Label3", g, 8, 82, 150, 13);
  Label3->SetCaption(FormText("размер, мм"));
  pComboBoxS3 = Make<vcl::TComboBox>("pComboBoxS3", g, 160, 70, 92, 21);
  pComboBoxS3->SetStyle(vcl::csDropDownList);
  pComboBoxS3->OnChange = [this](vcl::TObject*) { pComboBoxS3Change(); };
  pLabelIsp = Make<vcl::TLabel>("pLabelIsp", g, 8, 104, 100, 13);
  pLabelIsp->SetCaption(FormText("Исполнение"));
  // Buttons of one group release each other, so pSpeedButtonClick needs to read just one button of
  // each pair. Group 1 is the execution (partB_), group 2 the mounting (partC_).
  auto speed = [&](const char* name, int left, int top, int group,
                   const char* hint) {
    auto* b = Make<vcl::TSpeedButton>(name, g, left, top, 40, 24);
    b->SetGroupIndex(group);
    b->SetHint(FormText(hint));
    b->OnClick = [this](vcl::TObject*) { pSpeedButtonClick(); };
    return b;
  };
  pSpeedButton010 = speed("pSpeedButton010", 160, 100, 1, "Исполнение AxB");
  pSpeedButton10 = speed("pSpeedButton10", 204, 100, 1, "Исполнение BxA");
  Label1 = Make<vcl::TLabel>("Label1", g, 8, 132, 100, 13);
  Label1->SetCaption(FormText("Способ монтажа"));
  pSpeedButton0100 =
      speed("pSpeedButton0100", 160, 128, 2, "На круглое сечение");
  pSpeedButton100 =
      speed("pSpeedButton100", 204, 128, 2, "На прямоугольное сечение");
  pCheckBoxIsp =
      Make<vcl::TCheckBox>("pCheckBoxIsp", pGroupVid, 8, 40, 120, 17);
  pCheckBoxIsp->SetCaption(FormText("Повернуть"));
  pCheckBoxIsp->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int,
                                   int) { pCheckBoxIspMouseUp(); };
  pGrid->SetColCount(4);
  for (int i = 0; i < 4; ++i) pGrid->SetColWidths(i, 100);
  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  HideControls({pGroupPriv, pCheckBoxNos, pCheckBoxRotor});

  // The current view must be read before the new one becomes current, or the destructor would
  // return to the temporary view.
  previousView_ = HostViewNumber(HostGetCurrent(HOST_CURRENT_VIEW));
  int n = HostFreeViewNumber();
  HostViewRecord view{};
  view.scale = 1.0;
  tempView_ = HostCreateView(&view, &n);
  HostSetCurrentView(n);
}

TCutRectDlg::~TCutRectDlg() {
  // The previous view is made current first, so that the temporary view is no longer the current
  // one when it is deleted.
  HostSetCurrentView(previousView_);
  if (tempView_) DeleteDrawingObject(tempView_);
  sizes_.clear();
}

void TCutRectDlg::InitControls() {
  SetGridCaption(0, DicText(ids::kLengthText));
  SetGridCaption(1, DicText(ids::kRadiusText));
  SetGridCaption(2, DicText(ids::kCalcMassText));
  SetGridCaption(3, DicText(ids::kAreaText));
  TRectDialog::InitControls();
  bool editing = HostEditedMacro() != 0;
  if (Mode == 4 || editing || Mode == 10) {
    // For an edited macro, askNewPosition together with a passing document check leaves both
    // execution buttons usable. The duct size and the mounting are locked either way.
    bool keep = true;
    if (editing && GlobalVent && GlobalVent->LibConfig().askNewPosition &&
        CurrentCommand && CurrentCommand->CheckDocumentKind(0, false))
      keep = false;
    pComboBoxS3->SetEnabled(false);
    // Only the button not in use is disabled: with partB_ 0 the BxA button goes grey and AxB
    // stays.
    if (keep) {
      if (partB_ != 0) pSpeedButton010->SetEnabled(false);
      if (partB_ != 1) pSpeedButton10->SetEnabled(false);
    }
    if (partC_ != 0) pSpeedButton0100->SetEnabled(false);
    if (partC_ != 1) pSpeedButton100->SetEnabled(false);
  }
  pCheckBoxIsp->SetChecked(partA_ != 0);
  if (Mode == 10) pButtonOk->SetEnabled(pComboBoxS3->Enabled());
}

// Relies on sizes_ as SelectFromCatalogue last filled it, one entry per distinct duct diameter
// with the length of that diameter's first row.
void TCutRectDlg::TakeLengthForDiameter(double d) {
  for (const Cs3dL& s : sizes_)
    if (SameSize(s.D, d)) {
      Params.L = s.L;
      return;
    }
}

// Works as a cascade: mounting and execution filter the rows, then the larger side, the smaller
// side and the duct diameter. When a step finds nothing, it moves to a value the table has and
// asks for another pass, because the lists before it were built for the old value. If the table
// cannot be read, the two side boxes stay empty and Params is unchanged.
void TCutRectDlg::SelectFromCatalogue(int) {
  ElementParams& P = Params;
  // s is the larger side and h the smaller whatever the turn. With rotation 1, A = 200 and B = 400
  // give s = 400 and h = 200; the sides are swapped back after the loop.
  const bool turned = Turned(P.rotation);
  double s = turned ? P.end[1].B : P.end[1].A;
  double h = turned ? P.end[1].A : P.end[1].B;
  bool sizeFromRow = s < 0.1;
  bool partsFromRow = s < 0.1;
  const bool fixedDuct = Mode == 4 || HostEditedMacro() != 0;
  const bool editing = HostEditedMacro() != 0;

  pComboBoxS1->Items()->Clear();
  pComboBoxH1->Items()->Clear();
  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  std::vector<CSHCut> rows;
  if (!ReadCatalogue(ElementType, &rows)) return;
  // The negated test also drops a row whose length is not a number.
  std::erase_if(rows, [](const CSHCut& r) { return !(r.L >= 0.1); });
  const auto side = [](const CSHCut& r) { return r.S; };
  const auto height = [](const CSHCut& r) { return r.H; };
  const auto duct = [](const CSHCut& r) { return r.D; };
  // A row without a duct diameter belongs to the rectangular mounting (1), one with a diameter to
  // the round mounting (0), matching partC_.
  const auto kindOf = [](const CSHCut& r) { return r.D <= 0.1 ? 1 : 0; };

  for (int pass = 0;; ++pass) {
    bool retry = false;
    // A new tap takes its execution and mounting from the first row; a row
    // of execution "either" cannot set the execution: it is taken as "AxB".
    if (partsFromRow && !rows.empty()) {
      partB_ = static_cast<int16_t>(CutRowExecution(rows.front()) == 1);
      partC_ = static_cast<int16_t>(kindOf(rows.front()));
      partsFromRow = false;
    }
    // The rows of the mounting and execution; a row of execution "either"
    // (2) fits both executions, as the grille's scan takes it.
    bool kindSeen[2] = {false, false};
    bool ispSeen[2] = {false, false};
    std::vector<CSHCut> listed;
    for (const CSHCut& r : rows) {
      kindSeen[kindOf(r)] = true;
      if (kindOf(r) != partC_) continue;
      const int isp = CutRowExecution(r);
      if (isp == 0 || isp == 1) ispSeen[isp] = true;
      if (isp == 2) ispSeen[0] = ispSeen[1] = true;
      if (isp == partB_ || isp == 2) listed.push_back(r);
    }
    // A tap without a section takes both sides from the same row, so the pair is sure to exist in
    // the table.
    if ((sizeFromRow || s < 0.1) && !listed.empty()) {
      s = listed.front().S;
      h = listed.front().H;
      sizeFromRow = false;
    }
    // A placed tap on a round duct keeps the duct's diameter.
    if (fixedDuct && partC_ == 0)
      std::erase_if(listed, [&P](const CSHCut& r) {
        return std::fabs(r.D - P.end[2].A) > 0.1;
      });
    // kept is built before the box can change s. For s = 500 with listed sides 400 and 300, kept
    // is empty, the first box moves s to 400 and the second box stays empty; that sets retry, and
    // the next pass finds the rows of 400.
    const std::vector<CSHCut> kept = RowsOfSize(listed, side, s);
    FillSizeCombo(pComboBoxS1, DistinctSizes(listed, side), &s);
    if (pComboBoxS1->Items()->Count() == 0) sizeFromRow = retry = true;
    FillSizeCombo(pComboBoxH1, DistinctSizes(kept, height), &h);
    if (pComboBoxH1->Items()->Count() == 0) retry = true;

    // The rows of the section give the duct sizes; the row of the duct's
    // diameter (a new tap: the first) gives L, R and the catalogue data.
    const std::vector<CSHCut> ofSection =
        RowsOfSize(RowsOfSize(kept, side, s), height, h);
    pComboBoxS3->Items()->Clear();
    sizes_.clear();
    if (partC_ == 0)
      for (double d : DistinctSizes(ofSection, duct))
        sizes_.push_back({d, RowsOfSize(ofSection, duct, d).front().L});
    if (partC_ == 0 && P.end[2].A < 0.1 && !ofSection.empty())
      P.end[2].A = ofSection.front().D;
    const std::vector<CSHCut> ofDuct =
        partC_ == 1 ? ofSection : RowsOfSize(ofSection, duct, P.end[2].A);
    // If no row has the wanted diameter, the first row of the section stands in for this pass. The
    // duct box below then moves the diameter to a listed one, and the retry looks up its row.
    const CSHCut* row = !ofDuct.empty()      ? &ofDuct.front()
                        : !ofSection.empty() ? &ofSection.front()
                                             : nullptr;
    P.L = row ? row->L : 0;
    P.R = row ? row->R : 0;
    if (row) SetCatalogueData(&P, row->Mk, row->t, row->m, row->p);
    if (ofDuct.empty()) retry = true;

    // A rectangular duct is not chosen here: the box is disabled and at most shows the stored size
    // of a fixed duct.
    if (partC_ == 1) {
      pComboBoxS3->SetEnabled(false);
      sizes_.clear();
      if (fixedDuct && P.end[2].B > 0.1)
        AddComboItemStr(pComboBoxS3, IntText(P.end[2].B));
    } else {
      double d = P.end[2].A;
      FillSizeCombo(pComboBoxS3, DistinctSizes(ofSection, duct), &d);
      P.end[2].A = d;
      // The box may have just changed the diameter, so L is taken again for the one it shows.
      TakeLengthForDiameter(d);
      pComboBoxS3->SetEnabled(!(Mode == 10 || Mode == 4 || editing));
    }
    SetGridNumber(0, AnsiString::Format("%g", P.L));
    SetGridNumber(1, AnsiString::Format("%g", P.R));
    ShowCalculation();

    (partB_ == 1 ? pSpeedButton10 : pSpeedButton010)->SetDown(true);
    (partC_ == 1 ? pSpeedButton100 : pSpeedButton0100)->SetDown(true);
    // An earlier pass or call may have disabled buttons for another choice, so all four are
    // enabled before the checks below. While editing this is skipped, which keeps the locks set by
    // InitControls.
    if (!editing)
      for (auto* b :
           {pSpeedButton010, pSpeedButton10, pSpeedButton0100, pSpeedButton100})
        b->SetEnabled(true);
    // A mounting with no rows is left for the other one and its button disabled. If neither has
    // rows, the two checks in turn end on the round mounting.
    if (!kindSeen[0]) {
      if (partC_ == 0) {
        partC_ = 1;
        retry = true;
        pSpeedButton100->SetDown(true);
      }
      pSpeedButton0100->SetEnabled(false);
    }
    if (!kindSeen[1]) {
      if (partC_ == 1) {
        partC_ = 0;
        retry = true;
        pSpeedButton0100->SetDown(true);
      }
      pSpeedButton100->SetEnabled(false);
    }
    // ispSeen covers only rows of the mounting this pass began with. If that mounting had none,
    // both flags are false and the execution ends on AxB; the next pass judges it against the new
    // mounting.
    if (!ispSeen[0]) {
      if (partB_ == 0) {
        partB_ = 1;
        retry = true;
        pSpeedButton10->SetDown(true);
      }
      pSpeedButton010->SetEnabled(false);
    }
    if (!ispSeen[1]) {
      if (partB_ == 1) {
        partB_ = 0;
        retry = true;
        pSpeedButton010->SetDown(true);
      }
      pSpeedButton10->SetEnabled(false);
    }
    if (pass + 1 >= kMaxPasses || !retry) break;
  }

  if (turned) {
    P.end[1].A = h;
    P.end[1].B = s;
  } else {
    P.end[1].A = s;
    P.end[1].B = h;
  }
  P.end[0].A = P.end[1].A;
  P.end[0].B = P.end[1].B;
  // The parts may have changed in the loop, so the code is packed again before the preview is
  // drawn from Params.
  PackExecutionCode(&P, partA_, partB_, partC_);
  // Area and mass again on the neck as taken: without a catalogue mass the
  // tap counts them from its end 1, which a new tap has only now.
  ShowCalculation();
  DrawPreview();
  bool lockTurn =
      Mode == 4 || Mode == 10 ||
      (editing && GlobalVent && !GlobalVent->LibConfig().askNewPosition &&
       CurrentCommand && CurrentCommand->CheckDocumentKind(0, false));
  pCheckBoxTurn->SetEnabled(!lockTurn);
  pCheckBoxIsp->SetEnabled(Mode != 10);
}

void TCutRectDlg::DrawPreview() {
  ShowPreviewObject(PreviewOf<CCutRect>(Params));
}

void TCutRectDlg::ShowCalculation() {
  CalcAreaMassOf<CCutRect>(&Params);
  ShowMaterialAndMass(2, 3, 4);
}

// The box holds the larger side, which is B of the record when the section is turned. The other
// side is kept if a row pairs it with the new one, else it becomes the largest that fits.
void TCutRectDlg::pComboBoxS1Change() {
  double v = TextToDouble(pComboBoxS1->Text());
  if (Turned(Params.rotation))
    Params.end[1].B = v;
  else
    Params.end[1].A = v;
  SelectFromCatalogue(1);
}

void TCutRectDlg::pComboBoxH1Change() {
  double v = TextToDouble(pComboBoxH1->Text());
  if (Turned(Params.rotation))
    Params.end[1].A = v;
  else
    Params.end[1].B = v;
  SelectFromCatalogue(2);
}

// partA_ plays no part in choosing rows, so no new catalogue search is needed.
void TCutRectDlg::pCheckBoxIspMouseUp() {
  partA_ = static_cast<int16_t>(pCheckBoxIsp->Checked() ? 1 : 0);
  PackExecutionCode(&Params, partA_, partB_, partC_);
  DrawPreview();
}

void TCutRectDlg::pComboBoxS3Change() {
  Params.end[2].A = static_cast<int>(TextToDouble(pComboBoxS3->Text()));
  // The row of that duct size gives the length, radius and catalogue mass
  // the grid shows and the tap keeps.
  SelectFromCatalogue(3);
}

// Clicking the button that is already down leaves the packed code the same, and the catalogue is
// not read again.
void TCutRectDlg::pSpeedButtonClick() {
  int16_t old = Params.variant;
  partB_ = static_cast<int16_t>(pSpeedButton010->Down() ? 0 : 1);
  partC_ = static_cast<int16_t>(pSpeedButton0100->Down() ? 0 : 1);
  PackExecutionCode(&Params, partA_, partB_, partC_);
  if (Params.variant != old) SelectFromCatalogue(0);
}

// On OK the record, the parts and a non-empty size list go back to the tap. The dialog is
// destroyed before CloseParamsDialog runs, so its temporary view is already closed by then.
bool RunCutRectParams(CElement& element, int mode) {
  return RunTapDialog<TCutRectDlg>(element, mode);
}

#include "cutcird.h"

#include <cmath>
#include <vector>

#include "catalogue.h"
#include "cdic.h"
#include "convert.h"
#include "cutcir.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kTapTopic = 2049;
constexpr int kMaxPasses = 5;

// L and R of the record from a row: the row's "R" is the tap length and
// its "L" the size R.
void TakeRow(ElementParams* P, const CSHCut2& row) {
  P->L = row.R;
  P->R = row.L;
  SetCatalogueData(P, row.Mk, row.t, row.m, row.p);
}
}  // namespace

TCutCirDlg::TCutCirDlg(vcl::TComponent* owner, int mode, ElementParams* record)
    : TCutRectDlg(owner, mode, record) {
  SetName("CutCirDlg");
  SetCaption("CutCirDlg");
  SetClientWidth(401);
  SetClientHeight(301);
  ElementType = kRoundTap;
  // The rectangular tap's constructor filled a new record with its own
  // remembered sizes; a round tap starts from its own.
  Params = InParams;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRoundTap, &Params);
  SetHelpTopic(kTapTopic);
  UnpackExecutionCode(Params.variant, &partA_, &partB_, &partC_);

  pLabelS1->SetCaption(FormText("Диаметр d, мм"));
  pComboBoxS1->OnChange = [this](vcl::TObject*) { pComboBoxS1Change(); };
  HideRectangularControls();
  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  pShowPanel->SetBounds(pShowPanel->Left(), pShowPanel->Top(), 174, 174);
}

void TCutCirDlg::HideRectangularControls() {
  HideControls({pLabelH1, pComboBoxH1, pLabelIsp, pSpeedButton010,
                pSpeedButton10, pCheckBoxIsp});
}

void TCutCirDlg::InitControls() {
  TCutRectDlg::InitControls();
  SetGridCaption(0, AnsiString("L, ") + DicText(ids::kMmText));
  SetGridCaption(1, AnsiString("R, ") + DicText(ids::kMmText));
  SetGridCaption(2, DicText(ids::kCalcMassText));
  SetGridCaption(3, DicText(ids::kAreaText));
  HideRectangularControls();
}

void TCutCirDlg::SelectFromCatalogue(int) {
  ElementParams& P = Params;
  double v = P.end[1].A;
  bool fresh = v < 0.1;
  bool kindTaken = false;
  const bool editing = HostEditedMacro() != 0;
  const bool fixedDuct = Mode == 4 || editing;
  const auto diameter = [](const CSHCut2& r) { return r.d; };
  const auto duct = [](const CSHCut2& r) { return r.D; };
  const auto kindOf = [](const CSHCut2& r) { return r.D > 0.1 ? 0 : 1; };

  pComboBoxS1->Items()->Clear();
  pComboBoxH1->Items()->Clear();
  pComboBoxS3->Items()->Clear();
  sizes_.clear();
  std::vector<CSHCut2> rows;
  if (!ReadCatalogue(kRoundTap, &rows)) return;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool retry = false;
    pComboBoxS3->Items()->Clear();
    sizes_.clear();
    // A new tap takes its mounting from the first row, its diameter from
    // the first row of the mounting.
    if (fresh && !kindTaken && !rows.empty()) {
      partC_ = static_cast<int16_t>(kindOf(rows.front()));
      kindTaken = true;
    }
    bool kindSeen[2] = {false, false};
    std::vector<CSHCut2> listed;
    for (const CSHCut2& r : rows) {
      kindSeen[kindOf(r)] = true;
      if (kindOf(r) == partC_) listed.push_back(r);
    }
    if ((fresh || v < 0.1) && !listed.empty()) v = listed.front().d;
    // A placed tap on a round duct keeps the duct's diameter.
    if (partC_ == 0 && fixedDuct)
      std::erase_if(listed, [&P](const CSHCut2& r) {
        return std::fabs(r.D - P.end[2].A) > 0.1;
      });
    // The rows of the diameter: on a rectangular duct the last gives the
    // record its data, on a round one they list the duct sizes.
    const std::vector<CSHCut2> kept = RowsOfSize(listed, diameter, v);
    if (partC_ == 1 && !kept.empty()) TakeRow(&P, kept.back());
    if (partC_ == 0)
      for (const CSHCut2& r : kept) sizes_.push_back({r.D, r.R});

    const double wanted = v;
    FillSizeCombo(pComboBoxS1, DistinctSizes(listed, diameter), &v);
    if (pComboBoxS1->Items()->Count() == 0) {
      retry = true;
      fresh = true;
      v = 0;
    } else if (!SameSize(v, wanted)) {
      // Another diameter than the one wanted: its row is read next pass.
      retry = true;
    }

    if (partC_ == 0) {
      double d = P.end[2].A;
      FillSizeCombo(pComboBoxS3, DistinctSizes(kept, duct), &d);
      if (pComboBoxS3->Items()->Count() == 0) retry = true;
      P.end[2].A = d;
      pComboBoxS3->SetEnabled(!(Mode == 4 || Mode == 10 || editing));
      const bool lockTurn =
          Mode == 4 || Mode == 10 ||
          (editing && GlobalVent && !GlobalVent->LibConfig().askNewPosition &&
           CurrentCommand && CurrentCommand->CheckDocumentKind(0, false));
      pCheckBoxTurn->SetEnabled(!lockTurn);
      if (Mode == 10) pButtonOk->SetEnabled(false);
      const std::vector<CSHCut2> ofDuct =
          RowsOfSize(RowsOfSize(kept, duct, d), diameter, v);
      if (!ofDuct.empty()) TakeRow(&P, ofDuct.back());
    } else {
      pComboBoxS3->SetEnabled(false);
      pComboBoxS3->Items()->Clear();
      sizes_.clear();
      if (P.end[2].A > 0.1 && fixedDuct) {
        pComboBoxS3->Items()->Add(IntText(P.end[2].A));
        pComboBoxS3->SetItemIndex(0);
      }
    }

    SetGridNumber(0, IntText(P.L));
    SetGridNumber(1, IntText(P.R));
    ShowCalculation();

    (partC_ == 0 ? pSpeedButton0100 : pSpeedButton100)->SetDown(true);
    // The round tap has no execution: the hidden "AxB" button stays down so
    // that the mounting buttons' handler keeps b at 0.
    partB_ = 0;
    pSpeedButton010->SetDown(true);
    pSpeedButton010->SetEnabled(false);
    pSpeedButton10->SetEnabled(false);
    pSpeedButton0100->SetEnabled(!editing);
    pSpeedButton100->SetEnabled(!editing);
    if (!kindSeen[0]) {
      if (partC_ == 0) {
        partC_ = 1;
        pSpeedButton100->SetDown(true);
        retry = true;
      }
      pSpeedButton0100->SetEnabled(false);
    }
    if (!kindSeen[1]) {
      if (partC_ == 1) {
        partC_ = 0;
        pSpeedButton0100->SetDown(true);
        retry = true;
      }
      pSpeedButton100->SetEnabled(false);
    }
    if (!retry) break;
  }

  P.end[0].A = P.end[1].A = v;
  P.end[0].B = P.end[1].B = 0;
  PackExecutionCode(&P, partA_, partB_, partC_);
  DrawPreview();
}

void TCutCirDlg::DrawPreview() {
  ShowPreviewObject(PreviewOf<CCutCir>(Params));
}

void TCutCirDlg::ShowCalculation() {
  CalcAreaMassOf<CCutCir>(&Params);
  ShowMaterialAndMass(2, 3, 0);
}

void TCutCirDlg::pComboBoxS1Change() {
  const double v = TextToDouble(pComboBoxS1->Text());
  Params.end[0].A = v;
  Params.end[1].A = v;
  SelectFromCatalogue(1);
}

bool RunCutCirParams(CElement& element, int mode) {
  return RunTapDialog<TCutCirDlg>(element, mode);
}

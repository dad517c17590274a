#include "turnsrectd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "cdic.h"
#include "convert.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "strids.h"
#include "turn.h"

using vcl::AnsiString;

namespace {
constexpr int kSOffsetTopic = 2050;
// Passes of the selection: the record's execution, the other one, then the
// first usable row, then the first row of its width.  A table without a
// usable row ends with empty lists.
constexpr int kMaxSelectionPasses = 5;
constexpr int16_t kCodeAB = 1;
constexpr int16_t kCodeBA = 181;

// The offset lies in [dR, dR2], with the catalogue's 0.1 slack.
bool Holds(double dR, double dR2, double offset) {
  return dR < offset + 0.1 && offset < dR2 + 0.1;
}
// The integer part of a number typed or computed; what no int holds is cut
// to a bound far outside every range.
int Whole(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}
AnsiString WholeText(double v) { return AnsiString::Format("%.0f", v); }

// The rows whose offset range holds the offset.
std::vector<CSHturnS> RowsHolding(const std::vector<CSHturnS>& rows,
                                  double offset) {
  std::vector<CSHturnS> out;
  for (const CSHturnS& r : rows)
    if (Holds(r.dR, r.dR2, offset)) out.push_back(r);
  return out;
}

// The offset ranges of the rows as pairs (dR, dR2), each range (as its
// whole numbers read) once.
std::vector<double> OffsetRangesOf(const std::vector<CSHturnS>& rows) {
  std::vector<double> out;
  std::vector<AnsiString> seen;
  for (const CSHturnS& r : rows) {
    const AnsiString range = AnsiString::Format("%.0f-%.0f", r.dR, r.dR2);
    if (std::find(seen.begin(), seen.end(), range) != seen.end()) continue;
    seen.push_back(range);
    out.push_back(r.dR);
    out.push_back(r.dR2);
  }
  return out;
}

// The length candidates of the rows.
std::vector<CSmL> LengthCandidatesOf(const std::vector<CSHturnS>& rows) {
  std::vector<CSmL> out;
  for (const CSHturnS& r : rows) out.emplace_back(r.dR, r.dR2, r.dL);
  return out;
}
}  // namespace

TTurnSRectDlg::TTurnSRectDlg(vcl::TComponent* owner, int mode,
                             const ElementParams* record)
    : TTurnRectDlg(owner, mode, record) {
  SetName("TurnSRectDlg");
  SetClientWidth(438);
  SetClientHeight(379);
  // The elbow's constructor took the elbow's remembered parameters into a
  // record without sizes; the S-offset starts from its own.
  Params = InParams;
  InitType();

  vcl::TGroupBox* g = pGroupPar;
  g->SetHeight(226);
  pLabelR = Make<vcl::TLabel>("pLabelR", g, 8, 174, 150, 13);
  pLabelR->SetCaption(FormText("Смещение S, мм"));
  pEditRBak = Make<vcl::TEdit>("pEditRBak", g, 160, 170, 76, 21);
  pEditRBak->SetText("0");
  pEditRBak->SetVisible(false);
  pEditRBak->SetReadOnly(true);
  pEditRBak->SetTabStop(false);
  pEditRBak->OnChange = [this](vcl::TObject*) { pEditRBakChange(); };
  pEditR = Make<vcl::TEdit>("pEditR", g, 160, 170, 76, 21);
  pEditR->SetText("0");
  pEditR->OnEnter = [this](vcl::TObject* s) { pEditEnter(s); };
  pEditR->OnExit = [this](vcl::TObject*) { pEditRExit(); };
  pUpDown = Make<vcl::TUpDown>("pUpDown", g, 236, 170, 16, 21);
  pUpDown->SetAssociate(pEditRBak);
  pUpDown->SetMin(0);
  pUpDown->SetWrap(false);
  pUpDown->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                              vcl::TShiftState, int, int) { pUpDownMouseUp(); };
  Label2 = Make<vcl::TLabel>("Label2", g, 8, 200, 150, 13);
  Label2->SetCaption(FormText("Длина L, мм"));
  pComboBoxL = Make<vcl::TComboBox>("pComboBoxL", g, 160, 196, 92, 21);
  pComboBoxL->SetStyle(vcl::csDropDownList);
  pComboBoxL->OnChange = [this](vcl::TObject*) { pComboBoxLChange(); };

  pGroupVid->SetBounds(8, 234, 260, 112);
  pCheckBoxCut =
      Make<vcl::TCheckBox>("pCheckBoxCut", pGroupVid, 8, 86, 240, 17);
  pCheckBoxCut->SetCaption(FormText("Динамически измерить S и L"));
  pCheckBoxCut->OnClick = [this](vcl::TObject*) { pCheckBoxCutClick(); };
  pGroupPriv->SetBounds(8, 284, 260, 44);
  pCheckBoxNos->SetEnabled(true);
  pCheckBoxNos->SetVisible(true);
  pGrid->SetBounds(8, 334, 422, 40);

  Rows.clear();
  Matches.clear();
  OffsetRanges.clear();
  LengthCandidates.clear();
  ScrollStart = 0;
  Initialised = 0;
  OtherExecutionAvailable = 0;
}

TTurnSRectDlg::~TTurnSRectDlg() {
  Rows.clear();
  Matches.clear();
  OffsetRanges.clear();
  LengthCandidates.clear();
}

void TTurnSRectDlg::InitType() {
  ElementType = kRectSOffset;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectSOffset, &Params);
  SetHelpTopic(kSOffsetTopic);
}

void TTurnSRectDlg::InitControls() {
  if (Params.variant > 180 && Params.variant != kCodeBA)
    Params.variant = kCodeBA;
  else if (Params.variant < 180 && Params.variant != kCodeAB)
    Params.variant = kCodeAB;
  TBaseDlg::InitControls();
  ShowRotorCaption();
  SetGridCaption(0, DicText(ids::kCalcMassText));
  SetGridCaption(1, DicText(ids::kAreaText));
  SelectFromCatalogue(0);
  if (Mode == 4) {
    pComboBoxS1->SetEnabled(false);
    pComboBoxH1->SetEnabled(false);
  }
  pCheckBoxCut->SetChecked(Params.inDuct != 0);
  Initialised = 1;
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------
void TTurnSRectDlg::SelectFromCatalogue(int) {
  if (Rows.empty()) LoadSOffsetCatalogue(kRectSOffset, &Rows);
  if (Rows.empty()) return;
  std::vector<CSHturnS> rows = Rows;
  std::erase_if(rows, [](const CSHturnS& r) { return r.dL < 0.1; });
  const auto side = [](const CSHturnS& r) { return r.s; };
  const auto height = [](const CSHturnS& r) { return r.h; };

  double offset = Params.R;
  double length = Params.L;
  double S, H;
  GetSidesSH(&S, &H);
  int retried = 0;
  int execution = 0;
  bool seenOther = false;
  std::vector<CSHturnS> listed, other;
  for (int pass = 0; pass < kMaxSelectionPasses; ++pass) {
    execution = Params.variant > 180 ? 1 : 0;
    // A new S-offset takes the section, offset and execution of the first
    // row.
    if (S < 0.1 && !rows.empty()) {
      S = rows.front().s;
      H = rows.front().h;
      offset = rows.front().dR;
      execution = RowExecution(rows.front());
    }
    // The lists hold the rows of the execution and the square ones, which
    // serve both; the other execution offers the heights of the square rows
    // and of its rows of width S.
    listed.clear();
    other.clear();
    for (const CSHturnS& r : rows) {
      const bool square = SameSize(r.s, r.h);
      if (square || RowExecution(r) == execution) listed.push_back(r);
      if (square || (RowExecution(r) != execution && SameSize(r.s, S)))
        other.push_back(r);
    }
    seenOther = seenOther || !other.empty();
    Matches = RowsOfSize(listed, side, S);
    if (!RetrySelection(listed.empty(), Matches.empty(), &retried, &S)) break;
  }
  FillSizeCombo(pComboBoxS1, DistinctSizes(listed, side), &S);

  // The ranges and lengths of the section; when no range holds the offset,
  // those of the first height of the width from the smallest offset of its
  // first row.
  std::vector<CSHturnS> ofSection = RowsOfSize(Matches, height, H);
  OffsetRanges = OffsetRangesOf(ofSection);
  SmallestOffset = 1000000.0;
  LargestOffset = -1.0;
  for (size_t k = 0; k + 1 < OffsetRanges.size(); k += 2) {
    SmallestOffset = std::min(SmallestOffset, OffsetRanges[k]);
    LargestOffset = std::max(LargestOffset, OffsetRanges[k + 1]);
  }
  LengthCandidates = LengthCandidatesOf(ofSection);
  std::vector<AnsiString> lengths =
      DistinctTexts(RowsHolding(ofSection, offset),
                    [](const CSHturnS& r) { return IntText(r.dL); });
  if (lengths.empty() && !Matches.empty()) {
    H = Matches.front().h;
    offset = Matches.front().dR;
    ofSection = RowsOfSize(Matches, height, H);
    OffsetRanges = OffsetRangesOf(ofSection);
    for (double v : OffsetRanges) {
      SmallestOffset = std::min(SmallestOffset, v);
      LargestOffset = std::max(LargestOffset, v);
    }
    const std::vector<CSmL> first = LengthCandidatesOf(ofSection);
    LengthCandidates.insert(LengthCandidates.end(), first.begin(), first.end());
    lengths = DistinctTexts(RowsHolding(ofSection, offset),
                            [](const CSHturnS& r) { return WholeText(r.dL); });
  }
  FillSizeCombo(pComboBoxH1, DistinctSizes(Matches, height), &H);
  pComboBoxL->Items()->Clear();
  for (const AnsiString& l : lengths) AddComboItemStr(pComboBoxL, l);
  SelectComboNumber(pComboBoxL, &length);
  Params.L = length;

  chosenS_ = S;
  chosenH_ = H;
  TakeRowData(offset);

  Params.R = offset;
  if (!OffsetRanges.empty()) {
    pUpDown->SetMin(Whole(SmallestOffset));
    pUpDown->SetMax(Whole(LargestOffset));
  }
  ShowOffset(Whole(offset));

  SetSidesSH(S, H);
  Params.end[1].A = Params.end[0].A;
  Params.end[1].B = Params.end[0].B;
  UpdateExecutionButtons(H, execution, DistinctSizes(other, height), seenOther);
  Params.variant = static_cast<int16_t>(execution * 180 + 1);
  UpdateRotateBox();
  ShowCalculation();
}

void TTurnSRectDlg::ShowOffset(int value) {
  pEditR->SetText(vcl::IntToStr(value));
  SyncUpDown();
}

void TTurnSRectDlg::SyncUpDown() {
  showingOffset_ = true;
  pUpDown->SetPosition(Whole(ControlNumber(pEditR)));
  pEditRBak->SetText(pEditR->Text());
  showingOffset_ = false;
}

void TTurnSRectDlg::FillLengthList(double offset) {
  pComboBoxL->Items()->Clear();
  for (const CSmL& c : LengthCandidates)
    if (Holds(c.dR, c.dR2, offset))
      AddComboItemStr(pComboBoxL, WholeText(c.dL));
  double length = Params.L;
  SelectComboNumber(pComboBoxL, &length);
  Params.L = length;
  TakeRowData(offset);
}

// The catalogue data (mark, thickness, mass, "p") come from the row of the
// chosen length whose range holds the offset, as the mark and mass belong to
// that length; failing that, from the section's first row.
void TTurnSRectDlg::TakeRowData(double offset) {
  const CSHturnS* chosen = nullptr;
  for (const CSHturnS& r : Matches) {
    if (!SameSize(r.s, chosenS_) || !SameSize(r.h, chosenH_)) continue;
    if (!chosen) chosen = &r;
    if (SameSize(r.dL, Params.L) && Holds(r.dR, r.dR2, offset)) {
      chosen = &r;
      break;
    }
  }
  if (chosen)
    SetCatalogueData(&Params, chosen->Mk, chosen->t, chosen->m, chosen->p);
}

bool TTurnSRectDlg::CheckOffsetRange(int* offset, bool message, int direction) {
  AnsiString list;
  bool moved = false;
  bool inside = false;
  const bool scrolling = direction == 1 || direction == -1;
  // Without ranges there is no bound to move onto.
  if (scrolling && !OffsetRanges.empty()) {
    if (*offset + 0.1 < SmallestOffset) {
      *offset = Whole(SmallestOffset);
      moved = true;
    }
    if (LargestOffset + 0.1 < *offset) {
      *offset = Whole(LargestOffset);
      moved = true;
    }
  }
  const size_t pairs = OffsetRanges.size() / 2;
  for (size_t k = 0; k < pairs; ++k) {
    const double dR = OffsetRanges[2 * k];
    const double dR2 = OffsetRanges[2 * k + 1];
    list += AnsiString::Format("%.0f ... %.0f\n", dR, dR2);
    if (Holds(dR, dR2, *offset)) inside = moved = true;
    if (scrolling && !moved && pairs > 1 && k >= 1) {
      const double before = OffsetRanges[2 * k - 1];
      if (before < *offset + 0.1 && *offset < dR + 0.1) {
        *offset = Whole(direction < 0 ? before : dR);
        moved = true;
      }
    }
  }
  if (!inside && message && !list.IsEmpty()) {
    AnsiString text = DicText(ids::kOutOfRangeText);
    text += "\n";
    text += list;
    HostErrorMessage(text.c_str());
  }
  return inside;
}

// ---------------------------------------------------------------------------
// Offset edit and up-down
// ---------------------------------------------------------------------------
void TTurnSRectDlg::pEditRExit() {
  double offset = Params.R;
  EditDouble(pEditR, &offset, true);
  int value = Whole(offset + 0.5);
  const bool inside = CheckOffsetRange(&value, true, 0);
  offset = value;
  // Inside a range the typed number stays (a fraction too); outside the
  // offset goes back to the one the edit or the scroll began with.
  EditDouble(pEditR, &offset, inside);
  Params.R = offset;
  SyncUpDown();
  FillLengthList(Params.R);
  ShowCalculation();
}

void TTurnSRectDlg::pUpDownMouseUp() {
  ScrollStart = 0;
  pUpDown->SetIncrement(1);
  Params.R = Whole(ControlNumber(pEditR));
  pEditRExit();
}

void TTurnSRectDlg::pEditRBakChange() {
  if (!Initialised || showingOffset_) return;
  pEditR->SetText(pEditRBak->Text());
  if (ScrollStart == 0) {
    ScrollStart = Whole(ControlNumber(pEditRBak));
    savedValue_ = Params.R;
    ScrollDirection = 0;
  }
  if (ScrollDirection == 0) {
    const int d = Whole(ControlNumber(pEditRBak) - Params.R);
    ScrollDirection = d > 0 ? 1 : (d < 0 ? -1 : 0);
  }
  if (ScrollDirection != 0) {
    int value = Whole(ControlNumber(pEditRBak));
    if (!CheckOffsetRange(&value, false, ScrollDirection))
      FillLengthList(value);
    pEditR->SetText(vcl::IntToStr(value));
    if (pEditR->Text() != pEditRBak->Text()) {
      // The moved value comes back through this handler.
      pUpDown->SetPosition(value);
      return;
    }
  }
  const int distance = std::abs(ScrollStart - Whole(ControlNumber(pEditR)));
  int step = 1;
  if (distance > 11000)
    step = 100;
  else if (distance > 100)
    step = 10;
  else if (distance > 10)
    step = 5;
  pUpDown->SetIncrement(step);
}

void TTurnSRectDlg::pComboBoxLChange() {
  Params.L = ControlNumber(pComboBoxL);
  TakeRowData(Params.R);
  ShowCalculation();
}

// ---------------------------------------------------------------------------
// View boxes
// ---------------------------------------------------------------------------
void TTurnSRectDlg::pCheckBoxCutClick() {
  Params.inDuct = pCheckBoxCut->Checked() ? 1 : 0;
  UpdateMeasureBox();
}

void TTurnSRectDlg::UpdateMeasureBox() {
  const bool newPositionWhenEditing =
      GlobalVent && GlobalVent->LibConfig().askNewPosition;
  if (!pRadioButtonPoint1->Enabled() || !Editable ||
      (HostEditedMacro() != 0 && !newPositionWhenEditing)) {
    pCheckBoxCut->SetChecked(false);
    pCheckBoxCut->SetEnabled(false);
    return;
  }
  bool enable = true;
  if (EffectiveRotation(Params) == 1 || pCheckBoxNos->Checked()) {
    pCheckBoxCut->SetChecked(false);
    enable = false;
  }
  pCheckBoxCut->SetEnabled(enable);
  const bool measuring = pCheckBoxCut->Checked();
  pCheckBoxRotor->SetEnabled(!measuring);
  pCheckBoxNos->SetEnabled(!measuring);
}

void TTurnSRectDlg::SyncTurnBox() {
  if (pCheckBoxNos->Checked()) {
    pCheckBoxTurn->SetChecked(false);
    pCheckBoxTurn->SetEnabled(false);
    Params.side = 0;
  } else {
    pCheckBoxTurn->SetEnabled(true);
  }
}

void TTurnSRectDlg::OnChangeAxis() {
  TBaseDlg::OnChangeAxis();
  UpdateMeasureBox();
  SyncTurnBox();
}

void TTurnSRectDlg::OnRotate(bool redraw) {
  // The section turns with the index, as in every rectangular dialog: the
  // larger side moves into B, so that the sides read back by the rotation
  // index stay the chosen ones.
  TRectDialog::OnRotate(redraw);
  UpdateMeasureBox();
}

// ---------------------------------------------------------------------------
// Mode, preview, mass
// ---------------------------------------------------------------------------
bool TTurnSRectDlg::ApplyMode() {
  TTurnRectDlg::ApplyMode();
  const bool free = pRadioButtonPoint1->Enabled();
  pComboBoxL->SetEnabled(free);
  pUpDown->SetEnabled(free);
  UpdateMeasureBox();
  return true;
}

void TTurnSRectDlg::DrawPreview() {
  EnableRotateButton();
  ShowPreviewObject(PreviewOf<CTurnSRect>(Params));
}

void TTurnSRectDlg::ShowCalculation() {
  CalcAreaMassOf<CTurnSRect>(&Params);
  ShowMaterialAndMass(0, 1, 0);
}

// ---------------------------------------------------------------------------
// Runner
// ---------------------------------------------------------------------------
bool RunTurnSRectDialog(int mode, ElementParams* record,
                        uint8_t* otherExecution) {
  auto dialog = RunElementDialog<TTurnSRectDlg>(mode, record);
  if (!dialog) return false;
  if (otherExecution) *otherExecution = dialog->OtherExecutionAvailable;
  return true;
}

// The dialog's "measure" box travels in the record's in-duct field.
bool RunTurnSRectParams(CElement& element, int mode) {
  auto* offset = dynamic_cast<CTurnSRect*>(&element);
  if (!offset) return false;
  ElementParams& p = offset->Params();
  p.inDuct = offset->MeasureMode != 0 ? 1 : 0;
  const bool ok = RunTurnSRectDialog(mode, &p, &offset->OtherExecution);
  offset->MeasureMode = p.inDuct;
  p.inDuct = 0;
  return ok;
}

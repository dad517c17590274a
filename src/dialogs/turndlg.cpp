/*
 * Drives the two elbow dialogs, rectangular and round, from a parameter record to a section and
 * bend radius picked in a catalogue table. The angle code in Params.variant decides the element
 * type, and the type decides which table is read, so the type must be settled before a selection
 * runs. A selection fills the size lists, writes sides, radius and row data back into Params and
 * ends with the calculation. Preview and calculation build a temporary elbow from the code and let
 * it work on Params. The runners at the end open a dialog over a record and rebind the elbow after
 * OK.
 */
#include "turndlg.h"

#include <cmath>
#include <memory>
#include <vector>

#include "catalogue.h"
#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "strids.h"
#include "turncir.h"
#include "turnrect.h"

using vcl::AnsiString;

namespace {
// Help topics, one per section and angle; they are set after the type has been derived from the
// code.
constexpr int kRectTopic = 2052;
constexpr int kRect45Topic = 2016;
constexpr int kCirTopic = 2053;
constexpr int kCir45Topic = 2021;
// Passes of the rectangular selection: the record's execution, the other
// one, then the first usable row, then the first row of its S.
constexpr int kMaxSelectionPasses = 5;

// Both executions of the 45° elbow count. Codes that are neither, 0 included, are treated as 90°
// by the callers.
bool Is45(int16_t code) { return code == kElbow45 || code == kElbow45Mirrored; }

// A temporary elbow of the angle code and section, for the preview and the
// area and mass.
std::unique_ptr<CTurn> RectElbow(int16_t code) {
  if (Is45(code)) return std::make_unique<CTurn45Rect>();
  return std::make_unique<CTurn90Rect>();
}
// Compares with the plain 45° code alone, because the round elbow has no mirrored execution.
std::unique_ptr<CTurn> CirElbow(int16_t code) {
  if (code == kElbow45) return std::make_unique<CTurn45Cir>();
  return std::make_unique<CTurn90Cir>();
}

// The column order is a contract with both ShowCalculation methods: they write the radius into
// column 0 and pass 1 and 2 to ShowMaterialAndMass for mass and area. Change them together.
void ShowRadiusColumn(TBaseDlg* d) {
  d->SetGridCaption(0, DicText(ids::kElbowRadiusText));
  d->SetGridCaption(1, DicText(ids::kCalcMassText));
  d->SetGridCaption(2, DicText(ids::kAreaText));
}
}  // namespace

// ---------------------------------------------------------------------------
// TTurnRectDlg
// ---------------------------------------------------------------------------
TTurnRectDlg::TTurnRectDlg(vcl::TComponent* owner, int mode,
                           const ElementParams* record)
    : TRectDialog(owner, mode, record) {
  SetName("TurnRectDlg");
  SetClientWidth(439);
  SetClientHeight(303);
  pLabelS1->SetCaption(FormText("Большая сторона А, мм"));
  pLabelH1->SetCaption(FormText("Меньшая сторона В, мм"));
  Label1 = Make<vcl::TLabel>("Label1", pGroupPar, 8, 72, 80, 13);
  Label1->SetCaption(FormText("Исполнение"));
  pSpeedButton0 =
      Make<vcl::TSpeedButton>("pSpeedButton0", pGroupPar, 160, 66, 44, 25);
  // Sharing a non-zero group index makes the two buttons exclusive, so pressing one releases the
  // other. Both use one handler, which tells them apart by the sender.
  pSpeedButton0->SetGroupIndex(1);
  pSpeedButton0->SetHint(FormText("Исполнение AxB"));
  pSpeedButton0->OnClick = [this](vcl::TObject* s) { pSpeedButtonChange(s); };
  pSpeedButton1 =
      Make<vcl::TSpeedButton>("pSpeedButton1", pGroupPar, 208, 66, 44, 25);
  pSpeedButton1->SetGroupIndex(1);
  pSpeedButton1->SetHint(FormText("Исполнение BxA"));
  pSpeedButton1->OnClick = [this](vcl::TObject* s) { pSpeedButtonChange(s); };
  // images_ owns the list and pImageList is a plain alias to it. The order of the two AddNamed
  // calls matters, as InitControls fetches the glyphs by index, 0 for AxB and 1 for BxA.
  images_ = std::make_unique<vcl::TImageList>();
  images_->Name = "pImageList";
  images_->AddNamed("turn45_AxB");
  images_->AddNamed("turn45_BxA");
  pImageList = images_.get();
  // The material boxes move down below the execution buttons.
  pLabelMat->SetTop(98);
  pComboBoxMarka->SetTop(114);
  pLabelS->SetTop(142);
  pComboBoxT->SetTop(138);
  pGroupPar->SetHeight(170);
  pCheckBoxNos->SetEnabled(false);
  pCheckBoxNos->SetVisible(false);
  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  // A virtual call inside a constructor runs this class's version, even while a derived dialog is
  // being built. The derived S-offset dialog therefore restores Params and calls its own InitType
  // afterwards.
  InitType();
}

void TTurnRectDlg::SetTypeByAngle() {
  ElementType = Is45(Params.variant) ? 13 : 2;
}

// The reverse of SetTypeByAngle: it gives the AxB code of the current type. BxA is that code plus
// 180.
int16_t TTurnRectDlg::BaseAngleCode() const {
  return ElementType == kRectElbow45 ? kElbow45 : kElbow90;
}

void TTurnRectDlg::InitType() {
  SetTypeByAngle();
  if (GlobalVent) GlobalVent->LoadTypeDefaults(ElementType, &Params);
  // Read after the defaults are loaded, since they may bring a code of their own. The type was
  // fixed before the load, so a code that does not belong to it falls back to the type's AxB code.
  const int16_t code = Params.variant;
  if (ElementType == kRectElbow90 && code != kElbow90 &&
      code != kElbow90Mirrored)
    Params.variant = kElbow90;
  if (ElementType == kRectElbow45 && code != kElbow45 &&
      code != kElbow45Mirrored)
    Params.variant = kElbow45;
  SetHelpTopic(ElementType == kRectElbow45 ? kRect45Topic : kRectTopic);
}

void TTurnRectDlg::InitControls() {
  // A zero code carries no angle, so it is filled from the type set in the constructor. This has
  // to precede SetTypeByAngle, which would otherwise read 0 as 90°.
  if (Params.variant == 0) Params.variant = BaseAngleCode();
  SetTypeByAngle();
  TRectDialog::InitControls();
  ShowRadiusColumn(this);
  EnableRotateAndCalc();
  if (Mode == 4) {
    pComboBoxS1->SetEnabled(false);
    pComboBoxH1->SetEnabled(false);
  }
  if (ElementType == kRectElbow45) {
    vcl::TBitmap glyph;
    if (pImageList->GetBitmap(0, &glyph)) pSpeedButton0->SetGlyph(&glyph);
    if (pImageList->GetBitmap(1, &glyph)) pSpeedButton1->SetGlyph(&glyph);
  }
  OrderEnd1Sides(&Params);
  OrderEnd2Sides(&Params);
}

bool TTurnRectDlg::ApplyMode() {
  TRectDialog::ApplyMode();
  // With the first anchor point locked the execution is locked too: the button of the execution
  // not in use is disabled, and the current one stays as it is.
  if (!pRadioButtonPoint1->Enabled())
    (Params.variant >= 180 ? pSpeedButton0 : pSpeedButton1)->SetEnabled(false);
  return true;
}

void TTurnRectDlg::DrawPreview() {
  auto elbow = RectElbow(Params.variant);
  ShowPreviewObject(elbow->BuildPreview(Params));
}

void TTurnRectDlg::ShowCalculation() {
  auto elbow = RectElbow(Params.variant);
  elbow->CalcAreaMass(&Params);
  SetGridNumber(0, AnsiString::Format("%.0f", Params.R));
  ShowMaterialAndMass(1, 2, 0);
}

void TTurnRectDlg::OnRotate(bool redraw) { TRectDialog::OnRotate(redraw); }

// For elbows the "length" of a catalogue row is its bend radius, so it lands in R and not in L.
void TTurnRectDlg::SetRowLength(double value) { Params.R = value; }

// Adds or removes 180, which keeps the angle part of the code: 1 becomes 181, and 181 becomes 1
// again.
void TTurnRectDlg::ToggleExecution() {
  Params.variant = static_cast<int16_t>(
      Params.variant < 181 ? Params.variant + 180 : Params.variant - 180);
}

void TTurnRectDlg::pSpeedButtonChange(vcl::TObject* sender) {
  int pressed = sender == pSpeedButton1 ? 1 : 0;
  int current = Params.variant > 180 ? 1 : 0;
  if (pressed == current) return;
  // The code is rebuilt from the type instead of toggled, so it is right whatever it held before.
  // In the S-offset dialog, which inherits this handler, its own selection then rewrites the code
  // as 1 or 181.
  Params.variant = static_cast<int16_t>(BaseAngleCode() + 180 * pressed);
  SelectFromCatalogue(0);
  DrawPreview();
}

// Returns true when another pass is worth making, having changed the execution or S for it.
// Suppose the record is BxA with S 500 and the table has only oblong AxB rows, none 500 wide. The
// first pass finds no widths and toggles to AxB; the second finds no heights and zeroes S; the
// third starts from the first row. While a drawn elbow is edited nothing is substituted, and the
// lists may stay empty.
bool TTurnRectDlg::RetrySelection(bool noWidths, bool noHeights, int* retried,
                                  double* S) {
  if (HostEditedMacro()) return false;
  if (noWidths) {
    if (*retried == 0) {
      *retried = 1;
    } else {
      *S = 0;
    }
    ToggleExecution();
    return true;
  }
  if (noHeights) {
    *S = 0;
    return true;
  }
  return false;
}

void TTurnRectDlg::UpdateExecutionButtons(double H, int execution,
                                          const std::vector<double>& otherH,
                                          bool seenOther) {
  pSpeedButton0->SetDown(execution == 0);
  pSpeedButton1->SetDown(execution == 1);
  OtherExecutionAvailable = 0;
  // Compared as the numbers the lists show. With H 300 and other heights 200 and 300 the flag
  // becomes 1; with H 250 it stays 0.
  for (double h : otherH)
    if (SizeNumber(h) == SizeNumber(H)) OtherExecutionAvailable = 1;
  bool enabled = pRadioButtonPoint1->Enabled();
  pSpeedButton0->SetEnabled(enabled);
  pSpeedButton1->SetEnabled(enabled);
  if (enabled) {
    // The current execution's button keeps the state set above; only the other one is narrowed
    // further by what the table offers.
    vcl::TSpeedButton* other = execution == 0 ? pSpeedButton1 : pSpeedButton0;
    other->SetEnabled(seenOther && OtherExecutionAvailable);
  }
}

void TTurnRectDlg::SelectFromCatalogue(int reason) {
  if (reason == 0) OrderSizeSides();
  std::vector<CSHturnR> rows;
  if (!ReadCatalogue(ElementType, &rows)) return;
  // The negated test also drops a row whose radius is NaN, which "r.l < 0.1" would let through.
  std::erase_if(rows, [](const CSHturnR& r) { return !(r.l >= 0.1); });

  const auto side = [](const CSHturnR& r) { return r.s; };
  const auto height = [](const CSHturnR& r) { return r.h; };
  const auto execution = [](const CSHturnR& r) {
    return CatalogueMarkNumber(r.Isp, sizeof r.Isp);
  };
  double S, H;
  GetSidesSH(&S, &H);
  int retried = 0;
  int chosen = 0;
  bool seenOther = false;
  std::vector<double> widths, heights, otherHeights;
  std::vector<CSHturnR> kept;
  // A table without a usable row has nothing to retry with.
  for (int pass = 0; pass < kMaxSelectionPasses; ++pass) {
    // Read anew in each pass, because RetrySelection may have toggled the code.
    chosen = Params.variant > 180 ? 1 : 0;
    // A new elbow takes the section and execution of the first row.
    if (S < 0.1 && !rows.empty()) {
      S = rows.front().s;
      H = rows.front().h;
      chosen = execution(rows.front());
    }
    // The lists hold the rows of the execution and the square ones, which
    // serve both; the other execution offers the heights of the square rows
    // and of its rows of width S.
    std::vector<CSHturnR> listed, other;
    for (const CSHturnR& r : rows) {
      const bool square = SameSize(r.s, r.h);
      if (square || execution(r) == chosen) listed.push_back(r);
      if (square || (execution(r) != chosen && SameSize(r.s, S)))
        other.push_back(r);
    }
    // Accumulates over the passes, while otherHeights keeps just the last pass's result.
    seenOther = seenOther || !other.empty();
    otherHeights = DistinctSizes(other, height);
    kept = RowsOfSize(listed, side, S);
    widths = DistinctSizes(listed, side);
    heights = DistinctSizes(kept, height);
    if (rows.empty() ||
        !RetrySelection(widths.empty(), heights.empty(), &retried, &S))
      break;
  }
  // Both lists take S and H by pointer, so the section below is filtered with the values as they
  // stand after these calls.
  FillSizeCombo(pComboBoxS1, widths, &S);
  FillSizeCombo(pComboBoxH1, heights, &H);
  const std::vector<CSHturnR> ofSection =
      RowsOfSize(RowsOfSize(kept, side, S), height, H);
  // When no row has this S and H the radius becomes 0, and the catalogue data already in Params
  // are left alone.
  const double radius = ofSection.empty() ? 0 : ofSection.front().l;
  if (!ofSection.empty()) {
    const CSHturnR& r = ofSection.front();
    SetCatalogueData(&Params, r.Mk, r.t, r.m, r.p);
  }
  SetSidesSH(S, H);
  // An elbow has the same section at both ends, so end 2 is copied once SetSidesSH has written end
  // 1.
  Params.end[1].A = Params.end[0].A;
  Params.end[1].B = Params.end[0].B;
  SetRowLength(radius);
  UpdateExecutionButtons(H, chosen, otherHeights, seenOther);
  // The execution may come from the first row and not from the record, so the code is written back
  // from the final choice. It must be done before ShowCalculation, which picks the elbow class by
  // this code.
  Params.variant = static_cast<int16_t>(BaseAngleCode() + chosen * 180);
  // A table without a single usable row gives no elbow to hand back.
  if (rows.empty()) pButtonOk->SetEnabled(false);
  UpdateRotateBox();
  ShowCalculation();
}

// ---------------------------------------------------------------------------
// TTurnCirDlg
// ---------------------------------------------------------------------------
TTurnCirDlg::TTurnCirDlg(vcl::TComponent* owner, int mode,
                         const ElementParams* record)
    : TCirDialog(owner, mode, record) {
  SetName("TurnCirDlg");
  SetClientWidth(422);
  SetClientHeight(296);
  pGrid->SetColCount(3);
  pGrid->SetScrollBars(vcl::ssNone);
  for (int i = 0; i < 3; ++i) pGrid->SetColWidths(i, 200);
  pCheckBoxRotor->SetCaption(FormText("Повернуть"));
  pLabelIsp = Make<vcl::TLabel>("pLabelIsp", pGroupPar, 8, 64, 120, 13);
  pLabelIsp->SetCaption(FormText("Исполнение"));
  pLabelIsp->SetEnabled(false);
  pComboBoxIsp =
      Make<vcl::TComboBox>("pComboBoxIsp", pGroupPar, 8, 80, 120, 21);
  pComboBoxIsp->SetStyle(vcl::csDropDownList);
  pComboBoxIsp->SetEnabled(false);
  pComboBoxIsp->OnChange = [](vcl::TObject*) {};
  pCheckBoxNos->SetEnabled(false);
  pCheckBoxNos->SetVisible(false);
  pCheckBoxPkr->SetEnabled(true);
  pCheckBoxPkr->SetVisible(true);
  CatalogueRadius = 0;
  SetTypeByAngle();
  // The angle code is kept across the load: the record's angle wins over a remembered one, and the
  // type derived just above stays in step with it.
  const int16_t code = Params.variant;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(ElementType, &Params);
  Params.variant = code;
  SetHelpTopic(ElementType == kRoundElbow45 ? kCir45Topic : kCirTopic);
}

void TTurnCirDlg::SetTypeByAngle() {
  ElementType = Params.variant == kElbow45 ? 14 : 7;
}

void TTurnCirDlg::InitControls() {
  TCirDialog::InitControls();
  // Unknown codes become 90° here, before the type is derived and the table of that type is read
  // by the selection.
  if (Params.variant != kElbow45 && Params.variant != kElbow90)
    Params.variant = kElbow90;
  SetTypeByAngle();
  ShowRadiusColumn(this);
  SelectFromCatalogue(0);
  pComboBoxIsp->Items()->Clear();
  pComboBoxIsp->SetEnabled(false);
  EnableRotateAndCalc();
  if (Mode == 4) pComboBoxS1->SetEnabled(false);
}

bool TTurnCirDlg::ApplyMode() {
  TCirDialog::ApplyMode();
  return true;
}

void TTurnCirDlg::DrawPreview() {
  auto elbow = CirElbow(Params.variant);
  ShowPreviewObject(elbow->BuildPreview(Params));
}

void TTurnCirDlg::ShowCalculation() {
  auto elbow = CirElbow(Params.variant);
  elbow->CalcAreaMass(&Params);
  SetGridNumber(0, AnsiString::Format("%.0f", Params.R));
  ShowMaterialAndMass(1, 2, 0);
}

void TTurnCirDlg::SelectFromCatalogue(int) {
  std::vector<CSHturnC> rows;
  if (!ReadCatalogue(ElementType, &rows)) return;
  std::erase_if(rows, [](const CSHturnC& r) { return r.dR < 0.1; });
  const auto diameter = [](const CSHturnC& r) { return r.s; };
  double D = Params.end[0].A;
  // D stops changing once it reaches 0.1, so a new elbow takes the first usable diameter and a
  // sized one keeps its own.
  for (const CSHturnC& r : rows)
    if (D < 0.1) D = r.s;
  // The last row of the diameter gives the radius and catalogue values.
  for (const CSHturnC& r : RowsOfSize(rows, diameter, D)) {
    // The table holds the centre-line radius, while R is measured to the inner side of the bend: a
    // row with dR 300 and a diameter of 200 gives R = 300 - 100 = 200.
    CatalogueRadius = r.dR;
    Params.R = r.dR - D * 0.5;
    SetCatalogueData(&Params, r.Mk, r.t2, r.m, r.p);
  }
  FillSizeCombo(pComboBoxS1, DistinctSizes(rows, diameter), &D);
  Params.end[0].A = D;
  Params.end[1].A = D;
  // A table without a single usable row gives no elbow to hand back.
  if (rows.empty()) pButtonOk->SetEnabled(false);
  ShowCalculation();
}

// ---------------------------------------------------------------------------
// Runners
// ---------------------------------------------------------------------------
bool RunTurnRectDialog(int mode, ElementParams* record, char* other) {
  // The finished dialog is held until the end of the function, because the execution flag is read
  // from it after OK.
  auto dialog = RunElementDialog<TTurnRectDlg>(mode, record);
  if (!dialog) return false;
  if (other) *other = static_cast<char>(dialog->OtherExecutionAvailable);
  if (record->bindPoint == 2 && record->rotation == 0)
    RebindElbowToFirstEnd(record);
  return true;
}

bool RunTurnCirDialog(int mode, ElementParams* record) {
  if (!RunElementDialog<TTurnCirDlg>(mode, record)) return false;
  if (record->bindPoint == 2 && record->rotation == 0)
    RebindElbowToFirstEnd(record);
  return true;
}

bool RunTurnRectParams(CElement& element, int mode) {
  // The cast rejects elements that are not elbows, but round elbows are CTurn as well, so it does
  // not check the section.
  auto* elbow = dynamic_cast<CTurn*>(&element);
  if (!elbow) return false;
  // Starts from the element's present flag, and the result is stored only after OK, so a cancel
  // leaves the element's flag alone.
  char other = elbow->OtherExecutionAvailable() ? 1 : 0;
  const bool ok = RunTurnRectDialog(mode, &elbow->Params(), &other);
  if (ok) elbow->SetOtherExecutionAvailable(other != 0);
  return ok;
}

bool RunTurnCirParams(CElement& element, int mode) {
  return RunTurnCirDialog(mode, &element.Params());
}

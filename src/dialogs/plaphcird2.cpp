/*
 * Adapts the grille dialog to ceiling diffusers by adding the face shape as a further filter on
 * the catalogue rows. Current holds the chosen row: the grid is filled from it, and StoreSelection
 * is called after it changes so that the record follows. The shape buttons hold the chosen shape
 * themselves; no field repeats it. The runners work on the dialog's copies of the diffuser and
 * chamber records and write them back only after the dialog ends with a valid result.
 */
#include "plaphcird2.h"

#include <cstring>
#include <memory>

#include "dlgkit.h"
#include "elemtypes.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "termflow.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kDiffuserTopic = 2026;
constexpr int kDiffuserCharacteristicTopic = 20261;
constexpr double kTol = 0.1;

}  // namespace

TPlaphCirDlg2::TPlaphCirDlg2(vcl::TComponent* owner, int mode,
                             const ElementParams* record)
    : TReshetkaDlg(owner, mode, record) {
  SetName("PlaphCirDlg2");
  SetHelpTopic(kDiffuserTopic);
  ElementType = kCeilingDiffuser;
  CharacteristicTopic = kDiffuserCharacteristicTopic;
  TapOffered = 0;
  HideControls({pCheckBoxCut});
  for (vcl::TRadioButton* b : {pRadioButtonPoint1, pRadioButtonPoint2}) {
    b->SetVisible(true);
    b->SetEnabled(true);
  }
  Label2->SetCaption(FormText("Количество плафонов, шт."));
  BuildShapeButtons();
}

void TPlaphCirDlg2::BuildShapeButtons() {
  pLblRec = Make<vcl::TLabel>("pLblRec", pGroupPar, 12, 188, 60, 13);
  pLblRec->SetCaption(FormText("Форма"));
  const char* hints[3] = {"Круглый", "Квaдратный", "Прямоугольный"};
  vcl::TSpeedButton** buttons[3] = {&pBtn_0, &pBtn_1, &pBtn_2};
  for (int k = 0; k < 3; ++k) {
    const std::string name = "pBtn_" + std::to_string(k);
    vcl::TSpeedButton* b = Make<vcl::TSpeedButton>(name.c_str(), pGroupPar,
                                                   110 + 30 * k, 184, 25, 25);
    // Buttons sharing a nonzero group index release each other, so pressing one is enough to
    // change the shape.
    b->SetGroupIndex(1);
    b->SetHint(FormText(hints[k]));
    // A button stays disabled until ShapeOfRow meets a row of its shape.
    b->SetEnabled(false);
    b->OnClick = [this](vcl::TObject*) { pBtn_2Click(); };
    *buttons[k] = b;
  }
}

vcl::TSpeedButton* TPlaphCirDlg2::ShapeButton(int shape) const {
  return shape == kRoundFace ? pBtn_0 : shape == kSquareFace ? pBtn_1 : pBtn_2;
}

// ---------------------------------------------------------------------------
// Slots of the grille dialog
// ---------------------------------------------------------------------------
void TPlaphCirDlg2::InitControls() {
  TReshetkaDlg::InitControls();
  // The grid's columns follow the face shape.
  ShowCalculation();
}

// Only a new element gets a default angle and binding, chosen by whether the layer shows a
// section; inDuct is cleared for an existing one too.
void TPlaphCirDlg2::ResetAngle() {
  ElementParams& P = Params;
  if (NewElement) {
    if (LayerView.section == 1) {
      P.angle = 270;
      P.placeMode = 0;
      P.binding = 0;
      P.side = 0;
    } else {
      P.angle = 0;
      P.binding = 1;
      P.side = 1;
    }
  }
  P.inDuct = 0;
}

// Turns the packed code into the text fields of a catalogue row. The unpacked set is not used, Set
// is always "2": kind 1 with placement 3 gives Potok "1", WP "3" and Set "2".
void TPlaphCirDlg2::SplitModeCode() {
  int16_t kind = 0, set = 0, placement = 0;
  UnpackGrilleModeCode(Params.variant, &kind, &set, &placement);
  std::snprintf(Current.Potok, sizeof Current.Potok, "%i", kind);
  std::snprintf(Current.WP, sizeof Current.WP, "%i", placement);
  std::snprintf(Current.Set, sizeof Current.Set, "%i", 2);
  ShapeOfRow(Current, true);
}

void TPlaphCirDlg2::SetCaptionByFlow() {
  // A layer kind other than 0 and 1 leaves the decision to the kind packed in the record's
  // variant.
  int kind = LayerView.kind;
  if (kind != 0 && kind != 1) {
    int16_t k = 0, set = 0, placement = 0;
    UnpackGrilleModeCode(Params.variant, &k, &set, &placement);
    kind = k;
  }
  SetCaption(DicText(ids::kDiffuserText) + " " +
             DicText(kind != 0 ? ids::kSupplyDiffuserText
                               : ids::kExhaustDiffuserText));
}

bool TPlaphCirDlg2::LoadCatalogue() {
  FlowKind = LayerView.kind;
  if (FlowKind == -1) {
    int16_t kind = 0, set = 0, placement = 0;
    UnpackGrilleModeCode(Params.variant, &kind, &set, &placement);
    FlowKind = kind;
  }
  if (!LoadDiffuserRows(FlowKind, &Rows)) return false;
  // Form becomes 1 after this search whether or not a row matched, so a later load does not
  // override the user's choice.
  if (Form == 0 && !Rows.empty()) {
    // An older diffuser kept its designation only: its row is the first
    // of that designation.
    ElementParams& P = Params;
    const AnsiString stored(P.mat.name);
    for (const CSHResh& row : Rows)
      if (RowText(row.Marka) == stored) {
        Current = row;
        Designation = stored;
        ChamberName = "";
        StoreSelection();
        P.mat.thickness = 1;
        // These values follow StoreSelection so that B copies the size A has after the selection
        // is stored.
        P.end[2].B = P.end[2].A;
        P.end[2].dirCode = 50;
        break;
      }
    Form = 1;
  }
  return true;
}

bool TPlaphCirDlg2::RowFitsPlacement(const CSHResh& row) {
  // The shape is tested only for rows that pass the placement test.
  return TReshetkaDlg::RowFitsPlacement(row) && RowFitsShape(row);
}

void TPlaphCirDlg2::AddPlacementItems(const CSHResh& row) {
  TReshetkaDlg::AddPlacementItems(row);
  // Enables the row's shape button without pressing it: the shape is offered, but the user's
  // choice stands.
  ShapeOfRow(row, false);
}

// Supplies a starting row only when the designation box is empty and no designation is set;
// otherwise it returns false and changes nothing.
bool TPlaphCirDlg2::TakeFirstRow() {
  if (Rows.empty() || pComboBoxObozn->Items()->Count() > 0 ||
      !Designation.IsEmpty())
    return false;
  const CSHResh& first = Rows.front();
  Designation = RowText(first.Marka);
  ChamberName = RowText(first.Cam);
  AddPlacementItems(first);
  // Pressing the first row's shape makes RowFitsShape accept that row afterwards.
  ShapeOfRow(first, true);
  Current = first;
  StoreSelection();
  return true;
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------
int16_t TPlaphCirDlg2::ShapeOfRow(const CSHResh& row, bool press) {
  const int16_t shape = DiffuserShapeOf(row);
  vcl::TSpeedButton* b = ShapeButton(shape);
  b->SetEnabled(true);
  if (!press) return shape;
  b->SetDown(true);
  if (shape == kRectFace) {
    pCheckBoxRotor->SetEnabled(true);
  } else {
    pCheckBoxRotor->SetEnabled(false);
    pCheckBoxRotor->SetChecked(false);
  }
  return shape;
}

int16_t TPlaphCirDlg2::ChosenShape() {
  // With no button down the round one is pressed, so asking for the shape can change the buttons
  // but always yields a definite answer.
  if (!pBtn_0->Down() && !pBtn_1->Down() && !pBtn_2->Down())
    pBtn_0->SetDown(true);
  if (pBtn_1->Down()) return kSquareFace;
  if (pBtn_2->Down()) return kRectFace;
  return kRoundFace;
}

bool TPlaphCirDlg2::RowFitsShape(const CSHResh& row) {
  return DiffuserShapeOf(row) == ChosenShape();
}

// Handles all three shape buttons. Clicks are ignored until the dialog is ready and its range is
// valid; leaving the rectangular shape also resets the record's rotation to 0.
void TPlaphCirDlg2::pBtn_2Click() {
  if (!Ready || !RangeOk) return;
  pComboBoxSetChange();
  if (pBtn_2->Down()) {
    pCheckBoxRotor->SetEnabled(true);
  } else {
    pCheckBoxRotor->SetEnabled(false);
    pCheckBoxRotor->SetChecked(false);
    Params.rotation = 0;
  }
}

// Serves both radio buttons: the state of the first alone decides between bind points 1 and 2.
bool TPlaphCirDlg2::OnPoint1() {
  const bool first = pRadioButtonPoint1->Checked();
  Params.bindPoint = first ? 1 : 2;
  DrawPreview();
  return first;
}

bool TPlaphCirDlg2::OnPoint2() { return OnPoint1(); }

// ---------------------------------------------------------------------------
// Grid and sketch
// ---------------------------------------------------------------------------
void TPlaphCirDlg2::ShowCalculation() {
  const CSHResh& r = Current;
  const int shape = ChosenShape();
  SetGridCaption(0, DicText(ids::kConnectionDiameterText));
  SetGridNumber(0, RoundedFlowText(r.s));
  const int face = shape == kRoundFace    ? ids::kFaceDiameterText
                   : shape == kSquareFace ? ids::kFaceSideText
                                          : ids::kLargerSideText;
  SetGridCaption(1, DicText(face));
  SetGridNumber(1, RoundedFlowText(r.s2));
  // b is the last face size column; the rest are placed relative to it. A round or square face has
  // b = 1 and 7 columns, a rectangular one b = 2 and 8, the mass always standing last at b + 5.
  const int b = shape == kRectFace ? 2 : 1;
  if (shape == kRectFace) {
    SetGridCaption(2, DicText(ids::kSmallerSideText));
    SetGridNumber(2, RoundedFlowText(r.h2));
  }
  pGrid->SetColCount(b + 6);
  SetGridCaption(b + 1, DicText(ids::kLengthText));
  SetGridNumber(b + 1, RoundedFlowText(r.dL));
  for (int i = 0; i < 4; ++i)
    SetGridCaption(b + 2 + i, DicText(ids::kDiffuserGridAreaText + i));
  const double area = r.dAr, m = r.m;
  SetGridText(b + 2, AnsiString::Format("%.3f", area));
  SetGridRange(b + 3, RoundedFlowText(r.Qmin), RoundedFlowText(r.Qmax));
  SetGridText(b + 4, MaterialName(CatalogueMarkNumber(r.IdMt, sizeof r.IdMt),
                                  SizeNumber(r.s)));
  SetGridText(b + 5, AnsiString::Format("%.2f", m));
  // A connection size under 0.1 means that no usable row is chosen.
  if (r.s < kTol) ShowEmptyPreview();
}

void TPlaphCirDlg2::DrawPreview() {
  if (pComboBoxObozn->Items()->Count() == 0) {
    ShowPreviewOnce();
    return;
  }
  ShowPreviewObject(PreviewOf<CPlaphCir>(Params));
  ShowCalculation();
}

// ---------------------------------------------------------------------------
// The runners
// ---------------------------------------------------------------------------
bool RunPlaphCirDialog(int16_t mode, ElementParams* diffuser,
                       ElementParams* chamber, uint8_t form) {
  if (!diffuser || !chamber) return false;
  auto dialog =
      std::make_unique<TPlaphCirDlg2>(vcl::Application, mode, diffuser);
  // An older diffuser is looked up by designation before the dialog is shown, so the name must be
  // in the dialog's record before LoadCatalogue. If no rows load, a message appears and both
  // records stay as they were.
  if (form == 0) {
    dialog->Form = 0;
    CopyText(dialog->Params.mat.name, diffuser->mat.name);
    if (!dialog->LoadCatalogue() || dialog->Rows.empty()) {
      ShowLibraryMessage(ids::kNoOlderDiffuserText);
      return false;
    }
  }
  if (diffuser->mounting) dialog->ChamberRecord = *chamber;
  if (!dialog->RunUntilValid()) return false;
  // The chamber is handed back only if the result has mounting 1; otherwise the caller's chamber
  // record is untouched.
  if (dialog->Params.mounting == 1) *chamber = dialog->ChamberRecord;
  // Must precede GetParams, so that the record handed out carries the final selection.
  dialog->StoreSelection();
  dialog->GetParams(diffuser);
  return true;
}

bool RunPlaphCirParams(CElement& element, int mode) {
  auto* diffuser = dynamic_cast<CPlaphCir*>(&element);
  if (!diffuser) return false;
  char before[sizeof diffuser->Params().mat.text2];
  // Saves text2 before the dialog can overwrite it, as TakeDialogResult needs the former text. The
  // last byte is zeroed so that the copy always ends.
  std::memcpy(before, diffuser->Params().mat.text2, sizeof before);
  before[sizeof before - 1] = 0;
  const int16_t bindPoint = diffuser->Params().bindPoint;
  // The chamber member's own record: what the dialog's chamber gives is
  // what the diffuser's mounting then applies.
  const bool ok =
      RunPlaphCirDialog(static_cast<int16_t>(mode), &diffuser->Params(),
                        &diffuser->Chamber().Params(), diffuser->StorageForm());
  if (!ok) return false;
  // Read before TakeDialogResult, so that the dialog's choice can be put back afterwards. A chosen
  // 2 stays 2; a 0 falls back to the point held before the dialog.
  const int16_t chosen = diffuser->Params().bindPoint;
  diffuser->TakeDialogResult(before);
  // Only a diffuser on a chamber is bound at its connection.
  if (!GrilleOnChamber(diffuser->Params()))
    diffuser->Params().bindPoint = chosen != 0 ? chosen : bindPoint;
  return true;
}

/*
 * Lets the user enter a total air flow and a number of grilles and picks the catalogue rows that
 * suit the flow of one grille. SelectFromCatalogue narrows the rows by placement, flow and
 * designation, ChooseChamberRow settles on one of them as Current, and StoreSelection copies that
 * row into Params. The tap and the chamber exclude each other, and UpdateMountOptions keeps their
 * boxes and fields in step. General record fields carry grille data: end[2].B is the total flow,
 * end[2].A the flow of one grille and mat.thickness the count. Ready stays 0 while the dialog
 * opens, which silences edit handlers and messages.
 */
#include "reshetkad.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "aerovraspr2.h"
#include "camerad.h"
#include "catalogue.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kGrilleTopic = 2055;
constexpr int kGrilleCharacteristicTopic = 2056;
// Sizes, flows and counts below this are treated as not given.
constexpr double kTol = 0.1;

// A grille that takes a row of the table when it joins an end (not in its
// dialog) takes that row's pressure as the dialog would.
void ReadGrillePressure(const CSHResh& row, ElementParams* p) {
  // Pressure, relative value and regulator travel through locals because the call takes their
  // addresses as doubles while the record keeps floats.
  double pressure = p->mat.density, relative = p->catDensity;
  int16_t regulator = p->end[2].dirCode;
  char name[sizeof row.JPG + 1] = {};
  // The stored name may fill its field without a closing zero. The buffer is one byte longer and
  // starts zeroed, so the copy is terminated either way.
  std::memcpy(name, row.JPG, strnlen(row.JPG, sizeof row.JPG));
  RunFormPaintVR2(AnsiString(p->mat.name), kGrille, false, name, row.Qmin,
                  row.Qmax, GrilleFlowOfOne(*p), row.dAr, &pressure, &relative,
                  &regulator, kGrilleCharacteristicTopic);
  p->mat.density = static_cast<float>(pressure);
  p->catDensity = static_cast<float>(relative);
  p->end[2].dirCode = regulator;
}

// Initialising this constant is what registers the reader; the comma expression merely gives it
// the value true. Removing it as unused would leave the reader unset.
[[maybe_unused]] const bool kPressureReaderSet =
    (SetGrillePressureReader(ReadGrillePressure), true);

}  // namespace

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------
TReshetkaDlg::TReshetkaDlg(vcl::TComponent* owner, int mode,
                           const ElementParams* record)
    : TBaseDlg(owner, mode, record) {
  // Comes first because CountSpin is attached to controls that BuildForm creates; before it their
  // pointers do not lead to controls.
  BuildForm();
  ElementType = kGrille;
  Current = ClearedGrilleRow();
  Nearest = ClearedGrilleRow();
  // A grille counts as new when it has no first side yet and no macro is being edited. ResetAngle
  // relies on this flag.
  NewElement = Params.end[0].A < kTol && HostEditedMacro() == 0 ? 1 : 0;
  CountSpin.Attach(pEditCount, pEditCountBak, pUpDownCount);
  CountSpin.SetLimits(false, 1, 1000, 1, 1.0f);
}

void TReshetkaDlg::BuildForm() {
  SetName("ReshetkaDlg");
  SetClientWidth(487);
  SetClientHeight(420);
  SetHelpTopic(kGrilleTopic);
  HideControls({pLabelMat, pLabelS, pComboBoxT, pComboBoxMarka,
                pRadioButtonPoint1, pRadioButtonPoint2});
  pGroupPriv->SetCaption("");
  pCheckBoxRotor->SetCaption(FormText("Повернуть"));
  pGrid->SetColCount(10);

  GroupBox2 = Make<vcl::TGroupBox>("GroupBox2", pGroupPar, 4, 8, 252, 96);
  GroupBox2->SetCaption(FormText("Параметры помещения"));
  vcl::TGroupBox* g = GroupBox2;
  BuildFlowRow(
      this, g, "pUpDownWork", 0, [this] { pEditChange(); },
      [this] { pEditWorkExit(); });
  pEditWork->SetMaxLength(8);
  Label2 = Make<vcl::TLabel>("Label2", g, 8, 46, 100, 13);
  Label2->SetCaption(FormText("Количество решеток, шт."));
  pEditCount = Make<vcl::TEdit>("pEditCount", g, 110, 42, 70, 21);
  pEditCount->SetText("0");
  pEditCount->SetMaxLength(100);
  pEditCount->OnChange = [this](vcl::TObject*) { pEditChange(); };
  pEditCount->OnEnter = [this](vcl::TObject* s) { pEditEnter(s); };
  pEditCount->OnKeyPress = [this](vcl::TObject* s, char& k) {
    pEditKeyPress(s, k);
  };
  pEditCount->OnExit = [this](vcl::TObject*) { pEditCountExit(); };
  // Lies exactly where pEditCount does and serves the spin button: a change of its text runs
  // CountSpin.Step(), while typing in pEditCount runs pEditChange.
  pEditCountBak = Make<vcl::TEdit>("pEditCountBak", g, 110, 42, 70, 21);
  pEditCountBak->SetText("1");
  pEditCountBak->OnChange = [this](vcl::TObject*) { CountSpin.Step(); };
  pUpDownCount = Make<vcl::TUpDown>("pUpDownCount", g, 180, 42, 16, 21);
  pUpDownCount->SetMax(32767);
  pUpDownCount->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int, int) {
    // Clicking the arrows need not take the focus out of the edit box, so the count is committed
    // here as if the box had been left.
    pEditCountExit();
    CountSpin.ResetStep();
  };
  Label4 = Make<vcl::TLabel>("Label4", g, 8, 72, 100, 13);
  Label4->SetCaption(FormText("Размещение"));
  pComboBoxSet = Make<vcl::TComboBox>("pComboBoxSet", g, 110, 68, 130, 21);
  pComboBoxSet->SetStyle(vcl::csDropDownList);
  pComboBoxSet->OnChange = [this](vcl::TObject*) { pComboBoxSetChange(); };

  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", pGroupPar, 4, 106, 252, 74);
  GroupBox1->SetCaption(FormText("Обозначение"));
  pComboBoxObozn =
      Make<vcl::TComboBox>("pComboBoxObozn", GroupBox1, 8, 16, 236, 21);
  pComboBoxObozn->SetStyle(vcl::csDropDownList);
  pComboBoxObozn->SetSorted(true);
  pComboBoxObozn->OnChange = [this](vcl::TObject*) { pComboBoxOboznChange(); };
  pButtonCho = Make<vcl::TButton>("pButtonCho", GroupBox1, 8, 44, 112, 23);
  pButtonCho->SetCaption(FormText("Выбрать"));
  pButtonCho->OnClick = [this](vcl::TObject*) { pButtonChoClick(); };
  pButtonHar = Make<vcl::TButton>("pButtonHar", GroupBox1, 128, 44, 116, 23);
  pButtonHar->SetCaption(FormText("Характеристики"));
  pButtonHar->OnClick = [this](vcl::TObject*) { ShowCharacteristic(true); };

  pCheckBoxCut = Make<vcl::TCheckBox>("pCheckBoxCut", this, 12, 350, 200, 17);
  pCheckBoxCut->SetCaption(FormText("Установка на врезке"));
  // Handled on mouse-up, so the many SetChecked calls in this code do not enter the handler; the
  // same goes for the chamber box.
  pCheckBoxCut->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int,
                                   int) { pCheckBoxCutMouseUp(); };
  GroupBox4 = Make<vcl::TGroupBox>("GroupBox4", this, 8, 370, 260, 46);
  pCheckBoxCam = Make<vcl::TCheckBox>("pCheckBoxCam", GroupBox4, 8, 0, 210, 17);
  pCheckBoxCam->SetCaption(FormText("Установка на расширит. камере"));
  pCheckBoxCam->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int,
                                   int) { pCheckBoxCamMouseUp(); };
  pComboBoxCam =
      Make<vcl::TComboBox>("pComboBoxCam", GroupBox4, 8, 18, 150, 21);
  pComboBoxCam->SetSorted(true);
  pComboBoxCam->SetEnabled(false);
  pComboBoxCam->OnChange = [this](vcl::TObject*) { pComboBoxCamChange(); };
  pButtonCam = Make<vcl::TButton>("pButtonCam", GroupBox4, 164, 16, 88, 23);
  pButtonCam->SetCaption(FormText("Параметры"));
  pButtonCam->SetEnabled(false);
  pButtonCam->OnClick = [this](vcl::TObject*) { pButtonCamClick(); };

  pEditH->OnChange = [this](vcl::TObject*) { ReadHeight(); };
  pEditH->OnKeyPress = [this](vcl::TObject*, char& k) {
    FilterNumberKey(7, k, true, true, pEditH->Text());
  };
}

bool TReshetkaDlg::Editing() const { return HostEditedMacro() != 0; }

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------
void TReshetkaDlg::ResetAngle() {
  if (NewElement && LayerView.section == 1) Params.angle = 0;
}

// Writes flow kind, set and placement as text into Current, the form in which catalogue rows hold
// them. Current must be cleared before this call, not after it, or the three values are lost.
void TReshetkaDlg::SplitModeCode() {
  int16_t kind = 0, set = 0, placement = 0;
  UnpackGrilleModeCode(Params.variant, &kind, &set, &placement);
  std::snprintf(Current.Potok, sizeof Current.Potok, "%i", kind);
  std::snprintf(Current.Set, sizeof Current.Set, "%i", set);
  std::snprintf(Current.WP, sizeof Current.WP, "%i", placement);
}

void TReshetkaDlg::SetCaptionByFlow() {
  // While editing, the kind comes from Current, so SplitModeCode has to run first; otherwise the
  // layer view decides. Kind 0 gives the exhaust caption, other values the supply one.
  const int kind = Editing() ? GrilleFlowKind(Current) : LayerView.kind;
  SetCaption(
      DicText(ids::kGrilleText) + " " +
      DicText(kind != 0 ? ids::kSupplyGrilleText : ids::kExhaustGrilleText));
}

void TReshetkaDlg::InitControls() {
  if (GlobalVent) GlobalVent->LoadTypeDefaults(ElementType, &Params);
  ResetAngle();
  // Until this is set back to 1, pEditChange returns at once and a failed selection shows no
  // message, so filling the boxes does not disturb the stored values.
  Ready = 0;
  ElementParams& P = Params;
  Designation = AnsiString(P.mat.name);
  ChamberName = AnsiString(P.mat.text2);
  Current = ClearedGrilleRow();
  Current.s = P.end[0].A;
  Current.h = P.end[0].B;
  Current.s2 = P.end[1].A;
  Current.h2 = P.end[1].B;
  SplitModeCode();
  TBaseDlg::InitControls();
  if (MaterialCodes.empty()) LoadAllMaterials();
  SetCaptionByFlow();
  // A tap needs a straight duct to sit on, so the stored choice is dropped when there is none.
  // This precedes the check box, which copies the field.
  if (!StraightDuctsPresent()) P.inDuct = 0;
  pCheckBoxCut->SetChecked(P.inDuct != 0);
  pCheckBoxCam->SetChecked(P.mounting != 0);
  // The selection reads both check boxes to decide about the chamber, so they must already show
  // the stored state.
  SelectFromCatalogue(0);
  UpdateGrilleFlow();
  UpdateMountOptions(0);
  // Follows the selection because the permitted rotation depends on the set of the chosen row in
  // Current.
  SyncTapControls(pCheckBoxCut->Checked());
  Ready = 1;
  if (LayerView.section == 0) pEditH->SetEnabled(true);
  for (int i = 0; i < 10; ++i)
    SetGridCaption(i, DicText(ids::kGrilleGridFirstText + i));
  SyncDirectionBox();
}

bool TReshetkaDlg::ApplyMode() {
  const bool r = TBaseDlg::ApplyMode();
  pEditWork->SetEnabled(Editable != 0);
  pEditCount->SetEnabled(Editable != 0);
  if (!Editable) pButtonCho->SetEnabled(false);
  const double s2 = Params.end[1].A, h2 = Params.end[1].B;
  // Turning means nothing when the second size is square or has no height. 300 by 300, or 300 with
  // 0, locks the box and resets the rotation to 0; 300 by 200 leaves it free. Without a second
  // width nothing is changed.
  if (pCheckBoxRotor->Enabled() && s2 > kTol &&
      (h2 < kTol || std::fabs(s2 - h2) < kTol)) {
    pCheckBoxRotor->SetEnabled(false);
    pCheckBoxRotor->SetChecked(false);
    Params.rotation = 0;
  }
  if (Editable) UpdateOkButton();
  return r;
}

// ---------------------------------------------------------------------------
// Catalogue and selection
// ---------------------------------------------------------------------------
bool TReshetkaDlg::LoadCatalogue() {
  FlowKind = LayerView.kind;
  // A layer view without a flow kind gives -1; the kind is then taken from the grille's own mode
  // code.
  if (FlowKind == -1) {
    int16_t kind = 0, set = 0, placement = 0;
    UnpackGrilleModeCode(Params.variant, &kind, &set, &placement);
    FlowKind = kind;
  }
  return LoadGrilleRows(FlowKind, &Rows);
}

int TReshetkaDlg::ChosenPlacement() const {
  // Placement is recognised by the item's text. Anything but the wall text, an empty box included,
  // counts as ceiling, 0.
  return pComboBoxSet->Text() == DicText(ids::kWallText) ? 1 : 0;
}

bool TReshetkaDlg::RowFitsPlacement(const CSHResh& row) {
  return GrilleFitsPlacement(row, ChosenPlacement());
}

void TReshetkaDlg::AddPlacementItems(const CSHResh& row) {
  // A row with placement 2 suits both and adds both items; AddAbsent keeps an item from appearing
  // twice however many rows call for it.
  const int wp = GrillePlacement(row);
  vcl::TStringList* items = pComboBoxSet->Items();
  if (wp == 0 || wp == 2) AddAbsent(items, DicText(ids::kCeilingText));
  if (wp == 1 || wp == 2) AddAbsent(items, DicText(ids::kWallText));
}

// Hook for derived dialogs. Returning true tells SelectFromCatalogue that the choice was changed
// and the rows must be filtered again; here nothing changes.
bool TReshetkaDlg::TakeFirstRow() { return false; }

// Loads the rows, gives a new grille a starting flow and a count of 1, and fills the placement
// list. It returns false without rows, and SelectFromCatalogue then stops before it touches
// Rows.front().
bool TReshetkaDlg::FillLists() {
  if (!LoadCatalogue()) return false;
  ElementParams& P = Params;
  if (!Rows.empty()) {
    // The middle of the first row's range, so that a new grille opens on a
    // row that serves it.
    if (P.end[2].B < kTol) P.end[2].B = DefaultGrilleFlow(Rows.front());
    if (P.mat.thickness < kTol) P.mat.thickness = 1;
    pEditWork->SetText(RoundedFlowText(P.end[2].B));
    pEditCount->SetText(RoundedFlowText(P.mat.thickness));
    if (P.end[2].B < 0.9 || P.mat.thickness < 0.9) {
      pButtonCho->SetEnabled(false);
      pButtonHar->SetEnabled(false);
    }
  }
  if (Rows.empty()) return false;
  pComboBoxSet->Items()->Clear();
  for (const CSHResh& row : Rows) AddPlacementItems(row);
  if (pComboBoxSet->Items()->Count() > 0) {
    // An edited grille opens on its own placement.
    int16_t kind = 0, set = 0, placement = 0;
    UnpackGrilleModeCode(P.variant, &kind, &set, &placement);
    const int at = pComboBoxSet->Items()->IndexOf(
        DicText(placement == 1 ? ids::kWallText : ids::kCeilingText));
    // A new grille, or an edited one whose placement is not offered, starts on the first item.
    pComboBoxSet->SetItemIndex(Editing() && at >= 0 ? at : 0);
  }
  return true;
}

void TReshetkaDlg::ClearSelection() {
  pComboBoxCam->Items()->Clear();
  pComboBoxObozn->Items()->Clear();
  pComboBoxObozn->SetItemIndex(-1);
  Current = ClearedGrilleRow();
  // Current has just been cleared, so this resets the grid and, because the first size is 0, also
  // empties the preview.
  ShowCalculation();
  pButtonHar->SetEnabled(false);
}

// Runs the whole choice again: lists, flow of one grille, fitting rows, designation, chamber, tap.
// The reason is ignored. It returns early, leaving the old selection, when there are no rows or no
// usable flow.
void TReshetkaDlg::SelectFromCatalogue(int) {
  ElementParams& P = Params;
  // Rows and placements are read on the first call and kept; later calls go straight to the
  // selection.
  if ((Rows.empty() || pComboBoxSet->Items()->Count() == 0) && !FillLists())
    return;
  if (WholeNumberOf(pEditWork) == 0) {
    P.end[2].B = DefaultGrilleFlow(Rows.front());
    pEditWork->SetText(RoundedFlowText(P.end[2].B));
  }
  if (WholeNumberOf(pEditCount) == 0) {
    pEditCount->SetText("1");
    P.mat.thickness = 1;
  }
  const double count = P.mat.thickness;
  // A total of 1200 with 4 grilles gives 300 for each. This covers just the missing value; after
  // an edit UpdateGrilleFlow keeps it current.
  if (P.end[2].A < kTol && count > kTol) P.end[2].A = P.end[2].B / count;
  if (P.end[2].A < kTol) return;
  ClearSelection();
  Fitting.clear();
  Named.clear();
  std::vector<CSHResh> rows;
  for (const CSHResh& row : Rows)
    if (RowFitsPlacement(row)) rows.push_back(row);
  // Goes in as the wanted designation and is handed over by address, so the value read back after
  // the selection may differ from it.
  std::string designation = Designation.c_str();
  GrilleSelection s =
      SelectGrilleRows(rows, ChosenPlacement(), P.end[2].A, &designation);
  // TakeFirstRow may alter what RowFitsPlacement accepts and the Designation itself, so both are
  // evaluated afresh. pButtonChoClick sets SecondPass to 0 to keep this step out of its own
  // selection.
  if (SecondPass && TakeFirstRow()) {
    rows.clear();
    for (const CSHResh& row : Rows)
      if (RowFitsPlacement(row)) rows.push_back(row);
    designation = Designation.c_str();
    s = SelectGrilleRows(rows, ChosenPlacement(), P.end[2].A, &designation);
  }
  Fitting = s.fitting;
  Named = s.named;
  Nearest = s.nearest;
  if (!s.designations.empty()) {
    Designation = AnsiString(designation.c_str());
    ChoiceBox<std::string>(pComboBoxObozn, [](const std::string& d) {
      return AnsiString(d.c_str());
    }).Show(s.designations, Designation);
    // Sets Current, whose sizes and set CheckTapAvailable then uses to look for a tap; the two
    // cannot change places.
    ChooseChamberRow();
    CheckTapAvailable(Ready != 0);
  } else {
    ClearSelection();
    // An edited grille still shows its old designation although the list is empty. A new one
    // forgets it, so that the next search starts without a wish.
    if (Editing())
      pComboBoxObozn->SetText(Designation);
    else
      Designation = "";
    if (Ready) HostErrorMessage(GrilleNotFoundText(s).c_str());
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(pButtonCho),
                             static_cast<vcl::TControl*>(pButtonHar),
                             static_cast<vcl::TControl*>(pCheckBoxCut),
                             static_cast<vcl::TControl*>(pCheckBoxCam),
                             static_cast<vcl::TControl*>(pComboBoxCam),
                             static_cast<vcl::TControl*>(pButtonCam)})
      c->SetEnabled(false);
    pCheckBoxCut->SetChecked(false);
    pCheckBoxCam->SetChecked(false);
    P.inDuct = 0;
  }
  // Kind 0 switches neither mounting on or off by request; it only brings boxes and fields into
  // line with the new row.
  UpdateMountOptions(0);
  UpdateOkButton();
  ShowCalculation();
}

void TReshetkaDlg::StoreSelection() {
  ElementParams& P = Params;
  TakeGrilleRow(&P, Current, ChosenPlacement());
  CopyText(P.mat.name, Designation.c_str());
  CopyText(P.mat.text2, ChamberName.c_str());
}

// Remembers the answer for each model, failures included, so a name that recurs in many rows is
// looked up in the chamber catalogue once per dialog.
bool TReshetkaDlg::ChamberExists(const AnsiString& model) {
  const std::string key = model.c_str();
  auto it = chambers_.find(key);
  if (it != chambers_.end()) return it->second;
  CCamera chamber;
  const bool found = chamber.SelectByName(key.c_str());
  chambers_[key] = found;
  return found;
}

// Fills the chamber list from the rows in Named and makes one of those rows Current. keys runs
// parallel to Named and holds the row's chamber, or "-" where it has none that exists.
void TReshetkaDlg::ChooseChamberRow() {
  ElementParams& P = Params;
  pComboBoxCam->Items()->Clear();
  std::vector<AnsiString> keys;
  for (const CSHResh& row : Named) {
    const AnsiString cam = RowText(row.Cam);
    if (GrilleHasChamber(row) && pComboBoxCam->Items()->IndexOf(cam) < 0 &&
        ChamberExists(cam)) {
      pComboBoxCam->Items()->Add(cam);
      keys.push_back(cam);
    } else {
      // A repeated chamber also lands here and keeps its key. Rows with chambers K1, K1 and none
      // give one list item, K1, and the keys K1, K1, "-".
      keys.push_back(GrilleHasChamber(row) && ChamberExists(cam) ? cam : "-");
    }
  }
  AnsiString wanted = "-";
  bool enableBox = false, enableList = false;
  if (pComboBoxCam->Items()->Count() > 0) {
    int at = pComboBoxCam->Items()->IndexOf(ChamberName);
    if (at < 0) at = 0;
    enableBox = !pCheckBoxCut->Checked();
    if (pCheckBoxCam->Checked()) {
      pComboBoxCam->SetItemIndex(at);
      ChamberName = pComboBoxCam->Items()->Strings(at);
      enableList = true;
    } else {
      // With the box unticked the first chamber is still the wanted one. Current then is a row
      // with a chamber, which UpdateMountOptions requires before it offers the box.
      ChamberName = pComboBoxCam->Items()->Strings(0);
    }
    wanted = ChamberName;
  } else {
    ChamberName = "";
    pCheckBoxCam->SetChecked(false);
    P.mounting = 0;
  }
  if (!Named.empty()) {
    size_t i = 0;
    while (i < Named.size() && keys[i] != wanted) ++i;
    // When no key matches, the first named row is taken, so Current is filled whenever Named is
    // not empty.
    if (i == Named.size()) i = 0;
    Current = Named[i];
    StoreSelection();
    pButtonHar->SetEnabled(pComboBoxObozn->Items()->Count() > 0);
    // A new grille starts with regulator 0 for each chosen row, while an edited one keeps its
    // stored setting. The call below then works out the pressure from it without asking for the
    // window.
    if (!Editing()) P.end[2].dirCode = 0;
    ShowCharacteristic(false);
  } else {
    pButtonHar->SetEnabled(false);
  }
  // While an existing grille is edited and the library does not ask for a new position, the
  // mounting may not change, so all chamber controls are disabled.
  const bool locked =
      Editing() && GlobalVent && !GlobalVent->LibConfig().askNewPosition;
  pCheckBoxCam->SetEnabled(!locked && enableBox);
  const bool list = !locked && enableList && pCheckBoxCam->Checked();
  pComboBoxCam->SetEnabled(list);
  pButtonCam->SetEnabled(list);
}

// Narrows the rows that already suit the flow to the chosen designation. Flow and placement are
// not tested again, so Fitting has to come from the latest selection.
void TReshetkaDlg::ApplyDesignation() {
  Named.clear();
  for (const CSHResh& row : Fitting)
    if (RowText(row.Marka) == Designation) Named.push_back(row);
  ChooseChamberRow();
  CheckTapAvailable(Ready != 0);
  ShowCalculation();
}

// ---------------------------------------------------------------------------
// Flow and count
// ---------------------------------------------------------------------------
void TReshetkaDlg::UpdateGrilleFlow() {
  ElementParams& P = Params;
  // Total 1200 and count 4 give 300 for one grille. If either is missing the earlier value stays,
  // which also avoids a division by zero.
  const double count = P.mat.thickness, total = P.end[2].B;
  const bool both = count > kTol && total > kTol;
  if (both) P.end[2].A = total / count;
  // During the opening just the flow is computed; the buttons are set once the lists are complete.
  if (!Ready) return;
  pButtonCho->SetEnabled(both && RangeOk);
  pButtonHar->SetEnabled(both && pComboBoxObozn->Items()->Count() > 0);
}

bool TReshetkaDlg::pEditWorkExit() {
  const double v = EnteredNumber(pEditWork);
  // A number outside 1 to 500000 is not stored: Params keeps the last accepted total and selecting
  // is blocked until a valid one is entered.
  RangeOk = CheckRange(pEditWork, 1.0, 500000.0, v);
  if (!RangeOk) {
    pButtonCho->SetEnabled(false);
    return false;
  }
  Params.end[2].B = v;
  UpdateGrilleFlow();
  return true;
}

bool TReshetkaDlg::pEditCountExit() {
  const double v = EnteredNumber(pEditCount);
  // Same procedure as for the flow, with 1 to 1000 as the range; the accepted count goes to
  // mat.thickness.
  RangeOk = CheckRange(pEditCount, 1.0, 1000.0, v);
  if (!RangeOk) {
    pButtonCho->SetEnabled(false);
    return false;
  }
  Params.mat.thickness = static_cast<float>(v);
  UpdateGrilleFlow();
  return true;
}

// Reacts to each keystroke without storing anything; the exit handlers write to Params. A
// selection that no longer serves the typed flow is dropped at once.
void TReshetkaDlg::pEditChange() {
  if (!Ready) return;
  const long flow = WholeNumberOf(pEditWork), count = WholeNumberOf(pEditCount);
  const double qmin = Current.Qmin, qmax = Current.Qmax;
  // Zero limits mean that no row is chosen, so there is nothing to drop. The count is tested
  // before the division: 1200 typed with 4 checks 300, and a count of 0 clears the selection
  // without dividing.
  if (qmin != 0 && qmax != 0 &&
      (count == 0 ||
       !GrilleFitsFlow(Current, static_cast<double>(flow) / count))) {
    ClearSelection();
    ShowEmptyPreview();
  }
  if (flow == 0 || count == 0) {
    pButtonCho->SetEnabled(false);
    pButtonHar->SetEnabled(false);
  } else {
    pButtonCho->SetEnabled(RangeOk);
  }
  UpdateOkButton();
}

// OK requires that both boxes agree with the stored values and that a designation is listed. A
// number typed but not yet committed therefore keeps the button disabled.
void TReshetkaDlg::UpdateOkButton() {
  const bool ok = BoxAgrees(WholeNumberOf(pEditWork), Params.end[2].B) &&
                  BoxAgrees(WholeNumberOf(pEditCount), Params.mat.thickness);
  pButtonOk->SetEnabled(ok && pComboBoxObozn->Items()->Count() > 0);
}

// ---------------------------------------------------------------------------
// Select, placement and designation
// ---------------------------------------------------------------------------
void TReshetkaDlg::pButtonChoClick() {
  // Held at 0 for this one selection, so an explicit search skips TakeFirstRow; later selections
  // may use it again.
  SecondPass = 0;
  SelectFromCatalogue(0);
  UpdateOkButton();
  // The rows now match the entered values, so the button rests until a box or the placement
  // changes.
  pButtonCho->SetEnabled(false);
  pButtonHar->SetEnabled(pComboBoxObozn->Items()->Count() > 0);
  DrawPreview();
  SecondPass = 1;
}

void TReshetkaDlg::pComboBoxSetChange() {
  pButtonChoClick();
  // pButtonChoClick has just disabled the button; after a change of placement it is released again
  // if the last range check passed.
  pButtonCho->SetEnabled(RangeOk);
}

void TReshetkaDlg::pComboBoxOboznChange() {
  Designation = pComboBoxObozn->Text();
  ApplyDesignation();
  DrawPreview();
}

// ---------------------------------------------------------------------------
// Tap and chamber
// ---------------------------------------------------------------------------
void TReshetkaDlg::UpdateMountOptions(int kind) {
  ElementParams& P = Params;
  if (kind == 1) {
    pCheckBoxCam->SetChecked(false);
    P.mounting = 0;
  }
  if (kind == 2) {
    pCheckBoxCut->SetChecked(false);
    P.inDuct = 0;
    SyncTapControls(false);
  }
  const bool rows = pComboBoxObozn->Items()->Count() > 0;
  const bool tap = TapOffered && rows && StraightDuctsPresent() &&
                   CatalogueFileExists(kRectTap);
  // A chamber is offered when its catalogue file is present, the chosen row names a model of at
  // least two characters, the list has items and that model exists.
  const bool chamber = rows && CatalogueFileExists(kPlenumChamber) &&
                       strnlen(Current.Cam, sizeof Current.Cam) >= 2 &&
                       pComboBoxCam->Items()->Count() > 0 &&
                       ChamberExists(RowText(Current.Cam));
  // The tap is settled before the chamber, so if both were ticked on entry the tap gives way and
  // the chamber can stay.
  if (!tap || pCheckBoxCam->Checked()) {
    pCheckBoxCut->SetChecked(false);
    P.inDuct = 0;
  }
  pCheckBoxCut->SetEnabled(tap);
  if (!chamber || pCheckBoxCut->Checked()) {
    pCheckBoxCam->SetChecked(false);
    pComboBoxCam->SetItemIndex(-1);
    P.mounting = 0;
  }
  pCheckBoxCam->SetEnabled(chamber);
  const bool locked =
      Editing() && GlobalVent && !GlobalVent->LibConfig().askNewPosition;
  if (!locked) {
    const bool list = pCheckBoxCam->Checked() && chamber;
    pComboBoxCam->SetEnabled(list);
    pButtonCam->SetEnabled(list);
    return;
  }
  // Here the mounting must not change: a box that was just enabled is cleared and disabled, and
  // both fields are set to 0 regardless of the boxes.
  for (vcl::TCheckBox* box : {pCheckBoxCut, pCheckBoxCam})
    if (box->Enabled()) {
      box->SetChecked(false);
      box->SetEnabled(false);
    }
  pComboBoxCam->SetEnabled(false);
  pButtonCam->SetEnabled(false);
  P.inDuct = 0;
  P.mounting = 0;
}

void TReshetkaDlg::CheckTapAvailable(bool show) {
  ElementParams& P = Params;
  // Without a chosen tap there is nothing to look for and the check box stays as it is.
  if (!P.inDuct) return;
  CCutRect tap;
  const int16_t found = FindGrilleTaps(&tap, Current.s, Current.h,
                                       GrilleSet(Current), P.rotation, false);
  if (show && (found == 1 || found == 2)) {
    const AnsiString text =
        DicText(ids::kNoTapForGrilleText) + " " +
        DicText(found == 1 ? ids::kRectKindText : ids::kRoundKindText) + " " +
        DicText(ids::kStraightDuctKindText) + "!";
    HostErrorMessage(text.c_str());
  }
  // Results 1 and 2 lack a tap for one kind of straight duct, rectangular or round, as the message
  // says, yet the tap stays possible. Only 0 takes the option away.
  if (found != 0) {
    pCheckBoxCut->SetEnabled(true);
  } else {
    pCheckBoxCut->SetEnabled(false);
    pCheckBoxCut->SetChecked(false);
    P.inDuct = 0;
  }
}

void TReshetkaDlg::SyncTapControls(bool tapOn) {
  ElementParams& P = Params;
  // Saved before the lines below overwrite rotation and binding, so a later call without a tap can
  // put them back. A SavedSide of -1 means that nothing has been saved.
  if (SavedSide == -1 || tapOn) {
    SavedSide = P.side;
    SavedRotation = P.rotation;
    SavedBinding = P.binding;
  }
  const int set = GrilleSet(Current);
  if (tapOn && set != -1) {
    // Set 0 or 1 dictates the rotation and locks the box. Higher sets leave the choice to the
    // user, with any nonzero rotation reduced to 1.
    if (set == 0 || set == 1) {
      P.rotation = static_cast<int16_t>(set);
      pCheckBoxRotor->SetChecked(set != 0);
      pCheckBoxRotor->SetEnabled(false);
    } else {
      pCheckBoxRotor->SetEnabled(true);
      pCheckBoxRotor->SetChecked(P.rotation != 0);
      P.rotation = P.rotation != 0 ? 1 : 0;
    }
  } else {
    // Reached without a tap, or with one while the row has no set (-1). The second case locks the
    // box at rotation 0, the first restores the saved rotation.
    pCheckBoxRotor->SetEnabled(!tapOn);
    if (tapOn) {
      P.rotation = 0;
      pCheckBoxRotor->SetChecked(false);
    } else {
      P.rotation = SavedRotation;
      pCheckBoxRotor->SetChecked(P.rotation != 0);
    }
  }
  if (tapOn) {
    // A tap requires binding 1, so that box is ticked here and locked at the end of the method.
    P.binding = 1;
    pCheckBoxNos->SetChecked(true);
    pCheckBoxTurn->SetEnabled(true);
  } else {
    P.side = SavedSide;
    P.binding = SavedBinding;
    pCheckBoxTurn->SetChecked(P.side != 0);
    pCheckBoxNos->SetChecked(P.binding != 0);
  }
  if (P.binding == 0) pCheckBoxTurn->SetEnabled(false);
  pCheckBoxNos->SetEnabled(!tapOn);
}

void TReshetkaDlg::SyncDirectionBox() {
  ElementParams& P = Params;
  // DirectionSide remembers the side while binding is off; -1 means no side has been noted, and
  // the first call takes it from the record.
  if (DirectionSide == -1) DirectionSide = P.side;
  if (P.binding != 0) {
    P.side = DirectionSide;
    pCheckBoxTurn->SetEnabled(true);
  } else {
    DirectionSide = P.side;
    pCheckBoxTurn->SetEnabled(false);
  }
  pCheckBoxTurn->SetChecked(P.side != 0);
}

void TReshetkaDlg::pCheckBoxCutMouseUp() {
  // Stored first because CheckTapAvailable returns at once when inDuct is 0. The two calls that
  // follow may untick the box, which is why its state is read anew each time.
  Params.inDuct = pCheckBoxCut->Checked() ? 1 : 0;
  UpdateMountOptions(1);
  if (pCheckBoxCut->Checked()) CheckTapAvailable(true);
  SyncTapControls(pCheckBoxCut->Checked());
  DrawPreview();
}

void TReshetkaDlg::pCheckBoxCamMouseUp() {
  pCheckBoxCut->SetChecked(false);
  Params.mounting = pCheckBoxCam->Checked() ? 1 : 0;
  UpdateMountOptions(2);
  // Runs after the mounting is settled: the tick decides which chamber is wanted, and with it
  // which row becomes Current.
  ChooseChamberRow();
  DrawPreview();
}

void TReshetkaDlg::pComboBoxCamChange() {
  const AnsiString name = pComboBoxCam->Text();
  for (const CSHResh& row : Named)
    if (RowText(row.Cam) == name) {
      Current = row;
      ChamberName = name;
      // Length, sizes and other row data differ between rows of one designation, so the record has
      // to follow the row of the new chamber.
      StoreSelection();
      break;
    }
}

void TReshetkaDlg::pButtonCamClick() {
  if (pComboBoxObozn->Items()->Count() == 0) {
    ShowLibraryMessage(ids::kNotFoundText);
    return;
  }
  ElementParams& P = Params;
  // The chamber's parameters are derived from P, so the chosen row must be in the record before
  // they are built.
  StoreSelection();
  ChamberParamsForModel(RowText(Current.Cam).c_str(), &ChamberRecord,
                        Designation.c_str(), P, LayerView.kind);
  if (!RunChamberDialog(static_cast<int16_t>(Mode), &ChamberRecord, true))
    return;
  // Reached on OK only; after a cancel the grille's rotation, side and binding stay as they were.
  FitGrilleToChamber(&P, ChamberRecord);
  pCheckBoxRotor->SetChecked(P.rotation != 0);
  pCheckBoxTurn->SetChecked(P.side != 0);
  pCheckBoxNos->SetChecked(P.binding != 0);
  // Set ahead of the call, since SyncDirectionBox with binding on would otherwise put the
  // previously remembered side back over the fitted one.
  DirectionSide = P.side;
  SyncDirectionBox();
  // The fitted view becomes the saved one, so a later SyncTapControls(false) does not undo it.
  SavedSide = P.side;
  SavedRotation = P.rotation;
  SavedBinding = P.binding;
  DrawPreview();
}

// ---------------------------------------------------------------------------
// View boxes, grid, sketch and characteristic
// ---------------------------------------------------------------------------
void TReshetkaDlg::OnRotate(bool redraw) {
  // Does not call the base: a grille knows two rotations, 0 and 1, taken straight from the box.
  Params.rotation = pCheckBoxRotor->Checked() ? 1 : 0;
  OrderEnd1Sides(&Params);
  OrderEnd2Sides(&Params);
  if (redraw) DrawPreview();
}

void TReshetkaDlg::OnChangeAxis() {
  TBaseDlg::OnChangeAxis();
  SyncDirectionBox();
  DrawPreview();
}

void TReshetkaDlg::ShowCalculation() {
  const CSHResh& r = Current;
  // Order of the first six grid columns. InitControls numbers the captions the same way, so a
  // change here needs matching captions.
  const double sizes[6] = {r.s, r.h, r.s2, r.h2, r.s1, r.h1};
  for (int i = 0; i < 6; ++i) SetGridNumber(i, RoundedFlowText(sizes[i]));
  // A first size of 0 marks a cleared row, for which no sketch can be drawn.
  if (sizes[0] < kTol) ShowEmptyPreview();
  const double area = r.dAr, m = r.m;
  SetGridText(6, AnsiString::Format("%.3f", area));
  SetGridRange(7, RoundedFlowText(r.Qmin), RoundedFlowText(r.Qmax));
  SetGridText(8, MaterialName(CatalogueMarkNumber(r.IdMt, sizeof r.IdMt),
                              SizeNumber(sizes[0])));
  SetGridText(9, AnsiString::Format("%.2f", m));
}

void TReshetkaDlg::DrawPreview() {
  if (pComboBoxObozn->Items()->Count() == 0) {
    ShowPreviewOnce();
    return;
  }
  ShowPreviewObject(PreviewOf<CReshetka>(Params));
}

// With show false it brings pressure, relative value and regulator up to date for the current row;
// the button passes true to open the characteristic. The results are written back in both cases.
void TReshetkaDlg::ShowCharacteristic(bool show) {
  ElementParams& P = Params;
  const AnsiString caption = Caption() + " " + pComboBoxObozn->Text();
  double pressure = P.mat.density, relative = P.catDensity;
  int16_t regulator = P.end[2].dirCode;
  char name[sizeof Current.JPG + 1] = {};
  std::memcpy(name, Current.JPG, strnlen(Current.JPG, sizeof Current.JPG));
  RunFormPaintVR2(caption, ElementType, show, name, Current.Qmin, Current.Qmax,
                  P.end[2].A, Current.dAr, &pressure, &relative, &regulator,
                  CharacteristicTopic);
  P.mat.density = static_cast<float>(pressure);
  P.catDensity = static_cast<float>(relative);
  P.end[2].dirCode = regulator;
}

// ---------------------------------------------------------------------------
// The runners
// ---------------------------------------------------------------------------
bool RunGrilleDialog(int16_t mode, ElementParams* grille,
                     ElementParams* chamber) {
  if (!grille || !chamber) return false;
  auto dialog = std::make_unique<TReshetkaDlg>(vcl::Application, mode, grille);
  // The chamber's record is taken over only for a grille already mounted on one; otherwise
  // pButtonCamClick builds it when needed.
  if (grille->mounting) dialog->ChamberRecord = *chamber;
  if (!dialog->RunUntilValid()) return false;
  // Both records are written after a valid OK, so a cancel leaves them untouched. The chamber is
  // returned only if the grille ended up on one.
  if (dialog->Params.mounting == 1) *chamber = dialog->ChamberRecord;
  // Must precede GetParams, which hands out Params; the final row, designation and chamber name
  // have to be in it by then.
  dialog->StoreSelection();
  dialog->GetParams(grille);
  return true;
}

bool RunReshetkaParams(CElement& element, int mode) {
  auto* grille = dynamic_cast<CReshetka*>(&element);
  if (!grille) return false;
  // The dialog overwrites the chamber name in the element's own record, so the old one is copied
  // beforehand and passed to TakeDialogResult. The last byte is zeroed in case the field is full.
  char before[sizeof grille->Params().mat.text2];
  std::memcpy(before, grille->Params().mat.text2, sizeof before);
  before[sizeof before - 1] = 0;
  const bool ok = RunGrilleDialog(static_cast<int16_t>(mode), &grille->Params(),
                                  &grille->Chamber().Params());
  if (ok) grille->TakeDialogResult(before);
  return ok;
}

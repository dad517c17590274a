/*
 * Runs the axial fan's dialog and serves as the base of the duct fan dialogs. The constructor
 * copies the record and the row into Params and Current and builds the controls; InitControls then
 * restores defaults, loads the catalogue, fills the lists and shows the height. Initialising keeps
 * the view, height and preview code idle during that time. Later edits go into Params, from which
 * the preview is drawn, and StoreResult adds the duty, design and purpose. Virtual methods let a
 * derived dialog replace the table, the design list and the meaning of the height. The caller's
 * record and row are handed over only at the end, through TakeChosenFanRow.
 */
#include "ventosd4.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "formaero2.h"
#include "formpaintdlg.h"
#include "globalvent.h"
#include "insert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "servisv.h"
#include "storedcode.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {
constexpr int kAxialFanTopic = 2059;
constexpr int kDutyMaximum = 5000000;

// The axial sizes in the common row's tail: D, then L, then B.
double RowD(const CDtaComVent& r) { return r.FanRowTail::L; }
double RowL(const CDtaComVent& r) { return r.FanRowTail::A; }

}  // namespace

AnsiString ShortestText(float value) {
  // Plain digits (never an exponent), as few as give the value back.
  char buffer[64];
  // The buffer is ample, as the largest float takes 39 digits in this form. A value of 0.1f gives
  // "0.1" and 355 gives "355", without the digits a conversion to double would bring out.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value,
                         std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  std::string text(buffer, r.ptr);
  // to_chars writes a point whatever the locale, while the form shows the VCL separator: 0.5
  // becomes "0,5" where that is a comma.
  for (char& c : text)
    if (c == '.') c = vcl::DecimalSeparator;
  return AnsiString(text);
}

TVentOsDlg4::TVentOsDlg4(vcl::TComponent* owner, const CDtaComVent& row,
                         const ElementParams& record, int mode)
    : TCommonDlg2(owner) {
  SetName("VentOsDlg4");
  SetCaption(FormText("Вентилятор oсевой"));
  SetClientWidth(486);
  SetClientHeight(432);
  SetHelpTopic(kAxialFanTopic);
  // Mode 10 is for viewing only: UpdateSelection enables OK by Editable(), so it stays off even
  // with a model selected.
  if (mode == 10) SetEditable(false);
  // The dialog edits its own copies, so the caller's record and row are untouched while it runs.
  Params = record;
  Current = row;
  // Set before any handler is attached. pEditHChange and pRadioButtonViewUPClick return while it
  // holds, so filling the controls does not write back into Params.
  Initialising = 1;

  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", this, 8, 154, 264, 96);
  GroupBox1->SetCaption(FormText("Типоразмер вентилятора"));
  pComboBoxMarka =
      Make<vcl::TComboBox>("pComboBoxMarka", GroupBox1, 8, 16, 248, 21);
  pComboBoxMarka->SetStyle(vcl::csDropDownList);
  pComboBoxMarka->SetSorted(true);
  pComboBoxMarka->OnChange = [this](vcl::TObject*) { pComboBoxMarkaChange(); };
  Label3 = Make<vcl::TLabel>("Label3", GroupBox1, 8, 46, 160, 13);
  Label3->SetCaption(FormText("Конструктивное исполнение"));
  pComboBoxIspKonstr =
      Make<vcl::TComboBox>("pComboBoxIspKonstr", GroupBox1, 176, 42, 80, 21);
  pComboBoxIspKonstr->SetStyle(vcl::csDropDownList);
  pComboBoxIspKonstr->SetSorted(true);
  pComboBoxIspKonstr->OnChange = [this](vcl::TObject*) {
    pComboBoxIspKonstrChange();
  };
  pComboBoxIspNazn->OnChange = [this](vcl::TObject*) {
    pComboBoxIspNaznChange();
  };

  pCheckBoxSetInsert =
      Make<vcl::TCheckBox>("pCheckBoxSetInsert", this, 8, 256, 260, 17);
  pCheckBoxSetInsert->SetCaption(FormText("Присоединение гибких вставок"));
  pCheckBoxSetInsert->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                         vcl::TShiftState, int,
                                         int) { pCheckBoxSetInsertMouseUp(); };

  pGroupVid2 = Make<vcl::TGroupBox>("pGroupVid2", this, 384, 240, 96, 116);
  pGroupVid2->SetCaption(FormText("Вид"));
  pRadioButtonRot0 =
      Make<vcl::TRadioButton>("pRadioButtonRot0", pGroupVid2, 8, 16, 84, 17);
  pRadioButtonRot0->SetCaption(FormText("Главный вид"));
  pRadioButtonRot1 =
      Make<vcl::TRadioButton>("pRadioButtonRot1", pGroupVid2, 8, 34, 84, 17);
  pRadioButtonRot1->SetCaption(FormText("Вид слева"));
  pRadioButtonRot2 =
      Make<vcl::TRadioButton>("pRadioButtonRot2", pGroupVid2, 8, 52, 84, 17);
  pRadioButtonRot2->SetCaption(FormText("Вид сзади"));
  pRadioButtonRot3 =
      Make<vcl::TRadioButton>("pRadioButtonRot3", pGroupVid2, 8, 70, 84, 17);
  pRadioButtonRot3->SetCaption(FormText("Вид справа"));
  pRadioButtonViewUP =
      Make<vcl::TRadioButton>("pRadioButtonViewUP", pGroupVid2, 8, 90, 84, 17);
  pRadioButtonViewUP->SetCaption(FormText("Вид сверху"));
  pRadioButtonViewUP->SetEnabled(false);
  // One handler serves all five buttons and finds the view by asking which button is checked.
  for (vcl::TRadioButton* b :
       {pRadioButtonRot0, pRadioButtonRot1, pRadioButtonRot2, pRadioButtonRot3,
        pRadioButtonViewUP})
    b->OnClick = [this](vcl::TObject*) { pRadioButtonViewUPClick(); };

  Label2 = Make<vcl::TLabel>("Label2", this, 280, 312, 130, 13);
  Label2->SetCaption(FormText("Высотная отм. в т.1(2), м"));
  pEditH1 = Make<vcl::TEdit>("pEditH1", this, 416, 308, 64, 21);
  pEditH1->SetEnabled(false);

  pEditH->SetText("");
  pEditH->OnChange = [this](vcl::TObject*) { pEditHChange(); };
  pEditH->OnExit = [this](vcl::TObject*) { pEditHExit(); };
  pEditH->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, true, true, pEditH->Text());
  };
  for (vcl::TEdit* e : {pEditWork, pEditPres})
    e->OnExit = [this](vcl::TObject* sender) { pEditWorkExit(sender); };
  pGrid->SetScrollBars(vcl::ssHorizontal);
  pButtonCalc->OnClick = [this](vcl::TObject*) { pButtonCalcClick(); };
  pButtonHar->OnClick = [this](vcl::TObject*) { pButtonHarClick(); };
}

TVentOsDlg4::~TVentOsDlg4() = default;

// ---------------------------------------------------------------------------
// Initialisation and result
// ---------------------------------------------------------------------------
void TVentOsDlg4::InitControls() {
  SyncInsertCheckBox(pCheckBoxSetInsert, false, true);
  // Remembers whether inserts are possible at all for this record, since CheckInsertFit later
  // switches the box on and off with the model. InsertsDeclined keeps the user's choice apart from
  // the box for the same reason.
  InsertAvailable = pCheckBoxSetInsert->Enabled() ? 1 : 0;
  InsertsDeclined = pCheckBoxSetInsert->Checked() ? 0 : 1;
  FloorElevation = LinkedFloorElevation(LayerView);
  // No row chosen: the design code of a cleared row is -1 (0 is a design
  // of its own).
  if (Current.kIsp < 0) {
    // Also tells the height methods that the record has no height of its own yet: the axial fan
    // starts at 0, the duct fans at the layer's floor elevation.
    DefaultsRestored = 1;
    if (GlobalVent) GlobalVent->LoadTypeDefaults(ElementType, &Params);
    // The kept design and purpose are used only together with a kept duty: both duty values and
    // the design code must exceed 0.1.
    if (Params.end[2].A > 0.1 && Params.end[2].B > 0.1 &&
        Params.mat.code > 0.1) {
      // Kept codes beyond a short read as none chosen.
      Current.kIsp =
          static_cast<float>(StoredCode(Params.mat.code + 0.5, 0, INT16_MAX));
      Current.kNazn = static_cast<float>(
          StoredCode(Params.mat.thickness + 0.5, 0, INT16_MAX));
    }
  }
  TCommonDlg::InitControls();
  InitRotationButtons(pRadioButtonRot0, pRadioButtonRot1, pRadioButtonRot2,
                      pRadioButtonRot3, pRadioButtonViewUP);
  SetGridCaptions();
  LoadCatalogue();
  FillPurposeBox();
  RefillSelection(true);
  // Comes after the selection because the axial fan's height is worked out from the sizes in
  // Current.
  ShowMountingHeight();
  // Other types return with Initialising still set. Their own InitControls has more controls to
  // fill and must then clear the flag and draw the preview, as the duct fan dialogs do.
  if (ElementType == kAxialFan || ElementType == kRoofFan) {
    Initialising = 0;
    DrawPreview();
  }
}

void TVentOsDlg4::StoreResult() {
  Params.end[2].A = ControlFinite(pEditWork);
  Params.end[2].B = ControlFinite(pEditPres);
  // The purpose is kept as its index in Purposes(), not as text; a text not in that list gives -1.
  Current.kNazn =
      static_cast<float>(Purposes()->IndexOf(pComboBoxIspNazn->Text()));
  ReadDesignCode();
  // The design and purpose come back as the type's defaults.
  Params.mat.code = static_cast<int32_t>(Current.kIsp);
  Params.mat.thickness = Current.kNazn;
}

void TVentOsDlg4::ReadDesignCode() {
  // The axial design list shows plain numbers, so its text is the code. A dialog that lists names
  // overrides this method.
  Current.kIsp = static_cast<float>(ControlWhole(pComboBoxIspKonstr));
}

bool TVentOsDlg4::OpenCatalogue(int type, int* source, int* relation) {
  return OpenAxialFanCatalogue(type, source, relation);
}

void TVentOsDlg4::LoadCatalogue() {
  // ConvertRow must come first, because the common row is built from the converted sizes.
  LoadFanRows<CDtaOsVent>([this](CDtaOsVent& row) {
    ConvertRow(&row);
    return CommonRowOf(row);
  });
}

// ---------------------------------------------------------------------------
// Views, preview, heights
// ---------------------------------------------------------------------------
void TVentOsDlg4::ShowRotationButtons(vcl::TRadioButton* view0,
                                      vcl::TRadioButton* view1,
                                      vcl::TRadioButton* view2,
                                      vcl::TRadioButton* view3) {
  Params.rotation = 1;
  const bool axis = Params.binding != 0, side = Params.side != 0;
  // Axis and side together number the view: neither is view 0, axis alone 1, side alone 2, both 3.
  // pRadioButtonViewUPClick stores the same pairs, so the two must change together.
  if (axis && side)
    view3->SetChecked(true);
  else if (axis)
    view1->SetChecked(true);
  else if (side)
    view2->SetChecked(true);
  else
    view0->SetChecked(true);
}

void TVentOsDlg4::pRadioButtonViewUPClick() {
  if (Initialising) return;
  ElementParams& p = Params;
  if (pRadioButtonViewUP->Checked()) {
    // The view from above leaves `side` as it was; only the four side views set it.
    p.binding = 0;
    p.rotation = 0;
  } else if (pRadioButtonRot0->Checked()) {
    p.binding = 0, p.rotation = 1, p.side = 0;
  } else if (pRadioButtonRot1->Checked()) {
    p.binding = 1, p.rotation = 1, p.side = 0;
  } else if (pRadioButtonRot2->Checked()) {
    p.binding = 0, p.rotation = 1, p.side = 1;
  } else if (pRadioButtonRot3->Checked()) {
    p.binding = 1, p.rotation = 1, p.side = 1;
  }
  DrawPreview();
}

void TVentOsDlg4::DrawPreview() {
  if (Initialising) return;
  // A preview needs a listed model and both duty values; otherwise the empty picture replaces the
  // last one.
  if (pComboBoxMarka->Items()->Count() > 0 && !pEditWork->Text().IsEmpty() &&
      !pEditPres->Text().IsEmpty()) {
    CVentOs fan;
    ShowPreviewGroup(fan.BuildPreview(Params));
  } else {
    ShowEmptyPreview();
  }
}

void TVentOsDlg4::ShowMountingHeight() {
  const double v = LayerView.section != 0 ? Params.y : Params.z;
  // The edit shows the height above the floor, in metres, less the fan's own offset L - D/2. With
  // the record at 3000, the floor at 0, L 600 and D 500, the offset is 350 and the edit shows
  // 2.650.
  MountingHeight = DefaultsRestored ? 0
                                    : v - FloorElevation -
                                          (RowL(Current) - RowD(Current) / 2);
  pEditH->SetText(AnsiString::Format("%.3f", MountingHeight * 0.001));
  UpdateElevation();
}

void TVentOsDlg4::UpdateElevation() {
  // The inverse of ShowMountingHeight: 350 + 0 + 2650 gives 3000 again, shown as 3.000. The
  // vertical coordinate is y in a section and z otherwise.
  const double e =
      (RowL(Current) - RowD(Current) / 2) + FloorElevation + MountingHeight;
  if (LayerView.section != 0)
    Params.y = e;
  else
    Params.z = e;
  pEditH1->SetText(AnsiString::Format("%.3f", e * 0.001));
}

// Whether the height edit of a placed horizontal rectangular duct fan is
// the axis less half the section's height.
static bool EditedOnItsSide(const ElementParams& p) {
  return p.binding == 0 && p.end[0].B > 0.1 && HostEditedMacro() != 0;
}

void TVentOsDlg4::ShowAxisElevation() {
  double v = LayerView.section != 0 ? Params.y : Params.z;
  // With the axis at 3000 and B 400 the edit shows 2.800, the lower edge of the section. The axial
  // offset L - D/2 plays no part here.
  if (EditedOnItsSide(Params)) v -= Params.end[0].B / 2;
  MountingHeight = DefaultsRestored ? LayerFloorElevation(LayerView) : v;
  pEditH->SetText(AnsiString::Format("%.3f", MountingHeight * 0.001));
}

void TVentOsDlg4::ReadAxisElevation() {
  // The edit's text is rounded to a millimetre, so reading it during setup would replace a stored
  // 2800.4 by 2800.
  if (Initialising) return;
  MountingHeight = MountingHeightMm(pEditH);
  if (LayerView.section != 0)
    Params.y = MountingHeight;
  else
    Params.z = MountingHeight;
  if (EditedOnItsSide(Params)) Params.z += Params.end[0].B / 2;
}

void TVentOsDlg4::pEditHChange() {
  if (Initialising) return;
  // The height is taken while typing only when a model is listed; leaving the edit takes it in
  // either case.
  if (pComboBoxMarka->Items()->Count() > 0) pEditHExit();
}

void TVentOsDlg4::pEditHExit() {
  if (Initialising) return;
  MountingHeight = MountingHeightMm(pEditH);
  // Virtual: the axial fan adds floor and offset to the height, while the duct fans take it as the
  // axis elevation.
  UpdateElevation();
}

void TVentOsDlg4::pEditWorkExit(vcl::TObject* sender) {
  // Both duty edits share this handler, so the sender tells which one to check. The accepted range
  // is 1 to 5000000.
  CheckIntRange(static_cast<vcl::TWinControl*>(sender), 1, kDutyMaximum);
}

// ---------------------------------------------------------------------------
// Duty, selection state, inserts
// ---------------------------------------------------------------------------
void TVentOsDlg4::CheckDutyValues() {
  pButtonCalc->SetEnabled(!pEditWork->Text().IsEmpty() &&
                          !pEditPres->Text().IsEmpty());
  // A model chosen for another duty must not stay on offer. An empty list is the state in which
  // UpdateSelection blanks the grid and disables OK.
  if (pComboBoxMarka->Items()->Count() > 0 && !DutyFits(Current)) {
    pComboBoxMarka->Items()->Clear();
    ShowEmptyPreview();
  }
  TCommonDlg2::CheckDutyValues();
}

void TVentOsDlg4::UpdateSelection() {
  if (pComboBoxMarka->Items()->Count() == 0 ||
      pComboBoxMarka->ItemIndex() < 0) {
    for (int c : {0, 3, 4, 5, 6}) pGrid->SetCells(c, 1, "-");
    for (int c : {1, 2}) pGrid->SetCells(c, 1, " - ");
    pButtonOk->SetEnabled(false);
    return;
  }
  pButtonOk->SetEnabled(Editable());
}

const CDtaComVent* TVentOsDlg4::ShownModelRow() const {
  if (ModelRows.empty()) return nullptr;
  // A negative SelectedIndex becomes a huge size_t, fails the comparison and falls back to row 0,
  // like an index past the end. The pointer returned leads into ModelRows and must not be kept
  // across a reload.
  const size_t i = static_cast<size_t>(SelectedIndex) < ModelRows.size()
                       ? static_cast<size_t>(SelectedIndex)
                       : 0;
  return &ModelRows[i];
}

void TVentOsDlg4::ShowDuctSize() {
  const CDtaComVent* r = ShownModelRow();
  SetGridValue(1, r ? ShortestText(static_cast<float>(RowD(*r))) : "0");
}

float TVentOsDlg4::GetInsertDiameter() {
  return static_cast<float>(RowD(Current));
}

bool TVentOsDlg4::CheckInsertFit() {
  if (!InsertAvailable) {
    pCheckBoxSetInsert->SetChecked(false);
    Params.mounting = 1;
    return false;
  }
  // The fit is tried on a throwaway record holding just the diameter and the fan's variant, so
  // Params is not involved in the trial.
  ElementParams probe;
  probe.end[0].A = GetInsertDiameter();
  probe.variant = FanVariantCode(Current.N_Vent);
  bool fits;
  {
    CInsertCir insert;
    fits = insert.AttachToEnd(kRectInsert, probe, false, false);
  }
  if (!fits) {
    InsertsDeclined = pCheckBoxSetInsert->Checked() ? 0 : 1;
    pCheckBoxSetInsert->SetChecked(false);
  } else {
    pCheckBoxSetInsert->SetChecked(!InsertsDeclined);
  }
  // The sense is inverted: mounting 0 means with flexible inserts, 1 without.
  Params.mounting = pCheckBoxSetInsert->Checked() ? 0 : 1;
  pCheckBoxSetInsert->SetEnabled(fits);
  return fits;
}

void TVentOsDlg4::pCheckBoxSetInsertMouseUp() {
  const bool off = !pCheckBoxSetInsert->Checked();
  Params.mounting = off ? 1 : 0;
  // Keeps the user's own decision, so that CheckInsertFit can set the box by it when a fitting
  // model is chosen.
  InsertsDeclined = off ? 1 : 0;
}

bool FindChosenAxialFanRow(TVentOsDlg4& dialog, CDtaOsVent* row) {
  if (!FindChosenFanRow(dialog, row)) return false;
  // The row found comes in the table's form and needs the same conversion LoadCatalogue applies,
  // or its sizes would differ from those shown in the dialog.
  dialog.ConvertRow(row);
  return true;
}

bool RunAxialFanDialog(int mode, ElementParams* record, CDtaOsVent* row) {
  if (!record || !row) return false;
  auto dialog = MakeDutyDialog<TVentOsDlg4>(vcl::Application, CommonRowOf(*row),
                                            *record, mode);
  // The constructor does not set the type, yet InitControls needs it to load the defaults and to
  // decide whether to draw the first preview.
  dialog->ElementType = kAxialFan;
  if (!dialog->RunUntilValid()) return false;
  return TakeChosenFanRow(*dialog, record, row, FindChosenAxialFanRow);
}

bool RunAxialFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentOs*>(&element);
  if (!fan || !RunAxialFanDialog(mode, &fan->Params(), &fan->Row()))
    return false;
  // The row has been replaced by the chosen one at this point, so the element's parameters are
  // brought into line with it; after a cancel this is not reached.
  ApplyAxialFanRow(&fan->Params(), fan->Row());
  return true;
}

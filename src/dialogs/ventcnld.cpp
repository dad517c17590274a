#include "ventcnld.h"

#include <cmath>
#include <cstring>

#include "dlgkit.h"
#include "elemtypes.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRectTopic = 2063;
constexpr int kRoundTopic = 2065;

AnsiString Field(const char* text, size_t size) {
  return AnsiString(text, static_cast<int>(strnlen(text, size)));
}

// The view buttons give way to check boxes: hidden and disabled.
void HideViews(TVentOsDlg4& d) {
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           d.pRadioButtonRot0, d.pRadioButtonRot1, d.pRadioButtonRot2,
           d.pRadioButtonRot3, d.pRadioButtonViewUP}) {
    c->SetEnabled(false);
    c->Hide();
  }
}

// What both duct fan forms hide of the axial fan's.
void HideAxialControls(TVentOsDlg4& d) {
  d.Label2->Hide();
  d.pEditH1->Hide();
  d.pCheckBoxSetInsert->SetEnabled(false);
  d.pCheckBoxSetInsert->Hide();
}

vcl::TCheckBox* Box(vcl::TForm& form, const char* name,
                    vcl::TWinControl* parent, int top, const char* caption) {
  vcl::TCheckBox* b = form.Make<vcl::TCheckBox>(name, parent, 8, top, 150, 17);
  b->SetCaption(FormText(caption));
  return b;
}

// The preview of a duct fan: the model's full row found again when the
// model changed, then the sketch (or the empty preview).
template <class Dlg, class Fan, class Find, class Sketch>
void DrawDuctFanPreview(Dlg& d, Find find, Sketch sketch) {
  if (d.Initialising) return;
  if (d.pComboBoxMarka->Items()->Count() > 0 &&
      !d.pEditWork->Text().IsEmpty() && !d.pEditPres->Text().IsEmpty()) {
    const AnsiString model = d.pComboBoxMarka->Text();
    if (model != d.Text) find(d, &d.Full);
    d.Text = model;
    if (model.IsEmpty()) return;
    Fan fan;
    const HostRef group = sketch(&fan, d.Params, d.Full);
    if (group)
      d.ShowPreviewGroup(group);
    else
      d.ShowEmptyPreview();
    return;
  }
  d.ShowEmptyPreview();
}

// The runners' common tail: the row found again, the record taken back.
template <class Dlg, class Row, class Find>
bool FinishDuctFanDialog(Dlg& dialog, ElementParams* record, Row* row,
                         Find find) {
  if (!dialog.RunUntilValid()) return false;
  dialog.UpdateElevation();
  Row found;
  // A model that is no longer in the table changes neither the record nor
  // the row.
  if (!find(dialog, &found)) {
    ShowLibraryMessage(ids::kNotFoundText);
    return false;
  }
  *row = found;
  *record = dialog.Params;
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// TVentCnlDlg
// ---------------------------------------------------------------------------
TVentCnlDlg::TVentCnlDlg(vcl::TComponent* owner, const CDtaComVent& row,
                         const ElementParams& record, int mode)
    : TVentOsDlg4(owner, row, record, mode) {
  SetName("VentCnlDlg");
  SetCaption(FormText("Вентилятор канальный прямоугольного сечения"));
  SetClientHeight(371);
  SetHelpTopic(kRectTopic);
  ElementType = kRectDuctFan;
  HideViews(*this);
  HideAxialControls(*this);
  Label3->Hide();
  pComboBoxIspKonstr->SetEnabled(false);
  pComboBoxIspKonstr->Hide();
  pGroupVid2->SetHeight(73);
  pGroupPriv2->SetHeight(73);
  pCheckBoxRotor = Box(*this, "pCheckBoxRotor", pGroupVid2, 16, "Повернуть");
  pCheckBoxTurn =
      Box(*this, "pCheckBoxTurn", pGroupVid2, 34, "Сменить направление");
  pCheckBoxNos = Box(*this, "pCheckBoxNos", pGroupVid2, 52, "Сменить  ось");
  pCheckBoxCut =
      Box(*this, "pCheckBoxCut", this, 8, "Вставка с разрывом воздуховода");
  pCheckBoxCut->SetTop(256);
  pCheckBoxCut->SetWidth(260);
  auto up = [](auto f) {
    return [f](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
      f();
    };
  };
  pCheckBoxRotor->OnMouseUp = up([this] { pCheckBoxMouseUp(); });
  pCheckBoxTurn->OnMouseUp = up([this] { pCheckBoxMouseUp(); });
  pCheckBoxNos->OnMouseUp = up([this] { pCheckBoxNosMouseUp(); });
  pCheckBoxCut->OnMouseUp = up([this] { pCheckBoxCutMouseUp(); });
}

void TVentCnlDlg::InitControls() {
  TVentOsDlg4::InitControls();
  SyncTurnControls(true, pCheckBoxRotor, pCheckBoxTurn, pCheckBoxNos,
                   pCheckBoxCut, pEditH);
  SyncAxisControls(true, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
  SyncInDuctControls(true, pCheckBoxCut, pEditH);
  Initialising = 0;
  DrawPreview();
}

void TVentCnlDlg::DrawPreview() {
  DrawDuctFanPreview<TVentCnlDlg, CVentCnl>(
      *this,
      [](TVentCnlDlg& d, CDtaComVent* row) {
        return FindChosenRectDuctFanRow(d, row);
      },
      DrawRectDuctFanSketch);
}

void TVentCnlDlg::InitRotationButtons(vcl::TRadioButton* view0,
                                      vcl::TRadioButton* view1,
                                      vcl::TRadioButton* view2,
                                      vcl::TRadioButton* view3,
                                      vcl::TRadioButton* fromAbove) {
  for (vcl::TRadioButton* b : {fromAbove, view0, view1, view2, view3})
    b->SetEnabled(false);
}

bool TVentCnlDlg::OpenCatalogue(int type, int* source, int* relation) {
  return OpenRectDuctFanCatalogue(type, source, relation);
}

void TVentCnlDlg::LoadCatalogue() {
  int source = 0, relation = 0;
  if (!OpenCatalogue(ElementType, &source, &relation)) return;
  AllRows.clear();
  CDtaComVent row;
  while (ReadCatalogueRow(source, relation, &row)) {
    if (CatalogueRowFinite(row)) AllRows.push_back(row);
    row = CDtaComVent();
  }
  CloseCatalogue(source, relation);
}

void TVentCnlDlg::ShowDuctSize() {
  if (ModelRows.empty()) {
    SetGridValue(1, "0");
    return;
  }
  const size_t i = static_cast<size_t>(SelectedIndex) < ModelRows.size()
                       ? static_cast<size_t>(SelectedIndex)
                       : 0;
  const CDtaComVent& r = ModelRows[i];
  SetGridRangeText(1, ShortestText(r.A), FormText("х").c_str(),
                   ShortestText(r.B));
}

void TVentCnlDlg::pCheckBoxMouseUp() {
  SyncTurnControls(false, pCheckBoxRotor, pCheckBoxTurn, pCheckBoxNos,
                   pCheckBoxCut, pEditH);
  DrawPreview();
}

void TVentCnlDlg::pCheckBoxNosMouseUp() {
  SyncAxisControls(false, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
  DrawPreview();
}

void TVentCnlDlg::pCheckBoxCutMouseUp() {
  SyncInDuctControls(false, pCheckBoxCut, pEditH);
}

bool FindChosenRectDuctFanRow(TVentCnlDlg& dialog, CDtaComVent* out) {
  int source = 0, relation = 0;
  if (!dialog.OpenCatalogue(dialog.ElementType, &source, &relation))
    return false;
  const CDtaComVent& c = dialog.Current;
  bool found = false;
  CDtaComVent row;
  while (ReadCatalogueRow(source, relation, &row)) {
    if (Field(row.MK_VENT, sizeof row.MK_VENT) ==
            Field(c.MK_VENT, sizeof c.MK_VENT) &&
        Field(row.MK_Motor, sizeof row.MK_Motor) ==
            Field(c.MK_Motor, sizeof c.MK_Motor) &&
        CatalogueRowFinite(row)) {
      *out = row;
      dialog.Params.p = row.price;
      found = true;
      break;
    }
    row = CDtaComVent();
  }
  CloseCatalogue(source, relation);
  return found;
}

bool RunRectDuctFanDialog(int mode, ElementParams* record, CDtaComVent* row) {
  if (!record || !row) return false;
  auto dialog =
      MakeDutyDialog<TVentCnlDlg>(vcl::Application, *row, *record, mode);
  dialog->ElementType = kRectDuctFan;
  return FinishDuctFanDialog(*dialog, record, row,
                             [](TVentCnlDlg& d, CDtaComVent* r) {
                               return FindChosenRectDuctFanRow(d, r);
                             });
}

bool RunRectDuctFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentCnl*>(&element);
  if (!fan || !RunRectDuctFanDialog(mode, &fan->Params(), &fan->Row()))
    return false;
  ApplyRectDuctFanRow(&fan->Params(), fan->Row());
  fan->InitSectionAngle();
  fan->ClearSavedElevation();
  return true;
}

// ---------------------------------------------------------------------------
// TVentCnlDlg2
// ---------------------------------------------------------------------------
TVentCnlDlg2::TVentCnlDlg2(vcl::TComponent* owner, const CDtaComVent& row,
                           const ElementParams& record, int mode)
    : TVentOsDlg4(owner, row, record, mode) {
  SetName("VentCnlDlg2");
  SetCaption(FormText("Вентилятор канальный круглого сечения"));
  SetClientHeight(406);
  SetHelpTopic(kRoundTopic);
  ElementType = kRoundDuctFan;
  HideViews(*this);
  HideAxialControls(*this);
  Label3->SetCaption(FormText("Поверхность установки"));
  pComboBoxIspKonstr->SetWidth(108);
  pGroupVid2->SetHeight(70);
  pGroupPriv2->SetHeight(70);
  pRadioButtonPoint3 =
      Make<vcl::TRadioButton>("pRadioButtonPoint3", pGroupPriv2, 8, 50, 80, 17);
  pRadioButtonPoint3->SetCaption(FormText("Точка 3"));
  pRadioButtonPoint3->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                         vcl::TShiftState, int,
                                         int) { SyncPointControls(false); };
  pCheckBoxTurn =
      Box(*this, "pCheckBoxTurn", pGroupVid2, 16, "Сменить направление");
  pCheckBoxNos = Box(*this, "pCheckBoxNos", pGroupVid2, 34, "Сменить  ось");
  pCheckBoxCut =
      Box(*this, "pCheckBoxCut", this, 8, "Вставка с разрывом воздуховода");
  pCheckBoxCut->SetTop(256);
  pCheckBoxCut->SetWidth(260);
  auto up = [](auto f) {
    return [f](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
      f();
    };
  };
  pCheckBoxTurn->OnMouseUp = up([this] { pCheckBoxMouseUp(); });
  pCheckBoxNos->OnMouseUp = up([this] { pCheckBoxNosMouseUp(); });
  pCheckBoxCut->OnMouseUp = up([this] { pCheckBoxCutMouseUp(); });
}

void TVentCnlDlg2::InitControls() {
  TVentOsDlg4::InitControls();
  SyncSideControls(true, pCheckBoxTurn, pCheckBoxNos, pCheckBoxCut, pEditH);
  // Read back from the box: a fan at 45 degrees opens with a vertical axis.
  SyncAxisControls(false, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
  SyncInDuctControls(true, pCheckBoxCut, pEditH);
  Initialising = 0;
  DrawPreview();
}

void TVentCnlDlg2::DrawPreview() {
  DrawDuctFanPreview<TVentCnlDlg2, CVentCnl2>(
      *this,
      [](TVentCnlDlg2& d, CDtaCnlVent* row) {
        return FindChosenRoundDuctFanRow(d, row);
      },
      DrawRoundDuctFanSketch);
  if (!Initialising && pComboBoxMarka->Items()->Count() == 0) Repaint();
}

void TVentCnlDlg2::InitRotationButtons(vcl::TRadioButton* view0,
                                       vcl::TRadioButton* view1,
                                       vcl::TRadioButton* view2,
                                       vcl::TRadioButton* view3,
                                       vcl::TRadioButton* fromAbove) {
  for (vcl::TRadioButton* b : {fromAbove, view0, view1, view2, view3})
    b->SetEnabled(false);
}

void TVentCnlDlg2::SyncPointControls(bool toControls) {
  // Point 3 does not block the in-duct option of a round fan.
  if (!pRadioButtonPoint3) {
    TCommonDlg::SyncPointControls(toControls);
    return;
  }
  SyncThreePointControls(toControls, pRadioButtonPoint3, pCheckBoxCut, false,
                         pEditH, false);
}

void TVentCnlDlg2::ReadDesignCode() {
  Current.kIsp =
      pComboBoxIspKonstr->Text() == DicText(ids::kDuctSurfaceText) ? 0 : 1;
}

bool TVentCnlDlg2::SelectDesignItem() {
  const AnsiString wanted = DicText(
      Current.kIsp >= 0.1f ? ids::kWallSurfaceText : ids::kDuctSurfaceText);
  const int i = pComboBoxIspKonstr->Items()->IndexOf(wanted);
  if (i >= 0) {
    pComboBoxIspKonstr->SetItemIndex(i);
    return false;
  }
  if (pComboBoxIspKonstr->Items()->Count() == 0) return false;
  pComboBoxIspKonstr->SetItemIndex(0);
  ReadDesignCode();
  FilterByDuty(true);
  return true;
}

void TVentCnlDlg2::AddDesignItem(float code) {
  AddComboItemStr(
      pComboBoxIspKonstr,
      DicText(code >= 0.1f ? ids::kWallSurfaceText : ids::kDuctSurfaceText));
}

void TVentCnlDlg2::LoadCatalogue() {
  int source = 0, relation = 0;
  if (!OpenRoundDuctFanCatalogue(ElementType, &source, &relation)) return;
  AllRows.clear();
  CDtaCnlVent row;
  while (ReadCatalogueRow(source, relation, &row)) {
    if (CatalogueRowFinite(row)) {
      CDtaComVent common;
      ConvertRoundDuctFanRow(&common, row);
      AllRows.push_back(common);
    }
    row = CDtaCnlVent();
  }
  CloseCatalogue(source, relation);
}

void TVentCnlDlg2::pCheckBoxMouseUp() { SyncSideBox(false, pCheckBoxTurn); }

void TVentCnlDlg2::pCheckBoxNosMouseUp() {
  SyncAxisControls(false, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
  DrawPreview();
}

void TVentCnlDlg2::pCheckBoxCutMouseUp() {
  SyncInDuctControls(false, pCheckBoxCut, pEditH);
}

bool FindChosenRoundDuctFanRow(TVentCnlDlg2& dialog, CDtaCnlVent* out) {
  int source = 0, relation = 0;
  if (!OpenRoundDuctFanCatalogue(dialog.ElementType, &source, &relation))
    return false;
  const CDtaComVent& c = dialog.Current;
  bool found = false;
  CDtaCnlVent row;
  while (ReadCatalogueRow(source, relation, &row)) {
    if (Field(row.MK_VENT, sizeof row.MK_VENT) ==
            Field(c.MK_VENT, sizeof c.MK_VENT) &&
        Field(row.MK_Motor, sizeof row.MK_Motor) ==
            Field(c.MK_Motor, sizeof c.MK_Motor) &&
        CatalogueRowFinite(row)) {
      *out = row;
      dialog.Params.p = row.price;
      found = true;
      break;
    }
    row = CDtaCnlVent();
  }
  CloseCatalogue(source, relation);
  return found;
}

bool RunRoundDuctFanDialog(int type, int mode, ElementParams* record,
                           CDtaCnlVent* row) {
  if (!record || !row) return false;
  CDtaComVent common;
  ConvertRoundDuctFanRow(&common, *row);
  auto dialog =
      MakeDutyDialog<TVentCnlDlg2>(vcl::Application, common, *record, mode);
  dialog->ElementType = type;
  return FinishDuctFanDialog(*dialog, record, row,
                             [](TVentCnlDlg2& d, CDtaCnlVent* r) {
                               return FindChosenRoundDuctFanRow(d, r);
                             });
}

bool RunRoundDuctFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentCnl2*>(&element);
  if (!fan || !RunRoundDuctFanDialog(static_cast<int>(element.Type()), mode,
                                     &fan->Params(), &fan->Row()))
    return false;
  ApplyRoundDuctFanRow(&fan->Params(), fan->Row());
  fan->InitSectionAngle();
  fan->ClearSavedElevation();
  return true;
}

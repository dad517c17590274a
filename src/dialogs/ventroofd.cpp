#include "ventroofd.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dlgkit.h"
#include "elemtypes.h"
#include "layerattr.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRoofTopic = 2061;

AnsiString Field(const char* text, size_t size) {
  return AnsiString(text, static_cast<int>(strnlen(text, size)));
}
// The inlet diameter in the common row's tail: D1, D2, then d.
double RowInlet(const CDtaComVent& r) { return r.FanRowTail::B; }
}  // namespace

TVentRoofDlg::TVentRoofDlg(vcl::TComponent* owner, const CDtaComVent& row,
                           const ElementParams& record, int mode)
    : TVentOsDlg4(owner, row, record, mode) {
  SetName("VentRoofDlg");
  SetCaption(FormText("Вентилятор крышный"));
  SetHelpTopic(kRoofTopic);
  ElementType = kRoofFan;
  Label3->SetCaption(FormText("Выброс воздуха"));
  pComboBoxIspKonstr->SetWidth(107);
  pRadioButtonRot0->SetCaption(FormText("Вид сбоку"));
  for (vcl::TRadioButton* b :
       {pRadioButtonRot1, pRadioButtonRot2, pRadioButtonRot3})
    b->Hide();
  pRadioButtonViewUP->SetTop(34);
  pGroupVid2->SetHeight(56);
  pGroupPriv2->SetWidth(103);
  pGroupPriv2->SetHeight(56);
  pRadioButtonPoint2->SetTop(34);
  pCheckBoxSetInsert->SetCaption(FormText("Присоединение гибкой вставки"));
  Label2->SetEnabled(false);
  Label2->Hide();
  pEditH1->Hide();
  pEditH->SetWidth(63);
  pEditH->OnChange = [this](vcl::TObject*) { pEditHChange(); };
  pEditH->OnExit = [this](vcl::TObject*) { pEditHExit(); };
  for (vcl::TGroupBox* g : {pGroupPriv2, pGroupVid2})
    if (g->Height() > 70) g->SetHeight(70);
}

void TVentRoofDlg::DrawPreview() {
  if (Initialising) return;
  if (pComboBoxMarka->Items()->Count() > 0 && !pEditWork->Text().IsEmpty() &&
      !pEditPres->Text().IsEmpty()) {
    const AnsiString model = pComboBoxMarka->Text();
    if (model != Text) FindChosenRoofFanRow(*this, &Full);
    Text = model;
    if (model.IsEmpty()) return;
    CVentRoof fan;
    const HostRef group = fan.DrawSketch(Params.bindPoint, Full);
    if (group)
      ShowPreviewGroup(group);
    else
      ShowEmptyPreview();
    return;
  }
  ShowEmptyPreview();
}

float TVentRoofDlg::GetInsertDiameter() {
  return static_cast<float>(RowInlet(Current));
}

void TVentRoofDlg::ReadDesignCode() {
  const AnsiString text = pComboBoxIspKonstr->Text();
  if (text == DicText(ids::kSideDischargeText)) Current.kIsp = 0;
  if (text == DicText(ids::kTopDischargeText)) Current.kIsp = 1;
}

bool TVentRoofDlg::SelectDesignItem() {
  // A code of exactly 0.9 names neither discharge.
  const float code = Current.kIsp;
  int i = -1;
  if (code < 0.9f)
    i = pComboBoxIspKonstr->Items()->IndexOf(DicText(ids::kSideDischargeText));
  else if (code > 0.9f)
    i = pComboBoxIspKonstr->Items()->IndexOf(DicText(ids::kTopDischargeText));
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

void TVentRoofDlg::AddDesignItem(float code) {
  if (code < 0.9f)
    AddComboItemStr(pComboBoxIspKonstr, DicText(ids::kSideDischargeText));
  else if (code > 0.9f)
    AddComboItemStr(pComboBoxIspKonstr, DicText(ids::kTopDischargeText));
}

bool TVentRoofDlg::OpenCatalogue(int type, int* source, int* relation) {
  return OpenRoofFanCatalogue(type, source, relation);
}

void TVentRoofDlg::LoadCatalogue() {
  int source = 0, relation = 0;
  if (!OpenCatalogue(ElementType, &source, &relation)) return;
  AllRows.clear();
  CDtaRoofVent row;
  while (ReadCatalogueRow(source, relation, &row)) {
    if (CatalogueRowFinite(row)) {
      ExchangeRoofFanCodes(&row);
      AllRows.push_back(CommonRowOf(row));
    }
    row = CDtaRoofVent();
  }
  CloseCatalogue(source, relation);
}

void TVentRoofDlg::ShowDuctSize() {
  if (ModelRows.empty()) {
    SetGridValue(1, "0");
    return;
  }
  const size_t i = static_cast<size_t>(SelectedIndex) < ModelRows.size()
                       ? static_cast<size_t>(SelectedIndex)
                       : 0;
  SetGridValue(1, ShortestText(static_cast<float>(RowInlet(ModelRows[i]))));
}

void TVentRoofDlg::ShowMountingHeight() {
  const double v = DefaultsRestored         ? FloorElevation
                   : LayerView.section != 0 ? Params.y
                                            : Params.z;
  MountingHeight = v;
  pEditH->SetText(AnsiString::Format("%.3f", v * 0.001));
}

void TVentRoofDlg::pEditHChange() { pEditHExit(); }

void TVentRoofDlg::pEditHExit() {
  if (Initialising) return;
  const double h = std::atof(pEditH->Text().c_str());
  const double e = std::isfinite(h) && std::fabs(h) < 1e6 ? h * 1000 : 0;
  if (LayerView.section != 0)
    Params.y = e;
  else
    Params.z = e;
}

bool FindChosenRoofFanRow(TVentRoofDlg& dialog, CDtaRoofVent* out) {
  int source = 0, relation = 0;
  if (!dialog.OpenCatalogue(dialog.ElementType, &source, &relation))
    return false;
  const CDtaComVent& c = dialog.Current;
  bool found = false;
  CDtaRoofVent row;
  while (ReadCatalogueRow(source, relation, &row)) {
    if (Field(row.MK_VENT, sizeof row.MK_VENT) ==
            Field(c.MK_VENT, sizeof c.MK_VENT) &&
        Field(row.MK_Motor, sizeof row.MK_Motor) ==
            Field(c.MK_Motor, sizeof c.MK_Motor) &&
        CatalogueRowFinite(row)) {
      ExchangeRoofFanCodes(&row);
      *out = row;
      dialog.Params.p = row.price;
      found = true;
      break;
    }
    row = CDtaRoofVent();
  }
  CloseCatalogue(source, relation);
  return found;
}

bool RunRoofFanDialog(int mode, ElementParams* record, CDtaRoofVent* row) {
  if (!record || !row) return false;
  auto dialog = MakeDutyDialog<TVentRoofDlg>(vcl::Application,
                                             CommonRowOf(*row), *record, mode);
  dialog->ElementType = kRoofFan;
  if (!dialog->RunUntilValid()) return false;
  CDtaRoofVent found;
  // A model that is no longer in the table changes neither the record nor
  // the row.
  if (!FindChosenRoofFanRow(*dialog, &found)) {
    ShowLibraryMessage(ids::kNotFoundText);
    return false;
  }
  *row = found;
  *record = dialog->Params;
  return true;
}

bool RunRoofFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentRoof*>(&element);
  if (!fan) return false;
  const bool ok = RunRoofFanDialog(mode, &fan->Params(), &fan->Row());
  if (ok) ApplyRoofFanRow(&fan->Params(), fan->Row(), fan->ForcesBinding());
  fan->TakeLayerBinding();
  return ok;
}

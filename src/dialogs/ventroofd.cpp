/*
 * Adapts the TVentOsDlg4 dialog to roof fans: the constructor relabels, resizes and hides
 * inherited controls, and the overrides supply the catalogue, the two discharge designs, the inlet
 * diameter and the mounting height. Catalogue rows pass through ExchangeRoofFanCodes before they
 * become common rows, and the chosen roof row gets the same exchange when it is looked up again.
 * RunRoofFanParams opens the dialog on a fan's own parameters and row, then applies the chosen row
 * to that fan.
 */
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
  // The preview needs the whole roof fan row, so the first callback looks it up from the dialog's
  // choice and the second draws with it.
  DrawFanRowPreview<CVentRoof>(
      &Full, [this](CDtaRoofVent* row) { FindChosenRoofFanRow(*this, row); },
      [this](CVentRoof* fan, const CDtaRoofVent& row) {
        return fan->DrawSketch(Params.bindPoint, row);
      });
}

float TVentRoofDlg::GetInsertDiameter() {
  return static_cast<float>(RowInlet(Current));
}

void TVentRoofDlg::ReadDesignCode() {
  // Text that matches neither discharge leaves kIsp as it was.
  const AnsiString text = pComboBoxIspKonstr->Text();
  if (text == DicText(ids::kSideDischargeText)) Current.kIsp = 0;
  if (text == DicText(ids::kTopDischargeText)) Current.kIsp = 1;
}

bool TVentRoofDlg::SelectDesignItem() {
  // A code of exactly 0.9 names neither discharge.
  const float code = Current.kIsp;
  int i = -1;
  // Code 0 selects the side discharge and code 1 the top one, matching what ReadDesignCode stores.
  if (code < 0.9f)
    i = pComboBoxIspKonstr->Items()->IndexOf(DicText(ids::kSideDischargeText));
  else if (code > 0.9f)
    i = pComboBoxIspKonstr->Items()->IndexOf(DicText(ids::kTopDischargeText));
  return SelectDesignIndex(i);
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
  LoadFanRows<CDtaRoofVent>([](CDtaRoofVent& row) {
    // The exchange must come before CommonRowOf, so that the common row carries the exchanged
    // codes.
    ExchangeRoofFanCodes(&row);
    return CommonRowOf(row);
  });
}

void TVentRoofDlg::ShowDuctSize() {
  const CDtaComVent* r = ShownModelRow();
  SetGridValue(1, r ? ShortestText(static_cast<float>(RowInlet(*r))) : "0");
}

void TVentRoofDlg::ShowMountingHeight() {
  // Restored defaults take the floor elevation; otherwise the height is y in a section view and z
  // in other views.
  const double v = DefaultsRestored         ? FloorElevation
                   : LayerView.section != 0 ? Params.y
                                            : Params.z;
  MountingHeight = v;
  // The edit shows thousandths of the stored value: 2500 appears as 2.500.
  pEditH->SetText(AnsiString::Format("%.3f", v * 0.001));
}

// Params follows the text on each change, without waiting for the edit to lose focus.
void TVentRoofDlg::pEditHChange() { pEditHExit(); }

void TVentRoofDlg::pEditHExit() {
  // Text set while the dialog is initialising must not overwrite the element's position.
  if (Initialising) return;
  const double e = MountingHeightMm(pEditH);
  if (LayerView.section != 0)
    Params.y = e;
  else
    Params.z = e;
}

bool FindChosenRoofFanRow(TVentRoofDlg& dialog, CDtaRoofVent* row) {
  // A failed lookup returns before the exchange, so only a found row has its codes exchanged.
  if (!FindChosenFanRow(dialog, row)) return false;
  ExchangeRoofFanCodes(row);
  return true;
}

bool RunRoofFanDialog(int mode, ElementParams* record, CDtaRoofVent* row) {
  if (!record || !row) return false;
  auto dialog = MakeDutyDialog<TVentRoofDlg>(vcl::Application,
                                             CommonRowOf(*row), *record, mode);
  dialog->ElementType = kRoofFan;
  // Without an accepted result, this returns before the chosen row is taken into record and row.
  if (!dialog->RunUntilValid()) return false;
  return TakeChosenFanRow(*dialog, record, row, FindChosenRoofFanRow);
}

bool RunRoofFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentRoof*>(&element);
  if (!fan) return false;
  const bool ok = RunRoofFanDialog(mode, &fan->Params(), &fan->Row());
  if (ok) ApplyRoofFanRow(&fan->Params(), fan->Row(), fan->ForcesBinding());
  // Runs after a cancelled dialog too, unlike ApplyRoofFanRow.
  fan->TakeLayerBinding();
  return ok;
}

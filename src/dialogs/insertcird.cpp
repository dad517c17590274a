/*
 * Builds and runs the dialog that chooses a round insert from catalogue rows by fan number and
 * diameter. The element's Params is the shared state: the combo and check box handlers write to it
 * first, and the grid, the designation field and the preview are then filled from it. A change of
 * fan number goes through SelectFromCatalogue, which narrows the rows to that fan, settles a
 * diameter and writes the matching row's values back to Params. The two functions at the end open
 * the dialog on a caller's record.
 */
#include "insertcird.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "catalogue.h"
#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "shift.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRoundInsertTopic = 2047;

}  // namespace

TInsertCirDlg::TInsertCirDlg(vcl::TComponent* owner, int mode,
                             const ElementParams* record)
    : TBaseDlg(owner, mode, record) {
  BuildForm(kRoundInsert, kRoundInsertTopic);
}

TInsertCirDlg::TInsertCirDlg(vcl::TComponent* owner, int mode,
                             const ElementParams* record, int type, int topic)
    : TBaseDlg(owner, mode, record) {
  BuildForm(type, topic);
}

// Shared by both constructors, so a derived dialog gets the same form with its own element type
// and help topic. ElementType has to be set before the first catalogue read, because
// LoadCatalogueRows selects by it.
void TInsertCirDlg::BuildForm(int type, int topic) {
  SetName("InsertCirDlg");
  SetClientWidth(427);
  SetClientHeight(293);
  ElementType = type;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(type, &Params);
  SetHelpTopic(topic);

  HideControls(
      {pLabelMat, pComboBoxMarka, pLabelS, pComboBoxT, pCheckBoxRotor});
  vcl::TGroupBox* g = pGroupPar;
  Label2 = Make<vcl::TLabel>("Label2", g, 8, 20, 140, 13);
  Label2->SetCaption(FormText("Номер вентилятора"));
  pComboBoxNV = Make<vcl::TComboBox>("pComboBoxNV", g, 160, 16, 92, 21);
  pComboBoxNV->SetStyle(vcl::csDropDownList);
  pComboBoxNV->OnChange = [this](vcl::TObject*) { pComboBoxNVChange(); };
  pLabelS1 = Make<vcl::TLabel>("pLabelS1", g, 8, 46, 150, 13);
  pLabelS1->SetCaption(FormText("Диаметр D, мм"));
  pComboBoxS1 = Make<vcl::TComboBox>("pComboBoxS1", g, 160, 42, 92, 21);
  pComboBoxS1->SetStyle(vcl::csDropDownList);
  pComboBoxS1->SetSorted(true);
  pComboBoxS1->OnChange = [this](vcl::TObject*) { pComboBoxS1Change(); };
  GroupBox2 = Make<vcl::TGroupBox>("GroupBox2", g, 8, 94, 244, 46);
  GroupBox2->SetCaption(FormText("Обозначение"));
  pEditMarka = Make<vcl::TEdit>("pEditMarka", GroupBox2, 8, 16, 228, 21);
  pEditMarka->SetReadOnly(true);

  BuildFlowGroup(this, 158);

  pGroupVid->SetTop(210);
  pCheckBoxNos->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int,
                                   int) { pCheckBoxNosMouseUp(); };
  pCheckBoxTurn->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                    vcl::TShiftState, int,
                                    int) { pCheckBoxTurnMouseUp(); };
  pGrid->SetColCount(2);
  pGrid->SetColWidths(0, 200);
  pGrid->SetColWidths(1, 200);
}

void TInsertCirDlg::InitControls() {
  TBaseDlg::InitControls();
  // An empty fan box means the catalogue has not been shown yet; a filled one keeps the current
  // selection.
  if (pComboBoxNV->Items()->Count() == 0) SelectFromCatalogue(0);
  if (Mode == 4) pComboBoxS1->SetEnabled(false);
  pCheckBoxNos->SetChecked(Params.binding != 0);
  // The direction is changed only with the axis.
  pCheckBoxTurn->SetChecked(Params.binding == 2);
  pCheckBoxTurn->SetEnabled(Params.binding != 0);
  SetGridCaption(0, DicText(ids::kLengthText));
  SetGridCaption(1, DicText(ids::kMassText));
  // A flow that is not finite or exceeds 1e9 in size is shown as 0; Params itself keeps its value.
  double flow = Params.end[2].A;
  if (!std::isfinite(flow) || std::fabs(flow) > 1e9) flow = 0;
  pEditRashod->SetText(IntText(std::trunc(flow)));
}

bool TInsertCirDlg::ApplyMode() {
  bool result = TBaseDlg::ApplyMode();
  // This only ever disables: a box that is already off, such as the diameter in mode 4, stays off
  // even when the axis check box is enabled.
  for (vcl::TComboBox* box : {pComboBoxNV, pComboBoxS1})
    if (box->Enabled()) box->SetEnabled(pCheckBoxNos->Enabled());
  if (CurrentCommand && CurrentCommand->CheckDocumentKind(0, false) &&
      !pButtonOk->Enabled())
    pButtonOk->SetEnabled(true);
  return result;
}

void TInsertCirDlg::DrawPreview() {
  ShowPreviewObject(PreviewOf<CInsertCir>(Params));
}

void TInsertCirDlg::ShowCalculation() {
  SetGridNumber(0, AnsiString::Format("%.0f", Params.L));
  SetGridNumber(1,
                AnsiString::Format("%.1f", static_cast<double>(Params.mass)));
  // The name may fill its whole array without a closing zero, so the length is bounded by the
  // array size.
  pEditMarka->SetText(AnsiString(
      Params.mat.name,
      static_cast<int>(strnlen(Params.mat.name, sizeof Params.mat.name))));
}

void TInsertCirDlg::LoadCatalogueRows() {
  Rows = ReadCatalogue<CSHInsertCir>(ElementType);
}

// Gives -1 for text without a fan number. Callers raise that to 0 before storing it in
// Params.variant.
int TInsertCirDlg::FanCode(const char* text, size_t width) {
  std::optional<int16_t> n = FanNumberOf(text, width);
  return n ? *n : -1;
}

// Fan codes match when they differ by less than 10: with variant 100, codes 91 to 109 fit and 110
// does not. Text without a number matches nothing.
bool TInsertCirDlg::SameFan(const char* text, size_t width) const {
  int code = FanCode(text, width);
  return code >= 0 && std::abs(code - Params.variant) < 10;
}

void TInsertCirDlg::SelectFromCatalogue(int) {
  // P is a reference to Params, so a variant set through it is at once the one SameFan compares
  // with.
  ElementParams& P = Params;
  if (Rows.empty()) LoadCatalogueRows();
  if (Rows.empty()) return;
  if (P.end[0].A < 0.1) {
    // A new insert: the first row of its fan number, else the first row.
    const CSHInsertCir* first = &Rows[0];
    for (const CSHInsertCir& r : Rows)
      if (SameFan(r.Nv, sizeof r.Nv)) {
        first = &r;
        break;
      }
    P.end[0].A = first->s;
    P.variant =
        static_cast<int16_t>(std::max(0, FanCode(first->Nv, sizeof first->Nv)));
  }
  pEditMarka->SetText("");
  const auto fan = [](const CSHInsertCir& r) {
    return AnsiString(r.Nv, static_cast<int>(strnlen(r.Nv, sizeof r.Nv)));
  };
  const auto diameter = [](const CSHInsertCir& r) { return r.s; };
  for (const AnsiString& nv : DistinctTexts(Rows, fan))
    AddComboItemStr(pComboBoxNV, nv);
  // The filter works on a copy, since Rows must stay complete for the next choice of fan.
  std::vector<CSHInsertCir> ofFan = Rows;
  std::erase_if(ofFan, [this](const CSHInsertCir& r) {
    return !SameFan(r.Nv, sizeof r.Nv);
  });
  // The box ends on the last fan number that fits, else on its first item.
  AnsiString chosen = ofFan.empty() ? AnsiString() : fan(ofFan.back());
  SelectComboText(pComboBoxNV, chosen);

  // D goes in by pointer and is read back below, so the size stored in Params is the one left
  // after filling the box. With no row for the fan it becomes 0, and the next call then treats the
  // insert as new.
  double D = P.end[0].A;
  FillSizeCombo(pComboBoxS1, DistinctSizes(ofFan, diameter), &D);
  if (ofFan.empty()) D = 0;
  P.end[0].A = D;
  const std::vector<CSHInsertCir> ofSize = RowsOfSize(ofFan, diameter, D);
  if (!ofSize.empty()) {
    const CSHInsertCir& r = ofSize.front();
    TakeInlineRow(&P, r.MK, r.L, r.m, r.p);
  }
  // The tolerant match is replaced by the exact code of the chosen text: variant 100 with a last
  // fitting row of 105 becomes 105. This must follow the filtering, which still needs the old
  // variant.
  P.variant = static_cast<int16_t>(
      std::max(0, FanCode(chosen.c_str(), chosen.Length())));
  P.end[1].A = D;
  P.end[0].B = P.end[1].B = 0;
  ShowCalculation();
}

void TInsertCirDlg::pComboBoxNVChange() {
  AnsiString text = pComboBoxNV->Text();
  Params.variant =
      static_cast<int16_t>(std::max(0, FanCode(text.c_str(), text.Length())));
  SelectFromCatalogue(0);
}

void TInsertCirDlg::pComboBoxS1Change() { OnSize1Change(pComboBoxS1); }

// Unchecking the axis also clears the direction box, so checking it again starts from binding 1
// with the direction unset.
void TInsertCirDlg::pCheckBoxNosMouseUp() {
  Params.binding = pCheckBoxNos->Checked() ? 1 : 0;
  // The direction is changed only with the axis.
  pCheckBoxTurn->SetEnabled(Params.binding != 0);
  if (Params.binding == 0) pCheckBoxTurn->SetChecked(false);
  DrawPreview();
}

// The direction is held as the size of binding: checking doubles it, 1 to 2, and unchecking
// reduces it to its sign, 2 back to 1. Without the axis, binding is forced to 0.
void TInsertCirDlg::pCheckBoxTurnMouseUp() {
  if (pCheckBoxNos->Checked()) {
    int16_t b = Params.binding;
    if (pCheckBoxTurn->Checked())
      b = static_cast<int16_t>(2 * b);
    else
      b = static_cast<int16_t>(b > 0 ? 1 : (b < 0 ? -1 : 0));
    Params.binding = b;
    DrawPreview();
  } else {
    Params.binding = 0;
    pCheckBoxTurn->SetChecked(false);
    pCheckBoxTurn->SetEnabled(false);
  }
}

bool RunInsertCirDialog(int, ElementParams* record, short* mode) {
  if (!record || !mode) return false;
  return RunElementDialog<TInsertCirDlg>(*mode, record, DialogRun::kOnce) !=
         nullptr;
}

// The dialog works on the element's own Params, not on a copy; only the mode is copied, to supply
// the short pointer.
bool RunInsertCirParams(CElement& element, int mode) {
  short m = static_cast<short>(mode);
  return RunInsertCirDialog(0, &element.Params(), &m);
}

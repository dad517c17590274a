// The members of TBaseDlg that every element dialog calls: the result
// record, the result grid, the preview panel, the size lists, the material
// and mass display; and the mounting-height display.
#include "dlgservices.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "basedlg.h"
#include "cdic.h"
#include "cmytree.h"
#include "convert.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
// A result has to exceed this to be shown as a number, so zero and negative values appear as "-".
constexpr double kGridMinimum = 0.0001;
}  // namespace

// ---------------------------------------------------------------------------
// Result record
// ---------------------------------------------------------------------------
void TBaseDlg::GetParams(ElementParams* out) const {
  if (!out) return;
  out->Clear();
  // Params goes out only while inputValid_ holds and the form is not at mrOk with checkSuspension_
  // at 0. In the other cases the caller gets InParams back.
  bool leftInvalid = checkSuspension_ == 0 && ModalResult() == vcl::mrOk;
  *out = (inputValid_ && !leftInvalid) ? Params : InParams;
}

// ---------------------------------------------------------------------------
// Result grid
// ---------------------------------------------------------------------------
void TBaseDlg::SetGridCaption(int column, const AnsiString& text) {
  pGrid->SetCells(column, 0, text);
  FitGridColumns(pGrid);
}

void TBaseDlg::SetGridText(int column, const AnsiString& text) {
  pGrid->SetCells(column, 1, text);
}

void TBaseDlg::SetGridNumber(int column, const AnsiString& text) {
  pGrid->SetCells(column, 1, TextToDouble(text) > kGridMinimum ? text : "-");
}

// Both ends have to pass the threshold; one missing end turns the whole range into "-".
void TBaseDlg::SetGridRange(int column, const AnsiString& low,
                            const AnsiString& high) {
  if (TextToDouble(low) > kGridMinimum && TextToDouble(high) > kGridMinimum)
    pGrid->SetCells(column, 1, low + " - " + high);
  else
    pGrid->SetCells(column, 1, "-");
}

// No flag records the current layout: the grid is asked whether some columns are out of view, so
// the choice stays right after the user drags a column.
void TBaseDlg::ToggleGridFit() {
  if (pGrid->VisibleColCount() < pGrid->ColCount())
    FitGridColumns(pGrid);
  else
    FitGridToHeaders(pGrid);
}

void TBaseDlg::pGridDrawCell(int col, int row, vcl::TRect rect,
                             vcl::TGridDrawState state) {
  DrawResultCell(pGrid, col, row, rect, state);
}

void TBaseDlg::pGridMouseMove(int x, int y) {
  int col = -1, row = -1;
  pGrid->MouseToCell(x, y, col, row);
  bool moved = x + y != GridMouseX + GridMouseY;
  bool hint = false;
  if (row == 0 && col >= 0 && moved) {
    AnsiString caption = pGrid->Cells(col, 0);
    // The hint is for captions that do not fit, with 10 pixels allowed for margins. A 95-pixel
    // caption in a 100-pixel column gets one, since 100 < 105.
    if (pGrid->ColWidths(col) < pGrid->Canvas->TextWidth(caption) + 10) {
      pGrid->SetHint(caption);
      hint = true;
    }
  }
  pGrid->SetShowHint(hint);
  // Kept for the next move and for pGridDblClick, which receives no coordinates and finds its cell
  // from these.
  GridMouseX = x;
  GridMouseY = y;
}

void TBaseDlg::pGridDblClick() {
  int col = -1, row = -1;
  pGrid->MouseToCell(GridMouseX, GridMouseY, col, row);
  if (row == 0) ToggleGridFit();
}

// ---------------------------------------------------------------------------
// Preview
// ---------------------------------------------------------------------------
void TBaseDlg::ReleasePreview() {
  // The host may have dropped the group already, so it is asked before the release. Clearing the
  // reference makes a second call harmless.
  if (PreviewGroup && HostObjectExists(PreviewGroup))
    HostReleaseGroup(PreviewGroup);
  PreviewGroup = 0;
}

// Takes over an existing object: it is either released here or kept as PreviewGroup until
// ReleasePreview, so callers must not release it themselves.
void TBaseDlg::ShowPreviewObject(HostRef object) {
  if (!object || !HostObjectExists(object)) return;
  if (!Activated) {
    // Nothing is shown before the form is up: the sketch is not kept.
    if (object != PreviewGroup) HostReleaseGroup(object);
    return;
  }
  EmptyPreviewShown = 0;
  HostShowInWindow(reinterpret_cast<void*>(pShowPanel->Handle()), object);
  // The old group goes only after the new one is in the window. Showing the current group again
  // must not release it.
  if (object != PreviewGroup) {
    ReleasePreview();
    PreviewGroup = object;
  }
}

void TBaseDlg::ShowPreviewOnce() {
  if (EmptyPreviewShown) return;
  ShowEmptyPreview();
  // Set after the call, because ShowPreviewObject clears the flag on its way; the other order
  // would lose it.
  EmptyPreviewShown = 1;
}

void TBaseDlg::ShowEmptyPreview() {
  HostRef group = HostOpenGroup(1);
  if (!group) return;
  AnsiString text = Dic ? Dic->GetText(ids::kNotFoundText) : AnsiString();
  HostDrawText(0, 0, text.c_str(), 5.0, 0, 1.0);
  HostCloseGroup();
  ShowPreviewObject(group);
}

// ---------------------------------------------------------------------------
// Size lists
// ---------------------------------------------------------------------------
namespace {
std::vector<int> ItemNumbers(const vcl::TStrings& items) {
  std::vector<int> values;
  for (int i = 0; i < items.Count(); ++i)
    values.push_back(TextToInt(items.Strings(i)));
  std::stable_sort(values.begin(), values.end(), std::greater<int>());
  return values;
}

void FillNumbers(vcl::TComboBox* box, const std::vector<int>& values) {
  box->Items()->Clear();
  for (int v : values) box->Items()->Add(vcl::IntToStr(v));
}
}  // namespace

void TBaseDlg::SortComboDescending(vcl::TComboBox* box) {
  if (!box || box->Items()->Count() == 0) return;
  // A sorted box orders its items as text, with "1000" before "200", and would undo the numeric
  // order.
  box->SetSorted(false);
  AnsiString selected = box->ItemIndex() >= 0 ? box->Text() : AnsiString();
  // The numbers are copied into a vector before FillNumbers clears the same list they come from.
  FillNumbers(box, ItemNumbers(*box->Items()));
  if (!selected.IsEmpty()) box->SetItemIndex(box->Items()->IndexOf(selected));
}

// Fills the box with the largest size first and selects *value, cut to a whole number. A size not
// in the list is replaced by the first item, and *value always follows the selection once the list
// is filled.
void TBaseDlg::FillSortedCombo(const vcl::TStringList* list,
                               vcl::TComboBox* box, double* value) {
  if (!list || !box || list->Count() == 0) return;
  box->SetSorted(false);
  FillNumbers(box, ItemNumbers(*list));
  int i = box->Items()->IndexOf(vcl::IntToStr(static_cast<int>(*value)));
  if (i < 0) i = 0;
  box->SetItemIndex(i);
  *value = TextToInt(box->Items()->Strings(i));
}

// Returns the index of the wanted size, or -1 when it was not listed, so the caller can tell that
// it was replaced. With 315, 250, 200 in the box and *value 300, the result is -1 and *value
// becomes 315. An empty box leaves *value alone.
int TBaseDlg::SelectComboValue(vcl::TComboBox* box, int* value) {
  if (!box || box->Items()->Count() == 0) return -1;
  SortComboDescending(box);
  int found = box->Items()->IndexOf(vcl::IntToStr(*value));
  box->SetItemIndex(found >= 0 ? found : 0);
  *value = TextToInt(box->Items()->Strings(box->ItemIndex()));
  return found;
}

// The fraction is dropped for the search, but an empty box returns before *value is written.
void TBaseDlg::SelectComboNumber(vcl::TComboBox* box, double* value) {
  int v = static_cast<int>(*value);
  if (!box || box->Items()->Count() == 0) return;
  SelectComboValue(box, &v);
  *value = v;
}

// ---------------------------------------------------------------------------
// Material, mass and area
// ---------------------------------------------------------------------------
void TBaseDlg::ShowMaterialAndMass(int massColumn, int areaColumn, int) {
  EnableRotateButton();
  AnsiString name =
      MaterialName(Params.mat.code, static_cast<int>(Params.end[0].A));
  // A material or thickness missing from its list leaves the box's selection as it was. The
  // thickness is found only if the items are written with two decimals.
  int i = pComboBoxMarka->Items()->IndexOf(name);
  if (i >= 0) pComboBoxMarka->SetItemIndex(i);
  int t = pComboBoxT->Items()->IndexOf(
      AnsiString::Format("%.2f", static_cast<double>(Params.mat.thickness)));
  if (t >= 0) pComboBoxT->SetItemIndex(t);
  SetGridNumber(massColumn,
                AnsiString::Format("%.2f", static_cast<double>(Params.mass)));
  // A material with a density below 0.1 has its area set to 0, which SetGridNumber shows as "-".
  double area = Params.mat.density >= 0.1f ? Params.area : 0.0;
  SetGridNumber(areaColumn, AnsiString::Format("%.2f", area));
  // The preview is redrawn only when area or mass differs from the last shown pair; a change that
  // alters neither needs its own DrawPreview call.
  if (Params.area != ShownArea || Params.mass != ShownMass) {
    ShownArea = Params.area;
    ShownMass = Params.mass;
    DrawPreview();
  }
}

void TBaseDlg::ShowLengthAndMass() {
  SetGridNumber(0, AnsiString::Format("%.0f", Params.L));
  SetGridNumber(1,
                AnsiString::Format("%.2f", static_cast<double>(Params.mass)));
  DrawPreview();
}

// ---------------------------------------------------------------------------
// Mounting height
// ---------------------------------------------------------------------------
void ShowMountingHeight(ElementParams* record, const ParamView* layer,
                        vcl::TControl* control, double* height) {
  if (!record || !layer || !height) return;
  bool editing = HostEditedMacro() != 0;
  double reference = GlobalVent ? GlobalVent->referenceElevation : 0.0;
  if (layer->section != 0) {
    *height = record->y;
  } else {
    // Only a new element in a drawing without elements has its z changed. With elements present
    // the reference is shown but record->z stays; while editing, the record's own z is shown.
    bool noElements = !CurrentCommand || !CurrentCommand->HasElements();
    if (noElements && !editing) record->z = reference;
    *height = editing ? record->z : reference;
  }
  if (control) {
    AnsiString text;
    MmToMetreText(&text, *height);
    control->SetText(text);
  }
}

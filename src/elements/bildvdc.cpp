/*
 * Keeps a table of layers with check marks, creates floor and system layers, and gives the layers
 * their state words once a system is chosen. A subclass builds the form, with MakeLayerList for
 * the table, and then calls Setup; AddLayerRow supplies the rows. rowFlags_ runs parallel to the
 * rows, "1" marking a confirmed one, and UpdateLayerRows brings marks, flags and the OK button
 * into line. systemLayer_ is the shared descriptor: AddSystemLayer writes it to a new layer,
 * ApplyLayerStates replaces it with the matching one it finds.
 */
#include "bildvdc.h"

#include <cmath>

#include "cdic.h"
#include "convert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "newlayer.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kLayerStateChosen = 3;
constexpr int kLayerStateShown = 1;
constexpr int kLayerStateHidden = 2;

// The linked layer of the current layer's system, -1 without one.
int CurrentLinkedLayer() {
  ParamView row;
  uint32_t state = 0;
  HostRef current = HostGetCurrent(HOST_CURRENT_LAYER);
  if (!current) return -1;
  ReadLayerAttrOf(current, &state, &row);
  return state == 1 ? row.linked : -1;
}

}  // namespace

TSBildVDC::TSBildVDC(vcl::TComponent* owner, const char* path)
    : TChoiceBD(owner, path) {}

TSBildVDC::~TSBildVDC() = default;

// Not callable from this class's constructor to the same effect: the virtual Prepare would not yet
// reach the subclass's override.
void TSBildVDC::Setup() {
  Prepare();
  FillDatabaseCombo();
  colour_ = vcl::clBlack;
}

void TSBildVDC::MakeLayerList(int left, int top, int width, int height,
                              bool checkboxes) {
  pListLayer =
      Make<vcl::TListView>("pListLayer", this, left, top, width, height);
  pListLayer->SetViewStyle(vcl::vsReport);
  pListLayer->SetCheckboxes(checkboxes);
  pListLayer->SetRowSelect(true);
  pListLayer->SetReadOnly(true);
  pListLayer->SetHideSelection(false);
  const char* captions[] = {"   ", " N", "Имя", "Этаж", "Вентиляция"};
  // The first column holds only the check box, so it shrinks to 0 without one; the texts are
  // sub-items and start at the second column.
  const int widths[] = {checkboxes ? 20 : 0, 30, 195, 68, 75};
  for (int i = 0; i < 5; ++i) {
    vcl::TListColumn* c = pListLayer->Columns()->Add();
    c->Caption = FormText(captions[i]);
    c->Width = widths[i];
  }
}

// Kind 1, number 5 gives "1005". Kind 0 with number 1005 gives the same text, so keys tell the
// kinds apart only for numbers below 1000.
AnsiString TSBildVDC::SystemKey(int kind, int number) {
  return vcl::IntToStr(number + 1000 * kind);
}

AnsiString TSBildVDC::SubText(vcl::TListItem* item, int index) {
  if (!item || index < 0 || index >= item->SubItems()->Count()) return "";
  return item->SubItems()->Strings(index);
}

int TSBildVDC::FreeLayerNumber() {
  int n = NextFreeLayer();
  if (n < 1) {
    n = 1;
    while (HostLayerByNumber(n)) ++n;
  }
  return n;
}

// With 3, 2 and 1 in use, start 3 and step -1 walk down to 0, restart at 3 going up, and return 4.
// The step must not be 0, or a used start is tried for ever.
int TSBildVDC::NextFreeSystemNumber(int kind, int start, short step) {
  if (start == 0) start = 1;
  const int first = start;
  const vcl::TStringList& used = kind != 0 ? secondList_ : thirdList_;
  int number = start;
  for (;;) {
    if (used.IndexOf(SystemKey(kind, number)) < 0) return number;
    number += step;
    if (number <= 0) {
      number = first;
      step = 1;
    }
  }
}

void TSBildVDC::AddLayerRow(HostRef layer, int state, ParamView row,
                            const AnsiString& duct, bool checked) {
  vcl::TListItem* item = pListLayer->Items()->Add();
  // One flag is added per row, in row order, because UpdateLayerRows pairs flag i with item i.
  rowFlags_.Add(checked ? "1" : "0");
  item->SetChecked(checked);
  AnsiString number;
  DoubleToText(&number, HostLayerNumber(layer));
  item->SubItems()->Add(number);
  item->SubItems()->Add(FieldText(row.label).c_str());
  AnsiString floor;
  if (state == 0)
    MmToMetreText(&floor, row.value);
  else if (state == 1)
    floor = Dic->GetText(row.section == 0 ? ids::kVerticalText
                                          : ids::kHorizontalText);
  else
    floor = Dic->GetText(ids::kNoneText);
  item->SubItems()->Add(floor);
  item->SubItems()->Add(duct);
}

void TSBildVDC::FitVentColumn() {
  if (pListLayer->Columns()->Count() < 5) return;
  vcl::TListColumn* c = pListLayer->Columns()->Items(4);
  c->Width = pListLayer->Width() >= 400 ? 106 : 75;
  // Equal limits pin the column, so the user cannot drag it to another width.
  c->MinWidth = c->MaxWidth = c->Width;
}

void TSBildVDC::UpdateLayerRows(int mode) {
  pListLayer->SetEnabled(false);
  vcl::TListItems* items = pListLayer->Items();
  for (int i = 0; i < items->Count() && i < rowFlags_.Count(); ++i) {
    vcl::TListItem* item = items->Item(i);
    if (item->Selected() && rowFlags_[i] == "0") item->SetChecked(true);
    // A double click on a confirmed row takes its flag back, so that the next test opens the
    // dialog again to edit it.
    if (mode == 2 && item->Checked() && item->Selected() && rowFlags_[i] == "1")
      rowFlags_.SetStrings(i, "0");
    if (item->Checked() && rowFlags_[i] == "0") {
      AnsiString name = SubText(item, kRowName);
      AnsiString floor = SubText(item, kRowFloor);
      AnsiString duct = SubText(item, kRowDuct);
      if (EditLayerRow(SubText(item, kRowNumber), name, floor, duct)) {
        item->SetSelected(true);
        item->SetChecked(true);
        rowFlags_.SetStrings(i, "1");
        item->SubItems()->SetStrings(kRowName, name);
        item->SubItems()->SetStrings(kRowFloor, floor);
        item->SubItems()->SetStrings(kRowDuct, duct);
      } else if (mode == 2) {
        // Cancelling after a double click keeps the row checked, with its old texts.
        rowFlags_.SetStrings(i, "1");
      } else {
        item->SetChecked(false);
        // The selection has to go too: a row still selected with flag "0" would be checked again
        // on the next pass.
        item->SetSelected(false);
      }
    }
    if (!item->Checked() && rowFlags_[i] == "1") {
      rowFlags_.SetStrings(i, "0");
      item->SetSelected(false);
    }
  }
  pListLayer->SetEnabled(true);
  pButtonOk->SetEnabled(rowFlags_.IndexOf("1") >= 0);
}

bool TSBildVDC::EditLayerRow(const AnsiString& number, AnsiString& name,
                             AnsiString& floor, AnsiString& duct) {
  TSNewLayerDlg dlg(this);
  if (!dlg.RunEdit(number, name, floor, duct)) return false;
  name = dlg.LayerName();
  MmToMetreText(&floor, dlg.FloorElevation());
  MmToMetreText(&duct, dlg.DuctElevation());
  return true;
}

int TSBildVDC::NewLayer() {
  TSNewLayerDlg dlg(this);
  if (!dlg.RunNew(FreeLayerNumber())) return -1;
  const int number = dlg.LayerNumber();
  HostRef layer = HostSetCurrentLayer(number);
  ParamView row;
  CopyText(row.label, dlg.LayerName().c_str());
  row.value = dlg.FloorElevation();
  AnsiString duct;
  MmToMetreText(&duct, dlg.DuctElevation());
  // The duct elevation goes into the row's text alone; AddSystemLayer reads it back from there.
  AddLayerRow(layer, 0, row, duct, true);
  WriteLayerAttr(number, 0, row, colour_);
  pButtonOk->SetEnabled(true);
  return number;
}

void TSBildVDC::AddSystemLayer(int floor) {
  systemLayer_.linked = floor;
  vcl::TListItems* items = pListLayer->Items();
  if (items->Count() > 0) {
    vcl::TListItem* last = items->Item(items->Count() - 1);
    last->SetSelected(true);
    last->SetFocused(true);
    // Taken from the last row, not looked up by `floor`; a floor NewLayer has just appended is
    // that row. With an empty list the earlier value stays.
    systemLayer_.value = MetreTextToMm(SubText(last, kRowDuct));
  }
  const int number = FreeLayerNumber();
  HostSetCurrentLayer(number);
  WriteLayerAttr(number, 1, systemLayer_, colour_);
}

// With chosen.linked 4, floor layer 4 and the systems linked to it are shown, the matching system
// gets the chosen word, and the rest are hidden. `chosen` is a copy, so a caller may pass
// systemLayer_ although the loop overwrites it.
void TSBildVDC::ApplyLayerStates(ParamView chosen) {
  // Read first, since the current layer may change below.
  const int linkedBefore = CurrentLinkedLayer();
  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  int chosenLayer = -1;
  if (it) {
    for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
         l = HostIteratorNext(it, 'N')) {
      const int number = HostLayerNumber(l);
      uint32_t state = 0;
      ParamView row;
      ReadLayerAttr(number, &state, &row);
      const int32_t s = static_cast<int32_t>(state);
      short word = kLayerStateHidden;
      if (s == 0) {
        word = number == chosen.linked ? kLayerStateShown : kLayerStateHidden;
      } else if (s == 1) {
        if (row.linked != chosen.linked) {
          word = kLayerStateHidden;
        } else if (row.kind == chosen.kind && row.number == chosen.number &&
                   row.dirSign == chosen.dirSign &&
                   row.section == chosen.section) {
          word = kLayerStateChosen;
          systemLayer_ = row;
          chosenLayer = number;
        } else {
          word = kLayerStateShown;
        }
      }
      SetLayerState(l, word);
    }
    HostDeleteIterator(it);
  }
  // The chosen system's layer is the one the elements go into.
  if (chosenLayer >= 0) HostSetCurrentLayer(chosenLayer);
  // Moving between systems of one floor skips this redraw.
  if (linkedBefore != chosen.linked) HostRefreshDrawing();
}

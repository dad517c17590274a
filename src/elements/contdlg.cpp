/*
 * Walks the layers of the drawing and treats those whose attributes read as state 1 as system
 * layers, keyed by kind and number. Init takes the chosen system from the current layer, Prepare
 * collects the marks and falls back on the first system met, and FillLayerList turns the layers of
 * the chosen system into rows. ReadSystemMark changes the choice and refills the rows.
 * ApplyLayerStates works from the selected rows and from systemLayer_, so FillLayerList has to run
 * before it.
 */
#include "contdlg.h"

#include <cmath>

#include "cdic.h"
#include "convert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"

using vcl::AnsiString;

namespace {}  // namespace

TContDlg::TContDlg(vcl::TComponent* owner, const char* path)
    : TSBildVDC(owner, path) {}

// Creates only the mark box and the two labels; the database group, its box and its button are
// merely moved, so they must exist before this call.
void TContDlg::MakeMarkAndDatabase() {
  pLabelMarka = Make<vcl::TLabel>("pLabelMarka", this, 8, 12, 40, 13);
  pLabelMarka->SetCaption(FormText("Марка"));
  pComboBoxMarka = Make<vcl::TComboBox>("pComboBoxMarka", this, 52, 8, 90, 21);
  pComboBoxMarka->SetStyle(vcl::csDropDownList);
  pComboBoxMarka->SetSorted(true);

  pGroupBD->SetBounds(8, 36, 370, 52);
  pComboBoxBD->SetBounds(72, 20, 200, 21);
  pButtonBD->SetBounds(280, 18, 82, 25);

  auto* labelList = Make<vcl::TLabel>("pLabelList", this, 8, 94, 200, 13);
  labelList->SetCaption(FormText("Список используемых слоев"));
}

// ReadSystemMark takes this text apart by position, so the leading blank and the place of the
// number must stay as they are.
AnsiString TContDlg::MarkOf(int kind, int number) {
  AnsiString mark = " ";
  mark += Dic->GetText(kind == 0 ? ids::kExhaustLetterText
                                 : ids::kSupplyLetterText);
  mark += vcl::IntToStr(number);
  return mark;
}

void TContDlg::Init() {
  uint32_t state = 0;
  ParamView row;
  HostRef current = HostGetCurrent(HOST_CURRENT_LAYER);
  if (current && ReadLayerAttrOf(current, &state, &row) == 1 && state == 1) {
    chosenKind_ = row.kind;
    chosenNumber_ = row.number;
    chosenFloor_ = row.linked;
  } else {
    // Negative values tell Prepare that nothing is chosen yet, so it adopts the first system it
    // meets.
    chosenKind_ = chosenNumber_ = -1;
    chosenFloor_ = 0;
  }
  Prepare();
  FillLayerList();
}

void TContDlg::Prepare() {
  // Marks begin with a blank, so "X" matches none of them and stands for no selection.
  AnsiString select = "X";
  bool first = true;
  bool firstSystem = true;
  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  if (it) {
    for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
         l = HostIteratorNext(it, 'N')) {
      if (first) {
        pComboBoxMarka->Items()->Clear();
        first = false;
      }
      uint32_t state = 0;
      ParamView row;
      ReadLayerAttrOf(l, &state, &row);
      if (state != 1 || (row.kind != 0 && row.kind != 1)) continue;
      AnsiString mark = MarkOf(row.kind, row.number);
      // Each layer of a system yields the same mark; only the first adds an entry, while the
      // choice below is still checked for the later ones.
      if (pComboBoxMarka->Items()->IndexOf(mark) < 0) {
        pComboBoxMarka->Items()->Add(mark);
        if (CurrentCommand)
          CurrentCommand->SetCurrentSystem(row.kind, row.number, firstSystem);
        firstSystem = false;
        secondList_.Add(vcl::IntToStr(row.number));
        thirdList_.Add(vcl::IntToStr(row.kind));
      }
      if (chosenKind_ < 0 && chosenNumber_ < 0) {
        chosenKind_ = row.kind;
        chosenNumber_ = row.number;
        chosenFloor_ = row.linked;
      }
      if (row.kind == chosenKind_ && row.number == chosenNumber_) select = mark;
    }
    HostDeleteIterator(it);
  }
  const int index = pComboBoxMarka->Items()->IndexOf(select);
  if (index >= 0) pComboBoxMarka->SetItemIndex(index);
}

void TContDlg::ReadSystemMark() {
  AnsiString mark = pComboBoxMarka->Text();
  // Any mark without the supply letter counts as kind 0. In " В3" the blank is character 1 and the
  // letter character 2, so the number is read from character 3 on. chosenFloor_ is kept, and its
  // row is selected again if the new system has that floor.
  chosenKind_ = mark.Pos(Dic->GetText(ids::kSupplyLetterText)) > 0 ? 1 : 0;
  chosenNumber_ = TextToInt(mark.SubString(3, mark.Length()));
  FillLayerList();
}

void TContDlg::FillLayerList() {
  pListLayer->Columns()->Items(kRowName + 1)->Width =
      pListLayer->Width() >= 400 ? 247 : 195;
  FitVentColumn();
  pListLayer->Items()->Clear();
  rowFlags_.Clear();
  int toSelect = -1;
  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  if (it) {
    for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
         l = HostIteratorNext(it, 'N')) {
      uint32_t state = 0;
      ParamView C;
      ReadLayerAttrOf(l, &state, &C);
      if (state != 1 || C.kind != chosenKind_ || C.number != chosenNumber_)
        continue;
      // A layer with section 0 stands for a floor: its row shows the layer it links to, with that
      // layer's own state and attributes. Other layers are listed themselves, with their value as
      // an angle.
      if (C.section == 0) {
        uint32_t floorState = 0;
        ParamView F;
        ReadLayerAttr(C.linked, &floorState, &F);
        AnsiString duct;
        MmToMetreText(&duct, C.value);
        AddLayerRow(HostLayerByNumber(C.linked),
                    static_cast<int32_t>(floorState), F, duct, false);
        if (C.linked == chosenFloor_)
          toSelect = pListLayer->Items()->Count() - 1;
        // With several floors the last one read stays here; kind and number are the same for all
        // of them because of the filter above.
        systemLayer_ = C;
      } else {
        AnsiString angle;
        DoubleToText(&angle, C.value);
        AddLayerRow(l, 1, C, angle, false);
      }
    }
    HostDeleteIterator(it);
  }
  if (pListLayer->Items()->Count() == 0) return;
  // The chosen floor is not among the rows, so the first row is taken.
  if (toSelect < 0) toSelect = 0;
  vcl::TListItem* item = pListLayer->Items()->Item(toSelect);
  item->SetSelected(true);
  item->SetFocused(true);
}

int TContDlg::CheckSystemsExist() {
  const int marks = pComboBoxMarka->Items()->Count();
  if (marks == 0) {
    stateWord_ = 0;
    ShowLibraryMessage(ids::kNoSystemText);
    pButtonCancel->Click();
    systemsPresent_ = 0;
  }
  return marks;
}

void TContDlg::ApplyLayerStates() {
  if (pComboBoxMarka->Items()->Count() == 0) {
    stateWord_ = -1;
    SetModalResult(vcl::mrCancel);
    return;
  }
  vcl::TListItems* items = pListLayer->Items();
  // Each selected row sets the state of every layer anew, so with several rows selected the last
  // one decides.
  for (int i = 0; i < items->Count(); ++i) {
    vcl::TListItem* item = items->Item(i);
    if (!item->Selected()) continue;
    const int q = TextToInt(vcl::Trim(SubText(item, kRowNumber)));
    uint32_t rState = 0;
    ParamView Q;
    ReadLayerAttr(q, &rState, &Q);
    const int32_t r = static_cast<int32_t>(rState);
    // State 0 marks a floor row; the height text, in metres, goes back into the system layer in
    // millimetres.
    if (r == 0) systemLayer_.value = MetreTextToMm(SubText(item, kRowFloor));
    HostRef it = HostCreateIterator(HIK_LAYERS, 0);
    if (!it) continue;
    for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
         l = HostIteratorNext(it, 'N')) {
      const int number = HostLayerNumber(l);
      uint32_t sState = 0;
      ParamView C;
      ReadLayerAttr(number, &sState, &C);
      const int32_t s = static_cast<int32_t>(sState);
      short word = 2;
      if (s == 0) {
        word = (number == q && r == 0) ? 1 : 2;
      } else if (s == 1 && r == 0) {
        // For a floor row, layers linked to another floor get 2, those of the chosen system on
        // this floor get 3 and become current, and other systems on this floor get 1.
        if (C.linked != q) {
          word = 2;
        } else if (C.kind == systemLayer_.kind &&
                   C.number == systemLayer_.number) {
          word = 3;
          HostSetCurrentLayer(number);
        } else {
          // For a section row, layers match when direction and section agree and the values differ
          // by less than 0.05: 45.00 and 45.03 match, 45.0 and 45.1 do not. The row's own layer
          // becomes current with 3, the other matches get 1, and the rest keep 2.
          word = 1;
        }
      } else if (s == 1 && r == 1 && C.section == 1 &&
                 std::fabs(C.value - Q.value) < 0.05 &&
                 C.dirSign == Q.dirSign && C.section == Q.section) {
        word = 3;
        if (number == q)
          HostSetCurrentLayer(number);
        else
          word = 1;
      }
      SetLayerState(l, word);
    }
    HostDeleteIterator(it);
  }
}

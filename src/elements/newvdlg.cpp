/*
 * Collects the kind, number, colour, database and floors of a new duct system, then writes one
 * system layer for each checked floor. Prepare resets the state and FillLayerList reads the
 * drawing's layers, sorting them into floor rows and lists of system numbers in use. KindStep and
 * NumberChanged then keep the number edit, the up-down and systemLayer_ in step, with
 * settingNumber_ held true while the code itself writes the number. OkClick turns the checked rows
 * into layer attributes and passes the chosen floor to ApplyLayerStates. RunNewSystemDialog wraps
 * all this for callers and copies results out only after OK.
 */
#include "newvdlg.h"

#include <memory>

#include "cdic.h"
#include "convert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

// Shared by the up-down and the range check in OkClick, so the arrows cannot offer a number that
// OK would refuse.
constexpr int kMaxSystemNumber = 5000;
constexpr int kHelpTopic = 2012;

}  // namespace

TSNewVDlg::TSNewVDlg(vcl::TComponent* owner, const char* path)
    : TSBildVDC(owner, path) {
  BuildForm();
  Setup();
  SetHelpTopic(kHelpTopic);
  colour_ = vcl::clBlack;
}

void TSNewVDlg::BuildForm() {
  SetName("NewSysDlg");
  SetCaption(FormText("Параметры новой системы вентиляции"));
  SetPosition(vcl::poMainFormCenter);
  SetClientWidth(389);
  SetClientHeight(351);

  pLabelMarka = Make<vcl::TLabel>("pLabelMarka", this, 8, 12, 40, 13);
  pLabelMarka->SetCaption(FormText("Марка"));
  pEditMarka = Make<vcl::TEdit>("pEditMarka", this, 52, 8, 24, 21);
  pEditMarka->SetReadOnly(true);
  pEditMarka->SetTabStop(false);
  pPanelColor = Make<vcl::TPanel>("pPanelColor", this, 78, 8, 21, 21);
  pEditNomer = Make<vcl::TEdit>("pEditNomer", this, 102, 8, 50, 21);
  pUpDown = Make<vcl::TUpDown>("pUpDown", this, 152, 8, 16, 21);
  pUpDown->SetMin(1);
  pUpDown->SetMax(kMaxSystemNumber);
  pUpDown->SetPosition(1);
  pUpDown->SetAssociate(pEditNomer);
  pEditNomer->SetText("1");
  pButtonColor = Make<vcl::TButton>("pButtonColor", this, 172, 8, 25, 21);
  pButtonColor->SetCaption("...");
  pColorDialog = new vcl::TColorDialog(this);
  pColorDialog->SetName("pColorDialog");

  pGroupTip = Make<vcl::TGroupBox>("pGroupTip", this, 208, 2, 173, 64);
  pGroupTip->SetCaption(FormText("Тип"));
  pCheckBoxOutVent =
      Make<vcl::TRadioButton>("pCheckBoxOutVent", pGroupTip, 8, 18, 150, 17);
  pCheckBoxOutVent->SetCaption(FormText("Вытяжная"));
  pCheckBoxIntoVent =
      Make<vcl::TRadioButton>("pCheckBoxIntoVent", pGroupTip, 8, 40, 150, 17);
  pCheckBoxIntoVent->SetCaption(FormText("Приточная"));

  pGroupBD->SetBounds(8, 70, 373, 52);
  pComboBoxBD->SetBounds(72, 20, 200, 21);
  pButtonBD->SetBounds(280, 18, 85, 25);

  pGroupVmax = Make<vcl::TGroupBox>("pGroupVmax", this, 8, 126, 373, 48);
  pGroupVmax->SetCaption(FormText("Максимально допустимая скорость"));
  const char* vCaptions[] = {"в магистрали", "в боковом ответвлении",
                             "в эффективном сечении"};
  // The member addresses let one loop create all three edits. For i = 2 the label starts at 8 +
  // 244 = 252 and the edit at 90 + 244 = 334, which ends at 364 inside the 373 wide group.
  vcl::TEdit** vEdits[] = {&pEditV1, &pEditV2, &pEditV3};
  const char* vNames[] = {"pEditV1", "pEditV2", "pEditV3"};
  for (int i = 0; i < 3; ++i) {
    auto* label =
        Make<vcl::TLabel>((std::string("pLabelV") + char('1' + i)).c_str(),
                          pGroupVmax, 8 + 122 * i, 14, 80, 13);
    label->SetCaption(FormText(vCaptions[i]));
    *vEdits[i] =
        Make<vcl::TEdit>(vNames[i], pGroupVmax, 90 + 122 * i, 14, 30, 21);
    (*vEdits[i])->SetEnabled(false);
  }
  pCheckBoxCurrentOrient =
      Make<vcl::TCheckBox>("pCheckBoxCurrentOrient", this, 8, 178, 200, 17);
  pCheckBoxCurrentOrient->SetCaption(FormText("Вертикальное исполнение"));
  pCheckBoxCurrentOrient->SetVisible(false);

  auto* labelList = Make<vcl::TLabel>("pLabelList", this, 8, 180, 200, 13);
  labelList->SetCaption(FormText("Список используемых слоев"));
  auto* labelHeight =
      Make<vcl::TLabel>("pLabelHeight", this, 260, 180, 120, 13);
  labelHeight->SetCaption(FormText("Высотная отметка"));
  MakeLayerList(8, 196, 373, 112, true);

  pButtonNewLayer =
      Make<vcl::TButton>("pButtonNewLayer", this, 8, 318, 130, 25);
  pButtonNewLayer->SetCaption(FormText("Создать новый слой"));
  pButtonOk->SetBounds(146, 318, 75, 25);
  pButtonOk->SetCaption(FormText("ОК"));
  pButtonCancel->SetBounds(226, 318, 75, 25);
  pButtonHelp->SetBounds(306, 318, 75, 25);

  pCheckBoxOutVent->OnClick = [this](vcl::TObject*) { KindStep(); };
  pCheckBoxIntoVent->OnClick = [this](vcl::TObject*) { KindStep(); };
  pEditNomer->OnChange = [this](vcl::TObject*) { NumberChanged(); };
  pEditNomer->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(4, key, false, false, pEditNomer->Text());
  };
  pListLayer->OnClick = [this](vcl::TObject*) {
    // The list takes no further input while its rows are being updated, and is enabled again
    // straight after.
    pListLayer->SetEnabled(false);
    UpdateLayerRows(1);
    pListLayer->SetEnabled(true);
  };
  pListLayer->OnDblClick = [this](vcl::TObject*) { UpdateLayerRows(2); };
  pButtonNewLayer->OnClick = [this](vcl::TObject*) { NewLayer(); };
  pComboBoxBD->OnChange = [this](vcl::TObject*) { TakeDatabaseChoice(); };
  pButtonBD->OnClick = [this](vcl::TObject*) { BrowseDatabase(); };
  pButtonColor->OnClick = [this](vcl::TObject*) {
    // The picker opens on the present colour, and cancelling it leaves both colour_ and the panel
    // as they were.
    pColorDialog->SetColor(colour_);
    if (!pColorDialog->Execute()) return;
    colour_ = pColorDialog->Color();
    pPanelColor->SetColor(colour_);
  };
  pButtonOk->OnClick = [this](vcl::TObject*) { OkClick(); };
  OnActivate = [this](vcl::TObject*) {
    Dic->TranslateComponent(this);
    Dic->TranslateColumns(pListLayer);
    // TranslateText changes the string it is given, so the filter is copied out, translated and
    // set back.
    AnsiString filter = pOpenDlgBD->Filter();
    Dic->TranslateText(filter);
    pOpenDlgBD->SetFilter(filter);
  };
}

void TSNewVDlg::Prepare() {
  // While filled_ is 0, NumberChanged ignores the edit, so resetting the controls cannot start a
  // number search on half-loaded data.
  filled_ = 0;
  supplyStart_ = exhaustStart_ = 0;
  FillLayerList();
  pButtonOk->SetEnabled(false);
  pEditNomer->SetHeight(pUpDown->Height());
  for (vcl::TEdit* e : {pEditV1, pEditV2, pEditV3}) e->SetText("0.0");
  pPanelColor->SetColor(colour_);
}

void TSNewVDlg::FillLayerList() {
  // A list 373 wide takes the narrow values, 170 for the column and 21 for the edit; from 400 up
  // the wide ones apply.
  const bool wide = pListLayer->Width() >= 400;
  pListLayer->Columns()->Items(kRowName + 1)->Width = wide ? 222 : 170;
  pEditMarka->SetHeight(wide ? 24 : 21);
  FitVentColumn();
  if (systemLayer_.kind == 1)
    pCheckBoxIntoVent->SetChecked(true);
  else
    pCheckBoxOutVent->SetChecked(true);
  // The layers have not been read yet, so the number set here is provisional. The call matters for
  // the kind and its letter; the number is set again at the end of this method.
  KindStep();

  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  if (it) {
    // 'F' asks for the first layer and 'N' for the next, and the walk ends at the first reference
    // that does not exist. The iterator has to be deleted afterwards.
    for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
         l = HostIteratorNext(it, 'N')) {
      uint32_t state = 0;
      ParamView row;
      ReadLayerAttrOf(l, &state, &row);
      // States -1 and 0 become rows the user can check. Layers in other states only contribute
      // their system number, kind 0 to thirdList_ and kind 1 to secondList_, so that numbers in
      // use are known.
      const int32_t s = static_cast<int32_t>(state);
      if (s == -1 || s == 0)
        AddLayerRow(l, s, row, Dic->GetText(ids::kNoneText), false);
      else if (row.kind == 0)
        thirdList_.Add(SystemKey(0, row.number));
      else if (row.kind == 1)
        secondList_.Add(SystemKey(1, row.number));
    }
    HostDeleteIterator(it);
  }
  // This has to follow the loop, once the numbers in use have been gathered. Both kinds are
  // searched from 1 upwards, and the checked kind decides which result is shown.
  exhaustStart_ = NextFreeSystemNumber(0, 1, 1);
  supplyStart_ = NextFreeSystemNumber(1, 1, 1);
  const int number = pCheckBoxOutVent->Checked() ? exhaustStart_ : supplyStart_;
  systemLayer_.number = number;
  settingNumber_ = true;
  pUpDown->SetPosition(number);
  pEditNomer->SetText(vcl::IntToStr(number));
  settingNumber_ = false;
  // From here on, a change of the number edit counts as the user's.
  filled_ = 1;
}

// Each kind has its own start number, so switching between the two buttons searches again from
// that kind's start and drops a number typed for the other kind.
void TSNewVDlg::KindStep() {
  int start;
  if (pCheckBoxOutVent->Checked()) {
    systemLayer_.kind = 0;
    pEditMarka->SetText(Dic->GetText(ids::kExhaustLetterText));
    start = exhaustStart_;
  } else {
    systemLayer_.kind = 1;
    pEditMarka->SetText(Dic->GetText(ids::kSupplyLetterText));
    start = supplyStart_;
  }
  const int number = NextFreeSystemNumber(systemLayer_.kind, start, 1);
  systemLayer_.number = number;
  settingNumber_ = true;
  pUpDown->SetPosition(number);
  pEditNomer->SetText(vcl::IntToStr(number));
  settingNumber_ = false;
}

void TSNewVDlg::NumberChanged() {
  if (!filled_ || settingNumber_) return;
  const int typed = TextToInt(vcl::Trim(pEditNomer->Text()));
  // The search continues in the direction the user moved: with 6 as the current number, going to 7
  // searches with step 1 and going to 5 with step -1.
  const short step = typed > systemLayer_.number ? 1 : -1;
  const int number = NextFreeSystemNumber(systemLayer_.kind, typed, step);
  systemLayer_.number = number;
  // A number accepted as typed leaves the edit alone; it is rewritten only when the search settled
  // on another one.
  if (number == typed) return;
  settingNumber_ = true;
  pUpDown->SetPosition(number);
  pEditNomer->SetText(vcl::IntToStr(number));
  settingNumber_ = false;
}

void TSNewVDlg::OkClick() {
  pButtonOk->SetFocus();
  // The system number is a whole number from 1 up; anything else keeps the
  // dialog open with the range.
  if (!CheckIntRange(pEditNomer, 1, kMaxSystemNumber)) return;
  ParamView chosen;
  // linked is -1 until a floor is chosen, and anyChecked tells afterwards whether that happened.
  chosen.linked = -1;
  bool anyChecked = false;
  // Set once the selected row has been taken, after which no other row can replace it. With
  // checked floors at 3000, 0 and 6000 and none selected, 0 is chosen; with the 6000 row selected,
  // 6000 is.
  bool fixed = false;
  double chosenFloor = 0;
  const int kind = pCheckBoxOutVent->Checked() ? 0 : 1;
  const int number = TextToInt(vcl::Trim(pEditNomer->Text()));
  vcl::TListItems* items = pListLayer->Items();
  for (int i = 0; i < items->Count(); ++i) {
    vcl::TListItem* item = items->Item(i);
    if (!item->Checked()) continue;
    const int n = TextToInt(vcl::Trim(SubText(item, kRowNumber)));
    ParamView floor;
    CopyText(floor.label, SubText(item, kRowName).c_str());
    floor.value = MetreTextToMm(SubText(item, kRowFloor));
    // The floor's own layer is rewritten as well, with state 0 and the name and elevation shown in
    // the row.
    WriteLayerAttr(n, 0, floor, colour_);

    ParamView system;
    system.velocity[0] = static_cast<float>(TextToDouble(pEditV1->Text()));
    system.velocity[1] = static_cast<float>(TextToDouble(pEditV2->Text()));
    system.velocity[2] = static_cast<float>(TextToDouble(pEditV3->Text()));
    // The label joins the kind letter and the number without a space, exactly as the two edits
    // show them.
    AnsiString label = pEditMarka->Text();
    label += pEditNomer->Text();
    CopyText(system.label, label.c_str());
    system.value = MetreTextToMm(SubText(item, kRowDuct));
    system.kind = kind;
    system.number = number;
    system.section = 0;
    // Ties the new system layer to the number of the floor layer it belongs to.
    system.linked = n;

    // The selected floor wins; else the lowest one.
    if (!fixed &&
        (!anyChecked || item->Selected() || floor.value < chosenFloor)) {
      chosen.value = floor.value;
      chosen.kind = kind;
      chosen.number = number;
      chosen.linked = n;
      chosenFloor = floor.value;
      fixed = item->Selected();
    }
    anyChecked = true;

    // A free number is asked for on each pass, after the previous system layer was written, so
    // every checked floor gets its own layer.
    const int layer = FreeLayerNumber();
    HostSetCurrentLayer(layer);
    system.section = pCheckBoxCurrentOrient->Checked() ? 1 : 0;
    chosen.section = system.section;
    WriteLayerAttr(layer, 1, system, colour_);
  }
  // The result is turned into a cancel, so RunNewSystemDialog leaves the caller's path and
  // elevation unchanged.
  if (!anyChecked) {
    pListLayer->SetFocus();
    ShowLibraryMessage(ids::kNoCheckedLayerText);
    SetModalResult(vcl::mrCancel);
    return;
  }
  ApplyLayerStates(chosen);
}

// path is both input and output and must be a writable buffer of the 255 size passed to CopyText.
// elevation is written without a null check, so the caller must supply it.
int RunNewSystemDialog(char* path, double* elevation) {
  auto dlg = std::make_unique<TSNewVDlg>(vcl::Application, path);
  const int result = dlg->ShowModal();
  if (result == vcl::mrOk) {
    CopyText(path, 255, dlg->DatabasePath());
    *elevation = dlg->SystemLayer().value;
  }
  return result;
}

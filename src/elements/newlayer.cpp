/*
 * Builds and runs a modal form that collects the number, name and two elevations of a floor layer.
 * RunNew and RunEdit load the fields and the edits with starting values, then both hand over to
 * Run, which repeats the form until it is cancelled or the number passes. CheckNumber is the gate
 * for this: it runs when focus enters most of the other controls, when the visible OK button is
 * pressed and once more after the form closes. The getters hold the user's final values only after
 * a run that returned true, since the exit handlers write into the same fields during a run that
 * is later cancelled.
 */
#include "newlayer.h"

#include "cdic.h"
#include "convert.h"
#include "gdraft5.h"
#include "lifetime.h"
#include "strids.h"

using vcl::AnsiString;

namespace {

constexpr int kHelpTopic = 2121;
constexpr int kMaxName = 40;
constexpr int kMaxLayer = 253;

}  // namespace

TSNewLayerDlg::TSNewLayerDlg(vcl::TComponent* owner) : TDlg(owner) {
  BuildForm();
  SetHelpTopic(kHelpTopic);
}

void TSNewLayerDlg::BuildForm() {
  SetName("NewLayerDlg");
  SetCaption(FormText("Атрибуты слоя"));
  SetPosition(vcl::poDesktopCenter);
  SetClientWidth(275);
  SetClientHeight(154);

  pLabelNomer = Make<vcl::TLabel>("pLabelNomer", this, 8, 12, 170, 13);
  pLabelNomer->SetCaption(FormText("Номер слоя"));
  pEditNomer = Make<vcl::TEdit>("pEditNomer", this, 200, 8, 65, 21);
  pEditNomer->SetMaxLength(3);
  pLabelMarka = Make<vcl::TLabel>("pLabelMarka", this, 8, 38, 170, 13);
  pLabelMarka->SetCaption(FormText("Имя слоя (этажа)"));
  pEditMarka = Make<vcl::TEdit>("pEditMarka", this, 110, 34, 155, 21);
  pLabelHeight = Make<vcl::TLabel>("pLabelHeight", this, 8, 64, 185, 13);
  pLabelHeight->SetCaption(FormText("Высотная отметка этажа, м"));
  pEditHeight = Make<vcl::TEdit>("pEditHeight", this, 200, 60, 65, 21);
  pEditHeight->SetMaxLength(7);
  pLabelHeightVent =
      Make<vcl::TLabel>("pLabelHeightVent", this, 8, 90, 185, 13);
  pLabelHeightVent->SetCaption(FormText("Высотная отметка вентиляции, м"));
  pEditHeightVent = Make<vcl::TEdit>("pEditHeightVent", this, 200, 86, 65, 21);
  pEditHeightVent->SetMaxLength(7);

  // OK2 is what a person presses: it checks the number first and then
  // confirms through the real OK button lying under it.
  pButtonOK2 = Make<vcl::TButton>("pButtonOK2", this, 8, 122, 75, 25);
  pButtonOK2->SetCaption(FormText("ОК"));
  pButtonOK2->SetDefault(true);
  pButtonOk->SetBounds(8, 122, 75, 25);
  pButtonOk->SetCaption(FormText("ОК"));
  // Both OK buttons share the same rectangle, so the covered one is kept out of the tab order and
  // the keyboard reaches only pButtonOK2.
  pButtonOk->SetTabStop(false);
  pButtonCancel->SetBounds(99, 122, 75, 25);
  pButtonHelp->SetBounds(190, 122, 75, 25);
  Button1 = Make<vcl::TButton>("Button1", this, 190, 4, 75, 25);
  Button1->SetCaption(FormText("Цвет ..."));
  Button1->SetVisible(false);
  Button1->SetEnabled(false);

  OnActivate = [this](vcl::TObject*) { Dic->TranslateComponent(this); };
  // Enter fires this default button while the focus may still be in an edit. Focusing the real
  // button makes that edit run its OnExit first, so a name typed just before Enter reaches name_
  // before the form closes. The button must be enabled before it can take the focus.
  pButtonOK2->OnClick = [this](vcl::TObject*) {
    if (!CheckNumber()) return;
    SetModalResult(vcl::mrOk);
    pButtonOk->SetEnabled(true);
    pButtonOk->SetFocus();
    pButtonOk->Click();
  };
  // Cancel is left out of this list, so a user with a bad number can still leave the form without
  // an error message.
  for (vcl::TWinControl* c : {static_cast<vcl::TWinControl*>(pEditMarka),
                              static_cast<vcl::TWinControl*>(pEditHeight),
                              static_cast<vcl::TWinControl*>(pEditHeightVent),
                              static_cast<vcl::TWinControl*>(Button1),
                              static_cast<vcl::TWinControl*>(pButtonOK2),
                              static_cast<vcl::TWinControl*>(pButtonHelp)})
    c->OnEnter = [this](vcl::TObject*) { CheckOnEnter(); };
  pEditMarka->OnExit = [this](vcl::TObject*) {
    AnsiString text = pEditMarka->Text();
    if (text.IsEmpty()) return;
    // SubString counts from 1, so a name of 45 characters keeps characters 1 to 40, and the edit
    // is rewritten to show what was stored.
    if (text.Length() > kMaxName) {
      text = text.SubString(1, kMaxName);
      pEditMarka->SetText(text);
    }
    name_ = text;
  };
  pEditHeight->OnExit = [this](vcl::TObject*) {
    floorElevation_ = MetreTextToMm(pEditHeight->Text());
  };
  pEditHeightVent->OnExit = [this](vcl::TObject*) {
    ductElevation_ = MetreTextToMm(pEditHeightVent->Text());
  };
  pEditNomer->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, false, false, pEditNomer->Text());
  };
  pEditHeight->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, true, true, pEditHeight->Text());
  };
  pEditHeightVent->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, true, true, pEditHeightVent->Text());
  };
}

// CheckNumber has already put the last accepted number back, so the focus returns to an edit that
// holds a usable value.
void TSNewLayerDlg::CheckOnEnter() {
  if (!CheckNumber() && pEditNomer->CanFocus()) pEditNomer->SetFocus();
}

bool TSNewLayerDlg::RunNew(int number) {
  valid_ = 1;
  // The proposal is stored before the form is shown because CheckNumber falls back to layerNumber_
  // when the typed number is refused.
  layerNumber_ = number;
  pEditNomer->SetEnabled(true);
  pEditNomer->SetText(vcl::IntToStr(number));
  name_ = "";
  pEditMarka->SetText("");
  floorElevation_ = ductElevation_ = 0;
  pEditHeight->SetText("0.000");
  pEditHeightVent->SetText("0.000");
  return Run();
}

bool TSNewLayerDlg::RunEdit(const AnsiString& number, const AnsiString& name,
                            const AnsiString& floor, const AnsiString& duct) {
  valid_ = 1;
  layerNumber_ = TextToInt(vcl::Trim(number));
  pEditNomer->SetText(vcl::IntToStr(layerNumber_));
  // Disabling the edit also switches CheckNumber off; otherwise the layer being edited would be
  // found under its own number and reported as taken.
  pEditNomer->SetEnabled(false);
  name_ = name;
  pEditMarka->SetText(name);
  const AnsiString none = Dic->GetText(ids::kNoneText);
  AnsiString floorText = floor == none ? AnsiString("0.000") : floor;
  floorElevation_ = MetreTextToMm(floorText);
  pEditHeight->SetText(floorText);
  // The duct text stays as it was; "нет" counts as 0.
  pEditHeightVent->SetText(duct);
  ductElevation_ = MetreTextToMm(duct == none ? AnsiString("0.000") : duct);
  return Run();
}

bool TSNewLayerDlg::Run() {
  // A refused number clears valid_ and shows the form again with the other edits untouched; a
  // later accepted number sets valid_ back to 1.
  for (;;) {
    if (ShowModal() != vcl::mrOk) {
      valid_ = 0;
      break;
    }
    if (CheckNumber()) break;
  }
  if (valid_) {
    // The elevations are read from the edits once more, so the result does not depend on an OnExit
    // having run for the last edit used.
    const AnsiString none = Dic->GetText(ids::kNoneText);
    AnsiString duct = pEditHeightVent->Text();
    ductElevation_ = duct == none ? 0.0 : MetreTextToMm(duct);
    floorElevation_ = MetreTextToMm(pEditHeight->Text());
  }
  return valid_ != 0;
}

// With 7 accepted last, typing 254 reports the range text, puts 7 back in the edit and returns
// false. The taken test runs only for numbers within the range.
bool TSNewLayerDlg::CheckNumber() {
  if (!pEditNomer->Enabled()) return true;
  int n = TextToInt(vcl::Trim(pEditNomer->Text()));
  int reason = 0;
  if (n < 1 || n > kMaxLayer)
    reason = ids::kLayerNumberRangeText;
  else if (HostLayerByNumber(n))
    reason = ids::kLayerNumberTakenText;
  if (reason) {
    AnsiString text = Dic->GetText(ids::kLayerNumberErrorText);
    text += "\n";
    text += Dic->GetText(reason);
    HostErrorMessage(text.c_str());
    pEditNomer->SetText(vcl::IntToStr(layerNumber_));
    valid_ = 0;
    return false;
  }
  // Only a number that passed both tests gets here, so layerNumber_ stays fit to be the fallback
  // for the next refusal.
  layerNumber_ = n;
  valid_ = 1;
  return true;
}

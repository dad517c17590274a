/*
 * Turns the characteristic window into an editor for two calibration points: the constructor hides
 * the working-point panel and eight edits, shifts the picture tools left and opens the calibration
 * group. A change in one of the four value fields runs pEditZX1Change, which refreshes the edit
 * state and sets pButtonSetBase from AllPointFieldsFilled(); OnPointsChanged takes the same path.
 * Closing asks ConfirmClose, which can keep the form open.
 */
#include "editaero.h"

TFormEditAero::TFormEditAero(vcl::TComponent* owner) : TFormPaint(owner) {
  SetName("FormEditAero");
  SetCaption(FormText("Аэродинамические характеристики"));
  SetClientWidth(541);
  SetClientHeight(408);
  SetBorderStyle(vcl::bsSingle);
  // The page's tab out of sight; the given working point not used here.
  pPageControl->SetBounds(4, -20, 533, 390);
  pPanelWork->SetVisible(false);
  pPanelPaint->SetLeft(8);
  pScrollBarW->SetLeft(8);
  pScrollBarH->SetLeft(258);
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           pButtonMoreScale, pButtonLessScale, pButton1_1Scale, pLabelScale3})
    c->SetLeft(c->Left() - 158);
  pPanelCalibr->SetLeft(284);
  pGroupBox->SetEnabled(true);
  pGroupBox->SetVisible(true);
  for (vcl::TEdit* e :
       {pEditXc, pEditYc, pEditX1, pEditY1, pEditX2, pEditY2, pEditXv, pEditYv})
    e->SetVisible(false);
  int order = 0;
  for (vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2}) {
    e->SetTabStop(true);
    e->SetTabOrder(order++);
    e->OnChange = [this](vcl::TObject*) { pEditZX1Change(); };
  }
  pButtonEnter->SetEnabled(false);
  pButtonSetBase->SetEnabled(false);
  pButtonSetLimit->SetVisible(false);
  pButtonOk->SetBounds(284, 378, 75, 25);
  pButtonCancel->SetBounds(370, 378, 75, 25);
  pButtonHelp->SetBounds(456, 378, 75, 25);
  Modified = false;
  OnShow = [this](vcl::TObject*) { FocusFirstValue(); };
  OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
    if (!ConfirmClose()) action = vcl::caNone;
  };
}

void TFormEditAero::ArrangeToolButtons() {
  TFormPaint::ArrangeToolButtons();
  // The base arranges its buttons first; the shifts in ApplyLargeFontLayout are relative, so it
  // must run only once.
  if (!LargeFonts) return;
  SetClientHeight(475);
  ApplyLargeFontLayout();
}

void TFormEditAero::ApplyLargeFontLayout() {
  SetClientWidth(605);
  pPanelCalibr->SetHeight(400);
  for (vcl::TButton* b : {pButtonOk, pButtonCancel, pButtonHelp})
    b->SetBounds(b->Left() - 40, b->Top() - 60, b->Width(), b->Height());
}

bool TFormEditAero::LoadCharacteristic() {
  // Loaded and Calibrated are read after the base has loaded the file, since the buttons depend on
  // the new state.
  bool loaded = TFormPaint::LoadCharacteristic();
  bool ready = Loaded && Calibrated;
  OnCalibrationChanged(ready);
  pButtonEnter->SetEnabled(Loaded);
  pButtonSetBase->SetEnabled(ready);
  return loaded;
}

void TFormEditAero::FocusFirstValue() {
  // Focusing a hidden or disabled control raises an error in VCL, hence the check.
  if (pEditZX1->CanFocus()) FocusControl(pEditZX1);
}

void TFormEditAero::pEditZX1Change() {
  UpdateEditState();
  pButtonSetBase->SetEnabled(AllPointFieldsFilled());
}

void TFormEditAero::OnPointsChanged() { pEditZX1Change(); }

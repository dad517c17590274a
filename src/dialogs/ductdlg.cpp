// The flow group, the straight ducts' length controls and measuring.
#include "ductdlg.h"

#include "strids.h"

using vcl::AnsiString;

// ---------------------------------------------------------------------------
// The air-flow group
// ---------------------------------------------------------------------------
void FlowControls::BuildFlowGroup(TBaseDlg* d, int top) {
  // The handlers below keep `this` and `d`, so both must live as long as the controls.
  GroupBox1 = d->Make<vcl::TGroupBox>("GroupBox1", d, 8, top, 260, 48);
  Label1 = d->Make<vcl::TLabel>("Label1", GroupBox1, 8, 20, 100, 13);
  Label1->SetCaption(FormText("Расход воздуха"));
  pEditRashod = d->Make<vcl::TEdit>("pEditRashod", GroupBox1, 110, 16, 70, 21);
  pEditRashod->SetMaxLength(7);
  pEditRashod->SetText("0");
  pEditRashod->OnEnter = [d](vcl::TObject* s) { d->pEditEnter(s); };
  pEditRashod->OnExit = [d](vcl::TObject* s) { d->pEditRashodExit(s); };
  pEditRashod->OnKeyPress = [d](vcl::TObject* s, char& k) {
    d->pEditKeyPress(s, k);
  };
  pEditRashodBak =
      d->Make<vcl::TEdit>("pEditRashodBak", GroupBox1, 110, 16, 70, 21);
  // Set before OnChange is attached, so that building the group does not call spin_.Step() ahead
  // of spin_.Attach().
  pEditRashodBak->SetText("1");
  pEditRashodBak->OnChange = [this](vcl::TObject*) { spin_.Step(); };
  pUpDownRashod =
      d->Make<vcl::TUpDown>("pUpDownRashod", GroupBox1, 180, 16, 16, 21);
  // Releasing the mouse ends the stepping and reads the edit into the record, so the flow counts
  // without the box being left.
  pUpDownRashod->OnMouseUp = [this, d](vcl::TObject*, vcl::TMouseButton,
                                       vcl::TShiftState, int, int) {
    spin_.ResetStep();
    EditFlow(d, true);
  };
  pButtonWork =
      d->Make<vcl::TButton>("pButtonWork", GroupBox1, 200, 14, 52, 25);
  pButtonWork->SetCaption(FormText("м3/ч"));
  pButtonWork->SetTabStop(false);
  pButtonWork->OnClick = [this, d](vcl::TObject*) {
    d->ConvertFlowEdit(pEditRashod);
    // The converted flow counts at once, not only when the box is left.
    if (d->InputValid()) EditFlow(d, true);
  };
  spin_.Attach(pEditRashod, pEditRashodBak, pUpDownRashod);
  spin_.SetLimits(false, 0, 500000, 1, 1.0f);
}

// The flow lives in end[2].A. The copy is written back in both directions, so EditDouble's result
// reaches the record whichever way the value goes.
void FlowControls::EditFlow(TBaseDlg* d, bool read) {
  // Through a copy: the record's fields are packed.
  double flow = d->Params.end[2].A;
  d->EditDouble(pEditRashod, &flow, read);
  d->Params.end[2].A = flow;
}

// ---------------------------------------------------------------------------
// The straight ducts' controls
// ---------------------------------------------------------------------------
void DuctControls::BuildDuctControls(TBaseDlg* d, const char* lengthLabelName,
                                     std::function<void()> measure) {
  vcl::TGroupBox* group = d->pGroupPar;
  pLabelL = d->Make<vcl::TLabel>(lengthLabelName, group, 8, 72, 100, 13);
  pLabelL->SetCaption(FormText("Длина L, мм"));
  pEditL = d->Make<vcl::TEdit>("pEditL", group, 110, 68, 70, 21);
  pEditL->OnEnter = [d](vcl::TObject* s) { d->pEditEnter(s); };
  pEditL->OnExit = [d](vcl::TObject* s) { d->pEditLExit(s); };
  pEditL->OnKeyPress = [d](vcl::TObject* s, char& k) {
    d->pEditKeyPress(s, k);
  };
  pEditL->OnKeyUp = [d](vcl::TObject* s, uint16_t&, vcl::TShiftState) {
    d->pEditLKeyUp(s);
  };
  pButtonDist = d->Make<vcl::TButton>("pButtonDist", group, 184, 66, 68, 25);
  pButtonDist->SetCaption(FormText("Измерить"));
  pButtonDist->SetTabStop(false);
  // The handler holds its own copy of `measure`, so the caller's function object need not outlive
  // this call.
  pButtonDist->OnClick = [measure](vcl::TObject*) { measure(); };

  // The material boxes move down below the length.
  d->pLabelMat->SetTop(98);
  d->pComboBoxMarka->SetTop(114);
  d->pLabelS->SetTop(142);
  d->pComboBoxT->SetTop(138);
  group->SetHeight(170);

  // The group is 48 high and starts at 178, so it ends at 226 and leaves 6 pixels above the view
  // boxes at 232. Changing either height means moving the boxes as well.
  BuildFlowGroup(d, 178);

  d->pGroupVid->SetTop(232);
  d->pGroupPriv->SetTop(232);
  d->pGroupPriv->SetLeft(280);
  d->pCheckBoxPkr->SetEnabled(true);
  d->pCheckBoxPkr->SetVisible(true);
  d->pCheckBoxTurn->SetEnabled(false);
  d->pCheckBoxTurn->SetVisible(false);
  // Two columns match InitDuctControls, which captions columns 0 and 1, and
  // TDuctDlg::ShowCalculation, which puts mass in 0 and area in 1.
  d->pGrid->SetColCount(2);
  d->pGrid->SetColWidths(0, 200);
  d->pGrid->SetColWidths(1, 200);
}

void DuctControls::InitDuctControls(TBaseDlg* d) {
  // Measuring is offered in modes 1 and 3, for example, but not in 0 or 2.
  pButtonDist->SetEnabled(d->Mode > 0 && d->Mode != 2);
  pEditL->SetText(IntText(d->Params.L));
  d->SetGridCaption(0, DicText(ids::kMassPerMetreText));
  d->SetGridCaption(1, DicText(ids::kAreaText));
  pEditRashod->SetText(AnsiString::Format("%.0f", d->Params.end[2].A));
}

// Mode 3 is how RunStraightDuctDialog tells its caller to measure. Mode and modal result are set
// before the click so that the OK handler already finds them.
void CloseForMeasure(TBaseDlg* d) {
  int before = d->Mode;
  d->Mode = 3;
  d->SetModalResult(vcl::mrOk);
  d->pButtonOk->Click();
  // An edit whose check failed keeps the dialog open: no measuring then.
  if (!d->InputValid()) {
    // Putting both back keeps the form open and stops a later plain OK from being taken for a
    // measuring request.
    d->Mode = before;
    d->SetModalResult(vcl::mrNone);
  }
}

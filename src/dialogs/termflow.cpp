/*
 * Converts air flows to the whole numbers shown in boxes, checks a shown number against a stored
 * one, and builds a flow row. BuildFlowRow ties the edit, its step box and the up-down together
 * through FlowSpin. A change of the edit runs `change`, while leaving it or releasing the up-down
 * runs `leave`.
 */
#include "termflow.h"

#include <cmath>

#include "inputdlg.h"

using vcl::AnsiString;

// The bound is tested before the cast because converting a double that long cannot hold is
// undefined. 249.5 gives 250, 249.4 gives 249.
long RoundedFlow(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<long>(std::trunc(v + 0.5));
}

AnsiString RoundedFlowText(double v) {
  return AnsiString::Format("%ld", RoundedFlow(v));
}

long WholeNumberOf(const vcl::TControl* control) {
  const double v = ControlNumber(control);
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<long>(std::trunc(v));
}

// A stored value of 0.9 or less counts as nothing stored: 1 then passes with 0, while 249.6 agrees
// only with 250.
bool BoxAgrees(long shown, double stored) {
  return shown >= 1 && !(stored > 0.9 && shown != RoundedFlow(stored));
}

void TerminalFlowRow::BuildFlowRow(TBaseDlg* d, vcl::TWinControl* parent,
                                   const char* upDownName, int minimum,
                                   std::function<void()> change,
                                   std::function<void()> leave) {
  Label1 = d->Make<vcl::TLabel>("Label1", parent, 8, 20, 100, 13);
  Label1->SetCaption(FormText("Расход воздуха"));
  pEditWork = d->Make<vcl::TEdit>("pEditWork", parent, 110, 16, 70, 21);
  // The text is set before OnChange is attached, so building the row does not run `change`.
  pEditWork->SetText("0");
  pEditWork->OnChange = [change](vcl::TObject*) { change(); };
  pEditWork->OnEnter = [d](vcl::TObject* s) { d->pEditEnter(s); };
  pEditWork->OnKeyPress = [d](vcl::TObject* s, char& k) {
    d->pEditKeyPress(s, k);
  };
  pEditWork->OnExit = [leave](vcl::TObject*) { leave(); };
  pEditWorkBak = d->Make<vcl::TEdit>("pEditWorkBak", parent, 110, 16, 70, 21);
  pEditWorkBak->SetText("1");
  // The handler holds `this`, so the row must stay at its address while the controls can raise
  // events.
  pEditWorkBak->OnChange = [this](vcl::TObject*) { FlowSpin.Step(); };
  pUpDownWork = d->Make<vcl::TUpDown>(upDownName, parent, 180, 16, 16, 21);
  pUpDownWork->OnMouseUp = [this, leave](vcl::TObject*, vcl::TMouseButton,
                                         vcl::TShiftState, int, int) {
    FlowSpin.ResetStep();
    leave();
  };
  pButtonWork = d->Make<vcl::TButton>("pButtonWork", parent, 200, 14, 40, 25);
  pButtonWork->SetCaption(FormText("м3/ч"));
  pButtonWork->SetTabStop(false);
  pButtonWork->OnClick = [this](vcl::TObject*) { ConvertFlow(); };
  FlowSpin.Attach(pEditWork, pEditWorkBak, pUpDownWork);
  FlowSpin.SetLimits(false, minimum, 500000, 1, 1.0f);
}

void TerminalFlowRow::ConvertFlow() {
  AnsiString text = pEditWork->Text();
  if (ConvertAirFlow(text)) pEditWork->SetText(text);
}

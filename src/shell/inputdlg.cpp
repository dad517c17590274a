/*
 * Asks the user for a text, converts flows and pressures to their base unit, and lets the user
 * pick a file. One modal form serves the first two tasks, its mode choosing which panel is shown,
 * and file picking borrows only the open dialog the form owns. In a conversion the number typed is
 * kept apart from what the box displays, so changing the unit always starts from the exact value.
 * The display and the final result use the same factor tables, indexed by the unit chosen in the
 * combo box. Dic must exist before a form is built.
 */
#include "inputdlg.h"

#include <cmath>
#include <memory>
#include <string>

#include "cdic.h"
#include "convert.h"
#include "gdraft5.h"
#include "lifetime.h"
#include "textbuf.h"

using vcl::AnsiString;

// The typed number times the factor of its unit gives the value in the base unit, which is entry 0
// with the factor 1. So 2 in unit 1 of the flows becomes 7200.
const double kFlowFactors[3] = {1, 3600, 3.6};
const double kPressureFactors[6] = {1, 9.8, 9.8, 133.3, 98032.2, 100000};

namespace {

// Text numbers of the units, in the order of the factor tables. Both are indexed by the combo box,
// so a unit must be added or moved in both.
constexpr int kFlowUnits[3] = {688, 681, 680};
constexpr int kPressureUnits[6] = {687, 682, 683, 684, 685, 686};
constexpr double kFlowThreshold = 0;
constexpr double kPressureThreshold = 0.1;
constexpr int kInputTopic = 2007;
constexpr int kFlowTopic = 2044;
constexpr int kPressureTopic = 2045;

// The result of a converter: the value in the base unit, "" when too small.
AnsiString Converted(double entered, int unit, const double* factors, int count,
                     double threshold) {
  // An index outside the table, such as -1 for no choice, is treated as the base unit.
  if (unit < 0 || unit >= count) unit = 0;
  double v = entered * factors[unit];
  // The result is rounded to a whole number: a pressure of 10 in unit 3 gives "1333". A value
  // equal to the threshold is already too small, so 0.1 in the base unit gives "".
  return v > threshold ? AnsiString::Format("%.0f", v) : AnsiString();
}

}  // namespace

TFormInput::TFormInput(vcl::TComponent* owner, int mode)
    : TDlg(owner), mode_(mode) {
  SetName("FormInput");
  SetCaption("Form");
  SetPosition(vcl::poOwnerFormCenter);
  // FormActivate tells the two layouts apart by this width, with its limit of 313 lying between
  // 305 and 320.
  SetBounds(0, 0, mode == kInput ? 305 : 320, 150);

  pPanelEdit = Make<vcl::TPanel>("pPanelEdit", this, 0, 0, 300, 64);
  pLabel = Make<vcl::TLabel>("pLabel", pPanelEdit, 8, 8, 280, 13);
  pEdit = Make<vcl::TEdit>("pEdit", pPanelEdit, 8, 28, 280, 21);
  pPanelPres = Make<vcl::TPanel>("pPanelPres", this, 0, 0, 312, 64);
  pEditPres = Make<vcl::TEdit>("pEditPres", pPanelPres, 8, 20, 150, 21);
  pComboBoxPres =
      Make<vcl::TComboBox>("pComboBoxPres", pPanelPres, 166, 20, 136, 21);
  pComboBoxPres->SetStyle(vcl::csDropDownList);
  pPanelWork = Make<vcl::TPanel>("pPanelWork", this, 0, 0, 312, 64);
  pEditWork = Make<vcl::TEdit>("pEditWork", pPanelWork, 8, 20, 150, 21);
  pComboBoxWork =
      Make<vcl::TComboBox>("pComboBoxWork", pPanelWork, 166, 20, 136, 21);
  pComboBoxWork->SetStyle(vcl::csDropDownList);
  pPanelButton = Make<vcl::TPanel>("pPanelButton", this, 0, 64, 312, 40);
  // The three buttons are not made here but come from the base class, and are only moved to this
  // panel.
  pButtonOk->SetParent(pPanelButton);
  pButtonOk->SetBounds(8, 8, 75, 25);
  pButtonCancel->SetParent(pPanelButton);
  pButtonCancel->SetBounds(92, 8, 75, 25);
  pButtonHelp->SetParent(pPanelButton);
  pButtonHelp->SetBounds(176, 8, 75, 25);
  pOpenDialog = new vcl::TOpenDialog(this);
  pOpenDialog->SetName("pOpenDialog");

  // All panels are switched off first, then the one for the mode is switched on, so exactly one
  // can take input.
  for (vcl::TPanel* p : {pPanelEdit, pPanelPres, pPanelWork}) {
    p->SetVisible(false);
    p->SetEnabled(false);
  }
  for (int id : kFlowUnits) pComboBoxWork->Items()->Add(Dic->GetText(id));
  for (int id : kPressureUnits) pComboBoxPres->Items()->Add(Dic->GetText(id));
  pComboBoxWork->SetItemIndex(0);
  pComboBoxPres->SetItemIndex(0);

  vcl::TPanel* shown = mode == kPressure ? pPanelPres
                       : mode == kFlow   ? pPanelWork
                                         : pPanelEdit;
  shown->SetTop(0);
  shown->SetVisible(true);
  shown->SetEnabled(true);
  SetHelpTopic(mode == kPressure ? kPressureTopic
               : mode == kFlow   ? kFlowTopic
                                 : kInputTopic);

  pEdit->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, true, true, pEdit->Text());
  };
  // One handler serves both number boxes and finds the text through its sender, so it may be
  // attached only to a TEdit.
  auto unsignedKeys = [this](vcl::TObject* sender, char& key) {
    FilterNumberKey(7, key, false, false,
                    static_cast<vcl::TEdit*>(sender)->Text());
  };
  pEditPres->OnKeyPress = unsignedKeys;
  pEditWork->OnKeyPress = unsignedKeys;
  pComboBoxPres->OnChange = [this](vcl::TObject*) { ShowPressure(true); };
  pComboBoxWork->OnChange = [this](vcl::TObject*) { ShowFlow(true); };
  pEditPres->OnChange = [this](vcl::TObject*) { pEditPresChange(); };
  pEditWork->OnChange = [this](vcl::TObject*) { pEditWorkChange(); };
  OnActivate = [this](vcl::TObject*) { FormActivate(); };
  // Comes last so that the controls made above are all there to be translated.
  Dic->TranslateComponent(this);
}

void TFormInput::FormActivate() {
  SetHeight(Width() < 313 ? 125 : 150);
  vcl::TEdit* box = mode_ == kPressure ? pEditPres
                    : mode_ == kFlow   ? pEditWork
                                       : pEdit;
  // The VCL raises an error when the focus is set to a control that cannot take it.
  if (box->CanFocus()) SetActiveControl(box);
}

AnsiString TFormInput::ShowConverted(vcl::TEdit* box, vcl::TComboBox* units,
                                     const double* factors, double threshold,
                                     bool withUnit) {
  int unit = units->ItemIndex() < 0 ? 0 : units->ItemIndex();
  // Typing is allowed only in the base entry. With another unit chosen the box shows a computed
  // value, which must not be taken for input.
  box->SetReadOnly(unit != 0);
  units->SetEnabled(true);
  AnsiString shown;
  // With 2 entered and unit 2 of the flows this is 7.2, shown as "7" and, if asked for, followed
  // by the name of the base unit.
  double v = entered_ * factors[unit];
  if (v > threshold) {
    shown = AnsiString::Format("%.0f", v);
    if (withUnit && unit != 0) shown += " " + units->Items()->Strings(0);
  } else if (unit == 0) {
    // Without a value there is nothing to convert, so the units are locked until ValueEdited sees
    // a number. With another unit chosen the box stays open, or the user could not get back to
    // typing.
    units->SetEnabled(false);
  }
  // What the program shows is no typing: the entered value stays exact.
  bool wasShowing = showing_;
  // Setting the text fires OnChange, and the flag makes ValueEdited ignore it. The earlier state
  // is put back afterwards, so a nested call does not clear the flag too soon.
  showing_ = true;
  box->SetText(shown);
  showing_ = wasShowing;
  return shown;
}

AnsiString TFormInput::ShowFlow(bool withUnit) {
  return ShowConverted(pEditWork, pComboBoxWork, kFlowFactors, kFlowThreshold,
                       withUnit);
}

AnsiString TFormInput::ShowPressure(bool withUnit) {
  return ShowConverted(pEditPres, pComboBoxPres, kPressureFactors,
                       kPressureThreshold, withUnit);
}

void TFormInput::ValueEdited(vcl::TEdit* box, vcl::TComboBox* units) {
  // Only typing in the base entry changes the entered value; with another unit chosen the text is
  // a result.
  if (showing_ || units->ItemIndex() > 0) return;
  double v = TextToDouble(box->Text());
  units->SetEnabled(std::fabs(v) > 0);
  // An emptied box stands for nothing: OK then gives no value, never the
  // number that was erased.
  entered_ = v;
}

void TFormInput::pEditWorkChange() { ValueEdited(pEditWork, pComboBoxWork); }
void TFormInput::pEditPresChange() { ValueEdited(pEditPres, pComboBoxPres); }

// ---------------------------------------------------------------------------

bool InputText(const AnsiString& title, const AnsiString& prompt,
               const AnsiString& value, AnsiString* out) {
  // The pointer frees the form on each way out, although the application is its owner; a VCL
  // component leaves its owner when it is destroyed.
  std::unique_ptr<TFormInput> form(
      new TFormInput(vcl::Application, TFormInput::kInput));
  form->SetCaption(title);
  form->pLabel->SetCaption(prompt);
  form->pEdit->SetText(value);
  // After a cancel `out` keeps its old content. It may also be null when only the answer matters.
  if (form->ShowModal() != vcl::mrOk) return false;
  if (out) *out = form->pEdit->Text();
  return true;
}

bool InputTextId(int titleId, int promptId, const AnsiString& value,
                 AnsiString* out) {
  AnsiString title = Dic->GetText(titleId);
  AnsiString prompt = Dic->GetTextAlt(promptId);
  return InputText(title, prompt, value, out);
}

namespace {

// `value` is both the start text and the result, and changes only on OK. It may then become ""
// when the number is too small.
bool RunConverter(int mode, int titleId, AnsiString& value) {
  std::unique_ptr<TFormInput> form(new TFormInput(vcl::Application, mode));
  form->SetCaption(Dic->GetText(titleId));
  // Has to come before the first display, which is computed from the entered value. A start of
  // 12.6 is shown as "13" but stays 12.6, so unit 1 of the flows gives 45360 and not 46800.
  form->SetEnteredValue(TextToDouble(value));
  bool flow = mode == TFormInput::kFlow;
  if (flow)
    form->ShowFlow(true);
  else
    form->ShowPressure(true);
  if (form->ShowModal() != vcl::mrOk) return false;
  value =
      flow ? Converted(form->EnteredValue(), form->pComboBoxWork->ItemIndex(),
                       kFlowFactors, 3, kFlowThreshold)
           : Converted(form->EnteredValue(), form->pComboBoxPres->ItemIndex(),
                       kPressureFactors, 6, kPressureThreshold);
  return true;
}

}  // namespace

bool ConvertCapacity(AnsiString& value) {
  return RunConverter(TFormInput::kFlow, 678, value);
}

// The same conversion as ConvertCapacity; only the caption differs.
bool ConvertAirFlow(AnsiString& value) {
  return RunConverter(TFormInput::kFlow, 3009, value);
}

bool ConvertPressure(AnsiString& value) {
  return RunConverter(TFormInput::kPressure, 679, value);
}

bool ConvertAirFlowIn(vcl::TControl* control) {
  if (!control) return false;
  // The conversion works on a copy, so the control's text changes only after OK.
  AnsiString v = control->Text();
  if (!ConvertAirFlow(v)) return false;
  control->SetText(v);
  return true;
}

bool ConvertPressureIn(vcl::TControl* control) {
  if (!control) return false;
  AnsiString v = control->Text();
  if (!ConvertPressure(v)) return false;
  control->SetText(v);
  return true;
}

// ---------------------------------------------------------------------------

int FolderKindOfKey(const char* key) {
  // Case does not matter. An unknown key, an empty one or null leads to the system folder.
  std::string k = vcl::AnsiLowerCase(key ? key : "").c_str();
  if (k == "libs" || k == "sptlibs_files" || k == "temp" ||
      k == "spttemp_files")
    return HOST_FOLDER_LIBRARIES;
  if (k == "bin" || k == "sptini_file" || k == "sptconfig_files")
    return HOST_FOLDER_PROGRAM;
  return HOST_FOLDER_SYSTEM;
}

bool BrowseFile(const char* key, const char* subPath, const char* filter,
                const char* fileName, char* path) {
  if (!path) return false;
  // This form is never shown; it exists to own the open dialog and must live until the chosen name
  // has been copied.
  std::unique_ptr<TFormInput> owner(
      new TFormInput(vcl::Application, TFormInput::kInput));
  char start[255] = {};
  HostFolderFilePath(subPath ? subPath : "", start, sizeof start,
                     FolderKindOfKey(key));
  vcl::TOpenDialog* dialog = owner->pOpenDialog;
  dialog->SetInitialDir(std::string(start) + "/");
  // Without a file name the present content of `path` is proposed, so the caller must then pass a
  // filled or empty text, not raw memory.
  dialog->SetFileName(fileName ? fileName
                               : std::string(path, strnlen(path, 255)));
  dialog->SetFilter(filter ? filter : "");
  if (!dialog->Execute()) return false;
  const AnsiString& chosen = dialog->FileName();
  // A path that does not fit is refused, never cut and then used.
  if (chosen.IsEmpty() || chosen.Length() >= 255) return false;
  CopyText(path, 255, chosen.c_str());
  return true;
}

/*
 * Gives dialogs a common frame: the constructor disables the host window, finds the help file,
 * makes the three buttons and hooks up keys and closing. The state that ties the methods together
 * is inputValid_: the range checks write it, and the key handling, help, close query and
 * RunUntilValid read it. The edit helpers share a second piece of state, savedValue_, which
 * SaveEditValue must fill on entry before a restore on exit can use it. LockControls turns a form
 * read-only by walking its owned components.
 */
#include "dlg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cdic.h"
#include "convert.h"
#include "gdraft5.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr char kHelpFile[] = "Brisora.hlp";

// Matched by component name, so renaming one of these buttons makes SetControlsEnabled switch it
// like any other. pButtonOk is not in the list and is switched with the rest.
bool IsUnlockable(const AnsiString& name) {
  return name == "pButtonCancel" || name == "pButtonHelp" ||
         name == "pButtonHar";
}

// Compares the exact class name: a derived control that reports its own name is not switched, and
// neither are labels or group boxes.
bool IsInputClass(const AnsiString& cls) {
  return cls == "TButton" || cls == "TCheckBox" || cls == "TEdit" ||
         cls == "TRadioButton" || cls == "TComboBox" || cls == "TSpeedButton";
}

}  // namespace

double ControlNumber(const vcl::TControl* control) {
  if (!control) return 0;
  // The whole trimmed text must be a number: "12abc" gives 0 here, while ControlFinite takes the
  // leading 12.
  return vcl::StrToFloatDef(vcl::Trim(control->Text()), 0);
}

int ControlWhole(const vcl::TControl* control) {
  return control ? TextToWhole(control->Text()) : 0;
}

double ControlFinite(const vcl::TControl* control, double limit) {
  return control ? TextToFinite(control->Text(), limit) : 0;
}

// NaN fails both comparisons in CheckRange, so an empty box is refused even for a range that
// includes 0; ControlNumber would return 0 there and pass.
double EnteredNumber(const vcl::TControl* control) {
  double v = 0;
  if (!control || !vcl::TryStrToFloat(vcl::Trim(control->Text()), v) ||
      !std::isfinite(v))
    return std::numeric_limits<double>::quiet_NaN();
  return v;
}

vcl::AnsiString FormText(const char* utf8) {
  return vcl::AnsiString(vcl::Utf8ToCp1251(utf8 ? utf8 : ""));
}

void ShowLongPathMessage(const char* path) {
  AnsiString text = Dic->GetText(ids::kLongPathText);
  text += "\n ";
  text += path ? path : "";
  HostErrorMessage(text.c_str());
}

TDlg::TDlg(vcl::TComponent* owner) : vcl::TForm(owner) {
  HostEnableMainWindow(0);
  char path[255];
  CopyText(path, kHelpFile);
  // When the lookup fails the bare name is copied in again, so the help path does not depend on
  // what the call left in the buffer.
  if (!LocateDataFile(path)) CopyText(path, kHelpFile);
  CopyText(helpPath_, path);
  vcl::Application->SetHelpFile(helpPath_);
  SetHelpFile(helpPath_);
  SetBorderStyle(vcl::bsDialog);
  // Enter is decided by HandleKey (OK only while the input is valid), so OK
  // is no default button; Esc goes to Cancel in any case.
  SetKeyPreview(true);
  pButtonOk = Make<vcl::TButton>("pButtonOk", this, 0, 0, 75, 25);
  pButtonOk->SetCaption("OK");
  pButtonOk->SetModalResult(vcl::mrOk);
  pButtonCancel = Make<vcl::TButton>("pButtonCancel", this, 0, 0, 75, 25);
  pButtonCancel->SetCaption(FormText("Отмена"));
  pButtonCancel->SetModalResult(vcl::mrCancel);
  pButtonCancel->SetCancel(true);
  pButtonHelp = Make<vcl::TButton>("pButtonHelp", this, 0, 0, 75, 25);
  pButtonHelp->SetCaption(FormText("Справка"));
  pButtonHelp->OnClick = [this](vcl::TObject*) { ShowHelp(); };
  OnKeyUp = [this](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    HandleKey(static_cast<int16_t>(key));
  };
  // OK with input that failed its check leaves the dialog open.
  OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
    // Only OK is held back; Cancel closes the form even while the input is invalid.
    if (ModalResult() == vcl::mrOk && !inputValid_) canClose = false;
  };
}

// Pairs with the constructor's disabling call, so the host window stays unusable for as long as
// the dialog object lives, even after the form has closed.
TDlg::~TDlg() { HostEnableMainWindow(1); }

void TDlg::ShowHelp() {
  if (!inputValid_) return;
  // A topic set through SetHelpTopic wins; the form's own help context is taken over only while
  // helpContext_ is still 0.
  if (helpContext_ == 0 && HelpContext() != 0) helpContext_ = HelpContext();
  HostShowHelp(helpPath_, helpCommand_, helpContext_);
  SetHelpContext(helpContext_);
}

void TDlg::SetHelpTopic(int topic) {
  helpContext_ = topic;
  SetHelpContext(topic);
}

bool TDlg::RunUntilValid() {
  int result;
  do {
    // Backs up the close query: should the form still end with OK while the input is invalid, it
    // is shown again instead of returning true.
    result = ShowModal();
  } while (result == vcl::mrOk && !inputValid_);
  return result == vcl::mrOk;
}

void TDlg::HandleKey(int16_t key) {
  // A key that already closed the form does nothing more.
  if (ModalResult() != vcl::mrNone) return;
  switch (key) {
    case vcl::VK_RETURN:
      // In a form locked by LockControls OK is disabled, so Enter closes it through Cancel.
      if (pButtonOk->Enabled() && inputValid_)
        pButtonOk->Click();
      else
        pButtonCancel->Click();
      break;
    case vcl::VK_ESCAPE:
      pButtonCancel->Click();
      break;
    case vcl::VK_F1:
      if (inputValid_) pButtonHelp->Click();
      break;
    default:
      break;
  }
}

void TDlg::FilterNumberKey(int maxLength, char& key, bool allowMinus,
                           bool allowPoint, const AnsiString& text) {
  const std::string& t = text.str();
  const int length = text.Length();
  switch (key) {
    // Ctrl+C, Backspace, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these control characters and must
    // pass for editing to work. Pasted text is not filtered here, so the readers and range checks
    // have to judge it.
    case 3:
    case 8:
    case 22:
    case 24:
    case 26:
      return;
    case 13:
      // Enter arrives here as a key press before HandleKey sees its key-up; the ModalResult tests
      // keep one keystroke from clicking twice once the form is closing.
      if (ModalResult() != vcl::mrNone) return;
      if (pButtonOk->Enabled() && inputValid_)
        pButtonOk->Click();
      else
        pButtonCancel->Click();
      return;
    case 27:
      if (ModalResult() == vcl::mrNone) pButtonCancel->Click();
      return;
    case ',':
    case '.':
      // A comma is turned into a point, and a second separator of either kind is dropped: after
      // "1.5" both ',' and '.' give 0.
      if (length <= maxLength && allowPoint &&
          t.find_first_of(".,") == std::string::npos)
        key = '.';
      else
        key = 0;
      return;
    case '-':
      if (!(length <= maxLength && allowMinus &&
            t.find('-') == std::string::npos))
        key = 0;
      return;
    default:
      if (key >= '0' && key <= '9') {
        // The length is that of the text before this key: with maxLength 5 a sixth digit is still
        // taken and a seventh is dropped.
        if (length > maxLength) key = 0;
        return;
      }
      key = 0;
  }
}

int TDlg::SelectComboText(vcl::TComboBox* box, AnsiString& text) {
  if (!box || box->Items()->Count() == 0) {
    text = "";
    return -1;
  }
  int i = box->Items()->IndexOf(text);
  // An unknown text falls back to the first item and the caller's text is overwritten: with items
  // "100" and "200", "150" becomes "100" and the result is 0.
  if (i < 0) i = 0;
  box->SetItemIndex(i);
  text = box->Items()->Strings(i);
  return i;
}

int TDlg::SelectComboItem(vcl::TComboBox* box, const char* text) {
  // The replacement text lands in this local copy, so the caller learns only the index.
  AnsiString t(text ? text : "");
  return SelectComboText(box, t);
}

int TDlg::SelectComboItemStr(vcl::TComboBox* box, AnsiString text) {
  return SelectComboText(box, text);
}

int TDlg::AddComboItem(vcl::TComboBox* box, const char* text) {
  return AddComboItemStr(box, AnsiString(text ? text : ""));
}

int TDlg::AddComboItemStr(vcl::TComboBox* box, const AnsiString& text) {
  if (!box) return -1;
  int i = box->Items()->IndexOf(text);
  if (i >= 0) return i;
  return box->Items()->Add(text);
}

void TDlg::SortComboNumbers(vcl::TComboBox* box) {
  if (!box) return;
  // Sorting must be off before the rewrite, because a box sorted as text would put "1000" before
  // "200".
  box->SetSorted(false);
  vcl::TStringList* items = box->Items();
  if (items->Count() == 0) return;
  std::vector<int> values;
  // Expects whole numbers: an item that is not one is read as 0 and written back as "0".
  // Duplicates are kept, so the item count does not change.
  for (int i = 0; i < items->Count(); ++i)
    values.push_back(TextToInt(items->Strings(i)));
  std::sort(values.begin(), values.end());
  for (int i = 0; i < items->Count(); ++i)
    items->SetStrings(i, vcl::IntToStr(values[i]));
}

bool TDlg::CheckRange(vcl::TWinControl* control, double min, double max,
                      double value) {
  // While checks are suspended the result is false, yet no message appears and inputValid_ keeps
  // its value; false alone does not mean the number was refused.
  if (checkSuspension_ != -1) return false;
  if (min <= value && value <= max) {
    inputValid_ = 1;
    return true;
  }
  AnsiString text;
  text.sprintf("%s %.0f ... %.0f ", Dic->GetStr(ids::kRangeText), min, max);
  HostErrorMessage(text.c_str());
  if (control) control->SetFocus();
  // Cleared after the focus change, so the failure stands even if a handler run by SetFocus sets
  // the flag.
  inputValid_ = 0;
  return false;
}

bool TDlg::CheckIntRange(vcl::TWinControl* control, int min, int max) {
  if (checkSuspension_ != -1) return false;
  // An empty or non-integer text counts as 0 and so passes when the range includes 0.
  int v = control ? TextToInt(vcl::Trim(control->Text())) : 0;
  // With whole numbers the 0.1 margins change nothing: for max 100, 100 passes and 101 is still
  // above 100.1.
  if (min <= v + 0.1 && v <= max + 0.1) {
    // A value corrected after a failed check makes OK work again.
    inputValid_ = 1;
    return true;
  }
  AnsiString text;
  text.sprintf("%s %i ... %i ", Dic->GetStr(ids::kRangeText), min, max);
  HostErrorMessage(text.c_str());
  if (control && control->CanFocus()) control->SetFocus();
  inputValid_ = 0;
  return false;
}

// There is one saved value for the whole dialog, so entering another box replaces it; a restore
// has to happen before the next SaveEditValue.
void TDlg::SaveEditValue(vcl::TControl* control) {
  savedValue_ = ControlNumber(control);
}

void TDlg::EditDouble(vcl::TControl* control, double* value, bool read) {
  if (!control || !value) return;
  if (read) {
    *value = ControlNumber(control);
    return;
  }
  *value = savedValue_;
  control->SetText(AnsiString::Format("%.0f", *value));
}

void TDlg::EditInt(vcl::TControl* control, int* value, bool read) {
  if (!control || !value) return;
  if (read) {
    *value = TextToInt(vcl::Trim(control->Text()));
    return;
  }
  *value = static_cast<int>(savedValue_ + 0.5);
  control->SetText(vcl::IntToStr(*value));
}

void TDlg::EditFloat(vcl::TControl* control, float* value, bool read) {
  if (!control || !value) return;
  if (read) {
    *value = static_cast<float>(ControlNumber(control));
    return;
  }
  *value = static_cast<float>(savedValue_);
  control->SetText(AnsiString::Format("%.0f", static_cast<double>(*value)));
}

void TDlg::LockControls(vcl::TComponent* root, bool editable) {
  // An editable form is left as it stands: passing true does not undo an earlier lock.
  if (editable) return;
  SetControlsEnabled(root, false);
  // Set directly, because root may be a part of the form that does not own these buttons.
  pButtonOk->SetEnabled(false);
  pButtonCancel->SetEnabled(true);
  pButtonHelp->SetEnabled(true);
}

void TDlg::SetControlsEnabled(vcl::TComponent* component, bool enabled) {
  if (!component) return;
  auto* control = dynamic_cast<vcl::TControl*>(component);
  if (control && IsInputClass(control->ClassName()) &&
      !IsUnlockable(control->Name()))
    control->SetEnabled(enabled);
  // Follows ownership, not placement on the form, and goes on through components that are not
  // controls, so owned controls at any depth are reached.
  for (int i = 0; i < component->ComponentCount(); ++i)
    SetControlsEnabled(component->Components(i), enabled);
}

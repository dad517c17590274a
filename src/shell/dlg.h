// The base form of every library dialog: ties the dialog to the host (main
// window disabled while it exists, help through the host), the keyboard
// behaviour shared by all dialogs (Enter, Esc, F1), the key filter of
// numeric boxes, range checks, number <-> edit-box helpers, combo-box
// helpers and the read-only switch.
#pragma once

#include <cstdint>
#include <limits>

#include "vcl/controls.h"

class TDlg : public vcl::TForm {
 public:
  // Makes the three buttons (OK, Cancel, Help) on the form; each subclass
  // places them.  The host main window stays disabled until the destructor.
  explicit TDlg(vcl::TComponent* owner);
  ~TDlg() override;
  vcl::AnsiString ClassName() const override { return "TDlg"; }

  vcl::TButton* pButtonOk = nullptr;
  vcl::TButton* pButtonCancel = nullptr;
  vcl::TButton* pButtonHelp = nullptr;

  // Help at the dialog's topic, through the host (nothing while the input
  // is not valid).
  virtual void ShowHelp();
  virtual void SetHelpTopic(int topic);
  // Fill the controls from the dialog's data / copy the entered values
  // back.  Nothing here.
  virtual void InitControls() {}
  virtual void StoreResult() {}
  // Shows the form until it closes with OK and valid input (true) or with
  // anything else (false).
  virtual bool RunUntilValid();

  // Enter clicks OK while it is enabled and the input valid (else Cancel),
  // Esc clicks Cancel, F1 clicks Help while the input is valid.
  void HandleKey(int16_t key);
  // The body of a numeric box's key-press handler: drops (key := 0) what a
  // number of at most maxLength + 1 characters cannot hold.
  void FilterNumberKey(int maxLength, char& key, bool allowMinus,
                       bool allowPoint, const vcl::AnsiString& text);

  // Selects the item equal to text (item 0 when none); text := the item.
  // -1 (text "") for an empty box.
  static int SelectComboText(vcl::TComboBox* box, vcl::AnsiString& text);
  static int SelectComboItem(vcl::TComboBox* box, const char* text);
  static int SelectComboItemStr(vcl::TComboBox* box, vcl::AnsiString text);
  // Index of the item equal to text, appended when missing.
  static int AddComboItem(vcl::TComboBox* box, const char* text);
  static int AddComboItemStr(vcl::TComboBox* box, const vcl::AnsiString& text);
  // Unsorts the box and rewrites its items in ascending numeric order.
  static void SortComboNumbers(vcl::TComboBox* box);

  // Range checks: a failure shows text 556 with the bounds, puts the focus
  // back into the control and marks the input invalid.
  bool CheckRange(vcl::TWinControl* control, double min, double max,
                  double value);
  bool CheckIntRange(vcl::TWinControl* control, int min, int max);

  // Edit boxes and numbers: SaveEditValue on entry; read (true) or restore
  // the saved value (false) on exit.
  void SaveEditValue(vcl::TControl* control);
  void EditDouble(vcl::TControl* control, double* value, bool read);
  void EditInt(vcl::TControl* control, int* value, bool read);
  void EditFloat(vcl::TControl* control, float* value, bool read);

  // Read-only mode: with editable false only Cancel and Help stay usable.
  void LockControls(vcl::TComponent* root, bool editable);
  static void SetControlsEnabled(vcl::TComponent* component, bool enabled);

  bool InputValid() const { return inputValid_ != 0; }
  void SetInputValid(bool v) { inputValid_ = v ? 1 : 0; }
  // -1: range checks active; anything else: suspended.
  int16_t CheckSuspension() const { return checkSuspension_; }
  void SetCheckSuspension(int16_t v) { checkSuspension_ = v; }
  int HelpTopic() const { return helpContext_; }
  const char* HelpPath() const { return helpPath_; }
  double SavedValue() const { return savedValue_; }

 protected:
  uint8_t editable_ = 1;
  double savedValue_ = 0;
  uint8_t inputValid_ = 1;
  int16_t checkSuspension_ = -1;
  int32_t helpContext_ = 0;
  int32_t helpCommand_ = 1;
  char helpPath_[255] = {};
};

// The text of a control read as a number (0 when it is not one).
double ControlNumber(const vcl::TControl* control);
// The leading whole number of a control's text (TextToWhole): what a box of
// integers (a design code, an angle, a size) stands for.
int ControlWhole(const vcl::TControl* control);
// The leading number of a control's text (TextToDouble), 0 unless finite
// and within the limit: flows, speeds, heights as a box's owner uses them.
double ControlFinite(const vcl::TControl* control,
                     double limit = std::numeric_limits<double>::max());
// The number typed into a box; NaN when its text is not a finite number
// (a range check then refuses it).
double EnteredNumber(const vcl::TControl* control);

// The forms' design-time texts are written in the source as UTF-8 and are
// turned into Windows-1251 when a form is built.
vcl::AnsiString FormText(const char* utf8);

// Tells the user that a path is longer than a record field holds and was
// not taken.
void ShowLongPathMessage(const char* path);

// The input box that asks for one number, the air-flow and pressure
// converters, and the open-file dialog that starts in a host folder named by
// a key.  One form, TFormInput, serves all of them.
#pragma once

#include "dlg.h"

class TFormInput : public TDlg {
 public:
  enum Mode { kInput = 0, kPressure = 1, kFlow = 2 };
  // The form with the panel of `mode` shown.
  TFormInput(vcl::TComponent* owner, int mode);
  vcl::AnsiString ClassName() const override { return "TFormInput"; }

  vcl::TPanel* pPanelEdit = nullptr;
  vcl::TLabel* pLabel = nullptr;
  vcl::TEdit* pEdit = nullptr;
  vcl::TPanel* pPanelPres = nullptr;
  vcl::TEdit* pEditPres = nullptr;
  vcl::TComboBox* pComboBoxPres = nullptr;
  vcl::TPanel* pPanelWork = nullptr;
  vcl::TEdit* pEditWork = nullptr;
  vcl::TComboBox* pComboBoxWork = nullptr;
  vcl::TPanel* pPanelButton = nullptr;
  vcl::TOpenDialog* pOpenDialog = nullptr;

  int Mode() const { return mode_; }
  double EnteredValue() const { return entered_; }
  void SetEnteredValue(double v) { entered_ = v; }
  // Show the entered value in the base unit of the selected unit: the text
  // shown ("" below the threshold), with the base unit when `withUnit`.
  vcl::AnsiString ShowFlow(bool withUnit);
  vcl::AnsiString ShowPressure(bool withUnit);

 private:
  void FormActivate();
  void pEditWorkChange();
  void pEditPresChange();
  vcl::AnsiString ShowConverted(vcl::TEdit* box, vcl::TComboBox* units,
                                const double* factors, double threshold,
                                bool withUnit);
  void ValueEdited(vcl::TEdit* box, vcl::TComboBox* units);

  int32_t mode_ = kInput;
  double entered_ = 0;
  bool showing_ = false;  // the program is writing the value box
};

// Asks for one number; on OK *out := the text typed and true.
bool InputText(const vcl::AnsiString& title, const vcl::AnsiString& prompt,
               const vcl::AnsiString& value, vcl::AnsiString* out);
bool InputTextId(int titleId, int promptId, const vcl::AnsiString& value,
                 vcl::AnsiString* out);
// Converters: value in, the converted value ("%.0f", "" when too small) out
// on OK; unchanged on cancel.
bool ConvertCapacity(vcl::AnsiString& value);
bool ConvertAirFlow(vcl::AnsiString& value);
bool ConvertPressure(vcl::AnsiString& value);
// The same on a control's text, written back on OK.
bool ConvertAirFlowIn(vcl::TControl* control);
bool ConvertPressureIn(vcl::TControl* control);

// key: "libs", "bin", "sys"...; subPath below that folder; the dialog starts
// with fileName (or path when fileName is null).  path: 255-byte buffer,
// the chosen file on OK.  False on cancel (path unchanged).
bool BrowseFile(const char* key, const char* subPath, const char* filter,
                const char* fileName, char* path);
// Host folder kind of a folder key (letter case ignored).
int FolderKindOfKey(const char* key);

// Unit factors to the base unit, by position in the unit box.
extern const double kFlowFactors[3];
extern const double kPressureFactors[6];

// Numbers to texts and back for the dialogs and documents, with fixed
// fallbacks instead of failures; fitting a grid's columns; and CSpinStep, an
// up-down control whose step grows while the user keeps clicking.
#pragma once

#include <cstdint>

#include "vcl/controls.h"

// "%i"; "0" when formatting fails.
void IntToText(vcl::AnsiString* out, int value);
// The whole text as an integer; 0 when it is not one.
int TextToInt(const vcl::AnsiString& text);
// "%g"; "0" when formatting fails.
void DoubleToText(vcl::AnsiString* out, double value);
// The longest leading part that reads as a decimal number (blanks skipped,
// a point as separator, an exponent allowed); 0 when there is none.
double TextToDouble(const vcl::AnsiString& text);
// The leading whole number (blanks skipped, a sign, digits), as the C
// library's atoi reads it: "12abc" and "1,5" give 12 and 1; 0 when there is
// none or it lies beyond an int.
int TextToWhole(const vcl::AnsiString& text);
// TextToDouble held finite and within the limit: 0 for "1e999" or a value
// whose magnitude exceeds the limit.
double TextToFinite(const vcl::AnsiString& text, double limit);
// Millimetres as metres "%.3f"; values above 999000 in magnitude are taken
// as a thousand times too large first.  "0.000" when formatting fails.
void MmToMetreText(vcl::AnsiString* out, double millimetres);
// Metres to millimetres; a value above 999 in magnitude is taken as
// millimetres already.
double MetreTextToMm(const vcl::AnsiString& text);
// "#,##0.00": thousands grouped, two decimals, with the system's
// separators.
vcl::AnsiString FormatGroupedNumber(double value);

// Shares the client width equally among the columns (the last one takes
// the remainder).  Nothing for no grid or no columns.
void FitGridColumns(vcl::TStringGrid* grid);
// Every column as wide as its header text (row 0) plus 10 pixels.
void FitGridToHeaders(vcl::TStringGrid* grid);

class CSpinStep {
 public:
  CSpinStep();
  // Binds the visible value box, the hidden step box and the up-down, lays
  // them out and resets the limits (0..1000000, factor 1, step growing).
  void Attach(vcl::TEdit* valueBox, vcl::TEdit* stepBox, vcl::TUpDown* upDown);
  void SetLimits(bool fixed, int minimum, int maximum, int16_t word,
                 float factor);
  // Back to single steps (the mouse was released on the up-down).
  void ResetStep();
  // The step box changed: move the value by sign x multiplier x factor.
  void Step();

  int16_t Multiplier() const { return multiplier_; }

 private:
  vcl::TEdit* valueBox_ = nullptr;
  vcl::TEdit* stepBox_ = nullptr;
  vcl::TUpDown* upDown_ = nullptr;
  uint8_t fixed_ = 0;
  int16_t multiplier_ = 1;
  int32_t maximum_ = 1000000;
  int32_t minimum_ = 0;
  int16_t word_ = 1;
  float factor_ = 1.0f;
  uint8_t placeBeside_ = 1;
  uint8_t associate_ = 1;
};

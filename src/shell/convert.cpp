/*
 * Scans numbers out of free text and writes numbers back, giving a fixed value when the input does
 * not fit. The printf-style formatters go through Print, which leaves the caller's text alone on
 * failure so that its callers can put in their own fallback. TextToDouble does the scanning for
 * TextToFinite, MetreTextToMm and the spin stepper. The stepper needs Attach first and SetLimits
 * after it, because Attach puts the default limits back; then Step handles changes of the step box
 * and ResetStep ends a run of clicks.
 */
#include "convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using vcl::AnsiString;

namespace {

// Formats into a text; false when snprintf fails or the text does not fit.
template <class... A>
bool Print(AnsiString* out, const char* format, A... args) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, format, args...);
  // The terminator needs a byte, so 63 characters fit and 64 count as failure; "%.3f" of a huge
  // value such as 1e300 ends here.
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return false;
  *out = buf;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a number may start: past the blanks the C library's readers skip.
size_t SkipBlanks(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' ||
                          s[i] == '\n' || s[i] == '\f' || s[i] == '\v'))
    ++i;
  return i;
}

}  // namespace

void IntToText(AnsiString* out, int value) {
  if (!out) return;
  if (!Print(out, "%i", value)) *out = "0";
}

int TextToInt(const AnsiString& text) {
  int v = 0;
  return vcl::TryStrToInt(text, v) ? v : 0;
}

void DoubleToText(AnsiString* out, double value) {
  if (!out) return;
  if (!Print(out, "%g", value)) *out = "0";
}

double TextToDouble(const AnsiString& text) {
  const std::string& s = text.str();
  size_t i = SkipBlanks(s);
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  // Covers an empty text, a lone sign and a lone point.
  if (digits == 0) return 0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // An exponent counts only with a digit behind it: "2e+" reads as 2, "2e+3" as 2000.
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      end = j;
    }
  }
  std::string number = s.substr(start, end - start);
  // std::from_chars accepts a leading minus but no plus, so the plus has to go before the call.
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  if (!number.empty() && number[0] == '.') number.insert(0, "0");
  if (number.size() >= 2 && number[0] == '-' && number[1] == '.')
    number.insert(1, "0");
  double v = 0;
  auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  // Out of range: the magnitude the text stands for, as far as a double
  // holds it.
  if (r.ec == std::errc::result_out_of_range)
    return std::strtod(number.c_str(), nullptr);
  return r.ec == std::errc() ? v : 0;
}

int TextToWhole(const AnsiString& text) {
  const std::string& s = text.str();
  size_t i = SkipBlanks(s);
  const size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t first = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == first) return 0;
  // Only a plus is stepped over, since from_chars reads the minus itself. "3000000000" does not
  // fit an int, so the call reports an error and the result is 0.
  const size_t sign = s[start] == '+' ? 1 : 0;
  int v = 0;
  auto r = std::from_chars(s.data() + start + sign, s.data() + i, v);
  return r.ec == std::errc() ? v : 0;
}

double TextToFinite(const AnsiString& text, double limit) {
  const double v = TextToDouble(text);
  // The limit itself passes: with limit 100, "-100" stays -100 and "100.5" gives 0.
  return std::isfinite(v) && std::fabs(v) <= limit ? v : 0;
}

void MmToMetreText(AnsiString* out, double millimetres) {
  if (!out) return;
  double v = millimetres;
  // 999000 itself is still plain millimetres and gives "999.000"; 1500000 is first cut to 1500 and
  // gives "1.500".
  if (std::fabs(v) > 999000) v /= 1000;
  if (!Print(out, "%.3f", v / 1000)) *out = "0.000";
}

double MetreTextToMm(const AnsiString& text) {
  double v = TextToDouble(text);
  // "2.5" gives 2500 and "999" gives 999000, while "1500" stays 1500.
  if (std::fabs(v) > 999) return v;
  return v * 1000;
}

vcl::AnsiString FormatGroupedNumber(double value) {
  if (!std::isfinite(value)) return "0";
  return vcl::FormatFloat("#,##0.00", value);
}

void FitGridColumns(vcl::TStringGrid* grid) {
  if (!grid || grid->ColCount() <= 0) return;
  int count = grid->ColCount();
  int available = grid->ClientWidth() - grid->GridLineWidth() * count;
  int w = available / count;
  grid->SetDefaultColWidth(w);
  // The integer division can leave a rest: 3 columns in 302 pixels with 1-pixel lines share 299,
  // so two get 99 and the last gets 101.
  if (w * count < available)
    grid->SetColWidths(count - 1, w + available - w * count);
}

void FitGridToHeaders(vcl::TStringGrid* grid) {
  if (!grid) return;
  for (int i = 0; i < grid->ColCount(); ++i)
    grid->SetColWidths(i, grid->Canvas->TextWidth(grid->Cells(i, 0)) + 10);
}

CSpinStep::CSpinStep() : placeBeside_(1), associate_(1) {}

void CSpinStep::Attach(vcl::TEdit* valueBox, vcl::TEdit* stepBox,
                       vcl::TUpDown* upDown) {
  valueBox_ = valueBox;
  stepBox_ = stepBox;
  upDown_ = upDown;
  if (stepBox_ && valueBox_) {
    stepBox_->SetVisible(false);
    stepBox_->SetTabStop(false);
    stepBox_->SetBounds(valueBox_->Left(), valueBox_->Top(), valueBox_->Width(),
                        valueBox_->Height());
  }
  if (upDown_ && valueBox_ && stepBox_ && placeBeside_) {
    upDown_->SetLeft(valueBox_->Left() + valueBox_->Width());
    upDown_->SetTop(stepBox_->Top());
  }
  if (stepBox_) stepBox_->SetEnabled(true);
  if (upDown_) {
    upDown_->SetIncrement(1);
    upDown_->SetMax(32766);
    upDown_->SetMin(-32766);
    // The up-down drives the hidden step box, not the value box, so the step box holds a signed
    // click count that Step turns into a change of the value.
    if (associate_ && stepBox_) upDown_->SetAssociate(stepBox_);
  }
  multiplier_ = 1;
  if (stepBox_) stepBox_->SetText("0");
  SetLimits(false, 0, 1000000, 1, 1.0f);
}

void CSpinStep::SetLimits(bool fixed, int minimum, int maximum, int16_t word,
                          float factor) {
  fixed_ = fixed ? 1 : 0;
  minimum_ = minimum;
  maximum_ = maximum;
  word_ = word;
  factor_ = factor;
}

// Position and text are both zeroed: with the position left at 30, the next click would count as
// 31 and the step after it would jump by 100.
void CSpinStep::ResetStep() {
  multiplier_ = 1;
  // The up-down counts its clicks from here again.
  if (upDown_) upDown_->SetPosition(0);
  if (stepBox_) stepBox_->SetText("0");
}

void CSpinStep::Step() {
  if (!valueBox_ || !stepBox_) return;
  int n = TextToInt(stepBox_->Text());
  if (std::abs(n) < 10) multiplier_ = 1;
  // The sign of the whole count gives the direction. A count of 0 moves nothing, but the value is
  // still held to the limits and written back.
  int s = n > 0 ? 1 : (n < 0 ? -1 : 0);
  double d = TextToDouble(valueBox_->Text()) +
             static_cast<double>(s) * multiplier_ * factor_;
  AnsiString text;
  if (d < minimum_ - 0.0001) {
    IntToText(&text, minimum_);
  } else if (d > maximum_ + 0.0001) {
    IntToText(&text, maximum_);
  } else {
    IntToText(&text, static_cast<int>(std::trunc(d + 0.5)));
    // The new multiplier takes effect at the next step: count 11 still moves by 1 x factor and
    // sets 5, so count 12 moves by 5 x factor. Counts from 15 set 10 and counts from 25 set 100. A
    // step stopped at a limit leaves the multiplier as it is.
    if (!fixed_) {
      int a = std::abs(n);
      if (a > 24)
        multiplier_ = 100;
      else if (a > 14)
        multiplier_ = 10;
      else if (a > 10)
        multiplier_ = 5;
    }
  }
  valueBox_->SetText(text);
}

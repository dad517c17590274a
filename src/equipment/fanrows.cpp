/*
 * Turns fan numbers from the catalogue into a variant code, a whole count and the text pieces of a
 * specification row, with units and words taken from DicString.
 */
#include "fanrows.h"

#include <cmath>
#include <cstdio>

#include "cdic.h"
#include "convert.h"
#include "lifetime.h"

int16_t FanVariantCode(double fanNumber) {
  // Adding a half before truncation rounds positive numbers, so 3.55 gives 355 even if the product
  // falls just short. The range test must precede the cast, which is undefined for values outside
  // int16_t.
  const double code = std::trunc(fanNumber * 100 + 0.5);
  if (!std::isfinite(code) || code < INT16_MIN || code > INT16_MAX) return 0;
  return static_cast<int16_t>(code);
}

int FanCount(double value) {
  return std::isfinite(value) && std::fabs(value) < 1e6
             ? static_cast<int>(std::trunc(value))
             : 0;
}

std::string FanPowerText(double power, bool grouped) {
  char buffer[160];
  if (grouped)
    std::snprintf(buffer, sizeof buffer, "N=%s %s,  ",
                  FormatGroupedNumber(power).c_str(), DicString(1829).c_str());
  else
    std::snprintf(buffer, sizeof buffer, "N=%.2f %s,  ", power,
                  DicString(1829).c_str());
  return buffer;
}

std::string FanSpeedText(double speed) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "n=%.0f %s", speed,
                DicString(1830).c_str());
  return buffer;
}

std::string FanIsolatorText(const char* type, size_t width, int count) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " - %i %s", count,
                DicString(610).c_str());
  // strnlen stops at the field's width, since a full field may have no terminator.
  return DicString(1831) + " " + std::string(type, strnlen(type, width)) +
         buffer;
}

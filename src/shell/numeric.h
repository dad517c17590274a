// Comparisons of measured values that every layer shares.
#pragma once

#include <cmath>

// The catalogues' and the dialogs' slack: sizes closer than this are one.
inline constexpr double kSizeSlack = 0.1;

// a and b differ by less than the tolerance.
inline bool Near(double a, double b, double tolerance = kSizeSlack) {
  return std::fabs(a - b) < tolerance;
}

// Every value is a finite number.
template <class... Values>
bool Finite(Values... values) {
  return (std::isfinite(static_cast<double>(values)) && ...);
}

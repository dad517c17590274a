// Codes kept in stored records (a design, purpose, drive, connection,
// count) read back into the lists they index.
#pragma once

#include <cmath>

// The whole number a stored code holds when that lies in [first, last];
// `unknown` for anything else: outside the list, not finite, or beyond what
// an int holds (a cast of such a float would be undefined).
inline int StoredCode(double v, int first, int last, int unknown = -1) {
  if (!std::isfinite(v) || v < first || v >= last + 1.0) return unknown;
  return static_cast<int>(std::trunc(v));
}

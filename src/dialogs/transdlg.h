// What the transition dialogs share: reading a catalogue table into rows
// and the integer size texts of the size lists.
#pragma once

#include <cmath>
#include <vector>

#include "catalogue.h"
#include "dlgkit.h"
#include "vcl/sysutils.h"

namespace transdlg {

// A size that a size list can show: finite and within the range of an
// integer text.
inline bool SoundSize(double v) {
  return std::isfinite(v) && v > -1e7 && v < 1e7;
}

// "%i" of the size truncated towards zero.
inline vcl::AnsiString SizeText(double v) {
  return vcl::IntToStr(SoundSize(v) ? static_cast<int>(v) : 0);
}

// Reads the usable rows of the type's table into `rows`, leaving out the
// rows that `sound` rejects (sizes a list cannot show).  False, rows
// untouched, when there is no table.
template <class Row, class Sound>
bool ReadTableRows(int type, std::vector<Row>* rows, Sound sound) {
  if (!ReadCatalogue(type, rows)) return false;
  std::erase_if(*rows, [&](const Row& row) { return !sound(row); });
  return true;
}

}  // namespace transdlg

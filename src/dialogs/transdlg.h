// What the transition dialogs share: reading a catalogue table into rows
// and the integer size texts of the size lists.
#pragma once

#include <cmath>
#include <vector>

#include "catalogue.h"
#include "vcl/sysutils.h"

namespace transdlg {

// A size that a size list can show: finite and within the range of an
// integer text.
inline bool SoundSize(double v) {
  return std::isfinite(v) && v > -1e7 && v < 1e7;
}

// Every value finite (a row's length and catalogue values go into the
// element's stored record, which holds no infinities or NaNs).
template <class... T>
bool AllFinite(T... v) {
  return (std::isfinite(static_cast<double>(v)) && ...);
}

// "%i" of the size truncated towards zero.
inline vcl::AnsiString SizeText(double v) {
  return vcl::IntToStr(SoundSize(v) ? static_cast<int>(v) : 0);
}

// Adds the text unless the list holds it; true when it was added.
inline bool AddAbsent(vcl::TStringList* list, const vcl::AnsiString& text) {
  if (list->IndexOf(text) >= 0) return false;
  list->Add(text);
  return true;
}

// Reads every row of the type's table through the opener into `rows`,
// leaving out the rows that `sound` rejects (sizes a list cannot show,
// values that are not finite).  False, rows
// untouched, when the table cannot be opened.
template <class Row, class Sound>
bool ReadTableRows(bool (*open)(int, int*, int*), int type,
                   std::vector<Row>* rows, Sound sound) {
  int source = 0, relation = 0;
  if (!open(type, &source, &relation)) return false;
  rows->clear();
  for (Row row{}; ReadCatalogueRow(source, relation, &row); row = Row{})
    if (sound(row)) rows->push_back(row);
  CloseCatalogue(source, relation);
  return true;
}

}  // namespace transdlg

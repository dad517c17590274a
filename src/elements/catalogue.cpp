// Catalogue tables: the host text-database protocol, the straight-duct
// openers and row matching.
#include "catalogue.h"

#include <cmath>
#include <cstring>

#include "lifetime.h"
#include "mainvent.h"
#include "numeric.h"
#include "servisv.h"

namespace {

// Declares one field on the relation being declared.
void DeclareField(const CatalogueField& f) {
  // A kind other than 'd' or 'f' is declared as text of the given width, which agrees with how
  // CatalogueFieldBytes sizes it; a new kind must be added in both places or the row offsets
  // drift.
  switch (f.kind) {
    case 'd':
      HostDbDoubleField(f.name);
      break;
    case 'f':
      HostDbFloatField(f.name);
      break;
    default:
      HostDbCharField(f.name, f.width, 0);
      break;
  }
}

}  // namespace

bool OpenCatalogueTable(const char* path, const CatalogueField* fields,
                        size_t count, const char* columns, int* source,
                        int* relation) {
  // Checked before the first host call, so a refusal leaves the caller's handles as they were and
  // nothing to close.
  if (!path || !source || !relation) return false;
  *source = HostDbCreateSource("TXT_DB");
  HostDbAttachFile(*source, path);
  *relation = HostDbBeginRelation(*source);
  // The order of declaration is the row layout: for CSHconC, d fills bytes 0 to 7, l 8 to 15 and
  // Mk 16 to 25, so a swapped pair would put values into the wrong members.
  for (size_t i = 0; i < count; ++i) DeclareField(fields[i]);
  HostDbEndRelation();
  HostDbOpenQuery(*source, *relation, columns ? columns : "");
  return true;
}

void CloseCatalogue(int source, int relation) {
  HostDbCloseQuery(source, relation, 0);
  HostDbDetachFile(source);
  HostDbDeleteSource(source);
}

bool CatalogueTablePath(int type, char (&path)[255]) {
  path[0] = 0;
  return LookupCatalogueFile(type, path);
}

bool OpenConstRectCatalogue(int type, int* source, int* relation) {
  return OpenCatalogue<CSHconR>(type, source, relation);
}

bool OpenConstCirCatalogue(int type, int* source, int* relation) {
  return OpenCatalogue<CSHconC>(type, source, relation);
}

bool CatalogueNumbersFinite(const void* row, const CatalogueField* fields,
                            size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(row);
  for (size_t i = 0; i < count; ++i) {
    const CatalogueField& f = fields[i];
    if (f.kind == 'd') {
      double v;
      // Copied out rather than read through a pointer because packed fields can be misaligned: t
      // of CSHconR starts at byte 34.
      std::memcpy(&v, bytes, sizeof v);
      if (!std::isfinite(v)) return false;
    } else if (f.kind == 'f') {
      float v;
      std::memcpy(&v, bytes, sizeof v);
      if (!std::isfinite(v)) return false;
    }
    // Text fields are not tested, but they must still be stepped over to reach the numbers behind
    // them.
    bytes += CatalogueFieldBytes(f);
  }
  return true;
}

bool FindConstRectRow(int type, double a, double b, double tolerance,
                      CSHconR* row) {
  if (!row) return false;
  return FindCatalogueRow(type, row, [&](const CSHconR& r) {
    return Near(a, r.s, tolerance) && Near(b, r.h, tolerance);
  });
}

bool FindConstCirRow(int type, double diameter, double tolerance,
                     CSHconC* row) {
  if (!row) return false;
  return FindCatalogueRow(type, row, [&](const CSHconC& r) {
    return Near(diameter, r.d, tolerance);
  });
}

int MatchConstCirCatalogue(ElementParams* record, int type, double tolerance) {
  if (!record) return 0;
  CSHconC row;
  if (!FindConstCirRow(type, record->end[0].A, tolerance, &row)) return 0;
  // The duct takes the table's diameter, not just its data: with tolerance 0.5, a 199.8 duct
  // matching the 200 row becomes 200 at both ends.
  record->end[0].A = row.d;
  record->end[1].A = row.d;
  SetCatalogueData(record, row.Mk, row.t, row.m, row.p);
  return 1;
}

int16_t CatalogueMarkNumber(const char* mark, size_t width) {
  if (!mark) return 0;
  // Bounds the scan, so a mark that fills its field without a terminator is not read past the end.
  size_t n = strnlen(mark, width), i = 0;
  while (i < n && (mark[i] == ' ' || mark[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (mark[i] == '+' || mark[i] == '-')) negative = mark[i++] == '-';
  // A digit must follow the blanks and sign: "A12" gives 0, while "12A" gives 12 because the loop
  // below just stops at the letter.
  if (i == n || mark[i] < '0' || mark[i] > '9') return 0;
  long value = 0;
  for (; i < n && mark[i] >= '0' && mark[i] <= '9'; ++i) {
    value = value * 10 + (mark[i] - '0');
    // 32768 itself passes here because -32768 fits 16 bits; the range test below refuses the
    // positive one. Leaving early also keeps a long digit string from overflowing value.
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  if (value < INT16_MIN || value > INT16_MAX) return 0;
  return static_cast<int16_t>(value);
}

void SetCatalogueData(ElementParams* record, const char* mark, size_t width,
                      double t, double m, double p) {
  if (!record) return;
  record->mark = CatalogueMarkNumber(mark, width);
  record->catThickness = static_cast<float>(t);
  record->catMass = static_cast<float>(m);
  record->p = static_cast<float>(p);
  // CalcAreaMass of the straight ducts branches on this flag: 1 takes the table's mass, 0 computes
  // it from the sheet.
  record->massFromCat = m > 0.0001 ? 1 : 0;
}

// Catalogue tables: the text file of each element type beside the project
// database, read row by row through the host's text-database interface.
//
// A row record is a packed buffer laid out exactly as the fields a reader
// declares, back to back: a double takes 8 bytes, a float 4, a text field
// its declared width (NUL-terminated inside it).  Each row record below
// carries its field declaration and column list, and static_asserts that
// the declaration spans exactly the record, so the host never writes past
// the record whatever the table holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "elemparams.h"
#include "gdraft5.h"

// One declared field of a row: kind 'd' double, 'f' float, 'c' text.
struct CatalogueField {
  const char* name;
  char kind;
  int width;  // text fields only
};

constexpr size_t CatalogueFieldBytes(const CatalogueField& f) {
  return f.kind == 'd' ? 8 : f.kind == 'f' ? 4 : static_cast<size_t>(f.width);
}

// Offset of field `index` in the row; the whole row size for index == N.
template <size_t N>
constexpr size_t CatalogueFieldOffset(const CatalogueField (&fields)[N],
                                      size_t index) {
  size_t off = 0;
  for (size_t i = 0; i < index && i < N; ++i)
    off += CatalogueFieldBytes(fields[i]);
  return off;
}

template <size_t N>
constexpr size_t CatalogueRowSize(const CatalogueField (&fields)[N]) {
  return CatalogueFieldOffset(fields, N);
}

// Whether every field has a kind and text fields a width.
template <size_t N>
constexpr bool CatalogueFieldsValid(const CatalogueField (&fields)[N]) {
  for (size_t i = 0; i < N; ++i) {
    const CatalogueField& f = fields[i];
    if (f.kind != 'd' && f.kind != 'f' && f.kind != 'c') return false;
    if (f.kind == 'c' && f.width < 1) return false;
  }
  return true;
}

#pragma pack(push, 1)

// Straight rectangular duct table (type 1), 58 bytes.
struct CSHconR {
  double s;     // 0: width
  double h;     // 8: height
  double l;     // 16: piece length (not used by the element)
  char Mk[10];  // 24: mark
  double t;     // 34: sheet thickness
  double m;     // 42: mass per metre
  double p;     // 50: value "p"
  static constexpr CatalogueField kFields[] = {
      {"s", 'd', 0}, {"h", 'd', 0}, {"l", 'd', 0}, {"Mk", 'c', 10},
      {"t", 'd', 0}, {"m", 'd', 0}, {"p", 'd', 0}};
  static constexpr const char* kColumns = "2 3 4 5 6 7 8 ";
};

// Straight round duct table (type 6), 50 bytes.
struct CSHconC {
  double d;     // 0: diameter
  double l;     // 8: piece length (not used by the element)
  char Mk[10];  // 16: mark
  double t;     // 26: sheet thickness
  double m;     // 34: mass per metre
  double p;     // 42: value "p"
  static constexpr CatalogueField kFields[] = {{"d", 'd', 0},   {"l", 'd', 0},
                                               {"Mk", 'c', 10}, {"t", 'd', 0},
                                               {"m", 'd', 0},   {"p", 'd', 0}};
  static constexpr const char* kColumns = "2 3 4 5 6 7";
};

#pragma pack(pop)

static_assert(sizeof(CSHconR) == 58);
static_assert(CatalogueRowSize(CSHconR::kFields) == sizeof(CSHconR));
static_assert(CatalogueFieldsValid(CSHconR::kFields));
static_assert(offsetof(CSHconR, h) ==
              CatalogueFieldOffset(CSHconR::kFields, 1));
static_assert(offsetof(CSHconR, l) ==
              CatalogueFieldOffset(CSHconR::kFields, 2));
static_assert(offsetof(CSHconR, Mk) ==
              CatalogueFieldOffset(CSHconR::kFields, 3));
static_assert(sizeof(CSHconR::Mk) == CSHconR::kFields[3].width);
static_assert(offsetof(CSHconR, t) ==
              CatalogueFieldOffset(CSHconR::kFields, 4));
static_assert(offsetof(CSHconR, m) ==
              CatalogueFieldOffset(CSHconR::kFields, 5));
static_assert(offsetof(CSHconR, p) ==
              CatalogueFieldOffset(CSHconR::kFields, 6));

static_assert(sizeof(CSHconC) == 50);
static_assert(CatalogueRowSize(CSHconC::kFields) == sizeof(CSHconC));
static_assert(CatalogueFieldsValid(CSHconC::kFields));
static_assert(offsetof(CSHconC, l) ==
              CatalogueFieldOffset(CSHconC::kFields, 1));
static_assert(offsetof(CSHconC, Mk) ==
              CatalogueFieldOffset(CSHconC::kFields, 2));
static_assert(sizeof(CSHconC::Mk) == CSHconC::kFields[2].width);
static_assert(offsetof(CSHconC, t) ==
              CatalogueFieldOffset(CSHconC::kFields, 3));
static_assert(offsetof(CSHconC, m) ==
              CatalogueFieldOffset(CSHconC::kFields, 4));
static_assert(offsetof(CSHconC, p) ==
              CatalogueFieldOffset(CSHconC::kFields, 5));

// The protocol.  Opens the table file `path` with the fields declared in
// order and the column list: creates the "TXT_DB" source, attaches the
// file, declares the relation and opens the query.  Returns true with both
// handles set; a table the host cannot read then reads as one without rows.
// The caller reads with ReadCatalogueRow and closes with CloseCatalogue.
bool OpenCatalogueTable(const char* path, const CatalogueField* fields,
                        size_t count, const char* columns, int* source,
                        int* relation);
// Closes query, file and source, in that order.
void CloseCatalogue(int source, int relation);

// Opens a table for the row record Row (its fields and columns).
template <class Row>
bool OpenCatalogueRows(const char* path, int* source, int* relation) {
  static_assert(CatalogueRowSize(Row::kFields) == sizeof(Row));
  return OpenCatalogueTable(path, Row::kFields, std::size(Row::kFields),
                            Row::kColumns, source, relation);
}

// Reads the next row of a query opened for Row; false at the end.
template <class Row>
bool ReadCatalogueRow(int source, int relation, Row* row) {
  return HostDbNextRecord(source, relation, row) != 0;
}

// One pass over a table with the row record Row, closed when it goes.
template <class Row>
class CatalogueQuery {
 public:
  explicit CatalogueQuery(const char* path) {
    open_ = OpenCatalogueRows<Row>(path, &source_, &relation_);
  }
  ~CatalogueQuery() { Close(); }
  CatalogueQuery(const CatalogueQuery&) = delete;
  CatalogueQuery& operator=(const CatalogueQuery&) = delete;

  bool IsOpen() const { return open_; }
  bool Next(Row* row) {
    return open_ && ReadCatalogueRow(source_, relation_, row);
  }
  void Close() {
    if (open_) CloseCatalogue(source_, relation_);
    open_ = false;
  }

 private:
  int source_ = 0;
  int relation_ = 0;
  bool open_ = false;
};

// Straight-duct openers: the catalogue table of the type through the
// running command object; false, without any host call, when the table
// file does not exist (or no command runs).
bool OpenConstRectCatalogue(int type, int* source, int* relation);
bool OpenConstCirCatalogue(int type, int* source, int* relation);

// The first row in file order whose sizes lie strictly within the
// tolerance of the sizes given (|a - s| < tol and |b - h| < tol; |D - d| <
// tol).  The table is closed whether or not a row matched; false when none
// did or the table is missing (row then zeroed).
bool FindConstRectRow(int type, double a, double b, double tolerance,
                      CSHconR* row);
bool FindConstCirRow(int type, double diameter, double tolerance, CSHconC* row);
// Round duct: matches end-1 A of the record; on a match ends 1 and 2 take
// the row's diameter and the record its catalogue data.  1 matched, 0 not
// (record unchanged).
int MatchConstCirCatalogue(ElementParams* record, int type, double tolerance);

// A catalogue mark read as a decimal integer: leading blanks and a sign,
// then digits; 0 when it is no number or does not fit 16 bits.  Reads at
// most `width` bytes.
int16_t CatalogueMarkNumber(const char* mark, size_t width);
// Stores one catalogue row in the record: mark, sheet thickness, mass and
// "p"; the mass-from-catalogue byte is 1 when m > 0.0001.  Nothing else
// changes.
void SetCatalogueData(ElementParams* record, const char* mark, size_t width,
                      double t, double m, double p);
template <size_t N>
void SetCatalogueData(ElementParams* record, const char (&mark)[N], double t,
                      double m, double p) {
  SetCatalogueData(record, mark, N, t, m, p);
}

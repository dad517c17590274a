// Catalogue tables: the text file of each element type beside the project
// database, read row by row through the host's text-database interface.
//
// A row record is a packed buffer laid out exactly as the fields a reader
// declares, back to back: a double takes 8 bytes, a float 4, a text field
// its declared width (NUL-terminated inside it).  Each row record below
// carries its field declaration and column list, and static_asserts that
// the declaration spans exactly the record, so the host never writes past
// the record whatever the table holds.
//
// A row record is declared once, as a list of its fields in row order:
// `#define ROW_FIELDS(X) X(type, member, "field name") ...`, from which
// CATALOGUE_ROW makes the members, the field declaration `kFields` (the kind
// and width follow the member's type) and the column list `kColumns`; one
// CatalogueRowIs assert then checks the record's size.  A list may begin
// with a shared head list (the fire damper rows).  ReadCatalogue<Row>(type)
// gives the usable rows of a type's table; every reader goes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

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

// A text field of N bytes of a row record.
template <size_t N>
using CatalogueText = char[N];

// The field a member of type T declares: a double 'd', a float 'f', a text
// 'c' of its width.
template <class T>
struct CatalogueKind;
template <>
struct CatalogueKind<double> {
  static constexpr char kind = 'd';
  static constexpr int width = 0;
};
template <>
struct CatalogueKind<float> {
  static constexpr char kind = 'f';
  static constexpr int width = 0;
};
template <size_t N>
struct CatalogueKind<char[N]> {
  static constexpr char kind = 'c';
  static constexpr int width = static_cast<int>(N);
};

// The body of a row record from its field list FIELDS(X), each field
// X(type, member, "field name"), and its column list.
#define CATALOGUE_ROW_MEMBER(type, member, name) type member;
#define CATALOGUE_ROW_FIELD(type, member, name) \
  CatalogueField{name, CatalogueKind<type>::kind, CatalogueKind<type>::width},
#define CATALOGUE_ROW(FIELDS, columns)                                       \
  FIELDS(CATALOGUE_ROW_MEMBER)                                               \
  static constexpr CatalogueField kFields[] = {FIELDS(CATALOGUE_ROW_FIELD)}; \
  static constexpr const char* kColumns = columns;

// The check of a row record made by CATALOGUE_ROW: `bytes` in all, and its
// declaration valid and spanning the record (so no member is padded).
template <class Row>
constexpr bool CatalogueRowIs(size_t bytes) {
  return sizeof(Row) == bytes && CatalogueFieldsValid(Row::kFields) &&
         CatalogueRowSize(Row::kFields) == sizeof(Row);
}

// Straight rectangular duct table (type 1), 58 bytes.
#define CSHconR_FIELDS(X)                                            \
  X(double, s, "s") /* 0: width */                                   \
  X(double, h, "h") /* 8: height */                                  \
  X(double, l, "l") /* 16: piece length (not used by the element) */ \
  X(CatalogueText<10>, Mk, "Mk") /* 24: mark */                      \
  X(double, t, "t")              /* 34: sheet thickness */           \
  X(double, m, "m")              /* 42: mass per metre */            \
  X(double, p, "p")              /* 50: value "p" */
struct __attribute__((packed)) CSHconR {
  CATALOGUE_ROW(CSHconR_FIELDS, "2 3 4 5 6 7 8 ")
};
static_assert(CatalogueRowIs<CSHconR>(58));

// Straight round duct table (type 6), 50 bytes.
#define CSHconC_FIELDS(X)                                           \
  X(double, d, "d") /* 0: diameter */                               \
  X(double, l, "l") /* 8: piece length (not used by the element) */ \
  X(CatalogueText<10>, Mk, "Mk") /* 16: mark */                     \
  X(double, t, "t")              /* 26: sheet thickness */          \
  X(double, m, "m")              /* 34: mass per metre */           \
  X(double, p, "p")              /* 42: value "p" */
struct __attribute__((packed)) CSHconC {
  CATALOGUE_ROW(CSHconC_FIELDS, "2 3 4 5 6 7")
};
static_assert(CatalogueRowIs<CSHconC>(50));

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

// The path of the catalogue table of `type` through the running command
// object; false, without any host call, when the table file does not exist
// (or no command runs).
bool CatalogueTablePath(int type, char (&path)[255]);

// Opens the table of `type` for Row rows; false, without any host call,
// when there is no table file.  The caller reads with ReadCatalogueRow and
// closes with CloseCatalogue.
template <class Row>
bool OpenCatalogue(int type, int* source, int* relation) {
  char path[255] = "";
  if (!CatalogueTablePath(type, path)) return false;
  return OpenCatalogueRows<Row>(path, source, relation);
}

// The straight ducts' openers, by the names their readers know them by:
// the table of `type` with the CSHconR (rectangular) or CSHconC (round)
// fields and columns.  False, without any host call, when there is no
// table file; otherwise the query is open and the caller reads and closes.
bool OpenConstRectCatalogue(int type, int* source, int* relation);
bool OpenConstCirCatalogue(int type, int* source, int* relation);

// Whether every number field of a row record (the fields declared 'd' or
// 'f') is finite: a row the host read from a damaged line is not used.
bool CatalogueNumbersFinite(const void* row, const CatalogueField* fields,
                            size_t count);
template <class Row>
bool CatalogueRowFinite(const Row& row) {
  return CatalogueNumbersFinite(&row, Row::kFields, std::size(Row::kFields));
}

// The usable rows of a table file, in file order: every row is read into
// a zeroed record, rows with a number that is not finite are skipped, and
// the table is closed before returning.  Empty when the file cannot be
// opened.
template <class Row>
std::vector<Row> ReadCatalogueFile(const char* path) {
  std::vector<Row> rows;
  CatalogueQuery<Row> query(path);
  Row row;
  for (std::memset(static_cast<void*>(&row), 0, sizeof row); query.Next(&row);
       std::memset(static_cast<void*>(&row), 0, sizeof row))
    if (CatalogueRowFinite(row)) rows.push_back(row);
  return rows;
}

// The usable rows of the catalogue table of `type` into *rows (see
// ReadCatalogueFile); false, without any host call and *rows untouched,
// when there is no table file.
template <class Row>
bool ReadCatalogue(int type, std::vector<Row>* rows) {
  char path[255] = "";
  if (!CatalogueTablePath(type, path)) return false;
  *rows = ReadCatalogueFile<Row>(path);
  return true;
}

// The usable rows of the catalogue table of `type`; empty when there is no
// table file.
template <class Row>
std::vector<Row> ReadCatalogue(int type) {
  std::vector<Row> rows;
  ReadCatalogue(type, &rows);
  return rows;
}

// The first usable row of the table of `type`, in file order, that `match`
// accepts; false, the row zeroed, when none does or there is no table.
template <class Row, class Match>
bool FindCatalogueRow(int type, Row* row, Match match) {
  std::memset(static_cast<void*>(row), 0, sizeof *row);
  for (const Row& r : ReadCatalogue<Row>(type))
    if (match(r)) {
      *row = r;
      return true;
    }
  return false;
}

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

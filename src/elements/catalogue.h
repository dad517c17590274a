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
// A row record is declared once: its members, its `kFields` and `kColumns`,
// then one CatalogueLayoutIs assert listing the members in order, which
// checks the record's size and every member's offset and size against the
// declaration.  ReadCatalogue<Row>(type) gives the usable rows of a type's
// table; every reader goes through it.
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

// Where a member of a row record lies: CATALOGUE_MEMBER(Row, member).
struct CatalogueMember {
  size_t offset;
  size_t size;
};
#define CATALOGUE_MEMBER(Row, member) \
  CatalogueMember { offsetof(Row, member), sizeof(Row::member) }

// The one layout check of a row record: `bytes` in all, its declaration
// valid and spanning the record, and the members given in declaration order
// each at the offset and of the size of its field (a double member for 'd',
// a float for 'f', a text of the declared width for 'c').
template <class Row, size_t N>
constexpr bool CatalogueLayoutIs(size_t bytes,
                                 const CatalogueMember (&members)[N]) {
  constexpr size_t count = std::size(Row::kFields);
  if (N != count || sizeof(Row) != bytes) return false;
  if (!CatalogueFieldsValid(Row::kFields)) return false;
  if (CatalogueRowSize(Row::kFields) != sizeof(Row)) return false;
  for (size_t i = 0; i < N; ++i)
    if (members[i].offset != CatalogueFieldOffset(Row::kFields, i) ||
        members[i].size != CatalogueFieldBytes(Row::kFields[i]))
      return false;
  return true;
}

// Straight rectangular duct table (type 1), 58 bytes.
struct __attribute__((packed)) CSHconR {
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
struct __attribute__((packed)) CSHconC {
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

static_assert(CatalogueLayoutIs<CSHconR>(
    58, {CATALOGUE_MEMBER(CSHconR, s), CATALOGUE_MEMBER(CSHconR, h),
         CATALOGUE_MEMBER(CSHconR, l), CATALOGUE_MEMBER(CSHconR, Mk),
         CATALOGUE_MEMBER(CSHconR, t), CATALOGUE_MEMBER(CSHconR, m),
         CATALOGUE_MEMBER(CSHconR, p)}));
static_assert(CatalogueLayoutIs<CSHconC>(
    50, {CATALOGUE_MEMBER(CSHconC, d), CATALOGUE_MEMBER(CSHconC, l),
         CATALOGUE_MEMBER(CSHconC, Mk), CATALOGUE_MEMBER(CSHconC, t),
         CATALOGUE_MEMBER(CSHconC, m), CATALOGUE_MEMBER(CSHconC, p)}));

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

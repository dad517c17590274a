// The sample project database read table by table through the host's text
// database, with the fields and column lists that the library's catalogue
// readers declare, and checked against the other data files it names.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cameras.h"
#include "catalogue.h"
#include "cattables.h"
#include "cirrect.h"
#include "cutcir.h"
#include "cutrect.h"
#include "elemtypes.h"
#include "gdraft5.h"
#include "hostdriver.h"
#include "insert.h"
#include "plaphcir.h"
#include "rectrect.h"
#include "reshetkas.h"
#include "shift.h"
#include "soundstop.h"
#include "stopfire.h"
#include "strtable.h"
#include "threecir.h"
#include "threerect.h"
#include "turn.h"
#include "turncir.h"
#include "turnsrect.h"
#include "ventcnl.h"
#include "ventos.h"
#include "ventroof.h"

namespace {

namespace fs = std::filesystem;

// DATA_DIR is a macro that has to come from the build. The paths below derive from it, so pointing
// the build at another directory moves the whole data set that the tests read.
const fs::path kData = DATA_DIR;
const fs::path kDbase = kData / "DBase";
const fs::path kAero = kDbase / "Typical_AERO";

// ---------------------------------------------------------------------------
// The readers' declarations
// ---------------------------------------------------------------------------

struct Field {
  // Only the pointer is stored, so a name has to outlive the tables; string literals do.
  const char* name;  // declared to the host
  char kind;         // 'd' double, 'f' float, 'c' text
  int width;         // bytes in the row
  // Decode() files values under this key, so it must be unique within a table, while name may
  // repeat because the host is given it as it stands.
  const char* key;   // what the checks call it (the second "Qmin" is "Qmax")
  bool numeric;      // a text the library reads as a number
};

// The width is the size of the type in the packed row, and the name doubles as the key until As()
// replaces it.
Field D(const char* n) { return {n, 'd', 8, n, false}; }
Field F(const char* n) { return {n, 'f', 4, n, false}; }
Field C(const char* n, int w) { return {n, 'c', w, n, false}; }
// A text field that holds a number (codes, executions, flags).
Field N(const char* n, int w) { return {n, 'c', w, n, true}; }
// Needed where two fields of one table share a declared name. Without it the second "Qmin" would
// overwrite the first in the decoded Row, and the checks could not reach either limit separately.
Field As(Field f, const char* key) {
  f.key = key;
  return f;
}

// One expected layout. The fields lie in the row in this order with no gaps, so their widths must
// add up to rowSize, and a non-empty column list must hold one number for each field. Types with
// the same layout share an entry, as 2 and 13 do.
struct Table {
  std::vector<int> types;
  int rowSize;          // the reader's row record, bytes
  // Numbers are 1-based file columns. An empty list stands for columns 1, 2, 3 and so on, one for
  // each field.
  const char* columns;  // column list of the query
  std::vector<Field> fields;
};

// Joins the pieces in the order given, which becomes the order of bytes in the row. Swapping two
// parts changes the offset of each field in them.
std::vector<Field> Cat(std::initializer_list<std::vector<Field>> parts) {
  std::vector<Field> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<Field> Floats(std::initializer_list<const char*> names) {
  std::vector<Field> out;
  for (const char* n : names) out.push_back(F(n));
  return out;
}

// The fan rows' common head, up to the mass.
std::vector<Field> FanHead(const char* second, const char* third,
                           std::vector<const char*> extra = {}) {
  // The head takes 132 bytes: 40 for the mark, 8 for the two named floats, 16 for the next four,
  // 40 for the motor and 28 for the last seven. Each name in extra adds 4 bytes right after the
  // third field, so table 26, with one extra, starts its own part at 136.
  std::vector<Field> out = {C("MK_VENT", 40), F(second), F(third)};
  for (const char* n : extra) out.push_back(F(n));
  return Cat({out,
              Floats({"Mat", "N_Vent", "N_lop", "t0"}),
              {C("MK_Motor", 40)},
              Floats({"P", "n", "Min_Work", "Max_Work", "Min_Pres", "Max_Pres",
                      "m"})});
}

// "Мат" in Windows-1251, as the fire-damper readers name the column.
constexpr char kMat1251[] = "\xcc\xe0\xf2";

std::vector<Field> FireDamper(bool round) {
  // Both shapes share this layout up to "B". Without "D" the widths give 64 + 40 + 8 + 80 + 28 +
  // 12 + 255 = 487 bytes, the row size stated for table 27.
  std::vector<Field> out = Cat(
      {{C("MK_STOP", 40)},
       Floats({"nIsp", "nSet", "nFire025", "nFire05", "nFire1", "nFire2"}),
       {C("To", 40), As(F(kMat1251), "Mat"), F("nMotor"), C("MK_Motor", 80)},
       Floats(
           {"Min_Work", "Max_Work", "Min_Less", "Max_Less", "m", "A", "B"})});
  // The one extra float must go in before "L". It accounts for the 4 bytes between the 487-byte
  // row of table 27 and the 491-byte row of table 28.
  if (round) out.push_back(F("D"));
  return Cat({out, Floats({"L", "L1", "price"}), {C("JPG", 255)}});
}

const std::vector<Table>& Tables() {
  // Row sizes are written out by hand rather than summed, so that a field added, dropped or given
  // the wrong width shows up as a mismatch. Table 1, for instance, is 3 * 8 + 10 + 3 * 8 = 58. A
  // column list may skip file columns: table 7 reads "2 3 5 6 7 8", so its third field, "Mk",
  // comes from column 5 and column 4 is never asked for.
  static const std::vector<Table> tables = {
      {{1},
       58,
       "2 3 4 5 6 7 8 ",
       {D("s"), D("h"), D("l"), N("Mk", 10), D("t"), D("m"), D("p")}},
      {{2, 13},
       68,
       "2 3 4 5 6 7 8 9",
       {D("s"), D("h"), D("l"), N("Isp", 10), N("Mk", 10), D("t"), D("m"),
        D("p")}},
      {{3},
       64,
       "2 3 4 5 6 7 8 9 10",
       {D("s"), D("h"), D("s2"), D("dR"), N("Isp", 4), N("Mk", 4), D("t"),
        D("m"), D("p")}},
      {{4},
       74,
       "2 3 4 5 6 7 8 9 10",
       {D("s1"), D("h1"), D("s2"), D("h2"), D("dL"), N("Mk", 10), D("t"),
        D("m"), D("p")}},
      {{5},
       66,
       "2 3 4 5 6 7 8 9",
       {D("s"), D("h"), D("d"), D("dL"), N("Mk", 10), D("t"), D("m"), D("p")}},
      {{6},
       50,
       "2 3 4 5 6 7",
       {D("d"), D("l"), N("Mk", 10), D("t"), D("m"), D("p")}},
      {{7, 14},
       50,
       "2 3 5 6 7 8",
       {D("s"), D("dR"), N("Mk", 10), D("t2"), D("m"), D("p")}},
      {{8},
       66,
       "2 3 4 5 7 8 9 10",
       {D("D"), D("d"), D("L"), D("S"), N("Mk", 10), D("t"), D("m"), D("p")}},
      {{9},
       58,
       "2 3 4 7 8 9 10",
       {D("D"), D("d"), D("L"), N("Mk", 10), D("t2"), D("m"), D("p")}},
      {{10},
       433,
       "",
       {C("MK", 30), D("D"), D("h2"), D("s2"), D("L"), N("Tip", 10),
        N("Set", 10), C("Cam", 30), D("Smin"), D("Smax"), D("dAr"),
        N("IdMt", 10), D("Qmin"), As(D("Qmin"), "Qmax"), C("JPG", 255), D("m"),
        D("p")}},
      {{11},
       90,
       "",
       {C("MK", 40), D("s"), D("h"), D("L"), N("Pr", 10), D("m"), D("p")}},
      {{12},
       92,
       "",
       {C("Mk", 40), D("s"), D("L"), N("Pr", 10), N("Con", 10), D("m"),
        D("p")}},
      {{15},
       531,
       "",
       Cat({FanHead("kIsp", "kNazn"),
            {C("tip_vizol", 40), F("kol_vizol"), F("Dir_Rot")},
            Floats({"R_0", "R_45", "R_90", "R_135", "R_180", "R_270", "R_315"}),
            Floats({"L_0", "L_45", "L_90", "L_135", "L_180", "L_270", "L_315"}),
            Floats({"d", "s2", "h2", "h", "_H", "D", "a1", "b1", "L", "price"}),
            {C("JPG", 255)}})},
      {{16},
       120,
       "",
       {C("MK", 40), D("s"), D("h"), D("L"), N("Nv", 40), D("m"), D("p")}},
      {{17}, 77, "", {C("MK", 40), D("s"), D("L"), N("Nv", 5), D("m"), D("p")}},
      {{18},
       84,
       "2 3 4 5 6 7 8 9 10 11",
       {D("S"), D("H"), D("D"), D("R"), D("L"), N("Isp", 10), N("Mk", 10),
        D("t"), D("m"), D("p")}},
      {{19},
       66,
       "2 3 4 5 7 8 9 10",
       {D("d"), D("D"), D("L"), D("R"), N("Mk", 10), D("t"), D("m"), D("p")}},
      {{20},
       84,
       "2 3 4 5 6 7 8 9 10 11",
       {D("s"), D("h"), D("dR"), D("dR2"), D("dL"), N("Isp", 10), N("Mk", 10),
        D("t"), D("m"), D("p")}},
      {{21}, 467, "", {C("Marka", 30), D("s"),      D("h"),
                       D("s1"),        D("h1"),     D("s2"),
                       D("h2"),        D("dL"),     N("Potok", 10),
                       N("Set", 10),   N("WP", 10), C("Cam", 30),
                       D("Smin"),      D("Smax"),   D("dAr"),
                       N("IdMt", 10),  D("Qmin"),   As(D("Qmin"), "Qmax"),
                       C("JPG", 255),  D("m"),      D("p")}},
      {{22}, 462, "", {C("Marka", 30),  D("s1"),
                       D("h1"),         D("s2"),
                       D("h2"),         D("dL"),
                       D("s3"),         D("h3"),
                       D("dR"),         D("dR2min"),
                       D("dR2max"),     N("Isp1", 5),
                       N("Isp2", 5),    N("Isp3", 5),
                       D("Qmin"),       As(D("Qmin"), "Qmax"),
                       C("JPG_P1", 50), C("JPG_V1", 50),
                       C("JPG_P2", 50), C("JPG_V2", 50),
                       C("JPG_P3", 50), C("JPG_V3", 50),
                       N("idMarka", 5), D("m"),
                       D("p")}},
      {{23},
       451,
       "",
       Cat({FanHead("kIsp", "kNazn"),
            {C("tip_vizol", 40), F("kol_vizol")},
            Floats({"H", "D", "L", "B", "price"}),
            {C("JPG", 255)}})},
      {{24},
       419,
       "",
       Cat({FanHead("kNazn", "Vbros"),
            Floats({"H", "H2", "H1", "D", "D1", "D2", "d", "price"}),
            {C("JPG", 255)}})},
      {{25},
       403,
       "",
       Cat({FanHead("kNazn", "Orient"),
            Floats({"L", "A", "B", "price"}),
            {C("JPG", 255)}})},
      {{26},
       427,
       "",
       Cat({FanHead("kNazn", "Set", {"Orient"}),
            Floats({"L", "L1", "L2", "L3", "L4", "d", "D", "A", "price"}),
            {C("JPG", 255)}})},
      {{27}, 487, "", FireDamper(false)},
      {{28}, 491, "", FireDamper(true)},
      {{29},
       351,
       "",
       Cat({{C("MK", 40), N("IspNaz", 4), N("IspKon", 4), N("IdMt", 4)},
            Floats({"M", "Qmin"}),
            {As(F("Qmin"), "Qmax")},
            Floats({"dL", "dL2", "s", "h", "s3", "h3", "dAr", "p"}),
            {C("JPG", 255)}})},
      {{30},
       347,
       "",
       Cat({{C("MK", 40), N("IspNaz", 4), N("IspKon", 4), N("Isp", 4),
             N("IdMt", 4)},
            Floats({"M", "Qmin"}),
            {As(F("Qmin"), "Qmax")},
            Floats({"dL", "dL2", "s", "s3", "dAr", "p"}),
            {C("JPG", 255)}})},
  };
  return tables;
}

// Linear search over the type lists; the first entry that names the type wins.
const Table& TableOf(int type) {
  for (const auto& t : Tables())
    for (int x : t.types)
      if (x == type) return t;
  // An unknown type gets an empty table instead of a failure here, so a test should assert that
  // fields is not empty before it relies on the result.
  static const Table none{};
  return none;
}

fs::path TableFile(int type) { return cattables::Sample(type); }

// The types the element menu offers, by the type table: each has a sample
// table (the menu offers no type without one) and its menu picture.
std::vector<int> MenuTypes() {
  std::vector<int> out;
  // The IsElementType() test comes first so that the type table is asked only about codes that are
  // element types; the range may hold others.
  for (int t = kFirstType; t <= kLastTypeCode; ++t)
    if (IsElementType(t) && ElemTypeFacts(t).menu.group != MenuGroup::kNone)
      out.push_back(t);
  return out;
}

// The file column of every declared field.
std::vector<int> ColumnsOf(const Table& t) {
  std::vector<int> out;
  // Stream extraction skips blanks, so the trailing space in the list of table 1 adds no extra
  // column.
  std::istringstream in(t.columns);
  for (int c; in >> c;) out.push_back(c);
  // With an empty list, field i comes from column i + 1: a table of seven fields gives 1 to 7.
  if (out.empty())
    for (size_t i = 0; i < t.fields.size(); ++i)
      out.push_back(static_cast<int>(i) + 1);
  return out;
}

// ---------------------------------------------------------------------------
// Reading: through the host, and the file's own text
// ---------------------------------------------------------------------------

constexpr int kGuard = 32;
// The byte is not zero, so a text field the host left without a terminator stays unterminated in
// the buffer and can be detected, rather than being ended by a cleared byte.
constexpr uint8_t kFill = 0xA5;

// The packed rows the host hands over for the table of `type`; `overrun`
// is set when the host wrote past a row.
std::vector<std::vector<uint8_t>> ReadThroughHost(int type, bool* overrun) {
  // The host is driven in a fixed order: source, file, relation, fields, query, records, and then
  // the teardown in reverse. The checks are EXPECT and not ASSERT because gtest's fatal assertions
  // need a function that returns void, so after a failure the calls still run on to the end.
  const Table& t = TableOf(type);
  std::vector<std::vector<uint8_t>> rows;
  *overrun = false;
  std::string path = TableFile(type).string();
  HostRef source = HostDbCreateSource("TXT_DB");
  EXPECT_NE(source, 0);
  EXPECT_EQ(HostDbAttachFile(source, path.c_str()), 1) << path;
  HostRef relation = HostDbBeginRelation(source);
  EXPECT_NE(relation, 0);
  // The field calls take no relation handle, so they have to stand between HostDbBeginRelation()
  // and HostDbEndRelation(), in the order of the row's bytes.
  for (const Field& f : t.fields) {
    // A kind other than 'd' or 'f' is declared as text. Only text passes its width; for the
    // numbers the call itself implies 8 or 4 bytes.
    int ok = f.kind == 'd'   ? HostDbDoubleField(f.name)
             : f.kind == 'f' ? HostDbFloatField(f.name)
                             : HostDbCharField(f.name, f.width, 0);
    EXPECT_EQ(ok, 1) << f.key;
  }
  EXPECT_EQ(HostDbEndRelation(), 1);
  EXPECT_EQ(HostDbOpenQuery(source, relation, t.columns), 1) << t.columns;
  // The extra kGuard bytes give a host that writes too much somewhere harmless to land, up to 32
  // bytes past the row, and make the excess visible.
  std::vector<uint8_t> buf(t.rowSize + kGuard);
  // The bound ends the loop even if the host never reports the end of the records.
  for (int guard = 0; guard < 100000; ++guard) {
    // Refilled before each record, so that bytes of the previous row cannot pass for values of
    // this one and the guard check starts from a known state.
    std::memset(buf.data(), kFill, buf.size());
    if (!HostDbNextRecord(source, relation, buf.data())) break;
    // A changed guard byte means the host's idea of the row is longer than rowSize. The flag is
    // only set, never cleared, so one bad row marks the whole read.
    for (int i = t.rowSize; i < t.rowSize + kGuard; ++i)
      if (buf[i] != kFill) *overrun = true;
    // The copy leaves the guard bytes out; each stored row is exactly rowSize bytes long.
    rows.emplace_back(buf.begin(), buf.begin() + t.rowSize);
  }
  EXPECT_EQ(HostDbCloseQuery(source, relation, 0), 1);
  EXPECT_EQ(HostDbDetachFile(source), 1);
  EXPECT_EQ(HostDbDeleteSource(source), 1);
  return rows;
}

// Text fields fill only text and numeric fields only number. A code kept as text therefore has
// number 0 and must be converted by the check that uses it.
struct Value {
  std::string text;
  double number = 0;
};
using Row = std::map<std::string, Value>;

Row Decode(const Table& t, const std::vector<uint8_t>& bytes) {
  Row row;
  // The running offset is the sum of the widths before the field. In table 1 these are 0, 8, 16,
  // 24, 34, 42 and 50, so "t" after the 10-byte "Mk" starts at 34.
  size_t off = 0;
  for (const Field& f : t.fields) {
    Value v;
    if (f.kind == 'd') {
      // Copied rather than read through a cast pointer, because packed offsets such as 34 are not
      // aligned for a double.
      std::memcpy(&v.number, bytes.data() + off, 8);
    } else if (f.kind == 'f') {
      float x;
      std::memcpy(&x, bytes.data() + off, 4);
      v.number = x;
    } else {
      const char* p = reinterpret_cast<const char*>(bytes.data() + off);
      // strnlen() keeps the read inside the field even when the text has no terminator; such a
      // text comes out at the full width.
      v.text.assign(p, strnlen(p, f.width));
    }
    row[f.key] = v;
    off += f.width;
  }
  return row;
}

// Rows of a table as the library sees them, read once.
const std::vector<Row>& Rows(int type) {
  // Elements of a std::map stay where they are when others are inserted. References from this
  // function, and pointers to the rows in them, therefore remain valid while further tables are
  // loaded, which the chamber check depends on.
  static std::map<int, std::vector<Row>> cache;
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  // The flag is required by the call but not examined here; overruns are reported by the
  // CatalogueTable test, which reads each menu type itself.
  bool overrun = false;
  std::vector<Row> rows;
  for (const auto& bytes : ReadThroughHost(type, &overrun))
    rows.push_back(Decode(TableOf(type), bytes));
  return cache[type] = rows;
}

struct FileRow {
  // Counted from 1 over all physical lines, skipped ones included, so a message points to the
  // place an editor shows.
  int line;
  std::vector<std::string> columns;
};

// Rows of a table file as text: a TAB-separated line that is neither empty
// nor a ';' comment.
std::vector<FileRow> FileRows(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<FileRow> out;
  std::string line;
  for (int no = 1; std::getline(in, line); ++no) {
    // The file is opened in binary mode, so the carriage return of a CRLF line end is still there
    // and would otherwise become part of the last column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a ';' in the first position makes a comment. A line of blanks and tabs alone is dropped
    // too, although it would split into columns.
    if (line.empty() || line[0] == ';' ||
        line.find_first_not_of(" \t") == std::string::npos)
      continue;
    FileRow r{no, {}};
    size_t start = 0;
    for (;;) {
      size_t tab = line.find('\t', start);
      // In the last column tab is npos, and substr() cuts the oversized count at the end of the
      // line. Empty columns are kept: a line ending in a TAB yields a final empty one, so column
      // numbers never shift.
      r.columns.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    out.push_back(std::move(r));
  }
  return out;
}

// The whole text is one finite number ('.' as the decimal point).
bool WholeNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  const char* first = text.data();
  // std::from_chars() accepts a minus sign but no plus, so a leading '+' is stepped over by hand.
  if (*first == '+') ++first;
  double v = 0;
  // The conversion ignores the locale and skips no blanks. "1.5" passes, while "1,5" and "12 "
  // stop before the end and are rejected by the ptr comparison. The finite test is there because
  // from_chars() also parses "inf" and "nan". On failure the caller's value is left untouched.
  auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() ||
      !std::isfinite(v))
    return false;
  *out = v;
  return true;
}

// A text read the way the library reads a code: blanks, sign, digits.
int AtoiLike(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  int sign = 1;
  // The index moves past either sign, but only '-' makes the result negative.
  if (s[i] == '+' || s[i] == '-') sign = s[i++] == '-' ? -1 : 1;
  long v = 0;
  bool any = false;
  // The limit is tested before each digit, so v can reach at most 9999999 and cannot overflow;
  // further digits are ignored. " -12x" gives -12, and a text without leading digits gives 0.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000; ++i) {
    v = v * 10 + (s[i] - '0');
    any = true;
  }
  return any ? static_cast<int>(sign * v) : 0;
}

std::string Report(const std::vector<std::string>& faults) {
  std::string out;
  // A systematic error can produce one message for each cell, so only the first 25 are printed and
  // the rest are counted.
  for (size_t i = 0; i < faults.size() && i < 25; ++i)
    out += "  " + faults[i] + "\n";
  if (faults.size() > 25)
    out += "  ... and " + std::to_string(faults.size() - 25) + " more\n";
  return hostdrv::ToUtf8(out);  // the tables' texts are Windows-1251
}

// ---------------------------------------------------------------------------
// The declarations themselves
// ---------------------------------------------------------------------------

TEST(CatalogueDeclarations, RowRecordsAddUpAndEveryTypeHasOneTable) {
  // Counts how many entries claim each type. Exactly one is required for a menu type, since
  // TableOf() would silently use the first of two.
  std::map<int, int> seen;
  for (const auto& t : Tables()) {
    int sum = 0;
    for (const Field& f : t.fields) sum += f.width;
    EXPECT_EQ(sum, t.rowSize) << "table " << t.types[0];
    std::vector<int> cols = ColumnsOf(t);
    EXPECT_EQ(cols.size(), t.fields.size()) << "table " << t.types[0];
    for (int c : cols) EXPECT_GE(c, 1) << "table " << t.types[0];
    for (int type : t.types) ++seen[type];
  }
  // Indexing adds a zero entry for a menu type that no table lists, which makes the comparison
  // fail with that type's number.
  for (int type : MenuTypes()) EXPECT_EQ(seen[type], 1) << "type " << type;
  for (auto [type, tables] : seen)
    EXPECT_TRUE(IsElementType(type)) << "a table of type " << type;
}

// ---------------------------------------------------------------------------
// Every table through the host
// ---------------------------------------------------------------------------

class CatalogueTable : public ::testing::TestWithParam<int> {};

TEST_P(CatalogueTable, ReadsThroughTheHostAsItsReaderDeclaresIt) {
  const int type = GetParam();
  const Table& t = TableOf(type);
  // TableOf() hands out an empty table for an unknown type, and with no fields the loops below
  // would compare nothing and pass.
  ASSERT_FALSE(t.fields.empty());
  ASSERT_TRUE(fs::is_regular_file(TableFile(type))) << TableFile(type);

  bool overrun = false;
  std::vector<std::vector<uint8_t>> rows = ReadThroughHost(type, &overrun);
  EXPECT_FALSE(overrun) << "the host wrote past the " << t.rowSize
                        << "-byte row";
  std::vector<FileRow> file = FileRows(TableFile(type));
  ASSERT_FALSE(rows.empty()) << "no rows";
  // Fatal because row r from the host is paired with row r of the file; with different counts the
  // pairs would not belong together and each later cell would be reported.
  ASSERT_EQ(rows.size(), file.size()) << "rows read differ from the file's";

  const std::vector<int> cols = ColumnsOf(t);
  std::vector<std::string> faults;
  // The first data row sets the expected number of columns. This covers columns the reader does
  // not ask for, where a missing TAB would otherwise go unnoticed.
  const size_t width = file[0].columns.size();
  for (size_t r = 0; r < rows.size(); ++r) {
    const FileRow& fr = file[r];
    std::string where = TableFile(type).filename().string() + " line " +
                        std::to_string(fr.line);
    if (fr.columns.size() != width)
      faults.push_back(where + ": " + std::to_string(fr.columns.size()) +
                       " columns, the first row has " + std::to_string(width));
    size_t off = 0;
    for (size_t i = 0; i < t.fields.size(); ++i) {
      const Field& f = t.fields[i];
      const uint8_t* p = rows[r].data() + off;
      // Advanced before any of the continue statements below, so that a bad cell does not shift
      // the fields after it.
      off += f.width;
      std::string at =
          where + " column " + std::to_string(cols[i]) + " (" + f.key + ")";
      // Must precede the indexing below, which would run past the end of a short row. The list is
      // 1-based, hence the - 1 there.
      if (static_cast<size_t>(cols[i]) > fr.columns.size()) {
        faults.push_back(at + ": the row has no such column");
        continue;
      }
      const std::string& raw = fr.columns[cols[i] - 1];
      if (f.kind == 'c') {
        const char* text = reinterpret_cast<const char*>(p);
        // The terminator is looked for first because the comparison after it treats the bytes as a
        // C string and would read on into the next field. A text can use at most width - 1
        // characters: 9 in a 10-byte code.
        if (!std::memchr(text, 0, f.width)) {
          faults.push_back(at + ": text not terminated inside its " +
                           std::to_string(f.width) + " bytes");
          continue;
        }
        // A text cut short by the host still ends properly, so only comparing it with the file's
        // column reveals the lost characters.
        if (text != raw)
          faults.push_back(at + ": \"" + raw + "\" does not fit in " +
                           std::to_string(f.width) + " bytes");
        double v;
        // Codes are declared to the host as text, so it cannot complain about a bad number; the
        // file's own text is checked instead.
        if (f.numeric && !WholeNumber(raw, &v))
          faults.push_back(at + ": code \"" + raw + "\" is not a number");
        continue;
      }
      double expected = 0;
      if (!WholeNumber(raw, &expected)) {
        faults.push_back(at + ": \"" + raw + "\" is not a number");
        continue;
      }
      double got;
      if (f.kind == 'd') {
        std::memcpy(&got, p, 8);
      } else {
        float x;
        std::memcpy(&x, p, 4);
        got = x;
        // Rounded the same way as the stored value, because the comparison is exact: 0.1 as a
        // float differs from 0.1 as a double and would otherwise count as a misread.
        expected = static_cast<float>(expected);
      }
      // Reported apart from other differences, since a number that turns into 0 suggests that the
      // text was not parsed at all.
      if (expected != 0 && got == 0)
        faults.push_back(at + ": \"" + raw + "\" reads as 0");
      else if (got != expected)
        faults.push_back(at + ": \"" + raw + "\" reads as " +
                         std::to_string(got));
    }
  }
  EXPECT_TRUE(faults.empty()) << Report(faults);
}

// ---------------------------------------------------------------------------
// The library's row records against the tables
// ---------------------------------------------------------------------------

// What a row record of the library declares to the host.
struct Declared {
  // Each type listed is checked against its own entry in Tables() and its own sample file, so a
  // record shared by two types has to fit both.
  std::vector<int> types;  // the tables it reads
  std::vector<CatalogueField> fields;
  std::string columns;
  // The host fills the record as raw bytes, so this has to equal the packed row size with no
  // padding. A 58-byte record with doubles in it could not have their default alignment.
  size_t size;  // sizeof the record
  // The library's reader over a table file: how many usable rows.
  size_t (*usableRows)(const char* path);
};

template <class Row>
Declared Declare(std::vector<int> types) {
  // The template parameter hides the Row map used elsewhere in these tests. A record type must
  // offer kFields and kColumns, and ReadCatalogueFile() must accept it. The lambda captures
  // nothing, which is what lets it convert to the plain function pointer in Declared.
  return {std::move(types),
          {std::begin(Row::kFields), std::end(Row::kFields)},
          Row::kColumns,
          sizeof(Row),
          [](const char* path) { return ReadCatalogueFile<Row>(path).size(); }};
}

const std::vector<Declared>& LibraryRows() {
  // A new row record has to be added here with its types, and to Tables() with its layout. If the
  // record is left out, the menu types it serves are reported as having no row record.
  static const std::vector<Declared> rows = {
      Declare<CSHconR>({1}),
      Declare<CSHturnR>({2, 13}),
      Declare<CSH33>({3}),
      Declare<CSH6>({4}),
      Declare<CSH7>({5}),
      Declare<CSHconC>({6}),
      Declare<CSHturnC>({7, 14}),
      Declare<CSHThreeCir>({8}),
      Declare<CSH9>({9}),
      Declare<CSHShiftRect>({11}),
      Declare<CSHShiftCir>({12}),
      Declare<CSHInsertRect>({16}),
      Declare<CSHInsertCir>({17}),
      Declare<CSHCut>({18}),
      Declare<CSHCut2>({19}),
      Declare<CSHturnS>({20}),
      Declare<CSHResh>({21}),
      Declare<CSHCamRow>({22}),
      Declare<CSHPlaph>({10}),
      Declare<CRecordVentRad>({15}),
      Declare<CDtaOsVent>({23}),
      Declare<CDtaComVent>({25}),
      Declare<CDtaCnlVent>({26}),
      Declare<CDtaRoofVent>({24}),
      Declare<CSHSoundStopRect>({29}),
      Declare<CSHSoundStopCir>({30}),
      Declare<CStopFireRectRow>({27}),
      Declare<CStopFireCirRow>({28}),
  };
  return rows;
}

// Every type the menu offers has a row record here.  Each row record of the
// library declares the fields, widths, columns and size that the table files
// are checked against above, and its reader takes every row of the sample
// table as usable: a declaration and the sample data cannot drift apart.
TEST(CatalogueDeclarations, LibraryRowRecordsMatchTheTables) {
  std::set<int> declared;
  for (const Declared& d : LibraryRows())
    declared.insert(d.types.begin(), d.types.end());
  for (int type : MenuTypes())
    EXPECT_TRUE(declared.count(type)) << "no row record of type " << type;
  for (const Declared& d : LibraryRows())
    for (int type : d.types) {
      SCOPED_TRACE("table " + std::to_string(type));
      const Table& t = TableOf(type);
      // An unknown type would give an empty layout; the fatal check stops here instead of letting
      // every later comparison fail as well.
      ASSERT_FALSE(t.fields.empty());
      EXPECT_EQ(d.size, static_cast<size_t>(t.rowSize));
      // The lists are compared character by character, so even the trailing space in the list of
      // table 1 has to be the same on both sides.
      EXPECT_EQ(d.columns, t.columns);
      // Fatal because the loop indexes both field lists with the same i.
      ASSERT_EQ(d.fields.size(), t.fields.size());
      for (size_t i = 0; i < d.fields.size(); ++i) {
        const CatalogueField& f = d.fields[i];
        // Compares the declared name and not the key: the upper flow limit must appear as a second
        // "Qmin" here, although the checks call it "Qmax".
        EXPECT_STREQ(f.name, t.fields[i].name) << "field " << i;
        EXPECT_EQ(f.kind, t.fields[i].kind) << "field " << i;
        EXPECT_EQ(CatalogueFieldBytes(f),
                  static_cast<size_t>(t.fields[i].width))
            << "field " << i;
      }
      const std::string path = TableFile(type).string();
      // Rows the reader rejects lower its count, so equality means that each data line of the
      // sample was accepted.
      EXPECT_EQ(d.usableRows(path.c_str()), FileRows(TableFile(type)).size());
    }
}

INSTANTIATE_TEST_SUITE_P(Types, CatalogueTable,
                         ::testing::ValuesIn(MenuTypes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // gtest wants parameter names that are unique and made of letters,
                           // digits and underscores. Two digits keep the list in numeric order:
                           // type 5 becomes Type05.
                           char name[16];
                           std::snprintf(name, sizeof name, "Type%02d",
                                         info.param);
                           return std::string(name);
                         });

// ---------------------------------------------------------------------------
// The files against each other
// ---------------------------------------------------------------------------

// Material codes of Brisora.mtr: the line after every "//:-----" separator.
std::set<int> MaterialCodes() {
  std::ifstream in(kData / "Brisora.mtr", std::ios::binary);
  std::set<int> codes;
  std::string line;
  // Set by a separator and used up by the next line that is not one, so only the line directly
  // after a separator supplies a code. After two separators in a row the flag stays set and the
  // code is taken from the line after the second.
  bool next = false;
  for (int no = 1; std::getline(in, line); ++no) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Both marks may stand anywhere in the line. The first line of the file is never taken as a
    // separator.
    if (no > 1 && line.find("//") != std::string::npos &&
        line.find(":-----") != std::string::npos) {
      next = true;
      continue;
    }
    // Only the leading number counts; whatever follows the digits on the line is ignored.
    if (next) codes.insert(AtoiLike(line));
    next = false;
  }
  return codes;
}

TEST(SampleData, MaterialCodesOfTheTablesExistInTheMaterialsFile) {
  std::set<int> codes = MaterialCodes();
  // An unreadable file gives an empty set, and this stops the test with one clear failure instead
  // of one message for each row.
  ASSERT_GE(codes.size(), 3u);
  struct Use {
    std::vector<int> types;
    const char* key;
    // Tells which member of Value holds the code: true for codes read as text, false for "Mat",
    // which the fan and fire-damper tables store as a float.
    bool text;
  };
  const Use uses[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 18, 19, 20}, "Mk", true},
      {{10, 21, 29, 30}, "IdMt", true},
      {{22}, "idMarka", true},
      {{15, 23, 24, 25, 26, 27, 28}, "Mat", false}};
  std::vector<std::string> faults;
  for (const Use& u : uses)
    for (int type : u.types) {
      const auto& rows = Rows(type);
      EXPECT_FALSE(rows.empty()) << "type " << type;
      for (size_t i = 0; i < rows.size(); ++i) {
        const Value& v = rows[i].at(u.key);
        int code =
            u.text ? AtoiLike(v.text) : static_cast<int>(std::lround(v.number));
        if (!codes.count(code))
          faults.push_back("table " + std::to_string(type) + " row " +
                           std::to_string(i + 1) + ": " + u.key + " " +
                           std::to_string(code));
      }
    }
  EXPECT_TRUE(faults.empty()) << "codes missing from Brisora.mtr:\n"
                              << Report(faults);
}

bool NoChamber(const std::string& cam) {
  // The spellings that mean no chamber was chosen; any other text is taken as a chamber's mark and
  // looked up exactly.
  return cam.empty() || cam == "0" || cam == " " || cam == " 0";
}

TEST(SampleData, ChambersNamedByGrillesAndDiffusersExist) {
  std::map<std::string, const Row*> chambers;
  // Stores pointers into the cached rows, which stay valid while tables 21 and 10 are loaded
  // below. If two rows share a mark, the later one is used.
  for (const Row& r : Rows(22)) chambers[r.at("Marka").text] = &r;
  ASSERT_FALSE(chambers.empty());
  int named = 0;
  std::vector<std::string> faults;
  for (int type : {21, 10})
    for (const Row& r : Rows(type)) {
      const std::string& cam = r.at("Cam").text;
      if (NoChamber(cam)) continue;
      ++named;
      std::string what = "table " + std::to_string(type) + " " +
                         r.at(type == 21 ? "Marka" : "MK").text;
      auto it = chambers.find(cam);
      if (it == chambers.end()) {
        faults.push_back(what + ": chamber \"" + cam + "\" not in table 22");
        continue;
      }
      const Row& ch = *it->second;
      bool execution = false;
      // One execution set to 1 is enough; a chamber with none of the three could not be supplied
      // in any form.
      for (const char* k : {"Isp1", "Isp2", "Isp3"})
        execution = execution || AtoiLike(ch.at(k).text) == 1;
      if (!execution)
        faults.push_back(what + ": chamber \"" + cam + "\" has no execution");
      // The chamber's outlet is the terminal's connection.
      double s = type == 21 ? r.at("s").number : r.at("D").number;
      double h = type == 21 ? r.at("h").number : 0.0;
      if (std::fabs(ch.at("s2").number - s) > 0.1 ||
          std::fabs(ch.at("h2").number - h) > 0.1)
        faults.push_back(what + ": chamber \"" + cam +
                         "\" outlet differs from the connection");
    }
  // If no row named a chamber, the loop would check nothing and pass, so at least one is required.
  EXPECT_GT(named, 0) << "no grille or diffuser sits on a chamber";
  EXPECT_TRUE(faults.empty()) << Report(faults);
}

TEST(SampleData, GrilleNecksOnTapsHaveARectangularTap) {
  std::vector<std::string> faults;
  for (const Row& g : Rows(21)) {
    // A negative code means the grille takes no tap. A blank text reads as 0 and is therefore
    // still checked.
    if (AtoiLike(g.at("Set").text) < 0) continue;  // no tap set
    bool found = false;
    // The tap needs a length of at least 0.1 and sides within 0.5 of the neck's. The sides are
    // compared in order, so a 200 x 100 tap does not serve a 100 x 200 neck.
    for (const Row& t : Rows(18))
      found = found || (t.at("L").number >= 0.1 &&
                        std::fabs(t.at("S").number - g.at("s").number) < 0.5 &&
                        std::fabs(t.at("H").number - g.at("h").number) < 0.5);
    if (!found) faults.push_back(g.at("Marka").text);
  }
  EXPECT_TRUE(faults.empty()) << "grilles without a tap in table 18:\n"
                              << Report(faults);
}

// Turns fan numbers into whole keys that compare exactly. The inserts give the number as text and
// the fans as a float: 6.3 from either source becomes 630, though the float is really about
// 6.3000002.
long FanNumberX100(double n) { return std::lround(n * 100); }

TEST(SampleData, FanPortsHaveFlexibleInsertsOfTheirFanNumber) {
  // (fan number x 100, diameter) and (fan number x 100, A, B)
  std::set<std::pair<long, long>> round;
  std::set<std::tuple<long, long, long>> rect;
  // Table 17 supplies the round inserts and table 16 the rectangular ones. Sizes are rounded to
  // whole units, so the ports below must be rounded the same way to match.
  for (const Row& r : Rows(17))
    round.insert({FanNumberX100(std::atof(r.at("Nv").text.c_str())),
                  std::lround(r.at("s").number)});
  for (const Row& r : Rows(16))
    rect.insert({FanNumberX100(std::atof(r.at("Nv").text.c_str())),
                 std::lround(r.at("s").number), std::lround(r.at("h").number)});
  ASSERT_FALSE(round.empty());
  ASSERT_FALSE(rect.empty());
  std::vector<std::string> faults;
  auto roundPort = [&](int type, const Row& r, const char* key) {
    long n = FanNumberX100(r.at("N_Vent").number);
    long d = std::lround(r.at(key).number);
    bool has = round.count({n, d}) != 0;
    // The axial fan No 12.5 is offered without an insert on purpose.
    bool deliberate = type == 23 && d == 1250;
    // Equality covers both ways to fail. Normally deliberate is false, and a missing insert is the
    // fault. For the exception it is true, and an insert that does exist is the fault, so adding
    // one to table 17 means dropping the exception too.
    if (has == deliberate)
      faults.push_back("table " + std::to_string(type) + " " +
                       r.at("MK_VENT").text + ": round insert No " +
                       std::to_string(n / 100.0) + " d " + std::to_string(d) +
                       (deliberate ? " exists" : " missing"));
  };
  // A row of table 15 has two ports: a round one of diameter d and a rectangular one of s2 by h2.
  // Each needs an insert with the same fan number. The other fans checked here have only their
  // round port looked up.
  for (const Row& r : Rows(15)) {
    roundPort(15, r, "d");
    long n = FanNumberX100(r.at("N_Vent").number);
    if (!rect.count({n, std::lround(r.at("s2").number),
                     std::lround(r.at("h2").number)}))
      faults.push_back("table 15 " + r.at("MK_VENT").text +
                       ": no rectangular insert");
  }
  for (const Row& r : Rows(23)) roundPort(23, r, "D");
  for (const Row& r : Rows(24)) roundPort(24, r, "d");
  EXPECT_TRUE(faults.empty()) << Report(faults);
}

TEST(SampleData, CharacteristicsNamedByRowsExistWithTheirCurveFiles) {
  // Lists the text columns that hold picture names. Table 22 has two for each of its three
  // executions; a key that the table does not declare would make at() throw.
  const std::map<int, std::vector<const char*>> named = {
      {10, {"JPG"}},
      {15, {"JPG"}},
      {21, {"JPG"}},
      {22, {"JPG_P1", "JPG_V1", "JPG_P2", "JPG_V2", "JPG_P3", "JPG_V3"}},
      {23, {"JPG"}},
      {24, {"JPG"}},
      {25, {"JPG"}},
      {26, {"JPG"}},
      {27, {"JPG"}},
      {28, {"JPG"}},
      {29, {"JPG"}},
      {30, {"JPG"}}};
  std::vector<std::string> faults;
  int checked = 0;
  for (const auto& [type, keys] : named)
    for (size_t i = 0; i < Rows(type).size(); ++i) {
      const Row& r = Rows(type)[i];
      std::string where =
          "table " + std::to_string(type) + " row " + std::to_string(i + 1);
      int names = 0;
      for (const char* k : keys) {
        const std::string& name = r.at(k).text;
        // A dash is a valid way to leave a slot unused, while an empty name is reported as a
        // missing picture below.
        if (name == "-") continue;  // the execution does not exist
        ++names;
        fs::path jpg = kAero / name;
        fs::path aer = jpg;
        // The curve file shares the picture's name and folder and differs only in the extension:
        // "a.jpg" needs "a.aer" beside it.
        aer.replace_extension(".aer");
        ++checked;
        if (name.empty() || !fs::is_regular_file(jpg)) {
          faults.push_back(where + ": picture \"" + name + "\" missing");
          // The curve file is not looked at when the picture is missing, so one wrong name gives
          // one message.
          continue;
        }
        std::ifstream a(aer, std::ios::binary);
        std::string line;
        if (!a || !std::getline(a, line) || line.empty())
          faults.push_back(where + ": " + aer.filename().string() +
                           " missing or empty");
      }
      // Dashes in all the slots would pass the loop above without a single check, so a row must
      // name at least one picture.
      if (names == 0) faults.push_back(where + ": no characteristic");
    }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(faults.empty()) << Report(faults);
}

bool IsJpeg(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char head[2] = {};
  in.read(head, 2);
  // JPEG data begins with the bytes FF D8. A missing file, or one shorter than two bytes, fails
  // the read and gives false.
  return in && head[0] == '\xff' && head[1] == '\xd8';
}

bool Blank(int id) {
  const char* text = StringTableText(id);
  // Skips leading blanks and tabs; the text is blank if the terminator comes next. An empty text
  // counts as blank too.
  return text[std::strspn(text, " \t")] == 0;
}

// Every row of the type table has the texts it names; every type the menu
// offers has its entry's text, its sample table and its picture, and the
// menu has its picture for a type without one (Picture_0.jpg).
TEST(SampleData, EveryTypeRowHasItsTextsTableAndPicture) {
  for (int type = kFirstType; type <= kLastTypeCode; ++type) {
    if (!IsElementType(type)) continue;
    SCOPED_TRACE("type " + std::to_string(type));
    const ElemTypeRow& row = ElemTypeFacts(type);
    EXPECT_FALSE(Blank(row.nameId)) << "no name, text " << row.nameId;
    // Zero means that the type names no such text, so there is nothing to look up.
    if (row.spec.kindText) {
      EXPECT_FALSE(Blank(row.spec.kindText))
          << "no kind in the bill of materials, text " << row.spec.kindText;
    }
    // Types kept off the menu need only the texts checked above. The menu text, sample table and
    // picture are required from here on, so checks for all types belong before this line.
    if (row.menu.group == MenuGroup::kNone) continue;
    EXPECT_FALSE(Blank(row.menu.text))
        << "no menu entry, text " << row.menu.text;
    EXPECT_TRUE(fs::is_regular_file(TableFile(type)))
        << TableFile(type) << " missing";
    fs::path picture = kData / ("Picture_" + std::to_string(type) + ".jpg");
    EXPECT_TRUE(IsJpeg(picture)) << picture << " missing or not a JPEG";
  }
  EXPECT_TRUE(IsJpeg(kData / "Picture_0.jpg"));
}

}  // namespace

// Text-database tables: damaged files, column lists, query life cycle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdraft5.h"
#include "hostdriver.h"

namespace {

namespace fs = std::filesystem;

#ifdef HOST_TEST_FIXTURES
// The build can name the fixtures folder. Without that, the folder is looked for beside this
// source file, so the path the compiler put into __FILE__ must still lead there when the test
// runs.
const fs::path kFixtures = fs::path(HOST_TEST_FIXTURES) / "textdb";
#else
const fs::path kFixtures =
    fs::path(__FILE__).parent_path() / "fixtures" / "textdb";
#endif

// The reader fills this as raw bytes, so it must match the fields Open declares, in the same order
// and widths. Packing drops the tail padding: 8 + 8 + 4 = 20 bytes, where alignment to the double
// would make it 24.
struct __attribute__((packed)) Row {  // char[8] name, double, float
  char name[8];
  double d;
  float f;
};
static_assert(sizeof(Row) == 20);

struct Expected {
  std::string name;
  double d;
  float f;
};

// Each test takes the same path: Open builds a source, attaches a file, describes the row and
// opens a query, ReadAll drains it, and Close takes it all down. The two handles live in the
// fixture so that a test can also make calls out of the usual order between those steps.
class TextDb : public ::testing::Test {
 protected:
  void SetUp() override { hostdrv::Reset(); }

  // Opens `path` with the fields of Row; 0 when anything fails.
  bool Open(const std::string& path, const char* columns = "") {
    src_ = HostDbCreateSource("TXT_DB");
    if (!src_ || !HostDbAttachFile(src_, path.c_str())) return false;
    // The field calls name no relation. They add to the one just begun, so they must stand between
    // begin and end.
    rel_ = HostDbBeginRelation(src_);
    HostDbCharField("name", 8, 0);
    HostDbDoubleField("d");
    HostDbFloatField("f");
    HostDbEndRelation();
    return HostDbOpenQuery(src_, rel_, columns) != 0;
  }

  std::vector<Expected> ReadAll() {
    std::vector<Expected> out;
    Row row;
    // The bound of 1000 rows ends the loop even if the reader never reports the end of the data.
    for (int guard = 0; guard < 1000; ++guard) {
      // The filler is not zero, so a field the reader leaves unwritten, or a text without its
      // terminator, shows up instead of passing as 0 or "".
      std::memset(&row, 0x5A, sizeof row);
      if (!HostDbNextRecord(src_, rel_, &row)) break;
      EXPECT_EQ(row.name[7], 0) << "text field not terminated";
      out.push_back(
          {std::string(row.name, strnlen(row.name, 8)), row.d, row.f});
    }
    return out;
  }

  void Close() {
    HostDbCloseQuery(src_, rel_, 0);
    HostDbDetachFile(src_);
    HostDbDeleteSource(src_);
  }

  HostRef src_ = 0, rel_ = 0;
};

TEST_F(TextDb, DamagedFilesAreReadAsFarAsTheyMakeSense) {
  // Seven bytes, the most a text field of width 8 holds beside its terminator.
  const std::string ff(7, '\xff');
  struct Case {
    const char* file;
    std::vector<Expected> rows;
  } cases[] = {
      {"good.txt", {{"100", 100, 1.5f}, {"\xCA\xF0\xF3\xE3", 125.5, 2.25f}}},
      {"crlf.txt", {{"100", 100, 1.5f}, {"200", 200, 3}}},
      {"no_newline.txt", {{"100", 100, 1.5f}, {"200", 200, 3}}},
      {"empty.txt", {}},
      // blank, tab-only and ';' lines are no rows; missing columns read 0/"".
      {"bad_lines.txt", {{"100", 0, 0}, {"200", 7, 0}, {"", 8, 9}}},
      // texts are cut to width - 1
      {"over_wide.txt",
       {{"abcdefg", 1, 1}, {"abcdefg", 2, 2}, {"abcdefg", 3, 3}}},
      // decimal comma, exponent, blanks; garbage, inf/nan, overflow -> 0
      {"garbage_numbers.txt",
       {{"a", 0, 12.5f},
        {"b", 1500, 0},
        {"c", 0, 0},
        {"d", 0, 7},
        {"e", -0.25, 0},
        {"f", 0, 2},
        {"g", 0, 0},
        {"h", 0, 0}}},
      // NUL and high bytes are copied as they stand; a stray CR is a blank
      {"binary.bin", {{"", 0, 0}, {ff, 5, 6}, {"", 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(Open((kFixtures / c.file).string()));
    auto rows = ReadAll();
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[i].name, c.rows[i].name);
      // Exact comparison works because the expected numbers, such as 125.5 and -0.25, have exact
      // binary forms.
      EXPECT_EQ(rows[i].d, c.rows[i].d);
      EXPECT_EQ(rows[i].f, c.rows[i].f);
    }
    EXPECT_EQ(HostDbNextRecord(src_, rel_, nullptr), 0);
    Close();
  }
}

TEST_F(TextDb, OverlongLineIsSkippedNotTruncatedIntoARow) {
  fs::path p = fs::temp_directory_path() / "textdb_huge_line.txt";
  {
    std::ofstream f(p, std::ios::binary);
    // Three lines: a good row, one with a first column of 200000 characters, and a good row
    // without a line end. Only the outer two may come back, so rows[1] must be "2" and not a piece
    // of the long line.
    f << "1\t1\t1\n" << std::string(200000, 'x') << "\t5\t5\n2\t2\t2";
  }
  ASSERT_TRUE(Open(p.string()));
  auto rows = ReadAll();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].name, "2");
  Close();
  fs::remove(p);
}

TEST_F(TextDb, RandomBytesNeverOverrunTheRowBuffer) {
  fs::path p = fs::temp_directory_path() / "textdb_random.bin";
  // A fixed seed gives the same 40 files on every run, so a failure can be repeated. The unsigned
  // arithmetic wraps by definition.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 40; ++round) {
    {
      std::ofstream f(p, std::ios::binary);
      int n = next() % 4000;
      for (int i = 0; i < n; ++i) {
        // The top byte is used because the low bits of such a generator repeat after short
        // periods. Of its 256 values 40 give a tab, 20 a line feed, 10 a carriage return, 50 a
        // digit and 136 a raw byte.
        uint32_t r = next() >> 24;
        // plenty of separators, line ends and digits among the garbage
        char c = r < 40    ? '\t'
                 : r < 60  ? '\n'
                 : r < 70  ? '\r'
                 : r < 120 ? '0' + r % 10
                           : static_cast<char>(r);
        f.put(c);
      }
    }
    ASSERT_TRUE(Open(p.string(), round % 2 ? "3 1 2" : ""));
    // The reader gets rows[0] only. rows[1] lies directly behind it and keeps its filler unless a
    // write runs past the 20 bytes of a row.
    Row rows[2];
    int count = 0;
    std::memset(rows, 0x5A, sizeof rows);
    while (HostDbNextRecord(src_, rel_, &rows[0]) && count < 5000) ++count;
    // A file here has at most 3999 bytes and so fewer than 5000 lines; reaching the limit means
    // the reader does not stop.
    EXPECT_LT(count, 5000);
    const uint8_t* guard = reinterpret_cast<const uint8_t*>(&rows[1]);
    for (size_t i = 0; i < sizeof(Row); ++i) ASSERT_EQ(guard[i], 0x5A);
    Close();
  }
  fs::remove(p);
}

TEST_F(TextDb, ColumnListMapsFileColumnsToFieldsInOrder) {
  // good.txt rows: "100 100 1.5", "Krug 125.5 2,25".  Field order is
  // name, d, f: "3 2" gives name <- col 3, d <- col 2, f <- none.
  ASSERT_TRUE(Open((kFixtures / "good.txt").string(), " 3  2 "));
  auto rows = ReadAll();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].name, "2,25");
  EXPECT_EQ(rows[1].d, 125.5);
  EXPECT_EQ(rows[1].f, 0);

  // Columns past the row and column 0 read as empty.
  ASSERT_EQ(HostDbOpenQuery(src_, rel_, "9 0 1"), 1);
  rows = ReadAll();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "");
  EXPECT_EQ(rows[0].d, 0);
  EXPECT_EQ(rows[0].f, 100);

  // A refused list must also leave no query running, so the read after it gives 0 instead of rows
  // from the list before.
  for (const char* bad : {"2 x", "2,3", "-1", "1.5"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(HostDbOpenQuery(src_, rel_, bad), 0);
    Row row;
    EXPECT_EQ(HostDbNextRecord(src_, rel_, &row), 0);
  }
  Close();
}

TEST_F(TextDb, ReopenedQueryStartsAgainAtTheFirstRow) {
  // The library gives paths with '\' separators.
  std::string path = (kFixtures / "crlf.txt").string();
  for (char& c : path)
    if (c == '/') c = '\\';
  ASSERT_TRUE(Open(path));
  Row row;
  // One row is taken first. If the position outlived the close, ReadAll below would find one row,
  // not two.
  ASSERT_EQ(HostDbNextRecord(src_, rel_, &row), 1);
  EXPECT_STREQ(row.name, "100");
  ASSERT_EQ(HostDbCloseQuery(src_, rel_, 0), 1);
  EXPECT_EQ(HostDbNextRecord(src_, rel_, &row), 0);  // closed
  ASSERT_EQ(HostDbOpenQuery(src_, rel_, ""), 1);
  EXPECT_EQ(ReadAll().size(), 2u);
  Close();
}

TEST_F(TextDb, MissingFileAndDeadHandlesGiveClearFailures) {
  src_ = HostDbCreateSource("TXT_DB");
  ASSERT_NE(src_, 0);
  EXPECT_EQ(HostDbCreateSource("SQL"), 0);
  EXPECT_EQ(HostDbCharField("early", 8, 0), 0);  // no relation begun
  EXPECT_EQ(HostDbAttachFile(src_, "/no/such/dir/table.l01"), 0);
  EXPECT_EQ(HostDbAttachFile(src_, kFixtures.c_str()), 0);  // a folder
  EXPECT_EQ(HostDbAttachFile(src_, "/dev/zero"), 0);        // would never end
  rel_ = HostDbBeginRelation(src_);
  // A width of 0 has no room even for the terminator. The refusal leaves the relation usable, as
  // the next field shows.
  EXPECT_EQ(HostDbCharField("w0", 0, 0), 0);
  EXPECT_EQ(HostDbDoubleField("d"), 1);
  HostDbEndRelation();
  // Every attach to this source failed, so there is nothing to query, and the failed read must
  // leave d alone.
  EXPECT_EQ(HostDbOpenQuery(src_, rel_, ""), 0);
  double d = 42;
  EXPECT_EQ(HostDbNextRecord(src_, rel_, &d), 0);
  EXPECT_EQ(d, 42);

  // A relation answers only through its own source.
  HostRef other = HostDbCreateSource("TXT_DB");
  ASSERT_EQ(HostDbAttachFile(other, (kFixtures / "good.txt").c_str()), 1);
  // The other source has a good file attached, so what is left to refuse is the relation of a
  // different source.
  EXPECT_EQ(HostDbOpenQuery(other, rel_, ""), 0);

  // Deleting a source takes its relation with it. Both handles are dead afterwards, and calls on
  // the source answer 0.
  ASSERT_EQ(HostDbDeleteSource(src_), 1);
  EXPECT_EQ(HostObjectExists(src_), 0);
  EXPECT_EQ(HostObjectExists(rel_), 0);
  EXPECT_EQ(HostDbDeleteSource(src_), 0);
  EXPECT_EQ(HostDbAttachFile(src_, (kFixtures / "good.txt").c_str()), 0);
  HostDbDeleteSource(other);
}

}  // namespace

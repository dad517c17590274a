// Attributes: creation from the attribute library, searches, row access.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdraft5.h"
#include "hostdriver.h"
#include "hostmodel.h"

namespace {

namespace fs = std::filesystem;

// Types are doubles matched exactly. Both ids are whole numbers far below 2^53, so the digits in
// the library file parse to precisely these values; adding 0.5 to one gives a different type.
constexpr double kElementId = 109618999521.0;  // row: one double
constexpr double kDbList = 208082549576.0;     // row: 510 bytes

// Each test gets a reset host, a library file of its own on disk and an open model document.
// Create reads the library path from lib_, so a test chooses another library by changing that
// field before the call.
class Attributes : public ::testing::Test {
 protected:
  void SetUp() override {
    hostdrv::Reset();
    // One file per test process: tests run side by side.
    lib_ = (fs::temp_directory_path() /
            ("attributes_test_" + std::to_string(::getpid()) + ".lat"))
               .string();
    // Binary mode writes the mixed \r\n and \n endings as they stand. The stream closes when SetUp
    // returns, so the whole file is on disk before a test body asks the host to read it.
    std::ofstream f(lib_, std::ios::binary);
    // Fields are separated by tabs. The heading, the blank line and the malformed line come before
    // the good ones, so a reader that stopped at the first line it can't use would find no type.
    // The first good line ends in \r\n and the second in \n, and both must give their column
    // count.
    f << "; type\tk1\tk2\tk3\trow size\ttitle\tcolumns\r\n"
      << "\n"
      << "not a type line\n"
      << "109618999521\t0\t0\t0\t8\tElement\t1\r\n"
      << "208082549576\t12\t22\t32\t510\tDatabases\t2\n"
      << "300\t1\t2\t3\t-4\tnegative size is damage\n";
    doc_ = hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  void TearDown() override { fs::remove(lib_); }

  // The keys default to 0, 0, 0 as the Element line has them; a Databases attribute must be given
  // 12, 22, 32. rowSize is passed apart from row so that a test can state a size the library
  // doesn't agree with. The result is 0 when creation is refused.
  HostRef Create(HostRef target, double type, int32_t rowSize, const void* row,
                 int k1 = 0, int k2 = 0, int k3 = 0) {
    // Static, so d.flags still points at live bytes after Create returns, while the descriptor
    // itself lasts only for the call.
    static const uint8_t flags[2] = {1, 1};
    AttrDescriptor d{};
    d.key[0] = k1;
    d.key[1] = k2;
    d.key[2] = k3;
    d.flags = flags;
    d.defaultRow = row;
    d.rowSize = rowSize;
    return HostCreateAttribute(target, &d, type, lib_.c_str());
  }

  std::string lib_;
  HostRef doc_ = 0;
};

TEST_F(Attributes, RowsRoundTripAndKeepTheirSize) {
  std::vector<uint8_t> def(510, 0);
  std::strcpy(reinterpret_cast<char*>(def.data()), "first.pbd");
  HostRef a = Create(doc_, kDbList, 510, def.data(), 12, 22, 32);
  ASSERT_NE(a, 0);
  EXPECT_NE(HostObjectExists(a), 0);
  int rows = -1, cols = -1;
  ASSERT_EQ(HostAttrRowCount(a, &rows, &cols), 1);
  EXPECT_EQ(rows, 1);  // the default row
  EXPECT_EQ(cols, 2);

  std::vector<uint8_t> r(510, 0);
  std::strcpy(reinterpret_cast<char*>(r.data()), "second.pbd");
  // The position decides the order: -1 appends, giving first, second; 0 puts zeroth in front; 3
  // equals the row count at that moment and so appends third.
  ASSERT_EQ(HostAttrInsertRow(a, -1, nullptr, r.data(), 510, ""), 1);
  std::strcpy(reinterpret_cast<char*>(r.data()), "zeroth.pbd");
  ASSERT_EQ(HostAttrInsertRow(a, 0, nullptr, r.data(), 510, ""), 1);
  std::strcpy(reinterpret_cast<char*>(r.data()), "third.pbd");
  ASSERT_EQ(HostAttrInsertRow(a, 3, nullptr, r.data(), 510, ""), 1);
  // The column count can be left out by passing null.
  HostAttrRowCount(a, &rows, nullptr);
  ASSERT_EQ(rows, 4);
  const char* order[] = {"zeroth.pbd", "first.pbd", "second.pbd", "third.pbd"};
  // Ten bytes longer than a row, so the 0x5A filling from offset 510 on shows where the copy
  // stopped.
  char buf[520];
  for (int i = 0; i < 4; ++i) {
    std::memset(buf, 0x5A, sizeof buf);
    ASSERT_EQ(HostAttrReadRow(a, i, nullptr, buf, sizeof buf), 510);
    EXPECT_STREQ(buf, order[i]);
    EXPECT_EQ(buf[510], 0x5A);  // nothing past the row
  }

  // A short write zero-fills the rest of the row; a short read copies
  // only what was asked.
  std::memset(buf, 'x', sizeof buf);
  // The row held "first.pbd"; after this write it is 'a', 'b' and 508 zeros. The three-byte read
  // brings a, b and one zero, and the fourth byte of buf keeps its 'x'.
  ASSERT_EQ(HostAttrWriteRow(a, 1, nullptr, "ab", 2, ""), 1);
  ASSERT_EQ(HostAttrReadRow(a, 1, nullptr, buf, 3), 3);
  // Both strings are built with a length of 4, since the zero in the middle would end them early
  // otherwise.
  EXPECT_EQ(std::string(buf, 4), std::string("ab\0x", 4));
  ASSERT_EQ(HostAttrReadRow(a, 1, nullptr, buf, sizeof buf), 510);
  EXPECT_EQ(buf[509], 0);

  // With four rows the valid indexes are 0 to 3. Unlike an insert, a write at the row count
  // doesn't append, which the count read afterwards confirms.
  EXPECT_EQ(HostAttrReadRow(a, 4, nullptr, buf, sizeof buf), 0);
  EXPECT_EQ(HostAttrReadRow(a, -1, nullptr, buf, sizeof buf), 0);
  EXPECT_EQ(HostAttrWriteRow(a, 4, nullptr, buf, 510, ""), 0);
  HostAttrRowCount(a, &rows, nullptr);
  EXPECT_EQ(rows, 4);
}

TEST_F(Attributes, CreationIsRefusedWhenTheLibraryDoesNotAgree) {
  double v = 1;
  HostRef obj = HostDrawPoint(0, 0, 1);
  ASSERT_NE(obj, 0);
  std::string saved = lib_;
  // A null library stands for the good file written by SetUp, so each case departs from an
  // acceptable call in one respect.
  struct Case {
    const char* what;
    HostRef target;
    double type;
    int32_t rowSize;
    const char* library;
  } cases[] = {
      {"no target", 0, kElementId, 8, nullptr},
      {"dead target", 999999, kElementId, 8, nullptr},
      {"type not listed", obj, 12345, 8, nullptr},
      {"type differs by a fraction", obj, kElementId + 0.5, 8, nullptr},
      {"row size differs", obj, kElementId, 16, nullptr},
      {"damaged line", obj, 300, 4, nullptr},
      {"library missing", obj, kElementId, 8, "/no/such/Brisora.lat"},
      {"no library", obj, kElementId, 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lib_ = c.library ? c.library : saved;
    EXPECT_EQ(Create(c.target, c.type, c.rowSize, &v), 0);
  }
  lib_ = saved;
  EXPECT_EQ(HostCreateAttribute(obj, nullptr, kElementId, lib_.c_str()), 0);
  // Refused calls must leave nothing half made in the model, not just return 0.
  EXPECT_TRUE(host::TheModel().attributes.empty());

  // The library path may come with '\' separators.
  std::string backslashed = lib_;
  for (char& ch : backslashed)
    if (ch == '/') ch = '\\';
  lib_ = backslashed;
  EXPECT_NE(Create(obj, kElementId, 8, &v), 0);
  // TearDown removes the file named by lib_, so the real path has to be back before the test ends.
  lib_ = saved;
}

TEST_F(Attributes, SearchesWalkMatchesOfTargetTypeAndKeys) {
  double v1 = 1, v2 = 2, v3 = 3;
  HostRef obj = HostDrawPoint(1, 1, 1);
  HostRef a1 = Create(obj, kElementId, 8, &v1);
  HostRef a2 = Create(obj, kElementId, 8, &v2);
  // Same type and keys as the two on the point, but on the document: a search of the point must
  // not return it.
  HostRef other = Create(doc_, kElementId, 8, &v3);  // same type, doc
  ASSERT_TRUE(a1 && a2 && other);

  HostRef s = HostFindAttributes(obj, 0, 0, 0, 0, kElementId);
  ASSERT_NE(s, 0);
  EXPECT_EQ(HostAttrFirst(s, 'F', 0), a1);
  EXPECT_EQ(HostAttrFirst(s, 'N', 0), a2);
  EXPECT_EQ(HostAttrFirst(s, 'N', 0), 0);
  EXPECT_EQ(HostAttrFirst(s, 'F', 0), a1);  // 'F' starts again
  EXPECT_EQ(HostAttrFirst(s, 'X', 0), 0);

  // Other keys or type find nothing; a missing target fails the search.
  EXPECT_EQ(
      HostAttrFirst(HostFindAttributes(obj, 1, 0, 0, 0, kElementId), 'F', 0),
      0);
  EXPECT_EQ(HostAttrFirst(HostFindAttributes(obj, 0, 0, 0, 0, kDbList), 'F', 0),
            0);
  EXPECT_EQ(HostFindAttributes(999999, 0, 0, 0, 0, kElementId), 0);

  // Deleting needs the right target; a deleted one is skipped by searches.
  EXPECT_EQ(HostDeleteAttribute(doc_, a1, ""), 0);
  ASSERT_EQ(HostDeleteAttribute(obj, a1, ""), 1);
  EXPECT_EQ(HostObjectExists(a1), 0);
  // The search was made before the deletion and is still usable: its first match is now the second
  // attribute.
  EXPECT_EQ(HostAttrFirst(s, 'F', 0), a2);
  double out = 0;
  EXPECT_EQ(HostAttrReadRow(a1, 0, nullptr, &out, 8), 0);

  // Search handles are never released by their users: many must be fine.
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ(
        HostAttrFirst(HostFindAttributes(doc_, 0, 0, 0, 0, kElementId), 'F', 0),
        other);
}

TEST_F(Attributes, AnObjectWithManyAttributesKeepsThemInCreationOrder) {
  // An object lists its first attributes inside itself and the rest
  // elsewhere: creating and deleting across that border keeps the order.
  HostRef obj = HostDrawPoint(3, 3, 1);
  std::vector<HostRef> made;
  for (int i = 0; i < 5; ++i) {
    // The row holds the creation number, so the last survivor can be told by its content: made[2]
    // must read 2.
    double v = i;
    made.push_back(Create(obj, kElementId, 8, &v));
    ASSERT_NE(made.back(), 0);
  }
  // Makes a new search each time it is called, so every comparison reflects the attributes present
  // at that moment; the walk ends at the 0 that follows the last match.
  auto found = [&] {
    std::vector<HostRef> out;
    HostRef s = HostFindAttributes(obj, 0, 0, 0, 0, kElementId);
    for (HostRef a = HostAttrFirst(s, 'F', 0); a; a = HostAttrFirst(s, 'N', 0))
      out.push_back(a);
    return out;
  };
  EXPECT_EQ(found(), made);
  // Taking out 1 and 3 leaves 0, 2, 4; taking out the two ends then leaves 2 alone. Gaps are thus
  // made in the middle, at the front and at the back of the list.
  ASSERT_EQ(HostDeleteAttribute(obj, made[1], ""), 1);
  ASSERT_EQ(HostDeleteAttribute(obj, made[3], ""), 1);
  EXPECT_EQ(found(), (std::vector<HostRef>{made[0], made[2], made[4]}));
  ASSERT_EQ(HostDeleteAttribute(obj, made[0], ""), 1);
  ASSERT_EQ(HostDeleteAttribute(obj, made[4], ""), 1);
  EXPECT_EQ(found(), (std::vector<HostRef>{made[2]}));
  double v = 0;
  ASSERT_EQ(HostAttrReadRow(made[2], 0, nullptr, &v, 8), 8);
  EXPECT_EQ(v, 2);
}

// Counts in the model's own handle table, because a search that nobody released can't be seen
// through the API.
int LiveSearches() {
  int n = 0;
  for (const auto& [ref, kind] : host::TheModel().handles)
    if (kind == HOK_ATTR_SEARCH) ++n;
  return n;
}

TEST_F(Attributes, AnAbandonedSearchIsFreedByTheNextOfItsKind) {
  double v = 1;
  HostRef a = HostDrawPoint(1, 1, 1);
  HostRef b = HostDrawPoint(2, 2, 1);
  HostRef a1 = Create(a, kElementId, 8, &v);
  ASSERT_NE(Create(a, kElementId, 8, &v), 0);
  HostRef b1 = Create(b, kElementId, 8, &v);
  HostRef list = Create(doc_, kDbList, 510, nullptr, 12, 22, 32);
  ASSERT_TRUE(a1 && b1 && list);

  // Left after its first of two matches.
  HostRef first = HostFindAttributes(a, 0, 0, 0, 0, kElementId);
  ASSERT_EQ(HostAttrFirst(first, 'F', 0), a1);
  HostRef other = HostFindAttributes(doc_, 12, 22, 32, 0, kDbList);
  // One live search for Element with keys 0, 0, 0 and one for Databases with 12, 22, 32; they
  // differ in kind, so neither displaces the other.
  EXPECT_EQ(LiveSearches(), 2);
  // A search of the same type and keys, on another object, replaces it.
  HostRef next = HostFindAttributes(b, 0, 0, 0, 0, kElementId);
  EXPECT_EQ(HostObjectExists(first), 0);
  // The replaced handle is dead, so asking it for the second match gives 0 and not an attribute of
  // the new search.
  EXPECT_EQ(HostAttrFirst(first, 'N', 0), 0);
  EXPECT_EQ(HostAttrFirst(next, 'F', 0), b1);
  EXPECT_EQ(HostAttrFirst(other, 'F', 0), list) << "another kind stays";
  EXPECT_EQ(LiveSearches(), 2);

  // A drawing's worth of look-ups leaves no more behind.
  for (int i = 0; i < 1000; ++i)
    HostAttrFirst(HostFindAttributes(i % 2 ? a : b, 0, 0, 0, 0, kElementId),
                  'F', 0);
  EXPECT_EQ(LiveSearches(), 2);
}

TEST_F(Attributes, ErasingTheTargetErasesItsAttributes) {
  double v = 7;
  HostRef obj = HostDrawPoint(2, 2, 1);
  HostRef a = Create(obj, kElementId, 8, &v);
  HostRef keep = Create(doc_, kElementId, 8, &v);
  ASSERT_TRUE(a && keep);
  ASSERT_NE(HostDeleteObject(obj), 0);
  // Looks in the model itself, so this shows the attribute is gone and not merely left out of
  // searches.
  EXPECT_EQ(host::FindAttribute(a), nullptr);
  EXPECT_NE(host::FindAttribute(keep), nullptr);
}

}  // namespace

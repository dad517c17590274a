// Styles, style libraries, title-block cells and specification rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gdraft5.h"
#include "hostdriver.h"
#include "hostmodel.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the style, title-block and specification tests: each test starts from a reset host
// and a freshly written style library, whose path it passes to the host calls.
class StylesStamp : public ::testing::Test {
 protected:
  void SetUp() override {
    hostdrv::Reset();
    // One file per test process: tests run side by side.
    lib_ = (fs::temp_directory_path() /
            ("styles_test_" + std::to_string(::getpid()) + ".lyt"))
               .string();
    // The stream is closed by its destructor when SetUp returns, so the whole text is on disk
    // before a test body hands the path to the host.
    std::ofstream f(lib_, std::ios::binary);
    // Each line exercises a parsing rule: a comment, a CR LF ending, a number that doesn't parse,
    // a plain entry, a name too long for its field, and a last line with neither tab nor newline.
    f << "; number\tname\n"
      << "300\t\xD1\xEF\xE5\xF6\xE8\xF4\xE8\xEA\xE0\xF6\xE8\xFF\r\n"  // cp1251
      << "x\tnot a number\n"
      << "5\tdashed\n"
      << "146\t" << std::string(300, 'n') << "\n"
      << "7";
  }
  void TearDown() override { fs::remove(lib_); }
  std::string lib_;
};

TEST_F(StylesStamp, DocumentsStartWithTextStyleZeroAndAddMore) {
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  uint8_t rec[328];
  ASSERT_EQ(HostGetStyle(3, 0, rec), 1);
  EXPECT_GT(strnlen(reinterpret_cast<char*>(rec), 255), 0u);  // a font name
  double height;
  // The double starts at the odd offset 255, right after the name field, so it is copied out
  // instead of being read through a cast pointer.
  std::memcpy(&height, rec + 255, 8);
  EXPECT_GT(height, 0);
  EXPECT_EQ(HostGetStyle(3, 1, rec), 0);

  rec[284] = 0;
  // The result is the new style's index: style 0 came with the document, so this one is 1, the
  // index that held nothing just above.
  ASSERT_EQ(HostAddStyle(3, rec, 328, 0), 1);
  uint8_t back[328];
  ASSERT_EQ(HostGetStyle(3, 1, back), 1);
  EXPECT_EQ(std::memcmp(rec, back, 328), 0);
  EXPECT_EQ(host::FindDocument(doc)->textStyles.size(), 2u);

  // Line styles: library references, numbered after the host's own.
  uint8_t ref[260] = {};
  std::strcpy(reinterpret_cast<char*>(ref), lib_.c_str());
  int32_t five = 5;
  // A library reference is 260 bytes: the file path from 0, the style number at 255 and one last
  // byte at 259.
  std::memcpy(ref + 255, &five, 4);
  ref[259] = 1;
  int n = HostAddStyle(1, ref, 260, 1);
  EXPECT_GT(n, HOST_STYLE_STROKE);
  EXPECT_EQ(HostAddStyle(1, ref, 260, 1), n);  // same reference, same style
  EXPECT_EQ(HostLoadLibraryStyle(1, ref, 260, 1), n);
  int32_t nine = 9;  // not in the library
  std::memcpy(ref + 255, &nine, 4);
  EXPECT_EQ(HostLoadLibraryStyle(1, ref, 260, 1), 0);
  // Adding does not need the number to exist in the library: 9 fails to load, yet takes the next
  // style number after n.
  EXPECT_EQ(HostAddStyle(1, ref, 260, 1), n + 1);
  std::strcpy(reinterpret_cast<char*>(ref), "/no/such/brisora.lcs");
  std::memcpy(ref + 255, &five, 4);
  EXPECT_EQ(HostLoadLibraryStyle(1, ref, 260, 1), 0);
  EXPECT_EQ(HostAddStyle(2, ref, 260, 1), 0);
}

TEST_F(StylesStamp, LibraryStylesListAsNameAndNumberItems) {
  HostRef list = HostListLibraryStyles(lib_.c_str(), 7);
  ASSERT_NE(list, 0);
  ASSERT_EQ(HostArrayCount(list), 4);
  // Expected items in file order. The comment and the "x" line are skipped, 300 letters are cut to
  // 254 so that the terminator fits in 255 bytes, and the bare "7" gets an empty name.
  struct {
    int number;
    std::string name;
  } want[] = {{300, "\xD1\xEF\xE5\xF6\xE8\xF4\xE8\xEA\xE0\xF6\xE8\xFF"},
              {5, "dashed"},
              {146, std::string(254, 'n')},
              {7, ""}};
  for (int i = 0; i < 4; ++i) {
    uint8_t item[259];
    ASSERT_EQ(HostArrayGet(list, i, item, sizeof item), 259);
    int32_t number;
    std::memcpy(&number, item + 255, 4);
    EXPECT_EQ(number, want[i].number);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(item)), want[i].name);
  }
  HostArrayDelete(list);
  // A library that can't be opened gives 0, not an empty array, so there is nothing to delete.
  EXPECT_EQ(HostListLibraryStyles("/no/such/spds.lyt", 7), 0);
}

// Packed to match the host's 6-byte line record; with normal alignment, items would move to offset
// 4 and the size would become 8.
struct __attribute__((packed)) Line {
  int16_t style;
  int32_t items;
};

// Returns the text, at offset 283, of the first item only. A failed read gives "?", so the
// caller's comparison fails with a visible value.
std::string ItemText(HostRef items) {
  uint8_t item[415];
  if (HostArrayGet(items, 0, item, sizeof item) != 415) return "?";
  return std::string(reinterpret_cast<char*>(item + 283));
}

TEST_F(StylesStamp, TitleBlockCellsTakeLinesAndGiveThemBack) {
  HostRef docRef = hostdrv::NewDocument(HOST_DOC_MODEL);
  EXPECT_EQ(HostStampCell(2), 0);  // no title block open
  EXPECT_EQ(HostAddTextItem(4096, 0, nullptr, "x"), 0);

  ASSERT_EQ(HostBeginStamp(), 1);
  EXPECT_EQ(HostAddTextItem(4096, 0, nullptr, "x"), 0);  // no cell
  ASSERT_EQ(HostStampCell(2), 1);
  EXPECT_EQ(HostGetStampCellLines(), 0);  // empty cell
  // 4096 begins a new line and 0 continues the current one, so these three calls make two lines.
  // The font given with the empty text applies to the line already holding "Duct plan" and carries
  // over to "Floor 1", which names none.
  ASSERT_EQ(HostAddTextItem(4096, 0, nullptr, "Duct plan"), 1);
  ASSERT_EQ(HostAddTextItem(0, 1, "GOST type A (plotter)", ""), 1);
  ASSERT_EQ(HostAddTextItem(4096, 0, nullptr, "Floor 1"), 1);
  HostEndStamp();

  host::Document* doc = host::FindDocument(docRef);
  ASSERT_EQ(doc->stamp[2].lines.size(), 2u);
  EXPECT_EQ(doc->stamp[2].lines[0].text, "Duct plan");
  EXPECT_EQ(doc->stamp[2].lines[0].font, "GOST type A (plotter)");
  EXPECT_EQ(doc->stamp[2].lines[1].font, "GOST type A (plotter)");

  // Read the lines, change one, write them back.
  ASSERT_EQ(HostBeginStamp(), 1);
  HostStampCell(2);
  HostRef lines = HostGetStampCellLines();
  ASSERT_NE(lines, 0);
  ASSERT_EQ(HostArrayCount(lines), 2);
  Line l1;
  ASSERT_EQ(HostArrayGet(lines, 1, &l1, sizeof l1), 6);
  EXPECT_EQ(ItemText(l1.items), "Floor 1");
  uint8_t item[415];
  HostArrayGet(l1.items, 0, item, sizeof item);
  std::strcpy(reinterpret_cast<char*>(item + 283), "Floor 2");
  // l1 is a copy, but its items field is a handle to the same array that the line array refers to,
  // so the line itself needn't be set again.
  HostArraySet(l1.items, 0, item, sizeof item);
  ASSERT_EQ(HostSetStampCellLines(lines), 1);
  // The item arrays belong to the line array.
  ASSERT_EQ(HostArrayDelete(lines), 1);
  EXPECT_EQ(HostObjectExists(l1.items), 0);
  // The deleted handle is refused and leaves the cell as it was: "Floor 2" is still there after
  // the session ends.
  EXPECT_EQ(HostSetStampCellLines(lines), 0);

  // A new session's first text replaces the cell's old content.
  ASSERT_EQ(HostStampCell(9), 1);
  ASSERT_EQ(HostAddTextItem(4096, 0, nullptr, "A3"), 1);
  HostEndStamp();
  EXPECT_EQ(HostEndStamp(), 0);
  ASSERT_EQ(doc->stamp[2].lines.size(), 2u);
  EXPECT_EQ(doc->stamp[2].lines[1].text, "Floor 2");
  EXPECT_EQ(doc->stamp[2].lines[1].font, "GOST type A (plotter)");

  HostBeginStamp();
  HostStampCell(9);
  HostAddTextItem(4096, 0, nullptr, "A1");
  HostEndStamp();
  // One line, not two: "A1" replaced the "A3" of the previous session instead of being added after
  // it.
  ASSERT_EQ(doc->stamp[9].lines.size(), 1u);
  EXPECT_EQ(doc->stamp[9].lines[0].text, "A1");
}

TEST_F(StylesStamp, SpecificationRowsOnlyInSpecifications) {
  hostdrv::NewDocument(HOST_DOC_MODEL);
  EXPECT_EQ(HostBeginSpecRow(lib_.c_str(), 300, 15, 5, 0, 0, 0), 0);
  int32_t qty = 4;
  EXPECT_EQ(HostSpecColumnValue(1, 4, &qty), 0);
  EXPECT_EQ(HostEndSpecRow(), 0);

  HostRef specRef = hostdrv::NewDocument(HOST_DOC_SPEC);
  ASSERT_EQ(HostBeginSpecRow(lib_.c_str(), 300, 15, 5, 0, 0, 0), 1);
  EXPECT_EQ(HostSpecColumnValue(1, 4, &qty), 1);
  EXPECT_EQ(HostSpecColumnValue(5, 8, "\xC2\xE5\xED\xF2"), 1);
  // The row was opened with 15, so 16 is refused; 0 is too, since columns count from 1.
  EXPECT_EQ(HostSpecColumnValue(16, 8, "past the row"), 0);
  EXPECT_EQ(HostSpecColumnValue(0, 8, "before the row"), 0);
  EXPECT_EQ(HostSpecColumnValue(2, 5, &qty), 0);  // unknown value type
  ASSERT_EQ(HostEndSpecRow(), 1);
  EXPECT_EQ(HostEndSpecRow(), 0);  // no row open

  host::Document* spec = host::FindDocument(specRef);
  ASSERT_EQ(spec->specRows.size(), 1u);
  const host::SpecRow& row = spec->specRows[0];
  EXPECT_EQ(row.style, 300);
  EXPECT_EQ(row.section, 5);
  // Only the two accepted values are stored, as text under their column numbers: the integer 4
  // becomes "4", while the three refused calls leave no entry.
  EXPECT_EQ(row.columns.size(), 2u);
  EXPECT_EQ(row.columns.at(1), "4");
  EXPECT_EQ(row.columns.at(5), "\xC2\xE5\xED\xF2");
}

}  // namespace

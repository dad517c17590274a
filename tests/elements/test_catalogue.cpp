// Catalogue tables: the host text-database protocol, the straight-duct
// openers, row matching with the strict tolerance, and damaged tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue.h"
#include "drawingfixture.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

const fs::path kFixtures = ELEMENT_FIXTURES;

// A test starts with no table in reach until it calls Install or InstallSamples, which the
// missing-table test relies on. Tests that open a table check OpenHandles afterwards, so a path
// that forgets to close shows up as a count above zero.
class Catalogue : public DrawingTest {
 protected:
  // Table sources and relations the host still holds.
  static int OpenHandles() {
    // An open table counts as 2, one source plus one relation, so closing only one of them still
    // leaves a nonzero count.
    int n = 0;
    for (const auto& [ref, kind] : host::TheModel().handles)
      if (kind == HOK_DB_SOURCE || kind == HOK_DB_RELATION) ++n;
    return n;
  }
};

// A failed open must leave the caller's handles alone: -7 is put in first because a written 0
// would otherwise go unnoticed.
TEST_F(Catalogue, MissingTableMakesNoHostCall) {
  int source = -7, relation = -7;
  // The host's next reference is noted before the calls; if it has not moved, no host object was
  // made and then quietly released.
  HostRef next = host::TheModel().nextRef;
  EXPECT_FALSE(OpenConstRectCatalogue(1, &source, &relation));
  EXPECT_FALSE(OpenConstCirCatalogue(6, &source, &relation));
  EXPECT_EQ(host::TheModel().nextRef, next);
  EXPECT_EQ(source, -7);
  ElementParams rec;
  rec.end[0].A = 200;
  ElementParams before = rec;
  EXPECT_EQ(MatchConstCirCatalogue(&rec, 6, 1.5), 0);
  // The whole record is compared, so a write to any field on the no-table path fails the test, not
  // just one to the diameter.
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  CSHconR row;
  EXPECT_FALSE(FindConstRectRow(1, 500, 300, 1.5, &row));
  EXPECT_EQ(OpenHandles(), 0);
}

TEST_F(Catalogue, NoCommandNoTable) {
  // The table is installed here so that the missing command is the only thing left to make the
  // open fail.
  InstallSamples({1});
  CurrentCommand = nullptr;
  int source = 0, relation = 0;
  EXPECT_FALSE(OpenConstRectCatalogue(1, &source, &relation));
  EXPECT_EQ(OpenHandles(), 0);
}

TEST_F(Catalogue, SampleTablesReadThroughTheOpeners) {
  InstallSamples({1, 6});
  int source = 0, relation = 0;
  ASSERT_TRUE(OpenConstRectCatalogue(1, &source, &relation));
  EXPECT_EQ(OpenHandles(), 2);
  CSHconR r;
  int rows = 0;
  ASSERT_TRUE(ReadCatalogueRow(source, relation, &r));
  ++rows;
  EXPECT_EQ(r.s, 100);
  EXPECT_EQ(r.h, 100);
  EXPECT_EQ(r.l, 1250);
  EXPECT_STREQ(r.Mk, "1");
  EXPECT_EQ(r.t, 0.5);
  EXPECT_EQ(r.m, 1.57);
  EXPECT_EQ(r.p, 486.7);
  while (ReadCatalogueRow(source, relation, &r)) ++rows;
  // The count includes the row read before the loop, so the loop itself reads 39 and ends on the
  // failed 40th call.
  EXPECT_EQ(rows, 40);
  EXPECT_EQ(r.s, 2000);  // the last row stays in the buffer
  CloseCatalogue(source, relation);
  EXPECT_EQ(OpenHandles(), 0);

  ASSERT_TRUE(OpenConstCirCatalogue(6, &source, &relation));
  CSHconC c;
  ASSERT_TRUE(ReadCatalogueRow(source, relation, &c));
  EXPECT_EQ(c.d, 100);
  EXPECT_EQ(c.l, 2500);
  EXPECT_STREQ(c.Mk, "1");
  EXPECT_EQ(c.m, 1.23);
  EXPECT_EQ(c.p, 381.3);
  CloseCatalogue(source, relation);
  EXPECT_EQ(OpenHandles(), 0);
}

TEST_F(Catalogue, SampleRowsMatch) {
  InstallSamples({1, 6});
  CSHconR r;
  // Both sizes are off but inside 1.5: 500.4 is 0.4 from 500, and 299 is 1 from 300.
  ASSERT_TRUE(FindConstRectRow(1, 500.4, 299, 1.5, &r));
  EXPECT_EQ(r.s, 500);
  EXPECT_EQ(r.h, 300);
  EXPECT_EQ(r.m, 8.79);
  // Stainless 200 comes after the galvanised one: the first wins.
  ElementParams rec;
  // 199 is 1 away from the 200 row. A match also replaces the size asked for with the table's own,
  // at both ends of the record.
  rec.end[0].A = 199;
  ASSERT_EQ(MatchConstCirCatalogue(&rec, 6, 1.5), 1);
  EXPECT_EQ(rec.end[0].A, 200);
  EXPECT_EQ(rec.end[1].A, 200);
  EXPECT_EQ(rec.mark, 1);
  EXPECT_FLOAT_EQ(rec.catThickness, 0.5f);
  EXPECT_FLOAT_EQ(rec.catMass, 2.47f);
  EXPECT_FLOAT_EQ(rec.p, 765.7f);
  EXPECT_EQ(rec.massFromCat, 1);
  EXPECT_EQ(OpenHandles(), 0);
}

TEST_F(Catalogue, RectangularRowsByStrictTolerance) {
  Install(kFixtures / "ducts.l01", 1);
  struct Case {
    double a, b;
    // Zero cannot stand for "no row", since a row that is found but has a non-numeric mark also
    // gives 0.
    int mark;  // -1: no row
    const char* why;
  } cases[] = {
      {500, 300, 11, "two rows within tolerance: the first in file order"},
      {501.9, 300, 12, "only the second within tolerance"},
      {502, 300, -1, "exactly one tolerance from the second row"},
      {498.5, 300, -1, "exactly one tolerance from the first row"},
      {500, 301.4, 11, "just inside on the other side"},
      {300, 500, 13, "sizes are matched in the order given"},
      {800, 400, 0, "a mark that is no number"},
      {1000, 500, 15, "mass at the threshold"},
      {999, 999, -1, "no row"},
  };
  for (const auto& c : cases) {
    CSHconR row;
    bool found = FindConstRectRow(1, c.a, c.b, 1.5, &row);
    EXPECT_EQ(found, c.mark >= 0) << c.why;
    // Checked before the early continue, so lookups that find nothing must close the table too.
    EXPECT_EQ(OpenHandles(), 0) << c.why;
    if (!found) continue;
    ElementParams rec;
    SetCatalogueData(&rec, row.Mk, row.t, row.m, row.p);
    EXPECT_EQ(rec.mark, c.mark) << c.why;
  }
}

TEST_F(Catalogue, CatalogueDataIntoTheRecord) {
  ElementParams rec;
  rec.mass = 3.5f;
  rec.end[0].A = 400;
  // The width 6 covers the five characters and the terminator. Leading blanks are skipped and the
  // sign is kept.
  SetCatalogueData(&rec, "  -23", 6, 0.7, 0.0001, 12.5);
  EXPECT_EQ(rec.mark, -23);
  EXPECT_EQ(rec.massFromCat, 0);  // m must be above 0.0001
  EXPECT_FLOAT_EQ(rec.catThickness, 0.7f);
  EXPECT_FLOAT_EQ(rec.p, 12.5f);
  EXPECT_EQ(rec.mass, 3.5f);  // nothing else changes
  EXPECT_EQ(rec.end[0].A, 400);
  SetCatalogueData(&rec, "7", 2, 0.5, 0.00011, 1);
  EXPECT_EQ(rec.massFromCat, 1);
  // Digits are read up to the first other character or the width, so "1234" in width 2 gives 12. A
  // number outside -32768 to 32767 gives 0; it is neither wrapped nor clamped.
  struct Case {
    const char* text;
    size_t width;
    int want;
  } marks[] = {{"12abc", 10, 12},
               {"abc", 10, 0},
               {"", 10, 0},
               {"32767", 10, 32767},
               {"32768", 10, 0},
               {"-32768", 10, -32768},
               {"99999999999999999999", 10, 0},
               {"1234", 2, 12},
               {"-", 10, 0}};
  for (const auto& m : marks)
    EXPECT_EQ(CatalogueMarkNumber(m.text, m.width), m.want) << m.text;
  // A field without its terminator is read within its width only.
  char unterminated[4] = {'4', '2', '4', '2'};
  EXPECT_EQ(CatalogueMarkNumber(unterminated, sizeof unterminated), 4242);
}

// Whatever a table holds, a row never spills past its record, and the mark
// stays terminated inside its field.
TEST_F(Catalogue, DamagedTablesStayInsideTheRow) {
  fs::path longLine = root / "long_line.l01";
  {
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream out(longLine, std::ios::binary);
    // The oversized number is followed by a good row, so the reader also meets ordinary data after
    // the damage.
    out << "x\t" << std::string(200000, '9') << "\t300\t1250\t1\t0.7\t1\t1\n";
    out << "ok\t500\t300\t1250\t7\t0.7\t8.79\t2724.9\n";
  }
  std::vector<fs::path> tables = {longLine};
  for (const auto& e : fs::directory_iterator(kFixtures / "damaged"))
    tables.push_back(e.path());
  // One table is made above, so at least eight must come from the folder; without this check an
  // almost empty folder would let the loop pass while testing little.
  ASSERT_GE(tables.size(), 9u);
  for (const auto& table : tables) {
    SCOPED_TRACE(table.filename().string());
    Install(table, 1);
    int source = 0, relation = 0;
    ASSERT_TRUE(OpenConstRectCatalogue(1, &source, &relation));
    // The guard bytes lie directly behind the row, so a write past its end changes the 0xA5
    // pattern.
    struct {
      CSHconR row;
      unsigned char guard[64];
    } buf;
    std::memset(&buf, 0xA5, sizeof buf);
    // The limit of 100 rows keeps a damaged table that never reports its end from hanging the
    // test.
    for (int n = 0; n < 100 && ReadCatalogueRow(source, relation, &buf.row);
         ++n) {
      for (unsigned char g : buf.guard) ASSERT_EQ(g, 0xA5);
      // strnlen returns the full field size when it finds no terminator, so a smaller result
      // proves there is one.
      EXPECT_LT(strnlen(buf.row.Mk, sizeof buf.row.Mk), sizeof buf.row.Mk);
    }
    CloseCatalogue(source, relation);
    // The matcher survives the same table and leaves nothing open.
    CSHconR row;
    // The result is ignored because a damaged table may or may not still hold a matching row.
    FindConstRectRow(1, 500, 300, 1.5, &row);
    EXPECT_EQ(OpenHandles(), 0);
  }
}

TEST_F(Catalogue, QueryClosesWhenItGoes) {
  Install(kFixtures / "ducts.l06", 6);
  char path[255] = "";
  ASSERT_TRUE(LookupCatalogueFile(6, path));
  {
    // The query owns both handles. The inner block ends its life while the test still runs, so the
    // count can be seen to fall from 2 to 0 without an explicit close.
    CatalogueQuery<CSHconC> query(path);
    ASSERT_TRUE(query.IsOpen());
    CSHconC row;
    ASSERT_TRUE(query.Next(&row));
    EXPECT_EQ(row.d, 200);
    EXPECT_EQ(OpenHandles(), 2);
  }
  EXPECT_EQ(OpenHandles(), 0);
  CSHconC row;
  ASSERT_TRUE(FindConstCirRow(6, 314, 1.5, &row));
  EXPECT_STREQ(row.Mk, "-23");
}

}  // namespace

// Grille catalogue: the row of table 21, the mode code a grille keeps and
// the choice of rows by the flow of one grille with the nearest range.
#include <cstring>
#include <string>
#include <vector>

#include "drawingfixture.h"
#include "hostdriver.h"
#include "reshetkas.h"

namespace {

class GrilleCatalogue : public DrawingTest {
 protected:
  // One table line: designation, flow kind, set, placement, chamber and the
  // flow range of one grille.
  static std::string Row(const std::string& marka, const char* potok,
                         const char* set, const char* wp, double qmin,
                         double qmax, const char* cam = "0") {
    auto n = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%.2f", v);
      return std::string(b);
    };
    const std::string t = "\t";
    return marka + "\t400\t200\t425\t225\t450\t250\t60\t" + potok + t + set +
           t + wp + t + cam + "\t0.05\t0.06\t0.06\t13\t" + n(qmin) + t +
           n(qmax) + "\tpic.jpg\t1.5\t900";
  }
  std::vector<CSHResh> Load(int kind) {
    std::vector<CSHResh> rows;
    EXPECT_TRUE(LoadGrilleRows(kind, &rows));
    return rows;
  }
  static std::vector<std::string> Names(const std::vector<CSHResh>& rows) {
    std::vector<std::string> out;
    for (const CSHResh& r : rows) out.push_back(hostdrv::ToUtf8(r.Marka));
    return out;
  }
  static std::vector<std::string> Utf8(const std::vector<std::string>& v) {
    std::vector<std::string> out;
    for (const std::string& s : v) out.push_back(hostdrv::ToUtf8(s.c_str()));
    return out;
  }
};

TEST_F(GrilleCatalogue, SampleTableReadsWholeRowsInColumnOrder) {
  UseSampleDatabase();
  std::vector<CSHResh> rows;
  ASSERT_TRUE(ReadCatalogue<CSHResh>(kGrille, &rows));
  ASSERT_FALSE(rows.empty());
  const CSHResh* rp = nullptr;
  for (const CSHResh& r : rows)
    if (hostdrv::ToUtf8(r.Marka) == "РП 400х200") rp = &r;
  ASSERT_NE(rp, nullptr);
  double s = rp->s, h2 = rp->h2, dL = rp->dL, qmin = rp->Qmin, qmax = rp->Qmax;
  EXPECT_EQ(s, 400);
  EXPECT_EQ(h2, 250);
  EXPECT_EQ(dL, 60);
  EXPECT_LT(qmin, qmax) << "the second Qmin column is the highest flow";
  EXPECT_EQ(GrilleFlowKind(*rp), 1);
  EXPECT_EQ(GrilleSet(*rp), 2);
  EXPECT_EQ(GrillePlacement(*rp), 0);
  EXPECT_TRUE(GrilleHasChamber(*rp));
  EXPECT_EQ(hostdrv::ToUtf8(rp->Cam), "КСП 400х200/300х150");
}

TEST_F(GrilleCatalogue, RowCodesAndChamberNames) {
  CSHResh r = ClearedGrilleRow();
  EXPECT_EQ(GrilleSet(r), -1) << "a cleared row has no mounting set";
  EXPECT_EQ(GrilleFlowKind(r), 0);
  for (const char* none : {"", "0", " ", " 0"}) {
    std::memset(r.Cam, 0, sizeof r.Cam);
    std::strcpy(r.Cam, none);
    EXPECT_FALSE(GrilleHasChamber(r)) << '"' << none << '"';
  }
  std::strcpy(r.Cam, "K1");
  EXPECT_TRUE(GrilleHasChamber(r));
  std::strcpy(r.WP, " x");
  EXPECT_EQ(GrillePlacement(r), 0) << "a text that is no number reads 0";
}

struct ModeCase {
  int kind, set, placement;     // what is packed
  int code;                     // the code word
  int kind2, set2, placement2;  // what unpacks
};

class GrilleModeCode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(GrilleModeCode, PacksAndUnpacks) {
  const ModeCase& c = GetParam();
  ElementParams p;
  PackGrilleModeCode(&p, c.kind, c.set, c.placement);
  const int code = p.variant;
  EXPECT_EQ(code, c.code);
  int16_t kind = 9, set = 9, placement = 9;
  UnpackGrilleModeCode(code, &kind, &set, &placement);
  EXPECT_EQ(kind, c.kind2);
  EXPECT_EQ(set, c.set2);
  EXPECT_EQ(placement, c.placement2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrilleModeCode,
    ::testing::Values(ModeCase{1, 2, 1, 121, 1, 2, 1},
                      ModeCase{1, 1, 2, 11, 1, 1, 0},  // placement 2 as 0
                      ModeCase{2, 0, 0, 0, 0, 0, 0},   // both kinds as 0
                      ModeCase{0, 0, 1, 100, 0, 0, 1},
                      // No mounting set: kept as 3 and read back as -1.
                      ModeCase{0, -1, 1, 130, 0, -1, 1},
                      ModeCase{1, -1, 0, 31, 1, -1, 0}));

TEST_F(GrilleCatalogue, LoadsRowsOfTheFlowKindOrOfBoth) {
  Table(kGrille,
        {Row("A", "0", "2", "0", 100, 200), Row("B", "1", "2", "0", 100, 200),
         Row("C", "2", "2", "0", 100, 200)});
  EXPECT_EQ(Names(Load(1)), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(Names(Load(0)), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Names(Load(-1)), (std::vector<std::string>{"C"}));
  Install("", kGrille);
  std::vector<CSHResh> rows(1);
  EXPECT_FALSE(LoadGrilleRows(1, &rows));
  EXPECT_EQ(rows.size(), 1u) << "no table leaves the rows as they were";
}

// A room of 1000 m3/h served by four grilles: 250 of one.  The range test
// is strict on both ends with 0.1 of tolerance.
TEST_F(GrilleCatalogue, FlowOfOneFitsWithinATenthOfTheRange) {
  Table(kGrille, {Row("D1", "1", "2", "0", 250.09, 400),
                  Row("D2", "1", "2", "0", 250.11, 400),
                  Row("D3", "1", "2", "0", 100, 249.91),
                  Row("D4", "1", "2", "0", 100, 249.89),
                  Row("D5", "1", "2", "1", 100, 400)});
  std::string designation;
  GrilleSelection s = SelectGrilleRows(Load(1), 0, 1000.0 / 4, &designation);
  EXPECT_EQ(Names(s.fitting), (std::vector<std::string>{"D1", "D3"}));
  EXPECT_EQ(Utf8(s.designations), (std::vector<std::string>{"D1", "D3"}));
  EXPECT_EQ(designation, "D1") << "an empty designation takes the first";
  EXPECT_EQ(Names(s.named), (std::vector<std::string>{"D1"}));
  EXPECT_TRUE(s.placementHasRows);
}

TEST_F(GrilleCatalogue, DesignationIsKeptWhileItFitsElseTheFirstSorted) {
  Table(kGrille,
        {Row("Z", "1", "2", "0", 100, 400), Row("M", "1", "2", "0", 100, 400),
         Row("M", "1", "2", "0", 200, 300), Row("Q", "1", "2", "0", 500, 900)});
  std::string designation = "M";
  GrilleSelection s = SelectGrilleRows(Load(1), 0, 250, &designation);
  EXPECT_EQ(designation, "M");
  EXPECT_EQ(s.named.size(), 2u);
  designation = "Q";
  s = SelectGrilleRows(Load(1), 0, 250, &designation);
  EXPECT_EQ(designation, "M") << "the first of the sorted designations";
  EXPECT_EQ(s.named.size(), 2u) << "every fitting row of that designation";
}

TEST_F(GrilleCatalogue, BothPlacementsRowFitsEitherAndStoresTheChosenOne) {
  Table(kGrille, {Row("W", "2", "2", "2", 100, 400)});
  for (int placement : {0, 1}) {
    std::string designation;
    GrilleSelection s = SelectGrilleRows(Load(1), placement, 250, &designation);
    ASSERT_EQ(s.fitting.size(), 1u) << placement;
    const CSHResh& r = s.fitting[0];
    int wp = GrillePlacement(r);
    if (wp == 2) wp = placement;
    ElementParams p;
    PackGrilleModeCode(&p, GrilleFlowKind(r), GrilleSet(r), wp);
    const int code = p.variant;
    EXPECT_EQ(code, 20 + 100 * placement) << "kind 2 in supply stores 0";
  }
}

// Nothing fits: the nearest range over every row of the placement, ties
// keeping the earlier row, and the message the user reads.
TEST_F(GrilleCatalogue, NearestRangeAndItsMessage) {
  Table(kGrille,
        {Row("A", "1", "2", "1", 10, 20),  // other placement
         Row("B", "1", "2", "0", 600, 900), Row("C", "1", "2", "0", 100, 200),
         Row("D", "1", "2", "0", 500, 700)});
  std::string designation;
  GrilleSelection s = SelectGrilleRows(Load(1), 0, 350, &designation);
  EXPECT_TRUE(s.fitting.empty());
  EXPECT_TRUE(designation.empty());
  EXPECT_EQ(hostdrv::ToUtf8(s.nearest.Marka), "C")
      << "C (150 off its top) is as near as D (150 off its bottom)";
  EXPECT_EQ(hostdrv::ToUtf8(GrilleNotFoundText(s).c_str()),
            "Не найден воздухораспределитель заданного исполнения!\n"
            "Изменить условия выбора!\n"
            "Ближайший диапазон значений по расходу воздуха\n"
            "для одного воздухораспределителя 100-200 м3/ч");
  // The first row of the placement is the nearest one first.
  s = SelectGrilleRows(Load(1), 0, 5000, &designation);
  EXPECT_EQ(hostdrv::ToUtf8(s.nearest.Marka), "B");
  // A placement without rows: only the first line.
  Table(kGrille, {Row("A", "1", "2", "1", 10, 20)});
  s = SelectGrilleRows(Load(1), 0, 350, &designation);
  EXPECT_FALSE(s.placementHasRows);
  EXPECT_EQ(hostdrv::ToUtf8(GrilleNotFoundText(s).c_str()),
            "Не найден воздухораспределитель заданного исполнения!\n");
}

// A new grille opens with the middle of the first row's range, which that
// row serves (half its width, 50 here, would fit no row).
TEST_F(GrilleCatalogue, DefaultFlowIsTheMiddleOfTheFirstRange) {
  Table(kGrille, {Row("R", "1", "2", "0", 200, 300)});
  std::vector<CSHResh> rows = Load(1);
  const double q = DefaultGrilleFlow(rows[0]);
  EXPECT_EQ(q, 250);
  std::string designation;
  GrilleSelection s = SelectGrilleRows(rows, 0, q, &designation);
  EXPECT_EQ(designation, "R");
}

}  // namespace

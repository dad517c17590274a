// The dialog kit's catalogue cascade as pure selection over rows: the
// distinct first sizes, the rows of a size, their second sizes and the
// size a box ends on, without any form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dlgkit.h"

namespace {

struct Row {
  double s, h;
  int mark;
};

double First(const Row& r) { return r.s; }
double Second(const Row& r) { return r.h; }

const std::vector<Row> kRows = {
    {500, 300, 1}, {400, 200, 2},    {500, 250, 3},   {500, 300, 4},
    {800, 400, 5}, {400.05, 150, 6}, {250.7, 100, 7},
};

TEST(SizeCascade, DistinctSizesKeepRowOrderAndMergeSameTexts) {
  struct Case {
    std::vector<Row> rows;
    std::vector<double> want;
    const char* why;
  } cases[] = {
      {kRows, {500, 400, 800, 250.7}, "400.05 shows as 400: one entry"},
      {{}, {}, "no rows"},
      {{{100, 100, 0}, {99.9, 100, 0}}, {100, 99.9}, "99 and 100 differ"},
      {{{-0.5, 1, 0}, {0.5, 1, 0}}, {-0.5}, "both show as 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DistinctSizes(c.rows, First), c.want) << c.why;
  EXPECT_EQ(DistinctSizes(RowsOfSize(kRows, First, 500), Second),
            (std::vector<double>{300, 250}));
}

// The whole cascade over one table: the rows of the chosen first size give
// the second sizes, the rows of both sizes the designations.
TEST(SizeCascade, FirstSizeSecondSizeDesignations) {
  auto mark = [](const Row& r) { return vcl::IntToStr(r.mark % 3); };
  struct Case {
    double s, h;
    std::vector<double> seconds;
    std::vector<const char*> marks;
  } cases[] = {
      {500, 300, {300, 250}, {"1"}},  // rows 1 and 4: marks 1, 1
      {500, 250, {300, 250}, {"0"}},
      {400, 200, {200, 150}, {"2"}},
      {600, 300, {400}, {"2"}},  // no 600: the largest, 800, and its side
  };
  const std::vector<double> firsts = DistinctSizes(kRows, First);
  for (const Case& c : cases) {
    const double s = ChooseSize(firsts, c.s);
    const std::vector<Row> ofS = RowsOfSize(kRows, First, s);
    const std::vector<double> seconds = DistinctSizes(ofS, Second);
    EXPECT_EQ(seconds, c.seconds) << c.s;
    const double h = ChooseSize(seconds, c.h);
    std::vector<vcl::AnsiString> want;
    for (const char* m : c.marks) want.push_back(m);
    EXPECT_EQ(DistinctTexts(RowsOfSize(ofS, Second, h), mark), want) << c.s;
  }
}

TEST(SizeCascade, RowsOfASizeWithinATenthInFileOrder) {
  struct Case {
    double size;
    std::vector<int> marks;
  } cases[] = {
      {500, {1, 3, 4}}, {400, {2, 6}}, {400.09, {2, 6}},
      {400.2, {}},      {250, {}},     {250.7, {7}},
  };
  for (const Case& c : cases) {
    std::vector<int> marks;
    for (const Row& r : RowsOfSize(kRows, First, c.size))
      marks.push_back(r.mark);
    EXPECT_EQ(marks, c.marks) << c.size;
  }
}

// A list shown once each: a row the same as any row before it (not only
// the first of its mark) is left out; order stays the file's.
TEST(SizeCascade, DistinctRowsDropEveryRepeat) {
  const auto sameMarkAndS = [](const Row& a, const Row& b) {
    return a.mark == b.mark && SameSize(a.s, b.s);
  };
  struct Case {
    std::vector<Row> rows;
    std::vector<double> want;  // s of the rows kept
    const char* why;
  } cases[] = {
      {{{500, 0, 1}, {500.05, 0, 1}, {400, 0, 1}}, {500, 400}, "within 0.1"},
      {{{500, 0, 1}, {400, 0, 1}, {400, 0, 1}}, {500, 400}, "repeat of 2nd"},
      {{{500, 0, 1}, {500, 0, 2}}, {500, 500}, "other mark"},
      {{}, {}, "no rows"},
  };
  for (const Case& c : cases) {
    std::vector<double> kept;
    for (const Row& r : DistinctRows(c.rows, sameMarkAndS)) kept.push_back(r.s);
    EXPECT_EQ(kept, c.want) << c.why;
  }
}

TEST(SizeCascade, ChosenSizeIsTheWantedOneOrTheLargest) {
  const std::vector<double> sizes = {500, 400, 800, 250.7};
  struct Case {
    std::vector<double> sizes;
    double wanted, want;
    const char* why;
  } cases[] = {
      {sizes, 400, 400, "in the list"},
      {sizes, 400.6, 400, "as its text shows it"},
      {sizes, 250.2, 250, "250.7 shows as 250"},
      {sizes, 450, 800, "not in the list: the largest"},
      {sizes, 0, 800, "no size yet"},
      {{}, 450, 450, "an empty list keeps the size"},
      {sizes, std::numeric_limits<double>::quiet_NaN(), 800, "no number"},
      {{std::numeric_limits<double>::infinity(), 100},
       7,
       100,
       "a size that is no number shows as 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseSize(c.sizes, c.wanted), c.want) << c.why;
}

// The rows of a section's first size: the size wanted keeps the second
// one; a size in no row falls to the size the box ends on, whose first row
// gives the second size.
TEST(SizeCascade, RowsOfTheChosenFirstSize) {
  struct Case {
    std::vector<Row> rows;
    double s, h;
    double wantS, wantH;
    std::vector<int> marks;
    const char* why;
  } cases[] = {
      {kRows, 500, 999, 500, 999, {1, 3, 4}, "in the table: H kept"},
      {kRows, 600, 999, 800, 400, {5}, "in no row: the largest, its H"},
      {kRows, 400.05, 999, 400, 999, {2, 6}, "within a tenth of two rows"},
      {kRows, 250, 999, 250, 999, {}, "the text of 250.7 but no row of it"},
      {{}, 600, 999, 600, 999, {}, "no rows: nothing changes"},
  };
  for (const Case& c : cases) {
    double s = c.s, h = c.h;
    std::vector<int> marks;
    for (const Row& r : RowsOfChosenSize(c.rows, First, Second, &s, &h))
      marks.push_back(r.mark);
    EXPECT_EQ(s, c.wantS) << c.why;
    EXPECT_EQ(h, c.wantH) << c.why;
    EXPECT_EQ(marks, c.marks) << c.why;
  }
}

TEST(SizeCascade, IntegerTextsOfSizes) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{500, "500"},
               {499.99, "499"},
               {-12.7, "-12"},
               {2e9, "0"},
               {std::numeric_limits<double>::quiet_NaN(), "0"}};
  for (const Case& c : cases) EXPECT_EQ(IntText(c.v), c.text) << c.v;
}

// A size box lists the distinct sizes of the rows in its order and ends on
// the size wanted, else on its first item; no rows leave it empty and the
// size wanted as it was; the row shown is the first of the size the box
// shows.
TEST(SizeBox, ListsChoosesAndFindsTheRowShown) {
  vcl::TComboBox box(nullptr);
  auto texts = [&box] {
    std::vector<std::string> out;
    for (int i = 0; i < box.Items()->Count(); ++i)
      out.push_back(box.Items()->Strings(i).str());
    return out;
  };
  const SizeBox<Row> largest(&box, First);
  EXPECT_EQ(largest.Show(kRows, 400.3), 400);
  EXPECT_EQ(texts(), (std::vector<std::string>{"800", "500", "400", "250"}));
  EXPECT_EQ(box.Text(), "400");
  ASSERT_NE(largest.RowShown(kRows), nullptr);
  EXPECT_EQ(largest.RowShown(kRows)->mark, 2);
  EXPECT_EQ(largest.Show(kRows, 600), 800) << "absent: the largest";
  EXPECT_EQ(largest.Show({}, 600), 600);
  EXPECT_EQ(box.Items()->Count(), 0);
  EXPECT_EQ(largest.RowShown(kRows), nullptr);

  const SizeBox<Row> smallest(&box, First, SizeOrder::kSmallestFirst);
  EXPECT_EQ(smallest.Show(kRows, 600), 250) << "absent: the smallest";
  EXPECT_EQ(texts(), (std::vector<std::string>{"250", "400", "500", "800"}));

  // The next box of a cascade: the second sizes of the rows of 500.
  const SizeBox<Row> second(&box, Second);
  const std::vector<Row> of500 = largest.Narrow(kRows, 500);
  EXPECT_EQ(second.Show(of500, 300), 300);
  EXPECT_EQ(texts(), (std::vector<std::string>{"300", "250"}));
  EXPECT_EQ(second.RowShown(of500)->mark, 1);
}

}  // namespace

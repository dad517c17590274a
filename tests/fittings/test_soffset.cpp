// The rectangular S-offset (type 20): row selection from table 20, end
// points, outline, stored block, joining rules, menus, measuring with the
// cursor and the dialog sketch.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cdic.h"
#include "constduct.h"
#include "drawcheck.h"
#include "drawingfixture.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "textbuf.h"
#include "turnsrect.h"

namespace {

// Checks the S-offset element by filling its record, calling one operation and comparing the
// record, the host drawing or the stored block. This helper builds the usual record: both ends get
// the same section, the offset goes into R and the length into L. Row selection tests write their
// own rows first, since a lookup replaces R, L and mark with what the chosen row gives, while the
// measuring tests at the end install the sample table. Drawing tests open a host group, call Draw,
// close the group and then look for single lines by coordinates and style. Elements are built
// afresh for each case, because most operations change the record they work on.
ElementParams Section(double A, double B, double S, double L,
                      int16_t code = kSOffsetAB) {
  ElementParams p;
  p.end[0].A = p.end[1].A = A;
  p.end[0].B = p.end[1].B = B;
  p.R = S;
  p.L = L;
  p.variant = code;
  p.bindPoint = 1;
  p.mat.thickness = 0.7f;
  p.mat.density = 7.85f;
  return p;
}

class SOffset : public DrawingTest {
 protected:
  // The database name is set before the base SetUp runs, so that the base already finds it.
  void SetUp() override {
    databaseName = "Soff";
    DrawingTest::SetUp();
  }
  void TearDown() override { DrawingTest::TearDown(); }
  // Table 20 with the rows given (columns 2..11, tab separated).
  void WriteTable(const std::vector<std::string>& rows) {
    // Each row gets a filler first column, so the values a test writes start at column 2.
    std::vector<std::string> full;
    for (const auto& r : rows) full.push_back("x\t" + r);
    Table(20, full);
  }
  void UseSampleTable() { InstallSamples({20}); }
};

// ---------------------------------------------------------------------------
// Row selection
// ---------------------------------------------------------------------------
TEST_F(SOffset, LookupTakesTheRangeOrTheNearestBound) {
  // The columns that matter here are A, B, lower and upper offset, length, execution and mark.
  // Execution 0 goes with kSOffsetAB and 1 with kSOffsetBA. The square row is flagged 0 yet has to
  // answer for both.
  WriteTable({"400\t200\t100\t120\t500\t0\t7\t0.7\t0\t1",
              "400\t200\t150\t200\t600\t0\t8\t0.7\t0\t2",
              "400\t200\t100\t300\t700\t1\t9\t0.8\t0\t3",
              "300\t300\t50\t150\t400\t0\t10\t0.5\t0\t4"});
  struct Case {
    const char* what;
    ElementParams p;
    double S, L;
    int mark;
  };
  // R stays as asked while it lies in a range, even by the small tolerance: 200.05 is kept and not
  // cut to 200. In the gap between 120 and 150 an offset of 130 is 10 from one bound and 20 from
  // the other, so R becomes 120 and L comes from that row.
  const Case cases[] = {
      {"inside the first range", Section(400, 200, 110, 0), 110, 500, 7},
      {"0.05 above dR2 still inside", Section(400, 200, 200.05, 0), 200.05, 600,
       8},
      {"0.05 below dR still inside", Section(400, 200, 149.95, 0), 149.95, 600,
       8},
      {"130: 120 is the nearest bound", Section(400, 200, 130, 0), 120, 500, 7},
      {"other execution", Section(400, 200, 250, 0, kSOffsetBA), 250, 700, 9},
      {"square row in either execution", Section(300, 300, 60, 0, kSOffsetBA),
       60, 400, 10},
  };
  // A new element per case keeps the R, L and mark written by one lookup out of the next.
  for (const Case& c : cases) {
    CTurnSRect e;
    e.Params() = c.p;
    EXPECT_EQ(e.FindCatalogueRecord(1), 1) << c.what;
    EXPECT_NEAR(e.Params().R, c.S, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(e.Params().L, c.L) << c.what;
    EXPECT_EQ(e.Params().mark, c.mark) << c.what;
  }
}

TEST_F(SOffset, RotatedSectionIsLookedUpTurned) {
  WriteTable({"400\t200\t100\t300\t500\t1\t7\t0.7\t0\t1"});
  CTurnSRect e;
  // With rotation 1 the 200 x 400 section has to match the 400 x 200 row. The turn serves the
  // comparison only: the record keeps A 200 and B 400, and the execution asked for is compared
  // with the row's flag as it stands.
  e.Params() = Section(200, 400, 150, 0, kSOffsetBA);
  e.Params().rotation = 1;
  ASSERT_EQ(e.FindCatalogueRecord(1), 1);
  EXPECT_EQ(e.Params().end[0].A, 200);
  EXPECT_EQ(e.Params().end[0].B, 400);
  EXPECT_EQ(e.Params().L, 500);
}

// The row order is the point of this test: other execution, right execution with too small a
// range, the row that holds 170, then one more match that only a collecting walk reaches.
TEST_F(SOffset, WalkGoesOnToTheRowThatHoldsTheOffset) {
  WriteTable({"400\t200\t100\t300\t700\t1\t9\t0.8\t0\t3",
              "400\t200\t100\t120\t500\t0\t7\t0.7\t0\t1",
              "400\t200\t150\t200\t600\t0\t8\t0.7\t0\t2",
              "400\t200\t100\t300\t900\t0\t6\t0.7\t0\t4"});
  CTurnSRect e;
  // 170 lies outside 100-120 but inside 150-200, so the length has to be 600 and not the 500 of
  // the first matching row.
  e.Params() = Section(400, 200, 170, 0);
  ASSERT_EQ(e.FindCatalogueRecord(1), 1);
  // The other execution and a match come first; the walk goes on to the
  // row holding 170 and stops there.
  const double S = e.Params().R, L = e.Params().L;
  EXPECT_DOUBLE_EQ(S, 170);
  EXPECT_DOUBLE_EQ(L, 600);
  EXPECT_EQ(e.MatchingRows.size(), 2u);
  EXPECT_EQ(e.OtherExecution, 1);
  // Collecting walks on.
  EXPECT_EQ(e.FindCatalogueRecord(-100), 1);
  // Three and not five: the collecting call starts its list afresh and does not add to the two
  // rows left by the lookup before it.
  EXPECT_EQ(e.MatchingRows.size(), 3u);
  EXPECT_EQ(e.RowsCollected, 1);
}

TEST_F(SOffset, NothingFoundLeavesTheRecord) {
  WriteTable({"400\t200\t100\t300\t700\t0\t9\t0.8\t0\t3",
              "300\t200\t100\t300\t700\t0\t9\t0.8\t0\t3"});
  CTurnSRect e;
  // The length 333 occurs in no row, so a lookup that wrote to the record without a match would
  // show.
  e.Params() = Section(500, 250, 170, 333);
  EXPECT_EQ(e.FindCatalogueRecord(1), 0);
  EXPECT_EQ(e.Params().L, 333);
  EXPECT_EQ(e.Params().R, 170);
  // A collecting call answers 1 with no matching row at all, so a caller has to look at
  // MatchingRows to learn whether there is anything to choose from.
  EXPECT_EQ(e.FindCatalogueRecord(-100), 1) << "collecting always answers";
  EXPECT_TRUE(e.MatchingRows.empty());
  EXPECT_EQ(e.RowsCollected, 1);
}

// Without the table even the collecting call answers 0. That sets this case apart from a table
// that merely has no fitting row.
TEST_F(SOffset, MissingTableFindsNothing) {
  CTurnSRect e;
  e.Params() = Section(400, 200, 100, 300);
  EXPECT_EQ(e.FindCatalogueRecord(1), 0);
  EXPECT_EQ(e.FindCatalogueRecord(-100), 0);
}

TEST_F(SOffset, NearestBoundLaterWinsTies) {
  // For 130 the four bounds lie 30, 10, 10 and 70 away. The upper bound of the first row ties with
  // the lower bound of the second, and the later one has to win.
  std::vector<CSHturnS> rows(2);
  rows[0].dR = 100, rows[0].dR2 = 120, rows[0].dL = 1;
  rows[1].dR = 140, rows[1].dR2 = 200, rows[1].dL = 2;
  CSHturnS out;
  double offset = 130;
  CTurnSRect::NearestOffsetRow(rows, &out, &offset, true);
  EXPECT_EQ(offset, 140) << "120 and 140 are both 10 away";
  EXPECT_EQ(out.dL, 2);
  offset = 130;
  // With the last argument false the offset stays at 130, although the nearest bound is 140.
  CTurnSRect::NearestOffsetRow(rows, &out, &offset, false);
  EXPECT_EQ(offset, 130);
}

// ---------------------------------------------------------------------------
// Geometry and drawing
// ---------------------------------------------------------------------------
TEST_F(SOffset, LocalEnds) {
  struct Case {
    int16_t bindPoint, side, state;
    double e1[3], e2[3];
  };
  // The bound end sits at the origin and the other end is placed from it. In state 0 the offset
  // goes along y, and side 0 puts end 2 at y -100. In state 1 it goes along z with the opposite
  // sign: side 0 raises end 2 to z 100, while side 1 puts it below end 1, which is why end 1 is at
  // z 100 when end 2 is bound.
  const Case cases[] = {
      {1, 0, 0, {0, 0, 0}, {500, -100, 0}},
      {1, 1, 0, {0, 0, 0}, {500, 100, 0}},
      {2, 0, 0, {-500, 100, 0}, {0, 0, 0}},
      {1, 0, 1, {0, 0, 0}, {500, 0, 100}},
      {2, 1, 1, {-500, 0, 100}, {0, 0, 0}},
      {7, 0, 0, {0, 0, 0}, {500, -100, 0}},
  };
  for (const Case& c : cases) {
    CTurnSRect e;
    e.Params() = Section(400, 200, 100, 500);
    e.Params().bindPoint = c.bindPoint;
    e.Params().side = c.side;
    EXPECT_EQ(e.SetLocalEnds(c.state), 2);
    const ElementParams& p = e.Params();
    const double* want[2] = {c.e1, c.e2};
    for (int i = 0; i < 2; ++i) {
      EXPECT_DOUBLE_EQ(p.end[i].x, want[i][0]) << c.bindPoint << c.side;
      EXPECT_DOUBLE_EQ(p.end[i].y, want[i][1]) << c.bindPoint << c.side;
      EXPECT_DOUBLE_EQ(p.end[i].z, want[i][2]) << c.bindPoint << c.side;
    }
    // The third point is the corner between the ends: the x of end 2 with the y of end 1, (500, 0)
    // in the first case. y4 repeats the y of end 2.
    EXPECT_EQ(p.end[2].x, p.end[1].x);
    EXPECT_EQ(p.end[2].y, p.end[0].y);
    EXPECT_EQ(p.y4, p.end[1].y);
    EXPECT_NE(p.bindPoint, 7) << "an unknown end binds at end 1";
  }
}

// The axis runs from (0, 0) to (500, 100) and the section is 200 wide, so the near end spans y
// -100 to 100 and the far end 0 to 200. The outline is symmetric about the middle point (250, 50):
// 132.46 on one side answers to 367.54 on the other.
TEST_F(SOffset, PlanOutlineHasStubsAndAWidenedSlope) {
  CTurnSRect e;
  e.Params() = Section(200, 100, 100, 500);
  e.Params().side = 1;  // far end at (500, 100)
  HostRef g = HostOpenGroup(1);
  EXPECT_EQ(e.Draw(0), 2);
  HostCloseGroup();
  (void)g;
  using drawcheck::HasLine;
  // Stubs of 0.2 L at both ends, end faces across the section.
  EXPECT_TRUE(HasLine(0, 100, 100, 100)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(367.544468, 200, 500, 200, 0, 1e-5))
      << drawcheck::Lines();
  EXPECT_TRUE(HasLine(500, 200, 500, 100)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(0, -100, 0, 0)) << drawcheck::Lines();
  // The count catches extra or doubled lines, which the searches for single lines would let
  // through.
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 10u) << drawcheck::Lines();
  // The stubs on the slope's outer sides grow so that the slope keeps
  // about the stubs' width square to it: both slopes run parallel.
  EXPECT_TRUE(HasLine(100, 100, 367.544468, 200, 0, 1e-5));
  // Measured square to the slope the two lines are about 198.7 apart, against a section of 200.
  // With both stubs left at 100 the distance would be only about 189.7.
  EXPECT_TRUE(HasLine(400, 0, 132.455532, -100, 0, 1e-5));
  // The end directions point out of the duct: along the axis at end 2 and back along it at end 1.
  EXPECT_EQ(e.Params().end[1].angle, 0);
  EXPECT_EQ(e.Params().end[0].angle, 180);
}

TEST_F(SOffset, InsulatedOutlineShrinksTheOffsetForItsOuterPass) {
  CTurnSRect e;
  e.Params() = Section(200, 100, 100, 500);
  // A layer of 10 on either side makes the outer section 220, so its edges lie 110 from the axis.
  e.SetInsulation(10, 1);
  HostRef g = HostOpenGroup(1);
  e.Draw(0);
  HostCloseGroup();
  (void)g;
  using drawcheck::HasLine;
  // Outer pass: 220 wide, end faces drawn, style 1.
  EXPECT_TRUE(HasLine(0, 0, 0, 110, 1)) << drawcheck::Lines();
  // With side 0 the axis at the far end lies at y -100, so the outer edge 110 further out is at
  // -210.
  EXPECT_TRUE(HasLine(500, -100, 500, -210, 1)) << drawcheck::Lines();
  // Duct pass: style 4, no end faces.
  EXPECT_TRUE(HasLine(0, 100, 132.455532, 100, 4, 1e-5)) << drawcheck::Lines();
  EXPECT_FALSE(HasLine(0, -100, 0, 100, 4));
  // Both passes work from the same record. If R or A kept the insulated size, the next Draw or a
  // stored block would start from wrong values.
  EXPECT_EQ(e.Params().R, 100) << "offset restored";
  EXPECT_EQ(e.Params().end[0].A, 200);
}

TEST_F(SOffset, RiserForcesSideZeroAndDrawsItsViewAtEveryAxis) {
  for (int16_t binding : {1, 2, 3}) {
    for (int16_t rotation : {0, 1}) {
      // The host is emptied and given a new document for each combination, so that the line count
      // covers this one drawing only.
      hostdrv::Reset();
      hostdrv::NewDocument(HOST_DOC_MODEL);
      CTurnSRect e;
      e.Params() = Section(200, 100, 100, 500);
      e.Params().binding = binding;
      e.Params().rotation = rotation;
      e.Params().side = 1;
      HostRef g = HostOpenGroup(1);
      e.Draw(0);
      HostCloseGroup();
      (void)g;
      EXPECT_GT(drawcheck::Count(HOK_LINE), 3u) << binding << rotation;
      // The side is checked for binding 1 only; for bindings 2 and 3 the test asks no more than
      // that something is drawn.
      if (binding == 1) {
        EXPECT_EQ(e.Params().side, 0);
      }
    }
  }
}

TEST_F(SOffset, StoredBlockCarriesTheOffset) {
  CTurnSRect e;
  // 175.5 has an exact float value, so the trip through the stored block adds no rounding of its
  // own.
  ElementParams p = Section(400, 200, 175.5, 450, kSOffsetBA);
  p.x = 1000;
  p.rotation = 1;
  p.side = 1;
  HostRef object = e.PlaceWithParams(p);
  ASSERT_TRUE(HostObjectExists(object));
  EXPECT_EQ(HostMacroDataSize(object), 106);
  EXPECT_EQ(OwnMacroObjectType(object), 20);
  char block[106];
  ASSERT_EQ(HostReadMacroData(object, block, 106), 106);
  float offset = 0;
  // Byte 86 is not a multiple of 4, so the float is copied out rather than read in place through a
  // cast pointer.
  std::memcpy(&offset, block + 86, 4);
  EXPECT_FLOAT_EQ(offset, 175.5f);

  // A second element reads the block, so nothing left over in the first one can make the
  // comparison pass.
  CTurnSRect back;
  ASSERT_TRUE(back.LoadFromObject(object));
  back.SetEndDirections();
  EXPECT_FLOAT_EQ(back.Params().R, 175.5f);
  EXPECT_EQ(back.Params().variant, kSOffsetBA);
  EXPECT_EQ(back.Params().end[1].A, back.Params().end[0].A)
      << "end 2 takes end 1's section again";
  EXPECT_EQ(back.Params().end[1].B, back.Params().end[0].B);
}

// ---------------------------------------------------------------------------
// Records, joining and menus
// ---------------------------------------------------------------------------
TEST_F(SOffset, AreaFromTheDevelopedLengthUnlessTheCatalogueGivesMass) {
  CTurnSRect e;
  // The perimeter is 2 (400 + 200) = 1200 and the developed length is the root of 400² + 300² =
  // 500. With the factor 1.05 this gives 0.63 m², and a mass of 0.63 x 0.7 x 7.85, about 3.46.
  ElementParams p = Section(400, 200, 300, 400);
  e.CalcAreaMass(&p);
  EXPECT_FLOAT_EQ(p.area, static_cast<float>(1200 * 1.05 * 500 * 1e-6));
  EXPECT_FLOAT_EQ(p.mass, p.area * 0.7f * 7.85f);
  EXPECT_FLOAT_EQ(p.ratio, 0.1f);
  p.massFromCat = 1;
  p.catMass = 10;
  // The catalogue's thickness and density equal those of the material, so its mass of 10 has to
  // come out unchanged in place of the 3.46 counted from the area.
  p.catThickness = 0.7f;
  p.catDensity = 7.85f;
  e.CalcAreaMass(&p);
  EXPECT_FLOAT_EQ(p.mass, 10);
}

TEST_F(SOffset, EndsItJoins) {
  struct Case {
    const char* what;
    int16_t measure, code, dirCode;
    double A, B;
    bool ok;
  };
  // Code 1 wants A not smaller than B and code 181 the reverse, so a square end suits both. The
  // order counts only while measuring: when placing, 400 x 200 joins under code 181 too. A B of 0
  // marks a round end, which is refused.
  const Case cases[] = {
      {"riser end", 0, 1, 1, 400, 200, true},
      {"inclined end", 0, 1, 2, 400, 200, false},
      {"round end", 0, 1, 0, 400, 0, false},
      {"measuring refuses risers", 1, 1, -1, 400, 200, false},
      {"measuring, A x B", 1, 1, 0, 400, 200, true},
      {"measuring, A x B refuses B > A", 1, 1, 0, 200, 400, false},
      {"measuring, B x A refuses A > B", 1, 181, 0, 400, 200, false},
      {"measuring, square end", 1, 181, 0, 300, 300, true},
      {"placing, any order", 0, 181, 0, 400, 200, true},
  };
  for (const Case& c : cases) {
    CTurnSRect e;
    e.MeasureMode = c.measure;
    e.Params().variant = c.code;
    ParamTest end;
    end.dirCode = c.dirCode;
    end.A = c.A;
    end.B = c.B;
    EXPECT_EQ(e.AcceptsEnd(end), c.ok) << c.what;
  }
}

TEST_F(SOffset, ContextMenus) {
  struct Case {
    const char* what;
    bool connections, other;
    int16_t binding, measure;
    double A, B;
    int menu;
  };
  // Free cases first: the joined ones place a duct.
  const Case cases[] = {
      {"free, plan", false, false, 0, 0, 400, 200, 863},
      {"free, measuring", false, false, 0, 1, 400, 200, 848},
      {"free, riser", false, false, 1, 0, 400, 200, 849},
      {"free, executions", false, true, 0, 0, 400, 200, 879},
      {"free, executions measuring", false, true, 0, 1, 400, 200, 882},
      {"free, executions riser", false, true, 1, 0, 400, 200, 883},
      {"joined, plan", true, false, 0, 0, 400, 200, 852},
      {"joined, square", true, false, 0, 0, 300, 300, 851},
      {"joined, square measuring", true, false, 0, 1, 300, 300, 852},
      {"joined, riser", true, false, 1, 0, 400, 200, 854},
      {"joined, executions", true, true, 0, 0, 400, 200, 877},
      {"joined, executions riser", true, true, 1, 0, 400, 200, 881},
      {"square ignores executions", true, true, 0, 0, 300, 300, 851},
  };
  CConstRect duct;
  for (const Case& c : cases) {
    // The duct is placed once, at the first joined case, and stays for the rest. Its ends count as
    // connection points only after the rescan.
    if (c.connections && ConnectionPointCount() == 0) {
      CreateDuctObject(&duct, Section(400, 200, 0, 1000), 0);
      command->RescanAllConnections();
    }
    // This stops the test if a free case is put after a joined one, where the duct's connection
    // points would still be there.
    ASSERT_EQ(ConnectionPointCount() != 0, c.connections) << c.what;
    CTurnSRect e;
    e.Params() = Section(c.A, c.B, 100, 300);
    e.Params().binding = c.binding;
    e.MeasureMode = c.measure;
    // The flag is set by hand here, standing in for what a catalogue lookup would have found.
    e.OtherExecution = c.other;
    e.PrepareRequest();
    EXPECT_EQ(e.RequestMenu(), c.menu) << c.what;
  }
}

TEST_F(SOffset, ChangeExecutionTurnsTheCode) {
  // Command 19 swaps 1 and 181, so two calls bring back the first code. Command 8 is checked only
  // for leaving the side alone.
  CTurnSRect e;
  e.Params().variant = 1;
  e.OnOrientationChanged(19);
  EXPECT_EQ(e.Params().variant, 181);
  e.OnOrientationChanged(19);
  EXPECT_EQ(e.Params().variant, 1);
  e.Params().side = 1;
  e.OnOrientationChanged(8);
  EXPECT_EQ(e.Params().side, 1) << "the side stays as the menu set it";
}

}  // namespace

namespace {

TEST_F(SOffset, MeasuringFitsOffsetAndLengthToTheCatalogue) {
  UseSampleTable();  // 400x200: 50-150 L 300, 150-300 L 450, 300-500 L 600
  CTurnSRect e;
  e.Params() = Section(400, 200, 100, 300);
  // The connection flag and pick state are set by hand, so TakeDirection can be called without the
  // picks that normally come before it.
  e.HasConnections = 1;
  e.PickState = 3;
  RequestInfo info{};
  CursorPreview preview{};
  // The cursor is 200 off the axis, which lies in the range 150-300 with L 450.
  double x = 460, y = -200;
  e.TakeDirection(&x, &y, &info, &preview);
  EXPECT_EQ(e.PickState, 4);
  EXPECT_DOUBLE_EQ(e.Params().R, 200);
  EXPECT_DOUBLE_EQ(e.Params().L, 450);
  EXPECT_EQ(e.Params().side, 0) << "cursor right of the axis";
  EXPECT_EQ(info.menu, 847);
  // The far end follows the catalogue length, so it stops at 450 although the cursor is at 460.
  EXPECT_NEAR(e.FarEnd[0], 450, 1e-6);
  EXPECT_NEAR(e.FarEnd[1], -200, 1e-6);
  // On the axis the offset moves onto the nearest bound.
  x = 300, y = 0;
  e.TakeDirection(&x, &y, &info, &preview);
  // An offset of 0 is below every range. The nearest bound is 50, so the row 50-150 with L 300 is
  // taken. This call starts from pick state 4, which the first one left.
  EXPECT_DOUBLE_EQ(e.Params().R, 50);
  EXPECT_DOUBLE_EQ(e.Params().L, 300);
}

// The side follows the cursor whatever the axis direction: directions are
// compared round the full turn, so that with an axis a hair below 270° a
// direction of 359.99...° and the normal 0° are the same side.
TEST_F(SOffset, MeasuredSideFollowsTheCursorAtEveryAxisDirection) {
  UseSampleTable();
  // The two angles next to 270 make rounding push a computed direction to either side of the full
  // turn, where a plain comparison of angles would flip the side.
  for (double angle : {0.0, 90.0, 180.0, 270.0, 270 - 1e-12, 270 + 1e-12})
    for (auto [bx, by] : {std::pair{0.0, 0.0}, std::pair{3000.0, 678.9}})
      for (int right = 0; right < 2; ++right) {
        CTurnSRect e;
        e.Params() = Section(400, 200, 100, 300);
        e.Params().angle = angle;
        // The offset is measured from the current point, so it has to be set before TakeDirection
        // is called.
        e.SetCurrentPoint(bx, by);
        e.HasConnections = 1;
        e.PickState = 3;
        RequestInfo info{};
        CursorPreview preview{};
        // The cursor 450 along the axis and 200 to its right or left.
        const double a = angle * M_PI / 180;
        // A positive s goes along the left normal (-sin, cos). At 90 degrees from the origin the
        // left cursor is at (-200, 450) and the right one at (200, 450).
        const double s = right ? -1 : 1;
        double x = bx + 450 * std::cos(a) - s * 200 * std::sin(a);
        double y = by + 450 * std::sin(a) + s * 200 * std::cos(a);
        e.TakeDirection(&x, &y, &info, &preview);
        const int16_t side = e.Params().side;
        EXPECT_EQ(side, right ? 0 : 1)
            << "axis " << angle << " from " << bx << "," << by
            << (right ? ", cursor right" : ", cursor left");
      }
}

}  // namespace

// The transitions (types 4, 5, 9): end geometry of every execution, the
// drawings that land in the host, the stored block, catalogue lookups,
// joining rules, area and mass, and the dialog sketch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "cirrect.h"
#include "constduct.h"
#include "dialogdriver.h"
#include "drawcheck.h"
#include "drawingfixture.h"
#include "factory.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "mainvent.h"
#include "rectrect.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

// Variant 3, the concentric one, is the default. Round ends are described by the same helper with
// their diameter in A and 0 in B.
ElementParams Rect(double A1, double B1, double A2, double B2, double L,
                   int16_t variant = 3) {
  ElementParams p;
  p.end[0].A = A1;
  p.end[0].B = B1;
  p.end[1].A = A2;
  p.end[1].B = B2;
  p.L = L;
  p.variant = variant;
  p.bindPoint = 1;
  p.mat.thickness = 0.7f;
  p.mat.density = 7.85f;
  return p;
}

class Transitions : public DrawingTest {
 protected:
  void SetUp() override {
    databaseName = "Trans";
    DrawingTest::SetUp();
    // The sample tables are installed after the base SetUp; a test that wants other rows replaces
    // them later, as the missing-table test does.
    InstallSamples({4, 5, 9});
  }
  // Draws the element at the origin into a temporary group.
  static void DrawAtOrigin(CElement& e) {
    // The group is not released, because the tests read the drawn lines and circles back from the
    // host model afterwards.
    HostRef g = HostOpenGroup(1);
    e.Draw(0);
    HostCloseGroup();
    (void)g;
  }
};

void ExpectPoint(const EndParams& e, double x, double y, double z,
                 const std::string& what) {
  EXPECT_NEAR(e.x, x, 1e-9) << what;
  EXPECT_NEAR(e.y, y, 1e-9) << what;
  EXPECT_NEAR(e.z, z, 1e-9) << what;
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------
struct GeometryCase {
  const char* what;
  // Variants count from 0, so variant 0 is the execution 1 of the labels. The fields are copied
  // into the record as they stand.
  int16_t variant, rotation, binding, bindPoint, side;
  double e1[3], e2[3];
};

// In plan the A offset of 200 shows up in y and the B offset of 100 in z; on a riser B lies along
// x, so the same offsets become x 100 and y -200 while the length runs along z. Binding at end 2
// subtracts that end's position from both: (500, -200, -100) becomes the origin and end 1 moves to
// (-500, 200, 100).
TEST_F(Transitions, EndsOfEveryExecutionAndAxis) {
  // 800x400 to 400x200 over 500: dA = 200, dB = 100.
  const GeometryCase cases[] = {
      {"concentric", 3, 0, 0, 1, 0, {0, 0, 0}, {500, 0, 0}},
      {"execution 1", 0, 0, 0, 1, 0, {0, 0, 0}, {500, -200, -100}},
      {"execution 1 bound at end 2",
       0,
       0,
       0,
       2,
       0,
       {-500, 200, 100},
       {0, 0, 0}},
      {"execution 2, rotation 0: level offset only",
       1,
       0,
       0,
       1,
       0,
       {0, 0, 0},
       {500, 0, -100}},
      {"execution 3, rotation 2", 2, 2, 0, 1, 0, {0, 0, 0}, {500, -200, 100}},
      {"code 83 is execution 3", 83, 2, 0, 1, 0, {0, 0, 0}, {500, -200, 100}},
      {"code 7 has no execution row",
       7,
       0,
       0,
       1,
       0,
       {0, 0, 0},
       {500, 200, -100}},
      {"riser concentric, end 2 above", 3, 0, 1, 1, 0, {0, 0, 0}, {0, 0, 500}},
      {"riser concentric, end 2 below", 3, 0, 1, 1, 1, {0, 0, 0}, {0, 0, -500}},
      {"riser execution 1", 0, 0, 1, 1, 0, {0, 0, 0}, {100, -200, 500}},
      {"riser execution 1 bound at end 2",
       0,
       0,
       1,
       2,
       0,
       {-100, 200, -500},
       {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // A new element is made for every case because Draw writes into the record, and values it
    // corrected would otherwise reach the next case.
    CRectRect t;
    t.Params() = Rect(800, 400, 400, 200, 500, c.variant);
    t.Params().rotation = c.rotation;
    t.Params().binding = c.binding;
    t.Params().bindPoint = c.bindPoint;
    t.Params().side = c.side;
    EXPECT_EQ(t.Draw(-1), 2) << c.what;
    const ElementParams& p = t.Params();
    ExpectPoint(p.end[0], c.e1[0], c.e1[1], c.e1[2], c.what);
    ExpectPoint(p.end[1], c.e2[0], c.e2[1], c.e2[2], c.what);
    // Bound at end 2, end 1 reports -180 and not 180. The two are the same direction, but the
    // comparison is exact.
    EXPECT_EQ(p.end[0].angle, c.bindPoint == 1 ? 0 : -180) << c.what;
    EXPECT_EQ(p.end[1].angle, 0) << c.what;
  }
}

TEST_F(Transitions, ReferencePointAndEndDirections) {
  CRectRect t;
  t.Params() = Rect(800, 400, 400, 200, 500);
  // Draw is expected to clear this value, since side matters only for risers, where it decides
  // whether end 2 lies above or below.
  t.Params().side = 1;  // a horizontal transition has no side
  t.Draw(-1);
  // The third end slot holds a reference point and not a real end. It lies B1 / 2 = 200 from the
  // axis, upwards in plan and along x on a riser.
  ExpectPoint(t.Params().end[2], 0, 0, 200, "top of end 1");
  EXPECT_EQ(t.Params().side, 0);
  t.SetEndDirections();
  EXPECT_EQ(t.Params().end[0].dirCode, 0);
  EXPECT_EQ(t.Params().end[1].dirCode, 0);

  t.Params().binding = 1;
  t.Params().side = 1;
  t.Draw(-1);
  ExpectPoint(t.Params().end[2], 200, 0, 0, "rim of end 1 seen along the axis");
  t.SetEndDirections();
  // With side 1 the second end is at the bottom, so it faces down (-1) and end 1 faces up (1).
  EXPECT_EQ(t.Params().end[0].dirCode, 1);
  EXPECT_EQ(t.Params().end[1].dirCode, -1);

  // A binding point other than 1 or 2 is taken as 1.
  t.Params().binding = 0;
  t.Params().bindPoint = 3;
  t.Draw(-1);
  // The corrected value is written back to the record, so a caller sees 1 from then on.
  EXPECT_EQ(t.Params().bindPoint, 1);
  ExpectPoint(t.Params().end[1], 500, 0, 0, "bound at end 1");
}

TEST_F(Transitions, RoundTransitionsHandTheirSectionsOver) {
  // Rectangular-to-round, execution 1, rotation 1: offsets from (B1, A1).
  CCirRect cr;
  cr.Params() = Rect(600, 300, 400, 0, 500, 0);
  cr.Params().rotation = 1;
  // Execution 1 subtracts both offsets. The level offset is (300 - 400) / 2 = -50 because the
  // circle is taller than the rectangle, so end 2 rises to z 50.
  cr.Draw(-1);
  // a1 = 300, b1 = 600, D = 400: dB = 100 lateral, dA = -50 level.
  ExpectPoint(cr.Params().end[1], 500, 100, 50, "rectangular-to-round");

  // Round-to-round keeps executions 2 and 4 only.
  for (int16_t code : {0, 2, 5, 63}) {
    // The code is replaced in the record itself, not just treated as 3 while drawing, so what is
    // stored later is already 3.
    CCirCir cc;
    cc.Params() = Rect(400, 0, 200, 0, 300, code);
    cc.Draw(-1);
    EXPECT_EQ(cc.Params().variant, 3) << code;
    ExpectPoint(cc.Params().end[1], 300, 0, 0, "concentric");
    ExpectPoint(cc.Params().end[2], 0, 0, 0, "reference point at end 1");
  }
  // Variant 1 is kept as it is. The axis drops by (400 - 200) / 2 = 100, which brings one side of
  // both circles level.
  CCirCir flush;
  flush.Params() = Rect(400, 0, 200, 0, 300, 1);
  flush.Draw(-1);
  EXPECT_EQ(flush.Params().variant, 1);
  ExpectPoint(flush.Params().end[1], 300, 0, -100, "one side flush");
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
TEST_F(Transitions, PlanOutlineRunsFromSectionToSection) {
  CRectRect t;
  t.Params() = Rect(800, 400, 400, 200, 500, 0);
  DrawAtOrigin(t);
  using drawcheck::HasLine;
  EXPECT_TRUE(HasLine(0, -400, 0, 400)) << drawcheck::Lines();
  // End 2 is 400 wide with its centre at y -200, so it covers -400 to 0.
  EXPECT_TRUE(HasLine(500, -400, 500, 0)) << drawcheck::Lines();
  // Short straight parts of 0.002 A1 at each end, the taper between.
  EXPECT_TRUE(HasLine(0, 400, 1.6, 400, 1));
  EXPECT_TRUE(HasLine(1.6, 400, 498.4, 0, 1)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(1.6, -400, 498.4, -400, 1));
  // Two end lines and three pieces on each side (short straight, taper, short straight) make 2 + 2
  // x 3 = 8. The straight parts are 0.002 x 800 = 1.6 long, which puts the second bend at 498.4.
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 8u) << drawcheck::Lines();
}

TEST_F(Transitions, InsulatedOutlineIsDrawnTwice) {
  CRectRect t;
  t.Params() = Rect(800, 400, 400, 200, 500, 3);
  // The insulation of 50 is added on each side, so the half width of end 1 grows from 400 to 450
  // in the outer pass.
  t.SetInsulation(50, 1);
  DrawAtOrigin(t);
  using drawcheck::HasLine;
  // Enlarged outline with its end lines, then the bare one in style 4.
  EXPECT_TRUE(HasLine(0, -450, 0, 450, 1)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(0, 400, 1.6, 400, 4)) << drawcheck::Lines();
  EXPECT_FALSE(HasLine(0, -400, 0, 400, 4)) << "no end lines in the bare pass";
  // The outer pass works by enlarging the record for a while. Without the restore, the bare pass
  // and the next redraw would use the wrong sizes.
  EXPECT_EQ(t.Params().end[0].A, 800) << "sizes restored";
}

TEST_F(Transitions, RiserOutlineLeavesOutSidesThatRunFlush) {
  // Seen along the axis, B lies along x and A along y. End 2 is centred at (100, -200), which puts
  // two of its sides on the sides x = 200 and y = -400 of end 1; those two are not drawn a second
  // time.
  CRectRect t;
  t.Params() = Rect(800, 400, 400, 200, 500, 0);
  t.Params().binding = 1;
  DrawAtOrigin(t);
  // End 1 spans x -200..200, y -400..400; end 2 x 0..200, y -400..0.
  using drawcheck::HasLine;
  EXPECT_TRUE(HasLine(0, 0, 200, 0)) << drawcheck::Lines();
  EXPECT_TRUE(HasLine(0, -400, 0, 0));
  EXPECT_TRUE(HasLine(-200, 400, 0, 0)) << "the one corner line off the sides";
  EXPECT_FALSE(HasLine(0, -400, 200, -400)) << "on end 1's bottom side";
  // Six lines of the end-1 rectangle, two end-2 sides, one corner line.
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 9u) << drawcheck::Lines();
}

TEST_F(Transitions, RoundRiserOutlines) {
  CCirRect cr;
  cr.Params() = Rect(600, 300, 400, 0, 500, 3);
  cr.Params().binding = 1;
  DrawAtOrigin(cr);
  using drawcheck::HasLine;
  EXPECT_TRUE(HasLine(-150, -300, -150, 300)) << drawcheck::Lines();
  // The centre line runs 20 past the circle of radius 200 at each end and is drawn in style 3.
  EXPECT_TRUE(HasLine(-220, 0, 220, 0, 3)) << "centre line of the circle";
  // Corners to the side points of the circle (y = 0, x = +-200) and to
  // its poles (x = 0, y = +-200).
  EXPECT_TRUE(HasLine(-150, 300, -200, 0) || HasLine(-150, 300, 200, 0))
      << drawcheck::Lines();
  EXPECT_TRUE(HasLine(-150, 300, 0, 200) || HasLine(-150, 300, 0, -200));
  int circles = 0;
  // Only circles of radius 200 are counted, so this fails if end 2 is missing or drawn twice.
  for (const auto& o : drawcheck::Drawn(HOK_CIRCLE))
    if (drawcheck::Near(o.g[2], 200)) ++circles;
  EXPECT_EQ(circles, 1);

  // The first drawing is still in the model. Left there, its circle and lines would be counted
  // with those of the round transition.
  host::TheModel().objects.clear();
  CCirCir cc;
  cc.Params() = Rect(400, 0, 200, 0, 300, 1);
  cc.Params().binding = 1;
  DrawAtOrigin(cc);
  std::vector<double> radii;
  for (const auto& o : drawcheck::Drawn(HOK_CIRCLE)) radii.push_back(o.g[2]);
  // The order matters in this comparison: end 1 with radius 200 must be drawn before end 2 with
  // radius 100.
  EXPECT_EQ(radii, (std::vector<double>{200, 100}));
  EXPECT_EQ(drawcheck::Count(HOK_LINE), 3u) << drawcheck::Lines();
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------
TEST_F(Transitions, StoredBlockComesBackWhole) {
  CRectRect t;
  // The values differ from the defaults of the Rect helper so that a field the read left out would
  // show. The length 500.25 can be held exactly by a float, so storing it loses nothing.
  ElementParams p = Rect(800, 400, 400, 200, 500.25, 2);
  p.x = 1000;
  p.y = 2000;
  p.angle = 30;
  p.rotation = 2;
  p.mat.thickness = 0.9f;
  p.mat.density = 7.5f;
  HostRef object = t.PlaceWithParams(p);
  ASSERT_TRUE(HostObjectExists(object));
  EXPECT_EQ(HostMacroDataSize(object), 106);
  EXPECT_EQ(OwnMacroObjectType(object), 4);

  ElementParams back;
  GlobalVent->ReadElementParams(4, object, &back, true, false);
  EXPECT_EQ(back.variant, 2);
  EXPECT_EQ(back.rotation, 2);
  EXPECT_FLOAT_EQ(back.end[1].A, 400);
  EXPECT_FLOAT_EQ(back.end[1].B, 200);
  EXPECT_FLOAT_EQ(back.L, 500.25f);
  // The block keeps the A of end 2 in two places. Code that changes the layout has to keep both
  // the same.
  EXPECT_FLOAT_EQ(back.R, 400) << "end-2 A also in the bend-radius field";
  EXPECT_FLOAT_EQ(back.mat.thickness, 0.9f);
  EXPECT_FLOAT_EQ(back.mat.density, 7.5f);
  EXPECT_NEAR(back.x, 1000, 1e-6);
}

TEST_F(Transitions, DamagedTailIsNotRead) {
  CRectRect t;
  HostRef object = t.PlaceWithParams(Rect(800, 400, 400, 200, 500));
  unsigned char block[106];
  ASSERT_EQ(HostReadMacroData(object, block, 106), 106);
  // The three offsets are tried one at a time, each on a new copy of the good block, so every
  // refusal comes from a single NaN. The last float starts at 102 and ends exactly with the 106
  // bytes.
  for (int offset : {86, 94, 102}) {
    unsigned char bad[106];
    std::memcpy(bad, block, sizeof bad);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(bad + offset, &nan, 4);
    HostWriteMacroDataEx(object, bad, 106, kLibraryPath, "", 4, 4);
    CRectRect reader;
    EXPECT_FALSE(reader.ReadUserData(object)) << offset;
  }
  // A block of another size is refused as well.
  HostWriteMacroDataEx(object, block, 100, kLibraryPath, "", 4, 4);
  CRectRect reader;
  EXPECT_FALSE(reader.ReadUserData(object));
}

// ---------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------
TEST_F(Transitions, RectangularLookupFollowsTheRotation) {
  CRectRect t;
  t.Params() = Rect(400, 200, 0, 0, 0);
  ASSERT_EQ(t.FindCatalogueRecord(1), 1);
  // This is a reference to the element's record and not a copy. The later assignments to
  // t.Params() and the lookups therefore show through p without reading it again.
  const ElementParams& p = t.Params();
  EXPECT_EQ(p.end[1].A, 300);
  EXPECT_EQ(p.end[1].B, 200);
  EXPECT_EQ(p.L, 300);
  EXPECT_EQ(p.mark, 1);
  EXPECT_EQ(p.massFromCat, 1);

  // Turned: keys (B, A), sizes written back in the same order.
  t.Params() = Rect(200, 400, 0, 0, 0);
  t.Params().rotation = 3;
  // The record has 200x400, but with rotation 3 the query asks for 400x200 and finds the same row
  // as before. Its end 2 of 300x200 is then written back swapped, as A 200 and B 300.
  ASSERT_EQ(t.FindCatalogueRecord(2), 1);
  EXPECT_EQ(p.end[0].A, 200);
  EXPECT_EQ(p.end[0].B, 400);
  EXPECT_EQ(p.end[1].A, 200);
  EXPECT_EQ(p.end[1].B, 300);

  // End-2 keys, and a mode that matches nothing.
  t.Params() = Rect(0, 0, 300, 200, 0);
  // Mode 3 goes the other way: it searches by the section of end 2 and fills in end 1.
  EXPECT_EQ(t.FindCatalogueRecord(3), 1);
  EXPECT_EQ(p.end[0].A, 400);
  t.Params() = Rect(400, 200, 300, 200, 0);
  // Both sections are those of an existing row, so it is the mode alone that gives 0. The length
  // stays 0, which shows that a failed lookup leaves the record's L untouched.
  EXPECT_EQ(t.FindCatalogueRecord(5), 0);
  EXPECT_EQ(p.L, 0);
  // This runs after the failed lookup too, so a query left open on that path would be caught as
  // well.
  for (const auto& [ref, kind] : host::TheModel().handles)
    EXPECT_NE(kind, HOK_DB_SOURCE) << "every query closed";
}

TEST_F(Transitions, MissingTableFindsNothingWithoutHostCalls) {
  Install("", 4);
  CRectRect t;
  t.Params() = Rect(400, 200, 300, 200, 0);
  // The host's reference counter is noted before the lookup. If it has not moved afterwards, no
  // new host reference was taken, so the missing table was noticed before a query was opened.
  HostRef next = host::TheModel().nextRef;
  EXPECT_EQ(t.FindCatalogueRecord(1), 0);
  EXPECT_EQ(host::TheModel().nextRef, next);
}

TEST_F(Transitions, RoundLookups) {
  CCirRect cr;
  cr.Params() = Rect(300, 150, 0, 0, 0);
  cr.Params().rotation = 2;  // same key order as rotation 0
  ASSERT_EQ(cr.FindCatalogueRecord(1), 1);
  EXPECT_EQ(cr.Params().end[1].A, 200);
  EXPECT_EQ(cr.Params().L, 250);
  cr.Params() = Rect(150, 300, 0, 0, 0);
  cr.Params().rotation = 1;
  // Rotation 1 swaps the keys, so 150x300 finds the 300x150 row, while the record keeps its own
  // order of sizes.
  ASSERT_EQ(cr.FindCatalogueRecord(1), 1);
  EXPECT_EQ(cr.Params().end[0].A, 150);
  EXPECT_EQ(cr.Params().end[0].B, 300);
  cr.Params() = Rect(0, 0, 250, 0, 0);
  ASSERT_EQ(cr.FindCatalogueRecord(3), 1);
  EXPECT_EQ(cr.Params().end[0].A, 300);
  EXPECT_EQ(cr.Params().end[0].B, 200);

  CCirCir cc;
  // The B values 5 and 7 are put in on purpose: a round transition has no B, and the lookup must
  // set both to 0 even when no row is found.
  cc.Params() = Rect(160, 5, 0, 7, 0);
  ASSERT_EQ(cc.FindCatalogueRecord(1), 1);
  EXPECT_EQ(cc.Params().end[1].A, 140);
  EXPECT_EQ(cc.Params().L, 200) << "columns 5 and 6 are skipped";
  EXPECT_EQ(cc.Params().mark, 1);
  cc.Params() = Rect(0, 0, 125, 0, 0);
  // Mode 2 searches by the smaller end, d = 125, and fills in D. For the rectangular-to-round
  // class the search by the round end is mode 3, so the numbers cannot be carried over between the
  // classes.
  ASSERT_EQ(cc.FindCatalogueRecord(2), 1);
  EXPECT_EQ(cc.Params().end[0].A, 140);
  // No row: both ends are still made round.
  cc.Params() = Rect(9999, 5, 0, 7, 0);
  EXPECT_EQ(cc.FindCatalogueRecord(1), 0);
  EXPECT_EQ(cc.Params().end[0].B, 0);
  EXPECT_EQ(cc.Params().end[1].B, 0);
}

// ---------------------------------------------------------------------------
// Joining
// ---------------------------------------------------------------------------
TEST_F(Transitions, EndsEachClassJoins) {
  auto end = [](int16_t dirCode, double B) {
    ParamTest e;
    e.dirCode = dirCode;
    e.A = 400;
    e.B = B;
    return e;
  };
  CRectRect rr;
  EXPECT_TRUE(rr.AcceptsEnd(end(0, 200)));
  EXPECT_TRUE(rr.AcceptsEnd(end(-1, 200)));
  EXPECT_FALSE(rr.AcceptsEnd(end(0, 0)));
  EXPECT_FALSE(rr.AcceptsEnd(end(2, 200)));

  CCirRect cr;
  EXPECT_TRUE(cr.AcceptsEnd(end(0, 200)));
  EXPECT_FALSE(cr.AcceptsEnd(end(0, 0)));
  // Which section is accepted depends on the end that is bound: end 1 of this class is rectangular
  // and needs a B, end 2 is round and refuses one.
  cr.Params().bindPoint = 2;
  EXPECT_TRUE(cr.AcceptsEnd(end(1, 0)));
  EXPECT_FALSE(cr.AcceptsEnd(end(0, 200)));
  EXPECT_FALSE(cr.AcceptsEnd(end(-2, 0)));

  CCirCir cc;
  EXPECT_TRUE(cc.AcceptsEnd(end(0, 0)));
  EXPECT_FALSE(cc.AcceptsEnd(end(0, 200)));
  EXPECT_FALSE(cc.AcceptsEnd(end(2, 0)));
}

TEST_F(Transitions, UnturnableOrientationIsReported) {
  CRectRect t;
  t.Params() = Rect(400, 400, 200, 200, 300, 3);
  // A square concentric transition looks the same after a turn, so command 6 reports message 641.
  // The two cases that follow, one not square and one off centre, can be turned, and the total
  // therefore stays at 1.
  t.OnOrientationChanged(6);
  EXPECT_EQ(CountJournal("error", 641), 1);
  t.Params() = Rect(400, 200, 300, 200, 300, 3);
  t.OnOrientationChanged(6);
  t.Params() = Rect(400, 400, 200, 200, 300, 0);
  t.OnOrientationChanged(6);
  EXPECT_EQ(CountJournal("error", 641), 1);

  // "Сменить направление" in plan turns the transition round.
  t.Params().side = 1;
  t.Params().angle = 270;
  // Half a turn from 270 gives 450, which is brought back into the circle as 90. The side set
  // above is cleared as well, since the transition is horizontal.
  t.OnOrientationChanged(8);
  EXPECT_EQ(t.Params().side, 0);
  EXPECT_EQ(t.Params().angle, 90);
}

TEST_F(Transitions, PlacedOnAFreeEndAdoptsItsSectionFromTheCatalogue) {
  // A straight duct 400x200 from (0, 0) to (1000, 0) leaves two free ends.
  CConstRect duct;
  CreateDuctObject(&duct, Rect(400, 200, 400, 200, 1000), 0);
  // The scan turns the duct's ends into connection points. Without it there would be nothing for
  // the transition to snap to.
  command->RescanAllConnections();
  ASSERT_EQ(ConnectionPointCount(), 2);

  // The dialog of a new transition (every size free), then the confirmation
  // of the section adapted to the end (end 1's sides fixed).
  FormScript script(
      {Lines({"expect pComboBoxS1 enabled 1", "click pButtonOk"}),
       Lines({"expect pComboBoxS1 enabled 0", "expect pComboBoxH1 enabled 0",
              "click pButtonOk"})});
  using K = hostdrv::ScriptItem;
  auto push = [](K::Kind k, double x = 0, double y = 0) {
    K i;
    i.kind = k;
    i.x = x;
    i.y = y;
    hostdrv::PushInput(i);
  };
  // The cursor is moved to the spot before the pick. It is 2 beyond the duct's end and 1 to the
  // side, yet the element must land on the end itself at (1000, 0), as checked below.
  push(K::Move, 1002, 1);
  push(K::Pick, 1002, 1);
  push(K::Cancel);
  CRectRect t;
  EXPECT_EQ(t.PlaceNew(), 1);
  EXPECT_EQ(script.shown,
            (std::vector<std::string>{"RectRectDlg", "RectRectDlg"}))
      << "the adapted section is confirmed";

  std::vector<ElementParams> placed;
  HostRef it = HostCreateIterator(HIK_MACROS, 0);
  for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
       m = HostIteratorNext(it, 'N')) {
    ElementParams p;
    GlobalVent->ReadElementParams(OwnMacroObjectType(m), m, &p, true, false);
    placed.push_back(p);
  }
  HostDeleteIterator(it);
  ASSERT_EQ(placed.size(), 2u);
  // The duct was created first and the iterator returns it first, so the transition is the second
  // entry.
  const ElementParams& p = placed[1];
  EXPECT_NEAR(p.x, 1000, 1e-6);
  EXPECT_NEAR(p.y, 0, 1e-6);
  EXPECT_EQ(p.end[0].A, 400);
  EXPECT_EQ(p.end[0].B, 200);
  // The catalogue row 400x200/300x200 with its length.
  EXPECT_FLOAT_EQ(p.end[1].A, 300);
  EXPECT_FLOAT_EQ(p.end[1].B, 200);
  EXPECT_FLOAT_EQ(p.L, 300);
}

// ---------------------------------------------------------------------------
// Dialog sketch
// ---------------------------------------------------------------------------
std::vector<std::string> Texts() {
  std::vector<std::string> out;
  for (const auto& o : drawcheck::Drawn(HOK_TEXT)) out.push_back(o.text);
  return out;
}

bool HasText(const std::string& t) {
  // A label counts as found with or without the prefix that some of the sketch's texts carry, so
  // callers pass the bare letter.
  for (const auto& s : Texts())
    if (s == t || s == "&2 " + t) return true;
  return false;
}

TEST_F(Transitions, SketchInPlanWithTurnedView) {
  CRectRect t;
  // L = 0 is drawn as 0.1, then at least 0.7 of the scaled B1.
  HostRef g = t.BuildPreview(Rect(800, 400, 400, 200, 0, 3));
  ASSERT_TRUE(HostObjectExists(g));
  EXPECT_TRUE(host::TheModel().groups.at(g).temporary);
  // The larger side is scaled to 25, so B1 becomes 400 x 25 / 800 = 12.5 and the length is raised
  // to 0.7 of it, 8.75. Without a lower limit, a transition of zero length would have no visible
  // body in the sketch.
  EXPECT_NEAR(t.Params().L, 0.7 * 400 * 25.0 / 800, 1e-9);
  for (const char* label : {"A", "B", "A1", "B1", "L", "1", "2"})
    EXPECT_TRUE(HasText(label)) << label;
  // The record started with rotation 0, and one step back wraps round to 3. The sketch changes the
  // element's own record, so this element no longer holds the values passed in.
  EXPECT_EQ(t.Params().rotation, 3) << "stepped back for the turned view";
  HostReleaseGroup(g);
}

TEST_F(Transitions, SketchAlongARiserKeepsEndTwoAtHalfSize) {
  CRectRect t;
  ElementParams p = Rect(800, 400, 100, 50, 500, 0);
  p.binding = 1;
  HostRef g = t.BuildPreview(p);
  // Scaled: end 1 25 x 12.5; end 2 shown at half of end 1.
  EXPECT_NEAR(t.Params().end[1].A, 12.5, 1e-9);
  EXPECT_NEAR(t.Params().end[1].B, 6.25, 1e-9);
  EXPECT_EQ(t.Params().rotation, 0);
  EXPECT_TRUE(HasText("L"));
  HostReleaseGroup(g);

  // A round end 2 keeps its scaled diameter; letters D for it.
  CCirRect cr;
  p = Rect(800, 400, 100, 0, 500, 3);
  p.binding = 1;
  g = cr.BuildPreview(p);
  // No minimum is applied to a round end 2 here: 100 x 25 / 800 = 3.125 stays as it is.
  EXPECT_NEAR(cr.Params().end[1].A, 100 * 25.0 / 800, 1e-9);
  EXPECT_TRUE(HasText("D"));
  HostReleaseGroup(g);

  CCirCir cc;
  g = cc.BuildPreview(Rect(400, 0, 200, 0, 10, 3));
  // The scale is 25 / 400, which makes the length of 10 only 0.625, so the minimum of 6.25
  // applies.
  EXPECT_NEAR(cc.Params().L, 25.0 / 4, 1e-9) << "at least a quarter of D";
  EXPECT_TRUE(HasText("D"));
  EXPECT_TRUE(HasText("d"));
  HostReleaseGroup(g);
}

TEST_F(Transitions, StepRotationWrapsAround) {
  CRectRect t;
  t.Params().rotation = 0;
  // Rotations run from 0 to 3. Stepping back from 0 must give 3 and not -1, and stepping on from 3
  // must give 0.
  t.StepRotation(-1);
  EXPECT_EQ(t.Params().rotation, 3);
  t.StepRotation(1);
  EXPECT_EQ(t.Params().rotation, 0);
}

}  // namespace

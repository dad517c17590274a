// Automatic routing (command 117): pairs of picks through the host stand-in
// trim or extend a straight duct, or join it to a point by an L route (an
// elbow) or a T route (a tee inserted into the duct); what lands in the
// drawing is read back from the elements' data blocks.
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "autodraw.h"
#include "constduct.h"
#include "docvent.h"
#include "drawingfixture.h"
#include "elemdata.h"
#include "strids.h"

namespace {

class AutoRoute : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    Tables();
  }
  void Tables() {
    // Rectangular 500 x 300: elbow R 150 (T = 400), tee s2 500, dR 100
    // (run 700, branch end 350 off the axis).  Round 200: elbow and tee.
    Table(1, {"D\t500\t300\t1000\tM\t0.7\t3\t1"});
    Table(2, {"E\t500\t300\t150\t0\tM\t0.7\t3\t1",
              "E\t500\t300\t150\t1\tM\t0.7\t3\t1"});
    Table(3, {"T\t500\t300\t500\t100\t2\tM\t0.7\t3\t1"});
    Table(6, {"D\t200\t1000\tM\t0.5\t2\t1"});
    Table(7, {"E\t200\t200\t90\tM\t0.5\t1\t1"});
    Table(8, {"T\t200\t200\t400\t150\t0\tM\t0.5\t1\t1"});
  }
  // A level straight duct from (x0, y0) to (x1, y1).
  HostRef Duct(double x0, double y0, double x1, double y1, bool round = false) {
    ElementParams p;
    p.end[0].A = p.end[1].A = round ? 200 : 500;
    p.end[0].B = p.end[1].B = round ? 0 : 300;
    p.x = x0;
    p.y = y0;
    p.angle = HostLineAngle(x0, y0, x1, y1);
    p.L = HostDistance(x0, y0, x1, y1);
    p.bindPoint = 1;
    p.mat.thickness = 0.7f;
    p.mat.density = 7.85f;
    std::unique_ptr<CElement> d;
    if (round)
      d = std::make_unique<CConstCir>();
    else
      d = std::make_unique<CConstRect>();
    return d->PlaceWithParams(p);
  }
  // One request of two picks, then the command is cancelled.
  static void RunPair(double x1, double y1, double x2, double y2) {
    Pick(x1, y1);
    Pick(x2, y2);
    Push(K::Cancel);
    CAutoDraw tool;
    tool.Run();
  }
  // With the tee table's one row: a duct from (0, 0) to (3000, 0) joined
  // at both ends (to ducts going up), then a pair of picks from the duct's
  // middle to (x, y).
  void RouteFromJoinedDuct(const char* teeRow, double x, double y) {
    Table(3, {teeRow});
    Duct(0, 0, 3000, 0);
    Duct(0, 0, 0, 2000);
    Duct(3000, 0, 3000, 2000);
    RunPair(500, 0, x, y);
  }
  // The route from a duct joined at both ends to (2900, -2000): the tee
  // at `centre` with half its run `half` and its branch end `offset` off
  // the axis, a branch duct down to the elbow at y -1600, the elbow (end 1
  // to corner 400) turning towards the point, a duct on to the point when
  // the elbow does not reach it.
  void ExpectBranchLedToPoint(const char* teeRow, double centre, double half,
                              double offset) {
    RouteFromJoinedDuct(teeRow, 2900, -2000);
    auto tees = OfType(3);
    auto elbows = OfType(2);
    auto ducts = OfType(1);
    ASSERT_EQ(tees.size(), 1u) << Dump(Elements());
    ASSERT_EQ(elbows.size(), 1u) << Dump(Elements());
    EXPECT_TRUE(DuctBetween(ducts, 0, 0, centre - half, 0)) << Dump(ducts);
    if (centre + half < 2999) {
      EXPECT_TRUE(DuctBetween(ducts, centre + half, 0, 3000, 0)) << Dump(ducts);
    }
    EXPECT_TRUE(DuctBetween(ducts, centre, -offset, centre, -1600))
        << Dump(ducts);
    const auto& e = elbows[0].p;
    EXPECT_TRUE(Near(e.end[0].x, e.end[0].y, centre, -1600))
        << e.end[0].x << "," << e.end[0].y;
    EXPECT_TRUE(Near(e.end[1].x, e.end[1].y, centre + 400, -2000))
        << e.end[1].x << "," << e.end[1].y;
    if (centre + 400 < 2900) {
      EXPECT_TRUE(DuctBetween(ducts, centre + 400, -2000, 2900, -2000))
          << Dump(ducts);
    }
    EXPECT_EQ(CountJournal("error", ids::kTeeNearJoinedEndText), 0);
  }
  static std::string Dump(const std::vector<Placed>& all) {
    std::string s;
    for (const auto& e : all)
      s += "type " + std::to_string(e.type) + " (" +
           std::to_string(e.p.end[0].x) + "," + std::to_string(e.p.end[0].y) +
           ")-(" + std::to_string(e.p.end[1].x) + "," +
           std::to_string(e.p.end[1].y) + ")\n";
    return s;
  }
};

// ---------------------------------------------------------------------------
// Trimming and extending along the duct's axis
// ---------------------------------------------------------------------------
TEST_F(AutoRoute, DuctIsTrimmedOrExtendedToTheFootOfTheSecondPick) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;  // the picks
    double ex, ey;          // the duct afterwards: (0, 0) to (ex, ey)
    bool keptFirstEnd;
  } cases[] = {
      // Both picks on the duct: cut at the second, the first pick's side
      // stays (both ends free).
      {"trim", 500, 0, 2000, 100, 2000, 0, true},
      {"trim from the far side", 2500, 0, 1000, -100, 1000, 0, false},
      // A free point near the axis beyond the end: too close for an elbow.
      {"extend", 500, 0, 4000, 100, 4000, 0, true},
      // The same with the picks the other way round.
      {"extend, free point first", 4000, -100, 500, 0, 4000, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HostRef old = Duct(0, 0, 3000, 0);
    RunPair(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(hostdrv::PendingInput().empty());
    auto all = Elements();
    ASSERT_EQ(all.size(), 1u) << Dump(all);
    EXPECT_FALSE(HostObjectExists(old));
    if (c.keptFirstEnd)
      EXPECT_TRUE(DuctBetween(all, 0, 0, c.ex, c.ey)) << Dump(all);
    else
      EXPECT_TRUE(DuctBetween(all, c.ex, c.ey, 3000, 0)) << Dump(all);
    EXPECT_EQ(all[0].p.end[0].A, 500);
    EXPECT_EQ(all[0].p.end[0].B, 300);
    for (const auto& e : all) HostDeleteObject(e.object);
  }
}

TEST_F(AutoRoute, TrimKeepsTheJoinedEnd) {
  // A second duct joins end 2 at (3000, 0): that end is not free, so the
  // part towards it stays whichever side the first pick was on.
  Duct(0, 0, 3000, 0);
  const HostRef other = Duct(3000, 0, 3000, 2000);
  RunPair(500, 0, 2000, 0);
  auto ducts = OfType(1);
  ASSERT_EQ(ducts.size(), 2u) << Dump(ducts);
  EXPECT_TRUE(DuctBetween(ducts, 2000, 0, 3000, 0)) << Dump(ducts);
  EXPECT_TRUE(HostObjectExists(other));
}

TEST_F(AutoRoute, DuctIsExtendedToAnElementOnItsAxis) {
  // The second pick is the free end of a duct on the same axis, or a point
  // inside that duct: the first duct grows up to that duct's end.
  struct Case {
    const char* what;
    double x, y;
  } cases[] = {{"through its end", 4000, 0}, {"inside it", 5000, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Duct(0, 0, 3000, 0);
    const HostRef next = Duct(4000, 0, 6000, 0);
    RunPair(500, 0, c.x, c.y);
    auto ducts = OfType(1);
    ASSERT_EQ(ducts.size(), 2u) << Dump(ducts);
    EXPECT_TRUE(DuctBetween(ducts, 0, 0, 4000, 0)) << Dump(ducts);
    EXPECT_TRUE(HostObjectExists(next));
    for (const auto& e : Elements()) HostDeleteObject(e.object);
  }
}

// Both ends joined (to ducts going up); the point's foot lies 100 from
// end 2, too near for the tee.  The tee moves clear of that end; its branch
// runs out of the tee, an elbow (end 1 to corner 400) turns it along the
// duct, and it ends at the point.
TEST_F(AutoRoute, TeeMovedClearOfAJoinedEndGoesTheElbowsReachFromThePoint) {
  // Run 700: half a tee from the end leaves the elbow too little room
  // along the duct; the tee goes the elbow's reach from the foot and the
  // elbow ends at the point.
  ExpectBranchLedToPoint("T\t500\t300\t500\t100\t2\tM\t0.7\t3\t1", 2500, 350,
                         350);
}

TEST_F(AutoRoute, TeeMovedClearOfAJoinedEndLeadsItsBranchOnToThePoint) {
  // Run 1500: half a tee from the end is room enough; a duct runs on from
  // the elbow to the point.
  ExpectBranchLedToPoint("T\t500\t300\t500\t500\t2\tM\t0.7\t3\t1", 2250, 750,
                         750);
}

TEST_F(AutoRoute, TeeThatCannotLeadItsBranchToThePointIsRefused) {
  // The point lies 600 off the duct: the tee's branch end (350) and the
  // elbow's reach (400) do not fit in, and no elbow row is there for a
  // branch of another section; nothing is built and the user is told why.
  struct Case {
    const char* what;
    double y;
    const char* teeRow;
  } cases[] = {
      {"too near the duct", -600, "T\t500\t300\t500\t100\t2\tM\t0.7\t3\t1"},
      {"no elbow of the branch's section", -2000,
       "T\t500\t300\t400\t100\t2\tM\t0.7\t3\t1"},
  };
  int told = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RouteFromJoinedDuct(c.teeRow, 2900, c.y);
    EXPECT_TRUE(OfType(3).empty()) << Dump(Elements());
    auto ducts = OfType(1);
    EXPECT_EQ(ducts.size(), 3u) << Dump(ducts);
    EXPECT_TRUE(DuctBetween(ducts, 0, 0, 3000, 0)) << Dump(ducts);
    EXPECT_EQ(CountJournal("error", ids::kTeeNearJoinedEndText), ++told);
    for (const auto& x : Elements()) HostDeleteObject(x.object);
  }
}

TEST_F(AutoRoute, BranchDuctTakesTheSectionOfTheTeesBranch) {
  // The tee table has no equal tee for 500 x 300: its branch is 400 wide,
  // and so is the duct that runs from it to the point.
  Table(1,
        {"D\t500\t300\t1000\tM\t0.7\t3\t1", "D\t400\t300\t1000\tM\t0.7\t3\t1"});
  Table(3, {"T\t500\t300\t400\t100\t2\tM\t0.7\t3\t1"});
  Duct(0, 0, 3000, 0);
  RunPair(500, 0, 1500, 2000);
  auto tees = OfType(3);
  ASSERT_EQ(tees.size(), 1u) << Dump(Elements());
  const EndParams branchEnd = tees[0].p.end[1];
  EXPECT_NEAR(branchEnd.A, 400, 0.1);
  bool found = false;
  for (const auto& d : OfType(1)) {
    if (!Near(d.p.end[0].x, d.p.end[0].y, branchEnd.x, branchEnd.y)) continue;
    found = true;
    EXPECT_NEAR(d.p.end[0].A, 400, 0.1);
    EXPECT_NEAR(d.p.end[0].B, 300, 0.1);
    EXPECT_TRUE(Near(d.p.end[1].x, d.p.end[1].y, 1500, 2000))
        << d.p.end[1].x << "," << d.p.end[1].y;
  }
  EXPECT_TRUE(found) << Dump(Elements());
}

// ---------------------------------------------------------------------------
// L route: the duct, a 90° elbow, a branch duct to the point
// ---------------------------------------------------------------------------
TEST_F(AutoRoute, PointBeyondTheEndGivesAnLRouteWithItsElbow) {
  Duct(0, 0, 3000, 0);
  RunPair(1000, 0, 4000, 2000);
  auto ducts = OfType(1);
  auto elbows = OfType(2);
  ASSERT_EQ(ducts.size(), 2u) << Dump(Elements());
  ASSERT_EQ(elbows.size(), 1u) << Dump(Elements());
  EXPECT_TRUE(DuctBetween(ducts, 0, 0, 3600, 0)) << Dump(ducts);
  EXPECT_TRUE(DuctBetween(ducts, 4000, 400, 4000, 2000)) << Dump(ducts);
  const auto& e = elbows[0].p;
  EXPECT_TRUE(Near(e.end[0].x, e.end[0].y, 3600, 0))
      << e.end[0].x << "," << e.end[0].y;
  EXPECT_TRUE(Near(e.end[1].x, e.end[1].y, 4000, 400))
      << e.end[1].x << "," << e.end[1].y;
  EXPECT_EQ(e.end[0].A, 500);
  EXPECT_NEAR(e.R, 150, 1e-6);
}

// The elbow of an L route stores its own mass, not the duct's it was
// derived from (rows without catalogue mass: the bend's surface).
TEST_F(AutoRoute, RoutedElbowStoresItsOwnMass) {
  Table(2, {"E\t500\t300\t150\t0\tM\t0.7\t0\t1"});
  ElementParams p;
  p.end[0].A = p.end[1].A = 500;
  p.end[0].B = p.end[1].B = 300;
  p.L = 3000;
  p.bindPoint = 1;
  p.mass = 6.28f;
  p.mat.thickness = 0.7f;
  p.mat.density = 7.85f;
  CConstRect duct;
  duct.PlaceWithParams(p);
  RunPair(1000, 0, 4000, 2000);
  auto elbows = OfType(2);
  ASSERT_EQ(elbows.size(), 1u) << Dump(Elements());
  ElementDataHeader head;
  HostReadMacroData(elbows[0].object, &head, sizeof head);
  const float mass = head.mass;
  EXPECT_NEAR(mass, 1.005312 * 0.7 * 7.85, 1e-3);
}

// When the part of the duct that would stay beside the elbow is 1 mm or
// shorter, the duct is not placed again, and the old one does not stay
// under the elbow and its branch either.
TEST_F(AutoRoute, ReplacedDuctTooShortToKeepGoesUnderTheFittings) {
  const HostRef old = Duct(0, 0, 400.5, 0);
  RunPair(200, 0, 400.8, 1000);
  EXPECT_FALSE(HostObjectExists(old));
  auto elbows = OfType(2);
  ASSERT_EQ(elbows.size(), 1u) << Dump(Elements());
  const auto& e = elbows[0].p;
  EXPECT_TRUE(Near(e.end[0].x, e.end[0].y, 0.8, 0))
      << e.end[0].x << "," << e.end[0].y;
  auto ducts = OfType(1);
  ASSERT_EQ(ducts.size(), 1u) << Dump(ducts);
  EXPECT_TRUE(DuctBetween(ducts, 400.8, 400, 400.8, 1000)) << Dump(ducts);
}

TEST_F(AutoRoute, RightTurnAndRoundSectionJoinEveryEnd) {
  // To the right of the run (side 0), and a round run.
  struct Case {
    bool round;
    int ductType, elbowType;
    double px, py;
  } cases[] = {{false, 1, 2, 4000, -2000}, {true, 6, 7, 4000, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.round ? "round" : "rectangular");
    Duct(0, 0, 3000, 0, c.round);
    RunPair(1000, 0, c.px, c.py);
    auto elbows = OfType(c.elbowType);
    ASSERT_EQ(elbows.size(), 1u) << Dump(Elements());
    ASSERT_EQ(OfType(c.ductType).size(), 2u) << Dump(Elements());
    for (int i = 0; i < 2; ++i)
      EXPECT_TRUE(
          DuctEndAt(c.ductType, elbows[0].p.end[i].x, elbows[0].p.end[i].y))
          << "elbow end " << i + 1 << "\n"
          << Dump(Elements());
    EXPECT_TRUE(DuctEndAt(c.ductType, c.px, c.py)) << Dump(Elements());
    EXPECT_TRUE(DuctEndAt(c.ductType, 0, 0));
    for (const auto& e : Elements()) HostDeleteObject(e.object);
  }
}

// ---------------------------------------------------------------------------
// T route: a tee cut into the duct, a branch duct to the point
// ---------------------------------------------------------------------------
TEST_F(AutoRoute, PointBesideTheDuctGivesATRouteWithItsTee) {
  Duct(0, 0, 3000, 0);
  RunPair(500, 0, 1500, 2000);
  auto ducts = OfType(1);
  auto tees = OfType(3);
  ASSERT_EQ(tees.size(), 1u) << Dump(Elements());
  ASSERT_EQ(ducts.size(), 3u) << Dump(Elements());
  const auto& t = tees[0].p;
  EXPECT_TRUE(Near(t.end[0].x, t.end[0].y, 1150, 0));
  EXPECT_TRUE(Near(t.end[2].x, t.end[2].y, 1850, 0));
  EXPECT_TRUE(Near(t.end[1].x, t.end[1].y, 1500, 350))
      << t.end[1].x << "," << t.end[1].y;
  EXPECT_TRUE(DuctBetween(ducts, 0, 0, 1150, 0)) << Dump(ducts);
  EXPECT_TRUE(DuctBetween(ducts, 1850, 0, 3000, 0)) << Dump(ducts);
  EXPECT_TRUE(DuctBetween(ducts, 1500, 350, 1500, 2000)) << Dump(ducts);
}

TEST_F(AutoRoute, RoundTRouteJoinsTheTeeOnAllThreeEnds) {
  Duct(0, 0, 3000, 0, true);
  RunPair(500, 0, 1500, -2000);
  auto tees = OfType(8);
  ASSERT_EQ(tees.size(), 1u) << Dump(Elements());
  ASSERT_EQ(OfType(6).size(), 3u) << Dump(Elements());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(DuctEndAt(6, tees[0].p.end[i].x, tees[0].p.end[i].y))
        << "tee end " << i + 1 << "\n"
        << Dump(Elements());
  EXPECT_TRUE(DuctEndAt(6, 1500, -2000));
  EXPECT_TRUE(DuctEndAt(6, 0, 0));
  EXPECT_TRUE(DuctEndAt(6, 3000, 0));
}

// ---------------------------------------------------------------------------
// Nothing to build
// ---------------------------------------------------------------------------
TEST_F(AutoRoute, PicksOnNothingOrCancelLeaveTheDrawingUnchanged) {
  const HostRef duct = Duct(0, 0, 3000, 0);
  const size_t objects = host::TheModel().objects.size();
  // Cancelled at once; one pick then cancel; two picks on nothing, then a
  // cancelled request.
  Push(K::Cancel);
  Pick(9000, 9000);
  Push(K::Cancel);
  Pick(9000, 9000);
  Pick(12000, 9000);
  Push(K::Cancel);
  for (int run = 0; run < 2; ++run) {
    CAutoDraw tool;
    tool.Run();
  }
  {
    CAutoDraw tool;
    tool.Run();
    EXPECT_EQ(tool.PickCount(), 0);
  }
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  EXPECT_TRUE(HostObjectExists(duct));
  EXPECT_EQ(host::TheModel().objects.size(), objects);
  auto all = Elements();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(DuctBetween(all, 0, 0, 3000, 0));
}

TEST_F(AutoRoute, SlopingOrTooShortDuctIsNeverChanged) {
  const HostRef duct = Duct(0, 0, 3000, 0);
  CAutoDraw tool;
  ASSERT_TRUE(tool.PickElement(1, duct, &tool.Pick(0)));
  SetPickPoint(&tool.Pick(0), 500, 0);
  AutoDrawPick sloping = tool.Pick(0);
  sloping.record.end[1].z += 5;
  EXPECT_FALSE(tool.CreateRunElements(sloping, CPointXY{1500, 2000},
                                      CAutoDraw::kChooseRoute, true, true));
  AutoDrawPick stub = tool.Pick(0);
  stub.record.end[1].x = stub.record.end[0].x + 0.5;
  EXPECT_FALSE(tool.CreateRunElements(stub, CPointXY{1500, 2000},
                                      CAutoDraw::kTrim, true, true));
  AutoDrawPick none = tool.Pick(0);
  none.object = 0;
  EXPECT_FALSE(tool.CreateRunElements(none, CPointXY{2000, 0}, CAutoDraw::kTrim,
                                      true, true));
  EXPECT_TRUE(HostObjectExists(duct));
  ASSERT_EQ(Elements().size(), 1u);
}

TEST_F(AutoRoute, MissingFittingRowsChangeNothing) {
  // Without a tee row a free point builds nothing, beside the duct or
  // beyond its end; without an elbow row only the L route is missing.
  struct Case {
    const char* what;
    int table;        // the table taken away
    double px, py;    // the free point
    size_t elements;  // in the drawing afterwards
  } cases[] = {
      {"no tee, beside", 3, 1500, 2000, 1},
      {"no tee, beyond", 3, 4000, 2000, 1},
      {"no elbow, beyond", 2, 4000, 2000, 1},
      {"no elbow, beside", 2, 1500, 2000, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tables();
    std::remove((base + (c.table == 3 ? ".l03" : ".l02")).c_str());
    Duct(0, 0, 3000, 0);
    RunPair(500, 0, c.px, c.py);
    auto all = Elements();
    EXPECT_EQ(all.size(), c.elements) << Dump(all);
    if (c.elements == 1) {
      EXPECT_TRUE(DuctBetween(all, 0, 0, 3000, 0));
    }
    for (const auto& e : all) HostDeleteObject(e.object);
  }
}

// ---------------------------------------------------------------------------
// Command 117 in the document command object
// ---------------------------------------------------------------------------
TEST_F(AutoRoute, Command117RunsTheToolInAModelDrawing) {
  Duct(0, 0, 3000, 0);
  Pick(500, 0);
  Pick(2000, 0);
  Push(K::Cancel);
  CDocVent doc117;
  EXPECT_TRUE(doc117.RunModelCommand(117));
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  auto all = Elements();
  ASSERT_EQ(all.size(), 1u) << Dump(all);
  EXPECT_TRUE(DuctBetween(all, 0, 0, 2000, 0)) << Dump(all);
}

}  // namespace

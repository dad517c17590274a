// Laying a duct run along picked points: the picks and cursor moves go
// through the host stand-in, the run is built into the drawing as ducts and
// elbows (and S-offsets picked on request), and the markers of the accepted
// segments are gone afterwards.
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "constduct.h"
#include "crubconst.h"
#include "drawingfixture.h"
#include "elemdata.h"

namespace {

class Routing : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // Rectangular 500 x 300 and round 200 ducts.
    Table(1, {"D\t500\t300\t1000\tM\t0.7\t3\t1"});
    Table(6, {"D\t200\t1000\tM\t0.5\t2\t1"});
    ElbowTables();
  }
  // The elbows: R 150 (rect) and centre-line 200 (round).
  void ElbowTables() {
    Table(2, {"E\t500\t300\t150\t0\tM\t0.7\t3\t1",
              "E\t500\t300\t150\t1\tM\t0.7\t3\t1"});
    Table(13, {"E\t500\t300\t150\t0\tM\t0.7\t3\t1",
               "E\t500\t300\t150\t1\tM\t0.7\t3\t1"});
    Table(7, {"E\t200\t200\t90\tM\t0.5\t1\t1"});
    Table(14, {"E\t200\t200\t45\tM\t0.5\t1\t1"});
  }
  static ElementParams Record(double A, double B) {
    ElementParams p;
    p.end[0].A = p.end[1].A = A;
    p.end[0].B = p.end[1].B = B;
    p.L = 1000;
    p.bindPoint = 1;
    p.mat.thickness = 0.7f;
    p.mat.density = 7.85f;
    return p;
  }
  // S-offsets of 500 x 300: offsets 100..300 with length 600, 300..500
  // with length 800.
  void SOffsetTable() {
    Table(20, {"S\t500\t300\t100\t300\t600\t0\t7\t0.7\t0\t1",
               "S\t500\t300\t300\t500\t800\t0\t8\t0.7\t0\t1"});
  }
  // The S-offset objects of the drawing.
  static std::vector<HostRef> SOffsetObjects() {
    std::vector<HostRef> out;
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N'))
      if (GlobalVent->GetElementType(m) == 20) out.push_back(m);
    HostDeleteIterator(it);
    return out;
  }
  // The S-offset whose end 1 lies at (x, y).
  const Placed* SOffsetFrom(const std::vector<Placed>& all, double x,
                            double y) {
    for (const auto& e : all)
      if (Near(e.p.end[0].x, e.p.end[0].y, x, y)) return &e;
    return nullptr;
  }
  // Macro objects stored under the run-marker number.
  static int Markers() {
    int n = 0;
    for (auto& [ref, o] : host::TheModel().objects) {
      char path[255] = {}, name[80] = {};
      int number = 0;
      if (o.kind == HOK_MACRO &&
          HostGetMacroOwner(ref, path, sizeof path, name, sizeof name,
                            &number) &&
          number == kDuctRun)
        ++n;
    }
    return n;
  }
  static int TemporaryGroups() {
    int n = 0;
    for (auto& [r, g] : host::TheModel().groups) n += g.temporary ? 1 : 0;
    return n;
  }
};

const double kT90 = 150 + 250;  // R + A/2
const double kT45 = std::tan(22.5 * M_PI / 180) * (250 + 150);

// ---------------------------------------------------------------------------
// A whole run from the straight duct's "Измерить"
// ---------------------------------------------------------------------------
TEST_F(Routing, DuctRunWithLeftAndRightTurnsIsBuiltFromTheStraightDuct) {
  CConstRect duct;
  duct.Params() = Record(500, 300);
  Pick(0, 0);
  Pick(3000, 0);
  Pick(3010, 2000);  // left: snapped to 90°, the foot is (3000, 2000)
  Pick(4500, 3400);  // right of 90° by 47°: snapped to 45°
  Push(K::Cancel);
  EXPECT_EQ(duct.RouteDuctRun(RouteDuctRunFrom), 1);
  EXPECT_TRUE(hostdrv::PendingInput().empty());

  auto ducts = OfType(1);
  ASSERT_EQ(ducts.size(), 3u);
  auto e90 = OfType(2);
  auto e45 = OfType(13);
  ASSERT_EQ(e90.size(), 1u);
  ASSERT_EQ(e45.size(), 1u);
  const double last = (1500 + 1400) / std::sqrt(2.0);  // along 45°
  std::vector<double> lengths;
  for (const auto& d : ducts) lengths.push_back(d.p.L);
  std::sort(lengths.begin(), lengths.end());
  EXPECT_NEAR(lengths[0], 2000 - kT90 - kT45, 0.01);
  EXPECT_NEAR(lengths[1], last - kT45, 0.01);
  EXPECT_NEAR(lengths[2], 3000 - kT90, 0.01);
  // Every elbow joins the ducts on both its ends.
  for (const auto& e : {e90[0], e45[0]}) {
    EXPECT_TRUE(DuctEndAt(1, e.p.end[0].x, e.p.end[0].y))
        << "type " << e.type << " end 1 " << e.p.end[0].x << ","
        << e.p.end[0].y;
    EXPECT_TRUE(DuctEndAt(1, e.p.end[1].x, e.p.end[1].y))
        << "type " << e.type << " end 2 " << e.p.end[1].x << ","
        << e.p.end[1].y;
  }
  EXPECT_TRUE(Near(e90[0].p.end[0].x, e90[0].p.end[0].y, 3000 - kT90, 0));
  EXPECT_TRUE(Near(e90[0].p.end[1].x, e90[0].p.end[1].y, 3000, kT90));
  // The dialog gets the last duct's record back.
  EXPECT_NEAR(duct.Params().angle, 45, 1e-6);
  EXPECT_NEAR(duct.Params().L, last - kT45, 0.01);
  EXPECT_EQ(duct.Params().end[0].A, 500);
  // No marker, phantom or preview is left; the ends are registered.
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(TemporaryGroups(), 0);
  EXPECT_EQ(command->Registry().Ends().size(), 2u);
}

TEST_F(Routing, RoundRunTurnsDownThenLeftWithRoundElbows) {
  CRubConst tool(6);
  ElementParams rec = Record(200, 0);
  Pick(0, 0);
  Pick(0, -2000);     // down (270°)
  Pick(2000, -2005);  // left of 270°: snapped to 360°
  Push(K::Cancel);
  EXPECT_EQ(tool.Run(&rec), 1);
  ASSERT_EQ(OfType(6).size(), 2u);
  auto elbows = OfType(7);
  ASSERT_EQ(elbows.size(), 1u);
  const double t = 200;  // the centre-line radius: R 100 + D/2
  // End 1 on the first duct's end, end 2 on the next duct's start.
  const auto& e = elbows[0].p;
  bool joined1 = false, joined2 = false;
  for (const auto& d : OfType(6)) {
    joined1 |= Near(d.p.end[1].x, d.p.end[1].y, e.end[0].x, e.end[0].y);
    joined2 |= Near(d.p.end[0].x, d.p.end[0].y, e.end[1].x, e.end[1].y);
  }
  EXPECT_TRUE(Near(e.end[0].x, e.end[0].y, 0, -2000 + t));
  EXPECT_TRUE(Near(e.end[1].x, e.end[1].y, t, -2000));
  EXPECT_TRUE(joined1);
  EXPECT_TRUE(joined2);
  EXPECT_NEAR(rec.L, 2000 - t, 0.01);
}

// ---------------------------------------------------------------------------
// Direction snapping of the next segment
// ---------------------------------------------------------------------------
struct SnapCase {
  double cursor;    // cursor direction relative to the previous segment
  double expected;  // direction of the next segment
  int elbow;        // elbow type placed, 0 none
};

class RoutingSnap : public Routing,
                    public ::testing::WithParamInterface<SnapCase> {};

TEST_P(RoutingSnap, NextDirectionSnapsToFortyFiveDegreeSteps) {
  const SnapCase c = GetParam();
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Pick(0, 0);
  Pick(3000, 0);
  const double a = c.cursor * M_PI / 180;
  Pick(3000 + 2000 * std::cos(a), 2000 * std::sin(a));
  Push(K::Cancel);
  ASSERT_EQ(tool.Run(&rec), 1);
  EXPECT_NEAR(std::remainder(rec.angle - c.expected, 360), 0, 1e-6);
  for (int type : {2, 13})
    EXPECT_EQ(OfType(type).size(), type == c.elbow ? 1u : 0u) << type;
  EXPECT_EQ(OfType(1).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutingSnap,
    ::testing::Values(SnapCase{30, 45, 13}, SnapCase{100, 90, 2},
                      SnapCase{200, 270, 2}, SnapCase{310, 315, 13},
                      SnapCase{320, 315, 13}, SnapCase{337, 315, 13},
                      SnapCase{338, 0, 0}, SnapCase{10, 0, 0}));

// ---------------------------------------------------------------------------
// First point
// ---------------------------------------------------------------------------
TEST_F(Routing, WithDuctsInTheDrawingTheRunStartsOnlyOnAFreeEnd) {
  CConstRect existing;
  existing.SetParams(Record(500, 300));
  existing.CreateObject(0, 0, 0, 0);  // (0,0)-(1000,0)
  command->RescanConnections();
  CRubConst tool(1);
  ElementParams rec = Record(400, 200);  // the end's section wins
  Pick(5000, 5000);                      // refused: "Нет привязки"
  Pick(1003, 2);                         // on the free end (1000, 0)
  Pick(2000, 300);  // from an end the first segment keeps its direction
  Push(K::Cancel);
  ASSERT_EQ(tool.Run(&rec), 1);
  EXPECT_EQ(CountJournal("error", 1009), 1);
  auto ducts = OfType(1);
  ASSERT_EQ(ducts.size(), 2u);
  const auto& d = ducts[1].p;
  EXPECT_TRUE(Near(d.end[0].x, d.end[0].y, 1000, 0));
  EXPECT_TRUE(Near(d.end[1].x, d.end[1].y, 2000, 0));
  EXPECT_EQ(d.end[0].A, 500);
  EXPECT_EQ(d.end[0].B, 300);
}

TEST_F(Routing, EndWithoutCatalogueRowIsRefusedAndTheRunKeepsWaiting) {
  CConstRect existing;
  existing.SetParams(Record(700, 700));  // no such row in table 1
  existing.CreateObject(0, 0, 0, 0);
  command->RescanConnections();
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Pick(1000, 0);  // refused: 1008, sizes restored
  Push(K::Cancel);
  EXPECT_EQ(tool.Run(&rec), 0);
  EXPECT_EQ(CountJournal("error", 1008), 1);
  EXPECT_EQ(tool.RunRecord().end[0].A, 500);
  EXPECT_EQ(tool.RunRecord().end[0].B, 300);
  EXPECT_EQ(OfType(1).size(), 1u);
}

// ---------------------------------------------------------------------------
// Ends of a run
// ---------------------------------------------------------------------------
TEST_F(Routing, SegmentShorterThanTheElbowBuildsNothing) {
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  const ElementParams before = rec;
  Pick(0, 0);
  Pick(3000, 0);
  Pick(3000, 2000);
  Pick(3300, 2000);  // 300 after the turn: shorter than R + A/2
  Push(K::Cancel);
  EXPECT_EQ(tool.Run(&rec), 0);
  EXPECT_EQ(CountJournal("error", 1012), 1);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0) << "record unchanged";
  // The turn that would fit is not built either; no marker is left.
  EXPECT_TRUE(Elements().empty());
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(TemporaryGroups(), 0);
}

// Without an elbow row for the section a turning run is refused with the
// section named; a straight run of the same section still builds.
TEST_F(Routing, TurnWithoutAnElbowRowBuildsNothingAndSaysWhy) {
  struct Case {
    const char* what;
    int table;
    ElementParams rec;
    double turn;  // cursor direction after the first segment
    const char* section;
  };
  const Case cases[] = {
      {"90° rectangular", 2, Record(500, 300), 90, "500x300"},
      {"45° rectangular", 13, Record(500, 300), 45, "500x300"},
      {"90° round", 7, Record(200, 0), 90, "D200"},
  };
  for (const Case& c : cases) {
    fs::remove(base + (c.table < 10 ? ".l0" : ".l") + std::to_string(c.table));
    CRubConst tool(c.rec.end[0].B > 0.1 ? 1 : 6);
    ElementParams rec = c.rec;
    const double a = c.turn * M_PI / 180;
    Pick(0, 0);
    Pick(3000, 0);
    Pick(3000 + 2000 * std::cos(a), 2000 * std::sin(a));
    Push(K::Cancel);
    EXPECT_EQ(tool.Run(&rec), 0) << c.what;
    EXPECT_TRUE(Elements().empty()) << c.what;
    EXPECT_EQ(Markers(), 0) << c.what;
    ASSERT_FALSE(hostdrv::Journal().empty());
    const auto& last = hostdrv::Journal().back();
    EXPECT_EQ(last.id, 9151) << c.what;
    EXPECT_NE(last.text.find(c.section), std::string::npos) << last.text;
    ElbowTables();
  }
  // Straight on, no elbow is needed.
  fs::remove(base + ".l02");
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Pick(0, 0);
  Pick(3000, 0);
  Pick(5000, 10);
  Push(K::Cancel);
  EXPECT_EQ(tool.Run(&rec), 1);
  EXPECT_EQ(OfType(1).size(), 2u);
}

TEST_F(Routing, ShortAndMissingRunsBuildNothing) {
  {
    // One point only.
    CRubConst tool(1);
    ElementParams rec = Record(500, 300);
    Pick(0, 0);
    Push(K::Cancel);
    EXPECT_EQ(tool.Run(&rec), 0);
  }
  {
    // A pick on the first point is ignored; a duct of 2.1 is not made, and
    // the user is told so.
    CRubConst tool(1);
    ElementParams rec = Record(500, 300);
    const ElementParams before = rec;
    Pick(0, 0);
    Pick(0, 0);
    Pick(2.1, 0);
    Push(K::Cancel);
    EXPECT_EQ(tool.Run(&rec), 0);
    EXPECT_EQ(CountJournal("error", 9152), 1);
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  }
  {
    // 2.2 is long enough.
    CRubConst tool(1);
    ElementParams rec = Record(500, 300);
    Pick(0, 0);
    Pick(2.2, 0);
    Push(K::Cancel);
    EXPECT_EQ(tool.Run(&rec), 1);
    ASSERT_EQ(OfType(1).size(), 1u);
    for (const auto& e : Elements()) HostDeleteObject(e.object);
  }
  EXPECT_TRUE(Elements().empty());
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(TemporaryGroups(), 0);
}

// The elbows of a run store their own mass, not the run duct's: here the
// rows carry no catalogue mass, so it is the bend's surface times the sheet.
TEST_F(Routing, RoutedElbowsStoreTheirOwnMass) {
  Table(2, {"E\t500\t300\t150\t0\tM\t0.7\t0\t1"});
  Table(7, {"E\t200\t200\t90\tM\t0.5\t0\t1"});
  struct Case {
    int duct, elbow;
    ElementParams rec;
    double area;
  };
  const Case cases[] = {{1, 2, Record(500, 300), 1.005312},
                        // D 200, centre-line 200: a quarter torus
                        {6, 7, Record(200, 0), 0.197393}};
  for (const Case& c : cases) {
    CRubConst tool(c.duct);
    ElementParams rec = c.rec;
    rec.mass = 6.28f;  // the duct's mass per metre from its dialog
    Pick(0, 0);
    Pick(3000, 0);
    Pick(3000, 2000);
    Push(K::Cancel);
    ASSERT_EQ(tool.Run(&rec), 1);
    auto elbows = OfType(c.elbow);
    ASSERT_EQ(elbows.size(), 1u);
    ElementDataHeader head;
    HostReadMacroData(elbows[0].object, &head, sizeof head);
    const float mass = head.mass;
    EXPECT_NEAR(mass, c.area * 0.7 * 7.85, 1e-3) << c.elbow;
    for (const auto& e : Elements()) HostDeleteObject(e.object);
    command->RescanAllConnections();
  }
}

TEST_F(Routing, IncompleteMaterialEndsTheRequestAfterOneSegment) {
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  rec.mat.density = 0;
  Pick(0, 0);
  Pick(2000, 0);
  Pick(2000, 2000);  // never asked for
  Push(K::Cancel);
  EXPECT_EQ(tool.Run(&rec), 1);
  EXPECT_EQ(hostdrv::PendingInput().size(), 3u);
  hostdrv::ClearInput();
  ASSERT_EQ(OfType(1).size(), 1u);
  EXPECT_NEAR(rec.L, 2000, 1e-9);
}

// The build pass removes every run marker of the layer, and nothing that
// only shares the number.
TEST_F(Routing, BuildRemovesRunMarkersOnly) {
  auto macro = [](const char* path) {
    HostBeginMacro(0);
    HostDrawLine(0, 0, 10, 0, 2);
    HostRef m = HostEndCompound();
    DuctRunRecord r{1, 2};
    HostWriteMacroData(m, &r, sizeof r, path, "t", kDuctRun);
    return m;
  };
  HostRef stale = macro("Brisora\\Brisora.rtw");
  HostRef foreign = macro("Other\\Other.rtw");
  ASSERT_EQ(Markers(), 2);
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Pick(0, 0);
  Pick(1500, 0);
  Push(K::Cancel);
  EXPECT_EQ(tool.Run(&rec), 1);
  EXPECT_FALSE(HostObjectExists(stale));
  EXPECT_TRUE(HostObjectExists(foreign));
  EXPECT_EQ(tool.FirstCallbackFlag(), 0);
  EXPECT_EQ(OfType(1).size(), 1u);
}

// ---------------------------------------------------------------------------
// S-offsets in a run
// ---------------------------------------------------------------------------
// A free run: a straight duct, an S-offset to the right, a duct turned left
// by an elbow, an S-offset to the left, a last duct.  The ducts next to an
// S-offset keep their length; only the turn takes an elbow.
TEST_F(Routing, SOffsetsPickedInARunArePlacedBetweenFullLengthDucts) {
  SOffsetTable();
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Pick(0, 0);
  Pick(2000, 0);
  Command(2);        // "Вставить S-образный отвод"
  Pick(2300, -200);  // S 200 to the right, length from the table: 600
  Pick(4600, -150);  // after an S-offset the run goes straight on
  Pick(4610, 1800);  // left turn: 90° elbow
  Command(2);
  Pick(4450, 2100);  // S 150 to the left of the run going up
  Pick(4300, 3400);  // straight on after it
  Push(K::Cancel);
  ASSERT_EQ(tool.Run(&rec), 1);
  EXPECT_TRUE(hostdrv::ScriptErrors().empty())
      << hostdrv::ScriptErrors().front();

  auto offsets = OfType(20);
  ASSERT_EQ(offsets.size(), 2u);
  const Placed* first = SOffsetFrom(offsets, 2000, 0);
  const Placed* second = SOffsetFrom(offsets, 4600, 1800);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(Near(first->p.end[1].x, first->p.end[1].y, 2600, -200));
  EXPECT_DOUBLE_EQ(first->p.R, 200);
  EXPECT_DOUBLE_EQ(first->p.L, 600);
  EXPECT_EQ(first->p.side, 0);
  // The second keeps what was picked for it, not the template's last state.
  EXPECT_TRUE(Near(second->p.end[1].x, second->p.end[1].y, 4450, 2400));
  EXPECT_DOUBLE_EQ(second->p.R, 150);
  EXPECT_EQ(second->p.side, 1);
  EXPECT_NEAR(second->p.angle, 90, 1e-6);
  for (const Placed* o : {first, second}) {
    EXPECT_EQ(o->p.end[0].A, 500);
    EXPECT_EQ(o->p.end[0].B, 300);
    EXPECT_FLOAT_EQ(o->p.mat.density, 7.85f) << "the run's material";
  }
  for (HostRef m : SOffsetObjects()) {
    char path[255] = {}, name[80] = {};
    int number = 0;
    ASSERT_TRUE(
        HostGetMacroOwner(m, path, sizeof path, name, sizeof name, &number));
    EXPECT_EQ(number, 20);
    EXPECT_EQ(HostMacroDataSize(m), 106);
  }

  auto ducts = OfType(1);
  ASSERT_EQ(ducts.size(), 4u);
  EXPECT_TRUE(DuctBetween(ducts, 0, 0, 2000, 0));
  EXPECT_TRUE(DuctBetween(ducts, 2600, -200, 4600 - kT90, -200));
  EXPECT_TRUE(DuctBetween(ducts, 4600, -200 + kT90, 4600, 1800));
  EXPECT_TRUE(DuctBetween(ducts, 4450, 2400, 4450, 3400));
  EXPECT_EQ(OfType(2).size(), 1u);
  EXPECT_TRUE(OfType(13).empty());
  EXPECT_NEAR(rec.L, 1000, 0.01);
  EXPECT_NEAR(rec.angle, 90, 1e-6);
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(TemporaryGroups(), 0);
}

// Two S-offsets of one run measured on different catalogue rows: each is
// placed with its own row, not with the one measured last.
TEST_F(Routing, EachSOffsetOfARunKeepsItsOwnCatalogueRow) {
  Table(20, {"S\t500\t300\t100\t300\t600\t0\t7\t0.7\t0\t11",
             "S\t500\t300\t300\t500\t800\t0\t8\t0.7\t0\t22"});
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Pick(0, 0);
  Pick(2000, 0);
  Command(2);
  Pick(2300, -200);  // S 200: the first row
  Pick(4600, -200);
  Command(2);
  Pick(4900, -600);  // S 400: the second row
  Pick(7000, -600);
  Push(K::Cancel);
  ASSERT_EQ(tool.Run(&rec), 1);

  auto offsets = OfType(20);
  ASSERT_EQ(offsets.size(), 2u);
  const Placed* first = SOffsetFrom(offsets, 2000, 0);
  const Placed* second = SOffsetFrom(offsets, 4600, -200);
  ASSERT_TRUE(first && second);
  EXPECT_DOUBLE_EQ(first->p.L, 600);
  EXPECT_FLOAT_EQ(first->p.p, 11);
  EXPECT_DOUBLE_EQ(second->p.L, 800);
  EXPECT_FLOAT_EQ(second->p.p, 22);
}

// With ducts in the drawing S-offsets are offered from the start; one
// picked at a free end is the whole run and is placed as it was measured.
TEST_F(Routing, SOffsetAloneFromAFreeEndIsPlacedAsMeasured) {
  SOffsetTable();
  CConstRect existing;
  existing.SetParams(Record(500, 300));
  existing.CreateObject(0, 0, 0, 0);  // (0,0)-(1000,0)
  command->RescanConnections();
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  const ElementParams before = rec;
  Command(2);
  Pick(1003, 2);    // first point: the free end
  Pick(1900, 350);  // S 350 to the left, the length nearest 900: 800
  Push(K::Cancel);
  ASSERT_EQ(tool.Run(&rec), 1);
  EXPECT_TRUE(hostdrv::ScriptErrors().empty());
  auto offsets = OfType(20);
  ASSERT_EQ(offsets.size(), 1u);
  const auto& o = offsets[0].p;
  EXPECT_TRUE(Near(o.end[0].x, o.end[0].y, 1000, 0));
  EXPECT_TRUE(Near(o.end[1].x, o.end[1].y, 1800, 350));
  EXPECT_DOUBLE_EQ(o.R, 350);
  EXPECT_DOUBLE_EQ(o.L, 800);
  EXPECT_EQ(OfType(1).size(), 1u) << "no duct is added";
  EXPECT_DOUBLE_EQ(rec.L, before.L) << "the run record comes back";
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(TemporaryGroups(), 0);
  // Its far end is registered for the next element.
  bool farEnd = false;
  for (const auto& e : command->Registry().Ends())
    farEnd |= Near(e.x, e.y, 1800, 350);
  EXPECT_TRUE(farEnd);
}

TEST_F(Routing, SOffsetModeAtAnEndWithoutAFittingRowFallsBackToDucts) {
  Table(20, {"S\t400\t200\t100\t300\t600\t0\t7\t0.7\t0\t1"});
  CConstRect existing;
  existing.SetParams(Record(500, 300));
  existing.CreateObject(0, 0, 0, 0);
  command->RescanConnections();
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Command(2);     // offered: the table is there
  Pick(1000, 0);  // no 500 x 300 S-offset: 1008, straight ducts
  Command(2);     // menu 836 has no such command
  Pick(2500, 100);
  Push(K::Cancel);
  ASSERT_EQ(tool.Run(&rec), 1);
  EXPECT_EQ(CountJournal("error", 1008), 1);
  EXPECT_EQ(hostdrv::ScriptErrors().size(), 1u);
  hostdrv::ClearScriptErrors();
  EXPECT_TRUE(OfType(20).empty());
  auto ducts = OfType(1);
  ASSERT_EQ(ducts.size(), 2u);
  EXPECT_TRUE(DuctBetween(ducts, 1000, 0, 2500, 0));
}

// "Не вставлять S-образный отвод" after the S-offset was shown: the run goes
// on straight and nothing of the S-offset is left behind.
TEST_F(Routing, SOffsetWithdrawnWhileShownLeavesNothing) {
  SOffsetTable();
  CRubConst tool(1);
  ElementParams rec = Record(500, 300);
  Pick(0, 0);
  Pick(2000, 0);
  Command(2);
  Push(K::Move, 2300, -200);
  Command(3);
  Pick(3500, 0);
  Push(K::Cancel);
  ASSERT_EQ(tool.Run(&rec), 1);
  EXPECT_TRUE(hostdrv::ScriptErrors().empty());
  EXPECT_TRUE(OfType(20).empty());
  auto ducts = OfType(1);
  ASSERT_EQ(ducts.size(), 2u);
  EXPECT_TRUE(DuctBetween(ducts, 2000, 0, 3500, 0));
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(TemporaryGroups(), 0);
}

// S-offsets are offered only for a rectangular run of a complete material
// with the S-offset table; otherwise the menu keeps to the points.
TEST_F(Routing, SOffsetsAreOfferedOnlyForRectangularRunsWithTheTable) {
  struct Case {
    const char* what;
    bool table;
    ElementParams rec;
    bool offered;
  };
  ElementParams thin = Record(500, 300);
  thin.mat.thickness = 0;
  const Case cases[] = {
      {"rectangular with the table", true, Record(500, 300), true},
      {"no table", false, Record(500, 300), false},
      {"round", true, Record(200, 0), false},
      {"no sheet thickness", true, thin, false},
  };
  for (const Case& c : cases) {
    fs::remove(base + ".l20");
    if (c.table) SOffsetTable();
    CRubConst tool(c.rec.end[0].B > 0.1 ? 1 : 6);
    ElementParams rec = c.rec;
    Pick(0, 0);
    Pick(1500, 0);
    Command(2);
    Pick(1800, -200);
    Push(K::Cancel);
    tool.Run(&rec);
    hostdrv::ClearInput();
    EXPECT_EQ(tool.SOffsetOffered(), c.offered) << c.what;
    EXPECT_EQ(OfType(20).size(), c.offered ? 1u : 0u) << c.what;
    hostdrv::ClearScriptErrors();
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    std::vector<HostRef> all;
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N'))
      all.push_back(m);
    HostDeleteIterator(it);
    for (HostRef m : all) HostDeleteObject(m);
  }
}

}  // namespace

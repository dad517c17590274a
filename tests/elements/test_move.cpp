// Group moves of placed elements, as the host reports them: the moved
// element slides along its duct line only, and the straight ducts joined to
// it are refitted to reach it again, or removed when too short.
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "cattr.h"
#include "constduct.h"
#include "elemtypes.h"
#include "factory.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "layerattr.h"
#include "macroexp.h"
#include "mainvent.h"
#include "movevent.h"
#include "randomelements.h"
#include "shellfixture.h"
#include "strids.h"

namespace {

// A short in-line element (the place a damper takes in a run): a straight
// piece that is no straight duct, so its neighbours are refitted to it.
class InlinePiece : public CConstRect {
 public:
  InlinePiece() { type_ = kRectDamper; }
};

CElement* MakeInlinePiece(uint32_t type) {
  return type == 11 ? new InlinePiece() : nullptr;
}

class Move : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetElementMaker(MakeInlinePiece);
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  void TearDown() override {
    SetElementMaker(nullptr);
    ShellTest::TearDown();
  }
  static ElementParams Piece(double L) {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 300;
    p.L = L;
    p.bindPoint = 1;
    p.mat.thickness = 0.7f;
    p.mat.density = 7.85f;
    return p;
  }
  // A piece of `type` from `from` to `from + L` along the run.
  HostRef Place(int type, double from, double L) {
    std::unique_ptr<CElement> e(GlobalVent->CreateElement(type));
    ElementParams p = Piece(L);
    p.x = from * Cos();
    p.y = from * Sin();
    p.angle = angle;
    e->SetParams(p);
    return e->CreateObject(0, p.x, p.y, angle);
  }
  double Cos() const { return std::cos(angle * M_PI / 180); }
  double Sin() const { return std::sin(angle * M_PI / 180); }
  // Where a point lies along the run, and how far off it.
  double Along(double x, double y) const { return x * Cos() + y * Sin(); }
  double Off(double x, double y) const { return -x * Sin() + y * Cos(); }
  ElementParams Read(HostRef o) {
    ElementParams p;
    GlobalVent->ReadElementParams(GlobalVent->GetElementType(o), o, &p, true,
                                  true);
    return p;
  }
  int Macros() {
    int n = 0;
    for (auto& [r, o] : host::TheModel().objects)
      if (o.doc == doc && !o.parent && !o.temporary && o.kind == HOK_MACRO) ++n;
    return n;
  }
  void Drag(std::vector<HostRef> objects, double along, double across) {
    std::string err;
    ASSERT_TRUE(hostdrv::MoveObjects(objects, along * Cos() - across * Sin(),
                                     along * Sin() + across * Cos(), &err))
        << err;
  }
  // Ends of a duct along the run; its drawing must reach as far.
  void ExpectSpan(HostRef o, double from, double to) {
    ASSERT_TRUE(HostObjectExists(o));
    ElementParams p = Read(o);
    EXPECT_NEAR(Along(p.end[0].x, p.end[0].y), from, 1e-3);
    EXPECT_NEAR(Along(p.end[1].x, p.end[1].y), to, 1e-3);
    EXPECT_NEAR(p.L, to - from, 1e-3);
    EXPECT_NEAR(Off(p.end[1].x, p.end[1].y), 0, 1e-3);
    double x0, y0, x1, y1;
    ASSERT_TRUE(HostGetBoundingBox(o, &x0, &y0, &x1, &y1));
    if (angle == 0) {
      EXPECT_NEAR(x0, from, 1e-3) << "the drawing follows the record";
      EXPECT_NEAR(x1, to, 1e-3);
    }
  }
  double Id(HostRef o) { return CAttr().ReadId(o); }

  HostRef doc = 0;
  double angle = 0;
};

struct RunCase {
  double angle;  // stored direction of the run
  double shift;  // of the middle piece along the run
  double aTo;    // where duct A ends afterwards
  double bFrom;  // where duct B starts afterwards; 0: B is removed
};

TEST_F(Move, MiddlePieceSlidesAndTheDuctsOnBothSidesAreRefitted) {
  const RunCase cases[] = {
      {0, 300, 1300, 1600},        {0, -300, 700, 1000},
      {0, 998, 1998, 0},           {359.9999, 300, 1300, 1600},
      {359.9999, -300, 700, 1000}, {359.9999, 998, 1998, 0},
      {0.0001, 300, 1300, 1600},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE("angle " + std::to_string(c.angle) + ", shift " +
                 std::to_string(c.shift));
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    angle = c.angle;
    HostRef a = Place(1, 0, 1000);
    HostRef m = Place(11, 1000, 300);
    HostRef b = Place(1, 1300, 1000);
    Drag({m}, c.shift, 0);
    EXPECT_EQ(Macros(), c.bFrom ? 3 : 2);
    ExpectSpan(a, 0, c.aTo);
    ExpectSpan(m, 1000 + c.shift, 1300 + c.shift);
    if (c.bFrom)
      ExpectSpan(b, c.bFrom, 2300);
    else
      EXPECT_FALSE(HostObjectExists(b)) << "a 2 mm duct is removed";
    // The moved piece carries the group stamp, its neighbours the
    // neighbour stamp; the refitted ducts kept theirs.
    EXPECT_GT(Id(m), 1);
    EXPECT_GT(Id(a), Id(m));
    if (c.bFrom) {
      EXPECT_EQ(Id(b), Id(a));
    }
    EXPECT_EQ(MoveVent->groupCount, 0) << "idle after the group";
    EXPECT_EQ(MoveVent->referenceAngle, -366.0);
    hostdrv::CloseDocument(doc);
  }
}

// A run of pieces along the run: ducts (type 1) and in-line pieces (11),
// `span` each from..to; dragged pieces slide along it.  A drag that would
// take a moved end past the far end of a duct joined to it is put back with
// a message; one of exactly the duct's length removes the duct (2.1 mm or
// less left); one within it refits the ducts on both sides, each to the end
// it was joined to.  The follow-up that looks around the moved pieces and
// the one that reads the whole drawing leave the same run.
struct RunPiece {
  int type;
  double from, to;
};
struct RunDrag {
  std::vector<int> moved;  // places in the run
  double shift;
  // Each piece's span afterwards ({0, 0}: removed); empty: all put back.
  std::vector<std::pair<double, double>> after;
};

TEST_F(Move, ADragPastAJoinedDuctIsPutBackAndEachEndTakesItsOwnDuct) {
  const std::vector<RunPiece> run = {
      {1, 0, 2000}, {11, 2000, 2200}, {1, 2200, 4000}, {1, 4000, 8000}};
  // A duct between two dragged pieces goes along with them.
  const std::vector<RunPiece> twoPieces = {{1, 0, 2000},
                                           {11, 2000, 2200},
                                           {1, 2200, 4000},
                                           {11, 4000, 4200},
                                           {1, 4200, 8000}};
  // 500x300 ducts of 1000 and 800 mm around a piece of 200.
  const std::vector<RunPiece> shortRun = {
      {1, 0, 1000}, {11, 1000, 1200}, {1, 1200, 2000}, {1, 2000, 3000}};
  struct Case {
    const std::vector<RunPiece>* run;
    RunDrag drag;
  } cases[] = {
      {&run, {{1}, 300, {{0, 2300}, {2300, 2500}, {2500, 4000}, {4000, 8000}}}},
      // The far end of the duct after lies the shift away from the new
      // start: it is no end the start was joined to.
      {&run,
       {{1}, 1000, {{0, 3000}, {3000, 3200}, {3200, 4000}, {4000, 8000}}}},
      {&run, {{1}, -1100, {{0, 900}, {900, 1100}, {1100, 4000}, {4000, 8000}}}},
      {&run, {{1}, 1799, {{0, 3799}, {3799, 3999}, {0, 0}, {4000, 8000}}}},
      {&run, {{1}, 1800, {{0, 3800}, {3800, 4000}, {0, 0}, {4000, 8000}}}},
      {&run, {{1}, 1801, {}}},
      {&run, {{1}, 2000, {}}},
      {&run, {{1}, -1999, {{0, 0}, {1, 201}, {201, 4000}, {4000, 8000}}}},
      {&run, {{1}, -2000, {{0, 0}, {0, 200}, {200, 4000}, {4000, 8000}}}},
      {&run, {{1}, -2001, {}}},
      {&run, {{1}, -2500, {}}},
      // The piece with the duct after it: that duct is refitted back to the
      // duct it was joined to.
      {&run,
       {{1, 2}, 1000, {{0, 3000}, {3000, 3200}, {3200, 4000}, {4000, 8000}}}},
      {&run, {{1, 2}, 1800, {{0, 3800}, {3800, 4000}, {0, 0}, {4000, 8000}}}},
      {&run, {{1, 2}, 1801, {}}},
      {&run, {{1, 2}, -2000, {{0, 0}, {0, 200}, {200, 4000}, {4000, 8000}}}},
      {&run, {{1, 2}, -2001, {}}},
      // A duct joined at one end is refitted back to its neighbour; dragged
      // farther than itself into it, it is put back.  One joined at both
      // ends goes back between them.
      {&run,
       {{3}, 1000, {{0, 2000}, {2000, 2200}, {2200, 4000}, {4000, 9000}}}},
      {&run,
       {{3}, -1000, {{0, 2000}, {2000, 2200}, {2200, 4000}, {4000, 7000}}}},
      {&run, {{3}, -4000, {{0, 2000}, {2000, 2200}, {2200, 4000}, {0, 0}}}},
      {&run, {{3}, -4001, {}}},
      {&run,
       {{2}, -2500, {{0, 2000}, {2000, 2200}, {2200, 4000}, {4000, 8000}}}},
      {&twoPieces,
       {{1, 3},
        1800,
        {{0, 3800}, {3800, 4000}, {4000, 5800}, {5800, 6000}, {6000, 8000}}}},
      {&twoPieces,
       {{1, 3},
        3000,
        {{0, 5000}, {5000, 5200}, {5200, 7000}, {7000, 7200}, {7200, 8000}}}},
      {&twoPieces,
       {{1, 3},
        3800,
        {{0, 5800}, {5800, 6000}, {6000, 7800}, {7800, 8000}, {0, 0}}}},
      {&twoPieces, {{1, 3}, 3801, {}}},
      {&shortRun,
       {{1}, 499, {{0, 1499}, {1499, 1699}, {1699, 2000}, {2000, 3000}}}},
      {&shortRun,
       {{1}, 500, {{0, 1500}, {1500, 1700}, {1700, 2000}, {2000, 3000}}}},
      {&shortRun,
       {{1}, 501, {{0, 1501}, {1501, 1701}, {1701, 2000}, {2000, 3000}}}},
      {&shortRun,
       {{1}, -600, {{0, 400}, {400, 600}, {600, 2000}, {2000, 3000}}}},
  };
  for (double a : {0.0, 180.0})
    for (bool whole : {false, true})
      for (const Case& c : cases) {
        const RunDrag& d = c.drag;
        std::string moved;
        for (int i : d.moved) moved += " " + std::to_string(i);
        SCOPED_TRACE("angle " + std::to_string(a) + (whole ? ", whole" : "") +
                     ", moved" + moved + " by " + std::to_string(d.shift));
        doc = hostdrv::NewDocument(HOST_DOC_MODEL);
        angle = a;
        std::vector<HostRef> pieces;
        for (const RunPiece& p : *c.run)
          pieces.push_back(Place(p.type, p.from, p.to - p.from));
        std::vector<HostRef> objects;
        for (int i : d.moved) objects.push_back(pieces[i]);
        hostdrv::ClearJournal();
        MoveVent->scanWholeDrawing = whole;
        Drag(objects, d.shift, 0);
        MoveVent->scanWholeDrawing = false;
        EXPECT_EQ(CountJournal("error", ids::kMovedPastDuctText),
                  d.after.empty() ? 1 : 0);
        int left = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
          SCOPED_TRACE("piece " + std::to_string(i));
          auto [from, to] = d.after.empty()
                                ? std::pair{c.run->at(i).from, c.run->at(i).to}
                                : d.after[i];
          if (from == to) {
            EXPECT_FALSE(HostObjectExists(pieces[i])) << "removed";
            continue;
          }
          ++left;
          ExpectSpan(pieces[i], from, to);
        }
        EXPECT_EQ(Macros(), left);
        EXPECT_EQ(MoveVent->groupCount, 0) << "idle after the group";
        hostdrv::CloseDocument(doc);
      }
}

// Each moved element is looked around through a frame of its own.  Two
// free ends lie near a moved end, the older one (first in the drawing's
// order) on a duct across the run: the connection found is the one reading
// the whole drawing finds, though the other duct was met first, by the
// frame of another moved element.
TEST_F(Move, FramesOfAGroupFindTheConnectionTheWholeDrawingFinds) {
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole drawing" : "around the moved elements");
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    // Along y = 0, from x = 5000 on (the search near a point is narrower
    // near the origin).
    HostRef across = PlaceElement(kRectDuct, 5000, 4, 90, 1000);
    HostRef along = PlaceElement(kRectDuct, 5005, 0, 0, 20000);
    HostRef far = PlaceElement(kRectDuct, 25200, 0, 0, 1000);
    HostRef near = PlaceElement(kRectDuct, 4000, 0, 0, 1000);
    ASSERT_TRUE(across && along && far && near);
    hostdrv::ClearJournal();
    MoveVent->scanWholeDrawing = whole;
    Drag({far, near}, 100, 0);
    MoveVent->scanWholeDrawing = false;
    // The duct across gives the line: a drag along the run is pulled back.
    EXPECT_EQ(CountJournal("error", ids::kMovedAcrossJoinText), 1);
    ExpectSpan(near, 4000, 5000);
    ExpectSpan(far, 25200, 26200);
    hostdrv::CloseDocument(doc);
  }
}

TEST_F(Move, ADragAcrossTheLineIsPulledBack) {
  HostRef a = Place(1, 0, 1000);
  HostRef m = Place(11, 1000, 300);
  HostRef b = Place(1, 1300, 1000);
  // Only across: back on the line, nothing refitted.
  Drag({m}, 0, 200);
  ExpectSpan(m, 1000, 1300);
  ExpectSpan(a, 0, 1000);
  ExpectSpan(b, 1300, 2300);
  double x, y, r;
  HostGetMacroPlacement(m, &x, &y, &r);
  EXPECT_NEAR(y, 0, 1e-9);
  // Along and across: only the part along the line stays.
  Drag({m}, 300, -150);
  ExpectSpan(m, 1300, 1600);
  ExpectSpan(a, 0, 1300);
  ExpectSpan(b, 1600, 2300);
  EXPECT_EQ(Macros(), 3);
}

TEST_F(Move, AMovedDuctIsStretchedBackToItsNeighbour) {
  HostRef a = Place(1, 0, 1000);
  HostRef b = Place(1, 1000, 1000);
  Drag({b}, 300, 0);
  EXPECT_EQ(Macros(), 2);
  ExpectSpan(a, 0, 1000);
  ExpectSpan(b, 1000, 2300);
}

// A duct taken out of the middle of a run stays joined at both ends: it is
// refitted to the neighbour on each side, not stretched over the next one.
TEST_F(Move, AMovedDuctBetweenTwoNeighboursIsRefittedToBoth) {
  struct Case {
    double angle, length, shift;
    int neighbours;  // 1: straight ducts, 11: in-line pieces
  } cases[] = {
      {0, 1000, 300, 1},        {0, 1000, -300, 1}, {0, 1000, 998, 1},
      {0, 1000, -998, 1},       {0, 600, 300, 1},   {0, 600, -300, 1},
      {359.9999, 1000, 300, 1}, {0, 1000, 300, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("angle " + std::to_string(c.angle) + ", length " +
                 std::to_string(c.length) + ", shift " +
                 std::to_string(c.shift) + ", neighbours " +
                 std::to_string(c.neighbours));
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    angle = c.angle;
    HostRef a = Place(c.neighbours, 0, 1000);
    HostRef m = Place(1, 1000, c.length);
    HostRef b = Place(c.neighbours, 1000 + c.length, 1000);
    Drag({m}, c.shift, 0);
    EXPECT_EQ(Macros(), 3);
    ExpectSpan(a, 0, 1000);
    ExpectSpan(m, 1000, 1000 + c.length);
    ExpectSpan(b, 1000 + c.length, 2000 + c.length);
    hostdrv::CloseDocument(doc);
  }
}

TEST_F(Move, NothingChangesWithTheSettingOffOrOutsideAModel) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "setting off" : "not a model");
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    GlobalVent->LibConfig().rebuildOnMove = variant == 0 ? 0 : 1;
    if (variant == 1) {
      ASSERT_TRUE(GlobalVent->CreateDocKindType(doc));
      DocKindAttr row{};
      row.kind = 1;
      GlobalVent->AccessDocKind(&row, false);
      ASSERT_FALSE(GlobalVent->IsModelDocument());
    }
    HostRef a = Place(1, 0, 1000);
    HostRef m = Place(11, 1000, 300);
    HostRef b = Place(1, 1300, 1000);
    Drag({m}, 300, 0);
    ExpectSpan(a, 0, 1000);
    ExpectSpan(b, 1300, 2300);
    ExpectSpan(m, 1300, 1600);  // where the host put it
    EXPECT_LT(Id(a), 1) << "no stamp";
    EXPECT_LT(Id(m), 1);
    EXPECT_EQ(MoveVent->groupCount, 0);
    hostdrv::CloseDocument(doc);
  }
}

TEST_F(Move, JoinedEndTestFoldsDirectionsAcrossZero) {
  CMoveVent& t = *MoveVent;
  struct Case {
    double dir;   // of the line from P1 to P3
    double axis;  // reference direction
    bool joined;
  } cases[] = {
      {0.1, 359.8, true}, {359.8, 0.1, true}, {180.1, 359.9, true},
      {0, 0, true},       {5, 0, false},      {184, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dir) + " against " + std::to_string(c.axis));
    double r = c.dir * M_PI / 180;
    CPointXY p1{0, 0}, p3{300 * std::cos(r), 300 * std::sin(r)};
    // The line P1-P2 runs through P3, so only the angle decides.
    CPointXY p2{1000 * std::cos(r), 1000 * std::sin(r)};
    EXPECT_EQ(t.WasJoined(p1, p2, p3, 300, c.axis), c.joined);
  }
  EXPECT_FALSE(t.WasJoined({0, 0}, {1000, 0}, {300, 0}, 250, 0))
      << "the distance must match the shift";
  EXPECT_FALSE(t.WasJoined({0, 0}, {1000, 0}, {300, 30}, 300, 0))
      << "more than 10 off the duct line";
}

TEST_F(Move, RefitAcrossZeroDegreesGivesTheExactLength) {
  // A target end facing 0 degrees (or a hair off it) and a duct 1300-2300
  // whose ends lie a hair below and above the axis: the target end inside
  // the duct, or behind both its ends.
  for (double t : {0.0, 359.9999, 0.0001})
    for (double off : {-1e-7, 1e-7})
      for (double n : {1600.0, 1000.0}) {
        SCOPED_TRACE(std::to_string(t) + " / " + std::to_string(off) + " / " +
                     std::to_string(n));
        doc = hostdrv::NewDocument(HOST_DOC_MODEL);
        HostRef d = Place(1, 1300, 1000);
        ElementParams D = Read(d);
        D.end[0].y = -off;
        D.end[1].y = off;
        ElementParams T;
        T.end[1].x = n;
        T.end[1].y = 0;
        T.end[1].angle = t;
        MoveVent->RefitDuct(d, D, 1, T, 2);
        ExpectSpan(d, n, 2300);
        hostdrv::CloseDocument(doc);
      }
}

// Drawings of every family at random, elements moved one or a few at a
// time along a connection, and in larger drawings groups of 65 and more
// spread over them: the follow-up that reads only around the moved
// elements leaves the drawing as the one that reads every element does
// (the same data blocks, places and objects; the moved elements and the
// neighbours it stamps as stamped by reading everything), after the
// drawing was saved and opened again, after the host deleted elements
// the library never heard of, and after an earlier move.  A drag put back
// leaves every element as it was.
class MoveAgainstWholeDrawing : public ShellTest {
 protected:
  // A point of the grid, `wide` on a grid three times as wide.
  double Spot(bool wide) {
    return wide ? 3 * RandomSpot(random) + 500 * (random() % 3)
                : RandomSpot(random);
  }
  static std::vector<HostRef> Macros() { return DrawingMacros(); }
  // Every macro object: its data block, place and stamp ("moved",
  // "neighbour" or the identifier it kept).
  struct Seen {
    std::vector<uint8_t> data;
    double x, y, angle;
    std::string stamp;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> Look(const std::vector<std::pair<double, double>>& stamps) {
    std::vector<Seen> out;
    for (HostRef m : Macros()) {
      const host::Object* o = host::FindObject(m);
      Seen s{o->data, o->px, o->py, o->pangle, ""};
      double id = CAttr().ReadId(m);
      s.stamp = std::to_string(id);
      for (size_t k = 0; k < stamps.size(); ++k) {
        if (std::fabs(id - stamps[k].first) < 0.1)
          s.stamp = "moved " + std::to_string(k);
        if (std::fabs(id - stamps[k].second) < 0.1)
          s.stamp = "neighbour " + std::to_string(k);
      }
      out.push_back(s);
    }
    return out;
  }
  // The drag whose stamp an object carries, -1 for none.
  static int StampedBy(const std::string& stamp) {
    for (const char* what : {"moved ", "neighbour "})
      if (stamp.rfind(what, 0) == 0)
        return std::stoi(stamp.substr(std::strlen(what)));
    return -1;
  }
  // A neighbour stamp that reading the whole drawing gave an element away
  // from the moved ones, which kept what it had before.
  static bool FarOffNeighbour(const std::string& whole,
                              const std::string& local) {
    return whole.rfind("neighbour ", 0) == 0 &&
           StampedBy(local) < StampedBy(whole);
  }
  // A drag of the objects at `picked` (places among Macros()) by a
  // multiple of 100 along the direction of the first one's first end, and
  // now and then across it: one to three objects one after another, or
  // a group of 65 up to `most` taken anywhere.
  struct Drag {
    std::vector<size_t> picked;
    double along, across;
  };
  Drag AnyDrag(const std::vector<HostRef>& macros, size_t most = 3) {
    Drag d;
    if (most <= 3) {
      size_t n = 1 + random() % 3;
      size_t first = random() % macros.size();
      for (size_t k = 0; k < n && first + k < macros.size(); ++k)
        d.picked.push_back(first + k);
    } else {
      d.picked.resize(macros.size());
      std::iota(d.picked.begin(), d.picked.end(), size_t{0});
      std::shuffle(d.picked.begin(), d.picked.end(), random);
      d.picked.resize(std::min(macros.size(), 65 + random() % (most - 64)));
    }
    // A large group goes a short way: a longer one is put back as soon as
    // one of its elements would pass the far end of a duct joined to it.
    const double steps[] = {-998, -600, -300, -100, 100, 300, 600, 998};
    d.along = most <= 3 ? steps[random() % 8] : steps[2 + random() % 4];
    d.across = random() % 4 == 0 ? 150 : 0;
    return d;
  }
  // What the drawing looks like after a drag, whether the drag met a
  // connection and whether it was put back.
  struct After {
    std::vector<Seen> seen;
    bool connected = false, putBack = false;
  };
  // Runs the drags on the drawing saved at `path`, reading the whole
  // drawing or not; the drawing before them, and after each.
  std::vector<After> Run(const std::string& path,
                         const std::vector<Drag>& drags, bool whole) {
    std::string err;
    HostRef doc = hostdrv::OpenDocument(path, &err);
    EXPECT_NE(doc, 0) << err;
    MoveVent->scanWholeDrawing = whole;
    std::vector<std::pair<double, double>> stamps;  // of each drag
    std::vector<After> out{{Look(stamps)}};
    for (const Drag& d : drags) {
      std::vector<HostRef> macros = Macros(), objects;
      for (size_t i : d.picked)
        if (i < macros.size()) objects.push_back(macros[i]);
      ElementParams r;
      GlobalVent->ReadElementParams(GlobalVent->GetElementType(objects[0]),
                                    objects[0], &r, true, true);
      double a = r.end[0].angle * M_PI / 180;
      int putBack = CountJournal("error", ids::kMovedPastDuctText);
      EXPECT_TRUE(hostdrv::MoveObjects(
          objects, d.along * std::cos(a) - d.across * std::sin(a),
          d.along * std::sin(a) + d.across * std::cos(a), &err))
          << err;
      stamps.emplace_back(MoveVent->groupStamp, MoveVent->neighbourStamp);
      out.push_back({Look(stamps), MoveVent->HandledCount() > 0,
                     CountJournal("error", ids::kMovedPastDuctText) > putBack});
    }
    MoveVent->scanWholeDrawing = false;
    hostdrv::CloseDocument(doc);
    return out;
  }

  // A straight duct of length `L` on each horizontal end of the element,
  // running away from it.
  static void JoinDucts(HostRef element, double L) {
    ElementParams r;
    bool read = false;
    GlobalVent->ReadElementParams(GlobalVent->GetElementType(element), element,
                                  &r, true, true, &read);
    for (int j = 0; read && j < r.endCount && j < 3; ++j)
      if (r.end[j].dirCode == 0)
        PlaceElement(r.end[j].B < 0.1 ? kRoundDuct : kRectDuct, r.end[j].x,
                     r.end[j].y, r.end[j].angle, L);
  }

  std::mt19937 random{45};
};

TEST_F(MoveAgainstWholeDrawing, TheSameDrawingAfterEachMove) {
  std::vector<int> types = ElementTypes();
  ASSERT_EQ(types, ElementRowCodes()) << "every element row makes its element";
  auto anyAngle = [&] { return 90.0 * (random() % 4); };
  auto anyLength = [&] { return 500.0 * (1 + random() % 2); };
  std::string path = (root / "moves.cdw").string(), err;
  // Small drawings with drags of one to three elements, then larger ones
  // (some 350 elements on the working layer) with groups of 65 to 200.
  const int rounds = 24, largeRounds = 4;
  int connected = 0, refitted = 0, largeConnected = 0, largeRefitted = 0;
  for (int round = 0; round < rounds + largeRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool large = round >= rounds;
    const int copies = large ? 2 : 1;
    HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    ASSERT_TRUE(TurnAndScaleView());
    for (int c = 0; c < copies; ++c) {
      for (int t : types)
        for (int k = 0; k < 2; ++k) {
          HostRef e = PlaceElement(t, Spot(large), Spot(large), anyAngle(),
                                   anyLength());
          // The first of each type with a duct joined to each of its ends.
          if (k == 0 && e) JoinDucts(e, anyLength());
        }
      for (int i = 0; i < 40; ++i)
        PlaceElement(i % 2 ? kRectDuct : kRoundDuct, Spot(large), Spot(large),
                     anyAngle(), anyLength());
    }
    // Another system's layer shown over the same places: its elements are
    // no neighbours of the working layer's.
    HostSetCurrentLayer(1);
    ParamView system;
    system.number = 7;
    ASSERT_EQ(WriteLayerAttr(1, 1, system, 0), 1);
    for (int i = 0; i < 30 * copies; ++i)
      PlaceElement(i % 3 ? kRectDuct : types[random() % types.size()],
                   Spot(large), Spot(large), anyAngle(), anyLength());
    HostSetCurrentLayer(0);
    // What the local follow-up rests on: every end of an element lies
    // within kEndReach of what the element draws.
    for (HostRef m : Macros()) {
      int type = GlobalVent->GetElementType(m);
      ElementParams r;
      bool read = false;
      GlobalVent->ReadElementParams(type, m, &r, true, true, &read);
      double x0, y0, x1, y1;  // no frame finds what draws nothing
      if (!read || !HostGetBoundingBox(m, &x0, &y0, &x1, &y1)) continue;
      for (int j = 0; j < r.endCount && j < 3; ++j) {
        HostRef found = HostOpenGroup(0);
        HostCloseGroup();
        DrawingBox at;
        at.Add(r.end[j].x, r.end[j].y);
        at.Grown(kEndReach).SelectMeeting(found);
        bool owner = false;
        HostRef it = HostCreateIterator(HIK_MACROS, found);
        for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
             o = HostIteratorNext(it, 'N'))
          owner = owner || o == m;
        HostDeleteIterator(it);
        HostReleaseGroup(found);
        EXPECT_TRUE(owner) << "type " << type << " end " << j + 1;
      }
    }
    // Elements the host deletes without the library knowing.
    std::vector<HostRef> all = Macros();
    for (int k = 0; k < 5; ++k) HostDeleteObject(all[random() % all.size()]);
    ASSERT_TRUE(hostdrv::SaveDocument(doc, path, &err)) << err;
    hostdrv::CloseDocument(doc);

    std::vector<Drag> drags;
    {
      HostRef again = hostdrv::OpenDocument(path, &err);
      std::vector<HostRef> macros = Macros();
      for (int k = 0; k < 6; ++k)
        drags.push_back(AnyDrag(macros, large && k % 2 == 0 ? 200 : 3));
      hostdrv::CloseDocument(again);
    }
    auto whole = Run(path, drags, true);
    auto local = Run(path, drags, false);
    ASSERT_EQ(whole.size(), local.size());
    for (size_t k = 0; k < whole.size(); ++k) {
      SCOPED_TRACE("drag " + std::to_string(k));
      const std::vector<Seen>&w = whole[k].seen, &l = local[k].seen;
      EXPECT_EQ(whole[k].connected, local[k].connected);
      EXPECT_EQ(whole[k].putBack, local[k].putBack);
      ASSERT_EQ(w.size(), l.size()) << "objects removed";
      for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_EQ(w[i].data, l[i].data) << "object " << i;
        EXPECT_EQ(w[i].x, l[i].x) << "object " << i;
        EXPECT_EQ(w[i].y, l[i].y) << "object " << i;
        EXPECT_EQ(w[i].angle, l[i].angle) << "object " << i;
        // Reading everything stamps every element with a free end; the
        // local follow-up only those it may refit, the others keep what
        // they had before that drag.
        if (!FarOffNeighbour(w[i].stamp, l[i].stamp)) {
          EXPECT_EQ(w[i].stamp, l[i].stamp) << "object " << i;
        }
      }
      if (k == 0) continue;
      const std::vector<Seen>& before = whole[k - 1].seen;
      connected += whole[k].connected;
      const bool largeGroup = drags[k - 1].picked.size() > 64;
      largeConnected += whole[k].connected && largeGroup;
      if (whole[k].putBack) {
        ASSERT_EQ(w.size(), before.size()) << "put back, nothing removed";
        for (size_t i = 0; i < w.size(); ++i) {
          EXPECT_EQ(w[i].data, before[i].data) << "put back: object " << i;
          EXPECT_NEAR(w[i].x, before[i].x, 1e-6) << "put back: object " << i;
          EXPECT_NEAR(w[i].y, before[i].y, 1e-6) << "put back: object " << i;
        }
        continue;
      }
      // Others than the moved elements changed: ducts refitted.
      size_t changed = 0;
      if (w.size() == before.size())
        for (size_t i = 0; i < w.size(); ++i)
          changed += w[i].data != before[i].data;
      if (w.size() != before.size() || changed > drags[k - 1].picked.size()) {
        ++refitted;
        largeRefitted += largeGroup;
      }
    }
  }
  // The drags met connections and refitted ducts, large groups too.
  EXPECT_GE(connected, rounds);
  EXPECT_GE(refitted, rounds / 2) << connected;
  EXPECT_GE(largeConnected, largeRounds);
  EXPECT_GE(largeRefitted, largeRounds / 2) << largeConnected;
}

}  // namespace

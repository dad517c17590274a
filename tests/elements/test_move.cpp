// Group moves of placed elements, as the host reports them: the moved
// element slides along its duct line only, and the straight ducts joined to
// it are refitted to reach it again, or removed when too short.
#include <cmath>
#include <memory>

#include "cattr.h"
#include "constduct.h"
#include "factory.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "macroexp.h"
#include "mainvent.h"
#include "movevent.h"
#include "shellfixture.h"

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
        MoveVent->RefitDuct(d, D, T, 2);
        ExpectSpan(d, n, 2300);
        hostdrv::CloseDocument(doc);
      }
}

}  // namespace

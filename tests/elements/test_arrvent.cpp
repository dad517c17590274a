// The connection registry finds ends through a grid of cells: the results
// must be those of comparing every end with every other, wherever the ends
// fall against the cells' borders, and must follow the elements as they
// move.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arrvent.h"
#include "constduct.h"
#include "drawjournal.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "mainvent.h"
#include "randomelements.h"
#include "shellfixture.h"

namespace {

ParamTest End(double x, double y, double z = 0, HostRef owner = 0) {
  ParamTest p;
  p.x = x;
  p.y = y;
  p.z = z;
  p.owner = owner;
  return p;
}

// What the registry keeps, by comparing every end with every other.
std::vector<ParamTest> FreeByPairs(const std::vector<ParamTest>& list) {
  std::vector<ParamTest> out;
  for (size_t i = 0; i < list.size(); ++i) {
    bool met = false;
    for (size_t j = 0; j < list.size(); ++j)
      met = met || (i != j && std::fabs(list[i].x - list[j].x) < 1 &&
                    std::fabs(list[i].y - list[j].y) < 1 &&
                    std::fabs(list[i].z - list[j].z) < 1);
    if (!met) out.push_back(list[i]);
  }
  return out;
}

// The first end within the snap tolerance, looking at every end in order.
HostRef FirstWithin(const std::vector<ParamTest>& list, double x, double y,
                    double tolerance) {
  tolerance = std::min(tolerance, std::hypot(x, y));
  for (const auto& p : list)
    if (std::fabs(x - p.x) + 0.1 < tolerance + 0.2 &&
        std::fabs(y - p.y) + 0.1 < tolerance + 0.2)
      return p.owner;
  return 0;
}

// Owner and end number of each end.
std::vector<std::pair<HostRef, int>> Owners(
    const std::vector<ParamTest>& list) {
  std::vector<std::pair<HostRef, int>> out;
  for (const auto& p : list) out.push_back({p.owner, p.end});
  return out;
}

// An element of two horizontal ends at the given points.
ElementParams TwoEnds(double x1, double y1, double x2, double y2) {
  ElementParams r;
  r.endCount = 2;
  r.end[0].x = x1;
  r.end[0].y = y1;
  r.end[1].x = x2;
  r.end[1].y = y2;
  return r;
}

class Registry : public ShellTest {};

TEST_F(Registry, EndsAcrossACellBorderAreJoinedAndSnappedTo) {
  // Pairs of ends less than 1 apart on both sides of a cell border (cells
  // are 32 wide, and 0 is a border), and pairs just 1 or more apart.
  struct Case {
    double x1, y1, x2, y2;
    bool joined;
  } cases[] = {
      {31.6, 5, 32.4, 5.2, true},       {-0.3, 7, 0.4, 7, true},
      {10, 63.95, 10.5, 64.05, true},   {-32.2, -31.9, -31.8, -32.3, true},
      {95.99, 95.99, 96.5, 96.5, true}, {31.5, 5, 32.5, 5, false},
      {-0.5, 0, 0.5, 0.2, false},       {40, 127.4, 40, 128.6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
    CArrVent registry;
    registry.KeepFreeEnds({End(c.x1, c.y1, 0, 1), End(c.x2, c.y2, 0, 2)});
    EXPECT_EQ(registry.GetCount(), c.joined ? 0 : 2);
    // The same pair met one end at a time, as elements are placed.
    CArrVent placed;
    placed.KeepFreeEnds({End(c.x1, c.y1, 0, 1), End(500, 500, 0, 3)});
    placed.AddElement(1, 2, TwoEnds(c.x2, c.y2, 700, 700));
    EXPECT_EQ(placed.GetCount(), c.joined ? 2 : 4);
    // A cursor across the border from an end snaps to it.
    CArrVent one;
    one.KeepFreeEnds({End(c.x1, c.y1, 0, 1)});
    ParamTest found;
    bool near = FirstWithin({End(c.x1, c.y1, 0, 1)}, c.x2, c.y2, 3.0) != 0;
    EXPECT_EQ(one.FindConnectionPoint(c.x2, c.y2, 3.0, &found), near);
    if (c.joined && std::hypot(c.x2, c.y2) > 3) {
      EXPECT_TRUE(near);
    }
  }
}

TEST_F(Registry, GridGivesWhatComparingEveryPairGives) {
  // Ends clustered around cell borders and corners, some coinciding, some
  // at other heights, one far out and one not a number.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cell(-3, 3);
  std::uniform_real_distribution<double> off(-1.5, 1.5);
  for (int round = 0; round < 40; ++round) {
    std::vector<ParamTest> ends;
    for (int i = 0; i < 60; ++i)
      ends.push_back(End(cell(random) * 32 + off(random),
                         cell(random) * 32 + off(random), i % 7 == 0 ? 1.5 : 0,
                         i + 1));
    ends.push_back(End(1e12, 1e12, 0, 61));
    ends.push_back(End(NAN, 0, 0, 62));
    CArrVent registry;
    registry.KeepFreeEnds(ends);
    ASSERT_EQ(Owners(registry.Ends()), Owners(FreeByPairs(ends)));

    // An element placed keeps the free ends of the registry's ends and its
    // own together, in the same order.
    CArrVent placed;
    std::vector<ParamTest> expected;
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
      ElementParams r =
          TwoEnds(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
      r.end[0].z = ends[i].z;
      r.end[1].z = ends[i + 1].z;
      placed.AddElement(1, static_cast<HostRef>(i + 1), r);
      placed.CollectEnds(1, static_cast<HostRef>(i + 1), r, expected);
      expected = FreeByPairs(expected);
      // Snapping sees what was joined at once, before the list is tidied.
      for (int k = 0; k < 2; ++k) {
        double x = r.end[k].x + 1.5, y = r.end[k].y - 2;
        ParamTest found;
        HostRef want = FirstWithin(expected, x, y, 5.0);
        ASSERT_EQ(placed.FindConnectionPoint(x, y, 5.0, &found), want != 0);
        if (want) {
          ASSERT_EQ(found.owner, want);
        }
      }
      ASSERT_EQ(Owners(placed.Ends()), Owners(expected));
      ASSERT_EQ(placed.GetCount(), static_cast<int>(expected.size()));
    }

    // Snapping finds the first end in order within the tolerance.
    const std::vector<ParamTest> kept = registry.Ends();
    for (int i = 0; i < 50; ++i) {
      double x = cell(random) * 32 + off(random) * 6;
      double y = cell(random) * 32 + off(random) * 6;
      for (double tolerance : {3.0, 5.0, 10.0, 1e6}) {
        ParamTest found;
        HostRef want = FirstWithin(kept, x, y, tolerance);
        ASSERT_EQ(registry.FindConnectionPoint(x, y, tolerance, &found),
                  want != 0);
        if (want) {
          ASSERT_EQ(found.owner, want);
        }
      }
    }
  }
}

TEST_F(Registry, PlacingAtOnePlaceOverAndOverFindsOnlyWhatIsFree) {
  // An element placed, then another placed onto it, at the same place many
  // times over (enough for the list to be tidied several times): the ends
  // joined each time must not be met again.
  std::vector<ParamTest> start;
  for (int i = 0; i < 40; ++i) start.push_back(End(i * 100.0, 900, 0, i + 1));
  CArrVent placed;
  placed.KeepFreeEnds(start);
  std::vector<ParamTest> expected = start;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    HostRef owner = 100 + round;
    ElementParams r = TwoEnds(31.7, 32.2, 500, 500);
    placed.AddElement(1, owner, r);
    placed.CollectEnds(1, owner, r, expected);
    expected = FreeByPairs(expected);
    ASSERT_EQ(placed.GetCount(), static_cast<int>(expected.size()));
    for (auto [x, y] : {std::pair{32.0, 32.0}, std::pair{499.0, 501.0}}) {
      ParamTest found;
      HostRef want = FirstWithin(expected, x, y, 3.0);
      ASSERT_EQ(placed.FindConnectionPoint(x, y, 3.0, &found), want != 0);
      if (want) {
        ASSERT_EQ(found.owner, want);
      }
    }
  }
  EXPECT_EQ(Owners(placed.Ends()), Owners(expected));
}

class MovedElement : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
    command = new CMainVent();
    CurrentCommand = command;
  }
  void TearDown() override {
    delete command;
    CurrentCommand = nullptr;
    ShellTest::TearDown();
  }
  HostRef Duct(double x, double y) {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 300;
    p.L = 1000;
    p.bindPoint = 1;
    p.x = x;
    p.y = y;
    CConstRect duct;
    return CreateDuctObject(&duct, p, 0);
  }
  bool SnapsAt(double x, double y) {
    ParamTest found;
    return command->SnapToConnection(&found, x, y);
  }
  CMainVent* command = nullptr;
};

TEST_F(MovedElement, ItsEndsAreFoundAtTheNewPlaceNotTheOld) {
  Duct(100, 100);
  HostRef moved = Duct(3000, 100);
  ASSERT_TRUE(command->RescanAllConnections());
  EXPECT_TRUE(SnapsAt(3001, 101));
  EXPECT_TRUE(SnapsAt(4001, 101));
  std::string error;
  ASSERT_TRUE(hostdrv::MoveObjects({moved}, 0, 2000, &error)) << error;
  ASSERT_TRUE(command->RescanAllConnections());
  EXPECT_FALSE(SnapsAt(3001, 101));
  EXPECT_FALSE(SnapsAt(4001, 101));
  EXPECT_TRUE(SnapsAt(3001, 2101));
  EXPECT_TRUE(SnapsAt(4001, 2101));
  EXPECT_TRUE(SnapsAt(101, 101)) << "the other duct stays";
  EXPECT_EQ(command->Registry().GetCount(), 4);

  // Moved onto the other duct's end: the joined ends are no longer free.
  ASSERT_TRUE(hostdrv::MoveObjects({moved}, -1900, -2000, &error)) << error;
  ASSERT_TRUE(command->RescanAllConnections());
  EXPECT_EQ(command->Registry().GetCount(), 2);
  EXPECT_FALSE(SnapsAt(1101, 101));
  EXPECT_TRUE(SnapsAt(2101, 101));
}

// Elements of every family placed, inserted, moved and deleted at random
// through the library: after each change the registry brought up to date
// from the library's changes holds what reading the whole layer again gives,
// in the same order, and reading the elements draws nothing.
class FollowedChanges : public MovedElement {
 protected:
  double Spot() { return RandomSpot(random); }
  HostRef Place(int type, double x, double y, double angle, double L) {
    return PlaceElement(type, x, y, angle, L);
  }
  // The library's elements of the layer, in its order.
  std::vector<HostRef> Elements() {
    std::vector<HostRef> out;
    for (HostRef m : DrawingMacros())
      if (GlobalVent->GetElementType(m) != 0) out.push_back(m);
    return out;
  }
  HostRef AnyOf(const std::vector<HostRef>& list) {
    if (list.empty()) return 0;
    return list[std::uniform_int_distribution<size_t>(0,
                                                      list.size() - 1)(random)];
  }
  static std::vector<std::tuple<HostRef, int, double, double, double>> Listed(
      const std::vector<ParamTest>& ends) {
    std::vector<std::tuple<HostRef, int, double, double, double>> out;
    for (const auto& p : ends) out.emplace_back(p.owner, p.end, p.x, p.y, p.z);
    return out;
  }
  // What one list has and the other not, else where their orders part.
  template <class List>
  static std::string Differences(const List& a, const List& b) {
    auto text = [](const auto& e) {
      auto [o, n, x, y, z] = e;
      return "(" + std::to_string(o) + " " + std::to_string(n) + " " +
             std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(z) + ")";
    };
    std::string out;
    for (const auto& e : a)
      if (std::find(b.begin(), b.end(), e) == b.end())
        out += " only followed " + text(e);
    for (const auto& e : b)
      if (std::find(a.begin(), a.end(), e) == a.end())
        out += " only read again " + text(e) + " type " +
               std::to_string(GlobalVent->GetElementType(std::get<0>(e)));
    if (out.empty())
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return "order parts at " + text(a[i]);
    return out;
  }
  void ExpectAsReadAgain(const std::string& what) {
    SCOPED_TRACE(what);
    auto& model = host::TheModel();
    uint64_t edited = model.edited;
    size_t objects = model.objects.size();
    command->UpdateConnections();
    EXPECT_EQ(model.edited, edited) << "an element was written";
    EXPECT_EQ(model.objects.size(), objects) << "something was drawn";
    ConnectionRegistry& followed = command->Registry();
    CArrVent fresh;
    fresh.Clear();
    fresh.Update();
    ASSERT_EQ(Differences(Listed(followed.Ends()), Listed(fresh.Ends())), "");
    EXPECT_EQ(followed.GetCount(), fresh.GetCount());
    EXPECT_EQ(followed.AnyElement(), fresh.AnyElement());
    EXPECT_EQ(followed.RectDucts(), fresh.RectDucts());
    EXPECT_EQ(followed.RoundDucts(), fresh.RoundDucts());
    // Snapping near each end finds the same end (the first in order).
    for (const auto& p : fresh.Ends())
      for (double d : {0.0, 2.5}) {
        ParamTest a, b;
        ASSERT_EQ(followed.FindConnectionPoint(p.x + d, p.y - d, 5.0, &a),
                  fresh.FindConnectionPoint(p.x + d, p.y - d, 5.0, &b));
        EXPECT_EQ(std::pair(a.owner, a.end), std::pair(b.owner, b.end));
      }
  }

  std::mt19937 random{11};
};

TEST_F(FollowedChanges, RegistryEqualsAFullRescanAfterEachChange) {
  ASSERT_TRUE(TurnAndScaleView());
  std::vector<int> types = ElementTypes();
  ASSERT_EQ(types, ElementRowCodes()) << "every element row makes its element";
  std::vector<int> drawn;
  auto anyType = [&] { return drawn[random() % drawn.size()]; };
  auto anyAngle = [&] { return 90.0 * (random() % 4); };
  auto anyLength = [&] { return 500.0 * (1 + random() % 2); };
  // Placed at random below: the types that draw something here (a fan
  // without its catalogue row draws nothing, and the registry then reads
  // the layer again).
  for (int t : types) {
    HostRef o = Place(t, Spot(), Spot(), anyAngle(), anyLength());
    double x0, y0, x1, y1;
    if (HostGetBoundingBox(o, &x0, &y0, &x1, &y1)) drawn.push_back(t);
  }
  EXPECT_GE(drawn.size(), 26u);
  for (int i = 0; i < 30; ++i)
    Place(i % 2 ? kRectDuct : kRoundDuct, Spot(), Spot(), anyAngle(),
          anyLength());
  ASSERT_TRUE(command->RescanAllConnections());
  ExpectAsReadAgain("start");
  Place(kRoofFan, Spot(), Spot(), 0, 500);
  ExpectAsReadAgain("an element that draws nothing");
  HostRef phantomGroup = 0;
  for (int round = 0; round < 120; ++round) {
    std::vector<HostRef> all = Elements();
    switch (random() % 7) {
      case 0: {  // placed, and registered as placing does
        int type = anyType();
        HostRef o = Place(type, Spot(), Spot(), anyAngle(), anyLength());
        ElementParams r;
        GlobalVent->ReadElementParams(type, o, &r, true, true);
        command->RegisterElement(type, 0, r);
        ExpectAsReadAgain("placed " + std::to_string(type));
        break;
      }
      case 1: {  // a duct broken for an in-line element
        std::vector<HostRef> ducts;
        for (HostRef o : all)
          if (GlobalVent->GetElementType(o) == kRectDuct) ducts.push_back(o);
        HostRef duct = AnyOf(ducts);
        if (!duct) break;
        ElementParams d;
        GlobalVent->ReadElementParams(kRectDuct, duct, &d, true, true);
        std::unique_ptr<CElement> damper(GlobalVent->CreateElement(11));
        ElementParams p = d;
        p.L = 200;
        p.inDuct = 1;
        damper->SetParams(p);
        double x = (d.end[0].x + d.end[1].x) / 2;
        double y = (d.end[0].y + d.end[1].y) / 2;
        damper->SetCurrentPoint(x, y);
        damper->BreakDuctAt(x, y);
        ExpectAsReadAgain("inserted");
        break;
      }
      case 2:
        if (HostRef o = AnyOf(all)) DeleteDrawingObject(o);
        ExpectAsReadAgain("deleted");
        break;
      case 3:
        if (HostRef o = AnyOf(all)) MoveDrawingObject(o, Spot(), Spot());
        ExpectAsReadAgain("moved");
        break;
      case 4: {  // taken up and put down again elsewhere
        HostRef o = AnyOf(all);
        if (!o) break;
        PlaceDrawingMacro(o, Spot(), Spot(), anyAngle(), 0);
        ExpectAsReadAgain("placed again");
        break;
      }
      case 5:  // a phantom following the cursor is no part of the drawing
        if (!phantomGroup) {
          phantomGroup = HostOpenGroup(1);
          Place(anyType(), Spot(), Spot(), anyAngle(), anyLength());
          HostCloseGroup();
        } else {
          CommitDrawingGroup(phantomGroup);
          HostReleaseGroup(phantomGroup);
          phantomGroup = 0;
        }
        ExpectAsReadAgain(phantomGroup ? "phantom" : "phantom committed");
        break;
      default:  // several changes at once
        for (int k = 0; k < 3; ++k) {
          Place(anyType(), Spot(), Spot(), anyAngle(), anyLength());
          if (HostRef o = AnyOf(all)) DeleteDrawingObject(o);
          all = Elements();
        }
        ExpectAsReadAgain("several");
        break;
    }
  }
}

}  // namespace

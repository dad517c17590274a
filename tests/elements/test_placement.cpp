// Placing straight ducts as a person would: the first by two picks, the
// next ones snapped to a free end by one pick.
#include <cmath>

#include "commandfixture.h"
#include "constduct.h"
#include "dialogdriver.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "mainvent.h"
#include "textbuf.h"

namespace {

// Each placement test queues its whole input first and then calls PlaceNew, which consumes the
// queue until the cancel. Results are read back from the drawing through Ducts, and the free ends
// from the command's registry.
class Placement : public CommandTest {
 protected:
  // The base fixture has to be up before the database is attached, and the samples are installed
  // last, into that database.
  void SetUp() override {
    CommandTest::SetUp();
    UseDatabase(MakeDatabase("Placement"));
    InstallSamples({1});
  }
  static ElementParams Duct() { return DuctRecord(500, 300, 1000); }
  // The duct dialog as a person answers it: 500 x 300, 1000 long.
  static FormScript::Step Answer() {
    return Lines({"select pComboBoxS1 500", "select pComboBoxH1 300",
                  "set pEditL 1000", "click pButtonOk"});
  }
  // Appends one event to the host's input queue. Events are taken in the order pushed, and Cancel
  // needs no coordinates.
  void Push(hostdrv::ScriptItem::Kind k, double x = 0, double y = 0,
            int n = 0) {
    hostdrv::ScriptItem i;
    i.kind = k;
    i.x = x;
    i.y = y;
    i.number = n;
    hostdrv::PushInput(i);
  }
  // Reads the records from the objects in the drawing, not from the command, so it shows what was
  // really stored. Tests index the result in order of placement.
  std::vector<ElementParams> Ducts() {
    std::vector<ElementParams> out;
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    // 'F' asks for the first macro and 'N' for the following one. The walk ends at the first
    // reference that names no object, so an empty drawing gives an empty list.
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N')) {
      ElementParams p;
      GlobalVent->ReadElementParams(1, m, &p, true, false);
      out.push_back(p);
    }
    HostDeleteIterator(it);
    return out;
  }
  using K = hostdrv::ScriptItem;
};

TEST_F(Placement, FirstDuctByTwoPicksThenOthersSnapToTheFreeEnd) {
  CConstRect duct;
  FormScript script({Answer()});
  Push(K::Move, 100, 100);
  Push(K::Pick, 100, 100);
  Push(K::Move, 900, 100);
  // The first pick fixes the start at (100, 100). With the length of 1000 from the dialog, a duct
  // along x ends at (1100, 100), which is the free end for the next one.
  Push(K::Pick, 1100, 100);  // direction: along x
  // The request restarts in one-point mode: near the free end at (1100,100).
  Push(K::Move, 1103, 98);
  // The pick is off the free end by 3 in x and 2 in y. The new duct must start at 1100, not at
  // 1103, or the two would not be joined.
  Push(K::Pick, 1103, 98);
  // Far from every free end: nothing is placed.
  Push(K::Move, 5000, 5000);
  Push(K::Pick, 5000, 5000);
  // Cancel ends the repeated request. The command still returns 1 because ducts were placed before
  // it.
  Push(K::Cancel);
  EXPECT_EQ(duct.PlaceNew(), 1);
  EXPECT_EQ(script.shown, std::vector<std::string>{"ConRectDlg"});
  auto ducts = Ducts();
  ASSERT_EQ(ducts.size(), 2u);
  EXPECT_NEAR(ducts[0].end[0].x, 100, 1e-6);
  EXPECT_NEAR(ducts[0].end[1].x, 1100, 1e-6);
  EXPECT_NEAR(ducts[1].end[0].x, 1100, 1e-6) << "joined exactly at the end";
  EXPECT_NEAR(ducts[1].end[0].y, 100, 1e-6);
  EXPECT_NEAR(ducts[1].end[1].x, 2100, 1e-6);
  // The registry holds the two outer ends only.
  const auto& ends = command->Registry().Ends();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0].x, 100, 1e-6);
  EXPECT_NEAR(ends[1].x, 2100, 1e-6);
  // No temporary group, snap mark or preview is left.
  for (auto& [r, g] : host::TheModel().groups) EXPECT_FALSE(g.temporary);
  int points = 0;
  for (auto& [r, o] : host::TheModel().objects)
    if (o.kind == HOK_POINT && !o.temporary) ++points;
  EXPECT_EQ(points, 0);
}

TEST_F(Placement, CancelledDialogPlacesNothing) {
  CConstRect duct;
  FormScript script({Lines({"click pButtonCancel"})});
  EXPECT_EQ(duct.PlaceNew(), 0);
  EXPECT_TRUE(Ducts().empty());
  EXPECT_TRUE(hostdrv::PendingInput().empty());
}

TEST_F(Placement, ContextCommandsChangeTheOrientation) {
  CConstRect duct;
  duct.Params() = Duct();
  // Command 6 swaps the sides, turning 500 x 300 into 300 x 500, and records the turn in rotation.
  duct.OnPlacementMenu(6);
  EXPECT_EQ(duct.Params().end[0].A, 300);
  EXPECT_EQ(duct.Params().end[0].B, 500);
  EXPECT_EQ(duct.Params().rotation, 1);
  // Command 2 switches between bind points 1 and 2, so a second call restores the first.
  duct.OnPlacementMenu(2);
  EXPECT_EQ(duct.Params().bindPoint, 2);
  duct.OnPlacementMenu(2);
  EXPECT_EQ(duct.Params().bindPoint, 1);
  duct.Params().angle = 300;
  // A is already 300 after the swap above, so this makes the section square. The angle goes 300 +
  // 90 = 390, which wraps to 30.
  duct.Params().end[0].B = 300;  // square: turns by 90
  duct.OnPlacementMenu(10);
  EXPECT_NEAR(duct.Params().angle, 30, 1e-9);
  // With 300 x 200 a quarter turn would change the outline, so the step is 180: 30 + 180 = 210.
  duct.Params().end[0].B = 200;
  duct.OnPlacementMenu(10);
  EXPECT_NEAR(duct.Params().angle, 210, 1e-9);
}

TEST_F(Placement, AngleModeViewsAndResetCommands) {
  CConstRect duct;
  duct.Params() = Duct();
  duct.Params().placeMode = 0;
  EXPECT_EQ(duct.OnPlacementMenu(3), 0) << "the request restarts";
  EXPECT_EQ(duct.Params().placeMode, 1);
  // The mode is read back from the type defaults and not from the duct, so a later duct of this
  // type can start with it.
  ParamMac stored;
  GlobalVent->GetTypeDefaults(0, &stored);
  EXPECT_EQ(stored.placeMode, 1) << "the chosen mode is remembered";
  EXPECT_EQ(duct.OnPlacementMenu(4), 0);
  EXPECT_EQ(duct.Params().placeMode, 0);
  // Command 17 sets binding and rotation together, and command 20 has to reset both.
  duct.OnPlacementMenu(17);
  EXPECT_EQ(duct.Params().binding, 1);
  EXPECT_EQ(duct.Params().rotation, 2);
  duct.OnPlacementMenu(20);
  EXPECT_EQ(duct.Params().binding, 0);
  EXPECT_EQ(duct.Params().rotation, 0);
}

TEST_F(Placement, ARiserGivesVerticalEndCodes) {
  CConstRect duct;
  duct.Params() = Duct();
  // With this binding the duct stands upright: its length of 1000 becomes the difference in z, and
  // the codes are -1 at the lower end and 1 at the upper.
  duct.Params().binding = 1;
  duct.ComputeEnds(-1);
  duct.SetEndDirections();
  EXPECT_EQ(duct.Params().end[0].dirCode, -1);
  EXPECT_EQ(duct.Params().end[1].dirCode, 1);
  EXPECT_NEAR(duct.Params().end[1].z - duct.Params().end[0].z, 1000, 1e-9);
}

TEST_F(Placement, RegistryIsRebuiltFromAReopenedDrawing) {
  CConstRect duct;
  // One answer for each of the two PlaceNew calls. Ducts placed by snapping within a call show no
  // further dialog.
  FormScript script({Answer(), Answer()});
  Push(K::Pick, 0, 0);
  // The second pick gives only the direction. It lies 500 away, yet the duct ends at y = 1000
  // because the length comes from the dialog.
  Push(K::Pick, 0, 500);  // up the drawing
  Push(K::Move, 1, 1001);
  Push(K::Pick, 1, 1001);
  Push(K::Cancel);
  ASSERT_EQ(duct.PlaceNew(), 1);
  // A copy, not a reference, because the registry it comes from is deleted with the command below.
  std::vector<ParamTest> before = command->Registry().Ends();
  ASSERT_EQ(before.size(), 2u);
  std::string path = (root / "r.cdw").string(), err;
  ASSERT_TRUE(hostdrv::SaveDocument(doc, path, &err)) << err;
  delete command;
  hostdrv::CloseDocument(doc);
  doc = hostdrv::OpenDocument(path, &err);
  ASSERT_NE(doc, 0) << err;
  command = new CMainVent();
  // The global pointer still holds the deleted command, so it must be replaced before anything
  // reaches the command through it.
  CurrentCommand = command;
  // Nothing has been placed with the new command, so its free ends can come only from the objects
  // in the reopened drawing.
  command->RescanAllConnections();
  const auto& after = command->Registry().Ends();
  ASSERT_EQ(after.size(), before.size());
  // Ends are compared by position, so the rescan must also give them in the same order as before.
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 1e-6);
    EXPECT_NEAR(after[i].y, before[i].y, 1e-6);
    EXPECT_EQ(after[i].dirCode, before[i].dirCode);
  }
  // A new duct snaps to the stored free end at (0, 2000).
  CConstRect next;
  // A single pick is enough, since the drawing already has free ends. The duct starts at y = 2000,
  // not 1998, and runs on to 3000.
  Push(K::Move, 2, 1998);
  Push(K::Pick, 2, 1998);
  Push(K::Cancel);
  ASSERT_EQ(next.PlaceNew(), 1);
  auto ducts = Ducts();
  ASSERT_EQ(ducts.size(), 3u);
  EXPECT_NEAR(ducts[2].end[0].y, 2000, 1e-6);
  EXPECT_NEAR(ducts[2].end[1].y, 3000, 1e-6);
}

}  // namespace

// Commands 103 and 104 as the host runs them: the system dialog, then the
// element menu and one element of each chosen type until the menu is
// cancelled; checked by the layers, descriptors, objects, blocks and the
// registry that land in the drawing, across a save and a reopen.
#include <cmath>

#include "brisora.h"
#include "buildfixture.h"
#include "constduct.h"
#include "elemtypes.h"
#include "factory.h"
#include "menudlgv.h"

namespace {

// The duct dialog as a person answers it: 500 x 300, 1000 long.
FormScript::Step AnswerDuct() {
  // The size 500 and the length 1000 come back in the checks on the finished objects, so changing
  // them here means changing those too.
  return Lines({"select pComboBoxS1 500", "select pComboBoxH1 300",
                "set pEditL 1000", "click pButtonOk"});
}

class BuildLoop : public HostCommandTest {
 protected:
  void SetUp() override {
    HostCommandTest::SetUp();
    InstallSamples({1});
  }
  // Adds one item to the host's input queue. Commands run to their end inside LIBRARYENTRY, so all
  // input has to be queued before that call. A cancel needs no point and uses the zero defaults.
  void Push(hostdrv::ScriptItem::Kind k, double x = 0, double y = 0) {
    hostdrv::ScriptItem i;
    i.kind = k;
    i.x = x;
    i.y = y;
    hostdrv::PushInput(i);
  }
  // A first duct by two picks, then the one-point request is cancelled.
  void PlaceDuct(double x1, double y, double x2) {
    Push(K::Move, x1, y);
    Push(K::Pick, x1, y);
    Push(K::Move, x2, y);
    Push(K::Pick, x2, y);
    Push(K::Cancel);
  }
  // The macro objects of a layer.
  static std::vector<HostRef> Macros(int layer) {
    std::vector<HostRef> out;
    // The iterator covers the macros of one layer: 'F' fetches the first and 'N' the next, until
    // the reference no longer names an object. It has to be deleted after the loop.
    HostRef it = HostCreateIterator(HIK_MACROS, HostLayerByNumber(layer));
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N'))
      out.push_back(m);
    HostDeleteIterator(it);
    return out;
  }
  static unsigned SelectedType(hostdrv::FormAccess&) {
    auto* menu = Shown<TMenuDlg>();
    // Gives 0 when no menu is shown or no node is selected, so a failed lookup cannot be taken for
    // type 1.
    vcl::TTreeNode* n = menu ? menu->pTreeViewMenu->Selected() : nullptr;
    return n ? static_cast<unsigned>(reinterpret_cast<uintptr_t>(n->Data)) : 0;
  }
  static bool Offers(unsigned type) {
    auto* menu = Shown<TMenuDlg>();
    for (vcl::TTreeNode* n = menu->pTreeViewMenu->Items()->GetFirstNode(); n;
         n = n->GetNext())
      if (reinterpret_cast<uintptr_t>(n->Data) == type) return true;
    return false;
  }
  // Floor 1 with supply system 1, and a section layer of it made current.
  void MakeSectionCurrent() {
    MakeFloor(1, "Floor 1", 0);
    MakeSystemLayer(3, 1, 1, 1, 2500);
    // Layer 9 becomes a section of the system on layer 3, with 30 as its angle, and it stays
    // current. The tests that use this depend on the command starting there.
    HostSetCurrentLayer(9);
    ParamView row = Descriptor(3);
    row.section = 1;
    row.value = 30;
    row.linked = 3;
    WriteLayerAttr(9, 1, row, 0);
  }
  using K = hostdrv::ScriptItem;
};

TEST_F(BuildLoop, NewSystemOnTwoFloorsSavedReopenedAndContinued) {
  MakeFloor(1, "Floor 1", 0);
  MakeFloor(2, "Floor 2", 3000);
  HostSetCurrentLayer(0);
  GlobalVent->lastElementType = 6;
  {
    // The steps follow the order in which the forms appear: the system dialog, two attributes
    // dialogs nested in it, the menu, the duct dialog and the menu again. That makes the six forms
    // counted below.
    FormScript script({
        [&](hostdrv::FormAccess& f) {
          EXPECT_EQ(Act(f, "check pCheckBoxIntoVent 1"), "");
          EXPECT_EQ(Act(f, "check pListLayer 1:1"), "");  // floor 1
          EXPECT_EQ(Act(f, "check pListLayer 2:1"), "");  // floor 2
          // Selecting floor 1 makes its system layer 3 the working one, so the first duct lands
          // there at elevation 2500.
          EXPECT_EQ(Act(f, "select pListLayer 1"), "");
          EXPECT_EQ(Act(f, "click pButtonOk"), "");
        },
        Lines({"set pEditHeightVent 2.5", "click pButtonOK2"}),
        Lines({"set pEditHeightVent 5.5", "click pButtonOK2"}),
        [&](hostdrv::FormAccess& f) {
          EXPECT_EQ(SelectedType(f), 6u);
          EXPECT_FALSE(Offers(18)) << "no straight duct yet";
          EXPECT_EQ(Act(f,
                        "select pTreeViewMenu Воздуховод "
                        "прямоугольного сечения"),
                    "");
          EXPECT_EQ(Act(f, "key pTreeViewMenu Enter"), "");  // a group: stays
          EXPECT_EQ(Act(f,
                        "select pTreeViewMenu Воздуховод прямоугольного "
                        "сечения/Прямой воздуховод"),
                    "");
          EXPECT_EQ(SelectedType(f), 1u);
          EXPECT_EQ(Act(f, "key pTreeViewMenu Enter"), "");
        },
        AnswerDuct(),
        [&](hostdrv::FormAccess& f) {
          EXPECT_EQ(SelectedType(f), 1u) << "the last type";
          // Type 18 was missing from the menu one step earlier. It is offered now because a
          // straight duct has been drawn in between.
          EXPECT_TRUE(Offers(18));
          EXPECT_EQ(Act(f, "key pTreeViewMenu Esc"), "");
        },
    });
    PlaceDuct(0, 0, 1000);
    LIBRARYENTRY(103);
    EXPECT_EQ(script.shown.size(), 6u);
  }
  // Leftover input would mean that the command asked for fewer points than were queued.
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  EXPECT_TRUE(hostdrv::ScriptErrors().empty());
  EXPECT_EQ(CurrentCommand, nullptr);
  EXPECT_EQ(GlobalVent->lastElementType, 1);
  EXPECT_EQ(CurrentLayer(), 3);
  ASSERT_EQ(Macros(3).size(), 1u);

  const std::string saved = (root / "system.cdw").string();
  std::string error;
  ASSERT_TRUE(hostdrv::SaveDocument(doc, saved, &error)) << error;
  hostdrv::CloseDocument(doc);
  // The handle is replaced by that of the reopened drawing, so everything from here on is read
  // from the saved file and not from what was left in memory.
  doc = hostdrv::OpenDocument(saved, &error);
  ASSERT_NE(doc, 0) << error;
  {
    FormScript script({
        [&](hostdrv::FormAccess& f) {
          // The second space belongs to the expected text, since marks in this list begin with a
          // space.
          EXPECT_EQ(Act(f, "expect pComboBoxMarka text  П1"), "");
          EXPECT_EQ(Act(f, "expect pListLayer count 2"), "");
          // Floor 2 is row 1 in this dialog, while in the new-system dialog above it was row 2.
          EXPECT_EQ(Act(f, "select pListLayer 1"), "");  // floor 2
          EXPECT_EQ(Act(f, "click pButtonOk"), "");
        },
        Lines({"key pTreeViewMenu Enter"}),
        AnswerDuct(),
        Lines({"key pTreeViewMenu Esc"}),
    });
    PlaceDuct(0, 5000, 1000);
    LIBRARYENTRY(104);
    EXPECT_EQ(script.shown,
              (std::vector<std::string>{"SReVDlg", "MenuDlg", "ConRectDlg",
                                        "MenuDlg"}));
  }
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  EXPECT_EQ(CurrentLayer(), 4);

  // Layers and descriptors: floors without system, one supply layer each.
  for (int floor : {1, 2}) {
    EXPECT_EQ(Descriptor(floor).kind, -1);
    ParamView s = Descriptor(floor + 2);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.linked, floor);
    EXPECT_EQ(U8(s.label), "П1");
    EXPECT_DOUBLE_EQ(s.value, floor == 1 ? 2500 : 5500);
  }
  EXPECT_EQ(LayerRecord(4).state, 3);
  EXPECT_EQ(LayerRecord(3).state, 2);
  // Objects and their blocks: one duct on each floor's system layer, at
  // that floor's duct elevation.
  for (auto [layer, z, y] : {std::tuple<int, double, double>{3, 2500, 0},
                             std::tuple<int, double, double>{4, 5500, 5000}}) {
    auto macros = Macros(layer);
    ASSERT_EQ(macros.size(), 1u) << layer;
    EXPECT_EQ(GlobalVent->GetElementType(macros[0]), 1);
    EXPECT_EQ(HostMacroDataSize(macros[0]), 100);
    ElementParams p;
    GlobalVent->ReadElementParams(1, macros[0], &p, true, false);
    EXPECT_NEAR(p.end[0].z, z, 1e-6);
    EXPECT_NEAR(p.end[0].y, y, 1e-6);
    // The picks give only x and y, so z has to come from the layer's duct elevation. The length is
    // compared without its sign because the order of the two ends does not matter.
    EXPECT_NEAR(std::fabs(p.end[1].x - p.end[0].x), 1000, 1e-6);
    EXPECT_EQ(p.end[0].A, 500);
  }
  // The registry rebuilt from the drawing holds the free ends of the
  // working floor's system layer.
  CMainVent scan;
  // The scan runs on a local command object, which has to be the current command while it works.
  // The pointer is cleared again below, before that object goes out of scope.
  CurrentCommand = &scan;
  ASSERT_TRUE(scan.RescanAllConnections());
  const auto& ends = scan.Registry().Ends();
  // The drawing holds two ducts with four ends in all, but only the two on working layer 4 are
  // registered. The duct on layer 3 would show up as y 0 and z 2500.
  ASSERT_EQ(ends.size(), 2u);
  for (const auto& e : ends) {
    EXPECT_NEAR(e.y, 5000, 1e-6);
    EXPECT_NEAR(e.z, 5500, 1e-6);
  }
  CurrentCommand = nullptr;
  // The drawing lists the project database.
  char path[255] = {};
  EXPECT_EQ(ListAllBD->FindInDocument("Typical", path, true), 1);
  EXPECT_EQ(std::string(path), Typical());
}

TEST_F(BuildLoop, ContinueWithoutSystemsOffersTheNewSystemDialog) {
  // The drawing has no system, so command 104 journals message 568 and shows the new-system dialog
  // in place of the continue dialog. Cancelling it ends the command before the menu.
  FormScript script({Lines({"click pButtonCancel"})});
  LIBRARYENTRY(104);
  EXPECT_EQ(CountJournal("error", 568), 1);
  EXPECT_EQ(script.shown, std::vector<std::string>{"NewSysDlg"});
}

TEST_F(BuildLoop, ASectionLayerGoesStraightToTheMenu) {
  MakeSectionCurrent();
  FormScript script({Lines({"key pTreeViewMenu Esc"})});
  LIBRARYENTRY(104);
  EXPECT_EQ(script.shown, std::vector<std::string>{"MenuDlg"});
  EXPECT_EQ(CurrentLayer(), 9);
}

TEST_F(BuildLoop, MenuStartsOnTypeOneForAStoredTypeOutOfRange) {
  MakeSectionCurrent();
  // The stored values are zero, a negative number, the marker held by group nodes and the first
  // code past the last type. The braces turn the marker into an int, since a list like this needs
  // elements of one type.
  for (int stored : {0, -1, int{kDuctRun}, kLastTypeCode + 1}) {
    GlobalVent->lastElementType = static_cast<int16_t>(stored);
    // The value 99 differs from both 1 and the 0 that SelectedType gives for no selection, so a
    // menu that did not open can be told apart.
    unsigned seen = 99;
    FormScript script({[&](hostdrv::FormAccess& f) {
      seen = SelectedType(f);
      EXPECT_EQ(Act(f, "key pTreeViewMenu Esc"), "");
    }});
    LIBRARYENTRY(104);
    EXPECT_EQ(seen, 1u) << stored;
  }
}

}  // namespace

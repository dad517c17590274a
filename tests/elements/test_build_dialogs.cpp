// The build dialogs as a person uses them: the layer attributes dialog, the
// new-system dialog, the continue dialog and the element menu, checked by
// what they write into the drawing's layers and descriptors.
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "buildfixture.h"
#include "elemtypes.h"
#include "menudlgv.h"
#include "newlayer.h"
#include "newvdlg.h"
#include "revdlg.h"

namespace {

using Step = FormScript::Step;

// The row of a layer in a layer list, -1 when it has none.
int RowOf(vcl::TListView* list, int layer) {
  // The first sub-item of a row holds the layer number as text, so the number is compared as text.
  // Tests look rows up by number and do not assume where a layer stands in the list.
  for (int i = 0; i < list->Items()->Count(); ++i)
    if (list->Items()->Item(i)->SubItems()->Strings(0) == vcl::IntToStr(layer))
      return i;
  return -1;
}

// ---------------------------------------------------------------------------
// Layer attributes dialog
// ---------------------------------------------------------------------------

struct NumberCase {
  const char* typed;
  bool accepted;
  const char* message;  // part of the refusal, UTF-8
};

// Each case types one number into the layer attributes dialog opened for a new layer. A refused
// number has to leave the dialog open and journal an error, while an accepted one has to become
// the layer number.
class LayerNumber : public BuildTest,
                    public ::testing::WithParamInterface<NumberCase> {};

TEST_P(LayerNumber, IsCheckedAgainstRangeAndExistingLayers) {
  const NumberCase& c = GetParam();
  // The case "5" needs a layer 5 in the drawing before the dialog opens. The number is within the
  // range, so it can only be refused as a duplicate.
  HostSetCurrentLayer(5);
  std::vector<Step> steps = {[&](hostdrv::FormAccess& f) {
    EXPECT_EQ(Act(f, std::string("set pEditNomer ") + c.typed), "");
    EXPECT_EQ(Act(f, "click pButtonOK2"), "");
    if (c.accepted) return;
    EXPECT_EQ(f.ModalResult(), 0) << "a refused number keeps the dialog open";
    // After a refusal the field shows 7 again, the number given to RunNew, and not the text that
    // was typed.
    EXPECT_EQ(Act(f, "expect pEditNomer text 7"), "");
    // The refusal has left the dialog open, so the step has to end it itself. Cancelling is also
    // what makes RunNew return false for the refused cases.
    EXPECT_EQ(Act(f, "click pButtonCancel"), "");
  }};
  FormScript script(steps);
  TSNewLayerDlg dlg(nullptr);
  EXPECT_EQ(dlg.RunNew(7), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(dlg.LayerNumber(), std::stoi(c.typed));
    EXPECT_EQ(CountJournal("error", -1), 0);
  } else {
    EXPECT_TRUE(Journaled("error", "Ошибка задания номера."));
    EXPECT_TRUE(Journaled("error", c.message));
  }
}

// The values 0 and 254 lie just outside the two ends of the range, and 253 is its upper end and
// still accepted. The message of the accepted case is empty because that branch does not read it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerNumber,
    ::testing::Values(NumberCase{"0", false, "от 1 до 253"},
                      NumberCase{"254", false, "от 1 до 253"},
                      NumberCase{"5", false, "Номер уже существует."},
                      NumberCase{"253", true, ""}));

TEST_F(BuildTest, LayerDialogEditModeKeepsTheNumberAndReadsNone) {
  FormScript script(
      {Lines({"expect pEditNomer enabled 0", "expect pEditNomer text 3",
              "expect pEditHeight text 0.000",
              "expect pEditHeightVent text нет", "click pButtonOK2"})});
  TSNewLayerDlg dlg(nullptr);
  // Both heights are passed as this "none" text. The floor height field turns it into 0.000 while
  // the duct height field keeps the words, yet both elevations are read back as 0.
  const vcl::AnsiString none = Dic->GetText(559);
  // Layer 3 does not exist: edit mode does not check the number.
  EXPECT_TRUE(dlg.RunEdit("3", "x", none, none));
  EXPECT_EQ(dlg.LayerNumber(), 3);
  EXPECT_EQ(dlg.FloorElevation(), 0);
  EXPECT_EQ(dlg.DuctElevation(), 0);
}

// The unit follows from the size of the typed number: 3.2 is taken as metres and becomes 3200,
// while 1500 is already millimetres and stays 1500. A name of 50 characters is cut to its first
// 40.
TEST_F(BuildTest, LayerDialogTakesMetresOrMillimetresAndCutsTheName) {
  const std::string longName(50, 'a');
  FormScript script({Lines({"set pEditMarka " + longName, "set pEditHeight 3.2",
                            "set pEditHeightVent 1500", "click pButtonOK2"})});
  TSNewLayerDlg dlg(nullptr);
  ASSERT_TRUE(dlg.RunNew(4));
  EXPECT_EQ(dlg.LayerName(), std::string(40, 'a').c_str());
  EXPECT_DOUBLE_EQ(dlg.FloorElevation(), 3200);
  EXPECT_DOUBLE_EQ(dlg.DuctElevation(), 1500);
  EXPECT_EQ(dlg.LayerNumber(), 4);
}

// ---------------------------------------------------------------------------
// New-system dialog
// ---------------------------------------------------------------------------

TEST_F(BuildTest, NewSystemNumbersSkipTheSystemsInUse) {
  // The arguments of MakeSystemLayer are layer, kind, system number, floor layer and duct
  // elevation. Kind 0 therefore has numbers 1 and 2 in use here, and kind 1 has only number 1.
  MakeFloor(1, "F1", 0);
  MakeSystemLayer(2, 0, 1, 1, 0);
  MakeSystemLayer(3, 0, 2, 1, 0);
  MakeSystemLayer(4, 1, 1, 1, 0);
  {
    TSNewVDlg dlg(nullptr, Typical().c_str());
    // The arguments are kind, starting number and direction. Going up from 1, kind 0 finds 1 and 2
    // in use and gives 3. Going down from 2 it runs out of numbers and turns upwards, which gives
    // 3 again. For kind 1 a start of 0 is not itself an answer, and 1 is in use, so the result is
    // 2.
    EXPECT_EQ(dlg.NextFreeSystemNumber(0, 1, 1), 3);
    EXPECT_EQ(dlg.NextFreeSystemNumber(0, 2, -1), 3);
    EXPECT_EQ(dlg.NextFreeSystemNumber(1, 0, 1), 2);
  }
  // Switching the kind recomputes both the mark and the number: В starts at 3 and П at 2, in line
  // with the systems made above. A typed number that is in use is replaced by a free one, whereas
  // the free 7 is left as typed.
  FormScript script(
      {Lines({"expect pEditNomer text 3", "expect pEditMarka text В",
              "check pCheckBoxIntoVent 1", "expect pEditNomer text 2",
              "expect pEditMarka text П",
              "set pEditNomer 1",  // in use, lowered: the next free one upwards
              "expect pEditNomer text 2", "check pCheckBoxOutVent 1",
              "expect pEditNomer text 3", "set pEditNomer 2",
              "expect pEditNomer text 3", "set pEditNomer 7",
              "expect pEditNomer text 7",
              // Only floors are offered.
              "expect pListLayer count 2", "click pButtonCancel"})});
  char path[255];
  CopyText(path, Typical().c_str());
  // The value -1 is one the dialog would not produce from these floors, so finding it unchanged
  // afterwards shows that a cancelled dialog leaves the caller's elevation alone.
  double elevation = -1;
  EXPECT_EQ(RunNewSystemDialog(path, &elevation), vcl::mrCancel);
  EXPECT_EQ(elevation, -1);
}

// A case says whether a row is selected when OK is clicked, and which system layer and duct
// elevation the dialog must then hand back as the working ones.
struct ChosenFloorCase {
  bool keepSelection;  // the last confirmed row stays selected
  int workingLayer;
  double elevation;
};

class NewSystemOk : public BuildTest,
                    public ::testing::WithParamInterface<ChosenFloorCase> {};

TEST_P(NewSystemOk, MakesOneSystemLayerPerCheckedFloor) {
  const ChosenFloorCase& c = GetParam();
  MakeFloor(1, "Floor 1", 0);
  MakeFloor(2, "Floor 2", 3000);
  HostSetCurrentLayer(0);
  // The first step drives the new-system dialog. The two that follow answer the layer attributes
  // dialogs that open inside it, one for each row as it is checked. Floor 2 is checked first, so
  // the second step sees its height of 3.000 and gives it 5.5, and the third gives floor 1 its
  // 2.5.
  FormScript script({
      [&](hostdrv::FormAccess& f) {
        auto* dlg = Shown<TSNewVDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Act(f, "expect pButtonOk enabled 0"), "");
        EXPECT_EQ(Act(f, "check pCheckBoxIntoVent 1"), "");
        int r2 = RowOf(dlg->pListLayer, 2), r1 = RowOf(dlg->pListLayer, 1);
        ASSERT_GE(r1, 0);
        ASSERT_GE(r2, 0);
        // Each checked row is confirmed in the layer attributes dialog.
        EXPECT_EQ(Act(f, "check pListLayer " + std::to_string(r2) + ":1"), "");
        EXPECT_EQ(Act(f, "check pListLayer " + std::to_string(r1) + ":1"), "");
        EXPECT_EQ(Act(f, "expect pButtonOk enabled 1"), "");
        // With no row selected the dialog has to choose a working floor by itself and takes floor
        // 1, the earlier checked row, although floor 2 was confirmed first. With floor 2 selected,
        // that floor wins.
        if (!c.keepSelection)
          for (int i = 0; i < dlg->pListLayer->Items()->Count(); ++i)
            dlg->pListLayer->Items()->Item(i)->SetSelected(false);
        else
          EXPECT_EQ(Act(f, "select pListLayer " + std::to_string(r2)), "");
        EXPECT_EQ(Act(f, "click pButtonOk"), "");
      },
      Lines({"expect pEditHeight text 3.000", "set pEditHeightVent 5.5",
             "click pButtonOK2"}),
      Lines({"set pEditHeightVent 2.5", "click pButtonOK2"}),
  });
  char path[255];
  CopyText(path, Typical().c_str());
  double elevation = -1;
  ASSERT_EQ(RunNewSystemDialog(path, &elevation), vcl::mrOk);
  // The attributes dialogs are listed after the dialog they are nested in, and there is exactly
  // one for each checked floor. Clicking OK opens no further one.
  EXPECT_EQ(script.shown, (std::vector<std::string>{"NewSysDlg", "NewLayerDlg",
                                                    "NewLayerDlg"}));
  EXPECT_DOUBLE_EQ(elevation, c.elevation);
  EXPECT_EQ(std::string(path), Typical());
  // Rows in layer order: floor 1 gets layer 3, floor 2 layer 4.
  for (int floor : {1, 2}) {
    // Floors hold layers 1 and 2, so new layers are numbered from 3. The numbers follow the order
    // of the rows and not the order of checking, hence floor 1 gets 1 + 2 = 3.
    const int layer = floor + 2;
    ParamView s = Descriptor(layer);
    EXPECT_EQ(s.kind, 1) << layer;
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.linked, floor);
    EXPECT_EQ(s.section, 0);
    EXPECT_EQ(U8(s.label), "П1");
    // The duct height typed in metres is stored in millimetres: 2.5 becomes 2500 and 5.5 becomes
    // 5500.
    EXPECT_DOUBLE_EQ(s.value, floor == 1 ? 2500 : 5500);
    EXPECT_EQ(LayerName(layer), "П1 - Floor " + std::to_string(floor));
    // Floors keep no system.
    EXPECT_EQ(Descriptor(floor).kind, -1);
    EXPECT_EQ(LayerName(floor), "Floor " + std::to_string(floor));
  }
  // For working layer 4 the other system layer is 3, the chosen floor is 4 - 2 = 2, and the
  // remaining floor is 3 - 2 = 1. For working layer 3 it is the other way round.
  const int otherLayer = c.workingLayer == 3 ? 4 : 3;
  const int chosenFloor = c.workingLayer - 2;
  // State 3 marks the working layer and state 1 the floor it belongs to. The other floor and its
  // new system layer both get state 2, so just one layer of the four is in state 3.
  EXPECT_EQ(LayerRecord(c.workingLayer).state, 3);
  EXPECT_EQ(LayerRecord(otherLayer).state, 2);
  EXPECT_EQ(LayerRecord(chosenFloor).state, 1);
  EXPECT_EQ(LayerRecord(3 - chosenFloor).state, 2);
  EXPECT_EQ(CurrentLayer(), c.workingLayer);
}

// Selecting floor 2 makes its layer 4 the working one, with elevation 5500. Without a selection it
// is layer 3 of floor 1, with 2500.
INSTANTIATE_TEST_SUITE_P(Cases, NewSystemOk,
                         ::testing::Values(ChosenFloorCase{true, 4, 5500},
                                           ChosenFloorCase{false, 3, 2500}));

TEST_F(BuildTest, RowsLoseTheirConfirmationWhenUncheckedOrCancelled) {
  MakeFloor(1, "Floor 1", 0);
  HostSetCurrentLayer(0);
  // The attributes dialog opens twice here: the first time, from checking the row, it is
  // cancelled, and the second time, from selecting the row, it is confirmed. Unchecking the row
  // opens none, so two answers are enough.
  FormScript script({
      [&](hostdrv::FormAccess& f) {
        auto* dlg = Shown<TSNewVDlg>();
        const std::string row = std::to_string(RowOf(dlg->pListLayer, 1));
        // Cancelled in the layer dialog: the row is unchecked again.
        EXPECT_EQ(Act(f, "check pListLayer " + row + ":1"), "");
        EXPECT_FALSE(dlg->pListLayer->Items()->Item(std::stoi(row))->Checked());
        EXPECT_EQ(Act(f, "expect pButtonOk enabled 0"), "");
        EXPECT_EQ(Act(f, "select pListLayer " + row), "");  // checks it
        EXPECT_EQ(Act(f, "expect pButtonOk enabled 1"), "");
        EXPECT_EQ(Act(f, "check pListLayer " + row + ":0"), "");
        EXPECT_EQ(Act(f, "expect pButtonOk enabled 0"), "");
        // A "1" in RowFlags stands for a confirmed row. Unchecking has to clear it as well as the
        // check mark, or the row would still count as confirmed.
        EXPECT_EQ(dlg->RowFlags().IndexOf("1"), -1);
        // OK with no checked row ends the dialog with message 644.
        dlg->pButtonOk->Click();
        // The button is disabled at this point, but a direct Click still reaches its handler,
        // which finds no checked row and ends the dialog as cancelled.
        EXPECT_EQ(dlg->ModalResult(), vcl::mrCancel);
      },
      Lines({"click pButtonCancel"}),
      Lines({"click pButtonOK2"}),
  });
  char path[255];
  CopyText(path, Typical().c_str());
  double elevation = 0;
  EXPECT_EQ(RunNewSystemDialog(path, &elevation), vcl::mrCancel);
  EXPECT_EQ(CountJournal("error", 644), 1);
  EXPECT_EQ(HostLayerByNumber(2), 0) << "no system layer made";
}

TEST_F(BuildTest, NewFloorFromTheNewSystemDialog) {
  HostSetCurrentLayer(0);
  // One attributes dialog serves both new layers: the floor takes the name and the height 9, and
  // the system layer takes the duct height 11.5. The added row counts as confirmed at once, so OK
  // is enabled without checking it.
  FormScript script({
      Lines({"click pButtonNewLayer", "expect pButtonOk enabled 1",
             "expect pListLayer count 2", "click pButtonOk"}),
      Lines({"expect pEditNomer text 1", "set pEditMarka Roof",
             "set pEditHeight 9", "set pEditHeightVent 11.5",
             "click pButtonOK2"}),
  });
  char path[255];
  CopyText(path, Typical().c_str());
  double elevation = 0;
  ASSERT_EQ(RunNewSystemDialog(path, &elevation), vcl::mrOk);
  ParamView floor = Descriptor(1);
  // A kind of -1 marks a layer that is a floor and belongs to no system.
  EXPECT_EQ(floor.kind, -1);
  EXPECT_EQ(U8(floor.label), "Roof");
  EXPECT_DOUBLE_EQ(floor.value, 9000);
  EXPECT_EQ(LayerName(1), "Roof");
  ParamView system = Descriptor(2);
  // The script touches neither kind check box, so the system gets kind 0, the one the dialog
  // starts with. Its layer is 2, the next number after the new floor.
  EXPECT_EQ(system.kind, 0);
  EXPECT_EQ(system.linked, 1);
  EXPECT_DOUBLE_EQ(system.value, 11500);
  EXPECT_DOUBLE_EQ(elevation, 11500);
  EXPECT_EQ(CurrentLayer(), 2);
}

// ---------------------------------------------------------------------------
// Continue dialog
// ---------------------------------------------------------------------------

TEST_F(BuildTest, ContinueWithoutSystemsShowsNothing) {
  MakeFloor(1, "Floor 1", 0);
  // An empty script has no answer for any form, which fits because the function has to return
  // before it shows one.
  FormScript script({});
  char path[255];
  CopyText(path, Typical().c_str());
  double elevation = 0;
  // The state starts at 7 so that an unwanted write would be seen. The result -111 differs from
  // both mrOk and mrCancel, which lets a caller tell "nothing to continue" from a dialog that was
  // cancelled.
  int state = 7;
  EXPECT_EQ(RunContinueBuildDialog(path, &elevation, &state), -111);
  EXPECT_TRUE(script.shown.empty());
  EXPECT_EQ(CountJournal("error", 568), 1);
  EXPECT_EQ(state, 7);
}

// The drawing for these tests has two floors and three systems. П2 runs through both floors on
// layers 3 and 4, while В10 and В2 have one layer each on floor 1, layers 5 and 6. Layer 4 is
// current, so the dialog opens on П2 and floor 2.
class Continue : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    MakeFloor(1, "Floor 1", 0);
    MakeFloor(2, "Floor 2", 3000);
    MakeSystemLayer(3, 1, 2, 1, 2500);
    MakeSystemLayer(4, 1, 2, 2, 5500);
    MakeSystemLayer(5, 0, 10, 1, 2600);
    MakeSystemLayer(6, 0, 2, 1, 2700);
    HostSetCurrentLayer(4);
  }
  // Runs the continue dialog with a single step as the answer and passes the elevation and the
  // result back. The script has to be alive during the call, because the step runs while the
  // dialog is open.
  int Run(FormScript::Step step, double* elevation) {
    FormScript script({std::move(step)});
    char path[255];
    CopyText(path, Typical().c_str());
    int state = 0;
    int r = RunContinueBuildDialog(path, elevation, &state);
    // Only a confirmed dialog is expected to set the state to 104, so nothing is claimed about the
    // state after a cancel.
    if (r == vcl::mrOk) {
      EXPECT_EQ(state, 104);
    }
    return r;
  }
};

TEST_F(Continue, OpensOnTheCurrentSystemAndFloor) {
  double elevation = 0;
  int r = Run(
      [&](hostdrv::FormAccess& f) {
        auto* dlg = Shown<TSReVDlg>();
        ASSERT_NE(dlg, nullptr);
        vcl::TStringList* marks = dlg->pComboBoxMarka->Items();
        // Four system layers give three marks, because layers 3 and 4 belong to the same system
        // and share one entry.
        ASSERT_EQ(marks->Count(), 3);
        // Marks sort as texts: exhaust 10 before exhaust 2.
        EXPECT_EQ(U8(marks->Strings(0).c_str()), " В10");
        EXPECT_EQ(U8(marks->Strings(1).c_str()), " В2");
        EXPECT_EQ(U8(dlg->pComboBoxMarka->Text().c_str()), " П2");
        ASSERT_EQ(dlg->pListLayer->Items()->Count(), 2);
        EXPECT_EQ(dlg->pListLayer->ItemIndex(), RowOf(dlg->pListLayer, 2));
        // A row is found by its floor's layer number, but the fourth sub-item shows the duct
        // height of the chosen system on that floor. For floor 1 this comes from layer 3, whose
        // 2500 is shown as 2.500.
        EXPECT_EQ(dlg->pListLayer->Items()
                      ->Item(RowOf(dlg->pListLayer, 1))
                      ->SubItems()
                      ->Strings(3),
                  "2.500");
        EXPECT_EQ(Act(f, "click pButtonOk"), "");
      },
      &elevation);
  ASSERT_EQ(r, vcl::mrOk);
  EXPECT_DOUBLE_EQ(elevation, 5500);
  EXPECT_EQ(CurrentLayer(), 4);
  EXPECT_EQ(LayerRecord(4).state, 3);
  EXPECT_EQ(LayerRecord(2).state, 1);
  for (int other : {1, 3, 5, 6}) EXPECT_EQ(LayerRecord(other).state, 2);
}

TEST_F(Continue, AnotherFloorAndAnotherSystem) {
  double elevation = 0;
  int r = Run(
      [&](hostdrv::FormAccess& f) {
        auto* dlg = Shown<TSReVDlg>();
        EXPECT_EQ(Act(f, "select pComboBoxMarka 1"), "");  // " В2"
        // В2 has a layer on floor 1 only, so changing the system shrinks the list from two rows to
        // one. A double click on that row then confirms the dialog just as OK does.
        ASSERT_EQ(dlg->pListLayer->Items()->Count(), 1);
        EXPECT_EQ(dlg->ChosenKind(), 0);
        EXPECT_EQ(dlg->ChosenNumber(), 2);
        EXPECT_EQ(Act(f, "dblclick pListLayer 0"), "");
      },
      &elevation);
  ASSERT_EQ(r, vcl::mrOk);
  EXPECT_DOUBLE_EQ(elevation, 2700);
  EXPECT_EQ(CurrentLayer(), 6);
  EXPECT_EQ(LayerRecord(6).state, 3);
  EXPECT_EQ(LayerRecord(3).state, 1);  // another system on the chosen floor
  EXPECT_EQ(LayerRecord(4).state, 2);
}

TEST_F(Continue, ANewFloorGetsALayerOfTheChosenSystem) {
  double elevation = 0;
  int r = Run(
      [&](hostdrv::FormAccess& f) {
        // The attributes dialog opens inside the click on pButtonNewLayer, so its answer is set up
        // within the outer step and must exist before that click. It proposes 7 because layers 1
        // to 6 are in use.
        FormScript inner(
            {Lines({"expect pEditNomer text 7", "set pEditMarka Floor 3",
                    "set pEditHeight 6", "set pEditHeightVent 8",
                    "click pButtonOK2"})});
        EXPECT_EQ(Act(f, "click pButtonNewLayer"), "");
        EXPECT_EQ(Act(f, "click pButtonOk"), "");
      },
      &elevation);
  ASSERT_EQ(r, vcl::mrOk);
  EXPECT_EQ(Descriptor(7).kind, -1);
  // Layer 7 is the new floor and layer 8 the system layer made for it. Kind and number come from
  // П2, the system the dialog was showing, and the elevation is the typed 8 metres.
  ParamView s = Descriptor(8);
  EXPECT_EQ(s.kind, 1);
  EXPECT_EQ(s.number, 2);
  EXPECT_EQ(s.linked, 7);
  EXPECT_DOUBLE_EQ(s.value, 8000);
  EXPECT_DOUBLE_EQ(elevation, 8000);
  EXPECT_EQ(CurrentLayer(), 8);
  EXPECT_EQ(LayerName(8), "П2 - Floor 3");
}

TEST_F(Continue, ASectionLayerIsListedWithItsAngle) {
  HostSetCurrentLayer(9);
  ParamView row = Descriptor(4);
  // A section layer reuses the descriptor of its system, but two fields change their meaning: the
  // value is an angle instead of an elevation, and the link names the system layer 4 instead of a
  // floor.
  row.section = 1;
  row.value = 30;
  row.linked = 4;
  WriteLayerAttr(9, 1, row, 0);
  // Layer 9 was current only while its descriptor was being written. With layer 4 current again
  // the dialog opens on П2 as in the other tests, and the section has to appear among the rows of
  // that system.
  HostSetCurrentLayer(4);
  double elevation = 0;
  Run(
      [&](hostdrv::FormAccess&) {
        auto* dlg = Shown<TSReVDlg>();
        int r = RowOf(dlg->pListLayer, 9);
        ASSERT_GE(r, 0);
        // The row is found under the section's own layer number, and the angle is shown as a plain
        // 30, without the three decimals of a height.
        EXPECT_EQ(dlg->pListLayer->Items()->Item(r)->SubItems()->Strings(3),
                  "30");
      },
      &elevation);
}

// ---------------------------------------------------------------------------
// Element menu
// ---------------------------------------------------------------------------

class Menu : public BuildTest {
 protected:
  // The nodes' numbers in tree order.
  static std::vector<unsigned> Numbers(TMenuDlg* menu) {
    // Each node keeps its type code as an integer in the Data pointer, so it is cast back and not
    // dereferenced. GetNext also goes down into children, which puts a group directly before its
    // types.
    std::vector<unsigned> out;
    for (vcl::TTreeNode* n = menu->pTreeViewMenu->Items()->GetFirstNode(); n;
         n = n->GetNext())
      out.push_back(
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(n->Data)));
    return out;
  }
  static bool Has(const std::vector<unsigned>& v, unsigned t) {
    return std::find(v.begin(), v.end(), t) != v.end();
  }
  // The types of the nodes, in code order (a group's node holds the run
  // marker's code).
  static std::vector<unsigned> Types(const std::vector<unsigned>& numbers) {
    // The result is sorted because the tree is not in code order: type 15 comes before type 1.
    // Sorted, it can be compared directly with OfferedWithoutDucts, which counts the codes
    // upwards.
    std::vector<unsigned> out;
    for (unsigned n : numbers)
      if (n != kDuctRun) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
  }
  // What the menu offers over the sample database before any straight duct
  // is drawn, by the type table: every type with a menu place but the taps,
  // under the groups they name.
  static std::vector<unsigned> OfferedWithoutDucts() {
    std::vector<unsigned> out;
    for (int t = kFirstType; t <= kLastTypeCode; ++t)
      if (IsElementType(t) && !IsTap(t) &&
          ElemTypeFacts(t).menu.group != MenuGroup::kNone)
        out.push_back(static_cast<unsigned>(t));
    return out;
  }
  static size_t NodesWithoutDucts() {
    // The set counts a group once however many types it holds. Two types in two groups thus make 2
    // + 2 = 4 nodes.
    std::set<MenuGroup> groups;
    for (unsigned t : OfferedWithoutDucts())
      groups.insert(ElemTypeFacts(static_cast<int>(t)).menu.group);
    return groups.size() + OfferedWithoutDucts().size();
  }
  // A database with the straight-duct table and a grille table whose rows
  // all have the flow kind given.
  std::string GrilleDatabase(const std::string& name, const char* flow) {
    std::string base = MakeDatabase(name);
    cattables::Install(base, 1, cattables::Path(Typical(), 1));
    std::ifstream in(cattables::Path(Typical(), 21), std::ios::binary);
    std::ofstream out(cattables::Path(base, 21), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // Blank lines and lines starting with a semicolon are copied unchanged, so only data rows
      // are filtered.
      if (line.empty() || line[0] == ';') {
        out << line << "\n";
        continue;
      }
      std::istringstream cols(line);
      std::string col;
      // The loop leaves the ninth tab-separated column in col. The index is tested before getline,
      // so a tenth column is not read over it.
      for (int i = 0; i < 9 && std::getline(cols, col, '\t'); ++i) {
      }
      if (col == flow) out << line << "\n";
    }
    return base;
  }
  unsigned type = 1;
};

TEST_F(Menu, OffersTheTypesWhoseTablesExist) {
  std::vector<unsigned> numbers;
  FormScript script({[&](hostdrv::FormAccess& f) {
    numbers = Numbers(Shown<TMenuDlg>());
    f.CancelForm();
  }});
  // Starting from a type other than 0 shows that cancelling writes 0 into the variable and does
  // not merely leave it alone.
  type = 5;
  ChooseElementType(&type);
  EXPECT_EQ(type, 0u);
  // Every type but the two taps (no straight duct yet), under its group.
  EXPECT_EQ(Types(numbers), OfferedWithoutDucts());
  // Types drops the group nodes, so the total is checked as well; a missing or surplus group would
  // show up only here.
  EXPECT_EQ(numbers.size(), NodesWithoutDucts());
  EXPECT_FALSE(Has(numbers, 18));
  EXPECT_FALSE(Has(numbers, 19));
  EXPECT_TRUE(Has(numbers, 21));
  EXPECT_EQ(numbers.front(), unsigned{kDuctRun});  // a group first
  EXPECT_EQ(numbers[1], 15u);
}

struct GrilleCase {
  const char* flow;
  int layerKind;
  bool offered;
};
// The grille, type 21, is offered when the flow kind in its table suits the kind of the system
// layer. Flow "0" suits kind 0 and not kind 1, while "1" and "2" both suit kind 1.
class MenuGrille : public Menu,
                   public ::testing::WithParamInterface<GrilleCase> {};

TEST_P(MenuGrille, IsOfferedOnlyForAMatchingFlowKind) {
  const GrilleCase& c = GetParam();
  std::string db = GrilleDatabase("Grilles", c.flow);
  CopyText(GlobalVent->ProjConfig().database, db.c_str());
  MakeFloor(1, "Floor", 0);
  MakeSystemLayer(2, c.layerKind, 1, 1, 0);
  std::vector<unsigned> numbers;
  FormScript script({[&](hostdrv::FormAccess& f) {
    numbers = Numbers(Shown<TMenuDlg>());
    f.CancelForm();
  }});
  ChooseElementType(&type);
  // The database holds tables for types 1 and 21 only. With the grille there are two types under
  // two groups, so 4 nodes; without it just type 1 and its group remain, so 2.
  EXPECT_EQ(Has(numbers, 21), c.offered);
  EXPECT_TRUE(Has(numbers, 1));
  // Groups without an offered type are gone.
  EXPECT_EQ(numbers.size(), c.offered ? 4u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuGrille,
                         ::testing::Values(GrilleCase{"0", 1, false},
                                           GrilleCase{"0", 0, true},
                                           GrilleCase{"1", 1, true},
                                           GrilleCase{"2", 1, true}));

TEST_F(Menu, EnterOnAGroupDoesNothingAndOnATypeConfirms) {
  // Neither Enter nor a double click on the group may close the menu, or the later lines would
  // have no form to act on. Only Enter on the type below it confirms.
  FormScript script(
      {Lines({"select pTreeViewMenu Вентилятор", "key pTreeViewMenu Enter",
              "expect pTreeViewMenu focused 1",  // still open
              "dblclick pTreeViewMenu Вентилятор",
              "select pTreeViewMenu Радиальный", "key pTreeViewMenu Enter"})});
  type = 1;
  ChooseElementType(&type);
  EXPECT_EQ(type, 15u);
}

TEST_F(Menu, EscapeAndAnEmptyTree) {
  // The database is made without installing a table into it, so no type can be offered and the
  // tree has no node to select. Enter and Space must cope with that and leave the dialog open.
  std::string empty = MakeDatabase("Empty");
  CopyText(GlobalVent->ProjConfig().database, empty.c_str());
  FormScript script({[&](hostdrv::FormAccess& f) {
    auto* menu = Shown<TMenuDlg>();
    EXPECT_EQ(menu->pTreeViewMenu->Items()->Count(), 0);
    EXPECT_EQ(Act(f, "key pTreeViewMenu Enter"), "");
    EXPECT_EQ(f.ModalResult(), 0);
    EXPECT_EQ(Act(f, "key pTreeViewMenu Space"), "");
    EXPECT_EQ(f.ModalResult(), 0);
    EXPECT_EQ(Act(f, "key pTreeViewMenu Esc"), "");
    EXPECT_EQ(f.ModalResult(), vcl::mrCancel);
  }});
  type = 6;
  ChooseElementType(&type);
  EXPECT_EQ(type, 0u);
}

TEST_F(Menu, OpensOnTheGivenTypeOrTheLastNode) {
  // A tap is not offered before a straight duct is drawn.
  for (unsigned given : {6u, 18u}) {
    unsigned seen = 0, last = 0;
    FormScript script({[&](hostdrv::FormAccess& f) {
      auto* menu = Shown<TMenuDlg>();
      seen = static_cast<unsigned>(
          reinterpret_cast<uintptr_t>(menu->pTreeViewMenu->Selected()->Data));
      // Type 18 is not in the tree, so the selection falls back to the last node. Enter then
      // confirms it, which also shows that the last node is a type and not a group.
      last = Numbers(menu).back();
      EXPECT_EQ(Act(f, "key pTreeViewMenu Enter"), "");
    }});
    type = given;
    ChooseElementType(&type);
    const unsigned selected = given == 6 ? 6 : last;
    EXPECT_EQ(seen, selected) << given;
    EXPECT_EQ(type, selected);
  }
}

TEST_F(Menu, KeepsItsPlacementAndMovesItBackOnTheScreen) {
  int left = 0, top = 0, height = 0;
  // The same step serves both openings and overwrites the three variables each time. It cancels
  // the menu, so the placement has to be stored on a cancel too.
  auto look = [&](hostdrv::FormAccess& f) {
    auto* menu = Shown<TMenuDlg>();
    left = menu->Left();
    top = menu->Top();
    height = menu->Height();
    f.CancelForm();
  };
  {
    FormScript script({look});
    ChooseElementType(&type);
  }
  EXPECT_EQ(height, 285) << "never placed: the default height";
  int32_t stored[5];
  GlobalVent->GetMenuWindow(stored);
  EXPECT_EQ(stored[0], 0);
  EXPECT_EQ(stored[1], left);
  EXPECT_EQ(stored[2], top);
  EXPECT_EQ(stored[3], height);
  // The position 5000, -3000 is off the screen while the height 320 is usable. The menu has to
  // come up at 20, 20 and keep the height, and the corrected position is what gets stored.
  GlobalVent->SetMenuWindow(0, 5000, -3000, 320, 600);
  {
    FormScript script({look});
    ChooseElementType(&type);
  }
  EXPECT_EQ(left, 20);
  EXPECT_EQ(top, 20);
  EXPECT_EQ(height, 320);
  GlobalVent->GetMenuWindow(stored);
  EXPECT_EQ(stored[1], 20);
  EXPECT_EQ(stored[4], 600);
}

TEST_F(Menu, PreviewShowsTheTypesPictureOrTheFallback) {
  // Opens the menu on a type, returns the file name of the last picture drawn on the preview, and
  // cancels. The name stays "none" when nothing was drawn.
  auto pictureShown = [&](unsigned start) {
    std::string name = "none";
    FormScript script({[&](hostdrv::FormAccess& f) {
      for (const auto& op : Shown<TMenuDlg>()->pImage->Canvas->Ops())
        if (op.kind == vcl::TCanvasOp::Picture)
          name = fs::path(op.pictureName).filename().string();
      f.CancelForm();
    }});
    type = start;
    ChooseElementType(&type);
    return name;
  };
  EXPECT_EQ(pictureShown(6), "Picture_6.jpg");
  fs::remove(root / "Libs" / "Brisora" / "Picture_6.jpg");
  EXPECT_EQ(pictureShown(6), "Picture_0.jpg");
  // The temporary stream is closed at the end of this statement, so the broken file is complete
  // before the menu opens. With the fallback unreadable as well, nothing is drawn and there is one
  // beep; the two earlier openings gave none.
  std::ofstream(root / "Libs" / "Brisora" / "Picture_0.jpg") << "not a jpeg";
  EXPECT_EQ(pictureShown(6), "none");
  EXPECT_EQ(CountJournal("beep", -1), 1);
}

TEST_F(Menu, ADatabaseChangeRebuildsTheTree) {
  std::string db = GrilleDatabase("Grilles", "2");
  ListAllBD->Add(Typical().c_str());
  ListAllBD->Add(db.c_str());
  size_t before = 0, after = 0;
  FormScript script({[&](hostdrv::FormAccess& f) {
    auto* menu = Shown<TMenuDlg>();
    before = Numbers(menu).size();
    EXPECT_EQ(Act(f, "select pComboBoxBD Grilles"), "");
    // The second database has tables for types 1 and 21 only, so the rebuilt tree has two groups
    // with one type each. The selection moves to the first group, where OK is disabled, so a type
    // has to be selected before Enter.
    after = Numbers(menu).size();
    EXPECT_EQ(Act(f, "expect pButtonOk enabled 0"), "");  // on the first group
    EXPECT_EQ(Act(f,
                  "select pTreeViewMenu Воздуховод прямоугольного "
                  "сечения/Прямой воздуховод"),
              "");
    EXPECT_EQ(Act(f, "key pTreeViewMenu Enter"), "");
  }});
  type = 6;
  ChooseElementType(&type);
  EXPECT_EQ(before, NodesWithoutDucts());
  EXPECT_EQ(after, 4u);
  EXPECT_EQ(type, 1u);
  // The database picked in the menu also becomes the project's database, so elements built
  // afterwards use it.
  EXPECT_EQ(FieldText(GlobalVent->ProjConfig().database), db);
}

}  // namespace

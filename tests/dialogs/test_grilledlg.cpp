// The grille dialog driven as a person would: the flow and count with their
// range checks and the OK rule, "Выбрать" with the nearest range when
// nothing fits, the designations and the grid, the tap option with its
// warning and the rotation its mounting set fixes, the chamber option, and
// what the dialog leaves in the record.
#include <cstring>
#include <string>

#include "constduct.h"
#include "dialogfixture.h"
#include "hostdriver.h"
#include "layerattr.h"
#include "reshetkad.h"

namespace {

class GrilleDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InstallSamples({kGrille, kPlenumChamber, kRectTap});
  }
  // The current layer in a system of that kind (1 supply, 0 exhaust).
  void SystemLayer(int kind) {
    ParamView row;
    row.kind = kind;
    row.number = 1;
    HostSetCurrentLayer(5);
    WriteLayerAttr(5, 1, row, 0);
  }
  void RegisterADuct() {
    CConstRect duct;
    duct.SetParams(RectRecord(500, 300, 1000));
    duct.CreateObject(0, 0, 0, 0);
    command->RescanAllConnections();
  }
  // One table line: designation, flow kind, set, placement, chamber and the
  // flow range of one grille.
  static std::string Row(const std::string& marka, const char* potok,
                         const char* set, const char* wp, double qmin,
                         double qmax, const char* cam = "0") {
    char b[128];
    std::snprintf(b, sizeof b, "\t0.05\t0.06\t0.06\t13\t%.2f\t%.2f", qmin,
                  qmax);
    const std::string t = "\t";
    return marka + "\t400\t200\t425\t225\t450\t250\t60\t" + potok + t + set +
           t + wp + t + cam + b + "\tpic.jpg\t1.5\t900";
  }
  bool Run(ElementParams* rec, std::vector<std::string> lines,
           ElementParams* chamber = nullptr, int mode = 1) {
    ElementParams none;
    FormScript script({Lines(std::move(lines))});
    bool ok = RunGrilleDialog(static_cast<int16_t>(mode), rec,
                              chamber ? chamber : &none);
    shown = script.shown;
    return ok;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& m : hostdrv::Journal())
      if (m.kind == "error") out.push_back(m.text);
    return out;
  }
  std::vector<std::string> shown;
};

TEST_F(GrilleDialog, NewGrilleOpensInTheMiddleOfTheFirstRange) {
  SystemLayer(1);
  Table(kGrille,
        {Row("R", "1", "2", "0", 200, 300), Row("S", "1", "2", "0", 600, 900)});
  ElementParams rec;
  ASSERT_TRUE(Run(
      &rec, {"expect pEditWork text 250", "expect pEditCount text 1",
             "expect pComboBoxObozn text R", "expect pComboBoxSet text Потолок",
             "expect pButtonOk enabled 1", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"ReshetkaDlg"});
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(hostdrv::ToUtf8(rec.mat.name), "R");
  double q = rec.end[2].A, total = rec.end[2].B, A = rec.end[0].A;
  EXPECT_EQ(q, 250);
  EXPECT_EQ(total, 250);
  EXPECT_EQ(A, 400);
  EXPECT_EQ(rec.variant, 21) << "supply, set 2, ceiling";
}

TEST_F(GrilleDialog, TypedFlowWaitsForTheSelectionAndNamesTheNearestRange) {
  SystemLayer(1);
  Table(kGrille,
        {Row("R", "1", "2", "0", 200, 300), Row("S", "2", "2", "0", 600, 900)});
  ElementParams rec;
  ASSERT_TRUE(Run(
      &rec,
      {"set pEditWork 1000", "expect pButtonOk enabled 0", "click pButtonCho",
       "expect pComboBoxObozn count 0", "expect pButtonOk enabled 0",
       "set pEditCount 4", "click pButtonCho", "expect pComboBoxObozn text R",
       "expect pGrid cell:7:1 200 - 300", "expect pButtonOk enabled 1",
       "set pEditCount 0", "expect pButtonCho enabled 0",
       "expect pButtonHar enabled 0", "expect pComboBoxObozn count 0",
       "set pEditCount 4", "click pButtonCho", "click pButtonOk"}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "Не найден воздухораспределитель заданного исполнения!\n"
            "Изменить условия выбора!\n"
            "Ближайший диапазон значений по расходу воздуха\n"
            "для одного воздухораспределителя 600-900 м3/ч");
  double q = rec.end[2].A;
  float n = rec.mat.thickness;
  EXPECT_EQ(q, 250);
  EXPECT_EQ(n, 4.0f);
  EXPECT_EQ(rec.variant, 21);
}

// The sample АРС 600х300 has taps for rectangular ducts only: checking the
// tap box names the round duct it cannot go on, and the box stays usable.
TEST_F(GrilleDialog, TapWarningNamesTheMissingDuctKind) {
  SystemLayer(1);
  RegisterADuct();
  ElementParams rec;
  ASSERT_TRUE(Run(
      &rec, {"expect pComboBoxSet text Стена", "set pEditWork 1000",
             "click pButtonCho", "select pComboBoxObozn АРС 600х300",
             "expect pCheckBoxCut enabled 1", "check pCheckBoxCut 1",
             "expect pCheckBoxCut enabled 1", "expect pCheckBoxNos checked 1",
             "expect pCheckBoxNos enabled 0", "expect pCheckBoxCam checked 0",
             "click pButtonOk"}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "Для данной решетки не найдена врезка с установкой\n на круглый "
            "прямой воздуховод!");
  EXPECT_EQ(rec.inDuct, 1);
  EXPECT_EQ(rec.binding, 1) << "a grille on a tap faces down the tap";
}

// A row whose mounting set is 1 fixes the rotation on a tap; the tap off
// gives the view boxes back.
TEST_F(GrilleDialog, MountingSetLocksTheRotationOnATap) {
  SystemLayer(1);
  RegisterADuct();
  ElementParams rec;
  ASSERT_TRUE(
      Run(&rec,
          {"set pEditWork 300", "click pButtonCho",
           "select pComboBoxObozn АРС-В 300х150",
           "expect pCheckBoxRotor checked 0", "check pCheckBoxCut 1",
           "expect pCheckBoxRotor checked 1", "expect pCheckBoxRotor enabled 0",
           "check pCheckBoxCut 0", "expect pCheckBoxRotor checked 0",
           "expect pCheckBoxRotor enabled 1", "expect pCheckBoxNos checked 0",
           "expect pCheckBoxNos enabled 1", "click pButtonOk"}));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(rec.inDuct, 0);
  EXPECT_EQ(rec.rotation, 0);
  EXPECT_EQ(rec.binding, 0);
}

// Without a straight duct in the drawing there is no tap to mount on.
TEST_F(GrilleDialog, NoTapOptionWithoutAStraightDuct) {
  SystemLayer(1);
  ElementParams rec;
  rec.inDuct = 1;
  ASSERT_TRUE(Run(&rec, {"expect pCheckBoxCut enabled 0",
                         "expect pCheckBoxCut checked 0", "click pButtonOk"}));
  EXPECT_EQ(rec.inDuct, 0);
}

// A ceiling РП lists its chamber; checking the chamber box offers the
// chamber's parameters, which open the chamber dialog in grille mode.
TEST_F(GrilleDialog, ChamberOptionOpensTheChamberDialog) {
  SystemLayer(1);
  RegisterADuct();
  ElementParams rec, chamber;
  FormScript script(
      {Lines({"select pComboBoxSet Потолок", "set pEditWork 500",
              "click pButtonCho", "select pComboBoxObozn РП 400х200",
              "expect pCheckBoxCam enabled 1", "expect pButtonCam enabled 0",
              "check pCheckBoxCam 1",
              "expect pComboBoxCam text КСП 400х200/300х150",
              "expect pButtonCam enabled 1", "expect pCheckBoxCut checked 0",
              "click pButtonCam", "click pButtonOk"}),
       Lines({"expect pComboBoxObozn text КСП 400х200/300х150",
              "click pButtonOk"})});
  ASSERT_TRUE(RunGrilleDialog(1, &rec, &chamber));
  EXPECT_EQ(script.shown,
            (std::vector<std::string>{"ReshetkaDlg", "CameraDlg"}));
  EXPECT_EQ(rec.mounting, 1);
  EXPECT_EQ(hostdrv::ToUtf8(rec.mat.text2), "КСП 400х200/300х150");
  EXPECT_EQ(hostdrv::ToUtf8(chamber.mat.name), "КСП 400х200/300х150");
  EXPECT_EQ(hostdrv::ToUtf8(chamber.mat.text2), "РП 400х200");
}

// An exhaust wall grille with no mounting set (РВ) keeps the set in its
// mode code and reads it back.
TEST_F(GrilleDialog, ExhaustWallGrilleWithoutAMountingSet) {
  SystemLayer(0);
  ElementParams rec;
  ASSERT_TRUE(
      Run(&rec, {"set pEditWork 500", "click pButtonCho",
                 "select pComboBoxSet Стена", "click pButtonCho",
                 "select pComboBoxObozn РВ 400х200", "click pButtonOk"}));
  EXPECT_EQ(hostdrv::ToUtf8(rec.mat.name), "РВ 400х200");
  EXPECT_EQ(rec.variant, 130);
  int16_t kind = 9, set = 9, placement = 9;
  UnpackGrilleModeCode(rec.variant, &kind, &set, &placement);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(set, -1);
  EXPECT_EQ(placement, 1);
}

}  // namespace

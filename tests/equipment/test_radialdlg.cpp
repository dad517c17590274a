// The radial fan dialog answered through the form-script driver: what it
// returns to the element, view-only mode on a stored selection, and a
// rotation that allows no casing position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elemtypes.h"
#include "fanfixture.h"
#include "hostdriver.h"
#include "ventradd2.h"

namespace {

class RadialDialog : public FanTest {
 protected:
  void SetUp() override {
    FanTest::SetUp();
    InstallSamples({15});
  }
  bool Run(ElementParams* rec, RadialFanData* fan,
           std::function<void(hostdrv::FormAccess&, TVentRadDlg2*)> step,
           int mode = 1) {
    return Answered(step, [&] { return RunRadialFanDialog(mode, rec, fan); });
  }
  // The first sample row with its Dir_Rot, right-rotation positions and
  // fan number replaced (Windows-1251, as the tables are).
  static std::string FirstRow(const char* dirAndPositions,
                              const char* number = "2.5") {
    const std::string row =
        std::string("ВРС-2,5\t1\t0\t1\t") + number +
        "\t12\t80\tАИР71A2\t0.75\t2850\t580\t1400\t470\t1460\t18\tВИ-1\t4\t" +
        dirAndPositions +
        "\t1\t1\t1\t0\t1\t1\t0\t250\t175\t175\t275\t525\t375\t300\t225\t325"
        "\t23000\tvrs25_2850.jpg";
    return FormText(row.c_str()).str();
  }
};

// OK hands the record and the fan data back: the duty, the casing angle in
// the thickness, the rotation in the material code, the rounded fan
// number, the row's dimensions; a new dialog starts from them.
TEST_F(RadialDialog, OkReturnsTheSelectionAndRemembersIt) {
  ElementParams rec;
  RadialFanData fan;
  ASSERT_TRUE(Run(&rec, &fan, [&](hostdrv::FormAccess& f, TVentRadDlg2*) {
    Do(f, {"expect pEditWork text 990", "select pComboBoxAng 90",
           "set pEditWork 1000", "set pEditPres 900", "click pButtonOk"});
  }));
  const double L3 = rec.L3, B3 = rec.end[2].B, A3 = rec.end[2].A;
  const double thickness = rec.mat.thickness, code = rec.mat.code;
  EXPECT_EQ(L3, 1000);
  EXPECT_EQ(B3, 900);
  EXPECT_EQ(A3, 375);
  EXPECT_EQ(thickness, 90);
  EXPECT_EQ(code, 0);
  const int16_t variant = rec.variant;
  EXPECT_EQ(variant, 250);
  const float price = rec.p, d = fan.dims.d, h = fan.dims.h;
  EXPECT_EQ(price, 23000.0f);
  EXPECT_EQ(d, 250.0f);
  EXPECT_EQ(h, 275.0f);
  EXPECT_EQ(std::string(fan.motor), FormText("АИР71A2").str());
  ElementParams fresh;
  RadialFanData none;
  Run(&fresh, &none, [&](hostdrv::FormAccess& f, TVentRadDlg2*) {
    Do(f, {"expect pEditWork text 1000", "expect pEditPres text 900",
           "expect pComboBoxAng text 90", "click pButtonCancel"});
  });
}

// A stored fan shown view-only: its selection, nothing to change, the
// characteristics still at hand.
TEST_F(RadialDialog, StoredSelectionViewOnly) {
  ElementParams rec;
  RadialFanData fan;
  ASSERT_TRUE(Run(&rec, &fan, [&](hostdrv::FormAccess& f, TVentRadDlg2*) {
    Do(f, {"select pComboBoxAng 135", "click pButtonOk"});
  }));
  CVentRad placed;
  placed.Params() = rec;
  placed.Fan() = fan;
  placed.ComputeGeometry();
  HostRef o = placed.CommitAtRecordPoint();
  CVentRad reader;
  ElementParams stored;
  ASSERT_NE(ReadElementFromObject(&stored, &reader, o, true, false), nullptr);
  FormScript script({[&](hostdrv::FormAccess& f) {
    Do(f, {"expect pComboBoxMarka text ВРС-2,5", "expect pComboBoxAng text 135",
           "expect pButtonOk enabled 0", "expect pEditWork enabled 0",
           "expect pButtonHar enabled 1", "click pButtonCancel"});
  }});
  CVentRad viewer;
  EXPECT_FALSE(viewer.LoadEquipmentParams(&stored));
}

// A rotation that allows no casing position leaves nothing to place: OK
// stays disabled.
TEST_F(RadialDialog, NoCasingPositionKeepsOkDisabled) {
  Table(15, {FirstRow("1\t0\t0\t0\t0\t0\t0\t0")});
  ElementParams rec;
  RadialFanData fan;
  EXPECT_FALSE(Run(&rec, &fan, [&](hostdrv::FormAccess& f, TVentRadDlg2*) {
    Do(f, {"expect pComboBoxMarka text ВРС-2,5", "expect pComboBoxAng count 0",
           "expect pButtonOk enabled 0", "click pButtonCancel"});
  }));
  // Offered left only: the rotation box shows it, its positions follow.
  Table(15, {FirstRow("0\t0\t0\t0\t0\t0\t0\t0")});
  Run(&rec, &fan, [&](hostdrv::FormAccess& f, TVentRadDlg2*) {
    Do(f, {"expect pComboBoxDir_Rot text левое", "expect pComboBoxAng count 5",
           "expect pButtonOk enabled 1", "click pButtonCancel"});
  });
}

// The fan number's code is rounded as it is read back: No 3.55 is 355,
// which the inserts of that number carry.
TEST_F(RadialDialog, FanNumberCodeIsRounded) {
  Table(15, {FirstRow("1\t1\t1\t1\t1\t1\t1\t0", "3.55")});
  ElementParams rec;
  RadialFanData fan;
  ASSERT_TRUE(Run(&rec, &fan, [&](hostdrv::FormAccess& f, TVentRadDlg2*) {
    Do(f, {"click pButtonOk"});
  }));
  const int16_t variant = rec.variant;
  EXPECT_EQ(variant, 355);
}

// Without a row of the design and purpose the message offers no ranges.
TEST_F(RadialDialog, NoRowOfTheDesignGivesTheShortMessage) {
  ElementParams rec;
  RadialFanData fan;
  Run(&rec, &fan, [&](hostdrv::FormAccess& f, TVentRadDlg2* dlg) {
    dlg->pComboBoxIspKonstr->Items()->Clear();
    Do(f, {"set pEditWork 100000", "set pEditPres 5000", "click pButtonCalc",
           "click pButtonCancel"});
  });
  EXPECT_EQ(LastMessage("error"),
            " Не найдены вентиляторы с заданными параметрами!\n Изменить "
            "условия выбора!\n");
}

// Without a table every box stays empty and OK disabled.
TEST_F(RadialDialog, NoTable) {
  Install("", 15);
  ElementParams rec;
  RadialFanData fan;
  EXPECT_FALSE(Run(&rec, &fan, [&](hostdrv::FormAccess& f, TVentRadDlg2*) {
    Do(f, {"expect pComboBoxMarka count 0", "expect pComboBoxIspNazn count 0",
           "expect pButtonOk enabled 0", "click pButtonCancel"});
  }));
}

}  // namespace

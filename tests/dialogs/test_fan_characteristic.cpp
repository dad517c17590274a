// The fan characteristic window with its motor list, as the fan dialogs
// open it: the motors of the rows whose characteristic is usable, the
// working point handed in and back, and the motor's data through the
// sibling library Dvigra.rtw.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "chartfixture.h"
#include "formaero2.h"
#include "picturecache.h"

namespace {

class FanTest : public ChartTest {
 protected:
  static CRecordVentRad Radial(const char* motor, float power,
                               const char* picture) {
    CRecordVentRad row;
    std::string text = FormText(motor).str();
    std::strncpy(row.MK_Motor, text.c_str(), sizeof row.MK_Motor - 1);
    row.P = power;
    std::strncpy(row.JPG, picture, sizeof row.JPG - 1);
    return row;
  }
  static CDtaComVent Common(const char* motor, float power,
                            const char* picture) {
    CDtaComVent row;
    std::string text = FormText(motor).str();
    std::strncpy(row.MK_Motor, text.c_str(), sizeof row.MK_Motor - 1);
    row.P = power;
    std::strncpy(row.JPG, picture, sizeof row.JPG - 1);
    return row;
  }
  bool RunRadial(float* flow, float* pressure, vcl::AnsiString* motor,
                 std::vector<CRecordVentRad> rows) {
    return RunRadialFanCharacteristic(15, 0, flow, pressure, FormText("П1"),
                                      FormText("ВР 80-75 №4"), motor,
                                      std::move(rows));
  }
  static void PushFile(const std::string& path) {
    hostdrv::ScriptItem item;
    item.kind = hostdrv::ScriptItem::File;
    item.text = path;
    hostdrv::PushInput(item);
  }
  // Dvigra.rtw with its motor table in the libraries folder.
  void InstallDvigra() {
    // The libraries folder holds Brisora\ and Dvigra\.
    fs::path dir = fs::path(Libs()).parent_path() / "Dvigra";
    fs::create_directories(dir);
    fs::path module = DVIGRA_PATH;
    fs::copy_file(module, dir / "Dvigra.rtw");
    fs::copy_file(module.parent_path() / "Dvigra.tbl", dir / "Dvigra.tbl");
  }
};

// Two rows share a picture: both motors are listed and either loads the
// same chart.  Captions, power text and the working-point state.
TEST_F(FanTest, MotorListAndCaption) {
  FormScript script({[&](hostdrv::FormAccess& f) {
    auto* w = Active<TFormPaint1>();
    ASSERT_NE(w, nullptr);
    for (const char* line :
         {"expect pComboBoxMotor count 2", "expect pComboBoxMotor text АИР80A4",
          "expect pEditNMotor text N=1.10 кВт", "expect pEditWork text 1000",
          "expect pEditPres text 100", "expect pEditWork enabled 0",
          "expect pButtonInfoMotor enabled 1", "expect pEditZX1 visible 0",
          "select pComboBoxMotor АИР71A2",
          "expect pEditNMotor text N=0.75 кВт"})
      EXPECT_EQ(Act(f, line), "") << line;
    EXPECT_EQ(w->Caption().str(),
              FormText("Вентилятор радиальный ВР 80-75 №4").str());
    EXPECT_EQ(w->State, TFormPaint::kStateSystemCurve);
    EXPECT_TRUE(w->Calibrated);
    EXPECT_EQ(w->PicturePath, Jpg("charta"));
    EXPECT_EQ(w->HelpTopic(), 2043);
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor = FormText("АИР80A4");
  // OK without a click: flow and pressure as handed in; the motor changed.
  EXPECT_TRUE(RunRadial(&flow, &pressure, &motor,
                        {Radial("АИР80A4", 1.1f, "charta.jpg"),
                         Radial("АИР71A2", 0.75f, "charta.jpg")}));
  EXPECT_EQ(motor.str(), FormText("АИР71A2").str());
  EXPECT_EQ(flow, 1000);
  EXPECT_EQ(pressure, 100);
}

// The window shows its picture again for every motor chosen: a file is
// decoded once while the library is loaded, and again once rewritten.
TEST_F(FanTest, PictureDecodedOncePerFile) {
  auto open = [&] {
    FormScript script({Lines(
        {"select pComboBoxMotor АИР71A2", "select pComboBoxMotor АИР80A4",
         "expect pComboBoxMotor count 2", "click pButtonCancel"})});
    float flow = 1000, pressure = 100;
    vcl::AnsiString motor;
    RunRadial(&flow, &pressure, &motor,
              {Radial("АИР80A4", 1.1f, "charta.jpg"),
               Radial("АИР71A2", 0.75f, "charta.jpg")});
    EXPECT_EQ(script.shown.size(), 1u);
  };
  int before = PictureDecodeCount();
  open();
  open();
  EXPECT_EQ(PictureDecodeCount() - before, 1);
  auto written = fs::last_write_time(Jpg("charta"));
  MakeChart("charta", kChartALine);
  fs::last_write_time(Jpg("charta"), written + std::chrono::seconds(2));
  open();
  EXPECT_EQ(PictureDecodeCount() - before, 2) << "the file was rewritten";
}

TEST_F(FanTest, ReturnRules) {
  // OK without a click and the same motor: nothing changed.
  FormScript keep({Lines({"click pButtonOk"})});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor = FormText("АИР80A4");
  EXPECT_FALSE(RunRadial(&flow, &pressure, &motor,
                         {Radial("АИР80A4", 1.1f, "charta.jpg")}));
  // A motor that is not listed: the first is chosen and that is a change.
  motor = FormText("АИР999");
  FormScript other(
      {Lines({"expect pComboBoxMotor text АИР80A4", "click pButtonOk"})});
  EXPECT_TRUE(RunRadial(&flow, &pressure, &motor,
                        {Radial("АИР80A4", 1.1f, "charta.jpg")}));
  EXPECT_EQ(motor.str(), FormText("АИР80A4").str());
  // Without a working point the window picks freely (state 6).
  FormScript free({[&](hostdrv::FormAccess& f) {
    EXPECT_EQ(Active<TFormPaint1>()->State, TFormPaint::kStateFree);
    EXPECT_EQ(Act(f, "mousedown pImage 200 49"), "");
    EXPECT_EQ(Act(f, "click pButtonOk"), "");
  }});
  flow = 0;
  pressure = 0;
  EXPECT_TRUE(RunFanCharacteristic(25, 2064, 0, &flow, &pressure, "", "",
                                   &motor,
                                   {Common("АИР80A4", 1.1f, "charta.jpg")}));
  EXPECT_NEAR(flow, 1000, 20);
  EXPECT_NEAR(pressure, 100, 5);
  // Cancel: false and the values untouched.
  FormScript cancel({Lines({"mousedown pImage 10 10", "click pButtonCancel"})});
  flow = 700;
  EXPECT_FALSE(RunFanCharacteristic(25, 2064, 0, &flow, &pressure, "", "",
                                    &motor,
                                    {Common("АИР80A4", 1.1f, "charta.jpg")}));
  EXPECT_EQ(flow, 700);
}

// A row whose characteristic cannot be used is not offered; none at all
// gives text 3010.
TEST_F(FanTest, UnusableMotorsAreSkipped) {
  MakeChart("damaged", "100 10 xyz\n");
  MakeChart(
      "flat",
      "100  10  1000  100  0  0  0  0  50  200  50  200  0  0  0  0  0\n");
  MakeChart("bare", "");
  FormScript script(
      {Lines({"expect pComboBoxMotor count 1",
              "expect pComboBoxMotor text АИР71A2", "click pButtonCancel"})});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor;
  RunRadial(&flow, &pressure, &motor,
            {Radial("АИР80A4", 1.1f, "damaged.jpg"),
             Radial("АИР90L4", 2.2f, "flat.jpg"),
             Radial("АИР100S4", 3.0f, "bare.jpg"),
             Radial("АИР71A2", 0.75f, "charta.jpg")});
  EXPECT_EQ(script.shown.size(), 1u);
  hostdrv::ClearJournal();
  FormScript none({});
  EXPECT_FALSE(RunRadial(&flow, &pressure, &motor,
                         {Radial("АИР80A4", 1.1f, "damaged.jpg")}));
  EXPECT_EQ(Shown("error", 3010), 1);
  EXPECT_TRUE(none.shown.empty());
}

// One row without a motor: the list and "Сведения" are off.
TEST_F(FanTest, OneBlankItemDisablesTheList) {
  FormScript script(
      {Lines({"expect pComboBoxMotor enabled 0",
              "expect pButtonInfoMotor enabled 0", "click pButtonOk"})});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor;
  EXPECT_TRUE(RunFanCharacteristic(23, 2060, 0, &flow, &pressure, "", "",
                                   &motor, {Common("", 0, "charta.jpg")}));
}

// "Сведения": the motor library in the libraries folder gets the block of
// six texts; F1 is help.
TEST_F(FanTest, MotorDataThroughDvigra) {
  InstallDvigra();
  CopyText(GlobalVent->ProjConfig().object, FormText("Жилой дом").c_str());
  FormScript script({Lines({"click pButtonInfoMotor", "key pComboBoxMotor F1",
                            "click pButtonCancel"})});
  float flow = 1000, pressure = 100;
  vcl::AnsiString motor = FormText("АИР71A2");
  RunRadial(&flow, &pressure, &motor, {Radial("АИР71A2", 0.75f, "charta.jpg")});
  int info = 0, help = 0;
  for (const auto& e : hostdrv::Journal()) {
    if (e.kind == "info" && e.text.find("АИР71A2") != std::string::npos &&
        e.text.find("Жилой дом") != std::string::npos &&
        e.text.find("П1") != std::string::npos)
      ++info;
    if (e.kind == "help") ++help;
  }
  EXPECT_EQ(info, 1);
  EXPECT_EQ(help, 1);
}

// No library in the libraries folder: text 1806 and a file pick; a file
// that is no library gives 501; cancelling the pick shows nothing more.
TEST_F(FanTest, MotorLibraryPickedByHand) {
  struct Case {
    std::string file;
    int info, errors501;
  } cases[] = {{DVIGRA_PATH, 1, 0}, {"", 0, 0}, {"/nonexistent/x.rtw", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    hostdrv::ClearJournal();
    FormScript script({[&](hostdrv::FormAccess& f) {
      PushFile(c.file);
      EXPECT_EQ(Act(f, "click pButtonInfoMotor"), "");
      EXPECT_EQ(Act(f, "click pButtonCancel"), "");
    }});
    float flow = 1000, pressure = 100;
    vcl::AnsiString motor = FormText("АИР71A2");
    RunRadial(&flow, &pressure, &motor,
              {Radial("АИР71A2", 0.75f, "charta.jpg")});
    EXPECT_EQ(Shown("error", 1806), 1);
    int info = 0;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == "info") ++info;
    EXPECT_EQ(info, c.info);
    EXPECT_EQ(Shown("error", 501), c.errors501);
  }
}

}  // namespace

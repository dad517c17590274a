// The ceiling diffuser's dialog driven as a person would: the face shapes
// its table offers and the rotate box they allow, the first row taken when
// nothing is chosen yet, a diffuser of the older block form opened on its
// row again (or refused when its flow kind has none), and the chamber
// option, whose chamber comes back to the caller.
#include <cstring>
#include <string>

#include "dialogfixture.h"
#include "elemdata.h"
#include "hostdriver.h"
#include "layerattr.h"
#include "plaphcird2.h"
#include "textbuf.h"

namespace {

class DiffuserDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InstallSamples({kCeilingDiffuser, kPlenumChamber});
  }
  void SystemLayer(int kind) {
    ParamView row;
    row.kind = kind;
    row.number = 1;
    HostSetCurrentLayer(5);
    WriteLayerAttr(5, 1, row, 0);
  }
  // One table line: designation, connection d, face h2 x s2, flow kind and
  // the flow range of one diffuser.
  static std::string Row(const std::string& mk, double d, double h2, double s2,
                         const char* tip, double qmin, double qmax) {
    char b[160];
    std::snprintf(b, sizeof b,
                  "\t%g\t%g\t%g\t90\t%s\t0\t0\t0.02\t0.025\t0.025\t13\t%g\t%g"
                  "\tpic.jpg\t0.8\t900",
                  d, h2, s2, tip, qmin, qmax);
    return mk + b;
  }
  bool Run(ElementParams* rec, std::vector<std::string> lines, uint8_t form = 1,
           ElementParams* chamber = nullptr) {
    ElementParams none;
    FormScript script({Lines(std::move(lines))});
    const bool ok = RunPlaphCirDialog(1, rec, chamber ? chamber : &none, form);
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

TEST_F(DiffuserDialog, AllRoundTableOffersOnlyTheRoundShape) {
  SystemLayer(1);
  Table(kCeilingDiffuser, {Row("R1", 160, 250, 0, "1", 100, 300),
                           Row("R2", 200, 300, 0, "2", 160, 480)});
  ElementParams rec;
  ASSERT_TRUE(Run(
      &rec,
      {"expect pBtn_0 enabled 1", "expect pBtn_0 down 1",
       "expect pBtn_1 enabled 0", "expect pBtn_2 enabled 0",
       "expect pCheckBoxRotor enabled 0", "expect pCheckBoxCut enabled 0",
       "expect pRadioButtonPoint1 enabled 1", "expect pComboBoxObozn text R1",
       "expect pEditWork text 200", "expect pGrid cell:0:1 160",
       "expect pGrid cell:1:1 250", "click pButtonOk"}));
  EXPECT_EQ(shown, std::vector<std::string>{"PlaphCirDlg2"});
  EXPECT_TRUE(Errors().empty());
  double d = rec.end[0].A, b = rec.end[0].B, D = rec.end[1].A;
  EXPECT_EQ(d, 160);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(D, 250);
  EXPECT_EQ(rec.variant, 21) << "supply, set 2, ceiling";
}

// Square and rectangular rows enable their buttons; only the rectangular
// face may be turned.
TEST_F(DiffuserDialog, ShapeButtonsChooseTheRowsAndTheRotateBox) {
  SystemLayer(1);
  Table(kCeilingDiffuser, {Row("R", 200, 300, 0, "2", 160, 480),
                           Row("K", 160, 300, 300, "2", 120, 360),
                           Row("Q", 160, 600, 150, "2", 90, 280)});
  ElementParams rec;
  ASSERT_TRUE(Run(
      &rec, {"expect pBtn_0 enabled 1", "expect pBtn_1 enabled 1",
             "expect pBtn_2 enabled 1", "set pEditWork 200", "click pButtonCho",
             "click pBtn_2", "expect pComboBoxObozn text Q",
             "expect pCheckBoxRotor enabled 1",
             "expect pGrid cell:2:0 Меньшая сторона В, мм",
             "expect pGrid cell:2:1 150", "click pBtn_1",
             "expect pComboBoxObozn text K", "expect pCheckBoxRotor enabled 0",
             "expect pCheckBoxRotor checked 0", "click pButtonOk"}));
  EXPECT_EQ(hostdrv::ToUtf8(rec.mat.name), "K");
  EXPECT_EQ(rec.rotation, 0);
  double A2 = rec.end[1].A, B2 = rec.end[1].B;
  EXPECT_EQ(A2, 300);
  EXPECT_EQ(B2, 300);
}

// The older form kept only the designation and the flow of one diffuser:
// editing such a diffuser finds its row by the designation and opens with
// one diffuser of that flow, the regulator half open.
TEST_F(DiffuserDialog, OlderDiffuserOpensOnItsRow) {
  SystemLayer(1);
  ElementParams rec;
  CopyText(rec.mat.name, hostdrv::To1251("ДПУ 200").c_str());
  rec.bindPoint = 1;
  rec.end[0].A = 200;
  rec.end[1].A = 300;
  rec.L = 90;
  PackGrilleModeCode(&rec, 1, 2, 0);
  CPlaphCir placed;
  HostRef m = placed.PlaceWithParams(rec);
  DiffuserData b;
  HostReadMacroData(m, &b, sizeof b);
  b.head.thickness = 250.0f;  // the older form's flow of one diffuser
  HostWriteMacroDataEx(m, &b, sizeof(DiffuserOldData), kLibraryPath, "",
                       kCeilingDiffuser, 4);
  CPlaphCir d;
  ASSERT_TRUE(d.LoadFromObject(m));
  ASSERT_EQ(d.StorageForm(), 0);
  hostdrv::SetEditedMacro(m);
  FormScript script(
      {Lines({"expect pComboBoxObozn text ДПУ 200", "expect pEditWork text 250",
              "expect pEditCount text 1", "expect pButtonOk enabled 1",
              "click pButtonOk"})});
  const bool ok = d.RunParamsDialog(1);
  hostdrv::SetEditedMacro(0);
  ASSERT_TRUE(ok);
  EXPECT_EQ(script.shown, std::vector<std::string>{"PlaphCirDlg2"});
  EXPECT_TRUE(Errors().empty());
  const ElementParams& r = d.Params();
  EXPECT_EQ(hostdrv::ToUtf8(r.mat.name), "ДПУ 200");
  double q = r.end[2].A, total = r.end[2].B;
  float n = r.mat.thickness;
  EXPECT_EQ(q, 250);
  EXPECT_EQ(total, 250);
  EXPECT_EQ(n, 1.0f);
  EXPECT_EQ(r.end[2].dirCode, 50) << "regulator half open";
}

TEST_F(DiffuserDialog, OlderDiffuserWithoutRowsOfItsKindIsNotOpened) {
  SystemLayer(0);
  Table(kCeilingDiffuser, {Row("S", 200, 300, 0, "1", 160, 480)});
  ElementParams rec;
  std::strcpy(rec.mat.name, "S");
  rec.end[2].A = 250;
  const ElementParams before = rec;
  EXPECT_FALSE(Run(&rec, {"click pButtonOk"}, 0));
  EXPECT_TRUE(shown.empty());
  bool said = false;
  for (const auto& m : hostdrv::Journal()) said |= m.id == 3055;
  EXPECT_TRUE(said);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

// The chamber chosen in the diffuser's dialog comes back in the chamber
// record the caller passed.
TEST_F(DiffuserDialog, ChamberOptionGivesTheChamberRecordBack) {
  SystemLayer(1);
  ElementParams rec, chamber;
  FormScript script(
      {Lines({"set pEditWork 300", "click pButtonCho",
              "select pComboBoxObozn ДПУ 200", "check pCheckBoxCam 1",
              "expect pComboBoxCam text КСД 200/250х100", "click pButtonCam",
              "click pButtonOk"}),
       Lines(
           {"expect pComboBoxObozn text КСД 200/250х100", "click pButtonOk"})});
  ASSERT_TRUE(RunPlaphCirDialog(1, &rec, &chamber, 1));
  EXPECT_EQ(script.shown,
            (std::vector<std::string>{"PlaphCirDlg2", "CameraDlg"}));
  EXPECT_EQ(rec.mounting, 1);
  EXPECT_EQ(hostdrv::ToUtf8(rec.mat.text2), "КСД 200/250х100");
  EXPECT_EQ(hostdrv::ToUtf8(chamber.mat.name), "КСД 200/250х100");
  EXPECT_EQ(hostdrv::ToUtf8(chamber.mat.text2), "ДПУ 200");
}

}  // namespace

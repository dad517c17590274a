// The fire dampers' records: catalogue rows as records, the record's place
// in the element's values, the stored block's values and the names of the
// dialogs' options.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dialogdriver.h"
#include "drawingfixture.h"
#include "elemtypes.h"
#include "hostdriver.h"
#include "stopfire.h"
#include "stopfired.h"

namespace {

class FireDamper : public DrawingTest {
 protected:
  void SetUp() override {
    databaseName = "Typical";
    DrawingTest::SetUp();
    InstallSamples({27, 28});
  }
  template <class Row>
  static CRecordSFX Sample(int type, const char* mark) {
    const std::string want = hostdrv::To1251(mark);
    for (const Row& r : ReadCatalogue<Row>(type))
      if (FieldText(r.MK_STOP) == want) return FireDamperRecordOf(r);
    ADD_FAILURE() << "no sample row " << mark;
    return CRecordSFX();
  }
};

TEST_F(FireDamper, RowsBecomeRecords) {
  const CRecordSFX rect = Sample<CStopFireRectRow>(27, "КОП-60 500х400-Т");
  const float s1 = rect.size1, s2 = rect.size2, A = rect.A, L = rect.L,
              L1 = rect.L1, price = rect.price, low = rect.Min_Work,
              mat = rect.Mat;
  EXPECT_EQ(s1, 500.0f);
  EXPECT_EQ(s2, 400.0f);
  EXPECT_EQ(A, 500.0f);
  EXPECT_EQ(L, 300.0f);
  EXPECT_EQ(L1, 150.0f);
  EXPECT_EQ(price, 8000.0f);
  EXPECT_EQ(low, 720.0f);
  EXPECT_EQ(mat, 2.0f);
  EXPECT_EQ(FieldText(rect.JPG), "kop_500x400.jpg");
  EXPECT_EQ(hostdrv::ToUtf8(FieldText(rect.MK_Motor)), "Термозамок 72 °С");
  // Round: the diameter is the section, the housing sizes are kept.
  const CRecordSFX round = Sample<CStopFireCirRow>(28, "КОК-60 100-Т");
  const float d = round.size1, d2 = round.size2, hA = round.A, rL = round.L;
  EXPECT_EQ(d, 100.0f);
  EXPECT_EQ(d2, 0.0f);
  EXPECT_EQ(hA, 160.0f);
  EXPECT_EQ(rL, 300.0f);
  EXPECT_EQ(FieldText(round.JPG), "kok_100.jpg");
}

// A new record has no purpose; texts of a row without terminators stay
// inside their fields.
TEST_F(FireDamper, NewRecordAndUnterminatedTexts) {
  const CRecordSFX fresh;
  const float purpose = fresh.nIsp;
  EXPECT_EQ(purpose, -1.0f);
  CStopFireRectRow row;
  std::memset(static_cast<void*>(&row), 'x', sizeof row);
  row.A = row.B = 100;
  const CRecordSFX r = FireDamperRecordOf(row);
  EXPECT_EQ(FieldText(r.MK_STOP).size(), sizeof r.MK_STOP - 1);
  EXPECT_EQ(FieldText(r.MK_Motor).size(), sizeof r.MK_Motor - 1);
  EXPECT_EQ(FieldText(r.JPG).size(), sizeof r.JPG - 1);
}

// The rotation swaps the section of a rectangular damper and the housing
// of both kinds.
TEST_F(FireDamper, RecordIntoTheValuesTurned) {
  const CRecordSFX rect = Sample<CStopFireRectRow>(27, "КОП-60 500х400-Т");
  ElementParams p;
  p.rotation = 1;
  SetFireDamperParams(&p, &rect);
  const double A1 = p.end[0].A, B1 = p.end[0].B, A2 = p.end[1].A;
  const double A3 = p.end[2].A, B3 = p.end[2].B, L = p.L, R = p.R;
  EXPECT_EQ(A1, 400);
  EXPECT_EQ(B1, 500);
  EXPECT_EQ(A2, 400);
  EXPECT_EQ(A3, 400);
  EXPECT_EQ(B3, 500);
  EXPECT_EQ(L, 300);
  EXPECT_EQ(R, 150);
  const float set = p.mat.thickness, price = p.p, depth = p.catThickness;
  EXPECT_EQ(set, 1.0f);
  EXPECT_EQ(price, 8000.0f);
  EXPECT_EQ(depth, 150.0f);
  const int32_t code = p.mat.code;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FieldText(p.mat.name), FieldText(rect.MK_STOP));
  CRecordSFX round = Sample<CStopFireCirRow>(28, "КОК-60 100-Т");
  round.B = 170;
  ElementParams q;
  q.rotation = 1;
  SetFireDamperParams(&q, &round);
  const double d = q.end[0].A, b = q.end[0].B, hA = q.end[2].A, hB = q.end[2].B;
  EXPECT_EQ(d, 100);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(hA, 170);
  EXPECT_EQ(hB, 160);
}

// The block keeps the loss bit for bit, the flow and the fire limit as
// the nearest integers (halves away from zero: "none" stays -1) and the
// position value from its 16 bits.
TEST(FireDamperBlock, ValuesRoundTrip) {
  ElementParams p;
  p.L3 = -1;
  p.catDensity = 1234.6f;
  p.mat.density = 17.123456f;
  p.end[2].dirCode = -3;
  FireDamperUserData b;
  PackFireDamperValues(p, &b);
  const int32_t limit = b.fireLimit, flow = b.flow, position = b.position;
  EXPECT_EQ(limit, -1);
  EXPECT_EQ(flow, 1235);
  EXPECT_EQ(position, -3);
  ElementParams back;
  UnpackFireDamperValues(b, &back);
  const double L3 = back.L3;
  const float q = back.catDensity, loss = back.mat.density;
  const int16_t pos = back.end[2].dirCode;
  EXPECT_EQ(L3, -1);
  EXPECT_EQ(q, 1235.0f);
  EXPECT_EQ(loss, 17.123456f);
  EXPECT_EQ(pos, -3);
  struct Case {
    double v;
    int32_t rounded;
  } cases[] = {{2.5, 3},   {-2.5, -3}, {0.49, 0},
               {-0.49, 0}, {NAN, 0},   {1e300, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.v), c.rounded) << c.v;
  EXPECT_EQ(sizeof(FireDamperUserData), 595u);
}

TEST_F(FireDamper, OptionNames) {
  auto u8 = [](const std::string& s) { return hostdrv::ToUtf8(s); };
  EXPECT_EQ(u8(GetDriveName(0)), "Тепловой предохранитель");
  EXPECT_EQ(u8(GetDriveName(4)), "Пневматический привод");
  EXPECT_EQ(GetDriveName(5), "");
  EXPECT_EQ(GetDriveIndex(GetDriveName(2)), 2);
  EXPECT_EQ(GetDriveIndex("x"), -1);
  EXPECT_EQ(u8(GetInstallationName(1)), "Горизонтальная");
  EXPECT_EQ(GetInstallationName(-1), "");
  const char* texts[] = {"0.25", "0.5", "1", "2"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetFireLimitIndex(texts[i]), i);
    EXPECT_STREQ(FireLimitText(i), texts[i]);
  }
  EXPECT_EQ(GetFireLimitIndex("-1"), -1);
  EXPECT_EQ(GetFireLimitIndex("0.250"), -1);
  EXPECT_STREQ(FireLimitText(-1), "");
  const CRecordSFX r = Sample<CStopFireRectRow>(27, "КОП-60 500х400-Т");
  EXPECT_TRUE(OffersFireLimit(r, 0));
  EXPECT_FALSE(OffersFireLimit(r, 3));
}

// Which neighbour ends a damper joins, by its installation, in a plan and
// in a vertical section; and the duct axes it takes in a section.
TEST(FireDamperInstallation, EndAndAngleTests) {
  struct Case {
    int installation, dirCode;
    double angle;
    bool section, fits;
  } cases[] = {
      // plan: horizontal refuses vertical ends, vertical takes only them
      {1, 0, 37, false, true},
      {1, 1, 0, false, false},
      {1, -1, 0, false, false},
      {2, 1, 0, false, true},
      {2, -1, 0, false, true},
      {2, 0, 0, false, false},
      {0, 1, 0, false, true},
      {0, 2, 0, false, false},
      // section: the angle of the end decides
      {2, 0, 90, true, true},
      {2, 0, 269.95, true, true},
      {2, 0, 180, true, false},
      {1, 1, 45, true, true},
      {1, 0, 180.05, true, true},
      {1, 0, 90, true, false},
      {1, 0, -360, true, true},
      {0, 0, 45, true, true},
      {1, 2, 0, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FireDamperEndFits(c.installation, c.dirCode, c.angle, c.section),
              c.fits)
        << c.installation << " " << c.dirCode << " " << c.angle << " "
        << c.section;
  for (double a : {0.0, 90.0, 180.0, 270.0, 359.95, -90.0, 450.05})
    EXPECT_TRUE(FireDamperAngleFits(0, a)) << a;
  for (double a : {45.0, 0.2, 89.8, static_cast<double>(NAN)})
    EXPECT_FALSE(FireDamperAngleFits(0, a)) << a;
  EXPECT_FALSE(FireDamperAngleFits(1, 90));
  EXPECT_FALSE(FireDamperAngleFits(2, 0));
  EXPECT_TRUE(FireDamperAngleFits(7, 33));
}

// A damper stored in a drawing and read back: the record byte for byte,
// the values rounded, the element's values rebuilt from the record.
TEST_F(FireDamper, ElementBlockRoundTrip) {
  CStopFire d;
  d.Record() = Sample<CStopFireRectRow>(27, "КОП-60 500х400-Т");
  ElementParams& p = d.Params();
  p.x = 1000;
  p.y = 2000;
  p.z = 3000;
  p.bindPoint = 1;
  SetFireDamperParams(&p, &d.Record());
  p.L3 = -1;
  p.catDensity = 1234.6f;
  p.mat.density = 17.123456f;
  p.end[2].dirCode = -3;
  HostRef o = d.CommitAtRecordPoint();
  ASSERT_NE(o, 0);
  ASSERT_EQ(HostMacroDataSize(o), 595);
  std::vector<uint8_t> b(595);
  HostReadMacroData(o, b.data(), 595);
  EXPECT_EQ(std::memcmp(b.data() + 100, &d.Record(), sizeof(CRecordSFX)), 0);
  int32_t limit = 0, flow = 0;
  std::memcpy(&limit, b.data() + 84, 4);
  std::memcpy(&flow, b.data() + 88, 4);
  EXPECT_EQ(limit, -1);
  EXPECT_EQ(flow, 1235);
  CStopFire back;
  ElementParams r;
  ASSERT_NE(ReadElementFromObject(&r, &back, o, true, false), nullptr);
  const double A1 = r.end[0].A, B1 = r.end[0].B, L = r.L, L1 = r.R, L3 = r.L3;
  const float q = r.catDensity, loss = r.mat.density;
  const int16_t position = r.end[2].dirCode;
  EXPECT_EQ(A1, 500);
  EXPECT_EQ(B1, 400);
  EXPECT_EQ(L, 300);
  EXPECT_EQ(L1, 150);
  EXPECT_EQ(L3, -1);
  EXPECT_EQ(q, 1235.0f);
  EXPECT_EQ(loss, 17.123456f);
  EXPECT_EQ(position, -3);
  EXPECT_EQ(hostdrv::ToUtf8(FieldText(r.mat.name)), "КОП-60 500х400-Т");
  // A block whose numbers are no numbers is not read.
  std::vector<uint8_t> bad = b;
  const float nan = NAN;
  std::memcpy(bad.data() + 100 + offsetof(CRecordSFX, L), &nan, sizeof nan);
  HostWriteMacroDataEx(o, bad.data(), 595, kLibraryPath, "", kRectFireDamper,
                       4);
  CStopFire damaged;
  EXPECT_EQ(ReadElementFromObject(&r, &damaged, o, true, false), nullptr);
}

// The ends of a damper along its axis: end 3 at the embedding depth, the
// fourth point in the middle; the housing drawn from end 3.
TEST_F(FireDamper, EndsAndMarkerPoint) {
  CStopFire2 d;
  d.Record() = Sample<CStopFireCirRow>(28, "КОК-60 100-Т");
  SetFireDamperParams(&d.Params(), &d.Record());
  d.Params().bindPoint = 1;
  d.ComputeEnds(-1);
  const ElementParams& p = d.Params();
  const double x1 = p.end[0].x, x2 = p.end[1].x, x4 = p.x4, A3 = p.end[2].A;
  EXPECT_NEAR(std::fabs(x2 - x1), 300, 1e-6);
  EXPECT_NEAR(x4, (x1 + x2) / 2, 1e-6);
  EXPECT_EQ(A3, 160);
}

// The preview is scaled to a section of 400 and a length of 160; without
// a section or a length there is none.
TEST_F(FireDamper, PreviewNeedsSizes) {
  ElementParams r;
  EXPECT_EQ(CStopFireX::BuildPreviewGroup(r, kRectFireDamper), 0);
  const CRecordSFX rec = Sample<CStopFireRectRow>(27, "КОП-60 500х400-Т");
  SetFireDamperParams(&r, &rec);
  HostRef g = CStopFireX::BuildPreviewGroup(r, kRectFireDamper);
  EXPECT_NE(g, 0);
  HostReleaseGroup(g);
  r.L = 0;
  EXPECT_EQ(CStopFireX::BuildPreviewGroup(r, kRectFireDamper), 0);
  r.L = NAN;
  EXPECT_EQ(CStopFireX::BuildPreviewGroup(r, kRectFireDamper), 0);
}

// The context menu by the installation kind when nothing is joined; no
// insertion into a duct while no duct of the damper's section is there.
TEST_F(FireDamper, MenuByInstallation) {
  struct Case {
    float nSet, A, B;
    int16_t binding;
    int menu;
  } cases[] = {{0, 160, 160, 0, 849},
               {0, 160, 160, 1, 867},
               {1, 500, 400, 0, 868},
               {1, 400, 400, 0, 848},
               {2, 400, 400, 0, 852}};
  for (const Case& c : cases) {
    CStopFire2 d;
    d.Record() = Sample<CStopFireCirRow>(28, "КОК-60 100-Т");
    d.Record().nSet = c.nSet;
    d.Record().A = c.A;
    d.Record().B = c.B;
    SetFireDamperParams(&d.Params(), &d.Record());
    d.Params().binding = c.binding;
    d.Params().inDuct = 1;
    d.PrepareRequest();
    EXPECT_EQ(d.Request().menu, c.menu) << c.nSet << " " << c.A;
    const uint8_t inDuct = d.Params().inDuct;
    EXPECT_EQ(inDuct, 0);
  }
}

// The dialogs, answered through the form-script driver.
class FireDamperDialog : public FireDamper {
 protected:
  static std::string LastError() {
    std::string text;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == "error") text = e.text;
    return text;
  }
};

// A flow outside every range of the options is told after "Выбрать" with
// the nearest range; a flow at the lowest end of the range keeps the type
// size; the record comes back only on OK.
TEST_F(FireDamperDialog, NearestRangeToldAndRecordOnOk) {
  ElementParams p;
  CRecordSFX rec;
  FormScript script(
      {Lines({"expect pEditWork text 645", "set pEditWork 2000",
              "click pButtonCalc", "expect pComboBoxMarka count 0",
              "expect pButtonOk enabled 0", "set pEditWork 140",
              "expect pComboBoxMarka count 0", "click pButtonCalc",
              "expect pComboBoxMarka count 2", "click pButtonOk"})});
  ASSERT_TRUE(RunRectFireDamperDialog(1, &p, &rec));
  EXPECT_EQ(LastError(),
            "Не найден клапан с заданным расходом воздуха!\n"
            "Ближайший диапазон значений 140-1150 м3/ч.\n"
            "Изменить условия выбора!");
  EXPECT_EQ(hostdrv::ToUtf8(FieldText(rec.MK_STOP)), "КОП-60 200х200-Т");
  const float q = p.catDensity, nSet = p.mat.thickness;
  const double L3 = p.L3, A1 = p.end[0].A;
  EXPECT_EQ(q, 140.0f);
  EXPECT_EQ(nSet, 1.0f);
  EXPECT_EQ(L3, 0);
  EXPECT_EQ(A1, 200);
}

// View only: the choice is shown, OK stays disabled.
TEST_F(FireDamperDialog, ViewOnlyKeepsOkDisabled) {
  ElementParams p;
  CRecordSFX rec;
  FormScript script({Lines(
      {"expect pComboBoxMarka text КОК-60 100-Т", "expect pEditWork text 130",
       "expect pButtonOk enabled 0", "click pButtonCancel"})});
  EXPECT_FALSE(RunRoundFireDamperDialog(10, &p, &rec));
}

// Without its table the dialog offers nothing to choose and Cancel keeps
// the record.
TEST_F(FireDamperDialog, NoTableLeavesTheRecord) {
  Install("", kRectFireDamper);
  ElementParams p;
  p.L = 777;
  CRecordSFX rec = Sample<CStopFireCirRow>(28, "КОК-60 100-Т");
  FormScript script(
      {Lines({"expect pComboBoxMarka count 0", "expect pComboBoxS1 count 0",
              "expect pButtonOk enabled 0", "expect pButtonHar enabled 0",
              "click pButtonCancel"})});
  EXPECT_FALSE(RunRectFireDamperDialog(1, &p, &rec));
  const double L = p.L;
  EXPECT_EQ(L, 777);
  EXPECT_EQ(hostdrv::ToUtf8(FieldText(rec.MK_STOP)), "КОК-60 100-Т");
  EXPECT_EQ(script.shown, std::vector<std::string>{"StopFireDlg"});
}

}  // namespace

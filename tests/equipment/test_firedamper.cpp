// The fire dampers' records: catalogue rows as records, the record's place
// in the element's values, the stored block's values and the names of the
// dialogs' options.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "drawingfixture.h"
#include "hostdriver.h"
#include "stopfire.h"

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

}  // namespace

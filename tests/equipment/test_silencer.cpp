// The silencer elements: catalogue rows as records, the construction code,
// the record's values both ways, the view options, the ends, the stored
// block, the end tests and the preview.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dialogdriver.h"
#include "drawcheck.h"
#include "drawingfixture.h"
#include "elemtypes.h"
#include "hostdriver.h"
#include "soundstop.h"
#include "soundstopd.h"

namespace {

using drawcheck::At;
using drawcheck::Block;

class Silencer : public DrawingTest {
 protected:
  void SetUp() override {
    databaseName = "Typical";
    DrawingTest::SetUp();
    InstallSamples({29, 30});
  }
  // The sample record of a mark (UTF-8).
  static CSHSoundStopCom Sample(int type, const char* mark) {
    std::vector<CSHSoundStopCom> rows;
    EXPECT_TRUE(ReadSilencerCatalogue(type, &rows));
    const std::string want = hostdrv::To1251(mark);
    for (const CSHSoundStopCom& r : rows)
      if (FieldText(r.MK) == want) return r;
    ADD_FAILURE() << "no sample row " << mark;
    return CSHSoundStopCom();
  }
  // A silencer of the record stored at (1000, 2000) along x.
  static HostRef Place(CSoundStop& s, const CSHSoundStopCom& rec, double flow,
                       int speed) {
    s.Record() = rec;
    ElementParams& p = s.Params();
    p.x = 1000;
    p.y = 2000;
    p.z = 3000;
    p.bindPoint = 1;
    SetSilencerParams(&p, &rec, flow, speed);
    return s.CommitAtRecordPoint();
  }
};

TEST(SilencerCode, SplitAndCompose) {
  struct Case {
    int16_t code;
    int purpose, design, variant;
  } cases[] = {{3000, 3, 0, 0},
               {1121, 1, 1, 21},
               {99, 0, 0, 99},
               {2301, 2, 3, 1},
               {0, 0, 0, 0}};
  for (const Case& c : cases) {
    int p = -5, d = -5, v = -5;
    EXPECT_EQ(SplitCodeDigits(c.code, &p, &d, &v), c.variant) << c.code;
    EXPECT_EQ(p, c.purpose) << c.code;
    EXPECT_EQ(d, c.design) << c.code;
    EXPECT_EQ(v, c.variant) << c.code;
    ElementParams r;
    ComposeSilencerCode(&r, static_cast<int16_t>(p), static_cast<int16_t>(d),
                        static_cast<int16_t>(v));
    const int16_t back = r.variant;
    EXPECT_EQ(back, c.code);
  }
}

TEST_F(Silencer, RowsBecomeRecords) {
  const CSHSoundStopCom r = Sample(29, "ШП 1000х500-1000");
  const int purpose = r.IspNaz, design = r.IspKon, variant = r.Isp;
  EXPECT_EQ(purpose, 0);
  EXPECT_EQ(design, 0);
  EXPECT_EQ(variant, 0);
  const float s = r.s, h3 = r.h3, area = r.dAr, qmax = r.Qmax;
  EXPECT_EQ(s, 1000.0f);
  EXPECT_EQ(h3, 600.0f);
  EXPECT_FLOAT_EQ(area, 0.25f);
  EXPECT_GT(qmax, r.Qmin);
  EXPECT_FALSE(FieldText(r.JPG).empty());
  // The offset round row keeps its variant; a round row whose active part
  // is no wider than its connection is coaxial whatever its column says.
  const CSHSoundStopCom offset = Sample(30, "ШК 200-900 Н");
  const int v = offset.Isp;
  EXPECT_EQ(v, 1);
  CSHSoundStopCir row;
  std::memset(static_cast<void*>(&row), 0, sizeof row);
  std::memcpy(row.Isp, "1", 1);
  std::memcpy(row.IspNaz, "12", 2);
  row.s = 200;
  row.s3 = 200.05f;
  std::memset(row.MK, 'x', sizeof row.MK);  // no terminator
  const CSHSoundStopCom same = SilencerRecordOf(row);
  const int sameVariant = same.Isp, samePurpose = same.IspNaz;
  EXPECT_EQ(sameVariant, 0);
  EXPECT_EQ(samePurpose, 12);
  EXPECT_EQ(FieldText(same.MK).size(), sizeof same.MK - 1);
}

// The record's values from a catalogue record and back; the rotation swaps
// both pairs of sides.
TEST_F(Silencer, RecordValuesBothWays) {
  CSHSoundStopCom rec = Sample(29, "ШП 600х400-1000");
  rec.IspNaz = 3;
  rec.IspKon = 1;
  for (int16_t rotation : {0, 1}) {
    ElementParams p;
    p.rotation = rotation;
    SetSilencerParams(&p, &rec, 3600, 4);
    const double A1 = p.end[0].A, B1 = p.end[0].B, A2 = p.end[1].A;
    const double A3 = p.end[2].A, B3 = p.end[2].B, L = p.L, R = p.R;
    EXPECT_EQ(A1, rotation ? 400 : 600);
    EXPECT_EQ(B1, rotation ? 600 : 400);
    EXPECT_EQ(A2, A1);
    EXPECT_EQ(A3, rotation ? 500 : 700);
    EXPECT_EQ(B3, rotation ? 700 : 500);
    EXPECT_EQ(L, 1000);
    EXPECT_EQ(R, 900);
    const int16_t code = p.variant;
    EXPECT_EQ(code, 3100);
    const double flow = p.L3;
    const float speed = p.mat.thickness;
    EXPECT_EQ(flow, 3600);
    EXPECT_EQ(speed, 4.0f);
    CSHSoundStopCom back;
    double q = 0;
    int v = 0;
    GetSilencerRecord(&back, &q, &v, &p);
    EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0) << rotation;
    EXPECT_EQ(q, 3600);
    EXPECT_EQ(v, 4);
  }
  // Flow and speed not given leave the record's own.
  ElementParams p;
  p.L3 = 777;
  p.mat.thickness = 9;
  SetSilencerParams(&p, &rec, -1, -1);
  const double flow = p.L3;
  const float speed = p.mat.thickness;
  EXPECT_EQ(flow, 777);
  EXPECT_EQ(speed, 9.0f);
}

TEST_F(Silencer, BlockRoundTrip) {
  CSoundStop s;
  const CSHSoundStopCom rec = Sample(29, "ШП 1000х500-1000");
  HostRef o = Place(s, rec, 3600, 4);
  const std::vector<uint8_t> b = Block(o);
  ASSERT_EQ(b.size(), 460u);
  EXPECT_EQ(std::memcmp(b.data() + 84, &rec, sizeof rec), 0);
  EXPECT_EQ(At<double>(b, 439), 3600.0);
  EXPECT_EQ(At<int32_t>(b, 447), 4);
  for (size_t i = 451; i < 460; ++i) EXPECT_EQ(b[i], 0) << i;
  CSoundStop back;
  ElementParams p;
  ASSERT_NE(ReadElementFromObject(&p, &back, o, true, false), nullptr);
  EXPECT_EQ(std::memcmp(&back.Stored().record, &rec, sizeof rec), 0);
  const double A1 = p.end[0].A, A3 = p.end[2].A, flow = p.L3;
  EXPECT_EQ(A1, 1000);
  EXPECT_EQ(A3, 1100);
  EXPECT_EQ(flow, 3600);
  EXPECT_EQ(FieldText(p.mat.name), FieldText(rec.MK));
  // A block whose numbers are no numbers is not read.
  std::vector<uint8_t> bad = b;
  const double nan = NAN;
  std::memcpy(bad.data() + 439, &nan, sizeof nan);
  HostWriteMacroDataEx(o, bad.data(), static_cast<int>(bad.size()),
                       kLibraryPath, "", kRectSilencer, 4);
  CSoundStop damaged;
  EXPECT_EQ(ReadElementFromObject(&p, &damaged, o, true, false), nullptr);
}

// A record without a length is refilled from the element's values when the
// element is stored.
TEST_F(Silencer, RecordWithoutLengthRefilledFromTheValues) {
  CSoundStop2 s;
  const CSHSoundStopCom rec = Sample(30, "ШК 200-900 Н");
  ElementParams& p = s.Params();
  SetSilencerParams(&p, &rec, 1500, 5);
  p.bindPoint = 1;
  ASSERT_EQ(s.Record().dL, 0.0f);
  HostRef o = s.CommitAtRecordPoint();
  const std::vector<uint8_t> b = Block(o);
  ASSERT_EQ(b.size(), 460u);
  EXPECT_EQ(std::memcmp(b.data() + 84, &rec, sizeof rec), 0);
  EXPECT_EQ(At<double>(b, 439), 1500.0);
  EXPECT_EQ(At<int32_t>(b, 447), 5);
}

TEST_F(Silencer, EndsAlongTheAxisAndTheOffsetActivePart) {
  CSoundStop2 s;
  ElementParams& p = s.Params();
  const CSHSoundStopCom rec = Sample(30, "ШК 200-900 Н");
  SetSilencerParams(&p, &rec, -1, -1);
  p.bindPoint = 2;
  s.CalcEnds();
  const double x1 = p.end[0].x, x2 = p.end[1].x, z3 = p.end[2].z;
  EXPECT_EQ(x1, -900);
  EXPECT_EQ(x2, 0);
  EXPECT_EQ(z3, 100);
  EXPECT_EQ(s.Variant(), 1);
  // Turned: the active part's side lies in the plan, and side 1 mirrors it.
  p.bindPoint = 1;
  p.rotation = 1;
  s.CalcEnds();
  const double y3 = p.end[2].y;
  EXPECT_NEAR(y3, 100, 1e-9);
  p.side = 1;
  s.CalcEnds();
  const double y3m = p.end[2].y;
  EXPECT_NEAR(y3m, -100, 1e-9);
  s.SetEndDirections();
  const int16_t d1 = p.end[0].dirCode;
  EXPECT_EQ(d1, 0);
}

// A rectangular silencer takes rectangular ends, a round one round ends;
// an end with B exactly 0.1 is taken by both.
TEST_F(Silencer, EndKinds) {
  CSoundStop rect;
  CSoundStop2 round;
  ParamTest end;
  end.A = 400;
  for (double B : {0.0, 0.05, 0.1, 0.2, 300.0}) {
    end.B = B;
    EXPECT_EQ(rect.AcceptsEnd(end), B >= 0.1) << B;
    EXPECT_EQ(round.AcceptsEnd(end), B <= 0.1) << B;
  }
}

TEST_F(Silencer, End3MatchesForSquareAndCoaxial) {
  ElementParams far;
  far.end[2].x = far.end[2].y = far.end[2].z = 5000;
  CSoundStop square;
  ElementParams& q = square.Params();
  q.end[0].A = q.end[0].B = 400;
  q.end[2].A = q.end[2].B = 500;
  EXPECT_TRUE(square.End3Matches(&far));
  q.end[2].B = 600;
  EXPECT_FALSE(square.End3Matches(&far));
  // A coaxial round silencer matches, an offset one looks at end 3.
  CSoundStop2 round;
  ElementParams& r = round.Params();
  r.end[0].A = 200;
  r.variant = 20;
  EXPECT_TRUE(round.End3Matches(&far));
  CSoundStop2 offset;
  offset.Params().end[0].A = 200;
  offset.Params().variant = 21;
  EXPECT_FALSE(offset.End3Matches(&far));
  // A rectangular silencer whose end 3 lies on the other side of end 1
  // matches after the second test.
  CSoundStop turned;
  ElementParams& t = turned.Params();
  t.end[0].A = 600;
  t.end[0].B = 400;
  t.end[2].A = 700;
  t.end[2].B = 500;
  t.end[2].z = 100;
  ElementParams other;
  other.end[2].z = -100;
  EXPECT_TRUE(turned.End3Matches(&other));
}

TEST_F(Silencer, ViewOptions) {
  struct Case {
    double B;
    int16_t code, binding;
    uint8_t inDuct;
    bool rotate, direction, axis;
    int16_t bindingAfter;
  } cases[] = {
      // rectangular, oblong: rotates in both views
      {400, 0, 0, 0, true, false, true, 0},
      {400, 0, 1, 0, true, true, true, 1},
      {400, 0, 2, 0, false, false, false, 2},
      // in a duct the view kind becomes 0, the axis stays
      {400, 0, 1, 1, true, false, false, 0},
      // round: coaxial neither; offset both in view 0
      {0, 20, 0, 0, false, false, true, 0},
      {0, 21, 0, 0, true, true, true, 0},
      {0, 1, 1, 0, false, true, true, 1},
  };
  for (const Case& c : cases) {
    ElementParams r;
    r.end[0].A = 600;
    r.end[0].B = c.B;
    r.variant = c.code;
    r.binding = c.binding;
    r.inDuct = c.inDuct;
    r.rotation = 1;
    r.side = 1;
    bool rotate = true, direction = true, axis = true;
    GetSilencerOptions(&r, &rotate, &direction, &axis);
    EXPECT_EQ(rotate, c.rotate) << c.B << " " << c.code << " " << c.binding;
    EXPECT_EQ(direction, c.direction) << c.code << " " << c.binding;
    EXPECT_EQ(axis, c.axis) << c.code << " " << c.binding;
    const int16_t binding = r.binding, rotation = r.rotation;
    EXPECT_EQ(binding, c.bindingAfter);
    EXPECT_EQ(rotation, c.rotate ? 1 : 0);
  }
  // A square rectangular section has nothing to rotate.
  ElementParams sq;
  sq.end[0].A = sq.end[0].B = 500;
  bool rotate = true, direction = true, axis = true;
  GetSilencerOptions(&sq, &rotate, &direction, &axis);
  EXPECT_FALSE(rotate);
  const int16_t side = sq.side;
  EXPECT_EQ(side, 0);
}

TEST_F(Silencer, RotateSwapsTheActivePartToo) {
  CSoundStop s;
  ElementParams& p = s.Params();
  p.end[0].A = p.end[1].A = 600;
  p.end[0].B = p.end[1].B = 400;
  p.end[2].A = 700;
  p.end[2].B = 500;
  s.Rotate();
  const double A1 = p.end[0].A, A3 = p.end[2].A, B3 = p.end[2].B;
  EXPECT_EQ(A1, 400);
  EXPECT_EQ(A3, 500);
  EXPECT_EQ(B3, 700);
}

TEST_F(Silencer, PreviewNeedsASection) {
  CSoundStop s;
  ElementParams r;
  EXPECT_EQ(s.DrawPreviewSketch(&r, kRectSilencer), 0);
  CSHSoundStopCom rec = Sample(29, "ШП 600х400-1000");
  SetSilencerParams(&r, &rec, -1, -1);
  HostRef g = s.DrawPreviewSketch(&r, kRectSilencer);
  EXPECT_NE(g, 0);
  HostReleaseGroup(g);
  CSoundStop2 round;
  ElementParams rr;
  CSHSoundStopCom rrec = Sample(30, "ШК 200-900 Н");
  SetSilencerParams(&rr, &rrec, -1, -1);
  rr.binding = 1;
  g = round.DrawPreviewSketch(&rr, kRoundSilencer);
  EXPECT_NE(g, 0);
  HostReleaseGroup(g);
}

}  // namespace

// A speed beyond any whole number reads as none, so 1 m/s takes its place:
// the required free section of 3600 m3/h is 1 m2, which no sample has.
TEST_F(Silencer, DialogSpeedBeyondAWholeNumberBecomesOne) {
  ElementParams p;
  CSHSoundStopCom rec;
  FormScript script({Lines(
      {"set pEditWork 3600", "set pEditSpeed 99999999999", "click pButtonCalc",
       "expect pEditSpeed text 1", "expect pComboBoxMarka count 0",
       "expect pButtonOk enabled 0", "set pEditSpeed 4", "click pButtonCalc",
       "expect pComboBoxMarka count 1", "click pButtonOk"})});
  ASSERT_TRUE(RunRectSilencerDialog(1, &p, &rec));
  std::string told;
  for (const auto& e : hostdrv::Journal())
    if (e.kind == "error" || e.kind == "messagebox") told += e.text;
  EXPECT_NE(told.find("1.00"), std::string::npos) << told;
  EXPECT_EQ(hostdrv::ToUtf8(FieldText(rec.MK)), "ШП 1000х500-1000");
}

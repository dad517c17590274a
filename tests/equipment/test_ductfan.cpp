// The duct fans: their records from the rows, ends by binding point and
// orientation, joining a duct end, the commit of a free fan, the stored
// blocks, the rebuild and the specification texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "constduct.h"
#include "drawcheck.h"
#include "elemtypes.h"
#include "fanfixture.h"
#include "hostdriver.h"
#include "ventcnl.h"

namespace {

using drawcheck::At;
using drawcheck::Block;

class DuctFan : public FanTest {
 protected:
  void SetUp() override {
    FanTest::SetUp();
    InstallSamples({1, 6, 25, 26});
  }
  static CDtaComVent Rect() {
    return Sample<CDtaComVent>(25, "ВКП 50-25-4", "АИР63B4");
  }
  // A horizontal rectangular fan stored at 3000 across the x axis with the
  // given binding variant, and its record read back; 0 when it does not read.
  static HostRef StoreRectFan(int16_t binding, ElementParams* rec) {
    CVentCnl fan;
    fan.Row() = Rect();
    ApplyRectDuctFanRow(&fan.Params(), fan.Row());
    fan.Params().bindPoint = 1;
    fan.Params().binding = binding;
    fan.Params().angle = 90;
    fan.Params().z = 3000;
    HostRef o = fan.CommitAtRecordPoint();
    CVentCnl reader;
    return ReadElementFromObject(rec, &reader, o, true, false) ? o : 0;
  }
  static CDtaCnlVent Round() {
    return Sample<CDtaCnlVent>(26, "ВКК-200", "ЭД-200Е");
  }
  // A straight duct from (0, 0) to (1000, 0) at elevation z.
  void Duct(double A, double B, double z) {
    ElementParams r;
    r.end[0].A = r.end[1].A = A;
    r.end[0].B = r.end[1].B = B;
    r.L = 1000;
    r.z = z;
    r.bindPoint = 1;
    if (B > 0.1) {
      CConstRect duct;
      duct.SetParams(r);
      duct.CreateObject(0, 0, 0, 0);
    } else {
      CConstCir duct;
      duct.SetParams(r);
      duct.CreateObject(0, 0, 0, 0);
    }
    command->RescanConnections();
  }
  static EndParams End(const CElement& e, int i) { return e.Params().end[i]; }
};

TEST_F(DuctFan, RowsGiveTheRecord) {
  ElementParams p;
  ApplyRectDuctFanRow(&p, Rect());
  double A = p.end[0].A, B = p.end[1].B, L = p.L;
  EXPECT_EQ(A, 500);
  EXPECT_EQ(B, 250);
  EXPECT_EQ(L, 700);
  const int16_t variant = p.variant;
  EXPECT_EQ(variant, 250);
  // With the rotation index 1 the sides are exchanged.
  p.rotation = 1;
  ApplyRectDuctFanRow(&p, Rect());
  A = p.end[1].A;
  B = p.end[0].B;
  EXPECT_EQ(A, 250);
  EXPECT_EQ(B, 500);

  ElementParams q;
  ApplyRoundDuctFanRow(&q, Round());
  const double d = q.end[0].A, b = q.end[0].B, D = q.R, flange = q.L3;
  const float s = q.catThickness;
  EXPECT_EQ(d, 200);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(D, 380);
  EXPECT_EQ(flange, 400);
  EXPECT_EQ(s, 100.0f);
  EXPECT_EQ(std::string(q.mat.text2), FormText("ЭД-200Е").str());
}

// The round fan by its binding points; end 3 marks the casing's end-2 face.
TEST_F(DuctFan, RoundEndsByBindingPoint) {
  struct Case {
    int16_t bindPoint;
    float L3, L4;
    double x1, x2, x3;
  };
  for (const Case& c : std::vector<Case>{{3, 60, 40, -260, 100, 0},
                                         {1, 60, 40, 0, 360, 260},
                                         {2, 60, 40, -360, 0, -100},
                                         {3, 0, 0, -360, 0, 0},
                                         {1, 0, 0, 0, 360, 360}}) {
    CVentCnl2 fan;
    CDtaCnlVent row = Round();
    row.L3 = c.L3;
    row.L4 = c.L4;
    fan.Row() = row;
    ApplyRoundDuctFanRow(&fan.Params(), row);
    fan.Params().bindPoint = c.bindPoint;
    fan.Draw(-1);
    const EndParams e1 = End(fan, 0), e2 = End(fan, 1), e3 = End(fan, 2);
    EXPECT_NEAR(e1.x, c.x1, 1e-9) << c.bindPoint << " " << c.L3;
    EXPECT_NEAR(e2.x, c.x2, 1e-9) << c.bindPoint << " " << c.L3;
    EXPECT_NEAR(e3.x, c.x3, 1e-9) << c.bindPoint << " " << c.L3;
    EXPECT_NEAR(e1.y, 0, 1e-9);
    EXPECT_NEAR(e3.y, 0.05, 1e-9);
    const double x4 = fan.Params().x4, y4 = fan.Params().y4,
                 z4 = fan.Params().z4;
    EXPECT_NEAR(x4, c.x3, 1e-9);
    EXPECT_NEAR(y4, 0.05, 1e-9);
    EXPECT_NEAR(z4, 100, 1e-9);
  }
}

// Variants and sides: the vertical axis, the 45-degree axis and the end
// codes they give.
TEST_F(DuctFan, OrientationsAndEndCodes) {
  struct Case {
    int16_t binding, side;
    double z2;
    int16_t code1, code2;
  };
  const double L = 700, r = L / std::sqrt(2.0);
  for (const Case& c : std::vector<Case>{{0, 0, 0, 0, 0},
                                         {1, 0, L, -1, 1},
                                         {1, 1, -L, 1, -1},
                                         {2, 0, r, -2, 2},
                                         {2, 1, -r, -2, 2}}) {
    CVentCnl fan;
    fan.Row() = Rect();
    ApplyRectDuctFanRow(&fan.Params(), fan.Row());
    fan.Params().bindPoint = 1;
    fan.Params().binding = c.binding;
    fan.Params().side = c.side;
    fan.Draw(-1);
    const EndParams e1 = End(fan, 0), e2 = End(fan, 1);
    EXPECT_NEAR(e2.z - e1.z, c.z2, 1e-6) << c.binding << c.side;
    EXPECT_EQ(e1.dirCode, c.code1) << c.binding << c.side;
    EXPECT_EQ(e2.dirCode, c.code2) << c.binding << c.side;
  }
}

// The neighbour end's code and the binding point give variant and side;
// codes +-2 change nothing.
TEST_F(DuctFan, FitToTheNeighbourEnd) {
  struct Case {
    int16_t code, bindPoint, binding, side;
    double angle;
  };
  for (const Case& c : std::vector<Case>{{-1, 1, 1, 1, 30},
                                         {-1, 2, 1, 0, 30},
                                         {1, 1, 1, 0, 30},
                                         {1, 2, 1, 1, 30},
                                         {0, 1, 0, 7, 30},
                                         {0, 2, 0, 7, -150},
                                         {2, 1, 2, 7, 30},
                                         {-2, 2, 2, 7, 30}}) {
    CVentCnl2 fan;
    fan.Params().end[0].A = 200;
    fan.Params().bindPoint = c.bindPoint;
    fan.Params().binding = 2;
    fan.Params().side = 7;
    ParamTest end;
    end.dirCode = c.code;
    end.angle = 30;
    end.A = 200;
    EXPECT_EQ(fan.FitToNeighbor(end), -1);
    const ElementParams& p = fan.Params();
    EXPECT_EQ(p.binding, c.binding) << c.code << c.bindPoint;
    EXPECT_EQ(p.side, c.side) << c.code << c.bindPoint;
    const double angle = p.angle;
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.code << c.bindPoint;
  }
  // A rectangular fan turns its section to the end's.
  CVentCnl rect;
  rect.Params().end[0].A = 500;
  rect.Params().end[0].B = 250;
  ParamTest tall;
  tall.A = 250;
  tall.B = 500;
  rect.FitToNeighbor(tall);
  EXPECT_EQ(rect.Params().rotation, 1);
}

// A fan joins a free end of its own section kind, never another fan and
// never by point 3; it takes the end's elevation and keeps its section.
TEST_F(DuctFan, JoinsOnlyEndsOfItsKind) {
  Duct(500, 250, 2800);
  CVentCnl fan;
  fan.Row() = Sample<CDtaComVent>(25, "ВКП 40-20-4", "АИР56B4");
  ApplyRectDuctFanRow(&fan.Params(), fan.Row());
  fan.Params().bindPoint = 1;
  fan.Params().z = 3000;
  EXPECT_TRUE(fan.SnapToEnd(1000, 0, true));
  const double z = fan.Params().z, A = fan.Params().end[0].A;
  EXPECT_EQ(z, 2800);
  EXPECT_EQ(A, 400);

  CVentCnl2 round;
  round.Row() = Round();
  ApplyRoundDuctFanRow(&round.Params(), round.Row());
  round.Params().bindPoint = 1;
  EXPECT_FALSE(round.SnapToEnd(1000, 0, true));

  ParamTest end;
  end.A = 500;
  end.B = 250;
  EXPECT_TRUE(fan.AcceptsEnd(end));
  end.ownerType = kAxialFan;
  EXPECT_FALSE(fan.AcceptsEnd(end));
  end.ownerType = kRoundDuct;
  end.A = 200;
  end.B = 0;
  EXPECT_FALSE(fan.AcceptsEnd(end));
  EXPECT_TRUE(round.AcceptsEnd(end));
  round.Params().bindPoint = 3;
  EXPECT_FALSE(round.AcceptsEnd(end));
}

// Free in a plan, a horizontal rectangular fan stands on the picked
// point: its axis is committed half its height higher and the record
// keeps the picked elevation; joined to an end it is not raised.
TEST_F(DuctFan, FreeFanStandsOnThePickedPoint) {
  CVentCnl fan;
  fan.Row() = Rect();
  ApplyRectDuctFanRow(&fan.Params(), fan.Row());
  fan.Params().bindPoint = 1;
  fan.Params().z = 3000;
  fan.SetCurrentPoint(5000, 5000);
  ASSERT_TRUE(fan.GetPhantom(0, 5000, 5000, 0, true, true));
  ASSERT_TRUE(fan.CommitPlacement(nullptr));
  const double z = fan.Params().z;
  EXPECT_EQ(z, 3000);
  std::vector<Placed> fans = OfType(kRectDuctFan);
  ASSERT_EQ(fans.size(), 1u);
  const double stored = fans[0].p.z;
  EXPECT_EQ(stored, 3125);
  EXPECT_EQ(Block(fans[0].object).size(), 495u);

  Duct(500, 250, 2500);
  CVentCnl joined;
  joined.Row() = Rect();
  ApplyRectDuctFanRow(&joined.Params(), joined.Row());
  joined.Params().bindPoint = 1;
  joined.Params().z = 3000;
  ASSERT_TRUE(joined.SnapToEnd(1000, 0, true));
  joined.SetCurrentPoint(1000, 0);
  ASSERT_TRUE(joined.GetPhantom(0, 1000, 0, 0, true, true));
  ASSERT_TRUE(joined.CommitPlacement(nullptr));
  fans = OfType(kRectDuctFan);
  ASSERT_EQ(fans.size(), 2u);
  const double onDuct = fans[1].p.z;
  EXPECT_EQ(onDuct, 2500);
}

TEST_F(DuctFan, BlocksHoldDutyAndRowAndReadBack) {
  CVentCnl rect;
  rect.Row() = Rect();
  ApplyRectDuctFanRow(&rect.Params(), rect.Row());
  rect.Params().end[2].A = 1500;
  rect.Params().end[2].B = 300;
  HostRef o = rect.CommitAtRecordPoint();
  std::vector<uint8_t> b = Block(o);
  ASSERT_EQ(b.size(), 495u);
  EXPECT_EQ(At<float>(b, 84), 1500.0f);
  EXPECT_EQ(At<float>(b, 88), 300.0f);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 92)),
            FormText("ВКП 50-25-4").str());
  EXPECT_EQ(At<float>(b, 92 + 136), 500.0f);  // A
  CVentCnl back;
  ElementParams p;
  ASSERT_NE(ReadElementFromObject(&p, &back, o, true, false), nullptr);
  const double flow = p.end[2].A, B = p.end[0].B;
  EXPECT_EQ(flow, 1500);
  EXPECT_EQ(B, 250);

  CVentCnl2 round;
  round.Row() = Round();
  ApplyRoundDuctFanRow(&round.Params(), round.Row());
  round.Params().end[2].A = 600;
  o = round.CommitAtRecordPoint();
  b = Block(o);
  ASSERT_EQ(b.size(), 519u);
  EXPECT_EQ(At<float>(b, 84), 600.0f);
  EXPECT_EQ(At<float>(b, 92 + 156), 200.0f);  // d
  CVentCnl2 back2;
  ASSERT_NE(ReadElementFromObject(&p, &back2, o, true, false), nullptr);
  const float s = p.catThickness;
  EXPECT_EQ(s, 100.0f);
  // A block whose numbers are no numbers is not read.
  const float nan = NAN;
  std::memcpy(b.data() + 92 + 136, &nan, sizeof nan);
  HostWriteMacroDataEx(o, b.data(), static_cast<int>(b.size()), kLibraryPath,
                       "", kRoundDuctFan, 4);
  CVentCnl2 damaged;
  EXPECT_EQ(ReadElementFromObject(&p, &damaged, o, true, false), nullptr);
}

// Stored ends apart in plan and in height: the fan is found inclined.
TEST_F(DuctFan, RebuildFindsTheOrientation) {
  for (int16_t binding : {0, 1, 2}) {
    ElementParams rec;
    HostRef o = StoreRectFan(binding, &rec);
    ASSERT_NE(o, 0);
    CVentCnl rebuilt;
    ASSERT_TRUE(rebuilt.RebuildObject(o, &rec, false, -1)) << binding;
    EXPECT_EQ(rebuilt.Params().binding, binding);
  }
}

// End 3 (the section marker) of a stored horizontal fan put below its axis:
// only the mirrored fan reproduces it, found on the second try; a marker
// no orientation gives rebuilds nothing.
TEST_F(DuctFan, RebuildTriesTheMirroredFanAndGivesUp) {
  struct Case {
    double z3;  // stored end 3 elevation; the axis is at 3000, B = 250
    bool rebuilt;
  } cases[] = {{2875, true}, {3900, false}};
  for (const Case& c : cases) {
    ElementParams rec;
    HostRef o = StoreRectFan(0, &rec);
    ASSERT_NE(o, 0);
    const double z3 = rec.end[2].z;
    ASSERT_NEAR(z3, 3125, 1e-6);
    rec.end[2].z = c.z3;
    const size_t before = Elements().size();
    CVentCnl rebuilt;
    EXPECT_EQ(rebuilt.RebuildObject(o, &rec, false, -1), c.rebuilt) << c.z3;
    const int16_t binding = rebuilt.Params().binding;
    if (c.rebuilt) {
      EXPECT_TRUE(rebuilt.Mirrored());
      EXPECT_EQ(binding, 0);
    } else {
      EXPECT_EQ(Elements().size(), before) << "nothing created";
    }
  }
}

TEST_F(DuctFan, SpecificationTexts) {
  auto u8 = [](const std::string& s) { return hostdrv::ToUtf8(s); };
  CVentCnl fan;
  fan.Row() = Rect();
  std::string name, mark;
  fan.SpecificationText(fan.Params(), &name, &mark, false, false);
  EXPECT_EQ(u8(name),
            "Вентилятор канальный\r\nпрямоугольного сечения\r\nВКП 50-25-4 в "
            "комплекте с\r\nэлектродвигателем\r\nN=0.37 кВт,  n=1420 об/мин");
  EXPECT_EQ(u8(mark), "ВКП 50-25-4\r\nАИР63B4");
  fan.SpecificationText(fan.Params(), &name, &mark, true, false);
  EXPECT_EQ(u8(name),
            "Вентилятор канальный прямоугольного сечения\r\nв комплекте с "
            "электродвигателем N=0.37 кВт,  n=1420 об/мин");
  CVentCnl2 round;
  round.Row() = Round();
  round.Row().P = 0.001f;  // no motor
  round.SpecificationText(round.Params(), &name, &mark, false, false);
  EXPECT_EQ(u8(name), "Вентилятор канальный\r\nкруглого сечения\r\nВКК-200");
  EXPECT_EQ(u8(mark), "ВКК-200");
}

// Sizes that are no sizes: nothing drawn, no preview, nothing divided.
TEST_F(DuctFan, BadSizesDrawNothing) {
  for (float v : {0.0f, float(NAN), float(INFINITY)}) {
    CVentCnl fan;
    CDtaComVent row = Rect();
    row.A = row.L = v;
    fan.Row() = row;
    ApplyRectDuctFanRow(&fan.Params(), row);
    EXPECT_TRUE(HostObjectExists(fan.CommitAtRecordPoint()));
    CVentCnl sketch;
    EXPECT_EQ(DrawRectDuctFanSketch(&sketch, ElementParams(), row), 0);
    CVentCnl2 round;
    CDtaCnlVent r = Round();
    r.D = r.d = v;
    EXPECT_EQ(DrawRoundDuctFanSketch(&round, ElementParams(), r), 0);
  }
  CVentCnl2 good;
  EXPECT_NE(DrawRoundDuctFanSketch(&good, ElementParams(), Round()), 0);
  CVentCnl rect;
  ElementParams vertical;
  vertical.binding = 1;
  EXPECT_NE(DrawRectDuctFanSketch(&rect, vertical, Rect()), 0);
}

}  // namespace

// The axial fan element: its record from a catalogue row, its ends in the
// views, its stored block, heights, specification texts, inserts and the
// rebuild from a record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "drawcheck.h"
#include "elemtypes.h"
#include "fanfixture.h"
#include "hostdriver.h"
#include "layerattr.h"

namespace {

using drawcheck::At;
using drawcheck::Block;

class AxialFan : public FanTest {
 protected:
  // A fan of the row placed at the origin along x, read back from its block.
  HostRef Place(const CDtaOsVent& row, double flow, double pressure,
                uint8_t noInserts = 1) {
    CVentOs fan;
    // The row is needed twice: the fan keeps it for its stored block, and ApplyAxialFanRow derives
    // the sizes and names of the record from it.
    fan.Row() = row;
    ElementParams& p = fan.Params();
    ApplyAxialFanRow(&p, row);
    p.end[2].A = flow;
    p.end[2].B = pressure;
    // Binding point 1 puts the first port at the origin; the second then lies at x = L, which is
    // 300 for ВО-4.
    p.bindPoint = 1;
    p.z = 3000;
    // The flag is stored in mounting: 1 declines the flexible inserts, 0 asks for them.
    p.mounting = noInserts;
    // The ends are computed before the accessories are placed, because the inserts go to the
    // ports.
    HostRef o = fan.CommitAtRecordPoint();
    fan.ComputeEnds(-1);
    fan.PlaceAccessories();
    return o;
  }
};

TEST_F(AxialFan, RowGivesTheRecord) {
  const CDtaOsVent row = SampleRow("ВО-4", "АИР90L2");
  ElementParams p;
  ApplyAxialFanRow(&p, row);
  const double A1 = p.end[0].A, A2 = p.end[1].A, B1 = p.end[0].B;
  EXPECT_EQ(A1, 400);
  EXPECT_EQ(A2, 400);
  EXPECT_EQ(B1, 0);
  // The variant is the fan number times 100, so number 4 gives 400, the same figure as the
  // diameter here.
  const int16_t variant = p.variant;
  EXPECT_EQ(variant, 400);
  const double L = p.L, R = p.R, L3 = p.L3;
  EXPECT_EQ(L, 300);
  EXPECT_EQ(R, 480);
  EXPECT_EQ(L3, 320);
  EXPECT_EQ(std::string(p.mat.name), FormText("ВО-4").str());
  EXPECT_EQ(std::string(p.mat.text2), FormText("АИР90L2").str());
  // Fan numbers are rounded, not cut: 3.55 is 355.
  EXPECT_EQ(FanVariantCode(3.55f), 355);
  EXPECT_EQ(FanVariantCode(12.5f), 1250);
  // Converting NaN to an integer is undefined in C++, so FanVariantCode has to catch it first; it
  // gives 0.
  EXPECT_EQ(FanVariantCode(NAN), 0);
}

// Ends in the element's frame: binding point, rear view, the views' turns.
TEST_F(AxialFan, EndsOfTheViews) {
  struct Case {
    int16_t binding, rotation, side, bindPoint;
    double x1, x2;
  };
  const double H = 300;
  // Binding point 1 holds end 1 at zero and point 2 holds end 2 there. Rotation 1 alone changes
  // nothing along x; together with side 1 it reverses the axis, so with point 1 end 2 moves from
  // 300 to -300.
  for (const Case& c : std::vector<Case>{{0, 0, 0, 1, 0, H},
                                         {0, 0, 0, 2, -H, 0},
                                         {0, 1, 0, 1, 0, H},
                                         {0, 1, 1, 1, 0, -H},
                                         {0, 1, 1, 2, H, 0}}) {
    CVentOs fan;
    ElementParams& p = fan.Params();
    p.end[0].A = 400;
    p.L = H;
    p.binding = c.binding;
    p.rotation = c.rotation;
    p.side = c.side;
    p.bindPoint = c.bindPoint;
    fan.CalcGeometry();
    const double x1 = p.end[0].x, x2 = p.end[1].x;
    EXPECT_NEAR(x1, c.x1, 1e-9) << c.rotation << c.side << c.bindPoint;
    EXPECT_NEAR(x2, c.x2, 1e-9) << c.rotation << c.side << c.bindPoint;
  }
  // Seen along the axis the two ports lie one behind the other.
  CVentOs face;
  face.Params().end[0].A = 400;
  face.Params().L = H;
  face.Params().binding = 1;
  face.Params().rotation = 1;
  face.Params().bindPoint = 1;
  face.CalcGeometry();
  // The direction codes are set after the geometry. Both ports fall on one point in this view, so
  // only the codes -1 and 1 tell them apart.
  face.SetEndDirections();
  const EndParams e1 = face.Params().end[0], e2 = face.Params().end[1];
  EXPECT_NEAR(HostDistance(e1.x, e1.y, e2.x, e2.y), 0, 1e-9);
  EXPECT_EQ(e1.dirCode, -1);
  EXPECT_EQ(e2.dirCode, 1);
}

TEST_F(AxialFan, BlockHoldsDutyAndRowAndReadsBack) {
  const CDtaOsVent row = SampleRow("ВО-4", "АИР90L2");
  HostRef o = Place(row, 5000, 300);
  const std::vector<uint8_t> b = Block(o);
  // ASSERT stops the test on a wrong size, since the reads below use fixed offsets: flow at 84,
  // pressure at 88 and the catalogue row from 92, with its D another 180 bytes on.
  ASSERT_EQ(b.size(), 543u);
  EXPECT_EQ(At<float>(b, 84), 5000.0f);
  EXPECT_EQ(At<float>(b, 88), 300.0f);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 92)),
            FormText("ВО-4").str());
  EXPECT_EQ(At<float>(b, 92 + 180), 400.0f);  // D
  CVentOs back;
  ElementParams p;
  // Reading fills two places: the record p, and the element passed in, whose Row() gets the
  // catalogue row back. A null result means that the object was not read.
  ASSERT_NE(ReadElementFromObject(&p, &back, o, true, false), nullptr);
  const double flow = p.end[2].A, pressure = p.end[2].B, R = p.R;
  EXPECT_EQ(flow, 5000);
  EXPECT_EQ(pressure, 300);
  EXPECT_EQ(R, 480);
  const float price = back.Row().price;
  EXPECT_EQ(price, 41900.0f);
  EXPECT_EQ(std::string(p.mat.text2), FormText("АИР90L2").str());
}

// A block of the right size whose numbers are no numbers is not read.
TEST_F(AxialFan, DamagedBlockIsNotRead) {
  HostRef o = Place(SampleRow("ВО-4", "АИР90L2"), 5000, 300);
  std::vector<uint8_t> b = Block(o);
  const float nan = NAN;
  // Only the four bytes of the flow are replaced. Size, type and the rest of the block stay as
  // they were, so the refusal can only come from the value.
  std::memcpy(b.data() + 84, &nan, sizeof nan);
  HostWriteMacroDataEx(o, b.data(), static_cast<int>(b.size()), kLibraryPath,
                       "", kAxialFan, 4);
  CVentOs back;
  ElementParams p;
  EXPECT_EQ(ReadElementFromObject(&p, &back, o, true, false), nullptr);
}

TEST_F(AxialFan, ReadInASectionZeroesTheStoredAngle) {
  CVentOs fan;
  fan.Row() = SampleRow("ВО-4", "АИР90L2");
  ApplyAxialFanRow(&fan.Params(), fan.Row());
  fan.Params().angle = 90;
  // The fan is stored with its angle of 90 before the layer becomes a section, so the zero read
  // below is made by the reading and not by the commit.
  HostRef o = fan.CommitAtRecordPoint();
  // The settings of layer 0 serve as a pattern: they are marked as a section, unlinked and written
  // to layer 5, which is made current for the read that follows.
  ParamView row;
  ReadLayerSystem(0, &row);
  row.section = 1;
  row.linked = 0;
  HostSetCurrentLayer(5);
  WriteLayerAttr(5, 1, row, 0);
  CVentOs inSection;
  ASSERT_TRUE(inSection.ReadUserData(o));
  const float angle = inSection.Head().angle;
  EXPECT_EQ(angle, 0.0f);
}

TEST_F(AxialFan, MountingHeightAboveTheFloor) {
  CVentOs fan;
  fan.Row().L = 800;
  fan.Row().D = 400;
  fan.Params().z = 3000;
  // The height is z less (L - D / 2): 3000 - (800 - 200) = 2400. The sample row has 480 and 400 in
  // their place, so 3000 - (480 - 200) = 2720.
  EXPECT_DOUBLE_EQ(fan.GetMountingHeight(), 2400);
  fan.Row() = SampleRow("ВО-4", "АИР90L2");
  EXPECT_DOUBLE_EQ(fan.GetMountingHeight(), 2720);
}

TEST_F(AxialFan, SpecificationTexts) {
  auto u8 = [](const std::string& s) { return hostdrv::ToUtf8(s); };
  CVentOs fan;
  fan.Row() = SampleRow("ВО-4", "АИР90L2");
  std::string name, mark;
  // With both flags false the name holds the model and is broken into short lines, and the power
  // has a decimal point.
  fan.SpecificationText(fan.Params(), &name, &mark, false, false);
  EXPECT_EQ(u8(name),
            "Вентилятор оceвой\r\nВО-4 в комплекте с\r\nэлектродвигателем\r\n"
            "N=3.00 кВт,  n=2850 об/мин\r\nи виброизоляторами ВИ-1 - 4 шт.");
  EXPECT_EQ(u8(mark), "ВО-4\r\nАИР90L2");
  // With both flags true the model is left out of the name, the lines are joined and the power has
  // a decimal comma. The mark is not affected by the motor's wording in the name.
  fan.SpecificationText(fan.Params(), &name, &mark, true, true);
  EXPECT_EQ(u8(name),
            "Вентилятор оceвой\r\nв комплекте с электродвигателем N=3,00 кВт,"
            "  n=2850 об/мин\r\nи виброизоляторами ВИ-1 - 4 шт.");
  // Without a motor: the isolators after a comma, the mark alone.
  fan.Row().P = 0.0005f;
  fan.SpecificationText(fan.Params(), &name, &mark, false, false);
  // A power of 0.0005 counts as no motor: the motor phrase and the motor's line in the mark both
  // go, while the isolators stay.
  EXPECT_EQ(u8(name),
            "Вентилятор оceвой\r\nВО-4,\r\nи виброизоляторами ВИ-1 - 4 шт.");
  EXPECT_EQ(u8(mark), "ВО-4");
}

TEST_F(AxialFan, InsertsAtBothPortsUnlessDeclined) {
  // The last argument 0 asks for the inserts.
  Place(SampleRow("ВО-4", "АИР90L2"), 5000, 300, 0);
  const std::vector<Placed> inserts = OfType(kRoundInsert);
  ASSERT_EQ(inserts.size(), 2u);
  for (const Placed& i : inserts)
    EXPECT_EQ(std::string(i.p.mat.name), FormText("ВГК 400 №4").str());
  // One insert must end at each port: x = 0 for the first, and x = 300, the fan's length, for the
  // second.
  EXPECT_TRUE(DuctEndAt(kRoundInsert, 0, 0));
  EXPECT_TRUE(DuctEndAt(kRoundInsert, 300, 0));
  EXPECT_EQ(OfType(kAxialFan).size(), 1u);
}

TEST_F(AxialFan, NoInsertWhenDeclinedOrNoneFits) {
  Place(SampleRow("ВО-4", "АИР90L2"), 5000, 300, 1);
  EXPECT_TRUE(OfType(kRoundInsert).empty());
  // ВО-12,5 has no round insert: the first attempt tells so and stops.
  Place(SampleRow("ВО-12,5", "АИР180M8"), 50000, 300, 0);
  EXPECT_TRUE(OfType(kRoundInsert).empty());
  // One message for two ports shows that the second port is not tried after the first fails.
  EXPECT_EQ(Messages("error", 1008), 1);
}

TEST_F(AxialFan, RebuildFromItsRecord) {
  HostRef o = Place(SampleRow("ВО-4", "АИР90L2"), 5000, 300);
  CVentOs reader;
  ElementParams rec;
  ASSERT_NE(ReadElementFromObject(&rec, &reader, o, true, false), nullptr);
  CVentOs fan;
  // The rebuild creates a new fan and leaves the old object in place, so two fans are counted. The
  // record passed in carries the duty over and has its second end at 300 afterwards.
  ASSERT_TRUE(fan.RebuildObject(o, &rec, true, -1));
  EXPECT_EQ(OfType(kAxialFan).size(), 2u);
  const double x2 = rec.end[1].x, flow = rec.end[2].A;
  EXPECT_NEAR(x2, 300, 1e-6);
  EXPECT_EQ(flow, 5000);
}

// Sizes that are no sizes draw nothing and end nothing badly.
TEST_F(AxialFan, BadSizesDrawNothing) {
  for (double D : {0.0, -400.0, double(NAN), double(INFINITY)}) {
    CVentOs fan;
    fan.Params().end[0].A = D;
    fan.Params().L = D;
    fan.Params().R = D;
    // The commit must still give an existing object when there is nothing to draw, so callers get
    // a usable reference for zero, negative, NaN and infinite sizes alike.
    HostRef o = fan.CommitAtRecordPoint();
    EXPECT_TRUE(HostObjectExists(o));
  }
  // The preview follows the same rule: a record without sizes gives an existing object.
  CVentOs preview;
  ElementParams rec;
  rec.binding = 0;
  HostRef g = preview.BuildPreview(rec);
  EXPECT_TRUE(HostObjectExists(g));
}

}  // namespace

// The radial fan element: its geometry from the casing profile, its ends
// in the plan and the views, its 429-byte block without the common head,
// the specification texts, the inserts and the rebuild from a record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "drawcheck.h"
#include "elemtypes.h"
#include "fanfixture.h"
#include "hostdriver.h"
#include "layerattr.h"
#include "ventrad.h"

namespace {

using drawcheck::At;
using drawcheck::Block;

// Each test starts with the sample rows of table 15 installed. The helpers are meant to be used in
// order: Row picks a catalogue row, Choose loads it into a fan, and Place puts that fan into the
// drawing.
class RadialFan : public FanTest {
 protected:
  void SetUp() override {
    FanTest::SetUp();
    InstallSamples({15});
  }
  // The wanted texts go through FormText because the table's fields are compared in their own
  // encoding. Mark and motor must both match, and the first such row wins. Without a match the
  // test is marked failed, but a default record is still returned, so the caller runs on.
  static CRecordVentRad Row(const char* mark, const char* motor) {
    for (const CRecordVentRad& r : ReadCatalogue<CRecordVentRad>(15))
      if (std::string(r.MK_VENT) == FormText(mark).str() &&
          std::string(r.MK_Motor) == FormText(motor).str())
        return r;
    ADD_FAILURE() << "no sample row " << mark;
    return CRecordVentRad();
  }
  // A fan of the row as the dialog leaves it: the selection in the fan
  // data and the record, the geometry computed.
  static void Choose(CVentRad* fan, const CRecordVentRad& row, int angle,
                     uint8_t rotation = 0) {
    // The selection is held twice, in the fan data and in the element's record, and both must
    // agree. The record has no fields of its own for a fan, so it borrows some: L3 is the flow,
    // end 3's B the pressure, the material's thickness the casing angle.
    RadialFanData& f = fan->Fan();
    CopyText(f.mark, row.MK_VENT);
    CopyText(f.motor, row.MK_Motor);
    CopyText(f.isolator, row.tip_vizol);
    f.isolators = static_cast<int16_t>(row.kol_vizol);
    f.fanNumber = row.N_Vent;
    f.power = row.P;
    f.speed = row.n;
    f.flow = 990;
    f.pressure = 965;
    f.design = 1;
    f.angle = static_cast<int16_t>(angle);
    f.rotation = rotation;
    f.dims = DimensionsOf(row);
    ElementParams& p = fan->Params();
    // The fan number is kept as a whole number of hundredths: 2.5 becomes 250.
    p.variant = FanVariantCode(row.N_Vent);
    p.L3 = 990;
    p.end[2].B = 965;
    p.L = 1;
    p.mass = row.m;
    p.p = row.price;
    CopyText(p.mat.name, row.MK_VENT);
    CopyText(p.mat.text2, row.MK_Motor);
    p.mat.thickness = static_cast<float>(angle);
    // This comes last because the casing profile is worked out from the dimensions and the angle
    // set above. Changing either later needs another call.
    fan->ComputeGeometry();
  }
  // Inserts are declined by default, so a test that looks only at the fan finds nothing else
  // placed; pass 0 to get them. The ends and their directions are computed before
  // PlaceAccessories, since the inserts sit at the ends.
  HostRef Place(CVentRad* fan, uint8_t noInserts = 1) {
    fan->Params().bindPoint = 1;
    fan->Params().mounting = noInserts;
    double x = 0, y = 0;
    fan->AdjustPoint(&x, &y, true);
    HostRef o = fan->CommitAtRecordPoint();
    fan->ComputeEnds(-1);
    fan->SetEndDirections();
    fan->PlaceAccessories();
    return o;
  }
  // The current layer becomes a vertical section.
  static void SectionLayer() {
    // Layer 0's settings serve as the base, so only the section and link flags differ. Call this
    // before creating the fan: Choose sets no binding, and the fan takes it from the current
    // layer.
    ParamView row;
    ReadLayerSystem(0, &row);
    row.section = 1;
    row.linked = 0;
    HostSetCurrentLayer(5);
    WriteLayerAttr(5, 1, row, 0);
  }
};

// With D = 800 the casing radius is 400, so a mouth at 350 would lie inside the casing; it is
// lifted to 430, which is 30 above the radius. A mouth at 500 already clears it and is left alone.
TEST_F(RadialFan, OutletMouthRaisedAboveTheCasing) {
  FanDimensions m{};
  m.D = 800;
  m._H = 350;
  RaiseOutletMouth(&m);
  const float H = m._H;
  EXPECT_EQ(H, 430.0f);
  m._H = 500;
  RaiseOutletMouth(&m);
  const float kept = m._H;
  EXPECT_EQ(kept, 500.0f);
}

// The profile at casing angle 0 (right rotation, left view): the outlet
// mouth stands on the far side of the casing, its centre h2/2 inside.
TEST_F(RadialFan, ProfileAndOutlineOfTheCasing) {
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 0);
  const RadialFanGeometry& g = fan.Geometry();
  const double D = 375, a1 = 300, h2 = 175, H = 525;
  // In numbers: 187.5 - 300 - 87.5 = -200. The outer corner is then at -200 - 187.5 = -387.5 and
  // the outlet centre at -387.5 + 87.5 = -300.
  const double c = D / 2 - a1 - h2 / 2;  // casing centre, -200
  const float offset = g.casingOffset;
  EXPECT_FLOAT_EQ(offset, static_cast<float>(c));
  const ProfilePoint outer = g.outerTop, outlet = g.outlet;
  EXPECT_NEAR(outer.x, c - D / 2, 0.1);
  EXPECT_NEAR(outer.y, H, 0.1);
  EXPECT_NEAR(outlet.x, c - D / 2 + h2 / 2, 0.1);
  EXPECT_NEAR(outlet.y, H, 0.1);
  // Support and outline come from three further profiles.
  const float support = fan.Fan().support;
  EXPECT_GT(support, 0.1f);
  EXPECT_GT(fan.OutlineWidth(), 325.0);
  EXPECT_GT(fan.OutlineHeight(), 0.1);
  // No temporary drawing is left behind.
  for (auto& [r, grp] : host::TheModel().groups)
    EXPECT_FALSE(grp.temporary) << "group " << r;
}

TEST_F(RadialFan, EndsInThePlanAndTheViews) {
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 90);
  const ProfilePoint o = fan.Geometry().outlet;
  // The expected offsets are taken from the computed profile, so this test checks how they are
  // laid onto the axes, not the profile itself. b1 is the distance between inlet and outlet along
  // the shaft.
  const double across = o.x, rise = o.y, b1 = 225;
  struct Case {
    int16_t binding, rotation, bindPoint;
    double x2, y2, z2;
    int16_t dir1, dir2;
  };
  // In a section, each rotation is a quarter turn about the vertical y: the pair (x, z) becomes
  // (z, -x), so (b1, across) goes to (across, -b1), while y stays at rise. The inlet's direction
  // code is nonzero just where the shaft lies along z, in rotations 1 and 3.
  for (const Case& c : std::vector<Case>{{0, 0, 1, b1, -across, rise, 0, 0},
                                         {1, 0, 1, b1, rise, across, 0, 1},
                                         {1, 1, 1, across, rise, -b1, 1, 0},
                                         {1, 2, 1, -b1, rise, -across, 0, 1},
                                         {1, 3, 1, -across, rise, b1, -1, 0}}) {
    ElementParams& p = fan.Params();
    p.binding = c.binding;
    p.rotation = c.rotation;
    p.bindPoint = c.bindPoint;
    // One fan serves all cases, so the point and angle are reset; the ends can then be read as
    // plain offsets from the origin.
    p.x = p.y = p.z = p.angle = 0;
    fan.ComputeEnds(-1);
    fan.SetEndDirections();
    const EndParams e1 = p.end[0], e2 = p.end[1];
    EXPECT_NEAR(e1.x, 0, 1e-6) << c.rotation;
    EXPECT_NEAR(e2.x, c.x2, 1e-6) << c.binding << c.rotation;
    EXPECT_NEAR(e2.y, c.y2, 1e-6) << c.binding << c.rotation;
    EXPECT_NEAR(e2.z, c.z2, 1e-6) << c.binding << c.rotation;
    EXPECT_EQ(e1.dirCode, c.dir1) << c.binding << c.rotation;
    EXPECT_EQ(e2.dirCode, c.dir2) << c.binding << c.rotation;
  }
  // Bound by the outlet in a plan: the inlet at (-b1, across), below it.
  ElementParams& p = fan.Params();
  p.binding = 0;
  p.rotation = 0;
  p.bindPoint = 2;
  // The point is still at the origin from the loop, so the inlet's offset is the first plan row
  // with all signs reversed.
  fan.ComputeEnds(-1);
  const EndParams e1 = p.end[0], e2 = p.end[1];
  EXPECT_NEAR(e2.x, 0, 1e-6);
  EXPECT_NEAR(e1.x, -b1, 1e-6);
  EXPECT_NEAR(e1.y, across, 1e-6);
  EXPECT_NEAR(e1.z, -rise, 1e-6);
  // A casing turned to 180 sends the outlet down in a plan.
  fan.Fan().angle = 180;
  // The direction follows the angle in the fan data directly, without new geometry or ends.
  fan.SetEndDirections();
  EXPECT_EQ(p.end[1].dirCode, -1);
}

TEST_F(RadialFan, BlockWithoutHeadAndReadBack) {
  CVentRad fan;
  const CRecordVentRad row = Row("ВРС-2,5", "АИР71A2");
  Choose(&fan, row, 90, 1);
  // The height must be set before Place, which writes the block.
  fan.Fan().installHeight = 500;
  HostRef o = Place(&fan);
  const std::vector<uint8_t> b = Block(o);
  ASSERT_EQ(b.size(), 429u);
  EXPECT_EQ(At<double>(b, 16), 775.0);  // axis: floor 0 + 500 + h 275
  // The fan data starts at byte 62 with the mark, and the other fan offsets count from there. It
  // is packed: the one-byte rotation at 148 is followed at once by the two-byte angle at 149.
  // Resizing a field would shift the later ones and make stored drawings unreadable.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 62)),
            FormText("ВРС-2,5").str());
  EXPECT_EQ(At<int32_t>(b, 62 + 98), 990);
  EXPECT_EQ(At<int16_t>(b, 62 + 149), 90);
  EXPECT_EQ(b[62 + 148], 1);
  EXPECT_EQ(At<float>(b, 62 + 163), 500.0f);
  EXPECT_EQ(At<float>(b, 62 + 167), 250.0f);  // d
  EXPECT_EQ(At<float>(b, 54), 23000.0f);      // price

  CVentRad back;
  ElementParams p;
  ASSERT_NE(ReadElementFromObject(&p, &back, o, true, false), nullptr);
  EXPECT_TRUE(back.ReadFromObject());
  const double thickness = p.mat.thickness, code = p.mat.code;
  // Reading back folds the rotation into the angle: 1 * 1000 + 90 = 1090, although Choose had put
  // a plain 90 there. The material code carries the rotation by itself.
  EXPECT_EQ(thickness, 1090);
  EXPECT_EQ(code, 1);
  const double L3 = p.L3, B3 = p.end[2].B, A3 = p.end[2].A, A1 = p.end[0].A;
  EXPECT_EQ(L3, 990);
  EXPECT_EQ(B3, 965);
  // End 3 pairs the casing size D in A with the pressure in B; the inlet's A is the diameter d.
  EXPECT_EQ(A3, 375);
  EXPECT_EQ(A1, 250);
  const int16_t variant = p.variant;
  EXPECT_EQ(variant, 250);
  EXPECT_EQ(std::string(p.mat.text2), FormText("АИР71A2").str());
  // This is the height above the floor as entered, not the axis height of 775.
  EXPECT_DOUBLE_EQ(back.GetMountingHeight(), 500);
}

// A block of the right size with damage is not read; a short one neither.
TEST_F(RadialFan, DamagedBlockIsNotRead) {
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 0);
  HostRef o = Place(&fan);
  // Two of the damaged fields are doubles, and the one at 62 + 167 is the float d, so the NaN has
  // to match the width of the field; eight bytes there would also overwrite its neighbour.
  for (size_t at : {size_t{0}, size_t{62 + 167}, size_t{265 + 120}}) {
    std::vector<uint8_t> b = Block(o);
    const double nan = NAN;
    const float nanf = NAN;
    if (at == 62 + 167)
      std::memcpy(b.data() + at, &nanf, sizeof nanf);
    else
      std::memcpy(b.data() + at, &nan, sizeof nan);
    // Each case damages a new object and a new copy of the block, so the original stays intact for
    // the next case.
    HostRef damaged = fan.CommitAtRecordPoint();
    HostWriteMacroDataEx(damaged, b.data(), static_cast<int>(b.size()),
                         kLibraryPath, "", kRadialFan, 4);
    CVentRad back;
    ElementParams p;
    EXPECT_EQ(ReadElementFromObject(&p, &back, damaged, true, false), nullptr)
        << at;
  }
  std::vector<uint8_t> b = Block(o);
  // One byte short of the 429 the block needs.
  HostWriteMacroDataEx(o, b.data(), 428, kLibraryPath, "", kRadialFan, 4);
  CVentRad back;
  EXPECT_FALSE(back.ReadUserData(o));
}

TEST_F(RadialFan, SpecificationTexts) {
  auto u8 = [](const std::string& s) { return hostdrv::ToUtf8(s); };
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 90, 1);
  std::string name, mark;
  fan.SpecificationText(fan.Params(), &name, &mark, false, false);
  EXPECT_EQ(u8(name),
            "Вентилятор радиальный\r\nВРС-2,5, положение корпуса Л90@1 ,\r\n"
            "в комплекте с электродвигателем\r\n N=0.75 кВт,  n=2850 "
            "об/мин\r\nи виброизоляторами ВИ-1 - 4 шт.");
  EXPECT_EQ(u8(mark), "ВРС-2,5\r\nАИР71A2");
  // Only the fan data changes here, yet the letter before the angle turns from Л to П, so the text
  // takes the rotation from there. With both flags set, the name also drops the mark, keeps the
  // motor on one line and writes the power with a decimal comma.
  fan.Fan().rotation = 0;
  fan.SpecificationText(fan.Params(), &name, &mark, true, true);
  EXPECT_EQ(u8(name),
            "Вентилятор радиальный, положение корпуса П90@1 ,\r\n"
            "в комплекте с электродвигателем N=0,75 кВт,  n=2850 "
            "об/мин\r\nи виброизоляторами ВИ-1 - 4 шт.");
}

TEST_F(RadialFan, RoundInsertAtTheInletRectangularAtTheOutlet) {
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 90);
  Place(&fan, 0);
  const std::vector<Placed> round = OfType(kRoundInsert);
  const std::vector<Placed> rect = OfType(kRectInsert);
  ASSERT_EQ(round.size(), 1u);
  ASSERT_EQ(rect.size(), 1u);
  // The insert names are built from the fan's own sizes: inlet diameter 250, outlet 175 by 175,
  // and the number 2.5 written with a comma.
  EXPECT_EQ(std::string(round[0].p.mat.name), FormText("ВГК 250 №2,5").str());
  EXPECT_EQ(std::string(rect[0].p.mat.name),
            FormText("ВГП 175х175 №2,5").str());
}

TEST_F(RadialFan, NoInsertsWhenDeclined) {
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 90);
  Place(&fan, 1);
  EXPECT_TRUE(OfType(kRoundInsert).empty());
  EXPECT_TRUE(OfType(kRectInsert).empty());
  EXPECT_EQ(OfType(kRadialFan).size(), 1u);
}

TEST_F(RadialFan, RebuildFromItsRecordInAPlanAndASection) {
  // The plan must come first, because the section layer stays current once it is set.
  for (bool section : {false, true}) {
    if (section) SectionLayer();
    CVentRad fan;
    Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 45);
    // The plan case turns the fan by its angle, the section case by its rotation, so both ways of
    // turning go through the rebuild.
    fan.Params().rotation = section ? 2 : 0;
    fan.Params().angle = section ? 0 : 90;
    HostRef o = Place(&fan);
    CVentRad reader;
    ElementParams rec;
    ASSERT_NE(ReadElementFromObject(&rec, &reader, o, true, false), nullptr);
    // A copy is needed, as RebuildObject writes the new ends into the same record.
    const EndParams want = rec.end[1];
    CVentRad again;
    ASSERT_TRUE(again.RebuildObject(o, &rec, true, -1)) << section;
    const EndParams got = rec.end[1];
    EXPECT_NEAR(got.x, want.x, 1e-6) << section;
    EXPECT_NEAR(got.y, want.y, 1e-6) << section;
    const int16_t rotation = rec.rotation;
    EXPECT_EQ(rotation, section ? 2 : 0);
  }
}

// In a section the menu's views 15-18 turn the fan.
TEST_F(RadialFan, ViewsOfTheSectionMenu) {
  SectionLayer();
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 0);
  EXPECT_EQ(fan.Params().binding, 1);
  for (int command = 15; command <= 18; ++command) {
    fan.OnPlacementMenu(command);
    const int16_t rotation = fan.Params().rotation;
    EXPECT_EQ(rotation, command - 15);
    fan.ComputeEnds(-1);
    fan.SetEndDirections();
    const int16_t dir1 = fan.Params().end[0].dirCode;
    // Commands 16 and 18 give rotations 1 and 3, where the inlet looks along the depth of the
    // section, towards opposite sides.
    EXPECT_EQ(dir1, command == 16 ? 1 : command == 18 ? -1 : 0) << command;
  }
}

// The stored selection shown view-only; a record without one shows nothing.
TEST_F(RadialFan, LoadEquipmentParamsNeedsAStoredSelection) {
  CVentRad fan;
  ElementParams rec;
  rec.mat.thickness = 90;
  EXPECT_FALSE(fan.LoadEquipmentParams(&rec));
  // The record is taken over even though the call returns false.
  const float thickness = fan.Params().mat.thickness;
  EXPECT_EQ(thickness, 90.0f);
}

// Sizes that are no sizes draw nothing and end nothing badly; view -1
// leaves no drawing behind.
TEST_F(RadialFan, BadSizesDrawNothing) {
  for (float v : {0.0f, -400.0f, float(NAN), float(INFINITY)}) {
    CVentRad fan;
    Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 0);
    // Choose has already computed geometry from good sizes, so it is computed again after the bad
    // ones are set. The fan must still commit as an object, even with nothing to draw.
    fan.Fan().dims.D = v;
    fan.Fan().dims.d = v;
    fan.ComputeGeometry();
    HostRef o = fan.CommitAtRecordPoint();
    EXPECT_TRUE(HostObjectExists(o));
  }
  CVentRad fan;
  Choose(&fan, Row("ВРС-2,5", "АИР71A2"), 0);
  // The count is taken after Choose, so only what ComputeEnds itself might leave in the model is
  // measured.
  const size_t before = host::TheModel().objects.size();
  fan.ComputeEnds(-1);
  EXPECT_EQ(host::TheModel().objects.size(), before);
}

}  // namespace

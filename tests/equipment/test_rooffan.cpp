// The roof fan element: its row codes, record, ends in plan and section,
// the ends it joins, its stored block, heights and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "elemtypes.h"
#include "fanfixture.h"
#include "hostdriver.h"
#include "layerattr.h"
#include "ventroof.h"

namespace {

// Checks a roof fan element from its catalogue row to what is drawn, stored and written about it.
// The fixture installs the sample rows of catalogue 24, and Row picks one and converts its codes.
// ApplyRoofFanRow then turns that row into the element's parameters, which the tests draw, commit
// as an object or read back from its block. Where the result depends on the view, Section has to
// set up the current layer before the fan is used.
class RoofFan : public FanTest {
 protected:
  void SetUp() override {
    FanTest::SetUp();
    InstallSamples({24});
  }
  static CDtaRoofVent Row(const char* model) {
    // Each row is copied, so the code exchange below changes only the row handed back.
    for (CDtaRoofVent r : ReadCatalogue<CDtaRoofVent>(24))
      if (std::string(r.MK_VENT) == FormText(model).str()) {
        ExchangeRoofFanCodes(&r);
        return r;
      }
    // A missing model fails the test without stopping it; the caller goes on with a default row.
    ADD_FAILURE() << "no sample row " << model;
    return CDtaRoofVent();
  }
  // Makes the current layer a vertical section (1) or a plan (0).
  static void Section(int16_t flag) {
    ParamView row;
    ReadLayerSystem(0, &row);
    row.section = flag;
    row.linked = 0;
    HostSetCurrentLayer(5);
    WriteLayerAttr(5, 1, row, 0);
  }
};

TEST_F(RoofFan, RowCodesAndRecord) {
  const CDtaRoofVent side = Row("ВКРБ-4"), up = Row("ВКРВ-4");
  const float v0 = side.Vbros, v1 = up.Vbros, purpose = up.kNazn;
  EXPECT_EQ(v0, 0.0f);
  EXPECT_EQ(v1, 1.0f);
  EXPECT_EQ(purpose, 0.0f);
  ElementParams p;
  // Starting from 2 shows that the first call keeps the binding point, so the 1 after the second
  // call can only come from H1 being 0.
  p.bindPoint = 2;
  ApplyRoofFanRow(&p, up, true);
  const double L = p.L, L3 = p.L3, R = p.R, d = p.end[0].A, D = p.end[1].A;
  EXPECT_EQ(L, 880);
  EXPECT_EQ(L3, 240);
  EXPECT_EQ(R, 160);
  EXPECT_EQ(d, 400);
  EXPECT_EQ(D, 800);
  EXPECT_EQ(p.mat.code, 1);
  EXPECT_EQ(p.bindPoint, 2);
  // Without an inlet piece binding point 1 is forced.
  CDtaRoofVent bare = up;
  bare.H1 = 0;
  ApplyRoofFanRow(&p, bare, true);
  EXPECT_EQ(p.bindPoint, 1);
}

// In a plan end 2 lies the inlet piece above end 1 (200 without one); in a
// section it lies above it in the drawing.
TEST_F(RoofFan, EndsInPlanAndSection) {
  struct Case {
    int16_t binding;
    float H1;
    double dy, dz;
  };
  for (const Case& c :
       std::vector<Case>{{1, 160, 0, 160}, {1, 0, 0, 200}, {0, 160, 160, 0}}) {
    CVentRoof fan;
    CDtaRoofVent row = Row("ВКРВ-4");
    row.H1 = c.H1;
    fan.Row() = row;
    ApplyRoofFanRow(&fan.Params(), row, true);
    // Here 1 means plan and 0 section, the reverse of the flag Section takes. It is set after the
    // row is applied, so ends that follow it must come from Draw.
    fan.Params().binding = c.binding;
    fan.Draw(-1);
    const EndParams e1 = fan.Params().end[0], e2 = fan.Params().end[1];
    EXPECT_NEAR(e2.y - e1.y, c.dy, 1e-9) << c.binding << " " << c.H1;
    EXPECT_NEAR(e2.z - e1.z, c.dz, 1e-9) << c.binding << " " << c.H1;
    EXPECT_EQ(e1.dirCode, c.binding == 1 ? -1 : 0);
    EXPECT_EQ(e2.dirCode, 2);
  }
}

TEST_F(RoofFan, JoinsOnlyEndsFacingUp) {
  struct Case {
    int16_t section, code;
    double angle;
    int owner;
    bool accepted;
  };
  // In a plan the direction code decides: 1 is accepted, 0 and -1 are not. In a section the code
  // must be 0 and the angle close to 90: 90.9 still passes, 92 does not. The last two rows repeat
  // the accepted plan case with other owner types, so only the owner can refuse them.
  for (const Case& c : std::vector<Case>{{0, 1, 0, kRoundDuct, true},
                                         {0, 0, 90, kRoundDuct, false},
                                         {0, -1, 0, kRoundDuct, false},
                                         {1, 0, 90, kRoundDuct, true},
                                         {1, 0, 90.9, kRoundDuct, true},
                                         {1, 0, 92, kRoundDuct, false},
                                         {1, 1, 90, kRoundDuct, false},
                                         {0, 1, 0, kRectDuctFan, false},
                                         {0, 1, 0, kGrille, false}}) {
    Section(c.section);
    CVentRoof fan;
    ParamTest end;
    end.ownerType = c.owner;
    end.dirCode = c.code;
    end.angle = c.angle;
    end.A = 400;
    EXPECT_EQ(fan.AcceptsEnd(end), c.accepted)
        << c.section << " " << c.code << " " << c.angle << " " << c.owner;
  }
}

TEST_F(RoofFan, BlockHoldsTheRowWithTheDischargeFirst) {
  CVentRoof fan;
  fan.Row() = Row("ВКРВ-4");
  ApplyRoofFanRow(&fan.Params(), fan.Row(), true);
  fan.Params().binding = 1;
  fan.Params().end[2].A = 2000;
  fan.Params().mounting = 1;
  HostRef o = fan.CommitAtRecordPoint();
  std::vector<uint8_t> b(static_cast<size_t>(HostMacroDataSize(o)));
  HostReadMacroData(o, b.data(), static_cast<int>(b.size()));
  // Stops here on a wrong size, before the fixed offsets below are read.
  ASSERT_EQ(b.size(), 511u);
  float v;
  // This row has Vbros 1 and kNazn 0, so 1 at byte 132 and 0 at byte 136 prove their order; equal
  // values would hide a swap.
  std::memcpy(&v, b.data() + 132, sizeof v);
  EXPECT_EQ(v, 1.0f);
  std::memcpy(&v, b.data() + 136, sizeof v);
  EXPECT_EQ(v, 0.0f);
  // The 2000 put into end[2].A above is stored as a float at byte 84.
  std::memcpy(&v, b.data() + 84, sizeof v);
  EXPECT_EQ(v, 2000.0f);
  CVentRoof back;
  ElementParams p;
  ASSERT_NE(ReadElementFromObject(&p, &back, o, true, false), nullptr);
  const double D = p.end[1].A;
  EXPECT_EQ(D, 800);
  EXPECT_EQ(p.mat.code, 1);
  // Read in a vertical section the stored angle is 0.
  Section(1);
  CVentRoof inSection;
  ASSERT_TRUE(inSection.ReadUserData(o));
  const float angle = inSection.Head().angle;
  EXPECT_EQ(angle, 0.0f);
}

TEST_F(RoofFan, HeightIsAbsoluteAndTextsName) {
  CVentRoof fan;
  fan.Params().z = 12500;
  EXPECT_DOUBLE_EQ(fan.GetMountingHeight(), 12500);
  fan.Row() = Row("ВКРВ-4");
  std::string name, mark;
  fan.SpecificationText(fan.Params(), &name, &mark, false, false);
  EXPECT_EQ(hostdrv::ToUtf8(name),
            "Вентилятор крышный\r\nВКРВ-4 в комплекте с\r\nэлектродвигателем"
            "\r\nN=0.55 кВт,  n=1420 об/мин");
  EXPECT_EQ(hostdrv::ToUtf8(mark), "ВКРВ-4\r\nАИР71A4");
}

// A row without a base width is drawn as wide as the casing and keeps it.
TEST_F(RoofFan, SectionDrawingAndSketch) {
  Section(1);
  CVentRoof fan;
  CDtaRoofVent row = Row("ВКРБ-4");
  row.D2 = 0;
  fan.Row() = row;
  ApplyRoofFanRow(&fan.Params(), row, true);
  fan.Params().binding = 0;
  EXPECT_TRUE(HostObjectExists(fan.CommitAtRecordPoint()));
  // The width is filled into the fan's own row; the local row keeps D2 at 0, and so does its copy
  // used below.
  const float D2 = fan.Row().D2;
  EXPECT_EQ(D2, 800.0f);
  CVentRoof sketch;
  EXPECT_NE(sketch.DrawSketch(1, Row("ВКРБ-4")), 0);
  EXPECT_FALSE(sketch.ForcesBinding());
  CDtaRoofVent bad = row;
  // A diameter that is not a number yields no sketch, and DrawSketch returns 0 instead of a group.
  bad.D = NAN;
  CVentRoof none;
  EXPECT_EQ(none.DrawSketch(1, bad), 0);
}

}  // namespace

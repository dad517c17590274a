// Flexible inserts: the fan number of the catalogue, joining only to fans,
// attaching to a fan end, the stored block and in-duct placement.
#include <cstring>
#include <limits>

#include "inlinefixture.h"
#include "insert.h"

namespace {

// Checks flexible inserts from catalogue lookup to drawing. Fan numbers are held as hundredths in
// the record's variant, and that value links the tests: it selects the catalogue row, decides
// which fan ends may be joined, is taken over from a fan on attaching, and is written to and read
// from the stored block. Tests that need a catalogue call the table helper first; the others work
// on records alone. The later tests place inserts in a document and inspect the resulting elements
// or duct lengths.
class Inserts : public InlineTest {
 protected:
  // Table 16 serves the rectangular insert and has both A and B before the length; table 17 serves
  // the round one and has a single diameter. The fan number follows the length in both.
  void Tables() {
    Table(16, {"VGP 220x220 N3,15\t220\t220\t150\t3.15\t1.46\t1352.6",
               "VGP 280x280 N4\t280\t280\t160\t4\t1.86\t1476.6"});
    Table(17, {"VGK 315 N3,15\t315\t150\t3.15\t1.64\t1308.4",
               "VGK 400 N4\t400\t170\t4\t2.09\t1447.9"});
  }
  // A is fixed at 400, so cases differ only in owner type, fan number and B; B = 0 makes the end
  // round.
  static ParamTest FanEnd(int ownerType, int variant, double B) {
    ParamTest n;
    n.ownerType = ownerType;
    n.ownerVariant = static_cast<int16_t>(variant);
    n.A = 400;
    n.B = B;
    return n;
  }
};

TEST(FanNumber, CatalogueTextReadsAsHundredths) {
  struct Case {
    const char* text;
    size_t width;
    int expected;  // -1: no number
  };
  // The point and the comma are both accepted, leading blanks are skipped and reading stops at the
  // first foreign character, so "2.5x" gives 250. With width 3, "3.159" is cut to "3.1" and gives
  // 310.
  const Case cases[] = {
      {"3.15", 40, 315},   {"4", 40, 400},    {"3,15", 40, 315},
      {" 12.5", 40, 1250}, {"2.5x", 40, 250}, {"", 40, -1},
      {"abc", 40, -1},     {"400", 40, -1},  // 40000 does not fit
      {"3.159", 3, 310},                     // read to the width only
  };
  for (const Case& c : cases) {
    auto n = FanNumberOf(c.text, c.width);
    EXPECT_EQ(n ? *n : -1, c.expected) << c.text;
  }
}

TEST_F(Inserts, RowIsChosenBySectionAndFanNumber) {
  Tables();
  struct Case {
    int type;
    double A, B;
    int fan;
    const char* mark;
    double L;
  };
  // The section may be slightly off, as 281 × 279 still finds 280 × 280, but the fan number must
  // match: 401 does not find the row for 400. When no row fits, the name is empty and L keeps the
  // 5 it was given, which is why that start value differs from every catalogue length.
  const Case cases[] = {
      {16, 220, 220, 315, "VGP 220x220 N3,15", 150},
      {16, 281, 279, 400, "VGP 280x280 N4", 160},
      {16, 280, 280, 315, "", 5},  // section of another fan number
      {17, 315, 0, 315, "VGK 315 N3,15", 150},
      {17, 400, 0, 400, "VGK 400 N4", 170},
      {17, 400, 0, 401, "", 5},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CElement> e(GlobalVent->CreateElement(c.type));
    e->SetParams(Record(c.A, c.B, 5, c.fan));
    EXPECT_EQ(e->FindCatalogueRecord(0), *c.mark ? 1 : 0) << c.mark;
    EXPECT_STREQ(e->Params().mat.name, c.mark);
    EXPECT_EQ(e->Params().L, c.L) << c.mark;
    if (*c.mark) {
      EXPECT_EQ(e->Params().end[1].A, e->Params().end[0].A);
    }
  }
}

TEST_F(Inserts, JoinOnlyFansOfTheirOwnNumberAndSection) {
  CInsertCir round;
  round.SetParams(Record(400, 0, 150, 400));
  CInsertRect rect;
  rect.SetParams(Record(400, 300, 150, 400));
  struct Case {
    ParamTest end;
    bool round, rect;
  };
  // Here the number has a tolerance, unlike in the catalogue lookup: an insert for 400 joins a fan
  // of 401 but not one of 402. Owner types 6 and 1 are refused even though number and section fit,
  // so the type is checked as well.
  const Case cases[] = {
      {FanEnd(23, 401, 0), true, false},   {FanEnd(23, 402, 0), false, false},
      {FanEnd(15, 400, 300), false, true}, {FanEnd(26, 399, 300), false, true},
      {FanEnd(6, 400, 0), false, false},  // a straight duct
      {FanEnd(1, 400, 300), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(round.AcceptsEnd(c.end), c.round)
        << c.end.ownerType << " " << c.end.ownerVariant;
    EXPECT_EQ(rect.AcceptsEnd(c.end), c.rect)
        << c.end.ownerType << " " << c.end.ownerVariant;
  }
}

TEST_F(Inserts, AttachedToTheFanEndNamedByTheBindingPoint) {
  Tables();
  // A fan's record: end 1 round at (0, 0), end 2 round at (500, 300).
  ElementParams fan = Record(315, 0, 0, 400);
  fan.end[0].x = 0;
  fan.end[0].y = 0;
  fan.end[0].angle = 180;
  fan.end[1].A = 400;
  fan.end[1].B = 0;
  fan.end[1].x = 500;
  fan.end[1].y = 300;
  fan.end[1].angle = 0;
  fan.bindPoint = 2;
  // Its material part carries the fan's own values (a radial fan's left
  // rotation and casing angle 90), no material of the insert's.
  fan.mat.code = 1;
  fan.mat.thickness = 90;
  fan.mat.density = 7.85f;
  CInsertCir insert;
  ASSERT_TRUE(insert.AttachTo(23, fan));
  EXPECT_EQ(insert.Params().bindPoint, 1);
  auto placed = Elements();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].type, 17);
  const ElementParams& p = placed[0].p;
  EXPECT_DOUBLE_EQ(p.x, 500);
  EXPECT_DOUBLE_EQ(p.y, 300);
  EXPECT_DOUBLE_EQ(p.end[0].A, 400);
  EXPECT_STREQ(p.mat.name, "VGK 400 N4");
  EXPECT_DOUBLE_EQ(p.L, 170);
  const int32_t material = p.mat.code;
  const float thickness = p.mat.thickness;
  EXPECT_EQ(material, 0);
  EXPECT_EQ(thickness, 0.0f);
  // No row for the fan's number: refused with a warning, nothing placed.
  fan.variant = 500;
  CInsertCir other;
  EXPECT_FALSE(other.AttachTo(23, fan));
  // The three severities are added up, so the test requires exactly one message 1008 whatever its
  // level.
  EXPECT_EQ(CountJournal("error", 1008) + CountJournal("warning", 1008) +
                CountJournal("info", 1008),
            1);
  EXPECT_EQ(Elements().size(), 1u);
}

TEST_F(Inserts, StoredBlockKeepsAirFlowAndFanNumber) {
  for (int type : {16, 17}) {
    std::unique_ptr<CElement> e(GlobalVent->CreateElement(type));
    ElementParams r = Record(400, type == 16 ? 300 : 0, 150, 315);
    // A deliberately wrong second end: reading must rebuild it from the first, so the 7 must not
    // come back.
    r.end[1].A = 7;
    r.end[2].A = 2500;  // air flow, m3/h
    CopyText(r.mat.name, "VGK 400");
    e->SetParams(r);
    HostRef o = e->CreateObject(0, 0, 0, 0);
    auto b = StoredBlock<InsertBlock>(o);
    EXPECT_STREQ(b.designation, "VGK 400");
    EXPECT_EQ(b.fanNumber, 315);
    EXPECT_FLOAT_EQ(b.airFlow, 2500.f);
    EXPECT_FLOAT_EQ(b.L, 150.f);
    ElementParams back;
    ASSERT_TRUE(Read(type, o, &back));
    EXPECT_DOUBLE_EQ(back.end[2].A, 2500);
    EXPECT_EQ(back.end[1].A, back.end[0].A);
    EXPECT_EQ(back.variant, 315);
    EXPECT_STREQ(back.mat.name, "VGK 400");
    // The same object is rewritten with an infinite air flow. Reading must then fail as a whole
    // rather than hand a non-finite number on to the record.
    b.airFlow = std::numeric_limits<float>::infinity();
    HostWriteMacroDataEx(o, &b, sizeof b, "Brisora\\Brisora.rtw", "t", type, 0);
    EXPECT_FALSE(Read(type, o, &back)) << type;
  }
}

// Both calls report success, so only the duct lengths tell the two apart. The round insert leaves
// 1000 as it was; the rectangular one removes its own length at 400, leaving 400 and 1000 − 400 −
// 150 = 450. The point lies 20 off the axis, which must not affect the cut.
TEST_F(Inserts, RoundInsertLeavesTheDuctWholeRectangularBreaksIt) {
  Duct(false, 400, 0, 1000);
  CInsertCir round;
  round.SetParams(Record(400, 0, 150, 400));
  round.Params().inDuct = 1;
  round.SetCurrentPoint(400, 20);
  EXPECT_TRUE(round.BreakDuctAt(400, 20));
  EXPECT_EQ(DuctLengths(), std::vector<double>{1000});
  // A fresh document keeps the round duct from the first half out of the lengths counted below.
  doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  Duct(true, 400, 300, 1000);
  CInsertRect rect;
  rect.SetParams(Record(400, 300, 150, 400));
  rect.Params().inDuct = 1;
  rect.SetCurrentPoint(400, 20);
  EXPECT_TRUE(rect.BreakDuctAt(400, 20));
  EXPECT_EQ(DuctLengths(), (std::vector<double>{400, 450}));
}

TEST_F(Inserts, PreviewUsesFixedSizesForEveryBinding) {
  for (int type : {16, 17})
    for (int binding : {0, 1, 2}) {
      std::unique_ptr<CElement> e(GlobalVent->CreateElement(type));
      // All sizes are zero, so the 100 and 50 expected below can only be the preview's own values;
      // they are read from the element, not from this record.
      ElementParams r = Record(0, 0, 0);
      r.binding = static_cast<int16_t>(binding);
      HostRef g = e->BuildPreview(r);
      ASSERT_NE(g, 0);
      EXPECT_DOUBLE_EQ(e->Params().end[0].A, 100) << type;
      EXPECT_DOUBLE_EQ(e->Params().L, 50) << type;
      // Each pass builds its own group, so it is released here before the next one.
      HostReleaseGroup(g);
    }
}

}  // namespace

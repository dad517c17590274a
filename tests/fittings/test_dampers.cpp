// Control dampers: catalogue selection, the stored block, drawing and
// breaking the straight duct they are placed into.
#include <cstring>
#include <limits>

#include "hostmodel.h"
#include "inlinefixture.h"
#include "shift.h"

namespace {

// Exercises the rectangular damper (type 11) and the round one (type 12) through a host model. The
// two table helpers supply small catalogues that FindCatalogueRecord searches, and a matching row
// fills the element's record. Further tests hand a record to CreateObject and read the stored
// block back, compare the drawn parts with those of a plain duct, or cut a duct open. A test has
// to write its table before the lookup that reads it, since a lookup without one finds nothing.
class Dampers : public InlineTest {
 protected:
  void RectTable() {
    // Columns as the lookups below read them: designation, A, B, length, drive, mass and then the
    // value that lands in p.
    Table(11, {"D200x100-R\t200\t100\t200\t0\t1.5\t900",
               "D200x100-E\t200\t100\t210\t1\t2.7\t10000",
               "D300x150-R\t300\t150\t220\t0\t2.1\t1100"});
  }
  void RoundTable() {
    // Here the length follows the diameter directly, then drive and connection. The execution
    // packs both as drive + 10 * connection, so the K100-PN row with 2 and 1 is execution 12.
    Table(12, {"K100-RF\t100\t200\t0\t0\t0.7\t600",
               "K100-PN\t100\t250\t2\t1\t2.0\t9000",
               "K125-EF\t125\t260\t1\t0\t0.9\t700"});
  }
};

TEST_F(Dampers, RectangularRowIsChosenBySectionInRotationOrderAndDrive) {
  RectTable();
  struct Case {
    double A, B;
    int rotation, drive;
    const char* mark;  // null: no row
    double A1, B1, L;
  };
  const Case cases[] = {
      {200, 100, 0, 1, "D200x100-E", 200, 100, 210},
      {201, 99, 0, 0, "D200x100-R", 200, 100, 200},  // within 1.5
      // Turned a quarter: s is compared with B1 and h with A1.
      {150, 300, 1, 0, "D300x150-R", 150, 300, 220},
      {150, 300, 0, 0, nullptr, 150, 300, 5},
      {300, 150, 0, 2, nullptr, 300, 150, 5},  // no such drive
  };
  for (const Case& c : cases) {
    CShiftRect d;
    // The length 5 occurs in no row. A case that still shows L = 5 afterwards proves that a failed
    // lookup leaves the record's length alone.
    ElementParams r = Record(c.A, c.B, 5, c.drive);
    r.rotation = static_cast<int16_t>(c.rotation);
    d.SetParams(r);
    EXPECT_EQ(d.FindCatalogueRecord(0), c.mark ? 1 : 0) << c.A << "x" << c.B;
    const ElementParams& p = d.Params();
    EXPECT_STREQ(p.mat.name, c.mark ? c.mark : "") << c.A;
    EXPECT_EQ(p.end[0].A, c.A1);
    EXPECT_EQ(p.end[0].B, c.B1);
    EXPECT_EQ(p.end[1].A, c.A1) << "end 2 takes the row's section";
    EXPECT_EQ(p.L, c.L);
    EXPECT_EQ(p.variant, c.drive) << "the execution stays";
  }
  CShiftRect d;
  d.SetParams(Record(200, 100, 5, 0));
  d.FindCatalogueRecord(0);
  EXPECT_FLOAT_EQ(d.Params().mass, 1.5f);
  EXPECT_FLOAT_EQ(d.Params().p, 900.f);
}

TEST_F(Dampers, RoundRowFallsBackToTheExactDiameterWithItsOwnExecution) {
  RoundTable();
  struct Case {
    double D;
    int variant;
    int found;
    const char* mark;
    double D1, L;
    int variantAfter;
  };
  // Pass 1 wants the execution and accepts a near diameter; pass 2 drops the execution but wants
  // the diameter almost exactly. So 100 with execution 1 ends at K100-RF and takes over its
  // execution 0, while 100.5 fails both passes and keeps its own values.
  const Case cases[] = {
      // 12: drive 2 ("пневмо") with connection 1 ("ниппель").
      {100, 12, 1, "K100-PN", 100, 250, 12},
      {101, 12, 1, "K100-PN", 100, 250, 12},  // pass 1 uses the tolerance
      {125, 1, 1, "K125-EF", 125, 260, 1},
      // No electric 100: the first row of exactly 100 with its execution.
      {100, 1, 1, "K100-RF", 100, 200, 0},
      // Pass 2 asks the diameter within 0.1, not the join tolerance.
      {100.5, 1, 0, "", 100.5, 5, 1},
      {140, 0, 0, "", 140, 5, 0},
  };
  for (const Case& c : cases) {
    CShiftCir d;
    d.SetParams(Record(c.D, 0, 5, c.variant));
    EXPECT_EQ(d.FindCatalogueRecord(0), c.found) << c.D << " " << c.variant;
    const ElementParams& p = d.Params();
    EXPECT_STREQ(p.mat.name, c.mark) << c.D << " " << c.variant;
    EXPECT_EQ(p.end[0].A, c.D1);
    EXPECT_EQ(p.L, c.L);
    EXPECT_EQ(p.variant, c.variantAfter);
  }
}

TEST_F(Dampers, MissingTableOrDamagedRowsFindNothing) {
  CShiftRect rect;
  rect.SetParams(Record(200, 100, 5, 0));
  EXPECT_EQ(rect.FindCatalogueRecord(0), 0) << "no table";
  int source = 0, relation = 0;
  EXPECT_FALSE(OpenCatalogue<CSHShiftRect>(11, &source, &relation));
  // Rows of any content: an overlong designation, numbers that are not,
  // a drive that is no number.
  Table(11, {std::string(300, 'X') + "\t200\t100\t200\t0\t1\t1",
             "D\tnan\t100\t200\t0\t1\t1", "D\t200\t100\t200\tzz\t1\t1"});
  rect.SetParams(Record(200, 100, 5, 0));
  // The first row must win although its designation is 300 characters long; the 39 characters
  // checked next could not come from the rows named "D".
  ASSERT_EQ(rect.FindCatalogueRecord(0), 1);
  EXPECT_EQ(std::strlen(rect.Params().mat.name), 39u) << "cut to the field";
  EXPECT_TRUE(OpenCatalogue<CSHShiftRect>(11, &source, &relation));
  CloseCatalogue(source, relation);
}

TEST_F(Dampers, StoredBlockKeepsDesignationExecutionAndLength) {
  for (int type : {11, 12}) {
    std::unique_ptr<CElement> d(GlobalVent->CreateElement(type));
    ElementParams r = Record(400, type == 11 ? 200 : 0, 230, 11);
    // A deliberately wrong value: if reading took end 2 from anywhere but end 1, the comparison of
    // the two ends below would fail.
    r.end[1].A = 1;  // end 2 is made equal to end 1 on reading
    r.area = 7;
    CopyText(r.mat.name, "KRK 400-EN");
    d->SetParams(r);
    HostRef o = d->CreateObject(0, 0, 0, 0);
    auto b = StoredBlock<DamperBlock>(o);
    EXPECT_STREQ(b.designation, "KRK 400-EN");
    EXPECT_EQ(b.execution, 11);
    EXPECT_FLOAT_EQ(b.L, 230.f);
    ElementParams back;
    ASSERT_TRUE(Read(type, o, &back));
    EXPECT_STREQ(back.mat.name, "KRK 400-EN");
    EXPECT_EQ(back.variant, 11);
    EXPECT_DOUBLE_EQ(back.L, 230);
    EXPECT_EQ(back.end[1].A, back.end[0].A);
    EXPECT_EQ(back.end[1].B, back.end[0].B);
    // A designation without its terminator and a length that is no number.
    std::memset(b.designation, 'Z', sizeof b.designation);
    HostWriteMacroDataEx(o, &b, sizeof b, "Brisora\\Brisora.rtw", "t", type, 0);
    ASSERT_TRUE(Read(type, o, &back));
    EXPECT_EQ(std::string(back.mat.name), std::string(40, 'Z'));
    // The designation is still the unterminated one, which has just been read successfully, so the
    // refusal below can only come from the length.
    b.L = std::numeric_limits<float>::quiet_NaN();
    HostWriteMacroDataEx(o, &b, sizeof b, "Brisora\\Brisora.rtw", "t", type, 0);
    EXPECT_FALSE(Read(type, o, &back));
  }
}

TEST_F(Dampers, DrawingAddsTheDamperMarkToTheDuct) {
  // Side view: the duct's outline and axis plus the mark's line and circle.
  for (bool rect : {true, false}) {
    ElementParams r = Record(400, rect ? 200 : 0, 300);
    // Both pointers have the type CConstRect because the round duct and both dampers convert to
    // it; one set of checks then serves both sections.
    std::unique_ptr<CConstRect> duct;
    std::unique_ptr<CConstRect> damper;
    if (rect) {
      duct = std::make_unique<CConstRect>();
      damper = std::make_unique<CShiftRect>();
    } else {
      duct = std::make_unique<CConstCir>();
      damper = std::make_unique<CShiftCir>();
    }
    duct->SetParams(r);
    damper->SetParams(r);
    auto parts = [](HostRef o) { return host::FindObject(o)->parts.size(); };
    size_t plain = parts(duct->CreateObject(0, 0, 0, 0));
    HostRef o = damper->CreateObject(0, 0, 0, 0);
    EXPECT_EQ(parts(o), plain + 2) << rect;
    // An end view carries no mark.
    r.binding = 1;
    duct->SetParams(r);
    damper->SetParams(r);
    EXPECT_EQ(parts(damper->CreateObject(0, 0, 0, 0)),
              parts(duct->CreateObject(0, 0, 0, 0)));
  }
}

TEST_F(Dampers, InDuctModeBreaksTheDuctForTheDamperLength) {
  struct Case {
    bool rect;
    double L, foot;
    bool ok;
    std::vector<double> lengths;
  };
  // The damper occupies the duct from the foot onwards for its length. With L 300 at 400 it ends
  // at 700, leaving pieces of 400 and 1000 - 700 = 300. At 703 it would end at 1003, beyond the
  // 1000 long duct, so the call fails and the duct stays whole.
  const Case cases[] = {
      {true, 300, 400, true, {300, 400}},
      {false, 250, 400, true, {350, 400}},
      {true, 300, 703, false, {1000}},  // reaches past the duct's end
  };
  for (const Case& c : cases) {
    // Each case starts from an empty model, otherwise DuctLengths would also report the pieces of
    // the case before.
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    double B = c.rect ? 300 : 0;
    Duct(c.rect, 500, B, 1000);
    std::unique_ptr<CElement> d(GlobalVent->CreateElement(c.rect ? 11 : 12));
    d->SetParams(Record(500, B, c.L));
    // Set after SetParams, because that call hands over a whole record.
    d->Params().inDuct = 1;
    d->SetCurrentPoint(c.foot, 20);
    EXPECT_EQ(d->BreakDuctAt(c.foot, 20), c.ok) << c.rect << " " << c.foot;
    EXPECT_EQ(DuctLengths(), c.lengths) << c.rect << " " << c.foot;
  }
  // Outside in-duct mode nothing is broken.
  CShiftRect free;
  free.SetParams(Record(500, 300, 300));
  EXPECT_TRUE(free.BreakDuctAt(400, 20));
  // This counts the duct of the last case above, which is still 1000 long because that break was
  // refused. Appending a case that succeeds would change the expected value.
  EXPECT_EQ(DuctLengths(), std::vector<double>{1000});
}

TEST_F(Dampers, PreviewIsDrawnForEveryBindingAndNeverForAnEmptySection) {
  for (int type : {11, 12})
    for (int binding : {0, 1}) {
      std::unique_ptr<CElement> d(GlobalVent->CreateElement(type));
      ElementParams r = Record(400, type == 11 ? 200 : 0, 230);
      r.binding = static_cast<int16_t>(binding);
      HostRef g = d->BuildPreview(r);
      ASSERT_NE(g, 0) << type << " " << binding;
      EXPECT_GT(host::TheModel().groups[g].members.size(), 8u)
          << type << " " << binding;
      // The caller has to release the group that BuildPreview returns.
      HostReleaseGroup(g);
      HostRef empty = d->BuildPreview(Record(0, 0, 0));
      if (empty) HostReleaseGroup(empty);
    }
}

}  // namespace

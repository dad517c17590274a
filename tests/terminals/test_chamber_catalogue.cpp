// Plenum chamber catalogue: the row of table 22, its executions with their
// fit checks, the choice by model name and the orientation carried between
// a chamber and its grille.
#include <cstring>
#include <string>

#include "cameras.h"
#include "drawingfixture.h"
#include "hostdriver.h"

namespace {

// Follows a chamber from its table line to the element record. A test writes lines with Row and
// Table, or installs the sample database, and Rows reads them back; SplitChamberRow then makes up
// to three executions of one row, while SelectChamberByName and ChamberParamsForModel fill an
// ElementParams from the table. The record keeps its outlet and body sections turned according to
// `rotation`, so sizes are compared through GetChamberSections wherever catalogue terms matter.
// The last group of checks passes binding, rotation and side between a chamber and its grille. The
// table has to be in place before a call that reads it.
class ChamberCatalogue : public DrawingTest {
 protected:
  // One table line: designation, sizes, flags, flows, then pictures named
  // "<tag>_p<k>" and "<tag>_v<k>".
  static std::string Row(const std::string& marka, double s1, double h1,
                         double s2, double h2, double dL, double s3, double h3,
                         const char* isp1, const char* isp2, const char* isp3,
                         double qmin = 100, double qmax = 900) {
    // %g writes 400.2 as "400.2" and 200 as "200", so the tenths that decide the fit checks reach
    // the table without padding zeros.
    auto n = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%g", v);
      return std::string(b);
    };
    std::string t = "\t";
    // The order of the fields is the column order of the table, so a value moved here lands in
    // another field. Of the fixed texts, 50 comes back as the record's R and 30 as its L3.
    std::string r = marka + t + n(s1) + t + n(h1) + t + n(s2) + t + n(h2) + t +
                    n(dL) + t + n(s3) + t + n(h3) + t + "50\t7\t30\t" + isp1 +
                    t + isp2 + t + isp3 + t + n(qmin) + t + n(qmax);
    // The two pictures of an execution stand side by side: for "PIC" the columns run PIC_p1,
    // PIC_v1, PIC_p2, PIC_v2, PIC_p3, PIC_v3.
    for (int k = 1; k <= 3; ++k)
      r += t + marka + "_p" + std::to_string(k) + t + marka + "_v" +
           std::to_string(k);
    // The name test reads these three back as material code 12, mass 2.5 and p 900.
    return r + "\t12\t2.5\t900";
  }
  // Reads the table anew at each call, so a test gets rows untouched by an earlier
  // SplitChamberRow, which can write to the row it is given.
  static std::vector<CSHCamRow> Rows() {
    return ReadCatalogue<CSHCamRow>(kChamberType);
  }
};

TEST_F(ChamberCatalogue, SampleTableReadsWholeRowsInColumnOrder) {
  UseSampleDatabase();
  std::vector<CSHCamRow> rows = Rows();
  ASSERT_EQ(rows.size(), 17u);
  const CSHCamRow& r = rows[0];
  EXPECT_EQ(hostdrv::ToUtf8(r.Marka), "КСП 300х150");
  double s1 = r.s1, h2 = r.h2, dL = r.dL, s3 = r.s3, h3 = r.h3;
  double qmin = r.Qmin, qmax = r.Qmax, m = r.m, p = r.p, dR2 = r.dR2max;
  EXPECT_EQ(s1, 160);
  EXPECT_EQ(h2, 150);
  EXPECT_EQ(dL, 200);
  EXPECT_EQ(s3, 340);
  EXPECT_EQ(h3, 250);
  EXPECT_EQ(dR2, 30);
  EXPECT_EQ(qmin, 240);
  EXPECT_EQ(qmax, 650) << "the second Qmin column is the highest flow";
  EXPECT_DOUBLE_EQ(m, 1.59);
  EXPECT_DOUBLE_EQ(p, 892.9);
  EXPECT_STREQ(r.JPG_P3, "ksp_300x150.jpg");
  EXPECT_STREQ(r.idMarka, "1");

  // Its executions: the side one is off in the table, top/bottom and rear
  // are on; a rectangular-inlet row offers all three.
  CSHCamRow row = rows[0];
  CSHCam e1, e2, e3;
  ASSERT_TRUE(SplitChamberRow(&row, &e1, &e2, &e3, 1));
  EXPECT_EQ(e1.code, kChamberNone);
  EXPECT_STREQ(e1.Marka, "-");
  EXPECT_EQ(e2.code, kChamberTopBottom);
  EXPECT_EQ(e3.code, kChamberRear);
  EXPECT_EQ(e3.material, 1);
  // Taken by value because the split may change the row's flags, and `rows` is const-free but
  // should stay as read.
  for (CSHCamRow r2 : rows)
    if (hostdrv::ToUtf8(r2.Marka) == "КСП 400х200/300х150") {
      ASSERT_TRUE(SplitChamberRow(&r2, &e1, &e2, &e3, 0));
      EXPECT_EQ(e1.code, kChamberSide);
      EXPECT_EQ(e2.code, kChamberTopBottom);
      EXPECT_EQ(e3.code, kChamberRear);
      EXPECT_EQ(e1.h1, 150) << "rectangular inlet";
      EXPECT_STREQ(e3.characteristic, "ksp_400x200_300x150_v.jpg");
    }
}

// The outlet width s2 is compared with the body width s3 for top/bottom and rear, and with the
// length dL for the side. WIDE has 400.2 against 400 and 450, so only the side is left; SHORT has
// a length of 300 and loses that one too.
TEST_F(ChamberCatalogue, FitChecksTurnFlagsOffAndSetTheCodes) {
  // Outlet 0.2 wider than the body: neither on top/bottom nor at the rear;
  // on the side it is judged against the length.
  Table(kChamberType,
        {Row("WIDE", 200, 0, 400.2, 200, 450, 400, 300, "1", "1", "1"),
         Row("EDGE", 200, 0, 400.1, 200, 450, 400, 300, "0", "1", "1"),
         Row("SHORT", 200, 0, 400.2, 200, 300, 400, 300, "1", "1", "1"),
         Row("FLAGS", 200, 0, 300, 200, 450, 400, 300, " 1", "01", "x1")});
  std::vector<CSHCamRow> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  CSHCam e1, e2, e3;

  ASSERT_TRUE(SplitChamberRow(&rows[0], &e1, &e2, &e3, 1));
  EXPECT_EQ(e1.code, kChamberSide);
  EXPECT_STREQ(e1.Marka, "WIDE");
  EXPECT_EQ(e2.code, kChamberNone);
  EXPECT_EQ(e3.code, kChamberNone);
  EXPECT_STREQ(e2.Marka, "-");
  EXPECT_STREQ(e3.Marka, "-");
  // The result of the fit check is written back into the row itself, so after the call rows[0] no
  // longer holds the flags of the table.
  EXPECT_STREQ(rows[0].Isp1, "1");
  EXPECT_STREQ(rows[0].Isp2, "0") << "a failed fit turns the flag off";
  EXPECT_STREQ(rows[0].Isp3, "0");

  ASSERT_TRUE(SplitChamberRow(&rows[1], &e1, &e2, &e3, 1));
  EXPECT_EQ(e1.code, kChamberNone) << "flag off";
  EXPECT_EQ(e2.code, kChamberTopBottom) << "0.1 over still fits";
  EXPECT_EQ(e3.code, kChamberRear);

  // The split returns false once no execution is left, though the three flags were on in the
  // table.
  EXPECT_FALSE(SplitChamberRow(&rows[2], &e1, &e2, &e3, 1))
      << "outlet longer than the side and wider than the body";

  ASSERT_TRUE(SplitChamberRow(&rows[3], &e1, &e2, &e3, 1));
  EXPECT_EQ(e1.code, kChamberSide) << "\" 1\" reads 1";
  EXPECT_EQ(e2.code, kChamberTopBottom) << "\"01\" reads 1";
  EXPECT_EQ(e3.code, kChamberNone) << "a text that is no number reads 0";
}

TEST_F(ChamberCatalogue, PictureColumnFollowsTheSystemKind) {
  Table(kChamberType,
        {Row("PIC", 200, 0, 300, 200, 450, 400, 300, "1", "1", "1")});
  struct Case {
    int kind;
    const char* suffix;
  } cases[] = {{1, "_p"}, {0, "_v"}, {-1, "_v"}};
  // The same row is split once for each system kind: 1 takes the "_p" pictures, 0 and -1 the "_v"
  // ones. The number in the name follows the execution, e[0] giving 1 and e[2] giving 3.
  for (const Case& c : cases) {
    CSHCamRow row = Rows().at(0);
    CSHCam e[3];
    ASSERT_TRUE(SplitChamberRow(&row, &e[0], &e[1], &e[2], c.kind));
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(std::string(e[k].characteristic),
                std::string("PIC") + c.suffix + std::to_string(k + 1))
          << "system kind " << c.kind;
  }
}

// Both names occur twice with different sizes, so the sizes in the record tell which row was
// taken: length 450 is the first TWIN, 460 would be the second.
TEST_F(ChamberCatalogue, SelectByNameTakesTheFirstAvailableExecution) {
  Table(kChamberType,
        {Row("NONE", 200, 0, 300, 200, 450, 400, 300, "0", "0", "0"),
         Row("TWIN", 200, 0, 300, 200, 450, 400, 300, "0", "0", "1", 1, 2),
         Row("TWIN", 250, 100, 300, 200, 460, 400, 300, "1", "1", "1", 3, 4),
         Row("NONE", 210, 0, 300, 200, 450, 400, 300, "0", "1", "0")});
  ElementParams r;
  r.variant = kChamberNone;
  // Set before the selection, because the sizes are stored according to the rotation the record
  // already has. The 300x200 outlet is then kept as 200x300 and the 400x300 body as 300x400.
  r.rotation = 1;
  ASSERT_TRUE(SelectChamberByName(&r, "TWIN", 1));
  EXPECT_STREQ(r.mat.name, "TWIN");
  int16_t code = r.variant;
  EXPECT_EQ(code, kChamberRear) << "first row: only the rear execution";
  ChamberSections s = GetChamberSections(r);
  EXPECT_EQ(s.A1, 200);
  EXPECT_EQ(s.A2, 300);
  EXPECT_EQ(s.B2, 200);
  EXPECT_EQ(s.A3, 400);
  EXPECT_EQ(s.B3, 300);
  double a2 = r.end[1].A, a3 = r.end[2].A, L = r.L, R = r.R, L3 = r.L3;
  EXPECT_EQ(a2, 200) << "stored as placed for rotation 1";
  EXPECT_EQ(a3, 300);
  EXPECT_EQ(L, 450);
  EXPECT_EQ(R, 50);
  EXPECT_EQ(L3, 30);
  float mass = r.mass, p = r.p;
  int32_t mat = r.mat.code;
  EXPECT_FLOAT_EQ(mass, 2.5f);
  EXPECT_FLOAT_EQ(p, 900.f);
  EXPECT_EQ(mat, 12);

  // A row whose executions are all off is passed over.
  ElementParams n;
  // The first NONE row has no execution to offer, so the search goes on to the second, known by
  // its inlet of 210 and its single top/bottom flag.
  ASSERT_TRUE(SelectChamberByName(&n, "NONE", 1));
  int16_t ncode = n.variant;
  double a1 = n.end[0].A;
  EXPECT_EQ(ncode, kChamberTopBottom);
  EXPECT_EQ(a1, 210);

  // The name the record has is accepted without reading the table, even
  // when the table no longer holds it; an unknown name changes nothing.
  ElementParams kept;
  CopyText(kept.mat.name, "GONE");
  kept.L = 123;
  EXPECT_TRUE(SelectChamberByName(&kept, "GONE", 1));
  EXPECT_FALSE(SelectChamberByName(&kept, "OTHER", 1));
  double keptL = kept.L;
  EXPECT_EQ(keptL, 123);
  EXPECT_STREQ(kept.mat.name, "GONE");

  // Here the record has no name yet, so the shortcut for a matching name does not apply and the
  // missing table makes the call fail.
  Install("", kChamberType);
  ElementParams missing;
  EXPECT_FALSE(SelectChamberByName(&missing, "TWIN", 1)) << "no table";
}

// With rotation 1 the outlet and body are stored with A and B exchanged, 400x200 becoming 200x400,
// and reading them exchanges them back. Both directions depend on `rotation`, so it must be set
// before the sections are stored.
TEST_F(ChamberCatalogue, SectionsFollowTheRotationIndex) {
  ElementParams r;
  r.rotation = 1;
  ChamberSections s;
  s.A1 = 250;  // round inlet is never swapped
  s.B1 = 0;
  s.A2 = 400;
  s.B2 = 200;
  s.A3 = 440;
  s.B3 = 300;
  SetChamberSections(&r, s);
  double a1 = r.end[0].A, b1 = r.end[0].B, a2 = r.end[1].A, b2 = r.end[1].B;
  double a3 = r.end[2].A, b3 = r.end[2].B;
  EXPECT_EQ(a1, 250);
  EXPECT_EQ(b1, 0);
  EXPECT_EQ(a2, 200);
  EXPECT_EQ(b2, 400);
  EXPECT_EQ(a3, 300);
  EXPECT_EQ(b3, 440);
  ChamberSections back = GetChamberSections(r);
  EXPECT_EQ(back.A1, 250);
  EXPECT_EQ(back.A2, 400);
  EXPECT_EQ(back.B3, 300);
  // The sections are stored again after the change; the turned values left from rotation 1 would
  // otherwise be read as if they were catalogue sizes.
  r.rotation = 2;
  SetChamberSections(&r, s);
  a3 = r.end[2].A;
  EXPECT_EQ(a3, 440) << "rotation 2 stores as given";
}

TEST_F(ChamberCatalogue, OrientationBetweenChamberAndGrille) {
  // The first four numbers are the input, the last four the state expected afterwards. In the
  // second row a side chamber meets a grille with binding 1 and rotation 0: the chamber gets
  // binding 0 and rotation 1, and the grille's own rotation becomes 1 as well, so the call changes
  // both records.
  struct Case {
    int code, gBinding, gRotation, gSide;
    int binding, rotation, side, gRotationAfter;
  } cases[] = {
      {0, 1, 1, 1, 1, 1, 1, 1},  // rear: copied
      {1, 1, 0, 1, 0, 1, 1, 1},  // grille binding 1: side execution turns
      {2, 1, 1, 0, 0, 0, 0, 0},  //   top/bottom keeps rotation 0
      {1, 0, 1, 0, 1, 1, 0, 1},  // (rotation != 0) == (code 1): bv 1
      {2, 0, 1, 0, 0, 1, 0, 1},  {2, 0, 0, 0, 1, 0, 0, 0},
      {-1, 1, 1, 1, 0, 0, 0, 1},  // no execution: nothing
  };
  for (const Case& c : cases) {
    ElementParams ch, g;
    ch.variant = static_cast<int16_t>(c.code);
    // Stored while the chamber still has its initial rotation, so these are catalogue sizes. When
    // the fit sets rotation 1 it has to store them again as 200x400, or the check on A2 and B2
    // below would read them exchanged.
    ch.end[1].A = 400;
    ch.end[1].B = 200;
    g.binding = static_cast<int16_t>(c.gBinding);
    g.rotation = static_cast<int16_t>(c.gRotation);
    g.side = static_cast<int16_t>(c.gSide);
    FitChamberToGrille(&ch, &g);
    int16_t bv = ch.binding, rot = ch.rotation, side = ch.side,
            grot = g.rotation;
    EXPECT_EQ(bv, c.binding) << "code " << c.code;
    EXPECT_EQ(rot, c.rotation) << "code " << c.code;
    EXPECT_EQ(side, c.side) << "code " << c.code;
    EXPECT_EQ(grot, c.gRotationAfter) << "code " << c.code;
    ChamberSections s = GetChamberSections(ch);
    EXPECT_EQ(s.A2, 400) << "the outlet stays 400x200 in catalogue terms";
    EXPECT_EQ(s.B2, 200);
  }

  // The grille from its chamber: outlet straight above the body centre.
  ElementParams ch, g;
  ch.rotation = 1;
  ch.end[1].z = 300;
  FitGrilleToChamber(&g, ch);
  int16_t gb = g.binding, gs = g.side, gr = g.rotation;
  EXPECT_EQ(gb, 1);
  EXPECT_EQ(gs, 0);
  EXPECT_EQ(gr, 1);
  // The outlet now lies beside the body centre at the same level. The same grille record is used
  // again, so binding and side must both be overwritten, from 1 and 0 to 0 and 1.
  ch.end[1].x = 250;
  ch.end[1].z = 0;
  FitGrilleToChamber(&g, ch);
  gb = g.binding;
  gs = g.side;
  EXPECT_EQ(gb, 0);
  EXPECT_EQ(gs, 1);
}

TEST_F(ChamberCatalogue, ParamsForModelFillsAnUnnamedChamberOnly) {
  Table(kChamberType,
        {Row("KS", 200, 0, 300, 200, 450, 400, 300, "0", "0", "1")});
  ElementParams grille;
  // The flow travels in fields named for other things: it is read from the grille's end[2].A and
  // arrives in the chamber's mat.thickness.
  grille.end[2].A = 420;  // flow of one grille
  grille.binding = 1;
  grille.rotation = 1;
  ElementParams ch;
  ChamberParamsForModel("KS", &ch, "GRILLE-1", grille, 1);
  EXPECT_STREQ(ch.mat.name, "KS");
  EXPECT_STREQ(ch.mat.text2, "GRILLE-1");
  // Only the rear flag is on, and a rear chamber copies the grille's orientation, hence binding 1
  // and rotation 1.
  int16_t code = ch.variant, bv = ch.binding, rot = ch.rotation;
  EXPECT_EQ(code, kChamberRear);
  EXPECT_EQ(bv, 1);
  EXPECT_EQ(rot, 1);
  float flow = ch.mat.thickness;
  EXPECT_FLOAT_EQ(flow, 420.f);
  double L = ch.L;
  EXPECT_EQ(L, 450);

  // A named record keeps its sizes; an unknown model leaves them too.
  ElementParams named;
  CopyText(named.mat.name, "OLD");
  named.L = 99;
  // The grille's designation goes into text2 whether or not the sizes are filled in; here the
  // length stays 99 instead of the table's 450.
  ChamberParamsForModel("KS", &named, "G2", grille, 1);
  L = named.L;
  EXPECT_EQ(L, 99);
  EXPECT_STREQ(named.mat.text2, "G2");
  ElementParams unknown;
  ChamberParamsForModel("NOPE", &unknown, "G3", grille, 1);
  EXPECT_STREQ(unknown.mat.name, "");
  EXPECT_STREQ(unknown.mat.text2, "G3");
}

}  // namespace

// The rectangular and round tees: geometry, catalogue, storage, joining,
// in-duct insertion and the dialog loop, driven through the host stand-in.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "constduct.h"
#include "dialogdriver.h"
#include "drawingfixture.h"
#include "globalvent.h"
#include "mainvent.h"
#include "textbuf.h"
#include "threecir.h"
#include "threerect.h"

namespace {

// Gives the tests the duct a snapping would have cached.
template <class Base>
class Probe : public Base {
 public:
  // CalcBranch and FaceBranchSquare work from these cached duct fields, so a test that calls them
  // without SnapToDuct has to fill them here first. The duct is given by the two ends of its axis
  // and its size across.
  void SetDuct(double x1, double y1, double x2, double y2, double A) {
    this->ductX1_ = x1;
    this->ductY1_ = y1;
    this->ductX2_ = x2;
    this->ductY2_ = y2;
    this->ductA_ = A;
  }
  using Base::FaceBranchSquare;
  // As the snapping does before it asks the element to fit.
  void Snapshot() { this->snapshot_ = this->params_; }
  int Menu() const { return this->request_.menu; }
  // FitToNeighbor leaves this flag set when it changed the tee to suit a neighbour; the joining
  // test reads it through here.
  bool Recheck() const { return this->recheckAfterFit_ != 0; }
};

class Tees : public DrawingTest {
 protected:
  void SetUp() override {
    // The name has to be set before the base SetUp runs, so that it is already in place there.
    databaseName = "Tees";
    DrawingTest::SetUp();
  }
  // Rectangular tee A1 x B1 with a branch and a fillet radius.
  static ElementParams Rect(double A1, double B1, double branch, double R) {
    // The third end is left unset on purpose: Draw copies the section of end 1 into it, which the
    // geometry test checks. The branch gets the same B as the run, which fits the executions whose
    // branch size is held in A.
    ElementParams p;
    p.end[0].A = A1;
    p.end[0].B = B1;
    p.end[1].A = branch;
    p.end[1].B = B1;
    p.R = R;
    p.bindPoint = 1;
    p.side = 1;
    return p;
  }
  // S, the distance from the run's axis to the branch's end, travels in the R field; there is no
  // separate field for it. Both B sizes stay unset because the ends are round.
  static ElementParams Round(double D, double d, double L, double S) {
    ElementParams p;
    p.end[0].A = D;
    p.end[1].A = d;
    p.L = L;
    p.R = S;
    p.bindPoint = 1;
    p.side = 1;
    return p;
  }
};

struct Xyz {
  double x, y, z;
};
void ExpectAt(const EndParams& e, Xyz w, const char* what) {
  EXPECT_NEAR(e.x, w.x, 1e-6) << what;
  EXPECT_NEAR(e.y, w.y, 1e-6) << what;
  EXPECT_NEAR(e.z, w.z, 1e-6) << what;
}

TEST_F(Tees, RectangularGeometryFollowsExecutionSideAndBindingPoint) {
  struct Case {
    // W is the branch plus two fillets, 200 + 2 x 100 = 400, and H is half the run's size plus one
    // fillet: 500 / 2 + 100 = 350, or 300 / 2 + 100 = 250. The binding point only shifts the
    // result so that the chosen end lies at the origin: point 3 takes 400 off every x, point 2
    // takes off 200 and 350.
    int16_t variant, side, bindPoint;
    Xyz e1, e2, e3;
  };
  // A1 500, B1 300, branch 200, R 100: W = 400, H = 350 across A1 or 250
  // across B1 (execution BxA, branch out of the plane).
  const Case cases[] = {
      {0, 1, 1, {0, 0, 0}, {200, 350, 0}, {400, 0, 0}},
      {0, 0, 1, {0, 0, 0}, {200, -350, 0}, {400, 0, 0}},
      {0, 1, 3, {-400, 0, 0}, {-200, 350, 0}, {0, 0, 0}},
      {0, 1, 2, {-200, -350, 0}, {0, 0, 0}, {200, -350, 0}},
      {1, 1, 1, {0, 0, 0}, {200, 0, -250}, {400, 0, 0}},
      {1, 0, 1, {0, 0, 0}, {200, 0, 250}, {400, 0, 0}},
      {21, 1, 1, {0, 0, 0}, {200, 0, -250}, {400, 0, 0}},
      {20, 1, 1, {0, 0, 0}, {200, 350, 0}, {400, 0, 0}},
  };
  for (const auto& c : cases) {
    CThreeRect tee;
    ElementParams p = Rect(500, 300, 200, 100);
    p.variant = c.variant;
    p.side = c.side;
    p.bindPoint = c.bindPoint;
    // Variants 1 and 21 hold the branch size in B, while A repeats the run's 500. GetEnd2Size must
    // find 200 in either layout, so callers should use it and not read end[1].A directly.
    if (c.variant % 20 == 1) p.end[1].A = 500, p.end[1].B = 200;
    tee.SetParams(p);
    EXPECT_NEAR(tee.GetEnd2Size(&tee.Params()), 200, 1e-9);
    // Draw(-1) fills in the coordinates of the ends, so it has to run before they are compared. It
    // returns 3 for a tee.
    EXPECT_EQ(tee.Draw(-1), 3);
    const ElementParams& r = tee.Params();
    std::string what = "variant " + std::to_string(c.variant) + " side " +
                       std::to_string(c.side) + " point " +
                       std::to_string(c.bindPoint);
    ExpectAt(r.end[0], c.e1, (what + " end 1").c_str());
    ExpectAt(r.end[1], c.e2, (what + " end 2").c_str());
    ExpectAt(r.end[2], c.e3, (what + " end 3").c_str());
    // Rect never set the third end, so these sizes can only have come from Draw.
    EXPECT_EQ(r.end[2].A, 500);
    EXPECT_EQ(r.end[2].B, 300);
  }
}

// The first part reads the direction codes a tee gives its own ends: 0 in plan, -1 for a branch
// turned down, -2 and 2 for the ends of a run with binding 1. The second part feeds codes to
// AcceptsEnd. Codes of size 2 are refused by both classes, and otherwise B decides: 300 suits the
// rectangular tee, while 0 and even 0.05 count as round.
TEST_F(Tees, EndDirectionCodesAndTheEndsATeeAccepts) {
  CThreeRect tee;
  tee.SetParams(Rect(500, 300, 200, 100));
  tee.SetEndDirections();
  EXPECT_EQ(tee.Params().end[1].dirCode, 0);
  tee.Params().rotation = 1;  // branch vertical, side 1: lower end
  tee.SetEndDirections();
  EXPECT_EQ(tee.Params().end[1].dirCode, -1);
  tee.Params().binding = 1;
  tee.SetEndDirections();
  EXPECT_EQ(tee.Params().end[0].dirCode, -2);
  EXPECT_EQ(tee.Params().end[2].dirCode, 2);

  CThreeCir round;
  struct Case {
    int16_t dir;
    double B;
    bool rect, cir;
  };
  const Case cases[] = {{0, 300, true, false},  {1, 300, true, false},
                        {2, 300, false, false}, {0, 0.05, false, true},
                        {-2, 0, false, false},  {-1, 0, false, true}};
  for (const auto& c : cases) {
    ParamTest e;
    e.dirCode = c.dir;
    e.A = 400;
    e.B = c.B;
    EXPECT_EQ(tee.AcceptsEnd(e), c.rect) << c.dir << " " << c.B;
    EXPECT_EQ(round.AcceptsEnd(e), c.cir) << c.dir << " " << c.B;
  }
}

TEST_F(Tees, PlanOutlineIsOneClosedContourAndInsulationAddsAnInnerPass) {
  CThreeRect tee;
  tee.SetParams(Rect(500, 300, 200, 100));
  HostRef g = HostOpenGroup(1);
  tee.Draw(0);
  HostCloseGroup();
  EXPECT_EQ(HostGroupCount(g), 11);
  HostReleaseGroup(g);
  // Insulated: the outer pass grows the sizes but keeps W (R shrinks).
  tee.SetInsulation(20, 1);
  g = HostOpenGroup(1);
  tee.Draw(0);
  HostCloseGroup();
  EXPECT_EQ(HostGroupCount(g), 11 + 5);
  HostReleaseGroup(g);
  // The enlarged sizes are written into the element's own record while drawing. If they were not
  // put back, each redraw would start from the sizes left by the last one.
  EXPECT_NEAR(tee.Params().R, 100, 1e-9) << "sizes restored after drawing";
  EXPECT_NEAR(tee.Params().end[0].A, 500, 1e-9);
}

// The return value is a grade and not a row number: 2 for a full match, 1 for a near row taken
// instead, 0 for nothing found. The lookup writes the row's branch, radius and mark into the
// record, so SetParams is called again before a new case.
TEST_F(Tees, RectangularCatalogueTakesTheFullMatchOrTheFirstNearRow) {
  CThreeRect tee;
  tee.SetParams(Rect(500, 300, 200, 0));
  EXPECT_EQ(tee.FindCatalogueRecord(1), 0) << "no table";
  EXPECT_EQ(tee.Params().R, 0);
  Table(3, {"-\t500\t300\t250\t80\t2\t11\t0.7\t9\t1",
            "-\t500\t300\t200\t90\t2\t12\t0.7\t8\t1",
            "-\t500\t300\t200\t95\t1\t13\t0.7\t7\t1"});
  // The first row fits the run but has branch 250, so the search must go on past it to the second
  // row, where 200 matches too.
  EXPECT_EQ(tee.FindCatalogueRecord(1), 2);
  EXPECT_EQ(tee.GetEnd2Size(&tee.Params()), 200);
  EXPECT_EQ(tee.Params().R, 90);
  EXPECT_EQ(tee.Params().mark, 12);

  Table(3, {"-\t500\t300\t250\t80\t2\t11\t0.7\t9\t1",
            "-\t500\t300\t200\t95\t1\t13\t0.7\t7\t1"});
  tee.SetParams(Rect(500, 300, 200, 0));
  // The row with the wanted branch of 200 is passed over for its execution, which leaves the 250
  // row. The caller asked for 200 and now holds 250, so a result of 1 means the sizes may have
  // changed.
  EXPECT_EQ(tee.FindCatalogueRecord(1), 1) << "execution 1 row is skipped";
  EXPECT_EQ(tee.GetEnd2Size(&tee.Params()), 250);
  EXPECT_EQ(tee.Params().R, 80);
  // A row of any content never writes past the record.
  Table(3, {"-\t1e400\tx\t\t\t222222222222\t99999999999"});
  tee.SetParams(Rect(500, 300, 200, 0));
  // The row mixes a number too large for a double, plain text, empty cells and integers beyond 32
  // bits. The lookup must get through it and report no match.
  EXPECT_EQ(tee.FindCatalogueRecord(1), 0);
}

TEST_F(Tees, RoundCatalogueModeTwoMatchesOnTheBranchOnly) {
  Table(8, {"-\t400\t200\t500\t450\t-\tT1\t0.7\t5\t1",
            "-\t500\t250\t600\t500\t-\tT2\t0.7\t6\t1",
            "-\t400\t250\t520\t460\t-\tT3\t0.7\t7\t1"});
  CThreeCir tee;
  tee.SetParams(Round(630, 250, 0, 0));
  // Mode 2 ignores the run's 630 and looks for d = 250 alone; the record's D is then overwritten
  // with the row's 500.
  EXPECT_EQ(tee.FindCatalogueRecord(2), 2);
  EXPECT_EQ(tee.Params().end[0].A, 500) << "first row with d = 250";
  tee.SetParams(Round(400, 250, 0, 0));
  // The full match is the third row of the table, yet the result is 2, which shows again that it
  // grades the match. The second row has the right branch but D 500, so mode 1 does not take it.
  EXPECT_EQ(tee.FindCatalogueRecord(1), 2);
  EXPECT_EQ(tee.Params().L, 520);
  EXPECT_EQ(tee.Params().R, 460);
  tee.SetParams(Round(400, 315, 0, 0));
  // No row has d = 315, so the first row with D 400 is used and the branch becomes 200, although
  // 250 would be nearer.
  EXPECT_EQ(tee.FindCatalogueRecord(1), 1) << "the remembered D row";
  EXPECT_EQ(tee.Params().end[1].A, 200);
}

TEST_F(Tees, StoredBlockComesBackWithExecutionZeroOrOne) {
  CThreeRect tee;
  ElementParams p = Rect(500, 300, 200, 100);
  // The record goes in with variant 21 and comes back with 1, so the higher code does not survive
  // storage. The branch size must still be found in B afterwards.
  p.variant = 21;
  p.end[1].A = 500;
  p.end[1].B = 200;
  p.mat.thickness = 0.7f;
  p.mat.density = 7.85f;
  tee.SetParams(p);
  HostRef o = tee.CreateObject(0, 1000, 500, 0);
  ASSERT_TRUE(o);
  EXPECT_EQ(HostMacroDataSize(o), 106);
  CThreeRect back;
  ElementParams r;
  ReadElementFromObject(&r, &back, o, true, false);
  EXPECT_EQ(r.variant, 1);
  EXPECT_EQ(back.GetEnd2Size(&r), 200);
  EXPECT_FLOAT_EQ(r.R, 100);
  EXPECT_EQ(r.end[2].A, 500);
  EXPECT_FLOAT_EQ(r.mat.thickness, 0.7f);

  CThreeCir round;
  round.SetParams(Round(400, 200, 500, 450));
  HostRef c = round.CreateObject(0, 0, 0, 0);
  CThreeCir cb;
  // The record r still holds the rectangular tee read above, whose branch had B 200. Finding B = 0
  // shows that the read overwrites what was there.
  ReadElementFromObject(&r, &cb, c, true, false);
  EXPECT_EQ(r.L, 500);
  EXPECT_EQ(r.end[1].A, 200);
  EXPECT_EQ(r.end[1].B, 0);
  EXPECT_EQ(r.R, 450);

  // A damaged tail is not read.
  unsigned char block[106];
  ASSERT_EQ(HostReadMacroData(o, block, 106), 106);
  float nan = std::nanf("");
  // Offset 94 is not a multiple of 4, so the float is copied in bytewise. The rest of the block
  // stays as it was stored, which makes the NaN the only reason for ReadUserData to refuse it.
  std::memcpy(block + 94, &nan, 4);
  HostWriteMacroDataEx(o, block, 106, "Brisora\\Brisora.rtw", "t", 3, 4);
  CThreeRect damaged;
  EXPECT_FALSE(damaged.ReadUserData(o));
}

TEST_F(Tees, RoundTeeGeometryAndAreaMass) {
  CThreeCir tee;
  ElementParams p = Round(400, 200, 500, 450);
  p.mat.thickness = 1;
  p.mat.density = 10;
  tee.SetParams(p);
  tee.Draw(-1);
  ExpectAt(tee.Params().end[0], {0, 0, 0}, "end 1");
  ExpectAt(tee.Params().end[1], {250, 450, 0}, "end 2");
  ExpectAt(tee.Params().end[2], {500, 0, 0}, "end 3");
  ElementParams r = tee.Params();
  tee.CalcAreaMass(&r);
  // The branch counts from the wall of the run: 450 - 400 / 2 = 250 long. That gives 157080 +
  // 628320 = 785400 square millimetres, or 0.7854 square metres. Nothing is taken off for the
  // opening in the run, and pi is 3.1416, so a more exact pi would shift the result.
  double area = (250 * 3.1416 * 200 + 3.1416 * 400 * 500) * 1e-6;
  EXPECT_NEAR(r.area, area, 1e-5);
  EXPECT_NEAR(r.mass, area * 10, 1e-4);
  EXPECT_FLOAT_EQ(r.ratio, 0.1f);
  // The plan outline: its branch stub beyond the main wall is S - D/2.
  HostRef g = HostOpenGroup(1);
  tee.Draw(0);
  HostCloseGroup();
  EXPECT_GE(HostGroupCount(g), 11);
  HostReleaseGroup(g);
}

TEST_F(Tees, BranchFacingOnAnAxisPointAndNearTheWall) {
  Probe<CThreeCir> round;
  round.SetParams(Round(400, 200, 500, 450));
  round.Params().side = 0;
  round.SetDuct(0, 0, 2000, 0, 400);
  round.Draw(-1);
  round.CalcBranch(1000, 0.4 * 200);  // 0.4 of the half width off the axis
  EXPECT_EQ(round.Params().rotation, 2);
  // CalcBranch has just written 2 here, so the rotation is cleared before the second call;
  // otherwise a value left over could be mistaken for its result.
  round.Params().rotation = 0;
  round.Params().side = 1;
  round.CalcBranch(1000, 0.4 * 200);
  EXPECT_EQ(round.Params().rotation, 3) << "side 1 gives 3";

  Probe<CThreeRect> square;
  square.SetParams(Rect(400, 400, 200, 100));
  square.SetDuct(0, 0, 2000, 0, 400);
  square.Draw(-1);
  square.FaceBranchSquare(1000, 0);
  EXPECT_EQ(square.Params().rotation, 0) << "on the axis nothing changes";
  EXPECT_EQ(square.Params().side, 1);
  // Near the far wall the branch turns to that side.
  square.FaceBranchSquare(1000, -150);
  EXPECT_EQ(square.Params().side, 0);
  EXPECT_EQ(square.Params().rotation, 0);
}

TEST_F(Tees, ContextCommandsThatCannotApplyShowMessage641) {
  CThreeRect tee;
  tee.SetParams(Rect(500, 300, 200, 100));
  tee.Params().binding = 1;
  tee.Params().side = 1;
  EXPECT_EQ(tee.OnOrientationChanged(8), 1);
  EXPECT_EQ(tee.Params().side, 0);
  // The kinds are added up because the test fixes the number of the message and not its kind. The
  // count is taken before command 10 runs, so it covers command 8 alone.
  EXPECT_EQ(CountJournal("error", 641) + CountJournal("info", 641) +
                CountJournal("warning", 641),
            1);
  tee.Params().binding = 0;
  EXPECT_EQ(tee.OnOrientationChanged(10), 0) << "the angle stays";
  // "Сменить ось" keeps the branch size across the variants.
  tee.SetParams(Rect(500, 300, 200, 100));
  tee.Params().binding = 1;
  EXPECT_EQ(tee.OnOrientationChanged(5), 1);
  // Changing the variant can move the branch size between A and B, so it is read through
  // GetEnd2Size.
  EXPECT_EQ(tee.GetEnd2Size(&tee.Params()), 200);
}

TEST_F(Tees, JoiningTheBranchToAVerticalEndTurnsItOutOfThePlane) {
  Table(3, {"-\t500\t300\t300\t100\t2\t11\t0.7\t9\t1"});
  Probe<CThreeRect> tee;
  tee.SetParams(Rect(500, 300, 200, 100));
  tee.Params().bindPoint = 2;
  // FitToNeighbor falls back on the snapshot when it refuses a neighbour, so one must be taken
  // after the sizes are set and before the call.
  tee.Snapshot();
  ParamTest n;
  n.dirCode = 1;
  n.A = 300;
  n.B = 300;
  n.angle = 30;
  // The neighbour is bound to the branch (point 2) and has direction code 1. Rotation 1 with side
  // 1 gives the branch code -1, the opposite direction, and the catalogue row supplies the 300
  // that the neighbour needs in place of 200.
  int r = tee.FitToNeighbor(n);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(tee.Params().binding, 0);
  EXPECT_EQ(tee.Params().rotation, 1);
  EXPECT_EQ(tee.Params().side, 1);
  EXPECT_EQ(tee.GetEnd2Size(&tee.Params()), 300);
  EXPECT_TRUE(tee.Recheck());
  // A neighbour no catalogue row fits is refused: the record comes back.
  Probe<CThreeRect> other;
  other.SetParams(Rect(500, 300, 200, 100));
  other.Snapshot();
  n.dirCode = 0;
  n.A = 800;
  n.B = 800;
  EXPECT_EQ(other.FitToNeighbor(n), 0);
  EXPECT_EQ(other.Params().end[0].A, 500);
}

TEST_F(Tees, TheTeeBreaksTheDuctUnderIt) {
  CConstRect duct;
  ElementParams d;
  d.end[0].A = d.end[1].A = 500;
  d.end[0].B = d.end[1].B = 300;
  d.L = 2000;
  d.bindPoint = 1;
  duct.SetParams(d);
  duct.CreateObject(0, 0, 0, 0);
  CThreeRect tee;
  tee.SetParams(Rect(500, 300, 200, 100));
  tee.Params().inDuct = 1;
  // The snap comes first because it caches the duct that is to be broken. The point lies 20 off
  // the axis, as a hand pick would.
  ASSERT_TRUE(tee.SnapToDuct(1000, 20));
  tee.SetCurrentPoint(1000, 20);
  EXPECT_TRUE(tee.BreakDuctAt(1000, 20));
  std::vector<double> lengths;
  HostRef it = HostCreateIterator(HIK_MACROS, 0);
  for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
       m = HostIteratorNext(it, 'N')) {
    ElementParams p;
    GlobalVent->ReadElementParams(GlobalVent->GetElementType(m), m, &p, true,
                                  false);
    lengths.push_back(std::round(p.L));
  }
  HostDeleteIterator(it);
  std::sort(lengths.begin(), lengths.end());
  // The loop collects every macro in the drawing. The tee itself is never created here, so exactly
  // two pieces of duct must be left and the whole one must be gone.
  ASSERT_EQ(lengths.size(), 2u);
  EXPECT_NEAR(lengths[0] + lengths[1], 2000 - 400, 0.5)
      << "the run length W = 200 + 2 x 100 is cut out";
}

TEST_F(Tees, ElementsRunTheirParameterDialogs) {
  Table(3, {"-\t500\t300\t200\t90\t2\t12\t0.7\t8\t1"});
  CThreeRect tee;
  tee.SetParams(Rect(500, 300, 200, 100));
  {
    // A script holds one entry for each dialog expected to open, and shown lists the forms that
    // did. Each script has its own block, so the first is destroyed before the second is set up.
    FormScript script({Lines({"click pButtonOk"})});
    EXPECT_TRUE(tee.RunParamsDialog(1));
    EXPECT_EQ(script.shown, std::vector<std::string>{"ThreeRectDlg"});
  }
  EXPECT_EQ(tee.Params().R, 90) << "the radius of the row chosen";
  // No catalogue row has a radius of 77, so a cancelled dialog that still wrote to the record
  // would be noticed.
  tee.Params().R = 77;
  {
    FormScript script({Lines({"click pButtonCancel"})});
    EXPECT_FALSE(tee.RunParamsDialog(1));
  }
  EXPECT_EQ(tee.Params().R, 77) << "cancel keeps the record";

  // The round dialog's branch run runs the branch run and shows the dialog
  // again; an empty run (cancelled at once) draws nothing.
  Table(8, {"-\t400\t200\t500\t450\t-\tT1\t0.7\t5\t1"});
  CThreeCir round;
  round.SetParams(Round(400, 200, 500, 450));
  hostdrv::ClearInput();
  FormScript script({ClickHidden("Button1"), Lines({"click pButtonOk"})});
  EXPECT_TRUE(round.RunParamsDialog(1));
  EXPECT_EQ(script.shown.size(), 2u);
  EXPECT_EQ(HostGroupCount(0), 0);
}

TEST_F(Tees, BranchRunCallbackIsExportedByName) {
  // A null name makes dlopen return the running program itself. The string looked up is not a
  // mangled C++ name, so the symbol must carry exactly this text and be visible in the dynamic
  // symbol table, or dlsym returns null.
  void* self = dlopen(nullptr, RTLD_NOW);
  EXPECT_NE(dlsym(self, "CThreeRect::CallBackC333"), nullptr);
}

TEST_F(Tees, PreviewSketchesAreTemporaryGroups) {
  CThreeRect tee;
  HostRef g = tee.BuildTeePreview(Rect(500, 300, 200, 100), 200);
  ASSERT_TRUE(g);
  // The plain outline of this tee has 11 objects, so the sketch must hold more than that. The
  // caller owns the group and has to release it.
  EXPECT_GT(HostGroupCount(g), 11);
  HostReleaseGroup(g);
  CThreeCir round;
  g = round.BuildPreview(Round(400, 400, 500, 450));
  ASSERT_TRUE(g);
  EXPECT_TRUE(round.SketchFlag());
  // BuildPreview leaves its sketch sizes in the element's own record. After the call Params() no
  // longer holds the real 400.
  EXPECT_EQ(round.Params().end[0].A, 100) << "D = d draws both as 100";
  EXPECT_EQ(round.Params().end[1].A, 100);
  HostReleaseGroup(g);
}

}  // namespace

namespace {

// A tee picked onto a free end whose section the tee table lacks: the pick
// is refused with a message naming the section, nothing is placed; on an
// end the table has, the same picks place the tee.  Placed by one pick on
// the end, or by two (the end, then the direction).
TEST_F(Tees, PickOnAnEndWithoutATeeRowIsRefusedWithAMessage) {
  UseSampleDatabase();
  fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr", Libs() + "/Brisora.mtr",
                fs::copy_options::skip_existing);
  struct Case {
    double A, B;
    bool twoPicks, placed;
  } cases[] = {{250, 250, false, false},
               {250, 250, true, false},
               {500, 300, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.A) + "x" + std::to_string(c.B) +
                 (c.twoPicks ? ", two picks" : ", one pick"));
    // The journal is emptied and a new drawing opened for each case; otherwise a message or a duct
    // from the case before would be counted again.
    hostdrv::ClearJournal();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    CConstRect duct;
    ElementParams d;
    d.end[0].A = d.end[1].A = c.A;
    d.end[0].B = d.end[1].B = c.B;
    d.L = 2000;
    d.bindPoint = 1;
    duct.SetParams(d);
    duct.CreateObject(0, 0, 0, 0);
    // The free ends of the duct become connection points only through this scan, and the pick at
    // (2000, 0) needs one to land on.
    command->RescanAllConnections();
    CThreeRect tee;
    FormScript script({Lines({"check pCheckBoxCut 0", "click pButtonOk"}),
                       Lines({"click pButtonOk"})});
    if (c.twoPicks) Command(3);
    Pick(2000, 0);
    Pick(2500, 0);
    // The closing cancel ends the placing, in the refused cases as well, and PlaceNew returns 1
    // either way. Only the drawing and the journal tell the outcomes apart.
    Push(K::Cancel);
    EXPECT_EQ(tee.PlaceNew(), 1);
    EXPECT_EQ(OfType(kRectTee).size(), c.placed ? 1u : 0u);
    EXPECT_EQ(OfType(kRectDuct).size(), 1u);
    bool told = false;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == "error" &&
          e.text.find("нет строки каталога для сечения 250x250") !=
              std::string::npos)
        told = true;
    // This checks both ways: the refused cases must give the message, and the placed one must not.
    // Both refused cases use 250x250, which is why the section can be fixed in the search text.
    EXPECT_EQ(told, !c.placed);
    hostdrv::CloseDocument(doc);
  }
}

}  // namespace

// The elbows: geometry of the ends, catalogue lookups, area and mass,
// drawing, storage in the macro object, placement and the dialog runners.
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "constduct.h"
#include "dialogdriver.h"
#include "drawcheck.h"
#include "drawingfixture.h"
#include "elemdata.h"
#include "factory.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "mainvent.h"
#include "servisv.h"
#include "textbuf.h"
#include "turncir.h"
#include "turnrect.h"

namespace {

using drawcheck::HasLine;

// Exercises the rectangular and round elbows of 90 and 45 degrees. Records built by Rect, Round
// and With go into an element, which then computes its ends, looks up its radius, works out area
// and mass, draws, or places itself as a macro object. Results are read back from the record, from
// the objects in the host model or from the command's registry of free ends. Tests that place
// elements directly rescan the connections before they use the registry, and those that draw twice
// reset the model in between when they count or search objects.
class Elbows : public DrawingTest {
 protected:
  // R is the inner radius, so the centre line runs at R plus half the side that lies in the
  // bending plane: 150 + 500 / 2 = 400 for the usual 500 x 300 elbow. Thickness 0.7 and density
  // 7.85 return as factors in the expected masses.
  static ElementParams Rect(double A, double B, double R, int code = 90) {
    ElementParams p;
    p.variant = static_cast<int16_t>(code);
    p.end[0].A = p.end[1].A = A;
    p.end[0].B = p.end[1].B = B;
    p.R = R;
    p.bindPoint = 1;
    p.mat.thickness = 0.7f;
    p.mat.density = 7.85f;
    return p;
  }
  // A section with B = 0 counts as round, with the diameter in A.
  static ElementParams Round(double D, double R, int code = 90) {
    return Rect(D, 0, R, code);
  }
  // Runs the drawing of an element in a temporary group.
  static void DrawInGroup(CElement& e, int view) {
    HostOpenGroup(1);
    e.Draw(view);
    HostCloseGroup();
  }
  static std::vector<host::Object> Arcs() { return drawcheck::Drawn(HOK_ARC); }
  // Angles are compared modulo 360, so an arc stored from 270 matches an expected -90. The order
  // of the two angles matters: swapped start and end angles do not match.
  static bool HasArc(double xc, double yc, double r, double a1, double a2) {
    for (const auto& o : Arcs())
      if (drawcheck::Near(o.g[0], xc, 1e-6) &&
          drawcheck::Near(o.g[1], yc, 1e-6) &&
          drawcheck::Near(o.g[2], r, 1e-6) &&
          std::fabs(std::remainder(o.g[3] - a1, 360)) < 1e-6 &&
          std::fabs(std::remainder(o.g[4] - a2, 360)) < 1e-6)
        return true;
    return false;
  }
};

// ---------------------------------------------------------------------------
// Geometry of the ends
// ---------------------------------------------------------------------------
struct EndCase {
  const char* name;
  int type;
  ElementParams record;
  // Expected position and direction of end 2, then the corner where the end axes meet, which the
  // element keeps in end[2]. With binding point 1 they are measured from end 1; with binding point
  // 2 end 2 itself is the origin.
  double e2x, e2y, e2z, e2angle;
  double cx, cy, cz;
  int code1, code2;
};

// Takes the record by value and returns the changed copy, so a case table can build each record in
// one expression without touching a shared one.
ElementParams With(ElementParams p, int rotation, int side, int bind = 1,
                   int binding = 0) {
  p.rotation = static_cast<int16_t>(rotation);
  p.side = static_cast<int16_t>(side);
  p.bindPoint = static_cast<int16_t>(bind);
  p.binding = static_cast<int16_t>(binding);
  return p;
}

TEST_F(Elbows, EndsCornerAndDirectionCodes) {
  // All the 45° cases have a centre-line radius of 1000: 750 + 500 / 2, or 850 + 300 / 2 where the
  // 300 side lies in the bending plane. End 2 is then c = 707.107 along and u = 292.893 across.
  const double c = 1000 * std::sqrt(0.5), u = 1000 - c;
  // Distance from an end to the corner, 1000 * tan(22.5°) = 414.214.
  const double xc = 1000 * std::tan(M_PI / 8);
  const EndCase cases[] = {
      {"90 in plan, side 0", 2, With(Rect(500, 300, 150), 0, 0), 400, -400, 0,
       -90, 400, 0, 0, 0, 0},
      {"90 in plan, side 1", 2, With(Rect(500, 300, 150), 0, 1), 400, 400, 0,
       90, 400, 0, 0, 0, 0},
      {"90 turned up", 2, With(Rect(300, 500, 150), 1, 0), 400, 0, 400, 0, 400,
       0, 0, 0, 1},
      {"90 turned down", 2, With(Rect(300, 500, 150), 1, 1), 400, 0, -400, 0,
       400, 0, 0, 0, -1},
      {"90 turned up, bound at end 2", 2, With(Rect(300, 500, 150), 1, 0, 2), 0,
       0, 0, 0, 0, 0, -400, 0, 1},
      {"45 in plan", 13, With(Rect(500, 300, 750, 45), 0, 0), c, -u, 0, -45, xc,
       0, 0, 0, 0},
      {"45 turned up", 13, With(Rect(300, 500, 750, 45), 1, 0), c, 0, u, 0, xc,
       0, 0, 0, 2},
      // The corner of binding point 2 is where the end axes meet.
      {"45 turned up, bound at end 2", 13,
       With(Rect(300, 500, 750, 45), 1, 0, 2), 0, 0, 0, 0, -(c - xc), 0, -u, 0,
       2},
      {"45 on a riser", 13, With(Rect(500, 300, 750, 45), 0, 0, 1, 1), u, 0, -c,
       -45, 0, 0, -xc, 0, 0},
      // A mirrored execution bends the other way: rotation 0 is vertical.
      {"225 with rotation 0", 13, With(Rect(500, 300, 850, 225), 0, 0), c, 0, u,
       0, xc, 0, 0, 0, 2},
      {"round 90 in plan", 7, With(Round(200, 200), 0, 0), 300, -300, 0, -90,
       300, 0, 0, 0, 0},
  };
  for (const auto& k : cases) {
    CTurn* e = k.type == 2    ? static_cast<CTurn*>(new CTurn90Rect())
               : k.type == 13 ? static_cast<CTurn*>(new CTurn45Rect())
                              : static_cast<CTurn*>(new CTurn90Cir());
    e->Params() = k.record;
    // Draw(-1) computes the ends and the corner from the record, so it has to run before anything
    // in end[1] or end[2] is checked.
    EXPECT_EQ(e->Draw(-1), 2) << k.name;
    e->SetEndDirections();
    const ElementParams& p = e->Params();
    EXPECT_NEAR(p.end[1].x, k.e2x, 1e-4) << k.name;
    EXPECT_NEAR(p.end[1].y, k.e2y, 1e-4) << k.name;
    EXPECT_NEAR(p.end[1].z, k.e2z, 1e-4) << k.name;
    EXPECT_NEAR(p.end[1].angle, k.e2angle, 1e-9) << k.name;
    EXPECT_NEAR(p.end[2].x, k.cx, 1e-4) << k.name;
    EXPECT_NEAR(p.end[2].y, k.cy, 1e-4) << k.name;
    EXPECT_NEAR(p.end[2].z, k.cz, 1e-4) << k.name;
    EXPECT_EQ(p.end[0].dirCode, k.code1) << k.name;
    EXPECT_EQ(p.end[1].dirCode, k.code2) << k.name;
    // The checks in this loop are EXPECT and not ASSERT, so a failing case carries on and still
    // reaches this delete.
    delete e;
  }
}

TEST_F(Elbows, PlanBendCentreAndSymmetricElbowStayInOnePlane) {
  CTurn90Rect e;
  e.Params() = With(Rect(500, 300, 150), 0, 0);
  e.Draw(-1);
  EXPECT_NEAR(e.Params().x4, 0, 1e-9);
  EXPECT_NEAR(e.Params().y4, -400, 1e-9);
  // The symmetric elbow computed from a bend in plan: every point lies in
  // the vertical plane through end 1's axis.
  e.Params() = With(Rect(500, 300, 150), 0, 0, 1, 2);
  e.Draw(-1);
  const ElementParams& p = e.Params();
  // For the centre-line radius 400, h is 282.843. The chord between the ends is 2 * h = 565.685
  // and the corner lies halfway along it, h below.
  const double h = 400 * std::sqrt(0.5);
  EXPECT_NEAR(p.end[1].x, 2 * h, 1e-6);
  EXPECT_NEAR(p.end[1].z, 0, 1e-9);
  EXPECT_NEAR(p.end[2].x, h, 1e-6);
  EXPECT_NEAR(p.end[2].z, -h, 1e-6);
  for (double y : {p.end[0].y, p.end[1].y, p.end[2].y, p.y4})
    EXPECT_NEAR(y, 0, 1e-9);
}

// A duct snapped to the symmetric elbow's end 2 takes that end's direction:
// it must continue the bend in the elbow's plane, onwards for a horizontal
// chord and back over end 1 for a vertical one.
TEST_F(Elbows, DuctSnappedToTheSymmetricElbowsEndTwoLinesUpWithIt) {
  const double h = 400 * std::sqrt(0.5);
  struct Case {
    const char* what;
    int side;
    double ex, ez;  // end 2 relative to end 1
    double dx;      // the duct's run from end 2 along x
  };
  // Side 0 puts end 2 level with end 1 at a distance of 2 * h, side 1 puts it 2 * h above. The
  // duct then runs 1000 along +x in the first case and 1000 along -x in the second.
  const Case cases[] = {
      {"horizontal chord", 0, 2 * h, 0, 1000},
      {"vertical chord", 1, 0, 2 * h, -1000},
  };
  for (const Case& c : cases) {
    CTurn90Rect e;
    ElementParams p = With(Rect(500, 300, 150), 0, c.side, 1, 2);
    p.x = 1000;
    p.y = 500;
    HostRef o = e.PlaceFromParams(p);
    ASSERT_NE(o, 0);
    // The registry is filled from the placed objects here; the search for end 2 below depends on
    // it.
    command->RescanAllConnections();
    // End 2 as the registry holds it (a vertical chord puts it right above
    // end 1 in plan).
    ParamTest end;
    bool found = false;
    for (const ParamTest& t : command->Registry().Ends()) {
      const double tx = t.x, ty = t.y, tz = t.z;
      // All three coordinates are compared because the owner has two ends, and with a vertical
      // chord these differ only in z.
      if (t.owner == o && std::fabs(tx - (1000 + c.ex)) < 1e-6 &&
          std::fabs(ty - 500) < 1e-6 && std::fabs(tz - c.ez) < 1e-6) {
        end = t;
        found = true;
      }
    }
    ASSERT_TRUE(found) << c.what;
    // The duct a snapping would place there.
    CConstRect duct;
    ElementParams d = Rect(500, 300, 0);
    d.x = end.x;
    d.y = end.y;
    d.z = end.z;
    d.angle = end.angle;
    d.L = 1000;
    HostRef placed = duct.PlaceWithParams(d);
    ElementParams back;
    CConstRect reader;
    ReadElementFromObject(&back, &reader, placed, true, false);
    const double x2 = back.end[1].x, y2 = back.end[1].y;
    EXPECT_NEAR(x2, 1000 + c.ex + c.dx, 1e-6) << c.what;
    EXPECT_NEAR(y2, 500, 1e-6) << c.what << ": no sideways duct";
    // Both objects go before the next case, which places its elbow at the same point.
    HostDeleteObject(o);
    HostDeleteObject(placed);
  }
}

TEST_F(Elbows, EffectiveRotationAndRebindingToEndOne) {
  ElementParams r = Rect(500, 300, 150, 225);
  // Codes above 180 are mirrored executions and swap the meaning of the rotation: 225 with
  // rotation 0 acts as rotation 1 and the other way round. Code 90 keeps the rotation it was
  // given.
  EXPECT_EQ(EffectiveRotation(With(r, 0, 0)), 1);
  EXPECT_EQ(EffectiveRotation(With(r, 1, 0)), 0);
  EXPECT_EQ(EffectiveRotation(With(Round(200, 100, 90), 1, 0)), 1);
  // Moving the binding to end 1 flips the side and turns the angle by 180 minus the bend, forwards
  // for side 0 and backwards for side 1. For 45 with side 0 that is 30 + 135 = 165; for 225 with
  // side 1 it is 30 - 135 = -105, stored as 255. The result is the bend angle without the
  // mirroring.
  struct {
    int code, side;
    double angle, wanted;
    int wantedSide, result;
  } cases[] = {
      {90, 0, 30, 120, 1, 90},  {90, 1, 30, 300, 0, 90},
      {45, 0, 30, 165, 1, 45},  {225, 1, 30, 255, 0, 45},  // 225 in plan
      {270, 0, 300, 30, 1, 90},
  };
  for (const auto& k : cases) {
    // Chosen so that the effective rotation is 0 for each code, as only a bend in plan is rebound.
    int rotation = k.code > 180 ? 1 : 0;  // bends in plan
    ElementParams p = With(Rect(500, 300, 150, k.code), rotation, k.side, 2);
    p.angle = k.angle;
    EXPECT_EQ(RebindElbowToFirstEnd(&p), k.result) << k.code;
    EXPECT_EQ(p.bindPoint, 1) << k.code;
    EXPECT_EQ(p.side, k.wantedSide) << k.code;
    EXPECT_NEAR(p.angle, k.wanted, 1e-9) << k.code;
  }
  // An elbow bending in the vertical plane keeps its binding.
  ElementParams v = With(Rect(300, 500, 150), 1, 0, 2);
  v.angle = 30;
  // The result 1, instead of a bend angle, comes with a record whose binding point and angle are
  // unchanged.
  EXPECT_EQ(RebindElbowToFirstEnd(&v), 1);
  EXPECT_EQ(v.bindPoint, 2);
  EXPECT_EQ(v.angle, 30);
}

// ---------------------------------------------------------------------------
// Catalogue, area and mass
// ---------------------------------------------------------------------------
TEST_F(Elbows, RectangularLookupTakesTheExecutionAndSeesTheOther) {
  // After the two sides come the inner radius, the execution (0 or 1), the mark and the thickness.
  // The first two rows share a section and differ in execution, so the code in the record decides
  // between R 150 and R 120.
  Table(2, {"x\t500\t300\t150\t0\t7\t0.7\t5.5\t100",
            "x\t500\t300\t120\t1\t8\t0.8\t4.5\t90",
            "x\t400\t400\t250\t0\t9\t0.7\t6\t80"});
  CTurn90Rect e;
  e.Params() = With(Rect(500, 300, 0), 0, 0);
  ASSERT_EQ(e.FindCatalogueRecord(0), 1);
  EXPECT_EQ(e.Params().R, 150);
  EXPECT_EQ(e.Params().mark, 7);
  EXPECT_TRUE(e.OtherExecutionAvailable());
  // The mirrored execution takes the other row.
  e.Params() = With(Rect(500, 300, 0, 270), 0, 0);
  ASSERT_EQ(e.FindCatalogueRecord(0), 1);
  EXPECT_EQ(e.Params().R, 120);
  EXPECT_EQ(e.Params().mark, 8);
  EXPECT_NEAR(e.Params().catThickness, 0.8, 1e-6);
  // A square row fits either execution.
  for (int code : {90, 270}) {
    e.Params() = With(Rect(400, 400, 0, code), 0, 0);
    ASSERT_EQ(e.FindCatalogueRecord(0), 1) << code;
    EXPECT_EQ(e.Params().R, 250) << code;
    EXPECT_EQ(e.OtherExecutionAvailable(), code == 270) << code;
  }
  // Rotation 1 keeps its sides in its order.
  e.Params() = With(Rect(300, 500, 0), 1, 0);
  ASSERT_EQ(e.FindCatalogueRecord(0), 1);
  EXPECT_EQ(e.Params().end[0].A, 300);
  EXPECT_EQ(e.Params().end[0].B, 500);
  // No row: R falls back to A1; the catalogue fill reports R = 0.
  e.Params() = With(Rect(600, 300, 0), 0, 0);
  // The two lookups differ on a miss: the method returns 0 and leaves a usable radius equal to the
  // side, while the free function signals the miss by R = 0.
  EXPECT_EQ(e.FindCatalogueRecord(0), 0);
  EXPECT_EQ(e.Params().R, 600);
  ElementParams r = Rect(600, 300, 0);
  FillElbowFromCatalogue(&r, 90);
  EXPECT_EQ(r.R, 0);
  r = Rect(500, 300, 0);
  FillElbowFromCatalogue(&r, 90);
  EXPECT_EQ(r.R, 150);
}

TEST_F(Elbows, MissingTableLeavesTheRadiusAtTheSide) {
  CTurn45Rect e;
  e.Params() = With(Rect(500, 300, 0, 45), 0, 0);
  EXPECT_EQ(e.FindCatalogueRecord(0), 0);
  EXPECT_EQ(e.Params().R, 500);
  CTurn45Cir c;
  c.Params() = Round(250, 0, 45);
  // Without a row the round elbow falls back to half its diameter, 250 / 2 = 125, where the
  // rectangular one takes the whole side.
  EXPECT_EQ(c.FindCatalogueRecord(0), 0);
  EXPECT_EQ(c.Params().R, 125);
}

TEST_F(Elbows, RoundLookupTurnsTheCentreLineRadiusIntoTheInnerOne) {
  Table(7, {"x\t200\t200\t90\t3\t0.5\t1.5\t10",
            "x\t250\t250\t90\t4\t0.5\t2.5\t20"});
  CTurn90Cir e;
  // The diameter 251 is near enough to the 250 row and is replaced by it. The row's centre-line
  // radius 250 then becomes the inner radius 250 - 250 / 2 = 125.
  e.Params() = Round(251, 0);
  ASSERT_EQ(e.FindCatalogueRecord(0), 1);
  EXPECT_EQ(e.Params().end[0].A, 250);
  EXPECT_EQ(e.Params().R, 125);
  EXPECT_EQ(e.Params().mark, 4);
  ElementParams r = Round(400, 0);
  FillElbowFromCatalogue(&r, 90);
  EXPECT_EQ(r.R, 0);
  e.Params() = Round(400, 0);
  EXPECT_EQ(e.FindCatalogueRecord(0), 0);
  EXPECT_EQ(e.Params().R, 200);
}

TEST_F(Elbows, AreaMassAndRatio) {
  CTurn90Rect rect;
  ElementParams r = Rect(500, 300, 150);
  rect.CalcAreaMass(&r);
  // Perimeter times centre-line arc in metres: 1.6 * (π / 2) * 0.4 = 1.005312.
  EXPECT_NEAR(r.area, 1.005312, 1e-5);
  EXPECT_NEAR(r.mass, 1.005312 * 0.7 * 7.85, 1e-4);
  EXPECT_NEAR(r.ratio, 0.4, 1e-6);
  // The mirrored code is the same bend; rotation 1 reads the sides swapped.
  ElementParams m = With(Rect(300, 500, 150, 270), 1, 0);
  rect.CalcAreaMass(&m);
  EXPECT_NEAR(m.area, 1.005312, 1e-5);
  // The round elbow's surface is the bend's share of the torus: a quarter
  // for 90°, an eighth for 45°.
  CTurn90Cir cir;
  ElementParams c = Round(200, 200);
  cir.CalcAreaMass(&c);
  // Circumference times centre-line arc, with the centre line at 200 + 100 = 300: π * 0.2 * (π /
  // 2) * 0.3 = 0.296090.
  EXPECT_NEAR(c.area, 0.296090, 1e-6);
  EXPECT_NEAR(c.mass, 0.296090 * 0.7 * 7.85, 1e-5);
  EXPECT_NEAR(c.ratio, 0.1, 1e-7);
  c = Round(200, 200, 45);
  cir.CalcAreaMass(&c);
  EXPECT_NEAR(c.area, 0.148045, 1e-6);
  c = Round(200, 900, 45);  // centre-line radius 1000
  cir.CalcAreaMass(&c);
  EXPECT_NEAR(c.area, 0.493483, 1e-6);
  // A zero section gives no division by zero.
  ElementParams z = Rect(0, 0, 0);
  rect.CalcAreaMass(&z);
  EXPECT_TRUE(std::isfinite(z.ratio));
}

// ---------------------------------------------------------------------------
// Joining and the context menus
// ---------------------------------------------------------------------------
TEST_F(Elbows, WhichEndsEachElbowJoins) {
  // Builds a free end from a direction code and B only. The code decides between the 90° and 45°
  // elbows, where 1 or -1 suits only the 90° ones, and B decides between round (0) and
  // rectangular.
  auto end = [](int code, double B) {
    ParamTest t;
    t.dirCode = static_cast<int16_t>(code);
    t.A = 300;
    t.B = B;
    return t;
  };
  CTurn90Rect r90;
  CTurn45Rect r45;
  CTurn90Cir c90;
  CTurn45Cir c45;
  EXPECT_TRUE(r90.AcceptsEnd(end(1, 200)));
  EXPECT_FALSE(r45.AcceptsEnd(end(1, 200)));
  EXPECT_TRUE(r45.AcceptsEnd(end(0, 200)));
  EXPECT_FALSE(r90.AcceptsEnd(end(0, 0)));
  EXPECT_FALSE(r90.AcceptsEnd(end(2, 200)));
  EXPECT_TRUE(c90.AcceptsEnd(end(-1, 0)));
  EXPECT_FALSE(c45.AcceptsEnd(end(-1, 0)));
  EXPECT_TRUE(c45.AcceptsEnd(end(0, 0)));
  EXPECT_FALSE(c90.AcceptsEnd(end(0, 200)));
}

// Shows the menu the element's request offers.
template <class E>
class MenuProbe : public E {
 public:
  // Reads the menu number that PrepareRequest left in request_. The this-> is required because the
  // base class depends on the template parameter.
  int Menu() const { return this->request_.menu; }
};

TEST_F(Elbows, ChangingTheExecutionAndTheMenusThatOfferIt) {
  Table(2, {"x\t500\t300\t150\t0\t7\t0.7\t5.5\t100",
            "x\t500\t300\t120\t1\t8\t0.8\t4.5\t90"});
  MenuProbe<CTurn90Rect> e;
  e.Params() = With(Rect(500, 300, 0), 0, 0);
  e.PrepareRequest();
  EXPECT_EQ(e.Menu(), 851) << "other execution not known yet";
  // The lookup is what finds out whether the catalogue has the other execution. PrepareRequest
  // must run again after it, or the menu stays at 851.
  e.FindCatalogueRecord(0);
  e.PrepareRequest();
  EXPECT_EQ(e.Menu(), 876);
  // Command 19 switches between the executions 90 and 270, so sending it twice restores the first.
  e.OnPlacementMenu(19);
  EXPECT_EQ(e.Params().variant, 270);
  e.OnPlacementMenu(19);
  EXPECT_EQ(e.Params().variant, 90);
  // A square section has one execution.
  e.Params() = With(Rect(400, 400, 0), 0, 0);
  e.PrepareRequest();
  EXPECT_EQ(e.Menu(), 851);
  // Free ends: binding point 1 and 2 menus of a rectangular elbow.
  CTurn90Rect placed;
  placed.PlaceFromParams(With(Rect(500, 300, 150), 0, 0));
  command->RescanAllConnections();
  // The menus checked next are those offered while free ends exist, so the rest of the test is
  // meaningless without any.
  ASSERT_NE(ConnectionPointCount(), 0);
  e.Params() = With(Rect(500, 300, 0), 0, 0);
  e.PrepareRequest();
  EXPECT_EQ(e.Menu(), 877);
  e.Params().bindPoint = 2;
  e.PrepareRequest();
  EXPECT_EQ(e.Menu(), 878);
  MenuProbe<CTurn90Cir> c;
  c.Params() = With(Round(200, 100), 1, 0, 2);
  c.PrepareRequest();
  EXPECT_EQ(c.Menu(), 860) << "angle mode remembered set";
  // Binding variant 1 of a 45° elbow does not survive an orientation change.
  CTurn45Rect r45;
  r45.Params() = With(Rect(500, 300, 250, 45), 0, 0, 1, 1);
  r45.OnOrientationChanged(8);
  EXPECT_EQ(r45.Params().binding, 0);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
TEST_F(Elbows, RectangularBendInPlan) {
  CTurn90Rect e;
  e.Params() = With(Rect(500, 300, 150), 0, 0);
  DrawInGroup(e, 0);
  // The bend centre lies 400 to the side of end 1. The two arcs are the walls, at the inner radius
  // 150 and at 150 + 500 = 650. Each end line is drawn as two halves that meet on the axis, and no
  // arc is drawn for the axis itself.
  EXPECT_TRUE(HasArc(0, -400, 150, 0, 90)) << "clockwise from 90 to 0";
  EXPECT_TRUE(HasArc(0, -400, 650, 0, 90));
  EXPECT_TRUE(HasLine(0, 250, 0, 0));
  EXPECT_TRUE(HasLine(0, 0, 0, -250));
  EXPECT_TRUE(HasLine(150, -400, 400, -400));
  EXPECT_TRUE(HasLine(400, -400, 650, -400));
  EXPECT_EQ(Arcs().size(), 2u);
}

TEST_F(Elbows, MirroredRectangularBendAndFortyFiveInPlan) {
  CTurn90Rect e;
  e.Params() = With(Rect(500, 300, 150), 0, 1);
  DrawInGroup(e, 0);
  EXPECT_TRUE(HasArc(0, 400, 150, -90, 0));
  EXPECT_TRUE(HasLine(150, 400, 400, 400));
  // Clears the 90° bend, so that the arcs found below can only belong to the 45° one.
  hostdrv::Reset();
  hostdrv::NewDocument(HOST_DOC_MODEL);
  CTurn45Rect f;
  f.Params() = With(Rect(500, 300, 150, 45), 0, 1);
  DrawInGroup(f, 0);
  EXPECT_TRUE(HasArc(0, 400, 150, -90, -45));
  EXPECT_TRUE(HasArc(0, 400, 650, -90, -45));
}

TEST_F(Elbows, RectangularElbowTurnedUpIsARectangleFromAbove) {
  CTurn90Rect e;
  e.Params() = With(Rect(300, 500, 150), 1, 0);
  DrawInGroup(e, 0);
  // HasLine is asked for both directions here, so the test does not fix which way round the edge
  // is drawn.
  EXPECT_TRUE(HasLine(650, 150, 650, 0) || HasLine(650, 0, 650, 150));
  EXPECT_TRUE(HasLine(0, 150, 650, 150));
  EXPECT_TRUE(HasLine(0, -150, 650, -150) || HasLine(650, -150, 0, -150));
  EXPECT_TRUE(HasLine(150, 150, 150, -150)) << drawcheck::Lines();
  auto circles = drawcheck::Drawn(HOK_CIRCLE);
  ASSERT_EQ(circles.size(), 1u);
  // The tiny circle of radius 0.1 sits on the centre line of end 2, at x = 150 + 500 / 2 = 400.
  EXPECT_NEAR(circles[0].g[0], 400, 1e-9);
  EXPECT_NEAR(circles[0].g[2], 0.1, 1e-9);
  EXPECT_TRUE(Arcs().empty());
}

TEST_F(Elbows, InsulatedElbowDrawsTheBareOutlineAgainWithoutEndLines) {
  CTurn90Rect e;
  e.Params() = With(Rect(500, 300, 150), 0, 0);
  e.SetInsulation(25, 1);
  DrawInGroup(e, 0);
  // First pass: enlarged section, same centre line.
  EXPECT_TRUE(HasArc(0, -400, 125, 0, 90));
  EXPECT_TRUE(HasArc(0, -400, 675, 0, 90));
  EXPECT_TRUE(HasLine(0, 275, 0, 0));
  // Second pass: the bare outline in style 4, no end lines.
  int style4 = 0;
  for (const auto& a : Arcs()) style4 += a.style == 4;
  EXPECT_EQ(style4, 2);
  for (const auto& l : drawcheck::Drawn(HOK_LINE)) EXPECT_NE(l.style, 4);
  // Drawing enlarges the section for its first pass, so the record must hold the bare sizes again
  // afterwards, or a later store or redraw would use the insulated ones.
  EXPECT_EQ(e.Params().end[0].A, 500) << "sizes restored";
  EXPECT_EQ(e.Params().R, 150);
}

TEST_F(Elbows, RoundElbowsInPlanAreMitred) {
  CTurn90Cir e;
  e.Params() = With(Round(200, 200), 0, 0);
  DrawInGroup(e, 0);
  // The walls are straight pieces that touch the radius, so they meet outside it, at 200 /
  // cos(22.5°) = 216.478 from the centre. The first inner piece is 200 * tan(22.5°) = 82.843 long
  // and runs from y = -300 to -217.157.
  const double r22 = 200 / std::cos(M_PI / 8);
  EXPECT_NEAR(r22, 216.478, 1e-3);
  EXPECT_TRUE(HasLine(200, -300, 200, -217.157, 0, 1e-3));
  EXPECT_TRUE(HasLine(0, -100, 0, 100));
  // The axis in style 3.
  int axis = 0;
  for (const auto& l : drawcheck::Drawn(HOK_LINE)) axis += l.style == 3;
  EXPECT_EQ(axis, 4);
  hostdrv::Reset();
  hostdrv::NewDocument(HOST_DOC_MODEL);
  // The 45° elbow: joints at 56.25° and 78.75°, none at 67.5°.
  CTurn45Cir f;
  f.Params() = With(Round(200, 200, 45), 0, 0);
  DrawInGroup(f, 0);
  // The joints of the 45° elbow lie 11.25° inside its ends at 45° and 90°, hence the smaller
  // angle. The inner wall has radius 200 and the outer one 200 + 200 = 400.
  const double rin = 200 / std::cos(11.25 * M_PI / 180);
  const double rout = 400 / std::cos(11.25 * M_PI / 180);
  // Converts an angle and a radius about the bend centre (0, -300) into drawing coordinates.
  auto at = [&](double deg, double r, double* x, double* y) {
    *x = r * std::cos(deg * M_PI / 180);
    *y = -300 + r * std::sin(deg * M_PI / 180);
  };
  double x1, y1, x2, y2;
  at(56.25, rin, &x1, &y1);
  at(56.25, rout, &x2, &y2);
  EXPECT_TRUE(HasLine(x1, y1, x2, y2, 0, 1e-6));
  // A joint at 67.5° would belong to the 90° elbow, whose pieces are twice as wide, so its absence
  // shows that the 45° elbow has its own division.
  at(67.5, 200 / std::cos(M_PI / 8), &x1, &y1);
  at(67.5, 400 / std::cos(M_PI / 8), &x2, &y2);
  EXPECT_FALSE(HasLine(x1, y1, x2, y2, 0, 1e-3));
  // The only arc is the axis, in style 3; the 90° elbow above draws its axis as four straight
  // lines instead.
  ASSERT_EQ(Arcs().size(), 1u);
  EXPECT_EQ(Arcs()[0].style, 3);
}

TEST_F(Elbows, RedrawIntoTheObject) {
  CTurn90Rect r90;
  r90.Params() = With(Rect(500, 300, 150), 0, 0);
  CTurn45Rect r45;
  r45.Params() = With(Rect(500, 300, 150, 45), 0, 0);
  CTurn45Cir c45;
  c45.Params() = With(Round(200, 200, 45), 0, 0);
  for (CElement* e : std::vector<CElement*>{&r90, &r45, &c45}) {
    // View 5 adds no lines or arcs for these three elbows. The model therefore still has none when
    // the round 90° elbow is counted next without a reset.
    DrawInGroup(*e, 5);
    EXPECT_EQ(drawcheck::Count(HOK_LINE) + drawcheck::Count(HOK_ARC), 0u);
  }
  // The round 90° elbow turning up draws one pass without axes and seams.
  CTurn90Cir c90;
  c90.Params() = With(Round(200, 200), 1, 0);
  DrawInGroup(c90, 5);
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 1u);
  for (const auto& l : drawcheck::Drawn(HOK_LINE)) EXPECT_NE(l.style, 3);
  hostdrv::Reset();
  hostdrv::NewDocument(HOST_DOC_MODEL);
  DrawInGroup(c90, 0);
  EXPECT_EQ(drawcheck::Count(HOK_ARC), 4u) << "second half circle and seams";
}

TEST_F(Elbows, RoundElbowGivenByItsBDrawsWithThatDiameter) {
  CTurn90Cir e;
  ElementParams p = With(Round(0, 200), 0, 0);
  // Only B of end 1 carries the diameter while A stays 0. The end line from -100 to 100 shows that
  // the drawing still takes 200 as the diameter.
  p.end[0].B = 200;
  e.Params() = p;
  DrawInGroup(e, 0);
  EXPECT_TRUE(HasLine(0, -100, 0, 100));
}

TEST_F(Elbows, TurnedVariantsOfTheRoundElbowDraw) {
  // Tilted and symmetric elbows: every case draws finite lines and arcs.
  for (int binding : {1, 2})
    for (int rotation : {0, 1})
      for (int side : {0, 1})
        for (int bind : {1, 2}) {
          hostdrv::Reset();
          hostdrv::NewDocument(HOST_DOC_MODEL);
          CTurn90Cir e;
          e.Params() = With(Round(200, 100), rotation, side, bind, binding);
          DrawInGroup(e, 0);
          EXPECT_GT(drawcheck::Count(HOK_LINE), 2u);
          // Walks over the whole model and not only lines and arcs, so a NaN or infinite
          // coordinate in any object of the 16 combinations stops the test.
          for (const auto& o : host::TheModel().objects)
            for (double g : o.second.g) ASSERT_TRUE(std::isfinite(g));
        }
}

TEST_F(Elbows, PreviewSketchesDimensionTheRadius) {
  CTurn90Rect e;
  HostRef g = e.BuildPreview(With(Rect(500, 300, 150), 0, 0));
  ASSERT_NE(g, 0);
  EXPECT_EQ(drawcheck::Count(HOK_RADIAL_DIM), 1u);
  // The 45° elbow with rotation 1 bends in the vertical plane: no radius.
  hostdrv::Reset();
  hostdrv::NewDocument(HOST_DOC_MODEL);
  CTurn45Rect f;
  EXPECT_NE(f.BuildPreview(With(Rect(300, 500, 150, 45), 1, 0)), 0);
  EXPECT_EQ(drawcheck::Count(HOK_RADIAL_DIM), 0u);
  EXPECT_EQ(f.BuildPreview(Rect(0, 0, 0)), 0) << "no section, no sketch";
  CTurn90Cir c;
  EXPECT_NE(c.BuildPreview(With(Round(200, 200), 0, 0)), 0);
  EXPECT_EQ(drawcheck::Count(HOK_RADIAL_DIM), 1u);
  EXPECT_EQ(c.BuildPreview(Round(0, 0)), 0);
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------
TEST_F(Elbows, StoredBlockReadsBack) {
  CTurn90Rect e;
  ElementParams p = With(Rect(500, 300, 150, 270), 1, 1);
  p.x = 1000;
  p.y = 2000;
  p.mat.thickness = 0.9f;
  p.mat.density = 8.0f;
  HostRef o = e.PlaceFromParams(p);
  ASSERT_NE(o, 0);
  EXPECT_EQ(HostMacroDataSize(o), 98);
  EXPECT_EQ(OwnMacroObjectType(o), 2);
  CTurn90Rect back;
  // LoadFromObject fetches the stored block, and UnpackClassData then spreads it over the record;
  // the fields compared below are read only after both.
  ASSERT_TRUE(back.LoadFromObject(o));
  back.UnpackClassData();
  const ElementParams& q = back.Params();
  EXPECT_EQ(q.variant, 270);
  EXPECT_EQ(q.R, 150);
  EXPECT_EQ(q.end[1].A, q.end[0].A);
  EXPECT_FLOAT_EQ(q.mat.thickness, 0.9f);
  EXPECT_FLOAT_EQ(q.mat.density, 8.0f);
  EXPECT_EQ(q.rotation, 1);
  EXPECT_EQ(q.side, 1);
  // Through the generic reader: ends at the object's placement.
  ElementParams r;
  CTurn90Rect reader;
  ReadElementFromObject(&r, &reader, o, true, false);
  EXPECT_NEAR(r.end[0].x, 1000, 1e-6);
  EXPECT_NEAR(r.end[0].y, 2000, 1e-6);
}

// The round elbow stores the mass of its own bend surface.
TEST_F(Elbows, RoundElbowStoresTheMassOfItsBend) {
  struct Case {
    int code;
    double R, area;
  };
  for (const Case& c : {Case{90, 200, 0.296090}, Case{45, 900, 0.493483}}) {
    std::unique_ptr<CTurn> e;
    if (c.code == 45)
      e = std::make_unique<CTurn45Cir>();
    else
      e = std::make_unique<CTurn90Cir>();
    // Nothing here calls CalcAreaMass, so the mass in the stored header must have been computed
    // during placement. The expected areas are the same values the area test uses for these two
    // elbows.
    HostRef o = e->PlaceFromParams(With(Round(200, c.R, c.code), 0, 0));
    ASSERT_NE(o, 0);
    ElementDataHeader head;
    ASSERT_GE(HostReadMacroData(o, &head, sizeof head), 0);
    const float mass = head.mass;
    EXPECT_NEAR(mass, c.area * 0.7 * 7.85, 1e-4) << c.code;
  }
}

TEST_F(Elbows, DamagedBlocksAreNotReadable) {
  CTurn90Cir e;
  HostRef o = e.PlaceFromParams(With(Round(200, 200), 0, 0));
  ASSERT_EQ(HostMacroDataSize(o), 98);
  std::vector<uint8_t> good(98);
  HostReadMacroData(o, good.data(), 98);
  // Applies one change to a fresh copy of the good block, writes it over the object's data and
  // reports whether a new elbow refuses to load it. Damage therefore never adds up between the
  // checks.
  auto damaged = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    HostWriteMacroDataEx(o, b.data(), static_cast<int>(b.size()),
                         "Brisora\\Brisora.rtw", "x", 7, 4);
    CTurn90Cir r;
    return !r.LoadFromObject(o);
  };
  EXPECT_TRUE(damaged([](std::vector<uint8_t>& b) { b[84] = 7; }));
  EXPECT_TRUE(damaged([](std::vector<uint8_t>& b) {
    float nan = std::nanf("");
    // Copied as bytes because the buffer is a plain byte vector with no float object at that
    // offset.
    std::memcpy(&b[86], &nan, 4);
  }));
  EXPECT_TRUE(damaged([](std::vector<uint8_t>& b) { b.resize(90); }));
  // The control case: an unchanged block written the same way still loads, so the refusals above
  // come from the damage and not from the rewriting.
  EXPECT_FALSE(damaged([](std::vector<uint8_t>&) {}));
}

// ---------------------------------------------------------------------------
// Placement and dialogs
// ---------------------------------------------------------------------------
// The elbow dialog as a person answers it: 500 x 300 from the table's one
// row (radius 150).
FormScript::Step AnswerElbow() {
  return Lines(
      {"select pComboBoxS1 500", "select pComboBoxH1 300", "click pButtonOk"});
}

TEST_F(Elbows, PlacedByTwoPicksAndRegistered) {
  Table(2, {"x\t500\t300\t150\t0\t7\t0.7\t5.5\t100"});
  CTurn90Rect e;
  FormScript script({AnswerElbow()});
  using K = hostdrv::ScriptItem;
  auto push = [](K::Kind k, double x = 0, double y = 0) {
    K i;
    i.kind = k;
    i.x = x;
    i.y = y;
    hostdrv::PushInput(i);
  };
  // The whole input has to be queued before PlaceNew starts reading it. The first pick fixes end 1
  // at (100, 100), the second lies straight along +x and gives the direction, and the cancel ends
  // the command.
  push(K::Move, 100, 100);
  push(K::Pick, 100, 100);
  push(K::Move, 900, 100);
  push(K::Pick, 1100, 100);
  push(K::Cancel);
  EXPECT_EQ(e.PlaceNew(), 1);
  EXPECT_EQ(script.shown, std::vector<std::string>{"TurnRectDlg"});
  std::vector<HostRef> macros;
  // Temporary objects and macros nested in others are left out, so that only the elbows really
  // placed in the drawing are counted.
  for (const auto& [r, o] : host::TheModel().objects)
    if (o.kind == HOK_MACRO && !o.temporary && o.parent == 0)
      macros.push_back(r);
  ASSERT_EQ(macros.size(), 1u);
  EXPECT_EQ(OwnMacroObjectType(macros[0]), 2);
  const auto& ends = command->Registry().Ends();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0].x, 100, 1e-6);
  EXPECT_NEAR(ends[0].y, 100, 1e-6);
  // From (100, 100) the elbow runs 400 along x and 400 down, which gives (500, -300).
  EXPECT_NEAR(ends[1].x, 500, 1e-6);
  EXPECT_NEAR(ends[1].y, -300, 1e-6);
}

TEST_F(Elbows, NextElbowSnapsToTheFreeEndAndFollowsItsDirection) {
  CTurn90Rect first;
  ElementParams p = With(Rect(500, 300, 150), 0, 0);
  p.x = 100;
  p.y = 100;
  first.PlaceFromParams(p);
  command->RescanAllConnections();
  ASSERT_EQ(command->Registry().Ends().size(), 2u);
  Table(2, {"x\t500\t300\t150\t0\t7\t0.7\t5.5\t100"});
  CTurn90Rect e;
  FormScript script({AnswerElbow()});
  // A few units off the first elbow's end 2 at (500, -300). The results below show the second
  // elbow starting at exactly that end and not at the picked point.
  Pick(503.0, -298.0);
  Push(K::Cancel);
  EXPECT_EQ(e.PlaceNew(), 1);
  EXPECT_EQ(script.shown, std::vector<std::string>{"TurnRectDlg"})
      << "same section: no re-check";
  // End 2 of the first points down (-90): the second bends from there.
  const auto& ends = command->Registry().Ends();
  // Two elbows have four ends, but the joined pair is no longer free. What remains is end 1 of the
  // first and end 2 of the second, at (500 - 400, -300 - 400) = (100, -700).
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0].x, 100, 1e-6);
  EXPECT_NEAR(ends[0].y, 100, 1e-6);
  EXPECT_NEAR(ends[1].x, 100, 1e-6);
  EXPECT_NEAR(ends[1].y, -700, 1e-6);
}

TEST_F(Elbows, RoutingEntryPlacesTheElbowWhenItsTableExists) {
  CTurn90Rect e;
  ElementParams p = With(Rect(500, 300, 0, 270), 0, 0);
  p.x = 50;
  e.SetFromParams(&p);
  EXPECT_EQ(drawcheck::Count(HOK_MACRO), 0u) << "no table, nothing placed";
  EXPECT_EQ(e.Params().rotation, 1) << "mirrored: bends in plan";
  // The row has to carry execution 1, since the record's code 270 asks for the mirrored one.
  Table(2, {"x\t500\t300\t150\t1\t7\t0.7\t5.5\t100"});
  e.SetFromParams(&p);
  EXPECT_EQ(e.Params().R, 150);
  EXPECT_GE(drawcheck::Count(HOK_MACRO), 1u);
}

TEST_F(Elbows, RegeneratedElbowKeepsItsDrawing) {
  for (int type : {2, 7}) {
    std::unique_ptr<CElement> maker(GlobalVent->CreateElement(type));
    auto* e = static_cast<CTurn*>(maker.get());
    ElementParams p = type == 2 ? With(Rect(300, 500, 150), 1, 1)
                                : With(Round(200, 200), 1, 1);
    HostRef o = e->PlaceFromParams(p);
    size_t before = host::TheModel().objects.at(o).parts.size();
    ASSERT_GT(before, 0u);
    // A fresh element knows nothing of the placed one, so the side 1 found after regeneration must
    // have been read from the object.
    std::unique_ptr<CElement> other(GlobalVent->CreateElement(type));
    EXPECT_EQ(other->RegenerateFromObject(o), 1);
    EXPECT_EQ(other->Params().side, 1);
    EXPECT_GT(host::TheModel().objects.at(o).parts.size(), 0u) << type;
  }
}
}  // namespace

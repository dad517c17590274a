// The plenum chamber's plan drawing, seen from above in whatever
// orientation the chamber has, and the sketch of the chamber dialog.
#include <cmath>
#include <cstring>

#include "cameras.h"
#include "sectiondraw.h"

namespace {

// Lengths under this count as nil: a section whose B is below it is drawn round, and points closer
// than this count as level or as coinciding in plan.
constexpr double kTol = 0.1;

struct Pt {
  double x = 0, y = 0, z = 0;
};

Pt Of(const EndParams& e) { return {e.x, e.y, e.z}; }

bool Level(const Pt& a, const Pt& b) { return std::fabs(a.z - b.z) < kTol; }
double Plan(const Pt& a, const Pt& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Moves the point in plan only and keeps its z; the angle is in degrees.
Pt Polar(const Pt& p, double angle, double d) {
  Pt q = p;
  HostMovePointPolar(p.x, p.y, angle, d, &q.x, &q.y);
  return q;
}

// The outline of a band of width w along p-q: its two sides and, when
// asked, the lines across it at p and at q.
void DrawAxisBand(const Pt& p, const Pt& q, double w, bool endP, bool endQ,
                  bool sideA, bool sideB, int style) {
  // Points that coincide in plan give no direction for the band, so nothing is drawn for an axis
  // seen end on.
  if (Plan(p, q) < 1e-6) return;
  const double a = HostLineAngle(p.x, p.y, q.x, q.y);
  const Pt pa = Polar(p, a + 90, w / 2), pb = Polar(p, a - 90, w / 2);
  const Pt qa = Polar(q, a + 90, w / 2), qb = Polar(q, a - 90, w / 2);
  if (sideA) HostDrawLine(pa.x, pa.y, qa.x, qa.y, style);
  if (sideB) HostDrawLine(pb.x, pb.y, qb.x, qb.y, style);
  if (endP) HostDrawLine(pa.x, pa.y, pb.x, pb.y, style);
  if (endQ) HostDrawLine(qa.x, qa.y, qb.x, qb.y, style);
}

void AxisLine(const Pt& p, const Pt& q) {
  if (Plan(p, q) >= 1e-6) HostDrawLine(p.x, p.y, q.x, q.y, 3);
}

}  // namespace

// Fills the scratch points and angles that the drawing cases below read, so it has to run before
// them. P is numbered from 1, so end[0] goes to P1. a1_ and a2_ point from the inlet and the
// outlet towards the body centre, a3_ from the body centre towards P4.
void CCamera::TakeGeometryFromEnd1() {
  const ElementParams& p = params_;
  for (int i = 0; i < 3; ++i) {
    P[i + 1][0] = p.end[i].x;
    P[i + 1][1] = p.end[i].y;
    P[i + 1][2] = p.end[i].z;
  }
  P[4][0] = p.x4;
  P[4][1] = p.y4;
  P[4][2] = p.z4;
  a1_ = HostLineAngle(P[1][0], P[1][1], P[3][0], P[3][1]);
  a2_ = HostLineAngle(P[2][0], P[2][1], P[3][0], P[3][1]);
  a3_ = HostLineAngle(P[3][0], P[3][1], P[4][0], P[4][1]);
}

namespace {
Pt PointOf(const double (&v)[3]) { return {v[0], v[1], v[2]}; }
void Keep(double (&v)[3], const Pt& p) {
  v[0] = p.x;
  v[1] = p.y;
  v[2] = p.z;
}
}  // namespace

// Walks from the inlet along a1_: first the spigot length R to P5, then the body length L to P6.
// With the sketch's R = 50 and L = 450, P6 lies 500 from the inlet. The spigot band leaves out its
// line at P5 because the body band draws one there.
void CCamera::DrawInletAndBody() {
  const ElementParams& p = params_;
  const Pt P1 = PointOf(P[1]);
  const Pt P5 = Polar(P1, a1_, p.R);
  const Pt P6 = Polar(P5, a1_, p.L);
  Keep(P[5], P5);
  Keep(P[6], P6);
  DrawAxisBand(P1, P5, p.end[0].A, true, false, true, true, 1);
  DrawAxisBand(P5, P6, p.end[2].A, true, true, true, true, 1);
  if (p.end[0].B < kTol) AxisLine(P1, P5);
}

// Case with both spigots lying in the plan. The outlet spigot is drawn from its outer end P2
// towards the body centre, for the length L3.
void CCamera::DrawFlat() {
  const ElementParams& p = params_;
  DrawInletAndBody();
  const Pt P2 = PointOf(P[2]);
  const Pt P7 = Polar(P2, a2_, p.L3);
  Keep(P[7], P7);
  // Under a grille the grille closes the outlet.
  DrawAxisBand(P2, P7, p.end[1].A, underGrille_ == 0, false, true, true, 1);
  if (p.end[1].B < kTol) AxisLine(P2, P7);
}

void CCamera::DrawOutletUpDown() {
  const ElementParams& p = params_;
  DrawInletAndBody();
  const Pt P2 = PointOf(P[2]), P3 = PointOf(P[3]);
  // An outlet below the body centre is covered by the body when seen from above, so only inlet and
  // body are drawn.
  if (P2.z < P3.z) return;  // the outlet faces away
  const double A2 = p.end[1].A, B2 = p.end[1].B;
  if (B2 >= kTol) {
    // The opening is B2 long along the inlet axis and A2 wide across it. With the sketch's 300 x
    // 150 the points P8 and P9 lie 75 to either side of P2.
    const Pt P8 = Polar(P2, a1_, B2 / 2), P9 = Polar(P2, a1_ - 180, B2 / 2);
    Keep(P[8], P8);
    Keep(P[9], P9);
    DrawAxisBand(P8, P9, A2, true, true, true, true, 1);
  } else {
    DrawCentreCircle(P2.x, P2.y, A2);
  }
}

// The counterpart of DrawOutletUpDown: the walk starts at the outlet and follows a2_. The body
// extends by its B along this axis, not by L.
void CCamera::DrawInletUpDown() {
  const ElementParams& p = params_;
  const Pt P2 = PointOf(P[2]), P3 = PointOf(P[3]);
  const Pt P7 = Polar(P2, a2_, p.L3);
  const Pt P8 = Polar(P7, a2_, p.end[2].B);
  Keep(P[7], P7);
  Keep(P[8], P8);
  DrawAxisBand(P2, P7, p.end[1].A, underGrille_ == 0, false, true, true, 1);
  DrawAxisBand(P7, P8, p.end[2].A, true, true, true, true, 1);
  if (p.end[1].B < kTol) AxisLine(P2, P7);
  const Pt P1 = PointOf(P[1]);
  // An inlet below the body centre is not visible from above.
  if (P1.z < P3.z) return;
  const double A1 = p.end[0].A, B1 = p.end[0].B;
  if (B1 >= kTol) {
    const Pt P6 = Polar(P3, a2_, B1 / 2), P5 = Polar(P3, a2_ - 180, B1 / 2);
    Keep(P[5], P5);
    Keep(P[6], P6);
    DrawAxisBand(P5, P6, A1, true, true, true, true, 1);
  } else {
    DrawCentreCircle(P1.x, P1.y, A1);
  }
}

// Works on the catalogue sizes instead of the placed ones and takes the direction of every B from
// a3_, so the sections need no swapping here.
void CCamera::DrawVerticalRear() {
  const ChamberSections s = GetChamberSections(params_);
  const Pt P3 = PointOf(P[3]);
  const Pt P5 = Polar(P3, a3_, s.B3 / 2), P6 = Polar(P3, a3_ + 180, s.B3 / 2);
  Keep(P[5], P5);
  Keep(P[6], P6);
  DrawAxisBand(P5, P6, s.A3, true, true, true, true, 1);
  // Only the higher of the two ends is visible; at equal elevations the outlet is taken.
  const bool inletOnTop = P[1][2] > P[2][2];
  const double w = inletOnTop ? s.A1 : s.A2;
  const double h = inletOnTop ? s.B1 : s.B2;
  if (h < kTol) {
    DrawCentreCircle(P3.x, P3.y, w);
    return;
  }
  const Pt P9 = Polar(P3, a3_, h / 2), P10 = Polar(P3, a3_ + 180, h / 2);
  Keep(P[9], P9);
  Keep(P[10], P10);
  DrawAxisBand(P9, P10, w, true, true, true, true, 1);
}

// ---------------------------------------------------------------------------
// The dialog's sketch
// ---------------------------------------------------------------------------
void CCamera::DrawPreviewView(double x, double y, double angle, bool numbers,
                              double textSize) {
  HostBeginLocalFrame(x, y, angle, 1.0);
  Draw(1);
  if (numbers) {
    // numbersPending_ is true for the first numbered view of a sketch only, and is cleared once
    // that view has used it.
    DrawEndNumbers(previewBindPoint_, textSize, angle, numbersPending_);
    numbersPending_ = false;
  }
  HostEndLocalFrame();
}

// Overwrites params_ with the record and then with sketch sizes, so the element's own values are
// gone afterwards. Depending on the execution and on how the ends lie, the sketch has one view or
// two.
HostRef CCamera::BuildPreview(ElementParams record) {
  params_ = record;
  numbersPending_ = true;
  ElementParams& p = params_;
  ChamberSections s = GetChamberSections(p);
  if (p.binding < -1 || p.binding > 1) p.binding = 0;
  // The binding end is remembered for the numbers, while the first view is laid out from end 1.
  previewBindPoint_ = p.bindPoint == 2 ? 2 : 1;
  p.bindPoint = 1;
  // Fixed proportions, not the catalogue sizes.
  ChamberSections v;
  v.A1 = 200;
  // Keeps the kind of section but not its size: 250 x 250 becomes 200 x 200, 300 x 200 becomes 200
  // x 100, and a round inlet keeps its B near 0 and stays round.
  v.B1 = s.B1 > kTol ? (std::fabs(s.A1 - s.B1) < kTol ? 200 : 100) : s.B1;
  v.A2 = 300;
  v.B2 = s.B2 > kTol ? (std::fabs(s.A2 - s.B2) < kTol ? 300 : 150) : s.B2;
  v.A3 = 400;
  v.B3 = std::fabs(s.A3 - s.B3) < kTol ? 400 : 300;
  p.R = p.L3 = 50;
  p.L = 450;
  SetChamberSections(&p, v);
  // With a body width of 400 this gives (450 + 50 + 50 + 400) * 1.5 = 1425, the extent from which
  // view offsets and text height follow.
  const double E = (p.L + p.R + p.L3 + v.A3) * 1.5;
  const double text = 0.9 * 0.5 * CalcDiagonal(E * 0.9, E);
  auto toggleRotation = [&]() {
    // The catalogue sizes are read under the old rotation and written back under the new one;
    // otherwise the placed sizes would not follow the swap.
    ChamberSections now = GetChamberSections(p);
    p.rotation = p.rotation == 1 ? 0 : 1;
    SetChamberSections(&p, now);
  };
  HostRef group = HostOpenGroup(1);
  const int16_t code = p.variant;
  if (code == kChamberRear || code == kChamberNone) {
    if (p.binding != 1) {
      // Shifting by half the total length, 275 here, centres the chamber on the origin.
      DrawPreviewView(-(p.L + p.R + p.L3) / 2, 0, 0, true, text);
    } else {
      DrawPreviewView(0, -0.35 * E, 0, true, text);
      const int16_t side = p.side;
      toggleRotation();
      p.binding = 0;
      if (side != 0) p.bindPoint = 2;
      DrawPreviewView(0, 0, side == 0 ? 90 : -90, true, text);
    }
  } else {
    // Computes the ends only, so that their positions can decide which views are needed.
    Draw(-1);
    const Pt e1 = Of(p.end[0]), e2 = Of(p.end[1]), e3 = Of(p.end[2]);
    const double x3 = e3.x;
    // With inlet and outlet level a single plan view shows both.
    if (Level(e1, e2)) {
      // Shifting by x3 puts the body centre on the vertical middle line of the sketch.
      DrawPreviewView(-x3, 0, 0, true, text);
    } else if (Plan(e2, e3) < kTol) {
      DrawPreviewView(-x3, -0.35 * E, 0, true, text);
      const double d13 = Plan(e1, e3);
      toggleRotation();
      if (code == kChamberSide) p.side = p.side == 0 ? 1 : 0;
      DrawPreviewView(-x3, d13, 0, true, text);
    } else {
      DrawPreviewView(-x3, -0.3 * E, 0, true, text);
      const double d13 = Plan(e1, e3);
      const double x2 = e2.x;
      const int16_t side = p.side;
      if (code == kChamberSide) {
        ChamberSections now = GetChamberSections(p);
        p.binding = p.binding == 0 ? 1 : 0;
        SetChamberSections(&p, now);
        p.bindPoint = 2;
        p.side = 0;
        // Binding or rotation has changed since the last call, so the ends are computed again
        // before the second view is drawn.
        Draw(-1);
        DrawPreviewView(0, d13, side == 0 ? 90 : -90, true, text);
      } else {
        p.binding = 0;
        ChamberSections now = GetChamberSections(p);
        p.rotation = 1;
        SetChamberSections(&p, now);
        p.bindPoint = 2;
        p.side = side == 0 ? 1 : 0;
        Draw(-1);
        DrawPreviewView(x2, d13, -90, true, text);
      }
    }
  }
  // Four x, y pairs: left, right, bottom and top of the sketch area.
  const double marks[8] = {-0.45 * E, 0, 0.45 * E, 0, 0, -0.5 * E, 0, 0.5 * E};
  MarkSketchExtents(marks);
  HostCloseGroup();
  return group;
}

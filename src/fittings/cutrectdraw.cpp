// The rectangular tap's drawing: its outline on a duct in each binding
// variant, and the pictogram of its execution for the parameter dialog.
#include <cmath>

#include "cutrect.h"
#include "sectiondraw.h"

namespace {

struct Pt {
  double x = 0, y = 0;
};

Pt EndPt(const EndParams& e) { return {e.x, e.y}; }

}  // namespace

// Returns 2 in every case; a negative view stops after the angles, with no outline drawn. With
// insulation the outline is drawn twice: first with insulation in the sizes, then, after the
// matching -1 call, with the bare sizes in line style 4. The two AddInsulationToSizes calls must
// stay paired, or params_ would keep the insulated sizes after drawing.
int CCutRect::Draw(int view) {
  ComputeEndAngles();
  if (view < 0) return 2;
  const uint16_t keepStyle = lineStyle_;
  const bool insulated = AddInsulationToSizes(+1);
  bool full = true;
  for (;;) {
    // The sizes have just changed in either pass, so the ends and angles are worked out again
    // before the outline uses them.
    if (insulated) ComputeEndAngles();
    const ElementParams& p = params_;
    switch (p.binding) {
      case 2:
      case 3:
        DrawRiser(full);
        break;
      case 1:
        DrawOnTop(full);
        break;
      default:
        // Ends less than 0.1 apart in height count as level: heights 0 and 0.05 go to DrawLevel, 0
        // and 50 to DrawTilted.
        if (std::fabs(p.end[0].z - p.end[1].z) < 0.1)
          DrawLevel(full);
        else
          DrawTilted(full);
        break;
    }
    if (full) {
      HostDrawCircle(p.end[0].x, p.end[0].y, 0.01, 2);
      HostDrawCircle(p.end[1].x, p.end[1].y, 0.01, 2);
    }
    if (!insulated || !full) break;
    AddInsulationToSizes(-1);
    full = false;
    lineStyle_ = 4;
  }
  lineStyle_ = keepStyle;
  return 2;
}

// The point at distance d from q in direction a (degrees).
#define POLAR(q, a, d, out) \
  MovePointPolar((q).x, (q).y, (a), (d), &(out).x, &(out).y)
#define LINE(u, v) DrawSegment((u).x, (u).y, (v).x, (v).y, -1)
#define ARC(u, v, w) \
  HostDrawArc3Points((u).x, (u).y, (v).x, (v).y, (w).x, (w).y, LineStyle(-1))

// The neck is a rectangle A2 wide, running along branchAngle_ from end 0 to end 1. With partC_
// zero, two more lines carry its sides on towards the duct.
void CCutRect::DrawRiser(bool) {
  const ElementParams& p = params_;
  const double o = branchAngle_;
  const double A2 = p.end[1].A, A3 = p.end[2].A;
  const Pt P1 = EndPt(p.end[0]), P2 = EndPt(p.end[1]), P4{p.x4, p.y4};
  Pt v, q, k, w;
  POLAR(P1, o - 90, A2 / 2, v);
  POLAR(P2, o - 90, A2 / 2, q);
  POLAR(P2, o + 90, A2 / 2, k);
  POLAR(P1, o + 90, A2 / 2, w);
  LINE(v, q);
  LINE(q, P2);
  LINE(P2, k);
  LINE(k, w);
  LINE(w, v);
  if (partC_ != 0) return;
  Pt u, j;
  POLAR(P4, o - 90, A3 / 2, u);
  POLAR(P4, o + 90, A3 / 2, j);
  // The side lines end half of A3 either side of the fourth point, unless the neck is more than 1
  // narrower than A3; then they go straight back by the saddle depth. With A2 = 200, A3 = 201
  // keeps the fourth point and A3 = 315 takes the saddle.
  if (A2 + 1.0 < A3) {
    double s = SaddleDepth(A3, A2);
    POLAR(w, o + 180, s, j);
    POLAR(v, o + 180, s, u);
  }
  LINE(w, j);
  LINE(v, u);
}

// The outline lies unevenly about end 0 because the radius side sticks out one way along
// footAngle_. With B2 = 150 and R = 100 it reaches 75 back and 175 forward, 250 in all.
void CCutRect::DrawOnTop(bool) {
  const ElementParams& p = params_;
  const double f = footAngle_;
  const double A2 = p.end[1].A, B2 = p.end[1].B, R = p.R;
  const Pt P1 = EndPt(p.end[0]);
  Pt t, v, q, k, w;
  POLAR(P1, f - 90, A2 / 2, t);
  POLAR(t, f, B2 / 2 + R, v);
  POLAR(v, f + 180, B2 + R, q);
  POLAR(P1, f + 90, A2 / 2, t);
  POLAR(t, f, B2 / 2 + R, k);
  POLAR(k, f + 180, B2 + R, w);
  LINE(v, q);
  LINE(q, w);
  LINE(w, k);
  LINE(k, v);
  // When side is zero, a cross line at B2/2 shows where the neck proper ends and the radius part
  // starts.
  if (p.side != 0) return;
  Pt y, y2;
  POLAR(P1, f, B2 / 2, t);
  POLAR(t, f + 90, A2 / 2, y);
  POLAR(y, f - 90, A2, y2);
  LINE(y, y2);
}

// Works from the corner y on the straight side: L along the branch to the outlet, A2 across it,
// then back to end 2 by the curved side. The bare second pass leaves out the outlet line and, on a
// rectangular duct, the line along the wall.
void CCutRect::DrawLevel(bool full) {
  const ElementParams& p = params_;
  const double o = branchAngle_, f = footAngle_;
  const double A2 = p.end[1].A, B2 = p.end[1].B, A3 = p.end[2].A;
  const double L = p.L, R = p.R;
  const Pt P1 = EndPt(p.end[0]), P2 = EndPt(p.end[1]), P3 = EndPt(p.end[2]);
  Pt y, d, v, t, q;
  POLAR(P1, f + 180, A2 / 2, y);
  POLAR(y, o, L, d);
  POLAR(d, f, A2, v);
  // The arc's middle point is set from the outlet corner v: L = 100 and R = 100 put it 60.1 back
  // and 20.1 sideways. The added 0.1 keeps both steps above zero when L or R is zero.
  POLAR(v, o + 180, 0.6 * L + 0.1, t);
  POLAR(t, f, 0.2 * R + 0.1, q);
  LINE(y, d);
  if (full) {
    LINE(d, P2);
    LINE(P2, v);
  }
  ARC(v, q, P3);
  if (partC_ == 1) {
    if (full) LINE(P3, y);
    return;
  }
  // On a round duct the neck is carried on by the saddle depth to meet the curved wall. The depth
  // comes from B2 here, while DrawRiser and DrawTilted take it from A2.
  double s = SaddleDepth(A3, B2);
  Pt g, h;
  POLAR(P3, o + 180, s, g);
  POLAR(y, o + 180, s, h);
  LINE(P3, g);
  LINE(g, h);
  LINE(h, y);
}

void CCutRect::DrawTilted(bool) {
  const ElementParams& p = params_;
  const double o = branchAngle_, f = footAngle_;
  const double A2 = p.end[1].A, B2 = p.end[1].B, A3 = p.end[2].A;
  const double sin45 = HostSinDeg(45);
  // Seen at 45 degrees, lengths along the branch direction shrink by about 0.707: A2 = 200 gives
  // 141.4, and with L = 100 the arc step of 60.1 becomes 42.5. B2 lies along footAngle_ and keeps
  // its full length.
  const double w45 = A2 * sin45;
  const double e45 = (0.6 * p.L + 0.1) * sin45;
  const double r = 0.2 * p.R + 0.1;
  const double s45 = sin45 * SaddleDepth(A3, A2);
  const Pt P2 = EndPt(p.end[1]), P3 = EndPt(p.end[2]), P4{p.x4, p.y4};
  Pt m, t;
  POLAR(P2, f, B2 / 2, m);
  // An outlet above end 0 shows its mouth as a full rectangle, with the curved side drawn at both
  // edges. Otherwise the mouth is a single line and one curve is enough.
  if (p.end[1].z > p.end[0].z) {
    Pt a1, a2, g1, g2, c1, c2, b1, b2;
    POLAR(m, o + 180, w45 / 2, a1);
    POLAR(m, o, w45 / 2, a2);
    POLAR(P3, o + 180, w45 / 2, g1);
    POLAR(P3, o, w45 / 2, g2);
    POLAR(a1, o + 180, e45, t);
    POLAR(t, f, r, c1);
    POLAR(a2, o + 180, e45, t);
    POLAR(t, f, r, c2);
    POLAR(P2, f + 180, B2 / 2, t);
    POLAR(t, o + 180, w45 / 2, b1);
    POLAR(b1, o, HostDistance(a1.x, a1.y, a2.x, a2.y), b2);
    Pt k{g1.x, b1.y};
    LINE(a1, b1);
    LINE(b1, b2);
    LINE(b2, a2);
    LINE(a2, a1);
    LINE(g2, g1);
    LINE(g1, k);
    LINE(b1, k);
    ARC(g2, c2, a2);
    ARC(g1, c1, a1);
    Pt u;
    POLAR(k, o + 180, s45, u);
    Pt tt{u.x, g1.y};
    LINE(k, u);
    LINE(g1, tt);
    LINE(tt, u);
    return;
  }
  Pt a, g, c, b;
  POLAR(m, o, w45 / 2, a);
  POLAR(P3, o, w45 / 2, g);
  POLAR(a, o + 180, e45, t);
  POLAR(t, f, r, c);
  POLAR(a, f + 180, B2, b);
  Pt k{g.x, b.y};
  LINE(a, b);
  LINE(b, k);
  LINE(g, k);
  ARC(g, c, a);
  // The saddle lines are added only when this point is more than half of ductA_ from the fourth
  // point; otherwise the outline ends at the line from g to k.
  if (HostDistance(g.x, P2.y, P4.x, P4.y) > ductA_ / 2) {
    Pt u;
    POLAR(k, o + 180, s45, u);
    Pt tt{u.x, g.y};
    LINE(k, u);
    LINE(g, tt);
    LINE(tt, u);
  }
}

#undef POLAR
#undef LINE
#undef ARC

// ---------------------------------------------------------------------------
// Pictogram of the parameter dialog: fixed, not scaled to the sizes.
// ---------------------------------------------------------------------------
HostRef CCutRect::BuildPreview(ElementParams record) {
  // The record must be in place before the execution is unpacked, since the parts choose the
  // variant drawn below. The element keeps this record after the sketch is built.
  params_ = record;
  UnpackExecution();
  HostRef group = HostOpenGroup(1);
  const double ty = params_.side == 1 ? -2 : -1;
  const double tx = partA_ == 1 ? -1 : 0;
  const bool bxa = partB_ == 1;
  // Frame corners, duct section arc and the mounting mark.
  const double fx = bxa ? 180.43 : 47.82, fy = bxa ? 111.96 : 111.62;
  // Dots mark the corners of a 100 by 100 square. The "BxA" variant stands about 132.6 further
  // right, as its neck does.
  for (double cx : {fx, fx + 100})
    for (double cy : {fy, fy + 100}) HostDrawCircle(cx, cy, 0.001, 2);
  const double ax = bxa ? 180.04 : 47.44, ay = bxa ? 175.51 : 175.18;
  HostDrawArc(ax, ay, 21.53, 0.04, 286.84, -1, 1);
  HostRef mark =
      HostDrawCircle(bxa ? 212.3 : 88.52, bxa ? 154.9 : 154.57, 1.5, 1);
  HostHighlight(mark, 1);
  // The neck: its straight side, outlet and radius side.
  const double nx = bxa ? 200.0 : 67.4;  // straight side of the neck
  const double ny = bxa ? 137.0 : 136.7;
  const double top = ny + 42;
  HostDrawLine(nx, ny, nx, top, 1);
  HostDrawLine(nx, top, nx + 48, top, 1);
  HostDrawLine(nx + 48, top, nx + 48, ny + 24, 1);
  HostDrawArc3Points(nx + 48, ny + 24, nx + 56, ny + 8, nx + 70, ny, 1);
  const bool sameSide =
      (partA_ == 0 && params_.side == 0) || (partA_ == 1 && params_.side == 1);
  // Dimension and axis lines.
  const double d = sameSide ? 4 : 6;
  HostDrawLine(nx, top + d, nx + 48, top + d, 2);
  HostDrawLine(nx - d, ny, nx - d, top, 2);
  HostDrawLine(nx + 24, ny - 6, nx + 24, top + 6, 2);
  HostDrawLine(nx + 48 + d, ny + 24, nx + 48 + d, top, 2);
  HostDrawLine(nx, ny - d, nx + 70, ny - d, 2);
  HostDrawLine(nx + 52, ny + 20, nx + 60, ny + 12, 2);
  // On a rectangular duct both walls run unbroken for 110 units. On a round one the upper wall is
  // open under the neck, from nx to nx + 70, and the duct's ends are closed.
  if (partC_ == 1) {
    HostDrawLine(nx - 20, ny, nx + 90, ny, 1);
    HostDrawLine(nx - 20, ny - 30, nx + 90, ny - 30, 1);
  } else {
    HostDrawLine(nx - 20, ny, nx, ny, 1);
    HostDrawLine(nx + 70, ny, nx + 90, ny, 1);
    HostDrawLine(nx - 20, ny - 30, nx + 90, ny - 30, 1);
    HostDrawLine(nx - 20, ny, nx - 20, ny - 30, 1);
    HostDrawLine(nx + 90, ny, nx + 90, ny - 30, 1);
    if (bxa)
      HostDrawArc(259.42, 123.66, 31.22, 48.37, 131.63, 1, 1);
    else
      HostDrawArc(133.16, 122.09, 32.47, 63.68, 116.32, 1, 1);
  }
  // Letters.
  if (bxa) {
    HostDrawText(210.03, ty + 185.1, "A", 7.0, 0, 1.0);
    HostDrawText(255.75, ty + 185.2, "B", 7.0, 0, 1.0);
    HostDrawText(184.2 - tx, ty + 172.67, "R", 7.0, 0, 1.0);
    HostDrawText(230.93, 162.35, "L", 6.4, 90, 1.5);
  } else {
    HostDrawText(85.88, ty + 184.76, "A", 7.0, 0, 1.0);
    HostDrawText(130.36, ty + 184.87, "B", 7.0, 0, 1.0);
    HostDrawText(51.6 + tx, ty + 172.34, "R", 7.0, 0, 1.0);
    HostDrawText(115.28, 162.03, "L", 6.4, 90, 1.5);
  }
  HostCloseGroup();
  // The group is closed first, so that each flip moves lines and letters together. With partA_ and
  // side both 1 the two flips add up to a half turn.
  if (partA_ == 1) HostMirrorObject(group, 0, 0, 0, 10);
  if (params_.side == 1) HostMirrorObject(group, 0, 0, 10, 0);
  return group;
}

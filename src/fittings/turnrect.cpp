/*
 * Draws the rectangular 90° and 45° elbows as they look from above, plain or insulated.
 * CalcGeometry gives end 2 the section of end 1 and leaves the placing to the shared bend
 * routines; DrawView then reads the finished ends and so depends on that step. The 90° elbow
 * chooses its picture from the heights of the ends against the corner, the 45° elbow from binding
 * and rotation. The sizes are read inside the drawing function because DrawPasses changes them
 * between its passes.
 */
#include "turnrect.h"

#include <cmath>

namespace {
constexpr double kSin45 = 0.70710678118654752;

double PlanDistance(const EndParams& a, const EndParams& b) {
  return HostDistance(a.x, a.y, b.x, b.y);
}
}  // namespace

// ---------------------------------------------------------------------------
// CTurn90Rect
// ---------------------------------------------------------------------------
CTurn90Rect::CTurn90Rect() {
  lastBinding_ = 3;
  params_.variant = kElbow90;
  type_ = kRectElbow90;
  SetTypeName();
}

void CTurn90Rect::CalcGeometry() {
  params_.end[1].A = params_.end[0].A;
  params_.end[1].B = params_.end[0].B;
  CalcGeometry90(params_.end[0].A, params_.end[0].B);
}

void CTurn90Rect::DrawView(int view) {
  if (view == 5) return;
  DrawPasses([&](bool first) {
    const ElementParams& p = params_;
    const EndParams &e1 = p.end[0], &e2 = p.end[1], &c3 = p.end[2];
    const double A1 = e1.A, B1 = e1.B, R = p.R;
    const int style = LineStyle(-1);
    // In plan.
    if (std::fabs(e1.z - c3.z) < 0.1 && std::fabs(e2.z - c3.z) < 0.1) {
      // The mirrored code 270 still means a bend of 90°; other codes serve directly as the angle.
      double phi = p.variant == kElbow90Mirrored ? 90 : p.variant;
      // The centre lies A1 / 2 + R below the origin, which puts the middle of end 1 on the origin:
      // A1 = 300 and R = 100 give y = -250.
      DrawElbowArcs(0, -(A1 / 2 + R), A1, R, phi, p.side != 0, style, first);
    }
    // Turned up or down, seen end-on from above.
    if ((std::fabs(e1.z - c3.z) < 0.1 && PlanDistance(c3, e2) < 0.1) ||
        (std::fabs(e2.z - c3.z) < 0.1 && PlanDistance(c3, e1) < 0.1)) {
      if (p.bindPoint == 1) {
        DrawRect(0, 0, R + B1, A1, style);
        if (first) HostDrawCircle(e2.x, e2.y, 0.1, 2);
        if (p.side == 0) DrawSegment(R, A1 / 2, R, -A1 / 2, -1);
      } else {
        // Bound at end 2, the origin is the middle of the vertical leg. With B1 = 200 and R = 100
        // the same 300 long rectangle runs from -200 to 100, and the leg's inner edge moves from R
        // to -B1 / 2.
        DrawRect(-(B1 / 2 + R), 0, R + B1, A1, style);
        HostDrawCircle(e2.x, e2.y, 0.1, 2);
        if (p.side == 0) DrawSegment(-B1 / 2, A1 / 2, -B1 / 2, -A1 / 2, -1);
      }
    }
    // The comparisons are strict, so an end exactly level with the corner is neither above nor
    // below and matches no symmetric case.
    const bool above1 = c3.z < e1.z, above2 = c3.z < e2.z;
    const bool below1 = e1.z < c3.z, below2 = e2.z < c3.z;
    // An end tilted by 45° covers only this much in plan: 141.4 for B1 = 200.
    const double w = B1 * kSin45;
    // Offsets of a point by half the width across the direction.
    auto across = [&](double x, double y, double theta, double sign, double* ox,
                      double* oy) {
      MovePointPolar(x, y, theta + sign * 90, A1 / 2, ox, oy);
    };
    auto crossLine = [&](double x, double y, double theta) {
      double ax, ay, bx, by;
      across(x, y, theta, +1, &ax, &ay);
      across(x, y, theta, -1, &bx, &by);
      DrawSegment(ax, ay, bx, by, -1);
    };
    auto sides = [&](double x1, double y1, double x2, double y2, double theta) {
      for (double sign : {+1.0, -1.0}) {
        double ax, ay, bx, by;
        across(x1, y1, theta, sign, &ax, &ay);
        across(x2, y2, theta, sign, &bx, &by);
        DrawSegment(ax, ay, bx, by, -1);
      }
    };
    // Symmetric elbow with its chord horizontal.
    if ((above1 && above2) || (below1 && below2)) {
      const double theta = GetAngle12();
      double p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y;
      MovePointPolar(e1.x, e1.y, theta + 180, w / 2, &p1x, &p1y);
      MovePointPolar(e1.x, e1.y, theta, w / 2, &p2x, &p2y);
      MovePointPolar(e2.x, e2.y, theta + 180, w / 2, &p3x, &p3y);
      MovePointPolar(e2.x, e2.y, theta, w / 2, &p4x, &p4y);
      // The sides span both end openings, from the far edge of end 1 to that of end 2, while the
      // cross lines mark the two edges facing each other.
      sides(p1x, p1y, p4x, p4y, theta);
      crossLine(p2x, p2y, theta);
      crossLine(p3x, p3y, theta);
    }
    // Symmetric elbow with its chord vertical.
    if ((above1 && below2) || (above2 && below1)) {
      const EndParams& top = e1.z > c3.z ? e1 : e2;
      const double theta = HostLineAngle(top.x, top.y, c3.x, c3.y);
      double qx, qy, fx, fy, nx, ny, mx, my;
      // Steps back to the bend centre in plan, (R + B1 / 2) shortened by the 45° tilt, and from
      // there R + B1 forward to the outermost edge. For R = 100 and B1 = 200 that is 141.4 back
      // and 300 forward, 158.6 beyond the upper end.
      MovePointPolar(top.x, top.y, theta + 180, kSin45 * R + w / 2, &qx, &qy);
      MovePointPolar(qx, qy, theta, R + B1, &fx, &fy);
      MovePointPolar(top.x, top.y, theta, w / 2, &nx, &ny);
      MovePointPolar(top.x, top.y, theta + 180, w / 2, &mx, &my);
      crossLine(nx, ny, theta);
      crossLine(fx, fy, theta);
      sides(fx, fy, mx, my, theta);
    }
  });
}

// ---------------------------------------------------------------------------
// CTurn45Rect
// ---------------------------------------------------------------------------
CTurn45Rect::CTurn45Rect() {
  params_.variant = kElbow45;
  type_ = kRectElbow45;
  SetTypeName();
}

void CTurn45Rect::CalcGeometry() {
  params_.end[1].A = params_.end[0].A;
  params_.end[1].B = params_.end[0].B;
  CalcGeometry45(params_.end[0].A, params_.end[0].B);
}

bool CTurn45Rect::AcceptsEnd(ParamTest end) {
  // Only a rectangular end with direction code 0 fits; a B below 0.1 would be a round one.
  return end.dirCode == 0 && end.B >= 0.1;
}

int CTurn45Rect::RegenerateFromObject(HostRef) { return 0; }

void CTurn45Rect::DrawView(int view) {
  if (view == 5) return;
  DrawPasses([&](bool first) {
    const ElementParams& p = params_;
    const EndParams &e1 = p.end[0], &e2 = p.end[1];
    const double a = e1.A / 2, b = e1.B / 2, g = b * kSin45;
    if (p.binding == 1) {
      // End 1 vertical: the riser's face seen from above.
      if (p.side == 0) {
        // For side 0 the face of end 1 is drawn as a closed rectangle; for side 1 it stays open
        // towards positive x, where the duct continues to end 2.
        DrawRect(-b, 0, 2 * b, 2 * a, -1);
        DrawSegment(e2.x + g, a, e2.x + g, -a, -1);
      } else {
        DrawSegment(e1.x - b, a, e1.x - b, -a, -1);
        DrawSegment(e1.x - b, -a, e1.x + b, -a, -1);
        DrawSegment(e1.x - b, a, e1.x + b, a, -1);
        DrawSegment(e2.x - g, a, e2.x - g, -a, -1);
      }
      DrawSegment(e2.x - g, a, e2.x + g, a, -1);
      DrawSegment(e2.x - g, -a, e2.x + g, -a, -1);
    } else if (EffectiveRotation(p) == 0) {
      // The angle is given as a constant because the code may be 225 for the mirrored execution.
      DrawElbowArcs(0, -(e1.A / 2 + p.R), e1.A, p.R, 45, p.side != 0,
                    LineStyle(-1), first);
    } else {
      // Bending in the vertical plane, seen from above.
      DrawSegment(e1.x, e1.y + a, e1.x, e1.y - a, -1);
      // The outer side at 45° around the bend reaches (R + B) * sin 45° from end 1: 212.1 for R =
      // 100 and B = 200.
      const double far = e1.x + kSin45 * (p.R + e1.B);
      DrawSegment(e1.x, e1.y + a, far, e1.y + a, -1);
      DrawSegment(e1.x, e1.y - a, far, e1.y - a, -1);
      if (first) HostDrawCircle(e2.x, e2.y, 0.01, 2);
      // For side 0 both edges of end 2 are drawn; for side 1 the sign turns the first line into
      // the edge at larger x and the other is left out.
      const double n = p.side == 0 ? 1 : -1;
      DrawSegment(e2.x - n * b * kSin45, a, e2.x - n * b * kSin45, -a, -1);
      if (p.side == 0)
        DrawSegment(e2.x + n * b * kSin45, a, e2.x + n * b * kSin45, -a, -1);
    }
  });
}

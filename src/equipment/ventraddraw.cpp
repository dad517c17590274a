// The radial fan's drawing: one side profile of the casing turned by its
// position angle, and from it the plan, the main and back views and the
// left and right views, each ending with the fan's ends.
#include <cmath>

#include "ductsketch.h"
#include "ventrad.h"

namespace {

// Every length must pass the same test before any drawing. The inlet diameter must also be at
// least 0.1, so an empty selection with zero dimensions is refused here.
bool Drawable(const FanDimensions& m, double support) {
  return m.d >= 0.1 && FanSizeUsable(m.d) && FanSizeUsable(m.s2) &&
         FanSizeUsable(m.h2) && FanSizeUsable(m.h) && FanSizeUsable(m._H) &&
         FanSizeUsable(m.D) && FanSizeUsable(m.a1) && FanSizeUsable(m.b1) &&
         FanSizeUsable(m.L) && FanSizeUsable(support);
}

bool InQuadrant1(double a) {
  // An angle within half a degree of 360 counts as 0, so 359.8 falls in the first quadrant instead
  // of outside every range.
  if (std::fabs(a - 360) < 0.5) a = 0;
  return a >= 0 && a <= 90;
}
bool InQuadrant3(double a) { return a >= 180 && a <= 270; }
bool InUpperHalf(double a) {
  if (std::fabs(a - 360) < 0.5) a = 0;
  return a >= 0 && a <= 180;
}
bool InLowerHalf(double a) {
  // Here 0 is folded up to 360, the reverse of InUpperHalf. Angles 0 and 180 therefore belong to
  // both halves.
  if (std::fabs(a) < 0.5) a = 360;
  return a >= 180 && a <= 360;
}

void Line(double x1, double y1, double x2, double y2, int style = 1) {
  HostDrawLine(x1, y1, x2, y2, style);
}

ProfilePoint FromLocal(double x, double y) {
  // The result depends on the local frame that is open at the moment, so this must be called
  // before HostEndLocalFrame.
  HostPointFromLocal(&x, &y);
  return {x, y};
}

// Inlet pipe from the inlet face to the casing, in direction k.
void DrawInletNozzle(double x, double y, const RadialFanData& fan, double k,
                     int faceStyle) {
  const FanDimensions& m = fan.dims;
  // b1 reaches the outlet's centre line, so half the outlet width is taken off to stop at the
  // casing wall. With b1 = 300, s2 = 200 and k = -1 the pipe ends at x + 200.
  const double far = x - k * (m.b1 - m.s2 / 2);
  Line(far, y + m.d / 2, x, y + m.d / 2);
  // The plan passes style 0 because its base rectangle already draws a line across the inlet face.
  if (faceStyle != 0) Line(x, y + m.d / 2, x, y - m.d / 2, faceStyle);
  Line(x, y - m.d / 2, far, y - m.d / 2);
}

// The drive behind the casing (motor and shaft) from x in direction k.
void DrawFanDrive(double x, double y, bool plan, const RadialFanData& fan,
                  double* ox, double* oy, double k) {
  const double d = fan.dims.d;
  // Length left behind the casing: L = 1000, b1 = 300 and s2 = 200 leave 600. The callers start at
  // the far end of the fan and point k back towards the casing, so x + k * Lr lands on the
  // casing's rear wall.
  const double Lr = fan.dims.L - (fan.dims.s2 / 2 + fan.dims.b1);
  // The three motor sections scale with Lr, but the last two steps are a fixed 20 and 10 mm. For
  // Lr = 600 and k = 1 the offsets are 90, 180, 456, 476 and 486.
  const double x0 = x, x1 = x0 + 0.15 * k * Lr, x2 = x1 + 0.15 * k * Lr,
               x3 = x2 + 0.46 * k * Lr, x4 = x3 + 20 * k, x5 = x4 + 10 * k;
  Line(x0, y + 0.375 * d, x1, y + 0.5125 * d);
  Line(x1, y + 0.5125 * d, x2, y + 0.5125 * d);
  Line(x2, y + 0.475 * d, x3, y + 0.475 * d);
  Line(x3, y + 0.475 * d, x4, y + 0.0475 * d);
  Line(x4, y + 0.0475 * d, x5, y + 0.0475 * d);
  const struct {
    double x, half;
  } across[] = {{x1, 0.5125}, {x2, 0.5125}, {x3, 0.475}, {x4, 0.0475}};
  for (const auto& a : across) Line(a.x, y + a.half * d, a.x, y - a.half * d);
  // In the plan the edge of the base rectangle at x0 + L already closes this end.
  if (!plan) Line(x0, y + 0.375 * d, x0, y - 0.375 * d);
  Line(x4, y - 0.0475 * d, x5, y - 0.0475 * d);
  Line(x4, y - 0.0475 * d, x3, y - 0.475 * d);
  Line(x3, y - 0.475 * d, x2, y - 0.475 * d);
  Line(x2, y - 0.5125 * d, x1, y - 0.5125 * d);
  Line(x1, y - 0.5125 * d, x0, y - 0.375 * d);
  const double xs = x + k * Lr;
  Line(xs, y + 0.33 * d, x5, y + 0.33 * d);
  if (plan) {
    Line(x5, y + 0.33 * d, x5, y - 0.33 * d);
    Line(x5, y - 0.33 * d, xs, y - 0.33 * d);
  } else {
    // Seen from the side, the box next to the casing reaches down to the motor's lower edge, so it
    // is not symmetrical about the axis as in the plan.
    Line(x5, y + 0.33 * d, x5, y - 0.475 * d);
    Line(x3, y - 0.475 * d, xs, y - 0.475 * d);
  }
  *ox = x2;
  *oy = y - 0.5125 * d;
}

// The one of two values nearest to v (the second on a tie).
double Nearest(double a, double b, double v) {
  return std::fabs(a - v) < std::fabs(b - v) ? a : b;
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------
void CVentRad::ComputeGeometry() {
  RaiseOutletMouth(&fan_.dims);
  // With fromObject_ set the profile is left as it stands. Support is passed as 0 because it may
  // not have been worked out yet; that happens below.
  if (fromObject_ || !(fan_.dims.d >= 0.1) || !Drawable(fan_.dims, 0)) return;
  // Mode 0 with release draws the casing only to measure it. The profile is kept and the drawn
  // group is dropped.
  DrawSideView(0, 0, fan_, &geometry_, false, 0, true);
  const double h = fan_.dims.h;
  // The outline and support are worked out once and then kept. If any of the three is still at or
  // below 0.1, all three are computed again from trial positions of the casing.
  if (fan_.support > 0.1 && outlineHeight_ > 0.1 && outlineWidth_ > 0.1) return;
  RadialFanData copy = fan_;
  // The trial positions write to a scratch profile, so geometry_ keeps the one for the real casing
  // angle.
  RadialFanGeometry scratch;
  copy.angle = 45;
  DrawSideView(0, 0, copy, &scratch, false, 0, true);
  outlineHeight_ = HostDistance(0, -h, 0, scratch.box2.y) * 1.05;
  copy.angle = 315;
  DrawSideView(0, 0, copy, &scratch, false, 0, true);
  double w = std::fabs(scratch.box1.x - scratch.box2.x);
  if (w < fan_.dims.L) w = fan_.dims.L;
  outlineWidth_ = w * 1.2;
  copy.angle = 270;
  DrawSideView(0, 0, copy, &scratch, false, 0, true);
  // At 270 degrees the support takes 80% of the height from the fan's base to the outer mouth
  // corner. A corner 500 above a base at -h gives 400.
  fan_.support =
      static_cast<float>(HostDistance(0, -h, 0, scratch.outerTop.y) * 0.8);
}

// The result depends on geometry_ and, in the views, on the rotation index. For the main view with
// b1 = 300 and a rise of 500, the inlet lies at (-300, -500) from the outlet.
void CVentRad::GetEndOffset(bool views, double* dx, double* dy) const {
  const double across = geometry_.outlet.x, rise = geometry_.outlet.y;
  const double b1 = fan_.dims.b1;
  if (!views) {
    *dx = -b1;
    *dy = across;
    return;
  }
  switch (params_.rotation) {
    case 0:
      *dx = -b1;
      break;
    case 2:
      *dx = b1;
      break;
    case 1:
      *dx = -across;
      break;
    default:
      *dx = across;
      break;
  }
  *dy = -rise;
}

// The bound end becomes the origin and the other end is set from it. depth is the z of end 2 minus
// the z of end 1; each view passes the dimension that is perpendicular to its own sheet.
void CVentRad::PlaceEnds(double depth, bool views) {
  ElementParams& p = params_;
  double dx = 0, dy = 0;
  GetEndOffset(views, &dx, &dy);
  EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  if (p.bindPoint == 1) {
    e1.x = e1.y = e1.z = 0;
    // The offset runs from outlet to inlet, so it is negated when the inlet is the origin.
    e2.x = -dx;
    e2.y = -dy;
    e2.z = depth;
  } else {
    e2.x = e2.y = e2.z = 0;
    e1.x = dx;
    e1.y = dy;
    e1.z = -depth;
  }
  // End 3 is the corner between the ends: from end 1 to it runs along the fan axis, and from it to
  // end 2 across that axis. DrawView takes the outlet direction from it.
  const bool side = views && (p.rotation == 1 || p.rotation == 3);
  if (side) {
    e3.x = e1.x;
    e3.y = e1.y;
    e3.z = e2.z;
  } else {
    e3.x = e2.x;
    e3.y = e1.y;
    e3.z = e1.z;
  }
}

// Sets x4, y4, z4 to the outlet centre brought back to the height of the axis. It reads the ends,
// so PlaceEnds must have run first.
void CVentRad::PlaceConstructionPoint(bool views) {
  ElementParams& p = params_;
  const EndParams e1 = p.end[0], e2 = p.end[1], e3 = p.end[2];
  const ProfilePoint m = geometry_.outletAxis;
  const double angle = HostLineAngle(0, 0, m.x, m.y);
  const double distance = HostDistance(0, 0, m.x, m.y);
  double u = 0, v = 0;
  if (views) {
    if (p.rotation == 0 || p.rotation == 2) {
      p.x4 = e2.x;
      // In the main and back views the casing profile lies in the z-y plane, so its polar offset
      // is applied to z and y while x comes from the outlet.
      MovePointPolar(e1.z, e1.y, angle, distance, &u, &v);
      p.z4 = u;
      p.y4 = v;
    } else {
      p.z4 = e3.z;
      MovePointPolar(e1.x, e1.y, angle, distance, &u, &v);
      p.x4 = u;
      p.y4 = v;
    }
    return;
  }
  ProfilePoint outer = geometry_.outerTop, inner = geometry_.innerTop;
  if (HostDistance(outer.x, outer.y, e1.y, e1.z) >
      0.6 * HostDistance(outer.x, outer.y, inner.x, inner.y)) {
    outer.x = -outer.x;
    inner.x = -inner.x;
  }
  double fx = 0, fy = 0;
  HostPerpendicularFoot(e1.y, e1.z, outer.x, outer.y, inner.x, inner.y, &fx,
                        &fy);
  const double H = fan_.dims._H, a1 = fan_.dims.a1;
  const double a = fan_.angle;
  const double tries[] = {HostLineAngle(fx, fy, e1.y, e1.z), a, a + 180, a + 90,
                          a - 90};
  p.x4 = e2.x;
  // Each direction is tried by stepping back _H from the outlet. The right one lands a1 from the
  // inlet axis, within 1 mm. If none fits, the point from the last direction stays.
  for (double t : tries) {
    MovePointPolar(e2.y, e2.z, t, H, &u, &v);
    p.y4 = u;
    p.z4 = v;
    if (std::fabs(HostDistance(u, v, e1.y, e1.z) - a1) < 1.0) break;
  }
}

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------
int CVentRad::Draw(int view) {
  RaiseOutletMouth(&fan_.dims);
  if (view == -1) ComputeGeometry();
  if (view == 3) {
    // The sketch is always bound by its inlet, so the extents below can be measured from an origin
    // at the inlet.
    params_.bindPoint = 1;
    sketchSize_ = CalcDiagonal(outlineWidth_, outlineHeight_);
  }
  // A selection without usable dimensions draws nothing and keeps its ends.
  if (!Drawable(fan_.dims, fan_.support)) return 2;
  DrawView(view);
  // Read only after DrawView, which is what places the ends.
  fan_.end1x = static_cast<float>(params_.end[0].x);
  fan_.end1y = static_cast<float>(params_.end[0].y);
  // View -1 only sets the ends and their angles; DrawView has already dropped what it drew.
  if (view == -1) return 2;
  const ElementParams& p = params_;
  if (p.binding != 0 && p.rotation == 3) {
    double x0 = 0, y0 = 0;
    if (p.bindPoint == 2) GetEndOffset(true, &x0, &y0);
    RadialFanGeometry scratch;
    // The right view gets a second pass that puts the inlet flange and pedestal over the casing.
    // The mirrored profile goes to scratch so that geometry_ is not overwritten.
    DrawSideView(x0, y0, fan_, &scratch, true, 2, false);
  }
  if (view == 3) {
    const double W = outlineWidth_, H = outlineHeight_;
    // The extents follow the way the fan points from the inlet. With W = 1000 they run from -100
    // to 900, from 100 to -900 in the back view, and 500 to each side in a side view.
    double x1 = -0.1 * W, x2 = 0.9 * W;
    if (p.binding != 0 && p.rotation == 2) {
      x1 = 0.1 * W;
      x2 = -0.9 * W;
    } else if (p.binding != 0 && (p.rotation == 1 || p.rotation == 3)) {
      x1 = 0.5 * W;
      x2 = -0.5 * W;
    }
    const double extents[8] = {x1, 0, x2, 0, 0, -H / 2, 0, H / 2};
    MarkSketchExtents(extents);
    DrawEndNumber(1, 1, sketchSize_ / 2);
    DrawEndNumber(2, 1, sketchSize_ / 2);
  }
  DrawAxisLines(view);
  return 2;
}

// Draws the one view chosen by binding and rotation, then sets the end angles. For view -1
// everything goes into a group that is released at the end, leaving only the end data.
void CVentRad::DrawView(int view) {
  ElementParams& p = params_;
  if (p.bindPoint == 0) p.bindPoint = 1;
  HostRef scratchGroup = view == -1 ? HostOpenGroup(1) : 0;
  double x0 = 0, y0 = 0;
  if (p.bindPoint == 2) GetEndOffset(p.binding != 0, &x0, &y0);
  // A side view rewrites the profile shifted and perhaps mirrored. GetEndOffset and PlaceEnds need
  // geometry_ in its own unmirrored frame, so a copy is handed over.
  RadialFanGeometry scratch = geometry_;
  const bool side = p.binding != 0 && (p.rotation == 1 || p.rotation == 3);
  if (p.binding == 0)
    DrawPlanView(x0, y0, fan_);
  else if (p.rotation == 0)
    DrawFrontView(x0, y0, fan_, true);
  else if (p.rotation == 2)
    DrawFrontView(x0, y0, fan_, false);
  else
    DrawSideView(x0, y0, fan_, &scratch, p.rotation == 3, 1, false);
  EndParams &e1 = p.end[0], &e2 = p.end[1];
  const EndParams e3 = p.end[2];
  HostDrawCircle(e1.x, e1.y, 0.01, 2);
  HostDrawCircle(e2.x, e2.y, 0.01, 2);
  if (p.binding == 0) {
    e1.angle = -180;
    e2.angle = HostLineAngle(e3.x, e3.y, e2.x, e2.y);
  } else {
    e1.angle = p.rotation == 0 ? 180 : 0;
    if (!side) {
      e2.angle = HostLineAngle(e3.x, e3.y, e2.x, e2.y);
    } else {
      // In a side view end 3 coincides with end 1 on the sheet, and the outlet centre sits a1 to
      // one side. With a1 = 200 and _H = 500 a line between the ends would lean by about 22
      // degrees, so the perpendicular to the mouth gives the direction instead.
      double fx = e1.x, fy = e1.y;
      HostPerpendicularFoot(e1.x, e1.y, scratch.outerTop.x, scratch.outerTop.y,
                            scratch.innerTop.x, scratch.innerTop.y, &fx, &fy);
      e2.angle = HostLineAngle(e1.x, e1.y, fx, fy);
    }
  }
  if (scratchGroup) {
    HostCloseGroup();
    HostReleaseGroup(scratchGroup);
  }
}

// Mode 0 draws the casing into a group, returned unless release is set. Mode 1 draws straight into
// the view with the support and places the ends. Mode 2 drops its casing group and leaves the
// pedestal and flange lines. Modes 1 and 2 return 0.
HostRef CVentRad::DrawSideView(double x0, double y0, const RadialFanData& fan,
                               RadialFanGeometry* g, bool mirror, int16_t mode,
                               bool release) {
  FanDimensions m = fan.dims;
  RaiseOutletMouth(&m);
  // Looking from the other side swaps the hand of the fan: a right fan unmirrored and a left fan
  // mirrored both give 1.
  const double s = (fan.rotation != 0) == mirror ? 1.0 : -1.0;
  const double D = m.D, d = m.d, h2 = m.h2, H = m._H;
  const double offset = D / 2 - m.a1 - h2 / 2;
  g->casingOffset = static_cast<float>(offset);
  const double c = s * offset;
  HostRef group = 0;
  if (mode == 0 || mode == 2) group = HostOpenGroup(1);
  // An exact 0 becomes 0.01 degrees, which moves a point 500 mm from the axis by less than 0.1 mm.
  const double a = fan.angle == 0 ? 0.01 : fan.angle;
  HostBeginLocalFrame(x0, y0, -s * a, 1.0);
  if (!mirror) {
    HostDrawCircle(0, 0, 0.5 * d, 1);
  } else {
    HostDrawCircle(0, 0, 0.5125 * d, 1);
    HostDrawCircle(0, 0, 0.375 * d, 1);
  }
  StepPoint at{c, 0};
  DrawStepY(&at, D / 2, 0);
  const ProfilePoint P1{at.x, at.y};
  at = {c, 0};
  DrawStepX(&at, -s * D / 2, 0);
  const ProfilePoint P3{at.x, at.y};
  at = {c, 0};
  DrawStepX(&at, s * D / 2, 0);
  const ProfilePoint P4{at.x, at.y};
  // The arc runs from the top through the far side and the bottom to P3, leaving open the quarter
  // where the outlet rises.
  HostDrawArc3Points(P1.x, P1.y, P4.x, P4.y, P3.x, P3.y, 1);
  // With s = 1, D = 700, a1 = 200 and h2 = 200 the casing offset is 50, P3.x is -300 and P6.x is
  // -100, so the mouth centre lies at -200, which is a1 from the axis.
  const ProfilePoint P5{P3.x, H};
  const ProfilePoint M{P3.x + s * h2 / 2, H};
  const ProfilePoint P6{P3.x + s * h2, H};
  const ProfilePoint P7{P6.x, D / 2};
  Line(P3.x, P3.y, P5.x, P5.y);
  Line(P5.x, P5.y, P6.x, P6.y);
  Line(P6.x, P6.y, P7.x, P7.y);
  // The top wall is left out when the inner outlet wall already meets the top of the arc.
  if (HostDistance(P7.x, P7.y, P1.x, P1.y) > 0.5) Line(P7.x, P7.y, P1.x, P1.y);
  // The profile points are converted while the turned frame is still open; afterwards their local
  // coordinates would lose the casing angle.
  g->outerTop = FromLocal(P5.x, P5.y);
  g->outlet = FromLocal(M.x, M.y);
  g->outletAxis = FromLocal(M.x, 0);
  g->innerTop = FromLocal(P6.x, P6.y);
  g->innerFoot = FromLocal(P7.x, P7.y);
  HostEndLocalFrame();
  if (group) {
    HostCloseGroup();
    // The host gives the box on the sheet; its corners are taken back into
    // the drawing's own coordinates, those of the profile points above.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    HostGetBoundingBox(group, &x1, &y1, &x2, &y2);
    HostConvertViewPoint(&x1, &y1);
    HostConvertViewPoint(&x2, &y2);
    if (x1 >= 0) {
      g->box1 = {x2, y2};
      g->box2 = {x1, y1};
    } else {
      g->box1 = {x1, y1};
      g->box2 = {x2, y2};
    }
    // With host corners (-300, 400) and (350, -250), box1 becomes (-300, -250) and box2 (350,
    // 400).
    if (g->box1.y >= 0) {
      g->box1.y = y2;
      g->box2.y = y1;
    } else {
      g->box1.y = y1;
      g->box2.y = y2;
    }
    if (mode == 2 || release) {
      HostReleaseGroup(group);
      group = 0;
    }
  }
  if (mode == 0) return group;
  const double S = fan.support, h = m.h;
  if (mode == 1) {
    double ox = 0, oy = 0;
    DrawSupportBlock(x0 + D / 2, y0, D, fan, &ox, &oy);
  }
  flangeRadius_ = 0.5125 * d;
  inletHalfWidth_ = 0.6 * d;
  for (double k : {1.0, -1.0}) {
    // The pedestal sides rise from the top of the support, at y0 + S - h, to the axis. The right
    // view adds short ledges in to the flange radius.
    Line(x0 + k * 0.6 * d, y0 + S - h, x0 + k * 0.6 * d, y0);
    if (mirror) Line(x0 + k * 0.6 * d, y0, x0 + k * 0.5125 * d, y0);
  }
  if (mode == 2) {
    // The inlet flange of the right view over its pedestal.
    Line(x0 - 0.6 * d, y0 + S - h, x0 + 0.6 * d, y0 + S - h);
    HostDrawArc3Points(x0 + 0.5125 * d, y0, x0, y0 - 0.5125 * d,
                       x0 - 0.5125 * d, y0, 1);
    return 0;
  }
  // The outlet lies b1 behind the inlet along the line of sight, and its sign turns with the side
  // the fan is seen from.
  PlaceEnds(mirror ? m.b1 : -m.b1, true);
  PlaceConstructionPoint(true);
  return group;
}

// Draws a closed rectangle from the fan's base, h below y, up by the support height. A positive
// width runs left from x and a negative one right. ox and oy return the top corner away from x.
void CVentRad::DrawSupportBlock(double x, double y, double w,
                                const RadialFanData& fan, double* ox,
                                double* oy) {
  const double S = fan.support;
  StepPoint at{x, y - fan.dims.h};
  DrawStepX(&at, -w, 1);
  DrawStepY(&at, S, 1);
  *ox = at.x;
  *oy = at.y;
  DrawStepX(&at, w, 1);
  DrawStepY(&at, -S, 1);
}

// Uses the box and mouth points in geometry_, so ComputeGeometry must have filled them for the
// same fan and angle.
void CVentRad::DrawPlanView(double x0, double y0, const RadialFanData& fan) {
  FanDimensions m = fan.dims;
  RaiseOutletMouth(&m);
  const double d = m.d, L = m.L, b1 = m.b1, s2 = m.s2, D = m.D;
  double xd = 0, yd = 0;
  DrawFanDrive(x0 + L, y0, true, fan, &xd, &yd, -1);
  Line(x0 + b1 + s2 / 2, y0 - 0.6 * d, xd, y0 - 0.6 * d);
  Line(x0 + b1 + s2 / 2, y0 + 0.6 * d, xd, y0 + 0.6 * d);
  Line(xd, y0 - 0.6 * d, xd, yd);
  // yd is the motor's lower edge at -0.5125 d, so adding 1.025 d gives its upper edge.
  Line(xd, y0 + 0.6 * d, xd, yd + 1.025 * d);
  const RadialFanGeometry& g = geometry_;
  const double Ax = g.box1.x, Bx = g.box2.x;
  double R = std::fabs(Ax - Bx);
  if (R < std::fabs(std::fabs(Ax) - R)) R = -R;
  const double left = x0 + b1 - s2 / 2, right = x0 + b1 + s2 / 2;
  // Profile x turns into minus y in the plan. A box from -300 to 350 therefore starts 300 above
  // the axis and, stepping down 650, ends 350 below it.
  StepPoint at{left, y0 + std::fabs(Ax)};
  DrawStepY(&at, -R, 1);
  DrawStepX(&at, s2 / 2, 1);
  DrawStepX(&at, s2 / 2, 1);
  DrawStepY(&at, R, 1);
  DrawStepX(&at, -s2 / 2, 1);
  DrawStepX(&at, -s2 / 2, 1);
  const double side1 = y0 + std::fabs(Ax), side2 = side1 - R;
  const double V = y0 - std::fmin(side1, side2);
  const double W = std::fmax(side1, side2) - y0;
  const double P5x = g.outerTop.x, P6x = g.innerTop.x, P7x = g.innerFoot.x;
  const double Q = Nearest(Ax, Bx, P5x);
  const double a = fan.angle;
  // The mouth edges are drawn only while the outlet does not point downwards. An edge within 1 mm
  // of the casing outline or of the other edge is skipped to avoid a double line.
  if (a < 89 || a > 270) {
    if (std::fabs(Q - P5x) > 1) Line(left, y0 - P5x, right, y0 - P5x);
    if (std::fabs(P6x - P5x) > 1) Line(left, y0 - P6x, right, y0 - P6x);
  }
  if ((fan.angle == 270 || fan.angle == 315) && std::fabs(P6x - P7x) > 1)
    Line(left, y0 - P7x, right, y0 - P7x);
  DrawInletNozzle(x0, y0, fan, -1, 0);
  const double bottom = y0 - D / 2, top = y0 + D / 2;
  // If the casing stays within the base rectangle, this edge is one line. If it sticks out, as
  // with V = 350 and D / 2 = 300, the edge is broken where the casing covers it.
  if (D / 2 > V) {
    Line(x0, bottom, x0 + L, bottom);
  } else {
    Line(x0, bottom, left, bottom);
    Line(right, bottom, x0 + L, bottom);
  }
  Line(x0 + L, bottom, x0 + L, top);
  if (D / 2 > W) {
    Line(x0 + L, top, x0, top);
  } else {
    Line(x0 + L, top, right, top);
    Line(left, top, x0, top);
  }
  Line(x0, top, x0, bottom);
  // In the plan the height of the outlet above the axis becomes the z distance between the ends.
  PlaceEnds(g.outlet.y, false);
  PlaceConstructionPoint(false);
}

void CVentRad::DrawFrontView(double x0, double y0, const RadialFanData& fan,
                             bool mainView) {
  FanDimensions m = fan.dims;
  RaiseOutletMouth(&m);
  // k mirrors the whole view: the main view runs from the inlet to the right, the back view to the
  // left.
  const double k = mainView ? -1 : 1;
  const double L = m.L, b1 = m.b1, s2 = m.s2;
  const RadialFanGeometry& g = geometry_;
  const double Ay = g.box1.y, By = g.box2.y;
  double R = std::fabs(Ay - By);
  // Makes the step run from Ay to the other edge. For Ay = -250 and By = 400, R = 650 is less than
  // 900, so it turns to -650 and the outline rises to 400. For Ay = 400 it stays positive and runs
  // down to -250.
  if (R < std::fabs(Ay - R)) R = -R;
  const double start = x0 - k * (b1 - s2 / 2), end = start - k * s2;
  StepPoint at{start, y0 + Ay};
  DrawStepY(&at, -R, 1);
  DrawStepX(&at, -k * s2, 1);
  DrawStepY(&at, R, 1);
  DrawStepX(&at, k * s2, 1);
  const double V = y0 - std::fmin(y0 + Ay, y0 + Ay - R);
  const double P5y = g.outerTop.y, P6y = g.innerTop.y, P7y = g.innerFoot.y;
  const double Q = Nearest(Ay, By, P5y);
  const double a = fan.angle;
  const bool right = fan.rotation == 0;
  // Which half of the casing positions shows the mouth edges depends on the hand of the fan and
  // the side it is seen from; changing both gives the same half again.
  const bool visible = (right == mainView) ? InUpperHalf(a) : InLowerHalf(a);
  if (visible) {
    if (std::fabs(Q - P5y) > 1) Line(start, y0 + P5y, end, y0 + P5y);
    if (std::fabs(P5y - P6y) > 1) Line(start, y0 + P6y, end, y0 + P6y);
  }
  const bool foot = (right == mainView) ? InQuadrant1(a) : InQuadrant3(a);
  if (std::fabs(P7y - P6y) > 1 && foot) Line(start, y0 + P7y, end, y0 + P7y);
  DrawInletNozzle(x0, y0, fan, k, 1);
  double xd = 0, yd = 0;
  DrawFanDrive(x0 - k * L, y0, false, fan, &xd, &yd, k);
  double xs = 0, ys = 0;
  DrawSupportBlock(x0, y0, k * L, fan, &xs, &ys);
  const double xc = x0 - k * (s2 / 2 + b1);
  // The post under the casing is drawn only when there is a gap between the casing's lowest edge
  // and the top of the support.
  if (y0 - V > ys) Line(xc, y0 - V, xc, ys);
  Line(xd, yd, xd, ys);
  // The outlet's sideways distance is the depth here, with its sign turned in the back view.
  PlaceEnds((mainView ? 1 : -1) * g.outlet.x, true);
  PlaceConstructionPoint(true);
}

// Starts from end 1 as placed by DrawView, so it must run after it. Side views get a cross over
// the inlet, the others one line along the fan axis.
void CVentRad::DrawAxisLines(int view) {
  const ElementParams& p = params_;
  const EndParams e1 = p.end[0];
  const double d = fan_.dims.d, L = fan_.dims.L;
  if (p.binding != 0 && (p.rotation == 1 || p.rotation == 3)) {
    Line(e1.x - 0.55 * d, e1.y, e1.x + 0.55 * d, e1.y, 3);
    Line(e1.x, e1.y - 0.55 * d, e1.x, e1.y + 0.55 * d, 3);
    return;
  }
  const double s = p.binding != 0 && p.rotation == 2 ? -1 : 1;
  // Only the sketch extends the axis in front of the inlet: with L = 1000 the main view's line
  // runs from -50 to 1050, and otherwise from 0 to 1050.
  const double t = view == 3 ? s : 0;
  Line(e1.x - t * 0.05 * L, e1.y, e1.x + s * 1.05 * L, e1.y, 3);
}

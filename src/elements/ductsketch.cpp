/*
 * Draws the shortened duct of the previews and the segments of stepped outlines, straight through
 * host line calls. DrawBrokenDuct leaves a gap in the long sides and closes it with two zigzag
 * marks, while the step functions all pass through DrawStepXY, which carries the caller's current
 * point forward.
 */
#include "ductsketch.h"

#include <cmath>

#include "gdraft5.h"

namespace {
constexpr double kFractions[5] = {0, 0.1, 0.5, 0.8, 1.0};
constexpr double kOffsets[5] = {0, 0.5, -0.4, 0.5, 0};
constexpr double kGap = 0.03;

// One break mark: a line through five points across the width.  `at` is
// the position along the length, `wave` 3% of the length.
void DrawBreakMark(double x, double y, double width, double at, double wave,
                   bool alongX) {
  double px[5], py[5];
  for (int i = 0; i < 5; ++i) {
    double across = kFractions[i] * width;
    // With a length of 1000 the wave is 30, so the five points lie 0, 15, -12, 15 and 0 from the
    // mark's position. Zero at both ends makes the mark meet the long sides.
    double along = at + kOffsets[i] * wave;
    px[i] = alongX ? along : x + across;
    py[i] = alongX ? y - width / 2 + across : along;
  }
  for (int i = 0; i < 4; ++i)
    HostDrawLine(px[i], py[i], px[i + 1], py[i + 1], 1);
}
}  // namespace

void DrawBrokenDuct(double x, double y, double c, double d, bool alongX) {
  // For x = 0 and c = 1000 the sides stop at 470 and resume at 530.
  if (alongX) {
    double m1 = x + c / 2 - kGap * c, m2 = x + c / 2 + kGap * c;
    double top = y + d / 2, bottom = y - d / 2;
    HostDrawLine(x, bottom, x, top, 1);
    HostDrawLine(x + c, bottom, x + c, top, 1);
    HostDrawLine(x, top, m1, top, 1);
    HostDrawLine(m2, top, x + c, top, 1);
    HostDrawLine(x, bottom, m1, bottom, 1);
    HostDrawLine(m2, bottom, x + c, bottom, 1);
    DrawBreakMark(x, y, d, m1, kGap * c, true);
    DrawBreakMark(x, y, d, m2, kGap * c, true);
  } else {
    double m1 = y - kGap * d, m2 = y + kGap * d;
    double low = y - d / 2, high = y + d / 2;
    HostDrawLine(x, low, x + c, low, 1);
    HostDrawLine(x, high, x + c, high, 1);
    HostDrawLine(x, low, x, m1, 1);
    HostDrawLine(x, m2, x, high, 1);
    HostDrawLine(x + c, low, x + c, m1, 1);
    HostDrawLine(x + c, m2, x + c, high, 1);
    DrawBreakMark(x, y, c, m1, kGap * d, false);
    DrawBreakMark(x, y, c, m2, kGap * d, false);
  }
}

void DrawStepXY(StepPoint* point, double dx, double dy, int style) {
  // Written as a negated comparison so that a NaN step is turned away too.
  if (!(std::hypot(dx, dy) > 0.05)) return;
  const StepPoint from = *point;
  point->x += dx;
  point->y += dy;
  if (style != 0) HostDrawLine(from.x, from.y, point->x, point->y, style);
}

void DrawStepX(StepPoint* point, double dx, int style) {
  DrawStepXY(point, dx, 0, style);
}

void DrawStepY(StepPoint* point, double dy, int style) {
  DrawStepXY(point, 0, dy, style);
}

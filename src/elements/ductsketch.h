// The shortened straight duct of the preview sketches.
#pragma once

// A straight duct drawn shortened, with two break marks across it (style
// 1), into whatever is open.  Along x: the duct runs from x to x + c with
// (x, y) the centre of its left end and d its width.  Otherwise it runs
// along y with (x, y) the left edge at the middle of its length, c its
// width along x and d its length.  The marks lie 3% of the length either
// side of the middle; the long sides stop at them.
void DrawBrokenDuct(double x, double y, double c, double d, bool alongX);

// The current point of a stepped outline.
struct StepPoint {
  double x, y;
};

// Stepped outlines: the point moves by the step and, with a nonzero style,
// the segment from the old to the new point is drawn in that style.  A
// step of 0.05 or less neither moves nor draws.
void DrawStepX(StepPoint* point, double dx, int style);
void DrawStepY(StepPoint* point, double dy, int style);
void DrawStepXY(StepPoint* point, double dx, double dy, int style);

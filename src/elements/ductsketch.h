// The shortened straight duct of the preview sketches.
#pragma once

// A straight duct drawn shortened, with two break marks across it (style
// 1), into whatever is open.  Along x: the duct runs from x to x + c with
// (x, y) the centre of its left end and d its width.  Otherwise it runs
// along y with (x, y) the left edge at the middle of its length, c its
// width along x and d its length.  The marks lie 3% of the length either
// side of the middle; the long sides stop at them.
void DrawBrokenDuct(double x, double y, double c, double d, bool alongX);

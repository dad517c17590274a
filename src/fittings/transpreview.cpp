// The dimensioned sketch of the transition dialogs: the transition drawn at
// the sketch scale with end numbers and lettered dimensions, as a plan view
// with a turned view beside it (horizontal axis) or as a section view with
// a side view above it (vertical axis).
#include <cmath>

#include "elemtypes.h"
#include "rectrect.h"

namespace {

// Letters of one end: the first for the first view, the second for the
// turned or side view, and the offset factor of its dimensions.
struct EndLabels {
  const char* first;
  const char* second;
  // Multiplies the row offset of this end's horizontal dimension in the section view; the plan
  // view does not read it.
  double factor;
};

}  // namespace

// The record replaces params_ and is then scaled in place, so after the call the element holds
// sketch sizes, not real ones. A caller that still needs the real values of the element must keep
// its own copy.
HostRef CRectRect::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  p.bindPoint = 1;
  // Used twice, since both a fresh record and the turned view's new rotation can leave the sides
  // in the wrong order. The round transition has no side order and is left alone.
  auto orderSides = [this, &p]() {
    if (type_ == kRectTransition) {
      OrderEnd2Sides(&p);
      OrderEnd1Sides(&p);
    } else if (type_ == kRectRoundTransition) {
      OrderEnd1Sides(&p);
    }
  };
  orderSides();
  if (p.L < 0.1) p.L = 0.1;

  // Labels by the rotation index.
  const bool odd = p.rotation == 1 || p.rotation == 3;
  const bool round1 = p.end[0].B < 0.1;
  const bool round2 = p.end[1].B < 0.1 || type_ == kRectRoundTransition ||
                      type_ == kRoundTransition;
  EndLabels l1 = round1 ? EndLabels{"D", "D", 0.6}
                        : EndLabels{odd ? "B" : "A", odd ? "A" : "B", 1.0};
  EndLabels l2 = !round2  ? EndLabels{odd ? "B1" : "A1", odd ? "A1" : "B1", 1}
                 : round1 ? EndLabels{"d", "d", 0.6}
                          : EndLabels{"D", "D", 1.0};

  // Scale: end 1's first size becomes the sketch scale.
  double a1, b1, a2, b2;
  GetSectionSizes(&a1, &b1, &a2, &b2);
  // A record without a section has nothing to dimension.
  if (a1 < 0.1) return CElement::BuildPreview(record);
  // Example: with sketchScale_ 100 and a1 = 400, f is 0.25 and an L of 300 becomes 75. The a1
  // check above also keeps this division away from zero.
  const double f = sketchScale_ / a1;
  for (int i = 0; i < 2; ++i) {
    p.end[i].A *= f;
    p.end[i].B *= f;
  }
  p.L *= f;
  // End 2 never looks smaller than half of end 1.
  if (p.end[0].B / 2 > p.end[1].B && p.end[1].B > 0.1)
    p.end[1].B = p.end[0].B / 2;
  // Both tests ask for an end 2 with a second side, so a round end 2 keeps its scaled diameter:
  // sides of 100 against 30 give 50 for a rectangle, while a diameter of 30 stays 30.
  if (p.end[0].A / 2 > p.end[1].A && p.end[1].B > 0.1)
    p.end[1].A = p.end[0].A / 2;
  GetSectionSizes(&a1, &b1, &a2, &b2);

  if (type_ == kRoundTransition) {
    if (p.L < p.end[0].A / 4) p.L = p.end[0].A / 4;
  } else if (0.7 * b1 > p.L) {
    p.L = 0.7 * b1;
  }
  // The upper limit comes last and wins over the lower one: with a1 = 100 and b1 = 250 a short L
  // is first raised to 175 and then ends as 150.
  if (p.L > 1.5 * a1) p.L = 1.5 * a1;
  const double L = p.L;

  const double A1 = p.end[0].A, B1 = p.end[0].B, A2 = p.end[1].A;
  // Extents of ends 1 and 2 along x in the section and side views: a round end has one size, kept
  // in A, a rectangular one uses B.
  const double o = type_ == kRoundTransition ? A1 : B1;
  const double u = (type_ == kRectRoundTransition || type_ == kRoundTransition)
                       ? A2
                       : p.end[1].B;
  double g1, g2, F1, F2;
  if (type_ == kRoundTransition) {
    g1 = 0.5 * a1;
    g2 = 1.4 * a1;
    F1 = 1.28;
    F2 = 1.2;
  } else {
    g1 = g2 = a1 * (B1 / A1 >= 0.6 ? 2 : 1.4);
    F1 = F2 = 1;
  }
  const double C = 1.2 * a1 + g1 + L;
  const double H = 1.2 * a1 + g2 + L;
  const double E = CalcDiagonal(C, H);
  const double numberSize = F2 * E / 2, dimSize = F1 * E / 2;

  HostRef group = HostOpenGroup(1);
  Draw(0);
  EndParams& e1 = p.end[0];
  EndParams& e2 = p.end[1];
  double xFrom, xTo;
  if (p.binding == 0) {
    DrawEndNumber(1, 1, numberSize);
    DrawEndNumber(2, 3, numberSize);
    DrawSectionDimension(1, dimSize, true, -1, l1.first, false);
    DrawSectionDimension(2, dimSize, true, 1, l2.first, round2);
    // The third end is borrowed as a dummy section: centred at L / 2 and L wide, it lets
    // DrawSectionDimension draw the length like an end size. Its old contents are lost.
    EndParams& ref = p.end[2];
    ref.x = L / 2;
    ref.y = A1 / 2;
    ref.A = L;
    DrawSectionDimension(3, dimSize, false, 1, "L", false);
    HostDrawLine(e2.x, e1.y + e1.A / 2, e2.x, e2.y + e2.A / 2, 2);
    // The turned view beside it.
    StepRotation(-1);
    orderSides();
    HostBeginLocalFrame(0, 0.2 * a1 + g2, 0, 1.0);
    Draw(0);
    DrawSectionDimension(1, dimSize, true, -1,
                         type_ == kRoundTransition ? l1.first : l1.second,
                         false);
    DrawSectionDimension(2, dimSize, true, 1,
                         type_ == kRectTransition ? l2.second : l2.first,
                         round2);
    HostEndLocalFrame();
    xFrom = L / 2 - C / 2;
    xTo = L / 2 + C / 2;
  } else {
    float h = 0, n = 0, unused = 0;
    CalcSketchSizes(static_cast<float>(dimSize), &h, &unused);
    CalcSketchSizes(static_cast<float>(numberSize), &unused, &n);
    auto dim = [h, n](bool vertical, const char* text, double x1, double y1,
                      double x2, double y2, double offset, bool diameter) {
      DrawDimensionEx(vertical, text, x1, y1, x2, y2, 0.23f * h,
                      static_cast<float>(offset), n, diameter, 0);
    };
    const double x1 = e1.x, y1 = e1.y, x2 = e2.x, y2 = e2.y;
    double q1 = h, q2 = h;
    // End 2's A is dimensioned at the left edge of end 1 in the first row; end 1's own dimension
    // then moves out to the second row through q1 = 2 * h.
    if ((type_ == kRectTransition && A1 - A2 > 0.01) ||
        (type_ == kRectRoundTransition && std::fabs(B1 - A2) < 0.1)) {
      for (double s : {-1.0, 1.0})
        HostDrawLine(x2 - u / 2, y2 + s * A2 / 2, x1 - o / 2, y2 + s * A2 / 2,
                     2);
      dim(true, l2.first, x1 - o / 2, y2 - A2 / 2, x1 - o / 2, y2 + A2 / 2, -h,
          round2);
      if (type_ == kRectRoundTransition)
        for (double s : {-1.0, 1.0})
          HostDrawLine(x2, y2 + s * A2 / 2, x1 - B1 / 2, y2 + s * A2 / 2, 2);
      q1 = 2 * h;
    }
    if (o - u > 0.01) {
      for (double s : {-1.0, 1.0})
        HostDrawLine(x2 + s * u / 2, y2 + A2 / 2, x2 + s * u / 2, y1 + A1 / 2,
                     2);
      dim(false, l2.second, x2 - u / 2, y1 + A1 / 2, x2 + u / 2, y1 + A1 / 2,
          l2.factor * h, round2);
      if (type_ == kRectRoundTransition || type_ == kRoundTransition)
        for (double s : {-1.0, 1.0})
          HostDrawLine(x2 + s * u / 2, y2, x2 + s * u / 2, y1 + A1 / 2, 2);
      q2 = 2 * h;
    }
    // A round transition has no second size, so its vertical dimension is dropped and the diameter
    // stands above the section: 0.6 * 1.33 gives about 0.8 of q2.
    double factor1 = l1.factor;
    if (type_ != kRoundTransition)
      dim(true, l1.first, -o / 2, -A1 / 2, -o / 2, A1 / 2, -q1, false);
    else
      factor1 *= 1.33;
    dim(false, l1.second, -o / 2, A1 / 2, o / 2, A1 / 2, factor1 * q2, false);
    if (type_ == kRoundTransition)
      for (double s : {-1.0, 1.0})
        HostDrawLine(x1 + s * o / 2, y1, x1 + s * o / 2, y1 + A1 / 2, 2);

    // End numbers of the section view.
    int pos1, pos2;
    const bool apart = std::fabs(x2 - x1) > 0.001;
    if (x2 > 0.001 && y2 > 0.001) {
      bool low = p.side != 0;
      if (!low && apart) low = true;
      pos1 = low ? 3 : 1;
      pos2 = low ? 1 : 3;
    } else {
      bool first = p.side != 0;
      if (!first && x2 < -0.001 && y2 < -0.001 && apart) first = true;
      pos1 = first ? 1 : 3;
      pos2 = first ? 3 : 1;
    }
    // Coinciding centres have no line angle, hence the distance test. The numbers start in
    // opposite positions, 1 and 3; with end 2 straight along y from end 1 they can share one: at
    // 90 degrees a pos1 of 1 makes pos2 1 too.
    if (HostDistance(x1, y1, x2, y2) > 1) {
      const double a = HostLineAngle(x1, y1, x2, y2);
      if (std::fabs(a - 90) < 0.01 && pos1 == 1) pos2 = 1;
      if (std::fabs(a - 270) < 0.01 && pos1 == 3) pos2 = 3;
    }
    DrawEndNumber(1, pos1, numberSize);
    DrawEndNumber(2, pos2, numberSize);

    // The side view above it.
    const bool end2Low = p.side != 0;
    // x is left alone, so a sideways shift between the ends still shows. The levels g2 and g2 + L
    // must be set before DrawEndNumber, which is given only the end's index and not its position.
    e1.y = end2Low ? g2 + L : g2;
    e2.y = end2Low ? g2 : g2 + L;
    DrawEndNumber(1, 1, numberSize);
    DrawEndNumber(2, 1, numberSize);
    const double sy1 = e1.y, sy2 = e2.y;
    HostDrawLine(x1 - o / 2, sy1, x1 + o / 2, sy1, 1);
    HostDrawLine(x2 - u / 2, sy2, x2 + u / 2, sy2, 1);
    HostDrawLine(x1 - o / 2, sy1, x2 - u / 2, sy2, 1);
    HostDrawLine(x2 + u / 2, sy2, x1 + o / 2, sy1, 1);
    if (type_ == kRectRoundTransition)
      for (double s : {-1.0, 1.0})
        HostDrawLine(x1 + s * o / 2, sy1, x2, sy2, 1);
    if (type_ == kRoundTransition) HostDrawLine(x1, sy1, x2, sy2, 3);
    dim(true, "L", -o / 2, g2, -o / 2, g2 + L, -h, false);
    HostDrawLine(x2 - u / 2, sy2, x1 - o / 2, sy2, 2);
    xFrom = -C / 2;
    xTo = C / 2;
  }
  // Leftmost, rightmost, lowest and highest points as x, y pairs. With a1 = 100, g2 = 140 and L =
  // 100 the top is 50 + 140 + 100 = 290.
  const double extents[8] = {xFrom, 0,         xTo, 0,
                             0,     -0.7 * a1, 0,   0.5 * a1 + g2 + L};
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

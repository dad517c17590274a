// The grille's drawings: the plan symbol with its flow arrow, the view of
// its face when its axis is vertical or inclined, and the dialog's sketch.
#include <algorithm>
#include <cmath>

#include "reshetkas.h"

namespace {

// Draws a grille by its binding: a side symbol with one flow arrow, or its face with four arrows,
// seen straight on or at 45 degrees. The frame is settled first, at the tap's outlet, at the
// chamber's outlet or left as it is, and the chosen drawing then works inside it. Sizes come from
// the element's own record, so the dialog's sketch fills that record with sample sizes before it
// draws.
constexpr double kTol = 0.1;

}  // namespace

void DrawFlowArrow(double offset, double angle, int direction) {
  const int d = direction == 1 ? 1 : -1;
  double x1, y1, x2, y2;
  HostMovePointPolar(0, 0, angle, offset, &x1, &y1);
  HostMovePointPolar(0, 0, angle, offset + 80, &x2, &y2);
  HostDrawLine(x1, y1, x2, y2, 2);
  const double hx = d == 1 ? x2 : x1, hy = d == 1 ? y2 : y1;
  HostBeginLocalFrame(hx, hy, angle, 1.0);
  // The barbs run back along the shaft from the head. With offset 24 and angle 0, direction 1
  // draws 24 to 104 with barbs ending at x = 79; any other direction puts the head at 24 and the
  // barbs end at x = 49.
  HostDrawLine(0, 0, -25.0 * d, 25.0 * d, 2);
  HostDrawLine(0, 0, -25.0 * d, -25.0 * d, 2);
  HostEndLocalFrame();
}

void CReshetka::DrawSymbol() {
  const ElementParams& p = params_;
  const double L = p.L, D = p.end[1].A;
  const double x0 = std::min(static_cast<double>(p.end[0].x),
                             static_cast<double>(p.end[1].x));
  DrawRect(x0, 0, L, D, -1);
  arrowOffset_ = 1.2 * L;
  DrawFlowArrow(arrowOffset_, 0, ArrowKind());
}

void CReshetka::DrawOnElement(double viewAngle) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  const double c = std::cos(viewAngle * M_PI / 180);
  const double C = e2.B, D = e2.A;
  const double h = C * 0.5 * c, d = D * 0.5;
  const double a1 = e1.A, b1 = e1.B;
  const double k = std::min(a1, b1), big = std::max(a1, b1);
  const double x1 = e1.x, z1 = e1.z, x2 = e2.x, y2 = e2.y, z2 = e2.z;
  // Connection and face count as level within 0.1, and level is drawn like a connection below the
  // face.
  const bool above = z1 > z2 + kTol;
  if (!above) {
    const double dir = HostLineAngle(e2.x, e2.y, e3.x, e3.y);
    // Two parallel lines on the face, each 0.8 of the longer connection side; their spacing
    // shrinks with the cosine as the view tilts.
    for (double s : {1.0, -1.0}) {
      double ox, oy, ax, ay, bx, by;
      HostMovePointPolar(x2, y2, dir + 90, s * c * k / 3, &ox, &oy);
      HostMovePointPolar(ox, oy, dir + 180, 0.4 * big, &ax, &ay);
      HostMovePointPolar(ox, oy, dir, 0.4 * big, &bx, &by);
      DrawSegment(ax, ay, bx, by, -1);
    }
    DrawRect(x2 - h, y2, 2 * h, D, -1);
  } else if (viewAngle == 0) {
    DrawRect(x2 - h, y2, 2 * h, D, -1);
  } else {
    DrawRect(-h, 0, 2 * h, D, -1);
  }
  const int kind = ArrowKind();
  HostBeginLocalFrame(x2, y2, 0, 1.0);
  // Each arrow starts k / 12 outside the outline: for a 200 x 100 connection that is a gap of
  // about 8.3.
  DrawFlowArrow(h + k / 12, 0, kind);
  DrawFlowArrow(h + k / 12, 180, kind);
  DrawFlowArrow(d + k / 12, 90, kind);
  DrawFlowArrow(d + k / 12, 270, kind);
  HostEndLocalFrame();
  if (viewAngle != 0) {
    // The body's visible edges lie on the opposite side when the connection is not above the face,
    // hence the half turn.
    const double axis = above ? axisAngle_ : axisAngle_ + 180;
    double px, py, qx, qy;
    HostMovePointPolar(x1, e1.y, axis, h, &px, &py);
    HostMovePointPolar(x2, y2, axis, h, &qx, &qy);
    double ax, ay, bx, by, cx, cy, dx, dy;
    HostMovePointPolar(px, py, axis + 90, d, &ax, &ay);
    HostMovePointPolar(px, py, axis - 90, d, &bx, &by);
    HostMovePointPolar(qx, qy, axis + 90, d, &cx, &cy);
    HostMovePointPolar(qx, qy, axis - 90, d, &dx, &dy);
    DrawSegment(ax, ay, bx, by, -1);
    DrawSegment(ax, ay, cx, cy, -1);
    DrawSegment(bx, by, dx, dy, -1);
  }
}

void CReshetka::DrawOwn() {
  const ElementParams& p = params_;
  switch (p.binding) {
    case 0:
      DrawSymbol();
      break;
    case 1:
      if (p.side == 1 && GrilleOnChamber(p) && !plainVertical_) {
        HostDrawLine(0, 0, 1.1, 0, LineStyle(-1));
        break;
      }
      DrawOnElement(0);
      break;
    case 2:
      DrawOnElement(45);
      break;
    default:
      break;  // set from a neighbour end only: nothing of its own
  }
}

void CReshetka::DrawMounted(int) {
  const ElementParams& p = params_;
  const bool editing = HostEditedMacro() != 0;
  bool framed = false;
  // While the grille carries the tap's picture it is drawn at the tap's
  // outlet; placed, it stands there itself and draws at its own point.
  if (!editing && GrilleOnTap(p) && drawTap_) {
    const ElementParams& t = tap_.Params();
    const double a =
        HostLineAngle(t.end[0].x, t.end[0].y, t.end[1].x, t.end[1].y);
    HostBeginLocalFrame(mountX_, mountY_, a, 1.0);
    framed = true;
  } else if (!editing && GrilleOnChamber(p) && chamberDrawing_) {
    HostBeginLocalFrame(mountX_, mountY_, ChamberOutletAngle(chamber_.Params()),
                        1.0);
    framed = true;
  }
  DrawOwn();
  // Only a frame opened above is closed; while a macro is edited neither branch opens one.
  if (framed) HostEndLocalFrame();
}

HostRef CReshetka::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  // Both mount flags must be cleared before Draw, or the sketch would be placed at a tap's or
  // chamber's outlet.
  p.inDuct = 0;
  p.mounting = 0;
  p.end[0].A = 200;
  p.end[0].B = 100;
  p.end[1].A = 225;
  p.end[1].B = 125;
  p.L = 20;
  const double size = CalcDiagonal(500, 600);
  if (p.binding > 1 || p.binding < -1) p.binding = 0;
  HostRef group = HostOpenGroup(1);
  if (p.binding != 1) {
    Draw(0);
    DrawEndNumberRotated(1, 1, size * 0.5, 0, false);
  } else {
    const double A = p.end[0].A;
    HostBeginLocalFrame(0, -A / 2, 0, 1.0);
    Draw(0);
    DrawEndNumberRotated(1, 1, size * 0.5, 0, false);
    HostEndLocalFrame();
    const int16_t side = p.side;
    // The second view shows the same grille from the side, so both ends swap A and B: 200 x 100
    // becomes 100 x 200.
    p.binding = 0;
    p.rotation = p.rotation == 0 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
      double a = p.end[i].A, b = p.end[i].B;
      p.end[i].A = b;
      p.end[i].B = a;
    }
    OrderSides();
    const double e = side == 1 ? size * 0.125 : 0;
    HostBeginLocalFrame(0, 150 + e, side == 1 ? -90 : 90, 1.0);
    Draw(0);
    DrawEndNumberRotated(1, 1, size * 0.5, 0, false);
    HostEndLocalFrame();
  }
  const double marks[8] = {-250, 0, 250, 0, 0, -300, 0, 300};
  MarkSketchExtents(marks);
  HostCloseGroup();
  return group;
}

// The dimensioned preview sketch kit, record lookups and transformations,
// the element's elevation in the current view, and CElement2.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "drawjournal.h"
#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"

namespace {
// Zero gives 0, not 1, so a dimension with zero offset gets no side at all.
double Sign(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }
}  // namespace

// ---------------------------------------------------------------------------
// Dimensions
// ---------------------------------------------------------------------------
HostRef DrawRadiusDimension(double x, double y, double angle, double radius) {
  // Packed because the host receives a bare pointer to the record: 2 + 3*4 + 3 + 2*4 + 4*8 = 57
  // bytes, which the assertion pins. Padding or a reordered field would shift everything behind
  // it.
  struct __attribute__((packed)) RadialDimRecord {
    int16_t a;
    int32_t b, c;
    int32_t lines;
    uint8_t d, e, f;
    int32_t g, h;
    double angle, x, y, radius;
  } rec{};
  static_assert(sizeof(RadialDimRecord) == 57);
  rec.a = 3;
  rec.b = 3;
  rec.c = 8;
  // The record carries only the array's handle, so the array has to live until HostRadialDimension
  // returns and is deleted right after.
  rec.lines = HostArrayCreate(3, nullptr);
  rec.d = 1;
  rec.e = 1;
  rec.angle = angle;
  rec.x = x;
  rec.y = y;
  rec.radius = radius;
  HostRef dim = HostRadialDimension(&rec);
  HostArrayDelete(rec.lines);
  return dim;
}

// Uses an overshoot of 23% of the offset, whatever its sign: an offset of -10 gives 2.3. The text
// is not shifted.
HostRef DrawDimension(bool vertical, const char* text, double x1, double y1,
                      double x2, double y2, float offset, float textHeight,
                      bool diameter) {
  return DrawDimensionEx(vertical, text, x1, y1, x2, y2,
                         std::fabs(offset * 0.23f), offset, textHeight,
                         diameter, 0);
}

// Draws extension lines, dimension line, text and ticks as one compound and returns it. The sign
// of o picks the side and its size the distance; a vertical dimension is offset along x, a
// horizontal one along y. e is the overshoot, h the text height.
HostRef DrawDimensionEx(bool vertical, const char* text, double x1, double y1,
                        double x2, double y2, float e, float o, float h,
                        bool diameter, float shift) {
  std::string t = text ? text : "";
  // The shift is a fraction of the distance between the measured points: 0.1 on points 100 apart
  // moves the text 10 along the line.
  double s = HostDistance(x1, y1, x2, y2) * shift;
  HostBeginMacro(0);
  double dx = vertical ? Sign(o) : 0, dy = vertical ? 0 : Sign(o);
  double off = std::fabs(o);
  double p1x = x1 + dx * off, p1y = y1 + dy * off;
  double a = HostLineAngle(x1, y1, p1x, p1y);
  double p2x = x2, p2y = y2;
  // The second corner is where the dimension line meets the extension line from point 2, so points
  // at different heights still get a straight dimension. For (0,0) and (100,20) with o = -10, the
  // corners are (0,-10) and (100,-10).
  HostIntersectLines(p1x, p1y, a + 90, x2, y2, a, &p2x, &p2y);
  // Extension lines.
  HostDrawLine(x1, y1, p1x + e * dx, p1y + e * dy, 2);
  HostDrawLine(x2, y2, p2x + e * dx, p2y + e * dy, 2);
  // Dimension line, overshooting both extension lines by e.
  double dir = HostLineAngle(p1x, p1y, p2x, p2y);
  double ax, ay, bx, by;
  HostMovePointPolar(p1x, p1y, dir, -e, &ax, &ay);
  HostMovePointPolar(p2x, p2y, dir, e, &bx, &by);
  HostDrawLine(ax, ay, bx, by, 2);
  // Text.
  double w = 0.3;
  // w * h is how far before the middle the text starts. At h = 9, "25" starts 6.3 before it and
  // "12" 4.5, as a 1 is narrow. The test sees the text without the diameter prefix.
  if (diameter || t.size() == 2)
    w = t.find('1') != std::string::npos ? 0.5 : 0.7;
  double len = HostDistance(p1x, p1y, p2x, p2y);
  double tx, ty;
  HostMovePointPolar(p1x, p1y, dir, len / 2 - w * h + s, &tx, &ty);
  // Lift the text off the line by a quarter of the overshoot: to the left when vertical, upwards
  // when horizontal.
  tx -= std::fabs(dx) * e * 0.25;
  ty += std::fabs(dy) * e * 0.25;
  std::string shown = diameter ? "&2 " + t : t;
  HostDrawText(tx, ty, shown.c_str(), h, vertical ? 90 : 0, 1.0);
  // Ticks.
  double k = 0.6 * e;
  // Each tick is a diagonal stroke centred on a corner. The offset's sign merely swaps the
  // stroke's ends, so the slant is the same on both sides.
  for (auto [px, py] : {std::pair{p1x, p1y}, std::pair{p2x, p2y}}) {
    if (vertical)
      HostDrawLine(px + dx * k, py - dx * k, px - dx * k, py + dx * k, 2);
    else
      HostDrawLine(px - dy * k, py - dy * k, px + dy * k, py + dy * k, 2);
  }
  return HostEndCompound();
}

// ---------------------------------------------------------------------------
// Sketch kit of the element
// ---------------------------------------------------------------------------
void CElement::GetEndPoint(int end, double* x, double* y, double* A) {
  // Ends are numbered from 1 but stored from 0. Any number other than 2 or 3 falls back to the
  // first end.
  int i = (end == 2 || end == 3) ? end - 1 : 0;
  *x = params_.end[i].x;
  *y = params_.end[i].y;
  *A = params_.end[i].A;
}

double CElement::CalcDiagonal(double a, double b) {
  return HostDistance(a, 0, 0, b);
}

// Both results scale with the sketch: size 100 gives an offset unit of 12 and a text height of 9.
void CElement::CalcSketchSizes(float size, float* offsetUnit,
                               float* textHeight) {
  *offsetUnit = 0.12f * size;
  *textHeight = 0.09f * size;
}

// Dimensions the section width A, centred on the end point: x = 50 and A = 200 measure from -50 to
// 150. offsetFactor multiplies the offset unit and its sign picks the side, while the overshoot
// stays that of one unit, so stacked dimensions look alike.
HostRef CElement::DrawSectionDimension(int end, double size, bool vertical,
                                       int offsetFactor, const char* text,
                                       bool diameter) {
  // A sketch of practically no size gets no dimension, and the caller receives 0 as the handle.
  if (std::fabs(size) < 0.01) return 0;
  double x, y, A;
  GetEndPoint(end, &x, &y, &A);
  float u, h;
  CalcSketchSizes(static_cast<float>(size), &u, &h);
  double x1 = vertical ? x : x - A / 2, y1 = vertical ? y - A / 2 : y;
  double x2 = vertical ? x : x + A / 2, y2 = vertical ? y + A / 2 : y;
  return DrawDimensionEx(vertical, text, x1, y1, x2, y2, std::fabs(u * 0.23f),
                         u * offsetFactor, h, diameter, 0);
}

// Marks the end with a small circle and puts its number in one of four quadrants: 1 right above, 2
// left above, 3 left below, 4 right below; other values act as 1. Size 100 gives h = 8 and dx =
// 2.64, so position 2 starts about 4.86 to the left. The returned handle is the text's, not the
// circle's.
HostRef CElement::DrawEndNumber(int end, int position, double size) {
  double x, y, A;
  GetEndPoint(end, &x, &y, &A);
  HostRef circle = HostDrawCircle(x, y, 0.02 * size, 1);
  HostHighlight(circle, 1);
  char text[16];
  std::snprintf(text, sizeof text, "%i", end);
  double h = 0.08 * size;
  double dx = 0.33 * h, dy = 0.33 * h;
  if (end == 1 && position == 1) {
    dx *= 0.8;
    dy *= 0.8;
  }
  double tx = x + dx, ty = y + dy;
  switch (position) {
    case 2:
      tx = x - 2.3 * 0.8 * dx;
      break;
    case 3:
      tx = x - 2.3 * 0.8 * dx;
      ty = y - dy - 1.2 * h;
      break;
    case 4:
      ty = y - dy - 1.2 * h;
      break;
    default:
      break;
  }
  return HostDrawText(tx, ty, text, h, 0, 1.0);
}

// Like DrawEndNumber, but the number is placed in a frame turned by -angle about the end point.
// The circle is drawn before that frame opens, in the outer coordinates.
void CElement::DrawEndNumberRotated(int end, int position, double size,
                                    double angle, bool withNumber) {
  double x, y, A;
  GetEndPoint(end, &x, &y, &A);
  HostRef circle = HostDrawCircle(x, y, 0.02 * size, 1);
  HostHighlight(circle, 1);
  if (!withNumber) return;
  // From here to the restore below, params_ holds a zeroed end point and the host has a local
  // frame open. An exit added in between would lose the end's position and leave the frame active.
  ElementParams keep = params_;
  int i = (end == 2 || end == 3) ? end - 1 : 0;
  HostBeginLocalFrame(x, y, -angle, 1.0);
  params_.end[i].x = 0;
  params_.end[i].y = 0;
  // The number at the same offsets, taken relative to the end point.
  double h = 0.08 * size;
  double dx = 0.33 * h, dy = 0.33 * h;
  if (end == 1 && position == 1) {
    dx *= 0.8;
    dy *= 0.8;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%i", end);
  double tx = dx, ty = dy;
  if (position == 2 || position == 3) tx = -2.3 * 0.8 * dx;
  if (position == 3 || position == 4) ty = -dy - 1.2 * h;
  HostDrawText(tx, ty, text, h, 0, 1.0);
  HostEndLocalFrame();
  params_ = keep;
}

void CElement::DrawEndNumbers(int16_t end, double size, double angle,
                              bool withNumber) {
  const EndParams &e1 = params_.end[0], &e2 = params_.end[1];
  // Ends within 0.1 of each other in plan would have their numbers printed on top of one another,
  // so just one is drawn: 1 if asked for, otherwise 2.
  if (HostDistance(e1.x, e1.y, e2.x, e2.y) > 0.1) {
    DrawEndNumberRotated(1, 1, size, angle, withNumber);
    DrawEndNumberRotated(2, 1, size, angle, withNumber);
  } else {
    DrawEndNumberRotated(end == 1 ? 1 : 2, 1, size, angle, withNumber);
  }
}

// p holds four x, y pairs in turn. The circles are far too small to notice but still give the
// drawing objects at those points.
void CElement::MarkSketchExtents(const double p[8]) {
  for (int i = 0; i < 4; ++i) HostDrawCircle(p[2 * i], p[2 * i + 1], 0.0001, 2);
}

// ---------------------------------------------------------------------------
// Record lookups and transformations
// ---------------------------------------------------------------------------
namespace {
// Measured in plan: a difference in z does not count.
double Dist(const EndParams& a, const EndParams& b) {
  return HostDistance(a.x, a.y, b.x, b.y);
}
// The direction runs from a to b; swapping them turns it by 180 degrees.
double Dir(const EndParams& a, const EndParams& b) {
  return HostLineAngle(a.x, a.y, b.x, b.y);
}
}  // namespace

double CElement::GetDistance12() {
  return Dist(params_.end[0], params_.end[1]);
}
double CElement::GetDistance13() {
  return Dist(params_.end[0], params_.end[2]);
}
double CElement::GetDistance23() {
  return Dist(params_.end[1], params_.end[2]);
}
// The fourth point lives in x4, y4, z4 beside the end array, so loops over the ends miss it and it
// needs handling of its own.
double CElement::GetDistance24() {
  return HostDistance(params_.end[1].x, params_.end[1].y, params_.x4,
                      params_.y4);
}
double CElement::GetAngle12() { return Dir(params_.end[0], params_.end[1]); }
double CElement::GetAngle13() { return Dir(params_.end[0], params_.end[2]); }
double CElement::GetAngle23() { return Dir(params_.end[1], params_.end[2]); }
// Runs from point 4 to end 2, the reverse of the low-to-high order of the other angle getters.
double CElement::GetAngle42() {
  return HostLineAngle(params_.x4, params_.y4, params_.end[1].x,
                       params_.end[1].y);
}

void CElement::TranslateEnds(double dx, double dy, double dz) {
  for (auto& e : params_.end) {
    e.x += dx;
    e.y += dy;
    e.z += dz;
  }
  params_.x4 += dx;
  params_.y4 += dy;
  params_.z4 += dz;
}

// Turns the point about the origin, in degrees, keeping its distance: (3, 4) stays 5 away. Radius
// and direction are both taken before u and v are overwritten.
void CElement::RotatePoint(double* u, double* v, double angle) {
  double r = HostDistance(0, 0, *u, *v);
  double a = HostLineAngle(0, 0, *u, *v);
  MovePointPolar(0, 0, a + angle, r, u, v);
}

// The pivot is the origin. To turn about another point, shift it there with TranslateEnds first
// and shift back afterwards.
void CElement::RotateEndsXY(double angle) {
  auto turn = [&](double* u, double* v) { RotatePoint(u, v, angle); };
  for (auto& e : params_.end) ON_PACKED_PAIR(e, x, y, turn);
  ON_PACKED_PAIR(params_, x4, y4, turn);
}

// Here z takes the place of v, so the angle is counted from x towards z and y is left alone.
void CElement::RotateEndsXZ(double angle) {
  auto turn = [&](double* u, double* v) { RotatePoint(u, v, angle); };
  for (auto& e : params_.end) ON_PACKED_PAIR(e, x, z, turn);
  ON_PACKED_PAIR(params_, x4, z4, turn);
}

void CElement::RotateEndsYZ(double angle) {
  auto turn = [&](double* u, double* v) { RotatePoint(u, v, angle); };
  for (auto& e : params_.end) ON_PACKED_PAIR(e, y, z, turn);
  ON_PACKED_PAIR(params_, y4, z4, turn);
}

// Converts through the host's local frame instead of RotatePoint. The frame is host state, so all
// conversions must happen between begin and end, and the two calls must stay paired.
void CElement::TransformEndsXZ(double angle) {
  HostBeginLocalFrame(0, 0, angle, 1.0);
  for (auto& e : params_.end) ON_PACKED_PAIR(e, x, z, HostPointFromLocal);
  ON_PACKED_PAIR(params_, x4, z4, HostPointFromLocal);
  HostEndLocalFrame();
}

void CElement::TransformEndsYZ(double angle) {
  HostBeginLocalFrame(0, 0, angle, 1.0);
  for (auto& e : params_.end) ON_PACKED_PAIR(e, y, z, HostPointFromLocal);
  ON_PACKED_PAIR(params_, y4, z4, HostPointFromLocal);
  HostEndLocalFrame();
}

// Outside a section this is simply z. In a section it is derived from the section line, whose
// angle is layer_.value and whose distance from the origin is the coefficient.
double CElement::GetViewElevation() {
  if (layer_.section == 0) return params_.z;
  double a = layer_.value;
  // An upright line is placed by its foot on x instead. An unset dirSign becomes 1 and is stored
  // in layer_, so this getter can change the element.
  if (std::fabs(a - 450) < 0.01 || std::fabs(a - 90) < 0.01 ||
      std::fabs(a - 270) < 0.01) {
    if (layer_.dirSign == 0) layer_.dirSign = 1;
    return layer_.dirSign * layer_.footX;
  }
  double c = layer_.coefficient;
  double px, py;
  HostMovePointPolar(0, 0, a + 90, std::fabs(c), &px, &py);
  double d = HostLineAngle(0, 0, px, py);
  // The perpendicular can point to either side. A positive coefficient must land in the upper half
  // (below 180 degrees), a negative one in the lower half, otherwise the opposite side is taken.
  if ((c > 0 && d >= 180) || (c < 0 && d < 180))
    HostMovePointPolar(0, 0, a - 90, std::fabs(c), &px, &py);
  // Angles below 90 are turned half round so that both directions of a line agree. With c = 5,
  // angles 0 and 180 both give the point (0, 5) and frame angle 180, hence -5.
  double b = a >= 90 ? a : a + 180;
  HostBeginLocalFrame(0, 0, b, 1.0);
  HostPointToLocal(&px, &py);
  HostEndLocalFrame();
  return py;
}

// ---------------------------------------------------------------------------
// CElement2
// ---------------------------------------------------------------------------
HostRef CElement2::DrawToGroup(int view) {
  ownGroup_ = HostOpenGroup(1);
  Draw(view);
  HostCloseGroup();
  return ownGroup_;
}

// Reuses the phantom while both its group and its macro still exist, and then only UpdateObject
// runs; view matters just for a rebuild. If one of the two is gone, the survivor is removed first
// so that it isn't orphaned.
HostRef CElement2::GetPhantom(int view, double x, double y, double angle,
                              bool place, bool save) {
  if (phantomGroup_ && phantomObject_ && HostObjectExists(phantomGroup_) &&
      HostObjectExists(phantomObject_)) {
    UpdateObject(x, y, angle, place, save);
    return phantomGroup_;
  }
  if (phantomGroup_ && HostObjectExists(phantomGroup_))
    HostReleaseGroup(phantomGroup_);
  if (phantomObject_ && HostObjectExists(phantomObject_))
    DeleteDrawingObject(phantomObject_);
  DrawToGroup(view);
  phantomGroup_ = HostOpenGroup(1);
  // Nothing is drawn between begin and end: this makes an empty macro inside the phantom group, to
  // be filled from ownGroup_ below.
  HostBeginMacro(0);
  phantomObject_ = HostEndCompound();
  HostCloseGroup();
  // The host moves the group's drawing into the macro: one fill suffices.
  HostFillMacroFromGroup(phantomObject_, ownGroup_);
  HostAddToGroup(phantomGroup_, ownGroup_);
  // The drawing group is left empty by the fill: give it back to the host,
  // or every phantom leaves one behind for the rest of the session.
  if (HostGroupCount(ownGroup_) == 0) {
    HostReleaseGroup(ownGroup_);
    ownGroup_ = 0;
  }
  UpdateObject(x, y, angle, place, save);
  return phantomGroup_;
}

// ---------------------------------------------------------------------------
// Fitting to a neighbour end
// ---------------------------------------------------------------------------
bool CElement::MatchCatalogueToEnd(ParamTest n, int flag, double A, double B) {
  (void)A;
  (void)B;
  bool neighbourInsert =
      n.ownerType == kRectInsert || n.ownerType == kRoundInsert;
  bool selfInsert = type_ == kRectInsert || type_ == kRoundInsert;
  if (!neighbourInsert) {
    // A neighbour that is not an insert gets a single search, with the wide tolerance if this
    // element is an insert itself.
    joinTolerance_ = selfInsert ? 49.0f : 1.5f;
    return FindCatalogueRecord(flag) > 0;
  }
  ElementParams keep = params_;
  // For an insert neighbour, try a close match within 19 first and widen to 49 only if that finds
  // nothing.
  joinTolerance_ = secondTolerance_ = 19.0f;
  int g = FindCatalogueRecord(flag);
  joinTolerance_ = 1.5f;
  if (g > 0) return true;
  joinTolerance_ = 49.0f;
  g = FindCatalogueRecord(flag);
  const EndParams& e = params_.end[0];
  // The wide match is turned down when the neighbour is more than 19 larger in A and also in B;
  // with B at 2 or less, A alone decides. For a 300 x 200 neighbour, 250 x 150 is refused, but 250
  // x 190 passes since 181 is not above 190.
  bool refused = (e.B <= 2 || n.B - 19 > e.B) && n.A - 19 > e.A;
  if (g > 0 && !refused) return true;
  // Only the catalogue fields are put back here; RefitEnd1 restores the sizes A and B of end 1
  // itself.
  params_.mark = keep.mark;
  params_.catThickness = keep.catThickness;
  params_.catMass = keep.catMass;
  params_.p = keep.p;
  params_.massFromCat = keep.massFromCat;
  return false;
}

// Codes 1 and -1 share a binding and are told apart by bindPoint in FitSizesToNeighbor. -1 means
// an unknown code, for which the caller keeps the present binding.
int16_t CElement::BindingOfDirection(int16_t dirCode) {
  switch (dirCode) {
    case 0:
      return 0;
    case 1:
    case -1:
      return 1;
    case 2:
      return 2;
    case -2:
      return 3;
    default:
      return -1;
  }
}

// Returns -1 if the sizes are within 0.1 of the snapshot, so no search is needed; 1 if a catalogue
// record fits; 0 if none does, with end 1 back at its snapshot sizes. b is only compared, never
// restored.
int CElement::RefitEnd1(ParamTest n, int flag, double b, double snapshotB) {
  ElementParams& p = params_;
  if (std::fabs(p.end[0].A - snapshot_.end[0].A) <= 0.1 &&
      std::fabs(b - snapshotB) <= 0.1) {
    PrepareRequest();
    return -1;
  }
  if (MatchCatalogueToEnd(n, flag, p.end[0].A, p.end[0].B)) return 1;
  p.end[0].A = snapshot_.end[0].A;
  p.end[0].B = snapshot_.end[0].B;
  return 0;
}

int CElement::FitSizesToNeighbor(ParamTest n) {
  ElementParams& p = params_;
  p.angle = n.angle;
  const int16_t binding = BindingOfDirection(n.dirCode);
  if (binding >= 0) p.binding = binding;
  // With direction 0 an element bound by its second point faces the other way: a neighbour angle
  // of 90 becomes -90. bindPoint itself is kept in this case, as binding 0 passes both branches
  // below.
  if (n.dirCode == 0 && p.bindPoint == 2) p.angle -= 180;
  if (n.dirCode == -1)
    p.bindPoint = 2;
  else if (binding > 0)
    p.bindPoint = 1;
  return RefitEnd1(n, 1, p.end[1].B, snapshot_.end[1].B);
}

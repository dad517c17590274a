// The element base: construction, the shared geometry services, the data
// block packing and the default bodies of the virtual operations.
#include "element.h"

#include <cmath>
#include <cstring>

#include "cattr.h"
#include "cdic.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

// Sizes closer than 0.1 count as equal, so rounding noise does not trigger a rebuild.
bool Differs(double a, double b) { return std::fabs(a - b) > 0.1; }

}  // namespace

int AbsInt(int v) { return v < 0 ? -v : v; }

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
CElement::CElement() {
  editing_ = HostEditedMacro() ? 1 : 0;
  params_.Clear();
  int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  uint32_t state = 0;
  if (HostActiveDocument(1) && layer >= 0) {
    ReadLayerAttr(layer, &state, &layer_);
    // A kind of -1 stands for a layer without usable attributes. It is set for a state of 0 or -1,
    // and below when there is no active document or valid layer.
    if (state == 0 || static_cast<int32_t>(state) == -1) layer_.kind = -1;
  } else {
    layer_.kind = -1;
  }
}

CElement::~CElement() {
  // Only the snap mark is the element's own; its stored object stays.
  DeleteSnapMark();
}

void CElement::SetTypeName() {
  // Cleared first, so without a current command the name is empty and not left over from an
  // earlier type.
  std::memset(name_, 0, sizeof name_);
  if (!CurrentCommand) return;
  char buf[255];
  CurrentCommand->GetTypeName(static_cast<int>(type_), buf);
  CopyText(name_, buf);
}

void CElement::SetParams(ElementParams record) {
  params_.Clear();
  params_ = record;
}

// ---------------------------------------------------------------------------
// Cursor overrides (the placement behaviour of elements builds on these)
// ---------------------------------------------------------------------------

int CElement::OnPointPicked(double x, double y, double angle, RequestInfo* info,
                            CursorPreview* preview) {
  return CCursor::OnPointPicked(x, y, angle, info, preview);
}

// Besides returning the angle this stores it in angle_, so a call changes the cursor's state.
double CElement::CalcAngle(double x1, double y1, double x2, double y2) {
  angle_ = HostLineAngle(x1, y1, x2, y2);
  return angle_;
}

// The result is taken by ComputeEnds as the number of ends, so an element that doesn't override
// this gets an end count of 1.
int CElement::Draw(int) { return 1; }

// ---------------------------------------------------------------------------
// Default bodies
// ---------------------------------------------------------------------------
void CElement::AdjustAxisElevation() {
  if (params_.bindPoint == 1) params_.z += params_.end[0].B / 2;
  if (params_.bindPoint == 2) params_.z += params_.end[1].B / 2;
}

// The angle runs from the binding end to the opposite one. If ends 1 and 2 coincide in plan they
// give no direction, so the line from the fourth point to end 3 is used, turned by 90 for the odd
// rotations.
double CElement::CalcPlacementAngle(ElementParams r) {
  const EndParams &e1 = r.end[0], &e2 = r.end[1], &e3 = r.end[2];
  if (HostDistance(e1.x, e1.y, e2.x, e2.y) >= 0.1)
    return params_.bindPoint == 1 ? HostLineAngle(e1.x, e1.y, e2.x, e2.y)
                                  : HostLineAngle(e2.x, e2.y, e1.x, e1.y);
  double a = HostLineAngle(r.x4, r.y4, e3.x, e3.y);
  if (r.rotation != 0 && r.rotation != 2) a += 90;
  return a;
}

int CElement::DrawAltView(bool) { return 0; }

bool CElement::CanInsertIntoDuct() { return true; }

void CElement::SetEnd2Size(double a, ElementParams* record) {
  record->end[1].A = a;
}

double CElement::GetEnd2Size(ElementParams* record) { return record->end[1].A; }

bool CElement::BreakDuctAt(double, double) { return true; }

void CElement::PlaceAccessories() {}

// Direction codes of -2 and 2 are refused outright. A radial fan's end takes only the two insert
// types, and an axial fan joins nothing through here. What passes still has to satisfy AcceptsEnd.
bool CElement::CanJoinEnd(ParamTest* end) {
  if (end->dirCode < -1 || end->dirCode > 1) return false;
  bool insert = type_ == kRectInsert || type_ == kRoundInsert;
  if (!insert && (end->ownerType == kRadialFan || type_ == kAxialFan))
    return false;
  return AcceptsEnd(*end);
}

int CElement::OnOrientationChanged(int) { return 1; }

void CElement::SetEndDirections() {
  // One row for each binding, holding the codes of end 1 and end 2; binding 2 gives -2 and 2. A
  // binding outside 0 to 3 leaves the codes as they were.
  static const int16_t kCodes[4][2] = {{0, 0}, {-1, 1}, {-2, 2}, {2, -2}};
  int b = params_.binding;
  if (b < 0 || b > 3) return;
  params_.end[0].dirCode = kCodes[b][0];
  params_.end[1].dirCode = kCodes[b][1];
}

bool CElement::IsPlacedByPoint(int type) {
  switch (ElemTypeFacts(type).placing) {
    case Placing::kByPoint:
      return true;
    // Such a type goes by its point only while it stands free; once it is set into a duct this
    // answers false.
    case Placing::kByPointOffDuct:
      return !params_.inDuct;
    case Placing::kUnset:
    case Placing::kByEnds:
      return false;
  }
  return false;
}

bool CElement::IsAirTerminal(int type) {
  return ElemTypeHas(type, kAirTerminalType);
}

void CElement::ApplyDefaultInsulation() {
  if (CanBeInsulated(-1, 3) && CurrentCommand &&
      CurrentCommand->InsulationOn()) {
    insulThickness_ = CurrentCommand->InsulationThickness();
    insulCode_ = CurrentCommand->InsulationCode();
  } else {
    // Both are zeroed, so IsInsulated answers false and AddInsulationToSizes leaves the sizes
    // alone.
    insulThickness_ = 0;
    insulCode_ = 0;
  }
}

// A negative type means the element's own. Any feature other than 3 gets false whatever the type.
bool CElement::CanBeInsulated(int type, int feature) {
  int t = type < 0 ? static_cast<int>(type_) : type;
  if (feature != 3) return false;
  return ElemTypeHas(t, kDuctworkType);
}

bool CElement::IsInsulated() {
  return CanBeInsulated(-1, 3) && insulThickness_ > 0.001f && insulCode_ > 0;
}

// Insulation lies on both sides, hence twice the thickness: 30 makes an A of 400 into 460, and a
// sign of -1 takes it back. Calls must be paired, as nothing records that the sizes are already
// enlarged.
bool CElement::AddInsulationToSizes(int sign) {
  if (!IsInsulated()) return false;
  double d = sign * 2.0 * insulThickness_;
  int ends =
      (type_ == kRectTee || type_ == kRoundTee || type_ == kRectTap) ? 3 : 2;
  for (int i = 0; i < ends; ++i) {
    params_.end[i].A += d;
    // A round end keeps its B near 0; adding to it would make the end pass for rectangular in the
    // B > 0.1 tests.
    if (params_.end[i].B > 0.1) params_.end[i].B += d;
  }
  return true;
}

// Compares only what shapes the element: sizes, lengths, orientation, binding and the duct it sits
// on. Point, angle and elevation are left out, so merely moving it is no change.
bool CElement::HasChanged() {
  if (rebuild_) return true;
  for (int i = 0; i < 3; ++i)
    if (Differs(params_.end[i].A, snapshot_.end[i].A) ||
        Differs(params_.end[i].B, snapshot_.end[i].B))
      return true;
  if (params_.side != snapshot_.side ||
      params_.rotation != snapshot_.rotation ||
      params_.binding != snapshot_.binding ||
      params_.bindPoint != snapshot_.bindPoint)
    return true;
  if (Differs(params_.L, snapshot_.L) || Differs(params_.R, snapshot_.R) ||
      Differs(params_.L3, snapshot_.L3))
    return true;
  return ductObject_ != ductAtSnapshot_;
}

void CElement::SnapshotIfChanged() {
  if (!HasChanged()) return;
  snapshot_ = params_;
  ductAtSnapshot_ = ductObject_;
  // From here HasChanged answers true, even though the snapshot now matches, until the flag is
  // cleared.
  rebuild_ = 1;
}

void CElement::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  request_.menu = params_.inDuct ? 817 : 833;
}

void CElement::AdjustRequest(int, RequestInfo*) {}

// Scales the catalogue mass by thickness and density: twice the catalogue thickness at equal
// density turns a mass of 4 into 8. Without a catalogue thickness the mass and area stay
// untouched, and without a density the mass becomes 0.
void CElement::MassFromCatalogue(ElementParams* r) {
  if (r->catThickness <= 0.0001f) return;
  r->mass = r->catDensity > 0.0001f
                ? (r->mat.thickness / r->catThickness) *
                      (r->mat.density / r->catDensity) * r->catMass
                : 0;
  // Mass divided by thickness and density gives the sheet area. It uses the catalogue values
  // throughout, so the chosen material does not alter it.
  r->area = (r->catThickness > 0.001f && r->catDensity > 0.001f)
                ? r->catMass / r->catThickness / r->catDensity
                : 0;
}

int CElement::FitToNeighbor(ParamTest) { return 1; }
void CElement::KeepObjectData(HostRef) {}

double CElement::GetPlacementAngle() {
  double a = params_.angle;
  // The half turn is not wrapped, so an angle of 270 comes back as 450.
  if (params_.binding == 0 && params_.bindPoint == 2) a += 180;
  return a;
}

int CElement::GetBranchWidth() {
  return static_cast<int>(std::lround(params_.end[2].A));
}

// Gives the sections as they lie after rotation: 400 x 200 is returned as 200 x 400 for any
// rotation other than 0 or 2. A round end reports 0 for its B. SetSectionSizes undoes the same
// swap.
void CElement::GetSectionSizes(double* a1, double* b1, double* a2, double* b2) {
  const ElementParams& p = params_;
  if (p.end[0].B < 0.1) {
    *a1 = p.end[0].A;
    *b1 = 0;
    *a2 = p.end[1].A;
    *b2 = 0;
  } else if (p.rotation == 0 || p.rotation == 2) {
    *a1 = p.end[0].A;
    *b1 = p.end[0].B;
    *a2 = p.end[1].A;
    *b2 = p.end[1].B;
  } else if (type_ == kRectRoundTransition) {
    *a1 = p.end[0].B;
    *b1 = p.end[0].A;
    *a2 = p.end[1].A;
    *b2 = 0;
  } else {
    *a1 = p.end[0].B;
    *b1 = p.end[0].A;
    *a2 = p.end[1].B;
    *b2 = p.end[1].A;
  }
}

void CElement::SetSectionSizes(double a1, double b1, double a2, double b2) {
  ElementParams& p = params_;
  // A round element is left unchanged, including its A sizes.
  if (p.end[0].B < 0.1) return;
  if (p.rotation == 0 || p.rotation == 2) {
    p.end[0].A = a1;
    p.end[0].B = b1;
    p.end[1].A = a2;
    p.end[1].B = b2;
  } else if (type_ == kRectRoundTransition) {
    p.end[0].B = a1;
    p.end[0].A = b1;
    // The second end of this transition is round, so b2 has no place to go and is ignored.
    p.end[1].A = a2;
  } else {
    p.end[0].B = a1;
    p.end[0].A = b1;
    p.end[1].B = a2;
    p.end[1].A = b2;
  }
}

bool CElement::LoadEquipmentParams(ElementParams*) { return false; }

void CElement::SpecificationText(ElementParams, std::string* name,
                                 std::string* mark, bool, bool) {
  if (name) name->clear();
  if (mark) mark->clear();
}

HostRef CElement::PlaceWithParams(ElementParams record) {
  params_ = record;
  x_ = record.x;
  y_ = record.y;
  return Commit(x_, y_, record.angle);
}

HostRef CElement::BuildPreview(ElementParams) {
  HostRef g = HostOpenGroup(1);
  HostDrawLine(-15, 0, 15, 0, 3);
  HostDrawLine(0, -15, 0, 15, 3);
  HostDrawCircle(0, 0, 10, 1);
  HostCloseGroup();
  return g;
}

bool CElement::End3Matches(ElementParams* t) {
  const EndParams &a = params_.end[2], &b = t->end[2];
  return std::fabs(a.x - b.x) < 10 && std::fabs(a.y - b.y) < 10 &&
         std::fabs(a.z - b.z) < 10;
}

void CElement::DrawBody(double, double, double, double, bool, bool) {}

bool CElement::CreateAtCurrentPoint() {
  CreateObject(1, x_, y_, params_.angle);
  return true;
}

void CElement::SetBindingByCommand(int command) {
  // Commands 15 to 18 map to rotations 0 to 3, so 17 gives rotation 2; others change nothing.
  if (command < 15 || command > 18) return;
  params_.binding = 1;
  params_.rotation = static_cast<int16_t>(command - 15);
}

bool CElement::RunParamsDialog(int mode) {
  const ElemTypeRow* row = ElemTypeInfo(static_cast<int>(type_));
  // A type without a row or a dialog gives false, the same answer as a dialog that returns false.
  return row && row->dialog && row->dialog(*this, mode);
}

// ---------------------------------------------------------------------------
// Non-virtual services
// ---------------------------------------------------------------------------
void CElement::StoreParamsInObject(ElementParams record, HostRef object) {
  params_ = record;
  KeepObjectData(object);
  double x = 0, y = 0, a = 0;
  // The object's actual placement wins over the record's point and angle, so it must be read
  // before SaveToObject writes the parameters.
  HostGetMacroPlacement(object, &x, &y, &a);
  x_ = x;
  y_ = y;
  params_.angle = a;
  params_.x = x;
  params_.y = y;
  SaveToObject(object);
}

// Draw comes first because it leaves the ends in the element's local frame; TransformEnds then
// carries them into the drawing.
int CElement::ComputeEnds(int view) {
  int n = Draw(view);
  params_.endCount = static_cast<int16_t>(n);
  TransformEnds();
  return n;
}

// Must run once per set of local ends: the elevations and angles are added in place, so a second
// pass would shift them again.
void CElement::TransformEnds() {
  ElementParams& p = params_;
  HostBeginLocalFrame(p.x, p.y, p.angle, 1.0);
  for (auto& e : p.end) ON_PACKED_PAIR(e, x, y, HostPointFromLocal);
  ON_PACKED_PAIR(p, x4, y4, HostPointFromLocal);
  HostEndLocalFrame();
  // The host frame handles plan coordinates only, so elevation and angle are added by hand.
  for (auto& e : p.end) {
    e.z += p.z;
    e.angle += p.angle;
  }
  p.z4 += p.z;
}

void CElement::AddAngle(double degrees) {
  params_.angle += degrees;
  // Takes off a single turn: 350 plus 20 becomes 10. Negative angles are kept as they are.
  if (params_.angle >= 360) params_.angle -= 360;
}

HostRef CElement::CommitAtRecordPoint() {
  x_ = params_.x;
  y_ = params_.y;
  return Commit(x_, y_, params_.angle);
}

void CElement::MovePointPolar(double x, double y, double angle, double distance,
                              double* ox, double* oy) {
  HostMovePointPolar(x, y, angle, distance, ox, oy);
}

HostRef CElement::DrawSegment(double x1, double y1, double x2, double y2,
                              int style) {
  // Segments of 0.05 or less are not drawn, and the caller gets 0 in place of an object.
  if (HostDistance(x1, y1, x2, y2) <= 0.05) return 0;
  return HostDrawLine(x1, y1, x2, y2, LineStyle(style));
}

// True when both ends lie within 0.1 of the line through p and q. A segment shorter than 0.1 has
// no direction to judge and passes wherever it is.
bool CElement::IsSegmentOnLine(double x1, double y1, double x2, double y2,
                               double px, double py, double qx, double qy) {
  if (HostDistance(x1, y1, x2, y2) < 0.1) return true;
  double fx, fy;
  if (!HostPerpendicularFoot(x1, y1, px, py, qx, qy, &fx, &fy)) return false;
  if (HostDistance(fx, fy, x1, y1) > 0.1) return false;
  if (!HostPerpendicularFoot(x2, y2, px, py, qx, qy, &fx, &fy)) return false;
  return HostDistance(fx, fy, x2, y2) <= 0.1;
}

// The cases fall through from the strictest list of reasons to the weakest. For
// kUnlessSymmetricEnds12 a 400 x 200 second end is enough; with both ends square the variant
// decides, and only variant 3 prevents turning.
bool CElement::CanRotate(int type, ElementParams r) {
  auto differs = [](const EndParams& e) { return std::fabs(e.A - e.B) >= 0.1; };
  switch (ElemTypeFacts(type).turning) {
    case Turning::kAlways:
      return true;
    case Turning::kUnlessSymmetricEnds12:
      if (differs(r.end[1])) return true;
      [[fallthrough]];
    case Turning::kUnlessSymmetricEnd1:
      if (differs(r.end[0])) return true;
      [[fallthrough]];
    case Turning::kUnlessSymmetric:
      return r.variant != 3;
    case Turning::kUnset:
    case Turning::kNever:
      return false;
  }
  return false;
}

// Keeps the current angle if the element would look the same at the wanted one, which avoids
// needless half turns.
double CElement::AlignAngle(double current, double wanted) {
  auto near = [](double a1, double a2) {
    double x1, y1, x2, y2;
    // Comparing points on a circle makes 0 and 360 equal without any wrapping. A gap of 0.01 at
    // radius 10.1 is about 0.06 degrees.
    HostMovePointPolar(0, 0, a1, 10.1, &x1, &y1);
    HostMovePointPolar(0, 0, a2, 10.1, &x2, &y2);
    return HostDistance(x1, y1, x2, y2) < 0.01;
  };
  auto parallel = [&](double a, double b) {
    return near(a, b) || near(a, b + 180);
  };
  if (parallel(current, wanted)) return current;
  // A square section also looks alike after a quarter turn. With 90 current and 0 wanted, a square
  // one stays at 90 while a 400 x 200 one goes to 0.
  bool square = std::fabs(params_.end[0].A - params_.end[0].B) < 0.1;
  if (square && parallel(current, wanted + 90)) return current;
  return wanted;
}

// The point is the middle of the left side, not a corner: y = 0 with height 200 spans -100 to 100.
void CElement::DrawRect(double x, double y, double length, double height,
                        int style) {
  int s = LineStyle(style);
  double h = height / 2;
  HostDrawLine(x, y, x, y + h, s);
  HostDrawLine(x, y + h, x + length, y + h, s);
  HostDrawLine(x + length, y + h, x + length, y, s);
  HostDrawLine(x + length, y, x + length, y - h, s);
  HostDrawLine(x + length, y - h, x, y - h, s);
  HostDrawLine(x, y - h, x, y, s);
}

// ---------------------------------------------------------------------------
// Free drawing functions
// ---------------------------------------------------------------------------
void DrawRectSides(double x, double y, double length, double height, bool left,
                   bool right, bool bottom, bool top) {
  double h = height / 2;
  if (left) {
    HostDrawLine(x, y, x, y + h, 1);
    HostDrawLine(x, y, x, y - h, 1);
  }
  if (right) {
    HostDrawLine(x + length, y, x + length, y + h, 1);
    HostDrawLine(x + length, y, x + length, y - h, 1);
  }
  if (bottom) HostDrawLine(x, y - h, x + length, y - h, 1);
  if (top) HostDrawLine(x, y + h, x + length, y + h, 1);
}

void DrawRectCentered(double x, double y, double length, double height) {
  // DrawRectSides starts at the left side, so the centre is moved back by half the length.
  DrawRectSides(x - length / 2, y, length, height, true, true, true, true);
}

void DrawRectAt(double x, double y, double length, double height) {
  DrawRectSides(x, y, length, height, true, true, true, true);
}

void DrawAxisBand(double x1, double y1, double x2, double y2, double width,
                  bool end1, bool end2, bool sideA, bool sideB, int style) {
  const double length = HostDistance(x1, y1, x2, y2);
  // The normal is divided by the length, so coinciding points have to stop here, and non-finite
  // input must not reach the host.
  if (!std::isfinite(length) || !std::isfinite(width) || length < 1e-9) return;
  // The unit normal to the left of p1->p2, half the width long.
  const double nx = -(y2 - y1) / length * width / 2;
  // From (0, 0) to (100, 0) with width 40 the normal is (0, 20), so side A runs at y = 20 and side
  // B at y = -20.
  const double ny = (x2 - x1) / length * width / 2;
  if (end1) HostDrawLine(x1 + nx, y1 + ny, x1 - nx, y1 - ny, style);
  if (end2) HostDrawLine(x2 + nx, y2 + ny, x2 - nx, y2 - ny, style);
  if (sideA) HostDrawLine(x1 + nx, y1 + ny, x2 + nx, y2 + ny, style);
  if (sideB) HostDrawLine(x1 - nx, y1 - ny, x2 - nx, y2 - ny, style);
}

void ClearSketchBounds(double points[8]) {
  for (int i = 0; i < 8; ++i) points[i] = 0;
}

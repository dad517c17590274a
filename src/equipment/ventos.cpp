/*
 * Lays out, draws, stores and rebuilds an axial fan with one round port at each end of its casing.
 * A chosen table row goes into the record, CalcEnds sets the ports out along the local x axis,
 * CalcGeometry turns them for the view, and Draw works from the result. The data block carries the
 * row together with the duty point, and reading it fills the record again. On a plan the fan can
 * also take a position from a free duct end, leaving room for its flexible insert. RebuildObject
 * works backwards, trying views until the calculated placement matches the stored one.
 */
#include "ventos.h"

#include <cmath>
#include <cstring>

#include "cdic.h"
#include "drawjournal.h"
#include "factory.h"
#include "insert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

// The common fan row is the head and tail of the axial row joined together. The 48 bytes between
// them, 132 to 179, hold the isolator fields and H; the asserts hold the split to the row sizes.
constexpr size_t kHeadBytes = sizeof(FanRowHead);
constexpr size_t kTailOffset = 180;
constexpr size_t kTailBytes = sizeof(FanRowTail);
static_assert(kTailOffset + kTailBytes == sizeof(CDtaOsVent));
static_assert(sizeof(FanRowHead) + sizeof(FanRowTail) == sizeof(CDtaComVent));

}  // namespace

// The codes are set after the clearing, which would otherwise wipe the -1 that marks a row not yet
// chosen.
CDtaOsVent::CDtaOsVent() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  kIsp = -1.0f;
  kNazn = -1.0f;
}

// Bytes 132 to 179 are dropped here, so H and the isolators cannot be recovered from the result
// alone.
CDtaComVent CommonRowOf(const CDtaOsVent& row) {
  CDtaComVent common;
  const char* from = reinterpret_cast<const char*>(&row);
  char* to = reinterpret_cast<char*>(&common);
  std::memcpy(to, from, kHeadBytes);
  std::memcpy(to + kHeadBytes, from + kTailOffset, kTailBytes);
  return common;
}

// H and the isolators in the target keep their values, so the target must already hold the row
// they belong to.
void TakeCommonRow(const CDtaComVent& common, CDtaOsVent* row) {
  const char* from = reinterpret_cast<const char*>(&common);
  char* to = reinterpret_cast<char*>(row);
  std::memcpy(to, from, kHeadBytes);
  std::memcpy(to + kTailOffset, from + kHeadBytes, kTailBytes);
}

// The record's letters differ from the row's: L takes H, R takes L and L3 takes B.
// LoadEquipmentParams undoes the same mapping, so both must change together. A zero B on the ends
// marks them as round.
void ApplyAxialFanRow(ElementParams* p, const CDtaOsVent& row) {
  p->end[0].A = p->end[1].A = row.D;
  p->end[0].B = p->end[1].B = 0;
  p->L = row.H;
  p->R = row.L;
  p->L3 = row.B;
  p->variant = FanVariantCode(row.N_Vent);
  CopyText(p->mat.name, FieldText(row.MK_VENT).c_str());
  CopyText(p->mat.text2, FieldText(row.MK_Motor).c_str());
  p->mass = row.m;
}

bool OpenAxialFanCatalogue(int type, int* source, int* relation) {
  return OpenCatalogue<CDtaOsVent>(type, source, relation);
}

// ---------------------------------------------------------------------------
// CVentOs
// ---------------------------------------------------------------------------
CVentOs::CVentOs() {
  type_ = kAxialFan;
  SetTypeName();
  end3Sign_ = 1;
}

// The bound port sits at the origin and the other lies H away. With H 250 the ports are at 0 and
// 250 when bound at port 1, and at -250 and 0 when bound at port 2.
void CVentOs::CalcEnds() {
  ElementParams& p = params_;
  for (int i = 0; i < 2; ++i) p.end[i].y = p.end[i].z = 0;
  if (p.bindPoint < 1 || p.bindPoint > 2) p.bindPoint = 1;
  // This one side view is reversed by negating x, because CalcGeometry gives it no turn that
  // depends on the side.
  const bool rear = p.binding == 0 && p.rotation == 1 && p.side == 1;
  const double a = rear ? -1 : 1;
  // An unusable size counts as zero, so the ends stay finite and Draw can refuse the fan
  // afterwards.
  const double H = FanSizeUsable(p.L) ? p.L : 0;
  const double D = FanSizeUsable(p.end[0].A) ? p.end[0].A : 0;
  if (p.bindPoint == 1) {
    p.end[0].x = 0;
    p.end[1].x = a * H;
  } else {
    p.end[1].x = 0;
    p.end[0].x = -a * H;
  }
  // Two marker points stand D/2 off the axis at port 2, one in y and one in z. After the view's
  // turns at least one is still off the axis in the drawing, which DrawSymbol needs for its
  // height.
  p.end[2].x = p.end[1].x;
  p.end[2].y = end3Sign_ * D / 2;
  p.end[2].z = p.end[1].z;
  p.x4 = p.end[1].x;
  p.y4 = p.end[1].y;
  p.z4 = D / 2;
}

void CVentOs::CalcGeometry() {
  ElementParams& p = params_;
  CalcEnds();
  // Seen end-on, the axis has no direction in the drawing. Otherwise each port's angle points out
  // of the casing, so the two differ by 180.
  if (p.binding != 0) {
    p.end[0].angle = p.end[1].angle = 0;
  } else {
    const double a = GetAngle12();
    p.end[0].angle = a + 180;
    p.end[1].angle = a;
  }
  // The plan needs no turn and a side view only the one about the axis. The end-on view takes the
  // second turn as well, and the order matters because the two turns do not commute.
  if (p.binding != 0 || p.rotation != 0) {
    RotateEndsYZ(-90);
    if (p.binding != 0 || p.rotation != 1) RotateEndsXZ(p.side == 1 ? -90 : 90);
  }
}

// Ends and directions are brought up to date before either early return, so a call with a negative
// view refreshes them without drawing.
int CVentOs::Draw(int view) {
  CalcGeometry();
  SetEndDirections();
  if (view < 0) return 2;
  const ElementParams& p = params_;
  if (!FanSizeUsable(p.end[0].A) || !FanSizeUsable(p.L) ||
      !FanSizeUsable(p.R) || !FanSizeUsable(p.L3))
    return 2;
  if (p.binding != 0) {
    DrawFaceView();
    HostDrawCircle(p.end[0].x, p.end[0].y, 0.001, 1);
  } else {
    DrawSideView(p.rotation != 0);
  }
  return 2;
}

// The support runs from the casing's full width at axis level down to the base. With D 400 and L
// 486 the base lies 286 below the centre, that is 486 less the radius of 200.
void CVentOs::DrawFaceView() {
  const double D = params_.end[0].A, L = params_.R, B = params_.L3;
  HostDrawCircle(0, 0, D / 2, 1);
  const double c = -(L - D / 2);
  HostDrawLine(-D / 2, 0, -B / 2, c, 1);
  HostDrawLine(-B / 2, c, B / 2, c, 1);
  HostDrawLine(B / 2, c, D / 2, 0, 1);
}

void CVentOs::DrawSideView(bool legs) {
  const ElementParams& p = params_;
  const EndParams e1 = p.end[0], e2 = p.end[1];
  const double D = p.end[0].A, L = p.R;
  DrawAxisBand(e1.x, e1.y, e2.x, e2.y, D, true, true, true, true, 1);
  // In a side view the z marker has been turned into the drawing plane, while on a plan the y
  // marker already lies in it. The wrong one would give a symbol of no height.
  if (legs)
    DrawSymbol(e1, e2, p.x4, p.y4);
  else
    DrawSymbol(e1, e2, p.end[2].x, p.end[2].y);
  // Each leg goes straight down from the casing's underside to the base, for example from 200 to
  // 286 below the axis, so this assumes a horizontal axis.
  if (!legs) return;
  for (const EndParams& e : {e1, e2})
    DrawSegment(e.x, e.y - D / 2, e.x, e.y - (L - D / 2), -1);
}

// The symbol is two lines parallel to the axis joined by crossing diagonals. Its corners lie a
// third of the casing length either side of the middle and two thirds of the marker's distance off
// the axis: a casing of 250 by 400 gives about 83 and 133.
void CVentOs::DrawSymbol(const EndParams& p1, const EndParams& p2, double x3,
                         double y3) {
  const double angle = HostLineAngle(p1.x, p1.y, p2.x, p2.y);
  const double d = HostDistance(p1.x, p1.y, p2.x, p2.y);
  const double h = 2.0 / 3.0 * HostDistance(p2.x, p2.y, x3, y3);
  if (!std::isfinite(d) || !std::isfinite(h) || !std::isfinite(angle)) return;
  double mx, my, fx, fy, rx, ry;
  MovePointPolar(p1.x, p1.y, angle, d / 2, &mx, &my);
  MovePointPolar(mx, my, angle, d / 3, &fx, &fy);
  MovePointPolar(mx, my, angle, -d / 3, &rx, &ry);
  double fpx, fpy, fmx, fmy, rpx, rpy, rmx, rmy;
  MovePointPolar(fx, fy, angle + 90, h, &fpx, &fpy);
  MovePointPolar(fx, fy, angle - 90, h, &fmx, &fmy);
  MovePointPolar(rx, ry, angle + 90, h, &rpx, &rpy);
  MovePointPolar(rx, ry, angle - 90, h, &rmx, &rmy);
  HostDrawLine(fpx, fpy, rpx, rpy, 1);
  HostDrawLine(rpx, rpy, fmx, fmy, 1);
  HostDrawLine(fmx, fmy, rmx, rmy, 1);
  HostDrawLine(rmx, rmy, fpx, fpy, 1);
}

// Only the end-on view gives the ports a code, with opposite signs for the two, and the side
// decides which port gets which.
void CVentOs::SetEndDirections() {
  ElementParams& p = params_;
  if (p.binding == 0) {
    p.end[0].dirCode = p.end[1].dirCode = 0;
  } else if (p.binding == 1) {
    p.end[0].dirCode = p.side == 1 ? 1 : -1;
    p.end[1].dirCode = p.side == 1 ? -1 : 1;
  }
}

// These commands pick one of four section views: binding chooses between along the axis and
// end-on, side the way the fan faces. Another command leaves the view as it is.
void CVentOs::SetBindingByCommand(int command) {
  ElementParams& p = params_;
  switch (command) {
    case 15:
      p.binding = 0, p.rotation = 1, p.side = 0;
      break;
    case 16:
      p.binding = 1, p.rotation = 1, p.side = 0;
      break;
    case 17:
      p.binding = 0, p.rotation = 1, p.side = 1;
      break;
    case 18:
      p.binding = 1, p.rotation = 1, p.side = 1;
      break;
    default:
      break;
  }
}

void CVentOs::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  // In a section the view commands orient the fan, so the free angle is held at 0.
  if (layer_.section != 0) {
    params_.placeMode = 0;
    params_.angle = 0;
    request_.menu = 871;
  } else if (ConnectionPointCount() == 0) {
    request_.menu = 848;
  } else {
    request_.menu = params_.placeMode ? 860 : 859;
  }
}

bool CVentOs::CommitPlacement(CursorPreview* preview) {
  // The record's y must be taken over before the base class commits.
  if (layer_.section == 1) y_ = params_.y;
  return CElement::CommitPlacement(preview);
}

// The axial fan joins no end itself; its flexible inserts do.  On a plan,
// picked at a free horizontal round end of its inserts' diameter, the fan
// stands an insert's length out from the end, on the end's axis and at its
// elevation, so that the insert placed at its port meets the end.
bool CVentOs::SnapToEnd(double x, double y, bool fit) {
  ElementParams& p = params_;
  // In a section, end-on or inside a duct the insert's offset does not apply, so the base class
  // does the snapping.
  if (layer_.section != 0 || p.binding != 0 || p.inDuct)
    return CElement::SnapToEnd(x, y, fit);
  if (ConnectionPointCount() == 0 || !CurrentCommand) return false;
  ParamTest end;
  double reach = 0;
  if (!CurrentCommand->SnapToConnection(&end, x, y) ||
      !InsertReaches(end, &reach)) {
    // Elevation and angle go back before the failed snap is reported, so a fan moved off an end
    // does not keep that end's values.
    LeaveEnd();
    UpdateSnapState(false);
    return false;
  }
  // Saved only on first reaching an end. Moving straight on to another end must not replace the
  // free values with snapped ones.
  if (!onEnd_) {
    freeZ_ = p.z;
    freeAngle_ = p.angle;
    onEnd_ = true;
  }
  UpdateSnapPoint(end);
  // Bound at port 2, the casing extends backwards from its origin, so the half turn keeps it
  // pointing away from the duct. An end at 30 degrees then gives a fan angle of 210.
  p.angle = end.angle + (p.bindPoint == 2 ? 180 : 0);
  double x0 = 0, y0 = 0;
  HostMovePointPolar(end.x, end.y, end.angle, reach, &x0, &y0);
  p.x = x0;
  p.y = y0;
  p.z = end.z;
  UpdateSnapState(true);
  return true;
}

// Does nothing when the fan is not on an end, so repeated calls do no harm. x and y are not
// restored.
void CVentOs::LeaveEnd() {
  if (!onEnd_) return;
  params_.z = freeZ_;
  params_.angle = freeAngle_;
  onEnd_ = false;
}

// Whether the fan's inlet insert can meet the end: a horizontal round end
// of the insert's diameter, not another fan's; `length` is the insert's.
bool CVentOs::InsertReaches(const ParamTest& end, double* length) {
  const ElementParams& p = params_;
  if (end.dirCode != 0 || end.B > 0.1 || std::fabs(end.A - p.end[0].A) > 0.1 ||
      IsFanType(end.ownerType))
    return false;
  *length = FanInletInsertLength(p);
  // A length of almost nothing means there is no insert to bridge the gap, so the end is refused.
  return *length > 0.1;
}

// ---------------------------------------------------------------------------
// Stored block
// ---------------------------------------------------------------------------
void CVentOs::UnpackClassData() {
  // The row supplies the sizes and texts; the duty point is kept beside the row in the block and
  // is taken separately.
  ApplyAxialFanRow(&params_, row_);
  TakeFanDuty(stored_, &params_);
}

// The block is read into a local and checked first, so a failed read leaves the fan's row and
// stored block as they were.
bool CVentOs::ReadUserData(HostRef object) {
  AxialFanUserData block;
  if (!ReadBlock(object, &block, sizeof block)) return false;
  const CDtaOsVent row = block.row;
  if (!FanBlockSound(block, {row.H, row.D, row.L, row.B, row.N_Vent, row.m}))
    return false;
  stored_ = block;
  if (layer_.section == 1) head_.angle = 0;
  row_ = row;
  // The qualified name runs this class's version even if a derived class overrides it.
  CVentOs::UnpackClassData();
  return true;
}

// The current row and duty point are gathered into stored_ first, so changes made since the last
// read reach the object.
void CVentOs::WriteUserData(HostRef object, uint8_t flag) {
  KeepFanDuty(row_, params_, &stored_);
  WriteBlock(object, &stored_, sizeof stored_, flag);
}

void CVentOs::KeepObjectData(HostRef object) { ReadUserData(object); }

// ---------------------------------------------------------------------------
// Inserts, dialog, heights, texts
// ---------------------------------------------------------------------------
void CVentOs::PlaceAccessories() {
  if (params_.mounting) return;
  ElementParams copy = params_;
  // Both inserts are attached at end 1 of the copy. For the second one, port 2's position is moved
  // into end 1, so the fan's own record stays untouched.
  copy.bindPoint = 1;
  {
    CInsertCir insert;
    // If the first insert cannot be attached, the second is not tried and the connections are not
    // refreshed.
    if (!insert.AttachTo(kRoundInsert, copy)) return;
  }
  // End 1 points at the axis angle plus 180; another half turn gives the outward direction of port
  // 2.
  if (copy.binding == 0) copy.end[0].angle += 180;
  copy.end[0].x = copy.end[1].x;
  copy.end[0].y = copy.end[1].y;
  {
    CInsertCir insert;
    insert.AttachTo(kRoundInsert, copy);
  }
  if (CurrentCommand) CurrentCommand->UpdateConnections();
}

// Height is y in a section and z on a plan, both measured at the axis. With L 486 and D 400, an
// axis 1286 above the floor puts the base at 1000.
double CVentOs::GetMountingHeight() {
  const double v = layer_.section != 0 ? params_.y : params_.z;
  return v - LinkedFloorElevation(layer_) - (row_.L - row_.D / 2);
}

bool CVentOs::LoadEquipmentParams(ElementParams* record) {
  params_ = *record;
  const ElementParams& p = params_;
  // Row fields are refilled from the record in the reverse of ApplyAxialFanRow. They hold only
  // part of a row until the table lookup succeeds.
  row_.D = static_cast<float>(p.end[0].A);
  row_.H = static_cast<float>(p.L);
  row_.L = static_cast<float>(p.R);
  row_.B = static_cast<float>(p.L3);
  CopyText(row_.MK_VENT, FieldText(p.mat.name).c_str());
  CopyText(row_.MK_Motor, FieldText(p.mat.text2).c_str());
  const std::string model = FieldText(row_.MK_VENT);
  const std::string motor = FieldText(row_.MK_Motor);
  CDtaOsVent row;
  // The table's texts need only occur inside the stored ones, and an empty table text matches
  // anything, so the fan number and sizes must agree too. A variant of 630 is compared as 6.3.
  if (!FindCatalogueRow(kAxialFan, &row, [&](const CDtaOsVent& r) {
        return model.find(FieldText(r.MK_VENT)) != std::string::npos &&
               motor.find(FieldText(r.MK_Motor)) != std::string::npos &&
               std::fabs(r.N_Vent - p.variant * 0.01) < 0.1 &&
               std::fabs(r.D - p.end[0].A) < 0.1 &&
               std::fabs(r.L - p.R) < 0.1 && std::fabs(r.B - p.L3) < 0.1;
      }))
    return false;
  row_ = row;
  return RunParamsDialog(10);
}

// The record passed in is ignored; the texts come from row_. Motor and isolator parts appear only
// when there is a power or a count, and either output pointer may be null.
void CVentOs::SpecificationText(ElementParams, std::string* name,
                                std::string* mark, bool oneLine, bool grouped) {
  const CDtaOsVent& r = row_;
  const std::string model = FieldText(r.MK_VENT);
  const double P = r.P;
  const int count = FanCount(r.kol_vizol);
  std::string s = DicString(1950);
  if (!oneLine) s += "\r\n" + model;
  if (P >= 0.001) {
    if (oneLine)
      s += "\r\n" + DicString(1828) + " ";
    else
      s += " " + DicString(2008) + "\r\n" + DicString(2009) + "\r\n";
    s += FanPowerText(P, grouped) + FanSpeedText(r.n);
    if (count > 0) s += "\r\n";
  }
  if (count > 0) {
    // With no motor text before it, the isolator part needs its own comma and line break after the
    // title.
    if (P < 0.001) s += ",\r\n";
    s += FanIsolatorText(r.tip_vizol, sizeof r.tip_vizol, count);
  }
  if (name) *name = s;
  if (mark) {
    *mark = model;
    if (P > 0.001) *mark += "\r\n" + FieldText(r.MK_Motor);
  }
}

// ---------------------------------------------------------------------------
// Preview and rebuilding
// ---------------------------------------------------------------------------
HostRef CVentOs::BuildPreview(ElementParams record) {
  params_ = record;
  ElementParams& p = params_;
  // The shift below centres the casing only when port 1 is at the origin.
  if (p.binding == 0) p.bindPoint = 1;
  // The sketch uses these fixed sizes whatever the record holds, so its scale stays the same from
  // fan to fan.
  p.end[0].A = p.end[1].A = 400;
  p.L = 250;
  p.R = 486;
  p.L3 = 400;
  const double s = CalcDiagonal(720, 720);
  HostRef group = HostOpenGroup(1);
  const bool shifted = p.binding == 0;
  if (shifted) {
    // The casing spans 0 to 250, or 0 to -250 in the reversed view, so half its length with the
    // opposite sign centres it.
    const double k = (p.side == 1 && p.rotation == 1) ? 1 : -1;
    HostBeginLocalFrame(k * p.L / 2, 0, 0, 1.0);
  }
  Draw(1);
  DrawEndNumbers(p.bindPoint, s * 1.2 * 0.5, 0, true);
  if (shifted) HostEndLocalFrame();
  // The frame is 720 both ways but reaches further down than up, leaving room for the support's
  // base at -286.
  const double extents[8] = {-360, 0, 360, 0, 0, -396, 0, 324};
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

bool CVentOs::RebuildObject(HostRef old, ElementParams* record, bool keep,
                            int number) {
  params_ = *record;
  // Reading the block overwrites the record's sizes, so the ends used below come from the caller's
  // record. A failed read leaves the current row in place.
  KeepObjectData(old);
  ElementParams& p = params_;
  // The view from the stored ends: ports apart in plan, or one behind the
  // other.
  const EndParams e1 = record->end[0], e2 = record->end[1];
  const double d12 = HostDistance(e1.x, e1.y, e2.x, e2.y);
  const double d24 = HostDistance(e2.x, e2.y, record->x4, record->y4);
  // A fan seen from above has its fourth point over end 2; in a side view
  // it stands off the axis in the drawing.
  int16_t binding = d12 >= 0.1 ? 0 : 1, rotation = 1, side = p.side;
  double angle = 0;
  if (binding == 1) {
    side = 1;
  } else if (d24 < 0.1) {
    rotation = 0;
    angle = HostLineAngle(e1.x, e1.y, e2.x, e2.y);
  }
  record->binding = p.binding = binding;
  p.rotation = rotation;
  p.side = side;
  p.angle = angle;
  bool matched = false;
  // The first try uses the view guessed from the ends. The second flips the side where the view
  // has one, and puts the y marker on the other side of the axis.
  for (int attempt = 0; attempt < 2 && !matched; ++attempt) {
    matched = PlacementMatches(record);
    if (matched || attempt == 1) break;
    // The second try: the other side of a view, or the half turn.
    if (binding == 1 || rotation == 1) p.side = p.side == 1 ? 0 : 1;
    end3Sign_ = -1;
  }
  // Without a match nothing has been committed, and the function leaves the old object alone.
  if (!matched) return false;
  x_ = p.x;
  y_ = p.y;
  HostRef object = Commit(p.x, p.y, p.angle);
  ElementParams back;
  ReadElementFromObject(&back, this, object, true, false);
  *record = params_;
  // When the object is not to be kept, the commit served only to fill the record, so the new
  // object and its preview group are removed again and the handles cleared.
  if (!keep) {
    if (object && HostObjectExists(object)) DeleteDrawingObject(object);
    if (phantomGroup_ && HostObjectExists(phantomGroup_))
      HostReleaseGroup(phantomGroup_);
    phantomObject_ = phantomGroup_ = 0;
  } else if (number >= 0) {
    HostSetObjectNumber(object, number);
  }
  return true;
}

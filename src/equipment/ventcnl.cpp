/*
 * Places, draws, joins and stores the rectangular and round duct fans, with a shared base that the
 * two fan classes complete by their own geometry and outlines. A catalogue row is copied into the
 * element's values, from which Draw lays the ends along the X axis, turns them in space, sets
 * their direction codes and picks the view by the binding. SnapToEnd and CommitPlacement work as a
 * pair during placement: the first remembers the elevation before joining, the second restores it
 * when the final point is free. The row and the duty travel with the drawing object in a data
 * block, which RebuildObject reads before it searches for a placement that reproduces the recorded
 * ends. The sketch functions use the same drawing path on a row scaled to a fixed size.
 */
#include "ventcnl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cdic.h"
#include "convert.h"
#include "elemtypes.h"
#include "factory.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "point3d.h"
#include "sectiondraw.h"
#include "servisv.h"
#include "textbuf.h"
#include "ventos.h"

namespace {

// The angle is not reduced to one turn, so 359.5 is near 360 but not near 0 and callers have to
// test both. A value that is not finite is near nothing.
bool NearAngle(double a, double b) {
  return std::isfinite(a) && std::fabs(a - b) <= 1.0;
}

}  // namespace

CDtaCnlVent::CDtaCnlVent() {
  // Clearing the bytes also zeroes the text fields and any padding, so the struct must stay plain
  // data, without virtual methods or owning members.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  kNazn = Set = Orient = -1.0f;
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------
void ApplyRectDuctFanRow(ElementParams* p, const CDtaComVent& row) {
  // The sides are taken from the row each time and not swapped in place, so repeated calls give
  // the same result. A 500 x 300 row with rotation 1 gives ends with A 300 and B 500.
  const bool turned = p->rotation == 1;
  for (int i = 0; i < 2; ++i) {
    p->end[i].A = turned ? row.B : row.A;
    p->end[i].B = turned ? row.A : row.B;
  }
  p->L = row.L;
  CopyText(p->mat.name, FieldText(row.MK_VENT).c_str());
  CopyText(p->mat.text2, FieldText(row.MK_Motor).c_str());
  p->mass = row.m;
  p->variant = FanVariantCode(row.N_Vent);
}

void ApplyRoundDuctFanRow(ElementParams* p, const CDtaCnlVent& row) {
  for (int i = 0; i < 2; ++i) {
    p->end[i].A = row.d;
    // B of zero is what marks a round section: AcceptsEnd, CommitPlacement and the menu choice all
    // tell the two kinds apart by it.
    p->end[i].B = 0;
  }
  // R and L3 of the element are reused here for the row's D and A; the round drawing methods read
  // them back under those meanings.
  p->R = row.D;
  p->L3 = row.A;
  p->L = row.L;
  // This sum is the distance from end 2 back to end 3 in CVentCnl2::CalcGeometry, that is, to the
  // point where the wide body stops.
  p->catThickness = row.L3 + row.L4;
  CopyText(p->mat.name, FieldText(row.MK_VENT).c_str());
  CopyText(p->mat.text2, FieldText(row.MK_Motor).c_str());
  p->mass = row.m;
  p->variant = FanVariantCode(row.N_Vent);
}

bool OpenRectDuctFanCatalogue(int type, int* source, int* relation) {
  return OpenCatalogue<CDtaComVent>(type, source, relation);
}

bool OpenRoundDuctFanCatalogue(int type, int* source, int* relation) {
  return OpenCatalogue<CDtaCnlVent>(type, source, relation);
}

void ConvertRoundDuctFanRow(CDtaComVent* out, const CDtaCnlVent& in) {
  *out = CDtaComVent();
  // The copy is sized by the target, so the text fields of both row types must keep equal lengths.
  std::memcpy(out->MK_VENT, in.MK_VENT, sizeof out->MK_VENT);
  out->kIsp = in.Set;
  out->kNazn = in.kNazn;
  out->Mat = in.Mat;
  out->N_Vent = in.N_Vent;
  out->N_lop = in.N_lop;
  out->t0 = in.t0;
  std::memcpy(out->MK_Motor, in.MK_Motor, sizeof out->MK_Motor);
  out->P = in.P;
  out->n = in.n;
  out->Min_Work = in.Min_Work;
  out->Max_Work = in.Max_Work;
  out->Min_Pres = in.Min_Pres;
  out->Max_Pres = in.Max_Pres;
  out->m = in.m;
  // The tail: d, D, A, price and the picture.
  out->L = in.d;
  // The sizes change meaning here: L holds d, A holds D and B holds the row's A, while the round
  // fan's own length is not carried. A converted row therefore must not go through
  // ApplyRectDuctFanRow.
  out->A = in.D;
  out->B = in.A;
  out->price = in.price;
  std::memcpy(out->JPG, in.JPG, sizeof out->JPG);
}

// Either output may be null. The one-line form leaves the model out of the name, but the mark
// carries it in both forms.
void BuildFanSpecText(std::string* name, std::string* mark, bool oneLine,
                      bool grouped, int title, int kind,
                      const std::string& model, const std::string& motor,
                      float P, float n) {
  std::string s = DicString(title);
  if (kind == 1 || kind == 0) {
    s += oneLine ? " " : "\r\n";
    s += DicString(kind == 1 ? 3052 : 3053);
  }
  if (!oneLine) s += "\r\n" + model;
  const double power = P;
  // This one test governs both the power and speed in the name and the motor line in the mark, so
  // the two texts agree on whether there is a motor.
  const bool withMotor = P > 0.001f;
  if (withMotor) {
    if (oneLine)
      s += "\r\n" + DicString(1828) + " ";
    else
      s += " " + DicString(2008) + "\r\n" + DicString(2009) + "\r\n";
    // Longer dictionary texts are cut at 159 characters by snprintf. Ungrouped, a power of 0.55
    // and a speed of 1380 give "N=0.55", the unit, then "n=1380" and its unit.
    char buffer[160];
    if (grouped)
      std::snprintf(buffer, sizeof buffer, "N=%s %s,  ",
                    FormatGroupedNumber(power).c_str(),
                    DicString(1829).c_str());
    else
      std::snprintf(buffer, sizeof buffer, "N=%.2f %s,  ", power,
                    DicString(1829).c_str());
    s += buffer;
    std::snprintf(buffer, sizeof buffer, "n=%.0f %s", static_cast<double>(n),
                  DicString(1830).c_str());
    s += buffer;
  }
  if (name) *name = s;
  if (mark) {
    *mark = model;
    if (withMotor) *mark += "\r\n" + motor;
  }
}

// ---------------------------------------------------------------------------
// CVentCnlX
// ---------------------------------------------------------------------------
CVentCnlX::CVentCnlX() {
  halfTurnOnDuct_ = 0;
  adoptDuctSection_ = 0;
}

// Draw asks this before any geometry is computed, so one unusable size stops the element from
// being drawn at all.
bool CVentCnlX::Drawable() const {
  const ElementParams& p = params_;
  return FanSizeUsable(p.end[0].A) && FanSizeUsable(p.end[0].B) &&
         FanSizeUsable(p.L) && FanSizeUsable(p.R) && FanSizeUsable(p.L3) &&
         FanSizeUsable(p.catThickness);
}

void CVentCnlX::ApplyOrientation() {
  const ElementParams& p = params_;
  // The turn about the fan's own axis has to come first, while that axis still lies on X; after
  // the tilt the same YZ rotation would swing the whole fan.
  if (p.rotation == 1) RotateEndsYZ(-90);
  if (p.binding != 0) {
    // Binding 1 stands the fan upright and binding 2 tilts it by 45 degrees; side 1 reverses the
    // sense, so that end 2 goes down instead of up.
    double a = p.binding == 1 ? 90 : 45;
    if (p.side == 1) a = -a;
    RotateEndsXZ(a);
  }
}

int CVentCnlX::Draw(int view) {
  ElementParams& p = params_;
  if (p.end[0].A > 0.1) OrderEnd1Sides(&p);
  adoptDuctSection_ = 0;
  if (!Drawable()) return 2;
  CalcGeometry();
  ApplyOrientation();
  if (p.binding == 0) {
    // Each end's angle points out of the fan: with the axis at 30 degrees, end 1 gets 210 and end
    // 2 gets 30.
    const double a = GetAngle12();
    p.end[0].angle = a + 180;
    p.end[1].angle = a;
  } else {
    p.end[0].angle = p.end[1].angle = 0;
  }
  SetEndDirections();
  // A negative view still leaves ends, angles and direction codes up to date, so it serves to
  // compute the geometry without drawing.
  if (view < 0) return 2;
  if (p.binding == 1) {
    DrawAxialView();
    HostDrawCircle(p.end[0].x, p.end[0].y, 0.01, 1);
    HostDrawCircle(p.end[1].x, p.end[1].y, 0.01, 1);
  } else if (p.binding == 2) {
    DrawObliqueView();
  } else {
    DrawSideView();
  }
  return 2;
}

// The heights compared here are final only after ApplyOrientation. The codes are the ones
// FitToNeighbor reads from a neighbour: 1 for an end facing up, -1 for one facing down, 0 for a
// horizontal one.
void CVentCnlX::SetEndDirections() {
  ElementParams& p = params_;
  if (p.binding == 0) {
    p.end[0].dirCode = p.end[1].dirCode = 0;
  } else if (p.binding == 1) {
    const bool firstHigher = p.end[0].z > p.end[1].z;
    p.end[0].dirCode = firstHigher ? 1 : -1;
    p.end[1].dirCode = firstHigher ? -1 : 1;
  } else {
    p.end[0].dirCode = -2;
    p.end[1].dirCode = 2;
  }
}

void CVentCnlX::DrawFlowTriangle(double x, double y, double length) {
  const ElementParams& p = params_;
  const double A = p.end[0].A, B = p.end[0].B;
  // The height of the triangle follows the smaller side, or the diameter when B is zero, and
  // shrinks when the room is short. For 500 x 300 and a length of 400 it is 210, so the base lies
  // 95 from the start, the tip at 305, and the base reaches 126 to either side.
  double s = (A >= B && B >= 0.1) ? 0.7 * B : 0.7 * A;
  if (s > length) s = 0.7 * length;
  if (!FanSizeUsable(s) || !FanSizeUsable(length) || s <= 0) return;
  const double t =
      HostLineAngle(p.end[0].x, p.end[0].y, p.end[1].x, p.end[1].y);
  double qx, qy, ax, ay, lx, ly, rx, ry;
  MovePointPolar(x, y, t, (length - s) / 2, &qx, &qy);
  MovePointPolar(qx, qy, t, s, &ax, &ay);
  MovePointPolar(qx, qy, t + 90, 0.6 * s, &lx, &ly);
  MovePointPolar(qx, qy, t - 90, 0.6 * s, &rx, &ry);
  DrawSegment(ax, ay, lx, ly, -1);
  DrawSegment(lx, ly, rx, ry, -1);
  DrawSegment(rx, ry, ax, ay, -1);
}

// ---------------------------------------------------------------------------
// Joining
// ---------------------------------------------------------------------------
bool CVentCnlX::AcceptsEnd(ParamTest end) {
  // A fan does not join another fan, and one held by point 3 joins nothing, as that point lies
  // along the body and not at an opening.
  if (IsFanType(end.ownerType)) return false;
  if (params_.bindPoint == 3) return false;
  // Sections must be of one kind: a rectangular fan wants a neighbour with a real B, a round one a
  // neighbour without it. The sizes themselves are not compared.
  if (params_.end[0].B > 0) return end.B >= 0.1;
  return end.B <= 0.1;
}

bool CVentCnlX::SnapToEnd(double x, double y, bool fit) {
  if (!CurrentCommand || CurrentCommand->ConnectionCount() == 0) return false;
  // A fan riding on a duct takes its place from the duct and skips the search for free ends below.
  if (params_.inDuct) return TakePlaceOnDuct(x, y);
  ParamTest end;
  if (!CurrentCommand->SnapToConnection(&end, x, y)) {
    UpdateSnapState(true);
    return false;
  }
  if (!CanJoinEnd(&end)) {
    UpdateSnapState(false);
    return false;
  }
  UpdateSnapPoint(end);
  ElementParams& p = params_;
  p.x = end.x;
  p.y = end.y;
  // Only the first join saves the height. Moving on from one end to another would otherwise save
  // the first neighbour's height, and CommitPlacement would restore the wrong one.
  if (!elevationSaved_) {
    savedElevation_ = p.z;
    elevationSaved_ = 1;
  }
  p.z = end.z;
  if (fit) {
    // A result of 0 refuses the end and 1 asks for a recheck, while other values simply accept.
    // The base method returns -1, so the first two matter for overriding classes.
    const int r = FitToNeighbor(end);
    if (r == 0) {
      UpdateSnapState(false);
      DeleteSnapMark();
      return false;
    }
    if (r == 1) recheckAfterFit_ = 1;
  }
  UpdateSnapState(true);
  return true;
}

int CVentCnlX::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  p.angle = end.angle;
  // The fan turns its wide side the way the neighbour's lies: an end of 500 x 300 gives rotation
  // 0, one of 300 x 500 gives 1. A square end tells nothing, so the present rotation stays.
  if (p.end[0].B > 0.1 && std::fabs(end.A - end.B) > 0.1)
    p.rotation = end.A > end.B ? 0 : 1;
  switch (end.dirCode) {
    case -1:
      p.binding = 1;
      // The fan must run on away from the neighbour. On an end facing down, a fan held by end 1
      // has its end 2 below (side 1), and one held by end 2 already reaches down with side 0. The
      // case for an end facing up mirrors this.
      p.side = p.bindPoint == 2 ? 0 : 1;
      break;
    case 0:
      p.binding = 0;
      // Held by end 2 the body lies on the negative side of the origin, so a half turn is needed
      // to lead it away from the neighbour.
      if (p.bindPoint == 2) p.angle = end.angle - 180;
      break;
    case 1:
      p.binding = 1;
      p.side = p.bindPoint == 1 ? 0 : 1;
      break;
    default:
      break;
  }
  // The binding or rotation may have changed above, and the menu depends on them.
  PrepareRequest();
  return -1;
}

int CVentCnlX::OnOrientationChanged(int command) {
  ElementParams& p = params_;
  // On a duct the direction is the half turn; the side the menu toggled
  // does not change the fan there.
  if (command == 8 && p.binding != 1 && p.inDuct) {
    p.side = p.side == 1 ? 0 : 1;
    halfTurnOnDuct_ = halfTurnOnDuct_ ? 0 : 1;
    // The angle is not reduced to one turn: 90 becomes 270 and, at the next command, 450.
    p.angle += 180;
  }
  return 1;
}

bool CVentCnlX::BreakDuctAt(double x, double y) {
  return InsertIntoDuct(x, y, 2, 0, params_.L, 0, 0);
}

void CVentCnlX::PrepareDuctFanMenu(bool ductsOfKind, bool canTurn) {
  ElementParams& p = params_;
  request_ = RequestInfo{};
  request_.title = name_;
  // Without ducts of the fitting kind the fan cannot ride on one, so the state is dropped before
  // the menu is chosen.
  if (!ductsOfKind) p.inDuct = 0;
  const bool connections = ConnectionPointCount() != 0;
  // Round fans pass canTurn as false and share the menus of square ones, since turning either
  // about its axis changes nothing. With no connection points, a horizontal 500 x 300 fan gets
  // 850, a 400 x 400 or round one 849, and any other binding 867.
  const bool square = !canTurn || std::fabs(p.end[0].A - p.end[0].B) <= 0.1;
  if (p.inDuct) {
    request_.menu = 852;
  } else if (!connections) {
    request_.menu = p.binding != 0 ? 867 : square ? 849 : 850;
  } else if (!p.placeMode) {
    request_.menu = p.binding != 0 ? 869 : square ? 865 : 890;
  } else {
    request_.menu = p.binding != 0 ? 870 : square ? 866 : 891;
  }
}

// ---------------------------------------------------------------------------
// Commit, rebuild, heights
// ---------------------------------------------------------------------------
bool CVentCnlX::CommitPlacement(CursorPreview* preview) {
  ElementParams& p = params_;
  ParamTest end;
  // Free means that no connection end is found at the final point, whatever was snapped to
  // earlier.
  const bool free =
      !(CurrentCommand && CurrentCommand->SnapToConnection(&end, x_, y_));
  if (free && elevationSaved_) p.z = savedElevation_;
  const bool section = layer_.section != 0;
  const bool rect = p.end[0].B > 0.1;
  bool shifted = false;
  if (rect && !p.inDuct && free) {
    if (section) {
      const double a = p.angle;
      if (NearAngle(a, 0) || NearAngle(a, 180) || NearAngle(a, 360)) {
        // In a section the vertical coordinate is y, so a fan lying horizontally has its axis
        // lifted by half its side A; at other angles the height is taken as it stands.
        y_ = p.y + p.end[0].A / 2;
        shifted = true;
      } else {
        y_ = p.y;
      }
    } else if (std::fabs(p.end[0].z - p.end[1].z) < 0.1) {
      // The given height is that of the lower side, while the geometry is built on the axis. With
      // B 300 and a height of 2700 the fan is placed at 2850.
      p.z += p.end[0].B / 2;
      shifted = true;
    }
  }
  if (!rect && !p.inDuct && section) y_ = p.y;
  const bool result = FinishPlacement(preview, true, true);
  // The shift lasts only for this call. It is taken off again below, or the next fan of the same
  // command would start half a side higher each time.
  if (shifted) {
    if (section)
      p.y -= p.end[0].A / 2;
    else
      p.z -= p.end[0].B / 2;
  }
  return result;
}

// A block that cannot be read or fails its check leaves the row as it was, and the rebuild goes
// on.
void CVentCnlX::KeepObjectData(HostRef object) { ReadUserData(object); }

bool CVentCnlX::RebuildObject(HostRef old, ElementParams* record, bool keep,
                              int number) {
  // The record goes in first, because reading the block then writes the sizes of its row over the
  // element's values.
  params_ = *record;
  KeepObjectData(old);
  ElementParams& p = params_;
  const EndParams e1 = record->end[0], e2 = record->end[1];
  // The axis is inclined when the ends differ both in plan and in height. Upright and horizontal
  // fans fail one of the two tests and go through FindOrientation.
  const bool inclined = HostDistance(e1.x, e1.y, e2.x, e2.y) > 0.1 &&
                        std::fabs(e1.z - e2.z) >= 0.1;
  bool match = false;
  if (inclined) {
    p.binding = 2;
    p.angle =
        HostLineAngle(e1.x, e1.y, e2.x, e2.y) + (p.bindPoint == 2 ? 180 : 0);
    p.side = e2.z > e1.z ? 0 : 1;
    if (p.end[0].B > 0.1) {
      const double z3 = record->end[2].z;
      // CalcGeometry sets end 3 above or below end 2, and a turn of 90 degrees brings it level
      // with it. Equal heights therefore mean rotation 1.
      p.rotation = std::fabs(z3 - e2.z) >= 0.1 ? 0 : 1;
    }
    match = PlacementMatches(record);
    if (!match) {
      mirror_ = 1;
      match = PlacementMatches(record);
    }
  } else {
    lastBinding_ = 2;
    match = FindOrientation(*record);
    if (!match) {
      // The first search may have left its trial values behind, so the record and the row's sizes
      // are set afresh before the mirrored attempt.
      params_ = *record;
      UnpackClassData();
      mirror_ = 1;
      match = FindOrientation(*record);
    }
  }
  // Nothing is created without a match, and the caller learns of it from the false result.
  if (match) CreateAndReadBack(record, keep, number);
  return match;
}

double CVentCnlX::GetMountingHeight() {
  // In a section the height is y, in a plan z. A fan at 5700 on a floor at 3000 is mounted at
  // 2700.
  const double v = layer_.section != 0 ? params_.y : params_.z;
  return v - LinkedFloorElevation(layer_);
}

void CVentCnlX::InitSectionAngle() {
  if (sectionAngleSet_) return;
  // The flag is set even when the angle is left alone, so a later call cannot undo an angle chosen
  // meanwhile.
  sectionAngleSet_ = 1;
  if (!HostEditedMacro() && layer_.section == 1) params_.angle = 0;
}

// ---------------------------------------------------------------------------
// Sketch
// ---------------------------------------------------------------------------
HostRef CVentCnlX::DrawSketch(double w, double h) {
  ElementParams& p = params_;
  const double size = 0.6 * CalcDiagonal(w, h);
  const int bp = p.bindPoint;
  const bool damper = type_ == kRoundFireDamper;
  // The view is laid out from end 1, and bp keeps the real binding point for the marks. This
  // value, and below the binding, rotation and sides, are not put back, so the element must be one
  // whose values may be spoilt.
  p.bindPoint = 1;
  HostRef group = HostOpenGroup(1);
  // The end marks after the end 1 mark: end 2 and end 3 when they lie
  // apart, else the binding point's end.
  auto markOthers = [&](double angle, int position3) {
    if (type_ == kRoundDuctFan) {
      // Ends 2 and 3 closer than 1 would have their numbers printed over each other, so a single
      // mark then stands for both.
      if (GetDistance23() > 1.0) {
        DrawEndNumberRotated(2, 1, size, angle, true);
        DrawEndNumberRotated(3, position3, size, angle, true);
      } else {
        DrawEndNumberRotated(bp, 1, size, angle, true);
      }
    } else if (damper) {
      if (GetDistance23() < 1.0) {
        DrawEndNumberRotated(bp > 1 ? bp : 2, 1, size, angle, true);
      } else {
        DrawEndNumberRotated(2, 1, size, angle, true);
        DrawEndNumberRotated(3, 1, size, angle, true);
      }
    } else {
      DrawEndNumberRotated(2, 1, size, angle, true);
    }
  };
  if (p.binding == 0) {
    HostBeginLocalFrame(-p.L / 2, 0, 0, 1.0);
    Draw(1);
    DrawEndNumberRotated(1, 1, size, 0, true);
    if (damper) DrawEndNumberRotated(1, 1, size, 0, true);
    markOthers(0, 2);
    HostEndLocalFrame();
  } else {
    const double A = p.end[0].A;
    HostBeginLocalFrame(0, damper ? -0.6 * A : -A, 0, 1.0);
    Draw(1);
    DrawEndNumberRotated(bp, 1, size, 0, true);
    HostEndLocalFrame();
    const double a = p.side == 0 ? 90 : -90;
    // With side 1 the view is drawn downwards from its origin, so the origin moves up by the
    // length. Both sides then fill the same strip above the axial view.
    const double offset = p.side == 0 ? 0 : p.L;
    double k = 0.1;
    // The gap between the two views is a tenth of A, but equals the length when the fan is no
    // longer than it is wide: A 600 gives 60 for a length of 900 and 400 for a length of 400.
    if (A + 0.1 > p.L && A > 0.1) k = p.L / A;
    if (damper) k *= 0.6;
    HostBeginLocalFrame(0, k * A + offset, a, 1.0);
    // Binding 0 makes Draw take the side view; the upright position comes from the local frame's
    // angle alone.
    p.binding = 0;
    if (p.end[0].B > 0.1) {
      p.rotation = p.rotation == 1 ? 0 : 1;
      PACKED_SWAP(p.end[0].A, p.end[0].B);
    }
    Draw(1);
    DrawEndNumberRotated(1, 1, size, a, true);
    markOthers(a, p.side == 0 ? 3 : 2);
    HostEndLocalFrame();
  }
  double extents[8] = {-w / 2, 0, w / 2, 0, 0, -h / 2, 0, h / 2};
  if (damper) {
    // The damper's field keeps its height h but reaches further down than up.
    extents[5] = -0.6 * h;
    extents[7] = 0.4 * h;
  }
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

HostRef DrawRectDuctFanSketch(CVentCnl* fan, ElementParams record,
                              CDtaComVent row) {
  if (!fan || !FanSizeUsable(row.A) || !FanSizeUsable(row.B) ||
      !FanSizeUsable(row.L) || row.A <= 0.1 || row.L <= 0.1)
    return 0;
  // The factor must be taken before A is overwritten. A row of 500 x 300 with length 400 gives
  // 1.2, hence 600 x 360 and 480; unturned, the length is then raised to 600 so that the sketch
  // does not get too flat.
  const float k = 600.0f / row.A;
  row.A = 600;
  row.B = row.B * k;
  row.L = row.L * k;
  fan->Params() = record;
  fan->Row() = row;
  ElementParams& p = fan->Params();
  ApplyRectDuctFanRow(&p, row);
  if (p.L < p.end[0].A) p.L = p.end[0].A;
  const double A = row.A, L = p.L;
  return fan->DrawSketch(1.2 * A, 1.4 * (A + L));
}

HostRef DrawRoundDuctFanSketch(CVentCnl2* fan, ElementParams record,
                               CDtaCnlVent row) {
  if (!fan || !CatalogueRowFinite(row) || row.D <= 0.1 || row.d <= 0.1 ||
      !FanSizeUsable(row.D) || !FanSizeUsable(row.A) || !FanSizeUsable(row.L) ||
      !FanSizeUsable(row.d))
    return 0;
  const float k = 600.0f / row.D;
  row.D = 600;
  row.A = row.A * k;
  row.d = row.d * k;
  row.L = row.L * k;
  if (row.L < row.d) row.L = row.d;
  // The end pieces are not scaled but set to a tenth of the length, so together they take at most
  // about four tenths and the body stays visible. Pieces of 0.1 or less count as absent and stay
  // so.
  const float tenth = 0.1f * row.L;
  if (row.L1 > 0.1f) row.L1 = tenth;
  if (row.L2 > 0.1f) row.L2 = tenth;
  if (row.L3 > 0.1f) row.L3 = tenth;
  if (row.L4 > 0.1f) row.L4 = tenth;
  fan->Params() = record;
  fan->Row() = row;
  ElementParams& p = fan->Params();
  ApplyRoundDuctFanRow(&p, row);
  if (p.L < p.end[0].A) p.L = p.end[0].A;
  const double m = std::max(row.D, row.A), L = p.L;
  return fan->DrawSketch(1.2 * m, 1.4 * (L + m));
}

// ---------------------------------------------------------------------------
// CVentCnl
// ---------------------------------------------------------------------------
CVentCnl::CVentCnl() {
  type_ = kRectDuctFan;
  SetTypeName();
}

void CVentCnl::CalcGeometry() {
  ElementParams& p = params_;
  // All ends are laid on the X axis with the binding point at the origin; Draw turns them
  // afterwards.
  const double h = p.rotation == 0 ? p.end[0].B : p.end[0].A;
  for (int i = 0; i < 3; ++i) p.end[i].y = p.end[i].z = 0;
  if (p.bindPoint == 2) {
    p.end[1].x = 0;
    p.end[0].x = -p.L;
  } else {
    p.end[0].x = 0;
    p.end[1].x = p.L;
  }
  p.end[2].x = p.end[1].x;
  p.end[2].y = p.end[1].y;
  // End 3 lies off the axis to record how the fan is turned, and the mirrored variant lets
  // RebuildObject match records that have it on the other side.
  p.end[2].z = mirror_ ? -h / 2 : h / 2;
  p.x4 = p.end[1].x;
  p.y4 = p.end[1].y + h / 2;
  p.z4 = 0;
}

void CVentCnl::DrawSideView() {
  const ElementParams& p = params_;
  const EndParams e1 = p.end[0], e2 = p.end[1];
  DrawAxisBand(e1.x, e1.y, e2.x, e2.y, e1.A, true, true, true, true, 1);
  DrawFlowTriangle(e1.x, e1.y, p.L);
}

void CVentCnl::DrawAxialView() {
  const EndParams e1 = params_.end[0];
  DrawRect(e1.x - e1.B / 2, e1.y, e1.B, e1.A, 1);
}

void CVentCnl::DrawObliqueView() {
  const EndParams e1 = params_.end[0], e2 = params_.end[1];
  DrawObliqueDuct(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, e1.A, e1.B, false);
}

void CVentCnl::PrepareRequest() {
  const bool ducts = CurrentCommand && CurrentCommand->HasRectDucts();
  PrepareDuctFanMenu(ducts, true);
}

void CVentCnl::UnpackClassData() {
  ApplyRectDuctFanRow(&params_, row_);
  TakeFanDuty(stored_, &params_);
}

bool CVentCnl::ReadUserData(HostRef object) {
  RectDuctFanUserData block;
  if (!ReadBlock(object, &block, sizeof block)) return false;
  const CDtaComVent row = block.row;
  // The block is checked while still in a local copy, so a bad one leaves both the stored block
  // and the row untouched.
  if (!FanBlockSound(block, {row.L, row.A, row.B, row.N_Vent, row.m}))
    return false;
  stored_ = block;
  row_ = row;
  // The qualified call keeps to this class's own unpacking even when a derived class overrides the
  // method.
  CVentCnl::UnpackClassData();
  return true;
}

void CVentCnl::WriteUserData(HostRef object, uint8_t flag) {
  // The sides may have been reordered by drawing, so the row is applied again before the duty is
  // kept and the block written.
  ApplyRectDuctFanRow(&params_, row_);
  KeepFanDuty(row_, params_, &stored_);
  WriteBlock(object, &stored_, sizeof stored_, flag);
}

void CVentCnl::SpecificationText(ElementParams, std::string* name,
                                 std::string* mark, bool oneLine,
                                 bool grouped) {
  BuildFanSpecText(name, mark, oneLine, grouped, 2552, 1,
                   FieldText(row_.MK_VENT), FieldText(row_.MK_Motor), row_.P,
                   row_.n);
}

// ---------------------------------------------------------------------------
// CVentCnl2
// ---------------------------------------------------------------------------
CVentCnl2::CVentCnl2() {
  type_ = kRoundDuctFan;
  SetTypeName();
}

void CVentCnl2::CalcGeometry() {
  ElementParams& p = params_;
  // End 3 stays s short of end 2 for each binding point. With L 400 and s 60, ends 1, 2 and 3 lie
  // at 0, 400, 340 for point 1, at -400, 0, -60 for point 2 and at -340, 60, 0 for point 3.
  const double L = p.L, s = p.catThickness;
  for (int i = 0; i < 3; ++i) p.end[i].y = p.end[i].z = 0;
  if (p.bindPoint == 2) {
    p.end[1].x = 0;
    p.end[0].x = -L;
    p.end[2].x = -s;
  } else if (p.bindPoint == 3) {
    p.end[2].x = 0;
    p.end[1].x = s;
    p.end[0].x = -(L - s);
  } else {
    p.end[0].x = 0;
    p.end[1].x = L;
    p.end[2].x = L - s;
  }
  // The small offset keeps end 3 off the line of the other two, even when s is zero and it shares
  // the place of end 2.
  p.end[2].y = 0.05;
  p.x4 = p.end[2].x;
  p.y4 = p.end[2].y;
  p.z4 = p.end[0].A / 2;
}

void CVentCnl2::DrawSideView() {
  const ElementParams& p = params_;
  const CDtaCnlVent& r = row_;
  const EndParams e1 = p.end[0], e2 = p.end[1];
  const double t = HostLineAngle(e1.x, e1.y, e2.x, e2.y);
  const double L = p.L, d = e1.A, D = p.R, A = p.L3;
  const double L1 = r.L1, L2 = r.L2, L3 = r.L3, L4 = r.L4;
  if (!FanSizeUsable(L1) || !FanSizeUsable(L2) || !FanSizeUsable(L3) ||
      !FanSizeUsable(L4))
    return;
  // Maps a distance along the axis and one across it to the drawing, so the outline below can be
  // given as if the fan lay on X.
  auto P = [&](double along, double across, double* x, double* y) {
    double ax, ay;
    MovePointPolar(e1.x, e1.y, t, along, &ax, &ay);
    MovePointPolar(ax, ay, t + 90, across, x, y);
  };
  auto segment = [&](double t1, double r1, double t2, double r2) {
    for (double sign : {1.0, -1.0}) {
      double x1, y1, x2, y2;
      P(t1, sign * r1, &x1, &y1);
      P(t2, sign * r2, &x2, &y2);
      DrawSegment(x1, y1, x2, y2, -1);
    }
  };
  // Half of the profile from end 1 to end 2: spigot, widening over L2, body, narrowing over L3 and
  // spigot. Each piece is drawn on both sides of the axis.
  const double outline[][2] = {{0, 0},
                               {0, d / 2},
                               {L1, d / 2},
                               {L1 + L2, D / 2},
                               {L - L3 - L4, D / 2},
                               {L - L4, d / 2},
                               {L, d / 2},
                               {L, 0}};
  for (size_t i = 0; i + 1 < std::size(outline); ++i)
    segment(outline[i][0], outline[i][1], outline[i + 1][0], outline[i + 1][1]);
  // Station lines across the body, each where its piece is long enough.
  const double stations[][2] = {
      {L1, d / 2}, {L1 + L2, D / 2}, {L - L3 - L4, D / 2}, {L - L4, d / 2}};
  double last = 0;
  for (const auto& s : stations) {
    if (s[0] - last >= 1.0) segment(s[0], 0, s[0], s[1]);
    // The position moves on even when a line was left out, so each piece is measured from its own
    // start.
    last = s[0];
  }
  if (A > D) segment(L - L3 - L4, D / 2, L - L3 - L4, A / 2);
  HostDrawLine(e1.x, e1.y, e2.x, e2.y, 3);
  double fx, fy;
  P(L1 + L2, 0, &fx, &fy);
  // With no body left between the end pieces the length is not positive, and DrawFlowTriangle
  // draws nothing.
  DrawFlowTriangle(fx, fy, 0.9 * (L - L1 - L2 - L3 - L4));
}

void CVentCnl2::DrawAxialView() {
  const ElementParams& p = params_;
  const double d = p.end[0].A, D = p.R, A = p.L3;
  HostDrawCircle(0, 0, d / 2, 1);
  // A circle that would fall on the one before it is left out.
  if (std::fabs(D - d) > 0.1) HostDrawCircle(0, 0, D / 2, 1);
  if (A > D) HostDrawCircle(0, 0, A / 2, 1);
}

void CVentCnl2::DrawObliqueView() {
  const ElementParams& p = params_;
  const CDtaCnlVent& r = row_;
  const EndParams e1 = p.end[0], e2 = p.end[1];
  const double L1 = r.L1, L2 = r.L2, L3 = r.L3, L4 = r.L4;
  const double c = p.L - L1 - L2 - L3 - L4;
  const double d = e1.A, D = p.R;
  CPointXYZ q[4];
  // Stations where the pieces meet, measured from end 1. With L 500, L1 and L4 40, and L2 and L3
  // 60, the body c is 300 and the stations lie at 40, 100, 400 and 460.
  const double at[4] = {L1, L1 + L2, L1 + L2 + c, L1 + L2 + c + L3};
  for (int i = 0; i < 4; ++i)
    PointAlongSegmentRec(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, &q[i], at[i]);
  CPointXYZ a{e1.x, e1.y, e1.z}, b{e2.x, e2.y, e2.z};
  if (L1 > 0.1) DrawObliqueTransitionPts(&a, &q[0], d, 0, d, 0, false);
  if (c > 0.1) DrawObliqueTransitionPts(&q[1], &q[2], D, 0, D, 0, false);
  if (L4 > 0.1) DrawObliqueTransitionPts(&q[3], &b, d, 0, d, 0, false);
}

bool CVentCnl2::BreakDuctAt(double x, double y) {
  // Off a duct there is nothing to cut, which counts as success.
  if (!params_.inDuct) return true;
  return InsertIntoDuct(x, y, 2, 3, params_.L, GetDistance23(), 0);
}

void CVentCnl2::PrepareRequest() {
  const bool ducts = CurrentCommand && CurrentCommand->HasRoundDucts();
  PrepareDuctFanMenu(ducts, false);
}

void CVentCnl2::UnpackClassData() {
  ApplyRoundDuctFanRow(&params_, row_);
  TakeFanDuty(stored_, &params_);
}

bool CVentCnl2::ReadUserData(HostRef object) {
  RoundDuctFanUserData block;
  if (!ReadBlock(object, &block, sizeof block)) return false;
  const CDtaCnlVent row = block.row;
  // The lengths of the end pieces are checked too, since the outline is computed from them as well
  // as from the overall sizes.
  if (!FanBlockSound(block, {row.L, row.L1, row.L2, row.L3, row.L4, row.d,
                             row.D, row.A, row.N_Vent, row.m}))
    return false;
  stored_ = block;
  row_ = row;
  // Derived classes such as the fire dampers override the unpacking with their own; the qualified
  // call applies the fan's row regardless.
  CVentCnl2::UnpackClassData();
  return true;
}

void CVentCnl2::WriteUserData(HostRef object, uint8_t flag) {
  // The duty has to reach the stored block before it is written, or the object would keep the
  // previous one.
  KeepFanDuty(row_, params_, &stored_);
  WriteBlock(object, &stored_, sizeof stored_, flag);
}

void CVentCnl2::SpecificationText(ElementParams, std::string* name,
                                  std::string* mark, bool oneLine,
                                  bool grouped) {
  BuildFanSpecText(name, mark, oneLine, grouped, 2552, 0,
                   FieldText(row_.MK_VENT), FieldText(row_.MK_Motor), row_.P,
                   row_.n);
}

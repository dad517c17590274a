// The rectangular tap: execution code, data block, placement on a duct,
// orientation from a record, area and mass, catalogue scan for a neck.
#include "cutrect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cattr.h"
#include "cdic.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"

namespace {

// Mounts a tap on the straight duct under a pick and keeps its record, data block and end points
// in step. On a cursor move SnapToDuct calls LocateOnDuct, which finds the duct and matches the
// tap to it, and PlaceOnDuct, which turns the pick's distance from the duct's axis into binding,
// rotation, side and mount point. ComputeEndAngles and BuildEnds then derive the ends from that
// state. The duct fields and mount point of the last pick are shared with the fit checks, so those
// describe that pick. FindOrientation goes the other way, from known end points back to a mount.
constexpr double kSin45 = 0.70710678118654752;

// Smallest difference of two directions, degrees.
double AngleGap(double a, double b) {
  // Whole turns are dropped first, then the shorter way round is taken: 350 and 10 differ by 340,
  // which gives 20.
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

// ---------------------------------------------------------------------------
// Table and execution code
// ---------------------------------------------------------------------------
int CutRowExecution(const CSHCut& row) {
  // The copy is one zeroed byte longer than the column, so atoi stops even when the text fills it.
  // A blank column reads as 0.
  char text[sizeof row.Isp + 1] = {};
  std::memcpy(text, row.Isp, sizeof row.Isp);
  return std::atoi(text);
}

void PackExecutionCode(ElementParams* r, int16_t a, int16_t b, int16_t c) {
  // One decimal digit per part: 1, 0, 1 packs to 101. Parts b and c have to be 0 or 1 to come back
  // unchanged from UnpackExecutionCode.
  r->variant = static_cast<int16_t>(a + 10 * b + 100 * c);
}

void UnpackExecutionCode(int16_t code, int16_t* a, int16_t* b, int16_t* c) {
  *b = 0;
  *c = 0;
  // At most one hundred and one ten are taken off, and what remains is a: 110 gives a = 0, b = 1,
  // c = 1.
  if (code >= 100) {
    *c = 1;
    code = static_cast<int16_t>(code - 100);
  }
  if (code >= 10) {
    *b = 1;
    code = static_cast<int16_t>(code - 10);
  }
  *a = code;
}

void CCutRect::UnpackExecution() {
  UnpackExecutionCode(params_.variant, &partA_, &partB_, &partC_);
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
CCutRect::CCutRect() {
  // The block holds zeros until ReadUserData or WriteUserData fills it.
  std::memset(static_cast<void*>(&block_), 0, sizeof block_);
  type_ = kRectTap;
  lastRotation_ = 1;
  SetTypeName();
}

CCutRect::~CCutRect() { sizes_.clear(); }

// ---------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------
int CCutRect::OnCursorMove(double x, double y, double, RequestInfo* info,
                           CursorPreview* preview) {
  // The angle handed in is ignored: LocateOnDuct has set params_.angle square to the duct, and the
  // phantom has to follow that.
  return CElement::OnCursorMove(x, y, params_.angle, info, preview);
}

HostRef CCutRect::GetPhantom(int view, double x, double y, double angle,
                             bool place, bool save) {
  HostRef object = CCursor::GetPhantom(view, x, y, angle, place, save);
  // Saving ties the tap to its duct by giving both the same identifier. A duct without one (below
  // 1) gets a new one first, so further taps on that duct share it.
  if (save && ductObject_ && HostObjectExists(ductObject_)) {
    CAttr attr;
    double id = attr.ReadId(ductObject_);
    if (id < 1) {
      id = CAttr::NewId();
      attr.WriteId(ductObject_, id);
    }
    // The returned group holds the tap's macro object: the identifier goes
    // on that object, where the element's attributes live.
    HostRef tap = phantomObject_ && HostObjectExists(phantomObject_)
                      ? phantomObject_
                      : object;
    if (tap) attr.WriteId(tap, id);
  }
  return object;
}

// ---------------------------------------------------------------------------
// Data block
// ---------------------------------------------------------------------------
void CCutRect::UnpackClassData() {
  ElementParams& p = params_;
  p.L = block_.L;
  p.R = block_.R;
  p.end[2].A = block_.A3;
  p.end[2].B = block_.B3;
  p.end[1].A = block_.A2;
  p.end[1].B = block_.B2;
  p.mat.thickness = block_.thickness;
  p.mat.density = block_.density;
  // The parts come from the stored code and are packed again, so that the record's variant and the
  // parts agree.
  UnpackExecutionCode(block_.code, &partA_, &partB_, &partC_);
  PackExecutionCode(&p, partA_, partB_, partC_);
  // The stored side becomes the user's choice, from which PlaceOnDuct starts at each pick.
  savedSide_ = head_.side;
}

bool CCutRect::ReadUserData(HostRef object) {
  // The data goes to a local copy first; a failed read or unsound values leave block_ as it was.
  Block stored;
  if (!ReadBlock(object, &stored, sizeof stored)) return false;
  if (!StoredValuesSound({stored.A2, stored.B2, stored.A3, stored.B3, stored.R,
                          stored.L, stored.thickness, stored.density}))
    return false;
  block_ = stored;
  return true;
}

void CCutRect::WriteUserData(HostRef object, uint8_t flag) {
  const ElementParams& p = params_;
  block_.A2 = static_cast<float>(p.end[1].A);
  block_.B2 = static_cast<float>(p.end[1].B);
  block_.A3 = static_cast<float>(p.end[2].A);
  block_.B3 = static_cast<float>(p.end[2].B);
  block_.L = static_cast<float>(p.L);
  block_.R = static_cast<float>(p.R);
  // The code below is built from the parts, so they have to be known by now; a part still at -1
  // would give a meaningless number.
  if (PartsUnset()) UnpackExecution();
  block_.code = static_cast<int16_t>(partA_ + 10 * partB_ + 100 * partC_);
  block_.thickness = p.mat.thickness;
  block_.density = p.mat.density;
  WriteBlock(object, &block_, sizeof block_, flag);
}

// ---------------------------------------------------------------------------
// Insertion on a duct
// ---------------------------------------------------------------------------
bool CCutRect::CanInsertIntoDuct() {
  // The insertion point moves to the mount point before the checks, so it changes even when the
  // answer is false.
  x_ = mountX_;
  y_ = mountY_;
  if (PartsUnset()) UnpackExecution();
  // The tap stands on the duct whole: its neck and radius side along it.
  if (DuctTooShort()) return false;
  // A round duct needs no width check here: LocateOnDuct has already matched the tap to the duct's
  // diameter.
  if (partC_ == 0) return true;
  OrderEnd2Sides(&params_);
  const EndParams& e2 = params_.end[1];
  // On top, the neck's A must fit the duct's width; on the other mounts its height, or the
  // diameter of a round neck, must fit the duct's height. The slack is 1: on a 400 wide duct a
  // neck of 401 still passes, 402 does not.
  if (params_.binding == 1) return !(e2.A > ductA_ + 1.0);
  double n = e2.B < 1.0 ? e2.A : e2.B;
  return !(n > ductB_ + 1.0);
}

double CCutRect::LengthAlongDuct() {
  // End 3, where the radius side meets the duct, lies the neck's half and
  // the radius from end 1; the neck's other half lies the other way.
  ComputeEndAngles();
  const EndParams &e1 = params_.end[0], &e3 = params_.end[2];
  const double dx = e3.x - e1.x, dy = e3.y - e1.y, dz = e3.z - e1.z;
  // The distance to end 3 is half the neck plus R, so twice that less R is the neck plus one
  // radius: 400 and R = 100 give 2 * 300 - 100 = 500. All three coordinates count, since the mount
  // may have turned end 3 out of the plan.
  return 2 * std::sqrt(dx * dx + dy * dy + dz * dz) - params_.R;
}

bool CCutRect::DuctTooShort() {
  return HostDistance(ductX1_, ductY1_, ductX2_, ductY2_) + 0.1 <
         LengthAlongDuct();
}

bool CCutRect::HasRowForDuct(int ductType) const {
  if (ductType != kRectDuct && ductType != kRoundDuct) return false;
  const bool round = ductType == kRoundDuct;
  // A tap free to change duct kind needs a parameter set for this kind; otherwise its current kind
  // has to be the duct's.
  if (anyDuct_ ? !(round ? roundValid_ : rectValid_)
               : partC_ != (round ? 0 : 1))
    return false;
  if (!round || std::fabs(ductA_ - params_.end[2].A) <= 0.1) return true;
  // A round duct of another diameter is acceptable when sizes_ lists it, since LocateOnDuct can
  // then switch the tap to that row.
  return std::any_of(sizes_.begin(), sizes_.end(), [&](const Cs3dL& s) {
    return std::fabs(s.D - ductA_) <= 0.1;
  });
}

std::string CCutRect::MisfitText(double x, double y) {
  // The search also refreshes the duct fields that the checks below read. No duct at the point
  // gives an empty text.
  const HostRef d = FindDuctAt(x, y, true);
  if (!d) return "";
  const int t = OwnMacroObjectType(d);
  const EndParams& e2 = params_.end[1];
  // The neck is written with its larger side first, whatever order the current mount has put A and
  // B in.
  std::string text = DicString(ids::kTapNeckText) +
                     SectionText(std::max(e2.A, e2.B), std::min(e2.A, e2.B)) +
                     " " + DicString(ids::kTapDoesNotFitText) +
                     SectionText(ductA_, t == kRoundDuct ? 0 : ductB_);
  if (!HasRowForDuct(t)) return text + ", " + DicString(ids::kNoTapRowText);
  // The length is tested before CanInsertIntoDuct, which fails on a short duct as well but would
  // give the text without the length.
  if (DuctTooShort()) {
    char length[32];
    std::snprintf(length, sizeof length, " %.0f",
                  HostDistance(ductX1_, ductY1_, ductX2_, ductY2_));
    return text + ", " + DicString(ids::kDuctLengthText) + length;
  }
  return CanInsertIntoDuct() ? "" : text;
}

void CCutRect::ReportMisfit(const std::string& owner, double x, double y) {
  // An empty text means there is nothing to report, and no message appears. Otherwise the owner's
  // name goes in front when there is one.
  const std::string why = MisfitText(x, y);
  if (!why.empty())
    HostErrorMessage(((owner.empty() ? owner : owner + ": ") + why).c_str());
}

void CCutRect::ReportNoPlaceOnDuct(double x, double y) {
  ReportMisfit(name_, x, y);
}

bool CCutRect::BreakDuctAt(double, double) {
  // The duct stays whole; this just brings the insertion point to the mount. From committing_ 2 on
  // the point is settled and must not move.
  if (committing_ < 2) {
    x_ = mountX_;
    y_ = mountY_;
  }
  return true;
}

int CCutRect::FindCatalogueRecord(int) { return 1; }

int CCutRect::OnOrientationChanged(int command) {
  if (command == 8) {
    // The chosen side is flipped here, not params_.side; PlaceOnDuct copies it into the record at
    // the next pick. A side not taken yet (-1) becomes 0.
    savedSide_ = savedSide_ == 0 ? 1 : 0;
  } else if (command == 19) {
    if (PartsUnset()) UnpackExecution();
    // The flip between 0 and 1 needs unpacked parts. partA_ decides which way along the duct
    // BuildEnds puts the radius side, and the variant is packed again to match.
    partA_ = static_cast<int16_t>(1 - partA_);
    PackExecutionCode(&params_, partA_, partB_, partC_);
  }
  return 1;
}

void CCutRect::SetEndDirections() {
  ElementParams& p = params_;
  p.end[0].dirCode = -2;
  switch (p.binding) {
    case 0:
      p.end[1].dirCode = (p.rotation == 0 || p.rotation == 1) ? 0 : -2;
      break;
    case 1:
      // Side 0 makes a tap on top lead up and side 1 makes it lead down, the same rule
      // FindOrientation uses on the levels of ends 1 and 2.
      p.end[1].dirCode = p.side == 0 ? 1 : -1;
      break;
    default:
      p.end[1].dirCode = 0;
      break;
  }
}

bool CCutRect::AddInsulationToSizes(int sign) {
  if (!CElement::AddInsulationToSizes(sign)) return false;
  // R grows by one insulation thickness: 100 with 50 becomes 150. Each +1 needs a matching -1;
  // when the base class changes nothing, R stays as well and false tells the caller to skip the
  // undo.
  params_.R += sign * insulThickness_;
  return true;
}

bool CCutRect::AcceptsEnd(ParamTest) { return false; }

bool CCutRect::SnapToDuct(double x, double y) {
  // Once the tap is being committed, its place is final and later cursor positions must not move
  // it.
  if (committing_ >= 2) return true;
  if (PartsUnset()) UnpackExecution();
  ElementParams& p = params_;
  if (LocateOnDuct(x, y)) {
    request_.cursor = 4001;
    // The fourth point lies on the duct's axis: a level tap on the side of
    // a rectangular duct ends up flush with the duct's top (see FlushDrop).
    ComputeEndAngles();
    // This replaces the plain duct level set by LocateOnDuct. A duct 300 high at level 3000 with a
    // neck 200 high has z4 = 50, so z is 2950 and both tops lie at 3050.
    p.z = p.end[0].z - p.z4 + ductZ_;
    return true;
  }
  request_.cursor = 4000;
  // Off a duct the tap returns to a level side mount; which rotation is level depends on partB_.
  p.binding = 0;
  p.rotation = partB_ == 1 ? 1 : 0;
  return false;
}

bool CCutRect::LocateOnDuct(double x, double y) {
  ElementParams& p = params_;
  p.bindPoint = 1;
  // End 1 has no height on a round duct, and on a rectangular one a missing height is taken from
  // end 2's A. It runs again after a change of duct kind, because that can replace the whole
  // record.
  auto endOneRule = [&]() {
    if (partC_ == 0)
      p.end[0].B = 0;
    else if (p.end[0].B < 0.1)
      p.end[0].B = p.end[1].A;
  };
  endOneRule();
  FindDuctAt(x, y, anyDuct_ != 0);
  if (anyDuct_ && ductObject_ && HostObjectExists(ductObject_)) {
    int t = OwnMacroObjectType(ductObject_);
    // A tap that may sit on either kind switches to the kind it is over: type 1 is a rectangular
    // duct, 6 a round one.
    if (t == 1 && partC_ == 0) {
      partC_ = 1;
      RestoreRectDuctParams();
    } else if (t == 6 && partC_ == 1) {
      partC_ = 0;
      RestoreRoundDuctParams();
    }
    endOneRule();
  }
  double dir = HostLineAngle(ductX1_, ductY1_, ductX2_, ductY2_);
  // On a section layer just ducts along the x or y axis, within 0.1 degree, can take a tap. The
  // duct is dropped for others, so later steps don't use it.
  if (layer_.section != 0) {
    double folded = dir;
    NormalizeAngle(&folded);
    bool alongAxis = false;
    for (double axis : {0.0, 90.0, 180.0, 270.0, 360.0})
      if (std::fabs(folded - axis) <= 0.1) alongAxis = true;
    if (!alongAxis) {
      ductObject_ = 0;
      return false;
    }
  }
  // Over a round duct of another diameter the tap takes that diameter's row: moving from D = 250
  // to a 315 duct picks up the length listed for 315. R is kept.
  if (partC_ == 0 && ductA_ > 0.1 && std::fabs(ductA_ - p.end[2].A) > 0.1) {
    if (sizes_.empty()) return false;
    const Cs3dL* hit = nullptr;
    for (const Cs3dL& s : sizes_)
      if (std::fabs(s.D - ductA_) <= 0.1) {
        hit = &s;
        break;
      }
    if (!hit) {
      // No row for this diameter: the mount goes back to the level default and the duct is
      // dropped.
      p.binding = 0;
      p.side = 0;
      p.rotation = partB_ == 1 ? 1 : 0;
      ductObject_ = 0;
      return false;
    }
    p.L = hit->L;
    p.end[2].A = ductA_;
  }
  p.end[0].B = p.end[1].B;
  if (!ductObject_ || !HostObjectExists(ductObject_)) return false;
  int t = OwnMacroObjectType(ductObject_);
  // The duct's kind must be the tap's by now; a tap tied to one kind stops here over the other.
  if (t != (partC_ == 0 ? 6 : 1)) return false;
  double fx = 0, fy = 0;
  if (!PicksDuct(x, y, ductX1_, ductY1_, ductX2_, ductY2_, ductA_, &fx, &fy))
    return false;
  // BuildEnds lays the outlet along local x and the duct along local y, so the tap's angle is the
  // duct's direction plus 90.
  double angle = dir + 90;  // a packed field is not passed by address
  NormalizeAngle(&angle);
  p.angle = angle;
  p.z = ductZ_;
  return PlaceOnDuct(x, y);
}

bool CCutRect::PlaceOnDuct(double x, double y) {
  if (committing_ >= 2) return true;
  ElementParams& p = params_;
  // Each pick mounts the tap afresh from the side the user chose: the side,
  // turn and mount an earlier pick found do not reach this one.
  // (A side not taken yet is the side the tap is drawn on: 0.)
  if (savedSide_ == -1) savedSide_ = p.side == 1 ? 1 : 0;
  p.side = savedSide_;
  double fx = 0, fy = 0;
  HostPerpendicularFoot(x, y, ductX1_, ductY1_, ductX2_, ductY2_, &fx, &fy);
  const double a = HostLineAngle(fx, fy, x, y);
  const double d = HostDistance(fx, fy, x, y);
  const bool round = partC_ == 0;
  const double A = ductA_;
  // The pick's distance from the axis chooses the mount. With a round duct of 400 it is the side
  // from 120, 45 degrees from 40 to 120, and the top below 40. A rectangular duct of 400 has one
  // limit, 80, and no tilted mount.
  const double t1 = (round ? 0.3 : 0.2) * A;
  const double t2 = (round ? 0.1 : 0.2) * A;
  // Every pick on the duct (its outline and the band outside it, see
  // PicksDuct) gives the tap a mount: on the side from t1 out (the side's
  // edge and the band included), 45 degrees up between on a round duct,
  // on top near the axis (a pick right on it included).
  const bool onSide = d >= t1, tilted = !onSide && round && d >= t2;
  p.binding = onSide || tilted ? 0 : 1;
  if (onSide)
    p.rotation = partB_ == 1 ? 1 : 0;
  else
    p.rotation = partB_ == 1 ? 0 : 1;
  // The tap faces the side picked: turned round when, so mounted, it
  // would leave the duct the other way.
  if (p.binding == 0 && AngleGap(a, OutletAngle(x, y)) > 1.0) {
    if (onSide)
      p.side = p.side == 1 ? 0 : 1;
    else
      p.rotation = partB_ == 1 ? 2 : 3;
  }
  if (onSide) {
    // The mount lies on the duct's wall in plan: A / 2 from the axis on the side, and that times
    // sin 45 when tilted, 200 and about 141.4 for a duct of 400.
    MovePointPolar(fx, fy, a, A / 2, &mountX_, &mountY_);
  } else if (tilted) {
    MovePointPolar(fx, fy, a, A / 2 * kSin45, &mountX_, &mountY_);
  } else {
    mountX_ = fx;
    mountY_ = fy;
    double dir = HostLineAngle(ductX1_, ductY1_, ductX2_, ductY2_);
    double folded = dir;
    NormalizeAngle(&folded);
    bool horizontal = std::fabs(folded) <= 0.1 ||
                      std::fabs(folded - 180) <= 0.1 ||
                      std::fabs(folded - 360) <= 0.1;
    // In a section a rectangular neck on a horizontal duct is moved down until its lower edge
    // meets the duct's: 400 and a neck of 200 move it by 100.
    if (!round && layer_.section != 0 && horizontal && p.end[1].B > 0.1)
      mountY_ -= ductA_ / 2 - p.end[1].A / 2;
  }
  ComputeEndAngles();
  if (!round) {
    // In the rotations that are not level the duct's width and height change places in end 3. The
    // ends depend on these sizes; CanInsertIntoDuct has them computed again on its way through
    // LengthAlongDuct.
    bool swap = (partB_ == 1 && (p.rotation == 0 || p.rotation == 2)) ||
                (partB_ == 0 && (p.rotation == 1 || p.rotation == 3));
    p.end[2].A = swap ? ductB_ : ductA_;
    p.end[2].B = swap ? ductA_ : ductB_;
  }
  return CanInsertIntoDuct();
}

// The plan direction in which the tap, as now mounted at (x, y), leaves
// the duct: from its end 1 to its end 2.
double CCutRect::OutletAngle(double x, double y) {
  ComputeEndAngles();
  const ElementParams& p = params_;
  double x1 = p.end[0].x, y1 = p.end[0].y, x2 = p.end[1].x, y2 = p.end[1].y;
  // The ends are turned into drawing coordinates on local copies, leaving the record in its local
  // frame. The frame must be closed before returning.
  HostBeginLocalFrame(x, y, p.angle, 1.0);
  HostPointFromLocal(&x1, &y1);
  HostPointFromLocal(&x2, &y2);
  HostEndLocalFrame();
  return HostLineAngle(x1, y1, x2, y2);
}

void CCutRect::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  params_.placeMode = 0;
  params_.inDuct = 1;
  // The round tap inherits this method, so the type picks the menu.
  request_.menu = type_ == kRectTap ? 872 : 873;
}

int CCutRect::RegenerateFromObject(HostRef) { return 0; }

// ---------------------------------------------------------------------------
// End geometry
// ---------------------------------------------------------------------------
void CCutRect::ComputeEndAngles() {
  // The parts, then the order of end 2's sides, have to be settled first: which side of the neck
  // lies along the duct depends on both.
  if (PartsUnset()) UnpackExecution();
  ElementParams& p = params_;
  OrderEnd2Sides(&p);
  const double A2 = p.end[1].A, B2 = p.end[1].B, R = p.R;
  double h, tilt = 0;
  int16_t rot = p.rotation;
  bool side1 = p.side == 1;
  if (partB_ == 1) {
    // h is the distance from the neck's centre to end 3: half the side along the duct plus R, 300
    // for a side of 400 and R = 100. A round neck has no B, so A is used.
    h = (rot == 1 || B2 < 1.0) ? A2 / 2 + R : B2 / 2 + R;
    if (p.binding == 0) {
      // Side 1 mirrors the outlet, so the same lean needs 135 instead of 45 degrees. The other
      // tilted rotation swaps the two.
      if (rot == 0) tilt = side1 ? 135 : 45;
      if (rot == 2) tilt = side1 ? 45 : 135;
    }
  } else {
    h = (rot == 0 || B2 < 1.0) ? A2 / 2 + R : B2 / 2 + R;
    if (p.binding == 0) {
      if (rot == 1) tilt = side1 ? 135 : 45;
      if (rot == 3) tilt = side1 ? 45 : 135;
    }
  }
  if (p.binding == 1) tilt = 90;
  BuildEnds(h, tilt);
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  branchAngle_ = HostLineAngle(e1.x, e1.y, e2.x, e2.y);
  footAngle_ = HostLineAngle(e1.x, e1.y, e3.x, e3.y);
  // Ends 1 and 2 of a tap standing upright coincide in plan and give no direction, so both ends
  // take the duct's direction instead.
  if (GetDistance12() > 0.1) {
    p.end[0].angle = branchAngle_ + 180;
    p.end[1].angle = branchAngle_;
  } else {
    p.end[0].angle = p.end[1].angle = footAngle_;
  }
}

void CCutRect::BuildEnds(double h, double tilt) {
  ElementParams& p = params_;
  OrderEnd1Sides(&p);
  OrderEnd2Sides(&p);
  // partA_ mirrors the radius side along the duct, side mirrors the outlet across it.
  double sa = partA_ == 1 ? -1 : 1;
  double ss = p.side == 1 ? -1 : 1;
  auto at = [](EndParams& e, double x, double y, double z) {
    e.x = x;
    e.y = y;
    e.z = z;
  };
  at(p.end[0], 0, 0, 0);
  at(p.end[1], ss * p.L, 0, 0);
  at(p.end[2], 0, sa * h, 0);
  // The fourth point is on the duct's axis, half the duct's width behind the wall: -150 for a
  // width of 300 on side 0.
  p.x4 = -ss * p.end[2].A / 2;
  p.y4 = 0;
  p.z4 = 0;
  // The tilt comes before the quarter turn of bindings 2 and 3, which stand the duct's direction
  // upright. The flush drop comes last, so that no rotation turns it away from z.
  if (tilt != 0) RotateEndsXZ(tilt);
  if (p.binding == 2) RotateEndsYZ(-90);
  if (p.binding == 3) RotateEndsYZ(90);
  p.z4 += FlushDrop(p);
}

double CCutRect::FlushDrop(const ElementParams& r) const {
  // A level tap on the side of a rectangular duct on a plan sits with its
  // top flush with the duct's top: its axis is lower than the duct's by
  // half the difference of the heights (end 3 holds the duct's section).
  if (partC_ != 1 || r.binding != 0 || layer_.section != 0) return 0;
  const double B2 = r.end[1].B, B3 = r.end[2].B;
  // A round neck, or a duct no higher than the neck, has no drop.
  if (B2 <= 0.1 || B3 <= B2) return 0;
  return B3 / 2 - B2 / 2;
}

// ---------------------------------------------------------------------------
// Orientation from a record
// ---------------------------------------------------------------------------
bool CCutRect::FindOrientation(ElementParams T) {
  // The search writes each trial mount into params_ and lets PlacementMatches compare it with T.
  // The record keeps the last trial even when none matches.
  ElementParams& p = params_;
  if (PartsUnset()) UnpackExecutionCode(p.variant, &partA_, &partB_, &partC_);
  const EndParams &t1 = T.end[0], &t2 = T.end[1], &t3 = T.end[2];
  int16_t defaultRotation = partB_ == 1 ? 1 : 0;
  auto step = [&]() {
    p.angle += 180;
    if (p.angle >= 360) p.angle -= 360;
  };
  auto reorder = [&]() {
    OrderEnd1Sides(&p);
    OrderEnd2Sides(&p);
  };
  bool ok = false;
  // The level of the tap's own axis: its fourth point less the drop of a
  // tap flush with the duct's top.
  const double z4 = T.z4 - FlushDrop(T);
  // Ends 1 and 3 in one place on the plan mean that the duct is vertical, and end 2 at the axis
  // level means a level outlet: bindings 2 and 3.
  if (HostDistance(t1.x, t1.y, t3.x, t3.y) < 1 && std::fabs(t2.z - z4) < 0.1) {
    int16_t remembered = p.binding;
    p.binding = 2;
    p.angle = HostLineAngle(t1.x, t1.y, t2.x, t2.y);
    auto trySides = [&]() {
      // Two sides at two angles half a turn apart are tried. After a failed round the angle is
      // back where it began, so binding 3 starts from the same one.
      for (int turn = 0; turn < 2; ++turn) {
        for (int16_t s = 0; s <= 1; ++s) {
          p.side = s;
          if ((ok = PlacementMatches(&T))) return;
        }
        step();
      }
    };
    trySides();
    if (!ok && p.binding == 2) {
      p.binding = 3;
      trySides();
    }
    if (remembered == 0 && p.rotation == defaultRotation) {
      p.rotation = static_cast<int16_t>(p.rotation == 0 ? 1 : 0);
      reorder();
    }
  } else if (HostDistance(t1.x, t1.y, t2.x, t2.y) >= 1) {
    p.binding = 0;
    p.angle = HostLineAngle(t1.x, t1.y, t2.x, t2.y);
    // Any end off the axis level by 0.1 or more means a tilted tap. Its side follows from whether
    // the outlet goes down, and the rotations are searched; a level tap has a known rotation and
    // its sides are searched.
    bool tilted = std::fabs(t1.z - z4) >= 0.1 || std::fabs(t2.z - z4) >= 0.1 ||
                  std::fabs(t3.z - z4) >= 0.1;
    if (tilted) {
      p.side = t2.z <= t1.z ? 1 : 0;
      for (int turn = 0; turn < 2 && !ok; ++turn) {
        for (int16_t r = 0; r <= 3 && !ok; ++r) {
          p.rotation = r;
          ok = PlacementMatches(&T);
        }
        if (!ok) step();
      }
    } else {
      p.rotation = defaultRotation;
      reorder();
      for (int turn = 0; turn < 2 && !ok; ++turn) {
        for (int16_t s = 0; s <= 1 && !ok; ++s) {
          p.side = s;
          ok = PlacementMatches(&T);
        }
        if (!ok) step();
      }
    }
  } else {
    p.side = t2.z <= t1.z ? 1 : 0;
    p.binding = 1;
    // End 3 lies square to the tap's angle, on one side or the other by partA_, so the angle is
    // this one or half a turn from it; hence the second attempt.
    p.angle = HostLineAngle(t1.x, t1.y, t3.x, t3.y) + 90;
    p.rotation = partB_ == 1 ? 0 : 1;
    ok = PlacementMatches(&T);
    if (!ok) {
      step();
      ok = PlacementMatches(&T);
    }
  }
  return ok;
}

// ---------------------------------------------------------------------------
// Area, mass, neck fit
// ---------------------------------------------------------------------------
void CCutRect::CalcAreaMass(ElementParams* r) {
  if (partB_ == -1) UnpackExecutionCode(r->variant, &partA_, &partB_, &partC_);
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    // The neck's perimeter times its length, in square metres from millimetres: 400 by 200 with L
    // = 100 gives 0.12.
    r->area = static_cast<float>(2 * (r->end[0].A + r->end[0].B) * r->L * 1e-6);
    r->mass = r->area * r->mat.thickness * r->mat.density;
  }
  r->ratio = 0.1f;
}

int CCutRect::CheckNeckFit(ParamTest end) {
  const ElementParams& p = params_;
  if (PartsUnset()) UnpackExecution();
  if (partC_ == 1) {
    if (p.binding == 0)
      return std::fabs(end.B + 0.5 - p.end[1].B) > 0.1 ? 1 : 0;
    if (p.binding == 1)
      return std::fabs(end.A + 0.5 - p.end[1].A) > 0.1 ? 1 : 0;
    return 0;
  }
  bool straight = p.rotation == 0 || p.rotation == 2;
  // Rotations 1 and 3 swap the neck's sides, so they are put back into the table's S and H order
  // before the row is searched.
  double s = straight ? p.end[1].A : p.end[1].B;
  double h = straight ? p.end[1].B : p.end[1].A;
  CSHCut row;
  return FindCatalogueRow(static_cast<int>(type_), &row,
                          [&](const CSHCut& r) {
                            return std::fabs(r.S - s) < 0.5 &&
                                   std::fabs(r.H - h) < 0.5 &&
                                   std::fabs(r.D - end.A) < 0.5;
                          })
             ? 1
             : 0;
}

// ---------------------------------------------------------------------------
// Grille services
// ---------------------------------------------------------------------------
void CCutRect::SetExecution(int16_t a, int16_t b, int16_t c) {
  SetParts(a, b, c);
  // From now on a pick may switch the tap between round and rectangular ducts, using the sets
  // FindTapsForNeck has filled.
  anyDuct_ = 1;
  flag1_ = 1;
  flag2_ = 0;
}

int16_t CCutRect::FindTapsForNeck(double a, double b, int16_t isp, bool list) {
  // The execution is kept even when the table is absent and 0 is returned.
  partB_ = isp;
  if (!CatalogueFileExists(static_cast<int>(type_))) return 0;
  sizes_.clear();
  rectValid_ = roundValid_ = 0;
  int16_t found = 0;
  for (const CSHCut& row : ReadCatalogue<CSHCut>(static_cast<int>(type_))) {
    // Just the neck, length and radius come from the row; the other fields of the set keep their
    // values.
    auto fill = [&row](ElementParams& set) {
      set.end[0].A = set.end[1].A = row.S;
      set.end[0].B = set.end[1].B = row.H;
      set.L = row.L;
      set.R = row.R;
    };
    int e = CutRowExecution(row);
    // Execution 2 serves both kinds: a search for 1 takes rows with 1 or 2 and passes over 0.
    if (e != isp && e != 2) continue;
    if (std::fabs(row.S - a) >= 0.5 || std::fabs(row.H - b) >= 0.5) continue;
    if (row.D < 0.1) {
      // The first fitting row wins for each duct kind. The result is a sum, 2 for rectangular and
      // 1 for round, so 3 means both were found.
      if (!rectValid_) {
        fill(rectSet_);
        rectValid_ = 1;
        found = static_cast<int16_t>(found | 2);
      }
    } else if (row.D > 0.1) {
      if (!roundValid_) {
        fill(roundSet_);
        roundValid_ = 1;
        found = static_cast<int16_t>(found | 1);
      }
      // The list needs the diameters of all fitting round rows, so the early stop below applies
      // without it.
      if (list) sizes_.push_back({row.D, row.L});
    }
    if (!list && rectValid_ && roundValid_) break;
  }
  return found;
}

bool CCutRect::TakeMountedRow() {
  if (PartsUnset()) UnpackExecution();
  ElementParams& p = params_;
  // The mount may have swapped A and B, while the row is searched with the larger side as S: 200
  // by 400 looks for S = 400, H = 200.
  const double a = std::max(p.end[1].A, p.end[1].B);
  const double b = std::min(p.end[1].A, p.end[1].B);
  const double d = p.end[2].A;
  const int16_t isp = partB_;
  const bool rect = partC_ == 1;
  CSHCut row;
  if (!FindCatalogueRow(static_cast<int>(type_), &row, [&](const CSHCut& r) {
        const int e = CutRowExecution(r);
        return r.L >= 0.1 && (e == isp || e == 2) && std::fabs(r.S - a) < 0.5 &&
               std::fabs(r.H - b) < 0.5 &&
               (rect ? r.D < 0.1 : std::fabs(r.D - d) < 0.5);
      }))
    return false;
  // Just the material data is taken over; the sizes stay as mounted. Without a row the record is
  // left alone and false is returned.
  SetCatalogueData(&p, row.Mk, row.t, row.m, row.p);
  return true;
}

void CCutRect::RestoreRectDuctParams() {
  // The whole record is replaced, so the user's side is put back afterwards. Without a valid set
  // the record stays and just the side is renewed.
  if (rectValid_) params_ = rectSet_;
  params_.side = savedSide_;
}

void CCutRect::RestoreRoundDuctParams() {
  if (roundValid_) params_ = roundSet_;
  params_.side = savedSide_;
}

// ---------------------------------------------------------------------------
// Parameter dialog
// ---------------------------------------------------------------------------
bool CCutRect::OpenParamsDialog() {
  // The result is true when no side had been taken yet (-1), so it has to be read before
  // savedSide_ is set.
  const bool fresh = savedSide_ == -1;
  savedSide_ = params_.side;
  if (PartsUnset()) UnpackExecution();
  params_.side = savedSide_;
  return fresh;
}

void CCutRect::CloseParamsDialog(bool ok) {
  // Changed parts reach the record's variant just on acceptance; the duct flags and the remembered
  // side are set either way.
  if (ok) PackExecutionCode(&params_, partA_, partB_, partC_);
  params_.inDuct = 1;
  params_.bindPoint = 1;
  savedSide_ = params_.side;
}

/*
 * Brings round and rectangular silencer rows into one common record, moves that record into and
 * out of the element's parameters, and calculates, draws, stores and places the silencer.
 * SetSilencerParams spreads a record over the parameters and GetSilencerRecord gathers it again,
 * so the two must stay mirror images. Draw first runs CalcEnds, which sets the end points and
 * variant_ that the view routines read. A second side B of about zero at end 1 marks a round
 * section, and much of the branching rests on that.
 */
#include "soundstop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawjournal.h"
#include "drawprim.h"
#include "elemtypes.h"
#include "lifetime.h"
#include "mainvent.h"
#include "point3d.h"
#include "sectiondraw.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

// Sides that differ by less than 0.1 count as equal, which absorbs float rounding.
bool Square(double a, double b) { return std::fabs(a - b) < 0.1; }

CPointXYZ PointOf(const EndParams& e) { return {e.x, e.y, e.z}; }

template <size_t N>
int TextNumber(const char (&text)[N]) {
  return CatalogueMarkNumber(text, N);
}

// The record's texts from a row: bounded, always terminated.
template <class Row>
void TakeRowTexts(const Row& row, CSHSoundStopCom* r) {
  CopyText(r->MK, FieldText(row.MK).c_str());
  CopyText(r->JPG, FieldText(row.JPG).c_str());
}

}  // namespace

CSHSoundStopCom::CSHSoundStopCom() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  IspNaz = -1;
  IspKon = -1;
}

// The memset runs after the record's own constructor, so IspNaz and IspKon end at 0 here and not
// at -1.
SilencerUserData::SilencerUserData() {
  // A new block is all zero, its record too.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

CSHSoundStopCom SilencerRecordOf(const CSHSoundStopRect& row) {
  CSHSoundStopCom r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  TakeRowTexts(row, &r);
  r.IspNaz = TextNumber(row.IspNaz);
  r.IspKon = TextNumber(row.IspKon);
  // Rectangular silencers have no variant digits; 0 also keeps them out of IsOffsetVariant.
  r.Isp = 0;
  r.IdMt = TextNumber(row.IdMt);
  r.M = row.M;
  r.Qmin = row.Qmin;
  r.Qmax = row.Qmax;
  r.dL = row.dL;
  r.dL2 = row.dL2;
  r.s = row.s;
  r.h = row.h;
  r.s3 = row.s3;
  r.h3 = row.h3;
  r.dAr = row.dAr;
  r.p = row.p;
  return r;
}

// The round row sets no h or h3, so they stay 0 from the memset. That zero later becomes side B
// and marks the section as round.
CSHSoundStopCom SilencerRecordOf(const CSHSoundStopCir& row) {
  CSHSoundStopCom r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  TakeRowTexts(row, &r);
  r.IspNaz = TextNumber(row.IspNaz);
  r.IspKon = TextNumber(row.IspKon);
  r.Isp = TextNumber(row.Isp);
  r.IdMt = TextNumber(row.IdMt);
  r.M = row.M;
  r.Qmin = row.Qmin;
  r.Qmax = row.Qmax;
  r.dL = row.dL;
  r.dL2 = row.dL2;
  r.s = row.s;
  r.s3 = row.s3;
  r.dAr = row.dAr;
  r.p = row.p;
  // A casing no wider than the connection leaves no room for an offset: with s and s3 both 200 the
  // variant becomes 0, whatever the row says.
  if (row.s3 - row.s < 0.1) r.Isp = 0;
  return r;
}

bool ReadSilencerCatalogue(int type, std::vector<CSHSoundStopCom>* rows) {
  // Cleared before reading, so a failed read leaves an empty list and no old rows.
  rows->clear();
  if (type == kRoundSilencer) {
    std::vector<CSHSoundStopCir> read;
    if (!ReadCatalogue<CSHSoundStopCir>(type, &read)) return false;
    for (const CSHSoundStopCir& r : read) rows->push_back(SilencerRecordOf(r));
    return true;
  }
  std::vector<CSHSoundStopRect> read;
  if (!ReadCatalogue<CSHSoundStopRect>(type, &read)) return false;
  for (const CSHSoundStopRect& r : read) rows->push_back(SilencerRecordOf(r));
  return true;
}

// Splits thousands, hundreds and the last two digits: 2121 gives purpose 2, design 1, variant 21.
// A negative code gives 0, 0 and itself as the variant. Each output pointer may be null.
int SplitCodeDigits(int16_t code, int* purpose, int* design, int* variant) {
  const int c = code;
  const int p = c >= 1000 ? c / 1000 : 0;
  const int rest = c - p * 1000;
  const int d = rest >= 100 ? rest / 100 : 0;
  const int v = rest - d * 100;
  if (purpose) *purpose = p;
  if (design) *design = d;
  if (variant) *variant = v;
  return v;
}

void ComposeSilencerCode(ElementParams* r, int16_t purpose, int16_t design,
                         int16_t variant) {
  // The reverse of SplitCodeDigits only while design is 0 to 9 and variant 0 to 99; a design of 10
  // would carry into the purpose. The sum must also fit int16_t.
  r->variant = static_cast<int16_t>(purpose * 1000 + design * 100 + variant);
}

// In these two variants the active part lies off the duct axis, which PointsOf turns into a shift.
bool IsOffsetVariant(int variant) { return variant == 1 || variant == 21; }

void SetSilencerParams(ElementParams* r, const CSHSoundStopCom* s, double flow,
                       int speed) {
  const CSHSoundStopCom rec = *s;
  CopyText(r->mat.name, FieldText(rec.MK).c_str());
  CopyText(r->mat.text2, FieldText(rec.JPG).c_str());
  r->mat.code = rec.IdMt;
  ComposeSilencerCode(r, static_cast<int16_t>(rec.IspNaz),
                      static_cast<int16_t>(rec.IspKon),
                      static_cast<int16_t>(rec.Isp));
  r->mass = rec.M;
  // The catalogue thickness and mass fields carry the flow limits for a silencer, and
  // mat.thickness below carries the speed. GetSilencerRecord reads them back from the same places.
  r->catThickness = rec.Qmin;
  r->catMass = rec.Qmax;
  r->L = rec.dL;
  r->R = rec.dL2;
  // The rotation must already be in the parameters. A 400 by 200 section with rotation on is
  // stored as A 200, B 400. A round one is never swapped, as that would move its diameter into B
  // and make it look rectangular.
  const bool swap = r->rotation != 0 && rec.h > 0.1;
  r->end[0].A = r->end[1].A = swap ? rec.h : rec.s;
  r->end[0].B = r->end[1].B = swap ? rec.s : rec.h;
  r->end[2].A = swap ? rec.h3 : rec.s3;
  r->end[2].B = swap ? rec.s3 : rec.h3;
  r->area = rec.dAr;
  r->p = rec.p;
  // A flow or speed of -1 means that the value already in the parameters stays.
  if (flow != -1) r->L3 = flow;
  if (speed != -1) r->mat.thickness = static_cast<float>(speed);
}

void GetSilencerRecord(CSHSoundStopCom* s, double* flow, int* speed,
                       const ElementParams* r) {
  CSHSoundStopCom rec = *s;
  CopyText(rec.MK, FieldText(r->mat.name).c_str());
  CopyText(rec.JPG, FieldText(r->mat.text2).c_str());
  rec.IdMt = r->mat.code;
  int purpose = 0, design = 0, variant = 0;
  SplitCodeDigits(r->variant, &purpose, &design, &variant);
  rec.IspNaz = purpose;
  rec.IspKon = design;
  rec.Isp = variant;
  rec.M = r->mass;
  rec.Qmin = r->catThickness;
  rec.Qmax = r->catMass;
  rec.dL = static_cast<float>(r->L);
  rec.dL2 = static_cast<float>(r->R);
  // Undoes the swap of SetSilencerParams: A 200, B 400 with rotation on gives s 400 and h 200
  // again. The test is on B because a round section has 0 there.
  const bool swap = r->rotation != 0 && r->end[0].B >= 0.1;
  rec.s = static_cast<float>(swap ? r->end[0].B : r->end[0].A);
  rec.h = static_cast<float>(swap ? r->end[0].A : r->end[0].B);
  rec.s3 = static_cast<float>(swap ? r->end[2].B : r->end[2].A);
  rec.h3 = static_cast<float>(swap ? r->end[2].A : r->end[2].B);
  rec.dAr = r->area;
  rec.p = r->p;
  *s = rec;
  const double f = r->L3;
  const double v = r->mat.thickness;
  // The flow is cut to a whole number and a non-finite one becomes 0; the speed is range-checked
  // because casting an oversized double to int is undefined.
  if (flow) *flow = std::isfinite(f) ? std::trunc(f) : 0;
  if (speed)
    *speed = std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(v) : 0;
}

// Besides answering what the user may change, this corrects the record: binding, side and rotation
// are reset where the choice is not offered. The steps must keep their order, because direction
// and rotation depend on the binding settled in the first. The three output pointers may be null.
void GetSilencerOptions(ElementParams* r, bool* canRotate,
                        bool* canChangeDirection, bool* canChangeAxis) {
  bool rotate = false, direction = false, axis = false;
  const bool round = r->end[0].B < 0.1;
  int variant = 0;
  SplitCodeDigits(r->variant, nullptr, nullptr, &variant);
  const bool offset = round && IsOffsetVariant(variant);
  // 1. The axis.
  if (r->inDuct)
    r->binding = 0;
  else
    axis = r->binding <= 1;
  // 2. The direction.
  if (r->binding == 1) {
    direction = true;
  } else if (r->binding == 0) {
    if (offset) {
      direction = true;
    } else if (!round || variant == 0 || variant == 20) {
      // A silencer that looks the same from both sides has no direction to choose, so an earlier
      // choice is dropped.
      r->side = 0;
    }
  }
  // 3. The rotation.
  const bool oblong = std::fabs(r->end[0].B - r->end[0].A) > 0.1;
  // With binding 0 a round silencer can turn only if it is offset, a rectangular one only if its
  // sides differ: 400 by 200 can, 300 by 300 cannot.
  if (r->binding == 0)
    rotate = round ? offset : oblong;
  else if (r->binding == 1)
    rotate = !round && oblong;
  if (!rotate) r->rotation = 0;
  if (canRotate) *canRotate = rotate;
  if (canChangeDirection) *canChangeDirection = direction;
  if (canChangeAxis) *canChangeAxis = axis;
}

// ---------------------------------------------------------------------------
// CSoundStop
// ---------------------------------------------------------------------------
CSoundStop::CSoundStop() {
  type_ = kRectSilencer;
  // -1 means that the variant has not yet been split from the code; End3Matches tests for it.
  variant_ = -1;
  lastBinding_ = 2;
  // A silencer keeps the section it was chosen for: a duct of another
  // section is asked about, as for the other elements cut into a duct.
  adoptDuctSection_ = 0;
  SetTypeName();
}

CSoundStop2::CSoundStop2() {
  type_ = kRoundSilencer;
  // The base constructor has already set the name for the rectangular type, so it is set again for
  // the new type_.
  SetTypeName();
}

int CSoundStop::SplitVariant() {
  int v = 0;
  SplitCodeDigits(params_.variant, nullptr, nullptr, &v);
  variant_ = v;
  return v;
}

// Rebuilds the end coordinates from the length, binding point, side, rotation and binding. They
// start afresh on the x axis at each call, so the turns below do not add up when Draw runs
// repeatedly.
void CSoundStop::CalcEnds() {
  ElementParams& p = params_;
  if (type_ == kRectSilencer)
    variant_ = 0;
  else
    SplitVariant();
  // End 2 of end 1's section, the binding point 1 or 2.
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  if (p.bindPoint != 1 && p.bindPoint != 2) p.bindPoint = 1;
  // Ends 1 and 2 on the x axis, from the binding point.
  for (int i = 0; i < 2; ++i) p.end[i].y = p.end[i].z = 0;
  // The binding point is the origin. With L 1000, point 1 puts the ends at 0 and 1000, and point 2
  // puts end 1 at -1000 and end 2 at 0.
  if (p.bindPoint == 1) {
    p.end[0].x = 0;
    p.end[1].x = p.L;
  } else {
    p.end[1].x = 0;
    p.end[0].x = -p.L;
  }
  // End 3 and the fourth point, the direction marks.
  p.end[2].x = p.end[0].x;
  p.end[2].y = 0;
  // The distance of 100 is not a dimension of the silencer: PointsOf uses this point for the
  // direction of the offset, and End3Matches relies on the distance when it mirrors the point.
  p.end[2].z = 100;
  p.x4 = p.end[0].x;
  p.y4 = -100;
  p.z4 = 0;
  // The angles of the ends.
  if (p.binding != 0) {
    p.end[0].angle = p.end[1].angle = 0;
  } else {
    const double a =
        HostLineAngle(p.end[0].x, p.end[0].y, p.end[1].x, p.end[1].y);
    // End 1 faces away from end 2, hence the half turn.
    p.end[0].angle = a + 180;
    p.end[1].angle = a;
  }
  // An offset variant turned to its side.
  if (IsOffsetVariant(variant_) && p.side == 1 && p.binding != 1)
    RotateEndsYZ(-180);
  // Rotation and binding turn the ends.
  if (p.binding == 0 && p.rotation == 0) return;
  // The turn about the duct axis comes before the binding's turn, while the axis still lies along
  // x. Once the axis is tilted, a YZ turn would move the ends themselves.
  if (p.rotation != 0) RotateEndsYZ(-90);
  switch (p.binding) {
    // Binding 1 stands the axis upright, with the side choosing which way; 2 and 3 tilt it by 45
    // degrees in opposite senses.
    case 1:
      RotateEndsXZ(p.side != 0 ? -90 : 90);
      break;
    case 2:
      RotateEndsXZ(-45);
      break;
    case 3:
      RotateEndsXZ(45);
      break;
    default:
      break;
  }
}

// At binding 1 the ends get opposite codes that change places with the side; at the oblique
// bindings the side has no effect.
void CSoundStop::SetEndDirections() {
  ElementParams& p = params_;
  if (p.binding == 0) {
    p.end[0].dirCode = p.end[1].dirCode = 0;
  } else if (p.binding == 1) {
    p.end[0].dirCode = p.side != 0 ? 1 : -1;
    p.end[1].dirCode = p.side != 0 ? -1 : 1;
  } else {
    p.end[0].dirCode = -2;
    p.end[1].dirCode = 2;
  }
}

int CSoundStop::Draw(int view) {
  CalcEnds();
  // A negative view asks for the calculation only: the ends are up to date but nothing is drawn.
  if (view < 0) return 2;
  ElementParams& p = params_;
  if (!StoredValuesSound(
          {p.L, p.R, p.end[0].A, p.end[0].B, p.end[2].A, p.end[2].B}))
    return 2;
  if (p.end[0].B > 0.1) {
    // Only a rectangular section has a second side to put in order.
    OrderEnd1Sides(&p);
    OrderEnd3Sides(&p);
  }
  if (p.binding == 1)
    DrawAxialView();
  else if (p.binding == 0)
    DrawSideView();
  else
    DrawObliqueView();
  return 2;
}

namespace {

// The points of a silencer's drawing: the ends p1, p2, the active part's
// ends on the duct axis (q1, q2) and on its own axis (r1, r2).
struct SilencerPoints {
  CPointXYZ p1, p2, q1, q2, r1, r2;
  double piece = 0;  // length of each connection piece
};

SilencerPoints PointsOf(const ElementParams& p, bool coaxial) {
  CDrawPrim prim;
  SilencerPoints s;
  s.p1 = PointOf(p.end[0]);
  s.p2 = PointOf(p.end[1]);
  // The connection pieces share what the active part leaves: L 1000 and R 800 give 100 at each
  // end, so q1 and q2 are 800 apart.
  s.piece = (p.L - p.R) / 2;
  prim.PointAlong(s.p1, s.p2, s.piece, &s.q1);
  prim.PointAlong(s.p2, s.p1, s.piece, &s.q2);
  s.r1 = s.q1;
  s.r2 = s.q2;
  if (!coaxial) {
    // Towards end 1 from the end-3 point, by half the difference of widths.
    const double d = (p.end[2].A - p.end[0].A) / 2;
    // Half the difference brings the casing flush with the duct on one side: widths 200 and 400
    // shift it by 100, so it spans -100 to 300 against the duct's -100 to 100.
    const CPointXYZ e3 = PointOf(p.end[2]);
    prim.ShiftAlong(e3, s.p1, s.q1.x, s.q1.y, s.q1.z, d, &s.r1);
    prim.ShiftAlong(e3, s.p1, s.q2.x, s.q2.y, s.q2.z, d, &s.r2);
  }
  return s;
}

}  // namespace

// Draws the active part as a rectangle, then the connection pieces if they are longer than
// nothing, then the axis line of a round one and the absorber marks. It relies on CalcEnds having
// set variant_ and the ends.
void CSoundStop::DrawSideView() {
  const ElementParams& p = params_;
  CDrawPrim prim;
  const bool round = p.end[0].B <= 0.1;
  const bool coaxial = !IsOffsetVariant(variant_);
  const SilencerPoints s = PointsOf(p, coaxial);
  const double A1 = p.end[0].A, A3 = p.end[2].A;
  prim.RectAlong3(s.r1, s.r2, A3, 1);
  if (p.L - p.R > 0.1) {
    const double a = prim.PlanAngle(s.p1, s.p2);
    prim.Outline3(s.p1, s.piece, A1, A1, a, true, true, false, true, true, 1);
    prim.Outline3(s.q2, s.piece, A1, A1, a, true, false, true, true, true, 1);
  }
  if (round) {
    if (coaxial) {
      prim.Line3(s.p1, s.p2, 2);
    } else {
      // With an offset casing the duct axis is drawn along the two pieces only, not through the
      // active part.
      prim.Line3(s.p1, s.q1, 2);
      prim.Line3(s.q2, s.p2, 2);
    }
  }
  // Three absorber marks across the active part.
  const double length = prim.PlanDistance(s.r1, s.r2);
  const double axis = prim.PlanAngle(s.r1, s.r2);
  const double sides[3] = {90, -90, 90};
  for (int i = 0; i < 3; ++i) {
    CPointXY at, from, to;
    // The marks stand at a quarter, half and three quarters of the length, on alternating sides:
    // 200, 400 and 600 for a length of 800. Each runs from a sixth of the width to the casing
    // edge, so from 100 to 300 for a width of 600.
    prim.PolarPoint3(s.r1.x, s.r1.y, s.r1.z, axis, length * (i + 1) / 4, &at);
    prim.PolarPoint(at.x, at.y, axis + sides[i], A3 / 6, &from);
    prim.PolarPoint(at.x, at.y, axis + sides[i], A3 / 2, &to);
    prim.Line(from, to, 1);
  }
}

void CSoundStop::DrawAxialView() {
  const ElementParams& p = params_;
  const EndParams e1 = p.end[0], e3 = p.end[2];
  if (e1.B > 0.1) {
    DrawRectCentered(e1.x, e1.y, e1.B, e1.A);
    DrawRectCentered(e1.x, e1.y, e3.B, e3.A);
    return;
  }
  CDrawPrim prim;
  const SilencerPoints s = PointsOf(p, !IsOffsetVariant(variant_));
  // The casing circle is centred on r1, which is shifted for an offset variant, while the duct
  // circle below stays on end 1.
  prim.Circle3(s.r1, e3.A);
  DrawCentreCircle(e1.x, e1.y, e1.A);
  HostDrawCircle(e1.x, e1.y, 0.0005, 1);
}

void CSoundStop::DrawObliqueView() {
  const ElementParams& p = params_;
  const SilencerPoints s = PointsOf(p, !IsOffsetVariant(variant_));
  const double A1 = p.end[0].A, B1 = p.end[0].B;
  // Passing the same width and height for both ends turns the transition into a straight box. A
  // zero reference means that there is no group to commit.
  auto piece = [](const CPointXYZ& a, const CPointXYZ& b, double w, double h) {
    HostRef g = DrawObliqueTransitionPts(&a, &b, w, h, w, h, false);
    if (g) CommitDrawingGroup(g);
  };
  if (p.L - p.R <= 0.1) {
    piece(s.r1, s.r2, A1, B1);
  } else {
    piece(s.p1, s.q1, A1, B1);
    piece(s.q2, s.p2, A1, B1);
  }
  piece(s.r1, s.r2, p.end[2].A, p.end[2].B);
}

// ---------------------------------------------------------------------------
// Stored block
// ---------------------------------------------------------------------------
void CSoundStop::UnpackClassData() {
  const CSHSoundStopCom rec = stored_.record;
  SetSilencerParams(&params_, &rec, stored_.flow, stored_.speed);
}

bool CSoundStop::ReadUserData(HostRef object) {
  // The block is read and tested in a local copy, so a failed read or an unsound number leaves
  // stored_ untouched.
  SilencerUserData block;
  if (!ReadBlock(object, &block, sizeof block)) return false;
  const CSHSoundStopCom r = block.record;
  if (!StoredValuesSound({block.flow, static_cast<double>(block.speed), r.M,
                          r.Qmin, r.Qmax, r.dL, r.dL2, r.s, r.h, r.s3, r.h3,
                          r.dAr, r.p}))
    return false;
  stored_ = block;
  // The texts are read back bounded.
  stored_.record.MK[sizeof r.MK - 1] = 0;
  stored_.record.JPG[sizeof r.JPG - 1] = 0;
  return true;
}

void CSoundStop::WriteUserData(HostRef object, uint8_t flag) {
  const float length = stored_.record.dL;
  // A stored record with a length is kept as it is and only flow and speed are refreshed. Without
  // one the whole record is gathered from the parameters, so the block does not go out empty.
  if (length >= 0.1f) {
    stored_.flow = params_.L3;
    const double v = params_.mat.thickness;
    stored_.speed =
        std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int32_t>(v) : 0;
  } else {
    CSHSoundStopCom rec = stored_.record;
    double flow = 0;
    int speed = 0;
    GetSilencerRecord(&rec, &flow, &speed, &params_);
    stored_.record = rec;
    stored_.flow = flow;
    stored_.speed = speed;
  }
  std::memset(stored_.zero, 0, sizeof stored_.zero);
  WriteBlock(object, &stored_, sizeof stored_, flag);
}

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------
bool CSoundStop::BreakDuctAt(double x, double y) {
  return InsertIntoDuct(x, y, 2, 0, params_.L, 0, 0);
}

// The second side sorts the ends: a rectangular silencer joins ends that have one, and CSoundStop2
// those that do not.
bool CSoundStop::AcceptsEnd(ParamTest end) { return end.B >= 0.1; }

bool CSoundStop2::AcceptsEnd(ParamTest end) { return end.B <= 0.1; }

bool CSoundStop::SnapToEnd(double x, double y, bool) {
  snapX_ = snapY_ = snapZ_ = -0.1;
  snapshot_ = params_;
  const bool section = layer_.section != 0;
  // Keeps the coordinate that lies outside the current view, y in a section and z in plan, so that
  // it can be put back when AutoConnect finds nothing to join.
  const double kept = section ? params_.y : params_.z;
  const int joined = AutoConnect(x, y);
  OrderEnd3Sides(&params_);
  if (joined == 0) {
    if (section)
      params_.y = kept;
    else
      params_.z = kept;
    return false;
  }
  return true;
}

// Chooses the request menu from what may still be changed. GetSilencerOptions also corrects
// params_, so this call can reset the binding, side or rotation.
void CSoundStop::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  ElementParams& p = params_;
  SplitVariant();
  const bool round = p.end[0].B < 0.1;
  const bool angleOn = p.placeMode != 0;
  // Each connected menu comes as two neighbouring numbers, the second for a placeMode other than
  // 0.
  auto pair = [&](int off, int on) { return angleOn ? on : off; };
  bool rotate = false, direction = false, axis = false;
  if (CurrentCommand && CurrentCommand->ConnectionCount() != 0) {
    if (round) GetSilencerOptions(&p, &rotate, &direction, &axis);
    if (!round) {
      if (p.binding == 0) {
        const bool oblong1 = !Square(p.end[0].A, p.end[0].B);
        const bool oblong3 = !Square(p.end[2].A, p.end[2].B);
        // Both the connection and the casing must be oblong for the first pair; one square section
        // is enough for the second.
        request_.menu = oblong1 && oblong3 ? pair(890, 891) : pair(865, 866);
      } else if (p.binding == 1) {
        request_.menu = pair(869, 870);
      }
    } else if (rotate && direction) {
      request_.menu = pair(896, 897);
    } else if (rotate) {
      request_.menu = pair(898, 899);
    } else if (!direction) {
      // A round silencer that has a direction but no rotation, as at binding 1, gets no menu
      // number here and keeps the default.
      request_.menu = pair(859, 860);
    }
    return;
  }
  // Cleared before the options are asked for, because a set inDuct would force the binding to 0.
  p.inDuct = 0;
  GetSilencerOptions(&p, &rotate, &direction, &axis);
  if (p.binding == 1) {
    request_.menu = 867;
  } else if (p.binding != 0) {
    request_.menu = 0;
  } else if (!round) {
    request_.menu = rotate ? 850 : 849;
  } else if (rotate && direction) {
    request_.menu = 863;
  } else if (rotate) {
    request_.menu = 850;
  } else if (!direction) {
    request_.menu = 849;
  }
}

bool CSoundStop::End3Matches(ElementParams* target) {
  const ElementParams& p = params_;
  const bool round = p.end[0].B < 0.1;
  if (!round) {
    // A square silencer, like a coaxial round one below, fits in any orientation, so end 3 need
    // not be compared.
    if (Square(p.end[0].A, p.end[0].B) && Square(p.end[2].A, p.end[2].B))
      return true;
  } else {
    const int v = variant_ == -1 ? SplitVariant() : variant_;
    if (v == 0 || v == 20) return true;
  }
  if (CElement::End3Matches(target)) return true;
  // For an offset round silencer the side matters, so the mirrored position is not tried.
  if (round) return false;
  EndParams& e3 = params_.end[2];
  const EndParams e1 = params_.end[0];
  double x = e3.x, y = e3.y, z = e3.z;
  // End 3 lies 100 from end 1, so going 200 along that line lands 100 beyond it, on the opposite
  // side. A rectangle looks the same there, which justifies a second comparison. The moved point
  // stays in params_ whatever the result.
  PointAlongSegment(x, y, z, e1.x, e1.y, e1.z, &x, &y, &z, 200);
  e3.x = x;
  e3.y = y;
  e3.z = z;
  return CElement::End3Matches(target);
}

bool CSoundStop::CommitPlacement(CursorPreview* preview) {
  // Outside a duct in a section view, y_ must take the parameters' y before the base class
  // commits.
  if (!params_.inDuct && layer_.section != 0) y_ = params_.y;
  return CElement::CommitPlacement(preview);
}

void CSoundStop::Rotate() {
  CElement::Rotate();
  ElementParams& p = params_;
  // The casing sides change places along with the turn; a round casing is left alone so that its
  // diameter stays in A.
  if (p.end[2].B > 0.1) PACKED_SWAP(p.end[2].A, p.end[2].B);
}

// ---------------------------------------------------------------------------
// Preview sketch
// ---------------------------------------------------------------------------
HostRef CSoundStop::DrawPreviewSketch(ElementParams* record, int type) {
  type_ = static_cast<ElemType>(type);
  params_ = *record;
  ElementParams& p = params_;
  // The real binding point is kept for the end numbers, while the sketch itself is laid out from
  // point 1.
  const int16_t bindPoint = p.bindPoint;
  p.bindPoint = 1;
  double extents[8];
  ClearSketchBounds(extents);
  SplitVariant();
  sketchScale_ = 35.0f;
  const double A1 = p.end[0].A;
  // Written as a negated comparison so that NaN fails too, and placed before the division by A1
  // and before the group is opened.
  if (!(A1 >= 0.1) ||
      !StoredValuesSound({A1, p.end[0].B, p.end[2].A, p.end[2].B, p.L, p.R}))
    return 0;
  p.angle = 0;
  // End 1's width becomes 35: a width of 400 gives 0.0875, and a casing of 600 becomes 52.5.
  const double k = 35.0 / A1;
  for (EndParams& e : p.end) {
    e.A *= k;
    e.B *= k;
  }
  const double m = std::max(p.end[2].A, p.end[2].B);
  const double L = 3 * m;
  // Lengths are symbolic: m 52.5 gives L 157.5, and R 126 if the real silencer has connection
  // pieces. R must be set before L, because the test compares the real lengths.
  p.R = std::fabs(p.L - p.R) >= 0.1 ? 0.8 * L : L;
  p.L = L;
  const double e = 1.27 * m + 1.28 * L, f = 1.2 * L;
  const double text = 1.2 * CalcDiagonal(f, e) * 0.5;
  HostRef group = HostOpenGroup(1);
  p.end[0].x = p.end[0].y = 0;
  p.bindPoint = 1;
  const bool offset = IsOffsetVariant(variant_);
  if (p.binding == 0) {
    // An offset variant is shown twice, in both rotations, one picture on each side of zero.
    // Widths 35 and 52.5 give a shift of 38.5, which leaves a gap between them.
    const double shift = offset ? (p.end[2].A - p.end[0].A / 2) * 1.1 : 0;
    HostBeginLocalFrame(0, -shift, 0, 1.0);
    Draw(0);
    DrawEndNumbers(bindPoint, text, 0, true);
    HostEndLocalFrame();
    if (offset) {
      HostBeginLocalFrame(0, shift, 0, 1.0);
      // Draw takes the rotation from params_, so it is flipped for the second picture and flipped
      // back afterwards.
      p.rotation = static_cast<int16_t>(p.rotation != 0 ? 0 : 1);
      Draw(0);
      p.rotation = static_cast<int16_t>(p.rotation != 0 ? 0 : 1);
      HostEndLocalFrame();
    }
    const double ext[8] = {-0.1 * f, 0, 0.9 * f, 0, 0, -0.5 * e, 0, 0.5 * e};
    std::copy(ext, ext + 8, extents);
  } else {
    Draw(0);
    DrawEndNumber(bindPoint, 1, text);
    const double t = p.end[2].A - p.end[0].A / 2 + (p.side == 1 ? p.L : 0);
    const double turn = p.side == 1 ? -90 : 90;
    HostBeginLocalFrame(0, t, turn, 1.0);
    const int16_t binding = p.binding, rotation = p.rotation, side = p.side;
    // The second picture shows the same silencer lying in plan, so binding, rotation and side are
    // replaced for one Draw and restored from the saved copies.
    p.binding = 0;
    p.rotation = static_cast<int16_t>(rotation != 0 ? 0 : 1);
    p.side = 0;
    Draw(0);
    DrawEndNumbers(bindPoint, text, turn, true);
    p.binding = binding;
    p.rotation = rotation;
    p.side = side;
    HostEndLocalFrame();
    const double ext[8] = {-0.5 * f, 0, 0.5 * f, 0, 0, -0.17 * e, 0, 0.83 * e};
    std::copy(ext, ext + 8, extents);
  }
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

/*
 * Turns fire damper catalogue rows into one common record, carries a chosen record into the drawn
 * element's parameters, and decides which duct directions suit its installation kind. Rectangular
 * and round rows both end as a CRecordSFX, so the later steps tell them apart mostly by a second
 * size near zero. Reading an object fills block_ and record_, from which params_ is rebuilt;
 * writing goes the other way, packing values from params_ beside record_. The installation kind
 * held in record_.nSet steers snapping, joining and the menu choice, so record_ must be filled
 * before those calls.
 */
#include "stopfire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cdic.h"
#include "constduct.h"
#include "elemtypes.h"
#include "lifetime.h"
#include "mainvent.h"
#include "point3d.h"
#include "sectiondraw.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

// The lookups add an index to the first id, so the five drive names, and likewise the three
// installation names, need consecutive text ids in index order.
constexpr int kFirstDriveText = ids::kDriveText;
constexpr int kDriveCount = 5;
constexpr int kFirstInstallationText = ids::kInstallationText;
constexpr int kInstallationCount = 3;
// The order is shared with the flags array in OffersFireLimit; changing one without the other
// would pair a limit with the wrong column.
constexpr const char* kFireLimits[] = {"0.25", "0.5", "1", "2"};
constexpr size_t kHeadBytes = offsetof(CRecordSFX, size1);

// The shared head of a row, copied as it is; its texts bounded.
template <class Row>
CRecordSFX RecordHead(const Row& row) {
  // The head is copied as raw bytes, so a row must match the record up to size1. The assert checks
  // the length of that stretch, not the order of the fields inside it.
  static_assert(offsetof(Row, A) == kHeadBytes);
  CRecordSFX r;
  std::memcpy(static_cast<void*>(&r), &row, kHeadBytes);
  // A column filled to its last byte has no terminator, so the last byte is given up to end the
  // text.
  r.MK_STOP[sizeof r.MK_STOP - 1] = 0;
  r.To[sizeof r.To - 1] = 0;
  r.MK_Motor[sizeof r.MK_Motor - 1] = 0;
  return r;
}

template <class Row>
void RecordTail(const Row& row, CRecordSFX* r) {
  r->A = row.A;
  r->B = row.B;
  r->L = row.L;
  r->L1 = row.L1;
  r->price = row.price;
  CopyText(r->JPG, FieldText(row.JPG).c_str());
}

// Drops the fraction towards zero: 2.9 gives 2, -1.0 gives -1. Casting a value outside the int32
// range is undefined, so NaN, infinity and anything beyond 2e9 give 0.
int32_t Truncated(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int32_t>(v);
}

}  // namespace

CRecordSFX::CRecordSFX() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  // Must follow the memset, which would wipe it; -1 marks a record with no choice made yet.
  nIsp = -1.0f;
}

// The record's own constructor has already set nIsp to -1 when this body runs, so clearing the
// block puts it back to 0.
FireDamperUserData::FireDamperUserData() {
  // A new block is all zero, its record too.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

CRecordSFX FireDamperRecordOf(const CStopFireRectRow& row) {
  CRecordSFX r = RecordHead(row);
  r.size1 = row.A;
  r.size2 = row.B;
  RecordTail(row, &r);
  return r;
}

// The zero second size is what later marks the damper as round; A and B then describe the housing,
// apart from the connection diameter D.
CRecordSFX FireDamperRecordOf(const CStopFireCirRow& row) {
  CRecordSFX r = RecordHead(row);
  r.size1 = row.D;
  r.size2 = 0;
  RecordTail(row, &r);
  return r;
}

bool ReadFireDamperCatalogue(int type, std::vector<CRecordSFX>* rows) {
  // Cleared before any check, so a failed read leaves an empty list instead of old rows.
  rows->clear();
  if (type == kRectFireDamper) {
    std::vector<CStopFireRectRow> table;
    if (!ReadCatalogue(type, &table)) return false;
    for (const CStopFireRectRow& r : table)
      rows->push_back(FireDamperRecordOf(r));
    return true;
  }
  std::vector<CStopFireCirRow> table;
  if (type != kRoundFireDamper || !ReadCatalogue(type, &table)) return false;
  for (const CStopFireCirRow& r : table) rows->push_back(FireDamperRecordOf(r));
  return true;
}

void SetFireDamperParams(ElementParams* p, const CRecordSFX* damper) {
  const CRecordSFX d = *damper;
  p->mat.code = Truncated(d.nIsp);
  // The rotation is read here, so it must be set before the call. A 500 x 300 damper with a
  // rotation gets A 300 and B 500 at its connection. A round one keeps its diameter, and just its
  // housing sides swap.
  const bool turned = p->rotation != 0;
  if (d.size2 < 0.1) {
    p->end[0].A = d.size1;
    p->end[0].B = 0;
    p->end[2].A = turned ? d.B : d.A;
    p->end[2].B = turned ? d.A : d.B;
  } else {
    p->end[0].A = turned ? d.size2 : d.size1;
    p->end[0].B = turned ? d.size1 : d.size2;
    p->end[2].A = turned ? d.B : d.A;
    p->end[2].B = turned ? d.A : d.B;
  }
  p->end[1].A = p->end[0].A;
  p->end[1].B = p->end[0].B;
  p->mat.thickness = d.nSet;
  p->variant = static_cast<int16_t>(Truncated(d.nMotor));
  CopyText(p->mat.name, FieldText(d.MK_STOP).c_str());
  p->L = d.L;
  p->R = d.L1;
  p->catThickness = d.L1;
  CopyText(p->mat.text2, FieldText(d.MK_Motor).c_str());
  p->mass = d.m;
  p->p = d.price;
}

// Adds half a unit away from zero, then truncates: 2.5 gives 3, -2.5 gives -3, and -0.4 becomes
// -0.9, then 0. Unusable values give 0, as in Truncated.
int32_t RoundHalfAway(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int32_t>(std::trunc(v + (v < 0 ? -0.5 : 0.5)));
}

// Fire limit and flow are stored as whole numbers, so a flow of 1250.6 comes back as 1251; the
// loss keeps its fraction. The general fields L3, catDensity and mat.density carry these values,
// and UnpackFireDamperValues must use the same pairs.
void PackFireDamperValues(const ElementParams& p, FireDamperUserData* b) {
  b->fireLimit = RoundHalfAway(p.L3);
  b->flow = RoundHalfAway(p.catDensity);
  b->loss = p.mat.density;
  b->position = static_cast<int16_t>(p.end[2].dirCode);
}

void UnpackFireDamperValues(const FireDamperUserData& b, ElementParams* p) {
  p->L3 = b.fireLimit;
  p->mat.density = b.loss;
  p->catDensity = static_cast<float>(b.flow);
  p->end[2].dirCode = static_cast<int16_t>(b.position & 0xffff);
}

std::string GetDriveName(int index) {
  if (index < 0 || index >= kDriveCount) return "";
  return DicString(kFirstDriveText + index);
}

// Compares with the dictionary's texts, so a name worded differently gives -1; of equal names the
// first index wins.
int GetDriveIndex(const std::string& name) {
  for (int i = 0; i < kDriveCount; ++i)
    if (GetDriveName(i) == name) return i;
  return -1;
}

std::string GetInstallationName(int index) {
  if (index < 0 || index >= kInstallationCount) return "";
  return DicString(kFirstInstallationText + index);
}

// The match is by exact text: "0.5" gives 1, but "0.50" gives -1.
int GetFireLimitIndex(const std::string& text) {
  for (int i = 0; i < 4; ++i)
    if (text == kFireLimits[i]) return i;
  return -1;
}

const char* FireLimitText(int index) {
  return index >= 0 && index < 4 ? kFireLimits[index] : "";
}

bool OffersFireLimit(const CRecordSFX& r, int index) {
  // Same order as kFireLimits. The flags are floats, so anything above 0.1 counts as set.
  const float flags[4] = {r.nFire025, r.nFire05, r.nFire1, r.nFire2};
  return index >= 0 && index < 4 && flags[index] > 0.1f;
}

// ---------------------------------------------------------------------------
// Installation rules
// ---------------------------------------------------------------------------
bool FireDamperAngleFits(int installation, double angle) {
  if (!std::isfinite(angle)) return false;
  NormalizeAngle(&angle);
  // The tolerance is 0.1 degree. 360 is tested beside 0 because 359.95 lies near 360 but far from
  // 0.
  auto near = [angle](double a) { return std::fabs(angle - a) <= 0.1; };
  switch (installation) {
    case 0:
      return near(0) || near(90) || near(180) || near(270) || near(360);
    case 1:
      return near(0) || near(180) || near(360);
    case 2:
      return near(90) || near(270);
    default:
      return true;
  }
}

bool FireDamperEndFits(int installation, int dirCode, double angle,
                       bool section) {
  // The sign of the direction code does not matter here, and codes beyond 1 are refused for every
  // installation.
  const int c = std::abs(dirCode);
  if (c > 1) return false;
  // Outside a section the code alone decides and the angle is ignored. In a section, installation
  // 2 goes by the angle alone, while installation 1 takes code 1 at any angle, or code 0 along 0
  // or 180. So installation 1 with code 0 at 90 degrees is refused.
  if (!section) {
    if (installation == 1) return c == 0;
    if (installation == 2) return c == 1;
    return true;
  }
  if (installation == 2) return FireDamperAngleFits(2, angle);
  if (installation == 1) return c == 1 || FireDamperAngleFits(1, angle);
  return true;
}

// ---------------------------------------------------------------------------
// CStopFireX
// ---------------------------------------------------------------------------
CStopFireX::CStopFireX() { params_.end[2].dirCode = 0; }

CStopFire::CStopFire() {
  type_ = kRectFireDamper;
  SetTypeName();
}

CStopFire2::CStopFire2() {
  type_ = kRoundFireDamper;
  SetTypeName();
}

int CStopFireX::Installation() const { return RoundHalfAway(record_.nSet); }

// Brings the block's fire limit up to date without a full write; WriteUserData derives the same
// value again.
void CStopFireX::RefreshFireLimit() {
  block_.fireLimit = RoundHalfAway(params_.L3);
}

void CStopFireX::CalcGeometry() {
  // The base runs first because the ends are read right after it; point 4 is then set half the
  // length along the axis from end 1.
  CVentCnl2::CalcGeometry();
  ElementParams& p = params_;
  const EndParams e1 = p.end[0], e2 = p.end[1];
  double x = 0, y = 0, z = 0;
  PointAlongSegment(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, &x, &y, &z, p.L / 2);
  p.x4 = x;
  p.y4 = y;
  p.z4 = z;
}

int CStopFireX::Draw(int view) {
  const int result = CVentCnlX::Draw(view);
  if (view < 0 || !Drawable()) return result;
  DrawDamperSymbol(&params_);
  const EndParams e1 = params_.end[0], e2 = params_.end[1];
  // The round damper's axis line is skipped where both ends fall on one point, as a line of no
  // length would be drawn.
  if (e1.B < 0.1 && HostDistance(e1.x, e1.y, e2.x, e2.y) > 0.1)
    HostDrawLine(e1.x, e1.y, e2.x, e2.y, 3);
  return result;
}

void CStopFireX::DrawSideView() {
  const ElementParams& p = params_;
  const EndParams e1 = p.end[0], e2 = p.end[1];
  const double housing = p.end[2].A;
  // A round damper is shown as wide as its housing when it has one; a rectangular one keeps its
  // connection width.
  const double width = e1.B < 0.1 && housing > 0.1 ? housing : e1.A;
  DrawAxisBand(e1.x, e1.y, e2.x, e2.y, width, true, true, true, true, 1);
}

void CStopFireX::DrawAxialView() {
  const ElementParams& p = params_;
  const EndParams e1 = p.end[0], e3 = p.end[2];
  if (type_ == kRoundFireDamper) {
    if (e3.A > 0.1) DrawRectCentered(0, 0, e3.B, e3.A);
    DrawCentreCircle(0, 0, e1.A);
  } else {
    DrawRectCentered(0, 0, e1.B, e1.A);
  }
}

void CStopFireX::DrawObliqueView() {
  const ElementParams& p = params_;
  const EndParams e1 = p.end[0], e2 = p.end[1], e3 = p.end[2];
  // Only a round damper without a housing reaches the second call, where the connection diameter
  // is used with a second size of 0.
  if (e1.B > 0.1 || e3.A > 0.1)
    DrawObliqueDuct(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, e3.B, e3.A, false);
  else
    DrawObliqueDuct(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, e1.A, 0, false);
}

void CStopFireX::UnpackClassData() {
  // The two steps fill different fields: sizes, texts and price come from the record; fire limit,
  // flow, loss and position come from the block.
  SetFireDamperParams(&params_, &record_);
  UnpackFireDamperValues(block_, &params_);
}

bool CStopFireX::ReadUserData(HostRef object) {
  FireDamperUserData block;
  if (!ReadBlock(object, &block, sizeof block)) return false;
  const CRecordSFX r = block.record;
  // Checked before any member changes, so a refused block leaves the element as it was.
  if (!StoredValuesSound({block.loss, r.nIsp, r.nSet, r.Mat, r.nMotor,
                          r.Min_Work, r.Max_Work, r.m, r.size1, r.size2, r.A,
                          r.B, r.L, r.L1, r.price}))
    return false;
  block_ = block;
  record_ = r;
  // The texts are read back bounded.
  record_.MK_STOP[sizeof r.MK_STOP - 1] = 0;
  record_.To[sizeof r.To - 1] = 0;
  record_.MK_Motor[sizeof r.MK_Motor - 1] = 0;
  record_.JPG[sizeof r.JPG - 1] = 0;
  UnpackClassData();
  return true;
}

void CStopFireX::WriteUserData(HostRef object, uint8_t flag) {
  // record_ is the working copy, so it replaces the block's record before the bytes go out.
  block_.record = record_;
  PackFireDamperValues(params_, &block_);
  WriteBlock(object, &block_, sizeof block_, flag);
}

bool CStopFireX::SnapToDuct(double x, double y) {
  // Kept because the base call may turn the element to the duct; a refusal puts this angle back
  // and drops the duct.
  const double angle = params_.angle;
  const bool snapped = CElement::SnapToDuct(x, y);
  if (!snapped || layer_.section == 0) return snapped;
  const double axis = HostLineAngle(ductX1_, ductY1_, ductX2_, ductY2_);
  if (FireDamperAngleFits(Installation(), axis)) return true;
  ductObject_ = 0;
  params_.angle = angle;
  UpdateSnapState(false);
  return false;
}

// The check comes before the base fits anything, so a refused end returns 0 with the element
// unmoved.
int CStopFireX::FitToNeighbor(ParamTest end) {
  if (!FireDamperEndFits(Installation(), end.dirCode, end.angle,
                         layer_.section != 0))
    return 0;
  return CVentCnl2::FitToNeighbor(end);
}

void CStopFireX::PrepareRequest() {
  ElementParams& p = params_;
  request_ = RequestInfo{};
  request_.title = name_;
  const bool rect = p.end[0].B > 0.1;
  const bool ducts = CurrentCommand && (rect ? CurrentCommand->HasRectDucts()
                                             : CurrentCommand->HasRoundDucts());
  // Done before the menu is chosen, since inDuct decides the first branch; having no current
  // command counts as having no ducts.
  if (!ducts) p.inDuct = 0;
  const float installation = record_.nSet;
  if (p.inDuct) {
    request_.menu = 852;
  } else if (ConnectionPointCount() != 0) {
    // The negated test also catches NaN. What follows splits at 1.5, so values from 0.1 up to that
    // reach the last branch, where housing sides of 500 and 300 give 868 and equal sides 848.
    request_.menu = 848;
  } else if (!(installation >= 0.1f)) {
    request_.menu = p.binding == 0 ? 849 : 867;
  } else if (installation >= 1.5f) {
    request_.menu = 852;
  } else {
    const float A = record_.A, B = record_.B;
    request_.menu = std::fabs(A - B) > 0.1f ? 868 : 848;
  }
}

HostRef CStopFireX::BuildPreviewGroup(ElementParams record, int type) {
  CStopFireX damper;
  damper.type_ = static_cast<ElemType>(type);
  damper.params_ = record;
  ElementParams& p = damper.params_;
  const double a = p.end[0].A, L = p.L;
  // Written as negated comparisons so that NaN is refused too, before a and L become divisors.
  if (!(a > 0.1) || !(L > 0.1) || a > 1e7 || L > 1e7) return 0;
  const double b1 = p.end[0].B / a, a2 = p.end[1].A / a, b2 = p.end[1].B / a,
               a3 = p.end[2].A / a, b3 = p.end[2].B / a, l1 = p.R / L;
  if (!StoredValuesSound({b1, a2, b2, a3, b3, l1})) return 0;
  // The sketch has a fixed size, with cross sizes scaled by the connection width and L1 by the
  // length. For 500 x 250, L 200 and L1 50, it gets 400 x 200, L 160 and L1 40. The record came by
  // value, so the caller's sizes stay.
  const double side = 400;
  p.end[0].A = side;
  p.end[0].B = b1 * side;
  p.end[1].A = a2 * side;
  p.end[1].B = b2 * side;
  p.end[2].A = a3 * side;
  p.end[2].B = b3 * side;
  p.L = 0.4 * side;
  p.R = l1 * p.L;
  p.catThickness = static_cast<float>(p.R);
  const double m = std::max({p.end[0].A, p.end[0].B, p.end[1].A, p.end[1].B});
  return damper.DrawSketch(1.2 * m, 1.5 * (p.L + m));
}

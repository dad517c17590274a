#include "stopfire.h"

#include <cmath>
#include <cstring>

#include "cdic.h"
#include "lifetime.h"
#include "textbuf.h"

namespace {

constexpr int kFirstDriveText = 2610;
constexpr int kDriveCount = 5;
constexpr int kFirstInstallationText = 2605;
constexpr int kInstallationCount = 3;
constexpr const char* kFireLimits[] = {"0.25", "0.5", "1", "2"};
constexpr size_t kHeadBytes = offsetof(CRecordSFX, size1);

std::string DicString(int id) { return Dic ? Dic->GetText(id).c_str() : ""; }

// The shared head of a row, copied as it is; its texts bounded.
template <class Row>
CRecordSFX RecordHead(const Row& row) {
  static_assert(offsetof(Row, A) == kHeadBytes);
  CRecordSFX r;
  std::memcpy(static_cast<void*>(&r), &row, kHeadBytes);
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

int32_t Truncated(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int32_t>(v);
}

}  // namespace

CRecordSFX::CRecordSFX() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  nIsp = -1.0f;
}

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

CRecordSFX FireDamperRecordOf(const CStopFireCirRow& row) {
  CRecordSFX r = RecordHead(row);
  r.size1 = row.D;
  r.size2 = 0;
  RecordTail(row, &r);
  return r;
}

void SetFireDamperParams(ElementParams* p, const CRecordSFX* damper) {
  const CRecordSFX d = *damper;
  p->mat.code = Truncated(d.nIsp);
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

int32_t RoundHalfAway(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int32_t>(std::trunc(v + (v < 0 ? -0.5 : 0.5)));
}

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

int GetDriveIndex(const std::string& name) {
  for (int i = 0; i < kDriveCount; ++i)
    if (GetDriveName(i) == name) return i;
  return -1;
}

std::string GetInstallationName(int index) {
  if (index < 0 || index >= kInstallationCount) return "";
  return DicString(kFirstInstallationText + index);
}

int GetFireLimitIndex(const std::string& text) {
  for (int i = 0; i < 4; ++i)
    if (text == kFireLimits[i]) return i;
  return -1;
}

const char* FireLimitText(int index) {
  return index >= 0 && index < 4 ? kFireLimits[index] : "";
}

bool OffersFireLimit(const CRecordSFX& r, int index) {
  const float flags[4] = {r.nFire025, r.nFire05, r.nFire1, r.nFire2};
  return index >= 0 && index < 4 && flags[index] > 0.1f;
}

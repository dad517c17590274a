/*
 * Places, draws, stores and reloads a roof fan whose sizes come from a catalogue row.
 * ApplyRoofFanRow links the row to the element's parameters: reading a stored block, loading from
 * the catalogue and sketching a preview all pass row_ through it. Draw then computes the ends and
 * their directions from those parameters and draws a plan or an elevation by the binding, which is
 * 0 in a vertical section and 1 elsewhere. On placement an accepted duct end settles the position
 * before the base class commits.
 */
#include "ventroof.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "elemtypes.h"
#include "factory.h"
#include "insert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "textbuf.h"
#include "ventcnl.h"
#include "ventos.h"

CDtaRoofVent::CDtaRoofVent() {
  // The row is packed, so the fill covers its 419 bytes with no padding between them; the two
  // codes must be set after it.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  Vbros = -1.0f;
  kNazn = -1.0f;
}

// The swap is its own inverse, so it serves both directions. A row read from the table needs it
// exactly once: a second call would put the purpose code back where the discharge is expected.
void ExchangeRoofFanCodes(CDtaRoofVent* row) {
  const float v = row->Vbros;
  row->Vbros = row->kNazn;
  row->kNazn = v;
}

void ApplyRoofFanRow(ElementParams* p, const CDtaRoofVent& row,
                     bool forceBinding) {
  p->L = row.H;
  p->L3 = row.H2;
  p->R = row.H1;
  // The array counts from 0: end[1] is end 2 and takes the casing width, end[0] is end 1 and takes
  // the inlet diameter.
  p->end[1].A = row.D;
  p->end[1].B = 0;
  p->end[0].A = row.d;
  p->end[0].B = 0;
  p->variant = FanVariantCode(row.N_Vent);
  CopyText(p->mat.name, FieldText(row.MK_VENT).c_str());
  CopyText(p->mat.text2, FieldText(row.MK_Motor).c_str());
  // A binding point already chosen survives, unless binding is forced and the inlet piece is
  // shorter than 0.1.
  if (p->bindPoint == 0 || (forceBinding && row.H1 < 0.1f)) p->bindPoint = 1;
  // Rounds to the nearest whole code: 0.9 gives 1, and the unset -1 becomes -0.5 and truncates to
  // 0, the sideways discharge. The cast to an integer is made only for a code that FanSizeUsable
  // accepts.
  const double code = std::trunc(row.Vbros + 0.5);
  p->mat.code = FanSizeUsable(code) ? static_cast<int32_t>(code) : 0;
  p->mat.thickness = row.kNazn;
  p->mass = row.m;
}

CDtaComVent CommonRowOf(const CDtaRoofVent& row) {
  constexpr size_t kHead = sizeof(FanRowHead), kTail = sizeof(FanRowTail);
  constexpr size_t kTailOffset = offsetof(CDtaRoofVent, D1);
  // Ties the tail to the end of the row: D1 at 148 plus 271 bytes makes 419. The fields H, H2, H1
  // and D, bytes 132 to 147, drop out between the two copies.
  static_assert(kTailOffset + kTail == sizeof(CDtaRoofVent));
  CDtaComVent common;
  const char* from = reinterpret_cast<const char*>(&row);
  char* to = reinterpret_cast<char*>(&common);
  std::memcpy(to, from, kHead);
  std::memcpy(to + kHead, from + kTailOffset, kTail);
  return common;
}

bool OpenRoofFanCatalogue(int type, int* source, int* relation) {
  return OpenCatalogue<CDtaRoofVent>(type, source, relation);
}

// ---------------------------------------------------------------------------
// CVentRoof
// ---------------------------------------------------------------------------
CVentRoof::CVentRoof() {
  forceBinding_ = 1;
  type_ = kRoofFan;
  SetTypeName();
}

void CVentRoof::TakeLayerBinding() {
  if (layer_.section == 1) {
    params_.binding = 0;
    params_.angle = 0;
  } else {
    params_.binding = 1;
  }
}

// Lays the ends out along y with the binding point at the origin, then turns them for a plan. For
// R = 300, binding point 1 puts end 2 at y = 300, while another binding point puts end 1 at y =
// -300.
void CVentRoof::CalcGeometry() {
  ElementParams& p = params_;
  // Without an inlet piece the ends still stand 200 apart, so the axis keeps a direction; the
  // drawing code has to undo this spacing itself.
  const double b = p.R < 0.1 ? 200 : p.R;
  for (int i = 0; i < 3; ++i) p.end[i].x = p.end[i].y = p.end[i].z = 0;
  if (p.bindPoint == 1)
    p.end[1].y = b;
  else
    p.end[0].y = -b;
  const double d = p.end[0].A;
  p.end[2].x = p.end[0].x + d / 2;
  p.end[2].y = p.end[0].y;
  p.end[2].z = p.end[0].z;
  p.x4 = p.end[0].x;
  p.y4 = p.end[0].y;
  p.z4 = p.end[0].z + d / 2;
  if (p.binding == 1) RotateEndsYZ(90);
}

// End 2 gets 2, which AcceptsEnd takes neither in a plan nor in a vertical section. End 1 depends
// on the binding, so the binding must be settled first.
void CVentRoof::SetEndDirections() {
  ElementParams& p = params_;
  p.end[1].dirCode = 2;
  if (p.binding == 0) p.end[0].dirCode = 0;
  if (p.binding == 1) p.end[0].dirCode = -1;
}

int CVentRoof::Draw(int view) {
  ElementParams& p = params_;
  const CDtaRoofVent& r = row_;
  // Unusable sizes stop here, before the ends are touched. The result is 2 on every path, so a
  // caller can't tell from it whether something was drawn.
  if (!FanSizeUsable(p.R) || !FanSizeUsable(p.L) || !FanSizeUsable(p.L3) ||
      !FanSizeUsable(p.end[0].A) || !FanSizeUsable(p.end[1].A) ||
      !CatalogueRowFinite(r))
    return 2;
  CalcGeometry();
  SetEndDirections();
  // End 1 faces away from end 2: with end 2 straight above, 90 becomes 270. This needs the
  // positions CalcGeometry has just set.
  p.end[0].angle = GetDistance12() > 0.1 ? GetAngle12() + 180 : 0;
  // A negative view updates geometry and directions without drawing.
  if (view < 0) return 2;
  if (p.binding != 0)
    DrawPlanView();
  else
    DrawSectionView();
  return 2;
}

void CVentRoof::DrawPlanView() {
  const double D = params_.end[1].A, D1 = row_.D1;
  // Widths that differ by 0.2 or less count as one, so a single outline is drawn instead of two
  // nearly coinciding ones.
  const bool twoSizes = std::fabs(D / 2 - D1 / 2) > 0.1;
  if (params_.mat.code == 1) {
    DrawRectAt(-D / 2, 0, D, D);
    if (twoSizes) DrawRectAt(-D1 / 2, 0, D1, D1);
  } else {
    if (twoSizes) HostDrawCircle(0, 0, D / 2, 1);
    HostDrawCircle(0, 0, D1 / 2, 1);
  }
  HostDrawCircle(0, 0, 0.01, 1);
}

void CVentRoof::DrawSectionView() {
  const ElementParams& p = params_;
  CDtaRoofVent& r = row_;
  // A row without a base width is drawn with the casing's.
  if (r.D2 < 0.1f) r.D2 = r.D;
  const bool inlet = r.H1 >= 0.1f;
  const double x1 = p.end[0].x, y1 = p.end[0].y;
  // Without an inlet piece the base is put at end 1, because end 2 lies at the substitute distance
  // of 200.
  const double x2 = inlet ? p.end[1].x : x1, y2 = inlet ? p.end[1].y : y1;
  // Heights count from end 1. With y1 = 0, H1 = 100, H = 700 and H2 = 300 the base lies at 100,
  // the bottom of the hood at 400 and the top at 700.
  const double top = y1 + r.H, hood = top - r.H2;
  const double D = r.D, D1 = r.D1, D2 = r.D2, d = r.d;
  auto line = [&](double ax, double ay, double bx, double by) {
    DrawSegment(ax, ay, bx, by, -1);
  };
  // The casing with its base line.
  line(x2 - D2 / 2, y2, x1 - D / 2, hood);
  line(x1 - D / 2, hood, x1 - D1 / 2, top);
  line(x1 - D1 / 2, top, x1 + D1 / 2, top);
  line(x1 + D1 / 2, top, x1 + D / 2, hood);
  line(x1 + D / 2, hood, x2 + D2 / 2, y2);
  line(x2 + D2 / 2, y2, x2 - D2 / 2, y2);
  if (inlet) {
    // The inlet has no top line, since the casing's base closes it. Its bottom is drawn in two
    // halves that meet at end 1.
    line(x2 + d / 2, y2, x1 + d / 2, y1);
    line(x1 + d / 2, y1, x1, y1);
    line(x1, y1, x1 - d / 2, y1);
    line(x1 - d / 2, y1, x2 - d / 2, y2);
  }
  line(x1 - D / 2, hood, x1 + D / 2, hood);
}

// ---------------------------------------------------------------------------
// Joining and commit
// ---------------------------------------------------------------------------
bool CVentRoof::AcceptsEnd(ParamTest end) {
  if (IsFanType(end.ownerType) || IsAirTerminal(end.ownerType)) return false;
  if (layer_.section == 0) return end.dirCode == 1;
  // In a vertical section the end must point up within one degree: 89.2 passes, 88.9 does not. The
  // angle is not normalised, so 450 is refused.
  if (layer_.section == 1)
    return end.dirCode == 0 && std::isfinite(end.angle) &&
           std::fabs(end.angle - 90) <= 1.0;
  return true;
}

// Keeps the outcome of the base class's snap but puts the position back.
bool CVentRoof::SnapToEnd(double x, double y, bool fit) {
  ElementParams& p = params_;
  const double px = p.x, py = p.y, pz = p.z;
  const bool snapped = CElement::SnapToEnd(x, y, fit);
  p.x = px;
  p.y = py;
  p.z = pz;
  return snapped;
}

// On an end facing up the fan stands over the end's point, raised by the
// length of the flexible insert it places at its inlet, so that the insert
// runs from the end up to the fan (up the elevation on a plan, up the
// drawing in a section); a fan without an insert sits on the end itself.
bool CVentRoof::CommitPlacement(CursorPreview* preview) {
  ElementParams& p = params_;
  const double y = p.y, z = p.z;
  ParamTest end;
  if (CurrentCommand && CurrentCommand->SnapToConnection(&end, x_, y_) &&
      AcceptsEnd(end)) {
    // With an insert of 150 on an end at height 3000 the fan goes to 3150, in y for binding 0 and
    // in z for binding 1.
    const double rise = FanInletInsertLength(p);
    x_ = end.x;
    y_ = end.y + (p.binding == 0 ? rise : 0);
    p.z = end.z + (p.binding == 0 ? 0 : rise);
  } else if (layer_.section == 1) {
    y_ = p.y;
  }
  recheckAfterFit_ = 0;
  const bool result = CElement::CommitPlacement(preview);
  // The height taken from the end serves this commit only; the next placement starts again from
  // the height set before.
  p.y = y;
  p.z = z;
  return result;
}

void CVentRoof::PrepareRequest() {
  ElementParams& p = params_;
  request_ = RequestInfo{};
  request_.title = name_;
  const bool inlet = p.R > 0.1;
  const bool upwards = p.mat.code == 1;
  if (ConnectionPointCount() == 0) {
    // The placing mode survives here only for an upward discharge in a plan.
    if (!(upwards && layer_.section == 0)) p.placeMode = 0;
    request_.menu = inlet ? 848 : 847;
  } else if (layer_.section == 1) {
    p.placeMode = 0;
    p.angle = 0;
    request_.menu = inlet ? 848 : 847;
  } else if (upwards) {
    request_.menu = inlet ? 848 : 847;
  } else if (!p.placeMode) {
    request_.menu = inlet ? 859 : 916;
  } else {
    request_.menu = inlet ? 860 : 917;
  }
}

void CVentRoof::PlaceAccessories() {
  if (params_.mounting) return;
  ElementParams copy = params_;
  // The insert belongs at the inlet, so it is attached with binding point 1 whatever the fan's own
  // is; working on a copy leaves params_ alone.
  copy.bindPoint = 1;
  bool attached = false;
  {
    CInsertCir insert;
    attached = insert.AttachTo(kRoofFan, copy);
  }
  if (attached && CurrentCommand) CurrentCommand->UpdateConnections();
}

// ---------------------------------------------------------------------------
// Stored block, heights, texts, rebuild
// ---------------------------------------------------------------------------
void CVentRoof::UnpackClassData() {
  ApplyRoofFanRow(&params_, row_, forceBinding_ != 0);
  TakeFanDuty(stored_, &params_);
}

bool CVentRoof::ReadUserData(HostRef object) {
  RoofFanUserData block;
  // Both checks come before the first assignment, so a failed read leaves the element as it was.
  if (!ReadBlock(object, &block, sizeof block)) return false;
  const CDtaRoofVent row = block.row;
  if (!FanBlockSound(block, {row.H, row.H1, row.H2, row.D, row.D1, row.D2,
                             row.d, row.N_Vent, row.m, row.Vbros}))
    return false;
  stored_ = block;
  if (layer_.section == 1) head_.angle = 0;
  row_ = row;
  CVentRoof::UnpackClassData();
  return true;
}

void CVentRoof::WriteUserData(HostRef object, uint8_t flag) {
  // The stored block must take the current row and duty before it is written, since only stored_
  // goes to the object.
  KeepFanDuty(row_, params_, &stored_);
  WriteBlock(object, &stored_, sizeof stored_, flag);
}

double CVentRoof::GetMountingHeight() {
  return layer_.section != 0 ? params_.y : params_.z;
}

bool CVentRoof::LoadEquipmentParams(ElementParams* record) {
  params_ = *record;
  // The two search keys are saved now because ApplyRoofFanRow later overwrites both texts.
  const std::string model = FieldText(params_.mat.name);
  const std::string motor = FieldText(params_.mat.text2);
  int source = 0, relation = 0;
  if (!OpenRoofFanCatalogue(kRoofFan, &source, &relation)) return false;
  bool found = false;
  CDtaRoofVent row;
  while (ReadCatalogueRow(source, relation, &row)) {
    if (CatalogueRowFinite(row) && FieldText(row.MK_VENT) == model &&
        FieldText(row.MK_Motor) == motor) {
      // Only the matching row is put into the chosen order; the search stops at the first match.
      ExchangeRoofFanCodes(&row);
      row_ = row;
      found = true;
      break;
    }
    // Clears the row so that nothing from one record carries over into the next.
    row = CDtaRoofVent();
  }
  CloseCatalogue(source, relation);
  ApplyRoofFanRow(&params_, row_, forceBinding_ != 0);
  if (found) RunParamsDialog(10);
  return found;
}

void CVentRoof::SpecificationText(ElementParams, std::string* name,
                                  std::string* mark, bool oneLine,
                                  bool grouped) {
  BuildFanSpecText(name, mark, oneLine, grouped, 2000, -1,
                   FieldText(row_.MK_VENT), FieldText(row_.MK_Motor), row_.P,
                   row_.n);
}

bool CVentRoof::RebuildObject(HostRef old, ElementParams* record, bool keep,
                              int number) {
  params_ = *record;
  // Reads the old object's block, which puts the stored row's sizes over those of the record. The
  // end positions still come from the record, and the distance between them then decides the
  // binding.
  KeepObjectData(old);
  if (GetDistance12() >= 0.1) {
    params_.angle = 0;
    params_.binding = 0;
  } else {
    params_.binding = 1;
  }
  CreateAndReadBack(record, keep, number);
  return true;
}

HostRef CVentRoof::DrawSketch(int bp, CDtaRoofVent row) {
  if (!CatalogueRowFinite(row) || !FanSizeUsable(row.D) ||
      !FanSizeUsable(row.H))
    return 0;
  if (row.D > 0.1f) {
    // Scales the preview to a casing width of 600: for D = 300 the factor is 2 and H = 500 becomes
    // 1000. The caller's row is untouched, but row_ and params_ keep the scaled sizes.
    const float k = 600.0f / row.D;
    row.d *= k;
    row.D2 *= k;
    row.D1 *= k;
    row.H *= k;
    row.H1 *= k;
    row.H2 *= k;
    row.D = 600;
  }
  ElementParams& p = params_;
  row_ = row;
  ApplyRoofFanRow(&p, row_, forceBinding_ != 0);
  p.binding = layer_.section == 1 ? 0 : 1;
  p.bindPoint = 1;
  forceBinding_ = 0;
  const double b = std::max(p.L, p.end[1].A);
  const double w = 1.8 * b, h = 1.8 * b;
  const double size = CalcDiagonal(w, h) * 1.2 * 0.5;
  HostRef group = HostOpenGroup(1);
  Draw(1);
  if (p.binding == 1) {
    DrawEndNumbers(static_cast<int16_t>(bp), size, 0, true);
  } else if (p.R > 0.1) {
    DrawEndNumberRotated(1, 1, size, 0, true);
    DrawEndNumberRotated(2, 1, size, 0, true);
  } else {
    // Joins the ends again after Draw spread them by 200, so the number stands at the fan's base.
    // Before Draw this would be lost.
    p.end[1].x = p.end[0].x;
    p.end[1].y = p.end[0].y;
    DrawEndNumberRotated(bp, 1, size, 0, true);
  }
  const double extents[8] = {-w / 2, 0, w / 2, 0, 0, -h / 2, 0, h / 2};
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

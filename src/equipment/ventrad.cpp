/*
 * Manages a radial fan with a round inlet as end 1 and a rectangular outlet as end 2. The
 * selection in fan_ and the outline in geometry_ are its working state, and the record carries
 * part of the selection in fields meant for other uses. SaveToObject collects both into the stored
 * block and writes it; ReadUserData checks and restores them, and UnpackHeader then spreads them
 * over the record. Elevations are worked out from the floor, the installation height and the bound
 * port, in one direction while placing and in the other while saving. The fromObject_ flag
 * separates a fan read from a drawing from a new one.
 */
#include "ventrad.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "cdic.h"
#include "drawjournal.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "insert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "textbuf.h"

namespace {

// The whole part of a number a 16- or 32-bit field can hold, else 0.
int32_t WholePart(double v) {
  // The range is checked before the cast, because converting a value outside the integer's range
  // is undefined. The limit of 2e9 lies just under the 32-bit maximum of 2147483647.
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int32_t>(std::trunc(v));
}
int16_t ShortPart(double v) {
  // A value just past the limit, such as 32767.5, gives 0 rather than being cut to 32767.
  if (!std::isfinite(v) || std::fabs(v) > 32767) return 0;
  return static_cast<int16_t>(std::trunc(v));
}

// Not-a-number and infinity fail as well as values that reach the limit.
bool Sound(double v, double limit) {
  return std::isfinite(v) && std::fabs(v) < limit;
}

bool DimensionsSound(const FanDimensions& m) {
  return StoredValuesSound({m.d, m.s2, m.h2, m.h, m._H, m.D, m.a1, m.b1, m.L});
}

bool GeometrySound(const RadialFanGeometry& g) {
  for (const ProfilePoint& p : {g.outerTop, g.innerTop, g.box1, g.box2,
                                g.innerFoot, g.outlet, g.outletAxis})
    if (!Sound(p.x, 1e8) || !Sound(p.y, 1e8)) return false;
  return Sound(g.casingOffset, 1e8);
}

bool FanDataSound(const RadialFanData& f) {
  return StoredValuesSound(
             {f.fanNumber, f.power, f.speed, f.support, f.installHeight}) &&
         Sound(f.end1x, 1e9) && Sound(f.end1y, 1e9) && DimensionsSound(f.dims);
}

}  // namespace

RadialFanData::RadialFanData() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

RadialFanGeometry::RadialFanGeometry() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

// The block is written to the drawing byte for byte, so the clearing covers any padding as well.
RadialFanUserData::RadialFanUserData() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

// The mouth must not lie lower than half of D. With D 600, an _H of 250 becomes 330, while exactly
// 300 stays because the comparison is strict.
void RaiseOutletMouth(FanDimensions* m) {
  const float D = m->D, H = m->_H;
  if (D / 2 > H) m->_H = D / 2 + 30;
}

FanDimensions DimensionsOf(const CRecordVentRad& r) {
  FanDimensions m;
  m.d = r.d;
  m.s2 = r.s2;
  m.h2 = r.h2;
  m.h = r.h;
  m._H = r._H;
  m.D = r.D;
  m.a1 = r.a1;
  m.b1 = r.b1;
  m.L = r.L;
  return m;
}

bool OpenFanCatalogue(int type, int* source, int* relation) {
  return OpenCatalogue<CRecordVentRad>(type, source, relation);
}

// Reverses the packing done in UnpackHeader: flow travels in L3, pressure in the third end's B,
// design in L and purpose in R. The caller must already have taken the 1000 mark off the
// thickness.
void FanDataFromRecord(const ElementParams& p, RadialFanData* fan) {
  std::memset(fan->mark, 0, sizeof fan->mark);
  std::memset(fan->motor, 0, sizeof fan->motor);
  CopyText(fan->mark, FieldText(p.mat.name).c_str());
  CopyText(fan->motor, FieldText(p.mat.text2).c_str());
  fan->flow = WholePart(p.L3);
  fan->pressure = WholePart(p.end[2].B);
  fan->design = ShortPart(p.L);
  fan->purpose = ShortPart(p.R);
  // The added half rounds before the fraction is cut off, so an angle held as 89.9998 still comes
  // back as 90.
  fan->rotation = WholePart(p.mat.code + 0.5) != 0 ? 1 : 0;
  fan->angle = ShortPart(p.mat.thickness + 0.5);
}

// ---------------------------------------------------------------------------
// CVentRad
// ---------------------------------------------------------------------------
CVentRad::CVentRad() {
  type_ = kRadialFan;
  adjustPoints_ = 1;
  flangeRadius_ = inletHalfWidth_ = 50.0;
  outlineHeight_ = outlineWidth_ = 0;
  ownGroup_ = 0;
  SetTypeName();
  SyncBindingVariant();
  fromObject_ = 0;
  lastRotation_ = 3;
  // AdjustPoint and RecalcInstallHeight both measure from this elevation.
  floorElevation_ = LinkedFloorElevation(layer_);
}

// A fan read from a drawing keeps its stored view; a new one follows the kind of layer it is
// placed on.
void CVentRad::SyncBindingVariant() {
  if (!fromObject_) params_.binding = layer_.section != 0 ? 1 : 0;
}

// The outline is computed last because it depends on the data just set.
void CVentRad::SetDataForPreview(ElementParams record, RadialFanData fan) {
  params_ = record;
  fan_ = fan;
  ComputeGeometry();
}

// Height of the bound port above the inlet axis: zero at the inlet, the outlet's own offset
// otherwise. AdjustPoint adds it and RecalcInstallHeight subtracts it, which keeps the two
// consistent.
double CVentRad::Rise() const {
  return params_.bindPoint == 1 ? 0 : geometry_.outlet.y;
}

// The level is the sum of floor, installation height, h and rise: 3000 + 200 + 500 + 0 gives 3700.
// On a plan it becomes z; in a section it replaces y, but only when setY is given.
void CVentRad::AdjustPoint(double* x, double* y, bool setY) {
  ElementParams& p = params_;
  const double level =
      floorElevation_ + fan_.installHeight + fan_.dims.h + Rise();
  if (p.binding == 0) {
    p.z = level;
    return;
  }
  if (setY) *y = level;
  p.x = *x;
  p.y = *y;
  // A z close to zero counts as not set and is taken from the view.
  if (std::fabs(p.z) < 0.1) p.z = GetViewElevation();
}

HostRef CVentRad::GetPhantom(int view, double x, double y, double angle,
                             bool place, bool save) {
  // RebuildObject switches this off so that a stored point is not moved to a calculated level. The
  // adjusted point must reach the record before the base class uses it.
  if (adjustPoints_) AdjustPoint(&x, &y, save);
  params_.x = x;
  params_.y = y;
  return CElement2::GetPhantom(view, x, y, angle, place, save);
}

// Names the CCursor version directly, so cursor handling in any class between is passed over.
int CVentRad::OnCursorMove(double x, double y, double angle, RequestInfo* info,
                           CursorPreview* preview) {
  return CCursor::OnCursorMove(x, y, angle, info, preview);
}

HostRef CVentRad::DrawToGroup(int view) {
  // The handle is remembered so that RebuildObject can release the group later.
  ownGroup_ = HostOpenGroup(1);
  Draw(view);
  HostCloseGroup();
  return ownGroup_;
}

void CVentRad::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  // In a section the orientation comes from the view's rotation, so the angle is held at 0.
  if (layer_.section != 0) {
    params_.placeMode = 0;
    params_.angle = 0;
    request_.menu = 871;
  } else {
    params_.placeMode = 1;
    request_.menu = 848;
  }
}

void CVentRad::CalcAreaMass(ElementParams* record) {
  MassFromCatalogue(record);
  record->ratio = 0.1f;
}

// At most one port gets a nonzero code. In a section, rotations 1 and 3 give it to the inlet;
// otherwise the outlet's code depends on the fan's angle, and an angle outside the listed cases,
// such as 225, leaves both at 0.
void CVentRad::SetEndDirections() {
  ElementParams& p = params_;
  const int a = fan_.angle;
  int16_t e1 = 0, e2 = 0;
  if (p.binding != 0) {
    if (p.rotation == 1) {
      e1 = 1;
    } else if (p.rotation == 3) {
      e1 = -1;
    } else {
      switch (a) {
        case 45:
        case 315:
          e2 = 2;
          break;
        case 90:
          e2 = 1;
          break;
        case 135:
          e2 = -2;
          break;
        case 270:
          e2 = -1;
          break;
        default:
          break;
      }
    }
  } else {
    switch (a) {
      case 0:
        e2 = 1;
        break;
      case 45:
      case 315:
        e2 = 2;
        break;
      case 135:
        e2 = -2;
        break;
      case 180:
        e2 = -1;
        break;
      default:
        break;
    }
  }
  p.end[0].dirCode = e1;
  p.end[1].dirCode = e2;
}

// Width and height of the outlet trade places in the stored form, except in section views 0 and 2.
// With s2 300 and h2 200 a fan saved on a plan gets A 200 and B 300, and the working form has them
// the other way round.
void CVentRad::SetPortSizes(bool stored) {
  ElementParams& p = params_;
  const FanDimensions& m = fan_.dims;
  p.end[0].A = m.d;
  p.end[0].B = 0;
  const bool sideways =
      layer_.section != 0 && (p.rotation == 0 || p.rotation == 2);
  if (!stored || sideways) {
    p.end[1].A = m.s2;
    p.end[1].B = m.h2;
  } else {
    p.end[1].A = m.h2;
    p.end[1].B = m.s2;
  }
  p.end[2].A = m.D;
}

// ---------------------------------------------------------------------------
// Storing and reading back
// ---------------------------------------------------------------------------
void CVentRad::RecalcInstallHeight() {
  // Solves AdjustPoint's sum for the installation height: 3700 - 3000 - 500 - 0 gives 200.
  const ElementParams& p = params_;
  const double E = layer_.section != 0 ? p.y : p.z;
  const double rise = Rise();
  double H = E - floorElevation_ - fan_.dims.h - rise;
  // The second sum is the elevation itself, so a point at level 0 gives a height of 0 instead of,
  // say, -3500 over a floor at 3000. The first does the same when the elevation equals h.
  if (std::fabs(floorElevation_ + H + rise) < 0.1 ||
      std::fabs(H + floorElevation_ + fan_.dims.h + rise) < 0.1)
    H = 0;
  fan_.installHeight = Sound(H, 1e9) ? static_cast<float>(H) : 0.0f;
}

void CVentRad::SaveToObject(HostRef object) {
  ElementParams& p = params_;
  stored_.x = p.x;
  stored_.y = p.y;
  stored_.z = p.z;
  // A fan read from a drawing and bound at its inlet keeps its stored height unless the settings
  // ask for a new position. The test reads the old stored bind point, so it has to come before the
  // assignment further down.
  const bool askNew = GlobalVent && GlobalVent->LibConfig().askNewPosition;
  if (!(fromObject_ && !askNew && stored_.bindPoint == 1))
    RecalcInstallHeight();
  stored_.angle = static_cast<float>(p.angle);
  stored_.rotation = p.rotation;
  stored_.bindPoint = p.bindPoint;
  stored_.binding = p.binding;
  stored_.mass = p.mass;
  stored_.p = p.p;
  if (GlobalVent && GlobalVent->ProjConfig().database[0]) {
    char name[20];
    // If no name is found, the one already in the block stays.
    if (GlobalVent->GetDatabaseName(name)) CopyText(stored_.database, name);
  }
  // Puts the outlet sizes in the record into their stored order; UnpackHeader sets them back to
  // the working order.
  SetPortSizes(true);
  stored_.fan = fan_;
  stored_.geometry = geometry_;
  WriteUserData(object, 4);
}

// Writes stored_ exactly as it stands. Changes to the selection or the outline get in only through
// SaveToObject, which copies them first.
void CVentRad::WriteUserData(HostRef object, uint8_t flag) {
  const std::string title = DicString(3038);
  HostWriteMacroDataEx(object, &stored_, sizeof stored_, kLibraryPath,
                       title.c_str(), kRadialFan, flag);
  NoteDrawingChange(object);
}

bool CVentRad::ReadUserData(HostRef object) {
  // The block has no common head: it is size-checked and read whole.
  if (HostMacroDataSize(object) != static_cast<int>(sizeof stored_))
    return false;
  // Values are checked in a local copy, so a rejected block changes nothing in the fan.
  RadialFanUserData block;
  if (HostReadMacroData(object, &block, sizeof block) !=
      static_cast<int>(sizeof block))
    return false;
  if (!Sound(block.x, 1e9) || !Sound(block.y, 1e9) || !Sound(block.z, 1e9) ||
      !Sound(block.angle, 1e6) || !StoredValuesSound({block.p, block.mass}) ||
      !FanDataSound(block.fan) || !GeometrySound(block.geometry))
    return false;
  // Texts end inside their fields.
  block.database[sizeof block.database - 1] = 0;
  block.fan.mark[sizeof block.fan.mark - 1] = 0;
  block.fan.motor[sizeof block.fan.motor - 1] = 0;
  block.fan.isolator[sizeof block.fan.isolator - 1] = 0;
  stored_ = block;
  // From here on the stored view is kept by SyncBindingVariant, and SaveToObject may keep the
  // stored height.
  fromObject_ = 1;
  fan_ = stored_.fan;
  geometry_ = stored_.geometry;
  return true;
}

void CVentRad::KeepObjectData(HostRef object) {
  if (!ReadUserData(object)) return;
  fan_ = stored_.fan;
  geometry_ = stored_.geometry;
}

void CVentRad::UnpackHeader() {
  ElementParams& p = params_;
  const RadialFanUserData& b = stored_;
  p.x = x_ = b.x;
  p.y = y_ = b.y;
  p.z = b.z;
  p.angle = b.angle;
  p.rotation = b.rotation;
  p.bindPoint = b.bindPoint;
  p.binding = b.binding;
  p.p = b.p;
  p.mass = b.mass;
  // The field is cleared first and ended at the block's own length, so a name that fills the
  // block's field still terminates.
  std::memset(p.database, 0, sizeof p.database);
  std::memcpy(p.database, b.database, sizeof b.database);
  p.database[sizeof b.database - 1] = 0;
  // With switching enabled, a database name found for this fan also becomes the project's current
  // database.
  if (GlobalVent && GlobalVent->databaseSwitching && p.database[0]) {
    char path[255];
    if (GlobalVent->FindDatabase(p.database, path))
      CopyText(GlobalVent->ProjConfig().database, path);
  }
  fan_ = b.fan;
  std::memset(p.mat.name, 0, sizeof p.mat.name);
  std::memset(p.mat.text2, 0, sizeof p.mat.text2);
  CopyText(p.mat.name, FieldText(fan_.mark).c_str());
  CopyText(p.mat.text2, FieldText(fan_.motor).c_str());
  p.L3 = fan_.flow;
  p.end[2].B = fan_.pressure;
  p.L = fan_.design;
  p.R = fan_.purpose;
  p.mat.code = fan_.rotation;
  // The added 1000 marks the record as holding a fan angle: 90 is kept as 1090, and an angle of 0
  // can still be told from an empty field. LoadEquipmentParams tests the mark and removes it.
  p.mat.thickness = static_cast<float>(fan_.angle) + 1000.0f;
  // Bound at the outlet, the height is worked out again from the elevation. This uses the outlet
  // position in geometry_, which ReadUserData must have filled already.
  if (p.bindPoint == 2) RecalcInstallHeight();
  geometry_ = b.geometry;
  SetPortSizes(false);
  p.variant = FanVariantCode(fan_.fanNumber);
  // Comes last because the codes depend on the view, rotation and angle restored above.
  SetEndDirections();
}

// ---------------------------------------------------------------------------
// Dialog, orientation, rebuilding
// ---------------------------------------------------------------------------
bool CVentRad::RunParamsDialog(int mode) {
  // Kept so that a change of size can be noticed after the dialog. If the dialog fails, the
  // function returns before the outline is recomputed.
  const FanDimensions before = fan_.dims;
  if (!CElement::RunParamsDialog(mode)) return false;
  // Another size: its support and outline are measured again.
  if (std::memcmp(&before, &fan_.dims, sizeof before) != 0) {
    fan_.support = 0;
    outlineHeight_ = outlineWidth_ = 0;
  }
  const uint8_t keep = fromObject_;
  // The outline is computed as for a new fan, then the flag is put back so that a later save still
  // knows where the fan came from.
  fromObject_ = 0;
  ComputeGeometry();
  fromObject_ = keep;
  return true;
}

bool CVentRad::FindOrientation(ElementParams target) {
  ElementParams& p = params_;
  if (p.binding == 0) {
    // Seen from above the fan turns about its point.
    p.rotation = 0;
    // Quarter turns are tried from the record's own angle, for example 30, 300, 210 and 120. After
    // four failures the angle is back where it began.
    for (int i = 0; i < 4; ++i) {
      if (PlacementMatches(&target)) return true;
      p.angle -= 90;
      if (p.angle < 0) p.angle += 360;
    }
    return false;
  }
  // In a section it shows one of its four views.
  p.angle = 0;
  // The view that matches stays in the record, and the commit then uses it.
  for (int16_t r = 0; r < 4; ++r) {
    p.rotation = r;
    if (PlacementMatches(&target)) return true;
  }
  return false;
}

bool CVentRad::RebuildObject(HostRef old, ElementParams* record, bool keep,
                             int number) {
  // The stored point must be committed as it is, so GetPhantom may not raise it to the calculated
  // level.
  adjustPoints_ = 0;
  params_ = *record;
  const ElementParams local = *record;
  KeepObjectData(old);
  // With no matching orientation the function stops before anything is drawn.
  if (!FindOrientation(local)) return false;
  ElementParams& p = params_;
  x_ = p.x;
  y_ = p.y;
  HostRef object = Commit(p.x, p.y, p.angle);
  ElementParams back;
  ReadElementFromObject(&back, this, object, true, false);
  *record = params_;
  // When the object is not to be kept, it was needed only to refresh the record, so it and the
  // fan's own group are removed. Clearing the handle prevents a second release.
  if (!keep) {
    if (object && HostObjectExists(object)) DeleteDrawingObject(object);
    if (ownGroup_ && HostObjectExists(ownGroup_)) HostReleaseGroup(ownGroup_);
    ownGroup_ = 0;
  } else if (number >= 0) {
    HostSetObjectNumber(object, number);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Inserts, stored selection, texts
// ---------------------------------------------------------------------------
void CVentRad::PlaceAccessories() {
  if (params_.mounting) return;
  ElementParams copy = params_;
  // The bind point of the copy selects the port: the round insert goes to the inlet, then the
  // rectangular one to the outlet. Their results are not checked, so one failing does not stop the
  // other.
  copy.bindPoint = 1;
  {
    CInsertCir insert;
    insert.AttachTo(kRadialFan, copy);
  }
  copy.bindPoint = 2;
  {
    CInsertRect insert;
    insert.AttachTo(kRadialFan, copy);
  }
  if (CurrentCommand) CurrentCommand->UpdateConnections();
}

bool CVentRad::LoadEquipmentParams(ElementParams* record) {
  params_ = *record;
  ElementParams& p = params_;
  // Written as a negated comparison so that not-a-number is refused too. A value below 1000
  // carries no stored selection.
  if (!(p.mat.thickness >= 1000)) return false;
  // Must come before the unpacking, or an angle of 90 would be read as 1090.
  p.mat.thickness -= 1000;
  FanDataFromRecord(p, &fan_);
  const std::string mark = FieldText(fan_.mark);
  const std::string motor = FieldText(fan_.motor);
  CRecordVentRad row;
  // The table's texts need only occur within the stored ones, so the design and purpose codes are
  // compared as well to settle the row.
  if (!FindCatalogueRow(kRadialFan, &row, [&](const CRecordVentRad& r) {
        return mark.find(FieldText(r.MK_VENT)) != std::string::npos &&
               motor.find(FieldText(r.MK_Motor)) != std::string::npos &&
               std::fabs(r.kIsp - fan_.design) < 0.1 &&
               std::fabs(r.kNazn - fan_.purpose) < 0.1;
      }))
    return false;
  // The dialog shows the stored selection, not the remembered defaults.
  fan_.dims = DimensionsOf(row);
  return RunParamsDialog(10);
}

void CVentRad::SpecificationText(ElementParams, std::string* name,
                                 std::string* mark, bool oneLine,
                                 bool grouped) {
  // The texts come from fan_, not from the record passed in. The model goes into the name only in
  // the form with several lines, but the mark has both model and motor either way.
  const RadialFanData& f = fan_;
  const std::string size = FieldText(f.mark);
  std::string s = DicString(1800);
  if (!oneLine) s += "\r\n" + size;
  s += ", " + DicString(1827) + " " + DicString(f.rotation != 0 ? 1825 : 1826);
  char angle[32];
  std::snprintf(angle, sizeof angle, "%i@1 ,\r\n", static_cast<int>(f.angle));
  s += angle + DicString(1828);
  if (!oneLine) s += "\r\n";
  s += " " + FanPowerText(f.power, grouped) + FanSpeedText(f.speed) + "\r\n";
  s += FanIsolatorText(f.isolator, sizeof f.isolator, f.isolators);
  // Either output may be null when the caller wants just one of the texts.
  if (name) *name = s;
  if (mark) *mark = size + "\r\n" + FieldText(f.motor);
}

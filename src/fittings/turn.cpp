/*
 * Computes, stores, fits and sketches duct elbows of 45 and 90 degrees, round or rectangular. The
 * working state is params_: end 1 holds the section, end 2 is given the same one, and the third
 * end carries the corner where the two end axes meet. Draw has the geometry computed before it
 * draws, and the binding, side and effective rotation decide where the points go. The catalogue
 * lookup supplies the radius R, so it has to come before geometry, area and mass. ReadUserData and
 * then UnpackClassData bring a stored elbow back.
 */
#include "turn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "arrvent.h"
#include "elemtypes.h"
#include "servisv.h"
#include "turncir.h"
#include "turnrect.h"

namespace {

bool Is45(int16_t code) { return code == kElbow45 || code == kElbow45Mirrored; }
bool Is90(int16_t code) { return code == kElbow90 || code == kElbow90Mirrored; }
bool IsRound(const EndParams& e) { return e.B < 0.1; }
bool IsRoundType(uint32_t t) { return t == 7 || t == 14; }
bool IsRectType(uint32_t t) { return t == 2 || t == 13; }

void SetPoint(EndParams& e, double x, double y, double z) {
  e.x = x;
  e.y = y;
  e.z = z;
}

}  // namespace

// ---------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------
int16_t EffectiveRotation(ElementParams r) {
  if (r.end[0].B < 0.1 || r.variant <= 180) return r.rotation;
  switch (r.rotation) {
    case 0:
    case 2:
      return 1;
    case 1:
    case 3:
      return 0;
    default:
      return r.rotation;
  }
}

// Makes end 1 the bound end of an elbow bent in plan. Seen from the other end the duct turns to
// the opposite side, so side flips along with the angle: a 90° elbow with side 0 and angle 30 gets
// side 1 and angle 120. Returns 1 when the bend is out of plan and nothing was changed, 45 or 90
// after a rebind.
int16_t RebindElbowToFirstEnd(ElementParams* r) {
  if (EffectiveRotation(*r) == 1) return 1;
  r->bindPoint = 1;
  double s;
  if (r->side == 0) {
    r->side = 1;
    s = 1;
  } else {
    r->side = 0;
    s = -1;
  }
  // The turn is 180° less the bend: a mirrored 45° elbow bending in plan
  // has the geometry of the plain one and turns as it does.
  int16_t result;
  if (Is45(r->variant)) {
    r->angle += s * 135;
    result = 45;
  } else if (Is90(r->variant)) {
    r->angle += s * 90;
    result = 90;
  } else {
    return 0;
  }
  double a = r->angle;
  NormalizeAngle(&a);
  r->angle = a;
  return result;
}

// A temporary element of the class matching code and section does the lookup. With an unknown code
// the record is untouched; when no row fits, it comes back with R = 0.
void FillElbowFromCatalogue(ElementParams* record, int16_t code) {
  if (!record) return;
  bool round = record->end[0].B <= 0.1;
  CTurn* elbow = nullptr;
  if (Is45(code))
    elbow = round ? static_cast<CTurn*>(new CTurn45Cir())
                  : static_cast<CTurn*>(new CTurn45Rect());
  else if (Is90(code))
    elbow = round ? static_cast<CTurn*>(new CTurn90Cir())
                  : static_cast<CTurn*>(new CTurn90Rect());
  if (!elbow) return;
  elbow->FillFromCatalogue(record);
  delete elbow;
}

// ---------------------------------------------------------------------------
// Construction and storage
// ---------------------------------------------------------------------------
CTurn::CTurn() {
  block_.head = ElementDataHeader();
  std::memset(static_cast<void*>(&block_), 0, sizeof block_);
  lastBinding_ = 1;
  otherExecution_ = 0;
}

void CTurn::UnpackClassData() {
  ElementParams& p = params_;
  p.variant = block_.angleCode;
  p.R = block_.R;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  p.mat.thickness = block_.thickness;
  p.mat.density = block_.density;
}

bool CTurn::ReadUserData(HostRef object) {
  Block stored;
  if (!ReadBlock(object, &stored, sizeof stored)) return false;
  // A tail no elbow can have is damage: the block is not readable.
  int16_t code = stored.angleCode;
  if (!Is45(code) && !Is90(code)) return false;
  if (!StoredValuesSound({stored.R, stored.thickness, stored.density}))
    return false;
  // Assigned only after the checks, so a failed read leaves the previous block_ in place.
  block_ = stored;
  return true;
}

void CTurn::WriteUserData(HostRef object, uint8_t flag) {
  block_.angleCode = params_.variant;
  block_.R = static_cast<float>(params_.R);
  block_.thickness = params_.mat.thickness;
  block_.density = params_.mat.density;
  WriteBlock(object, &block_, sizeof block_, flag);
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------
int CTurn::Draw(int view) {
  ElementParams& p = params_;
  if (p.bindPoint < 1 || p.bindPoint > 2) p.bindPoint = 1;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  CalcGeometry();
  if (view >= 0) DrawView(view);
  return 2;
}

// Places both ends and the corner c3 of a 90° bend, in plan for e = 0, otherwise vertical. R is
// the inner radius, so the centre line has Rc = side / 2 + R: a = 200 and R = 100 give Rc = 200,
// and with side 1 end 2 lies at (200, 200), the corner at (200, 0) and the bend centre at (0,
// 200).
void CTurn::CalcEnds90(double a, double b, int16_t e) {
  ElementParams& p = params_;
  EndParams &e1 = p.end[0], &e2 = p.end[1], &c3 = p.end[2];
  const double R = p.R;
  e1.angle = -180;
  if (e == 0) {
    const double Rc = a / 2 + R;
    const double s = p.side == 1 ? 1 : -1;
    // In plan the binding point is not looked at: end 1 is the origin, which is why
    // OnOrientationChanged rebinds such an elbow to end 1.
    SetPoint(e1, 0, 0, 0);
    SetPoint(e2, Rc, s * Rc, 0);
    e2.angle = p.side == 1 ? 90 : -90;
    SetPoint(c3, Rc, 0, 0);
    p.x4 = 0;
    p.y4 = s * Rc;
    p.z4 = 0;
    return;
  }
  const double Rc = b / 2 + R;
  const double v = p.side == 0 ? 1 : -1;
  e2.angle = 0;
  if (p.bindPoint == 1) {
    SetPoint(e1, 0, 0, 0);
    SetPoint(e2, Rc, 0, v * Rc);
    SetPoint(c3, Rc, 0, 0);
    p.z4 = v * Rc;  // the bend centre's height
  } else {
    SetPoint(e1, -Rc, 0, -v * Rc);
    SetPoint(e2, 0, 0, 0);
    SetPoint(c3, 0, 0, -v * Rc);
    p.z4 = 0;
  }
  p.x4 = e1.x;
  p.y4 = e1.y;
}

double CTurn::CalcEnds90AtBinding(double a, double b) {
  ElementParams& p = params_;
  const int16_t binding = p.binding, bind = p.bindPoint;
  // Forced to 1 so that end 1 sits at the origin and its plan distance to the corner is the full
  // leg Rc; h is then Rc * sin 45°, 141.4 for Rc = 200. h has to be measured before the swap
  // below, which moves end 1 off the origin.
  p.bindPoint = 1;
  CalcEnds90(a, b, EffectiveRotation(p));
  double h = HostDistance(p.end[0].x, p.end[0].y, p.end[2].x, p.end[2].y) *
             HostSinDeg(45);
  p.binding = binding;
  p.bindPoint = bind;
  if (bind == 2) {
    PACKED_SWAP(p.end[0].x, p.end[1].x);
    PACKED_SWAP(p.end[0].y, p.end[1].y);
    PACKED_SWAP(p.end[0].z, p.end[1].z);
  }
  return h;
}

void CTurn::CalcEnds90Tilted(double a, double b) {
  ElementParams& p = params_;
  double h = CalcEnds90AtBinding(a, b);
  bool k1 =
      (p.rotation == 0 && p.side == 0) || (p.rotation == 1 && p.side == 1);
  double k = k1 ? 1 : -1;
  // The end that is not bound gets moved. For a vertical bend its leg is turned 45° about the x
  // axis without changing length: with Rc = 200, z shrinks from 200 to 141.4 and y becomes 141.4
  // or -141.4.
  EndParams& e = p.bindPoint == 1 ? p.end[1] : p.end[0];
  e.y = k * h;
  e.z = e.z * HostCosDeg(45);
}

void CTurn::CalcEnds90Symmetric(double a, double b) {
  ElementParams& p = params_;
  const int16_t side = p.side;
  const int16_t e = EffectiveRotation(p);
  p.side = e;
  double h = CalcEnds90AtBinding(a, b);
  p.side = side;
  bool k1 = (p.rotation == 0 && side == 0) || (p.rotation == 1 && side == 1);
  double k = k1 ? -1 : 1;
  EndParams &e2 = p.end[1], &c3 = p.end[2];
  // The chord of the bend is 2 * h long, 282.8 for Rc = 200. Here it lies along x; in the other
  // branch it stands upright, with k choosing up or down. The corner at (h, k * h) is equally far
  // from both ends in either case.
  if ((p.rotation == 0 || p.rotation == 1) && side == 0) {
    e2.x = 2 * h;
    e2.z = 0;
  } else {
    e2.x = 0;
    e2.z = 2 * k * h;
  }
  // The symmetric elbow lies in the vertical plane through end 1's axis:
  // a bend computed in plan leaves nothing off that plane.
  // Its end 2 then leaves along that plane: onwards when the chord is
  // horizontal, back over end 1 when it is vertical.
  if (e == 0) {
    e2.y = 0;
    p.y4 = 0;
    e2.angle = e2.x > h ? 0 : 180;
  }
  c3.x = h;
  c3.z = k * h;
  double q = HostSinDeg(45) * (p.end[0].A / 2 + p.R);
  p.x4 = -0.78 * q;
  p.z4 = k * q;
}

void CTurn::CalcGeometry90(double a, double b) {
  switch (params_.binding) {
    case 0:
      CalcEnds90(a, b, EffectiveRotation(params_));
      break;
    case 1:
      CalcEnds90Tilted(a, b);
      break;
    case 2:
      CalcEnds90Symmetric(a, b);
      break;
    default:
      break;
  }
}

void CTurn::CalcGeometry45(double a, double b) {
  ElementParams& p = params_;
  EndParams &e1 = p.end[0], &e2 = p.end[1], &c3 = p.end[2];
  const int16_t e = EffectiveRotation(p);
  // For Rc = 200 the bend advances c = 141.4 and drifts u = 58.6 sideways. The end axes cross xc =
  // 141.4 - 58.6 = 82.8 from end 1, the same as Rc * tan 22.5°, which is used if the host finds no
  // intersection.
  const double Rc = (e == 0 ? a : b) / 2 + p.R;
  const double c = Rc * HostCosDeg(45);
  const double u = Rc * (1 - HostSinDeg(45));
  double xc = 0, yc = 0;
  if (!HostIntersectLines(0, 0, 0, c, -u, -45, &xc, &yc))
    xc = Rc * HostTanDeg(22.5);
  const double k = p.side == 0 ? 1 : -1;
  e1.angle = -180;
  e2.angle = e == 0 ? (p.side == 1 ? 45 : -45) : 0;
  if (p.binding == 1) {
    SetPoint(e1, 0, 0, 0);
    SetPoint(e2, u, 0, -k * c);
    SetPoint(c3, 0, 0, -k * xc);
  } else if (e == 0) {
    SetPoint(e1, 0, 0, 0);
    SetPoint(e2, c, -k * u, 0);
    SetPoint(c3, xc, 0, 0);
  } else if (p.bindPoint == 1) {
    SetPoint(e1, 0, 0, 0);
    SetPoint(e2, c, 0, k * u);
    SetPoint(c3, xc, 0, 0);
  } else {
    // Where the two end axes meet: the mirror of binding point 1's corner.
    SetPoint(e1, -c, 0, -k * u);
    SetPoint(e2, 0, 0, 0);
    SetPoint(c3, -(c - xc), 0, -k * u);
  }
}

// dirCode tells how an end faces: 0 level, 1 or -1 straight up or down, 2 or -2 sloping up or down
// at 45°. The signs follow the z values set by CalcGeometry45 and CalcEnds90, so they must change
// together.
void CTurn::SetEndDirections() {
  ElementParams& p = params_;
  p.end[0].dirCode = 0;
  const int16_t e = EffectiveRotation(p);
  const bool side0 = p.side == 0;
  if (e == 0) {
    p.end[1].dirCode = 0;
  } else if (Is45(p.variant)) {
    if (p.binding == 0) {
      p.end[1].dirCode = side0 ? 2 : -2;
    } else {
      p.end[0].dirCode = side0 ? 1 : -1;
      p.end[1].dirCode = side0 ? -2 : 2;
    }
  } else if (Is90(p.variant)) {
    p.end[1].dirCode = side0 ? 1 : -1;
  }
}

// ---------------------------------------------------------------------------
// Catalogue, area and mass
// ---------------------------------------------------------------------------
int CTurn::FindCatalogueRecord(int) {
  ElementParams& p = params_;
  OrderEnd1Sides(&p);
  OrderEnd2Sides(&p);
  const double s = p.rotation == 1 ? p.end[0].B : p.end[0].A;
  const double h = p.rotation == 1 ? p.end[0].A : p.end[0].B;
  bool taken = false;
  if (CatalogueFileExists(static_cast<int>(type_))) {
    const int wanted = IsMirroredCode() ? 1 : 0;
    otherExecution_ = 0;
    CSHturnR best;
    std::memset(&best, 0, sizeof best);
    for (const CSHturnR& row :
         ReadCatalogue<CSHturnR>(static_cast<int>(type_))) {
      if (!(std::fabs(row.s - s) < joinTolerance_ &&
            std::fabs(row.h - h) < joinTolerance_))
        continue;
      int isp = CatalogueMarkNumber(row.Isp, sizeof row.Isp);
      // A square section fits either execution. A row of the other execution raises
      // otherExecution_, which PrepareRequest uses to pick a menu. The loop runs on until both a
      // fit and another execution are known, so the last fitting row before that wins.
      if (isp == wanted || std::fabs(row.s - row.h) < 0.1) {
        best = row;
        taken = true;
      }
      if (isp != wanted) otherExecution_ = 1;
      if (taken && otherExecution_) break;
    }
    if (taken) {
      p.R = best.l;
      SetCatalogueData(&p, best.Mk, best.t, best.m, best.p);
      SetSectionSizes(best.s, best.h, best.s, best.h);
    }
  }
  // Runs with or without a fitting row, so the geometry has a usable radius even when the result
  // is 0: an elbow with A = 200 gets R = 200.
  if (p.R < 0.1) p.R = p.end[0].A;
  if (p.L3 < 0.1) p.L3 = p.end[0].A;
  return taken ? 1 : 0;
}

bool CTurn::FillFromCatalogue(ElementParams* record) {
  params_ = *record;
  bool found = FindCatalogueRecord(1) > 0;
  // Overrides the fallback to side A in FindCatalogueRecord: R = 0 tells the caller that nothing
  // fitted, and an R below 0.1 makes SetFromParams and PlaceFromParams search again.
  if (!found) params_.R = 0;
  *record = params_;
  return found;
}

void CTurn::CalcAreaMass(ElementParams* r) {
  double a = r->rotation == 0 ? r->end[0].A : r->end[0].B;
  double b = r->rotation == 0 ? r->end[0].B : r->end[0].A;
  // Whole millimetres, within what an int holds.
  auto whole = [](double v) {
    return std::isfinite(v) ? std::clamp(std::trunc(v), -1e9, 1e9) : 0.0;
  };
  a = whole(a);
  b = whole(b);
  const double R = r->R;
  const double ro = whole(a + R);
  double phi = r->variant == kElbow45Mirrored   ? 45
               : r->variant == kElbow90Mirrored ? 90
                                                : r->variant;
  if (!r->massFromCat) {
    // Two flat cheeks, each a ring sector, plus the inner and outer curved walls. With a = 200, b
    // = 100, R = 100 and 90°, ro is 300: cheeks 125664, walls 62832, together 188496 mm² or about
    // 0.188 m².
    double area = (3.1416 * phi / 360 * (ro * ro - R * R) * 2 +
                   3.1416 * phi / 180 * (ro + R) * b) *
                  1e-6;
    r->area = static_cast<float>(area);
    r->mass = static_cast<float>(area * r->mat.thickness * r->mat.density);
  } else {
    MassFromCatalogue(r);
  }
  // With at least 1 for each side, neither the sum nor dh below can be zero.
  if (a < 0.1) a = 1;
  if (b < 0.1) b = 1;
  long long ai = static_cast<long long>(a), bi = static_cast<long long>(b);
  long long sum = ai + bi;
  // The hydraulic diameter 2ab / (a + b) in whole numbers: 200 and 100 give 40000 / 300 = 133, and
  // R = 100 then a ratio of 0.75. The limit of 1e9 on the sides keeps 2 * ai * bi within 2e18,
  // which fits a long long.
  long long dh = sum != 0 ? (2 * ai * bi) / sum : 0;
  r->ratio = dh != 0 ? static_cast<float>(R / dh) : 0.0f;
}

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------
int CTurn::OnOrientationChanged(int command) {
  ElementParams& p = params_;
  if (command == 6 && p.bindPoint == 2 && p.rotation == 0 && p.end[0].B > 0.1 &&
      ConnectionPointCount() != 0) {
    p.rotation = 1;
    for (int i = 0; i < 2; ++i) PACKED_SWAP(p.end[i].A, p.end[i].B);
    AddAngle(std::fabs(p.end[0].A - p.end[0].B) < 0.1 ? 90 : 180);
  }
  if (command == 19)
    p.variant = static_cast<int16_t>(IsMirroredCode() ? p.variant - 180
                                                      : p.variant + 180);
  // Has to follow the two commands above, because they change rotation and variant and thereby the
  // effective rotation tested here.
  if (p.bindPoint == 2 && EffectiveRotation(p) == 0) RebindElbowToFirstEnd(&p);
  if (Is45(p.variant) && p.binding == 1) p.binding = 0;
  return 1;
}

bool CTurn::AddInsulationToSizes(int sign) {
  // When the base class refuses, R must stay as it is too. Otherwise a side grown by twice the
  // thickness needs R less one thickness: 200 / 2 + 100 and 240 / 2 + 80 are both 200.
  if (!CElement::AddInsulationToSizes(sign)) return false;
  // The centre line of the bend stays where it was.
  params_.R -= sign * insulThickness_;
  return true;
}

bool CTurn::AcceptsEnd(ParamTest end) {
  if (std::abs(end.dirCode) > 1.1) return false;
  if (Is45(params_.variant)) return false;
  return end.B >= 0.1;
}

// Reads otherExecution_, bindPoint and the sizes, so it has to run after the catalogue lookup and
// the binding are settled. The menus for a second execution are chosen only when the lookup saw
// one and the section is not square.
void CTurn::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  ElementParams& p = params_;
  const int C = ConnectionPointCount();
  const bool square = std::fabs(p.end[0].A - p.end[0].B) < 0.1;
  const bool rect = p.end[0].B > 0.1;
  if (C == 0) {
    request_.menu = (rect && otherExecution_ && !square) ? 876 : 851;
  } else if (rect) {
    if (p.bindPoint == 1)
      request_.menu = square ? 851 : otherExecution_ ? 877 : 852;
    else
      request_.menu = square ? 853 : otherExecution_ ? 878 : 853;
  } else if (p.bindPoint == 1 || type_ == kRectElbow45) {
    request_.menu = 851;
    p.placeMode = 0;
  } else {
    request_.menu = angleMode_ == 0 ? 859 : 860;
  }
}

// Binds the elbow to a neighbour's end: a level end takes end 1, a vertical or sloping one end 2.
// Returns -1 when the size did not call for a lookup, 1 when a row fits and 0 when none does, with
// end 1's old size restored.
int CTurn::FitToNeighbor(ParamTest n) {
  ElementParams& p = params_;
  const int16_t rotation = p.rotation, side = p.side, binding = p.binding,
                bind = p.bindPoint;
  const double angle = p.angle;
  const bool rectType = IsRectType(type_);
  if (p.bindPoint == 2) {
    p.end[0].A = p.end[1].A;
    p.end[0].B = p.end[1].B;
  }
  if (IsRoundType(type_)) {
    p.end[0].B = p.end[1].B = 0;
    snapshot_.end[0].B = snapshot_.end[1].B = 0;
  }
  auto swapEnd1 = [&]() { PACKED_SWAP(p.end[0].A, p.end[0].B); };
  switch (n.dirCode) {
    case 2:
    case -2:
      p.rotation = 1;
      p.bindPoint = 2;
      p.angle = n.angle + 180;
      // The joined end must face against the neighbour: an upward 2 needs side 1, for which
      // SetEndDirections gives a plain elbow's end 2 the downward -2.
      p.side = n.dirCode == 2 ? 1 : 0;
      if (rectType) {
        if (p.end[0].A > p.end[0].B) {
          swapEnd1();
          p.angle = n.angle + 90;
        } else if (std::fabs(p.end[0].A - p.end[0].B) > 0.1) {
          p.angle = n.angle;
        }
      }
      break;
    case 1:
    case -1:
      p.bindPoint = 2;
      p.side = n.dirCode == 1 ? 1 : 0;
      // Plain and mirrored rectangular codes need opposite stored rotations here to reach the same
      // effective rotation 1, a bend out of plan.
      if (p.variant < 180) {
        p.rotation = 1;
        p.angle = AlignAngle(angle, n.angle);
        if (rectType && p.end[0].A > p.end[0].B) {
          swapEnd1();
          p.angle = AlignAngle(angle, n.angle + 90);
        }
      } else {
        p.rotation = 0;
        p.angle = n.angle;
        if (rectType && std::fabs(n.A - n.B) > 0.1)
          p.angle = AlignAngle(angle, n.angle + (n.A > n.B + 0.1 ? 0 : 90));
      }
      break;
    case 0:
      p.bindPoint = 1;
      p.angle = n.angle;
      break;
    default:
      break;
  }
  int result = -1;
  if (std::fabs(p.end[0].A - snapshot_.end[0].A) > 0.1 ||
      std::fabs(p.end[1].B - snapshot_.end[1].B) > 0.1) {
    result = MatchCatalogueToEnd(n, 0, p.end[0].A, p.end[0].B) ? 1 : 0;
    if (result == 0) {
      p.end[0].A = snapshot_.end[0].A;
      p.end[0].B = snapshot_.end[0].B;
    }
  }
  if (p.bindPoint != bind && IsRound(p.end[0]))
    p.placeMode = p.bindPoint == 2 ? angleMode_ : 0;
  PrepareRequest();
  if (rectType && (p.rotation != rotation || p.side != side ||
                   p.binding != binding || p.bindPoint != bind)) {
    OrderEnd1Sides(&p);
    OrderEnd2Sides(&p);
  }
  return result;
}

double CTurn::GetPlacementAngle() {
  const ElementParams& p = params_;
  if (type_ == kRectElbow90 || type_ == kRoundElbow90) {
    double a = p.angle;
    if (p.binding == 0 && p.rotation == 1 && p.bindPoint == 2) a += 180;
    return a;
  }
  return CElement::GetPlacementAngle();
}

int CTurn::RegenerateFromObject(HostRef object) {
  ElementParams read;
  if (!ReadElementFromObject(&read, this, object, true, true)) return 0;
  params_ = read;
  // A rectangular elbow draws nothing into an existing object: redrawing it
  // would leave the object without a drawing, so it keeps the one it has.
  if (params_.binding == 0 && params_.rotation == 1 && params_.side == 1 &&
      IsRoundType(type_))
    RedrawObject(object);
  return 1;
}

void CTurn::SetFromParams(const ElementParams* record) {
  if (!record) return;
  ElementParams& p = params_;
  p = *record;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  p.bindPoint = 1;
  // Rotation follows the code so that a rectangular elbow bends in plan either way:
  // EffectiveRotation gives 0 for plain with 0 and for mirrored with 1.
  p.rotation = IsMirroredCode() ? 1 : 0;
  x_ = p.x;
  y_ = p.y;
  if (p.R < 0.1) FindCatalogueRecord(0);
  // The record comes from a duct: the elbow stores its own area and mass.
  CalcAreaMass(&p);
  if (CatalogueFileExists(static_cast<int>(type_))) OnPlacementMenu(-2);
}

// Unlike SetFromParams, this keeps the record's rotation and commits at the record's own point and
// angle without going through the placement menu.
HostRef CTurn::PlaceFromParams(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  p.bindPoint = 1;
  x_ = p.x;
  y_ = p.y;
  if (p.R < 0.1) FindCatalogueRecord(0);
  CalcAreaMass(&p);
  return Commit(p.x, p.y, p.angle);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
void CTurn::DrawElbowArcs(double cx, double cy, double w, double r, double phi,
                          bool mirrored, int style, bool endLines) {
  const double k = mirrored ? -1 : 1;
  const double yc = k * cy;
  const double t = 90 - phi;
  double a1 = k * 90, a2 = t;
  // The default angles suit a quarter bend: mirrored, it runs from -90 to 0. For 45° the end angle
  // must change sign as well, so 45 becomes -45.
  if (Is45(params_.variant) && params_.side == 1) {
    a1 = -90;
    a2 = -45;
  }
  const int dir = mirrored ? 1 : -1;
  HostDrawArc(cx, yc, r, a1, a2, dir, style);
  HostDrawArc(cx, yc, r + w, a1, a2, dir, style);
  if (!endLines) return;
  auto half = [&](double x1, double y1, double x2, double y2) {
    double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    HostDrawLine(x1, y1, mx, my, style);
    HostDrawLine(mx, my, x2, y2, style);
  };
  half(cx, yc + k * r, cx, yc + k * (r + w));
  const double c = HostCosDeg(t), s = HostSinDeg(t);
  half(cx + r * c, yc + k * r * s, cx + (r + w) * c, yc + k * (r + w) * s);
}

HostRef CTurn::BuildPreview(ElementParams record) {
  if (HostDistance(0, 100, 100, 100) < 0.1) return 0;
  ElementParams& p = params_;
  p = record;
  {
    const double A = p.end[0].A, B = p.end[0].B;
    if (std::fabs(A - B) > 0.1 && B > 0.1 &&
        ((A + 0.1 < B && p.rotation == 0) ||
         (B + 0.1 < A && p.rotation == 1))) {
      OrderEnd1Sides(&p);
      OrderEnd2Sides(&p);
    }
  }
  const bool plain = p.variant < 180;
  const char* first = plain ? "A" : "B";
  const char* second = plain ? "B" : "A";
  p.bindPoint = 1;
  if (p.end[0].A < 0.1 || p.end[0].B < 0.1) {
    p.end[0].A = p.end[1].A;
    p.end[0].B = p.end[1].B;
  }
  if (p.end[0].A < 0.1) return 0;
  if (type_ == kRectElbow45) p.binding = 0;
  // Model sizes: the larger side 500, the smaller 250, in the same order.
  {
    const double A = p.end[0].A, B = p.end[0].B;
    if (std::fabs(A - B) < 0.1) {
      p.end[0].A = p.end[0].B = 500;
    } else if (A > B) {
      p.end[0].A = 500;
      p.end[0].B = 250;
    } else {
      p.end[0].A = 250;
      p.end[0].B = 500;
    }
  }
  // The sketch shows a model radius, not the record's. f turns 500 into sketchScale_: at 100,
  // sides of 500 and 250 become 100 and 50, and R = 200 becomes 40.
  p.R = Is90(p.variant) ? 200 : 250;
  const double f = sketchScale_ / 500.0;
  double L0 = 500 * f;
  p.end[0].A = p.end[0].A * f;
  p.end[0].B = p.end[0].B * f;
  p.R = p.R * f;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  const double d = 2.8 * L0 + p.R;
  const double diag = CalcDiagonal(d, d);
  p.R = std::max(p.R, 0.06 * diag);
  HostRef group = HostOpenGroup(1);
  Draw(1);
  const double s = p.side == 0 ? 1 : -1;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &c3 = p.end[2];
  const double A1 = e1.A, B1 = e1.B;
  auto planNear = [](const EndParams& u, const EndParams& v) {
    return HostDistance(u.x, u.y, v.x, v.y) < 0.1;
  };
  // True when one leg stands upright: the corner is level with one end and directly over or under
  // the other, so the bend is not seen flat from above.
  const bool turned = (std::fabs(e1.z - c3.z) < 0.1 && planNear(e2, c3)) ||
                      (std::fabs(e2.z - c3.z) < 0.1 && planNear(e1, c3));
  if (turned) {
    DrawSectionDimension(1, diag / 2, true, -1, second, false);
    if (p.side == 0) {
      float u = 0, h = 0;
      CalcSketchSizes(static_cast<float>(diag / 2), &u, &h);
      DrawDimension(false, "R", e1.x, e1.y - A1 / 2, e1.x + p.R, e2.y - A1 / 2,
                    -u, h, false);
      DrawDimension(false, first, e2.x - B1 / 2, e2.y - A1 / 2, e2.x + B1 / 2,
                    e2.y - A1 / 2, -u, h, false);
      DrawRectEndMark(e2.x, e2.y, A1, B1, 180);
    }
  } else {
    DrawSectionDimension(1, diag / 2, true, -1, first, false);
    const double cx = e1.x, cy = e1.y - s * (A1 / 2 + p.R);
    int code = p.variant == kElbow90Mirrored   ? 90
               : p.variant == kElbow45Mirrored ? 45
                                               : p.variant;
    // For rectangular sections these are the 45° elbows bent out of plan. Their corner lies over
    // neither end, so they miss the turned test, yet their arc does not show in plan.
    bool noRadius = (p.variant == kElbow45 && p.rotation == 1) ||
                    (p.variant == kElbow45Mirrored && p.rotation == 0);
    if (!noRadius) {
      // Points at the middle of the arc: 45 for a 90° elbow, 67.5 for a 45° one, negative when
      // side is not 0.
      DrawRadiusDimension(cx, cy, s * (90 - code / 2.0), p.R);
      HostDrawPoint(cx, cy, 1);
    }
  }
  const double ext[8] = {-1.2 * L0, 0, 1.5 * L0 + p.R, 0, 0, -d / 2, 0, d / 2};
  MarkSketchExtents(ext);
  DrawEndNumber(1, 1, diag / 2);
  DrawEndNumber(2, 1, diag / 2);
  HostCloseGroup();
  return group;
}

/*
 * Turns catalogue rows into plenum chamber executions and places the chosen one in the drawing. A
 * row is split into a side, a top or bottom and a rear execution, and the one bearing the wanted
 * name fills an element record. The record holds its sections as turned by the rotation index, so
 * code that changes the rotation first reads them in catalogue orientation and writes them back
 * afterwards. CCamera lays the ends out from the binding end, turns them by binding, rotation and
 * side, and derives drawing, elevation, snapping and menus from the result. Several permission
 * checks read those ends, so the ends must be computed first.
 */
#include "cameras.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

constexpr double kFit = 0.1;  // a size fits when at most the other + 0.1

bool Fits(double size, double room) { return size <= room + kFit; }

// Whether execution k of the row fits the body: the inlet always sits on
// the front face C x H; the outlet on the side (L x H), the top or bottom
// (C x L) or the rear face (C x H).
bool ExecutionFits(const CSHCamRow& r, int k) {
  double s1 = r.s1, h1 = r.h1, s2 = r.s2, h2 = r.h2;
  double dL = r.dL, s3 = r.s3, h3 = r.h3;
  // The inlet is common to the three executions, so an inlet too large for the front face rules
  // them all out.
  if (!Fits(s1, s3) || !Fits(h1, h3)) return false;
  switch (k) {
    case 1:
      return Fits(s2, dL) && Fits(h2, h3);
    case 2:
      return Fits(s2, s3) && Fits(h2, dL);
    default:
      return Fits(s2, s3) && Fits(h2, h3);
  }
}

// Returns a writable field because an execution that does not fit has its mark overwritten. A k
// other than 1 or 2 means the rear execution, here and in PictureOf.
char* FlagOf(CSHCamRow* r, int k) {
  return k == 1 ? r->Isp1 : k == 2 ? r->Isp2 : r->Isp3;
}

const char* PictureOf(const CSHCamRow& r, int k, bool supply) {
  if (k == 1) return supply ? r.JPG_P1 : r.JPG_V1;
  if (k == 2) return supply ? r.JPG_P2 : r.JPG_V2;
  return supply ? r.JPG_P3 : r.JPG_V3;
}

// Indexes 0 and 2 keep width and height; other indexes exchange them.
bool Swapped(int16_t rotation) { return rotation != 0 && rotation != 2; }

// Distance in plan; elevation is ignored, so an end straight above the body is at distance 0.
double PlanDistance(const EndParams& a, const EndParams& b) {
  double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  return std::hypot(ax - bx, ay - by);
}

}  // namespace

// Fills one execution from a row. The execution gets its code only if it fits the body and its
// mark in the row reads as 1; otherwise the code is kChamberNone. The row itself is changed when
// the execution does not fit.
void MakeChamberExecution(CSHCamRow* row, CSHCam* out, int systemKind, int k) {
  const CSHCamRow& r = *row;
  CopyFieldText(out->Marka, sizeof out->Marka, r.Marka, sizeof r.Marka);
  out->s1 = r.s1;
  out->h1 = r.h1;
  out->dR = r.dR;
  out->s2 = r.s2;
  out->h2 = r.h2;
  out->dR2 = r.dR2max;
  out->s3 = r.s3;
  out->h3 = r.h3;
  out->dL = r.dL;
  char* flag = FlagOf(row, k);
  if (!ExecutionFits(r, k)) {
    // The mark becomes "0" with zeros after it, so the row too now says that this execution is
    // absent.
    std::memset(flag, 0, 5);
    flag[0] = '0';
    out->code = kChamberNone;
  } else {
    const int16_t code = k == 1   ? int16_t{kChamberSide}
                         : k == 2 ? int16_t{kChamberTopBottom}
                                  : int16_t{kChamberRear};
    out->code =
        CatalogueMarkNumber(flag, 5) == 1 ? code : int16_t{kChamberNone};
  }
  out->Qmin = r.Qmin;
  out->Qmax = r.Qmax;
  const char* picture = PictureOf(r, k, systemKind == 1);
  // The picture name may fill its 50 bytes without a terminator, so the target needs room for 51.
  size_t n = strnlen(picture, 50);
  std::memcpy(out->characteristic, picture, n);
  out->characteristic[n] = 0;
  out->material = CatalogueMarkNumber(r.idMarka, sizeof r.idMarka);
  out->m = r.m;
  out->p = r.p;
  // Done last because the mark was copied at the top; an absent execution shows a dash instead of
  // a model name.
  if (out->code == kChamberNone) CopyText(out->Marka, "-");
}

// Fills the three outputs before testing them, so a false result still leaves them filled and the
// row's marks corrected. True means at least one execution can be used.
bool SplitChamberRow(CSHCamRow* row, CSHCam* out1, CSHCam* out2, CSHCam* out3,
                     int systemKind) {
  MakeChamberExecution(row, out1, systemKind, 1);
  MakeChamberExecution(row, out2, systemKind, 2);
  MakeChamberExecution(row, out3, systemKind, 3);
  return out1->code != kChamberNone || out2->code != kChamberNone ||
         out3->code != kChamberNone;
}

// Reads the three sections in catalogue orientation, undoing the exchange that the rotation index
// puts on the record.
ChamberSections GetChamberSections(const ElementParams& record) {
  ChamberSections s;
  s.A1 = record.end[0].A;
  s.B1 = record.end[0].B;
  s.A2 = record.end[1].A;
  s.B2 = record.end[1].B;
  s.A3 = record.end[2].A;
  s.B3 = record.end[2].B;
  if (Swapped(record.rotation)) {
    // A round section has B near zero and its diameter in A, so it must not be exchanged. With
    // rotation 1, 200 x 100 reads as 100 x 200, while a round 160 stays 160. The body is a box and
    // is exchanged without this test.
    if (s.B1 >= kFit) std::swap(s.A1, s.B1);
    if (s.B2 >= kFit) std::swap(s.A2, s.B2);
    std::swap(s.A3, s.B3);
  }
  return s;
}

// The inverse of GetChamberSections: the same exchange applied again. It goes by the rotation the
// record has now, so set the new rotation before calling it.
void SetChamberSections(ElementParams* record, const ChamberSections& s) {
  ChamberSections t = s;
  if (Swapped(record->rotation)) {
    if (t.B1 >= kFit) std::swap(t.A1, t.B1);
    if (t.B2 >= kFit) std::swap(t.A2, t.B2);
    std::swap(t.A3, t.B3);
  }
  record->end[0].A = t.A1;
  record->end[0].B = t.B1;
  record->end[1].A = t.A2;
  record->end[1].B = t.B2;
  record->end[2].A = t.A3;
  record->end[2].B = t.B3;
}

ChamberSections SectionsOf(const CSHCam& e) {
  ChamberSections s;
  s.A1 = e.s1;
  s.B1 = e.h1;
  s.A2 = e.s2;
  s.B2 = e.h2;
  s.A3 = e.s3;
  s.B3 = e.h3;
  return s;
}

// Copies name, sizes, mass and material of an execution into the record, with the sections turned
// to the record's present rotation. The variant is left alone; the callers here set it from the
// execution's code beforehand.
void ApplyChamberExecution(ElementParams* record, const CSHCam& e) {
  CopyText(record->mat.name, e.Marka);
  SetChamberSections(record, SectionsOf(e));
  record->L = e.dL;
  record->R = e.dR;
  record->L3 = e.dR2;
  record->mass = static_cast<float>(e.m);
  record->p = static_cast<float>(e.p);
  record->mat.code = e.material;
}

// Takes the first usable execution whose name equals the model exactly, in row order and then
// side, top or bottom, rear. The rows come by value because splitting rewrites their marks.
// Without a match the record stays unchanged.
bool SelectChamberExecution(ElementParams* record, const char* model,
                            std::vector<CSHCamRow> rows, int systemKind) {
  for (CSHCamRow& row : rows) {
    CSHCam e[3];
    if (!SplitChamberRow(&row, &e[0], &e[1], &e[2], systemKind)) continue;
    for (const CSHCam& x : e)
      if (x.code != kChamberNone && std::strcmp(x.Marka, model) == 0) {
        record->variant = x.code;
        ApplyChamberExecution(record, x);
        return true;
      }
  }
  return false;
}

bool SelectChamberByName(ElementParams* record, const char* model,
                         int systemKind) {
  // A record that already bears the name counts as selected: the catalogue is not read and its
  // sizes are not refreshed.
  if (std::strcmp(record->mat.name, model) == 0) return true;
  std::vector<CSHCamRow> rows;
  if (!ReadCatalogue(kChamberType, &rows)) return false;
  return SelectChamberExecution(record, model, std::move(rows), systemKind);
}

// Orients a chamber to suit its grille. The sections are read before the rotation changes and
// written back at the end, so the catalogue sizes survive the turn. With grille binding 1 and a
// side or top/bottom execution, the grille's rotation is changed too.
void FitChamberToGrille(ElementParams* chamber, ElementParams* grille) {
  ChamberSections s = GetChamberSections(*chamber);
  int16_t code = chamber->variant;
  if (code == kChamberRear) {
    chamber->binding = grille->binding;
    chamber->rotation = grille->rotation;
    chamber->side = grille->side;
  } else if (code == kChamberSide || code == kChamberTopBottom) {
    if (grille->binding == 1) {
      chamber->binding = 0;
      chamber->rotation = code == kChamberSide ? 1 : 0;
      chamber->side = grille->side;
      grille->rotation = chamber->rotation;
    } else {
      // Grille rotation 0 gives binding 0 for a side outlet and 1 for a top or bottom outlet; a
      // nonzero rotation gives the reverse. The chamber's side is not touched here.
      chamber->binding =
          (grille->rotation != 0) == (code == kChamberSide) ? 1 : 0;
      chamber->rotation = grille->rotation;
    }
  }
  SetChamberSections(chamber, s);
}

// The opposite direction of FitChamberToGrille. It reads the positions of the chamber's outlet and
// body, so these must have been computed. An outlet clear of the body in plan gives binding 0, one
// above or below it gives 1.
void FitGrilleToChamber(ElementParams* grille, const ElementParams& chamber) {
  grille->rotation = chamber.rotation;
  grille->binding =
      PlanDistance(chamber.end[1], chamber.end[2]) >= kFit ? 0 : 1;
  double z2 = chamber.end[1].z, z3 = chamber.end[2].z;
  // Side 0 needs the outlet strictly above the body; equal elevations give 1.
  grille->side = z2 > z3 ? 0 : 1;
}

// Prepares a chamber record for a grille. An unnamed chamber is looked up by model; one that has a
// name keeps its sizes. If the lookup fails the sizes stay as they were, yet the designation,
// orientation and flow are still set.
void ChamberParamsForModel(const char* model, ElementParams* chamber,
                           const char* designation, const ElementParams& grille,
                           int systemKind) {
  if (chamber->mat.name[0] == 0) {
    ElementParams found;
    found.variant = kChamberNone;
    if (SelectChamberByName(&found, model, systemKind)) {
      CopyText(chamber->mat.name, model);
      chamber->variant = found.variant;
      for (int i = 0; i < 3; ++i) {
        chamber->end[i].A = found.end[i].A;
        chamber->end[i].B = found.end[i].B;
      }
      chamber->R = found.R;
      chamber->L3 = found.L3;
      chamber->L = found.L;
    }
  }
  CopyText(chamber->mat.text2, designation);
  ElementParams g = grille;  // the grille's own record stays as it is
  FitChamberToGrille(chamber, &g);
  // In a chamber record mat.thickness carries the air flow, the value WriteUserData stores as
  // flow; the grille's record supplies it in end[2].A.
  chamber->mat.thickness = static_cast<float>(grille.end[2].A);
}

// ---------------------------------------------------------------------------
// Rotation and turn permissions
// ---------------------------------------------------------------------------
namespace {

bool Level(const EndParams& a, const EndParams& b) {
  double za = a.z, zb = b.z;
  return std::fabs(za - zb) < kFit;
}

// A section that is round or square.
bool RoundOrSquare(const EndParams& e) {
  double A = e.A, B = e.B;
  return B < kFit || std::fabs(A - B) < kFit;
}

// The remainder keeps the sign of the angle, hence the added turn: -90 becomes 270 and 450 becomes
// 90.
void FoldAngle(ElementParams* record) {
  double a = std::fmod(record->angle, 360.0);
  if (a < 0) a += 360;
  record->angle = a;
}

// Changes the rotation index, the sections kept in catalogue orientation.
void SetRotationKeepingSections(ElementParams* record, int16_t rotation) {
  // Read under the old index and written under the new one; changing the index alone would
  // exchange width and height.
  ChamberSections s = GetChamberSections(*record);
  record->rotation = rotation;
  SetChamberSections(record, s);
}

// The binding end (end 2 for binding point 2, else end 1) within 0.1 of
// the body centre in plan: it points up or down.
bool BindingEndOnBody(const ElementParams& r) {
  const EndParams& e = r.bindPoint == 2 ? r.end[1] : r.end[0];
  return PlanDistance(e, r.end[2]) < kFit;
}

}  // namespace

// Switches the rotation index between 0 and 1 and corrects binding and angle where the new pair is
// not used. It works on the record alone and does not recompute the positions of the ends.
void RotateChamber(ElementParams* record) {
  ElementParams& p = *record;
  ChamberSections s = GetChamberSections(p);
  p.rotation = p.rotation == 1 ? 0 : 1;
  if (p.variant == kChamberSide && p.bindPoint == 2 && p.binding == 0 &&
      p.rotation == 1)
    p.binding = 1;
  // Two calls bring a chamber bound at its outlet back to where it was. From binding 0, rotation
  // 1, angle 0 the first gives binding 1, rotation 0, angle 90; the second adds 90 and 180, which
  // folds to 0, and restores binding 0, rotation 1.
  if (p.variant == kChamberTopBottom && p.bindPoint == 2) {
    if (p.binding == 0 && p.rotation == 0) p.binding = 1;
    p.angle += 90;
    if (p.binding == 1 && p.rotation == 1) {
      p.binding = 0;
      p.angle += 180;
    }
    FoldAngle(&p);
  }
  if (p.variant != kChamberTopBottom && p.binding == 1 && p.rotation == 0)
    p.binding = 0;
  SetChamberSections(&p, s);
}

// Tells whether the rotate command applies, but is not a pure query: with binding 1 it may rewrite
// the rotation and the sections. With `keep` false, binding 1 no longer forbids rotation for a
// side outlet or for a top/bottom chamber bound at end 2. `free` lifts the extra limits on side
// outlets. End positions must be up to date.
bool CanRotateChamber(ElementParams* record, bool keep, bool free) {
  ElementParams& p = *record;
  bool r = p.binding != 1;
  switch (p.variant) {
    case kChamberRear: {
      double A3 = p.end[2].A, B3 = p.end[2].B;
      // With a square body and round or square openings a quarter turn would change nothing, so it
      // is not offered.
      if (std::fabs(A3 - B3) <= kFit && RoundOrSquare(p.end[0]) &&
          RoundOrSquare(p.end[1]))
        return false;
      return r;
    }
    case kChamberSide:
    case kChamberTopBottom: {
      const bool side = p.variant == kChamberSide;
      // Normalise the turned axis: its sections stay on the body.
      if (side && p.binding == 1 && p.rotation == 0)
        SetRotationKeepingSections(&p, 1);
      if (!side && p.binding == 1 && p.rotation == 1)
        SetRotationKeepingSections(&p, 0);
      if (!keep && p.binding == 1 && (side || p.bindPoint == 2)) r = true;
      if (side && !free) {
        if (p.bindPoint == 1 && p.binding != 0) return false;
        if (p.bindPoint == 2 && p.binding == 0 &&
            PlanDistance(p.end[2], p.end[1]) < kFit)
          return false;
      }
      // This test holds even when `free` is set: a binding end directly above or below the body
      // forbids rotation.
      if ((p.bindPoint == 2 && PlanDistance(p.end[1], p.end[2]) < kFit) ||
          (p.bindPoint == 1 && PlanDistance(p.end[0], p.end[2]) < kFit))
        return false;
      return r;
    }
    default:
      return r;
  }
}

// Tells whether the chamber may be turned by angle. Unlike CanRotateChamber it leaves the record
// unchanged. It reads end positions for side and top/bottom executions, so these must be current.
bool CanTurnChamber(ElementParams* record, bool keep, bool free) {
  const ElementParams& p = *record;
  switch (p.variant) {
    case kChamberRear:
      // A rear chamber with binding 0 cannot be turned, whatever the flags say.
      return p.binding != 0 && (keep || free);
    case kChamberSide:
      if (!free) {
        if (p.bindPoint == 1 && p.binding != 0) return false;
        if (p.bindPoint == 2 && p.binding == 0 &&
            PlanDistance(p.end[2], p.end[1]) < kFit)
          return false;
      }
      return true;
    case kChamberTopBottom:
      return free || !BindingEndOnBody(p);
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------
// CCamera: ends, orientation and storage
// ---------------------------------------------------------------------------
CCamera::CCamera() {
  // Clears the whole stored block, padding included, because WriteUserData writes it out byte for
  // byte.
  std::memset(static_cast<void*>(&block_), 0, sizeof block_);
  type_ = kPlenumChamber;
  SetTypeName();
  params_.end[2].dirCode = 0;
  params_.variant = kChamberNone;
  savedSide_ = params_.side;
  savedRotation_ = params_.rotation;
}

// Places the ends in the chamber's own frame: the binding end at the origin, the inlet axis along
// x, before any turn. R and L3 are the inlet and outlet spigot lengths. A fourth point on the edge
// of the body records its roll about the axis, which the three ends cannot show.
void CCamera::LocalEnds() {
  ElementParams& p = params_;
  const ChamberSections s = GetChamberSections(p);
  const double L = p.L, r1 = p.R, r2 = p.L3;
  const int16_t code = p.variant;
  // Distance from the body centre to the face carrying the outlet: half the width for a side
  // outlet, half the length for a rear one. With L 400, R 50, L3 60 and binding at end 1, a rear
  // outlet lies at 250 + 200 + 60 = 510.
  const double h = code == kChamberSide ? s.A3 / 2 : L / 2;
  EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  // Cleared first because the steps below set just the coordinates that differ from zero; `polar`
  // leaves z alone.
  for (EndParams* e : {&e1, &e2, &e3}) e->x = e->y = e->z = 0;
  auto polar = [&](const EndParams& from, double angle, double d,
                   EndParams* to) {
    double x, y;
    MovePointPolar(from.x, from.y, angle, d, &x, &y);
    to->x = x;
    to->y = y;
  };
  const bool bp2 = p.bindPoint == 2;
  if (code == kChamberTopBottom) {
    if (!bp2) {
      polar(e1, 0, L / 2 + r1, &e3);
      e2.x = e3.x;
      e2.y = e3.y;
      e2.z = s.B3 / 2 + r2;
    } else {
      polar(e2, 180, L / 2 + r1, &e1);
      // With the outlet at the origin, inlet and body go below it together. For B3 200 and L3 60
      // both lie at -160.
      e1.z = -(s.B3 / 2 + r2);
      e3.z = e1.z;
    }
    double x4, y4;
    MovePointPolar(e3.x, e3.y, 90, s.A3 / 2, &x4, &y4);
    p.x4 = x4;
    p.y4 = y4;
    // The inlet is level with the body in this frame, so point 4 lies level with the body, half a
    // width to its side.
    p.z4 = e1.z;
    return;
  }
  const bool side = code == kChamberSide;
  if (!bp2) {
    polar(e1, 0, L / 2 + r1, &e3);
    polar(e3, side ? -90 : 0, h + r2, &e2);
  } else {
    polar(e2, side ? 90 : 180, h + r2, &e3);
    polar(e3, 180, L / 2 + r1, &e1);
  }
  p.x4 = e3.x;
  p.y4 = e3.y;
  // For side and rear outlets point 4 is directly above the body centre; FindOrientation reads the
  // roll back from this.
  p.z4 = s.B3 / 2;
}

// Turns the ends from LocalEnds into their place by binding, rotation and side; the plan angle is
// not applied here. It must follow LocalEnds, since running it twice would turn the ends twice.
// The first matching branch wins, so the special cases for binding point 2 have to stay ahead of
// the general binding 0 branch.
void CCamera::TurnEnds() {
  const ElementParams& p = params_;
  const int16_t code = p.variant, bv = p.binding, rot = p.rotation,
                side = p.side;
  const bool bp2 = p.bindPoint == 2;
  if (code == kChamberRear) {
    // The roll comes first, while the chamber's axis still lies along x; after the tilt the same
    // turn would swing the axis instead.
    if (rot == 1) RotateEndsYZ(90);
    if (bv == 1) RotateEndsXZ(side == 0 ? 90 : -90);
    return;
  }
  if (code != kChamberSide && code != kChamberTopBottom) return;
  if (code == kChamberTopBottom && bv == 1) {
    if (side == 1) {
      RotateEndsXZ(-90);
    } else {
      // The opposite tilt alone would send the outlet the other way in plan. The half turn brings
      // it back, so side 0 and side 1 differ in where the inlet points, not in the outlet's
      // direction.
      RotateEndsXZ(90);
      RotateEndsXY(180);
    }
  } else if (code == kChamberSide && bp2 && bv == 0 && rot == 0 && side == 1) {
    // A half turn about the outlet's own axis: the bound outlet keeps its direction and the inlet
    // is reversed. The YZ turn used for binding point 1 would flip the outlet.
    RotateEndsXZ(180);
  } else if (code == kChamberTopBottom && bp2 && bv == 0 && rot == 1 &&
             side == 1) {
    // Side 0 turns by -90; the half turn in plan gives the outlet that same direction, so the
    // connection at end 2 holds while the inlet is reversed.
    RotateEndsYZ(90);
    RotateEndsXY(180);
  } else if (bv == 0) {
    if (rot == 0 && side == 1) RotateEndsYZ(180);
    if (rot == 1) RotateEndsYZ(side == 0 ? -90 : 90);
  } else if (code == kChamberSide && bv == 1) {
    if (rot == 0 && side == 1) RotateEndsXZ(180);
    if (rot == 1) RotateEndsXZ(side == 0 ? 90 : -90);
  }
}

// Computes the ends and, for a view of 0 or more, draws the chamber. A negative view stops after
// the ends, which is how ChamberEndElevations uses it. A binding point other than 2 is set to 1
// first.
int CCamera::Draw(int view) {
  if (params_.bindPoint != 2) params_.bindPoint = 1;
  LocalEnds();
  TurnEnds();
  if (view < 0) return 2;
  TakeGeometryFromEnd1();
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  if (p.variant == kChamberNone) return 2;
  // The drawing is picked by where the ends came to lie, not by the binding fields. An arrangement
  // that fits none of the cases draws nothing.
  if (p.variant == kChamberRear && PlanDistance(e1, e2) < kFit) {
    DrawVerticalRear();
  } else if (Level(e1, e3) && Level(e2, e3) && Level(e1, e2)) {
    DrawFlat();
  } else if (Level(e1, e3) && !Level(e2, e3) && PlanDistance(e2, e3) <= kFit) {
    DrawOutletUpDown();
  } else if (Level(e2, e3) && !Level(e1, e3) && PlanDistance(e1, e3) <= kFit) {
    DrawInletUpDown();
  }
  return 2;
}

void CCamera::AdjustAxisElevation() {
  // The rules look at the ends in the chamber's own frame.
  ElementParams keep = params_;
  // Recomputing overwrites params_, so the ends are copied out and the kept parameters put back;
  // the rules below then change nothing but p.z.
  RecomputeEnds();
  const ElementParams local = params_;
  params_ = keep;
  ElementParams& p = params_;
  const EndParams &e1 = local.end[0], &e2 = local.end[1], &e3 = local.end[2];
  const int16_t code = local.variant;
  const bool bp1 = local.bindPoint != 2;
  auto dist3 = [](const EndParams& a, const EndParams& b) {
    double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  auto sideSign = [&]() { return p.side == 0 ? -1.0 : 1.0; };
  const bool section = layer_.section == 1;
  // For an upright rear chamber: bound at the inlet it shifts by the full distance between the
  // ends, down for side 0 and up otherwise; bound at the outlet it does not move.
  auto ruleR = [&]() { p.z += sideSign() * (bp1 ? dist3(e1, e2) : 0); };
  // For side and top/bottom outlets, by which end stands over the body. With the inlet vertical,
  // 250 from the body, the body not below the outlet and h 200, the shift is 250 + 100 = 350.
  auto ruleS = [&](double h) {
    if (PlanDistance(e1, e3) < kFit) {
      double z3 = e3.z, z2 = e2.z;
      p.z += (z3 >= z2 ? 1 : -1) * dist3(e1, e3) + h / 2;
    } else if (PlanDistance(e2, e3) < kFit) {
      p.z += sideSign() * (bp1 ? dist3(e2, e3) : 0);
    } else if (!section && Level(e2, e3)) {
      p.z += h / 2;
    }
  };
  const bool sideOrTop = code == kChamberSide || code == kChamberTopBottom;
  // In a section the height of the outlet is left out, hence the 0 passed to ruleS.
  if (section) {
    if (code == kChamberRear && p.binding == 1)
      ruleR();
    else if (sideOrTop)
      ruleS(0);
    return;
  }
  if (underGrille_) {
    if (code == kChamberRear) {
      if (p.binding == 0)
        p.z += p.end[1].B / 2;
      else if (p.binding == 1)
        ruleR();
    } else if (sideOrTop && bp1) {
      ruleS(p.end[1].B);
    }
    return;
  }
  // With connection points present, a chamber without a grille keeps its elevation; SnapToEnd
  // takes z from the end it meets.
  if (ConnectionPointCount() != 0) return;
  // Lifts the point by half the height of the binding end when that end is level with the body:
  // 200 high gives 100. A round end has no B and so adds nothing.
  if (!bp1 && Level(e2, e3))
    p.z += p.end[1].B / 2;
  else if (bp1 && Level(e1, e3))
    p.z += p.end[0].B / 2;
}

// Derives angle and direction code of inlet and outlet from their positions relative to the body.
// The codes are 1 above it, -1 below it, 0 level with it and 2 for an end both apart in plan and
// at another elevation; AcceptsEnd refuses code 2.
void CCamera::SetEndDirections() {
  ElementParams& p = params_;
  // Both ends over the body is how ends not yet computed look. An upright rear chamber looks the
  // same and is simply computed again.
  if (PlanDistance(p.end[0], p.end[2]) < kFit &&
      PlanDistance(p.end[1], p.end[2]) < kFit)
    ComputeEnds(-1);
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  const double d13 = PlanDistance(e1, e3), d23 = PlanDistance(e2, e3);
  auto angle = [](const EndParams& a, const EndParams& b) {
    return HostLineAngle(a.x, a.y, b.x, b.y);
  };
  auto code = [&](const EndParams& e, double d) -> int16_t {
    double z = e.z, z3 = e3.z;
    if (d < kFit) return z > z3 ? 1 : -1;
    return std::fabs(z - z3) <= kFit ? 0 : 2;
  };
  // The angle points outward, from the body to the end, hence the added 180. An end straight above
  // or below the body has no direction in plan, so it borrows the line of the other end.
  const double angle1 = d13 > kFit ? angle(e1, e3) + 180 : angle(e2, e3);
  const double angle2 = d23 > kFit ? angle(e2, e3) + 180 : angle(e1, e3);
  const int16_t c1 = code(e1, d13), c2 = code(e2, d23);
  p.end[0].angle = angle1;
  p.end[1].angle = angle2;
  p.end[0].dirCode = c1;
  p.end[1].dirCode = c2;
}

// Moves the stored block into the parameters, the counterpart of WriteUserData; a field added to
// one must be added to the other. Flow goes to mat.thickness, loss to mat.density and the
// regulator to end[2].dirCode. The inlet section is not taken from the block.
void CCamera::UnpackClassData() {
  const ChamberStoredBlock& b = block_;
  ElementParams& p = params_;
  // One byte longer than the stored field, which may be full and lack its terminator.
  char name[sizeof b.designation + 1] = {};
  std::memcpy(name, b.designation, strnlen(b.designation, sizeof name - 1));
  CopyText(p.mat.name, name);
  p.variant = b.execution;
  p.R = b.inletSpigot;
  p.end[1].A = b.A2;
  p.end[1].B = b.B2;
  p.L3 = b.outletSpigot;
  p.end[2].A = b.A3;
  p.end[2].B = b.B3;
  p.L = b.L;
  p.mat.thickness = b.flow;
  p.mat.density = b.loss;
  p.mat.code = b.material;
  p.end[2].dirCode = b.regulator;
}

// Reads into a local block first, so a failed read or an unsound number leaves block_ as it was.
// The parameters are filled separately, by UnpackClassData.
bool CCamera::ReadUserData(HostRef object) {
  ChamberStoredBlock stored;
  if (!ReadBlock(object, &stored, sizeof stored)) return false;
  if (!StoredValuesSound({stored.inletSpigot, stored.A2, stored.B2,
                          stored.outletSpigot, stored.A3, stored.B3, stored.L,
                          stored.flow, stored.loss}))
    return false;
  block_ = stored;
  return true;
}

void CCamera::WriteUserData(HostRef object, uint8_t flag) {
  ChamberStoredBlock& b = block_;
  const ElementParams& p = params_;
  // Clearing first removes the tail of a longer earlier name; the last byte stays zero as
  // terminator.
  std::memset(b.designation, 0, sizeof b.designation);
  std::memcpy(b.designation, p.mat.name,
              strnlen(p.mat.name, sizeof b.designation - 1));
  b.execution = p.variant;
  b.inletSpigot = static_cast<float>(p.R);
  b.A2 = static_cast<float>(p.end[1].A);
  b.B2 = static_cast<float>(p.end[1].B);
  b.outletSpigot = static_cast<float>(p.L3);
  b.A3 = static_cast<float>(p.end[2].A);
  b.B3 = static_cast<float>(p.end[2].B);
  b.L = static_cast<float>(p.L);
  b.flow = p.mat.thickness;
  b.loss = p.mat.density;
  // Keeps the low 16 bits of the code: 65537 would be stored as 1.
  b.material = static_cast<int16_t>(p.mat.code & 0xffff);
  b.regulator = p.end[2].dirCode;
  WriteBlock(object, &b, sizeof b, flag);
}

// Finds the binding, rotation, side and angle that reproduce the target's ends. It derives a first
// guess from the positions, then tries variations until PlacementMatches agrees. The binding moves
// to end 1. On failure the last values tried stay in params_, so a caller that needs the old ones
// must keep a copy.
bool CCamera::FindOrientation(ElementParams target) {
  ElementParams& p = params_;
  const ElementParams t = target;
  ChamberSections s = GetChamberSections(p);
  if (p.bindPoint == 2) {
    p.bindPoint = 1;
    p.x = t.end[0].x;
    p.y = t.end[0].y;
  }
  const EndParams &e1 = t.end[0], &e2 = t.end[1], &e3 = t.end[2];
  // Point 4 is dressed up as an end so that the helpers below can compare it with the others.
  EndParams e4 = e3;
  e4.x = t.x4;
  e4.y = t.y4;
  e4.z = t.z4;
  auto angle = [](const EndParams& a, const EndParams& b) {
    return HostLineAngle(a.x, a.y, b.x, b.y);
  };
  auto above = [](const EndParams& a, const EndParams& b) {
    double za = a.z, zb = b.z;
    return za > zb;
  };
  auto atLeast = [](const EndParams& a, const EndParams& b) {
    double za = a.z, zb = b.z;
    return za >= zb;
  };
  const double d13 = PlanDistance(e1, e3), d23 = PlanDistance(e2, e3);
  const int16_t code = p.variant;
  p.angle = d13 > kFit ? angle(e1, e3) : angle(e2, e3);
  bool found = true;
  if (code == kChamberRear && d13 > kFit && Level(e1, e2)) {
    p.binding = 0;
    // Unrolled, point 4 is right above the body; seen apart from it in plan, the chamber has been
    // rolled.
    p.rotation = PlanDistance(e4, e3) >= kFit ? 1 : 0;
    p.angle = angle(e1, e2);
  } else if (code == kChamberRear && d13 <= kFit && !Level(e1, e2)) {
    p.binding = 1;
    p.side = atLeast(e1, e2) ? 1 : 0;
    // Inlet, outlet and body coincide in plan here, so point 4 alone still shows the direction.
    p.angle = angle(e3, e4);
  } else if (d13 > kFit && Level(e1, e3)) {
    p.binding = 0;
    if (code == kChamberRear) {
      p.side = 0;
      p.rotation = above(e4, e3) ? 0 : 1;
    } else if (code == kChamberSide || code == kChamberTopBottom) {
      const bool side = code == kChamberSide;
      // With everything level, the side is read from point 4. The test below it handles an outlet
      // above or below the body, where the outlet itself tells the side.
      if (Level(e2, e3)) {
        p.side = above(e4, e3) ? 0 : 1;
        p.rotation = side ? 0 : 1;
      }
      if (d23 <= kFit) {
        p.side = above(e2, e3) ? 0 : 1;
        p.rotation = side ? 1 : 0;
      }
    }
  } else if (d23 > kFit && Level(e2, e3)) {
    p.binding = 1;
    if ((code == kChamberSide || code == kChamberTopBottom) && d13 <= kFit) {
      p.side = atLeast(e1, e3) ? 1 : 0;
      p.rotation = code == kChamberSide ? 1 : 0;
    }
  } else {
    found = false;
  }
  if (!found) return false;
  // The sections were read under the old rotation and are written under the one just found, before
  // the first comparison.
  SetChamberSections(&p, s);
  bool ok = PlacementMatches(&target);
  // At most nine angle steps of two tries each.
  for (int step = 0; step < 9 && !ok; ++step) {
    // The second try switches the side or rotation back, so each angle step starts from the same
    // state. The steps subtract 45 degrees, and eight of them make a full circle.
    for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
      if (code == kChamberSide || code == kChamberTopBottom) {
        p.side = p.side == 0 ? 1 : 0;
      } else {
        ChamberSections now = GetChamberSections(p);
        p.rotation = p.rotation == 0 ? 1 : 0;
        SetChamberSections(&p, now);
      }
      ok = PlacementMatches(&target);
    }
    if (!ok) p.angle -= 45;
  }
  return ok;
}

bool CCamera::End3Matches(ElementParams* other) {
  const ElementParams& p = params_;
  // An upright rear chamber has its ends over one another, so its turn about the vertical shows in
  // point 4, compared within 10 units on each axis.
  if (p.variant == kChamberRear && p.binding != 0) {
    double x = p.x4, y = p.y4, z = p.z4;
    double ox = other->x4, oy = other->y4, oz = other->z4;
    return std::fabs(x - ox) < 10 && std::fabs(y - oy) < 10 &&
           std::fabs(z - oz) < 10;
  }
  return CElement::End3Matches(other);
}

int CCamera::FindCatalogueRecord(int) { return -1; }

// Nothing to calculate: the mass comes from the catalogue through ApplyChamberExecution.
void CCamera::CalcAreaMass(ElementParams*) {}

// Returns the air flow rounded to a whole number, so 249.6 gives 250. A negative, non-finite or
// too large flow gives 0, which keeps the cast within the range of int.
int CCamera::GetBranchWidth() {
  double flow = params_.mat.thickness;
  if (!std::isfinite(flow) || flow < 0 || flow > 2e9) return 0;
  return static_cast<int>(flow + 0.5);
}

int CCamera::RegenerateFromObject(HostRef) { return 0; }

// ---------------------------------------------------------------------------
// CCamera: placement
// ---------------------------------------------------------------------------
bool CCamera::BindingEndVertical() const { return BindingEndOnBody(params_); }

// For a change of kind 2, turns the angle by half a circle in the layouts where side 1 reverses
// the inlet. Either sign leads to the same folded angle: 90 becomes 270.
int CCamera::OnOrientationChanged(int kind) {
  ElementParams& p = params_;
  if (kind == 2 && p.side == 1 && p.binding == 0 &&
      ((p.variant == kChamberSide && p.rotation == 0) ||
       (p.variant == kChamberTopBottom && p.rotation == 1))) {
    p.angle += p.bindPoint == 2 ? -180 : 180;
    FoldAngle(&p);
  }
  return 1;
}

// Gives the angle at the binding end, with k counting half turns. A side outlet adds nothing or
// -90, and a top/bottom chamber bound at end 2 with binding 0 and rotation 1 adds -270. The result
// is not folded: 30 can give -240.
double CCamera::GetPlacementAngle() {
  const ElementParams& p = params_;
  double k = p.bindPoint == 2 ? 1 : 0;
  if (p.variant == kChamberSide)
    k = (p.binding == 0 && p.bindPoint != 2) ? 0 : -0.5;
  else if (p.variant == kChamberTopBottom && p.binding == 0 &&
           p.rotation == 1 && p.bindPoint == 2)
    k = -1.5;
  return p.angle + k * 180;
}

// A neighbour's end fits if it is level or vertical, does not belong to a radial fan and has the
// same kind of section, round to round or rectangular to rectangular. Sizes are not compared.
bool CCamera::AcceptsEnd(ParamTest end) {
  if (end.dirCode > 1 || end.dirCode < -1) return false;
  if (end.ownerType == kRadialFan) return false;
  const EndParams& own =
      params_.bindPoint == 2 ? params_.end[1] : params_.end[0];
  double B = own.B;
  return (B < kFit && end.B < kFit) || (B > kFit && end.B > kFit);
}

// Moves the chamber to a connection near the point. False means there are no connection points, no
// end was found or the end was refused, and in these cases the position is unchanged.
bool CCamera::SnapToEnd(double x, double y, bool adapt) {
  if (ConnectionPointCount() == 0) return false;
  ParamTest end;
  if (!CurrentCommand || !CurrentCommand->SnapToConnection(&end, x, y)) {
    UpdateSnapState(true);
    return false;
  }
  if (!AcceptsEnd(end)) {
    UpdateSnapState(false);
    return false;
  }
  UpdateSnapPoint(end);
  params_.x = end.x;
  params_.y = end.y;
  params_.z = end.z;
  if (adapt) {
    // The snapshot holds the new position but the orientation from before FitToNeighbor changes
    // it.
    snapshot_ = params_;
    FitToNeighbor(end);
  }
  UpdateSnapState(true);
  return true;
}

// Orients the chamber to continue from a neighbour's end. Its angle gives the direction and its
// direction code the binding and side; the rest depends on the execution and on which chamber end
// is bound.
int CCamera::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  const ChamberSections s = GetChamberSections(p);
  const double a = end.angle;
  const int c = end.dirCode;
  const int16_t code = p.variant;
  const bool bp2 = p.bindPoint == 2;
  const EndParams& own = bp2 ? p.end[1] : p.end[0];
  const double ownB = own.B;
  if (!bp2)
    p.angle = a;
  else
    p.angle = a + (code == kChamberSide        ? 270
                   : code == kChamberTopBottom ? 90
                                               : 180);
  if ((code == kChamberSide || code == kChamberTopBottom) &&
      end.A + kFit < end.B && (c == 1 || c == -1) && ownB > kFit)
    p.angle += 90;
  // Replaces the angle set above rather than adding to it.
  if (code == kChamberTopBottom && c == 0 && bp2 && p.binding == 1)
    p.angle = a + 180;
  const int16_t before = p.binding;
  switch (code) {
    case kChamberRear:
      p.binding = (c == 1 || c == -1) ? 1 : 0;
      // An end facing up gets the inlet with side 0, so the chamber rises from it, or the outlet
      // with side 1, so the inlet is on top. An end facing down swaps the two.
      if (c == 1) p.side = bp2 ? 1 : 0;
      if (c == -1) p.side = bp2 ? 0 : 1;
      break;
    case kChamberSide:
      if (c == 0) {
        p.binding = (bp2 && p.rotation == 1) ? 1 : 0;
        // When the binding drops back to 0 the rotation that belonged to the upright position is
        // dropped too.
        if (before != 0 && p.binding == 0 && p.rotation == 1) p.rotation = 0;
      } else if (c == 1 || c == -1) {
        p.rotation = 1;
        p.binding = bp2 ? 0 : 1;
        // Same pairs as for the rear execution: code 1 gives side 0 at the inlet and 1 at the
        // outlet, code -1 the reverse.
        p.side = (c == 1) == bp2 ? 1 : 0;
      }
      break;
    case kChamberTopBottom:
      if (c == 0) {
        if (bp2) {
          p.rotation = p.binding == 0 ? 1 : 0;
        } else {
          p.binding = 0;
          if (before != 0 && p.rotation == 1) p.rotation = 0;
        }
      } else if (c == 1) {
        p.rotation = 0;
        p.binding = bp2 ? 0 : 1;
        p.side = bp2 ? 1 : 0;
      } else if (c == -1) {
        p.binding = bp2 ? 0 : 1;
        p.rotation = bp2 ? 0 : 1;
        p.side = bp2 ? 0 : 1;
      }
      break;
    default:
      break;
  }
  FoldAngle(&p);
  // Needs the final rotation and must come before PrepareRequest, whose permission checks read the
  // sections.
  SetChamberSections(&p, s);
  PrepareRequest();
  return 1;
}

// Brings the ends up to date before the check unless `keep` is set, and again if the check changed
// the rotation, since the old positions no longer fit it.
bool CCamera::CanRotate(bool keep, bool free) {
  if (!keep) RecomputeEnds();
  const int16_t rotation = params_.rotation;
  bool r = CanRotateChamber(&params_, keep, free);
  if (params_.rotation != rotation) RecomputeEnds();
  return r;
}

// Chooses the menu for the current placement. The situation selects a group of four menu numbers,
// and the rotate and turn permissions select one of the four. The order of the tests matters,
// since the first situation that applies wins.
void CCamera::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  ElementParams& p = params_;
  if (PlanDistance(p.end[0], p.end[2]) < kFit &&
      PlanDistance(p.end[1], p.end[2]) < kFit)
    RecomputeEnds();
  const bool none = ConnectionPointCount() == 0;
  const bool free = none || p.mounting != 0 || underGrille_ != 0;
  // Asked first because it may change the rotation and the ends, which the turn check and the
  // tests for a vertical or rectangular end read afterwards.
  const bool R = CanRotate(false, free);
  const bool T = CanTurnChamber(&p, false, free);
  auto pick = [&](int both, int onlyT, int onlyR, int neither) {
    // For example, without connection points and without a grille, both permissions give 863,
    // turning alone 867, rotating alone 850 and neither 849.
    request_.menu = R && T ? both : T ? onlyT : R ? onlyR : neither;
  };
  auto restoreFlag = [&]() { p.placeMode = angleMode_; };
  const bool vertical = BindingEndVertical();
  const EndParams& own = p.bindPoint == 2 ? p.end[1] : p.end[0];
  const bool rect = own.B > kFit;
  if (none && underGrille_) {
    restoreFlag();
    pick(912, 909, 910, 911);
  } else if (none) {
    pick(863, 867, 850, 849);
  } else if (underGrille_) {
    restoreFlag();
    if (!p.placeMode)
      pick(901, 902, 903, 904);
    else
      pick(905, 906, 907, 908);
  } else if (p.mounting && vertical && rect && p.variant != kChamberRear) {
    pick(893, 894, 895, 864);
  } else if (p.mounting && vertical) {
    restoreFlag();
    if (!p.placeMode)
      pick(888, 869, 890, 865);
    else
      pick(889, 870, 891, 866);
  } else if (p.mounting) {
    pick(863, 867, 850, 849);
  } else if (vertical && p.variant == kChamberNone && rect) {
    pick(892, 857, 900, 853);
  } else if (vertical) {
    restoreFlag();
    if (!p.placeMode)
      pick(896, 861, 898, 859);
    else
      pick(897, 862, 899, 860);
  } else {
    // This placement works with placeMode 0, so the user's mode is put aside in angleMode_;
    // restoreFlag brings it back for the placements that use it.
    angleMode_ = p.placeMode;
    p.placeMode = 0;
    pick(851, 852, 868, 848);
  }
}

// Command 20 is handled exactly like command 1.
int CCamera::OnPlacementMenu(int command) {
  return CElement::OnPlacementMenu(command == 20 ? 1 : command);
}

// Takes the confirmed values as the new starting point for PrepareRequest and ToggleAxis, which
// otherwise would bring back older ones.
void CCamera::TakeDialogResult() {
  angleMode_ = params_.placeMode;
  savedSide_ = params_.side;
  savedRotation_ = params_.rotation;
}

// Switches the binding between 0 and 1 and exchanges side and rotation with the saved pair, so
// each binding keeps its own settings. A rear chamber keeps its rotation.
void CCamera::ToggleAxis() {
  ElementParams& p = params_;
  const ChamberSections s = GetChamberSections(p);
  const int16_t side = p.side, rotation = p.rotation;
  p.side = savedSide_;
  if (p.variant != kChamberRear) p.rotation = savedRotation_;
  p.binding = p.binding == 0 ? 1 : 0;
  PrepareRequest();
  UpdateSnapState(true);
  // Written after PrepareRequest because that call may still change the rotation, and the sections
  // must match the final one.
  SetChamberSections(&p, s);
  savedSide_ = side;
  savedRotation_ = rotation;
}

void CCamera::Rotate() { RotateChamber(&params_); }

void CCamera::SetHostGrille(const char* designation, double flow) {
  CopyText(params_.mat.text2, designation ? designation : "");
  params_.mat.thickness = static_cast<float>(flow);
}

// Set the variant before calling this: recomputing the ends lays them out by the variant, which
// the execution data does not carry over.
void CCamera::ApplyExecution(const CSHCam& execution) {
  ApplyChamberExecution(&params_, execution);
  RecomputeEnds();
}

// Applies the execution if it is usable and its name equals the model. underGrille_ reads 1 while
// the ends are recomputed and then gets its former value back; a refused execution changes
// nothing.
bool CCamera::ApplyExecutionIfNamed(const char* model, const CSHCam& e) {
  if (e.code == kChamberNone || std::strcmp(e.Marka, model) != 0) return false;
  params_.variant = e.code;
  const uint8_t keep = underGrille_;
  underGrille_ = 1;
  ApplyExecution(e);
  underGrille_ = keep;
  return true;
}

// Looks the model up in the catalogue and applies the first usable match. A chamber that already
// bears the name is left as it is. Once the catalogue has been read, underGrille_ stays 0 even if
// no model matches.
bool CCamera::SelectByName(const char* model) {
  if (std::strcmp(params_.mat.name, model) == 0) return true;
  std::vector<CSHCamRow> rows;
  if (!ReadCatalogue(kChamberType, &rows)) return false;
  underGrille_ = 0;
  for (CSHCamRow& row : rows) {
    CSHCam e[3];
    if (!SplitChamberRow(&row, &e[0], &e[1], &e[2], layer_.kind)) continue;
    for (const CSHCam& x : e)
      if (ApplyExecutionIfNamed(model, x)) return true;
  }
  return false;
}

// Computes the elevations of inlet and outlet for a record. The chamber passed in serves as a
// workspace: its parameters are replaced and stay so.
void ChamberEndElevations(CCamera* chamber, ElementParams record, double* z1,
                          double* z2) {
  chamber->SetParams(record);
  // A negative view computes the ends without drawing.
  chamber->Draw(-1);
  const ElementParams& p = chamber->Params();
  double e1z = p.end[0].z, e2z = p.end[1].z;
  // An end level with the body is reported lower by its full height B: 0 with B 200 gives -200. A
  // vertical end keeps its elevation.
  if (Level(p.end[0], p.end[2])) e1z -= p.end[0].B;
  if (Level(p.end[1], p.end[2])) e2z -= p.end[1].B;
  *z1 = e1z;
  *z2 = e2z;
}

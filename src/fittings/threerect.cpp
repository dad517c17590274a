/*
 * Models a duct tee: it works out the positions, sizes and directions of the three ends, draws the
 * tee, matches it to a catalogue, fits it to a neighbouring end and cuts it into a straight duct.
 * Nearly everything runs on params_, where end[0] and end[2] are the ends of the main and end[1]
 * is the branch. Binding, rotation and variant decide which of the branch's two sides is free, so
 * they must be set before the branch size is read or written. CalcEnds must run before drawing or
 * direction tests, as these read the points it leaves in params_. BuildBranchRun chains the
 * pieces: two picks, a tee in the duct, an elbow and up to two straight ducts.
 */
#include "threerect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cdic.h"
#include "constduct.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "libexport.h"
#include "lifetime.h"
#include "mainvent.h"
#include "point3d.h"
#include "sectiondraw.h"
#include "servisv.h"

namespace {

// The shortest straight duct the library places.
constexpr double kShortestPiece = 2.1;

// Sizes closer than 0.1 count as equal, so a 400 by 400.05 section is treated as square.
bool Square(double a, double b) { return std::fabs(a - b) < 0.1; }

// Difference of two directions in degrees, folded into [0, 180].
double AngleGap(double a, double b) {
  // Folding takes the short way round: 350 and 10 differ by 340, which becomes 20.
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

// ---------------------------------------------------------------------------
// Services
// ---------------------------------------------------------------------------
int16_t RectVariantCode(const ElementParams* r) {
  // A main with no B side (round) has code 0 whatever its variant says. Variants 20 and 21 map to
  // 0 and 1, and any other value passes through unchanged.
  if (r->end[0].B < 0.1 || r->variant == 20) return 0;
  if (r->variant == 21) return 1;
  return r->variant;
}

// Tells how the branch really lies: 0 in the plan, 1 vertical. Outside a riser, a non-zero variant
// code reverses the meaning of rotation, so rotation 0 gives 1 and any other rotation gives 0.
int16_t VariantRotation(const ElementParams* r) {
  if (r->binding == 1 || RectVariantCode(r) == 0) return r->rotation;
  return r->rotation == 0 ? 1 : 0;
}

// The search works on the element's own parameters, so these are overwritten even when it fails.
// The caller's record changes only on success.
bool FillParamsFromCatalogue(CElement* element, int mode,
                             ElementParams* record) {
  if (!element || !record) return false;
  element->Params() = *record;
  if (element->FindCatalogueRecord(mode) <= 0) return false;
  *record = element->Params();
  return true;
}

// ---------------------------------------------------------------------------
// Construction and derived lengths
// ---------------------------------------------------------------------------
CThreeRect::CThreeRect() {
  std::memset(static_cast<void*>(&block_), 0, sizeof block_);
  type_ = kRectTee;
  SetTypeName();
  // A negative value means no side is remembered yet; CalcBranch and FaceBranchSquare then start
  // from the current side.
  rememberedSide_ = -1;
  lastBinding_ = 3;
  // Zero stands for no saved bind point, which is what CommitPlacement tests for.
  savedBindPoint_ = 0;
}

// Length of main the branch needs: its own size plus R on either side. A branch of 200 with R 100
// takes 400.
double CThreeRect::BranchSpan() {
  return GetEnd2Size(&params_) + 2 * params_.R;
}

// The rectangular tee derives its length from the branch, while the other types carry it in L.
double CThreeRect::RunLength() {
  return type_ == kRectTee ? BranchSpan() : params_.L;
}

// Distance from the main's axis to the branch end: R plus half of the main side the branch leaves
// across. With a 400 by 200 main, R 100, code 0 and binding 0, it is 300 at rotation 0 and 200 at
// rotation 1.
double CThreeRect::BranchOffset() {
  const ElementParams& p = params_;
  if (type_ != kRectTee) return p.R;
  int16_t e = RectVariantCode(&p);
  bool acrossB = (e != 0 && (p.binding != 0 || p.rotation != 1)) ||
                 (e == 0 && p.binding == 0 && p.rotation != 0);
  return p.R + (acrossB ? p.end[0].B : p.end[0].A) / 2;
}

// Picks the free side of the branch, the one not shared with the main. For code 0 this is A only
// in a plan tee with rotation 0; for other codes it is A only in a plan tee with rotation 1.
// SetEnd2Size must keep to the same choice, or a size written there would be read back from the
// wrong side.
double CThreeRect::GetEnd2Size(ElementParams* r) {
  if (type_ != kRectTee) return CElement::GetEnd2Size(r);
  int16_t e = RectVariantCode(r);
  bool b2 = (e != 0 && (r->binding != 0 || r->rotation != 1)) ||
            (e == 0 && (r->binding != 0 || r->rotation != 0));
  return b2 ? r->end[1].B : r->end[1].A;
}

// Writes the free side and copies the other one from the main, so end[0] must already hold its
// final sizes. For code 0 in plan at rotation 0, a 400 by 200 main and v = 150 give a branch of
// 150 by 200.
void CThreeRect::SetEnd2Size(double v, ElementParams* r) {
  if (type_ != kRectTee) {
    CElement::SetEnd2Size(v, r);
    return;
  }
  EndParams& e1 = r->end[0];
  EndParams& e2 = r->end[1];
  if (RectVariantCode(r) != 0) {
    if (r->binding == 0 && r->rotation == 1) {
      e2.A = v;
      e2.B = e1.B;
    } else {
      e2.A = e1.A;
      e2.B = v;
    }
  } else if (r->binding != 0) {
    e2.A = e1.B;
    e2.B = v;
  } else if (r->rotation != 0) {
    e2.A = e1.A;
    e2.B = v;
  } else {
    e2.A = v;
    e2.B = e1.B;
  }
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------
int CThreeRect::CalcEnds(double* W, double* H) {
  // The third end takes its size from the first, so a change to the main needs to be made in
  // end[0]. The bind point is then forced into 1 to 3, which CalcRiserEnds relies on when it
  // indexes its table.
  ElementParams& p = params_;
  p.end[2].A = p.end[0].A;
  p.end[2].B = p.end[0].B;
  if (p.bindPoint == 4) p.bindPoint = 1;
  if (p.bindPoint < 1 || p.bindPoint > 3) p.bindPoint = 1;
  if (p.binding == 1) {
    // This comes before the two lengths are taken because it may reset rotation and fill in
    // missing sides, and both lengths depend on these.
    CalcRiserEnds(0, 0);
    *W = RunLength();
    *H = BranchOffset();
    return 3;
  }
  *W = RunLength();
  *H = BranchOffset();
  CalcTeeEnds(*W, *H);
  // Tilt of the 45-degree branches and of the sloped variant.
  double b = 45;
  // Rotations 2 and 3 tilt in opposite senses, and changing the side reverses each: rotation 2
  // gives 45 on side 0 and -45 on side 1.
  if ((p.rotation == 2 && p.side == 1) || (p.rotation == 3 && p.side == 0))
    b = -45;
  if (p.rotation > 1) RotateEndsYZ(b);
  if (p.binding == 2) TransformEndsXZ(b);
  return 3;
}

// Lays the tee out flat from the first end along x, with the branch at mid-length, then shifts it
// so that the bind point falls on the origin. With W 400, H 300, side 0 and bind point 2, the
// branch end starts at (200, -300) and the shift is (-200, 300).
void CThreeRect::CalcTeeEnds(double W, double H) {
  ElementParams& p = params_;
  double s = p.side == 1 ? 1 : -1;
  for (auto& e : p.end) e.z = 0;
  p.end[0].x = 0;
  p.end[0].y = 0;
  p.end[1].x = W / 2;
  p.end[1].y = s * H;
  p.end[2].x = W;
  p.end[2].y = 0;
  p.x4 = W / 2;
  p.y4 = 0;
  p.z4 = 0;
  if (p.bindPoint == 2)
    TranslateEnds(-W / 2, -s * H, 0);
  else if (p.bindPoint == 3)
    TranslateEnds(-W, 0, 0);
  // Code 1 gets a quarter turn even at rotation 0, and a second one otherwise, which brings the
  // branch back into the plan. This agrees with VariantRotation, which swaps 0 and 1 for such
  // tees.
  if (RectVariantCode(&p) == 1) {
    RotateEndsYZ(-90);
    if (p.rotation != 0) RotateEndsYZ(-90);
  } else if (p.rotation != 0) {
    RotateEndsYZ(-90);
  }
  p.end[2].angle = GetAngle13();
  p.end[0].angle = p.end[2].angle + 180;
  // A vertical branch has its end directly over or under the axis point, so the plan gives no
  // direction for it. The angle of the first end, set just above, stands in.
  p.end[1].angle = HostDistance(p.x4, p.y4, p.end[1].x, p.end[1].y) > 0.1
                       ? GetAngle42()
                       : p.end[0].angle;
}

// The two arguments are ignored: W and H are computed inside, after the parameters have been put
// in order.
void CThreeRect::CalcRiserEnds(double, double) {
  ElementParams& p = params_;
  // A rectangular riser has no side or rotation of its own, so both are cleared before any size is
  // derived from them.
  if (p.end[0].B > 0.1) {
    p.side = 0;
    p.rotation = 0;
  }
  if (p.end[0].A < 0.1) p.end[0].A = p.end[0].B;
  if (p.end[1].A < 0.1) p.end[1].A = p.end[1].B;
  double W = RunLength(), H = BranchOffset();
  struct Yz {
    double y, z;
  };
  // Indexed by bind point, then end; the pair holds the y factor for H and the z factor for W.
  // Each row is zero at its own bind point. For bind point 1 with W 400 and H 300, the branch end
  // is at y -300, z 200 and the third end at z 400.
  static const double kTable[3][3][2] = {
      {{0, 0}, {-1, 0.5}, {0, 1}},
      {{1, -0.5}, {0, 0}, {1, 0.5}},
      {{0, -1}, {-1, -0.5}, {0, 0}},
  };
  int k = p.bindPoint - 1;
  for (int i = 0; i < 3; ++i) {
    Yz q{kTable[k][i][0] * H, kTable[k][i][1] * W};
    p.end[i].x = 0;
    p.end[i].y = q.y;
    p.end[i].z = q.z;
  }
  p.x4 = 0;
  p.y4 = p.end[0].y;
  p.z4 = p.end[1].z;
  // Only a round riser may be swung by 45 degrees, as the rotation of a rectangular one was
  // cleared above.
  if (p.end[0].B < 0.1 && (p.rotation == 1 || p.rotation == 2))
    RotateEndsXZ(p.side == 1 ? -45 : 45);
  if (RectVariantCode(&p) == 1) RotateEndsXY(-90);
  // The branch angle is read after the turns because it comes from the final points. The main is
  // vertical, so its ends simply get 0.
  p.end[1].angle = GetAngle42();
  p.end[0].angle = 0;
  p.end[2].angle = 0;
}

// Code 0 means horizontal, -1 and 1 vertical, and -2 and 2 inclined. FitToNeighbor counts on a
// riser having -1 at its first end and 1 at its third.
void CThreeRect::SetEndDirections() {
  ElementParams& p = params_;
  switch (p.binding) {
    case 0: {
      int16_t turn = VariantRotation(&p);
      p.end[0].dirCode = 0;
      p.end[2].dirCode = 0;
      p.end[1].dirCode = turn == 0   ? 0
                         : turn == 1 ? (p.side == 1 ? -1 : 1)
                                     : -2;
      break;
    }
    case 1:
      p.end[0].dirCode = p.rotation == 0 ? -1 : -2;
      p.end[1].dirCode = 0;
      p.end[2].dirCode = p.rotation == 0 ? 1 : 2;
      break;
    case 2:
      for (auto& e : p.end) e.dirCode = -2;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
int CThreeRect::Draw(int view) {
  double W, H;
  // The ends are computed before insulation is added, so both passes share the same points. A
  // negative view asks for this calculation alone and draws nothing.
  CalcEnds(&W, &H);
  if (view < 0) return 3;
  // The first pass draws the closed outline at the insulated size. The sizes are then put back,
  // and the second pass draws the bare duct's walls inside it in line style 4. The call with -1
  // must follow every successful call with +1, or the sizes would keep growing.
  bool insulated = AddInsulationToSizes(+1);
  DrawPass(true, view);
  if (insulated) {
    AddInsulationToSizes(-1);
    uint16_t keep = lineStyle_;
    lineStyle_ = 4;
    DrawPass(false, view);
    lineStyle_ = keep;
  }
  return 3;
}

void CThreeRect::DrawPass(bool closed, int view) {
  ElementParams& p = params_;
  switch (p.binding) {
    case 0:
      if (VariantRotation(&p) == 0)
        DrawPlanOutline(p.R, closed, view);
      else
        DrawUpBranchPlan(closed, view);
      break;
    case 1: {
      double H = BranchOffset();
      double a = 0, b = 0;
      // When the riser is held by its branch, the main stands H away from the origin: along x for
      // non-zero codes, along y for code 0. At the other bind points it stands on the origin.
      if (p.bindPoint == 2) {
        if (RectVariantCode(&p) != 0)
          a = H;
        else
          b = H;
      }
      DrawRiserPlan(a, b, H, closed, view);
      break;
    }
    case 2:
      DrawSlopedPlan(view);
      break;
    default:
      break;
  }
}

// Works in the tee's own frame, with the main along x; points such as K3 mix the x of one point
// with the y of another and would be wrong on a turned main. With A 400, R 100, a branch of 200
// and side 1, the far wall is at y -200, the near wall at 200 and the branch walls at x 100 and
// 300.
void CThreeRect::DrawPlanOutline(double R, bool closed, int view) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  double th = HostLineAngle(e1.x, e1.y, e3.x, e3.y);
  double ph = HostLineAngle(p.x4, p.y4, e2.x, e2.y);
  struct P {
    double x, y;
  };
  auto move = [](P a, double angle, double d) {
    P r;
    HostMovePointPolar(a.x, a.y, angle, d, &r.x, &r.y);
    return r;
  };
  P K1{e1.x, e1.y};
  P K2 = move(K1, ph + 180, e1.A / 2);
  P K3{e3.x, K2.y};
  P K4{e3.x, e3.y};
  P Q2 = move(P{e2.x, e2.y}, th, e2.A / 2);
  P Q1 = move(Q2, ph + 180, R);
  P K5{e3.x, Q1.y};
  P Q3{e2.x, e2.y};
  P Q4 = move(Q3, th + 180, e2.A / 2);
  P Q5{Q4.x, Q1.y};
  P K6{e1.x, Q1.y};
  auto seg = [&](P a, P b) { DrawSegment(a.x, a.y, b.x, b.y, -1); };
  if (closed) {
    const P ring[] = {K1, K2, K3, K4, K5, Q1, Q2, Q3, Q4, Q5, K6, K1};
    for (size_t i = 0; i + 1 < std::size(ring); ++i) seg(ring[i], ring[i + 1]);
  } else {
    // The open form draws the walls alone and leaves out the three end faces, so the inner outline
    // does not repeat them.
    seg(K2, K3);
    seg(K5, Q1);
    seg(Q1, Q2);
    seg(Q4, Q5);
    seg(Q5, K6);
  }
  if (e1.B >= 0.1 || !closed || view == 5) return;
  // A round main: the intersection curve and the two axes.
  if (std::fabs(e2.A - e1.A) >= 0.1) {
    // Depth is how far the joint line dips into the main at the branch axis. Diameters of 500 and
    // 300 give 250 - sqrt(250² - 150²) = 50. The max keeps the root valid if the branch is wider
    // than the main.
    double r1 = e1.A / 2, r2 = e2.A / 2;
    double depth = r1 - std::sqrt(std::max(0.0, r1 * r1 - r2 * r2));
    P K = move(P{e2.x, Q1.y}, ph + 180, depth);
    HostDrawArc3Points(Q5.x, Q5.y, K.x, K.y, Q1.x, Q1.y, LineStyle(-1));
  } else {
    // With equal diameters the joint is seen as two straight lines meeting on the main's axis, so
    // no arc is needed.
    P C{e2.x, e1.y};
    seg(Q5, C);
    seg(Q1, C);
  }
  HostDrawLine(e1.x, e1.y, e3.x, e3.y, 3);
  HostDrawLine(p.x4, p.y4, e2.x, e2.y, 3);
}

// Draws the main as two lines offset by half the width from the axis, joined at the ends when
// closed. Since it offsets along the axis angle, the direction of the axis does not matter here.
void CThreeRect::DrawAxisBand(double width, bool closed) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e3 = p.end[2];
  double th = HostLineAngle(e1.x, e1.y, e3.x, e3.y);
  double ax, ay, bx, by, cx, cy, dx, dy;
  HostMovePointPolar(e1.x, e1.y, th + 90, width / 2, &ax, &ay);
  HostMovePointPolar(e1.x, e1.y, th - 90, width / 2, &bx, &by);
  HostMovePointPolar(e3.x, e3.y, th + 90, width / 2, &cx, &cy);
  HostMovePointPolar(e3.x, e3.y, th - 90, width / 2, &dx, &dy);
  DrawSegment(ax, ay, cx, cy, -1);
  DrawSegment(bx, by, dx, dy, -1);
  if (closed) {
    DrawSegment(ax, ay, bx, by, -1);
    DrawSegment(cx, cy, dx, dy, -1);
  }
}

void CThreeRect::DrawUpBranchPlan(bool closed, int view) {
  const ElementParams& p = params_;
  double A1 = p.end[0].A;
  DrawAxisBand(A1, closed);
  if (view == 5) return;
  const EndParams& e2 = p.end[1];
  // On side 0 the branch edges are drawn across the main; on the other side just the centre mark
  // is left. The edges are measured from y = 0, so the main's axis has to lie on the local x axis.
  if (p.side == 0) {
    double b = p.end[1].B / 2;
    DrawSegment(e2.x - b, A1 / 2, e2.x - b, -A1 / 2, -1);
    DrawSegment(e2.x + b, A1 / 2, e2.x + b, -A1 / 2, -1);
  }
  HostDrawCircle(e2.x, e2.y, 0.01, 1);
}

// The main's section is centred on (a, b). For non-zero codes the branch runs towards minus x and
// is as wide as A; for code 0 it runs towards minus y and is as wide as B. These are the same
// shared sides that SetEnd2Size copies to the branch.
void CThreeRect::DrawRiserPlan(double a, double b, double H, bool closed,
                               int view) {
  const ElementParams& p = params_;
  double A1 = p.end[0].A, B1 = p.end[0].B;
  DrawRect(a - B1 / 2, b, B1, A1, -1);
  if (RectVariantCode(&p) != 0) {
    DrawSegment(a - H, b - A1 / 2, a - B1 / 2, b - A1 / 2, -1);
    DrawSegment(a - H, b + A1 / 2, a - B1 / 2, b + A1 / 2, -1);
    if (closed) DrawSegment(a - H, b - A1 / 2, a - H, b + A1 / 2, -1);
  } else {
    if (closed) DrawSegment(a - B1 / 2, b - H, a + B1 / 2, b - H, -1);
    DrawSegment(a - B1 / 2, b - H, a - B1 / 2, b - A1 / 2, -1);
    DrawSegment(a + B1 / 2, b - H, a + B1 / 2, b - A1 / 2, -1);
  }
  if (view == 5) {
    DrawSegment(a - B1 / 2, b - A1 / 2, a + B1 / 2, b - A1 / 2, -1);
  } else {
    HostDrawCircle(p.end[0].x, p.end[0].y, 0.01, 1);
    HostDrawCircle(p.end[1].x, p.end[1].y, 0.01, 1);
  }
}

void CThreeRect::DrawSlopedPlan(int view) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  double px, py, pz;
  // Moves the start of the branch from the axis point half of B towards the branch end, so that
  // the branch is not drawn inside the main.
  StepTowards3D(p.x4, p.y4, p.z4, e2.x, e2.y, e2.z, &px, &py, &pz, e1.B / 2);
  short style = static_cast<short>(LineStyle(-1));
  if (p.rotation == 1) {
    DrawDuctSegment(e1.x, e1.y, e1.z, e3.x, e3.y, e3.z, e1.A, e1.B, 45, false,
                    view == 5, style);
    // The branch is drawn only where its end is higher than its starting point.
    if (e2.z > pz)
      DrawDuctSegment(px, py, pz, e2.x, e2.y, e2.z, e1.A, GetEnd2Size(&params_),
                      45, false, false, style);
  } else if (p.rotation == 2 || p.rotation == 3) {
    HostDrawCircle(p.x4, p.y4, 0.05, 2);
  }
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------
bool CThreeRect::ReadUserData(HostRef object) {
  // Reading into a local copy leaves block_ as it was when the read fails or a stored value is
  // rejected.
  Block stored;
  if (!ReadBlock(object, &stored, sizeof stored)) return false;
  if (!StoredValuesSound({stored.branch, stored.L, stored.R, stored.thickness,
                          stored.density}))
    return false;
  // An execution code outside 0 and 1 falls back to 0 instead of rejecting the whole record.
  if (stored.execution < 0 || stored.execution > 1) stored.execution = 0;
  block_ = stored;
  return true;
}

void CThreeRect::WriteUserData(HostRef object, uint8_t flag) {
  ElementParams& p = params_;
  // If the first end has no size, it takes that of the third, and the header is brought into line
  // with it.
  if (p.end[0].A < 0.1) {
    p.end[0].A = p.end[2].A;
    p.end[0].B = p.end[2].B;
    head_.A = static_cast<float>(p.end[0].A);
    head_.B = static_cast<float>(p.end[0].B);
    if (IsInsulated()) {
      // Insulation is packed into the header sizes: the minus sign marks it, the fraction of A
      // holds the thickness and the fraction of B the code. A 400 by 200 duct with thickness 50
      // and code 3 becomes -400.05 and 200.03. A thickness from 1000 or a code from 100 up would
      // run into the whole part.
      head_.A =
          -static_cast<float>(std::trunc(p.end[0].A) + insulThickness_ * 0.001);
      head_.B = static_cast<float>(std::trunc(p.end[0].B) + insulCode_ * 0.01);
    }
  }
  // The folded code is stored, so variants 20 and 21 are written as 0 and 1, the range
  // ReadUserData accepts.
  block_.execution = type_ == kRectTee ? RectVariantCode(&p) : 0;
  block_.R = static_cast<float>(p.R);
  block_.branch = static_cast<float>(GetEnd2Size(&p));
  block_.L = type_ == kRoundTee ? static_cast<float>(p.L) : 0.0f;
  block_.thickness = p.mat.thickness;
  block_.density = p.mat.density;
  WriteBlock(object, &block_, sizeof block_, flag);
}

void CThreeRect::UnpackClassData() {
  ElementParams& p = params_;
  p.R = block_.R;
  p.variant = block_.execution;
  p.end[1].B = block_.L;
  p.end[2].A = p.end[0].A;
  p.end[2].B = p.end[0].B;
  p.mat.thickness = block_.thickness;
  p.mat.density = block_.density;
  if (type_ == kRoundTee) {
    p.L = block_.L;
    p.end[1].B = 0;
  }
  // This has to come last: it picks the side to write from the variant and copies the other side
  // from the main, both of which are set above.
  SetEnd2Size(block_.branch, &p);
}

int CThreeRect::RegenerateFromObject(HostRef object) {
  if (!ReadElementFromObject(&params_, this, object, true, false)) return 0;
  const ElementParams& p = params_;
  // Risers and plan tees whose vertical branch is on side 1 are redrawn after reading; the rest
  // keep their existing drawing.
  if (p.binding == 1 ||
      (p.binding == 0 && VariantRotation(&p) == 1 && p.side == 1))
    RedrawObject(object);
  return 1;
}

// ---------------------------------------------------------------------------
// Catalogue, sizes, area and mass
// ---------------------------------------------------------------------------
int CThreeRect::FindCatalogueRecord(int mode) {
  // Returns 2 when main and branch both match a row, 1 when only the pair of sizes chosen by mode
  // does, and 0 when nothing fits. On 0 the parameters are left untouched. Rotation swaps A and B
  // for the comparison, because the rows hold width and height as they stand in space.
  ElementParams& p = params_;
  bool turned = p.rotation != 0;
  double W1 = turned ? p.end[0].B : p.end[0].A;
  double H1 = turned ? p.end[0].A : p.end[0].B;
  double br = GetEnd2Size(&p);
  int16_t e = RectVariantCode(&p);
  double tol = joinTolerance_;
  CSH33 remembered{};
  int result = 0;
  for (const CSH33& row : ReadCatalogue<CSH33>(static_cast<int>(type_))) {
    // The field in the row need not end in a zero, so it is copied into a buffer one byte longer
    // before atoi reads it.
    char isp[sizeof row.Isp + 1] = {};
    std::memcpy(isp, row.Isp, sizeof row.Isp);
    int code = std::atoi(isp);
    // A row coded 2 is accepted for any variant; otherwise the code must equal that of the tee.
    if (code != e && code != 2) continue;
    double k1, k2;
    // Mode 2 starts from the branch: its free size, plus the side it shares with the main, which
    // is s for non-zero codes and h for code 0. Any other mode starts from the two sides of the
    // main.
    if (mode == 2) {
      k1 = std::fabs(br - row.s2);
      k2 = e != 0 ? std::fabs(W1 - row.s) : std::fabs(H1 - row.h);
    } else {
      k1 = std::fabs(W1 - row.s);
      k2 = std::fabs(H1 - row.h);
    }
    // The first row that fits is remembered, and the search goes on for a row that matches all
    // three sizes. Such a full match replaces it and ends the loop; without one, the first fit
    // stands.
    if (result == 0) {
      if (!(k1 < tol && k2 < tol)) continue;
      remembered = row;
      result = 1;
    }
    if (std::fabs(br - row.s2) < tol && std::fabs(H1 - row.h) < tol &&
        std::fabs(W1 - row.s) < tol) {
      remembered = row;
      result = 2;
      break;
    }
  }
  if (result == 0) return 0;
  const CSH33& r = remembered;
  p.R = r.dR;
  SetCatalogueData(&p, r.Mk, r.t, r.m, r.p);
  if (turned) {
    p.end[0].A = r.h;
    p.end[0].B = r.s;
  } else {
    p.end[0].A = r.s;
    p.end[0].B = r.h;
  }
  // Written after the main's sizes, since it copies one of them to the branch.
  SetEnd2Size(r.s2, &p);
  return result;
}

// For other tee types the outputs are not written, so the caller has to set them beforehand, as
// BuildTeePreview does.
void CThreeRect::GetSectionSizes(double* a1, double* b1, double* a2,
                                 double* b2) {
  if (type_ != kRectTee) return;
  ElementParams& p = params_;
  OrderEnd1Sides(&p);
  double u = p.rotation == 0 ? p.end[0].A : p.end[0].B;
  double v = p.rotation == 0 ? p.end[0].B : p.end[0].A;
  if (p.binding == 1 && u + 0.1 < v) std::swap(u, v);
  *a1 = u;
  *b1 = v;
  // A non-zero code shares the first side with the main and leaves the second free; code 0 does
  // the reverse.
  if (RectVariantCode(&p) != 0) {
    *a2 = u;
    *b2 = GetEnd2Size(&p);
  } else {
    *a2 = GetEnd2Size(&p);
    *b2 = p.end[1].B;
  }
  OrderEnd1Sides(&p);
}

void CThreeRect::SetSectionSizes(double a1, double b1, double a2, double b2) {
  if (type_ != kRectTee) return;
  ElementParams& p = params_;
  if (p.rotation == 0) {
    p.end[0].A = a1;
    p.end[0].B = b1;
  } else {
    p.end[0].B = a1;
    p.end[0].A = b1;
  }
  if (p.binding == 1 && p.end[0].A + 0.1 < p.end[0].B)
    PACKED_SWAP(p.end[0].A, p.end[0].B);
  // One branch size is used: b2 for non-zero codes, a2 for code 0. The other is ignored because
  // that side follows from the main, which must be set first.
  SetEnd2Size(RectVariantCode(&p) != 0 ? b2 : a2, &p);
  OrderEnd1Sides(&p);
}

void CThreeRect::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    double c = GetEnd2Size(r);
    double u = r->rotation == 0 ? r->end[0].A : r->end[0].B;
    double v = r->rotation == 0 ? r->end[0].B : r->end[0].A;
    double R = r->R;
    // Adds the main's walls over R + c, takes out the opening v * c and adds the collar of height
    // R. With u 400, v 200, c 200 and R 100 this is 360000 - 40000 + 80000 = 400000, scaled to
    // 0.4.
    r->area = static_cast<float>(
        (2 * (u + v) * (R + c) - v * c + 2 * R * (c + v)) * 1e-6);
    r->mass = r->area * r->mat.thickness * r->mat.density;
  }
  r->ratio = 0.1f;
}

bool CThreeRect::AddInsulationToSizes(int sign) {
  if (!CElement::AddInsulationToSizes(sign)) return false;
  // R moves against the sign: when A grows by twice the thickness, R + A / 2 stays the same and
  // the branch end keeps its place. Each +1 must be undone by a -1.
  params_.R -= sign * insulThickness_;
  return true;
}

// Lets through horizontal and vertical rectangular ends; inclined codes and round ends, whose B is
// under 0.1, are refused.
bool CThreeRect::AcceptsEnd(ParamTest end) {
  return end.dirCode >= -1 && end.dirCode <= 1 && end.B >= 0.1;
}

// ---------------------------------------------------------------------------
// Request and context commands
// ---------------------------------------------------------------------------
void CThreeRect::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  ElementParams& p = params_;
  if (ConnectionPointCount() == 0) {
    request_.menu = p.binding == 0 ? 863 : 849;
    return;
  }
  double B1 = p.end[0].B;
  double d = std::fabs(p.end[0].A - B1);
  // The place mode survives only for a round main outside a duct, for example a riser held at end
  // 1 or 3, or a plan tee held at its branch with a rotation. These two cases also get the angle
  // menu below.
  bool clear = B1 > 0.1 || p.inDuct ||
               (((p.bindPoint == 1 || p.bindPoint == 3) && p.binding != 1) ||
                (p.bindPoint == 2 && p.binding == 1) ||
                (p.bindPoint == 2 && p.binding == 0 && p.rotation == 0));
  if (clear) p.placeMode = 0;
  int16_t turn = VariantRotation(&p);
  int angleMenu = angleMode_ ? 866 : 865;
  if (p.inDuct) {
    request_.menu = ((d > 0.1 && turn == 1) || d < 0.1) ? 852 : 848;
  } else if (p.binding == 0) {
    if (p.bindPoint != 2)
      request_.menu = 863;
    else if (B1 >= 0.1)
      request_.menu = turn != 0 ? 864 : 849;
    else
      request_.menu = p.rotation == 0 ? 849 : angleMenu;
  } else if (B1 > 0.1) {
    request_.menu = p.bindPoint == 2 ? 849 : 864;
  } else {
    request_.menu = p.bindPoint == 2 ? 849 : angleMenu;
  }
}

void CThreeRect::ToggleRememberedSide() {
  // The unset value -1 turns into 1, just as 0 does.
  rememberedSide_ = rememberedSide_ == 1 ? 0 : 1;
}

int CThreeRect::OnOrientationChanged(int command) {
  ElementParams& p = params_;
  switch (command) {
    case 5: {
      if (p.inDuct == 1) return 1;
      // The binding has already changed when this runs. It is flipped back for a moment because
      // GetEnd2Size chooses the side by binding. A 400 by 200 main with a 150 by 200 branch must
      // yield 150; read as a riser it would give 200. The size is then written to the side that is
      // free under the new binding.
      p.binding = p.binding == 0 ? 1 : 0;
      double size = GetEnd2Size(&p);
      p.binding = p.binding == 0 ? 1 : 0;
      if (p.binding == 1) {
        p.side = 0;
        p.rotation = 0;
      }
      SetEnd2Size(size, &p);
      OrderEnd1Sides(&p);
      return 1;
    }
    case 6:
      // In a duct, the side the user last chose wins over the current one, if there is one.
      if (p.binding == 0 && p.inDuct)
        p.side = rememberedSide_ < 0 ? p.side : rememberedSide_;
      else if (p.binding != 0 && p.rotation != 0)
        ShowLibraryMessage(641);
      if (p.rotation > 1) p.rotation = 0;
      return 1;
    case 8:
      // For a tee held by its branch, side 1 is expressed as side 0 turned by 180 degrees, so the
      // branch end stays put while the main swings over.
      if (p.bindPoint == 2 && p.side == 1 && VariantRotation(&p) == 0) {
        p.side = 0;
        AddAngle(180);
      }
      if (p.binding == 1 && p.side == 1) {
        p.side = 0;
        ShowLibraryMessage(641);
      } else if (p.binding == 0 && p.inDuct) {
        ToggleRememberedSide();
      }
      return 1;
    case 10:
      // A square vertical branch can be turned freely about its own axis, so this case asks for a
      // rebuild. Other plan tees, and those held by the branch, get a message and 0.
      if (p.binding == 0 && VariantRotation(&p) == 1 && p.bindPoint == 2 &&
          Square(p.end[1].A, p.end[1].B)) {
        rebuild_ = 1;
        return 1;
      }
      if (p.binding == 0 || p.bindPoint == 2) {
        ShowLibraryMessage(641);
        return 0;
      }
      return 1;
    default:
      return 1;
  }
}

double CThreeRect::GetPlacementAngle() {
  if (type_ == kRectTee || params_.binding != 1)
    return CElement::GetPlacementAngle();
  // The turn is written into the stored angle, so every call for such a riser adds another quarter
  // turn; call it once per placement.
  params_.angle += params_.bindPoint == 2 ? -90 : 90;
  return params_.angle;
}

// ---------------------------------------------------------------------------
// Joining to a neighbour end
// ---------------------------------------------------------------------------
int CThreeRect::FitToNeighbor(ParamTest n) {
  // Turns the tee to suit the neighbour's end, then looks for catalogue sizes. Returns 1 when a
  // record fits, 0 when none does, and -1 when sizes and binding are unchanged and no search was
  // made. snapshot_ must hold the parameters from before the call, as it serves for both
  // comparison and undo.
  ElementParams& p = params_;
  EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  if (p.binding == 1) {
    p.rotation = 0;
    p.side = 0;
  }
  int16_t noted = p.binding;
  OrderEnd1Sides(&p);
  // The code below compares and edits the first end, so a tee held at its third end passes those
  // sizes over first.
  if (p.bindPoint == 3) {
    e1.A = e3.A;
    e1.B = e3.B;
  }
  const int c = n.dirCode;
  const double phi = n.angle;
  const bool square = Square(n.A, n.B);
  const bool vertical = c == -1 || c == 1;
  if (p.bindPoint == 1 || p.bindPoint == 3) {
    if (vertical) {
      p.binding = 1;
      // The riser keeps its longer side in A. A neighbour of 200 by 400 is taken as 400 by 200
      // with the angle turned by 90 to make up for the swap.
      if (square || n.A >= n.B) {
        e1.A = n.A;
        e1.B = n.B;
        p.angle = AlignAngle(p.angle, phi);
      } else {
        e1.A = n.B;
        e1.B = n.A;
        p.angle = AlignAngle(p.angle, phi + 90);
      }
      p.rotation = 0;
      p.side = 0;
      // Joined ends face each other: a neighbour with code -1 meets the third end, whose code is
      // 1, and a neighbour with code 1 meets the first.
      p.bindPoint = c == -1 ? 3 : 1;
      e3.A = e1.A;
      e3.B = e1.B;
    } else if (c == 0) {
      p.bindPoint = 1;
      p.binding = 0;
      e1.A = e3.A = n.A;
      e1.B = e3.B = n.B;
      // A wide section gives rotation 0 and a tall one 1. A square section says nothing, so the
      // rotation in use stays.
      if (!square) p.rotation = n.A > n.B ? 0 : 1;
      p.angle = phi;
    }
  } else if (p.bindPoint == 2) {
    int16_t e = RectVariantCode(&p);
    // Saved before binding and rotation change, because it supplies the main's side that the
    // neighbour cannot determine.
    double b = p.rotation == 0 ? e1.B : e1.A;
    if (vertical && e != 0) {
      p.binding = 0;
      p.side = c == -1 ? 0 : 1;
      // For non-zero codes, rotation 0 is the one with a vertical branch; code 0 needs rotation 1
      // for the same position.
      p.rotation = 0;
      double wanted = phi;
      if (square || n.A > n.B) {
        e2.A = n.A;
        e2.B = n.B;
      } else {
        e2.A = n.B;
        e2.B = n.A;
        wanted = phi - 90;
      }
      p.angle = AlignAngle(p.angle, wanted);
    } else if (vertical) {
      // The shorter side goes to A, across the main, and the longer to B, along it. A 300 by 200
      // neighbour becomes 200 by 300 and the angle gains 90.
      if (square) {
        e2.A = n.A;
        e2.B = n.B;
        p.angle = AlignAngle(p.angle, phi);
      } else if (n.A >= n.B) {
        e2.A = n.B;
        e2.B = n.A;
        p.angle = phi + 90;
      } else {
        e2.A = n.A;
        e2.B = n.B;
        p.angle = phi;
      }
      // In this position the branch shares A with the main, so the main has to follow the joined
      // end.
      e1.A = e2.A;
      p.binding = 0;
      p.rotation = 1;
      p.side = c == -1 ? 0 : 1;
    } else if (c == 0 && e != 0) {
      p.angle = phi - 90;
      e2.A = n.A;
      e2.B = n.B;
      if (square) {
        if (p.binding == 0) p.rotation = 1;
        p.side = 0;
        if (p.binding == 1) p.angle = phi;
      } else if (n.A >= n.B) {
        // A wide end makes this variant a riser sharing A with the branch, while a tall one makes
        // it a plan tee sharing B. The saved side b fills the other dimension of the main.
        p.angle = phi;
        p.binding = 1;
        p.rotation = 0;
        p.side = 0;
        e1.A = n.A;
        e1.B = b;
      } else {
        p.binding = 0;
        p.rotation = 1;
        p.side = 0;
        e1.A = b;
        e1.B = n.B;
      }
    } else if (c == 0) {
      e2.A = n.A;
      e2.B = n.B;
      p.side = 0;
      p.rotation = 0;
      // For code 0 a wide end gives a plan tee whose B is the neighbour's height; otherwise the
      // tee becomes a riser whose B is the neighbour's width.
      if (!square) {
        if (n.A > n.B) {
          p.binding = 0;
          e1.B = n.B;
        } else {
          p.binding = 1;
          e1.B = n.A;
        }
      } else {
        e1.B = p.binding == 1 ? n.A : n.B;
      }
      p.angle = phi - 90;
    }
  }
  // Catalogue fit of the end that joins.
  auto same = [&](const EndParams& now, const EndParams& was) {
    // A change of binding also counts as a difference, even with equal sizes, since it moves the
    // free side of the branch.
    return std::fabs(now.A - was.A) <= 0.1 && std::fabs(now.B - was.B) <= 0.1 &&
           p.binding == noted;
  };
  int result = -1;
  switch (p.bindPoint) {
    case 1:
      if (!same(e1, snapshot_.end[0])) {
        result = MatchCatalogueToEnd(n, 1, e1.A, e1.B) ? 1 : 0;
        e3.A = e1.A;
        e3.B = e1.B;
      }
      break;
    case 2:
      if (!same(e2, snapshot_.end[1])) {
        result = MatchCatalogueToEnd(n, 2, e2.A, e2.B) ? 1 : 0;
        if (result == 1) recheckAfterFit_ = 1;
      }
      break;
    case 3:
      e1.A = e3.A;
      e1.B = e3.B;
      if (!same(e3, snapshot_.end[2]))
        result = MatchCatalogueToEnd(n, 1, e3.A, e3.B) ? 1 : 0;
      break;
    default:
      break;
  }
  // A failed fit undoes everything done above, including binding, side and angle.
  if (result == 0) params_ = snapshot_;
  OrderEnd1Sides(&params_);
  if (result == 1) {
    // If the catalogue or the neighbour altered a size, BreakDuctAt will show the dialog before it
    // cuts the duct.
    for (int i = 0; i < 2; ++i)
      if (std::fabs(params_.end[i].A - snapshot_.end[i].A) > 0.1 ||
          std::fabs(params_.end[i].B - snapshot_.end[i].B) > 0.1)
        recheckAfterFit_ = 1;
  }
  PrepareRequest();
  return result;
}

// ---------------------------------------------------------------------------
// Into a straight duct
// ---------------------------------------------------------------------------
void CThreeRect::BranchDirections(double x, double y, double* fx, double* fy,
                                  double* alpha, double* beta) {
  const ElementParams& p = params_;
  // Without a foot on the duct's axis, the point itself is used, and beta then has no real
  // direction to give.
  if (!HostPerpendicularFoot(x, y, ductX1_, ductY1_, ductX2_, ductY2_, fx,
                             fy)) {
    *fx = x;
    *fy = y;
  }
  // The branch points are local to the tee, so they go through a frame at (x, y) turned by the
  // tee's angle before they are compared with the duct. CalcEnds must have filled them.
  double ex = p.end[1].x, ey = p.end[1].y, qx = p.x4, qy = p.y4;
  HostBeginLocalFrame(x, y, p.angle, 1.0);
  HostPointFromLocal(&ex, &ey);
  HostPointFromLocal(&qx, &qy);
  HostEndLocalFrame();
  *alpha = HostLineAngle(qx, qy, ex, ey);
  *beta = HostLineAngle(*fx, *fy, x, y);
}

void CThreeRect::CalcBranch(double x, double y) {
  // Once committing has gone past its first stage, cursor moves must no longer change the side or
  // the angle.
  if (committing_ > 1) return;
  ElementParams& p = params_;
  if (Square(p.end[0].A, p.end[0].B)) {
    FaceBranchSquare(x, y);
    return;
  }
  if (VariantRotation(&p) != 0) {
    if (rememberedSide_ < 0) rememberedSide_ = p.side;
    p.side = rememberedSide_;
    return;
  }
  double fx, fy, alpha, beta;
  BranchDirections(x, y, &fx, &fy, &alpha, &beta);
  if (AngleGap(beta, alpha) > 1) {
    // Held by its branch, the tee is turned round by 180 degrees; held by the main, it switches
    // side. Both bring the branch towards the cursor without moving the bind point.
    if (p.bindPoint == 2) {
      p.angle += 180;
      if (p.angle >= 360) p.angle -= 360;
    } else {
      p.side = p.side == 1 ? 0 : 1;
    }
  }
}

void CThreeRect::FaceBranchSquare(double x, double y) {
  ElementParams& p = params_;
  double fx, fy, alpha, beta;
  BranchDirections(x, y, &fx, &fy, &alpha, &beta);
  double d = HostDistance(fx, fy, x, y);
  if (rememberedSide_ < 0) rememberedSide_ = p.side;
  p.binding = 0;
  double half = ductA_ / 2;
  // The cursor's distance from the axis selects the position. For a duct of 400, half is 200:
  // between 66 and 200 the branch lies in the plan and faces the cursor, and below 66 it stands
  // vertical on the remembered side. Beyond 200, or exactly on the axis, rotation and side are
  // kept.
  if (0.33 * half < d && d < half) {
    p.rotation = 0;
    if (AngleGap(beta, alpha) > 1) p.side = p.side == 1 ? 0 : 1;
  } else if (0 < d && d < 0.33 * half) {
    p.side = rememberedSide_;
    p.rotation = 1;
  }
}

bool CThreeRect::SnapToDuct(double x, double y) {
  ElementParams& p = params_;
  const int16_t side = p.side, rotation = p.rotation;
  const double A1 = p.end[0].A, B1 = p.end[0].B;
  double px = x, py = y;
  bool ok = CElement::SnapToDuct(px, py);
  // If the cursor misses the duct, a second try is made 0.6 of A further along the main, towards
  // the tee's body. With A 400 that is 240 away, forwards from end 1 and backwards from end 3.
  if (!ok && (p.bindPoint == 1 || p.bindPoint == 3)) {
    double dir = GetAngle13() + (p.bindPoint == 1 ? 0 : 180);
    HostMovePointPolar(x, y, dir, 0.6 * p.end[0].A, &px, &py);
    ok = CElement::SnapToDuct(px, py);
  }
  if (!ok) {
    if (p.rotation > 1) p.rotation = 0;
    return false;
  }
  CalcBranch(px, py);
  // The menu depends on these values, so the request is rebuilt only when one of them has changed.
  if (p.side != side || p.rotation != rotation ||
      std::fabs(p.end[0].A - A1) > 0.1 || std::fabs(p.end[0].B - B1) > 0.1)
    PrepareRequest();
  return true;
}

bool CThreeRect::BreakDuctAt(double x, double y) {
  ElementParams& p = params_;
  if (!p.inDuct) return true;
  // Cancelling the dialog returns before the duct has been touched. After it is accepted, the
  // phantom is rebuilt from the new values.
  if (recheckAfterFit_) {
    if (!RunParamsDialog(0)) return false;
    rememberedSide_ = p.side;
    BuildPhantom(0, x_, y_, p.angle, true, false);
    committing_ = 1;
  }
  // Taken after the dialog, which may have changed the sizes they come from.
  double W = RunLength(), H = BranchOffset();
  return InsertIntoDuct(x, y, 3, 2, W, W / 2, H);
}

void CThreeRect::RealignOnDuct(double angle, double distance) {
  ElementParams& p = params_;
  double fx, fy;
  // Finds the foot of the placement point on the duct's axis. Without an intersection nothing is
  // changed.
  if (!HostIntersectLines(ductX1_, ductY1_, angle, x_, y_, angle + 90, &fx,
                          &fy))
    return;
  const EndParams& e2 = p.end[1];
  double nx, ny, nz;
  ShiftPointAlongXYZ(p.x4, p.y4, p.z4, e2.x, e2.y, e2.z, p.x4, p.y4, p.z4, &nx,
                     &ny, &nz, distance);
  p.x = nx;
  p.y = ny;
  p.z = nz;
  // Steps back half the run from the foot, so the branch axis crosses the duct exactly there. The
  // point now belongs to end 1, which is why the bind point becomes 1; the former one is saved for
  // CommitPlacement.
  HostMovePointPolar(fx, fy, p.angle + 180, RunLength() / 2, &x_, &y_);
  savedBindPoint_ = p.bindPoint;
  p.bindPoint = 1;
  // The in-duct state is switched off just while the phantom is built and is restored straight
  // after.
  uint8_t keep = p.inDuct;
  p.inDuct = 0;
  BuildPhantom(0, x_, y_, HostLineAngle(x_, y_, fx, fy), true, false);
  p.inDuct = keep;
  p.z = ductZ_;
}

bool CThreeRect::CommitPlacement(CursorPreview* preview) {
  bool ok = CElement::CommitPlacement(preview);
  if (params_.inDuct && savedBindPoint_ != 0)
    params_.bindPoint = savedBindPoint_;
  // Cleared even when the commit fails, so an old bind point cannot reach the next placement.
  savedBindPoint_ = 0;
  return ok;
}

// ---------------------------------------------------------------------------
// Preview sketch of the dialog
// ---------------------------------------------------------------------------
HostRef CThreeRect::BuildTeePreview(ElementParams record, double branchSize) {
  // Works directly on params_ and leaves the scaled copy there, so a caller that still needs the
  // real sizes must keep them itself.
  ElementParams& p = params_;
  p = record;
  p.bindPoint = 1;
  SetEnd2Size(branchSize, &p);
  double M = std::max(p.end[0].A, p.end[0].B);
  // Guards the division by M: zero, NaN and infinite sizes go to the base preview instead.
  if (!(M >= 0.1) || !std::isfinite(M)) return CElement::BuildPreview(record);
  double k = sketchScale_ / M;
  for (EndParams& e : p.end) {
    e.A *= k;
    e.B *= k;
  }
  p.R *= k;
  p.L *= k;
  double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  if (type_ == kRectTee) GetSectionSizes(&a1, &b1, &a2, &b2);
  double g = (p.side != 0 || VariantRotation(&p) != 0) ? -1 : 1;
  double R = p.R;
  // R is captured by reference, so a second call picks up its raised value.
  auto sizes = [&](double* w, double* h, double* D) {
    *w = 0.8 * a1 + 2 * R + a2;
    *h = 2.2 * a1 + 2 * R;
    *D = CalcDiagonal(*w, *h);
  };
  double w, h, D;
  sizes(&w, &h, &D);
  // Keeps R large enough to be seen. With a1 100, a2 50 and R 10, the sketch is 150 by 240 with a
  // diagonal of about 283, so R is raised to about 17.
  if (0.06 * D > R) {
    R = p.R = 0.06 * D;
    sizes(&w, &h, &D);
  }
  HostRef group = HostOpenGroup(1);
  // Drawing also computes the ends, so it has to follow the change of R and precede the copies of
  // the end coordinates below.
  Draw(1);
  float unit = 0, text = 0;
  CalcSketchSizes(static_cast<float>(D / 2), &unit, &text);
  double extents[8];
  int endOnePos = 1, endTwoPos = 1;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  const double x1 = e1.x, y1 = e1.y, x2 = e2.x, y2 = e2.y;
  const double A1 = e1.A, B1 = e1.B, A2 = e2.A, B2 = e2.B;
  if (p.binding != 0) {
    unit *= 1.2f;
    text *= 1.2f;
    D *= 1.25;
    const double ext[8] = {-w / 2, 0, w / 2, 0, 0, -h / 2, 0, h / 2};
    std::copy(ext, ext + 8, extents);
    float ex = std::fabs(0.23f * unit);
    if (RectVariantCode(&p) != 0) {
      DrawDimensionEx(true, "A", x1 + B1 / 2, y1 - A1 / 2, x1 + B1 / 2,
                      y1 + A1 / 2, ex, static_cast<float>(g * unit), text,
                      false, 3);
      DrawDimensionEx(false, "B", x1 - B1 / 2, y1 + A1 / 2, x1 + B1 / 2,
                      y1 + A1 / 2, ex, static_cast<float>(g * unit), text,
                      false, 3);
      DrawDimensionEx(false, "R", x1 - B1 / 2 - R, y1 + A1 / 2, x1 + B1 / 2 - R,
                      y1 + A1 / 2, ex, static_cast<float>(g * unit), text,
                      false, 3);
    } else {
      DrawDimensionEx(false, "B", x2 - A2 / 2, y2, x2 + A2 / 2, y2, ex,
                      static_cast<float>(-g * unit), text, false, 3);
      DrawDimensionEx(true, "A", x1 - B1 / 2, y1 - A1 / 2, x1 - B1 / 2,
                      y1 + A1 / 2, ex, static_cast<float>(-g * unit), text,
                      false, 3);
      DrawDimensionEx(true, "R", x1 - B1 / 2, y1 - A1 / 2 - R, x1 - B1 / 2,
                      y1 - A1 / 2, ex, static_cast<float>(-g * unit), text,
                      false, 3);
    }
    endOnePos = 3;
  } else {
    int16_t turn = VariantRotation(&p);
    endTwoPos = (turn == 0 && p.side == 1) ? 3 : 1;
    const char* first = p.rotation != 0 ? "B" : "A";
    const char* branch = RectVariantCode(&p) != 0 ? "B2" : "A2";
    const double ext[8] = {-0.6 * a1, 0,    0.2 * a1 + 2 * R + a2, 0, 0, -h / 2,
                           0,         h / 2};
    std::copy(ext, ext + 8, extents);
    int e = p.side != 0 ? 1 : -1;
    DrawSectionDimension(1, D / 2, true, -1, first, false);
    if (turn == 0) {
      DrawSectionDimension(2, D / 2, false, e, branch, false);
      // The third end is borrowed as a dummy section of size R to dimension the gap along the main
      // and then the collar along the branch. It is restored before the end numbers are drawn.
      EndParams keep = p.end[2];
      p.end[2].x = x1 + R / 2;
      p.end[2].y = y2;
      p.end[2].A = R;
      DrawSectionDimension(3, D / 2, false, e, "R", false);
      HostDrawLine(x1, y1 + e * A1 / 2, x1, y1 + e * (A1 / 2 + R), 2);
      p.end[2].x = x1;
      p.end[2].y = y1 + e * (A1 / 2 + R / 2);
      DrawSectionDimension(3, D / 2, true, -1, "R", false);
      HostDrawLine(x1, y2, x1 + A1 / 2 + R, y2, 2);
      p.end[2] = keep;
    } else if (turn == 1 && p.side == 0) {
      DrawDimensionEx(false, branch, x2 - B2 / 2, y2 + A1 / 2, x2 + B2 / 2,
                      y2 + A1 / 2, std::fabs(0.23f * unit),
                      static_cast<float>(-g * unit), text, false, 3);
      DrawDimensionEx(false, "R", x1, y1 + A1 / 2, x1 + R, y1 + A1 / 2,
                      std::fabs(0.23f * unit), static_cast<float>(-g * unit),
                      text, false, 3);
    }
    D *= 1.25;
  }
  DrawEndNumber(1, endOnePos, D / 2);
  // In a duct, the number of the branch is placed at the axis point instead of at the branch end.
  if (p.inDuct) {
    p.end[1].x = p.x4;
    p.end[1].y = p.y4;
  }
  DrawEndNumber(2, endTwoPos, D / 2);
  DrawEndNumber(3, 1, D / 2);
  MarkSketchExtents(extents);
  HostCloseGroup();
  return group;
}

// ---------------------------------------------------------------------------
// Branch run
// ---------------------------------------------------------------------------
LIBEXPORT int ExportCallBackC333(
    int command, double* x, double* y, RequestInfo* info, void* preview,
    int dynamic) __asm__("\"CThreeRect::CallBackC333\"");
// Forwards to the class under the exported symbol name. That name sits on a separate declaration
// because GCC does not accept an asm label on a function definition.
LIBEXPORT int ExportCallBackC333(int command, double* x, double* y,
                                 RequestInfo* info, void* preview,
                                 int dynamic) {
  return CThreeRect::CallBackC333(command, x, y, info, preview, dynamic);
}

int CThreeRect::CallBackC333(int command, double* x, double* y,
                             RequestInfo* info, void* preview, int dynamic) {
  // The user field carries the object, as set in BuildBranchRun. A missing pointer gives 0, the
  // same result as a finished second pick.
  if (!info || !info->user || !x || !y) return 0;
  auto* self = static_cast<CThreeRect*>(info->user);
  return self->OnCallBackC333(command, *x, *y, info,
                              static_cast<CursorPreview*>(preview), dynamic);
}

int CThreeRect::OnCallBackC333(int command, double x, double y,
                               RequestInfo* info, CursorPreview*, int dynamic) {
  static const char kSecondPrompt[] = "9999999999999";
  // Runs on the first call after BuildBranchRun, and scans for connections only if none are known.
  if (rescan_) {
    rescan_ = 0;
    if (CurrentCommand && CurrentCommand->ConnectionCount() == 0)
      CurrentCommand->RescanConnections();
  }
  ParamTest found;
  bool near = CurrentCommand && CurrentCommand->SnapToConnection(&found, x, y);
  // Cursor movement only shows or removes the snap mark; nothing is picked here.
  if (dynamic) {
    if (near)
      ShowSnapMark(found.x, found.y);
    else
      DeleteSnapMark();
    return 1;
  }
  if (command != -1) return 1;
  if (firstPick_) {
    firstPick_ = 0;
    if (info) info->prompt = kSecondPrompt;
    // An unsuitable end leaves picked_ blank but still counts as the first pick, and
    // BuildBranchRun then stops for want of an owner.
    if (near && AcceptsEnd(found)) picked_ = found;
    return 1;
  }
  DeleteSnapMark();
  // The base version is called on purpose: the override in this class would also turn the tee
  // towards the cursor.
  CElement::SnapToDuct(x, y);
  firstPick_ = 1;
  return 0;
}

void CThreeRect::BuildBranchRun() {
  ElementParams& p = params_;
  // Picks, duct and flags are cleared first so that nothing from an earlier run can be taken for a
  // new choice.
  firstPick_ = 1;
  rescan_ = 1;
  picked_ = ParamTest{};
  ductObject_ = 0;
  static const char kTitle[] = "////////";
  static const char kPrompt[] = "//==========//////";
  RequestInfo info{};
  info.title = kTitle;
  info.prompt = kPrompt;
  info.menu = 836;
  info.cursor = 4001;
  info.callback = ExportCallBackC333;
  info.user = this;
  CursorPreview preview{};
  preview.kind = 6;
  HostRef group = HostOpenGroup(1);
  HostCloseGroup();
  preview.u.g.group = static_cast<int32_t>(group);
  HostUpdateRequest(&info, &preview);
  double cx = 0, cy = 0;
  HostCursorProcess(&info, &cx, &cy, &preview);
  if (group && HostObjectExists(group)) HostReleaseGroup(group);
  DeleteSnapMark();
  // Without a picked point and a duct there is nothing to route: the run
  // stops rather than build from a zeroed end.
  if (!picked_.owner || !ductObject_ || !HostObjectExists(ductObject_)) return;

  double fx, fy;
  if (!HostPerpendicularFoot(picked_.x, picked_.y, ductX1_, ductY1_, ductX2_,
                             ductY2_, &fx, &fy))
    return;
  p.end[2].A = p.end[0].A;
  p.end[2].B = p.end[0].B;
  const double W = BranchSpan();
  const double theta = HostLineAngle(ductX1_, ductY1_, ductX2_, ductY2_);
  // Draws into a throwaway group so that Draw computes the ends, then TransformEnds carries them
  // over for comparison with the picked point. The group itself is discarded.
  auto endsAt = [&](double tx, double ty) {
    p.bindPoint = 1;
    p.x = tx;
    p.y = ty;
    p.angle = theta;
    HostRef g = HostOpenGroup(1);
    Draw(0);
    HostCloseGroup();
    HostReleaseGroup(g);
    TransformEnds();
  };
  double tx, ty;
  // This first pose is a trial that yields directions: alpha for the branch, and gamma from the
  // branch axis towards the first end.
  HostMovePointPolar(fx, fy, theta, W / 2, &tx, &ty);
  double z = p.z;
  endsAt(tx, ty);
  p.z = z;
  double alpha = HostLineAngle(p.x4, p.y4, p.end[1].x, p.end[1].y);
  double gamma = HostLineAngle(p.x4, p.y4, p.end[0].x, p.end[0].y);
  double nu = HostLineAngle(fx, fy, picked_.x, picked_.y);
  // The branch and the picked point lie either on the same side of the duct or on opposite ones,
  // so a gap above 1 degree means the side must change.
  if (AngleGap(nu, alpha) > 1) p.side = p.side == 1 ? 0 : 1;
  // The final pose starts half a run from the foot towards the first end, which puts the branch on
  // the foot. With the foot at x 1000, W 400 and the duct along x, the tee spans 800 to 1200.
  HostMovePointPolar(fx, fy, gamma, W / 2, &tx, &ty);
  endsAt(tx, ty);
  for (auto& e : p.end) e.z -= z;
  p.z = z;
  x_ = p.x = p.end[0].x;
  y_ = p.y = p.end[0].y;
  // Copied before the duct is cut and the tee committed, so later pieces start from the branch end
  // as it was computed here.
  const EndParams tee2 = p.end[1];
  double reach = HostDistance(tee2.x, tee2.y, p.x4, p.y4);
  // If the duct cannot be cut, neither the tee nor any later piece is placed.
  if (!InsertBreakingDuct(3, 2, W, W / 2, reach)) return;
  p.angle = HostLineAngle(p.end[0].x, p.end[0].y, p.end[2].x, p.end[2].y);
  Commit(x_, y_, p.angle);

  // The elbow down (or up) to the picked point.
  const bool rect = tee2.B > 0.1;
  ElementParams elbow;
  elbow.end[0].A = tee2.A;
  elbow.end[0].B = tee2.B;
  // Stays 0 when no elbow record is found, so the lengths below then allow only for half the duct.
  double r = 0;
  std::unique_ptr<CElement> turn(
      GlobalVent ? GlobalVent->CreateElement(rect ? 2 : 7) : nullptr);
  if (turn && FillParamsFromCatalogue(turn.get(), 1, &elbow)) r = elbow.R;
  elbow.binding = 0;
  elbow.bindPoint = 1;
  elbow.rotation = 1;
  elbow.side = 1;
  elbow.angle = nu;
  double ex = 0, ey = 0;
  // The elbow starts short of the picked point by half the duct plus its radius, so that its
  // vertical leg comes out over the point. With A 200 and r 100 it starts 200 before it.
  HostMovePointPolar(picked_.x, picked_.y, nu + 180, tee2.A / 2 + r, &ex, &ey);
  elbow.x = ex;
  elbow.y = ey;
  elbow.z = p.z;
  if (turn) turn->PlaceWithParams(elbow);
  turn.reset();

  // The horizontal duct from the tee and the vertical one to the point.
  std::unique_ptr<CConstRect> duct(rect ? new CConstRect : new CConstCir);
  ElementParams run;
  run.end[0].A = run.end[1].A = tee2.A;
  run.end[0].B = run.end[1].B = tee2.B;
  run.binding = 0;
  run.bindPoint = 1;
  run.angle = nu;
  run.x = tee2.x;
  run.y = tee2.y;
  run.z = p.z;
  // Runs from the branch end to the start of the elbow. A piece no longer than kShortestPiece is
  // left out.
  run.L = HostDistance(tee2.x, tee2.y, elbow.x, elbow.y);
  if (run.L > kShortestPiece) duct->PlaceWithParams(run);
  ElementParams rise;
  rise.end[0].A = rise.end[1].A = picked_.A;
  rise.end[0].B = rise.end[1].B = picked_.B;
  rise.binding = 1;
  rise.bindPoint = 1;
  rise.angle = nu;
  rise.x = picked_.x;
  rise.y = picked_.y;
  rise.z = picked_.z;
  // The elbow takes up part of the height. With a difference of 1000, A 200 and r 100, 800 is
  // left. The absolute value covers points above and below the duct alike, and a negative
  // remainder places nothing.
  rise.L = std::fabs(picked_.z - p.z) - (tee2.A / 2 + r);
  if (rise.L > kShortestPiece) duct->PlaceWithParams(rise);
}

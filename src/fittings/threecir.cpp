/*
 * Draws a round tee in its plan, end-on, sloped and 3D views, and keeps its placement state
 * consistent while the user turns it or joins it to a neighbour. The methods share params_:
 * binding, rotation and side together pick the view, while bindPoint names the end being placed.
 * CalcBranch, FitToNeighbor and OnOrientationChanged rewrite these codes, and PrepareRequest
 * derives the menu and placement mode from them. Draw first computes the end positions, then runs
 * one outline pass, or two when the tee is insulated. BuildPreview puts stand-ard sketch sizes
 * into params_ and reuses Draw, so it must read end positions only after drawing.
 */
#include "threecir.h"

#include <algorithm>
#include <cmath>

#include "point3d.h"
#include "sectiondraw.h"
#include "servisv.h"

namespace {

constexpr double kSin45 = 0.70710678118654752;

// Folds the difference of two angles in degrees into 0 to 180, so directions on either side of
// zero compare as close: 350 and 10 give 340, which becomes 20.
double AngleGap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

struct Pt {
  double x, y;
};

Pt Move(Pt a, double angle, double d) {
  Pt r;
  HostMovePointPolar(a.x, a.y, angle, d, &r.x, &r.y);
  return r;
}

}  // namespace

// SetTypeName comes after type_ is set so that it works with the tee's own type. A rememberedSide_
// of -1 means no side has been stored yet; CalcBranch stores one on its first active call.
CThreeCir::CThreeCir() {
  type_ = kRoundTee;
  lastBinding_ = 3;
  lastRotation_ = 3;
  SetTypeName();
  rememberedSide_ = -1;
  sketch_ = 0;
}

double CThreeCir::BranchSpan() { return params_.L; }

bool CThreeCir::VerticalSection() const { return layer_.section == 1; }

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
int CThreeCir::Draw(int view) {
  // The sizes are made consistent before CalcEnds uses them: a missing A is taken from B, and end
  // 3 is forced to the diameter of end 1 because the main run has one diameter.
  ElementParams& p = params_;
  if (p.end[0].A < 0.1) p.end[0].A = p.end[0].B;
  if (p.end[1].A < 0.1) p.end[1].A = p.end[1].B;
  p.end[2].B = 0;
  if (std::fabs(p.end[2].A - p.end[0].A) > 0.1) p.end[2].A = p.end[0].A;
  double W, H;
  CalcEnds(&W, &H);
  // A negative view stops here, so a caller can refresh the end positions without drawing
  // anything.
  if (view < 0) return 3;
  // With insulation, the first pass draws the enlarged outline as the closed one. The sizes are
  // then reduced again for the second, open pass in line style 4. Both steps are needed, since
  // each pass reads its diameters from params_ and the enlarged sizes must not remain there.
  bool insulated = CElement::AddInsulationToSizes(+1);
  DrawCirPass(true, view);
  if (insulated) {
    CElement::AddInsulationToSizes(-1);
    uint16_t keep = lineStyle_;
    lineStyle_ = 4;
    DrawCirPass(false, view);
    lineStyle_ = keep;
  }
  return 3;
}

// Chooses the outline from binding, then rotation. The closed pass adds the end lines, and in
// several views the centre lines too, so a second insulated pass does not repeat them.
void CThreeCir::DrawCirPass(bool closed, int view) {
  ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  const double D = e1.A, d = e2.A;
  switch (p.binding) {
    case 0:
      if (p.rotation == 0) {
        // R runs from the main axis to the branch end, so taking off D / 2 leaves the visible
        // branch length outside the main wall. With R = 196 and D = 200 that is 96.
        DrawPlanOutline(p.R - D / 2, closed, view);
      } else if (p.rotation == 1) {
        DrawAxisBand(D, closed);
        if (view != 5) {
          if (p.side == 0) HostDrawCircle(e2.x, e2.y, d / 2, LineStyle(-1));
          if (closed) {
            HostDrawLine(e1.x, e1.y, e3.x, e3.y, 3);
            HostDrawLine(e2.x, e2.y - 0.6 * d, e2.x, e2.y + 0.6 * d, 3);
          }
        }
      } else {
        DrawSlopedBranch(closed, view);
      }
      break;
    case 1:
      if (p.rotation == 1 || p.rotation == 2) {
        DrawRiserSloped(closed, view);
      } else {
        // Any other rotation is not drawable in this binding, so it is reset in params_ itself.
        // Drawing can therefore change the stored rotation and side, and code running after Draw
        // sees the reset values.
        p.rotation = 0;
        p.side = 0;
        DrawRiserPlanCir(closed, view);
      }
      break;
    case 2: {
      double px, py, pz;
      // The branch starts D / 2 from the axis point towards end 2, on the surface of the main run,
      // not at its axis.
      StepTowards3D(p.x4, p.y4, p.z4, e2.x, e2.y, e2.z, &px, &py, &pz, D / 2);
      short style = static_cast<short>(LineStyle(-1));
      if (p.rotation == 1) {
        DrawRoundSegment(e1.x, e1.y, e1.z, e3.x, e3.y, e3.z, D, 45, false,
                         view == 5, style);
        // Seen this way, the branch is drawn only when its end lies higher than its starting
        // point; otherwise it is left out.
        if (e2.z > pz)
          DrawRoundSegment(px, py, pz, e2.x, e2.y, e2.z, d, 45, false, false,
                           style);
      } else if (p.rotation == 2 || p.rotation == 3) {
        DrawRoundSegment(e1.x, e1.y, e1.z, e3.x, e3.y, e3.z, D, 45,
                         VerticalSection(), false, style);
        DrawRoundSegment(px, py, pz, e2.x, e2.y, e2.z, d, 45, false, true,
                         style);
      }
      break;
    }
    default:
      break;
  }
}

void CThreeCir::DrawSlopedBranch(bool closed, int view) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  const double D = e1.A, d = e2.A, S = p.R, L = p.L;
  double th = HostLineAngle(e1.x, e1.y, e3.x, e3.y);
  double ph = HostLineAngle(e2.x, e2.y, p.x4, p.y4);
  Pt Q{e2.x, e2.y};
  // For a tee in a duct the branch end is found again, at distance S from the axis point in the
  // direction of end 2, instead of using the stored end position.
  if (p.inDuct) {
    double qz;
    ShiftPointAlongXYZ(p.x4, p.y4, p.z4, e2.x, e2.y, e2.z, p.x4, p.y4, p.z4,
                       &Q.x, &Q.y, &qz, S);
  }
  // This sign picks which half of the branch-end ellipse is drawn. Rotation 2 with side 0 and
  // rotation 3 with side 1 share one half, and the other combinations take the opposite one.
  double e =
      ((p.rotation == 2 && p.side == 0) || (p.rotation == 3 && p.side == 1))
          ? 1
          : -1;
  SaddleGeometryResult sg;
  SaddleGeometry(45, D, d, S, &sg);
  double f = std::fabs(d - D) < 0.1 ? 0.93 : 1;
  auto seg = [&](Pt a, Pt b) { DrawSegment(a.x, a.y, b.x, b.y, -1); };
  Pt E1{e1.x, e1.y};
  Pt A = Move(E1, ph, D / 2), B = Move(E1, ph + 180, D / 2);
  Pt C = Move(A, th, L), E = Move(C, ph + 180, D);
  // ph points from the branch end to the axis, so B lies on the branch side. The wall there is
  // left open between F and G, a gap of width d centred in L: with L = 276 and d = 120 it runs
  // from 78 to 198.
  Pt F = Move(B, th, (L - d) / 2), G = Move(F, th, d);
  seg(F, B);
  seg(A, C);
  seg(E, G);
  if (closed) {
    seg(B, A);
    seg(C, E);
  }
  Pt U1 = Move(Q, ph + 90, d / 2), U2 = Move(Q, ph - 90, d / 2);
  Pt Z1 = Move(Q, ph, d / 2 * kSin45), Z2 = Move(Q, ph + 180, d / 2 * kSin45);
  Pt K0 = Move(Z1, ph, f * sg.r2);
  Pt K1 = Move(U1, ph, sg.r0), K2 = Move(U2, ph, sg.r0);
  // With side 1 the main wall is drawn across the gap and the branch sides stop level with it, so
  // no saddle curve is needed.
  if (p.side == 1) {
    seg(F, G);
    K1.y = F.y;
    K2.y = F.y;
  } else if (std::fabs(d - D) >= 0.1) {
    HostDrawArc3Points(K1.x, K1.y, K0.x, K0.y, K2.x, K2.y, LineStyle(-1));
  } else {
    // Equal diameters meet in two straight lines through K0 instead of an arc. If the branch sides
    // would come out shorter than t, they are lengthened to t so that they stay visible; for d =
    // 100, t is about 11.8.
    double t = d / 2 * kSin45 / 3;
    if (HostDistance(K1.x, K1.y, U1.x, U1.y) < t) {
      K1 = Move(U1, ph, t);
      K2 = Move(U2, ph, t);
    }
    seg(K1, K0);
    seg(K0, K2);
  }
  seg(U1, K1);
  seg(U2, K2);
  short style = static_cast<short>(LineStyle(-1));
  DrawHalfEllipseStyle(Q.x, Q.y, 90, 45, e * d, style);
  // Side 0 shows the whole branch opening, so the second half completes the ellipse; side 1 keeps
  // one half.
  if (p.side == 0) DrawHalfEllipseStyle(Q.x, Q.y, 90, 45, -e * d, style);
  if (!closed && view != 5) {
    HostDrawLine(e1.x, e1.y, e3.x, e3.y, 3);
    Pt Z = p.side == 0 ? Z1 : Z2;
    HostDrawLine(Z.x, Z.y, p.x4, p.y4, 3);
    if (p.side == 0 && (VerticalSection() || sketch_ || !flag1_)) {
      HostDrawLine(U1.x, U1.y, U2.x, U2.y, 3);
      HostDrawLine(Z2.x, Z2.y, Z1.x, Z1.y, 3);
    }
  }
}

// Looks along the main run, which appears as a circle with the branch going down to b - S. Each
// branch side runs up to where it meets the circle.
void CThreeCir::DrawRiserPlanCir(bool closed, int view) {
  const ElementParams& p = params_;
  const double D = p.end[0].A, d = p.end[1].A, S = p.R;
  const double a = p.end[0].x, b = p.end[0].y;
  if (view != 5) HostDrawCircle(a, b, D / 2, LineStyle(-1));
  if (closed) DrawSegment(a - d / 2, b - S, a + d / 2, b - S, -1);
  Pt ends[2];
  for (int i = 0; i < 2; ++i) {
    double s = i == 0 ? -1 : 1;
    double x = a + s * d / 2;
    Pt to{x, b};
    // For nearly equal diameters the sides are almost tangent to the circle and an intersection
    // would be unreliable, so they end level with the centre. The same end point is kept when no
    // intersection is found. With D = 200 and d = 120 the sides meet the circle 80 from the centre
    // level.
    if (std::fabs(D - d) >= 0.5) {
      double ix1, iy1, ix2, iy2;
      int n = HostIntersectCircleLine(a, b, D / 2, x, b - S, 90, &ix1, &iy1,
                                      &ix2, &iy2);
      if (n > 0) to = Pt{ix1, iy1};
    }
    DrawSegment(x, b - S, to.x, to.y, -1);
    ends[i] = to;
  }
  if (view == 5) {
    HostDrawArc3Points(ends[0].x, ends[0].y, a, b - d / 2, ends[1].x, ends[1].y,
                       1);
  } else if (closed) {
    HostDrawLine(a - 0.6 * D, b, a + 0.6 * D, b, 3);
    HostDrawLine(a, b + 0.6 * D, a, b - S, 3);
  }
}

// Draws the main run sloping on the sheet, with its wall on the branch side broken between U2p and
// U1p. The curve where the pipes meet is built from two three-point arcs joined at Q, the saddle's
// point on the branch axis.
void CThreeCir::DrawRiserSloped(bool closed, int view) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  const double D = e1.A, d = e2.A, S = p.R;
  double th = HostLineAngle(e1.x, e1.y, e3.x, e3.y);
  double ph = HostLineAngle(e2.x, e2.y, p.x4, p.y4);
  double k = S - D / 2;
  SaddleGeometryResult sg;
  SaddleGeometry(0, D, d, S, &sg);
  double s = D / 2 * kSin45;
  double e = p.side == 1 ? -1 : 1;
  Pt P1e{e1.x, e1.y}, P3e{e3.x, e3.y}, P2e{e2.x, e2.y};
  Pt M1a = Move(P1e, ph, D / 2), M1b = Move(P1e, ph + 180, D / 2);
  Pt M3a = Move(P3e, ph, D / 2), M3b = Move(P3e, ph + 180, D / 2);
  Pt N1b = Move(P1e, th + 180, s), N3b = Move(P3e, th + 180, s);
  Pt N3a = Move(P3e, th, s);
  Pt U1 = Move(P2e, th, d / 2), U2 = Move(P2e, th + 180, d / 2);
  Pt U1p = Move(U1, ph, k), U2p = Move(U2, ph, k);
  Pt Q = Move(P2e, ph, sg.r2);
  // g is the length of the branch side and h is how much further Q lies along the axis. P1 and P2
  // sit 0.35 d either side of the axis at different fractions of h, which gives the curve its
  // uneven, slanted look.
  double g = HostDistance(U2.x, U2.y, U2p.x, U2p.y);
  double h = HostDistance(P2e.x, P2e.y, Q.x, Q.y) - g;
  Pt P1 = Move(Move(P2e, th + 180, 0.35 * d), ph, g + 0.51 * h + 0.1);
  Pt P2 = Move(Move(P2e, th, 0.35 * d), ph, g + 0.05 * h);
  auto seg = [&](Pt a, Pt b) { DrawSegment(a.x, a.y, b.x, b.y, -1); };
  seg(M1b, U2p);
  seg(U2p, U2);
  if (closed) seg(U2, U1);
  seg(U1, U1p);
  seg(U1p, M3b);
  seg(M1a, M3a);
  int style = LineStyle(-1);
  HostDrawArc3Points(U2p.x, U2p.y, P1.x, P1.y, Q.x, Q.y, style);
  HostDrawArc3Points(Q.x, Q.y, P2.x, P2.y, U1p.x, U1p.y, style);
  if (closed && view != 5) {
    HostDrawLine(N1b.x, N1b.y, N3b.x, N3b.y, 3);
    HostDrawLine(e2.x, e2.y, p.x4, p.y4, 3);
  }
  DrawHalfEllipseStyle(e1.x, e1.y, 0, 45, e * D, static_cast<short>(style));
  DrawHalfEllipseStyle(e3.x, e3.y, 0, 45, e * D, static_cast<short>(style));
  // In a vertical section the second half ellipse completes the opening at end 3, but only for the
  // sketch or while flag1_ is clear.
  if (VerticalSection() && (sketch_ || !flag1_)) {
    if (closed && view != 5) {
      HostDrawLine(M3a.x, M3a.y, M3b.x, M3b.y, 3);
      HostDrawLine(N3b.x, N3b.y, N3a.x, N3a.y, 3);
    }
    DrawHalfEllipseStyle(e3.x, e3.y, 0, 45, -e * D, static_cast<short>(style));
  }
}

// ---------------------------------------------------------------------------
// Catalogue, area and mass
// ---------------------------------------------------------------------------
int CThreeCir::FindCatalogueRecord(int mode) {
  // Mode 2 takes the first row whose branch diameter fits and ignores the main run. In other modes
  // the first row with a fitting D is kept as a fallback with result 1, and the search goes on for
  // a row fitting both diameters, which gives 2. For D = 200 and d = 120, a table holding only
  // 200/100 returns 1 and changes the branch to 100.
  ElementParams& p = params_;
  const double tol = joinTolerance_;
  const double D = p.end[0].A, d = p.end[1].A;
  CSHThreeCir taken{};
  int result = 0;
  for (const CSHThreeCir& row :
       ReadCatalogue<CSHThreeCir>(static_cast<int>(type_))) {
    if (mode == 2) {
      if (std::fabs(row.d - d) < tol) {
        taken = row;
        result = 2;
        break;
      }
      continue;
    }
    if (result == 0) {
      if (!(std::fabs(row.D - D) < 0.1)) continue;
      taken = row;
      result = 1;
    }
    if (std::fabs(row.D - D) < tol && std::fabs(row.d - d) < tol) {
      taken = row;
      result = 2;
      break;
    }
  }
  // Nothing is written before this point, so a failed search leaves the record as it was.
  if (result == 0) return 0;
  p.end[0].A = taken.D;
  p.end[1].A = taken.d;
  p.L = taken.L;
  p.R = taken.S;
  SetCatalogueData(&p, taken.Mk, taken.t, taken.m, taken.p);
  return result;
}

void CThreeCir::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    const double D = r->end[0].A, d = r->end[1].A;
    // Adds the branch surface outside the main wall to the full surface of the main run, without
    // deducting the opening. With D = 200, d = 100, L = 300 and R = 150 this is 15708 + 188496, or
    // about 0.204 after scaling.
    r->area = static_cast<float>(
        ((r->R - D / 2) * 3.1416 * d + 3.1416 * D * r->L) * 1e-6);
    r->mass = r->area * r->mat.thickness * r->mat.density;
  }
  r->ratio = 0.1f;
}

// A neighbour with a real B size is rectangular and is refused; only round ends can join.
bool CThreeCir::AcceptsEnd(ParamTest end) {
  return end.dirCode >= -1 && end.dirCode <= 1 && end.B < 0.1;
}

// ---------------------------------------------------------------------------
// Request and context commands
// ---------------------------------------------------------------------------
void CThreeCir::PrepareRequest() {
  request_ = RequestInfo{};
  request_.title = name_;
  ElementParams& p = params_;
  // Before the first point is fixed only the menu is chosen; placeMode is left alone.
  if (ConnectionPointCount() == 0) {
    if (p.binding == 0)
      request_.menu = 863;
    else if (p.bindPoint != 2)
      request_.menu = 849;
    else
      request_.menu = p.rotation == 0 ? 850 : 863;
    return;
  }
  bool ends13 = p.bindPoint == 1 || p.bindPoint == 3;
  // These combinations do not leave the angle free to choose, so placeMode is cleared.
  // FitToNeighbor sets it from angleMode_ just before calling here, and the two cases it sets it
  // for are not cleared unless the tee is in a duct.
  if ((ends13 && (p.binding == 0 || p.rotation != 0)) ||
      (p.bindPoint == 2 &&
       ((p.rotation != 1 && p.binding == 0) || p.binding == 1)) ||
      p.inDuct)
    p.placeMode = 0;
  int angleMenu = angleMode_ ? 866 : 865;
  if (p.inDuct)
    request_.menu = 852;
  else if (p.binding == 0)
    request_.menu = p.bindPoint != 2 ? 863 : p.rotation == 0 ? 849 : angleMenu;
  else
    request_.menu = p.bindPoint == 2 ? 863 : angleMenu;
}

// Repairs the codes after a command changed one of them, so that the combination stays one the tee
// supports. A return of 0 refuses the command; only command 10 does so.
int CThreeCir::OnOrientationChanged(int command) {
  ElementParams& p = params_;
  switch (command) {
    case 2:
      // Some sloped views are tied to one end: in binding 1 they are placed by the branch, and in
      // binding 0 outside a duct by end 3 instead of the branch.
      if (p.binding == 1 && (p.rotation == 1 || p.rotation == 2) &&
          p.bindPoint != 2)
        p.bindPoint = 2;
      if (p.binding == 0 && (p.rotation == 2 || p.rotation == 3) &&
          p.bindPoint == 2 && !p.inDuct)
        p.bindPoint = 3;
      return 1;
    case 5:
      if (p.inDuct == 1) {
        p.binding = p.binding == 0 ? 1 : 0;
        return 1;
      }
      if (p.binding == 1) {
        if (p.bindPoint != 2) p.side = 0;
        p.rotation = 0;
      }
      return 1;
    case 6:
      if (p.binding == 0 && p.inDuct && rememberedSide_ >= 0)
        p.side = rememberedSide_;
      if (((p.binding == 0 && p.bindPoint == 2) || p.binding == 1) &&
          p.rotation > 1)
        p.rotation = 0;
      return 1;
    case 8:
      if (p.bindPoint == 2 && p.side == 1 && p.rotation == 0 &&
          p.binding == 0) {
        // Turning the tee by half a circle puts the branch on the other side, so side can go back
        // to 0 while it still faces the same way.
        p.side = 0;
        AddAngle(180);
      } else if (p.binding == 1 && p.side == 1 && p.bindPoint != 2) {
        p.side = 0;
        ShowLibraryMessage(641);
      } else if (p.binding == 0 && p.inDuct) {
        ToggleRememberedSide();
      }
      return 1;
    case 10:
      if ((p.binding == 0 && p.rotation == 1 && p.bindPoint == 2 &&
           std::fabs(p.end[1].A - p.end[1].B) < 0.1) ||
          (p.binding != 0 && p.bindPoint != 2))
        return 1;
      ShowLibraryMessage(641);
      return 0;
    default:
      return 1;
  }
}

// ---------------------------------------------------------------------------
// Branch facing and joining
// ---------------------------------------------------------------------------
void CThreeCir::CalcBranch(double x, double y) {
  if (committing_ > 1) return;
  ElementParams& p = params_;
  double fx, fy, alpha, beta;
  BranchDirections(x, y, &fx, &fy, &alpha, &beta);
  double d = HostDistance(fx, fy, x, y);
  double half = ductA_ / 2;
  if (rememberedSide_ < 0) rememberedSide_ = p.side;
  p.binding = 0;
  if (0.6 * half < d && d < half) {
    p.rotation = 0;
    // A gap above one degree means the branch faces away from the cursor. A tee held by its branch
    // is turned half a circle, wrapped so that 270 becomes 90; otherwise the side is swapped.
    if (AngleGap(beta, alpha) > 1) {
      if (p.bindPoint == 2) {
        p.angle += 180;
        if (p.angle >= 360) p.angle -= 360;
      } else {
        p.side = p.side == 1 ? 0 : 1;
      }
    }
  } else if (0.2 * half < d && d < 0.6 * half) {
    if (VerticalSection()) {
      p.rotation = 1;
    } else if (p.rotation == 2 || p.rotation == 3) {
      if (AngleGap(beta, alpha) > 1) p.rotation = p.rotation == 2 ? 3 : 2;
    } else {
      // The rotation must be taken from side before side is restored below, because the outer zone
      // may have swapped it and that facing is carried over here.
      p.rotation = p.side == 1 ? 3 : 2;
    }
    p.side = rememberedSide_;
  } else if (0 < d && d < 0.2 * half) {
    p.side = rememberedSide_;
    p.rotation = 1;
  }
}

// Turns the tee to line up with a neighbouring end, then looks for a catalogue size if a diameter
// differs from the snapshot. Returns -1 when no size changed, 1 when a match was found and 0 when
// it failed.
int CThreeCir::FitToNeighbor(ParamTest n) {
  ElementParams& p = params_;
  const int16_t bp = p.bindPoint, bv = p.binding, ri = p.rotation;
  const int c = n.dirCode;
  const double phi = n.angle;
  if (p.bindPoint == 3) {
    // End 1 stands for the main diameter in the catalogue search, so a size received at end 3 is
    // copied there first.
    p.end[0].A = p.end[2].A;
    p.end[0].B = 0;
  }
  if (p.bindPoint == 1 || p.bindPoint == 3) {
    if (c == 1 || c == -1) {
      p.binding = 1;
      p.rotation = 0;
      p.side = 0;
      p.angle = phi;
      // The sign of the neighbour's direction code decides which end of the main run joins it: -1
      // gives end 3 and 1 gives end 1.
      p.bindPoint = c == -1 ? 3 : 1;
    } else if (c == 0) {
      p.binding = 0;
      p.angle = phi + (p.bindPoint == 3 ? 180 : 0);
    }
  } else if (p.bindPoint == 2) {
    if (c == 1 || c == -1) {
      p.binding = 0;
      p.rotation = 1;
      p.angle = phi + 90;
      p.side = c == -1 ? 0 : 1;
    } else if (c == 0) {
      if (p.binding == 0) {
        p.rotation = 0;
        p.side = 0;
      }
      p.angle = phi - 90;
    }
  }
  int result = -1;
  if (std::fabs(p.end[0].A - snapshot_.end[0].A) > 0.1 ||
      std::fabs(p.end[2].A - snapshot_.end[2].A) > 0.1)
    result = MatchCatalogueToEnd(n, 1, p.end[0].A, p.end[0].B) ? 1 : 0;
  if (std::fabs(p.end[1].A - snapshot_.end[1].A) > 0.1)
    result = MatchCatalogueToEnd(n, 2, p.end[1].A, p.end[1].B) ? 1 : 0;
  // p refers to params_, so after this restore the comparison below already works on the
  // snapshot's codes.
  if (result == 0) params_ = snapshot_;
  if (p.bindPoint != bp || p.binding != bv || p.rotation != ri) {
    p.placeMode = ConnectionPointCount() == 0 ? 1 : 0;
    if (((p.bindPoint == 1 || p.bindPoint == 3) && p.binding == 1) ||
        (p.bindPoint == 2 && p.rotation == 1 && p.binding == 0))
      p.placeMode = angleMode_;
  }
  PrepareRequest();
  return result;
}

// ---------------------------------------------------------------------------
// Preview sketch of the dialog
// ---------------------------------------------------------------------------
HostRef CThreeCir::BuildPreview(ElementParams record) {
  // The two points are 100 apart, so a result near zero means the host's geometry call is not
  // working, and no sketch is attempted.
  if (HostDistance(0, 100, 100, 100) < 0.1) return 0;
  sketch_ = 1;
  ElementParams& p = params_;
  // The record replaces the element's own parameters and sketch_ stays set, so neither earlier
  // value survives this call.
  p = record;
  p.bindPoint = 1;
  // The sketch uses fixed proportions, not the real sizes: 100/100 for equal diameters, otherwise
  // 200/120 whichever is larger. For 200/120, L becomes 276 and R 196.
  double D = 100, d = 100;
  if (std::fabs(record.end[0].A - record.end[1].A) >= 0.1) {
    D = 200;
    d = 120;
  }
  p.end[0].A = p.end[2].A = D;
  p.end[1].A = d;
  for (auto& e : p.end) e.B = 0;
  p.L = 2.3 * d;
  p.R = D / 2 + 0.8 * d;
  const double L = p.L, S = p.R;
  double f = (p.side != 0 || p.rotation != 0) ? -1 : 1;
  if ((p.binding == 0 && p.rotation == 2) || p.binding == 1) f = 1;
  double w = 1.25 * D + L, h = 1.42 * D + 2 * S;
  double size = 1.2 * CalcDiagonal(w, h);
  float unit = 0, text = 0;
  CalcSketchSizes(static_cast<float>(size / 2), &unit, &text);
  unit *= static_cast<float>(f);
  HostRef group = HostOpenGroup(1);
  // Draw computes the end positions the dimensions below rely on, so it has to run first. Being
  // inside the open group, its lines belong to the returned sketch.
  Draw(1);
  const EndParams &e1 = p.end[0], &e2 = p.end[1], &e3 = p.end[2];
  const double x1 = e1.x, y1 = e1.y, x2 = e2.x, y2 = e2.y, x3 = e3.x, y3 = e3.y;
  int endOnePos = 1;
  if (p.binding != 0) {
    DrawDimension(false, "d", x2 - d / 2, y2, x2 + d / 2, y2, -unit, text,
                  true);
    double q = (D - d) / 2 + unit;
    double o = D / 2;
    if (p.rotation != 0) o = D / 2 * kSin45 * (x1 > x2 ? -3.3 : 0.55);
    DrawDimension(true, "D", x1, y1 - D / 2, x1, y1 + D / 2,
                  static_cast<float>(-unit - o), text, true);
    if (p.rotation != 0)
      DrawDimensionEx(true, "S", x3, y3, x2 + d / 2, y2, 0,
                      static_cast<float>((x3 >= x2 ? 1.7 : -1.7) * q), text,
                      false, 0.12f);
    else
      DrawDimension(true, "S", x2 + d / 2, y2, x1 + D / 2, y1,
                    static_cast<float>(std::fabs(q)), text, false);
    endOnePos = 3;
  } else {
    HostDrawLine(x1, y1, x1 - 0.05 * D, y1, 3);
    HostDrawLine(x2, y2, x2 + 0.05 * D, y2, 3);
    DrawSectionDimension(1, size / 2, true, -1, "D", true);
    if (p.rotation == 0)
      DrawSectionDimension(2, size / 2, false, p.side == 1 ? 1 : -1, "d", true);
    if ((p.rotation == 1 && p.side == 0) || p.rotation == 2 ||
        p.rotation == 3) {
      double o = d / 2;
      if (p.rotation == 3) o *= 0.75 * kSin45;
      if (p.rotation == 2) o *= -kSin45;
      DrawDimension(false, "d", x2 - d / 2, y2, x2 + d / 2, y2,
                    static_cast<float>(o - unit), text, true);
    }
    DrawDimension(false, "L", x1, y1 + f * D / 2, x3, y3 + f * D / 2, unit,
                  static_cast<float>(1.27 * text), false);
    HostDrawLine(x3, y3, x3 + 0.03 * size, y3, 3);
    HostDrawLine(x1, y1, x1 - 0.03 * size, y1, 3);
    if (p.rotation == 0) {
      if (p.side == 1) {
        HostDrawLine(x2, y2, x2, y2 + 0.025 * size, 3);
        DrawDimension(true, "S", x3, y3, x2 + d / 2, y2, unit, text, false);
      } else {
        // The extra (L - d) / 2 carries the dimension line from the branch wall past the end of
        // the main run; for 276 and 120 it is 78.
        DrawDimension(true, "S", x2 + d / 2, y2, x3, y3,
                      static_cast<float>(std::fabs(unit) + (L - d) / 2), text,
                      false);
      }
    }
  }
  DrawEndNumber(1, endOnePos, size / 2);
  if (p.inDuct) {
    // In a duct the number of end 2 is placed at the axis point, so the stored end is moved there
    // before it is drawn.
    p.end[1].x = p.x4;
    p.end[1].y = p.y4;
  }
  DrawEndNumber(2, 1, size / 2);
  DrawEndNumber(3, 1, size / 2);
  const double ext[8] = {x2 - w / 2, 0, x2 + w / 2, 0, 0, -h / 2, 0, h / 2};
  MarkSketchExtents(ext);
  HostCloseGroup();
  return group;
}

// The rectangular transition and what all transitions share: geometry,
// drawing in plan and along a vertical axis, storage, context menus and
// the orientation commands.
#include "rectrect.h"

#include <cmath>
#include <cstring>

#include "elemtypes.h"
#include "servisv.h"

namespace {

bool Changed(double a, double b) { return std::fabs(a - b) > 0.1; }

// A stored float that a sound block can hold.

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
CRectRect::CRectRect() {
  std::memset(static_cast<void*>(&block_), 0, sizeof block_);
  CRectRect::InitType();
}

void CRectRect::InitType() {
  type_ = kRectTransition;
  lastRotation_ = 3;
  classWord_ = 0;
  SetTypeName();
  sketchScale_ = 25.0f;
}

// The index wraps by one place only: 0 with step -1 gives 3, and 3 with step 1 gives 0. The step
// must be a single one from an index in 0..3.
void CRectRect::StepRotation(int16_t step) {
  int r = params_.rotation + step;
  if (r == -1) r = 3;
  if (r == 4) r = 0;
  params_.rotation = static_cast<int16_t>(r);
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------
void CRectRect::CalcGeometry() {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  // A quarter turn swaps A and B, so a1 and b1 stay the sides of the unturned section.
  // CalcGeometryFor swaps them back by rotation: at rotation 1 with A going from 400 to 300, dB is
  // 50 and feeds y.
  if (p.rotation == 1 || p.rotation == 3)
    CalcGeometryFor(e1.B, e1.A, e2.B, e2.A, 80);
  else
    CalcGeometryFor(e1.A, e1.B, e2.A, e2.B, 80);
}

// The bound end goes to the origin; the other lies L away, shifted sideways by half the difference
// of the sizes. Both binding points give the same body, since s reverses the shift along with the
// direction. A binding other than 0 or 1 leaves the end points as they were.
int CRectRect::CalcGeometryFor(double a1, double b1, double a2, double b2,
                               int16_t base) {
  ElementParams& p = params_;
  const int v = p.variant;
  // Two numberings of the variant lead to k = 1..4: with base 80, variants 3 and 84 both give 4.
  // Another k keeps the starting shifts.
  const int k = v <= 10 ? v + 1 : v - base;
  p.end[0].angle = p.bindPoint == 1 ? 0 : -180;
  p.end[1].angle = 0;
  const double s = p.bindPoint == 1 ? 1 : -1;
  const double dA = (a1 - a2) / 2, dB = (b1 - b2) / 2;
  const int R = p.rotation;
  auto in = [R](std::initializer_list<int> set) {
    for (int r : set)
      if (r == R) return true;
    return false;
  };
  EndParams& e1 = p.end[0];
  EndParams& e2 = p.end[1];
  EndParams& e3 = p.end[2];
  auto setEnd = [](EndParams& e, double x, double y, double z) {
    e.x = x;
    e.y = y;
    e.z = z;
  };
  if (p.binding == 0) {
    p.side = 0;
    double y = in({0, 2}) ? s * dA : s * dB;
    double z = in({0, 2}) ? -s * dB : -s * dA;
    // The shift brings one pair of walls into line, and its sign tells which pair. With end 1 at
    // the origin, rotation 0, k = 1 and A going from 400 to 300, y is -50: the lower edges lie at
    // -200 and at -50 - 150 = -200.
    switch (k) {
      case 1:
        if (in({0, 3})) y = -y;
        if (in({2, 3})) z = -z;
        break;
      case 2:
        if (in({0, 2})) y = 0;
        if (R == 3) y = -y;
        if (in({1, 3})) z = 0;
        if (R == 2) z = -z;
        break;
      case 3:
        if (in({2, 3})) y = -y;
        if (in({1, 2})) z = -z;
        break;
      case 4:
        y = z = 0;
        break;
      default:
        break;
    }
    if (p.bindPoint == 1) {
      setEnd(e1, 0, 0, 0);
      setEnd(e2, p.L, y, z);
    } else {
      setEnd(e1, -p.L, y, z);
      setEnd(e2, 0, 0, 0);
    }
    // End 3 lies in the middle of the end-1 wall that the rotation selects, half of b1 from the
    // centre. For k = 2 this is the wall opposite the flat one.
    e3.x = e1.x;
    switch (R) {
      case 0:
        e3.y = e1.y;
        e3.z = e1.z + b1 / 2;
        break;
      case 1:
        e3.y = e1.y - b1 / 2;
        e3.z = e1.z;
        break;
      case 2:
        e3.y = e1.y;
        e3.z = e1.z - b1 / 2;
        break;
      case 3:
        e3.y = e1.y + b1 / 2;
        e3.z = e1.z;
        break;
      default:
        break;
    }
  } else if (p.binding == 1) {
    const double t = p.side != 0 ? 1 : -1;
    // Side 0 puts end 2 above end 1 and another side puts it below, whichever end is bound: with
    // side 0 and end 2 bound, u is -1 and end 1 goes to z = -L. SetEndDirections relies on the
    // same meaning.
    const bool up =
        (p.side == 0 && p.bindPoint == 1) || (p.side != 0 && p.bindPoint == 2);
    const double u = up ? 1 : -1;
    double y = in({0, 2}) ? -s * dA : -s * dB;
    // Here x takes the B difference and y the A difference. Only x depends on side, which mirrors
    // the section; g below mirrors end 3 likewise.
    double x = in({0, 2}) ? t * s * dB : t * s * dA;
    switch (k) {
      case 1:
        if (in({0, 1})) x = -x;
        if (in({1, 2})) y = -y;
        break;
      case 2:
        if (in({1, 3})) x = 0;
        if (R == 0) x = -x;
        if (in({0, 2})) y = 0;
        if (R == 1) y = -y;
        break;
      case 3:
        if (in({0, 3})) x = -x;
        if (in({0, 1})) y = -y;
        break;
      case 4:
        x = y = 0;
        break;
      default:
        break;
    }
    if (p.bindPoint == 1) {
      setEnd(e1, 0, 0, 0);
      setEnd(e2, x, y, u * p.L);
    } else {
      setEnd(e1, x, y, u * p.L);
      setEnd(e2, 0, 0, 0);
    }
    e3.z = e1.z;
    const double g = p.side == 0 ? 1 : -1;
    switch (R) {
      case 0:
        e3.x = e1.x - g * b1 / 2;
        e3.y = e1.y;
        break;
      case 1:
        e3.x = e1.x;
        e3.y = e1.y - b1 / 2;
        break;
      case 2:
        e3.x = e1.x + g * b1 / 2;
        e3.y = e1.y;
        break;
      case 3:
        e3.x = e1.x;
        e3.y = e1.y + b1 / 2;
        break;
      default:
        break;
    }
  }
  if (type_ == kRoundTransition) setEnd(e3, e1.x, e1.y, e1.z);
  return 2;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
int CRectRect::Draw(int view) {
  // The end at the insertion point is 1 or 2; the geometry takes it as set.
  if (params_.bindPoint < 1 || params_.bindPoint > 2) params_.bindPoint = 1;
  // Runs before the test of view, so a call with a negative view still refreshes the end points.
  CalcGeometry();
  if (view < 0) return 2;
  const uint16_t keepStyle = lineStyle_;
  auto drawPass = [this](bool full) {
    const ElementParams& p = params_;
    if (p.binding == 0) {
      double a1 = p.end[0].A;
      DrawBody(a1, p.end[1].A, 0.002 * a1, 0.002 * a1, false, full);
    } else if (p.binding == 1) {
      DrawOutline(full);
    }
  };
  // An insulated body is drawn twice, first with the grown sizes, then with the bare ones in line
  // style 4. The -1 call must undo the +1 call, or each redraw would enlarge the record. The end
  // points belong to the bare sizes, as they were calculated before.
  bool insulated = AddInsulationToSizes(+1);
  drawPass(true);
  if (insulated) {
    AddInsulationToSizes(-1);
    lineStyle_ = 4;
    drawPass(false);
  }
  lineStyle_ = keepStyle;
  return 2;
}

void CRectRect::DrawBody(double a, double b, double c, double d, bool diagonals,
                         bool ends) {
  const EndParams &e1 = params_.end[0], &e2 = params_.end[1];
  const double dir = e2.x >= e1.x ? 1 : -1;
  const double xc = e1.x + dir * c, xd = e2.x - dir * d;
  for (double side : {1.0, -1.0}) {
    const double y1 = e1.y + side * a / 2, y2 = e2.y + side * b / 2;
    DrawSegment(e1.x, y1, xc, y1, -1);
    DrawSegment(xc, y1, xd, y2, -1);
    DrawSegment(xd, y2, e2.x, y2, -1);
  }
  if (!ends) return;
  DrawSegment(e1.x, e1.y - a / 2, e1.x, e1.y + a / 2, -1);
  DrawSegment(e2.x, e2.y - b / 2, e2.x, e2.y + b / 2, -1);
  if (type_ == kRectRoundTransition || diagonals) {
    DrawSegment(e1.x, e1.y + a / 2, e2.x, e2.y, -1);
    DrawSegment(e1.x, e1.y - a / 2, e2.x, e2.y, -1);
  }
  if (type_ == kRoundTransition) HostDrawLine(e1.x, e1.y, e2.x, e2.y, 3);
}

int CRectRect::DrawOutline(bool full) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  HostDrawCircle(e1.x, e1.y, 0.1, 1);
  HostDrawCircle(e2.x, e2.y, 0.1, 1);
  // The reduced pass stops at end 2's rectangle when that end is the upper one; otherwise it draws
  // the same lines as the full pass.
  if (!full && e2.z > e1.z) {
    DrawRect(e2.x - e2.B / 2, e2.y, e2.B, e2.A, -1);
    return 1;
  }
  DrawRect(e1.x - e1.B / 2, e1.y, e1.B, e1.A, -1);
  struct Corner {
    double x, y;
  };
  // Corners counter-clockwise from lower left: sides bottom, right, top,
  // left run from corner i to corner i + 1.
  const double X1[2] = {e1.x - e1.B / 2, e1.x + e1.B / 2};
  const double Y1[2] = {e1.y - e1.A / 2, e1.y + e1.A / 2};
  const double X2[2] = {e2.x - e2.B / 2, e2.x + e2.B / 2};
  const double Y2[2] = {e2.y - e2.A / 2, e2.y + e2.A / 2};
  const Corner c1[4] = {
      {X1[0], Y1[0]}, {X1[1], Y1[0]}, {X1[1], Y1[1]}, {X1[0], Y1[1]}};
  const Corner c2[4] = {
      {X2[0], Y2[0]}, {X2[1], Y2[0]}, {X2[1], Y2[1]}, {X2[0], Y2[1]}};
  // A side of end 2 that lies on the matching side of end 1 is skipped, because the rectangle
  // above already shows that line. This happens at the flat walls of an off-centre transition.
  for (int i = 0; i < 4; ++i) {
    const Corner &a = c2[i], &b = c2[(i + 1) % 4];
    const Corner &pa = c1[i], &pb = c1[(i + 1) % 4];
    if (!IsSegmentOnLine(a.x, a.y, b.x, b.y, pa.x, pa.y, pb.x, pb.y))
      DrawSegment(a.x, a.y, b.x, b.y, -1);
  }
  // An edge between matching corners is left out when it runs along a side of end 1 that meets
  // there: corner 0 is tested against the sides to corners 1 and 3.
  for (int i = 0; i < 4; ++i) {
    const Corner &a = c1[i], &b = c2[i];
    const Corner &next = c1[(i + 1) % 4], &prev = c1[(i + 3) % 4];
    if (IsSegmentOnLine(a.x, a.y, b.x, b.y, a.x, a.y, next.x, next.y) ||
        IsSegmentOnLine(a.x, a.y, b.x, b.y, prev.x, prev.y, a.x, a.y))
      continue;
    DrawSegment(a.x, a.y, b.x, b.y, -1);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------
void CRectRect::UnpackClassData() {
  ElementParams& p = params_;
  p.variant = block_.variant;
  p.L = block_.L;
  p.end[1].A = block_.A2;
  p.end[1].B = block_.B2;
  p.mat.thickness = block_.thickness;
  p.mat.density = block_.density;
  // The A2 field serves two values: WriteUserData stores R there for the S-offset and end 2's side
  // A for other types. Unpacking fills both, so either can be read afterwards.
  p.R = block_.A2;
}

bool CRectRect::ReadUserData(HostRef object) {
  // Read into a local copy, so a failed read or an unsound value leaves block_ as it was.
  Block stored;
  if (!ReadBlock(object, &stored, sizeof stored)) return false;
  if (!StoredValuesSound(
          {stored.A2, stored.B2, stored.L, stored.thickness, stored.density}))
    return false;
  block_ = stored;
  return true;
}

void CRectRect::WriteUserData(HostRef object, uint8_t flag) {
  const ElementParams& p = params_;
  block_.variant = p.variant;
  block_.A2 = static_cast<float>(type_ == kRectSOffset ? p.R : p.end[1].A);
  block_.B2 = static_cast<float>(p.end[1].B);
  block_.L = static_cast<float>(p.L);
  block_.thickness = p.mat.thickness;
  block_.density = p.mat.density;
  WriteBlock(object, &block_, sizeof block_, flag);
}

int CRectRect::RegenerateFromObject(HostRef) { return 0; }

// ---------------------------------------------------------------------------
// Catalogue, joining and the placement request
// ---------------------------------------------------------------------------
int CRectRect::FindCatalogueRecord(int mode) {
  ElementParams& p = params_;
  const bool turned = p.rotation == 1 || p.rotation == 3;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  // The table lists unturned sections: at rotation 1 an end with A = 200 and B = 400 is looked up
  // as s = 400, h = 200, and the row's sizes are swapped back below.
  const double s1 = turned ? e1.B : e1.A, h1 = turned ? e1.A : e1.B;
  const double s2 = turned ? e2.B : e2.A, h2 = turned ? e2.A : e2.B;
  const double tol = joinTolerance_;
  auto within = [tol](double a, double b) { return std::fabs(a - b) < tol; };
  CSH6 row;
  // Modes 1 and 2 look up by end 1, modes 3 and 4 by end 2, and another mode matches no row. The
  // row then sets both ends, so the end that was not compared also takes its size from the table.
  const bool found =
      FindCatalogueRow(static_cast<int>(type_), &row, [&](const CSH6& r) {
        if (mode == 1 || mode == 2) return within(r.s1, s1) && within(r.h1, h1);
        if (mode == 3 || mode == 4) return within(r.s2, s2) && within(r.h2, h2);
        return false;
      });
  if (found) {
    p.L = row.dL;
    if (turned) {
      p.end[0].A = row.h1;
      p.end[0].B = row.s1;
      p.end[1].A = row.h2;
      p.end[1].B = row.s2;
    } else {
      p.end[0].A = row.s1;
      p.end[0].B = row.h1;
      p.end[1].A = row.s2;
      p.end[1].B = row.h2;
    }
    SetCatalogueData(&p, row.Mk, row.t, row.m, row.p);
  }
  return found ? 1 : 0;
}

bool CRectRect::AcceptsEnd(ParamTest end) {
  if (AbsInt(end.dirCode) > 1) return false;
  // A round section carries no side B to speak of, so this lower limit turns it away.
  return end.B >= 0.01;
}

void CRectRect::SetEndDirections() {
  ElementParams& p = params_;
  if (p.binding == 0) {
    p.end[0].dirCode = 0;
    p.end[1].dirCode = 0;
  } else {
    const bool below = p.side != 0;
    p.end[0].dirCode = below ? 1 : -1;
    p.end[1].dirCode = below ? -1 : 1;
  }
}

int CRectRect::OnOrientationChanged(int command) {
  ElementParams& p = params_;
  if (command == 6) {
    const EndParams& e1 = p.end[0];
    const bool round = e1.B < 0.1;
    // Command 6 changes nothing in the record. It shows the message for a square section, or for a
    // round one with variant 3, unless CanRotate allows the turn.
    const bool visible = (round && p.variant != 3) ||
                         (!round && std::fabs(e1.A - e1.B) >= 0.1) ||
                         CanRotate(static_cast<int>(type_), p);
    if (!visible) ShowLibraryMessage(641);
  } else if (command == 8) {
    if (p.binding == 0 && p.side != 0) {
      p.side = 0;
      AddAngle(180);
    }
  }
  return 1;
}

void CRectRect::ChooseContextMenu() {
  ElementParams& p = params_;
  const bool turnable = CanRotate(static_cast<int>(type_), p);
  // A joined element with a vertical axis gets no menu here; PrepareRequest supplies it
  // afterwards.
  if (ConnectionPointCount() == 0) {
    if (p.binding != 0)
      request_.menu = 867;
    else
      request_.menu = turnable ? 850 : 849;
  } else if (p.binding == 0) {
    p.placeMode = 0;
    request_.menu = turnable ? 868 : 848;
  }
}

void CRectRect::PrepareRequest() {
  // The reset must come first, since it would clear the menu chosen below.
  request_ = RequestInfo{};
  request_.title = name_;
  ChooseContextMenu();
  if (ConnectionPointCount() != 0 && params_.binding == 1)
    request_.menu = CanRotate(static_cast<int>(type_), params_) ? 868 : 848;
}

void CRectRect::AdoptNeighbourDirection(ElementParams* r, ParamTest end) {
  switch (end.dirCode) {
    case 0:
      r->binding = 0;
      // Bound by end 2, the element runs against the neighbour's direction: an end angle of 90
      // gives -90.
      r->angle = r->bindPoint == 1 ? end.angle : end.angle - 180;
      break;
    case 1:
    case -1:
      r->binding = 1;
      r->angle = end.angle;
      // The joined end must get the code opposite to the neighbour's: for dirCode 1 at end 2, side
      // becomes 1 and SetEndDirections then gives end 2 the code -1.
      r->side = ((end.dirCode == 1 && r->bindPoint != 1) ||
                 (end.dirCode == -1 && r->bindPoint == 1))
                    ? 1
                    : 0;
      break;
    default:
      break;
  }
}

int CRectRect::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  AdoptNeighbourDirection(&p, end);
  // Stays -1 while the bound end is within 0.1 of its snapshot sizes; otherwise it becomes 1 for a
  // catalogue match and 0 for none.
  int result = -1;
  if (p.bindPoint == 1) {
    if (Changed(p.end[0].A, snapshot_.end[0].A) ||
        Changed(p.end[0].B, snapshot_.end[0].B))
      result = MatchCatalogueToEnd(end, 1, p.end[0].A, p.end[0].B) ? 1 : 0;
  } else if (Changed(p.end[1].A, snapshot_.end[1].A) ||
             Changed(p.end[1].B, snapshot_.end[1].B)) {
    result = MatchCatalogueToEnd(end, 3, p.end[1].A, p.end[1].B) ? 1 : 0;
  }
  // A failed match also takes back the direction adopted above, since the whole record returns to
  // the snapshot. The request is prepared after this because its menu depends on the binding.
  if (result == 0) p = snapshot_;
  PrepareRequest();
  return result;
}

void CRectRect::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    const EndParams &e1 = r->end[0], &e2 = r->end[1];
    // The slant height a belongs to the walls of width A, b to those of width B. The walls count
    // as trapezoids of a centred body, whatever the variant. With L = 400, A from 900 to 300 and B
    // = 200, a is 400 and b is 500, so the area is 2 * (200 * 500 + 600 * 400) * 1e-6 = 0.68.
    const double a = std::sqrt(r->L * r->L + std::pow((e1.B - e2.B) / 2, 2));
    const double b = std::sqrt(r->L * r->L + std::pow((e1.A - e2.A) / 2, 2));
    const float sideB = static_cast<float>((e1.B + e2.B) / 2 * b);
    const float sideA = static_cast<float>((e1.A + e2.A) / 2 * a);
    r->area = static_cast<float>((sideB * 2.0 + sideA * 2.0) * 1e-6);
    r->mass = r->area * r->mat.thickness * r->mat.density;
  }
  r->ratio = 0.1f;
}

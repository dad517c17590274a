// The rectangular S-offset: catalogue table 20 and its row selection, the
// end points, joining, the placement request, measuring S and L with the
// cursor, and the services the duct-run router uses.
#include "turnsrect.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cdic.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "numeric.h"
#include "servisv.h"
#include "turn.h"

namespace {

// The routing tool's marker number: objects stored under it are temporary.
constexpr ElemType kRunMarker = kDuctRun;

// The offset lies in the row's range, with the catalogue's 0.1 slack.
bool HoldsOffset(const CSHturnS& row, double offset) {
  // Both limits are widened by 0.1, so a row with dR 100 and dR2 200 holds offsets 99.95 and
  // 200.05 but not 99.8. Neighbouring ranges can therefore both hold an offset on their shared
  // limit, and the caller has to decide which one wins.
  return row.dR < offset + 0.1 && offset < row.dR2 + 0.1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Table 20
// ---------------------------------------------------------------------------
CSHturnS::CSHturnS() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

int RowExecution(const CSHturnS& row) {
  // Isp is a fixed-width field that may fill its whole width without a terminator, so it is copied
  // into a buffer one byte longer before atoi reads it.
  char text[sizeof row.Isp + 1];
  std::memcpy(text, row.Isp, sizeof row.Isp);
  text[sizeof row.Isp] = '\0';
  // Only the number 1 gives execution 1; blank text, letters or any other number count as
  // execution 0.
  return std::atoi(text) == 1 ? 1 : 0;
}

// Rejects rows with non-finite fields, magnitudes above 1e9 or a negative section side. A zero
// side passes, so code that uses the rows must not assume that s and h are positive.
bool SoundSOffsetRow(const CSHturnS& row) {
  if (!CatalogueRowFinite(row)) return false;
  for (double v : {row.s, row.h, row.dR, row.dR2, row.dL, row.t, row.m, row.p})
    if (std::fabs(v) > 1e9) return false;
  return row.s >= 0 && row.h >= 0;
}

void LoadSOffsetCatalogue(int type, std::vector<CSHturnS>* rows) {
  *rows = ReadCatalogue<CSHturnS>(type);
  // Filtering once at load means the lookup and the nearest-row search need no checks of their own
  // for NaN or huge values.
  std::erase_if(*rows, [](const CSHturnS& r) { return !SoundSOffsetRow(r); });
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
CTurnSRect::CTurnSRect() { CTurnSRect::InitType(); }

// Resets the state of one placement. PickState starts at 0, goes to 2 while the direction is being
// taken, to 3 once the base point is fixed and to 4 when length and offset are measured;
// AcceptPoint and TakeDirection branch on these values.
void CTurnSRect::InitType() {
  type_ = kRectSOffset;
  lastBinding_ = 3;
  lastRotation_ = 1;
  SetTypeName();
  MeasureMode = 0;
  HasConnections = CurrentCommand ? CurrentCommand->ConnectionCount() : 0;
  PickState = 0;
  RowsCollected = 0;
  NoCursorYet = 1;
  OtherExecution = 0;
  sketchScale_ = 25.0f;
}

// ---------------------------------------------------------------------------
// Catalogue lookup
// ---------------------------------------------------------------------------
int CTurnSRect::FindCatalogueRecord(int mode) {
  // The table is loaded on the first lookup and kept. An empty result is not remembered as a
  // failure, so the next lookup tries the load again.
  if (CatalogueRows.empty()) LoadSOffsetCatalogue(20, &CatalogueRows);
  if (CatalogueRows.empty()) return 0;
  ElementParams& p = params_;
  OrderEnd1Sides(&p);
  OrderEnd2Sides(&p);
  // Mode -100 only gathers every row of the section into MatchingRows for TakeDirection and writes
  // no catalogue data into the parameters. It returns 1 even when no row matched, so the caller
  // must test the list itself.
  const bool collect = mode == -100;
  const bool turned = p.rotation == 1;
  // The catalogue's s and h follow the turned section: with A 300, B 500 and rotation 1 the search
  // is for s 500 and h 300.
  const double S = turned ? p.end[0].B : p.end[0].A;
  const double H = turned ? p.end[0].A : p.end[0].B;
  const int execution = p.variant > 180 ? 1 : 0;
  const double tol = joinTolerance_;
  const double offset = p.R;
  MatchingRows.clear();
  bool found = false, inRange = false, otherSeen = false;
  CSHturnS chosen;
  for (const CSHturnS& row : CatalogueRows) {
    const bool section = Near(row.s, S, tol) && Near(row.h, H, tol);
    const bool square = Near(row.s, row.h, 0.1);
    // A row of the same section but the other execution is noted even when it is not usable,
    // because PrepareRequest offers a different menu when both executions exist.
    if (section && RowExecution(row) != execution) otherSeen = true;
    // The walk may end once the other execution is known, but never
    // before the row that holds the offset was found.
    if (!collect && found && otherSeen && inRange) break;
    // Once the row is chosen, the walk goes on only to learn whether the other execution exists.
    // MatchingRows then stops at the chosen row and is not the full list for the section.
    if (inRange && !collect) continue;
    // A square section accepts rows of either execution, since swapping equal sides changes
    // nothing.
    if (section && (RowExecution(row) == execution || square)) {
      found = true;
      MatchingRows.push_back(row);
      // The first row in table order that holds the offset wins; later rows with overlapping
      // ranges are not compared.
      if (HoldsOffset(row, offset) && !inRange) {
        inRange = true;
        chosen = row;
        // Marks the list as partial, which makes TakeDirection collect again before it measures
        // against it.
        if (!collect) RowsCollected = 0;
      }
    }
  }
  OtherExecution = found && otherSeen;
  if (collect) {
    RowsCollected = 1;
    return 1;
  }
  if (!found) return 0;
  // The section exists but no range holds the offset, so the offset itself moves to the nearest
  // limit. With ranges 100-200 and 300-400, a wanted 240 becomes 200, because 40 is less than the
  // 60 to the next range.
  if (!inRange) {
    double r = p.R;
    NearestOffsetRow(MatchingRows, &chosen, &r, true);
    p.R = r;
  }
  p.L = chosen.dL;
  SetSectionSizes(chosen.s, chosen.h, chosen.s, chosen.h);
  SetCatalogueData(&p, chosen.Mk, chosen.t, chosen.m, chosen.p);
  return 1;
}

// Compares the offset with both limits of each row and returns the closest row and limit. The
// margin of 0.1 lets a later row win a tie. With an empty list both outputs stay untouched, so the
// caller must have rows or a usable default.
void CTurnSRect::NearestOffsetRow(std::vector<CSHturnS> rows, CSHturnS* out,
                                  double* offset, bool adjust) {
  double best = -1, value = *offset;
  const double o = *offset;
  for (const CSHturnS& row : rows) {
    // The first row's own distance seeds best, so the next test passes for that row and *out is
    // filled whenever there is at least one row.
    if (best < 0) best = std::fabs(o - row.dR);
    if (std::fabs(o - row.dR) < best + 0.1) {
      best = std::fabs(o - row.dR);
      *out = row;
      value = row.dR;
    }
    if (std::fabs(o - row.dR2) < best + 0.1) {
      best = std::fabs(o - row.dR2);
      *out = row;
      value = row.dR2;
    }
  }
  if (adjust) *offset = value;
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------
int CTurnSRect::SetLocalEnds(int16_t state) {
  // Puts the bound end at the origin and the other end L along x and the offset sideways, in z for
  // state 1 and in y otherwise. With L 500, offset 200, side 0 and state 0, binding at end 1 gives
  // end 2 at (500, -200); binding at end 2 gives end 1 at (-500, 200), which is the same shape.
  ElementParams& p = params_;
  EndParams& e1 = p.end[0];
  EndParams& e2 = p.end[1];
  const double s = p.side == 0 ? 1 : -1;
  const double S = p.R;
  e1.x = e1.y = e1.z = e2.x = e2.y = e2.z = 0;
  const bool second = p.bindPoint == 2;
  if (second) {
    e1.x = -p.L;
  } else {
    // Any bind point other than 2 is normalised to 1 here, so later code can rely on one of the
    // two values.
    p.bindPoint = 1;
    e2.x = p.L;
  }
  if (state == 1) {
    if (second)
      e1.z = -s * S;
    else
      e2.z = s * S;
  } else if (second) {
    e1.y = s * S;
  } else {
    e2.y = -s * S;
  }
  // End 3 is the corner level with end 1 under end 2, and x4, y4, z4 is the opposite corner. The
  // sketch later overwrites end 3 as an anchor for dimensions.
  EndParams& e3 = p.end[2];
  e3.x = e2.x;
  e3.y = e1.y;
  e3.z = e1.z;
  p.x4 = e1.x;
  p.y4 = e2.y;
  p.z4 = e2.z;
  return 2;
}

// The offset never changes the section, so end 2 takes the sizes of end 1 before the base class
// works on the ends.
void CTurnSRect::SetEndDirections() {
  params_.end[1].A = params_.end[0].A;
  params_.end[1].B = params_.end[0].B;
  CElement::SetEndDirections();
}

int CTurnSRect::OnOrientationChanged(int command) {
  // Moves the variant by half a turn within the two groups, so 90 becomes 270 and 270 becomes 90.
  // FindCatalogueRecord reads values above 180 as execution 1, so the next lookup searches the
  // other execution.
  if (command == 19) {
    const int code = params_.variant;
    params_.variant =
        static_cast<int16_t>(code <= 180 ? code + 180 : code - 180);
  }
  return 1;
}

// R changes in the opposite sense to the section: a thickness of 50 turns an offset of 200 into
// 150 for sign +1 and back into 200 for -1. Calls must come in pairs, and the -1 call is due only
// if the +1 call returned true.
bool CTurnSRect::AddInsulationToSizes(int sign) {
  if (!CElement::AddInsulationToSizes(sign)) return false;
  params_.R -= sign * insulThickness_;
  return true;
}

void CTurnSRect::CalcAreaMass(ElementParams* r) {
  if (r->massFromCat) {
    MassFromCatalogue(r);
  } else {
    // The developed length is the slope from end to end, and the perimeter gets 5 percent on top.
    // For A 500, B 300, L 400 and R 300 the slope is 500, so the area is 1600 * 1.05 * 500 * 1e-6
    // = 0.84.
    const double D = std::sqrt(r->L * r->L + r->R * r->R);
    const EndParams& e1 = r->end[0];
    r->area = static_cast<float>((2 * e1.B + 2 * e1.A) * 1.05 * D * 1e-6);
    r->mass = r->area * r->mat.thickness * r->mat.density;
  }
  r->ratio = 0.1f;
}

// ---------------------------------------------------------------------------
// Joining and the request
// ---------------------------------------------------------------------------
bool CTurnSRect::AcceptsEnd(ParamTest end) {
  if (AbsInt(end.dirCode) > 1 || end.B < 0.01) return false;
  const bool measuring = MeasureMode == 1;
  if (measuring && end.dirCode != 0) return false;
  // Square ends pass before the side comparison below, because neither orientation can be wrong
  // for them.
  if (std::fabs(end.A - end.B) < 0.1) return true;
  if (measuring) {
    // While measuring, the end must already lie the way the variant needs: 500 x 300 fits a
    // variant below 180 and is refused from 180 up.
    if (params_.variant < 180 && end.B > end.A) return false;
    if (params_.variant >= 180 && end.A > end.B) return false;
  }
  return true;
}

int CTurnSRect::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  // The catalogue lookup reads the section from end 1, so when the element hangs on end 2 its
  // sizes are copied over first.
  if (p.bindPoint == 2) {
    p.end[0].A = p.end[1].A;
    p.end[0].B = p.end[1].B;
  }
  // Saved before the sizes are fitted, so that AlignAngle works from the angle the element had on
  // entry even if the fitting replaces it.
  const double kept = p.angle;
  const int result = FitSizesToNeighbor(end);
  if (p.binding == 1) p.angle = AlignAngle(kept, end.angle);
  return result;
}

void CTurnSRect::PrepareExecutionRequest() {
  const ElementParams& p = params_;
  if (ConnectionPointCount() == 0) {
    if (p.binding != 0)
      request_.menu = 883;
    else
      request_.menu = MeasureMode == 1 ? 882 : 879;
  } else {
    request_.menu = p.binding == 0 ? 877 : 881;
  }
}

void CTurnSRect::PrepareRequest() {
  // While the router has the element under its marker, request_ is left as it stands, so no menu
  // of this element replaces the router's.
  if (type_ == kRunMarker) return;
  request_ = RequestInfo{};
  request_.title = name_;
  const ElementParams& p = params_;
  const bool square = std::fabs(p.end[0].A - p.end[0].B) <= 0.1;
  // A second execution matters only when the sides differ; for a square section the ordinary menus
  // below are used.
  if (OtherExecution && !square) {
    PrepareExecutionRequest();
    return;
  }
  if (ConnectionPointCount() == 0) {
    if (p.binding != 0)
      request_.menu = 849;
    else
      request_.menu = MeasureMode == 1 ? 848 : 863;
  } else if (p.binding == 0) {
    request_.menu =
        (MeasureMode != 1 && std::fabs(p.end[0].A - p.end[0].B) < 0.1) ? 851
                                                                       : 852;
  } else {
    request_.menu = 854;
  }
}

// ---------------------------------------------------------------------------
// Placement and measuring
// ---------------------------------------------------------------------------
bool CTurnSRect::MeasuringInPlan() {
  // The one state in which the cursor handler forces placement mode 1 and AcceptPoint takes a
  // click even before the cursor has moved.
  return MeasureMode == 1 && params_.binding == 0 &&
         EffectiveRotation(params_) == 0;
}

int CTurnSRect::OnCursorCallback(int command, double x, double y,
                                 RequestInfo* info, CursorPreview* preview,
                                 int dynamic) {
  NoCursorYet = 0;
  if (!MeasuringInPlan())
    return CElement::OnCursorCallback(command, x, y, info, preview, dynamic);
  // The mode is changed for this single base call and put back, so the user's own placement mode
  // survives the measuring.
  const uint8_t keep = params_.placeMode;
  params_.placeMode = 1;
  const int r =
      CElement::OnPlacementCallback(command, x, y, info, preview, dynamic);
  params_.placeMode = keep;
  return r;
}

int CTurnSRect::OnCursorMove(double x, double y, double angle,
                             RequestInfo* info, CursorPreview* preview) {
  // Remembered before snapping, because a snap may bind the other end; the comparison further down
  // then refreshes the request although no rebuild was pending.
  const int16_t bind = params_.bindPoint;
  if (ConnectionPointCount() != 0 && pointsGiven_ == 0 && PickState < 3 &&
      !params_.inDuct && SnapToEnd(x, y, true))
    SnapshotIfChanged();
  // Read before the base call, so a rebuild pending on entry still refreshes the request if that
  // call clears the flag.
  const bool changed = rebuild_ != 0;
  const int r = CCursor::OnCursorMove(x, y, angle, info, preview);
  if ((changed || bind != params_.bindPoint) && type_ != kRunMarker) {
    // In state 4 the menu belongs to the measuring step, which sets it itself after calling this
    // method.
    if (PickState != 4) info->menu = request_.menu;
    info->cursor = request_.cursor;
    if (request_.prompt) info->prompt = request_.prompt;
    rebuild_ = 0;
    HostUpdateRequest(info, preview);
  }
  return r;
}

int CTurnSRect::AcceptPoint(RequestInfo* info, CursorPreview* preview) {
  // A click that arrives before any cursor move goes to the base class and returns 0; it does not
  // count as the base point.
  if (NoCursorYet && !MeasuringInPlan()) {
    CElement::AcceptPoint(info, preview);
    NoCursorYet = 0;
    return 0;
  }
  if (PickState < 3) {
    PickState = 3;
    pointsGiven_ = 1;
    // The text is held in the member Prompt because info and request_ keep bare pointers into it.
    // Assigning Prompt again invalidates both, so they must be set anew each time.
    Prompt = DicString(710);
    info->prompt = Prompt.c_str();
    request_.prompt = Prompt.c_str();
    info->menu = request_.menu;
    OnCursorMove(x_, y_, params_.angle, info, preview);
    return 1;
  }
  // State 4 means TakeDirection has already set L, R and side, so this click commits them.
  // PickState returns to 0 first, ready for the next element.
  if (PickState == 4) {
    if (HasConnections == 0) HasConnections = 1;
    PickState = 0;
    if (type_ == kRunMarker) DeleteSnapMark();
    CommitPlacement(preview);
    return 1;
  }
  pointsGiven_ = 1;
  return 1;
}

void CTurnSRect::TakeDirection(double* cx, double* cy, RequestInfo* info,
                               CursorPreview* preview) {
  ElementParams& p = params_;
  // For a first element with no base point fixed, the cursor still chooses the axis direction,
  // which the base class handles. Measuring starts from state 3 or once something has been placed.
  if (HasConnections == 0 && PickState < 3) {
    PickState = 2;
    CElement::TakeDirection(cx, cy, info, preview);
    return;
  }
  PickState = 4;
  const bool turned = p.rotation == 1;
  const double wantS = turned ? p.end[0].B : p.end[0].A;
  const double wantH = turned ? p.end[0].A : p.end[0].B;
  // Collects again when the list is empty, partial or belongs to another section; otherwise each
  // cursor move reuses it without walking the table.
  if (MatchingRows.empty() || !RowsCollected ||
      std::fabs(MatchingRows[0].s - wantS) > 0.1 ||
      std::fabs(MatchingRows[0].h - wantH) > 0.1)
    FindCatalogueRecord(-100);
  if (MatchingRows.empty()) return;

  // The cursor's foot on the axis gives the length, its distance the offset.
  const double bx = x_, by = y_, a = p.angle;
  double ax = 0, ay = 0, fx = bx, fy = by;
  // A second point 10 units along the angle defines the axis line. From base (0, 0) at angle 0, a
  // cursor at (620, 230) has its foot at (620, 0), giving length 620 and offset 230.
  MovePointPolar(bx, by, a, 10, &ax, &ay);
  HostPerpendicularFoot(*cx, *cy, bx, by, ax, ay, &fx, &fy);
  double S = HostDistance(*cx, *cy, fx, fy);
  const double Lc = HostDistance(bx, by, fx, fy);
  bool held = false;
  for (const CSHturnS& row : MatchingRows)
    if (row.dR - 0.1 < S && S < row.dR2 + 0.1) held = true;
  // An offset between the ranges jumps to the nearest limit, so that the search for a length below
  // has a row to find.
  if (!held) {
    CSHturnS unused;
    NearestOffsetRow(MatchingRows, &unused, &S, true);
  }
  // Several rows can hold the same offset with different lengths, and the closest length wins. For
  // a measured 620, lengths 500 and 800 differ by 120 and 180, so 500 is taken. If no row
  // qualifies, the measured length is kept.
  double best = -1, L = Lc;
  const CSHturnS* winner = nullptr;
  for (const CSHturnS& row : MatchingRows) {
    if (!(row.dR - 0.1 < S && S < row.dR2 + 0.1)) continue;
    const double d = std::fabs(row.dL - Lc);
    if (best < 0 || d < best + 0.1) {
      best = d;
      winner = &row;
    }
  }
  // The winner points into MatchingRows, so its data must be copied out before OnCursorMove or
  // anything else can refill the list.
  if (winner) {
    L = winner->dL;
    SetCatalogueData(&p, winner->Mk, winner->t, winner->m, winner->p);
  }
  p.L = L;
  p.R = S;

  // Side: the cursor left or right of the axis.
  double normal = a + 90;
  while (normal >= 360) normal -= 360;
  while (normal < 0) normal += 360;
  const double toAxis = HostLineAngle(*cx, *cy, fx, fy);
  // The remainder wraps the difference into -180 to 180, so 359 against 1 counts as 2 degrees and
  // not 358. The foot-to-cursor line is perpendicular to the axis, so the result is near 0 or near
  // 180, and 5 degrees separates them.
  const bool away = std::fabs(std::remainder(toAxis - normal, 360.0)) >= 5;
  if (away)
    p.side = p.bindPoint == 2 ? 0 : 1;
  else
    p.side = p.bindPoint == 2 ? 1 : 0;

  // Forces OnCursorMove to refresh the request with the new sizes. The prompt and menu are written
  // only afterwards, because that refresh would overwrite them.
  rebuild_ = 1;
  OnCursorMove(bx, by, a, info, preview);
  std::string text = DicString(3005);
  // The prompt shows whole numbers with the decimals cut off; L and R keep their full values.
  text += std::to_string(static_cast<int>(S));
  text += " " + DicString(601) + ", ";
  text += DicString(3006);
  text += " " + std::to_string(static_cast<int>(L));
  text += DicString(601);
  Prompt = text;
  info->prompt = Prompt.c_str();
  request_.prompt = Prompt.c_str();
  info->menu = type_ == kRunMarker ? 874 : 847;

  // The corner points use the catalogue's L and S rather than the raw cursor position. For base
  // (0, 0), angle 0, L 600 and S 230 with the cursor above the axis, they are (600, 0), (600, 230)
  // and (0, 230).
  MovePointPolar(bx, by, a, L, &AxisEnd[0], &AxisEnd[1]);
  MovePointPolar(AxisEnd[0], AxisEnd[1], HostLineAngle(fx, fy, *cx, *cy), S,
                 &FarEnd[0], &FarEnd[1]);
  MovePointPolar(bx, by,
                 HostLineAngle(AxisEnd[0], AxisEnd[1], FarEnd[0], FarEnd[1]), S,
                 &OffsetStart[0], &OffsetStart[1]);
  if (type_ == kRectSOffset) HostUpdateRequest(info, preview);
}

// ---------------------------------------------------------------------------
// The duct-run router's template
// ---------------------------------------------------------------------------
bool CTurnSRect::FitToEnd(ParamTest end) {
  ElementParams& p = params_;
  MeasureMode = 1;
  NoCursorYet = 0;
  p.z = end.z;
  p.end[0].A = end.A;
  p.end[0].B = end.B;
  p.angle = end.angle;
  // Picks the variant and rotation so that the longer side is the catalogue's s; equal sides take
  // the first branch.
  if (end.A <= end.B) {
    p.variant = kSOffsetBA;
    p.rotation = 1;
  } else {
    p.variant = kSOffsetAB;
    p.rotation = 0;
  }
  return MatchCatalogueToEnd(end, 1, end.A, end.B);
}

void CTurnSRect::TrackPhantom(double angle, double x, double y, double* cx,
                              double* cy, RequestInfo* info,
                              CursorPreview* preview) {
  rebuild_ = 1;
  // The marker is set only around the measuring call, which then uses the router's menu and skips
  // the host updates. It must be reset on the way out, or the element would go on being treated as
  // temporary.
  type_ = kRunMarker;
  x_ = x;
  y_ = y;
  pointsGiven_ = 1;
  params_.angle = angle;
  // State 3 skips the branch that would only take a direction, so the first cursor position is
  // measured at once.
  PickState = 3;
  TakeDirection(cx, cy, info, preview);
  type_ = kRectSOffset;
}

void CTurnSRect::TakeFarEnd(CParamElem* entry, RequestInfo*,
                            CursorPreview* preview) {
  PickState = 4;
  type_ = kRunMarker;
  // Completes under the marker first; the entry is filled from params_ afterwards, so it records
  // the values the completion left behind.
  CompleteAt(x_, y_, params_.angle, preview);
  type_ = kRectSOffset;
  const ElementParams& p = params_;
  // PlaceAt reads the catalogue fields back only for kind 20.
  entry->kind = 20;
  entry->x = x_;
  entry->y = y_;
  entry->angle = p.angle;
  entry->A = p.end[0].A;
  entry->B = p.end[0].B;
  entry->offset = p.R;
  entry->length = p.L;
  entry->side = p.side;
  entry->rotation = p.rotation;
  entry->material = p.mat;
  entry->mark = p.mark;
  entry->catThickness = p.catThickness;
  entry->catMass = p.catMass;
  entry->p = p.p;
  entry->massFromCat = p.massFromCat;
}

void CTurnSRect::PlaceStored() {
  params_.bindPoint = 1;
  Commit(x_, y_, params_.angle);
}

void CTurnSRect::PlaceAt(CParamElem entry) {
  ElementParams& p = params_;
  // The stored point is where end 1 lies, so the element must be bound there; binding at end 2
  // would shift it by its length and offset.
  p.bindPoint = 1;
  p.binding = 0;
  p.end[0].A = p.end[1].A = entry.A;
  p.end[0].B = p.end[1].B = entry.B;
  x_ = p.x = entry.x;
  y_ = p.y = entry.y;
  p.angle = entry.angle;
  p.R = entry.offset;
  p.L = entry.length;
  p.side = entry.side;
  p.rotation = entry.rotation;
  if (entry.kind == 20) {
    p.mark = entry.mark;
    p.catThickness = entry.catThickness;
    p.catMass = entry.catMass;
    p.p = entry.p;
    p.massFromCat = entry.massFromCat;
  }
  Commit(x_, y_, p.angle);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
void CTurnSRect::Seg(int i, int j) {
  DrawSegment(OutlineX[i], OutlineY[i], OutlineX[j], OutlineY[j], -1);
}

void CTurnSRect::MovePt(int to, int from, double angle, double d) {
  // The result goes through locals, so a point can be moved onto itself, as DrawInclinedOutline
  // does with MovePt(i, i, ...).
  double x = 0, y = 0;
  MovePointPolar(OutlineX[from], OutlineY[from], angle, d, &x, &y);
  OutlineX[to] = x;
  OutlineY[to] = y;
}

int CTurnSRect::Draw(int view) {
  ElementParams& p = params_;
  const int16_t state = EffectiveRotation(p);
  // A riser folds side 1 into side 0 before the ends are computed, and the change stays in the
  // parameters.
  if (p.side == 1 && p.binding == 1) p.side = 0;
  SetLocalEnds(state);
  switch (p.binding) {
    case 0:
      p.end[1].angle = GetAngle13();
      p.end[0].angle = p.end[1].angle + 180;
      break;
    case 1:
      TransformEndsXZ(90);
      p.end[1].angle = GetAngle12();
      p.end[0].angle = p.end[1].angle;
      break;
    case 2:
      TransformEndsXZ(45);
      break;
    case 3:
      TransformEndsXZ(-45);
      break;
    default:
      break;
  }
  // A negative view wants only the end points and angles, which are complete here.
  if (view < 0) return 2;
  auto pass = [this, state](bool full) {
    const ElementParams& q = params_;
    const EndParams &e1 = q.end[0], &e2 = q.end[1];
    switch (q.binding) {
      case 0:
        if (state == 0)
          BuildPlanOutline(true, e1.x, e1.y, e2.x, e2.y, q.L, full);
        else
          DrawBand(e1.A, full);
        break;
      case 1:
        DrawRiserView(state, full);
        break;
      case 2:
      case 3:
        if (state == 0)
          DrawInclinedOutline();
        else
          DrawInclinedBand();
        break;
      default:
        break;
    }
  };
  const uint16_t keepStyle = lineStyle_;
  // With insulation the first pass draws the enlarged section in full, and the second draws the
  // bare section in line style 4 without its end faces. The ends are not recomputed in between, so
  // both share one axis.
  const bool insulated = AddInsulationToSizes(+1);
  pass(true);
  if (insulated) {
    AddInsulationToSizes(-1);
    lineStyle_ = 4;
    pass(false);
  }
  lineStyle_ = keepStyle;
  return 2;
}

// A band of the width along the axis end 1 - end 2: both sides, the end
// faces only when asked.
void CTurnSRect::DrawBand(double width, bool ends) {
  const EndParams &e1 = params_.end[0], &e2 = params_.end[1];
  const double a = HostLineAngle(e1.x, e1.y, e2.x, e2.y);
  double x[4], y[4];
  MovePointPolar(e1.x, e1.y, a + 90, width / 2, &x[0], &y[0]);
  MovePointPolar(e2.x, e2.y, a + 90, width / 2, &x[1], &y[1]);
  MovePointPolar(e2.x, e2.y, a - 90, width / 2, &x[2], &y[2]);
  MovePointPolar(e1.x, e1.y, a - 90, width / 2, &x[3], &y[3]);
  DrawSegment(x[0], y[0], x[1], y[1], -1);
  DrawSegment(x[3], y[3], x[2], y[2], -1);
  if (!ends) return;
  DrawSegment(x[1], y[1], x[2], y[2], -1);
  DrawSegment(x[3], y[3], x[0], y[0], -1);
}

void CTurnSRect::BuildPlanOutline(bool draw, double x1, double y1, double x2,
                                  double y2, double length, bool full) {
  double* X = OutlineX;
  double* Y = OutlineY;
  // Each end has a straight stub of a fifth of the length: 160 for a length of 800, which leaves
  // 480 for the inclined part.
  const double A = params_.end[0].A, c = 0.2 * length;
  X[1] = x1, Y[1] = y1;
  X[2] = x2, Y[2] = y2;
  X[3] = x2, Y[3] = y1;
  const double q = HostLineAngle(X[1], Y[1], X[3], Y[3]);
  MovePt(4, 1, q + 90, A / 2);
  MovePt(12, 1, q - 90, A / 2);
  MovePt(5, 4, q, c);
  MovePt(11, 12, q, c);
  MovePt(7, 2, q + 90, A / 2);
  MovePt(9, 2, q - 90, A / 2);
  MovePt(6, 7, q + 180, c);
  MovePt(10, 9, q + 180, c);
  // Repeated points close the outline: 7-8-9 is the face of end 2 and 12-13-14 the face of end 1,
  // so one loop over i and i + 1 draws everything.
  X[14] = X[4], Y[14] = Y[4];
  X[13] = X[1], Y[13] = Y[1];
  X[8] = X[2], Y[8] = Y[2];
  int a = 5, b = 11, e = 10, f = 6;
  // b and f are the outer corners of the two bends and a and e the inner ones. When end 2 lies
  // below end 1 the upper and lower points change places. Only b and f are moved below.
  if (Y[2] < Y[1]) a = 11, b = 5, e = 6, f = 10;
  HostPerpendicularFoot(X[b], Y[b], X[a], Y[a], X[f], Y[f], &X[15], &Y[15]);
  HostPerpendicularFoot(X[f], Y[f], X[e], Y[e], X[b], Y[b], &X[20], &Y[20]);
  MovePt(16, a, HostLineAngle(X[15], Y[15], X[b], Y[b]), A);
  MovePt(17, e, HostLineAngle(X[20], Y[20], X[f], Y[f]), A);
  // The stub ends slide along their sides so that the inclined part keeps
  // the stubs' width square to its slope.  Without an offset the lines are
  // parallel and the stubs stay as they are.
  double x = 0, yy = 0;
  if (HostIntersectLines(X[16], Y[16], HostLineAngle(X[b], Y[b], X[e], Y[e]),
                         X[b], Y[b], 0, &x, &yy))
    X[19] = x, Y[19] = yy;
  else
    X[19] = X[b], Y[19] = Y[b];
  if (HostIntersectLines(X[17], Y[17], HostLineAngle(X[a], Y[a], X[f], Y[f]),
                         X[f], Y[f], 0, &x, &yy))
    X[18] = x, Y[18] = yy;
  else
    X[18] = X[f], Y[18] = Y[f];
  if (params_.R > 0.05) {
    X[b] = X[19], Y[b] = Y[19];
    X[f] = X[18], Y[f] = Y[18];
  }
  // Without drawing, the call still fills the outline points, which DrawInclinedOutline needs.
  if (!draw) return;
  const uint16_t keep = lineStyle_;
  if (type_ == kRunMarker) lineStyle_ = 2;
  for (int i = 4; i <= 13; ++i) {
    if (!full && (i == 7 || i == 8 || i == 12 || i == 13)) continue;
    Seg(i, i + 1);
  }
  lineStyle_ = keep;
}

void CTurnSRect::DrawRiserView(int16_t state, bool full) {
  double* X = OutlineX;
  double* Y = OutlineY;
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  // The upper end is drawn as a whole rectangle and the lower one as a strip of length S beyond
  // its edge. Ends of equal height count end 1 as the upper.
  const bool firstUpper = e1.z >= e2.z;
  const EndParams& low = firstUpper ? e2 : e1;
  const EndParams& high = firstUpper ? e1 : e2;
  X[1] = low.x, Y[1] = low.y;
  X[2] = high.x, Y[2] = high.y;
  const double d = HostLineAngle(X[2], Y[2], X[1], Y[1]);
  double w1 = p.end[0].A, w2 = p.end[0].B;
  if (state != 0) std::swap(w1, w2);
  const double S = p.R;
  MovePt(17, 2, d + 90, w2 / 2);
  MovePt(18, 2, d - 90, w2 / 2);
  MovePt(7, 17, d + 180, w1 / 2);
  MovePt(6, 17, d, w1 / 2);
  X[10] = X[6], Y[10] = Y[6];
  MovePt(5, 6, d, S);
  MovePt(8, 18, d + 180, w1 / 2);
  MovePt(9, 18, d, w1 / 2);
  X[3] = X[9], Y[3] = Y[9];
  MovePt(4, 3, d, S);
  for (int i = 3; i <= 9; ++i) {
    // Leaves out the far edge of the strip when end faces are not wanted.
    if (!full && i == 4) continue;
    Seg(i, i + 1);
  }
  if (!full) {
    HostDrawCircle(X[1], Y[1], 0.001, 2);
    HostDrawCircle(X[2], Y[2], 0.001, 2);
  }
}

void CTurnSRect::OrderEndsByElevation() {
  const EndParams &e1 = params_.end[0], &e2 = params_.end[1];
  const bool firstLow = e1.z < e2.z;
  const EndParams& low = firstLow ? e1 : e2;
  const EndParams& high = firstLow ? e2 : e1;
  OutlineX[21] = low.x, OutlineY[21] = low.y;
  OutlineX[22] = high.x, OutlineY[22] = high.y;
}

void CTurnSRect::DrawInclinedBand() {
  OrderEndsByElevation();
  double* X = OutlineX;
  double* Y = OutlineY;
  const double A = params_.end[0].A;
  // The side B is seen at 45 degrees, so 300 is drawn as about 212.
  const double h = params_.end[0].B * std::sin(M_PI / 4);
  const double d = HostLineAngle(X[22], Y[22], X[21], Y[21]);
  MovePt(8, 22, d + 180, h / 2);
  MovePt(7, 22, d, h / 2);
  MovePt(6, 21, d, h / 2);
  MovePt(13, 8, d + 90, A / 2);
  MovePt(14, 8, d - 90, A / 2);
  MovePt(9, 7, d + 90, A / 2);
  MovePt(10, 7, d - 90, A / 2);
  MovePt(12, 6, d + 90, A / 2);
  MovePt(11, 6, d - 90, A / 2);
  X[15] = X[10], Y[15] = Y[10];
  for (int i = 9; i <= 14; ++i)
    if (i != 13) Seg(i, i + 1);
}

void CTurnSRect::DrawInclinedOutline() {
  double* X = OutlineX;
  double* Y = OutlineY;
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  const double h = p.end[0].B * std::sin(M_PI / 4);
  // The length is foreshortened as well, so the stubs become a fifth of the projected length: 800
  // projects to about 566, with stubs of 113.
  BuildPlanOutline(false, e1.x, e1.y, e2.x, e2.y, p.L * std::sin(M_PI / 4),
                   true);
  const double d = HostLineAngle(X[1], Y[1], X[3], Y[3]);
  if (e1.z <= e2.z) {
    // All outline points move back by h / 2 first; points 8, 14 and 13 are then derived from the
    // moved ones, so this order matters.
    for (int i = 4; i <= 12; ++i) MovePt(i, i, d + 180, h / 2);
    MovePt(8, 7, d, h);
    MovePt(14, 9, d, h);
    X[13] = X[4], Y[13] = Y[4];
    for (int i = 4; i <= 12; ++i)
      if (i != 8) Seg(i, i + 1);
    Seg(9, 14);
    Seg(7, 9);
    if (p.side == 1) {
      MovePt(20, 11, d, h);
      Seg(11, 20);
      MovePt(21, 10, d, h);
    } else {
      MovePt(20, 5, d, h);
      Seg(5, 20);
      MovePt(21, 6, d, h);
    }
  } else {
    // Points 3 and 13 are taken from 4 and 12 before the loop shifts those the other way; together
    // they span the full height h.
    MovePt(3, 4, d + 180, h / 2);
    MovePt(13, 12, d + 180, h / 2);
    for (int i = 4; i <= 13; ++i) {
      if (i != 13) MovePt(i, i, d, h / 2);
      Seg(i - 1, i);
    }
    Seg(12, 4);
    if (p.side == 1) {
      MovePt(20, 6, d + 180, h);
      Seg(6, 20);
      MovePt(21, 5, d + 180, h);
    } else {
      MovePt(20, 10, d + 180, h);
      Seg(10, 20);
      MovePt(21, 11, d + 180, h);
    }
  }
  Seg(20, 21);
}

// ---------------------------------------------------------------------------
// The dialog's sketch
// ---------------------------------------------------------------------------
void CTurnSRect::DrawOffsetDimension(double size) {
  ElementParams& p = params_;
  EndParams& e1 = p.end[0];
  EndParams& e2 = p.end[1];
  EndParams& e3 = p.end[2];
  const double S = p.R, A = e1.A;
  int direction = 1;
  e3.x = e2.x;
  // The anchor is the middle between the two upper edges. With A 500, S 200, end 1 at y 0 and end
  // 2 at y -200, the edges lie at 250 and 50, and the result is 150.
  e3.y = (S + A) / 2 + e2.y;
  if (e1.y < e2.y) {
    e3.x = e1.x;
    e3.y = (S + A) / 2 + e1.y;
    direction = -1;
  }
  e3.A = S;
  DrawSectionDimension(3, 0.5 * size, true, direction, "S", false);
  if (e2.y < e1.y)
    HostDrawLine(e1.x + 0.2 * p.L, A / 2 + e1.y, e2.x, A / 2 + e1.y, 2);
  else
    HostDrawLine(e2.x - 0.2 * p.L, A / 2 + e2.y, e1.x, A / 2 + e2.y, 2);
}

HostRef CTurnSRect::BuildPreview(ElementParams record) {
  // The known distance of 100 probes the host's geometry; an answer near zero ends the preview
  // before a group is opened.
  if (HostDistance(0, 100, 100, 100) < 0.1) return 0;
  ElementParams& p = params_;
  // The record replaces the element's own parameters and is then turned into sketch sizes, so
  // after this call params_ no longer describes a real element.
  p = record;
  EndParams& e1 = p.end[0];
  EndParams& e2 = p.end[1];
  if (std::fabs(e1.A - e1.B) > 0.1 && e1.B > 0.1 &&
      ((e1.A + 0.1 < e1.B && p.rotation == 0) ||
       (e1.B + 0.1 < e1.A && p.rotation == 1))) {
    OrderEnd1Sides(&p);
    OrderEnd2Sides(&p);
  }
  const bool plain = p.variant < 180;
  bool forced = false;
  // Inclined bindings are sketched as horizontal ones, with side and rotation derived from the
  // variant alone.
  if (p.binding != 0 && p.binding != 1) {
    p.binding = 0;
    p.side = 0;
    p.rotation = plain ? 0 : 1;
    forced = true;
  }
  const bool odd = p.rotation != 0;
  const char* first = odd ? "B" : "A";
  const char* second = odd ? "A" : "B";
  p.bindPoint = 1;
  if (e1.A < 0.1 || e1.B < 0.1) {
    e1.A = e2.A;
    e1.B = e2.B;
  }
  if (e1.A < 0.1) return 0;
  double base = 530;
  // The sketch uses fixed proportions instead of the real sizes, and only which side is longer is
  // taken from the record.
  if (std::fabs(e1.A - e1.B) >= 0.1) {
    const bool narrow = e1.A <= e1.B;
    e1.A = narrow ? 310 : 530;
    e1.B = narrow ? 530 : 310;
    if (forced) e1.A = plain ? 530 : 310;
  } else {
    e1.A = e1.B = 530;
  }
  p.L = 800;
  p.R = p.variant <= 180 ? 230 : 180;
  const int16_t state = EffectiveRotation(p);
  // Scales the larger side to sketchScale_: at 25 the 530 side becomes 25, an offset of 230 about
  // 10.8 and the length 800 about 37.7.
  const double k = static_cast<float>(sketchScale_ / base);
  base *= k;
  e1.A *= k;
  e1.B *= k;
  p.R *= k;
  p.L *= k;
  e2.A = e1.A;
  e2.B = e1.B;
  const double W = 1.8 * base + p.L, H = 3.3 * base + p.R;
  const double D = CalcDiagonal(W, H);
  // Keeps a small offset at 6 percent of the sketch diagonal at least, so that it stays visible.
  if (p.R < 0.06 * D) p.R = 0.06 * D;
  float unit = 0, textHeight = 0;
  CalcSketchSizes(static_cast<float>(0.5 * D), &unit, &textHeight);

  HostRef group = HostOpenGroup(1);
  const double A = e1.A, B = e1.B;
  if (p.binding == 0) {
    if (state == 0) HostBeginLocalFrame(0, 0.8 * base, 0, 1.0);
    Draw(1);
    const double S = p.R;
    DrawSectionDimension(1, 0.5 * D, true, -1, first, false);
    const double lift = (p.side == 1 && state != 1) ? S : 0;
    DrawDimension(false, "L", e1.x, A / 2 + e1.y + lift, e2.x, A / 2 + e2.y,
                  unit, textHeight, false);
    if (state == 0) {
      const EndParams& at = p.side == 1 ? e1 : e2;
      HostDrawLine(at.x, A / 2 + at.y, at.x, A / 2 + at.y + S, 2);
      DrawOffsetDimension(D);
    } else {
      double y0 = e1.y;
      if ((plain && p.side == 1 && p.rotation == 1) ||
          (p.variant > 180 && p.side == 1 && p.rotation == 0))
        y0 += 1.1 * S;
      // The second view shows the element turned, so rotation and side are flipped before drawing
      // it again.
      p.rotation = p.rotation ? 0 : 1;
      p.side = p.side ? 0 : 1;
      OrderEnd1Sides(&p);
      // Draw recomputes the ends, so the y values of the first view are saved here and restored
      // for the end numbers, which are placed after the inner frame has closed.
      const double keep1 = e1.y, keep2 = e2.y;
      HostBeginLocalFrame(e1.x, 1.5 * base + y0, 0, 1.0);
      Draw(1);
      DrawOffsetDimension(D);
      DrawSectionDimension(1, 0.5 * D, true, -1, second, false);
      HostEndLocalFrame();
      e1.y = keep1;
      e2.y = keep2;
    }
    DrawEndNumber(1, 1, 0.5 * D);
    DrawEndNumber(2, 1, 0.5 * D);
    // The outer frame was opened only for state 0, so it is closed under the same condition.
    if (state == 0) HostEndLocalFrame();
  } else {
    HostBeginLocalFrame(0.4 * base, base, 0, 1.0);
    Draw(1);
    const double S = p.R;
    EndParams& e3 = p.end[2];
    e3.x = e2.x - B / 2;
    e3.y = e2.y;
    e3.A = A;
    DrawSectionDimension(3, 0.5 * D, true, -1, first, false);
    if (state == 0) {
      e3.y = A / 2 + S / 2 + e2.y;
      e3.A = S;
      DrawSectionDimension(3, 0.5 * D, true, -1, "S", false);
      e3.x = e2.x;
      e3.y = A / 2 + e2.y + S;
      e3.A = B;
      DrawSectionDimension(3, 0.5 * D, false, 1, second, false);
    } else {
      e3.x = e2.x;
      e3.y = A / 2 + e2.y;
      e3.A = B;
      DrawSectionDimension(3, 0.5 * D, false, 1, second, false);
      e3.x += S / 2 + B / 2;
      e3.A = S;
      DrawSectionDimension(3, 0.5 * D, false, 1, "S", false);
    }
    DrawEndNumber(1, 1, 0.5 * D);
    DrawEndNumber(2, 1, 0.5 * D);
    HostEndLocalFrame();
  }
  const double marks[8] = {-0.3 * W, 0, 0.7 * W, 0, 0, -base, 0, H - base};
  MarkSketchExtents(marks);
  HostCloseGroup();
  return group;
}

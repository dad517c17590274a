/*
 * Turns pairs of cursor picks into changes of a straight duct, which is trimmed or extended along
 * its axis or joined to a target point through an elbow or a tee. Run opens a cursor request, the
 * host calls back into OnCallBackC4, which fills picks_ and pickCount_, and with two picks in,
 * BuildRun tries the route cases in both pick orders. CreateRunElements works out the geometry
 * from the duct's record and the catalogue sizes, and deletes or places elements only after its
 * last check, so a refused case leaves the duct in place for the next one.
 */
#include "autodraw.h"

#include <cmath>
#include <memory>

#include "constduct.h"
#include "drawjournal.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "libexport.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"
#include "threecir.h"
#include "threerect.h"
#include "turncir.h"
#include "turnrect.h"

namespace {

// "Укажите точки" and "Укажите характерную точку или элемент".
constexpr char kTitle[] = "\xd3\xea\xe0\xe6\xe8\xf2\xe5 \xf2\xee\xf7\xea\xe8";
constexpr char kPrompt[] =
    "\xd3\xea\xe0\xe6\xe8\xf2\xe5 \xf5\xe0\xf0\xe0\xea\xf2\xe5\xf0\xed\xf3\xfe"
    " \xf2\xee\xf7\xea\xf3 \xe8\xeb\xe8 \xfd\xeb\xe5\xec\xe5\xed\xf2";
constexpr char kFirstEndPrompt[] = "9999999999999";
constexpr int kPointsMenu = 836;
constexpr int kCursor = 4001;
// Half the side of the square searched around a free pick, so 2000 across. It only gathers
// candidates; the outline tests in PickInGroup decide whether the point really lies on one.
constexpr double kSearchHalfSize = 1000.0;

// The gap between two axis directions, in [0, 90]: 0° and 180° are one
// axis.
double AxisGap(double a, double b) {
  // std::remainder takes off the nearest multiple of 180, so the wrap needs no special case: 179
  // and 1 give 178 - 180 = -2, a gap of 2.
  return std::fabs(std::remainder(a - b, 180.0));
}
// The gap between two directions, in [0, 180].
double DirectionGap(double a, double b) {
  return std::fabs(std::remainder(a - b, 360.0));
}

CPointXY At(const EndParams& e) { return CPointXY{e.x, e.y}; }

double Dist(CPointXY a, CPointXY b) { return HostDistance(a.x, a.y, b.x, b.y); }
double Dir(CPointXY a, CPointXY b) { return HostLineAngle(a.x, a.y, b.x, b.y); }
// The point comes in by value, so a caller may assign the result to the variable it passed, as in
// F = Polar(F, a, T).
CPointXY Polar(CPointXY p, double angle, double distance) {
  CPointXY out;
  HostMovePointPolar(p.x, p.y, angle, distance, &out.x, &out.y);
  return out;
}
// Relies on the connection list of the current command. Without a current command each end counts
// as joined, which affects both the choice of the kept end and the moving of a tee.
bool EndIsFree(CPointXY p) {
  ParamTest end;
  return CurrentCommand && CurrentCommand->SnapToConnection(&end, p.x, p.y);
}

// A 90° elbow of the section of `record` (a duct's record) from its
// catalogue: `elbow` takes the record with the catalogue's radius (0 when
// there is no row).  The result is the distance from the elbow's end 1 to
// its corner, 0 without a row.
double FillElbow(CTurn* maker, const ElementParams& record,
                 ElementParams* elbow) {
  // A second section size under 0.1 marks a round section; CreateRunElements uses the same test.
  const bool round = record.end[0].B < 0.1;
  *elbow = record;
  maker->ApplyDefaultInsulation();
  elbow->variant =
      (!round && record.rotation != 0) ? kElbow90Mirrored : kElbow90;
  // The record is a copy of the duct's, so R is zeroed before the lookup; otherwise a leftover
  // value could pass for a catalogue row in the test below.
  elbow->R = 0;
  elbow->binding = 0;
  elbow->mounting = 0;
  maker->FillFromCatalogue(elbow);
  if (elbow->R < 0.1) return 0;
  // The elbow's own geometry: end 1 to the corner.
  ElementParams probe = *elbow;
  probe.x = probe.y = probe.z = probe.angle = 0;
  probe.bindPoint = 1;
  maker->Params() = probe;
  maker->ComputeEnds(-1);
  const ElementParams& g = maker->Params();
  const double reach = Dist(At(g.end[0]), At(g.end[2]));
  // If the computed end and corner coincide, the reach is estimated as half the section plus the
  // radius: A = 200 and R = 150 give 100 + 150 = 250.
  return reach < 0.1 ? 0.5 * record.end[0].A + elbow->R : reach;
}

std::unique_ptr<CTurn> ElbowMaker(bool round) {
  if (round) return std::make_unique<CTurn90Cir>();
  return std::make_unique<CTurn90Rect>();
}

}  // namespace

// ---------------------------------------------------------------------------
// Picks
// ---------------------------------------------------------------------------
void AutoDrawPick::Clear() {
  type = 0;
  object = 0;
  throughEnd = 0;
  endDirection = 0;
  record.Clear();
  point = CPointXY{};
}

// Leaves the record, throughEnd and the point alone; the callers fill those themselves.
void AutoDrawPick::SetElement(int elementType, HostRef elementObject) {
  type = elementType;
  object = elementObject;
}

void SetPickPoint(AutoDrawPick* pick, double x, double y) {
  if (!pick) return;
  pick->point.x = x;
  pick->point.y = y;
}

// ---------------------------------------------------------------------------
// Exported callbacks
// ---------------------------------------------------------------------------
LIBEXPORT int ExportCallBackC4(
    int command, double* x, double* y, RequestInfo* info, void* preview,
    int dynamic) __asm__("\"CAutoDraw::CallBackC4\"");
// The label on the declaration above sets the exported symbol name; the inner quotes let the
// assembler accept the colons in it. Run hands this function to the host as the request's
// callback.
LIBEXPORT int ExportCallBackC4(int command, double* x, double* y,
                               RequestInfo* info, void* preview, int dynamic) {
  return CAutoDraw::CallBackC4(command, x, y, info, preview, dynamic);
}
LIBEXPORT int ExportCallBackC333(
    int command, double* x, double* y, RequestInfo* info, void* preview,
    int dynamic) __asm__("\"CAutoDraw::CallBackC333\"");
LIBEXPORT int ExportCallBackC333(int command, double* x, double* y,
                                 RequestInfo* info, void* preview,
                                 int dynamic) {
  return CAutoDraw::CallBackC333(command, x, y, info, preview, dynamic);
}

int CAutoDraw::CallBackC4(int command, double* x, double* y, RequestInfo* info,
                          void* preview, int dynamic) {
  // The user field carries the tool's this pointer, set in Run, so the tool must outlive the
  // request.
  if (!info || !info->user || !x || !y) return 0;
  auto* self = static_cast<CAutoDraw*>(info->user);
  return self->OnCallBackC4(command, *x, *y, info,
                            static_cast<CursorPreview*>(preview), dynamic);
}

int CAutoDraw::CallBackC333(int command, double* x, double* y,
                            RequestInfo* info, void* preview, int dynamic) {
  if (!info || !info->user || !x || !y) return 0;
  auto* self = static_cast<CAutoDraw*>(info->user);
  return self->OnCallBackC333(command, *x, *y, info,
                              static_cast<CursorPreview*>(preview), dynamic);
}

// ---------------------------------------------------------------------------
// Construction and the request loop
// ---------------------------------------------------------------------------
CAutoDraw::CAutoDraw() {
  // The command object's connections are active from its construction on
  // and nothing switches them off while the tool runs.
  prim_.style = 1;
}

CAutoDraw::~CAutoDraw() {
  // The preview group made in Run stays with the tool until here. It may be null if Run was not
  // called, and it is released only if the host still knows it.
  HostRef group = preview_.u.g.group;
  if (group && HostObjectExists(group)) HostReleaseGroup(group);
  DeleteSnapMark();
}

void CAutoDraw::Run() {
  request_ = RequestInfo{};
  request_.title = kTitle;
  request_.prompt = kPrompt;
  request_.menu = kPointsMenu;
  request_.cursor = kCursor;
  request_.callback = ExportCallBackC4;
  request_.user = this;
  preview_ = CursorPreview{};
  preview_.kind = 6;
  // The group is opened and closed at once, so it starts out empty; the preview passed to each
  // request refers to it.
  preview_.u.g.group = HostOpenGroup(1);
  HostCloseGroup();
  for (;;) {
    pickCount_ = 0;
    // Makes the first callback of this request clear the picks and refresh the connections,
    // because the previous BuildRun may have replaced ducts and changed which ends are free.
    flag2_ = 1;
    picks_[0].Clear();
    picks_[1].Clear();
    double x = 0, y = 0;
    HostCursorProcess(&request_, &x, &y, &preview_);
    DeleteSnapMark();
    // Highlights set by the callback come off before BuildRun, which may delete the object. The
    // first pick is handled ahead of the count test so that a request ended after one pick leaves
    // nothing highlighted.
    if (pickCount_ >= 1 && picks_[0].object) HostHighlight(picks_[0].object, 0);
    if (pickCount_ < 2) break;
    if (picks_[1].object) HostHighlight(picks_[1].object, 0);
    BuildRun();
  }
}

int CAutoDraw::OnCallBackC4(int command, double x, double y, RequestInfo*,
                            CursorPreview*, int dynamic) {
  // The refresh comes before any snapping in this request, whether the first call is a cursor move
  // or a click.
  if (flag2_) {
    picks_[0].Clear();
    picks_[1].Clear();
    flag2_ = 0;
    if (CurrentCommand) CurrentCommand->UpdateConnections();
  }
  // Cursor moves only update the snap mark and keep the request going; they never take a pick.
  if (dynamic) {
    if (CurrentCommand && CurrentCommand->SnapToConnection(&snapEnd_, x, y))
      ShowSnapMark(snapEnd_.x, snapEnd_.y);
    else
      DeleteSnapMark();
    return 1;
  }
  if (command != -1) return 1;
  // Keeps the index below within the two real slots of picks_.
  if (pickCount_ > 1) return 0;

  // The third slot is a work area. An element that is refused or cannot be read leaves its traces
  // here and not in the pick of the pair, which is overwritten only when something was taken.
  AutoDrawPick& scratch = picks_[2];
  scratch.Clear();
  bool taken = false;
  double px = x, py = y;
  // A free end near the cursor wins over an element under it. The pick point moves onto that end
  // even if PickElement then refuses its owner, in which case the pick becomes a plain point.
  if (CurrentCommand && CurrentCommand->SnapToConnection(&snapEnd_, x, y)) {
    taken = PickElement(snapEnd_.ownerType, snapEnd_.owner, &scratch);
    scratch.endDirection = static_cast<float>(snapEnd_.angle);
    px = snapEnd_.x;
    py = snapEnd_.y;
  } else {
    int type = 0;
    HostRef object = 0;
    ElementParams record;
    if (FindElementNear(x, y, 0, kSearchHalfSize, &type, &object, &record)) {
      scratch.SetElement(type, object);
      scratch.record = record;
      taken = true;
    }
  }
  AutoDrawPick& pick = picks_[pickCount_];
  if (taken) {
    SetPickPoint(&scratch, px, py);
    pick = scratch;
    HostHighlight(pick.object, 1);
  } else {
    // The slot was cleared by the first callback, so its object stays 0, and TryCases reads that
    // as a free target point.
    SetPickPoint(&pick, px, py);
  }
  if (pickCount_ == 0) {
    pickCount_ = 1;
    return 1;
  }
  pickCount_ = 2;
  SetCurrentPoint(pick.point.x, pick.point.y);
  return 0;
}

int CAutoDraw::OnCallBackC333(int command, double x, double y,
                              RequestInfo* info, CursorPreview*, int dynamic) {
  if (dynamic) {
    if (CurrentCommand && CurrentCommand->SnapToConnection(&snapEnd_, x, y))
      ShowSnapMark(snapEnd_.x, snapEnd_.y);
    else
      DeleteSnapMark();
    return 1;
  }
  if (command != -1) return 1;
  // The first click stores a connection end in firstEnd_ and changes the prompt; the second passes
  // its point to SnapToDuct and returns 0 to end the request. This handler itself writes nothing
  // to picks_.
  if (pickCount_ == 0) {
    if (CurrentCommand) CurrentCommand->SnapToConnection(&firstEnd_, x, y);
    if (info) info->prompt = kFirstEndPrompt;
    pickCount_ = 1;
    return 1;
  }
  SnapToDuct(x, y);
  pickCount_ = 2;
  return 0;
}

bool CAutoDraw::PickElement(int elementType, HostRef elementObject,
                            AutoDrawPick* pick) {
  if (!ElemTypeHas(elementType, kRouteStartType)) return false;
  if (!pick || !GlobalVent || !elementObject) return false;
  bool read = false;
  // The type and object are set only after a successful read, so an element taken here always
  // comes with its record.
  GlobalVent->ReadElementParams(elementType, elementObject, &pick->record, true,
                                false, &read);
  if (!read) return false;  // no ends to route from
  pick->SetElement(elementType, elementObject);
  pick->throughEnd = 1;
  return true;
}

// ---------------------------------------------------------------------------
// Finding an element under a free pick
// ---------------------------------------------------------------------------
bool CAutoDraw::FindElementNear(double x, double y, HostRef excluded,
                                double halfSize, int* outType,
                                HostRef* outObject, ElementParams* outRecord) {
  // The groups are tried in order: the object nearest the point first, then two frame selections
  // over the search square. The first hit wins and later groups are not examined, but all three
  // are released either way.
  HostRef groups[3];
  groups[0] = HostOpenGroup(1);
  HostCloseGroup();
  if (HostRef nearest = HostFindObjectAt(x, y, halfSize))
    HostAddToGroup(groups[0], nearest);
  groups[1] = HostOpenGroup(1);
  HostCloseGroup();
  HostSelectByFrame(groups[1], 1, x - halfSize, y - halfSize, x + halfSize,
                    y + halfSize);
  groups[2] = HostOpenGroup(1);
  HostCloseGroup();
  HostSelectByFrame(groups[2], 3, x - halfSize, y - halfSize, x + halfSize,
                    y + halfSize);
  bool found = false;
  for (HostRef g : groups)
    if (!found)
      found = PickInGroup(g, x, y, excluded, outType, outObject, outRecord);
  for (HostRef g : groups) HostReleaseGroup(g);
  return found;
}

bool CAutoDraw::PickInGroup(HostRef group, double x, double y, HostRef excluded,
                            int* outType, HostRef* outObject,
                            ElementParams* outRecord) {
  if (!group || HostGroupCount(group) <= 0 || !GlobalVent) return false;
  HostRef it = HostCreateIterator(HIK_MACROS, group);
  bool found = false;
  for (HostRef m = HostIteratorNext(it, 'F'); m && !found;
       m = HostIteratorNext(it, 'N')) {
    // The excluded object, objects that no longer exist and macros without a positive element type
    // are passed over, as are those whose record cannot be read.
    if (m == excluded || !HostObjectExists(m)) continue;
    const int type = GlobalVent->GetElementType(m);
    if (type <= 0) continue;
    bool read = false;
    // The tool's own params_ serves as the read buffer and is overwritten by each candidate, so a
    // hit is copied to the caller's record before the loop ends.
    GlobalVent->ReadElementParams(type, m, &params_, true, false, &read);
    if (!read) continue;
    const ElementParams& r = params_;
    bool inside = false;
    switch (static_cast<ElemType>(type)) {
      case kRectDuct:
      case kRoundDuct:
        inside = PointInBand(1, 2, r, x, y);
        break;
      case kRectElbow90:
      case kRoundElbow90:
      case kRectElbow45:
      case kRoundElbow45:
        // An elbow is hit on its curved outline, on either leg to the corner (point 3), or on the
        // straight band between its ends. The bands still give a hit where the bend test refuses.
        inside = PointInBend(r, x, y) || PointInBand(1, 3, r, x, y) ||
                 PointInBand(2, 3, r, x, y) || PointInBand(1, 2, r, x, y);
        break;
      case kRectTee:
      case kRoundTee:
        // A tee is tested as two bands: the run from end 1 to end 3, and the branch from end 2 to
        // the fourth point.
        inside = PointInBand(1, 3, r, x, y) || PointInBand(2, 4, r, x, y);
        break;
      // These types have no outline test, so a free pick on them goes on to the next candidate.
      // With no default label, a compiler that checks enum switches can point out a type added
      // later.
      case kRectTransition:
      case kRectRoundTransition:
      case kRoundTransition:
      case kCeilingDiffuser:
      case kRectDamper:
      case kRoundDamper:
      case kRadialFan:
      case kRectInsert:
      case kRoundInsert:
      case kRectTap:
      case kRoundTap:
      case kRectSOffset:
      case kGrille:
      case kPlenumChamber:
      case kAxialFan:
      case kRoofFan:
      case kRectDuctFan:
      case kRoundDuctFan:
      case kRectFireDamper:
      case kRoundFireDamper:
      case kRectSilencer:
      case kRoundSilencer:
      case kDuctRun:
        break;
    }
    if (!inside) continue;
    found = true;
    if (outType) *outType = type;
    if (outObject) *outObject = m;
    if (outRecord) *outRecord = r;
  }
  HostDeleteIterator(it);
  return found;
}

// Draws the outline into a temporary group and asks the host about the point. A null contour
// counts as outside. The group is released only after the test, since the contour belongs to it.
template <class Fn>
bool CAutoDraw::PointInContour(double x, double y, Fn draw) {
  HostRef group = HostOpenGroup(1);
  HostBeginContour(1);
  draw();
  HostRef contour = HostEndCompound();
  HostCloseGroup();
  const bool inside = contour && HostPointInContour(contour, x, y, 1.0) >= 1.1;
  HostReleaseGroup(group);
  return inside;
}

bool CAutoDraw::PointInBend(const ElementParams& r, double x, double y) {
  // An elbow whose ends differ in height by more than 1 has no flat bend outline in plan.
  if (std::fabs(r.end[0].z - r.end[1].z) > 1) return false;
  // The outline is drawn 10% wider than the section, so A = 200 gives a width of 220.
  return PointInContour(x, y, [&] {
    prim_.BendOutline(At(r.end[0]), At(r.end[1]), At(r.end[2]),
                      1.1 * r.end[0].A, r.R, true, 1);
  });
}

bool CAutoDraw::PointInBand(int endA, int endB, const ElementParams& r,
                            double x, double y) {
  // endA stops at 3 because it indexes the end array for the section; only endB may be 4, which
  // has coordinates but no section of its own.
  if (endA < 1 || endA > 3 || endB < 1 || endB > 4) return false;
  auto point = [&](int k) {
    return k == 4 ? CPointXY{r.x4, r.y4} : At(r.end[k - 1]);
  };
  const EndParams& a = r.end[endA - 1];
  const CPointXY pa = point(endA), pb = point(endB);
  return PointInContour(x, y, [&] {
    // Points that coincide in plan, as on a vertical duct, leave no direction for a band, so the
    // section itself is drawn: a B by A rectangle, or a circle when B is under 0.1.
    if (Dist(pa, pb) >= 0.1)
      prim_.RectAlong(pa, pb, a.A, 1);
    else if (a.B >= 0.1)
      prim_.Rect(pa, a.B, a.A, r.angle, 1);
    else
      prim_.Circle(pa, a.A);
  });
}

bool CAutoDraw::StepMovesAway(CPointXY a, CPointXY b, CPointXY c,
                              double offset) {
  CPointXY step;
  prim_.PolarPoint(b.x, b.y, prim_.Angle(a, b) - offset, 10.0, &step);
  // Equal distances count as moving away. With counter-clockwise angles, a = (0,0), b = (100,0), c
  // = (100,50) and offset 90 put the step at (100,-10), 60 from c against 50 from b, so the result
  // is true.
  return !(prim_.Distance(step, c) < prim_.Distance(b, c));
}

// ---------------------------------------------------------------------------
// Choosing the route
// ---------------------------------------------------------------------------
int CAutoDraw::BuildRun() {
  // Only the first pick can be the duct that changes, so a failed pass is repeated with the picks
  // exchanged. They stay exchanged afterwards.
  int result = TryCases();
  if (result > 0) return result;
  std::swap(picks_[0], picks_[1]);
  result = TryCases();
  return result > 0 ? result : -1;
}

int CAutoDraw::TryCases() {
  const AutoDrawPick& first = picks_[0];
  const AutoDrawPick& second = picks_[1];
  if (!IsStraightDuct(first.type) || !first.object) return -1;
  double a0 = first.record.angle;
  CDrawPrim::NormalizeAxisAngle(&a0);
  // Case A: both picks on the same duct.
  if (second.object == first.object)
    return CreateRunElements(first, second.point, kTrim, true, true) ? 1 : -1;
  // Case B: a free second point.
  if (!second.object)
    return CreateRunElements(first, second.point, kChooseRoute, true, true)
               ? 2
               : -1;
  // Case C: an end on the duct's axis, of the duct's section kind.
  const EndParams& s1 = second.record.end[0];
  const bool sameKind = first.type == kRectDuct ? s1.B > 0.1 : s1.B < 0.1;
  // The build call stands last in the condition, so it runs only when axis and section kind agree;
  // if it refuses, the loop over the ends below still gets its chance. An end direction of 180.5
  // on a duct at 0 passes with a gap of 0.5.
  if (second.throughEnd && AxisGap(second.endDirection, a0) <= 1.0 &&
      sameKind && CreateRunElements(first, second.point, kTrim, true, true))
    return 3;
  // Cases D-F: an end of the second element along the duct's axis.
  const int ends = IsTee(second.type) ? 3 : 2;
  // Only a tee has a real third end; an elbow's third point is its corner. The first end that
  // builds a run wins.
  for (int k = 0; k < ends; ++k) {
    const EndParams& e = second.record.end[k];
    if (e.dirCode != 0 || AxisGap(e.angle, a0) > 1.0) continue;
    if (CreateRunElements(first, At(e), kTrim, true, true)) return 4;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------
bool CAutoDraw::CreateRunElements(AutoDrawPick first, CPointXY P, int mode,
                                  bool, bool) {
  // 1. A level duct of some length.
  if (!first.object || !HostObjectExists(first.object)) return false;
  // A copy of the duct's record, used as the source for each new piece even after the duct itself
  // is deleted.
  const ElementParams R = first.record;
  if (std::fabs(R.end[0].z - R.end[1].z) > 1.0) return false;
  const CPointXY E1 = At(R.end[0]), E2 = At(R.end[1]);
  const double ductLength = Dist(E1, E2);
  if (ductLength < 1.0) return false;
  const bool round = R.end[0].B < 0.1;

  // 2. Feet on the duct's axis.
  CPointXY F, Q;
  if (!prim_.DropPerpendicular(E1, E2, P, &F)) return false;
  // Q shows which side of the target's foot the user clicked on; if it cannot be projected, the
  // raw pick point serves instead.
  if (!prim_.DropPerpendicular(E1, E2, first.point, &Q)) Q = first.point;
  const double d = Dist(P, F);

  // 3-5. Templates and their catalogue rows.
  std::unique_ptr<CElement> duct;
  if (round)
    duct = std::make_unique<CConstCir>();
  else
    duct = std::make_unique<CConstRect>();
  ElementParams elbow = R, tee = R;
  double T = 0, Lt = 0, Lb = 0;
  EndParams branchEnd = R.end[0];  // the tee's branch end
  std::unique_ptr<CTurn> elbowTemplate;
  std::unique_ptr<CThreeRect> teeTemplate;
  if (mode == kLRoute || mode == kChooseRoute) {
    elbowTemplate = ElbowMaker(round);
    T = FillElbow(elbowTemplate.get(), R, &elbow);
    if (mode == kLRoute && elbow.R < 0.1) return false;
    // When the elbow reaches farther than the point is from the axis, no corner fits and the duct
    // is only trimmed: T = 250 with d = 100. In kChooseRoute a missing elbow row does not decide
    // anything yet, because a tee may still serve.
    if (elbow.R < 0.1 || T > d) {
      if (mode == kLRoute || elbow.R >= 0.1) mode = kTrim;
    }
  }
  if (mode == kTRoute || mode == kChooseRoute) {
    if (round)
      teeTemplate = std::make_unique<CThreeCir>();
    else
      teeTemplate = std::make_unique<CThreeRect>();
    teeTemplate->ApplyDefaultInsulation();
    tee.variant = 0;
    tee.binding = 0;
    tee.rotation = 0;
    tee.mounting = 0;
    tee.end[1].A = R.end[0].A;
    tee.end[1].B = R.end[0].B;
    // Cleared so that the sizes tested below come from the tee's catalogue row and not from the
    // duct.
    tee.R = tee.L = tee.L3 = 0;
    if (FillParamsFromCatalogue(teeTemplate.get(), 1, &tee)) {
      // The tee's own geometry: run length and branch offset.
      ElementParams probe = tee;
      probe.x = probe.y = probe.z = probe.angle = 0;
      probe.bindPoint = 1;
      probe.side = 1;
      teeTemplate->Params() = probe;
      teeTemplate->ComputeEnds(-1);
      const ElementParams& g = teeTemplate->Params();
      Lt = Dist(At(g.end[0]), At(g.end[2]));
      Lb = Dist(CPointXY{g.x4, g.y4}, At(g.end[1]));
      // Taken from the computed tee, since its branch section may differ from the duct's; a bend
      // on the branch must match it.
      branchEnd = g.end[1];
    }
    if (mode == kTRoute && Lt < 0.1) return false;
    if (mode == kChooseRoute && Lt < 0.1 && tee.R < 0.1) return false;
  }

  // 6. Kept end S and other end O.
  CPointXY S, O;
  const bool free1 = EndIsFree(E1), free2 = EndIsFree(E2);
  if (Dist(F, E1) > ductLength || Dist(F, E2) > ductLength) {
    // The foot lies beyond the duct, so the duct is extended from its far end. With ends at 0 and
    // 1000 and a foot at 1200, the end at 0 is kept and a free choice becomes an L route.
    const bool e1Farther = Dist(F, E1) > Dist(F, E2);
    S = e1Farther ? E1 : E2;
    O = e1Farther ? E2 : E1;
    if (mode == kChooseRoute) mode = kLRoute;
  } else {
    // With exactly one free end, the joined end is kept so that its connection survives. Otherwise
    // the clicked side is kept: ends at 0 and 1000, foot at 600 and click at 200 keep the end at
    // 0.
    bool keep1;
    if (free1 && !free2)
      keep1 = false;
    else if (free2 && !free1)
      keep1 = true;
    else
      keep1 = DirectionGap(Dir(E1, F), Dir(Q, F)) <= 0.5;
    S = keep1 ? E1 : E2;
    O = keep1 ? E2 : E1;
  }
  if (mode == kChooseRoute) mode = kTRoute;
  // The mode is settled only now, so the presence of the fitting it needs is checked again.
  if (mode == kLRoute && elbow.R < 0.1) return false;
  if (mode == kTRoute && Lt < 0.1) return false;

  // 7. Direction of the kept part and the side of the route.
  double a = 0, L = 0, turn = 90;
  int16_t side = 1;
  auto takeDirection = [&] {
    if (Dist(F, S) > 0.1) {
      a = Dir(F, S);
      L = Dist(F, S);
    } else {
      a = Dir(O, S);
      L = 0;
    }
    // The branch leaves in direction a + 180 + turn. With S = (0,0), F = (600,0) and P =
    // (600,400), a is 180, side is 1 and turn is 90, which gives 450, the same as 90 and towards
    // P.
    side = StepMovesAway(S, F, P, 90) ? 1 : 0;
    turn = side == 1 ? 90 : -90;
  };
  takeDirection();

  CPointXY Z = F, W = F;
  double g = 0, D = 0;
  auto lRoute = [&]() -> bool {
    if (L < T + 0.1) return false;  // no straight part would stay
    // Z must take the corner before F moves back along the duct. With the corner at 1200, S at 0
    // and T = 250, F becomes 950, the branch starts 250 off the axis and L drops to 950.
    Z = F;
    F = Polar(F, a, T);
    W = Polar(Z, a + 180 + turn, T);
    g = Dir(Z, W);
    D = T;
    L = Dist(F, S);
    return true;
  };
  if (mode == kLRoute && !lRoute()) return false;
  // A tee moved along the duct leads its branch back to the point: the
  // branch runs out of the tee, an elbow turns it along the duct and it
  // ends at the point.
  const CPointXY foot = F;
  ElementParams bend;
  std::unique_ptr<CTurn> bendTemplate;
  double bendReach = 0;  // the bend's end 1 to its corner; 0: no bend
  auto moveTeeClear = [&](double H) -> bool {
    // Against the joined end, half the tee away from it.
    const bool fromE2 = Dist(F, E2) < Lt;
    const CPointXY J = fromE2 ? E2 : E1, K = fromE2 ? E1 : E2;
    CPointXY centre = Polar(J, Dir(J, K), H);
    if (Dist(centre, foot) > 0.1) {
      ElementParams section = R;
      // The bend sits on the tee's branch, so it is looked up with the branch section and not the
      // duct's.
      for (EndParams& e : section.end) {
        e.A = branchEnd.A;
        e.B = branchEnd.B;
      }
      bendTemplate = ElbowMaker(round);
      bendReach = FillElbow(bendTemplate.get(), section, &bend);
      const double D0 = Lb > 0.1 ? Lb : tee.R;
      // The branch must have room for the tee's own offset and the bend's reach before it arrives
      // level with the point.
      if (bendReach < 0.1 || d < D0 + bendReach - 0.1) return false;
      // The bend needs its reach along the duct: the tee goes farther,
      // on the side it was moved to or else on the other.
      auto fits = [&](CPointXY c) {
        // The centre must lie on the duct with half the tee clear of both ends, and the longer
        // side must also leave the 0.1 of straight part demanded when the tee is laid out below.
        const double c1 = Dist(c, E1), c2 = Dist(c, E2);
        return c1 <= ductLength && c2 <= ductLength && c1 >= H - 0.01 &&
               c2 >= H - 0.01 && std::max(c1, c2) >= H + 0.1;
      };
      // With ends at 0 and 3000, H = 200, a foot at 2900 and a reach of 250, the centre starts at
      // 2800, only 100 away, so it goes to 2650, which leaves 350 to the end.
      if (Dist(centre, foot) < bendReach) {
        const double toward = Dir(foot, centre);
        if (fits(Polar(foot, toward, bendReach)))
          centre = Polar(foot, toward, bendReach);
        else if (fits(Polar(foot, toward + 180, bendReach)))
          centre = Polar(foot, toward + 180, bendReach);
        else
          return false;
      }
    }
    // The moved centre may change which side is longer, so the kept end, direction, length and
    // side are all worked out again.
    F = centre;
    const bool keep1 = Dist(F, E1) >= Dist(F, E2);
    S = keep1 ? E1 : E2;
    O = keep1 ? E2 : E1;
    takeDirection();
    return true;
  };
  if (mode == kTRoute) {
    const double H = 0.5 * Lt;
    if ((Dist(F, E1) < H || Dist(F, E2) < H) && !free1 && !free2) {
      // A duct shorter than the tee cannot hold it at any position, so an L route is tried
      // instead.
      if (ductLength < Lt - 0.1) {
        if (elbow.R < 0.1) return false;
        mode = kLRoute;
        if (!lRoute()) return false;
      } else if (!moveTeeClear(H)) {
        // Nothing leads the branch from a tee clear of the end to the
        // point: nothing is built.
        ShowLibraryMessage(ids::kTeeNearJoinedEndText);
        return false;
      }
    }
    if (mode == kTRoute) {
      if (L < H + 0.1) return false;  // no straight part would stay
      // Z is first the tee's centre, from which W and g are derived, and only then its far run
      // end. With the centre at 600, H = 200 and S at 0, F becomes 400 and Z becomes 800.
      Z = F;
      F = Polar(F, a, H);
      D = Lb > 0.1 ? Lb : tee.R;
      W = Polar(Z, a + 180 + turn, D);
      g = Dir(Z, W);
      Z = Polar(Z, a + 180, H);
      L = Dist(F, S);
    }
  }

  // 10. The duct from F to the kept end replaces the picked one.
  ElementParams kept = R;
  kept.x = F.x;
  kept.y = F.y;
  kept.bindPoint = 1;
  kept.mounting = 0;
  if (Dist(F, S) > 0.1) {
    kept.angle = a;
    kept.L = Dist(F, S);
  } else {
    kept.L = 0;
  }
  // Whenever a fitting takes its place the old duct goes, even when what
  // would be kept of it is too short to be placed again.
  const bool fitting = mode == kLRoute || mode == kTRoute;
  // The first change to the drawing; each refusal above has already returned. A trim that would
  // keep 1 or less leaves the old duct as it is.
  if (kept.L > 1.0 || fitting) DeleteDrawingObject(first.object);
  if (kept.L > 1.0) duct->PlaceWithParams(kept);

  // 11. The fitting.
  if (fitting) {
    ElementParams& fit = mode == kLRoute ? elbow : tee;
    fit.side = side;
    fit.bindPoint = 1;
    // End 1 sits at F against the kept duct, so the fitting points away from the kept end: a = 270
    // gives 450, brought back to 90.
    fit.angle = a + 180;
    if (fit.angle >= 360) fit.angle -= 360;
    fit.x = F.x;
    fit.y = F.y;
    fit.z = R.z;
    // The fitting's own area and mass, not the duct's it was copied from.
    if (mode == kLRoute) {
      elbowTemplate->CalcAreaMass(&fit);
      elbowTemplate->PlaceWithParams(fit);
    } else {
      teeTemplate->CalcAreaMass(&fit);
      teeTemplate->PlaceWithParams(fit);
    }
    // 12. The branch duct up to the target point, of the section of the
    // tee's branch (the tee table may have no row with the duct's).
    ElementParams branch = R;
    if (mode == kTRoute) {
      // Read after the tee was placed, so the branch duct takes the section the tee really has.
      const EndParams b = teeTemplate->Params().end[1];
      branch.end[0].A = branch.end[1].A = b.A;
      branch.end[0].B = branch.end[1].B = b.B;
    }
    branch.bindPoint = 1;
    branch.mounting = 0;
    auto placeBranch = [&](CPointXY from, double angle, double length) {
      branch.x = from.x;
      branch.y = from.y;
      branch.angle = angle;
      branch.L = length;
      duct->PlaceWithParams(branch);
    };
    if (mode == kTRoute && bendReach > 0) {
      // Out of the moved tee, the bend, along the duct to the point.
      const CPointXY corner = Polar(W, g, d - D);
      // The corner lies level with the point, at distance d from the axis; what remains runs
      // parallel to the duct.
      const double along = Dist(corner, P), h = Dir(corner, P);
      const CPointXY in = Polar(W, g, d - D - bendReach);
      // With d = 1000, D = 150 and a reach of 250, the straight piece is 600 long and the bend
      // starts 750 from the axis. Pieces of 0.1 or less are left out.
      if (d - D - bendReach > 0.1) placeBranch(W, g, d - D - bendReach);
      bend.bindPoint = 1;
      bend.angle = std::fmod(g + 360.0, 360.0);
      // The sign of the turn from g to h picks the side: g = 90 and h = 180 give 1, h = 0 gives 0.
      bend.side = std::remainder(h - g, 360.0) > 0 ? 1 : 0;
      bend.x = in.x;
      bend.y = in.y;
      bend.z = R.z;
      bendTemplate->CalcAreaMass(&bend);
      bendTemplate->PlaceWithParams(bend);
      if (along - bendReach > 0.1)
        placeBranch(Polar(corner, h, bendReach), h, along - bendReach);
    } else if (D < d) {
      // Skipped when the fitting alone already reaches the point.
      placeBranch(W, g, d - D);
    }
  }

  // 13. The part of the old duct beyond the tee.
  if (mode == kTRoute && Dist(Z, O) > 1.0 &&
      DirectionGap(Dir(Z, O), a + 180) <= 1.0) {
    // The old duct is gone, so its far part is placed anew from the tee's other run end. The
    // direction test above drops it when that run end has passed O. With Z at 800 and O at 1000
    // the piece is 200 long.
    ElementParams rest = R;
    rest.bindPoint = 1;
    rest.mounting = 0;
    rest.x = Z.x;
    rest.y = Z.y;
    rest.angle = std::fmod(a + 180, 360.0);
    rest.L = Dist(Z, O);
    duct->PlaceWithParams(rest);
  }
  return true;
}

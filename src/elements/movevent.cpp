#include "movevent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "constduct.h"
#include "drawjournal.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "macroexp.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

constexpr double kJoinTolerance = 10.0;
constexpr double kJoinAngle = 10.0 / 3.0;

CPointXY EndPoint(const EndParams& e) { return CPointXY{e.x, e.y}; }

// The macro objects of the current layer, in the layer's order.
std::vector<HostRef> CurrentLayerMacros() {
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  if (!layer) return {};
  return MacrosOf(layer);
}

// The macro objects of the current layer whose extent meets `box`, in the
// layer's order, through the host's index of places: the other shown layers
// are hidden while the frame looks, and shown again.  False when the
// current layer is hidden itself, so that no frame sees its objects.
bool CurrentLayerMacrosMeeting(const DrawingBox& box,
                               std::vector<HostRef>& out) {
  HostRef current = HostGetCurrent(HOST_CURRENT_LAYER);
  HostLayerRecord rec{};
  if (!current || !HostGetObjParams(current, &rec, sizeof rec, -1) ||
      rec.state == 2)
    return false;
  std::vector<std::pair<HostRef, int16_t>> hidden;
  if (HostRef it = HostCreateIterator(HIK_LAYERS, 0)) {
    for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
         l = HostIteratorNext(it, 'N')) {
      HostLayerRecord other{};
      if (l == current || !HostGetObjParams(l, &other, sizeof other, -1) ||
          other.state == 2)
        continue;
      int16_t state = other.state;
      hidden.emplace_back(l, state);
      SetLayerState(l, 2);
    }
    HostDeleteIterator(it);
  }
  HostRef group = HostOpenGroup(0);
  HostCloseGroup();
  box.SelectMeeting(group);
  for (auto [l, state] : hidden) SetLayerState(l, state);
  out = MacrosOf(group);
  HostReleaseGroup(group);
  return true;
}

// Replaces the drawing of a placed macro object by what the element draws
// now, through the exchange buffer, whose content is given back after.
void RedrawInPlace(CElement* element, HostRef object) {
  const ElementParams& p = element->Params();
  HostRef kept = HostGroupFromBuffer();
  HostRef target = HostOpenGroup(0);
  HostCloseGroup();
  HostAddToGroup(target, object);
  HostGroupToBuffer(target, 0);
  HostRef drawing = HostOpenGroup(1);
  HostBeginLocalFrame(p.x, p.y, p.angle, 1.0);
  element->Draw(0);
  HostEndLocalFrame();
  HostCloseGroup();
  HostCopyGroupInto(0, drawing, 1);
  NoteDrawingChange(object);
  HostReleaseGroup(drawing);
  // Back to what the buffer held (an empty group empties it).
  HostRef restore = kept;
  if (!restore) {
    restore = HostOpenGroup(0);
    HostCloseGroup();
  }
  HostGroupToBuffer(restore, 1);
  HostReleaseGroup(restore);
  HostReleaseGroup(target);
}

}  // namespace

void DrawingBox::Add(double x, double y) {
  x0 = empty ? x : std::min(x0, x);
  x1 = empty ? x : std::max(x1, x);
  y0 = empty ? y : std::min(y0, y);
  y1 = empty ? y : std::max(y1, y);
  empty = false;
}

DrawingBox DrawingBox::Grown(double d) const {
  DrawingBox b = *this;
  if (!empty) {
    b.x0 -= d;
    b.y0 -= d;
    b.x1 += d;
    b.y1 += d;
  }
  return b;
}

void DrawingBox::SelectMeeting(HostRef group) const {
  if (!empty) HostSelectByFrame(group, 3, x0, y0, x1, y1);
}

double DirectionGap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  if (!std::isfinite(d)) return 180.0;
  return d > 180.0 ? 360.0 - d : d;
}

double LineGap(double a, double b) {
  double d = DirectionGap(a, b);
  return d > 90.0 ? 180.0 - d : d;
}

CMoveVent::CMoveVent() : id_(kAttrElementId) {
  LifetimeLog().push_back("+CMoveVent");
}
CMoveVent::~CMoveVent() { LifetimeLog().push_back("-CMoveVent"); }

void CMoveVent::ClearHandled() { handled_.clear(); }

void CMoveVent::AddHandled(const ParamTest& record) {
  handled_.push_back(record.owner);
}

void CMoveVent::Reset() {
  referenceAngle = -366.0;
  handledCount = 0;
  groupCount = 0;
  checked_ = false;
  putBack_ = false;
  carried_.clear();
  plans_.clear();
}

bool CMoveVent::WasJoined(CPointXY p1, CPointXY p2, CPointXY p3, double shift,
                          double angle) {
  double d = HostDistance(p1.x, p1.y, p3.x, p3.y);
  double dir = HostLineAngle(p1.x, p1.y, p3.x, p3.y);
  NormalizeAngle(&dir);
  // A direction and its opposite lie on one line; directions on either
  // side of 0 degrees are compared across it.
  bool ok =
      std::fabs(d - shift) < kJoinTolerance && LineGap(dir, angle) < kJoinAngle;
  double ax = HostLineAngle(p1.x, p1.y, p2.x, p2.y);
  double gx = p1.x, gy = p1.y;
  if (HostIntersectLines(p1.x, p1.y, ax, p3.x, p3.y, ax + 90.0, &gx, &gy) &&
      HostDistance(p3.x, p3.y, gx, gy) > kJoinTolerance)
    return false;
  return ok;
}

namespace {

// Moves the host's selection (the moved group) by (dx, dy), or the object
// alone when nothing is selected.
void ShiftGroup(HostRef object, double dx, double dy) {
  if (HostGroupCount(0) == 0) {
    MoveDrawingObject(object, dx, dy);
    return;
  }
  HostNameGroup(0, "++");
  HostRef group = HostNamedGroup("++");
  MoveDrawingObject(group, dx, dy);
  HostReleaseGroup(group);
}

// The macro objects of the host's selection, or the object alone when
// nothing is selected.
std::vector<HostRef> SelectedMacros(HostRef object) {
  if (HostGroupCount(0) == 0) return {object};
  HostNameGroup(0, "++");
  HostRef group = HostNamedGroup("++");
  std::vector<HostRef> out = MacrosOf(group);
  HostReleaseGroup(group);
  return out;
}

}  // namespace

bool CMoveVent::FollowMove(double angle, int32_t handled, bool moved) {
  HostRef object = HostEditedMacro();
  int type = GlobalVent->GetElementType(object);
  if (type < 1) return false;
  std::unique_ptr<CElement> probe(
      GlobalVent->CreateElement(static_cast<uint32_t>(type)));
  if (!probe) return false;
  probe.reset();
  ElementParams record;
  bool read = false;
  GlobalVent->ReadElementParams(type, object, &record, false, true, &read);
  if (!read) {
    // The host has moved its drawing; its data stays as it is.
    ReportUnreadableElement(type, object);
    return false;
  }
  double x0 = record.x, y0 = record.y;
  double x = 0, y = 0, placed = 0;
  if (!HostGetMacroPlacement(object, &x, &y, &placed)) return false;
  if (putBack_) {
    // The group was put back; one the host moved since stands where its
    // data says.
    if (x != x0 || y != y0) MoveDrawingObject(object, x0 - x, y0 - y);
    return false;
  }
  NormalizeAngle(&angle);
  double fx = x, fy = y;
  bool pulledBack = false;
  if (HostIntersectLines(x0, y0, angle, x, y, angle + 90.0, &fx, &fy) &&
      HostDistance(x, y, fx, fy) > 0.1) {
    pulledBack = true;
    // The whole group slides back onto the line at the first notification.
    if (handled == 1)
      ShiftGroup(object, fx - x, fy - y);
    else
      MoveDrawingObject(object, fx - x, fy - y);
    x = fx;
    y = fy;
  }
  double shift = HostDistance(x0, y0, x, y);
  if (shift < 0.1) {
    // Dragged across the line of its connection only: it is back where it
    // was, which the user is told once for the group.
    if (pulledBack && handled == 1)
      ShowLibraryMessage(ids::kMovedAcrossJoinText);
    return false;
  }
  double way = HostLineAngle(x0, y0, x, y);
  NormalizeAngle(&way);
  if (!checked_) {
    // Before anything is refitted: a drag that would turn a joined duct
    // round is put back whole, its data untouched.
    checked_ = true;
    if (!GroupFits(shift, way)) {
      putBack_ = true;
      ShiftGroup(object, x0 - x, y0 - y);
      ShowLibraryMessage(ids::kMovedPastDuctText);
      return false;
    }
  }
  GlobalVent->ReadElementParams(type, object, &record, true, true);
  GlobalVent->WriteElementParams(type, object, record, false);
  if (!moved) return true;
  if (IsStraightDuct(type)) {
    if (record.end[0].dirCode == 0) FollowMovedDuct(object, record, shift, way);
    return true;
  }
  FollowMovedElement(type, object, record, shift, way);
  return true;
}

std::vector<HostRef> CMoveVent::Neighbours(const DrawingBox& box) const {
  std::vector<HostRef> out;
  if (!scanWholeDrawing && CurrentLayerMacrosMeeting(box, out)) return out;
  return CurrentLayerMacros();
}

std::vector<CMoveVent::Refit> CMoveVent::PlanMovedDuct(HostRef object,
                                                       const ElementParams& R,
                                                       double s, double way,
                                                       int* counted) {
  CPointXY e1 = EndPoint(R.end[0]), e2 = EndPoint(R.end[1]);
  const double ux = std::cos(way * M_PI / 180), uy = std::sin(way * M_PI / 180);
  // The stationary end each end of the duct was joined to: it lies where
  // that end was, the shift behind it.  A duct taken out of the middle of a
  // run is refitted to both its neighbours, so that it neither leaves a gap
  // nor runs into the next element.
  struct Neighbour {
    ElementParams record;
    int16_t end = 0;
  } side[2];
  int first = -1;  // the first joined end the walk met
  // A joined end lies the shift (and the tolerance) away from an end of the
  // duct.
  DrawingBox reach;
  reach.Add(e1.x, e1.y);
  reach.Add(e2.x, e2.y);
  for (HostRef q : Neighbours(reach.Grown(s + kJoinTolerance + kEndReach))) {
    if (q == object || std::fabs(id_.ReadId(q) - neighbourStamp) > 0.1)
      continue;
    int type = GlobalVent->GetElementType(q);
    ++*counted;
    ElementParams N;
    bool read = false;
    GlobalVent->ReadElementParams(type, q, &N, true, true, &read);
    if (!read) continue;  // no ends to join to
    const int ends = IsTee(type) ? 3 : (type == kCeilingDiffuser ? 1 : 2);
    for (int j = 0; j < 2; ++j) {
      CPointXY at = j == 0 ? e1 : e2, other = j == 0 ? e2 : e1;
      for (int k = 1; k <= ends && !side[j].end; ++k) {
        // Only a horizontal end of the neighbour that faces the duct's end
        // is a joined end.
        const EndParams& e = N.end[k - 1];
        if (e.dirCode != 0 ||
            DirectionGap(e.angle, R.end[j].angle + 180.0) >= kJoinAngle ||
            !WasJoined(at, other, EndPoint(e), s, way) ||
            (at.x - e.x) * ux + (at.y - e.y) * uy <= 0)
          continue;
        side[j] = {N, static_cast<int16_t>(k)};
        if (first < 0) first = j;
      }
    }
    if (side[0].end && side[1].end) break;
  }
  std::vector<Refit> out;
  for (int j = 0; j < 2; ++j)
    if (side[j].end && (j == first || side[1 - j].end))
      out.push_back({object, R, j, side[j].record, side[j].end});
  return out;
}

std::vector<CMoveVent::Refit> CMoveVent::PlanMovedElement(
    int type, const ElementParams& R, double s, double way, int* counted) {
  const int sides = IsTee(type) ? 3 : (type == kCeilingDiffuser ? 1 : 2);
  const double ux = std::cos(way * M_PI / 180), uy = std::sin(way * M_PI / 180);
  Refit side[3];
  // A joined duct's end lies where a side was: the shift (and the
  // tolerance) behind it.
  DrawingBox reach;
  for (int j = 0; j < sides; ++j)
    if (R.end[j].dirCode == 0) reach.Add(R.end[j].x, R.end[j].y);
  for (HostRef q : Neighbours(reach.Grown(s + kJoinTolerance + kEndReach))) {
    if (std::fabs(id_.ReadId(q) - neighbourStamp) > 0.1) continue;
    int qtype = GlobalVent->GetElementType(q);
    if (!IsStraightDuct(qtype)) continue;
    ++*counted;
    ElementParams D;
    bool read = false;
    GlobalVent->databaseSwitching = 0;
    GlobalVent->ReadElementParams(qtype, q, &D, true, true, &read);
    GlobalVent->databaseSwitching = 1;
    if (!read) continue;  // left as it is, not refitted
    // One end of the duct, facing a side where it was: a later duct joined
    // to the same side takes it.
    bool taken = false;
    for (int j = 0; j < sides && !taken; ++j) {
      if (R.end[j].dirCode != 0) continue;
      CPointXY p = EndPoint(R.end[j]);
      for (int m = 0; m < 2 && !taken; ++m) {
        CPointXY d = EndPoint(D.end[m]), other = EndPoint(D.end[1 - m]);
        if (DirectionGap(D.end[m].angle, R.end[j].angle + 180.0) >=
                kJoinAngle ||
            !WasJoined(d, other, p, s, way) ||
            (p.x - d.x) * ux + (p.y - d.y) * uy <= 0)
          continue;
        side[j] = {q, D, m, R, static_cast<int16_t>(j + 1)};
        taken = true;
      }
    }
    if (side[0].duct && side[1].duct && side[2].duct) break;
  }
  std::vector<Refit> out;
  for (const Refit& r : side)
    if (r.duct) out.push_back(r);
  return out;
}

CMoveVent::Plan CMoveVent::TakePlan(int type, HostRef object,
                                    const ElementParams& R, double s,
                                    double way) {
  auto made = plans_.find(object);
  if (made != plans_.end()) {
    Plan plan = std::move(made->second);
    plans_.erase(made);
    return plan;
  }
  Plan plan;
  plan.refits = IsStraightDuct(type)
                    ? PlanMovedDuct(object, R, s, way, &plan.counted)
                    : PlanMovedElement(type, R, s, way, &plan.counted);
  return plan;
}

void CMoveVent::FollowMovedDuct(HostRef object, ElementParams R, double s,
                                double way) {
  const int type = R.end[0].B < 0.1 ? kRoundDuct : kRectDuct;
  Plan plan = TakePlan(type, object, R, s, way);
  if (plan.counted == 0) return;
  if (R.end[0].dirCode == 0 && !plan.refits.empty()) {
    ApplyRefits(plan.refits, s, way);
    return;
  }
  GlobalVent->WriteElementParams(type, object, R, false);
}

bool CMoveVent::FollowMovedElement(int type, HostRef object, ElementParams R,
                                   double s, double way) {
  Plan plan = TakePlan(type, object, R, s, way);
  if (plan.counted == 0) return false;
  // The host has already moved the element's drawing: its data is
  // rewritten in place, no second object is drawn.
  if (!plan.refits.empty())
    GlobalVent->WriteElementParams(type, object, R, false);
  ApplyRefits(plan.refits, s, way);
  return true;
}

namespace {

// Makes the duct record reach end k of `target` with its end `ductEnd` (0,
// 1): the duct keeps its other end and takes the length that brings this
// one there; the insertion point moves with this end when the duct is
// placed from it.
void ReachEnd(ElementParams* D, const ElementParams& target, int16_t k,
              int ductEnd) {
  const EndParams& to = target.end[k - 1];
  EndParams& moving = D->end[ductEnd];
  const EndParams& kept = D->end[1 - ductEnd];
  if (D->bindPoint == ductEnd + 1) {
    D->x = to.x;
    D->y = to.y;
  }
  D->L = HostDistance(to.x, to.y, kept.x, kept.y);
  moving.x = to.x;
  moving.y = to.y;
}

// A refitted duct runs from each end it reaches the way that end faces:
// it is not turned round (it may have come to nothing).
constexpr double kTurnedDuct = 0.1;
bool FacesItsEnds(const ElementParams& D, const ElementParams& target,
                  int16_t k, int ductEnd) {
  const EndParams& to = target.end[k - 1];
  const EndParams& kept = D.end[1 - ductEnd];
  double t = to.angle * M_PI / 180;
  return (kept.x - to.x) * std::cos(t) + (kept.y - to.y) * std::sin(t) >
         -kTurnedDuct;
}

}  // namespace

void CMoveVent::ApplyRefits(const std::vector<Refit>& refits, double s,
                            double way) {
  const double dx = s * std::cos(way * M_PI / 180),
               dy = s * std::sin(way * M_PI / 180);
  for (size_t i = 0; i < refits.size();) {
    const HostRef duct = refits[i].duct;
    ElementParams D = refits[i].record;
    auto carried = carried_.find(duct);
    if (carried == carried_.end()) {
      for (; i < refits.size() && refits[i].duct == duct; ++i)
        ReachEnd(&D, refits[i].target, refits[i].end, refits[i].ductEnd);
      if (HostObjectExists(duct)) RewriteDuct(duct, D);
      continue;
    }
    while (i < refits.size() && refits[i].duct == duct) ++i;
    // Joined to two moved elements: it goes along with them, once (its
    // other end then lies where the second one's end was).
    if (carried->second) continue;
    carried->second = true;
    D.x += dx;
    D.y += dy;
    for (EndParams& e : D.end) {
      e.x += dx;
      e.y += dy;
    }
    if (HostObjectExists(duct)) RewriteDuct(duct, D);
  }
}

bool CMoveVent::GroupFits(double s, double way) {
  carried_.clear();
  plans_.clear();
  struct Planned {
    HostRef owner;
    Refit refit;
  };
  std::vector<Planned> all;
  for (HostRef o : SelectedMacros(HostEditedMacro())) {
    int type = GlobalVent->GetElementType(o);
    if (type < 1 || std::fabs(id_.ReadId(o) - groupStamp) >= 0.1) continue;
    ElementParams R;
    bool read = false;
    GlobalVent->ReadElementParams(type, o, &R, true, true, &read);
    if (!read || (IsStraightDuct(type) && R.end[0].dirCode != 0)) continue;
    // The follow-up of each object applies the plan made here.
    const Plan& plan = plans_[o] = TakePlan(type, o, R, s, way);
    for (const Refit& r : plan.refits) all.push_back({o, r});
  }
  // A duct that two moved elements refit is carried along with them.
  std::unordered_map<HostRef, HostRef> refittedBy;
  for (const Planned& p : all) {
    auto [at, fresh] = refittedBy.emplace(p.refit.duct, p.owner);
    if (!fresh && at->second != p.owner) carried_.emplace(p.refit.duct, false);
  }
  for (size_t i = 0; i < all.size();) {
    const HostRef duct = all[i].refit.duct;
    size_t to = i;
    ElementParams D = all[i].refit.record;
    for (; to < all.size() && all[to].refit.duct == duct &&
           all[to].owner == all[i].owner;
         ++to)
      ReachEnd(&D, all[to].refit.target, all[to].refit.end,
               all[to].refit.ductEnd);
    bool carried = carried_.count(duct) != 0;
    for (; i < to; ++i)
      if (!carried && !FacesItsEnds(D, all[i].refit.target, all[i].refit.end,
                                    all[i].refit.ductEnd))
        return false;
  }
  return true;
}

void CMoveVent::RefitDuct(HostRef O, ElementParams D, int ductEnd,
                          ElementParams T, int16_t k) {
  if (k < 1 || k > 3 || ductEnd < 1 || ductEnd > 2 || !HostObjectExists(O))
    return;
  ReachEnd(&D, T, k, ductEnd - 1);
  RewriteDuct(O, D);
}

void CMoveVent::RewriteDuct(HostRef O, ElementParams D) {
  if (D.L <= kShortestDuct) {
    // Too short to keep: the duct is gone.
    DeleteDrawingObject(O);
    return;
  }
  std::unique_ptr<CConstRect> work(D.end[0].B < 0.1 ? new CConstCir()
                                                    : new CConstRect());
  ProjectConfig& project = GlobalVent->ProjConfig();
  char keep[sizeof project.database];
  std::memcpy(keep, project.database, sizeof keep);
  char path[255] = {};
  if (GlobalVent->FindDatabase(D.database, path))
    CopyText(project.database, path);
  // The duct keeps its object (identifier, number, insulation): it is
  // placed at the new insertion point and drawn with the new length.
  work->LoadFromObject(O);
  D.binding = 0;
  D.side = 0;
  PlaceDrawingMacro(O, D.x, D.y, D.angle, 0);
  work->StoreParamsInObject(D, O);
  RedrawInPlace(work.get(), O);
  std::memcpy(project.database, keep, sizeof keep);
}

#include "movevent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "constduct.h"
#include "drawjournal.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

constexpr double kJoinTolerance = 10.0;
constexpr double kJoinAngle = 10.0 / 3.0;

CPointXY EndPoint(const EndParams& e) { return CPointXY{e.x, e.y}; }

// The macro objects of the current layer, in the layer's order.
std::vector<HostRef> CurrentLayerMacros() {
  std::vector<HostRef> out;
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  if (!layer) return out;
  HostRef it = HostCreateIterator(HIK_MACROS, layer);
  if (!it) return out;
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N'))
    out.push_back(o);
  HostDeleteIterator(it);
  return out;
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
  if (HostRef it = HostCreateIterator(HIK_MACROS, group)) {
    for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
         o = HostIteratorNext(it, 'N'))
      out.push_back(o);
    HostDeleteIterator(it);
  }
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
  NormalizeAngle(&angle);
  double fx = x, fy = y;
  bool pulledBack = false;
  if (HostIntersectLines(x0, y0, angle, x, y, angle + 90.0, &fx, &fy) &&
      HostDistance(x, y, fx, fy) > 0.1) {
    pulledBack = true;
    double dx = fx - x, dy = fy - y;
    if (handled == 1 && HostGroupCount(0) != 0) {
      // The whole group slides back onto the line at the first notification.
      HostNameGroup(0, "++");
      HostRef group = HostNamedGroup("++");
      MoveDrawingObject(group, dx, dy);
      HostReleaseGroup(group);
    } else {
      MoveDrawingObject(object, dx, dy);
    }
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
  GlobalVent->ReadElementParams(type, object, &record, true, true);
  GlobalVent->WriteElementParams(type, object, record, false);
  if (!moved) return true;
  if (IsStraightDuct(type)) {
    if (record.end[0].dirCode == 0)
      FollowMovedDuct(object, record, shift, angle);
    return true;
  }
  FollowMovedElement(type, object, record, shift, angle);
  return true;
}

std::vector<HostRef> CMoveVent::Neighbours(const DrawingBox& box) const {
  std::vector<HostRef> out;
  if (!scanWholeDrawing && CurrentLayerMacrosMeeting(box, out)) return out;
  return CurrentLayerMacros();
}

void CMoveVent::FollowMovedDuct(HostRef object, ElementParams R, double s,
                                double a) {
  CPointXY e1 = EndPoint(R.end[0]), e2 = EndPoint(R.end[1]);
  const double ux = std::cos(a * M_PI / 180), uy = std::sin(a * M_PI / 180);
  int counted = 0;
  // The stationary end each end of the duct was joined to, for a shift
  // forward (0) and backward (1) along the axis: a duct taken out of the
  // middle of a run is refitted to both its neighbours, so that it neither
  // leaves a gap nor runs into the next element.  Both ends moved by the
  // same shift, which tells the neighbours of a short duct apart when both
  // its ends lie the shift away from one neighbour end.
  struct Neighbour {
    ElementParams record;
    int16_t end = 0;
  } side[2][2];
  int first = -1, firstWay = 0;  // the first joined end the walk met
  auto both = [&](int way) { return side[way][0].end && side[way][1].end; };
  // A joined end lies the shift (and the tolerance) away from an end of the
  // duct.
  DrawingBox reach;
  reach.Add(e1.x, e1.y);
  reach.Add(e2.x, e2.y);
  for (HostRef q : Neighbours(reach.Grown(s + kJoinTolerance + kEndReach))) {
    if (q == object || std::fabs(id_.ReadId(q) - neighbourStamp) > 0.1)
      continue;
    int type = GlobalVent->GetElementType(q);
    ++counted;
    ElementParams N;
    bool read = false;
    GlobalVent->ReadElementParams(type, q, &N, true, true, &read);
    if (!read) continue;  // no ends to join to
    const int ends = IsTee(type) ? 3 : (type == kCeilingDiffuser ? 1 : 2);
    for (int j = 0; j < 2; ++j) {
      CPointXY at = j == 0 ? e1 : e2, other = j == 0 ? e2 : e1;
      for (int k = 1; k <= ends; ++k) {
        // Only a horizontal end of the neighbour that faces the duct's end
        // is a joined end.
        const EndParams& e = N.end[k - 1];
        if (e.dirCode != 0 ||
            DirectionGap(e.angle, R.end[j].angle + 180.0) >= kJoinAngle ||
            !WasJoined(at, other, EndPoint(e), s, a))
          continue;
        int way = (at.x - e.x) * ux + (at.y - e.y) * uy >= 0 ? 0 : 1;
        if (side[way][j].end) continue;
        side[way][j] = {N, static_cast<int16_t>(k)};
        if (first < 0) {
          first = j;
          firstWay = way;
        }
      }
    }
    if (both(0) || both(1)) break;
  }
  if (counted == 0) return;
  if (R.end[0].dirCode == 0 && first >= 0) {
    for (int way = 0; way < 2; ++way)
      if (both(way)) {
        RefitDuctBetween(object, R, side[way][0].record, side[way][0].end,
                         side[way][1].record, side[way][1].end);
        return;
      }
    const Neighbour& n = side[firstWay][first];
    RefitDuct(object, R, n.record, n.end);
    return;
  }
  GlobalVent->WriteElementParams(R.end[0].B < 0.1 ? 6 : 1, object, R, false);
}

bool CMoveVent::FollowMovedElement(int type, HostRef object, ElementParams R,
                                   double s, double a) {
  int sides = IsTee(type) ? 3 : (type == kCeilingDiffuser ? 1 : 2);
  HostRef duct[3] = {0, 0, 0};
  ElementParams record[3];
  int counted = 0;
  // A joined duct's end lies the shift (and the tolerance) away from a side.
  DrawingBox reach;
  for (int j = 0; j < sides; ++j)
    if (R.end[j].dirCode == 0) reach.Add(R.end[j].x, R.end[j].y);
  for (HostRef q : Neighbours(reach.Grown(s + kJoinTolerance + kEndReach))) {
    if (std::fabs(id_.ReadId(q) - neighbourStamp) > 0.1) continue;
    int qtype = GlobalVent->GetElementType(q);
    if (!IsStraightDuct(qtype)) continue;
    ++counted;
    ElementParams D;
    bool read = false;
    GlobalVent->databaseSwitching = 0;
    GlobalVent->ReadElementParams(qtype, q, &D, true, true, &read);
    GlobalVent->databaseSwitching = 1;
    if (!read) continue;  // left as it is, not refitted
    CPointXY d1 = EndPoint(D.end[0]), d2 = EndPoint(D.end[1]);
    for (int j = 0; j < sides; ++j) {
      if (R.end[j].dirCode != 0) continue;
      CPointXY p = EndPoint(R.end[j]);
      if (WasJoined(d1, d2, p, s, a) || WasJoined(d2, d1, p, s, a)) {
        duct[j] = q;
        record[j] = D;
      }
    }
    if (duct[0] && duct[1] && duct[2]) break;
  }
  if (counted == 0) return false;
  bool rewritten = false;
  for (int j = 0; j < 3; ++j) {
    if (!duct[j]) continue;
    if (!rewritten) {
      // The host has already moved the element's drawing: its data is
      // rewritten in place, no second object is drawn.
      GlobalVent->WriteElementParams(type, object, R, false);
      rewritten = true;
    }
    RefitDuct(duct[j], record[j], R, static_cast<int16_t>(j + 1));
  }
  return true;
}

namespace {

// Makes the duct record reach end k of `target`: the duct keeps its end
// away from that end and takes the length that brings its other end there;
// the insertion point moves with that end when the duct is placed from it.
void ReachEnd(ElementParams* D, const ElementParams& target, int16_t k) {
  const EndParams& to = target.end[k - 1];
  double nx = to.x, ny = to.y;
  double t = to.angle;
  NormalizeAngle(&t);
  EndParams &e1 = D->end[0], &e2 = D->end[1];
  auto ahead = [&](const EndParams& e) {
    return DirectionGap(HostLineAngle(nx, ny, e.x, e.y), t) < 1.0;
  };
  double d1 = HostDistance(nx, ny, e1.x, e1.y);
  double d2 = HostDistance(nx, ny, e2.x, e2.y);
  bool far1;  // the duct keeps end 1 and reaches N with end 2
  if (ahead(e1) && ahead(e2))
    far1 = d2 < d1;
  else
    far1 = ahead(e1);
  EndParams& moving = far1 ? e2 : e1;
  if (D->bindPoint == (far1 ? 2 : 1)) {
    D->x = nx;
    D->y = ny;
  }
  D->L = far1 ? d1 : d2;
  moving.x = nx;
  moving.y = ny;
}

}  // namespace

void CMoveVent::RefitDuct(HostRef O, ElementParams D, ElementParams T,
                          int16_t k) {
  if (k < 1 || k > 3 || !HostObjectExists(O)) return;
  ReachEnd(&D, T, k);
  RewriteDuct(O, D);
}

void CMoveVent::RefitDuctBetween(HostRef O, ElementParams D, ElementParams T1,
                                 int16_t k1, ElementParams T2, int16_t k2) {
  if (k1 < 1 || k1 > 3 || k2 < 1 || k2 > 3 || !HostObjectExists(O)) return;
  ReachEnd(&D, T1, k1);
  ReachEnd(&D, T2, k2);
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

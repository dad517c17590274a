#include "macroexp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "arrvent.h"
#include "cattr.h"
#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "movevent.h"
#include "servisv.h"

namespace {

constexpr double kMoveTolerance = 10.0;
constexpr float kHorizontalEnds = 0.5f;
// A group of more elements than this has the ends of the whole drawing read.
constexpr int32_t kSmallGroup = 64;

// The same search as the registry's, over a plain list of ends filed in
// `grid`.
bool FindInList(const std::vector<ParamTest>& list, const EndGrid& grid,
                double x, double y, double tolerance, ParamTest* out) {
  const ParamTest* p = FindEndNear(list, {}, grid, x, y, tolerance);
  if (!p) return false;
  *out = *p;
  return true;
}

// Where the moved elements' ends were, and how far the follow-up can look
// from there: a moved element shifts along its line by no more than twice
// what the host moved it (the group is pulled back onto the line of its
// connection first), and a joined end lies that shift, and the tolerance of
// the joined-end test, away from the end it was joined to.
struct MovedReach {
  DrawingBox ends;
  double shift = 0;
  bool turned = false;  // an element turned: its ends are not just shifted
  void Add(HostRef object, const ElementParams& was) {
    int sides = IsTee(GlobalVent->GetElementType(object)) ? 3 : 2;
    int slots = std::min(3, std::max<int>(was.endCount, sides));
    for (int j = 0; j < slots; ++j) ends.Add(was.end[j].x, was.end[j].y);
    double x = 0, y = 0, angle = 0;
    if (!HostGetMacroPlacement(object, &x, &y, &angle) ||
        DirectionGap(angle, was.angle) > 1e-9) {
      turned = true;
      return;
    }
    shift = std::max(shift, HostDistance(was.x, was.y, x, y));
  }
  DrawingBox Box() const { return ends.Grown(4 * shift + kMoveTolerance + 1); }
};

// Whether end `p` of a stationary element is free, no other end of the
// elements that stay lying on it: those found around it are read.
bool FreeAmongStationary(const ParamTest& p, HostRef moved) {
  HostRef around = HostOpenGroup(0);
  HostCloseGroup();
  DrawingBox at;
  at.Add(p.x, p.y);
  at.Grown(1 + kEndReach).SelectMeeting(around);
  RemoveGroupMacros(around, moved);
  CArrVent ends(kHorizontalEnds);
  ends.ScanGroup(around, true, true);
  HostReleaseGroup(around);
  for (const ParamTest& q : ends.Ends())
    if (q.owner == p.owner && q.end == p.end) return true;
  return false;
}

// The first notification of a group: counts the group's elements, finds
// the connection the group had with the objects that stay, and stamps the
// moved objects and their stationary neighbours.  False when the follow-up
// does not apply (setting off, not a model, no iterator).
//
// The stationary ends are read around the moved elements only, through the
// host's index of places, as far as the follow-up of the group can reach
// (MovedReach): an end's freedom depends on the ends within 1 of it, and an
// end lies within kEndReach of what its element draws.  The neighbour stamp
// goes to the elements with a free end that have an end in that reach; one
// farther off could never pass the joined-end test.
bool StartGroup(CMoveVent& tracker, HostRef moved, bool* connected) {
  *connected = false;
  if (!GlobalVent->LibConfig().rebuildOnMove || !GlobalVent->IsModelDocument())
    return false;
  ShowCurrentSystemLayers();
  HostRef it = HostCreateIterator(HIK_MACROS, moved);
  if (!it) return false;
  bool tap = false;
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N')) {
    int type = GlobalVent->GetElementType(o);
    if (type <= 0) continue;
    ++tracker.groupCount;
    tap = tap || IsTap(type);
  }
  HostDeleteIterator(it);

  // Where the group's free ends were before the move.
  CArrVent movedEnds(kHorizontalEnds);
  MovedReach movedReach;
  CArrVent::ElementSeen keep = [&](HostRef o, const ElementParams& r) {
    movedReach.Add(o, r);
  };
  if (tap)
    movedEnds.ScanGroupForMove(moved, false, false, keep);
  else
    movedEnds.ScanGroup(moved, false, false, keep);
  std::vector<ParamTest> taps;
  for (ParamTest p : movedEnds.Ends())
    if (IsTap(p.ownerType) && p.end == 1) {
      p.angle += 90.0;
      taps.push_back(p);
    }

  // The free ends of everything else in the drawing: around a small group
  // (a large one reaches over much of the drawing anyway).
  const bool whole = tracker.scanWholeDrawing || movedReach.turned ||
                     tracker.groupCount > kSmallGroup;
  const DrawingBox reach = movedReach.Box();
  HostRef others = HostOpenGroup(0);
  HostCloseGroup();
  if (whole)
    HostSelectByFrame(others, 2, 0.0, 0.0, 0.0001, 0.0001);
  else
    reach.Grown(1 + kEndReach).SelectMeeting(others);
  RemoveGroupMacros(others, moved);
  CArrVent stationary(kHorizontalEnds);
  std::unordered_set<HostRef> inReach;
  stationary.ScanGroup(others, true, true,
                       [&](HostRef o, const ElementParams& r) {
                         for (const EndParams& e : r.end)
                           if (reach.Contains(e.x, e.y)) inReach.insert(o);
                       });
  HostReleaseGroup(others);
  // Moved taps count among the ends that stay; without them the
  // stationary list serves as it is.
  std::vector<ParamTest> withTaps;
  EndGrid withTapsGrid;
  if (!taps.empty()) {
    withTaps = stationary.Ends();
    withTaps.insert(withTaps.end(), taps.begin(), taps.end());
    withTapsGrid.Build(withTaps);
  }
  const std::vector<ParamTest>& still =
      taps.empty() ? stationary.Ends() : withTaps;
  auto findStill = [&](const ParamTest& p, ParamTest* found) {
    if (taps.empty())
      return stationary.FindConnectionPoint(p.x, p.y, kMoveTolerance, found);
    return FindInList(withTaps, withTapsGrid, p.x, p.y, kMoveTolerance, found);
  };

  CAttr& id = tracker.IdAccessor();
  tracker.groupStamp = DateTimeNumber();
  for (const ParamTest& p : movedEnds.Ends()) {
    id.WriteId(p.owner, tracker.groupStamp);
    ParamTest found;
    if (!*connected && findStill(p, &found)) {
      tracker.referenceAngle = found.angle;
      *connected = true;
    }
  }
  tracker.ClearHandled();
  if (HostGroupCount(moved) != 0 && !*connected) return true;
  // The neighbour stamp runs ahead of the clock: no later group stamp may
  // take its value, or a neighbour still carrying it would pass for a
  // moved element of that group.
  tracker.neighbourStamp = DateTimeNumber() + 5.0;
  ReserveDateTimeNumbers(tracker.neighbourStamp);
  const size_t stayingEnds = stationary.Ends().size();
  std::unordered_set<HostRef> stamped;
  for (size_t i = 0; i < still.size(); ++i) {
    const ParamTest& p = still[i];
    if (tracker.HandledCount() == 0) tracker.AddHandled(p);
    // A moved tap that came in through the tap list keeps the group stamp;
    // it is known by its place in the list, not by an identifier that an
    // element of an older drawing may share.
    if (i >= stayingEnds) continue;
    if (!whole) {
      if (!inReach.count(p.owner) || stamped.count(p.owner)) continue;
      // Only the ends within the reach were read with every end that can
      // lie on them.
      if (!reach.Contains(p.x, p.y) && !FreeAmongStationary(p, moved)) continue;
      stamped.insert(p.owner);
    }
    id.WriteId(p.owner, tracker.neighbourStamp);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Services
// ---------------------------------------------------------------------------
void RegenerateMacroObject(HostRef object) {
  if (!GlobalVent) return;
  int type = GlobalVent->GetElementType(object);
  if (type <= 0) return;
  GlobalVent->elevationSettled = 1;
  ElementParams record;
  bool read = false;
  GlobalVent->ReadElementParams(type, object, &record, true, true, &read);
  if (!read) return ReportUnreadableElement(type, object);
  GlobalVent->WriteElementParams(type, object, record, false);
}

void RegenerateEditedObject() {
  if (!GlobalVent) return;
  GlobalVent->elevationSettled = 1;
  RegenerateMacroObject(HostEditedMacro());
}

HostRef NameCurrentSelection(const char* name) {
  if (HostGroupCount(0) == 0) return 0;
  HostNameGroup(0, name);
  return HostNamedGroup(name);
}

void RemoveGroupMacros(HostRef target, HostRef source) {
  HostRef it = HostCreateIterator(HIK_MACROS, source);
  if (!it) return;
  std::vector<HostRef> macros;
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N'))
    macros.push_back(o);
  HostDeleteIterator(it);
  for (HostRef o : macros) HostRemoveFromGroup(target, o);
}

// ---------------------------------------------------------------------------
// MacroExp
// ---------------------------------------------------------------------------
int32_t MacroExp::QueryInterface(const LibInterfaceId* id, void** out) {
  if (!out) return kLibNoInterface;
  if (id && std::memcmp(id->bytes, kLibExternalObjectId.bytes,
                        sizeof id->bytes) == 0) {
    *out = this;
    AddRef();
    return 0;
  }
  *out = nullptr;
  return kLibNoInterface;
}

int32_t MacroExp::AddRef() { return ++refs_; }

int32_t MacroExp::Release() {
  int32_t n = --refs_;
  if (n == 0) delete this;
  return n;
}

int32_t MacroExp::OnGroupMoved() {
  if (!GlobalVent || !MoveVent) return 1;
  CMoveVent& tracker = *MoveVent;
  if (HostGroupCount(0) == 0) return 1;
  bool connected = false;
  bool movedEmpty = false;
  if (tracker.groupCount == 0) {
    // The moved group is named once, at its first notification: the named
    // group is the host's selection saved; the selection stays.
    HostRef moved = NameCurrentSelection("+");
    if (!moved) return 1;
    bool started = StartGroup(tracker, moved, &connected);
    movedEmpty = HostGroupCount(moved) == 0;
    HostReleaseGroup(moved);
    if (!started) return 1;
  }
  ++tracker.handledCount;
  if (movedEmpty && !connected) {
    tracker.Reset();
    HostRefreshDrawing();
    RegenerateEditedObject();
    return 1;
  }
  // A moved element keeps the elevation it had.
  GlobalVent->elevationSettled = 1;
  HostRef object = HostEditedMacro();
  if (tracker.HandledCount() == 0) {
    RegenerateMacroObject(object);
  } else {
    bool stamped = std::fabs(tracker.IdAccessor().ReadId(object) -
                             tracker.groupStamp) < 0.1;
    tracker.FollowMove(tracker.referenceAngle, tracker.handledCount, stamped);
  }
  // The last notification of the group (a group without elements ends at
  // once, so the next group starts afresh).
  if (tracker.handledCount >= tracker.groupCount) {
    tracker.Reset();
    HostRefreshDrawing();
  }
  return 1;
}

int32_t MacroExp::OnChange4() {
  RegenerateEditedObject();
  return 1;
}
int32_t MacroExp::OnChange5() {
  RegenerateEditedObject();
  return 1;
}
int32_t MacroExp::OnChange6() { return 1; }
int32_t MacroExp::OnChange7() {
  RegenerateEditedObject();
  return 1;
}
int32_t MacroExp::OnChange8() {
  RegenerateEditedObject();
  return 1;
}
int32_t MacroExp::OnChange9() {
  RegenerateEditedObject();
  return 1;
}

LIBEXPORT void LibObjInterfaceEntry(int32_t kind, int32_t value,
                                    ILibExternalObject** out) {
  (void)value;
  if (!out || kind != kLibObjectInterfaceKind) return;
  auto* object = new MacroExp();
  object->AddRef();
  *out = object;
}

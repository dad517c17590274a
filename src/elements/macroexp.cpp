#include "macroexp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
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

// The same search as the registry's, over a plain list of ends filed in
// `grid`.
bool FindInList(const std::vector<ParamTest>& list, const EndGrid& grid,
                double x, double y, double tolerance, ParamTest* out) {
  const ParamTest* p = FindEndNear(list, {}, grid, x, y, tolerance);
  if (!p) return false;
  *out = *p;
  return true;
}

// The macro objects of a group, in its order, but the moved ones.
std::vector<HostRef> StationaryMacros(
    HostRef group, const std::unordered_set<HostRef>& moved) {
  std::vector<HostRef> out = MacrosOf(group);
  std::erase_if(out, [&](HostRef o) { return moved.count(o) != 0; });
  return out;
}

// The stationary macro objects whose extent meets `frame`, in the view's
// order, found through the host's index of places.
std::vector<HostRef> StationaryMeeting(
    const DrawingBox& frame, const std::unordered_set<HostRef>& moved) {
  HostRef group = HostOpenGroup(0);
  HostCloseGroup();
  frame.SelectMeeting(group);
  std::vector<HostRef> out = StationaryMacros(group, moved);
  HostReleaseGroup(group);
  return out;
}

// A group of the objects, in that order (the caller releases it).
HostRef GroupOf(const std::vector<HostRef>& objects) {
  HostRef group = HostOpenGroup(0);
  HostCloseGroup();
  for (HostRef o : objects) HostAddToGroup(group, o);
  return group;
}

// One order of the objects of all the lists that keeps the order of every
// list: where each list keeps the view's order, the ends found near any one
// point (all met by one list) come in the order a walk over the whole view
// gives them.
std::vector<HostRef> MergeKeepingOrder(
    const std::vector<std::vector<HostRef>>& lists) {
  std::unordered_map<HostRef, uint32_t> index;
  std::vector<HostRef> nodes;
  std::vector<std::pair<uint32_t, uint32_t>> edges;  // (before, after)
  for (const auto& list : lists)
    for (size_t i = 0; i < list.size(); ++i) {
      auto [at, fresh] =
          index.emplace(list[i], static_cast<uint32_t>(nodes.size()));
      if (fresh) nodes.push_back(list[i]);
      if (i > 0) edges.emplace_back(index[list[i - 1]], at->second);
    }
  // The edges of each object, filed by the object before.
  std::vector<uint32_t> first(nodes.size() + 1, 0), after(edges.size());
  std::vector<uint32_t> waiting(nodes.size(), 0);
  for (auto [a, b] : edges) {
    ++first[a + 1];
    ++waiting[b];
  }
  for (size_t i = 0; i < nodes.size(); ++i) first[i + 1] += first[i];
  std::vector<uint32_t> fill(first.begin(), first.end() - 1);
  for (auto [a, b] : edges) after[fill[a]++] = b;
  std::vector<uint32_t> ready;
  for (uint32_t i = 0; i < nodes.size(); ++i)
    if (waiting[i] == 0) ready.push_back(i);
  std::vector<HostRef> out;
  std::vector<bool> taken(nodes.size(), false);
  for (size_t r = 0; r < ready.size(); ++r) {
    uint32_t n = ready[r];
    out.push_back(nodes[n]);
    taken[n] = true;
    for (uint32_t e = first[n]; e < first[n + 1]; ++e)
      if (--waiting[after[e]] == 0) ready.push_back(after[e]);
  }
  // Lists that disagree (no host's index gives them) leave the rest in the
  // order first met.
  for (uint32_t i = 0; i < nodes.size(); ++i)
    if (!taken[i]) out.push_back(nodes[i]);
  return out;
}

// Where the moved elements' ends were, and how far the follow-up can look
// from there: a moved element shifts along its line by no more than twice
// what the host moved it (the group is pulled back onto the line of its
// connection first), and a joined end lies that shift, and the tolerance of
// the joined-end test, away from the end it was joined to.  Each moved
// element has a frame of its own, so that a group spread over the drawing
// reaches its neighbours, not everything between them.
struct MovedReach {
  std::vector<DrawingBox> ends;  // of each moved element
  double shift = 0;
  bool turned = false;  // an element turned: its ends are not just shifted
  void Add(HostRef object, const ElementParams& was) {
    int sides = IsTee(GlobalVent->GetElementType(object)) ? 3 : 2;
    int slots = std::min(3, std::max<int>(was.endCount, sides));
    DrawingBox box;
    for (int j = 0; j < slots; ++j) box.Add(was.end[j].x, was.end[j].y);
    ends.push_back(box);
    double x = 0, y = 0, angle = 0;
    if (!HostGetMacroPlacement(object, &x, &y, &angle) ||
        DirectionGap(angle, was.angle) > 1e-9) {
      turned = true;
      return;
    }
    shift = std::max(shift, HostDistance(x, y, was.x, was.y));
  }
  std::vector<DrawingBox> Frames() const {
    std::vector<DrawingBox> out;
    for (const DrawingBox& b : ends)
      out.push_back(b.Grown(4 * shift + kMoveTolerance + 1));
    return out;
  }
};

// The stationary objects around the moved ones: those that meet a frame
// of the reach grown by kEndReach and 1 (an end lies within kEndReach of
// what its element draws, and is free when no end lies within 1 of it),
// and for each the frames that met it.
struct Around {
  std::vector<DrawingBox> frames;
  std::vector<HostRef> objects;  // in an order that keeps the view's
  std::unordered_map<HostRef, std::vector<uint32_t>> metBy;

  void Select(const std::unordered_set<HostRef>& moved) {
    std::vector<std::vector<HostRef>> lists;
    for (uint32_t f = 0; f < frames.size(); ++f) {
      lists.push_back(StationaryMeeting(frames[f].Grown(1 + kEndReach), moved));
      for (HostRef o : lists.back()) metBy[o].push_back(f);
    }
    objects = MergeKeepingOrder(lists);
  }
  // Whether (x, y), an end of `o`, lies within the reach: only there were
  // all the ends that can lie on it read.
  bool Reaches(HostRef o, double x, double y) const {
    auto at = metBy.find(o);
    if (at == metBy.end()) return false;
    for (uint32_t f : at->second)
      if (frames[f].Contains(x, y)) return true;
    return false;
  }
};

// Whether end `p` of a stationary element is free, no other end of the
// elements that stay lying on it: those found around it are read.
bool FreeAmongStationary(const ParamTest& p,
                         const std::unordered_set<HostRef>& moved) {
  DrawingBox at;
  at.Add(p.x, p.y);
  HostRef around = GroupOf(StationaryMeeting(at.Grown(1 + kEndReach), moved));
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
// The stationary ends are read around each moved element only, through
// the host's index of places, as far as the follow-up of the group can
// reach (MovedReach): an end's freedom depends on the ends within 1 of it,
// and an end lies within kEndReach of what its element draws.  The
// neighbour stamp goes to the elements with a free end that have an end in
// that reach; one farther off could never pass the joined-end test.
bool StartGroup(CMoveVent& tracker, HostRef moved, bool* connected) {
  *connected = false;
  if (!GlobalVent->LibConfig().rebuildOnMove || !GlobalVent->IsModelDocument())
    return false;
  ShowCurrentSystemLayers();
  HostRef it = HostCreateIterator(HIK_MACROS, moved);
  if (!it) return false;
  bool tap = false;
  std::unordered_set<HostRef> movedMacros;
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N')) {
    movedMacros.insert(o);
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

  // The free ends of everything else in the drawing: around the moved
  // elements, or all of them when an element turned.
  const bool whole = tracker.scanWholeDrawing || movedReach.turned;
  Around around;
  HostRef others = 0;
  if (whole) {
    others = HostOpenGroup(0);
    HostCloseGroup();
    HostSelectByFrame(others, 2, 0.0, 0.0, 0.0001, 0.0001);
    RemoveGroupMacros(others, moved);
  } else {
    around.frames = movedReach.Frames();
    around.Select(movedMacros);
    others = GroupOf(around.objects);
  }
  CArrVent stationary(kHorizontalEnds);
  std::unordered_set<HostRef> inReach;
  stationary.ScanGroup(others, true, true,
                       [&](HostRef o, const ElementParams& r) {
                         for (const EndParams& e : r.end)
                           if (!whole && around.Reaches(o, e.x, e.y))
                             inReach.insert(o);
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
      if (!around.Reaches(p.owner, p.x, p.y) &&
          !FreeAmongStationary(p, movedMacros))
        continue;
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

std::vector<HostRef> MacrosOf(HostRef container) {
  std::vector<HostRef> out;
  if (HostRef it = HostCreateIterator(HIK_MACROS, container)) {
    for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
         o = HostIteratorNext(it, 'N'))
      out.push_back(o);
    HostDeleteIterator(it);
  }
  return out;
}

void RemoveGroupMacros(HostRef target, HostRef source) {
  for (HostRef o : MacrosOf(source)) HostRemoveFromGroup(target, o);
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

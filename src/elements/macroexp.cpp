#include "macroexp.h"

#include <cmath>
#include <cstring>
#include <memory>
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

// The first notification of a group: counts the group's elements, finds
// the connection the group had with the objects that stay, and stamps the
// moved objects and their stationary neighbours.  False when the follow-up
// does not apply (setting off, not a model, no iterator).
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
  if (tap)
    movedEnds.ScanGroupForMove(moved, false, false);
  else
    movedEnds.ScanGroup(moved, false, false);
  std::vector<ParamTest> taps;
  for (ParamTest p : movedEnds.Ends())
    if (IsTap(p.ownerType) && p.end == 1) {
      p.angle += 90.0;
      taps.push_back(p);
    }

  // The free ends of everything else in the drawing.
  HostRef others = HostOpenGroup(0);
  HostCloseGroup();
  HostSelectByFrame(others, 2, 0.0, 0.0, 0.0001, 0.0001);
  RemoveGroupMacros(others, moved);
  CArrVent stationary(kHorizontalEnds);
  stationary.ScanGroup(others, true, true);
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
  for (size_t i = 0; i < still.size(); ++i) {
    const ParamTest& p = still[i];
    if (tracker.HandledCount() == 0) tracker.AddHandled(p);
    // A moved tap that came in through the tap list keeps the group stamp;
    // it is known by its place in the list, not by an identifier that an
    // element of an older drawing may share.
    if (i >= stayingEnds) continue;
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

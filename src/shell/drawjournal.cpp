/*
 * Keeps one process-wide list of the host objects touched, with a map from each object to its
 * index so that it is listed once. The wrappers at the end pair a host call with a note, and a
 * running counter gives each entry its order. List position follows the first noting, so a reader
 * that needs drawing order must go by the order field.
 */
#include "drawjournal.h"

#include <cstddef>
#include <unordered_map>

namespace {

struct Journal {
  std::vector<DrawingChange> changes;
  std::unordered_map<HostRef, size_t> at;  // object -> its change
  // Not reset by ForgetDrawingChanges, so orders keep growing across clears.
  uint64_t next = 0;
};

Journal& TheJournal() {
  static Journal journal;
  return journal;
}

}  // namespace

void NoteDrawingChange(HostRef object, bool joined) {
  if (!object) return;
  Journal& j = TheJournal();
  // The size before the push is the index the new entry will get. Noting A, B, then A as joined
  // leaves A at index 0 but raises its order from 0 to 2.
  auto [it, added] = j.at.try_emplace(object, j.changes.size());
  if (added)
    j.changes.push_back({object, j.next});
  else if (joined)
    j.changes[it->second].order = j.next;
  ++j.next;
}

void NoteGroupChange(HostRef group, bool joined) {
  if (!group) return;
  HostRef it = HostCreateIterator(HIK_MACROS, group);
  // Without an iterator the group itself is noted as a single object.
  if (!it) return NoteDrawingChange(group, joined);
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N'))
    NoteDrawingChange(o, joined);
  HostDeleteIterator(it);
}

const std::vector<DrawingChange>& DrawingChanges() {
  return TheJournal().changes;
}

void ForgetDrawingChanges() {
  Journal& j = TheJournal();
  j.changes.clear();
  j.at.clear();
}

int DeleteDrawingObject(HostRef object) {
  // Noted before the host call, while a group's members can still be listed.
  if (HostGetObjParams(object, nullptr, 0, 0) == HOK_GROUP)
    NoteGroupChange(object);
  else
    NoteDrawingChange(object);
  return HostDeleteObject(object);
}

int PlaceDrawingMacro(HostRef macro, double x, double y, double angle,
                      int mode) {
  NoteDrawingChange(macro);
  return HostPlaceMacro(macro, x, y, angle, mode);
}

int CommitDrawingGroup(HostRef group) {
  // Committed first, then noted as joined, so members noted earlier move behind everything noted
  // so far.
  int done = HostCommitGroup(group);
  NoteGroupChange(group, true);
  return done;
}

int MoveDrawingObject(HostRef object, double dx, double dy) {
  if (HostGetObjParams(object, nullptr, 0, 0) == HOK_GROUP)
    NoteGroupChange(object);
  else
    NoteDrawingChange(object);
  return HostMoveObject(object, dx, dy);
}

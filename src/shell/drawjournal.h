// The element objects the library has written, placed, committed, moved or
// deleted, in the order it did so.  The connection registry reads these
// again instead of every element of the drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "gdraft5.h"

struct DrawingChange {
  HostRef object = 0;
  // Where the object stands among the changes: when it last joined the
  // drawing (a committed or newly made object goes last in its layer), else
  // when it was first noted.
  uint64_t order = 0;
};

// Notes an object; `joined` when it has just become part of the drawing.
void NoteDrawingChange(HostRef object, bool joined = false);
// Notes every macro object of a group.
void NoteGroupChange(HostRef group, bool joined = false);
// The changes noted since the last ForgetDrawingChanges, each object once.
const std::vector<DrawingChange>& DrawingChanges();
void ForgetDrawingChanges();

// The host calls that change element objects, noting what they touch.
int DeleteDrawingObject(HostRef object);
int PlaceDrawingMacro(HostRef macro, double x, double y, double angle,
                      int mode);
int CommitDrawingGroup(HostRef group);
int MoveDrawingObject(HostRef object, double dx, double dy);

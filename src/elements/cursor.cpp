/*
 * Runs the interactive placing of a drawing object that follows the cursor as a phantom, a macro
 * inside a temporary group. The host calls the exported callbacks, which find the CCursor in the
 * request's user field and hand the event on as a move, a picked point or a menu command. A move
 * builds the phantom if needed and shifts it; the second pick commits it to the drawing. The
 * methods share phantomGroup_ and phantomObject_, which must be cleared together once the object
 * is committed, or the next phantom would reuse it.
 */
#include "cursor.h"

#include "drawjournal.h"
#include "libexport.h"

namespace {

void DeleteIfExists(HostRef ref) {
  if (ref && HostObjectExists(ref)) DeleteDrawingObject(ref);
}

void ReleaseIfExists(HostRef ref) {
  if (ref && HostObjectExists(ref)) HostReleaseGroup(ref);
}

bool GroupHoldsObjects(HostRef group) {
  return group && HostObjectExists(group) && HostGroupCount(group) > 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Exported callbacks.  The point is passed on by value: what a handler does
// to its copy does not reach the host.
// ---------------------------------------------------------------------------
LIBEXPORT int ExportCallBackCur(
    int command, double* x, double* y, RequestInfo* info, void* preview,
    int dynamic) __asm__("\"CCursor::CallBackCur\"");
// The assembler name sits on the separate declaration above because the compiler does not accept
// such a label on a function definition. The exported symbol is literally CCursor::CallBackCur.
LIBEXPORT int ExportCallBackCur(int command, double* x, double* y,
                                RequestInfo* info, void* preview, int dynamic) {
  return CCursor::CallBackCur(command, x, y, info, preview, dynamic);
}

LIBEXPORT int ExportCallBackPlac(
    int command, double* x, double* y, RequestInfo* info, void* preview,
    int dynamic) __asm__("\"CCursor::CallBackPlac\"");
LIBEXPORT int ExportCallBackPlac(int command, double* x, double* y,
                                 RequestInfo* info, void* preview,
                                 int dynamic) {
  return CCursor::CallBackPlac(command, x, y, info, preview, dynamic);
}

extern "C" RequestCallback CursorCallback() { return ExportCallBackCur; }
extern "C" RequestCallback PlacementCallback() { return ExportCallBackPlac; }

int CCursor::CallBackCur(int command, double* x, double* y, RequestInfo* info,
                         void* preview, int dynamic) {
  // A request started without forwarding has no user pointer, so its events end here with 0.
  if (!info || !info->user || !x || !y) return 0;
  auto* self = static_cast<CCursor*>(info->user);
  return self->OnCursorCallback(command, *x, *y, info,
                                static_cast<CursorPreview*>(preview), dynamic);
}

int CCursor::CallBackPlac(int command, double* x, double* y, RequestInfo* info,
                          void* preview, int dynamic) {
  if (!info || !info->user || !x || !y) return 0;
  auto* self = static_cast<CCursor*>(info->user);
  return self->OnPlacementCallback(
      command, *x, *y, info, static_cast<CursorPreview*>(preview), dynamic);
}

// ---------------------------------------------------------------------------
CCursor::CCursor() { CCursor::Reset(); }

// The empty bodies here and below are defaults: without an override the point stays as given and
// nothing is written to the object.
void CCursor::AdjustPoint(double*, double*, bool) {}

void CCursor::SaveToObject(HostRef) {}

void CCursor::PlaceObject(HostRef object, double x, double y, double angle) {
  PlaceDrawingMacro(object, x, y, angle, 0);
}

// Placing comes before saving, so SaveToObject sees the object at its final position.
void CCursor::UpdateObject(double x, double y, double angle, bool place,
                           bool save) {
  if (place) PlaceObject(phantomObject_, x, y, angle);
  if (save) SaveToObject(phantomObject_);
}

// Only forgets the phantom's handles; DropPhantom is the one that also deletes it from the
// drawing.
void CCursor::Reset() {
  pointsGiven_ = 0;
  rebuild_ = 0;
  x_ = y_ = angle_ = 0;
  done_ = 0;
  phantomGroup_ = phantomObject_ = 0;
}

int CCursor::OnCursorCallback(int command, double x, double y,
                              RequestInfo* info, CursorPreview* preview,
                              int dynamic) {
  done_ = 0;
  // The angle follows the step from the last stored point to the cursor until the first pick, then
  // stays fixed. OnPlacementCallback differs in recalculating it at every event.
  if (pointsGiven_ == 0) CalcAngle(x_, y_, x, y);
  if (dynamic) return OnCursorMove(x, y, angle_, info, preview);
  if (command == -1) {
    // The result of the pick is dropped: the host gets 1 even when this point completes the
    // object.
    OnPointPicked(x, y, angle_, info, preview);
    return 1;
  }
  return OnMenuCommand(command);
}

int CCursor::OnPlacementCallback(int command, double x, double y,
                                 RequestInfo* info, CursorPreview* preview,
                                 int dynamic) {
  done_ = 0;
  CalcAngle(x_, y_, x, y);
  if (dynamic) return OnCursorMove(x, y, angle_, info, preview);
  if (command == -1) {
    OnPointPicked(x, y, angle_, info, preview);
    return 1;
  }
  return OnMenuCommand(command);
}

int CCursor::OnMenuCommand(int) { return 1; }

int CCursor::OnCursorMove(double x, double y, double angle, RequestInfo*,
                          CursorPreview* preview) {
  if (rebuild_) {
    GetPhantom(1, x, y, angle, false, false);
    RebuildPhantom(x, y, angle, preview);
    rebuild_ = 0;
  }
  // RebuildPhantom draws only into a preview of kind 6, so the phantom may still be missing
  // afterwards and the next line has to check.
  if (!phantomObject_) RebuildPhantom(x, y, angle, preview);
  if (phantomObject_) PlaceObject(phantomObject_, x, y, angle);
  x_ = x;
  y_ = y;
  return 1;
}

void CCursor::RebuildPhantom(double x, double y, double angle,
                             CursorPreview* preview) {
  (void)angle;
  DeleteIfExists(phantomObject_);
  // The old group is empty now; it goes unless the preview still shows it.
  if (!preview || preview->u.g.group != phantomGroup_)
    ReleaseIfExists(phantomGroup_);
  phantomObject_ = 0;
  phantomGroup_ = 0;
  if (preview && preview->kind == 6) {
    DeleteIfExists(preview->u.g.group);
    // Both handles are zero by now, so GetPhantom is bound to draw afresh. The angle is 0 here;
    // OnCursorMove applies the real one right after.
    preview->u.g.group = GetPhantom(1, x, y, 0, true, false);
  }
}

// Gives up the handles without deleting the object, and replaces the preview's group with a circle
// of radius 0.001, practically invisible. If there is no preview group to replace, the new group
// is released again.
void CCursor::ClearPhantom(CursorPreview* preview) {
  phantomGroup_ = phantomObject_ = 0;
  HostRef group = HostOpenGroup(1);
  HostDrawCircle(0, 0, 0.001, 1);
  HostCloseGroup();
  if (preview && preview->kind == 6 && preview->u.g.group) {
    DeleteIfExists(preview->u.g.group);
    preview->u.g.group = group;
  } else {
    ReleaseIfExists(group);
  }
}

int CCursor::OnPointPicked(double x, double y, double angle, RequestInfo*,
                           CursorPreview* preview) {
  x_ = x;
  y_ = y;
  // Counts the point before anything is committed: the first pick leaves done_ at 0, the second
  // sets it and so triggers Commit.
  int r = NextPoint();
  if (pointsGiven_ == 1 && !phantomObject_)
    RebuildPhantom(x, y, angle, preview);
  if (done_ == 1) Commit(x, y, angle);
  return r;
}

int CCursor::NextPoint() {
  // First call: 0 becomes 1, returns 1, more points wanted. Second call: 1 becomes 2, the count
  // restarts at 0 for the next object, and 0 is returned.
  if (++pointsGiven_ >= 2) {
    pointsGiven_ = 0;
    done_ = 1;
    return 0;
  }
  return 1;
}

double CCursor::CalcAngle(double x1, double y1, double x2, double y2) {
  angle_ = HostLineAngle(x1, y1, x2, y2);
  return angle_;
}

HostRef CCursor::GetPhantom(int view, double x, double y, double angle,
                            bool place, bool save) {
  // Reuses the phantom only if the host still knows both the group and the object. In that case
  // `view` has no effect, since nothing is redrawn.
  if (phantomGroup_ && phantomObject_ && HostObjectExists(phantomGroup_) &&
      HostObjectExists(phantomObject_)) {
    UpdateObject(x, y, angle, place, save);
    return phantomGroup_;
  }
  return BuildPhantom(view, x, y, angle, place, save);
}

HostRef CCursor::BuildPhantom(int view, double x, double y, double angle,
                              bool place, bool save) {
  DeleteIfExists(phantomObject_);
  ReleaseIfExists(phantomGroup_);
  // The macro is opened inside the group and closed before it, so the group holds the finished
  // object. Draw receives no position; the object gets its place from UpdateObject afterwards.
  phantomGroup_ = HostOpenGroup(1);
  HostBeginMacro(0);
  Draw(view);
  phantomObject_ = HostEndCompound();
  UpdateObject(x, y, angle, place, save);
  HostCloseGroup();
  return phantomGroup_;
}

HostRef CCursor::CompleteAt(double x, double y, double angle,
                            CursorPreview* preview) {
  x_ = x;
  y_ = y;
  // Only the local copies are adjusted; x_ and y_ keep the point as given.
  AdjustPoint(&x, &y, true);
  HostRef previewGroup =
      (preview && preview->kind == 6) ? preview->u.g.group : 0;
  // The preview's group takes precedence, and the phantom's own group is committed only if the
  // preview holds no objects.
  if (GroupHoldsObjects(previewGroup))
    CommitDrawingGroup(previewGroup);
  else if (GroupHoldsObjects(phantomGroup_))
    CommitDrawingGroup(phantomGroup_);
  UpdateObject(x, y, angle, true, true);
  if (previewGroup) {
    ReleaseIfExists(previewGroup);
    preview->u.g.group = 0;
  }
  // Both handles may name the same group, which has then been released already and must not be
  // released twice.
  if (phantomGroup_ != previewGroup) ReleaseIfExists(phantomGroup_);
  HostRef object = phantomObject_;
  phantomGroup_ = phantomObject_ = 0;
  return object;
}

HostRef CCursor::Commit(double x, double y, double angle) {
  HostRef object = CommitPhantom(x, y, angle);
  // Without this the next GetPhantom could find the committed object and move it instead of
  // drawing a new one.
  phantomGroup_ = phantomObject_ = 0;
  return object;
}

// Leaves both handles set, the group's already released; Commit clears them, so a direct caller
// has to do the same.
HostRef CCursor::CommitPhantom(double x, double y, double angle) {
  GetPhantom(1, x, y, angle, true, true);
  CommitDrawingGroup(phantomGroup_);
  ReleaseIfExists(phantomGroup_);
  return phantomObject_;
}

// Draws straight into the drawing, with no temporary group, and leaves the phantom's handles
// alone.
HostRef CCursor::CreateObject(int view, double x, double y, double angle) {
  HostBeginMacro(0);
  Draw(view);
  HostRef object = HostEndCompound();
  PlaceObject(object, x, y, angle);
  SaveToObject(object);
  return object;
}

HostRef CCursor::RecreateObject(int view, double x, double y, double angle,
                                CursorPreview* preview) {
  // Turns the phantom at the origin without saving it; the object returned is a separate one,
  // drawn anew at the given point.
  UpdateObject(0, 0, angle, true, false);
  if (preview && preview->kind == 6 && GroupHoldsObjects(preview->u.g.group))
    CommitDrawingGroup(preview->u.g.group);
  return CreateObject(view, x, y, angle);
}

int CCursor::Draw(int) {
  HostDrawAuxLine(0, 0, 0);
  return 1;
}

int CCursor::StartPlacement(const char* title, int menu, const char* prompt) {
  // A count left from a cancelled run would make the first pick complete the object.
  pointsGiven_ = 0;
  RequestInfo request{};
  request.title = title;
  request.menu = menu;
  request.prompt = prompt;
  request.callback = PlacementCallback();
  if (forwarding_) request.user = this;
  CursorPreview preview{};
  preview.kind = 6;
  preview.u.g.group = HostOpenGroup(1);
  // The preview starts as a plain line; the first move swaps it for the phantom if none exists
  // yet.
  HostDrawLine(0, 0, 1000.01, 0, 2);
  HostCloseGroup();
  // The host works on copies, while x_ and y_ are updated by the callbacks.
  double x = x_, y = y_;
  HostUpdateRequest(&request, &preview);
  int r = HostCursorProcess(&request, &x, &y, &preview);
  // The preview group is released on every way out, cancel included.
  ReleaseIfExists(preview.u.g.group);
  return r;
}

// The object is deleted before its group is released, and zeroed handles make a repeated call
// harmless.
void CCursor::DropPhantom() {
  DeleteIfExists(phantomObject_);
  ReleaseIfExists(phantomGroup_);
  phantomGroup_ = phantomObject_ = 0;
}

/*
 * Draws leaders that name an element and its air flow, and lets the user set the flag by which
 * straight ducts get one. The marking pass repeats a host cursor request: the callback flips
 * single ducts and leaves the chosen menu command in the context's markMode, which MarkAirFlows
 * reads once the request has ended. The flag is kept in each duct's own parameter record, so
 * TakesDesignation later sees what the pass wrote. Drawn leaders go into drawnLeaders, the set by
 * which DeleteLayerLeaders tells them from others.
 */
#include "docmarks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cdic.h"
#include "doccontext.h"
#include "doclayers.h"
#include "drawjournal.h"
#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

constexpr int kAirFlowMenu = 829;
constexpr const char* kSelectionName = "+";
constexpr double kDuctPickRadius = 100.0;
constexpr int32_t kDiameterSign = 17;
constexpr double kCos45 = 0.70710678118654752440;

// Commands of menu 829 and the mark modes they leave.
enum : int16_t { kMarkIdle = 0, kMarkFrame = 1, kMarkBuild = 3, kMarkStop = 4 };

std::string Format(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

void AppendItem(HostRef items, const std::string& text, bool diameter) {
  LeaderTextItem item{};
  item.sign = diameter ? kDiameterSign : 0;
  item.height = GlobalVent->LibConfig().leaderTextHeight;
  CopyText(item.text, text.c_str());
  item.last = diameter ? 2 : 0;
  HostArrayAdd(items, -1, &item, sizeof item);
}

void AppendLine(HostRef lines, HostRef items) {
  LeaderTextLine line{};
  line.style = 0;
  line.items = items;
  HostArrayAdd(lines, -1, &line, sizeof line);
}

// A point of the record on an axonometric scheme.
void Oblique(double x, double y, double z, double* u, double* v) {
  *u = x + y * kCos45;
  *v = z + y * kCos45;
}

// The user pointer is the context that MarkAirFlows put into the request. Without it the callback
// returns 0, which ends the request.
int HOSTCALLBACK CallBackSetPacx(int command, double* x, double* y,
                                 RequestInfo* info, void* preview,
                                 int dynamic) {
  auto* self = info ? static_cast<DocContext*>(info->user) : nullptr;
  if (!self) return 0;
  return ToggleDuctAirFlowMark(self, command, *x, *y, info, preview, dynamic);
}

// One corner of the frame; false when the request was cancelled.  The
// request's menu field names the step by its text ("Укажите первую точку",
// "Укажите вторую точку").
bool AskCorner(int step, int prompt, double* x, double* y,
               CursorPreview* preview) {
  // RequestInfo holds bare character pointers, so both strings must live until HostCursorProcess
  // returns.
  const std::string title = DicString(ids::kAirFlowTitle),
                    text = DicString(prompt);
  RequestInfo info{};
  info.title = title.c_str();
  info.menu = step;
  info.prompt = text.c_str();
  // A result of -1 means a point was picked; any other result counts as cancelled.
  return HostCursorProcess(&info, x, y, preview) == -1;
}

// The frame selection of the air-flow request: the ducts inside it take
// the answer to 633.
void MarkByFrame(DocContext* context) {
  double x1 = 0, y1 = 0;
  if (!AskCorner(ids::kFirstCornerText, ids::kFirstCornerPrompt, &x1, &y1,
                 nullptr))
    return;
  // The second request gets a preview anchored at the first corner, and its point starts there
  // too.
  CursorPreview rubber{};
  rubber.kind = 3;
  rubber.u.f.x = x1;
  rubber.u.f.y = y1;
  double x2 = x1, y2 = y1;
  if (!AskCorner(ids::kSecondCornerText, ids::kSecondCornerPrompt, &x2, &y2,
                 &rubber))
    return;
  HostRef group = HostOpenGroup(0);
  HostCloseGroup();
  HostSelectByFrame(group, 1, x1, y1, x2, y2);
  // The same frame is also selected into group 0, the group AskSelectionDesignations reads as the
  // user's selection; both groups are released at the end.
  HostSelectByFrame(0, 1, x1, y1, x2, y2);
  // The call with -1 writes no flag: it clears the highlights and tells whether the frame holds a
  // straight duct, so the question is not asked for nothing.
  if (HostGroupCount(group) > 0 && SetDuctMarks(context, group, -1, 0)) {
    const int answer = AskLibraryQuestion(ids::kAskAirFlowMarksText);
    // Answer 1 sets the flag and 0 clears it; a negative answer skips the call. Highlight 1 lights
    // only ducts whose flag is now set, so after a 0 they stay dark.
    if (answer >= 0) SetDuctMarks(context, group, answer == 1 ? 1 : 0, 1);
  }
  HostReleaseGroup(group);
  HostReleaseGroup(0);
}

}  // namespace

// A rectangular duct with sides 400 and 200 gives "400 x 200". A round duct gives the bare number,
// because DrawDesignation adds the diameter sign through the text item. Sizes are rounded to whole
// numbers, and other types use the name in the record's mat part.
std::string DesignationText(int type, const ElementParams& record) {
  const double a = record.end[0].A, b = record.end[0].B;
  if (type == kRectDuct) return Format("%.0f", a) + " x " + Format("%.0f", b);
  if (type == kRoundDuct) return Format("%.0f", a);
  return FieldText(record.mat.name);
}

// The flow's place in the record depends on the type: the third end's A, or for kChamberFlow types
// mat.thickness. A flow of 1250 gives " L 1250 "; types without a flow give an empty string.
std::string DesignationAirFlowText(int type, const ElementParams& record) {
  switch (ElemTypeFacts(type).airFlow) {
    case AirFlowText::kEndFlow:
      return Format(" L %.0f ", record.end[2].A);
    case AirFlowText::kChamberFlow: {
      const float flow = record.mat.thickness;
      return Format(" L %.0f ", flow);
    }
    case AirFlowText::kUnset:
    case AirFlowText::kNone:
      return "";
  }
  return "";
}

// Only the kDuct rule looks at the record; the other rules decide by type alone.
bool TakesDesignation(int type, const ElementParams& record) {
  switch (ElemTypeFacts(type).designation) {
    case DesignationRule::kNone:
      return false;
    case DesignationRule::kDuct:
      return HasDesignation(record);
    case DesignationRule::kAtPoint:
    case DesignationRule::kFanMiddle:
    case DesignationRule::kGrille:
    case DesignationRule::kByMark:
      return true;
  }
  return false;
}

HostRef DrawDesignation(DocContext* context, int type, ElementParams record,
                        int16_t placement, uint8_t cursor) {
  if (!TakesDesignation(type, record)) return 0;
  const double scale =
      context && context->viewScale > 0 ? context->viewScale : 1.0;
  // Dividing by the view scale keeps the leader's size on the sheet: a length of 10 at scale 0.01
  // becomes 1000 in the model. A missing context or a scale that is not positive counts as 1.
  const double length = GlobalVent->LibConfig().leaderLength / scale;
  double ax = record.x4, ay = record.y4, dx = 0, dy = 0;
  if (placement == kOnFloorPlan) {
    HostMovePointPolar(0, 0, 45, length, &dx, &dy);
  } else {
    DocKindAttr shift{};
    GlobalVent->AccessDocKind(&shift, true);
    const double angle = shift.angle, distance = shift.length;
    // Depth y runs along the 45° diagonal: the point (1000, 1000, 0) lands at about (1707, 707).
    Oblique(record.x4, record.y4, record.z4, &ax, &ay);
    if (cursor && IsStraightDuct(type)) {
      double cx = 0, cy = 0;
      if (!HostGetCursorPos(&cx, &cy, 1)) return 0;
      // The cursor lies on the shifted drawing, while the duct's axis below is computed without
      // the shift. Stepping the cursor back first lets the perpendicular meet the right place on
      // the axis; the anchor is moved forward again by the same shift at the end of this branch.
      HostMovePointPolar(cx, cy, angle - 180, distance, &cx, &cy);
      double x1, y1, x2, y2;
      Oblique(record.end[0].x, record.end[0].y, record.end[0].z, &x1, &y1);
      Oblique(record.end[1].x, record.end[1].y, record.end[1].z, &x2, &y2);
      HostPerpendicularFoot(cx, cy, x1, y1, x2, y2, &ax, &ay);
    }
    HostMovePointPolar(0, 0, 75, length, &dx, &dy);
    HostMovePointPolar(ax, ay, angle, distance, &ax, &ay);
  }
  // A damaged record's point gives no leader.
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(ax + dx) ||
      !std::isfinite(ay + dy))
    return 0;
  const std::string first = DesignationText(type, record);
  const std::string second = DesignationAirFlowText(type, record);
  HostRef items = HostArrayCreate(4, nullptr);
  HostRef lines = HostArrayCreate(3, nullptr);
  AppendItem(items, first, type == kRoundDuct);
  AppendLine(lines, items);
  // The same array serves both lines, so it is emptied here; otherwise the second line would also
  // carry the first text.
  HostArrayClear(items);
  // A type without an air flow still gets its second line, with no text item in it.
  if (second.size() > 1) AppendItem(items, second, false);
  AppendLine(lines, items);
  HostRef points = HostArrayCreate(2, nullptr);
  const double anchor[2] = {ax, ay};
  HostArrayAdd(points, -1, anchor, sizeof anchor);
  // The leader has one branch, whose entry is the reference of the array holding the single anchor
  // point.
  HostRef branches = HostArrayCreate(7, nullptr);
  const int32_t branch = points;
  HostArrayAdd(branches, -1, &branch, sizeof branch);
  LeaderRecord leader{};
  leader.x = ax + dx;
  leader.y = ay + dy;
  leader.one16 = 1;
  leader.one17 = 1;
  leader.one23 = 1;
  leader.one24 = 1;
  leader.lines = lines;
  leader.branches = branches;
  const HostRef made = HostCreateLeader(&leader);
  // The host copies the texts and points into the leader.
  for (HostRef a : {items, lines, points, branches}) HostArrayDelete(a);
  // A leader drawn without a context is not remembered, so DeleteLayerLeaders will leave it in
  // place.
  if (made && context) context->drawnLeaders.insert(made);
  return made;
}

// The result reports that a straight duct is present, even when its block did not read. Such a
// duct is not written and its highlight goes off. The context is not used.
bool SetDuctMarks(DocContext*, HostRef container, int value, int highlight) {
  bool found = false;
  for (HostRef object : ObjectsOf(HIK_MACROS, container)) {
    const int32_t type = GlobalVent->GetElementType(object);
    if (!IsStraightDuct(type)) continue;
    ElementParams record;
    bool read = false;
    GlobalVent->ReadElementParams(type, object, &record, true, true, &read);
    // A duct whose block does not read keeps it as it is.
    if (read && value >= 0) {
      // The flag is changed in the record before the highlight is chosen, so the highlight shows
      // the new state and not the old one.
      SetDesignation(&record, value != 0);
      GlobalVent->WriteElementParams(type, object, record, false);
    }
    HostHighlight(object,
                  read && HasDesignation(record) && highlight ? highlight : 0);
    found = true;
  }
  return found;
}

// Names the current selection and works on the group found under that name. A negative answer
// leaves the flags alone. Both calls pass highlight 0, so the ducts end up dark until the caller
// lights the flagged ones on its layers.
void AskSelectionDesignations(DocContext* context) {
  if (HostGroupCount(0) <= 0) return;
  HostNameGroup(0, kSelectionName);
  const HostRef group = HostNamedGroup(kSelectionName);
  if (!group) return;
  if (SetDuctMarks(context, group, -1, 0)) {
    const std::string text = DicString(ids::kAskSelectionText);
    const int answer = HostAskYesNoCancel(text.c_str());
    if (answer >= 0) SetDuctMarks(context, group, answer == 1 ? 1 : 0, 0);
  }
  HostReleaseGroup(group);
}

bool MarkFloorPlanView(DocContext* context) {
  AskSelectionDesignations(context);
  const HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  if (!layer) return false;
  // This runs after the selection question, so the lit ducts already reflect the user's answer.
  SetDuctMarks(context, layer, -1, 1);
  return MarkAirFlows(context);
}

bool MarkFloorPlanViews(DocContext* context, vcl::TStringList* layers) {
  AskSelectionDesignations(context);
  for (int i = 0; layers && i < layers->Count(); ++i) {
    // The entry is read with atoi, so text that is not a number asks for layer 0. Layers that are
    // not found are skipped, and a null list goes straight on to the picking.
    const HostRef layer =
        HostLayerByNumber(std::atoi(layers->Strings(i).c_str()));
    if (layer) SetDuctMarks(context, layer, -1, 1);
  }
  return MarkAirFlows(context);
}

bool MarkAirFlows(DocContext* context) {
  const std::string title = DicString(ids::kAirFlowTitle),
                    prompt = DicString(ids::kAirFlowPrompt);
  for (;;) {
    RequestInfo info{};
    info.title = title.c_str();
    info.prompt = prompt.c_str();
    info.menu = kAirFlowMenu;
    info.callback = CallBackSetPacx;
    info.user = context;
    // Reset before each request, so one that ends without a menu command reads as idle and not as
    // the command before it.
    context->markMode = kMarkIdle;
    double x = 0, y = 0;
    HostCursorProcess(&info, &x, &y, nullptr);
    const int16_t mode = context->markMode;
    context->markMode = kMarkIdle;
    if (mode == kMarkBuild) return true;
    if (mode == kMarkFrame) {
      MarkByFrame(context);
      // After a frame the picking starts again, so frames and single picks can be mixed until the
      // user builds or stops.
      continue;
    }
    // Both the stop command and a request that ended without a command come here, and the user
    // decides whether the plan is still built.
    return AskYesNoId(ids::kBuildPlanQuestion);
  }
}

int ToggleDuctAirFlowMark(DocContext* context, int menuCommand, double x,
                          double y, RequestInfo*, void*, int dynamic) {
  // A cursor move keeps the request going: the host ends a request on any
  // 0 its callback returns, and the pass would end before the first pick.
  if (dynamic) return 1;
  if (menuCommand == 0) return 0;
  // Commands 2, 3 and 4 become frame, build and stop. The returned 0 ends the host request, and
  // only then can MarkAirFlows act on the mode.
  if (menuCommand == 2 || menuCommand == 3 || menuCommand == 4) {
    context->markMode = menuCommand == 2   ? kMarkFrame
                        : menuCommand == 3 ? kMarkBuild
                                           : kMarkStop;
    return 0;
  }
  // Command -1 is a picked point; other commands not handled above keep the request running.
  if (menuCommand != -1) return 1;
  const HostRef object = HostFindObjectAt(x, y, kDuctPickRadius);
  if (!object) return 1;
  const int32_t type = GlobalVent->GetElementType(object);
  if (!IsStraightDuct(type)) {
    ShowLibraryMessage(ids::kNoDesignationText);
    return 1;
  }
  ElementParams record;
  bool read = false;
  GlobalVent->ReadElementParams(type, object, &record, true, true, &read);
  // The record is written back whole, so a duct that did not read must not reach the write below.
  if (!read) {
    ReportUnreadableElement(type, object);
    return 1;
  }
  // The highlight goes off first and comes back only when the flipped flag is set, so a lit duct
  // is one that will carry a designation.
  HostHighlight(object, 0);
  SetDesignation(&record, !HasDesignation(record));
  if (HasDesignation(record)) HostHighlight(object, 1);
  GlobalVent->WriteElementParams(type, object, record, false);
  return 1;
}

void DeleteLayerLeaders(DocContext* context, HostRef layer) {
  if (!context || !layer) return;
  // The objects are listed beforehand, so deleting a leader does not disturb the loop.
  for (HostRef o : ObjectsOf(HIK_LEADERS, layer)) {
    if (!context->drawnLeaders.count(o)) continue;
    DeleteDrawingObject(o);
    context->drawnLeaders.erase(o);
  }
}

// Interactive placement of a new element, and joining to neighbour ends or
// onto the axis of a straight duct while it follows the cursor.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cdic.h"
#include "drawjournal.h"
#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

int Connections() { return ConnectionPointCount(); }

// Prompts shown in the host's prompt line (the request points at them).
const char* Prompt(int id) {
  // The host keeps only a pointer, so the text must outlive the call. Four slots are used in turn,
  // which keeps a returned prompt intact until the fourth call after it. Without a dictionary the
  // prompt is empty.
  static std::string texts[4];
  static int next = 0;
  std::string& slot = texts[next++ % 4];
  slot = Dic ? Dic->GetText(id).c_str() : "";
  return slot.c_str();
}

// Rounds to the nearest multiple: 70 with step 45 gives 1.56, rounded to 2, hence 90.
double RoundToStep(double a, double step) {
  return std::round(a / step) * step;
}

}  // namespace

// A second side of 0.1 or less marks a round section: 250 and 0 give " D250", 400 and 200 give "
// 400x200". The leading space lets callers append the text directly to a message.
std::string SectionText(double A, double B) {
  char text[48];
  if (B > 0.1)
    std::snprintf(text, sizeof text, " %.0fx%.0f", A, B);
  else
    std::snprintf(text, sizeof text, " D%.0f", A);
  return text;
}

std::string NamedText(const std::string& name, int id) {
  return (name.empty() ? name : name + ": ") + DicString(id);
}

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------
int CElement::PlaceNew() {
  // Returns 0 only when the parameter dialog is refused, before anything is drawn. An edited
  // element that keeps its position is committed at its recorded point; otherwise the cursor loop
  // below runs until the host ends it.
  pointsGiven_ = 0;
  placeOnDuct_ = 0;
  CursorPreview preview{};
  preview.kind = 6;
  // Mode 1 is the usual dialog. The switch moves an edited element to mode 10 when its binding or
  // rotation is outside the values listed for its type; a rectangular tee with binding 0 and
  // rotation 1 stays at 1, with binding 1 and rotation 1 it gets 10.
  int mode = 1;
  bool editing = HostEditedMacro() != 0;
  bool askNewPosition = GlobalVent->LibConfig().askNewPosition != 0;
  if (editing) {
    const ElementParams& p = params_;
    switch (type_) {
      case kRectDuct:
      case kRoundDuct:
      case kRoundTee:
      case kRectSOffset:
      case kRectDuctFan:
      case kRoundDuctFan:
      case kRectSilencer:
      case kRoundSilencer:
        if (p.binding != 0 && p.binding != 1) mode = 10;
        break;
      case kRectTee:
        if ((p.binding == 0 && p.rotation >= 2) ||
            (p.binding == 1 && p.rotation >= 1) || p.binding > 1)
          mode = 10;
        break;
      case kRectElbow45:
      case kRoundElbow45:
        if (p.end[0].dirCode || p.end[1].dirCode || p.rotation || p.binding)
          mode = 10;
        break;
      case kRectInsert:
      case kRoundInsert:
        mode =
            askNewPosition
                ? (CurrentCommand && CurrentCommand->CheckDocumentKind(0, false)
                       ? 1
                       : 10)
                : 10;
        break;
      case kRectElbow90:
      case kRectTransition:
      case kRectRoundTransition:
      case kRoundElbow90:
      case kRoundTransition:
      case kCeilingDiffuser:
      case kRectDamper:
      case kRoundDamper:
      case kRadialFan:
      case kRectTap:
      case kRoundTap:
      case kGrille:
      case kPlenumChamber:
      case kAxialFan:
      case kRoofFan:
      case kRectFireDamper:
      case kRoundFireDamper:
      case kDuctRun:
        break;
    }
    // Ducts rescan even when they keep their position, because ReportEditedDuctGap looks up the
    // neighbour ends afterwards.
    if ((askNewPosition || type_ == kRectDuct || type_ == kRoundDuct) &&
        CurrentCommand)
      CurrentCommand->RescanConnections();
  }
  // Must be copied before the dialog, which changes params_; the gap report compares the ends from
  // before and after.
  ElementParams before = params_;
  if (!RunParamsDialog(mode)) return 0;
  ApplyDefaultInsulation();
  if (editing && !askNewPosition) {
    params_.inDuct = 0;
    CommitAtRecordPoint();
    if (type_ == kRectDuct || type_ == kRoundDuct) ReportEditedDuctGap(before);
    return 1;
  }
  recheckAfterFit_ = 0;
  preview.u.g.group = HostOpenGroup(1);
  HostDrawLine(0, 0, 0.1, 0.1, 1);
  HostCloseGroup();
  // Insertion into a duct and the point-then-direction mode exclude each other. With no ends in
  // the drawing there is nothing to join, so the direction mode is switched on; types placed by
  // point otherwise keep the mode they had.
  if (params_.placeMode && params_.inDuct) params_.placeMode = 0;
  if (IsPlacedByPoint(static_cast<int>(type_))) {
    if (Connections() == 0) params_.placeMode = 1;
  } else {
    params_.placeMode = Connections() != 0 ? 0 : 1;
  }
  // One pass is one host cursor session. A restart code of 9, set by the menu or by AcceptPoint,
  // becomes 14 and starts a new session, as does a nonzero host result; any other outcome leaves
  // the loop.
  for (;;) {
    PrepareRequest();
    UpdateSnapState(true);
    request_.user = this;
    HostUpdateRequest(&request_, &preview);
    // Chosen again on each pass, because a menu command may have switched placeMode during the
    // last session.
    request_.callback =
        params_.placeMode ? PlacementCallback() : CursorCallback();
    double x = x_, y = y_;
    int r = HostCursorProcess(&request_, &x, &y, &preview);
    if (restartCode_ == 9) restartCode_ = 14;
    HostUpdateRequest(&request_, &preview);
    if (restartCode_ == 14 || r != 0) {
      restartCode_ = 0;
      continue;
    }
    break;
  }
  if (preview.u.g.group && HostObjectExists(preview.u.g.group))
    HostReleaseGroup(preview.u.g.group);
  DropPhantom();
  DeleteSnapMark();
  return 1;
}

// Serves the one-click mode: a dynamic call is a cursor movement, command -1 is a pick, and other
// commands come from the menu.
int CElement::OnCursorCallback(int command, double x, double y,
                               RequestInfo* info, CursorPreview* preview,
                               int dynamic) {
  if (params_.inDuct) HostGetCursorPos(&x, &y, 0);
  done_ = 0;
  if (dynamic) {
    x_ = x;
    y_ = y;
    if (params_.placeMode) info->callback = PlacementCallback();
    info->cursor = request_.cursor;
    AdjustRequest(1, info);
    return OnCursorMove(x, y, params_.angle, info, preview);
  }
  if (command == -1) {
    x_ = x;
    y_ = y;
    if (CheckPlacementPoint()) {
      // While committing_ is set, SnapToEnd does not search for the duct again and the place
      // already found stays in force.
      committing_ = 1;
      CommitPlacement(preview);
      committing_ = 0;
      // The next pick inside a duct needs a fresh hit, since CheckPlacementPoint refuses without
      // this flag.
      placeOnDuct_ = 0;
    }
    return 1;
  }
  if (command == 1) info->prompt = Prompt(709);
  int r = OnPlacementMenu(command);
  if (command == 2) info->cursor = request_.cursor;
  // Makes the OnCursorMove below refresh the menu, cursor and prompt even if the binding point did
  // not change.
  rebuild_ = 1;
  info->prompt = Prompt(710);
  AdjustRequest(1, info);
  OnCursorMove(x_, y_, params_.angle, info, preview);
  return r;
}

// Serves the two-click mode: the first pick fixes the point, movement then turns the element about
// it, and the second pick commits. pointsGiven_ tells which stage is running.
int CElement::OnPlacementCallback(int command, double x, double y,
                                  RequestInfo* info, CursorPreview* preview,
                                  int dynamic) {
  committing_ = 0;
  done_ = 0;
  if (dynamic) {
    if (pointsGiven_ == 0) {
      int r = OnCursorMove(x, y, params_.angle, info, preview);
      AdjustRequest(1, info);
      return r;
    }
    TakeDirection(&x, &y, info, preview);
    return 1;
  }
  done_ = 1;
  // Once placeMode is off no direction is awaited, so a pick goes straight to the commit stage.
  if (!params_.placeMode) pointsGiven_ = 1;
  auto menu = [&](bool forceCursor) {
    if (command == 1) info->prompt = Prompt(709);
    int r = OnPlacementMenu(command);
    if (forceCursor) info->cursor = 4001;
    rebuild_ = 1;
    info->prompt = Prompt(710);
    AdjustRequest(forceCursor ? 2 : 1, info);
    OnCursorMove(x_, y_, params_.angle, info, preview);
    return r;
  };
  if (pointsGiven_ == 0) {
    if (command != -1) {
      done_ = menu(false);
      return done_;
    }
    // The first point is ignored when ends exist but none is found at the pick, unless the type
    // may be placed at a bare point.
    ParamTest end;
    if (Connections() != 0 && CurrentCommand &&
        !CurrentCommand->SnapToConnection(&end, x, y) &&
        !IsPlacedByPoint(static_cast<int>(type_)))
      return 1;
    pointsGiven_ = 1;
    x_ = x;
    y_ = y;
    info->menu = request_.menu;
    info->cursor = 4001;
    AdjustRequest(2, info);
    HostUpdateRequest(info, preview);
    return 1;
  }
  // Cleared before anything else, so a menu command or a refused pick goes back to choosing the
  // point.
  pointsGiven_ = 0;
  if (command != -1) return menu(true);
  if (!CheckPlacementPoint()) return 1;
  committing_ = 1;
  UpdateSnapState(true);
  info->cursor = request_.cursor;
  HostUpdateRequest(info, preview);
  // Read before the commit, which can add ends. Once the first element stands in a drawing without
  // ends, the direction mode is switched off so that the next element can follow and join ends.
  bool hadConnections = Connections() != 0;
  int r = AcceptPoint(info, preview);
  if (r != 0 && !hadConnections) {
    angleMode_ = 0;
    params_.placeMode = 0;
  }
  committing_ = 0;
  return r;
}

void CElement::TakeDirection(double* x, double* y, RequestInfo* info,
                             CursorPreview* preview) {
  // On a section layer the angle snaps to steps of 45, or 90 for fans: a direction of 50 becomes
  // 45 for a duct and 90 for a fan.
  double a = HostLineAngle(x_, y_, *x, *y);
  if (layer_.section) a = RoundToStep(a, IsFanType(type_) ? 90 : 45);
  NormalizeAngle(&a);
  params_.angle = a;
  params_.angle = GetPlacementAngle();
  // Calls the base class directly because the point is already fixed; the override would do the
  // snapping and refresh work of the point stage.
  CCursor::OnCursorMove(x_, y_, params_.angle, info, preview);
  info->prompt = Prompt(711);
}

int CElement::AcceptPoint(RequestInfo*, CursorPreview* preview) {
  // Counted before the commit, since registering the element adds ends. Only when there were none
  // does the method ask for a new cursor session through code 9 and return 0.
  int n = CurrentCommand ? CurrentCommand->ConnectionCount() : 0;
  if (!CommitPlacement(preview) || n != 0) return 1;
  params_.placeMode = 0;
  restartCode_ = 9;
  return 0;
}

int CElement::OnCursorMove(double x, double y, double angle, RequestInfo* info,
                           CursorPreview* preview) {
  // Kept for comparison after the move: snapping may change the binding point, and the host's menu
  // and cursor must then be refreshed.
  int16_t bind = params_.bindPoint;
  // Snapping stops once the point is given, so turning the element cannot pull it to another end.
  if (Connections() != 0 && pointsGiven_ == 0) {
    if (!params_.inDuct) {
      if (SnapToEnd(x, y, true)) SnapshotIfChanged();
    } else {
      SnapToEnd(x, y, true);
      SnapshotIfChanged();
      if (rebuild_) ductAtSnapshot_ = ductObject_;
    }
  }
  bool rebuilding = rebuild_ != 0;
  int r = CCursor::OnCursorMove(x, y, angle, info, preview);
  if (rebuilding || bind != params_.bindPoint) {
    info->menu = request_.menu;
    // Inside a duct the cursor number follows the binding point, so point 2 gives 4003; 4000 is
    // shown while no duct is found.
    if (!params_.inDuct)
      info->cursor = request_.cursor;
    else
      info->cursor = !ductObject_ ? 4000 : 4001 + params_.bindPoint;
    if (request_.prompt) info->prompt = request_.prompt;
    rebuild_ = 0;
    HostUpdateRequest(info, preview);
  }
  return r;
}

// Decides whether a pick may be committed, and may move x_ and y_ onto an end. Fans outside a duct
// are accepted here even when they join nothing; types placed by point follow, and the remaining
// ones must pass the duct or end tests.
bool CElement::CheckPlacementPoint() {
  if (IsFanType(type_) && !params_.inDuct) {
    TakeSnappedEnd();
    return true;
  }
  if (IsPlacedByPoint(static_cast<int>(type_))) return true;
  // The duct must have been hit on the last move and still accept the element; a refusal is
  // reported at the picked point.
  if (params_.inDuct &&
      (!placeOnDuct_ || !ductObject_ || !CanInsertIntoDuct())) {
    ReportNoPlaceOnDuct(x_, y_);
    return false;
  }
  bool ok = BreakDuctAt(x_, y_);
  // Air terminals and edited elements are exempt; others need an end they can join whenever the
  // drawing has ends.
  if (Connections() != 0 && !params_.inDuct &&
      !IsAirTerminal(static_cast<int>(type_)) && !HostEditedMacro()) {
    ParamTest end;
    const bool atEnd =
        CurrentCommand && CurrentCommand->SnapToConnection(&end, x_, y_);
    if (atEnd && CanJoinEnd(&end)) {
      // The pick only has to be near the end; the element is placed exactly on it.
      x_ = end.x;
      y_ = end.y;
    } else {
      ok = false;
    }
    // The mark is drawn while hovering over an end, so a missing mark also refuses the pick.
    if (!snapMark_ || !HostObjectExists(snapMark_)) ok = false;
    if (!ok) ReportRefusedEnd(x_, y_);
    // A fire damper never stands by itself: picked where no end is, it is
    // told so rather than waiting silently for another pick.
    if (!atEnd && IsFireDamper(static_cast<int>(type_)))
      HostErrorMessage(NamedText(name_, ids::kDamperNeedsEndText).c_str());
  }
  return ok;
}

// A duct edited in place keeps its insertion point: an end that was joined
// to a neighbour and moved off it leaves a gap (or an overlap) that nothing
// refits, which the user is told.
void CElement::ReportEditedDuctGap(ElementParams before) {
  if (!CurrentCommand) return;
  // ComputeEnds works on params_, so the old values are swapped in, their ends computed, and the
  // new ones swapped back. before is a copy, which leaves the caller's values alone.
  std::swap(before, params_);
  ComputeEnds(-1);
  std::swap(before, params_);
  ComputeEnds(-1);
  for (int j = 0; j < 2; ++j) {
    // Reported only if the end moved by more than 0.1 and a neighbour end lies within 0.1 of its
    // old place. If the end was at 1000, joined there, and is now at 900, the message ends in "
    // 100".
    const EndParams was = before.end[j], now = params_.end[j];
    ParamTest end;
    if (HostDistance(was.x, was.y, now.x, now.y) <= 0.1 ||
        !CurrentCommand->SnapToConnection(&end, was.x, was.y) ||
        HostDistance(end.x, end.y, was.x, was.y) > 0.1)
      continue;
    char text[48];
    std::snprintf(text, sizeof text, " %.0f",
                  HostDistance(end.x, end.y, now.x, now.y));
    HostErrorMessage((DicString(ids::kEditedDuctGapText) + text).c_str());
  }
}

// An axial or duct fan picked at a free end it joins stands where joining
// puts it, however near the end the point was given; picked on an end it
// does not join, it stands free and the user is told why.
void CElement::TakeSnappedEnd() {
  ParamTest end;
  // Radial and roof fans, section layers and picks with no end nearby are left at the picked point
  // without a message.
  if (Connections() == 0 || !CurrentCommand || layer_.section != 0 ||
      type_ == kRadialFan || type_ == kRoofFan ||
      !CurrentCommand->SnapToConnection(&end, x_, y_))
    return;
  if (SnapToEnd(x_, y_, true)) {
    // SnapToEnd leaves the joined position in params_, while CommitPlacement starts from x_ and
    // y_, so it has to be copied over.
    x_ = params_.x;
    y_ = params_.y;
    return;
  }
  ReportUnjoinedFanEnd(end);
}

void CElement::ReportUnjoinedFanEnd(const ParamTest& end) {
  std::string message =
      NamedText(name_, ids::kFanEndNotJoinedText) + SectionText(end.A, end.B);
  if (type_ == kAxialFan) {
    // Only its flexible inserts join the axial fan to a duct.
    message += " (";
    // A nonzero mounting means the fan has no inserts. Otherwise the insert is shown as round,
    // with 0 as its second side: an A of 315 gives " D315".
    message += params_.mounting ? DicString(ids::kNoInsertsText)
                                : DicString(ids::kFanInsertText) +
                                      SectionText(params_.end[0].A, 0);
    message += ")";
  }
  message += ", " + DicString(ids::kFanStandsFreeText);
  HostErrorMessage(message.c_str());
}

bool CElement::CommitPlacement(CursorPreview* preview) {
  // Set when joining or a duct took over values the user has not confirmed. The element is then
  // drawn and highlighted, the dialog asks again, and the trial object is deleted before the final
  // one is committed.
  bool recheck = recheckAfterFit_ != 0;
  DeleteSnapMark();
  recheckAfterFit_ = 0;
  params_.x = x_;
  params_.y = y_;
  HostRef o = CompleteAt(x_, y_, params_.angle, preview);
  if (recheck && !params_.inDuct) {
    HostHighlight(o, 1);
    bool ok = RunParamsDialog(4);
    if (ok) ApplyDefaultInsulation();
    if (o && HostObjectExists(o)) DeleteDrawingObject(o);
    phantomGroup_ = phantomObject_ = 0;
    if (!ok) {
      // Cancelling leaves no trial object behind and sets the flag again, so the next pick asks
      // once more.
      recheckAfterFit_ = 1;
      return false;
    }
    o = Commit(x_, y_, params_.angle);
  }
  // The object now belongs to the drawing, so its handles are forgotten and it is no longer held
  // as the moving phantom.
  phantomGroup_ = phantomObject_ = 0;
  GlobalVent->connectionsPresent = 1;
  // The ends must be computed before registration, because RegisterElement receives them inside
  // params_.
  ComputeEnds(-1);
  // An element inserted into a duct has the connections updated as a whole. Taps are registered as
  // elements of their own although they sit on a duct.
  if (params_.inDuct && type_ != kRectTap && type_ != kRoundTap) {
    if (CurrentCommand) CurrentCommand->UpdateConnections();
  } else {
    SetEndDirections();
    if (CurrentCommand)
      CurrentCommand->RegisterElement(static_cast<int>(type_), 0, params_);
  }
  recheckAfterFit_ = 0;
  PlaceAccessories();
  return true;
}

// Commits without the confirmation step of CommitPlacement. takeX and takeY decide which
// coordinate is stored in params_, while CompleteAt receives both in either case.
bool CElement::FinishPlacement(CursorPreview* preview, bool takeX, bool takeY) {
  DeleteSnapMark();
  if (takeX) params_.x = x_;
  if (takeY) params_.y = y_;
  CompleteAt(x_, y_, params_.angle, preview);
  phantomGroup_ = phantomObject_ = 0;
  GlobalVent->connectionsPresent = 1;
  ComputeEnds(-1);
  if (params_.inDuct) {
    if (CurrentCommand) CurrentCommand->UpdateConnections();
  } else {
    SetEndDirections();
    if (CurrentCommand)
      CurrentCommand->RegisterElement(static_cast<int>(type_), 0, params_);
  }
  PlaceAccessories();
  return true;
}

// Cursor 4000 stands for a refused place. Otherwise binding points 1 to 3 give 4002 to 4004, and
// the switch then overrides this for a few types; a binding point outside that range leaves the
// cursor as it was.
void CElement::UpdateSnapState(bool snapped) {
  if (!snapped) {
    request_.cursor = 4000;
    return;
  }
  if (params_.bindPoint >= 1 && params_.bindPoint <= 3)
    request_.cursor = 4001 + params_.bindPoint;
  bool connections = Connections() != 0;
  switch (type_) {
    case kRectDuct:
    case kRoundDuct:
      if (connections && params_.binding == 0) request_.cursor = 4001;
      break;
    case kRectDamper:
    case kRoundDamper:
      if (connections && !params_.inDuct && params_.binding == 0)
        request_.cursor = 4001;
      break;
    case kRectTap:
    case kRoundTap:
      if (ductObject_)
        request_.cursor = 4001;
      else
        request_.cursor = 4000;
      break;
    case kRoofFan:
      if (params_.R < 0.1) request_.cursor = 4001;
      break;
    case kRectElbow90:
    case kRectTee:
    case kRectTransition:
    case kRectRoundTransition:
    case kRoundElbow90:
    case kRoundTee:
    case kRoundTransition:
    case kCeilingDiffuser:
    case kRectElbow45:
    case kRoundElbow45:
    case kRadialFan:
    case kRectInsert:
    case kRoundInsert:
    case kRectSOffset:
    case kGrille:
    case kPlenumChamber:
    case kAxialFan:
    case kRectDuctFan:
    case kRoundDuctFan:
    case kRectFireDamper:
    case kRoundFireDamper:
    case kRectSilencer:
    case kRoundSilencer:
    case kDuctRun:
      break;
  }
}

// Returns 0 for commands that need a new cursor session, after setting restart code 9. The others
// rebuild the request and return 1 to carry on in the same session.
int CElement::OnPlacementMenu(int command) {
  switch (command) {
    case 1:
      if (RunParamsDialog(2)) {
        PrepareRequest();
        DeleteSnapMark();
        params_.x += 100;
        if (params_.inDuct) {
          params_.placeMode = 0;
          params_.binding = 0;
        }
        restartCode_ = 9;
        ApplyDefaultInsulation();
        recheckAfterFit_ = 0;
        return 0;
      }
      break;
    case 2: {
      // The binding point runs in a circle from 1 to last: 1, 2, 3, 1 for the four types listed,
      // and 1, 2, 1 for the rest.
      int last = (type_ == kRectTee || type_ == kRoundTee ||
                  type_ == kRoundDuctFan || type_ == kRoundFireDamper)
                     ? 3
                     : 2;
      params_.bindPoint = static_cast<int16_t>(
          params_.bindPoint >= last ? 1 : params_.bindPoint + 1);
      OnOrientationChanged(2);
      break;
    }
    case 3:
    case 4:
      // A new session is needed because each mode has its own callback. The defaults are stored
      // before inDuct is cleared, so they keep its earlier value.
      params_.placeMode = params_.placeMode ? 0 : 1;
      GlobalVent->StoreTypeDefaults(static_cast<int>(type_), params_);
      if (params_.placeMode && params_.inDuct) params_.inDuct = 0;
      angleMode_ = params_.placeMode;
      restartCode_ = 9;
      return 0;
    case 5:
      ToggleAxis();
      break;
    case 6:
      Rotate();
      break;
    case 8:
      params_.side = params_.side != 1 ? 1 : 0;
      OnOrientationChanged(8);
      break;
    case 10:
      if (OnOrientationChanged(10)) {
        const EndParams &e1 = params_.end[0], &e2 = params_.end[1];
        // A square section looks the same after a quarter turn, so 300x300 turns by 90 while
        // 400x200 turns by 180. A round end with B = 0 does not count as square and also turns by
        // 180.
        bool square1 = std::fabs(e1.A - e1.B) < 0.1;
        bool square2 = std::fabs(e2.A - e2.B) < 0.1;
        bool rotated = params_.rotation == 1;
        if (square1 || (params_.binding == 0 && rotated &&
                        params_.bindPoint == 2 && square2))
          AddAngle(90);
        else
          AddAngle(180);
      }
      break;
    case 15:
    case 16:
    case 17:
    case 18:
      SetBindingByCommand(command);
      break;
    case 19:
      OnOrientationChanged(19);
      break;
    case 20:
      params_.binding = 0;
      params_.rotation = 0;
      break;
    case -2:
      CommitAtRecordPoint();
      break;
    default:
      break;
  }
  PrepareRequest();
  UpdateSnapState(true);
  return 1;
}

void CElement::ToggleAxis() {
  int16_t before = params_.binding;
  // Switches between 0 and 1. Binding 1 cannot be kept inside a duct, so the user is asked: yes
  // takes the element out of the duct, no restores the old binding.
  params_.binding = static_cast<int16_t>(1 - params_.binding);
  PrepareRequest();
  if (params_.binding == 1 && params_.inDuct) {
    if (AskYesNoId(708))
      params_.inDuct = 0;
    else
      params_.binding = before;
  }
  OnOrientationChanged(5);
  UpdateSnapState(true);
}

void CElement::Rotate() {
  if (type_ == kRectTee && params_.binding == 1) {
    ShowLibraryMessage(641);
    params_.rotation = 0;
    return;
  }
  // A quarter turn exchanges the sides, 400x200 becoming 200x400. Round ends have no second side
  // and are skipped, as a swap would move the diameter into B.
  for (int i = 0; i < 2; ++i)
    if (params_.end[i].B > 0.1) PACKED_SWAP(params_.end[i].A, params_.end[i].B);
  params_.rotation = static_cast<int16_t>(
      params_.rotation >= lastRotation_ ? 0 : params_.rotation + 1);
  OnOrientationChanged(6);
}

// ---------------------------------------------------------------------------
// Joining
// ---------------------------------------------------------------------------
bool CElement::SnapToEnd(double x, double y, bool fit) {
  // Looks for an end near the point, and on success params_ holds its position and section. The
  // previous values stay in snapshot_. With fit set, FitToNeighbor has the last word.
  if (Connections() == 0) return false;
  snapshot_ = params_;
  if (params_.inDuct) return committing_ ? true : TakePlaceOnDuct(x, y);
  ParamTest end;
  endRefused_ = false;
  if (!CurrentCommand || !CurrentCommand->SnapToConnection(&end, x, y)) {
    UpdateSnapState(true);
    return false;
  }
  if (!CanJoinEnd(&end)) {
    UpdateSnapState(false);
    return false;
  }
  UpdateSnapPoint(end);
  // Binding points 1 to 3 select ends 0 to 2; anything else falls back to end 0.
  int i = (params_.bindPoint >= 1 && params_.bindPoint <= 3)
              ? params_.bindPoint - 1
              : 0;
  params_.end[i].A = end.A;
  params_.end[i].B = end.B;
  // The rotation follows the neighbour's shape: 400x200 gives 0 and 200x400 gives 1, while the
  // half-turned values 2 and 3 are kept if they already suit it. Square and round sections leave
  // it alone.
  if (std::fabs(end.A - end.B) > 1e-9 && end.B != 0) {
    if (end.A > end.B) {
      if (params_.rotation != 2) params_.rotation = 0;
    } else if (params_.rotation != 3) {
      params_.rotation = 1;
    }
  }
  params_.x = end.x;
  params_.y = end.y;
  params_.z = end.z;
  if (fit) {
    int r = FitToNeighbor(end);
    if (r == 0) {
      UpdateSnapState(false);
      DeleteSnapMark();
      // Remembered so that ReportRefusedEnd can explain the refusal if the user picks this same
      // end.
      refusedEnd_ = end;
      endRefused_ = true;
      return false;
    }
    // Result 1 means the joined element must be confirmed by the user, which CommitPlacement does.
    if (r == 1) recheckAfterFit_ = 1;
  }
  UpdateSnapState(true);
  return true;
}

// Unlike SnapToEnd, this tests the end with AcceptsEnd and returns 1 even if the fit fails,
// showing that only through the cursor. With no ends in the drawing it returns 1 at once.
int CElement::AutoConnect(double x, double y) {
  if (params_.inDuct) return TakePlaceOnDuct(x, y) ? 1 : 0;
  if (Connections() == 0) return 1;
  ParamTest end;
  if (!CurrentCommand || !CurrentCommand->SnapToConnection(&end, x, y)) {
    UpdateSnapState(true);
    return 0;
  }
  if (!AcceptsEnd(end)) {
    UpdateSnapState(false);
    return 0;
  }
  UpdateSnapPoint(end);
  if (std::fabs(end.A - end.B) > 1e-9 && end.B != 0) {
    if (end.A > end.B) {
      if (params_.rotation != 2) params_.rotation = 0;
    } else if (params_.rotation != 3) {
      params_.rotation = 1;
    }
  }
  params_.x = end.x;
  params_.y = end.y;
  params_.z = end.z;
  // For direction code 0 a rectangular element is lowered by half its B: an end at 3000 with B =
  // 200 gives 2900.
  if (end.dirCode == 0 && params_.end[0].B > 0.1)
    params_.z -= params_.end[0].B / 2;
  if (FitToNeighbor(end) != 0) {
    UpdateSnapState(true);
    OrderEnd1Sides(&params_);
    OrderEnd2Sides(&params_);
  } else {
    UpdateSnapState(false);
    DeleteSnapMark();
  }
  return 1;
}

// Speaks only if the end at the pick lies within 0.1 of the one the last fit refused, so an old
// refusal is not reported for another end.
bool CElement::ReportRefusedEnd(double x, double y) {
  ParamTest end;
  if (!endRefused_ || params_.inDuct || !CurrentCommand ||
      !CurrentCommand->SnapToConnection(&end, x, y) ||
      HostDistance(end.x, end.y, refusedEnd_.x, refusedEnd_.y) > 0.1)
    return false;
  HostErrorMessage(
      (NamedText(name_, ids::kNoRowForSectionText) + SectionText(end.A, end.B))
          .c_str());
  return true;
}

bool CElement::UpdateSnapPoint(ParamTest end) {
  // With the end at least 1 from the origin, a shift of up to 0.9 on each axis counts as the same
  // point and returns false. Closer to the origin the tolerance shrinks with the distance.
  double tol = std::min(1.0, HostDistance(0, 0, end.x, end.y));
  if (std::fabs(end.x - snapX_) + 0.2 <= tol + 0.1 &&
      std::fabs(end.y - snapY_) + 0.2 <= tol + 0.1 &&
      std::fabs(end.z - snapZ_) + 0.2 <= tol + 0.1)
    return false;
  snapX_ = end.x;
  snapY_ = end.y;
  snapZ_ = end.z;
  ShowSnapMark(end.x, end.y);
  UpdateSnapState(true);
  return true;
}

void CElement::ShowSnapMark(double x, double y) {
  // The mark itself tolerates more: 10 or more from the origin, it is left in place until it is
  // over 9.9 off on some axis, which avoids redrawing it on small moves.
  double tol = std::min(10.0, HostDistance(0, 0, x, y));
  if (snapMark_ && HostGetObjParams(snapMark_, nullptr, 0, 0) == HOK_POINT) {
    HostPointRecord rec{};
    HostGetObjParams(snapMark_, &rec, sizeof rec, -1);
    if (std::fabs(rec.x - x) + 0.2 <= tol + 0.1 &&
        std::fabs(rec.y - y) + 0.2 <= tol + 0.1)
      return;
    DeleteSnapMark();
  }
  if (!params_.inDuct) snapMark_ = HostDrawPoint(x, y, 5);
}

void CElement::DeleteSnapMark() {
  // Shifting the remembered point by 2 exceeds the 0.9 tolerance of UpdateSnapPoint, so the same
  // end is taken as new next time and its mark is drawn again.
  snapX_ -= 2.0;
  snapY_ -= 2.0;
  snapZ_ -= 2.0;
  // The handle may outlive its object, so the host is asked whether it is still a point before
  // anything is deleted.
  if (snapMark_ && HostGetObjParams(snapMark_, nullptr, 0, 0) == HOK_POINT)
    DeleteDrawingObject(snapMark_);
}

bool CElement::SnapToDuct(double x, double y) {
  // Insertion works without the direction mode and with binding 0, so both are reset first.
  if (params_.placeMode || params_.binding) {
    PrepareRequest();
    params_.placeMode = 0;
    params_.binding = 0;
  }
  HostRef d = FindDuctAt(x, y, false);
  if (!d) {
    UpdateSnapState(false);
    return false;
  }
  int t = OwnMacroObjectType(d);
  double b1 = params_.end[0].B;
  // Round elements go only into round ducts and rectangular ones only into rectangular ducts,
  // judged by the second side of the first end.
  bool fits = (b1 <= 0.1 && t == kRoundDuct) || (b1 >= 0.1 && t == kRectDuct);
  if (!fits) {
    UpdateSnapState(false);
    return false;
  }
  // The duct must be at least as long as the element: one of 500 refuses an element with L = 600.
  // A duct with binding 1 is refused too.
  ElementParams duct;
  bool read = false;
  // Held at 0 only around the read; it has to be 1 again before any of the returns below.
  GlobalVent->databaseSwitching = 0;
  GlobalVent->ReadElementParams(t, d, &duct, true, false, &read);
  GlobalVent->databaseSwitching = 1;
  // A duct whose data cannot be read takes no insertion.
  if (!read || duct.L < params_.L || duct.binding == 1) {
    UpdateSnapState(false);
    return false;
  }
  UpdateSnapState(true);
  double fx, fy;
  if (!PicksDuct(x, y, ductX1_, ductY1_, ductX2_, ductY2_, duct.end[0].A, &fx,
                 &fy)) {
    UpdateSnapState(false);
    return false;
  }
  // Taken before the duct's section is adopted, so the comparison further down can tell whether
  // the section changed, and the old one can be restored.
  snapshot_ = params_;
  if (adoptDuctSection_) {
    params_.end[0].A = duct.end[0].A;
    params_.end[0].B = duct.end[0].B;
  }
  // With the half turn on, a duct at 30 places the element at 210.
  params_.angle = duct.angle + (halfTurnOnDuct_ ? 180 : 0);
  params_.z = duct.z;
  const EndParams& de = duct.end[0];
  if (std::fabs(de.A - de.B) > 0.1 && de.B > 0.1) {
    if (de.B < de.A + 0.1) {
      if (params_.rotation != 2) params_.rotation = 0;
    } else if (params_.rotation != 3) {
      params_.rotation = 1;
    }
  }
  if (std::fabs(params_.end[0].A - snapshot_.end[0].A) <= 0.1 &&
      std::fabs(params_.end[0].B - snapshot_.end[0].B) <= 0.1) {
    OnOrientationChanged(2);
    return true;
  }
  recheckAfterFit_ = 1;
  // A changed section needs its own catalogue record; when none is found, the section from
  // snapshot_ is put back.
  if (FindCatalogueRecord(-1)) {
    UpdateSnapState(true);
  } else {
    UpdateSnapState(false);
    params_.end[0].A = snapshot_.end[0].A;
    params_.end[0].B = snapshot_.end[0].B;
    snapshot_ = params_;
  }
  OnOrientationChanged(2);
  return true;
}

// ---------------------------------------------------------------------------
// The straight duct under the cursor
// ---------------------------------------------------------------------------
bool PicksDuct(double x, double y, double x1, double y1, double x2, double y2,
               double width, double* fx, double* fy) {
  // Drops a perpendicular from the point onto the axis and returns its foot in fx and fy. The
  // point must lie within half the width plus the pick band. A degenerate axis or width is refused
  // before any angle is computed.
  const double length = HostDistance(x1, y1, x2, y2);
  if (length < 0.1 || width < 0.05) return false;
  const double a = HostLineAngle(x1, y1, x2, y2);
  // Limiting the distance to both ends keeps the foot between them: on an axis from 0 to 1000, a
  // foot at 1200 is 1200 from the first end and is refused.
  return HostIntersectLines(x1, y1, a, x, y, a + 90, fx, fy) &&
         HostDistance(x, y, *fx, *fy) <= width / 2 + kDuctPickBand &&
         HostDistance(*fx, *fy, x1, y1) <= length + 0.1 &&
         HostDistance(*fx, *fy, x2, y2) <= length + 0.1;
}

bool CElement::TakePlaceOnDuct(double x, double y) {
  // The outcome is kept for CheckPlacementPoint, which reads it when the user picks.
  placeOnDuct_ = SnapToDuct(x, y) ? 1 : 0;
  return placeOnDuct_ != 0;
}

HostRef CElement::FindDuctAt(double x, double y, bool any) {
  int wanted = params_.end[0].B >= 0.1 ? 1 : 6;
  double fx, fy;
  // While the cursor stays on the duct found last, that duct is returned without searching or
  // reading again.
  if (ductObject_ &&
      PicksDuct(x, y, ductX1_, ductY1_, ductX2_, ductY2_, ductA_, &fx, &fy) &&
      HostObjectExists(ductObject_))
    return ductObject_;
  materialTaken_ = 0;
  ductX1_ = ductY1_ = 0;
  ductZ_ = 0;
  ductX2_ = ductY2_ = 0.1;
  // ductA_ is not reset with the other fields, so the width of the last duct still widens the
  // search: with A = 200 and a last width of 400 the radius is 300.
  double lastWidth = ductA_;
  ductObject_ = 0;
  double r = std::max(0.75 * params_.end[0].A, 0.75 * lastWidth);
  HostRef d = HostFindObjectAt(x, y, r);
  bool found = false;
  if (d) {
    int t = OwnMacroObjectType(d);
    // With any set, straight ducts of either shape are accepted instead of only the wanted one.
    if (t == wanted || (any && IsStraightDuct(t))) {
      ElementParams R;
      bool read = false;
      GlobalVent->databaseSwitching = 0;
      GlobalVent->ReadElementParams(t, d, &R, false, false, &read);
      GlobalVent->databaseSwitching = 1;
      const EndParams &e1 = R.end[0], &e2 = R.end[1];
      // The ends may differ in height by at most 0.1, so a rising duct is not taken.
      if (read && std::fabs(e1.z - e2.z) <= 0.1 &&
          PicksDuct(x, y, e1.x, e1.y, e2.x, e2.y, R.end[0].A, &fx, &fy)) {
        ductA_ = R.end[0].A;
        ductB_ = R.end[0].B;
        ductX1_ = e1.x;
        ductY1_ = e1.y;
        ductZ_ = e1.z;
        ductX2_ = e2.x;
        ductY2_ = e2.y;
        ductZ2_ = e2.z;
        ductObject_ = d;
        // Besides filling the duct fields, a hit also puts the duct's database name into the
        // shared secondText.
        CopyText(GlobalVent->secondText, R.database);
        // The material is copied once for each newly found duct; the flag was cleared when the
        // search began.
        if (takeDuctMaterial_ && !materialTaken_) {
          materialTaken_ = 1;
          params_.mat = R.mat;
        }
        found = true;
      }
    }
  }
  UpdateSnapState(found);
  // Returns 0 when the search failed, since ductObject_ was cleared before it.
  return ductObject_;
}

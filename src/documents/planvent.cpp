// Command 106: switching a system's working plane between its plan and a
// vertical section.
#include <cmath>
#include <string>
#include <vector>

#include "cdic.h"
#include "docvent.h"
#include "drawjournal.h"
#include "element.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

constexpr int kSectionLineMenu = 823;
constexpr int kPickPoints = 2;
constexpr double kPickRadius = 100.0;
// How far, in drawing units, a point may lie from the section line and still count as on it.
constexpr double kOnLine = 1.2;
constexpr double kArrowLength = 15.0;

int LayerState(HostRef layer) {
  HostLayerRecord rec{};
  HostGetObjParams(layer, &rec, sizeof rec, -1);
  return rec.state;
}

// The five points of a record, in and out by value.
struct RecordPoint {
  double x, y, z;
};
// Index 0 is the placement point, 1 to 3 are the ends in order and 4 is the separate fourth point;
// the section tests below rely on these positions.
void GetPoints(const ElementParams& p, RecordPoint out[5]) {
  out[0] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) out[i + 1] = {p.end[i].x, p.end[i].y, p.end[i].z};
  out[4] = {p.x4, p.y4, p.z4};
}
void SetPoints(ElementParams* p, const RecordPoint in[5]) {
  p->x = in[0].x, p->y = in[0].y, p->z = in[0].z;
  for (int i = 0; i < 3; ++i) {
    p->end[i].x = in[i + 1].x;
    p->end[i].y = in[i + 1].y;
    p->end[i].z = in[i + 1].z;
  }
  p->x4 = in[4].x, p->y4 = in[4].y, p->z4 = in[4].z;
}

// The side request's callback.
int HOSTCALLBACK CallBackCV(int command, double* x, double* y,
                            RequestInfo* info, void* preview, int dynamic) {
  auto* self = info ? static_cast<CPlanVent*>(info->user) : nullptr;
  if (!self) return 0;
  return self->TrackSectionDirection(
      command, *x, *y, info, static_cast<CursorPreview*>(preview), dynamic);
}

}  // namespace

// Gives both directions of a line the same angle, so one line does not yield two different
// sections. Inputs from 0 up to 360 end above 95 and at most 275: 90 and 270 both give 270, while
// 120 goes through 300 and 480 back to 120, as 300 does.
double NormalSectionAngle(double a) {
  if (a < 180) a += 180;
  if (a > 275 && a < 360) a += 180;
  if (a < 180) a += 180;
  if (a >= 360) a -= 360;
  return a;
}

bool IsPointOnSectionLine(double x0, double y0, double angle, double x,
                          double y) {
  double fx = x, fy = y;
  HostIntersectLines(x0, y0, angle, x, y, angle + 90, &fx, &fy);
  return HostDistance(x, y, fx, fy) <= kOnLine;
}

// Intersects the two endless lines, then accepts the crossing if neither segment end is farther
// from it than the segment's length plus 0.1. For a length of 1000, a crossing 300 from one end
// passes with 300 and 700; one 50 beyond an end fails with 1050.
bool SegmentCrossesSectionLine(double x0, double y0, double angle, double x1,
                               double y1, double x2, double y2) {
  double ix = 0, iy = 0;
  if (!HostIntersectLines(x0, y0, angle, x1, y1, HostLineAngle(x1, y1, x2, y2),
                          &ix, &iy))
    return false;
  const double length = HostDistance(x1, y1, x2, y2) + 0.1;
  return HostDistance(ix, iy, x1, y1) <= length &&
         HostDistance(ix, iy, x2, y2) <= length;
}

CPlanVent::CPlanVent() {
  LifetimeLog().push_back("+CPlanVent");
  HostViewRecord view{};
  if (HostRef v = HostGetCurrent(HOST_CURRENT_VIEW);
      v && HostGetObjParams(v, &view, sizeof view, -1))
    scale_ = view.scale;
  // BuildSectionArrow divides by the scale, so a missing, zero or negative one becomes 1.
  if (!(scale_ > 0)) scale_ = 1.0;
}

CPlanVent::~CPlanVent() { LifetimeLog().push_back("-CPlanVent"); }

void CPlanVent::Finish() {}

bool CPlanVent::MakeSectionView() { return SectionView() != 0; }

// Moves the elements on a chosen line from the plan layers into section layers, then shows the
// section of the start layer. On a section layer the same command goes back to the plan. Returns 0
// when the user gives up or nothing moved.
int CPlanVent::SectionView() {
  if (!CheckDocumentKind(0, true)) return 0;
  char database[20] = {};
  GlobalVent->GetDatabaseName(database);
  if (IsSectionLayerCurrent()) return ReturnToPlan();
  const int start = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  RescanAllConnections();

  double x = 0, y = 0, a = 0;
  int16_t side = 0;
  const std::string title = DicString(ids::kNewViewTitle),
                    prompt = DicString(ids::kNewViewPrompt);
  for (;;) {
    RequestInfo info{};
    info.title = title.c_str();
    info.prompt = prompt.c_str();
    info.menu = kSectionLineMenu;
    double px = 0, py = 0;
    const int answer = HostCursorProcess(&info, &px, &py, nullptr);
    if (answer == 0) return 0;
    if (answer == -1) {
      HostRef object = HostFindObjectAt(px, py, kPickRadius);
      if (!object || !HostObjectExists(object) ||
          GlobalVent->GetElementType(object) <= 0) {
        ShowLibraryMessage(ids::kNoElementText);
        continue;
      }
      HostGetMacroPlacement(object, &x, &y, &a);
    } else if (answer == kPickPoints) {
      AuxLinePick pick;
      double lx = px, ly = py, la = 0;
      if (!PickAuxLine(&pick, &lx, &ly, &la)) continue;
      x = lx, y = ly, a = la;
    } else {
      continue;  // the menu's "pick a duct" (1) and anything else: ask again
    }
    a = NormalSectionAngle(a);
    side = AskSectionSide(x, y, a);
    if (side == -3) continue;
    // Viewing from the negative side adds half a turn, so the two views of one line are different
    // sections: 180 becomes 360. A cursor on the line itself (0) counts as the positive side.
    if (side == -1) {
      a += 180;
    } else {
      side = 1;
    }
    break;
  }
  double fx = 0, fy = 0;
  // c is the line's distance from the origin, signed by the direction of the perpendicular foot: a
  // foot at (0, 500) gives 500, one at (0, -500) gives -500. The limit just below 180 puts a foot
  // on the negative x axis on the negative side despite rounding.
  HostIntersectLines(0, 0, a + 90, x, y, a, &fx, &fy);
  double c = HostDistance(0, 0, fx, fy);
  if (c > 0 && HostLineAngle(0, 0, fx, fy) >= 179.99999) c = -c;

  // Taken once before the loop, so section layers made during it are not visited as sources.
  const std::vector<HostRef> layers = DocumentLayers();
  bool chooseTarget = true, complete = true, madeTarget = false, moved = false;
  int target = -1, result = -1;
  std::vector<std::pair<HostRef, int>> shownBefore;
  for (HostRef layer : layers) {
    const int state = LayerState(layer);
    if (state == 1 || state == 2) {
      shownBefore.emplace_back(layer, state);
      SetLayerState(layer, 0);
    }
    const int number = HostLayerNumber(layer);
    int linked = number;
    short isPlan = 0;
    double value = 0, coefficient = 0;
    if (ReadLayerPlane(&linked, &isPlan, &value, &coefficient) != 1) continue;
    const std::vector<HostRef> macros = ObjectsOf(HIK_MACROS, layer);
    HostRef group = HostOpenGroup(1);
    // A target is looked for again only after the last one received elements; a plan layer with
    // nothing on the line passes its target on. An existing layer is reused when its angle is
    // within 0.5, its offset within 1.5 and its side is equal.
    if (chooseTarget) {
      target = -1;
      for (HostRef l : layers) {
        ParamView row;
        ReadLayerSystem(HostLayerNumber(l), &row);
        if (row.section == 1 && std::fabs(row.value - a) < 0.5 &&
            std::fabs(row.coefficient - c) < 1.5 && row.dirSign == side) {
          target = HostLayerNumber(l);
          break;
        }
      }
      madeTarget = target < 0;
      if (madeTarget) target = NextFreeLayer();
      chooseTarget = false;
    }
    HostSetCurrentLayer(target);
    std::vector<std::pair<double, double>> points, scratch;
    ElementParams record;
    moved_.clear();
    for (HostRef o : macros)
      if (HostObjectExists(o) &&
          !MoveElementToSection(o, x, y, a, &record, true, &points))
        complete = false;
    DeleteMovedObjects();
    // Transitions, S-offsets and radial fans may lead off the line, so the pass is repeated with a
    // parallel line through the far end of each. These passes collect no more points, so this goes
    // one step only. The layer is listed again because earlier passes deleted objects from it.
    for (const auto& p : points) {
      moved_.clear();
      for (HostRef o : ObjectsOf(HIK_MACROS, layer))
        if (!MoveElementToSection(o, p.first, p.second, a, &record, false,
                                  &scratch))
          complete = false;
      DeleteMovedObjects();
    }
    HostCloseGroup();
    GlobalVent->FindDatabase(database, GlobalVent->ProjConfig().database);
    // The section layer is tied to its plan layer's number here, together with the angle, offset
    // and side; an empty group leaves the target free for the next layer.
    if (HostGroupCount(group) > 0) {
      CommitDrawingGroup(group);
      MakeSectionAttr(target, number, a, c, fx, fy, side);
      chooseTarget = true;
      moved = true;
      if (number == start) result = target;
    }
    HostReleaseGroup(group);
  }
  // A layer made for a section that received nothing is not kept.
  if (!chooseTarget && madeTarget) {
    HostRef made = HostLayerByNumber(target);
    if (made && ObjectsOf(HIK_LAYER_OBJECTS, made).empty()) {
      HostSetCurrentLayer(start);
      DeleteDrawingObject(made);
    }
  }
  // Nothing moved (say the elements on the line do not read): no section,
  // the layers shown as they were, what did not read named.
  if (!moved) {
    for (const auto& [layer, state] : shownBefore)
      if (HostObjectExists(layer))
        SetLayerState(layer, static_cast<short>(state));
    HostSetCurrentLayer(start);
    unreadable_.Report();
    if (!complete) ShowLibraryMessage(ids::kViewNotCompleteText);
    HostRedraw(2);
    return 0;
  }
  // Without elements from the start layer the start layer serves.
  if (result < 0) result = start;
  HostSetCurrentLayer(result);
  ParamView current;
  ReadLayerSystem(result, &current);
  for (HostRef layer : DocumentLayers()) {
    const int number = HostLayerNumber(layer);
    int linked = number, dirSign = 0;
    short isPlan = 0;
    double value = 0, coefficient = 0;
    const int kind = ReadLayerPlaneFor(&linked, &isPlan, &value, &coefficient,
                                       &dirSign, current.kind, current.number);
    if (number == result) continue;
    const bool beside = kind == 2 && std::fabs(value - a) < 0.1 &&
                        std::fabs(coefficient - c) < 0.1 && dirSign == side;
    SetLayerState(layer, beside ? 1 : 2);
  }
  HostSetCurrentLayer(result);
  MarkFreeEnds();
  unreadable_.Report();
  if (!complete) ShowLibraryMessage(ids::kViewNotCompleteText);
  const std::vector<HostRef> shown =
      ObjectsOf(HIK_MACROS, HostLayerByNumber(result));
  if (shown.empty()) {
    HostRedraw(2);
    return 0;
  }
  HostRef group = HostOpenGroup(0);
  HostCloseGroup();
  for (HostRef o : shown) HostAddToGroup(group, o);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (HostGetBoundingBox(group, &x0, &y0, &x1, &y1)) {
    HostConvertViewPoint(&x0, &y0);
    HostConvertViewPoint(&x1, &y1);
    HostZoomToRect(x0 - 100, y0 - 100, x1 + 100, y1 + 100);
  }
  HostReleaseGroup(group);
  return 1;
}

// Undoes SectionView for the current plane: elements of the matching section layers go back to
// their plan layers, and emptied layers are deleted. Returns 0 when there is no section or the
// user declines.
int CPlanVent::ReturnToPlan() {
  double a = 0, c = 0;
  if (!GetCurrentSection(&a, &c, true) || !AskYesNoId(ids::kBackToPlanQuestion))
    return 0;
  char database[20] = {};
  GlobalVent->GetDatabaseName(database);
  int plan = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  short isPlan = 0;
  double value = 0, coefficient = 0;
  // ReadLayerPlane replaces the number passed in by the linked one: this call leads from the
  // section layer to its plan layer, the next from there to the base by which the final loop finds
  // related plan layers.
  ReadLayerPlane(&plan, &isPlan, &value, &coefficient);
  int base = plan;
  ReadLayerPlane(&base, &isPlan, &value, &coefficient);
  bool complete = true;
  for (HostRef layer : DocumentLayers()) {
    const int state = LayerState(layer);
    if (state == 1 || state == 2) SetLayerState(layer, 0);
    const int number = HostLayerNumber(layer);
    int planOf = number;
    // The side needs no test of its own, since opposite views of a line differ by 180 in angle.
    if (ReadLayerPlane(&planOf, &isPlan, &value, &coefficient) != 2 ||
        std::fabs(value - a) >= 0.1 || std::fabs(coefficient - c) >= 0.1)
      continue;
    HostSetCurrentLayer(number);
    moved_.clear();
    for (HostRef o : ObjectsOf(HIK_MACROS, layer)) {
      const int32_t type = GlobalVent->GetElementType(o);
      if (type <= 0) continue;
      ElementParams record;
      bool read = false;
      GlobalVent->ReadElementParams(type, o, &record, true, true, &read);
      // The element is read with its section layer current and rebuilt with the plan layer
      // current. One that fails stays where it is, so its layer is not empty and survives.
      HostSetCurrentLayer(planOf);
      if (!read) unreadable_.Note(type, o);
      if (read && MoveElementToPlan(a, o, type, record, true, -1))
        moved_.push_back(o);
      else
        complete = false;
      HostSetCurrentLayer(number);
    }
    DeleteMovedObjects();
    // Only the library's own marks go with the elements (level lines and
    // free-end marks); anything else keeps the layer.
    for (HostRef o : ObjectsOf(HIK_LAYER_OBJECTS, layer)) {
      const int kind = HostGetObjParams(o, nullptr, 0, 0);
      if (kind == HOK_AUX_LINE || kind == HOK_COMPOUND) DeleteDrawingObject(o);
    }
    // Leaves the layer before it may be deleted.
    HostSetCurrentLayer(plan);
    if (ObjectsOf(HIK_LAYER_OBJECTS, layer).empty())
      DeleteDrawingObject(layer);
    else
      complete = false;
  }
  HostSetCurrentLayer(plan);
  for (HostRef layer : DocumentLayers()) {
    const int number = HostLayerNumber(layer);
    int linked = number;
    const int kind = ReadLayerPlane(&linked, &isPlan, &value, &coefficient);
    SetLayerState(layer,
                  (kind == 1 && linked == base) || number == base ? 1 : 2);
  }
  HostSetCurrentLayer(plan);
  HostRedraw(2);
  GlobalVent->FindDatabase(database, GlobalVent->ProjConfig().database);
  unreadable_.Report();
  if (!complete) ShowLibraryMessage(ids::kViewNotCompleteText);
  return 1;
}

// Returns false only when an element on the line could not be created or rebuilt. True also covers
// objects that are no element, do not read or lie off the line, so what was moved is known from
// moved_, not from the result.
bool CPlanVent::MoveElementToSection(
    HostRef object, double x0, double y0, double a, ElementParams* record,
    bool collect, std::vector<std::pair<double, double>>* points) {
  const int32_t type = GlobalVent->GetElementType(object);
  if (type <= 0) return true;
  bool read = false;
  GlobalVent->ReadElementParams(type, object, record, true, true, &read);
  // A block that does not read is never rewritten; it is named once, in
  // the first pass over its layer.
  if (!read) {
    if (collect) unreadable_.Note(type, object);
    return true;
  }
  RecordPoint pt[5];
  GetPoints(*record, pt);
  const bool end1 = IsPointOnSectionLine(x0, y0, a, pt[1].x, pt[1].y);
  const bool end2 = !end1 && IsPointOnSectionLine(x0, y0, a, pt[2].x, pt[2].y);
  const bool on =
      end1 || end2 || IsPointOnSectionLine(x0, y0, a, pt[3].x, pt[3].y) ||
      IsPointOnSectionLine(x0, y0, a, pt[4].x, pt[4].y) ||
      SegmentCrossesSectionLine(x0, y0, a, pt[1].x, pt[1].y, pt[2].x, pt[2].y);
  if (!on) return true;
  if (collect && (type == kRectTransition || type == kRectRoundTransition ||
                  type == kRadialFan || type == kRectSOffset)) {
    if (end1) points->emplace_back(pt[2].x, pt[2].y);
    if (end2) points->emplace_back(pt[1].x, pt[1].y);
  }
  CElement* e = GlobalVent->CreateElement(static_cast<uint32_t>(type));
  if (!e) return false;
  // The frame is turned by a about the origin, not about the picked point, so MoveElementToPlan
  // can undo it knowing only the angle. The record then holds position along the line, height, and
  // depth across it. With a = 180 the plan point (100, 50, 3000) becomes (-100, -50) locally, is
  // mirrored to 100 and is stored as (100, 3000, -50).
  HostBeginLocalFrame(0, 0, a, 1.0);
  for (RecordPoint& p : pt) {
    double u = p.x, v = p.y;
    HostPointToLocal(&u, &v);
    if (a >= 90) u = -u;
    p = {u, p.z, v};
  }
  HostEndLocalFrame();
  SetPoints(record, pt);
  record->angle = 0;
  // z is the depth across the line by now, not the height. A tap whose first end lies more than 3
  // below its fourth point in depth is left in the plan, without counting as a failure: depths 0
  // and 200 are skipped, 0 and 2 are moved.
  if (IsTap(type) && pt[1].z < pt[4].z - 3.0) {
    delete e;
    return true;
  }
  const bool ok = e->RebuildObject(object, record, true, -1);
  if (ok) moved_.push_back(object);
  delete e;
  return ok;
}

// Reverses the change of axes in MoveElementToSection: the mirroring comes first, then the turn
// back. (100, 3000, -50) with a = 180 returns to (100, 50, 3000). The record is a copy, so the
// caller's stays in section coordinates.
bool CPlanVent::MoveElementToPlan(double a, HostRef object, int type,
                                  ElementParams record, bool flag, int mode) {
  CElement* e = GlobalVent->CreateElement(static_cast<uint32_t>(type));
  if (!e) return false;
  RecordPoint pt[5];
  GetPoints(record, pt);
  HostBeginLocalFrame(0, 0, a, 1.0);
  for (RecordPoint& p : pt) {
    double x = p.x, y = p.z;
    const double z = p.y;
    if (a >= 90) x = -x;
    HostPointFromLocal(&x, &y);
    p = {x, y, z};
  }
  HostEndLocalFrame();
  SetPoints(&record, pt);
  // Placement angles are kept in [0, 360): a section seen from the other
  // side has an angle of 360 or more.
  double angle = a;
  NormalizeAngle(&angle);
  record.angle = angle;
  const bool ok = e->RebuildObject(object, &record, flag, mode);
  delete e;
  return ok;
}

void CPlanVent::DeleteMovedObjects() {
  for (HostRef o : moved_)
    if (HostObjectExists(o)) DeleteDrawingObject(o);
  moved_.clear();
}

// Shows the line with an arrow following the cursor and returns the chosen side: -1 or 1, 0 with
// the cursor on the line, -3 when no direction was confirmed. The line is kept in members because
// the callback needs it while the host waits.
int16_t CPlanVent::AskSectionSide(double x, double y, double angle) {
  lineX_ = x, lineY_ = y, lineAngle_ = angle;
  HostRef aux = HostDrawAuxLine(x, y, angle);
  HostHighlight(aux, 1);
  arrowZoom_ = HostGetZoom();
  if (!(arrowZoom_ > 0)) arrowZoom_ = 1.0;
  double cx = x, cy = y;
  HostGetCursorPos(&cx, &cy, 0);
  const std::string prompt = DicString(ids::kDirectionPrompt);
  RequestInfo info{};
  info.title = prompt.c_str();
  info.prompt = prompt.c_str();
  info.callback = CallBackCV;
  info.user = this;
  CursorPreview preview{};
  preview.kind = 6;
  preview.u.g.group = BuildSectionArrow(cx, cy);
  directionGiven_ = 0;
  HostCursorProcess(&info, &cx, &cy, &preview);
  DeleteDrawingObject(aux);
  for (HostRef g : arrowGroups_)
    if (HostObjectExists(g)) HostReleaseGroup(g);
  arrowGroups_.clear();
  arrow_ = 0;
  if (!directionGiven_) return -3;
  HostGetCursorPos(&cx, &cy, 0);
  double fx = cx, fy = cy;
  SectionLineFoot(&fx, &fy, cx, cy);
  if (HostDistance(cx, cy, fx, fy) < 0.1) return 0;
  // The sign of the local y gives the side. On a line at 180 through the origin, a cursor at (0,
  // 100) has local y -100 and gives -1.
  HostBeginLocalFrame(x, y, angle, 1.0);
  double lx = cx, ly = cy;
  HostPointToLocal(&lx, &ly);
  HostEndLocalFrame();
  return ly < 0 ? -1 : 1;
}

// A non-dynamic call is the confirmation and sets the flag AskSectionSide tests; cursor movements
// clear it and drag the arrow.
int CPlanVent::TrackSectionDirection(int, double x, double y, RequestInfo*,
                                     CursorPreview* preview, int dynamic) {
  directionGiven_ = 0;
  if (!dynamic) {
    directionGiven_ = 1;
    return 0;
  }
  const double zoom = HostGetZoom();
  double fx = x, fy = y;
  const double b = SectionLineFoot(&fx, &fy, x, y);
  // An arrow has a fixed length in the drawing, so a zoom change needs a new one. It joins the
  // preview's group, since that is the group the request was started with.
  if (zoom > 0 && std::fabs(zoom * 100000 - arrowZoom_ * 100000) > 0.01) {
    arrowZoom_ = zoom;
    if (arrow_) DeleteDrawingObject(arrow_);
    BuildSectionArrow(fx, fy);
    if (preview && preview->kind == 6 && preview->u.g.group)
      HostAddToGroup(preview->u.g.group, arrow_);
  }
  // Close to the line the direction from foot to cursor is undefined, so the arrow keeps its last
  // position.
  if (arrow_ && HostDistance(x, y, fx, fy) > 0.1)
    PlaceDrawingMacro(arrow_, fx, fy, b, 0);
  return 1;
}

double CPlanVent::SectionLineFoot(double* fx, double* fy, double x,
                                  double y) const {
  *fx = x, *fy = y;
  HostIntersectLines(lineX_, lineY_, lineAngle_, x, y, lineAngle_ + 90, fx, fy);
  return HostLineAngle(*fx, *fy, x, y);
}

HostRef CPlanVent::BuildSectionArrow(double x, double y) {
  double fx = x, fy = y;
  const double b = SectionLineFoot(&fx, &fy, x, y);
  const float h = static_cast<float>(kArrowLength / arrowZoom_ / scale_);
  const double k = 0.25 * h;
  HostRef group = HostOpenGroup(1);
  HostBeginMacro(0);
  // The tip is at the macro's origin, so placing the macro on the foot makes the arrow touch the
  // line. Its length at zoom 0.5 and scale 1 is 30.
  HostDrawLine(0, 0, h, 0, 1);
  HostDrawLine(0, 0, k * HostCosDeg(25), k * HostSinDeg(25), 1);
  HostDrawLine(0, 0, k * HostCosDeg(-25), k * HostSinDeg(-25), 1);
  arrow_ = HostEndCompound();
  PlaceDrawingMacro(arrow_, fx, fy, b, 0);
  HostCloseGroup();
  arrowGroups_.push_back(group);
  return group;
}

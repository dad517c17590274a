/*
 * Lets the user draw a duct run point by point, then builds it from straight ducts, elbows and
 * S-offsets. Run opens the host's cursor request, OnCallBackC31 passes moves, menu commands and
 * clicks to the handlers, and BuildRun starts once the request has ended. Two points per segment
 * in points_ and one entry in elements_ describe the run, and counter_ grows by two with each
 * segment. Until the build, accepted segments stand in the drawing as marker macros, which are
 * deleted before real elements are placed. WalkRun then goes over the run twice, first to check
 * and then to place.
 */
#include "crubconst.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cdic.h"
#include "drawjournal.h"
#include "elemtypes.h"
#include "layerattr.h"
#include "libexport.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"
#include "turncir.h"
#include "turnrect.h"

namespace {
constexpr int kRunCursor = 4001;
constexpr int kPointsMenu = 836;         // 1: points
constexpr int kPointsSOffsetMenu = 875;  // 1: points, 2: S-offset
constexpr int kSOffsetMenu = 874;        // 3: no S-offset
constexpr int kSOffsetTable = 20;
constexpr double kShortestDuct = 2.1;

// With no current command the run is treated as free, as if the drawing had no connections.
int Connections() {
  return CurrentCommand ? CurrentCommand->ConnectionCount() : 0;
}

void RescanConnections() {
  if (CurrentCommand) CurrentCommand->RescanConnections();
}

// The difference of two directions in degrees, in [0, 180]: 359.99° and
// 0.01° are 0.02° apart.
double AngleGap(double a, double b) {
  // std::remainder takes the nearest multiple of 360, so its result lies between -180 and 180: 350
  // - 10 = 340 becomes -20, and the gap is 20.
  return std::fabs(std::remainder(a - b, 360.0));
}

// Direction of (x, y) seen from a frame at (ox, oy) turned by angle, in
// [0°, 360°); its local x in *lx.
double LocalDirection(double ox, double oy, double angle, double x, double y,
                      double* lx = nullptr) {
  // The local frame is open only for the conversion; left open, it would also apply to whatever is
  // drawn next.
  HostBeginLocalFrame(ox, oy, angle, 1.0);
  HostPointToLocal(&x, &y);
  HostEndLocalFrame();
  if (lx) *lx = x;
  return HostLineAngle(0, 0, x, y);
}

// Both the number and the library file must match, since a macro of another library may carry the
// same number.
bool IsRunMarker(HostRef object) {
  char path[255] = {}, name[80] = {};
  int number = 0;
  if (!HostGetMacroOwner(object, path, sizeof path, name, sizeof name, &number))
    return false;
  // Forces an end to the string, so that strstr cannot read past the buffer if the host filled it
  // completely.
  path[254] = 0;
  return number == kDuctRun && std::strstr(path, kLibraryFile);
}

}  // namespace

// ---------------------------------------------------------------------------
// Exported callback
// ---------------------------------------------------------------------------
LIBEXPORT int ExportCallBackC31(
    int command, double* x, double* y, RequestInfo* info, void* preview,
    int dynamic) __asm__("\"CRubConst::CallBackC31\"");
// The asm label of the declaration above fixes the exported symbol, so it must stay on a
// declaration that comes before this definition.
LIBEXPORT int ExportCallBackC31(int command, double* x, double* y,
                                RequestInfo* info, void* preview, int dynamic) {
  return CRubConst::CallBackC31(command, x, y, info, preview, dynamic);
}

int CRubConst::CallBackC31(int command, double* x, double* y, RequestInfo* info,
                           void* preview, int dynamic) {
  // Run puts the object into info->user; without it, or without coordinates, there is nothing to
  // dispatch to.
  if (!info || !info->user || !x || !y) return 0;
  auto* self = static_cast<CRubConst*>(info->user);
  return self->OnCallBackC31(command, *x, *y, info,
                             static_cast<CursorPreview*>(preview), dynamic);
}

// ---------------------------------------------------------------------------
// Construction and the element operations
// ---------------------------------------------------------------------------
CRubConst::CRubConst(int ductType) {
  type_ = static_cast<ElemType>(ductType);
  SetTypeName();
  run_.Clear();
  flag2_ = 1;
  rect_.ApplyDefaultInsulation();
  cir_.ApplyDefaultInsulation();
  sOffset_.ApplyDefaultInsulation();
}

CRubConst::~CRubConst() {
  // The preview group and the point array are host handles that no member destructor releases.
  // Both calls do nothing when Run has already released them.
  DropPreviewGroup();
  FreePoints();
}

int CRubConst::Draw(int) { return 1; }

CElement& CRubConst::Template() {
  if (RunIsRect()) return rect_;
  return cir_;
}

// The template for the section does the search on a copy of run_. The result is copied back only
// on a hit, so a miss leaves the run's sizes as they were.
int CRubConst::FindCatalogueRecord(int flag) {
  if (RunIsRect())
    rect_.SetTolerances(joinTolerance_, secondTolerance_);
  else
    cir_.SetTolerances(joinTolerance_, secondTolerance_);
  CElement& t = Template();
  t.Params() = run_;
  int found = t.FindCatalogueRecord(flag);
  if (found > 0) run_ = t.Params();
  return found;
}

bool CRubConst::AcceptsEnd(ParamTest end) { return Template().AcceptsEnd(end); }

bool CRubConst::MaterialComplete() const {
  return run_.mat.density != 0 && run_.mat.thickness != 0;
}

// S-offsets need a rectangular section, a complete material and a catalogue file for their table;
// the tests run in that order, so the file is looked up last.
bool CRubConst::OffersSOffsets() {
  char path[255] = "";
  return RunIsRect() && MaterialComplete() &&
         LookupCatalogueFile(kSOffsetTable, path);
}

// A click in S-offset mode is accepted only while a phantom is in the drawing and some rows match.
bool CRubConst::SOffsetShown() {
  const HostRef phantom = sOffset_.PhantomObject();
  return phantom && HostObjectExists(phantom) && !sOffset_.MatchingRows.empty();
}

// ---------------------------------------------------------------------------
// Phantom and preview
// ---------------------------------------------------------------------------
void CRubConst::MakeSectionPhantom(double length, double width) {
  // The phantom lies along local x from the origin and is centred on y = 0, so PlaceDrawingMacro
  // can set it at the last point and turn it.
  const double w = std::fabs(width);
  HostBeginMacro(0);
  if (std::fabs(length) > 0.001) {
    HostDrawLine(0, -w / 2, length, -w / 2, HOST_STYLE_THIN);
    HostDrawLine(length, w / 2, 0, w / 2, HOST_STYLE_THIN);
  }
  if (w > 0.001) {
    HostDrawLine(length, -w / 2, length, w / 2, HOST_STYLE_THIN);
    HostDrawLine(0, w / 2, 0, -w / 2, HOST_STYLE_THIN);
  }
  phantom_ = HostEndCompound();
}

// Overwrites the stored group handle without releasing the old group, so callers must first drop
// the group or hand it over and clear the handle. With place false the phantom stays where it was
// drawn, at the origin.
HostRef CRubConst::NewPreviewGroup(double length, double width, bool place) {
  HostRef group = HostOpenGroup(1);
  MakeSectionPhantom(length, width);
  if (place) PlaceDrawingMacro(phantom_, lastX_, lastY_, direction_, 0);
  HostCloseGroup();
  preview_.kind = 6;
  preview_.u.g.group = group;
  return group;
}

void CRubConst::DropPreviewGroup() {
  HostRef group = preview_.u.g.group;
  if (group && HostObjectExists(group)) HostReleaseGroup(group);
  // Clearing the handle makes a second call harmless.
  preview_.u.g.group = 0;
}

// prompt_ owns the text, while request_ and info hold bare pointers into it. Both are set again
// with each new text, because the assignment may free the buffer they pointed to.
void CRubConst::SetPrompt(RequestInfo* info, int id) {
  prompt_ = Dic->GetText(id).c_str();
  request_.prompt = prompt_.c_str();
  if (info) info->prompt = prompt_.c_str();
}

// request_ and the host's info may be two separate structures, so the menu is written to both.
void CRubConst::SetMenu(RequestInfo* info, int menu) {
  request_.menu = menu;
  if (info) info->menu = menu;
}

// ---------------------------------------------------------------------------
// The point array
// ---------------------------------------------------------------------------
void CRubConst::AddPoint(double x, double y) {
  point_[0] = x;
  point_[1] = y;
  HostArrayAdd(points_, -1, point_, sizeof point_);
}

void CRubConst::GetPoint(int index, double* x, double* y) {
  // point_ is the buffer shared with AddPoint; it is zeroed so that a failed read gives (0, 0) and
  // not the point handled before.
  point_[0] = point_[1] = 0;
  HostArrayGet(points_, index, point_, sizeof point_);
  *x = point_[0];
  *y = point_[1];
}

void CRubConst::FreePoints() {
  // May be called repeatedly: the handle is cleared below, and both the exits of BuildRun and the
  // destructor come here.
  if (!points_) return;
  HostArrayClear(points_);
  HostArrayDelete(points_);
  points_ = 0;
}

// ---------------------------------------------------------------------------
// The point request
// ---------------------------------------------------------------------------
int CRubConst::Run(ElementParams* record) {
  if (!record) return 0;
  run_ = *record;
  counter_ = 0;
  FreePoints();
  points_ = HostArrayCreate(2, nullptr);
  elements_.clear();
  drawingFlag_ = 1;  // waiting for the first point
  flag2_ = 1;        // first callback of the run
  startOnEnd_ = 0;
  previousKind_ = kStraight;
  phantomLength_ = 0;

  // Held in a member because request_.title points into it for as long as the request runs.
  title_ = Dic->GetText(ids::kStraightDuctTitleText).c_str();
  request_ = RequestInfo{};
  request_.title = title_.c_str();
  SetPrompt(nullptr, ids::kDuctFirstPrompt);
  request_.cursor = kRunCursor;
  request_.callback = ExportCallBackC31;
  request_.user = this;
  sOffsetOffered_ = OffersSOffsets() ? 1 : 0;
  // The run's S-offsets are of the run's material.
  sOffset_.Params().mat = run_.mat;
  // A free run does not get the S-offset item yet: its direction is unknown until the first
  // segment is drawn, and OnNextPoint adds the item then.
  request_.menu = (sOffsetOffered_ && Connections() != 0) ? kPointsSOffsetMenu
                                                          : kPointsMenu;

  mode_ = kStraight;
  lastX_ = lastY_ = 0;
  direction_ = 0;
  preview_ = CursorPreview{};
  NewPreviewGroup(1.0, 1.0, false);
  run_.binding = 0;

  HostUpdateRequest(&request_, &preview_);
  double x = 0, y = 0;
  // The whole dialogue takes place inside this call, through the callback; x and y are not used
  // afterwards.
  HostCursorProcess(&request_, &x, &y, &preview_);
  // Removed before the build, so that the last phantom is not left among the real elements.
  DropPreviewGroup();
  DeleteSnapMark();
  return BuildRun(record);
}

int CRubConst::OnCallBackC31(int command, double x, double y, RequestInfo* info,
                             CursorPreview* preview, int dynamic) {
  // The rescan happens on the first callback of a run only, and only if no connections are known
  // yet.
  if (flag2_) {
    flag2_ = 0;
    if (Connections() == 0) RescanConnections();
  }
  int result = 1;
  if (dynamic) {
    result = OnCursorMoved(x, y, info);
  } else if (command == 1 || command == 3) {
    // Commands 1 and 3 both return to straight ducts: 1 is the item for points, 3 the one that
    // leaves S-offset mode.
    mode_ = kStraight;
    SetMenu(info, (sOffsetOffered_ && sOffsetFits_ != 0) ? kPointsSOffsetMenu
                                                         : kPointsMenu);
    SetPrompt(info, ids::kDuctNextPrompt);
    HostUpdateRequest(info, &preview_);
  } else if (command == 2) {
    if (sOffsetFits_ != 0) {
      mode_ = kSOffset;
      SetMenu(info, kSOffsetMenu);
    } else {
      // No S-offset fits the run: it goes on with straight ducts.
      mode_ = kStraight;
      SetMenu(info, kPointsMenu);
    }
  } else if (command == -1) {
    // Command -1 is a click; drawingFlag_ tells whether it sets the start of the run or ends a
    // segment.
    result = drawingFlag_ ? OnFirstPoint(x, y, info) : OnNextPoint(x, y, info);
  }
  // The host shows the preview it was handed.
  if (preview && preview != &preview_) *preview = preview_;
  return result;
}

int CRubConst::OnFirstPoint(double x, double y, RequestInfo* info) {
  // Cleared in advance; each refusal below sets it to 1 again and returns 1, so that the next
  // click is once more taken as the first point.
  drawingFlag_ = 0;
  SetPrompt(info, ids::kDuctNextPrompt);
  ParamTest end;
  bool onEnd = CurrentCommand && CurrentCommand->SnapToConnection(&end, x, y) &&
               AcceptsEnd(end) && end.dirCode == 0;
  if (onEnd) {
    DeleteSnapMark();
    startOnEnd_ = 1;
    direction_ = previousDirection_ = end.angle;
    x = end.x;
    y = end.y;
    // The end's section is put into run_ before the search, so the old sizes are kept to undo this
    // when no catalogue row fits.
    const double oldA = run_.end[0].A, oldB = run_.end[0].B;
    run_.end[0].A = end.A;
    run_.end[0].B = end.B;
    sOffsetFits_ = sOffset_.FitToEnd(end) ? 1 : 0;
    sOffsetStart_ = end.angle;
    // Keeps one click from showing the same message twice, when neither an S-offset nor a duct
    // fits.
    bool told = false;
    if (mode_ == kSOffset && !sOffsetFits_) {
      ShowLibraryMessage(ids::kNoFittingText);
      told = true;
      mode_ = kStraight;
      SetMenu(info, kPointsMenu);
    }
    if (!MatchCatalogueToEnd(end, 1, end.A, end.B)) {
      run_.end[0].A = oldA;
      run_.end[0].B = oldB;
      if (!told) ShowLibraryMessage(ids::kNoFittingText);
      drawingFlag_ = 1;
      return 1;
    }
    if (end.B > 0.1) {
      // A 400x200 end gets rotation 0 and a 200x400 end rotation 1. Equal sides, say 300x300,
      // first get 1 here and are set back to 0 below.
      run_.rotation = end.A > end.B ? 0 : 1;
      OrderEnd1Sides(&run_);
      if (std::fabs(run_.end[0].A - run_.end[0].B) < 0.1) run_.rotation = 0;
    }
    run_.z = end.z;
  } else {
    double angle = 0, coefficient = 0;
    // A free start is accepted only if the drawing has no connections and GetCurrentSection
    // reports no section; otherwise the click has to hit an end.
    if (Connections() > 0 || GetCurrentSection(&angle, &coefficient, false)) {
      ShowLibraryMessage(ids::kNoSnapText);
      drawingFlag_ = 1;
      return 1;
    }
  }
  lastX_ = x;
  lastY_ = y;
  // The start of the first segment is stored once; OnNextPoint adds its end.
  AddPoint(x, y);
  SetPrompt(info, ids::kDuctNextPrompt);
  HostUpdateRequest(info, &preview_);
  counter_ = 0;
  return 1;
}

int CRubConst::OnNextPoint(double x, double y, RequestInfo* info) {
  CParamElem segment;
  if (mode_ == kSOffset) {
    // The S-offset ends at the cursor; it stays in the drawing as a run
    // marker until the run is built.
    if (!SOffsetShown()) return 1;
    sOffset_.TakeFarEnd(&segment, info, &preview_);
    lastX_ = sOffset_.FarEnd[0];
    lastY_ = sOffset_.FarEnd[1];
    previousKind_ = kSOffset;
    mode_ = kStraight;
    SetMenu(info, kPointsSOffsetMenu);
  } else {
    // Ignores a click almost on the last point, and one behind it, for which OnCursorMoved sets
    // the length to 0.5.
    if (phantomLength_ < 1.0) return 1;
    TakeStraight(x, y);
    segment.kind = kStraight;
  }

  // Stored twice, as the end of this segment and the start of the next, so segment k owns points
  // 2k and 2k + 1. Two segments make five points: 0 and 1, 2 and 3, and a last one that is not
  // read.
  AddPoint(lastX_, lastY_);
  AddPoint(lastX_, lastY_);
  elements_.push_back(segment);
  counter_ += 2;
  // counter_ is 2 right after the first segment, so this test is made once per run.
  if (Connections() == 0 && counter_ == 2 && sOffsetOffered_) {
    // A free run learns after its first segment whether S-offsets of its
    // section exist.
    ParamTest own;
    own.A = run_.end[0].A;
    own.B = run_.end[0].B;
    own.angle = direction_;
    own.z = run_.z;
    sOffsetFits_ = sOffset_.FitToEnd(own) ? 1 : 0;
    if (sOffsetFits_) {
      SetMenu(info, kPointsSOffsetMenu);
      HostUpdateRequest(info, &preview_);
      sOffsetStart_ = direction_;
    }
  }
  SetPrompt(info, ids::kDuctNextPrompt);
  HostUpdateRequest(info, &preview_);
  // Without a complete material, or while the host edits one of the
  // library's objects, the run is one segment.
  return (MaterialComplete() && !editing_) ? 1 : 0;
}

void CRubConst::TakeStraight(double x, double y) {
  // The accepted segment's phantom stays in the drawing as a run marker.
  DuctRunRecord marker{x, y};
  std::string library = Dic->GetText(ids::kLibraryTitleText).c_str();
  // The data must be written before the group is committed: the library path and kDuctRun are what
  // IsRunMarker later recognises the macro by.
  HostWriteMacroData(phantom_, &marker, sizeof marker, kLibraryPath,
                     library.c_str(), kDuctRun);
  NoteDrawingChange(phantom_);
  HostRef committed = preview_.u.g.group;
  CommitDrawingGroup(committed);
  HostReleaseGroup(committed);
  // The group now belongs to the drawing. With the old handle kept, the next cursor move would
  // release it a second time.
  preview_.u.g.group = 0;
  NewPreviewGroup(1.0, 1.0, false);

  // Measured from the old last point, so this must come before lastX_ and lastY_ move on.
  run_.L = HostDistance(lastX_, lastY_, x, y);
  run_.angle = HostLineAngle(lastX_, lastY_, x, y);
  // The first segment of a free run ends exactly at the click. Later ones, and one that starts on
  // an end, have a fixed direction, so the click is projected onto it: from (0, 0) along 0
  // degrees, a click at (500, 30) ends the segment at (500, 0).
  if (counter_ == 0 && !startOnEnd_) {
    previousDirection_ = HostLineAngle(lastX_, lastY_, x, y);
    lastX_ = x;
    lastY_ = y;
  } else {
    previousDirection_ = direction_;
    double fx = x, fy = y;
    if (HostIntersectLines(lastX_, lastY_, direction_, x, y, direction_ + 90,
                           &fx, &fy)) {
      lastX_ = fx;
      lastY_ = fy;
    }
  }
  startOnEnd_ = 0;
  sOffsetStart_ = direction_;
  previousKind_ = kStraight;
  mode_ = kStraight;
}

int CRubConst::OnCursorMoved(double x, double y, RequestInfo* info) {
  if (drawingFlag_) {
    // The same test as in OnFirstPoint, so the mark shows exactly where a click would snap.
    ParamTest end;
    if (CurrentCommand && CurrentCommand->SnapToConnection(&end, x, y) &&
        AcceptsEnd(end) && end.dirCode == 0)
      ShowSnapMark(end.x, end.y);
    else
      DeleteSnapMark();
    return 1;
  }
  if (mode_ == kSOffset) {
    // Copies, because TrackPhantom takes the cursor by pointer and may move it.
    double cx = x, cy = y;
    sOffset_.TrackPhantom(sOffsetStart_, lastX_, lastY_, &cx, &cy, info,
                          &preview_);
    HostUpdateRequest(info, &preview_);
    return 1;
  }
  // A run that starts on an end keeps that end's angle for its first segment; otherwise the
  // direction follows the cursor until the rules below snap it.
  if (!(startOnEnd_ && counter_ == 0))
    direction_ = HostLineAngle(lastX_, lastY_, x, y);
  const double S = LocalDirection(lastX_, lastY_, previousDirection_, x, y);
  bool straight = true;
  if (counter_ > 0) {
    const double p = previousDirection_;
    // Straight on is the only choice after an S-offset, since WalkRun puts no elbow next to one.
    if (previousKind_ == kSOffset) {
      direction_ = p;
    } else if (S >= 22.5 && S < 67.5) {
      direction_ = p + 45;
      straight = false;
    } else if (S >= 67.5 && S < 180) {
      direction_ = p + 90;
      straight = false;
    } else if (S >= 180 && S < 292.5) {
      direction_ = p - 90;
      straight = false;
    } else if (S >= 292.5 && S < 337.5) {
      direction_ = p - 45;
      straight = false;
    } else {
      direction_ = p;
    }
  }
  double lx = 0;
  LocalDirection(lastX_, lastY_, direction_, x, y, &lx);
  DropPreviewGroup();
  // A cursor behind the last point gives a stub of 0.5, which stays visible but is below the
  // length OnNextPoint accepts.
  phantomLength_ = (straight && lx < 0) ? 0.5 : lx;
  NewPreviewGroup(phantomLength_, run_.end[0].A, true);
  return 1;
}

// ---------------------------------------------------------------------------
// The build pass
// ---------------------------------------------------------------------------
void CRubConst::DeleteRunMarkers() {
  // Collected first and deleted afterwards, so the iterator does not walk a list that is changing
  // under it.
  std::vector<HostRef> markers;
  HostRef it =
      HostCreateIterator(HIK_MACROS, HostGetCurrent(HOST_CURRENT_LAYER));
  for (HostRef m = HostIteratorNext(it, 'F'); m && HostObjectExists(m);
       m = HostIteratorNext(it, 'N'))
    if (IsRunMarker(m)) markers.push_back(m);
  HostDeleteIterator(it);
  for (HostRef m : markers) DeleteDrawingObject(m);
}

void CRubConst::BuildElbow(ElementParams* record, int16_t angleCode) {
  // R below 0.1 stands for an elbow without a catalogue row, the same test by which WalkRun stops.
  if (!record || record->R < 0.1) return;
  const bool rect = record->end[0].B > 0.1;
  std::unique_ptr<CTurn> elbow;
  if (angleCode == kElbow45 || angleCode == kElbow45Mirrored) {
    if (rect)
      elbow = std::make_unique<CTurn45Rect>();
    else
      elbow = std::make_unique<CTurn45Cir>();
  } else if (angleCode == kElbow90 || angleCode == kElbow90Mirrored) {
    if (rect)
      elbow = std::make_unique<CTurn90Rect>();
    else
      elbow = std::make_unique<CTurn90Cir>();
  } else {
    return;
  }
  elbow->ApplyDefaultInsulation();
  elbow->SetFromParams(record);
}

HostRef CRubConst::CreateDuct(ElementParams record, double identifier) {
  if (RunIsRect()) return CreateDuctObject(&rect_, record, identifier);
  return CreateDuctObject(&cir_, record, identifier);
}

void CRubConst::EmitStraight(ElementParams* duct, double x0, double y0,
                             double x1, double y1) {
  // The caller's record is reused for each duct and keeps the last segment's values, even those of
  // a segment too short to create. FinishRun hands that record back.
  duct->x = x0;
  duct->y = y0;
  duct->L = HostDistance(x0, y0, x1, y1);
  duct->angle = HostLineAngle(x0, y0, x1, y1);
  duct->bindPoint = 1;
  if (duct->L > kShortestDuct) CreateDuct(*duct, -1.0);
}

void CRubConst::EmitSOffset(const CParamElem& entry) {
  sOffset_.Params().mat = entry.material;
  sOffset_.PlaceAt(entry);
}

int CRubConst::BuildRun(ElementParams* record) {
  // No segment was accepted, so the caller's record is left untouched.
  if (counter_ == 0) {
    FreePoints();
    return 0;
  }
  DeleteRunMarkers();
  RunElbows elbows;
  elbows.e45 = elbows.e90 = run_;
  // Only a rectangular section can be mirrored; a round one uses the plain elbow codes whatever
  // its rotation.
  const bool mirrored = run_.rotation != 0 && run_.end[0].B >= 0.1;
  elbows.code45 = mirrored ? kElbow45Mirrored : kElbow45;
  elbows.code90 = mirrored ? kElbow90Mirrored : kElbow90;
  elbows.e45.variant = elbows.code45;
  elbows.e90.variant = elbows.code90;
  FillElbowFromCatalogue(&elbows.e45, elbows.code45);
  FillElbowFromCatalogue(&elbows.e90, elbows.code90);
  ElementParams duct = run_;
  duct.mounting = elbows.e45.mounting = elbows.e90.mounting = 0;

  if (elements_.size() == 1 && elements_.front().kind == kSOffset) {
    // The S-offset alone: the template still holds it as it was picked.
    sOffset_.PlaceStored();
    return FinishRun(record, duct);
  }
  // Only a lone segment is refused for being short; in a longer run EmitStraight simply leaves
  // such a piece out.
  if (elements_.size() == 1) {
    double x0, y0, x1, y1;
    GetPoint(0, &x0, &y0);
    GetPoint(1, &x1, &y1);
    if (HostDistance(x0, y0, x1, y1) <= kShortestDuct)
      return StopRun(ids::kShortRunText);
  }
  // Every turn is checked before anything is placed: a run that cannot be
  // built leaves the drawing as it was.
  const int checked = WalkRun(false, elbows, &duct);
  if (checked == kNoElbowRow) {
    std::string text = Dic->GetText(ids::kNoElbowText).c_str();
    char section[48];
    if (run_.end[0].B > 0.1)
      std::snprintf(section, sizeof section, " %.0fx%.0f", run_.end[0].A,
                    run_.end[0].B);
    else
      std::snprintf(section, sizeof section, " D%.0f", run_.end[0].A);
    HostErrorMessage((text + section).c_str());
    return StopRun(0);
  }
  if (checked == kSegmentTooShort) return StopRun(ids::kCannotBuildText);
  // The result needs no test: WalkRun trims local copies of the points, so this pass meets the
  // same geometry that the check has just accepted.
  WalkRun(true, elbows, &duct);
  return FinishRun(record, duct);
}

int CRubConst::StopRun(int text) {
  // A text of 0 means that the caller has already shown its own message.
  if (text) ShowLibraryMessage(text);
  FreePoints();
  RescanConnections();
  return 0;
}

int CRubConst::WalkRun(bool place, const RunElbows& elbows,
                       ElementParams* duct) {
  const double A = run_.end[0].A;
  double x0, y0, x1, y1;
  GetPoint(0, &x0, &y0);
  GetPoint(1, &x1, &y1);
  CParamElem previous = elements_.front();
  for (size_t k = 1; k < elements_.size(); ++k) {
    double x2, y2, x3, y3;
    GetPoint(static_cast<int>(2 * k), &x2, &y2);
    GetPoint(static_cast<int>(2 * k + 1), &x3, &y3);
    const CParamElem& current = elements_[k];
    const double a01 = HostLineAngle(x0, y0, x1, y1);
    const double a23 = HostLineAngle(x2, y2, x3, y3);
    // Directions within 0.5 degrees count as straight on, and a joint with an S-offset gets no
    // elbow.
    if (AngleGap(a01, a23) > 0.5 && previous.kind != kSOffset &&
        current.kind != kSOffset) {
      // Direction of the next segment seen along the current one, as in OnCursorMoved. The lower
      // bounds below lie a hair under 22.5 and 292.5, so that rounding does not turn a 45 degree
      // elbow into a 90 degree one.
      const double S = LocalDirection(x2, y2, a01, x3, y3);
      const bool is45 =
          (S >= 22.499995 && S < 67.5) || (S >= 292.49995 && S < 337.5);
      ElementParams elbow = is45 ? elbows.e45 : elbows.e90;
      if (elbow.R < 0.1) return kNoElbowRow;
      // Length the elbow takes from each segment: its centre-line radius, R plus half of A, times
      // the tangent of half the angle. With A = 200 and R = 100 that is 200 for 90 degrees and
      // about 82.8 for 45.
      const double t =
          is45 ? HostTanDeg(22.5) * (0.5 * A + elbow.R) : elbow.R + 0.5 * A;
      // The start may already be trimmed by the elbow before. A segment of 500 between two elbows
      // that take 200 each has 300 left here, passes, and ends up 100 long.
      if (HostDistance(x0, y0, x1, y1) < t || HostDistance(x2, y2, x3, y3) < t)
        return kSegmentTooShort;
      HostMovePointPolar(x1, y1, a01 + 180, t, &x1, &y1);
      HostMovePointPolar(x2, y2, a23, t, &x2, &y2);
      if (place) {
        elbow.angle = a01;
        elbow.x = x1;
        elbow.y = y1;
        // The end direction of a left turn, brought below 360, is compared with the next segment:
        // coming in at 270, a left turn of 90 gives 0, so a next segment at 0 gets side 1 and one
        // at 180 gets side 0.
        double turned = a01 + (is45 ? 45 : 90);
        if (turned >= 360) turned -= 360;
        if (std::fabs(turned - 360) < 0.001) turned = 0;
        elbow.side = AngleGap(turned, a23) <= 0.1 ? 1 : 0;
        const int16_t code = is45 ? elbows.code45 : elbows.code90;
        elbow.variant = code;
        BuildElbow(&elbow, code);
      }
    }
    // The earlier segment is placed only now that its end has been trimmed for this elbow; the
    // last one therefore follows after the loop.
    if (place) EmitSegment(previous, duct, x0, y0, x1, y1);
    x0 = x2;
    y0 = y2;
    x1 = x3;
    y1 = y3;
    previous = current;
  }
  if (place) EmitSegment(previous, duct, x0, y0, x1, y1);
  return kRunFits;
}

void CRubConst::EmitSegment(const CParamElem& segment, ElementParams* duct,
                            double x0, double y0, double x1, double y1) {
  // An S-offset is placed from its own stored entry; the end points count only for straight ducts.
  if (segment.kind == kSOffset)
    EmitSOffset(segment);
  else
    EmitStraight(duct, x0, y0, x1, y1);
}

int CRubConst::FinishRun(ElementParams* record, const ElementParams& duct) {
  // Comes after all elements are placed, so that the new ends are found as connections.
  RescanConnections();
  *record = duct;
  FreePoints();
  return 1;
}

uint8_t RouteDuctRunFrom(int ductType, ElementParams* record) {
  CRubConst tool(ductType);
  tool.ApplyDefaultInsulation();
  // The result of Run is not passed on. The tool lives only for this call, and its destructor
  // releases the host handles it still holds.
  tool.Run(record);
  return tool.FirstCallbackFlag();
}

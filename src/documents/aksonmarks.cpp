// Designations and elevation marks picked onto an axonometric diagram.
#include "aksonmarks.h"

#include <cmath>
#include <cstdio>

#include "cdic.h"
#include "doccontext.h"
#include "docmarks.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "numeric.h"
#include "point3d.h"
#include "servisv.h"
#include "strids.h"

namespace {

// 'Dictionary ids for the request: kPrompt is the prompt line and kSchemeMenu the menu handed to
// the host in PlaceSchemeMarks.'
constexpr int kPrompt = 579;
constexpr int kSchemeMenu = 826;
constexpr double kPickRadius = 30.0;
// Serves both as a filter and as the read length in MarkSchemeElement. It follows ElementParams,
// so a change to that struct's size makes objects stored with the former size fail the test and no
// longer be picked.
constexpr int kSchemeRecordSize = sizeof(ElementParams);

struct Pt {
  double x = 0, y = 0;
};

Pt Projected(const ElementParams& p, int end) {
  Pt q;
  ObliquePoint(&q.x, &q.y, p.end[end].x, p.end[end].y, p.end[end].z);
  return q;
}

// Straight runs: the mark point is the cursor's foot on the drawn line.
bool RunMarkPoint(const ElementParams& p, double angle, double distance,
                  double h, Pt* m, double* shelf) {
  double cx = 0, cy = 0;
  if (!HostGetCursorPos(&cx, &cy, 0)) return false;
  // DrawElevationMark later moves the finished mark by this same angle and distance. Undoing that
  // shift first means the foot, once moved forward again, lies square to the place the user really
  // pointed at.
  HostMovePointPolar(cx, cy, angle - 180.0, distance, &cx, &cy);
  const Pt p1 = Projected(p, 0), p2 = Projected(p, 1);
  // No foot means no mark. A run that appears horizontal on the sheet, its ends within 0.1 in y,
  // gets a shelf of h / 3; a sloping or upright one gets the full h.
  if (!HostPerpendicularFoot(cx, cy, p1.x, p1.y, p2.x, p2.y, &m->x, &m->y))
    return false;
  *shelf = std::fabs(p1.y - p2.y) < 0.1 ? h / 3 : h;
  return true;
}

// Elbows: a quarter of the way from the chosen end towards the corner, the
// shelf pointing towards the corner.
void ElbowMarkPoint(const ElementParams& p, double h, Pt* m, double* shelf,
                    double* elevation) {
  const Pt p1 = Projected(p, 0), p2 = Projected(p, 1), p3 = Projected(p, 2);
  int end = 1;
  // With rotation 0 the end drawn nearer the corner's level wins: d1 = 0 and d2 = 50 give end 0,
  // and a tie gives end 1. Otherwise model heights decide, and end 0 is taken when its z is within
  // 20 of the corner's.
  if (p.rotation == 0) {
    // The distance of each end from the level line through the corner.
    const double d1 = std::fabs(p1.y - p3.y), d2 = std::fabs(p2.y - p3.y);
    end = d2 > d1 ? 0 : 1;
  } else {
    end = std::fabs(p.end[0].z - p.end[2].z) < 20.0 ? 0 : 1;
  }
  const Pt e = end == 0 ? p1 : p2;
  // Only the mark point moves towards the corner. The elevation reported is that of the chosen end
  // itself.
  const double a = HostLineAngle(e.x, e.y, p3.x, p3.y);
  const double d = HostDistance(e.x, e.y, p3.x, p3.y) * 0.25;
  HostMovePointPolar(e.x, e.y, a, d, &m->x, &m->y);
  *shelf = p3.x < e.x - 0.1 ? -h : h;
  *elevation = p.end[end].z;
}

// Air terminals: end 1, beside the grille's middle unless it is bound
// vertically.
Pt TerminalMarkPoint(const ElementParams& p) {
  Pt m = Projected(p, 0);
  if (p.binding != 1) m.x += 0.5 * p.end[0].A;
  return m;
}

}  // namespace

std::string ElevationMarkText(double e) {
  char text[64];
  // Millimetres become metres with a forced sign, so 2850 gives "+2.850" and -400 gives "-0.400".
  // Zero takes the format without the forced sign and gives "0.000".
  std::snprintf(text, sizeof text, std::fabs(e) > 0.01 ? "%+.3f" : "%.3f",
                e * 0.001);
  return text;
}

bool SchemeTypeTakes(int type, const ElementParams& p, int mode) {
  const bool elevation = mode == kSchemeElevationMark;
  switch (ElemTypeFacts(type).schemeMarks) {
    case SchemeMarks::kRun:
      // A sloping run has no single elevation to write, hence the 0.1 limit between its ends.
      // Designations are accepted at any slope.
      return !elevation || std::fabs(p.end[0].z - p.end[1].z) <= 0.1;
    case SchemeMarks::kElbow:
      return elevation;
    case SchemeMarks::kTerminal:
      return true;
    case SchemeMarks::kEquipment:
      return !elevation;
    case SchemeMarks::kUnset:
    case SchemeMarks::kNone:
      return false;
  }
  return false;
}

// Finds an unshifted mark point, shelf and elevation for the type's group, applies the user's
// shift to both points, then hands the host one level-mark record. Each failure returns 0 before
// anything is created in the drawing.
HostRef DrawElevationMark(DocContext* context, int type, ElementParams p) {
  const double scale =
      context && context->viewScale > 0 ? context->viewScale : 1.0;
  // The shelf length is divided by the view scale: a length3 of 5 at scale 0.01 gives 500 units.
  // Without a context or a positive scale it is used as it stands.
  const double h = GlobalVent->LibConfig().length3 / scale;
  DocKindAttr shift{};
  GlobalVent->AccessDocKind(&shift, true);
  const double angle = shift.angle, distance = shift.length;
  Pt m;
  double shelf = h, e = 0;
  switch (ElemTypeFacts(type).schemeMarks) {
    case SchemeMarks::kRun:
      if (!RunMarkPoint(p, angle, distance, h, &m, &shelf)) return 0;
      // The diagram keeps the runs' elevations lowered to their bottom
      // already; only the silencers keep their axis.
      e = p.end[0].z;
      // Half the height B is taken off to get from the axis to the bottom: z = 2850 with B = 400
      // gives 2650, written "+2.650".
      if (type == kRectSilencer || type == kRoundSilencer)
        e -= 0.5 * p.end[0].B;
      break;
    case SchemeMarks::kElbow:
      ElbowMarkPoint(p, h, &m, &shelf, &e);
      break;
    case SchemeMarks::kTerminal:
      if (type == kGrille)
        e = std::fabs(p.end[0].z - p.end[1].z) < 0.1 ? p.end[0].z : p.end[1].z;
      else
        e = p.end[1].z;
      m = TerminalMarkPoint(p);
      break;
    case SchemeMarks::kUnset:
    case SchemeMarks::kNone:
    case SchemeMarks::kEquipment:
      return 0;
  }
  Pt end{m.x + shelf, m.y};
  // Tested before the text array exists, so this return has nothing to release.
  if (!Finite(m.x, m.y) || !Finite(end.x, end.y) || !std::isfinite(e)) return 0;
  // Both points take the same shift, which keeps the shelf's length and direction.
  HostMovePointPolar(m.x, m.y, angle, distance, &m.x, &m.y);
  HostMovePointPolar(end.x, end.y, angle, distance, &end.x, &end.y);
  const std::string text = ElevationMarkText(e);
  LevelMarkRecord rec{};
  rec.one = 1;
  const HostRef texts = HostArrayCreate(1, nullptr);
  // The size passed includes the terminating null.
  HostArrayAdd(texts, -1, text.c_str(), static_cast<int>(text.size() + 1));
  rec.texts = texts;
  rec.x = m.x;
  rec.y = m.y;
  rec.shelfX = end.x;
  rec.shelfY = end.y;
  const HostRef mark = HostCreateLevelMark(&rec);
  // The host keeps its own copy of the text.
  HostArrayDelete(texts);
  return mark;
}

// A result of 1 keeps the request open and 0 ends it. Only menuCommand -1 is handled as a pick;
// cursor-movement events and other nonzero commands are passed over. A pick that finds nothing
// suitable also returns 1, so the user can try again.
int MarkSchemeElement(DocContext* context, int mode, int menuCommand, double x,
                      double y, int dynamic) {
  if (dynamic) return 1;
  if (menuCommand == 0) return 0;
  if (menuCommand != -1) return 1;
  const HostRef object = HostFindObjectAt(x, y, kPickRadius);
  if (!object) return 1;
  // Only the diagram's own objects: library macro objects holding a whole
  // element record.
  const int32_t type = GlobalVent->GetElementType(object);
  // The size is compared before reading because the data goes into a fixed-size record on the
  // stack.
  if (type <= 0 || HostMacroDataSize(object) != kSchemeRecordSize) return 1;
  ElementParams record;
  if (HostReadMacroData(object, &record, kSchemeRecordSize) !=
      kSchemeRecordSize)
    return 1;
  if (!SchemeTypeTakes(type, record, mode)) {
    // The element stays highlighted while the message is shown, so the user sees which one was
    // refused.
    HostHighlight(object, 1);
    ShowLibraryMessage(mode == kSchemeElevationMark
                           ? ids::kNoElevationText
                           : ids::kNoSchemeDesignationText);
    HostHighlight(object, 0);
    return 1;
  }
  // Changes the local copy only; the record stored in the macro object is not written back.
  SetDesignation(&record, true);
  if (mode == kSchemeElevationMark)
    DrawElevationMark(context, type, record);
  else
    DrawDesignation(context, type, record, kOnAxonometric, 1);
  return 1;
}

namespace {

// Lives on the stack of PlaceSchemeMarks and reaches the callback through RequestInfo::user, so it
// is valid only while HostCursorProcess runs.
struct SchemePick {
  DocContext* context;
  int mode;
};

int HOSTCALLBACK CallBackForAkson(int command, double* x, double* y,
                                  RequestInfo* info, void*, int dynamic) {
  auto* pick = info ? static_cast<SchemePick*>(info->user) : nullptr;
  if (!pick || !x || !y) return 0;
  return MarkSchemeElement(pick->context, pick->mode, command, *x, *y, dynamic);
}

}  // namespace

bool PlaceSchemeMarks(DocContext* context, int commandNumber) {
  // context is dereferenced without a test, so the caller must pass a valid one.
  if (!context->command.DocumentKindIs(2, true)) return false;
  SchemePick pick{context, commandNumber == 112 ? kSchemeElevationMark
                                                : kSchemeDesignation};
  // RequestInfo keeps bare pointers into title and prompt, so both strings must stay alive until
  // HostCursorProcess returns.
  const std::string title =
      DicString(commandNumber == 112 ? ids::kSchemeElevationTitle
                                     : ids::kSchemeDesignationTitle);
  const std::string prompt = DicString(kPrompt);
  RequestInfo info{};
  info.title = title.c_str();
  info.prompt = prompt.c_str();
  info.menu = kSchemeMenu;
  info.callback = CallBackForAkson;
  info.user = &pick;
  double x = 0, y = 0;
  HostCursorProcess(&info, &x, &y, nullptr);
  return true;
}

// Inserting an in-line element into a straight duct: the duct is broken and
// the parts outside the element are drawn again as straight ducts.
#include <cmath>
#include <cstring>
#include <memory>

#include "cattr.h"
#include "cdic.h"
#include "constduct.h"
#include "drawjournal.h"
#include "element.h"
#include "globalvent.h"
#include "lifetime.h"
#include "point3d.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

// The element would take the duct's section (A x B), which its table lacks.
void ReportNoRowForSection(const std::string& name, double A, double B) {
  HostErrorMessage(
      (NamedText(name, ids::kNoRowForSectionText) + SectionText(A, B)).c_str());
}

// A leftover of 2.1 or less is dropped instead of being drawn as a duct. The same figure serves as
// slack when a cut point is checked against the ends of the duct.
constexpr double kShortest = 2.1;

// The highlight brackets the message call, so the user sees which duct is meant while the text is
// up, and it is taken off again afterwards.
void RefuseWith(HostRef duct, int message) {
  HostHighlight(duct, 1);
  ShowLibraryMessage(message);
  HostHighlight(duct, 0);
}

// The current project database path, kept while pieces are drawn.
struct KeepDatabase {
  KeepDatabase() { CopyText(path, GlobalVent->ProjConfig().database); }
  ~KeepDatabase() { CopyText(GlobalVent->ProjConfig().database, path); }
  char path[255];
};

// The pieces of a broken duct are the duct itself: each keeps the stored
// elevation of the duct as it is, whatever the last search for a neighbour
// end found (a search that meets an end away from the run's elevation lets
// a new duct's run elevation be taken for its bottom).
struct KeepStoredElevation {
  KeepStoredElevation() : kept(GlobalVent->elevationSettled) {
    GlobalVent->elevationSettled = 1;
  }
  ~KeepStoredElevation() { GlobalVent->elevationSettled = kept; }
  uint8_t kept;
};

// Both section kinds come back through a CConstRect pointer, which lets the drawing code below
// treat them alike. The caller owns the result.
std::unique_ptr<CConstRect> DuctOfSection(bool rectangular) {
  if (rectangular) return std::make_unique<CConstRect>();
  return std::make_unique<CConstCir>();
}

}  // namespace

// Returns true at once for an element that does not go into a duct, since nothing has to be
// broken. Otherwise it looks for a duct under the element's point and leaves the breaking to
// InsertBreakingDuct, which takes the duct from the duct members and not as an argument, so the
// search has to come first.
bool CElement::InsertIntoDuct(double x, double y, int16_t e, int16_t k,
                              double L, double w, double u) {
  if (!params_.inDuct) return true;
  // A B size above 0.1 marks a rectangular section; a round one carries its diameter in A alone.
  bool rect = params_.end[0].B > 0.1;
  int wanted = rect ? 1 : 6, other = rect ? 6 : 1;
  if (params_.binding == 1) return false;
  if (SnapToEnd(x, y, false)) SnapshotIfChanged();
  double px = x_, py = y_;
  double a = params_.angle - (e == params_.bindPoint ? 180 : 0);
  // End numbers count from 1 and the array from 0. A number outside 1 to 3 falls back to index 1,
  // the second end.
  int qi = (e >= 1 && e <= 3) ? e - 1 : 1;
  const EndParams& q = params_.end[qi];
  // When the end asked for is not the binding one, the search point is moved along the element by
  // the plan distance from its first end to end q, so the duct is sought there.
  if (k != params_.bindPoint) {
    double d = HostDistance(params_.end[0].x, params_.end[0].y, q.x, q.y);
    HostMovePointPolar(px, py, a, d, &px, &py);
  }
  // Any straight duct is looked for, so that one of the other section
  // kind is refused as such rather than as no duct at all.
  HostRef d = FindDuctAt(px, py, true);
  if (d) {
    int t = OwnMacroObjectType(d);
    if (t == wanted) return InsertBreakingDuct(e, k, L, w, u);
    RefuseWith(d, t == other ? 712 : 716);
    return false;
  }
  ShowLibraryMessage(rect ? 714 : 715);
  return false;
}

void CElement::ReportNoPlaceOnDuct(double x, double y) {
  const HostRef d = FindDuctAt(x, y, true);
  if (!d) return;
  // A duct of the other section kind, or one shorter than the element.
  const int wanted = params_.end[0].B > 0.1 ? kRectDuct : kRoundDuct;
  // FindDuctAt also refreshes the duct's end points, so the length measured here belongs to the
  // duct just found.
  if (OwnMacroObjectType(d) != wanted ||
      HostDistance(ductX1_, ductY1_, ductX2_, ductY2_) < params_.L)
    RefuseWith(d, 712);
}

// Fits the section, finds the two cut points on the duct's axis, then replaces the duct by what is
// left on either side. Each refusal returns before DeleteDrawingObject, so a false result leaves
// the duct in the drawing.
bool CElement::InsertBreakingDuct(int e, int k, double L, double w, double u) {
  (void)e;
  snapshot_ = params_;
  EndParams& e1 = params_.end[0];
  if (std::fabs(ductA_ - e1.A) > 0.1 || std::fabs(ductB_ - e1.B) > 0.1) {
    if (adoptDuctSection_) {
      e1.A = ductA_;
      e1.B = ductB_;
    } else {
      std::string q = std::string(Dic->GetText(3041).c_str()) + "\n" +
                      Dic->GetTextAlt(3042).c_str();
      if (!AskYesNo(q.c_str())) return false;
    }
    // The changed or confirmed size still needs a catalogue record. Without one the sizes saved in
    // snapshot_ are put back before giving up.
    if (!FindCatalogueRecord(1)) {
      e1.A = snapshot_.end[0].A;
      e1.B = snapshot_.end[0].B;
      if (adoptDuctSection_) ReportNoRowForSection(name_, ductA_, ductB_);
      return false;
    }
  }
  HostRef duct = ductObject_;
  double G = HostDistance(ductX1_, ductY1_, ductX2_, ductY2_);
  if (G < L) {
    RefuseWith(duct, 712);
    return false;
  }
  double h = HostLineAngle(ductX1_, ductY1_, ductX2_, ductY2_);
  double fx, fy;
  // The foot of the perpendicular from the element's point onto the duct's axis; the cuts are
  // measured from it, so a point picked slightly off the axis still cuts on it.
  if (!HostIntersectLines(ductX1_, ductY1_, h, x_, y_, h + 90, &fx, &fy)) {
    RefuseWith(duct, 712);
    return false;
  }
  double a = params_.angle;
  double c1x, c1y, c2x, c2y;
  // With the foot at 500 on an axis at angle 0, a = 0, L = 200 and w = 50, the cuts fall at 550
  // and 350. In the other branch the foot itself is one cut and the second lies L away.
  if (k == params_.bindPoint) {
    HostMovePointPolar(fx, fy, a, w, &c1x, &c1y);
    HostMovePointPolar(c1x, c1y, a + 180, L, &c2x, &c2y);
  } else {
    HostMovePointPolar(fx, fy, e == params_.bindPoint ? a + 180 : a, L, &c1x,
                       &c1y);
    c2x = fx;
    c2y = fy;
  }
  // A point within the duct is never farther than G from either end. With G = 1000, a cut 5 before
  // the first end is 1005 from the second, over the 1002.1 allowed, and is refused.
  for (auto [cx, cy] : {std::pair{c1x, c1y}, std::pair{c2x, c2y}})
    if (HostDistance(cx, cy, ductX1_, ductY1_) > G + kShortest ||
        HostDistance(cx, cy, ductX2_, ductY2_) > G + kShortest) {
      RefuseWith(duct, 712);
      return false;
    }
  auto piece = DuctOfSection(params_.end[0].B > 0.1);
  int type = params_.end[0].B > 0.1 ? 1 : 6;
  ElementParams R;
  bool read = false;
  GlobalVent->databaseSwitching = 0;
  GlobalVent->ReadElementParams(type, duct, &R, false, false, &read);
  // Set back before the result is tested, so the failing return leaves switching on as well.
  GlobalVent->databaseSwitching = 1;
  if (!read) {
    ReportUnreadableElement(type, duct);
    return false;
  }
  // Both pieces are described from their starting end along h, so only the point and the length
  // have to change between them.
  R.bindPoint = 1;
  R.angle = h;
  R.end[0].A = R.end[1].A = ductA_;
  R.end[0].B = R.end[1].B = ductB_;
  // The cuts may come in either order along the duct. Sorting them by distance from its first end
  // makes n the end of the first piece and g the start of the second.
  bool firstNearer = HostDistance(ductX1_, ductY1_, c1x, c1y) <=
                     HostDistance(ductX1_, ductY1_, c2x, c2y);
  double nx = firstNearer ? c1x : c2x, ny = firstNearer ? c1y : c2y;
  double gx = firstNearer ? c2x : c1x, gy = firstNearer ? c2y : c1y;
  double length1 = HostDistance(ductX1_, ductY1_, nx, ny);
  double length2 = HostDistance(ductX2_, ductY2_, gx, gy);
  {
    KeepDatabase keep;
    KeepStoredElevation elevation;
    // The id has to be read while the duct still exists; both pieces are then created with it.
    double id = CAttr().ReadId(duct);
    DeleteDrawingObject(duct);
    ductObject_ = 0;
    R.x = ductX1_;
    R.y = ductY1_;
    R.z = ductZ_;
    R.L = length1;
    // An element set flush with a duct end leaves no length on that side, so only the other piece
    // is drawn.
    if (length1 > kShortest) CreateDuctObject(piece.get(), R, id);
    R.x = gx;
    R.y = gy;
    R.L = length2;
    if (length2 > kShortest) CreateDuctObject(piece.get(), R, id);
  }
  if (k == params_.bindPoint && u >= 1) {
    RealignOnDuct(h, u);
  } else {
    double ox, oy;
    if (HostIntersectLines(ductX1_, ductY1_, h, x_, y_, h + 90, &ox, &oy)) {
      x_ = ox;
      y_ = oy;
    }
  }
  HostRefreshDrawing();
  return true;
}

void CElement::RealignOnDuct(double h, double u) {
  double fx, fy;
  if (!HostIntersectLines(ductX1_, ductY1_, h, x_, y_, h + 90, &fx, &fy))
    return;
  double nx, ny, nz;
  const EndParams& e2 = params_.end[1];
  ShiftPointAlongXYZ(params_.x4, params_.y4, params_.z4, e2.x, e2.y, e2.z,
                     params_.x4, params_.y4, params_.z4, &nx, &ny, &nz, u);
  params_.x = nx;
  params_.y = ny;
  params_.z = nz;
  double d = HostDistance(params_.x4, params_.y4, nx, ny);
  double dir = HostLineAngle(fx, fy, x_, y_);
  HostMovePointPolar(fx, fy, dir, d, &x_, &y_);
  uint8_t keep = params_.inDuct;
  params_.inDuct = 0;
  BuildPhantom(0, x_, y_, HostLineAngle(x_, y_, fx, fy), true, false);
  params_.inDuct = keep;
  // The duct's elevation is added last, after the phantom has been built with the z that lacks it.
  params_.z += ductZ_;
}

// Does the same job as InsertBreakingDuct, but works from the record stored in the duct object:
// its point, angle and length. Returns false without touching the drawing when no duct is
// remembered, the record can't be read or the element does not fit.
bool CElement::SplitHostDuct(int k, double L) {
  HostRef duct = ductObject_;
  if (!duct) return false;
  bool rect = params_.end[0].B > 0.1;
  auto piece = DuctOfSection(rect);
  ElementParams R;
  if (!ReadElementFromObject(&R, piece.get(), duct, true, false)) {
    ReportUnreadableElement(rect ? 1 : 6, duct);
    return false;
  }
  snapshot_ = params_;
  EndParams& e1 = params_.end[0];
  if (std::fabs(R.end[0].A - e1.A) > 0.1 ||
      std::fabs(R.end[0].B - e1.B) > 0.1) {
    if (adoptDuctSection_) {
      e1.A = R.end[0].A;
      e1.B = R.end[0].B;
    } else {
      std::string q = std::string(Dic->GetText(3041).c_str()) + "\n" +
                      Dic->GetTextAlt(3042).c_str();
      if (!AskYesNo(q.c_str())) return false;
    }
    if (!FindCatalogueRecord(1)) {
      e1.A = snapshot_.end[0].A;
      e1.B = snapshot_.end[0].B;
      if (adoptDuctSection_) ReportNoRowForSection(name_, ductA_, ductB_);
      return false;
    }
  }
  double c = R.bindPoint == 2 ? -1 : 1;
  double axis = R.angle + (halfTurnOnDuct_ ? 180 : 0);
  double fx, fy;
  if (!HostIntersectLines(R.x, R.y, axis, x_, y_, axis + 90, &fx, &fy) ||
      R.L < L) {
    RefuseWith(duct, 712);
    return false;
  }
  // The element lies behind its point in this case, so f is moved back by L. From here on f is one
  // cut and s, L further along the axis, is the other.
  if (k == params_.bindPoint)
    HostMovePointPolar(fx, fy, axis + 180, L, &fx, &fy);
  double toF = HostDistance(R.x, R.y, fx, fy);
  if (R.L + kShortest < toF + L * c ||
      HostDistance(fx, fy, R.end[0].x, R.end[0].y) > R.L + kShortest ||
      HostDistance(fx, fy, R.end[1].x, R.end[1].y) > R.L + kShortest) {
    RefuseWith(duct, 712);
    return false;
  }
  double sx, sy;
  HostMovePointPolar(fx, fy, axis, L, &sx, &sy);
  R.bindPoint = 1;
  double length1 =
      std::min(HostDistance(R.x, R.y, fx, fy), HostDistance(R.x, R.y, sx, sy));
  // A duct of 1000 with cuts at 300 and 500 gives 300 for the first piece and 1000 - 200 - 300 =
  // 500 for the second. The slack can make this slightly negative, and then no second piece is
  // drawn.
  double length2 = R.L - L - length1;
  char keep[255];
  CopyText(keep, GlobalVent->ProjConfig().database);
  char path[255];
  // The pieces are drawn with the duct's own database if it can be found, otherwise with the
  // current one. The project path is put back after both are created.
  if (GlobalVent->FindDatabase(R.database, path))
    CopyText(GlobalVent->ProjConfig().database, path);
  double id = CAttr().ReadId(duct);
  DeleteDrawingObject(duct);
  ductObject_ = 0;
  double x0 = R.x, y0 = R.y;
  KeepStoredElevation elevation;
  R.angle = axis;
  R.L = length1;
  if (length1 > kShortest) CreateDuctObject(piece.get(), R, id);
  bool firstNearer =
      HostDistance(x0, y0, fx, fy) <= HostDistance(x0, y0, sx, sy);
  R.x = firstNearer ? sx : fx;
  R.y = firstNearer ? sy : fy;
  R.L = length2;
  if (length2 > kShortest) CreateDuctObject(piece.get(), R, id);
  CopyText(GlobalVent->ProjConfig().database, keep);
  if (params_.bindPoint == 1) {
    x_ = fx;
    y_ = fy;
  }
  // Tested second on purpose of order: when both conditions hold, the far cut s replaces f as the
  // element's point.
  if (k == params_.bindPoint) {
    x_ = sx;
    y_ = sy;
  }
  HostRefreshDrawing();
  return true;
}

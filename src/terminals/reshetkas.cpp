/*
 * Chooses ventilation grilles from the catalogue table and draws, stores and places them, either
 * free or together with a duct tap or plenum chamber. The free functions filter and rank table
 * rows, and TakeGrilleRow copies a chosen row into ElementParams. From then on flow kind, mounting
 * set and placement travel as one packed number in `variant`, which has to be unpacked again after
 * it changes. CReshetka owns both a tap and a chamber member and hands most placement calls to the
 * one in use. Draw computes that mount before the grille, whose tilt follows from the mount's
 * ends, and CommitPlacement creates the mount before the grille that stands on it.
 */
#include "reshetkas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cdic.h"
#include "drawjournal.h"
#include "emptytable.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "matfile.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

// A set of -1 (no mounting set) is kept as 3 in the mode code.
constexpr int kNoSetCode = 3;

// A whole number as the dialogs show it (x + 0.5, cut); 0 for what is no
// flow.
long Rounded(double v) {
  // The limit keeps the cast to long in range. 12.5 becomes 13, while 2e9 or a NaN becomes 0.
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<long>(std::trunc(v + 0.5));
}

// The length is bounded by the column width because a text that fills its column has no
// terminating zero.
std::string MarkaOf(const CSHResh& row) {
  return std::string(row.Marka, strnlen(row.Marka, sizeof row.Marka));
}

}  // namespace

// Everything is zero except the set. Three bytes are copied so that the terminator goes in with
// "-1".
CSHResh ClearedGrilleRow() {
  CSHResh row{};
  std::memcpy(row.Set, "-1", 3);
  return row;
}

int GrilleFlowKind(const CSHResh& row) {
  return CatalogueMarkNumber(row.Potok, sizeof row.Potok);
}

int GrilleSet(const CSHResh& row) {
  return CatalogueMarkNumber(row.Set, sizeof row.Set);
}

int GrillePlacement(const CSHResh& row) {
  return CatalogueMarkNumber(row.WP, sizeof row.WP);
}

bool GrilleHasChamber(const CSHResh& row) {
  const std::string cam(row.Cam, strnlen(row.Cam, sizeof row.Cam));
  // The comparison is exact, without trimming: two spaces, for instance, would count as a chamber
  // model.
  return !(cam.empty() || cam == "0" || cam == " " || cam == " 0");
}

// Kind 1, set -1 and placement 1 give 1 + 10*3 + 100*1 = 131. Kind 2 and placement 2 are folded
// into 0, so unpacking cannot bring them back; a caller that needs the real placement must resolve
// a 2 before packing.
void PackGrilleModeCode(ElementParams* params, int flowKind, int set,
                        int placement) {
  if (flowKind == 2) flowKind = 0;
  if (placement == 2) placement = 0;
  if (set == -1) set = kNoSetCode;
  params->variant = static_cast<int16_t>(flowKind + 10 * set + 100 * placement);
}

void UnpackGrilleModeCode(int code, int16_t* flowKind, int16_t* set,
                          int16_t* placement) {
  *set = 0;
  *placement = 0;
  // Digits are peeled off from the highest down: 131 gives placement 1 and leaves 31, which gives
  // set -1 and leaves flow kind 1. Testing the tens in rising order would take 31 for set 1.
  if (code >= 100) {
    *placement = 1;
    code -= 100;
  }
  if (code >= 10 * kNoSetCode) {
    *set = -1;
    code -= 10 * kNoSetCode;
  } else if (code >= 20) {
    *set = 2;
    code -= 20;
  } else if (code >= 10) {
    *set = 1;
    code -= 10;
  }
  *flowKind = static_cast<int16_t>(code);
}

bool LoadGrilleRows(int flowKind, std::vector<CSHResh>* rows) {
  std::vector<CSHResh> all;
  // When the table cannot be read the caller's rows stay untouched. A true result can still come
  // with an empty list, so callers must check for that too.
  if (!ReadCatalogue<CSHResh>(kGrille, &all)) return false;
  rows->clear();
  for (const CSHResh& row : all) {
    const int kind = GrilleFlowKind(row);
    if (kind == flowKind || kind == 2) rows->push_back(row);
  }
  return true;
}

bool HasGrilleForSystemFlow(bool* empty) {
  std::vector<CSHResh> rows;
  if (!ReadCatalogue<CSHResh>(kGrille, &rows)) return false;
  // Written only once the table has been read, so the caller has to initialise the flag itself, as
  // GrilleOffered does.
  if (empty) *empty = rows.empty();
  ParamView layer;
  // If the current layer has no row, the kind stays -1: rows of kind 0 or 1 then do not match, but
  // a row of kind 2 still does.
  int kind = -1;
  if (PeekLayerRow(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)), &layer))
    kind = layer.kind;
  for (const CSHResh& row : rows) {
    const int flow = GrilleFlowKind(row);
    if (flow == kind || flow == 2) return true;
  }
  return false;
}

bool GrilleOffered() {
  bool empty = false;
  const bool offered = HasGrilleForSystemFlow(&empty);
  if (empty) ReportEmptyCatalogue(kGrille);
  return offered;
}

bool GrilleFitsFlow(const CSHResh& row, double q) {
  const double qmin = row.Qmin, qmax = row.Qmax;
  // Both limits are widened by 0.1. For a range of 100 to 200, flows of 99.95 and 200.05 fit,
  // while 99.8 and 200.2 do not.
  return q + 0.1 > qmin && q < qmax + 0.1;
}

bool GrilleFitsPlacement(const CSHResh& row, int placement) {
  int wp = GrillePlacement(row);
  // A row marked 2 suits either placement, so it takes on the one asked for.
  if (wp == 2) wp = placement;
  return wp == placement;
}

double DefaultGrilleFlow(const CSHResh& first) {
  const double qmin = first.Qmin, qmax = first.Qmax;
  return (qmin + qmax) * 0.5;
}

void TakeGrilleRow(ElementParams* p, const CSHResh& r, int chosenPlacement) {
  ElementParams& P = *p;
  CopyText(P.mat.name, MarkaOf(r).c_str());
  P.end[0].A = r.s;
  P.end[0].B = r.h;
  P.end[1].A = r.s2;
  P.end[1].B = r.h2;
  const int set = GrilleSet(r);
  // Only a set of 0 or 1 dictates the rotation, and only in a duct; otherwise the rotation already
  // chosen stands. It is settled before the sides are put in order below.
  if (P.inDuct && (set == 0 || set == 1))
    P.rotation = static_cast<int16_t>(set);
  OrderEnd1Sides(&P);
  OrderEnd2Sides(&P);
  P.R = r.s1;
  P.L3 = r.h1;
  P.L = r.dL;
  int placement = GrillePlacement(r);
  // Resolved before packing, because the mode code would store a 2 as 0 and lose a chosen
  // placement of 1.
  if (placement == 2) placement = chosenPlacement;
  PackGrilleModeCode(&P, GrilleFlowKind(r), set, placement);
  P.mat.code = CatalogueMarkNumber(r.IdMt, sizeof r.IdMt);
  P.mass = static_cast<float>(r.m);
  P.p = static_cast<float>(r.p);
  // catThickness carries the live section area here, not a thickness; it is the value stored as
  // `area` in the data block.
  P.catThickness = static_cast<float>(r.dAr);
}

// One pass collects the rows that fit the placement and flow, their designations sorted without
// repeats, and the nearest row for the message when nothing fits. `designation` is both input and
// output: if empty, it takes the first fitting row in table order; if no fitting row bears it, it
// becomes the first in sorted order. With no fitting row at all it is left as it was.
GrilleSelection SelectGrilleRows(const std::vector<CSHResh>& rows,
                                 int placement, double q,
                                 std::string* designation) {
  GrilleSelection s;
  s.nearest = ClearedGrilleRow();
  double best = 1000000.0;
  for (const CSHResh& row : rows) {
    if (!GrilleFitsPlacement(row, placement)) continue;
    const double qmin = row.Qmin, qmax = row.Qmax;
    // Starting 10 above the first row's own distance makes that row win the strict comparison
    // below, however far away the flow is. With q 2000000 and Qmin 100 the distance 1999900 would
    // never beat the initial 1000000. The line has to run before placementHasRows is set.
    if (!s.placementHasRows) best = std::fabs(q - qmin) + 10;
    s.placementHasRows = true;
    if (GrilleFitsFlow(row, q)) {
      s.fitting.push_back(row);
      const std::string marka = MarkaOf(row);
      auto at =
          std::lower_bound(s.designations.begin(), s.designations.end(), marka);
      // Inserting at the lower bound keeps the list sorted, which the binary search after the loop
      // depends on.
      if (at == s.designations.end() || *at != marka)
        s.designations.insert(at, marka);
      if (designation->empty()) *designation = marka;
      if (marka == *designation) s.named.push_back(row);
    }
    // Distance is measured to both ends of the range. For q 250, a row of 100-200 scores 150 and
    // then 50, and a later row of 400-800 scores 150 at best, so the first stays nearest. On a tie
    // the earlier row is kept.
    if (std::fabs(q - qmin) < best) {
      best = std::fabs(q - qmin);
      s.nearest = row;
    }
    if (std::fabs(q - qmax) < best) {
      best = std::fabs(q - qmax);
      s.nearest = row;
    }
  }
  if (!s.designations.empty() &&
      !std::binary_search(s.designations.begin(), s.designations.end(),
                          *designation))
    *designation = s.designations.front();
  // The list is empty here when the designation was replaced after the loop, so the rows of the
  // new one are gathered from the fitting rows, still in table order.
  if (s.named.empty())
    for (const CSHResh& row : s.fitting)
      if (MarkaOf(row) == *designation) s.named.push_back(row);
  return s;
}

std::string GrilleNotFoundText(const GrilleSelection& selection) {
  std::string text = DicString(ids::kNoGrilleText) + "\n";
  // Without a row for this placement `nearest` is only the cleared row, and its range would read
  // "0-0".
  if (!selection.placementHasRows) return text;
  char range[64];
  const double qmin = selection.nearest.Qmin, qmax = selection.nearest.Qmax;
  std::snprintf(range, sizeof range, "%ld-%ld", Rounded(qmin), Rounded(qmax));
  return text + DicString(ids::kChangeChoiceText) + "\n" +
         DicString(ids::kNearestFlowRangeText) + "\n" +
         DicString(ids::kOneTerminalText) + " " + range + " " +
         DicString(ids::kFlowUnitText);
}

// ---------------------------------------------------------------------------
// CReshetka: ends, storage and rebuild
// ---------------------------------------------------------------------------
namespace {

constexpr double kTol = 0.1;

// Elevation is left out on purpose of the measure: the ends of a vertical piece are 0 apart, which
// is how SetMountFrame tells vertical from sloping.
double PlanDistance(const EndParams& a, const EndParams& b) {
  double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  return std::hypot(ax - bx, ay - by);
}

double PlanAngle(const EndParams& a, const EndParams& b) {
  return HostLineAngle(a.x, a.y, b.x, b.y);
}

}  // namespace

CReshetka::CReshetka() {
  std::memset(static_cast<void*>(&block_), 0, sizeof block_);
  type_ = kGrille;
  SetTypeName();
  params_.bindPoint = 1;
  spare1_.Clear();
  spare2_.Clear();
}

// The members are copies of what `variant` held at this moment. Call it before reading them, since
// TakeGrilleRow and reading a drawing change `variant` alone.
void CReshetka::UnpackMode() {
  UnpackGrilleModeCode(params_.variant, &flowKind_, &set_, &placement_);
}

void CReshetka::OrderSides() {
  OrderEnd1Sides(&params_);
  OrderEnd2Sides(&params_);
}

int CReshetka::ArrowKind() const {
  // A layer of kind 0 or 1 overrides the grille's own kind. The fallback never sees a row's kind
  // 2, which was packed as 0.
  if (layer_.kind == 0 || layer_.kind == 1) return layer_.kind;
  int16_t kind = 0, set = 0, placement = 0;
  UnpackGrilleModeCode(params_.variant, &kind, &set, &placement);
  return kind;
}

void CReshetka::CalcGeometry() {
  CalcGeometryFor(params_.end[0].A, params_.end[0].B);
}

void CReshetka::CalcGeometryFor(double a, double b) {
  ElementParams& p = params_;
  const double m = mirrored_ ? -1 : 1;
  p.end[2].y = p.end[2].z = 0;
  p.y4 = p.z4 = 0;
  if (p.rotation == 0) {
    p.end[2].y = m * a / 2;
    p.z4 = m * b / 2;
  } else {
    p.end[2].z = m * b / 2;
    p.y4 = -m * a / 2;
  }
}

void CReshetka::SetMountFrame(const EndParams& p1, const EndParams& p2,
                              double offset) {
  ElementParams& p = params_;
  mountX_ = p2.x;
  mountY_ = p2.y;
  mountZ_ = p2.z;
  const double z1 = p1.z, z2 = p2.z;
  // mountHeight_ is the elevation `offset` along the way from p1 to p2: z 0 to 300 straight up
  // with offset 100 gives 100. Coinciding ends give z1 instead of a division by zero. An offset of
  // 0 leaves the former height in place.
  if (offset > kTol) {
    const double d =
        std::sqrt(std::pow(PlanDistance(p1, p2), 2) + (z2 - z1) * (z2 - z1));
    mountHeight_ = d > kTol ? z1 + (z2 - z1) * offset / d : z1;
  }
  // Binding 0 is level, 1 vertical, 2 sloping. For a level mount `side` keeps its former value;
  // otherwise 1 means that the run goes down from p1 to p2.
  if (std::fabs(z1 - z2) < kTol) {
    p.binding = 0;
    return;
  }
  p.side = z1 > z2 ? 1 : 0;
  p.binding = PlanDistance(p1, p2) >= kTol ? 2 : 1;
}

// Relies on the binding and side that SetMountFrame has just set for a mounted grille. A sloping
// mount turns the grille by 45 degrees whatever its actual slope.
void CReshetka::TurnByBinding() {
  const ElementParams& p = params_;
  if (p.binding == 1) RotateEndsXZ(p.side == 1 ? -90 : 90);
  if (p.binding == 2) RotateEndsXZ(p.side == 1 ? -45 : 45);
}

// Works in the grille's own frame with the bind point at the origin: for L 100, end 1 lies at 0
// and end 2 at 100, or at -100 and 0 when bound by end 2. A negative view updates the ends, angles
// and mount but draws nothing, which other methods use to refresh the geometry.
int CReshetka::Draw(int view) {
  ElementParams& p = params_;
  if (p.bindPoint != 2) p.bindPoint = 1;
  const double L = p.L;
  for (EndParams& e : p.end) e.x = e.y = e.z = 0;
  if (p.bindPoint == 1)
    p.end[1].x = L;
  else
    p.end[0].x = -L;
  p.end[2].x = p.end[1].x;
  p.x4 = p.end[1].x;
  CalcGeometry();
  axisAngle_ = PlanAngle(p.end[0], p.end[1]);
  p.end[0].angle = axisAngle_ + 180;
  p.end[1].angle = axisAngle_;
  arrowOffset_ = 4 * L;
  const bool editing = HostEditedMacro() != 0;
  if (GrilleOnTap(p) && !editing) {
    // The tap is computed even when its picture is switched off, since the mount frame below is
    // read from its ends.
    tap_.Draw(drawTap_ ? view : -1);
    const ElementParams& t = tap_.Params();
    SetMountFrame(t.end[0], t.end[1], t.L);
  } else if (GrilleOnChamber(p) && !editing && chamberDrawing_) {
    chamber_.Draw(drawChamber_ ? view : -1);
    const ElementParams& c = chamber_.Params();
    // A chamber with a nonzero variant is measured from its third end instead of its first. The
    // offset 0 leaves mountHeight_ alone.
    SetMountFrame(c.variant != 0 ? c.end[2] : c.end[0], c.end[1], 0);
    p.rotation = c.rotation;
  }
  TurnByBinding();
  if (view < 0) return 2;
  DrawMounted(view);
  return 2;
}

void CReshetka::SetEndDirections() {
  ElementParams& p = params_;
  // -2 marks an end without a usable direction, as on a sloping grille and at the face; it lies
  // outside the -1 to 1 that AcceptsEnd takes.
  int16_t code = -2;
  if (p.binding == 0) code = 0;
  if (p.binding == 1) code = p.side == 1 ? 1 : -1;
  p.end[0].dirCode = code;
  p.end[1].dirCode = -2;
}

// Several parameters carry values foreign to their names: end[2].A and B are the flow of one
// grille and the total flow, mat.thickness the count, mat.density and catDensity the pressures.
// WriteUserData is the exact counterpart, so a change to one mapping needs the same change in the
// other.
void CReshetka::UnpackClassData() {
  const GrilleStoredBlock& b = block_;
  ElementParams& p = params_;
  CopyFieldText(p.mat.name, sizeof p.mat.name, b.designation,
                sizeof b.designation);
  CopyFieldText(p.mat.text2, sizeof p.mat.text2, b.chamber, sizeof b.chamber);
  p.end[1].A = b.A2;
  p.end[1].B = b.B2;
  p.R = b.faceWidth;
  p.L3 = b.faceHeight;
  p.L = b.L;
  p.end[2].A = b.flowOfOne;
  p.end[2].B = b.totalFlow;
  p.mat.thickness = static_cast<float>(b.count);
  p.mat.density = b.pressure;
  p.catDensity = b.relPressure;
  p.catThickness = b.area;
  p.variant = b.mode;
  p.end[2].dirCode = b.regulator;
  // A grille read back from a drawing is a free grille.
  p.inDuct = 0;
  p.mounting = 0;
}

bool CReshetka::ReadUserData(HostRef object) {
  // Read into a local block first, so a failed read or an unsound value leaves block_ as it was.
  // The parameters change only in UnpackClassData.
  GrilleStoredBlock stored;
  if (!ReadBlock(object, &stored, sizeof stored)) return false;
  if (!StoredValuesSound({stored.A2, stored.B2, stored.faceWidth,
                          stored.faceHeight, stored.L, stored.flowOfOne,
                          stored.totalFlow, stored.pressure, stored.relPressure,
                          stored.area}))
    return false;
  block_ = stored;
  return true;
}

void CReshetka::WriteUserData(HostRef object, uint8_t flag) {
  GrilleStoredBlock& b = block_;
  const ElementParams& p = params_;
  head_.mounting = 0;
  PutFieldText(b.designation, sizeof b.designation, p.mat.name);
  b.A2 = static_cast<float>(p.end[1].A);
  b.B2 = static_cast<float>(p.end[1].B);
  b.faceWidth = static_cast<float>(p.R);
  b.faceHeight = static_cast<float>(p.L3);
  b.L = static_cast<float>(p.L);
  b.flowOfOne = static_cast<float>(p.end[2].A);
  PutFieldText(b.chamber, sizeof b.chamber, p.mat.text2);
  b.totalFlow = static_cast<float>(p.end[2].B);
  const double count = p.mat.thickness;
  // 2.6 is stored as 3. A value that is not finite or reaches 1e9 is stored as 0, because casting
  // a double beyond the int32 range is undefined.
  b.count = std::isfinite(count) && std::fabs(count) < 1e9
                ? static_cast<int32_t>(std::trunc(count + 0.5))
                : 0;
  b.pressure = p.mat.density;
  b.relPressure = p.catDensity;
  b.area = p.catThickness;
  b.mode = p.variant;
  b.regulator = p.end[2].dirCode;
  WriteBlock(object, &b, sizeof b, flag);
}

// Finds the angle, mirroring and rotation that reproduce the target by trying them in turn: two
// mirrorings, two rotations and, for ends that coincide in plan, two opposite angles, so 4 or 8
// trials. On success the matching state stays in the object; on failure the object is not put back
// as it was.
bool CReshetka::FindOrientation(ElementParams target) {
  ElementParams& p = params_;
  const ElementParams t = target;
  UnpackMode();
  SetMountFrame(t.end[0], t.end[1], 0);
  double alternative = 0;
  bool hasAlternative = false;
  if (PlanDistance(t.end[0], t.end[1]) > kTol) {
    p.angle = PlanAngle(t.end[0], t.end[1]);
  } else {
    // Ends that coincide in plan give no direction, so the angle comes from the marker point
    // end[2], which lies sideways of the axis. That leaves the opposite direction equally
    // possible.
    p.angle = PlanAngle(t.end[0], t.end[2]) + 90;
    alternative = p.angle - 180;
    hasAlternative = true;
    p.rotation = 0;
  }
  const ElementParams start = p;
  auto tryBoth = [&]() {
    mirrored_ = 0;
    if (PlacementMatches(&target)) return true;
    mirrored_ = 1;
    if (PlacementMatches(&target)) return true;
    mirrored_ = 0;
    return false;
  };
  auto tryAngles = [&]() {
    if (tryBoth()) return true;
    if (!hasAlternative) return false;
    const double keep = p.angle;
    p.angle = alternative;
    if (tryBoth()) return true;
    p.angle = keep;
    return false;
  };
  if (tryAngles()) return true;
  // The second round starts from the same values as the first, with only the rotation swapped and
  // the sides ordered anew for it.
  p = start;
  p.rotation = p.rotation == 0 ? 1 : 0;
  OrderSides();
  return tryAngles();
}

int CReshetka::FindCatalogueRecord(int) {
  // The grille takes the row of its connection as it stands (a neighbour's
  // end): the row of its own designation, else one whose flow range holds
  // the flow of one grille, else the first of that connection; of the
  // grille's flow kind and placement.
  ElementParams& p = params_;
  UnpackMode();
  const int kind =
      layer_.kind == 0 || layer_.kind == 1 ? layer_.kind : flowKind_;
  std::vector<CSHResh> rows;
  if (!LoadGrilleRows(kind, &rows)) return 0;
  const double a = p.end[0].A, b = p.end[0].B, tol = joinTolerance_;
  auto near = [tol](double u, double v) { return std::fabs(u - v) <= tol; };
  const CSHResh* own = nullptr;
  const CSHResh* flowing = nullptr;
  const CSHResh* first = nullptr;
  for (const CSHResh& row : rows) {
    if (!GrilleFitsPlacement(row, placement_)) continue;
    // The connection matches either way round: an end of 400x200 accepts a row of 200x400, each
    // side within the join tolerance.
    if (!((near(row.s, a) && near(row.h, b)) ||
          (near(row.s, b) && near(row.h, a))))
      continue;
    if (!first) first = &row;
    if (!flowing && GrilleFitsFlow(row, GrilleFlowOfOne(p))) flowing = &row;
    if (!own && MarkaOf(row) == p.mat.name) own = &row;
  }
  const CSHResh* row = own ? own : flowing ? flowing : first;
  if (!row) return 0;
  // The row may differ from the end within the tolerance and TakeGrilleRow may swap the sides, so
  // the true section is saved and put back; otherwise the grille would no longer match its
  // neighbour exactly.
  const double A = p.end[0].A, B = p.end[0].B;
  TakeGrilleRow(&p, *row, placement_);
  p.end[0].A = A;
  p.end[0].B = B;
  TakeRowPressure(*row);
  return 1;
}

namespace {
// One hook shared by all grilles. While it is null, TakeRowPressure leaves the pressure values
// unchanged.
GrillePressureReader pressureReader = nullptr;
}  // namespace

void SetGrillePressureReader(GrillePressureReader reader) {
  pressureReader = reader;
}

void CReshetka::TakeRowPressure(const CSHResh& row) {
  if (pressureReader) pressureReader(row, &params_);
}

// Nothing is computed: the mass stays the one TakeGrilleRow took from the table.
void CReshetka::CalcAreaMass(ElementParams*) {}

int CReshetka::RegenerateFromObject(HostRef) { return 0; }

// ---------------------------------------------------------------------------
// CReshetka: placement
// ---------------------------------------------------------------------------
int CReshetka::OnCursorMove(double x, double y, double angle, RequestInfo* info,
                            CursorPreview* preview) {
  if (GrilleOnTap(params_) && FindDuctAt(x, y, true)) rebuild_ = 1;
  return CElement::OnCursorMove(x, y, angle, info, preview);
}

bool CReshetka::CanInsertIntoDuct() { return tap_.CanInsertIntoDuct(); }

bool CReshetka::BreakDuctAt(double x, double y) {
  // CommitPlacement clears drawTap_ while it creates the grille's own object, so a call during
  // that step leaves the duct alone.
  if (GrilleOnTap(params_) && drawTap_ && state_ < 2) {
    tap_.SetCurrentPoint(x, y);
    tap_.BreakDuctAt(x, y);
  }
  return true;
}

int CReshetka::OnOrientationChanged(int command) {
  ElementParams& p = params_;
  if (GrilleOnTap(p)) return tap_.OnOrientationChanged(command);
  if (GrilleOnChamber(p)) {
    int r = chamber_.OnOrientationChanged(command);
    p.angle = chamber_.Params().angle;
    return r;
  }
  if (command == 5 && p.binding == 1) p.side = 1;
  return 1;
}

bool CReshetka::AcceptsEnd(ParamTest end) {
  if (GrilleOnTap(params_) && !ductObject_) return false;
  if (end.ownerType == kGrille) return false;
  if (end.dirCode > 1 || end.dirCode < -1) return false;
  // An end with a second side below 0.1, such as a round one, is refused.
  return end.B >= kTol;
}

bool CReshetka::SnapToEnd(double x, double y, bool fit) {
  ElementParams& p = params_;
  if (!GrilleOnChamber(p)) {
    const bool ok = CElement::SnapToEnd(x, y, fit);
    // A failed snap goes back to the elevation UpdateMounts recorded, so one taken from an earlier
    // neighbour does not linger. On a tap the elevation is left alone.
    if (!ok && !GrilleOnTap(p)) p.z = keptElevation_;
    return ok;
  }
  if (chamber_.Params().bindPoint == 2) {
    chamber_.DeleteSnapMark();
    return true;
  }
  const bool snapped = chamber_.SnapToEnd(x, y, fit);
  snappedOnChamber_ = snapped ? 1 : 0;
  if (!snapped) {
    p.z = keptElevation_;
    return false;
  }
  ElementParams& c = chamber_.Params();
  rebuild_ = 1;
  // Refreshes the chamber's ends, which the next lines read. When its first and third ends are
  // level, the chamber drops by half the first end's height: B 200 lowers it by 100.
  chamber_.Draw(-1);
  double b1 = c.end[0].B, z1 = c.end[0].z, z3 = c.end[2].z;
  if (b1 > kTol && std::fabs(z1 - z3) < kTol) c.z -= b1 / 2;
  p.rotation = c.rotation;
  OrderSides();
  Draw(-1);
  p.angle = c.angle;
  return true;
}

bool CReshetka::SnapToDuct(double x, double y) {
  bool ok = tap_.SnapToDuct(x, y);
  ductObject_ = tap_.DuctObject();
  // The tap table has no tap of the grille's neck for this kind of duct:
  // the grille does not go on it.
  if (ductObject_ && !TapFitsItsDuct()) {
    ok = false;
    ductObject_ = 0;
  }
  request_ = tap_.Request();
  params_.angle = tap_.Params().angle;
  return ok;
}

// Returns true only after showing the message, and CommitPlacement then gives up the placement.
// The point must lie within 0.1 of the end that was refused earlier, so picks elsewhere go
// through.
bool CReshetka::ReportNoRowForEnd(double x, double y) {
  ParamTest end;
  if (!endRefused_ || !CurrentCommand ||
      !CurrentCommand->SnapToConnection(&end, x, y) ||
      HostDistance(end.x, end.y, refusedEnd_.x, refusedEnd_.y) > 0.1)
    return false;
  char section[48];
  std::snprintf(section, sizeof section, " %.0fx%.0f", end.A, end.B);
  std::string text =
      NameWithMark() + ": " + DicString(ids::kNoRowForSectionText) + section;
  HostErrorMessage(text.c_str());
  return true;
}

std::string CReshetka::NameWithMark() const {
  std::string text = name_;
  if (params_.mat.name[0]) text += std::string(" ") + params_.mat.name;
  return text;
}

// Duct kind 1 is rectangular and 0 round, as in tapDuctKind_; any other value means no duct kind,
// and nothing fits.
bool CReshetka::TapFitsItsDuct() const {
  const int16_t kind = tap_.PartC();
  if (kind == 1) return tap_.RectSetValid();
  if (kind == 0) return tap_.RoundSetValid();
  return false;
}

void CReshetka::SetPlacementMenu() {
  const ElementParams& p = params_;
  if (ConnectionPointCount() != 0) {
    if (p.placeMode)
      request_.menu = p.binding == 0 ? 887 : 885;
    else
      request_.menu = p.binding == 0 ? 886 : 884;
  } else {
    request_.menu = p.binding == 0 ? 915 : 914;
  }
}

void CReshetka::PrepareRequest() {
  ElementParams& p = params_;
  // request_.title keeps a bare pointer, so the text has to outlive the call. Being static, it is
  // shared by all grilles and overwritten by the next mounted one.
  static std::string title;
  if (GrilleOnTap(p)) {
    tap_.PrepareRequest();
    request_ = tap_.Request();
    title = std::string(tap_.DisplayName()) + " + " + name_;
    request_.title = title.c_str();
    return;
  }
  if (GrilleOnChamber(p)) {
    chamber_.Params().placeMode = p.placeMode;
    chamber_.PrepareRequest();
    request_ = chamber_.Request();
    char a[80] = {}, b[80] = {};
    CMainVent::GetTypeName(kPlenumChamber, a);
    CMainVent::GetTypeName(static_cast<int>(type_), b);
    title = std::string(a) + " + " + b;
    request_.title = title.c_str();
    UpdateSnapState(true);
    return;
  }
  request_ = RequestInfo{};
  request_.title = name_;
  SetPlacementMenu();
}

void CReshetka::AdjustRequest(int phase, RequestInfo* info) {
  if (!GrilleOnChamber(params_)) {
    CElement::AdjustRequest(phase, info);
    return;
  }
  // In phase 2 a chamber-mounted grille leaves the request as it is.
  if (phase == 2) return;
  info->cursor = chamber_.Params().bindPoint == 2 ? 4003 : 4002;
}

void CReshetka::UpdateSnapState(bool snapped) {
  if (!GrilleOnChamber(params_)) {
    CElement::UpdateSnapState(snapped);
    return;
  }
  request_.cursor = chamber_.Params().bindPoint == 2 ? 4003 : 4002;
}

int CReshetka::FitToNeighbor(ParamTest end) {
  ElementParams& p = params_;
  // A mounted grille is not refitted itself; -1 reports that.
  if (GrilleOnTap(p) || GrilleOnChamber(p)) return -1;
  p.angle = end.angle;
  const int16_t binding = BindingOfDirection(end.dirCode);
  if (binding >= 0) p.binding = binding;
  // The neighbour's code -1 gives side 1, for which SetEndDirections files code 1: the two joined
  // ends face opposite ways.
  if (binding == 1) p.side = end.dirCode == -1 ? 1 : 0;
  return RefitEnd1(end, 0, p.end[0].B, snapshot_.end[0].B);
}

double CReshetka::GetPlacementAngle() {
  if (GrilleOnChamber(params_)) {
    params_.angle = chamber_.GetPlacementAngle();
    return params_.angle;
  }
  return CElement::GetPlacementAngle();
}

void CReshetka::Rotate() {
  if (GrilleOnChamber(params_)) {
    // Only the chamber turns here; GetPlacementAngle later copies its angle to the grille.
    chamber_.Rotate();
    return;
  }
  CElement::Rotate();
}

int CReshetka::OnPlacementMenu(int command) {
  ElementParams& p = params_;
  // Command 1 falls through to the grille's own handling even on a mount, and so does a negative
  // command on a tap.
  if (GrilleOnTap(p) && command != 1 && command >= 0) {
    int r = tap_.OnPlacementMenu(command);
    p.side = tap_.Params().side;
    return r;
  }
  if (GrilleOnChamber(p) && command != 1) {
    int r = chamber_.OnPlacementMenu(command);
    const ElementParams& c = chamber_.Params();
    p.placeMode = c.placeMode;
    request_ = chamber_.Request();
    p.rotation = c.rotation;
    p.angle = c.angle;
    OrderSides();
    rebuild_ = 1;
    return r;
  }
  int r = CElement::OnPlacementMenu(command);
  // The side may have changed in the base class, so the tap is brought in line with it.
  ElementParams t = tap_.Params();
  t.side = p.side;
  tap_.SetParams(t);
  return r;
}

void CReshetka::TakeTapMass() {
  // The tap carries its row's mass (or, without one, its area's) and its
  // material as a tap placed by itself does.
  tap_.TakeMountedRow();
  ElementParams t = tap_.Params();
  // The material is settled before CalcAreaMass, which runs on the same copy; SetParams then hands
  // both back to the tap.
  TakeTapMaterial(&t);
  tap_.CalcAreaMass(&t);
  tap_.SetParams(t);
}

void TakeTapMaterial(ElementParams* tap) {
  // The material a tap placed by itself would take: the one the tap dialog
  // was last confirmed with, else the row's, else the first of the file.
  ElementParams remembered;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectTap, &remembered);
  tap->mat.code = remembered.mat.code;
  tap->mat.thickness = remembered.mat.thickness;
  TakeRecordMaterial(tap);
}

// A set of 0 or 1 fixes the execution; for any other set the grille's rotation decides.
int16_t GrilleTapExecution(int set, int16_t rotation) {
  return static_cast<int16_t>(set == 0 || set == 1 ? set : rotation);
}

int16_t FindGrilleTaps(CCutRect* tap, double a, double b, int set,
                       int16_t rotation, bool list) {
  // The neck is passed with its larger side first, so 200x400 and 400x200 find the same taps.
  return tap->FindTapsForNeck(std::max(a, b), std::min(a, b),
                              GrilleTapExecution(set, rotation), list);
}

// The direction from the third end towards the second, or from the first towards the third when
// those two coincide in plan. It is 0 when neither pair gives a direction.
double ChamberOutletAngle(const ElementParams& c) {
  if (PlanDistance(c.end[1], c.end[2]) > kTol)
    return PlanAngle(c.end[1], c.end[2]) + 180;
  if (PlanDistance(c.end[0], c.end[2]) > kTol)
    return PlanAngle(c.end[0], c.end[2]);
  return 0;
}

// Creates the mount first, moves the grille to the mount's outlet, creates the grille and then
// registers both with the current command. Both refusals return before any element is created. The
// parameters are reused for the next pick, which is why z, and for a free grille the angle, are
// restored.
bool CReshetka::CommitPlacement(CursorPreview* preview) {
  ElementParams& p = params_;
  const double keptZ = p.z;
  const double keptAngle = p.angle;
  const bool editing = HostEditedMacro() != 0;
  const bool onTap = GrilleOnTap(p), onChamber = GrilleOnChamber(p);
  // A tap goes only where the pick found its place on the duct, and (the
  // grille is placed by its point, so the in-duct check of the pick passes
  // it by) where its neck fits the duct: else the user is told why.
  if (onTap && !editing &&
      (!tap_.DuctObject() || !PlaceOnDuctFound() ||
       !tap_.CanInsertIntoDuct())) {
    tap_.ReportMisfit(NameWithMark(), x_, y_);
    return false;
  }
  HostRef stray = 0;
  if ((onTap || onChamber) && !editing) {
    if (phantomGroup_ && HostObjectExists(phantomGroup_) &&
        HostGroupCount(phantomGroup_) > 0)
      CommitDrawingGroup(phantomGroup_);
    UpdateObject(x_, y_, p.angle, true, false);
    if (onChamber) {
      // The committed phantom is only a picture of the chamber and the
      // grille: both are made as objects of their own below.
      stray = phantomObject_;
      phantomGroup_ = phantomObject_ = 0;
    }
  }
  if (onTap) {
    tap_.DeleteSnapMark();
    TakeTapMass();
    // The tap's record stands where this pick mounted it, not where the
    // last tap of the session was filed (a point on a drawing axis, 0,
    // would take the record's).
    tap_.Params().x = tap_.X();
    tap_.Params().y = tap_.Y();
    tap_.CreateAtCurrentPoint();
    tap_.ComputeEnds(-1);
    const ElementParams& t = tap_.Params();
    // The grille goes onto the tap's outlet: from the tap's point along its
    // placement angle, turned round when the tap leaves the duct the other
    // way (a tap on the far side of the duct).
    double angle = tap_.GetPlacementAngle();
    if (PlanDistance(t.end[0], t.end[1]) > kTol) {
      double off = PlanAngle(t.end[0], t.end[1]) - angle;
      NormalizeAngle(&off);
      // One degree of slack on either side of zero: 0.4 or 359.7 counts as the same direction,
      // while 180 turns the angle round.
      if (off > 1 && off < 359) angle += 180;
    }
    double x = 0, y = 0;
    MovePointPolar(tap_.X(), tap_.Y(), angle, PlanDistance(t.end[0], t.end[1]),
                   &x, &y);
    x_ = x;
    y_ = y;
    // Facing away from the duct, whichever side the tap is on.
    if (PlanDistance(t.end[0], t.end[1]) > kTol) {
      NormalizeAngle(&angle);
      p.angle = angle;
    }
    p.z = t.z + mountHeight_;
  } else if (onChamber) {
    ElementParams& c = chamber_.Params();
    // A snapped chamber already has its elevation from SnapToEnd; otherwise it takes the grille's.
    if (!snappedOnChamber_) c.z = p.z;
    chamber_.SetCurrentPoint(x_, y_);
    c.x = x_;
    c.y = y_;
    c.angle = p.angle;
    chamber_.CreateAtCurrentPoint();
    chamber_.ComputeEnds(-1);
    // Unless the chamber is bound by its second end, the grille moves from the picked point to
    // that end.
    if (c.bindPoint != 2) {
      x_ = c.end[1].x;
      y_ = c.end[1].y;
    }
    p.angle = c.variant != 0 ? ChamberOutletAngle(c) : c.angle;
    if (!snappedOnChamber_) {
      p.z = c.bindPoint == 1 ? c.end[1].z : c.z;
      // A level grille is lowered by half its connection height, 100 for B 200.
      if (p.binding == 0) p.z -= p.end[0].B / 2;
    }
  }
  // A free grille picked on a neighbour's end that no row of the table
  // fits is not placed: the user is told which grille and which section.
  if (!onTap && !onChamber && ReportNoRowForEnd(x_, y_)) return false;
  // With both flags off, Draw still computes the mount but leaves its picture out of the grille's
  // object. They must be switched on again below, so no return may be added in between.
  drawTap_ = drawChamber_ = 0;
  if (onTap || onChamber) {
    p.x = x_;
    p.y = y_;
    CreateObject(1, x_, y_, p.angle);
    ComputeEnds(-1);
    SetEndDirections();
  } else {
    // A pick by the mark of the end the grille snapped to places it there.
    if (snapMark_ && HostObjectExists(snapMark_)) {
      x_ = snapX_;
      y_ = snapY_;
    }
    DeleteSnapMark();
    p.x = x_;
    p.y = y_;
    CompleteAt(x_, y_, p.angle, preview);
    phantomGroup_ = phantomObject_ = 0;
    GlobalVent->connectionsPresent = 1;
    ComputeEnds(-1);
    SetEndDirections();
    if (CurrentCommand) {
      // The elevation offset goes into a copy, so the element's own parameters stay free of it.
      ElementParams r = p;
      r.end[0].z += elevationOffset_;
      CurrentCommand->RegisterElement(static_cast<int>(type_), 0, r);
    }
  }
  drawTap_ = drawChamber_ = 1;
  if (!onTap && !onChamber) p.angle = keptAngle;
  if (CurrentCommand) {
    if (onChamber) {
      // As on a tap: the chamber's ends where the chamber stands.
      chamber_.ComputeEnds(-1);
      ElementParams& c = chamber_.Params();
      c.end[0].angle = c.end[1].angle = -180;
      c.end[1].dirCode = 2;
      CurrentCommand->RegisterElement(kPlenumChamber, 0, c);
      CurrentCommand->RegisterElement(static_cast<int>(type_), 0, p);
    } else if (onTap) {
      // The grille's drawing left the tap's ends in the tap's own frame:
      // they are filed where the tap stands.
      ElementParams& t = tap_.Params();
      t.x = tap_.X();
      t.y = tap_.Y();
      tap_.ComputeEnds(-1);
      tap_.SetEndDirections();
      CurrentCommand->RegisterElement(kRectTap, 0, tap_.Params());
      CurrentCommand->RegisterElement(static_cast<int>(type_), 0, p);
    }
  }
  // The elevation the placement started from, for the next pick of the
  // same request (a chamber takes it as its own).
  p.z = keptZ;
  if (stray && HostObjectExists(stray)) DeleteDrawingObject(stray);
  return true;
}

// ---------------------------------------------------------------------------
// CReshetka: after the dialog
// ---------------------------------------------------------------------------
void CReshetka::TakeDialogResult(const char* chamberBefore) {
  ElementParams& p = params_;
  // The remembered variant is loaded only when the dialog changed the chamber model; with the same
  // model the current variant is kept.
  if (std::strcmp(chamberBefore, p.mat.text2) != 0 && GlobalVent) {
    ElementParams remembered = chamber_.Params();
    GlobalVent->LoadTypeDefaults(kPlenumChamber, &remembered);
    chamber_.Params().variant = remembered.variant;
  }
  UpdateMounts();
  p.bindPoint = 1;
}

void CReshetka::UpdateMounts() {
  if (GrilleOnTap(params_))
    UpdateTap();
  else if (GrilleOnChamber(params_))
    UpdateChamber();
  keptElevation_ = params_.z;
  UpdateSnapState(true);
}

void CReshetka::UpdateTap() {
  ElementParams& p = params_;
  ElementParams t = tap_.Params();
  t.side = p.side;
  tap_.SetParams(t);
  const double a = p.end[0].A, b = p.end[0].B;
  // Without a connection size there is nothing to look up; only the side has been passed on.
  if (a < kTol) return;
  UnpackMode();
  const int16_t execution = GrilleTapExecution(set_, p.rotation);
  FindGrilleTaps(&tap_, a, b, set_, p.rotation, true);
  // An undecided duct kind counts as rectangular. Saved duct parameters are restored only if the
  // tap has a valid set for that kind, and the default execution is chosen only if some part is
  // still -1.
  if (tapDuctKind_ == -1) tapDuctKind_ = 1;
  if (tapDuctKind_ == 1 && tap_.RectSetValid())
    tap_.RestoreRectDuctParams();
  else if (tapDuctKind_ == 0 && tap_.RoundSetValid())
    tap_.RestoreRoundDuctParams();
  if (tap_.PartA() == -1 || tap_.PartB() == -1 || tap_.PartC() == -1)
    tap_.SetExecution(0, execution, 1);
}

void CReshetka::UpdateChamber() {
  ElementParams& p = params_;
  // If the chamber model is not found, the grille loses its mounting and the chamber is not set up
  // any further.
  if (!chamber_.SelectByName(p.mat.text2)) {
    p.mounting = 0;
    return;
  }
  chamber_.SetHostGrille(p.mat.name, GrilleFlowOfOne(p));
  ElementParams c = chamber_.Params();
  c.bindPoint = p.bindPoint;
  FitChamberToGrille(&c, &p);
  chamber_.SetParams(c);
  chamber_.SetUnderGrille(true);
  // Computes the chamber without drawing, so that the rotation copied next is current; the
  // grille's sides are then ordered to suit it.
  chamber_.Draw(-1);
  p.rotation = chamber_.Params().rotation;
  OrderSides();
}

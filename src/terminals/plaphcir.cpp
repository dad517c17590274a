/*
 * Adapts the ceiling diffuser table to the grille code and implements the diffuser element on top
 * of CReshetka. Catalogue rows are recast as grille rows and filtered by flow kind. A stored block
 * is read in either of two sizes into old_ and data_, with form_ telling which; UnpackClassData
 * then moves the values into params_, so it has to follow a successful read. The drawing methods
 * work from params_, and chamberDrawing_ decides whether its mounting mark survives a Draw.
 * Writing produces the larger block, so an older one is replaced by it when the element is saved.
 */
#include "plaphcir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "emptytable.h"
#include "gdraft5.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

constexpr double kTol = 0.1;
// The connection diameter of the dialog's sketch.
constexpr double kSketchDiameter = 35;

}  // namespace

// ---------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------
CSHResh GrilleRowOfDiffuser(const CSHPlaph& d) {
  // Starts from a cleared row, so grille columns without a diffuser counterpart stay cleared.
  CSHResh r = ClearedGrilleRow();
  PutFieldText(r.Marka, d.MK);
  r.s = d.D;
  // A height of 0 marks the connection as round, with its diameter in s.
  r.h = 0;
  // Width and height change places: a diffuser row with s2 = 300 and h2 = 150 gives a grille row
  // with s2 = 150 and h2 = 300. DiffuserShapeOf and the round test on h2 rely on this order.
  r.s2 = r.s1 = d.h2;
  r.h2 = r.h1 = d.s2;
  r.dL = d.L;
  PutFieldText(r.Potok, d.Tip);
  std::memset(r.Set, 0, sizeof r.Set);
  r.Set[0] = '2';
  PutFieldText(r.WP, d.Set);
  PutFieldText(r.Cam, d.Cam);
  r.Smin = d.Smin;
  r.Smax = d.Smax;
  r.dAr = d.dAr;
  PutFieldText(r.IdMt, d.IdMt);
  r.Qmin = d.Qmin;
  r.Qmax = d.Qmax;
  PutFieldText(r.JPG, d.JPG);
  r.m = d.m;
  r.p = d.p;
  return r;
}

// Returns false, with rows untouched, only when the table cannot be read. An empty table is
// reported but still returns true with an empty list.
bool LoadDiffuserRows(int flowKind, std::vector<CSHResh>* rows) {
  std::vector<CSHPlaph> all;
  if (!ReadCatalogue<CSHPlaph>(kCeilingDiffuser, &all)) return false;
  if (all.empty()) ReportEmptyCatalogue(kCeilingDiffuser);
  rows->clear();
  for (const CSHPlaph& d : all) {
    const CSHResh row = GrilleRowOfDiffuser(d);
    const int kind = GrilleFlowKind(row);
    // Rows of kind 2 are kept for whichever flow kind was asked.
    if (kind == flowKind || kind == 2) rows->push_back(row);
  }
  return true;
}

// Expects a row made by GrilleRowOfDiffuser. Sizes 300 x 0 give a round face, 300 x 300 a square
// one and 300 x 150 a rectangular one.
int16_t DiffuserShapeOf(const CSHResh& row) {
  const double a = row.s2, b = row.h2;
  if (b < kTol) return kRoundFace;
  if (a > kTol && std::fabs(a - b) < kTol) return kSquareFace;
  return kRectFace;
}

// ---------------------------------------------------------------------------
// The element: storage
// ---------------------------------------------------------------------------
CPlaphCir::CPlaphCir() {
  // Both block images start as zeros, so unpacking before a read yields empty texts and zero
  // sizes.
  std::memset(static_cast<void*>(&old_), 0, sizeof old_);
  std::memset(static_cast<void*>(&data_), 0, sizeof data_);
  plainVertical_ = 1;
  type_ = kCeilingDiffuser;
  SetTypeName();
}

// True only for unequal sides; round and square faces both give false, as turning them changes
// nothing.
bool CPlaphCir::RectangularFace() const {
  const double a = params_.end[1].A, b = params_.end[1].B;
  return b > kTol && std::fabs(a - b) > kTol;
}

// Unless chamberDrawing_ is set, the mounting mark is cleared in params_ itself, so it stays
// cleared after the drawing.
int CPlaphCir::Draw(int view) {
  if (!chamberDrawing_) params_.mounting = 0;
  return CReshetka::Draw(view);
}

void CPlaphCir::WriteUserData(HostRef object, uint8_t flag) {
  DiffuserData& b = data_;
  const ElementParams& p = params_;
  PutFieldText(b.designation, sizeof b.designation, p.mat.name);
  b.mode = p.variant;
  b.A2 = static_cast<float>(p.end[1].A);
  b.B2 = static_cast<float>(p.end[1].B);
  b.L = static_cast<float>(p.L);
  // End 3 serves as storage here: its A holds the flow of one diffuser and its B the total flow.
  // In the same way the material's thickness holds the count and its density the pressure.
  b.flowOfOne = static_cast<float>(p.end[2].A);
  PutFieldText(b.chamber, sizeof b.chamber, p.mat.text2);
  b.totalFlow = static_cast<float>(p.end[2].B);
  // The count is cut, not rounded.
  const double count = p.mat.thickness;
  // The limit keeps the conversion inside the range of int32_t, and NaN, infinity or a larger
  // value is stored as 0. A count of 3.9 is stored as 3.
  b.count = std::isfinite(count) && std::fabs(count) < 1e9
                ? static_cast<int32_t>(std::trunc(count))
                : 0;
  head_.thickness = static_cast<float>(b.count);
  b.pressure = p.mat.density;
  b.relPressure = p.catDensity;
  b.area = p.catThickness;
  b.regulator = p.end[2].dirCode;
  // From here on the element counts as having the larger form, even if it was read from the older
  // one.
  form_ = 1;
  WriteBlock(object, &b, sizeof b, flag);
}

bool CPlaphCir::ReadUserData(HostRef object) {
  // Only the two forms a diffuser was ever written in are read; any other
  // size is not a diffuser's block and is left as it stands.
  const int size = HostMacroDataSize(object);
  if (size == static_cast<int>(sizeof(DiffuserOldData))) {
    DiffuserOldData stored;
    if (!ReadBlock(object, &stored, sizeof stored)) return false;
    // The check works on a local copy, so a refused block leaves old_, data_ and form_ as they
    // were.
    if (!StoredValuesSound({stored.A2, stored.B2, stored.L})) return false;
    old_ = stored;
    std::memset(static_cast<void*>(&data_), 0, sizeof data_);
    // The older block is the leading part of the larger one, so it can be copied over its start;
    // the fields beyond it stay zero.
    std::memcpy(static_cast<void*>(&data_), &old_, sizeof old_);
    form_ = 0;
  } else if (size == static_cast<int>(sizeof(DiffuserData))) {
    DiffuserData stored;
    if (!ReadBlock(object, &stored, sizeof stored)) return false;
    if (!StoredValuesSound({stored.A2, stored.B2, stored.L, stored.flowOfOne,
                            stored.totalFlow, stored.pressure,
                            stored.relPressure, stored.area}))
      return false;
    data_ = stored;
    // Fills old_ from the start of the larger block, because UnpackClassData takes the common
    // fields from old_ for both forms.
    std::memcpy(static_cast<void*>(&old_), &data_, sizeof old_);
    form_ = 1;
  } else {
    return false;
  }
  chamberDrawing_ = 0;
  return true;
}

// Designation, mode, length and face sizes come from old_ in both forms; form_ decides where
// flows, count, pressure and regulator come from. The fields set here mirror those WriteUserData
// stores, so a change to one needs the same change in the other.
void CPlaphCir::UnpackClassData() {
  ElementParams& p = params_;
  const DiffuserOldData& o = old_;
  const DiffuserData& d = data_;
  CopyFieldText(p.mat.name, sizeof p.mat.name, o.designation,
                sizeof o.designation);
  p.variant = o.mode;
  p.L = o.L;
  p.end[1].A = o.A2;
  p.end[1].B = o.B2;
  if (form_) {
    p.end[2].A = d.flowOfOne;
    CopyFieldText(p.mat.text2, sizeof p.mat.text2, d.chamber, sizeof d.chamber);
    p.end[2].B = d.totalFlow;
    p.mat.thickness = static_cast<float>(d.count);
    p.mat.density = d.pressure;
    p.catDensity = d.relPressure;
    p.catThickness = d.area;
    p.end[2].dirCode = d.regulator;
  } else {
    // The older form keeps the flow of one diffuser in the head.
    p.end[2].A = o.head.thickness;
    // Values the older form lacks are reset, or those of a previously unpacked element would
    // remain in params_.
    p.mat.text2[0] = 0;
    p.end[2].B = 0;
    p.mat.thickness = 0;
    p.mat.density = 0;
    p.catDensity = 0;
    p.catThickness = 0;
    p.end[2].dirCode = 0;
  }
  head_.thickness = p.mat.thickness;
}

// ---------------------------------------------------------------------------
// The element: placement
// ---------------------------------------------------------------------------
bool CPlaphCir::BreakDuctAt(double, double) {
  // The point is ignored and no duct is touched; the diffuser just takes the elevation of the
  // view.
  params_.z = GetViewElevation();
  return true;
}

// Reports success without a search, whatever the flag.
int CPlaphCir::FindCatalogueRecord(int) { return 1; }

int CPlaphCir::OnOrientationChanged(int command) {
  ElementParams& p = params_;
  // For command 5 a diffuser with binding 1 and no chamber gets side 1 directly; all other cases
  // go to the grille's handling.
  if (command == 5 && p.binding == 1 && !GrilleOnChamber(p)) {
    p.side = 1;
    return 1;
  }
  return CReshetka::OnOrientationChanged(command);
}

bool CPlaphCir::AcceptsEnd(ParamTest end) {
  // A diffuser is never joined to another diffuser.
  if (end.ownerType == kCeilingDiffuser) return false;
  if (end.dirCode > 1 || end.dirCode < -1) return false;
  // The connection is round, so only a round end fits, and only while the diffuser is placed by
  // its end 1.
  return end.B < kTol && params_.bindPoint == 1;
}

bool CPlaphCir::SnapToEnd(double x, double y, bool fit) {
  // On a chamber the position comes from the chamber, so snapping is refused and only the snap
  // state is updated.
  if (GrilleOnChamber(params_)) {
    CReshetka::UpdateSnapState(true);
    return false;
  }
  // Calls the CElement version directly and so bypasses that of CReshetka.
  return CElement::SnapToEnd(x, y, fit);
}

// Calculates neither area nor mass: it only copies B into an A that is exactly 0, for the first
// two ends.
void CPlaphCir::CalcAreaMass(ElementParams* record) {
  ElementParams& r = *record;
  if (r.end[0].A == 0) r.end[0].A = r.end[0].B;
  if (r.end[1].A == 0) r.end[1].A = r.end[1].B;
}

int CPlaphCir::RegenerateFromObject(HostRef) { return 0; }

// The menu depends on whether there are connection points, then on placeMode, the binding and the
// face. For example, with connection points, placeMode off and binding 0, a rectangular face gets
// 890 and any other 865. With a non-zero binding the face makes no difference.
void CPlaphCir::SetPlacementMenu() {
  const ElementParams& p = params_;
  const bool rect = RectangularFace();
  if (ConnectionPointCount() != 0) {
    if (p.placeMode)
      request_.menu = p.binding != 0 ? 870 : (rect ? 891 : 866);
    else
      request_.menu = p.binding != 0 ? 869 : (rect ? 890 : 865);
  } else {
    request_.menu = p.binding != 0 ? 867 : (rect ? 850 : 849);
  }
}

// ---------------------------------------------------------------------------
// The element: drawings
// ---------------------------------------------------------------------------
void CPlaphCir::CalcGeometry() {
  const ElementParams& p = params_;
  const double a = p.end[1].A, b = p.end[1].B;
  // A round face has no B, so its diameter is passed for both sizes.
  CalcGeometryFor(a, b > kTol ? b : a);
  // For the older form end 3 and the fourth point are placed on the outlet. This has to follow
  // CalcGeometryFor, or the values set here could be replaced.
  if (!form_) {
    ElementParams& q = params_;
    q.end[2].x = q.end[1].x;
    q.end[2].y = q.end[1].y;
    q.end[2].z = q.end[1].z;
    q.x4 = q.end[1].x;
    q.y4 = q.end[1].y;
    q.z4 = q.end[1].z;
  }
}

int CPlaphCir::DiffuserArrowKind() const { return ArrowKind(); }

// Draws the side view along the x axis from the connection to the face; d is the connection size
// and D the face size, and the remaining arguments are ignored.
void CPlaphCir::DrawBody(double d, double D, double, double, bool, bool) {
  const ElementParams& p = params_;
  const double L = p.L;
  // Depth of the box measured from the face. For a square face with L = 200 and the outlet at x =
  // 200, e is 100 and the box runs from x = 100 to x = 180.
  const double e = (p.end[1].B > kTol ? 0.5 : 0.3) * L;
  const double x1e = p.end[0].x, x2e = p.end[1].x;
  const double x1 = x2e - 0.2 * e, x2 = x2e - e;
  // Makes the face plate extend away from the connection whichever way the outlet points.
  const double dir = x2e >= x1e ? 1 : -1;
  // The face plate.
  DrawRect(x2e, 0, dir * 0.05 * d, 1.1 * D, -1);
  // The connection up to the box.
  DrawRect(x1e, 0, x2 - x1e, d, -1);
  // The box with both diagonals.
  DrawSegment(x1, D / 2, x1, -D / 2, -1);
  DrawSegment(x2, D / 2, x2, -D / 2, -1);
  DrawSegment(x1, D / 2, x2, D / 2, -1);
  DrawSegment(x1, -D / 2, x2, -D / 2, -1);
  DrawSegment(x1, D / 2, x2, -D / 2, -1);
  DrawSegment(x1, -D / 2, x2, D / 2, -1);
  DrawSegment(x1e, 0, x2e, 0, -1);
  if (arrows_) DrawFlowArrow(x2e + 1.5 * e, 0, DiffuserArrowKind());
}

void CPlaphCir::DrawSymbol() {
  const ElementParams& p = params_;
  const double d = p.end[0].A;
  DrawBody(d, p.end[1].A, 0.002 * d, 0, false, false);
}

// Draws the face as seen along its axis, then the connection if it shows, then the arrows.
void CPlaphCir::DrawOnElement(double) {
  const ElementParams& p = params_;
  const EndParams &e1 = p.end[0], &e2 = p.end[1];
  const double x2 = e2.x, y2 = e2.y, A = e2.A;
  double B = e2.B;
  const bool round = B <= kTol;
  if (!round) {
    // A height above the tolerance but below 5 is replaced by A, so such a face is drawn as a
    // square.
    if (B < 5) B = A;
    DrawRect(x2 - B / 2, y2, B, A, -1);
  } else {
    HostDrawCircle(x2, y2, A / 2, LineStyle(-1));
    // The centre lines reach 0.6 A from the centre, a tenth of the diameter beyond the circle.
    HostDrawLine(x2 - 0.6 * A, y2, x2 + 0.6 * A, y2, 3);
    HostDrawLine(x2, y2 - 0.6 * A, x2, y2 + 0.6 * A, 3);
  }
  const double z1 = e1.z, z2 = e2.z;
  // The connection is drawn only when it lies higher than the face and no chamber covers it. Its
  // centre lines are left out for a round face, which already has its own.
  if (z1 > z2 && !GrilleOnChamber(p)) {
    const double a1 = e1.A, x1 = e1.x, y1 = e1.y;
    HostDrawCircle(x1, y1, a1 / 2, LineStyle(-1));
    if (!round) {
      HostDrawLine(x1 - 0.55 * a1, y1, x1 + 0.55 * a1, y1, 3);
      HostDrawLine(x1, y1 - 0.55 * a1, x1, y1 + 0.55 * a1, 3);
    }
  }
  if (!arrows_) return;
  // Starts the arrows outside the outline: the corner of a square lies about 0.71 of its side from
  // the centre, less than the 0.75 used here.
  const double offset = round ? 0.6 * A : 0.75 * std::max(A, B);
  const int kind = ArrowKind();
  HostBeginLocalFrame(x2, y2, 0, 1.0);
  for (double angle : {45.0, -45.0, 135.0, -135.0})
    DrawFlowArrow(offset, angle, kind);
  HostEndLocalFrame();
}

// Replaces params_ by the record and scales it, so the element's own values are lost. A non-zero
// binding gives two views, the face below and the side view above; otherwise there is one side
// view.
HostRef CPlaphCir::BuildPreview(ElementParams record) {
  ElementParams& p = params_;
  p = record;
  p.mounting = 0;
  p.inDuct = 0;
  const int16_t mark = p.bindPoint == 2 ? 2 : 1;
  p.bindPoint = 1;
  arrows_ = 0;
  const double d = p.end[0].A > kTol ? p.end[0].A : kSketchDiameter;
  // Scales the connection to 35: with d = 100 the factor is 0.35 and a face of 300 becomes 105.
  // Without a connection size the factor is 1.
  const float k = static_cast<float>(kSketchDiameter / d);
  for (int i = 0; i < 2; ++i) {
    p.end[i].A = p.end[i].A * k;
    p.end[i].B = p.end[i].B * k;
  }
  p.L = p.L * k;
  double w = p.end[1].A;
  const double b2 = p.end[1].B;
  if (RectangularFace() && b2 > w) w = b2;
  // A record without face sizes still gets a working width of 70, so the frame and the text do not
  // shrink to nothing.
  if (w < kTol) w = 2 * kSketchDiameter;
  // Keeps a short body legible: with w = 105 the length is at least 52.5.
  p.L = std::max(static_cast<double>(p.L), w / 2);
  const double size = CalcDiagonal(3.5 * w, 3.5 * w);
  const double text = 0.09 * size * 1.12;
  if (p.binding > 2 || p.binding < 0) p.binding = 0;
  // A round face gets one letter D and a square one a single A. For a rectangle the letters change
  // places with the rotation, as the placed sizes do, so a letter stays with its side.
  auto faceLetters = [&](const char** first, const char** second) {
    if (p.end[1].B <= kTol) {
      *first = "D";
      *second = nullptr;
    } else if (!RectangularFace()) {
      *first = "A";
      *second = nullptr;
    } else {
      *first = p.rotation == 0 ? "A" : "B";
      *second = p.rotation == 0 ? "B" : "A";
    }
  };
  const char *first = nullptr, *second = nullptr;
  HostRef group = HostOpenGroup(1);
  if (p.binding != 0) {
    // The flag is lowered for the face view, so Draw treats the diffuser as having no chamber, and
    // is restored for the side view.
    const uint8_t keepChamber = chamberDrawing_;
    chamberDrawing_ = 0;
    HostBeginLocalFrame(0, -w, 0, 1.0);
    Draw(0);
    faceLetters(&first, &second);
    const double x2 = p.end[1].x, y2 = p.end[1].y, A = p.end[1].A;
    DrawDimensionEx(false, first, x2 - A / 2, y2 - A / 2, x2 + A / 2,
                    y2 - A / 2, 0.1 * text, -text, text, false, 0);
    if (second)
      DrawDimensionEx(true, second, x2 + A / 2, y2 - A / 2, x2 + A / 2,
                      y2 + A / 2, 0.1 * text, text, text, false, 0);
    DrawEndNumberRotated(mark, 1, size * 0.5, 0, false);
    HostEndLocalFrame();
    chamberDrawing_ = keepChamber;
    const int16_t side = p.side;
    p.binding = 0;
    // The side view uses the other rotation, so the sizes are exchanged along with the index;
    // square and round faces need neither.
    if (RectangularFace()) {
      const double a = p.end[1].A, b = p.end[1].B;
      p.end[1].A = b;
      p.end[1].B = a;
      p.rotation = p.rotation == 0 ? 1 : 0;
    }
    HostBeginLocalFrame(0, w, side == 1 ? 270 : 90, 1.0);
    Draw(0);
    DrawEndNumbers(mark, size * 0.5, 0, false);
    DrawSectionDimension(1, size, true, 1, "d", true);
    HostEndLocalFrame();
  } else {
    // In a section the view is turned by -90 and the length dimension is left out; otherwise it is
    // shifted by half the length to centre it.
    const bool section = layer_.section != 0;
    HostBeginLocalFrame(section ? 0 : -p.L / 2, 0, section ? -90 : 0, 1.0);
    Draw(0);
    DrawEndNumbers(mark, size * 0.5, 0, false);
    if (!section) {
      const double x1 = p.end[0].x, x2 = p.end[1].x, A = p.end[1].A;
      DrawDimensionEx(false, "L", x1, -A / 2, x2, -A / 2, 0.1 * text, -text,
                      text, false, 0);
    }
    DrawSectionDimension(1, size, true, 1, "d", true);
    faceLetters(&first, &second);
    DrawSectionDimension(2, size, true, 2, first, p.end[1].B <= kTol);
    HostEndLocalFrame();
  }
  const double h = size / 2;
  const double marks[8] = {-h, 0, h, 0, 0, -h, 0, h};
  MarkSketchExtents(marks);
  HostCloseGroup();
  // The arrows were switched off for the sketch only; later drawings show them again.
  arrows_ = 1;
  return group;
}

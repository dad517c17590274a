// flatpat.cpp - Flatpat.rtw: the host family's sheet-metal unfolding
// library.  Six exports, each taking one unfold record (siblings.h); each
// draws the flat pattern of its part into a new fragment of its own, at
// full size from the origin: the cut outline of every piece (main lines),
// openings, marking lines (thin), the piece names and a caption with the
// sizes, the sheet, the blank's area and mass.  The fragment stays open
// for the user (the last document opened); the document that was active
// before is made active again, so the calling command goes on in it.
//
// How the record's values are read here (the fixed values the library
// always sends are accepted as they come):
//  - material rows (MatParam): the first readable row gives the sheet
//    thickness (mm) and the density (g/cm3) that the mass is figured from;
//    the rows stay the caller's.  No readable row: the pattern is drawn,
//    the caption has no mass, and an error names the reason;
//  - a tee's 90.0 is the branch angle and 270.0 the seam position around
//    the main; an elbow's 55.0 are the spigots at its ends, its count the
//    number of middle pieces, its three 180.0 the seam positions of the
//    first end, the middle pieces and the last end (degrees from the inside
//    of the bend); a straight duct's 0 is the cut's tilt, its two lengths
//    the generators at the seam's side and opposite, its 180.0 the seam;
//    a skewed transition's 12 is the number of marked generators, a
//    rectangular-to-round transition's 4 the generators per corner;
//  - 28.0725 (symmetric transition), the skewed transition's angle (it is
//    figured again from the sizes, so two equal diameters do no harm), 0.5
//    of the rows and the tee's 51, 51, 1 are not used.
// A record whose sizes are missing, out of range or not numbers draws
// nothing and shows one error naming the part.
//
// Every call first leaves a "module" entry in the host journal (caption
// "Flatpat.rtw"): the export's name, then the record's bytes in hex, then
// each material row's bytes in hex, separated by '|' (at most kMaxRows
// rows), so that what the library hands over can be read back byte for
// byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "gdraft5.h"
#include "siblings.h"
#include "sibtext.h"
#include "unfold.h"

#define FLATPAT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using flatpat::Pattern;
using flatpat::Polyline;
using sib::Num;
using sib::T;

constexpr int kMaxRows = 16;

struct Sheet {
  bool known = false;
  double thickness = 0, density = 0;
  std::string problem;  // UTF-8
};

// The first readable material row of a host array; never trusts the
// array's count beyond kMaxRows nor a row's size.
Sheet ReadSheet(HostRef array) {
  Sheet s;
  int count = array ? HostArrayCount(array) : 0;
  if (count <= 0) {
    s.problem = "нет строк материала";
    return s;
  }
  for (int i = 0; i < std::min(count, kMaxRows); ++i) {
    MatParam row{};
    if (HostArrayGet(array, i, &row, sizeof row) != (int)sizeof row) {
      s.problem =
          "строка материала " + std::to_string(i + 1) + " короче 269 байт";
      continue;
    }
    bool ok = std::isfinite(row.thickness) && row.thickness > 0 &&
              row.thickness <= 50 && std::isfinite(row.density) &&
              row.density > 0 && row.density <= 30;
    if (!ok) {
      s.problem = "строка материала " + std::to_string(i + 1) +
                  ": толщина или плотность вне пределов";
      continue;
    }
    s.known = true;
    s.thickness = row.thickness;
    s.density = row.density;
    s.problem.clear();
    return s;
  }
  return s;
}

std::string Hex(const void* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  const auto* b = static_cast<const uint8_t*>(data);
  std::string s;
  for (size_t i = 0; i < size; ++i) {
    s += kDigits[b[i] >> 4];
    s += kDigits[b[i] & 15];
  }
  return s;
}

// The journal entry of one call: "NAME <record>|<row>|<row>".
void Received(const char* name, const void* record, size_t size,
              HostRef materials) {
  std::string text = std::string(name) + " " + Hex(record, size);
  int count = materials ? HostArrayCount(materials) : 0;
  for (int i = 0; i < std::min(count, kMaxRows); ++i) {
    MatParam row{};
    int got = HostArrayGet(materials, i, &row, sizeof row);
    text += "|" + Hex(&row, got > 0 ? static_cast<size_t>(got) : 0);
  }
  hostdrv::JournalEntry e;
  e.kind = "module";
  e.caption = "Flatpat.rtw";
  e.text = text;
  hostdrv::AddJournal(e);
}

void DrawPolyline(const Polyline& l, double dx, double dy, bool closed,
                  int style) {
  size_t n = l.size();
  if (n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i)
    HostDrawLine(l[i].x + dx, l[i].y + dy, l[i + 1].x + dx, l[i + 1].y + dy,
                 style);
  if (closed)
    HostDrawLine(l[n - 1].x + dx, l[n - 1].y + dy, l[0].x + dx, l[0].y + dy,
                 style);
}

// Draws a pattern with its caption; `sizes` (UTF-8) names the part's sizes.
void Draw(const Pattern& p, const std::string& sizes, HostRef materials) {
  const std::string what = "Flatpat: развертка (" + p.title + ")";
  if (!HostActiveDocument(1)) {
    HostErrorMessage(
        T(what + " не построена: нет активного документа").c_str());
    return;
  }
  if (!p.error.empty() || p.pieces.empty()) {
    HostErrorMessage(T(what + " не построена: " + p.error).c_str());
    return;
  }
  Sheet sheet = ReadSheet(materials);
  double width = 0, height = 0;
  for (const auto& piece : p.pieces) height = std::max(height, piece.height);
  double gap = std::max(20.0, height * 0.1);
  for (const auto& piece : p.pieces) width += piece.width + gap;
  double textH = std::clamp(std::max(width, height) * 0.02, 3.5, 100.0);

  // The unfold's own fragment.
  const HostRef caller = HostActiveDocument(1);
  HostDocumentRecord rec{};
  rec.type = HOST_DOC_FRAGMENT;
  if (!HostCreateDocument(&rec)) {
    HostErrorMessage(T(what + " не построена: документ не создан").c_str());
    return;
  }
  const double ox = 0, oy = 0;
  double x = ox;
  for (const auto& piece : p.pieces) {
    DrawPolyline(piece.outline, x, oy, true, HOST_STYLE_MAIN);
    for (const Polyline& h : piece.holes)
      DrawPolyline(h, x, oy, true, HOST_STYLE_MAIN);
    for (const Polyline& m : piece.marks)
      DrawPolyline(m, x, oy, false, HOST_STYLE_THIN);
    if (!piece.name.empty())
      HostDrawText(x, oy + piece.height + textH * 0.5, T(piece.name).c_str(),
                   textH, 0, 1);
    x += piece.width + gap;
  }
  double area = p.Area() / 1e6;  // m2
  std::string sheetText = "S=" + Num(area, 3) + " м2";
  if (sheet.known)
    sheetText = "t=" + Num(sheet.thickness) + " мм  " + sheetText +
                "  m=" + Num(area * sheet.thickness * sheet.density, 2) + " кг";
  double top = oy + height + textH * 2.5;
  HostDrawText(ox, top + textH * 1.6,
               T("Развертка: " + p.title + " " + sizes).c_str(), textH, 0, 1);
  HostDrawText(ox, top, T(sheetText).c_str(), textH, 0, 1);
  HostSetObjParams(caller, nullptr, 0, 1);
  if (!sheet.known)
    HostErrorMessage(
        T(what + ": масса не определена, " + sheet.problem).c_str());
}

}  // namespace

// Round tee.
FLATPAT_EXPORT void NEWTEEEX(void* record) {
  if (!record) return;
  TeeParamEx r;
  std::memcpy(&r, record, sizeof r);
  Received("NEWTEEEX", &r, sizeof r, r.materials);
  Pattern p =
      flatpat::Tee(r.mainDiameter, r.branchDiameter, r.mainLength, r.branchAt,
                   r.branchLength, r.branchAngle, r.seamAngle);
  Draw(p,
       "D=" + Num(r.mainDiameter) + " d=" + Num(r.branchDiameter) +
           " L=" + Num(r.mainLength) + " l=" + Num(r.branchLength) + " " +
           Num(r.branchAngle) + "°",
       r.materials);
}

// Symmetric round-to-round transition.
FLATPAT_EXPORT void NEWCUTCONICEX(void* record) {
  if (!record) return;
  CutConicEx r;
  std::memcpy(&r, record, sizeof r);
  Received("NEWCUTCONICEX", &r, sizeof r, r.materials);
  Pattern p = flatpat::Cone(r.diameter1, r.diameter2, r.length);
  Draw(p,
       "D1=" + Num(r.diameter1) + " D2=" + Num(r.diameter2) +
           " L=" + Num(r.length),
       r.materials);
}

// Skewed round-to-round transition.
FLATPAT_EXPORT void NEWCUTCONICSKEWAXISEX(void* record) {
  if (!record) return;
  CutConicSkewAxisEx r;
  std::memcpy(&r, record, sizeof r);
  Received("NEWCUTCONICSKEWAXISEX", &r, sizeof r, r.materials);
  Pattern p = flatpat::SkewCone(r.diameter1, r.diameter2, r.length, r.offset,
                                r.divisions);
  Draw(p,
       "D1=" + Num(r.diameter1) + " D2=" + Num(r.diameter2) +
           " L=" + Num(r.length) + " e=" + Num(r.offset),
       r.materials);
}

// Round elbow.
FLATPAT_EXPORT void NEWLEADCONSEX(void* record) {
  if (!record) return;
  LeadConsEx r;
  std::memcpy(&r, record, sizeof r);
  Received("NEWLEADCONSEX", &r, sizeof r, r.materials);
  const double seams[3] = {r.seams[0], r.seams[1], r.seams[2]};
  Pattern p = flatpat::Elbow(r.diameter, r.radius, r.angle, r.straight1,
                             r.straight2, r.segments, seams);
  Draw(
      p,
      "D=" + Num(r.diameter) + " R=" + Num(r.radius) + " " + Num(r.angle) + "°",
      r.materials);
}

// Rectangular-to-round transition.
FLATPAT_EXPORT void NEWPASCIREX(void* record) {
  if (!record) return;
  PasCirEx r;
  std::memcpy(&r, record, sizeof r);
  Received("NEWPASCIREX", &r, sizeof r, r.materials);
  Pattern p = flatpat::RectToRound(r.sideP, r.sideQ, r.diameter, r.length,
                                   r.offsetP, r.offsetQ, r.divisions);
  Draw(p,
       Num(r.sideP) + "x" + Num(r.sideQ) + " D=" + Num(r.diameter) +
           " L=" + Num(r.length),
       r.materials);
}

// Straight round duct.
FLATPAT_EXPORT void NEWCUTCYLINDEREX(void* record) {
  if (!record) return;
  CutCylinderEx r;
  std::memcpy(&r, record, sizeof r);
  Received("NEWCUTCYLINDEREX", &r, sizeof r, r.materials);
  Pattern p = flatpat::Cylinder(r.diameter, r.cutAngle, r.length1, r.length2,
                                r.seamAngle);
  Draw(p, "D=" + Num(r.diameter) + " L=" + Num(std::max(r.length1, r.length2)),
       r.materials);
}

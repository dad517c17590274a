/*
 * Turns the parameters of one element into the record an export of the unfolding library expects,
 * and calls that export. UnfoldElement picks the unfold kind and renames the element's sizes; an
 * Unfold function builds its record through the matching Make function and passes it to
 * RunFlatpat, which locates the library, loads it and calls the export by name. The record stays a
 * local of the Unfold function, so its material rows outlive the call and go when that function
 * returns. Problems are reported to the user by message, not to the caller.
 */
#include "flatpatv.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "cdic.h"
#include "elemtypes.h"
#include "lifetime.h"
#include "rtwwin.h"
#include "servisv.h"
#include "strids.h"

namespace {

// Size of both the caller's path buffer and the dialog buffer; LocateFlatpatLibrary copies this
// many bytes, so a shorter buffer from a caller would be overrun.
constexpr int kPathSize = 255;
constexpr const char* kFlatpatFile = "Flatpat\\Flatpat.rtw";

constexpr float kDensity = 7.81f;
constexpr float kDensityTeeBranch = 7.82f;
constexpr float kRowFactor = 0.5f;

// Loads the library at `path`, calls `exportName` with the record and
// frees the library again; message 501 when it cannot be loaded or lacks
// the export.
void CallFlatpat(const char* path, const char* exportName, void* record) {
  HMODULE module = LoadLibraryA(path);
  if (!module) {
    ShowLibraryMessage(ids::kLibraryErrorText);
    return;
  }
  auto fn =
      reinterpret_cast<FlatpatExportFn>(GetProcAddress(module, exportName));
  // A missing export only shows the message; control still reaches FreeLibrary, so each successful
  // load is matched by one release.
  if (!fn)
    ShowLibraryMessage(ids::kLibraryErrorText);
  else
    fn(record);
  FreeLibrary(module);
}

// The builders' common steps: locate the library, call its export; the
// record (and its rows) is released by its owner on return.
template <class Record>
void RunFlatpat(char* path, const char* exportName,
                UnfoldRecord<Record>& record) {
  if (!LocateFlatpatLibrary(path)) return;
  // The record travels as an untyped pointer, so the compiler cannot check that exportName belongs
  // to this Record type; each pair must be kept right by hand in the Unfold functions.
  CallFlatpat(path, exportName, &record.Get());
}

}  // namespace

// Rows come from calloc in AddRows, hence std::free here. The log entry pairs with the "+MatParam"
// written there, and a null row leaves no entry.
LIBEXPORT void LIBCALLBACK DelUserFunc(void* row) {
  if (!row) return;
  LifetimeLog().push_back("-MatParam");
  std::free(row);
}

// The body stands in this source file, so other files depend on the instantiations the Make
// functions below cause. Calling it again replaces the rows, since the previous array is released
// first.
template <class Record>
void UnfoldRecord<Record>::AddRows(
    std::initializer_list<std::pair<int16_t, float>> rows, float thickness) {
  Release();
  const HostRef array = HostArrayCreate(6, DelUserFunc);
  record_.materials = array;
  for (const auto& [kind, density] : rows) {
    auto* row = static_cast<MatParam*>(std::calloc(1, sizeof(MatParam)));
    // A row that cannot be allocated is left out and the remaining ones are still added, so the
    // array can be shorter than the list.
    if (!row) continue;
    row->kind = kind;
    row->density = density;
    row->factor = kRowFactor;
    row->thickness = thickness;
    LifetimeLog().push_back("+MatParam");
    HostArrayAdd(array, -1, row, sizeof(MatParam));
  }
}

// a1 is the main pipe and a2 the branch, which sits at mid-length: length 1000 gives branchAt 500.
// The two rows differ in kind and density, the second using the tee branch value.
UnfoldRecord<TeeParamEx> MakeTeeParam(float a1, float a2, float length,
                                      float branchLength, float thickness) {
  UnfoldRecord<TeeParamEx> r;
  TeeParamEx& t = r.Get();
  t.branchDiameter = a2;
  t.mainDiameter = a1;
  t.mainLength = length;
  t.branchAt = length * 0.5f;
  t.branchLength = branchLength;
  t.branchAngle = 90.0f;
  t.seamAngle = 270.0f;
  t.one = 1;
  t.v51a = 51;
  t.v51b = 51;
  r.AddRows({{1, kDensity}, {2, kDensityTeeBranch}}, thickness);
  return r;
}

UnfoldRecord<CutConicEx> MakeCutConic(float a1, float a2, float length,
                                      float thickness) {
  UnfoldRecord<CutConicEx> r;
  CutConicEx& c = r.Get();
  c.diameter1 = a1;
  c.diameter2 = a2;
  c.fixed = 28.0725f;
  c.length = length;
  r.AddRows({{2, kDensity}}, thickness);
  return r;
}

UnfoldRecord<CutConicSkewAxisEx> MakeCutConicSkewAxis(float a1, float a2,
                                                      float length,
                                                      float thickness) {
  UnfoldRecord<CutConicSkewAxisEx> r;
  CutConicSkewAxisEx& c = r.Get();
  c.length = length;
  c.diameter1 = a1;
  c.diameter2 = a2;
  const float difference = a1 - a2;
  // The sign is kept: when a2 is larger than a1, both the offset and the arctangent's argument
  // turn negative.
  c.offset = difference * 0.5f;
  // Equal diameters: the straight side is square to the ends.
  c.angle = difference == 0.0f
                ? 90.0f
                : static_cast<float>(HostAtanDeg(2.0 * length / difference));
  c.divisions = 12;
  r.AddRows({{2, kDensity}}, thickness);
  return r;
}

UnfoldRecord<LeadConsEx> MakeLeadCons(float diameter, float radius, float code,
                                      float thickness) {
  UnfoldRecord<LeadConsEx> r;
  LeadConsEx& e = r.Get();
  e.diameter = diameter;
  e.radius = radius;
  e.angle = code;
  e.straight1 = 55.0f;
  e.straight2 = 55.0f;
  // The comparison of floats is exact, which works because UnfoldElement converts code from an
  // int. Only 45 gives one segment; another angle gives two.
  e.segments = code == 45.0f ? 1 : 2;
  e.ids[0] = 13;
  e.ids[1] = 14;
  e.ids[2] = 15;
  e.seams[0] = 180.0f;
  e.seams[1] = 180.0f;
  e.seams[2] = 180.0f;
  r.AddRows({{2, kDensity}, {2, kDensity}, {2, kDensity}}, thickness);
  return r;
}

// code places the round end against the rectangle. With p 500, q 300 and d 200, code 0 gives
// offsets -150 and 50, code 2 gives 150 and 50, code 3 gives 0 and 0, and other codes give 0 and
// 50.
UnfoldRecord<PasCirEx> MakePasCir(float p, float q, float d, float length,
                                  int code, float thickness) {
  UnfoldRecord<PasCirEx> r;
  PasCirEx& c = r.Get();
  c.sideP = p;
  c.sideQ = q;
  c.diameter = d;
  c.length = length;
  c.zero = 0.0f;
  switch (code) {
    case 0:
      c.offsetP = -(p - d) * 0.5f;
      break;
    case 2:
      c.offsetP = (p - d) * 0.5f;
      break;
    default:
      c.offsetP = 0.0f;
  }
  c.offsetQ = code == 3 ? 0.0f : (q - d) * 0.5f;
  c.divisions = 4;
  r.AddRows({{2, kDensity}}, thickness);
  return r;
}

UnfoldRecord<CutCylinderEx> MakeCutCylinder(float diameter, float length,
                                            float thickness) {
  UnfoldRecord<CutCylinderEx> r;
  CutCylinderEx& c = r.Get();
  c.diameter = diameter;
  // A plain duct is a cylinder with no slanted cut, so both lengths are the same.
  c.cutAngle = 0.0f;
  c.length1 = length;
  c.length2 = length;
  c.one = 1;
  c.seamAngle = 180.0f;
  r.AddRows({{2, kDensity}}, thickness);
  return r;
}

// This and the next five functions follow one pattern: the record is complete before the library
// is looked for, and its destructor deletes the rows even when the user cancels the search.
void UnfoldRoundTee(char* path, float a1, float a2, float length,
                    float branchLength, float thickness) {
  auto r = MakeTeeParam(a1, a2, length, branchLength, thickness);
  RunFlatpat(path, "NEWTEEEX", r);
}

void UnfoldConicTransition(char* path, float a1, float a2, float length,
                           float thickness) {
  auto r = MakeCutConic(a1, a2, length, thickness);
  RunFlatpat(path, "NEWCUTCONICEX", r);
}

void UnfoldSkewConicTransition(char* path, float a1, float a2, float length,
                               float thickness) {
  auto r = MakeCutConicSkewAxis(a1, a2, length, thickness);
  RunFlatpat(path, "NEWCUTCONICSKEWAXISEX", r);
}

void UnfoldRoundElbow(char* path, float diameter, float radius, float code,
                      float thickness) {
  auto r = MakeLeadCons(diameter, radius, code, thickness);
  RunFlatpat(path, "NEWLEADCONSEX", r);
}

void UnfoldRectToRoundTransition(char* path, float p, float q, float d,
                                 float length, int code, float thickness) {
  auto r = MakePasCir(p, q, d, length, code, thickness);
  RunFlatpat(path, "NEWPASCIREX", r);
}

void UnfoldRoundDuct(char* path, float diameter, float length,
                     float thickness) {
  auto r = MakeCutCylinder(diameter, length, thickness);
  RunFlatpat(path, "NEWCUTCYLINDEREX", r);
}

void UnfoldElement(char* path, int type, ElementParams record) {
  const float a1 = static_cast<float>(record.end[0].A);
  const float b1 = static_cast<float>(record.end[0].B);
  const float a2 = static_cast<float>(record.end[1].A);
  const float length = static_cast<float>(record.L);
  const float radius = static_cast<float>(record.R);
  const float thickness = record.mat.thickness;
  const int code = record.variant;
  switch (ElemTypeFacts(type).unfold) {
    case UnfoldKind::kRectToRound:
      // Sides are sorted so that p is the longer one, whichever way the element stores them: A 300
      // and B 500 give p 500 and q 300. The diameter is taken from the other end.
      UnfoldRectToRoundTransition(path, std::max(a1, b1), std::min(a1, b1), a2,
                                  length, code, thickness);
      break;
    case UnfoldKind::kRoundDuct:
      UnfoldRoundDuct(path, a1, length, thickness);
      break;
    case UnfoldKind::kRoundElbow:
      // Half the diameter is added to the element's R: diameter 200 with R 100 hands over 200. The
      // variant number serves directly as the angle.
      UnfoldRoundElbow(path, a1, a1 * 0.5f + radius, static_cast<float>(code),
                       thickness);
      break;
    case UnfoldKind::kRoundTee:
      // For a tee, the element's R carries the branch length.
      UnfoldRoundTee(path, a1, a2, length, radius, thickness);
      break;
    case UnfoldKind::kRoundTransition:
      // Variant 3 takes the record without an offset; other variants take the skew one.
      if (code == 3)
        UnfoldConicTransition(path, a1, a2, length, thickness);
      else
        UnfoldSkewConicTransition(path, a1, a2, length, thickness);
      break;
    case UnfoldKind::kUnset:
    case UnfoldKind::kNone:
      ShowLibraryMessage(ids::kNoUnfoldText);
      break;
  }
}

bool LocateFlatpatLibrary(char* path) {
  path[0] = 0;
  const bool found = HostFolderFilePath(kFlatpatFile, path, kPathSize,
                                        HOST_FOLDER_LIBRARIES) > 0 &&
                     FileIsPresent(path);
  if (found) return true;
  ShowLibraryMessage(ids::kFlatpatMissingText);
  // A separate buffer keeps the dialog from writing to path until the user has confirmed a file.
  char picked[kPathSize] = {};
  if (!HostOpenFileDialog("Flatpat.rtw", Dic->GetStr(ids::kFlatpatFilterText),
                          picked, kPathSize, 0))
    return false;
  std::memcpy(path, picked, kPathSize);
  // The fixed-size copy could lack a terminator if the picked name filled the buffer, so the last
  // byte is forced to zero, leaving at most 254 characters.
  path[kPathSize - 1] = 0;
  return true;
}

/*
 * Keeps a ParamView row for each layer and view in one document attribute, and derives layer
 * names, floor elevations and layer states from those rows. Reads and writes both pass through
 * ReadViewPlane, which finds the row by layer and view number and adds it when it is absent. The
 * ReadLayerAttr and WriteLayerAttr wrappers create the attribute in a document that has none and
 * then try again. A kind of -1 marks a layer without a system, and the linked number leads from a
 * layer to the one it is based on. PeekLayerRow is the lookup that adds no row.
 */
#include "layerattr.h"

#include <cmath>
#include <cstring>

#include "cattr.h"
#include "globalvent.h"
#include "lifetime.h"
#include "servisv.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

const uint8_t kFlags[13] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr char kExhaust[] = "\xc2";  // "В"
constexpr char kSupply[] = "\xcf";   // "П"
// "Разрез: Угол %.2f, Коэф. %.2f"
constexpr char kSectionName[] =
    "\xd0\xe0\xe7\xf0\xe5\xe7: \xd3\xe3\xee\xeb %.2f, \xca\xee\xfd\xf4. %.2f";

// Used both to find and to create the attribute, so the key numbers agree in the two cases. The
// descriptor keeps a pointer to defaultRow, which must outlive it; the callers pass a static row.
AttrDescriptor LayerDescriptor(const ParamView& defaultRow) {
  AttrDescriptor d{};
  d.key[0] = 11;
  d.key[1] = 21;
  d.key[2] = 31;
  d.flags = kFlags;
  d.defaultRow = &defaultRow;
  d.rowSize = sizeof(ParamView);
  return d;
}

// Callers take a null result to mean that the document has no layer attribute, and go on to
// CreateLayerAttrType.
HostRef LayerAttribute() {
  static const ParamView fresh;
  return FindOrCreateDocAttr(kAttrLayer, LayerDescriptor(fresh), false);
}

// The record is cleared first, so after a failed read it holds zeros and not stack contents.
bool ReadLayerRecord(HostRef layer, HostLayerRecord& rec) {
  std::memset(&rec, 0, sizeof rec);
  return layer && HostGetObjParams(layer, &rec, sizeof rec, -1);
}

}  // namespace

// Rows go to the host as raw bytes of sizeof(ParamView), so the padding is zeroed as well.
// Clearing the whole object this way rules out members that have constructors of their own.
ParamView::ParamView() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  CopyText(label, kExhaust);
}

// On a read *S becomes 1 for a layer with a system, 0 for one without, and -1 when the row had to
// be added. On a write *S is input, and R gets the layer and view number filled in. W carries the
// colour of the host layer: returned by a read, applied by a write, ignored when null.
int16_t ReadViewPlane(int L, uint32_t* S, ParamView* R, bool read, int32_t* W) {
  HostRef layer = HostLayerByNumber(L);
  HostRef doc = HostActiveDocument(1);
  if (!doc) return -1;
  HostDocumentRecord drec{};
  HostGetObjParams(doc, &drec, sizeof drec, -1);
  // A fragment uses view 0; other documents use the current view, so the same layer number has a
  // separate row in each view.
  uint32_t V = drec.type == HOST_DOC_FRAGMENT
                   ? 0
                   : static_cast<uint32_t>(
                         HostViewNumber(HostGetCurrent(HOST_CURRENT_VIEW)));
  HostLayerRecord lrec;
  if (!ReadLayerRecord(layer, lrec)) return -1;
  int32_t word = lrec.colour;
  HostRef attr = LayerAttribute();
  if (!attr) return -1;
  int rows = 0, second = 0;
  HostAttrRowCount(attr, &rows, &second);
  int match = -1;
  for (int i = 0; i < rows && match < 0; ++i) {
    ParamView row;
    std::memset(static_cast<void*>(&row), 0, sizeof row);
    HostAttrReadRow(attr, i, nullptr, &row, sizeof row);
    if (row.layer == L && row.view == V) match = i;
  }
  // Writing with a state other than 1 stores the layer as one without a system, whatever kind the
  // caller put in the row.
  if (!read && *S != 1) R->kind = -1;
  if (match >= 0) {
    if (read) {
      HostAttrReadRow(attr, match, nullptr, R, sizeof *R);
      R->label[sizeof R->label - 1] = 0;  // a damaged row's label ends here
      // Layer 0 of view 0 is always reported under its host name and without a system, whatever
      // its row holds.
      if (L == 0 && V == 0) {
        CopyText(R->label, FieldText(lrec.name).c_str());
        R->kind = -1;
      }
      *S = R->kind != -1 ? 1 : 0;
    } else {
      R->layer = L;
      R->view = V;
      HostAttrWriteRow(attr, match, nullptr, R, sizeof *R, "");
    }
  } else {
    // No row yet: it is appended at index `rows`, the old count, so the write below addresses the
    // new row. A read does this too and therefore changes the document.
    R->layer = L;
    R->view = V;
    HostAttrInsertRow(attr, rows, kFlags, R, sizeof *R, "");
    if (read) {
      CopyText(R->label, FieldText(lrec.name).c_str());
      *S = static_cast<uint32_t>(-1);
      R->kind = -1;
    }
    // The insert stored R before a read replaced its label and kind; this second write brings the
    // row up to date.
    HostAttrWriteRow(attr, rows, nullptr, R, sizeof *R, "");
  }
  // A read stops here, so only a write renames or recolours the host layer.
  if (read) {
    if (W) *W = word;
    return 1;
  }
  // The host layer is named after its descriptor.
  std::string name = FieldText(R->label);
  // With label "В", kind 0, section 1, value 90 and coefficient 1 the layer is named "В - Разрез:
  // Угол 90.00, Коэф. 1.00". A plan layer gets the host name of its linked layer after the dash
  // instead.
  if (R->kind >= 0) {
    name += " - ";
    if (R->section) {
      char buf[128];
      std::snprintf(buf, sizeof buf, kSectionName, R->value, R->coefficient);
      name += buf;
    } else {
      HostRef linked = HostLayerByNumber(R->linked);
      HostLayerRecord lr;
      if (linked && ReadLayerRecord(linked, lr)) name += FieldText(lr.name);
    }
  }
  CopyText(lrec.name, name.c_str());  // cut to the record's 127 characters
  if (W) lrec.colour = *W;
  // lrec still holds what was read from the layer, so fields other than name and colour go back
  // unchanged.
  HostSetObjParams(layer, &lrec, sizeof lrec, -1);
  return 1;
}

bool CreateLayerAttrType() {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return false;
  char lib[255];
  CopyText(lib, GlobalVent->LibConfig().attrLibrary);
  if (!GlobalVent->LocateFile(lib)) {
    ShowLibraryMessage(669);
    return false;
  }
  GlobalVent->SetAttrLibrary(lib);
  static const ParamView fresh;
  AttrDescriptor d = LayerDescriptor(fresh);
  return HostCreateAttribute(doc, &d, kAttrLayer, lib) != 0;
}

// Returns 1 on success, -1 when the attribute exists but the layer cannot be read, and 0 when the
// attribute could not be created.
int16_t ReadLayerAttrEx(int layer, uint32_t* state, ParamView* row,
                        int32_t* word) {
  if (ReadViewPlane(layer, state, row, true, word) == 1) return 1;
  // The attribute is made only for a document without one: a layer that
  // cannot be read gets no further attribute.
  if (LayerAttribute()) return -1;
  if (!CreateLayerAttrType()) return 0;
  return ReadViewPlane(layer, state, row, true, word);
}

int16_t ReadLayerAttr(int layer, uint32_t* state, ParamView* row) {
  int32_t word = 0;
  return ReadLayerAttrEx(layer, state, row, &word);
}

int16_t ReadLayerAttrOf(HostRef layer, uint32_t* state, ParamView* row) {
  return ReadLayerAttr(HostLayerNumber(layer), state, row);
}

int16_t ReadLayerAttrExOf(HostRef layer, uint32_t* state, ParamView* row,
                          int32_t* word) {
  return ReadLayerAttrEx(HostLayerNumber(layer), state, row, word);
}

// Folds "row just added" and "no system" into kind -1, so callers need to test only row->kind. A
// failed read leaves state at 0 and ends the same way.
int16_t ReadLayerSystem(int layer, ParamView* row) {
  uint32_t state = 0;
  int16_t r = ReadLayerAttr(layer, &state, row);
  if (static_cast<int32_t>(state) == -1 || state == 0) row->kind = -1;
  return r;
}

// The colour is always passed on, so `word` replaces the colour of the host layer on every
// successful write.
int16_t WriteLayerAttr(int layer, int state, ParamView row, int word) {
  uint32_t s = static_cast<uint32_t>(state);
  int32_t w = word;
  ParamView r = row;
  if (ReadViewPlane(layer, &s, &r, false, &w) == 1) return 1;
  if (LayerAttribute()) return -1;
  if (!CreateLayerAttrType()) return 0;
  // ReadViewPlane may change the row it is given, so the second attempt starts from the caller's
  // row again.
  r = row;
  return ReadViewPlane(layer, &s, &r, false, &w);
}

int16_t WriteLayerAttrOf(HostRef layer, int state, ParamView row, int word) {
  return WriteLayerAttr(HostLayerNumber(layer), state, row, word);
}

// Toggles between plan and section: a source with section 1 gives a row with 0, any other source
// gives 1. The source's state is passed on, so a source without a system yields a layer without
// one. The new layer's colour is set to 0.
int16_t MakeSectionAttr(int newLayer, int sourceLayer, double angle,
                        double coefficient, double footX, double footY,
                        int dirSign) {
  uint32_t state = 0;
  ParamView row;
  ReadLayerAttr(sourceLayer, &state, &row);
  row.section = row.section == 1 ? 0 : 1;
  row.linked = sourceLayer;
  row.value = angle;
  row.coefficient = coefficient;
  row.footX = static_cast<float>(footX);
  row.footY = static_cast<float>(footY);
  row.dirSign = dirSign;
  return WriteLayerAttr(newLayer, static_cast<int>(state), row, 0);
}

// Returns 0 for a layer without a system, 1 for a plan and 2 for a section. On 1 or 2 *layer is
// replaced by the linked layer's number; on 0 the outputs are untouched. The coefficient and
// direction are set only for a section. A kind of -100 suppresses the auxiliary lines.
int16_t ReadLayerPlaneFor(int* layer, short* isPlan, double* value,
                          double* coefficient, int* dirSign, int kind,
                          int number) {
  uint32_t state = 0;
  ParamView row;
  ReadLayerAttr(*layer, &state, &row);
  if (static_cast<int32_t>(state) == -1 || state == 0) {
    if (kind != -100) {
      HostRef line = HostDrawAuxLine(0, row.value - 0.0001, 0);
      HostHighlight(line, 1);
    }
    return 0;
  }
  *layer = row.linked;
  *value = row.value;
  if (!row.section) {
    *isPlan = 1;
    if (kind != -100 && row.kind == kind && row.number == number)
      HostDrawAuxLine(0, row.value - 0.0001, 0);
    return 1;
  }
  *isPlan = 0;
  *coefficient = row.coefficient;
  if (dirSign) *dirSign = row.dirSign;
  return 2;
}

int16_t ReadLayerPlane(int* layer, short* isPlan, double* value,
                       double* coefficient) {
  // The plain reading draws no auxiliary lines.
  return ReadLayerPlaneFor(layer, isPlan, value, coefficient, nullptr, -100, 0);
}

int GetLayerSystem(int layer, int* kind, int* number, short* section,
                   double* value) {
  uint32_t state = 0;
  ParamView row;
  ReadLayerAttr(layer, &state, &row);
  if (static_cast<int32_t>(state) == -1 || state == 0) return 0;
  *kind = row.kind;
  *number = row.number;
  *section = static_cast<short>(row.section);
  *value = row.value;
  return 1;
}

// With take false the outputs are not written, which lets IsSectionLayerCurrent pass uninitialised
// variables.
bool GetCurrentSection(double* angle, double* coefficient, bool take) {
  int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  short isPlan = 0;
  double value = 0, coef = 0;
  if (ReadLayerPlane(&layer, &isPlan, &value, &coef) != 2) return false;
  if (take) {
    *angle = value;
    *coefficient = coef;
  }
  return true;
}

bool IsSectionLayerCurrent() {
  double a, c;
  return GetCurrentSection(&a, &c, false);
}

int SetLayerState(HostRef layer, short state) {
  HostLayerRecord rec;
  if (!ReadLayerRecord(layer, rec)) return 0;
  rec.state = state;
  return HostSetObjParams(layer, &rec, sizeof rec, -1);
}

// State 2 is the default for layers that match nothing, including those whose row was only just
// added. With A 0, layer P and the layers linked to it get 1, and those of G's system get 3 and
// become current. With A 1, sections matching H get 1 and P itself gets 3. Values match within
// 0.05: 90.04 matches 90, 90.06 does not.
void ShowSystemLayers(int P, int A, ParamView G, ParamView H) {
  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  if (!it) return;
  for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
       l = HostIteratorNext(it, 'N')) {
    int number = HostLayerNumber(l);
    uint32_t m = 0;
    ParamView R;
    ReadLayerAttr(number, &m, &R);
    short word = 2;
    int32_t ms = static_cast<int32_t>(m);
    if (ms == 0) {
      word = (number == P && A == 0) ? 1 : 2;
    } else if (ms == 1) {
      if (R.linked != P && A == 0) {
        word = 2;
      } else if (R.linked == P && A == 0) {
        if (R.kind == G.kind && R.number == G.number) {
          word = 3;
          HostSetCurrentLayer(number);
        } else {
          word = 1;
        }
      } else if (A == 1 && R.section == 1 &&
                 std::fabs(R.coefficient - H.coefficient) < 0.05 &&
                 std::fabs(R.value - H.value) < 0.05 &&
                 R.dirSign == H.dirSign && R.section == H.section) {
        if (number == P) {
          word = 3;
          HostSetCurrentLayer(number);
        } else {
          word = 1;
        }
      }
    }
    SetLayerState(l, word);
  }
  HostDeleteIterator(it);
}

// A section is its own reference, while for any other layer the linked layer is the reference and
// the current row names the system.
void ShowCurrentSystemLayers() {
  int current = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  uint32_t cs = 0;
  ParamView C;
  ReadLayerAttr(current, &cs, &C);
  if (!C.section) {
    int B = C.linked;
    uint32_t bs = 0;
    ParamView BR;
    ReadLayerAttr(B, &bs, &BR);
    ShowSystemLayers(B, static_cast<int>(bs), C, BR);
  } else {
    ShowSystemLayers(current, static_cast<int>(cs), C, C);
  }
}

// Returns the lowest gap: with layers 0, 1 and 3 the result is 2.
int NextFreeLayer() {
  int n = 0;
  while (HostLayerByNumber(n)) ++n;
  return n;
}

void SystemMark(std::string* out, int kind, int number) {
  out->clear();
  if (number < 0 || (kind != 0 && kind != 1)) return;
  *out = std::string(kind == 0 ? kExhaust : kSupply) + std::to_string(number);
}

// Repeats the view rule and row match of ReadViewPlane, and the two must stay in step. *out is
// written only when a row is found.
bool PeekLayerRow(int layer, ParamView* out) {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return false;
  HostDocumentRecord drec{};
  HostGetObjParams(doc, &drec, sizeof drec, -1);
  uint32_t V = drec.type == HOST_DOC_FRAGMENT
                   ? 0
                   : static_cast<uint32_t>(
                         HostViewNumber(HostGetCurrent(HOST_CURRENT_VIEW)));
  HostRef attr = LayerAttribute();
  if (!attr) return false;
  int rows = 0, second = 0;
  HostAttrRowCount(attr, &rows, &second);
  for (int i = 0; i < rows; ++i) {
    ParamView row;
    std::memset(static_cast<void*>(&row), 0, sizeof row);
    HostAttrReadRow(attr, i, nullptr, &row, sizeof row);
    if (row.layer == layer && row.view == V) {
      row.label[sizeof row.label - 1] = 0;
      *out = row;
      return true;
    }
  }
  return false;
}

// A section is linked to a plan, and that plan to its floor, so a section takes two steps. If plan
// 5 is linked to layer 2 with value 3.0, both plan 5 and a section linked to it give 3.0.
double LinkedFloorElevation(const ParamView& layer) {
  ParamView linked;
  ReadLayerSystem(layer.linked, &linked);
  if (layer.section == 1) {
    ParamView base;
    ReadLayerSystem(linked.linked, &base);
    return base.value;
  }
  return linked.value;
}

// The value of a section is its angle, so the elevation has to come from the linked layer.
double LayerFloorElevation(const ParamView& layer) {
  if (layer.section == 0) return layer.value;
  ParamView linked;
  ReadLayerSystem(layer.linked, &linked);
  return linked.value;
}

// Remembered element parameters per type: stored when a parameter dialog is
// confirmed, offered to the next new element of the type.
#include <cmath>
#include <cstring>

#include "elemparams.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

// Which B sizes a type takes from its remembered record.
struct TakenB {
  bool b1, b2, b3;
};

TakenB TakenSides(int type) {
  return {ElemTypeHas(type, kTakesB1), ElemTypeHas(type, kTakesB2),
          ElemTypeHas(type, kTakesB3)};
}

bool StartsInDuct(int type) { return ElemTypeHas(type, kStartsInDuct); }

}  // namespace

// Copies a confirmed record into the shared work_ buffer and files it under the type; an unknown
// type is ignored. The record comes by value, so the changes made here do not reach the caller.
void CGlobalVent::StoreTypeDefaults(int type, ElementParams params) {
  if (!ElemTypeInfo(type)) return;
  ElementParams& p = params;
  // A fire damper packs two values into one float: the whole part of catDensity, then a tenth of
  // the thickness. With 90 and 1.5 it stores 90.15. A thickness of 10 or more would spill into the
  // whole part.
  float thickness = p.mat.thickness;
  if (IsFireDamper(type))
    thickness = std::trunc(p.catDensity) + 0.1f * p.mat.thickness;
  if (p.bindPoint == 0) p.bindPoint = 1;
  ParamMac& w = work_;
  w.variant = p.variant;
  char name[20];
  if (GetDatabaseName(name)) CopyText(w.database, name);
  w.A1 = static_cast<float>(p.end[0].A);
  // A B near zero is skipped, so work_ keeps the B it already holds.
  if (std::fabs(p.end[0].B) > 0.1) w.B1 = static_cast<float>(p.end[0].B);
  w.A2 = static_cast<float>(p.end[1].A);
  if (std::fabs(p.end[1].B) > 0.1) w.B2 = static_cast<float>(p.end[1].B);
  w.A3 = static_cast<float>(p.end[2].A);
  if (std::fabs(p.end[2].B) > 0.1) w.B3 = static_cast<float>(p.end[2].B);
  w.rotation = p.rotation;
  w.side = p.side;
  w.binding = p.binding;
  w.bindPoint = p.bindPoint;
  w.inDuct = p.inDuct;
  w.mounting = p.mounting;
  w.L = static_cast<float>(p.L);
  w.R = static_cast<float>(p.R);
  w.L3 = static_cast<float>(p.L3);
  w.angle = static_cast<float>(p.angle);
  w.placeMode = p.placeMode;
  w.thickness = thickness;
  w.matCode = static_cast<int16_t>(p.mat.code);
  CopyText(w.matName, p.mat.name);
  // Types count from 1, the stored defaults from 0.
  PutTypeDefaults(type - 1, w);
}

// Fills a new element's record from the defaults of its type and leaves the same record in work_,
// where the next StoreTypeDefaults finds its B sizes.
void CGlobalVent::LoadTypeDefaults(int type, ElementParams* record) {
  if (!record || !ElemTypeInfo(type)) return;
  ElementParams& r = *record;
  if (r.end[0].A > 0.1) return;  // an edited element keeps its own values
  if (r.bindPoint == 0) r.bindPoint = 1;
  TakenB taken = TakenSides(type);
  ParamMac stored;
  GetTypeDefaults(type - 1, &stored);
  work_ = stored;
  r.variant = stored.variant;
  char current[20] = {};
  // Variant and sizes are taken over only if the record was stored under the current database
  // name, compared without regard to case; otherwise they are zeroed. The placement and material
  // fields below are taken in both cases.
  bool haveName = GetDatabaseName(current);
  std::string storedName = FieldText(stored.database);
  bool same = haveName && vcl::AnsiUpperCase(storedName.c_str()) ==
                              vcl::AnsiUpperCase(current);
  if (!same) {
    r.variant = 0;
    for (auto& e : r.end) e.A = e.B = 0;
    r.L = r.R = r.L3 = 0;
  } else {
    r.end[0].A = stored.A1;
    r.end[1].A = stored.A2;
    r.end[2].A = stored.A3;
    r.L = stored.L;
    r.R = stored.R;
    r.L3 = stored.L3;
    // A B size the type does not take stays as the caller had it.
    if (taken.b1) r.end[0].B = stored.B1;
    if (taken.b2) r.end[1].B = stored.B2;
    if (taken.b3) r.end[2].B = stored.B3;
  }
  r.rotation = stored.rotation;
  r.side = stored.side;
  r.binding = stored.binding;
  r.bindPoint = stored.bindPoint;
  r.inDuct = stored.inDuct;
  r.mounting = stored.mounting;
  r.angle = stored.angle;
  r.placeMode = stored.placeMode;
  r.mat.thickness = stored.thickness;
  r.mat.code = stored.matCode;
  CopyText(r.mat.name, FieldText(stored.matName).c_str());
  // Runs after the sizes are settled: with no first size to offer, such a type starts in the duct
  // whatever was stored.
  if (r.end[0].A < 0.1 && StartsInDuct(type)) r.inDuct = 1;
  // Undoes the packing of StoreTypeDefaults: 90.15 gives catDensity 90 and thickness 1.5, within
  // float rounding.
  if (IsFireDamper(type)) {
    float t = r.mat.thickness;
    r.catDensity = std::trunc(t);
    r.mat.thickness = (t - std::trunc(t)) * 10.0f;
  }
}

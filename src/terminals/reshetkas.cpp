#include "reshetkas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cdic.h"
#include "gdraft5.h"
#include "layerattr.h"
#include "lifetime.h"
#include "menudlgv.h"
#include "strids.h"

namespace {

// A set of -1 (no mounting set) is kept as 3 in the mode code.
constexpr int kNoSetCode = 3;

// A whole number as the dialogs show it (x + 0.5, cut); 0 for what is no
// flow.
long Rounded(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<long>(std::trunc(v + 0.5));
}

std::string Text(int id) {
  return Dic ? std::string(Dic->GetText(id).c_str()) : std::string();
}

std::string MarkaOf(const CSHResh& row) {
  return std::string(row.Marka, strnlen(row.Marka, sizeof row.Marka));
}

}  // namespace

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
  return !(cam.empty() || cam == "0" || cam == " " || cam == " 0");
}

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
  if (!ReadCatalogue<CSHResh>(kGrille, &all)) return false;
  rows->clear();
  for (const CSHResh& row : all) {
    const int kind = GrilleFlowKind(row);
    if (kind == flowKind || kind == 2) rows->push_back(row);
  }
  return true;
}

bool HasGrilleForSystemFlow() {
  std::vector<CSHResh> rows;
  if (!ReadCatalogue<CSHResh>(kGrille, &rows)) return false;
  ParamView layer;
  int kind = -1;
  if (PeekLayerRow(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)), &layer))
    kind = layer.kind;
  for (const CSHResh& row : rows) {
    const int flow = GrilleFlowKind(row);
    if (flow == kind || flow == 2) return true;
  }
  return false;
}

bool GrilleFitsFlow(const CSHResh& row, double q) {
  const double qmin = row.Qmin, qmax = row.Qmax;
  return q + 0.1 > qmin && q < qmax + 0.1;
}

bool GrilleFitsPlacement(const CSHResh& row, int placement) {
  int wp = GrillePlacement(row);
  if (wp == 2) wp = placement;
  return wp == placement;
}

double DefaultGrilleFlow(const CSHResh& first) {
  const double qmin = first.Qmin, qmax = first.Qmax;
  return (qmin + qmax) * 0.5;
}

GrilleSelection SelectGrilleRows(const std::vector<CSHResh>& rows,
                                 int placement, double q,
                                 std::string* designation) {
  GrilleSelection s;
  s.nearest = ClearedGrilleRow();
  double best = 1000000.0;
  for (const CSHResh& row : rows) {
    if (!GrilleFitsPlacement(row, placement)) continue;
    const double qmin = row.Qmin, qmax = row.Qmax;
    if (!s.placementHasRows) best = std::fabs(q - qmin) + 10;
    s.placementHasRows = true;
    if (GrilleFitsFlow(row, q)) {
      s.fitting.push_back(row);
      const std::string marka = MarkaOf(row);
      auto at =
          std::lower_bound(s.designations.begin(), s.designations.end(), marka);
      if (at == s.designations.end() || *at != marka)
        s.designations.insert(at, marka);
      if (designation->empty()) *designation = marka;
      if (marka == *designation) s.named.push_back(row);
    }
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
  if (s.named.empty())
    for (const CSHResh& row : s.fitting)
      if (MarkaOf(row) == *designation) s.named.push_back(row);
  return s;
}

std::string GrilleNotFoundText(const GrilleSelection& selection) {
  std::string text = Text(ids::kNoGrilleText) + "\n";
  if (!selection.placementHasRows) return text;
  char range[64];
  const double qmin = selection.nearest.Qmin, qmax = selection.nearest.Qmax;
  std::snprintf(range, sizeof range, "%ld-%ld", Rounded(qmin), Rounded(qmax));
  return text + Text(ids::kChangeChoiceText) + "\n" +
         Text(ids::kNearestFlowRangeText) + "\n" + Text(ids::kOneTerminalText) +
         " " + range + " " + Text(ids::kFlowUnitText);
}

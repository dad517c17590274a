#include "arrvent.h"

#include <cmath>

#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"

namespace {

// The database switching flag is off while the registry reads elements, and
// back on whichever way the read ends.
struct NoDatabaseSwitching {
  NoDatabaseSwitching() {
    if (GlobalVent) GlobalVent->databaseSwitching = 0;
  }
  ~NoDatabaseSwitching() {
    if (GlobalVent) GlobalVent->databaseSwitching = 1;
  }
};

bool Coincide(const ParamTest& a, const ParamTest& b) {
  return std::fabs(a.x - b.x) < 1 && std::fabs(a.y - b.y) < 1 &&
         std::fabs(a.z - b.z) < 1;
}

}  // namespace

bool ContainsPoint(const std::vector<ParamTest>& list, const ParamTest& p) {
  for (const auto& q : list)
    if (Coincide(p, q)) return true;
  return false;
}

void CArrVent::Clear() {
  DeleteEndMarks();
  list_.clear();
  roundDucts_ = rectDucts_ = anyElement_ = 0;
}

bool CArrVent::FindConnectionPoint(double x, double y, double tolerance,
                                   ParamTest* out) const {
  if (list_.empty()) return false;
  tolerance = std::min(tolerance, HostDistance(0, 0, x, y));
  for (const auto& p : list_)
    if (std::fabs(x - p.x) + 0.1 < tolerance + 0.2 &&
        std::fabs(y - p.y) + 0.1 < tolerance + 0.2) {
      *out = p;
      return true;
    }
  return false;
}

void CArrVent::CollectEnds(int type, HostRef object, const ElementParams& r,
                           std::vector<ParamTest>& list) {
  anyElement_ = 1;
  if (type == kRectDuct) rectDucts_ = 1;
  if (type == kRoundDuct) roundDucts_ = 1;
  auto take = [&](int i) {
    const EndParams& e = r.end[i];
    ParamTest p;
    p.ownerType = type;
    p.ownerVariant = r.variant;
    p.x = e.x;
    p.y = e.y;
    p.z = e.z;
    p.dirCode = e.dirCode;
    p.angle = e.angle;
    p.end = static_cast<int16_t>(i + 1);
    p.A = e.A;
    p.B = e.B;
    p.ownerSide = r.side;
    p.ownerRotation = r.rotation;
    p.ownerLength = r.L;
    p.owner = object;
    list.push_back(p);
  };
  auto ok = [&](int i) { return std::abs(r.end[i].dirCode) < limit_; };
  if (ok(0) || (tapRule_ && (type == kRectTap || type == kRoundTap) && ok(1)))
    take(0);
  if (r.endCount > 1 && ok(1)) take(1);
  if (r.endCount > 2 && ok(2)) take(2);
}

void CArrVent::KeepFreeEnds(const std::vector<ParamTest>& list) {
  std::vector<ParamTest> kept;
  for (size_t i = 0; i < list.size(); ++i) {
    bool met = false;
    for (size_t j = 0; j < list.size() && !met; ++j)
      met = i != j && Coincide(list[i], list[j]);
    if (!met) kept.push_back(list[i]);
  }
  list_ = std::move(kept);
}

void CArrVent::AddElement(int type, HostRef object, ElementParams record) {
  NoDatabaseSwitching guard;
  std::vector<ParamTest> all = list_;
  CollectEnds(type, object, record, all);
  KeepFreeEnds(all);
}

bool CArrVent::ScanGroup(HostRef container, bool useObjectPoint,
                         bool skipEdited) {
  NoDatabaseSwitching guard;
  HostRef it = HostCreateIterator(HIK_MACROS, container);
  if (!it) return false;
  std::vector<ParamTest> found;
  HostRef edited = HostEditedMacro();
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N')) {
    int type = GlobalVent->GetElementType(o);
    if (type == 0 || (skipEdited && o == edited)) continue;
    // A type whose class is not in this build is no element here either.
    CElement* probe = GlobalVent->CreateElement(static_cast<uint32_t>(type));
    if (!probe) continue;
    delete probe;
    ElementParams record;
    bool read = false;
    GlobalVent->ReadElementParams(type, o, &record, useObjectPoint, true,
                                  &read);
    if (!read) continue;  // no ends known
    CollectEnds(type, o, record, found);
  }
  HostDeleteIterator(it);
  if (found.empty()) return false;
  KeepFreeEnds(found);
  return true;
}

void CArrVent::ScanGroupForMove(HostRef container, bool useObjectPoint,
                                bool skipEdited) {
  tapRule_ = 1;
  ScanGroup(container, useObjectPoint, skipEdited);
  tapRule_ = 0;
}

void CArrVent::Update() {
  NoDatabaseSwitching guard;
  int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  uint32_t state = 0;
  ParamView row;
  ReadLayerAttr(layer, &state, &row);
  if (row.section == 0)
    ScanGroup(HostGetCurrent(HOST_CURRENT_LAYER), true, true);
  else
    Rebuild();
}

bool CArrVent::Rebuild() {
  NoDatabaseSwitching guard;
  DeleteEndMarks();
  HostRef currentLayer = HostGetCurrent(HOST_CURRENT_LAYER);
  int current = HostLayerNumber(currentLayer);
  uint32_t state = 0;
  ParamView here;
  ReadLayerAttr(current, &state, &here);
  ScanGroup(currentLayer, true, true);
  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  if (!it) return false;
  std::vector<HostRef> layers;
  for (HostRef l = HostIteratorNext(it, 'F'); HostObjectExists(l);
       l = HostIteratorNext(it, 'N'))
    layers.push_back(l);
  HostDeleteIterator(it);
  std::vector<ParamTest> toward, away, collected;
  for (HostRef l : layers) {
    int number = HostLayerNumber(l);
    if (number == current) continue;
    uint32_t s = 0;
    ParamView other;
    ReadLayerAttr(number, &s, &other);
    if (static_cast<int32_t>(s) != 1) continue;
    if (other.kind != here.kind || other.number != here.number) continue;
    if (here.section == 0) {
      if (other.section != 0) continue;
      HostSetCurrentLayer(number);
      CArrVent temp(1.1f);
      temp.ScanGroup(HostGetCurrent(HOST_CURRENT_LAYER), true, true);
      for (const auto& p : temp.list_) {
        if (p.dirCode == 0) continue;
        ParamTest dummy;
        if (FindConnectionPoint(p.x, p.y, 3.0, &dummy)) continue;
        bool up = (p.dirCode == 1 && here.value >= other.value) ||
                  (p.dirCode == -1 && here.value <= other.value);
        (up ? toward : away).push_back(p);
      }
    } else {
      if (std::fabs(other.value - here.value) > 0.1 ||
          other.dirSign != here.dirSign ||
          std::fabs(other.coefficient - here.coefficient) > 0.1 ||
          other.section != here.section)
        continue;
      HostSetCurrentLayer(number);
      CArrVent temp(1.1f);
      temp.ScanGroup(HostGetCurrent(HOST_CURRENT_LAYER), true, true);
      HostSetCurrentLayer(current);
      for (const auto& p : temp.list_) {
        collected.push_back(p);
        HostDrawCircle(p.x, p.y, 0.1, 2);
      }
    }
  }
  HostSetCurrentLayer(current);
  if (here.section == 0) {
    for (const auto& p : toward) {
      bool paired = false;
      for (const auto& q : away) paired = paired || Coincide(p, q);
      if (paired) continue;
      HostHighlight(HostDrawPoint(p.x, p.y, p.dirCode == 1 ? 0 : 1), 1);
      HostHighlight(HostDrawPoint(p.x, p.y, 5), 1);
      double halfB = p.B < 0.1 ? p.A / 2 : p.B / 2;
      double px, py;
      for (auto [a, d] :
           {std::pair{p.angle, p.A / 2}, std::pair{p.angle - 180, p.A / 2},
            std::pair{p.angle + 90, halfB}, std::pair{p.angle - 90, halfB}}) {
        HostMovePointPolar(p.x, p.y, a, d, &px, &py);
        HostDrawPoint(px, py, 0);
      }
    }
  } else if (!collected.empty()) {
    std::vector<ParamTest> keep = list_;
    KeepFreeEnds(collected);
    std::vector<ParamTest> all = keep;
    all.insert(all.end(), list_.begin(), list_.end());
    KeepFreeEnds(all);
  }
  return true;
}

void CArrVent::DrawEndSymbols() {
  for (const auto& p : list_) {
    if (p.dirCode != 1 && p.dirCode != -1) continue;
    if (p.B >= 0.1)
      DrawRectEndMark(p.x, p.y, p.A, p.B, p.angle);
    else
      DrawRoundEndMark(p.x, p.y, p.A, 0);
  }
}

void DeleteEndMarks() {
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  if (!layer) return;
  HostRef it = HostCreateIterator(HIK_LAYER_OBJECTS, layer);
  if (!it) return;
  std::vector<HostRef> points;
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N'))
    if (HostGetObjParams(o, nullptr, 0, 0) == HOK_POINT) points.push_back(o);
  HostDeleteIterator(it);
  for (HostRef p : points) HostDeleteObject(p);
}

HostRef DrawRectEndMark(double x, double y, double A, double B, double angle) {
  double c = 0.15 * std::min(A, B);
  HostBeginCompound(0);
  double x0 = x - B / 2, y0 = y - A / 2;
  double x1 = x - B / 2 + c, y1 = y + A / 2 - c;
  double x2 = x + B / 2, y2 = y + A / 2;
  double x3 = x - B / 2, y3 = y + A / 2;
  HostDrawLine(x0, y0, x1, y1, 1);
  HostDrawLine(x1, y1, x2, y2, 1);
  HostDrawLine(x2, y2, x3, y3, 1);
  HostDrawLine(x3, y3, x0, y0, 1);
  HostRef mark = HostEndCompound();
  HostRotateObject(mark, x, y, angle);
  return mark;
}

HostRef DrawRoundEndMark(double x, double y, double D, double angle) {
  HostBeginCompound(0);
  HostDrawArc3Points(x, y - D / 2, x - 0.3 * D, y, x, y + D / 2, 1);
  HostDrawArc3Points(x, y - D / 2, x - 0.5 * D, y, x, y + D / 2, 1);
  HostRef mark = HostEndCompound();
  HostRotateObject(mark, x, y, angle);
  return mark;
}

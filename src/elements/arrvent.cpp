#include "arrvent.h"

#include <algorithm>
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

// ---------------------------------------------------------------------------
// EndGrid
// ---------------------------------------------------------------------------
void EndGrid::Clear() {
  cells_.clear();
  usedCells_ = 0;
  next_.clear();
  outside_.clear();
}

size_t EndGrid::Slot(uint64_t key) const {
  // Fibonacci hashing (the top bits of the product) spreads the
  // neighbouring cells of a drawing.
  size_t mask = cells_.size() - 1;
  size_t at = static_cast<size_t>(
      ((key * 0x9E3779B97F4A7C15ull) >> 32) * cells_.size() >> 32);
  while (cells_[at].used && cells_[at].key != key) at = (at + 1) & mask;
  return at;
}

uint32_t EndGrid::Head(uint64_t key) const {
  if (cells_.empty()) return kNone;
  const Cell& c = cells_[Slot(key)];
  return c.used ? c.head : kNone;
}

uint32_t& EndGrid::HeadFor(uint64_t key) {
  if ((usedCells_ + 1) * 2 > cells_.size()) {
    std::vector<Cell> old(std::max<size_t>(64, cells_.size() * 2));
    old.swap(cells_);
    for (const Cell& c : old)
      if (c.used) cells_[Slot(c.key)] = c;
  }
  Cell& c = cells_[Slot(key)];
  if (!c.used) {
    c = Cell{key, kNone, 1};
    ++usedCells_;
  }
  return c.head;
}

bool EndGrid::CellOf(double v, int64_t& cell) {
  constexpr double kFarthest = kCell * 1073741824.0;  // 2^30 cells
  if (!(std::fabs(v) < kFarthest)) return false;
  cell = static_cast<int64_t>(std::floor(v / kCell));
  return true;
}

void EndGrid::Add(double x, double y, uint32_t index) {
  int64_t cx, cy;
  if (!CellOf(x, cx) || !CellOf(y, cy)) return outside_.push_back(index);
  if (index >= next_.size()) next_.resize(index + 1, kNone);
  uint32_t& head = HeadFor(Key(cx, cy));
  next_[index] = head;
  head = index;
}

void EndGrid::Remove(double x, double y, uint32_t index) {
  int64_t cx, cy;
  if (!CellOf(x, cx) || !CellOf(y, cy)) {
    auto it = std::find(outside_.begin(), outside_.end(), index);
    if (it == outside_.end()) return;
    *it = outside_.back();
    outside_.pop_back();
    return;
  }
  if (cells_.empty()) return;
  Cell& c = cells_[Slot(Key(cx, cy))];
  if (!c.used) return;
  // An emptied cell keeps its place in the table until the next Build.
  for (uint32_t* link = &c.head; *link != kNone; link = &next_[*link])
    if (*link == index) {
      *link = next_[index];
      next_[index] = kNone;
      return;
    }
}

void EndGrid::Build(const std::vector<ParamTest>& list) {
  Clear();
  size_t cells = 64;
  while (cells < list.size() * 2) cells *= 2;
  cells_.resize(cells);
  next_.assign(list.size(), kNone);
  for (size_t i = 0; i < list.size(); ++i)
    Add(list[i].x, list[i].y, static_cast<uint32_t>(i));
}

namespace {

bool WithinSnap(const ParamTest& p, double x, double y, double tolerance) {
  return std::fabs(x - p.x) + 0.1 < tolerance + 0.2 &&
         std::fabs(y - p.y) + 0.1 < tolerance + 0.2;
}

}  // namespace

const ParamTest* FindEndNear(const std::vector<ParamTest>& list,
                             const std::vector<uint8_t>& gone,
                             const EndGrid& grid, double x, double y,
                             double tolerance) {
  tolerance = std::min(tolerance, HostDistance(0, 0, x, y));
  auto live = [&](size_t i) { return gone.empty() || !gone[i]; };
  size_t first = list.size();
  // |x - p.x| + 0.1 < tolerance + 0.2 keeps p within tolerance + 0.2.
  bool filed = grid.Near(x, y, tolerance + 0.2, [&](uint32_t i) {
    if (i < first && live(i) && WithinSnap(list[i], x, y, tolerance)) first = i;
  });
  if (!filed)
    for (size_t i = 0; i < list.size() && first == list.size(); ++i)
      if (live(i) && WithinSnap(list[i], x, y, tolerance)) first = i;
  return first < list.size() ? &list[first] : nullptr;
}

bool ContainsPoint(const std::vector<ParamTest>& list, const ParamTest& p) {
  for (const auto& q : list)
    if (Coincide(p, q)) return true;
  return false;
}

void CArrVent::Clear() {
  DeleteEndMarks();
  SetEnds({});
  roundDucts_ = rectDucts_ = anyElement_ = 0;
}

void CArrVent::SetEnds(std::vector<ParamTest> ends) {
  list_ = std::move(ends);
  gone_.assign(list_.size(), 0);
  goneCount_ = 0;
  grid_.Build(list_);
}

void CArrVent::Squeeze() const {
  if (goneCount_ == 0) return;
  size_t n = 0;
  for (size_t i = 0; i < list_.size(); ++i)
    if (!gone_[i]) list_[n++] = list_[i];
  list_.resize(n);
  gone_.assign(n, 0);
  goneCount_ = 0;
  grid_.Build(list_);
}

bool CArrVent::FindConnectionPoint(double x, double y, double tolerance,
                                   ParamTest* out) const {
  if (GetCount() == 0) return false;
  const ParamTest* p = FindEndNear(list_, gone_, grid_, x, y, tolerance);
  if (!p) return false;
  *out = *p;
  return true;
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
  EndGrid grid;
  grid.Build(list);
  std::vector<ParamTest> kept;
  kept.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    bool met = false;
    auto meet = [&](size_t j) {
      met = met || (i != j && Coincide(list[i], list[j]));
    };
    // Coinciding ends are less than 1 apart along each axis.
    if (!grid.Near(list[i].x, list[i].y, 1.0, meet))
      for (size_t j = 0; j < list.size() && !met; ++j) meet(j);
    if (!met) kept.push_back(list[i]);
  }
  SetEnds(std::move(kept));
}

void CArrVent::AddElement(int type, HostRef object, ElementParams record) {
  NoDatabaseSwitching guard;
  // The same as keeping the free ends of the registry and the element's
  // ends together: no two registered ends coincide, so only the pairs with
  // a new end need looking at.
  std::vector<ParamTest> added;
  CollectEnds(type, object, record, added);
  std::vector<size_t> joined;
  std::vector<ParamTest> kept;
  for (size_t i = 0; i < added.size(); ++i) {
    bool met = false;
    for (size_t j = 0; j < added.size(); ++j)
      met = met || (i != j && Coincide(added[i], added[j]));
    auto meet = [&](size_t k) {
      if (gone_[k] || !Coincide(added[i], list_[k])) return;
      joined.push_back(k);
      met = true;
    };
    if (!grid_.Near(added[i].x, added[i].y, 1.0, meet))
      for (size_t k = 0; k < list_.size(); ++k) meet(k);
    if (!met) kept.push_back(added[i]);
  }
  // A joined end leaves its cell at once: placing and removing elements at
  // one place over and over must not pile gone ends up there.
  for (size_t k : joined)
    if (!gone_[k]) {
      gone_[k] = 1;
      ++goneCount_;
      grid_.Remove(list_[k].x, list_[k].y, static_cast<uint32_t>(k));
    }
  for (const ParamTest& p : kept) {
    grid_.Add(p.x, p.y, static_cast<uint32_t>(list_.size()));
    list_.push_back(p);
    gone_.push_back(0);
  }
  if (goneCount_ * 2 > list_.size()) Squeeze();
}

bool CArrVent::ScanGroup(HostRef container, bool useObjectPoint,
                         bool skipEdited) {
  NoDatabaseSwitching guard;
  HostRef it = HostCreateIterator(HIK_MACROS, container);
  if (!it) return false;
  std::vector<ParamTest>& found = scanned_;
  found.clear();
  // A group says how many objects it holds: most have an end or two.
  found.reserve(2 *
                static_cast<size_t>(std::max(HostGroupCount(container), 0)));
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
      for (const auto& p : temp.Ends()) {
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
      for (const auto& p : temp.Ends()) {
        collected.push_back(p);
        HostDrawCircle(p.x, p.y, 0.1, 2);
      }
    }
  }
  HostSetCurrentLayer(current);
  if (here.section == 0) {
    EndGrid awayGrid;
    awayGrid.Build(away);
    for (const auto& p : toward) {
      bool paired = false;
      auto pair = [&](size_t j) { paired = paired || Coincide(p, away[j]); };
      // Coinciding ends are less than 1 apart along each axis.
      if (!awayGrid.Near(p.x, p.y, 1.0, pair))
        for (size_t j = 0; j < away.size() && !paired; ++j) pair(j);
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
    std::vector<ParamTest> keep = Ends();
    KeepFreeEnds(collected);
    std::vector<ParamTest> all = keep;
    all.insert(all.end(), Ends().begin(), Ends().end());
    KeepFreeEnds(all);
  }
  return true;
}

void CArrVent::DrawEndSymbols() {
  for (const auto& p : Ends()) {
    if (p.dirCode != 1 && p.dirCode != -1) continue;
    if (p.B >= 0.1)
      DrawRectEndMark(p.x, p.y, p.A, p.B, p.angle);
    else
      DrawRoundEndMark(p.x, p.y, p.A, 0);
  }
}

void CArrVent::DeleteEndSymbols() { DeleteEndMarks(); }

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

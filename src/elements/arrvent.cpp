/*
 * Keeps a registry of the open ends of the duct elements on a layer, so that a new element can
 * snap to one. A scan reads the macro objects, files their ends as entries and counts which of
 * them coincide; an end that meets another is no longer offered. EndGrid hashes the entries by
 * plan cell, so searches look at near neighbours instead of the whole list. AddElement joins a
 * just-placed element provisionally, and Refresh later drops that and re-reads just the changed
 * objects. Layers whose section is not zero, or whose state no longer fits the last scan, are read
 * again in full.
 */
#include "arrvent.h"

#include <algorithm>
#include <cmath>

#include "drawjournal.h"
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

// The limit is strict and applies per axis, z included. The relation is not transitive: at x = 0,
// 0.6 and 1.2 the middle point meets both others, but those two do not meet. Meetings are
// therefore counted per pair.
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

// Linear probing from the hashed place; returns the cell of the key or the unused cell where it
// would go. The table must not be empty, its size must be a power of two for the mask to work, and
// it needs an unused cell for the loop to end. HeadFor and Build see to all three.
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

// Grows before the table gets more than half full: with 64 cells the 33rd distinct key doubles it
// to 128 and files the used cells afresh, as their slots depend on the size. The returned
// reference holds until the next growth.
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

// Written as a negated "less than" so that NaN is refused along with infinite and far values.
// Flooring keeps negative coordinates in cells of their own: a value just below zero falls in cell
// -1, not 0.
bool EndGrid::CellOf(double v, int64_t& cell) {
  constexpr double kFarthest = kCell * 1073741824.0;  // 2^30 cells
  if (!(std::fabs(v) < kFarthest)) return false;
  cell = static_cast<int64_t>(std::floor(v / kCell));
  return true;
}

// A point without a cell goes to the outside_ list. Others are put at the front of their cell's
// chain, so a chain runs from the newest index to the oldest and callers that want the lowest
// index must compare.
void EndGrid::Add(double x, double y, uint32_t index) {
  int64_t cx, cy;
  if (!CellOf(x, cx) || !CellOf(y, cy)) return outside_.push_back(index);
  if (index >= next_.size()) next_.resize(index + 1, kNone);
  uint32_t& head = HeadFor(Key(cx, cy));
  next_[index] = head;
  head = index;
}

// Needs the same coordinates as the Add, since they select the chain. Unknown indexes are ignored.
// The emptied cell must stay marked as used: keys that were probed past it would otherwise no
// longer be found.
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

// The table is sized up front for one cell per point at half load, so no growth happens while
// adding: 100 points give 256 cells.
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

// A square window, not a circle: the test amounts to a difference below tolerance + 0.1 per axis,
// so tolerance 3 accepts offsets under 3.1. The z coordinate plays no part.
bool WithinSnap(const ParamTest& p, double x, double y, double tolerance) {
  return std::fabs(x - p.x) + 0.1 < tolerance + 0.2 &&
         std::fabs(y - p.y) + 0.1 < tolerance + 0.2;
}

}  // namespace

// Returns the match with the lowest index, or null. An empty `gone` means that no end is gone;
// otherwise it needs a flag for each list item. The tolerance is capped by the distance from the
// origin: at (1, 0) a tolerance of 3 becomes 1. The pointer goes into `list` and lasts as long as
// that is unchanged.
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

// Goes further than Reset: it also removes the point objects of the current layer and clears the
// three element flags, which CollectEnds can set but not clear.
void CArrVent::Clear() {
  DeleteEndMarks();
  marks_.clear();
  Reset();
  roundDucts_ = rectDucts_ = anyElement_ = 0;
}

// Zeroing scannedLayer_ makes the next Refresh read everything again, unless ScanLayer sets it
// anew afterwards. The vector behind Ends() is emptied too.
void CArrVent::Reset() {
  entries_.clear();
  grid_.Clear();
  freeCount_ = deadCount_ = 0;
  covered_.clear();
  filed_.clear();
  nextFiled_ = 0;
  owners_.clear();
  nextRank_ = 0;
  elements_ = rectCount_ = roundCount_ = 0;
  scannedLayer_ = editedAtScan_ = 0;
  ends_.clear();
  endsStale_ = false;
}

// Changes to a filed entry's state go through here: comparing Free before and after keeps
// freeCount_ exact, and the list behind Ends() is marked for rebuilding.
template <class Change>
void CArrVent::Alter(uint32_t i, Change&& change) {
  Entry& e = entries_[i];
  bool was = Free(e);
  change(e);
  bool is = Free(e);
  if (was != is) {
    if (is)
      ++freeCount_;
    else
      --freeCount_;
  }
  endsStale_ = true;
}

// Visits live entries, the free and the joined alike. The visitor may alter entries but must not
// file or remove any, because the walk runs over the grid and entries_.
template <class Visit>
void CArrVent::Coinciding(const ParamTest& p, Visit&& visit) const {
  auto meet = [&](size_t j) {
    if (entries_[j].live && Coincide(p, entries_[j].p))
      visit(static_cast<uint32_t>(j));
  };
  // Coinciding ends are less than 1 apart along each axis.
  if (!grid_.Near(p.x, p.y, 1.0, meet))
    for (size_t j = 0; j < entries_.size(); ++j) meet(j);
}

// The entry is compared before it is stored, so it does not meet itself. Meetings are counted on
// both sides: three scanned ends at one point hold 2 each. Ends added by AddElement stay out of
// this count, as their joins were settled there.
uint32_t CArrVent::File(const ParamTest& p, uint64_t key, bool added) {
  uint32_t i = static_cast<uint32_t>(entries_.size());
  Entry e;
  e.p = p;
  e.key = key;
  e.added = added ? 1 : 0;
  if (!added)
    Coinciding(p, [&](uint32_t j) {
      if (entries_[j].added) return;
      Alter(j, [](Entry& f) { ++f.meets; });
      ++e.meets;
    });
  entries_.push_back(e);
  if (Free(e)) ++freeCount_;
  grid_.Add(p.x, p.y, i);
  endsStale_ = true;
  return i;
}

// Mirrors File: the entry is dead and out of the grid before its neighbours are visited, and each
// scanned neighbour loses one meeting. Of three ends at one point, two then hold 1 and stay
// joined. A second call for the same index does nothing, which DropFiled relies on.
void CArrVent::Unfile(uint32_t i) {
  if (!entries_[i].live) return;
  Alter(i, [](Entry& e) { e.live = 0; });
  ++deadCount_;
  const Entry& e = entries_[i];
  grid_.Remove(e.p.x, e.p.y, i);
  if (!e.added)
    Coinciding(e.p, [&](uint32_t j) {
      if (entries_[j].added) return;
      Alter(j, [](Entry& f) { --f.meets; });
    });
}

// Moves live entries down in their order and renumbers the index lists in owners_, covered_ and
// filed_: with 0, 2 and 4 live, they become 0, 1 and 2. Any further place that stores entry
// indexes must be renumbered here as well. Ends() stays valid, since it holds copies of the
// points.
void CArrVent::Compact() {
  std::vector<uint32_t> to(entries_.size(), UINT32_MAX);
  size_t n = 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live) {
      to[i] = static_cast<uint32_t>(n);
      entries_[n++] = entries_[i];
    }
  entries_.resize(n);
  auto renumber = [&](std::vector<uint32_t>& list) {
    size_t k = 0;
    for (uint32_t i : list)
      if (to[i] != UINT32_MAX) list[k++] = to[i];
    list.resize(k);
  };
  for (auto& [object, owner] : owners_) renumber(owner.ends);
  renumber(covered_);
  renumber(filed_);
  deadCount_ = 0;
  grid_.Clear();
  std::vector<ParamTest> points;
  points.reserve(n);
  for (const Entry& e : entries_) points.push_back(e.p);
  grid_.Build(points);
}

// Rebuilt on demand and sorted by key, so the order follows the keys and not the order of filing,
// which differs once Refresh has re-filed an object. The reference shows new contents after the
// next change and call.
const std::vector<ParamTest>& CArrVent::Ends() const {
  if (!endsStale_) return ends_;
  std::vector<const Entry*> free;
  free.reserve(freeCount_);
  for (const Entry& e : entries_)
    if (Free(e)) free.push_back(&e);
  std::sort(free.begin(), free.end(),
            [](const Entry* a, const Entry* b) { return a->key < b->key; });
  ends_.clear();
  ends_.reserve(free.size());
  for (const Entry* e : free) ends_.push_back(e->p);
  endsStale_ = false;
  return ends_;
}

// Among several ends in the window the lowest key wins, not the nearest, so the result does not
// depend on how the grid is walked. `out` is left alone when nothing fits.
bool CArrVent::FindConnectionPoint(double x, double y, double tolerance,
                                   ParamTest* out) const {
  if (freeCount_ == 0) return false;
  tolerance = std::min(tolerance, HostDistance(0, 0, x, y));
  const Entry* best = nullptr;
  auto look = [&](size_t i) {
    const Entry& e = entries_[i];
    if (Free(e) && (!best || e.key < best->key) &&
        WithinSnap(e.p, x, y, tolerance))
      best = &e;
  };
  // |x - p.x| + 0.1 < tolerance + 0.2 keeps p within tolerance + 0.2.
  if (!grid_.Near(x, y, tolerance + 0.2, look))
    for (size_t i = 0; i < entries_.size(); ++i) look(i);
  if (!best) return false;
  *out = best->p;
  return true;
}

// Appends to `list` the ends whose absolute dirCode is below limit_; with a limit of 1.1, codes
// -1, 0 and 1 pass and 2 does not.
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
  // While tapRule_ is set, a tap's first end is also taken when just its second end passes the
  // limit.
  if (ok(0) || (tapRule_ && (type == kRectTap || type == kRoundTap) && ok(1)))
    take(0);
  if (r.endCount > 1 && ok(1)) take(1);
  if (r.endCount > 2 && ok(2)) take(2);
}

// `list` must not be the reference returned by Ends(): Reset empties that vector before the loop
// reads it. Owners are lost, and the list position becomes the key.
void CArrVent::KeepFreeEnds(const std::vector<ParamTest>& list) {
  Reset();
  grid_.Build({});
  for (size_t i = 0; i < list.size(); ++i) File(list[i], i, false);
}

void CArrVent::AddElement(int type, HostRef object, ElementParams record) {
  NoDatabaseSwitching guard;
  // The same as keeping the free ends of the registry and the element's
  // ends together: no two free ends coincide, so only the pairs with a new
  // end need looking at.
  std::vector<ParamTest> added;
  CollectEnds(type, object, record, added);
  std::vector<uint32_t> joined;
  std::vector<ParamTest> kept;
  for (size_t i = 0; i < added.size(); ++i) {
    bool met = false;
    for (size_t j = 0; j < added.size(); ++j)
      met = met || (i != j && Coincide(added[i], added[j]));
    // Joined entries are merely collected here, because unfiling them would change the chains
    // during the walk.
    Coinciding(added[i], [&](uint32_t k) {
      if (!Free(entries_[k])) return;
      joined.push_back(k);
      met = true;
    });
    if (!met) kept.push_back(added[i]);
  }
  // A joined end that was filed here leaves at once: placing and removing
  // elements at one place over and over must not pile ends up there.
  for (uint32_t k : joined) {
    // Two ends of the new element can meet the same entry, which is then listed twice; the second
    // time it is no longer free. Scanned entries are covered rather than removed so that DropFiled
    // can bring them back.
    if (!Free(entries_[k])) continue;
    if (entries_[k].added) {
      Unfile(k);
    } else {
      Alter(k, [](Entry& e) { e.covered = 1; });
      covered_.push_back(k);
    }
  }
  for (const ParamTest& p : kept)
    filed_.push_back(File(p, kFiledKeys + nextFiled_++, true));
  if (deadCount_ * 2 > entries_.size()) Compact();
}

// Undoes the provisional joins of AddElement, leaving the entries as scanned. filed_ may still
// name ends that a later AddElement removed; Unfile skips those.
void CArrVent::DropFiled() {
  for (uint32_t k : covered_)
    if (entries_[k].live) Alter(k, [](Entry& e) { e.covered = 0; });
  covered_.clear();
  for (uint32_t k : filed_) Unfile(k);
  filed_.clear();
}

// Adds to `ends` and writes `out` on success alone; on false both are as before.
bool CArrVent::ReadOwner(HostRef o, bool useObjectPoint, bool skipEdited,
                         std::vector<ParamTest>& ends, ElementParams* out) {
  int type = GlobalVent->GetElementType(o);
  if (type == 0 || (skipEdited && o == HostEditedMacro())) return false;
  // A type whose class is not in this build is no element here either.
  CElement* probe = GlobalVent->CreateElement(static_cast<uint32_t>(type));
  if (!probe) return false;
  delete probe;
  ElementParams record;
  bool read = false;
  GlobalVent->ReadElementParams(type, o, &record, useObjectPoint, true, &read);
  if (!read) return false;  // no ends known
  CollectEnds(type, o, record, ends);
  if (out) *out = record;
  return true;
}

// The object must not be registered already, or its former ends would stay filed without an owner
// and the counts would double. Keys are rank * 4 + end number, 1 to 3: rank 5 gives 21 to 23 and
// rank 6 starts at 25, so objects do not overlap. An element without ends is registered too and
// keeps its rank.
void CArrVent::FileOwner(HostRef object, uint64_t rank, int type,
                         const std::vector<ParamTest>& ends) {
  Owner& owner = owners_[object];
  owner.rank = rank;
  owner.type = type;
  owner.ends.clear();
  for (const ParamTest& p : ends)
    owner.ends.push_back(
        File(p, rank * 4 + static_cast<uint64_t>(p.end), false));
  ++elements_;
  if (type == kRectDuct) ++rectCount_;
  if (type == kRoundDuct) ++roundCount_;
}

// Uses the type stored at filing, since the object itself may have changed or be gone by now.
void CArrVent::UnfileOwner(HostRef object) {
  auto it = owners_.find(object);
  if (it == owners_.end()) return;
  for (uint32_t i : it->second.ends) Unfile(i);
  --elements_;
  if (it->second.type == kRectDuct) --rectCount_;
  if (it->second.type == kRoundDuct) --roundCount_;
  owners_.erase(it);
}

// Ranks are spent on objects that are no elements as well, so they follow the iteration order.
// False means no iterator or no end filed, even if elements were found. `seen` gets each element's
// record after its ends are filed.
bool CArrVent::ScanGroup(HostRef container, bool useObjectPoint,
                         bool skipEdited, const ElementSeen& seen) {
  NoDatabaseSwitching guard;
  HostRef it = HostCreateIterator(HIK_MACROS, container);
  if (!it) return false;
  Reset();
  // A group says how many objects it holds: most have an end or two.
  size_t expected = static_cast<size_t>(std::max(HostGroupCount(container), 0));
  entries_.reserve(2 * expected);
  grid_.Build({});
  std::vector<ParamTest> ends;
  ElementParams record;
  for (HostRef o = HostIteratorNext(it, 'F'); HostObjectExists(o);
       o = HostIteratorNext(it, 'N')) {
    uint64_t rank = nextRank_++;
    ends.clear();
    if (!ReadOwner(o, useObjectPoint, skipEdited, ends,
                   seen ? &record : nullptr))
      continue;
    FileOwner(o, rank, GlobalVent->GetElementType(o), ends);
    if (seen) seen(o, record);
  }
  HostDeleteIterator(it);
  return !entries_.empty();
}

void CArrVent::ScanGroupForMove(HostRef container, bool useObjectPoint,
                                bool skipEdited, const ElementSeen& seen) {
  tapRule_ = 1;
  ScanGroup(container, useObjectPoint, skipEdited, seen);
  tapRule_ = 0;
}

void CArrVent::ScanLayer() {
  // What the library changed before the scan is in what it reads.
  ForgetDrawingChanges();
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  ScanGroup(layer, true, true);
  uint32_t state = 0;
  ParamView row;
  ReadLayerAttr(HostLayerNumber(layer), &state, &row);
  // Set after the scan, whose Reset clears both. With another section the registry also depends on
  // other layers, so scannedLayer_ stays zero and Refresh takes the full path.
  if (row.section == 0) {
    scannedLayer_ = layer;
    editedAtScan_ = HostEditedMacro();
  }
}

void CArrVent::Update() {
  NoDatabaseSwitching guard;
  int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  uint32_t state = 0;
  ParamView row;
  ReadLayerAttr(layer, &state, &row);
  if (row.section == 0)
    ScanLayer();
  else
    Rebuild();
}

namespace {

// Whether a macro object is part of the drawing (not a phantom following
// the cursor): the host's frame selection over its extent finds it.  An
// object that draws nothing cannot be told.
enum class Presence { kNo, kYes, kUnknown };

Presence InDrawing(HostRef object) {
  if (!HostObjectExists(object) ||
      HostGetObjParams(object, nullptr, 0, 0) != HOK_MACRO)
    return Presence::kNo;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!HostGetBoundingBox(object, &x0, &y0, &x1, &y1) || !(x0 <= x1) ||
      !(y0 <= y1))
    return Presence::kUnknown;
  // The extent comes on the sheet; the frame is given in the drawing's own
  // coordinates.
  double fx0 = HUGE_VAL, fy0 = HUGE_VAL, fx1 = -HUGE_VAL, fy1 = -HUGE_VAL;
  // All four corners are converted, as a turned view needs them: a 10 by 2 box turned by 45
  // degrees spans x from -1.41 to 7.07, while its corners (0, 0) and (10, 2) alone give 0 to 5.66.
  for (double x : {x0, x1})
    for (double y : {y0, y1}) {
      double cx = x, cy = y;
      if (!HostConvertViewPoint(&cx, &cy)) return Presence::kUnknown;
      fx0 = std::min(fx0, cx);
      fy0 = std::min(fy0, cy);
      fx1 = std::max(fx1, cx);
      fy1 = std::max(fy1, cy);
    }
  HostRef group = HostOpenGroup(1);
  HostCloseGroup();
  HostSelectByFrame(group, 3, fx0 - 1, fy0 - 1, fx1 + 1, fy1 + 1);
  bool found = false;
  HostRef it = HostCreateIterator(HIK_MACROS, group);
  for (HostRef o = it ? HostIteratorNext(it, 'F') : 0; o && !found;
       o = HostIteratorNext(it, 'N'))
    found = o == object;
  if (it) HostDeleteIterator(it);
  HostReleaseGroup(group);
  return found ? Presence::kYes : Presence::kNo;
}

}  // namespace

void CArrVent::DeleteOwnMarks() {
  for (HostRef m : marks_)
    if (HostObjectExists(m)) HostDeleteObject(m);
  marks_.clear();
}

// Falls back to a full read when the layer or the edited macro differs from the last scan, or when
// an object's presence cannot be told. Otherwise provisional ends go first, then each changed
// object is unfiled and, if still there, read and filed again.
void CArrVent::Refresh() {
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  if (!scannedLayer_ || layer != scannedLayer_ ||
      HostEditedMacro() != editedAtScan_) {
    Clear();
    Update();
    return;
  }
  NoDatabaseSwitching guard;
  DeleteOwnMarks();
  DropFiled();
  // Each object changed once, in the order it took its place: an object
  // new to the layer goes after every other.
  std::vector<DrawingChange> changes = DrawingChanges();
  ForgetDrawingChanges();
  std::sort(changes.begin(), changes.end(),
            [](const DrawingChange& a, const DrawingChange& b) {
              return a.order < b.order;
            });
  std::vector<ParamTest> ends;
  for (const DrawingChange& c : changes) {
    auto known = owners_.find(c.object);
    bool wasOwner = known != owners_.end();
    // Copied before UnfileOwner erases the record; filing under the old rank keeps the object's
    // place in the order of Ends().
    uint64_t rank = wasOwner ? known->second.rank : 0;
    UnfileOwner(c.object);
    // An element read before stays in the drawing while it exists.
    Presence here = !HostObjectExists(c.object) ? Presence::kNo
                    : wasOwner                  ? Presence::kYes
                                                : InDrawing(c.object);
    if (here == Presence::kUnknown) {
      Clear();
      Update();
      return;
    }
    if (here == Presence::kNo) continue;
    ends.clear();
    if (!ReadOwner(c.object, true, true, ends)) continue;
    FileOwner(c.object, wasOwner ? rank : nextRank_++,
              GlobalVent->GetElementType(c.object), ends);
  }
  if (deadCount_ * 2 > entries_.size()) Compact();
  // Derived from the counts because a removed element has to be able to clear a flag.
  anyElement_ = elements_ > 0;
  rectDucts_ = rectCount_ > 0;
  roundDucts_ = roundCount_ > 0;
}

// Reads the current layer, then those of the same kind and number whose state is 1. For section 0
// it marks ends of other layers that point to this one and find no partner; for other sections it
// merges the ends of matching layers into the registry.
bool CArrVent::Rebuild() {
  NoDatabaseSwitching guard;
  DeleteEndMarks();
  marks_.clear();
  HostRef currentLayer = HostGetCurrent(HOST_CURRENT_LAYER);
  int current = HostLayerNumber(currentLayer);
  uint32_t state = 0;
  ParamView here;
  ReadLayerAttr(current, &state, &here);
  ScanLayer();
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
        // With here.value 6 and other.value 3, dirCode 1 points toward this layer and -1 away from
        // it. At equal values both count as toward.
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
      // Switched back before drawing, so that the circles land on the current layer and not on the
      // one just scanned.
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
    // A toward end that coincides with an away end, z included, is already continued by another
    // layer and gets no mark.
    for (const auto& p : toward) {
      bool paired = false;
      auto pair = [&](size_t j) { paired = paired || Coincide(p, away[j]); };
      // Coinciding ends are less than 1 apart along each axis.
      if (!awayGrid.Near(p.x, p.y, 1.0, pair))
        for (size_t j = 0; j < away.size() && !paired; ++j) pair(j);
      if (paired) continue;
      for (int style : {p.dirCode == 1 ? 0 : 1, 5}) {
        marks_.push_back(HostDrawPoint(p.x, p.y, style));
        HostHighlight(marks_.back(), 1);
      }
      double halfB = p.B < 0.1 ? p.A / 2 : p.B / 2;
      double px, py;
      for (auto [a, d] :
           {std::pair{p.angle, p.A / 2}, std::pair{p.angle - 180, p.A / 2},
            std::pair{p.angle + 90, halfB}, std::pair{p.angle - 90, halfB}}) {
        HostMovePointPolar(p.x, p.y, a, d, &px, &py);
        marks_.push_back(HostDrawPoint(px, py, 0));
      }
    }
  } else if (!collected.empty()) {
    // The collected ends cancel among themselves first, then against this layer. If two of them
    // and one of this layer share a point, the two vanish and this layer's end stays free; one
    // pass over all three would drop it as well. `keep` is a copy because KeepFreeEnds empties the
    // vector behind Ends().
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

// Takes the point objects of the current layer whether or not marks_ lists them, unlike
// DeleteOwnMarks. They are gathered first so that nothing is deleted while the iterator runs.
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

// Drawn unturned around (x, y), then rotated as one compound. With A = 400, B = 200 and the centre
// at zero, c is 30 and the outline runs (-100, -200), (-70, 170), (100, 200), (-100, 200).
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

// Two arcs share their end points and form a crescent: for D = 100 they run from (0, -50) to (0,
// 50), one through (-30, 0), the other, a half circle, through (-50, 0).
HostRef DrawRoundEndMark(double x, double y, double D, double angle) {
  HostBeginCompound(0);
  HostDrawArc3Points(x, y - D / 2, x - 0.3 * D, y, x, y + D / 2, 1);
  HostDrawArc3Points(x, y - D / 2, x - 0.5 * D, y, x, y + D / 2, 1);
  HostRef mark = HostEndCompound();
  HostRotateObject(mark, x, y, angle);
  return mark;
}

// Drawing: open containers (groups, macros, compounds, contours,
// paragraphs), local frames, primitives, groups, the selection and the
// exchange buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "hostinternal.h"

using namespace host;

namespace {

// Draws objects and keeps them in layers, groups, the selection and an exchange buffer. A
// primitive call fills an Object and hands it to AddDrawnObject, which applies the local frame and
// then consults the stack of open containers: the object becomes a part of the innermost one being
// built, or goes to the current layer and the open groups. Temporary objects stay off the layer
// lists until their group is committed. All of this lives in one shared state, so begin and end
// calls must pair. Searches use a cell index brought up to date from the model's list of redrawn
// objects, so changes of shape or layer must be reported through Redrawn.
struct Container {
  enum Type { Group, Build } type;  // Build: macro/compound/contour
  HostRef ref;
};

// The one drawing state of the process; ResetDrawing brings it back to empty.
struct DrawState {
  // Groups and objects under construction share the stack in the order they were opened, so the
  // last entry decides where new geometry goes.
  std::vector<Container> stack;
  // Each entry already includes the frames around it, so reading the last one is enough and ending
  // a frame is a plain pop.
  std::vector<Affine> frames;  // composed transforms, innermost last
  bool paragraphOpen = false;
  Object paragraph;
  // Exchange buffer: the group given, its objects and a copy of them kept
  // outside every document.
  HostRef bufferDoc = 0;
  std::vector<HostRef> bufferOriginals;
  // The buffer's three lists run in parallel: entry i of the originals, the copies and the sources
  // is about the same object, so they must be filled and cleared together.
  std::vector<HostRef> bufferCopies;
  // Of each copy: the layer it came from and its attributes, so that a
  // paste into another document keeps them.
  struct Source {
    // A layer number and not a reference, because the object may be pasted into a document with
    // other layers; -1 means no layer was found.
    int layer = -1;
    HostLayerRecord rec{};
    std::vector<Attribute> attributes;
  };
  std::vector<Source> bufferSources;
  std::vector<HostRef> selection;
  // Goes up when the selection is changed, so a reader can notice a change by comparing numbers.
  uint64_t selectionVersion = 0;
  // A name may outlast its group, so HostNamedGroup looks the group up again.
  std::map<std::string, HostRef> named;
};

DrawState& S() {
  static DrawState s;
  return s;
}

Affine CurrentFrame() {
  return S().frames.empty() ? Affine() : S().frames.back();
}

Group* FindGroup(HostRef ref) {
  auto& g = TheModel().groups;
  auto it = g.find(ref);
  return it == g.end() ? nullptr : &it->second;
}

// Marks the whole tree, so that an object and its parts agree on being temporary.
void SetTemporary(HostRef ref, bool temporary) {
  Redrawn(ref);
  std::vector<HostRef> tree;
  CollectTree(ref, tree);
  for (HostRef r : tree)
    if (Object* o = FindObject(r)) o->temporary = temporary;
}

// Puts a permanent top-level object into its layer's list.
void AttachToLayer(Object& o) {
  Redrawn(o.ref);
  Layer* l = FindLayer(o.layer);
  if (!l) {
    // When its layer is gone, the object moves to the document's current layer; without one it
    // stays unlisted.
    l = CurrentLayer(FindDocument(o.doc));
    if (!l) return;
    o.layer = l->ref;
  }
  l->objects.push_back(o.ref);  // once: the list keeps no duplicates
}

// Members of a group or the object itself.
std::vector<HostRef> MembersOf(HostRef ref) {
  // Reference 0 stands for the selection. The result is a copy, so callers may change the group or
  // the selection while they walk it.
  if (ref == 0) return S().selection;
  if (Group* g = FindGroup(ref)) return g->members.ToVector();
  if (FindObject(ref)) return {ref};
  return {};
}

// Takes the object out of all groups and the selection; the version moves only when the selection
// really held it.
void DropFromGroups(HostRef ref) {
  for (auto& [r, g] : TheModel().groups) {
    (void)r;
    g.members.Erase(ref);
  }
  auto& sel = S().selection;
  auto at = std::remove(sel.begin(), sel.end(), ref);
  if (at == sel.end()) return;
  sel.erase(at, sel.end());
  ++S().selectionVersion;
}

// Detaches a top-level object from its layer list (it becomes a part).
void DetachFromLayer(HostRef ref) {
  Object* o = FindObject(ref);
  if (!o) return;
  Redrawn(ref);
  // Only the list entry goes; o->layer keeps its value until the caller sets another.
  if (Layer* l = FindLayer(o->layer)) l->objects.Erase(ref);
  ++TheModel().unplaced;
}

void ClearBuffer() {
  auto& s = S();
  // The copies belong to no document, so closing a document does not remove them; they are erased
  // here before their references are forgotten.
  for (HostRef r : s.bufferCopies) EraseObject(r);
  s.bufferCopies.clear();
  s.bufferOriginals.clear();
  s.bufferSources.clear();
  s.bufferDoc = 0;
}

// Layer state words: 0 an ordinary layer, 1 a layer shown beside the
// working one, 3 the working layer (current): shown and editable; 2 hidden
// (another floor).  Only the shown layers give objects to frames and point
// searches.
bool Selectable(const Layer& l) { return l.rec.state != 2; }

// The top-level objects of a view's layers filed by square cells of the
// drawing that their extents cover.  Kept up to date from the objects the
// drawing's changes touched (Model::redrawn): a change costs what it
// touched, not the drawing.
class HitIndex {
 public:
  // Files again what changed since the last call (everything, when the
  // view, its layers or the list of changes are not the ones known).
  void Refresh(const View& v) {
    Model& m = TheModel();
    // An unchanged drawing counter, view and layer list mean the index still holds.
    if (drawn_ == m.drawn && view_ == v.ref && layers_ == v.layers) return;
    if (m.redrawnAll || view_ != v.ref || layers_ != v.layers) {
      Build(v);
    } else {
      // The same object can be reported several times between two searches; sorting and removing
      // repeats files it again once.
      std::vector<HostRef>& touched = m.redrawn;
      std::sort(touched.begin(), touched.end());
      touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
      for (HostRef r : touched) Refile(r);
      // Made since the last look: filed when still top-level objects.
      for (auto it = m.objects.lower_bound(m.redrawnFrom);
           it != m.objects.end(); ++it)
        if (!it->second.parent) Refile(it->first);
    }
    // The list of changes is used up here, so this index has to be its sole reader.
    m.redrawn.clear();
    m.redrawnAll = false;
    // References from this number on are new at the next refresh: with nextRef 120 now, objects
    // 120 and up are then filed without having been reported.
    m.redrawnFrom = m.nextRef;
    drawn_ = m.drawn;
  }
  // Every object whose extent may meet the box, each once, in the view's
  // order (its layers', then each layer's list); false when the box spans
  // more cells than the view has objects (then walking them is cheaper).
  bool Meeting(const View& v, double x0, double y0, double x1, double y1,
               std::vector<HostRef>& out) const {
    // The box is turned into a range of cells: -500 to 1500 on both axes covers cells -1 to 1, so
    // 3 by 3 = 9 are visited. The result holds candidates, and callers still test the real
    // extents.
    int64_t cx0, cx1, cy0, cy1;
    if (!CellOf(x0, cx0) || !CellOf(x1, cx1) || !CellOf(y0, cy0) ||
        !CellOf(y1, cy1) || cx1 < cx0 || cy1 < cy0)
      return false;
    // Multiplied as doubles, since a huge box could overflow the integer product.
    double cells = double(cx1 - cx0 + 1) * double(cy1 - cy0 + 1);
    if (cells > std::max<double>(kMostCells, double(filed_.size())))
      return false;
    std::vector<std::pair<std::pair<size_t, size_t>, HostRef>> found;
    auto take = [&](HostRef r) {
      const Object* o = FindObject(r);
      const Layer* l = o ? FindLayer(o->layer) : nullptr;
      if (!l) return;
      // The layer's place in the view and the object's place in its layer form the sort key, which
      // restores drawing order after the unordered walk over the cells.
      size_t layer = std::find(v.layers.begin(), v.layers.end(), l->ref) -
                     v.layers.begin();
      found.push_back({{layer, l->objects.PlaceOf(r)}, r});
    };
    for (int64_t cx = cx0; cx <= cx1; ++cx)
      for (int64_t cy = cy0; cy <= cy1; ++cy) {
        auto it = cells_.find(Key(cx, cy));
        if (it != cells_.end())
          for (HostRef r : it->second) take(r);
      }
    // Wide objects are in no cell, so they are candidates for every box.
    for (HostRef r : wide_) take(r);
    std::sort(found.begin(), found.end());
    // An object covering several cells was found once per cell with the same key, so its repeats
    // stand together after the sort.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (auto& f : found) out.push_back(f.second);
    return true;
  }

 private:
  // Where an object is filed: the cells of its extent, or among the wide.
  struct Filed {
    // The range used for filing is kept, because by the time the object is taken out its extent
    // may have changed.
    int64_t x0, x1, y0, y1;
    bool wide;
  };
  static constexpr double kCell = 1000.0;
  // Limits both the cells one object is filed in and, for small drawings, the cells one search
  // visits.
  static constexpr int64_t kMostCells = 64;

  void Build(const View& v) {
    cells_.clear();
    wide_.clear();
    filed_.clear();
    view_ = v.ref;
    layers_ = v.layers;
    // Only objects in layer lists are filed; parts are covered by the extent of their top-level
    // object.
    for (HostRef lr : v.layers)
      if (Layer* l = FindLayer(lr))
        for (HostRef r : l->objects) File(r);
  }
  // Takes the object out and files it again when it is still a top-level
  // object listed in a layer of the view.
  void Refile(HostRef r) {
    // Comes first and without conditions, so an object that was erased or became a part also
    // leaves its old cells.
    Unfile(r);
    const Object* o = FindObject(r);
    if (!o || o->parent) return;
    const Layer* l = FindLayer(o->layer);
    // A temporary object has a layer but is not in its list, so it stays out of the index until it
    // is committed.
    if (!l || l->view != view_ || !l->objects.Contains(r)) return;
    File(r);
  }
  void File(HostRef r) {
    Box b = BoundsOf(r);
    // An object without extent is not filed, so a search through the index does not return it.
    if (b.empty) return;
    Filed f{};
    // The CellOf calls fill the range before the product is formed. An extent from 0 to 7999 both
    // ways covers 8 by 8 = 64 cells and is filed; 0 to 8000 covers 81 and goes among the wide. The
    // range of CellOf keeps the product within 64 bits.
    f.wide = !CellOf(b.x0, f.x0) || !CellOf(b.x1, f.x1) ||
             !CellOf(b.y0, f.y0) || !CellOf(b.y1, f.y1) ||
             (f.x1 - f.x0 + 1) * (f.y1 - f.y0 + 1) > kMostCells;
    filed_[r] = f;
    if (f.wide) return wide_.push_back(r);
    for (int64_t cx = f.x0; cx <= f.x1; ++cx)
      for (int64_t cy = f.y0; cy <= f.y1; ++cy)
        cells_[Key(cx, cy)].push_back(r);
  }
  void Unfile(HostRef r) {
    auto at = filed_.find(r);
    if (at == filed_.end()) return;
    Filed f = at->second;
    filed_.erase(at);
    auto drop = [r](std::vector<HostRef>& list) {
      auto it = std::find(list.begin(), list.end(), r);
      if (it != list.end()) list.erase(it);
    };
    if (f.wide) return drop(wide_);
    for (int64_t cx = f.x0; cx <= f.x1; ++cx)
      for (int64_t cy = f.y0; cy <= f.y1; ++cy) {
        // Visits the cells of the remembered range and removes those that become empty, so the
        // table does not grow as objects move.
        auto cell = cells_.find(Key(cx, cy));
        if (cell == cells_.end()) continue;
        drop(cell->second);
        if (cell->second.empty()) cells_.erase(cell);
      }
  }
  static bool CellOf(double v, int64_t& cell) {
    // Written as a negated comparison so that NaN fails too. The limit of 2^30 cells either way
    // keeps indices within the 32 bits that Key gives them.
    if (!(std::fabs(v) < kCell * 1073741824.0)) return false;
    // Rounds down and not toward zero: -1 falls in cell -1, so cell 0 is no wider than the others.
    cell = static_cast<int64_t>(std::floor(v / kCell));
    return true;
  }
  static uint64_t Key(int64_t cx, int64_t cy) {
    // x takes the upper 32 bits and y the lower. The unsigned cast stops a negative y from
    // spreading its sign into the upper half: (1, -1) gives 0x1FFFFFFFF.
    return (static_cast<uint64_t>(cx) << 32) ^
           static_cast<uint32_t>(static_cast<int32_t>(cy));
  }
  std::unordered_map<uint64_t, std::vector<HostRef>> cells_;
  std::vector<HostRef> wide_;
  std::unordered_map<HostRef, Filed> filed_;
  // Starts at the largest value, so the first Refresh does not take the empty index for a current
  // one.
  uint64_t drawn_ = ~uint64_t{0};
  HostRef view_ = 0;
  std::vector<HostRef> layers_;
};

HitIndex& TheHitIndex() {
  static HitIndex index;
  return index;
}

const HitIndex& HitIndexOf(const View& v) {
  HitIndex& index = TheHitIndex();
  // There is one index for one view at a time: searching another view builds it again from the
  // start.
  index.Refresh(v);
  return index;
}

}  // namespace

namespace host {

// The common way into the model for drawn objects. applyFrame is false for objects already in
// drawing coordinates, and a reference already set is kept, which HostEndCompound relies on.
HostRef AddDrawnObject(Object o, bool applyFrame) {
  Model& m = TheModel();
  Document* doc = ActiveDocument();
  if (applyFrame) TransformObject(o, CurrentFrame());
  if (!o.ref) o.ref = m.NewRef();
  o.doc = doc ? doc->ref : 0;
  auto& st = S().stack;
  // Innermost container under construction takes it as a part.
  if (!st.empty() && st.back().type == Container::Build) {
    // A part takes its parent's layer and temporary state. It goes into no layer list and no open
    // group, since it belongs to both through its parent.
    o.parent = st.back().ref;
    Object* parent = FindObject(o.parent);
    o.layer = parent ? parent->layer : 0;
    o.temporary = parent ? parent->temporary : false;
    HostRef ref = o.ref;
    m.objects[ref] = std::move(o);
    if (parent) parent->parts.push_back(ref);
    Redrawn(ref);
    return ref;
  }
  Layer* layer = CurrentLayer(doc);
  o.layer = layer ? layer->ref : 0;
  // The innermost open group decides: inside a temporary group nested in a permanent one, the
  // object is temporary.
  bool temporary = false;
  for (auto it = st.rbegin(); it != st.rend(); ++it) {
    if (it->type != Container::Group) continue;
    if (Group* g = FindGroup(it->ref)) {
      temporary = g->temporary;
      break;
    }
  }
  o.temporary = temporary;
  HostRef ref = o.ref;
  Object& stored = m.objects[ref] = std::move(o);
  Redrawn(ref);
  // Repeats the flag over the whole tree, because a finished compound arrives with parts that were
  // drawn earlier.
  SetTemporary(ref, temporary);
  if (!temporary) AttachToLayer(stored);
  // All open groups take the object, not just the innermost: with B opened inside A, a line joins
  // both.
  for (auto& c : st)
    if (c.type == Container::Group)
      if (Group* g = FindGroup(c.ref)) g->members.push_back(ref);
  return ref;
}

void ResetDrawing() {
  auto& s = S();
  s.stack.clear();
  s.frames.clear();
  s.paragraphOpen = false;
  // The buffer's references are forgotten here without erasing the objects, unlike in ClearBuffer.
  s.bufferCopies.clear();
  s.bufferOriginals.clear();
  s.bufferSources.clear();
  s.bufferDoc = 0;
  s.selection.clear();
  ++s.selectionVersion;
  s.named.clear();
  // A fresh index together with RedrawnAll makes the next search file the whole view again.
  TheHitIndex() = HitIndex();
  RedrawnAll();
}

// Gives the live list: whoever changes it must call SelectionChanged, or readers of the version
// miss the change.
std::vector<HostRef>& Selection() { return S().selection; }
void SelectionChanged() { ++S().selectionVersion; }
uint64_t SelectionVersion() { return S().selectionVersion; }
void ResetBuffer() { ClearBuffer(); }

}  // namespace host

// ---------------------------------------------------------------------------
// Primitives
// ---------------------------------------------------------------------------
namespace {
// Makes an object from its kind and a flat list of numbers. The order of the numbers depends on
// the kind and is read back by position, for example g[0] to g[3] of a line in HostPointInContour.
// Without an active document nothing is drawn.
HostRef Prim(int kind, std::vector<double> g, int style,
             const char* text = nullptr) {
  if (!ActiveDocument()) return 0;
  Object o;
  o.kind = kind;
  o.g = std::move(g);
  o.style = style;
  if (text) o.text = text;
  return AddDrawnObject(std::move(o));
}

// Brings degrees into one turn from 0. fmod keeps the sign, hence the added turn: -90 gives 270,
// 450 gives 90 and 360 gives 0.
double Norm(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

// Records are packed, with doubles at offsets such as 33, so values are copied out bytewise and
// not read through a misaligned pointer.
void ReadAt(const void* rec, size_t off, void* out, size_t n) {
  std::memcpy(out, static_cast<const uint8_t*>(rec) + off, n);
}
template <class T>
T Get(const void* rec, size_t off) {
  T v;
  ReadAt(rec, off, &v, sizeof v);
  return v;
}

// Reads up to the first zero or n bytes, so a field that fills its whole width needs no
// terminator.
std::string CText(const uint8_t* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len]) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

// Text lines of a kind-3 line array: each line holds a kind-4 item array.
void ReadTextLines(HostRef lines, std::vector<TextItem>& out) {
  for (auto& line : ArrayItems(lines)) {
    // The item array's reference takes 4 bytes at offset 2, so a shorter line cannot hold it and
    // is skipped.
    if (line.size() < 6) continue;
    int32_t items;
    std::memcpy(&items, line.data() + 2, 4);
    for (auto& it : ArrayItems(items)) {
      // The last byte read below lies before 283 + 128 = 411, so this check covers all the copies.
      if (it.size() < 415) continue;
      TextItem t;
      std::memcpy(&t.sign, it.data(), 4);
      t.font = CText(it.data() + 4, 255);
      std::memcpy(&t.height, it.data() + 4 + 255, 8);
      t.text = CText(it.data() + 283, 128);
      out.push_back(t);
    }
  }
}
}  // namespace

extern "C" {

HostRef HostDrawLine(double x1, double y1, double x2, double y2, int style) {
  return Prim(HOK_LINE, {x1, y1, x2, y2}, style);
}

// A negative direction means clockwise: from 90 to 0 clockwise is the same curve as from 0 to 90
// counter-clockwise, so the angles change places.
HostRef HostDrawArc(double xc, double yc, double r, double a1, double a2,
                    int direction, int style) {
  // Stored counter-clockwise from the first to the second angle.
  if (direction < 0) std::swap(a1, a2);
  return Prim(HOK_ARC, {xc, yc, r, Norm(a1), Norm(a2)}, style);
}

HostRef HostDrawArc3Points(double x1, double y1, double x2, double y2,
                           double x3, double y3, int style) {
  // Proportional to the area of the triangle of the three points, so it vanishes when they lie on
  // one line; then a segment from the first to the last is drawn.
  double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  if (std::fabs(d) < 1e-12) return HostDrawLine(x1, y1, x3, y3, style);
  double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  // The centre is equally far from all three points. For (1,0), (0,1), (-1,0) d is 4, both sums
  // are 0, and the centre is (0,0) with radius 1.
  double xc = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
  double yc = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
  double r = std::hypot(x1 - xc, y1 - yc);
  auto ang = [&](double x, double y) {
    return Norm(std::atan2(y - yc, x - xc) * 180.0 / M_PI);
  };
  double a1 = ang(x1, y1), a2 = ang(x2, y2), a3 = ang(x3, y3);
  // Counter-clockwise from 1 to 3 passes through 2?
  bool ccw = Norm(a2 - a1) <= Norm(a3 - a1);
  // With points at 0, 90 and 180 degrees, 90 <= 180 keeps 0 to 180. With the second at 270 the
  // ends are swapped, and 180 to 0 passes through 270.
  return ccw ? Prim(HOK_ARC, {xc, yc, r, a1, a3}, style)
             : Prim(HOK_ARC, {xc, yc, r, a3, a1}, style);
}

HostRef HostDrawAuxLine(double x, double y, double angle) {
  return Prim(HOK_AUX_LINE, {x, y, Norm(angle)}, HOST_STYLE_THIN);
}

HostRef HostDrawCircle(double xc, double yc, double r, int style) {
  return Prim(HOK_CIRCLE, {xc, yc, r}, style);
}

HostRef HostDrawEllipse(const HostEllipse* e) {
  if (!e) return 0;
  return Prim(HOK_ELLIPSE, {e->xc, e->yc, e->a, e->b, e->angle}, e->style);
}

HostRef HostDrawEllipseArc(const HostEllipseArc* e) {
  if (!e) return 0;
  double t1 = e->start, t2 = e->end;
  // The same rule as for circular arcs: a clockwise arc is stored with its ends exchanged.
  if (e->direction < 0) std::swap(t1, t2);
  return Prim(HOK_ELLIPSE_ARC,
              {e->xc, e->yc, e->a, e->b, e->angle, Norm(t1), Norm(t2)},
              e->style);
}

HostRef HostDrawPoint(double x, double y, int style) {
  return Prim(HOK_POINT, {x, y}, style);
}

HostRef HostDrawText(double x, double y, const char* text, double height,
                     double angle, double widthFactor) {
  return Prim(HOK_TEXT, {x, y, height, Norm(angle), widthFactor},
              HOST_STYLE_MAIN, text ? text : "");
}

HostRef HostRadialDimension(const void* record) {
  if (!record || !ActiveDocument()) return 0;
  Object o;
  o.kind = HOK_RADIAL_DIM;
  o.style = HOST_STYLE_THIN;
  // Takes 57 bytes, up to the end of the last double at 49, so the caller's record must be at
  // least that long. HostGetObjParams gives these bytes back.
  o.record.assign(static_cast<const uint8_t*>(record),
                  static_cast<const uint8_t*>(record) + 57);
  o.g = {Get<double>(record, 33), Get<double>(record, 41),
         Get<double>(record, 49), Get<double>(record, 25)};
  // The text is read out of the arrays now, so the object does not depend on them later.
  ReadTextLines(Get<int32_t>(record, 10), o.items);
  return AddDrawnObject(std::move(o));
}

HostRef HostCreateLeader(const void* record) {
  if (!record || !ActiveDocument()) return 0;
  Object o;
  o.kind = HOK_LEADER;
  o.style = HOST_STYLE_THIN;
  // Takes 35 bytes, which ends with the 4-byte branch array reference at offset 31.
  o.record.assign(static_cast<const uint8_t*>(record),
                  static_cast<const uint8_t*>(record) + 35);
  o.g = {Get<double>(record, 0), Get<double>(record, 8)};
  // The lines and branches are copied now: the caller frees its arrays.
  ReadTextLines(Get<int32_t>(record, 27), o.items);
  // Arrays in two levels: each branch entry holds the reference of a point array, and each point
  // is two doubles. Entries too short for that are skipped.
  for (auto& branch : ArrayItems(Get<int32_t>(record, 31))) {
    if (branch.size() < 4) continue;
    int32_t pts;
    std::memcpy(&pts, branch.data(), 4);
    std::vector<double> b;
    for (auto& p : ArrayItems(pts)) {
      if (p.size() < 16) continue;
      double xy[2];
      std::memcpy(xy, p.data(), 16);
      // A branch becomes a flat list x, y, x, y, so its length is twice its number of points.
      b.push_back(xy[0]);
      b.push_back(xy[1]);
    }
    o.branches.push_back(b);
  }
  return AddDrawnObject(std::move(o));
}

HostRef HostCreateLevelMark(const void* record) {
  if (!record || !ActiveDocument()) return 0;
  Object o;
  o.kind = HOK_LEVEL_MARK;
  o.style = HOST_STYLE_THIN;
  // Takes 64 bytes, up to the end of the last of the four doubles that start at offset 32.
  o.record.assign(static_cast<const uint8_t*>(record),
                  static_cast<const uint8_t*>(record) + 64);
  o.g = {Get<double>(record, 32), Get<double>(record, 40),
         Get<double>(record, 48), Get<double>(record, 56)};
  // The pieces of text are joined in array order with nothing between them.
  for (auto& t : ArrayItems(Get<int32_t>(record, 10)))
    o.text += CText(t.data(), t.size());
  return AddDrawnObject(std::move(o));
}

int HostBeginParagraph(double x, double y, double angle, double height) {
  auto& s = S();
  // Starting again drops a paragraph that was begun but not ended.
  s.paragraph = Object();
  s.paragraph.kind = HOK_PARAGRAPH;
  s.paragraph.g = {x, y, Norm(angle), height};
  s.paragraphOpen = true;
  return 1;
}

int HostAddParagraphItem(int kind, const char* font, double height,
                         const char* text) {
  auto& s = S();
  // Items are accepted only between HostBeginParagraph and HostEndParagraph.
  if (!s.paragraphOpen) return 0;
  TextItem t;
  t.kind = kind;
  t.font = font ? font : "";
  t.height = height;
  t.text = text ? text : "";
  s.paragraph.items.push_back(t);
  return 1;
}

HostRef HostEndParagraph() {
  auto& s = S();
  // Without an active document the call fails before the flag is cleared, so the paragraph stays
  // open with its items.
  if (!s.paragraphOpen || !ActiveDocument()) return 0;
  s.paragraphOpen = false;
  // The local frame is applied here, so the frame open at the end places the paragraph, not the
  // one open at its beginning.
  return AddDrawnObject(std::move(s.paragraph));
}

// ---------------------------------------------------------------------------
// Local frames
// ---------------------------------------------------------------------------
int HostBeginLocalFrame(double x, double y, double angle, double scale) {
  auto& f = S().frames;
  // Composed with the frame around it: with origins (100,0) and, inside it, (10,0), no rotation
  // and scale 1, the local point (1,0) lands at (111,0).
  f.push_back(CurrentFrame() * Affine::Frame(x, y, angle, scale));
  return 1;
}

int HostEndLocalFrame() {
  auto& f = S().frames;
  if (f.empty()) return 0;
  f.pop_back();
  return 1;
}

// Goes from the innermost local frame to drawing coordinates; HostPointToLocal is the reverse.
// Neither changes the frames.
int HostPointFromLocal(double* x, double* y) {
  if (!x || !y) return 0;
  CurrentFrame().Apply(*x, *y);
  return 1;
}

int HostPointToLocal(double* x, double* y) {
  if (!x || !y) return 0;
  CurrentFrame().Inverse().Apply(*x, *y);
  return 1;
}

// ---------------------------------------------------------------------------
// Macros, compounds, contours
// ---------------------------------------------------------------------------
static int BeginBuild(int kind, int flags) {
  Document* doc = ActiveDocument();
  if (!doc) return 0;
  Model& m = TheModel();
  Object o;
  o.ref = m.NewRef();
  o.kind = kind;
  o.doc = doc->ref;
  o.dataFlags = flags;
  Layer* l = CurrentLayer(doc);
  o.layer = l ? l->ref : 0;
  // Parts drawn before the object is finished are kept under it.
  auto& st = S().stack;
  if (!st.empty() && st.back().type == Container::Build) {
    Object* parent = FindObject(st.back().ref);
    // An object built inside another takes its temporary state from that parent; otherwise the
    // innermost open group decides.
    o.temporary = parent ? parent->temporary : false;
  } else {
    for (auto it = st.rbegin(); it != st.rend(); ++it)
      if (it->type == Container::Group)
        if (Group* g = FindGroup(it->ref)) {
          o.temporary = g->temporary;
          break;
        }
  }
  HostRef ref = o.ref;
  // Stored before it is finished, so that AddDrawnObject can find it as the parent of the parts
  // drawn meanwhile. It is in no layer list or group yet.
  m.objects[ref] = o;
  // Not yet anywhere: it is placed by HostEndCompound.
  m.objects[ref].doc = doc->ref;
  st.push_back({Container::Build, ref});
  return 1;
}

int HostBeginMacro(int flags) { return BeginBuild(HOK_MACRO, flags); }
int HostBeginCompound(int flags) { return BeginBuild(HOK_COMPOUND, flags); }
int HostBeginContour(int flags) { return BeginBuild(HOK_CONTOUR, flags); }

HostRef HostEndCompound() {
  auto& st = S().stack;
  // The last opened container must be an object under construction: a group opened inside it has
  // to be closed first.
  if (st.empty() || st.back().type != Container::Build) return 0;
  HostRef ref = st.back().ref;
  // Popped before the object is added again; otherwise AddDrawnObject would make it a part of
  // itself. When an outer object is still open, this one becomes its part.
  st.pop_back();
  Model& m = TheModel();
  auto it = m.objects.find(ref);
  if (it == m.objects.end()) return 0;
  Object o = std::move(it->second);
  // Taken out and put back through AddDrawnObject, which then gives it a layer, a parent or groups
  // as for any other object.
  m.objects.erase(it);
  // Placed under the same reference: its parts already carry it as their
  // parent and are already in drawing coordinates.
  HostRef added = AddDrawnObject(std::move(o), false);
  return added;
}

int HostFillMacroFromGroup(HostRef macro, HostRef group) {
  Object* mo = FindObject(macro);
  if (!mo || mo->kind != HOK_MACRO) return 0;
  Redrawn(macro);
  // The group's objects move into the macro (they become its parts, in the
  // macro's own coordinates).
  Affine toLocal = PlacementOf(*mo).Inverse();
  for (HostRef r : MembersOf(group)) {
    // The macro may be a member of the group it is filled from; it must not become its own part.
    // Parts of other objects are passed over too.
    if (r == macro) continue;
    Object* o = FindObject(r);
    if (!o || o->parent) continue;
    // Done while o->layer still names the old layer, since that is where the list entry is looked
    // for.
    DetachFromLayer(r);
    DropFromGroups(r);
    o = FindObject(r);
    // The parts are kept relative to the macro's placement, so the inverse placement leaves them
    // looking as they did.
    TransformObject(*o, toLocal);
    o->parent = macro;
    o->layer = FindObject(macro)->layer;
    mo = FindObject(macro);
    mo->parts.push_back(r);
    // The moved object takes over the macro's temporary state, together with its own parts.
    SetTemporary(r, mo->temporary);
  }
  return 1;
}

int HostPlaceMacro(HostRef macro, double x, double y, double angle, int mode) {
  (void)mode;
  Object* o = FindObject(macro);
  if (!o || o->kind != HOK_MACRO) return 0;
  Redrawn(macro);
  // Only the placement changes; the parts keep their local coordinates and follow it. The values
  // replace the old placement and are not added to it.
  o->px = x;
  o->py = y;
  o->pangle = Norm(angle);
  return 1;
}

int HostGetMacroPlacement(HostRef macro, double* x, double* y, double* angle) {
  Object* o = FindObject(macro);
  if (!o || o->kind != HOK_MACRO) return 0;
  if (x) *x = o->px;
  if (y) *y = o->py;
  if (angle) *angle = o->pangle;
  return 1;
}

static int WriteBlock(HostRef macro, const void* block, int size,
                      const char* path, const char* title, int number,
                      int flags) {
  Object* o = FindObject(macro);
  // A size of 0 with a null block is accepted and empties the data; a positive size needs a block.
  if (!o || o->kind != HOK_MACRO || size < 0 || (size > 0 && !block)) return 0;
  // Counts as an edit and not as a redraw, because the macro looks the same afterwards.
  ++TheModel().edited;
  const uint8_t* b = static_cast<const uint8_t*>(block);
  o->data.assign(b, b + size);
  o->hasOwner = true;
  o->ownerPath = path ? path : "";
  o->ownerTitle = title ? title : "";
  o->ownerNumber = number;
  o->dataFlags = flags;
  return 1;
}

int HostWriteMacroData(HostRef macro, const void* block, int size,
                       const char* path, const char* title, int number) {
  // Passes flags 0, which replaces the flags the macro was begun with.
  return WriteBlock(macro, block, size, path, title, number, 0);
}

int HostWriteMacroDataEx(HostRef macro, const void* block, int size,
                         const char* path, const char* title, int number,
                         int flags) {
  return WriteBlock(macro, block, size, path, title, number, flags);
}

int HostReadMacroData(HostRef macro, void* buffer, int size) {
  // Reference 0 means the macro being edited, here and in the size and owner calls.
  if (macro == 0) macro = TheModel().editedMacro;
  Object* o = FindObject(macro);
  if (!o || o->kind != HOK_MACRO || !buffer || size <= 0) return 0;
  // Copies what fits and returns that count: a buffer of 100 bytes and 40 bytes of data give 40.
  int n = std::min<int>(size, static_cast<int>(o->data.size()));
  if (n > 0) std::memcpy(buffer, o->data.data(), n);
  return n;
}

int HostMacroDataSize(HostRef macro) {
  if (macro == 0) macro = TheModel().editedMacro;
  Object* o = FindObject(macro);
  return (o && o->kind == HOK_MACRO) ? static_cast<int>(o->data.size()) : 0;
}

int HostGetMacroOwner(HostRef macro, char* path, int pathSize, char* name,
                      int nameSize, int* number) {
  if (macro == 0) macro = TheModel().editedMacro;
  Object* o = FindObject(macro);
  if (!o || o->kind != HOK_MACRO || !o->hasOwner) return 0;
  // Copies as much as fits and ends it with zero: "abcdef" into 4 bytes gives "abc". A null or
  // zero-sized buffer is passed over, so a caller can ask for just some of the values.
  auto put = [](char* out, int n, const std::string& s) {
    if (!out || n <= 0) return;
    size_t len = std::min<size_t>(s.size(), n - 1);
    std::memcpy(out, s.data(), len);
    out[len] = 0;
  };
  put(path, pathSize, o->ownerPath);
  put(name, nameSize, o->ownerTitle);
  if (number) *number = o->ownerNumber;
  return 1;
}

// ---------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------
HostRef HostOpenGroup(int temporary) {
  Document* doc = ActiveDocument();
  if (!doc) return 0;
  Model& m = TheModel();
  Group g;
  g.ref = m.NewRef();
  g.doc = doc->ref;
  g.temporary = temporary != 0;
  g.open = true;
  m.groups[g.ref] = g;
  // From here until HostCloseGroup, new top-level objects join the group through the stack.
  S().stack.push_back({Container::Group, g.ref});
  return g.ref;
}

HostRef HostCloseGroup() {
  auto& st = S().stack;
  for (auto it = st.rbegin(); it != st.rend(); ++it) {
    if (it->type != Container::Group) continue;
    HostRef ref = it->ref;
    // Takes out the innermost group even when an object under construction lies above it. base()
    // of a reverse position is one past its element, hence next(it).
    st.erase(std::next(it).base());
    // Closing only stops the collecting: the group and its members stay until it is released.
    if (Group* g = FindGroup(ref)) g->open = false;
    return ref;
  }
  return 0;
}

int HostCommitGroup(HostRef group) {
  Group* g = FindGroup(group);
  if (!g) return 0;
  for (HostRef r : g->members) {
    Object* o = FindObject(r);
    // Permanent members are already placed, so a second commit changes nothing for them.
    if (!o || !o->temporary) continue;
    // The flag is cleared over the whole tree, but only the member itself enters the layer's list;
    // its parts stay under it.
    SetTemporary(r, false);
    AttachToLayer(*o);
  }
  g->temporary = false;
  return 1;
}

int HostReleaseGroup(HostRef group) {
  if (group == 0) {  // the selection: emptied
    S().selection.clear();
    ++S().selectionVersion;
    return 1;
  }
  Group* g = FindGroup(group);
  if (!g) return 0;
  // Copied before the group is erased, since g points into the erased entry.
  std::vector<HostRef> members = g->members.ToVector();
  auto& st = S().stack;
  // A group released while still open also leaves the stack, so later drawing no longer looks for
  // it.
  st.erase(std::remove_if(st.begin(), st.end(),
                          [&](const Container& c) {
                            return c.type == Container::Group && c.ref == group;
                          }),
           st.end());
  TheModel().groups.erase(group);
  for (auto it = S().named.begin(); it != S().named.end();)
    it = it->second == group ? S().named.erase(it) : std::next(it);
  // Uncommitted objects vanish with their group.
  for (HostRef r : members)
    if (Object* o = FindObject(r); o && o->temporary) EraseObject(r);
  return 1;
}

int HostAddToGroup(HostRef group, HostRef obj) {
  Group* g = FindGroup(group);
  if (!g) return 0;
  // When obj is itself a group, its members are added one by one; groups are not nested.
  std::vector<HostRef> add = FindGroup(obj) ? FindGroup(obj)->members.ToVector()
                                            : std::vector<HostRef>{obj};
  g = FindGroup(group);
  for (HostRef r : add) {
    Object* o = FindObject(r);
    // Parts are refused, because they follow their top-level object.
    if (!o || o->parent) continue;
    g->members.push_back(r);  // once
  }
  return 1;
}

int HostRemoveFromGroup(HostRef group, HostRef obj) {
  Group* g = FindGroup(group);
  if (!g) return 0;
  g->members.Erase(obj);
  return 1;
}

int HostGroupCount(HostRef group) {
  if (group == 0) return static_cast<int>(S().selection.size());
  Group* g = FindGroup(group);
  return g ? static_cast<int>(g->members.size()) : 0;
}

int HostNameGroup(HostRef group, const char* name) {
  if (!name) return 0;
  // The named group is a new one holding the members of this moment, so later changes to the
  // source do not reach it. A name used again points to the newer group.
  std::vector<HostRef> members = MembersOf(group);
  Model& m = TheModel();
  Group g;
  g.ref = m.NewRef();
  Document* doc = ActiveDocument();
  g.doc = doc ? doc->ref : 0;
  for (HostRef r : members) g.members.push_back(r);
  m.groups[g.ref] = g;
  S().named[name] = g.ref;
  return 1;
}

HostRef HostNamedGroup(const char* name) {
  if (!name) return 0;
  auto it = S().named.find(name);
  if (it == S().named.end() || !FindGroup(it->second)) return 0;
  return it->second;
}

int HostGroupToBuffer(HostRef group, int mode) {
  (void)mode;
  // Read before ClearBuffer, so the member list is complete before any old buffer content is
  // erased.
  std::vector<HostRef> members = MembersOf(group);
  ClearBuffer();
  auto& s = S();
  Document* doc = ActiveDocument();
  s.bufferDoc = doc ? doc->ref : 0;
  for (HostRef r : members) {
    if (!FindObject(r)) continue;
    DrawState::Source from;
    const Object* o = FindObject(r);
    // Layer and attributes are noted from the original, because the copy is made without document
    // or layer.
    if (const Layer* l = FindLayer(o->layer)) {
      from.layer = l->number;
      from.rec = l->rec;
    }
    for (HostRef a : AttributesOf(r))
      if (const Attribute* at = FindAttribute(a))
        from.attributes.push_back(*at);
    s.bufferOriginals.push_back(r);
    // Document 0 keeps the copy apart from all drawings, so it outlasts the deletion of its
    // original and the closing of the document.
    s.bufferCopies.push_back(CopyObjectTree(r, 0, 0, true));
    s.bufferSources.push_back(std::move(from));
  }
  return 1;
}

namespace {

// The layer of the pasted document that takes an object of layer `from`:
// the layer of that number, made with the name and colour of the source
// when the document lacks it.
HostRef PasteLayer(Document& doc, const DrawState::Source& from) {
  View* v = CurrentView(&doc);
  if (!v || from.layer < 0) {
    Layer* l = CurrentLayer(&doc);
    return l ? l->ref : 0;
  }
  // Must be found out before EnsureLayer, which makes the layer. A layer that was already there
  // keeps its own name and colour.
  bool known = false;
  for (HostRef r : v->layers)
    if (Layer* l = FindLayer(r); l && l->number == from.layer) known = true;
  Layer& l = EnsureLayer(*v, from.layer);
  if (!known) {
    std::memcpy(l.rec.name, from.rec.name, sizeof l.rec.name);
    l.rec.colour = from.rec.colour;
  }
  return l.ref;
}

}  // namespace

HostRef HostGroupFromBuffer() {
  auto& s = S();
  Document* doc = ActiveDocument();
  if (!doc || s.bufferCopies.empty()) return 0;
  Model& m = TheModel();
  Group g;
  g.ref = m.NewRef();
  g.doc = doc->ref;
  // In the document of the copying, and with all originals still present, the group gets the
  // originals themselves and nothing is duplicated. If even one is gone, all come from the copies.
  bool alive = s.bufferDoc == doc->ref;
  for (HostRef r : s.bufferOriginals) alive = alive && FindObject(r);
  if (alive) {
    for (HostRef r : s.bufferOriginals) g.members.push_back(r);
    g.temporary = false;
  } else {
    // Pasted copies stay temporary until HostCommitGroup; releasing the group instead removes
    // them.
    g.temporary = true;
    for (size_t i = 0; i < s.bufferCopies.size(); ++i) {
      const DrawState::Source& from = s.bufferSources[i];
      // Copies the buffer's copy, so the buffer can be pasted again.
      HostRef c = CopyObjectTree(s.bufferCopies[i], doc->ref,
                                 PasteLayer(*doc, from), true);
      for (Attribute a : from.attributes) {
        // Each attribute gets a reference of its own and points to the new object, so several
        // pastes do not share attributes.
        a.ref = m.NewRef();
        a.target = c;
        AddAttribute(std::move(a));
      }
      g.members.push_back(c);
    }
  }
  HostRef ref = g.ref;
  m.groups[ref] = std::move(g);
  return ref;
}

int HostCopyGroupInto(HostRef target, HostRef source, int mode) {
  (void)mode;
  // Target 0 means the objects last given to the buffer, not the selection.
  std::vector<HostRef> into =
      target == 0 ? S().bufferOriginals : MembersOf(target);
  std::vector<HostRef> from = MembersOf(source);
  Document* doc = ActiveDocument();
  if (!doc) return 0;
  // A single macro object: its drawing is replaced in place.
  if (into.size() == 1 && FindObject(into[0]) &&
      FindObject(into[0])->kind == HOK_MACRO &&
      (target == 0 || FindObject(target))) {
    HostRef macro = into[0];
    Redrawn(macro);
    Object* mo = FindObject(macro);
    // Walks a copy of the part list while the old drawing is erased, then the list is emptied
    // before the new parts come in.
    for (HostRef p : std::vector<HostRef>(mo->parts)) EraseObject(p);
    mo = FindObject(macro);
    mo->parts.clear();
    Affine toLocal = PlacementOf(*mo).Inverse();
    for (HostRef r : from) {
      HostRef c = CopyObjectTree(r, mo->doc, mo->layer, mo->temporary);
      Object* co = FindObject(c);
      // The sources are in drawing coordinates and parts are kept in the macro's own, so each copy
      // goes through the inverse placement.
      TransformObject(*co, toLocal);
      co->parent = macro;
      FindObject(macro)->parts.push_back(c);
      mo = FindObject(macro);
    }
    return 1;
  }
  Group* g = FindGroup(target);
  if (!g) return 0;
  bool temporary = g->temporary;
  Layer* l = CurrentLayer(doc);
  for (HostRef r : from) {
    HostRef c = CopyObjectTree(r, doc->ref, l ? l->ref : 0, temporary);
    // In a permanent group the copies enter the layer now; in a temporary one they wait for the
    // commit.
    if (!temporary) AttachToLayer(*FindObject(c));
    FindGroup(target)->members.push_back(c);
  }
  return 1;
}

int HostSelectByFrame(HostRef group, int mode, double x1, double y1, double x2,
                      double y2) {
  Document* doc = ActiveDocument();
  if (!doc) return 0;
  // The corners may be given in any order.
  double fx0 = std::min(x1, x2), fx1 = std::max(x1, x2);
  double fy0 = std::min(y1, y2), fy1 = std::max(y1, y2);
  Box frame;
  frame.Add(fx0, fy0);
  frame.Add(fx1, fy1);
  std::vector<HostRef> found;
  View* v = CurrentView(doc);
  if (!v) return 0;
  auto look = [&](HostRef r) {
    bool take = false;
    if (mode == 1 || mode == 2) {
      // Inside, or outside: every object not wholly inside the frame.
      FrameFit fit = FitInFrame(r, frame);
      if (fit == FrameFit::kEmpty) return;
      // One comparison for both modes: mode 1 takes what is inside, mode 2 what is not, including
      // objects crossing the frame.
      take = (fit == FrameFit::kInside) == (mode == 1);
    } else {
      Box b = BoundsOf(r);
      if (b.empty) return;
      // Other modes take anything whose extent meets the frame; touching its edge counts.
      take = !(b.x1 < fx0 || b.x0 > fx1 || b.y1 < fy0 || b.y0 > fy1);
    }
    if (take) found.push_back(r);
  };
  // What lies inside or crosses the frame is filed in the cells it
  // covers; what lies outside it is most of the drawing.
  std::vector<HostRef> near;
  // Mode 2 needs the far objects too, so it walks the layers, as does a frame covering too many
  // cells.
  if (mode != 2 && HitIndexOf(*v).Meeting(*v, fx0, fy0, fx1, fy1, near)) {
    for (HostRef r : near) {
      const Object* o = FindObject(r);
      const Layer* l = o ? FindLayer(o->layer) : nullptr;
      if (l && Selectable(*l)) look(r);
    }
  } else {
    for (HostRef lr : v->layers) {
      Layer* l = FindLayer(lr);
      if (!l || !Selectable(*l)) continue;
      for (HostRef r : l->objects) look(r);
    }
  }
  if (group == 0) {
    auto& into = S().selection;
    ++S().selectionVersion;
    // The set keeps objects already selected from being added twice, without searching the list
    // for each one found.
    std::unordered_set<HostRef> held(into.begin(), into.end());
    for (HostRef r : found)
      if (held.insert(r).second) into.push_back(r);
  } else if (Group* g = FindGroup(group)) {
    for (HostRef r : found) g->members.push_back(r);  // each once
  } else {
    return 0;
  }
  // Counts what the search found, including objects the group or selection already held.
  return static_cast<int>(found.size());
}

// ---------------------------------------------------------------------------
// Generic object operations
// ---------------------------------------------------------------------------
static int TransformMembers(HostRef ref, const Affine& t) {
  std::vector<HostRef> members = MembersOf(ref);
  // An empty group, an empty selection and an unknown reference all give 0.
  if (members.empty()) return 0;
  for (HostRef r : members)
    if (Object* o = FindObject(r)) TransformObject(*o, t);
  return 1;
}

int HostMoveObject(HostRef obj, double dx, double dy) {
  return TransformMembers(obj, Affine::Translate(dx, dy));
}

int HostRotateObject(HostRef obj, double x, double y, double angle) {
  return TransformMembers(obj, Affine::Rotate(x, y, angle));
}

int HostMirrorObject(HostRef obj, double x1, double y1, double x2, double y2) {
  return TransformMembers(obj, Affine::Mirror(x1, y1, x2, y2));
}

int HostHighlight(HostRef obj, int on) {
  Object* o = FindObject(obj);
  if (!o) return 0;
  // Highlighting counts as an edit and leaves the drawing counter alone, so the search index need
  // not be refreshed.
  ++TheModel().edited;
  o->highlighted = on != 0;
  return 1;
}

int HostSetObjectNumber(HostRef obj, int number) {
  Object* o = FindObject(obj);
  if (!o) return 0;
  o->number = number;
  return 1;
}

int HostGetBoundingBox(HostRef obj, double* xmin, double* ymin, double* xmax,
                       double* ymax) {
  // In sheet millimetres: each object's extent goes through the placement
  // of the view that shows it.
  Box b;
  for (HostRef r : MembersOf(obj)) {
    const Object* o = FindObject(r);
    const Box own = BoundsOf(r);
    const View* v = o ? ViewOf(*o) : nullptr;
    // Without a view there is no sheet placement, so the extent is added as it is.
    if (own.empty || !v) {
      b.Add(own);
      continue;
    }
    const Affine t = SheetPlacement(*v);
    // All four corners are transformed, since a turned view can make any of them the outermost.
    for (double x : {own.x0, own.x1})
      for (double y : {own.y0, own.y1}) {
        double sx = x, sy = y;
        t.Apply(sx, sy);
        b.Add(sx, sy);
      }
  }
  if (b.empty) return 0;
  if (xmin) *xmin = b.x0;
  if (ymin) *ymin = b.y0;
  if (xmax) *xmax = b.x1;
  if (ymax) *ymax = b.y1;
  return 1;
}

HostRef HostFindObjectAt(double x, double y, double radius) {
  Document* doc = ActiveDocument();
  View* v = CurrentView(doc);
  if (!v) return 0;
  // The objects whose extent comes within the radius, in the order of the
  // view's layers and their lists: the last of the nearest is taken.
  std::vector<HostRef> near;
  // A negative or NaN radius, like a box of too many cells, takes the walk over all layers
  // instead.
  if (!(radius >= 0) || !HitIndexOf(*v).Meeting(*v, x - radius, y - radius,
                                                x + radius, y + radius, near)) {
    near.clear();
    for (HostRef lr : v->layers)
      if (Layer* l = FindLayer(lr))
        for (HostRef r : l->objects) near.push_back(r);
  }
  // A block (a duct, a fitting) is found by a pick anywhere inside its
  // outline, as a click on its body finds it: it counts as at distance 0,
  // and among such the one whose lines come nearest wins.
  HostRef best = 0;
  // Starting from the radius rules out anything farther; an object exactly at the radius can still
  // be taken.
  double bestD = radius, bestLines = 0;
  for (HostRef r : near) {
    Object* o = FindObject(r);
    // Auxiliary lines are not found by a pick.
    if (!o || o->kind == HOK_AUX_LINE) continue;
    Layer* l = FindLayer(o->layer);
    if (!l || !Selectable(*l)) continue;
    double lines = DistanceTo(r, x, y);
    bool block = o->kind == HOK_MACRO || o->kind == HOK_COMPOUND ||
                 o->kind == HOK_CONTOUR;
    // (Once a nearer block holds the point, no further one can win.)
    bool inside = lines > 0 && block && (bestD > 0 || lines <= bestLines) &&
                  Encloses(r, x, y);
    double d = inside ? 0 : lines;
    // At equal distance the nearer lines win, and on a full tie the later object, which comes
    // later in the view's order.
    if (d < bestD || (d == bestD && (!best || lines <= bestLines))) {
      bestD = d;
      bestLines = lines;
      best = r;
    }
  }
  return best;
}

// Gives 1 when the point is within tol of the outline, 2 when it is inside and 0 when it is
// outside or the contour is unknown.
double HostPointInContour(HostRef contour, double x, double y, double tol) {
  Object* c = FindObject(contour);
  if (!c) return 0.0;
  if (DistanceTo(contour, x, y) <= tol) return 1.0;
  // Crossing number over the contour's outline segments.
  std::vector<std::array<double, 4>> segs;
  {
    // Sample the outline through the extent helpers: build segments from
    // the parts' drawn geometry.
    Affine t = PlacementOf(*c);
    for (HostRef p : c->parts) {
      Object* o = FindObject(p);
      if (!o) continue;
      if (o->kind == HOK_LINE && o->g.size() >= 4) {
        double ax = o->g[0], ay = o->g[1], bx = o->g[2], by = o->g[3];
        t.Apply(ax, ay);
        t.Apply(bx, by);
        segs.push_back({ax, ay, bx, by});
      } else if ((o->kind == HOK_ARC || o->kind == HOK_CIRCLE) &&
                 o->g.size() >= 3) {
        double a1 = 0, span = 360;
        if (o->kind == HOK_ARC && o->g.size() >= 5) {
          a1 = o->g[3];
          // Gives the sweep across the zero angle too: from 350 to 10 it is 20 degrees.
          span = Norm(o->g[4] - o->g[3]);
        }
        // Curves are cut into 72 chords, so a full circle advances 5 degrees per step.
        int n = 72;
        double px = 0, py = 0;
        for (int i = 0; i <= n; ++i) {
          double a = (a1 + span * i / n) * M_PI / 180.0;
          double qx = o->g[0] + o->g[2] * std::cos(a);
          double qy = o->g[1] + o->g[2] * std::sin(a);
          t.Apply(qx, qy);
          // The first point only starts the chain; from the second on, each is joined to the one
          // before.
          if (i) segs.push_back({px, py, qx, qy});
          px = qx;
          py = qy;
        }
      }
    }
  }
  bool inside = false;
  for (auto& s : segs) {
    // True when exactly one end is above y. A corner shared by two segments is thus not counted
    // twice when the outline passes through it, and a level segment is skipped, which keeps the
    // division below from meeting zero.
    bool up = (s[1] > y) != (s[3] > y);
    if (!up) continue;
    double xc = s[0] + (y - s[1]) * (s[2] - s[0]) / (s[3] - s[1]);
    // Counts the crossings to the right. In a square from 0 to 10, the point (5,5) meets only the
    // edge at 10 and is inside; (15,5) meets none and is outside.
    if (xc > x) inside = !inside;
  }
  return inside ? 2.0 : 0.0;
}

}  // extern "C"

namespace hostdrv {
void SetSelection(const std::vector<HostRef>& objects) {
  // Replaces the whole selection, and the version moves even when the objects are the same.
  S().selection = objects;
  ++S().selectionVersion;
}
}  // namespace hostdrv

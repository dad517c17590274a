// The host's model: lookups, transforms, extents and hit distances.
#include <algorithm>
#include <cmath>
#include <limits>

#include "hostinternal.h"

namespace host {

namespace {
// Objects, layers, views and documents live in the tables of one Model and refer to each other by
// HostRef, so code resolves a reference through the Find functions and must expect null for one
// that is gone. Functions here that move, copy or erase an object report it through Redrawn, which
// notes the top-level owner for an index. For measuring, placements are multiplied on the way down
// from a container to its leaf parts, each leaf becomes points and segments, and the extent,
// frame, distance and enclosure tests read only those. Stored angles are in degrees.
constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180.0; }
double Deg(double rad) { return rad * 180.0 / kPi; }
}  // namespace

// ---------------------------------------------------------------------------
// Affine
// ---------------------------------------------------------------------------
Affine Affine::Translate(double dx, double dy) {
  Affine t;
  t.tx = dx;
  t.ty = dy;
  return t;
}

// The rightmost factor acts first: the centre moves to the origin, the turn happens there, and the
// centre moves back. Turning (2, 0) by 90 degrees about (1, 0) goes through (1, 0) and (0, 1) to
// (1, 1).
Affine Affine::Rotate(double cx, double cy, double deg) {
  return Translate(cx, cy) * Frame(0, 0, deg, 1.0) * Translate(-cx, -cy);
}

Affine Affine::Frame(double x, double y, double deg, double scale) {
  Affine t;
  double c = std::cos(Rad(deg)) * scale, s = std::sin(Rad(deg)) * scale;
  t.a = c;
  t.b = -s;
  t.c = s;
  t.d = c;
  t.tx = x;
  t.ty = y;
  return t;
}

Affine Affine::Mirror(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  // Two points closer than 1e-9 give no usable direction, so the result is the identity and
  // nothing is mirrored. It also keeps the divisions below away from zero.
  if (len2 < 1e-18) return Affine();
  // Reflection about the line through (x1, y1) along (dx, dy).
  Affine r;
  r.a = (dx * dx - dy * dy) / len2;
  r.b = 2 * dx * dy / len2;
  r.c = 2 * dx * dy / len2;
  r.d = (dy * dy - dx * dx) / len2;
  return Translate(x1, y1) * r * Translate(-x1, -y1);
}

// The product applies o first and then this transform, so a container's placement belongs on the
// left and its part's on the right.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + b * o.c;
  r.b = a * o.b + b * o.d;
  r.c = c * o.a + d * o.c;
  r.d = c * o.b + d * o.d;
  r.tx = a * o.tx + b * o.ty + tx;
  r.ty = c * o.tx + d * o.ty + ty;
  return r;
}

Affine Affine::Inverse() const {
  double det = a * d - b * c;
  // A transform that flattens the plane has no inverse; the caller gets the identity and no sign
  // of failure.
  if (std::fabs(det) < 1e-300) return Affine();
  Affine r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Undoes the shift after the linear part: the inverse matrix is applied to the old translation
  // and negated.
  r.tx = -(r.a * tx + r.b * ty);
  r.ty = -(r.c * tx + r.d * ty);
  return r;
}

void Affine::Apply(double& x, double& y) const {
  // Both results are worked out before either is stored, since y needs the old x as well.
  double nx = a * x + b * y + tx;
  double ny = c * x + d * y + ty;
  x = nx;
  y = ny;
}

// The determinant is the factor for areas, so its root is the factor for lengths. It describes the
// transform fully only when both axes are scaled alike.
double Affine::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// Direction in which the x axis points after the transform, mirrored or not; a negative result
// such as -90 comes back as 270.
double Affine::AngleDeg() const {
  double ang = Deg(std::atan2(c, a));
  if (ang < 0) ang += 360.0;
  return ang;
}

// A negative determinant means the turning sense is reversed, as for a mirror in the x axis, where
// a = 1 and d = -1.
bool Affine::Mirrored() const { return a * d - b * c < 0; }

// ---------------------------------------------------------------------------
// RefList
// ---------------------------------------------------------------------------
void RefList::push_back(HostRef ref) {
  // at_ maps each member to its slot in items_. A reference already listed is ignored and keeps
  // its old place.
  if (!at_.emplace(ref, items_.size()).second) return;
  items_.push_back(ref);
}

bool RefList::Erase(HostRef ref) {
  auto it = at_.find(ref);
  if (it == at_.end()) return false;
  // The slot is zeroed rather than removed, so the slots recorded in at_ for the later members
  // stay right.
  items_[it->second] = 0;
  at_.erase(it);
  // Gaps are squeezed out once they are half the list.
  if (at_.size() * 2 < items_.size()) {
    // Members slide down in their old order and at_ is rewritten with the new slots. With five
    // slots, two erasures leave three members and the gaps stay (6 is not below 5); the third
    // leaves two and squeezes (4 is below 5).
    size_t n = 0;
    for (HostRef r : items_)
      if (r != 0) {
        at_[r] = n;
        items_[n++] = r;
      }
    items_.resize(n);
  }
  return true;
}

// Without gaps slot i is member i and i is not checked. With gaps the members are counted off one
// by one: for slots 7, 0, 9 index 1 is 9, and an index past the end gives 0. A loop by index can
// therefore take quadratic time.
HostRef RefList::operator[](size_t i) const {
  if (items_.size() == at_.size()) return items_[i];
  for (HostRef r : *this)
    if (i-- == 0) return r;
  return 0;
}

void RefList::clear() {
  items_.clear();
  at_.clear();
}

// ---------------------------------------------------------------------------
// Model and lookups
// ---------------------------------------------------------------------------
Model& TheModel() {
  static Model model;
  return model;
}

template <class M>
static auto* FindIn(M& map, HostRef ref) {
  auto it = map.find(ref);
  return it == map.end() ? nullptr : &it->second;
}

// A closed document may still be in the table, but it is reported as null like an unknown
// reference.
Document* FindDocument(HostRef ref) {
  Document* d = FindIn(TheModel().documents, ref);
  return (d && !d->closed) ? d : nullptr;
}
View* FindView(HostRef ref) { return FindIn(TheModel().views, ref); }
Layer* FindLayer(HostRef ref) { return FindIn(TheModel().layers, ref); }
const std::string* SharedText::Keep(const std::string& s) {
  // Never freed: a run meets a handful of distinct texts, and objects
  // outlive any scope that could own them.
  static auto* kept = new std::unordered_set<std::string>;
  // Elements of an unordered_set stay at their address when it grows, so the pointer remains
  // valid, and equal texts share one pointer.
  return &*kept->insert(s).first;
}

Object* FindObject(HostRef ref) { return TheModel().objects.get(ref); }
Attribute* FindAttribute(HostRef ref) { return TheModel().attributes.get(ref); }

Document* ActiveDocument() { return FindDocument(TheModel().activeDoc); }

// Accepts null, so the result of ActiveDocument can be passed straight in. When the current view
// is gone the first one stands in, but that choice is not stored in the document.
View* CurrentView(Document* doc) {
  if (!doc) return nullptr;
  View* v = FindView(doc->currentView);
  if (!v && !doc->views.empty()) v = FindView(doc->views.front());
  return v;
}

Layer* CurrentLayer(Document* doc) {
  View* v = CurrentView(doc);
  if (!v) return nullptr;
  Layer* l = FindLayer(v->currentLayer);
  // With no valid current layer, layer 0 is used and created if need be, so this look-up can
  // change the model.
  if (!l) l = &EnsureLayer(*v, 0);
  return l;
}

// Finds the layer by its number within this view, or makes it. The view passed in is modified, so
// it must be the one stored in the model and not a copy.
Layer& EnsureLayer(View& v, int number) {
  Model& m = TheModel();
  for (HostRef r : v.layers)
    if (Layer* l = FindLayer(r); l && l->number == number) return *l;
  Layer l;
  l.ref = m.NewRef();
  l.doc = v.doc;
  l.view = v.ref;
  l.number = number;
  l.rec.state = 0;
  l.rec.colour = 0;
  v.layers.push_back(l.ref);
  // The first layer a view gets becomes its current one; later ones leave the choice alone.
  if (!v.currentLayer) v.currentLayer = l.ref;
  return m.layers[l.ref] = l;
}

// Builds a document with one view at scale 1 holding layer 0. It does not make the document
// active.
Document& CreateDocumentModel(const HostDocumentRecord& rec) {
  Model& m = TheModel();
  Document d;
  d.ref = m.NewRef();
  d.rec = rec;
  if (d.rec.type == 0) d.rec.type = HOST_DOC_MODEL;
  View v;
  v.ref = m.NewRef();
  v.doc = d.ref;
  v.number = 0;
  v.rec.scale = 1.0;
  d.views.push_back(v.ref);
  d.currentView = v.ref;
  // Text style 0 comes with the first style request (styles_stamp.cpp).
  m.views[v.ref] = v;
  // Works on the stored view: the layer list written to the local v would be lost, as v has been
  // copied already.
  EnsureLayer(m.views[v.ref], 0);
  m.docOrder.push_back(d.ref);
  return m.documents[d.ref] = d;
}

// Lists an owner before its parts, depth first, and skips references that no longer resolve. It
// ends only because parts form a tree.
void CollectTree(HostRef ref, std::vector<HostRef>& out) {
  Object* o = FindObject(ref);
  if (!o) return;
  out.push_back(ref);
  for (HostRef p : o->parts) CollectTree(p, out);
}

Affine SheetPlacement(const View& v) {
  // A scale that is zero, negative, infinite or not a number is replaced by 1, which keeps the
  // placement invertible and unmirrored.
  const double s = v.rec.scale;
  return Affine::Frame(v.rec.x, v.rec.y, v.rec.angle,
                       std::isfinite(s) && s > 0 ? s : 1.0);
}

const View* ViewOf(const Object& o) {
  const Layer* l = FindLayer(o.layer);
  return l ? FindView(l->view) : nullptr;
}

Affine PlacementOf(const Object& macro) {
  return Affine::Frame(macro.px, macro.py, macro.pangle, 1.0);
}

namespace {

double NormDeg(double a) {
  // fmod keeps the sign of its argument, hence the correction: -450 becomes -90 and then 270.
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

// Transforms the drawing of a part (or a top-level primitive) in place.
void TransformGeometry(Object& o, const Affine& t) {
  auto& g = o.g;
  // One factor serves all lengths, such as radii and text heights, so the transform is expected to
  // scale both axes alike.
  double s = t.Scale(), rot = t.AngleDeg();
  bool mir = t.Mirrored();
  auto pt = [&](size_t i) {
    // Does nothing when g is too short to hold the pair starting at i.
    if (g.size() > i + 1) t.Apply(g[i], g[i + 1]);
  };
  // Angle of a direction after the transform.
  auto ang = [&](double a) {
    // Transforms the tip and the origin of a unit vector and takes the difference, so the
    // translation cancels out. A mirror in the x axis turns 30 into 330.
    double x = std::cos(Rad(a)), y = std::sin(Rad(a));
    double ox = 0, oy = 0;
    t.Apply(x, y);
    t.Apply(ox, oy);
    return NormDeg(Deg(std::atan2(y - oy, x - ox)));
  };
  switch (o.kind) {
    case HOK_LINE:
      pt(0);
      pt(2);
      break;
    case HOK_ARC:
      if (g.size() >= 5) {
        pt(0);
        g[2] *= s;
        double a1 = ang(g[3]), a2 = ang(g[4]);
        // An arc runs counterclockwise from its first angle to its second, and a mirror reverses
        // that. Mirrored in the x axis, 0 to 90 gives 0 and 270; swapped, it runs from 270 to 0,
        // still 90 degrees. Unswapped it would be the other 270.
        if (mir) std::swap(a1, a2);
        g[3] = a1;
        g[4] = a2;
      }
      break;
    case HOK_CIRCLE:
      if (g.size() >= 3) {
        pt(0);
        g[2] *= s;
      }
      break;
    case HOK_TEXT:
      if (g.size() >= 4) {
        pt(0);
        g[2] *= s;
        g[3] = ang(g[3]);
      }
      break;
    case HOK_POINT:
      pt(0);
      break;
    case HOK_ELLIPSE:
    case HOK_ELLIPSE_ARC:
      if (g.size() >= 5) {
        pt(0);
        g[2] *= s;
        g[3] *= s;
        g[4] = ang(g[4]);
        if (mir && o.kind == HOK_ELLIPSE_ARC && g.size() >= 7) {
          // These two angles count from the ellipse's own axis, which has been turned just above,
          // so only a mirror changes them: they are negated and trade places. 10 to 60 becomes 300
          // to 350.
          double t1 = -g[6], t2 = -g[5];
          g[5] = NormDeg(t1);
          g[6] = NormDeg(t2);
        }
      }
      break;
    case HOK_AUX_LINE:
      if (g.size() >= 3) {
        pt(0);
        g[2] = ang(g[2]);
      }
      break;
    case HOK_RADIAL_DIM:
      if (g.size() >= 4) {
        pt(0);
        g[2] *= s;
        g[3] = ang(g[3]);
      }
      break;
    case HOK_LEVEL_MARK:
      pt(0);
      pt(2);
      break;
    case HOK_LEADER:
      pt(0);
      // Branch points are held outside g as x, y pairs and have to be moved along with it.
      for (auto& b : o.branches)
        for (size_t i = 0; i + 1 < b.size(); i += 2) t.Apply(b[i], b[i + 1]);
      break;
    case HOK_PARAGRAPH:
      if (g.size() >= 4) {
        pt(0);
        g[2] = ang(g[2]);
        g[3] *= s;
      }
      break;
    default:
      break;
  }
  (void)rot;
}

}  // namespace

void Redrawn(HostRef ref) {
  Model& m = TheModel();
  ++m.drawn;
  // Once everything is marked as changed, single entries add nothing.
  if (m.redrawnAll) return;
  // The index files top-level objects: a part's change is its owner's.
  for (const Object* o = FindObject(ref); o && o->parent;
       o = FindObject(o->parent))
    ref = o->parent;
  if (ref >= m.redrawnFrom) return;  // made since the index last looked
  // A list longer than the index would take to build again is not kept.
  if (m.redrawn.size() >= 4096 + m.objects.size() / 4) return RedrawnAll();
  // The same reference may be listed more than once. With 100000 objects the list is given up at
  // 29096 entries.
  m.redrawn.push_back(ref);
}

void RedrawnAll() {
  Model& m = TheModel();
  ++m.drawn;
  m.redrawn.clear();
  m.redrawnAll = true;
}

void TransformObject(Object& o, const Affine& t) {
  Redrawn(o.ref);
  if (o.kind == HOK_MACRO && !t.Mirrored()) {
    // Macro parts stay in the macro's own coordinates; only the placement
    // moves.
    Affine p = t * PlacementOf(o);
    o.px = p.tx;
    o.py = p.ty;
    o.pangle = p.AngleDeg();
    return;
  }
  if (o.kind == HOK_MACRO || o.kind == HOK_COMPOUND || o.kind == HOK_CONTOUR) {
    // A mirrored macro: its parts take the whole transform, the placement
    // becomes the identity.
    Affine whole = t * PlacementOf(o);
    o.px = o.py = o.pangle = 0;
    // Each part may be a container itself and then folds its own placement into the transform in
    // the same way.
    for (HostRef p : o.parts)
      if (Object* part = FindObject(p)) TransformObject(*part, whole);
    return;
  }
  TransformGeometry(o, t);
}

void EraseObject(HostRef ref) {
  Model& m = TheModel();
  std::vector<HostRef> tree;
  // The tree is gathered while the links between owner and parts are still there to follow.
  CollectTree(ref, tree);
  Object* o = FindObject(ref);
  if (!o) return;
  // Must come before the removal, because finding the top-level owner needs the object and its
  // parent link.
  Redrawn(ref);
  if (Layer* l = FindLayer(o->layer)) l->objects.Erase(ref);
  if (Object* parent = FindObject(o->parent)) {
    auto& v = parent->parts;
    v.erase(std::remove(v.begin(), v.end(), ref), v.end());
  } else {
    // Only top-level objects are members of groups.
    ++m.unplaced;
    for (auto& [gref, g] : m.groups) {
      (void)gref;
      g.members.Erase(ref);
    }
  }
  if (m.editedMacro == ref) m.editedMacro = 0;
  for (HostRef r : tree) {
    // Attributes go first: DropAttributesOf reaches an object's attribute list through the object
    // itself.
    DropAttributesOf(r);
    m.objects.erase(r);
  }
}

HostRef CopyObjectTree(HostRef ref, HostRef doc, HostRef layer,
                       bool temporary) {
  // Copies the object and, recursively, its parts under new references. The copy is given a layer
  // reference but is not entered in that layer's object list.
  Model& m = TheModel();
  Object* src = FindObject(ref);
  if (!src) return 0;
  Object copy = *src;
  copy.attributes.clear();  // the original's, not the copy's
  copy.ref = m.NewRef();
  copy.doc = doc;
  copy.layer = layer;
  copy.temporary = temporary;
  copy.highlighted = false;
  copy.parts.clear();
  // The list is taken before new objects enter the table, so the loop does not depend on src any
  // more.
  std::vector<HostRef> parts = src->parts;
  m.objects[copy.ref] = copy;
  for (HostRef p : parts) {
    HostRef np = CopyObjectTree(p, doc, layer, temporary);
    if (Object* po = FindObject(np)) po->parent = copy.ref;
    // The copy is looked up anew on each pass, as the recursion adds entries to the same table.
    m.objects[copy.ref].parts.push_back(np);
  }
  Redrawn(copy.ref);
  return copy.ref;
}

// ---------------------------------------------------------------------------
// Extents and hit distances
// ---------------------------------------------------------------------------
void Box::Add(double x, double y) {
  // The first point sets all four sides; otherwise the initial values would count as part of the
  // extent.
  if (empty) {
    x0 = x1 = x;
    y0 = y1 = y;
    empty = false;
    return;
  }
  x0 = std::min(x0, x);
  y0 = std::min(y0, y);
  x1 = std::max(x1, x);
  y1 = std::max(y1, y);
}

void Box::Add(const Box& b) {
  // An empty box has no meaningful corners, so adding them would stretch this one wrongly.
  if (b.empty) return;
  Add(b.x0, b.y0);
  Add(b.x1, b.y1);
}

namespace {

// Points along what an object draws, in its container's coordinates
// (enough for extents and hit tests).
void Outline(const Object& o, const Affine& t,
             std::vector<std::pair<double, double>>& pts,
             std::vector<std::array<double, 4>>& segs) {
  // Points are computed in the object's own coordinates and transformed last, so radii and angles
  // need no adjusting here.
  auto P = [&](double x, double y) {
    t.Apply(x, y);
    return std::make_pair(x, y);
  };
  auto addPolyline = [&](const std::vector<std::pair<double, double>>& p) {
    for (size_t i = 0; i + 1 < p.size(); ++i)
      segs.push_back(
          {p[i].first, p[i].second, p[i + 1].first, p[i + 1].second});
    for (auto& q : p) pts.push_back(q);
  };
  const auto& g = o.g;
  switch (o.kind) {
    case HOK_LINE:
      if (g.size() >= 4) addPolyline({P(g[0], g[1]), P(g[2], g[3])});
      break;
    case HOK_ARC:
    case HOK_CIRCLE:
    case HOK_ELLIPSE:
    case HOK_ELLIPSE_ARC: {
      if (g.size() < 3) break;
      double xc = g[0], yc = g[1], ra = g[2], rb = g[2], turn = 0;
      double t1 = 0, t2 = 360;
      if (o.kind == HOK_ARC && g.size() >= 5) {
        t1 = g[3];
        t2 = g[4];
      }
      if (o.kind == HOK_ELLIPSE || o.kind == HOK_ELLIPSE_ARC) {
        if (g.size() < 5) break;
        rb = g[3];
        turn = g[4];
        if (o.kind == HOK_ELLIPSE_ARC && g.size() >= 7) {
          t1 = g[5];
          t2 = g[6];
        }
      }
      // Folding the difference handles arcs that pass through 0: from 350 to 20 it is -330, which
      // becomes 30.
      double span = NormDeg(t2 - t1);
      if (span < 1e-9 && (o.kind == HOK_CIRCLE || o.kind == HOK_ELLIPSE))
        span = 360;
      if (o.kind == HOK_CIRCLE || o.kind == HOK_ELLIPSE) {
        t1 = 0;
        span = 360;
      }
      // About one chord per 5 degrees, and at least 8: a full circle gets 72, a 30-degree arc 8.
      // Extents and distances of curves are therefore those of the chords.
      int n = std::max(8, static_cast<int>(span / 5));
      std::vector<std::pair<double, double>> p;
      double cr = std::cos(Rad(turn)), sr = std::sin(Rad(turn));
      for (int i = 0; i <= n; ++i) {
        double a = Rad(t1 + span * i / n);
        // The point is found on the unturned ellipse and then rotated by turn about the centre.
        double ex = ra * std::cos(a), ey = rb * std::sin(a);
        p.push_back(P(xc + ex * cr - ey * sr, yc + ex * sr + ey * cr));
      }
      addPolyline(p);
      break;
    }
    case HOK_TEXT:
    case HOK_PARAGRAPH: {
      if (g.size() < 4) break;
      double h = o.kind == HOK_TEXT ? g[2] : g[3];
      double ang = o.kind == HOK_TEXT ? g[3] : g[2];
      double wf = (o.kind == HOK_TEXT && g.size() >= 5) ? g[4] : 1.0;
      size_t len = o.text.size();
      for (auto& it : o.items) len += it.text.size();
      // The width is an estimate of 0.7 of the height per byte of text, with at least one counted:
      // 10 bytes at height 5 make 35. An empty text can thus still be hit.
      double w = std::max<size_t>(len, 1) * h * 0.7 * (wf > 0 ? wf : 1.0);
      double c = std::cos(Rad(ang)), s = std::sin(Rad(ang));
      double x = g[0], y = g[1];
      // A closed rectangle standing on the baseline; (-h * s, h * c) is the step from the baseline
      // to the top.
      addPolyline({P(x, y), P(x + w * c, y + w * s),
                   P(x + w * c - h * s, y + w * s + h * c),
                   P(x - h * s, y + h * c), P(x, y)});
      break;
    }
    case HOK_POINT:
      if (g.size() >= 2) pts.push_back(P(g[0], g[1]));
      break;
    case HOK_RADIAL_DIM:
      if (g.size() >= 4) {
        double x2 = g[0] + g[2] * std::cos(Rad(g[3]));
        double y2 = g[1] + g[2] * std::sin(Rad(g[3]));
        addPolyline({P(g[0], g[1]), P(x2, y2)});
      }
      break;
    case HOK_LEVEL_MARK:
      if (g.size() >= 4) addPolyline({P(g[0], g[1]), P(g[2], g[3])});
      break;
    case HOK_LEADER:
      if (g.size() >= 2) {
        for (auto& b : o.branches)
          if (b.size() >= 2) addPolyline({P(g[0], g[1]), P(b[0], b[1])});
        pts.push_back(P(g[0], g[1]));
      }
      break;
    case HOK_AUX_LINE:
      // Infinite: it has no extent and is hit only near its base point.
      if (g.size() >= 2) pts.push_back(P(g[0], g[1]));
      break;
    default:
      break;
  }
}

// Walks what an object draws leaf by leaf; after each leaf `done` sees the
// points gathered so far and ends the walk by returning true.
template <class Done>
bool OutlineTreeUntil(HostRef ref, const Affine& t,
                      std::vector<std::pair<double, double>>& pts,
                      std::vector<std::array<double, 4>>& segs, Done& done) {
  const Object* o = FindObject(ref);
  if (!o) return false;
  if (o->kind == HOK_MACRO || o->kind == HOK_COMPOUND ||
      o->kind == HOK_CONTOUR) {
    // Parts are stored in the container's coordinates, so its placement is applied before the
    // transform handed down from above.
    Affine inner = t * PlacementOf(*o);
    for (HostRef p : o->parts)
      if (OutlineTreeUntil(p, inner, pts, segs, done)) return true;
    return false;
  }
  Outline(*o, t, pts, segs);
  // done gets everything gathered since the start of the walk, not just this leaf, and has to
  // remember what it has already checked.
  return done(pts);
}

void OutlineTree(HostRef ref, const Affine& t,
                 std::vector<std::pair<double, double>>& pts,
                 std::vector<std::array<double, 4>>& segs) {
  auto never = [](const std::vector<std::pair<double, double>>&) {
    return false;
  };
  OutlineTreeUntil(ref, t, pts, segs, never);
}

double SegDist(double px, double py, const std::array<double, 4>& s) {
  double dx = s[2] - s[0], dy = s[3] - s[1];
  double len2 = dx * dx + dy * dy;
  // Position of the nearest point along the segment, 0 at the start and 1 at the end; a segment of
  // no length counts as its start point.
  double u = len2 > 0 ? ((px - s[0]) * dx + (py - s[1]) * dy) / len2 : 0;
  // Beyond an end the nearest point is that end. For (5, 3) and the segment from (0, 0) to (4, 0),
  // u is 1.25 and becomes 1, so the distance is measured to (4, 0).
  u = std::clamp(u, 0.0, 1.0);
  return std::hypot(px - (s[0] + u * dx), py - (s[1] + u * dy));
}

}  // namespace

Box BoundsOf(HostRef ref) {
  std::vector<std::pair<double, double>> pts;
  std::vector<std::array<double, 4>> segs;
  OutlineTree(ref, Affine(), pts, segs);
  Box b;
  for (auto& p : pts) b.Add(p.first, p.second);
  return b;
}

FrameFit FitInFrame(HostRef ref, const Box& frame) {
  std::vector<std::pair<double, double>> pts;
  std::vector<std::array<double, 4>> segs;
  // Shared by the calls of the test below, so each point is compared once although the list keeps
  // growing.
  size_t seen = 0;
  // The first point outside settles it: the rest of the object is not
  // looked at.
  auto outside = [&](const std::vector<std::pair<double, double>>& p) {
    // Points on the edge count as inside. Testing points is enough for the segments too, since a
    // rectangle holding both ends of a segment holds all of it.
    for (; seen < p.size(); ++seen)
      if (p[seen].first < frame.x0 || p[seen].first > frame.x1 ||
          p[seen].second < frame.y0 || p[seen].second > frame.y1)
        return true;
    return false;
  };
  if (OutlineTreeUntil(ref, Affine(), pts, segs, outside))
    return FrameFit::kOutside;
  return pts.empty() ? FrameFit::kEmpty : FrameFit::kInside;
}

double DistanceTo(HostRef ref, double x, double y) {
  std::vector<std::pair<double, double>> pts;
  std::vector<std::array<double, 4>> segs;
  OutlineTree(ref, Affine(), pts, segs);
  // Stays infinite when the object draws nothing or does not exist, so it loses any comparison for
  // the nearest object.
  double best = std::numeric_limits<double>::infinity();
  for (auto& s : segs) best = std::min(best, SegDist(x, y, s));
  // Needed for objects that give points without segments, such as a point or an auxiliary line.
  for (auto& p : pts)
    best = std::min(best, std::hypot(x - p.first, y - p.second));
  return best;
}

bool Encloses(HostRef ref, double x, double y) {
  std::vector<std::pair<double, double>> pts;
  std::vector<std::array<double, 4>> segs;
  OutlineTree(ref, Affine(), pts, segs);
  // Rays every 45 degrees from the point: each must meet what the object
  // draws.  Lines inside the outline (an axis, a mark) do not matter, and a
  // point in the bay of an L- or U-shaped outline sees out on one side.
  for (int k = 0; k < 8; ++k) {
    double dx = std::cos(k * M_PI / 4), dy = std::sin(k * M_PI / 4);
    bool met = false;
    for (const auto& s : segs) {
      double ex = s[2] - s[0], ey = s[3] - s[1];
      double den = dx * ey - dy * ex;
      // The segment runs parallel to the ray, or has no length, and gives no single crossing.
      if (std::fabs(den) < 1e-12) continue;
      double wx = s[0] - x, wy = s[1] - y;
      // Solves point + t * ray = start + u * segment by cross products. From (0, 0) along (1, 0),
      // the segment from (2, -1) to (2, 1) has den 2, t 2 and u 0.5: it is met 2 units away, at
      // its middle.
      double t = (wx * ey - wy * ex) / den;  // along the ray
      double u = (wx * dy - wy * dx) / den;  // along the segment
      if (t >= 0 && u >= 0 && u <= 1) {
        met = true;
        break;
      }
    }
    // One open direction is enough to refuse. An object without segments fails at the first ray.
    if (!met) return false;
  }
  return true;
}

}  // namespace host

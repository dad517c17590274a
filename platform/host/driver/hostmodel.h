// hostmodel.h - the host's in-memory model of documents and objects.
//
// Used by the host API itself, and read by the host program and the tests
// to look at what landed in a drawing.  The library never includes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gdraft5.h"

namespace host {

// Similarity transform (with optional mirror): p' = o + R(angle)*s*M*p,
// where M mirrors y when `mirror` is set.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1;  // linear part [a b; c d]
  double tx = 0, ty = 0;
  static Affine Translate(double dx, double dy);
  static Affine Rotate(double cx, double cy, double deg);
  static Affine Frame(double x, double y, double deg, double scale);
  static Affine Mirror(double x1, double y1, double x2, double y2);
  Affine operator*(const Affine& o) const;  // this after o
  Affine Inverse() const;
  void Apply(double& x, double& y) const;
  double Scale() const;
  double AngleDeg() const;  // turn of the x axis
  bool Mirrored() const;
};

// A line of a leader text or a paragraph item.
struct TextItem {
  int kind = 0;  // 0 text, 1 special symbol
  int sign = 0;  // sign code (leaders)
  double height = 0;
  std::string font;  // Windows-1251
  std::string text;  // Windows-1251
};

// A text that many objects hold alike (the owner library of macro
// objects): each distinct text is kept once for the whole run, so reading it
// touches memory all its holders share.
class SharedText {
 public:
  SharedText() = default;
  SharedText(const std::string& s) : text_(Keep(s)) {}
  SharedText(const char* s) : text_(Keep(s)) {}
  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }

 private:
  static const std::string* Keep(const std::string& s);
  const std::string* text_ = Keep(std::string());
};

// One object of a document.  Geometry is in the coordinates of its
// container: drawing coordinates for top-level objects, the macro's own
// coordinates for parts of a macro (the macro's placement maps them).
struct Object {
  HostRef ref = 0;
  int kind = HOK_NONE;
  HostRef doc = 0;
  HostRef layer = 0;
  HostRef parent = 0;      // containing macro/compound/contour, 0 top-level
  bool temporary = false;  // part of an uncommitted temporary group
  bool highlighted = false;
  int style = 1;
  int number = -1;  // HostSetObjectNumber
  // Geometry by kind:
  //  LINE x1 y1 x2 y2 | ARC xc yc r a1 a2 (counter-clockwise a1->a2)
  //  CIRCLE xc yc r | TEXT x y height angle widthFactor | POINT x y
  //  ELLIPSE xc yc a b angle | ELLIPSE_ARC xc yc a b angle t1 t2 (ccw)
  //  AUX_LINE x y angle | RADIAL_DIM xc yc r angle
  //  LEVEL_MARK x y shelfX shelfY | LEADER textX textY (+ branches)
  //  PARAGRAPH x y angle height
  std::vector<double> g;
  std::string text;                           // Windows-1251
  std::vector<TextItem> items;                // leader lines, paragraph items
  std::vector<std::vector<double>> branches;  // leader branch points x,y,...
  std::vector<HostRef> parts;  // macro / compound / contour parts
  // Macro objects
  double px = 0, py = 0, pangle = 0;  // placement
  std::vector<uint8_t> data;          // data block
  bool hasOwner = false;
  SharedText ownerPath, ownerTitle;  // Windows-1251
  int ownerNumber = 0;
  int dataFlags = 0;
  std::vector<uint8_t> record;  // raw record of annotation objects
};

// References in the order they were added, with constant-time lookup and
// removal (a drawing's layer holds thousands of objects).
class RefList {
 public:
  using value_type = HostRef;
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = HostRef;
    using difference_type = std::ptrdiff_t;
    using pointer = const HostRef*;
    using reference = const HostRef&;
    const_iterator(const HostRef* p, const HostRef* end) : p_(p), end_(end) {
      Skip();
    }
    reference operator*() const { return *p_; }
    const_iterator& operator++() {
      ++p_;
      Skip();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& o) const { return p_ == o.p_; }
    bool operator!=(const const_iterator& o) const { return p_ != o.p_; }

   private:
    void Skip() {
      while (p_ != end_ && *p_ == 0) ++p_;
    }
    const HostRef* p_;
    const HostRef* end_;
  };
  using iterator = const_iterator;

  const_iterator begin() const {
    return {items_.data(), items_.data() + items_.size()};
  }
  const_iterator end() const {
    return {items_.data() + items_.size(), items_.data() + items_.size()};
  }
  size_t size() const { return at_.size(); }
  bool empty() const { return at_.empty(); }
  bool Contains(HostRef ref) const { return at_.count(ref) != 0; }
  // The i-th reference (walks the list when some were taken out).
  HostRef operator[](size_t i) const;
  // Appends `ref` unless it is listed already.
  void push_back(HostRef ref);
  // Takes `ref` out; false when it was not listed.
  bool Erase(HostRef ref);
  void clear();
  std::vector<HostRef> ToVector() const { return {begin(), end()}; }
  explicit operator std::vector<HostRef>() const { return ToVector(); }

 private:
  std::vector<HostRef> items_;              // 0 where one was taken out
  std::unordered_map<HostRef, size_t> at_;  // reference -> place in items_
};

// Things by reference, walked in reference order and found in constant
// time (a drawing holds hundreds of thousands of objects and attributes).
template <class V>
class RefMap {
  using Map = std::map<HostRef, V>;

 public:
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;
  using value_type = typename Map::value_type;

  RefMap() = default;
  RefMap(const RefMap& o) : items_(o.items_) { Reindex(); }
  RefMap(RefMap&& o) noexcept { swap(o); }
  RefMap& operator=(const RefMap& o) {
    RefMap copy(o);
    swap(copy);
    return *this;
  }
  RefMap& operator=(RefMap&& o) noexcept {
    RefMap taken(std::move(o));
    swap(taken);
    return *this;
  }
  void swap(RefMap& o) noexcept {
    items_.swap(o.items_);  // keeps every iterator valid
    at_.swap(o.at_);
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  size_t count(HostRef ref) const { return at_.count(ref); }

  iterator find(HostRef ref) {
    auto it = at_.find(ref);
    return it == at_.end() ? items_.end() : it->second;
  }
  const_iterator find(HostRef ref) const {
    auto it = at_.find(ref);
    return it == at_.end() ? items_.end() : const_iterator(it->second);
  }
  V& at(HostRef ref) {
    auto it = at_.find(ref);
    if (it == at_.end()) throw std::out_of_range("no such reference");
    return it->second->second;
  }
  V& operator[](HostRef ref) {
    auto it = at_.find(ref);
    if (it != at_.end()) return it->second->second;
    // New references are the largest: they go at the end in constant time.
    auto hint = items_.empty() || items_.rbegin()->first < ref
                    ? items_.end()
                    : items_.lower_bound(ref);
    auto placed = items_.emplace_hint(hint, ref, V());
    at_.emplace(ref, placed);
    return placed->second;
  }
  size_t erase(HostRef ref) {
    auto it = at_.find(ref);
    if (it == at_.end()) return 0;
    items_.erase(it->second);
    at_.erase(it);
    return 1;
  }
  iterator erase(iterator it) {
    at_.erase(it->first);
    return items_.erase(it);
  }
  void clear() {
    items_.clear();
    at_.clear();
  }

 private:
  void Reindex() {
    at_.clear();
    at_.reserve(items_.size());
    for (auto it = items_.begin(); it != items_.end(); ++it)
      at_.emplace(it->first, it);
  }
  Map items_;
  std::unordered_map<HostRef, iterator> at_;
};

struct Layer {
  HostRef ref = 0;
  HostRef doc = 0;
  HostRef view = 0;
  int number = 0;
  HostLayerRecord rec{};
  RefList objects;  // top-level permanent objects, in order
};

struct View {
  HostRef ref = 0;
  HostRef doc = 0;
  int number = 0;
  HostViewRecord rec{};
  std::vector<HostRef> layers;  // in creation order
  HostRef currentLayer = 0;
};

struct Attribute {
  HostRef ref = 0;
  HostRef target = 0;  // document or object
  double type = 0;
  std::array<int32_t, 4> key{};
  int32_t rowSize = 0;
  std::vector<uint8_t> flags;
  std::string title;
  std::vector<std::vector<uint8_t>> rows;
};

struct StampCell {
  std::vector<TextItem> lines;
};

struct SpecRow {
  int style = 0, section = 0;
  std::map<int, std::string> columns;  // column -> text (Windows-1251)
};

struct Document {
  HostRef ref = 0;
  HostDocumentRecord rec{};
  std::vector<HostRef> views;
  HostRef currentView = 0;
  std::string path;  // this machine's path of the file it was saved as
  std::map<int, StampCell> stamp;
  std::vector<SpecRow> specRows;
  std::vector<std::vector<uint8_t>> textStyles;  // 328-byte records
  std::vector<std::vector<uint8_t>> lineStyles;  // 260-byte references
  bool closed = false;
};

struct Group {
  HostRef ref = 0;
  HostRef doc = 0;
  bool temporary = false;
  bool open = false;
  RefList members;  // top-level objects, in order, each once
};

// Everything the host knows.  One instance (Model()).
struct Model {
  int32_t nextRef = 1;
  std::map<HostRef, Document> documents;
  std::map<HostRef, View> views;
  std::map<HostRef, Layer> layers;
  RefMap<Object> objects;
  RefMap<Attribute> attributes;
  // Attributes of each document or object, in creation order (kept by
  // AddAttribute, RetargetAttribute and the erasing functions).
  std::unordered_map<HostRef, std::vector<HostRef>> attributesOf;
  std::map<HostRef, Group> groups;
  // Other live handles (iterators, searches, arrays, table sources...):
  // reference -> HostObjectKind.  Each part of the host adds and erases its
  // own; HostObjectExists looks here too.
  std::map<HostRef, int> handles;
  HostRef activeDoc = 0;
  HostRef editedMacro = 0;
  std::vector<HostRef> docOrder;  // open documents, in opening order
  // Grows whenever a top-level object leaves the drawing (erased or made a
  // part): what filters placed objects looks again only then.
  uint64_t unplaced = 0;
  // Grows with every change to what a drawing shows (objects added, erased,
  // moved, redrawn, listed in or taken out of a layer): what indexes the
  // drawing by place builds its index again only then.
  uint64_t drawn = 0;
  // The window's zoom factor (screen units per sheet unit), as a person or
  // a script set it.
  double zoom = 1.0;

  HostRef NewRef() { return nextRef++; }
};

Model& TheModel();

// Lookups (null when the reference names no such living thing).
Document* FindDocument(HostRef ref);
View* FindView(HostRef ref);
Layer* FindLayer(HostRef ref);
Object* FindObject(HostRef ref);
Attribute* FindAttribute(HostRef ref);
// Attributes of a document or object, in creation order.
std::vector<HostRef> AttributesOf(HostRef target);
// Stores a new attribute (its ref and target set) and lists it.
HostRef AddAttribute(Attribute a);
// Gives an attribute to another document or object.
void RetargetAttribute(HostRef attr, HostRef target);

// Helpers shared by the host's parts.
Document* ActiveDocument();
View* CurrentView(Document* doc);
Layer* CurrentLayer(Document* doc);
// Creates layer `number` in view `v` when missing.
Layer& EnsureLayer(View& v, int number);
// Creates a document of `type` with view 0 and layer 0; does not activate.
Document& CreateDocumentModel(const HostDocumentRecord& rec);
// Every object of an object tree (the object and its parts, recursively).
void CollectTree(HostRef ref, std::vector<HostRef>& out);
// Applies a transform to an object's geometry (parts of macros are moved
// through the macro's placement instead).
void TransformObject(Object& o, const Affine& t);
// The drawing-coordinate transform of an object's parts.
Affine PlacementOf(const Object& macro);
// Removes a top-level object (and its parts) from everything.
void EraseObject(HostRef ref);
// Deep copy of an object tree into document/layer, returns the new root.
HostRef CopyObjectTree(HostRef ref, HostRef doc, HostRef layer, bool temporary);

// Bounding box of an object in drawing coordinates; false when empty.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void Add(double x, double y);
  void Add(const Box& b);
};
Box BoundsOf(HostRef ref);
// Whether an object lies wholly inside a frame (drawing coordinates),
// looking only as far as its first point outside.
enum class FrameFit { kEmpty, kInside, kOutside };
FrameFit FitInFrame(HostRef ref, const Box& frame);
// Distance from (x, y) to what the object draws, drawing coordinates.
double DistanceTo(HostRef ref, double x, double y);

}  // namespace host

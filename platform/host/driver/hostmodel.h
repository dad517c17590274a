// hostmodel.h - the host's in-memory model of documents and objects.
//
// Used by the host API itself, and read by the host program and the tests
// to look at what landed in a drawing.  The library never includes it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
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

// The numbers of an object's geometry: a handful for almost every kind, so
// they are kept inside the object (a drawing holds hundreds of thousands of
// objects, and one allocation less each is felt in every walk over them).
class Geometry {
 public:
  using value_type = double;
  using iterator = double*;
  using const_iterator = const double*;

  Geometry() = default;
  Geometry(std::initializer_list<double> v) { assign(v.begin(), v.end()); }
  Geometry(const std::vector<double>& v) {
    assign(v.data(), v.data() + v.size());
  }
  Geometry(const Geometry& o) { assign(o.begin(), o.end()); }
  Geometry(Geometry&& o) noexcept { take(o); }
  Geometry& operator=(const Geometry& o) {
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  Geometry& operator=(Geometry&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~Geometry() { release(); }
  operator std::vector<double>() const { return {begin(), end()}; }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  double* data() { return heap_ ? heap_ : inline_; }
  const double* data() const { return heap_ ? heap_ : inline_; }
  double* begin() { return data(); }
  double* end() { return data() + size_; }
  const double* begin() const { return data(); }
  const double* end() const { return data() + size_; }
  double& operator[](size_t i) { return data()[i]; }
  const double& operator[](size_t i) const { return data()[i]; }
  double& back() { return data()[size_ - 1]; }
  void clear() { size_ = 0; }
  void push_back(double v) {
    reserve(size_ + 1);
    data()[size_++] = v;
  }
  void resize(size_t n, double v = 0) {
    reserve(n);
    for (size_t i = size_; i < n; ++i) data()[i] = v;
    size_ = static_cast<uint32_t>(n);
  }
  bool operator==(const Geometry& o) const {
    return std::equal(begin(), end(), o.begin(), o.end());
  }
  bool operator==(const std::vector<double>& o) const {
    return std::equal(begin(), end(), o.begin(), o.end());
  }

 private:
  static constexpr size_t kInline = 6;
  void assign(const double* from, const double* to) {
    size_ = 0;
    reserve(static_cast<size_t>(to - from));
    std::copy(from, to, data());
    size_ = static_cast<uint32_t>(to - from);
  }
  void reserve(size_t n) {
    size_t have = heap_ ? capacity_ : kInline;
    if (n <= have) return;
    size_t cap = std::max(n, have * 2);
    double* grown = new double[cap];
    std::copy(begin(), end(), grown);
    delete[] heap_;
    heap_ = grown;
    capacity_ = static_cast<uint32_t>(cap);
  }
  void release() {
    delete[] heap_;
    heap_ = nullptr;
    size_ = capacity_ = 0;
  }
  void take(Geometry& o) {
    size_ = o.size_;
    capacity_ = o.capacity_;
    heap_ = o.heap_;
    if (!heap_) std::copy(o.inline_, o.inline_ + size_, inline_);
    o.heap_ = nullptr;
    o.size_ = o.capacity_ = 0;
  }
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;   // of heap_
  double* heap_ = nullptr;  // when more than kInline numbers
  double inline_[kInline];
};

// A short list of references that keeps up to two of them inside itself,
// in 16 bytes: an object has an attribute or two, and reading one should
// not need a second block of memory.
class ShortRefList {
 public:
  using value_type = HostRef;
  using iterator = HostRef*;
  using const_iterator = const HostRef*;

  ShortRefList() = default;
  ShortRefList(const ShortRefList& o) { assign(o.begin(), o.end()); }
  ShortRefList(ShortRefList&& o) noexcept { take(o); }
  ShortRefList& operator=(const ShortRefList& o) {
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  ShortRefList& operator=(ShortRefList&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~ShortRefList() { release(); }

  HostRef* begin() { return capacity_ ? u_.heap : u_.inline_; }
  HostRef* end() { return begin() + size_; }
  const HostRef* begin() const { return capacity_ ? u_.heap : u_.inline_; }
  const HostRef* end() const { return begin() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  HostRef back() const { return begin()[size_ - 1]; }
  void clear() { size_ = 0; }

  void push_back(HostRef r) { insert(end(), r); }
  // Puts `r` before `at`; returns where it went.
  HostRef* insert(const HostRef* at, HostRef r) {
    size_t i = static_cast<size_t>(at - begin());
    grow(size_ + size_t{1});
    HostRef* p = begin();
    std::copy_backward(p + i, p + size_, p + size_ + 1);
    p[i] = r;
    ++size_;
    return p + i;
  }
  // Takes out [from, to).
  HostRef* erase(const HostRef* from, const HostRef* to) {
    HostRef* p = begin();
    size_t i = static_cast<size_t>(from - p), j = static_cast<size_t>(to - p);
    std::copy(p + j, p + size_, p + i);
    size_ -= static_cast<uint32_t>(j - i);
    return p + i;
  }

 private:
  static constexpr uint32_t kInline = 2;
  void assign(const HostRef* b, const HostRef* e) {
    clear();
    grow(static_cast<size_t>(e - b));
    std::copy(b, e, begin());
    size_ = static_cast<uint32_t>(e - b);
  }
  void grow(size_t n) {
    size_t capacity = capacity_ ? capacity_ : kInline;
    if (n <= capacity) return;
    size_t want = std::max(n, capacity * 2);
    HostRef* bigger = new HostRef[want];
    std::copy(begin(), end(), bigger);
    release();
    u_.heap = bigger;
    capacity_ = static_cast<uint32_t>(want);
  }
  void release() {
    if (capacity_) delete[] u_.heap;
    capacity_ = 0;
  }
  void take(ShortRefList& o) {
    size_ = o.size_;
    capacity_ = o.capacity_;
    u_ = o.u_;
    o.size_ = o.capacity_ = 0;
  }
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;  // of u_.heap; 0 while the references are inline
  union {
    HostRef* heap;
    HostRef inline_[kInline];
  } u_{};
};
static_assert(sizeof(ShortRefList) == 16);

// One object of a document.  Geometry is in the coordinates of its
// container: drawing coordinates for top-level objects, the macro's own
// coordinates for parts of a macro (the macro's placement maps them).
struct Object {
  // What walks over a drawing read comes first, by cache lines of the
  // node that holds the object (its reference takes the first 8 bytes):
  // kind, layer, parent and attributes; a macro's owner, data block and
  // placement; the geometry of a plain object; then parts and texts.
  HostRef ref = 0;
  int kind = HOK_NONE;
  HostRef doc = 0;
  HostRef layer = 0;
  HostRef parent = 0;      // containing macro/compound/contour, 0 top-level
  bool temporary = false;  // part of an uncommitted temporary group
  bool highlighted = false;
  bool hasOwner = false;  // macro objects: ownerPath/ownerTitle are set
  int style = 1;
  int number = -1;  // HostSetObjectNumber
  int ownerNumber = 0;
  int dataFlags = 0;
  // Its attributes, in creation order (kept by AddAttribute,
  // RetargetAttribute and the erasing functions).
  ShortRefList attributes;
  // Macro objects
  SharedText ownerPath, ownerTitle;   // Windows-1251
  std::vector<uint8_t> data;          // data block
  double px = 0, py = 0, pangle = 0;  // placement
  // Geometry by kind (a cache line of its own):
  //  LINE x1 y1 x2 y2 | ARC xc yc r a1 a2 (counter-clockwise a1->a2)
  //  CIRCLE xc yc r | TEXT x y height angle widthFactor | POINT x y
  //  ELLIPSE xc yc a b angle | ELLIPSE_ARC xc yc a b angle t1 t2 (ccw)
  //  AUX_LINE x y angle | RADIAL_DIM xc yc r angle
  //  LEVEL_MARK x y shelfX shelfY | LEADER textX textY (+ branches)
  //  PARAGRAPH x y angle height
  Geometry g;
  std::vector<HostRef> parts;   // macro / compound / contour parts
  std::string text;             // Windows-1251
  std::vector<TextItem> items;  // leader lines, paragraph items
  std::vector<std::vector<double>> branches;  // leader branch points x,y,...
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
  // A number that orders the listed references as the list does (not the
  // index: places taken out count until squeezed); SIZE_MAX when absent.
  size_t PlaceOf(HostRef ref) const {
    auto it = at_.find(ref);
    return it == at_.end() ? SIZE_MAX : it->second;
  }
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
// References are handed out in increasing order, so the things made
// together sit together: they are kept in pages of slots indexed by the
// reference itself, each thing in its own allocation (its address never
// changes while it lives).  A page goes when its last thing does, so a
// long session that made and erased millions of references keeps only the
// pages with living things (and the last page).  Iterators hold a reference,
// not a place: they stay usable whatever is added or erased, except the thing
// they are at.
template <class V>
class RefMap {
 public:
  using value_type = std::pair<const HostRef, V>;

  template <bool Const>
  class Iter {
   public:
    using Owner = std::conditional_t<Const, const RefMap, RefMap>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = RefMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;

    Iter() = default;
    Iter(Owner* m, HostRef at) : m_(m), at_(at) {}
    operator Iter<true>() const { return {m_, at_}; }
    reference operator*() const { return *m_->Slot(at_); }
    pointer operator->() const { return m_->Slot(at_); }
    Iter& operator++() {
      at_ = m_->Next(at_ + 1);
      return *this;
    }
    Iter operator++(int) {
      Iter old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iter& o) const { return at_ == o.at_; }
    bool operator!=(const Iter& o) const { return at_ != o.at_; }

   private:
    friend class RefMap;
    Owner* m_ = nullptr;
    HostRef at_ = kEnd;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  RefMap() = default;
  RefMap(const RefMap& o) {
    for (const value_type& v : o) (*this)[v.first] = v.second;
  }
  RefMap(RefMap&& o) noexcept { swap(o); }
  ~RefMap() { clear(); }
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
    pages_.swap(o.pages_);
    std::swap(size_, o.size_);
    pool_.swap(o.pool_);
  }

  iterator begin() { return {this, Next(0)}; }
  iterator end() { return {this, kEnd}; }
  const_iterator begin() const { return {this, Next(0)}; }
  const_iterator end() const { return {this, kEnd}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t count(HostRef ref) const { return Slot(ref) != nullptr; }

  // The thing of `ref`, null when there is none.
  V* get(HostRef ref) {
    value_type* v = Slot(ref);
    return v ? &v->second : nullptr;
  }
  // The first thing at `ref` or after it, in reference order.
  iterator lower_bound(HostRef ref) { return {this, Next(ref)}; }
  const_iterator lower_bound(HostRef ref) const { return {this, Next(ref)}; }
  iterator find(HostRef ref) { return {this, Slot(ref) ? ref : kEnd}; }
  const_iterator find(HostRef ref) const {
    return {this, Slot(ref) ? ref : kEnd};
  }
  V& at(HostRef ref) {
    if (V* v = get(ref)) return *v;
    throw std::out_of_range("no such reference");
  }
  V& operator[](HostRef ref) {
    if (ref < 0) throw std::out_of_range("negative reference");
    size_t p = static_cast<size_t>(ref) >> kPageBits;
    if (p >= pages_.size()) pages_.resize(p + 1);
    if (!pages_[p]) pages_[p] = std::make_unique<Page>();
    Page& page = *pages_[p];
    size_t i = static_cast<size_t>(ref) & kPageMask;
    if (!page.slot[i]) {
      void* at = pool_.Take();
      try {
        page.slot[i] = new (at) Node(ref);
      } catch (...) {
        pool_.Give(at);
        throw;
      }
      page.live[i / 64] |= uint64_t{1} << (i % 64);
      ++page.count;
      ++size_;
    }
    return page.slot[i]->v.second;
  }
  size_t erase(HostRef ref) {
    if (!Slot(ref)) return 0;
    size_t p = static_cast<size_t>(ref) >> kPageBits;
    size_t i = static_cast<size_t>(ref) & kPageMask;
    Page& page = *pages_[p];
    Destroy(page.slot[i]);
    page.slot[i] = nullptr;
    page.live[i / 64] &= ~(uint64_t{1} << (i % 64));
    --size_;
    // The last page is where new things go: it stays, so that making and
    // erasing one thing over and over does not make and free it each time.
    if (--page.count == 0 && p + 1 < pages_.size()) pages_[p].reset();
    return 1;
  }
  iterator erase(iterator it) {
    HostRef ref = it.at_;
    erase(ref);
    return {this, Next(ref + 1)};
  }
  void clear() {
    for (auto& page : pages_)
      if (page)
        for (Node* n : page->slot)
          if (n) Destroy(n);
    pages_.clear();
    size_ = 0;
    pool_ = NodePool();
  }

 private:
  static constexpr HostRef kEnd = std::numeric_limits<HostRef>::max();
  static constexpr size_t kPageBits = 10;
  static constexpr size_t kPageSize = size_t{1} << kPageBits;
  static constexpr size_t kPageMask = kPageSize - 1;
  // A thing starts a cache line, so that what a walk reads of it (its
  // first fields) shares as few lines as it can.
  struct alignas(64) Node {
    explicit Node(HostRef ref) : v(ref, V()) {}
    value_type v;
  };
  // Things are made in blocks, one after another in the order they are
  // made, so that a walk in reference order reads memory in order; a
  // place given back is taken again before a new block is.
  class NodePool {
   public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    NodePool& operator=(NodePool&& o) noexcept {
      NodePool taken;
      taken.swap(o);
      swap(taken);
      return *this;
    }
    ~NodePool() {
      for (void* b : blocks_) ::operator delete(b, kAlign);
    }
    void* Take() {
      if (free_) {
        Free* f = free_;
        free_ = f->next;
        return f;
      }
      if (used_ == kBlock) {
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(::operator new(sizeof(Node) * kBlock, kAlign));
        used_ = 0;
      }
      return static_cast<char*>(blocks_.back()) + sizeof(Node) * used_++;
    }
    void Give(void* at) { free_ = new (at) Free{free_}; }
    void swap(NodePool& o) noexcept {
      blocks_.swap(o.blocks_);
      std::swap(used_, o.used_);
      std::swap(free_, o.free_);
    }

   private:
    static constexpr size_t kBlock = 256;
    static constexpr std::align_val_t kAlign{alignof(Node)};
    struct Free {
      Free* next;
    };
    std::vector<void*> blocks_;
    size_t used_ = kBlock;  // of the last block
    Free* free_ = nullptr;
  };
  void Destroy(Node* n) {
    n->~Node();
    pool_.Give(n);
  }
  struct Page {
    std::array<Node*, kPageSize> slot{};
    std::array<uint64_t, kPageSize / 64> live{};  // a bit for each slot
    size_t count = 0;
  };

  value_type* Slot(HostRef ref) const {
    if (ref < 0) return nullptr;
    size_t p = static_cast<size_t>(ref) >> kPageBits;
    if (p >= pages_.size() || !pages_[p]) return nullptr;
    Node* n = pages_[p]->slot[static_cast<size_t>(ref) & kPageMask];
    return n ? &n->v : nullptr;
  }
  // The first living reference from `from` on, kEnd when there is none.
  HostRef Next(HostRef from) const {
    if (from < 0 || from == kEnd) return kEnd;
    size_t p = static_cast<size_t>(from) >> kPageBits;
    size_t i = static_cast<size_t>(from) & kPageMask;
    for (; p < pages_.size(); ++p, i = 0) {
      if (!pages_[p]) continue;
      const auto& live = pages_[p]->live;
      for (size_t w = i / 64; w < live.size(); ++w) {
        uint64_t bits = live[w];
        if (w == i / 64) bits &= ~uint64_t{0} << (i % 64);
        if (bits)
          return static_cast<HostRef>(
              (p << kPageBits) + w * 64 +
              static_cast<size_t>(__builtin_ctzll(bits)));
      }
    }
    return kEnd;
  }

  std::vector<std::unique_ptr<Page>> pages_;
  size_t size_ = 0;
  NodePool pool_;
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
  // What a search and a row read or written look at comes first.
  HostRef ref = 0;
  HostRef target = 0;  // document or object
  double type = 0;
  std::array<int32_t, 4> key{};
  int32_t rowSize = 0;
  int32_t rowCount = 0;
  std::vector<uint8_t> rowBytes;  // the rows one after another
  std::vector<uint8_t> flags;
  std::string title;

  uint8_t* Row(int i) { return rowBytes.data() + Offset(i); }
  const uint8_t* Row(int i) const { return rowBytes.data() + Offset(i); }
  // Puts a row of rowSize bytes before row `at` (at the end when `at` is
  // out of range).
  void InsertRow(int at, const uint8_t* bytes) {
    if (at < 0 || at > rowCount) at = rowCount;
    rowBytes.insert(rowBytes.begin() + static_cast<std::ptrdiff_t>(Offset(at)),
                    bytes, bytes + rowSize);
    ++rowCount;
  }

 private:
  size_t Offset(int i) const {
    return static_cast<size_t>(i) * static_cast<size_t>(rowSize);
  }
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
  // Attributes of each document or other target that is not an object
  // (objects list theirs), in creation order.
  RefMap<ShortRefList> attributesOf;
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
  // drawing by place looks again only then.
  uint64_t drawn = 0;
  // The top-level objects those changes touched since the index of places
  // last looked (Redrawn), so that it files again only them; `redrawnAll`
  // when a change touched more than is listed (an opened document, a list
  // grown too long): then it files everything again.
  std::vector<HostRef> redrawn;
  bool redrawnAll = true;
  // The first reference made since the index last looked: objects made
  // since are not listed in `redrawn` (the index walks them by reference),
  // so that what is drawn and erased again in between (a full read of the
  // layer draws every element once) costs it nothing.
  HostRef redrawnFrom = 0;
  // Grows with every change to what the drawing keeps but does not show
  // as geometry: data blocks, highlights, attributes.
  uint64_t edited = 0;
  // The window's zoom factor (screen units per sheet unit), as a person or
  // a script set it.
  double zoom = 1.0;
  // Every cursor request started, in order, as it was handed in: title,
  // menu field and prompt (Windows-1251).
  struct StartedRequest {
    std::string title;
    int32_t menu = 0;
    std::string prompt;
  };
  std::vector<StartedRequest> requests;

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
// What changes what a drawing shows says so: Redrawn(object) for a change
// to one object (or to a part of it), RedrawnAll() when it cannot say which.
void Redrawn(HostRef ref);
void RedrawnAll();
// Applies a transform to an object's geometry (parts of macros are moved
// through the macro's placement instead).
void TransformObject(Object& o, const Affine& t);
// The drawing-coordinate transform of an object's parts.
Affine PlacementOf(const Object& macro);
// Removes a top-level object (and its parts) from everything.
void EraseObject(HostRef ref);
// Deep copy of an object tree into document/layer, returns the new root.
HostRef CopyObjectTree(HostRef ref, HostRef doc, HostRef layer, bool temporary);

// Where a view's drawing lies on its sheet: a point p of the view shows at
// origin + R(angle) * scale * p, in sheet millimetres.  A scale that is not
// a positive number counts as 1.
Affine SheetPlacement(const View& v);
// The view whose layer holds an object; null when none does.
const View* ViewOf(const Object& o);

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
// Whether what the object draws closes round (x, y): a ray from the point
// in every direction meets it (a pick inside a duct's outline).
bool Encloses(HostRef ref, double x, double y);

}  // namespace host

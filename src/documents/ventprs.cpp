/*
 * Turns ducts, fittings, fans and taps into a network of two-point nodes for an external pressure
 * module. ElementToPrsNode splits an element into parts and sorts them into an element list and a
 * tap list; BuildPrsNetwork then works on both through Network. Elements go in first, then each
 * tap splits or joins the straight duct it lies on, and finally open points that coincide are
 * linked. The result goes out twice, as a text file and as a host array whose handle sits in
 * CallPRS, and CallPrsModuleFile passes that record to the module's PRS export. The same element,
 * part and type are also kept as attribute rows on the drawing objects.
 */
#include "ventprs.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

#include "akson.h"
#include "cdic.h"
#include "dlg.h"
#include "doccontext.h"
#include "docmaterials.h"
#include "docsheet.h"
#include "docspec.h"
#include "docvent.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "nativepath.h"
#include "numeric.h"
#include "rtwwin.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "wholefile.h"

namespace {

constexpr const char* kNodeFilePrefix = "Test_PRS_";
// The scheme's name starts with a Latin C.
constexpr const char* kSchemePrefix = "Cхема_системы_для_PRS_";
// The same three keys are used to search for the attribute and to create it. If they change,
// attributes already stored in drawings are no longer found.
constexpr int kAttrKeys[3] = {103, 104, 105};
constexpr uint8_t kAttrFlags[3] = {1, 1, 1};
// A tap's point is on a duct when its distances to the duct's points add up
// to less than the duct's length and half the tolerance.
constexpr double kOnDuct = kPrsTolerance * 0.5;
// A tap closer than this to a duct's point joins that point.
constexpr double kAtEnd = 0.1;
// Cells of the index of the straight ducts (mm).
constexpr double kDuctCell = 1000.0;
// A duct whose box spans more cells is looked at for every tap.
constexpr double kMostDuctCells = 4096;
// Cells this far out are not counted one by one.
constexpr double kFarthestCell = 1e9;

// A text of this file's source (UTF-8) as the library's bytes.
std::string W(const char* utf8) { return FormText(utf8).c_str(); }

// A model coordinate as a node's float; a size truncated to whole mm.
float NodeFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // A NaN becomes 0, and values beyond float range, infinities included, are clamped, because
  // converting them directly would be undefined.
  if (std::isnan(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}
int32_t NodeSize(double v) {
  // The comparison is negated so that a NaN also ends up as 0. Truncation goes toward zero: 250.9
  // gives 250.
  if (!(std::fabs(v) < 2147483647.0)) return 0;
  return static_cast<int32_t>(v);
}

struct Point {
  double x, y, z;
};
Point First(const CVentPRS& n) { return {n.x1, n.y1, n.z1}; }
Point Second(const CVentPRS& n) { return {n.x2, n.y2, n.z2}; }
Point PointOf(const CVentPRS& n, int end) {
  return end == 0 ? First(n) : Second(n);
}
void SetFirst(CVentPRS* n, Point p) {
  n->x1 = static_cast<float>(p.x);
  n->y1 = static_cast<float>(p.y);
  n->z1 = static_cast<float>(p.z);
}
void SetSecond(CVentPRS* n, Point p) {
  n->x2 = static_cast<float>(p.x);
  n->y2 = static_cast<float>(p.y);
  n->z2 = static_cast<float>(p.z);
}
Point EndPointOf(const ElementParams& p, int end) {
  const EndParams e = p.end[end];
  return {e.x, e.y, e.z};
}
double Distance(Point a, Point b) {
  return Distance3D(a.x, a.y, a.z, b.x, b.y, b.z);
}
// Compares axis by axis, so the tolerance is a cube rather than a sphere. LinkNode's search of
// neighbouring cells relies on this per-axis limit.
bool Meet(Point a, Point b) {
  return std::fabs(a.x - b.x) < kPrsTolerance &&
         std::fabs(a.y - b.y) < kPrsTolerance &&
         std::fabs(a.z - b.z) < kPrsTolerance;
}
bool Finite(Point p) { return ::Finite(p.x, p.y, p.z); }

// One entry in a node's link slots; element 0 marks a free slot. The end number is crossed: a
// neighbour's first point (index 0) is stored as 2 and its second (index 1) as 1.
struct Link {
  int32_t element, part, end;
};
Link LinkAt(const CVentPRS& n, int point, int slot) {
  return {n.linkElement[point][slot], n.linkPart[point][slot],
          n.linkEnd[point][slot]};
}
void SetLink(CVentPRS* n, int point, int slot, Link l) {
  n->linkElement[point][slot] = l.element;
  n->linkPart[point][slot] = l.part;
  n->linkEnd[point][slot] = l.end;
}
// The links of a point replaced by up to three.
void SetLinks(CVentPRS* n, int point, std::initializer_list<Link> links) {
  int slot = 0;
  for (const Link& l : links) SetLink(n, point, slot++, l);
  // The slots left over are cleared, so no earlier link of that point survives. The list must not
  // hold more than three links, since SetLink does not check the slot.
  for (; slot < 3; ++slot) SetLink(n, point, slot, {0, 0, 0});
}

// A run has one part, a bend two and a branch three. For other kinds of element no part exists, so
// ElementToPrsNode makes no node for them.
bool HasPart(int type, int part) {
  switch (ElemTypeFacts(type).node) {
    case NetworkNode::kRun:
      return part == 1;
    case NetworkNode::kBend:
      return part == 1 || part == 2;
    case NetworkNode::kBranch:
      return part >= 1 && part <= 3;
  }
  return false;
}
bool IsElbowLike(int type) {
  return ElemTypeFacts(type).node == NetworkNode::kBend;
}
// Part 2 of these types has its own cross-section, taken from end 2; the other parts use the
// section of end 1.
bool SectionOfEnd2(int type, int part) {
  if (part != 2) return false;
  return IsTee(type) || IsTransition(type) || type == kRadialFan;
}

// A transition's end 3 point moved to the middle of ends 1 and 2: x and y
// halfway in plan, z halfway in the x-z plane.
void MiddleOfTransition(ElementParams* p) {
  const EndParams e1 = p->end[0], e2 = p->end[1];
  double mx = e1.x, my = e1.y, mx2 = e1.x, mz = e1.z;
  HostMovePointPolar(e1.x, e1.y, HostLineAngle(e1.x, e1.y, e2.x, e2.y),
                     HostDistance(e1.x, e1.y, e2.x, e2.y) * 0.5, &mx, &my);
  HostMovePointPolar(e1.x, e1.z, HostLineAngle(e1.x, e1.z, e2.x, e2.z),
                     HostDistance(e1.x, e1.z, e2.x, e2.z) * 0.5, &mx2, &mz);
  // Both projections halve the same x span, so the two x values should agree. A larger difference
  // is reported, but the point is stored all the same.
  if (std::fabs(mx - mx2) > 0.1) HostErrorMessage("Error 133N DocVent");
  p->end[2].x = mx;
  p->end[2].y = my;
  p->end[2].z = mz;
}

std::string Formatted(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args while measuring, so the second pass needs its own copy. One
  // byte is added for the terminator and cut off afterwards; a format error gives an empty string.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

// A node's key: element number and part.
int64_t Key(int32_t element, int32_t part) {
  // The part passes through uint32_t so that a negative one cannot spread its sign bits over the
  // element half.
  return (static_cast<int64_t>(element) << 32) |
         static_cast<int64_t>(static_cast<uint32_t>(part));
}

// Cells of a uniform grid over model space.
struct Cell {
  // Cell numbers stay doubles, since those of very distant points would overflow an integer.
  double x, y, z;
  bool operator==(const Cell& o) const {
    return x == o.x && y == o.y && z == o.z;
  }
};
struct CellHash {
  size_t operator()(const Cell& c) const {
    const std::hash<double> h;
    return h(c.x) * 73856093u ^ h(c.y) * 19349663u ^ h(c.z) * 83492791u;
  }
};
// floor, unlike truncation, keeps the cells on both sides of zero the same width: -0.5 falls in
// cell -1 and 0.5 in cell 0.
Cell CellOf(Point p, double size) {
  return {std::floor(p.x / size), std::floor(p.y / size),
          std::floor(p.z / size)};
}
using Grid = std::unordered_map<Cell, std::vector<size_t>, CellHash>;

// The straight ducts of the element list by the cells their boxes cover,
// the box grown by how far off its axis a tap's point may lie on it.
class DuctIndex {
 public:
  void Add(const CVentPRS& d, size_t index) {
    const Point a = First(d), b = Second(d);
    if (!Finite(a) || !Finite(b)) return;  // no point lies on it
    const double length = Distance(a, b);
    // Points whose distances to both ends add up to less than length + t lie in an ellipsoid with
    // half-width sqrt((2*length*t + t*t) / 4). With t = 2.5 that is sqrt(1.25*length + 1.5625),
    // about 35.4 mm for a 1000 mm duct. The constants must be reworked if kOnDuct rises above 2.5,
    // or Near would miss ducts that AddTap should accept.
    const double margin = std::sqrt(1.25 * length + 1.5625) + kOnDuct + 1.0;
    const Cell lo =
        CellOf({std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
                std::min(a.z, b.z) - margin},
               kDuctCell);
    const Cell hi =
        CellOf({std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin,
                std::max(a.z, b.z) + margin},
               kDuctCell);
    const double cells =
        (hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
    const double reach =
        std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z),
                  std::fabs(hi.x), std::fabs(hi.y), std::fabs(hi.z)});
    // The negated tests also catch NaN. The reach test matters even for a box of one cell: at very
    // large values adding 1 to a double changes nothing, and the loops below would not end.
    if (!(cells <= kMostDuctCells) || !(reach < kFarthestCell)) {
      always_.push_back(index);
      return;
    }
    for (double x = lo.x; x <= hi.x; ++x)
      for (double y = lo.y; y <= hi.y; ++y)
        for (double z = lo.z; z <= hi.z; ++z) grid_[{x, y, z}].push_back(index);
  }
  // The ducts a point may lie on, in list order.
  std::vector<size_t> Near(Point p) const {
    std::vector<size_t> out = always_;
    if (Finite(p)) {
      auto it = grid_.find(CellOf(p, kDuctCell));
      if (it != grid_.end())
        out.insert(out.end(), it->second.begin(), it->second.end());
    }
    // List order matters because AddTap takes the first duct that fits.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

 private:
  Grid grid_;
  std::vector<size_t> always_;
};

// Where the nodes are, by (element, part): the first node of each key.
class NodeKeys {
 public:
  void Add(const CVentPRS& n, size_t index) {
    at_.emplace(Key(n.element, n.part), index);
  }
  // The index of the node, or -1.
  long Find(int32_t element, int32_t part) const {
    auto it = at_.find(Key(element, part));
    return it == at_.end() ? -1 : static_cast<long>(it->second);
  }

 private:
  std::unordered_map<int64_t, size_t> at_;
};

// Writes the row of a split part on its object, its layer current for the
// write.
void WriteSplitRow(DocContext* context, const CVentPRS& n) {
  const HostRef current = HostGetCurrent(HOST_CURRENT_LAYER);
  const int currentNumber = current ? HostLayerNumber(current) : 0;
  const bool other = currentNumber != n.layer;
  if (other) HostSetCurrentLayer(n.layer);
  const PrsNodeRow row{n.element, n.part, n.type};
  WritePrsNodeAttr(context, n.object, &row, -1);
  if (other) HostSetCurrentLayer(currentNumber);
}

// The network being linked: the element list with its indexes.
struct Network {
  DocContext* context;
  PrsNodeList nodes;
  NodeKeys keys;
  DuctIndex ducts;
  // Keys of the parts of straight ducts, the split ones included.
  std::set<std::pair<int32_t, int32_t>> ductParts;

  void Append(const CVentPRS& n) {
    // Nodes are added at the end or overwritten in place, not removed or reordered, so the indexes
    // held by keys and ducts stay valid. A duct shortened by Split keeps its old, larger box,
    // which costs an extra distance check but loses no tap.
    nodes.push_back(n);
    keys.Add(n, nodes.size() - 1);
    if (IsStraightDuct(n.type)) {
      ducts.Add(n, nodes.size() - 1);
      const int32_t element = n.element, part = n.part;
      ductParts.insert({element, part});
    }
  }

  // D is split at the tap P's first point into D and a new part N.
  void Split(size_t d, CVentPRS* p) {
    // D keeps its first point and now ends at the tap; N runs from the tap to D's old second point
    // and inherits the links there. The three points meeting at the tap each list the other two.
    CVentPRS D = nodes[d];
    CVentPRS N = D;
    // Looks for the next free part number of the element. When parts 1 and 2 exist and another tap
    // falls on part 1, the new piece becomes part 3.
    int32_t part = D.part + 1;
    const int32_t element = D.element;
    while (ductParts.count({element, part})) ++part;
    N.part = part;
    const Point at = First(*p);
    // Saved before D's second point is relinked below, because these neighbours have to be pointed
    // at N afterwards.
    Link formerSecond[3];
    for (int s = 0; s < 3; ++s) formerSecond[s] = LinkAt(D, 1, s);
    SetSecond(&D, at);
    SetLinks(&D, 1, {{D.element, N.part, 2}, {p->element, p->part, 2}});
    D.expected[1] = 2;
    SetFirst(&N, at);
    SetLinks(&N, 0, {{D.element, D.part, 1}, {p->element, p->part, 2}});
    N.expected[0] = 2;
    SetLinks(p, 0, {{D.element, D.part, 1}, {N.element, N.part, 2}});
    p->expected[0] = 2;
    nodes[d] = D;
    // What met D's second point meets N's now.
    for (const Link& l : formerSecond) {
      if (l.element == 0) continue;
      const long r = keys.Find(l.element, l.part);
      if (r < 0) continue;
      // This reference into the list is why Append(N) waits until after the loop: growing the
      // vector could move the nodes. End 1 in the test below means D's second point; links to its
      // first point stay with D.
      CVentPRS& R = nodes[static_cast<size_t>(r)];
      for (int point = 0; point < 2; ++point)
        for (int s = 0; s < 3; ++s)
          if (R.linkElement[point][s] == D.element &&
              R.linkPart[point][s] == D.part && R.linkEnd[point][s] == 1)
            R.linkPart[point][s] = N.part;
    }
    Append(N);
    WriteSplitRow(context, N);
  }

  // The tap P joins D's point `e` (0 first, 1 second).
  void Join(size_t d, int e, CVentPRS* p) {
    CVentPRS D = nodes[d];
    // Collects what already meets D at this point, up to the first free slot, which the tap takes.
    // These neighbours and the tap are then linked to each other further down.
    std::vector<Link> remembered;
    int filled = -1;
    for (int s = 0; s < 3; ++s) {
      if (D.linkElement[e][s] == 0) {
        SetLink(&D, e, s, {p->element, p->part, 2});
        filled = s;
        break;
      }
      remembered.push_back(LinkAt(D, e, s));
    }
    // The tap has three slots at its first point and D takes one, so two neighbours fit. A third
    // would make AddPrsLink overwrite the last slot.
    if (filled < 0)
      remembered.resize(2);
    else
      D.expected[e] = filled + 1;
    const int dEnd = OtherPrsEnd(context, e + 1);
    for (int s = 0; s < 3; ++s)
      if (p->linkElement[0][s] == 0) {
        SetLink(p, 0, s, {D.element, D.part, dEnd});
        p->expected[0] = s + 1;
        break;
      }
    for (const Link& l : remembered)
      AddPrsLink(context, 0, l.element, l.part, l.end, p);
    for (const Link& l : remembered) {
      const long r = keys.Find(l.element, l.part);
      if (r < 0) continue;
      CVentPRS R = nodes[static_cast<size_t>(r)];
      // Undoes the crossed end number: 2 means the neighbour's first point (index 0), 1 its
      // second.
      const int w = l.end == 2 ? 0 : 1;
      // The neighbour usually lists D already, and AddPrsLink then leaves it as it is, so this
      // adds no duplicate.
      AddPrsLink(context, w, D.element, D.part, dEnd, &R);
      AddPrsLink(context, w, p->element, p->part, 2, &R);
      nodes[static_cast<size_t>(r)] = R;
    }
    nodes[d] = D;
  }

  // A tap onto the straight duct its first point lies on, first in list
  // order; a tap on none is left out.
  void AddTap(CVentPRS p) {
    const Point at = First(p);
    for (size_t k : ducts.Near(at)) {
      const CVentPRS& D = nodes[k];
      if (D.element == p.element || !IsStraightDuct(D.type)) continue;
      const double d1 = Distance(First(D), at);
      const double d2 = Distance(at, Second(D));
      const double d3 = Distance(First(D), Second(D));
      // The excess over the duct's length is far more lenient sideways in the middle than at the
      // ends. On a 1000 mm duct, a point 10 mm off the axis at mid-length gives about 0.2 mm, but
      // 10 mm off at an end gives about 10 mm. A NaN fails the negated test and skips the duct.
      if (!(std::fabs(d1 + d2 - d3) < kOnDuct)) continue;
      // Splitting right at an end would leave a piece of almost no length, so the tap joins the
      // existing point there. If both ends are that close, the second point is chosen.
      if (d1 >= kAtEnd && d2 >= kAtEnd)
        Split(k, &p);
      else
        Join(k, d2 < kAtEnd ? 1 : 0, &p);
      // The tap is appended with its links already set, so LinkNode leaves its first point alone.
      // D must not be used from here on, since Split and Append can move the nodes.
      Append(p);
      return;
    }
  }

  // Links node m to the nodes whose points meet its points with no link.
  void LinkNode(size_t m, const Grid& points) {
    CVentPRS A = nodes[m];
    std::vector<size_t> near;
    for (int ea = 0; ea < 2; ++ea) {
      const Point p = PointOf(A, ea);
      // A filled first slot means the point was linked earlier, by the element's own parts, a tap
      // or a previous node, and it is left as it is.
      if (A.linkElement[ea][0] != 0 || !Finite(p)) continue;
      // Cells are as wide as the tolerance, so two points that meet are at most one cell apart on
      // each axis and the 27 cells around this one cover them.
      const Cell c = CellOf(p, kPrsTolerance);
      for (double dx = -1; dx <= 1; ++dx)
        for (double dy = -1; dy <= 1; ++dy)
          for (double dz = -1; dz <= 1; ++dz) {
            auto it = points.find({c.x + dx, c.y + dy, c.z + dz});
            if (it != points.end())
              near.insert(near.end(), it->second.begin(), it->second.end());
          }
    }
    // Candidates are tried in list order, so an open point is linked to the earliest node that
    // meets it.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (size_t b : near) {
      CVentPRS B = nodes[b];
      if (B.element == A.element) continue;
      for (int ea = 0; ea < 2; ++ea) {
        if (A.linkElement[ea][0] != 0) continue;
        for (int eb = 0; eb < 2; ++eb) {
          if (!Meet(PointOf(A, ea), PointOf(B, eb))) continue;
          SetLink(&A, ea, 0, {B.element, B.part, OtherPrsEnd(context, eb + 1)});
          SetLink(&B, eb, 0, {A.element, A.part, OtherPrsEnd(context, ea + 1)});
          // Both nodes are written back at once, so that later calls see B's point as taken.
          nodes[b] = B;
          nodes[m] = A;
        }
      }
    }
  }

  Grid PointGrid() const {
    Grid g;
    for (size_t i = 0; i < nodes.size(); ++i)
      for (int e = 0; e < 2; ++e) {
        const Point p = PointOf(nodes[i], e);
        if (Finite(p)) g[CellOf(p, kPrsTolerance)].push_back(i);
      }
    return g;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The record handed over
// ---------------------------------------------------------------------------

CallPRS::CallPRS() { std::memset(&rec, 0, sizeof rec); }

// The record owns its node array. Both moves clear the source's handle, which keeps the array from
// being deleted twice.
CallPRS::~CallPRS() {
  const HostRef nodes = rec.nodes;
  if (nodes) HostArrayDelete(nodes);
}

CallPRS::CallPRS(CallPRS&& other) noexcept {
  std::memcpy(&rec, &other.rec, sizeof rec);
  other.rec.nodes = 0;
}

CallPRS& CallPRS::operator=(CallPRS&& other) noexcept {
  // Without this check a self-assignment would delete the array and then keep its dead handle.
  if (this != &other) {
    const HostRef nodes = rec.nodes;
    if (nodes) HostArrayDelete(nodes);
    std::memcpy(&rec, &other.rec, sizeof rec);
    other.rec.nodes = 0;
  }
  return *this;
}

// Frees the items of the node array. It has to match the malloc in AppendPrsNode, so the two must
// change together.
LIBEXPORT void HOSTCALLBACK DelUserFunc2(void* item) { std::free(item); }

// ---------------------------------------------------------------------------
// Nodes of the elements
// ---------------------------------------------------------------------------

bool ElementToPrsNode(DocContext* context, int type, short part, int element,
                      HostRef object, ElementParams record, int layer,
                      PrsNodeList* elements, PrsNodeList* taps, bool draw) {
  if (!HasPart(type, part)) return false;
  CVentPRS n;
  n.element = element;
  n.type = type;
  n.object = object;
  // Air leaves the system at these elements, so the second point expects no link and does not keep
  // the node incomplete.
  if (type == kCeilingDiffuser || type == kGrille) {
    n.terminal = NodeFloat(record.end[2].A);
    n.expected[1] = 0;
  }
  const int32_t code = record.mat.code;
  const int material = context ? FindMaterial(context, code) : -1;
  if (material >= 0) n.material = context->materials[material].value4;
  const EndParams section = record.end[SectionOfEnd2(type, part) ? 1 : 0];
  n.a = NodeSize(section.A);
  n.b = NodeSize(section.B);

  // Has to come before the points are read, because the corner used below is the middle point set
  // here. The record is a copy, so the caller's element is unchanged.
  if (IsTransition(type)) MiddleOfTransition(&record);
  Point first = EndPointOf(record, 0), second = EndPointOf(record, 1);
  const Point corner = EndPointOf(record, 2);
  const Point centre{record.x4, record.y4, record.z4};
  // A tap starts at its centre, the point AddTap looks for on the ducts. It expects two links
  // there, one for each half of a split duct.
  if (IsTap(type)) {
    first = centre;
    n.expected[0] = 2;
  } else if (IsElbowLike(type)) {
    // A bend becomes two segments meeting at the corner: part 1 from end 1 to it, part 2 from it
    // to end 2. They are linked here because LinkNode skips parts of the same element.
    if (part == 1) {
      second = corner;
      SetLinks(&n, 1, {{element, 2, 2}});
    } else {
      first = corner;
      SetLinks(&n, 0, {{element, 1, 1}});
    }
  } else if (IsTee(type)) {
    // Part 1 runs from end 1 to the centre, parts 2 and 3 from the centre to ends 2 and 3. Each
    // part lists the other two at the centre; part 2 of element 7 gets the links (7, 1, 1) and (7,
    // 3, 2).
    if (part == 1) {
      second = centre;
      SetLinks(&n, 1, {{element, 2, 2}, {element, 3, 2}});
      n.expected[1] = 2;
    } else {
      first = centre;
      if (part == 3) second = corner;
      SetLinks(&n, 0, {{element, 1, 1}, {element, part == 2 ? 3 : 2, 2}});
      n.expected[0] = 2;
    }
  }
  n.x1 = NodeFloat(first.x);
  n.y1 = NodeFloat(first.y);
  n.z1 = NodeFloat(first.z);
  n.x2 = NodeFloat(second.x);
  n.y2 = NodeFloat(second.y);
  n.z2 = NodeFloat(second.z);
  if (draw) DrawSegment3D(context, n.x1, n.y1, n.z1, n.x2, n.y2, n.z2, 1);
  n.part = part;
  n.layer = layer;
  (IsTap(type) ? taps : elements)->push_back(n);
  // The row is written at once, so a tap that AddTap later leaves out of the network still has one
  // on its object.
  const PrsNodeRow row{element, part, type};
  WritePrsNodeAttr(context, object, &row, -1);
  return true;
}

// ---------------------------------------------------------------------------
// Linking and the hand-over
// ---------------------------------------------------------------------------

int OtherPrsEnd(DocContext*, int end) { return end == 1 ? 2 : 1; }

// Adds a link unless that element and part are already listed at this point; the end number is not
// compared. The expected count follows the slot used, so a link in the second slot makes it 2.
// When all three slots are taken, the last one is replaced.
void AddPrsLink(DocContext*, int end, int element, int part, int linkEnd,
                CVentPRS* node) {
  if (end != 0 && end != 1) return;
  int slot = 2;
  for (int s = 0; s < 3; ++s)
    if (node->linkElement[end][s] == element && node->linkPart[end][s] == part)
      return;
  for (int s = 0; s < 3; ++s)
    if (node->linkElement[end][s] == 0) {
      slot = s;
      break;
    }
  SetLink(node, end, slot, {element, part, linkEnd});
  node->expected[end] = slot + 1;
}

bool IsPrsNodeComplete(CVentPRS node) {
  for (int e = 0; e < 2; ++e) {
    const int32_t wanted = node.expected[e];
    // The count is capped at three because there are no more slots to look at; zero or less asks
    // for nothing at that point.
    const int expected = std::min<int32_t>(wanted, 3);
    for (int s = 0; s < expected; ++s)
      if (node.linkElement[e][s] == 0) return false;
  }
  return true;
}

std::string PrsNodeLine(const CVentPRS& n) {
  int32_t le[2][3], lp[2][3], lx[2][3];
  for (int e = 0; e < 2; ++e)
    for (int s = 0; s < 3; ++s) {
      le[e][s] = n.linkElement[e][s];
      lp[e][s] = n.linkPart[e][s];
      lx[e][s] = n.linkEnd[e][s];
    }
  // Coordinates go out in pairs by axis (x1 x2, y1 y2, z1 z2), then all six link elements, six
  // parts and six ends. The module reads this text, so the order of the fields must stay.
  return Formatted(
             "%d  %d   %d   %.0f  %.2f   %d  %d    %.2f  %.2f   %.2f  %.2f   "
             "%.2f  %.2f   %d  %d   %d %d %d  %d %d %d  %d %d %d  %d %d %d  "
             "%d %d %d  %d %d %d  %d %ld",
             n.element, n.part, n.type, double{n.terminal}, double{n.material},
             n.a, n.b, double{n.x1}, double{n.x2}, double{n.y1}, double{n.y2},
             double{n.z1}, double{n.z2}, n.expected[0], n.expected[1], le[0][0],
             le[0][1], le[0][2], le[1][0], le[1][1], le[1][2], lp[0][0],
             lp[0][1], lp[0][2], lp[1][0], lp[1][1], lp[1][2], lx[0][0],
             lx[0][1], lx[0][2], lx[1][0], lx[1][1], lx[1][2], n.layer,
             static_cast<long>(n.object)) +
         "\r\n";
}

void AppendPrsNode(DocContext* context, CVentPRS node, std::string* line,
                   HostRef array, bool draw) {
  if (draw)
    DrawSegment3D(context, node.x1, node.y1, node.z1, node.x2, node.y2, node.z2,
                  1);
  // The line is set before the allocation, so the file still gets the node if memory for the array
  // item runs out.
  if (line) *line = PrsNodeLine(node);
  void* copy = std::malloc(sizeof node);
  if (!copy) return;
  std::memcpy(copy, &node, sizeof node);
  // A result of 0 means the array did not take the item, so it is freed here; otherwise it belongs
  // to the array.
  if (HostArrayAdd(array, -1, copy, sizeof node) == 0) std::free(copy);
}

std::string PrsItemsMessage(HostRef array) {
  std::string text = W("Brisora.rtw Принял из дин. массива от Vent_PRS.dll :");
  const int count = HostArrayCount(array);
  for (int i = 0; i < count; ++i) {
    CVentPRS n;
    HostArrayGet(array, i, &n, sizeof n);
    text += Formatted(
        "\n %d %d   %d  \n %.0f  %.2f  \n %d   %d \n %.2lf  %.2lf  %.2lf \n "
        "%.2lf  %.2lf  %.2lf",
        n.element, n.part, n.type, double{n.terminal}, double{n.material}, n.a,
        n.b, double{n.x1}, double{n.y1}, double{n.z1}, double{n.x2},
        double{n.y2}, double{n.z2});
  }
  return text;
}

void CallPrsModule(DocContext* context, CallPRS* call) {
  CallPrsModuleFile(context, call, kPrsModule);
}

void CallPrsModuleFile(DocContext*, CallPRS* call, const char* module) {
  char path[255];
  CopyText(path, module);
  // Each failure shows one message and ends the call. The first names the module as requested, the
  // later ones the path that was found.
  auto refuse = [&](const char* what) {
    HostErrorMessage((DicString(ids::kLibraryErrorText) + " " + what).c_str());
  };
  if (!GlobalVent->LocateModule(path)) {
    refuse(module);
    return;
  }
  HMODULE library = LoadLibraryA(path);
  if (!library) {
    refuse(path);
    return;
  }
  auto prs = reinterpret_cast<PrsExportFn>(GetProcAddress(library, "PRS"));
  if (!prs) {
    FreeLibrary(library);
    refuse(path);
    return;
  }
  // The module gets its own copy of the record: the array stays the one
  // this record frees, whatever the module does with the copy.
  CallPRSRecord handed;
  std::memcpy(&handed, &call->rec, sizeof handed);
  prs(&handed);
  FreeLibrary(library);
  const HostRef nodes = call->rec.nodes;
  if (HostArrayCount(nodes) > 0)
    HostErrorMessage(PrsItemsMessage(nodes).c_str());
}

bool BuildPrsNetwork(DocContext* context, CallPRS call, PrsNodeList elements,
                     PrsNodeList taps, bool draw, bool* fileWritten) {
  if (fileWritten) *fileWritten = true;
  // The path is a fixed character array and is read as a C string below, so it must contain a
  // terminator.
  if (!std::memchr(call.rec.nodeFile, 0, sizeof call.rec.nodeFile)) {
    ShowLongPathMessage(
        std::string(call.rec.nodeFile, sizeof call.rec.nodeFile).c_str());
    return false;
  }
  const std::string nodeFile = call.rec.nodeFile;
  const HostRef array = HostArrayCreate(6, DelUserFunc2);
  // Stored in the record straight away, so that every later return deletes the array through
  // CallPRS. The call is a copy taken by value and lives until the module has finished.
  call.rec.nodes = array;

  Network net{context, {}, {}, {}, {}};
  // A tap adds at most two nodes, itself and the duct piece it splits off: 10 elements and 3 taps
  // need room for 16.
  net.nodes.reserve(elements.size() + taps.size() * 2);
  // Every duct must be in the index before the first tap is placed. A later tap also sees the
  // pieces created by earlier ones.
  for (const CVentPRS& n : elements) net.Append(n);
  elements.clear();
  for (const CVentPRS& p : taps) net.AddTap(p);

  // The start: the first radial fan node.
  for (const CVentPRS& n : net.nodes)
    if (n.type == kRadialFan) {
      call.rec.startElement = n.element;
      call.rec.startObject = n.object;
      break;
    }

  // Complete nodes first, the others after them, each in list order.
  std::string text, line;
  std::vector<bool> written(net.nodes.size(), false);
  // Built after the taps, because Split moves points and adds nodes; LinkNode changes links but no
  // coordinates, so the grid stays valid.
  const Grid points = net.PointGrid();
  for (size_t m = 0; m < net.nodes.size(); ++m) {
    if (written[m]) continue;
    net.LinkNode(m, points);
    if (IsPrsNodeComplete(net.nodes[m])) {
      AppendPrsNode(context, net.nodes[m], &line, array, false);
      text += line;
      written[m] = true;
    }
  }
  // With three nodes of which the second is incomplete, the file and the array both hold the
  // first, the third and then the second.
  for (size_t m = 0; m < net.nodes.size(); ++m)
    if (!written[m]) {
      AppendPrsNode(context, net.nodes[m], &line, array, false);
      text += line;
    }
  // The module reads the node file: after a failed write it would read an
  // old one, or none, so nothing is handed over.
  if (WriteWholeFile(NativeFilePath(nodeFile), text) != 0) {
    HostErrorMessage(
        (DicString(ids::kWriteErrorText) + " " + nodeFile).c_str());
    if (fileWritten) *fileWritten = false;
    return false;
  }

  // Tested after the file is written, so a system without a radial fan still gets its node file,
  // and fileWritten stays true.
  if (call.rec.startElement == 0) {
    ShowLibraryMessage(ids::kNoFanText);
    return false;
  }
  if (draw) {
    const int count = HostArrayCount(array);
    for (int i = 0; i < count; ++i) {
      CVentPRS n;
      if (HostArrayGet(array, i, &n, sizeof n) == sizeof n)
        DrawSegment3D(context, n.x1, n.y1, n.z1, n.x2, n.y2, n.z2, 1);
    }
  }
  CallPrsModule(context, &call);
  return true;
}

// ---------------------------------------------------------------------------
// The node attribute
// ---------------------------------------------------------------------------

int FindPrsNodeAttr(DocContext*, HostRef object, bool remove) {
  const HostRef search = HostFindAttributes(object, kAttrKeys[0], kAttrKeys[1],
                                            kAttrKeys[2], 0, kAttrPrsNodes);
  // Returns -2 when the search cannot be set up, -1 when the object has no such attribute and 0
  // after a removal; otherwise the attribute itself. WritePrsNodeAttr treats anything not above 0
  // as missing.
  if (!search) return -2;
  const HostRef attr = HostAttrFirst(search, 'F', 0);
  if (!attr) return -1;
  if (remove) {
    HostDeleteAttribute(object, attr, "");
    return 0;
  }
  return attr;
}

int CreatePrsNodeAttr(DocContext*, HostRef object) {
  char library[255];
  CopyText(library, GlobalVent->LibConfig().attrLibrary);
  if (!GlobalVent->LocateFile(library)) {
    HostErrorMessage(W("Библиотека атрибутов не определена !").c_str());
    return 0;
  }
  // A new attribute starts with this row. Its element 0 tells WritePrsNodeAttr that the row is
  // still unused.
  static const PrsNodeRow empty{0, 0, 0};
  AttrDescriptor d{};
  for (int i = 0; i < 3; ++i) d.key[i] = kAttrKeys[i];
  d.flags = kAttrFlags;
  d.defaultRow = &empty;
  d.rowSize = sizeof(PrsNodeRow);
  return HostCreateAttribute(object, &d, kAttrPrsNodes, library);
}

void WritePrsNodeAttr(DocContext* context, HostRef object,
                      const PrsNodeRow* row, int count) {
  if (!row) return;
  int attr = FindPrsNodeAttr(context, object, false);
  if (attr <= 0) attr = CreatePrsNodeAttr(context, object);
  if (attr <= 0) return;
  const int size = sizeof(PrsNodeRow);
  if (count >= 0) {
    HostAttrWriteRow(attr, count, kAttrFlags, row, size, "");
    return;
  }
  // With a negative count the unused first row is filled, otherwise a row is appended. For a new
  // bend, part 1 replaces the zero row and part 2 is added, giving two rows.
  PrsNodeRow first{0, 0, 0};
  const bool read = HostAttrReadRow(attr, 0, kAttrFlags, &first, size) > 0;
  const int32_t element = first.element;
  if (read && element == 0)
    HostAttrWriteRow(attr, 0, kAttrFlags, row, size, "");
  else
    HostAttrInsertRow(attr, -1, kAttrFlags, row, size, "");
}

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

std::string PrsNodeFilePath(int kind, int number) {
  char designation[255] = {};
  SystemDesignation(nullptr, designation, kind, number);
  // SafeFileName is applied to the name alone, so the separators in the folder part are left
  // intact.
  return ProjectFolderPart() +
         SafeFileName(std::string(kNodeFilePrefix) + designation) + ".txt";
}

std::string PrsSchemePath(int kind, int number, bool fragment) {
  char designation[255] = {};
  SystemDesignation(nullptr, designation, kind, number);
  // The prefix contains Cyrillic letters and goes through W to match the designation's bytes; the
  // node file's prefix is plain ASCII and needs no conversion.
  return ProjectFolderPart() + SafeFileName(W(kSchemePrefix) + designation) +
         (fragment ? ".frw" : ".cdw");
}

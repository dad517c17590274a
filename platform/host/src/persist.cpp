// persist.cpp - saving a document to a JSON file and opening it again.
//
// File layout ("format": "sketra-document", "version": 1):
//   type          document type byte (informative; must match the record)
//   record        788-byte document record, hex
//   currentView   index into views, -1 none
//   views[]       { number, record (166 bytes hex), currentLayer (index or
//                   -1), layers[] { number, record (134 bytes hex),
//                   objects[] (ids of top-level objects, in order) } }
//   objects[]     every object of the document, each with a file-local id;
//                 macros, compounds and contours list their parts by id.
//                 Optional members are written only when they differ from
//                 the default: style 1, number -1, geometry [], text "",
//                 items [], branches [], parts [], placement [0,0,0],
//                 data "", owner (absent = none), dataFlags 0, record "".
//   attributes[]  { object (id; absent = on the document), type (number),
//                   key [4], rowSize, flags (hex), title, rows [hex] }
//   stamp[]       { cell, lines [text items] }
//   specRows[]    { style, section, columns [{ column, text }] }
//   textStyles[], lineStyles[]   hex records
//
// Texts (Windows-1251 in the model) are UTF-8 strings in the file; a text
// that does not survive the trip through UTF-8 is kept as {"hex": "..."}.
// Binary blocks (records, data blocks, attribute rows) are hex, never
// converted.  A number that is not finite is written as "nan", "inf" or
// "-inf".
//
// Opening builds everything in a scratch structure and checks it whole
// before anything enters the model, so a damaged file changes nothing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "hostinternal.h"
#include "hostmodel.h"
#include "wholefile.h"

namespace host {

// Writes `content` to `path` through a temporary file in the same folder
// that is renamed onto `path` once complete: `path` is either left as it was
// or replaced whole.  On failure returns false and a UTF-8 message.
bool WriteFileAtomic(const std::string& path, const std::string& content,
                     std::string* error) {
  if (path.empty()) {
    if (error) *error = "cannot write " + path + ": no file name given";
    return false;
  }
  int err = WriteWholeFile(path, content);
  if (err != 0 && error)
    *error = "cannot write " + path + ": " + std::strerror(err);
  return err == 0;
}

}  // namespace host

namespace hostdrv {
namespace {

using Json = nlohmann::ordered_json;
using host::Attribute;
using host::Document;
using host::Layer;
using host::Object;
using host::TextItem;
using host::View;

constexpr const char* kFormat = "sketra-document";
constexpr int kVersion = 1;
constexpr std::uintmax_t kMaxFileSize = 256u << 20;
constexpr int kMaxNesting = 64;
// How deep the file's JSON values may nest.  A document nests six deep
// (the document, its views, a view, its layers, a layer, its objects); the
// reader stops at the first value past this, before it holds more of it.
constexpr int kMaxJsonDepth = 16;

// A scale as a person writes it: "1:100", "50:1", with `digits`
// significant digits.
std::string ScaleText(double k, int digits = 10) {
  char b[64];
  if (k >= 1)
    std::snprintf(b, sizeof b, "%.*g:1", digits, k);
  else
    std::snprintf(b, sizeof b, "1:%.*g", digits, 1 / k);
  return b;
}

// A scale outside the range with as many digits as it takes not to read
// as the end of the range it lies beyond (1:1000000.0001, not 1:1000000).
std::string OutsideScaleText(double k) {
  const std::string end =
      ScaleText(k < kMinViewScale ? kMinViewScale : kMaxViewScale);
  for (int digits = 10; digits < 17; ++digits)
    if (ScaleText(k, digits) != end) return ScaleText(k, digits);
  return ScaleText(k, 17);
}

// Why a view record cannot be a view of a drawing, or "" when it can: its
// drawing would lie nowhere on the sheet.  The writer and the reader go by
// the same rule, so that a file the host writes opens again.
std::string ViewRecordFault(const HostViewRecord& rec) {
  const double ox = rec.x, oy = rec.y, turn = rec.angle;
  if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(turn))
    return "the view's origin or angle is not a number";
  return ViewScaleFault(rec.scale);
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

std::string Hex(const uint8_t* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}
std::string Hex(const std::vector<uint8_t>& v) {
  return Hex(v.data(), v.size());
}
template <class Rec>
std::string HexRecord(const Rec& r) {
  return Hex(reinterpret_cast<const uint8_t*>(&r), sizeof(Rec));
}

bool ValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80         ? 1
                 : (c >> 5) == 6  ? 2
                 : (c >> 4) == 14 ? 3
                 : (c >> 3) == 30 ? 4
                                  : 0;
    if (len == 0 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

Json Text(const std::string& cp1251) {
  std::string u = ToUtf8(cp1251);
  if (ValidUtf8(u) && To1251(u) == cp1251) return u;
  Json j = Json::object();
  j["hex"] =
      Hex(reinterpret_cast<const uint8_t*>(cp1251.data()), cp1251.size());
  return j;
}

Json Number(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

Json Numbers(const std::vector<double>& v) {
  Json a = Json::array();
  for (double d : v) a.push_back(Number(d));
  return a;
}

Json Items(const std::vector<TextItem>& items) {
  Json a = Json::array();
  for (const TextItem& t : items) {
    Json j;
    j["kind"] = t.kind;
    j["sign"] = t.sign;
    j["height"] = Number(t.height);
    j["font"] = Text(t.font);
    j["text"] = Text(t.text);
    a.push_back(std::move(j));
  }
  return a;
}

// Collects an object tree (the object first, then its parts), skipping
// references that name nothing and anything met twice.
// `owner` maps each collected object to the object holding it (0: a layer).
void CollectSaved(HostRef ref, HostRef parent,
                  std::map<HostRef, HostRef>& owner,
                  std::vector<const Object*>& out) {
  const Object* o = host::FindObject(ref);
  if (!o || !owner.emplace(ref, parent).second) return;
  out.push_back(o);
  for (HostRef p : o->parts) CollectSaved(p, ref, owner, out);
}

Json ObjectJson(const Object& o, const std::map<HostRef, HostRef>& owner) {
  Json j;
  j["id"] = o.ref;
  j["kind"] = o.kind;
  if (o.style != 1) j["style"] = o.style;
  if (o.number != -1) j["number"] = o.number;
  if (!o.g.empty()) j["geometry"] = Numbers(o.g);
  if (!o.text.empty()) j["text"] = Text(o.text);
  if (!o.items.empty()) j["items"] = Items(o.items);
  if (!o.branches.empty()) {
    Json b = Json::array();
    for (const auto& br : o.branches) b.push_back(Numbers(br));
    j["branches"] = std::move(b);
  }
  if (!o.parts.empty()) {
    Json p = Json::array();
    for (HostRef r : o.parts) {
      auto it = owner.find(r);
      if (it != owner.end() && it->second == o.ref) p.push_back(r);
    }
    j["parts"] = std::move(p);
  }
  if (o.kind == HOK_MACRO || o.px != 0 || o.py != 0 || o.pangle != 0)
    j["placement"] = Numbers({o.px, o.py, o.pangle});
  if (!o.data.empty()) j["data"] = Hex(o.data);
  if (o.hasOwner) {
    Json w;
    w["path"] = Text(o.ownerPath);
    w["title"] = Text(o.ownerTitle);
    w["number"] = o.ownerNumber;
    j["owner"] = std::move(w);
  }
  if (o.dataFlags != 0) j["dataFlags"] = o.dataFlags;
  if (!o.record.empty()) j["record"] = Hex(o.record);
  return j;
}

Json DocumentJson(const Document& d) {
  Json j;
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["type"] = d.rec.type;
  j["record"] = HexRecord(d.rec);

  // Views, layers and the objects they hold.
  std::map<HostRef, HostRef> seen;  // saved object -> its holder
  std::vector<const Object*> objects;
  Json views = Json::array();
  int currentView = -1;
  for (HostRef vr : d.views) {
    const View* v = host::FindView(vr);
    if (!v) continue;
    // A file the reader would refuse is not written.
    const std::string fault = ViewRecordFault(v->rec);
    if (!fault.empty())
      throw std::runtime_error("view " + std::to_string(v->number) + ": " +
                               fault);
    if (vr == d.currentView) currentView = static_cast<int>(views.size());
    Json jv;
    jv["number"] = v->number;
    jv["record"] = HexRecord(v->rec);
    Json layers = Json::array();
    int currentLayer = -1;
    for (HostRef lr : v->layers) {
      const Layer* l = host::FindLayer(lr);
      if (!l) continue;
      if (lr == v->currentLayer) currentLayer = static_cast<int>(layers.size());
      Json jl;
      jl["number"] = l->number;
      jl["record"] = HexRecord(l->rec);
      Json ids = Json::array();
      for (HostRef o : l->objects) {
        size_t before = objects.size();
        CollectSaved(o, 0, seen, objects);
        if (objects.size() > before) ids.push_back(o);
      }
      jl["objects"] = std::move(ids);
      layers.push_back(std::move(jl));
    }
    jv["currentLayer"] = currentLayer;
    jv["layers"] = std::move(layers);
    views.push_back(std::move(jv));
  }
  j["currentView"] = currentView;
  j["views"] = std::move(views);

  // Objects in the order they were made, so a reopened document hands out
  // its references in the same order.
  std::sort(objects.begin(), objects.end(),
            [](const Object* a, const Object* b) { return a->ref < b->ref; });
  Json jo = Json::array();
  for (const Object* o : objects) jo.push_back(ObjectJson(*o, seen));
  j["objects"] = std::move(jo);

  Json attrs = Json::array();
  for (const auto& [ref, a] : host::TheModel().attributes) {
    if (a.target != d.ref && !seen.count(a.target)) continue;
    Json ja;
    if (a.target != d.ref) ja["object"] = a.target;
    ja["type"] = Number(a.type);
    ja["key"] = a.key;
    ja["rowSize"] = a.rowSize;
    ja["flags"] = Hex(a.flags);
    ja["title"] = Text(a.title);
    Json rows = Json::array();
    for (int r = 0; r < a.rowCount; ++r)
      rows.push_back(Hex(a.Row(r), static_cast<size_t>(a.rowSize)));
    ja["rows"] = std::move(rows);
    attrs.push_back(std::move(ja));
  }
  j["attributes"] = std::move(attrs);

  Json stamp = Json::array();
  for (const auto& [cell, c] : d.stamp) {
    Json jc;
    jc["cell"] = cell;
    jc["lines"] = Items(c.lines);
    stamp.push_back(std::move(jc));
  }
  j["stamp"] = std::move(stamp);

  Json rows = Json::array();
  for (const host::SpecRow& r : d.specRows) {
    Json jr;
    jr["style"] = r.style;
    jr["section"] = r.section;
    Json cols = Json::array();
    for (const auto& [col, text] : r.columns) {
      Json jc;
      jc["column"] = col;
      jc["text"] = Text(text);
      cols.push_back(std::move(jc));
    }
    jr["columns"] = std::move(cols);
    rows.push_back(std::move(jr));
  }
  j["specRows"] = std::move(rows);

  Json ts = Json::array(), ls = Json::array();
  for (const auto& s : d.textStyles) ts.push_back(Hex(s));
  for (const auto& s : d.lineStyles) ls.push_back(Hex(s));
  j["textStyles"] = std::move(ts);
  j["lineStyles"] = std::move(ls);
  return j;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

struct Damaged {
  std::string what;
};

// A JSON value with the path that leads to it, for messages.
class In {
 public:
  In(const Json& j, std::string path) : j_(j), path_(std::move(path)) {}
  const Json& json() const { return j_; }
  const std::string& path() const { return path_; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw Damaged{(path_.empty() ? std::string("the file") : path_) + ": " +
                  what};
  }
  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  In operator[](const char* key) const {
    if (!j_.is_object()) Fail("expected an object");
    auto it = j_.find(key);
    if (it == j_.end()) Fail(std::string("missing \"") + key + "\"");
    return In(*it, Join(key));
  }
  In operator[](size_t i) const {
    return In(j_[i], path_ + "[" + std::to_string(i) + "]");
  }
  size_t Size() const {
    if (!j_.is_array()) Fail("expected an array");
    return j_.size();
  }
  int32_t Int() const {
    if (j_.is_number_integer()) {
      if (j_.is_number_unsigned()) {
        auto v = j_.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
          return static_cast<int32_t>(v);
      } else {
        auto v = j_.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() &&
            v <= std::numeric_limits<int32_t>::max())
          return static_cast<int32_t>(v);
      }
      Fail("number out of range");
    }
    Fail("expected a whole number");
  }
  double Double() const {
    if (j_.is_number()) return j_.get<double>();
    if (j_.is_string()) {
      const auto& s = j_.get_ref<const std::string&>();
      if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
      if (s == "inf") return std::numeric_limits<double>::infinity();
      if (s == "-inf") return -std::numeric_limits<double>::infinity();
    }
    Fail("expected a number");
  }
  std::vector<double> Doubles() const {
    std::vector<double> v;
    for (size_t i = 0, n = Size(); i < n; ++i) v.push_back((*this)[i].Double());
    return v;
  }
  const std::string& Str() const {
    if (!j_.is_string()) Fail("expected a string");
    return j_.get_ref<const std::string&>();
  }
  std::vector<uint8_t> Bytes() const {
    const std::string& s = Str();
    if (s.size() % 2) Fail("hex string of odd length");
    std::vector<uint8_t> out(s.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
      int hi = Digit(s[2 * i]), lo = Digit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) Fail("not a hex string");
      out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return out;
  }
  template <class Rec>
  Rec Record(const char* what) const {
    std::vector<uint8_t> b = Bytes();
    if (b.size() != sizeof(Rec))
      Fail(std::string(what) + " record must be " +
           std::to_string(sizeof(Rec)) + " bytes (" +
           std::to_string(2 * sizeof(Rec)) + " hex digits), found " +
           std::to_string(Str().size()) + " hex digits");
    Rec r;
    std::memcpy(&r, b.data(), sizeof(Rec));
    return r;
  }
  // A text: UTF-8 string (converted to Windows-1251) or {"hex": bytes}.
  std::string Text() const {
    if (j_.is_object()) {
      std::vector<uint8_t> b = (*this)["hex"].Bytes();
      return std::string(b.begin(), b.end());
    }
    const std::string& u = Str();
    std::string t = To1251(u);
    if (ToUtf8(t) != u) Fail("text cannot be written in Windows-1251");
    return t;
  }

 private:
  static int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  std::string Join(const char* key) const {
    return path_.empty() ? key : path_ + "." + key;
  }
  const Json& j_;
  std::string path_;
};

std::vector<TextItem> ReadItems(const In& a) {
  std::vector<TextItem> out;
  for (size_t i = 0, n = a.Size(); i < n; ++i) {
    In e = a[i];
    TextItem t;
    t.kind = e["kind"].Int();
    t.sign = e["sign"].Int();
    t.height = e["height"].Double();
    t.font = e["font"].Text();
    t.text = e["text"].Text();
    out.push_back(std::move(t));
  }
  return out;
}

// Geometry numbers each drawable kind needs at least.
int GeometryNeeded(int kind) {
  switch (kind) {
    case HOK_LINE:
      return 4;
    case HOK_ARC:
      return 5;
    case HOK_CIRCLE:
      return 3;
    case HOK_TEXT:
      return 5;
    case HOK_POINT:
      return 2;
    case HOK_ELLIPSE:
      return 5;
    case HOK_ELLIPSE_ARC:
      return 7;
    case HOK_AUX_LINE:
      return 3;
    case HOK_RADIAL_DIM:
      return 4;
    case HOK_LEVEL_MARK:
      return 4;
    case HOK_LEADER:
      return 2;
    case HOK_PARAGRAPH:
      return 4;
    case HOK_COMPOUND:
    case HOK_CONTOUR:
    case HOK_MACRO:
      return 0;
    default:
      return -1;
  }
}

bool HoldsParts(int kind) {
  return kind == HOK_MACRO || kind == HOK_COMPOUND || kind == HOK_CONTOUR;
}

struct ScratchObject {
  Object obj;                  // parts, refs and owners filled in on insert
  std::vector<int32_t> parts;  // file ids
  int view = -1, layer = -1;   // where it was met
  int32_t parent = 0;          // file id of the containing object
  bool placed = false;
};

struct ScratchLayer {
  Layer layer;
  std::vector<int32_t> objects;  // file ids
};

struct ScratchView {
  View view;
  int currentLayer = -1;
  std::vector<ScratchLayer> layers;
};

struct ScratchAttribute {
  Attribute attr;
  int32_t object = 0;  // file id, 0 = on the document
};

struct Scratch {
  Document doc;
  int currentView = -1;
  std::vector<ScratchView> views;
  std::map<int32_t, ScratchObject> objects;  // by file id
  std::vector<ScratchAttribute> attributes;
};

void ReadObject(const In& e, Scratch& s) {
  int32_t id = e["id"].Int();
  if (id <= 0) e["id"].Fail("object id must be positive");
  if (s.objects.count(id))
    e["id"].Fail("object id " + std::to_string(id) + " appears twice");
  ScratchObject so;
  Object& o = so.obj;
  o.kind = e["kind"].Int();
  int need = GeometryNeeded(o.kind);
  if (need < 0) e["kind"].Fail("unknown object kind " + std::to_string(o.kind));
  if (e.Has("style")) o.style = e["style"].Int();
  if (e.Has("number")) o.number = e["number"].Int();
  if (e.Has("geometry")) o.g = e["geometry"].Doubles();
  if (static_cast<int>(o.g.size()) < need)
    e["geometry"].Fail("kind " + std::to_string(o.kind) + " needs " +
                       std::to_string(need) + " numbers, found " +
                       std::to_string(o.g.size()));
  if (e.Has("text")) o.text = e["text"].Text();
  if (e.Has("items")) o.items = ReadItems(e["items"]);
  if (e.Has("branches")) {
    In b = e["branches"];
    for (size_t i = 0, n = b.Size(); i < n; ++i)
      o.branches.push_back(b[i].Doubles());
  }
  if (e.Has("parts")) {
    In p = e["parts"];
    if (!HoldsParts(o.kind) && p.Size() > 0)
      p.Fail("an object of kind " + std::to_string(o.kind) +
             " cannot hold parts");
    for (size_t i = 0, n = p.Size(); i < n; ++i) so.parts.push_back(p[i].Int());
  }
  if (e.Has("placement")) {
    std::vector<double> pl = e["placement"].Doubles();
    if (pl.size() != 3) e["placement"].Fail("expected x, y and angle");
    o.px = pl[0];
    o.py = pl[1];
    o.pangle = pl[2];
  }
  if (e.Has("data")) o.data = e["data"].Bytes();
  if (e.Has("owner")) {
    In w = e["owner"];
    o.hasOwner = true;
    o.ownerPath = w["path"].Text();
    o.ownerTitle = w["title"].Text();
    o.ownerNumber = w["number"].Int();
  }
  if (e.Has("dataFlags")) o.dataFlags = e["dataFlags"].Int();
  if (e.Has("record")) o.record = e["record"].Bytes();
  s.objects.emplace(id, std::move(so));
}

// Places the tree of `root` on layer (view, layer), checking that every
// part exists, belongs to one container only and is not nested too deep.
void PlaceTree(const In& where, int32_t root, int view, int layer, Scratch& s) {
  struct Step {
    int32_t id, parent;
    int depth;
  };
  std::vector<Step> stack{{root, 0, 0}};
  while (!stack.empty()) {
    Step st = stack.back();
    stack.pop_back();
    auto it = s.objects.find(st.id);
    if (it == s.objects.end())
      where.Fail("object id " + std::to_string(st.id) + " does not exist");
    ScratchObject& so = it->second;
    if (so.placed)
      where.Fail("object id " + std::to_string(st.id) +
                 " is held by more than one container");
    if (st.depth > kMaxNesting)
      where.Fail("parts nested deeper than " + std::to_string(kMaxNesting) +
                 " levels");
    so.placed = true;
    so.view = view;
    so.layer = layer;
    so.parent = st.parent;
    for (auto p = so.parts.rbegin(); p != so.parts.rend(); ++p)
      stack.push_back({*p, st.id, st.depth + 1});
  }
}

Scratch ReadDocument(const Json& root) {
  In top(root, "");
  if (!root.is_object()) top.Fail("expected a JSON object");
  Scratch s;
  s.doc.rec = top["record"].Record<HostDocumentRecord>("document");
  if (top.Has("type") && top["type"].Int() != s.doc.rec.type)
    top["type"].Fail("does not match the type byte of the document record");

  for (size_t i = 0, n = top["objects"].Size(); i < n; ++i)
    ReadObject(top["objects"][i], s);

  In views = top["views"];
  if (views.Size() == 0) views.Fail("a document has at least one view");
  std::set<int> viewNumbers;
  for (size_t vi = 0; vi < views.Size(); ++vi) {
    In jv = views[vi];
    ScratchView sv;
    sv.view.number = jv["number"].Int();
    if (!viewNumbers.insert(sv.view.number).second)
      jv["number"].Fail("view number " + std::to_string(sv.view.number) +
                        " appears twice");
    sv.view.rec = jv["record"].Record<HostViewRecord>("view");
    // Where the view lies on the sheet and at what scale: a damaged record
    // would put its drawing nowhere.
    const std::string fault = ViewRecordFault(sv.view.rec);
    if (!fault.empty()) jv["record"].Fail(fault);
    In layers = jv["layers"];
    std::set<int> layerNumbers;
    for (size_t li = 0; li < layers.Size(); ++li) {
      In jl = layers[li];
      ScratchLayer sl;
      sl.layer.number = jl["number"].Int();
      if (!layerNumbers.insert(sl.layer.number).second)
        jl["number"].Fail("layer number " + std::to_string(sl.layer.number) +
                          " appears twice in the view");
      sl.layer.rec = jl["record"].Record<HostLayerRecord>("layer");
      In objs = jl["objects"];
      for (size_t k = 0; k < objs.Size(); ++k) {
        int32_t id = objs[k].Int();
        PlaceTree(objs[k], id, static_cast<int>(vi), static_cast<int>(li), s);
        sl.objects.push_back(id);
      }
      sv.layers.push_back(std::move(sl));
    }
    sv.currentLayer = jv["currentLayer"].Int();
    if (sv.currentLayer < -1 ||
        sv.currentLayer >= static_cast<int>(sv.layers.size()))
      jv["currentLayer"].Fail("no such layer index");
    s.views.push_back(std::move(sv));
  }
  s.currentView = top["currentView"].Int();
  if (s.currentView < -1 || s.currentView >= static_cast<int>(s.views.size()))
    top["currentView"].Fail("no such view index");
  for (const auto& [id, so] : s.objects)
    if (!so.placed)
      top["objects"].Fail("object id " + std::to_string(id) +
                          " is on no layer and in no container");

  In attrs = top["attributes"];
  for (size_t i = 0; i < attrs.Size(); ++i) {
    In ja = attrs[i];
    ScratchAttribute sa;
    if (ja.Has("object")) {
      sa.object = ja["object"].Int();
      if (!s.objects.count(sa.object))
        ja["object"].Fail("object id " + std::to_string(sa.object) +
                          " does not exist");
    }
    Attribute& a = sa.attr;
    a.type = ja["type"].Double();
    In key = ja["key"];
    if (key.Size() != a.key.size()) key.Fail("expected 4 keys");
    for (size_t k = 0; k < a.key.size(); ++k) a.key[k] = key[k].Int();
    a.rowSize = ja["rowSize"].Int();
    if (a.rowSize < 0 || a.rowSize > host::kMaxAttrRowSize)
      ja["rowSize"].Fail("row size " + std::to_string(a.rowSize) +
                         " is outside 0.." +
                         std::to_string(host::kMaxAttrRowSize));
    a.flags = ja["flags"].Bytes();
    a.title = ja["title"].Text();
    In rows = ja["rows"];
    for (size_t r = 0; r < rows.Size(); ++r) {
      std::vector<uint8_t> row = rows[r].Bytes();
      // Every row of an attribute has its row size: an insert or a read
      // goes by the stored size.
      if (row.size() != static_cast<size_t>(a.rowSize))
        rows[r].Fail("a row of " + std::to_string(row.size()) +
                     " bytes in an attribute of " + std::to_string(a.rowSize) +
                     "-byte rows");
      a.InsertRow(a.rowCount, row.data());
    }
    s.attributes.push_back(std::move(sa));
  }

  In stamp = top["stamp"];
  for (size_t i = 0; i < stamp.Size(); ++i) {
    int cell = stamp[i]["cell"].Int();
    if (s.doc.stamp.count(cell))
      stamp[i]["cell"].Fail("cell " + std::to_string(cell) + " appears twice");
    s.doc.stamp[cell].lines = ReadItems(stamp[i]["lines"]);
  }

  In rows = top["specRows"];
  for (size_t i = 0; i < rows.Size(); ++i) {
    In jr = rows[i];
    host::SpecRow r;
    r.style = jr["style"].Int();
    r.section = jr["section"].Int();
    In cols = jr["columns"];
    for (size_t c = 0; c < cols.Size(); ++c) {
      int col = cols[c]["column"].Int();
      if (r.columns.count(col))
        cols[c]["column"].Fail("column " + std::to_string(col) +
                               " appears twice");
      r.columns[col] = cols[c]["text"].Text();
    }
    s.doc.specRows.push_back(std::move(r));
  }

  In ts = top["textStyles"], ls = top["lineStyles"];
  for (size_t i = 0; i < ts.Size(); ++i)
    s.doc.textStyles.push_back(ts[i].Bytes());
  for (size_t i = 0; i < ls.Size(); ++i)
    s.doc.lineStyles.push_back(ls[i].Bytes());
  return s;
}

// Builds the JSON value of a file and refuses, at once, values nested
// deeper than kMaxJsonDepth: a file of nothing but "[" costs no more than
// its bytes, and no deep value reaches code that walks it recursively.
class DepthBoundReader {
 public:
  explicit DepthBoundReader(Json& root) : dom_(root) {}
  bool TooDeep() const { return tooDeep_; }

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) {
    return dom_.number_integer(v);
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    return dom_.number_unsigned(v);
  }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token,
                   const Exception& e) {
    return dom_.parse_error(at, token, e);  // throws it
  }

 private:
  bool Enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

// Moves a checked scratch document into the model with fresh references.
HostRef Insert(Scratch& s, const std::string& path) {
  host::Model& m = host::TheModel();
  Document doc = std::move(s.doc);
  doc.ref = m.NewRef();
  doc.path = path;
  doc.closed = false;

  std::vector<std::vector<HostRef>> layerRefs(s.views.size());
  std::vector<HostRef> viewRefs;
  for (size_t vi = 0; vi < s.views.size(); ++vi) {
    ScratchView& sv = s.views[vi];
    View v = std::move(sv.view);
    v.ref = m.NewRef();
    v.doc = doc.ref;
    for (size_t li = 0; li < sv.layers.size(); ++li) {
      HostRef lr = m.NewRef();
      layerRefs[vi].push_back(lr);
      v.layers.push_back(lr);
    }
    v.currentLayer = sv.currentLayer >= 0 ? layerRefs[vi][sv.currentLayer] : 0;
    viewRefs.push_back(v.ref);
    doc.views.push_back(v.ref);
    m.views[v.ref] = std::move(v);
  }
  doc.currentView = s.currentView >= 0 ? viewRefs[s.currentView] : 0;

  // Objects get references in the order of their file ids.
  std::map<int32_t, HostRef> refOf;
  for (auto& [id, so] : s.objects) refOf[id] = m.NewRef();
  for (auto& [id, so] : s.objects) {
    Object o = std::move(so.obj);
    o.ref = refOf[id];
    o.doc = doc.ref;
    o.layer = layerRefs[so.view][so.layer];
    o.parent = so.parent ? refOf[so.parent] : 0;
    o.temporary = false;
    o.highlighted = false;
    o.parts.clear();
    for (int32_t p : so.parts) o.parts.push_back(refOf[p]);
    m.objects[o.ref] = std::move(o);
  }

  for (size_t vi = 0; vi < s.views.size(); ++vi)
    for (size_t li = 0; li < s.views[vi].layers.size(); ++li) {
      ScratchLayer& sl = s.views[vi].layers[li];
      Layer l = std::move(sl.layer);
      l.ref = layerRefs[vi][li];
      l.doc = doc.ref;
      l.view = viewRefs[vi];
      for (int32_t id : sl.objects) l.objects.push_back(refOf[id]);
      m.layers[l.ref] = std::move(l);
    }

  for (ScratchAttribute& sa : s.attributes) {
    Attribute a = std::move(sa.attr);
    a.ref = m.NewRef();
    a.target = sa.object ? refOf[sa.object] : doc.ref;
    host::AddAttribute(std::move(a));
  }

  HostRef ref = doc.ref;
  host::RedrawnAll();
  m.documents[ref] = std::move(doc);
  m.docOrder.push_back(ref);
  m.activeDoc = ref;
  return ref;
}

}  // namespace

std::string ViewScaleFault(double scale) {
  // 0 is a view whose scale was never set: it draws at 1:1.
  if (scale == 0 || (scale >= kMinViewScale && scale <= kMaxViewScale))
    return "";
  const std::string range =
      ScaleText(kMinViewScale) + " to " + ScaleText(kMaxViewScale);
  if (!std::isfinite(scale) || scale < 0)
    return "the view's scale is not a positive number (a view's scale is " +
           range + ")";
  return "the view's scale " + OutsideScaleText(scale) +
         " is outside the scales a view can have, " + range;
}

bool SaveDocument(HostRef doc, const std::string& path, std::string* error) {
  Document* d = host::FindDocument(doc);
  if (!d || d->closed) {
    if (error) *error = "cannot save: no such open document";
    return false;
  }
  std::string text;
  try {
    text = DocumentJson(*d).dump(1) + "\n";
  } catch (const std::exception& e) {
    if (error) *error = "cannot save " + path + ": " + e.what();
    return false;
  }
  if (!host::WriteFileAtomic(path, text, error)) return false;
  d->path = path;
  return true;
}

HostRef OpenDocument(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> HostRef {
    if (error) *error = "cannot open " + path + ": " + why;
    return 0;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return fail("it is a folder, not a document");
  std::ifstream f(path, std::ios::binary);
  if (!f) return fail(std::strerror(errno));
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  if (size < 0) return fail("cannot read the file");
  if (static_cast<std::uintmax_t>(size) > kMaxFileSize)
    return fail("the file is too large to be a document");
  f.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  if (!f.read(text.data(), size)) return fail("cannot read the file");
  return OpenDocumentText(text, path, error);
}

HostRef OpenDocumentText(const std::string& text, const std::string& path,
                         std::string* error) {
  auto fail = [&](const std::string& why) -> HostRef {
    if (error) *error = "cannot open " + path + ": " + why;
    return 0;
  };
  // Every fault of the reader (bad syntax, a number no double holds, a
  // value of the wrong kind) refuses the file; the model is changed only
  // once the whole document has been read.
  Json root;
  try {
    DepthBoundReader reader(root);
    if (!Json::sax_parse(text, &reader))
      return fail(reader.TooDeep()
                      ? "the file is damaged: values nested deeper than " +
                            std::to_string(kMaxJsonDepth) + " levels"
                      : std::string("the file is damaged: not valid JSON"));
  } catch (const Json::exception& e) {
    return fail("the file is damaged: not valid JSON (" +
                std::string(e.what()) + ")");
  }
  try {
    if (!root.is_object() || !root.contains("format") ||
        root["format"] != kFormat)
      return fail("not a sketra document (\"format\" is not \"" +
                  std::string(kFormat) + "\")");
    auto v = root.find("version");
    if (v == root.end() || !v->is_number_integer() || *v < 1)
      return fail(
          "the file is damaged: \"version\" is missing or not a "
          "positive whole number");
    if (*v > kVersion)
      return fail("written by a newer version of sketra (file version " +
                  v->dump() + ", this one reads up to " +
                  std::to_string(kVersion) + ")");
    Scratch s = ReadDocument(root);
    return Insert(s, path);
  } catch (const Damaged& d) {
    return fail("the file is damaged: " + d.what);
  } catch (const std::exception& e) {
    return fail(std::string("the file is damaged: ") + e.what());
  }
}

}  // namespace hostdrv

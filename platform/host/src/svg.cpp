// svg.cpp - renders a document to an SVG picture a person can read.
//
// Every permanent object of every view and layer is drawn, whatever the
// layer's state; parts of macros, compounds and contours go through their
// placement.  The drawing keeps its own coordinates (y up) inside a group
// flipped by the SVG transform; texts flip back so they read upright.
// Stroke widths, dash lengths and mark sizes are fractions of the drawing's
// extent, so any drawing scale reads the same.  Specification rows and the
// title block's cells are laid out as plain tables below the drawing.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "hostmodel.h"

namespace host {
// persist.cpp: writes a file whole through a temporary file and a rename.
bool WriteFileAtomic(const std::string& path, const std::string& content,
                     std::string* error);
}  // namespace host

namespace hostdrv {
namespace {

using host::Affine;
using host::Box;
using host::Object;

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxNesting = 64;
double Rad(double deg) { return deg * kPi / 180.0; }
double Deg(double rad) { return rad * 180.0 / kPi; }

struct Pt {
  double x, y;
};

// What the picture is made of, in drawing coordinates.
struct Item {
  enum Kind { Line, Poly, Circle, Text, Aux, Mark, Arrow, LevelTri };
  explicit Item(Kind k) : kind(k) {}
  Kind kind;
  int style = 1;
  std::vector<Pt> pts;  // Line: 2, Poly: n, Mark/Arrow/LevelTri: 1
  bool closed = false;  // Poly
  double r = 0;         // Circle radius
  double height = 0;    // Text height (drawing units; 0: relative size)
  double angle = 0;     // Text / Aux / Arrow direction, degrees
  double width = 1;     // Text width factor
  std::string text;     // UTF-8, already cleaned
};

struct LayerGroup {
  std::string label;  // UTF-8
  size_t first = 0;   // index of its first item
};

// UTF-8 text safe for XML: invalid sequences become U+FFFD, control
// characters are dropped (a tab becomes a blank).
std::string CleanUtf8(const std::string& s) {
  std::string out;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80         ? 1
                 : (c >> 5) == 6  ? 2
                 : (c >> 4) == 14 ? 3
                 : (c >> 3) == 30 ? 4
                                  : 0;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k)
      ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (len == 1 && c < 0x20) {
      if (c == '\t') out += ' ';
    } else {
      out.append(s, i, len);
    }
    i += len;
  }
  return out;
}

void ReplaceAll(std::string& s, const std::string& from,
                const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos;
       p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

// A Windows-1251 text of the drawing as UTF-8 for the picture; the host's
// sign codes become the signs they stand for.
std::string Show(const std::string& cp1251) {
  std::string u = CleanUtf8(ToUtf8(cp1251));
  ReplaceAll(u, "@2~", "\xE2\x8C\x80");  // diameter sign
  ReplaceAll(u, "&2", "\xE2\x8C\x80");
  ReplaceAll(u, "@1", "\xC2\xB0");  // degree sign
  return u;
}

size_t CodePoints(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Esc(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Num(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

bool Finite(const std::vector<double>& g, size_t n) {
  if (g.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(g[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Collecting
// ---------------------------------------------------------------------------

class Collector {
 public:
  std::vector<Item> items;

  void Add(HostRef ref, const Affine& t, int depth) {
    const Object* o = host::FindObject(ref);
    if (!o || o->temporary || depth > kMaxNesting) return;
    switch (o->kind) {
      case HOK_MACRO:
      case HOK_COMPOUND:
      case HOK_CONTOUR: {
        Affine inner = t * host::PlacementOf(*o);
        for (HostRef p : o->parts) Add(p, inner, depth + 1);
        return;
      }
      default:
        Primitive(*o, t);
    }
  }

 private:
  static Pt P(const Affine& t, double x, double y) {
    t.Apply(x, y);
    return {x, y};
  }
  // Direction `deg` of the object's coordinates after the transform.
  static double Dir(const Affine& t, double deg) {
    double x = std::cos(Rad(deg)), y = std::sin(Rad(deg)), ox = 0, oy = 0;
    t.Apply(x, y);
    t.Apply(ox, oy);
    return Deg(std::atan2(y - oy, x - ox));
  }

  void Push(Item it) { items.push_back(std::move(it)); }

  void Polyline(std::vector<Pt> pts, int style, bool closed = false) {
    Item it{Item::Poly};
    it.pts = std::move(pts);
    it.style = style;
    it.closed = closed;
    Push(std::move(it));
  }

  void Segment(Pt a, Pt b, int style) {
    Item it{Item::Line};
    it.pts = {a, b};
    it.style = style;
    Push(std::move(it));
  }

  void Label(Pt at, double height, double angle, double width,
             const std::string& utf8) {
    if (utf8.empty()) return;
    Item it{Item::Text};
    it.pts = {at};
    it.height = height;
    it.angle = angle;
    it.width = width > 0 ? width : 1;
    it.text = utf8;
    Push(std::move(it));
  }

  // Elliptic arc from t1 over span degrees (counter-clockwise), sampled.
  void EllipticArc(const Affine& t, double xc, double yc, double a, double b,
                   double turn, double t1, double span, int style,
                   bool closed) {
    int n = std::clamp(static_cast<int>(span / 4), 8, 120);
    double cr = std::cos(Rad(turn)), sr = std::sin(Rad(turn));
    std::vector<Pt> pts;
    for (int i = 0; i <= n - (closed ? 1 : 0); ++i) {
      double u = Rad(t1 + span * i / n);
      double ex = a * std::cos(u), ey = b * std::sin(u);
      pts.push_back(P(t, xc + ex * cr - ey * sr, yc + ex * sr + ey * cr));
    }
    Polyline(std::move(pts), style, closed);
  }

  static double Span(double a1, double a2) {
    double s = std::fmod(a2 - a1, 360.0);
    if (s <= 1e-9) s += 360.0;
    return s;
  }

  static std::string ItemsText(const Object& o) {
    std::string s;
    for (const host::TextItem& i : o.items) s += i.text;
    return s;
  }

  void Primitive(const Object& o, const Affine& t) {
    const auto& g = o.g;
    double s = t.Scale();
    switch (o.kind) {
      case HOK_LINE:
        if (Finite(g, 4)) Segment(P(t, g[0], g[1]), P(t, g[2], g[3]), o.style);
        break;
      case HOK_ARC:
        if (Finite(g, 5))
          EllipticArc(t, g[0], g[1], g[2], g[2], 0, g[3], Span(g[3], g[4]),
                      o.style, false);
        break;
      case HOK_CIRCLE:
        if (Finite(g, 3)) {
          Item it{Item::Circle};
          it.pts = {P(t, g[0], g[1])};
          it.r = std::fabs(g[2]) * s;
          it.style = o.style;
          Push(std::move(it));
        }
        break;
      case HOK_ELLIPSE:
        if (Finite(g, 5))
          EllipticArc(t, g[0], g[1], g[2], g[3], g[4], 0, 360, o.style, true);
        break;
      case HOK_ELLIPSE_ARC:
        if (Finite(g, 7))
          EllipticArc(t, g[0], g[1], g[2], g[3], g[4], g[5], Span(g[5], g[6]),
                      o.style, false);
        break;
      case HOK_POINT:
        if (Finite(g, 2)) {
          Item it{Item::Mark};
          it.pts = {P(t, g[0], g[1])};
          it.style = o.style;
          Push(std::move(it));
        }
        break;
      case HOK_TEXT:
        if (Finite(g, 4))
          Label(P(t, g[0], g[1]), g[2] * s, Dir(t, g[3]),
                g.size() >= 5 && std::isfinite(g[4]) ? g[4] : 1, Show(o.text));
        break;
      case HOK_PARAGRAPH:
        if (Finite(g, 4)) {
          std::string text = Show(o.text);
          for (const host::TextItem& i : o.items) text += Show(i.text);
          Label(P(t, g[0], g[1]), g[3] * s, Dir(t, g[2]), 1, text);
        }
        break;
      case HOK_AUX_LINE:
        if (Finite(g, 3)) {
          Item it{Item::Aux};
          it.pts = {P(t, g[0], g[1])};
          it.angle = Dir(t, g[2]);
          Push(std::move(it));
        }
        break;
      case HOK_RADIAL_DIM:
        if (Finite(g, 4)) {
          double c = std::cos(Rad(g[3])), sn = std::sin(Rad(g[3]));
          Pt centre = P(t, g[0], g[1]);
          Pt tip = P(t, g[0] + g[2] * c, g[1] + g[2] * sn);
          Segment(centre, tip, HOST_STYLE_THIN);
          Item arrow{Item::Arrow};
          arrow.pts = {tip};
          arrow.angle = Dir(t, g[3]);
          Push(std::move(arrow));
          std::string text = Show(!o.text.empty() ? o.text : ItemsText(o));
          if (text.empty()) text = "R" + Num(g[2]);
          // Height 0: sized by the picture.
          double h = !o.items.empty() && o.items[0].height > 0
                         ? o.items[0].height * s
                         : 0;
          double a = Dir(t, g[3]);
          // Keep the text readable: never upside down.
          if (std::cos(Rad(a)) < 0) a += 180;
          Pt mid{(centre.x + tip.x) / 2, (centre.y + tip.y) / 2};
          Item label{Item::Text};
          label.pts = {{mid.x - h * 0.2 * std::sin(Rad(a)),
                        mid.y + h * 0.2 * std::cos(Rad(a))}};
          label.height = h;
          label.angle = a;
          label.text = text;
          Push(std::move(label));
        }
        break;
      case HOK_LEVEL_MARK:
        if (Finite(g, 4)) {
          Pt at = P(t, g[0], g[1]), shelf = P(t, g[2], g[3]);
          Item tri{Item::LevelTri};
          tri.pts = {at};
          Push(std::move(tri));
          std::string text = Show(!o.text.empty() ? o.text : ItemsText(o));
          double h = std::max(std::fabs(shelf.y - at.y) * 0.35, 0.0);
          double len =
              std::max<size_t>(CodePoints(text), 4) * 0.7 * (h > 0 ? h : 1);
          Segment(at, shelf, HOST_STYLE_THIN);
          Segment(shelf, {shelf.x + len, shelf.y}, HOST_STYLE_THIN);
          Item it{Item::Text};
          it.pts = {{shelf.x, shelf.y + (h > 0 ? h * 0.25 : 0)}};
          it.height = h;  // 0: sized by the picture
          it.text = text;
          if (!text.empty()) Push(std::move(it));
        }
        break;
      case HOK_LEADER:
        if (Finite(g, 2)) {
          Pt base = P(t, g[0], g[1]);
          for (const auto& b : o.branches) {
            std::vector<Pt> pts{base};
            for (size_t i = 0; i + 1 < b.size(); i += 2)
              if (std::isfinite(b[i]) && std::isfinite(b[i + 1]))
                pts.push_back(P(t, b[i], b[i + 1]));
            if (pts.size() < 2) continue;
            Item arrow{Item::Arrow};
            arrow.pts = {pts.back()};
            const Pt& prev = pts[pts.size() - 2];
            arrow.angle =
                Deg(std::atan2(pts.back().y - prev.y, pts.back().x - prev.x));
            Polyline(std::move(pts), HOST_STYLE_THIN);
            Push(std::move(arrow));
          }
          std::vector<std::pair<std::string, double>> lines;
          // Sign code 17 puts the diameter sign before the text.
          for (const host::TextItem& i : o.items)
            lines.push_back(
                {(i.sign == 17 ? "⌀" : "") + Show(i.text), i.height * s});
          if (lines.empty() && !o.text.empty())
            lines.push_back({Show(o.text), 0});
          double y = base.y, widest = 0;
          for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            double h = it->second > 0 ? it->second : 3.5 * s;
            Label({base.x, y + h * 0.3}, h, 0, 1, it->first);
            widest = std::max(widest, CodePoints(it->first) * h * 0.6);
            y += h * 1.5;
          }
          if (widest > 0)
            Segment(base, {base.x + widest, base.y}, HOST_STYLE_THIN);
        }
        break;
      default:
        break;
    }
  }
};

// Approximate extent of what an item draws.
void Extent(const Item& it, Box& b) {
  switch (it.kind) {
    case Item::Aux:
      return;  // infinite: drawn across whatever else is there
    case Item::Circle:
      b.Add(it.pts[0].x - it.r, it.pts[0].y - it.r);
      b.Add(it.pts[0].x + it.r, it.pts[0].y + it.r);
      return;
    case Item::Text: {
      double h = it.height, w = CodePoints(it.text) * h * 0.6 * it.width;
      double c = std::cos(Rad(it.angle)), s = std::sin(Rad(it.angle));
      const Pt& p = it.pts[0];
      b.Add(p.x, p.y);
      b.Add(p.x + w * c, p.y + w * s);
      b.Add(p.x - h * s, p.y + h * c);
      b.Add(p.x + w * c - h * s, p.y + w * s + h * c);
      return;
    }
    default:
      for (const Pt& p : it.pts) b.Add(p.x, p.y);
  }
}

// Clips the line through p at `deg` to box b; false when it misses it.
bool ClipAux(const Pt& p, double deg, const Box& b, Pt& a, Pt& e) {
  double dx = std::cos(Rad(deg)), dy = std::sin(Rad(deg));
  double t0 = -1e300, t1 = 1e300;
  auto clip = [&](double d, double lo, double hi, double v) {
    if (std::fabs(d) < 1e-12) return v >= lo && v <= hi;
    double ta = (lo - v) / d, tb = (hi - v) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    return t0 <= t1;
  };
  if (!clip(dx, b.x0, b.x1, p.x) || !clip(dy, b.y0, b.y1, p.y)) return false;
  a = {p.x + t0 * dx, p.y + t0 * dy};
  e = {p.x + t1 * dx, p.y + t1 * dy};
  return true;
}

std::string StyleClass(int style) {
  switch (style) {
    case HOST_STYLE_THIN:
    case HOST_STYLE_AXIS:
    case HOST_STYLE_INNER:
    case HOST_STYLE_DASHED:
    case HOST_STYLE_STROKE:
      return "s" + std::to_string(style);
    default:
      return "s1";
  }
}

// ---------------------------------------------------------------------------
// Tables (specification rows, title block cells), in picture coordinates
// (y down).
// ---------------------------------------------------------------------------

struct Table {
  std::string title;                           // UTF-8
  std::vector<std::vector<std::string>> rows;  // UTF-8; row 0 is the header
};

// Lays a table out at (x, y) with text height h; returns its height.
double EmitTable(const Table& t, double x, double y, double h,
                 std::ostringstream& out, double& widthOut) {
  size_t cols = 0;
  for (const auto& r : t.rows) cols = std::max(cols, r.size());
  std::vector<double> w(cols, 4 * h * 0.6);
  // A cell's text may hold line breaks ("\n"): one line each.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
      size_t end = text.find('\n', start);
      out.push_back(text.substr(
          start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) return out;
      start = end + 1;
    }
  };
  for (const auto& r : t.rows)
    for (size_t c = 0; c < r.size(); ++c)
      for (const std::string& l : lines(r[c]))
        w[c] = std::max(w[c], (CodePoints(l) + 2) * h * 0.65);
  double rowH = h * 1.8, total = 0;
  for (double v : w) total += v;
  widthOut = total;
  out << "<g class=\"table\">\n";
  out << "<text class=\"t\" x=\"" << Num(x) << "\" y=\"" << Num(y + h)
      << "\" font-size=\"" << Num(h * 1.2) << "\" font-weight=\"bold\">"
      << Esc(t.title) << "</text>\n";
  double ry = y + h * 2;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    size_t height = 1;
    for (const std::string& cell : t.rows[r])
      height = std::max(height, lines(cell).size());
    const double cellH = rowH * static_cast<double>(height);
    double cx = x;
    for (size_t c = 0; c < cols; ++c) {
      out << "<rect class=\"cell\" x=\"" << Num(cx) << "\" y=\"" << Num(ry)
          << "\" width=\"" << Num(w[c]) << "\" height=\"" << Num(cellH)
          << "\"/>";
      if (c < t.rows[r].size() && !t.rows[r][c].empty()) {
        double ly = ry + rowH * 0.7;
        for (const std::string& l : lines(t.rows[r][c])) {
          if (!l.empty())
            out << "<text class=\"t\" x=\"" << Num(cx + h * 0.6) << "\" y=\""
                << Num(ly) << "\" font-size=\"" << Num(h) << "\""
                << (r == 0 ? " font-weight=\"bold\"" : "") << ">" << Esc(l)
                << "</text>";
          ly += rowH;
        }
      }
      cx += w[c];
    }
    ry += cellH;
    out << "\n";
  }
  out << "</g>\n";
  return ry - y;
}

// Column captions of the one-system and the summary specification forms.
const std::map<int, const char*> kSpecCaptions = {
    {1, "Поз."}, {2, "Обозначение"},   {3, "Наименование"},
    {4, "Кол."}, {5, "Масса ед., кг"}, {6, "Примечание"}};
const std::map<int, const char*> kSummaryCaptions = {
    {1, "Поз."},
    {2, "Наименование и техническая характеристика"},
    {3, "Тип, марка, обозначение документа"},
    {4, "Код"},
    {5, "Завод-изготовитель"},
    {6, "Единица измерения"},
    {7, "Количество"},
    {8, "Масса единицы, кг"},
    {9, "Примечание"}};

std::vector<Table> Tables(const host::Document& d) {
  std::vector<Table> tables;
  if (d.rec.type == HOST_DOC_SPEC && !d.specRows.empty()) {
    std::vector<int> cols;
    for (const auto& r : d.specRows)
      for (const auto& [c, text] : r.columns)
        if (std::find(cols.begin(), cols.end(), c) == cols.end())
          cols.push_back(c);
    std::sort(cols.begin(), cols.end());
    Table t;
    t.title = "Specification";
    // The column captions of the specification forms this host's style
    // libraries hold (the document's style decides); else the numbers.
    const std::map<int, const char*>* captions = nullptr;
    const int style = d.rec.stampStyle;
    if (style == 146 || style == 300) captions = &kSpecCaptions;
    if (style == 147 || style == 301) captions = &kSummaryCaptions;
    std::vector<std::string> header{"#"};
    for (int c : cols) {
      auto it = captions ? captions->find(c) : kSpecCaptions.end();
      header.push_back(captions && it != captions->end() ? it->second
                                                         : std::to_string(c));
    }
    t.rows.push_back(header);
    int n = 0, section = -1;
    for (const auto& r : d.specRows) {
      if (r.section != section) {
        section = r.section;
        t.rows.push_back({"", "Раздел " + std::to_string(section)});
      }
      std::vector<std::string> row{std::to_string(++n)};
      for (int c : cols) {
        auto it = r.columns.find(c);
        // "\r\n" inside a text breaks the line.
        std::string text, raw = it == r.columns.end() ? "" : it->second;
        for (size_t start = 0;;) {
          size_t end = raw.find("\r\n", start);
          text += Show(raw.substr(start, end == std::string::npos
                                             ? std::string::npos
                                             : end - start));
          if (end == std::string::npos) break;
          text += "\n";
          start = end + 2;
        }
        row.push_back(text);
      }
      t.rows.push_back(std::move(row));
    }
    tables.push_back(std::move(t));
  }
  if (!d.stamp.empty()) {
    Table t;
    t.title = "Title block";
    t.rows.push_back({"cell", "text"});
    for (const auto& [cell, c] : d.stamp) {
      std::string text;
      for (const host::TextItem& i : c.lines) {
        std::string s = Show(i.text);
        if (s.empty()) continue;
        if (!text.empty()) text += " / ";
        text += s;
      }
      t.rows.push_back({std::to_string(cell), text});
    }
    tables.push_back(std::move(t));
  }
  return tables;
}

std::string Render(const host::Document& d) {
  // Collect the drawing, one group per layer.
  Collector col;
  std::vector<LayerGroup> groups;
  for (HostRef vr : d.views) {
    const host::View* v = host::FindView(vr);
    if (!v) continue;
    for (HostRef lr : v->layers) {
      const host::Layer* l = host::FindLayer(lr);
      if (!l) continue;
      std::string name(l->rec.name, strnlen(l->rec.name, sizeof l->rec.name));
      groups.push_back({"view " + std::to_string(v->number) + ", layer " +
                            std::to_string(l->number) +
                            (name.empty() ? "" : " " + Show(name)),
                        col.items.size()});
      for (HostRef o : l->objects) col.Add(o, Affine(), 0);
    }
  }
  // A drawing with a title block lies on its sheet: the sheet's edge, the
  // frame inside it and the title block's outline in the bottom right
  // corner, in the drawing's units (the first view's origin and scale).
  if (d.rec.type == HOST_DOC_MODEL && !d.stamp.empty() && !d.views.empty())
    if (const host::View* v = host::FindView(d.views.front())) {
      static const double kSheets[5][2] = {
          {1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
      const int f = d.rec.sheetFormat <= 4 ? d.rec.sheetFormat : 4;
      double w = kSheets[f][0], h = kSheets[f][1];
      if (!d.rec.landscape && f != 4) std::swap(w, h);
      if (f == 4) std::swap(w, h);  // A4 stands upright
      const double k = v->rec.scale == 0 ? 1.0 : v->rec.scale;
      auto rect = [&](double x0, double y0, double x1, double y1, int style) {
        Item r{Item::Poly};
        r.closed = true;
        r.style = style;
        const std::pair<double, double> corners[] = {
            {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (auto [x, y] : corners)
          r.pts.push_back({(x - v->rec.x) / k, (y - v->rec.y) / k});
        col.items.push_back(std::move(r));
      };
      groups.push_back({"sheet", col.items.size()});
      rect(0, 0, w, h, HOST_STYLE_THIN);
      rect(20, 5, w - 5, h - 5, HOST_STYLE_MAIN);
      rect(w - 5 - 185, 5, w - 5, 60, HOST_STYLE_MAIN);
    }
  const std::vector<Item>& items = col.items;

  Box box;
  for (const Item& it : items) Extent(it, box);
  bool hasAux = std::any_of(items.begin(), items.end(),
                            [](const Item& i) { return i.kind == Item::Aux; });
  if (box.empty && hasAux)
    for (const Item& it : items)
      if (it.kind == Item::Aux) {
        box.Add(it.pts[0].x - 50, it.pts[0].y - 50);
        box.Add(it.pts[0].x + 50, it.pts[0].y + 50);
      }
  double span = box.empty ? 0 : std::max(box.x1 - box.x0, box.y1 - box.y0);
  if (!box.empty && span <= 0) span = 10;
  // One picture unit: a thousandth of the drawing's size.
  double u = box.empty ? 0.5 : span / 1000;
  double margin = std::max(span * 0.05, 20 * u);

  std::ostringstream body;
  if (!items.empty()) {
    Box clip = box;
    clip.x0 -= margin / 2;
    clip.y0 -= margin / 2;
    clip.x1 += margin / 2;
    clip.y1 += margin / 2;
    body << "<g transform=\"scale(1,-1)\">\n";
    for (size_t gi = 0; gi < groups.size(); ++gi) {
      size_t end = gi + 1 < groups.size() ? groups[gi + 1].first : items.size();
      if (groups[gi].first == end) continue;
      body << "<g class=\"layer\" data-name=\"" << Esc(groups[gi].label)
           << "\">\n";
      for (size_t k = groups[gi].first; k < end; ++k) {
        const Item& it = items[k];
        switch (it.kind) {
          case Item::Line:
            body << "<line class=\"" << StyleClass(it.style) << "\" x1=\""
                 << Num(it.pts[0].x) << "\" y1=\"" << Num(it.pts[0].y)
                 << "\" x2=\"" << Num(it.pts[1].x) << "\" y2=\""
                 << Num(it.pts[1].y) << "\"/>\n";
            break;
          case Item::Poly: {
            body << (it.closed ? "<polygon" : "<polyline") << " class=\""
                 << StyleClass(it.style) << "\" points=\"";
            for (size_t i = 0; i < it.pts.size(); ++i)
              body << (i ? " " : "") << Num(it.pts[i].x) << ","
                   << Num(it.pts[i].y);
            body << "\"/>\n";
            break;
          }
          case Item::Circle:
            body << "<circle class=\"" << StyleClass(it.style) << "\" cx=\""
                 << Num(it.pts[0].x) << "\" cy=\"" << Num(it.pts[0].y)
                 << "\" r=\"" << Num(it.r) << "\"/>\n";
            break;
          case Item::Aux: {
            Pt a, e;
            if (ClipAux(it.pts[0], it.angle, clip, a, e))
              body << "<line class=\"aux\" x1=\"" << Num(a.x) << "\" y1=\""
                   << Num(a.y) << "\" x2=\"" << Num(e.x) << "\" y2=\""
                   << Num(e.y) << "\"/>\n";
            break;
          }
          case Item::Mark: {
            double m = 4 * u;
            const Pt& p = it.pts[0];
            body << "<path class=\"mark\" d=\"M" << Num(p.x - m) << ","
                 << Num(p.y) << "H" << Num(p.x + m) << "M" << Num(p.x) << ","
                 << Num(p.y - m) << "V" << Num(p.y + m) << "\"/>\n";
            break;
          }
          case Item::Arrow: {
            double len = 10 * u, half = 3 * u;
            double c = std::cos(Rad(it.angle)), s = std::sin(Rad(it.angle));
            const Pt& p = it.pts[0];
            Pt b{p.x - len * c, p.y - len * s};
            body << "<polygon class=\"arrow\" points=\"" << Num(p.x) << ","
                 << Num(p.y) << " " << Num(b.x - half * s) << ","
                 << Num(b.y + half * c) << " " << Num(b.x + half * s) << ","
                 << Num(b.y - half * c) << "\"/>\n";
            break;
          }
          case Item::LevelTri: {
            double m = 5 * u;
            const Pt& p = it.pts[0];
            body << "<polygon class=\"s2\" points=\"" << Num(p.x) << ","
                 << Num(p.y) << " " << Num(p.x - m) << "," << Num(p.y + m)
                 << " " << Num(p.x + m) << "," << Num(p.y + m) << "\"/>\n";
            break;
          }
          case Item::Text: {
            double h = it.height > 0 ? it.height : 12 * u;
            body << "<text class=\"t\" font-size=\"" << Num(h)
                 << "\" transform=\"translate(" << Num(it.pts[0].x) << " "
                 << Num(it.pts[0].y) << ") rotate(" << Num(it.angle)
                 << ") scale(" << Num(it.width) << " -1)\">" << Esc(it.text)
                 << "</text>\n";
            break;
          }
        }
      }
      body << "</g>\n";
    }
    body << "</g>\n";
  }

  // Picture coordinates of the drawing (y down) and the tables below it.
  double px0 = box.empty ? 0 : box.x0, py0 = box.empty ? 0 : -box.y1;
  double px1 = box.empty ? 0 : box.x1, py1 = box.empty ? 0 : -box.y0;
  double ty = box.empty ? 0 : py1 + margin;
  bool any = !box.empty;
  for (const Table& t : Tables(d)) {
    double w = 0;
    double h = EmitTable(t, px0, ty, 12 * u, body, w);
    px1 = std::max(px1, px0 + w);
    py1 = std::max(py1, ty + h);
    ty += h + margin;
    any = true;
  }
  if (!any) {
    px0 = py0 = 0;
    px1 = py1 = 100;
  }
  double vx = px0 - margin, vy = py0 - margin;
  double vw = px1 - px0 + 2 * margin, vh = py1 - py0 + 2 * margin;
  double pixW = 1200, pixH = std::clamp(pixW * vh / vw, 100.0, 20000.0);

  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(pixW)
      << "\" height=\"" << Num(pixH) << "\" viewBox=\"" << Num(vx) << " "
      << Num(vy) << " " << Num(vw) << " " << Num(vh) << "\">\n"
      << "<title>" << Esc(CleanUtf8(d.path)) << "</title>\n"
      << "<style>\n"
      << "line,polyline,polygon,circle,path{fill:none;stroke:#000;"
         "stroke-linecap:round;stroke-linejoin:round}\n"
      << ".s1{stroke-width:" << Num(1.8 * u) << "}\n"
      << ".s2{stroke-width:" << Num(0.7 * u) << "}\n"
      << ".s3{stroke-width:" << Num(0.7 * u)
      << ";stroke-dasharray:" << Num(24 * u) << " " << Num(4 * u) << " "
      << Num(3 * u) << " " << Num(4 * u) << "}\n"
      << ".s4{stroke-width:" << Num(0.7 * u)
      << ";stroke-dasharray:" << Num(6 * u) << " " << Num(4 * u) << "}\n"
      << ".s5{stroke-width:" << Num(1.0 * u)
      << ";stroke-dasharray:" << Num(12 * u) << " " << Num(6 * u) << "}\n"
      << ".s7{stroke-width:" << Num(2.6 * u) << "}\n"
      << ".aux{stroke:#8aa0c0;stroke-width:" << Num(0.5 * u)
      << ";opacity:0.6}\n"
      << ".mark{stroke-width:" << Num(0.8 * u) << "}\n"
      << ".arrow{fill:#000;stroke:none}\n"
      << ".cell{fill:none;stroke:#000;stroke-width:" << Num(0.6 * u) << "}\n"
      << ".t{fill:#000;stroke:none;font-family:sans-serif}\n"
      << "</style>\n"
      << "<rect x=\"" << Num(vx) << "\" y=\"" << Num(vy) << "\" width=\""
      << Num(vw) << "\" height=\"" << Num(vh)
      << "\" style=\"fill:#fff;stroke:none\"/>\n"
      << body.str() << "</svg>\n";
  return svg.str();
}

}  // namespace

bool RenderSvg(HostRef doc, const std::string& path, std::string* error) {
  host::Document* d = host::FindDocument(doc);
  if (!d) {
    if (error) *error = "cannot render: no such open document";
    return false;
  }
  std::string text;
  try {
    text = Render(*d);
  } catch (const std::exception& e) {
    if (error) *error = "cannot render " + path + ": " + e.what();
    return false;
  }
  return host::WriteFileAtomic(path, text, error);
}

}  // namespace hostdrv

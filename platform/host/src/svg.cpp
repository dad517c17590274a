// svg.cpp - renders a document to an SVG picture a person can read.
//
// Every permanent object of every view and layer is drawn, whatever the
// layer's state; parts of macros, compounds and contours go through their
// placement, and a view's drawing through the view's place on the sheet
// (origin, angle, scale): the picture is in sheet millimetres.  Texts keep
// their heights on the sheet whatever the view's scale (a text's height is
// the height of its capitals).  The drawing keeps its y axis up inside a
// group flipped by the SVG transform; texts flip back so they read upright.
//
// A drawing with a title block is a sheet: the picture is the sheet of its
// format at its size (width and height in mm), with its frame and the
// title block drawn as a stamp in the frame's lower-right corner, each
// cell's text in its box as the form of the document's title-block style
// says (style libraries, ReadStyleForm).  Lines, arrows and marks then have
// their sizes on paper.  Any other drawing has stroke widths and mark sizes
// in fractions of its extent.  A specification is laid out as its form's
// table (section headings and column titles from the form), with its title
// block as a stamp below it.
//
// Classes a reader (or a test) can pick things by: "layer" groups hold the
// views' drawing, "frame" the frame, "stamp" the title block with its
// "stamp-text" lines, "leader-text" and "level-text" the lines of
// designations and elevation marks.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "hostmodel.h"
#include "styles_stamp.h"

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
  std::vector<Pt> pts;   // Line: 2, Poly: n, Mark/Arrow/LevelTri: 1
  bool closed = false;   // Poly
  double r = 0;          // Circle radius
  double height = 0;     // Text height (drawing units; 0: relative size)
  double angle = 0;      // Text / Aux / Arrow direction, degrees
  double width = 1;      // Text width factor
  std::string text;      // UTF-8, already cleaned
  const char* cls = "";  // an extra class (what the item shows)
};

// Texts a reader picks one by one (designations, marks, title-block lines)
// get an id "t<N>", numbered afresh for each picture.
int g_nextTextId = 0;
std::string TextId() {
  return " id=\"t" + std::to_string(++g_nextTextId) + "\"";
}

// The height of capitals as a part of the font size (sans-serif faces).
constexpr double kCapHeight = 0.72;
// Text height on a sheet when an object names none, mm.
constexpr double kSheetText = 3.5;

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
  // The scale of the view being collected: texts keep their sheet heights.
  double viewScale = 1;
  // Text height of objects that name none; 0: sized by the picture.
  double defaultText = 0;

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
             const std::string& utf8, const char* cls = "") {
    if (utf8.empty()) return;
    Item it{Item::Text};
    it.pts = {at};
    it.height = height;
    it.angle = angle;
    it.width = width > 0 ? width : 1;
    it.text = utf8;
    it.cls = cls;
    Push(std::move(it));
  }

  // A text height of the object's coordinates on the sheet: the view's
  // scale does not change it, a frame's scale inside the view does.
  double SheetHeight(const Affine& t, double h) const {
    return h * t.Scale() / (viewScale > 0 ? viewScale : 1);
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
    const double s = t.Scale();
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
          Label(P(t, g[0], g[1]), SheetHeight(t, g[2]), Dir(t, g[3]),
                g.size() >= 5 && std::isfinite(g[4]) ? g[4] : 1, Show(o.text));
        break;
      case HOK_PARAGRAPH:
        if (Finite(g, 4)) {
          std::string text = Show(o.text);
          for (const host::TextItem& i : o.items) text += Show(i.text);
          Label(P(t, g[0], g[1]), SheetHeight(t, g[3]), Dir(t, g[2]), 1, text);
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
                         ? SheetHeight(t, o.items[0].height)
                         : defaultText;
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
          // The text stands on the shelf, which reaches past its end.
          double h = defaultText;
          double len = std::max<size_t>(CodePoints(text), 4) * 0.7 *
                       (h > 0 ? h / kCapHeight : 1);
          Segment(at, shelf, HOST_STYLE_THIN);
          if (shelf.x >= at.x)
            Segment(shelf, {shelf.x + len, shelf.y}, HOST_STYLE_THIN);
          Item it{Item::Text};
          // Left of a shelf drawn to the left, right of one to the right.
          double x0 =
              shelf.x >= at.x ? std::max(at.x, shelf.x - len * 0.5) : shelf.x;
          it.pts = {{x0, shelf.y + (h > 0 ? h * 0.35 : 0)}};
          it.height = h;  // 0: sized by the picture
          it.text = text;
          it.cls = "level-text";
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
            lines.push_back({(i.sign == 17 ? "⌀" : "") + Show(i.text),
                             SheetHeight(t, i.height)});
          if (lines.empty() && !o.text.empty())
            lines.push_back({Show(o.text), 0});
          // The first line stands on the shelf, the second hangs under it.
          double widest = 0;
          for (size_t k = 0; k < lines.size(); ++k) {
            const auto& [text, height] = lines[k];
            double h = height > 0 ? height : SheetHeight(t, kSheetText);
            double y = k == 0 ? base.y + h * 0.4 : base.y - h * (1.4 * k);
            Label({base.x, y}, h, 0, 1, text, "leader-text");
            widest = std::max(widest, CodePoints(text) * h / kCapHeight * 0.6);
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
  std::vector<size_t> headings;                // rows that head a section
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
          const bool heading = std::find(t.headings.begin(), t.headings.end(),
                                         r) != t.headings.end();
          if (!l.empty())
            out << "<text class=\"t" << (heading ? " section-heading" : "")
                << "\" x=\"" << Num(cx + h * 0.6) << "\" y=\"" << Num(ly)
                << "\" font-size=\"" << Num(h) << "\""
                << (r == 0 || heading ? " font-weight=\"bold\"" : "")
                << (heading ? " text-decoration=\"underline\"" : "") << ">"
                << Esc(l) << "</text>";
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

// Breaks a Windows-1251 text at its line breaks ("\r\n" or "\n") into one
// UTF-8 text with "\n" between the lines.
std::string ShowLines(const std::string& raw) {
  std::string text;
  for (size_t start = 0;;) {
    size_t end = raw.find('\n', start);
    std::string line = raw.substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += Show(line);
    if (end == std::string::npos) return text;
    text += "\n";
    start = end + 1;
  }
}

std::string Bounded(const char* p, size_t max) {
  return std::string(p, strnlen(p, max));
}

// The form of the document's style: its title block and, for a
// specification, its sections and columns.
host::StyleForm FormOf(const host::Document& d) {
  return host::ReadStyleForm(
      Bounded(d.rec.styleLibrary, sizeof d.rec.styleLibrary), d.rec.stampStyle);
}

std::vector<Table> Tables(const host::Document& d, const host::StyleForm& f) {
  std::vector<Table> tables;
  if (d.rec.type != HOST_DOC_SPEC || d.specRows.empty()) return tables;
  std::vector<int> cols;
  for (const auto& r : d.specRows)
    for (const auto& [c, text] : r.columns)
      if (std::find(cols.begin(), cols.end(), c) == cols.end())
        cols.push_back(c);
  // Every column the form titles, the empty ones too, as on the form.
  for (const auto& [c, title] : f.columns)
    if (std::find(cols.begin(), cols.end(), c) == cols.end()) cols.push_back(c);
  std::sort(cols.begin(), cols.end());
  Table t;
  const std::string name = Bounded(d.rec.path, sizeof d.rec.path);
  t.title =
      Show(name.substr(std::min(name.size(), name.find_last_of("\\/") + 1)));
  // The titles the form gives its columns; else their numbers.
  std::vector<std::string> header;
  for (int c : cols) {
    auto it = f.columns.find(c);
    header.push_back(it != f.columns.end() ? ShowLines(it->second)
                                           : std::to_string(c));
  }
  t.rows.push_back(header);
  // Section headings stand in the name column: the first after the
  // position's that any row writes.
  size_t nameAt = cols.size() > 1 ? 1 : 0;
  for (size_t i = cols.size(); i-- > 1;)
    for (const auto& r : d.specRows)
      if (r.columns.count(cols[i]) && !r.columns.at(cols[i]).empty())
        nameAt = i;
  int section = -1;
  for (const auto& r : d.specRows) {
    // A heading opens each run of rows of one section.
    if (r.section != section) {
      section = r.section;
      auto it = f.sections.find(section);
      std::vector<std::string> heading(cols.size());
      if (!heading.empty())
        heading[nameAt] = it != f.sections.end()
                              ? ShowLines(it->second)
                              : "Раздел " + std::to_string(section);
      t.rows.push_back(std::move(heading));
      t.headings.push_back(t.rows.size() - 1);
    }
    std::vector<std::string> row;
    for (int c : cols) {
      auto it = r.columns.find(c);
      row.push_back(it == r.columns.end() ? "" : ShowLines(it->second));
    }
    t.rows.push_back(std::move(row));
  }
  tables.push_back(std::move(t));
  return tables;
}

// Sheet formats A0..A4, long side first.
constexpr double kSheetSizes[5][2] = {
    {1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
// The frame's distance from the sheet's edges: left (binding), the others.
constexpr double kFrameLeft = 20, kFrameOther = 5;

struct SheetSize {
  bool on = false;
  double w = 0, h = 0;
};

// A drawing with a title block lies on the sheet of its format.
SheetSize SheetOf(const host::Document& d) {
  SheetSize s;
  if (d.rec.type != HOST_DOC_MODEL || d.stamp.empty()) return s;
  const int f = d.rec.sheetFormat <= 4 ? d.rec.sheetFormat : 4;
  s.on = true;
  s.w = kSheetSizes[f][0];
  s.h = kSheetSizes[f][1];
  // Portrait stands on its short side; A4 always does.
  if (!d.rec.landscape || f == 4) std::swap(s.w, s.h);
  return s;
}

// The lines of a title-block cell as the document holds them (UTF-8).
std::vector<std::string> CellLines(const host::StampCell& c) {
  std::vector<std::string> lines;
  for (const host::TextItem& i : c.lines) {
    std::string text = ShowLines(i.text);
    for (size_t start = 0;;) {
      size_t end = text.find('\n', start);
      std::string l = text.substr(
          start, end == std::string::npos ? std::string::npos : end - start);
      if (!l.empty()) lines.push_back(l);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return lines;
}

// Lines of text inside a box (picture coordinates, y down): as high as the
// box lets them be, up to `cap` mm capitals, squeezed sideways to fit.
void EmitBoxText(const std::vector<std::string>& lines, double x, double y,
                 double w, double h, double cap, const std::string& attrs,
                 std::ostringstream& out) {
  if (lines.empty() || w <= 1 || h <= 0.5) return;
  const double n = static_cast<double>(lines.size());
  const double pitch = 1.45;  // line spacing, in capital heights
  double c = std::min(cap, (h - 1.0) / (n * pitch));
  c = std::max(c, std::min(cap, 0.8));
  const double size = c / kCapHeight;
  const double block = c * (pitch * (n - 1) + 1);
  double baseline = y + (h - block) / 2 + c;
  for (const std::string& l : lines) {
    // Sans-serif letters are about 0.62 of the font size wide.
    const double natural = CodePoints(l) * size * 0.62;
    const double room = w - 1.6;
    const double k = natural > room && natural > 0 ? room / natural : 1.0;
    out << "<text class=\"t stamp-text\"" << TextId() << attrs
        << " font-size=\"" << Num(size) << "\" transform=\"translate("
        << Num(x + 0.8) << " " << Num(baseline) << ")"
        << (k < 1 ? " scale(" + Num(k) + " 1)" : "") << "\">" << Esc(l)
        << "</text>\n";
    baseline += c * pitch;
  }
}

// The title block as a stamp whose lower-right corner is (right, bottom)
// in picture coordinates: the boxes of its form with each cell's text in
// its box.  Cells the form has no box for are listed above the stamp.
// Returns the stamp's height.
double EmitStamp(const host::Document& d, const host::StyleForm& f,
                 double right, double bottom, std::ostringstream& out) {
  const double w = f.width > 0 ? f.width : 185,
               h = f.height > 0 ? f.height : 55;
  const double left = right - w, top = bottom - h;
  out << "<g class=\"stamp\">\n";
  auto rect = [&](double x, double y, double rw, double rh, const char* cls) {
    out << "<rect class=\"" << cls << "\" x=\"" << Num(x) << "\" y=\"" << Num(y)
        << "\" width=\"" << Num(rw) << "\" height=\"" << Num(rh) << "\"/>\n";
  };
  rect(left, top, w, h, "stamp-edge");
  std::set<int> placed;
  for (const host::StyleForm::Cell& c : f.cells) {
    const double x = left + c.x, y = bottom - c.y - c.h;
    rect(x, y, c.w, c.h, "stamp-box");
    if (c.number < 0) {
      if (!c.caption.empty())
        EmitBoxText({Show(c.caption)}, x, y, c.w, c.h, 1.8,
                    " data-caption=\"1\"", out);
      continue;
    }
    auto it = d.stamp.find(c.number);
    if (it == d.stamp.end() || !placed.insert(c.number).second) continue;
    EmitBoxText(CellLines(it->second), x, y, c.w, c.h, 3.5,
                " data-cell=\"" + std::to_string(c.number) + "\"", out);
  }
  std::vector<std::string> rest;
  for (const auto& [cell, c] : d.stamp) {
    if (placed.count(cell)) continue;
    for (const std::string& l : CellLines(c))
      rest.push_back(std::to_string(cell) + ": " + l);
  }
  if (!rest.empty()) {
    const double rh = 4.5 * static_cast<double>(rest.size()) + 1;
    rect(left, top - rh, w, rh, "stamp-box");
    EmitBoxText(rest, left, top - rh, w, rh, 2.5, " data-cell=\"other\"", out);
  }
  out << "</g>\n";
  return h;
}

std::string Render(const host::Document& d) {
  g_nextTextId = 0;
  const SheetSize sheet = SheetOf(d);
  const host::StyleForm form = d.stamp.empty() && d.rec.type != HOST_DOC_SPEC
                                   ? host::StyleForm()
                                   : FormOf(d);
  // Collect the drawing, one group per layer, each view's through its
  // place on the sheet.
  Collector col;
  col.defaultText = sheet.on ? kSheetText : 0;
  std::vector<LayerGroup> groups;
  for (HostRef vr : d.views) {
    const host::View* v = host::FindView(vr);
    if (!v) continue;
    const Affine onSheet = host::SheetPlacement(*v);
    col.viewScale = onSheet.Scale();
    for (HostRef lr : v->layers) {
      const host::Layer* l = host::FindLayer(lr);
      if (!l) continue;
      std::string name(l->rec.name, strnlen(l->rec.name, sizeof l->rec.name));
      groups.push_back({"view " + std::to_string(v->number) + ", layer " +
                            std::to_string(l->number) +
                            (name.empty() ? "" : " " + Show(name)),
                        col.items.size()});
      for (HostRef o : l->objects) col.Add(o, onSheet, 0);
    }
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
  // The sheet is what the picture shows (and whatever lies off it).
  Box drawn = box;
  if (sheet.on) {
    box.Add(0, 0);
    box.Add(sheet.w, sheet.h);
  }
  double span = box.empty ? 0 : std::max(box.x1 - box.x0, box.y1 - box.y0);
  if (!box.empty && span <= 0) span = 10;
  // One picture unit: on a sheet 0.3 mm, else a thousandth of the
  // drawing's size.
  double u = sheet.on ? 0.3 : box.empty ? 0.3 : span / 1000;
  double margin = sheet.on ? 0 : std::max(span * 0.05, 20 * u);
  if (sheet.on && !drawn.empty &&
      (drawn.x0 < 0 || drawn.y0 < 0 || drawn.x1 > sheet.w ||
       drawn.y1 > sheet.h))
    margin = 10;  // the drawing runs off the sheet: show how far

  std::ostringstream body;
  if (!items.empty() || sheet.on) {
    Box clip = box;
    clip.x0 -= margin / 2;
    clip.y0 -= margin / 2;
    clip.x1 += margin / 2;
    clip.y1 += margin / 2;
    body << "<g transform=\"scale(1,-1)\">\n";
    if (sheet.on) {
      // The sheet's edge and the frame inside it.
      body << "<g class=\"sheet\">\n<polygon class=\"s2 sheet-edge\" "
              "points=\"0,0 "
           << Num(sheet.w) << ",0 " << Num(sheet.w) << "," << Num(sheet.h)
           << " 0," << Num(sheet.h)
           << "\"/>\n<polygon class=\"s7 frame\" points=\"" << Num(kFrameLeft)
           << "," << Num(kFrameOther) << " " << Num(sheet.w - kFrameOther)
           << "," << Num(kFrameOther) << " " << Num(sheet.w - kFrameOther)
           << "," << Num(sheet.h - kFrameOther) << " " << Num(kFrameLeft) << ","
           << Num(sheet.h - kFrameOther) << "\"/>\n</g>\n";
    }
    for (size_t gi = 0; gi < groups.size(); ++gi) {
      size_t end = gi + 1 < groups.size() ? groups[gi + 1].first : items.size();
      if (groups[gi].first == end) continue;
      body << "<g class=\"layer\" data-name=\"" << Esc(groups[gi].label)
           << "\">\n";
      for (size_t k = groups[gi].first; k < end; ++k) {
        const Item& it = items[k];
        const std::string extra =
            *it.cls ? std::string(" ") + it.cls : std::string();
        switch (it.kind) {
          case Item::Line:
            body << "<line class=\"" << StyleClass(it.style) << extra
                 << "\" x1=\"" << Num(it.pts[0].x) << "\" y1=\""
                 << Num(it.pts[0].y) << "\" x2=\"" << Num(it.pts[1].x)
                 << "\" y2=\"" << Num(it.pts[1].y) << "\"/>\n";
            break;
          case Item::Poly: {
            body << (it.closed ? "<polygon" : "<polyline") << " class=\""
                 << StyleClass(it.style) << extra << "\" points=\"";
            for (size_t i = 0; i < it.pts.size(); ++i)
              body << (i ? " " : "") << Num(it.pts[i].x) << ","
                   << Num(it.pts[i].y);
            body << "\"/>\n";
            break;
          }
          case Item::Circle:
            body << "<circle class=\"" << StyleClass(it.style) << extra
                 << "\" cx=\"" << Num(it.pts[0].x) << "\" cy=\""
                 << Num(it.pts[0].y) << "\" r=\"" << Num(it.r) << "\"/>\n";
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
            body << "<text class=\"t" << extra << "\""
                 << (*it.cls ? TextId() : std::string()) << " font-size=\""
                 << Num(h / kCapHeight) << "\" transform=\"translate("
                 << Num(it.pts[0].x) << " " << Num(it.pts[0].y) << ") rotate("
                 << Num(it.angle) << ") scale(" << Num(it.width) << " -1)\">"
                 << Esc(it.text) << "</text>\n";
            break;
          }
        }
      }
      body << "</g>\n";
    }
    body << "</g>\n";
  }

  // Picture coordinates of the drawing (y down), then the tables and a
  // title block that lies on no sheet below it.
  double px0 = box.empty ? 0 : box.x0, py0 = box.empty ? 0 : -box.y1;
  double px1 = box.empty ? 0 : box.x1, py1 = box.empty ? 0 : -box.y0;
  double ty = box.empty ? 0 : py1 + margin;
  bool any = !box.empty;
  for (const Table& t : Tables(d, form)) {
    double w = 0;
    double h = EmitTable(t, px0, ty, 12 * u, body, w);
    px1 = std::max(px1, px0 + w);
    py1 = std::max(py1, ty + h);
    ty += h + std::max(margin, 5.0);
    any = true;
  }
  if (sheet.on) {
    EmitStamp(d, form, sheet.w - kFrameOther, -kFrameOther, body);
  } else if (!d.stamp.empty()) {
    const double w = form.width > 0 ? form.width : 185;
    const double right = std::max(px1, px0 + w);
    const double h = EmitStamp(d, form, right,
                               ty + (form.height > 0 ? form.height : 55), body);
    px1 = std::max(px1, right);
    py1 = std::max(py1, ty + h);
    any = true;
  }
  if (!any) {
    px0 = py0 = 0;
    px1 = py1 = 100;
  }
  double vx = px0 - margin, vy = py0 - margin;
  double vw = px1 - px0 + 2 * margin, vh = py1 - py0 + 2 * margin;
  if (!sheet.on && box.empty) {
    vx -= 5;
    vy -= 5;
    vw += 10;
    vh += 10;
  }
  // A sheet is as large as on paper; any other picture 1200 pixels wide.
  std::string width, height;
  if (sheet.on) {
    width = Num(vw) + "mm";
    height = Num(vh) + "mm";
  } else {
    width = "1200";
    height = Num(std::clamp(1200 * vh / vw, 100.0, 20000.0));
  }
  // Line widths: on a sheet as drawn on paper (0.5 mm main lines).
  const double main = sheet.on ? 0.5 : 1.8 * u;
  const double thin = sheet.on ? 0.25 : 0.7 * u;

  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
      << "\" height=\"" << height << "\" viewBox=\"" << Num(vx) << " "
      << Num(vy) << " " << Num(vw) << " " << Num(vh) << "\">\n"
      << "<title>" << Esc(CleanUtf8(d.path)) << "</title>\n"
      << "<style>\n"
      << "line,polyline,polygon,circle,path,rect{fill:none;stroke:#000;"
         "stroke-linecap:round;stroke-linejoin:round}\n"
      << ".s1{stroke-width:" << Num(main) << "}\n"
      << ".s2{stroke-width:" << Num(thin) << "}\n"
      << ".s3{stroke-width:" << Num(thin) << ";stroke-dasharray:" << Num(24 * u)
      << " " << Num(4 * u) << " " << Num(3 * u) << " " << Num(4 * u) << "}\n"
      << ".s4{stroke-width:" << Num(thin) << ";stroke-dasharray:" << Num(6 * u)
      << " " << Num(4 * u) << "}\n"
      << ".s5{stroke-width:" << Num(1.0 * u)
      << ";stroke-dasharray:" << Num(12 * u) << " " << Num(6 * u) << "}\n"
      << ".s7{stroke-width:" << Num(sheet.on ? 0.7 : 2.6 * u) << "}\n"
      << ".aux{stroke:#8aa0c0;stroke-width:" << Num(0.5 * u)
      << ";opacity:0.6}\n"
      << ".mark{stroke-width:" << Num(0.8 * u) << "}\n"
      << ".arrow{fill:#000;stroke:none}\n"
      << ".cell{fill:none;stroke:#000;stroke-width:" << Num(thin) << "}\n"
      << ".stamp-edge{stroke-width:" << Num(sheet.on ? 0.7 : 2 * thin) << "}\n"
      << ".stamp-box{stroke-width:" << Num(thin) << "}\n"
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

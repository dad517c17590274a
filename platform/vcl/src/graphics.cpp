// graphics.cpp - the recording canvas, bitmaps, pictures, image lists, the
// Windows-style text and edge calls, and the SVG rendering of a recording.
#include "vcl/graphics.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "nativefile.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Colours and fonts
// ---------------------------------------------------------------------------
TColor ColorToRGB(TColor c) {
  // A value below 0x80000000 is a plain colour, of which the low 24 bits are kept. With the top
  // bit set, the low byte is an index into the system colours, answered here from a fixed table,
  // so the result does not depend on the colour scheme of the machine. An index without a case
  // gives silver.
  if ((uint32_t)c < 0x80000000u) return c & 0xFFFFFF;
  switch ((uint32_t)c & 0xFF) {
    case 0x05:  // window
    case 0x0E:  // highlight text
    case 0x14:  // button highlight
      return clWhite;
    case 0x06:  // window frame
    case 0x08:  // window text
    case 0x12:  // button text
      return clBlack;
    case 0x0D:  // highlight
      return clNavy;
    case 0x0F:  // button face
    case 0x00:  // scroll bar
      return clSilver;
    case 0x10:  // button shadow
    case 0x11:  // grey text
      return clGray;
    case 0x18:  // info background
      return RGBColor(255, 255, 225);
    case 0x01:  // desktop
      return clTeal;
    case 0x02:  // active caption
      return clNavy;
    default:
      return clSilver;
  }
}

// TColor keeps red in its low byte and blue in its third, while HTML writes red first, so the
// bytes are taken from the low end up: 0x0000FF gives #FF0000. System colours go through
// ColorToRGB first.
std::string ColorToHtml(TColor c) {
  TColor r = ColorToRGB(c);
  char buf[16];
  snprintf(buf, sizeof buf, "#%02X%02X%02X", r & 255, (r >> 8) & 255,
           (r >> 16) & 255);
  return buf;
}

// A height of zero or below is turned from pixels at 96 per inch back into points at 72 per inch.
// After SetSize(10) the stored height is -13, and 13 * 72 / 96 = 9.75 rounds back to 10.
int TFont::Size() const {
  if (height_ > 0) return height_;  // already given as a cell height
  return (int)std::lround(-height_ * 72.0 / 96.0);
}
// The result is stored negative because Size returns a positive height unconverted. 10 points are
// 10 * 96 / 72 = 13.33 pixels, stored as -13.
void TFont::SetSize(int points) {
  height_ = -(int)std::lround(points * 96.0 / 72.0);
}

namespace {
// Characters all count as half the pixel height wide, so measuring needs no font data: a height of
// 13 gives 6.5, rounded to 7. The minimum of 1 keeps a tiny font from measuring as nothing.
int CharWidth(const TFont& f) {
  return std::max(1, (int)std::lround(f.PixelHeight() / 2.0));
}
// A line is a fifth taller than the font: a height of 13 gives 15.6, rounded to 16.
int LineHeight(const TFont& f) {
  return std::max(1, (int)std::lround(f.PixelHeight() * 1.2));
}
// An op of `kind` through points or over a rectangle.
TCanvasOp PointsOp(TCanvasOp::Kind kind, std::vector<TPoint> pts) {
  TCanvasOp op;
  op.kind = kind;
  op.pts = std::move(pts);
  return op;
}
TCanvasOp RectOp(TCanvasOp::Kind kind, const TRect& r) {
  TCanvasOp op;
  op.kind = kind;
  op.rect = r;
  return op;
}
// A text of w x h pixels from (x, y); its rectangle is left for the caller.
TCanvasOp TextOp(int x, int y, std::string text, int w, int h) {
  TCanvasOp op = PointsOp(TCanvasOp::Text, {{x, y}});
  op.text = std::move(text);
  op.textWidth = w;
  op.textHeight = h;
  return op;
}
// A picture of w x h pixels stretched over r.
TCanvasOp PictureOp(const TRect& r, std::string name, int w, int h) {
  TCanvasOp op = RectOp(TCanvasOp::Picture, r);
  op.pictureName = std::move(name);
  op.pictureWidth = w;
  op.pictureHeight = h;
  return op;
}
}  // namespace

// ---------------------------------------------------------------------------
// TCanvas
// ---------------------------------------------------------------------------
TCanvas::TCanvas() : Pen(new TPen), Brush(new TBrush), Font(new TFont) {}
// The canvas owns its pen, brush and font. Record reads through all three pointers, so they must
// stay set for as long as anything is drawn.
TCanvas::~TCanvas() {
  delete Pen;
  delete Brush;
  delete Font;
}

// The tools are copied into the op by value, so changing Pen, Brush or Font later leaves earlier
// ops as they were drawn. Whatever the caller put in these three fields is overwritten here; a
// different value has to be set after the call, as SetPixel does.
void TCanvas::Record(TCanvasOp op) {
  op.pen = *Pen;
  if (op.kind != TCanvasOp::Pixel) op.pen = *Pen;
  op.brush = *Brush;
  op.font = *Font;
  ops_.push_back(std::move(op));
}

// Records nothing; it only sets the point from which the next LineTo starts.
void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }
// The end point becomes the new pen position, so successive calls draw a connected path.
void TCanvas::LineTo(int x, int y) {
  Record(PointsOp(TCanvasOp::Line, {penPos_, {x, y}}));
  penPos_ = {x, y};
}
// lastIndex is the index of the last point and not a count, so 3 means four points. Polygon and
// PolyBezier take their arrays the same way.
void TCanvas::Polyline(const TPoint* pts, int lastIndex) {
  if (!pts || lastIndex < 0) return;
  Polyline(std::vector<TPoint>(pts, pts + lastIndex + 1));
}
void TCanvas::Polyline(const std::vector<TPoint>& pts) {
  Record(PointsOp(TCanvasOp::Polyline, pts));
}
void TCanvas::Polygon(const TPoint* pts, int lastIndex) {
  if (!pts || lastIndex < 0) return;
  Record(PointsOp(TCanvasOp::Polygon,
                  std::vector<TPoint>(pts, pts + lastIndex + 1)));
}
void TCanvas::PolyBezier(const TPoint* pts, int lastIndex) {
  if (!pts || lastIndex < 0) return;
  PolyBezier(std::vector<TPoint>(pts, pts + lastIndex + 1));
}
void TCanvas::PolyBezier(const std::vector<TPoint>& pts) {
  // Windows draws nothing unless the count is 1 + 3n.
  if (pts.size() < 4 || (pts.size() - 1) % 3 != 0) return;
  Record(PointsOp(TCanvasOp::PolyBezier, pts));
}
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Record(RectOp(TCanvasOp::Rectangle, {x1, y1, x2, y2}));
}
void TCanvas::FillRect(const TRect& r) {
  Record(RectOp(TCanvasOp::FillRect, r));
}
void TCanvas::FrameRect(const TRect& r) {
  Record(RectOp(TCanvasOp::FrameRect, r));
}
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Record(RectOp(TCanvasOp::Ellipse, {x1, y1, x2, y2}));
}
void TCanvas::DrawFocusRect(const TRect& r) {
  Record(RectOp(TCanvasOp::FocusRect, r));
}
// The text's rectangle is its measured size, and the pen moves to the right end of the text so
// that a following LineTo starts there.
void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  TCanvasOp op = TextOp(x, y, text.str(), TextWidth(text), TextHeight(text));
  op.rect = {x, y, x + op.textWidth, y + op.textHeight};
  Record(op);
  penPos_ = {x + op.textWidth, y};
}
// Unlike TextOut, this keeps the caller's rectangle and leaves the pen position alone.
void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
  TCanvasOp op = TextOp(x, y, text.str(), TextWidth(text), TextHeight(text));
  op.rect = r;  // clipping rectangle
  Record(op);
}
// Length counts Windows-1251 bytes, one per character, so with a character width of 7 a text of
// five letters is 35 wide.
int TCanvas::TextWidth(const AnsiString& text) const {
  return text.Length() * CharWidth(*Font);
}
// The height is that of one line whatever the text holds; line breaks in it add nothing.
int TCanvas::TextHeight(const AnsiString&) const { return LineHeight(*Font); }
void TCanvas::Draw(int x, int y, TGraphic* g) {
  if (!g) return;
  StretchDraw({x, y, x + g->Width(), y + g->Height()}, g);
}
// Only the name and size of the graphic are recorded, not its pixels, so the op does not refer to
// g after the call.
void TCanvas::StretchDraw(const TRect& r, const TGraphic* g) {
  if (!g) return;
  Record(PictureOp(r, g->SourceName.str(), g->Width(), g->Height()));
}
void TCanvas::SetPixel(int x, int y, TColor c) {
  Record(PointsOp(TCanvasOp::Pixel, {{x, y}}));
  // Record has just filled in the canvas pen, so the pixel's own colour is put into the stored op
  // afterwards. Pen itself keeps its colour.
  ops_.back().pen.Color = c;
}
// The handle is the canvas pointer under another type. FromHandle merely casts back, so it may be
// given nothing but a value from Handle or null, and the handle is good only while the canvas
// lives.
HDC TCanvas::Handle() { return reinterpret_cast<HDC>(this); }
TCanvas* TCanvas::FromHandle(HDC dc) { return reinterpret_cast<TCanvas*>(dc); }

namespace {
// Compares what decides whether a second XOR drawing covers the first: kind, pen, points and
// rectangle. The pen mode is part of it, so an XOR line does not match an ordinary line in the
// same place.
bool SameOp(const TCanvasOp& a, const TCanvasOp& b) {
  if (a.kind != b.kind || a.pen.Mode != b.pen.Mode) return false;
  if (a.pen.Color != b.pen.Color || a.pen.Width != b.pen.Width ||
      a.pen.Style != b.pen.Style)
    return false;
  if (a.pts.size() != b.pts.size()) return false;
  for (size_t i = 0; i < a.pts.size(); ++i)
    if (a.pts[i].x != b.pts[i].x || a.pts[i].y != b.pts[i].y) return false;
  return a.rect == b.rect;
}
}  // namespace

// Replays XOR drawing without pixels: drawing the same shape twice in an XOR mode removes it. For
// a line L in XOR mode, a rectangle and L again, the result holds just the rectangle; a third L
// would show once more. The recording itself is not changed.
std::vector<TCanvasOp> TCanvas::Visible() const {
  std::vector<TCanvasOp> out;
  for (const TCanvasOp& op : ops_) {
    bool xorMode = op.pen.Mode == pmNotXor || op.pen.Mode == pmXor;
    if (xorMode) {
      bool erased = false;
      // Searches from the newest op back, so a repeat cancels the latest matching drawing. The
      // test decrements i before use, which lets an unsigned index stop at 0.
      for (size_t i = out.size(); i-- > 0;) {
        if (SameOp(out[i], op)) {
          out.erase(out.begin() + i);
          erased = true;
          break;
        }
      }
      if (erased) continue;
    }
    out.push_back(op);
  }
  return out;
}

// ---------------------------------------------------------------------------
// SVG
// ---------------------------------------------------------------------------
namespace {
// Escapes byte by byte, which is sound for UTF-8 because the bytes of a multi-byte character are
// all 0x80 or above and cannot equal one of these signs. Convert from Windows-1251 before calling,
// as CanvasToSvg does.
std::string Esc(const std::string& utf8) {
  std::string r;
  for (char c : utf8) {
    switch (c) {
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '&':
        r += "&amp;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        r += c;
    }
  }
  return r;
}
// Builds the attributes with a leading space so they can be appended to an open tag. A width below
// 1 is drawn as 1, since SVG shows no line at width 0.
std::string Stroke(const TPen& p) {
  if (p.Style == psClear) return " stroke=\"none\"";
  std::ostringstream s;
  s << " stroke=\"" << ColorToHtml(p.Color) << "\" stroke-width=\""
    << std::max(1, p.Width) << "\"";
  if (p.Style == psDash) s << " stroke-dasharray=\"18,6\"";
  if (p.Style == psDot) s << " stroke-dasharray=\"3,3\"";
  if (p.Style == psDashDot) s << " stroke-dasharray=\"9,6,3,6\"";
  if (p.Style == psDashDotDot) s << " stroke-dasharray=\"9,3,3,3,3,3\"";
  // SVG strokes have no XOR mode, so such lines are made partly transparent instead.
  if (p.Mode == pmNotXor || p.Mode == pmXor) s << " stroke-opacity=\"0.7\"";
  return s.str();
}
std::string Fill(const TBrush& b) {
  if (b.Style == bsClear) return " fill=\"none\"";
  return " fill=\"" + ColorToHtml(b.Color) + "\"";
}
}  // namespace

// Writes one element per op in recording order, later ones on top. It indexes pts without
// checking: a Line needs two points, and Text, Pixel and PolyBezier at least one. Ops are drawn as
// given, so XOR pairs must already have been taken out with Visible if they should not appear.
std::string CanvasToSvg(const std::vector<TCanvasOp>& ops, int width,
                        int height) {
  std::ostringstream s;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
    << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height
    << "\">\n";
  for (const TCanvasOp& op : ops) {
    const TRect& r = op.rect;
    switch (op.kind) {
      case TCanvasOp::Line:
        s << "<line x1=\"" << op.pts[0].x << "\" y1=\"" << op.pts[0].y
          << "\" x2=\"" << op.pts[1].x << "\" y2=\"" << op.pts[1].y << "\""
          << Stroke(op.pen) << "/>\n";
        break;
      case TCanvasOp::Polyline:
      case TCanvasOp::Polygon:
        s << (op.kind == TCanvasOp::Polygon ? "<polygon" : "<polyline")
          << " points=\"";
        for (auto& p : op.pts) s << p.x << ',' << p.y << ' ';
        // An open polyline needs an explicit fill of none, because SVG otherwise fills the area it
        // spans with black.
        s << "\"" << Stroke(op.pen)
          << (op.kind == TCanvasOp::Polygon ? Fill(op.brush)
                                            : std::string(" fill=\"none\""))
          << "/>\n";
        break;
      case TCanvasOp::PolyBezier: {
        s << "<path d=\"M" << op.pts[0].x << ',' << op.pts[0].y;
        // After the start point each curve takes three points, two controls and an end. Seven
        // points give two curves, at i = 1 and i = 4.
        for (size_t i = 1; i + 2 < op.pts.size(); i += 3)
          s << " C" << op.pts[i].x << ',' << op.pts[i].y << ' '
            << op.pts[i + 1].x << ',' << op.pts[i + 1].y << ' '
            << op.pts[i + 2].x << ',' << op.pts[i + 2].y;
        s << "\"" << Stroke(op.pen) << " fill=\"none\"/>\n";
        break;
      }
      case TCanvasOp::Rectangle:
        s << "<rect x=\"" << r.Left << "\" y=\"" << r.Top << "\" width=\""
          << r.Width() << "\" height=\"" << r.Height() << "\"" << Stroke(op.pen)
          << Fill(op.brush) << "/>\n";
        break;
      case TCanvasOp::FillRect:
        s << "<rect x=\"" << r.Left << "\" y=\"" << r.Top << "\" width=\""
          << r.Width() << "\" height=\"" << r.Height() << "\" stroke=\"none\""
          << Fill(op.brush) << "/>\n";
        break;
      // These three are outlines without a fill. FrameRect takes its colour from the brush, as the
      // Windows call does; the other two use a fixed grey, dotted for the focus rectangle.
      case TCanvasOp::FrameRect:
      case TCanvasOp::FocusRect:
      case TCanvasOp::Edge:
        s << "<rect x=\"" << r.Left << "\" y=\"" << r.Top << "\" width=\""
          << r.Width() << "\" height=\"" << r.Height() << "\" fill=\"none\""
          << " stroke=\""
          << (op.kind == TCanvasOp::FrameRect ? ColorToHtml(op.brush.Color)
                                              : std::string("#808080"))
          << "\""
          << (op.kind == TCanvasOp::FocusRect ? " stroke-dasharray=\"1,1\""
                                              : "")
          << "/>\n";
        break;
      case TCanvasOp::Ellipse:
        // Dividing by 2.0 keeps half pixels: a rectangle from 0 to 5 has its centre and its radius
        // at 2.5.
        s << "<ellipse cx=\"" << (r.Left + r.Right) / 2.0 << "\" cy=\""
          << (r.Top + r.Bottom) / 2.0 << "\" rx=\"" << r.Width() / 2.0
          << "\" ry=\"" << r.Height() / 2.0 << "\"" << Stroke(op.pen)
          << Fill(op.brush) << "/>\n";
        break;
      case TCanvasOp::Text:
        // The recorded point is the top of the text, but SVG places text by its baseline, so the
        // pixel height is added to y.
        s << "<text x=\"" << op.pts[0].x << "\" y=\""
          << op.pts[0].y + op.font.PixelHeight() << "\" font-family=\""
          << Esc(Cp1251ToUtf8(op.font.Name.str())) << "\" font-size=\""
          << op.font.PixelHeight() << "\" fill=\"" << ColorToHtml(op.font.Color)
          << "\">" << Esc(Cp1251ToUtf8(op.text)) << "</text>\n";
        break;
      case TCanvasOp::Picture:
        // A picture op has no pixels, so a grey box stands in its place with the name and original
        // size as the title.
        s << "<rect x=\"" << r.Left << "\" y=\"" << r.Top << "\" width=\""
          << r.Width() << "\" height=\"" << r.Height()
          << "\" fill=\"#E0E0E0\" stroke=\"#404040\"><title>"
          << Esc(Cp1251ToUtf8(op.pictureName)) << " " << op.pictureWidth << "x"
          << op.pictureHeight << "</title></rect>\n";
        break;
      case TCanvasOp::Pixel:
        s << "<rect x=\"" << op.pts[0].x << "\" y=\"" << op.pts[0].y
          << "\" width=\"1\" height=\"1\" fill=\"" << ColorToHtml(op.pen.Color)
          << "\"/>\n";
        break;
    }
  }
  s << "</svg>\n";
  return s.str();
}

// ---------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------
TBitmap::TBitmap() : Canvas(new TCanvas) {}
TBitmap::~TBitmap() { delete Canvas; }
// Keeps the overlapping part anchored at the top left and fills new area with white. Negative
// sizes count as 0. The index is computed in size_t so that a large width times height does not
// overflow int.
void TBitmap::SetSize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  std::vector<TColor> n((size_t)w * h, clWhite);
  for (int y = 0; y < std::min(h, h_); ++y)
    for (int x = 0; x < std::min(w, w_); ++x)
      n[(size_t)y * w + x] = px_[(size_t)y * w_ + x];
  px_.swap(n);
  w_ = w;
  h_ = h;
}
// Outside the bitmap the answer is clNone, while SetPixel ignores such a position, so callers need
// not clip.
TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return clNone;
  return px_[(size_t)y * w_ + x];
}
void TBitmap::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[(size_t)y * w_ + x] = ColorToRGB(c);
}
// Copies pixels, name and transparency. The target keeps its own Canvas with whatever is recorded
// on it.
void TBitmap::Assign(const TBitmap& o) {
  if (&o == this) return;
  w_ = o.w_;
  h_ = o.h_;
  px_ = o.px_;
  SourceName = o.SourceName;
  Transparent = o.Transparent;
}

// Reads uncompressed 24 and 32 bit BMP files. The checks come before the first SetSize, so a file
// refused by them leaves the old picture in place.
void TBitmap::LoadFromFile(const AnsiString& path) {
  std::ifstream in(NativeFileName(path), std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
  std::string d((std::istreambuf_iterator<char>(in)),
                std::istreambuf_iterator<char>());
  auto u32 = [&](size_t o) -> uint32_t {
    if (o + 4 > d.size()) return 0;
    return (uint8_t)d[o] | (uint8_t)d[o + 1] << 8 | (uint8_t)d[o + 2] << 16 |
           (uint32_t)(uint8_t)d[o + 3] << 24;
  };
  auto u16 = [&](size_t o) -> uint32_t {
    if (o + 2 > d.size()) return 0;
    return (uint8_t)d[o] | (uint8_t)d[o + 1] << 8;
  };
  // 54 bytes are the 14-byte file header and the 40-byte info header, the least that the fields
  // read below need.
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
    throw EInvalidGraphic("Bitmap image is not valid: " + path);
  uint32_t off = u32(10);
  int32_t w = (int32_t)u32(18), h = (int32_t)u32(22);
  uint32_t bpp = u16(28), comp = u32(30);
  // A positive height means that rows are stored from the bottom up, a negative one from the top
  // down.
  bool bottomUp = h > 0;
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || w > 20000 || h > 20000 || (bpp != 24 && bpp != 32) ||
      comp != 0)
    throw EInvalidGraphic("Bitmap image is not valid: " + path);
  // BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15 +
  // 3) & ~3 gives 16.
  size_t stride = ((size_t)w * (bpp / 8) + 3) & ~(size_t)3;
  // off is tested first so that the subtraction cannot wrap below zero. After this check the pixel
  // loop can index d without further tests.
  if (off > d.size() || stride * h > d.size() - off)
    throw EInvalidGraphic("Bitmap image is truncated: " + path);
  // Emptying the bitmap first spares SetSize from copying old pixels that are about to be
  // overwritten.
  SetSize(0, 0);
  SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    size_t row = off + stride * (bottomUp ? h - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      // Pixels are stored blue, green, red, hence the reversed offsets. The fourth byte of a 32
      // bit pixel is not read.
      size_t p = row + (size_t)x * (bpp / 8);
      SetPixel(x, y,
               RGBColor((uint8_t)d[p + 2], (uint8_t)d[p + 1], (uint8_t)d[p]));
    }
  }
  SourceName = path;
}

// ---------------------------------------------------------------------------
// TJPEGImage (decoding in jpeg.cpp)
// ---------------------------------------------------------------------------
TJPEGImage::TJPEGImage() : bmp_(new TBitmap) {}
TJPEGImage::~TJPEGImage() = default;
// Decodes into a separate bitmap and takes it over only on success. On failure the image becomes
// empty rather than keeping the previous picture, and the reason goes to error if one is given.
bool TJPEGImage::TryLoadFromFile(const AnsiString& path, AnsiString* error) {
  std::string err;
  auto b = std::make_unique<TBitmap>();
  if (!DecodeJpegFile(path.str(), *b, &err)) {
    bmp_ = std::make_unique<TBitmap>();
    if (error) *error = err;
    return false;
  }
  bmp_ = std::move(b);
  SourceName = path;
  return true;
}
void TJPEGImage::LoadFromFile(const AnsiString& path) {
  // Tested separately so that a missing file raises EFOpenError, while a file that fails to decode
  // raises EInvalidGraphic.
  if (!FileExists(path)) {
    bmp_ = std::make_unique<TBitmap>();
    throw EFOpenError("Cannot open file \"" + path + "\"");
  }
  AnsiString err;
  if (!TryLoadFromFile(path, &err)) throw EInvalidGraphic(err);
}

// ---------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------
TPicture::TPicture() = default;
TPicture::~TPicture() = default;
void TPicture::LoadFromFile(const AnsiString& path) {
  AnsiString ext = LowerCase(ExtractFileExt(path));
  std::unique_ptr<TGraphic> g;
  if (ext == ".jpg" || ext == ".jpeg")
    g = std::make_unique<TJPEGImage>();
  else if (ext == ".bmp")
    g = std::make_unique<TBitmap>();
  else
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  // The new graphic is loaded before it replaces g_, so if this throws the picture keeps its old
  // content and Changed is not called.
  g->LoadFromFile(path);
  g_ = std::move(g);
  if (Changed) Changed();
}
// Stores a copy, so the caller keeps ownership of g. A JPEG is kept as its decoded bitmap under
// the JPEG's name. The copy is complete before g_ is replaced, so g may even be the graphic this
// picture holds now.
void TPicture::SetGraphic(const TGraphic* g) {
  if (!g) {
    g_.reset();
  } else if (auto* b = dynamic_cast<const TBitmap*>(g)) {
    auto n = std::make_unique<TBitmap>();
    n->Assign(*b);
    g_ = std::move(n);
  } else if (auto* j = dynamic_cast<const TJPEGImage*>(g)) {
    auto n = std::make_unique<TBitmap>();
    n->Assign(j->Bitmap());
    n->SourceName = j->SourceName;
    g_ = std::move(n);
  }
  if (Changed) Changed();
}
// Gives access to an editable bitmap, converting the content when it is something else: a JPEG
// turns into its decoded pixels, and no graphic into an empty bitmap. The picture owns the result,
// which is valid until its graphic is replaced. Changed is not called.
TBitmap* TPicture::Bitmap() {
  if (auto* b = dynamic_cast<TBitmap*>(g_.get())) return b;
  auto n = std::make_unique<TBitmap>();
  if (auto* j = dynamic_cast<TJPEGImage*>(g_.get())) {
    n->Assign(j->Bitmap());
    n->SourceName = j->SourceName;
  }
  TBitmap* r = n.get();
  g_ = std::move(n);
  return r;
}

// ---------------------------------------------------------------------------
// TImageList
// ---------------------------------------------------------------------------
int TImageList::Add(TBitmap* image, TBitmap*) {
  auto b = std::make_shared<TBitmap>();
  if (image) b->Assign(*image);
  // Count() is read before the push, so the number in the name is the index this image is about to
  // get.
  if (b->SourceName.IsEmpty())
    b->SourceName = "imagelist:" + Name + "#" + IntToStr(Count());
  images_.push_back(b);
  return Count() - 1;
}
// Adds a white image of the list's size that carries just a name.
int TImageList::AddNamed(const AnsiString& name) {
  auto b = std::make_shared<TBitmap>();
  b->SetSize(Width, Height);
  b->SourceName = name;
  images_.push_back(b);
  return Count() - 1;
}
// Records a picture op named after the list and the index instead of copying pixels. A bad index
// or a null canvas draws nothing.
void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  if (!canvas || index < 0 || index >= Count()) return;
  std::string name = "imagelist:" + Name.str() + "#" + std::to_string(index);
  if (!enabled) name += " disabled";
  canvas->Record(
      PictureOp({x, y, x + Width, y + Height}, std::move(name), Width, Height));
}
// Hands out a copy, so changing out does not affect the list.
bool TImageList::GetBitmap(int index, TBitmap* out) const {
  if (!out || index < 0 || index >= Count()) return false;
  out->Assign(*images_[index]);
  return true;
}

}  // namespace vcl

// ---------------------------------------------------------------------------
// Windows-style calls on a canvas
// ---------------------------------------------------------------------------
using vcl::TCanvas;
using vcl::TCanvasOp;

// Draws or measures one line of text and returns its height. Null arguments give 0.
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c || !text || !rect) return 0;
  // A negative count means the text ends at its zero byte; otherwise exactly count bytes are
  // taken.
  std::string t = count < 0 ? std::string(text) : std::string(text, count);
  if (!(format & DT_NOPREFIX)) {
    std::string u;
    for (size_t i = 0; i < t.size(); ++i) {
      // Drops the '&' that marks a shortcut letter and keeps the character after it: "&File"
      // becomes "File" and "&&" becomes "&". A '&' at the very end stays.
      if (t[i] == '&' && i + 1 < t.size()) ++i;
      u += t[i];
    }
    t = u;
  }
  int h = c->TextHeight(t);
  int w = c->TextWidth(t);
  // Measuring only: the rectangle is resized from its top left corner and nothing is recorded.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + w;
    rect->bottom = rect->top + h;
    return h;
  }
  int boxW = rect->right - rect->left;
  // Drops characters from the end until the rest fits together with the dots. If not even the dots
  // fit, they are drawn alone. The width is measured again because the alignment below uses it.
  if ((format & DT_END_ELLIPSIS) && w > boxW) {
    std::string cut = t;
    while (!cut.empty() && c->TextWidth(cut + "...") > boxW) cut.pop_back();
    t = cut + "...";
    w = c->TextWidth(t);
  }
  int x = rect->left, y = rect->top;
  if (format & DT_CENTER) x = rect->left + (boxW - w) / 2;
  if (format & DT_RIGHT) x = rect->right - w;
  // Vertical alignment applies only together with DT_SINGLELINE; otherwise the text starts at the
  // top. With both flags set, DT_BOTTOM wins over DT_VCENTER because it is tested later.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - h) / 2;
    if (format & DT_BOTTOM) y = rect->bottom - h;
  }
  TCanvasOp op = vcl::TextOp(x, y, t, w, h);
  op.rect = {rect->left, rect->top, rect->right, rect->bottom};
  op.flags = format;
  c->Record(op);
  return h;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c || !rect) return FALSE;
  TCanvasOp op = vcl::RectOp(
      TCanvasOp::Edge, {rect->left, rect->top, rect->right, rect->bottom});
  // Both flag words share one field: edge in the low 16 bits, flags in the high 16.
  op.flags = (edge & 0xFFFF) | (flags << 16);
  c->Record(op);
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  TCanvas* c = TCanvas::FromHandle(dc);
  if (!c || !rect) return FALSE;
  c->DrawFocusRect({rect->left, rect->top, rect->right, rect->bottom});
  return TRUE;
}

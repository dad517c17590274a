// graphics.h - colours, pens, brushes, fonts, a canvas that records what is
// painted, bitmaps, JPEG pictures and image lists of the class-library
// stand-in.
//
// Nothing is drawn on a screen.  A TCanvas keeps a list of TCanvasOp, each
// with a snapshot of the pen, brush and font in force, so tests can assert on
// what was painted; CanvasToSvg renders the list for a person to look at.
//
// Text metrics come from a fixed font model, the same on every machine:
// pixel height h = |Font->Height| (Height = -round(Size * 96 / 72)); every
// character is round(h / 2) pixels wide (5.5 rounds up: MS Sans Serif 8
// gives 6), a line is round(h * 1.2) pixels high (13 for size 8).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rtwwin.h"
#include "vcl/sysutils.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Colours: 0x00BBGGRR, or a system colour 0x800000nn.
// ---------------------------------------------------------------------------
typedef int32_t TColor;
enum : int32_t {
  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  clWhite = 0xFFFFFF,
  clNone = 0x1FFFFFFF,
  clDefault = 0x20000000,
  clScrollBar = (int32_t)0x80000000,
  clBackground = (int32_t)0x80000001,
  clActiveCaption = (int32_t)0x80000002,
  clWindow = (int32_t)0x80000005,
  clWindowFrame = (int32_t)0x80000006,
  clWindowText = (int32_t)0x80000008,
  clHighlight = (int32_t)0x8000000D,
  clHighlightText = (int32_t)0x8000000E,
  clBtnFace = (int32_t)0x8000000F,
  clBtnShadow = (int32_t)0x80000010,
  clGrayText = (int32_t)0x80000011,
  clBtnText = (int32_t)0x80000012,
  clBtnHighlight = (int32_t)0x80000014,
  clInfoBk = (int32_t)0x80000018,
};
// System colours resolved to 0x00BBGGRR (the classic grey scheme).
TColor ColorToRGB(TColor c);
inline TColor RGBColor(int r, int g, int b) {
  return (TColor)((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
// "#RRGGBB" of a colour (system colours resolved).
std::string ColorToHtml(TColor c);

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TPenMode { pmCopy, pmNotXor, pmXor, pmNot, pmBlack, pmWhite };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsCross };
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
typedef TSet<TFontStyle> TFontStyles;

// Pen, brush and font are plain data: write the fields directly
// (Canvas->Pen->Color = clRed).
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};
struct TFont {
  AnsiString Name = "MS Sans Serif";
  TColor Color = clWindowText;
  TFontStyles Style;
  int Charset = 204;  // RUSSIAN_CHARSET
  int Size() const;
  void SetSize(int points);  // Height := -round(points * 96 / 72)
  int Height() const { return height_; }
  void SetHeight(int h) { height_ = h; }
  int PixelHeight() const { return height_ < 0 ? -height_ : height_; }

 private:
  int height_ = -11;  // size 8
};

// ---------------------------------------------------------------------------
// What a canvas records.
// ---------------------------------------------------------------------------
struct TCanvasOp {
  enum Kind {
    Line,        // pts[0] -> pts[1] (MoveTo/LineTo)
    Polyline,    // pts
    Polygon,     // pts, filled with the brush
    PolyBezier,  // pts: start, then 3 per segment
    Rectangle,   // rect: pen outline, brush fill
    FillRect,    // rect: brush only
    FrameRect,   // rect: brush colour outline
    Ellipse,     // rect bounds
    Text,        // pts[0] top-left, text, textWidth/Height, rect when clipped
    Picture,     // rect: where (stretched), picture name and size
    FocusRect,   // rect
    Edge,        // rect, flags = edge | (border flags << 16)
    Pixel,       // pts[0], penColor holds the colour
  };
  Kind kind = Line;
  std::vector<TPoint> pts;
  TRect rect;
  std::string text;  // Windows-1251
  int textWidth = 0, textHeight = 0;
  unsigned flags = 0;  // DrawTextA / DrawEdge flags
  std::string pictureName;
  int pictureWidth = 0, pictureHeight = 0;
  TPen pen;
  TBrush brush;
  TFont font;
};

class TGraphic;

class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  AnsiString ClassName() const override { return "TCanvas"; }

  TPen* Pen;
  TBrush* Brush;
  TFont* Font;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos() const { return penPos_; }
  void Polyline(const TPoint* pts, int lastIndex);  // lastIndex = count - 1
  void Polyline(const std::vector<TPoint>& pts);
  void Polygon(const TPoint* pts, int lastIndex);
  void PolyBezier(const TPoint* pts, int lastIndex);
  void PolyBezier(const std::vector<TPoint>& pts);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) {
    Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void Ellipse(int x1, int y1, int x2, int y2);
  void DrawFocusRect(const TRect& r);
  void TextOut(int x, int y, const AnsiString& text);
  void TextRect(const TRect& r, int x, int y, const AnsiString& text);
  int TextWidth(const AnsiString& text) const;
  int TextHeight(const AnsiString& text) const;
  void Draw(int x, int y, TGraphic* g);
  void StretchDraw(const TRect& r, const TGraphic* g);
  void SetPixel(int x, int y, TColor c);
  // The device context of this canvas for the Windows-style drawing calls
  // below (DrawTextA, DrawEdge, DrawFocusRect).
  HDC Handle();
  static TCanvas* FromHandle(HDC dc);

  // Recording
  const std::vector<TCanvasOp>& Ops() const { return ops_; }
  // What stays visible: an XOR/NOT-XOR operation drawn again identically
  // erases the first one, so both drop out.
  std::vector<TCanvasOp> Visible() const;
  void ClearOps() { ops_.clear(); }
  void Record(TCanvasOp op);  // fills the pen/brush/font snapshot

 private:
  std::vector<TCanvasOp> ops_;
  TPoint penPos_;
};

// Renders ops (usually canvas.Visible()) into an SVG document of the given
// size, texts in UTF-8.
std::string CanvasToSvg(const std::vector<TCanvasOp>& ops, int width,
                        int height);

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------
class TGraphic : public TObject {
 public:
  AnsiString ClassName() const override { return "TGraphic"; }
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  // Throws EFOpenError (cannot open) or EInvalidGraphic (not readable).
  virtual void LoadFromFile(const AnsiString& path) = 0;
  // The file it came from, or a name given by the program; recorded with
  // every drawing of the picture.
  AnsiString SourceName;
  bool Transparent = false;
};

// A 24-bit picture in memory with a canvas that records drawing on it.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  AnsiString ClassName() const override { return "TBitmap"; }
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void SetWidth(int w) { SetSize(w, h_); }
  void SetHeight(int h) { SetSize(w_, h); }
  void SetSize(int w, int h);  // pixels kept where they overlap, new white
  // Reads an uncompressed 24- or 32-bit BMP file.
  void LoadFromFile(const AnsiString& path) override;
  // 0x00BBGGRR; out of range -> clNone.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  void Assign(const TBitmap& other);
  TCanvas* Canvas;

 private:
  int w_ = 0, h_ = 0;
  std::vector<TColor> px_;
};

// A JPEG picture decoded with libjpeg into a bitmap.
class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  AnsiString ClassName() const override { return "TJPEGImage"; }
  int Width() const override { return bmp_->Width(); }
  int Height() const override { return bmp_->Height(); }
  // Missing file: EFOpenError; damaged or not a JPEG: EInvalidGraphic.  On
  // failure the picture is left empty.
  void LoadFromFile(const AnsiString& path) override;
  // The same without exceptions: false and a message (Windows-1251).
  bool TryLoadFromFile(const AnsiString& path, AnsiString* error);
  const TBitmap& Bitmap() const { return *bmp_; }

 private:
  std::unique_ptr<TBitmap> bmp_;
};

// Decodes a JPEG file; false and a message on any failure, never a crash.
bool DecodeJpegFile(const std::string& path, TBitmap& out, std::string* error);
// Writes a bitmap as a baseline JPEG (tests and sample data).
bool WriteJpegFile(const std::string& path, const TBitmap& bmp, int quality,
                   std::string* error);

class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;
  AnsiString ClassName() const override { return "TPicture"; }
  // .jpg/.jpeg -> TJPEGImage, .bmp -> TBitmap; throws as TGraphic does and
  // keeps the previous picture on failure.
  void LoadFromFile(const AnsiString& path);
  TGraphic* Graphic() const { return g_.get(); }
  void SetGraphic(const TGraphic* g);  // copies a bitmap or JPEG; null empties
  // The picture as a bitmap; an empty bitmap is made when there is none.
  TBitmap* Bitmap();
  int Width() const { return g_ ? g_->Width() : 0; }
  int Height() const { return g_ ? g_->Height() : 0; }
  std::function<void()> Changed;  // for the owning image

 private:
  std::unique_ptr<TGraphic> g_;
};

class TImageList : public TObject {
 public:
  AnsiString ClassName() const override { return "TImageList"; }
  AnsiString Name;
  int Width = 16, Height = 16;
  int Count() const { return (int)images_.size(); }
  int Add(TBitmap* image, TBitmap* mask);  // copies image; returns its index
  // Adds a named placeholder picture (glyphs made by the program).
  int AddNamed(const AnsiString& name);
  void Clear() { images_.clear(); }
  // Records a Picture op "imagelist:<Name>#<index>" at (x, y).
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  bool GetBitmap(int index, TBitmap* out) const;

 private:
  std::vector<std::shared_ptr<TBitmap>> images_;
};

}  // namespace vcl

// Windows-style drawing calls on a canvas handle (TCanvas::Handle()).
// DrawTextA honours DT_LEFT/CENTER/RIGHT, DT_VCENTER/BOTTOM with
// DT_SINGLELINE, DT_END_ELLIPSIS and DT_CALCRECT; returns the text height.
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format);
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC dc, const RECT* rect);

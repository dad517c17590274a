// The recording canvas, the Windows-style text calls on it, and JPEG
// pictures decoded with libjpeg.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "vcl.h"

namespace {

// Drawing calls are stored as operations, each with a copy of the pen, brush and font state it was
// drawn with. That is why the first line is still fuchsia and 5 wide after the pen has changed.
TEST(Canvas, RecordsPensShapesAndTexts) {
  TCanvas c;
  c.Pen->Color = clFuchsia;
  c.Pen->Width = 5;
  c.MoveTo(10, 10);
  c.LineTo(10, 10);  // a dot
  c.Pen->Color = clBlue;
  c.Pen->Width = 2;
  std::vector<TPoint> bez;
  for (int i = 0; i < 9; ++i) bez.push_back({i * 10, 100 - i * i});
  c.PolyBezier(bez);  // 9 points: not 1 + 3n, drawn as nothing
  bez.push_back({100, 0});
  // One start point and three points for each segment: 1 + 3 * 3 = 10.
  c.PolyBezier(bez);  // 10 points: three segments
  c.Pen->Color = clTeal;
  c.Pen->Width = 1;
  c.Pen->Style = psDash;
  c.Polyline({{0, 50}, {200, 50}});
  c.Brush->Color = clBtnFace;
  c.FillRect(Rect(0, 0, 64, 16));
  c.Font->SetSize(8);
  c.TextOut(2, 2, "Qmin");

  const auto& ops = c.Ops();
  // The operations are the dot, the ten-point curve, the polyline, the rectangle and the text.
  // MoveTo and the nine-point curve record nothing. ASSERT stops here because the lines below
  // index into the list.
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].kind, TCanvasOp::Line);
  EXPECT_EQ(ops[0].pen.Color, clFuchsia);
  EXPECT_EQ(ops[0].pen.Width, 5);
  EXPECT_EQ(ops[1].kind, TCanvasOp::PolyBezier);
  EXPECT_EQ(ops[1].pts.size(), 10u);
  EXPECT_EQ(ops[1].pen.Width, 2);
  EXPECT_EQ(ops[2].pen.Style, psDash);
  EXPECT_EQ(ops[3].kind, TCanvasOp::FillRect);
  // clBtnFace is a system colour, stored as such and turned into a real colour only by ColorToRGB.
  EXPECT_EQ(ColorToRGB(ops[3].brush.Color), clSilver);
  EXPECT_EQ(ops[4].text, "Qmin");
  // The fixed font model: size 8 is 11 pixels, 6 per character, 13 high.
  EXPECT_EQ(ops[4].textWidth, 24);
  EXPECT_EQ(ops[4].textHeight, 13);
  // Three characters of 6 pixels each.
  EXPECT_EQ(c.TextWidth("abc"), 18);
}

TEST(Canvas, NotXorDrawnTwiceIsErased) {
  TCanvas c;
  c.Pen->Mode = pmNotXor;
  c.Pen->Color = clRed;
  // Each cross records two lines, so an erased pair removes four operations.
  auto cross = [&](int x, int y) {
    c.MoveTo(x - 5, y);
    c.LineTo(x + 5, y);
    c.MoveTo(x, y - 5);
    c.LineTo(x, y + 5);
  };
  cross(20, 20);
  cross(20, 20);  // erases the first
  cross(40, 40);  // stays
  c.Pen->Mode = pmCopy;
  c.Rectangle(0, 0, 5, 5);
  c.Rectangle(0, 0, 5, 5);  // copy mode: both stay
  auto vis = c.Visible();
  // Of the three crosses only the one at 40 is left, with two lines, and both rectangles stay: 2 +
  // 2 = 4.
  ASSERT_EQ(vis.size(), 4u);
  // The first line left starts at 40 - 5, which shows that both crosses at 20 are gone.
  EXPECT_EQ(vis[0].pts[0].x, 35);
  EXPECT_EQ(vis[2].kind, TCanvasOp::Rectangle);
  // Ops keeps the whole record, 3 * 2 + 2 = 8; only Visible leaves out what was erased.
  EXPECT_EQ(c.Ops().size(), 8u);
}

TEST(Canvas, DrawTextCutsWithEllipsisAndAlignsToTheBottom) {
  TCanvas c;
  RECT r{0, 0, 40, 30};
  // A length of -1 means the text ends at its null character. The call returns the height of the
  // text, 13 in the fixed font model.
  int h = DrawTextA(c.Handle(), "Longer than the cell", -1, &r,
                    DT_SINGLELINE | DT_END_ELLIPSIS | DT_BOTTOM | DT_NOPREFIX);
  EXPECT_EQ(h, 13);
  ASSERT_EQ(c.Ops().size(), 1u);
  const TCanvasOp& t = c.Ops()[0];
  // Three letters and three dots take 36 pixels; one more letter would need 42.
  EXPECT_EQ(t.text, "Lon...");  // 6 characters of 6 pixels fit in 40
  EXPECT_EQ(t.pts[0].y, 30 - 13);
  EXPECT_LE(t.textWidth, 40);
  RECT calc{5, 5, 5, 5};
  // DT_CALCRECT only measures: the right edge moves to the left edge plus 4 * 6 pixels.
  DrawTextA(c.Handle(), "abcd", 4, &calc, DT_CALCRECT);
  EXPECT_EQ(calc.right, 5 + 24);
  EXPECT_EQ(c.Ops().size(), 1u);  // measuring draws nothing
  RECT e{0, 0, 10, 10};
  DrawEdge(c.Handle(), &e, EDGE_ETCHED, BF_RECT);
  DrawFocusRect(c.Handle(), &e);
  EXPECT_EQ(c.Ops()[1].kind, TCanvasOp::Edge);
  EXPECT_EQ(c.Ops()[2].kind, TCanvasOp::FocusRect);
}

TEST(Canvas, RendersToSvgForAPersonToLookAt) {
  TCanvas c;
  c.Pen->Color = clRed;
  c.MoveTo(0, 0);
  c.LineTo(10, 10);
  // The canvas holds Windows-1251 while the SVG is UTF-8, so the text has to be converted, and its
  // &, < and > escaped, or the file would not be valid XML.
  c.TextOut(1, 1, Utf8ToCp1251("Вентилятор & <1>"));
  std::string svg = CanvasToSvg(c.Visible(), 100, 50);
  EXPECT_NE(svg.find("<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\" "
                     "stroke=\"#FF0000\""),
            std::string::npos);
  EXPECT_NE(svg.find("Вентилятор &amp; &lt;1&gt;"), std::string::npos);
}

TEST(Controls, OwnerDrawnGridCellsArePaintedWithTheirState) {
  TForm f(nullptr);
  auto* g = f.Make<TStringGrid>("pGrid", &f, 0, 0, 204, 60);
  g->SetColCount(3);
  g->SetRowCount(2);
  g->SetDefaultRowHeight(16);
  g->SetDefaultColWidth(64);
  // Column 2 is wider than the room left for it, so it is painted but does not count as visible:
  // VisibleColCount takes only scrolling columns that fit whole, here column 1.
  g->SetColWidths(2, 200);
  g->SetCells(1, 1, "v");
  std::vector<std::string> seen;
  g->OnDrawCell = [&](TObject*, int c, int r, TRect rc, TGridDrawState st) {
    seen.push_back(std::to_string(c) + "," + std::to_string(r) +
                   (st.Contains(gdFixed) ? "F" : "") +
                   (st.Contains(gdSelected) ? "S" : ""));
    g->Canvas->FrameRect(rc);
  };
  // Cells are painted row by row. The selection starts at 1,1, the first cell outside the fixed
  // row and column.
  g->Repaint();
  // Column 2 starts at 130, inside the client width of 200: painted.
  EXPECT_EQ(seen, (std::vector<std::string>{"0,0F", "1,0F", "2,0F", "0,1F",
                                            "1,1S", "2,1"}));
  EXPECT_EQ(g->VisibleColCount(), 1);
  int col, row;
  // Each cell is followed by a grid line of 1 pixel, so column 1 starts at 64 + 1 = 65 and row 1
  // at 16 + 1 = 17. The point 70,20 lies inside both.
  g->MouseToCell(70, 20, col, row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(g->CellRect(1, 1).Left, 65);
}

class JpegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on at the same time out of each other's files.
    dir = "/tmp/vcl_jpeg_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
  }
  void TearDown() override {
    // A test that writes a file under a new name must add it here, or rmdir fails on a directory
    // that is not empty.
    for (const char* f : {"/ok.jpg", "/cut.jpg", "/junk.jpg", "/huge.jpg"})
      std::remove((dir + f).c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
};

TEST_F(JpegTest, DecodesAPictureMadeHere) {
  TBitmap b;
  b.SetSize(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) b.SetPixel(x, y, x < 16 ? clRed : clBlue);
  std::string err;
  ASSERT_TRUE(WriteJpegFile(dir + "/ok.jpg", b, 95, &err)) << err;

  TJPEGImage j;
  j.LoadFromFile((dir + "/ok.jpg").c_str());
  EXPECT_EQ(j.Width(), 32);
  EXPECT_EQ(j.Height(), 16);
  // JPEG loses detail, most of all near the colour edge at x = 16, so the samples are taken well
  // away from it and compared with limits instead of exact values. A TColor keeps red in the low
  // byte and blue in the third.
  TColor left = j.Bitmap().Pixel(4, 8), right = j.Bitmap().Pixel(28, 8);
  EXPECT_GT(left & 255, 200);  // red
  EXPECT_LT((left >> 16) & 255, 60);
  EXPECT_GT((right >> 16) & 255, 200);  // blue
  EXPECT_LT(right & 255, 60);

  // Drawn stretched on an image's canvas, the picture is recorded by name.
  TImage img(nullptr);
  img.Picture()->LoadFromFile((dir + "/ok.jpg").c_str());
  img.Canvas->StretchDraw(Rect(0, 0, 99, 49), img.Picture()->Graphic());
  const TCanvasOp& op = img.Canvas->Ops().back();
  EXPECT_EQ(op.kind, TCanvasOp::Picture);
  // The operation keeps the picture's own size apart from the rectangle it was stretched to.
  EXPECT_EQ(op.pictureWidth, 32);
  EXPECT_EQ(op.rect.Right, 99);
  EXPECT_EQ(op.pictureName, dir + "/ok.jpg");
}

TEST_F(JpegTest, DamagedOrMissingPicturesFailClearly) {
  TBitmap b;
  b.SetSize(64, 64);
  std::string err;
  ASSERT_TRUE(WriteJpegFile(dir + "/ok.jpg", b, 90, &err));
  std::ifstream in(dir + "/ok.jpg", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  // The stream is a temporary, closed and flushed at the end of the statement, so the file is
  // complete on disk before it is loaded.
  std::ofstream(dir + "/cut.jpg", std::ios::binary)
      << all.substr(0, all.size() / 2);
  std::ofstream(dir + "/junk.jpg", std::ios::binary) << "not a picture at all";

  TJPEGImage j;
  AnsiString msg;
  // TryLoadFromFile reports failure by its result and a message and leaves the image empty, while
  // LoadFromFile throws: EInvalidGraphic for bad content, EFOpenError for a file that is not
  // there.
  EXPECT_FALSE(j.TryLoadFromFile((dir + "/cut.jpg").c_str(), &msg));
  EXPECT_NE(msg.Pos("damaged picture"), 0) << msg.c_str();
  EXPECT_TRUE(j.Empty());
  EXPECT_FALSE(j.TryLoadFromFile((dir + "/junk.jpg").c_str(), &msg));
  EXPECT_NE(msg.Pos("junk.jpg"), 0);
  EXPECT_THROW(j.LoadFromFile((dir + "/junk.jpg").c_str()), EInvalidGraphic);
  EXPECT_THROW(j.LoadFromFile((dir + "/none.jpg").c_str()), EFOpenError);
  // A picture that fails keeps the previous one in a TPicture.
  TPicture p;
  p.LoadFromFile((dir + "/ok.jpg").c_str());
  EXPECT_THROW(p.LoadFromFile((dir + "/cut.jpg").c_str()), EInvalidGraphic);
  // Still the 64 of ok.jpg, loaded before the failing call.
  EXPECT_EQ(p.Width(), 64);
}

// A small file whose frame header declares a huge picture is refused from
// its header, as a damaged one is: at once, nothing allocated for it.
TEST_F(JpegTest, HugeDeclaredSizeIsRefusedFromTheHeader) {
  TBitmap b;
  b.SetSize(16, 16);
  std::string err;
  ASSERT_TRUE(WriteJpegFile(dir + "/ok.jpg", b, 90, &err));
  std::ifstream in(dir + "/ok.jpg", std::ios::binary);
  const std::string ok((std::istreambuf_iterator<char>(in)), {});
  // The baseline frame header: marker, length, precision, height, width.
  const size_t sof = ok.find("\xFF\xC0");
  // The offsets below count from this marker, so without it the patching would write outside the
  // string.
  ASSERT_NE(sof, std::string::npos);
  // 20000 by 801 is 16,020,000 pixels. 20001 by 10 is only 200,010, so that case tests the limit
  // on a side and not on the area.
  struct Case {
    unsigned width, height;
  } cases[] = {{20000, 20000},  // each side allowed, the area not
               {20000, 801},
               {20001, 10}};
  for (const Case& c : cases) {
    std::string huge = ok;
    // Two bytes of marker, two of length and one of precision put the height at offset 5 and the
    // width at 7, high byte first: 801 is written as 3 and 33.
    huge[sof + 5] = static_cast<char>(c.height >> 8);
    huge[sof + 6] = static_cast<char>(c.height & 255);
    huge[sof + 7] = static_cast<char>(c.width >> 8);
    huge[sof + 8] = static_cast<char>(c.width & 255);
    std::ofstream(dir + "/huge.jpg", std::ios::binary) << huge;
    TJPEGImage j;
    AnsiString msg;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = j.TryLoadFromFile((dir + "/huge.jpg").c_str(), &msg);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(loaded) << c.width << "x" << c.height;
    EXPECT_NE(msg.Pos("damaged picture"), 0) << msg.c_str();
    EXPECT_NE(msg.Pos("refused"), 0) << msg.c_str();
    // The time limit shows that the refusal comes from the header: decoding or filling hundreds of
    // millions of pixels would take longer.
    EXPECT_LT(took, std::chrono::milliseconds(200)) << c.width;
    EXPECT_TRUE(j.Empty());
  }
  // The picture as it was made is taken.
  TJPEGImage j;
  // The message pointer may be null when the caller does not want the text.
  EXPECT_TRUE(j.TryLoadFromFile((dir + "/ok.jpg").c_str(), nullptr));
}

}  // namespace

// Rendering documents to SVG.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gdraft5.h"
#include "hostdriver.h"
#include "hostmodel.h"

namespace fs = std::filesystem;

namespace {

// "Воздуховод" in Windows-1251 and in UTF-8.
const std::string kDuct1251 = "\xC2\xEE\xE7\xE4\xF3\xF5\xEE\xE2\xEE\xE4";
const std::string kDuctUtf8 =
    "\xD0\x92\xD0\xBE\xD0\xB7\xD0\xB4\xD1\x83\xD1\x85\xD0\xBE\xD0\xB2\xD0\xBE"
    "\xD0\xB4";

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
    ++n;
  return n;
}

class SvgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostdrv::Reset();
    std::string tmpl = (fs::temp_directory_path() / "svg-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    hostdrv::Reset();
  }

  std::string Render(HostRef doc) {
    std::string path = (dir_ / "out.svg").string(), error;
    EXPECT_TRUE(hostdrv::RenderSvg(doc, path, &error)) << error;
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path dir_;
};

TEST_F(SvgTest, DrawingShowsEveryObjectReadably) {
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  HostDrawLine(0, 0, 200, 0, HOST_STYLE_MAIN);
  HostDrawLine(0, 10, 200, 10, HOST_STYLE_AXIS);
  HostDrawArc(50, 50, 20, 0, 90, 1, HOST_STYLE_THIN);
  HostDrawCircle(150, 60, 10, HOST_STYLE_INNER);
  HostDrawPoint(5, 5, 1);
  HostDrawText(10, 80, (kDuct1251 + " A<B & \"C\"").c_str(), 5, 0, 1);
  HostDrawAuxLine(0, 0, 45);
  // A layer that is neither current nor shown with it is drawn too.
  HostSetCurrentLayer(4);
  HostLayerRecord lr{};
  HostGetObjParams(HostGetCurrent(HOST_CURRENT_LAYER), &lr, sizeof lr, -1);
  lr.state = 2;
  HostSetObjParams(HostGetCurrent(HOST_CURRENT_LAYER), &lr, sizeof lr, -1);
  HostDrawLine(0, 100, 50, 100, HOST_STYLE_DASHED);
  // A macro drawn around (0, 0), placed at (100, 50) turned by 90 degrees.
  HostBeginMacro(0);
  HostDrawLine(0, 0, 10, 0, HOST_STYLE_THIN);
  HostRef macro = HostEndCompound();
  ASSERT_NE(macro, 0);
  HostPlaceMacro(macro, 100, 50, 90, 0);

  std::string svg = Render(doc);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\""), std::string::npos);
  EXPECT_NE(svg.find("scale(1,-1)"), std::string::npos);  // y axis up
  // Four lines of their own styles and one faint aux line.
  EXPECT_EQ(Count(svg, "<line class=\"s"), 4u);
  EXPECT_EQ(Count(svg, "<line class=\"aux\""), 1u);
  EXPECT_EQ(Count(svg, "<line class=\"s3\""), 1u);
  EXPECT_EQ(Count(svg, "<line class=\"s5\""), 1u);
  EXPECT_NE(svg.find(".s3{stroke-width:"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
  // The macro's line went through its placement.
  EXPECT_NE(svg.find("x1=\"100\" y1=\"50\" x2=\"100\" y2=\"60\""),
            std::string::npos)
      << svg;
  EXPECT_EQ(Count(svg, "<polyline"), 1u);  // the arc
  EXPECT_EQ(Count(svg, "<circle"), 1u);
  EXPECT_EQ(Count(svg, "class=\"mark\""), 1u);
  // The text in UTF-8, XML specials escaped.
  EXPECT_NE(svg.find(kDuctUtf8 + " A&lt;B &amp; &quot;C&quot;</text>"),
            std::string::npos);
  EXPECT_EQ(svg.find(kDuct1251), std::string::npos);
  EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
  EXPECT_EQ(Count(svg, "<g"), Count(svg, "</g>"));
  // Written whole: nothing else is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(SvgTest, AnnotationsAreDrawn) {
  HostRef doc = hostdrv::NewDocument(HOST_DOC_FRAGMENT);
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  auto add = [&](host::Object o) {
    host::Model& m = host::TheModel();
    o.ref = m.NewRef();
    o.doc = doc;
    o.layer = layer;
    m.objects[o.ref] = o;
    host::FindLayer(layer)->objects.push_back(o.ref);
  };
  host::Object leader;
  leader.kind = HOK_LEADER;
  leader.g = {0, 0};
  leader.branches = {{20, -20}, {30, -10, 40, -30}};
  leader.items = {{0, 0, 3.5, "", kDuct1251}};
  add(leader);
  host::Object mark;
  mark.kind = HOK_LEVEL_MARK;
  mark.g = {50, 0, 60, 10};
  mark.text = "+3,200";
  add(mark);
  host::Object dim;
  dim.kind = HOK_RADIAL_DIM;
  dim.g = {100, 0, 25, 45};
  add(dim);
  host::Object para;
  para.kind = HOK_PARAGRAPH;
  para.g = {0, 50, 0, 8};
  para.items = {{1, 0, 8, "", "@2~"}, {0, 0, 8, "", "200"}};
  add(para);

  std::string svg = Render(doc);
  EXPECT_EQ(Count(svg, "<polyline class=\"s2\""), 2u);  // leader branches
  EXPECT_EQ(Count(svg, "class=\"arrow\""), 3u);         // branches + radius
  EXPECT_NE(svg.find(">" + kDuctUtf8 + "</text>"), std::string::npos);
  EXPECT_NE(svg.find(">+3,200</text>"), std::string::npos);
  EXPECT_NE(svg.find(">R25</text>"), std::string::npos);
  EXPECT_NE(svg.find(">\xE2\x8C\x80"
                     "200</text>"),
            std::string::npos);
}

// Writes a style library with the form of specification style 146: a
// title block of 185 x 40 with cell 2 in its top right, its sections and
// two column titles.
std::string WriteFormLibrary(const fs::path& dir) {
  const std::string path = (dir / "forms.lyt").string();
  std::ofstream f(path, std::ios::binary);
  f << "146\tSpec\n"
       "size\t146\t185\t40\n"
       "cell\t146\t2\t65\t25\t120\t15\n"
       "box\t146\t0\t0\t17\t5\tPost\n"
       "section\t146\t5\tEquipment\n"
       "section\t146\t15\tParts\n"
       "column\t146\t5\tName\n"
       "column\t146\t7\tMass, kg\\n(whole row)\n"
       "cell\tnot a number\n";
  return path;
}

TEST_F(SvgTest, SpecificationShowsItsFormAndTitleBlock) {
  HostDocumentRecord rec{};
  rec.type = HOST_DOC_SPEC;
  rec.stampStyle = 146;
  const std::string library = WriteFormLibrary(dir_);
  std::strncpy(rec.styleLibrary, library.c_str(), sizeof rec.styleLibrary - 1);
  HostRef doc = HostCreateDocument(&rec);
  auto row = [](int section, const std::string& name) {
    ASSERT_EQ(HostBeginSpecRow("", 146, 15, section, 0, 0, 0), 1);
    HostSpecColumnValue(5, 8, name.c_str());
    int32_t qty = 12;
    HostSpecColumnValue(7, 4, &qty);
    HostEndSpecRow();
  };
  row(15, kDuct1251);
  row(15, "Tee <100>");
  row(5, "Fan");
  row(15, "Duct\r\nSteel");
  HostBeginStamp();
  HostStampCell(2);
  HostAddTextItem(4096, 0, "", "\xCF\xF0\xEE\xE5\xEA\xF2");  // "Проект"
  HostStampCell(77);                                         // no box
  HostAddTextItem(4096, 0, "", "Elsewhere");
  HostEndStamp();

  std::string svg = Render(doc);
  EXPECT_NE(svg.find(">" + kDuctUtf8 + "</text>"), std::string::npos);
  EXPECT_NE(svg.find(">12</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Tee &lt;100&gt;</text>"), std::string::npos);
  // A line break inside a text gives two lines of one cell.
  EXPECT_NE(svg.find(">Duct</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Steel</text>"), std::string::npos);
  // The form's words: one heading per run of rows of a section, the
  // columns' titles (of two lines here).
  EXPECT_EQ(Count(svg, "section-heading"), 3u);
  EXPECT_EQ(Count(svg, ">Parts</text>"), 2u);
  EXPECT_EQ(Count(svg, ">Equipment</text>"), 1u);
  EXPECT_EQ(Count(svg, ">Раздел"), 0u);
  EXPECT_NE(svg.find(">Name</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Mass, kg</text>"), std::string::npos);
  EXPECT_NE(svg.find(">(whole row)</text>"), std::string::npos);
  // The title block is a stamp: the cell's text in its box, a fixed box's
  // caption, and a cell the form has no box for listed beside.
  EXPECT_NE(svg.find("data-cell=\"2\""), std::string::npos);
  EXPECT_NE(svg.find(">\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"
                     "</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(">Post</text>"), std::string::npos);
  EXPECT_NE(svg.find(">77: Elsewhere</text>"), std::string::npos);
  EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));

  // Without a readable library the sections and columns show their numbers.
  std::memset(host::FindDocument(doc)->rec.styleLibrary, 0,
              sizeof rec.styleLibrary);
  svg = Render(doc);
  EXPECT_EQ(Count(svg, ">Раздел 15</text>"), 2u);
  EXPECT_NE(svg.find(">7</text>"), std::string::npos);
}

TEST_F(SvgTest, FailedRenderWritesNothing) {
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  std::string error;
  EXPECT_FALSE(
      hostdrv::RenderSvg(doc, (dir_ / "no/such.svg").string(), &error));
  EXPECT_NE(error.find("no/such.svg"), std::string::npos) << error;
  EXPECT_FALSE(
      hostdrv::RenderSvg(doc + 999, (dir_ / "x.svg").string(), &error));
  EXPECT_FALSE(fs::exists(dir_ / "x.svg"));
}

}  // namespace

namespace {

// A drawing with a title block lies on its sheet (the frame of its format),
// and a leader's diameter sign shows before its text.
TEST_F(SvgTest, SheetFrameAndDiameterSign) {
  HostDocumentRecord rec{};
  rec.type = HOST_DOC_MODEL;
  rec.sheetFormat = 3;  // A3
  rec.landscape = 1;
  HostRef doc = HostCreateDocument(&rec);
  ASSERT_NE(doc, 0);
  HostDrawLine(0, 0, 100, 0, HOST_STYLE_MAIN);
  std::string plain = Render(doc);
  EXPECT_EQ(Count(plain, "class=\"sheet\""), 0u);
  HostBeginStamp();
  HostStampCell(2);
  HostAddTextItem(4096, 0, nullptr, "X");
  HostEndStamp();
  uint8_t item[415] = {};
  const int32_t sign = 17;
  std::memcpy(item, &sign, 4);
  std::memcpy(item + 283, "250", 4);
  HostRef items = HostArrayCreate(4, nullptr);
  HostArrayAdd(items, -1, item, sizeof item);
  uint8_t line[6] = {};
  const int32_t ref = items;
  std::memcpy(line + 2, &ref, 4);
  HostRef lines = HostArrayCreate(3, nullptr);
  HostArrayAdd(lines, -1, line, sizeof line);
  uint8_t leader[35] = {};
  const double at[2] = {50, 50};
  std::memcpy(leader, at, 16);
  const int32_t linesRef = lines;
  std::memcpy(leader + 27, &linesRef, 4);
  ASSERT_NE(HostCreateLeader(leader), 0);
  std::string sheet = Render(doc);
  EXPECT_EQ(Count(sheet, "class=\"sheet\""), 1u);
  EXPECT_EQ(Count(sheet, "points=\"0,0 420,0 420,297 0,297\""), 1u);
  // The frame, and the picture as large as the sheet.
  EXPECT_EQ(Count(sheet, "frame\" points=\"20,5 415,5 415,292 20,292\""), 1u);
  EXPECT_NE(sheet.find("width=\"420mm\" height=\"297mm\""), std::string::npos);
  EXPECT_EQ(Count(sheet,
                  ">\xE2\x8C\x80"
                  "250<"),
            1u);
  HostArrayDelete(lines);
  HostArrayDelete(items);
}

}  // namespace

namespace {

// A view at 1:100 placed at (30, 40) on the sheet: its drawing lies there
// at a hundredth of its size; the extents the host gives are the sheet's,
// and a sheet point converts back into the view; texts keep their sheet
// heights.
TEST_F(SvgTest, ViewDrawsAtItsScaleOnTheSheet) {
  HostDocumentRecord rec{};
  rec.type = HOST_DOC_MODEL;
  rec.sheetFormat = 3;
  rec.landscape = 1;
  HostRef doc = HostCreateDocument(&rec);
  HostViewRecord view{};
  view.x = 30;
  view.y = 40;
  view.scale = 0.01;
  int n = 1;
  ASSERT_NE(HostCreateView(&view, &n), 0);
  HostRef line = HostDrawLine(0, 0, 10000, 5000, HOST_STYLE_MAIN);
  HostDrawText(0, 0, "T", 3.5, 0, 1);
  double x0, y0, x1, y1;
  ASSERT_EQ(HostGetBoundingBox(line, &x0, &y0, &x1, &y1), 1);
  EXPECT_NEAR(x0, 30, 1e-9);
  EXPECT_NEAR(y0, 40, 1e-9);
  EXPECT_NEAR(x1, 130, 1e-9);
  EXPECT_NEAR(y1, 90, 1e-9);
  double px = 130, py = 90;
  ASSERT_EQ(HostConvertViewPoint(&px, &py), 1);
  EXPECT_NEAR(px, 10000, 1e-6);
  EXPECT_NEAR(py, 5000, 1e-6);
  HostBeginStamp();
  HostStampCell(2);
  HostAddTextItem(4096, 0, nullptr, "X");
  HostEndStamp();
  std::string svg = Render(doc);
  EXPECT_NE(svg.find("x1=\"30\" y1=\"40\" x2=\"130\" y2=\"90\""),
            std::string::npos)
      << svg;
  // 3.5 mm capitals: the font is a little larger.
  EXPECT_NE(svg.find("font-size=\"4.8611\""), std::string::npos);
}

}  // namespace

// The demo's pictures (and the README example's plan) as a person sees
// them: each SVG is drawn by rsvg-convert into a PNG, and what is checked
// is where ink lands on it.
// One thing at a time is looked at by drawing the picture with a style
// sheet that hides everything but that thing (the classes and ids the
// host's rendering gives: "frame", "layer", "leader-text", "stamp-text").
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pixels per millimetre of the drawings (127 dpi).
constexpr double kDpi = 127;
constexpr double kPxPerMm = kDpi / 25.4;

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where ink lies on a picture, in sheet millimetres (y up, as drawn).
struct Ink {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Height() const { return y1 - y0; }
};

// The picture's view box: picture x = sheet x, picture y = -sheet y.
struct ViewBox {
  double x = 0, y = 0, w = 0, h = 0;
};

ViewBox ViewBoxOf(const std::string& svg) {
  std::smatch m;
  ViewBox v;
  static const std::regex re(
      "viewBox=\"([-0-9.]+) ([-0-9.]+) ([-0-9.]+) "
      "([-0-9.]+)\"");
  if (std::regex_search(svg, m, re)) {
    v.x = std::stod(m[1]);
    v.y = std::stod(m[2]);
    v.w = std::stod(m[3]);
    v.h = std::stod(m[4]);
  }
  return v;
}

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs rsvg-convert on `svg` with a style sheet (empty: none) into a
  // PNG; false when it fails.  No shell: the arguments go as they are.
  bool Draw(const fs::path& svg, const std::string& css, const fs::path& png,
            double dpi) {
    std::vector<std::string> args = {RSVG_CONVERT, "-d", std::to_string(dpi),
                                     "-p", std::to_string(dpi)};
    if (!css.empty()) {
      const fs::path sheet = dir_ / "look.css";
      std::ofstream(sheet) << css;
      args.push_back("-s");
      args.push_back(sheet.string());
    }
    args.push_back("-o");
    args.push_back(png.string());
    args.push_back(svg.string());
    pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The ink of `svg` drawn showing only what `selector` picks (all of it
  // when empty), in sheet millimetres.
  Ink InkOf(const fs::path& svg, const std::string& selector,
            double dpi = kDpi) {
    std::string css;
    if (!selector.empty())
      css = "* { visibility: hidden !important; }\n" + selector +
            " { visibility: visible !important; }\n";
    const fs::path png = dir_ / "look.png";
    Ink ink;
    EXPECT_TRUE(Draw(svg, css, png, dpi))
        << RSVG_CONVERT << " could not draw " << svg;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.string().c_str())) {
      ADD_FAILURE() << "no picture from " << svg;
      return ink;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
      ADD_FAILURE() << "unreadable picture from " << svg;
      return ink;
    }
    long minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (long y = 0; y < static_cast<long>(image.height); ++y)
      for (long x = 0; x < static_cast<long>(image.width); ++x) {
        const unsigned char* p = &px[(y * image.width + x) * 4];
        // Ink: not transparent and darker than light grey.
        if (p[3] < 128 || (p[0] > 200 && p[1] > 200 && p[2] > 200)) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    if (maxX < 0) return ink;
    const ViewBox v = ViewBoxOf(ReadWhole(svg));
    const double k = v.w / image.width;  // millimetres a pixel
    ink.any = true;
    ink.x0 = v.x + minX * k;
    ink.x1 = v.x + (maxX + 1) * k;
    ink.y1 = -(v.y + minY * k);
    ink.y0 = -(v.y + (maxY + 1) * k);
    return ink;
  }

  fs::path dir_;
};

bool Inside(const Ink& a, const Ink& frame, double slack = 0.5) {
  return a.x0 >= frame.x0 - slack && a.x1 <= frame.x1 + slack &&
         a.y0 >= frame.y0 - slack && a.y1 <= frame.y1 + slack;
}

std::string Show(const Ink& i) {
  std::ostringstream s;
  s << "(" << i.x0 << ", " << i.y0 << ") - (" << i.x1 << ", " << i.y1 << ")";
  return s.str();
}

// The texts of a class with their ids and what they say.
struct Text {
  std::string id, text;
};
std::vector<Text> TextsOf(const std::string& svg, const std::string& cls) {
  std::vector<Text> out;
  const std::regex re("<text class=\"t " + cls +
                      "\" id=\"([^\"]+)\"[^>]*>([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), re), end; it != end;
       ++it)
    out.push_back({(*it)[1], (*it)[2]});
  return out;
}

std::vector<fs::path> DemoPictures() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(DEMO_OUT, ec))
    if (e.path().extension() == ".svg") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(PictureTest, EveryDemoPictureIsDrawn) {
  const auto pictures = DemoPictures();
  // The model, the specifications, the plans, the diagrams, the unfold.
  ASSERT_GE(pictures.size(), 8u) << "no demo pictures in " << DEMO_OUT;
  for (const fs::path& p : pictures) {
    SCOPED_TRACE(p.filename().string());
    const Ink all = InkOf(p, "", 24);
    EXPECT_TRUE(all.any);
  }
}

// Whether a picture is a sheet (a plan or a diagram with its frame).
bool IsSheet(const std::string& svg) {
  return svg.find("class=\"s7 frame\"") != std::string::npos;
}

// Plans and diagrams lie on their sheets: the frame holds the drawing, the
// designations stand inside it at their sheet height, and the title
// block's texts sit in the frame's lower-right corner.
class SheetTest : public PictureTest {
 protected:
  void CheckSheet(const fs::path& p) {
    SCOPED_TRACE(p.filename().string());
    const std::string svg = ReadWhole(p);
    ASSERT_TRUE(IsSheet(svg)) << "no frame";
    const Ink frame = InkOf(p, ".frame");
    const Ink drawing = InkOf(p, ".layer, .layer *");
    ASSERT_TRUE(frame.any);
    ASSERT_TRUE(drawing.any);
    EXPECT_TRUE(Inside(drawing, frame))
        << "drawing " << Show(drawing) << ", frame " << Show(frame);
    // A drawing a person can read: not a speck on its sheet.
    EXPECT_GT(std::max(drawing.x1 - drawing.x0, drawing.Height()),
              0.25 * std::min(frame.x1 - frame.x0, frame.Height()))
        << "drawing " << Show(drawing) << ", frame " << Show(frame);

    // Designations: all inside the frame; sizes and flows (digits and
    // capitals) are as high as a 3.5 mm text (the first few, one by one).
    const auto designations = TextsOf(svg, "leader-text");
    ASSERT_FALSE(designations.empty());
    const Ink texts = InkOf(p, ".leader-text");
    EXPECT_TRUE(Inside(texts, frame))
        << "designations " << Show(texts) << ", frame " << Show(frame);
    int measured = 0;
    for (const Text& t : designations) {
      if (measured == 4) break;
      if (!std::regex_match(t.text, std::regex("[0-9 xL.+-]+")) ||
          !std::regex_search(t.text, std::regex("[0-9]")))
        continue;
      SCOPED_TRACE(t.text);
      const Ink ink = InkOf(p, "#" + t.id);
      ASSERT_TRUE(ink.any);
      EXPECT_NEAR(ink.Height(), 3.5, 0.5) << Show(ink);
      ++measured;
    }
    EXPECT_GT(measured, 0) << "no designation of sizes or flows";

    // The title block in the frame's lower-right corner (185 x 55 at most),
    // each cell's text there.
    const Ink stamp = InkOf(p, ".stamp-edge");
    ASSERT_TRUE(stamp.any);
    EXPECT_NEAR(stamp.x1, frame.x1, 1.0);
    EXPECT_NEAR(stamp.y0, frame.y0, 1.0);
    EXPECT_NEAR(stamp.x1 - stamp.x0, 185, 1.5);
    EXPECT_LE(stamp.Height(), 56.5);
    // The cells the document filled: the designation (cell 2) and the
    // document's name among them.
    const auto cells = TextsOf(svg, "stamp-text");
    ASSERT_FALSE(cells.empty());
    EXPECT_NE(svg.find("data-cell=\"2\""), std::string::npos);
    const Ink lines = InkOf(p, ".stamp-text");
    ASSERT_TRUE(lines.any);
    EXPECT_TRUE(Inside(lines, stamp)) << Show(lines) << " in " << Show(stamp);
  }
};

TEST_F(SheetTest, SheetsShowTheirDrawingInsideTheFrame) {
  int sheets = 0;
  for (const fs::path& p : DemoPictures()) {
    if (!IsSheet(ReadWhole(p))) continue;
    ++sheets;
    CheckSheet(p);
  }
  // П1's and В1's plans and axonometric diagrams.
  EXPECT_GE(sheets, 4);
}

// The README's example (scenario readme.sks) draws its floor plan at 1:100
// as the demo does: a newcomer who copies it gets a sheet to read.
TEST_F(SheetTest, TheReadmeExamplePlanIsASheetToRead) {
  const fs::path plan = fs::path(README_OUT) / "plan.svg";
  ASSERT_TRUE(fs::exists(plan)) << "no plan in " << README_OUT;
  CheckSheet(plan);
}

// Where a designation's text lies on its sheet, as its place, its size
// and its letters give it (no drawing needed): from the baseline a cap's
// height up and a fifth of the size down, half the size a letter wide (a
// little less than the letters take, so only a true overlap counts).
struct TextBox {
  std::string text;
  double x0, y0, x1, y1;
};
std::vector<TextBox> DesignationBoxes(const std::string& svg) {
  std::vector<TextBox> out;
  static const std::regex re(
      "<text class=\"t leader-text\"[^>]*font-size=\"([0-9.]+)\" "
      "transform=\"translate\\(([-0-9.]+) ([-0-9.]+)\\) rotate\\(0\\)[^>]*>"
      "([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), re), end; it != end;
       ++it) {
    std::string text = (*it)[4];
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const size_t last = text.find_last_not_of(' ');
    // Letters, not bytes: UTF-8 continuation bytes do not count.
    size_t letters = 0;
    for (size_t i = first; i <= last; ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++letters;
    const double size = std::stod((*it)[1]), x = std::stod((*it)[2]),
                 y = std::stod((*it)[3]);
    const double lead = 0.5 * size * static_cast<double>(first);
    out.push_back({text, x + lead, y - 0.2 * size,
                   x + lead + 0.5 * size * static_cast<double>(letters),
                   y + 0.7 * size});
  }
  return out;
}

// A person reads every designation of a plan or a diagram, the README
// example's plan among them: no two texts lie on top of each other.
TEST_F(PictureTest, DesignationsDoNotLieOnEachOther) {
  int sheets = 0;
  std::vector<fs::path> pictures = DemoPictures();
  pictures.push_back(fs::path(README_OUT) / "plan.svg");
  for (const fs::path& p : pictures) {
    const std::string svg = ReadWhole(p);
    if (!IsSheet(svg)) continue;
    SCOPED_TRACE(p.filename().string());
    ++sheets;
    const auto boxes = DesignationBoxes(svg);
    EXPECT_FALSE(boxes.empty());
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const TextBox &a = boxes[i], &b = boxes[j];
        const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
        const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        EXPECT_FALSE(w > 0.3 && h > 0.3)
            << "\"" << a.text << "\" and \"" << b.text << "\" overlap";
      }
  }
  EXPECT_GE(sheets, 5);
}

}  // namespace

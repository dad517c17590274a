// The sibling libraries and programs, loaded and started by path as the
// library does (through the Windows stand-in), fed records made here, and
// judged by what lands in the host's drawing, journal and files.
#include "siblings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "hostdriver_win.h"
#include "hostmodel.h"
#include "rtwwin.h"
#include "unfold.h"

// Loads the sibling modules by path, calls their exports with records built here, and checks the
// drawing, the journal and the files they leave. The fixture starts each test with an empty host
// and one model document, and unloads the modules afterwards. Arrays passed to a module stay the
// property of the test, which deletes them after the call. The flat patterns are also checked
// directly as geometry, without the host. The editor is run as a separate process, both through
// the Windows calls and through a plain spawn.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Material rows freed by the host through this callback, as DelUserFunc.
int g_rowsFreed = 0;
// The host calls this for each row when an array is deleted. The count tells whether a module
// released rows that were not its own.
void FreeRow(void* row) {
  ++g_rowsFreed;
  std::free(row);
}

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// text search.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The process number keeps parallel runs apart, and the removal clears what an earlier run with
// the same number may have left.
fs::path TempDir(const std::string& name) {
  fs::path p = fs::temp_directory_path() /
               ("sibling_tests_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

class SiblingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostdrv::Reset();
    doc_ = hostdrv::NewDocument(HOST_DOC_MODEL);
    g_rowsFreed = 0;
  }
  // Export records a module for each load, also when the path is the same, so loads and frees stay
  // balanced. Programs still running are stopped so that they do not outlive the test.
  void TearDown() override {
    for (HMODULE m : modules_) FreeLibrary(m);
    hostdrv::StopStartedPrograms();
  }

  FARPROC Export(const char* path, const char* name) {
    HMODULE m = LoadLibraryA(path);
    // A function that returns a value cannot use ASSERT, so it records the failure and returns
    // null; the caller has to check.
    EXPECT_NE(m, nullptr) << path;
    if (!m) return nullptr;
    modules_.push_back(m);
    return GetProcAddress(m, name);
  }

  // A kind-6 array of material rows, as the library makes it.
  static HostRef Rows(int count, float thickness = 0.5f) {
    HostRef a = HostArrayCreate(6, FreeRow);
    for (int i = 0; i < count; ++i) {
      // Must come from the malloc family because FreeRow gives it to free. The zeroing also gives
      // the fields not set below a known value.
      auto* row = static_cast<MatParam*>(std::calloc(1, sizeof(MatParam)));
      row->kind = 2;
      row->density = 7.81f;
      row->factor = 0.5f;
      row->thickness = thickness;
      HostArrayAdd(a, -1, row, sizeof(MatParam));
    }
    return a;
  }

  // Top-level permanent objects of the document, by kind.
  std::vector<const host::Object*> Objects(int kind, HostRef doc = 0) const {
    std::vector<const host::Object*> out;
    // Zero stands for the fixture's own drawing; pass a document to look at an unfold.
    if (!doc) doc = doc_;
    for (const auto& [ref, o] : host::TheModel().objects)
      if (o.doc == doc && o.parent == 0 && !o.temporary && o.kind == kind)
        out.push_back(&o);
    return out;
  }
  // The last document opened (where Flatpat.rtw draws an unfold).
  static HostRef LastOpened() { return host::TheModel().docOrder.back(); }
  std::string Texts(HostRef doc = 0) const {
    std::string s;
    // One text per line in UTF-8, so that a test can search for literals as they are written in
    // the source.
    for (const host::Object* o : Objects(HOK_TEXT, doc))
      s += hostdrv::ToUtf8(o->text) + "\n";
    return s;
  }
  // Returns copies, so the entries stay valid when the journal is cleared or grows.
  static std::vector<hostdrv::JournalEntry> Messages(const std::string& kind) {
    std::vector<hostdrv::JournalEntry> out;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind) out.push_back(e);
    return out;
  }

  HostRef doc_ = 0;
  std::vector<HMODULE> modules_;
};

// ---------------------------------------------------------------------------
// Flatpat.rtw
// ---------------------------------------------------------------------------

struct UnfoldCase {
  const char* name;
  const char* exportName;
  std::vector<uint8_t> record;  // with the materials array at `arrayAt`
  // Byte offset of the array reference, which is filled in when the case runs and not when the
  // list is built.
  int arrayAt;
  int rows;
  std::vector<std::string> texts;  // each must be drawn
};

// Turns record types of different layout into plain bytes, so that they fit in one list of cases.
// R has to be trivially copyable.
template <class R>
std::vector<uint8_t> Bytes(const R& r) {
  std::vector<uint8_t> b(sizeof r);
  std::memcpy(b.data(), &r, sizeof r);
  return b;
}

std::vector<UnfoldCase> UnfoldCases() {
  std::vector<UnfoldCase> c;
  {
    CutCylinderEx r{};
    r.diameter = 200, r.length1 = 1000, r.length2 = 1000, r.one = 1,
    r.seamAngle = 180;
    // pi * 0.2 * 1.0 m2; mass 0.628 * 0.5 mm * 7.81 g/cm3.
    c.push_back({"cylinder",
                 "NEWCUTCYLINDEREX",
                 Bytes(r),
                 24,
                 1,
                 {"Развертка: прямой участок D=200 L=1000",
                  "t=0,5 мм  S=0,628 м2  m=2,45 кг"}});
  }
  {
    CutConicEx r{};
    r.diameter1 = 400, r.diameter2 = 200, r.fixed = 28.0725f, r.length = 300;
    // pi (r1 + r2) * slant = pi * 0.3 * 0.31623 m2.
    c.push_back({"cone",
                 "NEWCUTCONICEX",
                 Bytes(r),
                 16,
                 1,
                 {"Развертка: переход симметричный D1=400 D2=200 L=300",
                  "S=0,298 м2"}});
  }
  {
    CutConicSkewAxisEx r{};
    r.length = 300, r.diameter1 = 400, r.diameter2 = 200, r.offset = 100,
    r.angle = 71.565f, r.divisions = 12;
    c.push_back(
        {"skew cone",
         "NEWCUTCONICSKEWAXISEX",
         Bytes(r),
         28,
         1,
         {"Развертка: переход несимметричный D1=400 D2=200 L=300 e=100"}});
  }
  {
    // Equal diameters: the angle the caller figures is no number; the
    // pattern does not need it.
    CutConicSkewAxisEx r{};
    r.length = 500, r.diameter1 = 200, r.diameter2 = 200, r.offset = 0,
    r.angle = kNaN, r.divisions = 12;
    // With equal ends this is a cylinder, so the expected area is pi x 0.2 x 0.5 = 0.314 m2.
    c.push_back({"skew cone, equal ends",
                 "NEWCUTCONICSKEWAXISEX",
                 Bytes(r),
                 28,
                 1,
                 {"Развертка: переход несимметричный D1=200 D2=200 L=500 e=0",
                  "S=0,314 м2"}});
  }
  for (float angle : {90.f, 45.f}) {
    LeadConsEx r{};
    r.diameter = 200, r.radius = 300, r.angle = angle, r.straight1 = 55,
    r.straight2 = 55, r.segments = angle == 45 ? 1 : 2;
    r.ids[0] = 13, r.ids[1] = 14, r.ids[2] = 15;
    r.seams[0] = r.seams[1] = r.seams[2] = 180;
    std::vector<std::string> t = {
        "Развертка: отвод D=200 R=300 " + std::to_string((int)angle) + "°",
        "звено 1", "звено 2", "звено 3"};
    // Two ends and one (45) or two (90) middle pieces.
    if (angle == 90) t.push_back("звено 4");
    c.push_back({angle == 90 ? "elbow 90" : "elbow 45", "NEWLEADCONSEX",
                 Bytes(r), 48, 3, t});
  }
  {
    PasCirEx r{};
    r.sideP = 600, r.sideQ = 400, r.diameter = 300, r.length = 400,
    r.offsetP = -150, r.offsetQ = 50, r.divisions = 4;
    c.push_back({"rect to round",
                 "NEWPASCIREX",
                 Bytes(r),
                 32,
                 1,
                 {"Развертка: переход с прямоугольного на круглое 600x400 "
                  "D=300 L=400"}});
  }
  {
    TeeParamEx r{};
    r.branchDiameter = 160, r.mainDiameter = 250, r.mainLength = 600,
    r.branchAt = 300, r.branchLength = 100, r.branchAngle = 90,
    r.seamAngle = 270, r.one = 1, r.v51a = 51, r.v51b = 51;
    c.push_back({"tee",
                 "NEWTEEEX",
                 Bytes(r),
                 54,
                 2,
                 {"Развертка: тройник D=250 d=160 L=600 l=100 90°",
                  "магистраль", "ответвление"}});
  }
  return c;
}

// Runs the whole path for each kind of part: load the module, call the export, then compare the
// new fragment, the untouched drawing and the caller's rows.
TEST_F(SiblingTest, FlatpatDrawsEveryUnfoldBesideTheDrawing) {
  for (UnfoldCase& c : UnfoldCases()) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole loop, so every case begins by emptying the host itself. The
    // rows have to be made after this.
    hostdrv::Reset();
    doc_ = hostdrv::NewDocument(HOST_DOC_MODEL);
    g_rowsFreed = 0;
    // One known object in the drawing: if the unfold landed here instead of in its own fragment,
    // the count below would no longer be 1.
    HostDrawLine(0, 0, 1000, 500, 1);  // what the drawing already holds
    HostRef rows = Rows(c.rows);
    // The offset may be unaligned, as the tee's 54 is, so the four bytes are copied and not
    // assigned through a pointer.
    std::memcpy(c.record.data() + c.arrayAt, &rows, 4);
    auto fn =
        reinterpret_cast<FlatpatExportFn>(Export(FLATPAT_PATH, c.exportName));
    ASSERT_NE(fn, nullptr);
    fn(c.record.data());

    EXPECT_TRUE(Messages("error").empty()) << Messages("error").front().text;
    // The unfold is a fragment of its own, the last document opened; the
    // drawing that was active is active again, with only its line.
    const HostRef unfold = LastOpened();
    ASSERT_NE(unfold, doc_);
    EXPECT_EQ(host::FindDocument(unfold)->rec.type, HOST_DOC_FRAGMENT);
    EXPECT_EQ(HostActiveDocument(1), doc_);
    EXPECT_EQ(Objects(HOK_LINE).size(), 1u);
    std::string texts = Texts(unfold);
    for (const std::string& t : c.texts)
      EXPECT_NE(texts.find(t), std::string::npos) << t << " in\n" << texts;
    auto lines = Objects(HOK_LINE, unfold);
    ASSERT_GT(lines.size(), 50u);  // outlines are fine polylines
    // The rows stay the caller's: released when the caller deletes them.
    EXPECT_EQ(g_rowsFreed, 0);
    EXPECT_EQ(HostArrayCount(rows), c.rows);
    HostArrayDelete(rows);
    EXPECT_EQ(g_rowsFreed, c.rows);
  }
}

// Each record breaks one rule, and the module must answer with one message and draw nothing.
// Records are reused from case to case, so a field broken before is repaired before the next one
// is broken.
TEST_F(SiblingTest, FlatpatRefusesBadRecordsWithOneMessage) {
  struct Bad {
    const char* name;
    const char* exportName;
    std::vector<uint8_t> record;
  };
  std::vector<Bad> cases;
  CutCylinderEx cyl{};
  cyl.diameter = kNaN, cyl.length1 = cyl.length2 = 1000;
  cases.push_back({"NaN diameter", "NEWCUTCYLINDEREX", Bytes(cyl)});
  // The diameter is made good again here, which leaves the negative length as the fault.
  cyl.diameter = 200, cyl.length1 = -5;
  cases.push_back({"negative length", "NEWCUTCYLINDEREX", Bytes(cyl)});
  CutConicEx cone{};
  cone.diameter1 = 400, cone.diameter2 = 200, cone.length = 0;
  cases.push_back({"zero height", "NEWCUTCONICEX", Bytes(cone)});
  LeadConsEx elbow{};
  elbow.diameter = 200, elbow.radius = 300, elbow.angle = 270;
  cases.push_back({"elbow angle beyond 180", "NEWLEADCONSEX", Bytes(elbow)});
  // The count has to be refused before pieces are built from it.
  elbow.angle = 90, elbow.segments = 1000000;
  cases.push_back({"huge piece count", "NEWLEADCONSEX", Bytes(elbow)});
  // The pipe's own radius is 100, so a bend radius of 50 would put the inner side of the elbow
  // past the centre of the bend.
  elbow.segments = 2, elbow.radius = 50;
  cases.push_back({"radius under the pipe's", "NEWLEADCONSEX", Bytes(elbow)});
  TeeParamEx tee{};
  tee.mainDiameter = 160, tee.branchDiameter = 250, tee.mainLength = 600,
  tee.branchAt = 300, tee.branchLength = 100, tee.branchAngle = 90,
  tee.seamAngle = 270;
  cases.push_back({"branch wider than main", "NEWTEEEX", Bytes(tee)});
  // A branch of radius 80 centred 20 from the end would reach from -60 to 100, beyond the edge of
  // the main.
  tee.mainDiameter = 250, tee.branchDiameter = 160, tee.branchAt = 20;
  cases.push_back({"branch off the main's end", "NEWTEEEX", Bytes(tee)});
  // The branch is put back in the middle at 300, so that the seam angle is what remains wrong.
  tee.branchAt = 300, tee.seamAngle = 0;
  cases.push_back({"seam through the opening", "NEWTEEEX", Bytes(tee)});
  PasCirEx pc{};
  pc.sideP = 600, pc.sideQ = 400, pc.diameter = 300, pc.length = 400,
  pc.offsetP = 1e30f;
  cases.push_back({"offset far away", "NEWPASCIREX", Bytes(pc)});

  for (Bad& c : cases) {
    SCOPED_TRACE(c.name);
    // The host is not reset in this loop, so the messages of the case before have to go.
    hostdrv::ClearJournal();
    // Counts objects over the whole model, so something drawn into a new fragment would be noticed
    // as well.
    size_t before = host::TheModel().objects.size();
    auto fn =
        reinterpret_cast<FlatpatExportFn>(Export(FLATPAT_PATH, c.exportName));
    ASSERT_NE(fn, nullptr);
    fn(c.record.data());
    EXPECT_EQ(host::TheModel().objects.size(), before);
    auto errors = Messages("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("не построена"), std::string::npos)
        << errors[0].text;
  }
  // No record at all: nothing happens.
  reinterpret_cast<FlatpatExportFn>(Export(FLATPAT_PATH, "NEWTEEEX"))(nullptr);
}

// Without usable material rows the pattern is still drawn with its area, and one message explains
// why the mass is absent. Without an active document nothing is drawn.
TEST_F(SiblingTest, FlatpatWithoutReadableRowsDrawsAndSaysWhyNoMass) {
  auto fn = reinterpret_cast<FlatpatExportFn>(
      Export(FLATPAT_PATH, "NEWCUTCYLINDEREX"));
  ASSERT_NE(fn, nullptr);
  CutCylinderEx r{};
  r.diameter = 200, r.length1 = r.length2 = 1000, r.seamAngle = 180;
  // A row too short to be one, then no array at all.
  HostRef shortRows = HostArrayCreate(6, FreeRow);
  // A row of 100 bytes is shorter than MatParam. It is still from calloc, because the array frees
  // it through FreeRow.
  HostArrayAdd(shortRows, -1, std::calloc(1, 100), 100);
  // Three ways to have no rows: an array whose item is too short, a zero reference, and a number
  // that names no array.
  for (HostRef rows : {shortRows, (HostRef)0, (HostRef)123456}) {
    hostdrv::ClearJournal();
    r.materials = rows;
    fn(&r);
    EXPECT_NE(Texts(LastOpened()).find("S=0,628 м2"), std::string::npos);
    auto errors = Messages("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("масса не определена"), std::string::npos);
  }
  EXPECT_EQ(Texts(LastOpened()).find("m="), std::string::npos);
  HostArrayDelete(shortRows);

  // No active document: one message, nothing drawn anywhere.
  while (!host::TheModel().docOrder.empty())
    hostdrv::CloseDocument(host::TheModel().docOrder.back());
  hostdrv::ClearJournal();
  // Taken after the documents are closed, since closing them may itself change the number of
  // objects.
  size_t before = host::TheModel().objects.size();
  // The record still names the unknown array 123456, yet a single message may come.
  fn(&r);
  EXPECT_EQ(host::TheModel().objects.size(), before);
  ASSERT_EQ(Messages("error").size(), 1u);
}

// The patterns are true developments: edges keep the lengths they have on
// the part, and areas are the part's surface.
double Length(const flatpat::Polyline& l, size_t from, size_t to) {
  // Adds up the segments from point from to point to. It reads l[to], so that must be a valid
  // index.
  double s = 0;
  for (size_t i = from; i < to; ++i)
    s += std::hypot(l[i + 1].x - l[i].x, l[i + 1].y - l[i].y);
  return s;
}

// Compares patterns with figures worked out from the part itself: edge lengths, areas and piece
// heights. Curves are polygons of many sides, so their edges are compared with sums of chords and
// not with the true circle.
TEST(Unfold, PatternsKeepTheLengthsAndAreasOfThePart) {
  // Rectangle 600 x 400 to D 300: the base edge is the rectangle's
  // perimeter, the top edge the circle's (as a polygon of n sides).
  flatpat::Pattern rr = flatpat::RectToRound(600, 400, 300, 400, -150, 50, 4);
  ASSERT_TRUE(rr.error.empty());
  const auto& o = rr.pieces[0].outline;
  const size_t n = o.size() - 7;  // 6 base points, n + 1 circle points
  EXPECT_GE(n, 64u);
  // Six points bound five straight runs, which together make 2 x (600 + 400) = 2000.
  EXPECT_NEAR(Length(o, 0, 5), 2 * (600 + 400), 1e-6);
  // A chord over one nth of a circle of diameter D is D sin(pi / n) long. With n = 64 the sum is
  // 942.1, a little under the circle's 942.5.
  EXPECT_NEAR(Length(o, 6, o.size() - 1), n * 300 * std::sin(kPi / n), 1e-6);
  // Four divisions make five lines in each of four groups, 20 in all.
  EXPECT_EQ(rr.pieces[0].marks.size(), 4u * 5u);

  // Skewed cone: base and top edges are the two circles.
  flatpat::Pattern sk = flatpat::SkewCone(400, 200, 300, 100, 12);
  ASSERT_TRUE(sk.error.empty());
  const auto& s = sk.pieces[0].outline;
  const size_t k = s.size() / 2;  // bottom points, then top points backwards
  // k points on a circle bound k - 1 chords; the top half of the outline is measured the same way
  // from index k.
  EXPECT_NEAR(Length(s, 0, k - 1), (k - 1) * 400 * std::sin(kPi / (k - 1)),
              1e-6);
  EXPECT_NEAR(Length(s, k, s.size() - 1),
              (k - 1) * 200 * std::sin(kPi / (k - 1)), 1e-6);
  // Twelve divisions have eleven lines between them.
  EXPECT_EQ(sk.pieces[0].marks.size(), 11u);
  // With no offset it is the symmetric cone.
  EXPECT_NEAR(flatpat::SkewCone(400, 200, 300, 0, 12).Area(),
              flatpat::Cone(400, 200, 300).Area(), 0.001 * 298000);
  // The surface of a cone is pi times the mean diameter times the slant, pi x 300 x 316.23 =
  // 298038 mm2. The tolerance is a tenth of a percent.
  EXPECT_NEAR(flatpat::Cone(400, 200, 300).Area(),
              kPi * 300 * std::hypot(300, 100), 0.001 * 298000);
  // Equal ends make a cylinder of pi x 200 x 300 mm2. A cone's apex would lie at infinity here, so
  // this checks the special case.
  EXPECT_NEAR(flatpat::Cone(200, 200, 300).Area(), kPi * 200 * 300, 1e-6);

  // Elbow: the pieces of a 90 degree elbow with two middle pieces; each
  // middle piece is the mean length 2 Rc tan(15) high on average.
  const double seams[3] = {180, 180, 180};
  flatpat::Pattern el = flatpat::Elbow(200, 300, 90, 55, 55, 2, seams);
  ASSERT_EQ(el.pieces.size(), 4u);
  // Two middle pieces and two half-size ends share the 90 degrees as six angles of 15. The mean
  // height is 2 x 300 x tan(15) = 160.8, and times the girth of 628.3 that gives about 101000 mm2.
  EXPECT_NEAR(el.pieces[1].Area(), kPi * 200 * 2 * 300 * std::tan(kPi / 12),
              0.001 * 100000);
  EXPECT_NEAR(el.pieces[0].width, kPi * 200, 1e-9);

  // Tee: the opening in the main is the branch's cut, a bit more than the
  // branch's cross-section in area; the branch is shortest over the main.
  flatpat::Pattern tee = flatpat::Tee(250, 160, 600, 300, 100, 90, 270);
  ASSERT_EQ(tee.pieces.size(), 2u);
  // The uncut main unrolls to 600 by pi x 250; what the piece lacks of that is the opening.
  double opening = 600 * kPi * 250 - tee.pieces[0].Area();
  EXPECT_GT(opening, kPi * 80 * 80);
  EXPECT_LT(opening, kPi * 80 * 80 * 1.3);
  // From 100 over the main's top to 100 + R - sqrt(R^2 - r^2) at its sides.
  EXPECT_NEAR(tee.pieces[1].height, 100 + 125 - std::sqrt(125 * 125 - 80 * 80),
              1e-6);
}

// ---------------------------------------------------------------------------
// Dvigra.rtw
// ---------------------------------------------------------------------------

DvigraRequest Request(const std::string& motorUtf8) {
  // The request is cleared first, so the copied texts end in a zero. The motor's name is cut to
  // 254 bytes to keep room for it; the other two are short fixed texts.
  DvigraRequest r{};
  std::string m = hostdrv::To1251(motorUtf8);
  std::memcpy(r.motor, m.data(), std::min<size_t>(m.size(), 254));
  std::string o = hostdrv::To1251("Жилой дом");
  std::memcpy(r.object, o.data(), o.size());
  std::string c = hostdrv::To1251("П1");
  std::memcpy(r.context, c.data(), c.size());
  return r;
}

TEST_F(SiblingTest, DvigraShowsTheMotorsDataFromItsTable) {
  auto fn = reinterpret_cast<GetDvigraFn>(Export(DVIGRA_PATH, "GetDvigra"));
  ASSERT_NE(fn, nullptr);
  // Letter case does not matter, Cyrillic included.
  DvigraRequest r = Request(" аир71a2 ");
  EXPECT_EQ(fn(&r), 1);
  auto info = Messages("info");
  ASSERT_EQ(info.size(), 1u);
  // The whole text is compared, so the decimal commas, the order of lines and the object and
  // system from the request are all fixed here.
  EXPECT_EQ(info[0].text,
            "Электродвигатель АИР71A2\n"
            "Мощность 0,75 кВт, частота вращения 2820 об/мин\n"
            "Напряжение 380 В, ток 1,89 А\n"
            "КПД 75,9 %, коэффициент мощности 0,79\n"
            "Масса 8 кг\n"
            "Объект: Жилой дом\n"
            "Система: П1");
  // The request is left as it was.
  EXPECT_EQ(std::string(r.motor), hostdrv::To1251(" аир71a2 "));

  struct Case {
    const char* motor;
    // An unknown motor and an empty name are told apart by their messages, though both return 0.
    const char* error;
  } cases[] = {{"АИР999", "в таблице двигателей не найден"}, {"", "не задан"}};
  for (const Case& c : cases) {
    hostdrv::ClearJournal();
    DvigraRequest q = Request(c.motor);
    EXPECT_EQ(fn(&q), 0);
    ASSERT_EQ(Messages("error").size(), 1u);
    EXPECT_NE(Messages("error")[0].text.find(c.error), std::string::npos);
    EXPECT_TRUE(Messages("info").empty());
  }
  // Six fields with no terminator: read within their bounds.
  DvigraRequest full;
  // Without a zero byte in the whole record, reading a field as a C string would run on past its
  // end.
  std::memset(&full, 'A', sizeof full);
  hostdrv::ClearJournal();
  EXPECT_EQ(fn(&full), 0);
  EXPECT_EQ(Messages("error").size(), 1u);
  EXPECT_EQ(fn(nullptr), 0);
}

TEST_F(SiblingTest, DvigraNamesTheDamageOfItsTable) {
  struct Case {
    const char* name;
    std::string table;  // "" = no table file
    const char* error;
  } cases[] = {
      {"missing", "", "нет файла таблицы"},
      {"bad number",
       "; motors\nM1\t1\t2\t3\t4\t5\t6\t7\nM2\t1\tx\t3\t4\t5\t6\t7\n",
       "строка 3: столбец 3 не число"},
      {"short row", "M1\t1\t2\n", "строка 1: ожидается 8 столбцов"},
      {"long line", "M1\t" + std::string(5000, '1') + "\n",
       "слишком длинная строка"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hostdrv::ClearJournal();
    // A copy of the module in its own folder with the table under test.
    fs::path dir = TempDir(std::string("dvigra_") + std::to_string(&c - cases));
    // The table is looked for beside the module, so a copy in a folder of its own can be given a
    // damaged table without touching the real one.
    fs::copy_file(DVIGRA_PATH, dir / "Dvigra.rtw");
    if (!c.table.empty()) std::ofstream(dir / "Dvigra.tbl") << c.table;
    HMODULE m = LoadLibraryA((dir / "Dvigra.rtw").c_str());
    ASSERT_NE(m, nullptr);
    auto fn = reinterpret_cast<GetDvigraFn>(GetProcAddress(m, "GetDvigra"));
    DvigraRequest r = Request("M1");
    EXPECT_EQ(fn(&r), 0);
    // This module was not loaded through Export, so it is freed by hand, before its folder is
    // removed.
    FreeLibrary(m);
    auto errors = Messages("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(c.error), std::string::npos)
        << errors[0].text;
    fs::remove_all(dir);
  }
}

// ---------------------------------------------------------------------------
// Vent_PRS.dll
// ---------------------------------------------------------------------------

CVentPRS Node(int element, int part, int type, float x1, float x2) {
  // Makes a straight node along x with one link expected at each end; the links themselves start
  // as zeros. Only a is set, so the section is reported as 315x0.
  CVentPRS n{};
  n.element = element, n.part = part, n.type = type;
  n.a = 315;
  n.x1 = x1, n.x2 = x2;
  n.expected[0] = n.expected[1] = 1;
  return n;
}
// Writes one direction of a joint, so the partner needs a call of its own. point is 0 or 1 for the
// node's own end, while end names the partner's: 2 for its point 0 and 1 for its point 1.
void Link(CVentPRS& n, int point, int slot, int element, int part, int end) {
  n.linkElement[point][slot] = element;
  n.linkPart[point][slot] = part;
  n.linkEnd[point][slot] = end;
}

// A fan (two parts), a duct and a grille in a row.
std::vector<CVentPRS> Network() {
  CVentPRS f1 = Node(1, 1, 15, 0, 100), f2 = Node(1, 2, 15, 100, 200),
           d = Node(2, 1, 1, 200, 1200), g = Node(3, 1, 21, 1200, 1200);
  // An end that expects no link does not count as open. The far side of the grille is marked the
  // same way below.
  f1.expected[0] = 0;  // the fan's intake
  // Three joints, each written from both sides, give the six links that the module reports.
  Link(f1, 1, 0, 1, 2, 2);
  Link(f2, 0, 0, 1, 1, 1);
  Link(f2, 1, 0, 2, 1, 2);
  Link(d, 0, 0, 1, 2, 1);
  Link(d, 1, 0, 3, 1, 2);
  Link(g, 0, 0, 2, 1, 1);
  g.expected[1] = 0;
  return {f1, f2, d, g};
}

// Adds a working folder and the PRS export to the sibling fixture. Call writes the node file there
// and the module puts its report beside it, so the folder must exist before either runs.
class VentPrsTest : public SiblingTest {
 protected:
  void SetUp() override {
    SiblingTest::SetUp();
    dir_ = TempDir("prs");
    prs_ = reinterpret_cast<PrsExportFn>(Export(VENT_PRS_PATH, "PRS"));
    ASSERT_NE(prs_, nullptr);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    SiblingTest::TearDown();
  }
  // Frees a copy made in Call; the nodes were allocated with malloc for this reason.
  static void FreeNode(void* p) { std::free(p); }
  // The record as the library hands it over, with its node file (one line
  // a node) written at the path it names.
  CallPRSRecord Call(const std::vector<CVentPRS>& nodes) {
    CallPRSRecord c{};
    c.words[0] = 7, c.words[1] = 8, c.words[2] = 9;
    // The record carries the name in code page 1251, while the file on disk is created below under
    // the UTF-8 form of the same name.
    std::string file =
        (dir_ / "Test_PRS_").string() + hostdrv::To1251("П1") + ".txt";
    std::memcpy(c.nodeFile, file.data(), file.size());
    std::ofstream lines(dir_ / "Test_PRS_П1.txt", std::ios::binary);
    // The content of the lines does not matter here, just their number, one for each node.
    for (size_t i = 0; i < nodes.size(); ++i) lines << "node\r\n";
    c.nodes = HostArrayCreate(6, FreeNode);
    for (const CVentPRS& n : nodes) {
      // The array gets its own copies, so that a test can later compare them with the nodes it
      // still holds.
      void* p = std::malloc(sizeof n);
      std::memcpy(p, &n, sizeof n);
      HostArrayAdd(c.nodes, -1, p, sizeof n);
    }
    c.nodeCount = (int)nodes.size();
    c.startElement = 1;
    c.startObject = 0;
    return c;
  }
  std::string Report() const {
    // The report takes the node file's name, drops .txt and adds _Vent_PRS.txt.
    return hostdrv::ToUtf8(
        ReadAll((dir_ / "Test_PRS_П1_Vent_PRS.txt").string()));
  }
  fs::path dir_;
  PrsExportFn prs_ = nullptr;
};

TEST_F(VentPrsTest, AcceptsASoundNetworkAndReportsWhatItReceived) {
  std::vector<CVentPRS> nodes = Network();
  CallPRSRecord c = Call(nodes);
  prs_(&c);
  EXPECT_TRUE(Messages("error").empty());
  auto info = Messages("info");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].text.find("принята сеть из 4 узлов, связей 6, открытых "
                              "концов 0, без связей 0, от вентилятора "
                              "(элемент 1) достижимо 4 узлов; замечаний 0"),
            std::string::npos)
      << info[0].text;
  EXPECT_NE(info[0].text.find("_Vent_PRS.txt"), std::string::npos);
  std::string report = Report();
  EXPECT_NE(report.find("Слова слоя: 7 8 9\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Test_PRS_П1.txt\r\n"), std::string::npos);
  // The duct shows the form of a line: element and part, type, section, both end points, then the
  // partners of each end as element/part.end.
  EXPECT_NE(report.find("2/1  тип 1  315x0  (200; 0; 0) - (1200; 0; 0)  "
                        "связи 1: 1/2.1  связи 2: 3/1.2\r\n"),
            std::string::npos)
      << report;
  // The items are left as they were.
  ASSERT_EQ(HostArrayCount(c.nodes), 4);
  // Comparing all 140 bytes of an item also catches a change in fields that the report does not
  // print.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::memcmp(HostArrayItemAddress(c.nodes, i), &nodes[i], 140), 0);
  HostArrayDelete(c.nodes);
}

// Each case spoils the sound network in one place and looks for the matching remark in both the
// message and the report.
TEST_F(VentPrsTest, NamesWhatIsWrongWithANetwork) {
  using Nodes = std::vector<CVentPRS>;
  struct Case {
    const char* name;
    // Changes the nodes before the array and the node file are made from them; null leaves them
    // alone.
    void (*nodes)(Nodes&);
    // Changes the finished record instead, so the array and the file can disagree with what it
    // says.
    void (*call)(CallPRSRecord&);
    const char* fault;
  } cases[] = {
      {"count below the array", nullptr,
       [](CallPRSRecord& c) { c.nodeCount = 3; },
       "в записи 3 узлов, в массиве 4"},
      {"no node file", nullptr,
       [](CallPRSRecord& c) {
         // The record's name is in code page 1251 and has to be converted to reach the file on
         // disk.
         std::remove(hostdrv::ToUtf8(c.nodeFile).c_str());
       },
       "файл узлов не читается"},
      {"link to no node", [](Nodes& n) { Link(n[2], 1, 1, 99, 1, 2); }, nullptr,
       "узел 2/1, связь с 99/1: такого узла нет"},
      {"one-way link", [](Nodes& n) { n[3].linkElement[0][0] = 0; }, nullptr,
       "узел 2/1, связь с 3/1: нет обратной связи"},
      {"bad end", [](Nodes& n) { n[2].linkEnd[1][0] = 7; }, nullptr,
       "неверная часть или конец"},
      {"start is no radial fan", nullptr,
       [](CallPRSRecord& c) { c.startElement = 2; },
       "начальный узел 2/1 не радиальный вентилятор"},
      {"no start", nullptr, [](CallPRSRecord& c) { c.startElement = 0; },
       "начальный узел 0 не найден в сети"},
      {"twice the same node", [](Nodes& n) { n[3].element = 2; }, nullptr,
       "узел 2/1: повторяется"},
      {"coordinates not numbers", [](Nodes& n) { n[1].z2 = kNaN; }, nullptr,
       "узел 1/2: координаты не числа"},
      {"link counts out of range", [](Nodes& n) { n[0].expected[1] = -4; },
       nullptr, "неверное число ожидаемых связей"},
      {"a node the fan does not reach",
       [](Nodes& n) { n.push_back(Node(4, 1, 21, 5000, 5000)); }, nullptr,
       "узел 4/1: не достижим от вентилятора"},
      {"a node linked to nothing",
       [](Nodes& n) { n.push_back(Node(4, 1, 21, 5000, 5000)); }, nullptr,
       "без связей 1, от вентилятора (элемент 1) достижимо 4 узлов; "
       "замечаний 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    hostdrv::ClearJournal();
    Nodes nodes = Network();
    if (k.nodes) k.nodes(nodes);
    CallPRSRecord c = Call(nodes);
    // The reference is kept apart, so the array can be deleted whatever happens to the record.
    const HostRef array = c.nodes;
    if (k.call) k.call(c);
    prs_(&c);
    auto errors = Messages("error");
    // One spoiled node can cause several remarks, as a renamed one also breaks its links, but they
    // must come in a single message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(k.fault), std::string::npos)
        << errors[0].text;
    EXPECT_NE(Report().find(k.fault), std::string::npos);
    HostArrayDelete(array);
  }
}

TEST_F(VentPrsTest, CountsSplitDuctPartsAndTapsLeftOut) {
  // The duct split in two at a tap that is not in the array: the caller
  // made four nodes and the tap, the array holds five.
  std::vector<CVentPRS> nodes = Network();
  // The copy keeps the duct's link to the grille at its second end, so just its first end has to
  // be linked again.
  CVentPRS second = nodes[2];
  second.part = 2;
  // Cuts the run from 200 to 1200 at 700, where the two parts meet.
  nodes[2].x2 = second.x1 = 700;
  Link(nodes[2], 1, 0, 2, 2, 2);
  Link(second, 0, 0, 2, 1, 1);
  // The grille has to point back at part 2 now, or its link would be reported as one-way.
  Link(nodes[3], 0, 0, 2, 2, 1);
  nodes.insert(nodes.begin() + 3, second);
  CallPRSRecord c = Call(nodes);
  prs_(&c);
  EXPECT_TRUE(Messages("error").empty());
  // One of the five items is merely a second part of the duct, which leaves four of the five nodes
  // in the record; the missing one is the tap.
  EXPECT_NE(Report().find("Узлов в записи: 5, в массиве: 5, отделено от "
                          "воздуховодов: 1, не вошло в сеть: 1\r\n"),
            std::string::npos)
      << Report();
  HostArrayDelete(c.nodes);
}

TEST_F(VentPrsTest, ReadsTheArrayWithinBounds) {
  // A short item, an array that does not exist, and no node file.
  std::vector<CVentPRS> nodes = Network();
  CallPRSRecord c = Call(nodes);
  HostArrayAdd(c.nodes, -1, std::calloc(1, 60), 60);
  // The record's count is raised to match the array, so the short item is the fault being tested
  // and not the number of nodes.
  c.nodeCount = 5;
  prs_(&c);
  auto errors = Messages("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("элемент массива 5: 60 байт вместо 140"),
            std::string::npos);
  HostArrayDelete(c.nodes);

  hostdrv::ClearJournal();
  CallPRSRecord bad{};
  std::memset(bad.nodeFile, 'x', sizeof bad.nodeFile);  // no terminator
  bad.nodes = 987654;
  // A negative count beside an array that does not exist must not start a loop over nodes.
  bad.nodeCount = -3;
  prs_(&bad);
  errors = Messages("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("нет массива узлов"), std::string::npos);
  // The path cannot be written either, and this is said in the same message.
  EXPECT_NE(errors[0].text.find("отчет не записан"), std::string::npos);
  prs_(nullptr);
}

// ---------------------------------------------------------------------------
// The database editor
// ---------------------------------------------------------------------------

TEST_F(SiblingTest, EditorStartedByItsPathIsFoundByItsWindow) {
  // Makes sure that no window is left from elsewhere, or finding one later would prove nothing.
  EXPECT_EQ(FindWindowA("TApplication", "Brisora"), nullptr);
  STARTUPINFOA si{};
  // The size that STARTUPINFOA has in a 32-bit Windows program.
  si.cb = 68;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION pi{};
  // CreateProcessA takes a writable command line, so the path is copied into a string first.
  std::string cmd = EDITOR_PATH;
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, &si, &pi));
  // Closing the handles does not end the program; it goes on running.
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // It keeps running, so its window is found again, not started twice.
  usleep(200 * 1000);
  HWND w = FindWindowA("TApplication", "Brisora");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SetForegroundWindow(w));
  EXPECT_TRUE(ShowWindow(w, SW_SHOWDEFAULT));
  auto progs = hostdrv::StartedPrograms();
  ASSERT_EQ(progs.size(), 1u);
  EXPECT_TRUE(progs[0].running);
  EXPECT_EQ(progs[0].argv, std::vector<std::string>{EDITOR_PATH});
  // One SetForegroundWindow call counts once, and ShowWindow adds nothing.
  EXPECT_EQ(progs[0].foregroundCount, 1);
  // Ended, it is gone.
  hostdrv::StopStartedPrograms();
  EXPECT_EQ(FindWindowA("TApplication", "Brisora"), nullptr);
}

// Runs the editor to its end and returns its exit code, or -1 if it could not be started or was
// ended by a signal. Its standard output goes to a file, which is read into out if that is given
// and then removed; error output is dropped.
int RunEditor(const std::vector<std::string>& args, std::string* out) {
  std::string outFile = (fs::temp_directory_path() /
                         ("sibling_editor_" + std::to_string(getpid())))
                            .string();
  std::vector<std::string> a = {EDITOR_PATH};
  a.insert(a.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in a, which must not change until the program is started.
  // The list has to end in a null pointer.
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, EDITOR_PATH, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  // Waiting first ensures that the output file is complete before it is read.
  waitpid(pid, &status, 0);
  if (out) *out = ReadAll(outFile);
  std::remove(outFile.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Editor, ListsADatabaseAndSetsOneCell) {
  std::string out;
  ASSERT_EQ(RunEditor({"--list", DATA_PBD}, &out), 0);
  EXPECT_EQ(
      out.rfind("title\tТиповые изделия систем вентиляции (образец)\n", 0), 0u)
      << out;
  EXPECT_NE(out.find("table\t6\t"), std::string::npos);

  fs::path dir = TempDir("editor");
  std::string table = (dir / "T.l06").string();
  const std::string before = "; comment\r\n" + hostdrv::To1251("ВК 100") +
                             "\t100\t2500\r\n\r\n" + hostdrv::To1251("ВК 125") +
                             "\t125\t2500\r\n";
  std::ofstream(table, std::ios::binary) << before;
  // Rows count without comments and blank lines, so row 2 is the 125 line and column 3 its 2500.
  // The comparison below also shows that the rest, line ends included, stays as it was.
  EXPECT_EQ(RunEditor({"--set", table, "2", "3", "1250"}, nullptr), 0);
  EXPECT_EQ(ReadAll(table), "; comment\r\n" + hostdrv::To1251("ВК 100") +
                                "\t100\t2500\r\n\r\n" +
                                hostdrv::To1251("ВК 125") + "\t125\t1250\r\n");
  // Refused, and the file is left as it was.
  std::string now = ReadAll(table);
  for (auto args : std::vector<std::vector<std::string>>{
           {"--set", table, "3", "1", "x"},     // no third row
           {"--set", table, "1", "9", "x"},     // no ninth column
           {"--set", table, "1", "1", "a\tb"},  // would split the row
           {"--set", table, "0", "1", "x"},
           {"--set", (dir / "none").string(), "1", "1", "x"}}) {
    // A refusal is exit code 2, which sets it apart from the -1 of a program that did not run.
    EXPECT_EQ(RunEditor(args, nullptr), 2) << args[2] << " " << args[3];
    EXPECT_EQ(ReadAll(table), now);
  }
  EXPECT_FALSE(fs::exists(table + ".tmp"));
  // The tables listed are the files beside the database, whatever their
  // element type.
  std::ofstream(dir / "T.pbd", std::ios::binary)
      << "Project               Scratch\r\n";
  std::ofstream(dir / "T.l32", std::ios::binary) << "a\t1\r\n";
  std::ofstream(dir / "T.l7", std::ios::binary) << "a\t1\r\n";
  ASSERT_EQ(RunEditor({"--list", (dir / "T.pbd").string()}, &out), 0);
  // The numbers after "table" are the element type and the row count: two rows in T.l06 and one in
  // T.l32. T.l7 is not listed, as its type number has a single digit.
  EXPECT_EQ(out, "title\tScratch\ntable\t6\t2\ntable\t32\t1\n");
  fs::remove_all(dir);
}

}  // namespace

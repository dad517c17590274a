// The characteristic window's data side: finding a chart picture and its
// ".aer" file, reading and writing the file, and the pixel <-> flow and
// pressure conversions on linear and logarithmic axes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "dialogfixture.h"
#include "formpaintdlg.h"

namespace {

// The shipped sample charts are read in place. Tests that save or damage a file work on copies
// under `root`, so this folder must stay unchanged.
const fs::path kAero = fs::path(DATA_DIR) / "DBase" / "Typical_AERO";
// Opening text of the error shown both for a file that does not parse and for calibration values
// that are refused. Tests match it as a substring or build the full message from it.
const char* const kInputError = "Ошибка ввода данных";

// Binary mode keeps line ends as stored, so a saved line can be compared byte for byte. A missing
// file gives the same empty string as an empty one, which is why absence is tested with
// fs::exists.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next line loads it. Taking a std::string lets zero bytes through.
void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// v lies between a and b, in either order.
bool Within(double v, double a, double b) {
  // Either order is needed because pressure falls as the pixel row grows, while flow rises with
  // the column. A NaN fails both comparisons and so counts as outside.
  return (a <= v && v <= b) || (b <= v && v <= a);
}

// A regulated-device window: keeps the tail it reads, writes its own.
class TailWindow : public TFormPaint {
 public:
  using TFormPaint::TFormPaint;
  // Called with the stream standing just behind field 17, so the tail keeps its leading blank. On
  // a line that ends there, the tail is empty.
  void ReadExtra(std::istream& rest) override { std::getline(rest, tail); }
  // The leading blank is part of the tail: the saver adds no separator after field 17, so without
  // it the axis kind "1" and the first number would run together as "11".
  std::string ExtraText() override { return " 1 2 3 4 0 50 75"; }
  std::string tail;
};

// Holds one window per test. Table-driven tests replace `window` with a new one for each case, so
// that no field, zoom or calibration carries over; SetPoints then works on the new one.
class CharacteristicTest : public DialogTest {
 protected:
  // The journal is cleared before the window is made, so error counts cover this test alone,
  // including anything reported while the window is constructed.
  void SetUp() override {
    DialogTest::SetUp();
    hostdrv::ClearJournal();
    window = std::make_unique<TFormPaint>(nullptr);
  }
  // Undoes SetUp in reverse: the window goes first, while the base fixture it was created under is
  // still in place.
  void TearDown() override {
    window.reset();
    DialogTest::TearDown();
  }
  // Copies a sample chart (picture and file) into `dir`.
  void CopySample(const std::string& name, const fs::path& dir,
                  bool withAero = true) {
    // Creating a folder that exists is harmless, but copy_file refuses to replace an existing
    // target, so a chart can be copied into a given folder once per test.
    fs::create_directories(dir);
    fs::copy_file(kAero / (name + ".jpg"), dir / (name + ".jpg"));
    if (withAero) fs::copy_file(kAero / (name + ".aer"), dir / (name + ".aer"));
  }
  // Types the eight point fields: values, then pixels.
  void SetPoints(const char* q1, const char* p1, const char* q2, const char* p2,
                 int x1, int y1, int x2, int y2, bool linear) {
    // Fills the fields without calibrating. Calibrate and SaveCharacteristic both work from these
    // texts, so a test may save without having calibrated first.
    window->pEditZX1->SetText(q1);
    window->pEditZY1->SetText(p1);
    window->pEditZX2->SetText(q2);
    window->pEditZY2->SetText(p2);
    window->pEditX1->SetText(vcl::AnsiString(x1));
    window->pEditY1->SetText(vcl::AnsiString(y1));
    window->pEditX2->SetText(vcl::AnsiString(x2));
    window->pEditY2->SetText(vcl::AnsiString(y2));
    // Set directly rather than through the radio buttons. It has to be in place before Calibrate,
    // which chooses the linear or the logarithmic scale by it.
    window->Linear = linear;
  }
  // Counts the error entries since the journal was last cleared. An empty `part` is found in every
  // text, so Errors("") is the number of all errors, whatever they say.
  int Errors(const std::string& part) {
    int n = 0;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == "error" && e.text.find(part) != std::string::npos) ++n;
    return n;
  }
  // Queues the reply to a question that has not been asked yet, so it must be called before the
  // action that asks.
  static void Answer(const char* answer) {
    hostdrv::ScriptItem item;
    item.kind = hostdrv::ScriptItem::Answer;
    item.text = answer;
    hostdrv::PushInput(item);
  }
  std::string Field(vcl::TEdit* e) { return e->Text().str(); }
  std::unique_ptr<TFormPaint> window;
};

// Every sample chart loads, calibrates, and reads its own calibration
// points back.
TEST_F(CharacteristicTest, SampleChartsLoadAndReadBackTheirPoints) {
  // Counted so that an empty or wrongly located sample folder fails the test instead of passing
  // with no chart checked.
  int count = 0;
  for (const auto& entry : fs::directory_iterator(kAero)) {
    if (entry.path().extension() != ".jpg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    AeroRecord r;
    std::string line =
        ReadAll(fs::path(entry.path()).replace_extension(".aer"));
    // Parses the file independently of the window to get reference values. If there is no line
    // break, find gives npos and substr takes the whole text.
    ASSERT_TRUE(ParseCharacteristicLine(line.substr(0, line.find('\n')), &r));
    TFormPaint w(nullptr);
    w.PicturePath = entry.path().string();
    ASSERT_TRUE(w.LoadCharacteristic());
    EXPECT_TRUE(w.Loaded);
    ASSERT_TRUE(w.Calibrated);
    // The sample files all have logarithmic axes, so this loop does not exercise the linear
    // branch. The linear cases are in the conversion and save tests.
    EXPECT_FALSE(w.Linear);
    EXPECT_FALSE(w.Modified);
    EXPECT_TRUE(w.pButtonOk->Enabled());
    EXPECT_FALSE(w.pButtonEnter->Down());
    EXPECT_EQ(w.PictureWidth, 500);
    // Each point reads back within two pixels either way (the offset is
    // a whole number of pixels, truncated towards zero).
    EXPECT_PRED3(Within, r.q1, w.FlowAtPixel(r.x1 - 2, false),
                 w.FlowAtPixel(r.x1 + 2, false));
    EXPECT_PRED3(Within, r.q2, w.FlowAtPixel(r.x2 - 2, false),
                 w.FlowAtPixel(r.x2 + 2, false));
    EXPECT_PRED3(Within, r.p1, w.PressureAtPixel(r.y1 - 2),
                 w.PressureAtPixel(r.y1 + 2));
    EXPECT_PRED3(Within, r.p2, w.PressureAtPixel(r.y2 - 2),
                 w.PressureAtPixel(r.y2 + 2));
    int x = 0, y = 0;
    // The way back, from value to pixel, may differ by one pixel from the file because of the
    // whole-pixel offset and the rounding.
    ASSERT_TRUE(w.PixelOfFlow(r.q1, &x));
    ASSERT_TRUE(w.PixelOfPressure(r.p2, &y));
    EXPECT_NEAR(x, r.x1, 1);
    EXPECT_NEAR(y, r.y2, 1);
    ++count;
  }
  EXPECT_GT(count, 50);
  EXPECT_EQ(Errors(""), 0);
}

TEST_F(CharacteristicTest, LoadShowsValuesAndPixelsInTheFields) {
  window->PicturePath = (kAero / "ars_200x100.jpg").string();
  ASSERT_TRUE(window->LoadCharacteristic());
  // "50  1.543  190  22.28  0 0 0 0  97  181  180  104 ..."
  EXPECT_EQ(Field(window->pEditZX1), "50");
  EXPECT_EQ(Field(window->pEditZY1), "1.543");
  EXPECT_EQ(Field(window->pEditZX2), "190");
  EXPECT_EQ(Field(window->pEditZY2), "22.28");
  EXPECT_EQ(Field(window->pEditX1), "97");
  EXPECT_EQ(Field(window->pEditY2), "104");
  EXPECT_TRUE(window->pRadioBtnLog->Checked());
  EXPECT_EQ(window->AeroPath, (kAero / "ars_200x100.aer").string());
  EXPECT_EQ(window->pImage->Width(), 1550);  // 3.1 x the picture
}

// The plain window stops after field 17; a regulated-device window gets
// the rest of the line.
TEST_F(CharacteristicTest, RegulatorTailGoesToTheWindowThatReadsIt) {
  TailWindow w(nullptr);
  w.PicturePath = (kAero / "ars_200x100.jpg").string();
  ASSERT_TRUE(w.LoadCharacteristic());
  EXPECT_TRUE(w.Calibrated);
  // Fields 1 to 17 are consumed by the common loader; the overriding window receives exactly what
  // follows, with the leading blank still there.
  EXPECT_EQ(w.tail, " 138 115 138 88 0 50 75");
}

TEST_F(CharacteristicTest, SaveWritesTheLineAndLoadReadsItBack) {
  fs::path dir = root / "charts";
  CopySample("vo4_1420", dir, false);
  window->PicturePath = (dir / "vo4_1420.jpg").string();
  // A picture without its file still loads here and returns true, merely uncalibrated, so that the
  // user can digitise it. The search function treats the same situation as a failure.
  ASSERT_TRUE(window->LoadCharacteristic());
  EXPECT_FALSE(window->Calibrated);
  EXPECT_TRUE(window->pButtonEnter->Down());  // digitise from scratch
  EXPECT_FALSE(window->pButtonOk->Enabled());

  SetPoints("100", "250.5", "400", "50", 40, 60, 200, 180, true);
  ASSERT_TRUE(window->Calibrate());
  // Set by hand so that the check after saving proves the flag is cleared, not that it was never
  // set.
  window->Modified = true;
  ASSERT_TRUE(window->SaveCharacteristic());
  fs::path aer = dir / "vo4_1420.aer";
  // The 17 fields are four values, four zeros, four pixels, four zeros and the axis kind, where 1
  // means linear. They are parted by two blanks and the line ends with "\n".
  EXPECT_EQ(ReadAll(aer),
            "100  250.5  400  50  0  0  0  0  40  60  200  180  0  0  0  0  "
            "1\n");
  EXPECT_FALSE(window->Modified);
  EXPECT_FALSE(window->pButtonOk->Enabled());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);  // no temp

  TFormPaint again(nullptr);
  again.PicturePath = window->PicturePath;
  ASSERT_TRUE(again.LoadCharacteristic());
  EXPECT_TRUE(again.Calibrated);
  EXPECT_TRUE(again.Linear);
  EXPECT_TRUE(again.pRadioBtnLin->Checked());
  // The scale is (400 - 100) / (200 - 40) = 1.875 m3/h per pixel. The offset is cut to a whole
  // pixel, so column 120 need not read exactly 250; the two windows are compared with each other
  // instead.
  EXPECT_EQ(again.FlowAtPixel(120, false), window->FlowAtPixel(120, false));
  EXPECT_DOUBLE_EQ(again.PressureAtPixel(100), window->PressureAtPixel(100));

  // A regulated-device window writes its tail after field 17.
  TailWindow tail(nullptr);
  tail.PicturePath = window->PicturePath;
  ASSERT_TRUE(tail.LoadCharacteristic());
  // The first save found no file and needed no reply. Now the file exists, so saving asks before
  // it overwrites, and the answer has to be waiting.
  Answer("yes");
  ASSERT_TRUE(tail.SaveCharacteristic());
  EXPECT_EQ(ReadAll(aer),
            "100  250.5  400  50  0  0  0  0  40  60  200  180  0  0  0  0  "
            "1 1 2 3 4 0 50 75\n");
}

TEST_F(CharacteristicTest, SaveAsksBeforeOverwritingAndKeepsTheFileOnNo) {
  fs::path dir = root / "charts";
  CopySample("dk_300", dir);
  fs::path aer = dir / "dk_300.aer";
  std::string before = ReadAll(aer);
  window->PicturePath = (dir / "dk_300.jpg").string();
  ASSERT_TRUE(window->LoadCharacteristic());
  Answer("no");
  EXPECT_FALSE(window->SaveCharacteristic());
  EXPECT_EQ(ReadAll(aer), before);
  // The question may be journalled under either kind, so both are added; together there must be
  // exactly one.
  EXPECT_EQ(CountJournal("question", -1) + CountJournal("messagebox", -1), 1);

  // Nothing is written while a field is empty, and nothing is asked.
  window->pEditZY2->SetText("");
  // The empty field is detected before the overwrite question. The one queued answer was used by
  // the first save, so a question here would have no reply.
  EXPECT_FALSE(window->SaveCharacteristic());
  EXPECT_EQ(ReadAll(aer), before);
  EXPECT_TRUE(hostdrv::ScriptErrors().empty());
}

TEST_F(CharacteristicTest, SaveThatCannotWriteTellsAndLeavesNothing) {
  SetPoints("100", "200", "400", "50", 40, 60, 200, 180, false);
  // Setting AeroPath directly bypasses loading. The folder does not exist, and a failed save must
  // not create it.
  window->AeroPath = (root / "no-such-folder" / "x.aer").string();
  EXPECT_FALSE(window->SaveCharacteristic());
  EXPECT_EQ(Errors("Не удалось записать файл"), 1);
  EXPECT_FALSE(fs::exists(root / "no-such-folder"));

  // A value that is not a number is never written.
  window->AeroPath = (root / "x.aer").string();
  // Starts with a valid number, 1e5, so a parser that stops at the first bad character would
  // accept it. The whole text has to be numeric.
  window->pEditZX1->SetText("1e5x");
  EXPECT_FALSE(window->SaveCharacteristic());
  // The journal was not cleared after the failed write above, so a count of one also shows that
  // the write failure used a different message.
  EXPECT_EQ(Errors(kInputError), 1);
  EXPECT_FALSE(fs::exists(root / "x.aer"));
}

// A damaged file loses nothing: the picture is shown, the file is left as
// it is, the user is told and may digitise the chart afresh.
TEST_F(CharacteristicTest, DamagedFileIsReportedAndTreatedAsMissing) {
  // The first 12 of 17 fields, all valid. The cases that use it append the last five, so the fault
  // lies in the appended part alone.
  const std::string good = "50  1.5  190  22  0  0  0  0  97  181  180  104  ";
  const struct {
    const char* why;
    // A std::string, not a char pointer, because the binary case contains a zero byte and is built
    // with an explicit length of 4.
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated", "50  1.543  190  22.28  0  0  0  0  97  181"},
      {"not a number",
       "50  abc  190  22  0  0  0  0  97  181  180  104  "
       "0  0  0  0  0\n"},
      {"not finite",
       "50  nan  190  22  0  0  0  0  97  181  180  104  "
       "0  0  0  0  0\n"},
      {"infinite",
       "inf  1  190  22  0  0  0  0  97  181  180  104  "
       "0  0  0  0  0\n"},
      {"beyond a float",
       "1e300  1  190  22  0  0  0  0  97  181  180  104  "
       "0  0  0  0  0\n"},
      {"fractional pixel",
       "50  1  190  22  0  0  0  0  97.5  181  180  104  "
       "0  0  0  0  0\n"},
      {"pixel far off",
       "50  1  190  22  0  0  0  0  9999999999  181  180  "
       "104  0  0  0  0  0\n"},
      {"axis kind 2", good + "0  0  0  0  2\n"},
      {"reserved not whole", good + "0  0.5  0  0  0\n"},
      {"binary", std::string("\x01\xff\x00\x7f", 4)},
      {"endless line", std::string(10000, '1')},
  };
  fs::path dir = root / "charts";
  CopySample("dk_300", dir, false);
  fs::path aer = dir / "dk_300.aer";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    WriteAll(aer, c.text);
    // A window that showed a good chart before keeps nothing of it.
    TFormPaint w(nullptr);
    w.PicturePath = (kAero / "dk_300.jpg").string();
    ASSERT_TRUE(w.LoadCharacteristic());
    ASSERT_TRUE(w.Calibrated);
    // Cleared after the good chart has loaded, so the single error counted below belongs to the
    // damaged file.
    hostdrv::ClearJournal();
    w.PicturePath = (dir / "dk_300.jpg").string();
    // The result tells whether the picture was loaded, not whether the file was usable; that shows
    // in Calibrated.
    EXPECT_TRUE(w.LoadCharacteristic());
    EXPECT_TRUE(w.Loaded);
    EXPECT_FALSE(w.Calibrated);
    EXPECT_FALSE(w.pButtonOk->Enabled());
    EXPECT_TRUE(w.pButtonEnter->Down());
    // The good chart had filled this field, so an empty text proves that the old values were wiped
    // and cannot be saved against the new picture.
    EXPECT_EQ(w.pEditZX1->Text().str(), "");
    EXPECT_EQ(Errors(kInputError), 1);
    EXPECT_EQ(ReadAll(aer), c.text);
  }
}

TEST_F(CharacteristicTest, DamagedOrMissingPictureIsNotLoaded) {
  fs::path dir = root / "charts";
  fs::create_directories(dir);
  WriteAll(dir / "bad.jpg", "not a jpeg at all");
  // A valid file beside the bad picture, so the failure can come from the picture alone.
  fs::copy_file(kAero / "dk_300.aer", dir / "bad.aer");
  window->PicturePath = (dir / "bad.jpg").string();
  EXPECT_FALSE(window->LoadCharacteristic());
  EXPECT_FALSE(window->Loaded);
  EXPECT_FALSE(window->pButtonOk->Enabled());
  EXPECT_FALSE(window->pButtonMoreScale->Enabled());
  EXPECT_EQ(Errors("bad.jpg"), 1);

  window->PicturePath = (dir / "gone.jpg").string();
  EXPECT_FALSE(window->LoadCharacteristic());
  EXPECT_FALSE(window->Loaded);
  EXPECT_FALSE(window->pButton1_1Scale->Enabled());
}

// ---------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------

TEST_F(CharacteristicTest, SearchFindsTheChartBesideTheDatabase) {
  CopySample("vo4_1420", base + "_AERO");
  EXPECT_TRUE(FindCharacteristicPicture(window.get(), "vo4_1420.jpg", 23));
  // Paths are joined to the folder with "/", and AeroPath is the picture path with its extension
  // replaced.
  EXPECT_EQ(window->PicturePath, base + "_AERO/vo4_1420.jpg");
  EXPECT_EQ(window->AeroPath, base + "_AERO/vo4_1420.aer");
  EXPECT_TRUE(window->Loaded);
  EXPECT_TRUE(window->Calibrated);
}

TEST_F(CharacteristicTest, SearchTriesTheTypeSubfolder) {
  // The subfolder is named after the type number passed to the search: type 15 finds this chart,
  // type 23 does not.
  CopySample("vkr4_1420", base + "_AERO/15");
  EXPECT_FALSE(FindCharacteristicPicture(window.get(), "vkr4_1420.jpg", 23));
  TFormPaint w(nullptr);
  EXPECT_TRUE(FindCharacteristicPicture(&w, "vkr4_1420.jpg", 15));
  EXPECT_EQ(w.PicturePath, base + "_AERO/15/vkr4_1420.jpg");
  EXPECT_TRUE(w.Calibrated);
}

TEST_F(CharacteristicTest, SearchTriesTheCatalogueTableFolder) {
  // Placed in the folder that holds the database itself, not in the "_AERO" folder beside it.
  CopySample("dk_300", fs::path(base).parent_path());
  EXPECT_TRUE(FindCharacteristicPicture(window.get(), "dk_300.jpg", 1));
  EXPECT_TRUE(window->Loaded);
  // No table of type 10 in the database: that folder is not tried.
  TFormPaint w(nullptr);
  // The picture still lies in the same folder; the type number alone decides that this search
  // fails.
  EXPECT_FALSE(FindCharacteristicPicture(&w, "dk_300.jpg", 10));
}

TEST_F(CharacteristicTest, SearchWithoutAChartLoadsNothing) {
  const struct {
    const char* why;
    const char* name;
    // A name without an extension gets ".jpg" even when nothing is found, while an empty or blank
    // name is left as given.
    const char* path;  // the picture path afterwards
  } cases[] = {
      {"empty name", "", ""},
      {"three blanks", "   ", "   "},
      {"nowhere", "nowhere_500", "nowhere_500.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TFormPaint w(nullptr);
    EXPECT_FALSE(FindCharacteristicPicture(&w, c.name, 23));
    EXPECT_FALSE(w.Loaded);
    EXPECT_FALSE(w.pButtonOk->Enabled());
    EXPECT_EQ(w.PicturePath, c.path);
  }
  // A picture without its file: found, but nothing is loaded.
  CopySample("dk_300", base + "_AERO", false);
  // The picture path is kept although the search fails, so a caller has to look at the result or
  // at Loaded, not at PicturePath.
  EXPECT_FALSE(FindCharacteristicPicture(window.get(), "dk_300.jpg", 10));
  EXPECT_FALSE(window->Loaded);
  EXPECT_EQ(window->PicturePath, base + "_AERO/dk_300.jpg");
}

// ---------------------------------------------------------------------------
// Calibration and conversions
// ---------------------------------------------------------------------------

TEST_F(CharacteristicTest, ConversionsOnLinearAndLogarithmicAxes) {
  const struct {
    const char* why;
    const char *q1, *p1, *q2, *p2;
    int x1, y1, x2, y2;
    bool linear;
    float zoom;
    int px;           // frame pixel x
    int flow;         // FlowAtPixel(px)
    int py;           // frame pixel y
    double pressure;  // PressureAtPixel(py)
    double q, p;      // values taken to the screen
    int sx, sy;       // their screen pixels
  } cases[] = {
      // 2 m3/h and 2 Pa per pixel, zero at pixel 0 and at the bottom.
      {"linear", "100", "100", "400", "400", 50, 200, 200, 50, true, 1, 125,
       250, 150, 200, 250, 200, 125, 150},
      {"linear, points given right to left and top to bottom", "400", "400",
       "100", "100", 200, 50, 50, 200, true, 1, 125, 250, 150, 200, 250, 200,
       125, 150},
      {"linear at zoom 2", "100", "100", "400", "400", 50, 200, 200, 50, true,
       2, 125, 250, 150, 200, 250, 200, 250, 300},
      // A decade per 100 pixels: flow 10^(0.01 (x + 150.5)), pressure
      // 10^(-0.01 (y - 299 + 0.5)).
      {"log", "100", "10", "1000", "1000", 50, 200, 150, 0, false, 1, 100, 319,
       100, 96.605, 1000, 100, 150, 99},
      {"log at zoom 3", "100", "10", "1000", "1000", 50, 200, 150, 0, false, 3,
       50, 101, 0, 966.051, 1000, 100, 451, 298},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A new window per case, so that zoom and calibration from the case before cannot influence
    // this one.
    window = std::make_unique<TFormPaint>(nullptr);
    SetPoints(c.q1, c.p1, c.q2, c.p2, c.x1, c.y1, c.x2, c.y2, c.linear);
    ASSERT_TRUE(window->Calibrate());
    EXPECT_TRUE(window->pButtonOk->Enabled());
    window->Zoom = c.zoom;
    // Takes a frame pixel, so zoom does not enter: in the linear case column 125 gives 250 at zoom
    // 1 and at zoom 2. Flow is cut to a whole number: 10^2.505 = 319.89 gives 319.
    EXPECT_EQ(window->FlowAtPixel(c.px, false), c.flow);
    EXPECT_NEAR(window->PressureAtPixel(c.py), c.pressure, 0.01);
    // Start values that no case expects, so a conversion that returns true without writing its
    // result is noticed.
    int sx = -1, sy = -1;
    EXPECT_TRUE(window->PixelOfFlow(c.q, &sx));
    EXPECT_TRUE(window->PixelOfPressure(c.p, &sy));
    // Screen pixels do include the zoom: linear 125 becomes 250 at zoom 2. On the log axis the
    // result is not a plain multiple: 150 at zoom 1 becomes 451 at zoom 3, not 450.
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
  }
  EXPECT_EQ(Errors(""), 0);
}

TEST_F(CharacteristicTest, FlowIsHeldInTheSystemCurveBandWhenAsked) {
  SetPoints("100", "100", "400", "400", 50, 200, 200, 50, true);
  ASSERT_TRUE(window->Calibrate());
  window->Qw = 300;                               // band 240 .. 540
  EXPECT_EQ(window->FlowAtPixel(50, true), 100);  // not in the curve state
  window->State = TFormPaint::kStateSystemCurve;
  // Column 50 reads 100, which is below the band, so its lower end is returned. The limits are Qw
  // less 20 % and Qw plus 80 %.
  EXPECT_EQ(window->FlowAtPixel(50, true), 240);
  EXPECT_EQ(window->FlowAtPixel(249, true), 498);
  EXPECT_EQ(window->FlowAtPixel(300, true), 540);
  // Without the request the plain reading comes back even in the curve state: 2 m3/h per pixel
  // times 300.
  EXPECT_EQ(window->FlowAtPixel(300, false), 600);
}

TEST_F(CharacteristicTest, LogCalibrationMovesASharedColumnOrRow) {
  SetPoints("100", "10", "1000", "1000", 100, 200, 100, 50, false);
  ASSERT_TRUE(window->Calibrate());
  // Two points in one column would leave no distance to divide the decades by, so the second is
  // moved 3 pixels on, and the field is updated to match. The row is treated likewise.
  EXPECT_EQ(window->X2, 103);
  EXPECT_EQ(window->pEditX2->Text().str(), "103");
  window = std::make_unique<TFormPaint>(nullptr);
  SetPoints("100", "10", "1000", "1000", 50, 120, 150, 120, false);
  ASSERT_TRUE(window->Calibrate());
  EXPECT_EQ(window->pEditY2->Text().str(), "123");
  EXPECT_EQ(Errors(""), 0);
}

// A zero on a logarithmic axis is taken as 0.01; values <= 0 have no pixel.
TEST_F(CharacteristicTest, LogAxisWithZeroOrNegativeValues) {
  // Flow runs from 0.01 to 1000, five decades over 100 pixels. The pressure -1000 reads back as
  // about 1000, so calibration drops its sign.
  SetPoints("0", "10", "1000", "-1000", 50, 200, 150, 0, false);
  ASSERT_TRUE(window->Calibrate());
  EXPECT_TRUE(std::isfinite(static_cast<double>(window->BaseX)));
  // Half a pixel of a 0.05-decade pixel off at point 2.
  EXPECT_NEAR(window->FlowAtPixel(150, false), 1000, 200);
  EXPECT_NEAR(window->PressureAtPixel(0), 1000, 50);
  // A value chosen to show that a failed conversion leaves the output untouched, for NaN as well
  // as for zero and negative values.
  int x = 7;
  EXPECT_FALSE(window->PixelOfFlow(0, &x));
  EXPECT_FALSE(window->PixelOfFlow(-5, &x));
  EXPECT_FALSE(window->PixelOfPressure(0, &x));
  EXPECT_FALSE(window->PixelOfFlow(NAN, &x));
  EXPECT_EQ(x, 7);
}

TEST_F(CharacteristicTest, CalibrationFailuresAreReported) {
  const struct {
    const char* why;
    const char *q1, *p1, *q2, *p2;
    int x1, y1, x2, y2;
    bool linear;
  } cases[] = {
      {"log, one pixel", "100", "10", "1000", "1000", 80, 80, 80, 80, false},
      {"linear, one column", "100", "10", "400", "400", 80, 200, 80, 50, true},
      {"linear, one row", "100", "10", "400", "400", 50, 80, 200, 80, true},
      {"linear, equal flows", "100", "10", "100", "400", 50, 200, 200, 50,
       true},
      {"not a number", "1o0", "10", "1000", "1000", 50, 200, 150, 0, false},
      {"log, offset beyond range", "100", "10", "100.0000001", "1000", 50, 200,
       51, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    hostdrv::ClearJournal();
    window = std::make_unique<TFormPaint>(nullptr);
    window->AeroPath = (root / "calibrated.aer").string();
    SetPoints(c.q1, c.p1, c.q2, c.p2, c.x1, c.y1, c.x2, c.y2, c.linear);
    // Switched on by hand, so that the check below proves a failed calibration turns it off.
    window->pButtonOk->SetEnabled(true);
    EXPECT_FALSE(window->Calibrate());
    EXPECT_FALSE(window->Calibrated);
    // OK must not stay available, since the conversions have no scale to work with.
    EXPECT_FALSE(window->pButtonOk->Enabled());
    // Named as a file that does not load is.
    EXPECT_EQ(Errors(std::string(kInputError) + ":\n" + window->AeroPath), 1);
    int x = 7;
    EXPECT_FALSE(window->PixelOfFlow(100, &x));
    // Without a calibration the flow reads as 0, which a caller cannot tell from a real zero
    // except by Calibrated.
    EXPECT_EQ(window->FlowAtPixel(10, false), 0);
  }
}

TEST_F(CharacteristicTest, EmptyValueFieldLeavesTheWindowUncalibrated) {
  SetPoints("100", "10", "1000", "1000", 50, 200, 150, 0, false);
  ASSERT_TRUE(window->Calibrate());
  window->pEditZY1->SetText("");
  // An empty field counts as not yet entered: the earlier calibration is dropped, but no error is
  // shown, unlike for text that is not a number.
  EXPECT_FALSE(window->Calibrate());
  EXPECT_FALSE(window->Calibrated);
  EXPECT_FALSE(window->pButtonOk->Enabled());
  EXPECT_EQ(Errors(""), 0);
}

TEST(SetNumberText, OneDecimalOnlyForAVisibleFraction) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12.05, "12"}, {12.1, "12.1"}, {12.0, "12"},    {1.543, "1.5"},
      {0, "0"},      {2500, "2500"}, {22.28, "22.3"}, {NAN, ""},
  };
  // One field serves all cases. NaN comes last, after "22.3", so the empty text shows that the old
  // number is removed.
  vcl::TEdit edit(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SetNumberText(&edit, c.value);
    EXPECT_EQ(edit.Text().str(), c.text);
    // The float variant must give the same text although 12.1 and 22.28 are not exact in float;
    // the rounding error must not appear as extra digits.
    SetNumberTextF(&edit, static_cast<float>(c.value));
    EXPECT_EQ(edit.Text().str(), c.text);
  }
}

}  // namespace

// Command 113: the records Flatpat.rtw receives (read back from the
// module's journal entry, byte for byte), the rows freed once, the pick,
// and the ways the library is not found or not usable.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "buildfixture.h"
#include "constduct.h"
#include "docvent.h"
#include "flatpatv.h"
#include "lifetime.h"
#include "siblings.h"

namespace {

// What one call of Flatpat.rtw received: the export, the record's bytes
// and the rows' bytes.
struct Received {
  std::string name;
  // These are the raw bytes as they were passed, kept undecoded so that a test can check each
  // offset on its own; rows holds one byte string per row of the record's array.
  std::vector<uint8_t> record;
  std::vector<std::vector<uint8_t>> rows;

  // Offsets are in bytes and need not be aligned (the tee has 32-bit values at 46 and 50), so the
  // value is copied out with memcpy. An offset past the end gives NaN, which no EXPECT_NEAR
  // accepts, so a short record fails the check instead of being read out of bounds.
  float F(size_t at) const {
    float v = NAN;
    if (at + 4 <= record.size()) std::memcpy(&v, record.data() + at, 4);
    return v;
  }
  // Works as F does, with -12345 marking an offset that does not fit, a value that no case in this
  // test expects.
  int32_t I(size_t at) const {
    int32_t v = -12345;
    if (at + 4 <= record.size()) std::memcpy(&v, record.data() + at, 4);
    return v;
  }
  int16_t S(size_t at) const {
    int16_t v = -1;
    if (at + 2 <= record.size()) std::memcpy(&v, record.data() + at, 2);
    return v;
  }
};

// Turns each pair of hex digits into one byte: "0aff" gives {10, 255}. An odd last digit is
// dropped, and an empty text gives no bytes.
std::vector<uint8_t> Unhex(const std::string& s) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < s.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return out;
}

// Rebuilds the calls from journal texts of the form "NAME record|row|row", where the record and
// the rows are hex. Entries of other kinds are skipped, so the size of the result is the number of
// exports called since the journal was last cleared.
std::vector<Received> ModuleCalls() {
  std::vector<Received> out;
  for (const auto& e : hostdrv::Journal()) {
    if (e.kind != "module") continue;
    Received r;
    size_t blank = e.text.find(' ');
    r.name = e.text.substr(0, blank);
    std::string rest = e.text.substr(blank + 1);
    size_t bar = rest.find('|');
    r.record = Unhex(rest.substr(0, bar));
    // Each pass takes the text between one bar and the next. At the last row next is npos, and
    // substr cuts the oversized length at the end of the text; a record without rows has no bar
    // and skips the loop.
    while (bar != std::string::npos) {
      size_t next = rest.find('|', bar + 1);
      r.rows.push_back(Unhex(rest.substr(bar + 1, next - bar - 1)));
      bar = next;
    }
    out.push_back(r);
  }
  return out;
}

int LogCount(const char* what) {
  const auto& log = LifetimeLog();
  return static_cast<int>(std::count(log.begin(), log.end(), what));
}

class Unfold : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    // Cleared after the base set-up, so that nothing logged there counts in a test's totals.
    LifetimeLog().clear();
  }
  void InstallFlatpat() {
    fs::create_directories(root / "Libs" / "Flatpat");
    fs::copy_file(FLATPAT_PATH, root / "Libs" / "Flatpat" / "Flatpat.rtw",
                  fs::copy_options::overwrite_existing);
  }
  // Queues the answer to one file dialog; an empty text plays the user cancelling it.
  static void PushFile(const std::string& text) {
    K i;
    i.kind = K::File;
    i.text = text;
    hostdrv::PushInput(i);
  }
  // Every row made was freed once, through DelUserFunc.
  static void ExpectRowsFreed(int rows) {
    // Both counts run from the last clearing of LifetimeLog, so a test that makes several calls
    // must clear it before each. A leaked row leaves the second count short, and a row freed twice
    // makes it too high.
    EXPECT_EQ(LogCount("+MatParam"), rows);
    EXPECT_EQ(LogCount("-MatParam"), rows);
  }
  static ElementParams Record(double a1, double b1, double a2, double length,
                              double radius, int code) {
    ElementParams p;
    // The meaning of the code depends on the type: it selects the offsets for type 5, is the angle
    // for elbows 7 and 14, and chooses between symmetric and skewed for type 9.
    p.variant = static_cast<int16_t>(code);
    p.end[0].A = a1;
    p.end[0].B = b1;
    p.end[1].A = a2;
    p.L = length;
    p.R = radius;
    // The row checks look for this same thickness in every row.
    p.mat.thickness = 0.7f;
    return p;
  }
};

TEST_F(Unfold, RecordsAndRowsAsFlatpatReceivesThem) {
  InstallFlatpat();
  struct Case {
    int type;
    ElementParams record;
    const char* name;
    size_t size;
    // Pairs of byte offset and expected value; a case lists only the offsets it is about, and the
    // others go unchecked.
    std::vector<std::pair<size_t, float>> floats;
    std::vector<std::pair<size_t, int32_t>> ints;
    std::vector<std::pair<int16_t, float>> rows;  // kind, density
  };
  // The diameters 315 and 200 differ by 115, so the axis shifts by 57.5 over the length of 500,
  // and atan(500 / 57.5) is about 83.4 degrees.
  const float skewAngle =
      static_cast<float>(std::atan(2.0 * 500 / 115.0) * 180.0 / M_PI);
  const std::vector<std::pair<int16_t, float>> one = {{2, 7.81f}};
  // The expected numbers follow from the inputs. For 600 x 400 to 300 the offsets are (600 - 300)
  // / 2 = 150 and (400 - 300) / 2 = 50, with the code setting the sign or a zero. An elbow's value
  // at 4 is its radius plus half the diameter: 100 + 200 / 2 = 200, and 50 + 315 / 2 = 207.5. The
  // tee's 300 at 12 is half of its length of 600.
  const Case cases[] = {
      // Rectangular-to-round 600 x 400 to 300: the offsets by the code.
      {5,
       Record(400, 600, 300, 500, 0, 0),
       "NEWPASCIREX",
       36,
       {{0, 600}, {4, 400}, {8, 300}, {12, 500}, {16, 0}, {20, -150}, {24, 50}},
       {{28, 4}},
       one},
      {5,
       Record(600, 400, 300, 500, 0, 2),
       "NEWPASCIREX",
       36,
       {{20, 150}, {24, 50}},
       {},
       one},
      {5,
       Record(600, 400, 300, 500, 0, 3),
       "NEWPASCIREX",
       36,
       {{20, 0}, {24, 0}},
       {},
       one},
      {5,
       Record(600, 400, 300, 500, 0, 7),
       "NEWPASCIREX",
       36,
       {{20, 0}, {24, 50}},
       {},
       one},
      {6,
       Record(250, 0, 250, 1000, 0, 0),
       "NEWCUTCYLINDEREX",
       28,
       {{0, 250}, {4, 0}, {8, 1000}, {12, 1000}, {20, 180}},
       {{16, 1}},
       one},
      // Elbows: 90° in two middle pieces, 45° in one; three rows.
      {7,
       Record(200, 0, 200, 0, 100, 90),
       "NEWLEADCONSEX",
       52,
       {{0, 200},
        {4, 200},
        {8, 90},
        {12, 55},
        {16, 55},
        {36, 180},
        {40, 180},
        {44, 180}},
       {{20, 2}, {24, 13}, {28, 14}, {32, 15}},
       {{2, 7.81f}, {2, 7.81f}, {2, 7.81f}}},
      {14,
       Record(315, 0, 315, 0, 50, 45),
       "NEWLEADCONSEX",
       52,
       {{0, 315}, {4, 207.5f}, {8, 45}},
       {{20, 1}},
       {{2, 7.81f}, {2, 7.81f}, {2, 7.81f}}},
      // Tee: two rows, the branch's of 7.82.
      {8,
       Record(315, 0, 200, 600, 150, 1),
       "NEWTEEEX",
       58,
       {{0, 200},
        {4, 315},
        {8, 600},
        {12, 300},
        {16, 150},
        {32, 90},
        {36, 270}},
       {{20, 0}, {24, 0}, {28, 0}, {40, 0}, {46, 51}, {50, 51}},
       {{1, 7.81f}, {2, 7.82f}}},
      // Round-to-round: code 3 symmetric, any other skewed.
      {9,
       Record(315, 0, 200, 500, 0, 3),
       "NEWCUTCONICEX",
       20,
       {{0, 315}, {4, 200}, {8, 28.0725f}, {12, 500}},
       {},
       one},
      {9,
       Record(315, 0, 200, 500, 0, 1),
       "NEWCUTCONICSKEWAXISEX",
       32,
       {{0, 500}, {4, 315}, {8, 200}, {12, 57.5f}, {16, skewAngle}},
       {{20, 12}, {24, 0}},
       one},
      // Equal diameters: a straight side square to the ends.
      {9,
       Record(250, 0, 250, 500, 0, 1),
       "NEWCUTCONICSKEWAXISEX",
       32,
       {{12, 0}, {16, 90}},
       {},
       one},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" type ") + std::to_string(c.type));
    // Journal and log are both emptied for each case, since the call and row counts below are per
    // case.
    hostdrv::ClearJournal();
    LifetimeLog().clear();
    char path[255] = {};
    UnfoldElement(path, c.type, c.record);
    EXPECT_EQ(fs::path(path), root / "Libs" / "Flatpat" / "Flatpat.rtw");
    auto calls = ModuleCalls();
    ASSERT_EQ(calls.size(), 1u);
    const Received& r = calls[0];
    EXPECT_EQ(r.name, c.name);
    // Offsets mean nothing in a record of another size, so a mismatch ends the whole test here.
    ASSERT_EQ(r.record.size(), c.size);
    for (auto [at, v] : c.floats) EXPECT_NEAR(r.F(at), v, 1e-3) << at;
    for (auto [at, v] : c.ints) EXPECT_EQ(r.I(at), v) << at;
    // The tee has a 16-bit value at 44, which is why its next 32-bit values start at 46 and 50.
    if (c.type == 8) {
      EXPECT_EQ(r.S(44), 1);
    }
    ASSERT_EQ(r.rows.size(), c.rows.size());
    for (size_t i = 0; i < r.rows.size(); ++i) {
      ASSERT_EQ(r.rows[i].size(), sizeof(MatParam));
      MatParam row;
      std::memcpy(&row, r.rows[i].data(), sizeof row);
      // The fields are copied to locals because the check macros bind their arguments by
      // reference, which a packed member would not allow.
      const int16_t kind = row.kind;
      const float density = row.density, factor = row.factor,
                  thickness = row.thickness;
      EXPECT_EQ(kind, c.rows[i].first);
      EXPECT_FLOAT_EQ(density, c.rows[i].second);
      EXPECT_FLOAT_EQ(factor, 0.5f);
      EXPECT_FLOAT_EQ(thickness, 0.7f);
      // Every byte of the name is checked, not just the first, so leftovers behind a terminator
      // would show as well.
      EXPECT_TRUE(std::all_of(row.name, row.name + sizeof row.name,
                              [](char ch) { return ch == 0; }));
    }
    ExpectRowsFreed(static_cast<int>(c.rows.size()));
    EXPECT_EQ(CountJournal("error", -1), 0);
  }
}

TEST_F(Unfold, OtherTypesHaveNone) {
  InstallFlatpat();
  for (int type : {1, 2, 3, 4, 10, 15, 22, 30}) {
    hostdrv::ClearJournal();
    char path[255] = {};
    UnfoldElement(path, type, Record(500, 400, 500, 1000, 0, 1));
    EXPECT_EQ(CountJournal("error", 554), 1) << type;
    // The 554 message is the only entry, so neither a module call nor a file dialog took place.
    EXPECT_EQ(hostdrv::Journal().size(), 1u) << type;
  }
  // The log is not cleared inside the loop, so this covers all the types: they are refused before
  // any row is made.
  EXPECT_EQ(LogCount("+MatParam"), 0);
}

TEST_F(Unfold, MissingLibraryIsLocatedByTheUser) {
  const ElementParams duct = Record(250, 0, 250, 1000, 0, 0);
  char path[255] = {};
  // Cancelled: 552 and the dialog, never 501; the row is freed.
  PushFile("");
  UnfoldElement(path, 6, duct);
  EXPECT_EQ(CountJournal("error", 552), 1);
  EXPECT_EQ(CountJournal("error", 501), 0);
  ASSERT_EQ(CountJournal("file", -1), 1);
  for (const auto& e : hostdrv::Journal()) {
    if (e.kind == "file") {
      EXPECT_EQ(e.caption,
                "СКЕТРА-библиотека разверток(Flatpat.rtw)|Flatpat.rtw|");
    }
  }
  EXPECT_TRUE(ModuleCalls().empty());
  // The row exists even though no library was found, so the cancelled path has to free it too.
  ExpectRowsFreed(1);
  // The file picked is used as it is.
  hostdrv::ClearJournal();
  LifetimeLog().clear();
  PushFile(FLATPAT_PATH);
  UnfoldElement(path, 6, duct);
  EXPECT_STREQ(path, FLATPAT_PATH);
  ASSERT_EQ(ModuleCalls().size(), 1u);
  ExpectRowsFreed(1);
  // A file that is no library, and a library without the export: 501.
  for (std::string file : {(root / "Libs" / "Brisora" / "Brisora.lat").string(),
                           std::string(EDITOR_PATH)}) {
    hostdrv::ClearJournal();
    LifetimeLog().clear();
    PushFile(file);
    // path still holds the library picked above, yet the call has to ask again and use the new
    // file. Type 8 makes two rows, hence the 2 below.
    UnfoldElement(path, 8, Record(315, 0, 200, 600, 150, 1));
    EXPECT_EQ(CountJournal("error", 501), 1) << file;
    EXPECT_TRUE(ModuleCalls().empty());
    ExpectRowsFreed(2);
  }
  // A dialog that was never opened would leave its queued file here.
  EXPECT_TRUE(hostdrv::PendingInput().empty());
}

TEST_F(Unfold, PickedElementIsUnfolded) {
  InstallFlatpat();
  MakeFloor(0, "1", 0);
  MakeSystemLayer(1, 1, 1, 0, 2500);
  ElementParams p = Record(250, 0, 250, 2000, 0, 1);
  p.end[1].A = 250;
  p.bindPoint = 1;
  CConstCir duct;
  CreateDuctObject(&duct, p, 0);
  // The foreign object for the second pick, which lands on its middle at (500, 3000).
  HostDrawLine(0, 3000, 1000, 3000, HOST_STYLE_MAIN);
  // An empty spot: 617 and the request again; a foreign line: silently
  // again; the duct: its unfold, and the request ends.
  Push(K::Pick, 0, -5000);
  Push(K::Pick, 500, 3000);
  Push(K::Pick, 1000, 0);
  {
    CDocVent command;
    command.MakeUnfold();
  }
  // Exactly one 617: the empty spot gives it, and the foreign line must not add another.
  EXPECT_EQ(CountJournal("error", 617), 1);
  auto calls = ModuleCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "NEWCUTCYLINDEREX");
  // Offsets 0 and 8 are the diameter and the length, as in the type 6 case of the table.
  EXPECT_FLOAT_EQ(calls[0].F(0), 250);
  EXPECT_FLOAT_EQ(calls[0].F(8), 2000);
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  // Stopping the request ends the command without a message.
  hostdrv::ClearJournal();
  Push(K::Cancel);
  {
    CDocVent command;
    command.MakeUnfold();
  }
  EXPECT_EQ(CountJournal("error", -1), 0);
  EXPECT_TRUE(ModuleCalls().empty());
}

TEST(UnfoldRecordOwner, MovedRecordFreesItsRowsOnce) {
  // This test has no fixture, so it resets the host itself.
  hostdrv::Reset();
  LifetimeLog().clear();
  {
    auto a = MakeLeadCons(200, 200, 90, 0.5f);
    const HostRef rows = a.Rows();
    EXPECT_EQ(HostArrayCount(rows), 3);
    auto b = std::move(a);
    // A moved-from record must hold 0; otherwise its destructor would free rows that b now owns.
    EXPECT_EQ(a.Rows(), 0);
    EXPECT_EQ(b.Rows(), rows);
    UnfoldRecord<LeadConsEx> c;
    c = std::move(b);
    EXPECT_EQ(c.Rows(), rows);
  }
  // All three records are gone by now, but only c still owned the array: 3 rows freed once, where
  // a second owner would have brought the count to 6.
  EXPECT_EQ(LogCount("-MatParam"), 3);
}

}  // namespace

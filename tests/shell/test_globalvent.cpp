// The global state and its configuration file.
#include <cstring>
#include <fstream>
#include <sstream>

#include "cdic.h"
#include "elemparams.h"
#include "globalvent.h"
#include "listallbd.h"
#include "shellfixture.h"
#include "textbuf.h"
#include "wholefile.h"

namespace {

// Checks that the global state survives the trip through its configuration file, and that damaged
// input or failed writes do no harm to what was there. Tests change fields through GlobalVent,
// write them to a string stream or to Brisora.cfg in the library folder, and compare after reading
// back. ProcessDetach writes the file and ProcessAttach loads it, so the order of those two calls
// matters. The later tests make the save fail or meet an obstacle, then look at the folder, the
// journal and the old bytes.
class Config : public ShellTest {
 protected:
  std::string CfgPath() { return Libs() + "/Brisora.cfg"; }
  std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(Config, MissingFileGivesTheDefaults) {
  LibraryConfig& lib = GlobalVent->LibConfig();
  EXPECT_EQ(FieldText(lib.attrLibrary), Libs() + "/Brisora.lat")
      << "the attribute library is located";
  EXPECT_EQ(lib.section[2], 15);
  EXPECT_EQ(lib.rebuildOnMove, 1);
  EXPECT_DOUBLE_EQ(lib.leaderTextHeight, 3.5);
  EXPECT_EQ(lib.specStyle, 146) << "not the library's own style library";
  EXPECT_EQ(GlobalVent->lastElementType, 1);
  ProjectConfig& p = GlobalVent->ProjConfig();
  EXPECT_EQ(FieldText(p.folder), Libs() + "/Projects");
  EXPECT_EQ(hostdrv::ToUtf8(p.sign[5].post), "Должность");
  EXPECT_EQ(hostdrv::ToUtf8(p.sign[0].surname), "Фамилия");
  int32_t w[5];
  GlobalVent->GetMenuWindow(w);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[3], -1);
}

TEST_F(Config, WrittenStateReadsBackWithTheDatabaseListReversed) {
  std::string a = MakeDatabase("Alpha"), b = MakeDatabase("Beta");
  ListAllBD->Add(a.c_str());
  ListAllBD->Add(b.c_str());
  CopyText(GlobalVent->ProjConfig().database, a.c_str());
  CopyText(GlobalVent->ProjConfig().designation, "\xce\xc2-1");
  GlobalVent->ProjConfig().stage = 1;
  GlobalVent->LibConfig().leaderLength = 7.25;
  GlobalVent->LibConfig().section[1] = 11;
  GlobalVent->SetMenuWindow(0, 10, 20, 300, 400);
  GlobalVent->lastElementType = 6;
  ParamMac r{};
  r.variant = 90;
  r.A1 = 500;
  r.B1 = 300;
  r.bindPoint = 2;
  r.thickness = 0.7f;
  r.matCode = 3;
  CopyText(r.matName, "\xd1\xf2\xe0\xeb\xfc");
  CopyText(r.database, "Alpha");
  GlobalVent->PutTypeDefaults(0, r);
  // The same record goes to a second slot with another variant, so a 90 found there later could
  // not be mistaken for this value.
  r.variant = 77;
  GlobalVent->PutTypeDefaults(30, r);  // record 31 is never written

  std::stringstream file;
  GlobalVent->WriteConfig(file);
  // The bytes are taken before ProcessDetach, because the state they describe ends there.
  std::string bytes = file.str();
  EXPECT_EQ(bytes.substr(0, 3), "1.0");

  ProcessDetach();
  // A fresh state reads it back.
  hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
  ProcessAttach();
  std::stringstream in(bytes);
  ASSERT_TRUE(GlobalVent->ReadConfig(in));
  EXPECT_EQ(FieldText(GlobalVent->ProjConfig().designation), "\xce\xc2-1");
  EXPECT_EQ(GlobalVent->ProjConfig().stage, 1);
  EXPECT_DOUBLE_EQ(GlobalVent->LibConfig().leaderLength, 7.25);
  EXPECT_EQ(GlobalVent->LibConfig().section[1], 11);
  EXPECT_EQ(GlobalVent->lastElementType, 6);
  int32_t w[5];
  GlobalVent->GetMenuWindow(w);
  // The five numbers come back in the argument order of SetMenuWindow: w[0] is 0, w[1] is 10 and
  // w[4] is 400.
  EXPECT_EQ(w[1], 10);
  EXPECT_EQ(w[4], 400);
  ParamMac back;
  GlobalVent->GetTypeDefaults(0, &back);
  EXPECT_EQ(back.variant, 90);
  EXPECT_FLOAT_EQ(back.B1, 300);
  EXPECT_EQ(back.bindPoint, 2);
  EXPECT_EQ(FieldText(back.matName), "\xd1\xf2\xe0\xeb\xfc");
  EXPECT_EQ(FieldText(back.database), "Alpha");
  // Variant 77 was put at index 30 before the write, so a 0 here shows that this index did not
  // travel through the file.
  GlobalVent->GetTypeDefaults(30, &back);
  EXPECT_EQ(back.variant, 0);
  // Written last-first, read back in file order.
  ASSERT_EQ(ListAllBD->Count(), 2);
  EXPECT_EQ(std::string(ListAllBD->GetPath(0).c_str()), b);
  EXPECT_EQ(std::string(ListAllBD->GetPath(1).c_str()), a);
}

TEST_F(Config, UnloadWritesTheFileAndLoadReadsIt) {
  GlobalVent->LibConfig().showUnfoldArea = 1;
  ProcessDetach();
  ASSERT_TRUE(fs::exists(CfgPath()));
  EXPECT_FALSE(fs::exists(CfgPath() + ".tmp"));
  ProcessAttach();
  EXPECT_EQ(GlobalVent->LibConfig().showUnfoldArea, 1);
}

// A path is kept when it ends in exactly Brisora.exe with nothing before or after it but the
// folder. Other letter case, arguments, quotes or a further extension make it fall back to the
// bare name Brisora.exe.
TEST_F(Config, EditorPathIsTakenOnlyAsAPlainProgramPath) {
  struct Case {
    const char* stored;
    const char* kept;
  };
  const Case cases[] = {
      {"C:\\Tools\\Brisora.exe", "C:\\Tools\\Brisora.exe"},
      {"C:\\Tools\\BRISORA.EXE", "Brisora.exe"},
      {"C:\\Tools\\Brisora.exe --evil", "Brisora.exe"},
      {"\"C:\\Tools\\Brisora.exe\"", "Brisora.exe"},
      {"C:\\Tools\\Brisora.exe.bat", "Brisora.exe"},
  };
  for (const auto& c : cases) {
    // The text goes straight into the field, so the filter is seen through a whole write and read;
    // the test does not care which half applies it.
    CopyText(GlobalVent->editorPath, c.stored);
    std::stringstream file;
    GlobalVent->WriteConfig(file);
    std::stringstream in(file.str());
    GlobalVent->ReadConfig(in);
    EXPECT_STREQ(GlobalVent->editorPath, c.kept) << c.stored;
  }
}

TEST_F(Config, AFileCutAtEveryByteKeepsTheDefaultsForWhatIsMissing) {
  GlobalVent->SetMenuWindow(0, 11, 22, 33, 44);
  GlobalVent->LibConfig().leaderLength = 9.5;
  std::stringstream file;
  GlobalVent->WriteConfig(file);
  const std::string whole = file.str();
  // Each proper prefix is tried, from the empty file up to one byte short of the whole.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    // Without this reset the first round would still hold the 33 set above as w[3], and the check
    // for -1 would say nothing about the reader.
    GlobalVent->SetDefaults();
    std::stringstream in(whole.substr(0, cut));
    EXPECT_FALSE(GlobalVent->ReadConfig(in)) << "cut at " << cut;
    int32_t w[5];
    GlobalVent->GetMenuWindow(w);
    // The placement is the file's last field: a cut file keeps the default.
    EXPECT_EQ(w[3], -1) << "cut at " << cut;
  }
  // The uncut bytes are accepted, so the refusals above come from the cut and not from the
  // content.
  std::stringstream in(whole);
  EXPECT_TRUE(GlobalVent->ReadConfig(in));
}

TEST_F(Config, DamagedCountsAndLengthsStopTheReader) {
  std::stringstream file;
  GlobalVent->WriteConfig(file);
  std::string bytes = file.str();
  // The first string length (attribute library) at offset 5.
  for (int32_t bad : {-1, 0x7fffffff}) {
    std::string damaged = bytes;
    // Three version bytes and a two-byte number come first, 3 + 2 = 5. The four bytes of the
    // length are copied in because offset 5 is not aligned for an int32_t.
    std::memcpy(&damaged[5], &bad, 4);
    // Defaults are set again for each bad length, so that section[0] is known before the read and
    // a partial read would show.
    GlobalVent->SetDefaults();
    std::stringstream in(damaged);
    EXPECT_FALSE(GlobalVent->ReadConfig(in));
    EXPECT_EQ(GlobalVent->LibConfig().section[0], 5) << "defaults kept";
  }
}

// Builds the head of a file by hand: version, type number, a length of 600 and 600 characters. The
// stream ends there, so the result of ReadConfig is not checked, just the field it had reached.
TEST_F(Config, AnOverlongStringIsCutToItsField) {
  std::string bytes("1.0", 3);
  int16_t type = 4;
  bytes.append(reinterpret_cast<char*>(&type), 2);
  int32_t n = 600;
  bytes.append(reinterpret_cast<char*>(&n), 4);
  bytes.append(600, 'x');
  std::stringstream in(bytes);
  GlobalVent->ReadConfig(in);
  // The field keeps 254 characters and a terminator; the other 346 must be dropped without running
  // into another string.
  EXPECT_EQ(std::strlen(GlobalVent->LibConfig().attrLibrary), 254u);
  EXPECT_EQ(GlobalVent->LibConfig().styleLibrary[254], 0);
}

TEST_F(Config, AFailedWriteKeepsWhatWasThereAndSaysSo) {
  // The name is taken by a folder holding a file: the write is refused,
  // the folder keeps its file and no temporary file is left beside it.
  fs::create_directories(CfgPath());
  std::ofstream(CfgPath() + "/keep") << "kept";
  GlobalVent->SaveConfig();
  EXPECT_EQ(FileBytes(CfgPath() + "/keep"), "kept");
  EXPECT_EQ(CountJournal("error", 3060), 1);
  int entries = 0;
  // The test is for names that begin with Brisora.cfg, so a temporary file with any suffix would
  // be counted too. The one expected entry is the folder itself.
  for (const auto& e : fs::directory_iterator(Libs()))
    entries += e.path().filename().string().rfind("Brisora.cfg", 0) == 0;
  EXPECT_EQ(entries, 1);
  fs::remove_all(CfgPath());
}

TEST_F(Config, WriteKeepsTheModeAndIgnoresAnotherHostsTemporaryFile) {
  GlobalVent->SaveConfig();
  fs::permissions(CfgPath(), fs::perms::owner_read | fs::perms::owner_write);
  // Another host writing the file at the same time has its own temporary
  // file (here a name in the way); this one is written all the same.
  fs::create_directories(CfgPath() + ".tmp");
  GlobalVent->LibConfig().leaderLength = 99;
  GlobalVent->SaveConfig();
  EXPECT_EQ(CountJournal("error", 3060), 0);
  EXPECT_EQ(fs::status(CfgPath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Memory is set to 1 first, so the 99 found below can have come from nowhere but the file.
  GlobalVent->LibConfig().leaderLength = 1;
  std::ifstream in(CfgPath(), std::ios::binary);
  ASSERT_TRUE(GlobalVent->ReadConfig(in));
  double length = GlobalVent->LibConfig().leaderLength;
  EXPECT_EQ(length, 99);
  fs::remove_all(CfgPath() + ".tmp");
}

// The disk fills while the file is written: the old file stays whole, the
// temporary file goes and the user is told which file it was.
TEST_F(Config, AFullDiskKeepsTheOldFileWhole) {
  GlobalVent->LibConfig().leaderLength = 42;
  GlobalVent->SaveConfig();
  const std::string old = FileBytes(CfgPath());
  ASSERT_FALSE(old.empty());
  // Being static, the counter can be used by the lambda without a capture. It also keeps its value
  // if the test is repeated in one process, hence the separate reset.
  static int writes;
  writes = 0;
  WholeFileWriteFault = [](const std::string& path) {
    // Returning 0 lets writes to other files go on; an errno value makes this one fail.
    if (path.find("Brisora.cfg") == std::string::npos) return 0;
    ++writes;
    return ENOSPC;
  };
  GlobalVent->LibConfig().leaderLength = 77;
  GlobalVent->SaveConfig();
  // The hook is global and must be taken out before anything else writes a file.
  WholeFileWriteFault = nullptr;
  // One attempt means that a failed write is not tried again.
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(FileBytes(CfgPath()), old);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(Libs()))
    entries += e.path().filename().string().rfind("Brisora.cfg", 0) == 0;
  EXPECT_EQ(entries, 1) << "a temporary file was left";
  ASSERT_EQ(CountJournal("error", 3060), 1);
  // The message must be the last one in the journal and name the full path, not just some error
  // number.
  EXPECT_NE(hostdrv::Journal().back().text.find(CfgPath()), std::string::npos)
      << hostdrv::Journal().back().text;
  // Memory still holds 77 at this point, so reading 42 proves that the old file is usable and not
  // merely present.
  std::ifstream in(CfgPath(), std::ios::binary);
  ASSERT_TRUE(GlobalVent->ReadConfig(in));
  const double length = GlobalVent->LibConfig().leaderLength;
  EXPECT_EQ(length, 42);
}

}  // namespace

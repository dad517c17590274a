// The Windows stand-in: module paths, sibling modules loaded by path,
// message boxes and the folder browser answered through the host, the
// registry of started programs and their windows, the string table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "hostdriver.h"
#include "hostdriver_win.h"
#include "rtwwin.h"

namespace {

// Host state is shared by the whole process, so each test starts from a reset. TearDown also runs
// after a failed ASSERT has left a test early, so a started child such as the 30-second sleep is
// stopped even then.
class WinTest : public ::testing::Test {
 protected:
  void SetUp() override { hostdrv::Reset(); }
  void TearDown() override { hostdrv::StopStartedPrograms(); }
  static hostdrv::ScriptItem Answer(hostdrv::ScriptItem::Kind k,
                                    const std::string& text) {
    hostdrv::ScriptItem i;
    i.kind = k;
    i.text = text;
    return i;
  }
};

TEST_F(WinTest, SiblingModuleLoadedByPathAndCalled) {
  HMODULE m = LoadLibraryA(VCL_TEST_SIBLING);
  ASSERT_NE(m, nullptr);
  // RECORDCALL receives this only as a void pointer, so the order and sizes of the fields must
  // match what the module writes. It starts zeroed, which makes calls == 1 proof of a single call.
  struct {
    int calls;
    char text[32];
  } rec{};
  auto fn = reinterpret_cast<void (*)(void*)>(GetProcAddress(m, "RECORDCALL"));
  ASSERT_NE(fn, nullptr);
  fn(&rec);
  EXPECT_EQ(rec.calls, 1);
  EXPECT_STREQ(rec.text, "seen");
  EXPECT_EQ(GetProcAddress(m, "NOSUCHEXPORT"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);

  // Its path, from the handle and from an address inside it.
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(m, path, sizeof path), 0u);
  EXPECT_STREQ(path, VCL_TEST_SIBLING);
  ASSERT_GT(GetModuleFileNameA(RtwModuleOf((void*)fn), path, sizeof path), 0u);
  EXPECT_STREQ(path, VCL_TEST_SIBLING);
  // Eight bytes leave room for seven characters and the terminator; the result is the count
  // copied, 7, and not the length of the full path.
  char small[8];
  EXPECT_EQ(GetModuleFileNameA(m, small, sizeof small), 7u);
  EXPECT_EQ(std::strlen(small), 7u);

  // Its string table, found through the module when none is registered.
  char buf[64];
  // The result counts bytes without the terminator: six for the six escaped bytes compared below.
  EXPECT_EQ(LoadStringA(RtwModuleOf((void*)fn), 451, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "\xCF\xF0\xE8\xE2\xE5\xF2");
  // An unknown id also empties the buffer, which still held the text of 451.
  EXPECT_EQ(LoadStringA(RtwModuleOf((void*)fn), 452, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  // Neither m nor fn may be used to reach the module's code after this.
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_FALSE(FreeLibrary(m));  // not twice

  EXPECT_EQ(LoadLibraryA("/nonexistent/Flatpat.rtw"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
}

TEST_F(WinTest, RegisteredStringTableWins) {
  // The count of 2 in the directory must equal the entries here; static storage keeps both alive
  // while they are registered.
  static const ResString strings[] = {{451, "one"}, {3059, "last"}};
  static const ResourceDirectory dir = {1, 2, strings, 0, nullptr, 0, nullptr};
  SetModuleResources(&dir);
  // Three bytes take "la" and the terminator out of "last", hence the result 2.
  char buf[3];
  EXPECT_EQ(LoadStringA(nullptr, 3059, buf, sizeof buf), 2);  // cut to fit
  EXPECT_STREQ(buf, "la");
  SetModuleResources(nullptr);
  EXPECT_EQ(LoadStringA(nullptr, 3059, buf, sizeof buf), 0);
}

TEST_F(WinTest, StartedProgramIsFoundAgainByItsWindow) {
  // Describing a window does not create one: the lookup stays null until a program whose file name
  // is "sleep" has been started.
  hostdrv::DescribeProgramWindow("sleep", "TApplication", "Brisora");
  EXPECT_EQ(FindWindowA("TApplication", "Brisora"), nullptr);
  STARTUPINFOA si;
  std::memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION pi;
  // Quotes group an argument and go away; nothing goes through a shell.
  char cmd2[] = "/bin/sleep \"30\"";
  // With no application name given, the program is the first word of the command line, which has
  // to be a writable array.
  ASSERT_TRUE(CreateProcessA(nullptr, cmd2, nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi));
  EXPECT_GT(pi.dwProcessId, 0u);
  // Closing both handles only gives up the caller's references; the program runs on and its window
  // is found below.
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  EXPECT_TRUE(CloseHandle(pi.hThread));

  HWND w = FindWindowA("TApplication", "Brisora");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FindWindowA("TApplication", "Other"), nullptr);
  EXPECT_TRUE(SetForegroundWindow(w));
  EXPECT_TRUE(ShowWindow(w, SW_SHOWDEFAULT));
  // Taken after the foreground and show calls so that it includes their effects. It is a copy, and
  // p refers into it.
  auto progs = hostdrv::StartedPrograms();
  ASSERT_EQ(progs.size(), 1u);
  const hostdrv::StartedProgram& p = progs.back();
  EXPECT_EQ(p.argv, (std::vector<std::string>{"/bin/sleep", "30"}));
  EXPECT_EQ(p.foregroundCount, 1);
  EXPECT_EQ(p.showCommand, SW_SHOWDEFAULT);
  // The journal holds other entries too, so the flags gather matches wherever they stand. The
  // start entry joins the arguments with a space, without the quotes.
  bool started = false, forward = false;
  for (const auto& e : hostdrv::Journal()) {
    started |= e.kind == "program" && e.caption == "start" &&
               e.text == "/bin/sleep 30";
    forward |=
        e.kind == "program" && e.caption == "foreground" && e.text == "Brisora";
  }
  EXPECT_TRUE(started);
  EXPECT_TRUE(forward);

  // Once the program has ended its window is gone.
  hostdrv::StopStartedPrograms();
  EXPECT_EQ(FindWindowA("TApplication", "Brisora"), nullptr);
  EXPECT_FALSE(SetForegroundWindow(w));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WinTest, MissingProgramIsNotStarted) {
  STARTUPINFOA si{};
  PROCESS_INFORMATION pi{};
  char cmd[] = "/nonexistent/Brisora.exe";
  EXPECT_FALSE(CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  // A failed start leaves no entry in the registry.
  EXPECT_TRUE(hostdrv::StartedPrograms().empty());
}

TEST_F(WinTest, MessageBoxFolderBrowserAndBeepGoThroughTheHost) {
  hostdrv::PushInput(Answer(hostdrv::ScriptItem::Answer, "yes"));
  EXPECT_EQ(MessageBoxA(nullptr, "Q?", "Cap", MB_YESNO | MB_ICONQUESTION),
            IDYES);
  // No answer left: a question is answered "no".
  EXPECT_EQ(MessageBoxA(nullptr, "Q?", "Cap", MB_YESNO), IDNO);
  // A box with only an OK button needs no scripted answer and is not journalled as a question.
  EXPECT_EQ(MessageBoxA(nullptr, "Done", "Cap", MB_OK), IDOK);

  // The process id keeps runs at the same time out of each other's directory.
  std::string dir = "/tmp/vcl_win_" + std::to_string(getpid());
  hostdrv::PushInput(Answer(hostdrv::ScriptItem::Folder, "/tmp/"));
  char name[MAX_PATH] = "";
  BROWSEINFOA bi{};
  bi.pszDisplayName = name;
  bi.lpszTitle = "Project folder";
  LPITEMIDLIST pidl = SHBrowseForFolderA(&bi);
  ASSERT_NE(pidl, nullptr);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListA(pidl, path));
  // The path keeps the scripted trailing slash, while the display name is the last component
  // without it.
  EXPECT_STREQ(path, "/tmp/");
  EXPECT_STREQ(name, "tmp");
  // The caller owns the returned list and frees it.
  CoTaskMemFree(pidl);
  EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);  // no answer: cancelled

  // The last level only, and not twice.
  EXPECT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(dir.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  // The directory itself exists but "a" in it does not, so "b" has no parent to go into.
  EXPECT_FALSE(CreateDirectoryA((dir + "/a/b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  rmdir(dir.c_str());

  EXPECT_TRUE(MessageBeep(1));
  const auto& j = hostdrv::Journal();
  int questions = 0, beeps = 0;
  for (const auto& e : j) {
    questions += e.kind == "question";
    beeps += e.kind == "beep" && e.text == "1";
  }
  // Two yes/no boxes were shown, one answered by the script and one by default.
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(beeps, 1);
}

}  // namespace

// Command 110 and the editor slots of the document command object: the
// running editor is brought forward, else the one located is started by
// its path (never from the current folder), else the user is told and
// picks it.
#include <unistd.h>

#include "docvent.h"
#include "globalvent.h"
#include "hostdriver_win.h"
#include "shellfixture.h"
#include "textbuf.h"
#include "vcl/controls.h"

namespace {

class DatabaseEditor : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
  }
  void TearDown() override {
    vcl::SetOpenDialogDriver(nullptr);
    hostdrv::StopStartedPrograms();
    if (!oldCwd_.empty()) (void)chdir(oldCwd_.c_str());
    ShellTest::TearDown();
  }
  // Copies the editor program to `to` (folders made).
  static std::string Install(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(EDITOR_PATH, to, fs::copy_options::overwrite_existing);
    return to.string();
  }
  static void Configure(const std::string& path) {
    CopyText(GlobalVent->editorPath, path.c_str());
  }
  // The started program's window shows once it runs.
  static bool WaitForWindow() {
    for (int i = 0; i < 100; ++i) {
      if (FindWindowA("TApplication", "Brisora")) return true;
      usleep(20 * 1000);
    }
    return false;
  }
  // Runs the tests' own folder as the current one.
  void EnterFolder(const fs::path& dir) {
    char cwd[4096];
    oldCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "";
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  std::string oldCwd_;
};

TEST_F(DatabaseEditor, RunningEditorIsBroughtForwardNotStartedAgain) {
  const std::string path = Install(root / "Libs" / "Brisora" / "Brisora.exe");
  Configure(path);
  RunDatabaseEditor();
  auto programs = hostdrv::StartedPrograms();
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].path, path);
  EXPECT_EQ(programs[0].argv, std::vector<std::string>{path});
  EXPECT_EQ(programs[0].showCommand, 5);  // SW_SHOW
  EXPECT_STREQ(GlobalVent->editorPath, path.c_str());
  ASSERT_TRUE(WaitForWindow());
  // The second call, and the document object's slot, find its window.
  RunDatabaseEditor();
  CDocVent command;
  command.OpenDatabaseEditor();
  programs = hostdrv::StartedPrograms();
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].foregroundCount, 2);
  EXPECT_EQ(programs[0].showCommand, 10);  // SW_SHOWDEFAULT
  EXPECT_EQ(CountJournal("error", -1), 0);
}

TEST_F(DatabaseEditor, EditorInAFolderWithABlankStartsAsOneProgram) {
  // A program named like the folder's first word must not be the one run.
  Install(root / "Database");
  const std::string path = Install(root / "Database Editor" / "Brisora.exe");
  Configure(path);
  RunDatabaseEditor();
  auto programs = hostdrv::StartedPrograms();
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].path, path);
  EXPECT_EQ(programs[0].argv, std::vector<std::string>{path});
  // The splash slot: the same program with its argument.
  hostdrv::StopStartedPrograms();
  CDocVent command;
  EXPECT_TRUE(command.StartDatabaseEditorSplash());
  programs = hostdrv::StartedPrograms();
  ASSERT_EQ(programs.size(), 1u);
  ASSERT_EQ(programs[0].argv.size(), 2u);
  EXPECT_EQ(programs[0].argv[1], "splash_rtw");
}

// (The editor beside the test program would be found: these tests name
// one by another file name.)
TEST_F(DatabaseEditor, MissingEditorIsReportedAndPicked) {
  // One in the current folder is not taken.
  Install(root / "here" / "Editor.exe");
  EnterFolder(root / "here");
  Configure("C:\\Brisora\\Editor.exe");
  std::string initialDir, filter, answer;
  vcl::SetOpenDialogDriver([&](vcl::TOpenDialog& d) {
    initialDir = d.InitialDir().str();
    filter = hostdrv::ToUtf8(d.Filter().str());
    if (answer.empty()) return false;
    d.SetFileName(answer);
    return true;
  });
  CDocVent command;
  EXPECT_FALSE(command.StartDatabaseEditorSplash());
  RunDatabaseEditor();
  EXPECT_TRUE(hostdrv::StartedPrograms().empty());
  ASSERT_EQ(CountJournal("error", -1), 1);
  EXPECT_EQ(hostdrv::Journal().back().text,
            "Не найден редактор Базы данных!\n( C:\\Brisora\\Editor.exe )");
  EXPECT_EQ(filter, "Редактор БД (Brisora.exe)|Brisora.exe| ");
  EXPECT_EQ(initialDir, (root / "Libs" / "brisora").string() + "/");
  // Without ':' the path is not named.
  hostdrv::ClearJournal();
  Configure("Editor.exe");
  RunDatabaseEditor();
  EXPECT_EQ(hostdrv::Journal().back().text,
            "Не найден редактор Базы данных!\n");
  // Picked: started from there, and kept.
  answer = Install(root / "Bin" / "elsewhere" / "Brisora.exe");
  RunDatabaseEditor();
  auto programs = hostdrv::StartedPrograms();
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].path, answer);
  EXPECT_STREQ(GlobalVent->editorPath, answer.c_str());
}

TEST_F(DatabaseEditor, EditorThatDoesNotStartIsNamed) {
  // Found, but not a program.
  const fs::path fake = root / "Libs" / "Brisora" / "Editor.exe";
  std::ofstream(fake) << "not a program\n";
  fs::permissions(fake, fs::perms::owner_read | fs::perms::owner_write);
  Configure("Editor.exe");
  RunDatabaseEditor();
  EXPECT_TRUE(hostdrv::StartedPrograms().empty());
  ASSERT_EQ(CountJournal("error", -1), 1);
  EXPECT_EQ(hostdrv::Journal().back().text,
            "Не найден редактор Базы данных!\n( " + fake.string() + " )");
}

}  // namespace

// The estimate file of command 116 on a drawing: written whole or not at
// all, and the messages of a command that has nothing to write.
#include <cstring>
#include <fstream>
#include <sstream>

#include "buildfixture.h"
#include "catalogue.h"
#include "constduct.h"
#include "docspec.h"
#include "docvent.h"
#include "hostdriver.h"
#include "smetavent.h"
#include "ventos.h"
#include "wholefile.h"

namespace {

class EstimateFile : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    MakeFloor(0, "1", 0);
    MakeSystemLayer(1, 1, 1, 0, 2500);
  }
  void Folder(const fs::path& folder) {
    CopyText(GlobalVent->ProjConfig().folder, folder.string().c_str());
  }
  static void Duct() {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 400;
    p.L = 1000;
    p.bindPoint = 1;
    CConstRect d;
    CreateDuctObject(&d, p, 0);
  }
  static void Write() {
    CSmetaVent command;
    WriteEstimateFile(&command, 1, 1, false);
  }
};

TEST_F(EstimateFile, NothingToWriteOrNowhereToWriteIt) {
  const fs::path file = root / "Projects" / "Смета_П1.txt";
  Folder(root / "Projects");
  // The system has no element yet: 607 and no file.
  Write();
  EXPECT_EQ(CountJournal("error", 607), 1);
  Duct();
  // A folder that is not there: the full path named with the system's
  // reason, and the file is not said to be done; nothing left.
  hostdrv::ClearJournal();
  Write();
  ASSERT_EQ(hostdrv::Journal().size(), 1u);
  EXPECT_EQ(hostdrv::Journal()[0].kind, "error");
  EXPECT_EQ(hostdrv::Journal()[0].text, "Не удалось записать файл " +
                                            file.string() + ": " +
                                            std::strerror(ENOENT));
  EXPECT_FALSE(fs::exists(root / "Projects"));
  // There: written, 3058.
  fs::create_directories(root / "Projects");
  hostdrv::ClearJournal();
  Write();
  EXPECT_EQ(CountJournal("info", 3058), 1);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::directory_iterator(root / "Projects")->path(), file)
      << "no temporary file left";
  // A full disk under the old file: the old file stays as it was, the
  // path named, no 3058.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "old\r\n";
  hostdrv::ClearJournal();
  hostdrv::ScriptItem yes;
  yes.kind = hostdrv::ScriptItem::Answer;
  yes.text = "yes";
  hostdrv::PushInput(yes);  // to "replace it?"
  WholeFileWriteFault = [](const std::string&) { return ENOSPC; };
  Write();
  WholeFileWriteFault = nullptr;
  EXPECT_EQ(CountJournal("info", 3058), 0);
  ASSERT_EQ(CountJournal("error", -1), 1);
  EXPECT_EQ(hostdrv::Journal().back().text, "Не удалось записать файл " +
                                                file.string() + ": " +
                                                std::strerror(ENOSPC));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
  EXPECT_EQ(fs::directory_iterator(root / "Projects")->path(), file)
      << "no temporary file left";
  // A command object made without an active document: 604.
  hostdrv::ClearJournal();
  HostRef model = HostActiveDocument(1);
  HostCloseDocument(model);
  Write();
  EXPECT_EQ(CountJournal("error", 604), 1);
}

// Code-like fields of a stored catalogue row outside their lists read as
// unknown: an axial fan whose purpose code is 2147483520 (1850 plus it
// overflows an int) and whose design and isolator count lie beyond what an
// int holds gives a fan line without those texts, and no isolator line.
TEST_F(EstimateFile, StoredCodesOutsideTheirListsReadAsUnknown) {
  Folder(root / "Projects");
  fs::create_directories(root / "Projects");
  Duct();
  std::vector<CDtaOsVent> rows = ReadCatalogue<CDtaOsVent>(23);
  ASSERT_FALSE(rows.empty());
  CVentOs fan;
  CDtaOsVent row = rows.front();
  row.kNazn = 2147483520.0f;
  row.kIsp = 3e9f;
  row.kol_vizol = 1e10f;
  fan.Row() = row;
  ElementParams& p = fan.Params();
  ApplyAxialFanRow(&p, row);
  p.end[2].A = 5000;
  p.end[2].B = 300;
  p.bindPoint = 1;
  p.x = -3000;
  p.mounting = 1;
  ASSERT_NE(fan.CommitAtRecordPoint(), 0);
  hostdrv::ClearJournal();
  Write();
  EXPECT_EQ(CountJournal("info", 3058), 1);
  std::ifstream in(root / "Projects" / "Смета_П1.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string file = hostdrv::ToUtf8(text.str());
  const size_t fanLine = file.find("Вентилятор=Осевой");
  ASSERT_NE(fanLine, std::string::npos) << file;
  const std::string line = file.substr(fanLine, file.find('\n', fanLine));
  EXPECT_NE(line.find("Исполнение по назначению=, Масса"), std::string::npos)
      << line;
  EXPECT_EQ(line.find("Конструктивное исполнение="), std::string::npos) << line;
  EXPECT_EQ(file.find("Виброизолятор"), std::string::npos) << file;
}

// The same for the codes the texts of the other elements are read by: a
// drive or connection code beyond its list gives no text, never the text
// of another id.
TEST_F(EstimateFile, DriveAndConnectionCodesOutsideTheirLists) {
  CSmetaVent command;
  command.Context().databaseNames.Add("");
  command.Context().databaseTitles.Add("T");
  for (int16_t variant : {int16_t{5}, int16_t{-3}, int16_t{32767}}) {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 400;
    p.variant = variant;
    AddElementItems(&command, 11, p, 0);
  }
  ASSERT_EQ(command.names[11]->Count(), 1) << "one unknown drive";
  const std::string name =
      hostdrv::ToUtf8(command.names[11]->Strings(0).c_str());
  EXPECT_NE(name.find("Привод=, Периметр="), std::string::npos) << name;
  EXPECT_EQ(hostdrv::ToUtf8(ConnectionText(nullptr, 3)), " присоединение");
  EXPECT_EQ(hostdrv::ToUtf8(ConnectionText(nullptr, -1)), " присоединение");
  EXPECT_EQ(hostdrv::ToUtf8(ConnectionText(nullptr, 1)),
            "Левое/Правое присоединение");
}

// An element whose block does not read is left out and named (type and
// place) before the file is said to be done.
TEST_F(EstimateFile, SkippedElementsAreNamedBeforeDone) {
  Folder(root / "Projects");
  fs::create_directories(root / "Projects");
  Duct();
  HostBeginMacro(0);
  HostDrawLine(0, 0, 10, 0, 1);
  const HostRef damaged = HostEndCompound();
  HostPlaceMacro(damaged, 1500, 700, 0, 0);
  const uint8_t cut[3] = {1, 2, 3};
  HostWriteMacroDataEx(damaged, cut, sizeof cut, kLibraryPath, "t", 1, 4);
  hostdrv::ClearJournal();
  Write();
  const auto& journal = hostdrv::Journal();
  int skipped = -1, done = -1;
  for (size_t i = 0; i < journal.size(); ++i) {
    if (journal[i].text.find("пропущены: 1") != std::string::npos)
      skipped = static_cast<int>(i);
    if (journal[i].id == 3058) done = static_cast<int>(i);
  }
  ASSERT_GE(skipped, 0);
  ASSERT_GE(done, 0);
  EXPECT_LT(skipped, done) << "done said before the skipped elements";
  char name[255] = {};
  CMainVent::GetTypeName(1, name);
  EXPECT_NE(journal[static_cast<size_t>(skipped)].text.find(
                "\n" + hostdrv::ToUtf8(name) + " (1500; 700)"),
            std::string::npos)
      << journal[static_cast<size_t>(skipped)].text;
}

}  // namespace

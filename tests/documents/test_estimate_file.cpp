// The estimate file of command 116 on a drawing: written whole or not at
// all, and the messages of a command that has nothing to write.
#include "buildfixture.h"
#include "constduct.h"
#include "docvent.h"
#include "smetavent.h"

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
  // A folder that is not there: the path named, then 3058 all the same;
  // nothing left.
  hostdrv::ClearJournal();
  Write();
  ASSERT_EQ(CountJournal("error", -1), 1);
  ASSERT_EQ(CountJournal("info", 3058), 1);
  const auto& told = hostdrv::Journal();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[0].text.find("Не удалось записать файл"), std::string::npos);
  EXPECT_NE(told[0].text.find("Смета_П1.txt"), std::string::npos);
  EXPECT_EQ(told[1].id, 3058);
  EXPECT_FALSE(fs::exists(root / "Projects"));
  // There: written, 3058.
  fs::create_directories(root / "Projects");
  hostdrv::ClearJournal();
  Write();
  EXPECT_EQ(CountJournal("info", 3058), 1);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::directory_iterator(root / "Projects")->path(), file)
      << "no temporary file left";
  // A command object made without an active document: 604.
  hostdrv::ClearJournal();
  HostRef model = HostActiveDocument(1);
  HostCloseDocument(model);
  Write();
  EXPECT_EQ(CountJournal("error", 604), 1);
}

}  // namespace

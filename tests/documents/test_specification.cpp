// Command 114's summary over a drawing: how the elements group into rows.
#include <sstream>

#include "buildfixture.h"
#include "constduct.h"
#include "docmaterials.h"
#include "docspec.h"
#include "docvent.h"
#include "hostmodel.h"

namespace {

std::string W(const char* utf8) { return hostdrv::To1251(utf8); }

class Summary : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    CopyText(GlobalVent->ProjConfig().folder,
             (root / "Specs").string().c_str());
    fs::create_directories(root / "Specs");
    LibraryConfig& lib = GlobalVent->LibConfig();
    lib.visibleDocs = 1;  // the summary stays open to be looked at
    lib.allSystems = 0;
    MakeFloor(0, "Floor", 0);
    MakeSystemLayer(1, 1, 1, 0, 3000);
  }
  // A 500 x 400 duct of the material `code`, 1 m long, at y.
  static void Duct(double y, int code) {
    ElementParams p;
    p.end[0].A = 500;
    p.end[0].B = 400;
    p.L = 1000;
    p.y = y;
    p.bindPoint = 1;
    p.mat.code = code;
    p.mat.thickness = 0.7f;
    p.mat.density = 7.85f;
    CConstRect d;
    CreateDuctObject(&d, p, 0);
  }
};

// One name with the second texts X, Y, Y: a row is looked up by its name
// only, and the first row of that name has X, so each Y opens its own row.
TEST_F(Summary, SameNameOtherSecondTextOpensARowEachTime) {
  HostSetCurrentLayer(1);
  Duct(0, 1);
  Duct(1000, 2);
  Duct(2000, 2);
  CDocVent command;
  std::istringstream file(
      W("//:----- a\n1\nСталь\nГОСТ А\n0.1\n7.85\n0.5\n"
        "//:----- b\n2\nСталь\nГОСТ Б\n0.1\n7.85\n0.5\n"));
  command.Context().materials = ParseMaterials(file);
  ASSERT_EQ(BuildSpecification(&command.Context(), 1, 1, true), 1);
  const host::Document* spec = host::FindDocument(HostActiveDocument(1));
  ASSERT_NE(spec, nullptr);
  ASSERT_EQ(spec->specRows.size(), 3u);
  const char* seconds[] = {"\r\nГОСТ А", "\r\nГОСТ Б", "\r\nГОСТ Б"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& columns = spec->specRows[i].columns;
    EXPECT_EQ(columns.at(2),
              W("Воздуховод 500 x 400\r\nСталь, толщина листа 0.70 мм"));
    EXPECT_EQ(columns.at(3), W(seconds[i]));
    EXPECT_EQ(columns.at(7), "1");
  }
}

}  // namespace

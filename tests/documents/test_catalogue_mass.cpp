// A duct or fitting given the mass of its catalogue row keeps that mass
// when it is read back from the drawing: after a save and a reopen the
// specification of command 109 lists the row's mass, not one counted from
// the element's area.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "brisora.h"
#include "buildfixture.h"
#include "factory.h"
#include "hostmodel.h"
#include "turnrect.h"

namespace {

class CatalogueMass : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    delete command;  // each command makes its own command object
    command = nullptr;
    CurrentCommand = nullptr;
    CMainVent setup;
    ASSERT_TRUE(setup.CreateProjectConfigType());
    CopyText(GlobalVent->ProjConfig().folder,
             (root / "Specs").string().c_str());
    fs::create_directories(root / "Specs");
    GlobalVent->LibConfig().visibleDocs = 1;  // the bill stays open
    // The materials, for the dialogs' sheet and density.
    fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr",
                  root / "Libs" / "Brisora" / "Brisora.mtr",
                  fs::copy_options::skip_existing);
    MakeFloor(0, "Floor", 0);
    MakeSystemLayer(1, 1, 1, 0, 3000);
  }
  // Saves the drawing, closes it and opens it again.
  void Reopen() {
    const std::string path = (root / "masses.cdw").string();
    std::string error;
    ASSERT_TRUE(hostdrv::SaveDocument(doc, path, &error)) << error;
    hostdrv::CloseDocument(doc);
    doc = hostdrv::OpenDocument(path, &error);
    ASSERT_NE(doc, 0) << error;
  }
  // Command 109 for the system of the current layer; the mass column of
  // each row of the bill.
  std::vector<std::string> SpecifiedMasses() {
    FormScript script({Lines({"click pButtonOk"})});
    LIBRARYENTRY(109);
    EXPECT_EQ(script.shown, std::vector<std::string>{"NBuilDlg"});
    std::vector<std::string> out;
    const host::Document* spec = host::FindDocument(HostActiveDocument(1));
    if (!spec) return out;
    for (const auto& row : spec->specRows) out.push_back(row.columns.at(5));
    return out;
  }
  static bool Has(const std::vector<std::string>& masses, const char* text) {
    return std::find(masses.begin(), masses.end(), text) != masses.end();
  }
};

// One element of each duct and fitting family, given a row's mass (sheet
// 0.7 mm, the row's too), each on its own line of the plan.
struct Family {
  int type;
  double A1, B1, A2, B2, A3, L, R;
  int16_t variant;
};
const Family kFamilies[] = {
    {kRectDuct, 500, 300, 500, 300, 0, 1000, 0, 0},
    {kRoundDuct, 315, 0, 315, 0, 0, 1000, 0, 0},
    {kRectElbow90, 500, 300, 500, 300, 0, 0, 150, 90},
    {kRoundElbow90, 315, 0, 315, 0, 0, 0, 315, 90},
    {kRectElbow45, 500, 300, 500, 300, 0, 0, 150, 45},
    {kRoundElbow45, 315, 0, 315, 0, 0, 0, 315, 45},
    {kRectTee, 500, 300, 500, 300, 300, 0, 100, 0},
    {kRoundTee, 315, 0, 315, 0, 200, 0, 100, 0},
    {kRectTransition, 500, 300, 400, 200, 0, 300, 0, 0},
    {kRectRoundTransition, 500, 300, 315, 0, 0, 300, 0, 0},
    {kRoundTransition, 315, 0, 200, 0, 0, 300, 0, 0},
    {kRectTap, 400, 200, 400, 200, 400, 150, 0, 0},
    {kRoundTap, 200, 0, 200, 0, 315, 150, 0, 0},
    {kRectSOffset, 500, 300, 500, 300, 0, 600, 200, 0},
};

// The row's mass of each family: 20.25 kg plus its type code (a straight
// duct's per metre), far from what its area gives.
double RowMass(int type) { return 20.25 + type; }

TEST_F(CatalogueMass, EveryFamilyKeepsItsRowsMassAfterAReopen) {
  HostSetCurrentLayer(1);
  double y = 0;
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.type);
    std::unique_ptr<CElement> e(
        GlobalVent->CreateElement(static_cast<uint32_t>(f.type)));
    ASSERT_NE(e, nullptr);
    ElementParams p;
    p.end[0].A = f.A1;
    p.end[0].B = f.B1;
    p.end[1].A = f.A2;
    p.end[1].B = f.B2;
    p.end[2].A = f.A3;
    p.L = f.L;
    p.R = f.R;
    p.variant = f.variant;
    p.bindPoint = 1;
    p.y = y;
    y += 2000;
    p.mat.thickness = 0.7f;
    p.mat.density = 7.85f;
    p.massFromCat = 1;
    p.catMass = static_cast<float>(RowMass(f.type));
    p.catThickness = 0.7f;
    p.catDensity = 7.85f;
    ASSERT_TRUE(HostObjectExists(e->PlaceWithParams(p)));
    ElementParams counted = p;
    counted.massFromCat = 0;
    e->CalcAreaMass(&counted);
    EXPECT_GT(std::fabs(counted.mass - RowMass(f.type)), 1)
        << "the area gives another mass";
  }
  Reopen();
  const std::vector<std::string> masses = SpecifiedMasses();
  EXPECT_EQ(masses.size(), std::size(kFamilies));
  for (const Family& f : kFamilies) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", RowMass(f.type));
    EXPECT_TRUE(Has(masses, text)) << "type " << f.type;
  }
}

// Placed as a person places it: the elbow dialog takes the table's row,
// 9.75 kg for a 0.7 mm sheet (its area gives 5.52 kg), so 6.96 kg for the
// 0.5 mm sheet the dialog opens with (the area: 3.94 kg); after a reopen
// the bill lists 6.96.
TEST_F(CatalogueMass, ElbowPlacedFromItsRowListsTheRowsMass) {
  // The sample table with its 500 x 300 row made heavier than its area.
  std::ifstream sample(cattables::Sample(2), std::ios::binary);
  std::vector<std::string> rows;
  for (std::string line; std::getline(sample, line);) {
    const size_t at = line.find("\t500\t300\t150\t0\t1\t0.7\t5.52\t");
    if (at != std::string::npos) line.replace(line.find("5.52", at), 4, "9.75");
    rows.push_back(line);
  }
  Table(2, rows);
  HostSetCurrentLayer(1);
  {
    FormScript script({Lines({"select pComboBoxS1 500",
                              "select pComboBoxH1 300", "click pButtonOk"})});
    CMainVent placing;  // the command the elbow is placed in
    CurrentCommand = &placing;
    CTurn90Rect e;
    Push(K::Move, 100, 100);
    Push(K::Pick, 100, 100);
    Push(K::Move, 900, 100);
    Push(K::Pick, 1100, 100);
    Push(K::Cancel);
    const int placed = e.PlaceNew();
    CurrentCommand = nullptr;
    ASSERT_EQ(placed, 1);
  }
  Reopen();
  const std::vector<std::string> masses = SpecifiedMasses();
  ASSERT_EQ(masses.size(), 1u);
  EXPECT_EQ(masses[0], "6.96");
}

}  // namespace

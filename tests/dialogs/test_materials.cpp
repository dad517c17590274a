// The materials file: its reader, and the material and thickness boxes of
// an element dialog filled from it for the record's material.
#include "conrectd.h"
#include "dialogfixture.h"
#include "matfile.h"

namespace {

// Names come out of the reader in the Windows-1251 bytes of the file, so an expected name written
// here as UTF-8 must be converted before the two are compared.
std::string Cp(const std::string& utf8) { return hostdrv::To1251(utf8); }

// Three records: a duct material, one above the duct codes with a
// thickness of its own, and a second duct material.
const char kThree[] =
    "materials\n"
    "//:----- one\n1\nSteel\nstd\n0.1\n7.85\n0.5\n0.7\n1.5\n"
    "//:----- two\n150\nPlastic\nstd\n0.05\n0.91\n9.9\n"
    "//:----- three\n2\nBlack\nstd\n0.1\n7.8\n1.0\n";

class Materials : public DialogTest {
 protected:
  // A dialog on the record, not shown; its boxes filled from the file.
  std::unique_ptr<TConRectDlg> Load(const ElementParams& rec) {
    // LoadMaterials is called directly because the form is not run here; the tests then look at
    // the boxes and at the dialog's own Params, not at rec.
    auto d = std::make_unique<TConRectDlg>(nullptr, 1, &rec);
    d->LoadMaterials();
    return d;
  }
  static std::vector<std::string> Items(vcl::TComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->Items()->Count(); ++i)
      out.push_back(box->Items()->Strings(i).str());
    return out;
  }
  // UnusualFiles writes through WriteMaterials and reads back through this path, so both must mean
  // the same file.
  std::string Path() const { return Libs() + "/Brisora.mtr"; }
};

TEST_F(Materials, SampleFileOffersTheDuctMaterials) {
  std::vector<MaterialEntry> all;
  ASSERT_TRUE(
      ReadMaterialsFile((fs::path(DATA_DIR) / "Brisora.mtr").c_str(), &all));
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0].code, 1);
  EXPECT_EQ(all[0].name, Cp("Сталь тонколистовая оцинкованная"));
  EXPECT_FLOAT_EQ(all[0].density, 7.85f);
  EXPECT_EQ(all[0].thicknesses.size(), 9u);
  // The seventh record has code 101. It is read like the others but missing from the six codes
  // offered below, just as code 150 of kThree is left out of the box.
  EXPECT_EQ(all.back().code, 101);

  auto d = Load(RectRecord(500, 300, 1000));
  EXPECT_EQ(d->pComboBoxMarka->Items()->Count(), 6);
  EXPECT_EQ(d->MaterialCodes, (std::vector<int16_t>{1, 2, 3, 7, 13, 15}));
}

TEST_F(Materials, ThicknessesBelongToTheRecordsMaterial) {
  WriteMaterials(kThree);
  struct Case {
    int code;
    float thickness;
    std::vector<std::string> items;
    std::string selected;
    float density;
  } cases[] = {
      {1, 1.5f, {"0.50", "0.70", "1.50"}, "1.50", 7.85f},
      {2, 0.7f, {"1.00"}, "1.00", 7.8f},  // not listed: the first
      {0, 0.0f, {"0.50", "0.70", "1.50"}, "0.50", 7.85f},  // new record
  };
  // Code 0 selects the first material, and its first thickness, 0.50, replaces the 0.0 of the
  // record. Code 2 lists 1.00 alone, so 0.7 gives way to it. Plastic is missing from the box in
  // each case, and 9.90 from the thicknesses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ElementParams rec = RectRecord(500, 300, 1000);
    rec.mat.code = c.code;
    rec.mat.thickness = c.thickness;
    auto d = Load(rec);
    EXPECT_EQ(Items(d->pComboBoxMarka),
              (std::vector<std::string>{"Steel", "Black"}));
    // The file's 0.5 is shown as 0.50: the box holds text with two decimals, in file order.
    EXPECT_EQ(Items(d->pComboBoxT), c.items);
    EXPECT_EQ(d->pComboBoxT->Text().str(), c.selected);
    EXPECT_FLOAT_EQ(d->Params.mat.density, c.density);
    EXPECT_TRUE(d->pComboBoxT->Enabled());
  }
}

TEST_F(Materials, MaterialChangeReloadsThicknessAndDensity) {
  WriteMaterials(kThree);
  ElementParams rec = RectRecord(500, 300, 1000);
  rec.mat.code = 1;
  rec.mat.thickness = 0.7f;
  auto d = Load(rec);
  // Index 1 is the second item of the box but the third record of the file, since Plastic is
  // skipped. The choice must therefore go through the offered codes and not the file position.
  // Steel's 0.7 is not listed for Black, so the thickness becomes 1.0.
  d->pComboBoxMarka->PersonSelect(1);
  EXPECT_EQ(d->Params.mat.code, 2);
  EXPECT_FLOAT_EQ(d->Params.mat.thickness, 1.0f);
  EXPECT_FLOAT_EQ(d->Params.mat.density, 7.8f);
  EXPECT_STREQ(d->Params.mat.name, "Black");
}

TEST_F(Materials, CatalogueMaterialIsTakenWhenTheRecordHasNone) {
  WriteMaterials(kThree);
  ElementParams rec = RectRecord(500, 300, 1000);
  // The material code is left unset; mark and catThickness supply the material and thickness
  // instead, and the density found in the file goes to catDensity.
  rec.mark = 2;
  rec.catThickness = 1.0f;
  auto d = Load(rec);
  EXPECT_EQ(d->Params.mat.code, 2);
  EXPECT_FLOAT_EQ(d->Params.catDensity, 7.8f);
  EXPECT_EQ(d->pComboBoxMarka->Text().str(), "Black");
}

// A separator opens a record, and the lines after it are read by position: code, name, two more
// lines, density, then thicknesses up to the next separator. A record cut short after its name is
// still kept, with no thicknesses.
TEST_F(Materials, UnusualFiles) {
  std::string longName(400, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::vector<int32_t> codes;
    size_t thicknessesOfFirst;
  } cases[] = {
      {"CRLF and a blank line at the end",
       "t\r\n//:-----\r\n1\r\nA\r\n-\r\n0\r\n7.85\r\n0.5\r\n0.7\r\n\r\n",
       {1},
       2},
      {"no line break at the end",
       "t\n//:-----\n1\nA\n-\n0\n7.85\n0.5",
       {1},
       1},
      {"a code that is no number",
       "t\n//:-----\nxx\nA\n-\n0\n7.85\n0.5\n",
       {0},
       1},
      {"a line longer than the limit",
       "t\n//:-----\n1\n" + longName + "\n-\n0\n7.85\n0.5\n//:-----\n2\nB\n",
       {1, 2},
       1},
      {"a separator without a record", "t\n//:-----\n//:-----\n3\nC\n", {3}, 0},
      {"title only", "just a title\n", {}, 0},
      {"empty", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteMaterials(c.text);
    std::vector<MaterialEntry> all;
    // A file without records still counts as read: the result is true and the list is empty.
    ASSERT_TRUE(ReadMaterialsFile(Path().c_str(), &all));
    std::vector<int32_t> codes;
    for (const auto& m : all) codes.push_back(m.code);
    EXPECT_EQ(codes, c.codes);
    if (!all.empty()) {
      EXPECT_EQ(all[0].thicknesses.size(), c.thicknessesOfFirst);
      // The 400-character name is cut to the limit. Its remainder must not be taken as the next
      // line, which would shift the fields and change the thickness count of 1.
      EXPECT_LE(all[0].name.size(), kMaterialLineLength);
    }
  }
}

TEST_F(Materials, MissingFileLeavesTheRecordsValues) {
  fs::remove(Path());
  ElementParams rec = RectRecord(500, 300, 1000);
  rec.mat.code = 1;
  rec.mat.thickness = 0.7f;
  rec.mat.density = 7.85f;
  auto d = Load(rec);
  EXPECT_EQ(d->pComboBoxMarka->Items()->Count(), 0);
  EXPECT_EQ(d->pComboBoxT->Items()->Count(), 0);
  // Without a file there is nothing to check the record against, so thickness and density stay. A
  // file that lacks the material clears both, as the next test shows.
  EXPECT_FLOAT_EQ(d->Params.mat.thickness, 0.7f);
  EXPECT_FLOAT_EQ(d->Params.mat.density, 7.85f);
  EXPECT_EQ(d->MaterialName(1, 500).str(), "-");
}

TEST_F(Materials, MaterialMissingFromTheFileClearsThickness) {
  WriteMaterials(kThree);
  ElementParams rec = RectRecord(500, 300, 1000);
  rec.mat.code = 9;
  rec.mat.thickness = 0.7f;
  rec.mat.density = 7.85f;
  auto d = Load(rec);
  // Code 9 is not replaced by the first material, unlike code 0: nothing is selected, and the
  // thickness box is disabled because there is no list to choose from.
  EXPECT_EQ(d->pComboBoxMarka->ItemIndex(), -1);
  EXPECT_FLOAT_EQ(d->Params.mat.thickness, 0);
  EXPECT_FLOAT_EQ(d->Params.mat.density, 0);
  EXPECT_FALSE(d->pComboBoxT->Enabled());
  EXPECT_EQ(d->MaterialName(2, 500).str(), "Black");
  // A zero second argument gives the dash even for a code that the file holds.
  EXPECT_EQ(d->MaterialName(2, 0).str(), "-");
}

}  // namespace

// The document builders' shared pieces: row names of the specifications,
// whole metres, the materials list, grouped numbers, sheet formats, the
// title block and system designations.
#include <sstream>

#include "convert.h"
#include "docmaterials.h"
#include "docsheet.h"
#include "docspec.h"
#include "docvent.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "shellfixture.h"
#include "textbuf.h"

namespace {

// Runs the helpers the document builders share on small inputs and compares the exact text, number
// or flag they give. Tests on the fixture have an open model document and a new command object,
// whose context holds the materials list that row naming and material lookup read. Expected
// Cyrillic text is written as UTF-8 and turned by W into code page 1251 for the comparison. The
// title block test sets the global configuration first, then reads the filled cells back from the
// active document.
std::string W(const char* utf8) { return hostdrv::To1251(utf8); }

class DocBasics : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
    command = std::make_unique<CDocVent>();
  }
  void TearDown() override {
    // Left to the member's own destructor, the command would be destroyed only after the base
    // fixture has taken its environment down.
    command.reset();
    ShellTest::TearDown();
  }
  // A record with end sizes, variant and material name.
  static ElementParams Record(double a1, double b1, double a2 = 0,
                              double b2 = 0, int variant = 0,
                              const char* material = "") {
    ElementParams p;
    p.end[0].A = a1;
    p.end[0].B = b1;
    p.end[1].A = a2;
    p.end[1].B = b2;
    p.variant = static_cast<int16_t>(variant);
    CopyText(p.mat.name, W(material).c_str());
    return p;
  }
  std::pair<std::string, std::string> Texts(int type, const ElementParams& p,
                                            bool summary) {
    char name[255] = {}, second[255] = {};
    SpecificationRowText(&command->Context(), type, p, name, second, summary);
    return {name, second};
  }
  std::unique_ptr<CDocVent> command;
};

struct NameCase {
  int type;
  ElementParams record;
  bool summary;
  const char* name;
};

// Where a tee's branch shares a side with the run, that side is written second: 500 x 400 with a
// 400 x 300 branch gives 300 x 400. Variant 90 turns the run to 400 x 500, and the branch still
// ends with the side it shares. For types 4 and 5 the execution number is the variant plus one.
// Summary rows of types 10, 21 and 22 drop the leading word but keep a space before the name; 27
// and 29 keep none.
TEST_F(DocBasics, RowNamesFollowTheTypeRules) {
  const NameCase cases[] = {
      {1, Record(400, 500), false, "Воздуховод 500 x 400, l=1м.п."},
      {1, Record(400, 500), true, "Воздуховод 500 x 400"},
      {2, Record(500, 400, 0, 0, 270), false, "Отвод-90@1 400 x 500"},
      {13, Record(500, 400, 0, 0, 45), false, "Отвод-45@1 500 x 400"},
      {20, Record(400, 200), false, "S-образный отвод 400 x 200"},
      // Tees: the branch sides follow the side the run shares with it.
      {3, Record(500, 400, 400, 300, 0), false,
       "Тройник 500 x 400 / 300 x 400"},
      {3, Record(500, 400, 600, 400, 20), false,
       "Тройник 500 x 400 / 600 x 400"},
      {3, Record(500, 400, 500, 300, 90), false,
       "Тройник 400 x 500 / 300 x 500"},
      {3, Record(500, 400, 600, 400, 90), false,
       "Тройник 400 x 500 / 600 x 400"},
      {3, Record(400, 400, 300, 300, 0), false,
       "Тройник 400 x 400 / 300 x 300"},
      {4, Record(500, 400, 400, 300, 0), false,
       "Переход 500 x 400 / 400 x 300 Исп.1"},
      {5, Record(500, 400, 250, 0, 1), false,
       "Переход 500 x 400 / @2~250 Исп.2"},
      {6, Record(250, 0), false, "Воздуховод @2~250, l=1м.п."},
      {7, Record(250, 0), false, "Отвод-90@1 @2~250"},
      {14, Record(250, 0), false, "Отвод-45@1 @2~250"},
      {8, Record(250, 0, 200, 0), false, "Тройник @2~250 / @2~200"},
      {9, Record(250, 0, 200, 0, 3), false, "Переход cимметр. @2~250 / @2~200"},
      {9, Record(250, 0, 200, 0, 1), false,
       "Переход неcимметр. @2~250 / @2~200"},
      {10, Record(0, 0, 0, 0, 0, "ПР-1"), false, "Плафон ПР-1"},
      {10, Record(0, 0, 0, 0, 0, "ПР-1"), true, " ПР-1"},
      {11, Record(0, 0, 0, 0, 0, "КВР 500x400"), false, "Заслонка КВР 500x400"},
      {21, Record(0, 0, 0, 0, 0, "РВ-1"), false, "Решетка вентиляционная РВ-1"},
      {21, Record(0, 0, 0, 0, 0, "РВ-1"), true, " РВ-1"},
      {22, Record(0, 0, 0, 0, 1, "КР-2"), false,
       "Расширительная камера КР-2\r\nЛевое/Правое присоединение"},
      {22, Record(0, 0, 0, 0, 1, "КР-2"), true, " КР-2"},
      {27, Record(0, 0, 0, 0, 0, "КОЗ-60"), false,
       "Клапан oгнезадерживающий\r\nКОЗ-60"},
      {27, Record(0, 0, 0, 0, 0, "КОЗ-60"), true, "КОЗ-60"},
      {29, Record(0, 0, 0, 0, 0, "ГП-1"), false, "Шумоглушитель\r\nГП-1"},
      {29, Record(0, 0, 0, 0, 0, "ГП-1"), true, "ГП-1"},
      {16, Record(500, 400, 0, 0, 0, "ВГ"), false,
       "Вставка гибкая, 500 x 400 ВГ"},
      {17, Record(250, 0, 0, 0, 0, "ВГ"), false, "Вставка гибкая @2~250 ВГ"},
      {31, Record(250, 0), false, " "},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(Texts(c.type, c.record, c.summary).first, W(c.name))
        << "type " << c.type << (c.summary ? " summary" : "");
}

TEST_F(DocBasics, TapNamesShowTheOpeningOfTheExecutionCode) {
  ElementParams p = Record(500, 400);
  // The third end is the opening. Rectangular, it is named B first, 150 x 200; round, it takes A
  // alone as its diameter, so the 150 left in B has no effect.
  p.end[2].A = 200;
  p.end[2].B = 150;
  p.variant = 100;  // the opening is rectangular
  EXPECT_EQ(Texts(18, p, false).first, W("Врезка 500 x 400 / 150 x 200"));
  p.variant = 0;
  EXPECT_EQ(Texts(18, p, false).first, W("Врезка 500 x 400 / @2~200"));
  ElementParams r = Record(400, 0);
  r.end[2].A = 160;
  EXPECT_EQ(Texts(19, r, false).first, W("Врезка @2~400 / @2~160"));
}

TEST_F(DocBasics, SummaryAddsTheMaterialLineOnlyForKnownMaterials) {
  std::istringstream file(
      W("//:----- a\n1\nСталь\nГОСТ 14918\n0.1\n7.85\n0.5\n"
        "//:----- b\n7\nМеталлопласт\nТУ\n0.05\n7.6\n0.5\n"));
  command->Context().materials = ParseMaterials(file);
  ElementParams p = Record(500, 400);
  p.mat.code = 1;
  // The element's own 0.7 mm goes into the row, not the 0.5 mm the list holds for this material.
  p.mat.thickness = 0.7f;
  p.mat.density = 7.85f;
  auto [name, second] = Texts(1, p, true);
  EXPECT_EQ(name, W("Воздуховод 500 x 400\r\nСталь, толщина листа 0.70 мм"));
  EXPECT_EQ(second, W("\r\nГОСТ 14918"));
  // Without a sheet thickness only the material's name.
  p.mat.thickness = 0;
  EXPECT_EQ(Texts(1, p, true).first, W("Воздуховод 500 x 400\r\nСталь"));
  // A code the list does not hold: no material line, no second text.
  p.mat.code = 99;
  EXPECT_EQ(Texts(1, p, true),
            std::make_pair(W("Воздуховод 500 x 400"), std::string()));
  // Grilles take the material's name as their second text; dampers none.
  ElementParams g = Record(0, 0, 0, 0, 0, "РВ-1");
  // Code 7 is in the list, so the damper's empty text below comes from its type and not from a
  // failed lookup.
  g.mat.code = 7;
  EXPECT_EQ(Texts(21, g, true).second, W("\r\nМеталлопласт"));
  EXPECT_EQ(Texts(11, g, true).second, "");
  // One-system rows never carry the material line.
  EXPECT_EQ(Texts(21, g, false).second, "");
}

TEST(DocSpec, WholeMetres) {
  EXPECT_EQ(WholeMetres(2.2), 3);
  EXPECT_EQ(WholeMetres(2.005), 2);
  EXPECT_EQ(WholeMetres(0.3), 1);
  EXPECT_EQ(WholeMetres(3.0), 3);
  EXPECT_EQ(WholeMetres(2.02), 3);
}

// Each forbidden character, the tab included, becomes one underscore, so the length stays the
// same. Bytes above 127 must pass unchanged, or Cyrillic names in code page 1251 would be lost.
TEST(DocSpec, FileNamesLoseWhatAFileNameCannotHold) {
  EXPECT_EQ(SafeFileName("a/b\\c:d*e?f\"g<h>i|j\tk"), "a_b_c_d_e_f_g_h_i_j_k");
  EXPECT_EQ(SafeFileName(W("План_П1")), W("План_П1"));
}

TEST(DocMaterials, RecordsStartAtHeaderLines) {
  std::istringstream two(
      "//:----- one\n1\nSteel\nGOST 1\n0.1\n7.85\n0.5\n0.7\n1.0\n"
      "//:----- two\n2\nAlu\nGOST 2\n0.05\n2.7\n0.8\n1.0\n");
  auto m = ParseMaterials(two);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].code, 2);
  EXPECT_STREQ(m[1].name, "Alu");
  const float t0 = m[0].thickness, d1 = m[1].density;
  EXPECT_FLOAT_EQ(t0, 0.5f);
  EXPECT_FLOAT_EQ(d1, 2.7f);
  // The first line always opens a record: a file starting with a code
  // loses it.
  std::istringstream bare("5\nName\nText\n");
  // The 5 is consumed as the header line, so "Name" is read as the code and gives 0, and "Text"
  // moves up into the name.
  m = ParseMaterials(bare);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].code, 0);
  EXPECT_STREQ(m[0].name, "Text");
  // An empty file and a lone header give one empty material.
  std::istringstream empty(""), header("//:----- x\n");
  EXPECT_EQ(ParseMaterials(empty).size(), 1u);
  m = ParseMaterials(header);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].code, 0);
  // A "//" line without the dashes is a data line.
  std::istringstream noDash("//:----- a\n3\n// note\n");
  m = ParseMaterials(noDash);
  EXPECT_STREQ(m[0].name, "// note");
}

// The result is an index into the list, not a code: 0 is a valid hit on the first record, and a
// missing code must be recognised by -1.
TEST_F(DocBasics, FindMaterialTakesTheFirstOfACode) {
  std::istringstream file("//:----- a\n4\nA\n//:----- b\n4\nB\n");
  command->Context().materials = ParseMaterials(file);
  EXPECT_EQ(FindMaterial(&command->Context(), 4), 0);
  EXPECT_EQ(FindMaterial(&command->Context(), 5), -1);
}

TEST(DocConvert, GroupedNumbers) {
  // The no-break space between thousands is byte A0 of code page 1251. The literal is split after
  // it because a hex escape takes in all hex digits that follow and would swallow 234.
  EXPECT_STREQ(FormatGroupedNumber(1234.5).c_str(),
               "1\xA0"
               "234,50");
  EXPECT_STREQ(FormatGroupedNumber(0.7).c_str(), "0,70");
}

TEST_F(DocBasics, SheetFormatBySize) {
  struct Case {
    double w, h;
    int format, landscape;
    double x, y;
  } cases[] = {{1000, 1100, 0, 1, 620, 441},
               {180, 220, 4, 0, 112, 186},
               {380, 200, 3, 1, 217, 169},
               {300, 500, 2, 0, 210, 324},
               {2000, 3000, 0, 0, 421, 623}};
  // The line is a diagonal whose extents are w by h. A drawing taller than wide may still get a
  // landscape sheet, as 1000 x 1100 does, and one of 2000 x 3000 gets format 0 as well, set
  // upright.
  for (const Case& c : cases) {
    HostRef line = HostDrawLine(10, 20, 10 + c.w, 20 + c.h, 1);
    // No case expects 9, so an output the call leaves unwritten fails the comparison.
    uint8_t format = 9, landscape = 9;
    double x = 0, y = 0;
    ChooseSheetFormat(nullptr, line, &format, &landscape, &x, &y);
    EXPECT_EQ(format, c.format) << c.w << " x " << c.h;
    EXPECT_EQ(landscape, c.landscape) << c.w << " x " << c.h;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    HostDeleteObject(line);
  }
}

TEST_F(DocBasics, SystemDesignations) {
  char out[255] = "old";
  SystemDesignation(nullptr, out, 1, 12);
  EXPECT_EQ(std::string(out), W("П12"));
  SystemDesignation(nullptr, out, 0, 3);
  EXPECT_EQ(std::string(out), W("В3"));
  SystemDesignation(nullptr, out, 2, 12);
  EXPECT_STREQ(out, "12");
  // A negative number writes nothing: the 12 still there is the previous call's result.
  SystemDesignation(nullptr, out, 1, -1);
  EXPECT_STREQ(out, "12");
}

// The texts of a title-block cell of the active document.
std::vector<std::string> Cell(int cell) {
  std::vector<std::string> out;
  host::Document* d = host::FindDocument(HostActiveDocument(1));
  // The cell is tested with count first, because indexing a map with a missing key would add an
  // empty cell to the document.
  if (!d || !d->stamp.count(cell)) return out;
  for (const auto& line : d->stamp[cell].lines) out.push_back(line.text);
  return out;
}

TEST_F(DocBasics, TitleBlockOfAFloorPlanAndOfASpecification) {
  CopyText(GlobalVent->LibConfig().styleLibrary, "brisora.lyt");
  // The elevation goes in as millimetres and is written in metres with three decimals, so -1500
  // becomes -1.500; zero carries no sign.
  ASSERT_TRUE(FillTitleBlock(nullptr, W("П1").c_str(), kTitleFloorPlan, -1500));
  EXPECT_EQ(Cell(270),
            (std::vector<std::string>{W("План системы вентиляции П1"),
                                      W("на отметке -1.500 ")}));
  FillTitleBlock(nullptr, "", kTitleFloorPlan, 0);
  EXPECT_EQ(Cell(270)[1], W("на отметке 0.000 "));
  // The other style library: a specification's posts 4 and 5 move up.
  CopyText(GlobalVent->LibConfig().styleLibrary, "spds_vc.lyt");
  GlobalVent->ProjConfig().sign[4].post[0] = 'X';
  GlobalVent->ProjConfig().sign[4].post[1] = 0;
  FillTitleBlock(nullptr, "", kTitleSpec, 0);
  EXPECT_EQ(Cell(51).size(), 3u);
  EXPECT_EQ(Cell(103), std::vector<std::string>{"X"});
  host::Document* d = host::FindDocument(HostActiveDocument(1));
  EXPECT_EQ(d->stamp[103].lines[0].font, "GOST type A (plotter)");
  // A fragment gets no title block.
  hostdrv::NewDocument(HOST_DOC_FRAGMENT);
  EXPECT_FALSE(FillTitleBlock(nullptr, "", kTitleSpec, 0));
}

}  // namespace

namespace {

// A section line has the same course in either direction, so the angle is turned by 180 degrees
// where needed to bring it into one half-turn: 300 becomes 120, 30 becomes 210. With the lower end
// open and the upper one closed, 275 stays as it is and its double, 95, cannot occur.
TEST(ViewPlanes, SectionAnglesLieAbove95AndAtMost275) {
  const std::pair<double, double> cases[] = {{0, 180},   {90, 270},  {100, 100},
                                             {276, 96},  {300, 120}, {30, 210},
                                             {180, 180}, {275, 275}};
  for (auto [line, section] : cases)
    EXPECT_DOUBLE_EQ(NormalSectionAngle(line), section) << line;
}

TEST(ViewPlanes, ElementsWithinOnePointTwoOfTheLineAreOnIt) {
  // The line runs both ways from its point: at 180 degrees it heads away from x = 500, yet that
  // side counts too. For the line at 210 degrees the point is shifted by 1.0 in y only, which
  // leaves it 0.87 from the line.
  EXPECT_TRUE(IsPointOnSectionLine(0, 0, 180, 500, 1.2));
  EXPECT_FALSE(IsPointOnSectionLine(0, 0, 180, 500, 1.3));
  EXPECT_TRUE(IsPointOnSectionLine(0, 0, 210, -866.0254, -500 + 1.0));
  // A segment whose ends lie off the line but which crosses it.
  EXPECT_TRUE(SegmentCrossesSectionLine(0, 0, 180, 100, -50, 100, 50));
  EXPECT_FALSE(SegmentCrossesSectionLine(0, 0, 180, 100, 10, 100, 50));
  EXPECT_FALSE(SegmentCrossesSectionLine(0, 0, 180, 0, 10, 100, 10));
}

}  // namespace

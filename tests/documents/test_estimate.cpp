// The estimate file of command 116: item names, categories, quantities and
// the lines of the file, from hand-built element records.
#include <sstream>

#include "docmaterials.h"
#include "docvent.h"
#include "hostmodel.h"
#include "shellfixture.h"
#include "smetavent.h"
#include "stopfire.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

// Expected texts are written in UTF-8 and turned into code page 1251 here, because the names the
// command builds are compared byte for byte in that encoding.
std::string W(const char* utf8) { return hostdrv::To1251(utf8); }

// Every test starts with a fresh document and a command that knows the materials 1 and 7 and one
// catalogue. A test that replaces `command` loses that setup, and its rows then read
// "Изготовитель= ," with no maker.
class Estimate : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostdrv::NewDocument(HOST_DOC_MODEL);
    // Comes after NewDocument: a CSmetaVent made without an active document leads to error 604.
    command = std::make_unique<CSmetaVent>();
    std::istringstream file(
        W("//:----- a\n1\nСталь\nГОСТ 14918\n0.1\n7.85\n0.5\n"
          "//:----- b\n7\nМеталлопласт\nТУ\n0.05\n7.6\n0.5\n"));
    command->Context().materials = ParseMaterials(file);
    // The catalogue title of the records' database, as if read from its
    // file.
    command->Context().databaseNames.Add("vent");
    // Titles and names are parallel lists, so this title must be added at the same position as
    // "vent". That is how a record whose database is "vent" gets "Изготовитель=Завод".
    command->Context().databaseTitles.Add(W("Завод").c_str());
  }
  void TearDown() override {
    // The command goes first, while the shell and document it was made under still exist.
    command.reset();
    ShellTest::TearDown();
  }
  // A record of the catalogue "vent": end sizes, length, material.
  static ElementParams Record(double a1, double b1, double length = 0,
                              int code = 1, double thickness = 0.5) {
    // Both ends get the same sizes, and b1 = 0 makes the piece round. Tests of tees and
    // transitions overwrite end[1] afterwards.
    ElementParams p;
    CopyText(p.database, "vent");
    p.end[0].A = a1;
    p.end[0].B = b1;
    p.end[1].A = a1;
    p.end[1].B = b1;
    p.L = length;
    p.mat.code = code;
    p.mat.thickness = static_cast<float>(thickness);
    p.mat.density = 7.85f;
    return p;
  }
  // The rows of a category as "name|quantity|price".
  std::vector<std::string> Rows(int c) const {
    // The three lists of a category are parallel, index j being one row in each. The text stays in
    // 1251, so expected rows must go through W.
    std::vector<std::string> out;
    for (int j = 0; j < command->names[c]->Count(); ++j)
      out.push_back(std::string(command->names[c]->Strings(j).c_str()) + "|" +
                    command->quantities[c]->Strings(j).c_str() + "|" +
                    command->prices[c]->Strings(j).c_str());
    return out;
  }
  std::unique_ptr<CSmetaVent> command;
};

// An upper bound belongs to the lower class: 3000 is still "до 3 метров", 3000.6 is not. With
// `relative` set the floor is taken off: 5000 over a floor of 3000 counts as 2000, the first
// class, while without it 5000 itself falls in 3 to 5.
TEST_F(Estimate, HeightAndMassClasses) {
  struct Case {
    double floor, a, b;
    bool relative;
    const char* text;
  } cases[] = {
      {0, 3000, 0, false, "Высота установки= до 3 метров"},
      {0, 3000.6, 0, false, "Высота установки= от 3 до 5 метров"},
      {0, 0, 5000, true, "Высота установки= от 3 до 5 метров"},
      {3000, 5000, 2000, true, "Высота установки= до 3 метров"},
      {3000, 5000, 2000, false, "Высота установки= от 3 до 5 метров"},
      {0, 8000, 0, true, "Высота установки= от 5 до 8 метров"},
      {0, 10000, 0, true, "Высота установки= от 8 до 10 метров"},
      {0, 10000.6, 0, true, "Высота установки= свыше 10 метров"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeightClassText(c.floor, c.a, c.b, c.relative), W(c.text))
        << c.a << " " << c.b;
  // The mass goes in as kilograms and the bound comes back in tonnes, 300 giving 0.4. Beyond the
  // last class the result is the last bound negated, which the fan's name shows as "свыше 6.500".
  EXPECT_FLOAT_EQ(MassCategoryBound(50), 0.05f);
  EXPECT_FLOAT_EQ(MassCategoryBound(300), 0.4f);
  EXPECT_FLOAT_EQ(MassCategoryBound(6500), 6.5f);
  EXPECT_FLOAT_EQ(MassCategoryBound(7000), -6.5f);
}

TEST_F(Estimate, DuctPiecesTheirClassesAndAreas) {
  struct Case {
    int type;
    ElementParams record;
    const char* names;  // the pieces' class texts after the maker, "; "
    const char* quantities;
  };
  // The perimeter is 2 x (0.5 + 0.4) = 1.8 m. The axis runs 1.0 m from end 1 to end 2 and 0.6 m
  // from x4 = 400 to end 2, so the area is 1.8 x 1.6 = 2.880.
  ElementParams tee = Record(500, 400);
  tee.end[1].x = 1000;
  tee.x4 = 400;
  // Each half is 0.3 m long: 1.8 x 0.3 = 0.540 and, from end 2, 2 x (0.25 + 0) x 0.3 = 0.150. The
  // second half is measured as a rectangle although its B is 0, hence the class up to 520 for a
  // perimeter of 500.
  ElementParams transition = Record(500, 400, 600);
  transition.end[1].A = 250;
  transition.end[1].B = 0;
  ElementParams big = Record(160.6, 0, 1000);
  const Case cases[] = {
      {6, Record(160, 0, 1000), "Диаметр до 160 мм,", "0,503"},
      {6, big, "Диаметр от 160 мм до 315 мм,", "0,505"},
      // 1800 belongs to the lower class.
      {1, Record(500, 400, 1000), "Периметр от 1000 мм до 1800 мм,", "1,800"},
      {1, Record(500, 401, 1000), "Периметр от 1800 мм до 2000 мм,", "1,802"},
      {1, Record(2000, 1700, 1000), "Периметр свыше 7200 мм,", "7,400"},
      // Rectangular elbow: a quarter of the turn of the axis.
      {2,
       [] {
         // The expected area is 1.8 m times a quarter circle of radius 0.5 m, 0.785 m, which makes
         // 1.414. That radius equals R plus half of A, 250 + 250.
         ElementParams p = Record(500, 400);
         p.R = 250;
         return p;
       }(),
       "Периметр от 1000 мм до 1800 мм,", "1,414"},
      // A tee: end 1 to end 2, then the fourth point to end 2.
      {3, tee, "Периметр от 1000 мм до 1800 мм,", "2,880"},
      // A rectangular-to-round transition: two rectangular halves, the
      // second of the sizes of end 2.
      {5, transition, "Периметр от 1000 мм до 1800 мм,; Периметр до 520 мм,",
       "0,540; 0,150"},
  };
  for (const Case& c : cases) {
    command = std::make_unique<CSmetaVent>();
    command->Context().materials = {};
    AddDuctItems(command.get(), c.type, c.record, 0);
    std::string names, quantities;
    // Categories 3 to 6 hold round ducts and 7 to 10 rectangular ones, split by material. Scanning
    // them all keeps the cases independent of the material's category.
    for (int cat = 3; cat <= 10; ++cat) {
      for (int j = 0; j < command->names[cat]->Count(); ++j) {
        // One check serves both strings, so the n-th name and the n-th quantity stay matched.
        if (!names.empty()) names += "; ", quantities += "; ";
        std::string n = command->names[cat]->Strings(j).c_str();
        const std::string start = W("Изготовитель= , ");
        // Must stop the test on a mismatch, since the substr below throws if the name is shorter
        // than the prefix.
        ASSERT_EQ(n.substr(0, start.size()), start);
        n = n.substr(start.size());
        // Drops the material and height texts, which other tests cover. The comma before the
        // material stays, so the expected names end with one.
        names += n.substr(0, n.find(W(" Материал=")));
        quantities += command->quantities[cat]->Strings(j).c_str();
      }
    }
    EXPECT_EQ(names, W(c.names)) << "type " << c.type;
    EXPECT_EQ(quantities, c.quantities) << "type " << c.type;
  }
}

TEST_F(Estimate, DuctsMergeByNameAndMaterialCategory) {
  // Two equal round ducts: one row, the areas summed as numbers.
  ElementParams a = Record(250, 0, 1909.86);  // 1.5 m2
  ElementParams b = Record(250, 0, 2864.79);  // 2.25 m2
  AddDuctItems(command.get(), 6, a, 0);
  AddDuctItems(command.get(), 6, b, 0);
  const std::string name =
      W("Изготовитель=Завод, Диаметр от 160 мм до 315 мм, Материал=Сталь, "
        "толщина листа=0.50, Высота установки= до 3 метров");
  EXPECT_EQ(Rows(3), std::vector<std::string>{name + "|3,750|0,00"});
  // A code the list does not hold, 7 and 101: the fourth category, one row
  // per code; the name stays as built.
  ElementParams c7 = Record(250, 0, 1000, 7), c101 = Record(250, 0, 1000, 101);
  AddDuctItems(command.get(), 6, c7, 0);
  AddDuctItems(command.get(), 6, c101, 0);
  AddDuctItems(command.get(), 6, c101, 0);
  // Three calls give two rows: the code is compared as well as the name, and the two ducts of code
  // 101 merge.
  ASSERT_EQ(command->names[6]->Count(), 2);
  EXPECT_EQ(std::string(command->names[6]->Strings(0).c_str()),
            W("Изготовитель=Завод, Диаметр от 160 мм до 315 мм, "
              "Материал=Металлопласт, толщина листа=0.50, Высота установки= "
              "до 3 метров"));
  // The loaded materials have no code 101, so neither a material name nor a thickness is written
  // and the height text follows "Материал=" directly.
  EXPECT_EQ(
      std::string(command->names[6]->Strings(1).c_str()),
      W("Изготовитель=Завод, Диаметр от 160 мм до 315 мм, Материал=Высота "
        "установки= до 3 метров"));
  // Each area, 0.7854, is rounded to 0.785 before it is added. Summing first and rounding once
  // would give 1,571.
  EXPECT_EQ(std::string(command->quantities[6]->Strings(1).c_str()), "1,570");
  // Codes 3 and 13 and the rectangular range.
  AddDuctItems(command.get(), 6, Record(250, 0, 1000, 3), 0);
  // The rectangular categories repeat the round ones four places higher: code 13 lands in 9, the
  // third of 7 to 10, and code 2 in 7, the first.
  AddDuctItems(command.get(), 1, Record(500, 400, 1000, 13), 0);
  AddDuctItems(command.get(), 1, Record(500, 400, 1000, 2), 0);
  EXPECT_EQ(command->names[4]->Count(), 1);
  EXPECT_EQ(command->names[9]->Count(), 1);
  EXPECT_EQ(command->names[7]->Count(), 1);
}

TEST_F(Estimate, EquipmentNamesAndCounts) {
  FanEstimate fan;
  fan.type = 23;
  fan.design = 1;
  fan.purpose = 0;
  fan.height = 3000;
  fan.isolator = W("ВИ-1");
  fan.isolators = 4;
  ElementParams f = Record(0, 0);
  f.mass = 300;
  f.p = 41900;
  AddFanItems(command.get(), fan, f);
  AddFanItems(command.get(), fan, f);
  // The second call raises the count to 2 but leaves the unit price alone. Thousands are parted by
  // a no-break space, and the literal is broken after \xA0 because a hex escape would take in the
  // digits that follow.
  EXPECT_EQ(Rows(0), std::vector<std::string>{
                         W("Изготовитель=Завод, Вентилятор=Осевой, "
                           "Конструктивное исполнение=1, Исполнение по "
                           "назначению=Общего назначения, Масса, категория= до "
                           "0.400, Высота установки= до 3 метров|2|41\xC2\xA0"
                           "900,00")});
  // Isolators are counted per fan: 2 fans x 4 = 8.
  EXPECT_EQ(Rows(1),
            std::vector<std::string>{W("Изготовитель=Завод, Тип=ВИ-1|8|0,00")});
  // A duct fan has no design code; 7000 kg is beyond the last class.
  fan.type = 26;
  // A design of -1 leaves "Конструктивное исполнение" out of the name, and zero isolators add no
  // row to category 1.
  fan.design = -1;
  fan.isolators = 0;
  f.mass = 7000;
  command = std::make_unique<CSmetaVent>();
  AddFanItems(command.get(), fan, f);
  EXPECT_EQ(command->names[0]->Strings(0).c_str(),
            W("Изготовитель= , Вентилятор=Канальный круглого сечения, "
              "Исполнение по назначению=Общего назначения, Масса, категория= "
              "свыше 6.500, Высота установки= до 3 метров"));
  EXPECT_EQ(command->names[1]->Count(), 0);

  struct Case {
    // What `variant` means depends on the type: a drive code for 11, 12 and 27, but for 16 the fan
    // number times 100, so 450 reads "4.50".
    int type, variant;
    double a1, b1;
    const char* material;
    int category;
    const char* name;
  } cases[] = {
      {11, 1, 500, 400, "КВР", 11,
       "Тип=КВР, Сечение=прямоугольное, Привод=электро, Периметр=900мм, "
       "Высота установки= до 3 метров"},
      {12, 10, 250, 0, "КВР", 11,
       "Тип=КВР, Сечение=круглое, Привод=ручной, Диаметр=250мм, Высота "
       "установки= до 3 метров"},
      {27, 1, 500, 400, "КОЗ-60", 11,
       "Тип=КОЗ-60, Сечение=прямоугольное, Привод=%s, Периметр=900мм, "
       "Высота установки= до 3 метров"},
      {16, 450, 500, 400, "ВГК", 2,
       "Тип=ВГК, Номер вентилятора=4.50, Высота установки= до 3 метров"},
      {21, 0, 300, 150, "РВ-1", 13, "Тип=РВ-1, Высота установки= до 3 метров"},
      {22, 0, 500, 400, "КР-2", 12, "Тип=КР-2, Высота установки= до 3 метров"},
      {30, 0, 315, 0, "ГШ", 14,
       "Тип=ГШ, Сечение=круглое, Диаметр=315мм, Высота установки= до 3 "
       "метров"},
  };
  for (const Case& c : cases) {
    command = std::make_unique<CSmetaVent>();
    ElementParams p = Record(c.a1, c.b1);
    p.variant = static_cast<int16_t>(c.variant);
    CopyText(p.mat.name, W(c.material).c_str());
    p.p = 1250.5f;
    AddElementItems(command.get(), c.type, p, 0);
    // Added twice on purpose: equal elements must merge into one row with quantity 2 and an
    // unchanged price.
    AddElementItems(command.get(), c.type, p, 0);
    std::string expected = W(c.name);
    // The drive name is put in after W has converted the row, so GetDriveName's text is not
    // converted a second time.
    const size_t drive = expected.find("%s");
    if (drive != std::string::npos)
      expected.replace(drive, 2, GetDriveName(c.variant));
    // The \xA0 here stands outside W and is already the 1251 byte, unlike the two-byte UTF-8 form
    // used for the fan price.
    EXPECT_EQ(Rows(c.category),
              std::vector<std::string>{W("Изготовитель= , ") + expected +
                                       "|2|1\xA0"
                                       "250,50"})
        << "type " << c.type;
  }
}

// Quantities go in with a decimal point and come out with a comma, to three places unless the flag
// marks a whole count: "1" stays "1", "1234.5" becomes "1 234,500".
TEST_F(Estimate, FileLinesGroupsAndNumbers) {
  AddEstimateItem(command.get(), 0, W("Фан"), "1", true, "10,00");
  AddEstimateItem(command.get(), 3, W("Круглый"), "1.500", false, "0,00");
  AddEstimateItem(command.get(), 5, W("Пласт"), "2.250", false, "0,00");
  AddEstimateItem(command.get(), 6, W("Иной"), "1.000", false, "0,00", 7);
  AddEstimateItem(command.get(), 7, W("Прямой"), "1234.5", false, "0,00");
  AddEstimateItem(command.get(), 10, W("Прочий"), "0.001", false, "0,00", 101);
  // The first field numbers the lines without gaps and the second names the parent line: items 5
  // to 7 hang under heading 4, items 9 and 10 under heading 8. A heading appears only for a group
  // that has items. Rows of the fourth material category (6 and 10) have 6 as their third field,
  // the code 00000000 and a note after the name.
  const std::string expected =
      W("1#0#0#Проект#  #0#0#Tolbuxom#*\r\n"
        "2#1#0#Вентилятор#  #0#0#Изготовитель,Конструкция и способ "
        "установки#*\r\n"
        "3#2#5#31020001#шт#1#10,00#Фан#*\r\n"
        "4#1#0#Воздуховод круглого сечения#  #0#0#Изготовитель, Диаметр и "
        "высота установки#*\r\n"
        "5#4#5#31040001#м2#1,500#0,00#Круглый#*\r\n"
        "6#4#5#31040003#м2#2,250#0,00#Пласт#*\r\n"
        "7#4#6#00000000#м2#1,000#0,00#Иной#вентиляция и кондиционирование "
        "воздуха, воздуховоды круглого сечения, нетиповой материал*\r\n"
        "8#1#0#Воздуховод прямоугольного сечения#  #0#0#Изготовитель, "
        "Периметр и высота установки#*\r\n"
        "9#8#5#31040005#м2#1\xC2\xA0"
        "234,500#0,00#Прямой#*\r\n"
        "10#8#6#00000000#м2#0,001#0,00#Прочий#вентиляция и кондиционирование "
        "воздуха, воздуховоды прямоугольного сечения, нетиповой материал*\r\n");
  EXPECT_EQ(EstimateFileText(command.get()), expected);
  // Only the head line without items.
  command = std::make_unique<CSmetaVent>();
  // The head line is written even for an empty command, so empty text cannot serve as the sign
  // that there are no items.
  EXPECT_EQ(EstimateFileText(command.get()),
            W("1#0#0#Проект#  #0#0#Tolbuxom#*\r\n"));
}

}  // namespace

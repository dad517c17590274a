// Elements placed on or into a straight duct, picked across the duct's side
// as a person picks them through commands 103 and 104: inside the outline,
// on its edge, just outside it, at the band's limit and beyond.  Each pick
// either places its element where it was picked, on the duct, or takes
// nothing (the host notes it); none lands anywhere else.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brisora.h"
#include "buildfixture.h"
#include "elemtypes.h"

namespace {

// A family picked onto a duct: its menu item, its dialog's answers, the
// duct it goes on and the element type it places.
struct Family {
  const char* name;
  const char* menu;
  std::vector<std::string> dialog;
  bool roundDuct;
  double width;  // the duct's width (diameter) in plan
  double height;
  int type;
  double standsAtY;  // where the element stands across the duct
};

// Where a pick falls across the duct's side, from its axis: its offset from
// the side (negative inside) and whether it is taken.
struct Across {
  const char* where;
  double fromSide;
  bool taken;
};

// The band outside a duct's side in which a pick still takes the duct.
constexpr double kBand = 3.0;

const Across kAcross[] = {
    {"inside", -50, true},
    {"just inside", -1, true},
    {"on the edge", 0, true},
    {"1 mm out", 1, true},
    {"at the band's limit", kBand, true},
    {"beyond the band", kBand + 1, false},
    {"well beyond", 30, false},
};

const char* const kGrilleDialog[] = {
    "set pEditWork 300",    "set pEditCount 1",
    "click pButtonCho",     "select pComboBoxObozn АРС 300х150",
    "check pCheckBoxCut 1", "click pButtonOk"};

std::vector<Family> Families() {
  std::vector<std::string> grille(std::begin(kGrilleDialog),
                                  std::end(kGrilleDialog));
  const std::vector<std::string> cut = {"check pCheckBoxCut 1",
                                        "click pButtonOk"};
  return {
      {"grille on a tap", "Воздухораспределители/Решетка", grille, false, 400,
       300, kGrille, 300},
      {"grille on a tap, round duct", "Воздухораспределители/Решетка", grille,
       true, 400, 0, kGrille, 350},
      {"tap",
       "Воздуховод прямоугольного сечения/Врезка",
       {"click pButtonOk"},
       false,
       400,
       300,
       kRectTap,
       200},
      {"control damper",
       "Kлапан/Kлапан воздушный регулирующий прямоугольного сечения",
       {"select pComboBoxS1 400", "select pComboBoxH1 300", "click pButtonOk"},
       false,
       400,
       300,
       kRectDamper,
       0},
      {"round control damper",
       "Kлапан/Kлапан воздушный регулирующий круглого сечения",
       {"select pComboBoxS1 250", "click pButtonOk"},
       true,
       250,
       0,
       kRoundDamper,
       0},
      {"fire damper",
       "Kлапан/Клапан огнезадерживающий прямоугольного сечения",
       {"set pEditWork 2000", "click pButtonCalc", "select pComboBoxS1 400",
        "check pCheckBoxCut 1", "click pButtonOk"},
       false,
       400,
       300,
       kRectFireDamper,
       0},
      {"round fire damper",
       "Kлапан/Клапан огнезадерживающий круглого сечения",
       {"set pEditWork 1000", "click pButtonCalc", "select pComboBoxS1 250",
        "check pCheckBoxCut 1", "click pButtonOk"},
       true,
       250,
       0,
       kRoundFireDamper,
       0},
      {"duct fan", "Вентилятор/Канальный прямоугольного сечения", cut, false,
       400, 200, kRectDuctFan, 0},
      {"round duct fan",
       "Вентилятор/Канальный круглого сечения",
       {"set pEditWork 1000", "set pEditPres 300", "click pButtonCalc",
        "select pComboBoxMarka ВКК-250", "check pCheckBoxCut 1",
        "click pButtonOk"},
       true,
       250,
       0,
       kRoundDuctFan,
       0},
      {"silencer",
       "Шумоглушитель/Прямоугольного сечения",
       {"set pEditWork 3600", "set pEditSpeed 4", "click pButtonCalc",
        "select pComboBoxMarka ШП 1000х500-1000", "check pCheckBoxCut 1",
        "click pButtonOk"},
       false,
       1000,
       500,
       kRectSilencer,
       0},
      {"round silencer",
       "Шумоглушитель/Круглого сечения",
       {"set pEditWork 400", "set pEditSpeed 4", "click pButtonCalc",
        "select pComboBoxMarka ШК 200-900", "check pCheckBoxCut 1",
        "click pButtonOk"},
       true,
       200,
       0,
       kRoundSilencer,
       0},
  };
}

class DuctPicks : public HostCommandTest,
                  public ::testing::WithParamInterface<size_t> {
 protected:
  static FormScript::Step Menu(const std::string& path) {
    return Lines({"select pTreeViewMenu " + path, "key pTreeViewMenu Enter"});
  }
  // A new system on a new floor and its first duct, from (0, 0) along x.
  void MakeDuct(const Family& f, double length) {
    std::vector<std::string> duct =
        f.roundDuct
            ? std::vector<std::string>{"select pComboBoxS1 " + Number(f.width),
                                       "set pEditL " + Number(length),
                                       "click pButtonOk"}
            : std::vector<std::string>{"select pComboBoxS1 " + Number(f.width),
                                       "select pComboBoxH1 " + Number(f.height),
                                       "set pEditL " + Number(length),
                                       "click pButtonOk"};
    FormScript script({
        Lines({"check pCheckBoxIntoVent 1", "click pButtonNewLayer",
               "select pListLayer 1", "click pButtonOk"}),
        Lines({"set pEditMarka Этаж 1", "set pEditHeight 0",
               "set pEditHeightVent 2.5", "click pButtonOK2"}),
        Menu(f.roundDuct ? "Воздуховод круглого сечения/Прямой воздуховод"
                         : "Воздуховод прямоугольного сечения/Прямой "
                           "воздуховод"),
        Lines(duct),
        Lines({"key pTreeViewMenu Esc"}),
    });
    Pick(0, 0);
    Pick(length, 0);
    Push(K::Cancel);
    LIBRARYENTRY(103);
    ASSERT_TRUE(hostdrv::PendingInput().empty());
    ASSERT_TRUE(hostdrv::ScriptErrors().empty());
    ASSERT_EQ(OfType(f.roundDuct ? kRoundDuct : kRectDuct).size(), 1u);
  }
  static std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
};

TEST_P(DuctPicks, EachPickStandsWhereItWasPickedOrTakesNothing) {
  const Family f = Families()[GetParam()];
  SCOPED_TRACE(f.name);
  constexpr double kStep = 2000;
  const double length = kStep * (std::size(kAcross) + 1);
  MakeDuct(f, length);
  // One element session: each pick either places an element (and the
  // session goes on with the next) or takes nothing.
  std::vector<FormScript::Step> steps = {
      Lines({"select pListLayer 0", "click pButtonOk"}), Menu(f.menu),
      Lines(f.dialog)};
  for (size_t i = 0; i < std::size(kAcross); ++i) {
    const Across& a = kAcross[i];
    Pick(kStep * (i + 1), f.width / 2 + a.fromSide);
  }
  Push(K::Cancel);
  steps.push_back(Lines({"key pTreeViewMenu Esc"}));
  FormScript script(steps);
  hostdrv::ClearJournal();
  LIBRARYENTRY(104);
  EXPECT_TRUE(hostdrv::PendingInput().empty());
  EXPECT_TRUE(hostdrv::ScriptErrors().empty());
  // The element (and the tap under a grille) of each pick taken stands at
  // the pick's foot on the duct's axis, across the duct where its family
  // stands; a pick not taken is noted and places nothing.
  struct Part {
    int type;
    double y;
  };
  std::vector<Part> parts = {{f.type, f.standsAtY}};
  if (f.type == kGrille) parts.push_back({kRectTap, f.width / 2});
  const auto& notes = hostdrv::ScriptNotes();
  size_t taken = 0;
  for (size_t i = 0; i < std::size(kAcross); ++i) {
    const Across& a = kAcross[i];
    SCOPED_TRACE(a.where);
    const double x = kStep * (i + 1), y = f.width / 2 + a.fromSide;
    for (const Part& part : parts) {
      int at = 0;
      for (const auto& e : OfType(part.type))
        if (std::fabs(e.p.x - x) < 0.5) {
          ++at;
          EXPECT_NEAR(e.p.y, part.y, 0.5) << part.type;
        }
      EXPECT_EQ(at, a.taken ? 1 : 0) << part.type;
    }
    const std::string note =
        "the pick at " + Number(x) + " " + Number(y) + " took nothing";
    const bool noted =
        std::any_of(notes.begin(), notes.end(), [&](const std::string& n) {
          return n.find(note) != std::string::npos;
        });
    EXPECT_EQ(noted, !a.taken);
    if (a.taken) ++taken;
  }
  // None placed anywhere else (the origin, where a place never found was).
  for (const Part& part : parts)
    EXPECT_EQ(OfType(part.type).size(), taken) << part.type;
}

INSTANTIATE_TEST_SUITE_P(Families, DuctPicks,
                         ::testing::Range<size_t>(0, Families().size()));

}  // namespace

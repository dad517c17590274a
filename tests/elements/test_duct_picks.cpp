// Elements placed on or into a straight duct, picked across the duct's side
// as a person picks them through commands 103 and 104: inside the outline,
// on its edge, just outside it, at the band's limit and beyond.  Each pick
// either places its element where it was picked, on the duct, or takes
// nothing (the host notes it); none lands anywhere else.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "brisora.h"
#include "buildfixture.h"
#include "constduct.h"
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

// Tees cut into a duct stand with their insertion point at the run's first
// end, not at the pick: only their refusals are tested here.
std::vector<Family> Tees() {
  return {
      {"tee",
       "Воздуховод прямоугольного сечения/Тройник",
       {"select pComboBoxS1 400", "select pComboBoxH1 300",
        "select pComboBoxS2 200", "check pCheckBoxCut 1", "click pButtonOk"},
       false,
       400,
       300,
       kRectTee,
       0},
      {"round tee",
       "Воздуховод круглого сечения/Тройник",
       {"select pComboBoxS1 250", "select pComboBoxS2 200",
        "check pCheckBoxCut 1", "click pButtonOk"},
       true,
       250,
       0,
       kRoundTee,
       0},
  };
}

class DuctPicks : public HostCommandTest,
                  public ::testing::WithParamInterface<size_t> {
 protected:
  static FormScript::Step Menu(const std::string& path) {
    return Lines({"select pTreeViewMenu " + path, "key pTreeViewMenu Enter"});
  }
  // A new system on a new floor and its first duct, from (0, 0) along x
  // (or y).
  void MakeDuct(const Family& f, double length, bool alongY = false) {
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
    if (alongY)
      Pick(0, length);
    else
      Pick(length, 0);
    Push(K::Cancel);
    LIBRARYENTRY(103);
    ASSERT_TRUE(hostdrv::PendingInput().empty());
    ASSERT_TRUE(hostdrv::ScriptErrors().empty());
    ASSERT_EQ(OfType(f.roundDuct ? kRoundDuct : kRectDuct).size(), 1u);
  }
  // One element session of the family (command 104): its dialog, the
  // picks `pick` pushes, then the end of the session.
  // `again`: the dialogs the element shows again during the picks.
  void RunSession(const Family& f, const std::function<void()>& pick,
                  const std::vector<std::vector<std::string>>& again = {}) {
    std::vector<FormScript::Step> steps = {
        Lines({"select pListLayer 0", "click pButtonOk"}), Menu(f.menu),
        Lines(f.dialog)};
    for (const auto& answers : again) steps.push_back(Lines(answers));
    steps.push_back(Lines({"key pTreeViewMenu Esc"}));
    pick();
    Push(K::Cancel);
    FormScript script(steps);
    hostdrv::ClearJournal();
    LIBRARYENTRY(104);
    EXPECT_TRUE(hostdrv::PendingInput().empty());
    EXPECT_TRUE(hostdrv::ScriptErrors().empty());
  }
  static void Answer(const char* text) {
    K item;
    item.kind = K::Answer;
    item.text = text;
    hostdrv::PushInput(item);
  }
  // What the user was shown, for a failure's report.
  static std::string Shown() {
    std::string all;
    for (const auto& e : hostdrv::Journal())
      all += e.kind + ": " + e.text + "\n";
    for (const auto& n : hostdrv::ScriptNotes()) all += n + "\n";
    return all;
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
  RunSession(f, [&] {
    for (size_t i = 0; i < std::size(kAcross); ++i)
      Pick(kStep * (i + 1), f.width / 2 + kAcross[i].fromSide);
  });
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

// A duct an element does not fit: shorter than the element, or of a
// section (or kind) it cannot go on.  The pick on the duct is refused with
// what the user is told, and the drawing stays as it was.
struct Misfit {
  const char* family;  // Families()' name
  const char* why;
  double width, height, length;          // the duct
  const char* kind;                      // the journal's kind of what is shown
  std::vector<std::string> told;         // parts of its text
  const char* answer = nullptr;          // to a question
  std::vector<std::string> dialog = {};  // when not the family's
  // The dialog shown again at each pick, its section taken from the duct.
  std::vector<std::string> again = {};
  // A duct of the element's own kind lies away from the picks (its dialog
  // offers insertion into a duct only when the drawing has one).
  bool ownKindAside = false;
};

const char* const kCannotBreak = "Элемент не разорвать!";
const char* const kNoRow = "нет строки каталога для сечения";
const char* const kSectionQuestion =
    "Геометрия поперечного сечения разрываемого воздуховода";

// Refused with message 712, the duct highlighted.
Misfit Short(const char* family, double width, double height) {
  return {family, "a short duct", width, height, 100, "error", {kCannotBreak}};
}
// Of another section: the element asks whether to go in all the same
// (answered no).
Misfit Asked(const char* family, double width, double height) {
  return {family,     "a small duct",     width, height, 4000,
          "question", {kSectionQuestion}, "no"};
}
// Of a section for which the element's table has no row.
Misfit NoRow(const char* family, double width, double height,
             const char* section) {
  return {family,  "a small duct",   width, height, 4000,
          "error", {kNoRow, section}};
}

std::vector<Misfit> Misfits() {
  std::vector<Misfit> all = {
      {"grille on a tap",
       "a short duct",
       400,
       300,
       100,
       "error",
       {"врезка 300x150 не помещается на воздуховод 400x300",
        "длина воздуховода, мм: 100"}},
      {"grille on a tap",
       "a small duct",
       100,
       100,
       4000,
       "error",
       {"врезка 300x150 не помещается на воздуховод 100x100"}},
      {"grille on a tap, round duct",
       "a short duct",
       400,
       0,
       100,
       "error",
       {"врезка 300x150 не помещается на воздуховод D400",
        "длина воздуховода, мм: 100"}},
      {"grille on a tap, round duct",
       "a duct with no tap row",
       200,
       0,
       4000,
       "error",
       {"врезка 300x150 не помещается на воздуховод D200",
        "в каталоге врезок нет строки для этого воздуховода"}},
      {"tap",
       "a short duct",
       400,
       300,
       100,
       "error",
       {"не помещается на воздуховод 400x300", "длина воздуховода, мм: 100"}},
      {"tap",
       "a small duct",
       150,
       100,
       4000,
       "error",
       {"врезка 400x200 не помещается на воздуховод 150x100"},
       nullptr,
       {"select pComboBoxS1 400", "select pComboBoxH1 200", "click pButtonOk"}},
      Short("control damper", 400, 300),
      NoRow("control damper", 150, 100, " 150x100"),
      Short("round control damper", 250, 0),
      NoRow("round control damper", 140, 0, " D140"),
  };
  // The families that ask before going into a duct of another section: the
  // section of their own duct, and a smaller one.
  struct Sections {
    const char* family;
    double width, height, smallWidth, smallHeight;
  };
  for (const Sections& q : {Sections{"fire damper", 400, 300, 300, 150},
                            Sections{"round fire damper", 250, 0, 200, 0},
                            Sections{"duct fan", 400, 200, 300, 150},
                            Sections{"round duct fan", 250, 0, 200, 0},
                            Sections{"silencer", 1000, 500, 500, 300},
                            Sections{"round silencer", 200, 0, 160, 0}}) {
    all.push_back(Short(q.family, q.width, q.height));
    all.push_back(Asked(q.family, q.smallWidth, q.smallHeight));
  }
  // Tees: a duct shorter than the run (the rectangular tee, whose run is
  // not its record's length, is refused by the insertion: its far end lies
  // off the duct), one of the other section kind, and one whose section,
  // taken by the tee, has no row in the tee's table (the dialog is shown
  // again first).
  for (const char* tee : {"tee", "round tee"}) {
    const bool round = std::string(tee) == "round tee";
    Misfit shortDuct = round ? Short(tee, 250, 0) : Short(tee, 400, 300);
    if (!round)
      shortDuct.told = {"Не удалось разорвать прямой прямоугольный воздуховод"};
    all.push_back(shortDuct);
    Misfit other = round ? Short(tee, 400, 300) : Short(tee, 250, 0);
    other.why = "a duct of the other kind";
    other.length = 4000;
    other.ownKindAside = true;
    all.push_back(other);
    Misfit noRow =
        round ? NoRow(tee, 140, 0, " D140") : NoRow(tee, 150, 100, " 150x100");
    noRow.again = {"click pButtonOk"};
    all.push_back(noRow);
  }
  return all;
}

class DuctMisfits : public DuctPicks {
 protected:
  // A 1000 mm duct of the family's own section, well away from the picks.
  static void PutDuctAside(const Family& f) {
    CConstRect rect;
    CConstCir round;
    CConstRect& duct = f.roundDuct ? round : rect;
    ElementParams p;
    p.end[0].A = f.width;
    p.end[0].B = f.roundDuct ? 0 : f.height;
    p.L = 1000;
    p.bindPoint = 1;
    duct.SetParams(p);
    duct.CreateObject(0, 0, 5000, 0);
  }
};

TEST_P(DuctMisfits, APickOnADuctTheElementDoesNotFitSaysWhy) {
  const Misfit m = Misfits()[GetParam()];
  std::vector<Family> all = Families();
  for (const Family& tee : Tees()) all.push_back(tee);
  const auto found = std::find_if(all.begin(), all.end(), [&](const Family& f) {
    return std::string(f.name) == m.family;
  });
  ASSERT_NE(found, all.end()) << m.family;
  Family f = *found;
  SCOPED_TRACE(std::string(f.name) + " on " + m.why);
  f.width = m.width;
  f.height = m.height;
  f.roundDuct = m.height < 0.1;
  if (!m.dialog.empty()) f.dialog = m.dialog;
  MakeDuct(f, m.length);
  if (m.ownKindAside) PutDuctAside(*found);
  const int ductType = f.roundDuct ? kRoundDuct : kRectDuct;
  const std::vector<Placed> before = OfType(ductType);
  const size_t elements = Elements().size();
  ASSERT_EQ(before.size(), 1u);
  // On the axis in the duct's middle, then on its side.
  std::vector<std::vector<std::string>> again;
  if (!m.again.empty()) again = {m.again, m.again};
  RunSession(
      f,
      [&] {
        for (double y : {0.0, m.width / 2}) {
          Pick(m.length / 2, y);
          if (m.answer) Answer(m.answer);
        }
      },
      again);
  // Both picks told why (none taking nothing in silence) ...
  int told = 0;
  for (const auto& e : hostdrv::Journal()) {
    if (e.kind != m.kind) continue;
    bool all = true;
    for (const std::string& part : m.told)
      all = all && e.text.find(part) != std::string::npos;
    if (all) ++told;
  }
  EXPECT_EQ(told, 2) << Shown();
  for (const auto& n : hostdrv::ScriptNotes())
    EXPECT_EQ(n.find("took nothing"), std::string::npos) << n;
  // ... and the drawing is as it was: the duct whole, nothing placed.
  const std::vector<Placed> after = OfType(ductType);
  ASSERT_EQ(after.size(), 1u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(after[0].p.end[i].x, before[0].p.end[i].x, 1e-6);
    EXPECT_NEAR(after[0].p.end[i].y, before[0].p.end[i].y, 1e-6);
  }
  EXPECT_EQ(Elements().size(), elements);
}

INSTANTIATE_TEST_SUITE_P(Misfits, DuctMisfits,
                         ::testing::Range<size_t>(0, Misfits().size()));

// One element session of grilles on taps: whatever the pick before it, each
// pick puts its tap on the duct where it was picked and its grille on that
// tap's outlet (on top for a pick on the axis, beside the side picked).
struct PickRun {
  const char* what;
  std::vector<double> across;  // each pick's offset from the axis
};

const double kSideBand = 2.9;  // a pick this far outside the side

std::vector<PickRun> PickRuns(double width) {
  const double side = width / 2 + kSideBand;
  return {
      {"side then axis", {-side, 0}},
      {"axis then side", {0, -side}},
      {"one side then the other", {-side, side}},
      {"the other side then the first, then the axis", {side, -side, 0}},
  };
}

class GrilleRuns : public DuctPicks {};

TEST_P(GrilleRuns, EachGrilleStandsOnItsOwnTap) {
  // Rectangular and round ducts, along x and along y; each run of picks.
  const size_t ductCase = GetParam() / 4;
  const bool alongY = ductCase % 2 == 1;
  const char* family =
      ductCase < 2 ? "grille on a tap" : "grille on a tap, round duct";
  const std::vector<Family> all = Families();
  const Family f = *std::find_if(all.begin(), all.end(), [&](const Family& x) {
    return std::string(x.name) == family;
  });
  const PickRun run = PickRuns(f.width)[GetParam() % 4];
  SCOPED_TRACE(std::string(f.name) + (alongY ? " along y, " : " along x, ") +
               run.what);
  // The tap's length out of the duct's side, from where the grille stands
  // beside a duct (its family's place across).
  const double tapLength = f.standsAtY - f.width / 2;
  constexpr double kStep = 3000;
  MakeDuct(f, kStep * (run.across.size() + 1), alongY);
  // (along, across) in the drawing, the duct running along x or y.
  auto at = [&](double along, double across, double* x, double* y) {
    *x = alongY ? across : along;
    *y = alongY ? along : across;
  };
  RunSession(f, [&] {
    for (size_t i = 0; i < run.across.size(); ++i) {
      double x, y;
      at(kStep * (i + 1), run.across[i], &x, &y);
      Pick(x, y);
    }
  });
  const auto taps = OfType(kRectTap), grilles = OfType(kGrille);
  EXPECT_EQ(taps.size(), run.across.size());
  EXPECT_EQ(grilles.size(), run.across.size());
  auto standingAt = [](const std::vector<Placed>& of, double x, double y) {
    std::vector<Placed> out;
    for (const Placed& e : of)
      if (std::fabs(e.p.x - x) < 0.5 && std::fabs(e.p.y - y) < 0.5)
        out.push_back(e);
    return out;
  };
  for (size_t i = 0; i < run.across.size(); ++i) {
    SCOPED_TRACE("pick " + std::to_string(i));
    const double across = run.across[i];
    const double sign = across < 0 ? -1 : 1;
    const bool onTop = across == 0;
    double tx, ty, gx, gy;
    at(kStep * (i + 1), onTop ? 0 : sign * f.width / 2, &tx, &ty);
    at(kStep * (i + 1), onTop ? 0 : sign * (f.width / 2 + tapLength), &gx, &gy);
    const auto tap = standingAt(taps, tx, ty);
    const auto grille = standingAt(grilles, gx, gy);
    ASSERT_EQ(tap.size(), 1u);
    ASSERT_EQ(grille.size(), 1u);
    // On top the grille faces up from its tap; beside the duct it is level
    // with it.
    if (onTop)
      EXPECT_GT(grille[0].p.z, tap[0].p.z + 1);
    else
      EXPECT_NEAR(grille[0].p.z, tap[0].p.z, 0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Ducts, GrilleRuns, ::testing::Range<size_t>(0, 16));

}  // namespace

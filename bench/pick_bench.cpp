// Whole picks as a person makes them, through the host's cursor process:
// the element menu and the element's dialog answered, the picks given, the
// element committed.  Each runs in a drawing of about 1000 and about 10000
// elements of a realistic mix, built the same way (see Session::Build).
//
//   build-rel/bin/pick_bench --benchmark_counters_tabular=true
//   build-rel/bin/pick_bench --build 10000     (builds, prints its time)
//
// A benchmark iteration is one command session (104; 117 for the routes)
// making `kPicks` picks of its kind.  "per_pick" is the CPU time of the
// picks (from the first element menu to the one that closes the session;
// from the first pick of the routes to the cancel), per pick; "start_s" the
// rest of the session: the registry read once over the layer at its start,
// its end marks cleared and the command object deleted at its end (once per
// command, linear in the drawing).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "brisora.h"
#include "elemparams.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "hostdriver.h"
#include "lifetime.h"
#include "macroexp.h"

namespace fs = std::filesystem;

// The host finds the library's object interface in this program.
auto* volatile objectInterface = &LibObjInterfaceEntry;

namespace {

using K = hostdrv::ScriptItem;

constexpr int kPicks = 20;  // picks of one kind per timed session

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU times within a session: each element menu shown (a placing session
// shows one before each element and one more that closes it) and each
// cursor event the host takes.
struct Marks {
  std::vector<double> menus;
  std::vector<std::pair<K::Kind, double>> inputs;
};
Marks& TheMarks() {
  static Marks marks;
  return marks;
}

void Push(K::Kind kind, double x = 0, double y = 0) {
  K i;
  i.kind = kind;
  i.x = x;
  i.y = y;
  hostdrv::PushInput(i);
}

void Pick(double x, double y) {
  Push(K::Move, x, y);
  Push(K::Pick, x, y);
}

// Answers to the forms, in the order they are shown: each its name and
// "verb control arg" lines (UTF-8).
struct Answer {
  std::string form;
  std::vector<std::string> lines;
};
std::deque<Answer>& Answers() {
  static std::deque<Answer> answers;
  return answers;
}
int& AnswerErrors() {
  static int errors = 0;
  return errors;
}

void AnswerForm(hostdrv::FormAccess& f) {
  if (f.FormName() == "MenuDlg") TheMarks().menus.push_back(CpuSeconds());
  auto& queue = Answers();
  if (queue.empty() || queue.front().form != f.FormName()) {
    std::fprintf(stderr, "form %s shown, %s expected\n%s\n",
                 f.FormName().c_str(),
                 queue.empty() ? "none" : queue.front().form.c_str(),
                 f.Describe().c_str());
    ++AnswerErrors();
    f.CancelForm();
    return;
  }
  Answer a = std::move(queue.front());
  queue.pop_front();
  for (const std::string& line : a.lines) {
    std::istringstream in(line);
    std::string verb, control, arg;
    in >> verb >> control;
    std::getline(in, arg);
    if (!arg.empty() && arg[0] == ' ') arg.erase(0, 1);
    std::string error = f.Act(verb, control, arg);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s: %s\n", a.form.c_str(), line.c_str(),
                   error.c_str());
      ++AnswerErrors();
    }
  }
}

// Where the elements a session places must stand: each element picked onto
// a place (its type and point), checked after the session (Session::Check).
// An element stands at its own point; a tee routed into a duct at the
// middle of its run (ends 1 and 3).
struct PickedPlace {
  int type;
  double x, y;
  bool At(double px, double py) const {
    return std::fabs(x - px) < 0.5 && std::fabs(y - py) < 0.5;
  }
};
std::vector<PickedPlace>& Expected() {
  static std::vector<PickedPlace> expected;
  return expected;
}
void Expect(int type, double x, double y) {
  Expected().push_back({type, x, y});
}

void Dialog(const std::string& name, const std::vector<std::string>& lines) {
  Answers().push_back({name, lines});
}

void Menu(const std::string& path) {
  Dialog("MenuDlg",
         {"select pTreeViewMenu " + path, "key pTreeViewMenu Enter"});
}

void CloseMenu() { Dialog("MenuDlg", {"key pTreeViewMenu Esc"}); }

// The drawing is one long run of rectangular ducts 400 x 300 (a section
// the tee catalogue holds: command 117 builds nothing for a section without
// a tee row), 4 m each, along x (a straight duct starts on the free end of
// the last one once the drawing has ducts), made of blocks of 8 m: two
// ducts, a fire damper inserted into the first, a grille on a tap cut into
// the second, a tee routed by command 117 into the first behind the damper
// with its branch duct to a point 2 m aside, and every fifth block a radial
// fan with its two flexible inserts on the other side of the run.  About
// ten elements a block.
constexpr double kBlock = 8000;
constexpr double kElementsPerBlock = 10;
constexpr double kHalfWidth = 200;  // the run's side: y = kHalfWidth
// Where a designer picks a grille on a tap: inside the run's outline, near
// its side (the tap goes on that side, the grille on the tap's outlet).
constexpr double kGrillePick = kHalfWidth - 50;
constexpr double kTapLength = 100;  // the tap's outlet beyond the side
constexpr double kBranchY = -2000;  // where the routes' branches end

double BlockX(int b) { return 4000 + b * kBlock; }

void DuctDialog() {
  Menu("Воздуховод прямоугольного сечения/Прямой воздуховод");
  Dialog("ConRectDlg", {"select pComboBoxS1 400", "select pComboBoxH1 300",
                        "set pEditL 4000", "click pButtonOk"});
}

// Two ducts on the free end at (x, 0).
void DuctRun(double x) {
  DuctDialog();
  Pick(x + 2, 1);
  Pick(x + 4002, 1);
  Push(K::Cancel);
  Expect(kRectDuct, x, 0);
  Expect(kRectDuct, x + 4000, 0);
}

void FireDamper(double x, double y) {
  Menu("Kлапан/Клапан огнезадерживающий прямоугольного сечения");
  Dialog("StopFireDlg",
         {"set pEditWork 140", "set pEditWork 2000", "click pButtonCalc",
          "select pComboBoxS1 400", "check pCheckBoxCut 1", "click pButtonOk"});
  Pick(x, y);
  Push(K::Cancel);
  Expect(kRectFireDamper, x, 0);
}

void Grille(double x, double y) {
  Menu("Воздухораспределители/Решетка");
  Dialog("ReshetkaDlg",
         {"set pEditWork 300", "set pEditCount 1", "click pButtonCho",
          "select pComboBoxObozn АРС-В 300х150", "check pCheckBoxCut 1",
          "click pButtonOk"});
  Pick(x, y);
  Push(K::Cancel);
  const double side = y < 0 ? -kHalfWidth : kHalfWidth;
  Expect(kRectTap, x, side);
  Expect(kGrille, x, side + (y < 0 ? -kTapLength : kTapLength));
}

void RadialFan(double x, double y) {
  Menu("Вентилятор/Радиальный");
  Dialog("VentRadDlg2", {"set pEditH 0.5", "click pButtonOk"});
  Pick(x, y);
  Pick(x + 1000, y);
  Push(K::Cancel);
  Expect(kRadialFan, x, y);
}

// One command 104 session: the system of the drawing and its layer chosen,
// what `picks` pushes, the menu closed.
template <class Picks>
void PlacingSession(Picks&& picks) {
  Dialog("SReVDlg", {"select pListLayer 0", "click pButtonOk"});
  picks();
  CloseMenu();
  LIBRARYENTRY(104);
}

// A route of command 117: a pick on a duct of the run at x, then a free
// point beside it: a tee cut into the duct there and a branch duct from the
// tee to the point.
void Route(double x) {
  Pick(x, 0);
  Pick(x, kBranchY);
  Expect(kRectTee, x, 0);
}

// One command 117 session: what `routes` pushes, then the command ended.
template <class Routes>
void RoutingSession(Routes&& routes) {
  routes();
  Push(K::Cancel);
  LIBRARYENTRY(117);
}

int Macros() {
  int n = 0;
  HostRef it = HostCreateIterator(HIK_MACROS, 0);
  for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
       m = HostIteratorNext(it, 'N'))
    ++n;
  HostDeleteIterator(it);
  return n;
}

// A host with the library, the sample catalogue database as the project's
// database, a system layer on a floor, and `elements` elements.
struct Session {
  explicit Session(int elements) {
    root = fs::temp_directory_path() /
           ("brisora-picks-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::path libs = root / "Libs" / "Brisora";
    fs::create_directories(libs);
    fs::create_directories(root / "System");
    fs::create_directories(root / "Bin");
    fs::path data(DATA_DIR);
    fs::copy_file(data / "Brisora.lat", libs / "Brisora.lat");
    fs::copy(data / "DBase", libs / "DBase", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().extension() == ".jpg")
        fs::copy_file(e.path(), libs / e.path().filename());
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    hostdrv::SetFolder(HOST_FOLDER_SYSTEM, (root / "System").string());
    hostdrv::SetFolder(HOST_FOLDER_PROGRAM, (root / "Bin").string());
    hostdrv::SetLibraryModule(dlopen(nullptr, RTLD_NOW));
    hostdrv::SetDialogDriver(AnswerForm);
    hostdrv::SetInputListener([](const K& item) {
      TheMarks().inputs.push_back({item.kind, CpuSeconds()});
    });
    ProcessAttach();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    Dialog("ProjektCfgDlg", {"click pButtonBD", "click pButtonOk"});
    K file;
    file.kind = K::File;
    file.text = (libs / "DBase" / "Typical.pbd").string();
    hostdrv::PushInput(file);
    LIBRARYENTRY(102);
    Check();
    Dialog("NewSysDlg", {"check pCheckBoxIntoVent 1", "click pButtonNewLayer",
                         "select pListLayer 1", "click pButtonOk"});
    Dialog("NewLayerDlg", {"set pEditMarka Этаж 1", "set pEditHeight 0",
                           "set pEditHeightVent 2.5", "click pButtonOK2"});
    // The run's first duct, by two picks.
    DuctDialog();
    Pick(0, 0);
    Pick(1000, 0);
    Push(K::Cancel);
    Expect(kRectDuct, 0, 0);
    CloseMenu();
    LIBRARYENTRY(103);
    Check();
    Build(elements);
  }
  ~Session() {
    ProcessDetach();
    hostdrv::Reset();
    fs::remove_all(root);
  }
  // Adds blocks until the drawing holds `elements` elements or more.
  void Build(int elements) {
    while (Macros() < elements) {
      int first = blocks;
      int count = std::max(
          1, static_cast<int>((elements - Macros()) / kElementsPerBlock));
      count = std::min(count, 50);
      PlacingSession([&] {
        for (int b = first; b < first + count; ++b) {
          double x = BlockX(b);
          DuctRun(x);
          FireDamper(x + 2000, 0);
          Grille(x + 6000, kGrillePick);
          if (b % 5 == 0) RadialFan(x, 4000);
        }
      });
      Check();
      RoutingSession([&] {
        for (int b = first; b < first + count; ++b) Route(BlockX(b) + 1000);
      });
      blocks += count;
      Check();
    }
  }
  // Input the session left unread, errors in answering, or an element
  // that does not stand where it was picked: the benchmark would time
  // something else than it says.
  void Check() {
    if (!hostdrv::PendingInput().empty() || !hostdrv::ScriptErrors().empty() ||
        !Answers().empty() || AnswerErrors() != 0) {
      for (const auto& e : hostdrv::ScriptErrors())
        std::fprintf(stderr, "%s\n", e.c_str());
      std::fprintf(stderr, "%zu items unread\n",
                   hostdrv::PendingInput().size());
      std::abort();
    }
    CheckPlaces();
  }
  // Each element expected since the last check stands among the elements
  // placed since then, at its point.
  void CheckPlaces() {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    std::vector<PickedPlace> placed;
    std::unordered_set<HostRef> now;
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N')) {
      now.insert(m);
      if (known.count(m)) continue;
      const int type = GlobalVent->GetElementType(m);
      ElementParams p;
      bool read = false;
      GlobalVent->ReadElementParams(type, m, &p, true, false, &read);
      if (!read) continue;
      if (type == kRectTee)
        placed.push_back({type, (p.end[0].x + p.end[2].x) / 2,
                          (p.end[0].y + p.end[2].y) / 2});
      else
        placed.push_back({type, p.x, p.y});
    }
    HostDeleteIterator(it);
    known = std::move(now);
    for (const PickedPlace& e : Expected()) {
      const bool found =
          std::any_of(placed.begin(), placed.end(), [&](const PickedPlace& q) {
            return q.type == e.type && q.At(e.x, e.y);
          });
      if (!found) {
        std::fprintf(stderr,
                     "no element of type %d stands at (%.1f, %.1f) where it "
                     "was picked; placed since the last check:\n",
                     e.type, e.x, e.y);
        for (const PickedPlace& q : placed)
          std::fprintf(stderr, "  type %d at (%.1f, %.1f)\n", q.type, q.x, q.y);
        std::abort();
      }
    }
    Expected().clear();
    checkWall +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
            .count();
    checkCpu += CpuSeconds() - c0;
  }
  // The free end of the run.
  double End() const { return BlockX(blocks) + extended; }

  fs::path root;
  HostRef doc = 0;
  int blocks = 0;
  double extended = 0;  // ducts added on the run's end by DuctOnEnd
  std::unordered_set<HostRef> known;   // the elements at the last check
  double checkWall = 0, checkCpu = 0;  // the time CheckPlaces took
};

// Profiling the timed sessions alone: with PICK_BENCH_PERF_CTL and
// PICK_BENCH_PERF_ACK naming the fifos of `perf record -D -1 --control
// fifo:CTL,ACK`, perf samples only while a timed session runs.
void PerfControl(const char* command) {
  static FILE* ctl = nullptr;
  static FILE* ack = nullptr;
  static bool opened = false;
  if (!opened) {
    opened = true;
    const char* c = std::getenv("PICK_BENCH_PERF_CTL");
    const char* a = std::getenv("PICK_BENCH_PERF_ACK");
    if (c && a) {
      ctl = std::fopen(c, "w");
      ack = std::fopen(a, "r");
    }
  }
  if (!ctl || !ack) return;
  std::fprintf(ctl, "%s\n", command);
  std::fflush(ctl);
  char line[64];
  if (!std::fgets(line, sizeof line, ack)) ctl = nullptr;
}

// CPU time of the picks of a placing session: from the first element menu
// to the one that closes the session (each pick is a menu answered, the
// element's dialog, the picks, the commit).
double PlacingPicks(const Marks& m) {
  return m.menus.size() < 2 ? 0 : m.menus.back() - m.menus.front();
}

// CPU time of the routes of a routing session: from its first pick to the
// cancel that ends the command (the last route built before the cancel is
// taken).
double RoutingPicks(const Marks& m) {
  double first = -1, cancel = -1;
  for (const auto& [kind, at] : m.inputs) {
    if (kind == K::Pick && first < 0) first = at;
    if (kind == K::Cancel) cancel = at;
  }
  return first < 0 || cancel < first ? 0 : cancel - first;
}

// CPU times of a benchmark's sessions.  A session starts with a full read
// of the layer (the registry, once per command: linear in the drawing as a
// whole, not per pick) and ends with the end marks cleared and the command
// object deleted.  "per_pick" is the CPU time between the marks that enclose
// the picks, per pick; "start_s" the rest of the session.
class SessionTimer {
 public:
  SessionTimer(benchmark::State& state, double (*picksOf)(const Marks&),
               int picks = kPicks)
      : state_(state), picksOf_(picksOf), picks_(picks) {}
  template <class Run>
  void Time(Run&& session) {
    TheMarks() = Marks();
    PerfControl("enable");
    const double c0 = CpuSeconds();
    session();
    const double whole = CpuSeconds() - c0;
    PerfControl("disable");
    const double picks = picksOf_(TheMarks());
    picks_s_ += picks;
    rest_ += whole - picks;
    ++count_;
  }
  ~SessionTimer() {
    if (count_ == 0) return;
    state_.counters["per_pick"] = picks_s_ / count_ / picks_;
    state_.counters["start_s"] = rest_ / count_;
  }

 private:
  benchmark::State& state_;
  double (*picksOf_)(const Marks&);
  int picks_;
  double picks_s_ = 0, rest_ = 0;
  int count_ = 0;
};

// A free pick: a radial fan placed away from the run (two picks: place and
// direction), committed with its flexible inserts, the registry brought up
// to date.
void FanCommit(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  double y = -8000;
  SessionTimer timer(state, PlacingPicks);
  for (auto _ : state) {
    timer.Time([&] {
      PlacingSession([&] {
        for (int i = 0; i < kPicks; ++i) RadialFan(3000.0 * i, y);
      });
    });
    y -= 3000;
    s.Check();
  }
}

// A pick on a free end: the duct dialog once, then ducts one after the
// other on the run's end, each by one pick.
void DuctOnEnd(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  SessionTimer timer(state, PlacingPicks);
  for (auto _ : state) {
    timer.Time([&] {
      PlacingSession([&] {
        DuctDialog();
        for (int i = 0; i < kPicks; ++i) {
          Pick(s.End() + 4000.0 * i + 2, 1);
          Expect(kRectDuct, s.End() + 4000.0 * i, 0);
        }
        Push(K::Cancel);
      });
    });
    s.extended += 4000.0 * kPicks;
    s.Check();
  }
}

// The i-th free place along the second duct of the blocks: a block after
// the other, then the next place along.
double Along(const Session& s, int i, double from, double step) {
  return BlockX(i % s.blocks) + from + step * (i / s.blocks);
}

// One placing session an iteration, each of its picks placed by
// `place(n)`, n counting the picks of every session so far.
template <class Place>
void PlaceEach(benchmark::State& state, Session& s, Place place) {
  SessionTimer timer(state, PlacingPicks);
  int n = 0;
  for (auto _ : state) {
    timer.Time([&] {
      PlacingSession([&] {
        for (int i = 0; i < kPicks; ++i, ++n) place(n);
      });
    });
    s.Check();
  }
}

// Into a duct: a fire damper inserted into a duct of the run (the duct
// broken around it, the registry brought up to date).
void DamperIntoDuct(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  PlaceEach(state, s, [&](int n) { FireDamper(Along(s, n, 4500, 500), 0); });
}

// A grille on a tap cut into a duct of the run.
void GrilleOnTap(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  PlaceEach(state, s,
            [&](int n) { Grille(Along(s, n, 6800, 400), kGrillePick); });
}

// Command 117: a tee routed into a duct of the run, its branch duct to a
// point 2 m aside.  A "pick" here is a whole route: the pick on the duct,
// the pick on the point, the tee and the ducts built, the registry brought
// up to date at the next route.  The session's start is the command's
// first look at the drawing (the full read of the layer at its first
// cursor event).
void TeeByRoute(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  SessionTimer timer(state, RoutingPicks);
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int before = Macros();
    state.ResumeTiming();
    timer.Time([&] {
      RoutingSession([&] {
        // The command reads the layer at its first cursor event.
        Push(K::Move, 0, kBranchY);
        for (int i = 0; i < kPicks; ++i, ++n) Route(Along(s, n, 5000, 2000));
      });
    });
    state.PauseTiming();
    s.Check();
    // Each route replaces its duct by the part kept, the tee, the branch
    // and the rest of the old duct: a route that built nothing would time
    // nothing (command 117 says nothing when it cannot build).
    if (Macros() != before + 3 * kPicks) {
      std::fprintf(stderr, "routes built %d elements, %d expected\n",
                   Macros() - before, 3 * kPicks);
      std::abort();
    }
    state.ResumeTiming();
  }
}

// Command 115 over the whole drawing: the diagram's walk, the nodes and
// links of the aerodynamic network written for the calculation module.
// "per_element" is the CPU time of one run of the command, per element of
// the drawing; "fastest" that of the fastest run (the least disturbed on a
// shared machine).
void Network(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  const int elements = Macros();
  double cpu = 0, fastest = 0;
  int runs = 0;
  for (auto _ : state) {
    Dialog("NBuilDlg", {"click pButtonOk"});
    PerfControl("enable");
    const double c0 = CpuSeconds();
    LIBRARYENTRY(115);
    const double run = CpuSeconds() - c0;
    cpu += run;
    if (runs == 0 || run < fastest) fastest = run;
    PerfControl("disable");
    ++runs;
    state.PauseTiming();
    // The diagram the command leaves open is closed, the drawing active
    // again.
    for (HostRef d = HostActiveDocument(1); d && d != s.doc;
         d = HostActiveDocument(1))
      if (!hostdrv::CloseDocument(d)) break;
    HostSetObjParams(s.doc, nullptr, 0, 1);
    s.Check();
    if (Macros() != elements) {
      std::fprintf(stderr, "command 115 left %d elements of %d\n", Macros(),
                   elements);
      std::abort();
    }
    state.ResumeTiming();
  }
  if (runs == 0) return;
  state.counters["per_element"] = cpu / runs / elements;
  state.counters["fastest"] = fastest / elements;
}

// Sessions timed per benchmark: 5, or PICK_BENCH_ITERATIONS (for profiles).
int Iterations() {
  const char* n = std::getenv("PICK_BENCH_ITERATIONS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 5;
}

int BuildMode(int elements) {
  auto t0 = std::chrono::steady_clock::now();
  const double c0 = CpuSeconds();
  Session s(elements);
  // The checks that each element stands where it was picked are not the
  // building's: their time is left out.
  const double cpu = CpuSeconds() - c0 - s.checkCpu;
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
          .count() -
      s.checkWall;
  std::printf(
      "%d elements (%d blocks) built in %.1f s (%.1f s CPU); every element "
      "stands where it was picked (checked in %.1f s, not counted)\n",
      Macros(), s.blocks, seconds, cpu, s.checkWall);
  std::map<int, int> types;
  HostRef it = HostCreateIterator(HIK_MACROS, 0);
  for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
       m = HostIteratorNext(it, 'N'))
    ++types[GlobalVent->GetElementType(m)];
  HostDeleteIterator(it);
  for (auto [type, count] : types) std::printf("  type %d: %d\n", type, count);
  if (std::getenv("PICK_BENCH_JOURNAL"))
    for (const auto& e : hostdrv::Journal())
      if (e.kind != "redraw" && e.kind != "zoom")
        std::printf("  %s %d %s\n", e.kind.c_str(), e.id, e.text.c_str());
  if (const char* out = std::getenv("PICK_BENCH_SAVE")) {
    std::string error;
    if (!hostdrv::SaveDocument(s.doc, out, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--build") == 0)
    return BuildMode(std::atoi(argv[2]));
  struct Named {
    const char* name;
    void (*fn)(benchmark::State&);
  };
  for (const Named& b :
       {Named{"FanCommit", FanCommit}, Named{"DuctOnEnd", DuctOnEnd},
        Named{"DamperIntoDuct", DamperIntoDuct},
        Named{"GrilleOnTap", GrilleOnTap}, Named{"TeeByRoute", TeeByRoute},
        Named{"Network", Network}})
    benchmark::RegisterBenchmark(b.name, b.fn)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Iterations());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Whole picks as a person makes them, through the host's cursor process:
// the element menu and the element's dialog answered, the picks given, the
// element committed.  Each runs in a drawing of about 1000 and about 10000
// elements of a realistic mix, built the same way (see Session::Build).
//
//   build-rel/bin/pick_bench --benchmark_counters_tabular=true
//   build-rel/bin/pick_bench --build 10000     (builds, prints its time)
//
// A benchmark iteration is one command session (104) making `kPicks` picks
// of its kind: "per_pick" is its time over kPicks; "start_s" is what a
// session with no pick costs (the registry read once over the layer, the
// menu shown and closed), shared by the kPicks picks.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "brisora.h"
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

void Dialog(const std::string& name, const std::vector<std::string>& lines) {
  Answers().push_back({name, lines});
}

void Menu(const std::string& path) {
  Dialog("MenuDlg",
         {"select pTreeViewMenu " + path, "key pTreeViewMenu Enter"});
}

void CloseMenu() { Dialog("MenuDlg", {"key pTreeViewMenu Esc"}); }

// The drawing is one long run of rectangular ducts 500 x 400, 4 m each,
// along x (a straight duct starts on the free end of the last one once the
// drawing has ducts), made of blocks of 8 m: two ducts, a fire damper
// inserted into the first, a grille on a tap cut into the second, and every
// fifth block a radial fan with its two flexible inserts beside the run.
// About seven elements a block.
constexpr double kBlock = 8000;
constexpr double kElementsPerBlock = 7;

double BlockX(int b) { return 4000 + b * kBlock; }

// Two ducts on the free end at (x, 0).
void DuctRun(double x) {
  Menu("Воздуховод прямоугольного сечения/Прямой воздуховод");
  Dialog("ConRectDlg", {"select pComboBoxS1 500", "select pComboBoxH1 400",
                        "set pEditL 4000", "click pButtonOk"});
  Pick(x + 2, 1);
  Pick(x + 4002, 1);
  Push(K::Cancel);
}

void FireDamper(double x, double y) {
  Menu("Kлапан/Клапан огнезадерживающий прямоугольного сечения");
  Dialog("StopFireDlg",
         {"set pEditWork 140", "set pEditWork 2000", "click pButtonCalc",
          "select pComboBoxS1 500", "check pCheckBoxCut 1", "click pButtonOk"});
  Pick(x, y);
  Push(K::Cancel);
}

void Grille(double x, double y) {
  Menu("Воздухораспределители/Решетка");
  Dialog("ReshetkaDlg",
         {"set pEditWork 300", "set pEditCount 1", "click pButtonCho",
          "select pComboBoxObozn АРС-В 300х150", "check pCheckBoxCut 1",
          "click pButtonOk"});
  Pick(x, y);
  Push(K::Cancel);
}

void RadialFan(double x, double y) {
  Menu("Вентилятор/Радиальный");
  Dialog("VentRadDlg2", {"set pEditH 0.5", "click pButtonOk"});
  Pick(x, y);
  Pick(x + 1000, y);
  Push(K::Cancel);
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
    Menu("Воздуховод прямоугольного сечения/Прямой воздуховод");
    Dialog("ConRectDlg", {"select pComboBoxS1 500", "select pComboBoxH1 400",
                          "set pEditL 4000", "click pButtonOk"});
    Pick(0, 0);
    Pick(1000, 0);
    Push(K::Cancel);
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
          Grille(x + 6000, 250);
          if (b % 5 == 0) RadialFan(x, 4000);
        }
      });
      blocks += count;
      Check();
    }
  }
  // Input the session left unread, or errors in answering: the benchmark
  // would time something else than it says.
  void Check() {
    if (!hostdrv::PendingInput().empty() || !hostdrv::ScriptErrors().empty() ||
        !Answers().empty() || AnswerErrors() != 0) {
      for (const auto& e : hostdrv::ScriptErrors())
        std::fprintf(stderr, "%s\n", e.c_str());
      std::fprintf(stderr, "%zu items unread\n",
                   hostdrv::PendingInput().size());
      std::abort();
    }
  }
  // The free end of the run.
  double End() const { return BlockX(blocks) + extended; }

  fs::path root;
  HostRef doc = 0;
  int blocks = 0;
  double extended = 0;  // ducts added on the run's end by DuctOnEnd
};

// What a session costs with no pick: the registry read over the layer once
// and the menu shown and closed.
double StartSeconds(Session& s) {
  auto t0 = std::chrono::steady_clock::now();
  PlacingSession([] {});
  auto t1 = std::chrono::steady_clock::now();
  s.Check();
  return std::chrono::duration<double>(t1 - t0).count();
}

void PerPick(benchmark::State& state, double start) {
  state.counters["per_pick"] =
      benchmark::Counter(kPicks, benchmark::Counter::kIsIterationInvariantRate |
                                     benchmark::Counter::kInvert);
  state.counters["start_s"] = start;
}

// A free pick: a radial fan placed away from the run (two picks: place and
// direction), committed with its flexible inserts, the registry brought up
// to date.
void FanCommit(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  double start = StartSeconds(s);
  double y = -8000;
  for (auto _ : state) {
    PlacingSession([&] {
      for (int i = 0; i < kPicks; ++i) RadialFan(3000.0 * i, y);
    });
    y -= 3000;
    s.Check();
  }
  PerPick(state, start);
}

// A pick on a free end: the duct dialog once, then ducts one after the
// other on the run's end, each by one pick.
void DuctOnEnd(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  double start = StartSeconds(s);
  for (auto _ : state) {
    PlacingSession([&] {
      Menu("Воздуховод прямоугольного сечения/Прямой воздуховод");
      Dialog("ConRectDlg", {"select pComboBoxS1 500", "select pComboBoxH1 400",
                            "set pEditL 4000", "click pButtonOk"});
      for (int i = 0; i < kPicks; ++i) Pick(s.End() + 4000.0 * i + 2, 1);
      Push(K::Cancel);
    });
    s.extended += 4000.0 * kPicks;
    s.Check();
  }
  PerPick(state, start);
}

// The i-th free place along the second duct of the blocks: a block after
// the other, then the next place along.
double Along(const Session& s, int i, double from, double step) {
  return BlockX(i % s.blocks) + from + step * (i / s.blocks);
}

// Into a duct: a fire damper inserted into a duct of the run (the duct
// broken around it, the registry brought up to date).
void DamperIntoDuct(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  double start = StartSeconds(s);
  int n = 0;
  for (auto _ : state) {
    PlacingSession([&] {
      for (int i = 0; i < kPicks; ++i, ++n)
        FireDamper(Along(s, n, 4500, 500), 0);
    });
    s.Check();
  }
  PerPick(state, start);
}

// A grille on a tap cut into a duct of the run.
void GrilleOnTap(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  double start = StartSeconds(s);
  int n = 0;
  for (auto _ : state) {
    PlacingSession([&] {
      for (int i = 0; i < kPicks; ++i, ++n) Grille(Along(s, n, 6800, 400), 250);
    });
    s.Check();
  }
  PerPick(state, start);
}

int BuildMode(int elements) {
  auto t0 = std::chrono::steady_clock::now();
  Session s(elements);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
          .count();
  std::printf("%d elements (%d blocks) built in %.1f s\n", Macros(), s.blocks,
              seconds);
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
        Named{"GrilleOnTap", GrilleOnTap}})
    benchmark::RegisterBenchmark(b.name, b.fn)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

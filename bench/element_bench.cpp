// Cost of the library's operations over a drawing of n straight ducts, for
// n given as the benchmark's argument (1000 and 10000 by default): every
// operation reports its time per element of the drawing ("per_element"),
// and the operations on one element or one point also their time per call
// ("per_call").  A drawing scales when both stay flat as n grows.
//
//   build-rel/bin/element_bench --benchmark_counters_tabular=true
//
// The drawing: rows of 100 ducts along x, each pair of ducts joined end to
// end, the pairs apart, so that every element has one free end and one
// joined end; every duct carries an element identifier.
//
// Memory of opening a drawing, each in a fresh process (peak resident size
// over what the process held before, kB):
//   element_bench --save-drawing 10000 FILE
//   element_bench --peak-open FILE     (the host opening the document)
//   element_bench --peak-parse FILE    (the JSON library parsing the file)
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autodraw.h"
#include "brisora.h"
#include "cattr.h"
#include "constduct.h"
#include "globalvent.h"
#include "hostdriver.h"
#include "lifetime.h"
#include "macroexp.h"
#include "mainvent.h"

namespace fs = std::filesystem;

// The host finds the library's object interface in this program.
auto* volatile objectInterface = &LibObjInterfaceEntry;

namespace {

constexpr int kRow = 100;           // ducts in a row
constexpr double kDuct = 1000;      // length of a duct
constexpr double kPairStep = 2500;  // two ducts and a gap
constexpr double kRowStep = 2000;   // between rows

ElementParams Duct(double x, double y) {
  ElementParams p;
  p.end[0].A = 500;
  p.end[0].B = 300;
  p.L = kDuct;
  p.bindPoint = 1;
  p.x = x;
  p.y = y;
  return p;
}

// Where duct i starts.
double DuctX(int i) {
  int k = i % kRow;
  return (k / 2) * kPairStep + (k % 2) * kDuct;
}
double DuctY(int i) { return (i / kRow) * kRowStep; }

// A host with a libraries folder, the library's objects and a model
// drawing of `n` ducts.
struct Drawing {
  explicit Drawing(int n) : n(n) {
    root = fs::temp_directory_path() /
           ("brisora-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Libs" / "Brisora");
    fs::copy_file(fs::path(DATA_DIR) / "Brisora.lat",
                  root / "Libs" / "Brisora" / "Brisora.lat");
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    hostdrv::SetLibraryModule(dlopen(nullptr, RTLD_NOW));
    ProcessAttach();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    command = new CMainVent();
    CurrentCommand = command;
    CConstRect duct;
    for (int i = 0; i < n; ++i)
      CreateDuctObject(&duct, Duct(DuctX(i), DuctY(i)), 1000.0 + i);
    macros = Macros();
  }
  ~Drawing() {
    delete command;
    CurrentCommand = nullptr;
    ProcessDetach();
    hostdrv::Reset();
    fs::remove_all(root);
  }
  std::vector<HostRef> Macros() const {
    std::vector<HostRef> out;
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N'))
      out.push_back(m);
    HostDeleteIterator(it);
    return out;
  }
  std::string Saved() {
    std::string path = (root / "bench.cdw").string(), err;
    hostdrv::SaveDocument(doc, path, &err);
    return path;
  }
  int n;
  fs::path root;
  HostRef doc = 0;
  CMainVent* command = nullptr;
  std::vector<HostRef> macros;
};

void PerElement(benchmark::State& state) {
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void PerCall(benchmark::State& state) {
  state.counters["per_call"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate |
                                benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------------------
// Whole-drawing operations
// ---------------------------------------------------------------------------
void GroupMoveAll(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::string err;
  double dy = 500;
  for (auto _ : state) {
    hostdrv::MoveObjects(d.macros, 0, dy, &err);
    dy = -dy;
  }
  PerElement(state);
}

void RescanRegistry(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  for (auto _ : state) d.command->RescanAllConnections();
  PerElement(state);
}

void ReadElements(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (HostRef m : d.macros) {
      ElementParams p;
      GlobalVent->ReadElementParams(1, m, &p, true, false);
      benchmark::DoNotOptimize(p);
    }
  PerElement(state);
}

void ReadElementIds(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  CAttr id;
  for (auto _ : state)
    for (HostRef m : d.macros) benchmark::DoNotOptimize(id.ReadId(m));
  PerElement(state);
}

void RebuildElements(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::vector<ElementParams> records(d.macros.size());
  for (size_t i = 0; i < d.macros.size(); ++i)
    GlobalVent->ReadElementParams(1, d.macros[i], &records[i], true, false);
  for (auto _ : state)
    for (size_t i = 0; i < d.macros.size(); ++i) {
      CConstRect duct;
      ElementParams r = records[i];
      duct.RebuildObject(d.macros[i], &r, false, -1);
    }
  PerElement(state);
}

// Save and open run once untimed first: the first save or open of a
// process carries costs of its own (the file's pages, the JSON library's
// first allocations) that one timed run at 10000 elements would take for
// the code's.
void Save(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::string path = (d.root / "bench.cdw").string(), err;
  hostdrv::SaveDocument(d.doc, path, &err);
  for (auto _ : state) hostdrv::SaveDocument(d.doc, path, &err);
  PerElement(state);
}

void Open(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::string path = d.Saved(), err;
  hostdrv::CloseDocument(hostdrv::OpenDocument(path, &err));
  HostSetObjParams(d.doc, nullptr, 0, 1);
  for (auto _ : state) {
    HostRef back = hostdrv::OpenDocument(path, &err);
    state.PauseTiming();
    hostdrv::CloseDocument(back);
    HostSetObjParams(d.doc, nullptr, 0, 1);
    state.ResumeTiming();
  }
  PerElement(state);
}

void Close(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::string path = d.Saved(), err;
  for (auto _ : state) {
    state.PauseTiming();
    HostRef back = hostdrv::OpenDocument(path, &err);
    state.ResumeTiming();
    hostdrv::CloseDocument(back);
  }
  PerElement(state);
}

void Render(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::string path = (d.root / "bench.svg").string(), err;
  for (auto _ : state) hostdrv::RenderSvg(d.doc, path, &err);
  PerElement(state);
}

// ---------------------------------------------------------------------------
// Operations on one element or one point
// ---------------------------------------------------------------------------
void MoveOneElement(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  // The first duct of a pair in the middle of the drawing slides along its
  // run, back and forth; its partner is refitted each time.
  HostRef moved = d.macros[(d.n / 2) & ~1];
  // The follow-up looks around the moved element through the host's index
  // of places, which a host keeps; the first look of a process builds it.
  HostFindObjectAt(DuctX(0), DuctY(0), 1);
  std::string err;
  double dx = 100;
  for (auto _ : state) {
    hostdrv::MoveObjects({moved}, dx, 0, &err);
    dx = -dx;
  }
  PerElement(state);
  PerCall(state);
}

// A group of `size` elements spread over the whole drawing (the first duct
// of every so many pairs), slid along its runs by 100 mm, back and forth;
// each partner is refitted each time.  The group is the same at every size
// of the drawing: a move costs by the group and its neighbours.
void MoveGroup(benchmark::State& state, int size) {
  Drawing d(static_cast<int>(state.range(0)));
  const int pairs = d.n / 2, step = std::max(1, pairs / size);
  std::vector<HostRef> moved;
  for (int p = 0; p < pairs && static_cast<int>(moved.size()) < size; p += step)
    moved.push_back(d.macros[2 * p]);
  HostFindObjectAt(DuctX(0), DuctY(0), 1);  // the host's index of places
  std::string err;
  double dx = 100;
  for (auto _ : state) {
    hostdrv::MoveObjects(moved, dx, 0, &err);
    dx = -dx;
  }
  PerElement(state);
  PerCall(state);
}

void MoveGroup65(benchmark::State& state) { MoveGroup(state, 65); }
void MoveGroup500(benchmark::State& state) { MoveGroup(state, 500); }

void RegisterOnePlacement(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  d.command->RescanAllConnections();
  ConnectionRegistry& registry = d.command->Registry();
  // A duct placed apart from the others, then one placed onto it: the
  // registry gains its two ends and loses them again.
  ElementParams record = Duct(-5000, -5000);
  CConstRect duct;
  duct.SetParams(record);
  duct.ComputeEnds(0);
  record = duct.Params();
  registry.AddElement(1, d.macros[0], record);  // the registry grown once
  for (auto _ : state) registry.AddElement(1, d.macros[0], record);
  PerElement(state);
  PerCall(state);
}

void SnapLookup(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  d.command->RescanAllConnections();
  // The cursor near free ends all over the drawing, and off every end.
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i < d.n; i += d.n / 50) {
    at.push_back({DuctX(i) + 2, DuctY(i) - 1});
    at.push_back({DuctX(i) + 400, DuctY(i) + 700});
  }
  size_t k = 0;
  for (auto _ : state) {
    ParamTest out;
    auto [x, y] = at[k++ % at.size()];
    benchmark::DoNotOptimize(d.command->SnapToConnection(&out, x, y));
  }
  PerElement(state);
  PerCall(state);
}

void ObjectUnderCursor(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i < d.n; i += d.n / 50) {
    at.push_back({DuctX(i) + 300, DuctY(i) + 240});
    at.push_back({DuctX(i) + 300, DuctY(i) + 900});
  }
  HostFindObjectAt(at[0].first, at[0].second, 375);  // indexes the drawing
  size_t k = 0;
  for (auto _ : state) {
    auto [x, y] = at[k++ % at.size()];
    benchmark::DoNotOptimize(HostFindObjectAt(x, y, 375));
  }
  PerElement(state);
  PerCall(state);
}

// A free pick of the routing command (117) after a change to the drawing:
// an element moved, then the element under the pick looked for as the
// command does (the object nearest the pick, the objects inside and those
// crossing a frame of 2 m around it).  The drawing's index of places files
// again only what the change touched.
void RoutingPickAfterChange(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i < d.n; i += d.n / 50)
    at.push_back({DuctX(i) + 300, DuctY(i) + 100});
  HostRef moved = d.macros[(d.n / 2) & ~1];
  CAutoDraw routing;
  double dy = 100;
  size_t k = 0;
  for (auto _ : state) {
    HostMoveObject(moved, 0, dy);
    dy = -dy;
    auto [x, y] = at[k++ % at.size()];
    int type = 0;
    HostRef object = 0;
    ElementParams record;
    benchmark::DoNotOptimize(
        routing.FindElementNear(x, y, 0, 1000, &type, &object, &record));
  }
  PerElement(state);
  PerCall(state);
}

}  // namespace

// ---------------------------------------------------------------------------
// Memory of opening a drawing
// ---------------------------------------------------------------------------
long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long PeakKb() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Runs `what` and prints the peak resident size it added, kB.
template <class F>
int PrintPeak(const char* name, F&& what) {
  long before = ResidentKb();
  if (PeakKb() > before) before = PeakKb();
  if (!what()) return 1;
  std::printf("%s: peak %ld kB over %ld kB held before\n", name,
              PeakKb() - before, before);
  return 0;
}

int MemoryMode(int argc, char** argv) {
  std::string mode = argv[1];
  if (mode == "--save-drawing" && argc == 4) {
    Drawing d(std::atoi(argv[2]));
    std::string err;
    if (!hostdrv::SaveDocument(d.doc, argv[3], &err)) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 1;
    }
    return 0;
  }
  if (mode == "--peak-open" && argc == 3)
    return PrintPeak("open", [&] {
      std::string err;
      HostRef doc = hostdrv::OpenDocument(argv[2], &err);
      if (!doc) std::fprintf(stderr, "%s\n", err.c_str());
      return doc != 0;
    });
  if (mode == "--peak-parse" && argc == 3)
    return PrintPeak("parse", [&] {
      std::ifstream f(argv[2], std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(f)),
                       std::istreambuf_iterator<char>());
      auto root = nlohmann::ordered_json::parse(text);
      return !root.is_null();
    });
  std::fprintf(stderr,
               "use: element_bench --save-drawing N FILE | --peak-open FILE "
               "| --peak-parse FILE | benchmark flags\n");
  return 2;
}

// Every benchmark at 1000 and 10000 elements; `iterations` > 0 fixes the
// runs of each (bench/callgrind.sh counts what one run executes).
void RegisterBenchmarks(int iterations) {
  auto add = [&](const char* name, void (*fn)(benchmark::State&),
                 benchmark::TimeUnit unit, int fixed = 0) {
    auto* b =
        benchmark::RegisterBenchmark(name, fn)->Arg(1000)->Arg(10000)->Unit(
            unit);
    if (iterations > 0)
      b->Iterations(iterations);
    else if (fixed > 0)
      b->Iterations(fixed);
  };
  using benchmark::kMicrosecond;
  using benchmark::kMillisecond;
  add("GroupMoveAll", GroupMoveAll, kMillisecond, 2);
  add("MoveOneElement", MoveOneElement, kMillisecond);
  add("MoveGroup65", MoveGroup65, kMillisecond);
  add("MoveGroup500", MoveGroup500, kMillisecond);
  add("RescanRegistry", RescanRegistry, kMillisecond);
  add("RegisterOnePlacement", RegisterOnePlacement, kMicrosecond);
  add("SnapLookup", SnapLookup, kMicrosecond);
  add("ObjectUnderCursor", ObjectUnderCursor, kMicrosecond);
  add("RoutingPickAfterChange", RoutingPickAfterChange, kMicrosecond);
  add("ReadElements", ReadElements, kMillisecond);
  add("ReadElementIds", ReadElementIds, kMillisecond);
  add("RebuildElements", RebuildElements, kMillisecond);
  add("Save", Save, kMillisecond, 5);
  add("Open", Open, kMillisecond, 5);
  add("Close", Close, kMillisecond);
  add("Render", Render, kMillisecond);
}

int main(int argc, char** argv) {
  if (argc > 1 && (std::strncmp(argv[1], "--peak-", 7) == 0 ||
                   std::strcmp(argv[1], "--save-drawing") == 0))
    return MemoryMode(argc, argv);
  int iterations = 0;
  if (argc > 1 && std::strncmp(argv[1], "--iterations=", 13) == 0) {
    iterations = std::atoi(argv[1] + 13);
    if (iterations <= 0) {
      std::fprintf(stderr, "--iterations=N wants N > 0\n");
      return 2;
    }
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  RegisterBenchmarks(iterations);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

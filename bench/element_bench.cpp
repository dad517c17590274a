// Time per element of the operations that walk a whole drawing: the
// connection registry's rescan, reading every element back, rebuilding
// elements from their records, and saving and reopening the drawing.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "constduct.h"
#include "globalvent.h"
#include "hostdriver.h"
#include "lifetime.h"
#include "mainvent.h"

namespace fs = std::filesystem;

namespace {

// A host with a libraries folder, the library's objects and a model
// drawing holding `n` straight ducts in one run along x.
struct Drawing {
  explicit Drawing(int n) {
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
    for (int i = 0; i < n; ++i) {
      ElementParams p;
      p.end[0].A = 500;
      p.end[0].B = 300;
      p.L = 1000;
      p.bindPoint = 1;
      p.x = 1000.0 * i;
      CreateDuctObject(&duct, p, 0);
    }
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
  fs::path root;
  HostRef doc = 0;
  CMainVent* command = nullptr;
};

void RescanRegistry(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  for (auto _ : state) d.command->RescanAllConnections();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadElements(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  auto macros = d.Macros();
  for (auto _ : state)
    for (HostRef m : macros) {
      ElementParams p;
      GlobalVent->ReadElementParams(1, m, &p, true, false);
      benchmark::DoNotOptimize(p);
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RebuildElements(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  auto macros = d.Macros();
  std::vector<ElementParams> records(macros.size());
  for (size_t i = 0; i < macros.size(); ++i)
    GlobalVent->ReadElementParams(1, macros[i], &records[i], true, false);
  for (auto _ : state)
    for (size_t i = 0; i < macros.size(); ++i) {
      CConstRect duct;
      ElementParams r = records[i];
      duct.RebuildObject(macros[i], &r, false, -1);
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SaveAndReopen(benchmark::State& state) {
  Drawing d(static_cast<int>(state.range(0)));
  std::string path = (d.root / "bench.cdw").string(), err;
  HostRef doc = d.doc;
  for (auto _ : state) {
    hostdrv::SaveDocument(doc, path, &err);
    HostRef back = hostdrv::OpenDocument(path, &err);
    hostdrv::CloseDocument(back);
    HostSetObjParams(doc, nullptr, 0, 1);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(RescanRegistry)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadElements)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildElements)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAndReopen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

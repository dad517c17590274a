// A host with a fresh libraries folder, the attribute library installed and
// the library's lifetime objects made, as after the host loaded it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "brisora.h"
#include "gdraft5.h"
#include "hostdriver.h"
#include "lifetime.h"

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds "/": the folder is one folder all
    // the same, and goes whole.
    std::string name =
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    root = fs::temp_directory_path() /
           ("brisora-shell-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    fs::create_directories(root / "Libs" / "Brisora");
    fs::create_directories(root / "System");
    fs::create_directories(root / "Bin");
    fs::copy_file(fs::path(DATA_DIR) / "Brisora.lat",
                  root / "Libs" / "Brisora" / "Brisora.lat");
    hostdrv::Reset();
    hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (root / "Libs").string());
    hostdrv::SetFolder(HOST_FOLDER_SYSTEM, (root / "System").string());
    hostdrv::SetFolder(HOST_FOLDER_PROGRAM, (root / "Bin").string());
    // The test program holds the library's code and its resources.
    hostdrv::SetLibraryModule(dlopen(nullptr, RTLD_NOW));
    if (attach) ProcessAttach();
  }
  void TearDown() override {
    if (attach) ProcessDetach();
    hostdrv::ClearInput();
    fs::remove_all(root);
  }
  std::string Libs() const { return (root / "Libs" / "Brisora").string(); }
  // A project database "<dir>/<name>.pbd" with nothing but its title line.
  std::string MakeDatabase(const std::string& name) {
    fs::path dir = root / "Libs" / "Brisora" / "DBase";
    fs::create_directories(dir);
    std::ofstream(dir / (name + ".pbd")) << "test database\n";
    return (dir / name).string();
  }
  // Journal entries of a kind.
  int CountJournal(const std::string& kind, int id) {
    int n = 0;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind && (id < 0 || e.id == id)) ++n;
    return n;
  }
  fs::path root;
  bool attach = true;
};

// What the fuzzers of the library's readers share: a host whose libraries
// folder holds the attribute library and the sample project database, and
// the library's lifetime objects made as after the host loaded it.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brisora.h"
#include "check.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "hostdriver.h"
#include "lifetime.h"
#include "listallbd.h"
#include "textbuf.h"

namespace fuzz {

namespace fs = std::filesystem;

inline fs::path& Root() {
  static fs::path root;
  return root;
}

// The sample project database in the libraries folder, without ".pbd".
inline std::string DatabasePath() {
  return (Root() / "Libs" / "Brisora" / "DBase" / "Typical").string();
}

// The host as a fresh process has it: no documents, journal or answers;
// the folders again (a reset forgets them).
inline void FreshHost() {
  hostdrv::Reset();
  hostdrv::ClearScriptErrors();
  hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, (Root() / "Libs").string());
  hostdrv::SetFolder(HOST_FOLDER_SYSTEM, (Root() / "System").string());
  hostdrv::SetFolder(HOST_FOLDER_PROGRAM, (Root() / "Bin").string());
  LifetimeLog().clear();
}

// A database list with nothing from the last input.
inline void FreshDatabaseList() {
  delete ListAllBD;
  ListAllBD = new CListAllBD();
}

inline void RemoveRoot() {
  std::error_code ec;
  fs::remove_all(Root(), ec);
}

// Once per process: the folders, the data files and the library's objects.
// The library is never unloaded, so no configuration file is written.
inline void SetUp() {
  Root() = fs::temp_directory_path() /
           ("brisora-fuzz-" + std::to_string(::getpid()));
  RemoveRoot();
  const fs::path data = DATA_DIR;
  const fs::path libs = Root() / "Libs" / "Brisora";
  fs::create_directories(libs / "DBase");
  fs::create_directories(Root() / "System");
  fs::create_directories(Root() / "Bin");
  fs::copy_file(data / "Brisora.lat", libs / "Brisora.lat");
  for (const auto& e : fs::directory_iterator(data / "DBase"))
    if (e.is_regular_file())
      fs::copy_file(e.path(), libs / "DBase" / e.path().filename());
  std::atexit(RemoveRoot);
  FreshHost();
  hostdrv::SetLibraryModule(dlopen(nullptr, RTLD_NOW));
  ProcessAttach();
}

// The input cut into rows of `rowSize` bytes (the last one zero-filled),
// at most `maxRows`; always at least one row.
inline std::vector<std::vector<uint8_t>> Rows(const uint8_t* data, size_t size,
                                              size_t rowSize, size_t maxRows) {
  std::vector<std::vector<uint8_t>> rows;
  for (size_t off = 0; rows.size() < maxRows && (off < size || rows.empty());
       off += rowSize) {
    std::vector<uint8_t> row(rowSize, 0);
    if (off < size)
      std::memcpy(row.data(), data + off, std::min(rowSize, size - off));
    rows.push_back(std::move(row));
  }
  return rows;
}

// A path field that starts with '@' names the sample database: the
// fuzzer can then reach what happens with a database that exists.
inline void ExpandDatabaseToken(char* field, size_t size) {
  if (field[0] != '@') return;
  std::string rest(field + 1, strnlen(field + 1, size - 1));
  CopyText(field, size, (DatabasePath() + rest).c_str());
}

// Where the documents the library makes are saved.
inline fs::path ProjectsFolder() { return Root() / "Projects"; }

// The documents of the last input go, so no question about an existing
// file is asked and every writer runs in full; the project's folder and
// database are the fuzzers', and documents are made for the current
// system only and not shown.
inline void EmptyProjects() {
  std::error_code ec;
  fs::remove_all(ProjectsFolder(), ec);
  fs::create_directories(ProjectsFolder(), ec);
  ProjectConfig& project = GlobalVent->ProjConfig();
  CopyText(project.folder, ProjectsFolder().string().c_str());
  CopyText(project.database, DatabasePath().c_str());
  LibraryConfig& library = GlobalVent->LibConfig();
  library.allSystems = 0;
  library.visibleDocs = 0;
}

// The first attribute of the active document with these keys and type.
inline HostRef FindDocAttr(int k1, int k2, int k3, double type) {
  HostRef doc = HostActiveDocument(1);
  HostRef search = doc ? HostFindAttributes(doc, k1, k2, k3, 0, type) : 0;
  return search ? HostAttrFirst(search, 'F', 0) : 0;
}

// Puts the rows into an attribute: row 0 overwritten, the rest appended.
inline void FillAttr(HostRef attr,
                     const std::vector<std::vector<uint8_t>>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    int size = static_cast<int>(rows[i].size());
    if (i == 0)
      HostAttrWriteRow(attr, 0, nullptr, rows[i].data(), size, "");
    else
      HostAttrInsertRow(attr, -1, nullptr, rows[i].data(), size, "");
  }
}

}  // namespace fuzz

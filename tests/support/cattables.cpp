/*
 * Names, writes and replaces catalogue table files, with CatalogueFileName giving every path, so
 * Sample's result can feed Install.
 */
#include "cattables.h"

#include <fstream>

#include "mainvent.h"

namespace fs = std::filesystem;

namespace cattables {

std::string Path(const std::string& base, int type) {
  return CatalogueFileName(base, type);
}

void Write(const std::string& base, int type,
           const std::vector<std::string>& rows) {
  // Binary mode keeps line ends as a bare \n on Windows too.
  std::ofstream out(Path(base, type), std::ios::binary);
  out << "; test table\n";
  for (const auto& r : rows) out << r << "\n";
}

void WriteText(const std::string& base, int type, const std::string& text) {
  std::ofstream(Path(base, type), std::ios::binary) << text;
}

void Install(const std::string& base, int type, const fs::path& from) {
  // copy_file throws if the target exists, so the old table goes first; removing a missing one is
  // no error.
  fs::remove(Path(base, type));
  if (!from.empty()) fs::copy_file(from, Path(base, type));
}

fs::path Sample(int type) {
  return CatalogueFileName(
      (fs::path(SUPPORT_DATA_DIR) / "DBase" / "Typical").string(), type);
}

}  // namespace cattables

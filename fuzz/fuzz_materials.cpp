// The readers of outside text: any bytes as the materials file Brisora.mtr
// (the documents' parser and the dialogs' entry reader) and as the first
// line of a project database (".pbd").
#include <cstdio>
#include <sstream>

#include "commdlg.h"
#include "docmaterials.h"
#include "docspec.h"
#include "harness.h"

namespace {
std::string g_path;
std::string g_mtr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  g_path = (fuzz::Root() / "input.pbd").string();
  g_mtr = (fuzz::Root() / "Libs" / "Brisora.mtr").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  for (const CParamMat& m : ParseMaterials(in)) {
    FUZZ_CHECK(memchr(m.name, 0, sizeof m.name));
    FUZZ_CHECK(memchr(m.text2, 0, sizeof m.text2));
  }
  // An entry is one line: a long one is cut, never read on as the next.
  FILE* m = std::fopen(g_mtr.c_str(), "wb");
  FUZZ_CHECK(m);
  if (size) std::fwrite(data, 1, size, m);
  std::fclose(m);
  for (int code : {0, 1, 2, 7, -1}) {
    const std::string entry = ReadMtrEntry(code);
    FUZZ_CHECK(entry.size() <= 254);
    FUZZ_CHECK(entry.find('\n') == std::string::npos);
  }
  std::remove(g_mtr.c_str());
  FILE* f = std::fopen(g_path.c_str(), "wb");
  FUZZ_CHECK(f);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  const std::string title = ReadDatabaseTitle(g_path);
  FUZZ_CHECK(!title.empty() && title.size() <= 254 - 22);
  return 0;
}

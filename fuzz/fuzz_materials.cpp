// The documents' readers of outside text: any bytes as the materials file
// Brisora.mtr and as the first line of a project database (".pbd").
#include <cstdio>
#include <sstream>

#include "docmaterials.h"
#include "docspec.h"
#include "harness.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  g_path = (fuzz::Root() / "input.pbd").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  for (const CParamMat& m : ParseMaterials(in)) {
    FUZZ_CHECK(memchr(m.name, 0, sizeof m.name));
    FUZZ_CHECK(memchr(m.text2, 0, sizeof m.text2));
  }
  FILE* f = std::fopen(g_path.c_str(), "wb");
  FUZZ_CHECK(f);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  const std::string title = ReadDatabaseTitle(g_path);
  FUZZ_CHECK(!title.empty() && title.size() <= 254 - 22);
  return 0;
}

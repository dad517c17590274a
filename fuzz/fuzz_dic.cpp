// The dictionary reader: any bytes as Brisora.dic.  Lookups through what it
// read stay inside the 255-byte text buffer.
#include <cstdio>

#include "cdic.h"
#include "harness.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  g_path = (fuzz::Root() / "input.dic").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  FILE* f = std::fopen(g_path.c_str(), "wb");
  FUZZ_CHECK(f);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  CDic dic;
  FUZZ_CHECK(dic.ReadFile(g_path.c_str()));
  // Texts of the string table, some of them replaced by the entries.
  for (int id : {454, 600, 623, 664, 1000, 1550, 3010, 3061}) {
    const char* s = dic.GetStr(id);
    FUZZ_CHECK(memchr(s, 0, 255));
    vcl::AnsiString t = dic.GetText(id);
    dic.TranslateText(t);
  }
  // Every line's key is looked up again.
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int lines = 0; start <= text.size() && lines < 64; ++lines) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    std::string key, value;
    if (ParseDictionaryLine(line, key, value)) {
      dic.Find(key.c_str());
      vcl::AnsiString k(key.c_str());
      dic.TranslateText(k);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}

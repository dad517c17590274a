// A small module that the tests load by path, as the library loads its
// siblings: one export taking a record, and a resource directory.
#include <cstring>

#include "rtwres.h"

extern "C" {

struct TestRecord {
  int calls;
  char text[32];
};

__attribute__((visibility("default"))) void RECORDCALL(TestRecord* r) {
  if (!r) return;
  ++r->calls;
  std::strcpy(r->text, "seen");
}

static const ResString kStrings[] = {
    {451, "\xCF\xF0\xE8\xE2\xE5\xF2"},  // "Привет" in Windows-1251
    {3059, "last"}};
static const ResourceDirectory kDir = {1, 2, kStrings, 0, nullptr, 0, nullptr};

__attribute__((visibility("default"))) const ResourceDirectory*
ModuleResources() {
  return &kDir;
}

}  // extern "C"

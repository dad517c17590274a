/*
 * Finds a message by id in the module's string resources; a missing table, id or text gives "".
 */
#include "strtable.h"

#include <algorithm>

#include "rtwres.h"

extern "C" const ResourceDirectory* ModuleResources();

const char* StringTableText(int id) {
  const ResourceDirectory* dir = ModuleResources();
  if (!dir || !dir->strings) return "";
  const ResString* end = dir->strings + dir->stringCount;
  // The binary search relies on the strings being sorted by ascending id.
  const ResString* it =
      std::lower_bound(dir->strings, end, id,
                       [](const ResString& s, int v) { return s.id < v; });
  return (it != end && it->id == id && it->text) ? it->text : "";
}

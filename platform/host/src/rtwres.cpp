/*
 * Looks up strings, menus and cursors by id; results belong to the directory's data, and null
 * means not found.
 */
#include "rtwres.h"

#include <algorithm>

extern "C" {

const char* ResFindString(const ResourceDirectory* dir, int id) {
  if (!dir || !dir->strings) return nullptr;
  const ResString* end = dir->strings + dir->stringCount;
  // Strings must be sorted by ascending id; with ids 3 and 7, asking for 5 stops at 7, which the
  // id check rejects.
  const ResString* it = std::lower_bound(
      dir->strings, end, id,
      [](const ResString& s, int v) { return s.id < v; });
  return (it != end && it->id == id) ? it->text : nullptr;
}

const ResMenu* ResFindMenu(const ResourceDirectory* dir, int id) {
  if (!dir || !dir->menus) return nullptr;
  for (int i = 0; i < dir->menuCount; ++i)
    if (dir->menus[i].id == id) return &dir->menus[i];
  return nullptr;
}

const ResCursor* ResFindCursor(const ResourceDirectory* dir, int id) {
  if (!dir || !dir->cursors) return nullptr;
  // A linear scan needs no sorting; the first duplicate wins.
  for (int i = 0; i < dir->cursorCount; ++i)
    if (dir->cursors[i].id == id) return &dir->cursors[i];
  return nullptr;
}

}  // extern "C"

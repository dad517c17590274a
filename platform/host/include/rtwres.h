// rtwres.h - resources of a library module, as the host and the module's own
// code read them by id (the stand-in for a module's resource section).
//
// A library module exports one function, ModuleResources(), that returns its
// resource directory.  The texts are Windows-1251 bytes.
#pragma once

#include <cstdint>

#include "gdraft5.h"

extern "C" {

struct ResMenuItem {
  int32_t level;    // 0 top level, 1 inside the popup above it, ...
  int32_t command;  // command id; 0 for a popup or a separator
  int32_t flags;    // RES_MENU_*
  const char* text;
};
enum { RES_MENU_POPUP = 1, RES_MENU_SEPARATOR = 2, RES_MENU_GRAYED = 4 };

struct ResMenu {
  int32_t id;
  int32_t count;
  const ResMenuItem* items;
};

struct ResString {
  int32_t id;
  const char* text;
};

struct ResCursor {
  int32_t id;
  int32_t hotX, hotY;
  const char* name;  // what the cursor shows, for the host's display
};

struct ResourceDirectory {
  int32_t version;  // 1
  int32_t stringCount;
  const ResString* strings;  // sorted by id
  int32_t menuCount;
  const ResMenu* menus;  // sorted by id
  int32_t cursorCount;
  const ResCursor* cursors;
};

typedef const ResourceDirectory* (*ModuleResourcesFn)();

// Lookups over a directory; null when the id is not there.
HOSTAPI const char* ResFindString(const ResourceDirectory* dir, int id);
HOSTAPI const ResMenu* ResFindMenu(const ResourceDirectory* dir, int id);
HOSTAPI const ResCursor* ResFindCursor(const ResourceDirectory* dir, int id);

}  // extern "C"

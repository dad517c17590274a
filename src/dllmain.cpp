// Load and unload steps of the library module.
#include "brisora.h"

namespace {

// When the host closes the module, the unload step runs first of all its
// finalisers, while everything of the module is still there.
__attribute__((destructor)) void OnUnload() { ProcessDetach(); }

// A host that exits without closing the module: the exit handlers run in
// reverse order of registration, so this object's runs the unload step
// before whatever the host had set up when it loaded the module is gone
// (the step above then finds nothing left to do).
struct ModuleLifetime {
  ModuleLifetime() { ProcessAttach(); }
  ~ModuleLifetime() { ProcessDetach(); }
  ModuleLifetime(const ModuleLifetime&) = delete;
  ModuleLifetime& operator=(const ModuleLifetime&) = delete;
};
ModuleLifetime gModule;

}  // namespace

// Load and unload steps of the library module.
#include "lifetime.h"

namespace {
__attribute__((constructor)) void OnLoad() { ProcessAttach(); }
__attribute__((destructor)) void OnUnload() { ProcessDetach(); }
}  // namespace

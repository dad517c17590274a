// The loaded library module's resources, as the host reads them.
#pragma once

#include "rtwres.h"

namespace host {
// Resource directory of the module given by hostdrv::SetLibraryModule, or
// null when none is loaded or it exports none.
const ResourceDirectory* LibraryResources();
}  // namespace host

#define HostFindMenu ResFindMenu

// vcl.h - the class-library stand-in in one include, its names brought into
// the global namespace as the library's code expects them.
#pragma once

#include "rtwwin.h"
#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"

using namespace vcl;

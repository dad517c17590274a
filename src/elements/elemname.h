// How messages name an element of a drawing.
#pragma once

#include <string>

#include "gdraft5.h"

// The element's type name (or number) and, when the host knows it, its
// placement "(x; y)".
std::string ElementMessageName(int type, HostRef object);

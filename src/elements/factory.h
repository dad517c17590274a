// The element factory: element objects for type codes.
#pragma once

#include <cstdint>

bool IsFanType(uint32_t type);

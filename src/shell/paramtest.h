// ParamTest: one element end as the connection registry keeps it.
#pragma once

#include <cstdint>

#include "gdraft5.h"

// Doubles first: an end takes 80 bytes rather than 96, and the registry
// walks lists of tens of thousands of them.
struct ParamTest {
  double x = 0, y = 0, z = 0;
  double angle = 0;
  double A = 0, B = 0;
  double ownerLength = 0;
  int32_t ownerType = 0;
  HostRef owner = 0;
  int16_t ownerVariant = 0;
  int16_t dirCode = 0;
  int16_t end = 0;
  int16_t ownerSide = 0;
  int16_t ownerRotation = 0;
};

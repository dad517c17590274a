// Move follow-up: refits the straight ducts joined to moved elements.
#pragma once

#include <vector>

#include "gdraft5.h"

class CMoveVent {
 public:
  CMoveVent();
  ~CMoveVent();

 private:
  std::vector<HostRef> handled_;  // objects handled in the current move
};

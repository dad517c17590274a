// Global state of the library and its configuration file.
#pragma once

class CGlobalVent {
 public:
  CGlobalVent();
  ~CGlobalVent();
};

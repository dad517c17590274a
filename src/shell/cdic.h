// Translation dictionary: replaces string-table texts by key.
#pragma once

class CDic {
 public:
  CDic();
  ~CDic();
};

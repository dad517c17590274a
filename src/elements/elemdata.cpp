#include "elemdata.h"

#include <cstring>

ElementDataHeader::ElementDataHeader() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int ElementBlockSize(int type) {
  static const int kSizes[31] = {0,   100, 98,  106, 106, 106, 100, 98,
                                 106, 106, 189, 130, 130, 98,  98,  429,
                                 134, 134, 118, 118, 106, 182, 156, 543,
                                 511, 495, 519, 595, 595, 460, 460};
  return (type >= kFirstType && type <= kLastType) ? kSizes[type] : 0;
}

int ElementShortBlockSize(int type) { return type == 10 ? 138 : 0; }

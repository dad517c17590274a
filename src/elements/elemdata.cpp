/*
 * Zeroes a new data block head and looks up block sizes by type, answering 0 for a number that is
 * not an element type.
 */
#include "elemdata.h"

#include <cstring>

#include "elemtypes.h"

ElementDataHeader::ElementDataHeader() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

int ElementBlockSize(int type) {
  const ElemTypeRow* row = ElemTypeInfo(type);
  return row && IsElementType(type) ? row->blockSize : 0;
}

int ElementShortBlockSize(int type) {
  const ElemTypeRow* row = ElemTypeInfo(type);
  return row && IsElementType(type) ? row->shortBlockSize : 0;
}

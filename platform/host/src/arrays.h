// arrays.h - the host's dynamic arrays as the other parts of the host see
// them.
#pragma once

#include <cstdint>
#include <vector>

#include "gdraft5.h"

namespace host {

// Item size of an array kind, 0 for kind 6 (heap pointers) and unknown kinds.
int ArrayItemSize(int kind);
// Kind of a living array, 0 when `array` is not one.
int ArrayKind(HostRef array);
// Copies of the items of an array (empty when `array` is not one).  For
// kind 6 each copy holds the bytes of the heap block, as many as were given
// when it was added.
std::vector<std::vector<uint8_t>> ArrayItems(HostRef array);
// Makes `child` part of `parent`: clearing or deleting the parent deletes
// the child too.  Used for arrays the host makes inside arrays it returns
// (the item arrays of the lines of a title-block cell).
void AdoptArray(HostRef parent, HostRef child);
// Forgets every array.  With freeItems the heap items of kind-6 arrays are
// released through their callbacks; without it they are left alone (the
// library that owns the callbacks may be unloaded already).
void ResetArrays(bool freeItems);
// Heap items of kind-6 arrays handed to their free callbacks since the last
// reset.
int ReleasedArrayItems();

}  // namespace host

// arrays.cpp - dynamic arrays of fixed-size items (kinds 1-5, 7) and of
// heap blocks owned by the array (kind 6).
//
// Choices made here:
//  - A short item given to Add/Set is zero-filled to the item size; a long
//    one is cut.  Get copies min(size, item size) and returns that count.
//  - Kind 6: Add takes the block over (its size argument is remembered as
//    the block's size); Get/Set copy min(size, that size) bytes out of/into
//    the block in place; ItemAddress returns the block itself.  Clear and
//    Delete release every block through the free callback; without a
//    callback the blocks are left to their owner.
//  - A negative index or one >= count appends.
#include "arrays.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "hostmodel.h"

namespace host {
namespace {

struct Array {
  int kind = 0;
  int itemSize = 0;  // 0 for kind 6
  HostArrayFreeFn freeItem = nullptr;
  std::vector<std::vector<uint8_t>> items;  // kinds 1-5, 7
  struct Block {
    void* ptr = nullptr;
    int size = 0;
  };
  std::vector<Block> blocks;      // kind 6
  std::vector<HostRef> children;  // arrays deleted with this one
};

std::map<HostRef, Array>& Arrays() {
  static std::map<HostRef, Array> arrays;
  return arrays;
}

// Heap items handed to free callbacks since the last reset.
int g_released = 0;

Array* Find(HostRef ref) {
  auto& handles = TheModel().handles;
  auto h = handles.find(ref);
  if (h == handles.end() || h->second != HOK_ARRAY) return nullptr;
  auto it = Arrays().find(ref);
  return it == Arrays().end() ? nullptr : &it->second;
}

int Count(const Array& a) {
  return static_cast<int>(a.kind == 6 ? a.blocks.size() : a.items.size());
}

// Empties `a`, then releases what it held.  The array is emptied first so a
// free callback that calls back into the host sees a consistent array.
void Release(Array& a) {
  std::vector<Array::Block> blocks;
  blocks.swap(a.blocks);
  a.items.clear();
  std::vector<HostRef> children;
  children.swap(a.children);
  HostArrayFreeFn fn = a.freeItem;
  for (HostRef c : children) HostArrayDelete(c);
  if (fn)
    for (auto& b : blocks)
      if (b.ptr) {
        ++g_released;
        fn(b.ptr);
      }
}

}  // namespace

int ArrayItemSize(int kind) {
  switch (kind) {
    case 1:
      return 10;
    case 2:
      return 16;
    case 3:
      return 6;
    case 4:
      return 415;
    case 5:
      return 259;
    case 7:
      return 4;
    default:
      return 0;
  }
}

int ArrayKind(HostRef array) {
  Array* a = Find(array);
  return a ? a->kind : 0;
}

std::vector<std::vector<uint8_t>> ArrayItems(HostRef array) {
  Array* a = Find(array);
  if (!a) return {};
  if (a->kind != 6) return a->items;
  std::vector<std::vector<uint8_t>> out;
  for (auto& b : a->blocks) {
    const uint8_t* p = static_cast<const uint8_t*>(b.ptr);
    out.emplace_back(p, p + (p ? b.size : 0));
  }
  return out;
}

void AdoptArray(HostRef parent, HostRef child) {
  Array* a = Find(parent);
  if (a && child != parent && Find(child)) a->children.push_back(child);
}

int ReleasedArrayItems() { return g_released; }

void ResetArrays(bool freeItems) {
  g_released = 0;
  std::map<HostRef, Array> all;
  all.swap(Arrays());
  auto& handles = TheModel().handles;
  for (auto& [ref, a] : all) {
    auto h = handles.find(ref);
    if (h != handles.end() && h->second == HOK_ARRAY) handles.erase(h);
    if (freeItems && a.freeItem)
      for (auto& b : a.blocks)
        if (b.ptr) a.freeItem(b.ptr);
  }
}

}  // namespace host

using host::Array;

extern "C" {

HOSTAPI HostRef HostArrayCreate(int kind, HostArrayFreeFn freeItem) {
  if (kind != 6 && host::ArrayItemSize(kind) == 0) return 0;
  HostRef ref = host::TheModel().NewRef();
  Array a;
  a.kind = kind;
  a.itemSize = host::ArrayItemSize(kind);
  a.freeItem = freeItem;
  host::Arrays()[ref] = std::move(a);
  host::TheModel().handles[ref] = HOK_ARRAY;
  return ref;
}

HOSTAPI int HostArrayAdd(HostRef array, int index, const void* item, int size) {
  Array* a = host::Find(array);
  if (!a || !item) return 0;
  int n = host::Count(*a);
  size_t at = (index < 0 || index >= n) ? static_cast<size_t>(n)
                                        : static_cast<size_t>(index);
  if (a->kind == 6) {
    a->blocks.insert(a->blocks.begin() + at,
                     Array::Block{const_cast<void*>(item), std::max(size, 0)});
  } else {
    if (size <= 0) return 0;
    std::vector<uint8_t> bytes(a->itemSize, 0);
    std::memcpy(bytes.data(), item, std::min(size, a->itemSize));
    // A text line takes a copy of its item array: the caller may clear and
    // refill its own array for the next line.
    if (a->kind == 3) {
      int32_t items = 0;
      std::memcpy(&items, bytes.data() + 2, 4);
      const Array* from = host::Find(items);
      if (from && from->kind != 6) {
        Array copy;
        copy.kind = from->kind;
        copy.itemSize = from->itemSize;
        copy.items = from->items;
        const HostRef ref = host::TheModel().NewRef();
        host::Arrays()[ref] = std::move(copy);
        host::TheModel().handles[ref] = HOK_ARRAY;
        a = host::Find(array);  // the map may have moved it
        a->children.push_back(ref);
        const int32_t copied = static_cast<int32_t>(ref);
        std::memcpy(bytes.data() + 2, &copied, 4);
      }
    }
    a->items.insert(a->items.begin() + at, std::move(bytes));
  }
  return host::Count(*a);
}

HOSTAPI int HostArrayCount(HostRef array) {
  Array* a = host::Find(array);
  return a ? host::Count(*a) : 0;
}

HOSTAPI int HostArrayGet(HostRef array, int index, void* buffer, int size) {
  Array* a = host::Find(array);
  if (!a || !buffer || size <= 0 || index < 0 || index >= host::Count(*a))
    return 0;
  if (a->kind == 6) {
    auto& b = a->blocks[index];
    int n = std::min(size, b.size);
    if (n <= 0 || !b.ptr) return 0;
    std::memcpy(buffer, b.ptr, n);
    return n;
  }
  int n = std::min(size, a->itemSize);
  std::memcpy(buffer, a->items[index].data(), n);
  return n;
}

HOSTAPI int HostArraySet(HostRef array, int index, const void* buffer,
                         int size) {
  Array* a = host::Find(array);
  if (!a || !buffer || size <= 0 || index < 0 || index >= host::Count(*a))
    return 0;
  if (a->kind == 6) {
    auto& b = a->blocks[index];
    int n = std::min(size, b.size);
    if (n <= 0 || !b.ptr) return 0;
    std::memmove(b.ptr, buffer, n);
    return 1;
  }
  auto& item = a->items[index];
  int n = std::min(size, a->itemSize);
  std::memmove(item.data(), buffer, n);
  std::fill(item.begin() + n, item.end(), 0);
  return 1;
}

HOSTAPI void* HostArrayItemAddress(HostRef array, int index) {
  Array* a = host::Find(array);
  if (!a || index < 0 || index >= host::Count(*a)) return nullptr;
  if (a->kind == 6) return a->blocks[index].ptr;
  return a->items[index].data();
}

HOSTAPI int HostArrayClear(HostRef array) {
  Array* a = host::Find(array);
  if (!a) return 0;
  host::Release(*a);
  return 1;
}

HOSTAPI int HostArrayDelete(HostRef array) {
  if (!host::Find(array)) return 0;
  auto node = host::Arrays().extract(array);
  host::TheModel().handles.erase(array);
  host::Release(node.mapped());
  return 1;
}

}  // extern "C"

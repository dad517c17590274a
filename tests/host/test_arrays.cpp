// Dynamic arrays: fixed-size kinds and heap items owned by the array.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gdraft5.h"
#include "hostdriver.h"

namespace {

class Arrays : public ::testing::Test {
 protected:
  void SetUp() override { hostdrv::Reset(); }
};

TEST_F(Arrays, ItemsKeepTheirKindsSizeWhateverSizeIsGiven) {
  const struct {
    int kind, size;
  } kinds[] = {{1, 10}, {2, 16}, {3, 6}, {4, 415}, {5, 259}, {7, 4}};
  for (auto k : kinds) {
    SCOPED_TRACE(k.kind);
    HostRef a = HostArrayCreate(k.kind, nullptr);
    ASSERT_NE(a, 0);
    std::vector<uint8_t> big(k.size + 10, 0xAB), small(3, 0xCD);
    EXPECT_EQ(HostArrayAdd(a, -1, big.data(), big.size()), 1);  // cut
    EXPECT_EQ(HostArrayAdd(a, -1, small.data(), 3), 2);         // zero-filled
    std::vector<uint8_t> out(k.size + 10, 0xEE);
    EXPECT_EQ(HostArrayGet(a, 0, out.data(), out.size()), k.size);
    EXPECT_EQ(out[k.size - 1], 0xAB);
    EXPECT_EQ(out[k.size], 0xEE);  // nothing past the item
    ASSERT_EQ(HostArrayGet(a, 1, out.data(), out.size()), k.size);
    EXPECT_EQ(out[2], 0xCD);
    EXPECT_EQ(out[3], 0);
    // Set with a short record zero-fills the rest of the item too.
    EXPECT_EQ(HostArraySet(a, 0, small.data(), 3), 1);
    HostArrayGet(a, 0, out.data(), out.size());
    EXPECT_EQ(out[k.size - 1], 0);
    HostArrayDelete(a);
  }
  EXPECT_EQ(HostArrayCreate(0, nullptr), 0);
  EXPECT_EQ(HostArrayCreate(8, nullptr), 0);
}

TEST_F(Arrays, InsertOrderIndexBoundsAndItemAddress) {
  HostRef a = HostArrayCreate(7, nullptr);
  for (int32_t v : {1, 3}) HostArrayAdd(a, -1, &v, 4);
  int32_t two = 2, zero = 0, nine = 9;
  EXPECT_EQ(HostArrayAdd(a, 1, &two, 4), 3);
  EXPECT_EQ(HostArrayAdd(a, 0, &zero, 4), 4);
  EXPECT_EQ(HostArrayAdd(a, 100, &nine, 4), 5);  // beyond the end appends
  std::vector<int32_t> got;
  for (int i = 0; i < HostArrayCount(a); ++i) {
    int32_t v = -1;
    HostArrayGet(a, i, &v, 4);
    got.push_back(v);
  }
  EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2, 3, 9}));

  int32_t v = 77;
  EXPECT_EQ(HostArrayGet(a, 5, &v, 4), 0);
  EXPECT_EQ(HostArrayGet(a, -1, &v, 4), 0);
  EXPECT_EQ(HostArraySet(a, 5, &v, 4), 0);
  EXPECT_EQ(HostArrayItemAddress(a, 5), nullptr);
  EXPECT_EQ(v, 77);

  // The address is the stored item: writes through it are seen by Get.
  auto* p = static_cast<int32_t*>(HostArrayItemAddress(a, 2));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, 2);
  *p = 20;
  HostArrayGet(a, 2, &v, 4);
  EXPECT_EQ(v, 20);

  EXPECT_EQ(HostArrayClear(a), 1);
  EXPECT_EQ(HostArrayCount(a), 0);
  EXPECT_EQ(HostArrayDelete(a), 1);
  EXPECT_EQ(HostObjectExists(a), 0);
  EXPECT_EQ(HostArrayAdd(a, -1, &v, 4), 0);
  EXPECT_EQ(HostArrayDelete(a), 0);
}

std::vector<void*> g_freed;
HostRef g_reentered = 0;
void HOSTCALLBACK FreeBlock(void* p) {
  g_freed.push_back(p);
  if (g_reentered) HostArrayCount(g_reentered);  // a callback may call back
  std::free(p);
}

TEST_F(Arrays, HeapItemsAreOwnedAndFreedThroughTheCallback) {
  g_freed.clear();
  HostRef a = HostArrayCreate(6, FreeBlock);
  ASSERT_NE(a, 0);
  g_reentered = a;
  std::vector<void*> blocks;
  for (int i = 0; i < 3; ++i) {
    auto* b = static_cast<uint8_t*>(std::malloc(269));
    std::memset(b, i + 1, 269);
    blocks.push_back(b);
    EXPECT_EQ(HostArrayAdd(a, -1, b, 269), i + 1);
  }
  // The address of a heap item is the block itself, so changes made by
  // whoever holds it are what the array holds.
  EXPECT_EQ(HostArrayItemAddress(a, 1), blocks[1]);
  static_cast<uint8_t*>(blocks[1])[0] = 0x42;
  uint8_t buf[300] = {};
  EXPECT_EQ(HostArrayGet(a, 1, buf, sizeof buf), 269);
  EXPECT_EQ(buf[0], 0x42);
  buf[5] = 0x77;
  EXPECT_EQ(HostArraySet(a, 1, buf, 10), 1);
  EXPECT_EQ(static_cast<uint8_t*>(blocks[1])[5], 0x77);
  EXPECT_TRUE(g_freed.empty());

  EXPECT_EQ(HostArrayClear(a), 1);
  EXPECT_EQ(g_freed, blocks);
  EXPECT_EQ(HostArrayCount(a), 0);

  void* last = std::malloc(140);
  HostArrayAdd(a, -1, last, 140);
  EXPECT_EQ(HostArrayDelete(a), 1);
  ASSERT_EQ(g_freed.size(), 4u);
  EXPECT_EQ(g_freed.back(), last);
  EXPECT_EQ(HostArrayDelete(a), 0);  // nothing freed twice
  EXPECT_EQ(g_freed.size(), 4u);
  g_reentered = 0;
}

}  // namespace

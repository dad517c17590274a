// What the fuzzers of stored elements read from their input: the first byte
// is the element number stored with the block, the second whether the block
// takes its class's size, the rest the block's bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "elemdata.h"
#include "harness.h"

namespace fuzz {

// The input as an element's macro object in the current document.
inline HostRef ElementObjectFromInput(const uint8_t* data, size_t size) {
  int number = data[0] % 34;
  std::vector<uint8_t> bytes(data + 2, data + size);
  if ((data[1] & 1) && ElementBlockSize(number))
    bytes.resize(static_cast<size_t>(ElementBlockSize(number)));
  HostBeginMacro(0);
  HostDrawLine(0, 0, 1, 0, 1);
  HostRef m = HostEndCompound();
  FUZZ_CHECK(m);
  HostWriteMacroDataEx(m, bytes.data(), static_cast<int>(bytes.size()),
                       "Brisora\\Brisora.rtw", "t", number, 4);
  return m;
}

}  // namespace fuzz

// The element data block kept in an element's host macro object: the
// common 84-byte head and the whole-block sizes of each class.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "elemtypes.h"
#include "factory.h"

struct __attribute__((packed)) ElementDataHeader {
  double x, y;        // 0, 8: the element's point
  double z;           // 16: stored elevation
  float angle;        // 24
  float A;            // 28: end-1 A; insulated: -(trunc(A) + t * 0.001)
  float B;            // 32: end-1 B; insulated: trunc(B) + code * 0.01
  uint32_t zero;      // 36
  uint8_t placeMode;  // 40
  int16_t rotation;   // 41
  int16_t side;       // 43
  int16_t binding;    // 45
  int16_t bindPoint;  // 47
  uint8_t mounting;   // 49
  int16_t matCode;    // 50
  float thickness;    // 52
  float mass;         // 56
  float p;            // 60
  char database[20];  // 64
  ElementDataHeader();
};
static_assert(sizeof(ElementDataHeader) == 84);

// Whether the numbers of a stored class block are sound: finite and no
// larger than any size, length or factor a drawing can hold.
inline bool StoredValuesSound(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
  return true;
}

// Library path of the library's own objects.
constexpr char kLibraryPath[] = "Brisora\\Brisora.rtw";

// Whole data-block size of an element type, 0 for other numbers.
int ElementBlockSize(int type);
// A short form a class also reads (the older ceiling diffuser), else 0.
int ElementShortBlockSize(int type);

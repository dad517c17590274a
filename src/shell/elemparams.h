// ElementParams: the record that describes one element completely.  It is
// passed by value everywhere and stored whole on axonometric objects, so its
// bytes are a fixed format: packed, little-endian, 1065 bytes.
#pragma once

#include <cstdint>

// One material of the materials file, 526 bytes.
struct __attribute__((packed)) CParamMat {
  int32_t code;     // 0: material code (stored elements keep int16)
  char name[255];   // 4
  char text2[255];  // 259: second text of the entry
  float value4;     // 514: fourth data line, carried only
  float density;    // 518: mass per m2 and per mm of sheet thickness
  float thickness;  // 522: sheet thickness, mm
  CParamMat();
};
static_assert(sizeof(CParamMat) == 526);

// One end of an element, 50 bytes.
struct __attribute__((packed)) EndParams {
  double A;         // 0: width, or the diameter of a round section
  double B;         // 8: height; below 0.1 the section is round
  double x, y, z;   // 16, 24, 32: end point
  double angle;     // 40: direction of the end, degrees
  int16_t dirCode;  // 48: 0 horizontal, +1/-1 upper/lower of a riser, +-2
};
static_assert(sizeof(EndParams) == 50);

struct __attribute__((packed)) ElementParams {
  int16_t variant;      // 0: class-specific variant code
  double x, y;          // 2, 10: insertion point
  double z;             // 18: axis elevation
  double angle;         // 26: placement angle, [0, 360)
  double reserved;      // 34
  EndParams end[3];     // 42, 92, 142
  double x4, y4, z4;    // 192: fourth (construction) point
  int16_t binding;      // 216: binding variant
  int16_t bindPoint;    // 218: end (1..3) the insertion point is bound to
  int16_t endCount;     // 220
  int16_t rotation;     // 222: quarter turns of the section, 0..3
  int16_t side;         // 224: 0, or 1 mirrored
  uint8_t placeMode;    // 226: 1 placed through the placement callback
  uint8_t mounting;     // 227
  double L;             // 228: length
  double R;             // 236: bend radius, 0 = not from a catalogue
  double L3;            // 244: third length
  uint8_t inDuct;       // 252: inserted into a straight duct
  char database[255];   // 253: catalogue database name
  float ratio;          // 508
  float p;              // 512: catalogue value "p"
  float area;           // 516: m2
  uint8_t massFromCat;  // 520
  float mass;           // 521: kg (straight ducts: per metre)
  float catMass;        // 525
  float catThickness;   // 529
  float catDensity;     // 533
  int16_t mark;         // 537: catalogue mark
  CParamMat mat;        // 539
  ElementParams();
  void Clear();
};
static_assert(sizeof(ElementParams) == 1065);

// Exchanges two fields of a packed record (std::swap would bind references
// to fields that may lie at odd addresses).
#define PACKED_SWAP(a, b) \
  do {                    \
    auto t_ = (a);        \
    (a) = (b);            \
    (b) = t_;             \
  } while (0)

// Side ordering of rectangular sections by the rotation index: rotations 0
// and 2 put the larger side first, 1 and 3 the smaller; round sections
// (B < 0.1) and other rotations are left as they are.
void OrderEnd1Sides(ElementParams* p);
void OrderEnd2Sides(ElementParams* p);
void OrderEnd3Sides(ElementParams* p);
void OrderSectionSides(int16_t rotation, float* A, float* B);

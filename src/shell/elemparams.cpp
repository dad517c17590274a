/*
 * Zeroes the packed element records and orders the two sides of a section by its rotation index.
 * One shared rule decides on the swap; the end functions apply it inside a record, and
 * OrderSectionSides to a loose pair of floats.
 */
#include "elemparams.h"

#include <cstring>
#include <utility>

CParamMat::CParamMat() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

ElementParams::ElementParams() { Clear(); }

void ElementParams::Clear() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
}

namespace {
// Whether the rule swaps the sides of a section.
bool SidesSwap(int16_t rotation, double A, double B) {
  // Tested first so that a diameter in A stays put. A = 200, B = 400 is swapped for rotation 0 and
  // kept for 1; equal sides never swap.
  if (B < 0.1) return false;
  if (rotation == 0 || rotation == 2) return A < B;
  if (rotation == 1 || rotation == 3) return A > B;
  return false;
}
}  // namespace

void OrderEnd1Sides(ElementParams* p) {
  if (SidesSwap(p->rotation, p->end[0].A, p->end[0].B))
    PACKED_SWAP(p->end[0].A, p->end[0].B);
}
void OrderEnd2Sides(ElementParams* p) {
  if (SidesSwap(p->rotation, p->end[1].A, p->end[1].B))
    PACKED_SWAP(p->end[1].A, p->end[1].B);
}
void OrderEnd3Sides(ElementParams* p) {
  if (SidesSwap(p->rotation, p->end[2].A, p->end[2].B))
    PACKED_SWAP(p->end[2].A, p->end[2].B);
}
void OrderSectionSides(int16_t rotation, float* A, float* B) {
  if (SidesSwap(rotation, *A, *B)) std::swap(*A, *B);
}

/*
 * Zeroes the packed records as raw bytes and orders the two sides of a section by its rotation:
 * the larger becomes A for 0 and 2, B for 1 and 3.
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
template <class T>
void OrderSides(int16_t rotation, T& A, T& B) {
  // A B below 0.1 means a section of one size, with nothing to order.
  if (B < 0.1) return;
  if ((rotation == 0 || rotation == 2) && A < B)
    std::swap(A, B);
  else if ((rotation == 1 || rotation == 3) && A > B)
    std::swap(A, B);
}
}  // namespace

void OrderEnd1Sides(ElementParams* p) {
  OrderSides(p->rotation, p->end[0].A, p->end[0].B);
}
void OrderEnd2Sides(ElementParams* p) {
  OrderSides(p->rotation, p->end[1].A, p->end[1].B);
}
void OrderEnd3Sides(ElementParams* p) {
  OrderSides(p->rotation, p->end[2].A, p->end[2].B);
}
void OrderSectionSides(int16_t rotation, float* A, float* B) {
  OrderSides(rotation, *A, *B);
}

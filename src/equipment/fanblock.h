// The data block of the axial, roof and duct fans: the common element head,
// the duty point and the chosen catalogue row, and how a fan moves its
// duty point between the block and its record.
#pragma once

#include <cstring>
#include <initializer_list>

#include "catalogue.h"
#include "elemdata.h"
#include "elemparams.h"

template <class Row>
struct __attribute__((packed)) FanUserData {
  ElementDataHeader head;  // 0
  float flow;              // 84: duty air flow, m3/h
  float pressure;          // 88: duty total pressure, Pa
  Row row;                 // 92
  // All zero, the row cleared.
  FanUserData() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    row = Row();
  }
};

// Whether a block read from a drawing can be taken: the duty point and the
// row's sizes sound, the row's numbers finite.
template <class Row>
bool FanBlockSound(const FanUserData<Row>& block,
                   std::initializer_list<double> sizes) {
  const Row row = block.row;
  return StoredValuesSound({block.flow, block.pressure}) &&
         StoredValuesSound(sizes) && CatalogueRowFinite(row);
}

// The duty point from the block into the record (end 3's A and B).
template <class Row>
void TakeFanDuty(const FanUserData<Row>& block, ElementParams* record) {
  record->end[2].A = block.flow;
  record->end[2].B = block.pressure;
}

// The row and the record's duty point into the block before it is written.
template <class Row>
void KeepFanDuty(const Row& row, const ElementParams& record,
                 FanUserData<Row>* block) {
  block->row = row;
  block->flow = static_cast<float>(record.end[2].A);
  block->pressure = static_cast<float>(record.end[2].B);
}

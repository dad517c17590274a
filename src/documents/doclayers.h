// The level and system-layer records of the floor-plan selection.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gdraft5.h"

// One system of the floor-plan dialog's check list.
struct __attribute__((packed)) CListNote1 {
  char designation[128];  // "В1"
  int32_t layer;          // number of the system layer
  int32_t colour;         // RGB, the layer's colour
  int32_t reserved;       // 0
  uint8_t colourChanged;
  uint8_t ticked;
};
static_assert(sizeof(CListNote1) == 142);

// One system layer: the level layer it belongs to and its check-list part.
struct __attribute__((packed)) CListLayerVent {
  int32_t level;     // layer number of the level (floor) layer
  uint8_t reserved;  // 0
  CListNote1 note;
};
static_assert(sizeof(CListLayerVent) == 147);

// One level (floor) layer.
struct __attribute__((packed)) CListLayerLev {
  char name[128];
  uint8_t listed;  // 1 once the dialog lists it
  int32_t layer;
  uint8_t chosen;  // set when the floor-plan dialog chose it
  uint8_t reserved;
  float elevation;  // plan elevation, mm
};
static_assert(sizeof(CListLayerLev) == 139);

// The layers of the active document, in order.
std::vector<HostRef> DocumentLayers();
// The objects an iterator of `kind` (HIK_*) over `owner` gives, taken
// before any of them is changed.
std::vector<HostRef> ObjectsOf(int kind, HostRef owner);
// Walks the library's elements on the layers of the system (kind, number),
// or of every system when `all`: each such layer becomes current in turn
// (the current layer is current again afterwards), every macro object's
// highlight is switched off, objects of type 0 are passed over and
// `visit(layer, object, type)` sees the others.
void WalkSystemElements(
    int kind, int number, bool all,
    const std::function<void(HostRef layer, HostRef object, int type)>& visit);

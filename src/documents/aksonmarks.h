// Annotations placed on an axonometric diagram by picking its elements:
// designations (command 111) and elevation marks (command 112).
#pragma once

#include <cstdint>
#include <string>

#include "elemparams.h"
#include "gdraft5.h"

class DocContext;

// The annotation a pick asks for.
enum : int16_t { kSchemeElevationMark = 1, kSchemeDesignation = 2 };

// Host record of an elevation mark, 64 bytes.
struct __attribute__((packed)) LevelMarkRecord {
  int16_t zero0;          // 0
  int32_t one;            // 2: 1
  int32_t zero6;          // 6
  int32_t texts;          // 10: kind-1 array holding the text
  uint8_t zero14[18];     // 14
  double x, y;            // 32: the marked point
  double shelfX, shelfY;  // 48: the end of the shelf
};
static_assert(sizeof(LevelMarkRecord) == 64);

// "+2.850", "-0.400"; "0.000" within 0.01 mm of zero.
std::string ElevationMarkText(double elevation);
// Whether an element of the type takes the annotation (`mode`) on a
// diagram; straight runs take an elevation mark only when level.
bool SchemeTypeTakes(int type, const ElementParams& record, int mode);
// Draws the elevation mark of a diagram element at the cursor (straight
// runs) or at its end; 0 when the type takes none, there is no cursor
// position or the geometry gives no point.
HostRef DrawElevationMark(DocContext* context, int type, ElementParams record);
// One event of the pick request of commands 111 and 112; 0 ends it.
int MarkSchemeElement(DocContext* context, int mode, int menuCommand, double x,
                      double y, int dynamic);
// Commands 111 (designations) and 112 (elevation marks) on a diagram.
bool PlaceSchemeMarks(DocContext* context, int commandNumber);

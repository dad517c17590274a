// Designations (leaders naming an element and its air flow) and the
// marking pass before a floor plan, in which the user decides which
// straight ducts carry a designation.
#pragma once

#include <cstdint>
#include <string>

#include "elemparams.h"
#include "gdraft5.h"

class DocContext;

namespace vcl {
class TStringList;
}

// Host records of a leader: the 35-byte leader, its 6-byte text lines
// holding arrays of 415-byte text items.
struct __attribute__((packed)) LeaderRecord {
  double x, y;        // 0: text point
  uint8_t one16;      // 16: 1
  int32_t one17;      // 17: 1
  uint8_t zero21;     // 21
  uint8_t zero22;     // 22
  uint8_t one23;      // 23: 1
  uint8_t one24;      // 24: 1
  uint8_t zero25[2];  // 25
  int32_t lines;      // 27: kind-3 array of text lines
  int32_t branches;   // 31: kind-7 array of branches
};
static_assert(sizeof(LeaderRecord) == 35);

struct __attribute__((packed)) LeaderTextItem {
  int32_t sign;        // 0: 17 diameter sign before the text, else 0
  char font[255];      // 4: empty
  double height;       // 259: text height, sheet mm
  double reserved[2];  // 267
  char text[128];      // 283
  int32_t last;        // 411: 2 with the diameter sign, else 0
};
static_assert(sizeof(LeaderTextItem) == 415);

struct __attribute__((packed)) LeaderTextLine {
  int16_t style;  // 0
  int32_t items;  // kind-4 array
};
static_assert(sizeof(LeaderTextLine) == 6);

// Where a designation is drawn.
enum : int16_t {
  kOnFloorPlan = 0,   // anchor at the fourth point, text at 45°
  kOnAxonometric = 1  // oblique projection, document shift, text at 75°
};

// The designation flag of a record (the byte after the placement flag):
// a straight duct with it set carries a designation on floor plans.
inline bool HasDesignation(const ElementParams& p) { return p.mounting != 0; }
inline void SetDesignation(ElementParams* p, bool on) {
  p->mounting = on ? 1 : 0;
}

// The two lines of an element's designation: the section of a straight
// duct or the catalogue mark, and " L <air flow> " where the type has one.
std::string DesignationText(int type, const ElementParams& record);
std::string DesignationAirFlowText(int type, const ElementParams& record);
// Types that take a designation (straight ducts only when flagged).
bool TakesDesignation(int type, const ElementParams& record);

// Draws the designation leader of an element into the current layer; 0 when
// the type takes none or (cursor set, straight duct) there is no cursor
// position.  The leader is remembered by the command, which deletes only
// the leaders it drew.
HostRef DrawDesignation(DocContext* context, int type, ElementParams record,
                        int16_t placement, uint8_t cursor);

// Walks the straight ducts of a layer or group: value 0 or 1 writes the
// designation flag, -1 writes nothing; highlight nonzero shows the flagged
// ducts, 0 switches every highlight off.  True when there is a straight
// duct in the container.
bool SetDuctMarks(DocContext* context, HostRef container, int value,
                  int highlight);
// The question about the selected ducts (570) when the selection holds one.
void AskSelectionDesignations(DocContext* context);
// The marking pass on the current layer or on listed layers (numbers as
// decimal text); true = build the plan.
bool MarkFloorPlanView(DocContext* context);
bool MarkFloorPlanViews(DocContext* context, vcl::TStringList* layers);
// The duct-picking request of the marking pass; true = build the plan.
bool MarkAirFlows(DocContext* context);
// One pick of the air-flow request.
int ToggleDuctAirFlowMark(DocContext* context, int menuCommand, double x,
                          double y, RequestInfo* info, void* preview,
                          int dynamic);
// Deletes the leaders this command drew on the layer; a user's leader stays.
void DeleteLayerLeaders(DocContext* context, HostRef layer);

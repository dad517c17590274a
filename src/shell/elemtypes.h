// The library's element types: their codes, as stored with each element's
// data block, and one row of facts per type.  The rows themselves, with the
// class that makes each element and the dialog that sets its parameters, are
// listed once above all element families (families.cpp), which gives them to
// the shell when the library's code is loaded; a new family adds its row
// there.
#pragma once

#include <cstdint>
#include <optional>

class CElement;

// Element type codes.
enum ElemType : int {
  kRectDuct = 1,
  kRectElbow90 = 2,
  kRectTee = 3,
  kRectTransition = 4,
  kRectRoundTransition = 5,
  kRoundDuct = 6,
  kRoundElbow90 = 7,
  kRoundTee = 8,
  kRoundTransition = 9,
  kCeilingDiffuser = 10,
  kRectDamper = 11,
  kRoundDamper = 12,
  kRectElbow45 = 13,
  kRoundElbow45 = 14,
  kRadialFan = 15,
  kRectInsert = 16,
  kRoundInsert = 17,
  kRectTap = 18,
  kRoundTap = 19,
  kRectSOffset = 20,
  kGrille = 21,
  kPlenumChamber = 22,
  kAxialFan = 23,
  kRoofFan = 24,
  kRectDuctFan = 25,
  kRoundDuctFan = 26,
  kRectFireDamper = 27,
  kRoundFireDamper = 28,
  kRectSilencer = 29,
  kRoundSilencer = 30,
  // The run marker of the routing tool: a data block, no element.
  kDuctRun = 31,
  // A new family takes the next code and becomes kLastTypeCode.
};
constexpr int kFirstType = kRectDuct;
// The highest code of the type table.  The codes are not all elements (the
// run marker is none): IsElementType says which are.
constexpr int kLastTypeCode = kDuctRun;

// What a type is, as flags of its row.
enum ElemTypeFlag : uint32_t {
  kStraightDuctType = 1u << 0,
  kTeeType = 1u << 1,
  kTransitionType = 1u << 2,
  kTapType = 1u << 3,
  kAirTerminalType = 1u << 4,
  kFanType = 1u << 5,
  kFireDamperType = 1u << 6,
  // A new element of the type is first placed into a straight duct.
  kStartsInDuct = 1u << 7,
  // The B sizes of ends 1, 2 and 3 a new element takes from the remembered
  // parameters of its type.
  kTakesB1 = 1u << 8,
  kTakesB2 = 1u << 9,
  kTakesB3 = 1u << 10,
  // A piece of the sheet-metal duct run: it can be insulated, and the
  // estimate counts it as duct of its sizes.
  kDuctworkType = 1u << 11,
  // The routing tool starts a route from an end of an element of the type.
  kRouteStartType = 1u << 12,
};
constexpr uint32_t kTakesAllB = kTakesB1 | kTakesB2 | kTakesB3;

// Runs the parameter dialog of the element in mode `mode`: true on OK with
// the element's record (and what else the dialog sets) taken from the
// dialog, false on cancel.
using ParamsDialogRunner = bool (*)(CElement& element, int mode);

// How the bill of materials lists a type's elements.
struct ElemSpecFacts {
  // The summary's name column text (the element's own name then goes to
  // the mark column); 0: the element's name itself.
  int kindText = 0;
  bool withSecond = false;        // that name column adds the second text
  bool noUnfold = false;          // no unfold area in the note column
  bool metres = false;            // counted in running metres
  bool equipmentSection = false;  // written in the equipment section
  bool noMaterial = false;        // a summary adds no material to the name
};

// The estimate line of an element that is neither a duct piece nor a fan.
enum class EstimateLine : uint8_t {
  kNone,
  kTerminal,  // type and height
  kDamper,    // type, section, drive
  kInsert,    // type, fan number
  kSilencer,  // type, section
};
struct ElemEstimateFacts {
  EstimateLine line = EstimateLine::kNone;
  int category = -1;         // the estimate's category of that line
  const char* fanKind = "";  // a fan's kind as the estimate names it (UTF-8)
};

// How the axonometric diagram draws an element of the type.
enum class AxonDrawer : uint8_t {
  kNone,
  kStraight,
  kElbow,
  kTee,
  kTransition,
  kDiffuser,
  kDamper,
  kRadialFan,
  kTap,
  kGrille,
  kChamber,
  kAxialFan,
  kRoofFan,
  kDuctFan,
  kSilencer,
};

// The element's node in the air network: one part, or parts between two
// ends (bends, transitions) or three (tees).
enum class NetworkNode : uint8_t { kRun, kBend, kBranch };

// Whether and where the diagram designates an element of the type.
enum class DesignationRule : uint8_t {
  kNone,
  kDuct,       // a duct that carries a designation
  kAtPoint,    // at the element's fourth point
  kFanMiddle,  // in the middle between the fan's ends
  kGrille,     // once per mark, a little along the grille
  kByMark,     // once per mark
};

// The few-valued facts below start with kUnset, which no row may keep: the
// type table's test holds every row to state each of them.

// How a new element of the type is placed: by its ends (joined to what is
// there), or by a point of its own; a duct fan or silencer by a point only
// when it is not set into a duct.
enum class Placing : uint8_t { kUnset, kByEnds, kByPoint, kByPointOffDuct };

// Whether the placing menu turns the element about its axis: never, always,
// or a transition unless it is concentric (variant 3) with square
// rectangular ends (none, the first, or both of its two ends).
enum class Turning : uint8_t {
  kUnset,
  kNever,
  kAlways,
  kUnlessSymmetric,
  kUnlessSymmetricEnd1,
  kUnlessSymmetricEnds12,
};

// Which marks the axonometric diagram sets on the element by the mark
// commands: an elevation mark and a designation on a run piece (the mark
// only when it is level), an elevation mark only on an elbow, both on an air
// terminal, a designation only on equipment.
enum class SchemeMarks : uint8_t {
  kUnset,
  kNone,
  kRun,
  kElbow,
  kTerminal,
  kEquipment,
};

// The air-flow text a plan designation adds: none, the flow noted on the
// third end (ducts, diffusers, grilles), or a chamber's own flow.
enum class AirFlowText : uint8_t { kUnset, kNone, kEndFlow, kChamberFlow };

// How the unfold command draws the element's pattern, or that it has none.
enum class UnfoldKind : uint8_t {
  kUnset,
  kNone,
  kRoundDuct,
  kRoundElbow,
  kRoundTee,
  kRoundTransition,
  kRectToRound,
};

// The group of the element menu that offers the type, in the menu's order.
enum class MenuGroup : uint8_t {
  kUnset,
  kNone,  // not offered in the menu
  kFans,
  kInserts,
  kRectDucts,
  kRoundDucts,
  kDampers,
  kTerminals,
  kSilencers,
};
struct ElemMenuFacts {
  MenuGroup group = MenuGroup::kUnset;
  int place = 0;  // its place in the group, from 1
  int text = 0;   // string id of its menu entry
};

struct ElemTypeRow {
  ElemType code;
  int blockSize;        // whole data-block size
  int shortBlockSize;   // an older, shorter block the class also reads, or 0
  int nameId;           // string id of the display name, 0 for none
  uint32_t flags;       // ElemTypeFlag
  CElement* (*make)();  // the element object; null for a class to come
  ParamsDialogRunner dialog;  // null: the type has no parameter dialog
  ElemSpecFacts spec;
  ElemEstimateFacts estimate;
  AxonDrawer axonometry;
  NetworkNode node;
  DesignationRule designation;
  Placing placing;
  Turning turning;
  SchemeMarks schemeMarks;
  AirFlowText airFlow;
  UnfoldKind unfold;
  ElemMenuFacts menu;
  // Whether the element menu offers the type beside its table file being
  // there; null: always.
  bool (*offered)() = nullptr;
};

// The row of a type code (kFirstType..kLastTypeCode); null for any other
// number.  The rows are
// the element families' (families.cpp), given to the shell with the element
// framework (factory.h).
const ElemTypeRow* ElemTypeInfo(int type);

// Whether a number is the code of an element type: a row that is not the
// run marker.  Tests of a type number use this, never a range of codes.
inline bool IsElementType(int type) {
  return type != kDuctRun && ElemTypeInfo(type) != nullptr;
}

// The element type a stored number names (a block's owner number, a
// remembered choice, a menu's data), or none: every number read from outside
// becomes an ElemType here.
inline std::optional<ElemType> StoredElemType(int number) {
  if (!IsElementType(number)) return std::nullopt;
  return static_cast<ElemType>(number);
}

inline bool ElemTypeHas(int type, uint32_t flag) {
  const ElemTypeRow* row = ElemTypeInfo(type);
  return row && (row->flags & flag) == flag;
}
inline bool IsStraightDuct(int type) {
  return ElemTypeHas(type, kStraightDuctType);
}
inline bool IsTee(int type) { return ElemTypeHas(type, kTeeType); }
inline bool IsTransition(int type) {
  return ElemTypeHas(type, kTransitionType);
}
inline bool IsTap(int type) { return ElemTypeHas(type, kTapType); }
inline bool IsFireDamper(int type) {
  return ElemTypeHas(type, kFireDamperType);
}
inline bool IsFanType(int type) { return ElemTypeHas(type, kFanType); }

// The row of a type code, or a row without flags or facts for any other
// number.
inline const ElemTypeRow& ElemTypeFacts(int type) {
  static const ElemTypeRow kNoRow{};
  const ElemTypeRow* row = ElemTypeInfo(type);
  return row ? *row : kNoRow;
}

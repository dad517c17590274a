// The element families of the library: one row per element type, with the
// class that makes its elements.  Listed here, above every family, so that
// the element framework knows the types without knowing their classes.
#include <iterator>

#include "cirrect.h"
#include "constduct.h"
#include "crubconst.h"
#include "cutcir.h"
#include "cutrect.h"
#include "elemtypes.h"
#include "insert.h"
#include "rectrect.h"
#include "shift.h"
#include "threecir.h"
#include "threerect.h"
#include "turncir.h"
#include "turnrect.h"
#include "turnsrect.h"

namespace {

template <class T>
CElement* Make() {
  return new T();
}

// Flags and the B sizes a new element takes from its remembered parameters.
constexpr uint32_t kDuct = kStraightDuctType | kTakesAllB;
constexpr uint32_t kRoundDuctFlags = kStraightDuctType;
constexpr uint32_t kFan = kFanType | kTakesAllB;

// code, block size, older block size, name id, flags, maker
const ElemTypeRow kRows[] = {
    {kRectDuct, 100, 0, 1000, kDuct, Make<CConstRect>},
    {kRectElbow90, 98, 0, 1050, kTakesAllB, Make<CTurn90Rect>},
    {kRectTee, 106, 0, 1100, kTeeType | kStartsInDuct | kTakesAllB,
     Make<CThreeRect>},
    {kRectTransition, 106, 0, 1250, kTransitionType | kTakesAllB,
     Make<CRectRect>},
    {kRectRoundTransition, 106, 0, 1300, kTransitionType | kTakesB1 | kTakesB3,
     Make<CCirRect>},
    {kRoundDuct, 100, 0, 1350, kRoundDuctFlags, Make<CConstCir>},
    {kRoundElbow90, 98, 0, 1400, 0, Make<CTurn90Cir>},
    {kRoundTee, 106, 0, 1450, kTeeType | kStartsInDuct, Make<CThreeCir>},
    {kRoundTransition, 106, 0, 1500, kTransitionType, Make<CCirCir>},
    {kCeilingDiffuser, 189, 138, 1550, kAirTerminalType | kTakesB2 | kTakesB3,
     nullptr},
    {kRectDamper, 130, 0, 1600, kStartsInDuct | kTakesAllB, Make<CShiftRect>},
    {kRoundDamper, 130, 0, 1650, kStartsInDuct, Make<CShiftCir>},
    {kRectElbow45, 98, 0, 1700, kTakesAllB, Make<CTurn45Rect>},
    {kRoundElbow45, 98, 0, 1750, 0, Make<CTurn45Cir>},
    {kRadialFan, 429, 0, 1800, kFanType | kTakesB2 | kTakesB3, nullptr},
    {kRectInsert, 134, 0, 2150, kTakesAllB, Make<CInsertRect>},
    {kRoundInsert, 134, 0, 2200, kTakesAllB, Make<CInsertCir>},
    {kRectTap, 118, 0, 2350, kTapType | kTakesAllB, Make<CCutRect>},
    {kRoundTap, 118, 0, 2400, kTapType | kTakesAllB, Make<CCutCir>},
    {kRectSOffset, 106, 0, 2450, kTakesAllB, Make<CTurnSRect>},
    {kGrille, 182, 0, 2475, kAirTerminalType | kTakesAllB, nullptr},
    {kPlenumChamber, 156, 0, 2525, kTakesAllB, nullptr},
    {kAxialFan, 543, 0, 1950, kFan, nullptr},
    {kRoofFan, 511, 0, 2000, kFan, nullptr},
    {kRectDuctFan, 495, 0, 2550, kFan | kStartsInDuct, nullptr},
    {kRoundDuctFan, 519, 0, 2575, kFan | kStartsInDuct, nullptr},
    {kRectFireDamper, 595, 0, 2600,
     kFireDamperType | kStartsInDuct | kTakesAllB, nullptr},
    {kRoundFireDamper, 595, 0, 2625,
     kFireDamperType | kStartsInDuct | kTakesAllB, nullptr},
    {kRectSilencer, 460, 0, 2650, kTakesAllB, nullptr},
    {kRoundSilencer, 460, 0, 2675, kTakesAllB, nullptr},
    {kDuctRun, static_cast<int>(sizeof(DuctRunRecord)), 0, 0, kTakesAllB,
     nullptr},
};
static_assert(std::size(kRows) == kDuctRun);

}  // namespace

const ElemTypeRow* ElemTypeInfo(int type) {
  if (type < kFirstType || type > kDuctRun) return nullptr;
  const ElemTypeRow* row = &kRows[type - kFirstType];
  return row->code == type ? row : nullptr;
}

// The element families of the library: one row per element type, with the
// class that makes its elements and the dialog that sets their parameters.
// Listed here, above every family and dialog, so that the element framework
// knows the types without knowing their classes or dialogs.
#include <iterator>
#include <memory>

#include "arrvent.h"
#include "camerad.h"
#include "cameras.h"
#include "circird.h"
#include "cirrect.h"
#include "commands.h"
#include "concird.h"
#include "conrectd.h"
#include "constduct.h"
#include "crubconst.h"
#include "cutcir.h"
#include "cutcird.h"
#include "cutrect.h"
#include "cutrectd.h"
#include "element.h"
#include "elemtypes.h"
#include "factory.h"
#include "insert.h"
#include "insertcird.h"
#include "insertrectd.h"
#include "plaphcir.h"
#include "plaphcird2.h"
#include "rectrect.h"
#include "rectrectd.h"
#include "reshetkad.h"
#include "reshetkas.h"
#include "servisv.h"
#include "shift.h"
#include "shiftcird.h"
#include "shiftrectd.h"
#include "soundstop.h"
#include "soundstopd.h"
#include "stopfire.h"
#include "stopfired.h"
#include "threecir.h"
#include "threecird.h"
#include "threerect.h"
#include "threerectd.h"
#include "turncir.h"
#include "turndlg.h"
#include "turnrect.h"
#include "turnsrect.h"
#include "turnsrectd.h"
#include "ventcnl.h"
#include "ventcnld.h"
#include "ventos.h"
#include "ventosd4.h"
#include "ventrad.h"
#include "ventradd2.h"
#include "ventroof.h"
#include "ventroofd.h"

namespace {

// Gives a table row its maker: each instantiation is an ordinary function with the same signature,
// so makers of different classes fit in one column. The class needs a default constructor and must
// derive from CElement. The pointer comes from plain new, so the caller takes over the element.
// The row for kDuctRun holds a null maker and a null dialog, so code that walks the table must
// test both before calling them.
template <class T>
CElement* Make() {
  return new T();
}

// Flags and the B sizes a new element takes from its remembered parameters.
constexpr uint32_t kDuct = kStraightDuctType | kDuctworkType | kTakesAllB;
// The same as kDuct without kTakesAllB, so a new round duct takes no B sizes from its remembered
// parameters. This goes for the straight round duct only: round inserts, round taps and round
// silencers do carry kTakesAllB, so the flag cannot be used to tell round types from rectangular
// ones.
constexpr uint32_t kRoundDuctFlags = kStraightDuctType | kDuctworkType;
// Shared by the axial, roof and both duct fans; the duct fans add kStartsInDuct in their own rows.
// The radial fan does not use it, because it takes only B2 and B3 and spells its flags out. A
// change here therefore does not reach the radial fan.
constexpr uint32_t kFan = kFanType | kTakesAllB;

// How the bill of materials lists equipment: in its own section, without
// unfold area or material.
constexpr ElemSpecFacts EquipmentSpec(int kindText = 0) {
  // The fans call this without an argument and keep text 0, naming their kind in the estimate
  // column instead; the fire dampers pass 2604 and the silencers 2652. Fields not named here keep
  // the defaults of ElemSpecFacts. The named fields must stay in the order in which that structure
  // declares them, or the initialiser does not compile. Air terminals and ordinary dampers write
  // out their own facts, since they do not set equipmentSection.
  return {.kindText = kindText,
          .noUnfold = true,
          .equipmentSection = true,
          .noMaterial = true};
}

// code, block size, older block size, name id, flags, maker, dialog; how
// the bill of materials and the estimate list the type, how the diagram
// draws it, its node in the network, how the diagram designates it; how it
// is placed, whether it turns, the diagram's marks on it, the air-flow text
// of its designation, its unfold; its group, place and text in the element
// menu; whether the menu offers it (beside its table file)
const ElemTypeRow kRows[] = {
    // clang-format off
    {kRectDuct, 100, 0, 1000, kDuct | kRouteStartType, Make<CConstRect>,
     RunConRectParams, {.metres = true}, {}, AxonDrawer::kStraight,
     NetworkNode::kRun, DesignationRule::kDuct, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kRun, AirFlowText::kEndFlow,
     UnfoldKind::kNone, {MenuGroup::kRectDucts, 1, 1001}},
    {kRectElbow90, 98, 0, 1050, kDuctworkType | kTakesAllB | kRouteStartType,
     Make<CTurn90Rect>, RunTurnRectParams, {}, {}, AxonDrawer::kElbow,
     NetworkNode::kBend, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kElbow, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kRectDucts, 3, 1051}},
    {kRectTee, 106, 0, 1100,
     kDuctworkType | kTeeType | kStartsInDuct | kTakesAllB | kRouteStartType,
     Make<CThreeRect>, RunThreeRectParams, {}, {}, AxonDrawer::kTee,
     NetworkNode::kBranch, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kRectDucts, 6, 1101}},
    {kRectTransition, 106, 0, 1250,
     kDuctworkType | kTransitionType | kTakesAllB, Make<CRectRect>,
     RunRectRectParams, {}, {}, AxonDrawer::kTransition, NetworkNode::kBend,
     DesignationRule::kNone, Placing::kByEnds, Turning::kUnlessSymmetricEnds12,
     SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kRectDucts, 7, 1251}},
    {kRectRoundTransition, 106, 0, 1300,
     kDuctworkType | kTransitionType | kTakesB1 | kTakesB3, Make<CCirRect>,
     RunCirRectParams, {}, {}, AxonDrawer::kTransition, NetworkNode::kBend,
     DesignationRule::kNone, Placing::kByEnds, Turning::kUnlessSymmetricEnd1,
     SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kRectToRound,
     {MenuGroup::kRectDucts, 8, 1301}},
    {kRoundDuct, 100, 0, 1350, kRoundDuctFlags | kRouteStartType,
     Make<CConstCir>, RunConCirParams, {.metres = true}, {},
     AxonDrawer::kStraight, NetworkNode::kRun, DesignationRule::kDuct,
     Placing::kByEnds, Turning::kNever, SchemeMarks::kRun,
     AirFlowText::kEndFlow, UnfoldKind::kRoundDuct,
     {MenuGroup::kRoundDucts, 1, 1351}},
    {kRoundElbow90, 98, 0, 1400, kDuctworkType | kRouteStartType,
     Make<CTurn90Cir>, RunTurnCirParams, {}, {}, AxonDrawer::kElbow,
     NetworkNode::kBend, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kElbow, AirFlowText::kNone,
     UnfoldKind::kRoundElbow, {MenuGroup::kRoundDucts, 3, 1401}},
    {kRoundTee, 106, 0, 1450,
     kDuctworkType | kTeeType | kStartsInDuct | kRouteStartType,
     Make<CThreeCir>, RunThreeCirParams, {}, {}, AxonDrawer::kTee,
     NetworkNode::kBranch, DesignationRule::kNone, Placing::kByEnds,
     Turning::kAlways, SchemeMarks::kNone, AirFlowText::kNone,
     UnfoldKind::kRoundTee, {MenuGroup::kRoundDucts, 5, 1451}},
    {kRoundTransition, 106, 0, 1500, kDuctworkType | kTransitionType,
     Make<CCirCir>, RunCirCirParams, {}, {}, AxonDrawer::kTransition,
     NetworkNode::kBend, DesignationRule::kNone, Placing::kByEnds,
     Turning::kUnlessSymmetric, SchemeMarks::kNone, AirFlowText::kNone,
     UnfoldKind::kRoundTransition, {MenuGroup::kRoundDucts, 6, 1501}},
    {kCeilingDiffuser, 189, 138, 1550, kAirTerminalType | kTakesB2 | kTakesB3,
     Make<CPlaphCir>, RunPlaphCirParams,
     {.kindText = 598, .noUnfold = true, .noMaterial = true},
     {EstimateLine::kTerminal, 12}, AxonDrawer::kDiffuser, NetworkNode::kRun,
     DesignationRule::kByMark, Placing::kByPoint, Turning::kNever,
     SchemeMarks::kTerminal, AirFlowText::kEndFlow, UnfoldKind::kNone,
     {MenuGroup::kTerminals, 1, 505}},
    {kRectDamper, 130, 0, 1600, kStartsInDuct | kTakesAllB, Make<CShiftRect>,
     RunShiftRectParams,
     {.kindText = 599, .noUnfold = true, .noMaterial = true},
     {EstimateLine::kDamper, 11}, AxonDrawer::kDamper, NetworkNode::kRun,
     DesignationRule::kByMark, Placing::kByEnds, Turning::kNever,
     SchemeMarks::kRun, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kDampers, 1, 1600}},
    {kRoundDamper, 130, 0, 1650, kStartsInDuct, Make<CShiftCir>,
     RunShiftCirParams, {.kindText = 599, .noUnfold = true, .noMaterial = true},
     {EstimateLine::kDamper, 11}, AxonDrawer::kDamper, NetworkNode::kRun,
     DesignationRule::kByMark, Placing::kByEnds, Turning::kNever,
     SchemeMarks::kRun, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kDampers, 2, 1650}},
    {kRectElbow45, 98, 0, 1700, kDuctworkType | kTakesAllB | kRouteStartType,
     Make<CTurn45Rect>, RunTurnRectParams, {}, {}, AxonDrawer::kElbow,
     NetworkNode::kBend, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kElbow, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kRectDucts, 2, 1701}},
    {kRoundElbow45, 98, 0, 1750, kDuctworkType | kRouteStartType,
     Make<CTurn45Cir>, RunTurnCirParams, {}, {}, AxonDrawer::kElbow,
     NetworkNode::kBend, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kElbow, AirFlowText::kNone,
     UnfoldKind::kRoundElbow, {MenuGroup::kRoundDucts, 2, 1751}},
    {kRadialFan, 429, 0, 1800, kFanType | kTakesB2 | kTakesB3, Make<CVentRad>,
     RunRadialFanParams, EquipmentSpec(), {.fanKind = "Радиальный"},
     AxonDrawer::kRadialFan, NetworkNode::kBend, DesignationRule::kAtPoint,
     Placing::kByPoint, Turning::kNever, SchemeMarks::kEquipment,
     AirFlowText::kNone, UnfoldKind::kNone, {MenuGroup::kFans, 1, 1801}},
    {kRectInsert, 134, 0, 2150, kTakesAllB, Make<CInsertRect>,
     RunInsertRectParams, {}, {EstimateLine::kInsert, 2}, AxonDrawer::kStraight,
     NetworkNode::kRun, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kInserts, 1, 2151}},
    {kRoundInsert, 134, 0, 2200, kTakesAllB, Make<CInsertCir>,
     RunInsertCirParams, {}, {EstimateLine::kInsert, 2}, AxonDrawer::kStraight,
     NetworkNode::kRun, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kInserts, 2, 2201}},
    {kRectTap, 118, 0, 2350, kDuctworkType | kTapType | kTakesAllB,
     Make<CCutRect>, RunCutRectParams, {}, {}, AxonDrawer::kTap,
     NetworkNode::kRun, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kRectDucts, 5, 2351}, StraightDuctsPresent},
    {kRoundTap, 118, 0, 2400, kDuctworkType | kTapType | kTakesAllB,
     Make<CCutCir>, RunCutCirParams, {}, {}, AxonDrawer::kTap,
     NetworkNode::kRun, DesignationRule::kNone, Placing::kByEnds,
     Turning::kNever, SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kRoundDucts, 4, 2401}, StraightDuctsPresent},
    {kRectSOffset, 106, 0, 2450, kDuctworkType | kTakesAllB, Make<CTurnSRect>,
     RunTurnSRectParams, {}, {}, AxonDrawer::kStraight, NetworkNode::kRun,
     DesignationRule::kNone, Placing::kByEnds, Turning::kNever,
     SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kRectDucts, 4, 2451}},
    {kGrille, 182, 0, 2475, kAirTerminalType | kTakesAllB, Make<CReshetka>,
     RunReshetkaParams,
     {.kindText = 2493, .withSecond = true, .noUnfold = true},
     {EstimateLine::kTerminal, 13}, AxonDrawer::kGrille, NetworkNode::kRun,
     DesignationRule::kGrille, Placing::kByPoint, Turning::kNever,
     SchemeMarks::kTerminal, AirFlowText::kEndFlow, UnfoldKind::kNone,
     {MenuGroup::kTerminals, 2, 2475}, GrilleOffered},
    {kPlenumChamber, 156, 0, 2525, kTakesAllB, Make<CCamera>, RunCameraParams,
     {.kindText = 2525, .withSecond = true, .noUnfold = true},
     {EstimateLine::kTerminal, 12}, AxonDrawer::kChamber, NetworkNode::kRun,
     DesignationRule::kByMark, Placing::kByEnds, Turning::kNever,
     SchemeMarks::kEquipment, AirFlowText::kChamberFlow, UnfoldKind::kNone,
     {MenuGroup::kTerminals, 3, 2525}},
    {kAxialFan, 543, 0, 1950, kFan, Make<CVentOs>, RunAxialFanParams,
     EquipmentSpec(), {.fanKind = "Осевой"}, AxonDrawer::kAxialFan,
     NetworkNode::kRun, DesignationRule::kFanMiddle, Placing::kByPoint,
     Turning::kNever, SchemeMarks::kEquipment, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kFans, 2, 1951}},
    {kRoofFan, 511, 0, 2000, kFan, Make<CVentRoof>, RunRoofFanParams,
     EquipmentSpec(), {.fanKind = "Крышный"}, AxonDrawer::kRoofFan,
     NetworkNode::kRun, DesignationRule::kFanMiddle, Placing::kByPoint,
     Turning::kNever, SchemeMarks::kEquipment, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kFans, 3, 2001}},
    {kRectDuctFan, 495, 0, 2550, kFan | kStartsInDuct, Make<CVentCnl>,
     RunRectDuctFanParams, EquipmentSpec(),
     {.fanKind = "Канальный прямоугольного сечения"}, AxonDrawer::kDuctFan,
     NetworkNode::kRun, DesignationRule::kFanMiddle, Placing::kByPointOffDuct,
     Turning::kNever, SchemeMarks::kEquipment, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kFans, 4, 2551}},
    {kRoundDuctFan, 519, 0, 2575, kFan | kStartsInDuct, Make<CVentCnl2>,
     RunRoundDuctFanParams, EquipmentSpec(),
     {.fanKind = "Канальный круглого сечения"}, AxonDrawer::kDuctFan,
     NetworkNode::kRun, DesignationRule::kFanMiddle, Placing::kByPointOffDuct,
     Turning::kNever, SchemeMarks::kEquipment, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kFans, 5, 2576}},
    {kRectFireDamper, 595, 0, 2600,
     kFireDamperType | kStartsInDuct | kTakesAllB, Make<CStopFire>,
     RunFireDamperParams, EquipmentSpec(2604), {EstimateLine::kDamper, 11},
     AxonDrawer::kDamper, NetworkNode::kRun, DesignationRule::kByMark,
     Placing::kByEnds, Turning::kNever, SchemeMarks::kRun, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kDampers, 3, 2600}},
    {kRoundFireDamper, 595, 0, 2625,
     kFireDamperType | kStartsInDuct | kTakesAllB, Make<CStopFire2>,
     RunFireDamperParams, EquipmentSpec(2604), {EstimateLine::kDamper, 11},
     AxonDrawer::kDamper, NetworkNode::kRun, DesignationRule::kByMark,
     Placing::kByEnds, Turning::kNever, SchemeMarks::kRun, AirFlowText::kNone,
     UnfoldKind::kNone, {MenuGroup::kDampers, 4, 2625}},
    {kRectSilencer, 460, 0, 2650, kTakesAllB, Make<CSoundStop>,
     RunSilencerParams, EquipmentSpec(2652), {EstimateLine::kSilencer, 14},
     AxonDrawer::kSilencer, NetworkNode::kRun, DesignationRule::kByMark,
     Placing::kByPointOffDuct, Turning::kNever, SchemeMarks::kRun,
     AirFlowText::kNone, UnfoldKind::kNone, {MenuGroup::kSilencers, 1, 2651}},
    {kRoundSilencer, 460, 0, 2675, kTakesAllB, Make<CSoundStop2>,
     RunSilencerParams, EquipmentSpec(2652), {EstimateLine::kSilencer, 14},
     AxonDrawer::kSilencer, NetworkNode::kRun, DesignationRule::kByMark,
     Placing::kByPointOffDuct, Turning::kNever, SchemeMarks::kRun,
     AirFlowText::kNone, UnfoldKind::kNone, {MenuGroup::kSilencers, 2, 2676}},
    {kDuctRun, static_cast<int>(sizeof(DuctRunRecord)), 0, 0, kTakesAllB,
     nullptr, nullptr, {}, {}, AxonDrawer::kNone, NetworkNode::kRun,
     DesignationRule::kNone, Placing::kByEnds, Turning::kNever,
     SchemeMarks::kNone, AirFlowText::kNone, UnfoldKind::kNone,
     {MenuGroup::kNone, 0, 0}},
    // clang-format on
};
// Stops the build when a type code is added without its row, or a row without its code. There are
// 31 rows, and they follow the type codes: the roof fan, type 24, is the 24th. Only the number is
// compared, so two rows in exchanged places or one code entered twice would still compile; a new
// row has to be put at the place of its code by hand.
static_assert(std::size(kRows) == kLastTypeCode);

}  // namespace

// Collects what the element framework needs from this library and hands it over in one call. It is
// run by the initialiser of kInstalled at the end, where the comma expression calls it and then
// yields true. Objects of one source file are initialised in the order of their definitions, so
// kRows, standing above kInstalled, is ready by then and must stay above it. Objects in other
// source files have no such order, so their initialisers should not count on the families being
// installed.
void InstallElementFamilies() {
  ElementFramework framework;
  // Only the address of the table is handed over. That holds for the whole run because kRows is a
  // constant at namespace scope; a table local to this function would be gone once it returned.
  framework.rows = kRows;
  // The count is taken from the array itself, because the pointer above no longer carries its
  // length. A new row is thus counted without a change here.
  framework.rowCount = static_cast<int>(std::size(kRows));
  // The reading and writing of parameter records are passed as a pair. What one writes the other
  // has to read, so a change to the record's layout concerns both.
  framework.readParams = ReadElementRecord;
  framework.writeParams = WriteElementRecord;
  // A maker instead of a ready object: nothing is constructed during installation, and each call
  // gives a new registry owned by whoever receives it. The lambda captures nothing, so it does not
  // depend on the local framework variable after this function ends.
  framework.newRegistry = [] {
    // Names the base type in the return so that the lambda's result is a pointer to
    // ConnectionRegistry; returning make_unique alone would make it a pointer to CArrVent. This
    // keeps the concrete class known here only as far as the framework's interface goes.
    return std::unique_ptr<ConnectionRegistry>(std::make_unique<CArrVent>());
  };
  // Comes last, when the table, its count, the two record functions and the registry maker are all
  // set. A field added to the framework has to be filled above this call.
  InstallElementFramework(framework);
}

namespace {
// Installed when the library's code is loaded, before any of it runs.
const bool kInstalled = (InstallElementFamilies(), true);
}  // namespace

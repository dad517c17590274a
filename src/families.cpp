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

template <class T>
CElement* Make() {
  return new T();
}

// Flags and the B sizes a new element takes from its remembered parameters.
constexpr uint32_t kDuct = kStraightDuctType | kDuctworkType | kTakesAllB;
constexpr uint32_t kRoundDuctFlags = kStraightDuctType | kDuctworkType;
constexpr uint32_t kFan = kFanType | kTakesAllB;

// How the bill of materials lists equipment: in its own section, without
// unfold area or material.
constexpr ElemSpecFacts EquipmentSpec(int kindText = 0) {
  return {.kindText = kindText,
          .noUnfold = true,
          .equipmentSection = true,
          .noMaterial = true};
}

// code, block size, older block size, name id, flags, maker, dialog; how
// the bill of materials and the estimate list the type, how the diagram
// draws it, its node in the network, how the diagram designates it
const ElemTypeRow kRows[] = {
    // clang-format off
    {kRectDuct, 100, 0, 1000, kDuct, Make<CConstRect>, RunConRectParams,
     {.metres = true}, {}, AxonDrawer::kStraight, NetworkNode::kRun,
     DesignationRule::kDuct},
    {kRectElbow90, 98, 0, 1050, kDuctworkType | kTakesAllB, Make<CTurn90Rect>,
     RunTurnRectParams, {}, {}, AxonDrawer::kElbow, NetworkNode::kBend,
     DesignationRule::kNone},
    {kRectTee, 106, 0, 1100,
     kDuctworkType | kTeeType | kStartsInDuct | kTakesAllB, Make<CThreeRect>,
     RunThreeRectParams, {}, {}, AxonDrawer::kTee, NetworkNode::kBranch,
     DesignationRule::kNone},
    {kRectTransition, 106, 0, 1250,
     kDuctworkType | kTransitionType | kTakesAllB, Make<CRectRect>,
     RunRectRectParams, {}, {}, AxonDrawer::kTransition, NetworkNode::kBend,
     DesignationRule::kNone},
    {kRectRoundTransition, 106, 0, 1300,
     kDuctworkType | kTransitionType | kTakesB1 | kTakesB3, Make<CCirRect>,
     RunCirRectParams, {}, {}, AxonDrawer::kTransition, NetworkNode::kBend,
     DesignationRule::kNone},
    {kRoundDuct, 100, 0, 1350, kRoundDuctFlags, Make<CConstCir>,
     RunConCirParams, {.metres = true}, {}, AxonDrawer::kStraight,
     NetworkNode::kRun, DesignationRule::kDuct},
    {kRoundElbow90, 98, 0, 1400, kDuctworkType, Make<CTurn90Cir>,
     RunTurnCirParams, {}, {}, AxonDrawer::kElbow, NetworkNode::kBend,
     DesignationRule::kNone},
    {kRoundTee, 106, 0, 1450, kDuctworkType | kTeeType | kStartsInDuct,
     Make<CThreeCir>, RunThreeCirParams, {}, {}, AxonDrawer::kTee,
     NetworkNode::kBranch, DesignationRule::kNone},
    {kRoundTransition, 106, 0, 1500, kDuctworkType | kTransitionType,
     Make<CCirCir>, RunCirCirParams, {}, {}, AxonDrawer::kTransition,
     NetworkNode::kBend, DesignationRule::kNone},
    {kCeilingDiffuser, 189, 138, 1550, kAirTerminalType | kTakesB2 | kTakesB3,
     Make<CPlaphCir>, RunPlaphCirParams,
     {.kindText = 598, .noUnfold = true, .noMaterial = true},
     {EstimateLine::kTerminal, 12}, AxonDrawer::kDiffuser, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kRectDamper, 130, 0, 1600, kStartsInDuct | kTakesAllB, Make<CShiftRect>,
     RunShiftRectParams,
     {.kindText = 599, .noUnfold = true, .noMaterial = true},
     {EstimateLine::kDamper, 11}, AxonDrawer::kDamper, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kRoundDamper, 130, 0, 1650, kStartsInDuct, Make<CShiftCir>,
     RunShiftCirParams,
     {.kindText = 599, .noUnfold = true, .noMaterial = true},
     {EstimateLine::kDamper, 11}, AxonDrawer::kDamper, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kRectElbow45, 98, 0, 1700, kDuctworkType | kTakesAllB, Make<CTurn45Rect>,
     RunTurnRectParams, {}, {}, AxonDrawer::kElbow, NetworkNode::kBend,
     DesignationRule::kNone},
    {kRoundElbow45, 98, 0, 1750, kDuctworkType, Make<CTurn45Cir>,
     RunTurnCirParams, {}, {}, AxonDrawer::kElbow, NetworkNode::kBend,
     DesignationRule::kNone},
    {kRadialFan, 429, 0, 1800, kFanType | kTakesB2 | kTakesB3, Make<CVentRad>,
     RunRadialFanParams,
     EquipmentSpec(),
     {.fanKind = "Радиальный"}, AxonDrawer::kRadialFan, NetworkNode::kBend,
     DesignationRule::kAtPoint},
    {kRectInsert, 134, 0, 2150, kTakesAllB, Make<CInsertRect>,
     RunInsertRectParams, {}, {EstimateLine::kInsert, 2},
     AxonDrawer::kStraight, NetworkNode::kRun, DesignationRule::kNone},
    {kRoundInsert, 134, 0, 2200, kTakesAllB, Make<CInsertCir>,
     RunInsertCirParams, {}, {EstimateLine::kInsert, 2}, AxonDrawer::kStraight,
     NetworkNode::kRun, DesignationRule::kNone},
    {kRectTap, 118, 0, 2350, kDuctworkType | kTapType | kTakesAllB,
     Make<CCutRect>, RunCutRectParams, {}, {}, AxonDrawer::kTap,
     NetworkNode::kRun, DesignationRule::kNone},
    {kRoundTap, 118, 0, 2400, kDuctworkType | kTapType | kTakesAllB,
     Make<CCutCir>, RunCutCirParams, {}, {}, AxonDrawer::kTap,
     NetworkNode::kRun, DesignationRule::kNone},
    {kRectSOffset, 106, 0, 2450, kDuctworkType | kTakesAllB, Make<CTurnSRect>,
     RunTurnSRectParams, {}, {}, AxonDrawer::kStraight, NetworkNode::kRun,
     DesignationRule::kNone},
    {kGrille, 182, 0, 2475, kAirTerminalType | kTakesAllB, Make<CReshetka>,
     RunReshetkaParams,
     {.kindText = 2493, .withSecond = true, .noUnfold = true},
     {EstimateLine::kTerminal, 13}, AxonDrawer::kGrille, NetworkNode::kRun,
     DesignationRule::kGrille, GrilleOffered},
    {kPlenumChamber, 156, 0, 2525, kTakesAllB, Make<CCamera>, RunCameraParams,
     {.kindText = 2525, .withSecond = true, .noUnfold = true},
     {EstimateLine::kTerminal, 12}, AxonDrawer::kChamber, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kAxialFan, 543, 0, 1950, kFan, Make<CVentOs>, RunAxialFanParams,
     EquipmentSpec(),
     {.fanKind = "Осевой"}, AxonDrawer::kAxialFan, NetworkNode::kRun,
     DesignationRule::kFanMiddle},
    {kRoofFan, 511, 0, 2000, kFan, Make<CVentRoof>, RunRoofFanParams,
     EquipmentSpec(),
     {.fanKind = "Крышный"}, AxonDrawer::kRoofFan, NetworkNode::kRun,
     DesignationRule::kFanMiddle},
    {kRectDuctFan, 495, 0, 2550, kFan | kStartsInDuct, Make<CVentCnl>,
     RunRectDuctFanParams,
     EquipmentSpec(),
     {.fanKind = "Канальный прямоугольного сечения"}, AxonDrawer::kDuctFan,
     NetworkNode::kRun, DesignationRule::kFanMiddle},
    {kRoundDuctFan, 519, 0, 2575, kFan | kStartsInDuct, Make<CVentCnl2>,
     RunRoundDuctFanParams,
     EquipmentSpec(),
     {.fanKind = "Канальный круглого сечения"}, AxonDrawer::kDuctFan,
     NetworkNode::kRun, DesignationRule::kFanMiddle},
    {kRectFireDamper, 595, 0, 2600,
     kFireDamperType | kStartsInDuct | kTakesAllB, Make<CStopFire>,
     RunFireDamperParams,
     EquipmentSpec(2604),
     {EstimateLine::kDamper, 11}, AxonDrawer::kDamper, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kRoundFireDamper, 595, 0, 2625,
     kFireDamperType | kStartsInDuct | kTakesAllB, Make<CStopFire2>,
     RunFireDamperParams,
     EquipmentSpec(2604),
     {EstimateLine::kDamper, 11}, AxonDrawer::kDamper, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kRectSilencer, 460, 0, 2650, kTakesAllB, Make<CSoundStop>,
     RunSilencerParams,
     EquipmentSpec(2652),
     {EstimateLine::kSilencer, 14}, AxonDrawer::kSilencer, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kRoundSilencer, 460, 0, 2675, kTakesAllB, Make<CSoundStop2>,
     RunSilencerParams,
     EquipmentSpec(2652),
     {EstimateLine::kSilencer, 14}, AxonDrawer::kSilencer, NetworkNode::kRun,
     DesignationRule::kByMark},
    {kDuctRun, static_cast<int>(sizeof(DuctRunRecord)), 0, 0, kTakesAllB,
     nullptr, nullptr, {}, {}, AxonDrawer::kNone, NetworkNode::kRun,
     DesignationRule::kNone},
    // clang-format on
};
static_assert(std::size(kRows) == kDuctRun);

}  // namespace

void InstallElementFamilies() {
  ElementFramework framework;
  framework.rows = kRows;
  framework.rowCount = static_cast<int>(std::size(kRows));
  framework.readParams = ReadElementRecord;
  framework.writeParams = WriteElementRecord;
  framework.newRegistry = [] {
    return std::unique_ptr<ConnectionRegistry>(std::make_unique<CArrVent>());
  };
  InstallElementFramework(framework);
}

namespace {
// Installed when the library's code is loaded, before any of it runs.
const bool kInstalled = (InstallElementFamilies(), true);
}  // namespace

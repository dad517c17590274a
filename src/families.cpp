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
constexpr uint32_t kDuct = kStraightDuctType | kTakesAllB;
constexpr uint32_t kRoundDuctFlags = kStraightDuctType;
constexpr uint32_t kFan = kFanType | kTakesAllB;

// code, block size, older block size, name id, flags, maker, dialog
const ElemTypeRow kRows[] = {
    {kRectDuct, 100, 0, 1000, kDuct, Make<CConstRect>, RunConRectParams},
    {kRectElbow90, 98, 0, 1050, kTakesAllB, Make<CTurn90Rect>,
     RunTurnRectParams},
    {kRectTee, 106, 0, 1100, kTeeType | kStartsInDuct | kTakesAllB,
     Make<CThreeRect>, RunThreeRectParams},
    {kRectTransition, 106, 0, 1250, kTransitionType | kTakesAllB,
     Make<CRectRect>, RunRectRectParams},
    {kRectRoundTransition, 106, 0, 1300, kTransitionType | kTakesB1 | kTakesB3,
     Make<CCirRect>, RunCirRectParams},
    {kRoundDuct, 100, 0, 1350, kRoundDuctFlags, Make<CConstCir>,
     RunConCirParams},
    {kRoundElbow90, 98, 0, 1400, 0, Make<CTurn90Cir>, RunTurnCirParams},
    {kRoundTee, 106, 0, 1450, kTeeType | kStartsInDuct, Make<CThreeCir>,
     RunThreeCirParams},
    {kRoundTransition, 106, 0, 1500, kTransitionType, Make<CCirCir>,
     RunCirCirParams},
    {kCeilingDiffuser, 189, 138, 1550, kAirTerminalType | kTakesB2 | kTakesB3,
     Make<CPlaphCir>, RunPlaphCirParams},
    {kRectDamper, 130, 0, 1600, kStartsInDuct | kTakesAllB, Make<CShiftRect>,
     RunShiftRectParams},
    {kRoundDamper, 130, 0, 1650, kStartsInDuct, Make<CShiftCir>,
     RunShiftCirParams},
    {kRectElbow45, 98, 0, 1700, kTakesAllB, Make<CTurn45Rect>,
     RunTurnRectParams},
    {kRoundElbow45, 98, 0, 1750, 0, Make<CTurn45Cir>, RunTurnCirParams},
    {kRadialFan, 429, 0, 1800, kFanType | kTakesB2 | kTakesB3, Make<CVentRad>,
     RunRadialFanParams},
    {kRectInsert, 134, 0, 2150, kTakesAllB, Make<CInsertRect>,
     RunInsertRectParams},
    {kRoundInsert, 134, 0, 2200, kTakesAllB, Make<CInsertCir>,
     RunInsertCirParams},
    {kRectTap, 118, 0, 2350, kTapType | kTakesAllB, Make<CCutRect>,
     RunCutRectParams},
    {kRoundTap, 118, 0, 2400, kTapType | kTakesAllB, Make<CCutCir>,
     RunCutCirParams},
    {kRectSOffset, 106, 0, 2450, kTakesAllB, Make<CTurnSRect>,
     RunTurnSRectParams},
    {kGrille, 182, 0, 2475, kAirTerminalType | kTakesAllB, Make<CReshetka>,
     RunReshetkaParams, GrilleOffered},
    {kPlenumChamber, 156, 0, 2525, kTakesAllB, Make<CCamera>, RunCameraParams},
    {kAxialFan, 543, 0, 1950, kFan, Make<CVentOs>, RunAxialFanParams},
    {kRoofFan, 511, 0, 2000, kFan, Make<CVentRoof>, RunRoofFanParams},
    {kRectDuctFan, 495, 0, 2550, kFan | kStartsInDuct, Make<CVentCnl>,
     RunRectDuctFanParams},
    {kRoundDuctFan, 519, 0, 2575, kFan | kStartsInDuct, Make<CVentCnl2>,
     RunRoundDuctFanParams},
    {kRectFireDamper, 595, 0, 2600,
     kFireDamperType | kStartsInDuct | kTakesAllB, Make<CStopFire>,
     RunFireDamperParams},
    {kRoundFireDamper, 595, 0, 2625,
     kFireDamperType | kStartsInDuct | kTakesAllB, Make<CStopFire2>,
     RunFireDamperParams},
    {kRectSilencer, 460, 0, 2650, kTakesAllB, Make<CSoundStop>,
     RunSilencerParams},
    {kRoundSilencer, 460, 0, 2675, kTakesAllB, Make<CSoundStop2>,
     RunSilencerParams},
    {kDuctRun, static_cast<int>(sizeof(DuctRunRecord)), 0, 0, kTakesAllB,
     nullptr, nullptr},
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

// The command objects of the library and the move follow-up, made here,
// above every subsystem, so that the dispatcher runs a command without
// knowing the classes that carry it out.
#include "commands.h"

#include "docvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "movevent.h"

CMainVent* CreateCommandObject(int command) {
  switch (command) {
    case 106:
      return new CPlanVent();
    case 116:
      return new CSmetaVent();
    case 105:
    case 107:
    case 108:
    case 109:
    case 111:
    case 112:
    case 113:
    case 114:
    case 115:
    case 117:
      return new CDocVent();
    default:
      return new CMainVent();
  }
}

bool RunCommandWithoutObject(int command) {
  if (command != 110) return false;
  RunDatabaseEditor();
  return true;
}

CMoveVent* NewMoveVent() { return new CMoveVent(); }

void DeleteMoveVent(CMoveVent* moveVent) { delete moveVent; }

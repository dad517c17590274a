// The objects that live as long as the library is loaded, and the pointer
// to the command object of the running command.
#pragma once

#include <string>
#include <vector>

class CDic;
class CListAllBD;
class CGlobalVent;
class CMoveVent;
class CMainVent;

extern CDic* Dic;
extern CListAllBD* ListAllBD;
extern CGlobalVent* GlobalVent;
extern CMoveVent* MoveVent;
// Command object of the running LIBRARYENTRY call; null between calls.
extern CMainVent* CurrentCommand;

// Made above every subsystem (src/commands.cpp), where the classes are
// known: the command object that runs a command of the host's command
// menu, a command that runs without one (110, the database editor; false
// for any other command), and the move follow-up's start and end.
CMainVent* CreateCommandObject(int command);
bool RunCommandWithoutObject(int command);
CMoveVent* NewMoveVent();
void DeleteMoveVent(CMoveVent* moveVent);

// Process attach and detach: create and destroy the four objects above.
void ProcessAttach();
void ProcessDetach();

// Runs one command of the host's command menu, or edits a handed-over
// element when the number lies outside 101..117.
void DispatchCommand(int command);

// What the library-lifetime objects and the command objects did, in order
// ("+CDic", "-CDic", ...): kept for the library's own checks.
std::vector<std::string>& LifetimeLog();

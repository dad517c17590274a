// The command objects of the library and the move follow-up, made here,
// above every subsystem, so that the dispatcher runs a command without
// knowing the classes that carry it out.
#pragma once

class CMainVent;
class CMoveVent;

// The command object that runs a command of the host's command menu.
CMainVent* CreateCommandObject(int command);
// Runs a command that needs no command object (110, the database editor);
// false for any other command.
bool RunCommandWithoutObject(int command);
// The move follow-up's start and end.
CMoveVent* NewMoveVent();
void DeleteMoveVent(CMoveVent* moveVent);

// Gives the shell the element families and what it needs of the element
// framework (factory.h).  Runs when the library's code is loaded, and again,
// to no effect, when the lifetime objects are made.
void InstallElementFamilies();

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

// What the library-lifetime objects and the command objects did, in order
// ("+CDic", "-CDic", ...): kept for the library's own checks.
std::vector<std::string>& LifetimeLog();

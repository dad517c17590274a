// The objects that live as long as the library is loaded.
#include "lifetime.h"

CDic* Dic = nullptr;
CListAllBD* ListAllBD = nullptr;
CGlobalVent* GlobalVent = nullptr;
CMoveVent* MoveVent = nullptr;
CMainVent* CurrentCommand = nullptr;

std::vector<std::string>& LifetimeLog() {
  // Made at the first entry (the load step), so it outlives the unload
  // step, which still writes to it; freed with the module.
  static std::vector<std::string> log;
  return log;
}

// The plenum chamber's parameter dialog.
#include "cameras.h"
#include "servisv.h"
#include "strids.h"

bool RunChamberDialog(int16_t, ElementParams*, bool) {
  ShowLibraryInfo(ids::kNotBuiltText);
  return false;
}

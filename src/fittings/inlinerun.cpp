// Runners of the damper and insert parameter dialogs.  The forms are not
// part of the library yet: each runner answers as a cancelled dialog, so
// the record stays as it came.
#include "insert.h"
#include "shift.h"

bool RunShiftRectDialog(int, ElementParams*) { return false; }
bool RunShiftCirDialog(int, ElementParams*) { return false; }
bool RunInsertRectDialog(int, ElementParams*, short*) { return false; }
bool RunInsertCirDialog(int, ElementParams*, short*) { return false; }

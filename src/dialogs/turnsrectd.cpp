#include "turnsrect.h"
bool RunTurnSRectDialog(int, ElementParams*, uint8_t*) { return false; }

// The system-building loop of commands 103 and 104 and the placement step
// it shares with the editing of handed-over objects.
#pragma once

class CMainVent;

// Build loop of commands 103 (mode 0) and 104 (mode 1): the system dialog,
// then one element of each type chosen in the element menu until the menu is
// cancelled.  False when the command ended before the menu.
bool BuildSystem(CMainVent& command, int mode);
// Places (or re-places the handed-over object as) one element of `type` as
// the active document's kind asks; false when no class makes it.
bool PlaceElement(CMainVent& command, int type);
// Re-places the handed-over element (placing one element of the type when
// nothing is handed over) as the active document's kind asks.
void EditElementByCode(CMainVent& command, int type);

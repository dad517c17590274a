// The project configuration dialog (command 102).
#pragma once

#include "configrec.h"

// Runs the dialog on the record; true on OK.
bool RunProjectConfigDialog(ProjectConfig* config);

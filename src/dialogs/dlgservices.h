// Services of the element dialogs that stand apart from the dialog base:
// the mounting-height display and the size tolerance.  The members of
// TBaseDlg that fill the grid, show the preview, fill and choose in the
// size lists and hand the result back live in dlgservices.cpp as well.
#pragma once

#include "configrec.h"
#include "elemparams.h"
#include "vcl/controls.h"

// Shows the mounting height of a record in a control (metres) and gives it
// in `height` (mm): a vertical-section layer shows the insertion point's y;
// a plan layer the reference elevation of the current level, which a new
// element in a drawing without elements also takes as its elevation.
void ShowMountingHeight(ElementParams* record, const ParamView* layer,
                        vcl::TControl* control, double* height);

// Two sizes are the same within 0.1 mm.
inline bool SameSize(double a, double b) { return a - b < 0.1 && b - a < 0.1; }

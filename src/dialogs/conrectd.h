// The straight-duct dialogs: TConRectDlg sizes a straight rectangular duct
// (type 1), TConCirDlg (concird.h) a straight round one (type 6).  The
// section comes from the type's catalogue table, the length is typed or
// measured in the drawing ("Измерить" hands mode 3 back), the air flow is
// kept in size A of end 3.
#pragma once

#include "constduct.h"
#include "ductdlg.h"
#include "rectdlg.h"

class CElement;

class TConRectDlg : public TDuctDlg<TRectDialog, CConstRect> {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TConRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TConRectDlg"; }

  void InitControls() override;
  // The sizes from the catalogue rows (rows with a piece length below 0.1
  // are not used); the first row that fits S and H gives its values.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  // A duct without a length takes the row's piece length.
  void SetRowLength(double value) override;
};

// Runs the dialog on the record.  OK: the result in *record, *mode := the
// dialog's final mode (3: measure a duct run), true.  Cancel: *mode := 0,
// the record untouched, false.  The first argument is not read.
bool RunConRectDialog(int unused, ElementParams* record, int* mode);

// The parameter dialog of the rectangular duct; after "Измерить" a duct run is
// routed from the duct and the dialog shown again, as the type table names it
// (see ParamsDialogRunner).
bool RunConRectParams(CElement& element, int mode);

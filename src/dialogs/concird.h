// TConCirDlg: the straight round duct's dialog (type 6); see conrectd.h.
#pragma once

#include "cirdlg.h"
#include "conrectd.h"
#include "constduct.h"

class TConCirDlg : public TDuctDlg<TCirDialog, CConstCir> {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TConCirDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TConCirDlg"; }

  void InitControls() override;
  // The diameters of the table; the rows of the chosen diameter give the
  // catalogue values (the last of them) and, to a duct without one, the
  // length (2002 mm when no row gives one).
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
};

bool RunConCirDialog(int unused, ElementParams* record, int* mode);

// The parameter dialog of the round duct, as RunConRectParams, as the type
// table names it (see ParamsDialogRunner).
bool RunConCirParams(CElement& element, int mode);

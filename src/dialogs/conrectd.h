// The straight-duct dialogs: TConRectDlg sizes a straight rectangular duct
// (type 1), TConCirDlg (concird.h) a straight round one (type 6).  The
// section comes from the type's catalogue table, the length is typed or
// measured in the drawing ("Измерить" hands mode 3 back), the air flow is
// kept in size A of end 3.
#pragma once

#include <functional>

#include "convert.h"
#include "rectdlg.h"

class CElement;

class TConRectDlg : public TRectDialog {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TConRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TConRectDlg"; }

  vcl::TLabel* pLabelL = nullptr;
  vcl::TEdit* pEditL = nullptr;
  vcl::TButton* pButtonDist = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TEdit* pEditRashod = nullptr;
  vcl::TEdit* pEditRashodBak = nullptr;
  vcl::TUpDown* pUpDownRashod = nullptr;
  vcl::TButton* pButtonWork = nullptr;

  void InitControls() override;
  // The sizes from the catalogue rows (rows with a piece length below 0.1
  // are not used); the first row that fits S and H gives its values.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  // A duct without a length takes the row's piece length.
  void SetRowLength(double value) override;
  // Closes the dialog with OK and mode 3.
  void MeasureLength();

 private:
  CSpinStep spin_;
};

// Runs the dialog on the record.  OK: the result in *record, *mode := the
// dialog's final mode (3: measure a duct run), true.  Cancel: *mode := 0,
// the record untouched, false.  The first argument is not read.
bool RunConRectDialog(int unused, ElementParams* record, int* mode);

// The parameter dialog of the rectangular duct; after "Измерить" a duct run is
// routed from the duct and the dialog shown again, as the type table names it
// (see ParamsDialogRunner).
bool RunConRectParams(CElement& element, int mode);

// The length and air-flow controls of both straight-duct dialogs, built
// on a dialog and hooked to its handlers.
struct DuctControls {
  vcl::TLabel* lengthLabel = nullptr;
  vcl::TEdit* pEditL = nullptr;
  vcl::TButton* pButtonDist = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TEdit* pEditRashod = nullptr;
  vcl::TEdit* pEditRashodBak = nullptr;
  vcl::TUpDown* pUpDownRashod = nullptr;
  vcl::TButton* pButtonWork = nullptr;
};
// `measure` runs on the measure button.
DuctControls BuildDuctControls(TBaseDlg* dialog, const char* lengthLabelName,
                               CSpinStep* spin, std::function<void()> measure);
// The common part of both dialogs' InitControls after the catalogue
// choice: measure button, length, grid captions, air flow.
void InitDuctControls(TBaseDlg* dialog, const DuctControls& c);
// Mode 3, OK: the measure button's effect on a dialog.
void CloseForMeasure(TBaseDlg* dialog);

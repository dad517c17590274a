// The elbow dialogs: TTurnRectDlg sizes a rectangular elbow of 90° (type 2)
// or 45° (type 13) in one of its two executions, A×B and B×A; TTurnCirDlg
// a round elbow of 90° (type 7) or 45° (type 14).  Section and bend radius
// come from the type's catalogue table.
#pragma once

#include <cstdint>

#include "cirdlg.h"
#include "rectdlg.h"

class CElement;

class TTurnRectDlg : public TRectDialog {
 public:
  TTurnRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TTurnRectDlg"; }

  vcl::TLabel* Label1 = nullptr;
  vcl::TSpeedButton* pSpeedButton0 = nullptr;  // execution A×B
  vcl::TSpeedButton* pSpeedButton1 = nullptr;  // execution B×A
  vcl::TImageList* pImageList = nullptr;

  void InitControls() override;
  // The rows of the record's execution (the other one when none fits) give
  // the sizes, the bend radius and the catalogue values.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  void OnRotate(bool redraw) override;
  // The bend radius of the row the choice matched (0: none).
  void SetRowLength(double value) override;

  // Element type and remembered parameters by the angle code.
  virtual void InitType();
  void SetTypeByAngle();
  int16_t BaseAngleCode() const;
  void ToggleExecution();
  void pSpeedButtonChange(vcl::TObject* sender);

  // The chosen smaller side also stands in rows of the other execution.
  uint8_t OtherExecutionAvailable = 0;

 protected:
  // After a selection pass that found no widths or no heights: whether to
  // pass again (the other execution, then the first row; not while a
  // drawn elbow is edited).
  bool RetrySelection(bool noWidths, bool noHeights, int* retried, double* S);
  // The execution buttons; the other one is offered when its rows hold the
  // height H (otherH, the heights of its rows of the chosen width).
  void UpdateExecutionButtons(double H, int execution,
                              const std::vector<double>& otherH,
                              bool seenOther);

 private:
  std::unique_ptr<vcl::TImageList> images_;
};

class TTurnCirDlg : public TCirDialog {
 public:
  TTurnCirDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TTurnCirDlg"; }

  vcl::TLabel* pLabelIsp = nullptr;
  vcl::TComboBox* pComboBoxIsp = nullptr;

  void InitControls() override;
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  void SetTypeByAngle();

  // The centre-line radius of the row matched (0: none yet).
  double CatalogueRadius = 0;
};

// Run the dialogs modally over the record; on OK the record takes the
// result, and an elbow in plan left bound at end 2 is rebound to end 1.
// Cancel: false, record (and flag) unchanged.  The rectangular runner also
// says whether the catalogue holds the chosen size in the other execution.
bool RunTurnRectDialog(int mode, ElementParams* record, char* otherExecution);
bool RunTurnCirDialog(int mode, ElementParams* record);

// The parameter dialog of the elbows (rectangular: the element also
// keeps whether the other execution is in the table), as the type table names
// it (see ParamsDialogRunner).
bool RunTurnRectParams(CElement& element, int mode);
bool RunTurnCirParams(CElement& element, int mode);

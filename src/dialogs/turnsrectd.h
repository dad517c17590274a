// TTurnSRectDlg: the rectangular S-offset's dialog (type 20).  It keeps the
// rectangular elbow's form (section boxes, the two execution buttons) and
// adds the offset S, an edit with an up-down limited to the offset ranges
// that table 20 gives for the section, the length L among the lengths whose
// range holds the offset, and the measure box: S and L measured later with
// the cursor.  The table is read once, at the first selection.
#pragma once

#include <cstdint>
#include <vector>

#include "elemparams.h"
#include "turndlg.h"
#include "turnsrect.h"

// A length candidate of the chosen section: the offset range [dR, dR2] and
// the length dL that holds for it.  The material stays zeroed.
struct CSmL {
  double dR = 0;
  double dR2 = 0;
  double dL = 0;
  CParamMat mat;
  CSmL() = default;
  CSmL(double r, double r2, double l) : dR(r), dR2(r2), dL(l) {}
};

class TTurnSRectDlg : public TTurnRectDlg {
 public:
  TTurnSRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  ~TTurnSRectDlg() override;
  vcl::AnsiString ClassName() const override { return "TTurnSRectDlg"; }

  vcl::TLabel* pLabelR = nullptr;
  vcl::TEdit* pEditR = nullptr;
  // Hidden: the up-down writes into it, its change handler moves the
  // offset shown in pEditR.
  vcl::TEdit* pEditRBak = nullptr;
  vcl::TUpDown* pUpDown = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TComboBox* pComboBoxL = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;

  void InitType() override;
  void InitControls() override;
  // The reason is not looked at: every change reads the whole choice again.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  void OnChangeAxis() override;
  void OnRotate(bool redraw) override;

  void pEditRExit();
  void pUpDownMouseUp();
  void pEditRBakChange();
  void pComboBoxLChange();
  void pCheckBoxCutClick();

  // The measure box: off and locked where the far end cannot be measured.
  void UpdateMeasureBox();
  // The side box follows the axis box.
  void SyncTurnBox();
  using TBaseDlg::SyncTurnBox;
  // True when the offset lies in one of the section's ranges.  Scrolling
  // (direction +1 or -1) moves an offset beyond the outer bounds onto them
  // and one in a gap onto the next bound in the scroll direction; with
  // message an offset outside every range shows the ranges.
  bool CheckOffsetRange(int* offset, bool message, int direction);
  // The lengths whose offset range holds the offset.
  void FillLengthList(double offset);
  void TakeRowData(double offset);

  std::vector<CSHturnS> Rows;
  std::vector<CSHturnS> Matches;
  double chosenS_ = 0, chosenH_ = 0;  // the section the selection settled on
  // Pairs (dR, dR2) of the chosen section, each range once.
  std::vector<double> OffsetRanges;
  std::vector<CSmL> LengthCandidates;
  double LargestOffset = -1.0;
  double SmallestOffset = 1000000.0;
  // The offset at the first step of a running up-down scroll; 0: none.
  int32_t ScrollStart = 0;
  int32_t ScrollDirection = 0;
  uint8_t Initialised = 0;

 private:
  // Shows the offset in both edits and the up-down without counting it as
  // a scroll step.
  void ShowOffset(int value);
  // The hidden edit takes the offset's text and the up-down its position,
  // a programmatic change that is no scroll step.
  void SyncUpDown();
  bool showingOffset_ = false;
};

// Runs the dialog modally on the record.  OK: the record takes the result,
// *otherExecution whether the table holds the section in the other
// execution, true.  Cancel: false, record and flag unchanged.
bool RunTurnSRectDialog(int mode, ElementParams* record,
                        uint8_t* otherExecution);

// The parameter dialog of the S-offset, as the type table names it (see
// ParamsDialogRunner): the dialog also sets the offset's measuring mode and
// whether the other execution is in the table.
bool RunTurnSRectParams(CElement& element, int mode);

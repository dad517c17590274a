// The rectangular tee dialog (type 3): main run A x B (end 1), branch side
// A2, and one of two executions, "AxB" or "BxA", kept in the record's code
// word; three anchor points, insertion by breaking a straight duct, axis
// and direction.  The sizes come from the tee table: the anchored end is
// chosen freely, the others among the rows that fit it, the rows filtered
// by the execution.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rectdlg.h"
#include "threerect.h"

// --- Execution code words of a rectangular tee ----------------------------
// 0 AxB, 1 BxA, 20 AxB and 21 BxA taken from a row that holds for both; a
// stored 2 reads as 20.  Row kinds of the table (Isp): 0 AxB only, 1 BxA
// only, 2 both.

// Rewrites a code word 2 as 20, then: the row kind holds for the record's
// execution.
bool VariantMatches(ElementParams* record, int16_t rowKind);
// Execution 0 AxB, 1 BxA; a code word "from both" keeps its kind.  Returns
// the code word as it now stands.
int16_t SetRectVariant(ElementParams* record, int16_t execution);

// The axis change of a tee dialog: rotation and side back to 0, the binding
// variant from "Сменить ось", the in-duct box and flag following it (kept
// aside while the axis is changed); the rectangular tee keeps its shown
// sides and branch size.  `box` is the in-duct box.
void OnBranchAxis(TBaseDlg* dialog, vcl::TCheckBox* box);
// The tee dialogs' third anchor point and in-duct box on the binding group
// ("Точка 3", "Вставка с разрывом воздуховода"), the three anchor points
// and the box wired to their handlers; `after` runs after each of them.
void MakeBranchPoints(TBaseDlg* dialog, vcl::TRadioButton*& point3,
                      vcl::TCheckBox*& box, std::function<void()> after);
// The main run is sized freely unless the tee is anchored at its branch
// end 2 without breaking a duct.
bool MainFirst(const ElementParams& record);

class TThreeRectDlg : public TRectDialog {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TThreeRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  ~TThreeRectDlg() override;
  vcl::AnsiString ClassName() const override { return "TThreeRectDlg"; }

  vcl::TLabel* pLabelS2 = nullptr;
  vcl::TComboBox* pComboBoxS2 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TSpeedButton* pSpeedButton0 = nullptr;
  vcl::TSpeedButton* pSpeedButton1 = nullptr;
  vcl::TRadioButton* pRadioButtonPoint3 = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;

  void InitControls() override;
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;

  // Writes the branch side into end 2 for the record's execution, binding
  // variant and rotation.
  void ApplyBranchSize();
  // An execution button released: the execution changes when it differs.
  void OnExecutionButton(int16_t execution);

  std::vector<CSH33> CatalogueRows;
  double BranchSide = 0;
  uint8_t ExecutionPressed = 0;

 private:
  void pComboBoxS2Change();
  void FormHide();
};

// The rectangular tee's dialog runner: true on OK with the record replaced
// by the dialog's result; false on cancel, the record unchanged.
bool RunThreeRectDialog(int mode, ElementParams* record);

// The parameter dialog of the rectangular tee, as the type table names it
// (see ParamsDialogRunner).
bool RunThreeRectParams(CElement& element, int mode);

// TBaseDlg: the form every element parameter dialog derives from.  It holds
// the controls all of them share (material, sheet thickness, view options,
// anchor point, mounting height, preview panel, result grid, insulation),
// the edited copy of the element's record and the record as it came in,
// the dialog mode that decides what the user may change, and the rules by
// which one of the two records leaves the dialog.
//
// Modes: 0 anchor point fixed; 1 placing a new element or editing a placed
// one; 2 opened from the placement context menu; 3 handed back by the
// straight-duct dialogs to ask for a measured duct run; 4 sizes and place
// fixed by the caller; 10 view only.
#pragma once

#include <cstdint>
#include <vector>

#include "configrec.h"
#include "dlg.h"
#include "dlgservices.h"
#include "elemparams.h"
#include "gdraft5.h"

class TBaseDlg : public TDlg {
 public:
  // The record is copied twice: the edited copy (Params) and the incoming
  // one (InParams); the caller's record is not touched.
  TBaseDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  ~TBaseDlg() override;
  vcl::AnsiString ClassName() const override { return "TBaseDlg"; }

  // --- Controls -----------------------------------------------------------
  vcl::TGroupBox* pGroupPar = nullptr;
  vcl::TLabel* pLabelMat = nullptr;
  vcl::TComboBox* pComboBoxMarka = nullptr;
  vcl::TLabel* pLabelS = nullptr;
  vcl::TComboBox* pComboBoxT = nullptr;
  vcl::TGroupBox* pGroupVid = nullptr;
  vcl::TCheckBox* pCheckBoxRotor = nullptr;
  vcl::TCheckBox* pCheckBoxTurn = nullptr;
  vcl::TCheckBox* pCheckBoxNos = nullptr;
  vcl::TButton* pButtonRotor = nullptr;
  vcl::TGroupBox* pGroupPriv = nullptr;
  vcl::TRadioButton* pRadioButtonPoint1 = nullptr;
  vcl::TRadioButton* pRadioButtonPoint2 = nullptr;
  vcl::TLabel* pLabelH = nullptr;
  vcl::TEdit* pEditH = nullptr;
  vcl::TPanel* pShowPanel = nullptr;
  vcl::TPaintBox* pShow = nullptr;
  vcl::TStringGrid* pGrid = nullptr;
  vcl::TCheckBox* pCheckBoxPkr = nullptr;

  // --- TDlg slots ---------------------------------------------------------
  // Fills the common controls; subclasses call it first.
  void InitControls() override;
  // The inherited loop; on true the command object's insulation flag
  // follows the insulation box.
  bool RunUntilValid() override;

  // --- Slots of the element dialogs ---------------------------------------
  // Air-flow unit converter on the control's text, then its range check.
  virtual void ConvertFlowEdit(vcl::TWinControl* control);
  virtual void SelectThickness();
  // 0 initial choice, 1 the first size box changed, 2 the second.
  virtual void SelectFromCatalogue(int reason) = 0;
  // The material box's text of a code; "-" when unknown or size <= 0.
  virtual vcl::AnsiString MaterialName(int code, int size);
  virtual void LoadMaterials();
  virtual void LoadAllMaterials();
  virtual void ShowHeight();
  virtual void ReadHeight();
  virtual void EnableRotateButton();
  // Enables and disables by the mode; true when the anchor point may be
  // changed.
  virtual bool ApplyMode();
  virtual void ShowPreviewOnce();
  virtual void ShowEmptyPreview();
  virtual void DrawPreview() {}
  // The box of the section sizes the catalogue table fills; null when the
  // dialog has none.
  virtual vcl::TComboBox* SizeList() { return nullptr; }
  // An editable size list the table left empty while the element has no
  // section of its own: OK is disabled and the user is told which table
  // gave no sizes (once).
  void CheckSizeList();
  virtual void ShowCalculation() {}
  virtual bool OnPoint1();
  virtual bool OnPoint2();
  virtual void LockByAxis(vcl::TWinControl* control);
  virtual void OnChangeAxis();
  virtual void OnRotate(bool redraw);
  virtual void OnTurnSection();
  virtual void OnChangeDirection();
  virtual void OnHeightExit();
  virtual void OnMaterialChange();
  void OnThicknessChange();

  // --- Services -----------------------------------------------------------
  // The result: the edited record when the input is valid (and was not
  // left invalid on the way to Cancel), else the incoming one.
  void GetParams(ElementParams* out) const;
  void SetGridCaption(int column, const vcl::AnsiString& text);
  void SetGridText(int column, const vcl::AnsiString& text);
  // "-" unless the text reads as a number above 0.0001.
  void SetGridNumber(int column, const vcl::AnsiString& text);
  void SetGridRange(int column, const vcl::AnsiString& low,
                    const vcl::AnsiString& high);
  // Shows a host group in the preview panel once the form is active; the
  // group shown before is released.  Other references are ignored.
  void ShowPreviewObject(HostRef object);
  // Items read as integers, rewritten as "%i" in descending order.
  static void SortComboDescending(vcl::TComboBox* box);
  static void FillSortedCombo(const vcl::TStringList* list, vcl::TComboBox* box,
                              double* value);
  static void SelectComboNumber(vcl::TComboBox* box, double* value);
  // Index of the value, -1 when absent (item 0 is then selected).  An empty
  // box keeps the value.
  static int SelectComboValue(vcl::TComboBox* box, int* value);
  void ShowMaterialAndMass(int massColumn, int areaColumn, int unused);
  void ShowLengthAndMass();
  void ToggleGridFit();

  // --- Members of the view, size and branch controls ----------------------
  void OrderSizeSides();
  void OnSize1Change(vcl::TComboBox* box);
  void OnSize2Change(vcl::TComboBox* box);
  void UpdateRotateBox();
  void ShowRotorCaption();
  void UpdateInDuctBox(vcl::TCheckBox* box);
  void UpdateBranchBoxes(vcl::TCheckBox* box);
  void SyncTurnBox(bool allow);
  void EnableIfEditable(vcl::TControl* control);
  void AllowedViewChanges(bool* rotate, bool* direction, bool* axis) const;
  void OnBranchPoint(vcl::TRadioButton* button, vcl::TCheckBox* box);
  void EnableRotateAndCalc();
  void OnLengthEdit(vcl::TWinControl* control, bool read);

  // --- Handlers subclass forms hook to their own controls ------------------
  void pEditEnter(vcl::TObject* sender);
  void pEditKeyPress(vcl::TObject* sender, char& key);
  void pEditLExit(vcl::TObject* sender);
  void pEditLKeyUp(vcl::TObject* sender);
  void pEditRashodExit(vcl::TObject* sender);
  void pCheckBoxCutMouseUp(vcl::TObject* sender);

  // --- State ----------------------------------------------------------------
  int32_t ElementType = 0;
  int32_t Mode = 0;
  bool SizeListReported = false;
  ElementParams Params;
  ElementParams InParams;
  uint8_t EmptyPreviewShown = 0;
  float ShownArea = 0;
  float ShownMass = 0;
  int32_t GridMouseX = 0;
  int32_t GridMouseY = 0;
  int16_t Activated = 0;
  std::vector<int16_t> MaterialCodes;
  uint8_t SavedInDuct = 0;
  uint8_t InDuctPossible = 1;
  ParamView LayerView;
  double MountingHeight = 0;
  int16_t RotationPositions = 1;
  int32_t CatalogueSource = 0;
  int32_t CatalogueRelation = 0;
  uint8_t Editable = 1;
  uint8_t FormCreated = 0;
  // The preview group on show (0: none); released when replaced.
  HostRef PreviewGroup = 0;

 protected:
  // Subclass forms move the common controls to fit their size.
  void BuildForm();

 private:
  void FormCreate();
  void FormActivate();
  void FormHide();
  void FormMouseMove();
  void pButtonCancelMouseMove();
  void pButtonOkClick();
  void pGridDrawCell(int col, int row, vcl::TRect rect,
                     vcl::TGridDrawState state);
  void pGridMouseMove(int x, int y);
  void pGridDblClick();
  void ReleasePreview();
};

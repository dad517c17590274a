// TCameraDlg: the plenum chamber's dialog (type 22).  The user chooses the
// connection kind (round or rectangular inlet and outlet), where the outlet
// sits on the body (the execution) and the air flow; the dialog offers the
// chamber models of table 22 that fit, shows the chosen model's sizes, flow
// range, body material and mass, the sketch with the elevations of the two
// connections, and the regulator characteristic for the pressure loss.
// Under a grille it offers only the executions of the grille's chamber
// model and keeps the grille's flow.
#pragma once

#include <cstdint>
#include <vector>

#include "basedlg.h"
#include "cameras.h"
#include "convert.h"
#include "termflow.h"

// The connection kind of a chamber by the second sizes of its inlet and
// outlet: 0 round-round, 1 round-rectangular, 2 rectangular-round, 3
// rectangular-rectangular.  A size not above 0.1 is round.
int16_t ConnectionKindOf(double inletB, double outletB);
// The text of an execution code (2529 side, 2530 top or bottom, 2528 rear
// for every other code).
vcl::AnsiString ExecutionText(int code);

class CElement;

class TCameraDlg : public TBaseDlg, public TerminalFlowRow {
 public:
  TCameraDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TCameraDlg"; }

  vcl::TLabel* pLabelIsp = nullptr;
  vcl::TSpeedButton* pSpeedButton1 = nullptr;
  vcl::TSpeedButton* pSpeedButton2 = nullptr;
  vcl::TSpeedButton* pSpeedButton3 = nullptr;
  vcl::TSpeedButton* pSpeedButton4 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TComboBox* pComboBoxIsp = nullptr;
  vcl::TButton* pButtonCho = nullptr;
  vcl::TButton* pButtonHar = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TComboBox* pComboBoxObozn = nullptr;
  vcl::TCheckBox* pCheckBoxVozdRaspr = nullptr;
  vcl::TGroupBox* GroupBox4 = nullptr;
  vcl::TComboBox* pComboBoxVozdRaspr = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TEdit* pEditHPoint1 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TEdit* pEditHPoint2 = nullptr;

  void SetGrilleMode(bool on);

  void InitControls() override;
  void SelectThickness() override {}
  void SelectFromCatalogue(int reason) override;
  void LoadMaterials() override { LoadAllMaterials(); }
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  void LockByAxis(vcl::TWinControl*) override {}
  void OnChangeAxis() override;
  void OnRotate(bool redraw) override;
  bool OnPoint1() override;
  bool OnPoint2() override;

  // Writes the chosen execution into the record and the end points the
  // chamber computes for it.
  void ApplySelection();

  // Every available execution of table 22 in catalogue order (within a
  // row: left or right, top or bottom, rear), the execution texts of each
  // connection kind, and those that fit the current choice.
  std::vector<CSHCam> Executions;
  std::vector<vcl::AnsiString> ExecutionTexts[4];
  std::vector<CSHCam> Candidates;
  CSHCam Selected;
  CSHCam Nearest;
  vcl::AnsiString ModelName;
  vcl::AnsiString TerminalName;
  int16_t ConnectionKind = -1;
  int16_t SavedRotation = 0;
  uint8_t Initialised = 0;
  uint8_t GrilleMode = 0;

 private:
  void BuildForm();
  bool LoadExecutions();
  void AddExecution(const CSHCam& e);
  vcl::TSpeedButton* KindButton(int kind) const;
  bool TryConnectionKind(vcl::TSpeedButton* button);
  void ApplyConnectionKind(vcl::TSpeedButton* button);
  bool ReadFlow();
  void ReadExecutionText();
  void ShowExecutionText();
  void PressKindButton();
  void ClearSelection();
  void SelectCandidateByName();
  void RefreshRecord();
  void UpdateOkButton();
  void UpdateTerminalBox();
  void DisableTerminalBox();
  void ShowCharacteristic(bool show);

  void pSpeedButton1MouseUp(vcl::TSpeedButton* button);
  void pEditWorkChange();
  void pButtonChoClick();
  void pComboBoxIspChange();
  void pComboBoxOboznChange();
  void pCheckBoxVozdRasprMouseUp();

  uint8_t tableRead_ = 0;
};

// Runs the chamber dialog on a record (grille mode: the chamber under a
// grille): true on OK with the record filled; false on cancel, the record
// untouched.
bool RunChamberDialog(int16_t mode, ElementParams* record, bool grilleMode);
// The plenum chamber's parameter dialog, as the type table names it (see
// ParamsDialogRunner).
bool RunCameraParams(CElement& element, int mode);

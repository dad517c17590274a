// TReshetkaDlg: the grille's dialog (type 21).  The user gives the air flow
// of the room, the number of grilles and the placement (ceiling or wall);
// "Выбрать" keeps the rows of table 21 whose flow range holds the flow of
// one grille and lists their designations (the nearest range is named when
// none fits).  The grille may be mounted on a tap of a straight duct or on
// the plenum chamber its row names; the characteristic window gives the
// pressure at the regulator position.  The ceiling diffuser's dialog
// derives from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basedlg.h"
#include "convert.h"
#include "reshetkas.h"
#include "termflow.h"

class CElement;

class TReshetkaDlg : public TBaseDlg, public TerminalFlowRow {
 public:
  TReshetkaDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TReshetkaDlg"; }

  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TEdit* pEditCount = nullptr;
  vcl::TEdit* pEditCountBak = nullptr;
  vcl::TUpDown* pUpDownCount = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TComboBox* pComboBoxSet = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TComboBox* pComboBoxObozn = nullptr;
  vcl::TButton* pButtonCho = nullptr;
  vcl::TButton* pButtonHar = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;
  vcl::TCheckBox* pCheckBoxCam = nullptr;
  vcl::TGroupBox* GroupBox4 = nullptr;
  vcl::TComboBox* pComboBoxCam = nullptr;
  vcl::TButton* pButtonCam = nullptr;

  // --- Slots of the dialog base -------------------------------------------
  void InitControls() override;
  void SelectThickness() override {}
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  void OnRotate(bool redraw) override;
  void OnChangeAxis() override;

  // --- Added slots --------------------------------------------------------
  virtual void ResetAngle();
  virtual bool FillLists();
  virtual void SplitModeCode();
  virtual void SetCaptionByFlow();
  virtual bool LoadCatalogue();
  virtual bool RowFitsPlacement(const CSHResh& row);
  virtual void AddPlacementItems(const CSHResh& row);
  virtual bool TakeFirstRow();

  // The chosen row into the record.
  void StoreSelection();
  void ClearSelection();
  // The placement the box shows: 0 ceiling, 1 wall.
  int ChosenPlacement() const;

  // The rows held (of the flow kind), those that fit the flow of one
  // grille, those of the designation; the current and the nearest row.
  std::vector<CSHResh> Rows;
  std::vector<CSHResh> Fitting;
  std::vector<CSHResh> Named;
  CSHResh Current;
  CSHResh Nearest;
  // The plenum chamber's record while the grille sits on one.
  ElementParams ChamberRecord;
  vcl::AnsiString Designation;
  vcl::AnsiString ChamberName;
  int FlowKind = 0;
  uint8_t NewElement = 0;
  uint8_t Ready = 0;
  uint8_t SecondPass = 1;
  // Whether the dialog offers the tap (the ceiling diffuser's does not).
  uint8_t TapOffered = 1;
  int16_t SavedSide = -1, SavedRotation = -1, SavedBinding = -1;

 protected:
  void BuildForm();
  void UpdateGrilleFlow();
  void UpdateOkButton();
  void UpdateMountOptions(int kind);
  void CheckTapAvailable(bool show);
  void SyncTapControls(bool tapOn);
  void SyncDirectionBox();
  void ChooseChamberRow();
  void ApplyDesignation();
  void ShowCharacteristic(bool show);
  // Whether table 22 holds the model (looked up once per name).
  bool ChamberExists(const vcl::AnsiString& model);
  bool Editing() const;

  void pEditChange();
  bool pEditWorkExit();
  bool pEditCountExit();
  void pComboBoxSetChange();
  void pComboBoxOboznChange();
  void pButtonChoClick();
  void pCheckBoxCutMouseUp();
  void pCheckBoxCamMouseUp();
  void pComboBoxCamChange();
  void pButtonCamClick();

  CSpinStep CountSpin;
  bool RangeOk = true;
  int16_t DirectionSide = -1;
  int CharacteristicTopic = 2056;
  std::map<std::string, bool> chambers_;
};

// Runs the grille dialog on the grille's record and its chamber member's
// record: true on OK with both filled; false on cancel, both untouched.
bool RunGrilleDialog(int16_t mode, ElementParams* grille,
                     ElementParams* chamber);
// The grille's parameter dialog, as the type table names it.
bool RunReshetkaParams(CElement& element, int mode);

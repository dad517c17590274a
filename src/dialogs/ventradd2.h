// TVentRadDlg2: the radial fan dialog ("Вентилятор радиальный").  The user
// states the duty point, the purpose and the design; "Выбрать" offers the
// fan sizes whose ranges hold the duty, and for the chosen size its
// directions of rotation, the casing positions allowed with that rotation
// (with their pictures) and its motors.  The chosen row shows in the grid
// and in a preview drawn by a temporary fan; the elevations of the two
// ports follow the installation height.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commdlg4.h"
#include "fanrows.h"
#include "ventrad.h"

class TVentRadDlg2 : public TCommonDlg2 {
 public:
  TVentRadDlg2(vcl::TComponent* owner, const RadialFanData& fan,
               const ElementParams& record, int mode);
  ~TVentRadDlg2() override;
  vcl::AnsiString ClassName() const override { return "TVentRadDlg2"; }

  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TComboBox* pComboBoxMarka = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TComboBox* pComboBoxIspKonstr = nullptr;
  vcl::TLabel* Label5 = nullptr;
  vcl::TComboBox* pComboBoxDir_Rot = nullptr;
  vcl::TLabel* Label6 = nullptr;
  vcl::TComboBox* pComboBoxAng = nullptr;
  vcl::TImageList* pImageListRight = nullptr;
  vcl::TImageList* pImageListLeft = nullptr;
  vcl::TCheckBox* pCheckBoxSetInsert = nullptr;
  vcl::TGroupBox* pGroupVid2 = nullptr;
  vcl::TRadioButton* pRadioButtonRot0 = nullptr;
  vcl::TRadioButton* pRadioButtonRot1 = nullptr;
  vcl::TRadioButton* pRadioButtonRot2 = nullptr;
  vcl::TRadioButton* pRadioButtonRot3 = nullptr;
  vcl::TRadioButton* pRadioButtonViewUP = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TEdit* pEditH1 = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TEdit* pEditH2 = nullptr;

  // --- Overrides -----------------------------------------------------------
  void InitControls() override;
  void StoreResult() override;
  void DrawPreview() override;
  // Either duty-point edit changed.
  void CheckDutyValues() override;
  void SetElementType() override;

  // --- Selection -------------------------------------------------------------
  void LoadCatalogue();
  void SelectFans();
  void FillCasingAngles(int rotationIndex, const CRecordVentRad& row,
                        int16_t* angle);
  void SelectMotor(const vcl::AnsiString& motor);
  void ShowChosenRecord();
  void UpdateOkButton();
  // The "Выбрать" message: no size fits, and the nearest ranges.
  vcl::AnsiString NoFanMessage(double flow, double pressure) const;

  // --- Handlers
  // ---------------------------------------------------------------
  void pButtonCalcClick();
  void pButtonHarClick();
  void pComboBoxMarkaChange();
  void pComboBoxDir_RotChange();
  void pComboBoxAngChange();
  void pComboBoxAngDrawItem(int index, vcl::TRect rect);
  void pRadioButtonViewClick();
  void pCheckBoxSetInsertMouseUp();
  void pEditHChange();
  void pEditHExit();
  void pEditWorkExit(vcl::TObject* sender);

  // --- State -----------------------------------------------------------------
  RadialFanData Fan;
  // 0 left ("левое"), 1 right ("правое").
  int32_t RotationIndex = 1;
  CRecordVentRad Chosen;
  double FloorElevation = 0;
  // The chosen row's h plus the outlet rise of the previewed fan.
  double OutletOffset = 0;
  std::vector<CRecordVentRad> AllRows;
  std::vector<CRecordVentRad> Candidates;
  std::vector<CRecordVentRad> SizeRows;
  // The rows nearest to the duty by flow (A) and by pressure (B), and
  // whether any row of the design and purpose was met.
  CRecordVentRad NearestFlow;
  CRecordVentRad NearestPressure;
  bool NearestFound = false;

 private:
  std::unique_ptr<vcl::TImageList> rightPictures_;
  std::unique_ptr<vcl::TImageList> leftPictures_;
};

// The radial fan dialog on the record and the fan data (mode 10: view
// only): on OK the record, the fan data and the chosen row's dimensions.
bool RunRadialFanDialog(int mode, ElementParams* record, RadialFanData* fan);
// The radial fan's parameter dialog, as the type table names it.
bool RunRadialFanParams(CElement& element, int mode);

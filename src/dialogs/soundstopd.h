// The silencer dialogs: TSoundStopDlg ("Шумоглушитель прямоугольного
// сечения", type 29) and TSoundStopDlg2 ("Шумоглушитель круглого сечения",
// type 30, with the coaxial and offset execution buttons).  The user gives
// the air flow and the air speed in the free section; the dialog lists the
// type sizes of the purpose and design whose free section is large enough,
// shows the chosen one in the grid and its characteristic, and sets the
// view, binding and insertion options.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commdlg4.h"
#include "soundstop.h"

class CElement;

class TSoundStopDlg : public TCommonDlg2 {
 public:
  TSoundStopDlg(vcl::TComponent* owner, const CSHSoundStopCom& record,
                const ElementParams& params, int mode);
  ~TSoundStopDlg() override;
  vcl::AnsiString ClassName() const override { return "TSoundStopDlg"; }

  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TComboBox* pComboBoxIspKonstr = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TComboBox* pComboBoxMarka = nullptr;
  vcl::TLabel* pLabelSpeed = nullptr;
  vcl::TEdit* pEditSpeed = nullptr;
  vcl::TUpDown* pUpDownSpeed = nullptr;
  vcl::TGroupBox* pGroupVid = nullptr;
  vcl::TCheckBox* pCheckBoxNos = nullptr;
  vcl::TCheckBox* pCheckBoxRotor = nullptr;
  vcl::TCheckBox* pCheckBoxTurn = nullptr;
  vcl::TButton* pButtonRotor = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;

  // --- Overrides ---------------------------------------------------------
  void InitControls() override;
  void StoreResult() override;
  void DrawPreview() override;
  void UpdateSelection() override;
  void SetElementType() override { ElementType = kRectSilencer; }
  void SetGridCaptions() override;

  // --- New slots ---------------------------------------------------------
  virtual void SyncOptions();
  void RefreshOptions() { SyncOptions(); }
  // Reads the table again while it is empty; says so once.
  virtual void LoadCatalogue();
  bool EmptyTableReported = false;
  void SelectSilencer(bool reset, bool takeRow, bool showMessage);
  void FillDesignList();
  // Lists the designs of the rows (those the design list names) and ends on
  // `keep`, else on the first; the record takes the design shown.
  void ShowDesigns(const std::vector<CSHSoundStopCom>& rows,
                   const vcl::AnsiString& keep);
  virtual void MarkExecution(int, bool) {}
  virtual void ClearExecutions() {}
  virtual void SetExecutionButtons(int) {}
  virtual bool AcceptsExecution(int) { return true; }
  // The section's columns of the grid; returns the last of them.
  virtual int ShowSectionValues();
  void ShowRecordValues();

  // --- Handlers ------------------------------------------------------------
  void pComboBoxIspNaznChange();
  void pComboBoxIspKonstrChange();
  void pButtonCalcClick();
  void pEditSpeedKeyUp();
  void pEditDutyChange();
  void pComboBoxMarkaChange();
  void pButtonHarClick();
  void pCheckBoxMouseUp();
  void pEditHChange();

  // The required free-section area from the flow and speed boxes (a speed
  // below 0.1 becomes 1).
  void ReadDuty();
  // The characteristic of the chosen type size, shown or hidden.
  void RunCharacteristic(bool show);
  // The design index of the design box's text; -1 when none.
  int SelectedDesign() const;

  // --- State ---------------------------------------------------------------
  CSHSoundStopCom Current;
  double Flow = 0;
  double Loss = 0;
  int32_t Speed = 4;
  std::vector<CSHSoundStopCom> AllRows;
  std::vector<CSHSoundStopCom> Candidates;
  std::unique_ptr<vcl::TStringList> DesignNames;
  double RequiredArea = 0;
  uint8_t Ready = 0;

 protected:
  // Storing the mounting height: the insertion point's y (section) or the
  // axis elevation (plan).
  void StoreHeight();
};

class TSoundStopDlg2 : public TSoundStopDlg {
 public:
  TSoundStopDlg2(vcl::TComponent* owner, const CSHSoundStopCom& record,
                 const ElementParams& params, int mode);
  vcl::AnsiString ClassName() const override { return "TSoundStopDlg2"; }

  vcl::TSpeedButton* pSpeedButton1 = nullptr;
  vcl::TSpeedButton* pSpeedButton2 = nullptr;
  vcl::TLabel* Label1 = nullptr;

  void SetElementType() override { ElementType = kRoundSilencer; }
  void SetGridCaptions() override;
  void SyncOptions() override;
  void LoadCatalogue() override;
  void MarkExecution(int variant, bool enable) override;
  void ClearExecutions() override;
  void SetExecutionButtons(int variant) override;
  bool AcceptsExecution(int variant) override;
  int ShowSectionValues() override;

  void pSpeedButtonMouseUp(int variant);

  bool Coaxial = false, Offset = false;
  bool SavedCoaxial = false, SavedOffset = false;
};

// The dialogs on a silencer's record (mode 10: view only): true on OK with
// the record and values taken from the dialog.
bool RunRectSilencerDialog(int mode, ElementParams* params,
                           CSHSoundStopCom* record);
bool RunRoundSilencerDialog(int mode, ElementParams* params,
                            CSHSoundStopCom* record);
// The silencers' parameter dialog, as the type table names it.
bool RunSilencerParams(CElement& element, int mode);

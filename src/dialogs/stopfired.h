// The fire damper dialogs: TStopFireDlg2 ("Клапан огнезадерживающий
// круглого сечения", type 28) and TStopFireDlg ("... прямоугольного
// сечения", type 27, with the second side).  The user narrows the table by
// purpose, section, installation, fire-resistance limit and drive; the type
// sizes whose air-flow range holds the working flow are listed, the chosen
// one is shown in the grid with its characteristic, and the view and
// binding options follow the installation kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commdlg4.h"
#include "elemtypes.h"
#include "stopfire.h"

class CElement;

class TStopFireDlg2 : public TCommonDlg2 {
 public:
  TStopFireDlg2(vcl::TComponent* owner, const ElementParams& params, int mode,
                int type = kRoundFireDamper);
  ~TStopFireDlg2() override;
  vcl::AnsiString ClassName() const override { return "TStopFireDlg2"; }

  vcl::TLabel* pLabelS1 = nullptr;
  vcl::TComboBox* pComboBoxS1 = nullptr;
  vcl::TLabel* pLabelSet = nullptr;
  vcl::TComboBox* pComboBoxSet = nullptr;
  vcl::TLabel* pLabelFire = nullptr;
  vcl::TComboBox* pComboBoxFire = nullptr;
  vcl::TGroupBox* GroupBox4 = nullptr;
  vcl::TComboBox* pComboBoxPr = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TComboBox* pComboBoxMarka = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;
  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TCheckBox* pCheckBoxRotor = nullptr;
  vcl::TCheckBox* pCheckBoxTurn = nullptr;
  vcl::TCheckBox* pCheckBoxNos = nullptr;
  vcl::TRadioButton* pRadioButtonPoint3 = nullptr;

  // --- Overrides ---------------------------------------------------------
  void InitControls() override;
  void StoreResult() override;
  void DrawPreview() override;
  void SetGridCaptions() override;
  void SyncTurnControls(bool toControls, vcl::TCheckBox* rotationBox,
                        vcl::TCheckBox* sideBox, vcl::TCheckBox* axisBox,
                        vcl::TCheckBox* inDuctBox,
                        vcl::TControl* inDuctDependent) override;
  void SyncPointControls(bool toControls) override;
  void CheckDutyValues() override;
  void SetElementType() override {}

  // --- New slots ---------------------------------------------------------
  // The current damper's section from the size boxes.
  virtual void ReadSectionSizes();
  // The candidates (rows of the damper's purpose and section) and, when
  // rebuilding, the size boxes.
  virtual void FillSizeLists(bool rebuild);
  // The table of the dialog's type as records, in table order; false when
  // the table does not open.
  virtual bool ReadRows(std::vector<CRecordSFX>* rows);

  // --- Selection -------------------------------------------------------------
  // The type sizes for the boxes' options and the flow; `button` when
  // "Выбрать" asked (then a failed choice is told).
  void pButtonCalcClick(bool button);
  void pComboBoxMarkaChange();
  void pCheckBoxRotorMouseUp();
  void pCheckBoxNosMouseUp();
  void pRadioButtonPoint3MouseUp();
  void pCheckBoxCutMouseUp();
  void pButtonHarClick();

  void LoadCatalogue();
  // The installation, fire-limit and drive boxes from the candidates.
  void FillOptionLists();
  // The current mark applied: the row, its characteristic, the grid.
  void ApplyMark();
  void RunCharacteristic(bool show);
  // The installation index of its box (-1 none); the axis choice follows
  // it (horizontal: off, vertical: on).
  int GetInstallationIndex();
  void SetFireLimitText(int index);
  void SetFireLimitFromRecord(bool fallback, const CRecordSFX& record);

  // --- State -----------------------------------------------------------------
  CRecordSFX Current;
  std::vector<CRecordSFX> Rows;
  std::vector<CRecordSFX> Candidates;
  std::string FireLimit;
  bool TableOpen = false;

 protected:
  // Whether a candidate matches the option boxes, and its range holds Q.
  bool MatchesOptions(const CRecordSFX& row);
  static bool HoldsFlow(const CRecordSFX& row, double flow);
  double Flow() const;
};

class TStopFireDlg : public TStopFireDlg2 {
 public:
  TStopFireDlg(vcl::TComponent* owner, const ElementParams& params, int mode);
  vcl::AnsiString ClassName() const override { return "TStopFireDlg"; }

  vcl::TLabel* pLabelH1 = nullptr;
  vcl::TComboBox* pComboBoxH1 = nullptr;

  void ReadSectionSizes() override;
  void FillSizeLists(bool rebuild) override;
  bool ReadRows(std::vector<CRecordSFX>* rows) override;

  void pComboBoxS1Change();
};

// The dialogs on a damper's values and record (mode 10: view only): true on
// OK with both taken from the dialog, else both unchanged.
bool RunRoundFireDamperDialog(int mode, ElementParams* params,
                              CRecordSFX* record);
bool RunRectFireDamperDialog(int mode, ElementParams* params,
                             CRecordSFX* record);
// The fire dampers' parameter dialog, as the type table names it.
bool RunFireDamperParams(CElement& element, int mode);

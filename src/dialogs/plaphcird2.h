// TPlaphCirDlg2: the ceiling diffuser's dialog (type 10), the grille's
// dialog on the rows of table 10.  Beyond the grille's it chooses the face
// shape (round, square, rectangular), shows the binding point, has no tap
// option, and opens a diffuser stored in the older block form by finding
// its catalogue row again.
#pragma once

#include <cstdint>

#include "plaphcir.h"
#include "reshetkad.h"

class TPlaphCirDlg2 : public TReshetkaDlg {
 public:
  TPlaphCirDlg2(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TPlaphCirDlg2"; }

  vcl::TLabel* pLblRec = nullptr;
  vcl::TSpeedButton* pBtn_0 = nullptr;
  vcl::TSpeedButton* pBtn_1 = nullptr;
  vcl::TSpeedButton* pBtn_2 = nullptr;

  void InitControls() override;
  void ResetAngle() override;
  void SplitModeCode() override;
  void SetCaptionByFlow() override;
  bool LoadCatalogue() override;
  bool RowFitsPlacement(const CSHResh& row) override;
  void AddPlacementItems(const CSHResh& row) override;
  bool TakeFirstRow() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  bool OnPoint1() override;
  bool OnPoint2() override;

  // The shape of a row (0 round, 1 square, 2 rectangular); its button is
  // enabled and, with `press`, pressed with the rotate box to match.
  int16_t ShapeOfRow(const CSHResh& row, bool press);
  // The pressed shape button's shape (round pressed when none is).
  int16_t ChosenShape();
  bool RowFitsShape(const CSHResh& row);

  // 1: the record came from the current block form; 0: the older one (its
  // row is looked up by designation once).
  uint8_t Form = 1;

 private:
  void BuildShapeButtons();
  vcl::TSpeedButton* ShapeButton(int shape) const;
  void pBtn_2Click();
};

// Runs the diffuser dialog on the diffuser's record and its chamber
// member's record: true on OK with both filled.  For a diffuser of the
// older form (`form` 0) without a row of its flow kind: message 3055 and
// false, the records untouched.
bool RunPlaphCirDialog(int16_t mode, ElementParams* diffuser,
                       ElementParams* chamber, uint8_t form);
// The diffuser's parameter dialog, as the type table names it.
bool RunPlaphCirParams(CElement& element, int mode);

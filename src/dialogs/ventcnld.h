// The duct fan dialogs: TVentCnlDlg ("Вентилятор канальный прямоугольного
// сечения", type 25) and TVentCnlDlg2 ("... круглого сечения", type 26).
// Both are the axial fan dialog run on their own tables, with check boxes
// for rotation, direction and axis in place of the views, the option to
// break a duct, the axis elevation in the height edit and the duct fan
// sketch; the round one also offers point 3 and the mounting surface.
#pragma once

#include "ventcnl.h"
#include "ventosd4.h"

class TVentCnlDlg : public TVentOsDlg4 {
 public:
  TVentCnlDlg(vcl::TComponent* owner, const CDtaComVent& row,
              const ElementParams& record, int mode);
  vcl::AnsiString ClassName() const override { return "TVentCnlDlg"; }

  vcl::TCheckBox* pCheckBoxRotor = nullptr;
  vcl::TCheckBox* pCheckBoxTurn = nullptr;
  vcl::TCheckBox* pCheckBoxNos = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;
  // The full row of the model in the preview.
  CDtaComVent Full;

  void InitControls() override;
  void DrawPreview() override;
  void InitRotationButtons(vcl::TRadioButton* view0, vcl::TRadioButton* view1,
                           vcl::TRadioButton* view2, vcl::TRadioButton* view3,
                           vcl::TRadioButton* fromAbove) override;
  bool OpenCatalogue(int type, int* source, int* relation) override;
  void LoadCatalogue() override;
  void ShowDuctSize() override;
  void ShowMountingHeight() override { ShowAxisElevation(); }
  void UpdateElevation() override { ReadAxisElevation(); }

  void pCheckBoxMouseUp();
  void pCheckBoxCutMouseUp();
  void pCheckBoxNosMouseUp();
};

class TVentCnlDlg2 : public TVentOsDlg4 {
 public:
  TVentCnlDlg2(vcl::TComponent* owner, const CDtaComVent& row,
               const ElementParams& record, int mode);
  vcl::AnsiString ClassName() const override { return "TVentCnlDlg2"; }

  vcl::TCheckBox* pCheckBoxTurn = nullptr;
  vcl::TCheckBox* pCheckBoxNos = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;
  vcl::TRadioButton* pRadioButtonPoint3 = nullptr;
  CDtaCnlVent Full;

  void InitControls() override;
  void DrawPreview() override;
  void InitRotationButtons(vcl::TRadioButton* view0, vcl::TRadioButton* view1,
                           vcl::TRadioButton* view2, vcl::TRadioButton* view3,
                           vcl::TRadioButton* fromAbove) override;
  void SyncPointControls(bool toControls) override;
  void ReadDesignCode() override;
  bool SelectDesignItem() override;
  void AddDesignItem(float code) override;
  void LoadCatalogue() override;
  void ShowMountingHeight() override { ShowAxisElevation(); }
  void UpdateElevation() override { ReadAxisElevation(); }

  void pCheckBoxMouseUp();
  void pCheckBoxCutMouseUp();
  void pCheckBoxNosMouseUp();
};

// The rows of the chosen model and motor read again from the tables; their
// price becomes the record's catalogue value.
bool FindChosenRectDuctFanRow(TVentCnlDlg& dialog, CDtaComVent* row);
bool FindChosenRoundDuctFanRow(TVentCnlDlg2& dialog, CDtaCnlVent* row);
// The dialogs on a record and the chosen row: true on OK with the row
// found again (record and row unchanged otherwise).
bool RunRectDuctFanDialog(int mode, ElementParams* record, CDtaComVent* row);
bool RunRoundDuctFanDialog(int type, int mode, ElementParams* record,
                           CDtaCnlVent* row);
// The duct fans' parameter dialogs as the type table names them.
bool RunRectDuctFanParams(CElement& element, int mode);
bool RunRoundDuctFanParams(CElement& element, int mode);

// The duct fan dialogs: TVentCnlDlg ("Вентилятор канальный прямоугольного
// сечения", type 25) and TVentCnlDlg2 ("... круглого сечения", type 26).
// Both are the axial fan dialog run on their own tables, with check boxes
// for rotation, direction and axis in place of the views, the option to
// break a duct, the axis elevation in the height edit and the duct fan
// sketch; the round one also offers point 3 and the mounting surface.
#pragma once

#include "ventcnl.h"
#include "ventosd4.h"

// What both duct fan dialogs add to the axial fan's: the direction, axis
// and in-duct boxes in place of the views and the axis elevation in the
// height edit.
class TVentCnlDlgX : public TVentOsDlg4 {
 public:
  TVentCnlDlgX(vcl::TComponent* owner, const CDtaComVent& row,
               const ElementParams& record, int mode, const char* name,
               const char* caption, int height, int topic, int type);

  vcl::TCheckBox* pCheckBoxTurn = nullptr;
  vcl::TCheckBox* pCheckBoxNos = nullptr;
  vcl::TCheckBox* pCheckBoxCut = nullptr;

  void InitControls() override;
  void InitRotationButtons(vcl::TRadioButton* view0, vcl::TRadioButton* view1,
                           vcl::TRadioButton* view2, vcl::TRadioButton* view3,
                           vcl::TRadioButton* fromAbove) override;
  void ShowMountingHeight() override { ShowAxisElevation(); }
  void UpdateElevation() override { ReadAxisElevation(); }

  // The boxes of the direction (and rotation) from the record.
  virtual void InitDirectionBoxes() = 0;
  virtual void pCheckBoxMouseUp() = 0;
  void pCheckBoxCutMouseUp();
  void pCheckBoxNosMouseUp();

 protected:
  // The direction and axis boxes in the view group from `top` down, the
  // in-duct box under the model group; both groups `groupHeight` high.
  void MakeDuctFanBoxes(int groupHeight, int top);
  // A box in the view group whose click runs pCheckBoxMouseUp.
  vcl::TCheckBox* MakeDirectionBox(const char* name, int top,
                                   const char* caption);
};

class TVentCnlDlg : public TVentCnlDlgX {
 public:
  TVentCnlDlg(vcl::TComponent* owner, const CDtaComVent& row,
              const ElementParams& record, int mode);
  vcl::AnsiString ClassName() const override { return "TVentCnlDlg"; }

  vcl::TCheckBox* pCheckBoxRotor = nullptr;
  // The full row of the model in the preview.
  CDtaComVent Full;

  void DrawPreview() override;
  bool OpenCatalogue(int type, int* source, int* relation) override;
  void LoadCatalogue() override;
  void ShowDuctSize() override;
  void InitDirectionBoxes() override;
  void pCheckBoxMouseUp() override;
};

class TVentCnlDlg2 : public TVentCnlDlgX {
 public:
  TVentCnlDlg2(vcl::TComponent* owner, const CDtaComVent& row,
               const ElementParams& record, int mode);
  vcl::AnsiString ClassName() const override { return "TVentCnlDlg2"; }

  vcl::TRadioButton* pRadioButtonPoint3 = nullptr;
  CDtaCnlVent Full;
  // Set while DrawPreview repaints the form.
  bool RepaintingForm = false;

  void DrawPreview() override;
  void SyncPointControls(bool toControls) override;
  void ReadDesignCode() override;
  bool SelectDesignItem() override;
  void AddDesignItem(float code) override;
  void LoadCatalogue() override;
  void InitDirectionBoxes() override;
  void pCheckBoxMouseUp() override;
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

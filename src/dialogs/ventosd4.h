// TVentOsDlg4: the axial fan dialog ("Вентилятор oсевой").  The user
// chooses purpose, design, air flow and total pressure, lists the models
// that deliver the duty ("Выбрать"), picks a model (and in the
// characteristics its motor), the view, the binding point, the mounting
// height and whether flexible inserts are attached.  The roof and duct fan
// dialogs derive it and read their own tables through its slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"
#include "commdlg4.h"
#include "fanrows.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "ventos.h"

class TVentOsDlg4 : public TCommonDlg2 {
 public:
  TVentOsDlg4(vcl::TComponent* owner, const CDtaComVent& row,
              const ElementParams& record, int mode);
  ~TVentOsDlg4() override;
  vcl::AnsiString ClassName() const override { return "TVentOsDlg4"; }

  vcl::TCheckBox* pCheckBoxSetInsert = nullptr;
  vcl::TGroupBox* pGroupVid2 = nullptr;
  vcl::TRadioButton* pRadioButtonRot0 = nullptr;
  vcl::TRadioButton* pRadioButtonRot1 = nullptr;
  vcl::TRadioButton* pRadioButtonRot2 = nullptr;
  vcl::TRadioButton* pRadioButtonRot3 = nullptr;
  vcl::TRadioButton* pRadioButtonViewUP = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TEdit* pEditH1 = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TComboBox* pComboBoxMarka = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TComboBox* pComboBoxIspKonstr = nullptr;

  // --- Overrides -----------------------------------------------------------
  void InitControls() override;
  void StoreResult() override;
  void DrawPreview() override;
  void ShowRotationButtons(vcl::TRadioButton* view0, vcl::TRadioButton* view1,
                           vcl::TRadioButton* view2,
                           vcl::TRadioButton* view3) override;
  void CheckDutyValues() override;
  void UpdateSelection() override;
  // The runner sets the type code.
  void SetElementType() override {}

  // --- New slots -------------------------------------------------------------
  virtual float GetInsertDiameter();
  virtual bool CheckInsertFit();
  virtual void ReadDesignCode();
  virtual bool SelectDesignItem();
  virtual void AddDesignItem(float code);
  virtual bool OpenCatalogue(int type, int* source, int* relation);
  // Turns a row read from the dialog's table into the axial row layout.
  virtual void ConvertRow(CDtaOsVent*) {}
  virtual void LoadCatalogue();
  virtual void ShowDuctSize();
  virtual void ShowMountingHeight();
  virtual void UpdateElevation();

  // The preview of a roof or duct fan drawn from the model's full row: the
  // row found again by `find` when the model changed, then drawn by
  // `sketch` on a temporary Fan (no group: the empty preview).
  template <class Fan, class Row, class Find, class Sketch>
  void DrawFanRowPreview(Row* full, Find find, Sketch sketch) {
    if (Initialising) return;
    if (pComboBoxMarka->Items()->Count() > 0 && !pEditWork->Text().IsEmpty() &&
        !pEditPres->Text().IsEmpty()) {
      const vcl::AnsiString model = pComboBoxMarka->Text();
      if (model != Text) find(full);
      Text = model;
      if (model.IsEmpty()) return;
      Fan fan;
      const HostRef group = sketch(&fan, *full);
      if (group)
        ShowPreviewGroup(group);
      else
        ShowEmptyPreview();
      return;
    }
    ShowEmptyPreview();
  }

  // The duct fans' height: pEditH is the axis elevation in metres, less
  // half the section's height while a placed horizontal rectangular fan is
  // edited.
  void ShowAxisElevation();
  void ReadAxisElevation();

  // --- Catalogue selection ---------------------------------------------------
  // The rows of the dialog's table (type ElementType) in AllRows, each
  // turned into the common row by `common`; AllRows unchanged without a
  // table.
  template <class Row, class Common>
  void LoadFanRows(Common common) {
    std::vector<Row> rows;
    if (!ReadCatalogue(ElementType, &rows)) return;
    AllRows.clear();
    for (Row& row : rows) AllRows.push_back(common(row));
  }
  // The model row the value grid shows (the selected one, else the first);
  // null without model rows.
  const CDtaComVent* ShownModelRow() const;
  // Selects item `i` of the design box; with no such item the first one is
  // taken and the models filtered again (true).
  bool SelectDesignIndex(int i);
  bool DutyFits(const CDtaComVent& row);
  void EndListUpdate();
  void ShowSelectedRow();
  void FillPurposeBox();
  void RefillSelection(bool refill);
  void FilterByDuty(bool pick);
  void FilterByMark(bool pick);
  void OnMarkChanged();
  bool SelectMotor(const vcl::AnsiString& motor);
  // The "Выбрать" message: no model fits, and the nearest ranges.
  vcl::AnsiString NoModelMessage(double flow, double pressure) const;

  // --- Handlers
  // ----------------------------------------------------------------
  void pRadioButtonViewUPClick();
  void pComboBoxIspNaznChange();
  void pComboBoxIspKonstrChange();
  void pComboBoxMarkaChange();
  void pButtonCalcClick();
  void pButtonHarClick();
  void pEditWorkExit(vcl::TObject* sender);
  void pCheckBoxSetInsertMouseUp();
  void pEditHChange();
  void pEditHExit();

  // --- State -----------------------------------------------------------------
  CDtaComVent Current;
  uint8_t InsertAvailable = 1;
  uint8_t InsertsDeclined = 0;
  vcl::AnsiString Text;
  double FloorElevation = 0;
  int32_t SelectedIndex = 0;
  double MountingHeight = 0;
  std::vector<CDtaComVent> AllRows;
  std::vector<CDtaComVent> DutyRows;
  std::vector<CDtaComVent> ModelRows;
  CDtaComVent NearestFlow;
  CDtaComVent NearestPressure;
  // Whether a nearest row was found for the message.
  bool NearestFound = false;
};

// The row of the dialog's chosen model and motor read again from its table
// (type ElementType, rows of layout Row); its price becomes the record's
// catalogue value.  False, *row unchanged, when the table cannot be opened
// or has no such row.
template <class Row>
bool FindChosenFanRow(TVentOsDlg4& dialog, Row* row) {
  const std::string model = FieldText(dialog.Current.MK_VENT);
  const std::string motor = FieldText(dialog.Current.MK_Motor);
  Row found;
  if (!FindCatalogueRow(dialog.ElementType, &found, [&](const Row& r) {
        return FieldText(r.MK_VENT) == model && FieldText(r.MK_Motor) == motor;
      }))
    return false;
  *row = found;
  dialog.Params.p = found.price;
  return true;
}

// What a fan dialog's runner does after OK: the chosen row found again by
// `find`, then the row and the record taken back.  A model that is no
// longer in the table changes neither the record nor the row (3056).
template <class Dlg, class Row, class Find>
bool TakeChosenFanRow(Dlg& dialog, ElementParams* record, Row* row, Find find) {
  Row found;
  if (!find(dialog, &found)) {
    ShowLibraryMessage(ids::kNotFoundText);
    return false;
  }
  *row = found;
  *record = dialog.Params;
  return true;
}

bool FindChosenAxialFanRow(TVentOsDlg4& dialog, CDtaOsVent* row);
// The axial fan dialog on the record and the chosen row (mode 10: view
// only): true on OK with a row found again in the table.
bool RunAxialFanDialog(int mode, ElementParams* record, CDtaOsVent* row);
// The axial fan's parameter dialog, as the type table names it: the
// element takes the chosen row's sizes.
bool RunAxialFanParams(CElement& element, int mode);
// The shortest decimal text of a catalogue number, written as the user
// interface writes numbers ("6,3", "400", "100000").
vcl::AnsiString ShortestText(float value);

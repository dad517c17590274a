// TVentRoofDlg: the roof fan dialog ("Вентилятор крышный").  The axial fan
// dialog run on the roof fan table: the design box chooses the discharge
// (sideways or upwards), the duct size is the inlet diameter, the height
// edit holds the fan's elevation itself and the preview is the roof fan's
// sketch.
#pragma once

#include "ventosd4.h"
#include "ventroof.h"

class TVentRoofDlg : public TVentOsDlg4 {
 public:
  TVentRoofDlg(vcl::TComponent* owner, const CDtaComVent& row,
               const ElementParams& record, int mode);
  vcl::AnsiString ClassName() const override { return "TVentRoofDlg"; }

  // The full row of the model in the preview (Vbros first).
  CDtaRoofVent Full;

  void DrawPreview() override;
  float GetInsertDiameter() override;
  void ReadDesignCode() override;
  bool SelectDesignItem() override;
  void AddDesignItem(float code) override;
  bool OpenCatalogue(int type, int* source, int* relation) override;
  void LoadCatalogue() override;
  void ShowDuctSize() override;
  void ShowMountingHeight() override;
  void UpdateElevation() override {}

  void pEditHChange();
  void pEditHExit();
};

// The row of the chosen model and motor read again from the table, codes
// exchanged; its price becomes the record's catalogue value.
bool FindChosenRoofFanRow(TVentRoofDlg& dialog, CDtaRoofVent* row);
// The dialog on a record and the chosen row: true on OK with the row found
// again (record and row unchanged otherwise).
bool RunRoofFanDialog(int mode, ElementParams* record, CDtaRoofVent* row);
// The roof fan's parameter dialog as the type table names it; the binding
// variant then follows the layer whatever the answer.
bool RunRoofFanParams(CElement& element, int mode);

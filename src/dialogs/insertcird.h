// TInsertCirDlg: the round flexible insert's dialog (type 17).  Inserts
// join a fan to the network: the user picks the fan number among those of
// the insert table, then the diameter among the inserts of that number;
// the row gives length, mass and designation (kept in the record's
// material name).  The record's variant code holds the fan number x 100,
// the binding variant 0 (axis kept), 1 (axis changed) or 2 (axis and
// direction changed), size A of end 3 the air flow.
#pragma once

#include <vector>

#include "basedlg.h"
#include "ductdlg.h"
#include "insert.h"

class CElement;

class TInsertCirDlg : public TBaseDlg, public FlowControls {
 public:
  TInsertCirDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TInsertCirDlg"; }

  vcl::TLabel* Label2 = nullptr;
  vcl::TComboBox* pComboBoxNV = nullptr;
  vcl::TLabel* pLabelS1 = nullptr;
  vcl::TComboBox* pComboBoxS1 = nullptr;
  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TEdit* pEditMarka = nullptr;

  void InitControls() override;
  // The fan numbers of the table, the diameters of the chosen number; the
  // first row of the diameter gives length, mass and designation.  The
  // reason is not read.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  // Reads the type's table into the dialog's row list (once per dialog).
  virtual void LoadCatalogueRows();

  void pComboBoxNVChange();
  void pComboBoxS1Change();
  void pCheckBoxNosMouseUp();
  void pCheckBoxTurnMouseUp();

  // The fan number x 100 of a row's text (-1: no number).
  static int FanCode(const char* text, size_t width);
  // A row belongs to the record's fan number within 0.1.
  bool SameFan(const char* text, size_t width) const;

  std::vector<CSHInsertCir> Rows;

 protected:
  // The rectangular dialog's constructor: its own type and help topic,
  // whose remembered parameters the record takes.
  TInsertCirDlg(vcl::TComponent* owner, int mode, const ElementParams* record,
                int type, int topic);

 private:
  void BuildForm(int type, int topic);
};

// Shows the dialog once (mode read from *mode): true on OK, the record then
// replaced by the dialog's result; false otherwise, the record left as it
// was.  The first argument is not read; the mode is not handed back.
bool RunInsertCirDialog(int unused, ElementParams* record, short* mode);

// The parameter dialog of the round flexible insert, as the type table names it
// (see ParamsDialogRunner).
bool RunInsertCirParams(CElement& element, int mode);

// TRectRectDlg: the rectangular transition's dialog (type 4).  Both ends
// have a larger side S and a smaller side H; the rotation index says, for
// both ends, whether S is in A (rotation 0 or 2) or in B (1 or 3).  The
// whole catalogue table is read once when the dialog is made.
#pragma once

#include <cstdint>
#include <vector>

#include "basedlg.h"
#include "rectrect.h"
#include "transdlg.h"

class CElement;

class TRectRectDlg : public TTransitionDlg<TBaseDlg, CRectRect> {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TRectRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  ~TRectRectDlg() override;
  vcl::AnsiString ClassName() const override { return "TRectRectDlg"; }

  vcl::TLabel* pLabelS1 = nullptr;
  vcl::TComboBox* pComboBoxS1 = nullptr;
  vcl::TLabel* pLabelH1 = nullptr;
  vcl::TComboBox* pComboBoxH1 = nullptr;
  vcl::TLabel* pLabelS2 = nullptr;
  vcl::TComboBox* pComboBoxS2 = nullptr;
  vcl::TLabel* pLabelH2 = nullptr;
  vcl::TComboBox* pComboBoxH2 = nullptr;
  vcl::TLabel* pLabelIsp = nullptr;

  void InitControls() override;
  // The sizes of the anchored end from all rows, those of the other end
  // from the rows that fit the sides chosen before them; the reason is not
  // looked at.  Without rows nothing changes.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  bool OnPoint1() override;
  bool OnPoint2() override;
  // Type, remembered parameters, help topic and the table's rows (none
  // when the table cannot be opened).
  virtual void LoadCatalogueRows();

  void pComboBoxS1Change();
  void pComboBoxH1Change();
  void pComboBoxS2Change();
  void pComboBoxH2Change();
  void pRotor2Click();

  std::vector<CSH6> CatalogueRows;

 private:
  // Side S (larger) or H of end 0 or 1 by the rotation index.
  void SetSide(int end, bool larger, double value);
  void OnSideChange(vcl::TComboBox* box, int end, bool larger, int reason);
};

// The rectangular transition's dialog: runs modally on the record; on OK
// the record takes the dialog's result and true is returned, on cancel it
// stays as it was.
bool RunRectRectDialog(int mode, ElementParams* record);

// Its parameter dialog, as the type table names it (see
// ParamsDialogRunner).
bool RunRectRectParams(CElement& element, int mode);

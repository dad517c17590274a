// The dialogs of the transitions that join a round duct: TCirCirDlg sizes
// the round-to-round transition (type 9), TCirRectDlg the rectangular-to-
// round one (type 5).  The sizes are chosen among the rows of the type's
// catalogue table: the end the element is anchored at chooses among all
// sizes of the table, the other end among the rows that fit it, and the
// row that fits every size gives the length and the catalogue values.
#pragma once

#include "cirdlg.h"
#include "cirrect.h"
#include "rectdlg.h"
#include "transdlg.h"

class CElement;

class TCirCirDlg : public TCirDialog {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TCirCirDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TCirCirDlg"; }

  vcl::TLabel* pLabelS2 = nullptr;
  vcl::TComboBox* pComboBoxS2 = nullptr;
  vcl::TLabel* pLabelIsp = nullptr;
  vcl::TComboBox* pComboBoxIsp = nullptr;

  void InitControls() override;
  // Re-reads the table and rebuilds both diameter lists; the reason is not
  // looked at.  A missing table changes nothing.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  void DrawPreview() override;
  void ShowCalculation() override;
  bool OnPoint1() override;
  bool OnPoint2() override;
  void OnDiameterChange() override;

  void pComboBoxS2Change();
  void pComboBoxIspChange();
  void pRotor2Click();
};

class TCirRectDlg : public TTransitionDlg<TRectDialog, CCirRect> {
 public:
  // Takes the type's remembered parameters when the record has no size.
  TCirRectDlg(vcl::TComponent* owner, int mode, const ElementParams* record);
  vcl::AnsiString ClassName() const override { return "TCirRectDlg"; }

  vcl::TLabel* pLabelD = nullptr;
  vcl::TComboBox* pComboBoxD = nullptr;
  vcl::TLabel* pLabelIsp = nullptr;

  void InitControls() override;
  // Re-reads the table and rebuilds the lists of S, H and D; the reason is
  // not looked at.  A missing table changes nothing.
  void SelectFromCatalogue(int reason) override;
  bool ApplyMode() override;
  bool OnPoint1() override;
  bool OnPoint2() override;

  void pComboBoxDChange();
  void pRotor2Click();
};

// The transitions' dialogs: as RunRectRectDialog.
bool RunCirRectDialog(int mode, ElementParams* record);
bool RunCirCirDialog(int mode, ElementParams* record);

// Their parameter dialogs, as the type table names them (see
// ParamsDialogRunner).
bool RunCirRectParams(CElement& element, int mode);
bool RunCirCirParams(CElement& element, int mode);

// The layer attributes dialog: a floor layer's number, name, floor
// elevation and duct-run elevation.  New mode lets the user choose a free
// number; edit mode shows a fixed number.
#pragma once

#include <cstdint>

#include "dlg.h"

class TSNewLayerDlg : public TDlg {
 public:
  explicit TSNewLayerDlg(vcl::TComponent* owner);
  vcl::AnsiString ClassName() const override { return "TSNewLayerDlg"; }

  // New mode: the number proposed, name "", both elevations 0.
  bool RunNew(int number);
  // Edit mode: the number fixed; a floor text "нет" shows as "0.000"; a
  // duct text "нет" stays visible and counts as 0.
  bool RunEdit(const vcl::AnsiString& number, const vcl::AnsiString& name,
               const vcl::AnsiString& floor, const vcl::AnsiString& duct);
  // Shows the form until it is cancelled or confirmed with a usable number.
  bool Run();
  // Edit mode: true.  New mode: the typed number must lie in 1..253 and
  // name no existing layer; else the message and the last accepted number
  // back in the edit.
  bool CheckNumber();

  int LayerNumber() const { return layerNumber_; }
  const vcl::AnsiString& LayerName() const { return name_; }
  double FloorElevation() const { return floorElevation_; }
  double DuctElevation() const { return ductElevation_; }

  vcl::TLabel* pLabelNomer = nullptr;
  vcl::TEdit* pEditNomer = nullptr;
  vcl::TLabel* pLabelMarka = nullptr;
  vcl::TEdit* pEditMarka = nullptr;
  vcl::TLabel* pLabelHeight = nullptr;
  vcl::TEdit* pEditHeight = nullptr;
  vcl::TLabel* pLabelHeightVent = nullptr;
  vcl::TEdit* pEditHeightVent = nullptr;
  vcl::TButton* pButtonOK2 = nullptr;
  vcl::TButton* Button1 = nullptr;

 private:
  void BuildForm();
  void CheckOnEnter();

  uint8_t valid_ = 1;
  int32_t layerNumber_ = 1;
  vcl::AnsiString name_;
  double floorElevation_ = 0;
  double ductElevation_ = 0;
};

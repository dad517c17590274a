// The base of the dialogs that continue an existing system: finds the
// systems of the drawing, offers their marks, lists the floors of the
// chosen system and sets the layer states for the chosen floor.
#pragma once

#include <cstdint>

#include "bildvdc.h"

class TContDlg : public TSBildVDC {
 public:
  TContDlg(vcl::TComponent* owner, const char* path);
  vcl::AnsiString ClassName() const override { return "TContDlg"; }

  // The chosen system from the current layer (none when it carries no
  // system), then the marks and the rows.
  virtual void Init();
  // Fills the mark box with the systems of the drawing.
  void Prepare() override;
  // The rows of the chosen system: its floors, or its section layers.
  void FillLayerList() override;
  // The chosen system from the selected mark.
  void ReadSystemMark();
  // The number of marks; none: message 568 and the form cancelled.
  int CheckSystemsExist();
  // The layer states for the selected rows (the document dialogs' OK).
  void ApplyLayerStates();

  bool SystemsPresent() const { return systemsPresent_ != 0; }
  int ChosenKind() const { return chosenKind_; }
  int ChosenNumber() const { return chosenNumber_; }
  int ChosenFloor() const { return chosenFloor_; }
  int StateWord() const { return stateWord_; }

  vcl::TLabel* pLabelMarka = nullptr;
  vcl::TComboBox* pComboBoxMarka = nullptr;

 protected:
  // " В3": a blank, the kind's letter and the number.
  static vcl::AnsiString MarkOf(int kind, int number);
  // The top of a continuing dialog's form: the mark box, the database group
  // under it and the label of the layer list below them.
  void MakeMarkAndDatabase();

  uint8_t systemsPresent_ = 0;
  int32_t chosenKind_ = -1;
  int32_t chosenNumber_ = -1;
  int32_t chosenFloor_ = 0;
  int32_t stateWord_ = 0;
  vcl::AnsiString text_;
};

// The digitising editors of characteristic files.  TFormEditAero shows the
// calibration panel of the characteristic window: the user presses "Ввод
// точек", clicks two calibration points, types their flow and pressure,
// chooses the axes and presses "Расчет значений"; the file is saved when
// the editor closes with OK.  TFormEditAeroPoint4 (editaeropoint4.h) adds
// the two points and three regulator positions of regulated devices.
#pragma once

#include "formpaintdlg.h"

class TFormEditAero : public TFormPaint {
 public:
  explicit TFormEditAero(vcl::TComponent* owner);
  vcl::AnsiString ClassName() const override { return "TFormEditAero"; }

  void ArrangeToolButtons() override;
  void OnPointsChanged() override;
  bool LoadCharacteristic() override;
  // The flow field of point 1 takes the focus when the editor shows.
  virtual void FocusFirstValue();
  virtual void ApplyLargeFontLayout();

  // A value field of points 1 and 2 changed.
  void pEditZX1Change();
};

// The regulator window of the grilles and ceiling diffusers: the regulator
// window with the free-section area and the relative pressure, which the
// window hands back to the caller (it takes no part in the loss).
#pragma once

#include "aerovraspr.h"

class TFormPaintVR2 : public TFormPaintVR {
 public:
  TFormPaintVR2(vcl::TComponent* owner, bool show);
  vcl::AnsiString ClassName() const override { return "TFormPaintVR2"; }

  vcl::TEdit* pEditArReal = nullptr;
  vcl::TEdit* pEditPressDelta = nullptr;
  vcl::TCheckBox* pCheckBoxReport = nullptr;  // "Создать файл отчета"

  float RelativePressure = 0;
};

bool RunFormPaintVR2(const vcl::AnsiString& caption, int type, bool show,
                     const char* name, double flowMin, double flowMax,
                     double flow, double area, double* pressure,
                     double* relativePressure, int16_t* offset, int helpTopic);

// The characteristic window of the silencers: the regulator window with the
// free-section area and without a regulator.
#pragma once

#include "aerovraspr.h"

class TFormPaintKlap : public TFormPaintVR {
 public:
  TFormPaintKlap(vcl::TComponent* owner, bool show);
  vcl::AnsiString ClassName() const override { return "TFormPaintKlap"; }

  vcl::TLabel* pLabelAr = nullptr;
  vcl::TEdit* pEditAr = nullptr;
};

bool RunFormPaintKlap(const vcl::AnsiString& caption, int type, bool show,
                      const char* name, double flowMin, double flowMax,
                      double flow, double* pressure, float area, int helpTopic);

// The regulator characteristic windows: a pressure-loss chart of a device
// with a regulator (straight lines for its positions on log or linear
// axes), the loss at a given flow and regulator position, and the scroll
// bar that moves the regulator.  TFormPaintVR serves the plenum chambers
// and fire dampers; TFormPaintVR2 (aerovraspr2.h) the grilles and ceiling
// diffusers; TFormPaintKlap (aeroklapan.h) the silencers.
#pragma once

#include <cstdint>

#include "editaeropoint4.h"

class TFormPaintVR : public TFormEditAeroPoint4 {
 public:
  TFormPaintVR(vcl::TComponent* owner, bool show);
  vcl::AnsiString ClassName() const override { return "TFormPaintVR"; }

  vcl::TPanel* pPanelVR = nullptr;
  vcl::TEdit* pEditRashodMin = nullptr;
  vcl::TEdit* pEditRashodMax = nullptr;
  vcl::TGroupBox* pGroupBox1 = nullptr;  // "Рабочая точка"
  vcl::TScrollBar* pScrollBarS = nullptr;
  vcl::TLabel* pLabelMin = nullptr;
  vcl::TLabel* pLabelMax = nullptr;
  vcl::TEdit* pEditS = nullptr;
  vcl::TEdit* pEditRashod = nullptr;
  vcl::TEdit* pEditPress = nullptr;

  void DrawMarkers() override;
  void PickControlPoint(int x, int y) override;
  void FocusFirstValue() override {}

  // Loads the named characteristic and computes the loss at the flow and
  // the regulator offset.  False when there is no usable characteristic
  // or the flow has no point on it.
  bool LoadRegulatorCharacteristic(int type, const char* name, double flowMin,
                                   double flowMax, double flow, int16_t offset);
  int ZeroScrollPosition() const;
  void ApplyRegulatorOffset();
  void RegulatorFromScroll();
  void CurrentIntercept();
  bool ComputeRegulatorPoint();

  bool Show = false;
  bool Loading = true;
  int Smin = 0, Smid = 0, Smax = 0;
  int16_t RegOffset = 0;
  int S = 0;
  float K = 0, B1 = 0, B3 = 0, B4 = 0;
  float Slope1 = 0, Intercept1 = 0, Slope2 = 0, Intercept2 = 0;
  float B = 0;
  int WorkX = -1, WorkY = -1;
};

// The line through (x1, y1) and (x2, y2): its slope (kept when the two x
// lie within 0.1 of each other) and its value at x = 0.
void LineThrough(float x1, float y1, float x2, float y2, float* k, float* b);

// What every regulator runner does after the load: the help topic and the
// caption, text 3010 for a failed load (when shown), and the modal run when
// shown.  True when the caller reads the results.
bool RunRegulatorWindow(TFormPaintVR* window, bool loaded,
                        const vcl::AnsiString& caption, int helpTopic);

bool RunFormPaintVR(const vcl::AnsiString& caption, int type, bool show,
                    const char* name, double flowMin, double flowMax,
                    double flow, double* pressure, int16_t* offset,
                    int helpTopic);

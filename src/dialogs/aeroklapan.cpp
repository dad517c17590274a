/*
 * Builds a chart window with no regulator to move: the constructor adds a free-section area field
 * and takes the scroll bar and position controls out of view. The runner fills in the area, loads
 * the characteristic with a fixed offset of 0 and returns the loss through pressure, which stays
 * untouched when the load fails or the window is not accepted.
 */
#include "aeroklapan.h"

#include <cstdio>
#include <memory>

#include "dlgkit.h"

using vcl::AnsiString;

TFormPaintKlap::TFormPaintKlap(vcl::TComponent* owner, bool show)
    : TFormPaintVR(owner, show) {
  SetName("FormPaintKlap");
  pLabelAr = Make<vcl::TLabel>("pLabelAr", pPanelVR, 8, 226, 170, 13);
  pLabelAr->SetCaption(FormText("Площадь свободного сечения, м2"));
  pEditAr = Make<vcl::TEdit>("pEditAr", pPanelVR, 180, 222, 70, 21);
  pEditAr->SetReadOnly(true);
  pEditAr->SetTabStop(false);
  HideControls({pLabelAr, pEditAr});
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           pScrollBarS, pEditS, pLabelMin, pLabelMax})
    c->SetVisible(false);
}

bool RunFormPaintKlap(const AnsiString& caption, int type, bool show,
                      const char* name, double flowMin, double flowMax,
                      double flow, double* pressure, float area,
                      int helpTopic) {
  auto window = std::make_unique<TFormPaintKlap>(vcl::Application, show);
  // The constructor hid these two controls, so without these calls the area would be filled in but
  // not seen.
  window->pLabelAr->SetEnabled(true);
  window->pLabelAr->SetVisible(true);
  window->pEditAr->SetEnabled(true);
  window->pEditAr->SetVisible(true);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(area));
  window->pEditAr->SetText(text);
  bool loaded = window->LoadRegulatorCharacteristic(type, name, flowMin,
                                                    flowMax, flow, 0);
  if (!RunRegulatorWindow(window.get(), loaded, caption, helpTopic))
    return false;
  if (pressure) *pressure = window->Pw;
  return true;
}

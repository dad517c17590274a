/*
 * Extends the regulator chart window with a read-only area field and an editable relative
 * pressure. The runner fills both before the load, while Loading is still true, so the edit's
 * change handler leaves the stored number alone. After an accepted or unshown run it hands back
 * the loss, the regulator offset and the relative pressure; otherwise the caller's variables stay
 * as they were.
 */
#include "aerovraspr2.h"

#include <cmath>
#include <cstdio>
#include <memory>

using vcl::AnsiString;

namespace {

AnsiString Formatted(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}
}  // namespace

TFormPaintVR2::TFormPaintVR2(vcl::TComponent* owner, bool show)
    : TFormPaintVR(owner, show) {
  SetName("FormPaintVR2");
  auto label = [&](const char* caption, int top) {
    vcl::TLabel* l = Make<vcl::TLabel>("", pPanelVR, 8, top, 170, 13);
    l->SetCaption(FormText(caption));
  };
  label("Площадь живого сечения, м2", 226);
  pEditArReal = Make<vcl::TEdit>("pEditArReal", pPanelVR, 180, 222, 70, 21);
  pEditArReal->SetReadOnly(true);
  pEditArReal->SetEnabled(false);
  pEditArReal->SetTabStop(false);
  label("Относительное давления, Па", 252);
  pEditPressDelta =
      Make<vcl::TEdit>("pEditPressDelta", pPanelVR, 180, 248, 70, 21);
  pEditPressDelta->SetMaxLength(6);
  pEditPressDelta->SetText("0");
  pCheckBoxReport =
      Make<vcl::TCheckBox>("pCheckBoxReport", pPanelVR, 8, 280, 200, 17);
  pCheckBoxReport->SetCaption(FormText("Создать файл отчета"));
  pCheckBoxReport->SetEnabled(false);
  pCheckBoxReport->SetVisible(false);
  // The guard keeps the exact value during setup: 1.26 is shown as 1.3, and reading that text back
  // would replace it with the rounded number.
  pEditPressDelta->OnChange = [this](vcl::TObject*) {
    if (Loading) return;
    double v = 0;
    if (FieldNumber(pEditPressDelta, &v))
      RelativePressure = static_cast<float>(v);
  };
  // The value saved here is what OnExit falls back on, so the two handlers belong together.
  pEditPressDelta->OnEnter = [this](vcl::TObject*) {
    FocusToPicture = false;
    SaveEditValue(pEditPressDelta);
  };
  // The edit goes into a local first, and RelativePressure takes it only after the check from -10
  // to 10. Typing 12 therefore ends with the saved value in both the field and the member.
  pEditPressDelta->OnExit = [this](vcl::TObject*) {
    float value = RelativePressure;
    EditFloat(pEditPressDelta, &value, true);
    if (CheckRange(pEditPressDelta, -10, 10, value)) {
      RelativePressure = value;
    } else {
      // The value from before the edit comes back.
      RelativePressure = static_cast<float>(SavedValue());
      pEditPressDelta->SetText(Formatted("%.1f", RelativePressure));
    }
  };
  pEditPressDelta->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, true, true, pEditPressDelta->Text());
  };
}

bool RunFormPaintVR2(const AnsiString& caption, int type, bool show,
                     const char* name, double flowMin, double flowMax,
                     double flow, double area, double* pressure,
                     double* relativePressure, int16_t* offset, int helpTopic) {
  auto window = std::make_unique<TFormPaintVR2>(vcl::Application, show);
  double relative = relativePressure ? *relativePressure : 0;
  // A null pointer, a value that is not finite and one closer to 0 than 0.1 all start the window
  // at 1.0: 0.05 becomes 1.0, while -0.5 is kept.
  if (!std::isfinite(relative) || std::fabs(relative) < 0.1) relative = 1.0;
  window->RelativePressure = static_cast<float>(relative);
  window->pEditPressDelta->SetText(Formatted("%.1f", relative));
  window->pEditArReal->SetText(Formatted("%.3f", area));
  bool loaded = window->LoadRegulatorCharacteristic(
      type, name, flowMin, flowMax, flow, offset ? *offset : 0);
  if (!RunRegulatorWindow(window.get(), loaded, caption, helpTopic))
    return false;
  if (pressure) *pressure = window->Pw;
  if (offset) *offset = window->RegOffset;
  if (relativePressure) *relativePressure = window->RelativePressure;
  return true;
}

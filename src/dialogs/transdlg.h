// What the transition dialogs share: reading a catalogue table into rows,
// the integer size texts of the size lists, and the base of the dialogs of
// the transitions with a rectangular end.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue.h"
#include "dlg.h"
#include "dlgkit.h"
#include "vcl/sysutils.h"

// A dialog of a transition with a rectangular end (Base: the dialog class
// it is built on): the four execution buttons, code words 0 to 3, and the
// element class Element that draws its preview and counts its area and
// mass, its length in the grid's first column.
template <class Base, class Element>
class TTransitionDlg : public Base {
 public:
  using Base::Base;

  // Executions 1 to 4: code words 0 to 3.
  vcl::TSpeedButton* pSpeedButton1 = nullptr;
  vcl::TSpeedButton* pSpeedButton2 = nullptr;
  vcl::TSpeedButton* pSpeedButton3 = nullptr;
  vcl::TSpeedButton* pSpeedButton4 = nullptr;

  vcl::TSpeedButton* ExecutionButton(int code) const {
    vcl::TSpeedButton* const buttons[] = {pSpeedButton1, pSpeedButton2,
                                          pSpeedButton3, pSpeedButton4};
    return code >= 0 && code < 4 ? buttons[code] : nullptr;
  }
  void DrawPreview() override {
    this->EnableRotateButton();
    this->ShowPreviewObject(PreviewOf<Element>(this->Params));
  }
  void ShowCalculation() override {
    CalcAreaMassOf<Element>(&this->Params);
    this->SetGridNumber(0, vcl::AnsiString::Format("%.0f", this->Params.L));
    this->ShowMaterialAndMass(1, 2, 0);
  }
  // A button pressed: its execution, drawn.
  void pSpeedButtonMouseUp(int16_t code) {
    this->Params.variant = code;
    DrawPreview();
  }

 protected:
  // The buttons in a row at `top` of the group, one pressed at a time.
  void MakeExecutionButtons(vcl::TWinControl* group, int top) {
    vcl::TSpeedButton** buttons[] = {&pSpeedButton1, &pSpeedButton2,
                                     &pSpeedButton3, &pSpeedButton4};
    for (int16_t i = 0; i < 4; ++i) {
      vcl::AnsiString name = vcl::AnsiString::Format("pSpeedButton%i", i + 1);
      const std::string hint = "Исполнение " + std::to_string(i + 1);
      auto* b = this->template Make<vcl::TSpeedButton>(
          name.c_str(), group, 84 + 42 * i, top, 40, 26);
      b->SetGroupIndex(1);
      b->SetHint(FormText(hint.c_str()));
      b->OnMouseUp = [this, i](vcl::TObject*, vcl::TMouseButton,
                               vcl::TShiftState, int,
                               int) { pSpeedButtonMouseUp(i); };
      *buttons[i] = b;
    }
  }
  // The buttons of the other executions answer only an editable record.
  void EnableOtherExecutions() {
    for (int code = 0; code < 4; ++code)
      if (code != this->Params.variant)
        ExecutionButton(code)->SetEnabled(this->Editable != 0);
  }
};

namespace transdlg {

// A size that a size list can show: finite and within the range of an
// integer text.
inline bool SoundSize(double v) {
  return std::isfinite(v) && v > -1e7 && v < 1e7;
}

// "%i" of the size truncated towards zero.
inline vcl::AnsiString SizeText(double v) {
  return vcl::IntToStr(SoundSize(v) ? static_cast<int>(v) : 0);
}

// Reads the usable rows of the type's table into `rows`, leaving out the
// rows that `sound` rejects (sizes a list cannot show).  False, rows
// untouched, when there is no table.
template <class Row, class Sound>
bool ReadTableRows(int type, std::vector<Row>* rows, Sound sound) {
  if (!ReadCatalogue(type, rows)) return false;
  std::erase_if(*rows, [&](const Row& row) { return !sound(row); });
  return true;
}

}  // namespace transdlg

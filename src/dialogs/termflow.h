// What the dialogs chosen by an air flow (grilles, ceiling diffusers,
// plenum chambers) share: the whole numbers their boxes show, the texts of
// their catalogue rows' fixed fields, the OK rule of a flow box, and the
// flow row itself (label, edit with its step up-down, unit converter).
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>

#include "basedlg.h"
#include "convert.h"

// A flow as the boxes show it (x + 0.5, cut); 0 for what is no number a
// flow can be (not finite, beyond 1e9).
long RoundedFlow(double v);
vcl::AnsiString RoundedFlowText(double v);
// The whole number of a box's text (cut); 0 for no number.
long WholeNumberOf(const vcl::TControl* control);
// Whether a box showing `shown` agrees with the stored value: at least 1
// and, once a value is stored, the stored value rounded.
bool BoxAgrees(long shown, double stored);

// The text of a catalogue row's fixed field (up to its first zero byte).
template <size_t N>
vcl::AnsiString RowText(const char (&field)[N]) {
  return vcl::AnsiString(field, static_cast<int>(strnlen(field, N)));
}

// The flow row of a terminal or chamber dialog: "Расход воздуха", the flow
// edit `pEditWork` with its hidden step box and up-down (named by the
// form), and the converter button "м3/ч".  A dialog holds it as a base.
struct TerminalFlowRow {
  vcl::TLabel* Label1 = nullptr;
  vcl::TEdit* pEditWork = nullptr;
  vcl::TEdit* pEditWorkBak = nullptr;
  vcl::TUpDown* pUpDownWork = nullptr;
  vcl::TButton* pButtonWork = nullptr;

  // Builds the row at the top of `parent`; the edit runs `change` on each
  // change and `leave` when left or stepped; the steps run from `minimum`
  // to 500000.
  void BuildFlowRow(TBaseDlg* dialog, vcl::TWinControl* parent,
                    const char* upDownName, int minimum,
                    std::function<void()> change, std::function<void()> leave);
  // The converter on the edit's text.
  void ConvertFlow();

  CSpinStep FlowSpin;
};

// The dialog kit: texts, the size lists of the catalogue cascade.
#include "dlgkit.h"

#include <cmath>

#include "basedlg.h"
#include "cdic.h"
#include "lifetime.h"

using vcl::AnsiString;

AnsiString DicText(int id) { return Dic ? Dic->GetText(id) : AnsiString(); }

int SizeNumber(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<int>(v);
}

AnsiString IntText(double v) { return vcl::IntToStr(SizeNumber(v)); }

bool AddAbsent(vcl::TStringList* list, const AnsiString& text) {
  if (!list || list->IndexOf(text) >= 0) return false;
  list->Add(text);
  return true;
}

AnsiString SelectedItem(const vcl::TComboBox* box) {
  if (!box) return AnsiString();
  int i = box->ItemIndex();
  return i >= 0 && i < box->Items()->Count() ? box->Items()->Strings(i)
                                             : AnsiString();
}

double ChooseSize(const std::vector<double>& sizes, double wanted) {
  if (sizes.empty()) return wanted;
  const int want = SizeNumber(wanted);
  int largest = SizeNumber(sizes.front());
  for (double s : sizes) {
    if (SizeNumber(s) == want) return want;
    if (SizeNumber(s) > largest) largest = SizeNumber(s);
  }
  return largest;
}

void FillSizeCombo(vcl::TComboBox* box, const std::vector<double>& sizes,
                   double* value) {
  if (!box) return;
  box->Items()->Clear();
  for (double s : sizes) TBaseDlg::AddComboItemStr(box, IntText(s));
  TBaseDlg::SelectComboNumber(box, value);
}

void HideControls(std::initializer_list<vcl::TControl*> controls) {
  for (vcl::TControl* c : controls) {
    c->SetEnabled(false);
    c->SetVisible(false);
  }
}

// The dialog kit: texts, the size lists of the catalogue cascade.
#include "dlgkit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "cdic.h"
#include "convert.h"
#include "lifetime.h"

using vcl::AnsiString;

AnsiString DicText(int id) { return Dic ? Dic->GetText(id) : AnsiString(); }

int SizeNumber(double v) {
  // The range is checked before the cast, since converting a value that does not fit an int is
  // undefined. So 250.9 gives 250 and infinity gives 0.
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

// Compares whole numbers and returns one: with sizes 200 and 315.5, a wanted 315.2 gives 315, and
// a wanted 400 gives the largest, also 315.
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

// With a null box *value is not touched. Otherwise it loses its fraction when the list has
// entries: 250.7 becomes 250 if 250 is listed.
void FillSizeCombo(vcl::TComboBox* box, const std::vector<double>& sizes,
                   double* value) {
  if (!box) return;
  std::vector<AnsiString> texts;
  texts.reserve(sizes.size());
  for (double s : sizes) texts.push_back(IntText(s));
  *value = ShowSizeItems(box, texts, SizeOrder::kLargestFirst, IntText(*value),
                         *value);
}

// The pointers are used unchecked, so each control must already exist.
void HideControls(std::initializer_list<vcl::TControl*> controls) {
  for (vcl::TControl* c : controls) {
    c->SetEnabled(false);
    c->SetVisible(false);
  }
}

AnsiString SizeItemText(const AnsiString& text) {
  return vcl::IntToStr(TextToInt(text));
}

double ShowSizeItems(vcl::TComboBox* box, const std::vector<AnsiString>& texts,
                     SizeOrder order, const AnsiString& wanted,
                     double fallback) {
  std::vector<int> sizes;
  for (const AnsiString& t : texts) {
    const int v = TextToInt(t);
    if (std::find(sizes.begin(), sizes.end(), v) == sizes.end())
      sizes.push_back(v);
  }
  if (order == SizeOrder::kLargestFirst)
    std::sort(sizes.begin(), sizes.end(), std::greater<int>());
  else
    std::sort(sizes.begin(), sizes.end());
  // Sorting by text would put 1000 before 200. It must also stay off because the index found in
  // the items is used on the sizes vector below, so both need the same order.
  box->SetSorted(false);
  box->Items()->Clear();
  for (int v : sizes) box->Items()->Add(vcl::IntToStr(v));
  if (sizes.empty()) return fallback;
  int i = box->Items()->IndexOf(wanted);
  // A size that is not listed falls back to the first item, which is the largest or the smallest
  // depending on the order.
  if (i < 0) i = 0;
  box->SetItemIndex(i);
  return sizes[static_cast<size_t>(i)];
}

AnsiString ShowChoiceItems(vcl::TComboBox* box,
                           const std::vector<AnsiString>& texts,
                           const AnsiString& wanted) {
  box->Items()->Clear();
  for (const AnsiString& t : texts) AddAbsent(box->Items(), t);
  if (box->Items()->Count() == 0) return AnsiString();
  // The index is looked up after filling, so it holds even if the box sorts its own items.
  int i = box->Items()->IndexOf(wanted);
  if (i < 0) i = 0;
  box->SetItemIndex(i);
  return box->Items()->Strings(i);
}

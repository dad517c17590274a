// The dialog kit: what every element dialog shares, written once.
//
// - texts: DicText (the dictionary text of a named id, ids::k...Text from
//   the string table), IntText (a size as the integer text of a size box);
// - the catalogue cascade of the size dialogs as pure selection over the
//   rows of a table: the distinct first sizes, the rows of the chosen size,
//   their distinct second sizes, the size a box ends on (ChooseSize), the
//   rows listed once each (DistinctRows), and
//   the one filler that shows a size list in a box (FillSizeCombo), and
//   SizeBox, a box bound to a size column of the rows;
// - RunElementDialog, the runner every element dialog's Run... function is
//   made of.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "dlgservices.h"
#include "elemparams.h"
#include "gdraft5.h"
#include "strids.h"
#include "vcl/controls.h"
#include "vcl/sysutils.h"

// The dictionary text of a string id; empty when no dictionary is loaded.
vcl::AnsiString DicText(int id);

// A size as the integer text of the size boxes (truncated towards zero); a
// value that is no size (not finite, beyond 1e9) reads as 0.
vcl::AnsiString IntText(double v);

// The integer a size box shows for a size (see IntText).
int SizeNumber(double v);

// A rotation that turns the section by a quarter (1 or 3).
inline bool Turned(int16_t rotation) { return rotation == 1 || rotation == 3; }

// Adds the text unless the list holds it; true when it was added.
bool AddAbsent(vcl::TStringList* list, const vcl::AnsiString& text);

// The text of a box's chosen item; empty when none is chosen.
vcl::AnsiString SelectedItem(const vcl::TComboBox* box);

// ---------------------------------------------------------------------------
// The catalogue cascade
// ---------------------------------------------------------------------------

// The distinct values of `size(row)` over the rows, in row order; two
// values are the same when their box texts are (SizeNumber).
template <class Row, class Size>
std::vector<double> DistinctSizes(const std::vector<Row>& rows, Size size) {
  std::vector<double> out;
  for (const Row& r : rows) {
    const double v = size(r);
    bool seen = false;
    for (double o : out) seen = seen || SizeNumber(o) == SizeNumber(v);
    if (!seen) out.push_back(v);
  }
  return out;
}

// The distinct texts of `text(row)` over the rows, in row order (the
// option lists of a cascade: designations, executions, drives).
template <class Row, class Text>
std::vector<vcl::AnsiString> DistinctTexts(const std::vector<Row>& rows,
                                           Text text) {
  std::vector<vcl::AnsiString> out;
  for (const Row& r : rows) {
    const vcl::AnsiString t = text(r);
    bool seen = false;
    for (const vcl::AnsiString& o : out) seen = seen || o == t;
    if (!seen) out.push_back(t);
  }
  return out;
}

// The rows that are not `same` as a row before them, in row order (a list
// that shows each entry once: designations).
template <class Row, class Same>
std::vector<Row> DistinctRows(const std::vector<Row>& rows, Same same) {
  std::vector<Row> out;
  for (const Row& r : rows) {
    bool seen = false;
    for (const Row& o : out) seen = seen || same(o, r);
    if (!seen) out.push_back(r);
  }
  return out;
}

// The rows whose `size(row)` is `value` (within SameSize), in row order.
template <class Row, class Size>
std::vector<Row> RowsOfSize(const std::vector<Row>& rows, Size size,
                            double value) {
  std::vector<Row> out;
  for (const Row& r : rows)
    if (SameSize(size(r), value)) out.push_back(r);
  return out;
}

// The size a box of `sizes` ends on for the size `wanted`, as a box shows
// it: `wanted` when a size of the list has its text, else the largest of
// the list; `wanted` itself when the list is empty.
double ChooseSize(const std::vector<double>& sizes, double wanted);

// The rows of the first size a box ends on for the size *first wanted
// (ChooseSize over the distinct first sizes, which *first takes).  When the
// size wanted is in no row, the rows are those of the size chosen and
// *second takes the second size of the first of them, so that a section
// keeps two sides of one row.  No rows: *first and *second as they were.
template <class Row, class First, class Second>
std::vector<Row> RowsOfChosenSize(const std::vector<Row>& rows, First first,
                                  Second second, double* firstValue,
                                  double* secondValue) {
  std::vector<Row> out = RowsOfSize(rows, first, *firstValue);
  *firstValue = ChooseSize(DistinctSizes(rows, first), *firstValue);
  if (out.empty()) {
    out = RowsOfSize(rows, first, *firstValue);
    if (!out.empty()) *secondValue = second(out.front());
  }
  return out;
}

// Shows a size list in a box: its distinct texts, largest first, the box
// on ChooseSize(sizes, *value), which *value takes.  An empty list leaves
// the box empty and *value as it was.
void FillSizeCombo(vcl::TComboBox* box, const std::vector<double>& sizes,
                   double* value);

// Disables and hides the controls of a shared form that this dialog does
// not use.
void HideControls(std::initializer_list<vcl::TControl*> controls);

// ---------------------------------------------------------------------------
// The size box
// ---------------------------------------------------------------------------

// The order a size box lists its sizes in.
enum class SizeOrder { kLargestFirst, kSmallestFirst };

// The whole number a size's text stands for, as a size box's item text.
vcl::AnsiString SizeItemText(const vcl::AnsiString& text);

// Lists the sizes of the texts (each read as a whole number, listed once)
// in a box in the order given, the box's own sorting off, and ends on the
// item `wanted`, else on the first.  The size shown; no texts: the box
// empty and `fallback`.
double ShowSizeItems(vcl::TComboBox* box,
                     const std::vector<vcl::AnsiString>& texts, SizeOrder order,
                     const vcl::AnsiString& wanted, double fallback);

// A combo box bound to a size column of a catalogue's rows, as a unit
// binder binds a control to a value: it lists the distinct sizes of the
// rows it is given and ends on the size wanted (Show), narrows rows to a
// size for the next box of a cascade (Narrow) and finds the row of the size
// it shows (RowShown).  A size shows as its box text: IntText (truncated)
// unless the dialog rounds it.
template <class Row>
class SizeBox {
 public:
  using Column = double (*)(const Row&);
  using Text = vcl::AnsiString (*)(double);

  SizeBox(vcl::TComboBox* box, Column column,
          SizeOrder order = SizeOrder::kLargestFirst, Text text = IntText)
      : box_(box), column_(column), order_(order), text_(text) {}

  // Lists the distinct sizes of the rows and ends on the size `wanted`,
  // else on the first item (largest first: ChooseSize).  The size shown;
  // `wanted` when there are no rows, the box then empty.
  double Show(const std::vector<Row>& rows, double wanted) const {
    std::vector<vcl::AnsiString> texts;
    texts.reserve(rows.size());
    for (const Row& r : rows) texts.push_back(text_(column_(r)));
    return ShowSizeItems(box_, texts, order_, Item(wanted), wanted);
  }

  // The rows whose size is `value` (within SameSize), in row order.
  std::vector<Row> Narrow(const std::vector<Row>& rows, double value) const {
    return RowsOfSize(rows, column_, value);
  }

  // The first of the rows whose size the box shows; null when it shows
  // none or no row has it.
  const Row* RowShown(const std::vector<Row>& rows) const {
    if (box_->ItemIndex() < 0) return nullptr;
    const vcl::AnsiString shown = box_->Text();
    for (const Row& r : rows)
      if (Item(column_(r)) == shown) return &r;
    return nullptr;
  }

 private:
  vcl::AnsiString Item(double size) const { return SizeItemText(text_(size)); }

  vcl::TComboBox* box_;
  Column column_;
  SizeOrder order_;
  Text text_;
};

// Lists the texts in a box, each once, and ends on the text `wanted`, else
// on the first item.  The text shown; empty when there are none.
vcl::AnsiString ShowChoiceItems(vcl::TComboBox* box,
                                const std::vector<vcl::AnsiString>& texts,
                                const vcl::AnsiString& wanted);

// The same binder for a text column of the rows (designations, marks,
// designs): the distinct texts in row order (or the box's own sorting),
// the box on the text wanted, else on its first item.
template <class Row>
class ChoiceBox {
 public:
  using Column = std::function<vcl::AnsiString(const Row&)>;

  ChoiceBox(vcl::TComboBox* box, Column column)
      : box_(box), column_(std::move(column)) {}

  // Lists the texts of the rows and ends on `wanted`, else on the first;
  // the text shown, empty when there are no rows (the box then empty).
  vcl::AnsiString Show(const std::vector<Row>& rows,
                       const vcl::AnsiString& wanted) const {
    std::vector<vcl::AnsiString> texts;
    texts.reserve(rows.size());
    for (const Row& r : rows) texts.push_back(column_(r));
    return ShowChoiceItems(box_, texts, wanted);
  }

 private:
  vcl::TComboBox* box_;
  Column column_;
};

// ---------------------------------------------------------------------------
// The element behind a dialog
// ---------------------------------------------------------------------------

// The preview sketch of a record as the element class Element draws it.
template <class Element>
HostRef PreviewOf(const ElementParams& record) {
  Element element;
  return element.BuildPreview(record);
}

// The record's area and mass as the element class Element counts them.
template <class Element>
void CalcAreaMassOf(ElementParams* record) {
  Element element;
  element.CalcAreaMass(record);
}

// ---------------------------------------------------------------------------
// The runner
// ---------------------------------------------------------------------------

// How a dialog is run: until its values are valid (TBaseDlg::RunUntilValid,
// which also passes the insulation box on), or shown once.
enum class DialogRun { kUntilValid, kOnce };

// Runs the element dialog Dlg on the record in `mode`.  OK: the record
// takes the dialog's result and the dialog is handed back, for the caller
// to read what else it chose.  Cancel (or no record): nullptr, the record
// untouched.
template <class Dlg>
std::unique_ptr<Dlg> RunElementDialog(int mode, ElementParams* record,
                                      DialogRun run = DialogRun::kUntilValid) {
  if (!record) return nullptr;
  auto dialog = std::make_unique<Dlg>(vcl::Application, mode, record);
  const bool ok = run == DialogRun::kUntilValid
                      ? dialog->RunUntilValid()
                      : dialog->ShowModal() == vcl::mrOk;
  if (!ok) return nullptr;
  dialog->GetParams(record);
  return dialog;
}

// The axial fan dialog's catalogue selection: purposes and designs of the
// table, the models that deliver the entered duty, the rows of the chosen
// model, the fall-backs when nothing fits, and the nearest ranges.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dlgkit.h"
#include "elemtypes.h"
#include "formaero2.h"
#include "formpaintdlg.h"
#include "numeric.h"
#include "storedcode.h"
#include "textbuf.h"
#include "ventosd4.h"

using vcl::AnsiString;

namespace {
// strnlen stops at the end of the array, so a name that fills its field without a terminating zero
// is still read correctly.
AnsiString Field(const char* text, size_t size) {
  return AnsiString(text, static_cast<int>(strnlen(text, size)));
}
AnsiString Model(const CDtaComVent& r) {
  return Field(r.MK_VENT, sizeof r.MK_VENT);
}
AnsiString Motor(const CDtaComVent& r) {
  return Field(r.MK_Motor, sizeof r.MK_Motor);
}
void TakeModelAndMotor(CDtaComVent* to, const CDtaComVent& from) {
  std::memcpy(to->MK_VENT, from.MK_VENT, sizeof to->MK_VENT);
  std::memcpy(to->MK_Motor, from.MK_Motor, sizeof to->MK_Motor);
}
// Cuts the fraction off, so 1999.9 gives 1999. NaN, infinity and magnitudes above 2e9 give 0,
// because converting a double that does not fit an int is undefined.
int IntPart(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int>(v);
}
// Rounds a non-negative range end to the nearest whole number: 1249.6 + 0.5 is cut to 1250.
AnsiString RangeEnd(double v) {
  return AnsiString::Format("%i", IntPart(v + 0.5));
}
// The model box shows a model (added when missing).
void ShowModel(vcl::TComboBox* box, const AnsiString& model) {
  int i = box->Items()->IndexOf(model);
  if (i < 0) i = box->Items()->Add(model);
  // The position is looked up again after the Add, so the item selected is the one with this text
  // wherever the list put it.
  box->SetItemIndex(box->Items()->IndexOf(model));
}
}  // namespace

// A duty fits with a tolerance of 0.1 at both ends of both ranges. For a row of 1000 to 2000, a
// flow of 2000.05 passes and 2000.2 does not. A flow or pressure of 0 fits no row.
bool TVentOsDlg4::DutyFits(const CDtaComVent& row) {
  const double f = ControlFinite(pEditWork), p = ControlFinite(pEditPres);
  return f != 0 && p != 0 && f + 0.1 > row.Min_Work && f < row.Max_Work + 0.1 &&
         p + 0.1 > row.Min_Pres && p < row.Max_Pres + 0.1;
}

// The text is also the key by which SelectDesignItem finds the design again, so both have to
// format the code with ShortestText.
void TVentOsDlg4::AddDesignItem(float code) {
  AddComboItemStr(pComboBoxIspKonstr, ShortestText(code));
}

bool TVentOsDlg4::SelectDesignItem() {
  return SelectDesignIndex(
      pComboBoxIspKonstr->Items()->IndexOf(ShortestText(Current.kIsp)));
}

// True tells RefillSelection that the models were filtered again here, so it stops instead of
// going on with its own pick. An empty box gives false, as there is nothing to fall back to.
bool TVentOsDlg4::SelectDesignIndex(int i) {
  if (i >= 0) {
    pComboBoxIspKonstr->SetItemIndex(i);
    return false;
  }
  if (pComboBoxIspKonstr->Items()->Count() == 0) return false;
  pComboBoxIspKonstr->SetItemIndex(0);
  ReadDesignCode();
  FilterByDuty(true);
  return true;
}

void TVentOsDlg4::EndListUpdate() { UpdateSelection(); }

// Copies the row at SelectedIndex into Current as well as into the grid, so ModelRows and
// SelectedIndex must both be settled before the call. An index outside ModelRows goes back to the
// first row.
void TVentOsDlg4::ShowSelectedRow() {
  if (SelectedIndex < 0 ||
      static_cast<size_t>(SelectedIndex) >= ModelRows.size())
    SelectedIndex = 0;
  CDtaComVent row;
  // Without model rows this zeroed row fills the grid, and Current keeps its values.
  std::memset(static_cast<void*>(&row), 0, sizeof row);
  if (!ModelRows.empty()) {
    row = ModelRows[static_cast<size_t>(SelectedIndex)];
    Current = row;
    CheckInsertFit();
  }
  SetGridValue(0, ShortestText(row.N_Vent));
  ShowDuctSize();
  SetGridRange(2, RangeEnd(row.Min_Work), RangeEnd(row.Max_Work));
  SetGridRange(3, RangeEnd(row.Min_Pres), RangeEnd(row.Max_Pres));
  SetGridValue(4, ShortestText(row.m));
  SetGridValue(5, ShortestText(row.n));
  SetGridValue(6, ShortestText(row.P));
  pEditHExit();
}

void TVentOsDlg4::FillPurposeBox() {
  pComboBoxIspNazn->Items()->Clear();
  DutyRows.clear();
  ModelRows.clear();
  SelectedIndex = 0;
  pComboBoxIspKonstr->Items()->Clear();
  for (const CDtaComVent& row : AllRows) {
    // A negative purpose or design means nothing is chosen yet: the row becomes the current one
    // and the middle of its ranges the duty. A row of 1000 to 3000 and 200 to 600 gives 2000 and
    // 400.
    if (Current.kNazn < 0 || Current.kIsp < 0) {
      Current = row;
      Params.end[2].A = (row.Min_Work + row.Max_Work) * 0.5;
      Params.end[2].B = (row.Min_Pres + row.Max_Pres) * 0.5;
    }
    const double code = std::trunc(row.kNazn);
    if (code >= 0 && code <= 12) AddPurposeItem(static_cast<int>(code));
  }
  if (AllRows.empty()) return;
  // The box lists just the purposes found in the table, so a code is not a position in it. The
  // code gives the name in Purposes(), and the name gives the position.
  const int wanted = StoredCode(Current.kNazn, 0, 12);
  const int i =
      wanted >= 0 && wanted < Purposes()->Count()
          ? pComboBoxIspNazn->Items()->IndexOf(Purposes()->Strings(wanted))
          : -1;
  pComboBoxIspNazn->SetItemIndex(i >= 0 ? i : 0);
  // A duty below 0.1 counts as not entered. It is taken from the middle of the first row with the
  // current design and purpose; without such a row the two fields keep their text.
  if (Params.end[2].A < 0.1 || Params.end[2].B < 0.1) {
    for (const CDtaComVent& row : AllRows)
      if (row.kIsp == Current.kIsp && row.kNazn == Current.kNazn) {
        Params.end[2].A = (row.Min_Work + row.Max_Work) * 0.5;
        Params.end[2].B = (row.Min_Pres + row.Max_Pres) * 0.5;
        break;
      }
  }
  if (Params.end[2].A >= 0.1 && Params.end[2].B >= 0.1) {
    SetNumberText(pEditWork, Params.end[2].A);
    SetNumberText(pEditPres, Params.end[2].B);
  }
}

// Rebuilds the model box and the row lists for the current purpose, design and duty. With refill
// the design box is rebuilt too and the design may change to find a model; without it, as from
// pButtonCalcClick, the design is kept and the model box may end up empty.
void TVentOsDlg4::RefillSelection(bool refill) {
  DutyRows.clear();
  ModelRows.clear();
  SelectedIndex = 0;
  std::vector<CDtaComVent> purposeRows, firstModelRows;
  AnsiString firstModel;
  bool firstModelSet = false;
  if (refill) pComboBoxIspKonstr->Items()->Clear();
  pComboBoxMarka->Items()->Clear();
  bool flowSet = false, pressureSet = false, fallbackSet = false;
  double flowDistance = 0, pressureDistance = 0;
  float fallback = 0;
  // The wanted window of the current row (after "Выбрать").
  const CDtaComVent wanted = Current;
  // Both ends of a range compete for one distance, so the row with either end closest to the
  // wanted value wins. The distance is kept without its fraction: after 12.7 a row at 12.3 does
  // not replace the best one, a row at 11.9 does.
  auto nearest = [](const CDtaComVent& row, double d, bool* set,
                    double* distance, CDtaComVent* best) {
    if (!*set || d < *distance) {
      *best = row;
      *distance = std::trunc(d);
      *set = true;
    }
  };
  // Works on Current by reference, so a second run after a change of Current.kIsp selects for the
  // new design.
  auto pass = [&]() {
    for (const CDtaComVent& row : AllRows) {
      if (!fallbackSet && Near(row.kNazn, Current.kNazn)) {
        fallback = std::trunc(row.kIsp);
        fallbackSet = true;
      }
      if (Near(row.kIsp, Current.kIsp) && Near(row.kNazn, Current.kNazn)) {
        nearest(row, std::fabs(row.Min_Work - wanted.Min_Work), &flowSet,
                &flowDistance, &NearestFlow);
        nearest(row, std::fabs(row.Max_Work - wanted.Max_Work), &flowSet,
                &flowDistance, &NearestFlow);
        nearest(row, std::fabs(row.Min_Pres - wanted.Min_Pres), &pressureSet,
                &pressureDistance, &NearestPressure);
        nearest(row, std::fabs(row.Max_Pres - wanted.Max_Pres), &pressureSet,
                &pressureDistance, &NearestPressure);
      }
      if (row.kNazn != Current.kNazn) continue;
      if (refill) AddDesignItem(row.kIsp);
      purposeRows.push_back(row);
      if (row.kIsp != Current.kIsp || !DutyFits(row)) continue;
      AddComboItemStr(pComboBoxMarka, Model(row));
      DutyRows.push_back(row);
      // Two lists are gathered at once: the rows of the current model, and those of the first
      // model that fits. The second one steps in when the current model cannot deliver the duty.
      if (Model(row) == Model(Current)) ModelRows.push_back(row);
      if (!firstModelSet) {
        firstModel = Model(row);
        firstModelSet = true;
      }
      if (Model(row) == firstModel) firstModelRows.push_back(row);
    }
  };
  pass();
  // Nothing fits in this design, so the design of the purpose's first row is tried.
  if (firstModelRows.empty() && ModelRows.empty() && !Initialising && refill &&
      fallbackSet) {
    Current.kIsp = fallback;
    // Only this list needs clearing before the second run: a row in DutyRows would also have
    // started firstModelRows, which is empty here.
    purposeRows.clear();
    pass();
  }
  NearestFound = flowSet && pressureSet;
  if (ModelRows.empty()) {
    ModelRows = firstModelRows;
    if (!ModelRows.empty()) TakeModelAndMotor(&Current, ModelRows.front());
  }
  // No model delivers the duty in either design. All rows of the purpose then become the model
  // rows, whatever their design, so that Current and the grid still have a row to show; the model
  // box takes just those that fit.
  if (ModelRows.empty() && !Initialising && refill) {
    ModelRows.clear();
    pComboBoxIspKonstr->Items()->Clear();
    pComboBoxMarka->Items()->Clear();
    bool first = true;
    for (const CDtaComVent& row : purposeRows) {
      if (first) {
        TakeModelAndMotor(&Current, row);
        Current.kIsp = row.kIsp;
        first = false;
      }
      AddDesignItem(row.kIsp);
      if (row.kIsp == Current.kIsp && DutyFits(row))
        AddComboItemStr(pComboBoxMarka, Model(row));
      ModelRows.push_back(row);
    }
  }
  if (!ModelRows.empty()) {
    // Overwrites the whole of Current, including the duty window that pButtonCalcClick put into
    // its range fields.
    Current = ModelRows.front();
    CheckInsertFit();
  }
  if (refill && SelectDesignItem()) {
    EndListUpdate();
    return;
  }
  const int i = pComboBoxMarka->Items()->IndexOf(Model(Current));
  if (i < 0 && pComboBoxMarka->Items()->Count() > 0) {
    // The current model is not in the box, so the first one listed is taken and its rows are
    // filtered anew. Clearing the field first leaves no tail of a longer name.
    std::memset(Current.MK_VENT, 0, sizeof Current.MK_VENT);
    CopyText(Current.MK_VENT, pComboBoxMarka->Items()->Strings(0).c_str());
    FilterByMark(true);
    EndListUpdate();
    return;
  }
  if (pComboBoxMarka->Items()->Count() > 0)
    pComboBoxMarka->SetItemIndex(i >= 0 ? i : 0);
  ShowSelectedRow();
  EndListUpdate();
}

// Puts all rows of the purpose and design into DutyRows, including those that miss the duty,
// unlike RefillSelection. Readers of DutyRows therefore test DutyFits again.
void TVentOsDlg4::FilterByDuty(bool pick) {
  DutyRows.clear();
  for (const CDtaComVent& row : AllRows) {
    if (row.kNazn != Current.kNazn || row.kIsp != Current.kIsp) continue;
    DutyRows.push_back(row);
    const bool fits = DutyFits(row);
    if (pick && fits) {
      // Has to precede the model comparison below, so that the picked row itself goes into
      // ModelRows.
      TakeModelAndMotor(&Current, row);
      ShowModel(pComboBoxMarka, Model(row));
      pick = false;
    }
    if (fits && Model(row) == Model(Current)) ModelRows.push_back(row);
  }
  // pick is cleared by the first fitting row, so it is still set here only when none fitted.
  if (pick) ShowSelectedRow();
}

// Works from DutyRows, which must already be filled for the current purpose and design.
void TVentOsDlg4::FilterByMark(bool pick) {
  ModelRows.clear();
  SelectedIndex = 0;
  for (const CDtaComVent& row : DutyRows) {
    if (row.kNazn != Current.kNazn || row.kIsp != Current.kIsp) continue;
    if (Model(row) == Model(Current)) ModelRows.push_back(row);
    if (pick && DutyFits(row)) {
      TakeModelAndMotor(&Current, row);
      ShowModel(pComboBoxMarka, Model(row));
      pick = false;
    }
  }
  ShowSelectedRow();
  DrawPreview();
}

void TVentOsDlg4::OnMarkChanged() {
  const AnsiString model = pComboBoxMarka->Text();
  std::memset(Current.MK_VENT, 0, sizeof Current.MK_VENT);
  CopyText(Current.MK_VENT, model.c_str());
  ModelRows.clear();
  SelectedIndex = 0;
  for (const CDtaComVent& row : DutyRows)
    if (Model(row) == model && DutyFits(row)) ModelRows.push_back(row);
  // The motor comes from the model's first fitting row. When no row fits, just the model name
  // changes and the motor stays.
  if (!ModelRows.empty())
    std::memcpy(Current.MK_Motor, ModelRows.front().MK_Motor,
                sizeof Current.MK_Motor);
  ShowSelectedRow();
  DrawPreview();
}

bool TVentOsDlg4::SelectMotor(const AnsiString& motor) {
  bool found = false;
  for (size_t i = 0; i < ModelRows.size(); ++i) {
    if (Motor(ModelRows[i]) != motor) continue;
    // Current and SelectedIndex have to change together, because ShowSelectedRow copies the row at
    // that index back into Current. An unknown motor leaves the former row shown.
    Current = ModelRows[i];
    // The motor's row stays the one shown.
    SelectedIndex = static_cast<int32_t>(i);
    CheckInsertFit();
    found = true;
    break;
  }
  ShowSelectedRow();
  return found;
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------
void TVentOsDlg4::pComboBoxIspNaznChange() {
  if (Initialising) return;
  // The purpose code is the position in Purposes(), not in the box.
  Current.kNazn =
      static_cast<float>(Purposes()->IndexOf(pComboBoxIspNazn->Text()));
  RefillSelection(true);
  pButtonCalc->SetEnabled(true);
}

void TVentOsDlg4::pComboBoxIspKonstrChange() {
  if (Initialising) return;
  StoreResult();
  FilterByDuty(true);
  if (pComboBoxMarka->Items()->Count() > 0) pButtonCalcClick();
  // Must come last, since pButtonCalcClick ends by disabling the button.
  pButtonCalc->SetEnabled(true);
}

void TVentOsDlg4::pComboBoxMarkaChange() {
  if (Initialising) return;
  OnMarkChanged();
}

AnsiString TVentOsDlg4::NoModelMessage(double W, double P) const {
  auto text = [](int id) { return DicText(id); };
  // Every line of the message starts with a blank, the first one too.
  AnsiString s = " " + text(1824) + "\n " + text(1863) + "\n";
  // Without a row of the design and purpose there are no ranges to offer.
  if (!NearestFound) return s;
  const CDtaComVent &F = NearestFlow, &Q = NearestPressure;
  // The flow part appears when the wanted flow lies outside the range of either nearest row. With
  // 1000 to 2000 and W = 2499.9, W + 0.1 exceeds 2000, so the ranges of the row nearest by flow
  // are listed. The pressure part below does the same with the other row.
  if (F.Min_Work + 0.1 > W || W + 0.1 > F.Max_Work || Q.Min_Work + 0.1 > W ||
      W + 0.1 > Q.Max_Work) {
    s += " " + text(1838) + " " + text(1840);
    s += AnsiString::Format("\n %s   %i - %i ", text(1841).c_str(),
                            IntPart(F.Min_Work), IntPart(F.Max_Work)) +
         text(688);
    s += AnsiString::Format("\n %s        %i - %i ", text(1842).c_str(),
                            IntPart(F.Min_Pres), IntPart(F.Max_Pres)) +
         text(687) + "\n";
  }
  s += "\n";
  if (F.Min_Pres + 0.1 > P || P + 0.1 > F.Max_Pres || Q.Min_Pres + 0.1 > P ||
      P + 0.1 > Q.Max_Pres) {
    s += " " + text(1838) + " " + text(1839);
    s += AnsiString::Format("\n %s  %i - %i ", text(1841).c_str(),
                            IntPart(Q.Min_Work), IntPart(Q.Max_Work)) +
         text(688);
    s += AnsiString::Format("\n %s       %i - %i ", text(1842).c_str(),
                            IntPart(Q.Min_Pres), IntPart(Q.Max_Pres)) +
         text(687) + "\n";
  }
  return s;
}

void TVentOsDlg4::pButtonCalcClick() {
  StoreResult();
  pComboBoxMarka->Items()->Clear();
  const double flow = Params.end[2].A, pressure = Params.end[2].B;
  // A narrow window around the duty, from which RefillSelection measures the nearest rows: a flow
  // of 2000 becomes 1999.9 to 2000.1.
  Current.Min_Work = static_cast<float>(flow - 0.1);
  Current.Max_Work = static_cast<float>(flow + 0.1);
  Current.Min_Pres = static_cast<float>(pressure - 0.1);
  Current.Max_Pres = static_cast<float>(pressure + 0.1);
  // Read before RefillSelection, which may replace Current by a table row.
  const double W = Current.Min_Work, P = Current.Min_Pres;
  RefillSelection(false);
  if (pComboBoxMarka->Items()->Count() == 0)
    HostErrorMessage(NoModelMessage(W, P).c_str());
  pButtonCalc->SetEnabled(false);
  DrawPreview();
  UpdateSelection();
}

void TVentOsDlg4::pButtonHarClick() {
  AnsiString motor = Motor(Current);
  float f = FloatDuty(pEditWork);
  float p = FloatDuty(pEditPres);
  int topic = 2066;
  if (ElementType == kAxialFan) topic = 2060;
  if (ElementType == kRoofFan) topic = 2062;
  if (ElementType == kRectDuctFan) topic = 2064;
  const AnsiString label = Field(LayerView.label, sizeof LayerView.label);
  // The duty and the motor are passed by address and come back changed. On a false result the
  // dialog keeps its selection and its fields.
  if (!RunFanCharacteristic(ElementType, topic, 0, &f, &p, label,
                            Model(Current), &motor, ModelRows))
    return;
  std::memset(Current.MK_Motor, 0, sizeof Current.MK_Motor);
  CopyText(Current.MK_Motor, motor.c_str());
  SelectMotor(motor);
  SetNumberTextF(pEditWork, f);
  SetNumberTextF(pEditPres, p);
  Params.end[2].A = f;
  Params.end[2].B = p;
}

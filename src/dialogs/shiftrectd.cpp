/*
 * Lets the user pick a rectangular control damper by its two sides, drive and designation, and
 * supplies the texts and view boxes that the round damper's dialog uses as well. Handlers put the
 * new value into Params and call SelectFromCatalogue, which reads the sides from the record,
 * refills the boxes from the catalogue and stores the chosen row back. Its loop repeats when the
 * smaller side or the drive in the record has no rows. Designations and the items of the
 * designation box share their indexes.
 */
#include "shiftrectd.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "catalogue.h"
#include "cdic.h"
#include "convert.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "shift.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRectDamperTopic = 2024;
constexpr double kDefaultLength = 200.0;

AnsiString RowMark(const CSHShiftRect& r) {
  return AnsiString(r.MK, static_cast<int>(strnlen(r.MK, sizeof r.MK)));
}
// Returns the text rather than the code, so that DistinctTexts can use it directly to build the
// drive list.
AnsiString RowDrive(const CSHShiftRect& r) {
  return DamperDriveText(CatalogueMarkNumber(r.Pr, sizeof r.Pr));
}
}  // namespace

// Any code other than 1 and 2, 0 included, reads as manual, so the result does not depend on the
// code being known.
AnsiString DamperDriveText(int code) {
  switch (code) {
    case 1:
      return DicText(ids::kElectricText);
    case 2:
      return DicText(ids::kPneumaticText);
    default:
      return DicText(ids::kManualText);
  }
}

// An unknown code gives an empty text; the round dialog drops such rows before it fills its
// connection box.
AnsiString DamperConnectionText(int code) {
  if (code == 0) return DicText(ids::kFlangeText);
  if (code == 1) return DicText(ids::kNippleText);
  return AnsiString();
}

// The axis action is passed in by the dialog, while the in-duct box calls the dialog's own
// handler. Both boxes keep their handlers after this function returns, so the dialog d must
// outlive the box that captures it.
vcl::TCheckBox* BuildDamperViewBoxes(TBaseDlg* d,
                                     std::function<void()> axisChanged) {
  d->pCheckBoxNos->SetCaption(FormText("Сменить ось"));
  d->pCheckBoxNos->OnMouseUp = [axisChanged](vcl::TObject*, vcl::TMouseButton,
                                             vcl::TShiftState, int,
                                             int) { axisChanged(); };
  d->pCheckBoxTurn->SetEnabled(false);
  d->pCheckBoxTurn->SetVisible(false);
  auto* cut =
      d->Make<vcl::TCheckBox>("pCheckBoxCut", d->pGroupVid, 8, 40, 240, 17);
  cut->SetCaption(FormText("Вставка с разрывом воздуховода"));
  cut->OnMouseUp = [d](vcl::TObject* s, vcl::TMouseButton, vcl::TShiftState,
                       int, int) { d->pCheckBoxCutMouseUp(s); };
  return cut;
}

void DamperAxisChanged(TBaseDlg* d, vcl::TCheckBox* cut) {
  ElementParams& P = d->Params;
  // The axis box maps straight to binding: checked is 1, unchecked is 0.
  P.binding = d->pCheckBoxNos->Checked() ? 1 : 0;
  cut->SetEnabled(P.binding == 0);
  d->UpdateInDuctBox(cut);
  // Binding 1 and in-duct mounting exclude each other. Since the box has just been disabled, the
  // user could not clear the mark, so it is removed here from both the record and the box.
  if (P.binding == 1 && P.inDuct) {
    P.inDuct = 0;
    cut->SetChecked(false);
  }
  d->DrawPreview();
}

TShiftRectDlg::TShiftRectDlg(vcl::TComponent* owner, int mode,
                             const ElementParams* record)
    : TDamperDlg(owner, mode, record) {
  SetName("ShiftRectDlg");
  SetClientWidth(399);
  SetClientHeight(305);
  ElementType = kRectDamper;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRectDamper, &Params);
  SetHelpTopic(kRectDamperTopic);

  HideControls({pLabelMat, pLabelS, pComboBoxT});
  vcl::TGroupBox* g = pGroupPar;
  Label1 = Make<vcl::TLabel>("Label1", g, 8, 72, 100, 13);
  Label1->SetCaption(FormText("Привод"));
  pComboBoxPr = Make<vcl::TComboBox>("pComboBoxPr", g, 160, 68, 92, 21);
  pComboBoxPr->SetStyle(vcl::csDropDownList);
  pComboBoxPr->OnChange = [this](vcl::TObject*) { pComboBoxPrChange(); };
  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", g, 8, 94, 244, 48);
  GroupBox1->SetCaption(FormText("Обозначение"));
  // Once the box sits in GroupBox1, its bounds count from that group.
  pComboBoxMarka->SetParent(GroupBox1);
  pComboBoxMarka->SetBounds(8, 18, 228, 21);
  // Sorting would break the match between item indexes and Designations.
  pComboBoxMarka->SetSorted(false);

  pCheckBoxCut = BuildDamperViewBoxes(this, [this] { pCheckBoxNosMouseUp2(); });
  pGrid->SetColCount(2);
  pGrid->SetColWidths(0, 200);
  pGrid->SetColWidths(1, 200);
}

void TShiftRectDlg::InitControls() {
  TRectDialog::InitControls();
  // Binding 1 rules out in-duct mounting, so the box starts disabled for such a record.
  pCheckBoxCut->SetEnabled(Params.binding == 0);
  UpdateInDuctBox(pCheckBoxCut);
  SetGridCaption(0, DicText(ids::kLengthText));
  SetGridCaption(1, DicText(ids::kMassText));
}

bool TShiftRectDlg::ApplyMode() {
  TRectDialog::ApplyMode();
  pComboBoxMarka->SetEnabled(Editable != 0);
  pComboBoxPr->SetEnabled(Editable != 0);
  EnableIfEditable(pCheckBoxCut);
  return true;
}

void TShiftRectDlg::pComboBoxPrChange() {
  // Here the variant is the bare drive code, with no connection part. The reason for a drive
  // change is 4, whereas the round dialog uses 3 for it.
  Params.variant = DriveCode();
  SelectFromCatalogue(4);
}

void TShiftRectDlg::OnMaterialChange() {
  int i = pComboBoxMarka->ItemIndex();
  if (i < 0 || i >= static_cast<int>(Designations.size())) return;
  AnsiString text = pComboBoxMarka->Items()->Strings(i);
  TakeCatalogueText(text.c_str(), text.Length(), &Params);
  const CSHsc& e = Designations[i];
  // In a turned section the smaller side is held in A, otherwise in B. It has to be in the record
  // before the selection runs, because that reads the sides from there.
  if (Turned(Params.rotation))
    Params.end[0].A = e.h;
  else
    Params.end[0].B = e.h;
  Params.L = e.L;
  Params.variant = e.drive;
  // The index is passed as a negative reason because the name alone may not be enough:
  // designations with the same name but different lengths are listed separately.
  SelectFromCatalogue(-i);
}

void TShiftRectDlg::SelectFromCatalogue(int reason) {
  ElementParams& P = Params;
  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  bool sizeRetried = false, designationRetried = false;
  for (;;) {
    double S, H;
    // The sides are read anew on each pass, so a retry sees what SetSidesSH stored at the end of
    // the previous one.
    GetSidesSH(&S, &H);
    std::vector<CSHShiftRect> tableRows;
    // An unreadable table ends the selection before any box is cleared.
    if (!ReadCatalogue(ElementType, &tableRows)) return;
    pComboBoxMarka->Items()->Clear();
    pComboBoxS1->Items()->Clear();
    pComboBoxH1->Items()->Clear();
    pComboBoxPr->Items()->Clear();
    Designations.clear();

    // A new damper takes section, length, drive and designation from the
    // first row.
    if (S < 0.1 && !tableRows.empty()) {
      const CSHShiftRect& row = tableRows.front();
      // S and H are only local here; they reach the record through SetSidesSH further down.
      S = row.s;
      H = row.h;
      P.L = row.L;
      P.variant = CatalogueMarkNumber(row.Pr, sizeof row.Pr);
      TakeCatalogueText(row.MK, sizeof row.MK, &P);
    }
    // The rows of side S give the H list and are kept for the second pass.
    const auto side = [](const CSHShiftRect& r) { return r.s; };
    const auto height = [](const CSHShiftRect& r) { return r.h; };
    const std::vector<CSHShiftRect> kept = RowsOfSize(tableRows, side, S);
    for (double s : DistinctSizes(tableRows, side))
      AddComboItemStr(pComboBoxS1, IntText(s));
    for (double h : DistinctSizes(kept, height))
      AddComboItemStr(pComboBoxH1, IntText(h));
    // The rows of S x H list their drives; those of the record's drive are
    // the designations, a repeated one with the same length and H once.
    std::vector<CSHShiftRect> ofSection = RowsOfSize(kept, height, H);
    for (const AnsiString& t : DistinctTexts(ofSection, RowDrive))
      AddComboItemStr(pComboBoxPr, t);
    // The drive list is already filled at this point, so it still offers the drives that this
    // filter removes.
    std::erase_if(ofSection, [&P](const CSHShiftRect& r) {
      return CatalogueMarkNumber(r.Pr, sizeof r.Pr) != P.variant;
    });
    for (const CSHShiftRect& r : DistinctRows(
             ofSection, [](const CSHShiftRect&a, const CSHShiftRect&b) {
               return RowMark(a) == RowMark(b) && SameSize(a.L, b.L) &&
                      SameSize(a.h, b.h);
             })) {
      pComboBoxMarka->Items()->Add(RowMark(r));
      Designations.push_back(
          {r.h, r.L, CatalogueMarkNumber(r.Pr, sizeof r.Pr), r.m, r.p});
    }

    SortComboDescending(pComboBoxS1);
    SortComboDescending(pComboBoxH1);
    // Selection follows sorting, as the indexes change with the order. A side that is not listed
    // leaves its box unselected, which the retry below tests for.
    pComboBoxS1->SetItemIndex(pComboBoxS1->Items()->IndexOf(IntText(S)));
    pComboBoxH1->SetItemIndex(pComboBoxH1->Items()->IndexOf(IntText(H)));

    // A drive the section does not offer falls back to the first listed one, except right after
    // the user's own drive change, when the box stays unselected.
    int drive = pComboBoxPr->Items()->IndexOf(DamperDriveText(P.variant));
    if (drive < 0 && reason != 4 && pComboBoxPr->Items()->Count() > 0)
      drive = 0;
    pComboBoxPr->SetItemIndex(drive);
    // Example: the record has drive 2 but the section comes only with drive 1. The list above came
    // out empty, the first drive is taken, the variant becomes 1 and the second pass finds the
    // rows.
    if (drive >= 0) P.variant = DriveCode();

    AnsiString name(P.mat.name,
                    static_cast<int>(strnlen(P.mat.name, sizeof P.mat.name)));
    // The record's name keeps its designation across a rebuild; a negative reason overrides it
    // with the item the user picked, and a name not found gives the first item.
    int index = pComboBoxMarka->Items()->IndexOf(name);
    if (reason < 0) index = -reason;
    if (index < 0) index = 0;
    // With an empty list the record keeps its length, mass and name.
    if (index < static_cast<int>(Designations.size())) {
      const CSHsc& e = Designations[index];
      H = e.h;
      P.L = e.L;
      P.mass = static_cast<float>(e.m);
      P.p = static_cast<float>(e.p);
      pComboBoxMarka->SetItemIndex(index);
      AnsiString text = pComboBoxMarka->Items()->Strings(index);
      TakeCatalogueText(text.c_str(), text.Length(), &P);
    }
    SetSidesSH(S, H);
    if (P.L < 0.1) P.L = kDefaultLength;

    const int sizes = pComboBoxS1->Items()->Count();
    const int sidesH = pComboBoxH1->Items()->Count();
    if (!sizeRetried && sizes > 0 && sidesH > 0 &&
        pComboBoxH1->ItemIndex() < 0) {
      // An H the rows of S do not have: the largest H of that S.
      sizeRetried = true;
      if (pComboBoxS1->ItemIndex() >= 0) S = ControlNumber(pComboBoxS1);
      // The list is sorted in descending order, so item 0 is the largest. If the smaller side is
      // 200 and the chosen S offers 500 and 400, the next pass runs with 500.
      H = TextToDouble(pComboBoxH1->Items()->Strings(0));
      SetSidesSH(S, H);
      continue;
    }
    bool sizesChosen =
        pComboBoxS1->ItemIndex() >= 0 && pComboBoxH1->ItemIndex() >= 0;
    // One repeat is allowed, so a section without any matching designation still ends the loop.
    if (!designationRetried && Designations.empty() &&
        (pComboBoxPr->ItemIndex() >= 0 || sizesChosen)) {
      designationRetried = true;
      continue;
    }
    break;
  }
  // Without a designation there is no row behind the record, so OK stays disabled.
  pButtonOk->SetEnabled(!Designations.empty() &&
                        pComboBoxMarka->ItemIndex() >= 0);
  ShowCalculation();
  UpdateRotateBox();
}

bool RunShiftRectDialog(int mode, ElementParams* record) {
  return RunElementDialog<TShiftRectDlg>(mode, record, DialogRun::kOnce) !=
         nullptr;
}

bool RunShiftRectParams(CElement& element, int mode) {
  // The element's own record is handed over, so an accepted dialog changes the element itself.
  return RunShiftRectDialog(mode, &element.Params());
}

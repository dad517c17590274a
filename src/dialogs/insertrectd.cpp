/*
 * Extends the round insert's dialog with a second side, so a row is chosen by fan number, then
 * side S, then side H, each list narrowed by the choice before it. S and H are worked out without
 * regard to rotation; the record's A and B are exchanged with them on the way in and again on the
 * way out. Rotating the element therefore changes the record's ends but not the chosen catalogue
 * row.
 */
#include "insertrectd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "catalogue.h"
#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "lifetime.h"
#include "shift.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRectInsertTopic = 2046;

}  // namespace

TInsertRectDlg::TInsertRectDlg(vcl::TComponent* owner, int mode,
                               const ElementParams* record)
    : TInsertCirDlg(owner, mode, record, kRectInsert, kRectInsertTopic) {
  SetName("InsertRectDlg");
  SetClientWidth(426);
  SetClientHeight(319);
  pCheckBoxRotor->SetEnabled(true);
  pCheckBoxRotor->SetVisible(true);
  pCheckBoxRotor->SetCaption(FormText("Повернуть"));
  pLabelS1->SetCaption(FormText("А"));
  pLabelH1 = Make<vcl::TLabel>("pLabelH1", pGroupPar, 8, 72, 150, 13);
  pLabelH1->SetCaption("B");
  pComboBoxH1 = Make<vcl::TComboBox>("pComboBoxH1", pGroupPar, 160, 68, 92, 21);
  pComboBoxH1->SetStyle(vcl::csDropDownList);
  pComboBoxH1->OnChange = [this](vcl::TObject*) { pComboBoxH1Change(); };
}

void TInsertRectDlg::LoadCatalogueRows() {
  RectRows = ReadCatalogue<CSHInsertRect>(ElementType);
}

// Works on local S and H and writes them to the record at the end. With a turned section of A =
// 300 and B = 500, S is 500 and H is 300; the write-back then gives A = H = 300 and B = S = 500.
void TInsertRectDlg::SelectFromCatalogue(int reason) {
  ElementParams& P = Params;
  if (RectRows.empty()) LoadCatalogueRows();
  // Must come before S and H are read, since it may reorder the sides they are read from.
  if (reason == 0) OrderSizeSides();
  const bool turned = Turned(P.rotation);
  double S = turned ? P.end[0].B : P.end[0].A;
  double H = turned ? P.end[0].A : P.end[0].B;
  if (RectRows.empty()) return;
  if (S < 0.1 || H < 0.1) {
    // A new insert: the first row of its fan number, else the first row.
    const CSHInsertRect* first = &RectRows[0];
    for (const CSHInsertRect& r : RectRows)
      if (SameFan(r.Nv, sizeof r.Nv)) {
        first = &r;
        break;
      }
    S = first->s;
    H = first->h;
    // The SameFan filter below goes by the record's fan number, so it has to be set here first.
    // FanCode gives -1 for a text without a number, which is stored as 0.
    P.variant =
        static_cast<int16_t>(std::max(0, FanCode(first->Nv, sizeof first->Nv)));
  }

  pEditMarka->SetText("");
  const auto fan = [](const CSHInsertRect& r) {
    return AnsiString(r.Nv, static_cast<int>(strnlen(r.Nv, sizeof r.Nv)));
  };
  const auto side = [](const CSHInsertRect& r) { return r.s; };
  const auto other = [](const CSHInsertRect& r) { return r.h; };
  for (const AnsiString& nv : DistinctTexts(RectRows, fan))
    AddComboItemStr(pComboBoxNV, nv);
  std::vector<CSHInsertRect> ofFan = RectRows;
  std::erase_if(ofFan, [this](const CSHInsertRect& r) {
    return !SameFan(r.Nv, sizeof r.Nv);
  });
  // The box ends on the last fan number that fits, else on its first item.
  AnsiString chosen = ofFan.empty() ? AnsiString() : fan(ofFan.back());
  SelectComboText(pComboBoxNV, chosen);

  // S and H are passed by address because a side the catalogue lacks is replaced here; the lines
  // below must use the replaced values.
  const std::vector<CSHInsertRect> ofS =
      RowsOfChosenSize(ofFan, side, other, &S, &H);
  FillSizeCombo(pComboBoxS1, DistinctSizes(ofFan, side), &S);
  // Filled from ofS, not ofFan, so that only the H values existing for the chosen S are offered.
  FillSizeCombo(pComboBoxH1, DistinctSizes(ofS, other), &H);
  const std::vector<CSHInsertRect> ofSH = RowsOfSize(ofS, other, H);
  if (!ofSH.empty()) {
    const CSHInsertRect& r = ofSH.front();
    TakeInlineRow(&P, r.MK, r.L, r.m, r.p);
  }
  P.variant = static_cast<int16_t>(
      std::max(0, FanCode(chosen.c_str(), chosen.Length())));
  P.end[0].A = turned ? H : S;
  P.end[0].B = turned ? S : H;
  // Both ends of an insert have the same section.
  P.end[1].A = P.end[0].A;
  P.end[1].B = P.end[0].B;

  UpdateRotateBox();
  ShowCalculation();
  if (P.end[0].B > 0.01) {
    pLabelS1->SetCaption(DicText(ids::kLargerSideText));
    pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  }
  // With a single H there is nothing to choose. The next condition can only disable the box
  // further, not enable it again.
  pComboBoxH1->SetEnabled(pComboBoxH1->Items()->Count() > 1);
  // A mode that fixes the section keeps the box fixed.
  if (pComboBoxH1->Enabled())
    pComboBoxH1->SetEnabled(Editable != 0 && Mode != 4 &&
                            pCheckBoxNos->Enabled());
}

bool TInsertRectDlg::ApplyMode() {
  TInsertCirDlg::ApplyMode();
  if (pComboBoxH1->Enabled()) pComboBoxH1->SetEnabled(pCheckBoxNos->Enabled());
  return true;
}

void TInsertRectDlg::DrawPreview() {
  ShowPreviewObject(PreviewOf<CInsertRect>(Params));
}

// The sides change places only when the index goes between turned and unturned. The base is called
// with false, and the preview is drawn once here, after the swap.
void TInsertRectDlg::OnRotate(bool) {
  const bool before = Turned(Params.rotation);
  TBaseDlg::OnRotate(false);
  if (before != Turned(Params.rotation)) {
    for (int i = 0; i < 2; ++i) PACKED_SWAP(Params.end[i].A, Params.end[i].B);
  }
  DrawPreview();
}

void TInsertRectDlg::pComboBoxH1Change() { OnSize2Change(pComboBoxH1); }

bool RunInsertRectDialog(int, ElementParams* record, short* mode) {
  if (!record || !mode) return false;
  return RunElementDialog<TInsertRectDlg>(*mode, record, DialogRun::kOnce) !=
         nullptr;
}

bool RunInsertRectParams(CElement& element, int mode) {
  short m = static_cast<short>(mode);
  return RunInsertRectDialog(0, &element.Params(), &m);
}

// The material and sheet-thickness boxes of the element dialogs.
#include "basedlg.h"
#include "convert.h"
#include "globalvent.h"
#include "lifetime.h"
#include "matfile.h"
#include "textbuf.h"

using vcl::AnsiString;

// Refills both boxes for the record's material. If the file cannot be loaded, the boxes stay empty
// while MaterialCodes keeps its former codes.
void TBaseDlg::LoadMaterials() {
  pComboBoxMarka->Items()->Clear();
  pComboBoxT->Items()->Clear();
  std::vector<MaterialEntry> entries;
  if (!LoadMaterialsFile(&entries)) return;
  MaterialCodes.clear();
  ElementParams& p = Params;
  ChooseRecordMaterial(&p, entries);
  for (const MaterialEntry& m : entries) {
    // Skipped materials enter neither list, so MaterialCodes[i] stays the code of box item i.
    if (m.code > kLastDuctMaterialCode) continue;
    MaterialCodes.push_back(static_cast<int16_t>(m.code));
    int item = pComboBoxMarka->Items()->Add(AnsiString(m.name));
    if (m.code == p.mat.code) {
      pComboBoxMarka->SetItemIndex(item);
      for (float t : m.thicknesses)
        pComboBoxT->Items()->Add(
            AnsiString::Format("%.2f", static_cast<double>(t)));
    }
  }
  SelectThickness();
}

void TBaseDlg::LoadAllMaterials() {
  pComboBoxMarka->Items()->Clear();
  pComboBoxT->Items()->Clear();
  std::vector<MaterialEntry> entries;
  if (!LoadMaterialsFile(&entries)) return;
  MaterialCodes.clear();
  ElementParams& p = Params;
  for (const MaterialEntry& m : entries) {
    int32_t c = m.code;
    // A record without a code takes its mark, or the first entry's code if the mark is 0 too. With
    // both 0 and a first entry of code 3, both become 3.
    if (p.mat.code == 0) p.mat.code = p.mark != 0 ? p.mark : c;
    if (p.mark == 0) p.mark = static_cast<int16_t>(c);
    MaterialCodes.push_back(static_cast<int16_t>(c));
    pComboBoxMarka->Items()->Add(AnsiString(m.name));
  }
}

void TBaseDlg::SelectThickness() {
  ElementParams& p = Params;
  if (pComboBoxT->Items()->Count() == 0) {
    p.mat.density = 0;
    p.mat.thickness = 0;
    pComboBoxT->SetEnabled(false);
    pLabelS->SetEnabled(false);
    return;
  }
  vcl::TStringList* items = pComboBoxT->Items();
  // Thicknesses are matched as text with two decimals, which avoids comparing floats: 0.7 finds
  // "0.70". The catalogue thickness is tried next, then the first item, and the record takes the
  // value of the item found.
  int i = items->IndexOf(
      AnsiString::Format("%.2f", static_cast<double>(p.mat.thickness)));
  if (i < 0)
    i = items->IndexOf(
        AnsiString::Format("%.2f", static_cast<double>(p.catThickness)));
  if (i < 0) i = 0;
  pComboBoxT->SetItemIndex(i);
  p.mat.thickness = static_cast<float>(TextToDouble(items->Strings(i)));
  pComboBoxT->SetEnabled(true);
  pLabelS->SetEnabled(true);
}

void TBaseDlg::OnMaterialChange() {
  int i = pComboBoxMarka->ItemIndex();
  // The code must be stored before LoadMaterials, which clears the box and lists the thicknesses
  // of the record's material.
  if (i >= 0 && i < static_cast<int>(MaterialCodes.size()))
    Params.mat.code = MaterialCodes[i];
  LoadMaterials();
  ShowCalculation();
}

void TBaseDlg::OnThicknessChange() {
  Params.mat.thickness = static_cast<float>(TextToDouble(pComboBoxT->Text()));
  ShowCalculation();
}

AnsiString TBaseDlg::MaterialName(int code, int size) {
  if (MaterialCodes.empty()) LoadMaterials();
  if (size <= 0) return "-";
  // The count check matters after a failed load, when codes may outnumber the box's items.
  for (size_t i = 0; i < MaterialCodes.size(); ++i)
    if (MaterialCodes[i] == code &&
        static_cast<int>(i) < pComboBoxMarka->Items()->Count())
      return pComboBoxMarka->Items()->Strings(static_cast<int>(i));
  return "-";
}

// The materials file reader, and the material and sheet-thickness boxes of
// the element dialogs.
#include "materials.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "basedlg.h"
#include "convert.h"
#include "globalvent.h"
#include "lifetime.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr char kMaterialsFile[] = "Brisora.mtr";

// Reads one line of at most kMaterialLineLength characters (the rest of a
// longer line is dropped), without its line break.  False at the end.
bool ReadBoundedLine(std::FILE* f, std::string* line) {
  line->clear();
  int c = std::fgetc(f);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line->size() < kMaterialLineLength)
      line->push_back(static_cast<char>(c));
    c = std::fgetc(f);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

bool IsSeparator(const std::string& line) {
  return line.find("//") != std::string::npos &&
         line.find(":-----") != std::string::npos;
}

bool IsBlank(const std::string& line) {
  for (unsigned char c : line)
    if (!std::isspace(c)) return false;
  return true;
}

// The leading integer of a line (blanks skipped); 0 when there is none or
// it does not fit.
int32_t LeadingInt(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
    ++i;
  if (i < line.size() && line[i] == '+') ++i;
  int32_t v = 0;
  auto r = std::from_chars(line.data() + i, line.data() + line.size(), v);
  return r.ec == std::errc() ? v : 0;
}

float LineNumber(const std::string& line) {
  return static_cast<float>(TextToDouble(AnsiString(line)));
}

}  // namespace

bool ReadMaterialsFile(const char* path, std::vector<MaterialEntry>* out) {
  if (!out) return false;
  out->clear();
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return false;
  std::string line;
  MaterialEntry entry;
  int counter = 0;
  auto finish = [&] {
    if (counter >= 1) out->push_back(entry);
    entry = MaterialEntry();
    counter = 0;
  };
  // The first line is a title and counts as a separator.
  bool first = true;
  while (ReadBoundedLine(f, &line)) {
    if (first || IsSeparator(line)) {
      first = false;
      finish();
      continue;
    }
    ++counter;
    switch (counter) {
      case 1:
        entry.code = LeadingInt(line);
        break;
      case 2:
        entry.name = line;
        break;
      case 3:
        entry.text2 = line;
        break;
      case 4:
        entry.value4 = LineNumber(line);
        break;
      case 5:
        entry.density = LineNumber(line);
        break;
      default:
        // A blank line (a trailing one, say) lists no thickness.
        if (!IsBlank(line)) entry.thicknesses.push_back(LineNumber(line));
        break;
    }
  }
  finish();
  std::fclose(f);
  return true;
}

bool LoadMaterialsFile(std::vector<MaterialEntry>* out) {
  if (out) out->clear();
  if (!GlobalVent) return false;
  char path[255];
  CopyText(path, kMaterialsFile);
  if (!GlobalVent->LocateFile(path)) return false;
  return ReadMaterialsFile(path, out);
}

// ---------------------------------------------------------------------------
// Material and thickness boxes of TBaseDlg
// ---------------------------------------------------------------------------
void TBaseDlg::LoadMaterials() {
  pComboBoxMarka->Items()->Clear();
  pComboBoxT->Items()->Clear();
  std::vector<MaterialEntry> entries;
  if (!LoadMaterialsFile(&entries)) return;
  MaterialCodes.clear();
  ElementParams& p = Params;
  for (const MaterialEntry& m : entries) {
    int32_t c = m.code;
    if (c > kLastDuctMaterialCode) continue;
    // The record's material: its own, else the catalogue row's, else the
    // first material of the file.
    if (p.mat.code == 0) p.mat.code = p.mark != 0 ? p.mark : c;
    MaterialCodes.push_back(static_cast<int16_t>(c));
    bool current = c == p.mat.code;
    if (p.mark == 0) p.mark = static_cast<int16_t>(c);
    bool catalogue = c == p.mark;
    int item = pComboBoxMarka->Items()->Add(AnsiString(m.name));
    if (current) {
      pComboBoxMarka->SetItemIndex(item);
      CopyText(p.mat.name, m.name.c_str());
      CopyText(p.mat.text2, m.text2.c_str());
      p.mat.value4 = m.value4;
      p.mat.density = m.density;
      for (float t : m.thicknesses)
        pComboBoxT->Items()->Add(
            AnsiString::Format("%.2f", static_cast<double>(t)));
    }
    if (catalogue) p.catDensity = m.density;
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
  for (size_t i = 0; i < MaterialCodes.size(); ++i)
    if (MaterialCodes[i] == code &&
        static_cast<int>(i) < pComboBoxMarka->Items()->Count())
      return pComboBoxMarka->Items()->Strings(static_cast<int>(i));
  return "-";
}

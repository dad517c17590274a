// The materials file reader, and the material and sheet thickness an
// element record takes from it.
#include "matfile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "convert.h"
#include "globalvent.h"
#include "lifetime.h"
#include "nativepath.h"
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
  std::FILE* f =
      path ? std::fopen(NativeFilePath(path).c_str(), "rb") : nullptr;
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
const MaterialEntry* ChooseRecordMaterial(
    ElementParams* p, const std::vector<MaterialEntry>& entries) {
  const MaterialEntry* chosen = nullptr;
  for (const MaterialEntry& m : entries) {
    int32_t c = m.code;
    if (c > kLastDuctMaterialCode) continue;
    // The record's material: its own, else the catalogue row's, else the
    // first material of the file.
    if (p->mat.code == 0) p->mat.code = p->mark != 0 ? p->mark : c;
    if (p->mark == 0) p->mark = static_cast<int16_t>(c);
    if (c == p->mat.code) {
      chosen = &m;
      CopyText(p->mat.name, m.name.c_str());
      CopyText(p->mat.text2, m.text2.c_str());
      p->mat.value4 = m.value4;
      p->mat.density = m.density;
    }
    if (c == p->mark) p->catDensity = m.density;
  }
  return chosen;
}

bool TakeRecordMaterial(ElementParams* p) {
  std::vector<MaterialEntry> entries;
  if (!p || !LoadMaterialsFile(&entries)) return false;
  ElementParams r = *p;
  const MaterialEntry* m = ChooseRecordMaterial(&r, entries);
  if (!m) return false;
  // Thicknesses compare as the dialogs list them, to two decimals.
  auto listed = [m](float t) {
    for (float u : m->thicknesses)
      if (std::fabs(u - t) < 0.005f) return true;
    return false;
  };
  const float own = r.mat.thickness, row = r.catThickness;
  r.mat.thickness = listed(own)              ? own
                    : listed(row)            ? row
                    : m->thicknesses.empty() ? 0.0f
                                             : m->thicknesses.front();
  if (m->thicknesses.empty()) r.mat.density = 0;
  *p = r;
  return true;
}

// styles_stamp.cpp - styles, style libraries, the title block and the rows
// of specifications.
//
// Style library files are this host's own: Windows-1251 text, empty lines
// and lines starting with ';' skipped, every other line `<number> TAB
// <name>` (a line whose number does not read is skipped, a missing name is
// "").  Lines that begin with a word describe the form of a style (what
// the rendering of a document draws; the style list skips them):
//   size TAB style TAB width TAB height        the title block, mm
//   cell TAB style TAB cell TAB x TAB y TAB w TAB h   a cell's box, from the
//                                              block's lower-left corner
//   box TAB style TAB x TAB y TAB w TAB h [TAB caption]   a fixed box
//   section TAB style TAB number TAB heading   a specification section
//   column TAB style TAB number TAB title      a specification column
// ("\n" in a caption, heading or title breaks the line).  A form line that
// does not read is skipped.
//
// Choices made here:
//  - Every document has text style 0 (DefaultTextStyle), given to it the
//    first time its styles are used.  Text styles added get the next index.
//  - Line styles (260-byte library references) added to a document are
//    numbered kFirstAddedLineStyle + 1, + 2, ...; adding a reference equal to
//    one already added gives its number again.  HostAddStyle takes the
//    reference as it stands; HostLoadLibraryStyle first checks that the
//    library file lists the style (0 otherwise).
//  - A record shorter than its kind's size is zero-filled, a longer one cut.
//  - The title block is filled between HostBeginStamp and HostEndStamp, on
//    the document active at HostBeginStamp.  The first text added to a cell
//    in one such session replaces what the cell held; later ones add lines.
//    A font item (kind 1) sets the font of the cell's last line and of the
//    lines added after it in the session.  A text item without flag 4096
//    extends the last line.
//  - Cell line arrays (HostGetStampCellLines) are kind-3 arrays whose
//    kind-4 item arrays belong to them (deleted with them).  Writing lines
//    back keeps, per line, the first item's sign, font and height and the
//    texts of all items joined.
//  - A specification row is refused unless the active document is a
//    specification; beginning a row while one is open drops the open one.
//    Integer column values are stored as decimal text.
#include "styles_stamp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "arrays.h"
#include "hostdriver.h"
#include "textfile.h"

namespace host {
namespace {

constexpr int kTextStyleSize = sizeof(TextStyleRecord);
constexpr int kLineStyleSize = sizeof(LibraryStyleRef);
constexpr int kNewLineFlag = 4096;

struct StampState {
  bool open = false;
  HostRef doc = 0;
  int cell = -1;  // selected cell, -1 none
  std::set<int> touched;
  std::map<int, std::string> font;  // font set per cell in this session
};

struct SpecState {
  bool open = false;
  HostRef doc = 0;
  int columns = 0;
  SpecRow row;
};

StampState& Stamp() {
  static StampState s;
  return s;
}

SpecState& Spec() {
  static SpecState s;
  return s;
}

std::vector<uint8_t> Sized(const void* record, int size, int full) {
  std::vector<uint8_t> out(static_cast<size_t>(full), 0);
  std::memcpy(out.data(), record, static_cast<size_t>(std::min(size, full)));
  return out;
}

std::string Bounded(const char* p, size_t max) {
  return p ? std::string(p, strnlen(p, max)) : std::string();
}

void CopyText(char* dst, size_t size, const std::string& text) {
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(dst, text.data(), n);
  dst[n] = 0;
}

// Lines `<number> TAB <name>` of a style library; false when unreadable.
bool ReadStyleLibrary(const std::string& path,
                      std::vector<std::pair<int, std::string>>& out) {
  LineReader reader(path, 4096);
  if (!reader.IsOpen()) return false;
  std::string line;
  bool tooLong = false;
  std::vector<std::string_view> cols;
  while (reader.Next(line, tooLong)) {
    if (tooLong || line.empty() || line[0] == ';') continue;
    SplitTabs(line, cols);
    long long number = 0;
    if (!ParseInt64(cols[0], number) || number < INT32_MIN ||
        number > INT32_MAX)
      continue;
    out.emplace_back(static_cast<int>(number),
                     cols.size() > 1 ? std::string(cols[1]) : std::string());
  }
  return true;
}

// "\n" written in a form line as two characters is a line break.
std::string FormText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Takes one form line of `style` into `form`; false when it is not one.
bool ReadFormLine(const std::vector<std::string_view>& cols, int style,
                  StyleForm& form) {
  long long number = 0;
  if (cols.size() < 3 || !ParseInt64(cols[1], number) || number != style)
    return false;
  const std::string_view word = cols[0];
  std::vector<double> v;
  for (size_t i = 2; i < cols.size(); ++i) {
    double d = 0;
    if (!ParseDouble(cols[i], d)) break;
    v.push_back(d);
  }
  auto fits = [](double x) { return x >= 0 && x <= 2000; };
  if (word == "size" && v.size() >= 2 && fits(v[0]) && fits(v[1])) {
    form.width = v[0];
    form.height = v[1];
  } else if (word == "cell" && v.size() >= 5 && v[0] >= 0 && v[0] <= 1e6 &&
             fits(v[1]) && fits(v[2]) && fits(v[3]) && fits(v[4])) {
    form.cells.push_back({static_cast<int>(v[0]), v[1], v[2], v[3], v[4], ""});
  } else if (word == "box" && v.size() >= 4 && fits(v[0]) && fits(v[1]) &&
             fits(v[2]) && fits(v[3])) {
    StyleForm::Cell box{-1, v[0], v[1], v[2], v[3], ""};
    if (cols.size() > 6) box.caption = FormText(cols[6]);
    form.cells.push_back(box);
  } else if ((word == "section" || word == "column") && cols.size() >= 4 &&
             v.size() >= 1 && v[0] >= 0 && v[0] <= 1e6) {
    auto& names = word == "section" ? form.sections : form.columns;
    names[static_cast<int>(v[0])] = FormText(cols[3]);
  } else {
    return false;
  }
  return true;
}

int AddLineStyle(Document& doc, const std::vector<uint8_t>& ref) {
  auto& styles = doc.lineStyles;
  auto it = std::find(styles.begin(), styles.end(), ref);
  if (it == styles.end()) it = styles.insert(styles.end(), ref);
  return kFirstAddedLineStyle + 1 + static_cast<int>(it - styles.begin());
}

// The selected cell of the open title block, null when none.
StampCell* SelectedCell(Document** docOut = nullptr) {
  StampState& s = Stamp();
  if (!s.open || s.cell < 0) return nullptr;
  Document* doc = FindDocument(s.doc);
  if (!doc) return nullptr;
  if (docOut) *docOut = doc;
  return &doc->stamp[s.cell];
}

// Drops the selected cell from the title block when it holds nothing.
void ForgetIfEmpty(Document* doc, int cell) {
  auto it = doc->stamp.find(cell);
  if (it != doc->stamp.end() && it->second.lines.empty()) doc->stamp.erase(it);
}

}  // namespace

std::vector<uint8_t> DefaultTextStyle() {
  TextStyleRecord r{};
  CopyText(r.font, sizeof r.font, "GOST type A");
  r.height = 3.5;
  r.widthFactor = 1.0;
  r.slant = 0;
  r.italic = 1;
  r.lineSpacing = 1.5;
  CopyText(r.name, sizeof r.name, "Standard");
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
  return std::vector<uint8_t>(p, p + sizeof r);
}

StyleForm ReadStyleForm(const std::string& library, int style) {
  StyleForm form;
  std::string path = MachinePath(library.c_str());
  auto reader = std::make_unique<LineReader>(path, 4096);
  if (!reader->IsOpen()) {
    // The bare name in the host's system folder.
    const size_t slash = path.find_last_of('/');
    const std::string name =
        slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string system = hostdrv::Folder(HOST_FOLDER_SYSTEM);
    if (name.empty() || system.empty()) return form;
    reader = std::make_unique<LineReader>(system + "/" + name, 4096);
    if (!reader->IsOpen()) return form;
  }
  std::string line;
  bool tooLong = false;
  std::vector<std::string_view> cols;
  while (reader->Next(line, tooLong)) {
    if (tooLong || line.empty() || line[0] == ';') continue;
    SplitTabs(line, cols);
    ReadFormLine(cols, style, form);
  }
  return form;
}

void EnsureTextStyles(Document& doc) {
  if (doc.textStyles.empty()) doc.textStyles.push_back(DefaultTextStyle());
}

void ResetStampState() {
  Stamp() = StampState{};
  Spec() = SpecState{};
}

}  // namespace host

using namespace host;

extern "C" {

// ---------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------

HOSTAPI int HostAddStyle(int kind, const void* record, int size, int /*flag*/) {
  Document* doc = ActiveDocument();
  if (!doc || !record || size <= 0) return 0;
  if (kind == 1) return AddLineStyle(*doc, Sized(record, size, kLineStyleSize));
  if (kind != 3) return 0;
  EnsureTextStyles(*doc);
  doc->textStyles.push_back(Sized(record, size, kTextStyleSize));
  return static_cast<int>(doc->textStyles.size()) - 1;
}

HOSTAPI int HostGetStyle(int kind, int number, void* record) {
  Document* doc = ActiveDocument();
  if (!doc || !record) return 0;
  if (kind == 3) {
    EnsureTextStyles(*doc);
    if (number < 0 || number >= static_cast<int>(doc->textStyles.size()))
      return 0;
    std::memcpy(record, doc->textStyles[number].data(), kTextStyleSize);
    return 1;
  }
  if (kind == 1) {
    int i = number - kFirstAddedLineStyle - 1;
    if (i < 0 || i >= static_cast<int>(doc->lineStyles.size())) return 0;
    std::memcpy(record, doc->lineStyles[i].data(), kLineStyleSize);
    return 1;
  }
  return 0;
}

// The kind argument is accepted and ignored: a style library lists one kind.
HOSTAPI HostRef HostListLibraryStyles(const char* file, int /*kind*/) {
  std::vector<std::pair<int, std::string>> styles;
  if (!ReadStyleLibrary(MachinePath(file), styles)) return 0;
  HostRef array = HostArrayCreate(5, nullptr);
  if (!array) return 0;
  for (auto& [number, name] : styles) {
    uint8_t item[259] = {};
    CopyText(reinterpret_cast<char*>(item), 255, name);
    int32_t n = number;
    std::memcpy(item + 255, &n, 4);
    HostArrayAdd(array, -1, item, sizeof item);
  }
  return array;
}

HOSTAPI int HostLoadLibraryStyle(int kind, const void* record, int size,
                                 int /*flag*/) {
  Document* doc = ActiveDocument();
  if (!doc || !record || kind != 1 ||
      size < static_cast<int>(offsetof(LibraryStyleRef, flag)))
    return 0;
  std::vector<uint8_t> ref = Sized(record, size, kLineStyleSize);
  LibraryStyleRef r;
  std::memcpy(&r, ref.data(), sizeof r);
  std::vector<std::pair<int, std::string>> styles;
  std::string path = MachinePath(Bounded(r.library, sizeof r.library).c_str());
  if (!ReadStyleLibrary(path, styles)) return 0;
  bool listed = std::any_of(styles.begin(), styles.end(),
                            [&](auto& s) { return s.first == r.number; });
  return listed ? AddLineStyle(*doc, ref) : 0;
}

// ---------------------------------------------------------------------------
// Title block
// ---------------------------------------------------------------------------

HOSTAPI int HostBeginStamp() {
  Document* doc = ActiveDocument();
  if (!doc) return 0;
  Stamp() = StampState{};
  Stamp().open = true;
  Stamp().doc = doc->ref;
  return 1;
}

HOSTAPI int HostEndStamp() {
  if (!Stamp().open) return 0;
  Stamp() = StampState{};
  return 1;
}

HOSTAPI int HostStampCell(int cell) {
  StampState& s = Stamp();
  if (!s.open || cell < 0 || !FindDocument(s.doc)) return 0;
  s.cell = cell;
  return 1;
}

HOSTAPI int HostAddTextItem(int flags, int kind, const char* font,
                            const char* text) {
  Document* doc = nullptr;
  StampCell* cell = SelectedCell(&doc);
  if (!cell) return 0;
  StampState& s = Stamp();
  if (s.touched.insert(s.cell).second) cell->lines.clear();
  if (kind == 1) {
    std::string f = Bounded(font, 128);
    s.font[s.cell] = f;
    if (!cell->lines.empty()) cell->lines.back().font = f;
    ForgetIfEmpty(doc, s.cell);
    return 1;
  }
  if (kind != 0) {
    ForgetIfEmpty(doc, s.cell);
    return 0;
  }
  std::string t = Bounded(text, 4096);
  if ((flags & kNewLineFlag) || cell->lines.empty()) {
    TextItem line;
    auto f = s.font.find(s.cell);
    if (f != s.font.end()) line.font = f->second;
    line.text = t;
    cell->lines.push_back(std::move(line));
  } else {
    cell->lines.back().text += t;
  }
  return 1;
}

HOSTAPI HostRef HostGetStampCellLines() {
  StampState& s = Stamp();
  Document* doc = s.open ? FindDocument(s.doc) : nullptr;
  if (!doc || s.cell < 0) return 0;
  auto it = doc->stamp.find(s.cell);
  if (it == doc->stamp.end() || it->second.lines.empty()) return 0;
  HostRef lines = HostArrayCreate(3, nullptr);
  for (const TextItem& line : it->second.lines) {
    HostRef items = HostArrayCreate(4, nullptr);
    TextItemRecord r{};
    r.sign = line.sign;
    CopyText(r.font, sizeof r.font, line.font);
    r.height = line.height;
    CopyText(r.text, sizeof r.text, line.text);
    HostArrayAdd(items, -1, &r, sizeof r);
    AdoptArray(lines, items);
    TextLineRecord l{0, items};
    HostArrayAdd(lines, -1, &l, sizeof l);
  }
  return lines;
}

HOSTAPI int HostSetStampCellLines(HostRef array) {
  Document* doc = nullptr;
  StampCell* cell = SelectedCell(&doc);
  if (!cell || ArrayKind(array) != 3) {
    if (doc) ForgetIfEmpty(doc, Stamp().cell);
    return 0;
  }
  std::vector<TextItem> lines;
  for (const auto& bytes : ArrayItems(array)) {
    TextLineRecord l;
    std::memcpy(&l, bytes.data(), sizeof l);
    TextItem line;
    bool first = true;
    if (ArrayKind(l.items) == 4) {
      for (const auto& ib : ArrayItems(l.items)) {
        TextItemRecord r;
        std::memcpy(&r, ib.data(), sizeof r);
        if (first) {
          line.sign = r.sign;
          line.font = Bounded(r.font, sizeof r.font);
          line.height = r.height;
          first = false;
        }
        line.text += Bounded(r.text, sizeof r.text);
      }
    }
    lines.push_back(std::move(line));
  }
  cell->lines = std::move(lines);
  Stamp().touched.insert(Stamp().cell);
  ForgetIfEmpty(doc, Stamp().cell);
  return 1;
}

// ---------------------------------------------------------------------------
// Specification rows
// ---------------------------------------------------------------------------

HOSTAPI int HostBeginSpecRow(const char* /*styleLibrary*/, int style,
                             int columns, int section, int /*a*/, int /*b*/,
                             int /*c*/) {
  Spec() = SpecState{};
  Document* doc = ActiveDocument();
  if (!doc || doc->rec.type != HOST_DOC_SPEC || columns <= 0) return 0;
  SpecState& s = Spec();
  s.open = true;
  s.doc = doc->ref;
  s.columns = columns;
  s.row.style = style;
  s.row.section = section;
  return 1;
}

HOSTAPI int HostSpecColumnValue(int column, int type, const void* value) {
  SpecState& s = Spec();
  if (!s.open || !value || column < 1 || column > s.columns) return 0;
  if (type == 4) {
    int32_t v;
    std::memcpy(&v, value, 4);
    s.row.columns[column] = std::to_string(v);
  } else if (type == 8) {
    s.row.columns[column] = Bounded(static_cast<const char*>(value), 4096);
  } else {
    return 0;
  }
  return 1;
}

HOSTAPI int HostEndSpecRow() {
  SpecState& s = Spec();
  Document* doc = s.open ? FindDocument(s.doc) : nullptr;
  if (!doc) {
    Spec() = SpecState{};
    return 0;
  }
  doc->specRows.push_back(std::move(s.row));
  Spec() = SpecState{};
  return 1;
}

}  // extern "C"

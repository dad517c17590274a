// attributes.cpp - attributes: typed multi-row tables on documents and
// objects, and searches over them.
//
// Attribute types come from the attribute library, a Windows-1251 text file
// of this host's own: empty lines and lines starting with ';' are skipped;
// every other line is one type:
//
//   <type number> TAB <key1> TAB <key2> TAB <key3> TAB <row size> TAB <title>
//   [TAB <column count>]
//
// The type number is an integer (compared exactly with the double the
// library passes); the column count (default 1, at most kMaxColumns) says
// how many column flag bytes the descriptor carries.  A line that does not
// read so is skipped.
//
// Choices made here:
//  - HostCreateAttribute fails (0) when the target is neither a document
//    nor an object, the library cannot be read, does not list the type, or
//    lists another row size than the descriptor's.  The attribute takes the
//    descriptor's keys, its default row (zeros when none) as row 0, and its
//    title (the library's when the descriptor's is empty).
//  - A search matches target, type and all four keys exactly; it lists the
//    matches in creation order and skips those deleted since.  Search
//    handles hold only the matching references.  Their users never free
//    them: a search lives until the next search of the same type and keys
//    (on any target) replaces it, so a drawing's worth of look-ups leaves
//    one search of each kind behind, not one per object.
//  - The attribute library is read once and kept while the file stays the
//    same (same file, size and modification time).
//  - Reads copy min(size, row size) and return that count; writes and
//    inserts of another size copy min and zero-fill the rest of the row.
//    A row index out of range fails; an insert at -1 (any negative) or at
//    the row count or beyond appends.
//  - HostAttrRowCount gives the column count as its second value.
#include "attributes.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "hostinternal.h"
#include "hostmodel.h"
#include "textfile.h"

namespace host {
namespace {

constexpr int kMaxColumns = 4096;

struct Search {
  std::vector<HostRef> matches;
  size_t next = 0;
};

std::map<HostRef, Search>& Searches() {
  static std::map<HostRef, Search> searches;
  return searches;
}

// The live search of each type (its bits, 0 and -0 as one) and keys.
using SearchKind = std::tuple<uint64_t, int, int, int, int>;
uint64_t TypeBits(double type) {
  if (type == 0) type = 0;
  uint64_t bits;
  std::memcpy(&bits, &type, sizeof bits);
  return bits;
}
std::map<SearchKind, HostRef>& LastSearches() {
  static std::map<SearchKind, HostRef> last;
  return last;
}

void FreeSearch(HostRef ref) {
  auto& handles = TheModel().handles;
  auto h = handles.find(ref);
  if (h != handles.end() && h->second == HOK_ATTR_SEARCH) handles.erase(h);
  Searches().erase(ref);
}

Search* FindSearch(HostRef ref) {
  auto& handles = TheModel().handles;
  auto h = handles.find(ref);
  if (h == handles.end() || h->second != HOK_ATTR_SEARCH) return nullptr;
  auto it = Searches().find(ref);
  return it == Searches().end() ? nullptr : &it->second;
}

bool TargetExists(HostRef target) {
  return target != 0 && (FindDocument(target) || FindObject(target));
}

struct LibraryType {
  int rowSize = 0;
  int columns = 1;
  std::string title;
};

// The types of one attribute library file, as last read.
struct LibraryFile {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  struct timespec modified {};
  std::unordered_map<double, LibraryType> types;  // first line of a type
};

std::map<std::string, LibraryFile>& LibraryFiles() {
  static std::map<std::string, LibraryFile> files;
  return files;
}

bool ReadLibrary(const std::string& path, LibraryFile& out) {
  LineReader reader(path, 4096);
  if (!reader.IsOpen()) return false;
  out.types.clear();
  std::string line;
  bool tooLong = false;
  std::vector<std::string_view> cols;
  while (reader.Next(line, tooLong)) {
    if (tooLong || line.empty() || line[0] == ';') continue;
    SplitTabs(line, cols);
    if (cols.size() < 6) continue;
    long long number = 0, keys[3], rowSize = 0, columns = 1;
    if (!ParseInt64(cols[0], number) || !ParseInt64(cols[4], rowSize)) continue;
    bool ok = true;
    for (int i = 0; i < 3; ++i) ok = ok && ParseInt64(cols[1 + i], keys[i]);
    if (cols.size() >= 7 && !ParseInt64(cols[6], columns)) ok = false;
    if (!ok || rowSize <= 0 || rowSize > kMaxAttrRowSize || columns < 1 ||
        columns > kMaxColumns)
      continue;
    LibraryType t;
    t.rowSize = static_cast<int>(rowSize);
    t.columns = static_cast<int>(columns);
    t.title.assign(cols[5]);
    out.types.emplace(static_cast<double>(number), std::move(t));
  }
  return true;
}

// Looks `type` up in the attribute library file.
bool FindLibraryType(const char* library, double type, LibraryType& out) {
  std::string path = MachinePath(library);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    LibraryFiles().erase(path);
    return false;
  }
  LibraryFile& f = LibraryFiles()[path];
  bool same = f.size == st.st_size && f.device == st.st_dev &&
              f.inode == st.st_ino && f.modified.tv_sec == st.st_mtim.tv_sec &&
              f.modified.tv_nsec == st.st_mtim.tv_nsec;
  if (!same) {
    if (!ReadLibrary(path, f)) {
      LibraryFiles().erase(path);
      return false;
    }
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.modified = st.st_mtim;
  }
  auto it = f.types.find(type);
  if (it == f.types.end()) return false;
  out = it->second;
  return true;
}

// Copies min(size, row size) bytes of `record` into `row`, zeros after.
void FillRow(uint8_t* row, size_t rowSize, const void* record, int size) {
  size_t n = std::min(static_cast<size_t>(std::max(size, 0)), rowSize);
  if (record && n) std::memmove(row, record, n);
  std::fill(row + (record ? n : 0), row + rowSize, 0);
}

}  // namespace

namespace {

// The list of `target`'s attributes; null when it has none listed and
// `make` is false.
ShortRefList* ListOf(HostRef target, bool make) {
  if (Object* o = FindObject(target)) return &o->attributes;
  auto& index = TheModel().attributesOf;
  if (make) return &index[target];
  return index.get(target);
}

}  // namespace

std::vector<HostRef> AttributesOf(HostRef target) {
  std::vector<HostRef> out;
  const ShortRefList* listed = ListOf(target, false);
  if (!listed) return out;
  for (HostRef r : *listed)
    if (Attribute* a = FindAttribute(r); a && a->target == target)
      out.push_back(r);
  return out;
}

namespace {

// Lists `attr` under `target`, keeping creation (reference) order.
void ListUnder(HostRef target, HostRef attr) {
  auto& v = *ListOf(target, true);
  if (v.empty() || v.back() < attr)
    v.push_back(attr);
  else
    v.insert(std::lower_bound(v.begin(), v.end(), attr), attr);
}

void Unlist(HostRef target, HostRef attr) {
  ShortRefList* v = ListOf(target, false);
  if (!v) return;
  v->erase(std::remove(v->begin(), v->end(), attr), v->end());
  if (v->empty() && !FindObject(target)) TheModel().attributesOf.erase(target);
}

}  // namespace

HostRef AddAttribute(Attribute a) {
  HostRef ref = a.ref, target = a.target;
  TheModel().attributes[ref] = std::move(a);
  ListUnder(target, ref);
  return ref;
}

void RetargetAttribute(HostRef attr, HostRef target) {
  Attribute* a = FindAttribute(attr);
  if (!a || a->target == target) return;
  Unlist(a->target, attr);
  a->target = target;
  ListUnder(target, attr);
}

void DropAttributesOf(HostRef target) {
  Model& m = TheModel();
  for (HostRef r : AttributesOf(target)) m.attributes.erase(r);
  if (Object* o = FindObject(target))
    o->attributes.clear();
  else
    m.attributesOf.erase(target);
}

void ResetAttributeSearches() {
  auto& handles = TheModel().handles;
  for (auto& [ref, s] : Searches()) {
    auto h = handles.find(ref);
    if (h != handles.end() && h->second == HOK_ATTR_SEARCH) handles.erase(h);
  }
  Searches().clear();
  LastSearches().clear();
  LibraryFiles().clear();
}

}  // namespace host

using namespace host;

extern "C" {

HOSTAPI HostRef HostFindAttributes(HostRef target, int k1, int k2, int k3,
                                   int k4, double type) {
  if (!TargetExists(target)) return 0;
  Search s;
  for (HostRef ref : AttributesOf(target)) {
    const Attribute& a = *FindAttribute(ref);
    if (a.type == type && a.key[0] == k1 && a.key[1] == k2 && a.key[2] == k3 &&
        a.key[3] == k4)
      s.matches.push_back(ref);
  }
  // A search that found nothing is still a search: HostAttrFirst gives 0.
  HostRef ref = TheModel().NewRef();
  Searches()[ref] = std::move(s);
  TheModel().handles[ref] = HOK_ATTR_SEARCH;
  HostRef& last = LastSearches()[SearchKind{TypeBits(type), k1, k2, k3, k4}];
  if (last) FreeSearch(last);
  last = ref;
  return ref;
}

HOSTAPI HostRef HostAttrFirst(HostRef search, int mode, int /*reserved*/) {
  Search* s = FindSearch(search);
  if (!s) return 0;
  if (mode == 'F')
    s->next = 0;
  else if (mode != 'N')
    return 0;
  while (s->next < s->matches.size()) {
    HostRef ref = s->matches[s->next++];
    if (FindAttribute(ref)) return ref;
  }
  return 0;
}

HOSTAPI int HostAttrRowCount(HostRef attr, int* rows, int* columns) {
  Attribute* a = FindAttribute(attr);
  if (!a) return 0;
  if (rows) *rows = a->rowCount;
  if (columns) *columns = static_cast<int>(a->flags.size());
  return 1;
}

HOSTAPI int HostAttrReadRow(HostRef attr, int row, const void* /*flags*/,
                            void* buffer, int size) {
  Attribute* a = FindAttribute(attr);
  if (!a || !buffer || size <= 0 || row < 0 || row >= a->rowCount) return 0;
  size_t n =
      std::min(static_cast<size_t>(size), static_cast<size_t>(a->rowSize));
  if (n == 0) return 0;
  std::memcpy(buffer, a->Row(row), n);
  return static_cast<int>(n);
}

HOSTAPI int HostAttrWriteRow(HostRef attr, int row, const void* /*flags*/,
                             const void* record, int size,
                             const char* /*extra*/) {
  Attribute* a = FindAttribute(attr);
  if (!a || !record || size <= 0 || row < 0 || row >= a->rowCount) return 0;
  FillRow(a->Row(row), static_cast<size_t>(a->rowSize), record, size);
  ++TheModel().edited;
  return 1;
}

HOSTAPI int HostAttrInsertRow(HostRef attr, int row, const void* /*flags*/,
                              const void* record, int size,
                              const char* /*extra*/) {
  Attribute* a = FindAttribute(attr);
  if (!a || !record || size <= 0) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(a->rowSize), 0);
  FillRow(bytes.data(), bytes.size(), record, size);
  a->InsertRow(row, bytes.data());
  ++TheModel().edited;
  return 1;
}

HOSTAPI HostRef HostCreateAttribute(HostRef target, const AttrDescriptor* d,
                                    double type, const char* library) {
  if (!d || !TargetExists(target) || d->rowSize <= 0) return 0;
  LibraryType lt;
  if (!FindLibraryType(library, type, lt) || lt.rowSize != d->rowSize) return 0;
  Attribute a;
  a.ref = TheModel().NewRef();
  a.target = target;
  a.type = type;
  for (int i = 0; i < 4; ++i) a.key[i] = d->key[i];
  a.rowSize = d->rowSize;
  if (d->flags)
    a.flags.assign(d->flags, d->flags + lt.columns);
  else
    a.flags.assign(static_cast<size_t>(lt.columns), 1);
  size_t titleLen = strnlen(d->title, sizeof d->title);
  a.title = titleLen ? std::string(d->title, titleLen) : lt.title;
  std::vector<uint8_t> row(static_cast<size_t>(a.rowSize), 0);
  FillRow(row.data(), row.size(), d->defaultRow, d->defaultRow ? a.rowSize : 0);
  a.InsertRow(a.rowCount, row.data());
  ++TheModel().edited;
  return AddAttribute(std::move(a));
}

// Fails unless `attr` is an attribute of `target`.
HOSTAPI int HostDeleteAttribute(HostRef target, HostRef attr,
                                const char* /*extra*/) {
  Attribute* a = FindAttribute(attr);
  if (!a || a->target != target) return 0;
  Unlist(target, attr);
  TheModel().attributes.erase(attr);
  ++TheModel().edited;
  return 1;
}

}  // extern "C"

/*
 * Holds the known databases in two parallel lists, paths and file names, and keeps a copy of them
 * in an attribute of the active document. An index is valid for both lists because entries are
 * added and deleted in pairs. FindInDocument looks up or registers one database in the document,
 * while WriteToDocument writes the whole list and creates the attribute first if there is none.
 * Paths are kept without ".pbd", which is added only to test for the file.
 */
#include "listallbd.h"

#include <cstring>

#include "cattr.h"
#include "configrec.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

constexpr int kRow = 510;
// The two literal messages of the database list.
constexpr char kNoAttrLibrary[] =
    "\xc1\xe8\xe1\xeb\xe8\xee\xf2\xe5\xea\xe0 \xe0\xf2\xf0\xe8\xe1\xf3\xf2"
    "\xee\xe2 \xed\xe5 \xee\xef\xf0\xe5\xe4\xe5\xeb\xe5\xed\xe0 !";
constexpr char kNoDocument[] =
    "\xc4\xee\xea\xf3\xec\xe5\xed\xf2 \xed\xe5 \xee\xef\xf0\xe5\xe4\xe5\xeb"
    "\xe5\xed !";
const uint8_t kFlags[2] = {1, 1};

struct Row {
  char name[255];
  char path[255];
};
// The host gets rows as raw bytes of this length, so padding or a changed field size would no
// longer fit the rows stored in drawings.
static_assert(sizeof(Row) == kRow);

Row MakeRow(const char* name, const char* path) {
  Row r{};
  CopyText(r.name, name);
  CopyText(r.path, path);
  return r;
}

// The document's list attribute: -3 no document, -2 search failed, -1 none.
int FindListAttribute(HostRef& attr) {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return -3;
  HostRef search = HostFindAttributes(doc, 12, 22, 32, 0, kAttrDatabaseList);
  if (!search) return -2;
  attr = HostAttrFirst(search, 'F', 0);
  return attr ? 1 : -1;
}

int RowCount(HostRef attr) {
  int rows = 0, second = 0;
  HostAttrRowCount(attr, &rows, &second);
  return rows;
}

}  // namespace

// Without the test for an empty path, a file named just ".pbd" would count as a database.
bool DatabaseFileExists(const vcl::AnsiString& path) {
  return !path.IsEmpty() && FileIsPresent((path + ".pbd").c_str());
}

CListAllBD::CListAllBD() { LifetimeLog().push_back("+CListAllBD"); }
CListAllBD::~CListAllBD() { LifetimeLog().push_back("-CListAllBD"); }

// File names are unique here: adding "D:\b\base" after "C:\a\base" keeps the one entry and index
// and replaces its path.
int CListAllBD::Add(const vcl::AnsiString& path) {
  if (path.IsEmpty() || !DatabaseFileExists(path)) return -1;
  vcl::AnsiString name = vcl::ExtractFileName(path);
  int a = names_.IndexOf(name);
  if (a >= 0) {
    paths_.SetStrings(a, path);
    return a;
  }
  // SetPath changes a path but not the name beside it, so a path may already be listed under
  // another name.
  int p = paths_.IndexOf(path);
  if (p >= 0) return p;
  names_.Add(name);
  return paths_.Add(path);
}

void CListAllBD::SetPath(const vcl::AnsiString& path, int index) {
  if (index >= 0 && index < paths_.Count()) paths_.SetStrings(index, path);
}

void CListAllBD::Delete(int index) {
  if (index < 0 || index >= paths_.Count()) return;
  paths_.Delete(index);
  names_.Delete(index);
}

// An unknown name gives a negative index, which Delete ignores.
void CListAllBD::Remove(const vcl::AnsiString& name) {
  Delete(IndexOfName(name));
}

// Dropping an entry moves the later ones down by one, so a caller stepping through the indices
// must allow for Count() shrinking.
vcl::AnsiString CListAllBD::GetPath(int index) {
  if (index < 0 || index >= paths_.Count()) return "";
  vcl::AnsiString path = paths_[index];
  if (path.IsEmpty() || !DatabaseFileExists(path)) {
    Delete(index);
    return "";
  }
  if (names_.IndexOf(names_[index]) != index) return "";
  return path;
}

int CListAllBD::IndexOfPath(const vcl::AnsiString& path) const {
  return paths_.IndexOf(path);
}

int CListAllBD::IndexOfName(const vcl::AnsiString& name) const {
  return names_.IndexOf(name);
}

// The key numbers and attribute type must match those FindListAttribute searches for, or the new
// attribute would never be found.
bool CListAllBD::CreateDocumentType() {
  char lib[255];
  CopyText(lib, GlobalVent->LibConfig().attrLibrary);
  if (!GlobalVent->LocateFile(lib)) {
    HostErrorMessage(kNoAttrLibrary);
    return false;
  }
  HostRef doc = HostActiveDocument(1);
  if (!doc) {
    HostErrorMessage(kNoDocument);
    return false;
  }
  static const Row empty{};
  AttrDescriptor d{};
  d.key[0] = 12;
  d.key[1] = 22;
  d.key[2] = 32;
  d.flags = kFlags;
  d.defaultRow = &empty;
  d.rowSize = kRow;
  return HostCreateAttribute(doc, &d, kAttrDatabaseList, lib) != 0;
}

// In lookup mode path is output only and is "" when nothing is found. Otherwise name and path are
// input to be registered, and the result is 1 once the attribute exists.
int16_t CListAllBD::FindInDocument(const char* name, char* path, bool lookup) {
  HostRef attr = 0;
  int r = FindListAttribute(attr);
  if (r < 0) return static_cast<int16_t>(r);
  if (lookup) path[0] = 0;
  Row candidate = MakeRow(name, path);
  int n = RowCount(attr);
  bool found = false;
  // Several rows may carry the same name with different paths, so a row that does not fit does not
  // end the search.
  for (int i = 0; i < n && !found; ++i) {
    Row row{};
    if (!HostAttrReadRow(attr, i, nullptr, &row, kRow)) continue;
    row.name[254] = row.path[254] = 0;
    if (std::strcmp(row.name, name) != 0) continue;
    if (!lookup) {
      if (std::strcmp(row.path, path) == 0) {
        found = true;
      } else if (!DatabaseFileExists(row.path) && DatabaseFileExists(path)) {
        // The stale row that matched takes the new path.
        HostAttrWriteRow(attr, i, kFlags, &candidate, kRow, "");
        found = true;
      }
    } else {
      char located[255];
      if (ComposeText(located, sizeof located, {row.path, ".pbd"}) &&
          GlobalVent->LocateFile(located)) {
        // The path is returned as stored in the row; LocateFile worked on a separate buffer with
        // the extension added.
        CopyText(path, 255, row.path);
        found = true;
      }
    }
  }
  // No row could be used, so the database gets a new one. A first row with an empty path is still
  // the default row of a fresh attribute and is filled before any row is added.
  if (!lookup && !found) {
    Row first{};
    HostAttrReadRow(attr, 0, nullptr, &first, kRow);
    first.path[254] = 0;
    if (first.path[0])
      HostAttrInsertRow(attr, -1, kFlags, &candidate, kRow, "");
    else
      HostAttrWriteRow(attr, 0, kFlags, &candidate, kRow, "");
    found = true;
  }
  return found ? 1 : 0;
}

void CListAllBD::WriteToDocument() {
  HostRef attr = 0;
  // The attribute is made only when the document has none.
  if (FindListAttribute(attr) == -1) {
    if (!CreateDocumentType()) return;
    if (FindListAttribute(attr) != 1) return;
  }
  if (!attr) return;
  int n = RowCount(attr);
  // Rows are matched by position: with 3 rows and 5 entries, rows 0 to 2 are overwritten and two
  // are appended. Rows beyond the end of the list stay as they are.
  for (int i = 0; i < paths_.Count(); ++i) {
    Row row =
        MakeRow(vcl::ExtractFileName(paths_[i]).c_str(), paths_[i].c_str());
    if (i < n)
      HostAttrWriteRow(attr, i, kFlags, &row, kRow, "");
    else
      HostAttrInsertRow(attr, -1, kFlags, &row, kRow, "");
  }
}

int16_t CListAllBD::ReadFromDocument() {
  HostRef attr = 0;
  int r = FindListAttribute(attr);
  if (r < 0) return static_cast<int16_t>(r);
  int n = RowCount(attr);
  for (int i = 0; i < n; ++i) {
    Row row{};
    HostAttrReadRow(attr, i, nullptr, &row, kRow);
  }
  return 1;
}

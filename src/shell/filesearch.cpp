// File search, catalogue database choice and the document kind.
#include <unistd.h>

#include <cstring>
#include <string>

#include "cattr.h"
#include "cdic.h"
#include "configrec.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "lifetime.h"
#include "listallbd.h"
#include "nativepath.h"
#include "rtwwin.h"
#include "servisv.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

// An empty path counts as missing, so a candidate list may hold "" for a folder that could not be
// found.
bool Exists(const std::string& p) {
  return !p.empty() && access(NativeFilePath(p).c_str(), F_OK) == 0;
}

// Gives "" when the host cannot supply the folder, which Exists then rejects. `kind` is one of the
// HOST_FOLDER_ values.
std::string HostPath(const std::string& name, int kind) {
  char buf[255];
  if (!HostFolderFilePath(name.c_str(), buf, sizeof buf, kind)) return "";
  return buf;
}

// Folder of the library file itself, with its separator.
std::string LibraryFolder() {
  char buf[255];
  // The address of this very function identifies the module, so the folder is the library's and
  // not that of the program that loaded it.
  HMODULE self = RtwModuleOf(reinterpret_cast<const void*>(&LibraryFolder));
  if (!GetModuleFileNameA(self, buf, sizeof buf)) return "";
  std::string p = buf;
  size_t slash = p.find_last_of("\\/");
  return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}

// The text after the last backslash (or slash) or colon.
std::string FileNamePart(const std::string& p) {
  // Both "C:\db\pipes" and "C:pipes" give "pipes"; a text with no separator comes back whole.
  size_t cut = p.find_last_of("\\/:");
  return cut == std::string::npos ? p : p.substr(cut + 1);
}

// The first candidate that exists and fits a path field, into `path`.
template <size_t N>
bool TakeFirstExisting(const std::string (&candidates)[N], char* path) {
  // The order of the candidates is their priority. A path must stay under 255 characters to leave
  // room for the terminator, and `path` is untouched when nothing is found.
  for (const auto& c : candidates)
    if (c.size() < 255 && Exists(c)) {
      CopyText(path, 255, c.c_str());
      return true;
    }
  return false;
}

// Text numbers indexed by the document kind, 0 to 3; AccessDocKind checks that range before it
// looks here.
const int kKindTexts[4] = {670, 671, 672, 673};
const uint8_t kKindFlags[4] = {1, 1, 1, 1};

// The first of the library's and the host's folders that holds `search`.
bool LocateInFolders(const std::string& search, char* path) {
  // With an empty name the first candidate would be the library folder itself, which exists and
  // would pass for a found file.
  if (search.empty()) return false;
  const std::string candidates[] = {
      LibraryFolder().empty() ? "" : LibraryFolder() + search,
      HostPath(search, HOST_FOLDER_LIBRARIES),
      HostPath("Brisora\\" + search, HOST_FOLDER_LIBRARIES),
      HostPath("Brisora\\DBase\\" + search, HOST_FOLDER_LIBRARIES),
      HostPath(search, HOST_FOLDER_SYSTEM),
      HostPath(search, HOST_FOLDER_PROGRAM)};
  for (const auto& c : candidates)
    if (c.size() < 255 && Exists(c)) {
      CopyText(path, 255, c.c_str());
      return true;
    }
  return false;
}

}  // namespace

// `path` is a field of 255 characters, read and then overwritten on success. A relative name that
// exists from the current folder is made absolute; otherwise it is searched with any subfolder it
// carries. An absolute path that is missing is searched by its file name alone, so
// "C:\old\Brisora.lat" is looked for as "Brisora.lat".
bool CGlobalVent::LocateFile(char* path) const {
  std::string p(path, FieldLength(path, 255));
  std::string search = p;
  if (!IsAbsolutePath(p)) {
    if (!p.empty() && Exists(p)) {
      char cwd[4096];
      std::string full =
          std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + p;
      // A full path that does not fit ends the search here; the other folders are not tried.
      if (full.size() >= 255) return false;
      CopyText(path, 255, full.c_str());
      return true;
    }
  } else {
    if (Exists(p)) return true;
    search = FileNamePart(p);
  }
  return LocateInFolders(search, path);
}

bool CGlobalVent::LocateModule(char* path) const {
  std::string p(path, FieldLength(path, 255));
  if (IsAbsolutePath(p) && Exists(p)) return true;
  // Any folder part is dropped before the search, also from a relative path, so only the bare name
  // is joined to the folders below.
  const std::string name = FileNamePart(p);
  if (name.empty()) return false;
  const std::string candidates[] = {
      LibraryFolder().empty() ? "" : LibraryFolder() + name,
      HostPath(name, HOST_FOLDER_LIBRARIES),
      HostPath("Brisora\\" + name, HOST_FOLDER_LIBRARIES),
      HostPath(name, HOST_FOLDER_PROGRAM)};
  return TakeFirstExisting(candidates, path);
}

// Must run again whenever the style library changes, because both style numbers are derived from
// its name: 300 and 301 for the library's own file, 146 and 147 for another. SetDefaults calls it
// right after it has located the file.
bool CGlobalVent::CheckStyleLibrary() {
  std::string lower =
      vcl::AnsiLowerCase(FieldText(libConfig_.styleLibrary).c_str()).c_str();
  bool own = lower.find("brisora.lyt") != std::string::npos;
  libConfig_.specStyle = own ? 300 : 146;
  libConfig_.specStyle2 = own ? 301 : 147;
  return own;
}

bool CGlobalVent::GetDatabaseName(char* out) const {
  std::string path = FieldText(projConfig_.database);
  if (path.empty()) return false;
  std::string name = FileNamePart(path);
  // `out` holds 20 characters with the terminator, so a name of 19 passes and one of 20 is refused
  // with a message instead of being cut.
  if (name.size() >= 20) {
    ShowLibraryMessage(674);
    return false;
  }
  CopyText(out, 20, name.c_str());
  return true;
}

// Looks in the list of databases first, then in the document, then on disk. The path given back
// has no extension, and `path` must have room for 255 characters.
bool CGlobalVent::FindDatabase(const char* name, char* path) const {
  if (!scanGuard || !name) return false;
  if (ListAllBD) {
    for (int i = ListAllBD->Count() - 1; i >= 0; --i) {
      // The count is taken again at each step, so a list that became shorter during the loop is
      // not read past its end.
      if (i >= ListAllBD->Count()) continue;
      vcl::AnsiString full = ListAllBD->GetPath(i);
      if (!full.IsEmpty() && FileNamePart(full.c_str()) == name) {
        CopyText(path, 255, full.c_str());
        return true;
      }
    }
    char found[255] = {};
    if (ListAllBD->FindInDocument(name, found, true) == 1 &&
        DatabaseFileExists(found)) {
      CopyText(path, 255, found);
      return true;
    }
  }
  // LocateFile works in place, so the name goes into a buffer of the full 255 characters and not
  // one cut to its length.
  char file[255];
  if (!ComposeText(file, sizeof file, {name, ".pbd"})) return false;
  if (!LocateFile(file)) return false;
  std::string located = file;
  CopyText(path, 255,
           located.substr(0, located.size() - 4).c_str());  // no ".pbd"
  return true;
}

// Settles the project's database: the document's own, then a file found by name, then one picked
// by the user. Cancelling the dialog returns false and leaves the setting as it was.
bool CGlobalVent::ChooseDatabase() {
  std::string candidate = FieldText(projConfig_.database);
  bool found = false;
  if (!candidate.empty()) {
    std::string name = FileNamePart(candidate);
    char lookup[255] = {};
    if (ListAllBD &&
        ListAllBD->FindInDocument(name.c_str(), lookup, true) == 1 &&
        DatabaseFileExists(lookup)) {
      // The extension is added because the code below strips one. Without it a database named
      // "pipes.v2" would lose ".v2".
      candidate = std::string(lookup) + ".pbd";
      found = true;
    } else {
      char file[255];
      if (ComposeText(file, sizeof file, {name.c_str(), ".pbd"}) &&
          LocateFile(file)) {
        candidate = file;
        found = true;
      }
    }
  }
  if (!found) {
    std::string text =
        vcl::AnsiString::Format("%s \n( %s.pbd ) ", Dic->GetStr(664),
                                FieldText(projConfig_.database).c_str())
            .c_str();
    HostErrorMessage(text.c_str());
    std::string filter = std::string(Dic->GetStr(665)) + " (*.pbd)|*.pbd|";
    char picked[255] = {};
    if (!BrowseFile("libs", "brisora\\dbase", filter.c_str(), "", picked))
      return false;
    candidate = picked;
  }
  // Drive, folder and file name without the extension.
  std::string ext = vcl::ExtractFileExt(candidate.c_str()).c_str();
  std::string bare = candidate.substr(0, candidate.size() - ext.size());
  CopyText(projConfig_.database, bare.c_str());
  // Looked up first so that the same path is not added twice.
  if (ListAllBD && ListAllBD->IndexOfPath(bare.c_str()) < 0)
    ListAllBD->Add(bare.c_str());
  return true;
}

// Returns -1 without a document, 0 when the document has no such attribute, else the kind in the
// row. Writing only changes an existing attribute; CreateDocKindType makes the type, not the
// attribute.
int16_t CGlobalVent::AccessDocKind(DocKindAttr* row, bool read) {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return -1;
  // The keys 15, 25 and 35 must match those that CreateDocKindType gives the type, or the search
  // will not find it.
  HostRef search = HostFindAttributes(doc, 15, 25, 35, 0, kAttrDocKind);
  HostRef attr = search ? HostAttrFirst(search, 'F', 0) : 0;
  if (!attr) return 0;
  if (read) {
    HostAttrReadRow(attr, 0, nullptr, row, sizeof *row);
    row->text[sizeof row->text - 1] = 0;  // a damaged row's text ends here
  } else {
    if (row->kind >= 0 && row->kind <= 3)
      CopyText(row->text, Dic->GetStr(kKindTexts[row->kind]));
    HostAttrWriteRow(attr, 0, nullptr, row, sizeof *row, "");
  }
  return static_cast<int16_t>(row->kind);
}

bool CGlobalVent::CreateDocKindType(HostRef document) {
  char lib[255];
  // The search overwrites its argument, so it works on a copy and the configured library name
  // stays as it is.
  CopyText(lib, libConfig_.attrLibrary);
  if (!LocateFile(lib)) {
    ShowLibraryMessage(669);
    return false;
  }
  if (!document) return false;
  static const DocKindAttr empty{};
  AttrDescriptor d{};
  d.key[0] = 15;
  d.key[1] = 25;
  d.key[2] = 35;
  d.flags = kKindFlags;
  d.defaultRow = &empty;
  d.rowSize = sizeof(DocKindAttr);
  return HostCreateAttribute(document, &d, kAttrDocKind, lib) != 0;
}

// A document without the attribute also counts as a model, since AccessDocKind gives 0 for it. The
// first check keeps the case of no document apart.
bool CGlobalVent::IsModelDocument() {
  if (!HostActiveDocument(0)) return false;
  DocKindAttr row{};
  return AccessDocKind(&row, true) == 0;
}

// The global state and its configuration file.
#include "globalvent.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cdic.h"
#include "elemtypes.h"
#include "gdraft5.h"
#include "lifetime.h"
#include "listallbd.h"
#include "nativepath.h"
#include "servisv.h"
#include "textbuf.h"
#include "wholefile.h"

namespace {

constexpr char kConfigName[] = "Brisora\\Brisora.cfg";
constexpr char kEditor[] = "Brisora.exe";
// The remembered parameters: a record per code of the type table; the file
// stores those of the first 30 codes, its layout since it was first written.
constexpr int kStoredRecords = 30;
// Codes past the stored 30 have a record in memory only, so they are remembered until unload and
// not in the file.
constexpr int kRecords = kLastTypeCode;

// ---------------------------------------------------------------------------
// Binary writer and bounded reader of the file's fields
// ---------------------------------------------------------------------------
class Writer {
 public:
  explicit Writer(std::ostream& out) : out_(out) {}
  template <class T>
  void Put(T v) {
    // The bytes go out as they lie in memory, so the type of the argument fixes the width in the
    // file. Changing a field's type changes the layout and needs the same change in the reader.
    out_.write(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void Bytes(const void* p, size_t n) {
    out_.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
  }
  // An int32 byte count, then the bytes without a terminator.
  void String(const char* field, size_t size) {
    // The length stops at the field's size, so a field that has lost its terminator is not read
    // past its end. The text "libs" takes 8 bytes in the file: 4 for the count and 4 for the
    // letters.
    size_t n = FieldLength(field, size);
    Put<int32_t>(static_cast<int32_t>(n));
    Bytes(field, n);
  }
  template <size_t N>
  void String(const char (&field)[N]) {
    String(field, N);
  }

 private:
  std::ostream& out_;
};

// A failure sticks: after the first short read or bad count each later read fails too and leaves
// its target alone. That lets ReadConfig go through its fields without testing each one, and check
// ok() at the end.
class Reader {
 public:
  explicit Reader(std::istream& in) : in_(in) {
    // The bytes left are measured once by going to the end and back. A stream that cannot tell its
    // position counts as empty.
    auto start = in_.tellg();
    in_.seekg(0, std::ios::end);
    auto end = in_.tellg();
    in_.seekg(start);
    left_ =
        (start >= 0 && end >= start) ? static_cast<int64_t>(end - start) : 0;
  }
  bool ok() const { return ok_; }
  int64_t left() const { return left_; }

  bool Bytes(void* p, size_t n) {
    if (!ok_ || static_cast<int64_t>(n) > left_) return ok_ = false;
    in_.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
    if (!in_) return ok_ = false;
    left_ -= static_cast<int64_t>(n);
    return true;
  }
  // Reads into v only when the whole value is there.
  template <class T>
  bool Get(T& v) {
    T tmp;
    if (!Bytes(&tmp, sizeof tmp)) return false;
    v = tmp;
    return true;
  }
  // The next value, or `keep` when it is not all there: a field of a
  // packed record is read as `r.f = rd.Value(r.f)` (by value, never
  // through a pointer to a field that may lie at any address).
  template <class T>
  T Value(T keep) {
    T v;
    return Get(v) ? v : keep;
  }
  // A negative count is damage here; without the test it would move the stream backwards and raise
  // the number of bytes left.
  bool Skip(int64_t n) {
    if (!ok_ || n < 0 || n > left_) return ok_ = false;
    in_.seekg(n, std::ios::cur);
    left_ -= n;
    return static_cast<bool>(in_) || (ok_ = false);
  }
  // A counted string into a field: at most size - 1 bytes are kept, the
  // rest skipped; a negative or impossible count is damage.
  bool String(char* field, size_t size) {
    int32_t n = 0;
    if (!Get(n)) return false;
    // The count is checked before the string is allocated, so a damaged one cannot ask for more
    // memory than the file has bytes left.
    if (n < 0 || n > left_) return ok_ = false;
    std::string text(static_cast<size_t>(n), '\0');
    if (!Bytes(text.data(), text.size())) return false;
    // The field is cleared only once the whole text has been read; until then it keeps its old
    // value. A zero byte inside the text ends it, because the copy goes by C string.
    std::memset(field, 0, size);
    CopyText(field, size, text.c_str());
    return true;
  }
  template <size_t N>
  bool String(char (&field)[N]) {
    return String(field, N);
  }

 private:
  std::istream& in_;
  int64_t left_ = 0;
  bool ok_ = true;
};

// The order of the fields is the file format. ReadRecord must name the same fields in the same
// order and with the same types, since nothing in the file marks them.
void WriteRecord(Writer& w, const ParamMac& r) {
  w.Put(r.variant);
  for (float f : {r.angle, r.A1, r.B1, r.L, r.A2, r.B2, r.L3, r.A3, r.B3, r.R})
    w.Put(f);
  w.Put(r.placeMode);
  for (int16_t v : {r.rotation, r.side, r.binding, r.bindPoint}) w.Put(v);
  w.Put(r.inDuct);
  w.Put(r.mounting);
  w.Put(r.thickness);
  w.Put(r.matCode);
  w.String(r.matName);
  w.String(r.database);
}

// A numeric field that is not there keeps the value `r` came with, while the two texts are cleared
// first and end up empty. False means the record is incomplete, and ReadConfig then does not store
// it.
bool ReadRecord(Reader& rd, ParamMac& r) {
  r.variant = rd.Value(r.variant);
  r.angle = rd.Value(r.angle);
  r.A1 = rd.Value(r.A1);
  r.B1 = rd.Value(r.B1);
  r.L = rd.Value(r.L);
  r.A2 = rd.Value(r.A2);
  r.B2 = rd.Value(r.B2);
  r.L3 = rd.Value(r.L3);
  r.A3 = rd.Value(r.A3);
  r.B3 = rd.Value(r.B3);
  r.R = rd.Value(r.R);
  r.placeMode = rd.Value(r.placeMode);
  r.rotation = rd.Value(r.rotation);
  r.side = rd.Value(r.side);
  r.binding = rd.Value(r.binding);
  r.bindPoint = rd.Value(r.bindPoint);
  r.inDuct = rd.Value(r.inDuct);
  r.mounting = rd.Value(r.mounting);
  r.thickness = rd.Value(r.thickness);
  r.matCode = rd.Value(r.matCode);
  std::memset(r.matName, 0, sizeof r.matName);
  std::memset(r.database, 0, sizeof r.database);
  rd.String(r.matName);
  rd.String(r.database);
  return rd.ok();
}

}  // namespace

// Compares the last part of the path exactly, case included. "C:\x\Brisora.exe" passes;
// "C:\x\Brisora.exe /a" fails, because its last part is "a". Null is taken as an empty path and
// fails as well.
bool AcceptableEditorPath(const char* path) {
  std::string p = path ? path : "";
  if (p.find('"') != std::string::npos) return false;
  size_t slash = p.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  return name == kEditor;
}

CGlobalVent::CGlobalVent() : params_(kRecords) {
  LifetimeLog().push_back("+CGlobalVent");
  // Everything is zeroed before LoadConfig, which sets defaults for many of the fields but not for
  // all of them, such as the project's database and the records past the first 30.
  std::memset(&libConfig_, 0, sizeof libConfig_);
  std::memset(&projConfig_, 0, sizeof projConfig_);
  for (auto& r : params_) std::memset(&r, 0, sizeof r);
  std::memset(&scratch_, 0, sizeof scratch_);
  std::memset(&work_, 0, sizeof work_);
  CopyText(editorPath, kEditor);
  LoadConfig();
}

CGlobalVent::~CGlobalVent() {
  // The paths of ListAllBD go into the file only while the list exists. It must therefore outlive
  // this object, or the saved file holds an empty list.
  SaveConfig();
  LifetimeLog().push_back("-CGlobalVent");
}

std::string CGlobalVent::ConfigPath() const {
  char path[255] = {};
  if (!HostFolderFilePath(kConfigName, path, sizeof path,
                          HOST_FOLDER_LIBRARIES))
    return "";
  // Only a path from the root is used: anything else would put the file
  // wherever the host happens to be running.
  std::string p(path, strnlen(path, sizeof path));
  // "/opt/x" and "C:\x" are accepted. "C:x" is not, because it depends on the current folder of
  // that drive.
  bool rooted = !p.empty() && p[0] == '/';
  bool drive = p.size() > 2 && std::isalpha(static_cast<unsigned char>(p[0])) &&
               p[1] == ':' && (p[2] == '\\' || p[2] == '/');
  return rooted || drive ? p : "";
}

void CGlobalVent::LoadConfig() {
  std::string path = ConfigPath();
  // Defaults first: whatever a damaged file does not give keeps them.
  SetDefaults();
  // A file that is not there is the normal first start: the defaults stay and no message appears.
  if (path.empty() || !FileIsPresent(path.c_str())) return;
  std::ifstream in(NativeFilePath(path), std::ios::binary);
  if (!in) return;
  // Damage is reported, but the values read before it are kept along with the defaults for the
  // rest.
  if (!ReadConfig(in)) {
    // The dictionary may not be set here, in which case the message consists of the path alone.
    std::string text = Dic ? Dic->GetStr(3061) : "";
    text += " " + path;
    HostErrorMessage(text.c_str());
  }
}

void CGlobalVent::SaveConfig() {
  std::string path = ConfigPath();
  if (path.empty()) return;
  // The whole content is built in memory first, so the file is touched only when all of it is
  // ready.
  std::ostringstream buf(std::ios::binary);
  WriteConfig(buf);
  // A complete file replaces the old one; a failed write keeps it.
  if (WriteWholeFile(NativeFilePath(path), buf.str()) != 0) {
    std::string text = Dic ? Dic->GetStr(3060) : "";
    text += " " + path;
    HostErrorMessage(text.c_str());
  }
}

void CGlobalVent::SetDefaults() {
  lastElementType = 1;
  CopyText(libConfig_.attrLibrary, "Brisora.lat");
  // Replaces the bare name by a full path when the file is found, else the name stays as it is.
  // The style library below works the same way.
  LocateFile(libConfig_.attrLibrary);
  CopyText(libConfig_.styleLibrary, "spds_gr.lyt");
  LocateFile(libConfig_.styleLibrary);
  // Must follow the choice of the style library, from which it derives specStyle and specStyle2.
  CheckStyleLibrary();
  libConfig_.value1 = 1;
  libConfig_.value2 = 1;
  libConfig_.section[0] = 5;
  libConfig_.section[1] = 10;
  libConfig_.section[2] = 15;
  libConfig_.userSpecStyle = 0;
  libConfig_.askNewPosition = 0;
  libConfig_.rebuildOnMove = 1;
  libConfig_.showUnfoldArea = 0;
  libConfig_.leaderTextHeight = 3.5;
  libConfig_.leaderLength = 6.0;
  libConfig_.length3 = 10.0;
  libConfig_.allSystems = 0;
  libConfig_.visibleDocs = 1;
  libConfig_.flag1 = 1;
  libConfig_.flag2 = 1;
  // Only the stored records are reset; those of the codes past 30 keep what was remembered.
  for (int i = 0; i < kStoredRecords; ++i)
    std::memset(&params_[i], 0, sizeof(ParamMac));
  std::memset(projConfig_.folder, 0, sizeof projConfig_.folder);
  HostFolderFilePath("Brisora\\Projects", projConfig_.folder,
                     sizeof projConfig_.folder, HOST_FOLDER_LIBRARIES);
  // The fields database, further and stage are not in this group and keep their values through a
  // reset.
  for (char* f :
       {projConfig_.designation, projConfig_.section, projConfig_.object,
        projConfig_.building, projConfig_.organisation})
    f[0] = 0;
  for (auto& s : projConfig_.sign) {
    CopyText(s.post, Dic ? Dic->GetStr(667) : "");
    CopyText(s.surname, Dic ? Dic->GetStr(668) : "");
  }
  CopyText(editorPath, kEditor);
  // Turns the bare program name into a full path when the program is found. Either form passes
  // AcceptableEditorPath when the file is read again.
  LocateModule(editorPath);
  SetMenuWindow(1, -1, -1, -1, -1);
}

// The file is a plain run of fields without tags, so ReadConfig must read them in exactly this
// order and with these widths. It is not const because it may add the current database to
// ListAllBD.
void CGlobalVent::WriteConfig(std::ostream& out) {
  Writer w(out);
  w.Bytes("1.0", 3);
  w.Put(lastElementType);
  w.String(libConfig_.attrLibrary);
  w.String(libConfig_.styleLibrary);
  for (int16_t v : {libConfig_.value1, libConfig_.value2, libConfig_.section[0],
                    libConfig_.section[1], libConfig_.section[2]})
    w.Put(v);
  w.Put(libConfig_.specStyle);
  w.Put(libConfig_.specStyle2);
  for (uint8_t b : {libConfig_.userSpecStyle, libConfig_.askNewPosition,
                    libConfig_.rebuildOnMove, libConfig_.showUnfoldArea})
    w.Put(b);
  for (double d : {libConfig_.leaderTextHeight, libConfig_.leaderLength,
                   libConfig_.length3})
    w.Put(d);
  for (uint8_t b : {libConfig_.allSystems, libConfig_.visibleDocs,
                    libConfig_.flag1, libConfig_.flag2})
    w.Put(b);
  ProjectConfig& p = projConfig_;
  // Through a pointer the size of the array is lost, so it is given by hand; each field in this
  // list must be 255 characters long, here and in ReadConfig.
  for (const char* f : {p.folder, p.database, p.designation, p.section,
                        p.object, p.building, p.further})
    w.String(f, 255);
  w.Put(p.stage);
  w.String(p.organisation);
  for (const auto& s : p.sign) {
    w.String(s.post);
    w.String(s.surname);
  }
  // The current project database joins the list before it is written.
  if (ListAllBD) {
    std::string current = FieldText(p.database);
    if (ListAllBD->IndexOfPath(current.c_str()) < 0)
      ListAllBD->Add(current.c_str());
    int n = ListAllBD->Count();
    std::vector<std::string> paths;
    for (int i = n - 1; i >= 0; --i) {
      vcl::AnsiString path = ListAllBD->GetPath(i);
      if (!path.IsEmpty()) paths.push_back(path.c_str());
    }
    // The count is taken after empty paths have been dropped, so it equals the number of strings
    // that follow.
    w.Put<int32_t>(static_cast<int32_t>(paths.size()));
    for (const auto& path : paths) w.String(path.c_str(), path.size() + 1);
  } else {
    // A zero count keeps the place of the list, so the records after it are still found.
    w.Put<int32_t>(0);
  }
  w.Put<int32_t>(kStoredRecords);
  for (int i = 0; i < kStoredRecords; ++i) {
    ParamMac r;
    GetTypeDefaults(i, &r);
    WriteRecord(w, r);
  }
  w.String(editorPath);
  // The size 10 includes the terminator, so 9 letters are written after their count. ReadConfig
  // skips the text by that count and does not look at it.
  w.String("TEST_2000", 10);
  for (int32_t v : menuWindow_) w.Put(v);
}

// Reads in place over the current values, so SetDefaults has to run first, as LoadConfig does. On
// false the object holds a mix of values from the file and earlier ones.
bool CGlobalVent::ReadConfig(std::istream& in) {
  Reader rd(in);
  char header[3];
  rd.Bytes(header, 3);
  rd.Get(lastElementType);
  rd.String(libConfig_.attrLibrary);
  rd.String(libConfig_.styleLibrary);
  LibraryConfig& c = libConfig_;
  c.value1 = rd.Value(c.value1);
  c.value2 = rd.Value(c.value2);
  for (int i = 0; i < 3; ++i) c.section[i] = rd.Value(c.section[i]);
  c.specStyle = rd.Value(c.specStyle);
  c.specStyle2 = rd.Value(c.specStyle2);
  // Single bytes may be reached through a pointer even in a packed record, since they need no
  // alignment. The wider fields are assigned by value for that reason.
  for (uint8_t* b : {&c.userSpecStyle, &c.askNewPosition, &c.rebuildOnMove,
                     &c.showUnfoldArea})
    *b = rd.Value(*b);
  c.leaderTextHeight = rd.Value(c.leaderTextHeight);
  c.leaderLength = rd.Value(c.leaderLength);
  c.length3 = rd.Value(c.length3);
  for (uint8_t* b : {&c.allSystems, &c.visibleDocs, &c.flag1, &c.flag2})
    *b = rd.Value(*b);
  ProjectConfig& p = projConfig_;
  for (char* f : {p.folder, p.database, p.designation, p.section, p.object,
                  p.building, p.further})
    rd.String(f, 255);
  p.stage = rd.Value(p.stage);
  rd.String(p.organisation);
  for (auto& s : p.sign) {
    rd.String(s.post);
    rd.String(s.surname);
  }
  int32_t n = 0;
  // Each path takes at least the 4 bytes of its own count, so with 40 bytes left a count above 10
  // must be damage.
  if (rd.Get(n) && (n < 0 || n > rd.left() / 4)) return false;
  for (int32_t i = 0; i < n && rd.ok(); ++i) {
    char path[255] = {};
    if (!rd.String(path)) break;
    // Paths of three characters or fewer and databases that no longer exist are dropped, so the
    // list may end up shorter than the count in the file.
    if (std::strlen(path) > 3 && DatabaseFileExists(path) && ListAllBD)
      ListAllBD->Add(path);
  }
  int32_t count = 0;
  if (rd.Get(count) && (count < 0 || count > rd.left() / 4)) return false;
  ParamMac work;
  std::memset(&work, 0, sizeof work);
  for (int32_t j = 0; j < count && rd.ok(); ++j) {
    // An incomplete record ends the loop before it is stored, so a type gets either the whole
    // record or none of it.
    if (!ReadRecord(rd, work)) break;
    // Records past the list are read and dropped.
    if (j < kRecords) PutTypeDefaults(j, work);
  }
  char editor[255] = {};
  if (rd.String(editor)) {
    // Only a plain path of the editor program is taken.
    CopyText(editorPath, AcceptableEditorPath(editor) ? editor : kEditor);
  }
  int32_t testLen = 0;
  if (rd.Get(testLen)) rd.Skip(testLen);
  int32_t window[5];
  bool all = true;
  for (int32_t& v : window) all = rd.Get(v) && all;
  // The placement is taken only when all five numbers were read, so old and new values never mix.
  if (all) std::memcpy(menuWindow_, window, sizeof window);
  return rd.ok();
}

// An index out of range leaves `out` unchanged, so the caller must have filled it before if it
// uses the result. The index counts from 0.
void CGlobalVent::GetTypeDefaults(int index, ParamMac* out) {
  std::memset(&scratch_, 0, sizeof scratch_);
  if (index < 0 || index >= kRecords || !out) return;
  *out = params_[index];
}

// An index out of range is ignored without a sign to the caller.
void CGlobalVent::PutTypeDefaults(int index, const ParamMac& in) {
  if (index < 0 || index >= kRecords) return;
  params_[index] = in;
}

// `out` must have room for five numbers, in the order of SetMenuWindow's parameters.
void CGlobalVent::GetMenuWindow(int32_t* out) const {
  std::memcpy(out, menuWindow_, sizeof menuWindow_);
}

// This order is also the order in the file, so moving an entry would misread existing files.
void CGlobalVent::SetMenuWindow(int32_t spare, int32_t left, int32_t top,
                                int32_t height, int32_t width) {
  menuWindow_[0] = spare;
  menuWindow_[1] = left;
  menuWindow_[2] = top;
  menuWindow_[3] = height;
  menuWindow_[4] = width;
}

// Stores the path as given; no search is made here.
void CGlobalVent::SetAttrLibrary(const char* path) {
  CopyText(libConfig_.attrLibrary, path);
}

// The driver side of the host: scripted input, modal forms, the journal,
// messages, folders, help and the code-page conversions at the edges.
#include <dlfcn.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "arrays.h"
#include "attributes.h"
#include "hostinternal.h"
#include "rtwres_host.h"
#include "styles_stamp.h"
#include "textdb.h"

using namespace host;

namespace {

// Answers a library's messages, questions, file and folder requests and modal forms from a queue
// of scripted items instead of a person. All state sits in one DriverState reached through D(). A
// question takes the front item with TakeInput; a missing or unsuitable one becomes a script error
// and the request is refused or closed. What was shown and answered goes through Record into the
// journal and on to its listener. Library texts arrive in Windows-1251 and are journalled in
// UTF-8, so string ids are looked up before conversion. The module handle and folders must be set
// before calls that need them.
struct DriverState {
  // Used as a queue: the front item is the next one to be consumed.
  std::vector<hostdrv::ScriptItem> input;
  std::vector<std::string> errors;
  std::vector<std::string> notes;
  hostdrv::ScriptListener scriptListener;
  hostdrv::InputListener inputListener;
  // Script line of the form action being carried out; 0 after a reset.
  int actingLine = 0;
  std::vector<hostdrv::JournalEntry> journal;
  // When empty, RunModalForm falls back to ScriptDriver.
  hostdrv::DialogDriver dialogDriver;
  std::function<void(const hostdrv::JournalEntry&)> listener;
  std::map<int, std::string> folders;
  void* module = nullptr;
  // Disables not yet matched by an enable, so nested disabling works; it stays at zero or above.
  int mainWindowDisabled = 0;
};

// The static is built on the first call, so code running during start-up can use it whatever the
// order of initialisation.
DriverState& D() {
  static DriverState d;
  return d;
}

// The host's main window handle: any stable non-null address.
char gMainWindow;

// Converts as much as iconv accepts at a time and puts the replacement where it stops on a bad
// character, so one such character doesn't lose the rest of the text.
std::string Convert(const std::string& in, const char* to, const char* from,
                    char replacement) {
  iconv_t cd = iconv_open(to, from);
  // With no converter for the pair, the text goes back unconverted.
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    // Append before looking at the result: iconv may have written good output before it stopped
    // with an error.
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1)) {
      // A full buffer is no fault of the input. src and left have already moved on, so 300 ASCII
      // bytes go out as 256 and then 44.
      if (errno == E2BIG) continue;
      // Not representable or broken input: one byte becomes a mark.
      out.push_back(replacement);
      ++src;
      --left;
      // Drop the continuation bytes (10xxxxxx) of the character just skipped. An arrow stored as
      // E2 86 92 has no place in Windows-1251 and becomes one mark, not three.
      if (std::strcmp(from, "UTF-8") == 0)
        while (left > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
          ++src;
          --left;
        }
    }
  }
  iconv_close(cd);
  return out;
}

// Stores first, then notifies, so a listener that reads the journal finds the new entry in it.
void Record(hostdrv::JournalEntry e) {
  D().journal.push_back(e);
  if (D().listener) D().listener(D().journal.back());
}

// Takes both texts in Windows-1251. The id comes from the raw text because the library's strings
// are compared byte for byte; only the entry's copies become UTF-8.
hostdrv::JournalEntry Entry(const char* kind, const std::string& caption1251,
                            const std::string& text1251) {
  hostdrv::JournalEntry e;
  e.kind = kind;
  e.id = StringIdOf(text1251);
  e.caption = hostdrv::ToUtf8(caption1251);
  e.text = hostdrv::ToUtf8(text1251);
  return e;
}

}  // namespace

namespace host {

const ResourceDirectory* LibraryResources() {
  void* h = D().module;
  // dlsym must not get a null handle: where that means the default scope, it would search the
  // whole process instead of the library.
  if (!h) return nullptr;
  auto fn = reinterpret_cast<ModuleResourcesFn>(dlsym(h, "ModuleResources"));
  return fn ? fn() : nullptr;
}

// Finds the library string a message was built from, or -1 when there is no module, no text or no
// match. An exact match returns at once, even after a leading match was noted. With strings "File"
// and "File not found", the message "File not found: a.txt" gets the id of the second, 14 bytes
// against 4. Leading strings under 4 bytes are passed over, as they would match too much.
int StringIdOf(const std::string& text) {
  const ResourceDirectory* dir = LibraryResources();
  if (!dir || text.empty()) return -1;
  int best = -1;
  size_t bestLen = 0;
  for (int i = 0; i < dir->stringCount; ++i) {
    const char* s = dir->strings[i].text;
    if (!s || !*s) continue;
    size_t n = std::strlen(s);
    if (n == text.size() && text == s) return dir->strings[i].id;
    // A message made of a text and more: the longest leading text wins.
    if (n >= 4 && n > bestLen && text.compare(0, n, s) == 0) {
      best = dir->strings[i].id;
      bestLen = n;
    }
  }
  return best;
}

// Library paths are Windows-1251; the files of this machine carry UTF-8
// names.
std::string NativePath(const std::string& path) {
  std::string p = path;
  bool plain = true;
  for (char& c : p) {
    if (c == '\\') c = '/';
    if (static_cast<unsigned char>(c) >= 0x80) plain = false;
  }
  // ASCII bytes are the same in both encodings, so a plain path needs only its separators changed.
  return plain ? p : hostdrv::ToUtf8(p);
}

}  // namespace host

namespace hostdrv {

std::string ToUtf8(const std::string& cp1251) {
  return Convert(cp1251, "UTF-8", "WINDOWS-1251", '?');
}

std::string To1251(const std::string& utf8) {
  return Convert(utf8, "WINDOWS-1251", "UTF-8", '?');
}

// ---------------------------------------------------------------------------
// Scripted input
// ---------------------------------------------------------------------------
const char* ScriptWord(ScriptItem::Kind k) {
  using K = ScriptItem;
  switch (k) {
    case K::Move:
      return "move";
    case K::Pick:
      return "pick";
    case K::Menu:
      return "menu";
    case K::Cancel:
      return "cancel";
    case K::Dialog:
      return "dialog";
    case K::Answer:
      return "answer";
    case K::File:
      return "file";
    case K::Folder:
      return "folder";
    case K::Zoom:
      return "zoomed";
  }
  // Reached for a value outside the listed kinds.
  return "?";
}

void PushInput(ScriptItem item) { D().input.push_back(std::move(item)); }
void ClearInput() { D().input.clear(); }
const std::vector<ScriptItem>& PendingInput() { return D().input; }
const std::vector<std::string>& ScriptErrors() { return D().errors; }
void ClearScriptErrors() { D().errors.clear(); }
// The error is kept for ScriptErrors as well as sent to the listener, so it can still be read when
// no listener is set.
void AddScriptError(const std::string& utf8) {
  D().errors.push_back(utf8);
  if (D().scriptListener) D().scriptListener("error", utf8);
}
void SetScriptListener(ScriptListener listener) {
  D().scriptListener = std::move(listener);
}
void AddScriptNote(const std::string& utf8) {
  D().notes.push_back(utf8);
  if (D().scriptListener) D().scriptListener("note", utf8);
}
const std::vector<std::string>& ScriptNotes() { return D().notes; }
int ActingLine() { return D().actingLine; }
void SetActingLine(int line) { D().actingLine = line; }

// Takes the front item if it is of the wanted kind. On a mismatch the item stays queued for
// whatever asks next, and out is untouched. With required false, an empty queue or another kind is
// no error and just gives false.
bool TakeInput(ScriptItem::Kind kind, ScriptItem& out, const std::string& what,
               bool required) {
  auto& in = D().input;
  if (in.empty()) {
    if (required)
      AddScriptError("no answer in the script for " + what +
                     "; it was cancelled");
    return false;
  }
  if (in.front().kind != kind) {
    if (required)
      AddScriptError("line " + std::to_string(in.front().line) + ": " + what +
                     " is waiting for '" + ScriptWord(kind) +
                     "' but the script has '" + ScriptWord(in.front().kind) +
                     "'; it was cancelled");
    return false;
  }
  // Copy before erasing, since erase destroys the front item. The listener then sees a queue that
  // no longer holds it.
  out = in.front();
  in.erase(in.begin());
  if (D().inputListener) D().inputListener(out);
  return true;
}

// Like TakeInput for an answer, but the text must also be one of takes. An answer with an
// unaccepted text is already consumed by then, so the next question doesn't meet it again.
bool TakeAnswer(ScriptItem& out, const std::string& what,
                const std::vector<std::string>& takes) {
  if (!TakeInput(ScriptItem::Answer, out, what, true)) return false;
  if (std::find(takes.begin(), takes.end(), out.text) != takes.end())
    return true;
  std::string list;
  // Three choices read "yes, no or cancel", two read "yes or no".
  for (size_t i = 0; i < takes.size(); ++i)
    list += (i == 0 ? "" : i + 1 == takes.size() ? " or " : ", ") + takes[i];
  AddScriptError("line " + std::to_string(out.line) + ": " + what + " takes " +
                 list + ", not '" + out.text + "'; it was closed unanswered");
  return false;
}

void SetInputListener(InputListener listener) {
  D().inputListener = std::move(listener);
}

// ---------------------------------------------------------------------------
// Modal forms
// ---------------------------------------------------------------------------
void SetDialogDriver(DialogDriver driver) {
  D().dialogDriver = std::move(driver);
}

namespace {
// Plays one dialog item against an open form. A modal result of 0 means the form is still open,
// and that is tested before each action and once more at the end.
void ScriptDriver(FormAccess& form) {
  std::string name = form.FormName(), cls = form.ClassName();
  std::string what = "dialog " + name + " (" + cls + ")";
  // Look at the front item before taking it: a dialog item naming another form stays queued for
  // that form. The script may name a form by its name or its class. An empty queue or another kind
  // falls through to TakeInput, which reports it.
  auto& in = D().input;
  if (!in.empty() && in.front().kind == ScriptItem::Dialog &&
      in.front().text != name && in.front().text != cls) {
    AddScriptError("line " + std::to_string(in.front().line) + ": the " + what +
                   " is shown, but the script answers dialog " +
                   in.front().text + "; it was cancelled");
    form.CancelForm();
    return;
  }
  ScriptItem item;
  if (!TakeInput(ScriptItem::Dialog, item, what, true)) {
    form.CancelForm();
    return;
  }
  // item is a copy, so a nested form can consume further script items without disturbing this
  // loop. A failed action is reported and the next one still runs.
  for (const auto& a : item.actions) {
    if (form.ModalResult() != 0) {
      AddScriptError("line " + std::to_string(a.line) + ": " + what +
                     " is already closed");
      break;
    }
    if (a.verb == "list") {
      // The form's controls as they stand, for a person exploring it.
      JournalEntry e;
      e.kind = "list";
      e.text = form.Describe();
      Record(e);
      continue;
    }
    // (A form the action opens carries out its own lines meanwhile.)
    int outer = ActingLine();
    // An action may open another form that sets its own lines, so the outer line is saved before
    // and put back after.
    SetActingLine(a.line);
    std::string err = form.Act(a.verb, a.control, a.arg);
    SetActingLine(outer);
    if (!err.empty())
      AddScriptError("line " + std::to_string(a.line) + ": " + a.verb + " " +
                     a.control + ": " + err);
  }
  if (form.ModalResult() == 0) {
    AddScriptError("line " + std::to_string(item.line) +
                   ": the answers leave " + what + " open; it was cancelled");
    form.CancelForm();
  }
}
}  // namespace

// The entry is recorded before the form is driven, so whatever the form causes follows it in the
// journal.
void RunModalForm(FormAccess& form) {
  JournalEntry e;
  e.kind = "dialog";
  e.text = form.FormName();
  e.caption = form.ClassName();
  Record(e);
  if (D().dialogDriver)
    D().dialogDriver(form);
  else
    ScriptDriver(form);
  // An installed driver may return with the form still open; it is cancelled here so that the
  // modal run ends.
  if (form.ModalResult() == 0) form.CancelForm();
}

// ---------------------------------------------------------------------------
// Journal and questions
// ---------------------------------------------------------------------------
const std::vector<JournalEntry>& Journal() { return D().journal; }
void ClearJournal() { D().journal.clear(); }

// Expects caption and text in Windows-1251. A negative id asks for a lookup, which must come
// before the text is turned into UTF-8.
void AddJournal(JournalEntry e) {
  if (e.id < 0) e.id = StringIdOf(e.text);
  e.caption = ToUtf8(e.caption);
  e.text = ToUtf8(e.text);
  Record(std::move(e));
}

void SetJournalListener(std::function<void(const JournalEntry&)> listener) {
  D().listener = std::move(listener);
}

std::string AskMessageBox(const std::string& caption1251,
                          const std::string& text1251,
                          const std::string& buttons) {
  JournalEntry e =
      Entry(buttons == "ok" ? "messagebox" : "question", caption1251, text1251);
  // A plain message has nothing to choose, so it uses up no script item.
  if (buttons == "ok") {
    e.answer = "ok";
    Record(e);
    return "ok";
  }
  ScriptItem item;
  std::string answer = "no";
  const std::vector<std::string> takes =
      buttons == "yesno"      ? std::vector<std::string>{"yes", "no"}
      : buttons == "okcancel" ? std::vector<std::string>{"ok", "cancel"}
                              : std::vector<std::string>{"yes", "no", "cancel"};
  if (TakeAnswer(item, "question \"" + e.text + "\"", takes))
    answer = item.text;
  e.answer = answer;
  // Recorded after the answer is known, so the listener gets question and answer in one entry.
  Record(e);
  return answer;
}

// Returns the scripted path as written, or an empty string when the script has no folder item at
// the front.
std::string BrowseFolder(const std::string& title1251) {
  ScriptItem item;
  JournalEntry e = Entry("folder", "", title1251);
  std::string path;
  if (TakeInput(ScriptItem::Folder, item, "folder browser \"" + e.text + "\"",
                true))
    path = item.text;
  e.answer = path;
  Record(e);
  return path;
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------
void SetFolder(int kind, const std::string& path) { D().folders[kind] = path; }

// An unset kind gives an empty string, and find keeps the lookup from adding an entry to the map.
std::string Folder(int kind) {
  auto it = D().folders.find(kind);
  return it == D().folders.end() ? std::string() : it->second;
}

// Zero, negative, infinite and NaN factors are ignored and the previous zoom stays.
void SetZoom(double factor) {
  if (std::isfinite(factor) && factor > 0) TheModel().zoom = factor;
}

void SetLibraryModule(void* handle) { D().module = handle; }
void* LibraryModule() { return D().module; }
int MainWindowDisableCount() { return D().mainWindowDisabled; }
// The host:: prefix is needed: without it the name would find this function and call itself for
// ever.
int ReleasedArrayItems() { return host::ReleasedArrayItems(); }

// Clears what a run leaves behind. The listeners, dialog driver, folders and library module stay
// set, so the next run needn't install them again.
void Reset() {
  ResetArrays(false);
  ResetTextDb();
  ResetAttributeSearches();
  ResetStampState();
  TheModel() = Model();
  ResetDrawing();
  ResetCursor();
  D().input.clear();
  D().errors.clear();
  D().notes.clear();
  D().actingLine = 0;
  D().journal.clear();
  D().mainWindowDisabled = 0;
}

}  // namespace hostdrv

// ---------------------------------------------------------------------------
// Host API: messages, folders, help, main window
// ---------------------------------------------------------------------------
extern "C" {

void HostErrorMessage(const char* text) {
  Record(Entry("error", "", text ? text : ""));
}

void HostInfoMessage(const char* text) {
  Record(Entry("info", "", text ? text : ""));
}

// Returns 1 for yes, 0 for no and -1 for cancel. A missing or unaccepted answer also gives -1 and
// is journalled as "cancel".
int HostAskYesNoCancel(const char* text) {
  hostdrv::JournalEntry e = Entry("question", "", text ? text : "");
  hostdrv::ScriptItem item;
  int result = -1;
  if (hostdrv::TakeAnswer(item, "question \"" + e.text + "\"",
                          {"yes", "no", "cancel"})) {
    if (item.text == "yes")
      result = 1;
    else if (item.text == "no")
      result = 0;
  }
  e.answer = result == 1 ? "yes" : result == 0 ? "no" : "cancel";
  Record(e);
  return result;
}

// Writes the folder, a slash and the name into buffer and returns the length without the
// terminator. A return of 0 means failure, with buffer untouched. A null or empty name gives the
// folder alone.
int HostFolderFilePath(const char* name, char* buffer, int size, int kind) {
  const std::string utf8 = hostdrv::Folder(kind);
  if (utf8.empty() || !buffer || size <= 0) return 0;
  // The path goes back to the library in Windows-1251, as all its texts;
  // a folder that code page cannot write is no folder the library can use.
  std::string path = hostdrv::To1251(utf8);
  // A character lost in the conversion comes back as '?', so the round trip differs.
  if (hostdrv::ToUtf8(path) != utf8) return 0;
  // The name part comes from the library: Windows-1251 already.
  std::string n = name ? name : "";
  for (char& c : n)
    if (c == '\\') c = '/';
  if (!n.empty()) {
    if (path.back() != '/') path += '/';
    path += n;
  }
  // The terminator needs a byte too: "/data/a.txt" is 11 bytes and needs a size of at least 12.
  if (static_cast<int>(path.size()) >= size) return 0;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<int>(path.size());
}

// Returns 1 with the path written, or 0 with it untouched. The filter is journalled as the caption
// and the proposed name as the text.
int HostOpenFileDialog(const char* fileName, const char* filter, char* path,
                       int size, int flags) {
  (void)flags;
  hostdrv::JournalEntry e =
      Entry("file", filter ? filter : "", fileName ? fileName : "");
  hostdrv::ScriptItem item;
  int ok = 0;
  if (hostdrv::TakeInput(hostdrv::ScriptItem::File, item,
                         "file dialog \"" + e.caption + "\"", true) &&
      !item.text.empty() && path && size > 0 &&
      static_cast<int>(item.text.size()) < size) {
    // The script's path (UTF-8) goes to the library in Windows-1251.
    const std::string picked = hostdrv::To1251(item.text);
    if (static_cast<int>(picked.size()) < size) {
      std::memcpy(path, picked.c_str(), picked.size() + 1);
      ok = 1;
    }
  }
  // The journal keeps the script's UTF-8 path, not the converted bytes given to the library.
  e.answer = ok ? item.text : "";
  Record(e);
  return ok;
}

// No help is opened; the request is only journalled. The context replaces the string id that Entry
// looked up, and the command number is stored as the answer.
int HostShowHelp(const char* helpFile, int command, int context) {
  hostdrv::JournalEntry e = Entry("help", "", helpFile ? helpFile : "");
  e.id = context;
  e.answer = std::to_string(command);
  Record(e);
  return 1;
}

// Only the address serves as a handle; there is no window object behind it.
void* HostMainWindow() { return &gMainWindow; }

void HostEnableMainWindow(int enable) {
  // Calls nest: two disables and one enable leave the count at 1. A surplus enable at zero has no
  // effect.
  int& n = D().mainWindowDisabled;
  if (enable)
    n = n > 0 ? n - 1 : 0;
  else
    ++n;
}

}  // extern "C"

// sketra - the host program: loads a library module by path, shows its
// command menu, runs its commands and answers what they ask from a scenario
// script, saves and reopens documents and renders them to SVG.
//
//   sketra [options] script.sks
//   sketra [options] --menu
//
// Options:
//   --library PATH     the library module to load (also a script step)
//   --libraries DIR    the host's libraries folder
//   --program DIR      the host's program folder
//   --system DIR       the host's system-files folder
//   --set NAME=VALUE   a variable for the script ($NAME)
//   --quiet            do not echo the journal
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "blockfields.h"
#include "gdraft5.h"
#include "hostdriver.h"
#include "hostdriver_win.h"
#include "hostmodel.h"
#include "rtwres.h"
#include "script.h"

namespace fs = std::filesystem;

namespace {

// The command numbers of a library of this host (the menu's and those
// that stand in no menu).
constexpr int kFirstCommand = 101;
constexpr int kLastCommand = 117;

struct Library {
  void* handle = nullptr;
  std::string path;
  int (*id)() = nullptr;
  const char* (*name)() = nullptr;
  void (*entry)(int) = nullptr;
};

struct Runner {
  Library lib;
  std::vector<std::string> failures;
  size_t journalMark = 0;  // journal entries before the last command
  bool quiet = false;
  std::vector<HostRef> selected;  // the selection made by the script
  std::string file;  // the included file the running step is from, if any
  // The run's host folder ($WORK): a file compared with an expected one has
  // it written as "$WORK", as text and as the hex of a stored record.
  std::string work;
  // The run's log (the step "log"): everything shown goes there whole; the
  // console then keeps what a person follows (see Show).
  std::ofstream log;
  std::string logPath;
  int line = 0;  // the line of the running step
  // When the run began: the step "written" lists the files written since.
  fs::file_time_type started = fs::file_time_type::clock::now();

  Runner() = default;
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;
  // The library is unloaded on every way out of the program, while the
  // host's own state is still alive: its unload step writes its files.
  ~Runner() { Unload(); }

  void Fail(int line, const std::string& why) {
    failures.push_back((file.empty() ? "" : file + " ") + "line " +
                       std::to_string(line) + ": " + why);
  }

  bool Load(const std::string& path, int line) {
    if (lib.handle) Unload();
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      Fail(line, std::string("the library cannot be loaded: ") + dlerror());
      return false;
    }
    Library l;
    l.handle = h;
    l.path = path;
    l.id = reinterpret_cast<int (*)()>(dlsym(h, "LIBRARYID"));
    l.name = reinterpret_cast<const char* (*)()>(dlsym(h, "LIBRARYNAME"));
    l.entry = reinterpret_cast<void (*)(int)>(dlsym(h, "LIBRARYENTRY"));
    if (!l.id || !l.name || !l.entry) {
      dlclose(h);
      Fail(line, "the module " + path + " is not a library of this host");
      return false;
    }
    lib = l;
    hostdrv::SetLibraryModule(h);
    return true;
  }

  void Unload() {
    if (!lib.handle) return;
    hostdrv::SetLibraryModule(nullptr);
    dlclose(lib.handle);
    lib = Library();
  }

  void ShowMenu() {
    if (!lib.handle) {
      std::cout << "(no library loaded)\n";
      return;
    }
    auto fn = reinterpret_cast<ModuleResourcesFn>(
        dlsym(lib.handle, "ModuleResources"));
    const ResMenu* menu = fn ? ResFindMenu(fn(), lib.id()) : nullptr;
    std::cout << hostdrv::ToUtf8(lib.name()) << " [" << lib.id() << "]\n";
    if (!menu) {
      std::cout << "  (the module holds no menu " << lib.id() << ")\n";
      return;
    }
    for (int i = 0; i < menu->count; ++i) {
      const ResMenuItem& it = menu->items[i];
      std::string indent(2 + 4 * it.level, ' ');
      if (it.flags & RES_MENU_SEPARATOR)
        std::cout << indent << "----\n";
      else if (it.flags & RES_MENU_POPUP)
        std::cout << indent << "> " << hostdrv::ToUtf8(it.text) << "\n";
      else
        std::cout << indent << it.command << "  " << hostdrv::ToUtf8(it.text)
                  << "\n";
    }
  }

  void ReportErrors(int line) {
    for (const auto& e : hostdrv::ScriptErrors()) Fail(line, e);
    hostdrv::ClearScriptErrors();
    if (!hostdrv::PendingInput().empty()) {
      const auto& p = hostdrv::PendingInput().front();
      Fail(p.line, std::to_string(hostdrv::PendingInput().size()) +
                       " answer(s) were not asked for");
      hostdrv::ClearInput();
    }
  }

  void RunCommand(const sketra::Step& s, int command) {
    if (!lib.handle) {
      Fail(s.line, "no library is loaded");
      return;
    }
    hostdrv::ClearInput();
    for (const auto& a : s.answers) hostdrv::PushInput(a);
    journalMark = hostdrv::Journal().size();
    lib.entry(command);
    ReportErrors(s.line);
  }

  void Expect(const sketra::Step& s) {
    const auto& a = s.args;
    if (a.empty()) return Fail(s.line, "expect what?");
    const auto& j = hostdrv::Journal();
    if (a[0] == "message" && a.size() == 2) {
      for (size_t i = journalMark; i < j.size(); ++i)
        if (!IsWindowEntry(j[i]) && (std::to_string(j[i].id) == a[1] ||
                                     j[i].text.find(a[1]) != std::string::npos))
          return;
      return Fail(s.line, "no message " + a[1] + " was shown");
    }
    if (a[0] == "no-message" && a.size() == 1) {
      for (size_t i = journalMark; i < j.size(); ++i)
        if (j[i].kind == "error" || j[i].kind == "info" ||
            j[i].kind == "messagebox")
          return Fail(s.line, "a message was shown: " + j[i].text);
      return;
    }
    if (a[0] == "zoom" && (a.size() == 5 || (a.size() == 2 && a[1] == "none")))
      return ExpectZoom(s);
    if (a[0] == "redraw" && a.size() == 2) {
      for (size_t i = journalMark; i < j.size(); ++i)
        if (j[i].kind == "redraw" && j[i].text == "mode " + a[1]) return;
      return Fail(s.line, "the window was not redrawn in mode " + a[1]);
    }
    if (a[0] == "text" && (a.size() == 2 || a.size() == 3))
      return ExpectText(s);
    if (a[0] == "file" && a.size() == 2) {
      if (!fs::exists(a[1])) Fail(s.line, "no file " + a[1]);
      return;
    }
    if (a[0] == "file" && a.size() == 4 && a[2] == "same")
      return ExpectSameFile(s, a[1], a[3]);
    if (a[0] == "block" && a.size() == 5) return ExpectBlock(s);
    if ((a[0] == "macros" || a[0] == "objects") && a.size() == 2) {
      HostRef doc = HostActiveDocument(1);
      int n = 0;
      for (auto& [r, o] : host::TheModel().objects)
        if (o.doc == doc && !o.parent && !o.temporary &&
            (a[0] == "objects" || o.kind == HOK_MACRO))
          ++n;
      if (std::to_string(n) != a[1])
        Fail(s.line,
             "expected " + a[1] + " " + a[0] + ", found " + std::to_string(n));
      return;
    }
    if (a[0] == "scale" && a.size() == 2) {
      // expect scale A:B: the current view of the active document draws at
      // that scale.
      double want = 0;
      HostViewRecord view{};
      HostRef v = HostGetCurrent(HOST_CURRENT_VIEW);
      if (!ParseScale(a[1], &want))
        return Fail(s.line, "expect scale needs A:B, not " + a[1]);
      if (!v || !HostGetObjParams(v, &view, sizeof view, -1))
        return Fail(s.line, "no document with a view is open");
      if (std::fabs(view.scale - want) > want * 1e-9)
        Fail(s.line, "the current view draws at " + std::to_string(view.scale) +
                         ", not " + a[1]);
      return;
    }
    if (a[0] == "programs" && a.size() == 2) {
      const std::string n = std::to_string(hostdrv::StartedPrograms().size());
      if (n != a[1])
        Fail(s.line, "expected " + a[1] + " programs started, found " + n);
      return;
    }
    Fail(s.line, "unknown expectation");
  }

  static bool IsWindowEntry(const hostdrv::JournalEntry& e) {
    return e.kind == "zoom" || e.kind == "redraw";
  }

  // expect zoom X1 Y1 X2 Y2: the last zoom to a rectangle since the last
  // command shows that rectangle (within 0.01); expect zoom none: there was
  // none.
  void ExpectZoom(const sketra::Step& s) {
    const auto& j = hostdrv::Journal();
    const hostdrv::JournalEntry* last = nullptr;
    for (size_t i = journalMark; i < j.size(); ++i)
      if (j[i].kind == "zoom") last = &j[i];
    if (s.args.size() == 2) {
      if (last) Fail(s.line, "the window was zoomed to " + last->text);
      return;
    }
    double want[4];
    std::vector<std::string> corners(s.args.begin() + 1, s.args.end());
    if (!Numbers(corners, 4, want))
      return Fail(s.line, "expect zoom needs X1 Y1 X2 Y2 or none");
    if (!last) return Fail(s.line, "the window was not zoomed to a rectangle");
    std::istringstream in(last->text);
    double got[4];
    for (double& v : got)
      if (!(in >> v)) return Fail(s.line, "unreadable zoom " + last->text);
    for (int i = 0; i < 4; ++i)
      if (std::fabs(got[i] - want[i]) > 0.01)
        return Fail(s.line, "the window was zoomed to " + last->text);
  }

  // expect text TEXT [N]: a placed text, leader or elevation mark of the
  // active document shows TEXT as one of its lines (N of them with N).
  void ExpectText(const sketra::Step& s) {
    const std::string want = hostdrv::To1251(s.args[1]);
    HostRef doc = HostActiveDocument(1);
    int n = 0;
    for (auto& [r, o] : host::TheModel().objects) {
      if (o.doc != doc || o.parent || o.temporary) continue;
      bool shows = o.text == want;
      for (const auto& item : o.items) shows = shows || item.text == want;
      if (shows) ++n;
    }
    if (s.args.size() == 2) {
      if (n == 0) Fail(s.line, "no text \"" + s.args[1] + "\" is shown");
      return;
    }
    if (std::to_string(n) != s.args[2])
      Fail(s.line, "expected " + s.args[2] + " object(s) showing \"" +
                       s.args[1] + "\", found " + std::to_string(n));
  }

  // expect file PATH same EXPECTED: the file holds exactly the bytes of
  // EXPECTED (found from the script's folder when relative), with the run's
  // host folder written as $WORK.
  void ExpectSameFile(const sketra::Step& s, const std::string& path,
                      const std::string& expected) {
    fs::path want = expected;
    if (want.is_relative()) want = fs::path(s.folder) / want;
    std::string got, wanted;
    if (!ReadWhole(path, &got)) return Fail(s.line, "no file " + path);
    if (!ReadWhole(want.string(), &wanted))
      return Fail(s.line, "no expected file " + want.string());
    got = WithoutWorkFolder(got);
    if (got == wanted) return;
    size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    size_t line = 1 + std::count(got.begin(), got.begin() + at, '\n');
    // What was found, as it would be expected, beside the compared file
    // when that lies in the run's host folder.
    std::string found;
    if (!work.empty() && path.rfind(work + "/", 0) == 0) {
      std::ofstream(path + ".got", std::ios::binary) << got;
      found = " (as found: " + path + ".got)";
    }
    Fail(s.line, path + " differs from " + want.string() + " at byte " +
                     std::to_string(at) + " (line " + std::to_string(line) +
                     "); " + std::to_string(got.size()) + " bytes against " +
                     std::to_string(wanted.size()) + found);
  }

  static std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
    return out;
  }
  static void ReplaceAll(std::string* text, const std::string& from,
                         const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text->find(from); at != std::string::npos;
         at = text->find(from, at + to.size()))
      text->replace(at, from.size(), to);
  }
  std::string WithoutWorkFolder(std::string text) const {
    ReplaceAll(&text, work, "$WORK");
    // In a record the folder begins a name in a fixed field: the bytes it
    // loses become zeros after the name, so that the field keeps its length
    // and reads the same from any folder.
    const std::string from = Hex(work), to = Hex("$WORK");
    if (work.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
      if (from.size() <= to.size()) continue;
      size_t end = at + to.size();
      while (end + 1 < text.size() && std::isxdigit(text[end]) &&
             !(text[end] == '0' && text[end + 1] == '0'))
        end += 2;
      text.insert(end, from.size() - to.size(), '0');
    }
    return text;
  }

  static bool ReadWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    *out = text.str();
    return true;
  }

  // expect block X Y FIELD VALUE: the library element under the point
  // holds VALUE in that field of its data block.
  void ExpectBlock(const sketra::Step& s) {
    const auto& a = s.args;
    std::vector<std::string> xy = {a[1], a[2]};
    double p[2];
    if (!Numbers(xy, 2, p))
      return Fail(s.line, "expect block needs X Y FIELD VALUE");
    HostRef object = ObjectAt(p[0], p[1], true);
    const host::Object* o = host::FindObject(object);
    if (!o || o->kind != HOK_MACRO || !o->hasOwner || o->data.empty())
      return Fail(s.line, "no library element at " + a[1] + " " + a[2]);
    sketra::BlockValue v;
    std::string err;
    if (!sketra::ReadBlockField(o->ownerNumber, o->data, a[3], &v, &err))
      return Fail(s.line, err);
    if (!sketra::BlockValueIs(v, a[4]))
      Fail(s.line, a[3] + " of the element at " + a[1] + " " + a[2] +
                       " (type " + std::to_string(o->ownerNumber) + ") is " +
                       sketra::BlockValueText(v) + ", not " + a[4]);
  }

  // The active document, with the folder of `path` made; 0 (and a failure)
  // when no document is open.
  HostRef ActiveForWriting(const sketra::Step& s, const std::string& path) {
    HostRef doc = HostActiveDocument(1);
    if (!doc) {
      Fail(s.line, "no document is open");
      return 0;
    }
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    return doc;
  }

  // A journal entry as the console and the log show it.  With a log, the
  // console leaves out what only a developer reads (window redraws and
  // zooms, the records a sibling module received, in hex) and shows the
  // first line of a text of more than four lines (a module's dump of what
  // it got).
  void Show(const hostdrv::JournalEntry& e) {
    if (e.kind == "list") {
      std::cout << e.text;
      return;
    }
    if (e.kind == "dialog") return;
    std::ostringstream line;
    line << "  [" << e.kind;
    if (e.id >= 0) line << " " << e.id;
    line << "] ";
    std::string text = e.text;
    const std::string tail =
        e.answer.empty() ? std::string() : " -> " + e.answer;
    ToLog(line.str() + text + tail + "\n");
    if (quiet) return;
    if (log.is_open()) {
      if (e.kind == "module" || IsWindowEntry(e)) return;
      const size_t lines = std::count(text.begin(), text.end(), '\n');
      const size_t cut = text.find('\n');
      if (lines > 3) {
        text = text.substr(0, cut);
        while (!text.empty() && (text.back() == ' ' || text.back() == ':'))
          text.pop_back();
        text += " (" + std::to_string(lines) + " more lines in the log)";
      }
    }
    std::cout << line.str() << text << tail << "\n";
  }

  // Writes to the log, if there is one.  A log that cannot be written is a
  // failure of the run, told once; nothing more goes to it.
  void ToLog(const std::string& text) {
    if (!log.is_open()) return;
    errno = 0;
    log << text << std::flush;
    if (log) return;
    const int err = errno;
    log.close();
    Fail(line, "cannot write the log " + logPath +
                   (err ? std::string(": ") + std::strerror(err) : ""));
  }

  // A note or an error of the host about the script, where it happens.
  void ShowScript(const std::string& kind, const std::string& text) {
    const std::string line =
        (kind == "note" ? "  [note] " : "  [script error] ") + text;
    ToLog(line + "\n");
    if (kind == "note" || !quiet) std::cout << line << "\n";
  }

  // written DIR: lists the files under DIR written since the run began.
  void ListWritten(const sketra::Step& s, const std::string& dir) {
    std::error_code ec;
    std::vector<std::pair<std::string, uintmax_t>> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      if (it->last_write_time(ec) < started) continue;
      files.push_back(
          {fs::relative(it->path(), dir, ec).string(), it->file_size(ec)});
    }
    if (ec) return Fail(s.line, "cannot list " + dir + ": " + ec.message());
    std::sort(files.begin(), files.end());
    std::cout << "Files written in " << dir << ":\n";
    for (const auto& [name, size] : files)
      std::cout << "  " << name << "  (" << size << " bytes)\n";
  }

  void Step(const sketra::Step& s) {
    const auto& a = s.args;
    auto need = [&](size_t n) {
      if (a.size() == n) return true;
      Fail(s.line, s.verb + " needs " + std::to_string(n) + " argument(s)");
      return false;
    };
    if (s.verb != "command" && s.verb != "edit" && !s.answers.empty()) {
      for (const auto& x : s.answers) hostdrv::PushInput(x);
    }
    if (s.verb == "library") {
      if (need(1)) Load(a[0], s.line);
    } else if (s.verb == "unload") {
      Unload();
    } else if (s.verb == "hostfolder") {
      if (!need(2)) return;
      static const std::map<std::string, int> kinds = {
          {"system", HOST_FOLDER_SYSTEM},
          {"libraries", HOST_FOLDER_LIBRARIES},
          {"program", HOST_FOLDER_PROGRAM}};
      auto it = kinds.find(a[0]);
      if (it == kinds.end()) return Fail(s.line, "unknown folder " + a[0]);
      hostdrv::SetFolder(it->second, a[1]);
    } else if (s.verb == "showmenu") {
      ShowMenu();
    } else if (s.verb == "new") {
      if (!need(1)) return;
      int type = a[0] == "model"      ? HOST_DOC_MODEL
                 : a[0] == "fragment" ? HOST_DOC_FRAGMENT
                 : a[0] == "spec"     ? HOST_DOC_SPEC
                                      : 0;
      if (!type) return Fail(s.line, "new model, fragment or spec");
      hostdrv::NewDocument(type);
    } else if (s.verb == "open") {
      if (!need(1)) return;
      std::string err;
      if (!hostdrv::OpenDocument(a[0], &err)) Fail(s.line, err);
    } else if (s.verb == "save") {
      if (!need(1)) return;
      std::string err;
      HostRef doc = ActiveForWriting(s, a[0]);
      if (doc && !hostdrv::SaveDocument(doc, a[0], &err)) Fail(s.line, err);
    } else if (s.verb == "activate") {
      // activate N: the Nth open document, in the order they were opened,
      // becomes the active one; activate last: the last one opened.
      if (!need(1)) return;
      int n = 0;
      const auto& order = host::TheModel().docOrder;
      if (a[0] == "last" && !order.empty()) n = static_cast<int>(order.size());
      if ((n == 0 && !sketra::ParseWholeNumber(a[0], n)) || n < 1 ||
          n > static_cast<int>(order.size()))
        return Fail(s.line,
                    "activate needs the number of an open document "
                    "(1.." +
                        std::to_string(order.size()) + ")");
      HostSetObjParams(order[static_cast<size_t>(n - 1)], nullptr, 0, 1);
    } else if (s.verb == "close") {
      HostRef doc = HostActiveDocument(1);
      if (!doc || !hostdrv::CloseDocument(doc))
        Fail(s.line, "no document is open");
    } else if (s.verb == "render") {
      if (!need(1)) return;
      std::string err;
      HostRef doc = ActiveForWriting(s, a[0]);
      if (doc && !hostdrv::RenderSvg(doc, a[0], &err)) Fail(s.line, err);
    } else if (s.verb == "command") {
      if (!need(1)) return;
      int n = 0;
      if (!sketra::ParseWholeNumber(a[0], n))
        return Fail(s.line, "command needs a whole number, not " + a[0]);
      // The library's commands; its other numbers are element codes, passed
      // with an object handed over (the step "edit").
      if (n < kFirstCommand || n > kLastCommand)
        return Fail(s.line, "the library has no command " + a[0] + " (" +
                                std::to_string(kFirstCommand) + ".." +
                                std::to_string(kLastCommand) + ")");
      RunCommand(s, n);
    } else if (s.verb == "expect") {
      Expect(s);
    } else if (s.verb == "selection") {
      // selection X1 Y1 X2 Y2 [N]: the objects a crossing frame finds
      // become the selection; with N the frame must find N objects.
      double f[4];
      if ((a.size() != 4 && a.size() != 5) || !Numbers(a, 4, f))
        return Fail(s.line,
                    "selection needs X1 Y1 X2 Y2 [N]: numbers of the drawing");
      HostRef g = HostOpenGroup(0);
      HostCloseGroup();
      HostSelectByFrame(g, 3, f[0], f[1], f[2], f[3]);
      selected = host::TheModel().groups[g].members.ToVector();
      HostReleaseGroup(g);
      hostdrv::SetSelection(selected);
      if (!quiet)
        std::cout << "  " << selected.size() << " object(s) selected\n";
      if (a.size() == 5 && std::to_string(selected.size()) != a[4])
        Fail(s.line, "the frame found " + std::to_string(selected.size()) +
                         " object(s), expected " + a[4]);
    } else if (s.verb == "drag") {
      // drag DX DY: the selection is moved as a person drags it.
      double d[2];
      if (a.size() != 2 || !Numbers(a, 2, d))
        return Fail(s.line, "drag needs DX DY: two numbers of the drawing");
      std::vector<HostRef> alive;
      for (HostRef r : selected)
        if (HostObjectExists(r)) alive.push_back(r);
      std::string err;
      journalMark = hostdrv::Journal().size();
      if (!hostdrv::MoveObjects(alive, d[0], d[1], &err)) Fail(s.line, err);
      selected.clear();
      for (HostRef r : alive)
        if (HostObjectExists(r)) selected.push_back(r);
    } else if (s.verb == "edit") {
      // edit X Y: the library object under the point is edited; the lines
      // below answer what the element asks.
      double p[2];
      if (a.size() != 2 || !Numbers(a, 2, p))
        return Fail(s.line, "edit needs X Y: two numbers of the drawing");
      HostRef object = ObjectAt(p[0], p[1]);
      if (!object) return Fail(s.line, "no object there");
      hostdrv::ClearInput();
      for (const auto& x : s.answers) hostdrv::PushInput(x);
      journalMark = hostdrv::Journal().size();
      std::string err;
      if (!hostdrv::EditObject(object, &err)) Fail(s.line, err);
    } else if (s.verb == "zoom") {
      // zoom F: the window's zoom factor from now on.
      double f = 0;
      if (a.size() != 1 || !sketra::ParseNumber(a[0], f) || f <= 0)
        return Fail(s.line, "zoom needs a factor above zero");
      hostdrv::SetZoom(f);
    } else if (s.verb == "log") {
      // log PATH: the run's whole journal goes to PATH from here on.
      if (!need(1)) return;
      std::error_code ec;
      fs::path folder = fs::path(a[0]).parent_path();
      if (!folder.empty()) fs::create_directories(folder, ec);
      log.close();
      logPath = a[0];
      log.open(a[0], std::ios::trunc);
      if (!log) {
        log.close();
        return Fail(s.line, "cannot write the log " + a[0]);
      }
      if (!quiet) std::cout << "  (the whole journal goes to " << a[0] << ")\n";
    } else if (s.verb == "written") {
      if (need(1)) ListWritten(s, a[0]);
    } else if (s.verb == "scale") {
      // scale A:B: the current view of the active document draws at A:B
      // (1:100 puts 100 mm of the drawing on 1 mm of the sheet).
      double k = 0;
      if (!need(1)) return;
      if (!ParseScale(a[0], &k))
        return Fail(s.line,
                    "scale needs A:B of two numbers above zero, not " + a[0]);
      // Only a scale a saved drawing can have: the drawing reopens.
      const std::string fault = hostdrv::ViewScaleFault(k);
      if (!fault.empty()) return Fail(s.line, "scale " + a[0] + ": " + fault);
      HostViewRecord view{};
      HostRef v = HostGetCurrent(HOST_CURRENT_VIEW);
      if (!v || !HostGetObjParams(v, &view, sizeof view, -1))
        return Fail(s.line, "no document with a view is open");
      view.scale = k;
      HostSetObjParams(v, &view, sizeof view, -1);
    } else if (s.verb == "echo") {
      for (const auto& x : a) std::cout << x << ' ';
      std::cout << '\n';
    } else {
      Fail(s.line, "the step " + s.verb + " is not available here");
    }
    if (s.verb != "command") ReportErrors(s.line);
  }

  // "A:B" as the factor A / B, both numbers above zero.
  static bool ParseScale(const std::string& text, double* k) {
    const size_t colon = text.find(':');
    double a = 0, b = 0;
    if (colon == std::string::npos ||
        !sketra::ParseNumber(text.substr(0, colon), a) ||
        !sketra::ParseNumber(text.substr(colon + 1), b) || a <= 0 || b <= 0)
      return false;
    *k = a / b;
    return std::isfinite(*k) && *k > 0;
  }

  // The first `n` words of `a` as numbers (finite, within the drawing).
  static bool Numbers(const std::vector<std::string>& a, size_t n,
                      double* out) {
    for (size_t i = 0; i < n; ++i)
      if (!sketra::ParseNumber(a[i], out[i])) return false;
    return true;
  }

  // The placed object of the active drawing under a point: among those
  // whose extent holds it, the one drawn nearest to it; with `elements`
  // only the library's elements (macro objects with a data block) count,
  // not the designations drawn over them.
  static HostRef ObjectAt(double x, double y, bool elements = false) {
    HostRef doc = HostActiveDocument(1);
    HostRef best = 0;
    double nearest = 0;
    for (auto& [r, o] : host::TheModel().objects) {
      if (o.doc != doc || o.parent || o.temporary) continue;
      if (elements && (o.kind != HOK_MACRO || !o.hasOwner || o.data.empty()))
        continue;
      host::Box b = host::BoundsOf(r);
      if (b.empty || x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1) continue;
      double d = host::DistanceTo(r, x, y);
      if (!best || d < nearest) {
        best = r;
        nearest = d;
      }
    }
    return best;
  }
};

int Usage() {
  std::cerr << "usage: sketra [--library PATH] [--libraries DIR] "
               "[--program DIR] [--system DIR] [--set NAME=VALUE] [--quiet] "
               "(script.sks | --menu)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Runner run;
  std::string script, library;
  bool menu = false;
  std::vector<std::pair<std::string, std::string>> vars;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) return "";
      return argv[++i];
    };
    if (a == "--library") {
      library = value();
    } else if (a == "--libraries") {
      hostdrv::SetFolder(HOST_FOLDER_LIBRARIES, value());
    } else if (a == "--program") {
      hostdrv::SetFolder(HOST_FOLDER_PROGRAM, value());
    } else if (a == "--system") {
      hostdrv::SetFolder(HOST_FOLDER_SYSTEM, value());
    } else if (a == "--set") {
      std::string kv = value();
      size_t eq = kv.find('=');
      if (eq == std::string::npos) return Usage();
      vars.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--quiet") {
      run.quiet = true;
    } else if (a == "--menu") {
      menu = true;
    } else if (!a.empty() && a[0] != '-' && script.empty()) {
      script = a;
    } else {
      return Usage();
    }
  }
  if (script.empty() && !menu) return Usage();
  // A form listed on the script's request is printed even when quiet.
  hostdrv::SetJournalListener(
      [&run](const hostdrv::JournalEntry& e) { run.Show(e); });
  // Errors in the script are told where they happen among the journal's
  // lines (the run's verdict follows at the end); notes, such as a pick that
  // took nothing, are told even when quiet.
  hostdrv::SetScriptListener(
      [&run](const std::string& kind, const std::string& text) {
        run.ShowScript(kind, text);
      });
  if (!library.empty() && !run.Load(library, 0)) {
    std::cerr << "sketra: " << run.failures.back() << "\n";
    return 1;
  }
  if (menu) {
    run.ShowMenu();
    run.Unload();
    return 0;
  }
  std::string text, why;
  if (!sketra::ReadScript(script, text, why)) {
    std::cerr << "sketra: " << why << "\n";
    return 1;
  }
  vars.emplace_back("SCRIPT", fs::absolute(script).parent_path().string());
  for (const auto& [name, value] : vars)
    if (name == "WORK") run.work = value;
  sketra::Script parsed;
  std::string error;
  if (!sketra::ParseScript(text, vars, parsed, error,
                           fs::absolute(script).parent_path().string())) {
    std::cerr << "sketra: " << script << ": " << error << "\n";
    return 1;
  }
  for (const auto& s : parsed.steps) {
    std::string shown = "> " + s.verb;
    for (const auto& a : s.args) shown += ' ' + a;
    if (!run.quiet) std::cout << shown << "\n";
    run.file = s.file;
    run.line = s.line;
    run.ToLog(shown + "\n");
    if (!run.failures.empty()) break;
    run.Step(s);
    if (!run.failures.empty()) break;
  }
  run.Unload();
  // The verdict comes after everything the run printed.
  std::cout.flush();
  if (!run.failures.empty()) {
    for (const auto& f : run.failures)
      std::cerr << "sketra: " << script << ": " << f << "\n";
    return 1;
  }
  return 0;
}

// win.cpp - the Windows calls of rtwwin.h on this machine.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "hostdriver_win.h"
#include "rtwwin.h"

// Handed to the spawn calls in CreateProcessA, so a started program inherits this process's
// environment.
extern char** environ;

namespace {

// Each thread has its own code, as on Windows, so a failing call on one thread does not overwrite
// what another is about to read.
thread_local DWORD g_lastError = 0;

// A path the library gives (Windows-1251, '\\' or '/') as this machine's
// file name (UTF-8, '/').
std::string NativePath(const char* p) {
  std::string s = p ? p : "";
  // Bytes below 0x80 mean the same in Windows-1251 and UTF-8, so a path made only of them skips
  // the conversion.
  bool plain = true;
  for (char& c : s) {
    if (c == '\\') c = '/';
    if (static_cast<unsigned char>(c) >= 0x80) plain = false;
  }
  return plain ? s : hostdrv::ToUtf8(s);
}

// Copies s into buf of size bytes (terminated, cut when longer); returns
// the bytes copied without the terminator.
DWORD CopyOut(const std::string& s, char* buf, DWORD size) {
  if (!buf || size == 0) return 0;
  // One byte is kept for the terminator: "abcdef" into a buffer of 4 gives "abc" and returns 3.
  DWORD n = (DWORD)std::min<size_t>(s.size(), size - 1);
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
  return n;
}

// Handles handed out by LoadLibraryA, told apart from module addresses.
std::mutex g_mu;
// The set is built on first use, so it exists even when a library is loaded while other static
// objects are still being made. Callers hold g_mu while they touch it.
std::set<void*>& Loaded() {
  static std::set<void*> s;
  return s;
}

// Process handles of CreateProcessA.
struct ProcessHandle {
  // CloseHandle compares this tag before it deletes a handle, so the number must be the same in
  // both places.
  int magic = 0x50524F43;
  int pid = 0;
  int window = 0;
};

const ResourceDirectory* g_resources = nullptr;

}  // namespace

// One flat block with the path inside, so a single free in CoTaskMemFree or ILFree releases all of
// it.
struct ITEMIDLIST {
  char path[MAX_PATH];
};

extern "C" {

DWORD GetLastError(void) { return g_lastError; }
void SetLastError(DWORD code) { g_lastError = code; }

HMODULE RtwModuleOf(const void* address) {
  Dl_info info;
  // The result is the image's load address, not a dlopen handle. GetModuleFileNameA accepts both
  // kinds.
  if (!address || !dladdr(address, &info) || !info.dli_fbase) return nullptr;
  return (HMODULE)info.dli_fbase;
}

// Takes null for the running program, a handle from LoadLibraryA, or an address such as
// RtwModuleOf gives. Each finds its path by its own route; the result is then made absolute and
// converted.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buf, DWORD size) {
  std::string path;
  if (!module) {
    char tmp[4096];
    // readlink writes no terminator, so the returned length marks the end of the path.
    ssize_t n = readlink("/proc/self/exe", tmp, sizeof tmp - 1);
    if (n <= 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
    path.assign(tmp, n);
  } else {
    bool loaded;
    {
      std::lock_guard<std::mutex> l(g_mu);
      // A dlopen handle has to be asked through dlinfo, while dladdr expects an address inside a
      // loaded image. Membership in the set decides which query fits.
      loaded = Loaded().count(module) > 0;
    }
    if (loaded) {
      link_map* lm = nullptr;
      if (dlinfo(module, RTLD_DI_LINKMAP, &lm) == 0 && lm && lm->l_name)
        path = lm->l_name;
    } else {
      Dl_info info;
      if (dladdr(module, &info) && info.dli_fname) path = info.dli_fname;
    }
    if (path.empty()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    // A bare name (the main program) gets its full path.
    if (path.find('/') == std::string::npos) {
      char tmp[4096];
      ssize_t n = readlink("/proc/self/exe", tmp, sizeof tmp - 1);
      if (n > 0) path.assign(tmp, n);
    }
  }
  if (path[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  // The caller reads an ANSI (Windows-1251) path.
  path = hostdrv::To1251(path);
  DWORD n = CopyOut(path, buf, size);
  // The length is compared after the conversion, in the bytes the caller sees. A path of 10 bytes
  // needs a buffer of 11; with 10 it is cut to 9 and the error is set.
  SetLastError(n < path.size() ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
  return n;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::string buttons;
  // The low four bits hold the button set; the mask drops the icon and default-button flags. A set
  // not listed here is shown with a single OK button.
  switch (type & 0xF) {
    case MB_YESNO:
      buttons = "yesno";
      break;
    case MB_OKCANCEL:
      buttons = "okcancel";
      break;
    case MB_YESNOCANCEL:
      buttons = "yesnocancel";
      break;
    default:
      buttons = "ok";
  }
  std::string a =
      hostdrv::AskMessageBox(caption ? caption : "", text ? text : "", buttons);
  if (a == "yes") return IDYES;
  if (a == "no") return IDNO;
  if (a == "cancel") return IDCANCEL;
  if (a == "ok") return IDOK;
  // No answer: the box is closed, which is "no" / "cancel".
  if (buttons == "yesno") return IDNO;
  if (buttons == "ok") return IDOK;
  return IDCANCEL;
}

BOOL MessageBeep(UINT type) {
  hostdrv::JournalEntry e;
  e.kind = "beep";
  e.text = std::to_string(type);
  hostdrv::AddJournal(e);
  return TRUE;
}

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* bi) {
  std::string title = bi && bi->lpszTitle ? bi->lpszTitle : "";
  std::string picked = hostdrv::BrowseFolder(title);
  // An empty answer means no folder was picked: the caller gets null and the last error stays as
  // it was.
  if (picked.empty()) return nullptr;
  // The library gets the path in its own code page.
  picked = hostdrv::To1251(picked);
  // Checked after the conversion, since the Windows-1251 length is what must fit. At most MAX_PATH
  // - 1 bytes pass, so the copy below is not cut.
  if (picked.size() >= MAX_PATH) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nullptr;
  }
  // Must come from the malloc family, because CoTaskMemFree and ILFree release it with free.
  ITEMIDLIST* p = (ITEMIDLIST*)std::calloc(1, sizeof(ITEMIDLIST));
  if (!p) return nullptr;
  CopyOut(picked, p->path, MAX_PATH);
  if (bi && bi->pszDisplayName) {
    std::string name = picked;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    // The display name is the last part of the path: "/home/a/" loses its final slash and gives
    // "a". The root "/" has no last part and stays as it is.
    size_t s = name.find_last_of("/\\");
    if (s != std::string::npos && name.size() > 1) name = name.substr(s + 1);
    CopyOut(name, bi->pszDisplayName, MAX_PATH);
  }
  return p;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path) {
  if (!pidl || !path) return FALSE;
  // The caller's buffer must hold MAX_PATH bytes; no size is passed in to check it against.
  CopyOut(pidl->path, path, MAX_PATH);
  return TRUE;
}

void CoTaskMemFree(LPVOID p) { std::free(p); }
void ILFree(LPITEMIDLIST pidl) { std::free(pidl); }

BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES*) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string p = NativePath(path);
  // mkdir makes one level only, so a missing parent ends as ERROR_PATH_NOT_FOUND. The process
  // umask narrows the 0777.
  if (mkdir(p.c_str(), 0777) == 0) {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  if (errno == EEXIST)
    SetLastError(ERROR_ALREADY_EXISTS);
  else if (errno == EACCES || errno == EPERM)
    SetLastError(ERROR_ACCESS_DENIED);
  else
    SetLastError(ERROR_PATH_NOT_FOUND);
  return FALSE;
}

HMODULE LoadLibraryA(LPCSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string p = NativePath(path);
  // A bare file name is taken from the current folder, as Windows would
  // look there; dlopen alone would search only the system folders.
  if (p.find('/') == std::string::npos && access(p.c_str(), F_OK) == 0)
    p = "./" + p;
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. The lock is taken
  // only afterwards, because the library's constructors run inside dlopen and may call back into
  // these functions.
  void* h = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> l(g_mu);
  Loaded().insert(h);
  SetLastError(ERROR_SUCCESS);
  return (HMODULE)h;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  // A null handle would make dlsym search the global scope instead of one library.
  if (!module || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* s = dlsym((void*)module, name);
  if (!s) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(s);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = Loaded().find(module);
    // Only handles that LoadLibraryA recorded reach dlclose; a module address from RtwModuleOf is
    // refused.
    if (it == Loaded().end()) return FALSE;
    // The entry goes before dlclose, and the lock is released first, since the library's
    // destructors run inside dlclose and could need g_mu themselves.
    Loaded().erase(it);
  }
  return dlclose((void*)module) == 0;
}

}  // extern "C"

namespace {

// The Windows rules for splitting a command line: blanks separate,
// "..." groups (a "" inside quotes is a quote), backslashes before a quote
// are halved and an odd one quotes it, other backslashes stay.
std::vector<std::string> SplitCommandLine(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0, n = s.size();
  while (i < n) {
    while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
      if (s[i] == '\\') {
        // Counts the whole run of backslashes before deciding. Three and a quote give one
        // backslash and a literal quote; two and a quote give one backslash, and the quote is left
        // for the next pass to open or close a group.
        size_t k = 0;
        while (i < n && s[i] == '\\') ++k, ++i;
        if (i < n && s[i] == '"') {
          arg.append(k / 2, '\\');
          if (k % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(k, '\\');
        }
      } else if (s[i] == '"') {
        // Inside a group, "a""b" yields a"b and the group stays open after the doubled quote.
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += s[i++];
      }
    }
    // Pushed even when empty, so a pair of quotes standing alone counts as an empty argument.
    out.push_back(arg);
  }
  return out;
}

}  // namespace

extern "C" {

BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, SECURITY_ATTRIBUTES*,
                    SECURITY_ATTRIBUTES*, BOOL, DWORD, LPVOID,
                    LPCSTR currentDirectory, STARTUPINFOA* si,
                    PROCESS_INFORMATION* pi) {
  std::vector<std::string> args =
      SplitCommandLine(commandLine ? commandLine : "");
  // The application name wins when given; otherwise the first word of the command line is the
  // program, so a path with blanks must be quoted there.
  std::string program = application && *application
                            ? NativePath(application)
                            : (args.empty() ? "" : NativePath(args[0].c_str()));
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // The started program expects its own name as the first argument, even when no command line was
  // given.
  if (args.empty()) args.push_back(program);
  std::string dir = currentDirectory ? NativePath(currentDirectory) : "";
  bool bare = program.find('/') == std::string::npos;
  // A bare name is tried in the working folder first. When no executable is there it stays bare,
  // and posix_spawnp searches PATH for it.
  if (bare) {
    std::string inDir = (dir.empty() ? "." : dir) + "/" + program;
    if (access(inDir.c_str(), X_OK) == 0) {
      program = inDir;
      bare = false;
    }
  } else if (!dir.empty() && program[0] != '/') {
    program = dir + "/" + program;
  }
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change before the spawn call
  // returns.
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
#if defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  // Changes the folder in the child only; this process keeps its own.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
#endif
  pid_t pid = 0;
  int rc = bare ? posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(),
                               environ)
                : posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(),
                              environ);
  posix_spawn_file_actions_destroy(&fa);
  // The spawn calls return the error number directly and need not set errno.
  if (rc != 0) {
    SetLastError(rc == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  int show = SW_SHOWDEFAULT;
  // wShowWindow counts only when the caller set the flag for it.
  if (si && (si->dwFlags & STARTF_USESHOWWINDOW)) show = si->wShowWindow;
  int window = hostdrv::RegisterStartedProgram((int)pid, program, args, show);
  if (pi) {
    ProcessHandle* h = new ProcessHandle;
    h->pid = (int)pid;
    h->window = window;
    pi->hProcess = h;
    // The thread handle is a second object, because callers close hProcess and hThread separately
    // and a shared one would be deleted twice.
    ProcessHandle* t = new ProcessHandle;
    t->pid = (int)pid;
    t->window = window;
    pi->hThread = t;
    pi->dwProcessId = (DWORD)pid;
    pi->dwThreadId = (DWORD)pid;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CloseHandle(HANDLE h) {
  auto* p = static_cast<ProcessHandle*>(h);
  if (!p || p->magic != 0x50524F43) return FALSE;
  p->magic = 0;
  // Frees only the record; the started program keeps running.
  delete p;
  return TRUE;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  int w = hostdrv::FindProgramWindow(className, windowName);
  // The offset keeps window numbers apart from null and small values: window 3 becomes 0x10003,
  // and WindowId turns it back into 3.
  return w ? (HWND)(intptr_t)(0x10000 + w) : nullptr;
}

static int WindowId(HWND wnd) {
  intptr_t v = (intptr_t)wnd;
  // Anything outside the range FindWindowA hands out, null included, becomes 0, the number that
  // stands for no window.
  return v > 0x10000 && v < 0x10000 + (1 << 24) ? (int)(v - 0x10000) : 0;
}

BOOL SetForegroundWindow(HWND wnd) {
  return hostdrv::ForegroundProgramWindow(WindowId(wnd)) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND wnd, int cmd) {
  return hostdrv::ShowProgramWindow(WindowId(wnd), cmd) ? TRUE : FALSE;
}

BOOL IsWindow(HWND wnd) {
  return hostdrv::ProgramWindowExists(WindowId(wnd)) ? TRUE : FALSE;
}

// Only the pointer is kept, so the directory must outlive its use by LoadStringA.
void SetModuleResources(const ResourceDirectory* dir) { g_resources = dir; }
const ResourceDirectory* RegisteredModuleResources(void) { return g_resources; }

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  // Emptied first, so the caller has a valid string even when nothing is found.
  buf[0] = 0;
  const ResourceDirectory* dir = g_resources;
  // Without a registered directory, the module that contains the instance address is asked for its
  // own through its exported ModuleResources function.
  if (!dir && instance) {
    Dl_info info;
    if (dladdr((void*)instance, &info) && info.dli_fname) {
      // RTLD_NOLOAD gives a handle only if the module is already loaded, but still adds a
      // reference, which the dlclose below gives back.
      void* h = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
      if (h) {
        auto fn =
            reinterpret_cast<ModuleResourcesFn>(dlsym(h, "ModuleResources"));
        if (fn) dir = fn();
        dlclose(h);
      }
    }
  }
  const char* t = ResFindString(dir, (int)id);
  if (!t) return 0;
  // A longer text is cut: "Window" into 5 bytes gives "Wind" and returns 4.
  return (int)CopyOut(t, buf, (DWORD)size);
}

}  // extern "C"

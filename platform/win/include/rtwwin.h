// rtwwin.h - the few Windows types and calls the library uses, written for
// this machine.  C-style functions with the Windows names; texts are
// Windows-1251 bytes; paths are this machine's paths ('/' separators; a '\'
// in a path handed in is taken as a separator too).
//
// Where each call goes:
//  - GetModuleFileNameA: the file of a loaded module (dladdr/dlinfo).
//  - MessageBoxA: the host's message box (answered by the running scenario or
//    a test's driver, kept in the host's journal).
//  - MessageBeep: a "beep" entry in the host's journal.
//  - SHBrowseForFolderA / SHGetPathFromIDListA: the host's folder browser;
//    the item list is this stand-in's own and holds the picked path.
//  - CreateDirectoryA: mkdir of the last level only.
//  - LoadLibraryA / GetProcAddress / FreeLibrary: dlopen / dlsym / dlclose.
//  - CreateProcessA: posix_spawn with an argument vector split from the
//    command line by the Windows rules (never a shell); the program is
//    entered in the host's registry of started programs.
//  - FindWindowA / SetForegroundWindow / ShowWindow / IsWindow: over that
//    registry (a started program's window class and title are what
//    hostdrv::DescribeProgramWindow says, see hostdriver_win.h).
//  - LoadStringA: the module's own string table (see SetModuleResources).
// Context help is not here: the library shows help through HostShowHelp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rtwres.h"

extern "C" {

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef void* HANDLE;
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HDC__* HDC;
// Cast to the export's own type before calling (void(*)(void) converts to any
// function pointer type without a warning).
typedef void (*FARPROC)(void);
typedef DWORD COLORREF;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

struct RECT {
  LONG left, top, right, bottom;
};
struct POINT {
  LONG x, y;
};

// Message boxes
enum {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_ICONHAND = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40,
  MB_APPLMODAL = 0x0,
  MB_TASKMODAL = 0x2000,
};
enum { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Show commands
enum {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_RESTORE = 9,
  SW_SHOWDEFAULT = 10,
};

// Errors (GetLastError)
enum {
  ERROR_SUCCESS = 0,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_INSUFFICIENT_BUFFER = 122,
  ERROR_MOD_NOT_FOUND = 126,
  ERROR_PROC_NOT_FOUND = 127,
  ERROR_ALREADY_EXISTS = 183,
};

// Processes
enum { STARTF_USESHOWWINDOW = 0x1 };
struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved, lpDesktop, lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars;
  DWORD dwFillAttribute, dwFlags;
  WORD wShowWindow, cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
struct PROCESS_INFORMATION {
  HANDLE hProcess, hThread;
  DWORD dwProcessId, dwThreadId;
};
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};

// Folder browser
struct ITEMIDLIST;  // this stand-in's own: holds the picked path
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef int (*BFFCALLBACK)(HWND, UINT, LPARAM, LPARAM);
struct BROWSEINFOA {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;
  LPSTR pszDisplayName;  // MAX_PATH bytes: gets the picked folder's name
  LPCSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
enum { BIF_RETURNONLYFSDIRS = 0x1, BIF_NEWDIALOGSTYLE = 0x40 };

// Text drawing flags (the drawing calls themselves are in the class-library
// stand-in, whose canvases are the device contexts).
enum {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_END_ELLIPSIS = 0x8000,
};
enum {
  BDR_RAISEDOUTER = 0x1,
  BDR_SUNKENOUTER = 0x2,
  BDR_RAISEDINNER = 0x4,
  BDR_SUNKENINNER = 0x8,
  EDGE_RAISED = 0x5,
  EDGE_SUNKEN = 0xA,
  EDGE_ETCHED = 0x6,
  EDGE_BUMP = 0x9,
  BF_LEFT = 0x1,
  BF_TOP = 0x2,
  BF_RIGHT = 0x4,
  BF_BOTTOM = 0x8,
  BF_RECT = 0xF,
};

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------
DWORD GetLastError(void);
void SetLastError(DWORD code);

// Path of the module `module` into buf (at most size bytes with the
// terminator, cut when longer; returns the length written, 0 on failure).
// `module` may be a handle from LoadLibraryA, any address inside a loaded
// module (see RtwModuleOf), or null for the running program.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buf, DWORD size);
// The module handle of the shared object that holds `address` (a function
// or variable of the module).  The library takes its own handle with it.
HMODULE RtwModuleOf(const void* address);

// Asks through the host (hostdrv::AskMessageBox): MB_YESNO -> IDYES/IDNO,
// MB_OKCANCEL -> IDOK/IDCANCEL, MB_YESNOCANCEL -> IDYES/IDNO/IDCANCEL,
// otherwise IDOK.  `owner` is only recorded: forms and boxes are owned by
// the host's main window anyway.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// A "beep" journal entry whose text is the beep type as a number.
BOOL MessageBeep(UINT type);

// Null when cancelled.  Free the result with CoTaskMemFree (or ILFree).
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* bi);
// Copies the path of `pidl` into path (MAX_PATH bytes); FALSE when it does
// not fit or pidl is null.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path);
void CoTaskMemFree(LPVOID p);
void ILFree(LPITEMIDLIST pidl);

// Creates the last level of `path` only; FALSE with ERROR_ALREADY_EXISTS or
// ERROR_PATH_NOT_FOUND as Windows does.
BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* sa);

// dlopen(path, RTLD_NOW | RTLD_LOCAL); null with ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryA(LPCSTR path);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// Starts a program without a shell.  The argument vector is split from
// `commandLine` by the Windows rules (blanks separate, "..." groups, \"
// is a quote); the program is `application` when given, else the first
// argument.  A program name without '/' or '\' is looked up in the
// current folder first, then on PATH.  No wait.  `pi` gets a process handle
// (close it with CloseHandle; the program keeps running) and the process
// id.  FALSE with ERROR_FILE_NOT_FOUND when it cannot be started.
BOOL CreateProcessA(LPCSTR application, LPSTR commandLine,
                    SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles,
                    DWORD creationFlags, LPVOID environment,
                    LPCSTR currentDirectory, STARTUPINFOA* startupInfo,
                    PROCESS_INFORMATION* pi);
BOOL CloseHandle(HANDLE h);

// Windows of started programs (hostdrv registry).  A null class or title
// matches any.  Only windows of programs still running are found.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
BOOL SetForegroundWindow(HWND wnd);
BOOL ShowWindow(HWND wnd, int cmd);
BOOL IsWindow(HWND wnd);

// Module resources.  The library registers its own directory once when it
// is loaded (SetModuleResources(ModuleResources())); LoadStringA then reads
// the string table from it.  When nothing is registered, LoadStringA looks
// the exported ModuleResources() up in the module that holds `instance`.
// Copies at most size-1 bytes and the terminator; returns the length copied,
// 0 (and an empty buf) for an id with no text.
void SetModuleResources(const ResourceDirectory* dir);
const ResourceDirectory* RegisteredModuleResources(void);
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buf, int size);

}  // extern "C"

// hostdriver_win.h - the host's registry of programs started through the
// Windows stand-in (CreateProcessA) and of their windows, which
// FindWindowA / SetForegroundWindow / ShowWindow work on.
//
// Nothing here runs a window: a started program is taken to show one main
// window whose class and title are what DescribeProgramWindow says for its
// file name (default class "TApplication", title the file name without
// folder and extension).  A window is found only while its program runs.
#pragma once

#include <string>
#include <vector>

namespace hostdrv {

struct StartedProgram {
  int window = 0;  // window id (never reused while the host runs)
  int pid = 0;
  std::string path;  // program file as started (this machine's path)
  std::vector<std::string> argv;         // Windows-1251
  std::string windowClass, windowTitle;  // Windows-1251
  bool running = true;                   // false once the program has ended
  int showCommand = 0;      // last ShowWindow command, or the start one
  int foregroundCount = 0;  // times brought forward
};

// The window a program shows, by its file name without folder and
// extension, compared ignoring case ("Brisora" for ".../Brisora.exe").
void DescribeProgramWindow(const std::string& fileStem,
                           const std::string& windowClass,
                           const std::string& title);
// Enters a program that was just started; returns its window id and keeps a
// "program" journal entry (caption "start", text the command line).
int RegisterStartedProgram(int pid, const std::string& path,
                           const std::vector<std::string>& argv,
                           int showCommand);
// Window id of a running program whose window matches (null = any), 0 when
// none.  Programs that ended are noticed here (reaped) and never found.
int FindProgramWindow(const char* windowClass, const char* title);
// Brings the window forward: a "program" journal entry (caption
// "foreground", text the title).  False for an unknown or ended window.
bool ForegroundProgramWindow(int window);
bool ShowProgramWindow(int window, int command);
bool ProgramWindowExists(int window);
// Snapshot of every program started, ended ones included.
std::vector<StartedProgram> StartedPrograms();
// Ends every program still running (SIGTERM, then SIGKILL after a short
// wait) and reaps it; the registry is emptied.
void StopStartedPrograms();

}  // namespace hostdrv

// driver_win.cpp - the registry of started programs and their windows.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>

#include "hostdriver.h"
#include "hostdriver_win.h"

namespace hostdrv {

namespace {

// Keeps an in-memory list of started programs, each with a made-up window number, and answers
// window queries from it. Registration copies a window class and title from the descriptions
// stored so far, so a description must come before the start it is meant for. Queries lock the
// registry and poll for ended children before they look, so a program that has exited no longer
// counts as a window. Ended entries stay in the list, marked not running, until the final stop
// clears it.
struct Registry {
  std::mutex mu;
  std::vector<StartedProgram> programs;
  std::map<std::string, std::pair<std::string, std::string>> windows;
  int nextWindow = 1;
};
Registry& Reg() {
  static Registry* r = new Registry;  // lives as long as the process
  return *r;
}

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes above 0x7F give where
  // char is signed.
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

// Accepts both slash styles and a drive colon: "C:\Tools\Calc.v2.exe" gives "Calc.v2". A leading
// dot is no extension, so ".profile" stays whole.
std::string Stem(const std::string& path) {
  size_t s = path.find_last_of("/\\:");
  std::string f = s == std::string::npos ? path : path.substr(s + 1);
  size_t dot = f.rfind('.');
  return dot == std::string::npos || dot == 0 ? f : f.substr(0, dot);
}

// Notices programs that ended.  Caller holds the lock.
void Reap(Registry& r) {
  for (StartedProgram& p : r.programs) {
    // waitpid treats 0 and negative pids as groups of children, so such an entry could collect
    // another program's exit status.
    if (!p.running || p.pid <= 0) continue;
    int status = 0;
    pid_t w = waitpid(p.pid, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so the program counts as ended too.
    if (w == p.pid || (w < 0 && errno == ECHILD)) p.running = false;
  }
}

// The pointer leads into the vector, so it holds only under the lock and until the next push_back
// or clear.
StartedProgram* ByWindow(Registry& r, int window) {
  for (StartedProgram& p : r.programs)
    if (p.window == window) return &p;
  return nullptr;
}

}  // namespace

void DescribeProgramWindow(const std::string& fileStem,
                           const std::string& windowClass,
                           const std::string& title) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> l(r.mu);
  r.windows[Lower(fileStem)] = {windowClass, title};
}

int RegisterStartedProgram(int pid, const std::string& path,
                           const std::vector<std::string>& argv,
                           int showCommand) {
  StartedProgram p;
  std::string cmd;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> l(r.mu);
    p.window = r.nextWindow++;
    p.pid = pid;
    p.path = path;
    p.argv = argv;
    p.showCommand = showCommand;
    std::string stem = Stem(path);
    auto it = r.windows.find(Lower(stem));
    if (it != r.windows.end()) {
      p.windowClass = it->second.first;
      p.windowTitle = it->second.second;
    } else {
      // With no description, the window gets this default class and the file stem, in its original
      // case, as title.
      p.windowClass = "TApplication";
      p.windowTitle = stem;
    }
    r.programs.push_back(p);
  }
  for (const std::string& a : argv) cmd += (cmd.empty() ? "" : " ") + a;
  JournalEntry e;
  e.kind = "program";
  e.caption = "start";
  e.text = cmd;
  AddJournal(e);
  return p.window;
}

int FindProgramWindow(const char* windowClass, const char* title) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> l(r.mu);
  Reap(r);
  // A null class or title matches anything; otherwise the comparison is exact, including case. The
  // earliest registered match wins, and 0 means none because numbering starts at 1.
  for (const StartedProgram& p : r.programs) {
    if (!p.running) continue;
    if (windowClass && p.windowClass != windowClass) continue;
    if (title && p.windowTitle != title) continue;
    return p.window;
  }
  return 0;
}

bool ForegroundProgramWindow(int window) {
  std::string title;
  {
    Registry& r = Reg();
    std::lock_guard<std::mutex> l(r.mu);
    Reap(r);
    StartedProgram* p = ByWindow(r, window);
    if (!p || !p->running) return false;
    ++p->foregroundCount;
    // Copied so that the journal entry can be written after the lock is released.
    title = p->windowTitle;
  }
  JournalEntry e;
  e.kind = "program";
  e.caption = "foreground";
  e.text = title;
  AddJournal(e);
  return true;
}

bool ShowProgramWindow(int window, int command) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> l(r.mu);
  Reap(r);
  StartedProgram* p = ByWindow(r, window);
  if (!p || !p->running) return false;
  p->showCommand = command;
  return true;
}

bool ProgramWindowExists(int window) {
  Registry& r = Reg();
  std::lock_guard<std::mutex> l(r.mu);
  Reap(r);
  StartedProgram* p = ByWindow(r, window);
  return p && p->running;
}

std::vector<StartedProgram> StartedPrograms() {
  Registry& r = Reg();
  std::lock_guard<std::mutex> l(r.mu);
  Reap(r);
  return r.programs;
}

void StopStartedPrograms() {
  Registry& r = Reg();
  std::lock_guard<std::mutex> l(r.mu);
  Reap(r);
  // Everyone is signalled before anyone is waited for, so the programs shut down side by side.
  for (StartedProgram& p : r.programs)
    if (p.running && p.pid > 0) kill(p.pid, SIGTERM);
  for (StartedProgram& p : r.programs) {
    if (!p.running || p.pid <= 0) continue;
    // Up to one second for it to end, then it is killed.
    for (int i = 0; i < 100; ++i) {
      int status;
      pid_t w = waitpid(p.pid, &status, WNOHANG);
      if (w == p.pid || w < 0) {
        p.running = false;
        break;
      }
      timespec ts{0, 10 * 1000 * 1000};
      nanosleep(&ts, nullptr);
    }
    if (p.running) {
      kill(p.pid, SIGKILL);
      int status;
      // Blocks until the killed child is collected, so no zombie remains.
      waitpid(p.pid, &status, 0);
      p.running = false;
    }
  }
  // The window counter is not reset, so old numbers are not handed out again.
  r.programs.clear();
}

}  // namespace hostdrv

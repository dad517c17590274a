// Entry points, the making of the library-lifetime objects and the command
// dispatcher: above every subsystem, since it runs the commands of all.
#include "brisora.h"

#include "buildloop.h"
#include "cdic.h"
#include "commands.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"
#include "listallbd.h"
#include "mainvent.h"
#include "vcl/controls.h"

namespace {

constexpr int kCommandMenu = 828;
// The title is a constant: the dictionary does not translate it.
constexpr char kLibraryTitle[] =
    "\xc1\xe8\xe1\xeb\xe8\xee\xf2\xe5\xea\xe0 \xef\xf0\xee\xe5\xea\xf2\xe8"
    "\xf0\xee\xe2\xe0\xed\xe8\xff \xf1\xe8\xf1\xf2\xe5\xec "
    "\xe2\xe5\xed\xf2\xe8\xeb\xff\xf6\xe8\xe8";

bool IsElementCode(int command) { return command < 101 || command > 117; }

void RunCommand(CMainVent& cmd, int command, int check) {
  switch (command) {
    case 102:
      // Outside a model drawing the command says why and stops.
      if (check != 3 && cmd.CheckDocumentKind(0, true)) cmd.RunProjectConfig();
      break;
    case 103:
      BuildSystem(cmd, 0);
      break;
    case 104:
      BuildSystem(cmd, 1);
      break;
    case 105:
    case 117:
      cmd.RunModelCommand(command);
      break;
    case 106:
      cmd.MakeSectionView();
      break;
    case 107:
    case 109:
    case 114:
    case 115:
      cmd.MakeDocuments(command);
      break;
    case 108:
      cmd.MakeFloorPlans();
      break;
    case 111:
    case 112:
      cmd.PlaceMarks(command);
      break;
    case 113:
      if (cmd.CheckDocumentKind(0, true)) cmd.MakeUnfold();
      break;
    case 116:
      cmd.ExportEstimate();
      break;
    default:
      if (IsElementCode(command)) EditElementByCode(cmd, command);
      break;
  }
}

void* gDialogOwner = nullptr;
// True while a LIBRARYENTRY call runs: a call that arrives meanwhile (from a
// dialog's message loop) is refused, so the running command object is never
// deleted under its own feet.
bool gRunning = false;

}  // namespace

void SetDialogOwner(void* window) {
  gDialogOwner = window;
  // The class library's forms are owned by this window from now on.
  vcl::Application->SetHandle(static_cast<HWND>(window));
}
void* DialogOwner() { return gDialogOwner; }

void ProcessAttach() {
  InstallElementFamilies();
  Dic = new CDic();
  ListAllBD = new CListAllBD();
  GlobalVent = new CGlobalVent();
  MoveVent = NewMoveVent();
}

void ProcessDetach() {
  // The global state writes the configuration file on the way out and
  // still needs the dictionary and the database list for it.
  delete GlobalVent;
  GlobalVent = nullptr;
  delete Dic;
  Dic = nullptr;
  delete ListAllBD;
  ListAllBD = nullptr;
  DeleteMoveVent(MoveVent);
  MoveVent = nullptr;
}

void DispatchCommand(int command) {
  if (gRunning) return;
  struct Running {
    Running() { gRunning = true; }
    ~Running() { gRunning = false; }
  } running;
  // A command object left over from an earlier call.
  delete CurrentCommand;
  CurrentCommand = nullptr;

  if (command == 101) {
    CMainVent::RunLibraryConfigDialog();
    return;
  }
  if (RunCommandWithoutObject(command)) return;

  CurrentCommand = CreateCommandObject(command);
  SetDialogOwner(HostMainWindow());
  int check = CurrentCommand->CheckAttributeLibrary();
  if (check != 0)
    RunCommand(*CurrentCommand, command, check);
  else if (command == 102)
    CurrentCommand->CheckDocumentKind(0, true);  // says why, when that was it
  CurrentCommand->StoreProjectConfig();
  CurrentCommand->Finish();
  delete CurrentCommand;
  CurrentCommand = nullptr;
  SetDialogOwner(nullptr);
}

LIBEXPORT int LIBRARYID() { return kCommandMenu; }

LIBEXPORT const char* LIBRARYNAME() { return kLibraryTitle; }

LIBEXPORT void LIBRARYENTRY(int command) { DispatchCommand(command); }

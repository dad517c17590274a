/*
 * Carries out the user's commands on the active document: unfolding an element, shifting a
 * system's elevation, placing marks, making plans, diagrams and specifications, and starting the
 * database editor. The document commands check the document kind, let the user choose through
 * ChooseDocumentSystems, and hand the work to builders that share one context. Elements that do
 * not read are noted in that context and reported together once the work is done, so one damaged
 * element does not stop a command. The editor functions need no document and work from the
 * configured editor path.
 */
#include "docvent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aksondoc.h"
#include "aksonmarks.h"
#include "autodraw.h"
#include "buildcaddlg.h"
#include "cdic.h"
#include "convert.h"
#include "docmaterials.h"
#include "docspec.h"
#include "flatpatv.h"
#include "floorplan.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "layerattr.h"
#include "lifetime.h"
#include "nbuildlg.h"
#include "rtwwin.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

namespace {

// The unfold request names a menu the library does not have: no context
// menu.
constexpr int kUnfoldMenu = 827;
constexpr double kPickRadius = 100.0;
constexpr const char* kEditorFile = "Brisora.exe";
constexpr const char* kEditorWindowClass = "TApplication";
constexpr const char* kEditorWindowTitle = "Brisora";
constexpr const char* kSplashArgument = "splash_rtw";
// The size of STARTUPINFO the editor is started with (the 32-bit record).
constexpr DWORD kStartupInfoSize = 68;
// Increments below this (mm) change nothing.
constexpr double kLeastIncrement = 0.1;
constexpr const char* kSelectionName = "+";

}  // namespace

CDocVent::CDocVent() {
  LifetimeLog().push_back("+CDocVent");
  connectionsActive_ = 0;
  context_.document = HostActiveDocument(1);
  // ReadViewScale writes only on success, so the 1.0 set beforehand stands when there is no usable
  // view. A view scale of 0.02 gives 2 here and 0.02 in the context.
  viewScale100 = 1.0;
  if (context_.document) ReadViewScale(&viewScale100);
  viewScale100 *= 100.0;
  context_.viewScale = 1.0;
  if (context_.document) ReadViewScale(&context_.viewScale);
}

CDocVent::~CDocVent() {
  // Named with its class, since nothing of a derived class is left to call at this point.
  CDocVent::Finish();
  LifetimeLog().push_back("-CDocVent");
}

// Both lists are cleared together because DatabaseTitle pairs them by index.
void CDocVent::Finish() {
  context_.databaseNames.Clear();
  context_.databaseTitles.Clear();
}

bool CDocVent::DocumentKindIs(short kind, bool warn) {
  return CheckDocumentKind(kind, warn);
}

void CDocVent::KeepProjectConfig() {
  if (CreateProjectConfigType())
    AccessProjectConfig(&GlobalVent->ProjConfig(), false);
}

// Raises the flag for this one call and puts back its former value, so marking on demand does not
// leave it switched on.
void CDocVent::MarkFreeEndsNow() {
  const uint8_t keep = connectionsActive_;
  connectionsActive_ = 1;
  MarkFreeEnds();
  connectionsActive_ = keep;
}

void CDocVent::MakeUnfold() {
  // The kind is first tested silently; the second call is made for its warning and its result is
  // not used.
  if (CheckDocumentKind(2, false)) {
    CheckDocumentKind(0, true);
    return;
  }
  // The request holds bare pointers into these strings, so they must outlive the cursor loop.
  const std::string title = Dic->GetText(ids::kUnfoldTitle).c_str();
  const std::string prompt = Dic->GetText(ids::kUnfoldPrompt).c_str();
  RequestInfo info{};
  info.title = title.c_str();
  info.prompt = prompt.c_str();
  info.menu = kUnfoldMenu;
  double x = 0, y = 0;
  // A miss, an object of no known type or an element that does not read lets the user pick again;
  // the first element that reads is unfolded and ends the loop, as does leaving the cursor.
  while (HostCursorProcess(&info, &x, &y, nullptr)) {
    const HostRef object = HostFindObjectAt(x, y, kPickRadius);
    if (!HostObjectExists(object)) {
      ShowLibraryMessage(ids::kNoElementText);
      continue;
    }
    const int32_t type = GlobalVent->GetElementType(object);
    if (type <= 0) continue;
    ElementParams record;
    bool read = false;
    GlobalVent->ReadElementParams(type, object, &record, true, true, &read);
    if (!read) {
      context_.NoteUnreadable(type, object);
      // Reported at once rather than at the end, because the user is about to pick another
      // element.
      context_.ReportUnreadable();
      continue;
    }
    char path[255] = {};
    UnfoldElement(path, type, record);
    break;
  }
}

// True means that the document was of the right kind, not that anything changed: the outcome of
// the tool is not passed on.
bool CDocVent::RunModelCommand(int command) {
  if (!CheckDocumentKind(0, true)) return false;
  if (command == 105) {
    ChangeElevation();
  } else if (command == 117) {
    CAutoDraw tool;
    tool.Run();
  }
  return true;
}

int CDocVent::ChangeElevation() {
  if (IsSectionLayerCurrent()) {
    ShowLibraryMessage(ids::kElevationOnPlanOnlyText);
    return 0;
  }
  HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
  uint32_t state = 0;
  ParamView row;
  int32_t word = 0;
  // State, row and word are kept from here to the end, where the same row is written back with
  // only its value changed.
  ReadLayerAttrExOf(layer, &state, &row, &word);
  if (state == 0 || static_cast<int32_t>(state) == -1) {
    ShowLibraryMessage(ids::kNoSystemText);
    return 0;
  }
  // The selection is kept under a name while the question is open; the
  // name is released on every way out.
  HostRef selection = 0;
  if (HostGroupCount(0) != 0) {
    HostNameGroup(0, kSelectionName);
    selection = HostNamedGroup(kSelectionName);
  }
  auto release = [&selection]() {
    if (selection) HostReleaseGroup(selection);
    selection = 0;
  };
  bool onlySelected = false;
  if (selection) {
    // A negative answer gives up the command, 1 limits the change to the selection, and any other
    // answer drops the selection and takes the whole layer.
    const int answer = AskLibraryQuestion(ids::kElevationSelectedQuestion);
    if (answer < 0) {
      release();
      return 0;
    }
    onlySelected = answer == 1;
    if (!onlySelected) release();
  }
  vcl::AnsiString text;
  if (!InputTextId(ids::kElevationChangeTitle, ids::kElevationChangePrompt,
                   "0.0", &text)) {
    release();
    return 0;
  }
  const double increment = MetreTextToMm(text);
  // The negated test also turns away a NaN, which would otherwise be added to every element.
  if (!(std::fabs(increment) >= kLeastIncrement)) {
    release();
    ShowLibraryMessage(ids::kElevationNotChangedText);
    return 0;
  }
  int changed = 0;
  // The selection group is walked here, so it may be released only after the loop.
  for (HostRef object :
       ObjectsOf(HIK_MACROS, onlySelected ? selection : layer)) {
    const int32_t type = GlobalVent->GetElementType(object);
    if (type <= 0) continue;
    ElementParams record;
    bool read = false;
    GlobalVent->ReadElementParams(type, object, &record, true, true, &read);
    if (!read) {
      context_.NoteUnreadable(type, object);
      continue;
    }
    record.z = record.z + increment;
    GlobalVent->WriteElementParams(type, object, record, false);
    ++changed;
  }
  release();
  context_.ReportUnreadable();
  if (changed == 0) {
    ShowLibraryMessage(ids::kElevationNotChangedText);
    return 0;
  }
  // The layer's own elevation follows only when the whole layer was shifted. After a change to
  // selected elements the others still stand at the old value, and so must the layer.
  if (!onlySelected) {
    row.value = row.value + increment;
    WriteLayerAttrOf(layer, static_cast<int>(state), row, word);
  }
  HostRedraw(1);
  ShowLibraryInfo(ids::kElevationChangedText);
  return 1;
}

// Gives up without a message when the editor is not found and, unlike RunDatabaseEditor, leaves
// the configured path as it was.
bool CDocVent::StartDatabaseEditorSplash() {
  char path[255];
  CopyText(path, GlobalVent->editorPath);
  if (!GlobalVent->LocateModule(path)) return false;
  return StartDatabaseEditor(path, kSplashArgument);
}

bool CDocVent::PlaceMarks(int command) {
  return PlaceSchemeMarks(&context_, command);
}

void CDocVent::OpenDatabaseEditor() { RunDatabaseEditor(); }

// The dialog fills the levels and system layers of the context, which is why it has to run before
// BuildFloorPlans.
bool CDocVent::MakeFloorPlans() {
  if (!CheckDocumentKind(0, true)) return false;
  if (!ChooseDocumentSystems(this, 108)) return false;
  BuildFloorPlans(&context_);
  context_.ReportUnreadable();
  return true;
}

bool CDocVent::MakeDocuments(int command) {
  if (!HostActiveDocument(1)) return false;
  if (!CheckDocumentKind(0, true)) return false;
  if (!ChooseDocumentSystems(this, command)) return false;
  const LibraryConfig& lib = GlobalVent->LibConfig();
  // With allSystems set there is one pass per chosen system; otherwise the first pass takes the
  // system of the current layer and the loop ends. An empty list makes no document in either case.
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParamView view;
    if (lib.allSystems) {
      currentSystem_ = systems_[i];
      view.kind = currentSystem_.kind;
      view.number = currentSystem_.number;
    } else {
      uint32_t state = 0;
      ReadLayerAttr(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)), &state,
                    &view);
      if (state == 0 || static_cast<int32_t>(state) == -1) {
        ShowLibraryMessage(ids::kNoSystemText);
        return false;
      }
      currentSystem_.kind = view.kind;
      currentSystem_.number = view.number;
    }
    if (command == 107 || command == 115) {
      BuildAxonometricDiagram(&context_, view, command);
    } else if (command == 109) {
      MakeSpecification(&context_, currentSystem_.kind, currentSystem_.number,
                        false);
    } else if (command == 114) {
      // Must come before the summary: SpecificationRowText looks up its materials in the context.
      ReadMaterials(&context_);
      MakeSpecification(&context_, currentSystem_.kind, currentSystem_.number,
                        true);
    }
    // A summary covers all systems in one document, so a second pass would only make it again.
    if (!lib.allSystems || command == 114) break;
  }
  context_.ReportUnreadable();
  return true;
}

bool StartDatabaseEditor(const char* path, const char* argument) {
  // The program is named apart from its command line, which quotes it, so
  // that blanks in its folder never make it another program.
  std::string line = std::string("\"") + path + "\"";
  if (argument && *argument) line += std::string(" ") + argument;
  // CreateProcessA takes a command line that is not const, so it gets a buffer of its own with a
  // closing zero.
  std::vector<char> commandLine(line.begin(), line.end());
  commandLine.push_back(0);
  STARTUPINFOA startup{};
  startup.cb = kStartupInfoSize;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process))
    return false;
  // Closing the handles only gives up this program's hold on them; the editor runs on.
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

void RunDatabaseEditor() {
  // An editor that is already open is brought to the front instead of starting a second one.
  HWND window = FindWindowA(kEditorWindowClass, kEditorWindowTitle);
  if (window) {
    SetForegroundWindow(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    return;
  }
  // Points at the setting itself, so a path found or picked below is remembered for the next
  // start.
  char* configured = GlobalVent->editorPath;
  char path[255];
  CopyText(path, configured);
  if (GlobalVent->LocateModule(path)) {
    CopyText(configured, 255, path);
  } else {
    std::string text = Dic->GetText(ids::kEditorMissingText).c_str();
    text += "\n";
    // The path is shown only when it contains a colon, as one with a drive letter does.
    if (std::strchr(configured, ':'))
      text += std::string("( ") + configured + " )";
    HostErrorMessage(text.c_str());
    const std::string filter =
        vcl::AnsiString::Format("%s (%s)|%s| ",
                                Dic->GetStr(ids::kEditorFilterText),
                                kEditorFile, kEditorFile)
            .c_str();
    char picked[255] = {};
    // Cancelling the choice leaves the setting unchanged and starts nothing.
    if (!BrowseFile("libs", "brisora", filter.c_str(), "", picked)) return;
    CopyText(configured, 255, picked);
  }
  if (!StartDatabaseEditor(configured, nullptr)) {
    std::string text = Dic->GetText(ids::kEditorMissingText).c_str();
    text += std::string("\n( ") + configured + " )";
    HostErrorMessage(text.c_str());
  }
}

// On every false return the caller's value is untouched, so callers set their default beforehand,
// as the constructor does.
bool ReadViewScale(double* scale) {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return false;
  HostDocumentRecord rec{};
  HostGetObjParams(doc, &rec, sizeof rec, -1);
  if (rec.type == HOST_DOC_FRAGMENT) return false;
  HostViewRecord view{};
  HostRef v = HostGetCurrent(HOST_CURRENT_VIEW);
  if (!v || !HostGetObjParams(v, &view, sizeof view, -1)) return false;
  *scale = view.scale;
  return true;
}

bool ChooseDocumentSystems(CDocVent* command, int commandNumber) {
  int kind = -1, number = -1;
  short section = 0;
  double value = 0;
  const int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  // The current layer must belong to a system; that system becomes the current one before the
  // dialog opens.
  if (!GetLayerSystem(layer, &kind, &number, &section, &value)) {
    ShowLibraryMessage(ids::kNoSystemText);
    return false;
  }
  command->SetCurrent(CListSysVnt{kind, number});
  const std::string path = FieldText(GlobalVent->ProjConfig().database);
  if (commandNumber == 108)
    return RunFloorPlanDialog(path.c_str(), &command->Context().levels,
                              &command->Context().systemLayers) != 0;
  return RunDocumentDialog(path.c_str(), commandNumber);
}

// Kind 1 with number 3 gives the supply letter followed by "3"; a kind other than 0 and 1 gives
// the number alone. A negative kind or number leaves the buffer as it is, so callers must clear it
// first.
void SystemDesignation(void*, char* out, int kind, int number) {
  if (kind < 0 || number < 0) return;
  std::string text;
  if (kind == 0) text = Dic->GetText(ids::kExhaustLetterText).c_str();
  if (kind == 1) text = Dic->GetText(ids::kSupplyLetterText).c_str();
  text += std::to_string(number);
  CopyText(out, 255, text.c_str());
}

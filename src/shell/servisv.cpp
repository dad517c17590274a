/*
 * Shared helpers for the module's commands: message boxes fed from the dictionary, a search for
 * data files, an interactive pick of an auxiliary line, angle and identifier numbers, and thin
 * forwarders. The pick runs inside the host's cursor process, whose callback advances a mode in
 * the caller's AuxLinePick until both points are in. Identifier numbers share one running maximum,
 * so they grow throughout a run. The forwarders go to CurrentCommand or GlobalVent and do nothing,
 * or give a neutral answer, while that object is absent.
 */
#include "servisv.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "cdic.h"
#include "drawjournal.h"
#include "elemparams.h"
#include "emptytable.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "nativepath.h"
#include "rtwwin.h"
#include "strids.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

constexpr size_t kMaxMessage = 255;
constexpr size_t kMaxCaption = 39;

// The dictionary text of an id, cut to what a message box shows.
std::string MessageText(int id, size_t max = kMaxMessage) {
  // Without a dictionary the text is empty, so a box still opens but shows nothing. The cut counts
  // bytes.
  std::string text = Dic ? Dic->GetStr(id) : "";
  if (text.size() > max) text.resize(max);
  return text;
}

bool Exists(const std::string& path) {
  // An empty path is refused first, which lets HostPath report failure as "". F_OK tests only that
  // the entry exists, so a folder passes too.
  return !path.empty() && access(NativeFilePath(path).c_str(), F_OK) == 0;
}

std::string CurrentFolder() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

// A host folder path of a name; "" when it does not fit or fails.
std::string HostPath(const std::string& name, int kind) {
  char buf[255];
  if (!HostFolderFilePath(name.c_str(), buf, sizeof buf, kind)) return "";
  return buf;
}

}  // namespace

int ShowLibraryMessage(int id) {
  HostErrorMessage(MessageText(id).c_str());
  return 1;
}

int ShowLibraryInfo(int id) {
  HostInfoMessage(MessageText(id).c_str());
  return 1;
}

int AskLibraryQuestion(int id) {
  return HostAskYesNoCancel(MessageText(id).c_str());
}

bool AskYesNo(const char* text) {
  // Null is shown as an empty question. Only the Yes button gives true.
  std::string t = text ? text : "";
  if (t.size() > kMaxMessage) t.resize(kMaxMessage);
  std::string caption = MessageText(ids::kLibraryCaptionText, kMaxCaption);
  return MessageBoxA(static_cast<HWND>(HostMainWindow()), t.c_str(),
                     caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool AskYesNoId(int id) { return AskYesNo(MessageText(id).c_str()); }

// Plain ASCII names keep their bytes; any other name is taken as code page 1251 and turned into
// UTF-8. Convert a name just once, at the file call: a second pass would garble its non-ASCII
// letters. Backslashes can be replaced after the conversion because bytes of multi-byte UTF-8
// characters are all 0x80 or above.
std::string NativeFilePath(const std::string& path) {
  bool plain = true;
  for (char c : path) plain = plain && static_cast<unsigned char>(c) < 0x80;
  std::string p = plain ? path : vcl::Cp1251ToUtf8(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

std::string SystemErrorText(int err) {
  return vcl::Utf8ToCp1251(std::strerror(err));
}

bool FileIsPresent(const char* path) { return path && Exists(path); }

// The name is both input and result, so its buffer must hold 255 characters. It is rewritten only
// when a file is found elsewhere than under the absolute path given; on false it is unchanged.
bool FindDataFile(char* name) {
  if (!name) return false;
  std::string n(name, FieldLength(name, 255));
  std::string search = n;
  if (!IsAbsolutePath(n)) {
    if (Exists(n)) {
      std::string full = CurrentFolder() + "/" + n;
      // A path of 255 characters leaves no room for the terminator, so the search fails rather
      // than return a cut path.
      if (full.size() >= 255) return false;
      CopyText(name, 255, full.c_str());
      return true;
    }
  } else {
    if (Exists(n)) return true;
    // A missing absolute path is retried by its bare file name, so a file whose folder has moved
    // can still be found in the host's folders. A relative name keeps its subfolders in the
    // search.
    search = vcl::ExtractFileName(n).c_str();
  }
  // The order is the priority: the first existing candidate wins. A path the host could not build
  // is "" and is passed over.
  const std::string candidates[] = {
      HostPath(search, HOST_FOLDER_LIBRARIES),
      HostPath("Brisora\\" + search, HOST_FOLDER_LIBRARIES),
      HostPath(search, HOST_FOLDER_SYSTEM),
      HostPath(search, HOST_FOLDER_PROGRAM)};
  for (const auto& c : candidates)
    if (Exists(c)) {
      CopyText(name, 255, c.c_str());
      return true;
    }
  return false;
}

bool LocateDataFile(char* name) {
  // The search works on a local copy, and the caller's buffer, which must also hold 255
  // characters, is written only on success.
  char copy[255];
  CopyText(copy, name);
  if (!FindDataFile(copy)) return false;
  CopyText(name, 255, copy);
  return true;
}

// ---------------------------------------------------------------------------
// Auxiliary line
// ---------------------------------------------------------------------------
namespace {
// Mode 1 waits for the first point, mode 0 for the second, and mode 2 means both are in. The
// result is 0 when the second point completes the line or there is no state, and 1 otherwise.
int AuxCallback(int command, double* x, double* y, RequestInfo* info,
                void* preview, int dynamic) {
  auto* s = static_cast<AuxLinePick*>(info->user);
  if (!s) return 0;
  auto* pv = static_cast<CursorPreview*>(preview);
  if (dynamic) {
    // A trial line needs the first point, so it is drawn in mode 0 only. The previous group is
    // deleted first, or each cursor move would leave another line behind.
    if (s->mode == 0 && pv) {
      if (pv->u.g.group) DeleteDrawingObject(pv->u.g.group);
      pv->u.g.group = HostOpenGroup(1);
      HostDrawAuxLine(*x, *y, HostLineAngle(s->x, s->y, *x, *y));
      HostDrawPoint(s->x, s->y, 1);
      HostCloseGroup();
    }
    return 1;
  }
  if (command != -1) return 1;
  if (s->mode == 1) {
    s->x = *x;
    s->y = *y;
    // Static because info->prompt keeps pointing into the string after this call returns; a local
    // one would leave the pointer dangling.
    static std::string prompt;
    prompt = MessageText(451);
    info->prompt = prompt.c_str();
    HostUpdateRequest(info, pv);
    s->mode = 0;
    return 1;
  }
  if (s->mode == 0) {
    s->angle = HostLineAngle(s->x, s->y, *x, *y);
    // The handle is cleared after the release so that PickAuxLine does not release the group
    // again.
    if (pv && pv->u.g.group) {
      HostReleaseGroup(pv->u.g.group);
      pv->u.g.group = 0;
    }
    s->mode = 2;
    return 0;
  }
  return 1;
}
}  // namespace

// The asm label fixes the symbol's name, colons included, which ordinary C++ name mangling would
// not produce. The definition below takes the label over from this declaration.
LIBEXPORT int CallBackCL(int command, double* x, double* y, RequestInfo* info,
                         void* preview,
                         int dynamic) __asm__("\"CServisV::CallBackCL\"");
LIBEXPORT int CallBackCL(int command, double* x, double* y, RequestInfo* info,
                         void* preview, int dynamic) {
  return AuxCallback(command, x, y, info, preview, dynamic);
}

namespace CServisV {
int CallBackCL(int command, double* x, double* y, RequestInfo* info,
               void* preview, int dynamic) {
  // The leading :: is essential: without it the function would call itself.
  return ::CallBackCL(command, x, y, info, preview, dynamic);
}
}  // namespace CServisV

bool PickAuxLine(AuxLinePick* state, double* x, double* y, double* angle) {
  *state = AuxLinePick();
  // The request holds only a pointer to this text, so the string has to outlive the cursor
  // process.
  std::string prompt = MessageText(452);
  RequestInfo info{};
  info.prompt = prompt.c_str();
  // The menu field holds a text id here: no context menu of the module.
  info.menu = 453;
  info.callback = ::CallBackCL;
  info.user = state;
  CursorPreview preview{};
  preview.kind = 6;
  // The cursor starts with a group holding just a 0.01 long line; the callback replaces it once
  // the first point is set.
  preview.u.g.group = HostOpenGroup(1);
  HostDrawLine(0, 0, 0.01, 0.01, 1);
  HostCloseGroup();
  double px = *x, py = *y;
  HostCursorProcess(&info, &px, &py, &preview);
  // The callback may have cleared the handle, or the host may have dropped the group, so both are
  // checked before the release.
  if (preview.u.g.group && HostObjectExists(preview.u.g.group))
    HostReleaseGroup(preview.u.g.group);
  // Any mode but 2 means the pick was broken off, and the caller's values stay as they were. On
  // success x and y receive the first point, not the last cursor position.
  if (state->mode != 2) return false;
  *x = state->x;
  *y = state->y;
  *angle = state->angle;
  return true;
}

// ---------------------------------------------------------------------------
// Angles and numbers
// ---------------------------------------------------------------------------
void NormalizeAngle(double* degrees) {
  double a = *degrees;
  // Infinity would never come into range by steps of 360 and would keep the loop running for ever.
  if (!std::isfinite(a)) {
    *degrees = 0;
    return;
  }
  // Huge values are brought near the range first, so the loop is short.
  if (std::fabs(a) > 1e6) a = std::fmod(a, 360.0);
  for (;;) {
    // Values within 0.1 of a full turn snap to 0, so 359.95 gives 0. The test is repeated on each
    // pass: -0.05 first becomes 359.95 and then 0.
    if (std::fabs(a - 360.0) < 0.1) a = 0;
    if (a < 0)
      a += 360.0;
    else if (a >= 360.0)
      a -= 360.0;
    else
      break;
  }
  *degrees = a;
}

namespace {
// The greatest identifier number handed out (or reserved) in this run.
double& LastIdentifierNumber() {
  // Handed out by reference, so DateTimeNumber and ReserveDateTimeNumbers raise the same maximum.
  static double last = 0;
  return last;
}
}  // namespace

double DateTimeNumber() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  int ms = static_cast<int>(
      duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // The last two digits of the year: for 2031, 20.31 - 20 = 0.31, times 100 plus 0.5 is 31.5, cut
  // to 31. The half guards against a product just below the whole number.
  int year = static_cast<int>(
      ((tm.tm_year + 1900) * 0.01 - (tm.tm_year + 1900) / 100) * 100 + 0.5);
  // The parts are joined without leading zeros: year 31, month 3, day 7, 9:05:02 and 45 ms give
  // 313795245. A later moment can thus give a smaller number, which the check against the last one
  // catches. At most 15 digits arise, which a double holds exactly, so adding 1 is not lost.
  std::string text = std::to_string(year) + std::to_string(tm.tm_mon + 1) +
                     std::to_string(tm.tm_mday) + std::to_string(tm.tm_hour) +
                     std::to_string(tm.tm_min) + std::to_string(tm.tm_sec) +
                     std::to_string(ms) + ".0";
  double value = std::stod(text);
  // Numbers made in one run only ever grow, so two identifiers made within
  // the same millisecond stay apart.
  double& last = LastIdentifierNumber();
  if (value <= last) value = last + 1.0;
  last = value;
  return value;
}

void ReserveDateTimeNumbers(double upTo) {
  double& last = LastIdentifierNumber();
  // Only ever raises the maximum; lowering it could hand out a number twice.
  if (upTo > last) last = upTo;
}

// ---------------------------------------------------------------------------
// Forwarders
// ---------------------------------------------------------------------------
bool LookupCatalogueFile(int type, char* path) {
  if (!CurrentCommand) return false;
  // The command works on a copy, so a failed lookup leaves the caller's path alone.
  char copy[255];
  CopyText(copy, path);
  if (!CurrentCommand->GetCatalogueFile(type, copy)) return false;
  CopyText(path, 255, copy);
  return true;
}

bool CatalogueFileExists(int type) {
  return CurrentCommand && CurrentCommand->HasCatalogueFile(type);
}

void ReportEmptyCatalogue(int type) {
  // Without GlobalVent the message still appears, only without a table name.
  const std::string table =
      GlobalVent ? CatalogueFileName(
                       FieldText(GlobalVent->ProjConfig().database), type)
                 : std::string();
  std::string text = Dic ? Dic->GetText(ids::kNoSizesText).c_str() : "";
  text += " " + table;
  HostErrorMessage(text.c_str());
}

int ConnectionPointCount() {
  if (!CurrentCommand) return 0;
  int n = CurrentCommand->ConnectionCount();
  if (n != 0) return n;
  // A command that counts no connection points but has elements is reported as having one.
  return CurrentCommand->HasElements() ? 1 : 0;
}

bool RectDuctsPresent() {
  return CurrentCommand && CurrentCommand->HasRectDucts();
}
bool RoundDuctsPresent() {
  return CurrentCommand && CurrentCommand->HasRoundDucts();
}
bool StraightDuctsPresent() {
  return CurrentCommand && CurrentCommand->HasStraightDucts();
}

int SetGroupTarget(HostRef group, int mode) {
  if (!CurrentCommand) return 0;
  CurrentCommand->SetGroupTarget(group, mode);
  return 1;
}

HostRef RestoreGroupTarget() {
  return CurrentCommand ? CurrentCommand->RestoreGroupTarget() : 0;
}

void ReadMenuWindow(int32_t* record) {
  // Without GlobalVent the record is not written, so the caller should fill it beforehand.
  if (GlobalVent) GlobalVent->GetMenuWindow(record);
}

void RememberTypeDefaults(int type, ElementParams params) {
  if (GlobalVent) GlobalVent->StoreTypeDefaults(type, params);
}

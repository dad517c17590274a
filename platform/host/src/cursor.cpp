// Cursor processes driven by the scripted input.
//
// The host runs on its own copy of the request record: callbacks get that
// copy, and HostUpdateRequest with the library's record copies it again.
//
// Events: "move x y" calls the request's callback with dynamic != 0;
// "pick x y" is a move to the point, then command -1 with dynamic 0;
// "menu n" is context-menu command n; "cancel" ends the request with 0.
// An exhausted script cancels the request.  The request's fields are read
// afresh before every event: a callback may change its prompt, menu,
// cursor or the callback itself.
#include <cstdio>
#include <string>

#include "hostinternal.h"
#include "rtwres_host.h"

using namespace host;

namespace {

struct CursorState {
  bool running = false;
  bool known = false;
  double x = 0, y = 0;
  // The running request: the host's own copy (what callbacks get) and the
  // library's record it was made from (HostUpdateRequest copies it again).
  RequestInfo copy{};
  RequestInfo* original = nullptr;
};

CursorState& C() {
  static CursorState c;
  return c;
}

std::string Describe(const RequestInfo* info) {
  std::string s = "cursor request";
  if (info->prompt && *info->prompt)
    s += " \"" + hostdrv::ToUtf8(info->prompt) + "\"";
  return s;
}

bool IsCursorItem(const hostdrv::ScriptItem& i) {
  using K = hostdrv::ScriptItem;
  return i.kind == K::Move || i.kind == K::Pick || i.kind == K::Menu ||
         i.kind == K::Cancel || i.kind == K::Zoom;
}

// Checks a context-menu command against the request's menu resource.
bool MenuHasCommand(int menu, int command) {
  if (menu == 0) return false;
  const ResourceDirectory* dir = LibraryResources();
  const ResMenu* m = HostFindMenu(dir, menu);
  if (!m) return true;  // a menu the module does not hold: not checked
  for (int i = 0; i < m->count; ++i)
    if (m->items[i].command == command) return true;
  return false;
}

// The commands of the request's context menu, for an error that names
// a command not among them.
std::string MenuCommands(int menu) {
  const ResMenu* m = menu ? HostFindMenu(LibraryResources(), menu) : nullptr;
  if (!m) return "it offers no context menu";
  std::string list;
  for (int i = 0; i < m->count; ++i) {
    const ResMenuItem& it = m->items[i];
    if (it.flags & (RES_MENU_SEPARATOR | RES_MENU_POPUP)) continue;
    list += (list.empty() ? "" : ", ") + std::to_string(it.command) + " " +
            hostdrv::ToUtf8(it.text ? it.text : "");
  }
  return "menu " + std::to_string(menu) + " holds: " + list;
}

// What a person sees of a running request and the drawing: when a pick
// leaves all of it as it was, the pick took nothing.
struct Seen {
  uint64_t drawn = 0, edited = 0;
  size_t journal = 0, errors = 0;
  std::string title, prompt;
  int32_t menu = 0, cursor = 0;
  RequestCallback callback = nullptr;
  void* user = nullptr;

  explicit Seen(const RequestInfo* info)
      : drawn(TheModel().drawn),
        edited(TheModel().edited),
        journal(hostdrv::Journal().size()),
        errors(hostdrv::ScriptErrors().size()),
        title(info->title ? info->title : ""),
        prompt(info->prompt ? info->prompt : ""),
        menu(info->menu),
        cursor(info->cursor),
        callback(info->callback),
        user(info->user) {}
  bool operator==(const Seen& o) const {
    return drawn == o.drawn && edited == o.edited && journal == o.journal &&
           errors == o.errors && title == o.title && prompt == o.prompt &&
           menu == o.menu && cursor == o.cursor && callback == o.callback &&
           user == o.user;
  }
};

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// Says at the pick's line that it took nothing and what is still asked.
void NoteIdlePick(const hostdrv::ScriptItem& pick, const RequestInfo* info) {
  std::string asks;
  if (info->prompt && *info->prompt)
    asks = "still asks: \"" + hostdrv::ToUtf8(info->prompt) + "\"";
  else if (info->title && *info->title)
    asks = "\"" + hostdrv::ToUtf8(info->title) +
           "\" still waits (it shows no prompt)";
  else
    asks = "still waits (it shows no prompt)";
  hostdrv::AddScriptNote(
      "line " + std::to_string(pick.line) + ": the pick at " + Number(pick.x) +
      " " + Number(pick.y) + " took nothing; the cursor request " + asks);
}

int Call(RequestInfo* info, int command, double* x, double* y,
         CursorPreview* preview, int dynamic) {
  if (!info->callback) return dynamic ? 1 : 0;
  return info->callback(command, x, y, info, preview, dynamic);
}

}  // namespace

namespace host {
void ResetCursor() { C() = CursorState(); }
}  // namespace host

extern "C" {

int HostCursorProcess(RequestInfo* request, double* x, double* y,
                      CursorPreview* preview) {
  if (!request || !x || !y) return 0;
  TheModel().requests.push_back({request->title ? request->title : "",
                                 request->menu,
                                 request->prompt ? request->prompt : ""});
  using K = hostdrv::ScriptItem;
  CursorState& c = C();
  // A callback may run a request of its own; this one is restored after.
  CursorState outer = c;
  c.copy = *request;
  c.original = request;
  RequestInfo* info = &c.copy;
  c.running = true;
  c.known = true;
  c.x = *x;
  c.y = *y;
  int result = 0;
  for (;;) {
    const auto& pending = hostdrv::PendingInput();
    if (pending.empty()) {
      result = 0;  // an exhausted script cancels
      break;
    }
    if (!IsCursorItem(pending.front())) {
      hostdrv::AddScriptError(
          "line " + std::to_string(pending.front().line) + ": " +
          Describe(info) +
          " is waiting for a cursor event (move, pick, menu, zoomed or "
          "cancel) but the script has '" +
          hostdrv::ScriptWord(pending.front().kind) + "'; it was cancelled");
      result = 0;
      break;
    }
    K item;
    // The kind was checked: nothing is reported, and the request is not
    // described (a conversion of its prompt per event).
    hostdrv::TakeInput(pending.front().kind, item, std::string(), false);
    if (item.kind == K::Cancel) {
      result = 0;
      break;
    }
    if (item.kind == K::Zoom) {
      // The window zoomed: the preview is drawn again where the cursor is.
      hostdrv::SetZoom(item.x);
      double px = c.x, py = c.y;
      Call(info, -1, &px, &py, preview, 1);
      c.x = px;
      c.y = py;
      continue;
    }
    if (item.kind == K::Menu) {
      if (!MenuHasCommand(info->menu, item.number)) {
        hostdrv::AddScriptError(
            "line " + std::to_string(item.line) + ": command " +
            std::to_string(item.number) + " is not in the context menu of " +
            Describe(info) + " (" + MenuCommands(info->menu) + ")");
        continue;
      }
      double px = c.x, py = c.y;
      int r =
          info->callback ? Call(info, item.number, &px, &py, preview, 0) : 0;
      c.x = px;
      c.y = py;
      if (r == 0) {
        result = item.number;
        break;
      }
      continue;
    }
    // Move or pick: the cursor goes to the point first, so that a callback
    // asking for the cursor's position gets the point it is called for.
    double px = item.x, py = item.y;
    c.x = px;
    c.y = py;
    int r = Call(info, -1, &px, &py, preview, 1);
    c.x = px;
    c.y = py;
    if (item.kind == K::Move) {
      if (r == 0 && info->callback) {
        result = -1;
        break;
      }
      continue;
    }
    px = item.x;
    py = item.y;
    Seen before(info);
    r = info->callback ? Call(info, -1, &px, &py, preview, 0) : 0;
    c.x = px;
    c.y = py;
    if (r == 0) {
      result = -1;
      break;
    }
    if (before == Seen(info)) NoteIdlePick(item, info);
  }
  *x = c.x;
  *y = c.y;
  double lx = c.x, ly = c.y;
  c = outer;
  c.x = lx;
  c.y = ly;
  c.known = true;
  return result;
}

int HostPlacementProcess(RequestInfo* info, double* x, double* y,
                         CursorPreview* preview) {
  return HostCursorProcess(info, x, y, preview);
}

int HostUpdateRequest(RequestInfo* info, CursorPreview* preview) {
  (void)preview;
  if (!info) return 0;
  // The library's own record of the running request is copied again; the
  // host's copy (what callbacks get) is read before every event anyway.
  CursorState& c = C();
  if (c.running && info == c.original) c.copy = *info;
  return 1;
}

int HostGetCursorPos(double* x, double* y, int flag) {
  (void)flag;
  CursorState& c = C();
  if (!c.known || !x || !y) return 0;
  *x = c.x;
  *y = c.y;
  return 1;
}

}  // extern "C"

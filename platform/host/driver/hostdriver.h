// hostdriver.h - the host's side that the library never sees: what the host
// program (sketra), the tests and the other platform stand-ins use to set up
// the host, feed it a person's input and look at what landed in it.
//
// The library itself includes gdraft5.h only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdraft5.h"

namespace hostdrv {

// ---------------------------------------------------------------------------
// Scripted input
// ---------------------------------------------------------------------------

// One answer to something the host or the library asks.  Items are consumed
// in order; the kind must match what is asked, else the request is cancelled
// and a script error is recorded.
struct ScriptItem {
  enum Kind {
    Move,    // cursor moved to (x, y)
    Pick,    // point given at (x, y) (a move to it first)
    Menu,    // context-menu command `number`
    Cancel,  // cursor process cancelled
    Dialog,  // answers to one modal form: name + actions
    Answer,  // question answer: text "yes", "no", "cancel", "ok"
    File,    // file picked: text = path, empty = cancelled
    Folder,  // folder picked: text = path, empty = cancelled
    Zoom,    // window zoomed to factor x while a cursor request runs
  };
  Kind kind = Cancel;
  double x = 0, y = 0;
  int number = 0;
  std::string text;  // UTF-8
  struct Action {
    std::string verb, control, arg;  // UTF-8
    int line = 0;
  };
  std::vector<Action> actions;  // Dialog
  int line = 0;                 // script line, 0 when not from a script
};

// The word of a script that gives an item of this kind ("pick", "answer").
const char* ScriptWord(ScriptItem::Kind kind);
void PushInput(ScriptItem item);
void ClearInput();
// Items not consumed yet.
const std::vector<ScriptItem>& PendingInput();
// Errors met while answering (unanswered dialog, mismatched item...), UTF-8.
const std::vector<std::string>& ScriptErrors();
void ClearScriptErrors();
void AddScriptError(const std::string& utf8);
// What the host tells the reader of a script as it happens, besides the
// journal of what the user is shown: kind "error" for an error recorded by
// AddScriptError, "note" for a note (a pick that took nothing, a name
// matched through look-alike letters).  Texts are UTF-8 and start with
// "line N: " when the script line is known.
using ScriptListener =
    std::function<void(const std::string& kind, const std::string& text)>;
void SetScriptListener(ScriptListener listener);
void AddScriptNote(const std::string& utf8);
// The notes since the last Reset.
const std::vector<std::string>& ScriptNotes();
// The script line of the answer being carried out (a dialog's action, a
// cursor event); 0 when none is.
int ActingLine();
void SetActingLine(int line);
// Takes the next item when it is of `kind`.  When the queue is empty or the
// next item is of another kind, returns false; `what` (UTF-8) names what was
// asked, for the error recorded when `required`.
bool TakeInput(ScriptItem::Kind kind, ScriptItem& out, const std::string& what,
               bool required);
// Takes the answer to a question whose buttons are `takes`; an answer the
// question cannot take is an error at its line, and the question is closed
// unanswered (false).
bool TakeAnswer(ScriptItem& out, const std::string& what,
                const std::vector<std::string>& takes);
// Called with each item as it is taken from the input (kept over Reset,
// as the other listeners are): a bench times what the host and the
// library do between two items.
using InputListener = std::function<void(const ScriptItem&)>;
void SetInputListener(InputListener listener);

// ---------------------------------------------------------------------------
// Modal forms.  The class-library stand-in hands each modal form to the
// driver through this interface after its create and show events.
// ---------------------------------------------------------------------------
class FormAccess {
 public:
  virtual ~FormAccess() = default;
  virtual std::string FormName() const = 0;   // UTF-8, e.g. "ProjektCfgDlg"
  virtual std::string ClassName() const = 0;  // UTF-8, e.g. "TProjektCfgDlg"
  // One action of a person on a control; "" on success, else why not (UTF-8).
  virtual std::string Act(const std::string& verb, const std::string& control,
                          const std::string& arg) = 0;
  virtual int ModalResult() const = 0;
  // Closes the form as the Cancel button / Esc would.
  virtual void CancelForm() = 0;
  // Human-readable dump of the controls' state (UTF-8).
  virtual std::string Describe() const = 0;
};

// A test may install its own driver; the default driver answers from the
// scripted input (a Dialog item whose text matches the form or class name).
using DialogDriver = std::function<void(FormAccess&)>;
void SetDialogDriver(DialogDriver driver);
// Called by the class library's ShowModal; returns when the form has a modal
// result (the driver's answers) or was cancelled for want of answers.
void RunModalForm(FormAccess& form);

// ---------------------------------------------------------------------------
// Journal of everything shown to the user
// ---------------------------------------------------------------------------
struct JournalEntry {
  std::string kind;     // "error", "info", "question", "messagebox",
                        // "help", "beep", "program", "dialog", "list" (a
                        // form's controls, listed on a script's request),
                        // "zoom" (text "x1 y1 x2 y2" of a zoom to a
                        // rectangle), "redraw" (text "mode N")
  int id = -1;          // string-table id of the text where known
  std::string caption;  // UTF-8
  std::string text;     // UTF-8
  std::string answer;   // UTF-8, for questions
};
const std::vector<JournalEntry>& Journal();
void ClearJournal();
void AddJournal(JournalEntry e);  // text/caption given in Windows-1251
// Called for every new journal entry (the host program echoes them).
void SetJournalListener(std::function<void(const JournalEntry&)> listener);
// Entry for a Windows-style message box (the platform stand-in calls it);
// buttons: "yesno", "ok".  Returns the answer: "yes", "no", "ok".
std::string AskMessageBox(const std::string& caption1251,
                          const std::string& text1251,
                          const std::string& buttons);
// Folder browser of the platform stand-in: returns the picked folder (this
// machine's path) or "" when cancelled.
std::string BrowseFolder(const std::string& title1251);

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------
void SetFolder(int kind, const std::string& path);  // HOST_FOLDER_*
// The window's zoom factor, what HostGetZoom returns (1.0 until set;
// ignored unless finite and above zero).
void SetZoom(double factor);
std::string Folder(int kind);
// Tells the host which library module is loaded (its dlopen handle); the
// host reads the module's resources (menus, texts) through it.
void SetLibraryModule(void* handle);
void* LibraryModule();
// How many library dialogs keep the main window disabled now.
int MainWindowDisableCount();
// Makes the host forget every document, group, array and input.
void Reset();
// Heap items of kind-6 dynamic arrays the host has handed to their free
// callbacks since the last Reset.
int ReleasedArrayItems();

// ---------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------
HostRef NewDocument(int type);  // HOST_DOC_*; becomes active
// Opens a saved document and makes it active; 0 and a message in `error`
// (UTF-8) when it cannot be read.
HostRef OpenDocument(const std::string& path, std::string* error);
// The same from the file's bytes; `path` becomes the document's path.
HostRef OpenDocumentText(const std::string& text, const std::string& path,
                         std::string* error);
// Saves a document; a document the reader would refuse (a view drawn
// nowhere on the sheet) is not written.
bool SaveDocument(HostRef doc, const std::string& path, std::string* error);
// The scales a view can have, 1:1000000 to 1000000:1 (0 is a view whose
// scale was never set: it draws at 1:1).  The step that sets a scale, the
// writer and the reader go by them.
constexpr double kMinViewScale = 1e-6;
constexpr double kMaxViewScale = 1e6;
// "" when a view can have `scale`; otherwise why not, naming the scale and
// the range (UTF-8).
std::string ViewScaleFault(double scale);
bool RenderSvg(HostRef doc, const std::string& path, std::string* error);
bool CloseDocument(HostRef doc);
void SetEditedMacro(HostRef macro);  // what HostEditedMacro() returns
void SetSelection(const std::vector<HostRef>& objects);

// ---------------------------------------------------------------------------
// Text helpers at the edges
// ---------------------------------------------------------------------------
std::string ToUtf8(const std::string& cp1251);
std::string To1251(const std::string& utf8);

// ---------------------------------------------------------------------------
// A person's edits and group moves of placed objects (objinterface.cpp)
// ---------------------------------------------------------------------------
// Drags `objects` (top-level objects of the active document) by (dx, dy):
// they move, stay the selection, and the loaded library's object interface
// (LibObjInterfaceEntry, kind 2) is told once for each of them that is a
// library macro object, one after another, with HostEditedMacro()
// returning it.  What the library removes meanwhile leaves the selection.
// False, with the reason in `error` (UTF-8) and nothing moved, when the
// list is empty or names an object not in the active drawing.
bool MoveObjects(const std::vector<HostRef>& objects, double dx, double dy,
                 std::string* error);
// Edits a library macro object: LIBRARYENTRY(its type code) runs with
// HostEditedMacro() returning it (the script's answers answer what the
// element asks).  When the library committed a new object of that type in
// its place, the handed-over object is removed and its number, attributes
// and place in the selection pass to the new one.  False, with the reason
// in `error`, when the object is no library object or no library is loaded.
bool EditObject(HostRef object, std::string* error);

}  // namespace hostdrv

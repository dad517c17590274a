// forms.cpp - forms, the modal loop through the host's dialog driver, a
// person's actions on named controls, the application and the screen, and
// the common dialogs.
//
// Choices made here:
//  - OnCreate runs on the first ShowModal (forms are built in code, so
//    their handlers are assigned after the constructor).
//  - A click on a windowed control first moves the focus to it (OnExit of
//    the focused control, OnEnter of the clicked one).  When an OnExit
//    handler takes the focus back (an invalid value), the click does not
//    happen, as a button that lost the focus in the middle of a click.
//  - Enter and Esc first go to a Default / Cancel button that is showing
//    and enabled (as the dialog manager does), before any key handler;
//    other keys go through the form's OnKeyDown/OnKeyPress/OnKeyUp when
//    KeyPreview is set, then the control's.  A key handler setting the key
//    to 0 drops it for the handlers and the default action after it.
//  - An exception thrown by an event handler during a person's action is
//    reported as the application would (a message box, in the journal) and
//    the action fails with its message.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gdraft5.h"
#include "hostdriver.h"
#include "vcl/controls.h"

namespace vcl {

TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

namespace {
// The two globals go with the module that holds them (declared after them,
// so destroyed first).
struct GlobalsOwner {
  ~GlobalsOwner() {
    delete Screen;
    Screen = nullptr;
    delete Application;
    Application = nullptr;
  }
} gGlobalsOwner;
}  // namespace

namespace {

std::string U8(const AnsiString& s) { return Cp1251ToUtf8(s.str()); }

// Listings for the errors that name something a form does not hold: what
// it holds instead, so that a script's author finds the right name.
std::string Listed(const std::vector<std::string>& names) {
  if (names.empty()) return " (it holds none)";
  std::string r = " (it holds: ";
  for (size_t i = 0; i < names.size(); ++i) r += (i ? ", " : "") + names[i];
  return r + ")";
}

std::string ListedItems(const TStrings& items) {
  std::vector<std::string> names;
  for (int i = 0; i < items.Count(); ++i) names.push_back(U8(items.Strings(i)));
  return Listed(names);
}

// The named controls of a form, depth first.
std::string ListedControls(const TWinControl& form) {
  std::vector<std::string> names;
  std::vector<const TControl*> stack;
  for (int i = form.ControlCount() - 1; i >= 0; --i)
    stack.push_back(form.Controls(i));
  while (!stack.empty()) {
    const TControl* c = stack.back();
    stack.pop_back();
    if (!c->Name().IsEmpty()) names.push_back(U8(c->Name()));
    if (auto* w = dynamic_cast<const TWinControl*>(c))
      for (int i = w->ControlCount() - 1; i >= 0; --i)
        stack.push_back(w->Controls(i));
  }
  return Listed(names);
}

// The nodes under `parent` (the top level when null).
std::string ListedNodes(TTreeView& tree, TTreeNode* parent) {
  std::vector<std::string> names;
  TTreeNode* n =
      parent ? parent->getFirstChild() : tree.Items()->GetFirstNode();
  for (; n; n = n->getNextSibling()) names.push_back(U8(n->Text()));
  return Listed(names);
}

// The items of the deepest level of `path` ("A/B/C") that the menu holds.
std::string ListedMenuItems(TPopupMenu& menu, const std::string& path) {
  TMenuItem* level = menu.Items();
  size_t pos = 0, slash;
  while ((slash = path.find('/', pos)) != std::string::npos) {
    TMenuItem* next = level->Find(Utf8ToCp1251(path.substr(pos, slash - pos)));
    if (!next) break;
    level = next;
    pos = slash + 1;
  }
  std::vector<std::string> names;
  for (int i = 0; i < level->Count(); ++i)
    if (!level->Items(i)->IsLine())
      names.push_back(U8(level->Items(i)->Caption()));
  return Listed(names);
}

// Depth-first list of the windowed controls of a parent, in creation order.
void CollectFocusable(TWinControl* p, std::vector<TWinControl*>& out) {
  for (int i = 0; i < p->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(p->Controls(i));
    if (!w) continue;
    if (w->CanFocus() && w->TabStop()) out.push_back(w);
    CollectFocusable(w, out);
  }
}

struct KeyName {
  const char* name;
  uint16_t vk;
  char ch;
};
const KeyName kKeys[] = {
    {"enter", VK_RETURN, '\r'}, {"return", VK_RETURN, '\r'},
    {"esc", VK_ESCAPE, 27},     {"escape", VK_ESCAPE, 27},
    {"tab", VK_TAB, 0},         {"backspace", VK_BACK, 8},
    {"delete", VK_DELETE, 0},   {"del", VK_DELETE, 0},
    {"up", VK_UP, 0},           {"down", VK_DOWN, 0},
    {"left", VK_LEFT, 0},       {"right", VK_RIGHT, 0},
    {"home", VK_HOME, 0},       {"end", VK_END, 0},
    {"pageup", VK_PRIOR, 0},    {"pagedown", VK_NEXT, 0},
    {"space", VK_SPACE, ' '},   {"insert", VK_INSERT, 0},
};

// Key name -> virtual key and the character it types (0 = none).
bool ParseKey(const std::string& utf8, uint16_t& vk, char& ch) {
  std::string k = utf8;
  std::string low;
  for (char c : k) low += (char)tolower((unsigned char)c);
  for (const KeyName& kn : kKeys)
    if (low == kn.name) {
      vk = kn.vk;
      ch = kn.ch;
      return true;
    }
  if (low.size() >= 2 && low[0] == 'f' && isdigit((unsigned char)low[1])) {
    int n = atoi(low.c_str() + 1);
    if (n >= 1 && n <= 12) {
      vk = (uint16_t)(VK_F1 + n - 1);
      ch = 0;
      return true;
    }
  }
  if (low.size() > 1 && low[0] == '#') {
    int n = atoi(low.c_str() + 1);
    if (n <= 0 || n > 255) return false;
    ch = (char)n;
    vk = (uint16_t)toupper(n < 128 ? n : 0);
    if (n >= 'a' && n <= 'z') vk = (uint16_t)(n - 32);
    return true;
  }
  std::string c = Utf8ToCp1251(k);
  if (c.size() != 1) return false;
  ch = c[0];
  unsigned char u = (unsigned char)UpCase1251(ch);
  vk = u < 128 ? u : 0;
  if (ch == '-') vk = VK_SUBTRACT;
  return true;
}

// Splits "a b c" at blanks (the last part keeps its blanks when `rest`).
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> r;
  std::istringstream in(s);
  std::string w;
  while (in >> w) r.push_back(w);
  return r;
}

bool ParseInt(const std::string& s, int& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long n = strtol(s.c_str(), &end, 10);
  if (*end) return false;
  v = (int)n;
  return true;
}

// "i:0|1"
bool ParseIndexFlag(const std::string& s, int& i, bool& v) {
  size_t c = s.find(':');
  if (c == std::string::npos) return false;
  std::string f = s.substr(c + 1);
  if (!ParseInt(s.substr(0, c), i) || (f != "0" && f != "1")) return false;
  v = f == "1";
  return true;
}

// The letters of `exact` that differ from those typed in `typed` (same
// length, Windows-1251): "Latin K, Latin c".
std::string DifferingLetters(const AnsiString& exact, const AnsiString& typed) {
  std::vector<std::string> letters;
  const std::string &e = exact.str(), &t = typed.str();
  for (size_t i = 0; i < e.size() && i < t.size(); ++i) {
    if (e[i] == t[i] || SameText(std::string(1, e[i]), std::string(1, t[i])))
      continue;
    bool latin = static_cast<unsigned char>(e[i]) < 0x80;
    std::string l = (latin ? "Latin " : "Cyrillic ") + U8(std::string(1, e[i]));
    if (std::find(letters.begin(), letters.end(), l) == letters.end())
      letters.push_back(l);
  }
  std::string r;
  for (const auto& l : letters) r += (r.empty() ? "" : ", ") + l;
  return r;
}

// Tells the script's reader that what it typed named an item only through
// look-alike letters, and the item's own text.
void NoteLookAlike(const std::string& what, const std::string& typedUtf8,
                   const AnsiString& exact) {
  AnsiString typed = Utf8ToCp1251(typedUtf8);
  if (exact.str() == typed.str() || SameText(exact, typed)) return;
  int line = hostdrv::ActingLine();
  hostdrv::AddScriptNote((line ? "line " + std::to_string(line) + ": " : "") +
                         what + " \"" + typedUtf8 + "\" is \"" + U8(exact) +
                         "\" (" + DifferingLetters(exact, typed) +
                         " in its text)");
}

// The path of a menu item from the menu's top ("A/B/C"), as its captions
// read.
AnsiString MenuPath(const TMenuItem* it) {
  std::string path;
  for (; it && it->Parent(); it = it->Parent())
    path = it->Caption().str() + (path.empty() ? "" : "/") + path;
  return path;
}

// Index of an item given by number or text in a list of texts.
int FindItem(const TStrings& items, const std::string& utf8) {
  AnsiString t = Utf8ToCp1251(utf8);
  int i = items.IndexOf(t);
  if (i >= 0) return i;
  int n;
  if (ParseInt(utf8, n) && n >= 0 && n < items.Count()) return n;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// The driver's view of a form.
// ---------------------------------------------------------------------------
class FormDriverAccess : public hostdrv::FormAccess {
 public:
  explicit FormDriverAccess(TForm& f) : f_(f) {}
  std::string FormName() const override { return U8(f_.Name()); }
  std::string ClassName() const override { return U8(f_.ClassName()); }
  std::string Act(const std::string& verb, const std::string& control,
                  const std::string& arg) override {
    return f_.Act(verb, control, arg);
  }
  int ModalResult() const override {
    return f_.CloseAccepted() ? f_.ModalResult() : 0;
  }
  void CancelForm() override { f_.CancelForm(); }
  std::string Describe() const override { return f_.Describe(); }

 private:
  TForm& f_;
};

// ---------------------------------------------------------------------------
// TForm
// ---------------------------------------------------------------------------
TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 400, 300);
  SetVisible(false);
  SetTabStop(false);
}
TForm::~TForm() {
  if (OnDestroy) OnDestroy(this);
  if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
  // Children are deleted with their owner (usually this form): forget the
  // focus first so nothing runs on a deleted control.
  active_ = nullptr;
}

void TForm::FocusControl(TWinControl* c) {
  if (focusDepth_ > 0) {
    // A handler moved the focus while it was moving.
    active_ = c;
    focusRedirected_ = true;
    return;
  }
  if (c == active_) return;
  ++focusDepth_;
  focusRedirected_ = false;
  TWinControl* prev = active_;
  if (prev && prev->OnExit) prev->OnExit(prev);
  if (focusRedirected_) {
    TWinControl* now = active_;
    --focusDepth_;
    if (now && now != prev && now->OnEnter) now->OnEnter(now);
    return;
  }
  active_ = c;
  if (c && c->OnEnter) c->OnEnter(c);
  --focusDepth_;
}

void TForm::Close() {
  if (inModal_)
    modalResult_ = mrCancel;
  else
    SetVisible(false);
}

bool TForm::TryCloseModal() {
  if (modalResult_ == mrNone) return false;
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  TCloseAction action = caHide;
  if (can && OnClose) OnClose(this, action);
  if (!can || action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  closed_ = true;
  return true;
}

int TForm::ShowModal() {
  if (inModal_) throw EInvalidOperation("Cannot make a visible window modal");
  modalResult_ = mrNone;
  closed_ = false;
  inModal_ = true;
  TForm* outer = Screen->activeForm_;
  struct Restore {
    TForm* f;
    TForm* outer;
    ~Restore() {
      f->inModal_ = false;
      f->SetVisible(false);
      Screen->activeForm_ = outer;
    }
  } restore{this, outer};

  if (!created_) {
    created_ = true;
    if (OnCreate) OnCreate(this);
  }
  switch (Position()) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
      SetBounds((Screen->Width() - Width()) / 2,
                (Screen->Height() - Height()) / 2, Width(), Height());
      break;
    default:
      break;
  }
  SetVisible(true);
  Screen->activeForm_ = this;
  if (OnShow) OnShow(this);
  if (OnActivate) OnActivate(this);
  if (!active_ || !active_->CanFocus()) {
    std::vector<TWinControl*> f;
    CollectFocusable(this, f);
    TWinControl* first = f.empty() ? nullptr : f.front();
    if (active_ != first) {
      active_ = nullptr;
      FocusControl(first);
    }
  } else if (active_->OnEnter) {
    active_->OnEnter(active_);
  }
  bool done = modalResult_ != mrNone && TryCloseModal();
  if (!done) {
    FormDriverAccess access(*this);
    hostdrv::RunModalForm(access);
  }
  if (!closed_) {
    modalResult_ = mrCancel;
    closed_ = true;
  }
  if (OnDeactivate) OnDeactivate(this);
  if (OnHide) OnHide(this);
  return modalResult_;
}

void TForm::Repaint() {
  Canvas->ClearOps();
  if (OnPaint) OnPaint(this);
  std::vector<TControl*> stack;
  for (int i = 0; i < ControlCount(); ++i) stack.push_back(Controls(i));
  while (!stack.empty()) {
    TControl* c = stack.back();
    stack.pop_back();
    if (!c->Showing()) continue;
    c->Repaint();
    if (auto* w = dynamic_cast<TWinControl*>(c))
      for (int i = 0; i < w->ControlCount(); ++i)
        stack.push_back(w->Controls(i));
  }
}

TControl* TForm::FindControl(const AnsiString& name) const {
  if (name.IsEmpty() || SameText(name, Name())) return const_cast<TForm*>(this);
  return dynamic_cast<TControl*>(FindComponentDeep(name));
}

void TForm::CancelForm() {
  if (closed_) return;
  try {
    std::vector<TControl*> stack{this};
    TButton* cancel = nullptr;
    while (!stack.empty() && !cancel) {
      TControl* x = stack.back();
      stack.pop_back();
      auto* b = dynamic_cast<TButton*>(x);
      if (b && b->Cancel() && b->Showing() && b->EnabledChain()) cancel = b;
      if (auto* w = dynamic_cast<TWinControl*>(x))
        for (int i = 0; i < w->ControlCount(); ++i)
          stack.push_back(w->Controls(i));
    }
    if (cancel) {
      cancel->Click();
      if (modalResult_ != mrNone && TryCloseModal()) return;
    }
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  modalResult_ = mrCancel;
  closed_ = true;
}

void TForm::PersonFocus(TControl* c) {
  auto* w = dynamic_cast<TWinControl*>(c);
  if (w && w != this && w->TakesFocus()) FocusControl(w);
}

void TForm::SendKey(TWinControl* c, uint16_t vk, char ch) {
  TShiftState none;
  // The dialog manager first: Enter -> Default button, Esc -> Cancel.
  if (vk == VK_RETURN || vk == VK_ESCAPE) {
    bool onButton = dynamic_cast<TButton*>(c) != nullptr;
    std::vector<TControl*> stack{this};
    while (!stack.empty()) {
      TControl* x = stack.back();
      stack.pop_back();
      auto* b = dynamic_cast<TButton*>(x);
      if (b && b->Showing() && b->EnabledChain() &&
          ((vk == VK_RETURN && (b->Default() || b == c) &&
            (!onButton || b == c)) ||
           (vk == VK_ESCAPE && b->Cancel()))) {
        b->Click();
        return;
      }
      if (auto* w = dynamic_cast<TWinControl*>(x))
        for (int i = 0; i < w->ControlCount(); ++i)
          stack.push_back(w->Controls(i));
    }
  }
  uint16_t key = vk;
  if (key && KeyPreview() && OnKeyDown && c != this) OnKeyDown(this, key, none);
  if (key && c->OnKeyDown) c->OnKeyDown(c, key, none);
  if (key) c->DefaultKeyDown(key, none);
  if (key == VK_TAB) {
    std::vector<TWinControl*> f;
    CollectFocusable(this, f);
    auto it = std::find(f.begin(), f.end(), c);
    if (!f.empty())
      FocusControl(it == f.end() || it + 1 == f.end() ? f.front() : *(it + 1));
  }
  // Space on a button or check box clicks it, as a person's press would.
  if (key == VK_SPACE &&
      (dynamic_cast<TButton*>(c) || dynamic_cast<TCheckBox*>(c) ||
       dynamic_cast<TRadioButton*>(c))) {
    c->Click();
    ch = 0;
  }
  if (ch) {
    char k = ch;
    if (KeyPreview() && OnKeyPress && c != this) OnKeyPress(this, k);
    if (k && c->OnKeyPress) c->OnKeyPress(c, k);
    if (k) c->DefaultKeyPress(k);
  }
  uint16_t up = vk;
  if (up && KeyPreview() && OnKeyUp && c != this) OnKeyUp(this, up, none);
  if (up && c->OnKeyUp) c->OnKeyUp(c, up, none);
}

std::string TForm::Act(const std::string& verb, const std::string& control,
                       const std::string& arg) {
  if (!inModal_ || closed_) return "form " + U8(Name()) + " is not open";
  TControl* c = FindControl(Utf8ToCp1251(control));
  if (!c) {
    // Menus are components, not controls.
    if ((verb == "menu" || verb == "popup")) {
      if (auto* m = dynamic_cast<TPopupMenu*>(
              FindComponentDeep(Utf8ToCp1251(control)))) {
        TMenuItem* it = m->FindPath(Utf8ToCp1251(arg));
        if (!it)
          return "menu " + control + " has no item " + arg +
                 ListedMenuItems(*m, arg);
        NoteLookAlike("menu " + control + ":", arg, MenuPath(it));
        if (verb == "popup") {
          m->QueuePick(MenuPath(it));
          return "";
        }
        if (!it->Enabled()) return "menu item " + arg + " is disabled";
        try {
          it->Click();
        } catch (const std::exception& e) {
          Application->ShowException(e);
          return std::string("handler failed: ") + e.what();
        }
        if (modalResult_ != mrNone && !closed_) TryCloseModal();
        return "";
      }
    }
    return "form " + U8(Name()) + " has no control " + control +
           ListedControls(*this);
  }
  if (verb != "expect") {
    if (!c->Showing()) return "control " + control + " is not visible";
    if (!c->EnabledChain()) return "control " + control + " is disabled";
  }
  std::string r;
  try {
    r = DoAct(verb, c, c, arg);
  } catch (const std::exception& e) {
    Application->ShowException(e);
    r = std::string("handler failed: ") + Cp1251ToUtf8(e.what());
  }
  if (modalResult_ != mrNone && !closed_) {
    try {
      TryCloseModal();
    } catch (const std::exception& e) {
      Application->ShowException(e);
      modalResult_ = mrNone;
    }
  }
  return r;
}

std::string TForm::DoAct(const std::string& verb, TControl* c, TControl*,
                         const std::string& arg) {
  std::string name = U8(c->Name());
  auto* w = dynamic_cast<TWinControl*>(c);
  TShiftState left{ssLeft}, none;

  if (verb == "set") {
    AnsiString t = Utf8ToCp1251(arg);
    if (auto* e = dynamic_cast<TEdit*>(c)) {
      if (e->ReadOnly()) return "edit " + name + " is read-only";
      PersonFocus(e);
      if (!e->Focused()) return "";  // a handler kept the focus elsewhere
      if (e->MaxLength() > 0 && t.Length() > e->MaxLength())
        t.SetLength(e->MaxLength());
      e->SetText(t);
      return "";
    }
    if (auto* cb = dynamic_cast<TComboBox*>(c)) {
      PersonFocus(cb);
      if (cb->Style() == csDropDown || cb->Style() == csSimple) {
        cb->PersonType(t);
        return "";
      }
      int i = cb->Items()->IndexOf(t);
      if (i < 0)
        return "combo box " + name + " has no item " + arg +
               ListedItems(*cb->Items());
      cb->PersonSelect(i);
      return "";
    }
    return "cannot type into " + name + " (" + U8(c->ClassName()) + ")";
  }

  if (verb == "select" || verb == "dblclick") {
    bool dbl = verb == "dblclick";
    if (dbl && arg.empty()) {
      PersonFocus(c);
      c->MouseDown(mbLeft, left, 0, 0);
      c->Click();
      c->MouseUp(mbLeft, none, 0, 0);
      c->DblClick();
      return "";
    }
    if (auto* cb = dynamic_cast<TComboBox*>(c)) {
      int i = FindItem(*cb->Items(), arg);
      if (i < 0)
        return "combo box " + name + " has no item " + arg +
               ListedItems(*cb->Items());
      PersonFocus(cb);
      cb->PersonSelect(i);
    } else if (auto* lb = dynamic_cast<TListBox*>(c)) {
      int i = FindItem(*lb->Items(), arg);
      if (i < 0)
        return "list " + name + " has no item " + arg +
               ListedItems(*lb->Items());
      PersonFocus(lb);
      lb->PersonSelect(i);
    } else if (auto* tv = dynamic_cast<TTreeView*>(c)) {
      TTreeNode* n = nullptr;
      // "Parent/Child" names a node under a parent of that text.
      std::string parentText, childText = arg;
      size_t slash = arg.find('/');
      if (slash != std::string::npos) {
        parentText = arg.substr(0, slash);
        childText = arg.substr(slash + 1);
      }
      AnsiString t = Utf8ToCp1251(childText);
      AnsiString pt = Utf8ToCp1251(parentText);
      // The texts as typed first; then reading Latin look-alike letters as
      // the Cyrillic ones (the element menu has "Kлапан" with a Latin K).
      for (auto same : {SameText, SameTextLookAlike})
        for (TTreeNode* x = tv->Items()->GetFirstNode(); x && !n;
             x = x->GetNext())
          if (same(x->Text(), t) &&
              (parentText.empty() ||
               (x->Parent() && same(x->Parent()->Text(), pt))))
            n = x;
      if (n)
        NoteLookAlike("tree " + name + ":", arg,
                      parentText.empty()
                          ? n->Text()
                          : n->Parent()->Text() + "/" + n->Text());
      int k;
      if (!n && ParseInt(arg, k)) n = tv->Items()->Item(k);
      if (!n) {
        // The nodes at the level the script named.
        TTreeNode* parent = nullptr;
        for (TTreeNode* x = tv->Items()->GetFirstNode(); x && !parent;
             x = x->GetNext())
          if (!parentText.empty() && SameTextLookAlike(x->Text(), pt))
            parent = x;
        return "tree " + name + " has no node " + arg +
               ListedNodes(*tv, parent);
      }
      PersonFocus(tv);
      tv->SetSelected(n);
      tv->Click();
    } else if (auto* lv = dynamic_cast<TListView*>(c)) {
      int i = -1, k;
      AnsiString t = Utf8ToCp1251(arg);
      for (int j = 0; j < lv->Items()->Count() && i < 0; ++j)
        if (SameText(lv->Items()->Item(j)->Caption, t)) i = j;
      if (i < 0 && ParseInt(arg, k) && k >= 0 && k < lv->Items()->Count())
        i = k;
      if (i < 0) {
        std::vector<std::string> names;
        for (int j = 0; j < lv->Items()->Count(); ++j)
          names.push_back(U8(lv->Items()->Item(j)->Caption));
        return "list view " + name + " has no item " + arg + Listed(names);
      }
      PersonFocus(lv);
      lv->PersonSelect(i);
    } else if (auto* g = dynamic_cast<TStringGrid*>(c)) {
      auto ws = Words(arg);
      int col, row;
      if (ws.size() != 2 || !ParseInt(ws[0], col) || !ParseInt(ws[1], row) ||
          col < 0 || row < 0 || col >= g->ColCount() || row >= g->RowCount())
        return "grid " + name + " has no cell " + arg;
      PersonFocus(g);
      g->PersonSelect(col, row);
    } else if (dynamic_cast<TPageControl*>(c)) {
      return DoAct("page", c, c, arg);
    } else {
      return "cannot select in " + name + " (" + U8(c->ClassName()) + ")";
    }
    if (dbl) c->DblClick();
    return "";
  }

  if (verb == "check") {
    if (auto* cb = dynamic_cast<TCheckBox*>(c)) {
      if (arg != "0" && arg != "1") return "check wants 0 or 1";
      PersonFocus(cb);
      if (!cb->Focused()) return "";
      if (cb->Checked() != (arg == "1")) {
        cb->MouseDown(mbLeft, left, 1, 1);
        cb->Click();
        cb->MouseUp(mbLeft, none, 1, 1);
      }
      return "";
    }
    if (auto* rb = dynamic_cast<TRadioButton*>(c)) {
      if (arg != "1") return "a radio button can only be checked (1)";
      PersonFocus(rb);
      if (!rb->Focused()) return "";
      rb->MouseDown(mbLeft, left, 1, 1);
      rb->Click();
      rb->MouseUp(mbLeft, none, 1, 1);
      return "";
    }
    int i;
    bool v;
    if (!ParseIndexFlag(arg, i, v)) return "check wants <index>:0|1";
    if (auto* lv = dynamic_cast<TListView*>(c)) {
      if (!lv->Checkboxes()) return "list view " + name + " has no check boxes";
      if (i < 0 || i >= lv->Items()->Count())
        return "list view " + name + " has no item " + std::to_string(i);
      PersonFocus(lv);
      lv->PersonCheck(i, v);
      return "";
    }
    if (auto* cl = dynamic_cast<TCheckListBox*>(c)) {
      if (i < 0 || i >= cl->Count())
        return "list " + name + " has no item " + std::to_string(i);
      if (!cl->ItemEnabled(i))
        return "item " + std::to_string(i) + " is disabled";
      PersonFocus(cl);
      cl->PersonCheck(i, v);
      return "";
    }
    return "cannot check " + name + " (" + U8(c->ClassName()) + ")";
  }

  if (verb == "click") {
    if (w && w != this && w->TakesFocus()) {
      FocusControl(w);
      if (!w->Focused()) return "";  // an exit handler kept the focus
      if (!c->Showing() || !c->EnabledChain()) return "";
    }
    c->MouseDown(mbLeft, left, 1, 1);
    c->Click();
    c->MouseUp(mbLeft, none, 1, 1);
    return "";
  }

  if (verb == "key") {
    uint16_t vk;
    char ch;
    if (!ParseKey(arg, vk, ch)) return "unknown key " + arg;
    TWinControl* target = w ? w : c->Parent();
    if (!target) return "control " + name + " takes no keys";
    if (target != this && target->TakesFocus()) {
      FocusControl(target);
      if (!target->Focused()) return "";
    }
    SendKey(target, vk, ch);
    return "";
  }

  if (verb == "cell") {
    auto* g = dynamic_cast<TStringGrid*>(c);
    if (!g) return name + " is not a grid";
    std::istringstream in(arg);
    int col, row;
    if (!(in >> col >> row) || col < 0 || row < 0 || col >= g->ColCount() ||
        row >= g->RowCount())
      return "grid " + name + " has no cell " + arg;
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (!g->Options().Contains(goEditing))
      return "grid " + name + " is not editable";
    PersonFocus(g);
    g->PersonEdit(col, row, Utf8ToCp1251(text));
    return "";
  }

  if (verb == "page") {
    auto* pc = dynamic_cast<TPageControl*>(c);
    if (!pc) return name + " is not a page control";
    int i;
    if (!ParseInt(arg, i) || i < 0 || i >= pc->PageCount())
      return "page control " + name + " has no page " + arg;
    if (!pc->Pages(i)->TabVisible()) return "page " + arg + " is hidden";
    pc->PersonSelect(i);
    return "";
  }

  if (verb == "updown") {
    auto* ud = dynamic_cast<TUpDown*>(c);
    if (!ud) return name + " is not an up-down";
    int p;
    if (!ParseInt(arg, p)) return "updown wants a number";
    if (p < ud->Min() || p > ud->Max())
      return "position " + arg + " is outside " + std::to_string(ud->Min()) +
             ".." + std::to_string(ud->Max());
    ud->PersonMoveTo(p);
    return "";
  }

  if (verb == "scroll") {
    auto* sb = dynamic_cast<TScrollBar*>(c);
    if (!sb) return name + " is not a scroll bar";
    int p;
    if (!ParseInt(arg, p)) return "scroll wants a number";
    sb->PersonScroll(p);
    return "";
  }

  if (verb == "mousedown" || verb == "mousemove" || verb == "mouseup") {
    auto ws = Words(arg);
    int x, y;
    if (ws.size() < 2 || !ParseInt(ws[0], x) || !ParseInt(ws[1], y))
      return verb + " wants x y";
    TMouseButton b = ws.size() > 2 && ws[2] == "right" ? mbRight : mbLeft;
    TShiftState s{b == mbRight ? ssRight : ssLeft};
    if (verb == "mousedown") {
      if (w && w != this && w->TakesFocus()) FocusControl(w);
      c->MouseDown(b, s, x, y);
    } else if (verb == "mousemove") {
      c->MouseMove(TShiftState{}, x, y);
    } else {
      c->MouseUp(b, TShiftState{}, x, y);
    }
    return "";
  }

  if (verb == "wheel") {
    int d;
    if (!ParseInt(arg, d)) return "wheel wants a number";
    TWinControl* t = w ? w : c->Parent();
    bool handled = false;
    if (t && t->OnMouseWheel) t->OnMouseWheel(t, none, d, TPoint{}, handled);
    if (!handled && KeyPreview() && OnMouseWheel && t != this)
      OnMouseWheel(this, none, d, TPoint{}, handled);
    return "";
  }

  if (verb == "svg") {
    // What stays visible on a control's canvas, as a picture to look at.
    TCanvas* canvas = nullptr;
    if (auto* g = dynamic_cast<TGraphicControl*>(c))
      canvas = g->Canvas;
    else if (auto* p = dynamic_cast<TPanel*>(c))
      canvas = p->Canvas;
    else if (auto* f = dynamic_cast<TForm*>(c))
      canvas = f->Canvas;
    if (!canvas) return name + " has no canvas";
    if (arg.empty()) return "svg wants a file path";
    std::ofstream out(arg, std::ios::binary | std::ios::trunc);
    out << CanvasToSvg(canvas->Visible(), std::max(1, c->Width()),
                       std::max(1, c->Height()));
    out.flush();
    if (!out) return "cannot write " + arg;
    return "";
  }

  if (verb == "expect") {
    size_t sp = arg.find(' ');
    std::string prop = arg.substr(0, sp);
    std::string want = sp == std::string::npos ? "" : arg.substr(sp + 1);
    std::string got;
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    if (prop == "text" || prop == "caption") {
      // A tree view's text is its selected node's.
      auto* tv = dynamic_cast<TTreeView*>(c);
      if (!tv)
        got = U8(c->Text());
      else if (tv->Selected())
        got = U8(tv->Selected()->Text());
    } else if (prop == "enabled") {
      got = b(c->EnabledChain());
    } else if (prop == "visible") {
      got = b(c->Showing());
    } else if (prop == "focused") {
      got = b(w && w->Focused());
    } else if (prop == "checked") {
      if (auto* x = dynamic_cast<TCheckBox*>(c))
        got = b(x->Checked());
      else if (auto* x = dynamic_cast<TRadioButton*>(c))
        got = b(x->Checked());
      else
        return name + " has no checked state";
    } else if (prop == "down") {
      auto* x = dynamic_cast<TSpeedButton*>(c);
      if (!x) return name + " is not a speed button";
      got = b(x->Down());
    } else if (prop == "index") {
      if (auto* x = dynamic_cast<TComboBox*>(c))
        got = std::to_string(x->ItemIndex());
      else if (auto* x = dynamic_cast<TListBox*>(c))
        got = std::to_string(x->ItemIndex());
      else if (auto* x = dynamic_cast<TListView*>(c))
        got = std::to_string(x->ItemIndex());
      else if (auto* x = dynamic_cast<TTreeView*>(c))
        got =
            std::to_string(x->Selected() ? x->Selected()->AbsoluteIndex() : -1);
      else
        return name + " has no item index";
    } else if (prop == "count") {
      if (auto* x = dynamic_cast<TComboBox*>(c))
        got = std::to_string(x->Items()->Count());
      else if (auto* x = dynamic_cast<TListBox*>(c))
        got = std::to_string(x->Count());
      else if (auto* x = dynamic_cast<TListView*>(c))
        got = std::to_string(x->Items()->Count());
      else if (auto* x = dynamic_cast<TTreeView*>(c))
        got = std::to_string(x->Items()->Count());
      else if (auto* x = dynamic_cast<TStringGrid*>(c))
        got = std::to_string(x->RowCount());
      else
        return name + " has no items";
    } else if (prop.rfind("item:", 0) == 0) {
      int i;
      if (!ParseInt(prop.substr(5), i)) return "item:<index> wanted";
      const TStrings* items = nullptr;
      if (auto* x = dynamic_cast<TComboBox*>(c)) items = x->Items();
      if (auto* x = dynamic_cast<TListBox*>(c)) items = x->Items();
      if (items) {
        if (i < 0 || i >= items->Count())
          return name + " has no item " + std::to_string(i);
        got = U8(items->Strings(i));
      } else if (auto* x = dynamic_cast<TListView*>(c)) {
        if (i < 0 || i >= x->Items()->Count())
          return name + " has no item " + std::to_string(i);
        got = U8(x->Items()->Item(i)->Caption);
      } else {
        return name + " has no items";
      }
    } else if (prop.rfind("cell:", 0) == 0) {
      auto* g = dynamic_cast<TStringGrid*>(c);
      int col, row;
      if (!g || sscanf(prop.c_str() + 5, "%d:%d", &col, &row) != 2)
        return "cell:<col>:<row> of a grid wanted";
      got = U8(g->Cells(col, row));
    } else if (prop == "position") {
      if (auto* x = dynamic_cast<TUpDown*>(c))
        got = std::to_string(x->Position());
      else if (auto* x = dynamic_cast<TScrollBar*>(c))
        got = std::to_string(x->Position());
      else
        return name + " has no position";
    } else if (prop == "page") {
      auto* x = dynamic_cast<TPageControl*>(c);
      if (!x) return name + " is not a page control";
      got = std::to_string(x->ActivePageIndex());
    } else {
      return "unknown property " + prop;
    }
    if (got != want)
      return name + " " + prop + " is \"" + got + "\", not \"" + want + "\"";
    return "";
  }

  return "unknown action " + verb;
}

std::string TForm::Describe() const {
  std::ostringstream s;
  s << U8(Name()) << " (" << U8(ClassName()) << ") caption=\"" << U8(Caption())
    << "\" result=" << modalResult_;
  if (active_) s << " focus=" << U8(active_->Name());
  s << "\n";
  std::vector<std::pair<const TControl*, int>> stack;
  for (int i = ControlCount() - 1; i >= 0; --i)
    stack.push_back({Controls(i), 1});
  while (!stack.empty()) {
    auto [c, depth] = stack.back();
    stack.pop_back();
    s << std::string(depth * 2, ' ') << U8(c->Name()) << " "
      << U8(c->ClassName());
    if (!c->Visible())
      s << " hidden";
    else if (!c->Showing())
      s << " not-showing";
    if (!c->Enabled()) s << " disabled";
    std::string st = c->DescribeState();
    if (!st.empty()) s << " " << Cp1251ToUtf8(st);
    s << "\n";
    if (auto* w = dynamic_cast<const TWinControl*>(c))
      for (int i = w->ControlCount() - 1; i >= 0; --i)
        stack.push_back({w->Controls(i), depth + 1});
  }
  return s.str();
}

// ---------------------------------------------------------------------------
// Application and screen
// ---------------------------------------------------------------------------
TApplication::TApplication() : TComponent(nullptr) { SetName("Application"); }
bool TApplication::HelpContext(int context) {
  return HostShowHelp(HelpFile().c_str(), 1, context) != 0;
}
void TApplication::ShowException(const std::exception& e) {
  hostdrv::JournalEntry j;
  j.kind = "error";
  j.caption = Title().str();
  j.text = e.what();
  hostdrv::AddJournal(j);
}
int TApplication::MessageBox(const char* text, const char* caption, int flags) {
  std::string buttons = (flags & 0xF) == 4 ? "yesno" : "ok";
  std::string a =
      hostdrv::AskMessageBox(caption ? caption : "", text ? text : "", buttons);
  if (a == "yes") return mrYes;
  if (a == "no") return mrNo;
  if (a == "cancel") return mrCancel;
  return mrOk;
}
TScreen::TScreen() : TComponent(nullptr) { SetName("Screen"); }

// ---------------------------------------------------------------------------
// Common dialogs
// ---------------------------------------------------------------------------
namespace {
OpenDialogDriver& OpenDriver() {
  static OpenDialogDriver d;
  return d;
}
ColorDialogDriver& ColorDriver() {
  static ColorDialogDriver d;
  return d;
}
}  // namespace
void SetOpenDialogDriver(OpenDialogDriver d) { OpenDriver() = std::move(d); }
void SetColorDialogDriver(ColorDialogDriver d) { ColorDriver() = std::move(d); }

bool TOpenDialog::Execute() {
  bool ok;
  if (OpenDriver()) {
    ok = OpenDriver()(*this);
  } else {
    hostdrv::ScriptItem it;
    ok = hostdrv::TakeInput(hostdrv::ScriptItem::File, it,
                            "file dialog: " + U8(Title()), true) &&
         !it.text.empty();
    if (ok) SetFileName(Utf8ToCp1251(it.text));
  }
  if (ok && Options().Contains(ofFileMustExist) && !FileExists(FileName()))
    ok = false;
  return ok;
}

bool TColorDialog::Execute() {
  if (ColorDriver()) return ColorDriver()(*this);
  hostdrv::ScriptItem it;
  if (!hostdrv::TakeInput(hostdrv::ScriptItem::Answer, it, "colour dialog",
                          true))
    return false;
  const std::string& t = it.text;
  if (t.size() == 7 && t[0] == '#') {
    unsigned v = (unsigned)strtoul(t.c_str() + 1, nullptr, 16);
    SetColor(RGBColor((v >> 16) & 255, (v >> 8) & 255, v & 255));
    return true;
  }
  int n;
  if (ParseInt(t, n)) {
    SetColor(n);
    return true;
  }
  return false;
}

}  // namespace vcl

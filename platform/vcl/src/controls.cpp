// controls.cpp - components and the standard controls.
#include "vcl/controls.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vcl {

namespace {
// State text helpers for DescribeState.
std::string Q(const AnsiString& s) { return "\"" + s.str() + "\""; }
}  // namespace

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------
TComponent::TComponent(TComponent* owner) : owner_(owner) {
  // Registers with the owner, and the destructor undoes it through Remove. The owner's destructor
  // deletes whatever it still holds in components_, so an owned component must come from new and
  // must not be a local variable.
  if (owner_) owner_->Insert(this);
}
TComponent::~TComponent() {
  // Owned components go first, last made first.
  while (!components_.empty()) {
    // The last entry is fetched afresh on each pass because a component's destructor may delete
    // other components of the same owner. The loop ends only because the deleted component calls
    // Remove on this owner, which shortens components_.
    TComponent* c = components_.back();
    delete c;  // removes itself from components_
  }
  // A component deleted on its own leaves the owner's list here; otherwise the owner would later
  // delete it a second time.
  if (owner_) owner_->Remove(this);
}
void TComponent::Remove(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  // owner_ is cleared only when the component was found in this list, so passing a component that
  // belongs to another owner changes nothing.
  if (it != components_.end()) {
    components_.erase(it);
    c->owner_ = nullptr;
  }
}
TComponent* TComponent::FindComponent(const AnsiString& name) const {
  for (TComponent* c : components_)
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}
TComponent* TComponent::FindComponentDeep(const AnsiString& name) const {
  // The direct components are all tried before any of them is searched inside, so a direct match
  // wins over a deeper one of the same name. Below that level the search goes depth first, in list
  // order.
  if (TComponent* c = FindComponent(name)) return c;
  for (TComponent* c : components_)
    if (TComponent* d = c->FindComponentDeep(name)) return d;
  return nullptr;
}

// ---------------------------------------------------------------------------
// TControl
// ---------------------------------------------------------------------------
TControl::TControl(TComponent* owner) : TComponent(owner) {}
TControl::~TControl() { SetParent(nullptr); }

// Moves the control between the children_ lists of the old and new parent, appending it last in
// the new one. The caller must not pass the control itself or one inside it: ParentForm,
// EnabledChain and ClientToScreen follow parent_ until it is null and would never end on a loop.
void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (parent_) {
    auto& ch = parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    // The form must be looked up before parent_ changes, since ParentForm climbs through parent_.
    // The focus is dropped on any change of parent, even to another one in the same form.
    if (TForm* f = ParentForm()) {
      // A control leaving its form cannot keep the focus.
      if (f != this && f->ActiveControl() == this) f->SetActiveControl(nullptr);
    }
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
}
TForm* TControl::ParentForm() const {
  // The walk starts at the control itself, so a form gets itself as the answer. That is why
  // SetParent and SetFocus compare the result with this.
  const TControl* c = this;
  while (c) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    c = c->parent_;
  }
  return nullptr;
}
void TControl::SetBounds(int l, int t, int w, int h) {
  left_ = l;
  top_ = t;
  // Negative sizes are stored as 0, so a width of -5 becomes 0, while the position may be
  // negative.
  width_ = std::max(0, w);
  height_ = std::max(0, h);
}
void TControl::SetVisible(bool v) { visible_ = v; }
void TControl::SetEnabled(bool v) { enabled_ = v; }
bool TControl::Showing() const {
  if (!visible_) return false;
  // A visible control without a parent counts as showing, so a top-level control depends on its
  // own flag alone.
  return parent_ ? parent_->Showing() : true;
}
bool TControl::EnabledChain() const {
  // The control's own flag is tested first, then each parent's. One disabled container is enough
  // to disable everything inside it, without touching the children's own flags.
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}
void TControl::SetText(const AnsiString& s) {
  // Writing the text it already has does nothing, so TextChanged does not run. This also ends the
  // loop when a change handler writes the same text back. The new text is stored before
  // TextChanged, so handlers read the new value.
  if (s == text_) return;
  text_ = s;
  TextChanged();
}
void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}
TPoint TControl::ClientToScreen(TPoint p) const {
  // Adds the offset of the control and of each parent up to the outermost. Point (1, 2) in a
  // control at (10, 20), on a panel at (5, 5), in a form at (100, 100), gives (116, 127).
  for (const TControl* c = this; c; c = c->parent_) {
    p.x += c->left_;
    p.y += c->top_;
  }
  return p;
}
std::string TControl::DescribeState() const {
  return Text().IsEmpty() ? std::string() : "text=" + Q(Text());
}

// ---------------------------------------------------------------------------
// TWinControl
// ---------------------------------------------------------------------------
TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}
// Children must be detached here, while children_ still exists. Owned children are deleted later,
// in the TComponent destructor, and their SetParent(nullptr) would otherwise reach into a list
// already destroyed. Each SetParent(nullptr) removes the child from children_, which ends the
// loop.
TWinControl::~TWinControl() {
  // Children owned elsewhere just lose their parent.
  while (!children_.empty()) children_.back()->SetParent(nullptr);
}
bool TWinControl::CanFocus() const {
  return TakesFocus() && Showing() && EnabledChain();
}
bool TWinControl::Focused() const {
  TForm* f = ParentForm();
  return f && f->ActiveControl() == this;
}
void TWinControl::SetFocus() {
  if (TForm* f = ParentForm()) {
    // A form does not focus itself, and a control outside any form ignores the call.
    if (f != this) f->FocusControl(this);
  }
}
void TWinControl::DefaultKeyDown(uint16_t&, TShiftState) {}
void TWinControl::DefaultKeyPress(char&) {}

// ---------------------------------------------------------------------------
// Simple controls
// ---------------------------------------------------------------------------
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
}
void TButton::Click() {
  // The form gets its modal result before OnClick runs, so the handler sees it and can still
  // replace it, for instance to keep a dialog open.
  if (ModalResult() != mrNone) {
    if (TForm* f = ParentForm()) f->SetModalResult(ModalResult());
  }
  TControl::Click();
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {}
// Changing the state from code raises OnClick just as a press does; setting the same state does
// not. TControl::Click is called by its full name because TCheckBox::Click would step the state
// again.
void TCheckBox::SetState(TCheckBoxState s) {
  if (s == state_) return;
  state_ = s;
  TControl::Click();
}
void TCheckBox::Click() {
  // The cycle is unchecked, checked, grayed, unchecked; without AllowGrayed it skips grayed. A box
  // that is grayed already goes to unchecked in either case. OnClick comes from SetState, so it is
  // not raised a second time here.
  if (state_ == cbUnchecked)
    SetState(cbChecked);
  else if (state_ == cbChecked && AllowGrayed())
    SetState(cbGrayed);
  else
    SetState(cbUnchecked);
}
std::string TCheckBox::DescribeState() const {
  return std::string("checked=") + (Checked() ? "1" : "0") +
         " caption=" + Q(Caption());
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {}
void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  // Only switching on clears the group and raises OnClick; switching off is silent. The group is
  // the radio buttons with the same direct parent, so buttons on separate panels are independent.
  if (v) {
    if (TWinControl* p = Parent()) {
      for (int i = 0; i < p->ControlCount(); ++i) {
        auto* r = dynamic_cast<TRadioButton*>(p->Controls(i));
        // The other button's field is written directly, not through SetChecked, and so it raises
        // no event for losing its mark.
        if (r && r != this && r->checked_) r->checked_ = false;
      }
    }
    TControl::Click();
  }
}
// Clicking a button that is already checked does nothing, because SetChecked returns early;
// OnClick is not raised then.
void TRadioButton::Click() { SetChecked(true); }
std::string TRadioButton::DescribeState() const {
  return std::string("checked=") + (Checked() ? "1" : "0") +
         " caption=" + Q(Caption());
}

// ---------------------------------------------------------------------------
// TEdit
// ---------------------------------------------------------------------------
TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
}
void TEdit::TextChanged() {
  // Runs for each real text change, typed or set by the program. The caret goes to the end and the
  // selection is dropped before OnChange, so code that wants the caret elsewhere has to set it
  // after SetText.
  SetModified(true);
  SetSelStart(text_.Length());
  SetSelLength(0);
  if (OnChange) OnChange(this);
}
void TEdit::DefaultKeyPress(char& key) {
  // The key works on a copy of the text, so each early return leaves the control as it was.
  // Positions are 0-based, and both ends of the selection are clamped to the text before they are
  // used for erase and insert.
  if (ReadOnly() || key == 0) return;
  std::string t = Text().str();
  int ss = std::clamp(SelStart(), 0, (int)t.size());
  int sl = std::clamp(SelLength(), 0, (int)t.size() - ss);
  if (key == (char)VK_BACK) {
    if (sl > 0)
      t.erase(ss, sl);
    else if (ss > 0)
      t.erase(--ss, 1);
    else
      return;
    // SetText comes first because TextChanged moves the caret to the end; the wanted position is
    // restored afterwards. An OnChange handler therefore still sees the caret at the end.
    SetText(t);
    SetSelStart(ss);
    return;
  }
  // The cast matters: Cyrillic letters of Windows-1251 have codes above 127, which are negative in
  // a signed char and would be rejected as control keys. Backspace is below 32 too and so is
  // handled before this test.
  if ((unsigned char)key < 32) return;  // Enter, Esc and the like
  // The selection is removed before the length is checked, so a full field still accepts a key
  // that replaces something. With MaxLength 5, "abcde" and two letters selected, three remain and
  // the key goes in. MaxLength 0 means no limit.
  t.erase(ss, sl);
  if (MaxLength() > 0 && (int)t.size() >= MaxLength()) return;
  t.insert(t.begin() + ss, key);
  SetText(t);
  SetSelStart(ss + 1);
}
void TEdit::DefaultKeyDown(uint16_t& key, TShiftState) {
  if (key == VK_DELETE && !ReadOnly()) {
    std::string t = Text().str();
    int ss = std::clamp(SelStart(), 0, (int)t.size());
    int sl = std::clamp(SelLength(), 0, (int)t.size() - ss);
    // With nothing selected, Delete takes the one character after the caret; at the end of the
    // text there is none, and the key does nothing.
    if (sl == 0 && ss < (int)t.size()) sl = 1;
    if (sl == 0) return;
    t.erase(ss, sl);
    SetText(t);
    SetSelStart(ss);
  } else if (key == VK_HOME) {
    SetSelStart(0);
    SetSelLength(0);
  } else if (key == VK_END) {
    SetSelStart(Text().Length());
    SetSelLength(0);
  }
}
std::string TEdit::DescribeState() const {
  std::string r = "text=" + Q(Text());
  if (ReadOnly()) r += " readonly";
  return r;
}

// ---------------------------------------------------------------------------
// TComboBox
// ---------------------------------------------------------------------------
TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner), items_(new TStringList) {
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  // Lets the combo box follow changes made directly to its list. The callback captures this, so
  // the destructor clears it before the combo box goes away.
  items_->Changed = [this] { ItemsChanged(); };
}
TComboBox::~TComboBox() { items_->Changed = nullptr; }
void TComboBox::ItemsChanged() {
  // Runs after changes to the list. If three items shrink to two while index 2 is chosen, the
  // index becomes -1. The styles with a free text field keep their text; the others may show only
  // an item, so their text is cleared.
  if (itemIndex_ >= items_->Count()) {
    itemIndex_ = -1;
    if (style_ != csDropDown && style_ != csSimple) text_ = "";
  }
}
void TComboBox::SetItemIndex(int i) {
  // An index out of range means no choice, and then the text is cleared in every style. No event
  // is raised here; PersonSelect adds the events.
  if (i < -1 || i >= items_->Count()) i = -1;
  itemIndex_ = i;
  text_ = i >= 0 ? items_->Strings(i) : AnsiString();
}
void TComboBox::SetText(const AnsiString& s) {
  int i = items_->IndexOf(s);
  // With a free text field any text is kept, and the index follows the item equal to it or becomes
  // -1. In the other styles only an item can be shown: a match puts the item's own spelling into
  // text_, and an unknown text clears the choice.
  if (style_ == csDropDown || style_ == csSimple) {
    text_ = s;
    itemIndex_ = i;
  } else {
    SetItemIndex(i);
  }
}
void TComboBox::SetSorted(bool v) {
  // Sorting moves the items, so the choice is remembered by its text and looked up again
  // afterwards. The separate flag is needed because an empty text can itself be a chosen item.
  AnsiString sel = itemIndex_ >= 0 ? items_->Strings(itemIndex_) : "";
  bool had = itemIndex_ >= 0;
  items_->SetSorted(v);
  if (had) itemIndex_ = items_->IndexOf(sel);
}
void TComboBox::Repaint() {
  if (style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable) return;
  // The canvas is cleared before the handler is tested, so drawing from an earlier repaint does
  // not stay when OnDrawItem is unset. The handler is then called for the whole list; with an item
  // height of 16, item 2 covers 32 to 48.
  Canvas->ClearOps();
  if (!OnDrawItem) return;
  for (int i = 0; i < items_->Count(); ++i) {
    TOwnerDrawState st;
    if (i == itemIndex_) st << odSelected << odFocused;
    if (!EnabledChain()) st << odDisabled;
    TRect r{0, i * ItemHeight(), Width(), (i + 1) * ItemHeight()};
    OnDrawItem(this, i, r, st);
  }
}
void TComboBox::PersonSelect(int index) {
  // The new index is in place before the events, which come in the order OnChange, OnSelect,
  // OnClick. They are raised even when the index is the same, so the key handlers compare it
  // before calling.
  SetItemIndex(index);
  if (OnChange) OnChange(this);
  if (OnSelect) OnSelect(this);
  TControl::Click();
}
void TComboBox::PersonType(const AnsiString& text) {
  if (text == text_) return;
  SetText(text);
  if (OnChange) OnChange(this);
}
void TComboBox::DefaultKeyDown(uint16_t& key, TShiftState) {
  int n = items_->Count();
  if (n == 0) return;
  // With no choice the index is -1, and both Down and Up give 0, the first item. At either end the
  // result equals the current index, so no event is raised.
  int i = itemIndex_;
  if (key == VK_DOWN)
    i = std::min(n - 1, i + 1);
  else if (key == VK_UP)
    i = std::max(0, i - 1);
  else if (key == VK_HOME)
    i = 0;
  else if (key == VK_END)
    i = n - 1;
  else
    return;
  if (i != itemIndex_) PersonSelect(i);
}
void TComboBox::DefaultKeyPress(char& key) {
  if (key == 0 || (unsigned char)key < 32) {
    // Backspace removes the last character, since typing in this class works only at the end of
    // the text. In styles without a text field it is ignored like other control keys.
    if (key == (char)VK_BACK && (style_ == csDropDown || style_ == csSimple) &&
        !text_.IsEmpty()) {
      AnsiString t = text_;
      t.SetLength(t.Length() - 1);
      PersonType(t);
    }
    return;
  }
  if (style_ == csDropDown || style_ == csSimple) {
    if (MaxLength() > 0 && text_.Length() >= MaxLength()) return;
    PersonType(text_ + AnsiString(key));
    return;
  }
  // Drop-down lists: the first item starting with the letter.
  for (int i = 0; i < items_->Count(); ++i) {
    const AnsiString& s = items_->Strings(i);
    // The empty test must come first: s[1] is the first character and throws on an empty text. The
    // search starts at the top each time, so pressing the same letter again stays on the first
    // match instead of moving to the next.
    if (!s.IsEmpty() && UpCase1251(s[1]) == UpCase1251(key)) {
      if (i != itemIndex_) PersonSelect(i);
      return;
    }
  }
}
std::string TComboBox::DescribeState() const {
  // Two items with the second chosen give: index=1 text="b" items=[a|b].
  std::string r =
      "index=" + std::to_string(itemIndex_) + " text=" + Q(text_) + " items=[";
  for (int i = 0; i < items_->Count(); ++i)
    r += (i ? "|" : "") + items_->Strings(i).str();
  return r + "]";
}

// ---------------------------------------------------------------------------
// TListBox, TCheckListBox
// ---------------------------------------------------------------------------
namespace {
// Bits of the state word that the string list keeps for each item. TListBox uses the first and
// TCheckListBox the other two on the same word, so the values must not overlap, and each write has
// to preserve the remaining bits.
const uint32_t kSelected = 1, kChecked = 2, kDisabledItem = 4;
}

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner), items_(new TStringList) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  items_->Changed = [this] { ItemsChanged(); };
}
TListBox::~TListBox() { items_->Changed = nullptr; }
void TListBox::ItemsChanged() {
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
}
void TListBox::SetItemIndex(int i) {
  if (i < -1 || i >= items_->Count()) i = -1;
  // With single selection the mark is taken from every item before the new one gets it. With
  // MultiSelect the existing marks stay and the new item is added to them, so setting -1 there
  // leaves the marks alone.
  if (!MultiSelect())
    for (int k = 0; k < items_->Count(); ++k)
      items_->SetItemState(k, items_->ItemState(k) & ~kSelected);
  itemIndex_ = i;
  if (i >= 0) items_->SetItemState(i, items_->ItemState(i) | kSelected);
}
void TListBox::SetSorted(bool v) {
  AnsiString sel = itemIndex_ >= 0 ? items_->Strings(itemIndex_) : "";
  bool had = itemIndex_ >= 0;
  items_->SetSorted(v);
  if (had) itemIndex_ = items_->IndexOf(sel);
}
bool TListBox::Selected(int i) const {
  if (i < 0 || i >= items_->Count()) return false;
  // The item index decides in single selection and the kSelected bit in multiple selection.
  return MultiSelect() ? (items_->ItemState(i) & kSelected) != 0
                       : i == itemIndex_;
}
void TListBox::SetSelected(int i, bool v) {
  if (i < 0 || i >= items_->Count()) return;
  if (!MultiSelect()) {
    // In single selection, switching off the current item means no choice, while switching off
    // another one leaves the choice alone: with item 3 chosen, SetSelected(1, false) ends in
    // SetItemIndex(3).
    SetItemIndex(v ? i : (i == itemIndex_ ? -1 : itemIndex_));
    return;
  }
  uint32_t s = items_->ItemState(i);
  items_->SetItemState(i, v ? s | kSelected : s & ~kSelected);
}
int TListBox::ItemAtPos(TPoint p, bool existing) const {
  if (p.x < 0 || p.x >= Width() || p.y < 0) return -1;
  // Turns the height into a row: y = 35 with 16-pixel items gives 2. The lower limit of 1 prevents
  // division by zero. Below the last item the answer is -1 when an existing item is wanted,
  // otherwise Count(), which suits an insertion point.
  int i = p.y / std::max(1, ItemHeight());
  if (i >= items_->Count()) return existing ? -1 : items_->Count();
  return i;
}
TRect TListBox::ItemRect(int i) const {
  return {0, i * ItemHeight(), ClientWidth(), (i + 1) * ItemHeight()};
}
void TListBox::Repaint() {
  if (Style() == lbStandard) return;
  Canvas->ClearOps();
  if (!OnDrawItem) return;
  for (int i = 0; i < items_->Count(); ++i) {
    TOwnerDrawState st;
    if (Selected(i)) st << odSelected;
    // The focus mark needs both the current item and this box being the form's active control,
    // unlike the selection mark.
    if (i == itemIndex_ && Focused()) st << odFocused;
    if (!EnabledChain()) st << odDisabled;
    OnDrawItem(this, i, ItemRect(i), st);
  }
}
void TListBox::PersonSelect(int index) {
  SetItemIndex(index);
  TControl::Click();
}
void TListBox::DefaultKeyDown(uint16_t& key, TShiftState) {
  int n = items_->Count();
  if (n == 0) return;
  int i = itemIndex_;
  if (key == VK_DOWN)
    i = std::min(n - 1, i + 1);
  else if (key == VK_UP)
    i = std::max(0, i - 1);
  else
    return;
  if (i != itemIndex_) PersonSelect(i);
}
std::string TListBox::DescribeState() const {
  std::string r = "index=" + std::to_string(itemIndex_) + " items=[";
  for (int i = 0; i < items_->Count(); ++i)
    r += (i ? "|" : "") + items_->Strings(i).str();
  return r + "]";
}

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {}
bool TCheckListBox::Checked(int i) const {
  if (i < 0 || i >= items_->Count()) return false;
  return items_->ItemState(i) & kChecked;
}
void TCheckListBox::SetChecked(int i, bool v) {
  if (i < 0 || i >= items_->Count()) return;
  uint32_t s = items_->ItemState(i);
  items_->SetItemState(i, v ? s | kChecked : s & ~kChecked);
}
bool TCheckListBox::ItemEnabled(int i) const {
  if (i < 0 || i >= items_->Count()) return false;
  return !(items_->ItemState(i) & kDisabledItem);
}
void TCheckListBox::SetItemEnabled(int i, bool v) {
  if (i < 0 || i >= items_->Count()) return;
  uint32_t s = items_->ItemState(i);
  items_->SetItemState(i, v ? s & ~kDisabledItem : s | kDisabledItem);
}
void TCheckListBox::PersonCheck(int index, bool v) {
  // The item becomes current before its check mark changes, so OnClickCheck can read ItemIndex to
  // learn which item it was. That event needs a real change; OnClick follows every time.
  SetItemIndex(index);
  if (Checked(index) != v) {
    SetChecked(index, v);
    if (OnClickCheck) OnClickCheck(this);
  }
  TControl::Click();
}
void TCheckListBox::Repaint() {
  Canvas->ClearOps();
  for (int i = 0; i < items_->Count(); ++i) {
    TRect r = ItemRect(i);
    // The check mark is drawn by the box itself, left of the item.
    Canvas->Rectangle(r.Left + 2, r.Top + 1, r.Left + 13, r.Top + 12);
    if (Checked(i)) {
      Canvas->MoveTo(r.Left + 4, r.Top + 6);
      Canvas->LineTo(r.Left + 11, r.Top + 6);
    }
    // The first 16 pixels of the row are kept for the check mark, and the handler gets only the
    // rest. The mark is drawn even for owner-drawn items, so a handler should not draw its own.
    TRect ir{r.Left + 16, r.Top, r.Right, r.Bottom};
    TOwnerDrawState st;
    if (Selected(i)) st << odSelected;
    if (Checked(i)) st << odChecked;
    if (Style() != lbStandard && OnDrawItem)
      OnDrawItem(this, i, ir, st);
    else
      Canvas->TextOut(ir.Left + 2, ir.Top, items_->Strings(i));
  }
}
std::string TCheckListBox::DescribeState() const {
  std::string r = "index=" + std::to_string(itemIndex_) + " items=[";
  for (int i = 0; i < items_->Count(); ++i)
    r += std::string(i ? "|" : "") + (Checked(i) ? "[x]" : "[ ]") +
         items_->Strings(i).str();
  return r + "]";
}

// ---------------------------------------------------------------------------
// Containers, speed buttons
// ---------------------------------------------------------------------------
TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 185, 41);
}
TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 185, 105);
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), glyph_(new TBitmap) {
  SetBounds(0, 0, 23, 22);
}
TSpeedButton::~TSpeedButton() = default;
void TSpeedButton::SetDown(bool v) {
  if (v == down_) return;
  // A button outside a group cannot stay down, so a request to press it is dropped.
  if (GroupIndex() == 0) {
    down_ = false;
    return;
  }
  down_ = v;
  // Pressing one button releases the others of the same group on the same parent, with no event
  // for them. AllowAllUp is not consulted in this method, so code may release the last pressed
  // button; only Click enforces that rule.
  if (v && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
      if (b && b != this && b->GroupIndex() == GroupIndex()) b->down_ = false;
    }
  }
}
void TSpeedButton::SetGlyph(TBitmap* b) {
  // With a bitmap, the existing glyph object stays and takes over the contents. With null it is
  // replaced by an empty one and the old object is destroyed, so a pointer taken to it earlier is
  // no longer valid.
  if (b)
    glyph_->Assign(*b);
  else
    glyph_ = std::make_unique<TBitmap>();
}
void TSpeedButton::Click() {
  // In a group, clicking the pressed button releases it only when AllowAllUp is set. The state is
  // settled before OnClick, so the handler reads the new Down.
  if (GroupIndex() != 0) {
    if (!down_)
      SetDown(true);
    else if (AllowAllUp())
      down_ = false;
  }
  TControl::Click();
}
std::string TSpeedButton::DescribeState() const {
  std::string r = std::string("down=") + (down_ ? "1" : "0");
  if (!Caption().IsEmpty()) r += " caption=" + Q(Caption());
  return r;
}

// ---------------------------------------------------------------------------
// TUpDown, TScrollBar
// ---------------------------------------------------------------------------
TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 16, 24);
  SetTabStop(false);
}
void TUpDown::SetAssociate(TWinControl* c) {
  associate_ = c;
  // The associated control shows the current position at once, replacing whatever text it had.
  if (c) c->SetText(IntToStr(position_));
}
void TUpDown::SetPosition(int p) {
  // std::clamp requires that the upper limit is not below the lower one, hence the inner max. With
  // Min 10 and Max 0 the position becomes 10. The text is written even when the position is
  // unchanged, which restores a text edited by hand.
  p = std::clamp(p, Min(), std::max(Min(), Max()));
  position_ = p;
  if (associate_) associate_->SetText(IntToStr(p));
}
void TUpDown::PersonStep(TUDBtnType b) {
  // Plays one press of an arrow: mouse down, OnChanging, the new position, OnClickButton, mouse
  // up. A refusal in OnChanging skips the position and OnClickButton, but the mouse-up event still
  // follows.
  MouseDown(mbLeft, TShiftState{ssLeft}, 0, 0);
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (allow) {
    int p = position_ + (b == btNext ? Increment() : -Increment());
    // Wrapping jumps to the opposite limit and does not carry the remainder: in the range 0 to 10,
    // a step of 3 from 9 gives 12 and so 0. Without Wrap, SetPosition limits the same step to 10.
    if (Wrap()) {
      if (p > Max()) p = Min();
      if (p < Min()) p = Max();
    }
    SetPosition(p);
    if (OnClickButton) OnClickButton(this, b);
  }
  MouseUp(mbLeft, TShiftState{}, 0, 0);
}
void TUpDown::PersonMoveTo(int p) {
  p = std::clamp(p, Min(), std::max(Min(), Max()));
  // Each step moves by Increment; bounded so a refusing handler cannot
  // keep the loop going.
  int guard = std::abs(Max() - Min()) / std::max(1, Increment()) + 2;
  // For a range of 0 to 100 and a step of 5 the guard allows 22 steps. A step that leaves the
  // position unchanged, because it was refused or hit a limit, ends the loop earlier. Going from 0
  // to 25 by tens passes 10 and 20 and stops at 30, the first step past the target.
  while (position_ != p && guard-- > 0) {
    int before = position_;
    PersonStep(p > position_ ? btNext : btPrev);
    if (position_ == before) break;
    // Overshoot past p with a coarse increment: stop at the nearest.
    if ((before < p && position_ > p) || (before > p && position_ < p)) break;
  }
}
std::string TUpDown::DescribeState() const {
  return "position=" + std::to_string(position_) +
         " range=" + std::to_string(Min()) + ".." + std::to_string(Max());
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 17);
}
void TScrollBar::SetPosition(int p) {
  p = std::clamp(p, Min(), std::max(Min(), Max()));
  // Unlike the up-down control, an unchanged position stops here, so OnChange means a real move.
  if (p == position_) return;
  position_ = p;
  if (OnChange) OnChange(this);
}
void TScrollBar::SetParams(int position, int min, int max) {
  // The limits have to be set before the position, because SetPosition clamps to them. When the
  // old range is 0 to 100, SetParams(150, 0, 200) would otherwise end at 100.
  SetMin(min);
  SetMax(max);
  SetPosition(position);
}
void TScrollBar::PersonScroll(int p) {
  p = std::clamp(p, Min(), std::max(Min(), Max()));
  // The scTrack event comes before the position moves and scEndScroll after it, with the position
  // actually reached. OnChange falls between them, and only if the position differs.
  if (OnScroll) OnScroll(this, scTrack, p);
  SetPosition(p);
  int end = position_;
  if (OnScroll) OnScroll(this, scEndScroll, end);
}
std::string TScrollBar::DescribeState() const {
  return "position=" + std::to_string(position_) +
         " range=" + std::to_string(Min()) + ".." + std::to_string(Max());
}

// ---------------------------------------------------------------------------
// Page control
// ---------------------------------------------------------------------------
TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {}
// Takes the page out of the page control's list, which holds plain pointers, before the page is
// gone.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }
void TTabSheet::SetPageControl(TPageControl* pc) {
  if (pc == pc_) return;
  if (pc_) {
    auto& v = pc_->pages_;
    // The index has to be read before the page is erased. If the active page leaves, the one that
    // moves into its place becomes active, or the new last one: removing page 2 of three gives 1.
    // If an earlier page leaves, the active index drops by one so the same page stays active. No
    // OnHide or OnShow is raised.
    int idx = PageIndex();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (pc_->active_ == idx)
      pc_->active_ = v.empty() ? -1 : std::min(idx, (int)v.size() - 1);
    else if (pc_->active_ > idx)
      --pc_->active_;
  }
  pc_ = pc;
  if (pc) {
    pc->pages_.push_back(this);
    SetParent(pc);
    // The first page added becomes the active one, without an OnShow event.
    if (pc->active_ < 0) pc->active_ = 0;
  }
}
int TTabSheet::PageIndex() const {
  if (!pc_) return -1;
  auto& v = pc_->pages_;
  return (int)(std::find(v.begin(), v.end(), this) - v.begin());
}
bool TTabSheet::Showing() const {
  if (!Visible()) return false;
  // Adds one condition to the usual ones: a page in a page control shows only while it is the
  // active page, whatever its Visible flag says.
  if (pc_ && pc_->ActivePage() != this) return false;
  return Parent() ? Parent()->Showing() : true;
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 289, 193);
}
TPageControl::~TPageControl() {
  // Pages can outlive the page control or be deleted after its page list is gone. Clearing their
  // back pointer keeps their destructors from touching that list.
  for (TTabSheet* p : pages_) p->pc_ = nullptr;
}
TTabSheet* TPageControl::ActivePage() const {
  return active_ >= 0 && active_ < PageCount() ? pages_[active_] : nullptr;
}
void TPageControl::SetActivePage(TTabSheet* p) {
  auto it = std::find(pages_.begin(), pages_.end(), p);
  if (it != pages_.end()) SetActivePageIndex((int)(it - pages_.begin()));
}
void TPageControl::SetActivePageIndex(int i) {
  if (i < -1 || i >= PageCount() || i == active_) return;
  // The old page is fetched before the index changes, but OnHide runs after it, so both handlers
  // already see the new active page. Index -1 is accepted and leaves no page active.
  TTabSheet* old = ActivePage();
  active_ = i;
  if (old && old->OnHide) old->OnHide(old);
  if (TTabSheet* n = ActivePage())
    if (n->OnShow) n->OnShow(n);
}
bool TPageControl::PersonSelect(int i) {
  // Choosing the page that is already active counts as success and raises no event; an index out
  // of range that is not the active one returns false.
  if (i < 0 || i >= PageCount() || i == active_) return i == active_;
  bool allow = true;
  // The person's path adds a question before the change and OnChange after it. SetActivePageIndex
  // called by the program raises neither, only OnHide and OnShow.
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return false;
  SetActivePageIndex(i);
  if (OnChange) OnChange(this);
  return true;
}
std::string TPageControl::DescribeState() const {
  std::string r = "page=" + std::to_string(active_) + " tabs=[";
  for (int i = 0; i < PageCount(); ++i)
    r += (i ? "|" : "") + pages_[i]->Caption().str();
  return r + "]";
}

// ---------------------------------------------------------------------------
// TStringGrid
// ---------------------------------------------------------------------------
namespace {
// One axis of a grid: the sizes of its lines (columns or rows), how many
// there are and are fixed, the first scrolling line shown and the width of
// the grid lines.
struct GridAxis {
  // The sizes are held by reference, so a GridAxis may live only as long as the grid's vector; the
  // grid makes a temporary one for each question. The callers fill the fields by position, so
  // their order must not change.
  const std::vector<int>& size;
  int count, fixed, first, line;

  // How many scrolling lines fit whole in `extent` after the fixed ones; at
  // least one when any line scrolls.
  int VisibleCount(int extent) const {
    // With lines of 64 plus a 1-pixel grid line, one fixed, first = 1 and an extent of 320, the
    // fixed line takes 65, and the next ones end at 130, 195, 260 and 325. The last does not fit,
    // so the result is 3.
    int at = 0;
    for (int i = 0; i < fixed && i < count; ++i) at += size[i] + line;
    int n = 0;
    for (int i = std::max(first, fixed); i < count; ++i) {
      at += size[i] + line;
      if (at > extent) break;
      ++n;
    }
    return std::max(n, count > fixed ? 1 : 0);
  }
  // Where line `index` starts: after the fixed lines before it, then the
  // scrolling ones shown before it.
  int Offset(int index) const {
    int at = 0;
    for (int i = 0; i < fixed && i < index; ++i) at += size[i] + line;
    if (index < fixed) return at;
    for (int i = std::max(first, fixed); i < index; ++i) at += size[i] + line;
    return at;
  }
};
}  // namespace

TStringGrid::TStringGrid(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  SetColCount(5);
  SetRowCount(5);
}
void TStringGrid::SetColCount(int n) {
  // A grid keeps at least one column. Cells that remain keep their contents and dropped ones are
  // lost. The current column is pulled back into range without asking OnSelectCell.
  n = std::max(1, n);
  cols_ = n;
  colW_.resize(n, defColW_);
  for (auto& r : cells_) r.resize(n);
  for (auto& r : objects_) r.resize(n, nullptr);
  col_ = std::clamp(col_, 0, n - 1);
}
void TStringGrid::SetRowCount(int n) {
  n = std::max(1, n);
  rows_ = n;
  rowH_.resize(n, defRowH_);
  // New rows are created with cols_ cells, and SetColCount resizes each existing row. This keeps
  // the table rectangular, which Cells and SetCells rely on when they test only cols_ and rows_.
  cells_.resize(n, std::vector<AnsiString>(cols_));
  objects_.resize(n, std::vector<TObject*>(cols_, nullptr));
  row_ = std::clamp(row_, 0, n - 1);
}
AnsiString TStringGrid::Cells(int c, int r) const {
  if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return AnsiString();
  return cells_[r][c];
}
void TStringGrid::SetCells(int c, int r, const AnsiString& s) {
  if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return;
  cells_[r][c] = s;
}
TObject* TStringGrid::Objects(int c, int r) const {
  if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return nullptr;
  return objects_[r][c];
}
void TStringGrid::SetObjects(int c, int r, TObject* o) {
  if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return;
  objects_[r][c] = o;
}
void TStringGrid::SetDefaultColWidth(int w) {
  defColW_ = w;
  // Overwrites the width of every existing column, so individual widths have to be set after the
  // default. Row heights work the same way.
  std::fill(colW_.begin(), colW_.end(), w);
}
void TStringGrid::SetDefaultRowHeight(int h) {
  defRowH_ = h;
  std::fill(rowH_.begin(), rowH_.end(), h);
}
int TStringGrid::ColWidths(int i) const {
  return i >= 0 && i < cols_ ? colW_[i] : defColW_;
}
void TStringGrid::SetColWidths(int i, int w) {
  if (i >= 0 && i < cols_) colW_[i] = w;
}
int TStringGrid::RowHeights(int i) const {
  return i >= 0 && i < rows_ ? rowH_[i] : defRowH_;
}
void TStringGrid::SetRowHeights(int i, int h) {
  if (i >= 0 && i < rows_) rowH_[i] = h;
}
int TStringGrid::VisibleColCount() const {
  return GridAxis{colW_, cols_, FixedCols(), LeftCol(), GridLineWidth()}
      .VisibleCount(ClientWidth());
}
int TStringGrid::VisibleRowCount() const {
  return GridAxis{rowH_, rows_, FixedRows(), TopRow(), GridLineWidth()}
      .VisibleCount(ClientHeight());
}
TRect TStringGrid::CellRect(int c, int r) const {
  if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return {};
  // Cells scrolled away and cells out of range both give an empty rectangle, which callers
  // recognise by Right <= Left. Cells beyond the right or bottom edge still get their real
  // rectangle; Repaint filters those itself.
  if ((c >= FixedCols() && c < LeftCol()) || (r >= FixedRows() && r < TopRow()))
    return {};  // scrolled out of sight
  int x =
      GridAxis{colW_, cols_, FixedCols(), LeftCol(), GridLineWidth()}.Offset(c);
  int y =
      GridAxis{rowH_, rows_, FixedRows(), TopRow(), GridLineWidth()}.Offset(r);
  return {x, y, x + colW_[c], y + rowH_[r]};
}
void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = row = -1;
  for (int c = 0; c < cols_; ++c) {
    TRect rc = CellRect(c, 0);
    // The grid line after a cell counts as part of it: a column from 0 to 64 with a 1-pixel line
    // is also hit at x = 64. Columns scrolled out of sight have an empty rectangle and cannot
    // match.
    if (rc.Right > rc.Left && x >= rc.Left && x < rc.Right + GridLineWidth())
      col = c;
  }
  for (int r = 0; r < rows_; ++r) {
    TRect rc = CellRect(0, r);
    if (rc.Bottom > rc.Top && y >= rc.Top && y < rc.Bottom + GridLineWidth())
      row = r;
  }
  if (x >= ClientWidth() || y >= ClientHeight()) col = row = -1;
}
bool TStringGrid::MoveTo(int c, int r) {
  // The current cell is kept out of the fixed rows and columns. The inner max keeps the limits in
  // order for std::clamp when every line is fixed.
  c = std::clamp(c, FixedCols(), std::max(FixedCols(), cols_ - 1));
  r = std::clamp(r, FixedRows(), std::max(FixedRows(), rows_ - 1));
  bool can = true;
  // The handler is asked with the clamped target, also when that is the current cell, and while
  // Col and Row still hold the old one. A refusal leaves the current cell unchanged.
  if (OnSelectCell) OnSelectCell(this, c, r, can);
  if (!can) return false;
  col_ = c;
  row_ = r;
  return true;
}
void TStringGrid::SetCol(int c) { MoveTo(c, row_); }
void TStringGrid::SetRow(int r) { MoveTo(col_, r); }
void TStringGrid::Repaint() {
  Canvas->ClearOps();
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      TRect rc = CellRect(c, r);
      if (rc.Right <= rc.Left || rc.Left >= ClientWidth() ||
          rc.Top >= ClientHeight())
        continue;
      TGridDrawState st;
      bool fixed = c < FixedCols() || r < FixedRows();
      if (fixed) st << gdFixed;
      bool current = c == col_ && r == row_;
      // With goRowSelect the whole current row is marked as selected, but only the current cell
      // can be marked as focused. Fixed cells are never selected.
      if (!fixed && (current || (Options().Contains(goRowSelect) && r == row_)))
        st << gdSelected;
      if (current && Focused()) st << gdFocused;
      if (DefaultDrawing()) {
        // A selected cell is highlighted only while the grid has the focus or goDrawFocusSelected
        // is set. The brush colour stays set when OnDrawCell runs, so a handler that fills without
        // choosing a colour continues with it.
        Canvas->Brush->Color =
            fixed ? clBtnFace
                  : (st.Contains(gdSelected) &&
                             (Focused() ||
                              Options().Contains(goDrawFocusSelected))
                         ? clHighlight
                         : Color());
        Canvas->FillRect(rc);
        Canvas->TextRect(rc, rc.Left + 2, rc.Top + 2, cells_[r][c]);
      }
      // The handler runs after the default drawing and so can paint over it; the focus rectangle
      // comes last so that it stays on top.
      if (OnDrawCell) OnDrawCell(this, c, r, rc, st);
      if (DefaultDrawing() && st.Contains(gdFocused)) Canvas->DrawFocusRect(rc);
    }
  }
}
void TStringGrid::PersonEdit(int col, int row, const AnsiString& s) {
  MoveTo(col, row);
  SetCells(col, row, s);
  if (OnSetEditText) OnSetEditText(this, col, row, s);
}
bool TStringGrid::PersonSelect(int col, int row) {
  bool ok = MoveTo(col, row);
  // OnClick follows even when OnSelectCell refused the move; the return value tells whether the
  // cell changed hands.
  TControl::Click();
  return ok;
}
void TStringGrid::DefaultKeyDown(uint16_t& key, TShiftState) {
  if (key == VK_DOWN) MoveTo(col_, row_ + 1);
  if (key == VK_UP) MoveTo(col_, row_ - 1);
  if (key == VK_RIGHT) MoveTo(col_ + 1, row_);
  if (key == VK_LEFT) MoveTo(col_ - 1, row_);
}
std::string TStringGrid::DescribeState() const {
  // A grid of two by two with the last cell current gives: cell=1,1 rows=[a|b / c|d].
  std::string r =
      "cell=" + std::to_string(col_) + "," + std::to_string(row_) + " rows=[";
  for (int y = 0; y < rows_; ++y) {
    if (y) r += " / ";
    for (int x = 0; x < cols_; ++x) r += (x ? "|" : "") + cells_[y][x].str();
  }
  return r + "]";
}

// ---------------------------------------------------------------------------
// Tree view
// ---------------------------------------------------------------------------
TTreeNode* TTreeNode::getFirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}
TTreeNode* TTreeNode::getNextSibling() const {
  // Top-level nodes have no parent node, so their siblings are in the roots_ list of the tree's
  // node collection.
  const auto& sib = parent_ ? parent_->children_ : tree_->nodes_->roots_;
  for (size_t i = 0; i + 1 < sib.size(); ++i)
    if (sib[i].get() == this) return sib[i + 1].get();
  return nullptr;
}
TTreeNode* TTreeNode::getPrevSibling() const {
  const auto& sib = parent_ ? parent_->children_ : tree_->nodes_->roots_;
  for (size_t i = 1; i < sib.size(); ++i)
    if (sib[i].get() == this) return sib[i - 1].get();
  return nullptr;
}
TTreeNode* TTreeNode::GetNext() const {
  // Steps through the tree in reading order: first child, else next sibling, else the next sibling
  // of the nearest parent that has one. For A with children A1 and A2, followed by B, the order is
  // A, A1, A2, B. Closed branches are included, so code that needs visible nodes must test the
  // parents.
  if (!children_.empty()) return children_.front().get();
  for (const TTreeNode* n = this; n; n = n->parent_)
    if (TTreeNode* s = n->getNextSibling()) return s;
  return nullptr;
}
int TTreeNode::Index() const {
  const auto& sib = parent_ ? parent_->children_ : tree_->nodes_->roots_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return (int)i;
  return -1;
}
int TTreeNode::Level() const {
  int l = 0;
  for (TTreeNode* p = parent_; p; p = p->parent_) ++l;
  return l;
}
int TTreeNode::AbsoluteIndex() const {
  int i = 0;
  for (TTreeNode* n = tree_->nodes_->GetFirstNode(); n; n = n->GetNext(), ++i)
    if (n == this) return i;
  return -1;
}
void TTreeNode::Expand(bool recurse) {
  bool allow = true;
  // OnExpanding is asked only when the node is closed. A refusal keeps this node closed but does
  // not stop the recursion into its children. Children that the handler adds are included, because
  // the loop starts after it.
  if (!expanded_ && tree_->OnExpanding) tree_->OnExpanding(tree_, this, allow);
  if (allow) expanded_ = true;
  if (recurse)
    for (auto& c : children_) c->Expand(true);
}
void TTreeNode::Collapse(bool recurse) {
  bool allow = true;
  if (expanded_ && tree_->OnCollapsing) tree_->OnCollapsing(tree_, this, allow);
  if (allow) expanded_ = false;
  if (recurse)
    for (auto& c : children_) c->Collapse(true);
}
bool TTreeNode::Selected() const { return tree_->selected_ == this; }
void TTreeNode::SetSelected(bool v) {
  if (v)
    tree_->SetSelected(this);
  else if (Selected())
    tree_->SetSelected(nullptr);
}
// This destroys the node itself and its whole branch, so neither may be used after the call.
void TTreeNode::Delete() { tree_->nodes_->Delete(this); }

TTreeNodes::TTreeNodes(TTreeView* tree) : tree_(tree) {}
TTreeNodes::~TTreeNodes() = default;
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& s) {
  return AddObject(sibling, s, nullptr);
}
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& s,
                                 void* data) {
  // The sibling only tells which parent to use: the new node goes to the end of that parent's
  // list, not next to the sibling. Without a sibling it becomes a top-level node.
  return AddChildObject(sibling ? sibling->parent_ : nullptr, s, data);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& s) {
  return AddChildObject(parent, s, nullptr);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& s,
                                      void* data) {
  auto n = std::make_unique<TTreeNode>();
  n->text_ = s;
  n->Data = data;
  n->parent_ = parent;
  n->tree_ = tree_;
  // The plain pointer is taken before the move, because the unique pointer is empty afterwards.
  // The parent's list, or roots_, then owns the node.
  TTreeNode* r = n.get();
  (parent ? parent->children_ : roots_).push_back(std::move(n));
  return r;
}
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  // Selection inside the deleted branch goes away.
  for (TTreeNode* s = tree_->selected_; s; s = s->parent_)
    if (s == node) {
      // This has to happen before the erase, while the chain from the selected node up to its
      // parents can still be followed. The selection is cleared directly, so neither OnChanging
      // nor OnChange runs.
      tree_->selected_ = nullptr;
      break;
    }
  auto& sib = node->parent_ ? node->parent_->children_ : roots_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == node) {
      // Erasing the unique pointer frees the node with all its descendants. The loop must stop at
      // once, since node is no longer valid.
      sib.erase(sib.begin() + i);
      return;
    }
}
void TTreeNodes::Clear() {
  tree_->selected_ = nullptr;
  roots_.clear();
}
int TTreeNodes::Count() const {
  int n = 0;
  for (TTreeNode* t = GetFirstNode(); t; t = t->GetNext()) ++n;
  return n;
}
TTreeNode* TTreeNodes::Item(int i) const {
  // The index counts nodes in GetNext order, with those in closed branches included. Past the end
  // the result is null.
  if (i < 0) return nullptr;
  TTreeNode* t = GetFirstNode();
  while (t && i-- > 0) t = t->GetNext();
  return t;
}
TTreeNode* TTreeNodes::GetFirstNode() const {
  return roots_.empty() ? nullptr : roots_.front().get();
}

TTreeView::TTreeView(TComponent* owner)
    : TWinControl(owner), nodes_(new TTreeNodes(this)) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
}
TTreeView::~TTreeView() = default;
void TTreeView::SetSelected(TTreeNode* n) {
  if (n == selected_) return;
  bool allow = true;
  // OnChanging is asked while the old selection still stands, and a refusal leaves it. After that
  // the parents are opened by writing their flag, so OnExpanding cannot prevent it, and OnChange
  // comes last, when the node is already in view. Null removes the selection.
  if (OnChanging) OnChanging(this, n, allow);
  if (!allow) return;
  selected_ = n;
  // A selected node is shown: its parents open.
  for (TTreeNode* p = n ? n->Parent() : nullptr; p; p = p->Parent())
    p->expanded_ = true;
  if (OnChange) OnChange(this, n);
}
void TTreeView::FullExpand() {
  // Opens every node without asking OnExpanding. FullCollapse, in contrast, goes through Collapse,
  // so a handler may keep some nodes open. Closing nodes during that walk is harmless, as GetNext
  // does not look at expanded_.
  for (TTreeNode* n = nodes_->GetFirstNode(); n; n = n->GetNext())
    n->expanded_ = true;
}
void TTreeView::FullCollapse() {
  for (TTreeNode* n = nodes_->GetFirstNode(); n; n = n->GetNext())
    n->Collapse(false);
}
void TTreeView::Repaint() {
  Canvas->ClearOps();
  int y = 0;
  for (TTreeNode* n = nodes_->GetFirstNode(); n; n = n->GetNext()) {
    bool shown = true;
    // One closed parent at any level hides the node. Hidden nodes do not advance y, so the shown
    // ones follow each other in rows of 16 pixels.
    for (TTreeNode* p = n->Parent(); p; p = p->Parent())
      if (!p->Expanded()) shown = false;
    if (!shown) continue;
    bool def = true;
    TCustomDrawState st;
    if (n == selected_) st << cdsSelected;
    if (OnCustomDrawItem) OnCustomDrawItem(this, n, st, def);
    // The indent grows by 19 per level: a top-level node is drawn at 19 and its child at 38. A
    // node drawn by the handler still takes up its row.
    if (def) Canvas->TextOut(19 * (n->Level() + 1), y, n->Text());
    y += 16;
  }
}
void TTreeView::DefaultKeyDown(uint16_t& key, TShiftState) {
  TTreeNode* s = selected_;
  if (!s) {
    // With nothing selected, Down and Up both choose the first node, and other keys do nothing.
    if (key == VK_DOWN || key == VK_UP) SetSelected(nodes_->GetFirstNode());
    return;
  }
  if (key == VK_DOWN) {
    for (TTreeNode* n = s->GetNext(); n; n = n->GetNext()) {
      bool shown = true;
      for (TTreeNode* p = n->Parent(); p; p = p->Parent())
        if (!p->Expanded()) shown = false;
      if (shown) {
        SetSelected(n);
        break;
      }
    }
  } else if (key == VK_UP) {
    // There is no backward step over visible nodes, so Up walks from the start and remembers the
    // last shown node before the selected one. On the first node prev stays null and the selection
    // does not move.
    TTreeNode* prev = nullptr;
    for (TTreeNode* n = nodes_->GetFirstNode(); n && n != s; n = n->GetNext()) {
      bool shown = true;
      for (TTreeNode* p = n->Parent(); p; p = p->Parent())
        if (!p->Expanded()) shown = false;
      if (shown) prev = n;
    }
    if (prev) SetSelected(prev);
  } else if (key == VK_RIGHT) {
    s->Expand(false);
  } else if (key == VK_LEFT) {
    // Left first closes an open node; pressed on a closed one it moves to the parent.
    if (s->Expanded())
      s->Collapse(false);
    else if (s->Parent())
      SetSelected(s->Parent());
  }
}
std::string TTreeView::DescribeState() const {
  // Lists nodes in closed branches too, with two spaces for each level: selected="A1" nodes=[A|
  // A1].
  std::string r =
      "selected=" + (selected_ ? Q(selected_->Text()) : "none") + " nodes=[";
  bool first = true;
  for (TTreeNode* n = nodes_->GetFirstNode(); n; n = n->GetNext()) {
    r +=
        (first ? "" : "|") + std::string(n->Level() * 2, ' ') + n->Text().str();
    first = false;
  }
  return r + "]";
}

// ---------------------------------------------------------------------------
// List view
// ---------------------------------------------------------------------------
TListColumn* TListColumns::Add() {
  cols_.push_back(std::make_unique<TListColumn>());
  cols_.back()->Index = Count() - 1;
  return cols_.back().get();
}

TListItem::TListItem(TListView* owner) : owner_(owner) {}
void TListItem::SetSelected(bool v) {
  if (v == selected_) return;
  // Without MultiSelect the previously selected item is released first, with its own OnSelectItem
  // call, and only then is this one selected and reported. A handler therefore sees false for the
  // old item before true for the new one.
  if (v && !owner_->MultiSelect()) {
    for (int i = 0; i < owner_->Items()->Count(); ++i) {
      TListItem* o = owner_->Items()->Item(i);
      if (o != this && o->selected_) {
        o->selected_ = false;
        if (owner_->OnSelectItem) owner_->OnSelectItem(owner_, o, false);
      }
    }
  }
  selected_ = v;
  if (owner_->OnSelectItem) owner_->OnSelectItem(owner_, this, v);
}
void TListItem::SetFocused(bool v) {
  if (v)
    for (int i = 0; i < owner_->Items()->Count(); ++i)
      owner_->Items()->Item(i)->focused_ = false;
  // At most one item has the focus mark, because setting it clears it from the whole list first.
  // No event is raised.
  focused_ = v;
}
int TListItem::Index() const {
  // The position is searched for on each call instead of being stored, so it stays right after
  // insertions and deletions.
  auto& v = owner_->items_->items_;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return (int)i;
  return -1;
}
// Destroys this item, so it must not be used after the call.
void TListItem::Delete() { owner_->Items()->Delete(Index()); }

TListItem* TListItems::Add() { return Insert(Count()); }
TListItem* TListItems::Insert(int index) {
  // An index past the end appends: 10 in a list of three becomes 3. Items are held by unique
  // pointers, so pointers to other items stay valid when the vector grows.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, std::make_unique<TListItem>(owner_));
  return items_[index].get();
}
void TListItems::Delete(int i) {
  if (i >= 0 && i < Count()) items_.erase(items_.begin() + i);
}
void TListItems::Clear() { items_.clear(); }

TListView::TListView(TComponent* owner)
    : TWinControl(owner),
      cols_(new TListColumns),
      items_(new TListItems(this)) {
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
}
TListView::~TListView() = default;
TListItem* TListView::Selected() const {
  // With several items selected, the first in list order is returned, and ItemIndex follows the
  // same choice.
  for (int i = 0; i < items_->Count(); ++i)
    if (items_->Item(i)->Selected()) return items_->Item(i);
  return nullptr;
}
void TListView::SetSelected(TListItem* item) {
  if (!item) {
    // Null releases each selected item through SetSelected, which raises OnSelectItem for those
    // that change.
    for (int i = 0; i < items_->Count(); ++i)
      items_->Item(i)->SetSelected(false);
    return;
  }
  item->SetSelected(true);
}
int TListView::ItemIndex() const {
  TListItem* s = Selected();
  return s ? s->Index() : -1;
}
void TListView::SetItemIndex(int i) {
  SetSelected(i >= 0 && i < items_->Count() ? items_->Item(i) : nullptr);
}
TListItem* TListView::ItemFocused() const {
  for (int i = 0; i < items_->Count(); ++i)
    if (items_->Item(i)->Focused()) return items_->Item(i);
  return nullptr;
}
void TListView::PersonSelect(int index) {
  TListItem* it = items_->Item(index);
  // OnSelectItem is raised here if the selection changes, before the focus mark moves; OnClick
  // comes last, with both settled.
  it->SetSelected(true);
  it->SetFocused(true);
  TControl::Click();
}
void TListView::PersonCheck(int index, bool v) {
  TListItem* it = items_->Item(index);
  if (it->Checked() != v) {
    it->SetChecked(v);
    if (OnChange) OnChange(this, it, 1);
  }
  TControl::Click();
}
std::string TListView::DescribeState() const {
  // Sub-items follow the caption after semicolons: index=0 items=[a;1;2|b], with [x] or [ ] in
  // front of each caption when check boxes are on.
  std::string r = "index=" + std::to_string(ItemIndex()) + " items=[";
  for (int i = 0; i < items_->Count(); ++i) {
    const TListItem* it = items_->Item(i);
    r += i ? "|" : "";
    if (Checkboxes()) r += it->Checked() ? "[x]" : "[ ]";
    r += it->Caption.str();
    for (int k = 0; k < it->SubItems()->Count(); ++k)
      r += ";" + it->SubItems()->Strings(k).str();
  }
  return r + "]";
}

// ---------------------------------------------------------------------------
// Images and paint boxes
// ---------------------------------------------------------------------------
TImage::TImage(TComponent* owner)
    : TGraphicControl(owner), picture_(new TPicture) {
  SetBounds(0, 0, 105, 105);
  // Loading a picture resizes an auto-sized image but keeps its top left corner; with no graphic
  // the old size stays. The callback captures this, so the destructor clears it.
  picture_->Changed = [this] {
    if (autoSize_ && picture_->Graphic())
      SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  };
}
TImage::~TImage() { picture_->Changed = nullptr; }
void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v && picture_->Graphic())
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}
std::string TImage::DescribeState() const {
  TGraphic* g = picture_->Graphic();
  if (!g) return "picture=none";
  return "picture=" + Q(g->SourceName) + " " + std::to_string(g->Width()) +
         "x" + std::to_string(g->Height());
}

void TPaintBox::Repaint() {
  Canvas->ClearOps();
  if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}
TMenuItem::~TMenuItem() {
  // The item leaves its parent's list, and its sub-items only lose their link to it; they are not
  // deleted here. Clearing the links keeps a sub-item deleted later from calling Remove on a
  // destroyed menu.
  if (parent_) parent_->Remove(this);
  for (TMenuItem* i : items_) i->parent_ = nullptr;
}
void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) return;
  // Removal must come before the index is clamped, because moving an item within the same menu
  // shortens the list. Inserting the first of three items at 3 leaves two after the removal, so
  // the index becomes 2, the end.
  if (item->parent_) item->parent_->Remove(item);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}
void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it != items_.end()) {
    items_.erase(it);
    item->parent_ = nullptr;
  }
}
void TMenuItem::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TMenuItem* i = items_[index];
  // Only unlinks the item; the object itself stays alive, unlike in Clear.
  Remove(i);
}
void TMenuItem::Clear() {
  while (!items_.empty()) {
    TMenuItem* i = items_.back();
    // The item is unlinked before it may be deleted, which also shortens the list and so ends the
    // loop.
    Remove(i);
    // Items made without an owner belong to the menu.
    if (!i->Owner()) delete i;
  }
}
int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : (int)(it - items_.begin());
}
namespace {
AnsiString StripAmp(const AnsiString& s) {
  // Ampersands in a caption mark the shortcut letter, so "&Open" has to match "Open".
  std::string r;
  for (char c : s.str())
    if (c != '&') r += c;
  return r;
}
}  // namespace
TMenuItem* TMenuItem::Find(const AnsiString& caption) const {
  // Exact captions are tried over the whole menu before look-alikes, so an exact match further
  // down wins over a similar one above it. Only direct items are searched; FindPath goes deeper.
  for (TMenuItem* i : items_)
    if (SameText(StripAmp(i->Caption()), StripAmp(caption))) return i;
  // A caption typed with Cyrillic letters where the item has Latin
  // look-alikes, or the other way round.
  for (TMenuItem* i : items_)
    if (SameTextLookAlike(StripAmp(i->Caption()), StripAmp(caption))) return i;
  return nullptr;
}
void TMenuItem::Click() {
  if (Enabled() && OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), items_(new TMenuItem(nullptr)) {}
TPopupMenu::~TPopupMenu() {
  // Sub-items without an owner belong to the menu.
  std::vector<TMenuItem*> stack{items_.get()};
  // Items without an owner are collected while the links between menus still exist and are deleted
  // only after the walk, so no item is read after it has been freed. An item's destructor does not
  // delete its sub-items, so each collected one is freed once.
  std::vector<TMenuItem*> orphans;
  while (!stack.empty()) {
    TMenuItem* m = stack.back();
    stack.pop_back();
    for (int i = 0; i < m->Count(); ++i) {
      stack.push_back(m->Items(i));
      if (!m->Items(i)->Owner()) orphans.push_back(m->Items(i));
    }
  }
  items_.reset();
  for (TMenuItem* o : orphans) delete o;
}
TMenuItem* TPopupMenu::FindPath(const AnsiString& path) const {
  TMenuItem* m = items_.get();
  std::string p = path.str(), part;
  size_t pos = 0;
  while (m) {
    // Each part between slashes is looked up in the menu found so far. "File/Open" finds "File" at
    // the top and then "Open" inside it. A part that is not found makes m null and ends the loop
    // with null.
    size_t slash = p.find('/', pos);
    part = p.substr(
        pos, slash == std::string::npos ? std::string::npos : slash - pos);
    m = m->Find(part);
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return m;
}
void TPopupMenu::QueuePick(const AnsiString& path) { queued_.push_back(path); }
void TPopupMenu::Popup(int x, int y) {
  last_ = {x, y};
  // OnPopup runs before the queued path is resolved, so a handler can still build, show or enable
  // the items the path refers to.
  if (OnPopup) OnPopup(this);
  if (queued_.empty()) return;
  AnsiString path = queued_.front();
  // The pick leaves the queue before its item is clicked; otherwise a handler that opens the menu
  // again would get the same pick once more. One call of Popup uses at most one pick.
  queued_.erase(queued_.begin());
  if (path.IsEmpty()) return;
  TMenuItem* it = FindPath(path);
  // Only a visible item without sub-items that is not a separator can be picked. A disabled one is
  // stopped in Click.
  if (it && it->Visible() && !it->IsLine() && it->Count() == 0) it->Click();
}

}  // namespace vcl

// controls.h - components, controls, forms, menus and common dialogs of the
// class-library stand-in.  Headless: no window is ever made.
//
// Conventions (read once):
//  - A property X is read with X() and written with SetX(v).  A write does
//    what it does in the class library: SetText on an edit fires OnChange
//    when the text changes, SetPosition on an up-down moves its associate's
//    text (and so fires the associate's OnChange), SetChecked on a check box
//    fires OnClick, SetPosition on a scroll bar fires OnChange.  Programmatic
//    ItemIndex/Text of combo boxes do not fire OnChange; a person's choice
//    does.
//  - Events are public std::function members with the class library's names
//    and arguments (OnClick, OnChange, OnKeyDown(Sender, Key&, Shift) ...).
//    Setting a key argument to 0 drops the key.
//  - Components are made with their owner (`new TEdit(this)`) and deleted
//    with it; a control shows inside its parent (SetParent).  Make(...)
//    builds a named control in one line.
//  - A person's input comes through the form's driver interface (FormAccess
//    in forms.cpp): verbs set, select, check, click, dblclick, key, cell,
//    page, updown, scroll, menu, popup, mousedown/mousemove/mouseup, wheel,
//    svg, expect.  See TForm::Act.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/graphics.h"
#include "vcl/sysutils.h"

namespace vcl {

#define VCL_PROP(T, N, init)     \
 public:                         \
  T N() const { return N##_; }   \
  void Set##N(T v) { N##_ = v; } \
                                 \
 private:                        \
  T N##_ = init;                 \
                                 \
 public:
#define VCL_SPROP(N)                             \
 public:                                         \
  const AnsiString& N() const { return N##_; }   \
  void Set##N(const AnsiString& v) { N##_ = v; } \
                                                 \
 private:                                        \
  AnsiString N##_;                               \
                                                 \
 public:

class TComponent;
class TControl;
class TWinControl;
class TForm;
class TPopupMenu;
class TImageList;

// Modal results
enum {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8
};

// Key codes
enum : uint16_t {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_F1 = 112,
  VK_F2 = 113,
  VK_F3 = 114,
  VK_F4 = 115,
  VK_F5 = 116,
  VK_F10 = 121,
  VK_ADD = 107,
  VK_SUBTRACT = 109,
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TCursor {
  crDefault = 0,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeAll = -22,
  crHourGlass = -11,
  crHandPoint = -21
};
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

typedef std::function<void(TObject* Sender)> TNotifyEvent;
typedef std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>
    TKeyEvent;
typedef std::function<void(TObject* Sender, char& Key)> TKeyPressEvent;
typedef std::function<void(TObject* Sender, TMouseButton Button,
                           TShiftState Shift, int X, int Y)>
    TMouseEvent;
typedef std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>
    TMouseMoveEvent;
typedef std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                           TPoint MousePos, bool& Handled)>
    TMouseWheelEvent;
typedef std::function<void(TObject* Sender, TCloseAction& Action)> TCloseEvent;
typedef std::function<void(TObject* Sender, bool& CanClose)> TCloseQueryEvent;

enum TOwnerDrawFlag { odSelected, odGrayed, odDisabled, odChecked, odFocused };
typedef TSet<TOwnerDrawFlag> TOwnerDrawState;
typedef std::function<void(TWinControl* Control, int Index, TRect Rect,
                           TOwnerDrawState State)>
    TDrawItemEvent;

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  AnsiString ClassName() const override { return "TComponent"; }

  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& n) { name_ = n; }
  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return (int)components_.size(); }
  TComponent* Components(int i) const { return components_.at(i); }
  // Direct owned components only, name compared ignoring case.
  TComponent* FindComponent(const AnsiString& name) const;
  // Searches every owned component and what they own in turn.
  TComponent* FindComponentDeep(const AnsiString& name) const;
  VCL_PROP(int, Tag, 0)

 private:
  void Insert(TComponent* c) { components_.push_back(c); }
  void Remove(TComponent* c);
  AnsiString name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};

// ---------------------------------------------------------------------------
// TControl: what every visible control has.
// ---------------------------------------------------------------------------
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  AnsiString ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* p);
  // The form this control is on (or itself when it is a form).
  TForm* ParentForm() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int l, int t, int w, int h);
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  virtual void SetClientWidth(int v) { SetWidth(v); }
  virtual void SetClientHeight(int v) { SetHeight(v); }
  TRect BoundsRect() const {
    return {left_, top_, left_ + width_, top_ + height_};
  }
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  // Visible here and in every parent (a tab sheet only while it is the
  // active page).
  virtual bool Showing() const;
  // Enabled here and in every parent.
  bool EnabledChain() const;

  // Caption and Text are the same string, as in the class library.
  const AnsiString& Caption() const { return text_; }
  void SetCaption(const AnsiString& s) { SetText(s); }
  virtual const AnsiString& Text() const { return text_; }
  virtual void SetText(const AnsiString& s);

  VCL_SPROP(Hint)
  VCL_PROP(bool, ShowHint, false)
  VCL_PROP(TColor, Color, clBtnFace)
  VCL_PROP(int, Cursor, crDefault)
  VCL_PROP(int, HelpContext, 0)
  VCL_PROP(TAlign, Align, alNone)
  VCL_PROP(TPopupMenu*, PopupMenu, nullptr)
  TFont* Font() { return &font_; }

  virtual void Click();
  virtual void Repaint() {}
  void Invalidate() { Repaint(); }
  void Refresh() { Repaint(); }
  void Update() {}
  void BringToFront() {}
  void SendToBack() {}
  // Screen point of a client point (forms sit where Left/Top say).
  TPoint ClientToScreen(TPoint p) const;

  TNotifyEvent OnClick, OnDblClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // What a person's mouse does (the driver calls these).
  virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y);
  virtual void MouseMove(TShiftState s, int x, int y);
  virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y);
  virtual void DblClick();
  // One line of state for a driver's Describe (UTF-8 not yet applied).
  virtual std::string DescribeState() const;

 protected:
  virtual void TextChanged() {}
  AnsiString text_;

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  TFont font_;
};

// A windowed control: takes the focus and keys, holds child controls.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  AnsiString ClassName() const override { return "TWinControl"; }

  int ControlCount() const { return (int)children_.size(); }
  TControl* Controls(int i) const { return children_.at(i); }
  // Stands for the window handle (HostShowInWindow gets it for panels).
  HWND Handle() const { return (HWND)(void*)this; }
  static TWinControl* FromHandle(HWND h) { return (TWinControl*)(void*)h; }
  VCL_PROP(bool, TabStop, true)
  VCL_PROP(int, TabOrder, 0)
  // Showing, enabled along the chain, and a control that takes focus.
  virtual bool CanFocus() const;
  bool Focused() const;
  // Moves the focus here: the focused control's OnExit, then OnEnter.
  virtual void SetFocus();

  TNotifyEvent OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseWheelEvent OnMouseWheel;

  // Default reaction to a key that no handler dropped (edits type it).
  virtual void DefaultKeyDown(uint16_t& key, TShiftState shift);
  virtual void DefaultKeyPress(char& key);
  virtual bool TakesFocus() const { return true; }

 private:
  friend class TControl;
  std::vector<TControl*> children_;
};

// A control painted by the program, with its own canvas.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
  AnsiString ClassName() const override { return "TGraphicControl"; }
  TCanvas* Canvas = &canvas_;

 private:
  TCanvas canvas_;
};

// ---------------------------------------------------------------------------
// Simple controls
// ---------------------------------------------------------------------------
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  AnsiString ClassName() const override { return "TLabel"; }
  VCL_PROP(bool, AutoSize, true)
  VCL_PROP(TWinControl*, FocusControl, nullptr)
  VCL_PROP(int, Alignment, 0)  // 0 left, 1 right, 2 centre
  VCL_PROP(bool, Transparent, false)
  VCL_PROP(bool, WordWrap, false)
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  AnsiString ClassName() const override { return "TButton"; }
  VCL_PROP(bool, Default, false)
  VCL_PROP(bool, Cancel, false)
  VCL_PROP(int, ModalResult, mrNone)
  // The form's ModalResult := ModalResult (when set), then OnClick.
  void Click() override;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);
  AnsiString ClassName() const override { return "TCheckBox"; }
  bool Checked() const { return state_ == cbChecked; }
  // Fires OnClick when the state changes.
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState s);
  VCL_PROP(bool, AllowGrayed, false)
  VCL_PROP(int, Alignment, 1)
  // A person's click toggles the box (and so fires OnClick once).
  void Click() override;
  std::string DescribeState() const override;

 private:
  TCheckBoxState state_ = cbUnchecked;
};

class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* owner);
  AnsiString ClassName() const override { return "TRadioButton"; }
  bool Checked() const { return checked_; }
  // Checking one unchecks the other radio buttons of the same parent and
  // fires OnClick of the one checked.
  void SetChecked(bool v);
  VCL_PROP(int, Alignment, 1)
  void Click() override;
  std::string DescribeState() const override;

 private:
  bool checked_ = false;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  AnsiString ClassName() const override { return "TEdit"; }
  // Any change of the text fires OnChange, programmatic or typed.
  VCL_PROP(bool, ReadOnly, false)
  VCL_PROP(int, MaxLength, 0)  // 0 = no limit
  VCL_PROP(char, PasswordChar, 0)
  VCL_PROP(bool, AutoSelect, true)
  VCL_PROP(bool, Modified, false)
  VCL_PROP(int, SelStart, 0)
  VCL_PROP(int, SelLength, 0)
  void SelectAll() {
    SetSelStart(0);
    SetSelLength(Text().Length());
  }
  void Clear() { SetText(""); }
  TNotifyEvent OnChange;
  // Typing: a character replaces the selection or goes at the end;
  // backspace deletes the selection or the last character.
  void DefaultKeyPress(char& key) override;
  void DefaultKeyDown(uint16_t& key, TShiftState shift) override;
  std::string DescribeState() const override;

 protected:
  void TextChanged() override;
};

enum TComboBoxStyle {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;
  AnsiString ClassName() const override { return "TComboBox"; }
  TStringList* Items() { return items_.get(); }
  const TStringList* Items() const { return items_.get(); }
  int ItemIndex() const { return itemIndex_; }
  // Selects an item (-1 none); the text follows.  No OnChange.
  void SetItemIndex(int i);
  // Editable styles keep any text; the item index follows a matching item.
  // No OnChange.
  void SetText(const AnsiString& s) override;
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s) { style_ = s; }
  bool Sorted() const { return items_->Sorted(); }
  // Switching on sorts the items (the selected one stays selected).
  void SetSorted(bool v);
  VCL_PROP(int, ItemHeight, 16)
  VCL_PROP(int, DropDownCount, 8)
  VCL_PROP(int, MaxLength, 0)
  VCL_PROP(bool, DroppedDown, false)
  TCanvas* Canvas = &canvas_;
  TNotifyEvent OnChange, OnSelect, OnDropDown, OnCloseUp;
  TDrawItemEvent OnDrawItem;
  // Owner-drawn styles: clears the canvas and calls OnDrawItem for every
  // item (rectangles ItemHeight high, the selected one odSelected).
  void Repaint() override;
  // A person's choice: item index, text, then OnChange, OnSelect, OnClick.
  void PersonSelect(int index);
  // A person's typing in an editable box: text, then OnChange.
  void PersonType(const AnsiString& text);
  void DefaultKeyDown(uint16_t& key, TShiftState shift) override;
  void DefaultKeyPress(char& key) override;
  std::string DescribeState() const override;

 private:
  void ItemsChanged();
  std::unique_ptr<TStringList> items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  TCanvas canvas_;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;
  AnsiString ClassName() const override { return "TListBox"; }
  TStringList* Items() { return items_.get(); }
  const TStringList* Items() const { return items_.get(); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);  // no event
  bool Sorted() const { return items_->Sorted(); }
  void SetSorted(bool v);
  VCL_PROP(TListBoxStyle, Style, lbStandard)
  VCL_PROP(int, ItemHeight, 13)
  VCL_PROP(bool, MultiSelect, false)
  bool Selected(int i) const;
  void SetSelected(int i, bool v);
  int Count() const { return items_->Count(); }
  // Index of the item at a client point, -1 outside the items.
  int ItemAtPos(TPoint p, bool existing) const;
  TRect ItemRect(int i) const;
  TCanvas* Canvas = &canvas_;
  TDrawItemEvent OnDrawItem;
  void Repaint() override;
  // A person's click on an item: selection, then OnClick.
  virtual void PersonSelect(int index);
  void DefaultKeyDown(uint16_t& key, TShiftState shift) override;
  std::string DescribeState() const override;

 protected:
  virtual void ItemsChanged();
  std::unique_ptr<TStringList> items_;
  int itemIndex_ = -1;
  TCanvas canvas_;
};

class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(TComponent* owner);
  AnsiString ClassName() const override { return "TCheckListBox"; }
  bool Checked(int i) const;
  void SetChecked(int i, bool v);  // no event
  bool ItemEnabled(int i) const;
  void SetItemEnabled(int i, bool v);
  TNotifyEvent OnClickCheck;
  // A person's click on the check mark: item selected, mark toggled,
  // OnClickCheck, then OnClick.
  void PersonCheck(int index, bool v);
  void Repaint() override;
  std::string DescribeState() const override;
};

// Containers
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  AnsiString ClassName() const override { return "TPanel"; }
  VCL_PROP(int, BevelOuter, 2)
  VCL_PROP(int, BevelInner, 0)
  VCL_PROP(int, BorderWidth, 0)
  bool TakesFocus() const override { return false; }
  TCanvas* Canvas = &canvas_;
  TNotifyEvent OnResize;

 private:
  TCanvas canvas_;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  AnsiString ClassName() const override { return "TGroupBox"; }
  bool TakesFocus() const override { return false; }
};

class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* owner) : TGraphicControl(owner) {}
  AnsiString ClassName() const override { return "TSplitter"; }
  VCL_PROP(int, MinSize, 30)
};

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;
  AnsiString ClassName() const override { return "TSpeedButton"; }
  VCL_PROP(int, GroupIndex, 0)
  VCL_PROP(bool, AllowAllUp, false)
  VCL_PROP(bool, Flat, false)
  VCL_PROP(int, NumGlyphs, 1)
  bool Down() const { return down_; }
  // Pressing one of a group (same parent, same GroupIndex) releases the
  // others.  No event.
  void SetDown(bool v);
  TBitmap* Glyph() { return glyph_.get(); }
  void SetGlyph(TBitmap* b);
  // A click on a grouped button presses it (or releases it when AllowAllUp
  // and it is down), then OnClick.
  void Click() override;
  std::string DescribeState() const override;

 private:
  bool down_ = false;
  std::unique_ptr<TBitmap> glyph_;
};

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };

class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);
  AnsiString ClassName() const override { return "TUpDown"; }
  TWinControl* Associate() const { return associate_; }
  // The associate's text shows the position from now on.
  void SetAssociate(TWinControl* c);
  VCL_PROP(int, Min, 0)
  VCL_PROP(int, Max, 100)
  VCL_PROP(int, Increment, 1)
  VCL_PROP(bool, Wrap, false)
  VCL_PROP(bool, Thousands, false)
  VCL_PROP(TUDOrientation, Orientation, udVertical)
  int Position() const { return position_; }
  // Clamped to Min..Max; the associate's text := the position (which fires
  // the associate's OnChange when it changes).
  void SetPosition(int p);
  std::function<void(TObject* Sender, TUDBtnType Button)> OnClickButton;
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
  // A person's click on an arrow: OnMouseDown, OnChanging (may refuse),
  // position +- Increment, OnClickButton, OnMouseUp.
  void PersonStep(TUDBtnType b);
  // A person stepping until the position is p (one step at a time).
  void PersonMoveTo(int p);
  bool TakesFocus() const override { return false; }
  std::string DescribeState() const override;

 private:
  TWinControl* associate_ = nullptr;
  int position_ = 0;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* owner);
  AnsiString ClassName() const override { return "TScrollBar"; }
  VCL_PROP(TScrollBarKind, Kind, sbHorizontal)
  VCL_PROP(int, Min, 0)
  VCL_PROP(int, Max, 100)
  VCL_PROP(int, SmallChange, 1)
  VCL_PROP(int, LargeChange, 1)
  VCL_PROP(int, PageSize, 0)
  int Position() const { return position_; }
  // Clamped; fires OnChange when it changes.
  void SetPosition(int p);
  void SetParams(int position, int min, int max);
  TNotifyEvent OnChange;
  std::function<void(TObject* Sender, TScrollCode Code, int& ScrollPos)>
      OnScroll;
  // A person dragging the thumb: OnScroll(scTrack) may change the target,
  // then the position, then OnScroll(scEndScroll).
  void PersonScroll(int p);
  std::string DescribeState() const override;

 private:
  int position_ = 0;
};

// ---------------------------------------------------------------------------
// Page control
// ---------------------------------------------------------------------------
class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  AnsiString ClassName() const override { return "TTabSheet"; }
  TPageControl* PageControl() const { return pc_; }
  void SetPageControl(TPageControl* pc);
  int PageIndex() const;
  VCL_PROP(bool, TabVisible, true)
  VCL_PROP(int, ImageIndex, -1)
  bool Showing() const override;
  bool TakesFocus() const override { return false; }
  TNotifyEvent OnShow, OnHide;

 private:
  friend class TPageControl;
  TPageControl* pc_ = nullptr;
};

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;
  AnsiString ClassName() const override { return "TPageControl"; }
  int PageCount() const { return (int)pages_.size(); }
  TTabSheet* Pages(int i) const { return pages_.at(i); }
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* p);
  int ActivePageIndex() const { return active_; }
  // No OnChange: programmatic changes are silent, as in the class library.
  void SetActivePageIndex(int i);
  // A person's click on a tab: OnChanging (may refuse), the page, OnChange.
  bool PersonSelect(int i);
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
  TNotifyEvent OnChange;
  VCL_PROP(TImageList*, Images, nullptr)
  std::string DescribeState() const override;

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> pages_;
  int active_ = -1;
};

// ---------------------------------------------------------------------------
// String grid
// ---------------------------------------------------------------------------
enum TGridDrawFlag { gdSelected, gdFocused, gdFixed };
typedef TSet<TGridDrawFlag> TGridDrawState;
enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
typedef TSet<TGridOption> TGridOptions;
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TStringGrid : public TWinControl {
 public:
  explicit TStringGrid(TComponent* owner);
  AnsiString ClassName() const override { return "TStringGrid"; }
  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  void SetColCount(int n);
  void SetRowCount(int n);
  VCL_PROP(int, FixedCols, 1)
  VCL_PROP(int, FixedRows, 1)
  // Out-of-range cells read "" and ignore writes.
  AnsiString Cells(int col, int row) const;
  void SetCells(int col, int row, const AnsiString& s);
  TObject* Objects(int col, int row) const;
  void SetObjects(int col, int row, TObject* o);
  int DefaultColWidth() const { return defColW_; }
  void SetDefaultColWidth(int w);  // resets every column width
  int DefaultRowHeight() const { return defRowH_; }
  void SetDefaultRowHeight(int h);
  int ColWidths(int i) const;
  void SetColWidths(int i, int w);
  int RowHeights(int i) const;
  void SetRowHeights(int i, int h);
  VCL_PROP(int, GridLineWidth, 1)
  VCL_PROP(TGridOptions, Options,
           TGridOptions({goFixedVertLine, goFixedHorzLine, goVertLine,
                         goHorzLine, goRangeSelect}))
  VCL_PROP(TScrollStyle, ScrollBars, ssBoth)
  VCL_PROP(bool, DefaultDrawing, true)
  VCL_PROP(int, LeftCol, 1)
  VCL_PROP(int, TopRow, 1)
  // Client area: the width less a 2-pixel border on each side.
  int ClientWidth() const override { return std::max(0, Width() - 4); }
  int ClientHeight() const override { return std::max(0, Height() - 4); }
  // Columns that fit wholly in the client width after the fixed ones,
  // from LeftCol on (at least 1 when there is a scrollable column).
  int VisibleColCount() const;
  int VisibleRowCount() const;
  int Col() const { return col_; }
  int Row() const { return row_; }
  // Moves the current cell: OnSelectCell may refuse.
  void SetCol(int c);
  void SetRow(int r);
  TRect CellRect(int col, int row) const;
  // Cell under a client point; -1/-1 outside the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;
  TCanvas* Canvas = &canvas_;
  std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect,
                     TGridDrawState State)>
      OnDrawCell;
  std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>
      OnSelectCell;
  std::function<void(TObject* Sender, int ACol, int ARow,
                     const AnsiString& Value)>
      OnSetEditText;
  // Clears the canvas, then paints every visible cell: with DefaultDrawing
  // the background and the text first, then OnDrawCell.
  void Repaint() override;
  // A person typing a cell (goEditing): current cell, text, OnSetEditText.
  void PersonEdit(int col, int row, const AnsiString& s);
  // A person's click on a cell: OnSelectCell, current cell, OnClick.
  bool PersonSelect(int col, int row);
  void DefaultKeyDown(uint16_t& key, TShiftState shift) override;
  std::string DescribeState() const override;

 private:
  bool MoveTo(int c, int r);
  int cols_ = 5, rows_ = 5;
  int defColW_ = 64, defRowH_ = 24;
  std::vector<int> colW_, rowH_;
  std::vector<std::vector<AnsiString>> cells_;
  std::vector<std::vector<TObject*>> objects_;
  int col_ = 1, row_ = 1;
  TCanvas canvas_;
};

// ---------------------------------------------------------------------------
// Tree view
// ---------------------------------------------------------------------------
class TTreeView;
class TTreeNodes;

class TTreeNode : public TObject {
 public:
  AnsiString ClassName() const override { return "TTreeNode"; }
  const AnsiString& Text() const { return text_; }
  void SetText(const AnsiString& s) { text_ = s; }
  void* Data = nullptr;
  int ImageIndex = -1;
  int SelectedIndex = -1;
  int StateIndex = -1;
  TTreeNode* Parent() const { return parent_; }
  int Count() const { return (int)children_.size(); }
  bool HasChildren() const { return !children_.empty(); }
  TTreeNode* Item(int i) const { return children_.at(i).get(); }
  TTreeNode* getFirstChild() const;
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  TTreeNode* GetNext() const;  // depth-first order over the whole tree
  int Index() const;           // among its siblings
  int Level() const;
  int AbsoluteIndex() const;
  bool Expanded() const { return expanded_; }
  void Expand(bool recurse);
  // OnCollapsing of the tree may forbid it.
  void Collapse(bool recurse);
  bool Selected() const;
  void SetSelected(bool v);
  TTreeView* TreeView() const { return tree_; }
  void Delete();

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  AnsiString text_;
  TTreeNode* parent_ = nullptr;
  TTreeView* tree_ = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  bool expanded_ = false;
};

class TTreeNodes : public TObject {
 public:
  explicit TTreeNodes(TTreeView* tree);
  ~TTreeNodes() override;
  AnsiString ClassName() const override { return "TTreeNodes"; }
  // A new last sibling of `sibling` (null: a new root).
  TTreeNode* Add(TTreeNode* sibling, const AnsiString& s);
  TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& s, void* data);
  TTreeNode* AddChild(TTreeNode* parent, const AnsiString& s);
  TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& s, void* data);
  void Delete(TTreeNode* node);
  void Clear();
  int Count() const;  // all nodes
  // Node number i in depth-first order.
  TTreeNode* Item(int i) const;
  TTreeNode* GetFirstNode() const;
  void BeginUpdate() { ++updating_; }
  void EndUpdate() {
    if (updating_ > 0) --updating_;
  }

 private:
  friend class TTreeNode;
  TTreeView* tree_;
  std::vector<std::unique_ptr<TTreeNode>> roots_;
  int updating_ = 0;
};

enum TCustomDrawFlag { cdsSelected, cdsGrayed, cdsDisabled, cdsFocused };
typedef TSet<TCustomDrawFlag> TCustomDrawState;

class TTreeView : public TWinControl {
 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;
  AnsiString ClassName() const override { return "TTreeView"; }
  TTreeNodes* Items() { return nodes_.get(); }
  TTreeNode* Selected() const { return selected_; }
  // Fires OnChanging (may refuse) and OnChange when the selection changes.
  void SetSelected(TTreeNode* n);
  VCL_PROP(TImageList*, Images, nullptr)
  VCL_PROP(bool, ReadOnly, false)
  VCL_PROP(bool, HideSelection, true)
  VCL_PROP(bool, ShowRoot, true)
  void FullExpand();
  void FullCollapse();
  TCanvas* Canvas = &canvas_;
  std::function<void(TObject* Sender, TTreeNode* Node)> OnChange;
  std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>
      OnChanging;
  std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>
      OnCollapsing;
  std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>
      OnExpanding;
  std::function<void(TTreeView* Sender, TTreeNode* Node, TCustomDrawState State,
                     bool& DefaultDraw)>
      OnCustomDrawItem;
  // Calls OnCustomDrawItem for every visible node.
  void Repaint() override;
  void DefaultKeyDown(uint16_t& key, TShiftState shift) override;
  std::string DescribeState() const override;

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  std::unique_ptr<TTreeNodes> nodes_;
  TTreeNode* selected_ = nullptr;
  TCanvas canvas_;
};

// ---------------------------------------------------------------------------
// List view (report view with check boxes)
// ---------------------------------------------------------------------------
class TListView;

class TListColumn : public TObject {
 public:
  AnsiString ClassName() const override { return "TListColumn"; }
  AnsiString Caption;
  int Width = 50;
  int MinWidth = 0;
  int MaxWidth = 0;
  int Alignment = 0;
  int Index = 0;
};

class TListColumns : public TObject {
 public:
  AnsiString ClassName() const override { return "TListColumns"; }
  TListColumn* Add();
  int Count() const { return (int)cols_.size(); }
  TListColumn* Items(int i) const { return cols_.at(i).get(); }
  void Clear() { cols_.clear(); }

 private:
  std::vector<std::unique_ptr<TListColumn>> cols_;
};

class TListItem : public TObject {
 public:
  explicit TListItem(TListView* owner);
  AnsiString ClassName() const override { return "TListItem"; }
  AnsiString Caption;
  TStringList* SubItems() { return &sub_; }
  const TStringList* SubItems() const { return &sub_; }
  void* Data = nullptr;
  int ImageIndex = -1;
  bool Checked() const { return checked_; }
  void SetChecked(bool v) { checked_ = v; }  // no event
  bool Selected() const { return selected_; }
  // Selecting in a single-selection view releases the other items; fires
  // the view's OnSelectItem for each change.
  void SetSelected(bool v);
  bool Focused() const { return focused_; }
  void SetFocused(bool v);
  int Index() const;
  TListView* ListView() const { return owner_; }
  void Delete();

 private:
  TListView* owner_;
  TStringList sub_;
  bool checked_ = false, selected_ = false, focused_ = false;
};

class TListItems : public TObject {
 public:
  explicit TListItems(TListView* owner) : owner_(owner) {}
  AnsiString ClassName() const override { return "TListItems"; }
  TListItem* Add();
  TListItem* Insert(int index);
  int Count() const { return (int)items_.size(); }
  TListItem* Item(int i) const { return items_.at(i).get(); }
  TListItem* operator[](int i) const { return Item(i); }
  void Delete(int i);
  void Clear();
  void BeginUpdate() {}
  void EndUpdate() {}

 private:
  friend class TListItem;
  TListView* owner_;
  std::vector<std::unique_ptr<TListItem>> items_;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;
  AnsiString ClassName() const override { return "TListView"; }
  TListColumns* Columns() { return cols_.get(); }
  TListItems* Items() { return items_.get(); }
  const TListItems* Items() const { return items_.get(); }
  VCL_PROP(TViewStyle, ViewStyle, vsIcon)
  VCL_PROP(bool, Checkboxes, false)
  VCL_PROP(bool, MultiSelect, false)
  VCL_PROP(bool, RowSelect, false)
  VCL_PROP(bool, ReadOnly, false)
  VCL_PROP(bool, HideSelection, true)
  VCL_PROP(TImageList*, SmallImages, nullptr)
  // First selected item, null when none.
  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  int ItemIndex() const;
  void SetItemIndex(int i);
  TListItem* ItemFocused() const;
  std::function<void(TObject* Sender, TListItem* Item, bool Selected)>
      OnSelectItem;
  std::function<void(TObject* Sender, TListItem* Item, int Change)> OnChange;
  // A person's click on an item: selected and focused, then OnClick.
  void PersonSelect(int index);
  // A person's click on an item's check box: mark, OnChange, OnClick.
  void PersonCheck(int index, bool v);
  std::string DescribeState() const override;

 private:
  friend class TListItem;
  std::unique_ptr<TListColumns> cols_;
  std::unique_ptr<TListItems> items_;
};

// ---------------------------------------------------------------------------
// Pictures on forms
// ---------------------------------------------------------------------------
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;
  AnsiString ClassName() const override { return "TImage"; }
  TPicture* Picture() { return picture_.get(); }
  VCL_PROP(bool, Stretch, false)
  VCL_PROP(bool, Center, false)
  VCL_PROP(bool, Proportional, false)
  VCL_PROP(bool, Transparent, false)
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  std::string DescribeState() const override;

 private:
  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* owner) : TGraphicControl(owner) {}
  AnsiString ClassName() const override { return "TPaintBox"; }
  TNotifyEvent OnPaint;
  // Clears the canvas and runs OnPaint.
  void Repaint() override;
};

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  AnsiString ClassName() const override { return "TMenuItem"; }
  VCL_SPROP(Caption)
  VCL_PROP(bool, Enabled, true)
  VCL_PROP(bool, Visible, true)
  VCL_PROP(bool, Checked, false)
  VCL_PROP(bool, RadioItem, false)
  VCL_PROP(int, GroupIndex, 0)
  VCL_PROP(int, ImageIndex, -1)
  VCL_PROP(int, Command, 0)
  bool IsLine() const { return Caption() == "-"; }
  int Count() const { return (int)items_.size(); }
  TMenuItem* Items(int i) const { return items_.at(i); }
  TMenuItem* Parent() const { return parent_; }
  // Takes the item in as the last sub-item (ownership stays with the item's
  // owner component, as in the class library).
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  void Delete(int index);
  void Clear();  // deletes the sub-items
  int IndexOf(const TMenuItem* item) const;
  // Sub-item whose caption (without '&') equals `caption`, ignoring case;
  // failing that, one that does when Latin look-alike letters are read as
  // the Cyrillic ones (SameTextLookAlike).
  TMenuItem* Find(const AnsiString& caption) const;
  // OnClick when enabled.
  void Click();
  TNotifyEvent OnClick;

 private:
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  AnsiString ClassName() const override { return "TPopupMenu"; }
  TMenuItem* Items() { return items_.get(); }
  VCL_PROP(bool, AutoPopup, true)
  VCL_PROP(TComponent*, PopupComponent, nullptr)
  VCL_PROP(TImageList*, Images, nullptr)
  // Shows the menu at a screen point: OnPopup, then the answer queued for
  // this menu with QueuePick (an item path), whose OnClick runs before
  // Popup returns; no answer closes the menu with nothing picked.
  void Popup(int x, int y);
  TPoint LastPopupPoint() const { return last_; }
  TNotifyEvent OnPopup;
  // An answer for the next Popup: item captions from the top separated by
  // '/', e.g. "Post/Engineer" (Windows-1251).  Empty = dismiss.
  void QueuePick(const AnsiString& path);
  // Finds an item by such a path; null when absent.
  TMenuItem* FindPath(const AnsiString& path) const;

 private:
  std::unique_ptr<TMenuItem> items_;
  std::vector<AnsiString> queued_;
  TPoint last_;
};

// ---------------------------------------------------------------------------
// Common dialogs.  Execute asks the dialog driver (see SetFileDialogDriver);
// the default driver answers from the host's scripted input: a File item
// for open dialogs (empty text = cancelled), an Answer item for the colour
// dialog ("#RRGGBB", a decimal 0x00BBGGRR number, or "cancel").
// ---------------------------------------------------------------------------
enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofEnableSizing
};
typedef TSet<TOpenOption> TOpenOptions;

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
  AnsiString ClassName() const override { return "TOpenDialog"; }
  VCL_SPROP(InitialDir)
  VCL_SPROP(FileName)
  VCL_SPROP(Filter)
  VCL_SPROP(Title)
  VCL_SPROP(DefaultExt)
  VCL_PROP(int, FilterIndex, 1)
  VCL_PROP(TOpenOptions, Options,
           TOpenOptions({ofHideReadOnly, ofEnableSizing}))
  // True with FileName set when a file was picked.  With ofFileMustExist a
  // picked file that does not exist is refused (false).
  virtual bool Execute();
};

class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* owner) : TComponent(owner) {}
  AnsiString ClassName() const override { return "TColorDialog"; }
  VCL_PROP(TColor, Color, clBlack)
  bool Execute();
};

// Drivers for the common dialogs (tests may install their own; null
// restores the default, which reads the host's scripted input).
typedef std::function<bool(TOpenDialog&)> OpenDialogDriver;
typedef std::function<bool(TColorDialog&)> ColorDialogDriver;
void SetOpenDialogDriver(OpenDialogDriver d);
void SetColorDialogDriver(ColorDialogDriver d);

// ---------------------------------------------------------------------------
// Forms, application, screen
// ---------------------------------------------------------------------------
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TFormBorderStyle {
  bsNone,
  bsSingle,
  bsSizeable,
  bsDialog,
  bsToolWindow,
  bsSizeToolWin
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;
  AnsiString ClassName() const override { return "TForm"; }

  // Runs OnCreate (first show only), OnShow, OnActivate, puts the focus on
  // ActiveControl or the first control that takes it (its OnEnter), then
  // hands the form to the dialog driver (hostdrv::RunModalForm) until it
  // closes; then OnHide.  Returns the modal result (mrCancel when the
  // driver gave up).  A form already showing modally throws
  // EInvalidOperation.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  // Setting a nonzero result asks the form to close once the current
  // action is over: OnCloseQuery may refuse, OnClose with Action caNone
  // keeps it open (the result goes back to 0).
  void SetModalResult(int r) { modalResult_ = r; }
  // Modal: ModalResult := mrCancel.
  void Close();
  bool Modal() const { return inModal_; }

  TWinControl* ActiveControl() const { return active_; }
  // Moves the focus (OnExit of the focused control, OnEnter of this one).
  void SetActiveControl(TWinControl* c) { FocusControl(c); }
  void FocusControl(TWinControl* c);

  VCL_PROP(bool, KeyPreview, false)
  VCL_PROP(TPosition, Position, poDesigned)
  VCL_PROP(TFormBorderStyle, BorderStyle, bsSizeable)
  VCL_PROP(bool, Scaled, true)
  VCL_PROP(int, PixelsPerInch, 96)
  VCL_SPROP(HelpFile)
  // A form's frame: 8 pixels wider and 27 higher than its client area.
  int ClientWidth() const override { return std::max(0, Width() - 8); }
  int ClientHeight() const override { return std::max(0, Height() - 27); }
  void SetClientWidth(int v) override { SetWidth(v + 8); }
  void SetClientHeight(int v) override { SetHeight(v + 27); }
  TCanvas* Canvas = &canvas_;
  // Clears the canvas and runs OnPaint, then repaints the child controls.
  void Repaint() override;
  bool TakesFocus() const override { return false; }
  bool Showing() const override { return Visible(); }

  TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate,
      OnPaint, OnResize;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // ---- what a person does (the driver interface calls this) ----
  // One action; "" on success, else why it could not be done (UTF-8).
  // verb control arg (texts UTF-8):
  //   set <edit|combo> <text>       focus, text, OnChange
  //   select <combo|list|checklist|tree|listview|grid|tabs> <index|text>
  //                                 (grid: "col row"; tree: node text or
  //                                 depth-first index)
  //   check <checkbox|radio> 0|1    person's click when the state differs
  //   check <listview|checklist> <i>:0|1
  //   click <control>               focus (windowed controls), mouse down,
  //                                 Click, mouse up
  //   dblclick <control> [item]     select the item first, then OnDblClick
  //   key <control> <key>           Enter, Esc, Tab, F1..F12, Up, Down, Left,
  //                                 Right, Home, End, Delete, Backspace,
  //                                 Space, a character, or #<code>
  //   cell <grid> <col> <row> <text>
  //   page <pagecontrol> <index>
  //   updown <updown> <position>
  //   scroll <scrollbar> <position>
  //   menu <popupmenu> <item path>  click a menu item now
  //   popup <popupmenu> <item path> answer for the menu's next Popup
  //   mousedown|mousemove|mouseup <control> <x> <y> [right]
  //   wheel <control> <delta>
  //   svg <control> <path>          writes what stays visible on the
  //                                 control's canvas as an SVG picture
  //   expect <control> <property> <value>   text, caption, enabled,
  //         visible, checked, index, count, item:<i>, cell:<c>:<r>, down,
  //         position, page, focused; fails when different
  // Verbs on controls that are not showing or not enabled fail.
  std::string Act(const std::string& verb, const std::string& control,
                  const std::string& arg);
  // Human-readable state of the form and its controls (UTF-8).
  std::string Describe() const;
  // The control named `name` on this form (deep search), or the form.
  TControl* FindControl(const AnsiString& name) const;
  // Closes as the Cancel button or Esc would: clicks a visible enabled
  // Cancel button; when that does not close the form, closes it with
  // mrCancel anyway (the driver's cancel is final).
  void CancelForm();
  // True once the modal loop may end (result set and close accepted).
  bool CloseAccepted() const { return closed_; }

  // Builds a named control on this form in one line.
  template <class T>
  T* Make(const char* name, TWinControl* parent, int left = 0, int top = 0,
          int width = 0, int height = 0) {
    T* c = new T(this);
    c->SetName(name);
    c->SetParent(parent ? parent : this);
    c->SetBounds(left, top, width, height);
    return c;
  }

 private:
  bool TryCloseModal();
  std::string DoAct(const std::string& verb, TControl* c, TControl* target,
                    const std::string& arg);
  void SendKey(TWinControl* c, uint16_t vk, char ch);
  void PersonFocus(TControl* c);
  int modalResult_ = 0;
  bool inModal_ = false, created_ = false, closed_ = false;
  TWinControl* active_ = nullptr;
  int focusDepth_ = 0;
  bool focusRedirected_ = false;
  TCanvas canvas_;
};

class TApplication : public TComponent {
 public:
  TApplication();
  AnsiString ClassName() const override { return "TApplication"; }
  // The window that owns the forms (the host's main window during a
  // command).
  VCL_PROP(HWND, Handle, nullptr)
  VCL_SPROP(HelpFile)
  VCL_SPROP(Title)
  VCL_PROP(bool, ShowHint, true)
  VCL_PROP(TForm*, MainForm, nullptr)
  void ProcessMessages() {}
  // Context help goes to the host (HostShowHelp with the help file).
  bool HelpContext(int context);
  // Reports an exception the way the class library does: a message box,
  // kept in the host's journal.
  void ShowException(const std::exception& e);
  int MessageBox(const char* text, const char* caption, int flags);
};

class TScreen : public TComponent {
 public:
  TScreen();
  AnsiString ClassName() const override { return "TScreen"; }
  // A fixed 1280 x 1024 screen.
  VCL_PROP(int, Width, 1280)
  VCL_PROP(int, Height, 1024)
  VCL_PROP(int, Cursor, crDefault)
  VCL_PROP(int, PixelsPerInch, 96)
  TForm* ActiveForm() const { return activeForm_; }

 private:
  friend class TForm;
  TForm* activeForm_ = nullptr;
};

// Made on first use and never destroyed.
extern TApplication* Application;
extern TScreen* Screen;

}  // namespace vcl

// Modal forms driven as a person would: events in their order, invalid input
// keeping the form open, every control kind reached by its name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "vcl.h"

namespace {

// A dialog with one control of every kind, logging its events.
class TTestDlg : public TForm {
 public:
  // Controls are made first and handlers attached last, so text written while building, such as
  // the up-down filling pEditStep, leaves nothing in the log. The order of making matters too:
  // pEditWork comes first and gets the focus on show, and the "it holds" message in
  // EveryControlKindTakesAPersonsInput lists siblings in this order with children after their
  // parent.
  explicit TTestDlg(TComponent* owner) : TForm(owner) {
    SetName("TestDlg");
    SetCaption("Test");
    pEditWork = Make<TEdit>("pEditWork", this, 10, 10, 80, 21);
    pComboBoxS1 = Make<TComboBox>("pComboBoxS1", this, 10, 40, 80, 21);
    pComboBoxS1->SetStyle(csDropDownList);
    for (const char* s : {"100", "200", "250"}) pComboBoxS1->Items()->Add(s);
    pGroup = Make<TGroupBox>("pGroupVid", this, 100, 10, 150, 80);
    // Both radio buttons have pGroup as parent, which is what makes them exclude each other:
    // checking the second unchecks the first.
    pRadio1 = Make<TRadioButton>("pRadioButton1", pGroup, 5, 15, 100, 17);
    pRadio2 = Make<TRadioButton>("pRadioButton2", pGroup, 5, 35, 100, 17);
    pCheckBoxTurn = Make<TCheckBox>("pCheckBoxTurn", pGroup, 5, 55, 100, 17);
    pSpeed1 = Make<TSpeedButton>("pSpeedButton1", this, 260, 10, 23, 22);
    pSpeed2 = Make<TSpeedButton>("pSpeedButton2", this, 285, 10, 23, 22);
    // A shared group index other than 0 makes the two buttons act as a pair: pressing one holds it
    // down and releases the other.
    pSpeed1->SetGroupIndex(1);
    pSpeed2->SetGroupIndex(1);
    pEditStep = Make<TEdit>("pEditStep", this, 10, 70, 40, 21);
    pEditStep->SetVisible(false);
    pUpDown = Make<TUpDown>("pUpDown", this, 50, 70, 16, 21);
    pUpDown->SetMin(1);
    pUpDown->SetMax(1000);
    // From here on the up-down writes its position into pEditStep as text. The edit is hidden but
    // still changes and still fires OnChange.
    pUpDown->SetAssociate(pEditStep);
    pUpDown->SetPosition(1);
    pPages = Make<TPageControl>("pPages", this, 10, 100, 300, 120);
    pTab1 = new TTabSheet(this);
    pTab1->SetName("pTab1");
    // Attaching the sheets in this order gives pTab1 index 0 and pTab2 index 1. The first page is
    // the one shown, so pEditOnTab2 takes no input until the page is changed.
    pTab1->SetPageControl(pPages);
    pTab2 = new TTabSheet(this);
    pTab2->SetName("pTab2");
    pTab2->SetPageControl(pPages);
    pEditOnTab2 = Make<TEdit>("pEditOnTab2", pTab2, 5, 5, 60, 21);
    pGrid = Make<TStringGrid>("pGrid", pTab1, 0, 0, 200, 60);
    pGrid->SetColCount(3);
    pGrid->SetRowCount(2);
    pGrid->SetFixedCols(0);
    // The option is added to the set already there, so the grid's other options stay. Without
    // goEditing a person could not type into a cell.
    pGrid->SetOptions(pGrid->Options() << goEditing);
    pTree = Make<TTreeView>("pTree", this, 320, 10, 120, 100);
    // The data pointers carry plain numbers as tags, not addresses. They must not be dereferenced;
    // pTree's OnChange casts them back to an integer for the log.
    TTreeNode* root = pTree->Items()->AddObject(nullptr, "Layers", (void*)1);
    pTree->Items()->AddChildObject(root, "Floor 1", (void*)11);
    pTree->Items()->AddChildObject(root, "Floor 2", (void*)12);
    pList = Make<TListView>("pList", this, 320, 120, 120, 100);
    pList->SetViewStyle(vsReport);
    pList->SetCheckboxes(true);
    pList->Columns()->Add()->Caption = "Name";
    for (const char* s : {"P1", "P2"}) {
      TListItem* it = pList->Items()->Add();
      it->Caption = s;
      it->SubItems()->Add("x");
    }
    pCheckList = Make<TCheckListBox>("pCheckList", this, 450, 10, 100, 80);
    pCheckList->Items()->Add("A");
    pCheckList->Items()->Add("B");
    pScroll = Make<TScrollBar>("pScroll", this, 450, 100, 100, 17);
    pButtonMenu = Make<TButton>("pButtonMenu", this, 450, 130, 75, 25);
    pMenu = new TPopupMenu(this);
    pMenu->SetName("pMenu");
    TMenuItem* sub = new TMenuItem(pMenu);
    sub->SetCaption("Post");
    pMenu->Items()->Add(sub);
    TMenuItem* leaf = new TMenuItem(pMenu);
    leaf->SetCaption("Engineer");
    // The caption path of this item is "Post/Engineer". Only this leaf gets a handler, attached
    // further down while the local pointer is still in reach.
    sub->Add(leaf);
    TMenuItem* grayed = new TMenuItem(pMenu);
    grayed->SetCaption("Chief");
    grayed->SetEnabled(false);
    sub->Add(grayed);
    pButtonOk = Make<TButton>("pButtonOk", this, 10, 230, 75, 25);
    // A click on a button with a modal result first runs its OnClick, then asks the form to close
    // with that result. The close query may still refuse.
    pButtonOk->SetModalResult(mrOk);
    // Default makes Enter click this button while the focus stays in another control, so no exit
    // check runs on that path.
    pButtonOk->SetDefault(true);
    pButtonCancel = Make<TButton>("pButtonCancel", this, 90, 230, 75, 25);
    pButtonCancel->SetModalResult(mrCancel);
    pButtonCancel->SetCancel(true);
    pButtonHelp = Make<TButton>("pButtonHelp", this, 170, 230, 75, 25);
    pButtonHelp->SetEnabled(false);

    // The handlers outlive this constructor, so each one takes its own copy of L. Capturing L by
    // reference would leave them with a dead local.
    auto L = [this](std::string s) { log.push_back(std::move(s)); };
    OnCreate = [L](TObject*) { L("Create"); };
    OnShow = [L](TObject*) { L("Show"); };
    OnActivate = [L](TObject*) { L("Activate"); };
    OnHide = [L](TObject*) { L("Hide"); };
    // Only closing with mrOk depends on the value; Cancel passes the query even when the last
    // check failed.
    OnCloseQuery = [this, L](TObject*, bool& can) {
      L("CloseQuery");
      if (ModalResult() == mrOk && !valid) can = false;
    };
    // Runs after the query has agreed. caNone then keeps the form open, which the tests see as a
    // modal result set back to 0.
    OnClose = [this, L](TObject*, TCloseAction& a) {
      L("Close");
      if (keepOpen) a = caNone;
    };
    pEditWork->OnEnter = [L](TObject*) { L("Enter:pEditWork"); };
    pEditWork->OnChange = [this, L](TObject*) {
      L("Change:pEditWork=" + pEditWork->Text().str());
    };
    // Range check on leaving: 1..100, else the focus goes back.
    pEditWork->OnExit = [this, L](TObject*) {
      L("Exit:pEditWork");
      // Empty or non-numeric text becomes -1, which lies outside 1..100, so it fails the same
      // range test as "500" does.
      int v = StrToIntDef(pEditWork->Text(), -1);
      valid = v >= 1 && v <= 100;
      if (!valid) {
        L("Invalid");
        // Taking the focus back also stops the click that caused the exit, so the button's OnClick
        // does not run. This holds for Cancel as well, which is why tests put a good number in the
        // box before clicking it.
        pEditWork->SetFocus();
      }
    };
    // A numeric box: letters are dropped.
    pEditWork->OnKeyPress = [](TObject*, char& k) {
      // The character is passed by reference and 0 means no character. Code 8 is Backspace, which
      // has to pass or the box could not be corrected.
      if (!(k >= '0' && k <= '9') && k != 8) k = 0;
    };
    pEditStep->OnChange = [this, L](TObject*) {
      L("Change:pEditStep=" + pEditStep->Text().str());
    };
    pComboBoxS1->OnChange = [this, L](TObject*) {
      L("Change:pComboBoxS1=" + pComboBoxS1->Text().str());
    };
    pCheckBoxTurn->OnClick = [this, L](TObject*) {
      L(std::string("Click:pCheckBoxTurn=") +
        (pCheckBoxTurn->Checked() ? "1" : "0"));
    };
    // Only the second button of each pair logs, so pressing the first one leaves no entry in the
    // expected list.
    pRadio2->OnClick = [L](TObject*) { L("Click:pRadioButton2"); };
    pSpeed2->OnClick = [L](TObject*) { L("Click:pSpeedButton2"); };
    pButtonOk->OnClick = [L](TObject*) { L("Click:pButtonOk"); };
    pButtonCancel->OnClick = [L](TObject*) { L("Click:pButtonCancel"); };
    pPages->OnChange = [this, L](TObject*) {
      L("Change:pPages=" + std::to_string(pPages->ActivePageIndex()));
    };
    // The column comes before the row, and the value holds Windows-1251 bytes, so the expected
    // entry is spelled in bytes and not in UTF-8.
    pGrid->OnSetEditText = [L](TObject*, int c, int r, const AnsiString& v) {
      L("Cell:" + std::to_string(c) + "," + std::to_string(r) + "=" + v.str());
    };
    pTree->OnChange = [L](TObject*, TTreeNode* n) {
      L("Change:pTree=" + std::to_string((intptr_t)n->Data));
    };
    // Collapsing is refused, so nodes once open stay open.
    pTree->OnCollapsing = [](TObject*, TTreeNode*, bool& allow) {
      allow = false;
    };
    pList->OnClick = [L](TObject*) { L("Click:pList"); };
    pCheckList->OnClickCheck = [this, L](TObject*) {
      L("ClickCheck:" + std::to_string(pCheckList->ItemIndex()));
    };
    pScroll->OnChange = [this, L](TObject*) {
      L("Change:pScroll=" + std::to_string(pScroll->Position()));
    };
    // Popup takes its answer from the driver, which therefore has to queue a "popup" action before
    // it clicks this button.
    pButtonMenu->OnClick = [this](TObject*) { pMenu->Popup(100, 100); };
    leaf->OnClick = [L](TObject* s) {
      L("Menu:" + static_cast<TMenuItem*>(s)->Caption().str());
    };
    // With the preview on, the form's OnKeyDown sees a key before the focused control does, and
    // can drop it there.
    SetKeyPreview(true);
    OnKeyDown = [L](TObject*, uint16_t& key, TShiftState) {
      if (key == VK_F1) {
        L("Help");
        key = 0;  // dropped: the control never sees it
      }
    };
    // Runs for each key the preview let through, including letters that OnKeyPress drops
    // afterwards.
    pEditWork->OnKeyDown = [L](TObject*, uint16_t& key, TShiftState) {
      L("KeyDown:pEditWork=" + std::to_string(key));
    };
  }

  TEdit *pEditWork, *pEditStep, *pEditOnTab2;
  TComboBox* pComboBoxS1;
  TGroupBox* pGroup;
  TRadioButton *pRadio1, *pRadio2;
  TCheckBox* pCheckBoxTurn;
  TSpeedButton *pSpeed1, *pSpeed2;
  TUpDown* pUpDown;
  TPageControl* pPages;
  TTabSheet *pTab1, *pTab2;
  TStringGrid* pGrid;
  TTreeView* pTree;
  TListView* pList;
  TCheckListBox* pCheckList;
  TScrollBar* pScroll;
  TButton *pButtonMenu, *pButtonOk, *pButtonCancel, *pButtonHelp;
  TPopupMenu* pMenu;
  // Grows over every show of the form; a test that shows it twice clears the log in between.
  std::vector<std::string> log;
  // valid holds the verdict of the last exit from pEditWork, not of the text now in it: new text
  // counts only once the focus leaves. keepOpen is set by a test to make OnClose refuse.
  bool valid = true, keepOpen = false;
};

// Each test gets a fresh dialog and installs a driver. ShowModal then calls that driver with
// access to the open form, and returns once the form is closed, so checks on the log and the
// result come after it.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier test left in the host driver before the new form exists.
    hostdrv::Reset();
    dlg = new TTestDlg(Application);
  }
  void TearDown() override {
    // Drivers capture locals of the test by reference, so the driver is removed before anything
    // could call it after the test body has ended.
    hostdrv::SetDialogDriver(nullptr);
    delete dlg;
  }
  // Installs a driver that runs `body` on the form.
  void Drive(std::function<void(hostdrv::FormAccess&)> body) {
    // The driver stays installed until replaced and is called for every form shown modally, nested
    // ones included.
    hostdrv::SetDialogDriver(std::move(body));
  }
  // Asserts an action succeeds.
  static void Ok(hostdrv::FormAccess& f, const char* verb, const char* ctl,
                 const char* arg = "") {
    // Act returns an empty string on success and a message otherwise. EXPECT lets the driver go on
    // after a failure, so it still reaches the step that closes the form.
    EXPECT_EQ(f.Act(verb, ctl, arg), "") << verb << " " << ctl << " " << arg;
  }
  TTestDlg* dlg = nullptr;
};

// The exit from pEditWork comes before the button's click because a click moves the focus first.
// CloseQuery and Close follow, and Hide is last.
TEST_F(FormsTest, EventsFireInTheOrderAPersonCausesThem) {
  Drive([](hostdrv::FormAccess& f) {
    EXPECT_EQ(f.FormName(), "TestDlg");
    Ok(f, "set", "pEditWork", "50");
    Ok(f, "click", "pButtonOk");
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(dlg->log, (std::vector<std::string>{
                          "Create", "Show", "Activate", "Enter:pEditWork",
                          "Change:pEditWork=50", "Exit:pEditWork",
                          "Click:pButtonOk", "CloseQuery", "Close", "Hide"}));
  // OnCreate runs on the first show only.
  dlg->log.clear();
  Drive([](hostdrv::FormAccess& f) { Ok(f, "click", "pButtonCancel"); });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_EQ(dlg->log.front(), "Show");
}

// Three attempts to close: the first is stopped by the exit check, the second by the close query,
// and the third succeeds with 20.
TEST_F(FormsTest, InvalidInputKeepsTheFormOpen) {
  Drive([](hostdrv::FormAccess& f) {
    Ok(f, "set", "pEditWork", "500");
    Ok(f, "click", "pButtonOk");  // the exit check takes the focus back
    // A modal result of 0 means the form is still open.
    EXPECT_EQ(f.ModalResult(), 0);
    Ok(f, "expect", "pEditWork", "focused 1");
    // Enter clicks the default button without leaving the box: the close
    // query refuses while the value is invalid.
    Ok(f, "key", "pEditWork", "Enter");
    EXPECT_EQ(f.ModalResult(), 0);
    Ok(f, "set", "pEditWork", "20");
    // Leaving the box with 20 runs the exit check again and sets valid to true before the button's
    // close query reads it.
    Ok(f, "click", "pButtonOk");
    EXPECT_EQ(f.ModalResult(), mrOk);
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(dlg->pEditWork->Text(), "20");
  auto count = [&](const std::string& s) {
    return std::count(dlg->log.begin(), dlg->log.end(), s);
  };
  // Enter never leaves the box, so only the first click ran a failing exit check.
  EXPECT_EQ(count("Invalid"), 1);
  EXPECT_EQ(count("Click:pButtonOk"), 2);  // Enter, then the last click
  // The first click never reached the button, so the query ran for Enter, refused, and for the
  // last click, accepted.
  EXPECT_EQ(count("CloseQuery"), 2);
}

// The steps build on each other: the grid is edited before the page changes, since pGrid lies on
// the first page and cannot be reached afterwards. Refused actions sit between the good ones to
// show that they leave no trace in the log.
TEST_F(FormsTest, EveryControlKindTakesAPersonsInput) {
  std::string described;
  Drive([&](hostdrv::FormAccess& f) {
    Ok(f, "set", "pEditWork", "10");
    Ok(f, "select", "pComboBoxS1", "250");
    // No item reads "0", so it is taken as an index and selects "100". "999" is neither a text nor
    // a valid index and is refused.
    Ok(f, "select", "pComboBoxS1", "0");
    EXPECT_NE(f.Act("select", "pComboBoxS1", "999"), "");
    Ok(f, "check", "pCheckBoxTurn", "1");
    Ok(f, "check", "pCheckBoxTurn", "1");  // already checked: no click
    Ok(f, "check", "pRadioButton1", "1");
    Ok(f, "check", "pRadioButton2", "1");
    Ok(f, "expect", "pRadioButton1", "checked 0");
    Ok(f, "click", "pSpeedButton1");
    Ok(f, "click", "pSpeedButton2");
    Ok(f, "expect", "pSpeedButton1", "down 0");
    Ok(f, "expect", "pSpeedButton2", "down 1");
    // The up-down is clicked one step at a time from 1 to 3, so pEditStep changes twice, to 2 and
    // then to 3.
    Ok(f, "updown", "pUpDown", "3");
    Ok(f, "expect", "pEditStep", "text 3");
    // 0 lies below the minimum of 1; the action fails and the expected log shows no further change
    // of pEditStep.
    EXPECT_NE(f.Act("updown", "pUpDown", "0"), "");
    // A control on a page that is not shown takes no input.
    EXPECT_EQ(f.Act("set", "pEditOnTab2", "x"),
              "control pEditOnTab2 is not visible");
    // The argument is column, row and then the text, which may itself hold spaces.
    Ok(f, "cell", "pGrid", "1 0 Ёж 5");
    Ok(f, "expect", "pGrid", "cell:1:0 Ёж 5");
    Ok(f, "page", "pPages", "1");
    Ok(f, "set", "pEditOnTab2", "x");
    EXPECT_EQ(f.Act("cell", "pGrid", "0 0 y"), "control pGrid is not visible");
    Ok(f, "select", "pTree", "Floor 2");
    // The index counts nodes from the top through all levels: Layers is 0, Floor 1 is 1, Floor 2
    // is 2.
    Ok(f, "expect", "pTree", "index 2");
    Ok(f, "expect", "pTree", "text Floor 2");
    // The argument is the item's index and the wanted state, so this checks P2. On the list view
    // it fires OnClick, as selecting P1 does next, hence two "Click:pList" entries.
    Ok(f, "check", "pList", "1:1");
    Ok(f, "select", "pList", "P1");
    Ok(f, "check", "pCheckList", "1:1");
    Ok(f, "scroll", "pScroll", "40");
    EXPECT_EQ(f.Act("click", "pButtonHelp", ""),
              "control pButtonHelp is disabled");
    // A name the form does not hold is answered with what it does hold.
    EXPECT_EQ(f.Act("click", "pNothing", ""),
              "form TestDlg has no control pNothing (it holds: pEditWork, "
              "pComboBoxS1, pGroupVid, pRadioButton1, pRadioButton2, "
              "pCheckBoxTurn, pSpeedButton1, pSpeedButton2, pEditStep, "
              "pUpDown, pPages, pTab1, pGrid, pTab2, pEditOnTab2, pTree, "
              "pList, pCheckList, pScroll, pButtonMenu, pButtonOk, "
              "pButtonCancel, pButtonHelp)");
    EXPECT_EQ(f.Act("select", "pComboBoxS1", "300"),
              "combo box pComboBoxS1 has no item 300 (it holds: 100, 200, "
              "250)");
    // The path is followed as far as it matches, and the message lists the children at the level
    // where it failed. "Layers" was found here, so its floors are listed; "Floors" below fails at
    // the top level.
    EXPECT_EQ(f.Act("select", "pTree", "Layers/Floor 3"),
              "tree pTree has no node Layers/Floor 3 (it holds: Floor 1, "
              "Floor 2)");
    EXPECT_EQ(f.Act("select", "pTree", "Floors"),
              "tree pTree has no node Floors (it holds: Layers)");
    EXPECT_EQ(f.Act("select", "pList", "P3"),
              "list view pList has no item P3 (it holds: P1, P2)");
    EXPECT_EQ(f.Act("popup", "pMenu", "Post/Clerk"),
              "menu pMenu has no item Post/Clerk (it holds: Engineer, Chief)");
    // A pop-up menu answered before it shows; a grayed item is refused.
    Ok(f, "popup", "pMenu", "Post/Engineer");
    // The click opens the menu, which takes the queued "Post/Engineer" and runs that item's
    // OnClick.
    Ok(f, "click", "pButtonMenu");
    EXPECT_EQ(f.Act("menu", "pMenu", "Post/Chief"),
              "menu item Post/Chief is disabled");
    // Taken while the form is still open, because the Esc that follows closes it.
    described = f.Describe();
    Ok(f, "key", "pEditWork", "Esc");
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  std::vector<std::string> want = {"Change:pEditWork=10",
                                   "Change:pComboBoxS1=250",
                                   "Change:pComboBoxS1=100",
                                   "Click:pCheckBoxTurn=1",
                                   "Click:pRadioButton2",
                                   "Click:pSpeedButton2",
                                   "Change:pEditStep=2",
                                   "Change:pEditStep=3",
                                   "Cell:1,0=\xA8\xE6 5",
                                   "Change:pPages=1",
                                   "Change:pTree=12",
                                   "Click:pList",
                                   "Click:pList",
                                   "ClickCheck:1",
                                   "Change:pScroll=40",
                                   "Menu:Engineer",
                                   "Click:pButtonCancel"};
  // Entries without a colon, such as "Create" or "Close", and the focus and key events are left
  // out, so the list compares only what the controls reported.
  std::vector<std::string> got;
  for (const std::string& s : dlg->log)
    if (s.find(':') != std::string::npos && s.rfind("Enter:", 0) != 0 &&
        s.rfind("Exit:", 0) != 0 && s.rfind("KeyDown:", 0) != 0)
      got.push_back(s);
  EXPECT_EQ(got, want);
  // Checking and selecting are separate states of a list view: P2 is checked while P1 is the
  // selected item.
  EXPECT_TRUE(dlg->pList->Items()->Item(1)->Checked());
  EXPECT_EQ(dlg->pList->Selected(), dlg->pList->Items()->Item(0));
  EXPECT_TRUE(dlg->pCheckList->Checked(1));
  // The driver speaks UTF-8 and the controls hold Windows-1251, so the cell is compared with
  // converted text while the state dump is searched in UTF-8.
  EXPECT_EQ(dlg->pGrid->Cells(1, 0), Utf8ToCp1251("Ёж 5"));
  // The state dump names what a person sees.
  EXPECT_NE(described.find("pComboBoxS1 TComboBox index=0 text=\"100\""),
            std::string::npos)
      << described;
  EXPECT_NE(described.find("pButtonHelp TButton disabled"), std::string::npos);
  EXPECT_NE(described.find("[x]P2"), std::string::npos);
  EXPECT_NE(described.find("Ёж 5"), std::string::npos);
}

// The text goes "7", still "7" after the dropped letter, "75", then "7" again after Backspace.
TEST_F(FormsTest, KeysGoThroughThePreviewAndCanBeDropped) {
  Drive([](hostdrv::FormAccess& f) {
    Ok(f, "key", "pEditWork", "7");
    Ok(f, "key", "pEditWork", "a");  // dropped by the numeric filter
    Ok(f, "key", "pEditWork", "5");
    Ok(f, "key", "pEditWork", "Backspace");
    Ok(f, "key", "pEditWork", "F1");  // taken by the form's preview
    // An unknown key name is refused before any event, so it does not add to the count of key
    // downs.
    EXPECT_NE(f.Act("key", "pEditWork", "NoSuchKey"), "");
    Ok(f, "expect", "pEditWork", "text 7");
    f.CancelForm();
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  int keyDowns = 0, helps = 0;
  for (auto& s : dlg->log) {
    // rfind with position 0 matches only at the start of the string, and the comparison adds 0 or
    // 1 to the counter.
    keyDowns += s.rfind("KeyDown:pEditWork", 0) == 0;
    helps += s == "Help";
  }
  // The letter counts although it never reached the text: OnKeyDown runs before OnKeyPress drops
  // the character.
  EXPECT_EQ(keyDowns, 4);  // 7, A, 5, Backspace; F1 never reached the box
  EXPECT_EQ(helps, 1);
  EXPECT_EQ(dlg->pEditWork->Text(), "7");
}

TEST_F(FormsTest, CloseCanBeRefusedButTheDriversCancelIsFinal) {
  dlg->keepOpen = true;
  Drive([](hostdrv::FormAccess& f) {
    Ok(f, "set", "pEditWork", "10");
    Ok(f, "click", "pButtonCancel");
    EXPECT_EQ(f.ModalResult(), 0);
    // The form answers to its own name like one of its controls.
    Ok(f, "expect", "TestDlg", "visible 1");
    // CancelForm ends the form with mrCancel although keepOpen still makes OnClose answer caNone.
    f.CancelForm();
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_NE(f.Act("click", "pButtonOk", ""), "");  // closed: no more input
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_FALSE(dlg->Visible());
}

TEST_F(FormsTest, AFormClosedByItsShowEventNeverReachesTheDriver) {
  bool driven = false;
  Drive([&](hostdrv::FormAccess&) { driven = true; });
  // Replaces the logging handler. The click sets the modal result while the form is still being
  // shown, so ShowModal ends without calling the driver.
  dlg->OnShow = [this](TObject*) { dlg->pButtonCancel->Click(); };
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_FALSE(driven);
}

TEST_F(FormsTest, NestedFormsAreDrivenInTurn) {
  // Owned by dlg, so it goes away with it in TearDown.
  TForm* inner = new TForm(dlg);
  inner->SetName("Inner");
  TButton* ok = inner->Make<TButton>("pButtonOk", inner);
  ok->SetModalResult(mrOk);
  // -1 is no modal result a button here sets, so the later check proves that the inner form really
  // ran.
  int innerResult = -1;
  dlg->pButtonMenu->OnClick = [&](TObject*) {
    innerResult = inner->ShowModal();
  };
  std::vector<std::string> order;
  // The same driver is entered a second time, for the inner form, while the outer call still waits
  // inside its click on pButtonMenu. The form's name tells the two calls apart.
  Drive([&](hostdrv::FormAccess& f) {
    order.push_back(f.FormName());
    if (f.FormName() == "Inner") {
      Ok(f, "click", "pButtonOk");
      return;
    }
    Ok(f, "set", "pEditWork", "10");
    Ok(f, "click", "pButtonMenu");
    Ok(f, "click", "pButtonCancel");
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_EQ(innerResult, mrOk);
  EXPECT_EQ(order, (std::vector<std::string>{"TestDlg", "Inner"}));
}

TEST_F(FormsTest, ScriptedAnswersReachTheFormByName) {
  hostdrv::ScriptItem item;
  item.kind = hostdrv::ScriptItem::Dialog;
  item.text = "TestDlg";
  item.actions = {{"set", "pEditWork", "42", 1}, {"click", "pButtonOk", "", 2}};
  // No driver is installed here. The queued item is matched by the form's name and used up by one
  // ShowModal, so the second show finds none.
  hostdrv::PushInput(item);
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(dlg->pEditWork->Text(), "42");
  EXPECT_TRUE(hostdrv::ScriptErrors().empty());
  // No answer left: the form is cancelled and the script error says so.
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  ASSERT_EQ(hostdrv::ScriptErrors().size(), 1u);
}

TEST(Controls, ProgrammaticChangesFireWhatTheClassLibraryFires) {
  // The form has no owner and lives on the stack, so it must not be deleted by hand.
  TForm f(nullptr);
  auto* e = f.Make<TEdit>("e", &f);
  auto* ud = f.Make<TUpDown>("ud", &f);
  auto* cb = f.Make<TComboBox>("cb", &f);
  auto* sb = f.Make<TScrollBar>("sb", &f);
  int edits = 0, combos = 0, scrolls = 0;
  e->OnChange = [&](TObject*) { ++edits; };
  cb->OnChange = [&](TObject*) { ++combos; };
  sb->OnChange = [&](TObject*) { ++scrolls; };
  e->SetText("1");
  e->SetText("1");  // same text: no change
  ud->SetMin(-80);
  ud->SetMax(0);
  ud->SetAssociate(e);   // text := "0"
  ud->SetPosition(-85);  // clamped to -80
  EXPECT_EQ(e->Text(), "-80");
  // The three changes are "1", then "0" from the association, then "-80" from the clamped
  // position; the repeated "1" does not count.
  EXPECT_EQ(edits, 3);
  cb->Items()->Add("b");
  cb->Items()->Add("a");
  cb->SetItemIndex(0);
  cb->SetSorted(true);
  EXPECT_EQ(cb->ItemIndex(), 1);  // "b" still selected after sorting
  cb->Items()->Clear();
  EXPECT_EQ(cb->ItemIndex(), -1);
  // Setting the index, sorting and clearing from code fire no OnChange on a combo box, unlike
  // setting the text of an edit or the position of a scroll bar.
  EXPECT_EQ(combos, 0);
  sb->SetPosition(5);
  sb->SetPosition(500);
  EXPECT_EQ(sb->Position(), 100);
  // The position goes from 0 to 5 and then to 100, the default maximum to which 500 is cut: two
  // changes.
  EXPECT_EQ(scrolls, 2);
  EXPECT_EQ(f.FindControl("E"), e);  // names ignore case
  EXPECT_EQ(e->ClassName(), "TEdit");
}

}  // namespace

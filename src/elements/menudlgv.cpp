/*
 * Runs a modal tree menu that writes the picked element type straight through the caller's
 * pointer. The constructor builds the controls, restores the window and fills the tree; showing
 * the form then selects a node. Each selection ends in SelectionChanged, which updates the
 * caller's number, the OK button and the picture together. Keys and double clicks act by pressing
 * the hidden buttons, and a database change rebuilds the tree and selects afresh.
 * ChooseElementType wraps all this and zeroes the number unless OK closed the dialog.
 */
#include "menudlgv.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "catalogue.h"
#include "cdic.h"
#include "configrec.h"
#include "convert.h"
#include "elemtypes.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "rtwwin.h"
#include "servisv.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kHelpTopic = 2005;
// A group node's data: the run marker's code, which names no element.
constexpr unsigned kGroupNode = kDuctRun;

// The groups, in the order shown, with their texts; each type's row names
// its group, its place in it and its entry's text.
struct MenuGroupText {
  MenuGroup group;
  int text;
};
// A type appears in the menu only if its group is listed here, since BuildTree walks this table.
constexpr MenuGroupText kMenu[] = {
    {MenuGroup::kFans, 506},       {MenuGroup::kInserts, 507},
    {MenuGroup::kRectDucts, 502},  {MenuGroup::kRoundDucts, 503},
    {MenuGroup::kDampers, 504},    {MenuGroup::kTerminals, 3008},
    {MenuGroup::kSilencers, 2652},
};

// The rows of a group's types, by their place in it.
std::vector<const ElemTypeRow*> GroupRows(MenuGroup group) {
  std::vector<const ElemTypeRow*> rows;
  // Codes in the range may have no row, or a row that is no element; both are skipped.
  for (int t = kFirstType; t <= kLastTypeCode; ++t) {
    const ElemTypeRow* row = ElemTypeInfo(t);
    if (row && IsElementType(t) && row->menu.group == group)
      rows.push_back(row);
  }
  // Stable, so types sharing a place stay in ascending code order, the order the loop above
  // collected them in.
  std::stable_sort(rows.begin(), rows.end(), [](auto* x, auto* y) {
    return x->menu.place < y->menu.place;
  });
  return rows;
}

// The number itself is stored in the node's data pointer. It points at no memory, so it must never
// be dereferenced or freed.
void* NodeData(unsigned number) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(number));
}
unsigned NodeNumber(const vcl::TTreeNode* node) {
  return node ? static_cast<unsigned>(reinterpret_cast<uintptr_t>(node->Data))
              : 0;
}

// The table check comes first; a row without an `offered` predicate has no further condition to
// meet.
bool TypeOffered(const ElemTypeRow& row) {
  if (!CatalogueFileExists(static_cast<int>(row.code))) return false;
  return !row.offered || row.offered();
}

// The library's picture of an element type in the host's libraries folder;
// false when the file is not there.
bool PicturePath(unsigned type, char* out, int size) {
  // Number 12 gives Picture_12.jpg; number 0 gives the general picture that DrawPreview falls back
  // on.
  char name[64];
  std::snprintf(name, sizeof name, "%sPicture_%u.jpg", "Brisora\\", type);
  return HostFolderFilePath(name, out, size, HOST_FOLDER_LIBRARIES) > 0 &&
         FileIsPresent(out);
}

}  // namespace

TMenuDlg::TMenuDlg(vcl::TComponent* owner, unsigned* type)
    : TChoiceBD(owner), type_(type) {
  // The dialog base keeps the host's main window disabled meanwhile.
  BuildForm();
  // Must follow BuildForm: the minimum height is worked out from the bounds given to the database
  // group there.
  PlaceWindow();
  BuildTree();
  SetHelpTopic(kHelpTopic);
}

TMenuDlg::~TMenuDlg() = default;

void TMenuDlg::BuildForm() {
  SetName("MenuDlg");
  SetCaption(FormText("Элементы систем вентиляции"));
  SetBorderStyle(vcl::bsSizeable);
  SetClientWidth(573);
  SetClientHeight(255);

  pPanelPreview = Make<vcl::TPanel>("pPanelPreview", this, 371, 0, 202, 255);
  pPanelPreview->SetAlign(vcl::alRight);
  pPanelPreview->SetBevelOuter(0);
  pPreviewPanel =
      Make<vcl::TPanel>("pPreviewPanel", pPanelPreview, 1, 1, 200, 200);
  pPreviewPanel->SetColor(vcl::clWhite);
  pImage = Make<vcl::TImage>("pImage", pPreviewPanel, 0, 0, 200, 200);
  pImage->SetCenter(true);

  // The database group moves into the preview panel, so its bounds count from that panel's corner:
  // its top is 1 + 200 + 3 = 204.
  pGroupBD->SetParent(pPanelPreview);
  const int groupTop = pPreviewPanel->Top() + pPreviewPanel->Height() + 3;
  pGroupBD->SetBounds(pPreviewPanel->Left(), groupTop, pPreviewPanel->Width(),
                      50);
  pLabelBD->SetBounds(8, 4, 60, 13);
  pLabelBD->SetCaption(FormText("Название"));
  pComboBoxBD->SetBounds(8, 20, pPreviewPanel->Width() - 8 - 5, 21);
  pButtonBD->SetVisible(false);
  pButtonBD->SetEnabled(false);

  pTreeViewMenu = Make<vcl::TTreeView>("pTreeViewMenu", this, 0, 0, 371, 255);
  pTreeViewMenu->SetAlign(vcl::alClient);
  pTreeViewMenu->SetReadOnly(true);
  pTreeViewMenu->SetHideSelection(false);

  // The buttons stay out of sight, but their Click() still carries out every confirm, cancel and
  // help request, so they have to exist.
  pPanelButtons = Make<vcl::TPanel>("pPanelButtons", this, 0, 220, 240, 33);
  pPanelButtons->SetVisible(false);
  pPanelButtons->SetEnabled(false);
  for (vcl::TButton* b : {pButtonOk, pButtonCancel, pButtonHelp})
    b->SetParent(pPanelButtons);
  pButtonOk->SetBounds(2, 4, 75, 25);
  pButtonOk->SetCaption(FormText("ОК"));
  pButtonOk->SetEnabled(false);
  pButtonCancel->SetBounds(82, 4, 75, 25);
  pButtonHelp->SetBounds(162, 4, 75, 25);

  // The form's own key handling replaces the dialog base's.
  OnKeyUp = nullptr;
  OnKeyDown = [this](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    HandleMenuKey(key);
  };
  OnCreate = [this](vcl::TObject*) { Dic->TranslateComponent(this); };
  OnShow = [this](vcl::TObject*) { ShowStep(); };
  OnPaint = [this](vcl::TObject*) { DrawPreview(); };
  // Saved on every hide, confirmed or not; height goes before width, matching the order
  // PlaceWindow reads back.
  OnHide = [this](vcl::TObject*) {
    GlobalVent->SetMenuWindow(0, Left(), Top(), Height(), Width());
  };
  pTreeViewMenu->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) {
    SelectionChanged();
  };
  // Opening a group also selects it, so a type chosen before gives way to the group and the choice
  // becomes 0.
  pTreeViewMenu->OnExpanding = [this](vcl::TObject*, vcl::TTreeNode* node,
                                      bool&) {
    pTreeViewMenu->SetSelected(node);
  };
  pTreeViewMenu->OnDblClick = [this](vcl::TObject*) {
    const unsigned t = Chosen();
    if (IsElementType(static_cast<int>(t)) && !TreeEmpty()) pButtonOk->Click();
  };
  pComboBoxBD->OnChange = [this](vcl::TObject*) { DatabaseChanged(); };
}

void TMenuDlg::PlaceWindow() {
  int32_t window[5];
  GlobalVent->GetMenuWindow(window);
  const int left = window[1], top = window[2], height = window[3],
            width = window[4];
  // A height of -1 means no stored placement: the form is centred and the stored position ignored.
  if (height == -1) {
    SetPosition(vcl::poMainFormCenter);
    SetHeight(285);
  } else {
    SetPosition(vcl::poDesigned);
    if (width > 0) SetWidth(width);
    if (height > 0) SetHeight(height);
    // Read back after sizing, because the test for lying wholly off the left or top edge needs the
    // real size. With a width of 573, a left of -573 is replaced by 20, while -572 is kept.
    const int w = Width(), h = Height();
    SetLeft(left >= vcl::Screen->Width() || left <= -w ? 20 : left);
    SetTop(top >= vcl::Screen->Height() || top <= -h ? 20 : top);
  }
  // The form keeps its size limits and shows the whole database group.
  if (Width() < 350) SetWidth(350);
  if (Width() > 715) SetWidth(715);
  if (Height() > 500) SetHeight(500);
  const int groupBottom = pGroupBD->Top() + pGroupBD->Height() + 3;
  // With the group at top 204 and height 50, all three bounds agree: 284, 204 + 80 and 257 + 27.
  // Applied last, this minimum wins over the upper limit of 500.
  const int minimum = std::max(
      {284, static_cast<int>(pGroupBD->Top() + 1.6 * pGroupBD->Height()),
       groupBottom + 27});
  if (Height() < minimum) SetHeight(minimum);
}

void TMenuDlg::BuildTree() {
  vcl::TTreeNodes* nodes = pTreeViewMenu->Items();
  nodes->Clear();  // no selection left, and no change event
  for (const MenuGroupText& group : kMenu) {
    vcl::TTreeNode* g = nodes->AddObject(nullptr, Dic->GetText(group.text),
                                         NodeData(kGroupNode));
    for (const ElemTypeRow* row : GroupRows(group.group))
      if (TypeOffered(*row))
        nodes->AddChildObject(g, Dic->GetText(row->menu.text),
                              NodeData(static_cast<unsigned>(row->code)));
    // The group node has to be added before its types, so whether it stays empty is known only
    // here.
    if (!g->HasChildren()) nodes->Delete(g);
  }
}

void TMenuDlg::ShowStep() {
  vcl::TTreeNodes* nodes = pTreeViewMenu->Items();
  vcl::TTreeNode* match = nullptr;
  vcl::TTreeNode* last = nullptr;
  for (vcl::TTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNext()) {
    // After a database change the first node's number becomes the choice, so the test below
    // matches that node at once. With an empty tree the flag stays set for the next call.
    if (reselect_) {
      SetChosen(NodeNumber(n));
      reselect_ = 0;
    }
    if (!match && NodeNumber(n) == Chosen()) match = n;
    last = n;
  }
  vcl::TTreeNode* target = match ? match : last;
  // Selecting the node already selected would raise no change event, so the choice, button and
  // picture are then refreshed directly.
  if (target && target != pTreeViewMenu->Selected())
    pTreeViewMenu->SetSelected(target);
  else
    SelectionChanged();
}

void TMenuDlg::SelectionChanged() {
  vcl::TTreeNode* node = pTreeViewMenu->Selected();
  if (node) {
    const unsigned number = NodeNumber(node);
    const bool element = IsElementType(static_cast<int>(number));
    SetChosen(element ? number : 0);
    pButtonOk->SetEnabled(element);
  } else {
    SetChosen(0);
    pButtonOk->SetEnabled(false);
  }
  DrawPreview();
}

void TMenuDlg::DrawPreview() {
  unsigned shown = Chosen();
  if (!IsElementType(static_cast<int>(shown)) || TreeEmpty()) shown = 0;
  char path[255] = {};
  // Cleared before the file is looked for, so a missing or unreadable picture does not leave the
  // previous type's one showing.
  pImage->Canvas->ClearOps();
  if (!PicturePath(shown, path, sizeof path) &&
      !PicturePath(0, path, sizeof path))
    return;
  vcl::TJPEGImage picture;
  AnsiString error;
  if (!picture.TryLoadFromFile(path, &error)) {
    MessageBeep(MB_OK);
    return;
  }
  pImage->Canvas->Draw(0, 0, &picture);
}

// Handled keys are set to 0 so that they go no further; other keys pass on unchanged.
void TMenuDlg::HandleMenuKey(uint16_t& key) {
  switch (key) {
    case vcl::VK_RETURN:
    case vcl::VK_SPACE: {
      // A group node confirms nothing: the menu stays open.
      const unsigned t = Chosen();
      if (IsElementType(static_cast<int>(t)) && !TreeEmpty())
        pButtonOk->Click();
      key = 0;
      break;
    }
    case vcl::VK_ESCAPE:
      SetChosen(0);
      pButtonCancel->Click();
      key = 0;
      break;
    case vcl::VK_F1:
      pButtonHelp->Click();
      key = 0;
      break;
    default:
      break;
  }
}

// The tree depends on which catalogue tables exist, so the new database must be taken before
// BuildTree runs.
void TMenuDlg::DatabaseChanged() {
  TakeDatabaseChoice();
  CopyText(GlobalVent->ProjConfig().database, dbPath_);
  BuildTree();
  reselect_ = 1;
  ShowStep();
}

void ChooseElementType(unsigned* type) {
  auto menu = std::make_unique<TMenuDlg>(vcl::Application, type);
  // The dialog writes `*type` while the user browses, so after a cancel it may hold a type merely
  // looked at. `type` must not be null here.
  if (menu->ShowModal() != vcl::mrOk) *type = 0;
}

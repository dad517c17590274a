/*
 * Lets the user choose what the floor-plan command works on: one system through the inherited
 * controls on the first tab, or a ticked selection of systems, level by level, on the second. The
 * constructor reads the host's layers into levels and systemLayers, then builds the level tree
 * from them. Selecting a level copies its systems into systems_, the list on display, while ticks
 * and colours are also written to systemLayers so that they outlast a change of level.
 * GetSelection gathers the result from systemLayers after OK and only then recolours the host's
 * layers.
 */
#include "buildcaddlg.h"

#include <memory>
#include <string>

#include "cdic.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kFloorPlanCommand = 108;
// The colour swatch of a check-list item starts here; the designation
// follows 4 pixels to its right.
constexpr int kSwatchLeft = 18;
constexpr int kTextGap = 4;

HostLayerRecord LayerRecordOf(HostRef layer) {
  // A null layer yields a zeroed record.
  HostLayerRecord rec{};
  if (layer) HostGetObjParams(layer, &rec, sizeof rec, -1);
  return rec;
}

}  // namespace

TBuilCadDlg::TBuilCadDlg(vcl::TComponent* owner, const char* path)
    : TNBuilDlg0(owner, path, kFloorPlanCommand) {
  BuildForm("BuilCadDlg");
  // Must precede FillSystemList, which builds the tree from the lists filled here.
  ReadLayers();
  FillSystemList();
  // While the flag is set OnTreeChange returns at once, so FillSystemList shows the first level
  // itself instead of relying on the event.
  filling_ = false;
}

// The image list is created without an owner, so it has to be deleted here; the colour dialog is
// owned by the form.
TBuilCadDlg::~TBuilCadDlg() { delete pImageList; }

void TBuilCadDlg::SetupForCommand() {
  TNBuilDlg0::SetupForCommand();
  // The inherited controls go onto the first tab.
  std::vector<vcl::TControl*> moved;
  // Collected before the page control is made, so that it does not end up in its own tab, and
  // moved only after the loop, because changing a parent alters the form's control list while it
  // is being indexed.
  for (int i = 0; i < ControlCount(); ++i) {
    vcl::TControl* c = Controls(i);
    if (c != pButtonOk && c != pButtonCancel && c != pButtonHelp)
      moved.push_back(c);
  }
  const int height = pButtonOk->Top() - 8;
  pPageControl = Make<vcl::TPageControl>("pPageControl", this, 0, 0,
                                         ClientWidth(), height);
  pTabSheet1 = Make<vcl::TTabSheet>("pTabSheet1", pPageControl, 0, 0,
                                    ClientWidth(), height - 24);
  pTabSheet1->SetPageControl(pPageControl);
  pTabSheet1->SetCaption(FormText("Одна система"));
  pTabSheet2 = Make<vcl::TTabSheet>("pTabSheet2", pPageControl, 0, 0,
                                    ClientWidth(), height - 24);
  pTabSheet2->SetPageControl(pPageControl);
  pTabSheet2->SetCaption(FormText("Выборка систем"));
  pPageControl->SetActivePageIndex(0);
  for (vcl::TControl* c : moved) c->SetParent(pTabSheet1);

  pImageList = new vcl::TImageList();
  // The order fixes the image indexes: 0 for the root and 1 for the levels, as set in
  // FillSystemList.
  pImageList->AddNamed("view");
  pImageList->AddNamed("level");
  pTreeLev =
      Make<vcl::TTreeView>("pTreeLev", pTabSheet2, 4, 4, 180, height - 36);
  pTreeLev->SetImages(pImageList);
  pTreeLev->SetReadOnly(true);
  pTreeLev->SetHideSelection(false);
  Splitter1 =
      Make<vcl::TSplitter>("Splitter1", pTabSheet2, 184, 4, 3, height - 36);
  pCheckListBoxVent =
      Make<vcl::TCheckListBox>("pCheckListBoxVent", pTabSheet2, 188, 4,
                               ClientWidth() - 196, height - 36);
  pCheckListBoxVent->SetStyle(vcl::lbOwnerDrawFixed);
  // Sorting makes an item's index differ from its place in systems_, so handlers have to go
  // through SystemOfItem.
  pCheckListBoxVent->SetSorted(true);
  pColorDialogTree = new vcl::TColorDialog(this);
  pColorDialogTree->SetName("pColorDialogTree");

  pTreeLev->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) {
    OnTreeChange();
  };
  // Refusing every collapse keeps the levels in view.
  pTreeLev->OnCollapsing = [](vcl::TObject*, vcl::TTreeNode*, bool& allow) {
    allow = false;
  };
  pCheckListBoxVent->OnDrawItem =
      [this](vcl::TWinControl*, int index, vcl::TRect rect,
             vcl::TOwnerDrawState) { OnDrawItem(index, rect); };
  pCheckListBoxVent->OnClickCheck = [this](vcl::TObject*) { OnClickCheck(); };
  pCheckListBoxVent->OnDblClick = [this](vcl::TObject*) { OnDblClick(); };
}

void TBuilCadDlg::ReadLayers() {
  HostRef it = HostCreateIterator(HIK_LAYERS, 0);
  if (!it) return;
  for (HostRef layer = HostIteratorNext(it, 'F'); HostObjectExists(layer);
       layer = HostIteratorNext(it, 'N')) {
    const int number = HostLayerNumber(layer);
    uint32_t state = 0;
    ParamView row;
    ReadLayerAttr(number, &state, &row);
    const HostLayerRecord rec = LayerRecordOf(layer);
    // The state is read as signed, so a value with all bits set compares equal to -1 and the layer
    // is skipped.
    const int32_t kind = static_cast<int32_t>(state);
    if (kind == -1 || (kind == 0 && row.section == 1)) continue;
    // Kind 0 becomes a level and kind 1 a system; layers of other kinds are ignored.
    if (kind == 0) {
      CListLayerLev level{};
      CopyText(level.name, rec.name);
      level.listed = 1;
      level.layer = number;
      level.chosen = 0;
      level.elevation = static_cast<float>(row.value);
      levels.push_back(level);
    } else if (kind == 1) {
      CListLayerVent system{};
      // Holds the layer number of the system's level, which FillSystemList and ShowLevel match
      // against CListLayerLev::layer.
      system.level = row.linked;
      std::string mark;
      SystemMark(&mark, row.kind, row.number);
      CopyText(system.note.designation, mark.c_str());
      system.note.layer = number;
      system.note.colour = rec.colour;
      systemLayers.push_back(system);
    }
  }
  HostDeleteIterator(it);
}

void TBuilCadDlg::FillSystemList() {
  vcl::TTreeNodes* nodes = pTreeLev->Items();
  nodes->BeginUpdate();
  nodes->Clear();
  // Stays zeroed when there is no current view, so the root then gets the same dictionary text as
  // view number 0.
  HostViewRecord view{};
  if (HostRef v = HostGetCurrent(HOST_CURRENT_VIEW))
    HostGetObjParams(v, &view, sizeof view, -1);
  const AnsiString rootText = view.number == 0
                                  ? Dic->GetText(ids::kSystemViewText)
                                  : AnsiString(FieldText(view.name).c_str());
  // The root carries -1 instead of a layer number; ShowLevel takes a negative value as "no level"
  // and empties the list.
  vcl::TTreeNode* root =
      nodes->AddObject(nullptr, rootText, reinterpret_cast<void*>(-1));
  root->ImageIndex = 0;
  root->SelectedIndex = 0;
  vcl::TTreeNode* first = nullptr;
  for (const CListLayerLev& level : levels) {
    bool hasSystem = false;
    for (const CListLayerVent& s : systemLayers)
      hasSystem = hasSystem || s.level == level.layer;
    // A level with no system on it gets no node.
    if (!hasSystem) continue;
    const int32_t number = level.layer;
    vcl::TTreeNode* node = nodes->AddChildObject(
        root, FieldText(level.name).c_str(),
        reinterpret_cast<void*>(static_cast<intptr_t>(number)));
    node->ImageIndex = 1;
    node->SelectedIndex = 1;
    if (!first) first = node;
  }
  nodes->EndUpdate();
  root->Expand(false);
  if (first) {
    pTreeLev->SetSelected(first);
    ShowLevel(static_cast<int>(reinterpret_cast<intptr_t>(first->Data)));
  }
}

// Rebuilds the displayed list from systemLayers. The copied notes bring their ticks and colours
// along, so choices made earlier on this level reappear.
void TBuilCadDlg::ShowLevel(int level) {
  currentLevel_ = level;
  systems_.clear();
  if (level >= 0)
    for (const CListLayerVent& s : systemLayers)
      if (s.level == level) systems_.push_back(s.note);
  FillCheckList();
}

void TBuilCadDlg::FillCheckList() {
  vcl::TStringList* items = pCheckListBoxVent->Items();
  items->Clear();
  for (const CListNote1& s : systems_)
    items->Add(FieldText(s.designation).c_str());
  // Ticks are set in a second pass because sorting settles the final item positions only once all
  // the texts are in.
  for (int i = 0; i < items->Count(); ++i) {
    const int s = SystemOfItem(i);
    pCheckListBoxVent->SetChecked(i, s >= 0 && systems_[s].ticked != 0);
  }
  pCheckListBoxVent->Repaint();
}

// The designation text is the link between a list item and systems_; where it occurs twice, the
// first match is returned. -1 stands for no item or no match.
int TBuilCadDlg::SystemOfItem(int item) const {
  if (item < 0 || item >= pCheckListBoxVent->Count()) return -1;
  const AnsiString& text = pCheckListBoxVent->Items()->Strings(item);
  for (size_t i = 0; i < systems_.size(); ++i)
    if (text == AnsiString(FieldText(systems_[i].designation).c_str()))
      return static_cast<int>(i);
  return -1;
}

void TBuilCadDlg::OnTreeChange() {
  if (filling_) return;
  vcl::TTreeNode* node = pTreeLev->Selected();
  if (!node) return;
  ShowLevel(static_cast<int>(reinterpret_cast<intptr_t>(node->Data)));
}

void TBuilCadDlg::OnDrawItem(int index, vcl::TRect rect) {
  vcl::TCanvas* canvas = pCheckListBoxVent->Canvas;
  canvas->FillRect(rect);
  const int s = SystemOfItem(index);
  if (s < 0) return;
  // Gives a square swatch with a pixel free above and below. In a row 16 high the side is 14, the
  // swatch runs from 18 to 32 and the text starts at 36.
  const int side = rect.Bottom - rect.Top - 2;
  const vcl::TColor keep = canvas->Brush->Color;
  canvas->Brush->Color = systems_[s].colour;
  canvas->Rectangle(kSwatchLeft, rect.Top + 1, kSwatchLeft + side,
                    rect.Bottom - 1);
  // Restored before the text, whose background is painted with the brush.
  canvas->Brush->Color = keep;
  canvas->TextOut(kSwatchLeft + side + kTextGap, rect.Top + 1,
                  FieldText(systems_[s].designation).c_str());
}

void TBuilCadDlg::OnClickCheck() {
  const int item = pCheckListBoxVent->ItemIndex();
  const int s = SystemOfItem(item);
  if (s < 0) return;
  const uint8_t ticked = pCheckListBoxVent->Checked(item) ? 1 : 0;
  // Set in both lists: systems_ is thrown away at the next change of level, and GetSelection reads
  // only systemLayers.
  systems_[s].ticked = ticked;
  const std::string designation = FieldText(systems_[s].designation);
  for (CListLayerVent& layer : systemLayers)
    if (layer.level == currentLevel_ &&
        FieldText(layer.note.designation) == designation)
      layer.note.ticked = ticked;
}

// A colour belongs to the system as a whole, so it goes to every layer with this designation on
// all levels, whereas a tick affects the current level only. The host's layers stay as they are
// until GetSelection.
void TBuilCadDlg::OnDblClick() {
  const int s = SystemOfItem(pCheckListBoxVent->ItemIndex());
  if (s < 0) return;
  pColorDialogTree->SetColor(systems_[s].colour);
  if (!pColorDialogTree->Execute()) return;
  const int32_t colour = pColorDialogTree->Color();
  const std::string designation = FieldText(systems_[s].designation);
  for (CListLayerVent& layer : systemLayers)
    if (FieldText(layer.note.designation) == designation) {
      layer.note.colour = colour;
      layer.note.colourChanged = 1;
    }
  systems_[s].colour = colour;
  pCheckListBoxVent->Repaint();
}

int TBuilCadDlg::GetSelection(std::vector<CListLayerLev>* levelsOut,
                              std::vector<CListLayerVent>* layersOut) {
  StoreChoice();
  // Counted from 1: tab 1 is the single system, tab 2 the selection.
  const int tab = pPageControl->ActivePageIndex() + 1;
  levelsOut->clear();
  layersOut->clear();
  std::vector<int32_t> chosenLevels;
  for (const CListLayerVent& layer : systemLayers) {
    if (tab == 2 && layer.note.ticked) {
      layersOut->push_back(layer);
      // Each level is noted once: ticked systems on levels 5, 5 and 7 leave 5 and 7.
      bool known = false;
      for (int32_t l : chosenLevels) known = known || l == layer.level;
      if (!known) chosenLevels.push_back(layer.level);
    }
    // Runs for either tab, ticked or not, so a new colour is applied even when the command goes on
    // with a single system.
    if (layer.note.colourChanged) {
      const HostRef host = HostLayerByNumber(layer.note.layer);
      // The current record is read first so that only the colour changes when it is written back.
      HostLayerRecord rec = LayerRecordOf(host);
      rec.colour = layer.note.colour;
      if (host) HostSetObjParams(host, &rec, sizeof rec, -1);
    }
  }
  // A single system needs no lists; both go back empty and the result is still 1.
  if (tab == 1) return 1;
  // Walking levels keeps the chosen ones in the order they were read, whatever order the systems
  // were ticked in.
  for (CListLayerLev& level : levels) {
    bool chosen = false;
    for (int32_t l : chosenLevels) chosen = chosen || l == level.layer;
    if (!chosen) continue;
    level.chosen = 1;
    levelsOut->push_back(level);
  }
  return levelsOut->empty() ? 0 : 1;
}

int RunFloorPlanDialog(const char* path, std::vector<CListLayerLev>* levels,
                       std::vector<CListLayerVent>* systemLayers) {
  auto dlg = std::make_unique<TBuilCadDlg>(vcl::Application, path);
  const bool ok = dlg->ShowModal() == vcl::mrOk;
  levels->clear();
  systemLayers->clear();
  // On cancel GetSelection is not called, so colour changes are dropped, both lists stay empty and
  // 0 is returned without a message.
  const int result = ok ? dlg->GetSelection(levels, systemLayers) : 0;
  // Tab 2 with nothing ticked: the command stops, and says why.
  if (ok && result == 0) ShowLibraryMessage(ids::kNoSystemText);
  return result;
}

// The floor-plan dialog of command 108: the document-selection dialog on a
// first tab, and a second tab where systems are ticked per level (a level
// tree beside a check list of the level's systems in their layer colours).
#pragma once

#include <vector>

#include "doclayers.h"
#include "nbuildlg.h"

class TBuilCadDlg : public TNBuilDlg0 {
 public:
  TBuilCadDlg(vcl::TComponent* owner, const char* path);
  ~TBuilCadDlg() override;
  vcl::AnsiString ClassName() const override { return "TBuilCadDlg"; }

  // The options and layer states, then the ticked system layers and their
  // levels; colours changed on either tab go into the layers.  1 with a
  // choice (tab 1 always), 0 on tab 2 with nothing ticked.
  int GetSelection(std::vector<CListLayerLev>* levelsOut,
                   std::vector<CListLayerVent>* layersOut);

  vcl::TPageControl* pPageControl = nullptr;
  vcl::TTabSheet* pTabSheet1 = nullptr;
  vcl::TTabSheet* pTabSheet2 = nullptr;
  vcl::TTreeView* pTreeLev = nullptr;
  vcl::TSplitter* Splitter1 = nullptr;
  vcl::TCheckListBox* pCheckListBoxVent = nullptr;
  vcl::TColorDialog* pColorDialogTree = nullptr;
  vcl::TImageList* pImageList = nullptr;

  std::vector<CListLayerLev> levels;
  std::vector<CListLayerVent> systemLayers;

 protected:
  void SetupForCommand() override;

 private:
  void ReadLayers();
  void FillSystemList();
  void ShowLevel(int level);
  void FillCheckList();
  // Index in the current level's systems of a check-list item, -1 none.
  int SystemOfItem(int item) const;
  void OnTreeChange();
  void OnDrawItem(int index, vcl::TRect rect);
  void OnClickCheck();
  void OnDblClick();

  std::vector<CListNote1> systems_;
  int currentLevel_ = -1;
  bool filling_ = true;
};

// Runs the floor-plan dialog; the chosen levels and system layers (tab 2)
// come back in the lists.  0 on Cancel or with nothing chosen.
int RunFloorPlanDialog(const char* path, std::vector<CListLayerLev>* levels,
                       std::vector<CListLayerVent>* systemLayers);

// The element menu shown before each element of the build loop: a tree of
// element groups and the element types whose catalogue table exists in the
// chosen database, a picture of the selected type and the database chooser.
#pragma once

#include <cstdint>

#include "choicebd.h"

class TMenuDlg : public TChoiceBD {
 public:
  // `type` is read as the type to start on and written while the selection
  // changes (0 for a group or nothing).
  TMenuDlg(vcl::TComponent* owner, unsigned* type);
  ~TMenuDlg() override;
  vcl::AnsiString ClassName() const override { return "TMenuDlg"; }

  // The groups and the types whose table exists; empty groups dropped.
  void BuildTree();
  // Selects the node of the chosen type (the first node after a database
  // change; the last node when no node has the type).
  void ShowStep();
  void SelectionChanged();
  // The chosen type's picture (Picture_0 when it has none).
  void DrawPreview();
  void HandleMenuKey(uint16_t& key);

  vcl::TTreeView* pTreeViewMenu = nullptr;
  vcl::TPanel* pPanelPreview = nullptr;
  vcl::TPanel* pPreviewPanel = nullptr;
  vcl::TImage* pImage = nullptr;
  vcl::TPanel* pPanelButtons = nullptr;

 private:
  void BuildForm();
  void PlaceWindow();
  void DatabaseChanged();
  bool TreeEmpty() { return pTreeViewMenu->Items()->Count() == 0; }
  unsigned Chosen() const { return type_ ? *type_ : 0; }
  void SetChosen(unsigned t) {
    if (type_) *type_ = t;
  }

  unsigned* type_;
  uint8_t reselect_ = 0;
};

// Shows the element menu on the type to start on; the chosen type, 0 when
// the menu was not confirmed.
void ChooseElementType(unsigned* type);

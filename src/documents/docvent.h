// Command objects of the document commands.
#pragma once

#include "mainvent.h"

class CMainVent2 : public CMainVent {
 public:
  CMainVent2() = default;
};

// Commands 105, 107, 108, 109, 111, 112, 113, 114, 115 and 117.
class CDocVent : public CMainVent2 {
 public:
  CDocVent();
  ~CDocVent() override;
  void MakeUnfold() override;
  bool RunModelCommand(int command) override;
  void StartDatabaseEditorSplash() override;
  bool PlaceMarks(int command) override;
  void OpenDatabaseEditor() override;
  bool MakeDocuments(int command) override;
  bool MakeFloorPlans() override;
  void Finish() override;
};

// Command 106: view planes.
class CPlanVent : public CMainVent {
 public:
  CPlanVent();
  ~CPlanVent() override;
  bool MakeSectionView() override;
  void Finish() override;

 private:
  double scale_ = 1.0;  // scale of the current view
};

// Command 116: the cost-estimate export.
class CSmetaVent : public CDocVent {
 public:
  CSmetaVent();
  ~CSmetaVent() override;
  void ExportEstimate() override;
  void Finish() override;
};

// Command 110: starts the catalogue-database editor or brings it forward.
void RunDatabaseEditor();

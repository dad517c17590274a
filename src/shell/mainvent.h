// Command object: lives for one LIBRARYENTRY call and is reachable through
// CurrentCommand.  The document command classes derive from it.
#pragma once

#include <cstdint>
#include <vector>

#include "gdraft5.h"

// A system of the drawing: kind (0 exhaust, 1 supply) and number.
struct CListSysVnt {
  int32_t kind = -2;
  int32_t number = -2;
};

class CMainVent {
 public:
  CMainVent();
  virtual ~CMainVent();

  // Command slots, in this order; the document classes override them.
  virtual void MakeUnfold() {}
  virtual bool RunModelCommand(int command) {
    (void)command;
    return true;
  }
  virtual void StartDatabaseEditorSplash() {}
  virtual bool PlaceMarks(int command) {
    (void)command;
    return true;
  }
  virtual void OpenDatabaseEditor() {}
  virtual bool MakeDocuments(int command) {
    (void)command;
    return true;
  }
  virtual bool MakeFloorPlans() { return true; }
  virtual bool MakeSectionView() { return true; }
  virtual void ExportEstimate() {}
  virtual void Finish() {}

  // Runs before every command: 0 stop, 1 go on, 3 go on (the project
  // configuration dialog has just run).
  int CheckAttributeLibrary();
  bool RunProjectConfig();
  bool RunLibraryConfig();
  // Command 101: the library configuration dialog, without a command object.
  static bool RunLibraryConfigDialog();
  void StoreProjectConfig();
  bool CheckDocumentKind(short kind, bool warn);
  // Build loop of commands 103 (mode 0) and 104 (mode 1).
  void BuildSystem(int mode);
  // Edits the macro object the host hands over as an element of `type`.
  void EditElementByCode(int type);

  void SetCurrentSystem(int kind, int number, bool clear);

 protected:
  uint8_t kindWarningGiven_ = 0;
  HostRef keptBufferGroup_ = 0;
  int16_t markState_ = 0;
  CListSysVnt currentSystem_;
  std::vector<CListSysVnt> systems_;
  uint8_t connectionsActive_ = 1;
  uint8_t insulationOn_ = 0;
  float insulationThickness_ = 20.0f;
  int32_t insulationCode_ = 1;
};

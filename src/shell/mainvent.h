// Command object: lives for one LIBRARYENTRY call and is reachable through
// CurrentCommand.  The document command classes derive from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "configrec.h"
#include "connreg.h"
#include "elemparams.h"
#include "gdraft5.h"
#include "paramtest.h"

// A system of the drawing: kind (0 exhaust, 1 supply) and number.
struct CListSysVnt {
  int32_t kind = -2;
  int32_t number = -2;
};

// The catalogue table file of an element type in a project database (its
// path without extension): ".l0N" for types 1..9, ".lNN" from 10 on.
std::string CatalogueFileName(const std::string& database, int type);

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
  virtual bool StartDatabaseEditorSplash() { return false; }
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
  void SetCurrentSystem(int kind, int number, bool clear);
  const CListSysVnt& CurrentSystem() const { return currentSystem_; }

  // Display name of an element type (Windows-1251); "" for other types.
  static char* GetTypeName(int type, char* out);
  // Catalogue table file of a type: the project database path with ".l0N"
  // or ".lNN"; copied out (255 bytes) only when the file exists.
  bool GetCatalogueFile(int type, char* out);
  bool HasCatalogueFile(int type);

  bool AccessProjectConfig(ProjectConfig* record, bool read);
  bool CreateProjectConfigType();

  // Connection registry entries.
  bool SnapToConnection(ParamTest* out, double x, double y);
  int ConnectionCount();
  void RescanConnections();
  // What RescanConnections gives, reading only the elements the library
  // changed since the registry last read the layer.
  void UpdateConnections();
  bool RegisterElement(int type, HostRef object, ElementParams params);
  bool RescanAllConnections();
  void MarkFreeEnds();
  bool HasRectDucts() const { return registry_->RectDucts(); }
  bool HasRoundDucts() const { return registry_->RoundDucts(); }
  bool HasElements() const { return registry_->AnyElement(); }
  bool HasStraightDucts() const { return HasRectDucts() || HasRoundDucts(); }
  ConnectionRegistry& Registry() { return *registry_; }
  bool ConnectionsActive() const { return connectionsActive_ != 0; }

  // Host exchange buffer for dialogs that show a group in a preview.
  void SetGroupTarget(HostRef group, int mode);
  HostRef RestoreGroupTarget();

  // Insulation offered to new elements.
  bool InsulationOn() const { return insulationOn_ != 0; }
  void SetInsulationOn(bool on) { insulationOn_ = on ? 1 : 0; }
  float InsulationThickness() const { return insulationThickness_; }
  int32_t InsulationCode() const { return insulationCode_; }
  // Offers an element's own insulation again (an edited element's).
  void OfferInsulation(bool on, float thickness, int32_t code) {
    insulationOn_ = on ? 1 : 0;
    insulationThickness_ = thickness;
    insulationCode_ = code;
  }

 protected:
  uint8_t kindWarningGiven_ = 0;
  HostRef keptBufferGroup_ = 0;
  CListSysVnt currentSystem_;
  std::vector<CListSysVnt> systems_;
  std::unique_ptr<ConnectionRegistry> registry_ = NewConnectionRegistry();
  uint8_t connectionsActive_ = 1;
  uint8_t insulationOn_ = 0;
  float insulationThickness_ = 20.0f;
  int32_t insulationCode_ = 1;
  // The document whose project configuration this command read or created:
  // only that document gets the configuration written back.
  HostRef configDocument_ = 0;
};

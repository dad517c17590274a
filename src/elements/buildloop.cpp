// The system-building loop of commands 103 and 104 and the placement step
// it shares with the editing of handed-over objects.
#include "buildloop.h"

#include <memory>

#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "listallbd.h"
#include "mainvent.h"
#include "menudlgv.h"
#include "newvdlg.h"
#include "revdlg.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

constexpr int kOk = 1;
constexpr int kNoSystem = -111;
constexpr int kSectionPlane = 2;

// The project database joins the drawing's database list.
void RegisterProjectDatabase() {
  char name[20] = {};
  // A name the records cannot hold has been reported; nothing to register.
  if (!GlobalVent->GetDatabaseName(name)) return;
  char path[255];
  CopyText(path, GlobalVent->ProjConfig().database);
  if (ListAllBD->FindInDocument(name, path, false) == -1 &&
      ListAllBD->CreateDocumentType()) {
    CopyText(path, GlobalVent->ProjConfig().database);
    ListAllBD->FindInDocument(name, path, false);
  }
}

// The project database's ".pbd" file exists.
bool ProjectDatabaseExists() {
  return DatabaseFileExists(
      vcl::AnsiString(FieldText(GlobalVent->ProjConfig().database).c_str()));
}

// The system dialog of the mode and the project database; false ends the
// command.
bool PrepareBuild(int mode) {
  ProjectConfig& project = GlobalVent->ProjConfig();
  const std::string database = FieldText(project.database);
  if (database.size() > 1 &&
      ListAllBD->IndexOfPath(vcl::AnsiString(database.c_str())) < 0)
    ListAllBD->Add(vcl::AnsiString(database.c_str()));

  int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  short isPlan = 0;
  double value = 0, coefficient = 0;
  if (ReadLayerPlane(&layer, &isPlan, &value, &coefficient) == kSectionPlane) {
    // A section layer is continued as it is: no system dialog.
    GlobalVent->connectionsPresent = 1;
  } else {
    int result = kNoSystem;
    if (mode != 0) {
      int state = 0;
      result = RunContinueBuildDialog(project.database,
                                      &GlobalVent->referenceElevation, &state);
      if (result == kOk && state <= 0) return false;
    }
    if (result == kNoSystem)
      result =
          RunNewSystemDialog(project.database, &GlobalVent->referenceElevation);
    if (result != kOk) return false;
  }
  return ProjectDatabaseExists() || GlobalVent->ChooseDatabase();
}

}  // namespace

bool BuildSystem(CMainVent& command, int mode) {
  if (!command.CheckDocumentKind(0, true)) return false;
  GlobalVent->connectionsPresent = static_cast<int16_t>(mode);
  if (!PrepareBuild(mode)) return false;
  if (GlobalVent->connectionsPresent == 1) command.RescanAllConnections();
  RegisterProjectDatabase();
  for (;;) {
    // The remembered choice comes from the settings file.
    if (GlobalVent->lastElementType > 0 &&
        !StoredElemType(GlobalVent->lastElementType))
      GlobalVent->lastElementType = 1;
    unsigned type = GlobalVent->lastElementType > 0
                        ? static_cast<unsigned>(GlobalVent->lastElementType)
                        : 1u;
    ChooseElementType(&type);
    if (type == 0) return true;
    GlobalVent->lastElementType = static_cast<int16_t>(type);
    PlaceElement(command, static_cast<int>(type));
  }
}

bool PlaceElement(CMainVent& command, int type) {
  DocKindAttr kindRow{};
  const int16_t kind = GlobalVent->AccessDocKind(&kindRow, true);
  std::unique_ptr<CElement> element(
      GlobalVent->CreateElement(static_cast<uint32_t>(type)));
  if (!element) return false;
  const bool edited = HostEditedMacro() != 0;
  // An edited element whose data block cannot be read is left as it is.
  auto unreadable = [&]() {
    ReportUnreadableElement(type, HostEditedMacro());
    return false;
  };
  switch (kind) {
    case 0:
      if (edited) {
        if (!element->LoadFromCurrentObject()) return unreadable();
        if (element->CanBeInsulated(-1, 3)) {
          // The dialog offers the element's own insulation again.
          command.OfferInsulation(element->IsInsulated(),
                                  element->InsulationThickness(),
                                  element->InsulationCode());
        }
      }
      element->PlaceNew();
      break;
    case 1:
      if (edited && !element->LoadFromCurrentObject()) return unreadable();
      element->RunParamsDialog(10);
      break;
    case 2: {
      ElementParams record;
      record.Clear();
      HostRef object = HostEditedMacro();
      // Only a whole stored record is taken.
      if (object) {
        ElementParams stored;
        if (HostMacroDataSize(object) != static_cast<int>(sizeof record) ||
            HostReadMacroData(object, &stored, sizeof stored) !=
                static_cast<int>(sizeof stored))
          return unreadable();
        record = stored;
      }
      record.database[sizeof record.database - 1] = 0;
      char path[255];
      if (GlobalVent->FindDatabase(record.database, path))
        CopyText(GlobalVent->ProjConfig().database, path);
      element->SetParams(record);
      if (type == kRadialFan || type == kAxialFan || type == kRoofFan)
        element->LoadEquipmentParams(&record);
      else
        element->RunParamsDialog(10);
      break;
    }
    default:
      break;
  }
  return true;
}

void EditElementByCode(CMainVent& command, int type) {
  GlobalVent->connectionsPresent = 1;
  PlaceElement(command, type);
}

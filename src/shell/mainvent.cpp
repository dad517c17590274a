// The command object base.
#include "mainvent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cattr.h"
#include "cdic.h"
#include "configdlg.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "layerattr.h"
#include "lifetime.h"
#include "listallbd.h"
#include "projcfg.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

const uint8_t kConfigFlags[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

// GlobalVent and ListAllBD must exist before any command object is made. The fields set here are
// shared through GlobalVent, so each command starts from the same values whatever the previous one
// left.
CMainVent::CMainVent() {
  LifetimeLog().push_back("+CMainVent");
  GlobalVent->referenceElevation = 0.0;
  GlobalVent->databaseSwitching = 1;
  GlobalVent->scanGuard = 1;
  GlobalVent->elevationSettled = 1;
  if (CheckDocumentKind(0, false)) ListAllBD->ReadFromDocument();
}

// The end symbols are deleted before Finish runs. Finish is named with its class because a
// destructor does not reach a derived override.
CMainVent::~CMainVent() {
  if (connectionsActive_ && GlobalVent->IsModelDocument())
    registry_->DeleteEndSymbols();
  CMainVent::Finish();
  LifetimeLog().push_back("-CMainVent");
}

// Without clear the system is appended to those already chosen, and a repeated one is listed
// twice.
void CMainVent::SetCurrentSystem(int kind, int number, bool clear) {
  if (clear) systems_.clear();
  currentSystem_.kind = kind;
  currentSystem_.number = number;
  systems_.push_back(currentSystem_);
}

// The out buffer must hold 255 bytes; it is left as "" for a type that is unknown or has no name.
char* CMainVent::GetTypeName(int type, char* out) {
  out[0] = 0;
  const ElemTypeRow* row = ElemTypeInfo(type);
  if (!row || !row->nameId) return out;
  std::string name = Dic->GetStr(row->nameId);
  if (type == kGrille) {
    ParamView row;
    // A grille is named by the system kind of the current layer. Peeking keeps a mere name query
    // from adding a row to the document. A layer without a row counts as kind 0, while any other
    // kind, -1 included, takes the second text.
    int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
    int kind = PeekLayerRow(layer, &row) ? row.kind : 0;
    name += " ";
    name += Dic->GetStr(kind == 0 ? 2486 : 2487);
  }
  CopyText(out, 255, name.c_str());
  return out;
}

// The type number is padded to two digits: "base" with type 7 gives "base.l07", with type 12
// "base.l12".
std::string CatalogueFileName(const std::string& database, int type) {
  char ext[16];
  std::snprintf(ext, sizeof ext, type < 10 ? ".l0%i" : ".l%i", type);
  return database + ext;
}

// out is written only when the file is present, so on false the caller's buffer keeps its
// contents.
bool CMainVent::GetCatalogueFile(int type, char* out) {
  char path[255];
  std::string name =
      CatalogueFileName(FieldText(GlobalVent->ProjConfig().database), type);
  if (!ComposeText(path, sizeof path, {name.c_str()})) return false;
  if (!FileIsPresent(path)) return false;
  CopyText(out, 255, path);
  return true;
}

bool CMainVent::HasCatalogueFile(int type) {
  char path[255];
  return GetCatalogueFile(type, path);
}

// Message 689, for no document or a fragment, ignores warn but appears only once per command
// object. warn governs just the messages about a wrong kind.
bool CMainVent::CheckDocumentKind(short kind, bool warn) {
  HostRef doc = HostActiveDocument(0);
  HostDocumentRecord rec{};
  if (doc) HostGetObjParams(doc, &rec, sizeof rec, -1);
  if (!doc || rec.type == HOST_DOC_FRAGMENT) {
    if (!kindWarningGiven_) ShowLibraryMessage(689);
    kindWarningGiven_ = 1;
    return false;
  }
  DocKindAttr row{};
  if (GlobalVent->AccessDocKind(&row, true) == kind) return true;
  if (warn) {
    if (kind == 0) ShowLibraryMessage(675);
    if (kind == 1) ShowLibraryMessage(676);
    if (kind == 2) ShowLibraryMessage(677);
  }
  return false;
}

// Returns 0 when the user cancels or creation fails, 1 when there is no document or its
// configuration was read, and 3 when a configuration was newly made. configDocument_ is set only
// once ProjConfig belongs to this document, which StoreProjectConfig relies on.
int CMainVent::CheckAttributeLibrary() {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return 1;
  LibraryConfig& lib = GlobalVent->LibConfig();
  std::string configured = FieldText(lib.attrLibrary);
  char found[255];
  CopyText(found, configured.c_str());
  if (!GlobalVent->LocateFile(found)) {
    std::string text = std::string(Dic->GetText(623).c_str()) +
                       " Brisora.lat " + Dic->GetTextAlt(666).c_str() + "\n";
    // Only a configured path with a drive colon is shown; a bare file name would tell the user
    // nothing more.
    if (configured.find(':') != std::string::npos)
      text += "( " + configured + " )";
    HostErrorMessage(text.c_str());
    std::string filter =
        std::string(Dic->GetStr(663)) + "(Brisora.lat)|brisora.lat|";
    if (!BrowseFile("libs", "brisora", filter.c_str(), "Brisora.lat", found))
      return 0;
  }
  GlobalVent->SetAttrLibrary(found);
  if (AccessProjectConfig(&GlobalVent->ProjConfig(), true)) {
    configDocument_ = doc;
    return 1;
  }
  if (!RunProjectConfig()) return 0;
  if (!CreateProjectConfigType()) return 0;
  configDocument_ = doc;
  return 3;
}

bool CMainVent::RunProjectConfig() {
  if (!CheckDocumentKind(0, false)) return false;
  return RunProjectConfigDialog(&GlobalVent->ProjConfig());
}

bool CMainVent::RunLibraryConfig() { return RunLibraryConfigDialog(); }

// The configuration is one record in row 0. False means that there is no document or no such
// attribute, which StoreProjectConfig takes as the cue to create it.
bool CMainVent::AccessProjectConfig(ProjectConfig* record, bool read) {
  HostRef doc = HostActiveDocument(1);
  if (!doc) return false;
  HostRef search = HostFindAttributes(doc, 10, 20, 30, 0, kAttrProjectConfig);
  HostRef attr = search ? HostAttrFirst(search, 'F', 0) : 0;
  if (!attr) return false;
  if (read) {
    HostAttrReadRow(attr, 0, nullptr, record, sizeof *record);
    // A damaged row's texts end inside their fields.
    for (char* f : {record->folder, record->database, record->designation,
                    record->section, record->object, record->building,
                    record->further, record->organisation})
      f[254] = 0;
    for (auto& s : record->sign) s.post[254] = s.surname[254] = 0;
  } else {
    HostAttrWriteRow(attr, 0, nullptr, record, sizeof *record, "");
  }
  return true;
}

bool CMainVent::CreateProjectConfigType() {
  char lib[255];
  CopyText(lib, GlobalVent->LibConfig().attrLibrary);
  if (!GlobalVent->LocateFile(lib)) {
    ShowLibraryMessage(669);
    return false;
  }
  HostRef doc = HostActiveDocument(1);
  if (!doc) return false;
  AttrDescriptor d{};
  d.key[0] = 10;
  d.key[1] = 20;
  d.key[2] = 30;
  d.flags = kConfigFlags;
  // The current configuration is the default row, so CheckAttributeLibrary does no separate write
  // after creating the attribute.
  d.defaultRow = &GlobalVent->ProjConfig();
  d.rowSize = sizeof(ProjectConfig);
  return HostCreateAttribute(doc, &d, kAttrProjectConfig, lib) != 0;
}

void CMainVent::StoreProjectConfig() {
  if (HostEditedMacro()) return;
  HostRef doc = HostActiveDocument(1);
  // Another drawing's configuration is never written over this one's.
  if (!doc || doc != configDocument_) return;
  if (AccessProjectConfig(&GlobalVent->ProjConfig(), false)) return;
  if (CreateProjectConfigType())
    AccessProjectConfig(&GlobalVent->ProjConfig(), false);
}

bool CMainVent::SnapToConnection(ParamTest* out, double x, double y) {
  if (!connectionsActive_) return false;
  GlobalVent->elevationSettled = 0;
  ParamTest found;
  if (!registry_->FindConnectionPoint(x, y, 5.0, &found)) return false;
  *out = found;
  int layer = HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  ParamView row;
  // A layer without a row counts as a plan.
  bool plan = !PeekLayerRow(layer, &row) || row.section == 0;
  if (found.dirCode == 0 && found.B > 0.1 &&
      std::fabs(found.z - GlobalVent->referenceElevation) < 0.1 && plan)
    GlobalVent->elevationSettled = 1;
  return true;
}

// While a macro is edited the count is reported as 1 without asking the registry, so
// RegisterElement adds the element and does not start a full rescan.
int CMainVent::ConnectionCount() {
  if (HostEditedMacro()) return 1;
  return registry_->GetCount();
}

void CMainVent::RescanConnections() {
  registry_->Clear();
  registry_->Update();
  GlobalVent->connectionsPresent = ConnectionPointCount() > 0 ? 1 : 0;
}

void CMainVent::UpdateConnections() {
  registry_->Refresh();
  GlobalVent->connectionsPresent = ConnectionPointCount() > 0 ? 1 : 0;
}

bool CMainVent::RegisterElement(int type, HostRef object,
                                ElementParams params) {
  if (!connectionsActive_) return false;
  if (ConnectionCount() != 0)
    registry_->AddElement(type, object, params);
  else
    RescanAllConnections();
  GlobalVent->connectionsPresent = ConnectionPointCount() >= 1 ? 1 : 0;
  return true;
}

// scanGuard is 0 only while the registry is rebuilt, so any exit added in between must set it back
// to 1. The result of Rebuild is provisional: the point count taken afterwards decides
// connectionsPresent.
bool CMainVent::RescanAllConnections() {
  if (!GlobalVent->IsModelDocument() || !connectionsActive_) return false;
  GlobalVent->scanGuard = 0;
  registry_->Clear();
  GlobalVent->connectionsPresent = registry_->Rebuild() ? 1 : 0;
  GlobalVent->scanGuard = 1;
  GlobalVent->connectionsPresent = ConnectionPointCount() > 0 ? 1 : 0;
  return true;
}

void CMainVent::MarkFreeEnds() {
  if (!connectionsActive_) return;
  // The rescan comes first so that the symbols are drawn from the drawing's present state.
  RescanAllConnections();
  registry_->DrawEndSymbols();
}

// Saves the buffer's group before replacing it, for RestoreGroupTarget to put back. A group kept
// from an earlier call is released first.
void CMainVent::SetGroupTarget(HostRef group, int mode) {
  if (keptBufferGroup_) HostReleaseGroup(keptBufferGroup_);
  keptBufferGroup_ = HostGroupFromBuffer();
  HostGroupToBuffer(group, mode);
}

// Takes the working group out of the buffer for the caller before the kept one goes back in.
HostRef CMainVent::RestoreGroupTarget() {
  HostRef taken = HostGroupFromBuffer();
  if (keptBufferGroup_) HostGroupToBuffer(keptBufferGroup_, 1);
  return taken;
}

bool CMainVent::RunLibraryConfigDialog() {
  // The leading :: is needed: inside the class the plain name finds the member, which takes no
  // argument.
  return ::RunLibraryConfigDialog(&GlobalVent->LibConfig());
}

#include "docvent.h"

#include "autodraw.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"

namespace {

// What a command whose work is still to come says instead of doing nothing.
void SayNotBuilt() { ShowLibraryInfo(ids::kNotBuiltText); }

}  // namespace

CDocVent::CDocVent() { LifetimeLog().push_back("+CDocVent"); }
CDocVent::~CDocVent() { LifetimeLog().push_back("-CDocVent"); }
void CDocVent::MakeUnfold() { SayNotBuilt(); }
bool CDocVent::RunModelCommand(int command) {
  if (command != 117) {
    SayNotBuilt();
    return false;
  }
  // Automatic routing works in a model drawing only.
  if (!CheckDocumentKind(0, true)) return false;
  CAutoDraw tool;
  tool.Run();
  return true;
}
void CDocVent::StartDatabaseEditorSplash() {}
bool CDocVent::PlaceMarks(int) {
  SayNotBuilt();
  return false;
}
void CDocVent::OpenDatabaseEditor() {}
bool CDocVent::MakeDocuments(int) {
  SayNotBuilt();
  return false;
}
bool CDocVent::MakeFloorPlans() {
  SayNotBuilt();
  return false;
}
void CDocVent::Finish() {}

CPlanVent::CPlanVent() {
  LifetimeLog().push_back("+CPlanVent");
  HostViewRecord view{};
  if (HostRef v = HostGetCurrent(HOST_CURRENT_VIEW);
      v && HostGetObjParams(v, &view, sizeof view, -1))
    scale_ = view.scale;
}
CPlanVent::~CPlanVent() { LifetimeLog().push_back("-CPlanVent"); }
bool CPlanVent::MakeSectionView() {
  SayNotBuilt();
  return false;
}
void CPlanVent::Finish() {}

CSmetaVent::CSmetaVent() { LifetimeLog().push_back("+CSmetaVent"); }
CSmetaVent::~CSmetaVent() { LifetimeLog().push_back("-CSmetaVent"); }
void CSmetaVent::ExportEstimate() { SayNotBuilt(); }
void CSmetaVent::Finish() {}

void RunDatabaseEditor() { SayNotBuilt(); }

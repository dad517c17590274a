#include "docvent.h"

#include "autodraw.h"
#include "lifetime.h"

CDocVent::CDocVent() { LifetimeLog().push_back("+CDocVent"); }
CDocVent::~CDocVent() { LifetimeLog().push_back("-CDocVent"); }
void CDocVent::MakeUnfold() {}
bool CDocVent::RunModelCommand(int command) {
  if (command != 117) return false;
  // Automatic routing works in a model drawing only.
  if (!CheckDocumentKind(0, true)) return false;
  CAutoDraw tool;
  tool.Run();
  return true;
}
void CDocVent::StartDatabaseEditorSplash() {}
bool CDocVent::PlaceMarks(int) { return false; }
void CDocVent::OpenDatabaseEditor() {}
bool CDocVent::MakeDocuments(int) { return false; }
bool CDocVent::MakeFloorPlans() { return false; }
void CDocVent::Finish() {}

CPlanVent::CPlanVent() {
  LifetimeLog().push_back("+CPlanVent");
  HostViewRecord view{};
  if (HostRef v = HostGetCurrent(HOST_CURRENT_VIEW);
      v && HostGetObjParams(v, &view, sizeof view, -1))
    scale_ = view.scale;
}
CPlanVent::~CPlanVent() { LifetimeLog().push_back("-CPlanVent"); }
bool CPlanVent::MakeSectionView() { return false; }
void CPlanVent::Finish() {}

CSmetaVent::CSmetaVent() { LifetimeLog().push_back("+CSmetaVent"); }
CSmetaVent::~CSmetaVent() { LifetimeLog().push_back("-CSmetaVent"); }
void CSmetaVent::ExportEstimate() {}
void CSmetaVent::Finish() {}

void RunDatabaseEditor() {}

#include "mainvent.h"

#include "lifetime.h"

CMainVent::CMainVent() { LifetimeLog().push_back("+CMainVent"); }

CMainVent::~CMainVent() {
  CMainVent::Finish();
  LifetimeLog().push_back("-CMainVent");
}

void CMainVent::SetCurrentSystem(int kind, int number, bool clear) {
  if (clear) systems_.clear();
  currentSystem_.kind = kind;
  currentSystem_.number = number;
  systems_.push_back(currentSystem_);
}

int CMainVent::CheckAttributeLibrary() {
  // Without an active document there is nothing to check.
  if (!HostActiveDocument(1)) return 1;
  return 1;
}

bool CMainVent::RunProjectConfig() { return false; }
bool CMainVent::RunLibraryConfig() { return RunLibraryConfigDialog(); }
bool CMainVent::RunLibraryConfigDialog() { return false; }
void CMainVent::StoreProjectConfig() {}

bool CMainVent::CheckDocumentKind(short kind, bool warn) {
  (void)kind;
  (void)warn;
  return HostActiveDocument(0) != 0;
}

void CMainVent::BuildSystem(int mode) { (void)mode; }
void CMainVent::EditElementByCode(int type) { (void)type; }

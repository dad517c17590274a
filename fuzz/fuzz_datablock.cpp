// A macro object's data block read back as an element: any block of any
// size, tagged as any element type, must never crash the reader or write
// past the element's record.
#include <cstring>

#include "constduct.h"
#include "element.h"
#include "elementinput.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "harness.h"
#include "mainvent.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::FreshHost();
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  FUZZ_CHECK(doc);
  HostRef m = fuzz::ElementObjectFromInput(data, size);
  CMainVent cmd;
  CurrentCommand = &cmd;
  int type = GlobalVent->GetElementType(m);
  FUZZ_CHECK(type == 0 || IsElementType(type));
  ElementParams record;
  GlobalVent->ReadElementParams(type, m, &record, true, false);
  FUZZ_CHECK(memchr(record.database, 0, sizeof record.database));
  // Every element class reads the block as its own.
  for (int t = kFirstType; t <= kLastTypeCode; ++t) {
    CElement* e = GlobalVent->CreateElement(static_cast<uint32_t>(t));
    if (!e) continue;
    if (e->LoadFromObject(m)) e->ComputeEnds(-1);
    delete e;
  }
  cmd.RescanAllConnections();
  CurrentCommand = nullptr;
  hostdrv::CloseDocument(doc);
  return 0;
}

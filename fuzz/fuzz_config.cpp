// The configuration file reader: any bytes as Brisora.cfg.  What it keeps
// must be usable: the remembered parameters load into records, and the
// state it leaves writes a file that reads back whole.
#include <sstream>

#include "elemparams.h"
#include "globalvent.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  fuzz::FreshDatabaseList();
  GlobalVent->SetDefaults();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios::binary);
  GlobalVent->ReadConfig(in);

  for (int type = 1; type <= 31; ++type) {
    ElementParams p;
    GlobalVent->LoadTypeDefaults(type, &p);
    FUZZ_CHECK(memchr(p.mat.name, 0, sizeof p.mat.name));
  }
  int32_t window[5];
  GlobalVent->GetMenuWindow(window);
  FUZZ_CHECK(AcceptableEditorPath(GlobalVent->editorPath));
  FUZZ_CHECK(memchr(GlobalVent->editorPath, 0, sizeof GlobalVent->editorPath));

  std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
  GlobalVent->WriteConfig(out);
  GlobalVent->SetDefaults();
  FUZZ_CHECK(GlobalVent->ReadConfig(out));
  return 0;
}

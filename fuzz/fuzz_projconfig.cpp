// The project configuration row (ProjectConfig) read from a drawing, and
// what the library does with it: the database name, the catalogue files,
// the remembered parameters and the configuration file written from it.
#include <sstream>

#include "configrec.h"
#include "elemparams.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "harness.h"
#include "mainvent.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

// The input goes in as raw bytes of the drawing's attribute row, so CheckAttributeLibrary and the
// calls after it meet field contents that no dialog has checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  fuzz::FreshDatabaseList();
  GlobalVent->SetDefaults();
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  FUZZ_CHECK(doc);
  {
    CMainVent cmd;
    CurrentCommand = &cmd;
    FUZZ_CHECK(cmd.CreateProjectConfigType());
    HostRef attr = fuzz::FindDocAttr(10, 20, 30, kAttrProjectConfig);
    FUZZ_CHECK(attr);
    ProjectConfig row;
    // Zeroing first gives a short input a tail of zeros; an input longer than the row is cut by
    // the min below.
    std::memset(&row, 0, sizeof row);
    std::memcpy(&row, data, std::min(size, sizeof row));
    // Done before the row is written, so a database field of "@.pbd" reaches the drawing as the
    // sample database's path with ".pbd" added.
    fuzz::ExpandDatabaseToken(row.database, sizeof row.database);
    HostAttrWriteRow(attr, 0, nullptr, &row, sizeof row, "");

    FUZZ_CHECK(cmd.CheckAttributeLibrary() == 1);
    const ProjectConfig& read = GlobalVent->ProjConfig();
    // Each text must end within its first 255 bytes, since later code takes it as a C string.
    for (const char* f :
         {read.folder, read.database, read.designation, read.section,
          read.object, read.building, read.further, read.organisation})
      FUZZ_CHECK(memchr(f, 0, 255));
    for (const auto& s : read.sign)
      FUZZ_CHECK(memchr(s.post, 0, 255) && memchr(s.surname, 0, 255));
    char name[20] = {};
    if (GlobalVent->GetDatabaseName(name)) {
      FUZZ_CHECK(memchr(name, 0, sizeof name));
      char path[255];
      GlobalVent->FindDatabase(name, path);
    }
    for (int type = kFirstType; type <= kLastTypeCode; ++type) {
      char path[255];
      if (cmd.GetCatalogueFile(type, path))
        FUZZ_CHECK(memchr(path, 0, sizeof path));
    }
    for (int type = kFirstType; type <= kLastTypeCode; type += 5) {
      ElementParams p;
      GlobalVent->StoreTypeDefaults(type, p);
      GlobalVent->LoadTypeDefaults(type, &p);
    }
    GlobalVent->ChooseDatabase();  // may ask for a file: cancelled

    std::stringstream cfg(std::ios::in | std::ios::out | std::ios::binary);
    GlobalVent->WriteConfig(cfg);
    // Defaults come back between writing and reading, so ReadConfig has to work from the stream
    // and not from values still in memory.
    GlobalVent->SetDefaults();
    FUZZ_CHECK(GlobalVent->ReadConfig(cfg));
    cmd.StoreProjectConfig();
    // Cleared while cmd still exists; the block's end destroys it and would leave the global
    // pointer dangling.
    CurrentCommand = nullptr;
  }
  hostdrv::CloseDocument(doc);
  return 0;
}

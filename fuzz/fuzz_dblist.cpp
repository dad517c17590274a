// Catalogue-database list rows (name[255], path[255]) read from a drawing:
// lookups by name, registering a database, and the list written back.
#include "configrec.h"
#include "globalvent.h"
#include "harness.h"
#include "mainvent.h"

namespace {
constexpr size_t kRow = 510;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  fuzz::FreshDatabaseList();
  GlobalVent->SetDefaults();
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  FUZZ_CHECK(doc);
  // The document needs the list's attribute type before the lookup below can find an attribute to
  // fill.
  FUZZ_CHECK(ListAllBD->CreateDocumentType());
  HostRef attr = fuzz::FindDocAttr(12, 22, 32, kAttrDatabaseList);
  FUZZ_CHECK(attr);
  auto rows = fuzz::Rows(data, size, kRow, 8);
  // These two names are looked up on every run, even when the input gives no rows.
  std::vector<std::string> names = {"Typical", ""};
  for (auto& row : rows) {
    char* text = reinterpret_cast<char*>(row.data());
    fuzz::ExpandDatabaseToken(text + 255, 255);
    // A name may fill all 255 bytes with no terminator, so strnlen stops it from running on into
    // the path.
    names.push_back(std::string(text, strnlen(text, 255)));
  }
  // The rows must be in place before the command below is constructed, since that is when the list
  // is read.
  fuzz::FillAttr(attr, rows);

  {
    CMainVent cmd;  // reads the document's list
    CurrentCommand = &cmd;
    for (const std::string& name : names) {
      char path[255] = {};
      ListAllBD->FindInDocument(name.c_str(), path, true);
      FUZZ_CHECK(memchr(path, 0, sizeof path));
      char found[255] = {};
      if (GlobalVent->FindDatabase(name.c_str(), found))
        FUZZ_CHECK(memchr(found, 0, sizeof found));
      // Here the buffer goes in holding a real path, unlike the empty one above.
      char registered[255];
      CopyText(registered, fuzz::DatabasePath().c_str());
      ListAllBD->FindInDocument(name.c_str(), registered, false);
    }
    ListAllBD->Add(fuzz::DatabasePath().c_str());
    ListAllBD->WriteToDocument();
    ListAllBD->ReadFromDocument();
    for (int i = 0; i < ListAllBD->Count(); ++i) ListAllBD->GetPath(i);
    // Cleared while cmd still exists, so the global never points at a destroyed command.
    CurrentCommand = nullptr;
  }
  hostdrv::CloseDocument(doc);
  return 0;
}

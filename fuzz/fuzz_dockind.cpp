// The document kind row (DocKindAttr) read from a drawing: the kind checks
// of the commands and the row written back with its kind's text.
#include "configrec.h"
#include "globalvent.h"
#include "harness.h"
#include "mainvent.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  FUZZ_CHECK(doc);
  FUZZ_CHECK(GlobalVent->CreateDocKindType(doc));
  HostRef attr = fuzz::FindDocAttr(15, 25, 35, kAttrDocKind);
  FUZZ_CHECK(attr);
  fuzz::FillAttr(attr, fuzz::Rows(data, size, sizeof(DocKindAttr), 2));

  DocKindAttr row;
  std::memset(&row, 0, sizeof row);
  GlobalVent->AccessDocKind(&row, true);
  FUZZ_CHECK(memchr(row.text, 0, sizeof row.text));
  GlobalVent->IsModelDocument();
  {
    CMainVent cmd;
    CurrentCommand = &cmd;
    for (short kind = 0; kind <= 3; ++kind) cmd.CheckDocumentKind(kind, true);
    char name[255];
    cmd.GetTypeName(21, name);
    CurrentCommand = nullptr;
  }
  // Written back: a known kind gets its own text.
  DocKindAttr back = row;
  GlobalVent->AccessDocKind(&back, false);
  if (row.kind >= 0 && row.kind <= 3) FUZZ_CHECK(memchr(back.text, 0, 255));
  GlobalVent->AccessDocKind(&back, true);
  hostdrv::CloseDocument(doc);
  return 0;
}

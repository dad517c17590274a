// A diagram object's 1065-byte record of any content, picked by commands
// 111 (designations) and 112 (elevation marks): the record is read, its
// type checked against the type table and the leader or elevation mark
// drawn from it.  Nothing crashes, a leader's text lines fit their 128-byte
// field, and what is drawn has finite points only.
#include <cmath>
#include <cstring>

#include "aksonmarks.h"
#include "configrec.h"
#include "docmarks.h"
#include "docvent.h"
#include "globalvent.h"
#include "harness.h"
#include "hostmodel.h"

namespace {

bool Finite(const std::vector<double>& values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// What the picks drew: finite, and the leaders' texts within their field.
void CheckDrawn(HostRef doc) {
  for (const auto& [ref, o] : host::TheModel().objects) {
    if (o.doc != doc) continue;
    FUZZ_CHECK(Finite(o.g));
    for (const auto& branch : o.branches) FUZZ_CHECK(Finite(branch));
    for (const auto& item : o.items) FUZZ_CHECK(item.text.size() < 128);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::FreshHost();
  const HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  FUZZ_CHECK(doc);
  // The document is a diagram.
  FUZZ_CHECK(GlobalVent->CreateDocKindType(doc));
  DocKindAttr kind{};
  kind.kind = 2;
  GlobalVent->AccessDocKind(&kind, false);

  // First byte: the type number stored with the object (0..33); the rest
  // is the record, cut or zero-filled to its size.
  const int type = data[0] % 34;
  ElementParams record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(&record, data + 1, std::min(size - 1, sizeof record));
  HostBeginMacro(1);
  HostDrawLine(0, 0, 100, 0, 1);
  const HostRef object = HostEndCompound();
  FUZZ_CHECK(object);
  HostWriteMacroData(object, &record, sizeof record, "Brisora\\Brisora.rtw",
                     "scheme", type);

  CDocVent command;
  CurrentCommand = &command;
  for (int number : {111, 112}) {
    hostdrv::ClearInput();
    hostdrv::ScriptItem pick;
    pick.kind = hostdrv::ScriptItem::Pick;
    pick.x = 50;
    pick.y = 0;
    hostdrv::PushInput(pick);
    hostdrv::ScriptItem cancel;
    cancel.kind = hostdrv::ScriptItem::Cancel;
    hostdrv::PushInput(cancel);
    command.PlaceMarks(number);
  }
  // The texts of both annotations straight from the record.
  FUZZ_CHECK(DesignationText(type, record).size() < 4096);
  DesignationAirFlowText(type, record);
  ElevationMarkText(record.end[0].z);
  CurrentCommand = nullptr;
  CheckDrawn(doc);
  hostdrv::ClearInput();
  hostdrv::ClearScriptErrors();
  hostdrv::CloseDocument(doc);
  return 0;
}

// A damaged data block of any element family in a system, run through the
// document writers: the specification (109), the cost estimate (116), the
// axonometric diagram (107) and the aerodynamic network (115).  Whatever
// the block holds, no writer may crash, overflow or rewrite it: a block
// that does not read is skipped (and told), one that reads gives texts.
// The input is a stored element as `fuzz::ElementObjectFromInput` reads it.
#include <cstring>
#include <filesystem>

#include "aksondoc.h"
#include "docmaterials.h"
#include "docspec.h"
#include "docvent.h"
#include "element.h"
#include "elementinput.h"
#include "globalvent.h"
#include "harness.h"
#include "layerattr.h"
#include "smetavent.h"

namespace {

namespace fs = std::filesystem;

// A model with one floor and, on layer 1, the plan of supply system 1,
// which is current.
void SystemLayer() {
  HostSetCurrentLayer(0);
  ParamView floor;
  CopyText(floor.label, "1");
  WriteLayerAttr(0, 0, floor, 0);
  HostSetCurrentLayer(1);
  ParamView plan;
  std::string mark;
  SystemMark(&mark, 1, 1);
  CopyText(plan.label, mark.c_str());
  plan.kind = 1;
  plan.number = 1;
  plan.linked = 0;
  plan.value = 2500;
  WriteLayerAttr(1, 1, plan, 0);
}

std::vector<uint8_t> BlockOf(HostRef object) {
  const int size = HostMacroDataSize(object);
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  if (size > 0) HostReadMacroData(object, bytes.data(), size);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  const fs::path libs = fuzz::Root() / "Libs" / "Brisora";
  fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr", libs / "Brisora.mtr",
                fs::copy_options::overwrite_existing);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::FreshHost();
  fuzz::EmptyProjects();
  HostRef doc = hostdrv::NewDocument(HOST_DOC_MODEL);
  FUZZ_CHECK(doc);
  SystemLayer();
  HostRef m = fuzz::ElementObjectFromInput(data, size);
  const std::vector<uint8_t> stored = BlockOf(m);

  {
    CDocVent command;
    CurrentCommand = &command;
    BuildSpecification(&command.Context(), 1, 1, false);
    BuildSpecification(&command.Context(), 1, 1, true);
    command.Context().ReportUnreadable();
    CurrentCommand = nullptr;
  }
  {
    CSmetaVent command;
    CurrentCommand = &command;
    ReadMaterials(&command.Context());
    WriteEstimateFile(&command, 1, 1, false);
    command.Context().ReportUnreadable();
    CurrentCommand = nullptr;
  }
  for (int id : {107, 115}) {
    // A diagram made last time is closed; the model is active again.
    HostSetObjParams(doc, nullptr, 0, 1);
    HostSetCurrentLayer(1);
    CDocVent command;
    CurrentCommand = &command;
    ParamView view;
    view.kind = 1;
    view.number = 1;
    BuildAxonometricDiagram(&command.Context(), view, id);
    command.Context().ReportUnreadable();
    CurrentCommand = nullptr;
  }
  // The block is never written back, whatever was made of it.
  if (HostObjectExists(m)) FUZZ_CHECK(BlockOf(m) == stored);
  hostdrv::CloseDocument(doc);
  return 0;
}

// A saved drawing at a scale, through what the host and the library make
// of it.  The input is the scale its current view is given (eight bytes, a
// double) and then the drawing's file.  A scale a view cannot have is not
// written: the file saved before stays.  At one it can have, the drawing
// saves and opens again at that scale, renders as a picture, and gives the
// plan of its current layer and its axonometric diagram; nothing crashes
// and no data block of the drawing is rewritten.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "aksondoc.h"
#include "docvent.h"
#include "floorplan.h"
#include "harness.h"
#include "hostmodel.h"
#include "layerattr.h"

namespace {

namespace fs = std::filesystem;

fs::path Saved() { return fuzz::Root() / "saved.cdw"; }

std::map<HostRef, std::vector<uint8_t>> Blocks(HostRef doc) {
  std::map<HostRef, std::vector<uint8_t>> blocks;
  for (const auto& [ref, o] : host::TheModel().objects)
    if (o.doc == doc && !o.data.empty()) blocks[ref] = o.data;
  return blocks;
}

double ScaleOf(HostRef doc) {
  const host::Document* d = host::FindDocument(doc);
  const host::View* v = d ? host::FindView(d->currentView) : nullptr;
  return v ? v->rec.scale : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double scale = 0;
  if (size < sizeof scale) return 0;
  std::memcpy(&scale, data, sizeof scale);
  fuzz::FreshHost();
  fuzz::EmptyProjects();
  std::string error;
  HostRef doc = hostdrv::OpenDocumentText(
      std::string(reinterpret_cast<const char*>(data) + sizeof scale,
                  size - sizeof scale),
      "fuzz.cdw", &error);
  if (!doc) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(hostdrv::SaveDocument(doc, Saved().string(), &error));

  // The scale as the library or the step "scale" sets it.
  HostViewRecord view{};
  const HostRef current = HostGetCurrent(HOST_CURRENT_VIEW);
  FUZZ_CHECK(current && HostGetObjParams(current, &view, sizeof view, -1));
  view.scale = scale;
  HostSetObjParams(current, &view, sizeof view, -1);
  if (!hostdrv::ViewScaleFault(scale).empty()) {
    FUZZ_CHECK(!hostdrv::SaveDocument(doc, Saved().string(), &error));
    FUZZ_CHECK(hostdrv::OpenDocument(Saved().string(), &error));
    return 0;
  }
  FUZZ_CHECK(hostdrv::SaveDocument(doc, Saved().string(), &error));
  const HostRef again = hostdrv::OpenDocument(Saved().string(), &error);
  FUZZ_CHECK(again && ScaleOf(again) == scale);
  hostdrv::CloseDocument(again);
  HostSetObjParams(doc, nullptr, 0, 1);

  const auto blocks = Blocks(doc);
  FUZZ_CHECK(hostdrv::RenderSvg(
      doc, (fuzz::ProjectsFolder() / "drawing.svg").string(), &error));
  {
    // The plan of the current layer, built at once (menu 4, and yes to
    // making it) when the layer is a system's plan.
    CDocVent command;
    CurrentCommand = &command;
    command.Context().document = doc;
    HostDocumentRecord record{};
    HostGetObjParams(doc, &record, sizeof record, -1);
    hostdrv::ClearInput();
    hostdrv::ScriptItem build;
    build.kind = hostdrv::ScriptItem::Menu;
    build.number = 4;
    hostdrv::PushInput(build);
    hostdrv::ScriptItem yes;
    yes.kind = hostdrv::ScriptItem::Answer;
    yes.text = "yes";
    hostdrv::PushInput(yes);
    const HostRef layer = HostGetCurrent(HOST_CURRENT_LAYER);
    BuildViewFloorPlan(&command.Context(), HostLayerNumber(layer), record);
    command.Context().ReportUnreadable();
    hostdrv::ClearInput();
    CurrentCommand = nullptr;
  }
  {
    HostSetObjParams(doc, nullptr, 0, 1);
    CDocVent command;
    CurrentCommand = &command;
    uint32_t state = 0;
    ParamView plan;
    ReadLayerAttr(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)), &state,
                  &plan);
    BuildAxonometricDiagram(&command.Context(), plan, 107);
    command.Context().ReportUnreadable();
    CurrentCommand = nullptr;
  }
  // What was made of the drawing left its elements' blocks as they were.
  for (const auto& [ref, block] : blocks) {
    const host::Object* o = host::FindObject(ref);
    if (o) FUZZ_CHECK(o->data == block);
  }
  return 0;
}

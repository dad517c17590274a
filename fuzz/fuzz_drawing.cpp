// The drawing reader: any bytes as a saved drawing.  A refused file leaves
// the host's model as it was and says why; an accepted one is saved and
// opens again with the same objects.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gdraft5.h"
#include "harness.h"
#include "hostdriver.h"
#include "hostmodel.h"

namespace {

std::string g_saved;

size_t ObjectsOf(HostRef doc) {
  size_t n = 0;
  for (const auto& [ref, o] : host::TheModel().objects)
    if (o.doc == doc) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_saved = (std::filesystem::temp_directory_path() /
             ("brisora-fuzz-drawing-" + std::to_string(::getpid()) + ".cdw"))
                .string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hostdrv::Reset();
  // A document already open, which a refused file must not touch.
  HostRef open = hostdrv::NewDocument(HOST_DOC_MODEL);
  HostDrawLine(0, 0, 100, 0, 1);
  const host::Model& m = host::TheModel();
  const size_t documents = m.documents.size(), objects = m.objects.size(),
               attributes = m.attributes.size();

  std::string error;
  HostRef doc = hostdrv::OpenDocumentText(
      std::string(reinterpret_cast<const char*>(data), size), "fuzz.cdw",
      &error);
  if (!doc) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(m.documents.size() == documents);
    FUZZ_CHECK(m.objects.size() == objects);
    FUZZ_CHECK(m.attributes.size() == attributes);
    FUZZ_CHECK(HostActiveDocument(1) == open);
    return 0;
  }
  const size_t count = ObjectsOf(doc);
  FUZZ_CHECK(hostdrv::SaveDocument(doc, g_saved, &error));
  HostRef again = hostdrv::OpenDocument(g_saved, &error);
  FUZZ_CHECK(again != 0);
  FUZZ_CHECK(ObjectsOf(again) == count);
  std::remove(g_saved.c_str());
  return 0;
}

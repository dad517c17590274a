// Layer descriptor rows (ParamView) read from a drawing.  The first input
// byte chooses the current layer, the document kind and whether the rows
// are aimed at the current view and layers 0..3; the rest are the rows.
#include "configrec.h"
#include "harness.h"
#include "layerattr.h"
#include "mainvent.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  fuzz::FreshHost();
  HostRef doc = hostdrv::NewDocument((control & 0x80) ? HOST_DOC_FRAGMENT
                                                      : HOST_DOC_MODEL);
  FUZZ_CHECK(doc);
  for (int layer = 1; layer <= 3; ++layer) HostSetCurrentLayer(layer);
  HostSetCurrentLayer(control & 3);
  FUZZ_CHECK(CreateLayerAttrType());
  HostRef attr = fuzz::FindDocAttr(11, 21, 31, kAttrLayer);
  FUZZ_CHECK(attr);

  auto rows = fuzz::Rows(data + 1, size - 1, sizeof(ParamView), 8);
  if (control & 4) {
    uint32_t view = static_cast<uint32_t>(
        HostViewNumber(HostGetCurrent(HOST_CURRENT_VIEW)));
    for (auto& row : rows) {
      ParamView* r = reinterpret_cast<ParamView*>(row.data());
      r->view = (control & 0x80) ? 0 : view;
      r->layer &= 3;
    }
  }
  fuzz::FillAttr(attr, rows);

  {
    CMainVent cmd;
    CurrentCommand = &cmd;
    for (int layer = 0; layer <= 4; ++layer) {
      uint32_t state = 0;
      ParamView row;
      ReadLayerAttr(layer, &state, &row);
      FUZZ_CHECK(memchr(row.label, 0, sizeof row.label));
      ParamView system;
      ReadLayerSystem(layer, &system);
      int kind = 0, number = 0;
      short section = 0;
      double value = 0, coefficient = 0;
      GetLayerSystem(layer, &kind, &number, &section, &value);
      int linked = layer, dirSign = 0;
      short isPlan = 0;
      ReadLayerPlaneFor(&linked, &isPlan, &value, &coefficient, &dirSign, 0, 1);
      PeekLayerRow(layer, &row);
      // Writing back names the host layer after the descriptor.
      WriteLayerAttr(layer, static_cast<int>(state), row, 0);
      HostLayerRecord rec{};
      if (HostGetObjParams(HostLayerByNumber(layer), &rec, sizeof rec, -1))
        FUZZ_CHECK(memchr(rec.name, 0, sizeof rec.name));
    }
    // Layer 4 does not exist: reading and writing it adds no attribute.
    HostRef search = HostFindAttributes(doc, 11, 21, 31, 0, kAttrLayer);
    int attributes = 0;
    for (HostRef a = HostAttrFirst(search, 'F', 0); a;
         a = HostAttrFirst(search, 'N', 0))
      ++attributes;
    FUZZ_CHECK(attributes == 1);
    double angle = 0, coefficient = 0;
    GetCurrentSection(&angle, &coefficient, true);
    IsSectionLayerCurrent();
    ShowCurrentSystemLayers();
    char name[255];
    cmd.GetTypeName(21, name);
    FUZZ_CHECK(memchr(name, 0, sizeof name));
    CurrentCommand = nullptr;
  }
  hostdrv::CloseDocument(doc);
  return 0;
}

// A model drawing with the sample catalogue database and the element
// pictures installed, a command object running, and helpers that make
// floors and system layers and read back what the build dialogs wrote.
#pragma once

#include <string>

#include "cdic.h"
#include "configrec.h"
#include "dialogdriver.h"
#include "drawingfixture.h"
#include "layerattr.h"
#include "listallbd.h"
#include "vcl/controls.h"

class BuildTest : public DrawingTest {
 protected:
  void SetUp() override {
    databaseName = "";
    DrawingTest::SetUp();
    UseSampleDatabase();
  }

  // A floor layer without system.
  void MakeFloor(int layer, const char* label, double elevation) {
    HostSetCurrentLayer(layer);
    ParamView row;
    CopyText(row.label, label);
    row.value = elevation;
    WriteLayerAttr(layer, 0, row, 0);
  }
  // A plan layer of system (kind, number) on a floor.
  void MakeSystemLayer(int layer, int kind, int number, int floor,
                       double duct) {
    HostSetCurrentLayer(layer);
    ParamView row;
    std::string mark;
    SystemMark(&mark, kind, number);
    CopyText(row.label, mark.c_str());
    row.kind = kind;
    row.number = number;
    row.linked = floor;
    row.value = duct;
    WriteLayerAttr(layer, 1, row, 0);
  }
  static ParamView Descriptor(int layer) {
    ParamView row;
    row.kind = -99;
    PeekLayerRow(layer, &row);
    return row;
  }
  static HostLayerRecord LayerRecord(int layer) {
    HostLayerRecord rec{};
    HostGetObjParams(HostLayerByNumber(layer), &rec, sizeof rec, -1);
    return rec;
  }
  static std::string LayerName(int layer) {
    HostLayerRecord rec = LayerRecord(layer);
    return hostdrv::ToUtf8(FieldText(rec.name));
  }
  static int CurrentLayer() {
    return HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER));
  }
  static std::string U8(const char* cp1251) { return hostdrv::ToUtf8(cp1251); }
  // The form being shown, as its class.
  template <class T>
  static T* Shown() {
    return dynamic_cast<T*>(vcl::Screen->ActiveForm());
  }
  bool Journaled(const std::string& kind, const std::string& textPart) {
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind && e.text.find(textPart) != std::string::npos)
        return true;
    return false;
  }
};

// Commands as the host runs them: each makes its own command object, in a
// drawing with the project's configuration.
class HostCommandTest : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    delete command;
    command = nullptr;
    CurrentCommand = nullptr;
    CMainVent setup;
    ASSERT_TRUE(setup.CreateProjectConfigType());
  }
};

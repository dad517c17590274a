// A model drawing whose project database is the sample one with the axial
// fan and flexible insert tables, and the sample materials file.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "dialogdriver.h"
#include "dlg.h"
#include "drawingfixture.h"
#include "lifetime.h"
#include "ventos.h"

class FanTest : public DrawingTest {
 protected:
  void SetUp() override {
    databaseName = "Typical";
    DrawingTest::SetUp();
    InstallSamples({16, 17, 23});
    fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr",
                  fs::path(Libs()) / "Brisora.mtr");
  }
  // The sample row of a model and motor (UTF-8 names).
  static CDtaOsVent SampleRow(const char* model, const char* motor) {
    for (const CDtaOsVent& r : ReadCatalogue<CDtaOsVent>(23))
      if (std::string(r.MK_VENT) == FormText(model).str() &&
          std::string(r.MK_Motor) == FormText(motor).str())
        return r;
    ADD_FAILURE() << "no sample row " << model;
    return CDtaOsVent();
  }
  // The form now shown modally, as its class.
  template <class T>
  static T* Active() {
    return dynamic_cast<T*>(vcl::Screen->ActiveForm());
  }
  static int Messages(const std::string& kind, int id) {
    int n = 0;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind && e.id == id) ++n;
    return n;
  }
};

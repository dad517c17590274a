// A model drawing whose project database is the sample one with the axial
// fan and flexible insert tables, and the sample materials file.
#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
  // The sample row of a model and motor (UTF-8 names) in the table of a
  // type.
  template <class Row>
  static Row Sample(int type, const char* model, const char* motor) {
    for (const Row& r : ReadCatalogue<Row>(type))
      if (std::string(r.MK_VENT) == FormText(model).str() &&
          std::string(r.MK_Motor) == FormText(motor).str())
        return r;
    ADD_FAILURE() << "no sample row " << model;
    return Row();
  }
  // The same in the axial fan table.
  static CDtaOsVent SampleRow(const char* model, const char* motor) {
    return Sample<CDtaOsVent>(23, model, motor);
  }
  // The form now shown modally, as its class.
  template <class T>
  static T* Active() {
    return dynamic_cast<T*>(vcl::Screen->ActiveForm());
  }
  // Runs `run`, the form it shows answered by `step` (as its class Dlg).
  template <class Dlg, class Run>
  static bool Answered(std::function<void(hostdrv::FormAccess&, Dlg*)> step,
                       Run run) {
    FormScript script({[&](hostdrv::FormAccess& f) {
      Dlg* dlg = Active<Dlg>();
      ASSERT_NE(dlg, nullptr);
      step(f, dlg);
    }});
    return run();
  }
  // Form-script lines on the form, each expected to succeed.
  static void Do(hostdrv::FormAccess& f, std::vector<std::string> lines) {
    Lines(std::move(lines))(f);
  }
  // The text of the last message of a kind in the journal.
  static std::string LastMessage(const std::string& kind) {
    std::string text;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind) text = e.text;
    return text;
  }
  static int Messages(const std::string& kind, int id) {
    int n = 0;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind && e.id == id) ++n;
    return n;
  }
};

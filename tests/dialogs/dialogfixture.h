// A model drawing with a running command object, the sample catalogue
// tables of the straight ducts as the project database and the sample
// materials file, as when a person places a duct.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogdriver.h"
#include "drawingfixture.h"
#include "globalvent.h"
#include "lifetime.h"

class DialogTest : public DrawingTest {
 protected:
  void SetUp() override {
    databaseName = "Typical";
    DrawingTest::SetUp();
    InstallSamples({1, 6});
    fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr",
                  fs::path(Libs()) / "Brisora.mtr");
  }
  void WriteMaterials(const std::string& text) {
    std::ofstream(fs::path(Libs()) / "Brisora.mtr", std::ios::binary) << text;
  }
  // Runs a dialog (`run` returns what its runner does) answered by the
  // steps; the names of the forms shown are kept in `shown`.
  template <class Run>
  bool Answered(std::vector<FormScript::Step> steps, Run run) {
    FormScript script(std::move(steps));
    bool ok = run();
    shown = script.shown;
    return ok;
  }
  // The parameters the type remembers for its next element.
  ParamMac Defaults(int type) {
    ParamMac m{};
    GlobalVent->GetTypeDefaults(type - 1, &m);
    return m;
  }
  std::vector<std::string> shown;
};

// A rectangular duct record.
inline ElementParams RectRecord(double A, double B, double L,
                                int16_t rotation = 0) {
  ElementParams p;
  p.end[0].A = p.end[1].A = A;
  p.end[0].B = p.end[1].B = B;
  p.L = L;
  p.rotation = rotation;
  p.bindPoint = 1;
  return p;
}

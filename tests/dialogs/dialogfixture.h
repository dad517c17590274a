// A model drawing with a running command object, the sample catalogue
// tables of the straight ducts as the project database and the sample
// materials file, as when a person places a duct.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogdriver.h"
#include "drawingfixture.h"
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

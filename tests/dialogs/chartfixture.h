// Chart A, made here: a 250 x 250 picture of a logarithmic chart (flow
// 100..1000 m3/h across pixels 50..200, pressure 10..100 Pa up pixels
// 200..50) with three regulator lines, beside the project database, and
// its characteristic file:
//   100  10  1000  100  0  0  0  0  50  200  200  50  0  0  0  0  0
//   50 170 50 140 -50 0 50
#pragma once

#include <fstream>
#include <string>

#include "dialogdriver.h"
#include "dialogfixture.h"
#include "formpaintdlg.h"
#include "vcl/controls.h"

inline constexpr const char* kChartALine =
    "100  10  1000  100  0  0  0  0  50  200  200  50  0  0  0  0  0 50 170 "
    "50 140 -50 0 50\n";

class ChartTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    hostdrv::ClearJournal();
    aeroDir = base + "_AERO";
    fs::create_directories(aeroDir);
    MakeChart("charta", kChartALine);
  }
  void TearDown() override {
    hostdrv::SetDialogDriver(nullptr);
    DialogTest::TearDown();
  }
  // A chart picture `name`.jpg with the characteristic line (none when
  // empty) in the folder of the project's characteristics.
  void MakeChart(const std::string& name, const std::string& line) {
    vcl::TBitmap bmp;
    bmp.SetSize(250, 250);
    for (int i = 0; i < 250; ++i) {
      bmp.SetPixel(i, 200, vcl::clBlack);
      bmp.SetPixel(50, i, vcl::clBlack);
      bmp.SetPixel(i, 250 - 1 - i, vcl::clGray);
    }
    std::string error;
    ASSERT_TRUE(vcl::WriteJpegFile(Jpg(name), bmp, 90, &error)) << error;
    fs::remove(Aer(name));
    if (!line.empty()) WriteAer(name, line);
  }
  void WriteAer(const std::string& name, const std::string& line) {
    std::ofstream(Aer(name), std::ios::binary) << line;
  }
  std::string Jpg(const std::string& name) const {
    return aeroDir + "/" + name + ".jpg";
  }
  std::string Aer(const std::string& name) const {
    return aeroDir + "/" + name + ".aer";
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Journal entries of a kind whose string-table id is `id`.
  static int Shown(const std::string& kind, int id) {
    int n = 0;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == kind && e.id == id) ++n;
    return n;
  }
  static int Beeps(const std::string& type) {
    int n = 0;
    for (const auto& e : hostdrv::Journal())
      if (e.kind == "beep" && e.text == type) ++n;
    return n;
  }
  // The form now shown modally, as its class.
  template <class T>
  static T* Active() {
    return dynamic_cast<T*>(vcl::Screen->ActiveForm());
  }
  std::string aeroDir;
};

// What stays visible on a picture's canvas, by kind and pen.
inline std::vector<vcl::TCanvasOp> OpsOf(const vcl::TCanvas* canvas,
                                         vcl::TCanvasOp::Kind kind,
                                         vcl::TColor color) {
  std::vector<vcl::TCanvasOp> out;
  for (const auto& op : canvas->Visible())
    if (op.kind == kind && op.pen.Color == color) out.push_back(op);
  return out;
}

// The characteristic-file reader: any bytes as the .aer file beside a
// sample chart.  The window loads it (or refuses it with its message), and
// every conversion afterwards gives a finite value or no pixel at all.  The
// four-point editor reads the regulator tail of the same line too: missing
// or negative coordinates read -1 and switch the regulator off.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "editaeropoint4.h"
#include "formpaintdlg.h"
#include "harness.h"

namespace {
std::string g_picture, g_aero;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  namespace fs = std::filesystem;
  fs::path aero = fs::path(DATA_DIR) / "DBase" / "Typical_AERO";
  for (const auto& e : fs::directory_iterator(aero))
    if (e.path().extension() == ".jpg") {
      g_picture = (fuzz::Root() / "chart.jpg").string();
      fs::copy_file(e.path(), g_picture, fs::copy_options::overwrite_existing);
      break;
    }
  g_aero = (fuzz::Root() / "chart.aer").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHost();
  std::string text(reinterpret_cast<const char*>(data), size);
  AeroRecord record;
  if (ParseCharacteristicLine(text.substr(0, text.find('\n')), &record)) {
    FUZZ_CHECK(std::isfinite(record.q1) && std::isfinite(record.p1));
    FUZZ_CHECK(std::isfinite(record.q2) && std::isfinite(record.p2));
  }

  FILE* f = std::fopen(g_aero.c_str(), "wb");
  FUZZ_CHECK(f);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  TFormPaint window(nullptr);
  window.PicturePath = g_picture;
  window.LoadCharacteristic();
  for (int p = -300; p <= 600; p += 50) {
    window.FlowAtPixel(p, false);
    double pressure = window.PressureAtPixel(p);
    FUZZ_CHECK(!window.Calibrated || !std::isnan(pressure));
  }
  for (double v : {-1.0, 0.0, 0.5, 10.0, 1e4, 1e30}) {
    int x = 0, y = 0;
    window.PixelOfFlow(v, &x);
    window.PixelOfPressure(v, &y);
  }

  TFormEditAeroPoint4 editor(nullptr);
  editor.PicturePath = g_picture;
  editor.LoadCharacteristic();
  for (int c : {editor.X3, editor.Y3, editor.X4, editor.Y4}) {
    FUZZ_CHECK(c >= -1);
    if (c == -1) FUZZ_CHECK(!editor.RegulatorOn);
  }
  // Any tail alone, after a sound base line.
  std::istringstream tail(text);
  editor.ReadExtra(tail);
  FUZZ_CHECK(editor.X3 >= -1 && editor.Y3 >= -1 && editor.X4 >= -1 &&
             editor.Y4 >= -1);
  editor.ExtraText();
  return 0;
}

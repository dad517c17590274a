// The characteristic-file reader and the calibration it carries: any bytes
// as an .aer file.  The line is read or refused; a line read has finite
// values and writes back as a line that reads the same; its regulator tail
// gives pixels of -1 or more; calibrating either kind of axes from its
// points gives a conversion whose every pressure is a number and whose
// values have a pixel or none, never a fault.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "aerfile.h"
#include "check.h"

namespace {
std::string g_aero;

void CheckConversions(const ChartScale& scale) {
  for (int p = -300; p <= 600; p += 50) {
    ClampedWhole(FlowValueAtPixel(scale, p));
    FUZZ_CHECK(!std::isnan(PressureValueAtPixel(scale, p)));
  }
  for (float zoom : {1.0f, 3.0f})
    for (double v : {-1.0, 0.0, 0.5, 10.0, 1e4, 1e30}) {
      int x = 0, y = 0;
      PixelOfFlowValue(scale, v, zoom, &x);
      PixelOfPressureValue(scale, v, zoom, &y);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_aero = (std::filesystem::temp_directory_path() /
            ("fuzz_aer-" + std::to_string(getpid()) + ".aer"))
               .string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(g_aero.c_str(), "wb");
  FUZZ_CHECK(f);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::string line;
  AeroRecord r;
  const bool read = ReadCharacteristicLine(g_aero, &line);
  // The file is the reader's input only: no run leaves it behind.
  std::remove(g_aero.c_str());
  if (!read || !ParseCharacteristicLine(line, &r)) return 0;
  FUZZ_CHECK(line.find('\n') == std::string::npos);
  FUZZ_CHECK(std::isfinite(r.q1) && std::isfinite(r.p1));
  FUZZ_CHECK(std::isfinite(r.q2) && std::isfinite(r.p2));

  // Saved as it was read, the line reads back the same.
  const int pixels[4] = {r.x1, r.y1, r.x2, r.y2};
  std::string again = CharacteristicLineText(r.text, pixels, r.linear, r.tail);
  again.pop_back();
  AeroRecord back;
  if (ParseCharacteristicLine(again, &back)) {
    for (int i = 0; i < 4; ++i) FUZZ_CHECK(back.text[i] == r.text[i]);
    FUZZ_CHECK(back.x1 == r.x1 && back.y1 == r.y1 && back.x2 == r.x2 &&
               back.y2 == r.y2 && back.linear == r.linear &&
               back.tail == r.tail);
  } else {
    FUZZ_CHECK(again.size() > line.size());  // only a longer line is refused
  }

  std::istringstream rest(r.tail);
  const RegulatorTail tail = ParseRegulatorTail(rest);
  for (int c : {tail.x3, tail.y3, tail.x4, tail.y4}) {
    FUZZ_CHECK(c >= -1);
    if (c == -1) FUZZ_CHECK(!tail.pointsValid);
  }
  for (float position : tail.positions) FUZZ_CHECK(std::isfinite(position));

  const CalibrationPoints points{r.x1, r.y1, r.x2, r.y2,
                                 r.q1, r.p1, r.q2, r.p2};
  ChartScale log;
  CalibrationPoints moved = points;
  if (CalibrateLogScale(&moved, &log) == CalibrationResult::kDone)
    CheckConversions(log);
  ChartScale linear;
  linear.linear = true;
  if (CalibrateLinearScale(points, &linear)) CheckConversions(linear);
  return 0;
}

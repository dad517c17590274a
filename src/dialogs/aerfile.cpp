/*
 * Reads and writes the line that stores two calibration points of a chart picture, and converts
 * between picture pixels and flow or pressure values. A line is split into fields that pass strict
 * text-to-number checks, and what follows them is kept as a tail for ParseRegulatorTail. The
 * points then go to the logarithmic or the linear calibration, which fills a ChartScale that the
 * pixel and value functions read. The calibrations do not set the scale's linear flag, so the
 * caller must set it to match, and frameHeight must be right before a linear calibration. Results
 * are handed over only on success, and nothing is kept between calls.
 */
#include "aerfile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "nativepath.h"

namespace {
// Used by both the reader and the parser, so a line the reader accepts is not refused for its
// length later.
constexpr size_t kMaxLineLength = 4096;
// Pixel positions beyond this are not positions on any picture.
constexpr long long kMaxPixel = 100000;
// The positions of a regulated device beyond this are no positions.
constexpr double kMaxPosition = 1e9;

std::string Trimmed(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

bool ParseFloatField(const std::string& text, float* value) {
  double v = 0;
  // Checked before the cast, because converting a double beyond the float range is undefined; 1e39
  // is refused here.
  if (!TextNumber(text, &v) || std::fabs(v) > std::numeric_limits<float>::max())
    return false;
  *value = static_cast<float>(v);
  return true;
}

// The next word of a tail as a pixel (-1 when missing, not a whole number
// or negative) or as a position (0 when missing or not a number).
int NextPixel(std::istream& in, bool* valid) {
  std::string word;
  long long v = -1;
  // The flag is only ever cleared, so several calls can share it and one bad word marks the whole
  // group. After the end of the text each further call gives -1 too.
  if (!(in >> word) || !TextWhole(word, &v) || v < 0 || v > kMaxPixel) {
    *valid = false;
    return -1;
  }
  return static_cast<int>(v);
}

float NextPosition(std::istream& in) {
  std::string word;
  double v = 0;
  // A word that is no number is still consumed, so the positions after it keep their places.
  if (!(in >> word) || !TextNumber(word, &v) || std::fabs(v) > kMaxPosition)
    return 0;
  return static_cast<float>(v);
}
}  // namespace

bool TextNumber(const std::string& text, double* value) {
  std::string t = Trimmed(text);
  // "1,5" reads as 1.5, but "1,234.5" turns into "1.234.5" and is refused, as the parse stops at
  // the second point.
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return false;
  const char* first = t.c_str();
  // from_chars accepts a minus but no leading plus.
  if (*first == '+') ++first;
  const char* last = t.c_str() + t.size();
  double v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  // Reaching the end refuses trailing text such as "12mm"; the finite test refuses "inf" and
  // "nan", which from_chars accepts.
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool TextWhole(const std::string& text, long long* value) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  const char* first = t.c_str();
  if (*first == '+') ++first;
  const char* last = t.c_str() + t.size();
  long long v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  // "12.0" is refused, as the parse stops at the point; a number too large for long long is
  // refused through ec.
  if (ec != std::errc() || end != last) return false;
  *value = v;
  return true;
}

bool TextPixel(const std::string& text, int* value) {
  long long v = 0;
  // Negative positions pass here, unlike in NextPixel, so the -1 of an unset point can be read
  // back.
  if (!TextWhole(text, &v) || v < -kMaxPixel || v > kMaxPixel) return false;
  *value = static_cast<int>(v);
  return true;
}

bool TruncToInt(long double v, int* out) {
  // The limits lie one beyond the int range because the cast drops the fraction: 2147483647.9
  // still gives 2147483647, and -2147483648.9 gives -2147483648.
  if (!std::isfinite(v) || v >= 2147483648.0L || v <= -2147483649.0L)
    return false;
  *out = static_cast<int>(v);
  return true;
}

int ClampedWhole(long double v) {
  // The three tests come before the cast, which is undefined for a NaN or a value outside the int
  // range.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0L) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0L) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------
bool ParseCharacteristicLine(const std::string& line, AeroRecord* record) {
  if (!record || line.size() > kMaxLineLength) return false;
  std::istringstream in(line);
  std::string f[17];
  for (std::string& field : f)
    if (!(in >> field)) return false;
  // Filled apart from the caller's record and copied only at the end, so a failure halfway leaves
  // that record unchanged.
  AeroRecord r;
  if (!ParseFloatField(f[0], &r.q1) || !ParseFloatField(f[1], &r.p1) ||
      !ParseFloatField(f[2], &r.q2) || !ParseFloatField(f[3], &r.p2))
    return false;
  for (int i = 0; i < 4; ++i) {
    // Keeps the spelling, so "0.10" can be shown or written again without passing through a float.
    r.text[i] = f[i];
    for (char& c : r.text[i])
      if (c == ',') c = '.';
  }
  long long reserved = 0;
  // The reserved fields must be whole numbers, but their values are dropped.
  for (int i : {4, 5, 6, 7, 12, 13, 14, 15})
    if (!TextWhole(f[i], &reserved)) return false;
  if (!TextPixel(f[8], &r.x1) || !TextPixel(f[9], &r.y1) ||
      !TextPixel(f[10], &r.x2) || !TextPixel(f[11], &r.y2))
    return false;
  long long axes = 0;
  if (!TextWhole(f[16], &axes) || (axes != 0 && axes != 1)) return false;
  r.linear = axes == 1;
  // The tail keeps the blanks that follow field 17; CharacteristicLineText relies on them when it
  // writes the tail straight after the axes flag.
  std::getline(in, r.tail);
  *record = r;
  return true;
}

bool ReadCharacteristicLine(const std::string& path, std::string* line) {
  std::ifstream in(NativeFilePath(path), std::ios::binary);
  if (!in) return false;
  std::string text;
  char c = 0;
  while (in.get(c) && c != '\n') {
    // Stops a file without line ends from being read whole. An empty file succeeds with an empty
    // line, which ParseCharacteristicLine then refuses.
    if (text.size() >= kMaxLineLength) return false;
    text.push_back(c);
  }
  // The file is opened in binary mode, so the '\r' of a Windows line end is still there.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  *line = text;
  return true;
}

std::string CharacteristicLineText(const std::string (&values)[4],
                                   const int (&pixels)[4], bool linear,
                                   const std::string& tail) {
  std::ostringstream line;
  for (const std::string& value : values) {
    std::string t = Trimmed(value);
    for (char& c : t)
      if (c == ',') c = '.';
    // Blanks separate the fields, so a value that is empty or has a blank inside would shift the
    // fields after it when the line is read.
    line << t << "  ";
  }
  line << "0  0  0  0  ";
  for (int pixel : pixels) line << pixel << "  ";
  // No separator is written before the tail: it must be empty or begin with a blank, or it would
  // run into the flag.
  line << "0  0  0  0  " << (linear ? 1 : 0) << tail << "\n";
  return line.str();
}

RegulatorTail ParseRegulatorTail(std::istream& rest) {
  RegulatorTail tail;
  // The order of the list is the order of the words in the tail.
  for (int* c : {&tail.x3, &tail.y3, &tail.x4, &tail.y4})
    *c = NextPixel(rest, &tail.pointsValid);
  for (float& position : tail.positions) position = NextPosition(rest);
  return tail;
}

// ---------------------------------------------------------------------------
// The calibration
// ---------------------------------------------------------------------------
CalibrationResult CalibrateLogScale(CalibrationPoints* points,
                                    ChartScale* scale) {
  CalibrationPoints& p = *points;
  if (p.x1 == p.x2 && p.y1 == p.y2) return CalibrationResult::kRefused;
  // Avoids a division by zero in the exponent below. The caller's points are changed, and stay so
  // even when the result is kOutOfRange.
  if (p.x1 == p.x2) p.x2 += 3;
  if (p.y1 == p.y2) p.y2 += 3;
  // A logarithmic axis has no zero or negative values: magnitudes, and
  // nothing below 0.01.
  auto axisValue = [](double v) {
    long double m = std::fabs(static_cast<long double>(v));
    return m < 0.01L ? 0.01L : m;
  };
  long double lq1 = axisValue(p.q1), lp1 = axisValue(p.p1);
  long double lq2 = axisValue(p.q2), lp2 = axisValue(p.p2);
  // With value = base^(pixel + offset + .5), the ratio of two values is base^(x1 - x2). For 100 at
  // pixel 10 and 1000 at pixel 110 the base is 0.1^(1/-100), about 1.0233.
  long double bx = std::pow(lq1 / lq2, 1.0L / (p.x1 - p.x2));
  long double by = std::pow(lp1 / lp2, 1.0L / (p.y1 - p.y2));
  // Equal values give base 1, whose logarithm is zero and would be a divisor below; 1.001 is used
  // instead.
  if (std::log(bx) == 0) bx += 0.001L;
  if (std::log(by) == 0) by += 0.001L;
  int ox = 0, oy = 0;
  // In the same example log(100)/log(base) is 200, so the offset is 200 - 10 + 0.5, cut to 190.
  if (!std::isfinite(bx) || !std::isfinite(by) ||
      !TruncToInt(std::log(lq1) / std::log(bx) - p.x1 + 0.5L, &ox) ||
      !TruncToInt(std::log(lp1) / std::log(by) - p.y1 + 0.5L, &oy))
    return CalibrationResult::kOutOfRange;
  scale->baseX = bx;
  scale->baseY = by;
  scale->offsetX = ox;
  scale->offsetY = oy;
  return CalibrationResult::kDone;
}

bool CalibrateLinearScale(const CalibrationPoints& p, ChartScale* scale) {
  // Left and right point by x; lower and upper point by y (turned up).
  long double xl = p.x1, ql = p.q1, xr = p.x2, qr = p.q2;
  // Each value moves with its pixel, so the order in which the points were picked does not matter.
  if (p.x2 < p.x1) {
    std::swap(xl, xr);
    std::swap(ql, qr);
  }
  // Picture rows count downwards; subtracting from the frame height makes them grow with the
  // pressure axis.
  long double yl = scale->frameHeight - p.y1, pl = p.p1;
  long double yu = scale->frameHeight - p.y2, pu = p.p2;
  if (yl > yu) {
    std::swap(yl, yu);
    std::swap(pl, pu);
  }
  // Two points on one pixel column or row give no scale.
  if (xr == xl || yu == yl) return false;
  // For 0 at pixel 50 and 1000 at pixel 250 the slope is 5 and the offset below is 1000 - 250 * 5
  // = -250.
  long double sx = (qr - ql) / (xr - xl);
  long double sy = (pu - pl) / (yu - yl);
  const long double fmax = std::numeric_limits<float>::max();
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > fmax ||
      std::fabs(sy) > fmax)
    return false;
  float fx = static_cast<float>(sx), fy = static_cast<float>(sy);
  // Equal values at both points: the axis has no scale either.
  if (fx == 0 || fy == 0) return false;
  int ox = 0, oy = 0;
  // Uses the rounded float slope, the one later conversions multiply by. The offset is cut to a
  // whole number, so a fraction of it is lost.
  if (!TruncToInt(qr - xr * fx, &ox) || !TruncToInt(pu - yu * fy, &oy))
    return false;
  scale->scaleX = fx;
  scale->scaleY = fy;
  scale->offsetX = ox;
  scale->offsetY = oy;
  return true;
}

long double FlowValueAtPixel(const ChartScale& s, int x) {
  return s.linear ? static_cast<long double>(x) * s.scaleX + s.offsetX
                  : std::pow(std::fabs(s.baseX), x + s.offsetX + 0.5L);
}

long double PressureValueAtPixel(const ChartScale& s, int y) {
  // Only the linear branch turns y up; the logarithmic base was computed from downward rows and
  // already holds the direction.
  return s.linear ? static_cast<long double>(s.frameHeight - y) * s.scaleY +
                        s.offsetY
                  : std::pow(std::fabs(s.baseY), y + s.offsetY + 0.5L);
}

bool PixelOfFlowValue(const ChartScale& s, double flow, float zoom, int* x) {
  if (!x || !std::isfinite(flow)) return false;
  long double v;
  if (s.linear) {
    // Zero is the slope of a scale that was not calibrated, and it would be a divisor below.
    if (s.scaleX == 0) return false;
    // Adding 0.5 before the cut rounds a positive result to the nearest pixel. With slope 5,
    // offset -250 and zoom 2, flow 0 gives 250 * 2 / 5 + 0.5 = 100.5, so pixel 100.
    v = (flow - s.offsetX) * static_cast<long double>(zoom) / s.scaleX + 0.5L;
  } else {
    if (flow <= 0) return false;
    v = (std::log(static_cast<long double>(flow)) /
             std::log(std::fabs(s.baseX)) -
         s.offsetX + 0.5L) *
        zoom;
  }
  // Also refuses the infinite or undefined result of a base whose logarithm is zero.
  return TruncToInt(v, x);
}

bool PixelOfPressureValue(const ChartScale& s, double pressure, float zoom,
                          int* y) {
  if (!y || !std::isfinite(pressure)) return false;
  if (s.linear) {
    if (s.scaleY == 0) return false;
    // The height above the frame's lower edge is rounded first, then taken from the zoomed frame
    // height: 100 up in a frame of 250 at zoom 2 is row 400.
    int up = 0;
    if (!TruncToInt(
            (pressure - s.offsetY) * static_cast<long double>(zoom) / s.scaleY +
                0.5L,
            &up))
      return false;
    return TruncToInt(static_cast<long double>(s.frameHeight) * zoom - up, y);
  }
  if (pressure <= 0) return false;
  long double v = (std::log(static_cast<long double>(pressure)) /
                       std::log(std::fabs(s.baseY)) -
                   s.offsetY + 0.5L) *
                  zoom;
  return TruncToInt(v, y);
}

// The characteristic file (".aer") beside a chart picture and the
// calibration it carries: two points digitised on the picture (frame
// pixels at zoom 1, origin at the top left, y growing downwards), the flow
// and pressure typed for them and the kind of the axes.  Reading, writing
// the line, and converting between pixels and values; no window, no
// message.
#pragma once

#include <istream>
#include <string>

// One line of a characteristic file as it stands in the file.  Fields 5-8
// and 13-16 are reserved (written "0"); `tail` is whatever follows field 17
// (the regulator points and positions of regulated devices).
struct AeroRecord {
  float q1 = 0, p1 = 0, q2 = 0, p2 = 0;  // flow, pressure of points 1, 2
  // The same four values as they stand in the file ('.' as the point).
  std::string text[4];
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool linear = false;
  std::string tail;
};

// Reads the first line of a characteristic file.  False (record untouched)
// when the line is missing, too long, or any of fields 1-17 is absent, not a
// number, not finite, not a whole number where one is due, or out of range.
bool ParseCharacteristicLine(const std::string& line, AeroRecord* record);
// The first line of a file, without its line end; false when the file
// cannot be read or the line is longer than any characteristic line.
bool ReadCharacteristicLine(const std::string& path, std::string* line);
// The line a characteristic file holds: the four values as typed (',' as
// '.'), the reserved fields, the four pixels, the kind of the axes and the
// tail, with its line end.
std::string CharacteristicLineText(const std::string (&values)[4],
                                   const int (&pixels)[4], bool linear,
                                   const std::string& tail);

// The regulator tail of a line: two more points (-1 when missing, not a
// whole number or negative; any of them so switches the regulator off) and
// the positions of the regulated device (0 when missing or no number).
struct RegulatorTail {
  int x3 = -1, y3 = -1, x4 = -1, y4 = -1;
  bool pointsValid = true;
  float positions[3] = {0, 0, 0};
};
RegulatorTail ParseRegulatorTail(std::istream& rest);

// A text as a finite number ('.' or ',' as the point, blanks around it
// allowed); false when it is none.
bool TextNumber(const std::string& text, double* value);
// A text as a whole number; false when it is none.
bool TextWhole(const std::string& text, long long* value);
// A text as a pixel position (a whole number within the size of any
// picture); false when it is none.
bool TextPixel(const std::string& text, int* value);
// trunc(v) as an int; false when it has none.
bool TruncToInt(long double v, int* out);
// trunc(v) held inside the int range (0 for a value that is not a number).
int ClampedWhole(long double v);

// The conversion between frame pixels and values that a calibration gives.
struct ChartScale {
  bool linear = false;
  long double baseX = 0, baseY = 0;  // log: value = base^(pixel + offset + .5)
  float scaleX = 0, scaleY = 0;      // linear: value per pixel
  int offsetX = 0, offsetY = 0;
  int frameHeight = 250;
};

// The two calibration points: frame pixels and the values typed for them.
struct CalibrationPoints {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  double q1 = 0, p1 = 0, q2 = 0, p2 = 0;
};

enum class CalibrationResult {
  kDone,
  kRefused,     // the points give no scale
  kOutOfRange,  // the scale has no pixel for the first point
};

// Logarithmic axes (magnitudes, nothing below 0.01).  Points on one pixel
// column or row (but not on one pixel) are moved 3 pixels apart (x2, y2).
// Sets the bases and offsets only when done.
CalibrationResult CalibrateLogScale(CalibrationPoints* points,
                                    ChartScale* scale);
// Linear axes; sets the scales and offsets only when true.
bool CalibrateLinearScale(const CalibrationPoints& points, ChartScale* scale);

// Frame pixel -> value.
long double FlowValueAtPixel(const ChartScale& scale, int x);
long double PressureValueAtPixel(const ChartScale& scale, int y);
// Value -> screen pixel at the zoom.  False (pixel untouched) when the value
// has no pixel (not finite, <= 0 on a logarithmic axis, beyond the int
// range).
bool PixelOfFlowValue(const ChartScale& scale, double flow, float zoom, int* x);
bool PixelOfPressureValue(const ChartScale& scale, double pressure, float zoom,
                          int* y);

// The aerodynamic-characteristic window: a catalogue picture of a chart
// (flow across, pressure up) and the characteristic file (".aer") beside it,
// which holds two calibration points digitised on the picture, their flow
// and pressure values and the kind of the axes.  This unit finds the
// picture, loads and saves the characteristic file and converts between
// picture pixels and flow and pressure.
//
// All pixel positions here are frame pixels at zoom 1: the picture is
// stretched so that its larger side fills a 250 x 250 frame, origin at the
// top left, y growing downwards.
//
// The window part (its zoom, scrolling, crosshair, drawing and the picking
// of points and of the working point) is added to this class later; the
// controls made here are only those the file and the calibration use.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "dlg.h"
#include "vcl/graphics.h"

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

class TFormPaint : public TDlg {
 public:
  explicit TFormPaint(vcl::TComponent* owner);
  ~TFormPaint() override;
  vcl::AnsiString ClassName() const override { return "TFormPaint"; }

  // The calibration point fields: values as typed, pixels as whole numbers.
  vcl::TEdit* pEditZX1 = nullptr;
  vcl::TEdit* pEditZY1 = nullptr;
  vcl::TEdit* pEditZX2 = nullptr;
  vcl::TEdit* pEditZY2 = nullptr;
  vcl::TEdit* pEditX1 = nullptr;
  vcl::TEdit* pEditY1 = nullptr;
  vcl::TEdit* pEditX2 = nullptr;
  vcl::TEdit* pEditY2 = nullptr;
  vcl::TRadioButton* pRadioBtnLog = nullptr;
  vcl::TRadioButton* pRadioBtnLin = nullptr;
  vcl::TPanel* pPanelPaint = nullptr;
  vcl::TImage* pImage = nullptr;
  vcl::TSpeedButton* pButtonEnter = nullptr;  // "Ввод точек", sticky
  vcl::TSpeedButton* pButtonMoreScale = nullptr;
  vcl::TSpeedButton* pButtonLessScale = nullptr;
  vcl::TSpeedButton* pButton1_1Scale = nullptr;

  // Called whenever the calibration may have changed; windows that derive
  // from this one enable their own controls with it.
  virtual void OnCalibrationChanged(bool /*complete*/) {}
  // The regulator tail of the file: read after field 17 from the rest of
  // the line / written after it (each field preceded by one blank).  The
  // plain window has none.
  virtual void ReadExtra(std::istream& /*rest*/) {}
  virtual std::string ExtraText() { return ""; }
  // Computes the conversion from the point fields.  Returns the calibrated
  // flag; a failure shows "Ошибка ввода данных" and disables OK.
  virtual bool Calibrate();
  // Loads the picture and the characteristic file named in the window and
  // calibrates.  False when the picture cannot be shown.
  virtual bool LoadCharacteristic();

  // Writes the characteristic file (through a temporary file).  False when
  // nothing was written (fields empty, overwrite declined, write failed).
  bool SaveCharacteristic();

  // Frame pixel -> value.  FlowAtPixel is a whole number of m3/h; with
  // clamp in the working-point state it stays within the system-curve band.
  int FlowAtPixel(int x, bool clamp) const;
  double PressureAtPixel(int y) const;
  // Value -> screen pixel at the current zoom.  False (pixel untouched)
  // when uncalibrated, or the value has no pixel (not finite, or <= 0 on a
  // logarithmic axis).
  bool PixelOfFlow(double flow, int* x) const;
  bool PixelOfPressure(double pressure, int* y) const;

  // The full path of the picture (or the name as given until a search
  // succeeds) and of its characteristic file.
  std::string PicturePath;
  std::string AeroPath;
  int PictureWidth = 0, PictureHeight = 0;
  int FrameWidth = 250, FrameHeight = 250;
  int X1 = -1, Y1 = -1, X2 = -1, Y2 = -1;  // calibration points
  bool Linear = false;
  long double BaseX = 0, BaseY = 0;  // log: value = base^(pixel + offset + .5)
  float ScaleX = 0, ScaleY = 0;      // linear: value per pixel
  int OffsetX = 0, OffsetY = 0;
  bool Calibrated = false;
  bool Modified = false;
  bool Loaded = false;
  int ElementType = 0;
  // The window state the conversions look at: zoom, working-point state
  // (5) with the given flow and the band of the system curve.
  float Zoom = 1.0f;
  int State = 0;
  double Qw = 0, Pw = 0;
  float MinPers = -0.2f, MaxPers = 0.8f;
  static constexpr int kStateSystemCurve = 5;

 protected:
  bool AllPointFieldsFilled() const;
  bool CalibrateLog();
  bool CalibrateLinear();
  void SetNoPicture();
  bool ReadCharacteristicFile();
  void ClearPointFields();

  std::unique_ptr<vcl::TJPEGImage> picture_;
};

// Searches the picture `name` of an element type and its characteristic
// file; when both are found, loads them into the window.
bool FindCharacteristicPicture(TFormPaint* window, const char* name, int type);

// A value with one decimal when its fraction is at least 0.09, else without
// decimals; '.' as the decimal point.
void SetNumberTextF(vcl::TControl* control, float value);
void SetNumberText(vcl::TControl* control, double value);

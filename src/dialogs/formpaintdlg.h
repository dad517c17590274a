// The aerodynamic-characteristic window: a catalogue picture of a chart
// (flow across, pressure up) and the characteristic file (".aer") beside it,
// which holds two calibration points digitised on the picture, their flow
// and pressure values and the kind of the axes.  This unit finds the
// picture and shows the file's points and values in its fields; the file's
// line and the conversion between picture pixels and flow and pressure are
// the characteristic file's unit (aerfile.h).
//
// All pixel positions here are frame pixels at zoom 1: the picture is
// stretched so that its larger side fills a 250 x 250 frame, origin at the
// top left, y growing downwards.
//
// The window shows the picture zoomed and scrolled, follows the mouse with
// a crosshair that reads flow and pressure, lets the user pick a working
// point (optionally held on the system curve P = k Q^2 through the given
// point) and carries the digitising of the two calibration points.  The fan
// window, the editors and the regulator windows derive from it.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "aerfile.h"
#include "dlg.h"
#include "vcl/graphics.h"

class TFormPaint : public TDlg {
 public:
  explicit TFormPaint(vcl::TComponent* owner);
  ~TFormPaint() override;
  vcl::AnsiString ClassName() const override { return "TFormPaint"; }

  // States of the window.
  enum {
    kStateIdle = 0,
    kStatePoint1 = 1,
    kStatePoint2 = 2,
    kStatePoint3 = 3,
    kStatePoint4 = 4,
    kStateSystemCurve = 5,
    kStateFree = 6,
  };

  vcl::TPageControl* pPageControl = nullptr;
  vcl::TTabSheet* pTabSheet = nullptr;
  // Left: the working point; right: the calibration; the picture between.
  vcl::TPanel* pPanelWork = nullptr;
  vcl::TPanel* pPanelCalibr = nullptr;
  vcl::TPanel* pPanel4 = nullptr;  // tool panel of the calibration
  vcl::TGroupBox* pGroupBoxWP = nullptr;
  vcl::TEdit* pEditWork = nullptr;
  vcl::TEdit* pEditPres = nullptr;
  vcl::TButton* pButtonSetLimit = nullptr;  // "Ограничить"
  vcl::TGroupBox* pGroupBoxCur = nullptr;
  vcl::TEdit* pEditWorkCur = nullptr;
  vcl::TEdit* pEditPresCur = nullptr;
  vcl::TGroupBox* pGroupBoxSet = nullptr;
  vcl::TEdit* pEditWorkInput = nullptr;
  vcl::TEdit* pEditPresInput = nullptr;
  vcl::TGroupBox* pGroupBoxMinMax = nullptr;
  vcl::TEdit* pEditWorkMinPers = nullptr;
  vcl::TEdit* pEditWorkMaxPers = nullptr;
  vcl::TUpDown* pUpDown = nullptr;
  vcl::TUpDown* UpDown1 = nullptr;
  vcl::TEdit* pEditWorkMin = nullptr;
  vcl::TEdit* pEditWorkMax = nullptr;
  vcl::TPanel* pPanelPaint = nullptr;
  vcl::TImage* pImage = nullptr;
  vcl::TScrollBar* pScrollBarW = nullptr;
  vcl::TScrollBar* pScrollBarH = nullptr;
  vcl::TSpeedButton* pButtonMoreScale = nullptr;
  vcl::TSpeedButton* pButtonLessScale = nullptr;
  vcl::TSpeedButton* pButton1_1Scale = nullptr;
  vcl::TLabel* pLabelScale3 = nullptr;
  vcl::TComboBox* cmbScale = nullptr;
  // "Масштаб графика"
  vcl::TGroupBox* pGroupBox = nullptr;
  vcl::TRadioButton* pRadioBtnLog = nullptr;
  vcl::TRadioButton* pRadioBtnLin = nullptr;
  // "Текущее значение": pixel and values under the crosshair.
  vcl::TGroupBox* pGroupBox4 = nullptr;
  vcl::TEdit* pEditXc = nullptr;
  vcl::TEdit* pEditYc = nullptr;
  vcl::TEdit* pEditZXc = nullptr;
  vcl::TEdit* pEditZYc = nullptr;
  // "Значение в точке 1" / "... 2": pixels, and values as typed.
  vcl::TGroupBox* pGroupBox3 = nullptr;
  vcl::TGroupBox* pGroupBox5 = nullptr;
  vcl::TEdit* pEditX1 = nullptr;
  vcl::TEdit* pEditY1 = nullptr;
  vcl::TEdit* pEditZX1 = nullptr;
  vcl::TEdit* pEditZY1 = nullptr;
  vcl::TEdit* pEditX2 = nullptr;
  vcl::TEdit* pEditY2 = nullptr;
  vcl::TEdit* pEditZX2 = nullptr;
  vcl::TEdit* pEditZY2 = nullptr;
  vcl::TLabel* pLabelZX1 = nullptr;
  vcl::TLabel* pLabelZY1 = nullptr;
  vcl::TLabel* pLabelZX2 = nullptr;
  vcl::TLabel* pLabelZY2 = nullptr;
  vcl::TButton* pButtonWork1 = nullptr;
  vcl::TButton* pButtonWork2 = nullptr;
  vcl::TButton* pButtonPres1 = nullptr;
  vcl::TButton* pButtonPres2 = nullptr;
  // "Контрольное значение": the picked point.
  vcl::TGroupBox* pGroupBox6 = nullptr;
  vcl::TEdit* pEditXv = nullptr;
  vcl::TEdit* pEditYv = nullptr;
  vcl::TEdit* pEditZXv = nullptr;
  vcl::TEdit* pEditZYv = nullptr;
  vcl::TSpeedButton* pButtonEnter = nullptr;    // "Ввод точек", sticky
  vcl::TSpeedButton* pButtonSetBase = nullptr;  // "Расчет значений"

  // ---- the operations that derived windows change ----
  virtual void ArrangeToolButtons();
  // Called whenever the calibration may have changed; windows that derive
  // from this one enable their own controls with it.
  virtual void OnCalibrationChanged(bool /*complete*/) {}
  virtual void StartPointEntry(bool reset);
  virtual bool HasAllPoints() const;
  virtual void DrawMarkers();
  virtual void ReleaseEntryButton();
  virtual bool IsComplete() const;
  virtual void PickPoint1(int x, int y);
  virtual void PickPoint2(int x, int y);
  virtual void PickControlPoint(int x, int y);
  virtual void OnPictureClick(int x, int y);
  virtual bool IsEnteringPoints() const;
  virtual void EmptyValueFields(bool all);
  virtual void ResetPoints(bool all);
  // The regulator tail of the file: read after field 17 from the rest of
  // the line / written after it (each field preceded by one blank).  The
  // plain window has none.
  virtual void ReadExtra(std::istream& /*rest*/) {}
  virtual std::string ExtraText() { return ""; }
  // Computes the conversion from the point fields.  Returns the calibrated
  // flag; a failure shows "Ошибка ввода данных" and disables OK.
  virtual bool Calibrate();
  virtual void OnPointsChanged() {}
  // Loads the picture and the characteristic file named in the window and
  // calibrates.  False when the picture cannot be shown.
  virtual bool LoadCharacteristic();

  // ---- painting and picking ----
  // Paints the picture, the system curve, the crosshair and the markers on
  // the picture's canvas (only when a picture is loaded).
  void FormPaint();
  void DrawCrosshair();
  void DrawSystemCurve(double flow, double pressure);
  // Moves a screen x onto the system curve inside its band.  False (nothing
  // changed) when the curve has no pixel there.
  bool SnapToSystemCurve(int* x, double* flow, int* y, double* pressure) const;
  void ZoomStep(int step);
  void UpdateEditState();
  // Key filter of the value fields; true when the key is kept.
  bool FilterValueKey(char& key, bool allowMinus, bool allowPoint,
                      const vcl::AnsiString& text);
  // May the window close?  Saves the characteristic file when it closes
  // with OK, modified and calibrated.
  bool ConfirmClose();
  // The handlers of the buttons, as a person's click runs them.
  void pButtonEnterClick();
  void pButtonSetBaseClick();
  void pButtonSetLimitClick();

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
  // A screen position at zoom 1.
  int FramePixel(int screen) const;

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
  // Zoom 1.0 to 3.0 in steps of 0.2, and the zoom list index last set.
  float Zoom = 1.0f;
  int ZoomIndex = 1;
  int State = kStateIdle;
  // The given working point (0 = none) and the band of the system curve.
  double Qw = 0, Pw = 0;
  float MinPers = -0.2f, MaxPers = 0.8f;
  float SavedMinPers = 0, SavedMaxPers = 0;
  bool MinPersSaved = false, MaxPersSaved = false;
  int ControlX = -1, ControlY = -1;  // picked point, frame pixels
  int MouseX = -1, MouseY = -1;      // last mouse position, screen
  int CrossX = -1, CrossY = -1;      // where the crosshair is drawn
  // Scroll positions that centre the working point, set once.
  int ScrollPercentW = 0, ScrollPercentH = 0;
  bool ScrollRestored = false;
  bool FocusToPicture = true;
  bool LargeFonts = false;
  // The picture as drawn at the current zoom.
  int DrawnWidth = 0, DrawnHeight = 0;

 protected:
  bool AllPointFieldsFilled() const;
  // The conversion the calibration fields hold, and setting it.
  ChartScale Scale() const;
  void SetScale(const ChartScale& scale);
  // The calibration points: the pixels held, the values of the fields;
  // false when a value field holds no number.
  bool PointValues(CalibrationPoints* points) const;
  bool CalibrateLog();
  bool CalibrateLinear();
  void SetNoPicture();
  bool ReadCharacteristicFile();
  void ClearPointFields();
  // A dot of pen width 5 at a screen position.
  void DrawDot(int x, int y, vcl::TColor color);
  void HandleValueKey(char& key);
  void MinPersChange();
  void MinPersExit();
  void MaxPersChange();
  void MaxPersExit();
  void cmbScaleChange();
  void WheelZoom(int delta);

  // The picture shown, as decoded once for every window (DecodedPicture).
  std::shared_ptr<const vcl::TJPEGImage> picture_;
  bool painting_ = false;
  int zoomSteps_ = 0;
};

// Searches the picture `name` of an element type and its characteristic
// file; when both are found, loads them into the window.  True only when
// the picture loaded and its file calibrated the window.
bool FindCharacteristicPicture(TFormPaint* window, const char* name, int type);

// A control's text as a finite number ('.' or ',' as the point); false when
// it is none.
bool FieldNumber(const vcl::TControl* control, double* value);
// A control's text as a whole number; false when it is none.
bool FieldWhole(const vcl::TControl* control, long long* value);

// A value with one decimal when its fraction is at least 0.09, else without
// decimals; '.' as the decimal point.
void SetNumberTextF(vcl::TControl* control, float value);
void SetNumberText(vcl::TControl* control, double value);

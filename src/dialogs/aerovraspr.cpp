/*
 * Computes the pressure loss of a device at a given flow and regulator position from a calibrated
 * chart picture, and marks the point on it. The load turns the calibration points into parallel
 * lines of slope K and makes the intercept B a function of the position S. From then on a move of
 * the scroll bar leads from bar position to S, from S to B, and from the flow's pixel to the loss
 * Pw. Loading stays true until the load reaches its end, which keeps the bar's change handler
 * quiet until the lines exist.
 */
#include "aerovraspr.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dlgkit.h"
#include "servisv.h"
#include "strids.h"

using vcl::AnsiString;

// The points (100, 50) and (300, 150) give k 0.5 and b 0. The caller must have set k, since x
// values too close together leave it unwritten and b is still computed from it; with k at 0 the
// line is flat at y1.
void LineThrough(float x1, float y1, float x2, float y2, float* k, float* b) {
  // Points picked right to left give the same line.
  if (std::fabs(x2 - x1) > 0.1f) *k = (y2 - y1) / (x2 - x1);
  *b = y1 - x1 * *k;
}

TFormPaintVR::TFormPaintVR(vcl::TComponent* owner, bool show)
    : TFormEditAeroPoint4(owner) {
  SetName("FormPaintVR");
  SetClientWidth(553);
  SetClientHeight(367);
  pGroupBox->SetEnabled(false);
  pGroupBox->SetVisible(false);
  // The digitising controls are the editors'; this window only reads.
  HideControls(
      {pGroupBox4, pGroupBox3, pGroupBox5, pGroupBox6, pPanel4, pGroupBox2});
  pPanelVR = Make<vcl::TPanel>("pPanelVR", pTabSheet, 284, 0, 260, 330);
  auto label = [&](vcl::TWinControl* parent, const char* caption, int left,
                   int top) {
    vcl::TLabel* l = Make<vcl::TLabel>("", parent, left, top, 170, 13);
    l->SetCaption(FormText(caption));
    return l;
  };
  auto field = [&](const char* name, vcl::TWinControl* parent, int left,
                   int top) {
    vcl::TEdit* e = Make<vcl::TEdit>(name, parent, left, top, 70, 21);
    e->SetReadOnly(true);
    return e;
  };
  label(pPanelVR, "Расход воздуха min, м3/ч", 8, 12);
  pEditRashodMin = field("pEditRashodMin", pPanelVR, 180, 8);
  label(pPanelVR, "Расход воздуха max, м3/ч", 8, 38);
  pEditRashodMax = field("pEditRashodMax", pPanelVR, 180, 34);
  pGroupBox1 = Make<vcl::TGroupBox>("pGroupBox1", pPanelVR, 4, 64, 252, 150);
  pGroupBox1->SetCaption(FormText("Рабочая точка"));
  pScrollBarS =
      Make<vcl::TScrollBar>("pScrollBarS", pGroupBox1, 8, 20, 236, 16);
  pScrollBarS->SetParams(0, 0, 100);
  pLabelMin = Make<vcl::TLabel>("pLabelMin", pGroupBox1, 8, 40, 40, 13);
  pLabelMin->SetCaption("min");
  pLabelMax = Make<vcl::TLabel>("pLabelMax", pGroupBox1, 210, 40, 40, 13);
  pLabelMax->SetCaption("max");
  pEditS = Make<vcl::TEdit>("pEditS", pGroupBox1, 96, 38, 56, 21);
  pEditS->SetMaxLength(8);
  label(pGroupBox1, "Расход воздуха, м3/ч", 8, 72);
  pEditRashod = field("pEditRashod", pGroupBox1, 172, 68);
  label(pGroupBox1, "Потери давления, Па", 8, 100);
  pEditPress = field("pEditPress", pGroupBox1, 172, 96);
  for (vcl::TEdit* e :
       {pEditRashodMin, pEditRashodMax, pEditS, pEditRashod, pEditPress}) {
    e->SetEnabled(false);
    e->SetTabStop(false);
  }
  pButtonOk->SetBounds(290, 336, 75, 25);
  pButtonCancel->SetBounds(375, 336, 75, 25);
  pButtonHelp->SetBounds(460, 336, 75, 25);
  pButtonHelp->OnClick = [this](vcl::TObject*) {
    SetInputValid(true);
    ShowHelp();
  };
  pScrollBarS->OnChange = [this](vcl::TObject*) {
    if (!Loading) RegulatorFromScroll();
  };
  pScrollBarS->OnScroll = [this](vcl::TObject*, vcl::TScrollCode, int&) {
    pGroupBox1->SetFocus();
  };
  Show = show;
  Qw = Pw = 1.0;
  Loading = true;
}

void TFormPaintVR::DrawMarkers() {
  // WorkX and WorkY are unscaled picture pixels, multiplied by Zoom at each draw so that the dot
  // follows the picture. They are -1 until a point has been computed.
  if (WorkX < 0 || WorkY < 0) return;
  int x = 0, y = 0;
  if (!TruncToInt(static_cast<long double>(WorkX) * Zoom, &x) ||
      !TruncToInt(static_cast<long double>(WorkY) * Zoom, &y))
    return;
  DrawDot(x, y, vcl::clRed);
}

void TFormPaintVR::PickControlPoint(int x, int y) {
  pEditXv->SetText(AnsiString(x));
  pEditYv->SetText(AnsiString(y));
  Repaint();
}

// The bar position at which S is 0. With Smin -30 and Smax 60 it is 30 / 90 * 100 + 0.5, cut to
// 33; a range that does not span 0 uses the middle, 50.
int TFormPaintVR::ZeroScrollPosition() const {
  if (Smin < 0 && 0 < Smax)
    return static_cast<int>(std::fabs(static_cast<double>(Smin)) /
                                (static_cast<double>(Smax) - Smin) * 100 +
                            0.5);
  return 50;
}

void TFormPaintVR::ApplyRegulatorOffset() {
  pScrollBarS->SetPosition(std::clamp(ZeroScrollPosition() + RegOffset,
                                      pScrollBarS->Min(), pScrollBarS->Max()));
}

void TFormPaintVR::RegulatorFromScroll() {
  int position = pScrollBarS->Position();
  double span = std::fabs(static_cast<double>(Smax) - Smin);
  // The 0.5 rounds to the nearest whole S: with Smin -30, Smax 60 and position 33 the term is
  // 30.2, cut to 30, so S is 0.
  S = static_cast<int>(std::trunc(span * position / 100 + 0.5)) + Smin;
  // The position stays between the chart's own lines.
  S = std::clamp(S, std::min(Smin, Smax), std::max(Smin, Smax));
  pEditS->SetText(AnsiString(S));
  if (!Loading)
    RegOffset = static_cast<int16_t>(position - ZeroScrollPosition());
  ComputeRegulatorPoint();
}

// Finds B for the current S by linear interpolation between the intercepts of the chart's lines.
// With Smid apart from both ends the two pairs both give B3 there, so the loss does not jump.
// Equal Smin and Smax mean a single line, which leaves the bar nothing to choose.
void TFormPaintVR::CurrentIntercept() {
  if (Smin == Smax) {
    B = B1;
    pScrollBarS->SetEnabled(false);
    return;
  }
  pScrollBarS->SetEnabled(true);
  B = S <= Smid ? S * Slope1 + Intercept1 : S * Slope2 + Intercept2;
}

bool TFormPaintVR::ComputeRegulatorPoint() {
  CurrentIntercept();
  int screen = 0, x = 0, y = 0;
  // The line is defined in picture pixels, so the screen x is divided by Zoom first: screen 100 at
  // Zoom 0.5 is picture x 200. When a step fails, Pw, WorkX and WorkY keep their earlier values.
  if (!PixelOfFlow(Qw, &screen) ||
      !TruncToInt(static_cast<long double>(screen) / Zoom + 0.5L, &x) ||
      !TruncToInt(static_cast<long double>(x) * K + B + 0.5L, &y))
    return false;
  Pw = PressureAtPixel(y);
  WorkX = x;
  WorkY = y;
  SetNumberText(pEditPress, Pw);
  // Only the load aims the view at the point; later moves of the bar leave the scroll percentages
  // alone.
  if (Loading && !ScrollRestored) {
    int sx = 0, sy = 0;
    if (PixelOfFlow(Qw, &sx) && PixelOfPressure(Pw, &sy)) {
      ScrollPercentW = std::clamp(sx * 100 / FrameWidth, 0, 100);
      ScrollPercentH = std::clamp(sy * 100 / FrameHeight, 0, 100);
    }
  }
  Repaint();
  return true;
}

bool TFormPaintVR::LoadRegulatorCharacteristic(int type, const char* name,
                                               double flowMin, double flowMax,
                                               double flow, int16_t offset) {
  ElementType = type;
  RegOffset = offset;
  Calibrated = false;
  State = kStateIdle;
  PicturePath = name ? name : "";
  if (!FindCharacteristicPicture(this, name, type)) return false;
  EmptyValueFields(true);
  if (!LoadCharacteristic() || !Calibrated) return false;
  ZoomStep(-20);
  Repaint();
  SetNumberText(pEditRashodMin, flowMin);
  SetNumberText(pEditRashodMax, flowMax);
  Qw = flow;
  SetNumberText(pEditRashod, flow);
  // A field without a number, or with one of 1e9 and beyond, leaves its position at 0. The limit
  // keeps the casts to int in range.
  long long positions[3] = {0, 0, 0};
  const vcl::TEdit* fields[3] = {pEditSmin, pEditSmid, pEditSmax};
  for (int i = 0; i < 3; ++i) {
    double v = 0;
    if (FieldNumber(fields[i], &v) && std::fabs(v) < 1e9)
      positions[i] = static_cast<long long>(v);
  }
  Smin = static_cast<int>(positions[0]);
  Smid = static_cast<int>(positions[1]);
  Smax = static_cast<int>(positions[2]);
  LineThrough(X1, Y1, X2, Y2, &K, &B1);
  bool computed = false;
  if (Smin == Smax) {
    pLabelMin->SetCaption("");
    pLabelMax->SetCaption("");
    pEditS->SetText("");
    S = Smin;
    pEditS->SetEnabled(false);
    pEditS->SetReadOnly(true);
    computed = ComputeRegulatorPoint();
  } else if (X3 >= 0 && Y3 >= 0 && X4 >= 0 && Y4 >= 0) {
    pLabelMin->SetCaption(AnsiString(Smin));
    pLabelMax->SetCaption(AnsiString(Smax));
    // The other two lines have one calibration point each and borrow the slope K: the point (100,
    // 80) with K 0.5 gives the intercept 30.
    B3 = Y3 - K * X3;
    B4 = Y4 - K * X4;
    LineThrough(Smin, B1, Smid, B3, &Slope1, &Intercept1);
    LineThrough(Smid, B3, Smax, B4, &Slope2, &Intercept2);
    // While loading the offset stays as handed in, even where the bar
    // cannot go that far.
    ApplyRegulatorOffset();
    // Called directly, because the bar's change handler does nothing while Loading is true.
    RegulatorFromScroll();
    // RegulatorFromScroll returns no result, but WorkX leaves its initial -1 only when a point was
    // computed.
    computed = WorkX >= 0;
  }
  Loading = false;
  return computed;
}

bool RunRegulatorWindow(TFormPaintVR* window, bool loaded,
                        const AnsiString& caption, int helpTopic) {
  window->SetHelpTopic(helpTopic);
  window->SetCaption(caption);
  if (!loaded) {
    if (window->Show) ShowLibraryMessage(ids::kNoCharacteristicText);
    return false;
  }
  return !window->Show || window->RunUntilValid();
}

bool RunFormPaintVR(const AnsiString& caption, int type, bool show,
                    const char* name, double flowMin, double flowMax,
                    double flow, double* pressure, int16_t* offset,
                    int helpTopic) {
  auto window = std::make_unique<TFormPaintVR>(vcl::Application, show);
  bool loaded = window->LoadRegulatorCharacteristic(
      type, name, flowMin, flowMax, flow, offset ? *offset : 0);
  if (!RunRegulatorWindow(window.get(), loaded, caption, helpTopic))
    return false;
  if (pressure) *pressure = window->Pw;
  // If the bar was not moved, the offset goes back as it came: 80 with the zero at 50 puts the bar
  // at 100 but still returns 80.
  if (offset) *offset = window->RegOffset;
  return true;
}

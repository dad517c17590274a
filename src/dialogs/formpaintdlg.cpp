#include "formpaintdlg.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "cdic.h"
#include "dlgkit.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"
#include "rtwwin.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {
constexpr int kOverwriteText = 9576;
constexpr int kOverwriteQuestionText = 9577;
constexpr int kOverwriteCaptionText = 9361;
constexpr size_t kMaxLineLength = 4096;
// Pixel positions beyond this are not positions on any picture.
constexpr long long kMaxPixel = 100000;
constexpr float kPictureControlFactor = 3.1f;

void ShowInputError() {
  AnsiString text = DicText(ids::kInputErrorText);
  HostErrorMessage(text.c_str());
}

bool Exists(const std::string& path) {
  return !path.empty() && access(path.c_str(), F_OK) == 0;
}

// A path of this machine: '\' taken as a folder separator.
std::string LocalPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string Trimmed(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// A whole text as a finite number ('.' or ',' as the decimal point).
bool ParseNumber(std::string text, double* value) {
  text = Trimmed(text);
  for (char& c : text)
    if (c == ',') c = '.';
  if (text.empty()) return false;
  const char* first = text.c_str();
  if (*first == '+') ++first;
  const char* last = text.c_str() + text.size();
  double v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool ParseWhole(const std::string& text, long long* value) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  const char* first = t.c_str();
  if (*first == '+') ++first;
  const char* last = t.c_str() + t.size();
  long long v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) return false;
  *value = v;
  return true;
}

bool ParsePixel(const std::string& text, int* value) {
  long long v = 0;
  if (!ParseWhole(text, &v) || v < -kMaxPixel || v > kMaxPixel) return false;
  *value = static_cast<int>(v);
  return true;
}

bool ParseFloatField(const std::string& text, float* value) {
  double v = 0;
  if (!ParseNumber(text, &v) ||
      std::fabs(v) > std::numeric_limits<float>::max())
    return false;
  *value = static_cast<float>(v);
  return true;
}

// trunc(v) as an int; false when it has none.
bool TruncToInt(long double v, int* out) {
  if (!std::isfinite(v) || v >= 2147483648.0L || v <= -2147483649.0L)
    return false;
  *out = static_cast<int>(v);
  return true;
}

// trunc(v) held inside the int range (0 for a value that is not a number).
int ClampedWhole(long double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0L) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0L) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

std::string WithExtension(const std::string& path, const char* ext) {
  size_t sep = path.find_last_of("\\/");
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
    return path + ext;
  return path.substr(0, dot) + ext;
}

std::string FieldOf(const vcl::TControl* control) {
  return control ? control->Text().str() : std::string();
}

bool HasText(const vcl::TControl* control) { return !FieldOf(control).empty(); }

// The first line of a file, without its line end; false when the file
// cannot be read or the line is longer than any characteristic line.
bool ReadFirstLine(const std::string& path, std::string* line) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  char c = 0;
  while (in.get(c) && c != '\n') {
    if (text.size() >= kMaxLineLength) return false;
    text.push_back(c);
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  *line = text;
  return true;
}

// The name is missing when empty or one to five blanks.
bool IsMissingName(const std::string& name) {
  if (name.empty()) return true;
  return name.size() <= 5 && name.find_first_not_of(' ') == std::string::npos;
}

std::string HostPath(const std::string& name, int kind) {
  char buf[255];
  if (HostFolderFilePath(name.c_str(), buf, sizeof buf, kind) <= 0) return "";
  return buf;
}

std::string CurrentFolderPath(const std::string& name) {
  std::string local = LocalPath(name);
  if (!local.empty() && local[0] == '/') return local;
  char cwd[4096];
  return std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + local;
}

// The places a characteristic picture may lie, in the order they are tried.
std::vector<std::string> PictureCandidates(const std::string& name, int type) {
  std::vector<std::string> list;
  list.push_back(name);
  list.push_back(HostPath(name, HOST_FOLDER_LIBRARIES));
  list.push_back(HostPath("Brisora\\" + name, HOST_FOLDER_LIBRARIES));
  std::string base =
      GlobalVent ? FieldText(GlobalVent->ProjConfig().database) : "";
  if (!base.empty()) {
    list.push_back(LocalPath(base + "_AERO\\" + name));
    list.push_back(
        LocalPath(base + "_AERO\\" + std::to_string(type) + "\\" + name));
  }
  char table[255] = {};
  if (LookupCatalogueFile(type, table)) {
    std::string file = table;
    size_t sep = file.find_last_of("\\/");
    std::string folder =
        sep == std::string::npos ? std::string() : file.substr(0, sep + 1);
    list.push_back(LocalPath(folder + name));
    list.push_back(LocalPath(folder + "\\" + name));
  }
  list.push_back(HostPath("Brisora\\Dbase\\" + name, HOST_FOLDER_LIBRARIES));
  return list;
}

std::string FormatNumberText(double value, bool oneDecimal) {
  if (!std::isfinite(value)) return "";
  char buf[512];
  std::snprintf(buf, sizeof buf, oneDecimal ? "%.1f" : "%.0f", value);
  for (char* p = buf; *p; ++p)
    if (*p == ',') *p = '.';
  return buf;
}
}  // namespace

bool ParseCharacteristicLine(const std::string& line, AeroRecord* record) {
  if (!record || line.size() > kMaxLineLength) return false;
  std::istringstream in(line);
  std::string f[17];
  for (std::string& field : f)
    if (!(in >> field)) return false;
  AeroRecord r;
  if (!ParseFloatField(f[0], &r.q1) || !ParseFloatField(f[1], &r.p1) ||
      !ParseFloatField(f[2], &r.q2) || !ParseFloatField(f[3], &r.p2))
    return false;
  for (int i = 0; i < 4; ++i) {
    r.text[i] = f[i];
    for (char& c : r.text[i])
      if (c == ',') c = '.';
  }
  long long reserved = 0;
  for (int i : {4, 5, 6, 7, 12, 13, 14, 15})
    if (!ParseWhole(f[i], &reserved)) return false;
  if (!ParsePixel(f[8], &r.x1) || !ParsePixel(f[9], &r.y1) ||
      !ParsePixel(f[10], &r.x2) || !ParsePixel(f[11], &r.y2))
    return false;
  long long axes = 0;
  if (!ParseWhole(f[16], &axes) || (axes != 0 && axes != 1)) return false;
  r.linear = axes == 1;
  std::getline(in, r.tail);
  *record = r;
  return true;
}

TFormPaint::TFormPaint(vcl::TComponent* owner)
    : TDlg(owner), picture_(std::make_unique<vcl::TJPEGImage>()) {
  SetName("FormPaint");
  SetCaption("FormPaint");
  SetClientWidth(695);
  SetClientHeight(484);
  pPanelPaint = Make<vcl::TPanel>("pPanelPaint", this, 8, 8, 250, 250);
  pImage = Make<vcl::TImage>("pImage", pPanelPaint, 0, 0, 250, 250);
  pImage->SetCursor(vcl::crCross);
  auto edit = [&](const char* name, int left, int top) {
    return Make<vcl::TEdit>(name, this, left, top, 60, 21);
  };
  pEditX1 = edit("pEditX1", 280, 40);
  pEditY1 = edit("pEditY1", 350, 40);
  pEditZX1 = edit("pEditZX1", 420, 40);
  pEditZY1 = edit("pEditZY1", 490, 40);
  pEditX2 = edit("pEditX2", 280, 90);
  pEditY2 = edit("pEditY2", 350, 90);
  pEditZX2 = edit("pEditZX2", 420, 90);
  pEditZY2 = edit("pEditZY2", 490, 90);
  for (vcl::TEdit* e : {pEditX1, pEditY1, pEditX2, pEditY2})
    e->SetReadOnly(true);
  pRadioBtnLog =
      Make<vcl::TRadioButton>("pRadioBtnLog", this, 280, 140, 120, 17);
  pRadioBtnLog->SetCaption(FormText("Логарифмический"));
  pRadioBtnLin =
      Make<vcl::TRadioButton>("pRadioBtnLin", this, 280, 160, 120, 17);
  pRadioBtnLin->SetCaption(FormText("Линейный"));
  pRadioBtnLog->SetChecked(true);
  auto speed = [&](const char* name, int left, const char* hint) {
    vcl::TSpeedButton* b =
        Make<vcl::TSpeedButton>(name, this, left, 262, 25, 25);
    b->SetHint(FormText(hint));
    b->SetShowHint(true);
    return b;
  };
  pButtonEnter = speed("pButtonEnter", 8, "Ввод точек");
  pButtonEnter->SetGroupIndex(1);
  pButtonEnter->SetAllowAllUp(true);
  pButtonMoreScale = speed("pButtonMoreScale", 60, "Увеличить масштаб");
  pButtonLessScale = speed("pButtonLessScale", 86, "Уменьшить масштаб");
  pButton1_1Scale = speed("pButton1_1Scale", 112, "Показать все");
  pButtonOk->SetBounds(440, 450, 75, 25);
  pButtonCancel->SetBounds(525, 450, 75, 25);
  pButtonHelp->SetBounds(610, 450, 75, 25);
  pButtonOk->SetEnabled(false);
}

TFormPaint::~TFormPaint() = default;

bool TFormPaint::AllPointFieldsFilled() const {
  for (const vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2, pEditX1,
                              pEditY1, pEditX2, pEditY2})
    if (!HasText(e)) return false;
  return true;
}

void TFormPaint::ClearPointFields() {
  for (vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2, pEditX1,
                        pEditY1, pEditX2, pEditY2})
    e->SetText("");
  X1 = Y1 = X2 = Y2 = -1;
}

void TFormPaint::SetNoPicture() {
  Loaded = false;
  pButtonOk->SetEnabled(false);
  pButtonMoreScale->SetEnabled(false);
  pButtonLessScale->SetEnabled(false);
  pButton1_1Scale->SetEnabled(false);
}

bool TFormPaint::CalibrateLog() {
  double q1 = 0, p1 = 0, q2 = 0, p2 = 0;
  if (!ParseNumber(FieldOf(pEditZX1), &q1) ||
      !ParseNumber(FieldOf(pEditZY1), &p1) ||
      !ParseNumber(FieldOf(pEditZX2), &q2) ||
      !ParseNumber(FieldOf(pEditZY2), &p2))
    return false;
  if (X1 == X2 && Y1 == Y2) return false;
  if (X1 == X2) {
    X2 += 3;
    pEditX2->SetText(AnsiString(X2));
  }
  if (Y1 == Y2) {
    Y2 += 3;
    pEditY2->SetText(AnsiString(Y2));
  }
  // A logarithmic axis has no zero or negative values: magnitudes, and
  // nothing below 0.01.
  auto axisValue = [](double v) {
    long double m = std::fabs(static_cast<long double>(v));
    return m < 0.01L ? 0.01L : m;
  };
  long double lq1 = axisValue(q1), lp1 = axisValue(p1);
  long double lq2 = axisValue(q2), lp2 = axisValue(p2);
  long double bx = std::pow(lq1 / lq2, 1.0L / (X1 - X2));
  long double by = std::pow(lp1 / lp2, 1.0L / (Y1 - Y2));
  if (std::log(bx) == 0) bx += 0.001L;
  if (std::log(by) == 0) by += 0.001L;
  int ox = 0, oy = 0;
  if (!std::isfinite(bx) || !std::isfinite(by) ||
      !TruncToInt(std::log(lq1) / std::log(bx) - X1 + 0.5L, &ox) ||
      !TruncToInt(std::log(lp1) / std::log(by) - Y1 + 0.5L, &oy)) {
    MessageBeep(MB_OKCANCEL);
    return false;
  }
  BaseX = bx;
  BaseY = by;
  OffsetX = ox;
  OffsetY = oy;
  return true;
}

bool TFormPaint::CalibrateLinear() {
  double q1 = 0, p1 = 0, q2 = 0, p2 = 0;
  if (!ParseNumber(FieldOf(pEditZX1), &q1) ||
      !ParseNumber(FieldOf(pEditZY1), &p1) ||
      !ParseNumber(FieldOf(pEditZX2), &q2) ||
      !ParseNumber(FieldOf(pEditZY2), &p2))
    return false;
  // Left and right point by x; lower and upper point by y (turned up).
  long double xl = X1, ql = q1, xr = X2, qr = q2;
  if (X2 < X1) {
    std::swap(xl, xr);
    std::swap(ql, qr);
  }
  long double yl = FrameHeight - Y1, pl = p1;
  long double yu = FrameHeight - Y2, pu = p2;
  if (yl > yu) {
    std::swap(yl, yu);
    std::swap(pl, pu);
  }
  // Two points on one pixel column or row give no scale.
  if (xr == xl || yu == yl) return false;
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
  if (!TruncToInt(qr - xr * fx, &ox) || !TruncToInt(pu - yu * fy, &oy))
    return false;
  ScaleX = fx;
  ScaleY = fy;
  OffsetX = ox;
  OffsetY = oy;
  return true;
}

bool TFormPaint::Calibrate() {
  if (AllPointFieldsFilled() && !Calibrated) {
    bool ok = ParsePixel(FieldOf(pEditX1), &X1) &&
              ParsePixel(FieldOf(pEditY1), &Y1) &&
              ParsePixel(FieldOf(pEditX2), &X2) &&
              ParsePixel(FieldOf(pEditY2), &Y2);
    ok = ok && (Linear ? CalibrateLinear() : CalibrateLog());
    if (!ok) {
      ShowInputError();
      pButtonOk->SetEnabled(false);
      return false;
    }
    Calibrated = true;
    OnCalibrationChanged(true);
    pButtonOk->SetEnabled(true);
    Repaint();
  }
  for (const vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2})
    if (!HasText(e)) Calibrated = false;
  OnCalibrationChanged(Calibrated);
  pButtonOk->SetEnabled(Calibrated);
  return Calibrated;
}

bool TFormPaint::ReadCharacteristicFile() {
  std::string line;
  AeroRecord r;
  if (!ReadFirstLine(AeroPath, &line) || !ParseCharacteristicLine(line, &r)) {
    AnsiString text = DicText(ids::kInputErrorText);
    text = text + ":\n" + AnsiString(AeroPath);
    HostErrorMessage(text.c_str());
    return false;
  }
  // The values as they were typed: shown with one decimal, 0.05 Pa would
  // read back as 0 and calibrate the axis wrongly.
  pEditZX1->SetText(r.text[0]);
  pEditZY1->SetText(r.text[1]);
  pEditZX2->SetText(r.text[2]);
  pEditZY2->SetText(r.text[3]);
  X1 = r.x1;
  Y1 = r.y1;
  X2 = r.x2;
  Y2 = r.y2;
  pEditX1->SetText(AnsiString(r.x1));
  pEditY1->SetText(AnsiString(r.y1));
  pEditX2->SetText(AnsiString(r.x2));
  pEditY2->SetText(AnsiString(r.y2));
  Linear = r.linear;
  (Linear ? pRadioBtnLin : pRadioBtnLog)->SetChecked(true);
  std::istringstream rest(r.tail);
  ReadExtra(rest);
  return true;
}

bool TFormPaint::LoadCharacteristic() {
  Loaded = false;
  if (!Exists(PicturePath)) {
    SetNoPicture();
    return false;
  }
  AnsiString error;
  if (!picture_->TryLoadFromFile(PicturePath, &error)) {
    AnsiString text = AnsiString(PicturePath) + ":\n" + error;
    HostErrorMessage(text.c_str());
    SetNoPicture();
    return false;
  }
  PictureWidth = picture_->Width();
  PictureHeight = picture_->Height();
  pImage->Picture()->SetGraphic(picture_.get());
  pImage->SetBounds(0, 0,
                    static_cast<int>(PictureWidth * kPictureControlFactor),
                    static_cast<int>(PictureHeight * kPictureControlFactor));
  AeroPath = WithExtension(PicturePath, ".aer");
  bool read = Exists(AeroPath) && ReadCharacteristicFile();
  if (read) {
    Calibrate();
    pButtonEnter->SetDown(false);
    OnCalibrationChanged(false);
    Modified = false;
  } else {
    // Nothing usable beside the picture: the user digitises it afresh.
    ClearPointFields();
    Calibrated = false;
    OnCalibrationChanged(false);
    pButtonOk->SetEnabled(false);
    pButtonEnter->SetDown(true);
  }
  pButtonMoreScale->SetEnabled(true);
  Loaded = true;
  return true;
}

bool TFormPaint::SaveCharacteristic() {
  if (!AllPointFieldsFilled()) return false;
  double value[4] = {};
  const vcl::TEdit* values[4] = {pEditZX1, pEditZY1, pEditZX2, pEditZY2};
  int pixel[4] = {};
  const vcl::TEdit* pixels[4] = {pEditX1, pEditY1, pEditX2, pEditY2};
  for (int i = 0; i < 4; ++i)
    if (!ParseNumber(FieldOf(values[i]), &value[i]) ||
        !ParsePixel(FieldOf(pixels[i]), &pixel[i])) {
      ShowInputError();
      return false;
    }
  if (Exists(AeroPath)) {
    AnsiString text = AnsiString(AeroPath) + " ";
    text = text + DicText(kOverwriteText) + "\n";
    text = text + DicText(kOverwriteQuestionText);
    AnsiString caption = DicText(kOverwriteCaptionText);
    if (MessageBoxA(nullptr, text.c_str(), caption.c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  std::ostringstream line;
  for (int i = 0; i < 4; ++i) {
    std::string t = Trimmed(FieldOf(values[i]));
    for (char& c : t)
      if (c == ',') c = '.';
    line << t << "  ";
  }
  line << "0  0  0  0  ";
  for (int i = 0; i < 4; ++i) line << pixel[i] << "  ";
  line << "0  0  0  0  " << (Linear ? 1 : 0) << ExtraText() << "\n";
  std::string temp = AeroPath + ".tmp" + std::to_string(::getpid());
  bool written = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << line.str();
    out.flush();
    written = static_cast<bool>(out);
  }
  if (!written || std::rename(temp.c_str(), AeroPath.c_str()) != 0) {
    std::remove(temp.c_str());
    AnsiString text = DicText(ids::kWriteErrorText);
    text = text + ":\n" + AnsiString(AeroPath);
    HostErrorMessage(text.c_str());
    return false;
  }
  Modified = false;
  OnCalibrationChanged(false);
  pButtonOk->SetEnabled(false);
  return true;
}

int TFormPaint::FlowAtPixel(int x, bool clamp) const {
  if (!Calibrated) return 0;
  long double v = Linear ? static_cast<long double>(x) * ScaleX + OffsetX
                         : std::pow(std::fabs(BaseX), x + OffsetX + 0.5L);
  int flow = ClampedWhole(v);
  if (clamp && State == kStateSystemCurve) {
    // The percentages are floats: a band end a hair below a whole flow is
    // that flow.
    const double fuzz = 1e-6;
    double low = (1.0 + MinPers) * Qw, high = (1.0 + MaxPers) * Qw;
    if (low > flow) flow = ClampedWhole(low + fuzz);
    if (high < flow) flow = ClampedWhole(high + fuzz);
  }
  return flow;
}

double TFormPaint::PressureAtPixel(int y) const {
  if (!Calibrated) return 0;
  long double v =
      Linear ? static_cast<long double>(FrameHeight - y) * ScaleY + OffsetY
             : std::pow(std::fabs(BaseY), y + OffsetY + 0.5L);
  return static_cast<double>(v);
}

bool TFormPaint::PixelOfFlow(double flow, int* x) const {
  if (!Calibrated || !x || !std::isfinite(flow)) return false;
  long double v;
  if (Linear) {
    if (ScaleX == 0) return false;
    v = (flow - OffsetX) * static_cast<long double>(Zoom) / ScaleX + 0.5L;
  } else {
    if (flow <= 0) return false;
    v = (std::log(static_cast<long double>(flow)) / std::log(std::fabs(BaseX)) -
         OffsetX + 0.5L) *
        Zoom;
  }
  return TruncToInt(v, x);
}

bool TFormPaint::PixelOfPressure(double pressure, int* y) const {
  if (!Calibrated || !y || !std::isfinite(pressure)) return false;
  if (Linear) {
    if (ScaleY == 0) return false;
    int up = 0;
    if (!TruncToInt(
            (pressure - OffsetY) * static_cast<long double>(Zoom) / ScaleY +
                0.5L,
            &up))
      return false;
    return TruncToInt(static_cast<long double>(FrameHeight) * Zoom - up, y);
  }
  if (pressure <= 0) return false;
  long double v = (std::log(static_cast<long double>(pressure)) /
                       std::log(std::fabs(BaseY)) -
                   OffsetY + 0.5L) *
                  Zoom;
  return TruncToInt(v, y);
}

bool FindCharacteristicPicture(TFormPaint* window, const char* name, int type) {
  if (!window) return false;
  std::string given = name ? name : "";
  window->ElementType = type;
  if (IsMissingName(given)) {
    window->PicturePath = "";
    window->LoadCharacteristic();
    window->PicturePath = given;
    return false;
  }
  window->PicturePath =
      given.find(".jpg") == std::string::npos ? given + ".jpg" : given;
  std::string found;
  std::vector<std::string> candidates = PictureCandidates(given, type);
  for (size_t i = 0; i < candidates.size() && found.empty(); ++i) {
    std::string path = i == 0 ? LocalPath(candidates[i]) : candidates[i];
    if (Exists(path)) found = i == 0 ? CurrentFolderPath(given) : path;
  }
  if (found.empty()) return false;
  window->PicturePath = found;
  std::string aero = WithExtension(found, ".aer");
  if (!Exists(aero)) return false;
  window->AeroPath = aero;
  window->LoadCharacteristic();
  return true;
}

void SetNumberTextF(vcl::TControl* control, float value) {
  if (!control) return;
  control->SetText(FormatNumberText(value, value - std::trunc(value) >= 0.09f));
}

void SetNumberText(vcl::TControl* control, double value) {
  if (!control) return;
  control->SetText(FormatNumberText(value, value - std::trunc(value) >= 0.09));
}

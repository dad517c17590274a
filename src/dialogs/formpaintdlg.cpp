/*
 * Shows a scanned fan chart, calibrates it by two points of known flow and pressure, and reads
 * flow and pressure off it under the mouse. FindCharacteristicPicture locates the picture and its
 * .aer file, LoadCharacteristic fills the point fields from them, and Calibrate turns these into
 * the base, scale and offset that the pixel conversions use. State decides what a click means:
 * first point, second point or a reading. Calibration points and the picked point are kept in
 * unzoomed frame pixels, while mouse and canvas work in zoomed ones. Readings mean something only
 * while Calibrated is set, so code that alters a point or a value clears it.
 */
#include "formpaintdlg.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

#include "cdic.h"
#include "dlgkit.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "lifetime.h"
#include "nativepath.h"
#include "picturecache.h"
#include "rtwwin.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "wholefile.h"

using vcl::AnsiString;

namespace {
// A little above the largest zoom, 3.0, which ZoomStep allows.
constexpr float kPictureControlFactor = 3.1f;

// 3047 naming the characteristic file whose values are wrong.
void ShowInputError(const std::string& file) {
  AnsiString text = DicText(ids::kInputErrorText);
  text = text + ":\n" + AnsiString(file);
  HostErrorMessage(text.c_str());
}

bool Exists(const std::string& path) {
  // F_OK asks whether the path exists, not whether it can be read; an empty path counts as absent.
  return !path.empty() && access(NativeFilePath(path).c_str(), F_OK) == 0;
}

// A path of this machine: '\' taken as a folder separator.
std::string LocalPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string WithExtension(const std::string& path, const char* ext) {
  size_t sep = path.find_last_of("\\/");
  size_t dot = path.find_last_of('.');
  // A dot in a folder name is not an extension: "fan.jpg" becomes "fan.aer", but "set.2/fan"
  // becomes "set.2/fan.aer".
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
    return path + ext;
  return path.substr(0, dot) + ext;
}

std::string FieldOf(const vcl::TControl* control) {
  // A null control reads as an empty field, so the helpers built on this need no check of their
  // own.
  return control ? control->Text().str() : std::string();
}

bool HasText(const vcl::TControl* control) { return !FieldOf(control).empty(); }

// The name is missing when empty or one to five blanks.
bool IsMissingName(const std::string& name) {
  if (name.empty()) return true;
  return name.size() <= 5 && name.find_first_not_of(' ') == std::string::npos;
}

// Returns an empty string when the host gives no path. Exists refuses that, so PictureCandidates
// can list the result without testing it.
std::string HostPath(const std::string& name, int kind) {
  char buf[255];
  if (HostFolderFilePath(name.c_str(), buf, sizeof buf, kind) <= 0) return "";
  return buf;
}

std::string CurrentFolderPath(const std::string& name) {
  std::string local = LocalPath(name);
  if (!local.empty() && local[0] == '/') return local;
  char cwd[4096];
  // A relative name is tied to the folder current at this moment; "." stands in when getcwd fails.
  return std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + local;
}

// The places a characteristic picture may lie, in the order they are tried.
std::vector<std::string> PictureCandidates(const std::string& name, int type) {
  std::vector<std::string> list;
  // The bare name must stay first: FindCharacteristicPicture treats index 0 as relative to the
  // current folder and takes the others as they come.
  list.push_back(name);
  list.push_back(HostPath(name, HOST_FOLDER_LIBRARIES));
  list.push_back(HostPath("Brisora\\" + name, HOST_FOLDER_LIBRARIES));
  std::string base =
      GlobalVent ? FieldText(GlobalVent->ProjConfig().database) : "";
  // The suffix joins the last part of the database path: base "work/db", type 7 and name "a.jpg"
  // give "work/db_AERO/a.jpg" and then "work/db_AERO/7/a.jpg". Without an open project both places
  // are left out.
  if (!base.empty()) {
    list.push_back(LocalPath(base + "_AERO\\" + name));
    list.push_back(
        LocalPath(base + "_AERO\\" + std::to_string(type) + "\\" + name));
  }
  char table[255] = {};
  if (LookupCatalogueFile(type, table)) {
    std::string file = table;
    size_t sep = file.find_last_of("\\/");
    // The folder keeps its trailing separator, so the name can be appended directly; a table
    // without a folder leaves it empty.
    std::string folder =
        sep == std::string::npos ? std::string() : file.substr(0, sep + 1);
    list.push_back(LocalPath(folder + name));
    list.push_back(LocalPath(folder + "\\" + name));
  }
  list.push_back(HostPath("Brisora\\Dbase\\" + name, HOST_FOLDER_LIBRARIES));
  return list;
}

std::string FormatNumberText(double value, bool oneDecimal) {
  // Infinity and NaN become an empty field rather than a word that could not be read back as a
  // number.
  if (!std::isfinite(value)) return "";
  char buf[512];
  std::snprintf(buf, sizeof buf, oneDecimal ? "%.1f" : "%.0f", value);
  // The C locale in force may print a decimal comma; the fields use a point.
  for (char* p = buf; *p; ++p)
    if (*p == ',') *p = '.';
  return buf;
}
}  // namespace

bool FieldNumber(const vcl::TControl* control, double* value) {
  return TextNumber(FieldOf(control), value);
}

bool FieldWhole(const vcl::TControl* control, long long* value) {
  return TextWhole(FieldOf(control), value);
}

// Builds the controls, then the handlers, then the starting values, in that order because setting
// the values already runs some of the handlers. picture_ starts as an empty image, so it is not
// null before the first load.
TFormPaint::TFormPaint(vcl::TComponent* owner)
    : TDlg(owner), picture_(std::make_shared<vcl::TJPEGImage>()) {
  SetName("FormPaint");
  SetCaption("FormPaint");
  SetClientWidth(695);
  SetClientHeight(484);
  SetPosition(vcl::poMainFormCenter);
  pPageControl = Make<vcl::TPageControl>("pPageControl", this, 4, 4, 687, 440);
  pTabSheet = Make<vcl::TTabSheet>("pTabSheet", pPageControl, 0, 0, 679, 412);
  pTabSheet->SetPageControl(pPageControl);
  pTabSheet->SetCaption(FormText("Аэродинамическая хар-ка"));
  pPageControl->SetActivePageIndex(0);
  vcl::TWinControl* page = pTabSheet;
  auto label = [&](vcl::TWinControl* parent, const char* caption, int left,
                   int top) {
    vcl::TLabel* l = Make<vcl::TLabel>("", parent, left, top, 120, 13);
    l->SetCaption(FormText(caption));
    return l;
  };
  auto edit = [&](const char* name, vcl::TWinControl* parent, int left, int top,
                  bool readOnly) {
    vcl::TEdit* e = Make<vcl::TEdit>(name, parent, left, top, 60, 21);
    e->SetReadOnly(readOnly);
    return e;
  };

  // The working point: given, under the crosshair, picked, and the band.
  pPanelWork = Make<vcl::TPanel>("pPanelWork", page, 0, 0, 160, 410);
  pGroupBoxWP = Make<vcl::TGroupBox>("pGroupBoxWP", pPanelWork, 4, 4, 152, 110);
  pGroupBoxWP->SetCaption(FormText("Рабочая точка, расчет"));
  label(pGroupBoxWP, "Производительность, м3/ч", 8, 16);
  pEditWork = edit("pEditWork", pGroupBoxWP, 8, 30, false);
  label(pGroupBoxWP, "Полное давление, Па", 8, 54);
  pEditPres = edit("pEditPres", pGroupBoxWP, 8, 68, false);
  pButtonSetLimit =
      Make<vcl::TButton>("pButtonSetLimit", pGroupBoxWP, 74, 68, 72, 21);
  pButtonSetLimit->SetCaption(FormText("Ограничить"));
  // A working point shown: its flow and total pressure, read only.
  auto shownPoint = [&](const char* name, const char* caption, int top,
                        const char* work, const char* pres,
                        vcl::TEdit** workEdit, vcl::TEdit** presEdit) {
    vcl::TGroupBox* g = Make<vcl::TGroupBox>(name, pPanelWork, 4, top, 152, 90);
    g->SetCaption(FormText(caption));
    label(g, "Производительность, м3/ч", 8, 16);
    *workEdit = edit(work, g, 8, 30, true);
    label(g, "Полное давление, Па", 8, 52);
    *presEdit = edit(pres, g, 8, 66, true);
    return g;
  };
  pGroupBoxCur =
      shownPoint("pGroupBoxCur", "Текущее значение", 118, "pEditWorkCur",
                 "pEditPresCur", &pEditWorkCur, &pEditPresCur);
  pGroupBoxSet =
      shownPoint("pGroupBoxSet", "Рабочая точка, подбор", 212, "pEditWorkInput",
                 "pEditPresInput", &pEditWorkInput, &pEditPresInput);
  pGroupBoxMinMax =
      Make<vcl::TGroupBox>("pGroupBoxMinMax", pPanelWork, 4, 306, 152, 70);
  pGroupBoxMinMax->SetCaption(FormText("Отклонение производительности"));
  label(pGroupBoxMinMax, "Min, %", 8, 16);
  pEditWorkMinPers = edit("pEditWorkMinPers", pGroupBoxMinMax, 8, 30, true);
  pEditWorkMinPers->SetWidth(44);
  pUpDown = Make<vcl::TUpDown>("pUpDown", pGroupBoxMinMax, 52, 30, 15, 21);
  label(pGroupBoxMinMax, "Max, %", 78, 16);
  pEditWorkMaxPers = edit("pEditWorkMaxPers", pGroupBoxMinMax, 78, 30, true);
  pEditWorkMaxPers->SetWidth(44);
  UpDown1 = Make<vcl::TUpDown>("UpDown1", pGroupBoxMinMax, 122, 30, 15, 21);
  pEditWorkMin = edit("pEditWorkMin", pGroupBoxMinMax, 8, 52, true);
  pEditWorkMax = edit("pEditWorkMax", pGroupBoxMinMax, 78, 52, true);
  // Hidden, but DrawSystemCurve still writes the ends of the band into both as whole flows.
  pEditWorkMin->SetVisible(false);
  pEditWorkMax->SetVisible(false);
  // These limits agree with the ranges that MinPersExit and MaxPersExit check; change them
  // together.
  pUpDown->SetMin(-80);
  pUpDown->SetMax(0);
  pUpDown->SetIncrement(5);
  UpDown1->SetMin(0);
  UpDown1->SetMax(120);
  UpDown1->SetIncrement(5);

  // The picture, its scroll bars and zoom buttons.
  pPanelPaint = Make<vcl::TPanel>("pPanelPaint", page, 166, 8, 250, 250);
  pImage = Make<vcl::TImage>("pImage", pPanelPaint, 0, 0, 250, 250);
  pImage->SetCursor(vcl::crCross);
  pImage->SetCenter(true);
  pScrollBarW = Make<vcl::TScrollBar>("pScrollBarW", page, 166, 258, 250, 16);
  pScrollBarH = Make<vcl::TScrollBar>("pScrollBarH", page, 416, 8, 16, 250);
  pScrollBarH->SetKind(vcl::sbVertical);
  // Position 100 shows the lower edge of the picture, as FormPaint takes the position as a
  // percentage of the hidden height.
  pScrollBarH->SetPosition(100);
  for (vcl::TScrollBar* b : {pScrollBarW, pScrollBarH}) {
    b->SetVisible(false);
    b->SetEnabled(false);
  }
  auto speed = [&](const char* name, vcl::TWinControl* parent, int left,
                   int top, const char* hint) {
    vcl::TSpeedButton* b =
        Make<vcl::TSpeedButton>(name, parent, left, top, 25, 25);
    b->SetHint(FormText(hint));
    b->SetShowHint(true);
    return b;
  };
  pButtonMoreScale =
      speed("pButtonMoreScale", page, 166, 280, "Увеличить масштаб");
  pButtonLessScale =
      speed("pButtonLessScale", page, 192, 280, "Уменьшить масштаб");
  pButton1_1Scale = speed("pButton1_1Scale", page, 218, 280, "Показать все");
  pLabelScale3 = Make<vcl::TLabel>("pLabelScale3", page, 250, 286, 30, 13);
  pLabelScale3->SetCaption("1.0");
  // Takes the keyboard and the wheel of the picture; out of sight.
  cmbScale = Make<vcl::TComboBox>("cmbScale", this, -400, -400, 40, 21);
  cmbScale->SetStyle(vcl::csDropDownList);
  // The items' text has no meaning; only the index is used, and cmbScaleChange reads it as a zoom
  // step.
  for (int i = 0; i < 70; ++i) cmbScale->Items()->Add("1");
  cmbScale->SetItemIndex(1);

  // The calibration.
  pPanelCalibr = Make<vcl::TPanel>("pPanelCalibr", page, 440, 0, 236, 410);
  pGroupBox = Make<vcl::TGroupBox>("pGroupBox", pPanelCalibr, 4, 4, 228, 40);
  pGroupBox->SetCaption(FormText("Масштаб графика"));
  pRadioBtnLog =
      Make<vcl::TRadioButton>("pRadioBtnLog", pGroupBox, 8, 16, 110, 17);
  pRadioBtnLog->SetCaption(FormText("Логарифмический"));
  pRadioBtnLin =
      Make<vcl::TRadioButton>("pRadioBtnLin", pGroupBox, 120, 16, 100, 17);
  pRadioBtnLin->SetCaption(FormText("Линейный"));
  pRadioBtnLog->SetChecked(true);
  pGroupBox->SetVisible(false);
  pGroupBox4 = Make<vcl::TGroupBox>("pGroupBox4", pPanelCalibr, 4, 48, 228, 64);
  pGroupBox4->SetCaption(FormText("Текущее значение"));
  pEditXc = edit("pEditXc", pGroupBox4, 8, 34, true);
  pEditYc = edit("pEditYc", pGroupBox4, 8, 34, true);
  pEditXc->SetWidth(30);
  pEditYc->SetLeft(40);
  pEditYc->SetWidth(30);
  label(pGroupBox4, "м3/ч", 80, 18);
  pEditZXc = edit("pEditZXc", pGroupBox4, 80, 34, true);
  label(pGroupBox4, "Па", 150, 18);
  pEditZYc = edit("pEditZYc", pGroupBox4, 150, 34, true);
  // Builds the group for one calibration point and hands its controls back through the pointers.
  // The number n ends their names, so point 2 gets pEditX2, pEditZX2 and so on.
  auto pointGroup = [&](const char* name, const char* caption, int top,
                        vcl::TEdit** x, vcl::TEdit** y, vcl::TEdit** zx,
                        vcl::TEdit** zy, vcl::TLabel** lx, vcl::TLabel** ly,
                        vcl::TButton** work, vcl::TButton** pres, int n) {
    vcl::TGroupBox* g =
        Make<vcl::TGroupBox>(name, pPanelCalibr, 4, top, 228, 64);
    g->SetCaption(FormText(caption));
    std::string i = std::to_string(n);
    *x = edit(("pEditX" + i).c_str(), g, 8, 34, true);
    *y = edit(("pEditY" + i).c_str(), g, 40, 34, true);
    (*x)->SetWidth(30);
    (*y)->SetWidth(30);
    *lx = label(g, "Производительность", 80, 18);
    *zx = edit(("pEditZX" + i).c_str(), g, 80, 34, false);
    *ly = label(g, "Давление", 150, 18);
    *zy = edit(("pEditZY" + i).c_str(), g, 150, 34, false);
    *work = Make<vcl::TButton>(("pButtonWork" + i).c_str(), g, 140, 34, 8, 21);
    (*work)->SetCaption(FormText("м3/ч"));
    *pres = Make<vcl::TButton>(("pButtonPres" + i).c_str(), g, 212, 34, 8, 21);
    (*pres)->SetCaption(FormText("Па"));
    return g;
  };
  pGroupBox3 = pointGroup("pGroupBox3", "Значение в точке 1", 116, &pEditX1,
                          &pEditY1, &pEditZX1, &pEditZY1, &pLabelZX1,
                          &pLabelZY1, &pButtonWork1, &pButtonPres1, 1);
  pGroupBox5 = pointGroup("pGroupBox5", "Значение в точке 2", 184, &pEditX2,
                          &pEditY2, &pEditZX2, &pEditZY2, &pLabelZX2,
                          &pLabelZY2, &pButtonWork2, &pButtonPres2, 2);
  pGroupBox6 =
      Make<vcl::TGroupBox>("pGroupBox6", pPanelCalibr, 4, 252, 228, 64);
  pGroupBox6->SetCaption(FormText("Контрольное значение"));
  pEditXv = edit("pEditXv", pGroupBox6, 8, 34, true);
  pEditYv = edit("pEditYv", pGroupBox6, 40, 34, true);
  pEditXv->SetWidth(30);
  pEditYv->SetWidth(30);
  pEditZXv = edit("pEditZXv", pGroupBox6, 80, 34, true);
  pEditZYv = edit("pEditZYv", pGroupBox6, 150, 34, true);
  pPanel4 = Make<vcl::TPanel>("pPanel4", pPanelCalibr, 4, 320, 228, 29);
  pButtonEnter = speed("pButtonEnter", pPanel4, 2, 2, "Ввод точек");
  pButtonEnter->SetGroupIndex(1);
  pButtonEnter->SetAllowAllUp(true);
  pButtonSetBase = speed("pButtonSetBase", pPanel4, 28, 2, "Расчет значений");

  pButtonOk->SetCaption(FormText("ОК"));
  pButtonOk->SetBounds(440, 452, 75, 25);
  pButtonCancel->SetBounds(525, 452, 75, 25);
  pButtonHelp->SetBounds(610, 452, 75, 25);
  pButtonOk->SetEnabled(false);
  LargeFonts = pPanel4->Height() > 30;

  // Events.
  OnPaint = [this](vcl::TObject*) { FormPaint(); };
  OnActivate = [this](vcl::TObject*) {
    ArrangeToolButtons();
    if (Dic) Dic->TranslateComponent(this);
  };
  pImage->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton,
                               vcl::TShiftState, int x, int y) {
    FocusToPicture = true;
    OnPictureClick(x, y);
  };
  // The position is stored first because DrawCrosshair reads it and, on the system curve, moves
  // it. The marker is drawn after the cross so that it stays on top.
  pImage->OnMouseMove = [this](vcl::TObject*, vcl::TShiftState, int x, int y) {
    MouseX = x;
    MouseY = y;
    pEditXc->SetText(AnsiString(x));
    pEditYc->SetText(AnsiString(y));
    DrawCrosshair();
    DrawMarkers();
  };
  auto onWheel = [this](vcl::TObject*, vcl::TShiftState, int delta, vcl::TPoint,
                        bool& handled) {
    WheelZoom(delta);
    handled = true;
  };
  pPanelPaint->OnMouseWheel = onWheel;
  cmbScale->OnMouseWheel = onWheel;
  cmbScale->OnChange = [this](vcl::TObject*) { cmbScaleChange(); };
  auto scrolled = [this](vcl::TObject*) {
    // FormPaint moves the scroll bars itself, which can raise this event; without the test that
    // would ask for another paint in the middle of painting.
    if (!painting_) Repaint();
    FocusToPicture = true;
  };
  pScrollBarW->OnChange = scrolled;
  pScrollBarH->OnChange = scrolled;
  pButtonMoreScale->OnClick = [this](vcl::TObject*) { ZoomStep(1); };
  pButtonLessScale->OnClick = [this](vcl::TObject*) { ZoomStep(-1); };
  // Minus 20 is more than the ten steps there are, so ZoomStep clamps to step 0, the whole
  // picture.
  pButton1_1Scale->OnClick = [this](vcl::TObject*) { ZoomStep(-20); };
  pButtonEnter->OnClick = [this](vcl::TObject*) { pButtonEnterClick(); };
  pButtonEnter->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton,
                                     vcl::TShiftState, int,
                                     int) { FocusToPicture = true; };
  pButtonSetBase->OnClick = [this](vcl::TObject*) { pButtonSetBaseClick(); };
  pButtonSetLimit->OnClick = [this](vcl::TObject*) { pButtonSetLimitClick(); };
  // Another axis type makes the old scale meaningless, so OK stays off until a new calibration.
  // The handler hangs on the mouse release, so SetChecked in ReadCharacteristicFile does not reach
  // it and cannot undo a loading.
  auto axes = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int,
                     int) {
    Linear = pRadioBtnLin->Checked();
    Calibrated = false;
    pButtonOk->SetEnabled(false);
  };
  pRadioBtnLog->OnMouseUp = axes;
  pRadioBtnLin->OnMouseUp = axes;
  // The working point follows its fields when they are left, not at each key, so the curve does
  // not jump through half-typed numbers.
  pEditWork->OnExit = [this](vcl::TObject*) { Qw = ControlNumber(pEditWork); };
  pEditPres->OnExit = [this](vcl::TObject*) { Pw = ControlNumber(pEditPres); };
  for (vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2}) {
    // While a value is being typed the flag is off; otherwise DrawCrosshair would take the focus
    // away to cmbScale at the next mouse move.
    e->OnEnter = [this](vcl::TObject*) { FocusToPicture = false; };
    e->OnExit = [this](vcl::TObject*) { FocusToPicture = true; };
    e->OnKeyPress = [this](vcl::TObject*, char& key) { HandleValueKey(key); };
    e->OnKeyUp = [this](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
      if (key != vcl::VK_BACK && key != vcl::VK_DELETE) return;
      // Deleting a character changes a point's value, so the scale and the readings drop, while
      // the typed values and the points stay.
      EmptyValueFields(false);
      Modified = true;
      FocusToPicture = true;
    };
  }
  pButtonWork1->OnClick = [this](vcl::TObject*) { ConvertAirFlowIn(pEditZX1); };
  pButtonWork2->OnClick = [this](vcl::TObject*) { ConvertAirFlowIn(pEditZX2); };
  pButtonPres1->OnClick = [this](vcl::TObject*) {
    ConvertPressureIn(pEditZY1);
  };
  pButtonPres2->OnClick = [this](vcl::TObject*) {
    ConvertPressureIn(pEditZY2);
  };
  // Mirrors a field of the calibration panel into the working-point panel. The code writes only
  // the first: a pick goes to pEditZXv and pEditZYv, and these handlers carry it to pEditWorkInput
  // and pEditPresInput.
  auto copyTo = [](vcl::TEdit* from, vcl::TEdit* to) {
    from->OnChange = [from, to](vcl::TObject*) { to->SetText(from->Text()); };
  };
  copyTo(pEditZXc, pEditWorkCur);
  copyTo(pEditZYc, pEditPresCur);
  copyTo(pEditZXv, pEditWorkInput);
  copyTo(pEditZYv, pEditPresInput);
  pEditWorkMinPers->OnChange = [this](vcl::TObject*) { MinPersChange(); };
  pEditWorkMinPers->OnExit = [this](vcl::TObject*) { MinPersExit(); };
  pEditWorkMinPers->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, true, true, pEditWorkMinPers->Text());
  };
  pEditWorkMaxPers->OnChange = [this](vcl::TObject*) { MaxPersChange(); };
  pEditWorkMaxPers->OnExit = [this](vcl::TObject*) { MaxPersExit(); };
  pEditWorkMaxPers->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, false, true, pEditWorkMaxPers->Text());
  };
  auto noPictureFocus = [this](vcl::TObject*, vcl::TMouseButton,
                               vcl::TShiftState, int,
                               int) { FocusToPicture = false; };
  pEditWorkMinPers->OnMouseDown = noPictureFocus;
  pEditWorkMaxPers->OnMouseDown = noPictureFocus;

  // The band's percentages: the up-downs write them into their fields.
  pUpDown->SetAssociate(pEditWorkMinPers);
  UpDown1->SetAssociate(pEditWorkMaxPers);
  pUpDown->SetPosition(-20);
  UpDown1->SetPosition(80);
  // The SetPosition calls above write into the fields and so may run MinPersChange and
  // MaxPersChange, which set these flags. They are cleared afterwards, so that the values below
  // count as the accepted ones.
  MinPersSaved = MaxPersSaved = false;
  MinPers = -0.2f;
  MaxPers = 0.8f;
  EmptyValueFields(true);
}

TFormPaint::~TFormPaint() = default;

// Tests for presence alone; whether the texts are numbers is found out by Calibrate or
// SaveCharacteristic.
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
  // Minus 1 marks a point as not set; HasAllPoints relies on it, since 0 is a valid pixel.
  X1 = Y1 = X2 = Y2 = -1;
}

// With Loaded off, FormPaint, DrawCrosshair and OnPictureClick return at once, so whatever
// picture_ still holds is neither drawn nor read.
void TFormPaint::SetNoPicture() {
  Loaded = false;
  pButtonOk->SetEnabled(false);
  pButtonMoreScale->SetEnabled(false);
  pButtonLessScale->SetEnabled(false);
  pButton1_1Scale->SetEnabled(false);
}

// Copies the scale into the plain structure that the conversion functions take, so they work on
// values and not on the window.
ChartScale TFormPaint::Scale() const {
  ChartScale scale;
  scale.linear = Linear;
  scale.baseX = BaseX;
  scale.baseY = BaseY;
  scale.scaleX = ScaleX;
  scale.scaleY = ScaleY;
  scale.offsetX = OffsetX;
  scale.offsetY = OffsetY;
  scale.frameHeight = FrameHeight;
  return scale;
}

// Leaves Linear and FrameHeight alone: they go into a calibration and are not results of it.
void TFormPaint::SetScale(const ChartScale& scale) {
  BaseX = scale.baseX;
  BaseY = scale.baseY;
  ScaleX = scale.scaleX;
  ScaleY = scale.scaleY;
  OffsetX = scale.offsetX;
  OffsetY = scale.offsetY;
}

// The pixels come from the members, not from their fields, so Calibrate has to parse the fields
// into X1 to Y2 first. On false some of the values may not have been filled in.
bool TFormPaint::PointValues(CalibrationPoints* points) const {
  points->x1 = X1;
  points->y1 = Y1;
  points->x2 = X2;
  points->y2 = Y2;
  return TextNumber(FieldOf(pEditZX1), &points->q1) &&
         TextNumber(FieldOf(pEditZY1), &points->p1) &&
         TextNumber(FieldOf(pEditZX2), &points->q2) &&
         TextNumber(FieldOf(pEditZY2), &points->p2);
}

// Works on copies. The scale is taken over only on kDone, so a failed try leaves the old numbers
// alone. The second point, however, is copied back to member and field whenever CalibrateLogScale
// has moved it, even if it then reports failure.
bool TFormPaint::CalibrateLog() {
  CalibrationPoints points;
  if (!PointValues(&points)) return false;
  ChartScale scale = Scale();
  const CalibrationResult result = CalibrateLogScale(&points, &scale);
  if (points.x2 != X2) {
    X2 = points.x2;
    pEditX2->SetText(AnsiString(X2));
  }
  if (points.y2 != Y2) {
    Y2 = points.y2;
    pEditY2->SetText(AnsiString(Y2));
  }
  if (result == CalibrationResult::kOutOfRange) MessageBeep(MB_OKCANCEL);
  if (result != CalibrationResult::kDone) return false;
  SetScale(scale);
  return true;
}

bool TFormPaint::CalibrateLinear() {
  CalibrationPoints points;
  ChartScale scale = Scale();
  if (!PointValues(&points) || !CalibrateLinearScale(points, &scale))
    return false;
  SetScale(scale);
  return true;
}

// Does the calculation only when Calibrated is off, so a caller that wants a fresh one must clear
// the flag first. With a field still empty it shows no error and just reports the present state,
// which lets PickPoint2 call it before the values have been typed.
bool TFormPaint::Calibrate() {
  if (AllPointFieldsFilled() && !Calibrated) {
    // The pixel fields are the source here and the members follow them. The first text that is no
    // pixel ends the chain, and no scale is tried.
    bool ok =
        TextPixel(FieldOf(pEditX1), &X1) && TextPixel(FieldOf(pEditY1), &Y1) &&
        TextPixel(FieldOf(pEditX2), &X2) && TextPixel(FieldOf(pEditY2), &Y2);
    ok = ok && (Linear ? CalibrateLinear() : CalibrateLog());
    if (!ok) {
      ShowInputError(AeroPath);
      pButtonOk->SetEnabled(false);
      return false;
    }
    // Set before the repaint, since the curve and the conversions look at this flag.
    Calibrated = true;
    OnCalibrationChanged(true);
    pButtonOk->SetEnabled(true);
    Repaint();
  }
  // An emptied value field withdraws a calibration that was made earlier.
  for (const vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2})
    if (!HasText(e)) Calibrated = false;
  OnCalibrationChanged(Calibrated);
  pButtonOk->SetEnabled(Calibrated);
  return Calibrated;
}

bool TFormPaint::ReadCharacteristicFile() {
  std::string line;
  AeroRecord r;
  // Reading and parsing must both succeed before a field is touched, so a bad file does not leave
  // half its values behind.
  if (!ReadCharacteristicLine(AeroPath, &line) ||
      !ParseCharacteristicLine(line, &r)) {
    ShowInputError(AeroPath);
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
  // Assigned directly, because checking the radio button from code does not go through the mouse
  // handler that sets Linear.
  Linear = r.linear;
  (Linear ? pRadioBtnLin : pRadioBtnLog)->SetChecked(true);
  // What follows the known values is passed to ReadExtra; SaveCharacteristic puts ExtraText on the
  // line it writes.
  std::istringstream rest(r.tail);
  ReadExtra(rest);
  return true;
}

// Returns true once the picture is loaded, even when no usable .aer file lies beside it, because
// the user may digitise it by hand. A caller that needs a scale must check Calibrated as well.
bool TFormPaint::LoadCharacteristic() {
  Loaded = false;
  if (!Exists(PicturePath)) {
    SetNoPicture();
    return false;
  }
  AnsiString error;
  std::shared_ptr<const vcl::TJPEGImage> decoded =
      DecodedPicture(PicturePath, &error);
  if (!decoded) {
    AnsiString text = AnsiString(PicturePath) + ":\n" + error;
    HostErrorMessage(text.c_str());
    SetNoPicture();
    return false;
  }
  // The shared pointer keeps the decoded image alive for FormPaint, which draws from it at each
  // repaint.
  picture_ = decoded;
  PictureWidth = picture_->Width();
  PictureHeight = picture_->Height();
  pImage->Picture()->SetGraphic(picture_.get());
  pImage->SetBounds(0, 0,
                    static_cast<int>(PictureWidth * kPictureControlFactor),
                    static_cast<int>(PictureHeight * kPictureControlFactor));
  // Set even when the file does not exist yet: SaveCharacteristic writes to this path.
  AeroPath = WithExtension(PicturePath, ".aer");
  bool read = Exists(AeroPath) && ReadCharacteristicFile();
  if (read) {
    // Every characteristic is calibrated from its own file.
    Calibrated = false;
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
  // Set last, so the repaint requested inside Calibrate draws nothing yet; the caller repaints
  // when the window is ready.
  Loaded = true;
  return true;
}

// Checks the fields, asks before replacing a file, and then writes. Each false return comes before
// Modified is cleared, so the entry still counts as unsaved.
bool TFormPaint::SaveCharacteristic() {
  if (!AllPointFieldsFilled()) return false;
  double value[4] = {};
  const vcl::TEdit* values[4] = {pEditZX1, pEditZY1, pEditZX2, pEditZY2};
  int pixel[4] = {};
  const vcl::TEdit* pixels[4] = {pEditX1, pEditY1, pEditX2, pEditY2};
  for (int i = 0; i < 4; ++i)
    if (!TextNumber(FieldOf(values[i]), &value[i]) ||
        !TextPixel(FieldOf(pixels[i]), &pixel[i])) {
      ShowInputError(AeroPath);
      return false;
    }
  if (Exists(AeroPath)) {
    AnsiString text = AnsiString(AeroPath) + " ";
    text = text + DicText(ids::kAlreadyExistsText) + "\n";
    text = text + DicText(ids::kReplaceQuestionText);
    AnsiString caption = DicText(ids::kAeroCaptionText);
    // Any answer other than Yes, closing the box included, keeps the existing file.
    if (MessageBoxA(nullptr, text.c_str(), caption.c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  std::string typed[4];
  // The texts are saved as typed; the numbers parsed above serve as a check, so no digits are lost
  // to formatting.
  for (int i = 0; i < 4; ++i) typed[i] = FieldOf(values[i]);
  const std::string line =
      CharacteristicLineText(typed, pixel, Linear, ExtraText());
  if (WriteWholeFile(NativeFilePath(AeroPath), line) != 0) {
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

// Takes an unzoomed frame pixel and returns a whole flow, 0 when uncalibrated. With clamp on and
// the system curve active, the flow is held inside the band: for Qw 1000 and MaxPers 0.8 a reading
// of 2000 comes back as 1800.
int TFormPaint::FlowAtPixel(int x, bool clamp) const {
  if (!Calibrated) return 0;
  int flow = ClampedWhole(FlowValueAtPixel(Scale(), x));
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
  return static_cast<double>(PressureValueAtPixel(Scale(), y));
}

// The way back includes Zoom: the result is a canvas pixel, while FlowAtPixel expects an unzoomed
// one. x is to be used only after true.
bool TFormPaint::PixelOfFlow(double flow, int* x) const {
  return Calibrated && PixelOfFlowValue(Scale(), flow, Zoom, x);
}

bool TFormPaint::PixelOfPressure(double pressure, int* y) const {
  return Calibrated && PixelOfPressureValue(Scale(), pressure, Zoom, y);
}

// Returns true only when the picture is found, an .aer file lies beside it, and both load into a
// valid calibration. The window is changed along the way, even when the answer is false.
bool FindCharacteristicPicture(TFormPaint* window, const char* name, int type) {
  if (!window) return false;
  std::string given = name ? name : "";
  window->ElementType = type;
  if (IsMissingName(given)) {
    window->PicturePath = "";
    // Loading the empty path switches the window to its no-picture state; the given name is put
    // back afterwards.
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
    // The first candidate that exists wins, since the loop stops once found is filled.
    if (Exists(path)) found = i == 0 ? CurrentFolderPath(given) : path;
  }
  if (found.empty()) return false;
  window->PicturePath = found;
  std::string aero = WithExtension(found, ".aer");
  // Stricter than LoadCharacteristic: a picture without its .aer file is not even loaded here.
  if (!Exists(aero)) return false;
  window->AeroPath = aero;
  // A picture that cannot be shown or a file that calibrates nothing is no
  // characteristic: a pressure or a motor read off it would be made up.
  return window->LoadCharacteristic() && window->Calibrated;
}

void SetNumberTextF(vcl::TControl* control, float value) {
  if (!control) return;
  // A fraction from 0.09 up earns one decimal: 12.5 stays "12.5", while 12.05 is shown as "12". A
  // negative fraction does not pass the test, so negative numbers are shown whole.
  control->SetText(FormatNumberText(value, value - std::trunc(value) >= 0.09f));
}

void SetNumberText(vcl::TControl* control, double value) {
  if (!control) return;
  control->SetText(FormatNumberText(value, value - std::trunc(value) >= 0.09));
}

// ---------------------------------------------------------------------------
// The window: painting, zoom, crosshair, picking.
// ---------------------------------------------------------------------------
int TFormPaint::FramePixel(int screen) const {
  // Undoes the zoom and rounds to the nearest pixel: 300 on the canvas at zoom 2 is frame pixel
  // 150. ZoomStep keeps Zoom between 1 and 3, so the division is defined.
  return ClampedWhole(static_cast<long double>(screen) / Zoom + 0.5L);
}

void TFormPaint::ArrangeToolButtons() {
  pButtonEnter->SetBounds(pButtonEnter->Left(), pButtonEnter->Top(), 25, 25);
  pButtonSetBase->SetBounds(pButtonEnter->Left() + 26, pButtonEnter->Top(), 25,
                            25);
}

// A line one pixel long with a pen 5 wide comes out as a dot. The pen is left at that width, so
// code that draws afterwards sets its own.
void TFormPaint::DrawDot(int x, int y, vcl::TColor color) {
  vcl::TCanvas* c = pImage->Canvas;
  c->Pen->Mode = vcl::pmCopy;
  c->Pen->Style = vcl::psSolid;
  c->Pen->Color = color;
  c->Pen->Width = 5;
  c->MoveTo(x, y - 1);
  c->LineTo(x, y);
}

// Redraws from the bottom up: picture, system curve, crosshair, marker. painting_ blocks re-entry,
// because setting the scroll bars raises events that ask for a repaint.
void TFormPaint::FormPaint() {
  if (!Loaded || painting_) return;
  painting_ = true;
  vcl::TCanvas* canvas = pImage->Canvas;
  canvas->ClearOps();
  if (Exists(PicturePath)) {
    if (PictureWidth <= 0 || PictureHeight <= 0) {
      // Nothing to stretch: the picture is not drawn.
      MessageBeep(0);
    } else {
      // The longer side is fitted to the frame: a picture of 1000 by 500 in a frame 250 wide gets
      // s = 0.25 and is drawn 250 by 125 at zoom 1.
      double s = PictureHeight > PictureWidth
                     ? static_cast<double>(FrameHeight) / PictureHeight
                     : static_cast<double>(FrameWidth) / PictureWidth;
      DrawnWidth = ClampedWhole(PictureWidth * static_cast<double>(Zoom) * s);
      DrawnHeight = ClampedWhole(PictureHeight * static_cast<double>(Zoom) * s);
      bool zoomed = Zoom > 1.001f;
      for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
               pButtonLessScale, pButton1_1Scale, pScrollBarW, pScrollBarH}) {
        c->SetEnabled(zoomed);
        c->SetVisible(zoomed);
      }
      pButtonMoreScale->SetEnabled(Zoom < 2.999f);
      // Done once, when the bars first become usable after zooming in. It scrolls to the working
      // point, whose place was noted further down during an earlier paint.
      if (!ScrollRestored && pScrollBarW->Showing() && pScrollBarW->Enabled() &&
          pScrollBarH->Enabled()) {
        pScrollBarW->SetPosition(ScrollPercentW);
        pScrollBarH->SetPosition(ScrollPercentH);
        ScrollRestored = true;
      }
      int left = 0, top = 0;
      if (Zoom > 1.01f) {
        // The hidden part times the bar's percentage: 500 drawn in a frame of 250 at position 40
        // gives 100. The max keeps the result from going negative when the drawn side is shorter
        // than the frame.
        left = (std::max(DrawnWidth, FrameWidth) - FrameWidth) *
               pScrollBarW->Position() / 100;
        top = (std::max(DrawnHeight, FrameHeight) - FrameHeight) *
              pScrollBarH->Position() / 100;
      }
      // Scrolling moves the whole image control, not the drawing in it, so mouse and canvas
      // coordinates need no scroll offset.
      pImage->SetBounds(-left, -top, pImage->Width(), pImage->Height());
      try {
        canvas->StretchDraw(vcl::TRect{0, 0, DrawnWidth, DrawnHeight},
                            picture_.get());
      } catch (const std::exception&) {
        // A picture that fails to draw costs a beep; the code still runs on to where painting_ is
        // cleared, without which no later paint would happen.
        MessageBeep(0);
      }
      if (!ScrollRestored) {
        int x = 0, y = 0;
        if (Qw > 0.1 && Pw > 0.1 && PixelOfFlow(Qw, &x) &&
            PixelOfPressure(Pw, &y)) {
          // The working point's place as a percentage of the frame: x = 100 of 250 gives 40. The
          // clamp keeps a point outside the frame within the bars' range.
          ScrollPercentW = std::clamp(x * 100 / FrameWidth, 0, 100);
          ScrollPercentH = std::clamp(y * 100 / FrameHeight, 0, 100);
        } else {
          // Without a working point to go to, the bars keep the positions they have.
          ScrollRestored = true;
        }
      }
    }
  }
  DrawSystemCurve(Qw, Pw);
  // The old cross went with the cleared canvas. If its place were kept, DrawCrosshair would try to
  // erase it and so draw it.
  CrossX = CrossY = -1;
  DrawCrosshair();
  DrawMarkers();
  painting_ = false;
}

// Draws the parabola p = k * q * q through the working point, between the ends of the allowed flow
// band. For 1000 m3/h and 500 Pa k is 0.0005, so at 1200 the curve stands at 720 Pa.
void TFormPaint::DrawSystemCurve(double flow, double pressure) {
  if (!Loaded || !Calibrated || State != kStateSystemCurve) return;
  vcl::TCanvas* c = pImage->Canvas;
  int x = 0, y = 0;
  if (PixelOfFlow(flow, &x) && PixelOfPressure(pressure, &y))
    DrawDot(x, y, vcl::clRed);
  double qmin = (1.0 + MinPers) * flow, qmax = (1.0 + MaxPers) * flow;
  int xmin = 0, xmax = 0;
  bool hasMin = PixelOfFlow(qmin, &xmin), hasMax = PixelOfFlow(qmax, &xmax);
  c->Pen->Mode = vcl::pmCopy;
  c->Pen->Color = vcl::clTeal;
  c->Pen->Width = 1;
  c->Pen->Style = vcl::psDash;
  // A band end that lies off the scale drops its own line only.
  for (auto [has, at] : {std::pair{hasMin, xmin}, std::pair{hasMax, xmax}}) {
    if (!has) continue;
    c->MoveTo(at, 0);
    c->LineTo(at, DrawnHeight);
  }
  c->Pen->Style = vcl::psSolid;
  if (std::isfinite(qmin) && std::isfinite(qmax)) {
    SetNumberText(pEditWorkMin, std::trunc(qmin + 0.5));
    SetNumberText(pEditWorkMax, std::trunc(qmax + 0.5));
  }
  // The curve needs both ends for its spacing and a flow other than zero, because k divides by its
  // square.
  if (!hasMin || !hasMax || !(flow != 0)) return;
  float k = static_cast<float>(pressure / (flow * flow));
  std::vector<vcl::TPoint> points;
  // Ten points make three joined Bezier pieces, 3 * 3 + 1. The curve passes through points 0, 3, 6
  // and 9; those between act as control points, so the count cannot be changed freely.
  for (int i = 0; i <= 9; ++i) {
    double screen = xmin + i * (xmax - xmin) / 9.0;
    int e = 0, px = 0, py = 0;
    if (!TruncToInt(screen / Zoom + 0.5, &e)) return;
    double q = FlowAtPixel(e, false);
    // The canvas x is worked out again from the whole frame pixel, so that it belongs to the same
    // flow as the y beside it. One point that cannot be placed drops the whole curve.
    if (!TruncToInt(static_cast<long double>(e) * Zoom, &px) ||
        !PixelOfPressure(k * q * q, &py))
      return;
    points.push_back(vcl::TPoint{px, py});
  }
  c->Pen->Color = vcl::clBlue;
  c->Pen->Width = 2;
  c->PolyBezier(points);
  c->Pen->Width = 1;
}

// Moves a canvas position onto the system curve. With Qw 1000, Pw 500 and MaxPers 0.8, a mouse at
// flow 2000 is pulled back to 1800 and 1620 Pa. The outputs are written only on success; flow and
// pressure may be null.
bool TFormPaint::SnapToSystemCurve(int* x, double* flow, int* y,
                                   double* pressure) const {
  if (!x || !y || !Calibrated || !(Qw != 0)) return false;
  int e = 0;
  if (!TruncToInt(static_cast<long double>(*x) / Zoom + 0.5L, &e)) return false;
  double q = FlowAtPixel(e, false);
  double qmin = (1.0 + MinPers) * Qw, qmax = (1.0 + MaxPers) * Qw;
  int sx = *x, sy = 0;
  if (qmin > q) {
    q = qmin;
    if (!PixelOfFlow(q, &sx)) return false;
  } else if (qmax < q) {
    q = qmax;
    if (!PixelOfFlow(q, &sx)) return false;
  }
  // Inside the band the pick keeps the mouse's own x.
  float k = static_cast<float>(Pw / (Qw * Qw));
  double p = k * q * q;
  if (!PixelOfPressure(p, &sy)) return false;
  *x = sx;
  *y = sy;
  if (flow) *flow = q;
  if (pressure) *pressure = p;
  return true;
}

void TFormPaint::DrawCrosshair() {
  if (!Loaded || MouseX < 0 || MouseY < 0) return;
  // cmbScale takes the keyboard for the picture, so it gets the focus unless the user is typing
  // into a field.
  if (FocusToPicture && cmbScale->CanFocus() && !cmbScale->Focused())
    FocusControl(cmbScale);
  // Overwrites MouseX and MouseY themselves, so the readings below and the cross both lie on the
  // curve.
  if (State == kStateSystemCurve && Calibrated)
    SnapToSystemCurve(&MouseX, nullptr, &MouseY, nullptr);
  if (Calibrated) {
    SetNumberText(pEditZXc, FlowAtPixel(FramePixel(MouseX), true));
    SetNumberText(pEditZYc, PressureAtPixel(FramePixel(MouseY)));
  }
  vcl::TCanvas* c = pImage->Canvas;
  // In this mode a second drawing of the same line restores what was under it. That is how the old
  // cross is removed below, without repainting the picture.
  c->Pen->Mode = vcl::pmNotXor;
  c->Pen->Style = vcl::psSolid;
  c->Pen->Color = vcl::clRed;
  c->Pen->Width = 1;
  auto cross = [&](int x, int y) {
    c->MoveTo(0, y);
    c->LineTo(DrawnWidth, y);
    c->MoveTo(x, 0);
    c->LineTo(x, DrawnHeight);
  };
  if (CrossX >= 0 && CrossY >= 0) cross(CrossX, CrossY);
  cross(MouseX, MouseY);
  CrossX = MouseX;
  CrossY = MouseY;
  // The other drawing expects the plain mode.
  c->Pen->Mode = vcl::pmCopy;
}

void TFormPaint::DrawMarkers() {
  if (ControlX < 0 || ControlY < 0) return;
  int x = 0, y = 0;
  // The pick is stored unzoomed, so the marker stays on its spot of the chart at any zoom: 120 is
  // drawn at 240 when Zoom is 2.
  if (!TruncToInt(static_cast<long double>(ControlX) * Zoom, &x) ||
      !TruncToInt(static_cast<long double>(ControlY) * Zoom, &y))
    return;
  DrawDot(x, y, vcl::clFuchsia);
}

void TFormPaint::ZoomStep(int step) {
  FocusToPicture = true;
  // Counting whole steps from 0 to 10 keeps rounding errors from building up in Zoom, which is
  // computed anew from the count.
  zoomSteps_ = std::clamp(zoomSteps_ + step, 0, 10);
  Zoom = 1.0f + 0.2f * zoomSteps_;
  // The list runs against the zoom: 1.0 is item 10 and 3.0 is item 0.
  ZoomIndex = 15 - static_cast<int>(Zoom * 5 + 0.5f);
  cmbScale->SetItemIndex(ZoomIndex);
  // The label shows the step's own value, whatever the float holds.
  int tenths = 10 + 2 * zoomSteps_;
  pLabelScale3->SetCaption(AnsiString(tenths / 10) + "." +
                           AnsiString(tenths % 10));
  Repaint();
}

// However far the selection has jumped, the zoom moves by one step, and ZoomStep puts the list on
// the matching item. At either end of the zoom range the selection is simply set back.
void TFormPaint::cmbScaleChange() {
  int index = std::clamp(cmbScale->ItemIndex(), 0, 15);
  if (index == ZoomIndex) return;
  if (index < ZoomIndex && std::fabs(Zoom - 3.0f) >= 0.01f)
    ZoomStep(1);
  else if (index > ZoomIndex && std::fabs(Zoom - 1.0f) >= 0.01f)
    ZoomStep(-1);
  else
    cmbScale->SetItemIndex(ZoomIndex);
}

void TFormPaint::WheelZoom(int delta) {
  // The size of delta does not matter, only its sign. From zoom 1.0, item 10, a turn upwards
  // selects item 9, which cmbScaleChange makes 1.2.
  if (delta == 0) return;
  // The wheel moves the zoom list by one item: up is the item before.
  cmbScale->SetItemIndex(std::clamp(ZoomIndex + (delta > 0 ? -1 : 1), 0, 15));
  cmbScaleChange();
}

void TFormPaint::OnPictureClick(int x, int y) {
  if (!Loaded) return;
  // Without a calibration a click starts the entry of points whatever the state was, unless the
  // second point is already awaited.
  if (!Calibrated && State != kStatePoint2) State = kStatePoint1;
  if (State == kStatePoint1) {
    PickPoint1(x, y);
  } else if (State == kStatePoint2) {
    // Left before the point is processed, so ReleaseEntryButton does nothing inside PickPoint2 and
    // the button is released here. If no calibration came of it, the next click starts again at
    // point 1.
    State = kStateFree;
    PickPoint2(x, y);
    pButtonEnter->SetDown(false);
    UpdateEditState();
  } else {
    PickControlPoint(x, y);
  }
}

// Starts a new pair of points: the second is forgotten and the calibration dropped, so nothing is
// read with a scale made from mixed points.
void TFormPaint::PickPoint1(int x, int y) {
  FocusToPicture = true;
  Calibrated = false;
  X1 = FramePixel(x);
  Y1 = FramePixel(y);
  pEditX1->SetText(AnsiString(X1));
  pEditY1->SetText(AnsiString(Y1));
  DrawDot(x, y, vcl::clGreen);
  State = kStatePoint2;
  Modified = true;
  X2 = Y2 = -1;
  pButtonEnter->SetDown(true);
  pButtonSetBase->SetEnabled(false);
  pButtonOk->SetEnabled(false);
  UpdateEditState();
  Repaint();
}

// The fields are filled before Calibrate, which takes the pixels from them.
void TFormPaint::PickPoint2(int x, int y) {
  X2 = FramePixel(x);
  Y2 = FramePixel(y);
  pEditX2->SetText(AnsiString(X2));
  pEditY2->SetText(AnsiString(Y2));
  DrawDot(x, y, vcl::clGreen);
  OnPointsChanged();
  ReleaseEntryButton();
  Calibrate();
  Repaint();
}

void TFormPaint::PickControlPoint(int x, int y) {
  FocusToPicture = true;
  // These two show the raw canvas pixel of the click, before snapping and without undoing the
  // zoom.
  pEditXv->SetText(AnsiString(x));
  pEditYv->SetText(AnsiString(y));
  if (!Calibrated) return;
  if (State == kStateSystemCurve) SnapToSystemCurve(&x, nullptr, &y, nullptr);
  ControlX = FramePixel(x);
  ControlY = FramePixel(y);
  // No clamping is needed: on the system curve the snap has already brought x into the band.
  // Writing the field also fills the working-point panel through its change handler.
  SetNumberText(pEditZXv, FlowAtPixel(ControlX, false));
  SetNumberText(pEditZYv, PressureAtPixel(ControlY));
  Repaint();
}

void TFormPaint::ReleaseEntryButton() {
  if (pButtonEnter->Down() && State == kStatePoint2)
    pButtonEnter->SetDown(false);
}

bool TFormPaint::HasAllPoints() const {
  return X1 >= 0 && Y1 >= 0 && X2 >= 0 && Y2 >= 0;
}

bool TFormPaint::IsComplete() const {
  for (const vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2}) {
    double v = 0;
    // The fraction is dropped before the test, so 0.9 counts as not entered while 1.5 passes.
    if (!FieldNumber(e, &v) || std::trunc(v) < 1) return false;
  }
  return Loaded && HasAllPoints() && Calibrated;
}

bool TFormPaint::IsEnteringPoints() const {
  // Relies on the point states being numbered in one unbroken run.
  return State >= kStatePoint1 && State <= kStatePoint4;
}

void TFormPaint::UpdateEditState() {
  bool complete = IsComplete();
  OnCalibrationChanged(complete);
  pButtonEnter->SetEnabled(Loaded);
  // After the first click the second point is unset, so the button stays disabled as PickPoint1
  // left it.
  if (X2 >= 0 && Y2 >= 0) pButtonSetBase->SetEnabled(complete);
  // An incomplete entry is not marked as changed, so ConfirmClose does not try to save it.
  Modified = complete;
}

// Waits for the first point again. With reset both points and the readings are forgotten, but the
// typed flows and pressures stay, so the same values can be placed anew.
void TFormPaint::StartPointEntry(bool reset) {
  if (IsEnteringPoints() && State != kStatePoint1) pButtonEnter->SetDown(false);
  if (reset) {
    EmptyValueFields(false);
    ResetPoints(true);
  }
  State = kStatePoint1;
  pEditZXc->SetText("");
  pEditZYc->SetText("");
}

void TFormPaint::pButtonEnterClick() { StartPointEntry(true); }

void TFormPaint::pButtonSetBaseClick() {
  Modified = true;
  FocusToPicture = true;
  pButtonEnter->SetDown(false);
  // Calibrate would keep the old scale if the flag were still on.
  Calibrated = false;
  Calibrate();
  State = Calibrated ? kStateFree : kStateIdle;
}

void TFormPaint::pButtonSetLimitClick() {
  if (!Calibrated) {
    State = kStateIdle;
  } else if (Qw < 0.1 || Pw < 0.1) {
    State = kStateFree;
  } else {
    State = State == kStateSystemCurve ? kStateFree : kStateSystemCurve;
    Repaint();
  }
}

// Clears what was derived: readings, band ends, picked point and calibration. With all it also
// clears the typed values and the two points, which is the state of a new window.
void TFormPaint::EmptyValueFields(bool all) {
  for (vcl::TEdit* e : {pEditZXc, pEditZYc, pEditXc, pEditYc, pEditZXv,
                        pEditZYv, pEditXv, pEditYv})
    e->SetText("");
  if (all)
    for (vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2, pEditX1,
                          pEditY1, pEditX2, pEditY2})
      e->SetText("");
  pEditWorkMin->SetText("");
  pEditWorkMax->SetText("");
  Calibrated = false;
  ResetPoints(all);
  pButtonOk->SetEnabled(false);
}

void TFormPaint::ResetPoints(bool all) {
  ControlX = ControlY = -1;
  if (all) X1 = Y1 = X2 = Y2 = -1;
  Repaint();
}

// Returns true when the key may change the field. A refused key is set to 0 so that the control
// ignores it.
bool TFormPaint::FilterValueKey(char& key, bool allowMinus, bool allowPoint,
                                const AnsiString& text) {
  const std::string& t = text.str();
  switch (key) {
    // Ctrl+C, Backspace, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these control characters.
    case 3:
    case 8:
    case 22:
    case 24:
    case 26:
      return true;
    case 13:
      key = 0;
      // A window that already has its result is closing, so no second button press is sent.
      if (ModalResult() != vcl::mrNone) return false;
      (pButtonOk->Enabled() ? pButtonOk : pButtonCancel)->Click();
      return false;
    case 27:
      key = 0;
      if (ModalResult() == vcl::mrNone) pButtonCancel->Click();
      return false;
    case ',':
    case '.':
      // One separator per number; a comma is stored as a point, so typing 12,5 gives 12.5.
      if (allowPoint && t.find_first_of(",.") == std::string::npos) {
        key = '.';
        return true;
      }
      key = 0;
      return false;
    case '-':
      if (allowMinus && t.find('-') == std::string::npos) return true;
      key = 0;
      return false;
    default:
      if (key >= '0' && key <= '9') return true;
      key = 0;
      return false;
  }
}

void TFormPaint::HandleValueKey(char& key) {
  auto* edit = dynamic_cast<vcl::TEdit*>(ActiveControl());
  // Enter, Escape and refused characters end here, so pressing Enter to confirm does not throw the
  // calibration away.
  if (!FilterValueKey(key, false, true, edit ? edit->Text() : AnsiString()))
    return;
  FocusToPicture = false;
  EmptyValueFields(false);
  Modified = true;
}

// The first change since the field was last accepted saves the value then in force; later
// keystrokes do not overwrite it, so MinPersExit can go back to it. The field holds percent: -20
// becomes -0.2.
void TFormPaint::MinPersChange() {
  if (!MinPersSaved) {
    SavedMinPers = MinPers;
    MinPersSaved = true;
  }
  MinPers = static_cast<float>(ControlNumber(pEditWorkMinPers) / 100.0);
  if (std::fabs(MinPers) < 0.8f) Repaint();
}

void TFormPaint::MinPersExit() {
  if (CheckIntRange(pEditWorkMinPers, -80, 0)) {
    MinPersSaved = false;
  } else {
    // With -20 accepted before, an entry of -95 is put back to -20. MinPersSaved is still set, so
    // the change event raised here cannot replace the saved value.
    pEditWorkMinPers->SetText(AnsiString(ClampedWhole(SavedMinPers * 100.0L)));
    // Restores the exact number, whatever the change handler made of the rounded text.
    MinPers = SavedMinPers;
  }
  SetInputValid(true);
}

// Works like MinPersChange for the upper end of the band: 80 in the field becomes 0.8, a largest
// flow of 1.8 times Qw.
void TFormPaint::MaxPersChange() {
  if (!MaxPersSaved) {
    SavedMaxPers = MaxPers;
    MaxPersSaved = true;
  }
  MaxPers = static_cast<float>(ControlNumber(pEditWorkMaxPers) / 100.0);
  if (std::fabs(MaxPers) < 20.0f) Repaint();
}

void TFormPaint::MaxPersExit() {
  if (CheckIntRange(pEditWorkMaxPers, 0, 120)) {
    // Accepting the value lets the next change save it as the one to return to.
    MaxPersSaved = false;
  } else {
    pEditWorkMaxPers->SetText(AnsiString(ClampedWhole(SavedMaxPers * 100.0L)));
    MaxPers = SavedMaxPers;
  }
  SetInputValid(true);
}

// Does not hold the window open: the result is true even when the user declines to replace the
// file or the write fails. Saving is tried only after OK, with changes and a valid calibration.
bool TFormPaint::ConfirmClose() {
  if (!Calibrated) Calibrate();
  if (ModalResult() == vcl::mrOk && Modified && Calibrated)
    SaveCharacteristic();
  return true;
}

/*
 * Runs the fan characteristic window for two row layouts and hands back the chosen motor with the
 * picked flow and pressure. RunFanWindow turns the rows into motor variants, keeping those whose
 * picture and calibration file load, then passes the working point to SetupFanWindow and shows the
 * window. The variants must be added before SetupFanWindow, because it selects an item of the list
 * they fill. SelectMotorVariant reloads picture and scale for the chosen motor and brings the
 * system curve into play. The two Run functions write the caller's values after OK and differ in
 * what their result means.
 */
#include "formaero2.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "lifetime.h"
#include "rtwwin.h"
#include "servisv.h"
#include "siblings.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {
constexpr int kFanHelpTopic = 2043;

// The kind of fan: a fan type's display name.
int KindText(int type) {
  return IsFanType(type) ? ElemTypeFacts(type).nameId : 0;
}

bool IsBlank(const AnsiString& text) {
  const std::string& t = text.str();
  // Three or more blanks count as text here.
  return t.empty() || t == " " || t == "  ";
}

// A text field of a row taken by value, up to its terminator.
template <class Row>
std::string RowText(const Row& row, size_t offset, size_t width) {
  const char* at = reinterpret_cast<const char*>(&row) + offset;
  // strnlen stops at the field's width, so a text that fills its field without a terminator is
  // read no further than the field.
  return std::string(at, strnlen(at, width));
}

// The motor, power and picture of each row.
template <class Row>
bool FillVariants(TFormPaint1* window, const std::vector<Row>& rows,
                  size_t motorAt, size_t pictureAt) {
  for (const Row& row : rows) {
    float power = row.P;
    // The result is not looked at: a row whose picture or calibration does not load is skipped,
    // and the call succeeds when at least one variant was added.
    window->AddVariant(RowText(row, motorAt, 40).c_str(), power,
                       RowText(row, pictureAt, 255).c_str());
  }
  return !window->Variants.empty();
}

// The steps both runners share: the variants of the rows whose
// characteristic is usable (text 3010 when none), the window set up with
// the working point and run.  On OK the chosen motor and the picked flow
// and pressure (0 when none was picked).
template <class Row>
bool RunFanWindow(int type, int helpTopic, float flow, float pressure,
                  const AnsiString& context, const AnsiString& designation,
                  const AnsiString& motor, const std::vector<Row>& rows,
                  size_t motorAt, size_t pictureAt, AnsiString* chosen,
                  double* q, double* p) {
  auto window = std::make_unique<TFormPaint1>(vcl::Application);
  // AddVariant passes ElementType to the picture search, which looks in folders that depend on the
  // type, so it must be set before FillVariants.
  window->ElementType = type;
  // Topic 0 keeps the one set by the constructor.
  if (helpTopic) window->SetHelpTopic(helpTopic);
  if (!FillVariants(window.get(), rows, motorAt, pictureAt)) {
    ShowLibraryMessage(ids::kNoCharacteristicText);
    return false;
  }
  window->SetupFanWindow(type, flow, pressure, context, designation, motor);
  // A false result leaves chosen, q and p as they were.
  if (!window->RunUntilValid()) return false;
  *chosen = window->pComboBoxMotor->Text();
  *q = ControlNumber(window->pEditWorkInput);
  *p = ControlNumber(window->pEditPresInput);
  return true;
}
}  // namespace

TFormPaint1::TFormPaint1(vcl::TComponent* owner) : TFormPaint(owner) {
  SetName("FormPaint1");
  SetClientWidth(582);
  SetClientHeight(462);
  SetBorderStyle(vcl::bsSingle);
  SetScaled(false);
  pLabelMotor = Make<vcl::TLabel>("pLabelMotor", this, 8, 10, 140, 13);
  pLabelMotor->SetCaption(FormText("Типоразмер двигателя"));
  pComboBoxMotor =
      Make<vcl::TComboBox>("pComboBoxMotor", this, 150, 6, 160, 21);
  pComboBoxMotor->SetStyle(vcl::csDropDownList);
  pComboBoxMotor->SetSorted(true);
  pEditNMotor = Make<vcl::TEdit>("pEditNMotor", this, 318, 6, 110, 21);
  pEditNMotor->SetEnabled(false);
  pEditNMotor->SetReadOnly(true);
  pButtonInfoMotor =
      Make<vcl::TButton>("pButtonInfoMotor", this, 436, 4, 80, 25);
  pButtonInfoMotor->SetCaption(FormText("Сведения"));
  pPageControl->SetBounds(4, 34, 574, 390);
  // Calibration comes from the characteristic files here, so the panel for digitising points is
  // hidden. The limit button goes too, as SelectMotorVariant calls its handler itself.
  pPanelCalibr->SetEnabled(false);
  pPanelCalibr->SetVisible(false);
  pButtonSetLimit->SetVisible(false);
  for (vcl::TEdit* e : {pEditWork, pEditPres}) {
    e->SetEnabled(false);
    e->SetReadOnly(true);
  }
  pButtonOk->SetBounds(330, 432, 75, 25);
  pButtonCancel->SetBounds(415, 432, 75, 25);
  pButtonHelp->SetBounds(500, 432, 75, 25);
  SetHelpTopic(kFanHelpTopic);
  if (pEditWork->Width() > 70)
    for (vcl::TEdit* e : {pEditWork, pEditPres, pEditWorkCur, pEditPresCur,
                          pEditWorkInput, pEditPresInput})
      e->SetWidth(70);
  pUpDown->SetHeight(pEditWorkMinPers->Height());
  UpDown1->SetHeight(pEditWorkMaxPers->Height());

  pComboBoxMotor->OnChange = [this](vcl::TObject*) { pComboBoxMotorChange(); };
  pButtonInfoMotor->OnClick = [this](vcl::TObject*) {
    pButtonInfoMotorClick();
  };
  pButtonHelp->OnClick = [this](vcl::TObject*) { ShowHelp(); };
  auto helpKey = [this](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    if (key != vcl::VK_F1) return;
    // Set before the click, so that the release of the same key finds it in OnKeyUp and is
    // swallowed there.
    helpByKeyDown_ = true;
    pButtonHelp->Click();
  };
  pComboBoxMotor->OnKeyDown = helpKey;
  pEditNMotor->OnKeyDown = helpKey;
  pButtonInfoMotor->OnKeyDown = helpKey;
  // The key's release does not ask for the help a second time.
  OnKeyUp = [this](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    if (key == vcl::VK_F1 && helpByKeyDown_) {
      helpByKeyDown_ = false;
      return;
    }
    HandleKey(static_cast<int16_t>(key));
  };
}

// Tests the variant by loading it into this very window, so the picture there is provisional until
// SelectMotorVariant loads the chosen one. The list item stores the count after the push: the
// first variant gets 1, the second 2.
bool TFormPaint1::AddVariant(const char* motor, float power,
                             const char* picture) {
  if (!FindCharacteristicPicture(this, picture, ElementType)) return false;
  CParamAeroX v;
  CopyText(v.motor, motor);
  v.power = power;
  CopyText(v.picture, picture);
  Variants.push_back(v);
  // The item keeps the number of its variant: the list is sorted.
  pComboBoxMotor->Items()->AddObject(
      AnsiString(v.motor),
      reinterpret_cast<vcl::TObject*>(static_cast<intptr_t>(Variants.size())));
  return true;
}

void TFormPaint1::SetupFanWindow(int type, double flow, double pressure,
                                 const AnsiString& context,
                                 const AnsiString& designation,
                                 const AnsiString& motor) {
  ElementType = type;
  ContextText = context;
  Designation = designation;
  SetCaption(DicText(KindText(type)) + " " + designation);
  AnsiString chosen = motor;
  int item = SelectComboText(pComboBoxMotor, chosen);
  // Remembered so that pComboBoxMotorChange reloads nothing while the text stays the same.
  MotorText = chosen;
  // A single motor without a name leaves nothing to choose or to look up.
  if (pComboBoxMotor->Items()->Count() == 1 &&
      IsBlank(pComboBoxMotor->Text())) {
    pComboBoxMotor->SetEnabled(false);
    pButtonInfoMotor->SetEnabled(false);
  }
  // Qw and Pw must be in place before SelectMotorVariant: its call to pButtonSetLimitClick turns
  // the system curve on when both are at least 0.1.
  Qw = flow;
  Pw = pressure;
  SetNumberText(pEditWork, flow);
  SetNumberText(pEditPres, pressure);
  SelectMotorVariant(item);
}

void TFormPaint1::SelectMotorVariant(int item) {
  if (item < 0 || item >= pComboBoxMotor->Items()->Count()) return;
  // Sorting can make the item's index differ from the variant's, so the stored number is used: 3
  // means Variants[2].
  auto number = static_cast<size_t>(
      reinterpret_cast<intptr_t>(pComboBoxMotor->Items()->Objects(item)));
  if (number < 1 || number > Variants.size()) return;
  Current = Variants[number - 1];
  // If the search finds no file, LoadCharacteristic does not run; clearing the flag here keeps the
  // previous motor's scale from being applied to this one.
  Calibrated = false;
  FindCharacteristicPicture(this, Current.picture, ElementType);
  char text[128];
  std::snprintf(text, sizeof text, "N=%.2f %s",
                static_cast<double>(Current.power),
                DicText(ids::kKilowattText).c_str());
  pEditNMotor->SetText(text);
  // The handler is a toggle, so calling it while the curve is already on would turn it off.
  if (State != kStateSystemCurve) pButtonSetLimitClick();
  Repaint();
}

void TFormPaint1::pComboBoxMotorChange() {
  AnsiString text = pComboBoxMotor->Text();
  if (text != MotorText) {
    MotorText = text;
    SelectMotorVariant(pComboBoxMotor->ItemIndex());
  }
  pButtonInfoMotor->SetEnabled(!IsBlank(pComboBoxMotor->Text()));
}

void TFormPaint1::pButtonInfoMotorClick() {
  char path[255] = {};
  if (HostFolderFilePath("Dvigra\\Dvigra.rtw", path, sizeof path,
                         HOST_FOLDER_LIBRARIES) <= 0 ||
      !FileIsPresent(path)) {
    CopyText(path, "Dvigra.rtw");
    ShowLibraryMessage(ids::kNoDvigraText);
    // The filter is the string table's own text.
    char filter[255] = {};
    LoadStringA(nullptr, ids::kDvigraFilterText, filter, sizeof filter);
    if (!BrowseFile("libs", "Dvigra", filter, "Dvigra.rtw", path)) return;
  }
  DvigraRequest block;
  // Without an open project the project texts stay zeroed, that is empty.
  std::memset(&block, 0, sizeof block);
  const ProjectConfig* config =
      GlobalVent ? &GlobalVent->ProjConfig() : nullptr;
  // Each text is cut to 254 bytes and terminated.
  CopyText(block.motor, MotorText.c_str());
  if (config) {
    CopyText(block.object, FieldText(config->object).c_str());
    CopyText(block.building, FieldText(config->building).c_str());
    CopyText(block.organisation, FieldText(config->organisation).c_str());
    CopyText(block.folder, FieldText(config->folder).c_str());
  }
  CopyText(block.context, ContextText.c_str());
  HMODULE module = LoadLibraryA(path);
  auto call = module ? reinterpret_cast<int (*)(DvigraRequest*)>(
                           GetProcAddress(module, "GetDvigra"))
                     : nullptr;
  if (!call) {
    if (module) FreeLibrary(module);
    ShowLibraryMessage(ids::kLibraryErrorText);
    return;
  }
  call(&block);
  // The library may be unloaded after this, so nothing it owns can be used later.
  FreeLibrary(module);
}

// Returns true when something changed, not merely on OK. With a flow of 5000 handed in and 5200
// picked it is true; with nothing picked q and p are 0, the caller's numbers stay, and the motor
// alone decides.
bool RunRadialFanCharacteristic(int type, int /*reserved*/, float* flow,
                                float* pressure, const AnsiString& context,
                                const AnsiString& designation,
                                AnsiString* motor,
                                std::vector<CRecordVentRad> rows) {
  if (!flow || !pressure) return false;
  AnsiString remembered = motor ? *motor : AnsiString();
  AnsiString chosen;
  double q = 0, p = 0;
  if (!RunFanWindow(type, 0, *flow, *pressure, context, designation, remembered,
                    rows, offsetof(CRecordVentRad, MK_Motor),
                    offsetof(CRecordVentRad, JPG), &chosen, &q, &p))
    return false;
  if (motor) *motor = chosen;
  // Compared before the new values overwrite the caller's.
  bool changed = (std::fabs(q - *flow) > 0.1 && q > 0.1) ||
                 (std::fabs(p - *pressure) > 0.1 && p > 0.1) ||
                 chosen != remembered;
  if (q > 0.1) *flow = static_cast<float>(q);
  if (p > 0.1) *pressure = static_cast<float>(p);
  return changed;
}

// Unlike the radial variant this returns true on every OK, even when nothing was picked or
// changed; a picked value counts above 0.001 instead of 0.1.
bool RunFanCharacteristic(int type, int helpTopic, int /*reserved*/,
                          float* flow, float* pressure,
                          const AnsiString& context,
                          const AnsiString& designation, AnsiString* motor,
                          std::vector<CDtaComVent> rows) {
  if (!flow || !pressure) return false;
  // The common row: the head's motor at 64, the tail's picture at 148.
  constexpr size_t kMotorAt = 64, kPictureAt = 132 + 16;
  AnsiString chosen;
  double q = 0, p = 0;
  if (!RunFanWindow(type, helpTopic, *flow, *pressure, context, designation,
                    motor ? *motor : AnsiString(), rows, kMotorAt, kPictureAt,
                    &chosen, &q, &p))
    return false;
  if (motor) *motor = chosen;
  if (q > 0.001) *flow = static_cast<float>(q);
  if (p > 0.001) *pressure = static_cast<float>(p);
  return true;
}

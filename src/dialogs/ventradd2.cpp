/*
 * Lets the user choose a radial fan from the catalogue and hands the choice back as an element
 * record and fan data. LoadCatalogue fills AllRows; SelectFans narrows them to Candidates, which
 * deliver the duty, and to SizeRows, which share the chosen mark; SelectMotor then settles on one
 * row, Chosen. ShowChosenRecord copies that row into the grid, Params and Fan, and DrawPreview
 * draws it. While Initialising is set, the handlers for rotation, angle and mark update values but
 * do not draw, so code that fills the boxes sets it first. RotationIndex is 0 for left and 1 for
 * right, while Fan.rotation holds the reverse.
 */
#include "ventradd2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cdic.h"
#include "convert.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "formaero2.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "numeric.h"
#include "servisv.h"
#include "textbuf.h"
#include "ventosd4.h"

using vcl::AnsiString;

namespace {
constexpr int kRadialFanTopic = 2042;
// Upper limit for flow and pressure in pEditWorkExit. It stays far below the 2e9 above which
// IntPart gives 0.
constexpr int kDutyMaximum = 50000000;
// The casing positions a row can allow, in the order of its columns.
constexpr int kAngles[7] = {0, 45, 90, 135, 180, 270, 315};

// The length is bounded by the array, so a field without a terminating zero is read no further
// than its end.
AnsiString Field(const char* text, size_t size) {
  return AnsiString(text, static_cast<int>(strnlen(text, size)));
}
AnsiString Mark(const CRecordVentRad& r) {
  return Field(r.MK_VENT, sizeof r.MK_VENT);
}
AnsiString Motor(const CRecordVentRad& r) {
  return Field(r.MK_Motor, sizeof r.MK_Motor);
}
// Values that an int cannot hold, and NaN, become 0 instead of an undefined conversion.
int IntPart(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int>(v);
}
// Cuts the fraction; callers that want rounding add 0.5 themselves.
AnsiString WholeText(double v) { return AnsiString::Format("%i", IntPart(v)); }
// Whether a row allows the casing angle with the rotation (nonzero right).
bool AngleAllowed(const CRecordVentRad& r, int rotationIndex, int i) {
  // Both arrays must keep the order of kAngles, because the index i is shared: i = 5 is 270
  // degrees in all three.
  const float right[7] = {r.R_0,   r.R_45,  r.R_90, r.R_135,
                          r.R_180, r.R_270, r.R_315};
  const float left[7] = {r.L_0,   r.L_45,  r.L_90, r.L_135,
                         r.L_180, r.L_270, r.L_315};
  // The flags are stored as floats, so anything above 0.5 counts as set.
  return (rotationIndex != 0 ? right[i] : left[i]) > 0.5f;
}

// The pictures of the eight casing positions (0, 45 .. 315 degrees): the
// casing circle and its outlet turned to the position, mirrored for left
// rotation.
void MakeCasingPictures(vcl::TImageList* list, bool right) {
  list->Width = list->Height = 16;
  // All eight steps get a picture although kAngles has no 225. That keeps the picture number equal
  // to angle / 45, which pComboBoxAngDrawItem relies on.
  for (int i = 0; i < 8; ++i) {
    vcl::TBitmap picture;
    picture.SetSize(16, 16);
    vcl::TCanvas* c = picture.Canvas;
    c->Ellipse(3, 3, 13, 13);
    // The sign turns the positions clockwise for right rotation and counter-clockwise for left.
    const double a = (right ? 1 : -1) * i * 45.0 * M_PI / 180.0;
    // The outlet's direction. Canvas y grows downwards, so 0 degrees gives (0, -1), which points
    // up.
    const double ox = std::sin(a), oy = -std::cos(a);
    // The outlet leaves the casing tangentially on the side of rotation.
    const double sx = (right ? -1 : 1) * std::cos(a) * 5,
                 sy = (right ? -1 : 1) * std::sin(a) * 5;
    // The start point lies on the circle of radius 5 around (8, 8). At 0 degrees with right
    // rotation it is (3, 8) and the line runs up to (3, 1); with left rotation it starts at (13,
    // 8).
    const int x0 = 8 + static_cast<int>(std::lround(sx));
    const int y0 = 8 + static_cast<int>(std::lround(sy));
    c->MoveTo(x0, y0);
    c->LineTo(x0 + static_cast<int>(std::lround(ox * 7)),
              y0 + static_cast<int>(std::lround(oy * 7)));
    list->Add(&picture, nullptr);
  }
}
}  // namespace

// Settles Params, Fan and RotationIndex first, then builds the controls and attaches their
// handlers. The catalogue is not read here but in InitControls.
TVentRadDlg2::TVentRadDlg2(vcl::TComponent* owner, const RadialFanData& fan,
                           const ElementParams& record, int mode)
    : TCommonDlg2(owner) {
  SetName("VentRadDlg2");
  SetCaption(FormText("Вентилятор радиальный"));
  SetClientWidth(495);
  SetClientHeight(520);
  SetHelpTopic(kRadialFanTopic);
  if (mode == 10) SetEditable(false);
  Params = record;
  Fan = fan;
  ElementType = kRadialFan;
  if (Fan.dims.d < 0.1) {
    // No fan chosen yet: the type's remembered selection.
    DefaultsRestored = 1;
    if (GlobalVent) GlobalVent->LoadTypeDefaults(kRadialFan, &Params);
    // The dimensions are set aside because FanDataFromRecord works on the whole of Fan. They are
    // put back with d = -1, which still marks the fan as not chosen. Mark and motor are emptied so
    // that no earlier model is looked for.
    const FanDimensions none = Fan.dims;
    FanDataFromRecord(Params, &Fan);
    std::memset(Fan.mark, 0, sizeof Fan.mark);
    std::memset(Fan.motor, 0, sizeof Fan.motor);
    Fan.dims = none;
    Fan.dims.d = -1;
  }
  // Fan.rotation 1 is left, which is index 0; any other value is taken as right.
  RotationIndex = Fan.rotation == 1 ? 0 : 1;
  // Set before the boxes are made and stays set until InitControls has filled them.
  Initialising = 1;
  FloorElevation = LinkedFloorElevation(LayerView);

  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", this, 8, 154, 264, 124);
  GroupBox1->SetCaption(FormText("Типоразмер вентилятора"));
  pComboBoxMarka =
      Make<vcl::TComboBox>("pComboBoxMarka", GroupBox1, 8, 16, 248, 21);
  pComboBoxMarka->SetStyle(vcl::csDropDownList);
  pComboBoxMarka->SetSorted(true);
  pComboBoxMarka->OnChange = [this](vcl::TObject*) { pComboBoxMarkaChange(); };
  Label3 = Make<vcl::TLabel>("Label3", GroupBox1, 8, 46, 160, 13);
  Label3->SetCaption(FormText("Конструктивное исполнение"));
  pComboBoxIspKonstr =
      Make<vcl::TComboBox>("pComboBoxIspKonstr", GroupBox1, 176, 42, 80, 21);
  pComboBoxIspKonstr->SetStyle(vcl::csDropDownList);
  pComboBoxIspKonstr->SetSorted(true);
  // The design cannot be changed by the user, since LoadCatalogue takes in design 1 alone.
  pComboBoxIspKonstr->SetEnabled(false);
  pComboBoxIspKonstr->OnChange = [this](vcl::TObject*) { pButtonCalcClick(); };
  Label5 = Make<vcl::TLabel>("Label5", GroupBox1, 8, 72, 160, 13);
  Label5->SetCaption(FormText("Направление вращения"));
  pComboBoxDir_Rot =
      Make<vcl::TComboBox>("pComboBoxDir_Rot", GroupBox1, 176, 68, 80, 21);
  pComboBoxDir_Rot->SetStyle(vcl::csDropDownList);
  pComboBoxDir_Rot->OnChange = [this](vcl::TObject*) {
    pComboBoxDir_RotChange();
  };
  Label6 = Make<vcl::TLabel>("Label6", GroupBox1, 8, 98, 160, 13);
  Label6->SetCaption(FormText("Положение корпуса, град."));
  pComboBoxAng =
      Make<vcl::TComboBox>("pComboBoxAng", GroupBox1, 176, 94, 80, 21);
  // Owner-drawn, so that each angle can show the picture of its casing position beside the number.
  pComboBoxAng->SetStyle(vcl::csOwnerDrawFixed);
  pComboBoxAng->SetItemHeight(17);
  pComboBoxAng->SetDropDownCount(10);
  pComboBoxAng->OnChange = [this](vcl::TObject*) { pComboBoxAngChange(); };
  pComboBoxAng->OnDrawItem = [this](vcl::TWinControl*, int index,
                                    vcl::TRect rect, vcl::TOwnerDrawState) {
    pComboBoxAngDrawItem(index, rect);
  };
  // The unique_ptr members own the picture lists; pImageListRight and pImageListLeft merely point
  // at them and must not be deleted.
  rightPictures_ = std::make_unique<vcl::TImageList>();
  rightPictures_->Name = "pImageListRight";
  leftPictures_ = std::make_unique<vcl::TImageList>();
  leftPictures_->Name = "pImageListLeft";
  pImageListRight = rightPictures_.get();
  pImageListLeft = leftPictures_.get();
  MakeCasingPictures(pImageListRight, true);
  MakeCasingPictures(pImageListLeft, false);
  // A new purpose runs the full selection, just as the button does.
  pComboBoxIspNazn->OnChange = [this](vcl::TObject*) { pButtonCalcClick(); };

  pCheckBoxSetInsert =
      Make<vcl::TCheckBox>("pCheckBoxSetInsert", this, 8, 282, 260, 17);
  pCheckBoxSetInsert->SetCaption(FormText("Присоединение гибких вставок"));
  pCheckBoxSetInsert->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                         vcl::TShiftState, int,
                                         int) { pCheckBoxSetInsertMouseUp(); };

  pGroupVid2 = Make<vcl::TGroupBox>("pGroupVid2", this, 384, 240, 96, 100);
  pGroupVid2->SetCaption(FormText("Вид"));
  const char* views[] = {"Главный вид", "Вид слева", "Вид сзади", "Вид справа",
                         "Вид сверху"};
  const char* names[] = {"pRadioButtonRot0", "pRadioButtonRot1",
                         "pRadioButtonRot2", "pRadioButtonRot3",
                         "pRadioButtonViewUP"};
  vcl::TRadioButton* buttons[5];
  for (int i = 0; i < 5; ++i) {
    buttons[i] =
        Make<vcl::TRadioButton>(names[i], pGroupVid2, 8, 16 + 16 * i, 84, 17);
    buttons[i]->SetCaption(FormText(views[i]));
    buttons[i]->OnClick = [this](vcl::TObject*) { pRadioButtonViewClick(); };
  }
  pRadioButtonRot0 = buttons[0];
  pRadioButtonRot1 = buttons[1];
  pRadioButtonRot2 = buttons[2];
  pRadioButtonRot3 = buttons[3];
  pRadioButtonViewUP = buttons[4];
  pRadioButtonViewUP->SetEnabled(false);

  Label2 = Make<vcl::TLabel>("Label2", this, 280, 348, 130, 13);
  Label2->SetCaption(FormText("Высотная отм. в т.1, м"));
  pEditH1 = Make<vcl::TEdit>("pEditH1", this, 416, 344, 64, 21);
  pEditH1->SetEnabled(false);
  Label4 = Make<vcl::TLabel>("Label4", this, 280, 372, 130, 13);
  Label4->SetCaption(FormText("Высотная отм. в т.2, м"));
  pEditH2 = Make<vcl::TEdit>("pEditH2", this, 416, 368, 64, 21);
  pEditH2->SetEnabled(false);

  pEditH->SetText("");
  pEditH->OnChange = [this](vcl::TObject*) { pEditHChange(); };
  pEditH->OnExit = [this](vcl::TObject*) { pEditHExit(); };
  pEditH->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(7, key, true, true, pEditH->Text());
  };
  // One handler serves both fields and tells them apart by the sender.
  for (vcl::TEdit* e : {pEditWork, pEditPres})
    e->OnExit = [this](vcl::TObject* sender) { pEditWorkExit(sender); };
  pButtonCalc->OnClick = [this](vcl::TObject*) { pButtonCalcClick(); };
  pButtonHar->OnClick = [this](vcl::TObject*) { pButtonHarClick(); };
  pGrid->SetBounds(8, 400, 478, 40);
  pGrid->SetScrollBars(vcl::ssHorizontal);
  pButtonOk->SetBounds(250, 488, 75, 25);
  pButtonCancel->SetBounds(332, 488, 75, 25);
  pButtonHelp->SetBounds(414, 488, 75, 25);
}

TVentRadDlg2::~TVentRadDlg2() = default;

void TVentRadDlg2::SetElementType() { ElementType = kRadialFan; }

// ---------------------------------------------------------------------------
// Initialisation and result
// ---------------------------------------------------------------------------
void TVentRadDlg2::InitControls() {
  Initialising = 1;
  TCommonDlg::InitControls();
  InitRotationButtons(pRadioButtonRot0, pRadioButtonRot1, pRadioButtonRot2,
                      pRadioButtonRot3, pRadioButtonViewUP);
  TCommonDlg::SetGridCaptions();
  // The height is kept in millimetres and shown in metres: 2500 becomes 2.500.
  pEditH->SetText(AnsiString::Format("%.3f", Fan.installHeight * 0.001));
  LoadCatalogue();
  // The fields must be filled before the selection, because pButtonCalcClick reads the duty back
  // from them.
  if (Fan.flow > 0.1 && Fan.pressure > 0.1) {
    pEditWork->SetText(AnsiString::Format("%i", static_cast<int>(Fan.flow)));
    pEditPres->SetText(
        AnsiString::Format("%i", static_cast<int>(Fan.pressure)));
    // Without a stored motor the button's selection is run. With one, SelectFans is called
    // directly, since pButtonCalcClick empties Fan.motor and the stored motor would be lost.
    if (Fan.motor[0] == 0) {
      pButtonCalcClick();
    } else {
      Initialising = 1;
      SelectFans();
      DrawPreview();
    }
  }
  SyncInsertCheckBox(pCheckBoxSetInsert, true, true);
  UpdateOkButton();
  // Set again because pButtonCalcClick leaves it at 0.
  Initialising = 1;
  // Runs after the selection and enables the calculation button again when both duty fields are
  // filled, although pButtonCalcClick has just disabled it.
  CheckDutyValues();
  pComboBoxIspKonstr->SetEnabled(false);
  Initialising = 0;
}

// Puts the choice into the record's general fields: flow in L3, pressure in end[2].B, design in L,
// purpose in R, rotation in mat.code and casing angle in mat.thickness. LoadTypeDefaults fills the
// same record for a new fan.
void TVentRadDlg2::StoreResult() {
  ElementParams& p = Params;
  p.L3 = Fan.flow;
  p.end[2].B = Fan.pressure;
  // A value already in the record is kept. Below 0.1 it is taken from the chosen row, and if that
  // has none either, 5.0 is used.
  if (p.end[2].A < 0.1) p.end[2].A = Chosen.D;
  if (p.end[2].A < 0.1) p.end[2].A = 5.0;
  p.L = Fan.design;
  p.R = Fan.purpose;
  p.mat.code = RotationIndex == 0 ? 1 : 0;
  p.mat.thickness = Fan.angle;
}

void TVentRadDlg2::LoadCatalogue() {
  int source = 0, relation = 0;
  // When the catalogue cannot be opened, the rows, the boxes and the duty stay as they are.
  if (!OpenFanCatalogue(kRadialFan, &source, &relation)) return;
  AllRows.clear();
  pComboBoxIspKonstr->Items()->Clear();
  CRecordVentRad row;
  while (ReadCatalogueRow(source, relation, &row)) {
    // The dialog offers design 1 only.
    if (row.kIsp == 1.0f && CatalogueRowFinite(row)) {
      const double code = std::trunc(row.kNazn);
      // A purpose code outside the list gets no item in the box, but its row is still kept in
      // AllRows.
      if (code >= 0 && code < Purposes()->Count())
        AddPurposeItem(static_cast<int>(code));
      AddComboItemStr(pComboBoxIspKonstr, ShortestText(row.kIsp));
      AllRows.push_back(row);
    }
    // Starts each read from an empty row, so no field is carried over from the one before.
    row = CRecordVentRad();
  }
  CloseCatalogue(source, relation);
  // The box holds names of the purposes present in the table, so the stored code is turned into
  // its name before the search. An unknown code selects the first item.
  const int purpose = Fan.purpose;
  const int i =
      purpose >= 0 && purpose < Purposes()->Count()
          ? pComboBoxIspNazn->Items()->IndexOf(Purposes()->Strings(purpose))
          : -1;
  if (pComboBoxIspNazn->Items()->Count() > 0)
    pComboBoxIspNazn->SetItemIndex(i >= 0 ? i : 0);
  if (Fan.design == 0) Fan.design = 1;
  const int j = pComboBoxIspKonstr->Items()->IndexOf(ShortestText(Fan.design));
  if (pComboBoxIspKonstr->Items()->Count() > 0)
    pComboBoxIspKonstr->SetItemIndex(j >= 0 ? j : 0);
  // A duty that came with the fan is kept. The rest supplies a starting duty for a fan without
  // one.
  if (Fan.flow >= 0.1 && Fan.pressure >= 0.1) return;
  // Purpose and design are read back from the boxes, so the starting duty belongs to what the user
  // sees there.
  Fan.purpose = static_cast<int16_t>(SelectedPurposeCode());
  Fan.design = static_cast<int16_t>(ControlWhole(pComboBoxIspKonstr));
  for (const CRecordVentRad& r : AllRows) {
    if (!Near(r.kIsp, Fan.design) || !Near(r.kNazn, Fan.purpose)) continue;
    // The middle of the range, rounded: 1000 to 2001 gives 1500.5, plus 0.5 and cut, 1501. The
    // first matching row decides.
    Fan.flow = IntPart((r.Min_Work + r.Max_Work) / 2.0 + 0.5);
    Fan.pressure = IntPart((r.Min_Pres + r.Max_Pres) / 2.0 + 0.5);
    pEditWork->SetText(AnsiString::Format("%i", static_cast<int>(Fan.flow)));
    pEditPres->SetText(
        AnsiString::Format("%i", static_cast<int>(Fan.pressure)));
    break;
  }
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------
void TVentRadDlg2::pButtonCalcClick() {
  // Both values are needed; with one field empty the earlier selection stays untouched.
  if (pEditWork->Text().IsEmpty() || pEditPres->Text().IsEmpty()) return;
  // The old motor is dropped so that SelectFans takes one from the new candidates. The mark is
  // kept, so the size stays selected if it still delivers the duty.
  std::memset(Fan.motor, 0, sizeof Fan.motor);
  Candidates.clear();
  SizeRows.clear();
  Fan.flow = IntPart(ControlFinite(pEditWork));
  Fan.pressure = IntPart(ControlFinite(pEditPres));
  Fan.purpose =
      static_cast<int16_t>(Purposes()->IndexOf(SelectedItem(pComboBoxIspNazn)));
  Fan.design = static_cast<int16_t>(ControlWhole(pComboBoxIspKonstr));
  // Holds back the handlers that SelectFans calls; the preview is drawn once at the end.
  Initialising = 1;
  SelectFans();
  Initialising = 0;
  pButtonCalc->SetEnabled(false);
  DrawPreview();
}

// Expects Initialising to be set and the purpose, design and duty to be in Fan already. It refills
// the size, rotation and angle boxes, keeping the earlier choices where the new candidates allow
// them.
void TVentRadDlg2::SelectFans() {
  const double K = Fan.design, N = Fan.purpose, Q = Fan.flow, P = Fan.pressure;
  // The text -1 stands for no size. A mark stored in Fan takes precedence over the one shown in
  // the box.
  AnsiString size = pComboBoxMarka->ItemIndex() >= 0 ? pComboBoxMarka->Text()
                                                     : AnsiString("-1");
  const AnsiString stored = Field(Fan.mark, sizeof Fan.mark);
  if (stored.Length() > 1) size = stored;
  AnsiString motor = "-1";
  const AnsiString storedMotor = Field(Fan.motor, sizeof Fan.motor);
  if (storedMotor.Length() > 1) motor = storedMotor;
  // Takes rotation and angle over from the boxes before they are cleared further down.
  pComboBoxDir_RotChange();
  pComboBoxAngChange();
  Candidates.clear();
  SizeRows.clear();
  NearestFlow = NearestPressure = CRecordVentRad();
  double dA = -1, dB = -1;
  bool sizeFound = false;
  // Keeps the row with the smallest distance from the duty; a negative best means none yet. The
  // whole part is stored, so after 40.8 another row has to come below 40 to replace it.
  auto nearer = [](const CRecordVentRad& row, double d, double* best,
                   CRecordVentRad* rowOut) {
    if (*best < 0 || d < *best) {
      *rowOut = row;
      *best = std::trunc(d);
    }
  };
  for (const CRecordVentRad& r : AllRows) {
    const bool kind = Near(r.kIsp, K) && Near(r.kNazn, N);
    if (kind) {
      nearer(r, std::fabs(r.Min_Work - Q), &dA, &NearestFlow);
      nearer(r, std::fabs(r.Max_Work - Q), &dA, &NearestFlow);
      nearer(r, std::fabs(r.Min_Pres - P), &dB, &NearestPressure);
      nearer(r, std::fabs(r.Max_Pres - P), &dB, &NearestPressure);
    }
    // The limits are inclusive and have no tolerance: a range of 1000 to 2000 accepts 2000 but not
    // 2001.
    if (kind && r.Min_Work <= Q && Q <= r.Max_Work && r.Min_Pres <= P &&
        P <= r.Max_Pres) {
      Candidates.push_back(r);
      if (!sizeFound && Mark(r) == size) sizeFound = true;
    }
  }
  // A distance is never negative, so dA at 0 or above proves that a row of this design and purpose
  // was found. Flow and pressure are measured on the same rows, so one test covers both.
  NearestFound = dA >= 0;
  pComboBoxMarka->Items()->Clear();
  pComboBoxDir_Rot->Items()->Clear();
  pComboBoxAng->Items()->Clear();
  const AnsiString right = DicText(1816), left = DicText(1817);
  for (const CRecordVentRad& r : Candidates) {
    if (pComboBoxMarka->Items()->IndexOf(Mark(r)) < 0) {
      pComboBoxMarka->Items()->Add(Mark(r));
      if (motor == "-1") motor = Motor(r);
    }
    // The wanted size does not deliver the duty, so the first candidate's mark takes its place.
    if (!sizeFound) {
      size = Mark(r);
      sizeFound = true;
    }
    if (Mark(r) != size) continue;
    SizeRows.push_back(r);
    // 0 means left, 1 right and 2 both, in which case the two items are offered.
    const int dir = IntPart(r.Dir_Rot);
    if (dir == 0 || dir == 2) AddAbsent(pComboBoxDir_Rot->Items(), left);
    if (dir == 1 || dir == 2) AddAbsent(pComboBoxDir_Rot->Items(), right);
    int16_t angle = Fan.angle;
    // Each call clears the box first, so after the loop it holds the positions of the size's last
    // row.
    FillCasingAngles(RotationIndex, r, &angle);
    Fan.angle = angle;
  }
  SelectComboText(pComboBoxMarka, size);
  std::memset(Fan.mark, 0, sizeof Fan.mark);
  CopyText(Fan.mark, size.c_str());
  AnsiString rotation = RotationIndex == 0 ? left : right;
  SelectComboText(pComboBoxDir_Rot, rotation);
  const int32_t before = RotationIndex;
  // Reads the rotation back from the box, because the wanted one may not be on offer. With
  // Initialising set it stops there and does not refill the angles itself.
  pComboBoxDir_RotChange();
  // A rotation the size does not offer: the box's first one, and its
  // casing positions.
  if (RotationIndex != before && !SizeRows.empty()) {
    int16_t angle = Fan.angle;
    // Uses the last row for the same reason as the loop above: its positions are the ones left in
    // the box.
    FillCasingAngles(RotationIndex, SizeRows.back(), &angle);
    Fan.angle = angle;
  }
  AnsiString angle = AnsiString::Format("%i", static_cast<int>(Fan.angle));
  SelectComboText(pComboBoxAng, angle);
  // With no casing position on offer the angle becomes 0, and UpdateOkButton then blocks the
  // choice.
  Fan.angle = static_cast<int16_t>(
      pComboBoxAng->Items()->Count() > 0 ? TextToWhole(angle) : 0);
  if (pComboBoxMarka->Items()->Count() > 0) {
    SelectMotor(motor);
  } else {
    const AnsiString message = NoFanMessage(Q, P);
    // The empty preview is put on screen before the message is shown.
    ShowEmptyPreview();
    Repaint();
    HostErrorMessage(message.c_str());
  }
  UpdateOkButton();
}

AnsiString TVentRadDlg2::NoFanMessage(double Q, double P) const {
  // Every line of the message starts with a blank, the first one too.
  AnsiString s = " " + DicText(1824) + "\n " + DicText(1863) + "\n";
  // Without a row of the design and purpose there are no ranges to offer.
  if (!NearestFound) return s;
  const CRecordVentRad &A = NearestFlow, &B = NearestPressure;
  // Both parts of the message have the same layout: the text for the criterion, then the flow and
  // pressure ranges of the row nearest by it.
  auto part = [&](const CRecordVentRad& r, int by) {
    AnsiString t = " " + DicText(1838) + " " + DicText(by);
    t += AnsiString::Format("\n %s  %i - %i ", DicText(1841).c_str(),
                            IntPart(r.Min_Work), IntPart(r.Max_Work)) +
         DicText(688);
    t += AnsiString::Format("\n %s       %i - %i ", DicText(1842).c_str(),
                            IntPart(r.Min_Pres), IntPart(r.Max_Pres)) +
         DicText(687) + "\n";
    return t;
  };
  // The flow part is left out only if the flow lies inside the ranges of both nearest rows, at
  // least 0.1 from either end. With 1000 to 2000, a flow of 2500 adds the part and 1500 does not.
  if (!(Q >= A.Min_Work + 0.1 && Q + 0.1 <= A.Max_Work &&
        Q >= B.Min_Work + 0.1 && Q + 0.1 <= B.Max_Work))
    s += part(A, 1840);
  s += "\n";
  if (!(P >= A.Min_Pres + 0.1 && P + 0.1 <= A.Max_Pres &&
        P >= B.Min_Pres + 0.1 && P + 0.1 <= B.Max_Pres))
    s += part(B, 1839);
  return s;
}

// Refills the angle box for one row and one rotation. The angle passed in survives if the row
// allows it, otherwise the first allowed one replaces it: 90 with 0, 45 and 180 on offer becomes
// 0. If the row allows none, the box stays empty and the angle is unchanged.
void TVentRadDlg2::FillCasingAngles(int rotationIndex, const CRecordVentRad& r,
                                    int16_t* angle) {
  pComboBoxAng->Items()->Clear();
  for (int i = 0; i < 7; ++i)
    if (AngleAllowed(r, rotationIndex, i))
      pComboBoxAng->Items()->Add(AnsiString::Format("%i", kAngles[i]));
  if (pComboBoxAng->Items()->Count() == 0) return;
  const int first = TextToWhole(pComboBoxAng->Items()->Strings(0));
  if (Fan.dims.d < 0.1 && *angle == -1) *angle = static_cast<int16_t>(first);
  if (pComboBoxAng->Items()->IndexOf(AnsiString::Format("%i", *angle)) < 0)
    *angle = static_cast<int16_t>(first);
}

void TVentRadDlg2::pComboBoxAngDrawItem(int index, vcl::TRect rect) {
  vcl::TCanvas* c = pComboBoxAng->Canvas;
  // The background is painted before the index is tested, so an item without a valid index still
  // appears blank.
  c->FillRect(rect);
  if (index < 0 || index >= pComboBoxAng->Items()->Count()) return;
  const int angle = TextToWhole(pComboBoxAng->Items()->Strings(index));
  // 135 degrees gives picture 3, in the order MakeCasingPictures made them.
  const int picture = angle / 45;
  vcl::TImageList* list = RotationIndex != 0 ? pImageListRight : pImageListLeft;
  if (picture >= 0 && picture < list->Count())
    list->Draw(c, rect.Left + 2, rect.Top, picture);
  c->TextOut(rect.Left + 20, rect.Top + 1,
             pComboBoxAng->Items()->Strings(index));
}

void TVentRadDlg2::pComboBoxDir_RotChange() {
  // With nothing selected in the box, the rotation stays as it was.
  if (pComboBoxDir_Rot->ItemIndex() >= 0) {
    const AnsiString text = pComboBoxDir_Rot->Text();
    if (text == DicText(1817)) RotationIndex = 0;
    if (text == DicText(1816)) RotationIndex = 1;
    Fan.rotation = RotationIndex == 0 ? 1 : 0;
  }
  // SelectFans calls this while it fills the boxes and needs just the rotation; the angles, the
  // button and the preview are for a change made by the user.
  if (Initialising) return;
  const AnsiString size = SelectedItem(pComboBoxMarka);
  for (const CRecordVentRad& r : SizeRows) {
    // The first row of the selected size supplies the casing positions for the new rotation.
    if (Mark(r) != size) continue;
    int16_t angle = Fan.angle;
    FillCasingAngles(RotationIndex, r, &angle);
    Fan.angle = angle;
    break;
  }
  // Refilling cleared the angle box, so the angle has to be selected in it again.
  AnsiString angle = AnsiString::Format("%i", static_cast<int>(Fan.angle));
  SelectComboText(pComboBoxAng, angle);
  Fan.angle = static_cast<int16_t>(TextToWhole(angle));
  UpdateOkButton();
  DrawPreview();
}

void TVentRadDlg2::pComboBoxAngChange() {
  if (pComboBoxAng->ItemIndex() >= 0)
    Fan.angle = static_cast<int16_t>(ControlWhole(pComboBoxAng));
  if (!Initialising) DrawPreview();
}

void TVentRadDlg2::pComboBoxMarkaChange() {
  SizeRows.clear();
  AnsiString motor = "-1";
  const AnsiString size = SelectedItem(pComboBoxMarka);
  const AnsiString current = Field(Fan.motor, sizeof Fan.motor);
  // Candidates already deliver the duty, so changing the size needs no new duty test.
  for (const CRecordVentRad& r : Candidates) {
    if (Mark(r) != size) continue;
    SizeRows.push_back(r);
    // The first row's motor is the default, and the current motor replaces it if this size has it
    // too. With motors A and B and B current, the result is B.
    if (motor == "-1" || Motor(r) == current) motor = Motor(r);
  }
  std::memset(Fan.mark, 0, sizeof Fan.mark);
  CopyText(Fan.mark, size.c_str());
  SelectMotor(motor);
  if (!Initialising) DrawPreview();
}

// A size can have several rows that differ in motor, so mark and motor together identify the row.
void TVentRadDlg2::SelectMotor(const AnsiString& motor) {
  const AnsiString size = SelectedItem(pComboBoxMarka);
  for (const CRecordVentRad& r : SizeRows) {
    if (Mark(r) == size && Motor(r) == motor) {
      Chosen = r;
      break;
    }
  }
  ShowChosenRecord();
  std::memset(Fan.motor, 0, sizeof Fan.motor);
  CopyText(Fan.motor, motor.c_str());
}

// Besides filling the grid it carries the row's mass, price, power, speed and isolators into
// Params and Fan, so it has to run after a new row is put into Chosen.
void TVentRadDlg2::ShowChosenRecord() {
  const CRecordVentRad& r = Chosen;
  SetGridValue(0, ShortestText(r.N_Vent));
  // Sizes are rounded, whereas the range ends below are cut: 1250.7 is shown as 1250.
  SetGridValue(1, WholeText(r.d + 0.5));
  SetGridRangeText(2, WholeText(r.s2 + 0.5), "x", WholeText(r.h2 + 0.5));
  SetGridRange(3, WholeText(r.Min_Work), WholeText(r.Max_Work));
  SetGridRange(4, WholeText(r.Min_Pres), WholeText(r.Max_Pres));
  SetGridValue(5, ShortestText(r.m));
  SetGridValue(6, ShortestText(r.n));
  SetGridValue(7, ShortestText(r.P));
  Params.mass = r.m;
  Params.p = r.price;
  Fan.fanNumber = r.N_Vent;
  Fan.power = r.P;
  Fan.speed = r.n;
  std::memset(Fan.isolator, 0, sizeof Fan.isolator);
  CopyText(Fan.isolator, Field(r.tip_vizol, sizeof r.tip_vizol).c_str());
  Fan.material = static_cast<int16_t>(IntPart(r.Mat));
  Fan.isolators = static_cast<int16_t>(FanCount(r.kol_vizol));
  // Rounded as it is read back: No 3.55 is 355.
  Params.variant = FanVariantCode(r.N_Vent);
}

void TVentRadDlg2::UpdateOkButton() {
  // A rotation that allows no casing position leaves nothing to place.
  const bool ok = pComboBoxMarka->Items()->Count() > 0 &&
                  pComboBoxAng->Items()->Count() > 0;
  // In view-only mode OK stays disabled even with a valid fan, while the characteristics button
  // depends on the selection alone.
  pButtonOk->SetEnabled(ok && Editable());
  SetInputValid(ok);
  pButtonHar->SetEnabled(ok);
}

void TVentRadDlg2::CheckDutyValues() {
  TCommonDlg2::CheckDutyValues();
  const double flow = ControlFinite(pEditWork),
               pressure = ControlFinite(pEditPres);
  pButtonCalc->SetEnabled(!pEditWork->Text().IsEmpty() &&
                          !pEditPres->Text().IsEmpty());
  const CRecordVentRad& r = Chosen;
  // Once the duty leaves the chosen row's ranges by more than 0.1, the selection is dropped. For
  // 1000 to 2000, a flow of 2000.05 keeps the fan, while 2000.2 empties the size box, the preview
  // and the grid, so OK is disabled until a new selection is made.
  if (pComboBoxMarka->Items()->Count() > 0 && flow > 0.1 && pressure > 0.1 &&
      r.Max_Work > 0.1 && r.Max_Pres > 0.1 &&
      (flow + 0.1 < r.Min_Work || flow > r.Max_Work + 0.1 ||
       pressure + 0.1 < r.Min_Pres || pressure > r.Max_Pres + 0.1)) {
    pComboBoxMarka->Items()->Clear();
    ShowEmptyPreview();
    UpdateOkButton();
    for (int c : {0, 3, 4, 5, 6, 7}) SetGridValue(c, "0");
    for (int c : {1, 2}) SetGridRange(c, "0", "0");
  }
  // Counted again because the box may just have been emptied. The duty goes into Fan only while
  // the chosen fan still delivers it.
  if (pComboBoxMarka->Items()->Count() > 0) {
    Fan.flow = IntPart(flow + 0.5);
    Fan.pressure = IntPart(pressure + 0.5);
  }
}

void TVentRadDlg2::pButtonHarClick() {
  float flow = FloatDuty(pEditWork);
  float pressure = FloatDuty(pEditPres);
  AnsiString motor = Field(Fan.motor, sizeof Fan.motor);
  const AnsiString label = Field(LayerView.label, sizeof LayerView.label);
  // Flow, pressure and motor are passed by address and return the user's choice. On a false result
  // the selection and fields stay unchanged.
  if (!RunRadialFanCharacteristic(kRadialFan, 0, &flow, &pressure, label,
                                  Field(Fan.mark, sizeof Fan.mark), &motor,
                                  SizeRows))
    return;
  int q = IntPart(flow + 0.5), p = IntPart(pressure + 0.5);
  std::memset(Fan.motor, 0, sizeof Fan.motor);
  CopyText(Fan.motor, motor.c_str());
  // Comes before the limits are applied, because they are read from the newly chosen row.
  SelectMotor(motor);
  const CRecordVentRad& r = Chosen;
  // Another motor can have narrower ranges, so the duty is pulled into those of its row: 2300 with
  // a range of 800 to 2000 becomes 2000.
  q = std::max(q, IntPart(r.Min_Work));
  q = std::min(q, IntPart(r.Max_Work));
  p = std::max(p, IntPart(r.Min_Pres));
  p = std::min(p, IntPart(r.Max_Pres));
  pEditWork->SetText(AnsiString::Format("%i", q));
  pEditPres->SetText(AnsiString::Format("%i", p));
}

// ---------------------------------------------------------------------------
// Preview, heights, views
// ---------------------------------------------------------------------------
void TVentRadDlg2::DrawPreview() {
  if (pComboBoxMarka->Items()->Count() == 0 || pEditWork->Text().IsEmpty() ||
      pEditPres->Text().IsEmpty()) {
    ShowEmptyPreview();
    return;
  }
  Fan.rotation = RotationIndex == 0 ? 1 : 0;
  // The row's dimensions go into a copy, so Fan.dims keeps marking a new fan as not chosen until
  // RunRadialFanDialog fills it in.
  RadialFanData shown = Fan;
  shown.dims = DimensionsOf(Chosen);
  const double h = Chosen.h;
  {
    CVentRad fan;
    fan.SetDataForPreview(Params, shown);
    ShowPreviewGroup(fan.DrawToGroup(3));
    // Kept for pEditHChange, which updates the second elevation without drawing the fan again.
    OutletOffset = h + fan.OutletRise();
  }
  const double H = Fan.installHeight;
  // The elevation of point 1 is floor, row height h and mounting height added in millimetres: 3000
  // + 400 + 500 is shown as 3.900.
  pEditH1->SetText(
      AnsiString::Format("%.3f", (FloorElevation + h + H) * 0.001));
  pEditH2->SetText(
      AnsiString::Format("%.3f", (FloorElevation + OutletOffset + H) * 0.001));
}

void TVentRadDlg2::pEditHChange() {
  if (pComboBoxMarka->Items()->Count() > 0) {
    const double H = MountingHeightMm(pEditH);
    pEditH1->SetText(
        AnsiString::Format("%.3f", (H + FloorElevation + Chosen.h) * 0.001));
    pEditH2->SetText(AnsiString::Format(
        "%.3f", (H + FloorElevation + OutletOffset) * 0.001));
  }
  // Stores the height with each change and even without a selected size, so a later DrawPreview
  // uses the value last typed.
  pEditHExit();
}

void TVentRadDlg2::pEditHExit() {
  Fan.installHeight = static_cast<float>(MountingHeightMm(pEditH));
}

void TVentRadDlg2::pEditWorkExit(vcl::TObject* sender) {
  // The cast relies on this handler being attached to edit fields alone.
  CheckIntRange(static_cast<vcl::TWinControl*>(sender), 1, kDutyMaximum);
}

void TVentRadDlg2::pRadioButtonViewClick() {
  if (Initialising) return;
  ReadRotationButtons(pRadioButtonRot0, pRadioButtonRot1, pRadioButtonRot2,
                      pRadioButtonRot3, pRadioButtonViewUP);
}

void TVentRadDlg2::pCheckBoxSetInsertMouseUp() {
  // The record holds the reverse of the box: 0 with flexible inserts, 1 without.
  Params.mounting = pCheckBoxSetInsert->Checked() ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Runners
// ---------------------------------------------------------------------------
bool RunRadialFanDialog(int mode, ElementParams* record, RadialFanData* fan) {
  if (!record || !fan) return false;
  auto dialog =
      MakeDutyDialog<TVentRadDlg2>(vcl::Application, *fan, *record, mode);
  if (!dialog->RunUntilValid()) return false;
  // A selection without a fan changes neither the record nor the fan.
  if (!(dialog->Chosen.d >= 0.1)) {
    ShowLibraryMessage(ids::kNotFoundText);
    return false;
  }
  *record = dialog->Params;
  *fan = dialog->Fan;
  // Selection in the dialog leaves Fan.dims alone, so the chosen row's dimensions are put in here.
  fan->dims = DimensionsOf(dialog->Chosen);
  return true;
}

// An element that is not a radial fan gives false. Otherwise the dialog works on the element's own
// record and fan data, which change only when it succeeds.
bool RunRadialFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentRad*>(&element);
  return fan && RunRadialFanDialog(mode, &fan->Params(), &fan->Fan());
}

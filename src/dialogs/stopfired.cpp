/*
 * Lets the user pick a round or rectangular fire damper from catalogue rows by purpose, section
 * size, installation, fire limit, drive and air flow. LoadCatalogue fills Rows, FillSizeLists
 * narrows them to Candidates, FillOptionLists offers what the candidates allow, and
 * pButtonCalcClick lists the marks whose flow range holds the flow; ApplyMark then copies the
 * chosen row into Current. The handlers share Current, the catalogue record, and Params, the
 * element's values; SetFireDamperParams carries the first into the second before a preview or a
 * result. The rectangular dialog reuses this whole path and overrides just the reading of rows and
 * sizes and the filling of the size boxes. While Initialising is set, the record drives the boxes;
 * afterwards the boxes drive the record.
 */
#include "stopfired.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "aerovraspr.h"
#include "commdlg.h"
#include "dlgkit.h"
#include "dlgservices.h"
#include "emptytable.h"
#include "globalvent.h"
#include "lifetime.h"
#include "numeric.h"
#include "servisv.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kRoundDamperTopic = 2067;
constexpr int kRectDamperTopic = 2069;

AnsiString Mark(const CRecordSFX& r) {
  return AnsiString(FieldText(r.MK_STOP).c_str());
}

// A value that is not finite prints as 0. Sides are also compared through this text, so 99.6 and
// 100.2 both count as 100.
AnsiString Whole(double v) {
  return AnsiString::Format("%.0f", std::isfinite(v) ? v : 0.0);
}

// Flows beyond this read as 0.
constexpr double kFlowLimit = 1e9;

double SideA(const CRecordSFX& r) { return r.size1; }
double SideB(const CRecordSFX& r) { return r.size2; }

// A box of section sides: smallest first, each side rounded to a whole
// number.
SizeBox<CRecordSFX> SideBox(vcl::TComboBox* box,
                            double (*side)(const CRecordSFX&)) {
  return SizeBox<CRecordSFX>(box, side, SizeOrder::kSmallestFirst, Whole);
}

// The first row whose side A is `A` among the rows that first list a side.
const CRecordSFX* FirstListedOfSide(const std::vector<CRecordSFX>& rows,
                                    float A) {
  // Mirrors the side box, which shows one entry per rounded side: a row whose rounded side was
  // already seen is skipped, even if its exact side is the nearer one to A. The result points into
  // `rows` and lives only as long as that vector is unchanged.
  std::vector<AnsiString> listed;
  for (const CRecordSFX& r : rows) {
    const AnsiString text = Whole(r.size1);
    if (std::find(listed.begin(), listed.end(), text) != listed.end()) continue;
    listed.push_back(text);
    if (Near(r.size1, A)) return &r;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// TStopFireDlg2
// ---------------------------------------------------------------------------
TStopFireDlg2::TStopFireDlg2(vcl::TComponent* owner,
                             const ElementParams& params, int mode, int type)
    : TCommonDlg2(owner) {
  SetName("StopFireDlg2");
  SetCaption(FormText("Клапан огнезадерживающий круглого сечения"));
  SetHelpTopic(kRoundDamperTopic);
  if (mode == 10) SetEditable(false);
  ElementType = type;
  Params = params;
  // Params.L3 holds the index of the fire limit, not a length. An index outside 0 to 3 leaves
  // FireLimit as it was.
  SetFireLimitText(RoundHalfAway(Params.L3));
  DefaultsRestored = 0;

  pLabelProductivity->SetCaption(FormText("Расход воздуха"));
  HideControls({pLabelPressure, pEditPres, pButtonPres, pUpDownPres});
  pLabelS1 = Make<vcl::TLabel>("pLabelS1", pGroupPar, 8, 50, 110, 13);
  pLabelS1->SetCaption(FormText("Диаметр D, мм"));
  pComboBoxS1 = Make<vcl::TComboBox>("pComboBoxS1", pGroupPar, 124, 46, 92, 21);

  pLabelSet = Make<vcl::TLabel>("pLabelSet", this, 8, 158, 110, 13);
  pLabelSet->SetCaption(FormText("Вид установки"));
  pComboBoxSet = Make<vcl::TComboBox>("pComboBoxSet", this, 124, 154, 148, 21);
  pLabelFire = Make<vcl::TLabel>("pLabelFire", this, 8, 184, 160, 13);
  pLabelFire->SetCaption(FormText("Предел огнестойкости, час"));
  pComboBoxFire = Make<vcl::TComboBox>("pComboBoxFire", this, 180, 180, 92, 21);
  GroupBox4 = Make<vcl::TGroupBox>("GroupBox4", this, 8, 206, 264, 46);
  GroupBox4->SetCaption(FormText("Привод"));
  pComboBoxPr = Make<vcl::TComboBox>("pComboBoxPr", GroupBox4, 8, 16, 248, 21);
  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", this, 8, 254, 264, 46);
  GroupBox1->SetCaption(FormText("Типоразмер клапана"));
  pComboBoxMarka =
      Make<vcl::TComboBox>("pComboBoxMarka", GroupBox1, 8, 16, 248, 21);
  for (vcl::TComboBox* b :
       {pComboBoxS1, pComboBoxSet, pComboBoxFire, pComboBoxPr, pComboBoxMarka})
    b->SetStyle(vcl::csDropDownList);
  pButtonCalc->SetBounds(8, 306, 92, 25);
  pButtonHar->SetBounds(104, 306, 110, 25);
  pCheckBoxCut = Make<vcl::TCheckBox>("pCheckBoxCut", this, 8, 336, 260, 17);
  pCheckBoxCut->SetCaption(FormText("Вставка с разрывом воздуховода"));
  pGrid->SetTop(360);

  pGroupPriv2->SetHeight(76);
  pRadioButtonPoint3 =
      Make<vcl::TRadioButton>("pRadioButtonPoint3", pGroupPriv2, 8, 56, 80, 17);
  pRadioButtonPoint3->SetCaption(FormText("Точка 3"));
  GroupBox2 = Make<vcl::TGroupBox>("GroupBox2", this, 384, 240, 104, 76);
  GroupBox2->SetCaption(FormText("Вид"));
  pCheckBoxRotor =
      Make<vcl::TCheckBox>("pCheckBoxRotor", GroupBox2, 8, 16, 92, 17);
  pCheckBoxRotor->SetCaption(FormText("Повернуть"));
  pCheckBoxTurn =
      Make<vcl::TCheckBox>("pCheckBoxTurn", GroupBox2, 8, 36, 92, 17);
  pCheckBoxTurn->SetCaption(FormText("Сменить направления"));
  pCheckBoxNos = Make<vcl::TCheckBox>("pCheckBoxNos", GroupBox2, 8, 56, 92, 17);
  pCheckBoxNos->SetCaption(FormText("Сменить ось"));

  // Any change in these boxes repeats the whole selection. The false argument keeps it silent: the
  // message about a missing damper comes only from the Calculate button.
  for (vcl::TComboBox* b : {pComboBoxIspNazn, pComboBoxS1, pComboBoxFire,
                            pComboBoxSet, pComboBoxPr})
    b->OnChange = [this](vcl::TObject*) { pButtonCalcClick(false); };
  pComboBoxMarka->OnChange = [this](vcl::TObject*) { pComboBoxMarkaChange(); };
  pButtonCalc->OnClick = [this](vcl::TObject*) { pButtonCalcClick(true); };
  pButtonHar->OnClick = [this](vcl::TObject*) { pButtonHarClick(); };
  // Adapts a handler without arguments to the mouse event's signature, dropping the button, shift
  // state and position.
  auto mouseUp = [](auto handler) {
    return [handler](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int,
                     int) { handler(); };
  };
  pCheckBoxRotor->OnMouseUp = mouseUp([this] { pCheckBoxRotorMouseUp(); });
  pCheckBoxTurn->OnMouseUp = mouseUp([this] { pCheckBoxRotorMouseUp(); });
  pCheckBoxNos->OnMouseUp = mouseUp([this] { pCheckBoxNosMouseUp(); });
  pRadioButtonPoint3->OnMouseUp =
      mouseUp([this] { pRadioButtonPoint3MouseUp(); });
  pCheckBoxCut->OnMouseUp = mouseUp([this] { pCheckBoxCutMouseUp(); });
  pButtonOk->SetEnabled(Editable());
  // Keeps the handlers from drawing, and from overwriting the record with boxes that are still
  // empty, until InitControls has finished.
  Initialising = 1;
}

TStopFireDlg2::~TStopFireDlg2() = default;

double TStopFireDlg2::Flow() const {
  return ControlFinite(pEditWork, kFlowLimit);
}

bool TStopFireDlg2::HoldsFlow(const CRecordSFX& r, double q) {
  const float low = r.Min_Work, high = r.Max_Work;
  return low <= q && q <= high + 0.1;
}

// ---------------------------------------------------------------------------
// Option names
// ---------------------------------------------------------------------------
int TStopFireDlg2::GetInstallationIndex() {
  // Besides finding the index, this moves the binding along with the installation, so calling it
  // can change Params and redraw the preview. It returns -1 when nothing is selected or the text
  // is none of the three names.
  const AnsiString text = SelectedItem(pComboBoxSet);
  int index = -1;
  for (int i = 0; i < 3 && index < 0; ++i)
    if (!text.IsEmpty() && text == AnsiString(GetInstallationName(i).c_str()))
      index = i;
  // Installation 1 requires binding 0 and installation 2 requires binding 1; installation 0, or
  // none, leaves the binding as the user set it. MatchesOptions calls this for each candidate, and
  // the test below limits the box update and redraw to a real difference.
  const int16_t binding = index == 1 ? 0 : index == 2 ? 1 : Params.binding;
  if (binding != Params.binding) {
    Params.binding = binding;
    pCheckBoxNos->SetChecked(binding != 0);
    SyncAxisControls(false, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
    if (!Initialising) DrawPreview();
    pEditH->SetEnabled(false);
  }
  return index;
}

void TStopFireDlg2::SetFireLimitText(int index) {
  if (index >= 0 && index < 4) FireLimit = FireLimitText(index);
}

// A limit the box already lists is kept. Otherwise the first limit the record offers is taken;
// without `fallback` it stops there, which suits LoadCatalogue, where the box is not filled yet.
void TStopFireDlg2::SetFireLimitFromRecord(bool fallback,
                                           const CRecordSFX& record) {
  vcl::TStringList* items = pComboBoxFire->Items();
  if (items->IndexOf(FireLimit.c_str()) >= 0) {
    SelectComboItemStr(pComboBoxFire, FireLimit.c_str());
    return;
  }
  for (int i = 0; i < 4; ++i)
    if (OffersFireLimit(record, i)) {
      FireLimit = FireLimitText(i);
      break;
    }
  if (!fallback) return;
  // The record's limit may be absent from the box as well, so the first item is taken, or "-1"
  // when the box is empty. FireLimit then agrees with what the box can show.
  if (items->IndexOf(FireLimit.c_str()) < 0)
    FireLimit = items->Count() > 0 ? items->Strings(0).c_str() : "-1";
  SelectComboItemStr(pComboBoxFire, FireLimit.c_str());
}

// ---------------------------------------------------------------------------
// Initialisation and result
// ---------------------------------------------------------------------------
void TStopFireDlg2::InitControls() {
  // The form and the grid captions.
  Initialising = 1;
  TCommonDlg2::InitControls();
  SetGridCaptions();
  // The catalogue rows.
  LoadCatalogue();
  if (!TableOpen) {
    // Nothing to choose from: the boxes stay empty and the record as it
    // was; only Cancel and Help are left.
    Initialising = 0;
    ShowEmptyPreview();
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
             pButtonOk, pButtonHar, pButtonCalc, pEditH})
      c->SetEnabled(false);
    return;
  }
  // The size and option boxes, and the marks for the flow.
  FillSizeLists(true);
  // Must follow FillSizeLists, because the options are gathered from the Candidates it builds.
  FillOptionLists();
  // Initialising is still set, so the first pass searches with the record's own choices and draws
  // nothing; the preview is drawn once, at the end.
  pButtonCalcClick(false);
  // The placement boxes.
  SyncPointControls(true);
  // The placement boxes come after the selection because SyncTurnControls reads the installation
  // and the sides A and B from Current, which the selection may have replaced.
  SyncTurnControls(true, pCheckBoxRotor, pCheckBoxTurn, pCheckBoxNos,
                   pCheckBoxCut, pEditH);
  SyncAxisControls(true, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
  SyncInDuctControls(true, pCheckBoxCut, pEditH);
  Initialising = 0;
  double height = 0;
  ShowMountingHeight(&Params, &LayerView, pEditH, &height);
  // The mounting height is displayed but not edited here. The sync helpers receive pEditH as a
  // dependent control, so it is switched off again after they have run.
  pEditH->SetEnabled(false);
  DrawPreview();
}

void TStopFireDlg2::SetGridCaptions() {
  pGrid->SetColCount(6);
  const int ids[] = {ids::kLengthText,
                     ids::kEmbeddingDepthText,
                     ids::kResponseTemperatureText,
                     ids::kAirFlowText,
                     ids::kHousingMaterialText,
                     ids::kMassMText};
  for (int i = 0; i < 6; ++i) Grid().SetCaptionFit(i, DicText(ids[i]));
}

void TStopFireDlg2::StoreResult() {
  // Without a table the boxes are empty, and storing them would overwrite the element's values.
  if (!TableOpen) return;
  Params.L3 = GetFireLimitIndex(FireLimit);
  // Params.catDensity carries the air flow in these dialogs; LoadCatalogue and FillOptionLists
  // read it back as such.
  Params.catDensity = static_cast<float>(Flow());
  SetFireDamperParams(&Params, &Current);
}

// ---------------------------------------------------------------------------
// Catalogue and size lists
// ---------------------------------------------------------------------------
bool TStopFireDlg2::ReadRows(std::vector<CRecordSFX>* rows) {
  return ReadFireDamperCatalogue(kRoundFireDamper, rows);
}

// Walks the table once, settling Current while collecting rows and purposes. The first row
// normally settles it, since chosen() then holds and the two branches that fill Current are
// skipped for later rows.
void TStopFireDlg2::LoadCatalogue() {
  std::vector<CRecordSFX> table;
  TableOpen = ReadRows(&table);
  if (TableOpen && table.empty()) ReportEmptyCatalogue(ElementType);
  Rows.clear();
  pComboBoxIspNazn->Items()->Clear();
  ElementParams& p = Params;
  // A record counts as chosen once it has a purpose and a size. Purpose 0 is a valid code, hence
  // the limit of -0.1: purpose 0 with size 100 is chosen, purpose 0 with size 0 is not.
  auto chosen = [this] {
    const float purpose = Current.nIsp, size = Current.size1;
    return !(purpose < -0.1f || size < 0.1f);
  };
  const bool editing = HostEditedMacro() != 0;
  for (const CRecordSFX& row : table) {
    // a. A new damper starts from the remembered one, or the first row.
    if (!chosen() && !editing) {
      if (GlobalVent) GlobalVent->LoadTypeDefaults(ElementType, &p);
      // A name shorter than two characters means that no damper is remembered, so the catalogue
      // row itself becomes the record. Otherwise the record is rebuilt field by field from the
      // remembered values.
      if (std::strlen(FieldText(p.mat.name).c_str()) < 2) {
        Current = row;
        SetFireLimitFromRecord(false, row);
      } else {
        Current.nIsp = static_cast<float>(p.mat.code);
        CopyText(Current.MK_STOP, FieldText(p.mat.name).c_str());
        const double d = p.end[0].A;
        // A remembered diameter or side below 1 is replaced by 100, which also makes chosen()
        // accept the size and ends the restoring.
        Current.size1 = static_cast<float>(d < 1 ? 100.0 : d);
        Current.nSet = p.mat.thickness;
        Current.nMotor = p.variant;
        SetFireLimitText(RoundHalfAway(p.L3));
      }
      // Permits the single retry in pButtonCalcClick, since remembered values may no longer match
      // any catalogue row.
      DefaultsRestored = 1;
    }
    // b. The flow of the damper's own row lies in its range.
    if (FieldText(row.MK_STOP) == FieldText(Current.MK_STOP)) {
      Current.Min_Work = row.Min_Work;
      Current.Max_Work = row.Max_Work;
      const double q = p.catDensity, low = row.Min_Work, high = row.Max_Work;
      // A flow outside the range, widened by 0.11 at both ends, is replaced by the middle. For
      // 200-1000, a stored 0 becomes 600 while 1000.1 is kept. The negated comparison also catches
      // a value that is not a number.
      if (!(q >= 0.1) || q > high + 0.11 || q < low - 0.11)
        p.catDensity = static_cast<float>((low + high) / 2);
    }
    // c. An edited damper without a record takes it from its values.
    if (!chosen() && editing) {
      Current.nIsp = static_cast<float>(p.mat.code);
      // A rotated damper has its sides exchanged in the element, so they are swapped back to the
      // catalogue's order. With A 300 and B 500 at the first end, a turned rectangular damper
      // gives size1 500 and size2 300.
      const bool turned = p.rotation != 0;
      const double A1 = p.end[0].A, B1 = p.end[0].B, A3 = p.end[2].A,
                   B3 = p.end[2].B;
      if (ElementType == kRectFireDamper) {
        Current.size1 = static_cast<float>(turned ? B1 : A1);
        Current.size2 = static_cast<float>(turned ? A1 : B1);
        Current.A = Current.size1;
        Current.B = Current.size2;
      } else {
        // A round damper has its diameter at the first end and its rectangular sides A and B at
        // the third, so only the latter are affected by the rotation.
        Current.size1 = static_cast<float>(A1);
        Current.size2 = 0;
        Current.A = static_cast<float>(turned ? B3 : A3);
        Current.B = static_cast<float>(turned ? A3 : B3);
      }
      Current.nSet = p.mat.thickness;
      Current.nMotor = p.variant;
      CopyText(Current.MK_STOP, FieldText(p.mat.name).c_str());
      Current.L = static_cast<float>(p.L);
      Current.L1 = static_cast<float>(p.R);
      CopyText(Current.MK_Motor, FieldText(p.mat.text2).c_str());
      Current.m = p.mass;
    }
    // The purpose list and the rows kept.
    AddPurposeItem(RoundHalfAway(row.nIsp));
    Rows.push_back(row);
  }
  const int purpose = RoundHalfAway(Current.nIsp);
  // The rounded purpose is used as an index into the purpose names; one outside the list leaves
  // the box without a new selection.
  if (purpose >= 0 && purpose < Purposes()->Count())
    SelectComboItemStr(pComboBoxIspNazn, Purposes()->Strings(purpose));
}

// Leaves size2 alone, so for round dampers the size comparison in pButtonCalcClick finds no change
// and only a new purpose rebuilds the diameter list.
void TStopFireDlg2::ReadSectionSizes() {
  Current.size1 = static_cast<float>(ControlWhole(pComboBoxS1));
}

// Candidates are rows of the current purpose and size that have a mark; the box gets the diameters
// of all rows of that purpose. A new diameter therefore needs new candidates but not a new list,
// which is what `rebuild` separates.
void TStopFireDlg2::FillSizeLists(bool rebuild) {
  pButtonCalc->SetEnabled(true);
  Candidates.clear();
  std::vector<CRecordSFX> sized;
  const float purpose = Current.nIsp, size = Current.size1;
  for (const CRecordSFX& r : Rows) {
    if (!Near(r.nIsp, purpose)) continue;
    if (Near(r.size1, size) && r.MK_STOP[0]) Candidates.push_back(r);
    if (r.size1 > 0.1f) sized.push_back(r);
  }
  if (rebuild) SideBox(pComboBoxS1, SideA).Show(sized, size);
}

void TStopFireDlg2::FillOptionLists() {
  // Empty boxes.
  for (vcl::TComboBox* b : {pComboBoxSet, pComboBoxFire, pComboBoxPr})
    b->Items()->Clear();
  // The installations, drives and fire limits of the candidates.
  bool limits[4] = {};
  for (const CRecordSFX& c : Candidates) {
    const std::string set = GetInstallationName(RoundHalfAway(c.nSet));
    if (!set.empty()) AddAbsent(pComboBoxSet->Items(), set.c_str());
    const std::string drive = GetDriveName(RoundHalfAway(c.nMotor));
    if (!drive.empty()) AddAbsent(pComboBoxPr->Items(), drive.c_str());
    for (int i = 0; i < 4; ++i) limits[i] = limits[i] || OffersFireLimit(c, i);
  }
  // The record's choices selected.
  SelectComboItemStr(pComboBoxSet,
                     GetInstallationName(RoundHalfAway(Current.nSet)).c_str());
  // Limits are added by index rather than as the candidates come, so the box keeps one order
  // whatever the order of the rows.
  for (int i = 0; i < 4; ++i)
    if (limits[i]) pComboBoxFire->Items()->Add(FireLimitText(i));
  // Current is passed with the fallback on, so a limit that these candidates do not offer gives
  // way to one that the box does list.
  SetFireLimitFromRecord(true, Current);
  SelectComboItemStr(pComboBoxPr,
                     GetDriveName(RoundHalfAway(Current.nMotor)).c_str());
  // The flow.
  pEditWork->SetText(Whole(Params.catDensity));
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------
bool TStopFireDlg2::MatchesOptions(const CRecordSFX& c) {
  // Compares a candidate with what the boxes show, not with Current, so the boxes must be filled
  // and selected before this is called. GetInstallationIndex may also adjust the binding on the
  // way.
  return RoundHalfAway(c.nSet) == GetInstallationIndex() &&
         OffersFireLimit(c, GetFireLimitIndex(pComboBoxFire->Text().c_str())) &&
         Near(c.nMotor, GetDriveIndex(pComboBoxPr->Text().c_str()));
}

// Runs the search from flow and choices to marks. `button` is true only for the Calculate button,
// and it alone brings up an explanation when nothing fits.
void TStopFireDlg2::pButtonCalcClick(bool button) {
  if (!TableOpen) return;
  bool retried = false;
  bool matched = false;
  const CRecordSFX* nearest = nullptr;
  // Runs once, or twice when the dialog opens on remembered values that give no mark; `retried`
  // prevents a third pass.
  for (;;) {
    // The flow asked for.
    const double q = Flow();
    Params.catDensity = static_cast<float>(q);
    // The choices of the boxes, the size lists refilled when the purpose or a
    // size changed.
    if (!Initialising || retried) {
      // On opening, the first pass trusts the record; the retry and later calls read the boxes
      // instead. The old purpose and size2 are kept to tell whether the size lists must be
      // rebuilt.
      const float purpose = Current.nIsp, size2 = Current.size2;
      Current.nIsp = static_cast<float>(SelectedPurposeCode());
      ReadSectionSizes();
      Current.nSet = static_cast<float>(GetInstallationIndex());
      FireLimit = pComboBoxFire->Text().c_str();
      Current.nMotor =
          static_cast<float>(GetDriveIndex(pComboBoxPr->Text().c_str()));
      const float purposeNow = Current.nIsp, size2Now = Current.size2;
      // size1 is not compared: the round list does not depend on the diameter chosen, and the
      // rectangular dialog rebuilds its lists in pComboBoxS1Change before coming here.
      FillSizeLists(std::fabs(purposeNow - purpose) > 0.1f ||
                    std::fabs(size2Now - size2) > 0.1f);
      FillOptionLists();
    }
    // The marks of the candidates that hold the flow, and the nearest range.
    pComboBoxMarka->Items()->Clear();
    matched = false;
    nearest = nullptr;
    double nearestDistance = 0;
    // Options are tested before flow, so `matched` can be true with no mark listed. That tells a
    // missing execution from a flow outside every matching range.
    for (const CRecordSFX& c : Candidates) {
      if (!MatchesOptions(c)) continue;
      matched = true;
      if (HoldsFlow(c, q)) AddAbsent(pComboBoxMarka->Items(), Mark(c));
      const float low = c.Min_Work, high = c.Max_Work;
      // Distance is measured to both ends of the range. For a flow of 1210, the range 200-1000
      // gives 210 and 300-1100 gives 110, so the second is the one named in the message.
      for (double d : {std::fabs(q - low), std::fabs(q - high)})
        if (!nearest || d < nearestDistance) {
          nearest = &c;
          // Distances are stored without their fraction: after 10.4 is kept as 10, a later 10.2
          // does not replace it, so near ties stay with the earlier row.
          nearestDistance = std::trunc(d);
        }
    }
    // On opening, one retry with the first row when the remembered damper gives
    // no mark.
    if (Initialising && !retried && pComboBoxMarka->Items()->Count() == 0 &&
        DefaultsRestored) {
      retried = true;
      continue;
    }
    break;
  }
  // Calculate stays off until the input changes again.
  pButtonCalc->SetEnabled(!button);
  // No mark: why, on request; no characteristic and no OK.
  if (pComboBoxMarka->Items()->Count() == 0) {
    if (button) {
      AnsiString text;
      // Without a row matching the options there is no range to suggest, so the message speaks of
      // the execution; otherwise it names the nearest range.
      if (!matched || !nearest) {
        text = DicText(ids::kNoDamperExecutionText) + "\n" +
               DicText(ids::kChangeConditionsText);
      } else {
        const float low = nearest->Min_Work, high = nearest->Max_Work;
        text = DicText(ids::kNoDamperFlowText) + "\n" +
               DicText(ids::kNearestRangeText) +
               AnsiString::Format(" %.0f-%.0f %s.\n", static_cast<double>(low),
                                  static_cast<double>(high),
                                  DicText(ids::kFlowUnitText).c_str()) +
               DicText(ids::kChangeConditionsText);
      }
      HostErrorMessage(text.c_str());
    }
    pButtonHar->SetEnabled(false);
    pButtonOk->SetEnabled(false);
    ShowEmptyPreview();
    return;
  }
  // A mark: the record takes it and the preview shows it.
  pButtonHar->SetEnabled(true);
  pButtonOk->SetEnabled(Editable());
  // The previous mark survives a change of flow or options if it still fits; otherwise the first
  // listed mark replaces it.
  if (pComboBoxMarka->Items()->IndexOf(Mark(Current)) < 0)
    CopyText(Current.MK_STOP, pComboBoxMarka->Items()->Strings(0).c_str());
  SelectComboItemStr(pComboBoxMarka, Mark(Current));
  // Replaces the rest of Current with the row of that mark; up to here only the mark's text has
  // been set, so the preview has to wait for it.
  ApplyMark();
  if (!Initialising) DrawPreview();
}

void TStopFireDlg2::pComboBoxMarkaChange() {
  // Candidates are still valid when only the mark changes, so the row is looked up among them
  // without a new search.
  CopyText(Current.MK_STOP, pComboBoxMarka->Text().c_str());
  ApplyMark();
}

void TStopFireDlg2::ApplyMark() {
  // The zeros remain if no row is found, so the grid does not go on showing the previous damper.
  for (int c = 0; c < pGrid->ColCount(); ++c) SetGridValue(c, "0");
  const double q = Flow();
  const std::string mark = FieldText(Current.MK_STOP);
  const CRecordSFX* found = nullptr;
  // The mark alone need not identify a row, so the options and the flow must match too; the first
  // such row wins.
  for (const CRecordSFX& c : Candidates)
    if (FieldText(c.MK_STOP) == mark && MatchesOptions(c) && HoldsFlow(c, q)) {
      found = &c;
      break;
    }
  if (!found) return;
  Current = *found;
  // Runs without showing the form, to bring the loss and position in Params in line with the new
  // row.
  RunCharacteristic(false);
  // The boxes are filled again from the new Current. This also rewrites the flow box from
  // Params.catDensity, which is why pButtonCalcClick stores the flow there first.
  FillOptionLists();
  const CRecordSFX& r = Current;
  SetGridValue(0, Whole(r.L));
  SetGridValue(1, Whole(r.L1));
  pGrid->SetCells(2, 1, AnsiString(FieldText(r.To).c_str()));
  SetGridRange(3, Whole(r.Min_Work), Whole(r.Max_Work));
  pGrid->SetCells(4, 1, ReadMtrEntry(RoundHalfAway(r.Mat)).c_str());
  SetGridValue(5, Whole(r.m));
}

void TStopFireDlg2::RunCharacteristic(bool show) {
  const AnsiString caption = Caption() + " " + pComboBoxMarka->Text();
  // Loss and position pass through locals in both directions: the form starts from the values kept
  // in Params, and whatever it leaves is written back, even when it is not shown.
  double loss = Params.mat.density;
  int16_t position = Params.end[2].dirCode;
  RunFormPaintVR(caption, ElementType, show, FieldText(Current.JPG).c_str(),
                 Current.Min_Work, Current.Max_Work, Flow(), &loss, &position,
                 ElementType == kRoundFireDamper ? 2068 : 2070);
  Params.mat.density = static_cast<float>(loss);
  Params.end[2].dirCode = position;
}

void TStopFireDlg2::CheckDutyValues() {
  pButtonCalc->SetEnabled(true);
  // The same range test as the choice: a flow the chosen type size takes
  // keeps it.
  const double q = ControlWhole(pEditWork);
  // With a range of 200-1000, typing 900 keeps the marks, while 1200 clears them and switches OK
  // off, so a flow that does not fit cannot be confirmed with the old mark.
  if (!HoldsFlow(Current, q) && pComboBoxMarka->Items()->Count() > 0) {
    pComboBoxMarka->Items()->Clear();
    ShowEmptyPreview();
    pButtonOk->SetEnabled(false);
  }
  TCommonDlg2::CheckDutyValues();
}

void TStopFireDlg2::DrawPreview() {
  if (!pShowPanel) return;
  // An empty mark list means that Current matches no valid choice, so its geometry is not drawn.
  if (!TableOpen || pComboBoxMarka->Items()->Count() == 0) {
    ShowEmptyPreview();
    return;
  }
  // The preview is built from Params alone, so the current record must be transferred first.
  SetFireDamperParams(&Params, &Current);
  const HostRef group = CStopFireX::BuildPreviewGroup(Params, ElementType);
  if (group)
    ShowPreviewGroup(group);
  else
    ShowEmptyPreview();
}

// ---------------------------------------------------------------------------
// View and binding
// ---------------------------------------------------------------------------
void TStopFireDlg2::SyncTurnControls(bool toControls,
                                     vcl::TCheckBox* rotationBox,
                                     vcl::TCheckBox* sideBox,
                                     vcl::TCheckBox* axisBox,
                                     vcl::TCheckBox* inDuctBox,
                                     vcl::TControl* inDuctDependent) {
  ElementParams& p = Params;
  const int installation = RoundHalfAway(Current.nSet);
  // In plan the installation alone decides the binding. In section an existing binding is kept,
  // except that installation 2 loses it when the element's angle does not fit.
  if (LayerView.section == 0) {
    p.binding = installation == 2 ? 1 : 0;
  } else if (installation == 2 && !FireDamperAngleFits(2, p.angle)) {
    p.binding = 0;
  }
  p.placeMode = 0;
  // The binding and place mode are settled before this call because the shared routine works on
  // the same Params.
  TCommonDlg::SyncTurnControls(toControls, rotationBox, sideBox, axisBox,
                               inDuctBox, inDuctDependent);
  if (p.binding == 0) {
    // Turning makes no difference to equal sides: the box is enabled for 500 x 300 and disabled
    // for 500 x 500. With another binding it stays as the shared routine left it.
    const float A = Current.A, B = Current.B;
    pCheckBoxRotor->SetEnabled(std::fabs(A - B) > 0.1f);
  }
  pEditH->SetEnabled(false);
  // Installations 1 and 2 dictate the binding in GetInstallationIndex, so the axis is the user's
  // choice only for installation 0.
  pCheckBoxNos->SetEnabled(installation == 0);
}

void TStopFireDlg2::SyncPointControls(bool toControls) {
  SyncThreePointControls(toControls, pRadioButtonPoint3, pCheckBoxCut, false,
                         pEditH, ElementType == kRectFireDamper);
  pEditH->SetEnabled(false);
}

void TStopFireDlg2::pCheckBoxRotorMouseUp() {
  SyncTurnControls(false, pCheckBoxRotor, pCheckBoxTurn, pCheckBoxNos,
                   pCheckBoxCut, pEditH);
  if (!Initialising) DrawPreview();
  pEditH->SetEnabled(false);
}

void TStopFireDlg2::pCheckBoxNosMouseUp() {
  SyncAxisControls(false, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
  DrawPreview();
}

void TStopFireDlg2::pRadioButtonPoint3MouseUp() { SyncPointControls(false); }

void TStopFireDlg2::pCheckBoxCutMouseUp() {
  SyncInDuctControls(false, pCheckBoxCut, pEditH);
  pEditH->SetEnabled(false);
}

void TStopFireDlg2::pButtonHarClick() { RunCharacteristic(true); }

// ---------------------------------------------------------------------------
// TStopFireDlg
// ---------------------------------------------------------------------------
TStopFireDlg::TStopFireDlg(vcl::TComponent* owner, const ElementParams& params,
                           int mode)
    : TStopFireDlg2(owner, params, mode, kRectFireDamper) {
  // The base constructor has already built the shared controls and set the round damper's texts;
  // these calls replace them and add the second side.
  SetName("StopFireDlg");
  SetCaption(FormText("Клапан огнезадерживающий прямоугольного сечения"));
  SetHelpTopic(kRectDamperTopic);
  pLabelS1->SetCaption(DicText(ids::kLargerSideText));
  pLabelH1 = Make<vcl::TLabel>("pLabelH1", pGroupPar, 8, 76, 110, 13);
  pLabelH1->SetCaption(DicText(ids::kSmallerSideText));
  pComboBoxH1 = Make<vcl::TComboBox>("pComboBoxH1", pGroupPar, 124, 70, 92, 21);
  pComboBoxH1->SetStyle(vcl::csDropDownList);
  // Replaces the base handler, because a new larger side must first refill the list of smaller
  // sides.
  pComboBoxS1->OnChange = [this](vcl::TObject*) { pComboBoxS1Change(); };
  pComboBoxH1->OnChange = [this](vcl::TObject*) { pButtonCalcClick(false); };
}

bool TStopFireDlg::ReadRows(std::vector<CRecordSFX>* rows) {
  return ReadFireDamperCatalogue(kRectFireDamper, rows);
}

void TStopFireDlg::ReadSectionSizes() {
  Current.size1 = static_cast<float>(ControlWhole(pComboBoxS1));
  Current.size2 = static_cast<float>(ControlWhole(pComboBoxH1));
}

// Does for two sides what the base does for a diameter, and may also replace Current when its
// section is not in the catalogue. Heights depend on the chosen side A, so they are gathered anew
// in each pass.
void TStopFireDlg::FillSizeLists(bool rebuild) {
  pButtonCalc->SetEnabled(true);
  bool sameUsed = false, firstUsed = false;
  std::vector<CRecordSFX> sides, heights;
  // A section no row has settles on the first row listed with its side A,
  // or on the first row listed: at most three passes.
  for (int pass = 0; pass < 3; ++pass) {
    Candidates.clear();
    sides.clear();
    heights.clear();
    const float purpose = Current.nIsp, A = Current.size1, B = Current.size2;
    for (const CRecordSFX& r : Rows) {
      if (!Near(r.nIsp, purpose)) continue;
      const float rA = r.size1, rB = r.size2;
      const bool ofA = Near(rA, A);
      if (ofA && Near(rB, B) && r.MK_STOP[0]) Candidates.push_back(r);
      if (rA > 0.1f) sides.push_back(r);
      // Only sections whose second side does not exceed the first are offered: with side 500, 300
      // and 500 are listed but 600 is not.
      if (ofA && r.MK_STOP[0] && rA + 0.1f > rB && rB > 0.1f)
        heights.push_back(r);
    }
    // Without `rebuild` the section is taken as given, and Candidates may stay empty;
    // pButtonCalcClick then reports that no execution matches.
    if (!Candidates.empty() || !rebuild) break;
    // With rows 500 x 300, 500 x 400 and 600 x 400, a request for 500 x 600 settles on 500 x 300,
    // and so does 700 x 400, through the first row. The two flags are needed because a row without
    // a mark can be picked here yet yield no candidate, which would otherwise repeat for ever.
    const CRecordSFX* same = FirstListedOfSide(sides, A);
    if (same && !sameUsed) {
      sameUsed = true;
      // Copies the whole row, so mark, installation and drive change along with the size. The copy
      // is taken before the next pass clears the vector that `same` points into.
      Current = *same;
    } else if (!sides.empty() && !firstUsed) {
      firstUsed = true;
      Current = sides.front();
    } else {
      break;
    }
  }
  if (!rebuild) return;
  SideBox(pComboBoxS1, SideA).Show(sides, Current.size1);
  SideBox(pComboBoxH1, SideB).Show(heights, Current.size2);
}

void TStopFireDlg::pComboBoxS1Change() {
  // Only side A is read; the smaller side still belongs to the old section. Going from 500 x 300
  // to 600, where only 600 x 400 exists, FillSizeLists settles on 400 before pButtonCalcClick
  // reads both boxes.
  Current.size1 = static_cast<float>(ControlWhole(pComboBoxS1));
  FillSizeLists(true);
  pButtonCalcClick(false);
}

// ---------------------------------------------------------------------------
// Runners
// ---------------------------------------------------------------------------
namespace {

// Works on the dialog's own copies of the parameters and record; the caller's are written only
// after the dialog is accepted, so a false return leaves them unchanged.
template <class Dlg>
bool RunFireDamperDialog(int mode, ElementParams* params, CRecordSFX* record) {
  if (!params || !record) return false;
  auto dialog = MakeDutyDialog<Dlg>(vcl::Application, *params, mode);
  // Must precede the run, since InitControls decides from Current whether a damper is already
  // chosen.
  dialog->Current = *record;
  if (!dialog->RunUntilValid()) return false;
  dialog->StoreResult();
  SetFireDamperParams(&dialog->Params, &dialog->Current);
  *params = dialog->Params;
  *record = dialog->Current;
  return true;
}

}  // namespace

bool RunRoundFireDamperDialog(int mode, ElementParams* params,
                              CRecordSFX* record) {
  return RunFireDamperDialog<TStopFireDlg2>(mode, params, record);
}

bool RunRectFireDamperDialog(int mode, ElementParams* params,
                             CRecordSFX* record) {
  return RunFireDamperDialog<TStopFireDlg>(mode, params, record);
}

bool RunFireDamperParams(CElement& element, int mode) {
  // An element that is not a fire damper yields false without opening a dialog.
  auto* damper = dynamic_cast<CStopFireX*>(&element);
  if (!damper) return false;
  // The dialog edits a copy, which goes back to the damper only after OK.
  CRecordSFX record = damper->Record();
  if (!(damper->Type() == kRoundFireDamper
            ? RunRoundFireDamperDialog(mode, &damper->Params(), &record)
            : RunRectFireDamperDialog(mode, &damper->Params(), &record)))
    return false;
  damper->Record() = record;
  // Comes last, once both the new parameters and the new record are in the element.
  damper->RefreshFireLimit();
  return true;
}

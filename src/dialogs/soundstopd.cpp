/*
 * Lets the user choose a duct silencer from a catalogue by flow and air speed, with one dialog for
 * rectangular ducts and a derived one for round ducts. A runner gives the dialog copies of the
 * element's parameters and record. InitControls fills the boxes, and SelectSilencer filters
 * AllRows by purpose, design, execution and required free area into Candidates, which run parallel
 * to the items of the mark box. The chosen row lives in Current, and DrawPreview carries it into
 * Params. A change of duty empties the mark box until the selection runs again. The runner copies
 * the result back after the dialog is accepted.
 */
#include "soundstopd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aeroklapan.h"
#include "commdlg.h"
#include "dlgkit.h"
#include "dlgservices.h"
#include "elemtypes.h"
#include "emptytable.h"
#include "globalvent.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "ventosd4.h"

using vcl::AnsiString;

namespace {

constexpr int kRectSilencerTopic = 2073;
constexpr int kRoundSilencerTopic = 2071;
// The design texts have consecutive ids, so adding them in order makes an index in DesignNames
// equal to a row's IspKon code, 0 to 3.
constexpr int kFirstDesignText = ids::kSilencerDesign0Text;
constexpr int kDesignCount = 4;

// The text of a row's mark, which serves as the key of the mark box: items are added, looked up
// and selected by it.
AnsiString Mark(const CSHSoundStopCom& r) {
  return AnsiString(FieldText(r.MK).c_str());
}

// A variant read as coaxial (0) or offset (1): 2 counts as coaxial, 20 and
// 21 as 0 and 1.
int PlainVariant(int v) {
  if (v == 2 || v == 20) return 0;
  if (v == 21) return 1;
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// TSoundStopDlg
// ---------------------------------------------------------------------------
TSoundStopDlg::TSoundStopDlg(vcl::TComponent* owner,
                             const CSHSoundStopCom& record,
                             const ElementParams& params, int mode)
    : TCommonDlg2(owner), DesignNames(std::make_unique<vcl::TStringList>()) {
  SetName("SoundStopDlg");
  SetCaption(FormText("Шумоглушитель прямоугольного сечения"));
  SetHelpTopic(kRectSilencerTopic);
  // Mode 10 opens the dialog for viewing: the code that enables the OK button and the view boxes
  // asks Editable() first.
  if (mode == 10) SetEditable(false);
  // While Ready is 0 the change handlers that test it do nothing, so filling the boxes starts no
  // selection.
  Ready = 0;
  for (int i = 0; i < kDesignCount; ++i)
    DesignNames->Add(DicText(kFirstDesignText + i));
  // The dialog edits its own copies, so a cancelled dialog leaves the caller's parameters and
  // record as they were.
  Params = params;
  Current = record;

  // A silencer is chosen by flow and speed, so the inherited pressure controls are hidden and a
  // speed row is made in the same group.
  pLabelProductivity->SetCaption(FormText("Расход"));
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           pLabelPressure, pEditPres, pButtonPres, pUpDownPres})
    c->SetVisible(false);
  pLabelSpeed = Make<vcl::TLabel>("pLabelSpeed", pGroupPar, 8, 50, 110, 13);
  pLabelSpeed->SetCaption(FormText("Скорость, м/с"));
  pEditSpeed = Make<vcl::TEdit>("pEditSpeed", pGroupPar, 124, 46, 76, 21);
  pEditSpeed->SetText("4");
  pEditSpeed->SetMaxLength(33);
  pUpDownSpeed = Make<vcl::TUpDown>("pUpDownSpeed", pGroupPar, 200, 46, 16, 21);
  // The lower limit agrees with ReadDuty, which puts 1 in place of a speed near zero.
  pUpDownSpeed->SetMin(1);
  pUpDownSpeed->SetMax(32456);
  pUpDownSpeed->SetPosition(4);
  pUpDownSpeed->SetAssociate(pEditSpeed);

  GroupBox2 = Make<vcl::TGroupBox>("GroupBox2", this, 8, 154, 264, 46);
  GroupBox2->SetCaption(FormText("Конструктивное исполнение"));
  pComboBoxIspKonstr =
      Make<vcl::TComboBox>("pComboBoxIspKonstr", GroupBox2, 8, 16, 248, 21);
  pComboBoxIspKonstr->SetStyle(vcl::csDropDownList);
  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", this, 8, 204, 264, 46);
  GroupBox1->SetCaption(FormText("Типоразмер шумоглушителя"));
  pComboBoxMarka =
      Make<vcl::TComboBox>("pComboBoxMarka", GroupBox1, 8, 16, 248, 21);
  pComboBoxMarka->SetStyle(vcl::csDropDownList);

  pGroupVid = Make<vcl::TGroupBox>("pGroupVid", this, 384, 240, 104, 92);
  pGroupVid->SetCaption(FormText("Вид"));
  pCheckBoxNos = Make<vcl::TCheckBox>("pCheckBoxNos", pGroupVid, 8, 16, 92, 17);
  pCheckBoxNos->SetCaption(FormText("Сменить  ось"));
  pCheckBoxRotor =
      Make<vcl::TCheckBox>("pCheckBoxRotor", pGroupVid, 8, 36, 92, 17);
  pCheckBoxRotor->SetCaption(FormText("Повернуть"));
  pCheckBoxTurn =
      Make<vcl::TCheckBox>("pCheckBoxTurn", pGroupVid, 8, 56, 92, 17);
  pCheckBoxTurn->SetCaption(FormText("Сменить направления"));
  pButtonRotor = Make<vcl::TButton>("pButtonRotor", pGroupVid, 8, 72, 40, 17);
  pButtonRotor->SetVisible(false);
  pCheckBoxCut = Make<vcl::TCheckBox>("pCheckBoxCut", this, 8, 256, 260, 17);
  pCheckBoxCut->SetCaption(FormText("Вставка с разрывом воздуховода"));

  // The handlers are attached after the starting texts are set, so setting those texts does not
  // run them.
  pComboBoxIspNazn->OnChange = [this](vcl::TObject*) {
    pComboBoxIspNaznChange();
  };
  pComboBoxIspKonstr->OnChange = [this](vcl::TObject*) {
    pComboBoxIspKonstrChange();
  };
  pComboBoxMarka->OnChange = [this](vcl::TObject*) { pComboBoxMarkaChange(); };
  pButtonCalc->OnClick = [this](vcl::TObject*) { pButtonCalcClick(); };
  pButtonHar->OnClick = [this](vcl::TObject*) { pButtonHarClick(); };
  pEditWork->OnChange = [this](vcl::TObject*) {
    CheckDutyValues();
    pEditDutyChange();
  };
  pEditSpeed->OnChange = [this](vcl::TObject*) { pEditDutyChange(); };
  pEditSpeed->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(9, key, false, false, pEditSpeed->Text());
  };
  pEditSpeed->OnKeyUp = [this](vcl::TObject*, uint16_t&, vcl::TShiftState) {
    pEditSpeedKeyUp();
  };
  // The four view boxes share one handler because it reads them together and rebuilds the options
  // from the whole set.
  for (vcl::TCheckBox* b :
       {pCheckBoxNos, pCheckBoxRotor, pCheckBoxTurn, pCheckBoxCut})
    b->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState,
                          int, int) { pCheckBoxMouseUp(); };
  pEditH->OnKeyPress = [this](vcl::TObject*, char& key) {
    FilterNumberKey(9, key, true, true, pEditH->Text());
  };
  pEditH->OnChange = [this](vcl::TObject*) { pEditHChange(); };
  pGrid->SetScrollBars(vcl::ssHorizontal);
  ReadDuty();
}

TSoundStopDlg::~TSoundStopDlg() = default;

// Reads the duty from the boxes and derives the free area needed, in square metres: hourly flow
// divided by speed in m/s times 3600. A flow of 3600 at 4 m/s needs 3600 / (4 * 3600) = 0.25. A
// speed under 0.1, as from a zero entry, becomes 1 both in the member and in the box, which keeps
// the division defined.
void TSoundStopDlg::ReadDuty() {
  Flow = ControlFinite(pEditWork);
  Speed = ControlWhole(pEditSpeed);
  if (Speed < 0.1) {
    Speed = 1;
    pEditSpeed->SetText("1");
  }
  RequiredArea = Flow / (Speed * 3600.0);
}

// Returns the design code, or -1 with nothing selected. The code is found by text because the box
// lists just the designs present in the rows: if it holds designs 1 and 3, its second item has
// index 1 but means code 3.
int TSoundStopDlg::SelectedDesign() const {
  if (pComboBoxIspKonstr->ItemIndex() < 0) return -1;
  return DesignNames->IndexOf(pComboBoxIspKonstr->Text());
}

// ---------------------------------------------------------------------------
// Initialisation and result
// ---------------------------------------------------------------------------
void TSoundStopDlg::InitControls() {
  // The order below matters: the record and duty come first, then the purposes, then the designs
  // of the chosen purpose, and then the marks, since each list is filtered by the choice before
  // it. Ready turns 1 at the very end.
  Ready = 0;
  TCommonDlg2::InitControls();
  ElementParams& p = Params;
  // A record counts as filled when it has a purpose code that is not negative and a mark that is
  // not empty.
  const bool existing = Current.IspNaz >= 0 && Current.MK[0] != 0;
  bool haveRecord = existing;
  if (existing) {
    // Both pairs of sides are ordered by the same rotation, through local copies because the
    // helper changes its arguments through pointers.
    float s = Current.s, h = Current.h, s3 = Current.s3, h3 = Current.h3;
    OrderSectionSides(p.rotation, &s, &h);
    OrderSectionSides(p.rotation, &s3, &h3);
    Current.s = s;
    Current.h = h;
    Current.s3 = s3;
    Current.h3 = h3;
    // Tells the height step at the end to read the height from the stored coordinate instead of
    // asking for a default one.
    DefaultsRestored = 0;
  } else {
    if (GlobalVent) GlobalVent->LoadTypeDefaults(ElementType, &p);
    // A new element whose first end already has a size gets its record from the parameters and is
    // then treated like an existing one. Without a size haveRecord stays false, and SelectSilencer
    // later takes the first fitting row. Sides are put in order just when B is set too, since a
    // round section has one dimension.
    if (p.end[0].A > 0.1) {
      if (p.end[0].B > 0.1) {
        OrderEnd1Sides(&p);
        OrderEnd3Sides(&p);
      }
      double flow = 0;
      int speed = 0;
      GetSilencerRecord(&Current, &flow, &speed, &p);
      Flow = flow;
      Speed = speed;
      haveRecord = true;
    }
    DefaultsRestored = 1;
    if (LayerView.section != 0) p.angle = 0;
  }
  // 3. Insertion into a duct of the silencer's section.
  const bool ducts = CurrentCommand && (ElementType == kRoundSilencer
                                            ? CurrentCommand->HasRoundDucts()
                                            : CurrentCommand->HasRectDucts());
  // Breaking a duct needs binding 0 and a duct of the matching shape in the current command.
  // Otherwise the flag is cleared as well as the box disabled, so that a flag stored earlier
  // cannot stay in force unseen. With no current command ducts is false.
  if (p.binding != 0 || !ducts) {
    p.inDuct = 0;
    pCheckBoxCut->SetEnabled(false);
  }
  // 4. The view boxes.
  pCheckBoxCut->SetChecked(p.inDuct != 0);
  pCheckBoxRotor->SetChecked(p.rotation != 0);
  pCheckBoxTurn->SetChecked(p.side != 0);
  pCheckBoxNos->SetChecked(p.binding != 0);
  bool rotate = false, direction = false, axis = false;
  GetSilencerOptions(&p, &rotate, &direction, &axis);
  pCheckBoxNos->SetEnabled(axis);
  pCheckBoxTurn->SetEnabled(direction);
  pCheckBoxRotor->SetEnabled(rotate);
  // 5. The record's values.
  if (haveRecord) {
    double flow = 0;
    int speed = 0;
    GetSilencerRecord(&Current, &flow, &speed, &p);
    Flow = flow;
    Speed = speed;
    SetExecutionButtons(Current.Isp);
    // The flow is shown without decimals, and SelectSilencer reads it back from the box, so the
    // selection works with the rounded figure: 1250.6 becomes 1251.
    pEditWork->SetText(AnsiString::Format("%.0f", Flow));
    pEditSpeed->SetText(AnsiString::Format("%i", Speed));
  }
  // The grid, the catalogue and the purpose and design lists.
  SetGridCaptions();
  LoadCatalogue();
  // The purpose is saved here because FillDesignList overwrites Current.IspNaz with the purpose
  // selected in the box.
  const int32_t purpose = Current.IspNaz;
  // The record's own purpose is offered even if no catalogue row has it; without a record, purpose
  // 0 is offered.
  AddPurposeItem(haveRecord && purpose >= 0 ? purpose : 0);
  if (haveRecord && purpose >= 0 && purpose < Purposes()->Count())
    SelectComboItemStr(pComboBoxIspNazn, Purposes()->Strings(purpose));
  FillDesignList();
  // With a record its mark is kept if the list still holds it. Without one the record is cleared
  // and the first candidate is taken.
  SelectSilencer(!haveRecord, !haveRecord, true);
  // The mounting height.
  const double half = p.end[0].B >= 0.1 && p.binding == 0 ? p.end[0].B / 2 : 0;
  double height = 0;
  if (!DefaultsRestored) {
    height = (LayerView.section != 0 ? p.y : p.z) - half;
  } else {
    // A new element gets its height from ShowMountingHeight, and the coordinate is set from it at
    // once, so Params and the box agree even if the user never touches the box.
    ShowMountingHeight(&p, &LayerView, nullptr, &height);
    if (LayerView.section != 0)
      p.y = height + half;
    else
      p.z = height + half;
  }
  pEditH->SetText(AnsiString::Format("%.3f", height * 0.001));
  Ready = 1;
}

// Rereads the boxes into Params, Flow and Speed, the members that RunSilencerDialog hands on.
void TSoundStopDlg::StoreResult() {
  StoreHeight();
  ReadDuty();
}

void TSoundStopDlg::StoreHeight() {
  ElementParams& p = Params;
  double h = ControlFinite(pEditH, 1e7);
  // An entry below 1000 is taken as metres, a larger one as millimetres: 2.8 and 2800 both give
  // 2800. With B of 400 and binding 0 the stored coordinate is then 3000.
  if (h < 1000) h *= 1000;
  const double half = p.end[0].B >= 0.1 && p.binding == 0 ? p.end[0].B / 2 : 0;
  // A section view keeps the height in y, other views keep it in z; InitControls reads it by the
  // same rule.
  if (LayerView.section != 0)
    p.y = h + half;
  else
    p.z = h + half;
}

void TSoundStopDlg::UpdateSelection() {
  // OK needs at least one mark in the list. In a view-only dialog the button's state is left
  // alone.
  if (Editable()) pButtonOk->SetEnabled(pComboBoxMarka->Items()->Count() > 0);
}

// ---------------------------------------------------------------------------
// Catalogue, designs, selection
// ---------------------------------------------------------------------------
void TSoundStopDlg::LoadCatalogue() {
  // A successful read that yields no rows is reported once; the flag is needed because
  // SelectSilencer calls this again while AllRows is empty.
  if (ReadSilencerCatalogue(ElementType, &AllRows) && AllRows.empty() &&
      !EmptyTableReported) {
    EmptyTableReported = true;
    ReportEmptyCatalogue(ElementType);
  }
  for (const CSHSoundStopCom& r : AllRows) AddPurposeItem(r.IspNaz);
}

// Rebuilds the design box for the selected purpose and tries to keep the design chosen so far. It
// also copies the purpose into Current and marks the executions its rows have, so it must run
// before SelectSilencer after a change of purpose.
void TSoundStopDlg::FillDesignList() {
  AnsiString keep = SelectedItem(pComboBoxIspKonstr);
  // On the first fill the box has no selection to keep, so the record's design is used if its code
  // is within the list of names.
  if (pComboBoxIspKonstr->Items()->Count() == 0 && Current.IspKon >= 0 &&
      Current.IspKon < DesignNames->Count())
    keep = DesignNames->Strings(Current.IspKon);
  // Must come before the loop, because MarkExecution only adds executions and would otherwise keep
  // those of the previous purpose.
  ClearExecutions();
  Current.IspNaz = SelectedPurposeCode();
  std::vector<CSHSoundStopCom> ofPurpose;
  for (const CSHSoundStopCom& r : AllRows) {
    if (r.IspNaz != Current.IspNaz) continue;
    ofPurpose.push_back(r);
    MarkExecution(r.Isp, true);
  }
  ShowDesigns(ofPurpose, keep);
}

void TSoundStopDlg::ShowDesigns(const std::vector<CSHSoundStopCom>& rows,
                                const AnsiString& keep) {
  std::vector<CSHSoundStopCom> designed;
  // Rows with a design code outside the names are dropped, since the text function below uses the
  // code as an index.
  for (const CSHSoundStopCom& r : rows)
    if (r.IspKon >= 0 && r.IspKon < DesignNames->Count()) designed.push_back(r);
  const vcl::TStringList* names = DesignNames.get();
  ChoiceBox<CSHSoundStopCom>(pComboBoxIspKonstr, [names](
                                                     const CSHSoundStopCom& r) {
    return names->Strings(r.IspKon);
  }).Show(designed, keep);
  // The wanted design may be missing from the new list, so the record takes whatever the box now
  // shows, or -1 for no selection.
  Current.IspKon = SelectedDesign();
}

// Rebuilds the mark list for the duty in the boxes and settles Current. Passing both reset and
// takeRow clears the record, so the first candidate is taken; with takeRow false a record whose
// mark is still listed is kept. showMessage decides whether an empty result is explained to the
// user.
void TSoundStopDlg::SelectSilencer(bool reset, bool takeRow, bool showMessage) {
  // Empty mark list; the catalogue read when it has not been.
  pComboBoxMarka->Items()->Clear();
  if (AllRows.empty()) {
    LoadCatalogue();
    if (!AllRows.empty()) FillDesignList();
  }
  if (AllRows.empty()) return;
  // The candidates, the record cleared on a reset that takes a row.
  Candidates.clear();
  // The execution is kept across the reset: it is chosen by the speed buttons, not by a box from
  // which it could be read again.
  const int previous = Current.Isp;
  if (reset && takeRow) {
    // The record is cleared bytewise, so CSHSoundStopCom must not gain a member that owns memory,
    // such as a string class.
    std::memset(static_cast<void*>(&Current), 0, sizeof Current);
    Current.Isp = previous;
  }
  // The flow and speed asked for.
  ReadDuty();
  // The rows of the purpose, design and execution that hold the flow.
  const int purpose = SelectedPurposeCode();
  const int design = SelectedDesign();
  const CSHSoundStopCom* reference = nullptr;
  for (const CSHSoundStopCom& r : AllRows) {
    // AcceptsExecution is asked last on purpose: in the round dialog it may adopt a row's
    // execution, which must be a row of this purpose and design.
    if (r.IspNaz != purpose || r.IspKon != design || !AcceptsExecution(r.Isp))
      continue;
    // The first row that matches apart from its area. It separates a duty too large for the rows
    // from a combination the catalogue lacks when the message is made.
    if (!reference) reference = &r;
    // A row enters Candidates just when its mark was new to the box, which keeps entry i of
    // Candidates and item i of the box the same row. For a required area of 0.25 a row of 0.20 is
    // passed over and one of 0.30 is taken.
    if (r.dAr >= RequiredArea && AddAbsent(pComboBoxMarka->Items(), Mark(r)))
      Candidates.push_back(r);
  }
  // The selection and the placement boxes.
  UpdateSelection();
  // The qualified name calls the TCommonDlg version directly, past any override.
  TCommonDlg::SyncPointControls(true);
  RefreshOptions();
  pCheckBoxNos->SetChecked(Params.binding != 0);
  // A mark: the record takes its row and the characteristic shows.
  if (pComboBoxMarka->Items()->Count() > 0) {
    pButtonHar->SetEnabled(true);
    // An empty mark means the record was cleared or never filled, so the first candidate becomes
    // the record.
    if (Current.MK[0] == 0) {
      pComboBoxMarka->SetItemIndex(0);
      Current = Candidates.front();
    }
    const bool listed = pComboBoxMarka->Items()->IndexOf(Mark(Current)) >= 0;
    SelectComboItemStr(pComboBoxMarka, Mark(Current));
    // A record whose type size the list no longer holds takes the one the
    // box shows, so that the grid and OK never hold a row not offered.
    if (takeRow || !listed) {
      const int i = pComboBoxMarka->ItemIndex();
      if (i >= 0 && static_cast<size_t>(i) < Candidates.size())
        Current = Candidates[static_cast<size_t>(i)];
    }
    // A row of variant 2 serves both executions, so the one in use is stored with it: 20 for
    // coaxial, 21 for offset. A previous 1 gives 21, and a previous 21 is first reduced to 1 and
    // gives 21 again. The code and the buttons below depend on this final value.
    if (Current.Isp == 2) Current.Isp = PlainVariant(previous) + 20;
    ComposeSilencerCode(&Params, static_cast<int16_t>(Current.IspNaz),
                        static_cast<int16_t>(Current.IspKon),
                        static_cast<int16_t>(Current.Isp));
    SetExecutionButtons(Current.Isp);
    // Runs the characteristic without showing it, which updates Loss for the new row.
    RunCharacteristic(false);
    ShowRecordValues();
    return;
  }
  // No mark: why, on request.
  if (showMessage) {
    AnsiString text;
    // With a reference row the text gives the required area and the speed at which that row would
    // carry the flow: 3600 through 0.20 needs 3600 / (0.20 * 3600) = 5 m/s. Without one the
    // combination itself has no rows.
    if (reference) {
      text = DicText(ids::kNoSilencerText) + "\n" +
             DicText(ids::kChangeChoiceText) + "\n" +
             DicText(ids::kRequiredAreaText) +
             AnsiString::Format("% .2f %s\n", RequiredArea,
                                DicText(ids::kSquareMetreText).c_str());
      // A row without a free section gives no speed.
      const double area = reference->dAr;
      if (area > 0)
        text += DicText(ids::kPossibleSpeedText) +
                AnsiString::Format(" %.2f %s\n", Flow / (area * 3600),
                                   DicText(ids::kSpeedUnitText).c_str());
    } else {
      text = DicText(ids::kNoSilencerExecutionText) + "\n" +
             DicText(ids::kChangeChoiceText);
    }
    HostErrorMessage(text.c_str());
  }
  ShowEmptyPreview();
  pButtonHar->SetEnabled(false);
}

// ---------------------------------------------------------------------------
// Grid and preview
// ---------------------------------------------------------------------------
void TSoundStopDlg::SetGridCaptions() {
  // The column order must match the values: four section columns from ShowSectionValues, then the
  // six that ShowRecordValues adds.
  pGrid->SetColCount(10);
  const int ids[] = {2664, 2665, 2666, 2667, 2668,
                     2669, 2670, 2671, 2672, 2673};
  for (int i = 0; i < 10; ++i) Grid().SetCaptionFit(i, DicText(ids[i]));
}

// Writes the section columns and returns the index of the last one used, from which
// ShowRecordValues goes on. An override with another number of columns must return its own last
// index.
int TSoundStopDlg::ShowSectionValues() {
  SetGridValue(0, ShortestText(Current.s));
  SetGridValue(1, ShortestText(Current.h));
  SetGridValue(2, ShortestText(Current.s3));
  SetGridValue(3, ShortestText(Current.h3));
  return 3;
}

void TSoundStopDlg::ShowRecordValues() {
  // Counting on from the section columns lets both dialogs share this code: here dL goes to column
  // 4 and M to column 9, in the round dialog to 2 and 7.
  int c = ShowSectionValues();
  SetGridValue(++c, ShortestText(Current.dL));
  SetGridValue(++c, ShortestText(Current.dL2));
  SetGridValue(++c, ShortestText(Current.dAr));
  ++c;
  SetGridRange(c, ShortestText(Current.Qmin), ShortestText(Current.Qmax));
  pGrid->SetCells(++c, 1, AnsiString(ReadMtrEntry(Current.IdMt).c_str()));
  SetGridValue(++c, ShortestText(Current.M));
  // The duty is refreshed before drawing because DrawPreview writes Flow and Speed into Params.
  ReadDuty();
  DrawPreview();
}

// Besides drawing, this stores the current row and duty in Params, so a change to Current needs it
// before Params is used. With no marks in the list the preview is blank and Params is left alone.
void TSoundStopDlg::DrawPreview() {
  if (!pShowPanel) return;
  if (pComboBoxMarka->Items()->Count() == 0) {
    ShowEmptyPreview();
    return;
  }
  SetSilencerParams(&Params, &Current, Flow, Speed);
  CSoundStop element;
  // The sketch is drawn from a copy, so whatever the drawing changes does not reach the dialog's
  // Params.
  ElementParams copy = Params;
  HostRef group = element.DrawPreviewSketch(&copy, ElementType);
  if (group)
    ShowPreviewGroup(group);
  else
    ShowEmptyPreview();
}

void TSoundStopDlg::RunCharacteristic(bool show) {
  const AnsiString caption = Caption() + " " + pComboBoxMarka->Text();
  // The present loss goes in as the starting value, and the member is replaced just when the call
  // reports success.
  double loss = Loss;
  if (RunFormPaintKlap(caption, ElementType, show,
                       FieldText(Current.JPG).c_str(), Current.Qmin,
                       Current.Qmax, Flow, &loss, Current.dAr,
                       ElementType == kRoundSilencer ? 2072 : 2074))
    Loss = loss;
}

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------
void TSoundStopDlg::SyncOptions() {
  // Brings the view boxes into line with Params and redraws. A box is enabled when the silencer's
  // options allow it and the dialog is editable; before Ready nothing is drawn, as InitControls
  // has not finished.
  bool rotate = false, direction = false, axis = false;
  GetSilencerOptions(&Params, &rotate, &direction, &axis);
  pCheckBoxNos->SetEnabled(Editable() && axis);
  pCheckBoxTurn->SetEnabled(Editable() && direction);
  pCheckBoxRotor->SetEnabled(Editable() && rotate);
  pCheckBoxRotor->SetChecked(Params.rotation != 0);
  pCheckBoxTurn->SetChecked(Params.side != 0);
  pCheckBoxNos->SetChecked(Params.binding != 0);
  if (Ready) DrawPreview();
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------
void TSoundStopDlg::pComboBoxIspNaznChange() {
  if (!Ready) return;
  pButtonCalc->SetEnabled(true);
  // The designs are refilled first because SelectSilencer filters by the design selected in the
  // box.
  FillDesignList();
  SelectSilencer(true, true, true);
}

void TSoundStopDlg::pComboBoxIspKonstrChange() {
  if (!Ready) return;
  pButtonCalc->SetEnabled(true);
  Current.IspKon = SelectedDesign();
  SelectSilencer(true, true, true);
}

void TSoundStopDlg::pButtonCalcClick() {
  if (!Ready) return;
  // The button stays off until the duty, the purpose or the design changes again.
  pButtonCalc->SetEnabled(false);
  SelectSilencer(true, true, true);
}

// A new flow or speed invalidates the listed marks, so the list, preview and grid are emptied and
// OK goes off through UpdateSelection. The user has to run the selection again before accepting.
void TSoundStopDlg::pEditDutyChange() {
  if (!Ready) return;
  pButtonCalc->SetEnabled(true);
  // The count is tested before the list is cleared, so further typing does not blank an already
  // blank preview.
  if (pComboBoxMarka->Items()->Count() > 0) ShowEmptyPreview();
  pComboBoxMarka->Items()->Clear();
  pButtonHar->SetEnabled(false);
  for (int c = 0; c < pGrid->ColCount(); ++c) SetGridValue(c, "0");
  UpdateSelection();
}

void TSoundStopDlg::pEditSpeedKeyUp() {
  // An empty box is left alone so that the user can delete the number and type another; an entry
  // under 0.1 turns into 1.
  if (!pEditSpeed->Text().IsEmpty() && ControlFinite(pEditSpeed) < 0.1)
    pEditSpeed->SetText("1");
  pButtonCalc->SetEnabled(true);
}

// Takes the row of the chosen mark by its index in Candidates. As in SelectSilencer, a row for
// both executions keeps the one in use, and the code is composed after that is settled.
void TSoundStopDlg::pComboBoxMarkaChange() {
  const int i = pComboBoxMarka->ItemIndex();
  if (i < 0 || static_cast<size_t>(i) >= Candidates.size()) return;
  const int previous = Current.Isp;
  Current = Candidates[static_cast<size_t>(i)];
  if (Current.Isp == 2) Current.Isp = PlainVariant(previous) + 20;
  ComposeSilencerCode(&Params, static_cast<int16_t>(Current.IspNaz),
                      static_cast<int16_t>(Current.IspKon),
                      static_cast<int16_t>(Current.Isp));
  ShowRecordValues();
}

void TSoundStopDlg::pButtonHarClick() { RunCharacteristic(true); }

void TSoundStopDlg::pCheckBoxMouseUp() {
  ElementParams& p = Params;
  p.rotation = pCheckBoxRotor->Checked() ? 1 : 0;
  p.side = pCheckBoxTurn->Checked() ? 1 : 0;
  p.binding = pCheckBoxNos->Checked() ? 1 : 0;
  p.inDuct = pCheckBoxCut->Checked() ? 1 : 0;
  SyncOptions();
}

void TSoundStopDlg::pEditHChange() {
  // Before Ready the text comes from InitControls and is rounded to three decimals of a metre;
  // storing it then would replace the exact coordinate.
  if (Ready) StoreHeight();
}

// ---------------------------------------------------------------------------
// TSoundStopDlg2
// ---------------------------------------------------------------------------
TSoundStopDlg2::TSoundStopDlg2(vcl::TComponent* owner,
                               const CSHSoundStopCom& record,
                               const ElementParams& params, int mode)
    : TSoundStopDlg(owner, record, params, mode) {
  // The base constructor has already built the common controls; the name, caption and help topic
  // it set are replaced here.
  SetName("SoundStopDlg2");
  SetCaption(FormText("Шумоглушитель круглого сечения"));
  SetHelpTopic(kRoundSilencerTopic);
  Label1 = Make<vcl::TLabel>("Label1", this, 8, 280, 100, 13);
  Label1->SetCaption(FormText("Тип исполение"));
  pSpeedButton1 =
      Make<vcl::TSpeedButton>("pSpeedButton1", this, 112, 276, 24, 22);
  pSpeedButton1->SetHint(FormText("Соосное"));
  pSpeedButton2 =
      Make<vcl::TSpeedButton>("pSpeedButton2", this, 140, 276, 24, 22);
  pSpeedButton2->SetHint(FormText("Несоосное"));
  for (vcl::TSpeedButton* b : {pSpeedButton1, pSpeedButton2}) {
    // A shared group index makes the two buttons exclusive. They stay disabled until MarkExecution
    // finds rows with their execution.
    b->SetGroupIndex(1);
    b->SetEnabled(false);
  }
  pSpeedButton1->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                    vcl::TShiftState, int,
                                    int) { pSpeedButtonMouseUp(0); };
  pSpeedButton2->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                    vcl::TShiftState, int,
                                    int) { pSpeedButtonMouseUp(1); };
  Coaxial = Offset = SavedCoaxial = SavedOffset = false;
}

void TSoundStopDlg2::SetGridCaptions() {
  // Two section columns and then the same six shared ones as in the rectangular dialog, eight in
  // all.
  pGrid->SetColCount(8);
  const int ids[] = {2691, 2692, 2668, 2669, 2670, 2671, 2672, 2673};
  for (int i = 0; i < 8; ++i) Grid().SetCaptionFit(i, DicText(ids[i]));
}

// A round section has one dimension at each place, so s and s3 are shown and the last column used
// is 1.
int TSoundStopDlg2::ShowSectionValues() {
  SetGridValue(0, ShortestText(Current.s));
  SetGridValue(1, ShortestText(Current.s3));
  return 1;
}

void TSoundStopDlg2::LoadCatalogue() {
  if (ReadSilencerCatalogue(ElementType, &AllRows) && AllRows.empty() &&
      !EmptyTableReported) {
    EmptyTableReported = true;
    ReportEmptyCatalogue(ElementType);
  }
  for (const CSHSoundStopCom& r : AllRows) {
    AddPurposeItem(r.IspNaz);
    if (!(Coaxial && Offset)) MarkExecution(r.Isp, false);
  }
  Coaxial = Offset = false;
}

// Adds a row's execution to the two flags; variant 2 sets both. The flags build up over a series
// of rows, so one row with an execution is enough to enable its button. With enable false the
// buttons are not touched.
void TSoundStopDlg2::MarkExecution(int variant, bool enable) {
  if (variant == 0 || variant == 2) Coaxial = true;
  if (variant == 1 || variant == 2) Offset = true;
  if (!enable) return;
  pSpeedButton1->SetEnabled(Coaxial);
  pSpeedButton2->SetEnabled(Offset);
}

void TSoundStopDlg2::ClearExecutions() {
  SavedCoaxial = Coaxial;
  SavedOffset = Offset;
  Coaxial = Offset = false;
  pSpeedButton1->SetEnabled(false);
  pSpeedButton2->SetEnabled(false);
}

// Presses the button of the record's variant, with 2 shown as coaxial; a code such as -1 presses
// neither. The flags start afresh from this variant.
void TSoundStopDlg2::SetExecutionButtons(int variant) {
  Coaxial = Offset = SavedCoaxial = SavedOffset = false;
  if (variant == 0 || variant == 2 || variant == 20)
    pSpeedButton1->SetDown(true);
  else if (variant == 1 || variant == 21)
    pSpeedButton2->SetDown(true);
  MarkExecution(variant, false);
}

// More than a test: while Current.Isp is -1 the first row asked about sets the execution, and
// later rows are compared with it. Rows of variant 2, or 20 and above, fit either execution. With
// 21 in the record, rows of variant 1 and 2 pass and those of 0 do not.
bool TSoundStopDlg2::AcceptsExecution(int variant) {
  const int now = Current.Isp;
  if (now == -1) {
    Current.Isp = variant;
    return true;
  }
  if (variant == 2 || variant >= 20) return true;
  return variant == now || (variant == 0 && now == 20) ||
         (variant == 1 && now == 21);
}

void TSoundStopDlg2::SyncOptions() {
  bool rotate = false, direction = false, axis = false;
  GetSilencerOptions(&Params, &rotate, &direction, &axis);
  // Unlike in the base, the binding follows the box here. The options are then asked for again,
  // because they are worked out from Params and the binding has just been set.
  Params.binding = pCheckBoxNos->Checked() ? 1 : 0;
  GetSilencerOptions(&Params, &rotate, &direction, &axis);
  pCheckBoxNos->SetEnabled(Editable() && axis);
  pCheckBoxTurn->SetEnabled(Editable() && direction);
  pCheckBoxRotor->SetEnabled(Editable() && rotate);
  pCheckBoxRotor->SetChecked(Params.rotation != 0);
  pCheckBoxTurn->SetChecked(Params.side != 0);
  if (Ready) DrawPreview();
}

void TSoundStopDlg2::pSpeedButtonMouseUp(int variant) {
  if (!Editable()) {
    // The click has already moved the pressed state, so in a view-only dialog the button of the
    // record's execution is pressed again.
    const int v = Current.Isp;
    if (v == 0 || v == 20)
      pSpeedButton1->SetDown(true);
    else
      pSpeedButton2->SetDown(true);
    return;
  }
  const int old = Current.Isp;
  Coaxial = Offset = SavedCoaxial = SavedOffset = false;
  // Must be set before the loop below, since AcceptsExecution compares the rows with Current.Isp.
  Current.Isp = variant;
  // The designs of the purpose that have the execution.
  const int purpose = SelectedPurposeCode();
  std::vector<CSHSoundStopCom> accepted;
  for (const CSHSoundStopCom& r : AllRows)
    if (r.IspNaz == purpose && AcceptsExecution(r.Isp)) accepted.push_back(r);
  ShowDesigns(accepted, SelectedItem(pComboBoxIspKonstr));
  // The record is not cleared here: a mark that also exists in the new execution stays selected,
  // otherwise a row of the new list is taken. An empty result gives no message.
  SelectSilencer(true, false, false);
  if (Current.Isp == 2 && old < 20) Current.Isp = old + 20;
  RefreshOptions();
  DrawPreview();
}

// ---------------------------------------------------------------------------
// Runners
// ---------------------------------------------------------------------------
namespace {

// Runs a dialog of either class on copies of the arguments. A null argument or a cancelled dialog
// gives false and changes nothing; on success both are replaced together.
template <class Dlg>
bool RunSilencerDialog(int mode, ElementParams* params,
                       CSHSoundStopCom* record) {
  if (!params || !record) return false;
  auto dialog = MakeDutyDialog<Dlg>(vcl::Application, *record, *params, mode);
  if (!dialog->RunUntilValid()) return false;
  // The final row and duty are packed into the dialog's Params before they are copied out, so the
  // parameters match the record returned with them.
  SetSilencerParams(&dialog->Params, &dialog->Current, dialog->Flow,
                    dialog->Speed);
  *params = dialog->Params;
  *record = dialog->Current;
  return true;
}

}  // namespace

bool RunRectSilencerDialog(int mode, ElementParams* params,
                           CSHSoundStopCom* record) {
  return RunSilencerDialog<TSoundStopDlg>(mode, params, record);
}

bool RunRoundSilencerDialog(int mode, ElementParams* params,
                            CSHSoundStopCom* record) {
  return RunSilencerDialog<TSoundStopDlg2>(mode, params, record);
}

// Returns false for an element that is not a silencer. The round type gets the round dialog, other
// silencers the rectangular one.
bool RunSilencerParams(CElement& element, int mode) {
  auto* silencer = dynamic_cast<CSoundStop*>(&element);
  if (!silencer) return false;
  silencer->SetTypeName();
  // The dialog works on a copy of the record, written back after acceptance; the parameters are
  // passed directly, as the runner replaces them only on success.
  CSHSoundStopCom record = silencer->Record();
  if (!(silencer->Type() == kRoundSilencer
            ? RunRoundSilencerDialog(mode, &silencer->Params(), &record)
            : RunRectSilencerDialog(mode, &silencer->Params(), &record)))
    return false;
  silencer->Record() = record;
  return true;
}

/*
 * Gathers an air flow and a total pressure for the dialogs that choose equipment by them, and
 * keeps the dependent controls in step. An edit of either box runs CheckDutyValues, which ends in
 * UpdateSelection, the hook where a derived dialog does its choosing. Showing the form fills the
 * purpose texts, initialises the controls and then applies the lock; hiding it calls StoreResult.
 * The record in Params is shared with the base class, and the binding code here reads and writes
 * it directly.
 */
#include "commdlg4.h"

#include "cdic.h"
#include "convert.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "inputdlg.h"
#include "lifetime.h"
#include "mainvent.h"

using vcl::AnsiString;

namespace {
// One upper limit for the unit buttons, both spins and the range checks after a conversion.
constexpr int kDutyMaximum = 5000000;

// Whether a unit button may convert the text of its edit.
bool ConvertibleDuty(const vcl::TEdit* edit) {
  // An infinite number is no duty either.
  return !edit->Text().IsEmpty() &&
         TextToDouble(edit->Text()) + 0.5 <= kDutyMaximum;
}
}  // namespace

// SetElementType is not called here: during construction a virtual call cannot reach the derived
// override, so MakeDutyDialog makes it afterwards.
TCommonDlg2::TCommonDlg2(vcl::TComponent* owner)
    : TCommonDlg(owner), purposes_(std::make_unique<vcl::TStringList>()) {
  SetName("CommonDlg2");
  SetPosition(vcl::poMainFormCenter);
  SetClientWidth(495);
  SetClientHeight(471);
  SetKeyPreview(true);
  SetShowHint(true);

  pGroupPar = Make<vcl::TGroupBox>("pGroupPar", this, 8, 4, 264, 96);
  pGroupPar->SetCaption(FormText("Параметры  элемента"));
  pLabelProductivity =
      Make<vcl::TLabel>("pLabelProductivity", pGroupPar, 8, 22, 110, 13);
  pLabelProductivity->SetCaption(FormText("Производительность"));
  pLabelPressure =
      Make<vcl::TLabel>("pLabelPressure", pGroupPar, 8, 50, 110, 13);
  pLabelPressure->SetCaption(FormText("Полное давление"));
  pEditWork = Make<vcl::TEdit>("pEditWork", pGroupPar, 124, 18, 76, 21);
  pEditPres = Make<vcl::TEdit>("pEditPres", pGroupPar, 124, 46, 76, 21);
  // Has the same place as pEditWork and is hidden below; a change of its text is the signal for
  // one step of flowSpin_.
  pEditWorkBak = Make<vcl::TEdit>("pEditWorkBak", pGroupPar, 124, 18, 76, 21);
  pEditPresBak = Make<vcl::TEdit>("pEditPresBak", pGroupPar, 124, 46, 76, 21);
  pUpDownWork = Make<vcl::TUpDown>("pUpDownWork", pGroupPar, 200, 18, 16, 21);
  pUpDownPres = Make<vcl::TUpDown>("pUpDownPres", pGroupPar, 200, 46, 16, 21);
  pButtonWork = Make<vcl::TButton>("pButtonWork", pGroupPar, 218, 16, 40, 25);
  pButtonWork->SetCaption(FormText("м3/ч"));
  pButtonPres = Make<vcl::TButton>("pButtonPres", pGroupPar, 218, 44, 40, 25);
  pButtonPres->SetCaption(FormText("Па"));
  for (vcl::TButton* b : {pButtonWork, pButtonPres}) b->SetTabStop(false);
  // The text is set before OnChange is assigned, so the initial "0" does not run CheckDutyValues
  // while the form is still being built.
  for (vcl::TEdit* e : {pEditWork, pEditPres}) {
    e->SetText("0");
    e->SetMaxLength(33);
    e->OnChange = [this](vcl::TObject*) { CheckDutyValues(); };
    e->OnKeyPress = [this](vcl::TObject* sender, char& key) {
      FilterNumberKey(9, key, false, true,
                      static_cast<vcl::TEdit*>(sender)->Text());
    };
    e->OnEnter = [this](vcl::TObject* sender) {
      SaveEditValue(static_cast<vcl::TControl*>(sender));
    };
  }
  // Here too the text precedes the handlers, which would otherwise step spins that are not
  // attached yet.
  for (vcl::TEdit* e : {pEditWorkBak, pEditPresBak}) {
    e->SetText("1");
    e->SetVisible(false);
  }
  pButtonWork->OnClick = [this](vcl::TObject*) {
    ConvertAndCheckCapacity(pEditWork);
  };
  pButtonPres->OnClick = [this](vcl::TObject*) {
    ConvertAndCheckPressure(pEditPres);
  };
  pEditWorkBak->OnChange = [this](vcl::TObject*) { flowSpin_.Step(); };
  pEditPresBak->OnChange = [this](vcl::TObject*) { pressureSpin_.Step(); };
  // Releasing the mouse ends the acceleration, so the next press starts again from the basic step.
  pUpDownWork->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                  vcl::TShiftState, int,
                                  int) { flowSpin_.ResetStep(); };
  pUpDownPres->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                  vcl::TShiftState, int,
                                  int) { pressureSpin_.ResetStep(); };

  GroupBox3 = Make<vcl::TGroupBox>("GroupBox3", this, 8, 104, 264, 46);
  GroupBox3->SetCaption(FormText("Исполнение по назначению"));
  pComboBoxIspNazn =
      Make<vcl::TComboBox>("pComboBoxIspNazn", GroupBox3, 8, 16, 248, 21);
  pComboBoxIspNazn->SetStyle(vcl::csDropDownList);

  pButtonCalc = Make<vcl::TButton>("pButtonCalc", this, 8, 300, 92, 25);
  pButtonCalc->SetCaption(FormText("Выбрать"));
  // Nothing in this class enables the button; that is left to the derived dialog.
  pButtonCalc->SetEnabled(false);
  pButtonHar = Make<vcl::TButton>("pButtonHar", this, 104, 300, 110, 25);
  pButtonHar->SetCaption(FormText("Характеристики"));

  pLabelH = Make<vcl::TLabel>("pLabelH", this, 280, 216, 130, 13);
  pLabelH->SetCaption(FormText("Высота установки, м"));
  pEditH = Make<vcl::TEdit>("pEditH", this, 416, 212, 70, 21);

  pGroupPriv2 = Make<vcl::TGroupBox>("pGroupPriv2", this, 280, 240, 100, 60);
  pGroupPriv2->SetCaption(FormText("Привязка"));
  // Must come after pGroupPriv2, which it takes as parent, and before grid_.Attach, which needs
  // the pGrid made here.
  MakeCommonControls(pGroupPriv2);

  pButtonOk->SetBounds(250, 438, 75, 25);
  pButtonOk->SetModalResult(vcl::mrOk);
  pButtonCancel->SetBounds(332, 438, 75, 25);
  pButtonHelp->SetBounds(414, 438, 75, 25);

  flowSpin_.Attach(pEditWork, pEditWorkBak, pUpDownWork);
  flowSpin_.SetLimits(false, 0, kDutyMaximum, 1, 1.0f);
  pressureSpin_.Attach(pEditPres, pEditPresBak, pUpDownPres);
  pressureSpin_.SetLimits(false, 0, kDutyMaximum, 1, 1.0f);
  grid_.Attach(pGrid);

  OnActivate = [this](vcl::TObject*) {
    if (Dic) Dic->TranslateComponent(this);
  };
  OnShow = [this](vcl::TObject*) { FormShow(); };
  OnHide = [this](vcl::TObject*) { FormHide(); };
}

TCommonDlg2::~TCommonDlg2() = default;

// The purpose list comes first because AddPurposeItem rejects every code while it is empty. The
// lock comes last, so that it acts on the state InitControls leaves.
void TCommonDlg2::FormShow() {
  FillPurposeList(purposes_.get());
  InitControls();
  LockControls(this, Editable());
}

void TCommonDlg2::FormHide() { StoreResult(); }

void TCommonDlg2::ShowEmptyPreview() {
  TCommonDlg::ShowEmptyPreview();
  // SetGridValue turns "0" into "-".
  for (int c = 0; c < pGrid->ColCount(); ++c) SetGridValue(c, "0");
}

// Settles the binding point first, since the in-duct decision below depends on it. When reading,
// an unchecked point 3 leaves the choice between 1 and 2 to the base.
void TCommonDlg2::SyncThreePointControls(
    bool toControls, vcl::TRadioButton* point3, vcl::TCheckBox* inDuctBox,
    bool point3Blocks, vcl::TControl* inDuctDependent, bool rectangular) {
  if (Params.bindPoint == 0) Params.bindPoint = 1;
  if (toControls) {
    if (Params.bindPoint == 3) point3->SetChecked(true);
  } else if (point3->Checked()) {
    Params.bindPoint = 3;
  }
  TCommonDlg::SyncPointControls(toControls);
  // Without a current command no ducts count as present, and the in-duct option is blocked.
  const bool ducts =
      CurrentCommand && (rectangular ? CurrentCommand->HasRectDucts()
                                     : CurrentCommand->HasRoundDucts());
  const bool blocked =
      (Params.bindPoint == 3 && point3Blocks) || Params.binding == 1 || !ducts;
  inDuctBox->SetEnabled(!blocked);
  // Blocking clears the record as well as the box, even when toControls is true. With bindPoint 3
  // and point3Blocks set, an inDuct of 1 becomes 0.
  if (blocked) {
    Params.inDuct = 0;
    inDuctBox->SetChecked(false);
  }
  // Read after the box may have been cleared, so a blocked option leaves the dependent control
  // enabled.
  if (inDuctDependent) inDuctDependent->SetEnabled(!inDuctBox->Checked());
}

void TCommonDlg2::SetGridCaptions() {
  grid_.SetCaptionFit(0, DicText(1818));
  // Depends on ElementType, so SetElementType must have run before the captions are set.
  grid_.SetCaptionFit(1, DicText(ElementType == kRectDuctFan ? 3044 : 3043));
  const int ids[] = {1819, 1820, 1821, 1822, 1823};
  // The ids fill columns 2 to 6: 1819 goes to column 2, 1823 to column 6.
  for (int i = 0; i < 5; ++i) grid_.SetCaptionFit(2 + i, DicText(ids[i]));
}

void TCommonDlg2::CheckDutyValues() {
  // Only the upper limit counts here: "0" keeps the button on, and the lower limit of 1 is checked
  // after the click.
  pButtonWork->SetEnabled(ConvertibleDuty(pEditWork));
  pButtonPres->SetEnabled(ConvertibleDuty(pEditPres));
  UpdateSelection();
}

void TCommonDlg2::ConvertAndCheckCapacity(vcl::TWinControl* control) {
  AnsiString text = control->Text();
  // Writing the text back fires OnChange, so UpdateSelection has already run when the range check
  // below decides whether to empty the preview.
  if (ConvertCapacity(text)) control->SetText(text);
  if (!CheckIntRange(control, 1, kDutyMaximum)) ShowEmptyPreview();
}

// Works as the flow converter does, but a failed check leaves the preview and the grid as they
// are.
void TCommonDlg2::ConvertAndCheckPressure(vcl::TWinControl* control) {
  AnsiString text = control->Text();
  if (ConvertPressure(text)) control->SetText(text);
  CheckIntRange(control, 1, kDutyMaximum);
}

void TCommonDlg2::AddPurposeItem(int code) {
  if (code < 0 || code >= purposes_->Count()) return;
  const AnsiString text = purposes_->Strings(code);
  if (pComboBoxIspNazn->Items()->IndexOf(text) < 0)
    pComboBoxIspNazn->Items()->Add(text);
}

int TCommonDlg2::SelectedPurposeCode() {
  if (pComboBoxIspNazn->Items()->Count() == 0) return -1;
  if (pComboBoxIspNazn->ItemIndex() < 0) {
    pComboBoxIspNazn->SetItemIndex(0);
    return 0;
  }
  // The box holds only the purposes added, in the order of adding, so its index is not the code.
  // With codes 3 and 7 added, the second item has index 1 but yields 7.
  return purposes_->IndexOf(pComboBoxIspNazn->Text());
}

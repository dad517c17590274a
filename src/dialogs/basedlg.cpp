/*
 * Carries the common part of the element dialogs: it builds the form, fills its controls from a
 * parameter record and writes the user's changes back into that record. Handlers change Params at
 * once, while InParams keeps the record as it came in, and hiding the form after OK goes back to
 * InParams if the input is not valid. Creation translates the texts, showing fills the controls,
 * and activation applies the limits of Mode and checks the size list. ElementType and
 * RotationPositions start with neutral values and must be set before the form is shown, since
 * these steps depend on them.
 */
#include "basedlg.h"

#include <cmath>
#include <utility>

#include "cdic.h"
#include "convert.h"
#include "element.h"
#include "elemtypes.h"
#include "emptytable.h"
#include "globalvent.h"
#include "inputdlg.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {
constexpr double kMaxLength = 50000000.0;
constexpr double kMaxFlow = 5000000.0;
constexpr double kMaxHeightMetres = 999.0;

}  // namespace

TBaseDlg::TBaseDlg(vcl::TComponent* owner, int mode,
                   const ElementParams* record)
    : TDlg(owner) {
  Params.Clear();
  InParams.Clear();
  // Without a record both copies stay cleared. With one they start equal, and only Params is
  // changed by the edits.
  if (record) {
    Params = *record;
    InParams = *record;
  }
  Editable = 1;
  Mode = mode;
  RotationPositions = 1;
  ElementType = 0;
  SetHelpTopic(0);
  savedValue_ = 0;
  // The height handlers use LayerView to choose between the z and y coordinates, so it is read
  // before any control can ask for it.
  LayerView = ParamView();
  ReadLayerSystem(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)),
                  &LayerView);
  BuildForm();
  // The insulation box is off and out of view unless other code turns it on. It still carries the
  // command's setting, which InitControls puts in and RunUntilValid takes out.
  pCheckBoxPkr->SetEnabled(false);
  pCheckBoxPkr->SetVisible(false);
}

TBaseDlg::~TBaseDlg() {
  ReleasePreview();
  MaterialCodes.clear();
}

void TBaseDlg::BuildForm() {
  SetName("BaseDlg");
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(574);
  SetClientHeight(427);
  SetKeyPreview(true);
  SetShowHint(true);

  pGroupPar = Make<vcl::TGroupBox>("pGroupPar", this, 8, 4, 260, 150);
  pGroupPar->SetCaption(FormText("Параметры  элемента"));
  pLabelMat = Make<vcl::TLabel>("pLabelMat", pGroupPar, 8, 72, 100, 13);
  pLabelMat->SetCaption(FormText("Материал"));
  pComboBoxMarka =
      Make<vcl::TComboBox>("pComboBoxMarka", pGroupPar, 8, 88, 244, 21);
  pComboBoxMarka->SetStyle(vcl::csDropDownList);
  pComboBoxMarka->OnChange = [this](vcl::TObject*) { OnMaterialChange(); };
  pLabelS = Make<vcl::TLabel>("pLabelS", pGroupPar, 8, 116, 140, 13);
  pLabelS->SetCaption(FormText("Толщина листа s, мм"));
  pComboBoxT = Make<vcl::TComboBox>("pComboBoxT", pGroupPar, 160, 112, 92, 21);
  pComboBoxT->SetStyle(vcl::csDropDownList);
  pComboBoxT->OnChange = [this](vcl::TObject*) { OnThicknessChange(); };

  pGroupVid = Make<vcl::TGroupBox>("pGroupVid", this, 8, 158, 260, 92);
  pGroupVid->SetCaption(FormText("Вид"));
  pCheckBoxRotor =
      Make<vcl::TCheckBox>("pCheckBoxRotor", pGroupVid, 8, 18, 150, 17);
  pCheckBoxRotor->SetCaption(FormText("Повернуть "));
  // The three view boxes act on the mouse release, so the SetChecked calls made elsewhere in this
  // class do not run their handlers.
  pCheckBoxRotor->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                     vcl::TShiftState, int,
                                     int) { OnRotate(true); };
  pCheckBoxTurn =
      Make<vcl::TCheckBox>("pCheckBoxTurn", pGroupVid, 8, 40, 170, 17);
  pCheckBoxTurn->SetCaption(FormText("Сменить направление"));
  pCheckBoxTurn->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                    vcl::TShiftState, int,
                                    int) { OnChangeDirection(); };
  pCheckBoxNos =
      Make<vcl::TCheckBox>("pCheckBoxNos", pGroupVid, 8, 62, 150, 17);
  pCheckBoxNos->SetCaption(FormText("Сменить  ось"));
  pCheckBoxNos->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                   vcl::TShiftState, int,
                                   int) { OnChangeAxis(); };
  pButtonRotor = Make<vcl::TButton>("pButtonRotor", pGroupVid, 160, 16, 92, 23);
  pButtonRotor->SetCaption(FormText("Провернуть "));
  pButtonRotor->SetEnabled(false);
  pButtonRotor->SetVisible(false);

  pGroupPriv = Make<vcl::TGroupBox>("pGroupPriv", this, 8, 254, 260, 92);
  pGroupPriv->SetCaption(FormText("Привязка"));
  pRadioButtonPoint1 =
      Make<vcl::TRadioButton>("pRadioButtonPoint1", pGroupPriv, 8, 18, 80, 17);
  pRadioButtonPoint1->SetCaption(FormText("Точка 1"));
  pRadioButtonPoint1->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                         vcl::TShiftState, int, int) {
    // A click on the point that is already set does nothing; the same test guards the second
    // button.
    if (Params.bindPoint != 1) OnPoint1();
  };
  pRadioButtonPoint2 = Make<vcl::TRadioButton>("pRadioButtonPoint2", pGroupPriv,
                                               100, 18, 80, 17);
  pRadioButtonPoint2->SetCaption(FormText("Точка 2"));
  pRadioButtonPoint2->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton,
                                         vcl::TShiftState, int, int) {
    if (Params.bindPoint != 2) OnPoint2();
  };
  pLabelH = Make<vcl::TLabel>("pLabelH", pGroupPriv, 8, 46, 140, 13);
  pLabelH->SetCaption(FormText("Высота установки, м"));
  pEditH = Make<vcl::TEdit>("pEditH", pGroupPriv, 160, 42, 92, 21);
  pEditH->SetEnabled(false);
  pEditH->OnExit = [this](vcl::TObject*) { OnHeightExit(); };

  pShowPanel = Make<vcl::TPanel>("pShowPanel", this, 280, 8, 200, 200);
  pShowPanel->SetColor(vcl::clWhite);
  pShowPanel->SetBorderWidth(15);
  pShow = Make<vcl::TPaintBox>("pShow", pShowPanel, 0, 0, 200, 200);
  pShow->SetAlign(vcl::alClient);
  pShow->OnPaint = [this](vcl::TObject*) { DrawPreview(); };

  pGrid = Make<vcl::TStringGrid>("pGrid", this, 8, 352, 558, 40);
  pGrid->SetColCount(10);
  pGrid->SetRowCount(2);
  pGrid->SetFixedCols(0);
  pGrid->SetFixedRows(1);
  // With default drawing off, the cells show only what pGridDrawCell paints.
  pGrid->SetDefaultDrawing(false);
  pGrid->SetScrollBars(vcl::ssHorizontal);
  pGrid->SetDefaultRowHeight(16);
  pGrid->SetDefaultColWidth(35);
  pGrid->SetColWidths(0, 75);
  {
    vcl::TGridOptions o = pGrid->Options();
    o << vcl::goColSizing;
    pGrid->SetOptions(o);
  }
  pGrid->OnDrawCell = [this](vcl::TObject*, int c, int r, vcl::TRect rect,
                             vcl::TGridDrawState s) {
    pGridDrawCell(c, r, rect, s);
  };
  pGrid->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton,
                              vcl::TShiftState, int x, int y) {
    // The double-click event brings no coordinates, so the place of the last press is kept here.
    GridMouseX = x;
    GridMouseY = y;
  };
  pGrid->OnMouseMove = [this](vcl::TObject*, vcl::TShiftState, int x, int y) {
    pGridMouseMove(x, y);
  };
  pGrid->OnDblClick = [this](vcl::TObject*) { pGridDblClick(); };
  pGrid->OnKeyPress = [this](vcl::TObject*, char& key) {
    if (key == ' ') ToggleGridFit();
  };

  pCheckBoxPkr = Make<vcl::TCheckBox>("pCheckBoxPkr", this, 280, 220, 120, 17);
  pCheckBoxPkr->SetCaption(FormText("Изоляция"));

  pButtonOk->SetBounds(330, 398, 75, 25);
  pButtonOk->SetCaption(FormText("ОК"));
  pButtonOk->SetDefault(true);
  pButtonOk->OnClick = [this](vcl::TObject*) { pButtonOkClick(); };
  pButtonCancel->SetBounds(410, 398, 75, 25);
  pButtonCancel->OnMouseMove = [this](vcl::TObject*, vcl::TShiftState, int,
                                      int) { pButtonCancelMouseMove(); };
  pButtonHelp->SetBounds(490, 398, 75, 25);

  OnCreate = [this](vcl::TObject*) { FormCreate(); };
  OnShow = [this](vcl::TObject*) { InitControls(); };
  OnActivate = [this](vcl::TObject*) { FormActivate(); };
  OnHide = [this](vcl::TObject*) { FormHide(); };
  OnMouseMove = [this](vcl::TObject*, vcl::TShiftState, int, int) {
    FormMouseMove();
  };
}

// ---------------------------------------------------------------------------
// Form events
// ---------------------------------------------------------------------------
void TBaseDlg::FormCreate() {
  // Without a dictionary the captions keep the texts given in BuildForm.
  if (Dic) Dic->TranslateComponent(this);
  FormCreated = 1;
}

void TBaseDlg::FormActivate() {
  ApplyMode();
  CheckSizeList();
  // The panel is painted once the form shows: the preview comes with it.
  pShow->Repaint();
}

// Blocks OK when the size list is enabled but empty and the record has no section of its own, that
// is, when the first side is under 0.1. A dialog without a size list returns a null pointer and
// passes.
void TBaseDlg::CheckSizeList() {
  vcl::TComboBox* sizes = SizeList();
  // A record that has its section keeps it when the table gives none.
  if (!sizes || !sizes->Enabled() || sizes->Items()->Count() > 0 ||
      Params.end[0].A >= 0.1)
    return;
  pButtonOk->SetEnabled(false);
  // OK is turned off at each activation that finds the list empty, but the message appears once
  // per dialog.
  if (SizeListReported) return;
  // Set ahead of the message, because closing it can activate the form again and lead back here.
  SizeListReported = true;
  ReportEmptyCatalogue(static_cast<int>(ElementType));
}

// Rolls the record back after OK if the input is not valid. While the mouse is on Cancel,
// inputValid_ is forced to 1 and the real state sits in checkSuspension_, so a 0 there counts as
// invalid too. After any other modal result Params is left as it is.
void TBaseDlg::FormHide() {
  if (ModalResult() != vcl::mrOk) return;
  if ((checkSuspension_ == 0 && inputValid_) || !inputValid_) Params = InParams;
}

// Ends the suspension begun over the Cancel button: the saved state returns to inputValid_, and -1
// marks that nothing is saved.
void TBaseDlg::FormMouseMove() {
  if (checkSuspension_ != -1) {
    inputValid_ = checkSuspension_ != 0 ? 1 : 0;
    checkSuspension_ = -1;
  }
}

void TBaseDlg::pButtonCancelMouseMove() {
  // Only the first move saves the state. A second one would save the forced 1 and lose the real
  // value: with inputValid_ at 0 the first move stores 0, and later moves must keep that 0.
  if (checkSuspension_ == -1) checkSuspension_ = inputValid_;
  inputValid_ = 1;
}

void TBaseDlg::pButtonOkClick() {
  // Leaving the edit that had the focus runs its check first.
  SetActiveControl(pButtonOk);
  // Only valid input becomes the default for further elements of this type.
  if (inputValid_ && GlobalVent)
    GlobalVent->StoreTypeDefaults(ElementType, Params);
}

// ---------------------------------------------------------------------------
// TDlg slots
// ---------------------------------------------------------------------------
void TBaseDlg::InitControls() {
  if (CurrentCommand) {
    // The buffer is zeroed so that the caption is a terminated string even if no name is written.
    char name[255] = {};
    CurrentCommand->GetTypeName(ElementType, name);
    SetCaption(AnsiString(name));
    pCheckBoxPkr->SetChecked(CurrentCommand->InsulationOn());
  }
  pRadioButtonPoint1->SetChecked(false);
  pRadioButtonPoint2->SetChecked(false);
  // A record without an anchor point gets point 1 here, in Params itself and not just on the form.
  if (Params.bindPoint == 0) Params.bindPoint = 1;
  if (Params.bindPoint == 1) pRadioButtonPoint1->SetChecked(true);
  if (Params.bindPoint == 2) pRadioButtonPoint2->SetChecked(true);
  if (IsTransition(ElementType)) {
    // A transition can change direction only when its binding is not 0, so with binding 0 the side
    // is cleared along with the box. OnChangeAxis keeps the same rule while the dialog is open.
    pCheckBoxTurn->SetEnabled(Params.binding != 0);
    if (Params.binding == 0) Params.side = 0;
  }
  pCheckBoxTurn->SetChecked(Params.side != 0);
  // With two or more positions the rotation is a counter shown on the rotate button, so the box
  // reflects it only below that.
  if (RotationPositions < 2) pCheckBoxRotor->SetChecked(Params.rotation != 0);
  pCheckBoxNos->SetChecked(Params.binding != 0);
  ShowHeight();
  if (pComboBoxMarka->Enabled()) LoadMaterials();
}

bool TBaseDlg::RunUntilValid() {
  bool ok = TDlg::RunUntilValid();
  // The box was filled from the same command when the form was shown, so an untouched or hidden
  // box writes the old setting back. If the dialog is not accepted, the command keeps its setting.
  if (ok && CurrentCommand)
    CurrentCommand->SetInsulationOn(pCheckBoxPkr->Checked());
  return ok;
}

// ---------------------------------------------------------------------------
// Mode, view and anchor
// ---------------------------------------------------------------------------
bool TBaseDlg::ApplyMode() {
  Activated = 1;
  // Everything starts as allowed, and the modes take rights away. Modes with no case of their own
  // leave the view boxes and the anchor point free.
  bool rotate = true, direction = true, axis = true, result = true;
  switch (Mode) {
    case 0:
      result = false;
      break;
    case 1:
      // Mode 1 restricts the view only if a macro is being edited and the settings do not ask for
      // a new position; otherwise it allows everything.
      if (HostEditedMacro() != 0 && GlobalVent &&
          !GlobalVent->LibConfig().askNewPosition) {
        AllowedViewChanges(&rotate, &direction, &axis);
        result = false;
      }
      break;
    case 4:
      AllowedViewChanges(&rotate, &direction, &axis);
      result = false;
      break;
    case 10:
      // Mode 10 is for viewing only. Both flags are cleared because this class tests Editable
      // while the base dialog has its own editable_.
      rotate = direction = axis = false;
      Editable = 0;
      editable_ = 0;
      LockControls(this, false);
      result = false;
      break;
    default:
      break;
  }
  // The result doubles as the right to choose the anchor point: it is false in modes 0, 4 and 10,
  // and in mode 1 when the case above restricts it.
  pRadioButtonPoint1->SetEnabled(result);
  pRadioButtonPoint2->SetEnabled(result);
  // A box disabled by the dialog stays so.
  if (pCheckBoxRotor->Enabled()) pCheckBoxRotor->SetEnabled(rotate);
  if (pCheckBoxTurn->Enabled()) pCheckBoxTurn->SetEnabled(direction);
  if (pCheckBoxNos->Enabled()) pCheckBoxNos->SetEnabled(axis);
  return result;
}

void TBaseDlg::AllowedViewChanges(bool* rotate, bool* direction,
                                  bool* axis) const {
  *rotate = *direction = *axis = false;
  // Types not listed may change nothing, and none of the listed ones may change the axis.
  switch (ElementType) {
    case 13:
    case 14:
      *direction = true;
      break;
    case 7:
      *rotate = *direction = true;
      break;
    // This type may be rotated only when its sides match: 400 by 400 allows it, 400 by 300 leaves
    // only the direction.
    case 2:
      *direction = true;
      *rotate = SameSize(Params.end[0].A, Params.end[0].B);
      break;
    default:
      break;
  }
}

// Can only take the control away: one that is already disabled stays so even when the dialog is
// editable.
void TBaseDlg::EnableIfEditable(vcl::TControl* control) {
  if (control && control->Enabled()) control->SetEnabled(Editable != 0);
}

void TBaseDlg::UpdateRotateBox() {
  const EndParams& e = Params.end[0];
  bool equal = SameSize(e.A, e.B);
  // For the duct and the damper a rotation matters only if the sides differ: 300 by 300 turns the
  // box off, 300 by 500 turns it on again unless the mode forbids it. The elbow below follows the
  // opposite rule and offers rotation for equal sides only.
  if (ElementType == kRectDuct || ElementType == kRectDamper) {
    if (pCheckBoxRotor->Enabled() && equal)
      pCheckBoxRotor->SetEnabled(false);
    else if (!pCheckBoxRotor->Enabled() && Mode != 4 && Mode != 10 &&
             Editable && std::fabs(e.A - e.B) > 0.1)
      pCheckBoxRotor->SetEnabled(true);
  } else if (ElementType == kRectElbow90 && Mode != 1 && Mode != 2) {
    if (pCheckBoxRotor->Enabled() && std::fabs(e.A - e.B) > 0.1)
      pCheckBoxRotor->SetEnabled(false);
    else if (!pCheckBoxRotor->Enabled() && Editable && equal)
      pCheckBoxRotor->SetEnabled(true);
  }
  // Must come last, since the lines above may have enabled a box that the current mode does not
  // allow.
  ApplyMode();
}

void TBaseDlg::OnRotate(bool redraw) {
  // Steps through the positions and wraps to the start. With 4 positions the usual order is 0, 1,
  // 2, 3, 4, 0. Mode 4 moves by two and keeps odd and even apart: 0, 2, 4, 0 or 1, 3, 1, which is
  // why an overshoot to exactly 5 returns to 1.
  if (RotationPositions > 1) {
    int r = Params.rotation + (Mode == 4 ? 2 : 1);
    if (r > RotationPositions) r = (Mode == 4 && r == 5) ? 1 : 0;
    Params.rotation = static_cast<int16_t>(r);
    ShowRotorCaption();
  } else {
    Params.rotation = pCheckBoxRotor->Checked() ? 1 : 0;
  }
  if (redraw) DrawPreview();
}

void TBaseDlg::ShowRotorCaption() {
  // Without a dictionary the caption is just the position in brackets, such as (2) after a space.
  AnsiString text = Dic ? Dic->GetText(ids::kRotateText) : AnsiString();
  AnsiString caption;
  caption.sprintf("%s (%i)", text.c_str(), static_cast<int>(Params.rotation));
  pButtonRotor->SetCaption(caption);
}

void TBaseDlg::OnTurnSection() {
  // Drawing is held back here, because the sides are not yet swapped; the preview is drawn once at
  // the end.
  OnRotate(false);
  // The fields are packed, so they are swapped by macro and not through references.
  for (int i = 0; i < 2; ++i) PACKED_SWAP(Params.end[i].A, Params.end[i].B);
  OrderEnd1Sides(&Params);
  OrderEnd2Sides(&Params);
  DrawPreview();
}

void TBaseDlg::OnChangeDirection() {
  Params.side = pCheckBoxTurn->Checked() ? 1 : 0;
  DrawPreview();
}

void TBaseDlg::OnChangeAxis() {
  Params.binding = pCheckBoxNos->Checked() ? 1 : 0;
  int t = ElementType;
  if (IsTransition(t) || t == kCeilingDiffuser) {
    // Taken before the box changes, so that a ceiling diffuser gets side 1 only at the moment its
    // direction box becomes available. Later calls then leave the user's own choice alone.
    bool wasEnabled = pCheckBoxTurn->Enabled();
    pCheckBoxTurn->SetEnabled(Params.binding != 0);
    if (!pCheckBoxTurn->Enabled()) {
      pCheckBoxTurn->SetChecked(false);
      Params.side = 0;
    } else if (t == kCeilingDiffuser && !wasEnabled) {
      pCheckBoxTurn->SetChecked(true);
      Params.side = 1;
    }
  }
  DrawPreview();
}

// The given control is usable only with binding 0. If it is a check box, binding 1 also clears its
// mark; the record field behind that box is not touched here.
void TBaseDlg::LockByAxis(vcl::TWinControl* control) {
  Params.binding = pCheckBoxNos->Checked() ? 1 : 0;
  if (control) {
    control->SetEnabled(Params.binding == 0);
    auto* box = dynamic_cast<vcl::TCheckBox*>(control);
    if (box && Params.binding == 1) box->SetChecked(false);
  }
  DrawPreview();
}

bool TBaseDlg::OnPoint1() {
  bool checked = pRadioButtonPoint1->Checked();
  Params.bindPoint = checked ? 1 : 2;
  return checked;
}

// Reads the first button as well, so the result means the same as in OnPoint1: true for point 1,
// false for point 2.
bool TBaseDlg::OnPoint2() {
  bool checked = pRadioButtonPoint1->Checked();
  Params.bindPoint = checked ? 1 : 2;
  return checked;
}

void TBaseDlg::EnableRotateButton() {
  // Mode 10 is tested first, so a section that could rotate still gets no button in a viewing
  // dialog.
  if (Mode == 10)
    pButtonRotor->SetEnabled(false);
  else
    pButtonRotor->SetEnabled(CElement::CanRotate(ElementType, Params));
}

void TBaseDlg::EnableRotateAndCalc() {
  pCheckBoxRotor->SetEnabled(true);
  ShowCalculation();
}

// Puts the sides in the order the rotation calls for: the smaller one is A at rotation 1 or 3, the
// larger one otherwise. At rotation 0 a record of 300 by 500 becomes 500 by 300, and at rotation 1
// it stays. Sides within 0.1 of each other are left alone.
void TBaseDlg::OrderSizeSides() {
  EndParams& e = Params.end[0];
  if (std::fabs(e.A - e.B) < 0.1) return;
  bool smallFirst = Params.rotation == 1 || Params.rotation == 3;
  if (smallFirst ? !(e.B > e.A + 0.1) : e.B >= e.A + 0.1) PACKED_SWAP(e.A, e.B);
}

// The first list stands for B when the section is rotated: at rotation 1 a choice of 500 goes to
// B. A section whose B is not above 0.1 has no second side to exchange with, so the choice goes to
// A. OnSize2Change mirrors this.
void TBaseDlg::OnSize1Change(vcl::TComboBox* box) {
  EndParams& e = Params.end[0];
  double v = box ? ControlNumber(box) : 0;
  if (e.B > 0.1 && (Params.rotation == 1 || Params.rotation == 3))
    e.B = v;
  else
    e.A = v;
  SelectFromCatalogue(1);
}

void TBaseDlg::OnSize2Change(vcl::TComboBox* box) {
  EndParams& e = Params.end[0];
  double v = box ? ControlNumber(box) : 0;
  if (e.B > 0.1 && (Params.rotation == 1 || Params.rotation == 3))
    e.A = v;
  else
    e.B = v;
  SelectFromCatalogue(2);
}

// ---------------------------------------------------------------------------
// Branch and in-duct boxes
// ---------------------------------------------------------------------------
void TBaseDlg::UpdateInDuctBox(vcl::TCheckBox* box) {
  // A second side above 0.1 marks a rectangular section, which needs rectangular ducts to sit in;
  // otherwise round ducts are looked for.
  bool possible =
      Params.end[0].B > 0.1 ? RectDuctsPresent() : RoundDuctsPresent();
  // Stored before the binding is considered, so OnBranchPoint can weigh it against the binding of
  // that moment.
  InDuctPossible = possible ? 1 : 0;
  if (Params.binding == 1) possible = false;
  // The box is only ever disabled here. Clearing inDuct keeps the record in step with it.
  if (!possible) {
    if (box) box->SetEnabled(false);
    Params.inDuct = 0;
  }
  if (box) box->SetChecked(Params.inDuct != 0);
}

void TBaseDlg::UpdateBranchBoxes(vcl::TCheckBox* box) {
  // Runs first because it sets the mark from the record; the binding test below may then clear it.
  UpdateInDuctBox(box);
  if (Params.binding == 1) {
    if (box) {
      box->SetChecked(false);
      box->SetEnabled(false);
    }
    Params.inDuct = 0;
  }
  // Of the types handled here only the round tee keeps its rotation and direction. For the others
  // the fields are zeroed with the boxes, so no old value stays in the record unseen.
  if (ElementType != kRoundTee) {
    pCheckBoxRotor->SetEnabled(false);
    pCheckBoxRotor->SetChecked(false);
    pCheckBoxTurn->SetEnabled(false);
    pCheckBoxTurn->SetChecked(false);
    Params.rotation = 0;
    Params.side = 0;
  }
}

void TBaseDlg::SyncTurnBox(bool allow) {
  vcl::TCheckBox* box = pCheckBoxTurn;
  const ElementParams& p = Params;
  // Once this rule has turned the box off, none of the rules below can turn it on: each of them
  // needs another point, rotation 1 or an in-duct branch.
  if (p.bindPoint == 2 && box->Enabled() && p.rotation == 0 && !p.inDuct) {
    Params.side = 0;
    box->SetEnabled(false);
    box->SetChecked(false);
  }
  if (p.bindPoint != 2 && p.binding != 1 && !box->Enabled() && allow)
    box->SetEnabled(true);
  if (!box->Enabled() && p.rotation == 1 && allow) box->SetEnabled(true);
  // This rule and the next one ignore allow, so a caller that passes false can still find the box
  // enabled.
  if (ElementType == kRoundTee && p.rotation == 1 && p.binding == 1)
    box->SetEnabled(true);
  if (p.inDuct) box->SetEnabled(true);
}

void TBaseDlg::OnBranchPoint(vcl::TRadioButton* button, vcl::TCheckBox* box) {
  int16_t point = 1;
  if (button) {
    // The buttons are told apart by component name, so renaming one would make it count as point
    // 1. A null button is point 1 too.
    if (button->Name() == "pRadioButtonPoint2") point = 2;
    if (button->Name() == "pRadioButtonPoint3") point = 3;
  }
  // The catalogue is searched again only when the point changes; point 3 uses the same selection
  // as point 1.
  if (point != Params.bindPoint) {
    Params.bindPoint = point;
    SelectFromCatalogue(point == 2 ? 2 : 1);
  }
  if (box) {
    // With binding 0 the box needs a suitable duct to be present, and binding 1 rules it out. Any
    // other binding enables it without looking at the ducts.
    bool enabled =
        Params.binding != 1 && (Params.binding != 0 || InDuctPossible != 0);
    box->SetEnabled(enabled);
    if (box->Checked() && !enabled) box->SetChecked(false);
    Params.inDuct = box->Checked() ? 1 : 0;
  }
  SyncTurnBox(true);
  if (ElementType == kRectTee && point == 2) DrawPreview();
}

// ---------------------------------------------------------------------------
// Height, length, air flow
// ---------------------------------------------------------------------------
void TBaseDlg::ShowHeight() {
  ShowMountingHeight(&Params, &LayerView, pEditH, &MountingHeight);
}

void TBaseDlg::ReadHeight() {
  MountingHeight = MetreTextToMm(pEditH->Text());
  // The view decides which coordinate the height is. With section 0 it is z, and it also becomes
  // the shared reference elevation; in a section view it is y and the shared value stays.
  if (LayerView.section == 0) {
    if (GlobalVent) GlobalVent->referenceElevation = MountingHeight;
    Params.z = MountingHeight;
  } else {
    Params.y = MountingHeight;
  }
}

void TBaseDlg::OnHeightExit() {
  // Metres (a value above 999 is taken as millimetres): text that is no
  // number, or a height beyond the range, is refused and the box shows the
  // height it had.
  double typed = EnteredNumber(pEditH);
  double mm = std::isnan(typed) ? typed : MetreTextToMm(pEditH->Text());
  // The height is in millimetres and the limits in metres, hence the division: 2.5 typed becomes
  // 2500 and is checked as 2.5. A NaN is passed on as it is, so text without a number reaches the
  // check too.
  if (!CheckRange(pEditH, -kMaxHeightMetres, kMaxHeightMetres, mm / 1000)) {
    ShowHeight();
    return;
  }
  ReadHeight();
}

void TBaseDlg::OnLengthEdit(vcl::TWinControl* control, bool read) {
  if (!control) return;
  // A number beyond the limit is replaced by the current length before it is read, so it cannot
  // reach Params.L: 60000000 typed brings the old text back.
  if (std::fabs(TextToDouble(control->Text())) > kMaxLength)
    control->SetText(AnsiString::Format("%.0f", Params.L));
  double length = Params.L;  // a packed field is not passed by address
  EditDouble(control, &length, read);
  Params.L = length;
  ShowCalculation();
}

void TBaseDlg::ConvertFlowEdit(vcl::TWinControl* control) {
  if (!control) return;
  AnsiString text = control->Text();
  // The text is rewritten only when the conversion reports success, and the range check comes
  // after it so that it sees the converted number.
  if (ConvertCapacity(text)) control->SetText(text);
  CheckIntRange(control, 1, static_cast<int>(kMaxFlow));
}

void TBaseDlg::pEditEnter(vcl::TObject* sender) {
  SaveEditValue(dynamic_cast<vcl::TControl*>(sender));
}

void TBaseDlg::pEditKeyPress(vcl::TObject* sender, char& key) {
  // A sender that is not a control gives a null pointer, and the filter then gets an empty text.
  auto* c = dynamic_cast<vcl::TControl*>(sender);
  FilterNumberKey(7, key, false, false, c ? c->Text() : AnsiString());
}

void TBaseDlg::pEditLExit(vcl::TObject* sender) {
  auto* c = dynamic_cast<vcl::TWinControl*>(sender);
  if (!c) return;
  // The text as typed is checked: a value pasted or set at once has not
  // passed through the key-up handler.
  bool ok = CheckRange(c, 1.0, kMaxLength, EnteredNumber(c));
  OnLengthEdit(c, ok);
}

// While typing there is no lower limit, as a half-typed number may be too small for the moment;
// the full check waits for pEditLExit.
void TBaseDlg::pEditLKeyUp(vcl::TObject* sender) {
  OnLengthEdit(dynamic_cast<vcl::TWinControl*>(sender), true);
}

void TBaseDlg::pEditRashodExit(vcl::TObject* sender) {
  auto* c = dynamic_cast<vcl::TWinControl*>(sender);
  if (!c) return;
  // Params is packed, so the flow is edited in a local copy and stored at the end.
  double flow = Params.end[2].A;
  EditDouble(c, &flow, true);
  // Only the whole part is compared with the limit: 5000000.4 counts as 5000000 and passes.
  bool ok = CheckRange(c, 0.0, kMaxFlow, std::trunc(EnteredNumber(c)));
  EditDouble(c, &flow, ok);
  Params.end[2].A = flow;
}

void TBaseDlg::pCheckBoxCutMouseUp(vcl::TObject* sender) {
  auto* box = dynamic_cast<vcl::TCheckBox*>(sender);
  if (!box) return;
  // With any binding other than 0 the click is undone and the box turned off, so inDuct becomes 0
  // below.
  if (Params.binding != 0) {
    box->SetChecked(false);
    box->SetEnabled(false);
  }
  Params.inDuct = box->Checked() ? 1 : 0;
  // Only the two tees have a direction box and a preview that follow this mark.
  if (ElementType == kRectTee || ElementType == kRoundTee) {
    SyncTurnBox(true);
    DrawPreview();
  }
}

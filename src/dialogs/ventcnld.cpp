/*
 * Runs the parameter dialogs of the rectangular and the round duct fan on top of the axial fan's
 * dialog. A shared base puts check boxes where the views were, and each derived dialog supplies
 * its own boxes, table loader and preview sketch. Control passes from the Params functions to the
 * Dialog functions, which build the dialog from a record and a row, run it modally, take the
 * elevation and read the chosen row again. Only after that success is the row applied to the
 * element. The derived constructors must make the boxes before InitControls runs, as it passes
 * them on to be synchronised.
 */
#include "ventcnld.h"

#include <cmath>
#include <cstring>

#include "dlgkit.h"
#include "elemtypes.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRectTopic = 2063;
constexpr int kRoundTopic = 2065;

// A mouse-up handler running `f`.
template <class F>
auto OnUp(F f) {
  // The handler drops the mouse arguments and keeps its own copy of `f`. An `f` that captures a
  // dialog is valid only as long as that dialog lives.
  return [f](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    f();
  };
}
}  // namespace

// ---------------------------------------------------------------------------
// TVentCnlDlgX
// ---------------------------------------------------------------------------
TVentCnlDlgX::TVentCnlDlgX(vcl::TComponent* owner, const CDtaComVent& row,
                           const ElementParams& record, int mode,
                           const char* name, const char* caption, int height,
                           int topic, int type)
    : TVentOsDlg4(owner, row, record, mode) {
  SetName(name);
  SetCaption(FormText(caption));
  SetClientHeight(height);
  SetHelpTopic(topic);
  // InitControls loads the type's defaults by this value and, for types other than the axial and
  // the roof fan, leaves Initialising set for the derived class to clear.
  ElementType = type;
  // The view buttons give way to check boxes.
  HideControls({pRadioButtonRot0, pRadioButtonRot1, pRadioButtonRot2,
                pRadioButtonRot3, pRadioButtonViewUP, pCheckBoxSetInsert});
  // UpdateElevation is overridden in this class and no longer fills pEditH1, so the edit would
  // stay blank beside its label.
  Label2->Hide();
  pEditH1->Hide();
}

vcl::TCheckBox* TVentCnlDlgX::MakeDirectionBox(const char* name, int top,
                                               const char* caption) {
  vcl::TCheckBox* b = Make<vcl::TCheckBox>(name, pGroupVid2, 8, top, 150, 17);
  b->SetCaption(FormText(caption));
  // The virtual call is resolved at the click, so a box made here runs the handler of the derived
  // dialog.
  b->OnMouseUp = OnUp([this] { pCheckBoxMouseUp(); });
  return b;
}

// The caller picks `top` to clear its own boxes. The rectangular fan has one at 16 and passes 34,
// so the two boxes stand at 34 and 52 and end at 69, inside the height of 73. The round fan passes
// 16, and its height of 70 leaves room for the point 3 button, which ends at 67.
void TVentCnlDlgX::MakeDuctFanBoxes(int groupHeight, int top) {
  pGroupVid2->SetHeight(groupHeight);
  pGroupPriv2->SetHeight(groupHeight);
  pCheckBoxTurn = MakeDirectionBox("pCheckBoxTurn", top, "Сменить направление");
  pCheckBoxNos = MakeDirectionBox("pCheckBoxNos", top + 18, "Сменить  ось");
  // Replaces the handler that MakeDirectionBox has just set, because the axis box has to run the
  // axis synchronisation instead of pCheckBoxMouseUp.
  pCheckBoxNos->OnMouseUp = OnUp([this] { pCheckBoxNosMouseUp(); });
  // Stands exactly where the hidden flexible insert box is, so the two must not be shown together.
  pCheckBoxCut = Make<vcl::TCheckBox>("pCheckBoxCut", this, 8, 256, 260, 17);
  pCheckBoxCut->SetCaption(FormText("Вставка с разрывом воздуховода"));
  pCheckBoxCut->OnMouseUp = OnUp([this] { pCheckBoxCutMouseUp(); });
}

// The base leaves Initialising set for the duct fan types, which keeps the height handlers idle
// while the boxes are set. The flag falls only when the controls hold the record's state, and the
// first preview follows.
void TVentCnlDlgX::InitControls() {
  TVentOsDlg4::InitControls();
  InitDirectionBoxes();
  SyncInDuctControls(true, pCheckBoxCut, pEditH);
  Initialising = 0;
  DrawPreview();
}

// The base's InitControls calls this for the view buttons. They are hidden here, so they are only
// disabled, and the record's axis and side are left to the check boxes.
void TVentCnlDlgX::InitRotationButtons(vcl::TRadioButton* view0,
                                       vcl::TRadioButton* view1,
                                       vcl::TRadioButton* view2,
                                       vcl::TRadioButton* view3,
                                       vcl::TRadioButton* fromAbove) {
  for (vcl::TRadioButton* b : {fromAbove, view0, view1, view2, view3})
    b->SetEnabled(false);
}

void TVentCnlDlgX::pCheckBoxNosMouseUp() {
  // With false the boxes are read into the record; InitDirectionBoxes passes true to go the other
  // way. The preview is drawn from Params, so it must come second.
  SyncAxisControls(false, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
  DrawPreview();
}

void TVentCnlDlgX::pCheckBoxCutMouseUp() {
  SyncInDuctControls(false, pCheckBoxCut, pEditH);
}

// ---------------------------------------------------------------------------
// TVentCnlDlg
// ---------------------------------------------------------------------------
TVentCnlDlg::TVentCnlDlg(vcl::TComponent* owner, const CDtaComVent& row,
                         const ElementParams& record, int mode)
    : TVentCnlDlgX(owner, row, record, mode, "VentCnlDlg",
                   "Вентилятор канальный прямоугольного сечения", 371,
                   kRectTopic, kRectDuctFan) {
  Label3->Hide();
  // The list is hidden but still exists: the inherited ReadDesignCode reads its text when the
  // result is stored.
  HideControls({pComboBoxIspKonstr});
  pCheckBoxRotor = MakeDirectionBox("pCheckBoxRotor", 16, "Повернуть");
  MakeDuctFanBoxes(73, 34);
}

void TVentCnlDlg::InitDirectionBoxes() {
  // Both calls are handed the axis box and the height edit, so whatever both of them set ends up
  // as the axis call leaves it.
  SyncTurnControls(true, pCheckBoxRotor, pCheckBoxTurn, pCheckBoxNos,
                   pCheckBoxCut, pEditH);
  SyncAxisControls(true, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
}

void TVentCnlDlg::DrawPreview() {
  DrawFanRowPreview<CVentCnl>(
      &Full, [this](CDtaComVent* row) { FindChosenRectDuctFanRow(*this, row); },
      [this](CVentCnl* fan, const CDtaComVent& row) {
        return DrawRectDuctFanSketch(fan, Params, row);
      });
}

bool TVentCnlDlg::OpenCatalogue(int type, int* source, int* relation) {
  return OpenRectDuctFanCatalogue(type, source, relation);
}

void TVentCnlDlg::LoadCatalogue() {
  // The table's rows already have the common type and pass unchanged; the round fan has to convert
  // its own.
  LoadFanRows<CDtaComVent>([](const CDtaComVent& row) { return row; });
}

void TVentCnlDlg::ShowDuctSize() {
  const CDtaComVent* r = ShownModelRow();
  if (!r) {
    SetGridValue(1, "0");
    return;
  }
  // A section of 500 by 300 is passed on as "500", the separator and "300".
  SetGridRangeText(1, ShortestText(r->A), FormText("х").c_str(),
                   ShortestText(r->B));
}

void TVentCnlDlg::pCheckBoxMouseUp() {
  SyncTurnControls(false, pCheckBoxRotor, pCheckBoxTurn, pCheckBoxNos,
                   pCheckBoxCut, pEditH);
  DrawPreview();
}

bool FindChosenRectDuctFanRow(TVentCnlDlg& dialog, CDtaComVent* row) {
  return FindChosenFanRow(dialog, row);
}

bool RunRectDuctFanDialog(int mode, ElementParams* record, CDtaComVent* row) {
  if (!record || !row) return false;
  auto dialog =
      MakeDutyDialog<TVentCnlDlg>(vcl::Application, *row, *record, mode);
  dialog->ElementType = kRectDuctFan;
  if (!dialog->RunUntilValid()) return false;
  // Takes the height edit into the dialog's Params, so it has to run before the result is handed
  // to the record.
  dialog->UpdateElevation();
  return TakeChosenFanRow(*dialog, record, row, FindChosenRectDuctFanRow);
}

bool RunRectDuctFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentCnl*>(&element);
  if (!fan || !RunRectDuctFanDialog(mode, &fan->Params(), &fan->Row()))
    return false;
  // Reached only after OK with the row found again; a wrong element type or a cancel has returned
  // before the element is touched.
  ApplyRectDuctFanRow(&fan->Params(), fan->Row());
  fan->InitSectionAngle();
  fan->ClearSavedElevation();
  return true;
}

// ---------------------------------------------------------------------------
// TVentCnlDlg2
// ---------------------------------------------------------------------------
TVentCnlDlg2::TVentCnlDlg2(vcl::TComponent* owner, const CDtaComVent& row,
                           const ElementParams& record, int mode)
    : TVentCnlDlgX(owner, row, record, mode, "VentCnlDlg2",
                   "Вентилятор канальный круглого сечения", 406, kRoundTopic,
                   kRoundDuctFan) {
  Label3->SetCaption(FormText("Поверхность установки"));
  pComboBoxIspKonstr->SetWidth(108);
  pRadioButtonPoint3 =
      Make<vcl::TRadioButton>("pRadioButtonPoint3", pGroupPriv2, 8, 50, 80, 17);
  pRadioButtonPoint3->SetCaption(FormText("Точка 3"));
  pRadioButtonPoint3->OnMouseUp = OnUp([this] { SyncPointControls(false); });
  MakeDuctFanBoxes(70, 16);
}

void TVentCnlDlg2::InitDirectionBoxes() {
  SyncSideControls(true, pCheckBoxTurn, pCheckBoxNos, pCheckBoxCut, pEditH);
  // Read back from the box: a fan at 45 degrees opens with a vertical axis.
  SyncAxisControls(false, pCheckBoxNos, pCheckBoxTurn, pCheckBoxCut, pEditH);
}

void TVentCnlDlg2::DrawPreview() {
  DrawFanRowPreview<CVentCnl2>(
      &Full,
      [this](CDtaCnlVent* row) { FindChosenRoundDuctFanRow(*this, row); },
      [this](CVentCnl2* fan, const CDtaCnlVent& row) {
        return DrawRoundDuctFanSketch(fan, Params, row);
      });
  // With no model left the whole form is repainted once (the lists emptied
  // with it). That repaint paints the preview box, which draws the preview
  // again: it must not ask for another repaint.
  if (Initialising || RepaintingForm || pComboBoxMarka->Items()->Count() != 0)
    return;
  RepaintingForm = true;
  // The destructor clears the flag on every way out of Repaint, an exception included. A flag left
  // set would suppress all later form repaints.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{RepaintingForm};
  Repaint();
}

void TVentCnlDlg2::SyncPointControls(bool toControls) {
  // Point 3 does not block the in-duct option of a round fan.
  if (!pRadioButtonPoint3) {
    TCommonDlg::SyncPointControls(toControls);
    return;
  }
  SyncThreePointControls(toControls, pRadioButtonPoint3, pCheckBoxCut, false,
                         pEditH, false);
}

void TVentCnlDlg2::ReadDesignCode() {
  // The list holds surface names instead of numbers: the duct surface reads as 0, whatever other
  // text the box holds as 1.
  Current.kIsp =
      pComboBoxIspKonstr->Text() == DicText(ids::kDuctSurfaceText) ? 0 : 1;
}

bool TVentCnlDlg2::SelectDesignItem() {
  // A cleared row's code of -1 lies below the limit and selects the duct surface. AddDesignItem
  // uses the same limit, so a code is looked up under the text it was added with.
  const AnsiString wanted = DicText(
      Current.kIsp >= 0.1f ? ids::kWallSurfaceText : ids::kDuctSurfaceText);
  return SelectDesignIndex(pComboBoxIspKonstr->Items()->IndexOf(wanted));
}

void TVentCnlDlg2::AddDesignItem(float code) {
  AddComboItemStr(
      pComboBoxIspKonstr,
      DicText(code >= 0.1f ? ids::kWallSurfaceText : ids::kDuctSurfaceText));
}

void TVentCnlDlg2::LoadCatalogue() {
  // The inherited selection works on common rows, so each round row is converted on loading. The
  // native row is read again at the end by FindChosenRoundDuctFanRow.
  LoadFanRows<CDtaCnlVent>([](const CDtaCnlVent& row) {
    CDtaComVent common;
    ConvertRoundDuctFanRow(&common, row);
    return common;
  });
}

void TVentCnlDlg2::pCheckBoxMouseUp() { SyncSideBox(false, pCheckBoxTurn); }

bool FindChosenRoundDuctFanRow(TVentCnlDlg2& dialog, CDtaCnlVent* row) {
  return FindChosenFanRow(dialog, row);
}

bool RunRoundDuctFanDialog(int type, int mode, ElementParams* record,
                           CDtaCnlVent* row) {
  if (!record || !row) return false;
  CDtaComVent common;
  ConvertRoundDuctFanRow(&common, *row);
  auto dialog =
      MakeDutyDialog<TVentCnlDlg2>(vcl::Application, common, *record, mode);
  // Replaces the type given by the constructor with the element's own, which the caller passes in.
  dialog->ElementType = type;
  if (!dialog->RunUntilValid()) return false;
  dialog->UpdateElevation();
  return TakeChosenFanRow(*dialog, record, row, FindChosenRoundDuctFanRow);
}

bool RunRoundDuctFanParams(CElement& element, int mode) {
  auto* fan = dynamic_cast<CVentCnl2*>(&element);
  if (!fan || !RunRoundDuctFanDialog(static_cast<int>(element.Type()), mode,
                                     &fan->Params(), &fan->Row()))
    return false;
  ApplyRoundDuctFanRow(&fan->Params(), fan->Row());
  fan->InitSectionAngle();
  fan->ClearSavedElevation();
  return true;
}

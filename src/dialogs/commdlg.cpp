/*
 * Gives element dialogs their shared controls, a preview drawn by the host and a two-row result
 * grid. Params is the common state: the Sync methods show it in the controls when toControls is
 * true and otherwise read the controls back into it. MakeCommonControls creates the point buttons,
 * the panel and the grid, so it has to run before the methods that use them. The preview is a host
 * group that the dialog holds until another replaces it or the dialog ends. Free functions at the
 * end read numbers from controls and an entry from the materials file.
 */
#include "commdlg.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "cdic.h"
#include "cmytree.h"
#include "convert.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "layerattr.h"
#include "lifetime.h"
#include "mainvent.h"
#include "nativepath.h"
#include "servisv.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kPurposeCount = 13;
// The longest line of the materials file; the rest of a longer one is
// dropped, not read as a line of its own.
constexpr size_t kMtrLine = 254;
}  // namespace

TCommonDlg::TCommonDlg(vcl::TComponent* owner) : TDlg(owner) {
  Params.Clear();
  // LayerView starts from a default value, so it is defined even where the reading of the current
  // layer's system below sets nothing.
  LayerView = ParamView();
  DefaultsRestored = 0;
  Initialising = 1;
  ReadLayerSystem(HostLayerNumber(HostGetCurrent(HOST_CURRENT_LAYER)),
                  &LayerView);
}

// The preview group lives in the host and not in the form, so destroying the controls would not
// release it.
TCommonDlg::~TCommonDlg() { ReleasePreview(); }

void TCommonDlg::MakeCommonControls(vcl::TWinControl* pointGroup) {
  pRadioButtonPoint1 =
      Make<vcl::TRadioButton>("pRadioButtonPoint1", pointGroup, 8, 16, 80, 17);
  pRadioButtonPoint1->SetCaption(FormText("Точка 1"));
  pRadioButtonPoint2 =
      Make<vcl::TRadioButton>("pRadioButtonPoint2", pointGroup, 8, 36, 80, 17);
  pRadioButtonPoint2->SetCaption(FormText("Точка 2"));
  for (vcl::TRadioButton* b : {pRadioButtonPoint1, pRadioButtonPoint2})
    b->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState,
                          int, int) { SyncPointControls(false); };

  pShowPanel = Make<vcl::TPanel>("pShowPanel", this, 280, 8, 200, 200);
  pShowPanel->SetColor(vcl::clWhite);
  pShow = Make<vcl::TPaintBox>("pShow", pShowPanel, 0, 0, 200, 200);
  pShow->SetAlign(vcl::alClient);
  // A repaint of the box calls DrawPreview too, so it can run at times when nothing in Params has
  // changed.
  pShow->OnPaint = [this](vcl::TObject*) { DrawPreview(); };

  pGrid = Make<vcl::TStringGrid>("pGrid", this, 8, 340, 470, 40);
  pGrid->SetColCount(6);
  pGrid->SetRowCount(2);
  pGrid->SetFixedCols(0);
  pGrid->SetFixedRows(1);
  // With default drawing off, the text of the cells appears only through OnDrawCell below; without
  // that handler the grid would stay blank.
  pGrid->SetDefaultDrawing(false);
  pGrid->SetDefaultRowHeight(16);
  const int widths[] = {60, 68, 81, 77, 200, 200};
  for (int i = 0; i < 6; ++i) pGrid->SetColWidths(i, widths[i]);
  {
    // The option is added to a copy of the set, so the set has to be assigned back to reach the
    // grid; the options already on are kept.
    vcl::TGridOptions o = pGrid->Options();
    o << vcl::goColSizing;
    pGrid->SetOptions(o);
  }
  pGrid->SetShowHint(true);
  pGrid->OnDrawCell = [this](vcl::TObject*, int c, int r, vcl::TRect rect,
                             vcl::TGridDrawState s) {
    DrawGridCell(c, r, rect, s);
  };
  // A double click event carries no coordinates, so the position is remembered here for
  // OnGridDblClick.
  pGrid->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton,
                              vcl::TShiftState, int x,
                              int y) { SetGridMousePos(x, y); };
  pGrid->OnMouseMove = [this](vcl::TObject*, vcl::TShiftState, int x, int y) {
    ShowGridHint(x, y);
  };
  pGrid->OnDblClick = [this](vcl::TObject*) { OnGridDblClick(); };
  pGrid->OnKeyPress = [this](vcl::TObject*, char& key) { OnGridKeyPress(key); };

  pButtonOk->SetCaption(FormText("ОК"));
  pButtonOk->SetDefault(true);
}

void TCommonDlg::InitControls() { SyncPointControls(true); }

bool TCommonDlg::RunUntilValid() {
  const bool ok = TDlg::RunUntilValid();
  // Only an accepted dialog changes the remembered parameters of the type; after a cancel they
  // stay as they were.
  if (ok) RememberTypeDefaults(ElementType, Params);
  return ok;
}

// ---------------------------------------------------------------------------
// Preview
// ---------------------------------------------------------------------------
void TCommonDlg::ReleasePreview() {
  // The host may no longer have the group, so its existence is checked before the release. The
  // reference is then cleared in either case, and a second call does nothing.
  if (previewGroup_ && HostObjectExists(previewGroup_))
    HostReleaseGroup(previewGroup_);
  previewGroup_ = 0;
}

// Takes over the group passed in and releases it later. The new group is shown before the old one
// is released, so the panel is not left with a released group. Passing the group already held only
// shows it again, because releasing it would remove what is on display. A null or vanished group
// leaves the current preview in place.
void TCommonDlg::ShowPreviewGroup(HostRef group) {
  if (!group || !HostObjectExists(group)) return;
  HostShowInWindow(reinterpret_cast<void*>(pShowPanel->Handle()), group);
  if (group != previewGroup_) {
    ReleasePreview();
    previewGroup_ = group;
  }
}

void TCommonDlg::ShowEmptyPreview() {
  HostRef group = HostOpenGroup(1);
  HostDrawText(0, 0, DicText(ids::kNotFoundText).c_str(), 5.0, 0, 1.0);
  HostCloseGroup();
  ShowPreviewGroup(group);
}

// ---------------------------------------------------------------------------
// Views and binding
// ---------------------------------------------------------------------------
void TCommonDlg::InitRotationButtons(vcl::TRadioButton* view0,
                                     vcl::TRadioButton* view1,
                                     vcl::TRadioButton* view2,
                                     vcl::TRadioButton* view3,
                                     vcl::TRadioButton* fromAbove) {
  // A section of 0 leaves only the view from above: binding and rotation go back to 0 and the four
  // view buttons are disabled. With another section the stored rotation picks the button.
  if (LayerView.section != 0) {
    ShowRotationButtons(view0, view1, view2, view3);
    return;
  }
  fromAbove->SetChecked(true);
  fromAbove->SetEnabled(true);
  Params.binding = 0;
  Params.rotation = 0;
  for (vcl::TRadioButton* b : {view0, view1, view2, view3})
    b->SetEnabled(false);
}

void TCommonDlg::ShowRotationButtons(vcl::TRadioButton* view0,
                                     vcl::TRadioButton* view1,
                                     vcl::TRadioButton* view2,
                                     vcl::TRadioButton* view3) {
  // Binding 1 stands for one of the four views and 0 for the view from above; ReadRotationButtons
  // stores them by the same rule.
  Params.binding = 1;
  vcl::TRadioButton* views[] = {view0, view1, view2, view3};
  const int r = Params.rotation;
  // A rotation outside 0 to 3 checks no button and stays in Params.
  if (r >= 0 && r < 4) views[r]->SetChecked(true);
}

void TCommonDlg::ReadRotationButtons(vcl::TRadioButton* view0,
                                     vcl::TRadioButton* view1,
                                     vcl::TRadioButton* view2,
                                     vcl::TRadioButton* view3,
                                     vcl::TRadioButton* fromAbove) {
  Params.binding = fromAbove->Checked() ? 0 : 1;
  vcl::TRadioButton* views[] = {view0, view1, view2, view3};
  // If none of the four is checked, the rotation keeps its last value, and binding alone says that
  // the view is from above.
  for (int16_t i = 0; i < 4; ++i)
    if (views[i]->Checked()) Params.rotation = i;
  DrawPreview();
}

void TCommonDlg::SetGridCaptions() {
  // The text numbers do not follow the order of the columns, so they are listed column by column.
  // The grid is created with six columns; SetGridCaption widens it for columns 6 and 7.
  const int ids[] = {1818, 3045, 3046, 1819, 1820, 1821, 1822, 1823};
  for (int i = 0; i < 8; ++i) SetGridCaption(i, DicText(ids[i]));
}

// The three methods build on each other: this one adds the rotation to SyncSideControls, which
// adds the side to SyncAxisControls. The direction flag is passed down unchanged.
void TCommonDlg::SyncTurnControls(bool toControls, vcl::TCheckBox* rotationBox,
                                  vcl::TCheckBox* sideBox,
                                  vcl::TCheckBox* axisBox,
                                  vcl::TCheckBox* inDuctBox,
                                  vcl::TControl* inDuctDependent) {
  SyncSideControls(toControls, sideBox, axisBox, inDuctBox, inDuctDependent);
  if (toControls)
    rotationBox->SetChecked(Params.rotation != 0);
  else
    Params.rotation = rotationBox->Checked() ? 1 : 0;
}

void TCommonDlg::SyncSideControls(bool toControls, vcl::TCheckBox* sideBox,
                                  vcl::TCheckBox* axisBox,
                                  vcl::TCheckBox* inDuctBox,
                                  vcl::TControl* inDuctDependent) {
  // The side is read before the axis part runs, because that part ends by setting the side box
  // from Params; read later, the user's click would be lost.
  if (!toControls) Params.side = sideBox->Checked() ? 1 : 0;
  SyncAxisControls(toControls, axisBox, sideBox, inDuctBox, inDuctDependent);
}

void TCommonDlg::SyncInDuctControls(bool toControls, vcl::TCheckBox* inDuctBox,
                                    vcl::TControl* inDuctDependent) {
  if (toControls)
    inDuctBox->SetChecked(Params.inDuct != 0);
  else
    Params.inDuct = inDuctBox->Checked() ? 1 : 0;
  // The dependent control may be null; otherwise it is open only while the element is not inserted
  // into a duct.
  if (inDuctDependent) inDuctDependent->SetEnabled(Params.inDuct == 0);
}

// A point of 0 counts as 1. Other values, such as 3, check neither button, and reading back with
// neither checked leaves the point unchanged. Only the reading direction redraws the preview.
void TCommonDlg::SyncPointControls(bool toControls) {
  if (Params.bindPoint == 0) Params.bindPoint = 1;
  if (toControls) {
    if (Params.bindPoint == 1) pRadioButtonPoint1->SetChecked(true);
    if (Params.bindPoint == 2) pRadioButtonPoint2->SetChecked(true);
    return;
  }
  if (pRadioButtonPoint1->Checked()) Params.bindPoint = 1;
  if (pRadioButtonPoint2->Checked()) Params.bindPoint = 2;
  DrawPreview();
}

void TCommonDlg::SyncAxisControls(bool toControls, vcl::TCheckBox* axisBox,
                                  vcl::TCheckBox* sideBox,
                                  vcl::TCheckBox* inDuctBox,
                                  vcl::TControl* inDuctDependent) {
  if (toControls)
    axisBox->SetChecked(Params.binding != 0);
  else
    Params.binding = axisBox->Checked() ? 1 : 0;
  // Without a current command there are no ducts to insert into, so a null CurrentCommand counts
  // the same as a command without them.
  const bool ducts = CurrentCommand && CurrentCommand->HasStraightDucts();
  // The option is cleared in the box as well, whichever way the sync runs:
  // read back from a box still checked it would come on again.
  if (!ducts || Params.binding == 1) {
    Params.inDuct = 0;
    SyncInDuctControls(true, inDuctBox, inDuctDependent);
    inDuctBox->SetEnabled(false);
  }
  if (Params.binding == 1) {
    // The side can be chosen only under binding 1; in the other branch it is reset to 0 and its
    // box disabled.
    sideBox->SetEnabled(true);
    DrawPreview();
  } else {
    Params.side = 0;
    const bool round = CurrentCommand && CurrentCommand->HasRoundDucts();
    const bool rect = CurrentCommand && CurrentCommand->HasRectDucts();
    const bool ofKind = (round && ElementType == kRoundDuctFan) ||
                        (rect && ElementType == kRectDuctFan);
    // A duct fan with no straight duct of its own kind registered is not
    // inserted into one: the option is cleared, the height editable.
    if (!ofKind &&
        (ElementType == kRectDuctFan || ElementType == kRoundDuctFan) &&
        Params.inDuct) {
      Params.inDuct = 0;
      SyncInDuctControls(true, inDuctBox, inDuctDependent);
    }
    // A round duct fan at point 3 gets no insertion option even when round ducts exist; for a
    // rectangular one the point plays no part. Element types other than these two have the box
    // disabled.
    inDuctBox->SetEnabled(
        (Params.bindPoint != 3 && round && ElementType == kRoundDuctFan) ||
        (rect && ElementType == kRectDuctFan));
    sideBox->SetEnabled(false);
    SyncPointControls(true);
  }
  // The box is set last, because the branch above may have cleared the side.
  sideBox->SetChecked(Params.side != 0);
}

// The box knows two positions only: a rotation of 3 shows as checked and is read back as 1.
void TCommonDlg::SyncRotationBox(bool toControls, vcl::TCheckBox* box) {
  if (toControls) {
    box->SetChecked(Params.rotation != 0);
    return;
  }
  Params.rotation = box->Checked() ? 1 : 0;
  DrawPreview();
}

void TCommonDlg::SyncSideBox(bool toControls, vcl::TCheckBox* box) {
  if (toControls) {
    box->SetChecked(Params.side != 0);
    return;
  }
  Params.side = box->Checked() ? 1 : 0;
  DrawPreview();
}

void TCommonDlg::SyncInsertCheckBox(vcl::TCheckBox* box, bool needRect,
                                    bool needRound) {
  const bool rect = CurrentCommand && CurrentCommand->HasCatalogueFile(16);
  const bool round = CurrentCommand && CurrentCommand->HasCatalogueFile(17);
  // A missing catalogue file matters only if its kind is needed: with needRect alone, file 16 has
  // to be present and file 17 is ignored. An edited macro rules the option out altogether.
  if (HostEditedMacro() == 0 && (!needRect || rect) && (!needRound || round)) {
    // The box is the reverse of the field: mounting 0 shows as checked, so the disabled, unchecked
    // box below goes with mounting 1.
    box->SetChecked(Params.mounting == 0);
    return;
  }
  box->SetEnabled(false);
  box->SetChecked(false);
  Params.mounting = 1;
}

// ---------------------------------------------------------------------------
// Grid
// ---------------------------------------------------------------------------
void TCommonDlg::SetGridCaption(int column, const AnsiString& text) {
  if (pGrid->ColCount() < column + 1) pGrid->SetColCount(column + 1);
  pGrid->SetCells(column, 0, text);
  FitGridColumns(pGrid);
}

// Row 1 holds the values under the captions of row 0. Unlike SetGridCaption, this does not add
// columns, so a column beyond the present count needs its caption first.
void TCommonDlg::SetGridValue(int column, const AnsiString& text) {
  pGrid->SetCells(column, 1, GridValueText(text));
}

void TCommonDlg::SetGridRange(int column, const AnsiString& low,
                              const AnsiString& high) {
  SetGridRangeText(column, low, " - ", high);
}

void TCommonDlg::SetGridRangeText(int column, const AnsiString& low,
                                  const char* separator,
                                  const AnsiString& high) {
  pGrid->SetCells(column, 1, GridRangeText(low, separator, high));
}

void TCommonDlg::ToggleGridFit() { ToggleResultFit(pGrid); }

void TCommonDlg::SetGridMousePos(int x, int y) {
  GridMouseX = x;
  GridMouseY = y;
}

void TCommonDlg::OnGridDblClick() {
  int col = -1, row = -1;
  pGrid->MouseToCell(GridMouseX, GridMouseY, col, row);
  // Only the caption row answers; a double click on the values changes nothing.
  if (row == 0) ToggleGridFit();
}

void TCommonDlg::OnGridKeyPress(char key) {
  if (key == ' ') ToggleGridFit();
}

void TCommonDlg::ShowGridHint(int x, int y) {
  // The hint routine gets both the new and the former position, so the former one may be
  // overwritten only after the call.
  ShowResultHint(pGrid, x, y, GridMouseX, GridMouseY);
  GridMouseX = x;
  GridMouseY = y;
}

void TCommonDlg::DrawGridCell(int col, int row, vcl::TRect rect,
                              vcl::TGridDrawState state) {
  DrawResultCell(pGrid, col, row, rect, state);
}

void TCommonDlg::FillPurposeList(vcl::TStringList* list) {
  list->Clear();
  // The texts are numbered in one run, so a list index is also the offset from the first purpose
  // text.
  for (int i = 0; i < kPurposeCount; ++i)
    list->Add(DicText(ids::kFirstPurposeText + i));
}

// ---------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------
double MountingHeightMm(const vcl::TControl* edit) {
  // An entry of 2.5 gives 2500; the 1e6 is passed along with the number as entered, before the
  // scaling.
  return ControlFinite(edit, 1e6) * 1000;
}

float FloatDuty(const vcl::TControl* edit) {
  // Converting a double beyond the range of float is undefined, so the largest float is handed
  // over as the limit.
  return static_cast<float>(
      ControlFinite(edit, std::numeric_limits<float>::max()));
}

std::string ReadMtrEntry(int code) {
  char path[255] = "Brisora.mtr";
  // An empty result stands alike for no GlobalVent, a file not found or not opened, and a code
  // without an entry.
  if (!GlobalVent || !GlobalVent->LocateFile(path)) return "";
  std::ifstream in(NativeFilePath(path), std::ios::binary);
  if (!in) return "";
  std::string line;
  // The counter is the line's place within an entry: 0 the separator, 1 the code, 2 the text
  // returned. After a separator, the lines "12" and "Steel" give "Steel" for code 12. Later lines
  // are passed over until a line holding both separator marks sets the counter back to 0. The
  // first line of the file counts as a separator whatever it holds.
  long counter = 0, current = -1;
  while (std::getline(in, line)) {
    if (line.size() > kMtrLine) line.resize(kMtrLine);
    // Binary mode keeps the carriage return of a CR LF line end, which would otherwise come back
    // as part of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("//") != std::string::npos &&
        line.find(":-----") != std::string::npos)
      counter = 0;
    if (counter == 0) {
      current = -1;
    } else if (counter == 1) {
      current = std::atol(line.c_str());
    } else if (counter == 2 && current == code) {
      return line;
    }
    ++counter;
  }
  return "";
}

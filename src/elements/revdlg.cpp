/*
 * Lays out a modal dialog for choosing a system and one of its floors, and runs it. The
 * constructor builds the controls before the inherited setup steps run, and the handlers mostly
 * forward to inherited methods. OkClick turns the selected rows into systemLayer_, which
 * RunContinueBuildDialog reads after the modal loop to fill the caller's outputs.
 */
#include "revdlg.h"

#include <memory>

#include "cdic.h"
#include "convert.h"
#include "layerattr.h"
#include "lifetime.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kHelpTopic = 2013;
constexpr int kStateContinue = 104;
constexpr int kNoSystemResult = -111;

}  // namespace

TSReVDlg::TSReVDlg(vcl::TComponent* owner, const char* path)
    : TContDlg(owner, path) {
  BuildForm();
  Setup();
  systemsPresent_ = 1;
  stateWord_ = kStateContinue;
  Init();
  SetHelpTopic(kHelpTopic);
  CheckSystemsExist();
}

void TSReVDlg::BuildForm() {
  SetName("SReVDlg");
  SetCaption(FormText("Продолжение построения системы вентиляции"));
  SetPosition(vcl::poMainFormCenter);
  SetClientWidth(386);
  SetClientHeight(278);

  MakeMarkAndDatabase();
  auto* labelHeight = Make<vcl::TLabel>("pLabelHeight", this, 260, 94, 120, 13);
  labelHeight->SetCaption(FormText("Высотная отметка"));
  MakeLayerList(8, 110, 370, 128, false);

  pButtonNewLayer =
      Make<vcl::TButton>("pButtonNewLayer", this, 8, 246, 130, 25);
  pButtonNewLayer->SetCaption(FormText("Создать новый слой"));
  pButtonOk->SetBounds(146, 246, 75, 25);
  pButtonOk->SetCaption(FormText("ОК"));
  pButtonCancel->SetBounds(226, 246, 75, 25);
  pButtonHelp->SetBounds(306, 246, 72, 25);

  pComboBoxMarka->OnChange = [this](vcl::TObject*) { ReadSystemMark(); };
  // A negative result from NewLayer leaves the list as it is; only a floor number of 0 or more
  // gets a row.
  pButtonNewLayer->OnClick = [this](vcl::TObject*) {
    int floor = NewLayer();
    if (floor >= 0) AddSystemLayer(floor);
  };
  // mrOk is set before the click so that OkClick can still replace it with mrCancel when there is
  // no system mark.
  pListLayer->OnDblClick = [this](vcl::TObject*) {
    SetModalResult(vcl::mrOk);
    pButtonOk->Click();
  };
  pComboBoxBD->OnChange = [this](vcl::TObject*) { TakeDatabaseChoice(); };
  pButtonBD->OnClick = [this](vcl::TObject*) { BrowseDatabase(); };
  pButtonOk->OnClick = [this](vcl::TObject*) { OkClick(); };
  OnShow = [this](vcl::TObject*) {
    Dic->TranslateComponent(this);
    Dic->TranslateColumns(pListLayer);
    AnsiString filter = pOpenDlgBD->Filter();
    Dic->TranslateText(filter);
    pOpenDlgBD->SetFilter(filter);
  };
}

void TSReVDlg::OkClick() {
  pButtonOk->SetFocus();
  if (pComboBoxMarka->Items()->Count() == 0) {
    stateWord_ = -1;
    SetModalResult(vcl::mrCancel);
    return;
  }
  // Remember the link of the layer that is current now; -1 stands for no current layer or one
  // whose state is not 1.
  HostRef current = HostGetCurrent(HOST_CURRENT_LAYER);
  int linkedBefore = -1;
  if (current) {
    uint32_t state = 0;
    ParamView row;
    ReadLayerAttrOf(current, &state, &row);
    if (state == 1) linkedBefore = row.linked;
  }
  vcl::TListItems* items = pListLayer->Items();
  for (int i = 0; i < items->Count(); ++i) {
    vcl::TListItem* item = items->Item(i);
    if (!item->Selected()) continue;
    const int q = TextToInt(vcl::Trim(SubText(item, kRowNumber)));
    uint32_t r = 0;
    ParamView Q;
    ReadLayerAttr(q, &r, &Q);
    // In state 0 the elevation comes from the row's own text, converted from metres to
    // millimetres.
    if (r == 0) systemLayer_.value = MetreTextToMm(SubText(item, kRowDuct));
    ShowSystemLayers(q, static_cast<int>(r), systemLayer_, Q);
  }
  if (linkedBefore != systemLayer_.linked) HostRefreshDrawing();
}

int RunContinueBuildDialog(char* path, double* elevation, int* state) {
  auto dlg = std::make_unique<TSReVDlg>(vcl::Application, path);
  if (!dlg->SystemsPresent()) return kNoSystemResult;
  const int result = dlg->ShowModal();
  // Any other result leaves path, elevation and state as the caller passed them.
  if (result == vcl::mrOk) {
    *state = dlg->StateWord();
    dlg->TakeDatabaseChoice();
    CopyText(path, 255, dlg->DatabasePath());
    *elevation = dlg->SystemLayer().value;
  }
  return result;
}

/*
 * Builds the modal dialog in which the user picks what a document command covers, and hands the
 * choice on through the library settings. BuildForm creates the controls, adapts them to the
 * command number and loads the saved options; the click handlers then keep the two option members
 * in step with their boxes. StoreChoice writes them back on OK. The dialog object is gone when
 * RunDocumentDialog returns, so its caller gets the confirmation from the result and the options
 * from the settings.
 */
#include "nbuildlg.h"

#include <memory>

#include "cdic.h"
#include "globalvent.h"
#include "lifetime.h"

using vcl::AnsiString;

namespace {

struct CommandSetup {
  int command;
  int captionId;  // 0: the caption below
  const char* caption;
  int helpTopic;
};

// A command without a row keeps whatever caption and help topic the form already has. Command 115
// has no dictionary id, so its caption comes from the text in the row.
constexpr CommandSetup kSetups[] = {
    {107, 560, "", 2028},
    {108, 561, "", 2027},
    {109, 563, "", 2029},
    {114, 562, "", 2054},
    {115, 0, "Аэродинамический расчет воздуховодов", 2050},
    {116, 3001, "", 2051},
};

// The buttons move up and the form becomes lower when the unfold-area box
// is not offered.
constexpr int kButtonsUp = 18;
constexpr int kFormLower = 15;

}  // namespace

TNBuilDlg0::TNBuilDlg0(vcl::TComponent* owner, const char* path, short command)
    : TContDlg(owner, path), command_(command) {}

void TNBuilDlg0::BuildForm(const char* name) {
  SetName(name);
  SetPosition(vcl::poMainFormCenter);
  SetClientWidth(386);
  SetClientHeight(300);

  MakeMarkAndDatabase();
  pGroupBD->SetEnabled(false);
  MakeLayerList(8, 110, 370, 100, false);
  pListLayer->SetEnabled(false);

  pCheckBoxAllDoc =
      Make<vcl::TCheckBox>("pCheckBoxAllDoc", this, 8, 216, 370, 17);
  pCheckBoxAllDoc->SetCaption(
      FormText("Документировать все системы вентиляции"));
  pCheckBoxRegim =
      Make<vcl::TCheckBox>("pCheckBoxRegim", this, 8, 234, 370, 17);
  pCheckBoxRegim->SetCaption(FormText("Создавать документы в видимом режиме"));
  pCheckBoxFlatpat =
      Make<vcl::TCheckBox>("pCheckBoxFlatpat", this, 8, 252, 370, 17);
  pCheckBoxFlatpat->SetCaption(FormText("Показывать площадь развертки"));
  pCheckBoxFlatpat->SetVisible(false);
  pCheckBoxFlatpat->SetEnabled(false);

  pButtonOk->SetBounds(146, 272, 75, 25);
  pButtonOk->SetCaption(FormText("ОК"));
  pButtonCancel->SetBounds(226, 272, 75, 25);
  pButtonHelp->SetBounds(306, 272, 72, 25);

  pComboBoxMarka->OnChange = [this](vcl::TObject*) { ReadSystemMark(); };
  pListLayer->OnDblClick = [this](vcl::TObject*) { pButtonOk->Click(); };
  pCheckBoxAllDoc->OnClick = [this](vcl::TObject*) { OnAllSystemsClicked(); };
  pCheckBoxRegim->OnClick = [this](vcl::TObject*) { OnVisibleClicked(); };
  pButtonOk->OnClick = [this](vcl::TObject*) { StoreChoice(); };
  pButtonHelp->OnClick = [this](vcl::TObject*) { ShowHelp(); };
  OnShow = [this](vcl::TObject*) { CheckSystemsExist(); };
  OnActivate = [this](vcl::TObject*) { OnActivateForm(); };

  Setup();
  systemsPresent_ = 1;
  Init();
  // Must come before SetupForCommand, which disables the box again for command 114.
  pComboBoxMarka->SetEnabled(true);
  SetupForCommand();
  const LibraryConfig& lib = GlobalVent->LibConfig();
  // The members are loaded directly from the settings, so they do not depend on a box raising its
  // click event when it is set below.
  allSystems_ = lib.allSystems;
  visible_ = lib.visibleDocs;
  pCheckBoxFlatpat->SetChecked(lib.showUnfoldArea != 0);
  pCheckBoxAllDoc->SetChecked(allSystems_ != 0);
  pCheckBoxRegim->SetChecked(visible_ != 0);
}

void TNBuilDlg0::SetupForCommand() {
  for (const CommandSetup& s : kSetups) {
    if (s.command != command_) continue;
    SetCaption(s.captionId ? Dic->GetText(s.captionId) : FormText(s.caption));
    SetHelpTopic(s.helpTopic);
  }
  switch (command_) {
    case 108:
      pListLayer->SetEnabled(true);
      break;
    case 114:
      pCheckBoxAllDoc->SetVisible(false);
      pComboBoxMarka->SetEnabled(false);
      break;
    case 115:
    case 116:
      pCheckBoxRegim->SetEnabled(false);
      pCheckBoxRegim->SetVisible(false);
      break;
    default:
      break;
  }
  if (command_ == 109 || command_ == 114) {
    pCheckBoxFlatpat->SetVisible(true);
    pCheckBoxFlatpat->SetEnabled(true);
    return;
  }
  // Without the unfold-area box the button tops go from 272 to 254 and the client height from 300
  // to 285, which still leaves 6 units below the 25-high buttons.
  for (vcl::TButton* b : {pButtonOk, pButtonCancel, pButtonHelp})
    b->SetTop(b->Top() - kButtonsUp);
  SetClientHeight(ClientHeight() - kFormLower);
}

void TNBuilDlg0::OnAllSystemsClicked() {
  allSystems_ = pCheckBoxAllDoc->Checked() ? 1 : 0;
  pComboBoxMarka->SetEnabled(!allSystems_ && command_ != 114);
}

void TNBuilDlg0::OnVisibleClicked() {
  visible_ = pCheckBoxRegim->Checked() ? 1 : 0;
}

void TNBuilDlg0::OnActivateForm() {
  Dic->TranslateComponent(this);
  Dic->TranslateColumns(pListLayer);
  // With a single mark and at most one listed layer there is nothing to choose between, so the
  // option is forced off. A saved "all systems" setting is then overwritten with 0 when the choice
  // is stored.
  if (pComboBoxMarka->Items()->Count() == 1 &&
      pListLayer->Items()->Count() < 2) {
    pCheckBoxAllDoc->SetEnabled(false);
    pCheckBoxAllDoc->SetChecked(false);
    allSystems_ = 0;
  }
}

void TNBuilDlg0::StoreChoice() {
  ApplyLayerStates();
  LibraryConfig& lib = GlobalVent->LibConfig();
  lib.allSystems = allSystems_;
  lib.visibleDocs = visible_;
  // For commands that hide this box it still carries the value loaded in BuildForm, so storing
  // leaves the setting unchanged.
  lib.showUnfoldArea = pCheckBoxFlatpat->Checked() ? 1 : 0;
}

TNBuilDlg::TNBuilDlg(vcl::TComponent* owner, const char* path, short command)
    : TNBuilDlg0(owner, path, command) {
  BuildForm("NBuilDlg");
  // A click on the form takes the choice as OK does, without closing it.
  OnClick = [this](vcl::TObject*) { StoreChoice(); };
}

bool RunDocumentDialog(const char* path, int command) {
  auto dlg = std::make_unique<TNBuilDlg>(vcl::Application, path,
                                         static_cast<short>(command));
  return dlg->ShowModal() == vcl::mrOk;
}

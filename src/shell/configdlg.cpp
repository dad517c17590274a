/*
 * Edits a library configuration record in place through a modal form with a general page and a
 * specification page. The constructor builds the controls and loads the style list, and
 * FormActivate then shows the record in the controls. Most handlers write straight into the record
 * as the user works; the text boxes are stored when left and once more on OK. Closing without OK
 * puts back the copy taken at the start. The record must therefore outlive the form.
 */
#include "configdlg.h"

#include <cstdint>
#include <memory>

#include "cdic.h"
#include "convert.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"

using vcl::AnsiString;

namespace {

constexpr int kGeneralTopic = 2009;
constexpr int kSpecTopic = 2010;
constexpr int kStyleKind = 7;
// FormActivate finds the stored height by comparing texts, so each entry has to be spelled as
// "%.2f" prints it: 3.5 is found as "3.50".
constexpr char const* kHeights[] = {"1.80",  "2.50",  "3.50",  "5.00",
                                    "7.00",  "10.00", "14.00", "20.00",
                                    "28.00", "40.00"};
constexpr int kDefaultHeight = 2;  // "3.50"

// The layout in which the host hands over one style: 255 bytes of name directly followed by a
// 4-byte number, 259 in all. Without packing the number would be aligned to offset 256 and read
// from the wrong place.
struct __attribute__((packed)) StyleItem {
  char name[255];
  int32_t number;
};
static_assert(sizeof(StyleItem) == 259);

// Copies a chosen file into a record field; a path that does not fit is
// refused with a message.
bool TakePath(char (&field)[255], const AnsiString& path) {
  // A field of 255 bytes holds 254 characters and the closing zero, so a length of 255 is already
  // refused. The field then keeps its old path.
  if (path.Length() >= static_cast<int>(sizeof field)) {
    ShowLongPathMessage(path.c_str());
    return false;
  }
  CopyText(field, path.c_str());
  return true;
}

}  // namespace

// saved_ is copied before the body runs, because LoadStyles may already rewrite the style library
// path in the record. BuildForm has to come before LoadStyles, which fills a combo box made there.
TConfigDlg::TConfigDlg(vcl::TComponent* owner, LibraryConfig* record)
    : TDlg(owner), record_(record), saved_(*record) {
  BuildForm();
  LoadStyles();
  SetHelpTopic(kGeneralTopic);
  if (Width() < 405) pCheckBoxUserSpc->SetWidth(225);
}

void TConfigDlg::BuildForm() {
  SetName("ConfigDlg");
  SetCaption(FormText("Конфигурация  библиотеки"));
  SetPosition(vcl::poDesktopCenter);
  SetBounds(0, 0, 420, 330);

  pPageControl = Make<vcl::TPageControl>("pPageControl", this, 8, 8, 396, 240);
  pTabSheetMain = Make<vcl::TTabSheet>("pTabSheetMain", pPageControl);
  pTabSheetMain->SetPageControl(pPageControl);
  pTabSheetMain->SetCaption(FormText("Общие настройки"));
  pTabSheetSpc = Make<vcl::TTabSheet>("pTabSheetSpc", pPageControl);
  pTabSheetSpc->SetPageControl(pPageControl);
  pTabSheetSpc->SetCaption(FormText("Спецификация"));
  pPageControl->SetActivePageIndex(0);

  // General settings.
  auto* groupLat =
      Make<vcl::TGroupBox>("pGroupBoxLibAttr", pTabSheetMain, 8, 8, 372, 52);
  groupLat->SetCaption(FormText("СКЕТРА-библиотека атрибутов"));
  // Read-only, so a new attribute library comes in only through the file dialog and the length
  // check in TakePath.
  pEditLibAttr = Make<vcl::TEdit>("pEditLibAttr", groupLat, 8, 20, 270, 21);
  pEditLibAttr->SetReadOnly(true);
  pButLibAttr = Make<vcl::TButton>("pButLibAttr", groupLat, 286, 18, 78, 25);
  pButLibAttr->SetCaption(FormText("Выбрать"));
  pOpenDlgLat = new vcl::TOpenDialog(this);
  pOpenDlgLat->SetName("pOpenDlgLat");
  pOpenDlgLat->SetFilter(FormText("СКЕТРА-библиотека атрибутов (*.lat)|*.lat"));
  pOpenDlgLat->SetTitle(FormText("Выберите файл для открытия"));

  auto* groupLeader =
      Make<vcl::TGroupBox>("pGroupBoxLeader", pTabSheetMain, 8, 66, 372, 76);
  groupLeader->SetCaption(FormText("Линия-выноска"));
  auto* labelFont =
      Make<vcl::TLabel>("pLabelHFont", groupLeader, 8, 22, 150, 13);
  labelFont->SetCaption(FormText("Высота текста, мм"));
  pComboBoxHFont =
      Make<vcl::TComboBox>("pComboBoxHFont", groupLeader, 170, 18, 80, 22);
  // An owner-drawn box doesn't paint its items itself, so OnDrawItem has to fill the background
  // and write the text.
  pComboBoxHFont->SetStyle(vcl::csOwnerDrawFixed);
  pComboBoxHFont->OnDrawItem = [this](vcl::TWinControl*, int index,
                                      vcl::TRect rect, vcl::TOwnerDrawState) {
    pComboBoxHFont->Canvas->FillRect(rect);
    // The index can be -1 when nothing is selected; then only the background is drawn.
    if (index >= 0 && index < pComboBoxHFont->Items()->Count())
      pComboBoxHFont->Canvas->TextOut(rect.Left + 2, rect.Top + 1,
                                      pComboBoxHFont->Items()->Strings(index));
  };
  auto* labelLeader =
      Make<vcl::TLabel>("pLabelHLeader", groupLeader, 8, 48, 150, 13);
  labelLeader->SetCaption(FormText("Длина полки, мм"));
  pEditHLeader = Make<vcl::TEdit>("pEditHLeader", groupLeader, 170, 44, 64, 21);
  UpDown1 = Make<vcl::TUpDown>("UpDown1", groupLeader, 234, 44, 16, 21);
  UpDown1->SetMin(1);
  UpDown1->SetMax(1000);
  UpDown1->SetPosition(1);
  UpDown1->SetAssociate(pEditHLeader);

  pCheckBoxNewPlase =
      Make<vcl::TCheckBox>("pCheckBoxNewPlase", pTabSheetMain, 8, 150, 372, 17);
  pCheckBoxNewPlase->SetCaption(
      FormText("Указывать новое положение при редактировании"));
  pCheckBoxNewState =
      Make<vcl::TCheckBox>("pCheckBoxNewState", pTabSheetMain, 8, 174, 372, 17);
  pCheckBoxNewState->SetCaption(
      FormText("Осуществлять перестроение при перемещении элемента"));

  // Specification.
  pCheckBoxUserSpc =
      Make<vcl::TCheckBox>("pCheckBoxUserSpc", pTabSheetSpc, 8, 8, 372, 17);
  pCheckBoxUserSpc->SetCaption(FormText("Пользовательский стиль спецификации"));
  pLabelSpcStyleLib =
      Make<vcl::TLabel>("pLabelSpcStyleLib", pTabSheetSpc, 8, 36, 80, 13);
  pLabelSpcStyleLib->SetCaption(FormText("Библиотека:"));
  pEditStyleLib =
      Make<vcl::TEdit>("pEditStyleLib", pTabSheetSpc, 90, 32, 200, 21);
  pEditStyleLib->SetReadOnly(true);
  pButLibStyle =
      Make<vcl::TButton>("pButLibStyle", pTabSheetSpc, 296, 30, 78, 25);
  pButLibStyle->SetCaption(FormText("Выбрать"));
  pOpenDlgLyt = new vcl::TOpenDialog(this);
  pOpenDlgLyt->SetName("pOpenDlgLyt");
  pOpenDlgLyt->SetFilter(FormText(
      "СКЕТРА-библиотеки оформлений (*.lyt)|*.lyt|Все файлы (*.*)|*.*"));
  pOpenDlgLyt->SetTitle(FormText("Выберите файл для открытия"));
  pLabelSpcStyle =
      Make<vcl::TLabel>("pLabelSpcStyle", pTabSheetSpc, 8, 66, 80, 13);
  pLabelSpcStyle->SetCaption(FormText("Стиль:"));
  pComboBoxStyle =
      Make<vcl::TComboBox>("pComboBoxStyle", pTabSheetSpc, 90, 62, 284, 21);
  pComboBoxStyle->SetStyle(vcl::csDropDownList);
  pComboBoxStyle->SetSorted(true);
  pGroupBoxSecNumb =
      Make<vcl::TGroupBox>("pGroupBoxSecNumb", pTabSheetSpc, 8, 96, 372, 52);
  pGroupBoxSecNumb->SetCaption(FormText("Номер раздела"));
  // The group stays hidden and disabled, but its boxes still carry data: FormActivate fills them
  // from the record's section numbers and FormClose stores them back.
  pGroupBoxSecNumb->SetVisible(false);
  pGroupBoxSecNumb->SetEnabled(false);
  for (int i = 0; i < 3; ++i) {
    // Names count from 1 and the array from 0: pEditSecNumb1 is element 0. The left edges come out
    // at 8, 88 and 168.
    AnsiString name = AnsiString::Format("pEditSecNumb%i", i + 1);
    pEditSecNumb[i] = Make<vcl::TEdit>(name.c_str(), pGroupBoxSecNumb,
                                       8 + 80 * i, 20, 64, 21);
    pEditSecNumb[i]->SetVisible(false);
    pEditSecNumb[i]->SetEnabled(false);
  }

  pButtonOk->SetBounds(160, 262, 75, 25);
  pButtonCancel->SetBounds(244, 262, 75, 25);
  pButtonHelp->SetBounds(328, 262, 75, 25);

  // These handlers are attached after all controls exist, since several of them reach controls
  // other than their own.
  OnCreate = [this](vcl::TObject*) { FormCreate(); };
  OnActivate = [this](vcl::TObject*) { FormActivate(); };
  OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { FormClose(); };
  pPageControl->OnChange = [this](vcl::TObject*) { pPageControlChange(); };
  pButLibAttr->OnClick = [this](vcl::TObject*) { pButLibAttrClick(); };
  pButLibStyle->OnClick = [this](vcl::TObject*) { pButLibStyleClick(); };
  pComboBoxStyle->OnChange = [this](vcl::TObject*) { pComboBoxStyleChange(); };
  pCheckBoxUserSpc->OnClick = [this](vcl::TObject*) {
    pCheckBoxUserSpcClick();
  };
  pCheckBoxNewPlase->OnClick = [this](vcl::TObject*) {
    record_->askNewPosition = pCheckBoxNewPlase->Checked() ? 1 : 0;
  };
  pCheckBoxNewState->OnClick = [this](vcl::TObject*) {
    record_->rebuildOnMove = pCheckBoxNewState->Checked() ? 1 : 0;
  };
  pComboBoxHFont->OnChange = [this](vcl::TObject*) { pComboBoxHFontChange(); };
  pEditHLeader->OnExit = [this](vcl::TObject*) { pEditHLeaderExit(); };
  // The arrows count from the length shown and store what they show.
  UpDown1->OnChanging = [this](vcl::TObject*, bool&) {
    // The fraction is dropped: with 12.5 in the box the arrows count from 12.
    int now = static_cast<int>(TextToDouble(pEditHLeader->Text()));
    if (now != UpDown1->Position()) UpDown1->SetPosition(now);
  };
  UpDown1->OnClickButton = [this](vcl::TObject*, vcl::TUDBtnType) {
    pEditHLeaderExit();
  };
  // Each handler captures its own copy of i, because the loop variable is gone by the time a box
  // is left.
  for (int i = 0; i < 3; ++i)
    pEditSecNumb[i]->OnExit = [this, i](vcl::TObject*) {
      record_->section[i] =
          static_cast<int16_t>(TextToInt(vcl::Trim(pEditSecNumb[i]->Text())));
    };
}

void TConfigDlg::FormCreate() {
  // Comes first because it also loads the dictionary, which TranslateText below doesn't do. It
  // changes only hints and texts of controls, so the filters of the two file dialogs are
  // translated separately.
  Dic->TranslateComponent(this);
  for (vcl::TOpenDialog* d : {pOpenDlgLat, pOpenDlgLyt}) {
    AnsiString filter = d->Filter();
    Dic->TranslateText(filter);
    d->SetFilter(filter);
  }
}

void TConfigDlg::EnableStyleControls(bool on) {
  pComboBoxStyle->SetEnabled(on);
  pEditStyleLib->SetEnabled(on);
  pButLibStyle->SetEnabled(on);
  pLabelSpcStyle->SetEnabled(on);
  pLabelSpcStyleLib->SetEnabled(on);
}

void TConfigDlg::FormActivate() {
  for (int i = 0; i < 3; ++i)
    pEditSecNumb[i]->SetText(vcl::IntToStr(record_->section[i]));
  pEditStyleLib->SetText(FieldText(record_->styleLibrary));
  pCheckBoxUserSpc->SetChecked(record_->userSpecStyle != 0);
  // Called directly instead of being left to the check box's click, so the controls match the
  // record even when the box's state doesn't change.
  EnableStyleControls(record_->userSpecStyle != 0);
  pEditLibAttr->SetText(FieldText(record_->attrLibrary));
  pCheckBoxNewPlase->SetChecked(record_->askNewPosition != 0);
  pCheckBoxNewState->SetChecked(record_->rebuildOnMove != 0);
  pComboBoxHFont->Items()->Clear();
  for (const char* h : kHeights) pComboBoxHFont->Items()->Add(h);
  // A height that is not in the list, such as 4.0, shows as "3.50", while the record keeps 4.0
  // until another item is chosen.
  int i = pComboBoxHFont->Items()->IndexOf(
      AnsiString::Format("%.2f", record_->leaderTextHeight));
  pComboBoxHFont->SetItemIndex(i >= 0 ? i : kDefaultHeight);
  AnsiString length;
  DoubleToText(&length, record_->leaderLength);
  pEditHLeader->SetText(length);
}

void TConfigDlg::FormClose() {
  // Any result other than OK undoes everything at once, including paths and check boxes that were
  // stored while the form was open.
  if (ModalResult() != vcl::mrOk) {
    *record_ = saved_;
    return;
  }
  // OK by the Enter key leaves no box: what the boxes show is stored.
  pEditHLeaderExit();
  // The boxes' own handlers are called because each one knows which section number it stores.
  for (auto* box : pEditSecNumb)
    if (box->OnExit) box->OnExit(box);
}

void TConfigDlg::pPageControlChange() {
  SetHelpTopic(pPageControl->ActivePageIndex() == 0 ? kGeneralTopic
                                                    : kSpecTopic);
}

void TConfigDlg::pButLibAttrClick() {
  char folder[255] = {};
  HostFolderFilePath("Brisora\\", folder, sizeof folder, HOST_FOLDER_LIBRARIES);
  pOpenDlgLat->SetInitialDir(folder);
  if (!pOpenDlgLat->Execute()) return;
  // The box is changed only after the record has taken the path, so a refused path leaves both
  // showing the old file.
  if (!TakePath(record_->attrLibrary, pOpenDlgLat->FileName())) return;
  pEditLibAttr->SetText(pOpenDlgLat->FileName());
}

void TConfigDlg::pButLibStyleClick() {
  char folder[255] = {};
  HostFolderFilePath("", folder, sizeof folder, HOST_FOLDER_SYSTEM);
  pOpenDlgLyt->SetInitialDir(folder);
  if (!pOpenDlgLyt->Execute()) return;
  if (!TakePath(record_->styleLibrary, pOpenDlgLyt->FileName())) return;
  pEditStyleLib->SetText(pOpenDlgLyt->FileName());
  // The path must be in the record by now, since LoadStyles reads it from there. The chosen style
  // number is kept, and if the new library has no such style, no item gets selected.
  LoadStyles();
}

// Fills the style box from the library named in the record. When the file isn't located or the
// host gives no list, it returns false and leaves the box and styles_ as they were.
bool TConfigDlg::LoadStyles() {
  char file[255];
  CopyText(file, record_->styleLibrary);
  if (!GlobalVent->LocateFile(file)) return false;
  // The path as it stands after LocateFile goes back into the record, so the record names the file
  // the styles are read from.
  CopyText(record_->styleLibrary, file);
  HostRef list = HostListLibraryStyles(file, kStyleKind);
  if (!list) {
    ShowLibraryMessage(ids::kStyleLibraryUnsetText);
    return false;
  }
  // The box and styles_ are emptied together, because each item holds a position in styles_ that
  // would otherwise point at another library's number.
  pComboBoxStyle->Items()->Clear();
  styles_.clear();
  int n = HostArrayCount(list);
  for (int i = 0; i < n; ++i) {
    // A name that fills all 255 bytes has no closing zero, which is why its length is limited by
    // strnlen below.
    StyleItem item{};
    // An entry that can't be read is left out of both the box and styles_, so positions in styles_
    // may lag behind i.
    if (!HostArrayGet(list, i, &item, sizeof item)) continue;
    styles_.push_back(item.number);
    // The item carries the position of its number in styles_ (plus one), so
    // sorting the box keeps every item with its own style.
    pComboBoxStyle->Items()->AddObject(
        AnsiString(item.name, static_cast<int>(strnlen(item.name, 255))),
        reinterpret_cast<vcl::TObject*>(static_cast<intptr_t>(styles_.size())));
  }
  // The list is released here once its entries are copied; no path leaves the method between the
  // null check and this call.
  HostArrayDelete(list);
  // Runs only after the last item is in, because adding to a sorted box can shift the items
  // already there.
  for (int i = 0; i < pComboBoxStyle->Items()->Count(); ++i)
    if (StyleNumberOf(i) == record_->specStyle) {
      pComboBoxStyle->SetItemIndex(i);
      break;
    }
  return true;
}

// Turns a box position into a style number through the position stored with the item: a stored 3
// means styles_[2]. Counting from one lets an item without a stored position, which reads as 0, be
// told apart; such an item or an index out of range gives 0.
int32_t TConfigDlg::StyleNumberOf(int index) const {
  const vcl::TStringList* items = pComboBoxStyle->Items();
  if (index < 0 || index >= items->Count()) return 0;
  auto slot = reinterpret_cast<intptr_t>(items->Objects(index));
  if (slot < 1 || slot > static_cast<intptr_t>(styles_.size())) return 0;
  return styles_[slot - 1];
}

void TConfigDlg::pComboBoxStyleChange() {
  int i = pComboBoxStyle->ItemIndex();
  // With nothing selected the index is -1, and the record keeps its style.
  if (i >= 0) record_->specStyle = StyleNumberOf(i);
}

void TConfigDlg::pCheckBoxUserSpcClick() {
  bool on = pCheckBoxUserSpc->Checked();
  record_->userSpecStyle = on ? 1 : 0;
  EnableStyleControls(on);
}

void TConfigDlg::pComboBoxHFontChange() {
  int i = pComboBoxHFont->ItemIndex();
  // Only a real choice changes the height; an index of -1 would have no text to convert.
  if (i >= 0)
    record_->leaderTextHeight =
        TextToDouble(pComboBoxHFont->Items()->Strings(i));
}

void TConfigDlg::pEditHLeaderExit() {
  // Used by leaving the box, by the arrows and by FormClose alike, so the stored length is
  // whatever the box shows.
  record_->leaderLength = TextToDouble(pEditHLeader->Text());
}

bool RunLibraryConfigDialog(LibraryConfig* record) {
  if (!record) return false;
  // Taken before the form is made, because its constructor may already change the style library
  // path in the record.
  LibraryConfig before = *record;
  std::unique_ptr<TConfigDlg> dialog(new TConfigDlg(vcl::Application, record));
  bool ok = dialog->ShowModal() == vcl::mrOk;
  // However the dialog went away without OK, the record is as it was.
  if (!ok) *record = before;
  return ok;
}

/*
 * Lets the user pick a round control damper from its catalogue table by diameter, drive,
 * connection and designation. The change handlers first write the new value into Params and then
 * call SelectFromCatalogue with a reason code; it reads the table again, refills the four boxes
 * from Params and writes the chosen row's length, mass, p, name and variant code back.
 * Designations runs parallel to the items of the designation box, so an item index is also an
 * index into that list. The view boxes are built by a helper shared with the rectangular damper's
 * dialog.
 */
#include "shiftcird.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "catalogue.h"
#include "cdic.h"
#include "dlgkit.h"
#include "elemtypes.h"
#include "globalvent.h"
#include "lifetime.h"
#include "shift.h"
#include "strids.h"

using vcl::AnsiString;

namespace {
constexpr int kRoundDamperTopic = 2025;
constexpr double kDefaultLength = 200.0;

// The drive and connection a variant code asks for.
void SplitVariant(int16_t variant, int* drive, int* connection) {
  *drive = variant < 10 ? variant : variant - 10;
  *connection = variant >= 10 ? 1 : 0;
}

// The mark may fill its array with no terminating zero, so the length is bounded by the array
// size.
AnsiString RowMark(const CSHShiftCir& r) {
  return AnsiString(r.Mk, static_cast<int>(strnlen(r.Mk, sizeof r.Mk)));
}
int16_t RowDrive(const CSHShiftCir& r) {
  return CatalogueMarkNumber(r.Pr, sizeof r.Pr);
}
int16_t RowConnection(const CSHShiftCir& r) {
  return CatalogueMarkNumber(r.Con, sizeof r.Con);
}

// The item of `text`, for `keepEmpty` none when it is not listed, else the
// first item (none in an empty box).
int ItemOrFirst(const vcl::TComboBox* box, const AnsiString& text,
                bool keepEmpty) {
  // An empty text skips the search and counts as not listed, so it ends as the first item, or as
  // -1 (no selection) with keepEmpty.
  int i = text.IsEmpty() ? -1 : box->Items()->IndexOf(text);
  if (i < 0 && !keepEmpty && box->Items()->Count() > 0) i = 0;
  return i;
}
}  // namespace

TShiftCirDlg::TShiftCirDlg(vcl::TComponent* owner, int mode,
                           const ElementParams* record)
    : TDamperDlg(owner, mode, record) {
  SetName("ShiftCirDlg");
  SetClientWidth(391);
  SetClientHeight(294);
  ElementType = kRoundDamper;
  if (GlobalVent) GlobalVent->LoadTypeDefaults(kRoundDamper, &Params);
  SetHelpTopic(kRoundDamperTopic);

  HideControls({pLabelMat, pLabelS, pComboBoxT, pCheckBoxRotor});
  pLabelS1->SetCaption(FormText("Диаметр D, мм"));
  vcl::TGroupBox* g = pGroupPar;
  g->SetHeight(170);
  Label1 = Make<vcl::TLabel>("Label1", g, 8, 66, 100, 13);
  Label1->SetCaption(FormText("Привод"));
  pComboBoxPr = Make<vcl::TComboBox>("pComboBoxPr", g, 120, 62, 112, 21);
  pComboBoxPr->SetStyle(vcl::csDropDownList);
  pComboBoxPr->OnChange = [this](vcl::TObject*) { pComboBoxPrChange(); };
  Label2 = Make<vcl::TLabel>("Label2", g, 8, 92, 100, 13);
  Label2->SetCaption(FormText("Соединение"));
  pComboBoxCon = Make<vcl::TComboBox>("pComboBoxCon", g, 120, 88, 112, 21);
  pComboBoxCon->SetStyle(vcl::csDropDownList);
  pComboBoxCon->OnChange = [this](vcl::TObject*) { pComboBoxConChange(); };
  GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", g, 8, 114, 225, 48);
  GroupBox1->SetCaption(FormText("Обозначение"));
  // The inherited box moves into GroupBox1, so the bounds that follow are relative to that group.
  pComboBoxMarka->SetParent(GroupBox1);
  pComboBoxMarka->SetBounds(8, 18, 209, 21);
  // The items must stay in the order they are added, because their index is used directly on
  // Designations.
  pComboBoxMarka->SetSorted(false);

  pCheckBoxCut = BuildDamperViewBoxes(this, [this] { pCheckBoxNosMouseUp2(); });
  pGrid->SetColCount(2);
  pGrid->SetColWidths(0, 198);
  pGrid->SetColWidths(1, 200);
}

void TShiftCirDlg::InitControls() {
  TCirDialog::InitControls();
  SetGridCaption(0, DicText(ids::kLengthText));
  SetGridCaption(1, DicText(ids::kMassText));
  SelectFromCatalogue(0);
  // The in-duct box is available only with binding 0, the same rule DamperAxisChanged applies when
  // the axis box is clicked.
  pCheckBoxCut->SetEnabled(Params.binding == 0);
  UpdateInDuctBox(pCheckBoxCut);
  DrawPreview();
}

bool TShiftCirDlg::ApplyMode() {
  TCirDialog::ApplyMode();
  pComboBoxMarka->SetEnabled(Editable != 0);
  pComboBoxPr->SetEnabled(Editable != 0);
  pComboBoxCon->SetEnabled(Editable != 0);
  EnableIfEditable(pCheckBoxCut);
  return true;
}

// With nothing selected the result is also 0, so a caller that must tell "no selection" from
// flange has to check the item index first, as SelectFromCatalogue does.
int16_t TShiftCirDlg::ConnectionCode() const {
  AnsiString text = SelectedItem(pComboBoxCon);
  return !text.IsEmpty() && text == DicText(ids::kNippleText) ? 1 : 0;
}

// Both boxes are read again, since the variant packs both codes: a pneumatic drive (2) with a
// nipple (1) gives 12. Reason 3 tells the selection which box the user touched.
void TShiftCirDlg::pComboBoxPrChange() {
  Params.variant = static_cast<int16_t>(DriveCode() + 10 * ConnectionCode());
  SelectFromCatalogue(3);
}

// Packs the variant as the drive handler does; reason 4 marks the connection as the box the user
// touched.
void TShiftCirDlg::pComboBoxConChange() {
  Params.variant = static_cast<int16_t>(DriveCode() + 10 * ConnectionCode());
  SelectFromCatalogue(4);
}

void TShiftCirDlg::OnMaterialChange() {
  int i = pComboBoxMarka->ItemIndex();
  if (i < 0 || i >= static_cast<int>(Designations.size())) return;
  AnsiString text = pComboBoxMarka->Items()->Strings(i);
  TakeCatalogueText(text.c_str(), text.Length(), &Params);
  // The reference is valid only until SelectFromCatalogue clears Designations, so the values are
  // copied into Params before that call.
  const CSHsr& e = Designations[i];
  Params.L = e.L;
  Params.variant = static_cast<int16_t>(10 * e.connection + e.drive);
  // The index travels as a negative reason. Item 0 gives reason 0, which also ends at the first
  // designation, as the rebuilt list holds only rows of the record's execution.
  SelectFromCatalogue(-i);
}

// Each pass rebuilds the boxes from the record, picks a designation and writes it back. When the
// record's combination has no rows, the pass is repeated with other codes; each of the four retry
// flags allows one repeat, so there are at most five passes.
void TShiftCirDlg::SelectFromCatalogue(int reason) {
  ElementParams& P = Params;
  bool retried[4] = {false, false, false, false};
  for (;;) {
    std::vector<CSHShiftCir> tableRows;
    // If the table cannot be read, the boxes, the record and the OK button stay as they are.
    if (!ReadCatalogue(ElementType, &tableRows)) return;
    pComboBoxMarka->Items()->Clear();
    pComboBoxS1->Items()->Clear();
    pComboBoxPr->Items()->Clear();
    pComboBoxCon->Items()->Clear();
    Designations.clear();

    // A new damper takes diameter, length, execution and designation from
    // the first row.
    if (P.end[0].A < 0.1 && !tableRows.empty()) {
      const CSHShiftCir& row = tableRows.front();
      P.end[0].A = P.end[1].A = row.s;
      P.end[0].B = P.end[1].B = 0;
      P.L = row.L;
      P.variant = static_cast<int16_t>(
          CatalogueMarkNumber(row.Pr, sizeof row.Pr) +
          10 * CatalogueMarkNumber(row.Con, sizeof row.Con));
      TakeCatalogueText(row.Mk, sizeof row.Mk, &P);
    }
    const auto diameter = [](const CSHShiftCir& r) { return r.s; };
    for (double d : DistinctSizes(tableRows, diameter))
      AddComboItemStr(pComboBoxS1, IntText(d));
    // The rows of the diameter list their drives and connections; those of
    // the record's execution give the designations, a repeated one with the
    // same length once.
    int drive = 0, connection = 0;
    // For example, variant 12 splits into drive 2 and connection 1.
    SplitVariant(P.variant, &drive, &connection);
    std::vector<CSHShiftCir> ofDiameter =
        RowsOfSize(tableRows, diameter, P.end[0].A);
    for (const AnsiString& t : DistinctTexts(
             ofDiameter,
             [](const CSHShiftCir& r) { return DamperDriveText(RowDrive(r)); }))
      AddComboItemStr(pComboBoxPr, t);
    // DamperConnectionText has a text only for codes 0 and 1; rows with another code would add an
    // empty item to the box.
    std::vector<CSHShiftCir> connected = ofDiameter;
    std::erase_if(connected, [](const CSHShiftCir& r) {
      return RowConnection(r) != 0 && RowConnection(r) != 1;
    });
    for (const AnsiString& t :
         DistinctTexts(connected, [](const CSHShiftCir& r) {
           return DamperConnectionText(RowConnection(r));
         }))
      AddComboItemStr(pComboBoxCon, t);
    // This filter must come after the drive and connection lists are filled, or they would offer
    // only the current combination and the user could not switch to another.
    std::erase_if(ofDiameter, [drive, connection](const CSHShiftCir& r) {
      return RowDrive(r) != drive || RowConnection(r) != connection;
    });
    for (const CSHShiftCir& r :
         DistinctRows(ofDiameter, [](const CSHShiftCir&a, const CSHShiftCir&b) {
           return RowMark(a) == RowMark(b) && SameSize(a.L, b.L);
         })) {
      // Item and entry are added together to keep the two lists parallel.
      pComboBoxMarka->Items()->Add(RowMark(r));
      Designations.push_back({r.L, RowDrive(r), RowConnection(r), r.m, r.p});
    }
    SortComboDescending(pComboBoxS1);
    // The item is looked up after sorting, since sorting changes the indexes.
    pComboBoxS1->SetItemIndex(
        pComboBoxS1->Items()->IndexOf(IntText(P.end[0].A)));

    const int count = static_cast<int>(Designations.size());
    int index = -1;
    for (int i = 0; i < count && index < 0; ++i)
      if (Designations[i].drive == drive &&
          Designations[i].connection == connection)
        index = i;
    for (int i = 0; i < count && index < 0; ++i)
      if (reason == 3 ? Designations[i].drive == drive
                      : Designations[i].connection == connection)
        index = i;
    if (reason < 0) index = -reason;
    if (index < 0) index = 0;
    // With an empty list or an index past its end nothing is chosen, and the record keeps its
    // length, mass and name.
    const CSHsr* chosen = index < count ? &Designations[index] : nullptr;
    if (chosen) {
      P.L = chosen->L;
      P.mass = static_cast<float>(chosen->m);
      P.p = static_cast<float>(chosen->p);
      pComboBoxMarka->SetItemIndex(index);
      AnsiString text = pComboBoxMarka->Items()->Strings(index);
      TakeCatalogueText(text.c_str(), text.Length(), &P);
    }

    // A drive or connection no designation has stays unselected for the
    // pass of its own change; otherwise the chosen designation's, or the
    // first listed.
    const bool none = Designations.empty();
    int d =
        reason == 3 && none
            ? ItemOrFirst(pComboBoxPr, DamperDriveText(drive), true)
            : ItemOrFirst(pComboBoxPr,
                          chosen ? DamperDriveText(chosen->drive) : "", false);
    pComboBoxPr->SetItemIndex(d);
    // The codes are read back only from a box with a selection; an unselected one leaves the
    // earlier code in place.
    if (d >= 0) drive = DriveCode();
    int c =
        reason == 4 && none
            ? ItemOrFirst(pComboBoxCon, DamperConnectionText(connection), true)
            : ItemOrFirst(
                  pComboBoxCon,
                  chosen ? DamperConnectionText(chosen->connection) : "",
                  false);
    pComboBoxCon->SetItemIndex(c);
    if (c >= 0) connection = ConnectionCode();
    // The variant is written only when both halves are known. After an empty list this is what
    // changes the combination for the next pass.
    if (d >= 0 && c >= 0)
      P.variant = static_cast<int16_t>(10 * connection + drive);
    if (P.L < 0.1) P.L = kDefaultLength;

    // Once each: a pass again on the boxes' first items.
    const bool driveSet = d >= 0, connectionSet = c >= 0;
    const bool drives = pComboBoxPr->Items()->Count() > 0;
    const bool connections = pComboBoxCon->Items()->Count() > 0;
    auto firstItems = [&](bool driveToo, bool connectionToo) {
      if (driveToo) pComboBoxPr->SetItemIndex(0);
      if (connectionToo) pComboBoxCon->SetItemIndex(0);
      P.variant = static_cast<int16_t>(DriveCode() + 10 * ConnectionCode());
    };
    // Example: the user picks drive 2 while the connection is 1, but the diameter has drive 2 only
    // with connection 0. The list for 12 is empty, the drive stays selected and the connection box
    // falls to its first item; if that is the flange, the variant becomes 2 and the next pass
    // finds the rows. If the new combination is empty too, the loop ends with OK disabled.
    if (!retried[0] && driveSet && connectionSet && none) {
      retried[0] = true;
    } else if (!retried[1] && driveSet && !connectionSet && connections) {
      retried[1] = true;
      firstItems(false, true);
    } else if (!retried[2] && connectionSet && !driveSet && drives) {
      retried[2] = true;
      firstItems(true, false);
    } else if (!retried[3] && !driveSet && !connectionSet && drives &&
               connections) {
      retried[3] = true;
      firstItems(true, true);
    } else {
      break;
    }
  }
  // OK needs a chosen designation, so a combination without rows cannot be accepted.
  pButtonOk->SetEnabled(!Designations.empty() &&
                        pComboBoxMarka->ItemIndex() >= 0);
  ShowCalculation();
}

bool RunShiftCirDialog(int mode, ElementParams* record) {
  return RunElementDialog<TShiftCirDlg>(mode, record, DialogRun::kOnce) !=
         nullptr;
}

bool RunShiftCirParams(CElement& element, int mode) {
  // The dialog works on the element's own record, so an accepted result lands in the element
  // directly.
  return RunShiftCirDialog(mode, &element.Params());
}

/*
 * Extends the two-point editor with points 3 and 4 and three regulator positions. State steers the
 * picture clicks: OnPictureClick takes the points in order and opens the regulator panel after
 * point 3, while a Linear characteristic ends after point 2. X3 to Y4 hold frame pixels, with -1
 * for a point not set. RegulatorOn tells EmptyValueFields which way to switch the panel, so it
 * must be right before that call. ReadExtra and ExtraText carry the points and positions to and
 * from the characteristic's text.
 */
#include "editaeropoint4.h"

#include <cmath>
#include <sstream>

#include "cdic.h"
#include "dlgkit.h"
#include "lifetime.h"
#include "servisv.h"

using vcl::AnsiString;

namespace {
// Label texts of the regulator fields: the point, then the position.
constexpr int kPointTexts[3] = {ids::kRegulatorPoints12Text,
                                ids::kRegulatorPoint3Text,
                                ids::kRegulatorPoint4Text};
constexpr int kPositionTexts[3] = {
    ids::kRegulatorMinText, ids::kRegulatorMidText, ids::kRegulatorMaxText};

}  // namespace

TFormEditAeroPoint4::TFormEditAeroPoint4(vcl::TComponent* owner)
    : TFormEditAero(owner) {
  SetName("FormEditAeroPoint4");
  SetClientWidth(542);
  SetClientHeight(402);
  pLabelZX1->SetCaption(FormText("Расход воздуха, м3/ч"));
  pLabelZY1->SetCaption(FormText("Потери давления, Па"));
  pLabelZX2->SetCaption(FormText("Расход воздуха"));
  pLabelZY2->SetCaption(FormText("Потери давления"));
  pGroupBox6->SetEnabled(false);
  pGroupBox6->SetVisible(false);
  pGroupBox2 =
      Make<vcl::TGroupBox>("pGroupBox2", pPanelCalibr, 4, 252, 228, 64);
  pGroupBox2->SetCaption(FormText("Положение регулятора"));
  auto row = [&](const char* label, const char* caption, const char* edit,
                 int top, vcl::TLabel** l, vcl::TEdit** e) {
    *l = Make<vcl::TLabel>(label, pGroupBox2, 8, top + 3, 150, 13);
    (*l)->SetCaption(FormText(caption));
    *e = Make<vcl::TEdit>(edit, pGroupBox2, 164, top, 56, 21);
    (*e)->SetText("0");
  };
  row("pLabelSmin", "в точках 1 и 2 ( Минимальное )", "pEditSmin", 14,
      &pLabelSmin, &pEditSmin);
  row("pLabelSmid", "в точке 3 ( Среднее )", "pEditSmid", 38, &pLabelSmid,
      &pEditSmid);
  row("pLabelSmax", "в точке 4 ( Минимальное )", "pEditSmax", 62, &pLabelSmax,
      &pEditSmax);
  // Room for the third row: its edit starts at 62 and is 21 high, ending at 83. The group then
  // ends at 252 + 88 = 340, just above pPanel4 at 344.
  pGroupBox2->SetHeight(88);
  pPanel4->SetTop(344);
  vcl::TEdit* fields[3] = {pEditSmin, pEditSmid, pEditSmax};
  for (int i = 0; i < 3; ++i) {
    vcl::TEdit* e = fields[i];
    e->OnChange = [this, i, e](vcl::TObject*) {
      pEditZX1Change();
      // SetRegulatorPanel writes "0" into the fields when it switches them off. Without this guard
      // that "0" would replace the text just saved for switching them on again.
      if (!switching_) SavedText[i] = e->Text().str();
    };
    e->OnKeyPress = [this, e](vcl::TObject*, char& key) {
      if (!FilterValueKey(key, true, false, e->Text())) return;
      FocusToPicture = false;
      EmptyValueFields(false);
      Modified = true;
    };
    e->OnKeyUp = [this](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
      // Delete raises no OnKeyPress, so deletions are handled when the key comes up.
      if (key != vcl::VK_BACK && key != vcl::VK_DELETE) return;
      EmptyValueFields(false);
      Modified = true;
      FocusToPicture = true;
    };
  }
  pButtonEnter->OnClick = [this](vcl::TObject*) { pButtonEnterClick4(); };
  RegulatorOn = false;
}

void TFormEditAeroPoint4::ArrangeToolButtons() {
  // Calls TFormPaint directly, passing over TFormEditAero's version, which would change the height
  // and shift the three buttons by 40 as well.
  TFormPaint::ArrangeToolButtons();
  if (!LargeFonts) return;
  for (vcl::TButton* b : {pButtonOk, pButtonCancel, pButtonHelp})
    b->SetLeft(b->Left() - 40);
  SetClientWidth(608);
}

void TFormEditAeroPoint4::SetRegulatorPanel(bool on) {
  vcl::TLabel* labels[3] = {pLabelSmin, pLabelSmid, pLabelSmax};
  vcl::TEdit* fields[3] = {pEditSmin, pEditSmid, pEditSmax};
  switching_ = true;
  for (int i = 0; i < 3; ++i) {
    AnsiString caption = DicText(kPointTexts[i]);
    // The position name is added only while the panel is on; switched off, the label names just
    // the point.
    if (on) caption = caption + " " + DicText(kPositionTexts[i]);
    labels[i]->SetCaption(caption);
    if (on) {
      fields[i]->SetText(AnsiString(SavedText[i]));
    } else {
      SavedText[i] = fields[i]->Text().str();
      fields[i]->SetText("0");
    }
    labels[i]->SetEnabled(on);
    fields[i]->SetEnabled(on);
  }
  switching_ = false;
}

void TFormEditAeroPoint4::pButtonEnterClick4() {
  RegulatorOn = false;
  // Pressing the button while point 3 or 4 is awaited passes false to StartPointEntry; in other
  // states it passes true. Either way points 3 and 4 and the field texts are cleared.
  if (State == kStatePoint3 || State == kStatePoint4) {
    SetRegulatorPanel(false);
    StartPointEntry(false);
  } else {
    StartPointEntry(true);
  }
  X3 = Y3 = X4 = Y4 = -1;
  for (vcl::TEdit* e : {pEditZX1, pEditZY1, pEditZX2, pEditZY2}) e->SetText("");
  for (vcl::TEdit* e : {pEditSmin, pEditSmid, pEditSmax}) e->SetText("0");
}

void TFormEditAeroPoint4::OnPictureClick(int x, int y) {
  if (!Loaded) return;
  // Without a calibration, a click outside the running sequence counts as point 1. With one, a
  // click in the free state falls to the default branch and picks a control point.
  if (!Calibrated && State != kStatePoint2 && State != kStatePoint3 &&
      State != kStatePoint4)
    State = kStatePoint1;
  switch (State) {
    case kStatePoint1:
      X3 = Y3 = X4 = Y4 = -1;
      PickPoint1(x, y);
      State = kStatePoint2;
      RegulatorOn = false;
      SetRegulatorPanel(false);
      break;
    case kStatePoint2:
      PickPoint2(x, y);
      pButtonSetBase->SetEnabled(AllPointFieldsFilled());
      // Two points are enough for a linear characteristic, so points 3 and 4 are not asked for.
      State = Linear ? kStateFree : kStatePoint3;
      RegulatorOn = false;
      break;
    case kStatePoint3:
      X3 = FramePixel(x);
      Y3 = FramePixel(y);
      Repaint();
      State = kStatePoint4;
      RegulatorOn = true;
      SetRegulatorPanel(true);
      break;
    case kStatePoint4:
      X4 = FramePixel(x);
      Y4 = FramePixel(y);
      Repaint();
      State = kStateFree;
      RegulatorOn = true;
      break;
    default:
      PickControlPoint(x, y);
      // Returns rather than breaks, so picking a control point does not run the end-of-entry steps
      // below.
      return;
  }
  // Reached after point 2 of a linear characteristic or after point 4. State must already be free
  // here, because ReleaseEntryButton tests it.
  if (State == kStateFree) {
    ReleaseEntryButton();
    UpdateEditState();
    pButtonSetBase->SetEnabled(AllPointFieldsFilled());
  }
}

void TFormEditAeroPoint4::PickPoint1(int x, int y) {
  TFormEditAero::PickPoint1(x, y);
}

void TFormEditAeroPoint4::ReleaseEntryButton() {
  // In earlier states this does nothing, so the button stays down until point 3 is in.
  if (pButtonEnter->Down() && (State == kStatePoint4 || State == kStateFree))
    pButtonEnter->SetDown(false);
}

// Pixel 0 is a valid coordinate; only negative values mean a point not set.
bool TFormEditAeroPoint4::HasAllPoints() const {
  return TFormEditAero::HasAllPoints() && X3 >= 0 && Y3 >= 0 && X4 >= 0 &&
         Y4 >= 0;
}

bool TFormEditAeroPoint4::IsComplete() const {
  if (!TFormEditAero::IsComplete()) return false;
  // Any whole position counts: 0, 50, 75 or -20, 0, 20.
  for (const vcl::TEdit* e : {pEditSmin, pEditSmid, pEditSmax}) {
    long long v = 0;
    if (!FieldWhole(e, &v)) return false;
  }
  return true;
}

void TFormEditAeroPoint4::DrawMarkers() {
  TFormEditAero::DrawMarkers();
  for (auto [x, y] : {std::pair{X3, Y3}, std::pair{X4, Y4}}) {
    int sx = 0, sy = 0;
    // Frame pixels are scaled to the screen: 120 at Zoom 1.5 is drawn at 180. A point not set, or
    // one whose product does not fit an int, is skipped without stopping the other.
    if (x < 0 || y < 0 ||
        !TruncToInt(static_cast<long double>(x) * Zoom, &sx) ||
        !TruncToInt(static_cast<long double>(y) * Zoom, &sy))
      continue;
    DrawDot(sx, sy, vcl::clRed);
  }
}

void TFormEditAeroPoint4::EmptyValueFields(bool all) {
  TFormEditAero::EmptyValueFields(all);
  // The constructor of the base runs this before the panel exists.
  if (pEditSmin) SetRegulatorPanel(RegulatorOn);
}

void TFormEditAeroPoint4::ResetPoints(bool all) {
  TFormEditAero::ResetPoints(all);
  if (all) X3 = Y3 = X4 = Y4 = -1;
}

void TFormEditAeroPoint4::ReadExtra(std::istream& rest) {
  const RegulatorTail tail = ParseRegulatorTail(rest);
  X3 = tail.x3;
  Y3 = tail.y3;
  X4 = tail.x4;
  Y4 = tail.y4;
  RegulatorOn = tail.pointsValid;
  const float a = tail.positions[0], b = tail.positions[1],
              c = tail.positions[2];
  // Three positions within 0.1 of each other count as no regulator. This matches the "0 0 0" that
  // ExtraText writes for a panel switched off.
  if (std::fabs(a - b) < 0.1f && std::fabs(b - c) < 0.1f &&
      std::fabs(a - c) < 0.1f) {
    SetRegulatorPanel(false);
    return;
  }
  // Setting the texts fires OnChange, which stores them in SavedText. SetRegulatorPanel(true)
  // writes SavedText back into the fields, so it has to come afterwards.
  SetNumberTextF(pEditSmin, a);
  SetNumberTextF(pEditSmid, b);
  SetNumberTextF(pEditSmax, c);
  SetRegulatorPanel(true);
}

// Builds the tail with a leading space that parts it from the text before it. Points (120, 80) and
// (200, 60) with positions 0, 50, 100 give " 120 80 200 60 0 50 100".
std::string TFormEditAeroPoint4::ExtraText() {
  std::ostringstream out;
  out << " " << X3 << " " << Y3 << " " << X4 << " " << Y4 << " ";
  // SetRegulatorPanel switches all three fields together, so the middle one answers for the panel.
  if (!pEditSmid->Enabled()) {
    out << "0 0 0";
    return out.str();
  }
  const vcl::TEdit* fields[3] = {pEditSmin, pEditSmid, pEditSmax};
  for (int i = 0; i < 3; ++i) {
    // A field holding no number (empty, "-") is written as 0.
    double v = 0;
    std::string text = fields[i]->Text().str();
    if (!FieldNumber(fields[i], &v)) text = "0";
    // A decimal comma typed by the user is written as a point: "12,5" becomes "12.5".
    for (char& ch : text)
      if (ch == ',') ch = '.';
    out << (i ? " " : "") << text;
  }
  return out.str();
}

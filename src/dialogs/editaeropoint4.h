// The four-point editor: the characteristic of a regulated device.  Points
// 1 and 2 lie on the line of the minimum regulator position, point 3 on the
// line of the middle position and point 4 on that of the maximum; the
// three positions are typed into the regulator panel.  The regulator tail
// of the characteristic file carries them.
#pragma once

#include <string>

#include "editaero.h"

class TFormEditAeroPoint4 : public TFormEditAero {
 public:
  explicit TFormEditAeroPoint4(vcl::TComponent* owner);
  vcl::AnsiString ClassName() const override { return "TFormEditAeroPoint4"; }

  vcl::TGroupBox* pGroupBox2 = nullptr;  // "Положение регулятора"
  vcl::TLabel* pLabelSmin = nullptr;
  vcl::TLabel* pLabelSmid = nullptr;
  vcl::TLabel* pLabelSmax = nullptr;
  vcl::TEdit* pEditSmin = nullptr;
  vcl::TEdit* pEditSmid = nullptr;
  vcl::TEdit* pEditSmax = nullptr;

  void ArrangeToolButtons() override;
  bool HasAllPoints() const override;
  void DrawMarkers() override;
  void ReleaseEntryButton() override;
  bool IsComplete() const override;
  void PickPoint1(int x, int y) override;
  void OnPictureClick(int x, int y) override;
  void EmptyValueFields(bool all) override;
  void ResetPoints(bool all) override;
  void ReadExtra(std::istream& rest) override;
  std::string ExtraText() override;

  // Switches the regulator fields on (their saved texts back) or off (the
  // texts kept, the fields showing "0").
  void SetRegulatorPanel(bool on);
  void pButtonEnterClick4();

  bool RegulatorOn = false;
  std::string SavedText[3] = {"0", "0", "0"};
  int X3 = -1, Y3 = -1, X4 = -1, Y4 = -1;

 private:
  bool switching_ = false;
};

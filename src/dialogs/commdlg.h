// TCommonDlg: the base form of the equipment dialogs (fans, fire dampers,
// silencers).  It holds the edited element record, the element type, the
// descriptor of the current layer, the two-row result grid, the preview
// window and the binding-point buttons, and carries the binding, view,
// side and in-duct options between the record and the boxes a derived form
// places.  A record confirmed with OK becomes the defaults of its type.
#pragma once

#include <cstdint>
#include <string>

#include "configrec.h"
#include "dlg.h"
#include "elemparams.h"
#include "gdraft5.h"

class TCommonDlg : public TDlg {
 public:
  explicit TCommonDlg(vcl::TComponent* owner);
  ~TCommonDlg() override;
  vcl::AnsiString ClassName() const override { return "TCommonDlg"; }

  vcl::TStringGrid* pGrid = nullptr;
  vcl::TRadioButton* pRadioButtonPoint1 = nullptr;
  vcl::TRadioButton* pRadioButtonPoint2 = nullptr;
  vcl::TPanel* pShowPanel = nullptr;
  vcl::TPaintBox* pShow = nullptr;

  // --- TDlg slots --------------------------------------------------------
  void InitControls() override;
  // The modal loop; a record confirmed with valid input becomes the
  // remembered defaults of the element type.
  bool RunUntilValid() override;

  // --- Slots of the equipment dialogs, in order ----------------------------
  // Text 3056 in the preview.
  virtual void ShowEmptyPreview();
  virtual void DrawPreview() = 0;
  virtual void InitRotationButtons(vcl::TRadioButton* view0,
                                   vcl::TRadioButton* view1,
                                   vcl::TRadioButton* view2,
                                   vcl::TRadioButton* view3,
                                   vcl::TRadioButton* fromAbove);
  virtual void ShowRotationButtons(vcl::TRadioButton* view0,
                                   vcl::TRadioButton* view1,
                                   vcl::TRadioButton* view2,
                                   vcl::TRadioButton* view3);
  virtual void SetGridCaptions();
  virtual void SyncTurnControls(bool toControls, vcl::TCheckBox* rotationBox,
                                vcl::TCheckBox* sideBox,
                                vcl::TCheckBox* axisBox,
                                vcl::TCheckBox* inDuctBox,
                                vcl::TControl* inDuctDependent);
  virtual void SyncSideControls(bool toControls, vcl::TCheckBox* sideBox,
                                vcl::TCheckBox* axisBox,
                                vcl::TCheckBox* inDuctBox,
                                vcl::TControl* inDuctDependent);
  virtual void SyncInDuctControls(bool toControls, vcl::TCheckBox* inDuctBox,
                                  vcl::TControl* inDuctDependent);
  virtual void SyncPointControls(bool toControls);
  virtual void SyncAxisControls(bool toControls, vcl::TCheckBox* axisBox,
                                vcl::TCheckBox* sideBox,
                                vcl::TCheckBox* inDuctBox,
                                vcl::TControl* inDuctDependent);
  virtual void SyncRotationBox(bool toControls, vcl::TCheckBox* box);
  virtual void SyncSideBox(bool toControls, vcl::TCheckBox* box);

  // --- Services for the derived dialogs ------------------------------------
  // Shows a host group in the preview window (the group shown before is
  // released); a reference that is no object changes nothing.
  void ShowPreviewGroup(HostRef group);
  void SetGridCaption(int column, const vcl::AnsiString& text);
  // Row 1: "-" for "0", two decimals kept after a comma (no rounding).
  void SetGridValue(int column, const vcl::AnsiString& text);
  void SetGridRange(int column, const vcl::AnsiString& low,
                    const vcl::AnsiString& high);
  void SetGridRangeText(int column, const vcl::AnsiString& low,
                        const char* separator, const vcl::AnsiString& high);
  void ToggleGridFit();
  void ReadRotationButtons(vcl::TRadioButton* view0, vcl::TRadioButton* view1,
                           vcl::TRadioButton* view2, vcl::TRadioButton* view3,
                           vcl::TRadioButton* fromAbove);
  // The 13 purpose texts (1850..1862): index = purpose code.
  static void FillPurposeList(vcl::TStringList* list);
  // Checks the flexible-insert box by the record's no-inserts flag while a
  // new element is placed and each kind of insert needed has its table;
  // otherwise the box is off and disabled and the flag set.
  void SyncInsertCheckBox(vcl::TCheckBox* box, bool needRect, bool needRound);

  // Grid events.
  void SetGridMousePos(int x, int y);
  void OnGridDblClick();
  void OnGridKeyPress(char key);
  void ShowGridHint(int x, int y);
  void DrawGridCell(int col, int row, vcl::TRect rect,
                    vcl::TGridDrawState state);

  // --- State ----------------------------------------------------------------
  ElementParams Params;
  uint8_t DefaultsRestored = 0;
  int32_t ElementType = 0;
  ParamView LayerView;
  uint8_t Initialising = 1;
  int32_t GridMouseX = 0;
  int32_t GridMouseY = 0;
  bool Editable() const { return editable_ != 0; }
  void SetEditable(bool on) { editable_ = on ? 1 : 0; }

 protected:
  // The shared controls: the grid, the preview window and the two
  // binding-point buttons inside `pointGroup`, at the derived form's places.
  void MakeCommonControls(vcl::TWinControl* pointGroup);

 private:
  void ReleasePreview();
  HostRef previewGroup_ = 0;
};

// The mounting height typed in metres, in millimetres; 0 for what is no
// height (not finite, beyond 1e6 m).
double MountingHeightMm(const vcl::TControl* edit);

// A duty (flow, pressure) box read as the characteristic windows take it:
// a float, 0 for what is no finite float.
float FloatDuty(const vcl::TControl* edit);

// The name of a material code in the materials file Brisora.mtr; "" when
// no record has the code or there is no file.
std::string ReadMtrEntry(int code);

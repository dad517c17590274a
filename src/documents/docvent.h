// Command objects of the document commands.
#pragma once

#include <string>
#include <vector>

#include "doccontext.h"
#include "elemparams.h"
#include "mainvent.h"

namespace vcl {
class TStringList;
}

class CMainVent2 : public CMainVent {
 public:
  CMainVent2() = default;
};

// Commands 105, 107, 108, 109, 111, 112, 113, 114, 115 and 117: runs the
// command slot and makes the document context the builders share for the
// call (the model document and its view scale, materials, floor-plan
// choices); the database titles and notes of the command live there too.
class CDocVent : public CMainVent2, private DocCommand {
 public:
  CDocVent();
  ~CDocVent() override;
  void MakeUnfold() override;
  bool RunModelCommand(int command) override;
  bool StartDatabaseEditorSplash() override;
  bool PlaceMarks(int command) override;
  void OpenDatabaseEditor() override;
  bool MakeDocuments(int command) override;
  bool MakeFloorPlans() override;
  void Finish() override;

  // Command 105: 1 when elements were raised or lowered.
  int ChangeElevation();

  // What the builders of this command share.
  DocContext& Context() { return context_; }
  const DocContext& Context() const { return context_; }
  // The scale of the active document's current view times 100 (100.0 when
  // it does not read).
  double viewScale100 = 1.0;

  // The systems listed by the document-selection dialog.
  const std::vector<CListSysVnt>& Systems() const { return systems_; }
  void SetCurrent(const CListSysVnt& s) { currentSystem_ = s; }

 private:
  bool DocumentKindIs(short kind, bool warn) override;
  void KeepProjectConfig() override;
  void MarkFreeEndsNow() override;

  DocContext context_{*this};
};

// Command 106: view planes.  On a plan layer the elements on a section line
// move into a section layer (drawn in elevation); on a section layer they
// move back into their plan layers.
class CPlanVent : public CMainVent {
 public:
  CPlanVent();
  ~CPlanVent() override;
  bool MakeSectionView() override;
  void Finish() override;

  // 1 when the elements were moved back, 0 when refused.
  int ReturnToPlan();
  // +1 or -1 for the side pointed at, 0 on the line, -3 without a point.
  int16_t AskSectionSide(double x, double y, double angle);
  // The cursor callback of the side request.
  int TrackSectionDirection(int command, double x, double y, RequestInfo* info,
                            CursorPreview* preview, int dynamic);
  // The foot of (x, y) on the section line; the angle from it to (x, y).
  double SectionLineFoot(double* fx, double* fy, double x, double y) const;
  HostRef BuildSectionArrow(double x, double y);
  bool MoveElementToSection(HostRef object, double x0, double y0, double angle,
                            ElementParams* record, bool collect,
                            std::vector<std::pair<double, double>>* points);
  bool MoveElementToPlan(double angle, HostRef object, int type,
                         ElementParams record, bool flag, int mode);
  void DeleteMovedObjects();

 private:
  int SectionView();

  std::vector<HostRef> moved_;
  double lineX_ = 0, lineY_ = 0, lineAngle_ = 0;
  uint8_t directionGiven_ = 0;
  HostRef arrow_ = 0;
  double arrowZoom_ = 1.0;
  double scale_ = 1.0;  // scale of the current view
  std::vector<HostRef> arrowGroups_;
  UnreadableNotes unreadable_;
};

bool IsPointOnSectionLine(double x0, double y0, double angle, double x,
                          double y);
bool SegmentCrossesSectionLine(double x0, double y0, double angle, double x1,
                               double y1, double x2, double y2);
// The section angle of a line angle: above 95 and at most 275 degrees.
double NormalSectionAngle(double angle);

// Command 116: the cost-estimate export (smetavent.cpp).  Sixteen
// categories of items, each item a row of three parallel lists: name,
// quantity text and price text.
class CSmetaVent : public CDocVent {
 public:
  static constexpr int kCategories = 16;
  CSmetaVent();
  ~CSmetaVent() override;
  void ExportEstimate() override;
  void Finish() override;

  vcl::TStringList* names[kCategories] = {};
  vcl::TStringList* quantities[kCategories] = {};
  vcl::TStringList* prices[kCategories] = {};
  // Per row: the running sum of an area (m2) and the merge key beside the
  // name (the material code of a duct of no standard material).
  std::vector<double> sums[kCategories];
  std::vector<int> keys[kCategories];
};

// Command 110: brings the running catalogue-database editor forward, else
// starts the one the configuration names (located in the library's and the
// host's folders, or picked by the user after message 625).
void RunDatabaseEditor();
// Starts the editor program `path` (with `argument` after it when given);
// false when it cannot be started.
bool StartDatabaseEditor(const char* path, const char* argument);

// The scale of the active document's current view; false for no document
// or a fragment.
bool ReadViewScale(double* scale);
// The system of the current layer becomes the command's current system,
// then the document-selection dialog of the command runs; false when the
// layer carries no system (message 568) or the dialog was cancelled.
bool ChooseDocumentSystems(CDocVent* command, int command_number);
// "В3", "П12" or the bare number for another kind; `out` is left as it was
// when kind or number is negative.
void SystemDesignation(void* ignored, char* out, int kind, int number);

// CRubConst: lays a duct run along points picked in the drawing.  A point
// request collects the points (each new direction snapped to 45° steps,
// with a rubber phantom of the next duct); afterwards the build pass turns
// them into straight ducts with a 45° or 90° elbow at every turn, and the
// S-offsets picked on request through the S-offset template.  It is
// started from the straight duct's dialog ("Измерить") and lives for one
// Run on its caller's stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "constduct.h"
#include "element.h"
#include "turnsrect.h"  // CParamElem, one segment of a run

// Data block of a run marker (the phantom of an accepted segment left in
// the drawing until the run is built), 16 bytes: the pick that accepted
// the segment.  Written with HostWriteMacroData under kDuctRun (31,
// no element type); no element reads it.
struct __attribute__((packed)) DuctRunRecord {
  double x;  // 0
  double y;  // 8
};
static_assert(sizeof(DuctRunRecord) == 16);
static_assert(offsetof(DuctRunRecord, y) == 8);

// A straight duct that takes the routing tool's catalogue tolerances.
template <class Duct>
class CDuctTemplate : public Duct {
 public:
  void SetTolerances(float join, float second) {
    this->joinTolerance_ = join;
    this->secondTolerance_ = second;
  }
};

class CRubConst : public CElement {
 public:
  // Segment kinds and request modes.
  static constexpr int kStraight = 1;
  static constexpr int kSOffset = 20;

  // ductType: 1 rectangular, 6 round straight duct.
  explicit CRubConst(int ductType);
  ~CRubConst() override;

  // Runs the point request and the build pass on the straight duct's
  // record.  0 when fewer than two points were accepted or a segment was
  // too short for its elbow (record unchanged); 1 otherwise, the record
  // then holding the last straight segment's record.
  int Run(ElementParams* record);

  // Host cursor callback: forwards to the tool in the request's user
  // field; 0 (end the request) when there is none.
  static int CallBackC31(int command, double* x, double* y, RequestInfo* info,
                         void* preview, int dynamic);
  int OnCallBackC31(int command, double x, double y, RequestInfo* info,
                    CursorPreview* preview, int dynamic);

  // A macro object of the run's section outline from x = 0 to x = length
  // along the x axis, in line style 2; kept as the phantom.
  void MakeSectionPhantom(double length, double width);
  // Places a 45° (codes 45, 225) or 90° (90, 270) elbow from the record;
  // nothing when the record has no bend radius.
  void BuildElbow(ElementParams* record, int16_t angleCode);
  // A stored straight duct from the record, of the run's section kind.
  HostRef CreateDuct(ElementParams record, double identifier);

  // --- CElement operations. ---------------------------------------------
  int Draw(int view) override;
  void UnpackClassData() override {}
  bool ReadUserData(HostRef) override { return false; }
  void WriteUserData(HostRef, uint8_t) override {}
  int FindCatalogueRecord(int flag) override;
  bool AcceptsEnd(ParamTest end) override;
  void CalcAreaMass(ElementParams*) override {}
  int RegenerateFromObject(HostRef) override { return 0; }
  bool RunParamsDialog(int) override { return true; }

  // The flag byte that follows the display name: cleared by the first
  // callback of a run.
  uint8_t FirstCallbackFlag() const { return flag2_; }
  const ElementParams& RunRecord() const { return run_; }
  // The S-offset template: measures, stores and places the run's S-offsets.
  CTurnSRect& SOffsetTemplate() { return sOffset_; }
  bool SOffsetOffered() const { return sOffsetOffered_ != 0; }

 private:
  bool RunIsRect() const { return run_.end[0].B > 0.1; }
  CElement& Template();
  bool MaterialComplete() const;
  void SetPrompt(RequestInfo* info, int id);
  void SetMenu(RequestInfo* info, int menu);
  // The preview group: a new temporary group with the phantom.
  HostRef NewPreviewGroup(double length, double width, bool place);
  void DropPreviewGroup();
  int OnFirstPoint(double x, double y, RequestInfo* info);
  int OnNextPoint(double x, double y, RequestInfo* info);
  int OnCursorMoved(double x, double y, RequestInfo* info);
  // Whether the run may offer S-offsets: a rectangular section of a
  // complete material, and the S-offset table in the database.
  bool OffersSOffsets();
  // Whether the S-offset template shows a phantom that a pick can end.
  bool SOffsetShown();
  void AddPoint(double x, double y);
  void GetPoint(int index, double* x, double* y);
  void DeleteRunMarkers();
  int BuildRun(ElementParams* record);
  // The run's two elbow records, filled from their catalogues.
  struct RunElbows {
    ElementParams e45, e90;
    int16_t code45 = 0, code90 = 0;
  };
  static constexpr int kRunFits = 0;
  static constexpr int kSegmentTooShort = 1;
  static constexpr int kNoElbowRow = 2;
  // Walks the segments and turns of the run; with `place` it builds the
  // elbows, ducts and S-offsets, without it only tells whether every turn
  // has its elbow and the room for it.
  int WalkRun(bool place, const RunElbows& elbows, ElementParams* duct);
  // Ends a run that builds nothing: the message (0 none), the points freed;
  // returns 0.
  int StopRun(int text);
  // Emits one straight segment from p0 to p1 when it is longer than 2.1.
  void EmitStraight(ElementParams* duct, double x0, double y0, double x1,
                    double y1);
  // Places an S-offset of the run from its segment entry.
  void EmitSOffset(const CParamElem& entry);
  void EmitSegment(const CParamElem& segment, ElementParams* duct, double x0,
                   double y0, double x1, double y1);
  // Registers the new ends, hands back the last duct's record, frees the
  // points; returns 1.
  int FinishRun(ElementParams* record, const ElementParams& duct);
  // Accepts a straight segment ending at the pick: leaves its marker and
  // moves the last point.
  void TakeStraight(double x, double y);
  void FreePoints();

  CDuctTemplate<CConstRect> rect_;
  CDuctTemplate<CConstCir> cir_;
  CTurnSRect sOffset_;
  ElementParams run_;
  double point_[2] = {0, 0};
  std::vector<CParamElem> elements_;
  int32_t mode_ = kStraight;
  int32_t previousKind_ = kStraight;
  uint8_t sOffsetOffered_ = 0;
  int16_t sOffsetFits_ = -1;
  double sOffsetStart_ = 0;
  double lastX_ = 0, lastY_ = 0;
  double direction_ = 0;
  double previousDirection_ = 0;
  HostRef phantom_ = 0;
  HostRef points_ = 0;
  int32_t counter_ = 0;
  uint8_t startOnEnd_ = 0;
  double phantomLength_ = 0;
  CursorPreview preview_{};
  std::string title_, prompt_;
};

// Lays a duct run from a straight duct's record (its "Измерить"), with the
// default insulation: the run's tool on the duct's type; the flag of the
// run's first callback.
uint8_t RouteDuctRunFrom(int ductType, ElementParams* record);

// CAutoDraw: command 117, automatic routing.  The user picks pairs of
// things (a free point, a free end of an element, or a point inside an
// element's plan outline); after each pair the tool changes a straight duct
// of one pick and adds fittings: it trims or extends the duct along its
// axis, lays an L route (corner, 90° elbow, branch duct to the point) or a
// T route (a tee inserted into the duct, branch duct to the point).  All
// routes are orthogonal, at the elevation, in the section and of the
// material of the duct.  The tool lives for one command on its caller's
// stack.
#pragma once

#include <cstdint>

#include "drawprim.h"
#include "element.h"
#include "paramtest.h"
#include "point3d.h"

// One pick of a pair: the element taken (type 0 and object 0 when none)
// and the point.
struct AutoDrawPick {
  int32_t type = 0;
  HostRef object = 0;
  uint8_t throughEnd = 0;  // 1: taken through one of the element's ends
  float endDirection = 0;  // direction of that end, degrees
  ElementParams record;    // the element's record read from its object
  CPointXY point;

  AutoDrawPick() { Clear(); }
  void Clear();
  void SetElement(int elementType, HostRef elementObject);
};

void SetPickPoint(AutoDrawPick* pick, double x, double y);

class CAutoDraw : public CElement {
 public:
  // Route modes of CreateRunElements.
  static constexpr int kTrim = 1;
  static constexpr int kLRoute = 2;
  static constexpr int kTRoute = 3;
  static constexpr int kChooseRoute = 4;

  CAutoDraw();
  ~CAutoDraw() override;

  // The request loop: two picks, the build pass, the next request; a
  // request ended with fewer than two picks ends the command.
  void Run();

  // Host cursor callbacks: forward to the tool in the request's user
  // field; 0 (end the request) when there is none.  CallBackC333 is never
  // handed to the host by the library.
  static int CallBackC4(int command, double* x, double* y, RequestInfo* info,
                        void* preview, int dynamic);
  static int CallBackC333(int command, double* x, double* y, RequestInfo* info,
                          void* preview, int dynamic);
  int OnCallBackC4(int command, double x, double y, RequestInfo* info,
                   CursorPreview* preview, int dynamic);
  int OnCallBackC333(int command, double x, double y, RequestInfo* info,
                     CursorPreview* preview, int dynamic);

  // Takes a straight duct, elbow or tee into the pick; false (pick
  // unchanged) for other types.
  bool PickElement(int elementType, HostRef elementObject, AutoDrawPick* pick);
  // The element whose plan outline holds (x, y), searched among the objects
  // near the point.
  bool FindElementNear(double x, double y, HostRef excluded, double halfSize,
                       int* outType, HostRef* outObject,
                       ElementParams* outRecord);
  bool PickInGroup(HostRef group, double x, double y, HostRef excluded,
                   int* outType, HostRef* outObject, ElementParams* outRecord);
  bool PointInBend(const ElementParams& record, double x, double y);
  // End numbers 1..3; 4 is the fourth point.
  bool PointInBand(int endA, int endB, const ElementParams& record, double x,
                   double y);
  // Whether the point 10 from b in the direction a->b turned by -offset
  // degrees is not nearer to c than b is.
  bool StepMovesAway(CPointXY a, CPointXY b, CPointXY c, double offset);

  // The build pass on the two picks: 1-4 for the case that built, -1 when
  // none did.
  int BuildRun();
  bool CreateRunElements(AutoDrawPick first, CPointXY target, int mode,
                         bool withFitting, bool withBranch);

  // --- CElement operations. ---------------------------------------------
  int Draw(int) override { return 1; }
  void UnpackClassData() override {}
  bool ReadUserData(HostRef) override { return false; }
  void WriteUserData(HostRef, uint8_t) override {}
  int FindCatalogueRecord(int) override { return 1; }
  bool AcceptsEnd(ParamTest) override { return true; }
  void CalcAreaMass(ElementParams*) override {}
  int RegenerateFromObject(HostRef) override { return 0; }
  bool RunParamsDialog(int) override { return true; }

  int16_t PickCount() const { return pickCount_; }
  const AutoDrawPick& Pick(int index) const { return picks_[index]; }
  AutoDrawPick& Pick(int index) { return picks_[index]; }
  uint8_t FirstCallbackFlag() const { return flag2_; }

 private:
  // Runs the route cases once on the picks as they are.
  int TryCases();
  // Whether the contour drawn by `draw` into a temporary group holds the
  // point.
  template <class Fn>
  bool PointInContour(double x, double y, Fn draw);

  int16_t pickCount_ = 0;
  ParamTest firstEnd_;
  ParamTest snapEnd_;
  AutoDrawPick picks_[3];
  CDrawPrim prim_;
  CursorPreview preview_{};
};

// Move follow-up: keeps the state of one group move across the host's
// notifications, pulls moved elements back onto the axis of the connection
// they had and refits the straight ducts joined to them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cattr.h"
#include "elemparams.h"
#include "gdraft5.h"
#include "paramtest.h"
#include "point3d.h"

// Smallest turn between two directions, degrees in [0, 180].
double DirectionGap(double a, double b);
// Smallest angle between two lines (a direction and its opposite are one
// line), degrees in [0, 90].
double LineGap(double a, double b);

// A straight duct refitted to an element end: shorter than this it is
// removed.
constexpr double kShortestDuct = 2.1;
// How far the follow-up looks around an element end for the elements it may
// meet: an end lies on what its element draws, or at most this far off it.
constexpr double kEndReach = 100.0;

// A box of the drawing (the drawing's own coordinates), empty until a point
// is added.
struct DrawingBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void Add(double x, double y);
  // The box grown by `d` on every side.
  DrawingBox Grown(double d) const;
  bool Contains(double x, double y) const {
    return !empty && x >= x0 && x <= x1 && y >= y0 && y <= y1;
  }
  // Adds to `group` every object whose extent meets the box (none when it
  // is empty), in the view's order.
  void SelectMeeting(HostRef group) const;
};

class CMoveVent {
 public:
  CMoveVent();
  ~CMoveVent();

  void ClearHandled();
  void AddHandled(const ParamTest& record);
  int HandledCount() const { return static_cast<int>(handled_.size()); }

  // The follow-up of the object HostEditedMacro() hands over: `angle` is
  // the direction of the connection the group had, `handled` the number of
  // notifications of the group so far (this one included), `moved` whether
  // the object carries the group stamp.  False when the object is no
  // element, did not move along the axis, or the group was put back.
  bool FollowMove(double angle, int32_t handled, bool moved);
  // `shift` is how far the object moved, `way` the direction it moved in
  // (along the connection's axis).
  void FollowMovedDuct(HostRef object, ElementParams record, double shift,
                       double way);
  bool FollowMovedElement(int type, HostRef object, ElementParams record,
                          double shift, double way);
  // Rewrites the duct in place so that its end `ductEnd` (1, 2) reaches end
  // `end` (1..3) of `target`, its other end staying, or deletes it when it
  // would be kShortestDuct or shorter.
  void RefitDuct(HostRef duct, ElementParams ductRecord, int ductEnd,
                 ElementParams target, int16_t end);
  // Whether p3 is the end that was joined at p1 (one end of the line p1-p2)
  // before a shift of `shift` along `angle`.
  bool WasJoined(CPointXY p1, CPointXY p2, CPointXY p3, double shift,
                 double angle);

  // Back to idle after the last notification of a group; the stamps and
  // the handled list stay until the next group starts.
  void Reset();
  CAttr& IdAccessor() { return id_; }

  // The tracker's state, set by the group-move notification.
  double groupStamp = -1.0;        // identifier of the moved objects
  double neighbourStamp = -1.0;    // identifier of their stationary neighbours
  int32_t groupCount = 0;          // library objects in the moved group
  int32_t handledCount = 0;        // notifications of the group handled
  double referenceAngle = -366.0;  // direction of the connection, -366 none
  // The follow-up reads every element of the drawing to find the ends the
  // moved ones met, as it did before it looked only around them (tests
  // compare the two).
  bool scanWholeDrawing = false;

 private:
  // One end of a straight duct taken to an end of another element: the
  // duct's end `ductEnd` (0, 1) goes to end `end` (1..3) of `target`.
  struct Refit {
    HostRef duct = 0;
    ElementParams record;
    int ductEnd = 0;
    ElementParams target;
    int16_t end = 0;
  };
  // The refits the follow-up of a moved duct or element makes; `counted`
  // gains the stamped neighbours it looked at.
  std::vector<Refit> PlanMovedDuct(HostRef object, const ElementParams& R,
                                   double s, double way, int* counted);
  std::vector<Refit> PlanMovedElement(int type, const ElementParams& R,
                                      double s, double way, int* counted);
  // What the follow-up of one moved duct or element does: the refits, and
  // how many stamped neighbours it looked at.
  struct Plan {
    int counted = 0;
    std::vector<Refit> refits;
  };
  // The plan the check of the drag made for `object`, or one made now.
  Plan TakePlan(int type, HostRef object, const ElementParams& R, double s,
                double way);
  // Rewrites the ducts of the refits (those of one duct follow each other);
  // a duct carried with the group is shifted by `shift` along `way` whole.
  void ApplyRefits(const std::vector<Refit>& refits, double shift, double way);
  // Whether the group, shifted by `shift` along `way`, leaves every duct
  // joined to it facing the way it did; notes the ducts joined to two
  // moved elements, which go along with the group.
  bool GroupFits(double shift, double way);
  // The macro objects of the current layer, in its order, whose extent
  // meets `box`: those that can have an end in it (every one of the layer
  // when the host's frames cannot tell).
  std::vector<HostRef> Neighbours(const DrawingBox& box) const;
  // Places the duct object with the record, or deletes it when the record
  // is kShortestDuct long or shorter.
  void RewriteDuct(HostRef duct, ElementParams record);

  // The first notification of the group checked the drag; it was put back.
  bool checked_ = false;
  bool putBack_ = false;
  // Ducts carried along with the group, and whether they were.
  std::unordered_map<HostRef, bool> carried_;
  // The plans the check made, by moved object, until its follow-up.
  std::unordered_map<HostRef, Plan> plans_;
  std::vector<HostRef> handled_;
  CAttr id_;
};

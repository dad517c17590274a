// CDrawPrim: lines, circles, rectangles and bend outlines drawn into the
// current host target, and the plan geometry of points (angles in degrees,
// lengths in millimetres).  Of a CPointXYZ only x and y are drawn.
#pragma once

#include <cstdint>

#include "gdraft5.h"
#include "point3d.h"

class CDrawPrim {
 public:
  CDrawPrim() = default;

  // Default line style; -1 forces every line drawn through the object to
  // style -1.
  int16_t style = 1;
  // 1: lines shorter than 0.001 and circles smaller than that draw nothing.
  uint8_t skipDegenerate = 0;

  // Geometry.
  void PolarPoint(double x, double y, double angle, double distance,
                  CPointXY* out) const;
  void PolarPoint3(double x, double y, double z, double angle, double distance,
                   CPointXY* out) const;
  void PointAlong(CPointXYZ p1, CPointXYZ p2, double distance,
                  CPointXYZ* out) const;
  void ShiftAlong(CPointXYZ p1, CPointXYZ p2, double x, double y, double z,
                  double distance, CPointXYZ* out) const;
  double Distance(CPointXY a, CPointXY b) const;
  double PlanDistance(CPointXYZ a, CPointXYZ b) const;
  double Distance3D(CPointXYZ a, CPointXYZ b) const;
  // Direction from a to b folded by NormalizeAngle.
  double Angle(CPointXY a, CPointXY b) const;
  double PlanAngle(CPointXYZ a, CPointXYZ b) const;
  // Folds into [0, 360); angles within 1 degree of 360 become 0.
  static void NormalizeAngle(double* degrees);
  // NormalizeAngle, then into [0, 180].
  static void NormalizeAxisAngle(double* degrees);
  // The line through a towards b and the line through c towards d; false
  // (out untouched) when they are parallel or a pair of points coincides.
  bool IntersectLines(CPointXY a, CPointXY b, CPointXY c, CPointXY d,
                      CPointXY* out) const;
  // Foot of the perpendicular from c onto the line a-b.
  bool DropPerpendicular(CPointXY a, CPointXY b, CPointXY c,
                         CPointXY* out) const;

  // Drawing: each returns the host object drawn, 0 when nothing was drawn;
  // the composite ones return how many primitives they drew.
  HostRef Line(CPointXY a, CPointXY b, short lineStyle) const;
  HostRef Line3(CPointXYZ a, CPointXYZ b, short lineStyle) const;
  HostRef Circle(CPointXY c, double diameter) const;
  HostRef Circle3(CPointXYZ c, double diameter) const;
  HostRef CircleR(CPointXY c, double radius, short lineStyle) const;
  int CentreCircle(CPointXY c, double diameter) const;
  HostRef Arc3(CPointXY a, CPointXY b, CPointXY c, short lineStyle) const;
  // A quadrilateral about an axis of length L at angle t, W1 wide at its
  // start and W2 at its end, starting at s (fromStart) or centred on s;
  // each side only when its flag is set.
  int Outline(CPointXY s, double length, double w1, double w2, double angle,
              bool fromStart, bool startSide, bool endSide, bool rightSide,
              bool leftSide, short lineStyle) const;
  int Outline3(CPointXYZ s, double length, double w1, double w2, double angle,
               bool fromStart, bool startSide, bool endSide, bool rightSide,
               bool leftSide, short lineStyle) const;
  // Rectangle L x W centred on c, turned by the angle.
  int Rect(CPointXY c, double length, double width, double angle,
           short lineStyle) const;
  int Rect3(CPointXYZ c, double length, double width, double angle,
            short lineStyle) const;
  // Rectangle W wide along a-b.
  int RectAlong(CPointXY a, CPointXY b, double width, short lineStyle) const;
  int RectAlong3(CPointXYZ a, CPointXYZ b, double width, short lineStyle) const;
  // Outline of a bend of width w and inner radius r whose legs run from a
  // and from b towards the corner c; polyline draws the contours as two
  // lines each instead of arcs.  Draws nothing (0) when the legs are
  // parallel, so that the bend has no centre.
  int BendOutline(CPointXY a, CPointXY b, CPointXY c, double width,
                  double radius, bool polyline, short lineStyle) const;

 private:
  bool Skips(double size) const { return skipDegenerate && size < 0.001; }
};

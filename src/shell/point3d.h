// Points in plan and in space (millimetres), and the 45-degree oblique view
// in which the axonometric diagrams and the element sketches are drawn: a
// point (x, y, z) is drawn at (x + y cos 45, z + y sin 45).
#pragma once

#include "gdraft5.h"

// A plan point.
struct CPointXY {
  double x = 0;
  double y = 0;
};
static_assert(sizeof(CPointXY) == 16);

// A point in space; z is the elevation.
struct CPointXYZ {
  double x = 0;
  double y = 0;
  double z = 0;
};
static_assert(sizeof(CPointXYZ) == 24);

void SetPointXY(CPointXY* out, double x, double y);
void SetPointXYZ(CPointXYZ* out, double x, double y, double z);

double Distance3D(double x1, double y1, double z1, double x2, double y2,
                  double z2);
double SpaceDistance(double x1, double y1, double z1, double x2, double y2,
                     double z2);

// The point at distance d from p1 towards p2 (beyond p2 when d is larger
// than their distance, behind p1 when d < 0).  Coincident points give no
// direction: the result is p1.
void PointAlongSegment(double x1, double y1, double z1, double x2, double y2,
                       double z2, double* x, double* y, double* z, double d);
void PointAlongSegmentRec(double x1, double y1, double z1, double x2, double y2,
                          double z2, CPointXYZ* out, double d);
// (x, y, z) moved by the vector from p1 to the point at distance d from p1
// towards p2.
void ShiftPointAlong(double x1, double y1, double z1, double x2, double y2,
                     double z2, double x, double y, double z, CPointXYZ* out,
                     double d);
void ShiftPointAlongXYZ(double x1, double y1, double z1, double x2, double y2,
                        double z2, double x, double y, double z, double* ox,
                        double* oy, double* oz, double d);
// The same point as PointAlongSegment, found through the host's plan angle
// and the slope angle.
void StepTowards3D(double x1, double y1, double z1, double x2, double y2,
                   double z2, double* x, double* y, double* z, double d);

// Oblique projection of (x, y, z).
void ObliquePoint(double* u, double* v, double x, double y, double z);
// A line between the projections of two points, in a host line style.
HostRef DrawObliqueLine(double x1, double y1, double z1, double x2, double y2,
                        double z2, short style);
HostRef DrawObliqueEdge(double x1, double y1, double z1, double x2, double y2,
                        double z2, short style);
// Arrow head in the oblique view with its apex at (ax, ay, az) and its base
// through (bx, by, bz), aimed along the base-to-aim direction: its half
// base e is the distance from the base point to the aim times `factor`.
// The aim is overwritten with the base corner on the aim's side.  Returns
// the last line drawn; 0, drawing nothing and leaving the aim as it was,
// when the aim lies on the base point or the factor makes the head empty.
HostRef DrawObliqueArrow(double ax, double ay, double az, double bx, double by,
                         double bz, CPointXYZ* aim, double factor);

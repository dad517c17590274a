// Recurring pieces of duct drawings, drawn into the current host target
// (document, group, macro object or local frame): a circle with its centre
// lines, a round section seen at an angle, the end contour of a rectangular
// section, a straight duct piece seen from the side or in the 45-degree
// oblique view, and the geometry of a round branch meeting a round main.
// Lengths in drawing millimetres, angles in degrees; "style" is a host line
// style (1 the main line, 3 centre lines).
#pragma once

#include "gdraft5.h"
#include "point3d.h"

// Where a round branch of diameter d meets a round main of diameter D.
struct SaddleGeometryResult {
  double r0 = 0;  // reference line to the main along the branch axis
  double r1 = 0;  // the same for the generatrix 0.35 d off the axis
  double r2 = 0;  // the same for the edge generatrix, 0.5 d off the axis
  double r3 = 0;  // sqrt(2) x D x 0.5
  double r4 = 0;  // axis to the 0.35 d generatrix
  double r5 = 0;  // axis to the edge generatrix
};
void ClearSaddleGeometry(SaddleGeometryResult* r);

// The point at an angle and distance from (x, y).
void PolarPoint(double x, double y, double angle, double distance, double* ox,
                double* oy);

// Circle of diameter D (style 1) with its horizontal and vertical centre
// lines from -0.55 D to +0.55 D (style 3).
void DrawCentreCircle(double x, double y, double diameter);

// Half of the ellipse in which a round section of diameter |c| (whole
// millimetres) is seen at the view angle V, at (x, y) with its axis at
// `axisAngle`: semi-axis sin(V) |c| / 2 along the axis, |c| / 2 across it.
// c < 0 draws the half behind the point (against the axis), c > 0 the half
// ahead of it.
HostRef DrawHalfEllipseStyle(double x, double y, double axisAngle,
                             double viewAngle, double c, short style);
HostRef DrawHalfEllipse(double x, double y, double axisAngle, double viewAngle,
                        double c);
// The whole ellipse of a round section of diameter D seen at V.
HostRef DrawSectionEllipse(double xc, double yc, double rotation,
                           double viewAngle, double diameter);
// End contour of a rectangular section W x H seen at V, at (x, y) with its
// axis at `axisAngle`: the cross line at sin(V) |H| g / 2 along the axis,
// and with `withSides` the two lines joining it to its mirror across the
// point.
void DrawRectEnd(double x, double y, double axisAngle, double viewAngle,
                 double width, double height, short sign, bool withSides,
                 short style);

// A straight duct piece between two points seen from the side at V.  Its
// lower end (end 2 when both are at one elevation) is the near one.  Height
// below 0.1: round of diameter W.
void DrawDuctPiece(double x1, double y1, double z1, double x2, double y2,
                   double z2, double width, double height, double viewAngle,
                   bool closeFarEnd, bool noAxis, short style);
void DrawRoundSegment(double x1, double y1, double z1, double x2, double y2,
                      double z2, double diameter, double viewAngle,
                      bool closeFarEnd, bool noAxis, short style);
void DrawDuctSegment(double x1, double y1, double z1, double x2, double y2,
                     double z2, double width, double height, double viewAngle,
                     bool closeFarEnd, bool noAxis, short style);

// A straight duct piece in the 45-degree oblique view, drawn into a new
// temporary group; returns the group (the caller commits or releases it).
HostRef DrawObliqueDuct(double x1, double y1, double z1, double x2, double y2,
                        double z2, double width, double height,
                        bool skipFarEnd);
// The same with its own section at each end (W1 x H1 at end 1).
HostRef DrawObliqueTransition(double x1, double y1, double z1, double x2,
                              double y2, double z2, double w1, double h1,
                              double w2, double h2, bool oneEnd);
HostRef DrawObliqueTransitionPts(const CPointXYZ* p1, const CPointXYZ* p2,
                                 double w1, double h1, double w2, double h2,
                                 bool oneEnd);

// Round branch of diameter d at angle a on a round main of diameter D whose
// section is the circle of radius D/2 about the origin; the reference line
// lies at distance L from the origin.
void SaddleGeometry(double angle, double mainDiameter, double branchDiameter,
                    double length, SaddleGeometryResult* out);
// Depth of the branch's intersection curve on the main (the branch is at
// most as wide as the main): D/2 - sqrt((D/2)^2 - (d/2)^2).
double SaddleDepth(double mainDiameter, double branchDiameter);

// The value rounded to a multiple of step, halves towards zero; a zero or
// non-finite step leaves the value as it is.
double RoundToStep(double value, double step);

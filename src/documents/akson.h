// Elements drawn in the axonometric diagram: the 45-degree oblique view of
// model millimetres (u = x + y cos 45, v = z + y sin 45; `ObliquePoint`),
// one line along the axis of every duct and fitting, a direction triangle
// for the air terminals, a stroke across the line for the dampers, and the
// symbols of the fans and silencers.  Everything is drawn into the current
// host target (the diagram's macro object of the element).
#pragma once

#include "elemparams.h"
#include "gdraft5.h"
#include "point3d.h"

class DocContext;

// One host line between the projections of two points; nothing (0) for
// coincident projections or a point that is not finite.
HostRef DrawSegment3D(const DocContext* context, double x1, double y1,
                      double z1, double x2, double y2, double z2, short style);
// A corner in drawing coordinates P1 = (x1, y1), C = (xc, yc), P2 =
// (x2, y2), rounded: the shorter leg becomes an arc tangent to both legs,
// the rest of the longer leg a line.  Legs on one line draw both legs as
// lines; a leg of no length draws nothing for it.
void DrawRoundedCorner(double x1, double y1, double xc, double yc, double y2,
                       double x2, int style);
// The same corner as one arc through P1, the middle of the rounding and P2.
void DrawCornerArc(double x1, double y1, double xc, double yc, double y2,
                   double x2, short style);
// `DrawRoundedCorner` of the projections, with `corner` as the corner.
void DrawRoundedCorner3D(CPointXYZ p1, CPointXYZ corner, CPointXYZ p2,
                         int style);
// The elbow's corner: end 1 around end 3 (where the legs meet) to end 2.
void DrawElbowAxonometry(const DocContext* context, ElementParams* record,
                         int style);
// A rectangular section (end 1's B at least 0.1) lowers the insertion
// point, the three ends and the fourth point by half of end 1's B.
void LowerElevationsByHalfHeight(ElementParams* record);
// Two elevations at most 0.5 apart are both lowered by h/2 (h at least
// 0.1).
void LowerLevelPairByHalfHeight(double* pz, double* qz, double h);
// Draws one element by its type; true for an element type (the record is
// changed as it is drawn: elevations lowered, end 3 or the fourth point
// moved), false for any other number, which draws nothing.  `systemKind` 0
// exhaust, 1 supply; `style` the element's line style.
bool DrawElementAxonometry(const DocContext* context, int type,
                           ElementParams* record, int systemKind, short style);
// Size S and length La of an air terminal's direction triangle for a
// leader text height and a view scale.
void TerminalTriangleSize(double textHeight, double viewScale, double* S,
                          double* La);

// Symbols of the equipment, all in line style 1.
void DrawRadialFanAxonometry(ElementParams record);
void DrawFanBodyAxonometry(const DocContext* context, int type,
                           ElementParams record);
void DrawRoofFanAxonometry(const DocContext* context, ElementParams record);
void DrawDuctFanAxonometry(const DocContext* context, int type,
                           ElementParams record);
// Also sets the record's fourth point to the middle of the silencer.
void DrawSilencerAxonometry(const DocContext* context, ElementParams* record);

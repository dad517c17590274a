// unfold.h - flat patterns of sheet-metal duct parts, as plain geometry.
//
// Each builder takes the sizes of one part (mm, degrees) and returns its
// pieces laid flat: a closed outline per piece (the cut line), openings to
// be cut out of it, and marking lines (bends, generators).  Every piece is
// moved so that its outline starts at x = 0, y = 0 (lower left corner of its
// extent); the caller places the pieces.  A builder that cannot make the
// part from its sizes returns a Pattern with `error` set (UTF-8) and no
// pieces.
#pragma once

#include <string>
#include <vector>

namespace flatpat {

struct Pt {
  double x = 0, y = 0;
};
using Polyline = std::vector<Pt>;

struct Piece {
  std::string name;              // UTF-8, e.g. "звено 2"
  Polyline outline;              // closed (last point joins the first)
  std::vector<Polyline> holes;   // closed openings
  std::vector<Polyline> marks;   // open marking lines
  double width = 0, height = 0;  // extent of the outline
  double Area() const;           // outline minus holes, mm2
};

struct Pattern {
  std::string title;  // UTF-8
  std::vector<Piece> pieces;
  std::string error;  // UTF-8, empty when made
  double Area() const;
};

// Straight round duct of diameter d cut square, or by a plane that gives
// the generator at `seam` + 0 deg length h1 and the one opposite h2, tilted
// further by `cutAngle` degrees.  The pattern starts at the seam.
Pattern Cylinder(double d, double cutAngle, double h1, double h2, double seam);
// Symmetric cone frustum between diameters d1 and d2, height l: an annular
// sector (a rectangle when d1 == d2).
Pattern Cone(double d1, double d2, double l);
// Frustum whose second circle's centre is shifted by `offset` in the plane
// of one generator (offset (d1 - d2) / 2 gives one straight side), laid out
// by triangles; `divisions` generators are marked.
Pattern SkewCone(double d1, double d2, double l, double offset, int divisions);
// Segmented elbow of diameter d, centre-line radius rc, bend angle `angle`:
// two end pieces with straight spigots s1, s2 and `segments` middle pieces.
// seams: seam position of the first end, the middle pieces and the last
// end, degrees from the inside of the bend.
Pattern Elbow(double d, double rc, double angle, double s1, double s2,
              int segments, const double seams[3]);
// Rectangle p x q to a circle of diameter d at height l whose centre is
// shifted by (ep, eq) from the rectangle's centre; `divisions` generators per
// quarter of the circle.  The seam runs up the p x q box's side x = +p/2,
// level with the circle's centre.
Pattern RectToRound(double p, double q, double d, double l, double ep,
                    double eq, int divisions);
// Tee: main pipe of diameter dm and length lm with a branch of diameter db
// whose axis meets the main's axis at `at` from its start under
// `angle` degrees and reaches `branchLength` beyond the main's surface.
// The main's seam lies at `seam` degrees around it from the branch.
Pattern Tee(double dm, double db, double lm, double at, double branchLength,
            double angle, double seam);

}  // namespace flatpat

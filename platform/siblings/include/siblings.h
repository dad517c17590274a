// siblings.h - the records the library hands to its sibling modules, shared
// by the library and by the siblings' stand-ins.
//
// Every record is packed and little-endian, with 4-byte host references;
// the sizes are pinned below.  A record is always owned by the caller: a
// sibling reads it (and may change the items of a node array) only during
// the call, and keeps no pointer into it afterwards.
//
// Exports (each called with one argument, the record's address; no result
// is read):
//   Flatpat.rtw   NEWTEEEX, NEWCUTCONICEX, NEWCUTCONICSKEWAXISEX,
//                 NEWLEADCONSEX, NEWPASCIREX, NEWCUTCYLINDEREX
//   Dvigra.rtw    GetDvigra (DvigraRequest)
//   Vent_PRS.dll  PRS (CallPRSRecord)
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// ---------------------------------------------------------------------------
// Unfolds (Flatpat.rtw)
// ---------------------------------------------------------------------------

// One material row of an unfold, 269 bytes.  The rows live in a host
// dynamic array of kind 6 (heap blocks handed over with HostArrayAdd(array,
// -1, row, 269)) whose reference ends each unfold record; the array, and the
// rows through its free callback, are released by the caller after the
// call.
struct __attribute__((packed)) MatParam {
  int16_t kind;     // 0: 1 or 2
  char name[255];   // 2: empty (all zero)
  float density;    // 257: 7.81 (7.82 for a tee's second row), g/cm3
  float factor;     // 261: 0.5
  float thickness;  // 265: sheet thickness t, mm
};
static_assert(sizeof(MatParam) == 269);
static_assert(offsetof(MatParam, density) == 257);
static_assert(offsetof(MatParam, thickness) == 265);

// Round tee, 58 bytes.
struct __attribute__((packed)) TeeParamEx {
  float branchDiameter;  // 0: A2
  float mainDiameter;    // 4: A1
  float mainLength;      // 8: L
  float branchAt;        // 12: L/2, branch axis from the main's start
  float branchLength;    // 16: R
  int32_t zero[3];       // 20..28: 0
  float branchAngle;     // 32: 90.0
  float seamAngle;       // 36: 270.0
  int32_t zero2;         // 40: 0
  int16_t one;           // 44: 1
  int32_t v51a;          // 46: 51
  int32_t v51b;          // 50: 51
  int32_t materials;     // 54: host array of MatParam (rows kind 1 and 2)
};
static_assert(sizeof(TeeParamEx) == 58);
static_assert(offsetof(TeeParamEx, branchAngle) == 32);
static_assert(offsetof(TeeParamEx, one) == 44);
static_assert(offsetof(TeeParamEx, materials) == 54);

// Symmetric round-to-round transition, 20 bytes.
struct __attribute__((packed)) CutConicEx {
  float diameter1;    // 0: A1
  float diameter2;    // 4: A2
  float fixed;        // 8: 28.0725
  float length;       // 12: L
  int32_t materials;  // 16
};
static_assert(sizeof(CutConicEx) == 20);

// Skewed round-to-round transition (one straight side), 32 bytes.
struct __attribute__((packed)) CutConicSkewAxisEx {
  float length;       // 0: L
  float diameter1;    // 4: A1
  float diameter2;    // 8: A2
  float offset;       // 12: (A1 - A2) / 2, shift of the second end's axis
  float angle;        // 16: atan(2L / (A1 - A2)), degrees
  int32_t divisions;  // 20: 12
  int32_t zero;       // 24: 0
  int32_t materials;  // 28
};
static_assert(sizeof(CutConicSkewAxisEx) == 32);

// Round elbow, 52 bytes.
struct __attribute__((packed)) LeadConsEx {
  float diameter;     // 0: A1
  float radius;       // 4: A1/2 + R, radius of the centre line
  float angle;        // 8: the elbow's angle code (45 or 90), degrees
  float straight1;    // 12: 55.0
  float straight2;    // 16: 55.0
  int32_t segments;   // 20: 1 when the angle is 45, else 2
  int32_t ids[3];     // 24..32: 13, 14, 15
  float seams[3];     // 36..44: 180.0 each
  int32_t materials;  // 48: three rows
};
static_assert(sizeof(LeadConsEx) == 52);
static_assert(offsetof(LeadConsEx, seams) == 36);

// Rectangular-to-round transition, 36 bytes.
struct __attribute__((packed)) PasCirEx {
  float sideP;        // 0: larger side of the rectangle
  float sideQ;        // 4: smaller side
  float diameter;     // 8: D of the round end
  float length;       // 12: L
  float zero;         // 16: 0
  float offsetP;      // 20: shift of the round end along P
  float offsetQ;      // 24: shift along Q
  int32_t divisions;  // 28: 4
  int32_t materials;  // 32
};
static_assert(sizeof(PasCirEx) == 36);

// Straight round duct, 28 bytes.
struct __attribute__((packed)) CutCylinderEx {
  float diameter;     // 0: A1
  float cutAngle;     // 4: 0
  float length1;      // 8: L
  float length2;      // 12: L
  int32_t one;        // 16: 1
  float seamAngle;    // 20: 180.0
  int32_t materials;  // 24
};
static_assert(sizeof(CutCylinderEx) == 28);

// ---------------------------------------------------------------------------
// Motor data (Dvigra.rtw)
// ---------------------------------------------------------------------------

// Six zero-terminated texts of 255 bytes (Windows-1251), 1530 bytes.
struct __attribute__((packed)) DvigraRequest {
  char motor[255];         // motor designation
  char object[255];        // project: object
  char building[255];      // project: building
  char organisation[255];  // project: organisation
  char context[255];       // context text (label of the current layer)
  char folder[255];        // project folder
};
static_assert(sizeof(DvigraRequest) == 1530);

// ---------------------------------------------------------------------------
// Aerodynamic network (Vent_PRS.dll)
// ---------------------------------------------------------------------------

// One calculation node, 140 bytes: a straight segment between two 3-D
// points with up to three links at each point.  A link is (element number,
// part, end) in the same slot of the three arrays of one point; end 2 means
// the linked node meets this point with its first point, 1 with its second.
// A new node is all zero but for one link expected at each point.
struct __attribute__((packed)) CVentPRS {
  int32_t element = 0;             // 0: element number (walk order)
  int32_t part = 0;                // 4: 1..3
  int32_t type = 0;                // 8: element type 1..30
  float terminal = 0;              // 12: terminal value (types 10, 21)
  float material = 0;              // 16: material value, 0 when unknown
  int32_t a = 0;                   // 20: section size A, mm
  int32_t b = 0;                   // 24: section size B, mm (0 round)
  float x1 = 0, x2 = 0;            // 28, 32
  float y1 = 0, y2 = 0;            // 36, 40
  float z1 = 0, z2 = 0;            // 44, 48
  int32_t expected[2] = {1, 1};    // 52, 56: links expected at each point
  int32_t linkElement[2][3] = {};  // 60..80
  int32_t linkPart[2][3] = {};     // 84..104
  int32_t linkEnd[2][3] = {};      // 108..128
  int32_t layer = 0;               // 132
  int32_t object = 0;  // 136: host reference of the element's macro object
};
static_assert(sizeof(CVentPRS) == 140);
static_assert(offsetof(CVentPRS, x1) == 28);
static_assert(offsetof(CVentPRS, z2) == 48);
static_assert(offsetof(CVentPRS, linkElement) == 60);
static_assert(offsetof(CVentPRS, linkPart) == 84);
static_assert(offsetof(CVentPRS, linkEnd) == 108);
static_assert(offsetof(CVentPRS, layer) == 132);

// The network handed to PRS, 283 bytes, as the module sees it.  `nodes` is
// a host dynamic array of kind 6 whose items are CVentPRS heap blocks
// (HostArrayAdd(array, -1, node, 140)); it lives only during the call.  The
// node count is what the caller made of the elements: the array also holds
// the parts split off straight ducts at their taps, and lacks the taps that
// lie on no duct.
struct __attribute__((packed)) CallPRSRecord {
  int32_t words[3];      // 0: copied from the system's layer descriptor
  char nodeFile[255];    // 12: full path of the node file
  int32_t nodes;         // 267: host array of CVentPRS
  int32_t nodeCount;     // 271: nodes made by the caller
  int32_t startElement;  // 275: element number of the first radial fan
  int32_t startObject;   // 279: its macro object
};
static_assert(sizeof(CallPRSRecord) == 283);
static_assert(offsetof(CallPRSRecord, nodes) == 267);
static_assert(offsetof(CallPRSRecord, startObject) == 279);

// Export signatures.
typedef void (*FlatpatExportFn)(void* record);
typedef int (*GetDvigraFn)(DvigraRequest* request);
typedef void (*PrsExportFn)(CallPRSRecord* network);

}  // extern "C"

// Records of the library's settings.  ProjectConfig, ParamView and
// DocKindAttr are stored byte for byte as attribute rows of drawings;
// LibraryConfig and ParamMac are stored field by field in the
// configuration file.
#pragma once

#include <cstdint>

// Library-wide settings, 560 bytes.
struct __attribute__((packed)) LibraryConfig {
  char attrLibrary[255];   // attribute library file
  char styleLibrary[255];  // specification style library file
  int16_t value1, value2;  // stored and read back only
  int16_t section[3];      // specification section numbers
  int32_t specStyle;       // specification style number
  int32_t specStyle2;      // second specification style number
  uint8_t userSpecStyle;
  uint8_t askNewPosition;  // ask for a new position when editing
  uint8_t rebuildOnMove;   // rebuild the adjoining ducts after a move
  uint8_t showUnfoldArea;
  double leaderTextHeight;
  double leaderLength;
  double length3;
  uint8_t allSystems;   // document all systems
  uint8_t visibleDocs;  // create documents in visible mode
  uint8_t flag1, flag2;
};
static_assert(sizeof(LibraryConfig) == 560);

// Project settings kept in each model drawing, 5104 bytes.
struct __attribute__((packed)) ProjectConfig {
  char folder[255];        // 0: project folder
  char database[255];      // 255: project database path without ".pbd"
  char designation[255];   // 510
  char section[255];       // 765
  char object[255];        // 1020
  char building[255];      // 1275
  char further[255];       // 1530: kept and stored, not shown
  int32_t stage;           // 1785: 0 "П", 1 "Р"
  char organisation[255];  // 1789
  struct __attribute__((packed)) Signatory {
    char post[255];     // 2044 + 510 i
    char surname[255];  // 2299 + 510 i
  } sign[6];
};
static_assert(sizeof(ProjectConfig) == 5104);

// Remembered parameters of one element type (in memory; the configuration
// file stores the fields one by one).
struct __attribute__((packed)) ParamMac {
  int16_t variant;
  float angle;
  float A1, B1, L, A2, B2, L3, A3, B3, R;
  uint8_t placeMode;
  int16_t rotation, side, binding, bindPoint;
  uint8_t inDuct;
  uint8_t mounting;
  float thickness;  // fire dampers: density factor + 0.1 x thickness
  int16_t matCode;
  char database[20];
  char matName[40];
  uint8_t spare[24];  // never stored
};
static_assert(sizeof(ParamMac) == 143);

// Layer descriptor row, 327 bytes.
struct __attribute__((packed)) ParamView {
  uint32_t view;       // 0
  int32_t layer;       // 4
  char label[255];     // 8
  double value;        // 263: plan elevation (mm) or section angle
  int32_t kind;        // 271: 0 exhaust, 1 supply, -1 none
  int32_t number;      // 275
  int32_t dirSign;     // 279
  int32_t section;     // 283: 0 plan, nonzero section
  int32_t linked;      // 287
  double coefficient;  // 291
  float velocity[3];   // 299
  float footX, footY;  // 311, 315
  uint8_t spare[8];    // 319: left unchanged
  ParamView();         // zero, label "В"
};
static_assert(sizeof(ParamView) == 327);

// Document kind row, 267 bytes.
struct __attribute__((packed)) DocKindAttr {
  char text[255];  // 0
  int32_t kind;    // 255: 0 model, 1 floor plan, 2 axonometric, 3 spec
  float angle;     // 259
  float length;    // 263
};
static_assert(sizeof(DocKindAttr) == 267);

// Attribute type numbers of the attribute library.
constexpr double kAttrElementId = 109618999521.0;
constexpr double kAttrProjectConfig = 122144853040.0;
constexpr double kAttrLayer = 245630801007.0;
constexpr double kAttrDatabaseList = 208082549576.0;
constexpr double kAttrDocKind = 275373833049.0;
constexpr double kAttrAeroNode = 156881913793.0;

// styles_stamp.h - style records, title-block and specification-row state
// as the other parts of the host see them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gdraft5.h"
#include "hostmodel.h"

namespace host {

// Text style record, 328 bytes (HostGetStyle / HostAddStyle kind 3).  The
// layout is this host's own; callers copy it whole and may flip flags.
struct __attribute__((packed)) TextStyleRecord {
  char font[255];      // 0: font name
  double height;       // 255: letter height, mm
  double widthFactor;  // 263
  double slant;        // 271: degrees
  int32_t colour;      // 279: RGB
  uint8_t bold;        // 283
  uint8_t italic;      // 284: 1 = slanted letters
  uint8_t underline;   // 285
  uint8_t align;       // 286: 0 left, 1 centre, 2 right
  double lineSpacing;  // 287: factor of the height
  char name[33];       // 295: style name
};
static_assert(sizeof(TextStyleRecord) == 328);

// Library style reference, 260 bytes (HostAddStyle / HostLoadLibraryStyle
// kind 1).
struct __attribute__((packed)) LibraryStyleRef {
  char library[255];  // 0: style library file
  int32_t number;     // 255: style number in that library
  uint8_t flag;       // 259
};
static_assert(sizeof(LibraryStyleRef) == 260);

// Text item of a kind-4 array, 415 bytes (title-block cell lines, leaders).
struct __attribute__((packed)) TextItemRecord {
  int32_t sign;      // 0: sign code, 0 = plain text
  char font[255];    // 4
  double height;     // 259
  double reserved1;  // 267
  double reserved2;  // 275
  char text[128];    // 283
  int32_t flags;     // 411
};
static_assert(sizeof(TextItemRecord) == 415);

// Item of a kind-3 line array, 6 bytes.
struct __attribute__((packed)) TextLineRecord {
  int16_t style;  // text style number
  int32_t items;  // kind-4 array of the line's items
};
static_assert(sizeof(TextLineRecord) == 6);

// The form of one style of a style library: where the cells of a title
// block sit (boxes in millimetres from the block's lower-left corner, y up)
// and, for a specification form, what its sections and columns are called.
struct StyleForm {
  struct Cell {
    int number = -1;  // the cell a document fills; -1: a fixed box
    double x = 0, y = 0, w = 0, h = 0;
    std::string caption;  // Windows-1251; a fixed box's printed caption
  };
  double width = 0, height = 0;         // of the title block; 0: none described
  std::vector<Cell> cells;              // cells and fixed boxes, in file order
  std::map<int, std::string> sections;  // section number -> heading
  std::map<int, std::string> columns;   // column number -> title
};

// Reads the form of `style` from a style library: the file as given (the
// path a document stores), else a file of that name in the host's system
// folder.  Empty when neither is readable or the style is not described.
StyleForm ReadStyleForm(const std::string& library, int style);

// Line styles added to a document are numbered from this value + 1 in the
// order of Document::lineStyles.
constexpr int kFirstAddedLineStyle = 100;

// The text style 0 every document starts with.
std::vector<uint8_t> DefaultTextStyle();
// Gives `doc` its default text style 0 when it has no text style yet.
void EnsureTextStyles(Document& doc);
// Ends an open title block and drops an unfinished specification row.
void ResetStampState();

}  // namespace host

/*
 * Chooses a sheet format for a drawing, fills the title block from the project configuration, and
 * deals with the paths under which documents are saved. FillTitleBlock opens the stamp, writes
 * cells through AddLine and WriteTitleCell, and closes it; those two helpers rely on the stamp
 * being open. The style library check decides both the style code and the set of cell numbers, so
 * the two must change together.
 */
#include "docsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cdic.h"
#include "globalvent.h"
#include "lifetime.h"
#include "servisv.h"
#include "strids.h"
#include "textbuf.h"
#include "vcl/sysutils.h"

namespace {

// The limits are exclusive: a drawing fits when its width and height are both below them. x and y
// are passed to the caller with the format.
struct SheetRow {
  uint8_t format;
  double x, y;
  double widthLimit, heightLimit;
};

// Smallest sheet first.
constexpr SheetRow kLandscape[] = {{3, 217, 169, 395, 218},
                                   {2, 304, 230, 569, 341},
                                   {1, 428, 317, 816, 515},
                                   {0, 620, 441, 1164, 762}};
constexpr SheetRow kPortrait[] = {{3, 148, 237, 258, 355},
                                  {2, 210, 324, 382, 529},
                                  {1, 297, 448, 556, 775},
                                  {0, 421, 623, 800, 1121}};
constexpr SheetRow kA4 = {4, 112, 186, 185, 230};

// Cell numbers of one style library.
struct TitleCells {
  int post[6], surname[6];
  int object, building, name, specName;
};
constexpr TitleCells kOwnCells = {{200, 201, 202, 203, 204, 205},
                                  {210, 211, 212, 213, 214, 215},
                                  250,
                                  260,
                                  270,
                                  280};
constexpr TitleCells kOtherCells = {{100, 101, 102, 103, 104, 105},
                                    {110, 111, 112, 113, 114, 115},
                                    2,
                                    3,
                                    4,
                                    51};
constexpr int kDesignationCell = 2;
constexpr int kStageCell = 320;
constexpr int kOrganisationCell = 9;
constexpr int kNewLine = 4096;
// A path field of the host and of the library's records holds 254
// characters.
constexpr size_t kPathField = 255;
constexpr int kTextStyleSize = 328;
constexpr int kTextStyleFlagByte = 284;
constexpr const char* kPlotterFontLibrary = "spds_vc.lyt";
constexpr const char* kPlotterFont = "GOST type A (plotter)";

// Calling this again for the same cell adds another line, which is how the name cell gets two.
void AddLine(int cell, const std::string& text) {
  HostStampCell(cell);
  HostAddTextItem(kNewLine, 0, nullptr, text.c_str());
}

}  // namespace

// A drawing 300 wide and 200 high is too wide for the A4 row, counts as landscape, and fits the
// first landscape row (395 by 218), giving format 3 with the point 217, 169.
void ChooseSheetFormat(void*, HostRef drawing, uint8_t* format,
                       uint8_t* landscape, double* x, double* y) {
  *landscape = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  HostGetBoundingBox(drawing, &x0, &y0, &x1, &y1);
  const double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
  // The A4 row is tried before the orientation is chosen, so it is always reported as not
  // landscape.
  if (w < kA4.widthLimit && h < kA4.heightLimit) {
    *format = kA4.format;
    *x = kA4.x;
    *y = kA4.y;
    return;
  }
  const SheetRow* rows = kPortrait;
  // Landscape is preferred up to a height of 1.15 times the width: 400 wide and 450 high is still
  // landscape, since 450 is below 460.
  if (h < 1.15 * w) {
    *landscape = 1;
    rows = kLandscape;
  }
  // The outputs are set before the test, so a drawing too large for every row keeps the last one,
  // format 0.
  for (int i = 0; i < 4; ++i) {
    *format = rows[i].format;
    *x = rows[i].x;
    *y = rows[i].y;
    if (w < rows[i].widthLimit && h < rows[i].heightLimit) return;
  }
}

int TitleBlockStyleCode() {
  return GlobalVent->CheckStyleLibrary() ? 100 : 103;
}

bool FillTitleBlock(void*, const char* name, short kind, double elevation) {
  const bool own = GlobalVent->CheckStyleLibrary();
  TitleCells cells = own ? kOwnCells : kOtherCells;
  // A specification does not write signature 3, so with the other library entries 4 and 5 move up
  // one row to close the gap: posts go to cells 103 and 104, surnames to 113 and 114. Reading from
  // kOtherCells keeps the second step from picking up the value the first has just changed.
  if (!own && kind == kTitleSpec) {
    for (int i : {4, 5}) {
      cells.post[i] = kOtherCells.post[i - 1];
      cells.surname[i] = kOtherCells.surname[i - 1];
    }
  }
  HostDocumentRecord rec{};
  HostRef doc = HostActiveDocument(0);
  if (doc) HostGetObjParams(doc, &rec, sizeof rec, -1);
  // Leaves before the stamp is opened, so a failed call writes no cell.
  if (!doc || rec.type == HOST_DOC_FRAGMENT) return false;
  const ProjectConfig& p = GlobalVent->ProjConfig();
  const std::string nameText = name ? name : "";
  HostBeginStamp();
  AddLine(kDesignationCell,
          FieldText(p.designation) + "  " + FieldText(p.section));
  AddLine(kStageCell, DicString(p.stage == 0 ? 651 : 652));
  AddLine(kOrganisationCell, FieldText(p.organisation));
  // Signature 3 is left out here; the drawing kinds write it further down.
  for (int i : {0, 1, 2, 4, 5}) {
    WriteTitleCell(nullptr, cells.post[i], FieldText(p.sign[i].post).c_str());
    WriteTitleCell(nullptr, cells.surname[i],
                   FieldText(p.sign[i].surname).c_str());
  }
  if (kind == kTitleFloorPlan || kind == kTitleAxonometric ||
      kind == kTitleOther) {
    AddLine(cells.object, FieldText(p.object));
    AddLine(cells.building, FieldText(p.building));
    if (kind == kTitleFloorPlan) {
      AddLine(cells.name, DicString(628) + " " + nameText);
      char line[300];
      // The elevation comes in millimetres and is printed in metres: 3300 gives "+3.300" and -1200
      // gives "-1.200". Within 0.01 mm of zero the format without a forced sign is used, so 0
      // gives "0.000".
      std::snprintf(line, sizeof line,
                    std::fabs(elevation) > 0.01 ? "%s %+.3f " : "%s %.3f ",
                    DicString(585).c_str(), elevation / 1000.0);
      AddLine(cells.name, line);
    } else if (kind == kTitleAxonometric) {
      AddLine(cells.name, DicString(583));
      AddLine(cells.name, DicString(584) + " " + nameText);
    } else {
      AddLine(cells.name, nameText);
    }
    WriteTitleCell(nullptr, cells.post[3], FieldText(p.sign[3].post).c_str());
    WriteTitleCell(nullptr, cells.surname[3],
                   FieldText(p.sign[3].surname).c_str());
  }
  if (kind == kTitleSpec) {
    AddLine(cells.specName, DicString(3033));
    AddLine(cells.specName, DicString(587));
    AddLine(cells.specName, DicString(588));
    if (nameText.size() > 1)
      AddLine(cells.specName, DicString(584) + " " + nameText);
  }
  AddLine(kDesignationCell, "");
  HostEndStamp();
  return true;
}

// Writes the text first and then gives every line of the cell a text style made for it. The stamp
// must be open.
void WriteTitleCell(void*, int cell, const char* text) {
  HostStampCell(cell);
  const std::string library =
      vcl::AnsiLowerCase(
          FieldText(GlobalVent->LibConfig().styleLibrary).c_str())
          .c_str();
  // The library name was put in lower case above, so the match ignores case. The font item has to
  // come before the text it applies to.
  if (library.find(kPlotterFontLibrary) != std::string::npos) {
    char font[128] = {};
    CopyText(font, kPlotterFont);
    HostAddTextItem(0, 1, font, "");
  }
  HostAddTextItem(kNewLine, 0, nullptr, text ? text : "");
  HostStampCell(cell);
  HostRef lines = HostGetStampCellLines();
  if (!lines) return;
  // Style 0 is copied, one byte of the copy is cleared, and the copy is added as a style of its
  // own, whose number the lines take below.
  uint8_t style[kTextStyleSize] = {};
  HostGetStyle(3, 0, style);
  style[kTextStyleFlagByte] = 0;
  const int number = HostAddStyle(3, style, kTextStyleSize, 0);
  const int count = HostArrayCount(lines);
  for (int i = 0; i < count; ++i) {
    uint8_t item[6] = {};
    HostArrayGet(lines, i, item, sizeof item);
    const int16_t n = static_cast<int16_t>(number);
    // Only the first two bytes of a line's record, its style number, are replaced; the rest goes
    // back as it was read.
    std::memcpy(item, &n, sizeof n);
    HostArraySet(lines, i, item, sizeof item);
  }
  HostSetStampCellLines(lines);
  HostArrayDelete(lines);
}

// Returns true when no open document matches or the user agrees to close the one that does, and
// false when the user declines. The kind of document searched depends on whether the path contains
// ".spw", in lower case.
bool ConfirmDocumentOverwrite(void*, const char* path) {
  const HostRef active = HostActiveDocument(1);
  const std::string wanted = path ? path : "";
  const int kind =
      wanted.find(".spw") != std::string::npos ? HIK_SPECS : HIK_DRAWINGS;
  HostRef it = HostCreateIterator(kind, 0);
  if (!it) return true;
  bool result = true;
  for (HostRef d = HostIteratorNext(it, 'F'); d;
       d = HostIteratorNext(it, 'N')) {
    HostDocumentRecord rec{};
    HostGetObjParams(d, &rec, sizeof rec, -1);
    // strnlen bounds the read in case the path fills its field without a terminating zero.
    const std::string open(rec.path, strnlen(rec.path, sizeof rec.path));
    // An open document matches when its path occurs within the wanted one. Empty paths are skipped
    // because an empty string is found in any text.
    if (open.empty() || wanted.find(open) == std::string::npos) continue;
    const std::string question = " " + DicString(589) + "\n " + wanted + "\n " +
                                 DicString(590) + "\n  " + DicString(591);
    if (AskYesNo(question.c_str())) {
      HostCloseDocument(d);
    } else {
      result = false;
    }
    // The first match settles the answer, and the iterator is not advanced after a document has
    // been closed.
    break;
  }
  HostDeleteIterator(it);
  // The document active at the start may be the one just closed, so it is checked before it is
  // used.
  if (active && HostObjectExists(active))
    HostSetObjParams(active, nullptr, 0, 1);
  return result;
}

std::string ProjectFolderPart() {
  std::string folder = FieldText(GlobalVent->ProjConfig().folder);
  if (folder.size() < 2) return "";
  // The file name joins the folder with the folder's own separator, so a
  // path never mixes the two kinds.
  const bool slashes = folder.find('/') != std::string::npos &&
                       folder.find('\\') == std::string::npos;
  // A root such as "C:\" has three characters and already ends in a separator, so it gets none;
  // "C:\Work" becomes "C:\Work\".
  if (folder.size() > 3) folder += slashes ? "/" : "\\";
  return folder;
}

// The field also needs room for the terminating zero: 254 characters pass and 255 are too long.
bool DocumentPathTooLong(const std::string& path) {
  return path.size() >= kPathField;
}

void ShowDocumentNotSaved(const std::string& path) {
  HostErrorMessage(
      (DicString(ids::kDocumentNotSavedText) + " " + path).c_str());
}

// gdraft5.h - the host's 2D drawing API as the library sees it.
//
// Everything the host owns (documents, views, layers, groups, objects,
// iterators, attributes, dynamic arrays, table sources) is reached through a
// 32-bit reference; 0 means "none" or "failure".  A reference that was deleted
// or released makes HostObjectExists() return 0 and is never reused while the
// host runs.
//
// All texts crossing this interface are Windows-1251 bytes.  All calls and
// callbacks run on the host's single UI thread; callbacks run synchronously
// inside the host call that started them and are never re-entered.
//
// The host exports these functions by name.  The ordinals below are the ones
// the host's own documentation lists; they are kept for reference only:
//
//   6 HostMainWindow        17 HostCursorProcess      18 HostPlacementProcess
//  22 HostReadMacroData     23 HostWriteMacroData     30 HostObjectExists
//  32 HostOpenGroup         33 HostCloseGroup         34 HostReleaseGroup
//  43 HostBeginMacro        44 HostEndCompound        45 HostDrawLine
//  54 HostLineAngle         55 HostCosDeg             56 HostSinDeg
//  57 HostTanDeg            59 HostBeginLocalFrame    60 HostEndLocalFrame
//  62 HostIntersectLines    75 HostDistance          100 HostCreateIterator
// 101 HostIteratorNext     104 HostDeleteIterator    126 HostPerpendicularFoot
// 142 HostEnableMainWindow 164 HostMovePointPolar    165 HostUpdateRequest
// 172 HostSetObjectNumber  201 HostFolderFilePath    234 HostActiveDocument
// 271 HostWriteMacroDataEx 315 HostCreateLeader      324 HostGetCurrent
// 431 HostCreateLevelMark
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define HOSTAPI __declspec(dllimport)
#define HOSTCALLBACK __stdcall
#else
#define HOSTAPI __attribute__((visibility("default")))
#define HOSTCALLBACK
#endif

extern "C" {

typedef int32_t HostRef;

// ---------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------

// Object kinds as HostGetObjParams(obj, 0, 0, 0) reports them.  5 and 27 are
// the ones the library relies on; the others are this host's own numbering.
enum HostObjectKind {
  HOK_NONE = 0,
  HOK_LINE = 1,
  HOK_ARC = 2,
  HOK_CIRCLE = 3,
  HOK_TEXT = 4,
  HOK_POINT = 5,
  HOK_ELLIPSE = 6,
  HOK_ELLIPSE_ARC = 7,
  HOK_AUX_LINE = 8,
  HOK_COMPOUND = 9,
  HOK_CONTOUR = 10,
  HOK_PARAGRAPH = 11,
  HOK_LEADER = 20,
  HOK_LEVEL_MARK = 21,
  HOK_RADIAL_DIM = 22,
  HOK_MACRO = 27,
  HOK_GROUP = 28,
  HOK_LAYER = 29,
  HOK_VIEW = 30,
  HOK_DOCUMENT = 31,
  HOK_ATTRIBUTE = 32,
  HOK_ATTR_SEARCH = 33,
  HOK_ITERATOR = 34,
  HOK_ARRAY = 35,
  HOK_DB_SOURCE = 36,
  HOK_DB_RELATION = 37,
};

// Iterator kinds for HostCreateIterator.
enum HostIteratorKind {
  HIK_LAYER_OBJECTS = 0,  // every object of a layer (owner: layer)
  HIK_LEADERS = 20,       // leaders (owner: layer, group or 0 = active doc)
  HIK_MACROS = 27,        // macro objects (owner: layer, group or 0)
  HIK_LAYERS = 29,        // layers (owner: document or 0 = active document)
  HIK_DRAWINGS = 124,     // open drawings and fragments (owner ignored)
  HIK_SPECS = 130,        // open specifications (owner ignored)
};

// HostGetCurrent selectors.
enum { HOST_CURRENT_VIEW = 3, HOST_CURRENT_LAYER = 5 };

// HostFolderFilePath folder kinds.
enum {
  HOST_FOLDER_SYSTEM = 0,     // host system files
  HOST_FOLDER_LIBRARIES = 1,  // libraries folder (holds Brisora\...)
  HOST_FOLDER_PROGRAM = 3,    // host program / configuration folder
};

// Line styles understood by the drawing primitives.  -1 = "the element's
// own style" is the caller's business: the host draws it as style 1.
enum {
  HOST_STYLE_MAIN = 1,
  HOST_STYLE_THIN = 2,
  HOST_STYLE_AXIS = 3,
  HOST_STYLE_INNER = 4,
  HOST_STYLE_DASHED = 5,
  HOST_STYLE_STROKE = 7,
};

// Document type byte (offset 1 of HostDocumentRecord).
enum { HOST_DOC_MODEL = 1, HOST_DOC_FRAGMENT = 3, HOST_DOC_SPEC = 4 };

// ---------------------------------------------------------------------------
// Records exchanged with the host (packed, little-endian)
// ---------------------------------------------------------------------------

// Document record, 788 bytes (HostGetObjParams / HostSetObjParams /
// HostCreateDocument).
struct __attribute__((packed)) HostDocumentRecord {
  uint8_t hidden;          // 0: 1 = made without showing
  uint8_t type;            // 1: HOST_DOC_*
  char path[511];          // 2: file path, "" for a new document
  char styleLibrary[255];  // 513: style library of the title block
  int32_t stampStyle;      // 768: title-block style
  uint8_t sheetFormat;     // 772: 0..4 = A0..A4
  uint8_t reserved1;       // 773
  uint8_t landscape;       // 774: 1 = landscape
  uint8_t reserved2[13];   // 775..787
};
static_assert(sizeof(HostDocumentRecord) == 788);

// View record, 166 bytes.
struct __attribute__((packed)) HostViewRecord {
  int16_t state;   // 0
  double x;        // 2: origin x on the sheet
  double y;        // 10: origin y
  double scale;    // 18
  double angle;    // 26
  int32_t number;  // 34: view number (read only)
  char name[128];  // 38
};
static_assert(sizeof(HostViewRecord) == 166);

// Layer record, 134 bytes.
struct __attribute__((packed)) HostLayerRecord {
  int16_t state;   // 0: 0 ordinary, 1 shown beside the working layer, 2
                   // hidden, 3 the working layer; all but 2 editable
  int32_t colour;  // 2: parameter word (RGB)
  char name[128];  // 6
};
static_assert(sizeof(HostLayerRecord) == 134);

// Point object record, 18 bytes.
struct __attribute__((packed)) HostPointRecord {
  double x;
  double y;
  int16_t style;
};
static_assert(sizeof(HostPointRecord) == 18);

// Preview of a cursor process, 38 bytes.
struct __attribute__((packed)) CursorPreview {
  int16_t kind;  // 0 none, 6 temporary group following the cursor, 3 frame
  union __attribute__((packed)) {
    struct __attribute__((packed)) {
      int32_t group;  // kind 6: temporary group
      uint8_t pad6[32];
    } g;
    struct __attribute__((packed)) {
      double x;  // kind 3: base point of the rubber frame
      double y;
      double zero;
      uint8_t pad3[12];
    } f;
  } u;
};
static_assert(sizeof(CursorPreview) == 38);

// Ellipse and elliptic arc (the host's own layouts).
struct __attribute__((packed)) HostEllipse {
  double xc, yc;  // centre
  double a, b;    // semi-axes along and across the turn
  double angle;   // turn of the first axis, degrees
  int32_t style;
};
struct __attribute__((packed)) HostEllipseArc {
  double xc, yc;
  double a, b;
  double angle;
  double start, end;  // parametric angles, degrees
  int32_t direction;  // +1 counter-clockwise, -1 clockwise
  int32_t style;
};

// Cursor process request.  Kept in memory only; the pointer fields are
// native width.  The host re-reads every field before each event, so a
// callback may change the prompt, menu, cursor or the callback itself.
struct RequestInfo;
typedef int(HOSTCALLBACK* RequestCallback)(int command, double* x, double* y,
                                           RequestInfo* info, void* preview,
                                           int dynamic);
struct RequestInfo {
  const char* title;         // title of the request
  int32_t menu;              // context-menu resource of the library, 0 none
  const char* prompt;        // prompt line
  int32_t cursor;            // cursor resource of the library, 0 default
  RequestCallback callback;  // 0: the process ends at the first point/menu
  void* user;                // object the callback forwards to
  int32_t reserved;
};

// Attribute descriptor for HostCreateAttribute (in memory only).
struct AttrDescriptor {
  int32_t key[4];          // search keys (key[3] is 0)
  const uint8_t* flags;    // one byte per column, all 1
  const void* defaultRow;  // initial row
  int32_t rowSize;         // bytes per row
  char title[10];          // ""
  int32_t reserved;        // 0
};

// Free callback of kind-6 dynamic arrays: releases one heap item.
typedef void(HOSTCALLBACK* HostArrayFreeFn)(void* item);

// ---------------------------------------------------------------------------
// Context and generic object operations
// ---------------------------------------------------------------------------

// The active document, 0 = none.  The mode argument (0 or 1) is accepted
// and ignored: both give the active document.
HOSTAPI HostRef HostActiveDocument(int mode);
// Deletes a drawing object, macro object, layer, view or group.  Deleting a
// group deletes the group only, never the objects in it.
HOSTAPI int HostDeleteObject(HostRef obj);
// The macro object the host hands over while it edits or moves a library
// object, 0 otherwise.
HOSTAPI HostRef HostEditedMacro();
// 0 disables, 1 enables the main window.  Calls are counted: the window is
// enabled again when every disable has been matched.
HOSTAPI void HostEnableMainWindow(int enable);
// Nearest object of the active document within radius of (x, y), on a
// selectable layer; 0 when none.  Objects of a macro report the macro.
HOSTAPI HostRef HostFindObjectAt(double x, double y, double radius);
// Extent of an object or a group (all its objects) on the sheet, in sheet
// millimetres (a view's drawing goes through the view's origin, angle and
// scale).  Returns 0 when empty.
HOSTAPI int HostGetBoundingBox(HostRef obj, double* xmin, double* ymin,
                               double* xmax, double* ymax);
// HOST_CURRENT_VIEW / HOST_CURRENT_LAYER of the active document.
HOSTAPI HostRef HostGetCurrent(int what);
// mode -1: copies the object's record (document 788, view 166, layer 134,
// point 18) into rec, at most size bytes; returns 1.  rec == 0 and mode 0:
// returns the object kind (HostObjectKind), 0 for a dead reference.
HOSTAPI int HostGetObjParams(HostRef obj, void* rec, int size, int mode);
HOSTAPI int HostHighlight(HostRef obj, int on);
// Owner window of the library's forms.
HOSTAPI void* HostMainWindow();
HOSTAPI int HostMirrorObject(HostRef obj, double x1, double y1, double x2,
                             double y2);
HOSTAPI int HostMoveObject(HostRef obj, double dx, double dy);
HOSTAPI int HostObjectExists(HostRef ref);
HOSTAPI int HostRotateObject(HostRef obj, double x, double y, double angle);
// mode -1: writes the record back (layer state/colour/name, view, document
// type/flags).  (doc, 0, 0, 1): makes doc the active document.
HOSTAPI int HostSetObjParams(HostRef obj, const void* rec, int size, int mode);
HOSTAPI int HostSetObjectNumber(HostRef obj, int number);

// ---------------------------------------------------------------------------
// Groups, selection, exchange buffer
// ---------------------------------------------------------------------------

// Adds an object, or every object of a group, to a group.
HOSTAPI int HostAddToGroup(HostRef group, HostRef obj);
// Ends the innermost open group and returns it.
HOSTAPI HostRef HostCloseGroup();
// The objects of a temporary group become permanent objects of the document.
HOSTAPI int HostCommitGroup(HostRef group);
// Copies the drawing of source into target.  target 0: the group held by the
// exchange buffer; when that group is a single macro object, the macro's
// drawing is replaced by source's drawing in place (data block kept).
HOSTAPI int HostCopyGroupInto(HostRef target, HostRef source, int mode);
// Number of objects in a group; group 0 = the current selection.
HOSTAPI int HostGroupCount(HostRef group);
// Takes the buffer's content as a new temporary group of the active document:
// when the buffered objects still live in the active document the group
// holds those objects themselves, else it holds pasted copies (commit the
// group to keep them).  0 when the buffer is empty.
HOSTAPI HostRef HostGroupFromBuffer();
// Puts the group's objects into the exchange buffer (their references and a
// copy of their drawing, which survives document switches).
HOSTAPI int HostGroupToBuffer(HostRef group, int mode);
// Stores group (0 = current selection) under a name.
HOSTAPI int HostNameGroup(HostRef group, const char* name);
HOSTAPI HostRef HostNamedGroup(const char* name);
// Opens a group that collects what is drawn until HostCloseGroup.
// 1: temporary (vanishes unless committed), 0: ordinary.
HOSTAPI HostRef HostOpenGroup(int temporary);
// Drops the group.  The objects of an uncommitted temporary group vanish
// with it; committed or ordinary objects stay in the drawing.
HOSTAPI int HostReleaseGroup(HostRef group);
HOSTAPI int HostRemoveFromGroup(HostRef group, HostRef obj);
// Adds the objects found by a frame to a group (0 = the selection).  mode 1:
// inside, 2: outside (not wholly inside), 3: crossing.  Hidden layers (state
// 2) do not count.
HOSTAPI int HostSelectByFrame(HostRef group, int mode, double x1, double y1,
                              double x2, double y2);

// ---------------------------------------------------------------------------
// Macro objects, compounds, contours and data blocks
// ---------------------------------------------------------------------------

HOSTAPI int HostBeginCompound(int flags);
HOSTAPI int HostBeginContour(int flags);
HOSTAPI int HostBeginMacro(int flags);
// Ends the innermost macro, compound or contour; returns the new object.
HOSTAPI HostRef HostEndCompound();
// Fills a macro object with copies of the objects of a group.
HOSTAPI int HostFillMacroFromGroup(HostRef macro, HostRef group);
// Owner record written with the data block.  Returns 0 when none.
HOSTAPI int HostGetMacroOwner(HostRef macro, char* path, int pathSize,
                              char* name, int nameSize, int* number);
HOSTAPI int HostGetMacroPlacement(HostRef macro, double* x, double* y,
                                  double* angle);
// Size of the stored data block, 0 when none.
HOSTAPI int HostMacroDataSize(HostRef macro);
// Sets the absolute placement of a macro drawn around (0, 0).
HOSTAPI int HostPlaceMacro(HostRef macro, double x, double y, double angle,
                           int mode);
// Copies at most size bytes of the block; macro 0 = the edited macro.
// A shorter block leaves the rest of the buffer untouched.  Returns the
// number of bytes copied.
HOSTAPI int HostReadMacroData(HostRef macro, void* buffer, int size);
HOSTAPI int HostWriteMacroData(HostRef macro, const void* block, int size,
                               const char* path, const char* title, int number);
HOSTAPI int HostWriteMacroDataEx(HostRef macro, const void* block, int size,
                                 const char* path, const char* title,
                                 int number, int flags);

// ---------------------------------------------------------------------------
// Drawing primitives and annotation objects.  Coordinates are in the
// current local frame; objects go into the innermost open macro, compound,
// contour or group, else straight into the current layer.
// ---------------------------------------------------------------------------

// A paragraph: items are added with HostAddParagraphItem and the object is
// made by HostEndParagraph.  item kind 0 text, 1 special symbol (text holds
// its code).
HOSTAPI int HostBeginParagraph(double x, double y, double angle, double height);
HOSTAPI int HostAddParagraphItem(int kind, const char* font, double height,
                                 const char* text);
HOSTAPI HostRef HostEndParagraph();
// Leader from a 35-byte record (see the library's LeaderRecord).  The text
// lines and branches of the record's arrays are deep-copied.
HOSTAPI HostRef HostCreateLeader(const void* record);
// Level mark from a 64-byte record.
HOSTAPI HostRef HostCreateLevelMark(const void* record);
// Arc on a centre from angle a1 to a2 (degrees); direction +1
// counter-clockwise, -1 clockwise.
HOSTAPI HostRef HostDrawArc(double xc, double yc, double r, double a1,
                            double a2, int direction, int style);
HOSTAPI HostRef HostDrawArc3Points(double x1, double y1, double x2, double y2,
                                   double x3, double y3, int style);
HOSTAPI HostRef HostDrawAuxLine(double x, double y, double angle);
HOSTAPI HostRef HostDrawCircle(double xc, double yc, double r, int style);
HOSTAPI HostRef HostDrawEllipse(const HostEllipse* e);
HOSTAPI HostRef HostDrawEllipseArc(const HostEllipseArc* e);
HOSTAPI HostRef HostDrawLine(double x1, double y1, double x2, double y2,
                             int style);
HOSTAPI HostRef HostDrawPoint(double x, double y, int style);
// Single-line text; host codes ("&2", "@2~", "@1") are kept as they stand.
HOSTAPI HostRef HostDrawText(double x, double y, const char* text,
                             double height, double angle, double widthFactor);
// Radial dimension from a 57-byte record.
HOSTAPI HostRef HostRadialDimension(const void* record);

// ---------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------

// Adds a style to the active document: kind 1 line style (record: 260-byte
// library style reference), kind 3 text style (328-byte record).  Returns
// the new style number, 0 on failure.
HOSTAPI int HostAddStyle(int kind, const void* record, int size, int flag);
// Reads style `number` of `kind` (3: text style, 328 bytes).
HOSTAPI int HostGetStyle(int kind, int number, void* record);
// Styles of a style library file as a dynamic array of 259-byte items
// (char[255] name, int32 number); 0 when the file cannot be read.
HOSTAPI HostRef HostListLibraryStyles(const char* file, int kind);
HOSTAPI int HostLoadLibraryStyle(int kind, const void* record, int size,
                                 int flag);

// ---------------------------------------------------------------------------
// Title block and specification rows
// ---------------------------------------------------------------------------

HOSTAPI int HostBeginStamp();
HOSTAPI int HostEndStamp();
HOSTAPI int HostStampCell(int cell);
// flags 4096: new line holding text; kind 1: a font item (font = name).
HOSTAPI int HostAddTextItem(int flags, int kind, const char* font,
                            const char* text);
// Line array (kind 3) of the selected cell, 0 when it is empty.
HOSTAPI HostRef HostGetStampCellLines();
HOSTAPI int HostSetStampCellLines(HostRef array);
// Starts one row of the active specification; 0 = refused.
HOSTAPI int HostBeginSpecRow(const char* styleLibrary, int style, int columns,
                             int section, int a, int b, int c);
// type 4: value points to int32; type 8: value is a text.
HOSTAPI int HostSpecColumnValue(int column, int type, const void* value);
HOSTAPI int HostEndSpecRow();

// ---------------------------------------------------------------------------
// Local frames and geometry
// ---------------------------------------------------------------------------

HOSTAPI double HostAtanDeg(double value);
HOSTAPI int HostBeginLocalFrame(double x, double y, double angle, double scale);
HOSTAPI int HostEndLocalFrame();
HOSTAPI double HostCosDeg(double deg);
HOSTAPI double HostSinDeg(double deg);
HOSTAPI double HostTanDeg(double deg);
HOSTAPI double HostDistance(double x1, double y1, double x2, double y2);
// Direction of the line in degrees, in [0, 360).
HOSTAPI double HostLineAngle(double x1, double y1, double x2, double y2);
HOSTAPI int HostMovePointPolar(double x, double y, double angle, double dist,
                               double* ox, double* oy);
// Lines by point and angle; returns 0 when parallel.
HOSTAPI int HostIntersectLines(double x1, double y1, double a1, double x2,
                               double y2, double a2, double* x, double* y);
// Circle and line by point and angle: 0, 1 or 2 points, ordered along the
// line's direction (the first is met first when walking the line at the
// given angle).
HOSTAPI int HostIntersectCircleLine(double xc, double yc, double r, double x,
                                    double y, double angle, double* x1,
                                    double* y1, double* x2, double* y2);
// Segment and arc (centre, radius, angles a1->a2 counter-clockwise):
// number of intersections, the first one returned.
HOSTAPI int HostIntersectSegmentArc(double x1, double y1, double x2, double y2,
                                    double xc, double yc, double r, double a1,
                                    double a2, double* x, double* y);
HOSTAPI int HostPerpendicularFoot(double px, double py, double ax, double ay,
                                  double bx, double by, double* fx, double* fy);
HOSTAPI int HostPointFromLocal(double* x, double* y);
HOSTAPI int HostPointToLocal(double* x, double* y);
// 2.0 inside, 1.0 on the contour (within tol), 0.0 outside.
HOSTAPI double HostPointInContour(HostRef contour, double x, double y,
                                  double tol);

// ---------------------------------------------------------------------------
// Documents, views, layers and display
// ---------------------------------------------------------------------------

HOSTAPI int HostCloseDocument(HostRef doc);
// Sheet point -> model point of the current view (in place).
HOSTAPI int HostConvertViewPoint(double* x, double* y);
// Creates and activates a document; the record's type byte decides its kind.
HOSTAPI HostRef HostCreateDocument(const void* record);
HOSTAPI HostRef HostCreateView(const void* record, int* number);
HOSTAPI int HostFreeViewNumber();
HOSTAPI double HostGetZoom();
HOSTAPI HostRef HostLayerByNumber(int number);
HOSTAPI int HostLayerNumber(HostRef layer);
HOSTAPI int HostRedraw(int mode);
HOSTAPI int HostRefreshDrawing();
HOSTAPI int HostSaveDocumentAs(HostRef doc, const char* path);
// Makes layer `number` of the current view current, creating it when missing.
HOSTAPI HostRef HostSetCurrentLayer(int number);
HOSTAPI int HostSetCurrentView(int number);
HOSTAPI int HostShowInWindow(void* window, HostRef group);
HOSTAPI int HostViewNumber(HostRef view);
HOSTAPI int HostZoomToRect(double x1, double y1, double x2, double y2);

// ---------------------------------------------------------------------------
// Iterators
// ---------------------------------------------------------------------------

HOSTAPI HostRef HostCreateIterator(int kind, HostRef owner);
HOSTAPI int HostDeleteIterator(HostRef it);
// mode 'F' first, 'N' next; 0 at the end.
HOSTAPI HostRef HostIteratorNext(HostRef it, int mode);

// ---------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------

// Attributes of target (document or object) of the given type and keys.
// Returns a search handle (HostAttrFirst then gives 0 when none matched);
// 0 when the target does not exist.
HOSTAPI HostRef HostFindAttributes(HostRef target, int k1, int k2, int k3,
                                   int k4, double type);
// mode 'F' first, 'N' next attribute of a search; 0 at the end.
HOSTAPI HostRef HostAttrFirst(HostRef search, int mode, int reserved);
HOSTAPI int HostAttrRowCount(HostRef attr, int* rows, int* columns);
// Copies at most size bytes of row `row` (from 0); 0 when there is no row.
HOSTAPI int HostAttrReadRow(HostRef attr, int row, const void* flags,
                            void* buffer, int size);
HOSTAPI int HostAttrWriteRow(HostRef attr, int row, const void* flags,
                             const void* record, int size, const char* extra);
// Inserts a row before `row`; row -1 or >= count appends.
HOSTAPI int HostAttrInsertRow(HostRef attr, int row, const void* flags,
                              const void* record, int size, const char* extra);
// Creates an attribute of a type of the attribute library on target, with
// the descriptor's keys and one row (the default row).
HOSTAPI HostRef HostCreateAttribute(HostRef target, const AttrDescriptor* d,
                                    double type, const char* library);
HOSTAPI int HostDeleteAttribute(HostRef target, HostRef attr,
                                const char* extra);

// ---------------------------------------------------------------------------
// Text-database tables ("TXT_DB")
// ---------------------------------------------------------------------------

HOSTAPI HostRef HostDbCreateSource(const char* kind);
HOSTAPI int HostDbAttachFile(HostRef source, const char* path);
HOSTAPI HostRef HostDbBeginRelation(HostRef source);
HOSTAPI int HostDbCharField(const char* name, int width, int flags);
HOSTAPI int HostDbDoubleField(const char* name);
HOSTAPI int HostDbFloatField(const char* name);
HOSTAPI int HostDbEndRelation();
// columns: blank-separated 1-based file columns mapped to the declared
// fields in order; "" maps the fields to columns 1, 2, ...
HOSTAPI int HostDbOpenQuery(HostRef source, HostRef relation,
                            const char* columns);
// Fills the packed row buffer; returns nonzero while a row was read.
HOSTAPI int HostDbNextRecord(HostRef source, HostRef relation, void* row);
HOSTAPI int HostDbCloseQuery(HostRef source, HostRef relation, int flags);
HOSTAPI int HostDbDetachFile(HostRef source);
HOSTAPI int HostDbDeleteSource(HostRef source);

// ---------------------------------------------------------------------------
// Cursor processes
// ---------------------------------------------------------------------------

// Runs an interactive point request.  Returns 0 when cancelled, -1 when it
// ended after a point, else the context-menu command that ended it; x, y:
// start point in, last point out.
HOSTAPI int HostCursorProcess(RequestInfo* info, double* x, double* y,
                              CursorPreview* preview);
HOSTAPI int HostPlacementProcess(RequestInfo* info, double* x, double* y,
                                 CursorPreview* preview);
HOSTAPI int HostUpdateRequest(RequestInfo* info, CursorPreview* preview);
// Last cursor position of the running (or last) cursor process.
HOSTAPI int HostGetCursorPos(double* x, double* y, int flag);

// ---------------------------------------------------------------------------
// Dynamic arrays
// ---------------------------------------------------------------------------

// Item sizes by kind: 1 10 bytes, 2 16, 3 6, 4 415, 5 259, 6 heap pointers
// owned by the array (freed through the callback), 7 4.
HOSTAPI HostRef HostArrayCreate(int kind, HostArrayFreeFn freeItem);
// Appends (index -1 or >= count) or inserts; for kind 6 `item` is the heap
// block itself and the array takes it over.  Returns the new count.
HOSTAPI int HostArrayAdd(HostRef array, int index, const void* item, int size);
HOSTAPI int HostArrayCount(HostRef array);
HOSTAPI int HostArrayGet(HostRef array, int index, void* buffer, int size);
HOSTAPI int HostArraySet(HostRef array, int index, const void* buffer,
                         int size);
HOSTAPI void* HostArrayItemAddress(HostRef array, int index);
HOSTAPI int HostArrayClear(HostRef array);
HOSTAPI int HostArrayDelete(HostRef array);

// ---------------------------------------------------------------------------
// Messages, folders and help
// ---------------------------------------------------------------------------

// 1 yes, 0 no, -1 cancel.
HOSTAPI int HostAskYesNoCancel(const char* text);
HOSTAPI void HostErrorMessage(const char* text);
HOSTAPI void HostInfoMessage(const char* text);
// Full path of `name` inside a host folder (kind HOST_FOLDER_*), written
// into buffer (at most size bytes with the terminator); returns its length,
// 0 on failure.  '\' in name is taken as a folder separator; the result is a
// path of this machine.
HOSTAPI int HostFolderFilePath(const char* name, char* buffer, int size,
                               int kind);
// Host file-open dialog.  filter: "title|pattern|"; returns 0 on cancel.
HOSTAPI int HostOpenFileDialog(const char* fileName, const char* filter,
                               char* path, int size, int flags);
HOSTAPI int HostShowHelp(const char* helpFile, int command, int context);

}  // extern "C"

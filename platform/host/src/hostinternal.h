// Declarations shared between the parts of the host; not for the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostdriver.h"
#include "hostmodel.h"

namespace host {

// The largest attribute row the host keeps, in bytes.
constexpr int kMaxAttrRowSize = 16 * 1024 * 1024;

// attributes.cpp: forgets every attribute on a document or object.
void DropAttributesOf(HostRef target);
// arrays.cpp: copies of the items of a dynamic array (empty when none).
std::vector<std::vector<uint8_t>> ArrayItems(HostRef array);

// draw.cpp: adds a finished object to the innermost open container (macro,
// compound, contour, group) or to the current layer; applies the current
// local frame to its geometry first.  Returns its reference.
HostRef AddDrawnObject(Object o, bool applyFrame = true);
// draw.cpp: forgets every open group, macro and frame (host reset).
void ResetDrawing();
// draw.cpp: the current selection and the exchange buffer.
std::vector<HostRef>& Selection();
// Whoever changes the selection through Selection() says so; the version
// grows with every change.
void SelectionChanged();
uint64_t SelectionVersion();
void ResetBuffer();

// driver.cpp: the library module's string-table id of a text, -1 if none.
int StringIdOf(const std::string& text1251);
// driver.cpp: maps a library path ('\' separators) to this machine's.
std::string NativePath(const std::string& path);

// cursor.cpp: forget the cursor state.
void ResetCursor();

}  // namespace host

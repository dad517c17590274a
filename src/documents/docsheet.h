// The sheet and title block every document shares: the sheet format for a
// drawing's extent, the title-block style, the title block filled from the
// project settings, and the question before an open document of the same
// file is overwritten.
#pragma once

#include <cstdint>
#include <string>

#include "gdraft5.h"

// Title-block kinds.
enum {
  kTitleFloorPlan = 1,
  kTitleSpec = 2,
  kTitleAxonometric = 3,
  kTitleOther = 4
};

// Format 0..4 (A0..A4), landscape flag and the sheet point for the centre
// of the drawing's extent (`drawing`: group or view).
void ChooseSheetFormat(void* ignored, HostRef drawing, uint8_t* format,
                       uint8_t* landscape, double* x, double* y);
// 100 with the program's own style library, else 103.
int TitleBlockStyleCode();
// Fills the title block of the active document; false (nothing written)
// for a fragment.
bool FillTitleBlock(void* ignored, const char* name, short kind,
                    double elevation);
// One text as a new line of a cell, every line of the cell in a new copy of
// text style 0.
void WriteTitleCell(void* ignored, int cell, const char* text);
// True when the document may be saved under `path`; false when the user
// keeps an open document of that file.
bool ConfirmDocumentOverwrite(void* ignored, const char* path);
// The project folder as the start of a document's path: the folder when it
// has 2 or more characters, followed from 4 characters on by its own
// separator ("\\", or "/" for a folder written with "/" only).
std::string ProjectFolderPart();
// A document's path does not fit the host's path field.
bool DocumentPathTooLong(const std::string& path);
// The one message of a document that was not made or saved: its path.
void ShowDocumentNotSaved(const std::string& path);

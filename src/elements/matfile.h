// The materials file Brisora.mtr: the sheet materials of the duct elements
// with their density factors and available sheet thicknesses.
//
// Format (Windows-1251 text, one value a line, LF or CRLF):
//  - the first line is a title and starts the first record;
//  - any line holding both "//" and ":-----" starts a new record;
//  - the lines of a record, counted from 1: material code (integer), name,
//    second text, a number carried along, density factor (kg per m2 of
//    sheet 1 mm thick), then one sheet thickness in mm per line.
// A line is taken up to 254 characters; the rest of a longer line is
// dropped.  A number line that is no number reads as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elemparams.h"

// One record of the file, as read.
struct MaterialEntry {
  int32_t code = 0;
  std::string name;   // Windows-1251, at most 254 characters
  std::string text2;  // Windows-1251, at most 254 characters
  float value4 = 0;
  float density = 0;
  std::vector<float> thicknesses;  // in file order
};

// Codes up to this are the duct materials the element dialogs offer.
constexpr int32_t kLastDuctMaterialCode = 100;
// The longest line taken from the file.
constexpr size_t kMaterialLineLength = 254;

// Reads a materials file; false (out empty) when it cannot be opened.
// Records that end before their code line are dropped.
bool ReadMaterialsFile(const char* path, std::vector<MaterialEntry>* out);
// Finds Brisora.mtr along the library's file search and reads it; false
// when it is not found or cannot be read.
bool LoadMaterialsFile(std::vector<MaterialEntry>* out);

// The record's material as the element dialogs choose it: its own code,
// else its catalogue row's mark, else the first duct material of the file;
// the catalogue material's density goes into the catalogue density.
// Returns the chosen record (nullptr when none is), its name, second text
// and density taken into the record.
const MaterialEntry* ChooseRecordMaterial(
    ElementParams* p, const std::vector<MaterialEntry>& entries);
// The record's material and sheet thickness without a dialog: the material
// as above, the thickness its own when the material lists it, else the
// catalogue row's, else the first listed (0 with none).  False when the
// materials file or a duct material is missing (the record is unchanged).
bool TakeRecordMaterial(ElementParams* p);

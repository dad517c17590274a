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

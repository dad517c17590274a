// Command 116: the data file of the cost-estimating program ("Смета_П1.txt"
// in the project folder): the fans, isolators, flexible inserts, ducts,
// dampers, terminals and silencers of a system, in sixteen categories.
#pragma once

#include <string>

#include "elemparams.h"

class CSmetaVent;

// What the estimate takes from a fan element and its catalogue row.
struct FanEstimate {
  int type = 0;
  int design = -1;       // design code; -1: none or unknown
  int purpose = 0;       // purpose code: text 1850 + code; -1 unknown
  double height = 0;     // mounting height above the floor, mm
  std::string isolator;  // isolator type
  int isolators = 0;     // isolators per fan
};

// Collects the items of the system (kind, number), or of all systems, and
// writes the file.
void WriteEstimateFile(CSmetaVent* command, int kind, int number, bool all);
// The file's path (library texts, '\' as separator).
std::string EstimateFilePath(int kind, int number, bool all);
// The whole file from the command's lists: Windows-1251, CR LF.
std::string EstimateFileText(const CSmetaVent* command);

// Adds an item, or adds the quantity to the row of the same name (letter
// case ignored) and key.  A quantity that is not a whole number is an area
// written "%.3f".
void AddEstimateItem(CSmetaVent* command, int category, const std::string& name,
                     const std::string& quantity, bool whole,
                     const std::string& price, int key = 0);
// The items of an element of `type` read into `record`, on a layer of the
// floor level `floor` (fans: AddFanItems).
void AddElementItems(CSmetaVent* command, int type, ElementParams record,
                     double floor);
void AddFanItems(CSmetaVent* command, const FanEstimate& fan,
                 const ElementParams& record);
// One duct-like element as one or two duct pieces.
void AddDuctItems(CSmetaVent* command, int type, ElementParams record,
                  double floor);
// Files one duct piece into categories 3 to 10.
void AddDuctEstimateItem(CSmetaVent* command, const std::string& name,
                         ElementParams record);
// "Диаметр до 160 мм, Материал=..., Высота установки= ..." of end 1 or 2;
// stores the piece's area (m2) in the record.
std::string DuctSizeClassText(CSmetaVent* command, bool round,
                              ElementParams* record, int end, double floor,
                              double a, double b);
// "Высота установки= от 3 до 5 метров" for the higher of a and b (mm),
// above the floor level when relative.
std::string HeightClassText(double floor, double a, double b, bool relative);
// The upper bound of the mass class in tonnes; -6.5 beyond 6.5 t.
float MassCategoryBound(float massKg);
// "#,###0.00" / "#,###0.000" with the fixed separators.
std::string EstimatePrice(double value);
std::string EstimateArea(double value);

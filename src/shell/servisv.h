// Service functions used throughout the library: messages by string id,
// data-file search, the auxiliary-line pick, angles, the date-time number
// and forwarders to the running command object.
#pragma once

#include <cstdint>

#include "gdraft5.h"
#include "libexport.h"

struct ElementParams;

// Messages: the text of a string id (through the dictionary).
int ShowLibraryMessage(int id);
int ShowLibraryInfo(int id);
int AskLibraryQuestion(int id);  // 1 yes, 0 no, -1 cancel
bool AskYesNo(const char* text);
bool AskYesNoId(int id);

// Files.
bool FileIsPresent(const char* path);
bool FindDataFile(char* name);  // 255-byte buffer in/out
bool LocateDataFile(char* name);

// Auxiliary line picked with two points.
struct AuxLinePick {
  int16_t mode = 1;  // 1 waiting for the first point, 0 first given, 2 done
  double x = 0, y = 0;
  double angle = 0;
};
bool PickAuxLine(AuxLinePick* state, double* x, double* y, double* angle);
namespace CServisV {
int CallBackCL(int command, double* x, double* y, RequestInfo* info,
               void* preview, int dynamic);
}

// Folds an angle into [0, 360); values within 0.1 of 360 become 0.
void NormalizeAngle(double* degrees);
// The identifier number made of the current date and time; the numbers of
// one run only ever grow.
double DateTimeNumber();
// A number made up from an identifier number (a stamp a few units ahead of
// the clock) is taken: the numbers made from now on lie above `upTo`.
void ReserveDateTimeNumbers(double upTo);

// Forwarders to the running command object.
bool LookupCatalogueFile(int type, char* path);
bool CatalogueFileExists(int type);
int ConnectionPointCount();
bool RectDuctsPresent();
bool RoundDuctsPresent();
bool StraightDuctsPresent();
int SetGroupTarget(HostRef group, int mode);
HostRef RestoreGroupTarget();
void ReadMenuWindow(int32_t* record);
void RememberTypeDefaults(int type, ElementParams params);

// The element factory and the host-object services of the global state
// (CGlobalVent::CreateElement, GetElementType, ReadElementParams and
// WriteElementParams), and what they need of the layers above the shell.
//
// The shell knows no element class: the classes come with the type table
// (each row's maker), and reading and writing an element's record in a host
// object is the element framework's.  The library's top (families.cpp),
// which knows every family, installs both before anything else runs.
#pragma once

#include <cstdint>
#include <memory>

#include "connreg.h"
#include "elemparams.h"
#include "elemtypes.h"
#include "gdraft5.h"

// The module's own file name, as the host reports a macro object's owner.
constexpr char kLibraryFile[] = "Brisora.rtw";
// The element type code of a macro object of this library, else 0.
int OwnMacroObjectType(HostRef object);
bool IsOwnMacroObject(HostRef object, int type);

class CElement;
struct ElemTypeRow;

// A maker asked before the factory's own list for element type codes: it
// gives an element (a class the list does not hold yet, or one whose
// parameter dialog a test answers) or null to leave the code to the list.
// nullptr removes it.
using ElementMaker = CElement* (*)(uint32_t type);
void SetElementMaker(ElementMaker maker);

// What the shell asks of the element framework.
struct ElementFramework {
  // The rows of the type table, codes kFirstType..kLastTypeCode in order.
  const ElemTypeRow* rows = nullptr;
  int rowCount = 0;
  // CGlobalVent::ReadElementParams and WriteElementParams (see there).
  bool (*readParams)(int type, HostRef object, ElementParams* out,
                     bool useObjectPoint, bool keepReadingFlag,
                     bool* read) = nullptr;
  void (*writeParams)(int type, HostRef object, ElementParams record,
                      bool commit) = nullptr;
  // An empty connection registry for a new command object.
  std::unique_ptr<ConnectionRegistry> (*newRegistry)() = nullptr;
};
void InstallElementFramework(const ElementFramework& framework);
const ElementFramework& InstalledElementFramework();

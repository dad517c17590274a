// The element factory and the host-object services of the global state.
#include "factory.h"

#include <cstring>

#include "elemtypes.h"
#include "globalvent.h"

namespace {

ElementMaker gMaker = nullptr;
ElementFramework gFramework;

// The type number of a macro object owned by this library.
bool ReadOwner(HostRef object, int* number) {
  char path[255] = {}, name[80] = {};
  int n = 0;
  if (!HostGetMacroOwner(object, path, sizeof path, name, sizeof name, &n))
    return false;
  path[254] = 0;
  if (!std::strstr(path, kLibraryFile)) return false;
  *number = n;
  return true;
}

}  // namespace

void InstallElementFramework(const ElementFramework& framework) {
  gFramework = framework;
}

const ElementFramework& InstalledElementFramework() { return gFramework; }

const ElemTypeRow* ElemTypeInfo(int type) {
  if (type < kFirstType || type >= kFirstType + gFramework.rowCount)
    return nullptr;
  const ElemTypeRow* row = &gFramework.rows[type - kFirstType];
  return row->code == type ? row : nullptr;
}

std::unique_ptr<ConnectionRegistry> NewConnectionRegistry() {
  return gFramework.newRegistry();
}

void SetElementMaker(ElementMaker maker) { gMaker = maker; }

int OwnMacroObjectType(HostRef object) {
  if (HostGetObjParams(object, nullptr, 0, 0) != HOK_MACRO) return 0;
  // An object whose owner cannot be read is nobody's element.
  int number = 0;
  if (!ReadOwner(object, &number)) return 0;
  // Other numbers (the duct-run marker) are no elements.
  const std::optional<ElemType> type = StoredElemType(number);
  return type ? *type : 0;
}

bool IsOwnMacroObject(HostRef object, int type) {
  int t = OwnMacroObjectType(object);
  return t != 0 && t == type;
}

CElement* CGlobalVent::CreateElement(uint32_t type) {
  const bool element = IsElementType(static_cast<int>(type));
  if (gMaker && element)
    if (CElement* e = gMaker(type)) return e;
  const ElemTypeRow* row = ElemTypeInfo(static_cast<int>(type));
  // Classes still to come give no object, as other codes do.
  if (!element || !row->make) return nullptr;
  return row->make();
}

int32_t CGlobalVent::GetElementType(HostRef object) {
  return OwnMacroObjectType(object);
}

bool CGlobalVent::ReadElementParams(int type, HostRef object,
                                    ElementParams* out, bool useObjectPoint,
                                    bool keepReadingFlag, bool* read) {
  return gFramework.readParams(type, object, out, useObjectPoint,
                               keepReadingFlag, read);
}

void CGlobalVent::WriteElementParams(int type, HostRef object,
                                     ElementParams record, bool commit) {
  gFramework.writeParams(type, object, record, commit);
}

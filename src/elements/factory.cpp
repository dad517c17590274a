// The element factory and the host-object services of the global state.
#include "factory.h"

#include <cstring>

#include "element.h"
#include "elemtypes.h"
#include "globalvent.h"

namespace {
ElementMaker gMaker = nullptr;
}  // namespace

void SetElementMaker(ElementMaker maker) { gMaker = maker; }

// The caller owns the returned element and must delete it, as the two parameter methods below do;
// null means the code has no class.
CElement* CGlobalVent::CreateElement(uint32_t type) {
  if (gMaker && type >= kFirstType && type <= kLastType)
    if (CElement* e = gMaker(type)) return e;
  const ElemTypeRow* row = ElemTypeInfo(static_cast<int>(type));
  // Classes still to come give no object, as codes outside 1..30 do.
  if (!row || type > kLastType || !row->make) return nullptr;
  return row->make();
}

int32_t CGlobalVent::GetElementType(HostRef object) {
  return OwnMacroObjectType(object);
}

// The result is the element's insulation flag, not success: false also comes back when the type
// has no element, so a caller that must tell these apart passes read.
bool CGlobalVent::ReadElementParams(int type, HostRef object,
                                    ElementParams* out, bool useObjectPoint,
                                    bool keepReadingFlag, bool* read) {
  out->Clear();
  if (read) *read = false;
  CElement* e = CreateElement(static_cast<uint32_t>(type));
  if (!e) return false;
  ElementParams temp;
  bool ok = ReadElementFromObject(&temp, e, object, useObjectPoint,
                                  keepReadingFlag) != nullptr;
  // A failed read still copies temp to out, so only the read flag tells whether the record counts.
  if (read) *read = ok;
  *out = temp;
  bool insulated = e->IsInsulated();
  delete e;
  return insulated;
}

void CGlobalVent::WriteElementParams(int type, HostRef object,
                                     ElementParams record, bool commit) {
  CElement* e = CreateElement(static_cast<uint32_t>(type));
  if (!e) return;
  e->StoreParamsInObject(record, object);
  if (commit) e->CommitAtRecordPoint();
  delete e;
}

bool IsFanType(uint32_t type) {
  // The bound is tested while the code is unsigned: 0xFFFFFFFF, which the cast would turn into -1,
  // stops here.
  return type <= kLastType && ElemTypeHas(static_cast<int>(type), kFanType);
}

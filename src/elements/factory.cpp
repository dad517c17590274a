// The element factory and the host-object services of the global state.
#include "factory.h"

#include <cstring>

#include "cirrect.h"
#include "constduct.h"
#include "cutcir.h"
#include "cutrect.h"
#include "element.h"
#include "globalvent.h"
#include "insert.h"
#include "rectrect.h"
#include "shift.h"
#include "threecir.h"
#include "threerect.h"
#include "turncir.h"
#include "turnrect.h"
#include "turnsrect.h"

namespace {
ElementMaker gMaker = nullptr;
}  // namespace

void SetElementMaker(ElementMaker maker) { gMaker = maker; }

CElement* CGlobalVent::CreateElement(uint32_t type) {
  if (gMaker && type >= 1 && type <= 30)
    if (CElement* e = gMaker(type)) return e;
  switch (type) {
    case 1:
      return new CConstRect();
    case 2:
      return new CTurn90Rect();
    case 3:
      return new CThreeRect();
    case 4:
      return new CRectRect();
    case 5:
      return new CCirRect();
    case 6:
      return new CConstCir();
    case 7:
      return new CTurn90Cir();
    case 8:
      return new CThreeCir();
    case 9:
      return new CCirCir();
    case 11:
      return new CShiftRect();
    case 12:
      return new CShiftCir();
    case 13:
      return new CTurn45Rect();
    case 14:
      return new CTurn45Cir();
    case 16:
      return new CInsertRect();
    case 17:
      return new CInsertCir();
    case 18:
      return new CCutRect();
    case 19:
      return new CCutCir();
    case 20:
      return new CTurnSRect();
    default:
      // Classes still to come give no object, as codes outside 1..30 do.
      return nullptr;
  }
}

int32_t CGlobalVent::GetElementType(HostRef object) {
  return OwnMacroObjectType(object);
}

bool CGlobalVent::ReadElementParams(int type, HostRef object,
                                    ElementParams* out, bool useObjectPoint,
                                    bool keepReadingFlag) {
  out->Clear();
  CElement* e = CreateElement(static_cast<uint32_t>(type));
  if (!e) return false;
  ElementParams temp;
  ReadElementFromObject(&temp, e, object, useObjectPoint, keepReadingFlag);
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
  return type == 15 || (type >= 23 && type <= 26);
}

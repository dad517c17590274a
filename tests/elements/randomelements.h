// Elements of any family placed on a coarse grid of points, so that many
// of their ends meet: the drawings on which the tests compare what the
// library follows with reading the whole drawing again.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "element.h"
#include "elemtypes.h"
#include "gdraft5.h"
#include "globalvent.h"
#include "lifetime.h"

// The codes of the type table's element rows.
inline std::vector<int> ElementRowCodes() {
  std::vector<int> codes;
  for (int t = kFirstType; t <= kLastTypeCode; ++t)
    if (IsElementType(t)) codes.push_back(t);
  return codes;
}

// The element types that have a class here.
inline std::vector<int> ElementTypes() {
  std::vector<int> types;
  for (int t = kFirstType; t <= kLastTypeCode; ++t)
    if (IsElementType(t) && std::unique_ptr<CElement>(GlobalVent->CreateElement(
                                static_cast<uint32_t>(t))))
      types.push_back(t);
  return types;
}

// A point of the grid, along one axis.
inline double RandomSpot(std::mt19937& random) {
  return 500.0 * std::uniform_int_distribution<int>(-4, 4)(random);
}

// An element of `type` (rectangular for odd types, round for even ones)
// placed at (x, y); 0 when the type has no class here.
inline HostRef PlaceElement(int type, double x, double y, double angle,
                            double L) {
  std::unique_ptr<CElement> e(
      GlobalVent->CreateElement(static_cast<uint32_t>(type)));
  if (!e) return 0;
  ElementParams p;
  p.end[0].A = 500;
  p.end[0].B = type % 2 == 0 ? 0 : 300;
  p.end[1].A = p.end[0].A;
  p.end[1].B = p.end[0].B;
  p.L = L;
  p.L3 = 200;
  p.R = 250;
  p.bindPoint = 1;
  p.x = x;
  p.y = y;
  p.angle = angle;
  e->SetParams(p);
  return e->CreateObject(0, x, y, angle);
}

// The macro objects of the active document, layer by layer, each in its
// layer's order.
inline std::vector<HostRef> DrawingMacros() {
  std::vector<HostRef> out;
  HostRef it = HostCreateIterator(HIK_MACROS, 0);
  for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
       m = HostIteratorNext(it, 'N'))
    out.push_back(m);
  HostDeleteIterator(it);
  return out;
}

// Makes the current view show the drawing at 1:100, shifted and turned on
// the sheet, so that the drawing's coordinates and the sheet's differ.
inline bool TurnAndScaleView() {
  HostRef view = HostGetCurrent(HOST_CURRENT_VIEW);
  HostViewRecord v{};
  if (!HostGetObjParams(view, &v, sizeof v, -1)) return false;
  v.x = 120;
  v.y = 80;
  v.scale = 0.01;
  v.angle = 15;
  return HostSetObjParams(view, &v, sizeof v, -1);
}

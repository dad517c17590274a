// A model drawing with a project database whose tables a test writes and a
// command object running, for the dampers and inserts that sit in a duct.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "constduct.h"
#include "drawingfixture.h"

class InlineTest : public DrawingTest {
 protected:
  static ElementParams Record(double A, double B, double L, int variant = 0) {
    ElementParams p;
    p.end[0].A = p.end[1].A = A;
    p.end[0].B = p.end[1].B = B;
    p.L = L;
    p.variant = static_cast<int16_t>(variant);
    p.bindPoint = 1;
    return p;
  }
  HostRef Duct(bool rect, double A, double B, double L) {
    std::unique_ptr<CConstRect> d;
    if (rect)
      d = std::make_unique<CConstRect>();
    else
      d = std::make_unique<CConstCir>();
    d->SetParams(Record(A, B, L));
    return d->CreateObject(0, 0, 0, 0);
  }
  // Reads a stored element back; false when its block is not readable.
  bool Read(int type, HostRef object, ElementParams* out) {
    std::unique_ptr<CElement> e(
        GlobalVent->CreateElement(static_cast<uint32_t>(type)));
    if (!e || !e->LoadFromObject(object)) return false;
    ReadElementFromObject(out, e.get(), object, true, false);
    return true;
  }
  std::vector<double> DuctLengths() {
    std::vector<double> out;
    for (const auto& e : Elements())
      if (e.type == 1 || e.type == 6)
        out.push_back(std::round(e.p.L * 10) / 10);
    std::sort(out.begin(), out.end());
    return out;
  }
  template <class Block>
  Block StoredBlock(HostRef object) {
    Block b{};
    EXPECT_EQ(HostMacroDataSize(object), static_cast<int>(sizeof b));
    HostReadMacroData(object, &b, sizeof b);
    return b;
  }
};

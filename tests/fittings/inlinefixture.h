// A model drawing with a project database whose tables a test writes, a
// command object running, and the damper and insert classes known to the
// factory.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "constduct.h"
#include "factory.h"
#include "globalvent.h"
#include "insert.h"
#include "mainvent.h"
#include "shellfixture.h"
#include "shift.h"
#include "textbuf.h"

inline CElement* MakeInlineElement(uint32_t type) {
  switch (type) {
    case 11:
      return new CShiftRect();
    case 12:
      return new CShiftCir();
    case 16:
      return new CInsertRect();
    case 17:
      return new CInsertCir();
    default:
      return nullptr;
  }
}

class InlineTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    command = new CMainVent();
    CurrentCommand = command;
    base = MakeDatabase("Cat");
    CopyText(GlobalVent->ProjConfig().database, base.c_str());
    SetElementMaker(MakeInlineElement);
  }
  void TearDown() override {
    SetElementMaker(nullptr);
    delete command;
    CurrentCommand = nullptr;
    ShellTest::TearDown();
  }
  // Writes the table of `type` from its rows (columns split by tabs).
  void Table(int type, const std::vector<std::string>& rows) {
    std::ofstream out(base + ".l" + std::to_string(type), std::ios::binary);
    out << "; test table\n";
    for (const auto& r : rows) out << r << "\n";
  }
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
  // The library's macro objects of the drawing: (type, record) in order.
  std::vector<std::pair<int, ElementParams>> Elements() {
    std::vector<std::pair<int, ElementParams>> out;
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N')) {
      int type = GlobalVent->GetElementType(m);
      ElementParams p;
      if (Read(type, m, &p)) out.emplace_back(type, p);
    }
    HostDeleteIterator(it);
    return out;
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
    for (const auto& [type, p] : Elements())
      if (type == 1 || type == 6) out.push_back(std::round(p.L * 10) / 10);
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
  HostRef doc = 0;
  CMainVent* command = nullptr;
  std::string base;
};

// A model drawing with a command object running and a project database of
// its own whose catalogue tables a test writes or installs, the cursor input
// a person gives (moves, picks, context-menu commands), and the library's
// elements read back from their data blocks.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cattables.h"
#include "element.h"
#include "factory.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "mainvent.h"
#include "shellfixture.h"
#include "textbuf.h"

// One library element of the drawing as its data block gives it back.
struct Placed {
  int type;
  HostRef object;
  ElementParams p;
};

class DrawingTest : public ShellTest {
 protected:
  using K = hostdrv::ScriptItem;

  void SetUp() override {
    ShellTest::SetUp();
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    command = new CMainVent();
    CurrentCommand = command;
    if (!databaseName.empty()) UseDatabase(MakeDatabase(databaseName));
  }
  void TearDown() override {
    SetElementMaker(nullptr);
    delete command;
    CurrentCommand = nullptr;
    ShellTest::TearDown();
  }
  // Makes `path` (without extension) the project database.
  void UseDatabase(const std::string& path) {
    base = path;
    CopyText(GlobalVent->ProjConfig().database, base.c_str());
  }
  // The sample database that comes with the library, with the element
  // pictures, installed in the libraries folder as the project database.
  void UseSampleDatabase() {
    fs::path data(DATA_DIR);
    fs::copy(data / "DBase", root / "Libs" / "Brisora" / "DBase",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().extension() == ".jpg")
        fs::copy_file(e.path(),
                      root / "Libs" / "Brisora" / e.path().filename());
    UseDatabase(Typical());
  }
  std::string Typical() const { return Libs() + "/DBase/Typical"; }

  // Writes the catalogue table of an element type (columns split by tabs).
  void Table(int type, const std::vector<std::string>& rows) {
    cattables::Write(base, type, rows);
  }
  // Makes `from` the table of `type` ("" removes it).
  void Install(const fs::path& from, int type) {
    cattables::Install(base, type, from);
  }
  // Installs the sample table of each type.
  void InstallSamples(std::initializer_list<int> types) {
    for (int type : types) Install(cattables::Sample(type), type);
  }

  static void Push(K::Kind k, double x = 0, double y = 0) {
    K i;
    i.kind = k;
    i.x = x;
    i.y = y;
    hostdrv::PushInput(i);
  }
  // A pick as a person makes it: the cursor moves there, then clicks.
  static void Pick(double x, double y) {
    Push(K::Move, x, y);
    Push(K::Pick, x, y);
  }
  // A context-menu command.
  static void Command(int number) {
    K i;
    i.kind = K::Menu;
    i.number = number;
    hostdrv::PushInput(i);
  }
  // The library's elements of the drawing, read back from their blocks.
  std::vector<Placed> Elements() {
    std::vector<Placed> out;
    HostRef it = HostCreateIterator(HIK_MACROS, 0);
    for (HostRef m = HostIteratorNext(it, 'F'); HostObjectExists(m);
         m = HostIteratorNext(it, 'N')) {
      int type = GlobalVent->GetElementType(m);
      std::unique_ptr<CElement> e(
          GlobalVent->CreateElement(static_cast<uint32_t>(type)));
      if (!e) continue;
      ElementParams p;
      ReadElementFromObject(&p, e.get(), m, true, false);
      out.push_back({type, m, p});
    }
    HostDeleteIterator(it);
    return out;
  }
  std::vector<Placed> OfType(int type) {
    std::vector<Placed> out;
    for (const auto& e : Elements())
      if (e.type == type) out.push_back(e);
    return out;
  }
  static bool Near(double x, double y, double ex, double ey) {
    return std::fabs(x - ex) < 0.01 && std::fabs(y - ey) < 0.01;
  }
  // The duct from (x0, y0) to (x1, y1), either way round.
  const Placed* DuctBetween(const std::vector<Placed>& ducts, double x0,
                            double y0, double x1, double y1) {
    for (const auto& d : ducts) {
      const auto &a = d.p.end[0], &b = d.p.end[1];
      if ((Near(a.x, a.y, x0, y0) && Near(b.x, b.y, x1, y1)) ||
          (Near(a.x, a.y, x1, y1) && Near(b.x, b.y, x0, y0)))
        return &d;
    }
    return nullptr;
  }
  // Whether some element of the type has end 1 or 2 at (x, y).
  bool DuctEndAt(int type, double x, double y) {
    for (const auto& d : OfType(type))
      for (int i = 0; i < 2; ++i)
        if (Near(d.p.end[i].x, d.p.end[i].y, x, y)) return true;
    return false;
  }
  // Temporary groups the host still holds.
  static int TemporaryGroups() {
    int n = 0;
    for (const auto& [ref, g] : host::TheModel().groups)
      if (g.temporary) ++n;
    return n;
  }

  // The name of the project database made for the drawing, set by a
  // fixture before SetUp ("": none).
  std::string databaseName = "Cat";
  HostRef doc = 0;
  CMainVent* command = nullptr;
  std::string base;
};

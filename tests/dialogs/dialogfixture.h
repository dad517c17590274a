// A host with a model drawing, a running command object, the sample
// catalogue tables of the straight ducts as the project database and the
// sample materials file, as when a person places a duct.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "dialogdriver.h"
#include "globalvent.h"
#include "hostmodel.h"
#include "lifetime.h"
#include "mainvent.h"
#include "shellfixture.h"
#include "textbuf.h"

class DialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    base = MakeDatabase("Typical");
    CopyText(GlobalVent->ProjConfig().database, base.c_str());
    Install(fs::path(DATA_DIR) / "DBase" / "Typical.l01", 1);
    Install(fs::path(DATA_DIR) / "DBase" / "Typical.l06", 6);
    fs::copy_file(fs::path(DATA_DIR) / "Brisora.mtr",
                  fs::path(Libs()) / "Brisora.mtr");
    doc = hostdrv::NewDocument(HOST_DOC_MODEL);
    command = new CMainVent;
    CurrentCommand = command;
  }
  void TearDown() override {
    CurrentCommand = nullptr;
    delete command;
    ShellTest::TearDown();
  }
  // Makes `from` the project database's table of `type` ("" removes it).
  void Install(const fs::path& from, int type) {
    char ext[8];
    std::snprintf(ext, sizeof ext, type < 10 ? ".l0%i" : ".l%i", type);
    fs::remove(base + ext);
    if (!from.empty()) fs::copy_file(from, base + ext);
  }
  void WriteMaterials(const std::string& text) {
    std::ofstream(fs::path(Libs()) / "Brisora.mtr", std::ios::binary) << text;
  }
  // Temporary groups the host still holds.
  static int TemporaryGroups() {
    int n = 0;
    for (const auto& [ref, g] : host::TheModel().groups)
      if (g.temporary) ++n;
    return n;
  }
  std::string base;
  HostRef doc = 0;
  CMainVent* command = nullptr;
};

// A rectangular duct record.
inline ElementParams RectRecord(double A, double B, double L,
                                int16_t rotation = 0) {
  ElementParams p;
  p.end[0].A = p.end[1].A = A;
  p.end[0].B = p.end[1].B = B;
  p.L = L;
  p.rotation = rotation;
  p.bindPoint = 1;
  return p;
}

// What the air terminal and chamber element tests share: a drawing with
// the free ends the registry would give, a straight duct registered in it,
// and the check of an end's point.
#pragma once

#include "drawingfixture.h"
#include "paramtest.h"

class TerminalTest : public DrawingTest {
 protected:
  // A free end of the drawing, as the registry would give it.
  static ParamTest End(int owner, int dirCode, double A, double B,
                       double angle = 0) {
    ParamTest n;
    n.ownerType = owner;
    n.dirCode = static_cast<int16_t>(dirCode);
    n.A = A;
    n.B = B;
    n.angle = angle;
    return n;
  }
  static void ExpectAt(const EndParams& e, double x, double y, double z,
                       const char* what) {
    double ex = e.x, ey = e.y, ez = e.z;
    EXPECT_NEAR(ex, x, 1e-6) << what;
    EXPECT_NEAR(ey, y, 1e-6) << what;
    EXPECT_NEAR(ez, z, 1e-6) << what;
  }
  // A 1000 mm straight duct of section A x B (B 0: round) placed at the
  // origin, its ends registered.
  void RegisterADuct(CElement& duct, double A, double B) {
    ElementParams d;
    d.end[0].A = d.end[1].A = A;
    d.end[0].B = d.end[1].B = B;
    d.L = 1000;
    d.bindPoint = 1;
    duct.SetParams(d);
    duct.CreateObject(0, 0, 0, 0);
    command->RescanAllConnections();
    ASSERT_NE(ConnectionPointCount(), 0);
  }
  // Saves the drawing as `name`, closes it and opens it again under a new
  // command object; the elements of `type` found there.
  std::vector<Placed> SaveAndReopen(int type, const char* name) {
    std::string path = (root / name).string(), err;
    EXPECT_TRUE(hostdrv::SaveDocument(doc, path, &err)) << err;
    delete command;
    hostdrv::CloseDocument(doc);
    doc = hostdrv::OpenDocument(path, &err);
    EXPECT_NE(doc, 0) << err;
    command = new CMainVent();
    CurrentCommand = command;
    return OfType(type);
  }
};

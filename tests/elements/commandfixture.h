// A model drawing with a command object running, as during a command, and
// the record of a plain duct.
#pragma once

#include "drawingfixture.h"
#include "elemparams.h"

class CommandTest : public DrawingTest {
 protected:
  void SetUp() override {
    databaseName = "";
    DrawingTest::SetUp();
  }
  // A duct record: section A x B (B 0 for round), length L, bound at end 1.
  static ElementParams DuctRecord(double A, double B, double L) {
    ElementParams p;
    p.end[0].A = A;
    p.end[0].B = B;
    p.L = L;
    p.bindPoint = 1;
    p.mat.thickness = 0.7f;
    p.mat.density = 7.85f;
    return p;
  }
};

// The rectangular elbows: 90° (type 2) and 45° (type 13).
#pragma once

#include "turn.h"

class CTurn90Rect : public CTurn {
 public:
  CTurn90Rect();
  void DrawView(int view) override;
  void CalcGeometry() override;
};

class CTurn45Rect : public CTurn {
 public:
  CTurn45Rect();
  // Joins only horizontal rectangular ends.
  bool AcceptsEnd(ParamTest end) override;
  // Never redrawn after an edit.
  int RegenerateFromObject(HostRef object) override;
  void DrawView(int view) override;
  void CalcGeometry() override;
};

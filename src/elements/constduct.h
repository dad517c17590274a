// The straight ducts: rectangular (type 1) and round (type 6).
#pragma once

#include "element.h"

class CConstRect : public CElement {
 public:
  CConstRect();
  ~CConstRect() override = default;

  int Draw(int view) override;
  void UnpackClassData() override;
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  int FindCatalogueRecord(int flag) override;
  bool AcceptsEnd(ParamTest end) override;
  void PrepareRequest() override;
  void MassFromCatalogue(ElementParams* record) override;
  void CalcAreaMass(ElementParams* record) override;
  int FitToNeighbor(ParamTest end) override;
  int RegenerateFromObject(HostRef object) override;
  // The dimensioned sketch of the parameter dialog, in a temporary group.
  HostRef BuildPreview(ElementParams record) override;
  virtual void CalcSidePoint(int16_t sign, double angle);

  // What lays a duct run from a straight duct's record (the routing of the
  // fittings, RouteDuctRunFrom): the flag of the run's first callback.
  using DuctRunRouter = uint8_t (*)(int ductType, ElementParams* record);
  // Lays a duct run from this duct's record through `route`; 1.
  int RouteDuctRun(DuctRunRouter route);
  // The dialog loop of both straight ducts around a dialog runner: after
  // "Измерить" routes a duct run through `route` and shows the dialog again
  // (mode 1).  True on OK, false on cancel.
  bool RunDuctDialog(bool (*runner)(int, ElementParams*, int*),
                     DuctRunRouter route, int mode);
  int CalcEnds(int16_t sideFlag1, int16_t sideFlag2, double angle);
  bool AttachToEnd(int type, ElementParams record, bool place, bool warn);
  // Drawing services of the inserts and dampers built on the straight duct.
  int DrawFlexInsert(int view);
  void DrawDamperMark();

 protected:
  // Computes the ends for the binding variant; returns the end factor.
  int CalcEndsForVariant();
  // Pieces of the previews' sketches: the side view of a duct, w x h at
  // (x, y), drawn whole or broken across its length (along x when
  // `horizontal`); ends 1 and 2 put at two points and numbered.
  void DrawSketchPiece(double x, double y, double w, double h, bool whole,
                       bool horizontal);
  void NumberSketchEnds(double x1, double y1, double x2, double y2,
                        double size);

  struct __attribute__((packed)) Block {
    ElementDataHeader head;
    float A3;         // 84
    float L;          // 88
    float thickness;  // 92
    float density;    // 96
  };
  static_assert(sizeof(Block) == 100);
  Block block_;
};

class CConstCir : public CConstRect {
 public:
  CConstCir();
  int Draw(int view) override;
  int FindCatalogueRecord(int flag) override;
  bool AcceptsEnd(ParamTest end) override;
  void CalcAreaMass(ElementParams* record) override;
  HostRef BuildPreview(ElementParams record) override;
  void CalcSidePoint(int16_t sign, double angle) override;
};

// Draws a straight duct of a record as a new stored macro object; writes
// the identifier on it when it is above 1.
HostRef CreateDuctObject(CElement* element, ElementParams record,
                         double identifier);

void DrawFlexInsertOutline(double x1, double z1, double x2, double z2, double A,
                           double B, int view);
void DrawDamperSymbol(ElementParams* record);

// The form base of the system dialogs: a layer list whose rows stand for
// floors (or section layers) and their descriptors, the creation of floor
// layers and system layers, free system numbers, and the layer states that
// make the chosen system's layer the working one.
//
// A system is its kind (0 exhaust, 1 supply) and number; its key is the
// decimal text of number + 1000 x kind.  Every floor is a layer without a
// system; every system on a floor has a layer of its own whose descriptor
// links to the floor layer.
#pragma once

#include <cstdint>

#include "choicebd.h"
#include "configrec.h"
#include "gdraft5.h"

class TSBildVDC : public TChoiceBD {
 public:
  // The database path is kept; the form is built by the subclass, which
  // then calls Setup().
  TSBildVDC(vcl::TComponent* owner, const char* path);
  ~TSBildVDC() override;
  vcl::AnsiString ClassName() const override { return "TSBildVDC"; }

  // Fills the dialog (nothing here) and its layer list.
  virtual void Prepare() {}
  virtual void FillLayerList() = 0;

  // The first number from `start` on (0 counts as 1) whose key is not in
  // use, walking by `step`; going down past 1 restarts upwards from start.
  int NextFreeSystemNumber(int kind, int start, short step);
  // Appends a row for the layer: " N", "Имя", "Этаж" (state 0 the floor
  // elevation in metres, state 1 the plane, below 0 "нет"), "Вентиляция".
  void AddLayerRow(HostRef layer, int state, ParamView row,
                   const vcl::AnsiString& duct, bool checked);
  void FitVentColumn();
  // Keeps the rows in step with their check marks (mode 1 click, 2 double
  // click): a newly checked row is confirmed in the layer attributes
  // dialog, an unchecked one loses its confirmation.
  void UpdateLayerRows(int mode);
  bool EditLayerRow(const vcl::AnsiString& number, vcl::AnsiString& name,
                    vcl::AnsiString& floor, vcl::AnsiString& duct);
  // A new floor layer from the layer attributes dialog; its number, -1 when
  // cancelled.
  int NewLayer();
  // A new layer of the chosen system (the descriptor member) on a floor.
  void AddSystemLayer(int floor);
  // State words of every layer for the chosen system layer (made current).
  void ApplyLayerStates(ParamView chosen);

  const ParamView& SystemLayer() const { return systemLayer_; }
  int32_t Colour() const { return colour_; }
  const vcl::TStringList& RowFlags() const { return rowFlags_; }

  vcl::TListView* pListLayer = nullptr;

 protected:
  // Prepare, then the database box, black colour.
  void Setup();
  // The layer list with its five columns.
  void MakeLayerList(int left, int top, int width, int height, bool checkboxes);
  // The first unused layer number from 1 on (layer 0 cannot carry a
  // system).
  static int FreeLayerNumber();
  static vcl::AnsiString SystemKey(int kind, int number);
  // The item's sub-item, "" when missing.
  static vcl::AnsiString SubText(vcl::TListItem* item, int index);

  vcl::TStringList rowFlags_;
  vcl::TStringList secondList_;
  uint8_t filled_ = 0;
  int32_t supplyStart_ = 0;
  int32_t exhaustStart_ = 0;
  int32_t colour_ = 0;
  ParamView systemLayer_;
  vcl::TStringList thirdList_;
};

// Sub-items of a layer row.
enum { kRowNumber = 0, kRowName = 1, kRowFloor = 2, kRowDuct = 3 };

// CElement: the base of every duct element.  It is itself the cursor
// process that places it, holds the element's record and its snapshot, the
// stored data head, its request record and the descriptor of the current
// layer.  CElement2 adds a drawing group of its own.
#pragma once

#include <cstdint>
#include <string>

#include "configrec.h"
#include "cursor.h"
#include "elemdata.h"
#include "elemparams.h"
#include "paramtest.h"

class CElement : public CCursor {
 public:
  CElement();
  ~CElement() override;

  // --- Virtual operations after those of CCursor, in slot order. ---------
  void SaveToObject(HostRef object) override;
  int OnCursorCallback(int command, double x, double y, RequestInfo* info,
                       CursorPreview* preview, int dynamic) override;
  int OnPlacementCallback(int command, double x, double y, RequestInfo* info,
                          CursorPreview* preview, int dynamic) override;
  int OnCursorMove(double x, double y, double angle, RequestInfo* info,
                   CursorPreview* preview) override;
  int OnPointPicked(double x, double y, double angle, RequestInfo* info,
                    CursorPreview* preview) override;
  double CalcAngle(double x1, double y1, double x2, double y2) override;
  int Draw(int view) override;

  virtual void AdjustAxisElevation();
  virtual int AcceptPoint(RequestInfo* info, CursorPreview* preview);
  virtual void TakeDirection(double* x, double* y, RequestInfo* info,
                             CursorPreview* preview);
  virtual double CalcPlacementAngle(ElementParams record);
  virtual int DrawAltView(bool flag);
  virtual int Slot29() { return 1; }
  virtual void Slot30() {}
  virtual void UnpackHeader();
  virtual void UnpackClassData() = 0;
  // Reads the class data block; false when the object holds no readable
  // block of this class.
  virtual bool ReadUserData(HostRef object) = 0;
  virtual void WriteUserData(HostRef object, uint8_t flag) = 0;
  virtual bool CanInsertIntoDuct();
  virtual void SetEnd2Size(double a, ElementParams* record);
  virtual double GetEnd2Size(ElementParams* record);
  virtual bool FindOrientation(ElementParams target);
  virtual bool BreakDuctAt(double x, double y);
  // A pick on a straight duct that gave the element no place on it tells
  // the user why; a pick beside every duct is left to the host's note.
  virtual void ReportNoPlaceOnDuct(double x, double y);
  virtual void PlaceAccessories();
  virtual bool CanJoinEnd(ParamTest* end);
  virtual int FindCatalogueRecord(int flag) = 0;
  virtual int OnOrientationChanged(int command);
  virtual void SetEndDirections();
  virtual bool IsPlacedByPoint(int type);
  virtual bool IsAirTerminal(int type);
  virtual void ApplyDefaultInsulation();
  virtual bool CanBeInsulated(int type, int feature);
  virtual bool IsInsulated();
  virtual bool AddInsulationToSizes(int sign);
  virtual bool HasChanged();
  virtual void SnapshotIfChanged();
  virtual bool AcceptsEnd(ParamTest end) = 0;
  virtual bool SnapToEnd(double x, double y, bool fit);
  virtual int AutoConnect(double x, double y);
  virtual bool SnapToDuct(double x, double y);
  virtual void PrepareRequest();
  virtual void AdjustRequest(int phase, RequestInfo* info);
  virtual void MassFromCatalogue(ElementParams* record);
  virtual void CalcAreaMass(ElementParams* record) = 0;
  virtual int FitToNeighbor(ParamTest end);
  virtual void RealignOnDuct(double angle, double offset);
  virtual bool InsertBreakingDuct(int end, int bindPoint, double length,
                                  double offset, double distance);
  virtual bool SplitHostDuct(int bindPoint, double length);
  virtual void KeepObjectData(HostRef object);
  virtual double GetPlacementAngle();
  virtual void UpdateSnapState(bool snapped);
  virtual int GetBranchWidth();
  virtual void GetSectionSizes(double* a1, double* b1, double* a2, double* b2);
  virtual void SetSectionSizes(double a1, double b1, double a2, double b2);
  // The equipment's chosen row found again from a record, shown in its
  // dialog for viewing; false when it cannot be.
  virtual bool LoadEquipmentParams(ElementParams* record);
  virtual bool Slot73() { return true; }
  // The specification's name and mark texts of a record (one-line form;
  // numbers grouped for the program's own style library).
  virtual void SpecificationText(ElementParams record, std::string* name,
                                 std::string* mark, bool oneLine, bool grouped);
  virtual HostRef PlaceWithParams(ElementParams record);
  virtual int RegenerateFromObject(HostRef object) = 0;
  virtual void RedrawObject(HostRef object);
  virtual bool AttachTo() { return true; }
  virtual HostRef BuildPreview(ElementParams record);
  virtual bool LoadFromCurrentObject();
  virtual bool LoadFromObject(HostRef object);
  virtual bool End3Matches(ElementParams* target);
  virtual bool PlacementMatches(ElementParams* target);
  virtual bool RebuildObject(HostRef old, ElementParams* record, bool keep,
                             int number);
  virtual void CreateAndReadBack(ElementParams* out, bool keep, int number);
  virtual void DrawBody(double a, double b, double c, double d, bool diagonals,
                        bool ends);
  virtual int PlaceNew();
  virtual bool CommitPlacement(CursorPreview* preview);
  virtual bool CreateAtCurrentPoint();
  virtual void SetBindingByCommand(int command);
  // Runs the dialog its type's row names (cancel when it names none).
  virtual bool RunParamsDialog(int mode);
  virtual void ToggleAxis();
  virtual void Rotate();
  virtual int OnPlacementMenu(int command);
  virtual int Slot94() { return 1; }

  // --- Non-virtual services. -------------------------------------------
  bool CheckPlacementPoint();
  void TakeSnappedEnd();
  void ReportEditedDuctGap(ElementParams before);
  void ReportUnjoinedFanEnd(const ParamTest& end);
  bool FinishPlacement(CursorPreview* preview, bool takeX, bool takeY);
  bool UpdateSnapPoint(ParamTest end);
  void ShowSnapMark(double x, double y);
  void DeleteSnapMark();
  HostRef FindDuctAt(double x, double y, bool anyStraightDuct = false);
  // Looks for the element's place on the duct under (x, y) (SnapToDuct)
  // and keeps whether it found one: an element cut into a duct is
  // committed only at a place so found.
  bool TakePlaceOnDuct(double x, double y);
  bool PlaceOnDuctFound() const { return placeOnDuct_ != 0; }
  void SetTypeName();
  void SetParams(ElementParams record);
  void StoreParamsInObject(ElementParams record, HostRef object);
  int ComputeEnds(int view);
  void TransformEnds();
  void AddAngle(double degrees);
  HostRef CommitAtRecordPoint();
  void MovePointPolar(double x, double y, double angle, double distance,
                      double* ox, double* oy);
  HostRef DrawSegment(double x1, double y1, double x2, double y2, int style);
  bool IsSegmentOnLine(double x1, double y1, double x2, double y2, double px,
                       double py, double qx, double qy);
  static bool CanRotate(int type, ElementParams record);
  double AlignAngle(double current, double wanted);
  void DrawRect(double x, double y, double length, double height, int style);
  int LineStyle(int style) const { return style < 0 ? lineStyle_ : style; }

  // Sketch kit and record services.
  void GetEndPoint(int end, double* x, double* y, double* A);
  static double CalcDiagonal(double a, double b);
  static void CalcSketchSizes(float size, float* offsetUnit, float* textHeight);
  HostRef DrawSectionDimension(int end, double size, bool vertical,
                               int offsetFactor, const char* text,
                               bool diameter);
  HostRef DrawEndNumber(int end, int position, double size);
  void DrawEndNumberRotated(int end, int position, double size, double angle,
                            bool withNumber);
  void DrawEndNumbers(int16_t end, double size, double angle, bool withNumber);
  void MarkSketchExtents(const double points[8]);
  double GetDistance12();
  double GetDistance13();
  double GetDistance23();
  double GetDistance24();
  double GetAngle12();
  double GetAngle13();
  double GetAngle23();
  double GetAngle42();
  void TranslateEnds(double dx, double dy, double dz);
  void RotatePoint(double* u, double* v, double angle);
  void RotateEndsXY(double angle);
  void RotateEndsXZ(double angle);
  void RotateEndsYZ(double angle);
  void TransformEndsXZ(double angle);
  void TransformEndsYZ(double angle);
  double GetViewElevation();
  bool MatchCatalogueToEnd(ParamTest neighbour, int flag, double A, double B);
  int FitSizesToNeighbor(ParamTest neighbour);
  // The binding variant a neighbour's end direction code gives (0 level,
  // 1 up or down, 2 for 2, 3 for -2); -1 for any other code.
  static int16_t BindingOfDirection(int16_t dirCode);
  // End 1 refitted to a neighbour's end: -1 when its A and the given B are
  // the snapshot's (nothing to fit), 1 when a catalogue row fits, 0 when
  // none does (end 1 back to the snapshot's sizes).
  int RefitEnd1(ParamTest neighbour, int flag, double b, double snapshotB);
  // A pick on the free end that the last snap refused for want of a
  // catalogue row of its section: tells the user so.
  bool ReportRefusedEnd(double x, double y);

  // Accessors.
  ElementParams& Params() { return params_; }
  const ElementParams& Params() const { return params_; }
  ElementDataHeader& Head() { return head_; }
  ElemType Type() const { return type_; }
  const ParamView& Layer() const { return layer_; }
  const char* DisplayName() const { return name_; }
  float InsulationThickness() const { return insulThickness_; }
  int32_t InsulationCode() const { return insulCode_; }
  void SetInsulation(float thickness, int32_t code) {
    insulThickness_ = thickness;
    insulCode_ = code;
  }
  bool Editing() const { return editing_ != 0; }
  void SetCommitting(int16_t v) { committing_ = v; }
  HostRef CurrentObject() const { return phantomObject_; }
  void SetCurrentPoint(double x, double y) {
    x_ = x;
    y_ = y;
  }
  HostRef DuctObject() const { return ductObject_; }
  // The placement request (an element placed through a member takes it).
  const RequestInfo& Request() const { return request_; }
  bool InsertIntoDuct(double x, double y, int16_t end, int16_t bindPoint,
                      double length, double offset, double distance);

 protected:
  // Reads a class block of `size` bytes; false for a short or foreign
  // block.  The first 84 bytes become the working head.
  bool ReadBlock(HostRef object, void* block, int size);
  void WriteBlock(HostRef object, void* block, int size, uint8_t flag);
  void PackHeader();
  // A duct or fitting read back keeps the mass its block stores when that
  // is not the mass counted from its area: it is the mass of the catalogue
  // row it was given (the block has no room for the flag of a row's mass).
  // The row's mass becomes the record's again, so that saved once more or
  // given another sheet the element still counts from it.
  void KeepCatalogueMass(float stored);
  void AdjustStoredElevation();

  double snapX_ = -0.1, snapY_ = -0.1, snapZ_ = -0.1;
  uint8_t halfTurnOnDuct_ = 0;
  uint8_t adoptDuctSection_ = 1;
  int32_t word1_ = 0, word2_ = 0;
  uint8_t flag1_ = 1;
  ElementDataHeader head_;
  int16_t lastBinding_ = 1;
  int16_t lastRotation_ = 1;
  uint16_t lineStyle_ = 1;
  int16_t word3_ = 0;
  float sketchScale_ = 25.0f;
  float float1_ = 100.0f, float2_ = 100.0f;
  int32_t state_ = 0;
  uint8_t editing_ = 0;
  uint8_t drawingFlag_ = 1;
  char name_[80] = {};
  uint8_t flag2_ = 1;
  float joinTolerance_ = 1.5f;
  float secondTolerance_ = 1.5f;
  int16_t restartCode_ = 0;
  uint8_t angleMode_ = 1;
  int16_t committing_ = 0;
  float elevationOffset_ = 0;
  uint8_t takeDuctMaterial_ = 0;
  uint8_t materialTaken_ = 0;
  uint8_t recheckAfterFit_ = 0;
  double ductX1_ = 0, ductY1_ = 0;
  double ductZ_ = 0;
  double ductX2_ = 0.1, ductY2_ = 0.1;
  double ductZ2_ = 0.1;
  double ductA_ = 0, ductB_ = 0;
  HostRef ductObject_ = 0;
  // Whether the last look for a place on the duct found one.
  uint8_t placeOnDuct_ = 0;
  HostRef ductAtSnapshot_ = -2;
  HostRef snapMark_ = 0;
  // The free end the last snap could not fit from the catalogue.
  ParamTest refusedEnd_;
  bool endRefused_ = false;
  ElementParams params_;
  ElementParams snapshot_;
  RequestInfo request_{};
  ParamView layer_;
  ElemType type_ = ElemType{};
  float insulThickness_ = 0;
  int32_t insulCode_ = 0;
};

class CElement2 : public CElement {
 public:
  CElement2() = default;
  HostRef GetPhantom(int view, double x, double y, double angle, bool place,
                     bool save) override;
  virtual HostRef DrawToGroup(int view);

 protected:
  HostRef ownGroup_ = 0;
};

// Runs f(double*, double*) on two doubles of a packed record through
// copies: a packed field is never passed on by address.
#define ON_PACKED_PAIR(record, a, b, f) \
  do {                                  \
    double u_ = (record).a;             \
    double v_ = (record).b;             \
    f(&u_, &v_);                        \
    (record).a = u_;                    \
    (record).b = v_;                    \
  } while (0)

// Reads the element of a macro object into *out; null (and a cleared
// record) when its data block cannot be read.
ElementParams* ReadElementFromObject(ElementParams* out, CElement* element,
                                     HostRef object, bool takePoint,
                                     bool keepFlag);
// The global state's ReadElementParams and WriteElementParams: each makes
// a temporary element of `type` and deletes it before it returns.
// A pick takes a straight duct when its foot on the duct's axis lies
// between the duct's ends and it is no farther from the axis than half the
// duct's width (its diameter) and this band: a pick on the outline's edge,
// or just outside it, is on the duct.
constexpr double kDuctPickBand = 3.0;
// Whether (x, y) picks the straight duct of `width` from (x1, y1) to
// (x2, y2) in plan; *fx, *fy: the pick's foot on the axis.
bool PicksDuct(double x, double y, double x1, double y1, double x2, double y2,
               double width, double* fx, double* fy);

// " 500x300" or " D400": the section of an end, as the messages name it.
std::string SectionText(double A, double B);
// "<element name>: <text id's text>".
std::string NamedText(const std::string& name, int id);

bool ReadElementRecord(int type, HostRef object, ElementParams* out,
                       bool useObjectPoint, bool keepReadingFlag, bool* read);
void WriteElementRecord(int type, HostRef object, ElementParams record,
                        bool commit);
// Tells the user that the element of `object` was left as it is because
// its data block cannot be read.
void ReportUnreadableElement(int type, HostRef object);
void SwapEndsByBindingPoint(ElementParams* record);
int AbsInt(int v);

// Drawing functions shared by the element classes.
void DrawRectSides(double x, double y, double length, double height, bool left,
                   bool right, bool bottom, bool top);
void DrawRectCentered(double x, double y, double length, double height);
void DrawRectAt(double x, double y, double length, double height);
// The outline of a band of `width` along the axis p1-p2: the end across p1,
// the end across p2, side A (left of p1->p2) and side B, each by its flag.
void DrawAxisBand(double x1, double y1, double x2, double y2, double width,
                  bool end1, bool end2, bool sideA, bool sideB, int style);
// Zeroes the four 2-D points of a sketch's extent.
void ClearSketchBounds(double points[8]);
HostRef DrawRadiusDimension(double x, double y, double angle, double radius);
HostRef DrawDimension(bool vertical, const char* text, double x1, double y1,
                      double x2, double y2, float offset, float textHeight,
                      bool diameter);
HostRef DrawDimensionEx(bool vertical, const char* text, double x1, double y1,
                        double x2, double y2, float extension, float offset,
                        float textHeight, bool diameter, float shift);

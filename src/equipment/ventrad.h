// CVentRad: the radial (centrifugal) fan (element type 15).  Chosen by its
// dialog from the radial fan table (size, motor, duty point, direction of
// rotation, casing position), placed by one point in a plan or in one of
// four views of a vertical section, drawn from one side profile of its
// casing, stored with its fan selection and profile in a 429-byte block
// (no common head), fitted with a round flexible insert at the inlet and
// a rectangular one at the outlet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "element.h"
#include "fanrows.h"

// The fan's dimensions, copied from its catalogue row (mm).
struct __attribute__((packed)) FanDimensions {
  float d;   // inlet diameter
  float s2;  // outlet width
  float h2;  // outlet height
  float h;   // fan axis above the fan's base
  float _H;  // outlet mouth above the axis
  float D;   // casing diameter
  float a1;  // outlet centre from the axis across the view
  float b1;  // outlet centre from the inlet along the axis
  float L;   // overall length
};

// The fan selection of a radial fan, 203 bytes (stored).
struct __attribute__((packed)) RadialFanData {
  char mark[40];        // 0: size mark (MK_VENT)
  int16_t design;       // 40: kIsp
  int16_t purpose;      // 42: kNazn
  int16_t material;     // 44: whole part of Mat
  float fanNumber;      // 46: N_Vent
  char motor[40];       // 50: MK_Motor
  float power;          // 90: kW
  float speed;          // 94: rpm
  int32_t flow;         // 98: m3/h of the duty point
  int32_t pressure;     // 102: Pa of the duty point
  char isolator[40];    // 106: vibration-isolator type
  int16_t isolators;    // 146: their number
  uint8_t rotation;     // 148: 0 right, 1 left
  int16_t angle;        // 149: casing position, degrees
  float support;        // 151: support height, mm
  float end1x;          // 155: end 1 after the last drawing
  float end1y;          // 159
  float installHeight;  // 163: above the floor, mm
  FanDimensions dims;   // 167
  RadialFanData();
};

// A 2-D point of the side profile (view frame).
struct __attribute__((packed)) ProfilePoint {
  double x, y;
};

// The side profile of the casing drawn for the left view at the casing
// angle, 164 bytes (stored).  Origin: the inlet axis.
struct __attribute__((packed)) RadialFanGeometry {
  uint8_t reserved0[16];    // 0
  ProfilePoint outerTop;    // 16: outer top corner of the outlet mouth (P5)
  ProfilePoint innerTop;    // 32: inner top corner of the mouth (P6)
  ProfilePoint box1;        // 48: first corner of the outline box
  ProfilePoint box2;        // 64: second corner
  ProfilePoint innerFoot;   // 80: foot of the inner outlet wall (P7)
  uint8_t reserved1[24];    // 96
  ProfilePoint outlet;      // 120: centre of the outlet mouth (across, rise)
  uint8_t reserved2[8];     // 136
  float casingOffset;       // 144: D/2 - a1 - h2/2
  ProfilePoint outletAxis;  // 148: outlet centre at the height of the axis
  RadialFanGeometry();
};

// The stored block, 429 bytes.
struct __attribute__((packed)) RadialFanUserData {
  double x;                    // 0: insertion point
  double y;                    // 8
  double z;                    // 16: axis elevation
  float angle;                 // 24: placement angle
  int16_t rotation;            // 28: rotation index (view)
  int16_t binding;             // 30: binding variant
  int16_t bindPoint;           // 32
  char database[20];           // 34: catalogue database name
  float p;                     // 54: price
  float mass;                  // 58
  RadialFanData fan;           // 62
  RadialFanGeometry geometry;  // 265
  RadialFanUserData();
};

static_assert(sizeof(FanDimensions) == 36);
static_assert(sizeof(RadialFanData) == 203);
static_assert(offsetof(RadialFanData, fanNumber) == 46);
static_assert(offsetof(RadialFanData, motor) == 50);
static_assert(offsetof(RadialFanData, flow) == 98);
static_assert(offsetof(RadialFanData, isolator) == 106);
static_assert(offsetof(RadialFanData, rotation) == 148);
static_assert(offsetof(RadialFanData, angle) == 149);
static_assert(offsetof(RadialFanData, installHeight) == 163);
static_assert(offsetof(RadialFanData, dims) == 167);
static_assert(sizeof(RadialFanGeometry) == 164);
static_assert(offsetof(RadialFanGeometry, outerTop) == 16);
static_assert(offsetof(RadialFanGeometry, innerFoot) == 80);
static_assert(offsetof(RadialFanGeometry, outlet) == 120);
static_assert(offsetof(RadialFanGeometry, casingOffset) == 144);
static_assert(offsetof(RadialFanGeometry, outletAxis) == 148);
static_assert(sizeof(RadialFanUserData) == 429);
static_assert(offsetof(RadialFanUserData, database) == 34);
static_assert(offsetof(RadialFanUserData, mass) == 58);
static_assert(offsetof(RadialFanUserData, fan) == 62);
static_assert(offsetof(RadialFanUserData, geometry) == 265);

class CVentRad : public CElement2 {
 public:
  CVentRad();

  // --- Overrides ---------------------------------------------------------
  void AdjustPoint(double* x, double* y, bool setY) override;
  void SaveToObject(HostRef object) override;
  int OnCursorMove(double x, double y, double angle, RequestInfo* info,
                   CursorPreview* preview) override;
  HostRef GetPhantom(int view, double x, double y, double angle, bool place,
                     bool save) override;
  int Draw(int view) override;
  void UnpackHeader() override;
  void UnpackClassData() override {}
  bool ReadUserData(HostRef object) override;
  void WriteUserData(HostRef object, uint8_t flag) override;
  bool FindOrientation(ElementParams target) override;
  void PlaceAccessories() override;
  int FindCatalogueRecord(int) override { return 1; }
  int OnOrientationChanged(int) override { return 1; }
  void SetEndDirections() override;
  bool AcceptsEnd(ParamTest) override { return true; }
  bool SnapToEnd(double, double, bool) override { return true; }
  void PrepareRequest() override;
  void CalcAreaMass(ElementParams* record) override;
  void KeepObjectData(HostRef object) override;
  bool LoadEquipmentParams(ElementParams* record) override;
  void SpecificationText(ElementParams record, std::string* name,
                         std::string* mark, bool oneLine,
                         bool grouped) override;
  int RegenerateFromObject(HostRef) override { return 0; }
  bool RebuildObject(HostRef old, ElementParams* record, bool keep,
                     int number) override;
  bool RunParamsDialog(int mode) override;
  HostRef DrawToGroup(int view) override;
  // The axis lines of a view (added slot).
  virtual void DrawAxisLines(int view);

  // --- Services ----------------------------------------------------------
  void SyncBindingVariant();
  // The dialog preview: the record and the fan data, then the geometry.
  void SetDataForPreview(ElementParams record, RadialFanData fan);
  void ComputeGeometry();
  void RecalcInstallHeight();
  // Height of the fan's base above the floor, mm.
  double GetMountingHeight() const { return fan_.installHeight; }
  // The outlet rise above the inlet axis of the last profile.
  double OutletRise() const { return geometry_.outlet.y; }

  RadialFanData& Fan() { return fan_; }
  const RadialFanGeometry& Geometry() const { return geometry_; }
  const RadialFanUserData& Stored() const { return stored_; }
  bool ReadFromObject() const { return fromObject_ != 0; }
  void SetReadFromObject(bool on) { fromObject_ = on ? 1 : 0; }
  double OutlineWidth() const { return outlineWidth_; }
  double OutlineHeight() const { return outlineHeight_; }
  double FloorElevation() const { return floorElevation_; }

  // --- Drawing (ventraddraw.cpp) -----------------------------------------
  void DrawView(int view);
  HostRef DrawSideView(double x0, double y0, const RadialFanData& fan,
                       RadialFanGeometry* geometry, bool mirror, int16_t mode,
                       bool release);
  void DrawPlanView(double x0, double y0, const RadialFanData& fan);
  void DrawFrontView(double x0, double y0, const RadialFanData& fan,
                     bool mainView);
  void DrawSupportBlock(double x, double y, double width,
                        const RadialFanData& fan, double* ox, double* oy);
  // Offset of the inlet from the outlet.
  void GetEndOffset(bool views, double* dx, double* dy) const;
  void PlaceEnds(double depth, bool views);
  void PlaceConstructionPoint(bool views);

 private:
  // End sizes from the fan data (end 2 turned for a side of the section).
  void SetPortSizes(bool stored);
  double Rise() const;

  uint8_t adjustPoints_ = 1;
  double flangeRadius_ = 50.0;
  double inletHalfWidth_ = 50.0;
  double outlineHeight_ = 0;
  double outlineWidth_ = 0;
  double floorElevation_ = 0;
  uint8_t fromObject_ = 0;
  double sketchSize_ = 0;
  RadialFanGeometry geometry_;
  RadialFanData fan_;
  RadialFanUserData stored_;
};

// Raises the outlet mouth above the casing: _H = D/2 + 30 when D/2 > _H.
void RaiseOutletMouth(FanDimensions* dims);
// The dimensions of a catalogue row.
FanDimensions DimensionsOf(const CRecordVentRad& row);
// Opens the radial fan table of a type; false (no host call) without a
// table file.
bool OpenFanCatalogue(int type, int* source, int* relation);
// The fan data of a record that carries a selection (see
// LoadEquipmentParams): size mark, motor, duty, design, purpose, rotation
// and casing angle.
void FanDataFromRecord(const ElementParams& record, RadialFanData* fan);

// The connection-point registry: the free ends of the elements of the
// current layer.
#pragma once

#include <cstdint>
#include <vector>

#include "elemparams.h"
#include "gdraft5.h"
#include "paramtest.h"

class CArrVent {
 public:
  CArrVent() = default;
  explicit CArrVent(float limit) : limit_(limit) {}

  void Clear();
  int GetCount() const { return static_cast<int>(list_.size()); }
  const std::vector<ParamTest>& Ends() const { return list_; }
  bool FindConnectionPoint(double x, double y, double tolerance,
                           ParamTest* out) const;
  void AddElement(int type, HostRef object, ElementParams record);
  bool ScanGroup(HostRef container, bool useObjectPoint, bool skipEdited);
  void ScanGroupForMove(HostRef container, bool useObjectPoint,
                        bool skipEdited);
  void Update();
  bool Rebuild();
  void DrawEndSymbols();

  bool RoundDucts() const { return roundDucts_; }
  bool RectDucts() const { return rectDucts_; }
  bool AnyElement() const { return anyElement_; }

  void CollectEnds(int type, HostRef object, const ElementParams& record,
                   std::vector<ParamTest>& list);
  void KeepFreeEnds(const std::vector<ParamTest>& list);

 private:
  std::vector<ParamTest> list_;
  uint8_t roundDucts_ = 0;
  uint8_t rectDucts_ = 0;
  uint8_t anyElement_ = 0;
  uint8_t tapRule_ = 0;
  float limit_ = 1.1f;
};

bool ContainsPoint(const std::vector<ParamTest>& list, const ParamTest& p);
// Deletes every point object of the current layer.
void DeleteEndMarks();
HostRef DrawRectEndMark(double x, double y, double A, double B, double angle);
HostRef DrawRoundEndMark(double x, double y, double D, double angle);

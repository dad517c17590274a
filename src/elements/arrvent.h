// The connection-point registry: the free ends of the elements of the
// current layer.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "connreg.h"
#include "elemparams.h"
#include "gdraft5.h"
#include "paramtest.h"

// End points filed by square cells, so that the ends near a point are found
// without looking at every end.
class EndGrid {
 public:
  void Clear();
  void Add(double x, double y, uint32_t index);
  // Takes out `index`, filed at (x, y).
  void Remove(double x, double y, uint32_t index);
  void Build(const std::vector<ParamTest>& list);
  // Calls visit(index) for every end filed within `reach` of (x, y) along
  // both axes (and for some others); false, visiting nothing, when the
  // reach is too wide or too far out for the cells: then every end has to
  // be looked at.
  template <class Visit>
  bool Near(double x, double y, double reach, Visit&& visit) const;

 private:
  static constexpr double kCell = 32.0;
  static constexpr int64_t kWidestSearch = 64;  // cells along an axis
  static constexpr uint32_t kNone = UINT32_MAX;
  // The cell of a coordinate; false when it is not finite or too far out.
  static bool CellOf(double v, int64_t& cell);
  static uint64_t Key(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(cx) << 32) ^
           static_cast<uint32_t>(static_cast<int32_t>(cy));
  }
  // A cell in use: its key and the first end filed there; the others
  // follow through next_.  The cells are one open-addressed table, so that
  // filing thousands of ends makes no allocation per cell.
  struct Cell {
    uint64_t key = 0;
    uint32_t head = kNone;
    uint32_t used = 0;
  };
  size_t Slot(uint64_t key) const;  // where `key` is or would go
  uint32_t Head(uint64_t key) const;
  uint32_t& HeadFor(uint64_t key);  // files the cell when it is new
  std::vector<Cell> cells_;         // a power of two long, or empty
  size_t usedCells_ = 0;
  std::vector<uint32_t> next_;     // by end: the next end of its cell
  std::vector<uint32_t> outside_;  // ends out of the cells' reach
};

template <class Visit>
bool EndGrid::Near(double x, double y, double reach, Visit&& visit) const {
  int64_t x0, x1, y0, y1;
  if (!(reach >= 0) || !CellOf(x - reach, x0) || !CellOf(x + reach, x1) ||
      !CellOf(y - reach, y0) || !CellOf(y + reach, y1) ||
      x1 - x0 >= kWidestSearch || y1 - y0 >= kWidestSearch)
    return false;
  for (int64_t cx = x0; cx <= x1; ++cx)
    for (int64_t cy = y0; cy <= y1; ++cy)
      for (uint32_t i = Head(Key(cx, cy)); i != kNone; i = next_[i]) visit(i);
  for (uint32_t i : outside_) visit(i);
  return true;
}

// The registry's and the move follow-up's search for a connection point:
// the first end of `list` (in its order) within `tolerance` of (x, y),
// the tolerance being no more than the point's distance from the origin.
// Ends whose `gone` flag is set are skipped (`gone` may be empty).
const ParamTest* FindEndNear(const std::vector<ParamTest>& list,
                             const std::vector<uint8_t>& gone,
                             const EndGrid& grid, double x, double y,
                             double tolerance);

class CArrVent : public ConnectionRegistry {
 public:
  CArrVent() = default;
  explicit CArrVent(float limit) : limit_(limit) {}

  void Clear() override;
  int GetCount() const override { return static_cast<int>(freeCount_); }
  const std::vector<ParamTest>& Ends() const override;
  bool FindConnectionPoint(double x, double y, double tolerance,
                           ParamTest* out) const override;
  void AddElement(int type, HostRef object, ElementParams record) override;
  // Told each element a scan reads, with its record.
  using ElementSeen = std::function<void(HostRef, const ElementParams&)>;
  bool ScanGroup(HostRef container, bool useObjectPoint, bool skipEdited,
                 const ElementSeen& seen = {});
  void ScanGroupForMove(HostRef container, bool useObjectPoint, bool skipEdited,
                        const ElementSeen& seen = {});
  void Update() override;
  void Refresh() override;
  bool Rebuild() override;
  void DrawEndSymbols() override;
  void DeleteEndSymbols() override;

  bool RoundDucts() const override { return roundDucts_; }
  bool RectDucts() const override { return rectDucts_; }
  bool AnyElement() const override { return anyElement_; }

  void CollectEnds(int type, HostRef object, const ElementParams& record,
                   std::vector<ParamTest>& list);
  void KeepFreeEnds(const std::vector<ParamTest>& list);

 private:
  // An end read from an element (a scan's end), or filed by AddElement.
  // A scan's end is free when no other end of the scan coincides with it
  // and no element filed since has joined it; a filed end is free while it
  // lives.  The ends are listed in the order of their keys: the scan's by
  // the element's place and the end's number, the filed ones after them.
  struct Entry {
    ParamTest p;
    uint64_t key = 0;
    uint32_t meets = 0;  // other ends of the scan that coincide with it
    uint8_t added = 0;
    uint8_t covered = 0;
    uint8_t live = 1;
  };
  // An element whose ends were read: its place among the layer's elements
  // and its ends.
  struct Owner {
    uint64_t rank = 0;
    int type = 0;
    std::vector<uint32_t> ends;
  };
  static constexpr uint64_t kFiledKeys = uint64_t{1} << 62;

  static bool Free(const Entry& e) {
    return e.live && (e.added || (e.meets == 0 && !e.covered));
  }
  // Changes an entry, keeping the count of free ends.
  template <class Change>
  void Alter(uint32_t i, Change&& change);
  void Reset();
  uint32_t File(const ParamTest& p, uint64_t key, bool added);
  void Unfile(uint32_t i);
  // Calls visit(i) for each live entry that coincides with `p`.
  template <class Visit>
  void Coinciding(const ParamTest& p, Visit&& visit) const;
  void Compact();
  // Reads the ends of one object as a scan does; false when it has none
  // known (not an element of this build, or its block unreadable).
  bool ReadOwner(HostRef object, bool useObjectPoint, bool skipEdited,
                 std::vector<ParamTest>& ends, ElementParams* record = nullptr);
  void FileOwner(HostRef object, uint64_t rank, int type,
                 const std::vector<ParamTest>& ends);
  void UnfileOwner(HostRef object);
  // Scans the current layer's elements, as Update and Rebuild do first.
  void ScanLayer();
  // Undoes what AddElement filed since the last scan or refresh.
  void DropFiled();
  void DeleteOwnMarks();

  std::vector<Entry> entries_;
  EndGrid grid_;  // the live entries
  size_t freeCount_ = 0;
  size_t deadCount_ = 0;
  std::vector<uint32_t> covered_;  // scan ends AddElement joined
  std::vector<uint32_t> filed_;    // ends AddElement filed
  uint64_t nextFiled_ = 0;
  std::unordered_map<HostRef, Owner> owners_;
  uint64_t nextRank_ = 0;
  size_t elements_ = 0, rectCount_ = 0, roundCount_ = 0;
  // The layer scanned as a whole, when the ends can follow the library's
  // changes from there on.
  HostRef scannedLayer_ = 0;
  HostRef editedAtScan_ = 0;
  std::vector<HostRef> marks_;  // points Rebuild drew
  mutable std::vector<ParamTest> ends_;
  mutable bool endsStale_ = false;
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

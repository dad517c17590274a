// Command 113: the sheet-metal unfold of one round duct element or
// transition, handed to the host family's unfolding library Flatpat.rtw.
// The library is loaded for one call; the record and its material rows
// (a host array released through DelUserFunc) are freed on every path.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "elemparams.h"
#include "gdraft5.h"
#include "libexport.h"
#include "siblings.h"

// Free callback of the unfold records' host arrays: releases one MatParam
// row.
LIBEXPORT void LIBCALLBACK DelUserFunc(void* row);

// One unfold record with the host array of its material rows.  Starts all
// zero; owns the array (moved, never copied) and deletes it once.
template <class Record>
class UnfoldRecord {
 public:
  UnfoldRecord() { std::memset(&record_, 0, sizeof record_); }
  UnfoldRecord(const UnfoldRecord&) = delete;
  UnfoldRecord& operator=(const UnfoldRecord&) = delete;
  UnfoldRecord(UnfoldRecord&& other) noexcept : record_(other.record_) {
    other.record_.materials = 0;
  }
  UnfoldRecord& operator=(UnfoldRecord&& other) noexcept {
    if (this != &other) {
      Release();
      record_ = other.record_;
      other.record_.materials = 0;
    }
    return *this;
  }
  ~UnfoldRecord() { Release(); }

  Record& Get() { return record_; }
  const Record& Get() const { return record_; }
  // Creates the host array and appends one zeroed row per (kind, density)
  // pair, each with the factor 0.5 and the sheet thickness.
  void AddRows(std::initializer_list<std::pair<int16_t, float>> rows,
               float thickness);
  HostRef Rows() const { return record_.materials; }
  void Release() {
    const HostRef rows = record_.materials;
    record_.materials = 0;
    if (rows) HostArrayDelete(rows);
  }

 private:
  Record record_;
};

// Dispatches by element type: 5, 6, 7, 8, 9 and 14 have an unfold, any
// other type shows message 554.  `path` (255 bytes) receives the
// library's path.
void UnfoldElement(char* path, int type, ElementParams record);

void UnfoldRoundTee(char* path, float a1, float a2, float length,
                    float branchLength, float thickness);
void UnfoldConicTransition(char* path, float a1, float a2, float length,
                           float thickness);
void UnfoldSkewConicTransition(char* path, float a1, float a2, float length,
                               float thickness);
void UnfoldRoundElbow(char* path, float diameter, float radius, float code,
                      float thickness);
void UnfoldRectToRoundTransition(char* path, float p, float q, float d,
                                 float length, int code, float thickness);
void UnfoldRoundDuct(char* path, float diameter, float length, float thickness);

// The records as they are handed over (the builders above fill them so).
UnfoldRecord<TeeParamEx> MakeTeeParam(float a1, float a2, float length,
                                      float branchLength, float thickness);
UnfoldRecord<CutConicEx> MakeCutConic(float a1, float a2, float length,
                                      float thickness);
UnfoldRecord<CutConicSkewAxisEx> MakeCutConicSkewAxis(float a1, float a2,
                                                      float length,
                                                      float thickness);
UnfoldRecord<LeadConsEx> MakeLeadCons(float diameter, float radius, float code,
                                      float thickness);
UnfoldRecord<PasCirEx> MakePasCir(float p, float q, float d, float length,
                                  int code, float thickness);
UnfoldRecord<CutCylinderEx> MakeCutCylinder(float diameter, float length,
                                            float thickness);

// Full path of Flatpat.rtw: "Flatpat\Flatpat.rtw" in the host's libraries
// folder, else the file the user picks after message 552; false when the
// user cancels.
bool LocateFlatpatLibrary(char* path);

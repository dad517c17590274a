// Looking at the primitives the host recorded.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gdraft5.h"
#include "hostmodel.h"

namespace drawcheck {

// The data block of a macro object, byte for byte.
inline std::vector<uint8_t> Block(HostRef o) {
  std::vector<uint8_t> b(static_cast<size_t>(HostMacroDataSize(o)));
  HostReadMacroData(o, b.data(), static_cast<int>(b.size()));
  return b;
}

// The value stored at `offset` of a block.
template <class T>
T At(const std::vector<uint8_t>& b, size_t offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

// Objects of a kind in the active document, in the order they were drawn.
inline std::vector<host::Object> Drawn(int kind) {
  std::vector<host::Object> out;
  HostRef doc = host::TheModel().activeDoc;
  for (const auto& [ref, o] : host::TheModel().objects)
    if (o.kind == kind && o.doc == doc) out.push_back(o);
  return out;
}

inline size_t Count(int kind) { return Drawn(kind).size(); }

inline bool Near(double a, double b, double tol = 1e-6) {
  return std::fabs(a - b) <= tol;
}

// A line between the two points (either way round), in the style when one
// is given (style 0: any).
inline bool HasLine(double x1, double y1, double x2, double y2, int style = 0,
                    double tol = 1e-6) {
  for (const auto& o : Drawn(HOK_LINE)) {
    if (style && o.style != style) continue;
    const auto& g = o.g;
    bool fwd = Near(g[0], x1, tol) && Near(g[1], y1, tol) &&
               Near(g[2], x2, tol) && Near(g[3], y2, tol);
    bool back = Near(g[0], x2, tol) && Near(g[1], y2, tol) &&
                Near(g[2], x1, tol) && Near(g[3], y1, tol);
    if (fwd || back) return true;
  }
  return false;
}

inline std::string Lines() {
  std::string s;
  for (const auto& o : Drawn(HOK_LINE))
    s += "(" + std::to_string(o.g[0]) + "," + std::to_string(o.g[1]) + ")-(" +
         std::to_string(o.g[2]) + "," + std::to_string(o.g[3]) + ") s" +
         std::to_string(o.style) + "\n";
  return s;
}

}  // namespace drawcheck

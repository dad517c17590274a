// sibtext.h - small text helpers the sibling stand-ins share: Windows-1251
// texts from UTF-8 sources, numbers with a decimal comma, bounded copies of
// the fixed text fields of the records.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "hostdriver.h"

namespace sib {

// UTF-8 source text -> the Windows-1251 the host shows.
inline std::string T(const std::string& utf8) { return hostdrv::To1251(utf8); }

// A number with at most `decimals` decimals, trailing zeros dropped, a
// decimal comma ("0,5", "200", "-150").
inline std::string Num(double v, int decimals = 2) {
  if (!std::isfinite(v)) return "?";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  for (char& c : s)
    if (c == '.') c = ',';
  if (s == "-0") s = "0";
  return s;
}

// The text of a fixed field of `size` bytes: up to the first zero byte, or
// the whole field when it holds none.
inline std::string Field(const char* field, size_t size) {
  if (!field) return {};
  const void* end = std::memchr(field, 0, size);
  return std::string(field, end ? static_cast<const char*>(end) : field + size);
}

}  // namespace sib

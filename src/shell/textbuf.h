// Bounded texts in fixed character buffers.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

// Copies src into dst[size], cut to size - 1 bytes, always terminated.
inline void CopyText(char* dst, size_t size, const char* src) {
  if (!dst || size == 0) return;
  size_t n = 0;
  if (src)
    while (n < size - 1 && src[n]) ++n;
  std::memcpy(dst, src ? src : "", n);
  dst[n] = 0;
}

template <size_t N>
inline void CopyText(char (&dst)[N], const char* src) {
  CopyText(dst, N, src);
}

// Copies the text of a field of `srcSize` bytes, which may lack its
// terminator, into dst[size]: cut to size - 1 bytes, always terminated.
inline void CopyFieldText(char* dst, size_t size, const char* src,
                          size_t srcSize) {
  if (!dst || size == 0) return;
  size_t n = src ? strnlen(src, srcSize < size - 1 ? srcSize : size - 1) : 0;
  std::memcpy(dst, src ? src : "", n);
  dst[n] = 0;
}

// Puts a text into a stored field of `size` bytes: cut to size - 1 bytes,
// zeros after it, so the field's bytes depend on the text alone.
inline void PutFieldText(char* dst, size_t size, const char* src,
                         size_t srcSize = static_cast<size_t>(-1)) {
  if (!dst || size == 0) return;
  std::memset(dst, 0, size);
  CopyFieldText(dst, size, src, srcSize);
}

template <size_t N, size_t M>
inline void PutFieldText(char (&dst)[N], const char (&src)[M]) {
  PutFieldText(dst, N, src, M);
}

// Length of a text inside a field of `size` bytes that may lack its
// terminator.
inline size_t FieldLength(const char* field, size_t size) {
  return strnlen(field, size);
}

template <size_t N>
inline std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Joins parts into dst[size]; false (dst untouched) when the whole does not
// fit: a path that does not fit is never cut and then used.
inline bool ComposeText(char* dst, size_t size,
                        std::initializer_list<const char*> parts) {
  std::string all;
  for (const char* p : parts) all += p ? p : "";
  if (all.size() + 1 > size) return false;
  std::memcpy(dst, all.c_str(), all.size() + 1);
  return true;
}

// A path that names its place from the root: with a drive (':') or, on this
// machine, starting at '/'.
inline bool IsAbsolutePath(const std::string& p) {
  return p.find(':') != std::string::npos || (!p.empty() && p[0] == '/');
}

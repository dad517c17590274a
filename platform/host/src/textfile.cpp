// textfile.cpp - bounded line reader and number parsing for host files.
#include "textfile.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>

#include "hostinternal.h"

namespace host {

std::string MachinePath(const char* path) {
  return path ? NativePath(path) : std::string();
}

LineReader::LineReader(const std::string& path, size_t maxLine)
    : maxLine_(maxLine) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "rb");
  // Only regular files: a folder reads as nothing, a device may never end.
  struct stat st;
  // The check uses the descriptor already open, so it judges the very file that will be read. On
  // failure file_ goes back to null, which IsOpen and Next report as false.
  if (file_ && (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode))) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Next(std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  if (!file_) return false;
  // Reading one byte ahead tells the end of the file from an empty line: "a\n" gives one line, not
  // a second empty one.
  int c = std::getc(file_);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(file_)) {
    // Excess bytes are still consumed, so the next call starts at a true line start.
    if (line.size() < maxLine_)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The fields are views into the caller's text and must not outlive it. An empty line gives one
// empty field.
void SplitTabs(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      out.push_back(line.substr(start));
      return;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ParseDouble(std::string_view text, double& out) {
  text = Trim(text);
  if (text.empty() || text.size() > 64) return false;
  char buf[65] = {};
  size_t n = 0;
  // from_chars ignores the locale and knows only '.', hence the swap. "1,234.5" becomes "1.234.5",
  // parsing stops at the second point, and the text is refused.
  for (char c : text) buf[n++] = (c == ',') ? '.' : c;
  const char* first = buf;
  const char* last = buf + n;
  // from_chars takes no leading '+', so it is skipped here; without the '-' test "+-5" would pass
  // as -5.
  if (*first == '+') {
    ++first;
    if (first == last || *first == '-') return false;
  }
  // from_chars also takes "inf" and "nan"; a table has no use for them.
  char lead = (*first == '-' && first + 1 < last) ? first[1] : *first;
  if (!(lead >= '0' && lead <= '9') && lead != '.') return false;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInt64(std::string_view text, long long& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Overflow sets ec, while "1.0" stops at the point; both leave out untouched.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

}  // namespace host

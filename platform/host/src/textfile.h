// textfile.h - bounded reading of the host's own text files (tables, the
// attribute library, style libraries).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// This machine's path of a path the library gives ('\' separators -> '/').
// A null pointer gives "".
std::string MachinePath(const char* path);

// Reads a file line by line without trusting it: LF and CRLF end a line, a
// missing final newline is fine, and a line longer than `maxLine` bytes is
// reported as too long (its first maxLine bytes kept, the rest skipped).
class LineReader {
 public:
  explicit LineReader(const std::string& path, size_t maxLine = 65536);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False when the file cannot be read or is not a regular file.
  bool IsOpen() const { return file_ != nullptr; }
  // Next line (without its end); false at the end of the file.
  bool Next(std::string& line, bool& tooLong);

 private:
  FILE* file_ = nullptr;
  size_t maxLine_;
};

// Splits at TAB; empty fields are kept.
void SplitTabs(std::string_view line, std::vector<std::string_view>& out);

// Whole-text number parsing ("C" rules, blanks around allowed, ',' taken as
// a decimal point).  False when the text is not entirely one finite number.
bool ParseDouble(std::string_view text, double& out);
bool ParseInt64(std::string_view text, long long& out);

}  // namespace host

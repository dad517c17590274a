// editor.cpp - Brisora.exe: the catalogue-database editor, the least of it.
//
// Started by the library (command 110) with its own path as the only
// argument (or "splash_rtw" after it), it is a window program: it stays up
// until it is ended (SIGTERM / SIGINT, or when the program that started it
// ends) and ends quietly.  The host finds its window by the class
// "TApplication" and the title "Brisora" (its file name).  It never reads
// its standard input, which belongs to whoever started it.
//
// Run by hand it also edits a database:
//   Brisora.exe --list PROJECT.pbd
//       the database's title (line 1 from its 23rd character) and its
//       table files (every PROJECT.lNN beside it, NN the element type)
//       with their row counts;
//   Brisora.exe --set TABLE ROW COLUMN VALUE
//       sets one cell of a table file: ROW counts the table's rows (lines
//       that are not empty and do not start with ';') from 1, COLUMN the
//       tab-separated columns from 1; VALUE is UTF-8 and is stored in
//       Windows-1251.  The file is written to a temporary file and renamed,
//       so a failure leaves it as it was; its line ends are kept.
// Console texts are UTF-8; exit status 0 on success, 2 on bad use or input.
#include <iconv.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "wholefile.h"

namespace {

constexpr size_t kMaxFile = 16u << 20;
constexpr size_t kMaxTitleLine = 4096;

std::string Convert(const std::string& s, const char* to, const char* from,
                    bool* ok) {
  *ok = true;
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) {
    *ok = false;
    return s;
  }
  std::string out(s.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(s.data());
  size_t inLeft = s.size();
  char* o = out.data();
  size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == (size_t)-1) *ok = false;
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}
std::string Utf8(const std::string& cp1251) {
  bool ok;
  return Convert(cp1251, "UTF-8", "CP1251", &ok);
}

bool ReadFile(const std::string& path, std::string& data, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = "cannot open " + path;
    return false;
  }
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  if (size < 0 || (size_t)size > kMaxFile) {
    why = path + " is too large";
    return false;
  }
  f.seekg(0);
  data.assign((size_t)size, '\0');
  f.read(data.data(), size);
  if (f.gcount() != size) {
    why = "cannot read " + path;
    return false;
  }
  return true;
}

bool IsRow(const std::string& line) {
  std::string s = line;
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return !s.empty() && s[0] != ';' &&
         s.find_first_not_of(" \t") != std::string::npos;
}

std::vector<std::string> Lines(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    if (nl == std::string::npos) nl = data.size();
    lines.push_back(data.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

// The element types whose table files lie beside the database: the files
// "<base>.lNN", NN the type's code in two digits or more.
std::vector<int> TableTypes(const std::string& base) {
  namespace fs = std::filesystem;
  const fs::path path(base);
  const std::string prefix = path.filename().string() + ".l";
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::set<int> types;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() < prefix.size() + 2 || name.size() > prefix.size() + 4 ||
        name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const int type = std::atoi(digits.c_str());
    char canonical[16];
    std::snprintf(canonical, sizeof canonical, "%02d", type);
    if (type > 0 && digits == canonical) types.insert(type);
  }
  return {types.begin(), types.end()};
}

int List(const std::string& pbd) {
  std::string data, why;
  if (!ReadFile(pbd, data, why)) {
    std::cerr << "Brisora: " << why << "\n";
    return 2;
  }
  std::string first = data.substr(0, data.find('\n'));
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (first.size() > kMaxTitleLine || first.size() < 22) {
    std::cerr << "Brisora: " << pbd << " is not a project database\n";
    return 2;
  }
  std::cout << "title\t" << Utf8(first.substr(22)) << "\n";
  std::string base = pbd;
  size_t dot = base.find_last_of('.');
  size_t slash = base.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    base.resize(dot);
  for (int t : TableTypes(base)) {
    char ext[16];
    std::snprintf(ext, sizeof ext, ".l%02d", t);
    std::string table;
    if (!ReadFile(base + ext, table, why)) continue;
    size_t rows = 0;
    for (const std::string& l : Lines(table)) rows += IsRow(l);
    std::cout << "table\t" << t << "\t" << rows << "\n";
  }
  return 0;
}

int Set(const std::string& path, const std::string& rowText,
        const std::string& colText, const std::string& valueUtf8) {
  char* end = nullptr;
  long row = std::strtol(rowText.c_str(), &end, 10);
  bool rowOk = *end == 0 && row >= 1 && row <= 1000000;
  long col = std::strtol(colText.c_str(), &end, 10);
  bool colOk = *end == 0 && col >= 1 && col <= 1000;
  if (!rowOk || !colOk) {
    std::cerr << "Brisora: row and column are numbers from 1\n";
    return 2;
  }
  bool ok;
  std::string value = Convert(valueUtf8, "CP1251", "UTF-8", &ok);
  if (!ok || value.find_first_of("\t\r\n") != std::string::npos) {
    std::cerr << "Brisora: the value has a tab, a line end or a character "
                 "Windows-1251 lacks\n";
    return 2;
  }
  std::string data, why;
  if (!ReadFile(path, data, why)) {
    std::cerr << "Brisora: " << why << "\n";
    return 2;
  }
  std::vector<std::string> lines = Lines(data);
  long seen = 0;
  bool done = false;
  for (std::string& line : lines) {
    if (!IsRow(line) || ++seen != row) continue;
    bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    std::vector<std::string> cols;
    size_t a = 0;
    for (;;) {
      size_t t = line.find('\t', a);
      cols.push_back(line.substr(a, t == std::string::npos ? t : t - a));
      if (t == std::string::npos) break;
      a = t + 1;
    }
    if ((size_t)col > cols.size()) {
      std::cerr << "Brisora: row " << row << " has " << cols.size()
                << " columns\n";
      return 2;
    }
    cols[col - 1] = value;
    line.clear();
    for (size_t i = 0; i < cols.size(); ++i) line += (i ? "\t" : "") + cols[i];
    if (cr) line += '\r';
    done = true;
    break;
  }
  if (!done) {
    std::cerr << "Brisora: the table has " << seen << " rows\n";
    return 2;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i)
    out += lines[i] + (i + 1 < lines.size() || data.back() == '\n' ? "\n" : "");
  if (WriteWholeFile(path, out) != 0) {
    std::cerr << "Brisora: cannot write " << path << "\n";
    return 2;
  }
  return 0;
}

// The window program: waits until it is told to end.
int Run() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  // End with the program that started us, never linger as an orphan.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() == 1) return 0;
  int sig = 0;
  sigwait(&set, &sig);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || (args.size() == 1 && args[0] == "splash_rtw"))
    return Run();
  if (args[0] == "--list" && args.size() == 2) return List(args[1]);
  if (args[0] == "--set" && args.size() == 5)
    return Set(args[1], args[2], args[3], args[4]);
  std::cerr << "usage: Brisora.exe [splash_rtw]\n"
               "       Brisora.exe --list PROJECT.pbd\n"
               "       Brisora.exe --set TABLE ROW COLUMN VALUE\n";
  return 2;
}

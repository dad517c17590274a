// rcgen - compiles the library's resource sources (string table, menus,
// cursors; UTF-8 text) into a C++ source that serves them in Windows-1251
// through ModuleResources(), and the string ids that carry a name into a
// header of named constants (`ids::kLargerSideText`).
//
//   rcgen <strings.txt> <menus.txt> <output.cpp> [<ids.h>]
//
// A string line is `<id><TAB>"<text>"` or `<id><TAB><Name><TAB>"<text>"`.
//
// Any error names the file and line and writes no output.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Failure {
  std::string what;
};

[[noreturn]] void Fail(const std::string& file, int line,
                       const std::string& what) {
  throw Failure{file + ":" + std::to_string(line) + ": " + what};
}

std::string To1251(const std::string& utf8, const std::string& file, int line) {
  iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail(file, line, "no iconv");
  std::string out(utf8.size() * 2 + 1, '\0');
  char* src = const_cast<char*>(utf8.data());
  size_t left = utf8.size();
  char* dst = out.data();
  size_t room = out.size();
  size_t r = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1))
    Fail(file, line, "text cannot be written in Windows-1251");
  out.resize(out.size() - room);
  return out;
}

// Reads a quoted text starting at s[pos] == '"'.
std::string Quoted(const std::string& s, size_t& pos, const std::string& file,
                   int line) {
  if (pos >= s.size() || s[pos] != '"')
    Fail(file, line, "a quoted text expected");
  std::string out;
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\' && pos + 1 < s.size()) {
      char n = s[++pos];
      out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
      continue;
    }
    out += c;
  }
  Fail(file, line, "the text has no closing quote");
}

std::string CLiteral(const std::string& bytes) {
  std::string out = "\"";
  char buf[8];
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

// Reads a C++ identifier starting at s[pos].
std::string Identifier(const std::string& s, size_t& pos,
                       const std::string& file, int line) {
  auto head = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (pos >= s.size() || !head(s[pos]))
    Fail(file, line, "a name or a quoted text expected");
  size_t start = pos;
  while (pos < s.size() && (head(s[pos]) || (s[pos] >= '0' && s[pos] <= '9')))
    ++pos;
  return s.substr(start, pos - start);
}

// Writes a whole file through a temporary one, so that a failed run leaves
// no half-written output.
void WriteFile(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o) Fail(path, 0, "cannot be written");
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0)
    Fail(path, 0, "cannot be written");
}

bool Skip(const std::string& line) {
  size_t p = line.find_first_not_of(" \t\r");
  return p == std::string::npos || line[p] == ';';
}

struct Item {
  int level, command, flags;
  std::string text;
};
struct Cursor {
  int id, x, y;
  std::string name;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr
        << "usage: rcgen <strings.txt> <menus.txt> <output.cpp> [<ids.h>]\n";
    return 2;
  }
  try {
    std::map<int, std::string> strings;
    std::map<std::string, int> names;
    {
      std::ifstream in(argv[1]);
      if (!in) Fail(argv[1], 0, "cannot be read");
      std::string line;
      int n = 0;
      while (std::getline(in, line)) {
        ++n;
        if (Skip(line)) continue;
        size_t pos = 0;
        int id = std::stoi(line, &pos);
        pos = line.find_first_not_of(" \t", pos);
        if (pos != std::string::npos && line[pos] != '"') {
          std::string name = Identifier(line, pos, argv[1], n);
          if (!names.emplace(name, id).second)
            Fail(argv[1], n, "name " + name + " twice");
        }
        pos = line.find('"', pos);
        if (pos == std::string::npos)
          Fail(argv[1], n, "a quoted text expected");
        std::string text = Quoted(line, pos, argv[1], n);
        if (strings.count(id))
          Fail(argv[1], n, "id " + std::to_string(id) + " twice");
        strings[id] = To1251(text, argv[1], n);
      }
    }
    std::map<int, std::vector<Item>> menus;
    std::vector<Cursor> cursors;
    {
      std::ifstream in(argv[2]);
      if (!in) Fail(argv[2], 0, "cannot be read");
      std::string line;
      int n = 0, menu = 0;
      while (std::getline(in, line)) {
        ++n;
        if (Skip(line)) continue;
        std::istringstream ls(line);
        std::string w;
        ls >> w;
        if (w == "menu") {
          if (menu) Fail(argv[2], n, "menu inside a menu");
          if (!(ls >> menu) || menus.count(menu))
            Fail(argv[2], n, "bad menu id");
          menus[menu];
        } else if (w == "end") {
          if (!menu) Fail(argv[2], n, "end without menu");
          menu = 0;
        } else if (w == "cursor") {
          Cursor c;
          if (!(ls >> c.id >> c.x >> c.y)) Fail(argv[2], n, "bad cursor");
          size_t pos = line.find('"');
          c.name = To1251(Quoted(line, pos, argv[2], n), argv[2], n);
          cursors.push_back(c);
        } else {
          if (!menu) Fail(argv[2], n, "item outside a menu");
          Item it{std::stoi(w), 0, 0, ""};
          std::string what;
          ls >> what;
          if (what == "popup") {
            it.flags = 1;
          } else if (what == "separator") {
            it.flags = 2;
          } else {
            it.command = std::stoi(what);
          }
          size_t pos = line.find('"');
          if (pos != std::string::npos)
            it.text = To1251(Quoted(line, pos, argv[2], n), argv[2], n);
          menus[menu].push_back(it);
        }
      }
      if (menu)
        Fail(argv[2], n, "menu " + std::to_string(menu) + " has no end");
    }

    std::ostringstream out;
    out << "// Generated by tools/rcgen from src/resources; do not edit.\n"
           "#include \"rtwres.h\"\n\nnamespace {\n"
           "const ResString kStrings[] = {\n";
    for (auto& [id, text] : strings)
      out << "    {" << id << ", " << CLiteral(text) << "},\n";
    if (strings.empty()) out << "    {0, \"\"},\n";
    out << "};\n";
    for (auto& [id, items] : menus) {
      out << "const ResMenuItem kMenu" << id << "[] = {\n";
      for (auto& it : items)
        out << "    {" << it.level << ", " << it.command << ", " << it.flags
            << ", " << CLiteral(it.text) << "},\n";
      if (items.empty()) out << "    {0, 0, 2, \"\"},\n";
      out << "};\n";
    }
    out << "const ResMenu kMenus[] = {\n";
    for (auto& [id, items] : menus)
      out << "    {" << id << ", " << items.size() << ", kMenu" << id << "},\n";
    if (menus.empty()) out << "    {0, 0, nullptr},\n";
    out << "};\nconst ResCursor kCursors[] = {\n";
    for (auto& c : cursors)
      out << "    {" << c.id << ", " << c.x << ", " << c.y << ", "
          << CLiteral(c.name) << "},\n";
    if (cursors.empty()) out << "    {0, 0, 0, \"\"},\n";
    out << "};\nconst ResourceDirectory kDirectory = {1, " << strings.size()
        << ", kStrings, " << menus.size() << ", kMenus, " << cursors.size()
        << ", kCursors};\n}  // namespace\n\n"
        << "extern \"C\" __attribute__((visibility(\"default\"))) const "
           "ResourceDirectory* ModuleResources() {\n  return &kDirectory;\n}\n";

    if (argc == 5) {
      std::ostringstream ids;
      ids << "// Generated by tools/rcgen from src/resources/strings.txt; do "
             "not edit.\n// The named ids of the library's string table.\n"
             "#pragma once\n\nnamespace ids {\n";
      for (auto& [name, id] : names)
        ids << "inline constexpr int " << name << " = " << id << ";\n";
      ids << "}  // namespace ids\n";
      WriteFile(argv[4], ids.str());
    }
    WriteFile(argv[3], out.str());
  } catch (const Failure& f) {
    std::cerr << "rcgen: " << f.what << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "rcgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

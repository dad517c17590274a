#include "script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace sketra {

namespace {

const std::set<std::string> kSteps = {
    "library", "unload",   "hostfolder", "showmenu",  "new",
    "open",    "save",     "close",      "render",    "command",
    "expect",  "activate", "edit",       "selection", "drag",
    "echo",    "zoom",     "scale",      "log",       "written"};

const std::set<std::string> kDialogVerbs = {
    "set", "select", "check", "click", "key", "cell", "page", "updown", "focus",
    "dblclick", "popup", "see", "mousedown", "mouseup", "mousemove", "scroll",
    "wheel", "list",
    // A picture of a control's canvas for a person to look at.
    "svg"};

// How deep included files may include others (a file that includes itself
// stops here).
constexpr int kIncludeDepth = 8;
// How many lines a script may run to with its includes, each included file
// counted as often as it is included: a few files that include each other
// many times over would otherwise take minutes and gigabytes to read.
constexpr long kMaxLines = 200000;

// A script's word as a message shows it: printable text and whole UTF-8
// characters as they are, every other byte as \xNN, and no more than 40
// characters of it.
std::string Shown(const std::string& word) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  size_t chars = 0, i = 0;
  for (; i < word.size() && chars < 40; ++chars) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    size_t len = c >= 0x20 && c < 0x7f ? 1
                 : (c >> 5) == 6       ? 2
                 : (c >> 4) == 14      ? 3
                 : (c >> 3) == 30      ? 4
                                       : 0;
    for (size_t k = 1; k < len; ++k)
      if (i + k >= word.size() ||
          (static_cast<unsigned char>(word[i + k]) & 0xC0) != 0x80)
        len = 0;
    if (len == 0) {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
      ++i;
    } else {
      out.append(word, i, len);
      i += len;
    }
  }
  if (i < word.size()) out += "...";
  return out;
}

// Whether every quoted word of the line is closed.
bool QuotesClosed(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted && i + 1 < line.size())
      ++i;
    else if (line[i] == '"')
      quoted = !quoted;
  }
  return !quoted;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Replaces every $NAME by its value; false with the name in `unknown` when
// the line uses a variable that is not set.
bool Substitute(const std::string& s,
                const std::vector<std::pair<std::string, std::string>>& vars,
                std::string& out, std::string& unknown) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    if (s[i] != '$' || i + 1 >= s.size() || !NameChar(s[i + 1])) {
      out += s[i++];
      continue;
    }
    // The longest variable name that starts here, so $OUTDIR is not taken
    // for $OUT.
    const std::string* value = nullptr;
    size_t length = 0;
    for (const auto& [name, v] : vars)
      if (name.size() > length && s.compare(i + 1, name.size(), name) == 0) {
        value = &v;
        length = name.size();
      }
    if (!value) {
      size_t end = i + 1;
      while (end < s.size() && NameChar(s[end])) ++end;
      unknown = s.substr(i, end - i);
      return false;
    }
    out += *value;
    i += 1 + length;
  }
  return true;
}

// The line without its comment: a '#' that starts a word outside quotes.
std::string WithoutComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted && i + 1 < line.size()) {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == '#' && !quoted &&
               (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

}  // namespace

bool ReadScript(const std::string& path, std::string& text,
                std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = path + " is a folder, not a script";
    return false;
  }
  std::ifstream f(path, std::ios::binary);
  std::stringstream body;
  if (f) body << f.rdbuf();
  if (!f || f.bad()) {
    error = "cannot read " + path;
    return false;
  }
  text = body.str();
  return true;
}

bool ParseNumber(const std::string& s, double& v) {
  // Decimal digits with an optional sign, point and exponent; nothing else
  // (no "nan", "inf", hexadecimal or trailing letters).
  size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t e = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == e) return false;
  }
  if (i != s.size()) return false;
  errno = 0;
  double d = std::strtod(s.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
    return false;
  v = d;
  return true;
}

bool ParseWholeNumber(const std::string& s, int& v) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  v = std::stoi(s);
  return true;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i];
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        w += line[i++];
    }
    words.push_back(w);
  }
  return words;
}

namespace {

bool ParseInto(const std::string& text,
               const std::vector<std::pair<std::string, std::string>>& vars,
               Script& out, std::string& error, const std::string& folder,
               const std::string& file, int depth, long& lines) {
  using K = hostdrv::ScriptItem;
  // A byte-order mark some editors put before UTF-8 text is no word.
  const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
  std::istringstream in(bom ? text.substr(3) : text);
  std::string raw;
  int n = 0;
  // Steps of this file start here: answers never go to an included step.
  size_t first = out.steps.size();
  bool afterInclude = false;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++n;
    if (++lines > kMaxLines)
      return fail("the script runs to more than " + std::to_string(kMaxLines) +
                  " lines with its includes");
    std::string line = Trim(WithoutComment(raw));
    if (line.empty()) continue;
    std::string substituted, unknown;
    if (!Substitute(line, vars, substituted, unknown))
      return fail("the variable " + unknown + " is not set");
    if (!QuotesClosed(substituted)) return fail("a quote is not closed");
    std::vector<std::string> w = SplitWords(substituted);
    if (w.empty()) continue;
    const std::string& verb = w[0];
    std::vector<std::string> args(w.begin() + 1, w.end());

    if (verb == "include") {
      if (args.size() != 1) return fail("include needs one file");
      if (depth >= kIncludeDepth)
        return fail("include " + args[0] + " nests too deep");
      namespace fs = std::filesystem;
      fs::path path = args[0];
      if (path.is_relative()) path = fs::path(folder) / path;
      std::string body, why;
      if (!ReadScript(path.string(), body, why)) return fail(why);
      if (!ParseInto(body, vars, out, why, path.parent_path().string(), args[0],
                     depth + 1, lines))
        return fail(args[0] + ": " + why);
      afterInclude = true;
      continue;
    }
    if (kSteps.count(verb)) {
      Step s;
      s.verb = verb;
      s.args = args;
      s.line = n;
      s.file = file;
      s.folder = folder;
      out.steps.push_back(s);
      afterInclude = false;
      continue;
    }
    if (out.steps.size() == first || afterInclude)
      return fail("'" + Shown(verb) + "' answers nothing: put it after a step");
    auto& answers = out.steps.back().answers;
    K item;
    item.line = n;
    if (verb == "move" || verb == "pick") {
      item.kind = verb == "move" ? K::Move : K::Pick;
      if (args.size() != 2 || !ParseNumber(args[0], item.x) ||
          !ParseNumber(args[1], item.y))
        return fail(verb + " needs two numbers: x y");
    } else if (verb == "menu") {
      item.kind = K::Menu;
      if (args.size() != 1 || !ParseWholeNumber(args[0], item.number))
        return fail("menu needs a command number");
    } else if (verb == "zoomed") {
      // The window zoomed to the factor while the step's cursor request
      // runs (the step "zoom" sets it between steps).
      item.kind = K::Zoom;
      if (args.size() != 1 || !ParseNumber(args[0], item.x) || item.x <= 0)
        return fail("zoomed needs a factor above zero");
    } else if (verb == "cancel") {
      item.kind = K::Cancel;
    } else if (verb == "dialog") {
      item.kind = K::Dialog;
      if (args.size() != 1) return fail("dialog needs the form's name");
      item.text = args[0];
    } else if (verb == "answer") {
      item.kind = K::Answer;
      static const std::set<std::string> ok = {"yes", "no", "cancel", "ok"};
      if (args.size() != 1 || !ok.count(args[0]))
        return fail("answer is yes, no, cancel or ok");
      item.text = args[0];
    } else if (verb == "file" || verb == "folder") {
      item.kind = verb == "file" ? K::File : K::Folder;
      if (args.size() != 1) return fail(verb + " needs a path or 'cancel'");
      item.text = args[0] == "cancel" ? "" : args[0];
    } else if (kDialogVerbs.count(verb)) {
      if (answers.empty() || answers.back().kind != K::Dialog)
        return fail("'" + verb + "' must follow a 'dialog' line");
      // "list" prints the form's controls and takes no control.
      if (verb == "list" && !args.empty()) return fail("list takes no words");
      if (verb != "list" && args.empty())
        return fail(verb + " needs a control name");
      K::Action a;
      // "see CONTROL PROPERTY VALUE" checks a control (the form's expect).
      a.verb = verb == "see" ? "expect" : verb;
      if (!args.empty()) a.control = args[0];
      for (size_t i = 1; i < args.size(); ++i)
        a.arg += (i > 1 ? " " : "") + args[i];
      a.line = n;
      answers.back().actions.push_back(a);
      continue;
    } else {
      return fail("unknown word '" + Shown(verb) + "'");
    }
    answers.push_back(item);
  }
  return true;
}

}  // namespace

bool ParseScript(const std::string& text,
                 const std::vector<std::pair<std::string, std::string>>& vars,
                 Script& out, std::string& error, const std::string& folder) {
  long lines = 0;
  return ParseInto(text, vars, out, error, folder, "", 0, lines);
}

}  // namespace sketra

#include "script.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace sketra {

namespace {

const std::set<std::string> kSteps = {
    "library", "unload",    "hostfolder", "showmenu", "new",    "open",
    "save",    "close",     "render",     "command",  "expect", "activate",
    "edit",    "selection", "drag",       "echo"};

const std::set<std::string> kDialogVerbs = {
    "set", "select", "check", "click", "key", "cell", "page", "updown", "focus",
    "dblclick", "popup", "see", "mousedown", "mouseup", "mousemove", "scroll",
    "wheel", "list",
    // A picture of a control's canvas for a person to look at.
    "svg"};

// How deep included files may include others (a file that includes itself
// stops here).
constexpr int kIncludeDepth = 8;

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string Substitute(
    const std::string& s,
    const std::vector<std::pair<std::string, std::string>>& vars) {
  std::string out = s;
  // Longer names first, so $OUTDIR is not taken for $OUT.
  auto sorted = vars;
  std::sort(sorted.begin(), sorted.end(),
            [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
  for (auto& [name, value] : sorted) {
    std::string key = "$" + name;
    for (size_t p = out.find(key); p != std::string::npos;
         p = out.find(key, p + value.size()))
      out.replace(p, key.size(), value);
  }
  return out;
}

bool ToDouble(const std::string& s, double& v) {
  try {
    size_t n = 0;
    v = std::stod(s, &n);
    return n == s.size();
  } catch (...) {
    return false;
  }
}

bool ToInt(const std::string& s, int& v) {
  try {
    size_t n = 0;
    v = std::stoi(s, &n);
    return n == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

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
               const std::string& file, int depth) {
  using K = hostdrv::ScriptItem;
  std::istringstream in(text);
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
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = SplitWords(Substitute(line, vars));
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
      std::ifstream f(path, std::ios::binary);
      if (!f) return fail("cannot read " + path.string());
      std::stringstream body;
      body << f.rdbuf();
      std::string why;
      if (!ParseInto(body.str(), vars, out, why, path.parent_path().string(),
                     args[0], depth + 1))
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
      return fail("'" + verb + "' answers nothing: put it after a step");
    auto& answers = out.steps.back().answers;
    K item;
    item.line = n;
    if (verb == "move" || verb == "pick") {
      item.kind = verb == "move" ? K::Move : K::Pick;
      if (args.size() != 2 || !ToDouble(args[0], item.x) ||
          !ToDouble(args[1], item.y))
        return fail(verb + " needs two numbers: x y");
    } else if (verb == "menu") {
      item.kind = K::Menu;
      if (args.size() != 1 || !ToInt(args[0], item.number))
        return fail("menu needs a command number");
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
      return fail("unknown word '" + verb + "'");
    }
    answers.push_back(item);
  }
  return true;
}

}  // namespace

bool ParseScript(const std::string& text,
                 const std::vector<std::pair<std::string, std::string>>& vars,
                 Script& out, std::string& error, const std::string& folder) {
  return ParseInto(text, vars, out, error, folder, "", 0);
}

}  // namespace sketra

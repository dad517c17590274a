// Scenario scripts of the host program: what a person does, line by line.
#pragma once

#include <string>
#include <vector>

#include "hostdriver.h"

namespace sketra {

// One top-level step of a script.
struct Step {
  std::string verb;               // "library", "new", "command", ...
  std::vector<std::string> args;  // UTF-8, variables already substituted
  int line = 0;
  // The file the step was read from, as an `include` named it; empty for
  // the script that was run.
  std::string file;
  // That file's folder: `include` and expected files are found from it.
  std::string folder;
  // Answers given to what the step asks (for "command" and "open"...).
  std::vector<hostdrv::ScriptItem> answers;
};

struct Script {
  std::vector<Step> steps;
};

// Parses a script; on failure returns false with "line N: why" in error.
// $NAME in arguments is replaced from vars (NAME=value).  `folder` is the
// script's folder: a step `include FILE` reads FILE (relative to it, unless
// absolute) and takes its steps in its place.
bool ParseScript(const std::string& text,
                 const std::vector<std::pair<std::string, std::string>>& vars,
                 Script& out, std::string& error,
                 const std::string& folder = ".");

// Reads a script or an included file whole; false with why in `error` when
// it cannot be read or is a folder.
bool ReadScript(const std::string& path, std::string& text, std::string& error);

// The largest coordinate or distance a script may give, in drawing units.
constexpr double kMaxCoordinate = 1e9;

// A number word of a script: a decimal number (sign, point and exponent
// allowed) no larger than kMaxCoordinate, and nothing else.
bool ParseNumber(const std::string& s, double& v);
// A whole number word: digits only.
bool ParseWholeNumber(const std::string& s, int& v);

// Splits a line into words; "quoted words" keep their blanks.
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace sketra

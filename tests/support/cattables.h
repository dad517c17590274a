// Catalogue tables of a project database as a test writes them, named by
// the library's own rule for the table file of an element type.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cattables {

// The table file of `type` in the project database `base` (its path
// without extension).
std::string Path(const std::string& base, int type);

// Writes the table of `type`: a comment line, then one row a line
// (columns split by tabs).
void Write(const std::string& base, int type,
           const std::vector<std::string>& rows);

// Writes the table of `type` as the text given, byte for byte.
void WriteText(const std::string& base, int type, const std::string& text);

// Makes the file `from` the table of `type` (an empty path removes it).
void Install(const std::string& base, int type,
             const std::filesystem::path& from);

// The sample table of `type` that comes with the library (data/DBase).
std::filesystem::path Sample(int type);

}  // namespace cattables

/*
 * Reads the materials file into the context's list and finds entries by code. ParseMaterials gives
 * each line its meaning by its distance from the last header line.
 */
#include "docmaterials.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "doccontext.h"
#include "globalvent.h"
#include "lifetime.h"
#include "nativepath.h"
#include "servisv.h"
#include "textbuf.h"

namespace {

constexpr size_t kLineLength = 254;
constexpr const char* kMaterialsFile = "Brisora.mtr";

// A record starts at a line holding both marks; the file's first line
// always starts the first record.
bool IsHeaderLine(const std::string& line) {
  return line.find("//") != std::string::npos &&
         line.find(":-----") != std::string::npos;
}

}  // namespace

// The counter is 0 on a header, 1 on the code, 2 and 3 on texts and 4 to 6 on numbers; it stops at
// 7, so further lines are ignored until the next header. A record is stored when the next header
// arrives, and the last one after the loop.
std::vector<CParamMat> ParseMaterials(std::istream& in) {
  std::vector<CParamMat> out;
  CParamMat current;
  int counter = 0;
  bool started = false, justAppended = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Cutting comes before the header test, so marks beyond 254 characters do not start a record.
    if (line.size() > kLineLength) line.resize(kLineLength);
    if (IsHeaderLine(line)) counter = 0;
    switch (counter) {
      case 0:
        if (started) {
          out.push_back(current);
          current = CParamMat();
          // Stays set until a code line follows, so a later header that ends the file adds no
          // empty record.
          justAppended = true;
        } else {
          started = true;
        }
        break;
      case 1:
        current.code = static_cast<int32_t>(std::atol(line.c_str()));
        justAppended = false;
        break;
      case 2:
        CopyText(current.name, line.c_str());
        break;
      case 3:
        CopyText(current.text2, line.c_str());
        break;
      case 4:
        current.value4 = static_cast<float>(std::strtod(line.c_str(), nullptr));
        break;
      case 5:
        current.density =
            static_cast<float>(std::strtod(line.c_str(), nullptr));
        break;
      case 6:
        current.thickness =
            static_cast<float>(std::strtod(line.c_str(), nullptr));
        break;
      default:
        break;
    }
    if (counter < 7) ++counter;
  }
  if (!justAppended) out.push_back(current);
  return out;
}

void ReadMaterials(DocContext* context) {
  char path[255];
  CopyText(path, kMaterialsFile);
  if (!GlobalVent->LocateFile(path)) return;
  // Binary mode can leave a carriage return at the line end, which ParseMaterials strips.
  std::ifstream in(NativeFilePath(path), std::ios::binary);
  if (!in) return;
  context->materials = ParseMaterials(in);
}

int FindMaterial(const DocContext* context, int code) {
  for (size_t i = 0; i < context->materials.size(); ++i) {
    const int32_t c = context->materials[i].code;
    if (c == code) return static_cast<int>(i);
  }
  return -1;
}

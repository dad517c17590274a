// The materials list of the documents: Brisora.mtr read into the command
// object, looked up by material code.
#pragma once

#include <istream>
#include <vector>

#include "elemparams.h"

class DocContext;

// Fills the context's materials from Brisora.mtr; a file that is not found
// leaves the list as it was.
void ReadMaterials(DocContext* context);
// The materials of a materials file's text, in file order.
std::vector<CParamMat> ParseMaterials(std::istream& in);
// Index of the first material with the code, -1 when none.
int FindMaterial(const DocContext* context, int code);

// Specifications: the bill of materials of one system (command 109) or the
// summary of all systems (command 114) as a host specification document.
#pragma once

#include <string>

#include "elemparams.h"

class DocContext;

// 1 when the document was made; 0 when the active document is no model.
int MakeSpecification(DocContext* context, int kind, int number, bool summary);
int BuildSpecification(DocContext* context, int kind, int number, bool summary);
// The name text and, for a summary, the second text of one element (255
// bytes each).
void SpecificationRowText(DocContext* context, int type, ElementParams record,
                          char* name, char* second, bool summary);
// "Заднее присоединение" for 0, "Левое/Правое ..." 1, "Верхнее/Нижнее ..." 2.
std::string ConnectionText(void* ignored, short variant);
// The title of a catalogue database, from the first line of its ".pbd"
// (cached in the context for the whole command); " " when none.
std::string DatabaseTitle(DocContext* context, const char* database);
// The title in the first line of a ".pbd" file (from its 23rd character);
// " " when the file does not read or the line is shorter.
std::string ReadDatabaseTitle(const std::string& pbdPath);
// Types 10, 11, 12, 15 and 21..30: no unfold area in the note column.
bool IsEquipmentType(void* ignored, int type);
// Running metres as whole metres: a part of a metre counts as a whole one
// unless it is within 0.01 of the whole; below 0.5 m one metre.
int WholeMetres(double quantity);
// A name part of a file name: the characters a file name cannot hold
// (\ / : * ? " < > | and control characters) become '_'.
std::string SafeFileName(const std::string& text);
// printf into a text of the documents (at most 1023 bytes).
std::string PrintfText(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

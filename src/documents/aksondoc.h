// The axonometric diagram of one system (command 107): a new drawing (a
// fragment from a fragment model) in the project folder, every element of
// the system drawn obliquely inside a macro object of its own that stores
// the element's whole record.
#pragma once

#include <set>
#include <string>

#include "configrec.h"
#include "elemparams.h"

class DocContext;

// 1 when the diagram was built and saved, 0 otherwise.
int BuildAxonometricDiagram(DocContext* context, ParamView view,
                            int command_id);
// The designation of an element just stored in the diagram, by its type:
// flagged straight ducts, fans always, terminals, dampers, chambers and
// silencers once for each catalogue mark (`marks` holds the marks already
// designated).  True when one was drawn.
bool DesignateDiagramElement(DocContext* context, int type,
                             ElementParams record,
                             std::set<std::string>* marks);
// Brings the points of a record on a vertical-section layer whose section
// angle is `angle` back into model coordinates.
void SectionToModel(ElementParams* record, double angle);
// The diagram's file path for a system ("" when it does not fit).
std::string AxonometricDiagramPath(int kind, int number, bool fragment);

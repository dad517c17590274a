// The element factory: element objects for type codes.
#pragma once

#include <cstdint>

bool IsFanType(uint32_t type);

class CElement;

// A maker asked before the factory's own list for codes 1..30: it gives an
// element (a class the list does not hold yet, or one whose parameter
// dialog a test answers) or null to leave the code to the list.  nullptr
// removes it.
using ElementMaker = CElement* (*)(uint32_t type);
void SetElementMaker(ElementMaker maker);

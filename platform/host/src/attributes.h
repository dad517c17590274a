// attributes.h - attributes as the other parts of the host see them.
#pragma once

#include "gdraft5.h"

namespace host {

// Erases every attribute attached to `target` (a document or object that is
// going away).
void DropAttributesOf(HostRef target);
// Forgets every attribute search handle.
void ResetAttributeSearches();

}  // namespace host

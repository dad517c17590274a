// The library's entry points as the host calls them.
#pragma once

#include "libexport.h"

LIBEXPORT int LIBRARYID();
LIBEXPORT const char* LIBRARYNAME();
LIBEXPORT void LIBRARYENTRY(int command);

// Owner window of the library's forms during a command (null between).
void SetDialogOwner(void* window);
void* DialogOwner();

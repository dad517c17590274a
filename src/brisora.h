// The library's entry points as the host calls them, and the making of its
// lifetime objects (lifetime.h).
#pragma once

#include "libexport.h"

LIBEXPORT int LIBRARYID();
LIBEXPORT const char* LIBRARYNAME();
LIBEXPORT void LIBRARYENTRY(int command);

// Owner window of the library's forms during a command (null between).
void SetDialogOwner(void* window);
void* DialogOwner();

// Process attach and detach: create and destroy the library-lifetime
// objects.
void ProcessAttach();
void ProcessDetach();

// Runs one command of the host's command menu, or edits a handed-over
// element when the number lies outside 101..117.
void DispatchCommand(int command);

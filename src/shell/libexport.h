// Marks the functions the host finds in the library by name.
#pragma once

#define LIBEXPORT extern "C" __attribute__((visibility("default")))
#define LIBCALLBACK

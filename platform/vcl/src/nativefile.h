// A file name as the library gives it (Windows-1251, '\' or '/') as this
// machine's (UTF-8, '/'): what every file function of the class library
// opens.
#pragma once

#include <string>

#include "vcl/sysutils.h"

namespace vcl {
std::string NativeFileName(const AnsiString& path);
}

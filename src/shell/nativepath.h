// The library's file names (Windows-1251, '\' or '/' between folders) as
// this machine opens them (UTF-8, '/').  Every file the library opens with
// the C library goes through it, as the host's and class library's file
// calls do.
#pragma once

#include <string>

std::string NativeFilePath(const std::string& path);
// The system's reason for a failed file call (an errno value) as a library
// text, for messages that name what went wrong.
std::string SystemErrorText(int err);

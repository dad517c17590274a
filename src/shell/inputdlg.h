// The input box and the unit converters, and the open-file dialog that
// starts in a host folder named by a key.
#pragma once

// key: "libs", "bin", "sys"...; subPath below that folder; path: 255-byte
// in/out buffer (initial file name in, chosen file out).  False on cancel.
bool BrowseFile(const char* key, const char* subPath, const char* filter,
                const char* fileName, char* path);
// Host folder kind of a folder key.
int FolderKindOfKey(const char* key);

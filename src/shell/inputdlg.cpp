#include "inputdlg.h"

#include <string>

#include "gdraft5.h"
#include "textbuf.h"
#include "vcl/controls.h"
#include "vcl/sysutils.h"

int FolderKindOfKey(const char* key) {
  std::string k = vcl::AnsiLowerCase(key ? key : "").c_str();
  if (k == "libs" || k == "sptlibs_files" || k == "temp" ||
      k == "spttemp_files")
    return HOST_FOLDER_LIBRARIES;
  if (k == "bin" || k == "sptini_file" || k == "sptconfig_files")
    return HOST_FOLDER_PROGRAM;
  return HOST_FOLDER_SYSTEM;
}

bool BrowseFile(const char* key, const char* subPath, const char* filter,
                const char* fileName, char* path) {
  char start[255] = {};
  HostFolderFilePath(subPath ? subPath : "", start, sizeof start,
                     FolderKindOfKey(key));
  vcl::TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(std::string(start) + "/");
  dialog.SetFileName(fileName ? fileName : "");
  dialog.SetFilter(filter ? filter : "");
  if (!dialog.Execute()) return false;
  std::string chosen = dialog.FileName().c_str();
  if (chosen.size() >= 255) return false;
  CopyText(path, 255, chosen.c_str());
  return true;
}

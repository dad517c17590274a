/*
 * Keeps decoded JPEG pictures in one map keyed by path and checks the file's stamp at each request
 * before reusing an entry. Callers share ownership of a picture, so it outlives the replacement or
 * removal of its map entry.
 */
#include "picturecache.h"

#include <sys/stat.h>

#include <map>
#include <tuple>

#include "nativepath.h"

namespace {

// A file as it was when decoded.
struct FileStamp {
  // No real file has this size, so a default stamp matches no file.
  long long size = -1;
  long long seconds = 0;
  long long nanoseconds = 0;
  bool operator==(const FileStamp& o) const {
    return std::tie(size, seconds, nanoseconds) ==
           std::tie(o.size, o.seconds, o.nanoseconds);
  }
};

struct Decoded {
  FileStamp stamp;
  std::shared_ptr<const vcl::TJPEGImage> picture;
};

std::map<std::string, Decoded>& Pictures() {
  static std::map<std::string, Decoded> pictures;
  return pictures;
}

int& Decodes() {
  static int decodes = 0;
  return decodes;
}

bool StampOf(const std::string& path, FileStamp* out) {
  struct stat st {};
  if (stat(NativeFilePath(path).c_str(), &st) != 0) return false;
  out->size = static_cast<long long>(st.st_size);
  out->seconds = static_cast<long long>(st.st_mtim.tv_sec);
  out->nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
  return true;
}

}  // namespace

std::shared_ptr<const vcl::TJPEGImage> DecodedPicture(const std::string& path,
                                                      vcl::AnsiString* error) {
  FileStamp stamp;
  // The stamp is taken before decoding, so a file rewritten meanwhile differs at the next call.
  // Without a stamp the picture is still decoded but not kept.
  bool known = StampOf(path, &stamp);
  auto it = Pictures().find(path);
  if (known && it != Pictures().end() && it->second.stamp == stamp)
    return it->second.picture;
  auto picture = std::make_shared<vcl::TJPEGImage>();
  // Failed attempts count as well.
  ++Decodes();
  if (!picture->TryLoadFromFile(path, error)) {
    // The entry is out of date here, so it is dropped.
    if (it != Pictures().end()) Pictures().erase(it);
    return nullptr;
  }
  if (known) Pictures()[path] = Decoded{stamp, picture};
  return picture;
}

int PictureDecodeCount() { return Decodes(); }

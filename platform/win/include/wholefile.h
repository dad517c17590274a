// Replacing a file whole, the way the system's write-through replace does
// it: the bytes go to a temporary file of a unique name beside the target,
// are flushed to the disk, take the mode of the file they replace and are
// renamed onto it.  The target is either left as it was or replaced whole,
// also when two programs write it at once or the machine stops half-way.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

// Test seam: when set, asked before every write to the temporary file with
// the target's path; an errno value it gives fails that write as the disk
// would (ENOSPC for a full one), 0 lets it through.
inline int (*WholeFileWriteFault)(const std::string& path) = nullptr;

// Writes `bytes` as the whole of `path`: 0, or the errno value of the step
// that failed (the temporary file is removed then).
inline int WriteWholeFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) return ENOENT;
  // The mode of the file being replaced; a new file gets what the process
  // would give any file it creates.
  mode_t mode = 0;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  auto fail = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(name.data());
    return err ? err : EIO;
  };
  const char* p = bytes.data();
  size_t left = bytes.size();
  do {
    if (WholeFileWriteFault)
      if (const int err = WholeFileWriteFault(path)) return fail(err);
    if (left == 0) break;
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  } while (left > 0);
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(name.data(), path.c_str()) != 0) return fail(errno);
  // The new name itself reaches the disk with the folder.
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

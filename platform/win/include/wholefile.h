// Replacing a file whole, the way the system's write-through replace does
// it: the bytes go to a temporary file of a unique name beside the target,
// are flushed to the disk, take the mode of the file they replace and are
// renamed onto it.  The target is either left as it was or replaced whole,
// also when two programs write it at once or the machine stops half-way.
// A write that was killed leaves its temporary file behind; the next write
// of the same target removes it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

// Test seam: when set, asked before every write to the temporary file with
// the target's path; an errno value it gives fails that write as the disk
// would (ENOSPC for a full one), 0 lets it through.
inline int (*WholeFileWriteFault)(const std::string& path) = nullptr;

namespace wholefile {

// The temporary files of a target are named "<target>.tmp-" and six
// letters or digits (what mkstemp puts in place of "XXXXXX").
inline constexpr char kTemporarySuffix[] = ".tmp-";
inline constexpr size_t kUniqueLetters = 6;

inline bool IsTemporaryOf(const char* name, const std::string& target) {
  const size_t suffix = sizeof kTemporarySuffix - 1;
  if (std::strlen(name) != target.size() + suffix + kUniqueLetters ||
      target.compare(0, target.size(), name, target.size()) != 0 ||
      std::strncmp(name + target.size(), kTemporarySuffix, suffix) != 0)
    return false;
  for (const char* c = name + target.size() + suffix; *c; ++c)
    if (!((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z') ||
          (*c >= 'a' && *c <= 'z')))
      return false;
  return true;
}

// A writer holds a lock on its temporary file from making it until it has
// renamed it: a temporary file of the target that no one holds is one a
// killed write left, and is removed.  Only regular files are removed, and
// only the one that was locked (not a file put under its name meanwhile).
inline void RemoveLeftTemporaries(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  const std::string target =
      slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTemporaryOf(e->d_name, target)) continue;
    const std::string name = folder + e->d_name;
    const int fd =
        ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(name.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlink(name.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// Makes the temporary file in `name` (a mkstemp pattern) and locks it:
// the open file, or -1 with errno set.  A file removed as a leftover
// between its making and its locking is made again under a new name.
inline int MakeLockedTemporary(std::vector<char>* name,
                               const std::vector<char>& pattern) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    *name = pattern;
    const int fd = ::mkostemp(name->data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(name->data());
      errno = err;
      return -1;
    }
    if (st.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EBUSY;
  return -1;
}

}  // namespace wholefile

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
  wholefile::RemoveLeftTemporaries(path);
  const std::string text = path + wholefile::kTemporarySuffix + "XXXXXX";
  std::vector<char> pattern(text.begin(), text.end()), name;
  pattern.push_back('\0');
  int fd = wholefile::MakeLockedTemporary(&name, pattern);
  if (fd < 0) return errno;
  // The lock stays with a second handle until the rename is done.
  const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  auto fail = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(name.data());
    if (lock >= 0) ::close(lock);
    return err ? err : EIO;
  };
  if (lock < 0) return fail(errno);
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
  ::close(lock);
  // The new name itself reaches the disk with the folder.
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

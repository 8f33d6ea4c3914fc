#include "io/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "core/StringUtils.h"

namespace LLF {

bool FileHandle::Open(const std::wstring& path, bool readWrite, bool create) {
  return OpenWith(path, (readWrite ? O_RDWR : O_RDONLY) | (create ? O_CREAT | O_TRUNC : 0), 0666);
}

bool FileHandle::CreateNew(const std::wstring& path, unsigned mode) {
  return OpenWith(path, O_RDWR | O_CREAT | O_EXCL, mode);
}

bool FileHandle::OpenWith(const std::wstring& path, int flags, unsigned mode) {
  Close();
  _error = 0;
  if (path.empty()) {
    return Failed(ENOENT);
  }
  int fd;
  do {
    fd = ::open(ToOsPath(path).c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return Failed(errno);
  }
  // Opening a folder read-only succeeds here; callers test for a file.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return Failed(error);
  }
  _fd = fd;
  return true;
}

bool FileHandle::Close() {
  if (_fd < 0) {
    return false;
  }
  _error = 0;
  // The descriptor is gone after close even when it reports an error.
  const bool ok = ::close(_fd) == 0;
  _fd = -1;
  return ok || Failed(errno);
}

namespace {

// Repeats a read or write over short transfers and interruptions; the bytes
// moved. error becomes the system's reason when the transfer failed, and
// stays as it was when it only met the end of the file.
template <class Byte, class Op>
unsigned Transfer(int fd, Byte* p, unsigned count, Op op, int& error) {
  if (fd < 0 || !p) return 0;
  unsigned done = 0;
  while (done < count) {
    const ssize_t n = op(fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    done += static_cast<unsigned>(n);
  }
  return done;
}

}  // namespace

unsigned FileHandle::Read(void* buffer, unsigned count) {
  _error = 0;
  return Transfer(_fd, static_cast<char*>(buffer), count, ::read, _error);
}

unsigned FileHandle::Write(const void* buffer, unsigned count) {
  _error = 0;
  const unsigned done = Transfer(_fd, static_cast<const char*>(buffer), count, ::write, _error);
  // A write that takes nothing and names no reason still failed.
  if (done < count && _error == 0) _error = _fd < 0 ? EBADF : EIO;
  return done;
}

bool FileHandle::Seek(int origin, long long offset) {
  _error = 0;
  if (_fd < 0) return false;
  int whence;
  switch (origin) {
    case 0:
      whence = SEEK_SET;
      break;
    case 1:
      whence = SEEK_CUR;
      break;
    case 2:
      whence = SEEK_END;
      break;
    default:
      return false;
  }
  return ::lseek(_fd, static_cast<off_t>(offset), whence) >= 0 || Failed(errno);
}

bool FileHandle::GetPosition(unsigned long long& position) const {
  position = 0;
  if (_fd < 0) return false;
  const off_t p = ::lseek(_fd, 0, SEEK_CUR);
  if (p < 0) return false;
  position = static_cast<unsigned long long>(p);
  return true;
}

bool FileHandle::GetSize(unsigned long long& size) const {
  size = 0;
  struct stat st;
  if (_fd < 0 || ::fstat(_fd, &st) != 0) return false;
  size = static_cast<unsigned long long>(st.st_size);
  return true;
}

bool FileHandle::Flush() {
  _error = 0;
  return _fd >= 0 && (::fsync(_fd) == 0 || Failed(errno));
}

}  // namespace LLF

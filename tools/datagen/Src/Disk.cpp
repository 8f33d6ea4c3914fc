/*
 * Carries out the disk operations with POSIX calls, turning a failed call's errno into the
 * system's message text in error. Write handles short writes and flushes before closing, so a full
 * disk shows up as a failure; ReadBytes reads a file whole in 64 KiB blocks.
 */
#include "Disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Datagen {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

Disk& Disk::System() {
  // One object shared by the whole process, made on first use.
  static Disk disk;
  return disk;
}

bool Disk::Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  int failure = 0;
  // The loop is needed because write may take fewer bytes than asked; EINTR just retries, and a
  // zero-byte write becomes EIO so the loop cannot spin forever.
  for (size_t done = 0; done < bytes.size() && !failure;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && errno != EINTR) {
      failure = errno;
    } else if (n == 0) {
      failure = EIO;
    }
  }
  // A full disk may show only when the data reaches it.
  if (!failure && ::fsync(fd) != 0) failure = errno;
  // A close error counts only when nothing failed before, so the first cause is the one reported.
  if (::close(fd) != 0 && !failure) failure = errno;
  if (failure) {
    // Only a regular file is removed: a name that leads to a device stays.
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(file.c_str());
    error = Reason(failure);
    return false;
  }
  return true;
}

bool Disk::Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = Reason(errno);
    return false;
  }
  return true;
}

bool Disk::SyncFolder(const std::filesystem::path& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  // Taken before close, which may overwrite errno.
  const int failure = errno;
  ::close(fd);
  if (!synced) error = Reason(failure);
  return synced;
}

bool ReadBytes(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  // Cleared only once the open succeeds; a later read error leaves in bytes what was read so far.
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, size_t(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = Reason(errno);
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace Datagen

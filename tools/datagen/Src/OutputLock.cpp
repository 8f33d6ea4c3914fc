/*
 * Takes an exclusive flock on a lock file in the output folder and keeps the descriptor open, so
 * the lock lasts until the object is destroyed or the process ends.
 */
#include "OutputLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Report.h"

namespace Datagen {

OutputLock::~OutputLock() {
  if (_fd >= 0) ::close(_fd);
}

bool OutputLock::Acquire(const std::filesystem::path& folder, Report& report) {
  const std::filesystem::path file = folder / kFileName;
  _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  int failure = _fd < 0 ? errno : 0;
  // The non-blocking try comes first so that a wait is announced before it blocks; the blocking
  // call is repeated only when interrupted.
  if (!failure && ::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
    failure = errno;
    if (failure == EWOULDBLOCK) {
      report.Info("another run is writing " + folder.string() + "; waiting for it to finish");
      do {
        failure = ::flock(_fd, LOCK_EX) == 0 ? 0 : errno;
      } while (failure == EINTR);
    }
  }
  if (failure) {
    report.Error("cannot lock the output folder " + folder.string() + " (" + file.string() +
                 "): " + std::strerror(failure));
    return false;
  }
  return true;
}

}  // namespace Datagen

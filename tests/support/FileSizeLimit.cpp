/*
 * Lowers the process's soft file-size limit for the object's life, ignoring SIGXFSZ, and restores
 * both afterwards.
 */
#include "FileSizeLimit.h"

#include <csignal>

namespace QmTest {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  _handler = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &_old);
  rlimit small = _old;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &_old);
  std::signal(SIGXFSZ, _handler);
}

}  // namespace QmTest

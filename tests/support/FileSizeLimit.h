#pragma once
// Writes fail as on a full disk while the object lives: the process's
// file-size limit is lowered (root included), with the signal it raises
// ignored, so a write past it fails with "File too large". The old limit
// and signal action come back at the end.
#include <sys/resource.h>

namespace QmTest {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit _old{};
  void (*_handler)(int) = nullptr;
};

}  // namespace QmTest

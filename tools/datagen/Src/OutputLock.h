#pragma once
// One run at a time in an output folder: a lock (flock) on a file of the
// folder, held while the run lasts and let go when the process ends, however
// it ends. A second run waits for the first and says so.
#include <filesystem>

namespace Datagen {

class Report;

class OutputLock {
 public:
  static constexpr const char* kFileName = ".datagen-lock";

  OutputLock() = default;
  ~OutputLock();
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

  // Takes the lock on the folder, waiting while another run holds it; false
  // with an error line when the lock file cannot be made or locked.
  bool Acquire(const std::filesystem::path& folder, Report& report);

 private:
  int _fd = -1;
};

}  // namespace Datagen

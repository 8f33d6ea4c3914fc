#pragma once
// A fresh folder under /tmp for a benchmark's files and the log, removed
// with everything in it when the benchmark ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/StringUtils.h"

namespace QmBench {

class PrivateFolder {
 public:
  PrivateFolder() {
    char pattern[] = "/tmp/qm-bench-XXXXXX";
    if (mkdtemp(pattern)) {
      _path = pattern;
      LLF::Log::GetInstance().SetFolder(LLF::FromOsPath(_path));
    }
  }
  ~PrivateFolder() {
    LLF::Log::GetInstance().Close();
    if (!_path.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(_path, ec);
    }
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // False when the folder could not be made.
  bool Made() const { return !_path.empty(); }
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

}  // namespace QmBench

#pragma once
// A watch on faults of the files a screen is made from. While a watch
// lives, the readers of shipped files (the XML reader, the layout loader,
// the image, font and sound codecs) report each file that exists but
// cannot be used, with the reason; the watch keeps the first one, so the
// screen that failed can tell the player which file is damaged. Reports
// with no watch alive go nowhere (the readers log them anyway). Watches
// may nest and may be fed from loader threads.
#include <string>
#include <vector>

namespace LLF {

class FileFaultWatch {
 public:
  FileFaultWatch();
  ~FileFaultWatch();
  FileFaultWatch(const FileFaultWatch&) = delete;
  FileFaultWatch& operator=(const FileFaultWatch&) = delete;

  struct Fault {
    std::wstring file;
    std::wstring reason;
  };

  bool HasFault() const;
  // The first damaged file and why ("" while there is none).
  std::wstring GetFile() const;
  std::wstring GetReason() const;
  // Every fault seen, first first (one per file, at most kMaxFaults).
  std::vector<Fault> GetFaults() const;
  // Records a fault in every live watch.
  static void Report(const std::wstring& file, const std::wstring& reason);

  static constexpr size_t kMaxFaults = 32;

 private:
  std::vector<Fault> _faults;
};

}  // namespace LLF

/*
 * Keeps the live watches in one process-wide list guarded by one mutex. Each watch joins the list
 * when constructed and leaves it when destroyed. Report copies a fault into every listed watch, so
 * nested watches each see it. The same mutex guards each watch's own faults, so loader threads and
 * readers never meet a half-built list.
 */
#include "core/FileFaults.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace LLF {

namespace {

std::mutex& WatchLock() {
  static std::mutex lock;
  return lock;
}

std::vector<FileFaultWatch*>& Watches() {
  static std::vector<FileFaultWatch*> watches;
  return watches;
}

}  // namespace

FileFaultWatch::FileFaultWatch() {
  std::lock_guard<std::mutex> hold(WatchLock());
  Watches().push_back(this);
}

FileFaultWatch::~FileFaultWatch() {
  std::lock_guard<std::mutex> hold(WatchLock());
  auto& watches = Watches();
  // Erases every entry equal to this, so a destroyed watch is never reported to.
  watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

bool FileFaultWatch::HasFault() const {
  std::lock_guard<std::mutex> hold(WatchLock());
  return !_faults.empty();
}

std::wstring FileFaultWatch::GetFile() const {
  std::lock_guard<std::mutex> hold(WatchLock());
  return _faults.empty() ? std::wstring() : _faults.front().file;
}

std::wstring FileFaultWatch::GetReason() const {
  std::lock_guard<std::mutex> hold(WatchLock());
  return _faults.empty() ? std::wstring() : _faults.front().reason;
}

std::vector<FileFaultWatch::Fault> FileFaultWatch::GetFaults() const {
  std::lock_guard<std::mutex> hold(WatchLock());
  return _faults;
}

void FileFaultWatch::Report(const std::wstring& file, const std::wstring& reason) {
  // An empty file name is never recorded; an empty reason gets a default text.
  if (file.empty()) return;
  const std::wstring why = reason.empty() ? std::wstring(L"it cannot be read") : reason;
  std::lock_guard<std::mutex> hold(WatchLock());
  for (FileFaultWatch* watch : Watches()) {
    auto& faults = watch->_faults;
    // A file already recorded keeps its first reason, and past 32 faults new files are dropped, so
    // the front stays the first fault seen.
    const bool known =
        std::any_of(faults.begin(), faults.end(), [&](const Fault& fault) { return fault.file == file; });
    if (!known && faults.size() < kMaxFaults) faults.push_back(Fault{file, why});
  }
}

}  // namespace LLF

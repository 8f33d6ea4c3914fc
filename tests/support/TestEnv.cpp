#include "TestEnv.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace QmTest {

namespace {
std::string g_root;
std::atomic<int> g_counter{0};

// Each of the process's threads' time on a processor and time ready to
// run but kept waiting for one (the first two figures of its schedstat),
// by thread id.
std::map<long, Patience::Times> ThreadTimes() {
  std::map<long, Patience::Times> times;
  std::error_code ec;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream stat(thread.path() / "schedstat");
    long long running = 0;
    long long waiting = 0;
    if (stat >> running >> waiting) {
      times[std::atol(thread.path().filename().c_str())] = {running, waiting};
    }
  }
  return times;
}
}  // namespace

void SetRunFolder(const std::string& root) {
  g_root = root;
}

const std::string& RunFolder() {
  return g_root;
}

std::string NewTempFolder(const std::string& hint) {
  std::string path = g_root + "/" + hint + "-" + std::to_string(g_counter.fetch_add(1));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

int KillCount() {
  const char* text = std::getenv("QM_KILL_COUNT");
  return text && std::atoi(text) > 0 ? std::atoi(text) : 100;
}

unsigned KillSeed() {
  const char* text = std::getenv("QM_KILL_SEED");
  return text ? unsigned(std::strtoul(text, nullptr, 10)) : std::random_device{}();
}

std::string SourceDir() {
  if (const char* dir = std::getenv("QM_SOURCE_DIR"); dir && *dir) {
    return dir;
  }
  return std::filesystem::current_path().string();
}

Patience::Patience(std::chrono::seconds patience)
    : _patience(patience), _start(std::chrono::steady_clock::now()), _atStart(ThreadTimes()) {}

bool Patience::Over() const {
  const auto spent = std::chrono::steady_clock::now() - _start;
  // Only a wait past the patience in real time reads how its threads fared.
  if (spent <= _patience) {
    return false;
  }
  // The share of the processor time the threads were ready for that they
  // got since the wait began (a thread begun since counts from its start):
  // work goes on at that pace, whether the threads run side by side or
  // take turns, so the time let run is the time spent at that pace. With
  // no thread ready to run it is the time spent: what they wait for comes
  // in real time.
  long long ran = 0;
  long long kept = 0;
  for (const auto& [thread, now] : ThreadTimes()) {
    const auto before = _atStart.find(thread);
    const Times from = before == _atStart.end() ? Times{} : before->second;
    ran += now.running - from.running;
    kept += now.waiting - from.waiting;
  }
  const double share = ran + kept > 0 ? static_cast<double>(ran) / static_cast<double>(ran + kept) : 1.0;
  return std::chrono::duration<double>(spent) * share > _patience;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : _name(name) {
  if (const char* old = std::getenv(name)) {
    _had = true;
    _old = old;
  }
  setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
  if (_had) {
    setenv(_name.c_str(), _old.c_str(), 1);
  } else {
    unsetenv(_name.c_str());
  }
}

}  // namespace QmTest

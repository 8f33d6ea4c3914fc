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

// How long the process's threads have been ready to run but kept waiting
// for a processor (the second figure of each thread's schedstat).
std::chrono::nanoseconds KeptWaiting() {
  long long total = 0;
  std::error_code ec;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream stat(thread.path() / "schedstat");
    long long running = 0;
    long long waiting = 0;
    if (stat >> running >> waiting) total += waiting;
  }
  return std::chrono::nanoseconds(total);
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
    : _patience(patience), _start(std::chrono::steady_clock::now()), _keptWaitingAtStart(KeptWaiting()) {}

bool Patience::Over() const {
  const auto spent = std::chrono::steady_clock::now() - _start;
  // Only a wait past the patience in real time reads what it was kept waiting.
  // The threads' waits add up, so several starved threads can outweigh the
  // time that passed: past kMostTimes the patience in real time the wait
  // ends regardless, that a wait for what never comes still ends.
  return spent > _patience &&
         (spent - (KeptWaiting() - _keptWaitingAtStart) > _patience || spent > kMostTimes * _patience);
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

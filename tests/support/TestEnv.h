#pragma once
// Helpers shared by the test suites: the run's private folders and the
// source tree's location for fixtures.
#include <chrono>
#include <map>
#include <string>

namespace QmTest {

// How long a test waits for what goes on without it (another thread's
// loading, another process): a starved machine can take minutes over what
// an idle one does in a second, and a wait that never ends still fails
// within the test runner's limit.
constexpr std::chrono::seconds kPatience{300};

// A wait's deadline counted in the time this process was let run: the
// time spent, at the pace its threads got a processor when they were ready
// for one, so a starved machine makes the wait as much longer as it starves
// the process. On an idle machine it is the patience in real time; a wait
// that never ends is cut short by the test runner's limit as well
// (scripts/test.sh gives each test ten minutes).
class Patience {
 public:
  // A thread's nanoseconds on a processor and ready but kept from one.
  struct Times {
    long long running = 0;
    long long waiting = 0;
  };
  explicit Patience(std::chrono::seconds patience = kPatience);
  bool Over() const;

 private:
  std::chrono::steady_clock::duration _patience;
  std::chrono::steady_clock::time_point _start;
  std::map<long, Times> _atStart;
};

void SetRunFolder(const std::string& root);
// The run's private root folder (holds data/ and tmp/).
const std::string& RunFolder();
// A fresh, empty folder under the run folder, unique per call.
std::string NewTempFolder(const std::string& hint = "t");
// The source tree root (tests run from there; QM_SOURCE_DIR overrides).
std::string SourceDir();

// The kill tests' settings: QM_KILL_COUNT kills (100 when it is unset or
// not a positive number), and the random seed QM_KILL_SEED names or a
// fresh one (the tests print it, so a failure can be repeated).
int KillCount();
unsigned KillSeed();

// Sets an environment variable for the life of the object, then puts back
// what was there (or removes it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string _name;
  std::string _old;
  bool _had = false;
};

}  // namespace QmTest

#include "ThreadState.h"

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace QmTest {

bool IsSleeping(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state follows the name, which is in parentheses and may hold any.
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

void AwaitAsleepOrDone(const std::atomic<pid_t>& tid, const std::atomic<bool>& done) {
  while (!done && (tid == 0 || !IsSleeping(tid))) std::this_thread::yield();
}

}  // namespace QmTest

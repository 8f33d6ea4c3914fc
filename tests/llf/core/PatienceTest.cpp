#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "TestEnv.h"

namespace {

using namespace std::chrono_literals;

// The tests' waits on other threads: threads kept from a processor make a
// wait longer by as much as they were kept, however many there are, where a
// deadline in real time would end it; at rest the wait is its patience.
TEST(PatienceTest, ThreadsKeptFromTheProcessorLengthenTheWait) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  int cpu = 0;
  while (!CPU_ISSET(cpu, &allowed)) {
    ++cpu;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);

  // Seven busy threads share one processor: each runs a seventh of the time
  // at most, the rest it is kept waiting.
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (int i = 0; i < 7; ++i) {
    busy.emplace_back([&] {
      pthread_setaffinity_np(pthread_self(), sizeof one, &one);
      while (!stop) {
      }
    });
  }
  const auto start = std::chrono::steady_clock::now();
  const QmTest::Patience waiting(1s);
  while (!waiting.Over()) {
    std::this_thread::sleep_for(10ms);
  }
  const auto spent = std::chrono::steady_clock::now() - start;
  stop = true;
  for (std::thread& thread : busy) {
    thread.join();
  }
  EXPECT_GT(spent, 4s) << "a patience of 1 s with the threads let run a seventh of the time";

  const auto restStart = std::chrono::steady_clock::now();
  const QmTest::Patience atRest(1s);
  while (!atRest.Over()) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_GT(std::chrono::steady_clock::now() - restStart, 1s);
}

}  // namespace

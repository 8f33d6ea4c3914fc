#pragma once
// Whether another thread of this process waits in the kernel: a test that
// means to show a thread held off (by a lock) waits until it is, rather
// than for a time a starved machine may not give the thread to get there.
#include <sys/types.h>

#include <atomic>

namespace QmTest {

// The thread's state in /proc is "sleeping".
bool IsSleeping(pid_t tid);

// Yields until the thread whose id is set in tid (0 until it has started)
// sleeps, or until done is set.
void AwaitAsleepOrDone(const std::atomic<pid_t>& tid, const std::atomic<bool>& done);

}  // namespace QmTest

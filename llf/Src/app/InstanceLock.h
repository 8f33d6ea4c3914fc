#pragma once
// The single-instance lock of a program, and the channel through which a
// second copy asks the first to bring its window forward.
//
// The lock guards a folder, the program's user folder: an exclusive flock
// on a file named after the lock inside it, so two copies that share the
// folder never run side by side, whatever their temporary or runtime
// folders, and copies on other folders never stand in each other's way.
// The kernel drops the lock when the holder ends, however it ends, so no
// stale lock survives a crash. The holder also listens on an abstract local
// socket whose name holds the user's id and the lock file's identity
// (device and inode) before the channel's name, so a raise reaches only
// the copy that holds that very lock. Both the file and the socket are
// closed on exec, so programs started from here never inherit them.
//
// A raise counts only once the holder answers it: the holder's listening
// thread hands each request on, and the answer goes back only when the
// window has come forward. A holder that is stopped or hung accepts the
// connection (the kernel does) but never answers.
#include <functional>
#include <string>
#include <thread>

#include "core/Object.h"

namespace LLF {

class InstanceLock : public virtual Object {
 public:
  enum class Result {
    OBTAINED,  // this program holds the lock
    HELD,      // another running program holds it
    FAILED     // the lock file could not be opened (GetError says why)
  };

  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  LLF_KIND_OF(InstanceLock, Object)
  // Releases the lock when held.
  ~InstanceLock() override;
  std::wstring Dump() const override;

  // A raise request handed to the holder: Answer it once the window is
  // forward, or Drop it; either exactly once.
  using Request = int;
  // Takes the lock of the given name on folder (made when missing) without
  // waiting. The channel name addresses the raise: when the lock is
  // obtained, raise requests for it call onRaise, on a thread of the lock's
  // own; when it is held, RaiseHolder reaches its holder.
  Result Acquire(const std::wstring& folder, const std::wstring& lockName,
                 const std::wstring& channelName = std::wstring(),
                 std::function<void(Request)> onRaise = nullptr);
  // Stops listening and gives the lock back; nothing when not held.
  void Release();
  bool IsHeld() const { return _fd >= 0; }
  // The file the lock was taken on; empty when not held.
  const std::string& GetPath() const { return _path; }
  // The system's error number for the last Acquire that failed; 0 after one
  // that did not.
  int GetError() const { return _error; }

  // After Acquire gave HELD: asks the holder of that lock to raise its
  // window and waits up to waitMs for its answer. True only when it
  // answered; false when it does not listen, does not answer in time (or
  // nothing was held).
  bool RaiseHolder(unsigned waitMs = 5000) const;
  // After Acquire gave HELD: the holder's process id (0 when unknown).
  // RaiseHolder learns it from the channel when the lock file did not say.
  unsigned GetHolderProcess() const { return _holder; }

  // Tells the copy that asked that its raise was done, and forgets the
  // request; any thread.
  static void Answer(Request request);
  // Forgets a request unanswered (the asking copy learns it was not done).
  static void Drop(Request request);

 private:
  void Listen();

  int _fd = -1;
  std::string _path;
  int _error = 0;
  // The abstract socket name of the last lock acquired or found held.
  std::string _channel;
  mutable unsigned _holder = 0;
  int _listenFd = -1;
  int _wakePipe[2] = {-1, -1};
  std::function<void(Request)> _onRaise;
  std::thread _listener;
};

}  // namespace LLF

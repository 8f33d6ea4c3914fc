#pragma once
// The single-instance lock of a program, and the channel through which a
// second copy asks the first to bring its window forward.
//
// The lock guards a folder, the program's user folder: exclusive flocks on
// the folder itself and on a file named after the lock inside it, so two
// copies that share the folder never run side by side, whatever their
// temporary or runtime folders, and copies on other folders never stand in
// each other's way. A lock file that can't be opened (a link, a file of
// another user, a folder in its place) can't let a second copy in: the
// folder's own lock still holds, and a spare file of another name
// (lock name + ".spare") takes the lock file's part. Where the folder can't
// be locked (one that may not be read, a file system without such locks)
// the lock file and the spare are both taken, so that one file every copy
// can open is enough. Only where no lock of any kind can be had does
// Acquire fail. The kernel drops the locks when the holder ends, however it
// ends, so no stale lock survives a crash.
//
// The holder writes its process id into its lock file, and listens on an
// abstract local socket whose name holds the user's id and the folder's
// identity (device and inode) before the channel's name, so a raise reaches
// only the copy that holds that very folder. The locks and the socket are
// closed on exec, so programs started from here never inherit them.
//
// A raise counts only once the holder answers it: the holder's listening
// thread hands each request on, and the answer goes back only when the
// window has come forward. A holder that is stopped or hung accepts the
// connection (the kernel does, while its queue has room) but never answers.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Object.h"

namespace LLF {

class InstanceLock : public virtual Object {
 public:
  enum class Result {
    OBTAINED,  // this program holds the lock
    HELD,      // another running program holds it
    FAILED     // no lock of any kind could be had (GetError says why)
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
  bool IsHeld() const { return !_path.empty(); }
  // The file that records the holder (the lock file, or the spare when the
  // lock file could not be opened), or the folder when neither could be;
  // empty when not held.
  const std::string& GetPath() const { return _path; }
  // The system's error number for the last Acquire that failed (the lock
  // file's, else the folder's); 0 after one that did not.
  int GetError() const { return _error; }

  // After Acquire gave HELD: asks the holder of that lock to raise its
  // window and waits for its answer. The whole exchange, connecting
  // included, keeps to waitMs on a steady clock, however many copies ask at
  // once: a holder still starting (locked, not yet listening) is waited
  // for within it. True only when it answered; false when it does not
  // answer in time, or drops the request (or nothing was held).
  bool RaiseHolder(unsigned waitMs = 5000) const;
  // After Acquire gave HELD: the holder's process id (0 when unknown), from
  // its lock file; RaiseHolder reads it again while it waits, and learns it
  // from the channel once connected.
  unsigned GetHolderProcess() const { return _holder; }

  // Tells the copy that asked that its raise was done, and forgets the
  // request; any thread.
  static void Answer(Request request);
  // Forgets a request unanswered (the asking copy learns it was not done).
  static void Drop(Request request);

 private:
  void Listen();

  // The folder's lock, the lock file's and the spare's; -1 where none is
  // held.
  int _fds[3] = {-1, -1, -1};
  std::string _path;
  // Where a holder found by Acquire records its process id.
  std::vector<std::string> _holderFiles;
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

#include "app/InstanceLock.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <thread>

#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "io/TextEncoding.h"

namespace LLF {

namespace {

// Raise requests the kernel keeps for the holder until it takes them.
constexpr int kQueueRoom = 16;

// A name as one path component: no separators, never empty.
std::string FileComponent(const std::wstring& name) {
  std::string out = Utf8Encode(name);
  for (char& c : out) {
    if (c == '/') c = '_';
  }
  return out.empty() ? std::string("_") : out;
}

// The channel of the lock on a folder: the user's id and the folder's
// identity, then the channel's name (cut to the address's room, which the
// identity always fits in).
std::string ChannelName(const std::string& folder, const std::wstring& channelName) {
  struct stat st;
  if (channelName.empty() || ::stat(folder.c_str(), &st) != 0) return std::string();
  std::string name = std::to_string(::getuid()) + "." + std::to_string(st.st_dev) + "." +
                     std::to_string(st.st_ino) + "." + Utf8Encode(channelName);
  name.resize(std::min(name.size(), sizeof(sockaddr_un::sun_path) - 1));
  return name;
}

// The abstract socket address of a channel: a leading zero byte, then the
// name.
socklen_t ChannelAddress(const std::string& channel, sockaddr_un& address) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, channel.data(), channel.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + channel.size());
}

// Opens the lock file, made when missing; an existing one in a folder that
// takes no new files is opened for reading, which flock takes as well.
// Never through a link, and never waiting (on a pipe put in its place).
int OpenLockFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    const int error = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) errno = error;
  }
  return fd;
}

int OpenFolder(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

enum class Take { LOCKED, HELD, UNAVAILABLE };

// Takes an exclusive lock on fd (an open that gave -1 is unavailable with
// its errno) without waiting; fd is closed unless it was locked.
Take TakeLock(int fd, int& error) {
  if (fd < 0) {
    error = errno;
    return Take::UNAVAILABLE;
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return Take::LOCKED;
  error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? Take::HELD : Take::UNAVAILABLE;
}

// The holder's process id as it wrote it into a lock file; 0 when absent.
unsigned ReadHolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return 0;
  char text[24] = {};
  const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
  ::close(fd);
  unsigned long value = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    if (value > 0x7FFFFFFFul) return 0;
  }
  return static_cast<unsigned>(value);
}

// The first process id the files record of a process that runs: a file the
// holder could not write to may still name an earlier one.
unsigned ReadHolder(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const unsigned holder = ReadHolder(path);
    if (holder && (::kill(static_cast<pid_t>(holder), 0) == 0 || errno == EPERM)) return holder;
  }
  return 0;
}

// Records this process as the holder, so a second copy can name it. A lock
// file opened for reading only, or that is no plain file, keeps what it
// says.
void WriteHolder(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  const std::string text = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    (void)!::pwrite(fd, text.data(), text.size(), 0);
  }
}

// A connection to the channel made within the deadline: -1 when none was.
// A holder's queue that is full is waited on (the kernel wakes the connect
// when room is made, or gives up when the time is out); a channel nobody
// listens on yet is tried again, for a holder still starting.
int ConnectBefore(const std::string& channel, std::chrono::steady_clock::time_point deadline,
                  const std::function<void()>& whileRefused) {
  sockaddr_un address;
  const socklen_t length = ChannelAddress(channel, address);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(left.count() / 1000000);
    limit.tv_usec = static_cast<suseconds_t>(left.count() % 1000000);
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit)) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
      return fd;
    }
    const int error = errno;
    ::close(fd);
    if (error == ECONNREFUSED) {
      whileRefused();
      const auto pause = std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(20), left);
      std::this_thread::sleep_for(pause);
    } else if (error != EAGAIN && error != EINTR) {
      return -1;
    }
  }
}

}  // namespace

InstanceLock::~InstanceLock() {
  Release();
}

std::wstring InstanceLock::Dump() const {
  return IsHeld() ? L"InstanceLock: held on " + Utf8Decode(_path) : L"InstanceLock: not held";
}

InstanceLock::Result InstanceLock::Acquire(const std::wstring& folder, const std::wstring& lockName,
                                           const std::wstring& channelName,
                                           std::function<void(Request)> onRaise) {
  Release();
  _channel.clear();
  _holderFiles.clear();
  _error = 0;
  _holder = 0;
  if (folder.empty()) {
    _error = ENOENT;
    return Result::FAILED;
  }
  OS_CreateDirectories(folder);
  std::string directory = ToOsPath(folder);
  if (directory.back() != '/') directory += '/';
  const std::string file = directory + FileComponent(lockName);
  const std::string spare = file + ".spare";
  const std::string paths[3] = {directory, file, spare};

  // The folder first, then the files, always in that order: a copy that
  // finds one held takes none after it.
  int errors[3] = {0, 0, 0};
  bool held = false;
  for (int i = 0; i < 3 && !held; ++i) {
    // The spare stands in for a lock file that can't be opened, and for a
    // folder that can't be locked.
    if (i == 2 && _fds[1] >= 0 && _fds[0] >= 0) break;
    const int fd = i == 0 ? OpenFolder(paths[i]) : OpenLockFile(paths[i]);
    switch (TakeLock(fd, errors[i])) {
      case Take::LOCKED:
        _fds[i] = fd;
        break;
      case Take::HELD:
        held = true;
        break;
      case Take::UNAVAILABLE:
        break;
    }
  }
  if (held || (_fds[0] < 0 && _fds[1] < 0 && _fds[2] < 0)) {
    for (int& fd : _fds) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
    if (held) {
      _channel = ChannelName(directory, channelName);
      _holderFiles = {file, spare};
      _holder = ReadHolder(_holderFiles);
      return Result::HELD;
    }
    _error = errors[1] ? errors[1] : errors[0];
    return Result::FAILED;
  }
  _path = _fds[1] >= 0 ? file : _fds[2] >= 0 ? spare : directory;
  for (int i = 1; i < 3; ++i) {
    if (_fds[i] >= 0) WriteHolder(_fds[i]);
  }
  _channel = ChannelName(directory, channelName);

  // Without the channel the lock still works; a second copy then just ends.
  // The queue has room for many copies started at once; those that find no
  // room wait for it within their time.
  if (!_channel.empty() && onRaise) {
    sockaddr_un address;
    const socklen_t length = ChannelAddress(_channel, address);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd >= 0 && ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(socketFd, kQueueRoom) == 0 && ::pipe2(_wakePipe, O_CLOEXEC) == 0) {
      _listenFd = socketFd;
      _onRaise = std::move(onRaise);
      _listener = std::thread(&InstanceLock::Listen, this);
    } else if (socketFd >= 0) {
      ::close(socketFd);
    }
  }
  return Result::OBTAINED;
}

void InstanceLock::Listen() {
  for (;;) {
    pollfd fds[2] = {{_listenFd, POLLIN, 0}, {_wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Any process of the machine can reach an abstract socket; only the
    // same user's programs may raise the window.
    ucred peer{};
    socklen_t size = sizeof(peer);
    const bool sameUser =
        ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
    if (sameUser) {
      _onRaise(client);
    } else {
      ::close(client);
    }
  }
}

void InstanceLock::Release() {
  if (_listener.joinable()) {
    const char stop = 0;
    while (::write(_wakePipe[1], &stop, 1) < 0 && errno == EINTR) {
    }
    _listener.join();
  }
  for (int* fd : {&_listenFd, &_wakePipe[0], &_wakePipe[1], &_fds[0], &_fds[1], &_fds[2]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  _onRaise = nullptr;
  _path.clear();
}

bool InstanceLock::RaiseHolder(unsigned waitMs) const {
  if (_channel.empty() || IsHeld()) return false;
  // One budget on a steady clock for the whole exchange, so neither a full
  // queue nor a signal nor a slow wake-up stretches it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  const int fd = ConnectBefore(_channel, deadline, [this] {
    // A holder still starting may not have written its id yet.
    if (!_holder) _holder = ReadHolder(_holderFiles);
  });
  if (fd < 0) {
    if (!_holder) _holder = ReadHolder(_holderFiles);
    return false;
  }
  ucred peer{};
  socklen_t size = sizeof(peer);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0) {
    _holder = static_cast<unsigned>(peer.pid);
  }
  // The kernel accepts the connection for a holder that is stopped or hung;
  // only its answer says the window came forward.
  bool answered = false;
  for (;;) {
    // Rounded up, so the wait never ends short of the deadline.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd answer{fd, POLLIN, 0};
    const int ready = ::poll(&answer, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 1) {
      char byte = 0;
      ssize_t n;
      do {
        n = ::read(fd, &byte, 1);
      } while (n < 0 && errno == EINTR);
      answered = n == 1;
      break;
    }
    if (ready == 0 && left <= 0) break;
    if (ready < 0) break;
  }
  ::close(fd);
  return answered;
}

void InstanceLock::Answer(Request request) {
  if (request < 0) return;
  const char done = 1;
  while (::send(request, &done, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  ::close(request);
}

void InstanceLock::Drop(Request request) {
  if (request >= 0) ::close(request);
}

}  // namespace LLF

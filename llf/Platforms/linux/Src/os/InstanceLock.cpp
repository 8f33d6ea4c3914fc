#include "app/InstanceLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "core/OSUtils.h"
#include "core/StringUtils.h"
#include "io/TextEncoding.h"

namespace LLF {

namespace {

// A name as one path component: no separators, never empty.
std::string FileComponent(const std::wstring& name) {
  std::string out = Utf8Encode(name);
  for (char& c : out) {
    if (c == '/') c = '_';
  }
  return out.empty() ? std::string("_") : out;
}

// The channel of the lock on the open file fd: the user's id and the file's
// identity, then the channel's name (cut to the address's room, which the
// identity always fits in).
std::string ChannelName(int fd, const std::wstring& channelName) {
  struct stat st;
  if (channelName.empty() || ::fstat(fd, &st) != 0) return std::string();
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
// Never through a link.
int OpenLockFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    const int error = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) errno = error;
  }
  return fd;
}

// The holder's process id as it wrote it into the lock file; 0 when absent.
unsigned ReadHolder(int fd) {
  char text[24] = {};
  const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
  if (n <= 0) return 0;
  unsigned long value = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    if (value > 0x7FFFFFFFul) return 0;
  }
  return static_cast<unsigned>(value);
}

// Records this process as the holder, so a second copy can name it. A lock
// file opened for reading only keeps what it says.
void WriteHolder(int fd) {
  const std::string text = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    (void)!::pwrite(fd, text.data(), text.size(), 0);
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
  _error = 0;
  _holder = 0;
  if (folder.empty()) {
    _error = ENOENT;
    return Result::FAILED;
  }
  OS_CreateDirectories(folder);
  std::string path = ToOsPath(folder);
  if (path.back() != '/') path += '/';
  path += FileComponent(lockName);
  const int fd = OpenLockFile(path);
  if (fd < 0) {
    _error = errno;
    return Result::FAILED;
  }
  _channel = ChannelName(fd, channelName);
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) _holder = ReadHolder(fd);
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HELD;
    _error = error;
    _channel.clear();
    return Result::FAILED;
  }
  _fd = fd;
  _path = path;
  WriteHolder(fd);

  // Without the channel the lock still works; a second copy then just ends.
  if (!_channel.empty() && onRaise) {
    sockaddr_un address;
    const socklen_t length = ChannelAddress(_channel, address);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd >= 0 && ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(socketFd, 4) == 0 && ::pipe2(_wakePipe, O_CLOEXEC) == 0) {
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
  for (int* fd : {&_listenFd, &_wakePipe[0], &_wakePipe[1], &_fd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  _onRaise = nullptr;
  _path.clear();
}

bool InstanceLock::RaiseHolder(unsigned waitMs) const {
  if (_channel.empty() || IsHeld()) return false;
  sockaddr_un address;
  const socklen_t length = ChannelAddress(_channel, address);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return false;
  }
  ucred peer{};
  socklen_t size = sizeof(peer);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0) {
    _holder = static_cast<unsigned>(peer.pid);
  }
  // The kernel accepts the connection for a holder that is stopped or hung;
  // only its answer says the window came forward. The wait is measured on
  // a steady clock, so a signal or a slow wake-up never shortens it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  bool answered = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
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

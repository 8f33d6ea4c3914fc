#pragma once
// Root passes every permission check; a test of what happens where the
// system refuses a file lowers, for the calling thread only (capabilities
// are per thread), the powers that override permissions: reading and
// writing any file, searching any folder, acting as any file's owner. They
// are given back when the object goes. As another user it changes nothing.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace QmTest {

class RootObeysPermissions {
 public:
  RootObeysPermissions() {
    if (syscall(SYS_capget, &_header, _saved) != 0) return;
    __user_cap_data_struct lowered[2] = {_saved[0], _saved[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    _lowered = syscall(SYS_capset, &_header, lowered) == 0;
  }
  ~RootObeysPermissions() {
    if (_lowered) syscall(SYS_capset, &_header, _saved);
  }
  RootObeysPermissions(const RootObeysPermissions&) = delete;
  RootObeysPermissions& operator=(const RootObeysPermissions&) = delete;

 private:
  __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct _saved[2] = {};
  bool _lowered = false;
};

}  // namespace QmTest

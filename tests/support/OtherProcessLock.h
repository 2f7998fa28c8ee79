// SQLite's exclusive lock on a database file held by another process, as another workstation
// holds it while it writes: the locking bytes taken with fcntl by a child process, until this
// object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace zl::test {

class OtherProcessLock {
  public:
    // Returns once the child holds the lock; fails the test when it cannot be taken.
    explicit OtherProcessLock(const std::string& path);
    ~OtherProcessLock();
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

  private:
    pid_t child_ = -1;
    int release_ = -1;  // closed to let the child end
};

}  // namespace zl::test

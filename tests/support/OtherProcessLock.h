// SQLite's lock on a database file held by another process, as another workstation holds it
// while it writes, until this object goes. Fails the test when it cannot be taken.
#pragma once

#include <sys/types.h>

#include <string>

namespace zl::test {

class OtherProcessLock {
  public:
    explicit OtherProcessLock(const std::string& path);
    ~OtherProcessLock();
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

  private:
    pid_t child_ = -1;
};

}  // namespace zl::test

#include "tests/support/OtherProcessLock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zl::test {

OtherProcessLock::OtherProcessLock(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    child_ = fork();
    if (child_ == 0) {      // only calls safe after a fork of a process with threads
        close(release[1]);  // else its read below never ends
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_start = 0x40000000;  // SQLite's pending byte, reserved byte and shared range
        lock.l_len = 512;
        const int fd = open(path.c_str(), O_RDWR);
        const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        char end;
        if (write(ready[1], &held, 1) == 1)
            while (read(release[0], &end, 1) > 0) {
            }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char held = 'n';
    EXPECT_TRUE(child_ > 0 && read(ready[0], &held, 1) == 1 && held == 'y') << path;
    close(ready[0]);
}

OtherProcessLock::~OtherProcessLock() {
    close(release_);
    if (child_ > 0)
        waitpid(child_, nullptr, 0);
}

}  // namespace zl::test

#include "tests/support/OtherProcessLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zl::test {

OtherProcessLock::OtherProcessLock(const std::string& path) {
    int ready[2] = {-1, -1};
    EXPECT_EQ(pipe(ready), 0);
    child_ = fork();
    if (child_ == 0) {  // only calls safe after a fork of a process with threads
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_start = 0x40000000;  // SQLite's pending byte, reserved byte and shared range
        lock.l_len = 512;
        const int fd = open(path.c_str(), O_RDWR);
        const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        if (write(ready[1], &held, 1) == 1)
            for (;;)
                pause();  // until killed
        _exit(0);
    }
    close(ready[1]);
    char held = 'n';
    EXPECT_TRUE(child_ > 0 && read(ready[0], &held, 1) == 1 && held == 'y') << path;
    close(ready[0]);
}

OtherProcessLock::~OtherProcessLock() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

}  // namespace zl::test

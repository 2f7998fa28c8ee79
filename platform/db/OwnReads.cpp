#include "platform/db/OwnReads.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/db/Connection.h"

namespace zl::db {

void OwnReads::Add(StoppableRead* read) {
    std::lock_guard lock(mutex_);
    if (pauses_ > 0)
        read->Pause();
    reads_.push_back(read);
}

void OwnReads::Remove(StoppableRead* read) {
    std::lock_guard lock(mutex_);
    reads_.erase(std::remove(reads_.begin(), reads_.end(), read), reads_.end());
}

bool OwnReads::Any() const {
    std::lock_guard lock(mutex_);
    return !reads_.empty();
}

PausedReads::PausedReads(std::shared_ptr<OwnReads> reads) : reads_(std::move(reads)) {
    std::lock_guard lock(reads_->mutex_);
    if (++reads_->pauses_ == 1)
        for (StoppableRead* read : reads_->reads_)
            read->Pause();
}

void PausedReads::Resume(const ChangeToken& now) {
    if (!reads_)
        return;
    {
        std::lock_guard lock(reads_->mutex_);
        if (--reads_->pauses_ == 0)
            for (StoppableRead* read : reads_->reads_)
                read->Resume(now);
    }
    reads_.reset();
}

PausedReads::~PausedReads() {
    Resume(ChangeToken{});
}

bool AnotherProcessLocks(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0)
        return true;
    // Asked through a descriptor the process has open on the file already: closing one of our
    // own would drop every lock the process holds on it, SQLite's included.
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return true;
    bool found = false, locked = true;
    while (dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        struct stat open {};
        if (fd <= 0 || fd == dirfd(folder) || fstat(fd, &open) != 0 || open.st_dev != file.st_dev ||
            open.st_ino != file.st_ino)
            continue;
        // SQLite's locking bytes: the pending byte, the reserved byte and the shared range.
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0x40000000;
        probe.l_len = 512;
        if (fcntl(fd, F_GETLK, &probe) != 0)
            continue;
        found = true;
        // The process's own locks never stand in the way of its own: only another's shows.
        locked = probe.l_type != F_UNLCK;
        break;
    }
    closedir(folder);
    return !found || locked;
}

}  // namespace zl::db

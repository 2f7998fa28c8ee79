#include "platform/db/OwnReads.h"

#include <sqlite3.h>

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

namespace {

// SQLite's locking bytes of a database file.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kLockBytes = 512;  // the pending byte, the reserved byte and the shared range

// Whether another process holds a lock on any of `length` bytes from `start` of the file.
bool AnotherProcessHolds(const std::string& path, off_t start, off_t length) {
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
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = start;
        probe.l_len = length;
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

}  // namespace

bool AnotherProcessLocks(const std::string& path) {
    return AnotherProcessHolds(path, kPendingByte, kLockBytes);
}

bool AConnectionOfThisProcessWrites(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    // The reserved lock of a writer, held by a connection of this process or by another process.
    int reserved = 0;
    if (file->pMethods->xCheckReservedLock(file, &reserved) != SQLITE_OK || !reserved)
        return false;
    const char* path = sqlite3_db_filename(db, "main");
    return path && *path && !AnotherProcessHolds(path, kReservedByte, 1);
}

}  // namespace zl::db

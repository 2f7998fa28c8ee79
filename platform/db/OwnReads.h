// The program's own worker reads of one file, so that its own saves never wait for them. With the
// rollback journal a statement that reads keeps every writer from committing until it ends; a
// list's read of a large file would keep the program's own save waiting for as long, and refuse
// it after the busy time-out. A write on such a file stops these reads first and lets them read
// again from the start once it has ended.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace zl::db {

struct ChangeToken;

// A read that can give up its statement for a while.
class StoppableRead {
  public:
    // Stops the statement under way, if any, and returns once the read holds no lock; until
    // Resume, it starts no statement. Called on the thread that writes.
    virtual void Pause() = 0;
    // Lets a paused read start again from its beginning; `now` is the file's state after the
    // write, before which the read's rows were not read.
    virtual void Resume(const ChangeToken& now) = 0;

  protected:
    ~StoppableRead() = default;
};

class OwnReads {
  public:
    // A read added while the reads are paused starts paused.
    void Add(StoppableRead* read);
    void Remove(StoppableRead* read);
    bool Any() const;

  private:
    friend class PausedReads;
    mutable std::mutex mutex_;
    std::vector<StoppableRead*> reads_;
    int pauses_ = 0;
};

// Keeps the reads of a file paused while it lives.
class PausedReads {
  public:
    explicit PausedReads(std::shared_ptr<OwnReads> reads);
    // Resumes the reads with the file's state after the write.
    void Resume(const ChangeToken& now);
    // Resumes them, when Resume was not called, with a state that equals none.
    ~PausedReads();
    PausedReads(const PausedReads&) = delete;
    PausedReads& operator=(const PausedReads&) = delete;

  private:
    std::shared_ptr<OwnReads> reads_;
};

// Whether another process holds a lock on the database file at `path` (of SQLite's locking
// bytes): a lock of this program's own connections is never seen there, so a write that waited
// in vain tells by it whether another workstation or Zelmar itself held the file.
bool AnotherProcessLocks(const std::string& path);
// Whether another connection of this process holds the file of `db` for writing (the report
// server's, say): its commit waits for every read of the file to end.
bool AConnectionOfThisProcessWrites(sqlite3* db);

}  // namespace zl::db

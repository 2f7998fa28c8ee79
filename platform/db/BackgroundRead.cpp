#include "platform/db/BackgroundRead.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "platform/db/DbError.h"

namespace zl::db {

namespace {

// How many of the engine's checks pass between two looks for a writer of this process: a look
// costs a system call, a check a thousand steps of a statement.
constexpr int kChecksPerLook = 8;
// How often a read that gave way looks whether the writer is done.
constexpr auto kWriterGoneLook = std::chrono::milliseconds(2);

}  // namespace

// Asked by the engine every thousand steps of a statement: a non-zero answer stops it.
int BackgroundRead::Interrupted(void* self) {
    auto& read = *static_cast<BackgroundRead*>(self);
    if (read.cancelled_ || read.pausing_)
        return 1;
    // Another connection of the program's (the report server's) waits to commit: this read
    // gives way to it as to the program's own saves.
    if (++read.checks_ % kChecksPerLook == 0 &&
        AConnectionOfThisProcessWrites(read.reader_->Handle())) {
        read.yielding_ = true;
        return 1;
    }
    return 0;
}

std::string FirstRowsSql(const std::string& sql, int rows) {
    return "select * from (" + sql + ") limit " + std::to_string(rows);
}

BackgroundRead::BackgroundRead() {
    worker_ = std::thread(&BackgroundRead::Work, this);
}

BackgroundRead::~BackgroundRead() {
    if (reads_)
        reads_->Remove(this);
    Cancel();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
    if (reader_ && spares_) {
        sqlite3_progress_handler(reader_->Handle(), 0, nullptr, nullptr);
        spares_->Give(std::move(reader_));
    }
}

bool BackgroundRead::Start(Connection& like, std::string sql, std::vector<Value> parameters,
                           std::function<void()> ready, int firstRows) {
    if (Running())
        return false;
    Wait();  // the end of a read whose outcome is there
    const ChangeToken token = like.Changes();
    if (!reader_ || reader_->ConnectionString() != like.ConnectionString()) {
        reader_.reset();
        spares_ = like.Spares();
        std::unique_ptr<Connection> reader = spares_ ? spares_->Take() : nullptr;
        if (!reader || reader->ConnectionString() != like.ConnectionString()) {
            reader = std::make_unique<Connection>();
            reader->OpenLike(like);
        }
        sqlite3_progress_handler(reader->Handle(), 1000, &BackgroundRead::Interrupted, this);
        reader_ = std::move(reader);
    }
    if (reads_ != like.Reads()) {
        if (reads_)
            reads_->Remove(this);
        reads_ = like.Reads();
        reads_->Add(this);
    }
    {
        std::lock_guard lock(mutex_);
        cancelled_ = false;
        resumedAt_.reset();
        running_ = working_ = true;
        outcome_.reset();
        job_ = Job{std::move(sql), std::move(parameters), token, std::move(ready), firstRows};
    }
    changed_.notify_all();
    return true;
}

void BackgroundRead::Work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return job_ || stopping_; });
        if (!job_)
            return;
        Job job = std::move(*job_);
        job_.reset();
        lock.unlock();
        Run(std::move(job));
    }
}

void BackgroundRead::Run(Job job) {
    Outcome outcome{job.sql, job.parameters, job.token, std::nullopt, {}};
    bool firstRead = job.firstRows <= 0;
    try {
        // A statement stopped by a write is read again from its start once the write is over.
        while (!outcome.rows) {
            if (!firstRead) {
                // The first rows by a statement of their own: an ordered result that must be
                // sorted whole gives them only once it is, while its first rows alone sort in a
                // fraction of that time.
                std::optional<ReadResult> first =
                    ReadUnpaused(job, FirstRowsSql(job.sql, job.firstRows));
                if (!first)
                    continue;
                firstRead = true;
                if (first->rows.Rows() >= job.firstRows) {
                    first->complete = false;
                    {
                        std::lock_guard lock(mutex_);
                        outcome_ =
                            Outcome{job.sql, job.parameters, job.token, std::move(*first), {}};
                    }
                    if (job.ready)
                        job.ready();
                }
            }
            outcome.rows = ReadUnpaused(job, job.sql);
        }
    } catch (const std::exception& e) {
        outcome.error = e.what();
        if (!cancelled_)
            reader_.reset();  // opened afresh next time: the file may have been replaced
    }
    outcome.token = job.token;
    {
        std::lock_guard lock(mutex_);
        outcome_ = std::move(outcome);
        running_ = false;
    }
    if (job.ready)
        job.ready();
    {
        std::lock_guard lock(mutex_);
        working_ = false;
    }
    changed_.notify_all();
}

bool BackgroundRead::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void BackgroundRead::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !working_; });
}

void BackgroundRead::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    Wait();
}

std::optional<ReadResult> BackgroundRead::ReadUnpaused(Job& job, const std::string& sql) {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !paused_ || cancelled_; });
        if (cancelled_)
            throw DbError("interrupted");
        if (resumedAt_)
            job.token = *std::exchange(resumedAt_, std::nullopt);
        reading_ = true;
    }
    std::optional<ReadResult> rows;
    std::exception_ptr failure;
    try {
        rows = Query::Read(*reader_, sql, job.parameters);
    } catch (...) {
        failure = std::current_exception();
    }
    bool stopped = false;
    {
        std::lock_guard lock(mutex_);
        reading_ = false;
        // Told while the pause still holds: the write waits for this statement to end.
        stopped = failure && (paused_ || yielding_) && !cancelled_;
    }
    changed_.notify_all();
    if (failure && !stopped)
        std::rethrow_exception(failure);
    if (std::exchange(yielding_, false)) {
        // Read again from the start once the writer is done, as after a save of the program's.
        while (!cancelled_ && AConnectionOfThisProcessWrites(reader_->Handle()))
            std::this_thread::sleep_for(kWriterGoneLook);
        return std::nullopt;
    }
    return rows;
}

void BackgroundRead::Pause() {
    std::unique_lock lock(mutex_);
    paused_ = pausing_ = true;
    // The statement under way stops at the engine's next check, and its lock goes with it.
    changed_.wait(lock, [this] { return !reading_; });
}

void BackgroundRead::Resume(const ChangeToken& now) {
    {
        std::lock_guard lock(mutex_);
        paused_ = pausing_ = false;
        if (working_)
            resumedAt_ = now;
    }
    changed_.notify_all();
}

std::optional<BackgroundRead::Outcome> BackgroundRead::Take() {
    std::lock_guard lock(mutex_);
    std::optional<Outcome> taken = std::move(outcome_);
    outcome_.reset();
    return taken;
}

}  // namespace zl::db

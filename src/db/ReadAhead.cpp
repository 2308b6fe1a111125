/*
 * Moves the rows of an open cursor from a fetching thread to the caller through a bounded queue of
 * row blocks. The constructor copies the cursor's descriptor and starts Run, which fills blocks
 * and queues them; Take copies rows out one at a time and hands used blocks back for refilling.
 * One mutex guards the queue and the end state, and one condition variable serves both directions,
 * so each side re-checks its own condition after waking. The destructor stops the thread and joins
 * it.
 */
#include "db/ReadAhead.h"

#include <algorithm>
#include <cstring>

#include "db/ClientStatus.h"

namespace db {

namespace {

// About this many bytes of rows per block, and this many blocks ahead of the caller.
constexpr size_t kBytesPerBlock = 512 * 1024;
constexpr int kMaxRowsPerBlock = 256;
constexpr size_t kBlocksAhead = 4;

}  // namespace

// Rows of 10000 bytes give 524288 / 10000 = 52 rows a block. Rows of 100 bytes would give 5242 and
// are cut to 256, and a row larger than a whole block still gets a block of one.
ReadAhead::ReadAhead(isc_stmt_handle* stmt, const XSQLDA* out, const char* row, size_t rowBytes,
                     const QString& statement)
    : stmt_(stmt),
      rowBytes_(std::max<size_t>(rowBytes, 1)),
      rowsPerBlock_(static_cast<int>(std::clamp<size_t>(kBytesPerBlock / rowBytes_, 1, kMaxRowsPerBlock))),
      statement_(statement) {
    const size_t descriptorBytes = XSQLDA_LENGTH(out->sqln);
    descriptor_.resize((descriptorBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    std::memcpy(descriptor_.data(), out, descriptorBytes);
    row_.resize((rowBytes_ + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    // The same layout in the thread's own row: every variable keeps its place from the row's start.
    XSQLDA* mine = reinterpret_cast<XSQLDA*>(descriptor_.data());
    char* base = reinterpret_cast<char*>(row_.data());
    for (int i = 0; i < mine->sqld; ++i) {
        XSQLVAR& v = mine->sqlvar[i];
        v.sqldata = base + (v.sqldata - row);
        v.sqlind = reinterpret_cast<short*>(base + (reinterpret_cast<const char*>(v.sqlind) - row));
    }
    thread_ = std::thread([this] { Run(); });
}

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // A fetch already under way is not interrupted: the join waits for it to return, and after
    // that the thread no longer uses the statement handle.
    if (thread_.joinable()) thread_.join();
}

void ReadAhead::Run() {
    XSQLDA* out = reinterpret_cast<XSQLDA*>(descriptor_.data());
    const char* fetched = reinterpret_cast<const char*>(row_.data());
    for (;;) {
        Block block;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                block = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        block.bytes.resize(rowBytes_ * static_cast<size_t>(rowsPerBlock_));
        block.rows = 0;
        Result result = Result::Row;
        bool stopping = false;
        while (block.rows < rowsPerBlock_) {
            // Checked before each fetch, so a stop request waits for one row at most and not for a
            // whole block.
            stopping = stop_;
            if (stopping) break;
            ClientStatus status;
            const ISC_STATUS rc = status.Call(ClientCall::Fetch, [&](ISC_STATUS* s) {
                return isc_dsql_fetch(s, stmt_, SQLDA_VERSION1, out);
            });
            if (rc == 0) {
                std::memcpy(block.bytes.data() + rowBytes_ * static_cast<size_t>(block.rows), fetched,
                            rowBytes_);
                ++block.rows;
                continue;
            }
            if (rc == 100) {
                result = Result::End;
            } else {
                // Read here, on the thread that made the call: the vector's texts belong to it.
                result = Result::Failed;
                const std::lock_guard<std::mutex> lock(mutex_);
                failure_ = status.Error(ClientCall::Fetch, statement_);
                characterSetFailure_ = status.CharacterSetFailure();
            }
            break;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // The last rows and the end state are published under one lock. With 256 rows a block,
            // 600 rows arrive as 256, 256 and 88, the last together with End; 512 rows end with an
            // empty third block.
            ready_.push_back(std::move(block));
            if (result != Result::Row || stopping) {
                done_ = true;
                end_ = result == Result::Row ? Result::End : result;
            }
        }
        changed_.notify_all();
        if (result != Result::Row || stopping) return;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stop_ || ready_.size() < kBlocksAhead; });
        if (stop_) {
            done_ = true;
            return;
        }
    }
}

ReadAhead::Result ReadAhead::Take(char* row) {
    if (taken_ >= current_.rows) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !ready_.empty() || done_; });
            // done_ may already be set while blocks are still queued, so the end is reported only
            // once the queue is empty. Further calls then give the same result again.
            if (ready_.empty()) return end_;
            spare_.push_back(std::move(current_));
            current_ = std::move(ready_.front());
            ready_.pop_front();
            taken_ = 0;
            // A block is empty when the end or a refusal came on its first fetch; another turn of
            // the loop then reports it.
            if (current_.rows > 0) break;
        }
        lock.unlock();
        changed_.notify_all();  // room for another block
    }
    // Needs no lock: the thread never touches current_, which also means that only one thread may
    // call Take.
    std::memcpy(row, current_.bytes.data() + rowBytes_ * static_cast<size_t>(taken_), rowBytes_);
    ++taken_;
    return Result::Row;
}

}  // namespace db

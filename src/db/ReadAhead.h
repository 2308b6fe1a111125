#pragma once
// The rows of an open cursor fetched ahead on a thread of their own, while the caller works on the rows
// before them: a long scan of one database then overlaps the caller's writes to another. Internal to
// the database layer: it includes the client's C header.
//
// The thread fetches into a row laid out as the cursor's own (the same descriptor, its variables moved
// to a buffer of the thread's), and hands rows over in blocks of a few dozen, at most a few blocks
// ahead, so what it holds is bounded whatever the table's size. The rows come out in the cursor's
// order. A row the engine refuses ends the reading: the rows before it are handed over first, then the
// refusal, as the client reported it.
//
// The attachment serializes its calls, so the caller may go on using the same connection for other
// statements meanwhile; whatever ends the cursor (closing it, ending its transaction, dropping the
// statement) must first destroy this object, which stops the thread and waits for it.

#include <ibase.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "db/DbError.h"

namespace db {

class ReadAhead {
public:
    // `out` describes the cursor's row: its variables point into the `rowBytes` bytes at `row`.
    ReadAhead(isc_stmt_handle* stmt, const XSQLDA* out, const char* row, size_t rowBytes,
              const QString& statement);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    enum class Result { Row, End, Failed };
    // Copies the next row into `row` (laid out as the cursor's). Failed: the engine refused the next
    // row; Failure() tells why.
    Result Take(char* row);

    // The refusal, as the fetch reported it, and whether a value that cannot be given in the
    // connection's character set caused it.
    const DbError& Failure() const { return *failure_; }
    bool CharacterSetFailure() const { return characterSetFailure_; }

private:
    struct Block {
        std::vector<char> bytes;
        int rows = 0;
    };
    void Run();
    void Stop();

    isc_stmt_handle* stmt_;
    size_t rowBytes_;
    int rowsPerBlock_;
    QString statement_;
    std::vector<std::max_align_t> descriptor_;  // the thread's copy of the cursor's descriptor
    std::vector<std::max_align_t> row_;         // the row the thread fetches into

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> ready_;  // filled blocks, oldest first
    std::vector<Block> spare_;
    std::atomic<bool> stop_ = false;  // set under the mutex, so that a waiting thread sees it
    bool done_ = false;               // the thread has handed over its last block
    Result end_ = Result::End;        // how it ended, once done_
    std::optional<DbError> failure_;
    bool characterSetFailure_ = false;

    Block current_;  // the block the caller takes rows from (the caller's alone)
    int taken_ = 0;

    std::thread thread_;  // last: started once everything above is in place
};

}  // namespace db

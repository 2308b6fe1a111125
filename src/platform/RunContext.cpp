#include "platform/RunContext.h"

#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// Set while the calling thread processes messages for a call in progress.
bool& Waiting() {
    static bool waiting = false;
    return waiting;
}

// Set on the worker thread: a long call made from within a long call is already off the window's
// thread, and is made there at once.
thread_local bool onWorker = false;

}  // namespace

bool WaitInProgress() { return Waiting(); }

void RunContext::RunWaiting(const QString& what, const std::function<void()>& call,
                            qint64 alreadyWaitedMs) const {
    if (onWorker) {
        call();
        return;
    }
    if (Waiting())
        throw std::logic_error(
            "a database call was asked for while another one waits: the window let an event reach it");
    IWaitDisplay* const display = waits_;
    if (display == nullptr && pump_ == nullptr) {
        call();
        return;
    }

    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr error;
    QElapsedTimer clock;
    clock.start();
    std::thread worker;
    // Set before the worker starts, so that the call sees it too.
    Waiting() = true;
    try {
        worker = std::thread([&] {
            onWorker = true;
            try {
                call();
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
            ended.notify_one();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the call is made here, without a wait shown.
        Waiting() = false;
        call();
        return;
    }

    struct Finish {
        std::thread& worker;
        IWaitDisplay* display;
        bool shown = false;
        // Whatever happens while waiting, the call ends before its objects go out of scope.
        ~Finish() {
            worker.join();
            Waiting() = false;
            if (shown) display->WaitEnded();
        }
    } finish{worker, display};
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(kWaitPumpMs), [&done] { return done; })) break;
        }
        ProcessMessages();
        const qint64 elapsed = clock.elapsed() + alreadyWaitedMs;
        if (display != nullptr && elapsed >= kWaitNoticeMs) {
            display->Waiting(what, elapsed);
            finish.shown = true;
        }
    }
    // The worker has stored its outcome and is leaving; Finish joins it.
    if (error) std::rethrow_exception(error);
}

}  // namespace platform

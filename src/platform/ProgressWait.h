#pragma once
// A call that may keep the run waiting on the database for a long while (a big clearing, a row another
// user holds, a commit, a count over a big table) without freezing the screen.
//
// RunContext::RunWaiting makes the call on a worker thread while the calling thread waits for it,
// processing pending window messages (the context's pump) about ten times a second. Once the call has
// lasted kWaitNoticeMs, the context's wait display is told what the run waits for and for how long,
// each time it processes messages, and told that the wait ended when it does.
//
// Contract: while the call runs nothing else may touch what it uses (its connection, transaction and
// queries): the window refuses its buttons and its close while a run goes on, so the messages processed
// meanwhile never reach the database. A RunWaiting asked from within another one's message processing
// is such a fault and throws std::logic_error without making its call. Only the calls that can be long
// go through here: a thread per row would cost more than the row.
//
// Without a message pump and a wait display in the context nobody would see the wait: the call is then
// made at once on the calling thread. An exception leaving the call is thrown again on the calling thread.

#include <QString>
#include <QtGlobal>

namespace platform {

class IWaitDisplay {
public:
    virtual ~IWaitDisplay() = default;
    // The run has waited ElapsedMs for What (a phrase such as "esvaziando CADFABR").
    virtual void Waiting(const QString& what, qint64 elapsedMs) = 0;
    // The wait that was shown is over.
    virtual void WaitEnded() = 0;
};

// How long a call runs before the display is told, and how often messages are processed meanwhile.
constexpr qint64 kWaitNoticeMs = 2000;
constexpr qint64 kWaitPumpMs = 100;

}  // namespace platform

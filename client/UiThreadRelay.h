#pragma once
// Runs a call of another thread on the user-interface thread and waits for it: the analysis thread's Synchronize.
//
// Qt hands the call over through its event queue and wakes the caller through locks of its own, which
// ThreadSanitizer does not see. So the call itself never travels inside Qt's call object: it waits here, under a
// mutex of ours that the caller takes before and after the hand-over and the user-interface thread takes while it
// runs the call. That mutex shows the sanitizer the order of everything the two threads share around the call.

#include <exception>
#include <functional>
#include <mutex>

#include <QObject>

class UiThreadRelay : public QObject {
    Q_OBJECT

public:
    // Lives on the thread that makes it, which must be the user-interface thread.
    UiThreadRelay() = default;

    // Runs `call` on the user-interface thread and returns once it has run; an exception that it raised is raised
    // here again. Only for another thread: the user-interface thread would wait for itself.
    void Synchronize(const std::function<void()>& call);

private:
    // The user-interface thread's side, invoked by name, so that no closure of ours is built inside Qt's call
    // object.
    Q_INVOKABLE void Run();

    std::mutex mutex_;
    // Guarded by mutex_: the call handed over, and what it raised.
    const std::function<void()>* pending_ = nullptr;
    std::exception_ptr failure_;
};

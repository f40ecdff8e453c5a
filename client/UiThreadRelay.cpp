/*
 * Synchronize parks the call in pending_, blocks until Run has executed it on the user-interface
 * thread, then rethrows whatever exception Run caught into failure_.
 */
#include "client/UiThreadRelay.h"

#include <utility>

void UiThreadRelay::Synchronize(const std::function<void()>& call)
{
    {
        const std::lock_guard before(mutex_);
        pending_ = &call;
        // So only an exception from this call can be rethrown.
        failure_ = nullptr;
    }
    QMetaObject::invokeMethod(this, "Run", Qt::BlockingQueuedConnection);
    std::exception_ptr failure;
    {
        const std::lock_guard after(mutex_);
        pending_ = nullptr;
        failure = std::exchange(failure_, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void UiThreadRelay::Run()
{
    const std::lock_guard during(mutex_);
    try {
        (*pending_)();
    } catch (...) {
        failure_ = std::current_exception();
    }
}

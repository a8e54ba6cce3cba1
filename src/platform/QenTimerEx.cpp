/*
 * Wraps a QTimer so that its timeout runs a std::function handler on the thread that owns the
 * timer. Every setter leads to Rearm, which stops the timer and starts it again only while the
 * interval is nonzero, the timer is enabled and a handler is set. Calls made on another thread are
 * queued to the timer's thread. Tick calls the handler and passes any exception to one reporter
 * shared by all timers.
 */
#include "platform/QenTimerEx.h"

#include <QMetaObject>
#include <QPointer>
#include <QSemaphore>
#include <QTimer>
#include <QtGlobal>

#include <exception>
#include <memory>

namespace
{

std::function<void(const std::string&)>& ErrorReporter()
{
    // One reporter for the whole program, made on first use; SetErrorReporter replaces it for
    // every timer at once.
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

} // namespace

// The creating thread becomes the owner, and the QTimer is this object's child so it goes away
// with it. Nothing is armed yet because no handler is set.
TqenTimerEx::TqenTimerEx(QObject* owner)
    : QObject(owner)
    , FOwnerThread(QThread::currentThread())
    , FTimer(new QTimer(this))
{
    connect(FTimer, &QTimer::timeout, this, &TqenTimerEx::Tick);
}

TqenTimerEx::~TqenTimerEx()
{
    if (QThread::currentThread() != FOwnerThread) {
        // Let the owner thread stop its timer; go on after 5 s when it does not answer.
        auto done = std::make_shared<QSemaphore>();
        // The semaphore is shared with the queued call, so it stays valid for that call's release
        // even after the wait below gives up. The guarded pointer skips the stop when the timer is
        // already gone.
        QPointer<QTimer> timer = FTimer;
        QMetaObject::invokeMethod(
            FTimer,
            [timer, done] {
                if (timer)
                    timer->stop();
                done->release();
            },
            Qt::QueuedConnection);
        done->tryAcquire(1, 5000);
        FOnTimer = nullptr;
        FEnabled = false;
        return;
    }
    FOnTimer = nullptr;
    FEnabled = false;
    // On the owner thread, clearing the handler lets Rearm stop the timer at once.
    Rearm();
}

void TqenTimerEx::SetEnabled(bool enabled)
{
    if (QThread::currentThread() != FOwnerThread) {
        QMetaObject::invokeMethod(
            this, [this, enabled] { SetEnabled(enabled); }, Qt::QueuedConnection);
        return;
    }
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Rearm();
}

void TqenTimerEx::SetInterval(int interval)
{
    if (interval == FInterval)
        return;
    FInterval = interval;
    Rearm();
}

void TqenTimerEx::SetOnTimer(TNotify handler)
{
    FOnTimer = std::move(handler);
    Rearm();
}

bool TqenTimerEx::IsArmed() const
{
    return FTimer->isActive();
}

void TqenTimerEx::SetErrorReporter(std::function<void(const std::string& text)> reporter)
{
    ErrorReporter() = std::move(reporter);
}

void TqenTimerEx::Rearm()
{
    // A QTimer can only be started and stopped on its own thread.
    if (QThread::currentThread() != FTimer->thread()) {
        QMetaObject::invokeMethod(
            this, [this] { Rearm(); }, Qt::QueuedConnection);
        return;
    }
    FTimer->stop();
    if (FInterval != 0 && FEnabled && FOnTimer)
        FTimer->start(FInterval);
}

void TqenTimerEx::Tick()
{
    if (!FOnTimer)
        return;
    // Exceptions are caught here so none leaves the timeout slot into the event loop; the timer
    // stays armed for the next tick.
    try {
        const TNotify handler = FOnTimer; // the handler may replace itself
        handler(this);
    } catch (const std::exception& error) {
        if (ErrorReporter())
            ErrorReporter()(error.what());
        else
            qCritical("%s", error.what());
    } catch (...) {
        if (ErrorReporter())
            ErrorReporter()("Unknown error");
        else
            qCritical("Unknown error in a timer handler");
    }
}

void FreeTimerEx(TqenTimerEx*& timer)
{
    if (!timer)
        return;
    // Disabling and clearing the handler first stops the timer before it is deleted.
    timer->SetEnabled(false);
    timer->SetOnTimer(nullptr);
    delete timer;
    timer = nullptr;
}

#ifndef BRENN_PLATFORM_QENTIMEREX_H
#define BRENN_PLATFORM_QENTIMEREX_H

#include <QObject>
#include <QThread>

#include <functional>

class QTimer;

// A timer bound to the thread that created it: its tick always runs there, and Enabled changes
// made from another thread are queued to that thread. Armed exactly while Interval is not 0,
// Enabled is set and OnTimer is assigned.
class TqenTimerEx : public QObject
{
    Q_OBJECT

public:
    using TNotify = std::function<void(TqenTimerEx* sender)>;

    explicit TqenTimerEx(QObject* owner = nullptr);
    // From another thread the owner thread is asked to stop the timer first (waiting at most
    // 5000 ms); the tick cannot arrive after destruction.
    ~TqenTimerEx() override;

    bool Enabled() const { return FEnabled; }
    // From another thread: queued to the owner thread, the caller does not wait. Never fails.
    void SetEnabled(bool enabled);
    int Interval() const { return FInterval; }
    // Milliseconds; 0 stops the timer without changing Enabled. Never fails.
    void SetInterval(int interval);
    const TNotify& OnTimer() const { return FOnTimer; }
    // Clearing the handler stops the timer. Never fails.
    void SetOnTimer(TNotify handler);
    QThread* OwnerThread() const { return FOwnerThread; }
    // True while a tick is scheduled (tests and diagnostics).
    bool IsArmed() const;

    // Where an exception thrown by OnTimer is reported; by default it goes to qCritical. The tick
    // keeps running either way.
    static void SetErrorReporter(std::function<void(const std::string& text)> reporter);

private:
    void Rearm();
    void Tick();

    QThread* FOwnerThread { nullptr };
    int FInterval { 1000 };
    TNotify FOnTimer;
    bool FEnabled { true };
    QTimer* FTimer { nullptr };
};

// Disables and frees the timer and sets the variable to nullptr; nothing for nullptr.
void FreeTimerEx(TqenTimerEx*& timer);

#endif

/*
 * Tests a timer wrapper that calls its handler on the thread that owns it. The timer is armed only
 * when the interval is positive, Enabled is set and a handler is present. Setters called from
 * another thread take effect only once the owner thread processes events. Exceptions from the
 * handler go to a static error reporter, and deleting the timer or calling FreeTimerEx stops
 * further ticks, including when deletion happens on another thread.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/QenTimerEx.h"

namespace
{

TEST(QenTimerEx, ArmedOnlyWithIntervalEnabledAndHandler)
{
    TqenTimerEx timer;
    // The defaults are an interval of 1000 and enabled, yet the timer is not armed until a handler
    // is set.
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.IsArmed()); // no handler yet
    timer.SetOnTimer([](TqenTimerEx*) {});
    EXPECT_TRUE(timer.IsArmed());
    timer.SetInterval(0);
    EXPECT_FALSE(timer.IsArmed());
    EXPECT_TRUE(timer.Enabled()); // interval 0 leaves Enabled alone
    timer.SetInterval(50);
    EXPECT_TRUE(timer.IsArmed());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsArmed());
    timer.SetEnabled(true);
    timer.SetOnTimer(nullptr);
    EXPECT_FALSE(timer.IsArmed());
}

TEST(QenTimerEx, TicksOnTheOwnerThread)
{
    TqenTimerEx timer;
    int ticks = 0;
    QThread* tickThread = nullptr;
    timer.SetInterval(5);
    timer.SetOnTimer([&](TqenTimerEx* sender) {
        EXPECT_EQ(sender, &timer);
        tickThread = QThread::currentThread();
        ++ticks;
    });
    // qWaitFor runs the event loop, and that loop is what delivers the ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
    EXPECT_EQ(tickThread, timer.OwnerThread());
}

TEST(QenTimerEx, CrossThreadEnableIsQueued)
{
    TqenTimerEx timer;
    timer.SetInterval(10000);
    timer.SetOnTimer([](TqenTimerEx*) {});
    // The worker thread only queues the change, so Enabled still reads true after join.
    std::thread other([&] { timer.SetEnabled(false); });
    other.join();
    EXPECT_TRUE(timer.Enabled()); // not applied until the owner thread handles the message
    EXPECT_TRUE(timer.IsArmed());
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.IsArmed());
}

TEST(QenTimerEx, HandlerExceptionIsReportedAndTimerKeepsRunning)
{
    std::string reported;
    // The reporter is static, so it is cleared at the end to keep later tests unaffected.
    TqenTimerEx::SetErrorReporter([&](const std::string& text) { reported = text; });
    TqenTimerEx timer;
    int ticks = 0;
    timer.SetInterval(5);
    timer.SetOnTimer([&](TqenTimerEx*) {
        ++ticks;
        throw std::runtime_error("boom");
    });
    // A second tick after the first throw shows that the exception did not stop the timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
    EXPECT_EQ(reported, "boom");
    EXPECT_TRUE(timer.IsArmed());
    TqenTimerEx::SetErrorReporter(nullptr);
}

TEST(QenTimerEx, DestroyedFromAnotherThreadStopsFirst)
{
    auto* timer = new TqenTimerEx;
    std::atomic<int> ticks { 0 };
    timer->SetInterval(1);
    timer->SetOnTimer([&](TqenTimerEx*) { ++ticks; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
    std::atomic<bool> done { false };
    std::thread other([&] {
        delete timer; // asks the owner thread to stop the timer, then goes on
        done = true;
    });
    // The delete has to return without waiting for the owner thread, and the 20 ms wait afterwards
    // must add no tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 6000));
    other.join();
    const int after = ticks;
    QTest::qWait(20);
    EXPECT_EQ(ticks, after);
}

TEST(QenTimerEx, FreeTimerEx)
{
    TqenTimerEx* none = nullptr;
    // FreeTimerEx accepts a null pointer and sets the pointer passed to it to null.
    FreeTimerEx(none);
    EXPECT_EQ(none, nullptr);
    auto* timer = new TqenTimerEx;
    int ticks = 0;
    timer->SetInterval(1);
    timer->SetOnTimer([&](TqenTimerEx*) { ++ticks; });
    FreeTimerEx(timer);
    EXPECT_EQ(timer, nullptr);
    QTest::qWait(20);
    // No event loop ran between arming and freeing, so no tick could fire then, and none fires
    // afterwards.
    EXPECT_EQ(ticks, 0);
}

} // namespace

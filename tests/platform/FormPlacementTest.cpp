#include "platform/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

// The offscreen platform has one monitor; the multi-monitor choice is covered by the
// geometry tests of the core.
QRect Monitor()
{
    return QGuiApplication::primaryScreen()->geometry();
}

QPoint CentredTopLeft(const QSize& size)
{
    QRect m = Monitor();
    return { m.left() + qRound(m.width() / 2.0 - size.width() / 2.0),
        m.top() + qRound(m.height() / 2.0 - size.height() / 2.0) };
}

struct TKeepCase {
    const char* name;
    QRect start;
    int position;
    bool moves;
};

TEST(FormPlacement, KeepFormOnScreen)
{
    QRect m = Monitor();
    const TKeepCase cases[] = {
        { "inside stays", { m.left() + 10, m.top() + 10, 200, 100 }, 4, false },
        { "left of the origin is re-centred", { -300, 10, 200, 100 }, 4, true },
        { "beyond the right edge is re-centred", { m.right() + 50, 10, 200, 100 }, 4, true },
        { "a designed place off screen is re-centred too", { -300, 10, 200, 100 }, 0, true },
        { "desktop centre", { 10, m.bottom() + 40, 200, 100 }, 5, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.setGeometry(c.start);
        KeepFormOnScreen(&form, c.position);
        if (c.moves)
            EXPECT_EQ(form.frameGeometry().topLeft(), CentredTopLeft(form.frameGeometry().size()));
        else
            EXPECT_EQ(form.frameGeometry().topLeft(), c.start.topLeft());
        EXPECT_EQ(form.size(), c.start.size());
    }
    KeepFormOnScreen(nullptr, 4);
}

TEST(FormPlacement, EnsureSizeAndCentre)
{
    QWidget form;
    form.setGeometry(-500, 20, 200, 100);
    EnsureFormSize(&form, 300, 50, 4);
    EXPECT_EQ(form.frameGeometry().size(), QSize(300, 100));
    EXPECT_EQ(form.frameGeometry().topLeft(), CentredTopLeft(QSize(300, 100)));

    CenterFormOnCursorMonitor(&form, 250, 0);
    EXPECT_EQ(form.frameGeometry().size(), QSize(250, 100));
    EXPECT_EQ(form.frameGeometry().topLeft(), CentredTopLeft(QSize(250, 100)));
    CenterFormOnCursorMonitor(nullptr, 1, 1);
    EnsureFormSize(nullptr, 1, 1, 4);
}

} // namespace
